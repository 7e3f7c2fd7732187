/*
 * Settles the player's answer to the potion offer. pay closes the dialog, has currency_of read the
 * pressed button, and then follows one of three ways: video, owned potion or price. The potion and
 * price ways finish within the call, while the video way finishes in the callback handed to
 * play_video. Each way reports its outcome to the video dialog's log, except a potion without a
 * price, which stops with a debug line.
 */
#include "game/minigames/sick_potion.hpp"

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/interface_style.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"

namespace sick_potion {

namespace {

// A session that is not loaded or lacks the key counts as videos off.
bool videos_on() {
  const Json& s = globals().session;
  return s.is_object() && s.value("show_video", false) == true;
}

using kit::play;

void button_sound() {
  if (auto* s = sounds::manager()) s->buttonSound();
}

// Counts from 0 when the session has no counter yet, and saves at once so the count is kept.
void count_shown_video() {
  if (!globals().session.is_object()) return;
  globals().session["shown_videos"] = globals().session.value("shown_videos", 0) + 1;
  utils::saveSession();
}

}  // namespace

std::string video_name() {
  const Json* n = constants::get("rv_name_hospital_sick");
  return n && n->is_string() ? n->get<std::string>() : "hospital_sick_video";
}

// Takes the event either with the button under `target` or as the button itself. An empty result
// matches neither video nor potion, so pay treats it as paying the price.
std::string currency_of(const Json& event) {
  const Json& t = event.is_object() && event.contains("target") ? event["target"] : event;
  return t.is_object() && t.contains("currency") && t["currency"].is_string() ? t["currency"].get<std::string>() : "";
}

void pay(const Payment& p, const Json& event) {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return;
  hud->show_offer_potion_dialog(false);
  // Copies, because the video's callback may run after pay has returned and the payment is gone.
  const std::string location = p.location;
  const std::string video = video_name();
  auto report = [location, video](const std::string& clicked) {
    home_lib_interface::log_video_dialog(clicked, video, location);
  };
  const Json potion = p.potion;
  auto extra = [potion] {
    lib_stats::get_potions_amount_factor({{"location", "popup"}, {"potion_def", potion}, {"auto_add_extra_potions", true}});
  };
  const std::string currency = currency_of(event);
  if (currency == "video") {
    // All of this is checked before before_video runs, so the caller is not prepared for a video
    // that can't start. The dialog has to be opened first and then switched to its error state.
    if (!videos_on() || !lib_ads::is_video_ready(video).ready || !p.play_video) {
      report("error - no fill");
      hud->show_watch_video_dialog(true, {}, 0, "", "coins");
      hud->show_watch_video_dialog("set_error");
      return;
    }
    if (p.before_video) p.before_video();
    // A video that is broken off gives no drink, no extra potions and no count.
    p.play_video([drink = p.drink, extra, report](bool watched) {
      if (!watched) {
        report("video skipped");
        return;
      }
      utils::logEvent("rewarded_video", {{"rewarded_video_reward", "hospital_sick_potion"}});
      count_shown_video();
      if (drink) drink();
      extra();
      report("video watched");
    });
    return;
  }
  const int id = potion.value("potion_id", 0);
  // Tests the start of the text only, so "potion_12" matches. The id taken from stock is the
  // definition's own, not the number in the button's currency.
  if (currency.rfind("potion", 0) == 0) {
    button_sound();
    lib_stats::inc_food_qty(id, -1);
    if (p.drink) p.drink();
    report("potion");
    return;
  }
  const std::string cur = potion.value("currency", "coins");
  const std::string name = potion.value("name", "");
  if (!potion.contains("price") || !potion["price"].is_number()) {
    // Mended: a potion without a price cannot be bought; nothing is taken and nothing opens.
    platform::log::debug("SICK_POTION", "WARNING: the potion " + std::to_string(id) + " has no price");
    button_sound();
    return;
  }
  const double price = potion["price"].get<double>();
  const Json have = lib_stats::get_stats_data(cur, true);
  // A balance equal to the price is enough: 50 buys a potion for 50. A balance that is no number
  // goes to the buy-more dialog, with nothing taken.
  if (have.is_number() && have.get<double>() >= price) {
    report("coins");
    lib_stats::inc_stats_data(cur, -price, true, "potions", false, name);
    play("shop_coins");
    utils::logEvent("rewarded_video", {{"coin_instead_of_video_reward", "hospital_sick_potion"}});
    if (p.drink) p.drink();
    extra();
  } else {
    report("out of coins");
    button_sound();
    hud->show_buy_more_dialog(true, cur, {{"amount_needed", price}, {"category", "potions"}, {"item_name", name}});
  }
}

}  // namespace sick_potion
