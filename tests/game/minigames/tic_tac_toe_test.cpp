// Tic tac toe: the computer player by its scores and scan order, the forced
// reply's shares, the coins table, the settings file, matches played through
// the scene (won, lost, drawn, two players, quit, alternating starts), the
// back key and suspend in every mode, and the mark sheet fallback.
#include <fstream>
#include <map>

#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/versus/minigame_tic_tac_toe.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "tests/game/minigames/versus_fixture.hpp"

using minigame_tic_tac_toe::TicTacToe;
namespace ai = tic_tac_toe_ai;

namespace {

// Chance terms never fire: every draw gives its lowest value.
int lowest(int lo, int) { return lo; }

ai::Board board_of(std::initializer_list<std::tuple<int, int, int>> marks) {
  ai::Board b{};
  for (auto [i, j, p] : marks) b[i - 1][j - 1] = p;
  return b;
}

class TicTacToeTest : public VersusTest<TicTacToe> {
 protected:
  TicTacToeTest() { scene_name = "minigame_tic_tac_toe"; }
  // A mark put straight on the board, without its picture.
  void place(int i, int j, int p) {
    auto* g = game();
    const int mover = g->player;
    g->player = p;
    g->board[i - 1][j - 1] = p;
    --g->empty_count;
    g->update_stats(i, j);
    g->player = mover;
  }
  void mark(int i, int j) {
    ASSERT_TRUE(h->tap("tile_" + std::to_string(i) + "_" + std::to_string(j)));
    h->advance(1200);
  }
  void back() { mscene()->functions["onBackButtonPressed"](nullptr); }
  int minigames_events() {
    int n = 0;
    for (const auto& e : analytics) n += e.value("log_name", "") == "minigames";
    return n;
  }
};

}  // namespace

TEST(TicTacToeAi, MovesByDifficulty) {
  struct Case {
    const char* what;
    ai::Board board;
    int hardness;
    ai::Cell cell;
  } cases[] = {
      {"hard opens in the centre", board_of({}), 3, {2, 2}},
      {"hard answers the centre in the first corner", board_of({{2, 2, 1}}), 3, {1, 1}},
      {"hard answers an edge in the centre", board_of({{1, 2, 1}}), 3, {2, 2}},
      {"normal opens in the centre", board_of({}), 2, {2, 2}},
      // Own column 3 open at the top, the player's column 1 open at the top.
      {"normal wins before blocking", board_of({{3, 1, 2}, {3, 2, 2}, {1, 1, 1}, {1, 2, 1}}), 2, {3, 3}},
      {"hard wins before blocking", board_of({{3, 1, 2}, {3, 2, 2}, {1, 1, 1}, {1, 2, 1}}), 3, {3, 3}},
      {"easy blocks", board_of({{3, 1, 2}, {3, 2, 2}, {1, 1, 1}, {1, 2, 1}}), 1, {1, 3}},
      {"easy opens in the first cell", board_of({}), 1, {1, 1}},
      {"hard answers two corners of its diagonal at the top left", board_of({{1, 1, 1}, {3, 3, 1}, {2, 2, 2}}), 3, {1, 3}},
  };
  for (const auto& c : cases) {
    std::optional<ai::Cell> forced;
    auto got = ai::choose_move(c.board, c.hardness, forced, lowest);
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(*got, c.cell) << c.what << ": got " << got->i << "," << got->j;
  }
  // A full board has no move; a forced reply wins over everything and is used up.
  std::optional<ai::Cell> none;
  EXPECT_FALSE(ai::choose_move(board_of({{1, 1, 1}, {1, 2, 2}, {1, 3, 1}, {2, 1, 2}, {2, 2, 1}, {2, 3, 2}, {3, 1, 2},
                                         {3, 2, 1}, {3, 3, 2}}),
                               3, none, lowest));
  std::optional<ai::Cell> forced = ai::Cell{3, 2};
  EXPECT_EQ(*ai::choose_move(board_of({{1, 1, 1}}), 3, forced, lowest), (ai::Cell{3, 2}));
  EXPECT_FALSE(forced);
}

TEST(TicTacToeAi, ForcedReplySharesOverSeededDraws) {
  globals().random.seed(11);
  auto random = [](int lo, int hi) { return minigame_lib_ui::random_int(lo, hi); };
  std::map<std::string, int> seen;
  const int n = 4000;
  for (int k = 0; k < n; ++k) {
    auto r = ai::forced_reply(board_of({{3, 1, 1}}), 3, random);
    if (!r) ++seen["none"];
    else if (*r == ai::Cell{1, 3}) ++seen["opposite"];
    else if ((r->i == 2) != (r->j == 2)) ++seen["edge"];
    else ++seen["other"];
  }
  EXPECT_NEAR(seen["edge"] / double(n), 0.64, 0.03);
  EXPECT_NEAR(seen["opposite"] / double(n), 0.20, 0.03);
  EXPECT_NEAR(seen["none"] / double(n), 0.16, 0.03);
  EXPECT_EQ(seen["other"], 0);
  // Only a single corner opening against the hard player draws a reply.
  auto never = [](int, int) -> int { ADD_FAILURE() << "a number was drawn"; return 1; };
  EXPECT_FALSE(ai::forced_reply(board_of({{2, 2, 1}}), 3, never));
  EXPECT_FALSE(ai::forced_reply(board_of({{1, 1, 1}}), 2, never));
  EXPECT_FALSE(ai::forced_reply(board_of({{1, 1, 1}, {2, 2, 2}}), 3, never));
}

TEST_F(TicTacToeTest, CoinsTableAtFactorsOneAndTwo) {
  enter();
  struct Case {
    int winner, difficulty, factor, base, credited;
  } cases[] = {
      {1, 1, 1, 5, 5},   {0, 1, 1, 3, 3},   {2, 1, 1, 1, 1},  {1, 2, 1, 15, 15}, {0, 2, 1, 5, 5},
      {2, 2, 1, 2, 2},   {1, 3, 1, 25, 25}, {0, 3, 1, 8, 8},  {2, 3, 1, 3, 3},   {1, 3, 2, 25, 50},
      {0, 2, 2, 5, 10},  {2, 1, 2, 1, 2},   {1, 7, 1, 15, 15},  // a difficulty past the table counts as 2
  };
  for (const auto& c : cases) {
    settings::set("minigame_coins_factor", c.factor);
    const double before = coins();
    versus::DialogParams p;
    p.game_over = true;
    p.winner = c.winner;
    p.difficulty = c.difficulty;
    p.scene_name = "minigame_tic_tac_toe";
    p.coins_table = minigame_tic_tac_toe::kCoins;
    auto d = versus::new_result_dialog(p);
    EXPECT_EQ(d->base_coins, c.base) << c.winner << " at " << c.difficulty;
    EXPECT_EQ(coins() - before, c.credited) << c.winner << " at " << c.difficulty << " x" << c.factor;
    d->destroy();
  }
  EXPECT_TRUE(platform::log::contains("outside the coins table"));
}

// With a video ready the double-coins offer stands 48 below the amount, and
// the line, the winner's lines and the buttons follow clear of one another.
TEST_F(TicTacToeTest, TheDoubleCoinsOfferStandsClearUnderTheAmount) {
  settings::set("minigame_coins_factor", 1);
  lib_ads::test_switch::ready_video(true);
  enter();
  ASSERT_TRUE(h->tap("level_area_1"));
  press("button_play");
  place(1, 1, 1), place(1, 2, 1), place(3, 1, 2), place(3, 2, 2);
  mark(1, 3);
  h->tap_at(20, 300);
  h->advance(1500);
  auto* d = result();
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->video_available);
  EXPECT_FLOAT_EQ(d->box_height, 296);
  auto amount = d->item("coins_text");
  auto offer = d->item("double_coins_button");
  ASSERT_TRUE(amount && offer);
  EXPECT_FLOAT_EQ(offer->y - amount->y, 48);
  EXPECT_LT(offer->content_bounds().yMax, d->item("line_2")->content_bounds().yMin);
  EXPECT_LT(d->item("line_2")->content_bounds().yMax, d->item("winner_icon")->content_bounds().yMin);
  EXPECT_LT(d->item("winner_name")->content_bounds().yMax, d->item("button_home")->content_bounds().yMin);
  EXPECT_LT(d->item("button_home")->content_bounds().yMax, d->item("frame")->content_bounds().yMax);
}

TEST_F(TicTacToeTest, SettingsFileReadsAndRepairs) {
  struct Case {
    const char* content;
    std::string mode;
    int difficulty;
  } cases[] = {
      {nullptr, "single", 2},
      {"{\"mode\":\"multi\",\"difficulty\":3}", "multi", 3},
      {"{\"mode\":\"solo\",\"difficulty\":7}", "single", 2},
      {"{\"mode\":1,\"difficulty\":\"1\"}", "single", 2},
      {"{\"mode\":\"multi\"", "single", 2},
      {"\x89PNG\r\n\x1a\n\x00\x01", "single", 2},
      {"[\"multi\",3]", "single", 2},
  };
  for (const auto& c : cases) {
    utils::deleteTable("tictactoe.json");
    if (c.content)
      std::ofstream(platform::fs::path_for("tictactoe.json", platform::fs::Folder::Documents)->string(),
                    std::ios::binary)
          << c.content;
    enter();
    EXPECT_EQ(panel()->settings.mode, c.mode) << (c.content ? c.content : "missing");
    EXPECT_EQ(panel()->settings.difficulty, c.difficulty) << (c.content ? c.content : "missing");
    EXPECT_TRUE(utils::fileExists("tictactoe.json")) << (c.content ? c.content : "missing");
    press("button_home");
    EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  }
}

TEST_F(TicTacToeTest, GamesWonLostDrawnTwoPlayersAndQuit) {
  settings::set("minigame_coins_factor", 1);
  enter();
  auto* g = game();
  // 1. Yellow begins; a win on easy pays 5.
  EXPECT_EQ(g->player, 1);
  ASSERT_TRUE(h->tap("level_area_1"));
  press("button_play");
  EXPECT_EQ(g->hardness, 1);
  EXPECT_EQ(utils::loadTable("tictactoe.json")->value("difficulty", 0), 1);
  place(1, 1, 1), place(1, 2, 1), place(3, 1, 2), place(3, 2, 2);
  double before = coins();
  mark(1, 3);
  EXPECT_EQ(g->game_mode, "game_over");
  EXPECT_EQ(g->winner, 1);
  EXPECT_TRUE(h->find("win_stick"));
  EXPECT_FALSE(g->dialog());  // the finished board stays until a touch
  h->tap_at(20, 300);
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_EQ(result()->configuration, "game_over_1");
  EXPECT_EQ(coins() - before, 5);
  EXPECT_EQ(last("minigames")["minigame_result"], "win");
  h->advance(1500);

  // 2. Red begins: the computer opens in the centre 450 ms after play; a loss on hard pays 3.
  press("button_restart");
  EXPECT_EQ(g->game_mode, "options");
  EXPECT_EQ(g->player, 2);
  ASSERT_TRUE(h->tap("level_area_3"));
  h->advance(100);
  ASSERT_TRUE(h->tap("button_play"));
  h->advance(200 + 420);
  EXPECT_FALSE(h->find("token_2_2"));
  h->advance(60);
  EXPECT_TRUE(h->find("token_2_2"));
  h->advance(600);
  EXPECT_EQ(g->player, 1);
  EXPECT_TRUE(g->enabled);
  place(2, 1, 2), place(3, 3, 1);
  before = coins();
  mark(1, 1);      // the computer completes column 2 before blocking anything
  h->advance(900);
  EXPECT_EQ(g->winner, 2);
  EXPECT_TRUE(h->find("token_2_3"));
  back();  // the back key on the finished board shows the result
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_EQ(coins() - before, 3);
  EXPECT_EQ(last("minigames")["minigame_result"], "lose");
  h->advance(1500);

  // 3. Yellow begins; a draw on normal pays 5.
  press("button_restart");
  EXPECT_EQ(g->player, 1);
  ASSERT_TRUE(h->tap("level_area_2"));
  press("button_play");
  for (auto [i, j, p] : {std::tuple{1, 1, 2}, {2, 1, 1}, {1, 2, 1}, {2, 2, 2}, {3, 2, 2}, {1, 3, 1}, {2, 3, 2},
                         {3, 3, 1}})
    place(i, j, p);
  before = coins();
  mark(3, 1);
  EXPECT_EQ(g->winner, 0);
  EXPECT_EQ(g->game_mode, "game_over");
  EXPECT_FALSE(h->find("win_stick"));
  press("button_pause");
  ASSERT_TRUE(result());
  EXPECT_EQ(coins() - before, 5);
  EXPECT_EQ(last("minigames")["minigame_result"], "tie");
  h->advance(1500);

  // 4. Red begins a two-player game: no coins and no round logged.
  press("button_restart");
  EXPECT_EQ(g->player, 2);
  ASSERT_TRUE(h->tap("players_multi"));
  press("button_play");
  const int logged = minigames_events();
  before = coins();
  for (auto [i, j] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}}) mark(i, j);
  EXPECT_EQ(g->winner, 2);
  h->tap_at(20, 300);
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_EQ(result()->configuration, "game_over_2");
  EXPECT_TRUE(h->find("winner_mark_2"));
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(minigames_events(), logged);
  h->advance(1500);

  // 5. Yellow begins; a quit from the pause dialog shows the draw, pays nothing.
  press("button_restart");
  EXPECT_EQ(g->player, 1);
  ASSERT_TRUE(h->tap("players_single"));
  press("button_play");
  press("button_pause");
  EXPECT_EQ(g->game_mode, "pause");
  press("button_end_game");
  EXPECT_TRUE(sent("minigame_exit"));
  ASSERT_TRUE(result());
  EXPECT_EQ(result()->configuration, "game_over_2");
  EXPECT_TRUE(h->find("winner_mark_1"));
  EXPECT_TRUE(h->find("winner_mark_2"));
  auto label = [&](const char* n) {
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find(n));
    return t ? t->text() : std::string("(none)");
  };
  EXPECT_EQ(label("winner_name"), minigame_parts::text("mng_match_draw"));
  EXPECT_EQ(label("winner_match"), " ");
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(minigames_events(), logged);
  EXPECT_FALSE(utils::fileExists("scores.dat"));
  h->advance(1500);
  press("button_restart");
  EXPECT_EQ(g->player, 2);  // a quit game counts as a game
}

TEST_F(TicTacToeTest, AReplyDrawnForAMoveThatNeverRanIsDropped) {
  enter();
  auto* g = game();
  ASSERT_TRUE(h->tap("level_area_3"));
  press("button_play");
  // Yellow opens in a corner; the hard computer draws its reply, then thinks.
  ASSERT_TRUE(h->tap("tile_1_1"));
  h->advance(650);
  ASSERT_TRUE(g->overide_block_field) << "this seed drew no reply";
  EXPECT_FALSE(h->find("token_2_2"));
  EXPECT_FALSE(g->enabled);
  back();
  press("button_end_game");
  h->advance(1500);
  press("button_restart");
  EXPECT_EQ(g->player, 2);
  press("button_play");
  h->advance(600);
  EXPECT_TRUE(h->find("token_2_2")) << "the computer opened elsewhere than the centre";
}

TEST_F(TicTacToeTest, BackKeyAndSuspendByMode) {
  enter();
  auto* g = game();
  auto suspend = [&] { mscene()->functions["onApplicationEvent"]("suspend"); };
  suspend();  // the setup panel: nothing
  EXPECT_EQ(g->game_mode, "options");
  press("button_play");
  suspend();
  EXPECT_EQ(g->game_mode, "pause");
  EXPECT_TRUE(g->is_paused.value_or(false));
  suspend();  // the pause dialog: nothing
  EXPECT_EQ(g->game_mode, "pause");
  back();
  EXPECT_EQ(g->game_mode, "game");
  EXPECT_FALSE(g->is_paused.value_or(false));
  back();
  EXPECT_EQ(g->game_mode, "pause");
  back();
  // An interstitial waits: the back key does nothing until it closes.
  settings::set("showAds", true);  // with ads off nothing is waited for
  lib_ads::test_switch::ready_interstitial(true);
  place(1, 1, 1), place(1, 2, 1), place(3, 1, 2), place(3, 2, 2);
  mark(1, 3);
  back();
  h->advance(100);
  ASSERT_TRUE(result());
  EXPECT_TRUE(g->back_button_disabled);
  back();
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "minigame_tic_tac_toe");
  EXPECT_FALSE(result()->item("button_home")->isVisible);
  platform::input::bus().dispatch("interstitialClose", Json::object());
  EXPECT_FALSE(g->back_button_disabled);
  EXPECT_TRUE(result()->item("button_home")->isVisible);
  suspend();  // the result dialog: nothing
  EXPECT_EQ(g->game_mode, "game_over_shown");
  back();
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(TicTacToeTest, ABrokenMarkSheetDrawsAPlainMark) {
  enter();
  sprite_sheets_def::SheetData four{{{0, 0, 80, 80}, {80, 0, 80, 80}, {160, 0, 80, 80}, {240, 0, 80, 80}}, 320, 80};
  platform::log::clear();
  auto m = minigame_tic_tac_toe::new_mark(game()->layer("tokens").get(), 1, four, false);
  ASSERT_TRUE(m);
  EXPECT_FALSE(std::dynamic_pointer_cast<platform::display::Sprite>(m));
  EXPECT_TRUE(platform::log::contains("no fifth frame"));
}
