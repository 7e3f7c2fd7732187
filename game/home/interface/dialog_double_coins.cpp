/*
 * Raises a reward that is already on screen as bitmap text, in two ways. Pressing the button greys
 * it and starts a rewarded video; the credit comes later, through double_game_coins, which the
 * video's outcome has to call. The stamp waits on a timer, drops in and writes a final amount that
 * its caller worked out, without touching the stats. Both read or write the amount in the text's
 * fields, not in its letters, so that field must hold the true number. Each has its own pair of
 * particle names and deletes that burst when it is destroyed.
 */
#include "game/home/interface/dialog_double_coins.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/ui/interface_style.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;
namespace particles = platform::particles;

namespace {

using utils::whole_text;

// A null text, a missing key or a value that is not a number gives 0, so the caller then shows and
// credits nothing.
double field_number(const BitmapTextPtr& t, const char* key) {
  return t && t->fields.contains(key) && t->fields[key].is_number() ? t->fields[key].get<double>() : 0;
}

// One coin burst per emitter name: an earlier one of that name goes first.
void coin_burst(const std::string& emitter, const std::string& type, const NodePtr& group, float x, float y) {
  particles::delete_emitter(emitter);
  particles::delete_type(type);
  particles::TypeSettings t;
  t.images = {std::string(kMinigameUiFolder) + "ui_double_coins_particle_1.png"};
  t.imageWidth = t.imageHeight = 14;
  t.velocityStart = 70;
  t.velocityVariation = 130;
  t.velocityChange = -1.25f;
  t.directionVariation = 360;
  t.alphaStart = 0;
  t.alphaVariation = 0.5f;
  t.fadeInSpeed = 2;
  t.fadeOutSpeed = -1;
  t.fadeOutDelay = 700;
  t.scaleStart = 0.5f;
  t.scaleVariation = 0.5f;
  t.scaleInSpeed = 0.25f;
  t.scaleMax = 1;
  t.emissionShape = particles::Shape::Ring;
  t.emissionRadius = 30;
  t.emissionStep = 15;
  t.radial = true;
  t.rotationStart = 0;
  t.rotationVariation = 360;
  t.rotationChange = 240;
  t.lifeTime = 3000;
  t.killOutsideScreen = false;
  particles::create_type(type, t);
  const ScreenMetrics s = screen();
  // The emitter is made at a screen position first; once it is inserted in the group, x and y are
  // set again in that group's own coordinates. Without a group it is not started.
  auto e = particles::create_emitter(emitter, s.CX, s.B + 30);
  if (!e || !group) return;
  e->isVisible = false;
  e->loop = false;
  e->attach(type, 25, 400, 50);
  group->insert(e);
  e->x = x;
  e->y = y;
  e->start();
}

// Used when a control is destroyed: the burst lives in the caller's group, not inside the control,
// so it would not go away with it.
void delete_burst(const std::string& emitter, const std::string& type) {
  particles::delete_emitter(emitter);
  particles::delete_type(type);
}

}  // namespace

// The last scale is 1, so the text ends at its natural size whatever the bounce did before.
void bounce_amount(const NodePtr& text) {
  if (!text) return;
  ui_effects::BounceParams b;
  b.name = "transition";
  b.times = {100, 50};
  b.scales = {1.25, 1};
  ui_effects::bounce(text, std::move(b));
}

// --- the double-coins button -----------------------------------------------------

void DoubleCoinsButton::activate(bool on) {
  // Swaps the two base pictures. The "front" layer is left alone, so the overlay, icon and label
  // look the same in both states.
  is_activated = on;
  if (layers && layers->count("active")) layers->at("active")->isVisible = on;
  if (layers && layers->count("unactive")) layers->at("unactive")->isVisible = !on;
}

// Pictures take the grey filter while the two texts are tinted to greys of their own. It runs on
// the press and again on the credit, so a reward granted without a press still leaves the button
// grey.
void DoubleCoinsButton::set_grayscale() {
  for (const char* key : {"base", "base_touch", "overlay", "video_icon", "ad_sticker"})
    if (items && items->count(key)) items->at(key)->set_effect("filter.grayscale");
  if (items && items->count("label")) home_lib_interface::tint_rgb(*items->at("label"), {46, 46, 46});
  if (items && items->count("label_shadow")) home_lib_interface::tint_rgb(*items->at("label_shadow"), {188, 188, 188});
}

// The touch goes through three steps: "began" takes the focus, "moved" follows the finger, and
// "ended" inside the bounds presses. A disabled or already pressed button returns false and leaves
// the touch unhandled.
bool DoubleCoinsButton::touch(const pd::TouchEvent& e) {
  if (!enabled || pressed_) return false;
  auto self = std::static_pointer_cast<DoubleCoinsButton>(shared_from_this());
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    activate(true);
    return true;
  }
  // A finger that slides in from elsewhere is swallowed but does nothing, because the press must
  // have begun here.
  if (!focused_) return true;
  const bool inside = platform::widget::is_within_bounds(*this, e.x, e.y);
  // Leaving the bounds shows the released look and coming back shows the pressed one; the focus is
  // kept throughout.
  if (e.phase == "moved") {
    activate(inside);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  // Focus and look are given back before the inside test, so a lift outside or a cancelled touch
  // leaves nothing held.
  platform::input::set_focus(nullptr, e.id);
  focused_ = false;
  activate(false);
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (!inside || e.phase != "ended") return true;
  // Pressed once: the listener goes and further touches do nothing.
  pressed_ = true;
  remove_listener(listener_);
  // The video is asked for from the bounce's callback, by which time the dialog may have destroyed
  // the button. The weak pointer turns that case into no video at all.
  std::weak_ptr<DoubleCoinsButton> weak = self;
  bounce(self, [weak] {
    auto b = weak.lock();
    if (!b) return;
    b->set_grayscale();
    lib_ads::show_video(b->params.video_name);
  });
  return true;
}

// Credits the difference, not the total, since the first amount was credited before. A failed
// video changes nothing, so the amounts stay as they were.
void DoubleCoinsButton::double_game_coins(bool success) {
  if (!success) return;
  coins_were_doubled = true;
  const auto& p = params;
  const double F = reward_factor;
  if (p.coins_text) {
    // With last_coins 40 and a factor of 3 the text shows 120 and the stats gain 40 * (3 - 1) =
    // 80. The field itself keeps 40.
    const double A = field_number(p.coins_text, "last_coins");
    p.coins_text->set_text(whole_text(A * F));
    lib_stats::inc_stats_data("coins", A * (F - 1), true, "rewards", false, p.log_kind);
    bounce_amount(p.coins_text);
    if (startup_globals().gamenetworks && lib_gamenetworks::loaded()) {
      if (p.is_minigame_achievement) lib_gamenetworks::increment_achievement("achievement_money_maker", A * (F - 1));
      lib_gamenetworks::submit_event("event_earn_coins", A * (F - 1));
    }
  }
  // The fixed 2 agrees with reward_factor: the builder sets 3 only for a button without a diamonds
  // text. With last_diamonds 10 the text shows 20 and 10 are added.
  if (p.diamonds_text) {
    const double D = field_number(p.diamonds_text, "last_diamonds");
    p.diamonds_text->set_text(whole_text(D * 2));
    lib_stats::inc_stats_data("diamonds", D, true, "rewards", false, p.log_kind);
    bounce_amount(p.diamonds_text);
  }
  if (!p.log_rv_reward.empty())
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", p.log_rv_reward}, {"rewarded_video_factor", reward_factor}});
  if (log_factor_events) utils::logEvent("double_coins_x" + std::to_string(reward_factor) + "_watched", Json::object());
  Json& s = globals().session;
  if (s.is_object()) {
    // A counter that is missing or not a number starts from 0, so the first video stores 1.
    const double shown = s.contains("shown_videos") && s["shown_videos"].is_number() ? s["shown_videos"].get<double>() : 0;
    s["shown_videos"] = shown + 1;
    utils::saveSession();
  }
  coin_burst("DoubleCoinsEmmiter", "DoubleParticles", p.group, p.emitter_x, p.emitter_y);
  set_grayscale();
  // Called last, when the new amounts are in the texts, so the caller can lay out its row by their
  // final widths.
  if (p.ui_fix_callback) p.ui_fix_callback();
}

// The texts handed in decide the currency, and that in turn picks the overlay, the label and
// whether tripling is possible. With neither text the button calls itself "coins", but a watched
// video then credits nothing.
DoubleCoinsButtonPtr new_double_coins_button(DoubleCoinsParams params) {
  auto b = std::make_shared<DoubleCoinsButton>();
  b->name = "double_coins_button";
  b->params = std::move(params);
  const auto& p = b->params;
  b->currency = p.coins_text && p.diamonds_text ? "both" : p.diamonds_text ? "diamonds" : "coins";
  const std::string ui = kMinigameUiFolder;
  std::string overlay = b->currency == "both" ? "double_cd.png" : b->currency == "diamonds" ? "double_diamonds_tx2.png"
                                                                                            : "double_coins_tx2.png";
  b->reward_factor = 2;
  // Tripling needs a requested factor of exactly 3, coins alone and the tripling picture on disk.
  // If one of these fails the factor stays 2, so the picture never promises more than
  // double_game_coins pays.
  if (p.reward_factor && *p.reward_factor == 3 && b->currency == "coins") {
    if (pd::texture_file_exists(ui + "double_coins_tx3.png")) {
      b->reward_factor = 3;
      overlay = "double_coins_tx3.png";
    } else {
      debug("WARNING: no tripling picture; the button doubles");
    }
  }
  // This one log kind switches on a pair of events: "double_coins_x2_offer" now and
  // "double_coins_x2_watched" after the video, with x3 in both for a tripling button.
  b->log_factor_events = p.log_kind == "double_minigame_coins";
  if (b->log_factor_events) utils::logEvent("double_coins_x" + std::to_string(b->reward_factor) + "_offer", Json::object());

  // The order of creation is the drawing order: "front" comes last, so its overlay and label lie
  // over whichever base is shown.
  auto active = b->add_layer("active");
  auto unactive = b->add_layer("unactive");
  auto front = b->add_layer("front");
  // The ad sticker lies behind every other part.
  auto sticker = pd::new_image(nullptr, ui + "double_coins_ad_pomsi.png", 18.9f, 9.8f);
  // Anchored at its bottom edge. The button is 42 high, so its top is at -21; one point lower
  // tucks the sticker's foot behind the button.
  sticker->anchorY = 1;
  sticker->x = 35;
  sticker->y = -21 + 1;
  b->insert(0, sticker);
  (*b->items)["ad_sticker"] = sticker;
  (*b->items)["base_touch"] = pd::new_image(active.get(), ui + "double_coins_button_base_touch.png", 135, 42);
  (*b->items)["base"] = pd::new_image(unactive.get(), ui + "double_coins_button_base.png", 135, 42);
  (*b->items)["overlay"] = pd::new_image(front.get(), ui + overlay, 135, 42);
  auto icon = pd::new_image(front.get(), std::string(kVideosFolder) + "video.png", 24, 18.4f);
  icon->x = 45;
  icon->y = -2;
  (*b->items)["video_icon"] = icon;
  std::string key = b->currency == "both" ? "intf_double_reward" : b->currency == "diamonds" ? "intf_double_diamonds"
                                                                                             : "intf_double_coins";
  // A language without the tripling text keeps the doubling label, while the factor stays 3.
  if (b->reward_factor == 3 && lang_text("intf_triple_coins").found) key = "intf_triple_coins";
  LangText label = lang_text(key);
  const float size = label.size.value_or(dialog_style().font_small);
  // The first pass makes the shadow at y -4, the second the label at y -5, drawn over it. Both are
  // fitted to the same width so they keep the same size.
  for (int i = 0; i < 2; ++i) {
    auto t = bm::new_bitmap_text(front.get(), label.text, 7.5f, -4 - (i ? 1.f : 0.f), display_host::font_name(), size);
    fit_width(*t, 39);
    if (i == 0) {
      tint_rgb(*t, dialog_style().color_yellow, 0.5f);
      (*b->items)["label_shadow"] = t;
    } else {
      tint_rgb(*t, dialog_style().color_brown);
      (*b->items)["label"] = t;
    }
  }
  b->x = p.x;
  b->y = p.y;
  if (p.group) p.group->insert(b);
  // The button stores this listener itself, so a shared pointer here would be a cycle that keeps
  // the button alive for good.
  std::weak_ptr<DoubleCoinsButton> weak = b;
  b->listener_ = b->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : false;
  });
  b->activate(false);
  lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject&) { delete_burst("DoubleCoinsEmmiter", "DoubleParticles"); });
  return b;
}

// --- the coins-factor stamp --------------------------------------------------------

void CoinsFactorStamp::update_position() {
  // Assumes a centred amount text: when its width changes, its right edge moves by half the
  // difference, and the stamp follows. From 40 to 60 wide, x grows by 10. Calling again with an
  // unchanged width adds 0.
  if (!params.coins_text) return;
  const float w = params.coins_text->width();
  x += (w - text_width) / 2;
  text_width = w;
}

void CoinsFactorStamp::play(double delay) {
  // Dropping the pending timer first means a second call restarts the wait and does not stamp
  // twice.
  cancel_timer("play");
  std::weak_ptr<CoinsFactorStamp> weak = std::static_pointer_cast<CoinsFactorStamp>(shared_from_this());
  add_timer("play", delay, [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    s->isVisible = true;
    // Starts at five times its size and shrinks to 0.875 in 150 ms, which reads as a fall; the
    // smaller swings after it settle at 1.
    s->xScale = s->yScale = 5;
    ui_effects::BounceParams b;
    b.name = "transition";
    b.times = {150, 50, 75, 75};
    b.scales = {0.875, 1.05, 0.95, 1};
    // Hung on a step of the bounce so that the sound, the new amount and the coins come together
    // with the landing.
    b.step_callbacks[1] = [weak] {
      auto st = weak.lock();
      if (!st) return;
      if (auto* m = sounds::manager()) m->play_sound("double_coins_drop");
      const auto& p = st->params;
      // The amount comes from final_coins; the factor is merely printed on the stamp. Updating
      // last_coins matters when a double-coins button shares this text: with 30 raised to 60 here,
      // a doubling then shows 120 and credits 60. The text is set before update_position, which
      // measures it.
      if (p.coins_text && p.final_coins) {
        p.coins_text->set_text(whole_text(*p.final_coins));
        p.coins_text->fields["last_coins"] = *p.final_coins;
        st->update_position();
        bounce_amount(p.coins_text);
      }
      if (p.ui_fix_callback) p.ui_fix_callback();
      coin_burst("CoinsFactorEmmiter", "CoinsFactorParticles", p.group, p.emitter_x, p.emitter_y);
    };
    ui_effects::bounce(s, std::move(b));
  });
}

// Builds the stamp hidden; it appears when play's timer fires. A factor of 2 gives the text "x2".
CoinsFactorStampPtr new_coins_factor_stamp(StampParams params) {
  auto s = std::make_shared<CoinsFactorStamp>();
  s->name = "coins_factor_stamp";
  s->params = std::move(params);
  const std::string text = "x" + whole_text(s->params.factor);
  // Made before the main text so that it lies under it, one point right and down.
  auto shadow = bm::new_bitmap_text(s.get(), text, 1, 1, display_host::font_name(), 20);
  tint_rgb(*shadow, dialog_style().color_brown, 0.5f);
  auto t = bm::new_bitmap_text(s.get(), text, 0, 0, display_host::font_name(), 20);
  tint_rgb(*t, dialog_style().color_amber);
  (*s->items)["text"] = t;
  s->rotation = -12;
  s->isVisible = false;
  // The given x is the text's left edge while the stamp is placed by its centre: a 24-point text
  // at x 50 is centred at 62.
  s->x = s->params.x + t->width() / 2;
  s->y = s->params.y - 2;
  // The starting width against which update_position measures the first change.
  s->text_width = s->params.coins_text ? s->params.coins_text->width() : 0;
  if (s->params.group) s->params.group->insert(s);
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject&) {
    delete_burst("CoinsFactorEmmiter", "CoinsFactorParticles");
  });
  return s;
}

}  // namespace home_lib_interface
