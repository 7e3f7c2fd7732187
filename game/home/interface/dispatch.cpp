/*
 * Turns HUD button presses into actions: room changes, shops and edit mode, overlays, friend
 * visits, furniture purchases and the quit question. A press arrives as a JSON event whose
 * target's name selects one branch of _button_handler. Branches that start a scene change normally
 * set a local flag, and a shared epilogue then either records the new room and adjusts the HUD or
 * enables the HUD again. Friend visits first pass the potion gate, which may run their step after
 * the epilogue is over, so those steps set current_scene themselves. The flags' current_scene,
 * shop_mode and edit_mode, and the stats' friend_mode, steer nearly all of it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/shop_menu.hpp"
#include "game/audio/sounds.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/json.hpp"

namespace home_lib_interface {

namespace scene = platform::scene;

namespace {

// Rooms are numbered from 1 and form a ring for the next and previous buttons: after 6 comes 1,
// before 1 comes 6.
constexpr int kRooms = 6;

using platform::text::text_of;

// Mended: a refused scene change counts as none, so the HUD is enabled again, not left waiting for a scene that never comes.
bool change_scene(const std::string& name, const std::string& effect, double time, const Json& params = nullptr) {
  scene::Options o;
  o.effect = effect;
  o.time = time;
  if (params.is_object()) o.params = params;
  if (scene::goto_scene(name, o)) return true;
  warn("scene change to \"" + name + "\" refused; the interface stays where it is");
  return false;
}

void ask_quit() {
  platform::native::show_alert(get_text("native_confirm"), get_text("native_do_exit"),
                               {get_text("native_no"), get_text("native_yes")}, [](int index) {
                                 // Button indexes start at 1 and "no" is listed first, so 2 is
                                 // "yes". Any other index leaves the game running.
                                 if (index != 2) return;
                                 utils::logEvent("exit_game", {{"game_exited", true}});
                                 platform::native::request_exit();
                               });
}

// The shops a buy request opens; any other `which` ("diamonds" too) opens furniture edit mode.
const std::map<std::string, std::string>& shop_scenes() {
  static const std::map<std::string, std::string> m = {{"coins", "shop_inapps"},      {"food", "shop_food"},
                                                       {"phones", "shop_phones"},    {"clothes", "shop_wardrobe"},
                                                       {"meds", "shop_potions"}};
  return m;
}

// A friend's home has no art room and no town map while this is on.
bool zorarerar_enabled() {
  // A missing constant counts as on; a value other than true switches it off.
  const Json* on = constants::get("zorarerar_enabled");
  return !on || *on == true;
}

// Runs a friend visit's `step` once the potion gate lets the pet go: inside
// this call when it may go at once, else later on its own, after the potion,
// and only while the HUD still exists. Answers the step's answer when it ran
// inside this call, else 0: a step run later has no epilogue of the dispatch.
int past_potion_gate(const std::shared_ptr<MainInterface>& hud, bool skip_check,
                     std::function<int(MainInterface&)> step) {
  // Both values are shared pointers because the step may run after this function has returned,
  // when references to its locals would dangle.
  auto inside = std::make_shared<bool>(true);
  auto answer = std::make_shared<int>(0);
  std::weak_ptr<MainInterface> weak = hud;
  check_can_play_minigame(
      [weak, inside, answer, step] {
        auto s = weak.lock();
        if (!s) return;
        const int a = step(*s);
        if (*inside) *answer = a;
      },
      skip_check, "friend", nullptr, "visit friend");
  *inside = false;
  return *answer;
}

}  // namespace

// Answers whether an ad took the scene change. No ad layer, or no answer from it, counts as no ad.
bool scene_change_ad() {
  auto* ads = lib_ads_v2::get();
  if (!ads) return false;
  return ads->change_scene("change_scene").value_or(false);
}

// Answers the chosen room's index, or 0 when the scene change was refused. The caller uses that 0
// to leave its own record of the room alone.
int MainInterface::start_friend_visit(bool next_friend, int current) {
  utils::logEvent("visit_friend_button", Json::object());
  lib_stats::visit_friend(true);
  check_visit_friend_mode();
  std::vector<int> candidates;
  for (int i = 1; i <= 4; ++i)
    if (i != current || next_friend) candidates.push_back(i);
  // The friend is met in one of rooms 1 to 4, leaving out the room the player stands in unless
  // this is a next friend. From room 2 the candidates are 1, 3 and 4, and a draw of 3 takes
  // position 2, room 4. Leaving out one room still leaves three, so the list is never empty.
  const int pick = candidates[static_cast<std::size_t>(
      state_env::random_int(1, static_cast<int>(candidates.size())) - 1)];
  const std::string room = scenes_def().at(pick);
  const std::string before = flags().current_scene;
  // Set before the change so that code run during it already sees the new room; a refused change
  // puts the old name back.
  flags().current_scene = room;
  lib_stats::set_game_data("friends_room", room, true);
  const bool went = change_scene(room, "fade", 250);
  if (!went) flags().current_scene = before;
  platform::input::bus().dispatch("daily_challenge", {{"task", "friend_visit"}});
  return went ? pick : 0;
}

// Hides the layers now and does the real leaving 1.5 seconds later. It answers true at once, so
// the dispatch treats the press as a scene change already under way.
bool MainInterface::leave_friend_visit(bool next_friend) {
  show_layer("home_menu", false);
  show_layer("visit_friend", false);
  platform::input::bus().dispatch("stats_update", {{"action", "friend_visit_end"}});
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  // The HUD may be gone when the timer fires, so it is held weakly and the step is dropped in that
  // case.
  add_timer("next_friend_timer", 1500, [weak, next_friend](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    lib_stats::visit_friend(false);
    lib_stats::set_game_data("friends_room", nullptr, true);
    const Json room = lib_stats::get_game_data("room", true);
    // Goes back to the saved room; a value that is no string, or names no room of the room order,
    // becomes the living room.
    flags().current_scene =
        room.is_string() && scene_index(room.get<std::string>()) ? room.get<std::string>() : "home_livingroom";
    // Going home and going on both pass through this transit scene; the parameter tells it which
    // of the two it is.
    change_scene("home_visit_friend", "crossFade", 50, {{"next_friend", next_friend}});
    // The gauges move just when going home, since on the way to another friend the next room is
    // not chosen yet.
    if (!next_friend)
      if (auto gauges = std::dynamic_pointer_cast<StatusMenu>(s->item("status"))) gauges->activate(flags().current_scene);
  });
  return true;
}

// The variant to buy comes from the price button's parameters; the pressed target is merely handed
// on to the locked dialog. An unlocked, free or owned variant is put to use at once, a coin price
// is paid here, and other currencies go through the locked dialog.
void MainInterface::buy_furniture(const Json& target) {
  edit_was_interacted = true;
  auto button = std::dynamic_pointer_cast<PriceButton>(item("price_button"));
  if (!button || !button->params.is_object() || button->params.empty()) return;
  Json p = button->params;
  const Json data = p.contains("data") && p["data"].is_object() ? p["data"] : Json::object();
  // Missing or non-numeric fields read as 0, so a variant without a price or a lock passes the
  // test below as granted.
  auto num = [&](const char* k) { return data.contains(k) && data[k].is_number() ? data[k].get<double>() : 0.0; };
  const double L = num("locked"), P = num("price");
  const std::string C = text_of(data, "currency").empty() ? "coins" : text_of(data, "currency");
  const std::string save_name = text_of(p, "save_name");
  const Json id = p.value("id", Json());
  const std::string item_name = text_of(data, "name");
  std::weak_ptr<PriceButton> weak_button = button;
  // Copied out of the button, so the room can still be updated if the button is gone when a dialog
  // answers.
  auto room_callback = button->room_callback;
  // Puts the variant in use on the button and in the room.
  auto use = [weak_button, room_callback, id](Json params) {
    params["curr_id"] = id;
    params["is_marked"] = false;
    if (auto b = weak_button.lock()) b->update(params, room_callback);
    if (room_callback) room_callback(true);
  };
  auto play = [](const char* sound) {
    if (auto* m = sounds::manager()) m->play_sound(sound);
  };
  // One reason is enough. A variant with locked 5 and price 200 that is not owned has to be paid
  // for; with price 0 it is used straight away.
  bool granted = L == 0 || P == 0 || lib_stats::is_item_owned("furniture", save_name, id);
  if (!granted && C == "coins") {
    const Json coins = lib_stats::get_stats_data("coins", true);
    // The exact amount is enough: 200 coins buy a price of 200 and leave 0. A balance that is not
    // a number takes the path of too few coins.
    if (coins.is_number() && P <= coins.get<double>()) {
      lib_stats::inc_stats_data("coins", -P, true, "furniture", false, item_name);
      lib_stats::currency_to_xp(P, "coins");
      // Ownership is saved under the save name and id that the test above asks for, so choosing
      // this variant again costs nothing.
      lib_stats::save_owned_item("furniture", save_name, id);
      play("shop_coins");
      utils::logEvent("shopping_furniture", {{"shopping_item", item_name}});
      granted = true;
    } else {
      play("button_sound");
      show_buy_more_dialog(true, "coins", {{"amount_needed", P}, {"category", "furniture"}, {"item_name", item_name}});
      return;
    }
  } else if (!granted) {
    play("button_sound");
    DialogCallbacks callbacks;
    // Runs when the dialog reports back, long after this function may have returned, so everything
    // it needs is captured by value. Until then the variant is neither owned nor in use.
    callbacks["callback"] = [use, p, save_name, id, play](const Json&) {
      lib_stats::save_owned_item("furniture", save_name, id);
      play("shop_coins");
      use(p);
    };
    show_locked_dialog(true,
                       {{"name", "no_image"}, {"locked_def", data}, {"locked_item", target}, {"log_kind", "furniture"},
                        {"shopping_kind", "shopping_furniture"}},
                       callbacks);
    return;
  }
  use(p);
}

bool MainInterface::_button_handler(const Json& event) {
  // The main overload writes into its event, so a const event is copied first; a caller of this
  // one does not see the added log parameters.
  Json copy = event;
  return _button_handler(copy);
}

// Answers false for the disabled-shop redirect alone; other presses answer true, even for an
// unknown name. The target is a copy taken here, so what later code must see has to be written to
// the event itself.
bool MainInterface::_button_handler(Json& event) {
  Json target = event.is_object() && event.contains("target") && event["target"].is_object() ? event["target"]
                                                                                             : Json::object();
  const std::string name = text_of(target, "name");
  auto& fl = flags();
  auto& stats = lib_stats::store();

  if (setting("disable_shop") == true && name == "button_buy" && text_of(target, "which") == "coins") {
    show_buy_more_dialog(false);
    // From any other scene the player is sent to the games menu. In that menu already, nothing
    // would change, so the HUD just has to be enabled again.
    if (scene::current_name() != "minigame_choose_menu") {
      if (fl.shop_mode) {
        end_shop_menu();
        end_edit_mode();
        end_shop_mode();
      }
      // The nested press runs its own epilogue, including the character update, so this call
      // returns without reaching the one below.
      _button_handler({{"target", {{"name", "button_games"}}}});
      show_layer("home_menu", false);
    } else {
      enable(true);
    }
    return false;  // the redirect answers nothing: the nested dispatch did the work
  }

  debug("_button_handler for " + name);
  if (target.contains("log_event_name") && target["log_event_name"].is_string()) {
    // The parameters are written into the event, so the scene's on_interface_event and the custom
    // handlers receive them too, with the active time added.
    Json& params = event["target"]["log_event_params"];
    if (!params.is_object()) params = Json::object();
    const auto& at = globals().utils.get_active_time;
    params["total_active_time"] = at ? static_cast<long long>(at("minutes")) : 0;
    target["log_event_params"] = params;
    utils::logEvent(target["log_event_name"], params);
  }
  debug("pressed " + name);
  const std::string cur_name = scene::current_name();
  const auto in_order = scene_index(cur_name);
  // Two sources are combined here. The recorded room gives the index, falling back to 1, but it
  // counts as the current one just while the running scene is itself in the room order; elsewhere,
  // as in a minigame, current is 0.
  const int cur_scene_index = scene_index(fl.current_scene).value_or(1);
  const int current = in_order ? cur_scene_index : 0;
  int target_index = cur_scene_index;
  bool changed = false;
  // The running scene hears of the press before any branch acts on it, while modes and layers are
  // still as they were.
  if (auto* cur = scene::current(); cur && cur->has_function("on_interface_event")) cur->call("on_interface_event", event);
  const auto self = std::static_pointer_cast<MainInterface>(shared_from_this());

  // A refused change leaves both values untouched, so the epilogue takes the branch that enables
  // the HUD.
  auto room_change = [&](int index, const std::string& effect, double time, const Json& params = nullptr) {
    if (!change_scene(scenes_def().at(index), effect, time, params)) return;
    target_index = index;
    changed = true;
  };

  // The order of the tests decides what one press closes: an open overlay first, then the shop or
  // edit mode, then a friend visit, then a side scene. With none of these, the player is asked
  // about quitting.
  if (name == "button_close") {
    if (!stats.friend_mode) show_layer("home_menu", false);
    const std::string overlay = scene::overlay_name();
    debug("overlay scene: " + overlay);
    if (overlay == "wheel_of_fortune") {
      // Mended: closing mid-spin or before the collect would lose the paid spin's prize.
      auto* wheel = scene::get_scene(overlay);
      const bool busy = wheel && wheel->has_function("waiting_for_collect") && wheel->call("waiting_for_collect") == true;
      if (!busy) {
        show_wheel_of_fortune(false);
        check_show_next_level();
        check_show_daily_reward();
      }
    } else if (overlay == "scene_settings") {
      show_settings(false);
      check_show_next_level();
      check_show_daily_reward();
    } else if (overlay == "scene_achievements") {
      show_achievements(false);
    } else if (overlay == cooking_scene_name("bread") || overlay == cooking_scene_name("grill") ||
               overlay == cooking_scene_name("ice")) {
      show_cooking_scene(false);  // a cancel
    } else if (fl.shop_mode) {
      // Read before the calls below take the modes down. Leaving edit mode asks for no ad; leaving
      // a shop does.
      will_show_exit_shop_interstitial = !fl.edit_mode;
      end_shop_menu();
      end_edit_mode();
      end_shop_mode();
      check_visit_friend_mode();
      end_minigame_shop();
      set_menu(scene::current_name());
      if (will_show_exit_shop_interstitial) {
        if (auto* ads = lib_ads_v2::get(); ads && ads->show_exit_shop_ad) ads->show_exit_shop_ad();
        will_show_exit_shop_interstitial = false;
      }
    } else if (stats.friend_mode) {
      // Going home needs no potion; going on to the next friend does when the pet is sick or tired.
      const bool next = target.value("next_friend", false) == true;
      // The step answers 1 and the room index stays as it was, so the epilogue keeps the recorded
      // room until the leave timer replaces it.
      if (past_potion_gate(self, !next, [next](MainInterface& s) { return s.leave_friend_visit(next) ? 1 : 0; }))
        changed = true;
    } else if (cur_name == "christmas_tree") {
      room_change(3, "crossFade", 250);
    } else if (cur_name == "spa_reception" || cur_name == "scene_hairdresser" || cur_name == "hospital_reception") {
      if (scene_change_ad()) module().notifications_init_blocked = true;
      room_change(6, "crossFade", 250);
    } else {
      ask_quit();
    }
  } else if (name == "button_next") {
    utils::logEvent("visit_next_button", Json::object());
    int i = current + 1;
    // At a friend's home rooms 5 and 6 are passed over: from 4, i goes 5, 6, 7 and then wraps to
    // 1. The wrap must come after the skips here.
    if (stats.friend_mode && zorarerar_enabled()) {
      if (i == 5) ++i;
      if (i == 6) ++i;
    }
    if (i > kRooms) i = 1;
    fl.keep_edit_mode = fl.edit_mode;
    fl.scene_direction = 1;
    room_change(i, "fade", 250);
  } else if (name == "button_prev") {
    utils::logEvent("visit_prev_button", Json::object());
    int i = current - 1;
    // Here the wrap must come before the skips: from room 1, i becomes 0, then 6, and at a
    // friend's home 5 and finally 4.
    if (i < 1) i = kRooms;
    if (stats.friend_mode && zorarerar_enabled()) {
      if (i == 6) --i;
      if (i == 5) --i;
    }
    fl.keep_edit_mode = fl.edit_mode;
    fl.scene_direction = -1;
    room_change(i, "fade", 250);
  } else if (name == "status_button") {
    const std::string to = text_of(target, "scene_name");
    const auto idx = scene_index(to);
    if (!idx) {
      warn("status_button without a room of the room order: \"" + to + "\"");
    } else if (*idx != current) {
      // Drops the "home_" prefix, so "home_bathroom" logs "visit_bathroom_button". The min guards
      // shorter names, since substr throws when it starts past the end.
      utils::logEvent("visit_" + to.substr(std::min<std::size_t>(5, to.size())) + "_button", Json::object());
      fl.scene_direction = current < *idx ? 1 : -1;
      room_change(*idx, "fade", 250, target.value("scene_params", Json()));
    } else if (text_of(target, "src") == "speech" && to == cur_name) {
      // A tap on a speech bubble that points to the room already showing changes no scene; the
      // scene itself answers it.
      if (auto* cur = scene::current(); cur && cur->has_function("on_bbl_speech"))
        cur->call("on_bbl_speech", target.value("scene_params", Json()));
    }
  } else if (name == "button_buy") {
    // Mended: the shops and edit mode can open under a finger (a launch link); only dropping its focus
    // left whatever it held (a towel, the rat) stuck in the air, so that finger lets go of it first.
    platform::input::cancel_touches();
    platform::input::set_focus(nullptr);
    show_buy_more_dialog(false);
    fl.shop_mode = true;
    show_shop_menu(true);
    for (const char* l : {"status", "next_prev", "other", "visit_friend"}) show_layer(l, false);
    show_layer("shop", true);
    show_layer("home_menu", true);
    // The room's character is taken out while a shop is open.
    if (auto* s = scene::get_scene(fl.current_scene); s && s->has_function("add_scene_char"))
      s->call("add_scene_char", false);
    // Runs just for a hidden roof, so switching from one shop to another does not drop it again.
    if (auto roof = layer("shop_bg"); roof && !roof->isVisible) {
      // The roof drops in from above.
      roof->isVisible = true;
      cancel_transition("show_roof");
      roof->y = -80;
      platform::anim::TransitionParams drop;
      drop.props = {{"y", 0}};
      drop.time = 200;
      drop.easing = "outQuad";
      add_transition("show_roof", roof, drop);
    }
    // The player may come from edit mode or from another shop, so both are closed before the new
    // one opens.
    end_edit_mode();
    if (!scene::overlay_name().empty()) scene::hide_overlay();
    const std::string which = text_of(target, "which");
    auto shop = shop_scenes().find(which);
    if (shop != shop_scenes().end()) {
      scene::Options o;
      o.effect = "fromTop";
      o.time = 200;
      o.isModal = true;
      // Only the store screen reads parameters.
      if (shop->second == "shop_inapps")
        for (const char* k : {"zoom_item_id", "opened_from", "offered_item"})
          if (target.contains(k)) o.params[k] = target[k];
      if (!scene::show_overlay(shop->second, o)) warn("shop screen \"" + shop->second + "\" is missing");
    } else {
      // No shop screen matched. The room itself is edited, so no overlay opens, and the scene is
      // told through its edit function if it has one.
      fl.edit_mode = true;
      if (lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("edit_mode", "on");
      edit_shown_time = globals().run_time_ms ? globals().run_time_ms() : 0;
      hide_shop_buttons();
      if (auto* cur = scene::current(); cur && cur->has_function("edit")) cur->call("edit", true);
      // Hidden with the other layers above and shown again here, because edit mode goes on from
      // room to room.
      show_layer("next_prev", true);
    }
    if (auto bar = std::dynamic_pointer_cast<ShopMenu>(item("shop_menu")))
      bar->set_selected(shop == shop_scenes().end() ? "furniture" : which);
    if (auto* s = scene::get_scene(fl.current_scene); s && s->has_function("on_start_shop_mode"))
      s->call("on_start_shop_mode");
  } else if (name == "buy_item_button" || name == "use_switch_button") {
    buy_furniture(target);
  } else if (name == "button_settings") {
    show_settings(true);
  } else if (name == "button_weather") {
    next_weather();
  } else if (name == "button_friend") {
    // The transit scene's next visit passed the gate when the next-friend button was pressed.
    const bool next = text_of(target, "mode") == "next_friend";
    // Copied for the step, which may run after this dispatch has ended.
    const int from = current;
    auto start = [next, from](MainInterface& s) { return s.start_friend_visit(next, from); };
    // A pick of 0 means the step is still waiting for the potion or the change was refused. The
    // epilogue then enables the HUD, and a later step records its room by itself.
    if (const int pick = past_potion_gate(self, next, start)) {
      target_index = pick;
      changed = true;
    }
  } else if (name == "button_challenge") {
    show_daily_challenge_dialog();
  } else if (name == "button_games") {
    if (!stats.friend_mode) {
      const std::string game = text_of(target, "game_name");
      if (change_scene(game.empty() ? "minigame_choose_menu" : game, "fade", 250)) {
        for (const char* l : {"status", "next_prev", "other", "shop", "shop_menu"}) show_layer(l, false);
        // The target index is not touched, so current_scene keeps naming the room the player left
        // while the minigame shows.
        changed = true;
        set_breadcrumbs({{"action", "remove"}, {"menu", "main_menu"}, {"button", "button_games"}, {"refresh", true}});
      }
    }
  } else if (name == "button_world") {
    if (current != 6) {
      utils::logEvent("visit_world_button", Json::object());
      globals().utils.showRateDialog = true;
      // The rating dialog goes first, and an ad is asked for just when no dialog opened and no
      // shop is open, so the two never come together.
      if (utils::rateDialog()) module().notifications_init_blocked = true;
      else if (!fl.shop_mode && scene_change_ad()) module().notifications_init_blocked = true;
      // From rooms 3 to 5 the direction is 1; from 1, 2 or a scene outside the order it is -1.
      fl.scene_direction = current > 2 ? 1 : -1;
      if (target.value("no_transition", false) == true) room_change(6, "", 0, target.value("scene_params", Json()));
      else room_change(6, "fade", 250, target.value("scene_params", Json()));
    }
  } else if (name == "button_xmas_tree") {
    if (!stats.friend_mode) {
      set_menu("christmas_tree");
      change_scene("christmas_tree", "zoomInOut", 300);
    }
    // A platform stand-in: a JSON target holds no function; a handler registered under its name is its callback.
  } else if (auto custom = custom_button_handlers.find(name); custom != custom_button_handlers.end()) {
    // Looked up after the built-in names, so a handler registered under one of those is not
    // reached. An empty handler is accepted and does nothing.
    if (custom->second) custom->second(event);
  } else if (name.empty()) {
    warn("a HUD target without a name: " + target.dump());
  } else {
    warn("no HUD action for the target \"" + name + "\"");
  }

  // The epilogue for all branches. A scene change under way leaves the HUD as it is; otherwise it
  // has to be enabled again here, or it would stay without input after the press.
  if (changed) {
    const std::string before = fl.current_scene;
    fl.current_scene = scenes_def().at(target_index);
    debug("change scene: " + before + " (" + std::to_string(current) + ") -> " + fl.current_scene + " (" +
          std::to_string(target_index) + ")");
    // A plain shop ends with the room change. Edit mode survives it, and just the buttons made for
    // the old room are destroyed.
    if (fl.shop_mode && !fl.edit_mode) end_shop_mode();
    else if (fl.edit_mode) destroy_edit_buttons();
    hide_shop_buttons();
    if (auto gauges = std::dynamic_pointer_cast<StatusMenu>(item("status"))) gauges->activate(fl.current_scene);
    check_world_button();
  } else {
    enable(true);
    // The general enable comes first; over the store screen the two currency displays are then
    // switched off again.
    if (scene::overlay_name() == "shop_inapps") {
      for (const char* k : {"coins_display", "diamonds_display"})
        if (auto c = std::dynamic_pointer_cast<CurrencyDisplay>(item(k))) c->enable(false);
    }
  }
  platform::input::bus().dispatch("update_character", {{"reset_eyes", true}, {"event_id", lib_stats::default_event_id()}});
  return true;
}

}  // namespace home_lib_interface
