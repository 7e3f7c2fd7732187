// Four in a row in the running scene: the setup panel (settings file, slider
// snapping, players, the copy handed on), the result dialog (coins by
// result and factor, heights with and without a video, no difficulty) and
// matches won, lost, two-player and quit, with the first player alternating.
#include <algorithm>
#include <fstream>

#include "game/core/utils.hpp"
#include "game/minigames/versus/fir_ai.hpp"
#include "game/minigames/versus/minigame_four_in_a_row.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/versus_fixture.hpp"

using minigame_four_in_a_row::FourInARow;

namespace {

class FourInARowTest : public VersusTest<FourInARow> {
 protected:
  FourInARowTest() { scene_name = "minigame_four_in_a_row"; }
  // A token of that player put straight into the lowest free cell, told to
  // the computer player too, so scripted matches start from a set position.
  void inject(int column, int player) {
    auto* g = game();
    for (auto& cell : g->board[column - 1])
      if (cell.colorType == 0) {
        cell.colorType = player;
        break;
      }
    fir_ai::drop_piece(player, column);
  }
  void drop(int column) {
    ASSERT_TRUE(h->tap("touch_column_" + std::to_string(column)));
    h->advance(2500);
  }
  void write(const std::string& text) {
    std::ofstream(platform::fs::path_for("fir.json", platform::fs::Folder::Documents)->string(), std::ios::binary)
        << text;
  }
};

}  // namespace

TEST_F(FourInARowTest, SettingsFileReadsAndRepairs) {
  struct Case {
    const char* content;
    std::string mode;
    int difficulty;
  } cases[] = {
      {nullptr, "single", 2},                                  // missing: written with the defaults
      {"{\"mode\":\"multi\",\"difficulty\":3}", "multi", 3},
      {"{\"mode\":\"tournament\",\"difficulty\":1}", "single", 1},  // unknown mode
      {"{\"mode\":7,\"difficulty\":\"hard\"}", "single", 2},   // wrong types
      {"{\"mode\":\"multi\",\"diff", "single", 2},             // truncated
      {"\x89PNG\r\n\x1a\n\x00\x01", "single", 2},              // binary
      {"[1,2,3]", "single", 2},                                // another form
  };
  for (const auto& c : cases) {
    platform::log::clear();
    utils::deleteTable("fir.json");
    if (c.content) write(c.content);
    enter();
    EXPECT_EQ(panel()->settings.mode, c.mode) << (c.content ? c.content : "missing");
    EXPECT_EQ(panel()->settings.difficulty, c.difficulty) << (c.content ? c.content : "missing");
    if (!c.content) { EXPECT_TRUE(utils::fileExists("fir.json")); }
    if (c.content && c.mode == "single" && c.difficulty == 2) {
      EXPECT_TRUE(platform::log::contains("fir.json")) << c.content;
    }
    press("button_home");
    EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  }
}

TEST_F(FourInARowTest, SliderSnapsAndTwoPlayersDisableIt) {
  enter();
  auto* p = panel();
  struct Case {
    double value;
    int level;
  } cases[] = {{24, 1}, {24.99, 1}, {25, 2}, {50, 2}, {75, 2}, {75.01, 3}, {76, 3}, {0, 1}, {100, 3}};
  for (const auto& c : cases) {
    p->slider_event("ended", c.value, true);
    EXPECT_EQ(p->settings.difficulty, c.level) << c.value;
    EXPECT_DOUBLE_EQ(p->slider->value, versus::value_for_level(c.level));
  }
  // Two players: the slider and the labels stop answering; the level stays.
  p->set_difficulty(3);
  ASSERT_TRUE(h->tap("players_multi"));
  EXPECT_EQ(p->settings.mode, "multi");
  EXPECT_FLOAT_EQ(p->slider->alpha, 0.7f);
  EXPECT_FLOAT_EQ(p->difficulty_box->alpha, 0.7f);
  p->slider_event("ended", 0, false);
  EXPECT_EQ(p->settings.difficulty, 3);
  EXPECT_DOUBLE_EQ(p->slider->value, 100);
  ASSERT_TRUE(h->tap("level_area_1"));
  EXPECT_EQ(p->settings.difficulty, 3);
  ASSERT_TRUE(h->tap("players_single"));
  EXPECT_FLOAT_EQ(p->slider->alpha, 1.f);
  EXPECT_EQ(p->settings.difficulty, 3);
  // A tap on the track picks the level under the finger.
  auto track = h->find("slider_track");
  ASSERT_TRUE(track);
  const auto b = track->content_bounds();
  h->tap_at(b.xMin + 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(p->settings.difficulty, 1);
  // The settings handed on are a copy; a release off the button does nothing.
  versus::Press got;
  p->callback = [&](const versus::Press& pr) { got = pr; };
  ASSERT_TRUE(h->tap("button_play"));
  ASSERT_EQ(got.name, "button_play");
  p->set_difficulty(3);
  EXPECT_EQ(got.settings["difficulty"], 1);
  EXPECT_FALSE(p->enabled);
}

TEST_F(FourInARowTest, ResultDialogCoinsAndHeights) {
  enter();
  auto* g = game();
  struct Case {
    int winner, difficulty, factor;
    bool video;
    int shown, credited;
    float height;
  } cases[] = {
      {1, 1, 1, false, 24, 24, 255}, {1, 2, 1, true, 48, 48, 296}, {1, 3, 3, false, 72, 216, 255},
      {2, 3, 1, false, 4, 4, 255},   {2, 1, 3, true, 4, 12, 296},  {0, 2, 1, false, 24, 24, 255},
      {0, 3, 3, false, 36, 108, 255},
  };
  for (const auto& c : cases) {
    settings::set("minigame_coins_factor", c.factor);
    lib_ads::test_switch::ready_video(c.video);
    const double before = coins();
    versus::DialogParams p;
    p.game_over = true;
    p.winner = c.winner;
    p.difficulty = c.difficulty;
    p.scene_name = "minigame_four_in_a_row";
    p.group = g->layer("interface").get();
    auto d = versus::new_result_dialog(p);
    EXPECT_EQ(d->configuration, "game_over_1");
    EXPECT_EQ(d->base_coins, c.shown);
    EXPECT_EQ(coins() - before, c.credited) << c.winner << " " << c.difficulty << " x" << c.factor;
    EXPECT_FLOAT_EQ(d->box_height, c.height);
    EXPECT_EQ(d->items->count("double_coins_button") > 0, c.video);
    EXPECT_EQ(d->items->count("coins_factor_stamp") > 0, c.factor > 1);
    d->destroy();
  }
  // Two players, a quit, and no difficulty.
  settings::set("minigame_coins_factor", 1);
  const double before = coins();
  for (auto [mode, quit] : {std::pair{"multi", false}, std::pair{"single", true}}) {
    versus::DialogParams p;
    p.game_over = true;
    p.mode = mode;
    p.quit_game = quit;
    p.winner = 1;
    p.difficulty = 2;
    auto d = versus::new_result_dialog(p);
    EXPECT_EQ(d->configuration, "game_over_2");
    EXPECT_FLOAT_EQ(d->box_height, 200);
    d->destroy();
  }
  EXPECT_EQ(coins(), before);
  platform::log::clear();
  versus::DialogParams p;
  p.game_over = true;
  p.winner = 1;
  auto d = versus::new_result_dialog(p);
  EXPECT_TRUE(platform::log::contains("without a difficulty"));
  EXPECT_EQ(d->base_coins, 24);
  d->destroy();
  versus::DialogParams pause;
  EXPECT_FLOAT_EQ(versus::new_result_dialog(pause)->box_height, 156);
}

TEST_F(FourInARowTest, MatchesWonLostTwoPlayerAndQuit) {
  settings::set("minigame_coins_factor", 1);
  enter();
  auto* g = game();
  EXPECT_EQ(g->player, 1);
  ASSERT_TRUE(h->tap("level_area_1"));
  press("button_play");
  EXPECT_EQ(g->game_mode, "game");
  EXPECT_EQ(g->hardness, 1);
  EXPECT_EQ(utils::loadTable("fir.json")->value("difficulty", 0), 1);

  // Won at easy: three yellow in row 1 and the fourth dropped.
  for (int c : {1, 2, 3}) inject(c, 1);
  for (int c : {1, 2, 3}) inject(c, 2);
  double before = coins();
  drop(4);
  EXPECT_EQ(g->game_mode, "game_over");
  EXPECT_EQ(g->winner, 1);
  EXPECT_TRUE(h->find("glow_token_4_1"));
  EXPECT_FALSE(g->dialog());  // the board stays until the player acts
  h->tap_at(20, 300);
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_EQ(coins() - before, 24);
  EXPECT_EQ(last("minigames")["minigame_result"], "win");
  EXPECT_EQ(last("minigames")["minigame_difficulty"], 1);
  h->advance(1500);

  // Restart: the computer begins, in the centre column, 700 ms after play.
  press("button_restart");
  EXPECT_EQ(g->game_mode, "options");
  EXPECT_EQ(g->player, 2);
  press("button_play");
  h->advance(700);
  EXPECT_TRUE(h->find("token_4_1"));
  h->advance(1500);
  EXPECT_EQ(g->player, 1);
  // Lost: red holds column 7 rows 1-3 and wins on its next turn.
  for (int i = 0; i < 3; ++i) inject(7, 2);
  for (int i = 0; i < 2; ++i) inject(1, 1);
  before = coins();
  drop(2);
  h->advance(2500);
  EXPECT_EQ(g->winner, 2);
  press("button_pause");  // the pause button shows the result after a match
  ASSERT_TRUE(result());
  EXPECT_EQ(coins() - before, 4);
  EXPECT_EQ(last("minigames")["minigame_result"], "lose");
  h->advance(1500);

  // Two players: yellow begins again (the matches alternate), no coins.
  press("button_restart");
  EXPECT_EQ(g->player, 1);
  ASSERT_TRUE(h->tap("players_multi"));
  press("button_play");
  before = coins();
  const int pieces = fir_ai::position().num_of_pieces;
  for (int c : {1, 2, 3}) drop(c), drop(c);
  drop(4);
  EXPECT_EQ(g->winner, 1);
  EXPECT_EQ(fir_ai::position().num_of_pieces, pieces);  // the computer was never told or asked
  g->on_back_button();
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_EQ(result()->configuration, "game_over_2");
  EXPECT_EQ(coins(), before);
  h->advance(1500);

  // A quit from the pause dialog: no coins, "minigame_exit", a draw shown.
  press("button_restart");
  ASSERT_TRUE(h->tap("players_single"));
  press("button_play");
  h->advance(2000);
  g->on_back_button();
  EXPECT_EQ(g->game_mode, "pause");
  EXPECT_TRUE(g->is_paused.value_or(false));
  press("button_end_game");
  EXPECT_TRUE(sent("minigame_exit"));
  ASSERT_TRUE(result());
  EXPECT_EQ(result()->configuration, "game_over_2");
  EXPECT_EQ(g->winner, 0);
  EXPECT_EQ(coins(), before);
  g->on_back_button();
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

// A board filled without a line: both figures full size, and a touch
// anywhere on the finished board still opens the result. A quit also
// brings the waiting player's figure back to full size.
TEST_F(FourInARowTest, DrawAndQuitEndWithBothFiguresFullSize) {
  enter();
  auto* g = game();
  ASSERT_TRUE(h->tap("players_multi"));
  press("button_play");
  // Rows from the bottom; the top cell of column 1 is left for yellow.
  const char* rows[6] = {"1122112", "1122112", "2211221", "1122112", "2211221", "1221122"};
  for (int c = 1; c <= 7; ++c)
    for (int r = 0; r < 6; ++r)
      if (c != 1 || r != 5) inject(c, rows[r][c - 1] - '0');
  drop(1);
  ASSERT_EQ(g->game_mode, "game_over");
  EXPECT_EQ(g->winner, 0);
  for (int p : {1, 2}) EXPECT_FLOAT_EQ(g->ufo(p)->xScale, 1) << p;
  h->tap_at(20, 300);
  h->advance(100);
  ASSERT_TRUE(result());
  h->advance(1500);

  press("button_restart");
  press("button_play");
  drop(3);  // red began this match; now red's figure waits small
  EXPECT_FLOAT_EQ(g->ufo(2)->xScale, 0.5f);
  press("button_pause");
  press("button_end_game");
  ASSERT_TRUE(result());
  h->advance(300);
  for (int p : {1, 2}) {
    EXPECT_FLOAT_EQ(g->ufo(p)->xScale, 1) << p;
    EXPECT_FLOAT_EQ(g->ufo(p)->alpha, 1) << p;
  }
}

// The winning line's pulse belongs to its match: a restart stops it, so the
// next match's hidden glow layer stands still.
TEST_F(FourInARowTest, ARestartStopsTheWinPulse) {
  enter();
  auto* g = game();
  ASSERT_TRUE(h->tap("players_multi"));
  press("button_play");
  for (int c : {1, 2, 3}) drop(c), drop(c);
  drop(4);
  ASSERT_EQ(g->winner, 1);
  h->tap_at(20, 300);
  h->advance(1500);
  ASSERT_TRUE(result());
  press("button_restart");
  ASSERT_EQ(g->game_mode, "options");
  auto glow = g->layer("glow");
  EXPECT_FALSE(glow->isVisible);
  const float alpha = glow->alpha;
  for (int i = 0; i < 4; ++i) {
    h->advance(700);
    EXPECT_FLOAT_EQ(glow->alpha, alpha) << "after " << 700 * (i + 1) << " ms";
  }
}

// The pause button presses only when a finger is lifted on it: a touch the
// system cancels (a swipe from the edge, a call) opens no pause dialog.
TEST_F(FourInARowTest, ACancelledTouchOnThePauseButtonPausesNothing) {
  enter();
  press("button_play");
  auto* g = game();
  auto b = h->find("button_pause");
  ASSERT_TRUE(b);
  const auto c = b->local_to_content(0, 0);
  struct Case {
    const char* end;
    const char* mode;
  } cases[] = {{"cancelled", "game"}, {"ended", "pause"}};
  std::int64_t finger = 9300;
  for (const auto& k : cases) {
    platform::input::touch("began", c.x, c.y, ++finger, 0);
    h->frames(1);
    platform::input::touch(k.end, c.x, c.y, finger, 0);
    h->advance(400);
    EXPECT_EQ(g->game_mode, k.mode) << k.end;
  }
}

TEST_F(FourInARowTest, PausedPlayTimeAndSuspend) {
  settings::set("minigame_coins_factor", 1);
  enter();
  press("button_play");
  auto* g = game();
  h->advance(10000);
  mscene()->functions["onApplicationEvent"]("suspend");
  EXPECT_EQ(g->game_mode, "pause");
  h->advance(10000);
  mscene()->functions["onApplicationEvent"]("resume");
  EXPECT_EQ(g->game_mode, "pause");
  mscene()->functions["onBackButtonPressed"](nullptr);
  EXPECT_EQ(g->game_mode, "game");
  h->advance(5000);
  for (int c : {1, 2, 3}) inject(c, 1);
  for (int c : {1, 2, 3}) inject(c, 2);
  drop(4);
  g->show_game_over();
  const double t = last("minigames")["minigame_play_time"].get<double>();
  // 10.2 s before the suspend, 10 s paused (not counted), 5 s, then the
  // last token's fall of about 1.1 s.
  EXPECT_NEAR(t, 10.2 + 5 + 1.1, 0.3);
}

namespace {

class FourInARowPicture : public FourInARowTest {
 protected:
  void SetUp() override {
    gl = true;
    FourInARowTest::SetUp();
  }
};

}  // namespace

// The winning line's glow, through a whole pulse, leaves each token's colour
// readable: the yellow token's middle stays yellow, never washed to white.
TEST_F(FourInARowPicture, TheWinGlowKeepsTheTokensColour) {
  enter();
  auto* g = game();
  press("button_play");
  for (int c : {1, 2, 3}) inject(c, 1);
  for (int c : {1, 2, 3}) inject(c, 2);
  drop(4);
  ASSERT_EQ(g->winner, 1);
  auto token = h->find("token_4_1");
  ASSERT_TRUE(token && h->find("glow_token_4_1"));
  const auto at = token->local_to_content(0, 0);
  float bluest = 0;
  for (int step = 0; step < 42; ++step) {  // one pulse: 2 s down, 2 s up, a tenth held
    h->advance(100);
    const auto c = h->pixel(at.x, at.y);
    ASSERT_TRUE(c);
    EXPECT_GT(c->r, 0.7f);
    bluest = std::max(bluest, c->b);
  }
  EXPECT_LT(bluest, 0.6f) << "the yellow token turns white under the glow";
}
