/*
 * Builds the privacy tab from a text label and two looks of the same three-piece bar, one for rest
 * and one for a pressing finger, kept in separate layers. The builder files the pieces in `items`
 * under fixed names; flip finds them by those names and activate finds the layers the same way, so
 * a renamed piece is silently passed over. A press started on the tab is followed through
 * `focused_` until it ends, and a lift inside the bounds plays the click and asks the privacy
 * question.
 */
#include "game/home/interface/privacy_button.hpp"

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/dialog_startup.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

bool leave_app(const std::string& url) {
  if (url.rfind("https://", 0) != 0) {
    debug("WARNING: leaving for a page that is not https is refused: " + url);
    return false;
  }
  // Nothing outside the game opens before a grown-up has answered the gate.
  parental_gate::show_dialog({.success_callback = [url] { platform::native::open_url(url); }});
  return true;
}

PrivacyButtonPtr new_privacy_button() {
  auto b = std::make_shared<PrivacyButton>();
  b->name = "privacy_button";
  auto active = b->add_layer("active"), unactive = b->add_layer("unactive"), front = b->add_layer("front");
  auto label = platform::bmfont::new_bitmap_text(front.get(), get_text("privacy_button"), 0, 0, display_host::font_name(), 11);
  label->name = "label";
  (*b->items)["label"] = label;
  // The label has to exist before the bars, because its width sets the middle piece. With a label
  // 60 wide the right cap, 13 wide, is centred at 30 + 6.5 = 36.5 and so starts where the middle
  // ends.
  const float mid = label->width();
  auto bar = [&](const NodePtr& layer, const char* suffix) {
    const std::string s = suffix;
    auto m = pd::new_image(layer.get(), std::string(kFolder) + "ui_popuptext_2_bar_middle" + s + ".png", mid, 21);
    m->name = "bar_middle" + s;
    auto r = pd::new_image(layer.get(), std::string(kFolder) + "ui_popuptext_2_bar_right" + s + ".png", 13, 21);
    r->name = "bar_right" + s;
    r->x = mid / 2 + 6.5f;
    auto l = pd::new_image(layer.get(), std::string(kFolder) + "ui_popuptext_2_bar_right" + s + ".png", 13, 21);
    l->name = "bar_left" + s;
    l->x = -(mid / 2 + 6.5f);
    // The left end reuses the right end's picture, mirrored.
    l->xScale = -1;
    for (auto& n : {m, r, l}) (*b->items)[n->name] = n;
  };
  bar(active, "_touch");
  bar(unactive, "");
  b->activate(false);
  const auto& m = pd::stage().metrics();
  b->x = m.contentWidth / 2;
  b->y = m.contentHeight - m.screenOriginY - 10.5f;
  // The listener is stored on the button itself, so a strong pointer here would keep the button
  // alive for good.
  std::weak_ptr<PrivacyButton> weak = b;
  b->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  return b;
}

// Turns the bar pieces of both looks but leaves the label readable, nudging it up to suit the
// turned shape. It sets the state rather than toggling it, so a second call changes nothing.
void PrivacyButton::flip() {
  for (const char* k : {"bar_middle", "bar_right", "bar_left", "bar_middle_touch", "bar_right_touch", "bar_left_touch"})
    if (items->count(k)) (*items)[k]->yScale = -1;
  if (items->count("label")) (*items)["label"]->y = -1.5f;
}

void PrivacyButton::activate(bool pressed) {
  is_activated = pressed;
  if (auto a = layers->count("active") ? (*layers)["active"] : nullptr) a->isVisible = pressed;
  if (auto u = layers->count("unactive") ? (*layers)["unactive"] : nullptr) u->isVisible = !pressed;
}

bool PrivacyButton::touch(const pd::TouchEvent& e) {
  auto self = shared_from_this();
  if (e.phase == "began") {
    // With the focus taken, the later phases of this finger come here even when it has slid off
    // the tab, which lets the press be shown as dropped and picked up again.
    platform::input::set_focus(self, e.id);
    focused_ = true;
    activate(true);
  } else if (focused_ && e.phase == "moved") {
    activate(platform::widget::is_within_bounds(*this, e.x, e.y));
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    activate(false);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && platform::widget::is_within_bounds(*this, e.x, e.y)) {
      if (auto* m = sounds::manager()) m->play_sound("button_sound");
      ask_privacy_question();
    }
  }
  return true;
}

}  // namespace home_lib_interface
