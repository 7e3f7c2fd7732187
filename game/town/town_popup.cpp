/*
 * Builds a popup from a PopupLook and tracks it in one of two places: the HUD's item table under
 * "popup_dialog", or a weak pointer to a dialog on the stage. show_popup empties the slot, fills a
 * frame dialog, hands it to place_popup and only then opens it. Buttons and the exit cross act
 * through callbacks copied into the dialog, so the look may go away once show_popup returns.
 */
#include "game/town/town_popup.hpp"

#include "game/display/host.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

// Holds no ownership: once the dialog is freed elsewhere, lock() gives null and the stage slot
// reads as empty.
std::weak_ptr<lib_object::DisplayObject>& stage_popup() {
  static std::weak_ptr<lib_object::DisplayObject> p;
  return p;
}

}  // namespace

lib_object::NodePtr new_label_button(lib_object::Node* parent, const PopupButton& b) {
  auto box = pd::new_group(parent);
  box->name = b.name;
  box->x = b.x;
  box->y = b.y;
  auto back = pd::new_rounded_rect(box.get(), 0, 0, b.width, b.height, 8);
  back->name = b.name + "_back";
  back->tint = {0.99f, 0.76f, 0.25f, 1};
  auto label = platform::bmfont::new_bitmap_text(box.get(), b.label, 0, 0, display_host::font_name(),
                                                 home_lib_interface::text_sizes().body);
  label->name = b.name + "_text";
  label->tint = {0.35f, 0.2f, 0.1f, 1};
  // The listener is stored on the box itself, so a strong pointer here would form a cycle and keep
  // the button alive for good.
  std::weak_ptr<pd::Node> weak = box;
  auto on_press = b.on_press;
  box->isHitTestable = true;
  box->add_touch_listener([weak, on_press](const pd::TouchEvent& e) {
    auto n = weak.lock();
    if (!n) return true;
    if (e.phase == "began") {
      n->fields["focused"] = true;
      n->xScale = n->yScale = 0.95f;
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      const bool was = n->fields.value("focused", false);
      n->fields["focused"] = false;
      n->xScale = n->yScale = 1;
      // Measured after the scale is back to 1, so the release is tested against the full button:
      // 90 wide by default, not the pressed 85.5.
      const auto b = n->content_bounds();
      const bool inside = e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
      if (was && e.phase == "ended" && inside && on_press) {
        auto run = on_press;  // the press may close the popup that holds this listener
        run();
      }
    }
    return true;
  });
  return box;
}

// While the HUD has an item table, only that table is asked; the stage pointer is not consulted.
std::shared_ptr<lib_object::DisplayObject> current_popup() {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud && hud->items) {
    auto it = hud->items->find("popup_dialog");
    if (it != hud->items->end()) return std::dynamic_pointer_cast<lib_object::DisplayObject>(it->second);
    return nullptr;
  }
  return stage_popup().lock();
}

void destroy_popup() {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud && hud->items && hud->items->count("popup_dialog")) {
    hud->destroy_item("popup_dialog");
    return;
  }
  // Also reached with a HUD whose slot is empty, which clears a popup put on the stage earlier.
  // The locked pointer keeps it alive through both calls.
  if (auto p = stage_popup().lock()) {
    p->destroy();
    p->remove_self();
  }
  stage_popup().reset();
}

std::shared_ptr<home_lib_interface::FrameDialog> show_popup(const PopupLook& look) {
  destroy_popup();
  namespace hi = home_lib_interface;
  auto& mod = hi::module();
  hi::FrameOptions o;
  o.width = look.width;
  o.height = look.height;
  auto d = hi::new_frame_dialog(o, mod.main_interface.get());
  d->name = look.name;
  const auto& st = hi::dialog_style();
  auto front = d->front();
  // y runs down from the box's centre: at the default height of 190 the top is -95, the title sits
  // at -71 and the lines start at -35, then -15.
  const float top = -look.height / 2;
  d->add_text(front.get(), look.title, 0, top + 24, st.font_title, st.color_teal, "title_text");
  d->add_separator(std::max(60.f, look.width - 70), top + 41, "line");
  float y = top + 60;
  int n = 0;
  for (const auto& line : look.lines) {
    d->add_text(front.get(), line, 0, y, st.font_text, st.color_amber, "line_" + std::to_string(++n));
    y += 20;
  }
  for (const auto& b : look.buttons) new_label_button(front.get(), b);
  d->add_exit_button();
  auto on_close = look.on_close;
  // on_close runs first, while the popup is still in its slot.
  d->on_exit = [on_close] {
    if (on_close) on_close();
    destroy_popup();
  };
  // A popup that keeps its dim swallows the touches there.
  if (!look.close_on_dim)
    d->raw_touch = [](const pd::TouchEvent&, const pd::NodePtr& target) {
      return target && target->fields.value("type", "") == "bg";
    };
  place_popup(d);
  d->open(true);
  return d;
}

void place_popup(const std::shared_ptr<home_lib_interface::FrameDialog>& d) {
  if (!d) return;
  auto& mod = home_lib_interface::module();
  // A dialog that already holds the slot is spared, so placing it again does not destroy it.
  if (current_popup() != d) destroy_popup();
  if (mod.main_interface && mod.main_interface->items && mod.popups_layer) {
    mod.popups_layer->insert(d);
    (*mod.main_interface->items)["popup_dialog"] = d;
  } else {
    pd::stage().root().insert(d);
    stage_popup() = d;
  }
}

}  // namespace home_zorarerar
