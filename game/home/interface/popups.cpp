#include "game/home/interface/popups.hpp"

#include <ctime>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/session.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace scene = platform::scene;

// --- the constructor table and the stand-in ------------------------------------

namespace {

// The function-local static exists from the first call on, so a module can register its dialog
// even during static initialisation.
std::map<std::string, DialogConstructor>& constructors() {
  static std::map<std::string, DialogConstructor> m;
  return m;
}

Json& session_record() { return globals().session; }

// A session flag that is exactly true; any other value is not, and a value
// of the wrong type says so.
bool session_flag(const char* key) {
  const Json& s = session_record();
  if (!s.is_object() || !s.contains(key) || s[key].is_null()) return false;
  if (!s[key].is_boolean()) {
    warn(std::string("session key ") + key + " is not true or false: " + s[key].dump());
    return false;
  }
  return s[key].get<bool>();
}

// Replaces a record that is not an object before indexing it by key, and saves the session at
// once, so each call is a write of the whole session.
void set_session(const char* key, Json value) {
  Json& s = session_record();
  if (!s.is_object()) s = Json::object();
  s[key] = std::move(value);
  utils::saveSession();
}

using kit::play;

std::string scene_name_now() { return scene::current_name(); }

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

void register_dialog(const std::string& name, DialogConstructor constructor) {
  if (constructor) constructors()[name] = std::move(constructor);
  else constructors().erase(name);
}

bool has_dialog(const std::string& name) { return constructors().count(name) > 0; }

// Builds a usable dialog for a name that has no constructor: a dimmer, a box with the name as its
// text, and a cross. The item names full_bg and bg_rect matter, because on_popup_create looks for
// them when it makes room for a banner.
HudDialogPtr new_stand_in_dialog(const std::string& name, std::function<void()> on_cross) {
  auto d = std::make_shared<HudDialog>();
  d->name = name;
  d->fields["stand_in"] = true;
  const ScreenMetrics s = screen();
  auto dim = pd::new_rect(d.get(), s.CX, s.CY, s.W, s.H);
  dim->name = "full_bg";
  dim->tint = {0, 0, 0, 0.5f};
  dim->isHitTestable = true;
  // Reports every touch on the dimmer as handled, so a touch beside the box is not passed on to
  // what lies below.
  dim->add_touch_listener([](const pd::TouchEvent&) { return true; });
  (*d->items)["full_bg"] = dim;
  BgBoxParams bp;
  bp.def_id = "round";
  bp.width = 300;
  bp.height = 200;
  auto box = new_ui_bg_box(bp);
  box->x = s.CX;
  box->y = s.CY;
  d->insert(box);
  (*d->items)["bg_rect"] = box;
  auto title = platform::bmfont::new_bitmap_text(d.get(), name, s.CX, s.CY, display_host::font_name(),
                                                 text_sizes().title);
  title->name = "stand_in_name";
  title->tint = {colours().title[0], colours().title[1], colours().title[2], 1};
  auto cross = platform::widget::new_push_button(d.get(), std::string(kMinigameUiFolder) + "ui_close.png",
                                                 std::string(kMinigameUiFolder) + "ui_close_touch.png", 30, 30);
  cross->name = "button_cross";
  // Half of the 300 by 200 box from its centre, then 10 inward on both axes, which puts the cross
  // just inside the top right corner.
  cross->x = s.CX + 150 - 10;
  cross->y = s.CY - 100 + 10;
  // The dialog holds the cross in its items and the cross holds this handler, so a strong pointer
  // here would form a cycle and keep the dialog alive for good.
  std::weak_ptr<HudDialog> weak = d;
  cross->on_release = [weak, on_cross](const Json&, const NodePtr&) {
    // A given on_cross replaces the whole default closing: on_close then runs only if on_cross
    // sees to it, as the tutorial's does through destroy_popup_tutorial(true).
    if (on_cross) {
      on_cross();
    } else if (auto self = weak.lock()) {
      if (self->on_close) self->on_close();
      // on_close may already have closed or replaced the dialog, so the slot is emptied only while
      // it still holds this one. destroy_popup gets no true, as on_close has just run.
      if (auto& hud = module().main_interface; hud && hud->item("popup_dialog") == self) hud->destroy_popup();
    }
    return true;
  };
  (*d->items)["button_cross"] = cross;
  return d;
}

HudDialogPtr make_dialog(const std::string& name, const DialogArgs& args) {
  auto it = constructors().find(name);
  if (it != constructors().end()) {
    if (auto d = it->second(args)) return d;
    warn("dialog " + name + " was not built; the stand-in shows instead");
  }
  return new_stand_in_dialog(name);
}

// --- placing and closing -----------------------------------------------------------

namespace {

// The order of the keys is their priority; an entry that is present but null is passed over like a
// missing one.
NodePtr first_item(const lib_object::DisplayObject& d, std::initializer_list<const char*> keys) {
  if (!d.items) return nullptr;
  for (const char* k : keys) {
    auto it = d.items->find(k);
    if (it != d.items->end() && it->second) return it->second;
  }
  return nullptr;
}

}  // namespace

// Puts the dialog on the popups layer and, while an ad banner is showing, moves it down if its
// frame would reach under the banner. Without an argument it places whatever is in popup_dialog,
// so dialogs of other slots must be passed in.
void MainInterface::on_popup_create(const NodePtr& given) {
  auto& layer = module().popups_layer;
  if (!layer) return;
  NodePtr dialog = given ? given : item("popup_dialog");
  if (!dialog) return;
  layer->insert(dialog);
  auto* d = dynamic_cast<lib_object::DisplayObject*>(dialog.get());
  if (!d) return;
  auto* ads = lib_ads_v2::get();
  const bool banner = dialog->fields.value("dont_fix_safe_y", false) != true && setting("showAds") == true &&
                      setting("banners_disabled") != true && ads && ads->is_banner_shown;
  if (!banner) return;
  auto frame = first_item(*d, {"bg_rect", "locked_rect"});
  // The shift is worked out from the recorded box height, so a dialog whose frame carries no
  // numeric box_height stays where it was built.
  if (!frame || !frame->fields.contains("box_height") || !frame->fields["box_height"].is_number()) return;
  const float h = frame->fields["box_height"].get<float>();
  const ScreenMetrics s = screen();
  // Takes the frame as centred on the screen. With CY 240 and T 0, a box 400 high has its top at
  // 40 and shift is 55 - 40 + 15 = 30, so it moves down by 30; a box 300 high has its top at 90,
  // shift is -20, and it stays.
  const float frame_top = s.CY - h / 2;
  const float shift = (s.T + 50 + 5) - frame_top + 15;
  if (shift <= 0) return;
  dialog->y = shift;
  // The dimmer is moved back by the same amount, so it keeps covering the full screen while the
  // rest of the dialog goes down.
  if (auto dim = first_item(*d, {"full_bg", "bg_overlay"})) dim->y -= shift;
}

void MainInterface::destroy_popup(bool call_on_close) {
  auto popup = std::dynamic_pointer_cast<HudDialog>(item("popup_dialog"));
  // With an empty slot nothing below runs, not even the popup checks. A slot item that is not a
  // HudDialog passes this test and is destroyed, but has no on_close to call.
  if (!item("popup_dialog")) return;
  // Runs while the dialog is still in its slot; the slot is emptied by name afterwards.
  if (call_on_close && popup && popup->on_close) popup->on_close();
  // The sign-in that the special popup held back (unless the tutorial's continue runs it).
  if (popup && popup->fields.value("is_special", false) == true && !module().gpgs_already_signing_in &&
      startup_globals().gamenetworks && lib_gamenetworks::loaded() && session_flag("gpgs"))
    lib_gamenetworks::signin();
  destroy_item("popup_dialog");
  // The order is a priority: the first check that arms the popup_delay timer makes the later ones
  // give way until another popup closes. This also runs when an opener clears the slot for its own
  // dialog; the rule, judged 250 ms later, then finds that dialog and refuses.
  check_show_next_level();
  check_show_challenge();
  check_show_achievement();
  check_show_daily_reward();
}

// Tutorial pages live in their own slot, so closing one leaves popup_dialog alone and starts none
// of the popup checks.
void MainInterface::destroy_popup_tutorial(bool call_on_close) {
  auto page = std::dynamic_pointer_cast<HudDialog>(item("popup_dialog_tutorial"));
  if (!item("popup_dialog_tutorial")) return;
  if (call_on_close && page && page->on_close) page->on_close();
  destroy_item("popup_dialog_tutorial");
}

// Closing the list brings back the dialog it was opened from, as noted in return_dialog by
// show_dropdown_menu. Any other value reopens nothing.
void MainInterface::destroy_dropdown() {
  auto list = item("dropdown_dialog");
  if (!list) return;
  const std::string back = list->fields.value("return_dialog", "");
  destroy_item("dropdown_dialog");
  if (back == "settings") show_settings(true);
  else if (back == "startup_dialog") show_startup_dialog(true);
}

// --- the openers ------------------------------------------------------------------------

HudDialogPtr MainInterface::open_popup(const std::string& constructor, DialogArgs args,
                                       std::function<void()> stand_in_close) {
  // Set here on the local copy of the arguments, so openers that go through open_popup need not
  // fill in hud themselves.
  args.hud = this;
  HudDialogPtr d;
  // make_dialog always answers with a dialog, so the branch below, with the caller's own cross
  // action, serves names that nobody registered.
  if (has_dialog(constructor)) d = make_dialog(constructor, args);
  if (!d) {
    d = new_stand_in_dialog(constructor, std::move(stand_in_close));
  }
  (*items)["popup_dialog"] = d;
  return d;
}

void MainInterface::show_rewards_dialog(bool show, std::optional<int> level, bool animate_in, bool from_level_up) {
  // Closing comes before the test of show, which is how a call with show false serves as the close
  // call. The other popup_dialog openers follow the same pattern.
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  // The constructor reads its arguments by position, so an absent level is sent as null instead of
  // being left out: level 7 gives [7, false, false], no level gives [null, false, false].
  a.args = Json::array({level ? Json(*level) : Json(), animate_in, from_level_up});
  auto d = open_popup("new_rewards_dialog", a);
  d->fields["dialog_type"] = "level_up_reward";
  on_popup_create();
}

void MainInterface::show_challenge_reward_popup(bool show, const Json& achievement_id) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  // A null id means the daily challenge, whose day falls back to 1 when the record has no numeric
  // current_day; any other id is shown as an achievement.
  if (achievement_id.is_null()) {
    const Json rec = lib_daily_challenge::get_challenge();
    const Json day = rec.is_object() && rec.contains("current_day") && rec["current_day"].is_number() ? rec["current_day"]
                                                                                                       : Json(1);
    a.args = Json::array({"challenge", day, lib_daily_challenge::get_challenge_name()});
  } else {
    a.args = Json::array({"achievement", achievement_id});
  }
  auto d = open_popup("new_challenge_reward_popup", a);
  if (achievement_id.is_null()) d->fields["dialog_type"] = "challenge_reward";
  on_popup_create();
}

void MainInterface::show_daily_challenge_dialog() {
  destroy_popup();
  open_popup("new_daily_challenge_dialog", {});
  on_popup_create();
}

void MainInterface::show_daily_reward_dialog(bool show) {
  destroy_popup();
  if (!show) return;
  // The stand-in collects as the gift's exit does: the time, 200 coins and
  // 10 diamonds, then it closes.
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  open_popup("new_daily_reward_dialog", {}, [weak] {
    // The date has to be stored before destroy_popup runs, since that calls
    // check_show_daily_reward, which would otherwise find today uncollected and arm this dialog
    // again.
    lib_stats::set_daily_reward_date(globals().now_seconds ? globals().now_seconds() : 0);
    lib_stats::inc_stats_data("coins", 200, true, "challenges", false, "daily reward");
    lib_stats::inc_stats_data("diamonds", 10, true, "challenges", false, "daily reward");
    if (auto s = weak.lock()) s->destroy_popup();
  });
  on_popup_create();
}

void MainInterface::show_specials_dialog(bool show, const std::string& kind) {
  destroy_popup();
  // Any kind other than "christmas" still closes the open popup but opens nothing.
  if (!show || kind != "christmas") return;
  auto d = open_popup("new_specials_dialog", {});
  // Must be set before on_popup_create, which reads it to leave this dialog in place under a
  // banner. is_special is read later, by destroy_popup, for the sign-in.
  d->fields["dont_fix_safe_y"] = true;
  d->fields["is_special"] = true;
  if (d->fields.value("stand_in", false)) {
    lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject&) {
      flags().special_dialog_shown = false;
      if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("special_popup", "close");
      platform::input::bus().dispatch("on_continue_event");
    });
  }
  on_popup_create();
  if (lib_banners_logic::loaded()) {
    lib_banners_logic::check_show_banner("special_popup", "open");
    flags().special_dialog_shown = true;
  }
}

void MainInterface::show_watch_video_dialog(const Json& show, DialogCallback callback, double reward_amount,
                                            const std::string& video_name, const std::string& currency) {
  // show is a Json value, so it can carry true, the text "set_error" or null. The error state
  // changes the open dialog in place, and so must return before destroy_popup.
  if (show == "set_error") {
    if (auto d = std::dynamic_pointer_cast<HudDialog>(item("popup_dialog"));
        d && d->fields.value("dialog_type", "") == "watch_video_dialog" && module().change_video_dialog_state)
      module().change_video_dialog_state("error");
    else
      debug("WARNING: show_watch_video_dialog(set_error) without an open watch-video dialog; nothing changed");
    return;
  }
  destroy_popup();
  if (show != true) return;
  // Drops the callback of an earlier request, so the video offered here cannot pay out that one's
  // reward.
  video_callback = nullptr;
  DialogArgs a;
  a.args = Json::array({nullptr, reward_amount, video_name, currency});
  a.callback = callback;
  auto d = open_popup("new_watch_video_dialog", a);
  d->fields["dialog_type"] = "watch_video_dialog";
  if (d->fields.value("stand_in", false) && callback) d->on_close = [callback] { callback("exit"); };
  on_popup_create();
}

void MainInterface::show_video_or_coins_dialog(bool show, DialogCallback pay_callback, const std::string& kind,
                                               const std::string& video_name, const std::string& location,
                                               const Json& def) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({nullptr, kind, video_name, location, def});
  a.callback = std::move(pay_callback);
  open_popup("new_video_or_coins_dialog", a);
  on_popup_create();
}

void MainInterface::show_offer_potion_dialog(bool show, const Json& def, DialogCallback pay_callback,
                                             const std::string& kind, const std::string& video_name,
                                             const std::string& location) {
  // The same dialog as video-or-coins with the arguments in another order: def comes first here
  // and last there.
  show_video_or_coins_dialog(show, std::move(pay_callback), kind, video_name, location, def);
}

void MainInterface::show_reward_for_video_dialog(bool show, DialogCallback callback, const Json& params) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({nullptr, params});
  a.callback = callback;
  auto d = open_popup("new_reward_for_video_dialog", a);
  // This callback expects an object with an action, unlike the watch-video dialog's, which gets
  // the plain text "exit".
  if (d->fields.value("stand_in", false) && callback)
    d->on_close = [callback] { callback(Json{{"action", "exit"}}); };
  on_popup_create();
}

namespace {

// The stand-in of a dialog whose parameters carry a close_callback tells it
// that nothing was bought.
void close_callback_on_close(const HudDialogPtr& d, const DialogCallbacks& callbacks) {
  if (!d->fields.value("stand_in", false)) return;
  auto it = callbacks.find("close_callback");
  if (it == callbacks.end() || !it->second) return;
  DialogCallback cb = it->second;
  d->on_close = [cb] { cb(false); };
}

}  // namespace

void MainInterface::show_locked_dialog(bool show, const Json& params, DialogCallbacks callbacks) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({params});
  // Tested with count first, because operator[] on a missing key would add an empty entry, which
  // would then be copied into a.callbacks below.
  if (callbacks.count("callback")) a.callback = callbacks["callback"];
  // Copied, not moved, because close_callback_on_close still searches the map after the dialog is
  // built.
  a.callbacks = callbacks;
  auto d = open_popup("new_locked_dialog", a);
  close_callback_on_close(d, callbacks);
  on_popup_create();
}

void MainInterface::show_buy_more_dialog(bool show, const std::string& currency, const Json& params,
                                         DialogCallbacks callbacks) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({currency, params});
  a.callbacks = callbacks;
  auto d = open_popup("new_buy_more_dialog", a);
  close_callback_on_close(d, callbacks);
  on_popup_create();
}

namespace {

// The growing dialogs take one parameter table and its callback.
void open_growing(MainInterface& hud, const std::string& constructor, const Json& params, DialogCallbacks callbacks) {
  // Expects the caller to have run destroy_popup already, since open_popup puts its dialog into
  // the slot without closing what is there.
  play("fruit_ui");
  DialogArgs a;
  a.args = Json::array({params});
  if (callbacks.count("callback")) a.callback = callbacks["callback"];
  // The map may be moved away only now, after the line above has read its "callback" entry.
  a.callbacks = std::move(callbacks);
  hud.open_popup(constructor, a);
  hud.on_popup_create();
}

}  // namespace

void MainInterface::show_grow_timer_dialog(bool show, const Json& params, DialogCallbacks callbacks) {
  destroy_popup();
  if (show) open_growing(*this, "new_grow_timer_dialog", params, std::move(callbacks));
}

void MainInterface::show_choose_grow_food_dialog(bool show, const Json& params, DialogCallbacks callbacks) {
  destroy_popup();
  if (show) open_growing(*this, "new_choose_grow_food_dialog", params, std::move(callbacks));
}

void MainInterface::tree_unlock_dialog(bool show, DialogCallback on_unlocked) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.callback = std::move(on_unlocked);
  open_popup("new_tree_unlock_dialog", a);
  on_popup_create();
}

void MainInterface::show_rate_dialog(bool show, DialogCallback callback) {
  // Tested before destroy_popup, so in shop mode even a call with show false closes nothing.
  if (flags().shop_mode) {
    debug("cant show rate dialog in shop mode");
    return;
  }
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.callback = callback;
  auto d = open_popup("new_rate_dialog", a);
  if (d->fields.value("stand_in", false) && callback) d->on_close = [callback] { callback(2); };
  on_popup_create();
}

// The callers' wish to skip the interstitial is not passed on to either
// dialog: both always ask the ad layer.
void MainInterface::show_want_to_exit_dialog(bool show, DialogCallback callback, bool /*skip_interstitial*/) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({nullptr, nullptr});
  a.callback = callback;
  auto d = open_popup("new_want_to_exit_dialog", a);
  if (d->fields.value("stand_in", false) && callback) d->on_close = [callback] { callback(false); };
  on_popup_create();
}

void MainInterface::show_game_finished_dialog(bool show, DialogCallback callback, bool /*skip_interstitial*/,
                                              const Json& icon) {
  destroy_popup();
  if (!show) return;
  DialogArgs a;
  a.args = Json::array({nullptr, nullptr, icon});
  a.callback = callback;
  auto d = open_popup("new_game_finished_dialog", a);
  if (d->fields.value("stand_in", false) && callback) d->on_close = [callback] { callback(true); };
  on_popup_create();
}

void MainInterface::show_tutorial_dialog(bool show, int page, bool animate_in) {
  // Closes the previous page without its on_close, so turning from one page to the next does not
  // end the tutorial.
  destroy_popup_tutorial();
  if (!show) return;
  DialogArgs a;
  a.hud = this;
  a.args = Json::array({page, animate_in});
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  HudDialogPtr d = has_dialog("new_tutorial_dialog") ? make_dialog("new_tutorial_dialog", a) : nullptr;
  if (!d) {
    d = new_stand_in_dialog("new_tutorial_dialog", [weak] {
      if (auto s = weak.lock()) s->destroy_popup_tutorial(true);
    });
    // Closing a page ends the tutorial and tries the seasonal announcement.
    d->on_close = [weak] {
      // Cleared first, because check_show_special_popup refuses while the tutorial mode is on.
      lib_stats::store().tutorial_mode = false;
      if (auto s = weak.lock()) s->check_show_special_popup(setting("promotion_popup"));
    };
  }
  (*items)["popup_dialog_tutorial"] = d;
  on_popup_create(d);
}

void MainInterface::show_startup_dialog(bool show) {
  // Empties only the startup slot; an open popup_dialog stays, and no popup checks are started.
  destroy_item("startup_dialog");
  if (!show) return;
  DialogArgs a;
  a.hud = this;
  // Kept: the age gate opens by the name its own module registers and exports.
  const std::string name = setting("show_age_gate") == true ? "new_startup_age_gate_dialog" : "new_startup_dialog";
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  HudDialogPtr d = has_dialog(name) ? make_dialog(name, a) : nullptr;
  if (!d)
    d = new_stand_in_dialog(name, [weak] {
      auto s = weak.lock();
      if (!s) return;
      s->show_startup_dialog(false);
      s->show_tutorial_dialog(true, 1, true);
    });
  (*items)["startup_dialog"] = d;
  on_popup_create(d);
}

void MainInterface::show_dropdown_menu(bool show, const std::string& name, const Json& value,
                                       const std::string& return_dialog) {
  // The dialog the list belongs to is closed while the list is open; destroy_dropdown opens it
  // again by the name kept in return_dialog.
  if (return_dialog == "settings") show_settings(false, true);
  else if (return_dialog == "startup_dialog") show_startup_dialog(false);
  destroy_popup();
  destroy_dropdown();
  if (!show) return;
  play("button_sound");
  DialogArgs a;
  a.hud = this;
  a.args = Json::array({name, value});
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  HudDialogPtr d = has_dialog("new_settings_dropdown_menu") ? make_dialog("new_settings_dropdown_menu", a) : nullptr;
  if (!d)
    d = new_stand_in_dialog("new_settings_dropdown_menu", [weak] {
      if (auto s = weak.lock()) s->destroy_dropdown();
    });
  d->fields["return_dialog"] = return_dialog;
  (*items)["dropdown_dialog"] = d;
  on_popup_create(d);
}

// --- the gate -------------------------------------------------------------------------------

namespace {

// Not in shop mode, no dialog, a home room or the town map (not the visit
// transit), no overlay, no friend visit.
bool home_rule(const MainInterface& hud) {
  const std::string cur = scene_name_now();
  return !flags().shop_mode && !hud.has_item("popup_dialog") && cur != "home_visit_friend" && contains(cur, "home_") &&
         scene::overlay_name().empty() && !lib_stats::store().friend_mode;
}

bool minigame_rule(const MainInterface& hud) {
  // The menu's own name contains "minigame" and has to be let through explicitly; every other
  // scene with that word in its name refuses. Unlike home_rule, this one ignores shop mode,
  // overlays and friend visits.
  const std::string cur = scene_name_now();
  return !hud.has_item("popup_dialog") && (cur == "minigame_choose_menu" || !contains(cur, "minigame"));
}

// Compares calendar days and not 24 hours: a reward taken at 23:50 leaves the next one open at
// 00:10. A record that was only just created, or one without a list of dates, counts as not
// collected, and entries that are not numbers are skipped.
bool collected_today() {
  const auto r = lib_stats::get_daily_reward_dates();
  if (r.just_created) {
    debug("DAILY REWARD first reward");
    return false;
  }
  const std::int64_t now = globals().now_seconds ? globals().now_seconds() : 0;
  const std::string today = session::day_text(now);
  if (r.dates.is_array())
    for (const auto& t : r.dates)
      if (t.is_number() && session::day_text(static_cast<std::int64_t>(t.get<double>())) == today) {
        debug("IGNORE DAILY REWARD same day");
        return true;
      }
  return false;
}

}  // namespace

// Schedules a popup that opens by itself: after 250 ms the rule decides between refused and the
// sequence of music, sound, before and open. The answer true means that the timer was armed, not
// that a dialog appeared.
bool MainInterface::arm_popup(std::function<bool(MainInterface&)> rule, double music_ms, const std::string& sound,
                              std::function<void(MainInterface&)> before, std::function<void(MainInterface&)> open,
                              std::function<void(MainInterface&)> refused) {
  // One timer name is shared by all these popups. A request that comes while it is pending is
  // dropped, not queued, so the caller's own mark, such as a session key, must keep it for a later
  // check.
  if (timers && timers->count("popup_delay")) return false;
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  // Everything is captured by value because the arguments are gone when the timer fires, and the
  // HUD only weakly because it may be gone too.
  add_timer("popup_delay", 250, [weak, rule, music_ms, sound, before, open, refused](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    // Judged when the timer fires, not when it was armed, so a dialog or scene opened in the
    // meantime still stops the popup.
    if (!rule(*s)) {
      if (refused) refused(*s);
      return;
    }
    // Raised before the dialog is built, so button_handler swallows presses meant for what was on
    // screen; the timer below lowers it after 100 ms.
    s->wait_for_popup = true;
    s->add_timer("wait_for_popup", 100, [weak](platform::anim::TimerEvent&) {
      if (auto s2 = weak.lock()) s2->wait_for_popup = false;
    });
    s->fade_bg_music(music_ms);
    play(sound);
    // Clears the pending mark before the dialog opens; if it were still set when the dialog
    // closes, destroy_popup's checks would arm the same popup again.
    if (before) before(*s);
    open(*s);
  });
  return true;
}

void MainInterface::check_show_next_level(bool force) {
  // The forced request is saved in the session, so it is not lost when the rule refuses it or
  // another popup holds the timer.
  if (force && !session_flag("show_new_level")) set_session("show_new_level", true);
  if (!session_flag("show_new_level")) return;
  arm_popup(
      [](MainInterface& h) {
        // Besides the home rule, a change to a minigame under way or a set prevent_levelup_popup
        // holds the popup back; the latter counts as false while unset.
        return home_rule(h) && !flags().going_to_minigame && !module().prevent_levelup_popup.value_or(false);
      },
      2500, "ui_levelup",
      [](MainInterface&) {
        if (session_flag("give_level_reward")) {
          // Mended: silent, as at a level reached in play: the dialog lists the
          // reward, and floating amounts would run across its texts.
          give_levelup_reward(std::nullopt, true);
          Json& s = session_record();
          // Erased once the reward is given, so it is paid a single time. The erasure itself is
          // not saved here; the set_session call below writes both changes together.
          s.erase("give_level_reward");
        }
        set_session("show_new_level", false);
      },
      [](MainInterface& h) { h.show_rewards_dialog(true, std::nullopt, true, true); },
      [](MainInterface&) { set_session("show_new_level", true); });
}

// Works like the level popup but under minigame_rule, so it can also appear in the minigame menu.
void MainInterface::check_show_challenge(bool force) {
  if (force && !session_flag("show_challenge")) set_session("show_challenge", true);
  if (!session_flag("show_challenge")) return;
  arm_popup(minigame_rule, 1750, "ui_daily_chalenge",
            [](MainInterface&) { set_session("show_challenge", false); },
            [](MainInterface& h) { h.show_challenge_reward_popup(true); },
            [](MainInterface&) { set_session("show_challenge", true); });
}

void MainInterface::check_show_achievement() {
  const Json& s = session_record();
  if (!s.is_object() || !s.contains("achievements_completed") || s["achievements_completed"].is_null()) return;
  if (!s["achievements_completed"].is_array()) {
    warn("session key achievements_completed is not a list: " + s["achievements_completed"].dump());
    return;
  }
  if (s["achievements_completed"].empty()) return;
  // Needs no before or refused step: the list is itself the pending mark, and an id leaves it only
  // when its popup opens, so a refusal loses nothing.
  arm_popup(minigame_rule, 1750, "ui_daily_chalenge", nullptr, [](MainInterface& h) {
    Json& rec = session_record();
    // Checked again because the list may have changed during the 250 ms wait.
    if (!rec.is_object() || !rec.contains("achievements_completed") || !rec["achievements_completed"].is_array() ||
        rec["achievements_completed"].empty())
      return;
    // Takes one id per popup, the first in the list. With two ids waiting, closing the first popup
    // runs this check again through destroy_popup, which brings up the second.
    Json id = rec["achievements_completed"][0];
    rec["achievements_completed"].erase(0);
    if (rec["achievements_completed"].empty()) rec.erase("achievements_completed");
    utils::saveSession();
    h.show_challenge_reward_popup(true, id);
  });
}

void MainInterface::check_show_daily_reward() {
  // There is no session flag for this popup: the stored dates decide, so it is offered again at
  // later checks until one of them falls on today.
  if (lib_stats::store().tutorial_mode || collected_today()) return;
  arm_popup([](MainInterface& h) { return home_rule(h) && !flags().going_to_minigame; }, 2500, "ui_levelup",
            [](MainInterface&) { utils::saveSession(); }, [](MainInterface& h) { h.show_daily_reward_dialog(true); },
            [](MainInterface&) { utils::saveSession(); });
}

bool MainInterface::check_show_special_popup(const Json& key) {
  debug("CHECK_SHOW_SPECIAL_POPUP: " + (key.is_string() ? key.get<std::string>() : key.dump()));
  if (!key.is_string() || key.get<std::string>().empty()) return false;
  // Refused without marking the key, so the popup can still come once the tutorial is over.
  if (lib_stats::store().tutorial_mode) return false;
  const std::string k = key.get<std::string>();
  const Json& s = session_record();
  // Only an exact true under the key counts as already shown.
  if (s.is_object() && s.contains(k) && s[k] == true) {
    debug("SPECIAL POPUP WAS ALREADY SHOWN");
    return false;
  }
  // Mended: a key that cannot be a session key is refused: the remote
  // configuration's key must not overwrite the player's own saved keys (the
  // music switch, the sign-in choice) with true.
  if (!session::is_safe_popup_name(k)) {
    warn("promotion key refused as a session key: " + k);
    return false;
  }
  // The kind is the part before the first underscore: "christmas_sale" gives "christmas". Without
  // an underscore find answers npos and the whole key is the kind.
  const std::string kind = k.substr(0, k.find('_'));
  show_specials_dialog(true, kind);
  session::mark_popup_shown(k);
  // Mended: only the Christmas kind has a popup: a key of another kind is
  // marked shown but answers false, as nothing opened; answering true would
  // leave the tutorial's end waiting for an "on_continue_event" no popup
  // raises, and the player never signed in.
  return kind == "christmas";
}

// Lowers the music for a popup's sound and brings it back. With ms 2500 it is silent after 100 ms,
// starts to rise at 2500 ms and is at full volume again at about 3250 ms. Nothing happens without
// a music channel or with the session's music switch not on.
void MainInterface::fade_bg_music(double ms) {
  auto* m = sounds::manager();
  if (!m || !m->channels.bgMusic || !session_flag("music")) return;
  const int channel = *m->channels.bgMusic;
  platform::audio::fade_volume(channel, 0, 100);
  const Json& s = session_record();
  // The target volume is read now and kept by the timer, so a change of music_volume during the
  // pause is not picked up; without a numeric setting it is 0.5.
  const double volume = s.is_object() && s.contains("music_volume") && s["music_volume"].is_number()
                            ? s["music_volume"].get<double>()
                            : 0.5;
  add_timer("fade_bg_music_timer", ms, [channel, volume](platform::anim::TimerEvent&) {
    platform::audio::fade_volume(channel, volume, 750);
  });
}

}  // namespace home_lib_interface
