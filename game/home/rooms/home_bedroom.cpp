// The bedroom: the bed, lamp, window cover, toy, clock and books, and the
// sleep logic: when the pet in the bed falls asleep, its deep sleep and
// dreams, waking it, the hints to darken the room, and the touches on the
// pet in the bed (stroking, tapping, lifting it out, dropping it in).
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/inventory/bedroom_objects.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/home/rooms/room_actions.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
using actions::raise;
using actions::gated;
using actions::task;
namespace pd = platform::display;
using inv::TouchEvent;
using PetPtr = std::shared_ptr<lib_character::Character>;

// Shared anchor: the bed stands at this x and the toy shelf hangs 10 to its right, at 163. The
// blanket's slot in bedroom_def() repeats 153 as a literal, so a change here has to be made there
// too.
constexpr float kBedX = 153;
// Does two jobs: it is the fallback for max_sleep_for_sleeping(), and in place_pet() it is the
// bound the sleep need must stay under for a pet that was asleep to sleep on.
constexpr double kMaxSleep = 100;
// The potion's key in the food table and in the owned quantities: offer_sleep_potion() looks its
// definition up by it and pay_potion() takes one off its stock by it.
constexpr int kSleepPotion = 50;
// The ad hook of the sleep potion's video (the tuning's `rv_name_sleep`).
std::string video_name() {
  const Json* c = state_env::constant("rv_name_sleep");
  return c && c->is_string() ? c->get<std::string>() : "sleep_potion_video";
}

using kit::play;

// The pet's voice channel (the tuning's `event_channel`).
int voice_channel() {
  const Json* c = state_env::constant("event_channel");
  return c && c->is_number_integer() ? c->get<int>() : 32;
}

// True unless the tuning holds an explicit boolean false; a missing constant or one of another
// type also counts as allowed. When false, toilet and food needs keep the pet awake in bed, and a
// health need keeps it out of the bed.
bool allow_sleep_with_needs() {
  const Json* c = state_env::constant("allow_sleep_when_has_needs");
  return !c || !c->is_boolean() || c->get<bool>();
}
// The sleep need up to which the pet in a dark room falls asleep (the tuning's
// `max_sleep_for_sleeping`).
double max_sleep_for_sleeping() {
  const Json* c = state_env::constant("max_sleep_for_sleeping");
  return c && c->is_number() ? c->get<double>() : kMaxSleep;
}
double sleep_need() {
  const Json v = lib_stats::get_stats_data("sleep");
  // A value that is not a number reads as 0, which passes the `<=` test against a threshold of 0
  // or more, so missing data does not keep the pet awake.
  return v.is_number() ? v.get<double>() : 0;
}
bool sleeping() { return lib_stats::get_game_data("cat_sleeping") == 1; }
bool night() { return lib_stats::get_game_data("night") == 1; }
// Keeps the stats timer mode and the saved `cat_sleeping` flag in step. Changing one without the
// other would leave the needs running at the sleeping rate for a waking pet, or the reverse.
void set_sleeping(bool on) {
  lib_stats::set_update_timer_data(on ? "sleep" : "default");
  lib_stats::set_game_data("cat_sleeping", on ? 1 : 0);
}

// The room's state and its sleep logic. Lamp, window cover and clock lead to check_sleep(), which
// compares the saved sleeping flag with the room's conditions; select_bed_action() then picks what
// the pet does in bed, and set_dreaming() runs the deep sleep and dream cycle on a room timer. The
// scene owns this object through `extra`, and the objects' callbacks hold a bare pointer to it.
struct Bedroom : RoomState {
  // `can_dream` tells which half of the cycle comes next: true after a deep sleep phase, so a
  // dream follows. `is_waking_up` is true from wake_up() until the next select_bed_action(), and
  // blocks a second waking in between.
  bool can_dream = false, is_waking_up = false;
  // Counts the 250 ms ticks of the current touch: -1 without a touch, 0 at its start, 1 after 250
  // ms, 2 after 500 ms, where it stops.
  int hold = -1;
  bool holding = false;
  // Where the finger went down; rise and distance are measured from here, not from the previous
  // move.
  float touch_x = 0, touch_y = 0;

  bool lamp_on() const {
    auto l = get<inv::BedroomLamp>("lamp");
    // A missing lamp or one whose switch was not set yet counts as off, that is, as dark.
    return l && l->switched_on.value_or(false);
  }
  // Grows as the room gets darker: the pet can sleep from sleep_darkness() upwards, and by day the
  // value is used directly as the opacity of the darkness layer.
  float closure() const { return scene->light(); }

  void set_darkness() {
    const bool on = lamp_on();
    if (auto d = room().item("darkness")) d->isVisible = on;
    if (auto d = room().item("total_darkness")) d->isVisible = !on;
    // At night the layer is fully opaque whatever the window cover does; by day it follows the
    // cover. The lamp only chooses which of the two pictures in the layer is seen.
    if (auto layer = room().layer("darkness")) layer->alpha = night() ? 1.0f : closure();
  }

  // `as_in_bed` lets place_pet() ask before the pet has been laid down, when `current_state` is
  // not yet "bed". The lamp must be off in any case; the window cover matters only by day.
  bool ready_to_sleep(bool as_in_bed) const {
    auto p = pet();
    if (!p) return false;
    return (p->current_state == "bed" || as_in_bed) && !lamp_on() && (closure() >= sleep_darkness() || night()) &&
           sleep_need() <= max_sleep_for_sleeping();
  }

  // Brings the pet in line with the room after a change of light or when the clock rings. Example:
  // the lamp goes on over a sleeping pet, so asleep is true and ready false, and wake_up(false)
  // runs. If the pet sleeps and may go on sleeping, nothing happens, so its cycle is not
  // restarted.
  void check_sleep() {
    if (visiting() || !pet()) return;
    const bool asleep = sleeping(), ready = ready_to_sleep(false);
    if (asleep != ready) {
      if (ready) select_bed_action(std::nullopt, false);
      else wake_up(false);
    } else if (!asleep && !ready && state() == "bed") {
      // Both values are false here: the pet lies awake in a room that does not let it sleep, so
      // the hints start.
      hint(true);
    }
  }

  // Chooses the pet's action in bed and brings the sleeping flag, hints and dreams in line with
  // it. `deep` has three values: true goes straight to deep sleep, false forbids falling asleep,
  // and empty lets the room decide. `ignore_needs` passes over toilet and food even where the
  // tuning lets them keep the pet awake.
  void select_bed_action(std::optional<bool> deep, bool ignore_needs) {
    // Ends the waking that wake_up() began; without this every later wake_up() would return early.
    is_waking_up = false;
    hint(false);
    const bool ignored = ignore_needs || allow_sleep_with_needs();
    std::string action;
    Json speech;
    bool asleep = false, hints = false;
    Json extra = Json::object();
    // An empty optional does not equal true, so only an explicit true gets here. Neither needs nor
    // darkness are looked at, so the caller must have checked them, as place_pet() does.
    if (deep == true) {
      action = "deep_sleep";
      asleep = true;
    } else if (!ignored && lib_stats::wc_priority()) {
      // With a mood override for this need the plain idle is played instead of the need's own one;
      // the speech is asked for in both cases.
      action = lib_stats::mood_override("wc") ? "idle_bed" : "idle_bed_wc";
      speech = "toilet";
    } else if (!ignored && lib_stats::food_priority()) {
      action = lib_stats::mood_override("food") ? "idle_bed" : "idle_bed_hungry";
      // An empty `deep` also differs from false and so may fall asleep; only an explicit false, as
      // after stroking or a tap, keeps the pet awake in a dark room.
      speech = "eat";
    } else if (ready_to_sleep(false) && deep != false) {
      action = "sleep";
      asleep = true;
    } else {
      action = "idle_bed";
      hints = true;
      // Where needs do not prevent sleep they still show while the pet lies awake. The callback
      // chooses again, so the action repeats until the need is met or the pet can fall asleep.
      if (allow_sleep_with_needs() &&
          (lib_stats::wc_priority() || lib_stats::food_priority() || !lib_stats::health_priority().is_null())) {
        action = "idle_bed_with_need";
        extra["anim_callback"] = stats_callbacks::hold([this](const Json&) { select_bed_action(std::nullopt, false); });
      }
    }
    // The key is left out altogether when there is nothing to say, instead of being sent as null.
    if (!speech.is_null()) extra["speech_next"] = speech;
    raise(action, extra);
    if (hints) hint(true);
    if (asleep) {
      // Must come before set_dreaming(): its timer gives up when the sleeping flag is not set.
      set_sleeping(true);
      platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "sleep"}});
      // Starts the cycle with no delay and quietly, because the action raised above already shows
      // the sleep. Only this first phase is quiet; the later ones raise their own action.
      if (pet()) set_dreaming(true, 0, true);
    } else {
      set_sleeping(false);
      if (auto p = pet()) p->sleep(false);
    }
  }

  // Plays the waking and then lets select_bed_action() choose anew. With `back_to_sleep` the
  // sleeping flag stays set during the animation and needs are ignored afterwards, so a tapped pet
  // in a dark room dozes off again; without it the flag is cleared at once. Dreams are stopped
  // even if the checks then return early.
  void wake_up(bool back_to_sleep) {
    set_dreaming(false);
    auto p = pet();
    // With `back_to_sleep` the saved flag still says asleep while the pet wakes, so `is_waking_up`
    // is what keeps a second tap from starting the waking again.
    if (!p || is_waking_up || p->current_state != "bed" || !sleeping()) return;
    is_waking_up = true;
    p->sleep(false);
    p->speak(nullptr);
    platform::audio::stop(voice_channel());
    if (!back_to_sleep) set_sleeping(false);
    raise("wake_up", {{"anim_callback", stats_callbacks::hold([this, back_to_sleep](const Json&) {
                         select_bed_action(std::nullopt, back_to_sleep);
                       })}});
  }

  // Moves the pet into the bed or out onto the floor, and keeps the `in_bed` record in step.
  // `deep` is handed on to select_bed_action() and has no effect on the way out; `floor_x` is used
  // only on the way out and empty leaves the place to the room's reset.
  void put_cat_in_bed(bool into, std::optional<bool> deep, std::optional<float> floor_x = std::nullopt) {
    auto p = pet();
    auto bed = get<inv::Bed>("bed");
    if (!p) return;
    p->speak(nullptr);
    p->sleep(false);
    // Without a bed a request to lie down falls through to the floor branch, so the pet still ends
    // in a defined state.
    if (into && bed) {
      if (p->walking()) p->walk_to(std::nullopt, false, true);
      p->cancel_transition("posy_reset");
      // Set before select_bed_action() below, because ready_to_sleep(false) and hint() both demand
      // the state "bed"; set later, the pet would lie awake in the dark without hints.
      p->current_state = "bed";
      (*bed->layers)["character"]->insert(p);
      // Coordinates within the bed from here on, since the pet was just put in the bed's own
      // layer: it lies at the bed's origin, 4 units up, at 0.8 of its size.
      p->x = 0;
      p->y = -4;
      p->yScale = 0.8f;
      p->set_char_flip(false, 0.8f);
      p->set_follow_eyes(false);
      p->set_char_shadow("show", false);
      lib_stats::set_game_data("in_bed", 1);
      select_bed_action(deep, false);
      return;
    }
    room().reset_character(floor_x ? Json{{"x", *floor_x}} : Json::object());
    p->set_follow_eyes(false);
    raise("idle", {{"to_setup", true}, {"speak", false}});
    set_sleeping(false);
    // Clears the record as well as the state, so that the next entry to the room places the pet on
    // the floor.
    lib_stats::set_game_data("in_bed", nullptr);
    p->sleep(false);
    set_dreaming(false);
  }

  // Starts or stops the spoken hints on how to darken the room. One timer on the pet carries them,
  // cancelled first on every call, so repeated calls do not stack. Nothing starts while the sleep
  // need is above the limit, as darkness would not bring sleep then.
  void hint(bool on) {
    auto p = pet();
    if (!p) return;
    p->cancel_timer("hint");
    if (!on || p->current_state != "bed" || sleep_need() > max_sleep_for_sleeping()) return;
    // Reached when needs were passed over after a waking: the call back into select_bed_action()
    // takes the toilet or food branch, which asks for no hints, so the two methods do not keep
    // calling each other.
    if (!allow_sleep_with_needs() && (lib_stats::wc_priority() || lib_stats::food_priority())) {
      select_bed_action(std::nullopt, false);
      return;
    }
    p->add_timer("hint", state_env::random_int(4000, 7000), [this](auto&) {
      auto p2 = pet();
      if (!p2) return;
      // Judged when the timer fires, 4 to 7 seconds later, not when it was set, so a lamp switched
      // off meanwhile is no longer mentioned. If nothing is left to say the chain ends.
      std::vector<std::string> hints;
      if (lamp_on()) hints.push_back("hint_light");
      if (closure() < sleep_darkness() && !night()) hints.push_back("hint_window");
      if (hints.empty()) return;
      // random_int() is used here with both ends included: with two hints it gives 1 or 2, so the
      // index is 0 or 1; with a single hint the index is 0. Once the hint is spoken the callback
      // starts the next wait.
      p2->speak(hints[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(hints.size())) - 1)],
                [this] { hint(true); });
    });
  }

  // Runs the sleep cycle as a chain: each firing plays one phase, flips `can_dream` and sets the
  // next timer. Stopping resets `can_dream`, so the next start begins with deep sleep again.
  // `first_ms` replaces the delay and `quiet` drops the raised action, both for the first phase
  // only.
  void set_dreaming(bool on, std::optional<double> first_ms = std::nullopt, bool quiet = false) {
    room().cancel_timer("switch_dreams");
    if (!on) {
      can_dream = false;
      // Mended: the bubble of a dream phase that has begun but not yet come up goes with the cycle,
      // so a pet woken in those 2.5 s is not shown a dream.
      if (auto p = pet()) p->cancel_timer("dream");
      return;
    }
    if (!pet()) return;
    // The wait belongs to the phase now running: 4 to 7 seconds of deep sleep before a dream, 10
    // to 15 seconds after a dream began. The random values are seconds, `first_ms` is
    // milliseconds.
    const double delay =
        first_ms ? *first_ms : 1000.0 * (can_dream ? state_env::random_int(4, 7) : state_env::random_int(10, 15));
    room().add_timer("switch_dreams", delay, [this, quiet](auto&) {
      auto p = pet();
      // A pet that woke ends the chain here, as no new timer is set.
      if (!p || !sleeping()) return;
      std::string action;
      if (can_dream) {
        action = "deep_nightmare";
        can_dream = false;
        p->sleep(false, 0, true);
        p->dream(2500, [this](const Json& ev) { dream_tapped(ev); });
      } else {
        action = "deep_sleep";
        can_dream = true;
        p->speak(nullptr);
        p->sleep(true, 1250);
      }
      if (!quiet) raise(action);
      set_dreaming(true);
    });
  }

  // Follows the action attached to the tapped dream: a minigame dream goes through the HUD's games
  // button, as if it had been pressed, and a potion dream opens the potion offer. A dream without
  // an action only silences the pet.
  void dream_tapped(const Json& ev) {
    const Json action = ev.contains("target") ? ev["target"].value("dreams_action", Json::object()) : Json::object();
    auto& hud = home_lib_interface::module().main_interface;
    if (action.contains("minigame_scene") && hud) {
      const std::string scene = action["minigame_scene"].get<std::string>();
      utils::logEvent("minigames_dream", {{"minigame_dream", scene}});
      hud->button_handler({{"target", {{"name", "button_games"}, {"game_name", scene}}}});
    } else if (action.value("call_function", "") == "offer_sleep_potion") {
      offer_sleep_potion();
    }
    if (auto p = pet()) p->speak(nullptr);
  }

  // --- the sleep potion ---------------------------------------------------------
  std::shared_ptr<int> video_token;  // the potion video this room asked for

  // Shows the offer dialog with the potion's definition plus its id. The dialog's callback holds
  // its own copy of that definition and passes it to pay_potion() with the player's answer.
  void offer_sleep_potion() {
    auto& hud = home_lib_interface::module().main_interface;
    if (!hud) return;
    Json potion = inv::food_def(kSleepPotion);
    if (!potion.is_object()) return inv::debug("bedroom: no item 50 in the food table; no sleep potion to offer");
    potion["potion_id"] = kSleepPotion;
    if (!pet()) return;
    hud->show_offer_potion_dialog(true, potion, [this, potion](const Json& answer) { pay_potion(potion, answer); },
                                  "instant_sleep", video_name(), "bed skip sleep");
  }

  // Settles the answer in one of three ways: watching a video, using up an owned potion, or paying
  // with a currency. The first reaches apply_potion() only later, from the video's callback; the
  // other two do so at once.
  void pay_potion(const Json& potion, const Json& answer) {
    auto& hud = home_lib_interface::module().main_interface;
    if (!hud) return;
    hud->show_offer_potion_dialog(false);
    // The answer may be an event with a `target` or the target itself; both are read the same way.
    const Json& t = answer.is_object() && answer.contains("target") ? answer["target"] : answer;
    const std::string currency = t.is_object() ? t.value("currency", "") : "";
    auto log = [](const std::string& result) {
      home_lib_interface::log_video_dialog(result, video_name(), "bedroom sleep potion");
    };
    if (currency == "video") {
      const Json& ses = globals().session;
      // The session must allow videos and one must be loaded. Otherwise the video dialog opens in
      // its error state, and its callback leads back to the potion offer.
      if (!(ses.is_object() && ses.value("show_video", false) == true) || !lib_ads::is_video_ready(video_name()).ready) {
        log("error - no fill");
        hud->show_watch_video_dialog(true, [this](const Json&) { re_offer(); }, 0, "", "coins");
        hud->show_watch_video_dialog("set_error");
        return;
      }
      // The room releases the claim when it goes, so the callback never
      // outlives it.
      video_token = home_lib_interface::claim_video([this, potion, log](const Json& e) {
        // The claim has done its work once the video reports back, so the token is dropped and
        // on_destroy has nothing left to release.
        video_token.reset();
        // Only a video reported as successful earns the potion; a skipped one is logged and
        // changes nothing else.
        if (e.value("success", false) == true) {
          utils::logEvent("rewarded_video", {{"rewarded_video_reward", "bedroom_sleep_potion"}});
          Json& ses = globals().session;
          if (ses.is_object()) ses["shown_videos"] = ses.value("shown_videos", 0) + 1;
          utils::saveSession();
          apply_potion(potion);
          extra_potions(potion);
          log("video watched");
        } else {
          log("video skipped");
        }
      });
      // Shown after the claim is in place, so the result finds its callback.
      lib_ads::show_video(video_name());
      return;
    }
    // Tests for the prefix: any currency name starting with "potion" means using one from the
    // player's own stock. This way costs no money and brings no extra potions.
    if (currency.rfind("potion", 0) == 0) {
      play("button_sound");
      lib_stats::inc_food_qty(kSleepPotion, -1);
      apply_potion(potion);
      log("potion");
      return;
    }
    // An answer without a currency falls back to the potion's own, and then to coins.
    const std::string cur = currency.empty() ? potion.value("currency", "coins") : currency;
    // A missing or non-numeric price counts as 0, which a numeric balance of 0 already covers.
    const double price = potion.contains("price") && potion["price"].is_number() ? potion["price"].get<double>() : 0;
    const Json have = lib_stats::get_stats_data(cur, true);
    // An exact balance is enough: with a price of 30 and 30 in hand the purchase goes through and
    // leaves 0. A balance that is not a number counts as too little and opens the dialog to buy
    // more.
    if (have.is_number() && have.get<double>() >= price) {
      log("coins");
      lib_stats::inc_stats_data(cur, -price, true, "potions", false, potion.value("name", ""));
      play("shop_coins");
      utils::logEvent("rewarded_video", {{"coin_instead_of_video_reward", "bedroom_sleep_potion"}});
      apply_potion(potion);
      extra_potions(potion);
    } else {
      log("out of coins");
      play("button_sound");
      hud->show_buy_more_dialog(true, cur, {{"amount_needed", price}, {"category", "potions"}, {"item_name", potion.value("name", "")}});
    }
  }
  // Reopens the offer from a room timer of 0 ms instead of directly, so the offer is not built
  // inside the callback of the video dialog being answered.
  void re_offer() {
    room().add_timer("re_offer_potion", 0, [this](auto&) { offer_sleep_potion(); });
  }
  static void extra_potions(const Json& potion) {
    lib_stats::get_potions_amount_factor({{"location", "popup"}, {"potion_def", potion}, {"auto_add_extra_potions", true}});
  }
  // Takes the pet out of the bed, makes it drink and plays the effects. The pet goes first,
  // because leaving the bed raises "idle", clears the sleeping flag and stops the dreams; done
  // after the potion's action, it would raise "idle" on top of it.
  void apply_potion(const Json& potion) {
    auto bed = get<inv::Bed>("bed");
    put_cat_in_bed(false, std::nullopt, bed ? std::optional<float>(bed->x) : std::nullopt);
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_magic_potion", 1);
    raise("eat_potion_good", {{"effects", potion.value("effects", Json::array())}});
    auto p = pet();
    if (p) {
      inv::init_potions_eat_particles();
      if (auto e = platform::particles::find_emitter("POTION_EAT_E")) {
        room().insert(e);
        e->x = p->x;
        // Half the pet's height above its y: a pet standing at 289 and 100 tall gets the particles
        // at 239.
        e->y = p->y - p->height() / 2;
        e->start();
      }
    }
    play("eat_potion");
    // Clears the visible dirt, the saved dirty flag and the time of the last shower together, so
    // that the pet does not turn up dirty again from an old record.
    if (potion.value("clean", false) == true && p && p->is_dirty) {
      p->clean_dirt(true);
      lib_stats::set_character_dirty(false);
      lib_stats::set_game_data("last_shower", state_env::now());
    }
    utils::logEvent("use_potion", {{"potion", potion.value("name", "")}, {"potion_location", "home_bedroom"}});
  }

  // --- the pet in the bed --------------------------------------------------------
  bool over_bed() const {
    auto p = pet();
    auto bed = get<inv::Bed>("bed");
    if (!p || !bed || !p->parent()) return false;
    // Where needs prevent sleep, a pet with a health need cannot be dropped in the bed; the tap on
    // the bed in build_bedroom() keeps to the same rule.
    if (!allow_sleep_with_needs() && !lib_stats::health_priority().is_null()) return false;
    // Pet and bed sit in different groups, so both points are brought into content coordinates
    // before they are compared.
    auto c = p->parent()->local_to_content(p->x, p->y);
    auto b = bed->local_to_content(0, 0);
    // Less than 55 units to either side, and above the bed's origin by more than the drop offset,
    // as y grows downwards. With the bed at 153 a pet at 200 is over it (47), one at 210 is not
    // (57).
    return std::abs(c.x - b.x) < 55 && c.y < b.y - drop_offset_y();
  }

  // A second without a move on the head ends the stroking.
  void restart_cuddle_timer() {
    auto p = pet();
    if (!p) return;
    p->add_timer("cuddle_timer", 1000, [this](auto&) {
      auto p2 = pet();
      if (!p2) return;
      room().cancel_timer("cuddle_event");
      // Must precede the next call: in any state but "bed" hint() would do nothing.
      p2->current_state = "bed";
      // False for `deep`: the pet stays awake right after stroking, even in a dark room.
      select_bed_action(false, false);
    });
  }

  // Installed by place_pet() as the pet's touch override. True means the touch is consumed here,
  // false leaves it to the pet's own handling, which does the carrying. It covers the states
  // "bed", "bed_pleased" and "air"; a pet on the floor is passed on.
  bool character_touch(const Json& e) {
    auto p = pet();
    if (!p || visiting()) return false;
    if (scene->end_lift_off(e) && p->current_state != "air") return true;
    const std::string st = p->current_state, phase = e.value("phase", "");
    if (st != "bed" && st != "bed_pleased" && st != "air") return false;
    const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
    if (phase == "began") {
      // Touching pauses the dreams; a touch that began on the pet's spine and ends as neither tap
      // nor lift starts them again.
      set_dreaming(false);
      p->speak(nullptr);
      p->fields["can_drop_in_bed"] = false;
      p->fields.erase("can_drop");
      if (!p->touch_on_spine(x, y, true)) return true;
      holding = true;
      touch_x = x;
      touch_y = y;
      hold = 0;
      // Two ticks at most, so `hold` reaches 2 after half a second and stays there however long
      // the finger rests.
      p->add_timer("touch_timer", 250, [this](auto&) { ++hold; }, 2);
      // Kept: not consumed; the pet's own touch handling relies on the began to take the finger, so that a
      // lift can follow.
      return false;
    }
    if (phase == "moved") {
      if (st == "air") {
        const bool over = over_bed();
        p->fields["can_drop_in_bed"] = over;
        // Raises an action only when the pet crosses the edge of the bed's drop zone, not on every
        // move. `can_drop` keeps the last answer; it was erased when the touch began, so the first
        // comparison is against false.
        if (over != p->fields.value("can_drop", false)) {
          raise(over ? "hanging_drop_start" : "hanging_drop_end");
          p->fields["can_drop"] = over;
        }
        return false;
      }
      if (!holding) return true;
      if (!p->touch_on_spine(x, y, true)) return true;
      // `rise` is positive when the finger has moved up, since y grows downwards.
      const float rise = touch_y - y, dist = std::hypot(x - touch_x, y - touch_y);
      if (st == "bed_pleased" && !sleeping()) {
        restart_cuddle_timer();
        return true;
      }
      // Stroking needs an awake pet, half a second of holding, more than 20 units of travel and
      // less than 20 upwards. A move of 25 sideways and 5 up has a distance of about 25.5 and a
      // rise of 5, and counts. This test comes before the lift below, whose conditions such a move
      // would meet too.
      if (st == "bed" && !sleeping() && rise < 20 && dist > 20 && hold > 1) {
        hint(false);
        p->current_state = "bed_pleased";
        gated("bed_pleased", {{"deny_action", "deny_action_bed"},
                              {"deny_callback", stats_callbacks::hold([this](const Json&) {
                                 select_bed_action(std::nullopt, false);
                               })}});
        room().cancel_timer("cuddle_event");
        // Repeats each second until the stroking timer cancels it; a pet that needs the toilet is
        // stroked without cuddling.
        if (!lib_stats::wc_priority()) room().add_timer("cuddle_event", 1000, [](auto&) { gated("cuddle"); }, 0);
        // Mended: counted from the stroke's first move too, so a stroke that stops at once still ends
        // (else the pet stays stroked and cuddles on for ever).
        restart_cuddle_timer();
        return true;
      }
      // Lifting out works for a sleeping pet too. A quick move of 12 up and 3 sideways has a
      // distance of about 12.4 and lifts the pet; a level or downward one does not. False is
      // returned so that the pet's own handling carries it from here.
      if (rise > 0 && dist > 10) {
        p->sleep(false);
        scene->lift_off_furniture();
        lib_stats::set_update_timer_data("default");
        lib_stats::set_game_data("cat_sleeping", 0);
        // Mended: out of the bed for good; left set, the end of edit mode would treat the pet on the
        // floor as lying in the bed.
        lib_stats::set_game_data("in_bed", nullptr);
        // The bed's part of the gesture is over: the moves that follow are judged by the state
        // "air", and a late tick must not count on.
        holding = false;
        hold = -1;
        p->cancel_timer("touch_timer");
        return false;
      }
      return true;
    }
    if (phase == "ended" || phase == "cancelled") {
      if (st == "air") {
        // Mended: judged where it is let go; the last move reached the override before the pet had
        // followed it, so the stored answer lags one move behind.
        p->fields["can_drop_in_bed"] = over_bed();
        if (!p->fields.value("can_drop_in_bed", false)) return false;
        // Kept: the pet's own touch handling relies on landing every carried pet it lets go; it is laid into
        // the bed once that drop has run.
        room().add_timer("bed_drop", 0, [this](auto&) { put_cat_in_bed(true, std::nullopt); });
        return true;
      }
      // The touch did not begin on the pet's spine, so there is nothing to finish.
      if (!holding) return true;
      p->cancel_timer("touch_timer");
      // A tap stays within 10 units and under half a second, as `hold` becomes 2 at 500 ms.
      const bool tap = std::hypot(x - touch_x, y - touch_y) < 10 && hold <= 1;
      if (tap && sleeping()) {
        // A tapped sleeper wakes only for a moment: true lets it fall asleep again if the room is
        // still dark.
        wake_up(true);
      } else if (tap) {
        raise("bed_hit", {{"anim_callback", stats_callbacks::hold([this](const Json&) {
                             if (auto p2 = pet()) p2->reset_eyes();
                             select_bed_action(false, false);
                           })}});
      } else {
        // A long or wandering touch that was no tap: the cycle stopped at its beginning is set
        // going again. For a pet that is awake the timer simply finds no sleep and ends.
        set_dreaming(true);
      }
      holding = false;
      hold = -1;
      return true;
    }
    return true;
  }

  // --- the room's objects ----------------------------------------------------------
  void lamp_switched(bool quiet) {
    const bool on = lamp_on();
    if (!quiet) {
      // The pet comments on the lamp only from the floor and only with the window cover closed
      // beyond the sleeping darkness. `quiet` leaves out this reaction and the task.
      if (closure() > sleep_darkness() && state() == "floor") raise(on ? "turn_light_on" : "turn_light_off");
      task("lamp_touch");
    }
    set_darkness();
    lib_stats::set_game_data("bedroom_lamp_on", on ? 1 : 0);
    // Last, when the picture and the saved lamp state are already up to date, as it may put the
    // pet to sleep or wake it.
    check_sleep();
  }

  // A tap below the floor line takes the pet out of the bed or makes it walk there. Leaving the
  // bed, its x is held within the room's limits, or 70 units from the screen's edges where none
  // are given: with a left edge of 0, a tap at 20 puts it at 70.
  bool floor_tap(const TouchEvent& e) {
    auto p = pet();
    if (e.phase != "began" || visiting() || !p) return true;
    const auto& o = room().options;
    const auto& sc = room().scr;
    const float lx = room().content_to_local(e.x, e.y).x;
    if (p->current_state == "bed" && e.y > kFloorLine) {
      put_cat_in_bed(false, std::nullopt, std::clamp(lx, o.char_min_x.value_or(sc.left + 70), o.char_max_x.value_or(sc.right - 70)));
    } else if (p->current_state == "floor" && e.y >= kFloorLine) {
      p->walk_to(lx);
    }
    return true;
  }

  void toy_dropped(const inv::NodePtr& node) {
    auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(node);
    auto bed = get<inv::Bed>("bed");
    if (!toy) return;
    if (auto p = pet()) {
      p->set_eyes_target(nullptr);
      p->reset_eyes();
    }
    // The toy may hang in the front layer and the bed in another group, so both are compared in
    // content coordinates.
    auto c = toy->parent() ? toy->parent()->local_to_content(toy->x, toy->y) : pd::Vec2{toy->x, toy->y};
    auto b = bed ? bed->local_to_content(0, 0) : pd::Vec2{0, 0};
    // Caught by the bed when less than 60 units to the side and more than 40 above its origin;
    // anywhere else the toy goes back to its drawer.
    if (bed && std::abs(c.x - b.x) < 60 && c.y < b.y - 40) {
      bed->insert_toy(toy, [this] {
        lib_stats::set_game_data("bedroom_toy_in_bed", 1);
        if (auto* m = sounds::manager()) m->play_sound("toy_drop_bed");
        task("toy_in_bed");
        // Only a pet lying awake reacts; the sleeping one is not disturbed.
        if (state() == "bed" && lib_stats::get_game_data("cat_sleeping", true) != 1) raise("put_toy_in_bed");
      }, false);
      return;
    }
    // Home is on the lamp drawer: the toy flies there in front of the room and
    // goes back into the middle layer once it stands there.
    std::weak_ptr<inv::BedroomToy> wt = toy;
    // The flight holds the toy weakly, so it does not keep alive a toy the room has let go; the
    // saved record is set to 0 either way.
    toy->park([this, wt] {
      if (auto t = wt.lock()) toy_home(t);
      lib_stats::set_game_data("bedroom_toy_in_bed", 0);
      if (auto* m = sounds::manager()) m->play_sound("toy_drop_table");
    }, false);
  }
  void toy_home(const std::shared_ptr<inv::BedroomToy>& toy) {
    auto middle = room().layer("middle");
    if (!middle || toy->parent() == middle.get()) return;
    // Reads the place on screen before the change of parent and converts it back afterwards;
    // without this the toy would jump by the offset between the two layers.
    auto c = toy->parent() ? toy->parent()->local_to_content(toy->x, toy->y) : pd::Vec2{toy->x, toy->y};
    middle->insert(toy);
    auto l = middle->content_to_local(c.x, c.y);
    toy->x = l.x;
    toy->y = l.y;
  }
};

// Dereferences `extra` without a check, so it must hold the state set by build_bedroom(); hooks
// that may run without it test `s.extra` first.
Bedroom& bedroom_of(RoomScene& s) { return *std::static_pointer_cast<Bedroom>(s.extra); }

void build_bedroom(RoomScene& s) {
  auto st = std::make_shared<Bedroom>();
  st->scene = &s;
  s.extra = st;
  // The callbacks below capture this bare pointer. It stays valid because the scene's `extra`
  // keeps the state, so that must not be reset while one of them can still run.
  Bedroom* b = st.get();
  auto& room = *s.room;
  auto middle = room.layer("middle");
  // Edit mode asks the pet lying awake in the bed what it does after a change.
  room.select_bed_action = [b] { b->select_bed_action(std::nullopt, false); };

  auto shelf = inv::new_bedroom_toy_shelf(room.slot_id("toy_shelf"), kBedX + 10, kFloorLine - 120, middle.get());
  shelf->fields["idx"] = "toy_shelf";
  (*room.items)["toy_shelf"] = shelf;
  // The bedroom's painting hangs at three quarters of its size; letting it go
  // sends the pet's eyes back to rest.
  if (auto painting = std::dynamic_pointer_cast<inv::Painting>(room.item("painting"))) {
    painting->xScale = painting->yScale = 0.75f;
    painting->options.callback = [b](float) {
      if (auto p = b->pet()) {
        p->set_eyes_target(nullptr);
        p->reset_eyes();
      }
    };
  }

  inv::BedParams bp;
  bp.id = room.slot_id("bed");
  bp.x = kBedX;
  bp.y = kFloorLine;
  bp.group = middle.get();
  bp.bed_callback = [b](const TouchEvent& e) {
    // Only a pet on the floor is sent to bed by a tap; one already lying there or being carried is
    // left alone.
    if (e.phase != "began" || b->visiting() || b->state() != "floor") return true;
    if (!allow_sleep_with_needs() && !lib_stats::health_priority().is_null()) {
      if (auto p = b->pet()) p->speak("hospital");
    } else {
      b->put_cat_in_bed(true, std::nullopt);
    }
    return true;
  };
  auto bed = inv::new_bedroom_bed(std::move(bp));
  bed->fields["idx"] = "bed";
  (*room.items)["bed"] = bed;
  // The blanket covers the pet lying in the bed.
  if (auto blanket = room.item("blanket")) {
    (*bed->layers)["blanket"]->insert(blanket);
    blanket->x = 0;
    blanket->y = -25;
  }

  auto drawer_lamp = room.item("lamp_drawer");
  // The toy and the lamp stand on this drawer, 15 to its left and right: 280 and 310 at the
  // default. The fallback equals the drawer's x in the slot list.
  const float lx = drawer_lamp ? drawer_lamp->x : 295;
  inv::ToyParams tp;
  tp.id = room.slot_id("toy");
  tp.x = lx - 15;
  tp.y = kFloorLine - 35;
  tp.group = middle.get();
  // Brings a picked up toy into the front layer without moving it on screen, so that it is drawn
  // over the middle of the room while dragged. toy_dropped() takes it from there.
  tp.began_callback = [b](const inv::NodePtr& toy) {
    auto front = b->room().layer("front");
    if (front && toy->parent()) {
      auto c = toy->parent()->local_to_content(toy->x, toy->y);
      front->insert(toy);
      auto l = front->content_to_local(c.x, c.y);
      toy->x = l.x;
      toy->y = l.y;
    }
    if (auto p = b->pet()) {
      p->set_eyes_target(toy);
      if (p->current_state == "floor") gated("pick_up_toy");
    }
  };
  tp.ended_callback = [b](const inv::NodePtr& toy) { b->toy_dropped(toy); };
  // The shelf keeps showing every toy but the one out.
  tp.edit_callback = [b](const Json& old_id, const Json& new_id) {
    if (auto shelf = b->get<inv::Furniture>("toy_shelf")) inv::swap_toy(*shelf, old_id, new_id);
  };
  auto toy = inv::new_bedroom_toy(std::move(tp));
  toy->fields["idx"] = "toy";
  (*room.items)["toy"] = toy;

  inv::LampParams lp;
  lp.id = room.slot_id("lamp");
  lp.x = lx + 15;
  lp.y = kFloorLine - 35;
  lp.group = middle.get();
  lp.callback = [b](bool quiet) { b->lamp_switched(quiet); };
  auto lamp = inv::new_bedroom_lamp(std::move(lp));
  lamp->fields["idx"] = "lamp";
  (*room.items)["lamp"] = lamp;

  auto drawer = room.item("drawer");
  // The clock and the books share this drawer, 18 to its left and right: 347 and 383 at the
  // default, again the x of its slot.
  const float dx = drawer ? drawer->x : 365;
  inv::ClockParams cp;
  cp.id = room.slot_id("clock");
  cp.x = dx - 18;
  cp.y = kFloorLine - 39;
  cp.group = middle.get();
  cp.callback = [b] {
    auto p = b->pet();
    if (!p) return;
    if (p->current_state == "floor") gated("touch_clock");
    else if (p->current_state == "bed") b->wake_up(true);
    task("set_alarm");
  };
  cp.ring_callback = [b] {
    if (b->pet()) b->check_sleep();
  };
  auto clock = inv::new_bedroom_clock(std::move(cp));
  clock->fields["idx"] = "clock";
  (*room.items)["clock"] = clock;

  inv::BooksParams bk;
  bk.x = dx + 18;
  bk.y = kFloorLine - 39;
  bk.group = middle.get();
  bk.callback = [] {};
  bk.jump_callback = [b] {
    auto p = b->pet();
    if (b->visiting() || !p || p->current_state != "bed") return;
    if (sleeping()) {
      b->wake_up(true);
    } else {
      p->speak(nullptr);
      // Used both when the reading ends and when it is denied, so the pet goes back to a fitting
      // bed action either way.
      auto again = [b](const Json&) { b->select_bed_action(std::nullopt, false); };
      gated("read_book", {{"food_priority", true},
                          {"deny_action", "deny_action_bed"},
                          {"anim_callback", stats_callbacks::hold(again)},
                          {"deny_callback", stats_callbacks::hold(again)}});
    }
    b->hint(false);
  };
  (*room.items)["books"] = inv::new_bedroom_books(std::move(bk));

  // Drawers and the wardrobe.
  for (const char* key : {"lamp_drawer", "drawer"}) {
    auto f = std::dynamic_pointer_cast<inv::Furniture>(room.item(key));
    if (!f) continue;
    // The key is turned into a string first, as comparing two `const char*` would compare
    // addresses and not text.
    const std::string prefix = std::string(key) == "lamp_drawer" ? "open_bedroom_lamp_" : "open_bedroom_clock_";
    f->options.callback = [b, prefix](const inv::NodePtr& target, const Json&) {
      auto part = std::dynamic_pointer_cast<inv::FurniturePart>(target);
      auto p = b->pet();
      // Only opening counts, not closing, and with the pet in bed the task does not advance
      // either.
      if (!part || !part->opened || !p || p->current_state == "bed") return;
      if (p->current_state == "floor") raise("open_drawer");
      task("open_drawers", {{"subtask", prefix + part->name}});
    };
  }
  if (auto w = std::dynamic_pointer_cast<inv::Furniture>(room.item("wardrobe"))) {
    // Weak, because the callback is stored in the wardrobe itself: a shared pointer would make it
    // own itself and it would not be freed.
    std::weak_ptr<inv::Furniture> ww = w;
    w->options.callback = [b, ww](const inv::NodePtr& target, const Json& cb) {
      auto wardrobe = ww.lock();
      auto part = std::dynamic_pointer_cast<inv::FurniturePart>(target);
      // The callback may name one part or the wardrobe as a whole; `open` is taken from whichever
      // was touched, and it also shows or hides the store button.
      const bool open = part ? part->opened : (wardrobe && wardrobe->opened);
      if (!b->visiting())
        if (auto& hud = home_lib_interface::module().main_interface)
          hud->show_store_button({{"which", "clothes"},
                                  {"mode", open},
                                  {"offset_y", cb.is_object() ? cb.value("store_button_offset_y", 0.0) : 0.0},
                                  {"log_event_name", "shop_wardrobe_click"}});
      if (open && b->state() == "floor") raise("open_wardrobe");
    };
  }

  // Only in the player's own home; code that uses the bag must therefore allow for its absence, as
  // the edit hook does.
  if (!room.friend_mode) {
    inv::BagParams bag;
    bag.x = 80;
    bag.y = 312;
    bag.group = room.layer("front").get();
    bag.on_open = [] {
      if (auto& hud = home_lib_interface::module().main_interface)
        hud->button_handler({{"target", {{"name", "button_buy"}, {"which", "clothes"}, {"no_transition", true}}}});
    };
    auto b = inv::new_bedroom_bag(std::move(bag));
    b->isVisible = !home_lib_interface::flags().keep_edit_mode;
    (*room.items)["bag"] = b;
  }

  // The dark room: lit by the lamp, or black without it.
  const auto& m = pd::stage().metrics();
  auto dl = room.layer("darkness");
  auto lit = pd::new_image(dl.get(), "images/home/bedroom/bdr_darkness.png", m.actualContentWidth, m.actualContentHeight);
  lit->x = room.scr.cx;
  lit->y = m.contentHeight / 2;
  lit->name = "darkness";
  (*room.items)["darkness"] = lit;
  auto black = pd::new_rect(dl.get(), room.scr.cx, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  black->tint = {0, 0, 0, 1};
  black->alpha = 0.6f;
  black->name = "total_darkness";
  (*room.items)["total_darkness"] = black;

  const Json saved = lib_stats::get_game_data("bedroom_lamp_on");
  if (!saved.is_null() && !saved.is_number()) inv::debug("bedroom: bedroom_lamp_on is " + saved.dump());
  // Done after the lamp and both darkness pictures are in the room's items, so set_darkness() can
  // find them. Only a saved 1 switches the lamp on; a missing record leaves it off.
  lamp->switch_on(saved == 1, true);
  const Json in_bed = lib_stats::get_game_data("bedroom_toy_in_bed");
  if (!in_bed.is_null() && !in_bed.is_number()) inv::debug("bedroom: bedroom_toy_in_bed is " + in_bed.dump());
  if (!home_lib_interface::flags().shop_mode && in_bed == 1) bed->insert_toy(toy, {}, true);
}

// Where the pet is placed on entry, by its sleep state.
void place_pet(RoomScene& s) {
  auto& b = bedroom_of(s);
  auto p = b.pet();
  if (!p) return;
  // Checks `extra` on every touch because the pet may be touched while the scene holds no room
  // state; false then leaves the touch to the pet.
  p->touch_override = [&s](const Json& e) { return s.extra && bedroom_of(s).character_touch(e); };
  const bool asleep = sleeping(), in_bed = lib_stats::get_game_data("in_bed", true) == 1;
  if (asleep) {
    if (!b.get<inv::Bed>("bed")) inv::debug("bedroom: the pet sleeps but the room has no bed");
    // A sleeping pet lies in its bed whatever `in_bed` says, but sleeps on
    // deeply only where the record has it lying there.
    const bool deep = sleep_need() < kMaxSleep && b.ready_to_sleep(in_bed);
    // False here means waking up, not light sleep: with a sleep need of 100, or with the lamp on,
    // the pet is laid down awake and the sleeping flag is cleared.
    b.put_cat_in_bed(true, deep);
    return;
  }
  // An awake pet recorded in the bed is laid there with the choice left open, so it may fall
  // asleep at once if the room is dark.
  if (in_bed) b.put_cat_in_bed(true, std::nullopt);
  else raise("idle", {{"to_setup", true}, {"speak", false}});
  // The frame's facing: the way the player moved, turned round in a friend's home.
  int dir = home_lib_interface::flags().scene_direction >= 0 ? 1 : -1;
  if (s.room->friend_mode) dir = -dir;
  // Repeats the 0.8 that put_cat_in_bed() gave the pet in the bed; with 1.0 it would come out
  // stretched sideways.
  p->set_char_flip(true, static_cast<float>(dir) * (in_bed ? 0.8f : 1.0f));
}

}  // namespace

const RoomDef& bedroom_def() {
  // Built once on first use and kept for the program's life, so the returned reference stays
  // valid. The hooks capture nothing and find their room through the scene they are given.
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_bedroom";
    r.room_name = "bedroom";
    r.floor_kind = "bedroom";
    r.bin = "hideable";
    r.slots = {{"window", "window", 330, 100, "back", "bedroom_window_cover"},
               {"curtain", "furniture", 330, 185},
               {"painting", "painting", 60, 95},
               {"lamp_drawer", "furniture", 295, 245, "middle"},
               {"blanket", "furniture", 153, 245, "middle"},
               {"drawer", "furniture", 365, 245, "middle"},
               {"wardrobe", "furniture", 440, 245, "middle"},
               {"carpet", "furniture", 240, 290, "middle"}};
    // The painting and the window hang high: their sticks hang down, with
    // their bars below them, clear of edit mode's shop tabs; the wardrobe's
    // bar opens leftwards, inside the screen's right edge. The bed, the toy
    // and the toy shelf are built by the room itself, not from its slots, so
    // their sticks are listed here: the bed's beside the blanket's, the toy's
    // above the toy parked on its drawer, the shelf's hanging down from above the shelf, its bar below.
    r.edit_exceptions = {{"painting", {{"x", 40}, {"y", 5}, {"r", true}}},
                         {"window", {{"x", 15}, {"y", -38}, {"r", true}}},
                         {"wardrobe", {{"x", 0}, {"y", -30}, {"offset_x", -40}}},
                         {"bed", {{"x", -55}, {"y", -30}}},
                         {"toy", {{"x", 0}, {"y", -30}}},
                         {"toy_shelf", {{"x", 0}, {"y", -30}, {"r", true}}}};
    // Mended: left of the centre, clear of the lamp on its drawer, whose pole would stand up out of the
    // pet's head at the centre and hide the toy beside it.
    r.pet_x = 205;
    r.pet_y = 289;
    r.gift_box_x = 70;
    r.pet_no_flip = true;
    r.pet_no_autoplay = true;
    r.on_build = build_bedroom;
    // Edit mode: the toy leaves the bed for its home and the bag hides;
    // after it the toy goes back into a bed it was saved in.
    r.on_edit = [](RoomScene& s, bool on) {
      if (!s.extra) return;
      auto& b = bedroom_of(s);
      auto toy = b.get<inv::BedroomToy>("toy");
      auto bed = b.get<inv::Bed>("bed");
      if (on && toy) {
        b.toy_home(toy);
        // No callback is passed, so the saved `bedroom_toy_in_bed` keeps its value and the branch
        // below can put the toy back after editing.
        toy->park({}, true);
      } else if (toy && bed && lib_stats::get_game_data("bedroom_toy_in_bed") == 1) {
        bed->insert_toy(toy, {}, true);
      }
      if (auto bag = s.room->item("bag")) bag->isVisible = !on;
    };
    r.on_pet = place_pet;
    // The dreams end with the pet they belonged to, whether a new one shows or not.
    r.on_pet_gone = [](RoomScene& s) {
      if (s.extra) bedroom_of(s).set_dreaming(false);
    };
    r.scene_functions = [](RoomScene& s) {
      // The HUD asks before any of its buttons: a friend's visit ends the dreams.
      s.functions["on_interface_event"] = [&s](const Json& event) {
        const Json target = event.is_object() ? event.value("target", Json()) : Json();
        if (s.extra && target.is_object() && target.value("name", "") == "button_friend") bedroom_of(s).set_dreaming(false);
        return Json();
      };
    };
    r.floor_tap = [](RoomScene& s, const TouchEvent& e) { return bedroom_of(s).floor_tap(e); };
    r.on_reset = [](RoomScene& s, const Json&, bool after) {
      // Any hint still waiting from before the reset is dropped once the reset is done.
      if (after && s.extra) bedroom_of(s).hint(false);
    };
    r.set_darkness = [](RoomScene& s) {
      if (s.extra) bedroom_of(s).set_darkness();
    };
    r.on_cover_end = [](RoomScene& s) {
      if (!s.extra) return;
      if (auto p = bedroom_of(s).pet()) {
        p->reset_eyes();
        p->set_follow_eyes(false);
      }
      // The cover has come to rest, so the light is final and decides whether the pet falls asleep
      // or wakes.
      bedroom_of(s).check_sleep();
    };
    r.on_hide = [](RoomScene&) {
      // A pet lying awake loses its place in the bed when the room is hidden and stands on the
      // floor next time; a sleeping one keeps it.
      if (!sleeping()) lib_stats::set_game_data("in_bed", nullptr, true);
    };
    r.on_destroy = [](RoomScene& s) {
      if (!s.extra) return;
      auto& b = bedroom_of(s);
      // Stops the dream timer first, as its callback works on the state that goes with the room.
      b.set_dreaming(false);
      inv::init_potions_eat_particles({.destroy = true});
      home_lib_interface::release_video(b.video_token);
      // The blanket goes with the room as its own item.
      if (auto blanket = s.room->item("blanket")) s.room->insert(blanket);
    };
    return r;
  }();
  return d;
}

}  // namespace home_rooms
