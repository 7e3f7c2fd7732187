// The results screen of a round: best scores in "scores.dat", the coin
// reward, the round's reports, the double-coins offer, the interstitial step
// and the buttons home, restart and leaderboard.
#include <cmath>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/dialog_double_coins.hpp"
#include "game/ui/interface_style.hpp"
#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_lib_ui {

namespace display = platform::display;
using namespace minigame_parts;

// --- Best scores --------------------------------------------------------------------------

namespace scores {
namespace {

void dbg(const std::string& s) { platform::log::debug("MINIGAME_SCORES", s); }

// The file's object; a file that holds anything else was kept aside by
// loadTable, and counts as empty. Entries that are no number count as absent,
// told in one line the first time the file is read so.
Json load_object() {
  // A file that is absent or unusable gives an empty object, so the callers can look up and add
  // entries without a test.
  Json table = utils::loadTable(kFile, platform::fs::Folder::Documents, utils::Shape::Object).value_or(Json::object());
  static std::string told;
  std::string wrong;
  for (const auto& [scene, value] : table.items())
    if (!value.is_number()) wrong += (wrong.empty() ? "" : ", ") + scene;
  // The static text holds the last list of bad entries, so the same list is told once although the
  // file is read at every lookup; a changed list is told again.
  if (!wrong.empty() && wrong != told) platform::text::tell_wrong_fields("MINIGAME_SCORES", kFile, wrong + " (not a score)");
  told = wrong;
  return table;
}

// Reads one scene's score out of a loaded table; an absent entry and one that is no number both
// give nullopt.
std::optional<double> entry(const Json& table, std::string_view scene) {
  auto it = table.find(std::string(scene));
  if (it == table.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

// Reads the file anew at each call, so it sees what store_if_best has written.
std::optional<double> best(std::string_view scene_name) { return entry(load_object(), scene_name); }

// Returns whether the score is now the best one, and hands the old best back through `previous`
// even when it returns false.
bool store_if_best(std::string_view scene_name, double score, std::optional<double>* previous) {
  Json table = load_object();
  auto old = entry(table, scene_name);
  if (previous) *previous = old;
  // A zero is not written, so a round without points leaves no entry and is no record, even the
  // first time.
  if (score == 0) return false;
  // A tie counts as a best: with 50 stored, 50 is written again and returns true, while 49 returns
  // false.
  if (old && *old > score) return false;
  table[std::string(scene_name)] = score;
  // A failed write is only logged; the round still counts as a best.
  if (!utils::saveTable(table, kFile)) dbg(std::string("could not write ") + kFile);
  return true;
}

}  // namespace scores

// --- Game over ----------------------------------------------------------------------------

namespace {

// Falls back to `otherwise` when the session is no object, lacks the key or holds something other
// than a boolean, so a 1 or "true" does not count as set.
bool session_flag(const char* key, bool otherwise) {
  const Json& s = globals().session;
  return s.is_object() && s.contains(key) && s[key].is_boolean() ? s[key].get<bool>() : otherwise;
}

// A number or a text that is wholly a number ("3"); anything else ("3x") gives 2.
double double_coins_factor_setting() { return settings::number("minigame_double_coins_factor", 2); }

}  // namespace

// Needs both the startup switch and a loaded library; the score, achievement and leaderboard steps
// below test it first.
static bool game_services() { return startup_globals().gamenetworks && lib_gamenetworks::loaded(); }

// The game's own row decides first. Only when it says no is the current scene asked, and an answer
// that is no boolean counts as no.
bool MinigameUI::can_restart() const {
  if (row.can_restart) return true;
  auto* sc = platform::scene::current();
  if (sc && sc->has_function("can_restart_override")) {
    Json r = sc->call("can_restart_override");
    return r.is_boolean() && r.get<bool>();
  }
  return false;
}

void MinigameUI::submit_score_to_game_network(double score, const std::string& name) {
  // Games without a leaderboard are left out here, so callers need not test for it.
  if (!game_services() || !row.has_leaderboards) return;
  // The score goes out as a whole number, so 12.5 is sent as 13.
  lib_gamenetworks::submit_score(name, std::round(score));
}

// Setting the same key twice keeps the later value; log_minigame_round sends these entries along,
// so they must be set before it runs.
void MinigameUI::set_round_info(const std::string& key, const Json& value) { round_info[key] = value; }

void MinigameUI::log_minigame_round(int coins, const std::string& reason, double score) {
  // Only the first call for a round is logged, so a round saved early and then ended does not
  // count twice.
  if (round_logged) return;
  round_logged = true;
  end_pause_clock();
  Json p = {{"minigame_played", scene_name},
            {"minigame_coins_earned", coins},
            {"minigame_play_time", (now() - start_time) / 1000.0},
            {"minigame_end_reason", reason.empty() ? "game_over" : reason},
            {"minigame_continues", continues_used.value_or(0)},
            {"minigame_score", score}};
  // Added after the fixed fields, so an entry with the same name replaces one: the key "score"
  // would take the place of minigame_score.
  for (auto it = round_info.begin(); it != round_info.end(); ++it) p["minigame_" + it.key()] = it.value();
  utils::logEvent("minigames", p);
}

// Books a round's reward and reports it, for game_over and force_save_score alike. The daily
// challenge and install events at the end go out on both paths, milking or not.
void MinigameUI::game_over_increase_stats(int coins, double score, std::optional<int> lvl, bool is_hiscore,
                                          bool from_game_over, const std::string& reason) {
  // Milking pays into the food store instead of coins, and skips both the coin achievements and
  // the round log.
  if (row.milking) {
    lib_stats::inc_food_qty(2, coins);
    utils::logEvent("minigame_milk", {{"minigame_milk", {{"value", std::to_string(coins)}, {"kind", "string"}}}});
  } else {
    // Silent only when nothing was earned and the round was saved without the results screen; a
    // normal end with 0 coins still reports did_earn_coins as 0.
    const bool silent = coins == 0 && !from_game_over;
    lib_stats::inc_stats_data("coins", coins, true, "minigames", silent, scene_name);
    if (game_services()) {
      lib_gamenetworks::increment_achievement("achievement_money_maker", coins);
      lib_gamenetworks::submit_event("event_earn_coins", coins);
    }
    log_minigame_round(coins, reason, score);
    if (!silent) utils::logEvent("minigame_earned_any_coins", {{"did_earn_coins", coins > 0 ? 1 : 0}});
  }
  auto& bus = platform::input::bus();
  bus.dispatch("daily_challenge", {{"task", "minigame_end"},
                                   {"score", score},
                                   {"level", lvl ? Json(*lvl) : Json()},
                                   {"is_hiscore", is_hiscore},
                                   {"earned", coins},
                                   {"minigame_name", scene_name}});
  bus.dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "minigame_played"}});
}

// Books the round as game_over does, but changes no state and shows no screen. It has no guard
// against a second call: each one adds the coins again, and only the round log is held to once.
void MinigameUI::force_save_score(const std::string& reason) {
  const double score = last_score();
  const double divisor = row.score_to_coins_override.value_or(100);
  int coins = score_to_coins(score, multiply, divisor, row.milking);
  // The coin factor applies to coins alone, so milk is not multiplied.
  if (!row.milking) coins *= lib_stats::get_minigame_coins_factor();
  std::optional<int> lvl;
  if (row.show_level) lvl = level;
  // stored_best receives the record from before this round, not the new one.
  bool is_best = scores::store_if_best(scene_name, score, &stored_best);
  if (score != 0) submit_score_to_game_network(score, scene_name);
  game_over_increase_stats(coins, score, lvl, is_best, false, reason);
}

void MinigameUI::game_over() {
  // Either state means the round is already over, so a late second call adds no coins and builds
  // no second screen.
  if (current_state == "game_over" || current_state == "back_pressed") return;
  // Lets go of any held touch, so that a drag from the round does not keep the focus from the
  // results' buttons.
  platform::input::set_focus(nullptr, -1);
  // The offer to continue is withdrawn with its listener and timer, so that neither can act on a
  // round that has ended.
  platform::input::bus().remove(continue_video_listener);
  continue_video_listener = 0;
  cancel_timer("continue_video_wait");
  current_state = "game_over";
  const double score = last_score();
  highscore = scores::store_if_best(scene_name, score, &stored_best);
  if (score != 0) submit_score_to_game_network(score, scene_name);
  const double divisor = row.score_to_coins_override.value_or(100);
  const int base = score_to_coins(score, multiply, divisor, row.milking);
  const int factor = row.milking ? 1 : lib_stats::get_minigame_coins_factor();
  // A base of 12 with factor 2 gives a total of 24 and counts as boosted. With base 0 or factor 1
  // both are equal, and no stamp appears.
  const int total = base * factor;
  const bool boosted = base < total;
  coins_earned = total;
  // build_results runs only after the fade, so the two values it needs are kept in the fields; the
  // total is in coins_earned.
  fields["base_coins"] = base;
  fields["boosted"] = boosted;
  std::optional<int> lvl;
  if (row.show_level) lvl = level;
  // The reward is booked before the screen appears, so leaving during the fade loses no coins.
  game_over_increase_stats(total, score, lvl, highscore, true, end_reason.value_or("game_over"));

  auto over = display::new_group(this);
  over->name = "over_group";
  (*items)["over_group"] = over;
  if (groups && groups->count("main_ui")) (*groups)["main_ui"]->isVisible = false;
  auto bg = item("full_bg");
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  // The weak pointer lets the fade end harmlessly if the screen has been removed meanwhile.
  auto next = [w] {
    if (auto s = w.lock()) s->build_results();
  };
  platform::anim::TransitionParams p;
  // A hidden backdrop fades in from 0 over 350 ms. One already on screen gets a transition of 1
  // ms, so both cases go on through the same on_complete.
  if (bg && !bg->isVisible) {
    bg->alpha = 0;
    bg->isVisible = true;
    p.time = 350;
  } else {
    p.time = 1;
  }
  p.props = {{"alpha", 0.5}};
  p.on_complete = [next](const auto&) { next(); };
  if (bg) add_transition("full_bg_fade", bg, p);
  else next();
}

void MinigameUI::build_results() {
  // Everything shown here comes from what game_over stored; no coins are credited in this method
  // itself.
  const double score = last_score();
  const int base = fields.value("base_coins", 0);
  const int total = coins_earned;
  const bool boosted = fields.value("boosted", false);

  // Double-coins offer.
  const bool allowed = session_flag("show_video", true) &&
                       home_lib_interface::is_rewarded_video_level_enabled(std::string("double_reward_level"), scene_name);
  bool ready = false;
  std::string reason = "videos disabled";
  if (allowed) {
    auto a = lib_ads::is_video_ready("minigame_game_over_video");
    ready = a.ready;
    reason = a.reason;
  }
  game_over_time = now();
  video_not_shown_reason = reason;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  // The listener only notes when a video becomes ready and then removes itself. It does not bring
  // the button in later, since the offer is settled from `ready` just below.
  if (allowed && !ready) {
    auto& bus = platform::input::bus();
    bus.remove(preload_listener);
    preload_listener = bus.add("rewarded_video_event", [w](const Json& e) {
      auto s = w.lock();
      if (!s || e.value("action", "") != "preload") return false;
      if (session_flag("show_video", true) && lib_ads::check_is_video_ready("minigame_game_over_video").ready) {
        s->double_coins_video_ready_time = now();
        platform::input::bus().remove(s->preload_listener);
        s->preload_listener = 0;
      }
      return false;
    });
  }
  // Without coins there is nothing to double, and milk is not offered for doubling.
  const bool with_double = total > 0 && !row.milking && ready;
  double_coins_shown = with_double;

  const auto& m = display::stage().metrics();
  auto over = item("over_group");
  over->to_front();
  over->x = m.contentWidth / 2;
  over->y = m.contentHeight / 2;
  // The offer makes the box 41 higher. The title then stands at -127.5 instead of -107.5, which
  // leaves about the same gap to the top edge.
  const float H = with_double ? 300 : 259;
  const float up = with_double ? -20 : 0, down = with_double ? 20 : 0;
  (*items)["over_rect"] = new_round_box(over.get(), 235, H, "over_rect");
  // Rows sit where the plain box has them; the double-coins button moves
  // those above it up and those below it down.
  float y = -259.0f / 2 + 22 + up;
  (*items)["over_text"] = new_label(over.get(), end_title.value_or(text("mng_game_over")), 0, y, 16, "over_text");
  display::new_image(over.get(), std::string(kUiFolder) + "ui_mg_line.png", 155, 1)->y = y + 16;
  y += 38;
  // A language whose sentence puts the number first marks the entry with
  // `swap_texts`: the number then stands above the label.
  const Json& earned = globals().curr_lang.is_object() ? globals().curr_lang.value("mng_you_earned", Json()) : Json();
  // A plain text entry is no object, so it reads as not swapped and the number stands 26 below the
  // label.
  const bool swap = earned.is_object() && earned.value("swap_texts", false) == true;
  new_label(over.get(), text("mng_you_earned"), 0, swap ? y + 26 : y, 13.5f, "you_earned");
  // The number starts at the base, for example 12 of 24; the stamp below is handed the total as
  // its final value.
  auto coins_text = new_label(over.get(), std::to_string(base), 8, swap ? y : y + 26, 25, "coins_text");
  y += 26;
  coins_text->fields["last_coins"] = base;
  (*items)["coins_text"] = coins_text;
  auto coin = display::new_image(over.get(),
                                 row.milking ? std::string(kInterfaceFolder) + "ui_milk_icon.png"
                                             : std::string(kUiFolder) + "ui_mg_big_coins.png",
                                 20, 20);
  coin->name = "score_coin";
  coin->y = coins_text->y;
  (*items)["score_coin"] = coin;
  // The coin icon stays left of the number, and the stamp beside it, when
  // the number changes width.
  auto fix_coin = [w] {
    auto s = w.lock();
    if (!s) return;
    auto t = s->item("coins_text"), c = s->item("score_coin");
    // Places the coin 14 left of the number's left edge: with x 8 and a width of 40 it comes to
    // -26.
    if (t && c) c->x = t->x - t->width() / 2 - 14;
    // The items are looked up at each call, so this also works before the stamp exists; the cast
    // of a null item gives null.
    if (auto st = std::dynamic_pointer_cast<home_lib_interface::CoinsFactorStamp>(s->item("coins_factor_stamp")))
      st->update_position();
  };
  fix_coin();
  if (with_double) {
    home_lib_interface::DoubleCoinsParams dp;
    dp.y = y + 34;
    dp.group = over;
    dp.coins_text = coins_text;
    dp.reward_factor = double_coins_factor_setting();
    dp.log_rv_reward = "double_minigame_coins";
    dp.log_kind = "double_minigame_coins";
    dp.is_minigame_achievement = true;
    dp.emitter_y = y;
    dp.ui_fix_callback = fix_coin;
    auto b = home_lib_interface::new_double_coins_button(dp);
    // The factor is read back from the button, so the screen keeps the one the button really uses.
    double_coins_factor = b->reward_factor;
    // Stays hidden until land_double_coins drops it in, after the interstitial step.
    b->isVisible = false;
    (*items)["double_coins_button"] = b;
    y += 44;
  }
  if (boosted) {
    home_lib_interface::StampParams sp;
    // The factor is worked out from the amounts, 24 / 12 = 2. The max guards the division,
    // although a base of 0 is not boosted in the first place.
    sp.factor = static_cast<double>(total) / std::max(1, base);
    sp.group = over;
    sp.x = coins_text->x + coins_text->width() / 2 + 4;
    sp.y = coins_text->y;
    sp.coins_text = coins_text;
    sp.final_coins = total;
    sp.emitter_y = coins_text->y;
    sp.ui_fix_callback = fix_coin;
    auto stamp = home_lib_interface::new_coins_factor_stamp(sp);
    (*items)["coins_factor_stamp"] = stamp;
    stamp->play(600);
  }
  y += 30 + down;
  // A new record takes precedence over a won round, which is recognised by an end title.
  const std::string result = highscore   ? text("mng_new_hiscore")
                             : end_title ? text("mng_you_win")
                                         : text("mng_try_again");
  (*items)["result_text"] = new_label(over.get(), result, 0, y, 16, "result_text");
  display::new_image(over.get(), std::string(kUiFolder) + "ui_mg_line.png", 155, 1)->y = y + 14;
  y += 32;
  // stored_best is the record before this round, so the larger of the two is right either way: 80
  // before and 95 now shows 95, 80 and 60 shows 80.
  const double best = std::max(score, stored_best.value_or(0));
  // Half the width of the score table. A label measuring 140 and a best of five characters give 91
  // + 20 = 111; short texts keep at least 65. Labels start at the left edge and values end at the
  // right one.
  const float wcol = std::max(65.0f, 0.65f * display::measure_text(text("mng_hiscore"), font(), 13.5f) +
                                         4 * static_cast<float>(display_host::num_text(best).size()));
  auto row2 = [&](const std::string& key, double value, const std::string& name) {
    auto l = new_label(over.get(), text(key), -wcol, y, 13.5f, name + "_label");
    l->anchorX = 0;
    auto v = new_label(over.get(), display_host::num_text(value), wcol, y, 13.5f, name);
    v->anchorX = 1;
    (*items)[name] = v;
    // Each row moves y down for the next, so the order of the calls is the order on screen.
    y += 20;
  };
  row2("mng_hiscore", best, "end_hiscore");
  row2("mng_score", score, "end_score");
  if (row.show_level) row2("mng_round", level, "end_round");

  // The buttons are placed from the bottom edge, whatever the rows above took: 94.5 in the plain
  // box, 115 with the offer.
  y = H / 2 - 35;
  auto home = new_toggle(over.get(), std::string(kUiFolder) + "ui_mg_button_home.png",
                         std::string(kUiFolder) + "ui_mg_button_home_touch.png", 45, 45, "over_home");
  home->y = y;
  make_button(home, "home");
  // The buttons are built hidden, and show_game_over_buttons reveals them once the interstitial
  // step has answered.
  home->isVisible = false;
  (*items)["over_home"] = home;
  if (can_restart()) {
    auto restart = new_toggle(over.get(), std::string(kUiFolder) + "ui_mg_button_restart.png",
                              std::string(kUiFolder) + "ui_mg_button_restart_touch.png", 45, 45, "over_restart");
    restart->y = y;
    restart->x = 35;
    // Home moves aside only when there is a restart button; alone it stays in the middle.
    home->x = -35;
    make_button(restart, "restart", {{"mode", "game_over"}});
    restart->isVisible = false;
    (*items)["over_restart"] = restart;
  }
  // The leaderboard button, on builds whose game services run online.
  if (game_services() && row.has_leaderboards && session_flag("gpgs", false) &&
      settings::flag("game_services_enabled") && !settings::flag("local_game_services")) {
    auto board = new_toggle(over.get(), std::string(kUiFolder) + "ui_g_leaderboards_big.png", "", 45, 45,
                            "over_leaderboards");
    board->y = y;
    make_button(board, "leaderboards");
    board->isVisible = false;
    (*items)["over_leaderboards"] = board;
    // With three buttons the leaderboard takes the middle, at -70, 0 and 70; with two they stand
    // at -35 and 35.
    if (auto r = item("over_restart")) {
      home->x = -70;
      r->x = 70;
      board->x = 0;
    } else {
      home->x = -35;
      board->x = 35;
    }
  }

  // Sounds and music.
  music(mng_bg_sound().value_or(""), highscore ? 10000.0 : 4000.0);
  sound(highscore ? "mng_stars" : "mng_over");
  if (highscore) {
    std::weak_ptr<MinigameUI> wm = std::static_pointer_cast<MinigameUI>(shared_from_this());
    // Only stored here; show_game_over_buttons calls it, so the medal comes with the buttons and
    // not behind an interstitial.
    highscore_callback = [wm] {
      auto self = wm.lock();
      if (!self) return;
      auto w = wm;
      self->add_timer("badge_show", 500, [w](platform::anim::TimerEvent&) {
        auto s = w.lock();
        if (!s) return;
        // An earlier badge is removed first, so running the callback again leaves one medal.
        s->destroy_item("hiscore_badge");
        auto medal = display::new_image(s->item("over_group").get(), std::string(kUiFolder) + "ui_mg_medal.png", 68, 78);
        medal->name = "hiscore_badge";
        medal->x = 117.5f;
        medal->y = -108;
        // Starts at five times its size, and the bounce brings it down to 1.
        medal->xScale = medal->yScale = 5;
        (*s->items)["hiscore_badge"] = medal;
        bounce(medal, {150, 50, 75, 75}, {0.875, 1.05, 0.95, 1});
        if (!startup_globals().KEY_EVENT_BLOCKED) {
          s->add_timer("medal_sound_delay", 150, [](platform::anim::TimerEvent&) { sound("mng_medal"); });
          s->init_star_particles();
        }
      });
    };
  }
  if (total > 0)
    add_timer("end_coins_sound_delay", 600, [](platform::anim::TimerEvent&) { sound("mng_end_score"); });

  auto step = [w] {
    auto s = w.lock();
    if (!s) return;
    // The answer may come after the screen is gone, so the pointer is locked again inside it. Its
    // flag decides whether the buttons appear or stay hidden.
    game_over_interstitial(*s, s->scene_name, [w](bool show) {
      if (auto s2 = w.lock()) s2->show_game_over_buttons(show);
    });
  };
  // A boosted reward gives the stamp a second before the interstitial step. Meanwhile the buttons
  // are hidden and the back key is off, so the player cannot leave halfway.
  if (boosted) {
    back_button_disabled = true;
    show_game_over_buttons(false);
    add_timer("coins_factor_ads_delay", 1000, [step](platform::anim::TimerEvent&) { step(); });
  } else {
    step();
  }
}

void MinigameUI::show_game_over_buttons(bool show) {
  if (!item("over_group")) return;
  // Hiding also blocks the back key, as an exit during this time would go round the hidden
  // buttons.
  if (!show) {
    for (const char* n : {"over_home", "over_restart", "over_leaderboards", "double_coins_button"})
      if (auto b = item(n)) b->isVisible = false;
    back_button_disabled = true;
    return;
  }
  // A pending timer of this name is dropped, so it cannot start the buttons' bounce a second time.
  cancel_timer("show_game_over_buttons");
  for (const char* n : {"over_home", "over_restart", "over_leaderboards"})
    if (auto b = item(n)) {
      b->isVisible = true;
      b->xScale = b->yScale = 0.0001f;
      bounce(b, {100, 50, 50}, {1.1, 0.95, 1});
    }
  if (highscore_callback) highscore_callback();
  // The offer is not shown again once the coins were doubled. After a new record it waits 800 ms,
  // which lets the medal, due at 500 ms, begin first.
  if (auto b = item("double_coins_button"); b && !coins_were_doubled) land_double_coins(b, highscore_callback ? 800 : 0);
  back_button_disabled = false;
}

// The double-coins button drops in from scale 3 and settles in six steps
// that squash it in turn across and down.
void MinigameUI::land_double_coins(const NodePtr& button, double delay) {
  struct Step {
    double ms, xs, ys;
  };
  // In the first five steps height is the inverse of width, 1.04 by 1 / 1.04, so the button keeps
  // its area while it wobbles; the last one ends at 1 by 1.
  static const Step steps[] = {{150, 1.04, 1 / 1.04}, {150, 1 / 1.035, 1.035}, {140, 1.03, 1 / 1.03},
                               {130, 1 / 1.025, 1.025}, {120, 1.02, 1 / 1.02}, {60, 1, 1}};
  button->isVisible = true;
  button->alpha = 0;
  button->xScale = button->yScale = 3;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  std::weak_ptr<display::Node> wb = button;
  auto step = std::make_shared<std::function<void(std::size_t)>>();
  // The function refers to itself weakly, since a strong pointer inside its own capture would
  // never be freed.
  std::weak_ptr<std::function<void(std::size_t)>> self = step;
  *step = [w, wb, self, delay](std::size_t i) {
    auto s = w.lock();
    auto b = wb.lock();
    // Ends the chain after the sixth step, or earlier if the screen or the button is gone.
    if (!s || !b || i >= std::size(steps)) return;
    platform::anim::TransitionParams p;
    p.time = steps[i].ms;
    // Only the first step waits; a delay on the others would stall the wobble.
    p.delay = i == 0 ? delay : 0;
    p.props = {{"xScale", steps[i].xs}, {"yScale", steps[i].ys}};
    if (i == 0) p.props.push_back({"alpha", 1});
    std::weak_ptr<std::function<void(std::size_t)>> next = self;
    p.on_complete = [next, i](const auto&) {
      // The sound belongs to the moment the button lands, which is the end of the first step.
      if (i == 0) sound("double_coins_drop");
      if (auto n = next.lock()) (*n)(i + 1);
    };
    s->add_transition("double_coins_land_" + std::to_string(i), b, p);
  };
  (*step)(0);
  // This member holds the only lasting strong pointer. Without it the function would die when this
  // method returns, and the button would stop after the first step.
  double_coins_landing = step;
}

void MinigameUI::show_end_buttons(double delay) {
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  // The timer's name is the one level_done cancels, so a level message that comes up in time stops
  // these buttons. The back key is left as it is.
  add_timer("show_buttons", delay, [w](platform::anim::TimerEvent&) {
    auto s = w.lock();
    if (!s) return;
    for (const char* n : {"over_home", "over_restart"})
      if (auto b = s->item(n)) {
        b->isVisible = true;
        b->xScale = b->yScale = 0.0001f;
        bounce(b, {100, 50, 50}, {1.1, 0.95, 1});
      }
  });
}

// Shows the buttons at full size at once, without bounce, medal or double-coins offer, and gives
// the back key free.
void MinigameUI::show_buttons() {
  for (const char* n : {"over_leaderboards", "over_restart", "over_home"})
    if (auto b = item(n)) {
      b->isVisible = true;
      b->xScale = b->yScale = 1;
    }
  back_button_disabled = false;
}

void MinigameUI::rewarded_video_event(const Json& event) {
  if (event.value("action", "") != "playback_ended") return;
  // Without an offer on screen the item is null and so is the cast, which makes the event a no-op.
  auto b = std::dynamic_pointer_cast<home_lib_interface::DoubleCoinsButton>(item("double_coins_button"));
  // Mended: a second video end after a watched one would credit the doubled coins again.
  if (!b || coins_were_doubled) return;
  const bool success = event.value("success", false) == true;
  // The button is told of a failed video too. Only a success sets the flag below, so after a
  // failure the offer can still be taken.
  b->double_game_coins(success);
  if (!success) return;
  coins_were_doubled = true;
  utils::logEvent("minigames_ads", {{"kind", "video"},
                                    {"location", "double_coins"},
                                    {"scene_name", {{"value", scene_name}, {"kind", "string"}}}});
}

void MinigameUI::init_star_particles() {
  namespace particles = platform::particles;
  const auto& m = display::stage().metrics();
  // Emitter and type are found by name, so those of an earlier record are deleted before new ones
  // are made.
  particles::delete_emitter("HiscoreStarEmmiter");
  particles::delete_type("EndParticles");
  particles::TypeSettings t;
  t.images = {std::string(kUiFolder) + "particle_star.png"};
  t.imageWidth = 53;
  t.imageHeight = 50;
  t.alphaStart = 0.9f;
  t.fadeInSpeed = 2;
  t.fadeOutSpeed = -0.4f;
  // Grows with the screen, so that stars on a taller one last longer: a height of 360 gives 1410.
  t.fadeOutDelay = m.actualContentHeight * 6 - 750;
  t.scaleStart = 0.5f;
  t.scaleVariation = 0.5f;
  t.scaleInSpeed = 0.1f;
  t.scaleMax = 1;
  t.emissionShape = particles::Shape::Line;
  t.emissionRadius = m.actualContentWidth;
  // The emitter sits 30 below the visible edge, so stars killed outside the screen would vanish at
  // birth.
  t.killOutsideScreen = false;
  t.lifeTime = 5000;
  t.velocityStart = -100;
  t.velocityVariation = 3;
  t.directionVariation = 360;
  t.additive = true;
  t.wander = true;
  t.wanderAmount = 10;
  t.wanderInterval = 150;
  particles::create_type("EndParticles", t);
  auto e = particles::create_emitter("HiscoreStarEmmiter", m.contentWidth / 2,
                                     m.contentHeight - m.screenOriginY + 30, 0, false, true);
  // Without an emitter the screen simply goes on without stars.
  if (!e) return;
  e->attach("EndParticles", 20, 500, 0);
  if (groups && groups->count("particles")) (*groups)["particles"]->insert(e);
  e->start();
}

// --- Level done ---------------------------------------------------------------------------

void MinigameUI::level_done(bool show, std::function<void()> callback) {
  // Whatever was still pending from before is dropped on showing and on hiding, so an interstitial
  // cannot open over a level that has been resumed.
  cancel_timer("show_buttons");
  cancel_timer("show_interstitial");
  // The group is built at the first call and then only shown and hidden, so its buttons are wired
  // once.
  if (!item("level_done_group")) {
    const auto& m = display::stage().metrics();
    auto g = display::new_group(this);
    g->name = "level_done_group";
    g->x = m.contentWidth / 2;
    g->y = m.contentHeight / 2;
    (*items)["level_done_group"] = g;
    (*items)["level_done_rect"] = new_round_box(g.get(), 225, 124.8f, "level_done_rect");
    auto t = new_label(g.get(), text("mng_cnt_question"), 0, -40, 16, "level_done_title");
    // A long question is shrunk to fit: a width of 250 gives a scale of 0.76.
    if (t->width() > 190) t->xScale = t->yScale = 190 / t->width();
    (*items)["level_done_title"] = t;
    auto line = display::new_image(g.get(), std::string(kUiFolder) + "ui_mg_line.png", 150, 2);
    line->y = -20;
    (*items)["level_done_line"] = line;
    auto home = new_toggle(g.get(), std::string(kUiFolder) + "ui_mg_button_home.png",
                           std::string(kUiFolder) + "ui_mg_button_home_touch.png", 45, 45, "level_done_home");
    home->x = -35;
    home->y = 20;
    make_button(home, "end_game", {{"mode", "level_done"}});
    (*items)["level_done_home"] = home;
    auto play = new_toggle(g.get(), std::string(kUiFolder) + "ui_mg_button_play.png",
                           std::string(kUiFolder) + "ui_mg_button_play_touch.png", 45, 45, "level_done_resume");
    play->x = 35;
    play->y = 20;
    make_button(play, "resume_level");
    (*items)["level_done_resume"] = play;
    g->isVisible = false;
  }
  if (show) {
    // Starts the pause that end_pause_clock closes when the level goes on.
    pause_start_time = now();
    Json n = lib_interstitial_placements::get_param("level_done_every");
    const double every = n.is_number() ? n.get<double>() : 0;
    levels_done += 1;
    // With 3 as the setting and none shown yet, the third level is the first to try. If the
    // placement declines, last_interstitial stays as it was and the fourth level tries again. A
    // missing setting or 0 turns this off.
    if (every > 0 && levels_done - last_interstitial >= every) {
      std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
      // The level number is copied now, since levels_done may have risen when the timer fires.
      const int at = levels_done;
      add_timer("show_interstitial", 1000, [w, at](platform::anim::TimerEvent&) {
        auto s = w.lock();
        if (!s) return;
        if (lib_interstitial_placements::show("level_done_every",
                                              {{"scene_name", {{"value", s->scene_name}, {"kind", "string"}}},
                                               {"level", at}}))
          s->last_interstitial = at;
      });
    }
    auto g = item("level_done_group");
    g->isVisible = true;
    g->to_front();
    if (auto bg = item("full_bg")) bg->isVisible = true;
    raise_minigame(false);
    // Kept until the level is resumed, because the hiding call usually has no callback of its own.
    level_done_callback = std::move(callback);
    current_state = "level_done";
    return;
  }
  end_pause_clock();
  if (auto g = item("level_done_group")) g->isVisible = false;
  if (auto bg = item("full_bg")) bg->isVisible = false;
  current_state = "game";
  raise_minigame(true);
  // A callback given now goes before the stored one, which is then dropped without being called.
  auto cb = callback ? std::move(callback) : std::move(level_done_callback);
  // Cleared before the call, with the state already back to "game", so the callback may itself
  // bring up the next level message and store a new one.
  level_done_callback = nullptr;
  if (cb) cb();
}

}  // namespace minigame_lib_ui
