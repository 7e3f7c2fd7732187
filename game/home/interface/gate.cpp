/*
 * Holds back a start until a sick or tired pet has had its potion. check_can_play_minigame asks
 * gate_potion which potion is needed, runs the continuation at once when the answer is 0, and
 * otherwise opens the HUD's offer with a callback that takes the player's choice. The choice is
 * paid by a rewarded video, from the stock of potions or with currency, and a payment that
 * succeeds ends in apply_potion, which sends the effects and then runs the continuation. A payment
 * that fails leaves the continuation unrun. The HUD is looked up again when the choice arrives,
 * since it may be gone by then.
 */
#include "game/home/interface/gate.hpp"

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"

namespace home_lib_interface {

namespace {

constexpr int kHealingPotion = 52, kSleepPotion = 50;

using kit::play;

// Ids count from 1 and the table from 0, so potion 52 is entry 51. An id outside the table gives
// an empty object without potion_id, so callers read each field with a fallback. The entry is
// copied before potion_id is added, which leaves the table as it was.
Json potion_def(int id) {
  const Json& foods = state_defs::table("items_def_food");
  if (!foods.is_array() || id < 1 || id > static_cast<int>(foods.size())) return Json::object();
  Json d = foods[static_cast<std::size_t>(id - 1)];
  if (!d.is_object()) d = Json::object();
  d["potion_id"] = id;
  return d;
}

// The continuation runs last, when the pet is already awake, its effects are sent and the level-up
// popup is held back. That hold lasts until new_interface resets it.
void apply_potion(const Json& def, const std::function<void()>& go) {
  if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_magic_potion", 1);
  lib_stats::set_game_data("cat_sleeping", 0, true);
  // Both lists go out as one: two effects and one extra popup effect are dispatched as three. A
  // missing list counts as empty.
  Json effects = def.contains("effects") && def["effects"].is_array() ? def["effects"] : Json::array();
  if (def.contains("extra_popup_effects") && def["extra_popup_effects"].is_array())
    for (const Json& e : def["extra_popup_effects"]) effects.push_back(e);
  platform::input::bus().dispatch("stats_update", {{"action", "apply_potion_effects"}, {"effects", effects}});
  module().prevent_levelup_popup = true;
  if (go) go();
}

// Called after a video or a purchase but not for a potion from stock. It follows apply_potion, so
// the continuation has already run by then.
void extra_potions(const Json& def) {
  lib_stats::get_potions_amount_factor({{"location", "popup"}, {"potion_def", def}, {"auto_add_extra_potions", true}});
}

bool session_allows_videos() {
  const Json& s = globals().session;
  return s.is_object() && s.value("show_video", false) == true;
}

void count_video() {
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  // A missing or non-number count is taken as 0, so the first video stores 1.
  s["shown_videos"] = (s.contains("shown_videos") && s["shown_videos"].is_number() ? s["shown_videos"].get<double>() : 0) + 1;
  utils::saveSession();
}

// Reads from the event's target when it has one, else from the event itself; a missing or
// non-string field gives an empty string.
std::string text_at(const Json& event, const char* key) {
  const Json& t = event.is_object() && event.contains("target") ? event["target"] : event;
  return t.is_object() && t.contains(key) && t[key].is_string() ? t[key].get<std::string>() : "";
}

}  // namespace

// Health is asked before sleep, so a pet both sick and tired is offered 52.
int gate_potion(bool skip_check) {
  if (skip_check) return 0;
  if (!lib_stats::health_priority().is_null()) return kHealingPotion;
  if (lib_stats::sleep_priority()) return kSleepPotion;
  return 0;
}

void check_can_play_minigame(std::function<void()> go, bool skip_check, const std::string& kind,
                             const std::shared_ptr<lib_object::DisplayObject>& owner, const std::string& location) {
  const int potion = gate_potion(skip_check);
  if (potion == 0) {
    if (go) go();
    return;
  }
  const bool friend_visit = kind == "friend";
  const std::string offer = potion == kHealingPotion ? (friend_visit ? "friend_heal" : "skip_heal")
                                                     : (friend_visit ? "friend_sleep" : "skip_sleep");
  // The offer's video placement is the constants table's, with its own value as the fallback.
  const Json* rv = constants::get("rv_name_skip_heal_sleep");
  const std::string placement = rv && rv->is_string() ? rv->get<std::string>() : "heal_sleep_potion_video";
  auto& hud = module().main_interface;
  if (!hud) {
    // Mended: without the interface no offer can show; the pet stays rather than going unhealed.
    debug("WARNING: the potion offer needs the interface; the pet stays");
    return;
  }
  const Json def = potion_def(potion);
  // The callback holds the owner weakly, so an offer left open does not keep it alive.
  std::weak_ptr<lib_object::DisplayObject> weak_owner = owner;
  const bool has_owner = owner != nullptr;
  auto choice = [def, potion, go, placement, location, weak_owner, has_owner](const Json& event) {
    auto& hud = module().main_interface;
    if (!hud) return;
    std::string video = text_at(event, "video_name");
    if (video.empty()) video = placement;
    hud->show_offer_potion_dialog(false);
    const std::string currency = text_at(event, "currency");
    if (currency == "video") {
      // Without permission or a ready video the watch-video dialog is opened and then set to its
      // error; the pet gets no potion and stays.
      if (!session_allows_videos() || !lib_ads::is_video_ready(video).ready) {
        log_video_dialog("error - no fill", video, location);
        hud->show_watch_video_dialog(true, {}, 0, "", "coins");
        hud->show_watch_video_dialog("set_error");
        return;
      }
      // The result callback is claimed before the video starts, so it is in place whenever the
      // result comes.
      auto claim = claim_video([def, go, video, location](const Json& e) {
        if (e.value("success", false) == true) {
          utils::logEvent("rewarded_video", {{"rewarded_video_reward", "too_tired_to_play"}});
          count_video();
          apply_potion(def, go);
          extra_potions(def);
          log_video_dialog("video watched", video, location);
        } else {
          log_video_dialog("video skipped", video, location);
        }
      });
      // An owner that goes while the video plays drops its result; a newer
      // request's callback is left alone.
      if (has_owner)
        if (auto o = weak_owner.lock())
          lib_object::extend_on_destroy(*o, [claim](lib_object::DisplayObject&) mutable { release_video(claim); });
      lib_ads::show_video(video);
      return;
    }
    // This is a starts-with test: a currency name that begins with "potion" takes one from stock.
    if (currency.rfind("potion", 0) == 0) {
      play("button_sound");
      lib_stats::inc_food_qty(potion, -1);
      apply_potion(def, go);
      log_video_dialog("potion", video, location);
      return;
    }
    const std::string cur = def.value("currency", "coins");
    const double price = def.contains("price") && def["price"].is_number() ? def["price"].get<double>() : 0;
    const Json have = lib_stats::get_stats_data(cur, true);
    // An exact balance is enough: 50 coins buy a potion priced 50. A balance that is not a number
    // leads to the buy-more dialog.
    if (have.is_number() && have.get<double>() >= price) {
      log_video_dialog("coins", video, location);
      lib_stats::inc_stats_data(cur, -price, true, "potions", false, def.value("name", ""));
      play("shop_coins");
      utils::logEvent("rewarded_video", {{"coin_instead_of_video_reward", "too_tired_to_play"}});
      apply_potion(def, go);
      extra_potions(def);
    } else {
      log_video_dialog("out of coins", video, location);
      play("button_sound");
      hud->show_buy_more_dialog(true, cur, {{"amount_needed", price}, {"category", "potions"}, {"item_name", def.value("name", "")}});
    }
  };
  hud->show_offer_potion_dialog(true, def, choice, offer, placement, location);
}

}  // namespace home_lib_interface
