/*
 * Builds the box shown for a paused or finished match. new_result_dialog picks one of three
 * configurations, and build() lays the box out from top to bottom, with a running height that each
 * block moves down. In "game_over_1" the base coins are multiplied by the coins factor, paid into
 * the stats and shown; a rewarded video may then double them through rewarded_video_event. Nodes
 * are kept in items by name, so callbacks that come later can find them or see that they are
 * absent. Bus listeners and callbacks hold the dialog weakly, and the listeners are removed on
 * destroy.
 */
#include "game/minigames/versus/result_dialog.hpp"

#include <cmath>
#include <iterator>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/interface/dialog_double_coins.hpp"
#include "game/ui/interface_style.hpp"
#include "game/ui/interface_text.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace versus {

namespace display = platform::display;
using namespace minigame_parts;

// A loss pays L whatever the difficulty. With W 24 and difficulty 3 a win gives 72 and a tie 36;
// with W 5 and difficulty 1 a tie gives 2.5, floored to 2.
int result_coins(int winner, int difficulty, int W, int L) {
  if (winner == 1) return W * difficulty;
  if (winner == 2) return L;
  return static_cast<int>(std::floor(difficulty * W * 0.5));
}

// The table takes precedence over the formula. Its rows are ordered win, tie, loss, so the winner
// value (1, 2, or anything else for a tie) has to be mapped to 0, 2 or 1. A missing difficulty
// counts as 1.
int base_coins_of(const DialogParams& p) {
  int difficulty = p.difficulty.value_or(1);
  if (!p.coins_table) return result_coins(p.winner, difficulty, p.win_coins, p.lose_coins);
  if (difficulty < 1 || difficulty > 3) {
    platform::log::debug("VERSUS", "difficulty " + std::to_string(difficulty) + " is outside the coins table; counted as 2");
    difficulty = 2;
  }
  const auto& row = (*p.coins_table)[difficulty - 1];
  return p.winner == 1 ? row[0] : p.winner == 2 ? row[2] : row[1];
}

namespace {

// The winner's two lines: the name over the plain word ("Yellow" over
// "wins!"), or, where the language builds the line around the name ("¡Gana
// %s!"), that one line over an empty one. Without a name (the winning
// striker's picture shows who) the pattern's words alone.
// Kept: the stored language files write the won line as a pattern around the
// name ("%s wins!"), which shown alone would read "%s" to the player.
std::pair<std::string, std::string> winner_lines(const std::optional<std::string>& name) {
  const std::string won = text("mng_match_won");
  const auto at = won.find("%s");
  // No placeholder means the language file holds the plain word, so the name gets the upper line
  // to itself.
  if (at == std::string::npos) return {name.value_or(""), won};
  if (name)
    return {home_lib_interface::get_text("mng_match_won", std::nullopt, std::nullopt, Json::array({*name})), " "};
  std::string alone = won;
  // One neighbouring space goes with the placeholder: "%s wins!" becomes "wins!", and "¡Gana %s!"
  // becomes "¡Gana!" with no gap before the mark.
  if (at + 2 < alone.size() && alone[at + 2] == ' ') alone.erase(at, 3);
  else if (at > 0 && alone[at - 1] == ' ') alone.erase(at - 1, 3);
  else alone.erase(at, 2);
  return {"", alone};
}

double double_coins_factor_setting() {
  // Kept: the build settings table holds this key as a number or as numeric text ("3"), and both are read.
  // A text that is not wholly a number ("3x") gives 2.
  return settings::number("minigame_double_coins_factor", 2);
}

// The player's video switch is on only when it says so: a record without it
// shows the switch off on the settings screen, and offers no video here.
bool session_flag_show_video() {
  const Json& s = globals().session;
  // The tests run in this order so that the value is read only when the key exists and holds a
  // boolean.
  return s.is_object() && s.contains("show_video") && s["show_video"].is_boolean() && s["show_video"].get<bool>();
}

// The drop-in's wobble that keeps the button's area, step by step under
// the owner's transition "double_coins_button".
void wobble(const std::weak_ptr<lib_object::DisplayObject>& owner, const std::weak_ptr<display::Node>& node,
            std::size_t step = 0) {
  // The two scales of a step multiply to 1, and the last step returns to full size. The five steps
  // take 600 ms together.
  static const struct {
    double ms, sx, sy;
  } steps[] = {{150, 1 / 1.035, 1.035}, {140, 1.03, 1 / 1.03}, {130, 1 / 1.025, 1.025}, {120, 1.02, 1 / 1.02}, {60, 1, 1}};
  auto o = owner.lock();
  auto n = node.lock();
  // This ends the chain after the last step, and also as soon as the dialog or the button is gone
  // between two steps.
  if (!o || !n || step >= std::size(steps)) return;
  platform::anim::TransitionParams p;
  p.time = steps[step].ms;
  p.props = {{"xScale", steps[step].sx}, {"yScale", steps[step].sy}};
  p.on_complete = [owner, node, step](const auto&) { wobble(owner, node, step + 1); };
  o->add_transition("double_coins_button", n, p);
}

}  // namespace

ResultDialog::~ResultDialog() { stop_listening(); }

// Runs from both the destroy hook and the destructor. Zero means no listener, so clearing the ids
// makes the second run do nothing.
void ResultDialog::stop_listening() {
  auto& bus = platform::input::bus();
  if (video_listener) bus.remove(video_listener);
  if (close_listener) bus.remove(close_listener);
  video_listener = close_listener = 0;
}

// Uses find because operator[] would insert an empty entry for a name that was not built, such as
// the double coins button without a video.
NodePtr ResultDialog::item(const std::string& name) const {
  auto it = items->find(name);
  return it == items->end() ? nullptr : it->second;
}

// The coin sits 15 left of the centred amount, so it must be placed again whenever the text
// changes width. With the text at 8 and 30 wide the coin goes to -22. build() calls this once; the
// doubling button and the factor stamp call it through their callbacks.
void ResultDialog::fix_coins_row() {
  auto t = item("coins_text");
  if (!t) return;
  if (auto c = item("score_coin")) c->x = t->x - t->width() / 2 - 15;
  if (auto st = std::dynamic_pointer_cast<home_lib_interface::CoinsFactorStamp>(item("coins_factor_stamp")))
    st->update_position();
}

void ResultDialog::build() {
  auto* root = this;
  const bool with_coins = configuration == "game_over_1";
  const int difficulty = params.difficulty.value_or(1);
  if (with_coins) {
    // Amounts handed in by the caller are taken as already paid: they are shown and logged, but
    // the payment further down is skipped.
    if (params.credited_coins) {
      base_coins = params.credited_coins->first;
      final_coins = params.credited_coins->second;
    } else {
      base_coins = base_coins_of(params);
      final_coins = base_coins * lib_stats::get_minigame_coins_factor();
    }
    // Mended: no video offered to double nothing (a coins factor of 0 leaves 0 coins).
    video_available = final_coins > 0 && session_flag_show_video() && lib_ads::is_video_ready("minigame_game_over_video").ready &&
                      home_lib_interface::is_rewarded_video_level_enabled("double_reward_level", params.scene_name);
  }
  // The height has to be final before anything is placed, since the title is measured from the top
  // edge and the buttons from the bottom edge. A coins box with a video offer is 255 + 41 = 296
  // high.
  box_height = configuration == "pause" ? 156 : with_coins ? 255 : 200;
  if (with_coins && video_available) box_height += 41;
  auto bg = add_dim(root);
  bg->name = "bg";
  (*items)["bg"] = bg;
  (*items)["frame"] = add_box(root, "round", 225, box_height, "frame");
  // Coordinates start at the middle of the box, so a height of 296 puts the top edge at -148.
  const float top = -box_height / 2;
  (*items)["title"] =
      new_label(root, text(configuration == "pause" ? "mng_game_paused" : "mng_game_over"), 0, top + 24, 16, "title");
  auto line = display::new_image(root, std::string(kUiFolder) + "ui_mg_line.png", 155, 1);
  line->name = "line";
  line->y = top + 40;
  (*items)["line"] = line;
  std::weak_ptr<ResultDialog> w = std::static_pointer_cast<ResultDialog>(shared_from_this());

  if (configuration == "pause") {
    const float question_y = line->y + 25, buttons_y = question_y + 47;
    auto q = new_label(root, text("mng_quit_question"), 0, question_y, 14, "pause_text");
    (*items)["pause_text"] = q;
    // Long translations are shrunk to 180 and short ones stay as they are: a width of 240 gives a
    // scale of 0.75.
    if (q->width() > 180) q->xScale = q->yScale = 180 / q->width();
    add_button(root, "pause_exit_button", std::string(kUiFolder) + "ui_mg_cancel.png",
               std::string(kUiFolder) + "ui_mg_cancel_touch.png", 27, 27, 225.f / 2 - 8,
               top + 8, "button_resume");
    add_button(root, "button_end_game", std::string(kUiFolder) + "button_tick_45_unactive.png",
               std::string(kUiFolder) + "button_tick_45_active.png", 45, 45, 35,
               buttons_y);
    add_button(root, "button_resume", std::string(kUiFolder) + "button_x_45_unactive.png",
               std::string(kUiFolder) + "button_x_45_active.png", 45, 45, -35,
               buttons_y);
    (*items)["pause_confirm_quit"] = (*items)["button_end_game"];
    (*items)["pause_resume"] = (*items)["button_resume"];
    enabled = true;
    // The pause form stops here, before any coins are paid and before the daily challenge event is
    // sent.
    return;
  }

  // y is where the next block starts. In a box 255 high it begins at -87.5 and the coins row moves
  // it to -17.5; without the coins section the winner follows the title line directly.
  float y = top + 40;
  if (with_coins) {
    auto section = display::new_group(root);
    section->name = "coins_group";
    (*groups)["coins_group"] = section;
    (*items)["coins_title"] = new_label(section.get(), text("mng_you_earned"), 0, y + 20, 13.5f, "coins_title");
    if (params.log_match_result)
      params.log_match_result(final_coins, "game_over",
                              params.winner == 1 ? "win" : params.winner == 2 ? "lose" : "tie", difficulty);
    // A second payment is what the credited_coins test prevents. Logging above and below is
    // outside it and happens either way.
    if (final_coins > 0 && !params.credited_coins) {
      lib_stats::inc_stats_data("coins", final_coins, false, "minigames", false, params.scene_name);
      if (startup_globals().gamenetworks) {
        lib_gamenetworks::increment_achievement("achievement_money_maker", final_coins);
        lib_gamenetworks::submit_event("event_earn_coins", final_coins);
      }
    }
    if (params.log_round) params.log_round(final_coins);
    // The label starts with the base amount, not the final one; the factor stamp created near the
    // end is given the final amount and this label.
    auto coins = new_label(section.get(), std::to_string(base_coins), 8, y + 48, 25, "coins_text");
    coins->tint = {0.95f, 0.6f, 0.1f, 1};
    coins->fields["last_coins"] = base_coins;
    (*items)["coins_text"] = coins;
    auto coin = display::new_image(section.get(), params.coin_folder + "ui_mg_big_coins.png", 20, 20);
    coin->name = "score_coin";
    coin->y = coins->y;
    (*items)["score_coin"] = coin;
    y += 70;
    if (video_available) {
      reward_factor = double_coins_factor_setting();
      home_lib_interface::DoubleCoinsParams dp;
      dp.coins_text = coins;
      dp.reward_factor = reward_factor;
      dp.log_kind = dp.log_rv_reward = "double_minigame_coins";
      dp.is_minigame_achievement = true;
      const float below = params.double_coins_below.value_or(36);
      dp.y = coins->y + below;
      dp.group = section;
      dp.emitter_x = coins->x;
      dp.emitter_y = coins->y - 15;
      dp.ui_fix_callback = [w] {
        if (auto s = w.lock()) s->fix_coins_row();
      };
      auto b = home_lib_interface::new_double_coins_button(dp);
      // The factor is read back from the button, so the dialog holds the value the button really
      // has.
      reward_factor = b->reward_factor;
      (*items)["double_coins_button"] = b;
      // The bus may still call after the dialog has gone, which is why the listener locks a weak
      // pointer first.
      video_listener = platform::input::bus().add("rewarded_video_event", [w](const Json& e) {
        if (auto s = w.lock()) s->rewarded_video_event(e);
        return false;
      });
      // Mended: with the button 48 below the amount, a second line only 40 lower would cross it,
      // so what follows moves down by the extra distance too.
      y += 41 + (below - 36);
    }
    // The coin was created without an x; this call gives it one, now that the amount's width is
    // known.
    fix_coins_row();
    auto line_2 = display::new_image(section.get(), std::string(kUiFolder) + "ui_mg_line.png", 155, 1);
    line_2->name = "line_2";
    line_2->y = y + (video_available ? 1 : 2);
    (*items)["line_2"] = line_2;
  }

  // The winner.
  auto winner_group = display::new_group(root);
  winner_group->name = "winner_group";
  (*groups)["winner_group"] = winner_group;
  display::Node* wg = winner_group.get();
  // The winner's picture has three sources, tried in this order: a list of winners with icons, the
  // marks or chips of two players, and a striker image.
  if (!params.winners.empty()) {
    std::vector<int> won;
    // The list is indexed from 0 but players are numbered from 1, so entry k stands for player k +
    // 1.
    for (std::size_t k = 0; k < params.winners.size(); ++k)
      if (params.winners[k]) won.push_back(static_cast<int>(k) + 1);
    const float n = static_cast<float>(won.size());
    for (std::size_t k = 0; k < won.size(); ++k) {
      auto icon = params.winner_icon ? params.winner_icon(wg, won[k]) : display::new_rect(wg, 0, 0, 35, 35);
      icon->name = "winner_icon_" + std::to_string(won[k]);
      // Icons are 44 apart and centred as a row: one sits at 0, two at -22 and 22, three at -44, 0
      // and 44.
      icon->x = 44 * (0.5f - n / 2) + static_cast<float>(k) * 44;
      icon->y = y + 26;
    }
    const bool one = won.size() == 1;
    // Kept: the language files build the won line around the name ("%s wins!"), so one line carries both.
    const auto lines = one && params.winner_name ? winner_lines(params.winner_name(won[0]))
                                                 : std::pair<std::string, std::string>{text("mng_match_draw"), " "};
    new_label(wg, lines.first, 0, y + 56, 13.5f, "winner_name");
    new_label(wg, lines.second, 0, y + 74, 13.5f, "winner_match");
  } else if (params.striker_image.empty()) {
    const bool marks = static_cast<bool>(params.winner_mark);
    auto chip = [&](int player, float x, float cy) {
      NodePtr c;
      if (marks) {
        c = params.winner_mark(wg, player);
        c->xScale = c->yScale = 0.5f;
        c->name = "winner_mark_" + std::to_string(player);
        // Only the sign of x counts for marks: the tie positions -26 and 26 become -22 and 22, and
        // a lone winner stays at 0. The first mark is stored as "winner_icon", and the second one
        // of a tie as "winner_icon_1".
        x = x < 0 ? -22.f : x > 0 ? 22.f : 0.f;
        (*items)[items->count("winner_icon") ? "winner_icon_1" : "winner_icon"] = c;
      } else {
        c = display::new_image(wg, std::string("images/minigames/minigame_four_in_a_row/chip_") +
                                         std::to_string(player) + ".png",
                               44, 44);
        c->xScale = c->yScale = 0.8f;
        c->name = "winner_chip_" + std::to_string(player);
      }
      c->x = x;
      c->y = cy;
    };
    if (params.winner == 1 || params.winner == 2) {
      chip(params.winner, 0, y + 26);
      // Mended: the second player's cross is drawn pink, so
      // "Red wins!" under it names a colour the child does not see (its chip is red).
      const char* second = marks ? "mng_player_pink" : "mng_player_red";
      const auto lines = winner_lines(text(params.winner == 1 ? "mng_player_yellow" : second));
      new_label(wg, lines.first, 0, y + 56, 13.5f, "winner_name");
      new_label(wg, lines.second, 0, y + 74, 13.5f, "winner_match");
    } else {
      chip(1, -26, y + 26);
      chip(2, 26, y + 26);
      // With marks the draw text is the winner_name label over a blank winner_match; with chips it
      // is winner_match itself and no winner_name exists.
      if (marks) {
        new_label(wg, text("mng_match_draw"), 0, y + 56, 13.5f, "winner_name");
        new_label(wg, " ", 0, y + 74, 13.5f, "winner_match");
      } else {
        new_label(wg, text("mng_match_draw"), 0, y + 56, 13.5f, "winner_match");
      }
    }
  } else {
    auto s = display::new_image(wg, params.striker_image, 96, 88);
    s->name = "winner_striker";
    // Mended: at full size the 96 x 88 picture covers the line above it and the winner's line below.
    s->xScale = s->yScale = 0.5f;
    if (params.winner_name) {
      // Kept: the language tables build the line around the winner's name ("%s wins!"), so the striker's colour names it.
      s->y = y + 26;
      const auto lines = winner_lines(params.winner_name(params.winner));
      new_label(wg, lines.first, 0, y + 56, 13.5f, "winner_name");
      new_label(wg, lines.second, 0, y + 74, 13.5f, "winner_match");
    } else {
      s->y = y + 30;
      // The second line is the right one for both kinds of language file: without a name, the
      // first line is empty in each case.
      new_label(wg, winner_lines(std::nullopt).second, 0, y + 70, 16, "winner_match");
    }
  }

  // Labels are registered afterwards by name because not every branch creates both, hence the null
  // test.
  for (const char* n : {"winner_name", "winner_match"})
    if (auto t = winner_group->find(n)) (*items)[n] = t;

  add_button(root, "button_home", std::string(kUiFolder) + "ui_mg_button_home.png",
             std::string(kUiFolder) + "ui_mg_button_home_touch.png", 45, 45, -35, box_height / 2 - 34);
  add_button(root, "button_restart", std::string(kUiFolder) + "ui_mg_button_restart.png",
             std::string(kUiFolder) + "ui_mg_button_restart_touch.png", 45, 45, 35, box_height / 2 - 34);

  // Sent for both kinds of finished game; without a coins section the earned amount is 0.
  platform::input::bus().dispatch("daily_challenge", {{"task", "minigame_end"},
                                                      {"score", 0},
                                                      {"is_hiscore", false},
                                                      {"earned", with_coins ? final_coins : 0},
                                                      {"minigame_name", params.scene_name}});

  const bool stamp = with_coins && final_coins > base_coins;
  if (stamp) {
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("coins_text"));
    home_lib_interface::StampParams sp;
    // The floor of 1 guards the division when the base is 0. A base of 15 and a final amount of 30
    // give a factor of 2.
    sp.factor = final_coins / std::max(1, base_coins);
    sp.coins_text = t;
    sp.final_coins = final_coins;
    sp.x = t->x + t->width() / 2 + 4;
    sp.y = t->y;
    sp.group = (*groups)["coins_group"];
    sp.emitter_x = t->x;
    sp.emitter_y = t->y - 15;
    sp.ui_fix_callback = [w] {
      if (auto s = w.lock()) s->fix_coins_row();
    };
    auto st = home_lib_interface::new_coins_factor_stamp(sp);
    (*items)["coins_factor_stamp"] = st;
    st->play(600);
  }
  // Has to come after the buttons and the doubling button are in items, because the steps hide and
  // show them by name.
  if (params.interstitial) {
    interstitial_steps(stamp);
  }
  enabled = true;
}

void ResultDialog::interstitial_steps(bool stamp) {
  std::weak_ptr<ResultDialog> w = std::static_pointer_cast<ResultDialog>(shared_from_this());
  // Registered before the advert is asked for, so a close event cannot arrive unheard.
  close_listener = platform::input::bus().add("interstitialClose", [w](const Json&) {
    if (auto s = w.lock()) s->show_game_over_buttons(true);
    return false;
  });
  auto step3 = [w] {
    auto s = w.lock();
    if (!s) return;
    game_over_interstitial(*s, s->params.scene_name, [w](bool show) {
      if (auto s2 = w.lock()) s2->show_game_over_buttons(show);
    });
  };
  // With a stamp the buttons and the back key are held until the interstitial step answers, and
  // that step waits 1000 ms, longer than the 600 passed to the stamp. Without one the step runs at
  // once and the buttons stay as they are until it reports.
  if (stamp) {
    if (params.set_back_disabled) params.set_back_disabled(true);
    show_game_over_buttons(false);
    add_timer("coins_factor_ads_delay", 1000, [step3](platform::anim::TimerEvent&) { step3(); });
  } else {
    step3();
  }
}

void ResultDialog::show_game_over_buttons(bool on) {
  if (on) cancel_timer("show_game_over_buttons");
  for (const char* n : {"button_home", "button_restart", "double_coins_button"}) {
    auto it = items->find(n);
    // The double coins button exists only when a video was on offer, so a missing name is skipped.
    if (it == items->end() || !it->second) continue;
    auto b = it->second;
    b->isVisible = on;
    if (!on) continue;
    if (std::string(n) == "double_coins_button") {
      // The button drops in from three times its size to about 1 in 150 ms; the sound and the
      // wobble start when it lands.
      b->alpha = 0;
      b->xScale = 3;
      b->yScale = 3;
      platform::anim::TransitionParams p;
      p.time = 150;
      p.props = {{"xScale", 1.04}, {"yScale", 1 / 1.04}, {"alpha", 1}};
      std::weak_ptr<display::Node> wb = b;
      std::weak_ptr<lib_object::DisplayObject> wd = std::static_pointer_cast<lib_object::DisplayObject>(shared_from_this());
      p.on_complete = [wd, wb](const auto&) {
        sound("double_coins_drop");
        wobble(wd, wb);
      };
      add_transition("double_coins_button", b, p);
    } else {
      // Home and restart grow from almost nothing, over 1.1 and 0.95, to full size in 200 ms.
      b->xScale = b->yScale = 0.0001f;
      bounce(b, {100, 50, 50}, {1.1, 0.95, 1});
    }
  }
  // Back is blocked exactly while the buttons are hidden, so both always change in the same call.
  if (params.set_back_disabled) params.set_back_disabled(!on);
}

void ResultDialog::rewarded_video_event(const Json& event) {
  // Other video actions, and events without an action, change nothing.
  if (event.value("action", "") != "playback_ended") return;
  auto b = std::dynamic_pointer_cast<home_lib_interface::DoubleCoinsButton>(item("double_coins_button"));
  // Mended: a second video end would credit the doubled coins again.
  if (!b || b->coins_were_doubled) return;
  // An event without a success field is passed on as a failure. The button decides whether coins
  // are doubled, so the dialog copies the flag back afterwards.
  b->double_game_coins(event.value("success", false));
  coins_were_doubled = b->coins_were_doubled;
}

std::shared_ptr<ResultDialog> new_result_dialog(DialogParams params) {
  auto d = std::make_shared<ResultDialog>();
  d->name = "result_dialog";
  if (params.game_over && !params.difficulty) {
    platform::log::debug("VERSUS", "a result dialog without a difficulty: counted as 1");
  }
  d->callback = params.callback;
  d->params = params;
  // The stored copy drops the parent; the insert below uses the group from the argument instead.
  d->params.group = nullptr;
  // A one-player game that was quit falls to "game_over_2" and so neither shows nor pays coins,
  // the same form as a game between two players.
  d->configuration = !params.game_over ? "pause"
                     : params.mode == "single" && !params.quit_game ? "game_over_1"
                                                                     : "game_over_2";
  d->x = params.x;
  d->y = params.y;
  // Destroying the display object need not free it while others still hold a pointer, so the
  // listeners are removed at that moment and not only in the destructor.
  lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject& o) { static_cast<ResultDialog&>(o).stop_listening(); });
  if (params.group) params.group->insert(d);
  // build() reads params and configuration and calls shared_from_this(), so it runs last, on an
  // object already owned by a shared pointer.
  d->build();
  return d;
}

}  // namespace versus
