/*
 * Builds and runs the prize wheel's overlay: it sells or grants a spin, drives the wheel, pays out
 * the prize and closes. The wheel reports back through callbacks, and set_mode turns each stage
 * into what the two buttons show, while a press on either ends in on_spin_button. A round goes
 * from buy, video or a free spin to spin, then disabled while the wheel turns, then collect, after
 * which check_buttons picks the next offer. The flags waiting_for_collect and is_touched hold back
 * the exit, and two scene variables remember a spin earned but not yet used.
 */
#include "game/shops/wheel_of_fortune.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/utf8.hpp"
#include "platform/widget/push_button.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;
namespace scene = platform::scene;

namespace {

constexpr float kTitleX = 338 - 240;  // the right column's middle in the panel
// These two scene variables mark a spin earned by video or by diamonds. They are set when the spin
// is earned and cleared in award, so a player who closes the overlay before spinning finds the
// spin armed again by check_buttons on the next opening.
constexpr const char* kVideoWatched = "wof_video_watched_spin";
constexpr const char* kDiamondPayed = "wof_diamond_payed_spin";

// A plain pointer that owns nothing: WheelScene sets it in create and clears it in drop before the
// overlay is destroyed.
WheelOfFortune* g_open_wheel = nullptr;

void fortune_debug(const std::string& line) {
  platform::log::debug("WOF", line);
}

// An item of the object by key, or null.
pd::NodePtr wheel_item_of(const lib_object::DisplayObject& o, const std::string& key) {
  if (!o.items) return nullptr;
  auto it = o.items->find(key);
  return it == o.items->end() ? nullptr : it->second;
}

using kit::play;

// Accepts real booleans alone: a constant that is missing, or is a number such as 1, gives the
// fallback.
bool flag_constant(const char* key, bool fallback) {
  const Json* c = state_env::constant(key);
  return c && c->is_boolean() ? c->get<bool>() : fallback;
}

// The name under which the video is shown and logged; a constant that is missing or no string
// gives "wof_video".
std::string placement() {
  const Json* c = state_env::constant("rv_name_wof");
  return c && c->is_string() ? c->get<std::string>() : "wof_video";
}

// The comparison with true makes an unset variable count as false.
bool variable(const char* name) { return scene::variable(name) == true; }

// Turns 0 to 255 channels into the 0 to 1 range of the tint, fully opaque: 54, 143, 153 becomes
// about 0.21, 0.56, 0.6.
std::array<float, 4> rgb(float r, float g, float b) { return {r / 255, g / 255, b / 255, 1}; }

std::shared_ptr<platform::bmfont::BitmapText> text(pd::Node* parent, const std::string& key, float x, float y,
                                                   float size, std::array<float, 4> colour, const std::string& name) {
  auto t = platform::bmfont::new_bitmap_text(parent, hli::get_text(key), x, y, display_host::font_name(), size);
  t->name = name;
  t->tint = {colour[0], colour[1], colour[2], colour[3]};
  return t;
}

// Walks the whole subtree, since the effect is set node by node; the same walk with false takes
// the grey off again.
void grey(pd::Node& node, bool on) {
  node.set_effect(on ? "filter.grayscale" : "");
  for (const auto& c : node.children())
    if (c) grey(*c, on);
}

std::int64_t now_s() { return state_env::now(); }

}  // namespace

// --- the info text -------------------------------------------------------------------------

void InfoText::show(const std::string& value, std::function<void()> on_done) {
  // Showing and hiding share the key "info", so each stops the other. Without this, a hide still
  // running would reach its end and make the new line invisible.
  cancel_transition("info");
  // Mended: on one line at 16, "You do not have enough diamonds." ran over the panel's right edge; the line is
  // broken to the column and set smaller until it fits between the instructions and the button.
  for (float at = size;; --at) {
    // The line breaks depend on the size, so each try wraps and measures anew. From 16 the tries
    // go 16, 15, 14 and so on; at 10 the loop ends even when the text is still too tall, so a long
    // translation may overrun but cannot loop forever.
    text->set_size(at);
    text->set_text(hli::wrap_text(value, at, max_width));
    if (text->height() <= max_height || at <= 10) break;
  }
  text->isVisible = true;
  text->xScale = text->yScale = 0.01f;
  platform::anim::TransitionParams p;
  p.time = 1500;
  p.easing = "outElastic";
  p.props = {{"xScale", 1}, {"yScale", 1}};
  p.on_complete = [on_done](const auto&) {
    if (on_done) on_done();
  };
  add_transition("info", text, p);
}

void InfoText::hide(std::function<void()> on_done) {
  // With nothing on show there is nothing to animate, so the continuation runs at once, before
  // hide returns. Callers must be ready for it to run either now or after the 1.5 seconds.
  if (!text->isVisible) {
    if (on_done) on_done();
    return;
  }
  cancel_transition("info");
  platform::anim::TransitionParams p;
  p.time = 1500;
  // Mended: the elastic curve's swing grew the prize line by a third before it
  // shrank, over the wheel and past the box's right edge.
  p.easing = "inQuad";
  p.props = {{"xScale", 0.01}, {"yScale", 0.01}};
  // The transition holds the text weakly, so an overlay destroyed in mid-hide is not kept alive by
  // it.
  std::weak_ptr<pd::Node> weak = text;
  p.on_complete = [weak, on_done](const auto&) {
    if (auto t = weak.lock()) t->isVisible = false;
    if (on_done) on_done();
  };
  add_transition("info", text, p);
}

// --- prices --------------------------------------------------------------------------------

double wof_spin_price_constant() {
  // A price must be a whole number of at least 1. A missing constant, text or 0 leaves a debug
  // line and gives 1, so a spin sold for diamonds always costs something.
  const Json* c = state_env::constant("wof_spin_price");
  const std::optional<int> v = c ? whole_of(*c) : std::nullopt;
  if (v && *v >= 1) return *v;
  fortune_debug("WARNING: wof_spin_price is no whole number of 1 or more (" + (c ? c->dump() : std::string("none")) +
        "); a spin costs 1 diamond");
  return 1;
}

// The price kept from the last free opening, which WheelScene saves. Nothing saved yet falls back
// to the constant quietly; a saved value that is no price, such as 0, does so with a debug line.
double wof_saved_spin_price() {
  const Json saved = lib_stats::get_game_data("wof_spin_price", true);
  const std::optional<int> v = whole_of(saved);
  if (v && *v >= 1) return *v;
  if (!saved.is_null()) fortune_debug("WARNING: the saved wof_spin_price is no price (" + saved.dump() + "); the constant holds");
  return wof_spin_price_constant();
}

// --- the overlay ---------------------------------------------------------------------------

WheelOfFortunePtr new_wheel_of_fortune(bool free_spin, double price) {
  auto o = std::make_shared<WheelOfFortune>();
  o->name = "wheel_of_fortune";
  o->free_spin = free_spin;
  o->price = price;
  const hli::ScreenMetrics s = hli::screen();
  auto back = o->add_layer("back");
  auto front = o->add_layer("front");
  front->x = s.CX;
  front->y = s.CY + 15;
  // Returning true takes the touch, so that presses on the backdrop, the panel or the space around
  // the wheel do not act on what lies behind the overlay.
  auto swallow = [](const pd::NodePtr& n) {
    n->isHitTestable = true;
    n->add_touch_listener([](const pd::TouchEvent&) { return true; });
  };
  auto full = pd::new_image(back.get(), std::string(hli::kMinigameUiFolder) + "ui_mg_bg.png", s.W, s.H);
  full->name = "full_bg";
  full->x = s.CX;
  full->y = s.CY;
  swallow(full);
  (*o->items)["full_bg"] = full;
  hli::BgBoxParams bp;
  bp.def_id = "round";
  bp.width = 423;
  bp.height = 216;
  auto panel = hli::new_ui_bg_box(bp);
  panel->name = "bg";
  front->insert(panel);
  swallow(panel);
  (*o->items)["bg"] = panel;

  // The overlay owns the wheel and the buttons, and they own these callbacks. A strong pointer
  // here would close a circle that keeps them all alive, so each callback locks the weak one and
  // does nothing once the overlay is gone.
  std::weak_ptr<WheelOfFortune> weak = o;
  WheelCallbacks cb;
  cb.prize_show_callback = [weak](const Json& prize) {
    auto self = weak.lock();
    if (!self) return;
    const std::string kind = prize.value("kind", "");
    self->info->show(hli::get_text(kind == "special" ? prize.value("info_txt", "wof_spin_again") : "wof_free_item"));
  };
  cb.prize_shown_callback = [weak](const Json& prize) {
    if (auto self = weak.lock()) self->award(prize);
  };
  cb.began_callback = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->info->hide();
    // The armed flag must fall before set_mode, which ends by setting the touch cover from it; the
    // other way round the cover would stay touchable while the wheel turns. It also lets
    // check_buttons work again, as that returns early while the buy button is armed.
    self->buy_state.spin_enabled = false;
    self->set_mode("disabled");
    // From here until set_mode("collect") the exit button does nothing, so a spin under way cannot
    // be left by it.
    self->waiting_for_collect = true;
    self->wheel_spun = true;
  };
  cb.prize_collect_callback = [weak] {
    auto self = weak.lock();
    if (!self) return;
    // The offer is renewed first; then the hold that award placed on the bars is lifted, and the
    // update lets them show the new amounts.
    self->check_buttons();
    lib_stats::store().interface_update_onhold = false;
    lib_stats::update_interface();
  };
  o->wheel = new_wheel(cb);
  front->insert(o->wheel);
  o->wheel->x = -115;
  o->wheel->y = 12;
  swallow(o->wheel);
  (*o->items)["wheel"] = o->wheel;

  (*o->items)["title"] = text(front.get(), "wof_title", kTitleX, -82, 16, rgb(54, 143, 153), "title");
  auto line = pd::new_image(front.get(), std::string(hli::kMinigameUiFolder) + "ui_mg_line.png", 175, 1);
  line->name = "line";
  line->x = kTitleX;
  line->y = -62;
  // The two instructions, each broken into lines that fit the right column
  // (between the wheel and the panel's edge), one under the other. Mended:
  // single lines of 13.5 at -44 and -32 ran past the panel in German and Spanish.
  constexpr float kColumnWidth = 190, kInstructionSize = 12;
  // top is the upper edge of the next block, and a text is placed by its middle. With two blocks
  // 24 high, the first stands at -56 + 12 = -44, top moves to -30, the second stands at -18 and
  // top ends at -4. The prize's line below uses that final value.
  float top = -56;
  for (int i = 1; i <= 2; ++i) {
    const std::string name = "instructions_" + std::to_string(i);
    auto t = text(front.get(), "wof_instructions" + std::to_string(i), kTitleX, 0, kInstructionSize,
                  rgb(54, 143, 153), name);
    t->set_align("center");
    t->set_text(hli::wrap_text(t->text(), kInstructionSize, kColumnWidth));
    t->y = top + t->height() / 2;
    top += t->height() + 2;
    (*o->items)[name] = t;
  }

  hli::PriceButtonOptions po;
  po.width = 130;
  po.use_white_bg = true;
  o->buy_button = hli::new_price_button(
      [weak](const Json& event, const pd::NodePtr&) {
        auto self = weak.lock();
        if (!self || !event.is_object() || event.value("phase", "") != "ended") return true;
        if (self->buy_state.spin_enabled) {
          // A part outside the armed cover: it spins as the cover does, never buys.
          play("button_sound");
          self->spin_armed();
          return true;
        }
        self->on_spin_button(event);
        return true;
      },
      po);
  o->buy_button->name = "buy_spin_button";
  front->insert(o->buy_button);
  // The button is placed by its left edge: 98 - 65 = 33 puts its middle on the column's middle.
  o->buy_button->x = kTitleX - po.width / 2;
  o->buy_button->y = 65;
  (*o->items)["buy_spin_button"] = o->buy_button;
  // While armed, the bar takes its touches itself: a cover over it, touchable
  // only then, so the price button's own handling never sees an armed press.
  {
    auto bar = wheel_item_of(*o->buy_button, "buy_bg");
    // The bar's bounds come in screen coordinates and are turned into the button's own, where the
    // cover lives. This has to happen before the front layer is scaled to 0 for the opening, since
    // a layer of no size leaves nothing to measure. The sides are kept to at least 1.
    const pd::Bounds b = bar ? bar->content_bounds() : o->buy_button->content_bounds();
    const auto lo = o->buy_button->content_to_local(b.xMin, b.yMin), hi = o->buy_button->content_to_local(b.xMax, b.yMax);
    auto cover = pd::new_rect(o->buy_button.get(), (lo.x + hi.x) / 2, (lo.y + hi.y) / 2, std::max(1.0f, hi.x - lo.x),
                              std::max(1.0f, hi.y - lo.y));
    cover->name = "spin_touch";
    // The cover is not drawn at any time; sync_armed_cover switches isHitTestable alone to make it
    // take touches or let them through.
    cover->isVisible = false;
    cover->isHitTestable = false;
    cover->add_touch_listener([weak](const pd::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->armed_touch(e);
    });
    (*o->items)["spin_touch"] = cover;
  }

  o->video_button = hli::new_video_button(
      [weak](const pd::TouchEvent&) {
        if (auto self = weak.lock()) self->on_spin_button({{"is_video", true}});
      },
      1, "wof_spin_again");
  o->video_button->name = "video_spin_button";
  o->video_button->set_size(131.75f, 36.75f);
  o->video_button->play_button_sound = true;
  front->insert(o->video_button);
  o->video_button->x = kTitleX;
  o->video_button->y = 65.5f;
  (*o->items)["video_spin_button"] = o->video_button;

  o->info = std::make_shared<InfoText>();
  o->info->name = "info_txt";
  front->insert(o->info);
  // The prize's line stands between the instructions and the buttons. Mended:
  // at a fixed y of 6 it lay over the wrapped instructions; in the dialogs'
  // highlight orange.
  constexpr float kButtonsTop = 65 - 37.f / 2 - 2;
  // The line is centred in the gap that is left. With top at -4 and the buttons' top at 65 - 18.5
  // - 2 = 44.5, it stands at 20.25 and may be 48.5 high.
  o->info->x = kTitleX;
  o->info->y = (top + kButtonsTop) / 2;
  o->info->max_width = kColumnWidth;
  o->info->max_height = kButtonsTop - top;
  // Mended: amber 255, 181, 0 reads at 1.7:1 on the white panel; the style's darker highlight orange is used.
  const auto& amber = hli::colours().highlight;
  o->info->text = text(o->info.get(), "wof_spin_again", 0, 0, o->info->size, {amber[0], amber[1], amber[2], 1}, "info_text");
  o->info->text->set_align("center");
  o->info->text->isVisible = false;
  (*o->items)["info_txt"] = o->info;

  hli::ToggleOptions eo;
  eo.unactive_name = std::string(hli::kFolder) + "ui_mg_cancel.png";
  eo.active_name = std::string(hli::kFolder) + "ui_mg_cancel_touch.png";
  eo.width = eo.height = 27;
  o->exit_button = hli::new_toggle_button(eo, [weak](const pd::TouchEvent& e, hli::ToggleButton&) {
    if (e.phase != "ended") return;
    if (auto self = weak.lock()) self->exit();
  });
  o->exit_button->name = "exit_button";
  front->insert(o->exit_button);
  o->exit_button->x = 423.0f / 2 - 5;
  o->exit_button->y = -(216.0f / 2 - 5);
  (*o->items)["exit_button"] = o->exit_button;

  // A spin already earned opens the wheel for turning by finger too, not just through the button.
  const bool available = free_spin || variable(kVideoWatched) || variable(kDiamondPayed);
  o->set_mode(free_spin ? "spin" : "buy");
  // When set_mode has armed the buy button with the free spin, this returns at once and the free
  // spin stands. Without a free spin it chooses between the video and the diamond offer and arms a
  // spin earned earlier.
  o->check_buttons();
  o->wheel->enable(available);

  o->video_listener_ = platform::input::bus().add("rewarded_video_event", [weak](const Json& e) {
    if (auto self = weak.lock()) self->rewarded_video_event(e);
    return false;
  });

  // The opening: the backdrop fades in and the panel bounces up; the exit waits for it.
  o->is_touched = true;
  full->alpha = 0;
  front->xScale = front->yScale = 0;
  o->add_timer("open", 10, [weak](platform::anim::TimerEvent&) {
    auto self = weak.lock();
    if (!self) return;
    platform::anim::TransitionParams fade;
    fade.time = 150;
    fade.props = {{"alpha", 0.5}};
    self->add_transition("full_bg", wheel_item_of(*self, "full_bg"), fade);
    ui_effects::BounceParams b;
    b.scales = {1.05, 0.975, 1};
    b.times = {125, 85, 55};
    b.start_scale_x = b.start_scale_y = 0;
    b.callback = [weak] {
      if (auto s2 = weak.lock()) s2->is_touched = false;
    };
    ui_effects::bounce((*self->layers)["front"], b);
  });

  // Runs when the overlay is destroyed, whatever the stage. A prize awarded but not yet collected
  // has left the interface on hold, so the hold is lifted here or the bars would stop following
  // the player's amounts. The listener is removed because the bus would otherwise keep calling it.
  lib_object::extend_on_destroy(*o, [](lib_object::DisplayObject& obj) {
    auto& self = static_cast<WheelOfFortune&>(obj);
    lib_stats::store().interface_update_onhold = false;
    lib_stats::update_interface();
    if (self.video_listener_) platform::input::bus().remove(self.video_listener_);
    self.video_listener_ = 0;
    // A video still playing ends without a spin and reaches no other reward.
    self.video_slot.release();
    self.wheel.reset();
    self.buy_button.reset();
    self.video_button.reset();
    self.exit_button.reset();
    self.info.reset();
  });
  return o;
}

bool WheelOfFortune::buy_visible() const { return buy_button && buy_button->isVisible; }

// Shows one button and sets it up for the mode: "spin", "buy", "video" or "collect"; "disabled"
// greys the button on show. Spin and collect keep to the button the player already sees. Both
// collect flags are cleared on each call, but the spin flags are not, so whoever uses up a spin
// must clear its flag.
void WheelOfFortune::set_mode(const std::string& m) {
  mode = m;
  buy_state.collect_mode = video_state.collect_mode = false;
  // Read before anything changes, because pick must see which button was showing when the call
  // came. If both or neither were, the buy button is taken.
  const bool buy_shown = buy_visible(), video_shown = video_button && video_button->isVisible;
  const std::string spin_label = free_spin ? "wof_free_spin" : "wof_spin";
  pd::NodePtr taken;
  auto pick = [&]() -> pd::NodePtr {
    if (buy_shown) return buy_button;
    if (video_shown) return video_button;
    return buy_button;
  };
  auto save = [](Json data) {
    return Json{{"data", std::move(data)}, {"save_group", "wheel_of_fortune"}, {"save_name", "spin"}};
  };
  std::string effective = m;
  if (m == "spin") {
    taken = pick();
    if (taken == buy_button) {
      buy_button->update(save({{"price", 0}, {"currency", "diamonds"}, {"locked", 0}, {"name", spin_label},
                               {"start_button", true}}));
      buy_state.spin_enabled = true;
    } else {
      video_button->set_video_mode(false);
      video_button->set_text(hli::get_text(spin_label));
      video_state.spin_enabled = true;
    }
  } else if (m == "buy") {
    taken = buy_button;
    buy_button->update(save({{"price", price}, {"currency", "diamonds"}, {"locked", -1}, {"name", "wof_new_spin"}}));
  } else if (m == "video") {
    taken = video_button;
    video_button->set_video_mode(true);
    video_button->set_text(hli::get_text("wof_spin_again"));
    // Without a video to offer, the video button still shows, but greyed; rewarded_video_event
    // wakes it when one becomes ready.
    if (!session_videos() || !lib_ads::is_video_ready("shop_video").ready) effective = "disabled";
  } else if (m == "collect") {
    taken = pick();
    const std::string label = platform::text::utf8::upper(hli::get_text("welcome_collect"));
    if (taken == buy_button) {
      buy_button->update(save({{"price", 0}, {"locked", 0}, {"name", label}}));
      buy_state.collect_mode = true;
    } else {
      video_button->set_video_mode(false);
      video_button->set_text(label);
      video_state.collect_mode = true;
      // on_spin_button asks for an armed spin before it asks for collect mode, so a flag left set
      // here would make the Collect press spin the wheel.
      video_state.spin_enabled = false;
    }
    // The prize has been credited by now, so the overlay may be closed even if Collect is not
    // pressed.
    waiting_for_collect = false;
  } else {
    taken = pick();
  }
  // This also takes the grey off and enables the button again when the mode is not a disabled one.
  disable_button(taken, effective == "disabled");
  if (buy_button) buy_button->isVisible = taken == buy_button;
  if (video_button) video_button->isVisible = taken == video_button;
  // Comes last, since the cover depends on the visibility set just above as well as on the armed
  // flag.
  sync_armed_cover();
}

void WheelOfFortune::sync_armed_cover() {
  if (auto cover = wheel_item_of(*this, "spin_touch")) cover->isHitTestable = buy_visible() && buy_state.spin_enabled;
}

// Follows one finger from press to release on the cover. The focus brings that finger's later
// phases here even when it slides off, so the bar can light up and go dark with it; phases of
// other fingers are swallowed without effect.
bool WheelOfFortune::armed_touch(const pd::TouchEvent& e) {
  auto cover = wheel_item_of(*this, "spin_touch");
  if (!cover || !buy_button) return false;
  const bool inside = platform::widget::is_within_bounds(*cover, e.x, e.y);
  if (e.phase == "began") {
    if (!buy_state.spin_enabled) return false;
    platform::input::set_focus(cover, e.id);
    armed_finger_ = e.id;
    buy_button->activate(true);
    return true;
  }
  if (armed_finger_ != e.id) return true;
  if (e.phase == "moved") {
    buy_button->activate(inside);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  armed_finger_.reset();
  play("button_sound");
  buy_button->activate(false);
  // A release outside leaves the button armed.
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "ended" && inside && buy_state.spin_enabled) spin_armed();
  return true;
}

// The flag is cleared before the spin starts, so a second press cannot use the same spin twice.
void WheelOfFortune::spin_armed() {
  buy_state.spin_enabled = false;
  sync_armed_cover();
  on_spin_button({{"spin", true}});
}

void WheelOfFortune::disable_button(const pd::NodePtr& button, bool disabled) {
  if (!button) return;
  grey(*button, disabled);
  if (auto b = std::dynamic_pointer_cast<hli::PriceButton>(button)) b->enable(!disabled);
  else if (auto v = std::dynamic_pointer_cast<hli::VideoButton>(button)) v->enable(!disabled);
}

// Chooses the offer when no round is running. Video comes first if its constant and the player's
// level allow it or a video was already watched; the exception is a spin already paid in diamonds,
// which goes to the diamond branch so that it is honoured. With neither kind of offer allowed, the
// button is greyed.
void WheelOfFortune::check_buttons() {
  if (buy_state.spin_enabled) return;
  const bool for_video = flag_constant("wof_spin_for_video", true),
             for_diamonds = flag_constant("wof_spin_for_diamonds", true);
  const bool watched = variable(kVideoWatched), payed = variable(kDiamondPayed);
  const bool video_offer =
      (session_videos() && hli::is_rewarded_video_level_enabled(std::string("potions_level"), "wheel of fortune")) ||
      watched;
  // Arms a spin earned before. The offer's own mode is set first, so the button it leaves showing
  // is the one that set_mode("spin") picks.
  auto take_pending = [this] {
    set_mode("spin");
    wheel->enable(true);
    wheel->collect_prize({{"phase", "began"}});
  };
  if (for_video && video_offer && (!for_diamonds || !payed)) {
    // The free spin is over once an offer is made: later spins carry the plain label, and award
    // stops writing the time of the last free one.
    free_spin = false;
    if (buy_button) buy_button->isVisible = false;
    if (video_button) video_button->isVisible = true;
    set_mode("video");
    if (watched) take_pending();
  } else if (for_diamonds) {
    free_spin = false;
    if (buy_button) buy_button->isVisible = true;
    set_mode("buy");
    if (payed) take_pending();
  } else {
    set_mode("disabled");
  }
}

void WheelOfFortune::rewarded_video_event(const Json& event) {
  if (!event.is_object()) return;
  const std::string action = event.value("action", "");
  if (action != "preload" && action != "playback_ended") return;
  // An event may change the button just while it offers a video. During a spin, or with Spin or
  // Collect on it, a video that becomes ready must not overwrite that state.
  if (!video_button || !video_button->isVisible || video_state.collect_mode || video_state.spin_enabled ||
      waiting_for_collect)
    return;
  const bool ready = flag_constant("wof_spin_for_video", true) && session_videos() &&
                     lib_ads::check_is_video_ready("shop_video").ready;
  set_mode(ready ? "video" : "disabled");
}

// Plays a finger's tap on the wheel: began and ended at the same point, so it has turned by 0
// degrees and leaves with a tap's speed, 0.6 to 1.2 before doubling. The wheel's began callback
// thus runs for the button as it does for a finger.
void WheelOfFortune::spin() {
  if (!wheel || !wheel->turning) return;
  pd::TouchEvent tap;
  tap.phase = "began";
  tap.target = wheel->turning;
  tap.x = tap.y = 0;
  wheel->touch(tap);
  tap.phase = "ended";
  wheel->touch(tap);
}

// The meeting point of all presses, told apart by the event: "spin" starts an armed buy button,
// "is_video" is the video button, and anything else is a press to collect or buy.
void WheelOfFortune::on_spin_button(const Json& event) {
  info->hide();
  if (event.value("spin", false) == true) {
    waiting_for_collect = true;
    spin();
    return;
  }
  if (event.value("is_video", false) == true) {
    if (video_state.spin_enabled) {
      video_state.spin_enabled = false;
      waiting_for_collect = true;
      spin();
    } else if (video_state.collect_mode) {
      wheel->collect_prize({{"phase", "began"}});
    } else {
      std::weak_ptr<WheelOfFortune> weak = std::static_pointer_cast<WheelOfFortune>(shared_from_this());
      // The handler is placed before the video is shown, so that even a video that ends at once
      // finds it.
      video_slot.hand([weak](const Json& e) {
        if (auto self = weak.lock()) self->on_video_end(e);
      });
      set_mode("disabled");
      lib_ads::show_video(placement());
      platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
    }
    return;
  }
  if (buy_state.collect_mode) {
    wheel->collect_prize({{"phase", "began"}});
    return;
  }
  const Json have = lib_stats::get_stats_data("diamonds", true);
  // The exact price is enough: 3 diamonds buy a spin at 3. The diamonds go at the purchase, not at
  // the spin, which is why the paid spin is noted in kDiamondPayed straight after.
  if (have.is_number() && have.get<double>() >= price) {
    lib_stats::inc_stats_data("diamonds", -price, true, "minigames", false, "wheel_of_fortune spin");
    play("shop_coins");
    scene::set_variable(kDiamondPayed, true);
    set_mode("spin");
    wheel->enable(true);
    wheel->collect_prize({{"phase", "began"}});
    info->show(hli::get_text("wof_spin_again"));
    return;
  }
  info->show(hli::get_text("wof_not_enough"));
  if (auto& hud = hli::module().main_interface)
    hud->show_buy_more_dialog(true, "diamonds",
                              {{"amount_needed", price}, {"category", "minigames"}, {"item_name", "wheel_of_fortune spin"}});
}

// Grants the spin for a video that ended with success. Any other ending is just logged, and the
// button stays as it was, greyed since the press, until a video event offers it again.
void WheelOfFortune::on_video_end(const Json& event) {
  const std::string where = placement();
  if (event.value("action", "") == "playback_ended" && event.value("success", false) == true) {
    set_mode("spin");
    wheel->enable(true);
    wheel->collect_prize({{"phase", "began"}});
    info->show(hli::get_text("wof_spin_again"));
    scene::set_variable(kVideoWatched, true);
    hli::log_video_dialog("video watched", where, where);
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "wheel_of_fortune"}});
    Json& shown = state_env::session()["shown_videos"];
    // Counts the session's videos; a missing or non-numeric count starts at 0, so the first video
    // makes it 1.
    shown = (shown.is_number() ? shown.get<int>() : 0) + 1;
    utils::saveSession();
  } else {
    hli::log_video_dialog("video skipped", where, where);
  }
}

// Credits the prize as soon as it has grown on the hub, before Collect is pressed, so closing
// early loses nothing. A record without qty gives 100 coins or 5 diamonds.
void WheelOfFortune::award(const Json& prize) {
  const std::string kind = prize.value("kind", ""), name = prize.value("name", "");
  if (kind == "food" || kind == "potion") {
    lib_stats::inc_food_qty(prize.value("item_id", 0), 1, true);
  } else if (name == "diamonds" || name == "coins") {
    // The bars count up once the prize has flown to them.
    lib_stats::store().interface_update_onhold = true;
    lib_stats::inc_stats_data(name, prize.value("qty", name == "coins" ? 100.0 : 5.0), true, "minigames", false,
                              "wheel_of_fortune " + name);
  } else if (name == "retry") {
    wheel->enable(true);
  }
  if (free_spin) lib_stats::set_game_data("wof_last_spin", now_s(), true);
  // The earned spin is used up; left set, these would make check_buttons hand out another one.
  scene::set_variable(kVideoWatched, false);
  scene::set_variable(kDiamondPayed, false);
  // A retry arms a new spin and leaves waiting_for_collect as it was, so after a spin the exit
  // stays shut until a real prize comes. For a free spin the time written above is replaced: at
  // 1000000 with a delay of 86400, the stored time is 913600.
  if (name == "retry") {
    set_mode("spin");
    // The free spin stays due until a real prize is won.
    if (free_spin) lib_stats::set_game_data("wof_last_spin", now_s() - static_cast<std::int64_t>(
                                                                            state_env::constant_number("wof_spin_delay", 86400)),
                                            true);
  } else {
    set_mode("collect");
  }
}

void WheelOfFortune::exit() {
  // is_touched covers the opening bounce and also a second press, since it stays set once closing
  // has begun.
  if (waiting_for_collect || is_touched) return;
  is_touched = true;
  play("button_sound");
  ui_effects::BounceParams b;
  b.scales = {0.9, 1.1, 1};
  b.times = {80, 70, 60};
  b.callback = [] { hli::show_wheel_of_fortune(false); };
  ui_effects::bounce(exit_button, b);
}

WheelOfFortune* open_wheel() { return g_open_wheel; }

// --- the scene -----------------------------------------------------------------------------

namespace {

// Owns the overlay for as long as the scene lives, settles the price on opening and tells the
// scene that follows whether the wheel was spun.
class WheelScene : public scene::Scene {
 public:
  WheelOfFortunePtr game;
  WheelScene() {
    functions["waiting_for_collect"] = [this](const Json&) { return Json(game && game->waiting_for_collect); };
  }
  void create(const Json& params) override {
    const bool free_spin = params.is_object() && params.value("free_spin", false) == true;
    double price = 1;
    // An opening with a free spin brings the saved price back to the constant; one without it
    // keeps the price saved before.
    if (free_spin) {
      price = wof_spin_price_constant();
      lib_stats::set_game_data("wof_spin_price", price, true);
    } else {
      price = wof_saved_spin_price();
    }
    fortune_debug("opened " + std::string(free_spin ? "with" : "without") + " the free spin; a spin costs " +
          std::to_string(static_cast<int>(price)));
    game = new_wheel_of_fortune(free_spin, price);
    g_open_wheel = game.get();
    view->insert(game);
  }
  void show(const std::string& phase, const Json&) override {
    if (phase == "did") utils::logScreen(scene::current_name());
  }
  void hide(const std::string& phase) override {
    if (phase != "did") return;
    // Read before drop, which lets go of the overlay that holds the answer.
    const bool spun = game && game->wheel_spun;
    if (auto* h = dynamic_cast<launch_links::HasGameHandle*>(scene::current()))
      if (auto* g = h->get_game_handle()) g->on_exit_wof(spun);
    drop();
    scene::remove_scene(name);
    lib_stats::store().interface_update_onhold = false;
  }
  // hide may already have dropped the overlay; drop then finds none and does nothing.
  void destroy() override { drop(); }

 private:
  void drop() {
    if (g_open_wheel == game.get()) g_open_wheel = nullptr;
    if (!game) return;
    // The member is emptied before destroy runs, so code that reaches this scene during the
    // teardown sees no game, and a nested drop returns at once.
    auto g = std::move(game);
    game.reset();
    g->destroy();
  }
};

}  // namespace

void register_wheel_scene() {
  // Stores a factory under the scene's name; the overlay itself is built later, in the scene's
  // create.
  scene::register_scene("wheel_of_fortune", [] { return std::make_shared<WheelScene>(); });
}

}  // namespace shops
