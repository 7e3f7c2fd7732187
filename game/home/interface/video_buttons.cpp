/*
 * Makes two controls around rewarded videos: a general button with fitted text and a video icon,
 * and a round free-coins button that shows itself when a video can be watched. The general button
 * hands an accepted tap to its callback. The coins button runs a longer loop: video events decide
 * whether it is visible, a tap opens the watch dialog, the dialog's answer pays the coins, and a
 * reload answer repeats the visibility check. Both track a press with the input focus and
 * `focused_`, and their listeners hold weak pointers so they don't keep the buttons alive.
 */
#include "game/home/interface/video_buttons.hpp"

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/utf8.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

namespace {

constexpr const char* kVideoFolder = "images/interface/videos/";
const pd::Color kVideoTextDark{85 / 255.0f, 31 / 255.0f, 31 / 255.0f, 1};
// The default look's size, which set_size scales against, and the text's offset to the left that
// leaves room for the icon.
constexpr float kDesignW = 171, kDesignH = 42, kTextX = -19;
constexpr const char* kShopVideo = "shop_video";

// The coins one watched video gives.
double coins_video_reward() { return constants::number("iap_shop_video_reward", 25); }

struct ModeLook {
  const char* rest;
  const char* pressed;
  float w, h;
  bool red;
};

// An unknown mode gets the default look. Mind the file names: the default rests on 31 and is
// pressed on 32, while the coloured modes do the reverse.
ModeLook look_of(const std::string& mode) {
  if (mode == "red") return {"ui_button_video_32_red.png", "ui_button_video_31_red.png", 140, 32, true};
  if (mode == "green") return {"ui_button_video_32_green.png", "ui_button_video_31_green.png", 140, 32, false};
  return {"ui_button_video_31.png", "ui_button_video_32.png", 171, 42, false};
}

// The `size` of the language entry `key`, when it has a number there.
std::optional<float> lang_entry_size(const std::string& key) {
  const Json& lang = globals().curr_lang;
  if (!lang.is_object() || !lang.contains(key)) return std::nullopt;
  const Json& e = lang[key];
  if (!e.is_object() || !e.contains("size") || !e["size"].is_number()) return std::nullopt;
  const float size = e["size"].get<float>();
  // A zero or negative size counts as none, so the caller falls back to its own size.
  if (size <= 0) return std::nullopt;
  return size;
}

// The language text of `key`, or nothing when the language has none.
std::optional<std::string> lang_text(const std::string& key, const Json& args = nullptr) {
  // Handed to the lookup as its fallback text: getting it back means the key has no text, while an
  // entry that is present but empty still counts as found.
  static const std::string missing = "\x01";
  const std::string t = get_text(key, std::nullopt, missing, args);
  if (t == missing) return std::nullopt;
  return t;
}

using kit::play;

bool inside(const pd::Node& n, const pd::TouchEvent& e) { return platform::widget::is_within_bounds(n, e.x, e.y); }

}  // namespace

pd::NodePtr VideoButton::part(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

// The text comes from `text_key` if the language has it, otherwise from the numbered entry, such
// as "intf_video_button4" for index 4, and otherwise it is empty. `entry` remembers which key was
// used, so that the language's size override is read from the same place as the text.
VideoButtonPtr new_video_button(std::function<void(const pd::TouchEvent&)> callback, int text_index,
                                const std::string& text_key, bool uppercase, const VideoButtonOptions& options) {
  auto b = std::make_shared<VideoButton>();
  b->name = "video_button";
  b->callback = std::move(callback);
  b->options = options;
  const ModeLook look = look_of(options.mode);
  const Json args = options.rent_time ? Json::array({*options.rent_time}) : Json();
  std::optional<std::string> text;
  std::string entry;
  if (!text_key.empty() && (text = lang_text(text_key, args))) entry = text_key;
  if (!text) {
    entry = "intf_video_button" + std::to_string(text_index);
    text = lang_text(entry, args);
  }
  std::string t = text.value_or("");
  if (uppercase) t = platform::text::utf8::upper(t);
  // Kept so that set_text without an argument can return to it after another text was shown. It is
  // stored after the upper-casing, so that survives too.
  b->original_text = t;
  b->lang_size = lang_entry_size(entry);
  b->text_size = b->lang_size.value_or(options.text_size.value_or(13));
  auto layer = b->add_layer("button");
  auto image = [&](pd::Node* parent, const std::string& key, const std::string& file, float w, float h) {
    auto img = pd::new_image(parent, std::string(kVideoFolder) + file, w, h);
    img->name = key;
    (*b->items)[key] = img;
    return img;
  };
  // Both pictures exist from the start, one hidden; activate swaps their visibility.
  image(layer.get(), "video_button_active", look.rest, look.w, look.h);
  image(layer.get(), "video_button_inactive", look.pressed, look.w, look.h)->isVisible = false;
  auto text_node = [&](const std::string& key, float y) {
    auto n = platform::bmfont::new_bitmap_text(layer.get(), t, kTextX, y, display_host::font_name(), b->text_size);
    n->name = key;
    // This entry's text is tied by its right edge instead of its centre, so longer wording grows
    // to the left, away from the icon.
    if (text_index == 6) {
      n->anchorX = 1;
      n->x = -10;
    }
    (*b->items)[key] = n;
    return n;
  };
  // Made before the label so that it is drawn underneath, and set 1 lower.
  auto shadow = text_node("video_button_text_shadow", -1.5f);
  shadow->alpha = look.red ? 0.5f : 0.65f;
  if (look.red) shadow->tint = {187 / 255.0f, 0, 0, 1};
  auto label = text_node("video_button_text", -2.5f);
  label->tint = look.red ? pd::Color{1, 1, 1, 1} : kVideoTextDark;
  auto icon = image(b.get(), "video_button_ad_icon", "video.png", 30, 23);
  icon->x = 57;
  auto sticker = image(b.get(), "video_button_ad_sticker", "ad_sticker.png", 19, 19);
  // Anchored by its bottom edge and sent to the back, the sticker peeks out from behind: it
  // reaches from -7.25 up to -26.25, while the default button's top edge is at -21.
  sticker->anchorY = 1;
  sticker->x = 56;
  sticker->y = -7.25f;
  sticker->to_back();
  std::weak_ptr<VideoButton> weak = b;
  b->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  // Comes last because it measures the finished text nodes and shrinks them to the room available.
  b->set_text();
  return b;
}

// Offsets are multiplied from where they stand, so call this once, on a fresh button. For 85.5 by
// 21 the scale is 0.5: the icon moves from 57 to 28.5 and is drawn at half size. The text is moved
// but not refitted; call set_text afterwards, which uses `button_scale` for its width limit.
void VideoButton::set_size(float width, float height) {
  const float scale = width / kDesignW;
  button_scale = scale;
  if (auto icon = part("video_button_ad_icon")) {
    icon->xScale = icon->yScale = height / kDesignH;
    icon->x *= scale;
    if (auto s = part("video_button_ad_sticker")) {
      // The sticker keeps its size and follows the top edge instead: at height 21 it drops by
      // 10.5.
      s->y += (kDesignH - height) / 2;
      s->x = icon->x;
    }
  }
  // Both looks are resized, or the button would change size under the finger.
  for (const char* k : {"video_button_active", "video_button_inactive"})
    if (auto l = std::dynamic_pointer_cast<pd::Image>(part(k))) {
      l->set_width(width);
      l->set_height(height);
    }
  if (auto sh = part("video_button_text_shadow")) {
    sh->x *= scale;
    if (auto t = part("video_button_text")) t->x = sh->x;
  }
}

// An omitted text brings back `original_text`; a given one is shown without being stored. Label
// and shadow get identical text and scale, since a difference would pull the shadow apart from its
// label.
void VideoButton::set_text(std::optional<std::string> text, std::optional<float> max_width) {
  const std::string t = text.value_or(original_text);
  auto label = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(part("video_button_text"));
  auto shadow = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(part("video_button_text_shadow"));
  if (!label || !shadow) return;
  for (auto& n : {label, shadow}) {
    n->set_text(t);
    n->xScale = n->yScale = 1;
  }
  const float width = label->width();
  // Shrinks and never enlarges: at the normal limit of 105 a text 140 wide gets 0.75, while one 80
  // wide would get 1.31 and is held at 1. An empty text has no width, and the test spares the
  // division by zero.
  float factor = width > 0 ? max_width.value_or(105 * button_scale.value_or(1)) / width : 1;
  factor = std::clamp(factor, 0.0f, 1.0f);
  const float base = lang_size.value_or(options.text_size.value_or(12));
  // A platform stand-in: these bitmap fonts set a line taller than its size; two lines are told in lines.
  const float line_per_size = label->size() > 0 ? label->line_height() / label->size() : 1;
  if (label->height() > 1.5f * base * line_per_size) {
    factor *= 0.9f;
    for (auto& n : {label, shadow}) n->set_align("left");  // the font manager's own justification
  }
  for (auto& n : {label, shadow}) n->xScale = n->yScale = factor;
}

// Without the icon there is nothing to make room for, so the text moves to the middle; switching
// back restores the scaled offset.
void VideoButton::set_video_mode(bool on) {
  for (const char* k : {"video_button_ad_icon", "video_button_ad_sticker"})
    if (auto n = part(k)) n->isVisible = on;
  for (const char* k : {"video_button_text", "video_button_text_shadow"})
    if (auto n = part(k)) n->x = on ? button_scale.value_or(1) * kTextX : 0;
}

// False is what turns the button grey. This changes looks alone: `is_enabled` is left as it is, so
// a grey button still takes taps unless it is disabled separately.
void VideoButton::set_grayscale_btn(bool available) {
  for (const char* k : {"video_button_ad_sticker", "video_button_ad_icon", "video_button_active", "video_button_inactive"})
    if (auto n = part(k)) n->set_effect(available ? "" : "filter.grayscale");
  if (auto t = part("video_button_text")) t->tint = available ? kVideoTextDark : pd::Color{46 / 255.0f, 46 / 255.0f, 46 / 255.0f, 1};
  if (auto s = part("video_button_text_shadow"))
    s->tint = available ? pd::Color{1, 1, 1, 1} : pd::Color{188 / 255.0f, 188 / 255.0f, 188 / 255.0f, 1};
}

// Unlike set_video_mode(false), this leaves the text where it is.
void VideoButton::hide_all_icons() {
  for (const char* k : {"video_button_ad_icon", "video_button_ad_sticker"})
    if (auto n = part(k)) n->isVisible = false;
}

void VideoButton::activate(bool on) {
  is_activated = on;
  if (auto a = part("video_button_active")) a->isVisible = !on;
  if (auto i = part("video_button_inactive")) i->isVisible = on;
}

bool VideoButton::touch(const pd::TouchEvent& e) {
  if (!is_enabled) return false;
  // Besides serving as the focus target, this holds the button alive should the callback drop its
  // last other owner.
  auto self = shared_from_this();
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    activate(true);
  } else if (focused_ && e.phase == "moved") {
    activate(inside(*this, e));
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    activate(false);
    if (play_button_sound) play("button_sound");
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && inside(*this, e) && callback) {
      // The event arrives read-only, so a copy carries the button as its target, letting one
      // callback serve several buttons.
      pd::TouchEvent copy = e;
      copy.target = self;
      callback(copy);
    }
  }
  return true;
}

// --- the free-coins button ----------------------------------------------------------

std::shared_ptr<RewardedCoinsButton> new_overlay_rewarded_coins_button() {
  auto b = std::make_shared<RewardedCoinsButton>();
  b->name = "rewarded_coins_button";
  struct Item {
    const char* key;
    const char* file;
    float w, h, x, y;
    bool add;
    float alpha;
  };
  // The order is the drawing order, with the large shine behind the button. The small sparkles
  // start fully transparent and are lit one by one by shine_after.
  const Item list[] = {{"back_shine", "free_coins_shine.png", 58.5f, 58.5f, 0, 0, true, 0.5f},
                       {"button", "free_coins_button.png", 46, 41, 0, 0, false, 1},
                       {"shine_coins_1", "free_coins_blink.png", 9, 10, 9, 7.5f, true, 0},
                       {"shine_coins_2", "free_coins_blink.png", 9, 10, -5, -5.5f, true, 0},
                       {"shine_coins_3", "free_coins_blink.png", 9, 10, 2, -10.5f, true, 0},
                       {"shine_coins_4", "free_coins_blink.png", 9, 10, 4.5f, -6, true, 0},
                       {"shine_coins_5", "free_coins_blink.png", 9, 10, -7, -10.5f, true, 0}};
  for (const auto& it : list) {
    auto img = pd::new_image(b.get(), std::string(kVideoFolder) + it.file, it.w, it.h);
    img->name = it.key;
    img->x = it.x;
    img->y = it.y;
    img->alpha = it.alpha;
    if (it.add) img->blend = pd::BlendMode::Add;
    (*b->items)[it.key] = img;
  }
  std::weak_ptr<RewardedCoinsButton> weak = b;
  (*b->items)["button"]->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : true;
  });
  // The bus holds this listener independently of the button, so its id is kept and removed in
  // on_destroy.
  b->listener = platform::input::bus().add("rewarded_video_event", [weak](const Json& e) {
    if (auto s = weak.lock()) s->rewarded_video_event(e);
    return false;
  });
  b->on_destroy = [](lib_object::DisplayObject& self) {
    auto& s = static_cast<RewardedCoinsButton&>(self);
    platform::input::bus().remove(s.listener);
    s.listener = 0;
  };
  // Starts hidden and feeds itself a made-up preload event, so the first check happens at once
  // instead of waiting for the next real event. The handler reads just the action, so the false
  // `success` does no harm.
  b->isVisible = false;
  b->rewarded_video_event({{"name", "rewarded_video_event"}, {"action", "preload"}, {"success", false}});
  return b;
}

// Puts the factory into the module's hook, so that the main interface can get a button without
// depending on this code. The interface passed in is not used.
void install_rewarded_coins_button() {
  module().new_rewarded_coins_button = [](MainInterface&) -> NodePtr { return new_overlay_rewarded_coins_button(); };
}

// An event is merely a cue to look again: what counts is the state at that moment. The button
// shows if the session allows videos, no tutorial is running, a shop video is ready and the level
// is reached; other actions are ignored.
void RewardedCoinsButton::rewarded_video_event(const Json& event) {
  const std::string action = event.value("action", "");
  if (action != "preload" && action != "playback_ended") return;
  debug("rewarded_video_event " + event.dump());
  const Json& s = globals().session;
  bool available = s.is_object() && s.value("show_video", false) == true && !lib_stats::store().tutorial_mode &&
                   lib_ads::check_is_video_ready(kShopVideo).ready &&
                   is_rewarded_video_level_enabled("shop_coins_level", "rewarded_coins_button");
  // The scene on screen can veto the button through its own field, even when a video is ready.
  if (auto* cur = platform::scene::current(); cur && cur->fields.value("disable_ui_rv", false) == true) available = false;
  // A button already on show is left alone, so repeated events don't restart its entrance. A
  // hidden one springs from a tenth of its size to full in 400 ms.
  if (available && !isVisible) {
    isVisible = true;
    xScale = yScale = 0.1f;
    cancel_transition("bounce");
    platform::anim::TransitionParams t;
    t.time = 400;
    t.easing = "outBounce";
    t.props = {{"xScale", 1}, {"yScale", 1}};
    std::weak_ptr<RewardedCoinsButton> weak = std::static_pointer_cast<RewardedCoinsButton>(shared_from_this());
    // The shine waits for the bounce to end.
    t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
      if (auto b = weak.lock()) b->animate(true);
    };
    add_transition("bounce", shared_from_this(), t);
  } else if (!available) {
    // Stops the shine and its timer chain before hiding, so that nothing goes on animating out of
    // sight.
    animate(false);
    isVisible = false;
  }
}

bool RewardedCoinsButton::touch(const pd::TouchEvent& e) {
  auto button = items && items->count("button") ? (*items)["button"] : nullptr;
  if (!button) return true;
  if (e.phase == "began") {
    platform::input::set_focus(button, e.id);
    focused_ = true;
    activate(true);
  } else if (focused_ && e.phase == "moved") {
    // The bounds are those of the button picture, not of the whole group, whose shine reaches
    // further out.
    activate(inside(*button, e));
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    activate(false);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase != "ended" || !inside(*button, e)) return true;
    bounce(button);
    auto& hud = module().main_interface;
    // Without a main interface there is nowhere to show the dialog, so the tap ends with the
    // bounce.
    if (!hud) return true;
    std::weak_ptr<RewardedCoinsButton> weak = std::static_pointer_cast<RewardedCoinsButton>(shared_from_this());
    hud->show_watch_video_dialog(
        true,
        [weak](const Json& answer) {
          if (auto b = weak.lock()) {
            const bool reload = answer.is_object() && answer.value("reload", false) == true;
            // The answer may be an object with an "action" or the bare action itself; both end up
            // as the same argument.
            b->reward(answer.is_object() && answer.contains("action") ? answer["action"] : answer, reload);
          }
        },
        coins_video_reward(), kShopVideo, "coins");
    // The button may have been shown some time ago, so readiness is asked again on the tap. The
    // dialog is opened first, because the error is a change to the one already open.
    const Json& s = globals().session;
    if (!(s.is_object() && s.value("show_video", false) == true) || !lib_ads::is_video_ready(kShopVideo).ready)
      hud->show_watch_video_dialog("set_error");
  }
  return true;
}

// Pays for "give_reward" and nothing else; the stats, the floating line and the log entry use the
// same amount. `reload` is handled apart from the payment, so an unpaid answer can still make the
// button check itself.
void RewardedCoinsButton::reward(const Json& action, bool reload) {
  const double amount = coins_video_reward();
  if (action == "give_reward") {
    lib_stats::inc_stats_data("coins", amount, true, "rewards", false, "coins_video_button");
    show_osd_reward("coins", amount);
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "coins_button_" + display_host::num_text(amount)}});
    Json& s = globals().session;
    if (!s.is_object()) s = Json::object();
    // A missing or non-numeric counter starts from 0, so the first paid video writes 1. The
    // session is saved straight after.
    s["shown_videos"] = (s.contains("shown_videos") && s["shown_videos"].is_number() ? s["shown_videos"].get<double>() : 0) + 1;
    utils::saveSession();
  }
  // The dialog starting its video answers "error" with reload: the button checks again whether it shows.
  if (reload) rewarded_video_event({{"action", "preload"}, {"success", false}});
}

void RewardedCoinsButton::animate(bool on) {
  // Stopping comes first in both cases, so switching on twice leaves one shine and one timer
  // running, not two.
  cancel_transition("animate_shine");
  cancel_timer("animate_shines");
  if (!on) return;
  auto shine = items->count("back_shine") ? (*items)["back_shine"] : nullptr;
  if (shine) {
    // A cancelled shine may have stopped half faded, so its brightness is put back before the loop
    // starts.
    shine->alpha = 0.5f;
    platform::anim::TransitionParams t;
    t.time = 2500;
    t.iterations = 0;
    t.easing = "continuousLoop";
    t.props = {{"xScale", 0.9}, {"yScale", 0.9}, {"alpha", 0.2}};
    add_transition("animate_shine", shine, t);
  }
  shine_after(500);
}

// One sparkle at a time, each 600 to 1000 ms after the last, never the same twice running.
void RewardedCoinsButton::shine_after(double delay) {
  std::weak_ptr<RewardedCoinsButton> weak = std::static_pointer_cast<RewardedCoinsButton>(shared_from_this());
  // The timer reuses one name for each link of the chain, which is how animate(false) can break it
  // at any point.
  add_timer("animate_shines", delay, [weak](platform::anim::TimerEvent&) {
    auto b = weak.lock();
    if (!b) return;
    const int id = b->last_shine_id ? utils::different_random(1, 5, *b->last_shine_id) : state_env::random_int(1, 5);
    b->last_shine_id = id;
    const std::string key = "shine_coins_" + std::to_string(id), name = "shine_" + std::to_string(id);
    // The next sparkle is booked before this one is looked up, so a missing picture costs one turn
    // and not the whole chain.
    b->shine_after(state_env::random_int(6, 10) * 100.0);
    auto s = b->items->count(key) ? (*b->items)[key] : nullptr;
    if (!s) return;
    s->xScale = s->yScale = 0.5f;
    // A sparkle lasts 500 + 1000 = 1500 ms, but its number can come up again after two waits, 1200
    // ms at the shortest. The earlier run is then still fading and has to be cancelled, or two
    // transitions would pull at the same picture.
    b->cancel_transition(name);
    platform::anim::TransitionParams in;
    in.time = 500;
    in.props = {{"alpha", 1}, {"xScale", 1}, {"yScale", 1}};
    std::weak_ptr<pd::Node> ws = s;
    // The fade-out starts when the fade-in is done and takes over its name, so cancelling that
    // name works in either half.
    in.on_complete = [weak, name, ws](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b2 = weak.lock();
      auto s2 = ws.lock();
      if (!b2 || !s2) return;
      platform::anim::TransitionParams out;
      out.time = 1000;
      out.props = {{"alpha", 0}, {"xScale", 0.8}, {"yScale", 0.8}};
      b2->add_transition(name, s2, out);
    };
    b->add_transition(name, s, in);
  });
}

// Here a press brightens the one picture instead of swapping two. The effect is set before its
// input, since the input belongs to the effect.
void RewardedCoinsButton::activate(bool on) {
  is_activated = on;
  auto b = items && items->count("button") ? (*items)["button"] : nullptr;
  if (!b) return;
  b->set_effect(on ? "filter.exposure" : "");
  if (on) b->set_effect_input("exposure", {0.25f, 0, 0, 0});
}

}  // namespace home_lib_interface
