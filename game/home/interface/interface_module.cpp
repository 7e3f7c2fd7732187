/*
 * Owns the single HUD and the state around it, kept in one Module that module() hands out.
 * new_interface builds the HUD when there is none and connects its six bus listeners; with a HUD
 * already on stage it only shows it again, and both ways then run the checks due on entering a
 * room. Player values flow from lib_stats through update into the set_ functions and from there
 * into the widgets. Bus events for videos, speech bubbles, resume and remote settings are turned
 * into HUD calls. drop_hud undoes the build, and because the HUD can be absent at any time,
 * functions here look it up on each call and do nothing without it.
 */
#include "game/home/interface/interface_module.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/privacy_button.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/promotions/lib_promo.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "game/services/lib_notification.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace scene = platform::scene;

// The instance is made on first use and lives until the program ends; callers share it by
// reference, so a change made through one is seen by the others.
Module& module() {
  static Module m;
  return m;
}

// Ends the HUD without stopping the game state (a HUD left behind by an
// emptied stage is built anew).
void drop_hud();

namespace {

// Null stands both for no HUD and for an item of another type, so callers need just one test.
StatusMenuPtr status_menu() {
  auto& hud = module().main_interface;
  return hud ? std::dynamic_pointer_cast<StatusMenu>(hud->item("status")) : nullptr;
}

}  // namespace

namespace {

std::shared_ptr<platform::widget::PushButton> close_button() {
  auto& hud = module().main_interface;
  return hud ? std::dynamic_pointer_cast<platform::widget::PushButton>(hud->item("button_close")) : nullptr;
}

}  // namespace

namespace {


// On resume the widgets take the current values without transition, and then the HUD looks for a
// level to announce.
void on_system_event(const Json& event) {
  const std::string type = event.is_object() ? event.value("type", "") : "";
  debug("interface_onSystemEvent: " + type);
  // Kept: lib_stats has its own "system" listener (it runs with no HUD too); forwarding here would save twice per suspend.
  if (type != "applicationResume") return;
  update(true);
  if (auto& hud = module().main_interface) hud->check_show_next_level();
}

// An event with another action returns early and leaves the listener waiting for the first
// "update".
void on_remote_config(const Json& event) {
  debug("DEBUG: firebase_remote_config_listener");
  if (!event.is_object() || event.value("action", "") != "update") return;
  auto& mod = module();
  const Json& p = setting("ui_params");
  if (mod.main_interface && mod.main_interface->has_item("button_shop") && p.is_object() &&
      p.contains("shop_button_opens_iap") && !p["shop_button_opens_iap"].is_null()) {
    const Json& v = p["shop_button_opens_iap"];
    if (!v.is_boolean()) warn("ui_params.shop_button_opens_iap is not true or false: " + v.dump());
    // A true setting gives "coins" unless disable_shop is also true; every other case, a value
    // that is not a boolean included, gives "furniture".
    const std::string which = v == true && setting("disable_shop") != true ? "coins" : "furniture";
    debug("INFO: setting button_shop mode to: " + which);
    mod.main_interface->item("button_shop")->fields["which"] = which;
  }
  // Only the first update is applied.
  platform::input::bus().remove(mod.remote_config_listener);
  // Zero marks the slot as empty, so drop_hud does not remove the same id a second time.
  mod.remote_config_listener = 0;
}

// An id still held is removed first, so adding twice leaves one listener and not two that both
// react.
void add_listener(platform::input::ListenerId& id, const char* name, std::function<void(const Json&)> fn) {
  auto& bus = platform::input::bus();
  if (id) bus.remove(id);
  id = bus.add(name, [fn = std::move(fn)](const Json& e) {
    fn(e);
    return false;
  });
}

// A tap on one of the pet's suggestion bubbles, as the HUD's press of the
// place it names: the games menu, a friend's visit, the daily challenge, a
// room (or, in that room, the scene's own bubble action), or a scene.
void on_speech_bubble(const Json& event) {
  auto& hud = module().main_interface;
  if (!hud || !event.is_object()) return;
  // A scene_name that is not a string becomes empty and ends in the warning below.
  const std::string to = event.value("scene_name", Json("")).is_string() ? event.value("scene_name", "") : "";
  static const std::map<std::string, std::string> buttons = {
      {"minigames", "button_games"}, {"friend", "button_friend"}, {"daily_challenge", "button_challenge"}};
  // The fixed buttons are tried first, then the HUD's rooms, then other scenes. The first two
  // become ordinary button presses; only the last asks the potion gate from here.
  if (auto it = buttons.find(to); it != buttons.end()) {
    hud->button_handler({{"target", {{"name", it->second}, {"kind", "button"}, {"src", "speech"}}}});
  } else if (scene_index(to)) {
    hud->button_handler({{"target",
                          {{"name", "status_button"},
                           {"kind", "button"},
                           {"scene_name", to},
                           {"src", "speech"},
                           {"scene_params", event.value("scene_params", Json::object())}}}});
  } else if (!to.empty() && scene::has_scene(to)) {
    scene::Options o;
    o.effect = "fade";
    o.time = 250;
    o.params = event.value("scene_params", Json::object());
    const Json check_type = event.value("check_type", Json());
    const bool no_check = event.value("no_check", Json()) == true;
    // Kept: the bubble's event crosses the bus from the pet's module and names no pet to own the offer; the room
    // it stands in stays while the potion's video plays.
    check_can_play_minigame([to, o] { scene::goto_scene(to, o); }, no_check,
                            check_type.is_string() ? check_type.get<std::string>() : "", nullptr,
                            to == "spa_reception" ? "spa" : "minigame");
  } else {
    warn("a speech bubble names no place the HUD knows: \"" + to + "\"");
  }
}

// The id is zeroed after removal, so calling this again for the same slot does nothing.
void remove_listener(platform::input::ListenerId& id) {
  if (id) platform::input::bus().remove(id);
  id = 0;
}

}  // namespace

// Takes the end of a video to one receiver: the HUD's one-time video_callback, else the reward
// popup's double_game_coins, else the open watch-video dialog. Other actions are ignored, among
// them the "preload" that new_interface itself sends on this event.
void video_reward_listener(const Json& event) {
  if (!event.is_object() || event.value("action", "") != "playback_ended") return;
  auto& mod = module();
  // Stamped before anything else, so the 10 s wait in init_notifications counts from the end of
  // the video even when no HUD exists.
  mod.last_fullscreen_ad = globals().now_seconds();
  auto& hud = mod.main_interface;
  if (hud && hud->video_callback) {
    // Mended: cleared before the call, so a callback that offers the next
    // video keeps the callback it sets for it.
    auto cb = std::move(hud->video_callback);
    hud->video_callback = nullptr;
    cb(event);
    return;
  }
  if (!hud) return;
  const bool success = event.value("success", false) == true;
  auto popup = std::dynamic_pointer_cast<HudDialog>(hud->item("popup_dialog"));
  const std::string type = popup ? popup->fields.value("dialog_type", "") : "";
  // Without a popup the type is empty, so neither comparison holds and the null popup is not
  // touched.
  if ((type == "challenge_reward" || type == "level_up_reward") && popup->double_game_coins) {
    popup->double_game_coins(success);
    return;
  }
  if (!mod.change_video_dialog_state) return;
  auto* cur = scene::current();
  const bool gift_box = cur && cur->fields.value("allow_gift_box", false) == true;
  const bool coins_shop = scene::current_name() == "shop_inapps" || scene::overlay_name() == "shop_inapps";
  // The dialog's state is changed only in a scene that allows the gift box, in the coins shop, as
  // scene or overlay, or in home_zorarerar.
  if (!gift_box && !coins_shop && scene::current_name() != "home_zorarerar") return;
  if (success) {
    mod.change_video_dialog_state("thanks");
    return;
  }
  mod.change_video_dialog_state("error");
  // The function is shared state that the first call could clear, so it is tested again before the
  // second.
  if (mod.change_video_dialog_state) mod.change_video_dialog_state("skipped");
  if (popup && type == "watch_video_dialog" && popup->on_close) popup->on_close();
  if (hud) hud->show_watch_video_dialog();
}

// The scene name is stored in the flags before anything is built, because the gauge selection and
// the room's shop below read it from there. The first half builds the HUD or brings it back; the
// second half runs on every call, whichever way was taken.
void new_interface(const Json& params) {
  auto& mod = module();
  const std::string cur = params.is_object() ? params.value("current_scene", "") : "";
  flags().current_scene = cur;
  // A HUD left behind by an emptied stage is built anew.
  if (mod.main_interface && !mod.main_interface->on_stage()) drop_hud();
  if (!mod.main_interface) {
    mod.main_interface = new_main_interface();
    auto& root = platform::display::stage().root();
    root.insert(mod.main_interface);
    // A layer left from an earlier HUD is taken off first, so one popups layer stands at a time.
    if (mod.popups_layer) mod.popups_layer->remove_self();
    mod.popups_layer = platform::display::new_group(&root);
    mod.popups_layer->name = "popups_layer";
    // The widgets are filled without transition, so a new HUD starts at the player's values.
    update(true);
    add_listener(mod.update_listener, "update_interface", [](const Json&) { update(false); });
    add_listener(mod.system_listener, "system", on_system_event);
    add_listener(mod.video_listener, "rewarded_video_event", video_reward_listener);
    add_listener(mod.remote_config_listener, "firebase_remote_config_event", on_remote_config);
    // Kept: the pet's module (lib_character_speech) lies below the HUD and raises its bubbles' "status_button"
    // on the bus; the ad closes feed the notifications' 10 s wait.
    add_listener(mod.speech_listener, "status_button", [](const Json& e) { on_speech_bubble(e); });
    add_listener(mod.ad_close_listener, "interstitialClose",
                 [](const Json&) { module().last_fullscreen_ad = globals().now_seconds(); });
    globals().services.open_url = [](const std::string& url) { return leave_app(url); };
    // The service looks the HUD up on each call and does not capture it, so it does not keep it
    // alive. An answer that is not a number is passed on as 2.
    globals().services.show_rate_dialog = [](bool show, std::function<void(int)> answer) {
      auto& hud = module().main_interface;
      if (!hud) return;
      hud->show_rate_dialog(show, [answer](const Json& a) {
        if (answer) answer(a.is_number() ? a.get<int>() : 2);
      });
    };
    if (mod.on_hud) mod.on_hud(true);
    // The first HUD of the run starts the privacy notice strip (once per run).
    lib_gdpr_notice::load();
    bool special_popup = false;
    if (lib_stats::store().deeplink_scene_mode) debug("WARNING: blocking popups in deeplink_scene_mode");
    else special_popup = mod.main_interface->check_show_special_popup(setting("promotion_popup"));
    // A start through a launch link opens no special popup, so it signs in at once too.
    if (!special_popup) {
      const Json& ses = globals().session;
      const bool gpgs = ses.is_object() && ses.value("gpgs", Json()) == true;
      if (startup_globals().gamenetworks && lib_gamenetworks::loaded() && !lib_stats::store().tutorial_mode && gpgs) {
        // sign_in_user is set even when a sign-in is already running; only the second signin call
        // is left out.
        lib_stats::store().sign_in_user = true;
        if (!mod.gpgs_already_signing_in) lib_gamenetworks::signin();
      }
    }
  } else {
    mod.main_interface->enable(true);
    mod.main_interface->isVisible = true;
    // Edit mode carried over from another room is reopened by calling the shop button's own
    // release handler with "furniture". The flag is cleared below in any case, so it serves one
    // room change.
    if (flags().keep_edit_mode) {
      if (auto shop = std::dynamic_pointer_cast<platform::widget::PushButton>(mod.main_interface->item("button_shop")))
        shop->on_release(Json{{"target", {{"name", "button_buy"}, {"which", "furniture"}}}}, nullptr);
    }
    flags().keep_edit_mode = false;
  }
  auto hud = mod.main_interface;
  // Mended: a room reached past the HUD's arrows (a town place, a
  // minigame's return, a link) would leave another room's gauge selected.
  if (auto menu = status_menu()) menu->activate(flags().current_scene);
  hud->check_visit_friend_mode();
  hud->check_world_button();
  const Json* room_shop = constants::get("use_room_speciffic_shop");
  if (room_shop && *room_shop == true) {
    if (auto shop = hud->item("button_shop")) {
      static const std::map<std::string, std::string> by_room = {
          {"home_kitchen", "food"}, {"home_bathroom", "meds"}, {"home_bedroom", "clothes"}};
      auto it = by_room.find(flags().current_scene);
      // The kitchen's shop button opens food, the bathroom's meds and the bedroom's clothes;
      // another room, such as home_livingroom, gets furniture.
      const std::string which = it == by_room.end() ? "furniture" : it->second;
      debug("SHOP SET TO: " + which);
      shop->fields["which"] = which;
    }
  }
  // The flag covers one arrival: it is cleared here, so the next room runs its checks again. The
  // promotion is checked before the others because it takes the popup slot they share.
  if (lib_stats::store().deeplink_scene_mode) {
    lib_stats::store().deeplink_scene_mode = false;
    debug("WARNING: blocking popups in deeplink_scene_mode");
  } else {
    check_promo_button();
    check_promo_popup();
    hud->check_show_next_level();
    hud->check_show_challenge();
    hud->check_show_achievement();
    hud->check_show_daily_reward();
  }
  // Cleared only after the checks above, so a hold set by apply_potion still stands while they
  // run.
  mod.prevent_levelup_popup.reset();
  init_notifications();
  if (!lib_stats::store().tutorial_mode) platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
  refresh_button_games();
}

// The price in params is replaced by the one calculate_item_price gives before the button sees it;
// a missing price goes in as 0. With disable_create the update reaches a button that already
// exists, and without one the call ends and room_callback is not kept.
void update_price_button(Json params, std::function<void(bool)> room_callback) {
  auto& hud = module().main_interface;
  if (!hud) return;
  if (!params.is_object()) params = Json::object();
  if (params.value("disable_create", false) != true) hud->show_price_button();
  auto button = std::dynamic_pointer_cast<PriceButton>(hud->item("price_button"));
  if (!button) return;
  if (params.contains("data") && params["data"].is_object())
    params["data"]["price"] = calculate_item_price("furniture", params["data"].value("price", Json(0)));
  button->update(params, std::move(room_callback));
}

// The block lasts for one call, as the last line clears it whichever branch ran. A start held back
// by an ad is not retried by a timer; it waits for the next call, such as the one new_interface
// makes in the next room.
void init_notifications() {
  auto& mod = module();
  if (mod.notifications_init_blocked) {
    debug("notifications_init_blocked");
  } else if (settings::flag("push_notifications") && !lib_notification::initialized()) {
    // The permission request may come up: never over a full-screen ad, nor
    // within 10 s after one. Mended: the layer's time is when an ad came up,
    // so a long ad would lie "long ago" the moment it closed; its close counts too.
    const std::int64_t now = globals().now_seconds();
    // An ad still on screen moves the time to now, so the difference below is 0 unless the ad
    // layer's own time is later.
    if (lib_ads::state().fullscreen_adverisment_mode) mod.last_fullscreen_ad = now;
    std::int64_t last = mod.last_fullscreen_ad.value_or(0);
    if (const auto* layer = lib_ads_v2::get()) last = std::max(last, layer->global_last_ad_shown);
    // With an ad that ended at second 100, a call at 109 is put off and one at 110 starts
    // notifications. With no ad seen the time is 0, which lies far enough back.
    if (now - last < 10)
      debug("notifications_init_blocked due to ad on screen / just closed");
    else
      lib_notification::init();
  }
  mod.notifications_init_blocked = false;
}

// True means that the popup slot was taken for a promotion, not that one is on screen: this pass
// only checks, and the timer decides 250 ms later whether to show it.
bool check_promo_popup() {
  // The first-run tutorial keeps the room to itself; the button still works.
  if (lib_stats::store().tutorial_mode) return false;
  auto& hud = module().main_interface;
  if (!hud || !lib_promo::is_enabled()) return false;
  if (!lib_promo::check_show_promo({.check_count = true, .check_session = true, .check_only = true})) return false;
  // The promotion takes the HUD's one popup slot, so the level-up and the
  // other checks of the same room wait for a later one.
  if (hud->timers && hud->timers->count("popup_delay")) return false;
  hud->add_timer("popup_delay", 250, [](platform::anim::TimerEvent&) {
    auto& hud = module().main_interface;
    if (!hud) return;
    static const std::set<std::string> rooms = {"home_zorarerar", "home_bathroom", "home_bedroom", "home_kitchen",
                                                "home_livingroom"};
    // The player may have left the room or opened something during the 250 ms, so the screen is
    // examined again. If it is no longer free, the promotion is dropped for this time.
    const bool free = rooms.count(scene::current_name()) && scene::overlay_name().empty() &&
                      !hud->has_item("popup_dialog") && !lib_stats::store().friend_mode && !flags().shop_mode &&
                      !lib_promo::promo_popup() && !lib_ads::state().fullscreen_adverisment_mode;
    if (free) lib_promo::check_show_promo({.check_count = true, .check_session = true});
  });
  return true;
}

// The button is made once, when the HUD has none and a promotion is due, and placed again on each
// call. Should either it or button_world be missing, nothing is moved.
void check_promo_button() {
  auto& hud = module().main_interface;
  if (!hud || !lib_promo::is_enabled()) return;
  const Json* on = lib_promo::get_setting("ui_button");
  if (!on || *on != true) return;
  if (!hud->has_item("promo_button") && lib_promo::check_show_promo({.check_only = true})) {
    lib_promo::ButtonOptions o;
    o.group = hud->layer("other");
    if (auto b = lib_promo::get_promo_button(o)) {
      b->name = "promo_button";
      b->fields["name"] = "promo_button";
      b->fields["callback_bounce"] = true;
      // The HUD holds the button, so a strong pointer in the button's handler would close a cycle
      // and neither would be freed.
      std::weak_ptr<MainInterface> weak = hud;
      if (auto push = std::dynamic_pointer_cast<platform::widget::PushButton>(b))
        push->on_release = [weak](const Json& event, const NodePtr& node) {
          auto s = weak.lock();
          return s ? s->button_handler(event, node) : false;
        };
      hud->custom_button_handlers["promo_button"] = [](const Json&) { lib_promo::show_promo_popup(true); };
      (*hud->items)["promo_button"] = b;
    }
  }
  auto button = hud->item("promo_button");
  auto world = hud->item("button_world");
  if (!button || !world) return;
  // Positions follow button_world: with it at y 100 the promotion goes to 133 and the
  // cross-promotion button to 167.
  button->x = world->x;
  button->y = world->y + 33;
  hud->layer("other")->insert(button);
  if (auto crosspromo = hud->item("button_crosspromo")) crosspromo->y = button->y + 34;
}

// The pending timer is cancelled first, so repeated calls do not pile up timers, and "stop" needs
// nothing more than that. A hidden button returns before a new timer is set, which ends the cycle
// until someone calls again. force_refresh gets past that test for this call alone, since the
// timer calls back with no options.
void refresh_button_games(const Json& options) {
  auto& mod = module();
  if (mod.main_interface) mod.main_interface->cancel_timer("refresh_button_games_timer");
  if (options.is_object() && options.value("stop", false) == true) {
    debug("INFO: refresh_button_games - STOP");
    return;
  }
  auto games = mod.main_interface ? mod.main_interface->item("button_games") : nullptr;
  if (!games || !games->find("icon_group")) {
    debug("WARNING: button_games does not support refreshing");
    return;
  }
  const bool shown = games->isVisible && games->parent() && games->parent()->isVisible;
  if (!(options.is_object() && options.value("force_refresh", false) == true) && !shown) return;
  mod.main_interface->refresh_games_icon();
  const Json& p = setting("ui_params");
  if (!p.is_object() || p.value("mng_button_auto_refresh", false) != true) return;
  // A number is taken as it is and a string such as "3000" is parsed; text that is no number keeps
  // 5000. The test before the timer also turns NaN into 5000, while 0 passes.
  double delay = 5000;
  const Json d = p.value("mng_button_refresh_delay", Json());
  if (d.is_number()) delay = d.get<double>();
  else if (d.is_string())
    if (auto v = record::parse_number(d.get<std::string>()); v && std::isfinite(*v)) delay = *v;
  // Mended: a negative delay would change the icon every frame.
  if (!(delay >= 0)) delay = 5000;
  mod.main_interface->add_timer("refresh_button_games_timer", delay,
                                [](platform::anim::TimerEvent&) { refresh_button_games(); });
}

// add_scene_char takes a bare boolean or an object with "show", which counts as true when missing.
// The two empty functions let callers use these names here as they do in a room.
void add_place_scene_calls(platform::scene::Scene& s, std::function<void(bool show)> add_scene_char) {
  s.functions["add_scene_char"] = [add_scene_char](const Json& a) {
    add_scene_char(a.is_boolean() ? a.get<bool>() : a.value("show", true));
    return Json();
  };
  s.functions["edit"] = [](const Json&) { return Json(); };
  s.functions["on_end_shop_mode"] = [](const Json&) { return Json(); };
}

// is_loaded is false while the HUD works on the key, so a second press in that time is refused.
// Afterwards it takes the HUD's answer, so false leaves the place marked as not loaded. The flag
// is captured by reference and must outlive the scene's function.
void add_place_back_key(platform::scene::Scene& s, bool& is_loaded) {
  s.functions["onBackButtonPressed"] = [&is_loaded](const Json&) {
    if (!is_loaded) return Json(false);
    is_loaded = false;
    is_loaded = onBackButtonPressed();
    return Json(true);
  };
}

// One press deals with one thing, tried in this order: dropdown, popup, tutorial popup, then
// whatever the close button closes. True means that the key was used; false leaves it to the
// caller.
bool onBackButtonPressed(std::optional<bool> leave_to_scene) {
  auto& hud = module().main_interface;
  if (!hud) return false;
  if (hud->has_item("dropdown_dialog")) {
    hud->destroy_dropdown();
    return true;
  }
  if (auto popup = hud->item("popup_dialog")) {
    // A popup with its back button disabled stays open but still uses up the key, so nothing
    // beneath it reacts.
    if (popup->fields.value("back_button_disabled", false) != true) hud->destroy_popup(true);
    return true;
  }
  if (hud->has_item("popup_dialog_tutorial")) {
    hud->destroy_popup_tutorial(true);
    return true;
  }
  auto close = close_button();
  if (!close) return false;
  // A disabled HUD swallows the key, unless the caller asked with leave_to_scene to have it back.
  if (!hud->is_enabled) return leave_to_scene != true;
  const std::string overlay = scene::overlay_name();
  if (overlay == "wheel_of_fortune") {
    // A prize still to be collected keeps the wheel open.
    auto* wheel = scene::get_scene(overlay);
    if (!(wheel && wheel->has_function("waiting_for_collect") && wheel->call("waiting_for_collect") == true))
      close->press({{"name", "button_close"}});
    return true;
  }
  // With leave_to_scene true the close button is pressed only for the settings overlay or an open
  // shop menu; otherwise the scene gets the key.
  const bool something_open = overlay == "scene_settings" || hud->has_item("shop_menu");
  if (!something_open && leave_to_scene == true) return false;
  close->press({{"name", "button_close"}});
  return true;
}

// Unlike drop_hud alone, this also stops the stats from updating and forgets the last ad time. It
// is the way out of the game, while new_interface uses drop_hud to rebuild with the game still
// running.
void destroy_interface() {
  lib_stats::start_updating(false);
  drop_hud();
  module().last_fullscreen_ad.reset();
}

// The handle is weak, so the HUD does not keep a scene's layer alive after the scene has gone.
void set_dbg_interface_handle(const NodePtr& layer) {
  auto& hud = module().main_interface;
  if (hud && settings::flag("debug")) hud->dbg_interface_handle = layer;
}

void clear_dbg_interface_handle(const platform::display::Node* layer) {
  auto& hud = module().main_interface;
  if (!hud) return;
  auto held = hud->dbg_interface_handle.lock();
  // An expired handle is reset too, whichever layer asks for it.
  if (!held || held.get() == layer) hud->dbg_interface_handle.reset();
}

// Listeners go first, so no event reaches a HUD that is being taken down. The games button's timer
// is stopped while the HUD pointer is still set, since the cancel goes through it. on_hud(false)
// comes last, when the HUD and its popups layer are already released.
void drop_hud() {
  auto& mod = module();
  remove_listener(mod.update_listener);
  remove_listener(mod.system_listener);
  remove_listener(mod.video_listener);
  remove_listener(mod.remote_config_listener);
  remove_listener(mod.speech_listener);
  remove_listener(mod.ad_close_listener);
  refresh_button_games({{"stop", true}});
  globals().services.show_rate_dialog = nullptr;
  if (mod.main_interface) {
    mod.main_interface->destroy();
    mod.main_interface->remove_self();
  }
  mod.main_interface.reset();
  if (mod.popups_layer) mod.popups_layer->remove_self();
  mod.popups_layer.reset();
  if (mod.on_hud) mod.on_hud(false);
}

void enable_interface(bool on) {
  if (auto& hud = module().main_interface) hud->enable(on);
}

// Without edit mode this does nothing, so a scene may call it whenever it is hidden.
void leave_edit_mode_with_scene() {
  if (!flags().edit_mode) return;
  if (auto& hud = module().main_interface) hud->destroy_edit_buttons();
}

// Copies the player's stats into the widgets one by one; a value that is missing or not a number
// leaves its widget as it was. In friend mode transitions are switched off whatever the caller
// asked for.
void update(bool no_transition) {
  if (lib_stats::store().friend_mode) no_transition = true;
  const Json& data = lib_stats::store().data;
  const Json stats = data.is_object() && data.contains("stats") ? data["stats"] : Json::object();
  if (!stats.is_object()) return;
  for (const char* need : {"food", "health", "sleep", "fun"})
    if (stats.contains(need) && stats[need].is_number()) set_status(need, stats[need].get<double>(), no_transition);
  if (stats.contains("coins") && stats["coins"].is_number()) set_coins(stats["coins"].get<double>());
  if (stats.contains("diamonds") && stats["diamonds"].is_number()) set_diamonds(stats["diamonds"].get<double>());
  std::optional<int> level;
  std::optional<double> progress;
  if (stats.contains("level") && stats["level"].is_number()) level = stats["level"].get<int>();
  if (stats.contains("progress") && stats["progress"].is_number()) progress = stats["progress"].get<double>();
  // Level and progress go in one call, because set_level treats the level differently depending on
  // whether transitions run.
  if (level || progress) set_level(level, progress, no_transition);
}

// Null tells the caller that there are no gauges; otherwise the status menu's own answer is passed
// on.
Json set_status(const std::string& what, double value, bool no_trans) {
  auto menu = status_menu();
  if (!menu) return nullptr;
  return menu->set({{"what", what}, {"value", value}, {"no_trans", no_trans}});
}

// Reads the gauge and sets the sum: 40 with a delta of -15 asks for 25. No limit is applied here,
// and an unreadable gauge gives null with nothing changed.
Json inc_status(const std::string& what, double delta, bool no_trans) {
  const auto v = get_status(what);
  if (!v) return nullptr;
  return set_status(what, *v + delta, no_trans);
}

std::optional<double> get_status(const std::string& what) {
  auto menu = status_menu();
  return menu ? menu->get(what) : std::nullopt;
}

namespace {

// Returns the value the display holds after the change, not the one passed in; null when the
// display is missing.
Json set_currency(const char* key, double value) {
  auto& hud = module().main_interface;
  auto bar = hud ? std::dynamic_pointer_cast<CurrencyDisplay>(hud->item(key)) : nullptr;
  if (!bar) return nullptr;
  bar->set_value(value);
  return bar->value;
}

}  // namespace

Json set_coins(double value) { return set_currency("coins_display", value); }

Json set_diamonds(double value) { return set_currency("diamonds_display", value); }

// With transitions a given level is left out and only the progress is passed on, so a call with
// level 5 and progress 20 hands over just the 20. Without them the level is set first and then the
// progress.
void set_level(std::optional<int> level, std::optional<double> progress, bool no_trans) {
  auto& hud = module().main_interface;
  auto display = hud ? std::dynamic_pointer_cast<LevelDisplay>(hud->item("level")) : nullptr;
  if (!display) return;
  // With transitions the display raises the level itself as its bar runs
  // past full, and that raise announces it.
  if (level && no_trans) display->set_level(*level, true);
  if (progress) display->set_progress(*progress, no_trans);
}

// The HUD is taken down before the scene change starts, so the title screen comes up without it;
// the next new_interface builds it anew.
void return_to_menu() {
  destroy_interface();
  const auto& g = globals().startup;
  scene::Options o;
  o.effect = g.effect_next;
  o.time = g.effect_time;
  scene::goto_scene("scene_menu", o);
}

}  // namespace home_lib_interface
