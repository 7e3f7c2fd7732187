// Memory: the tables (card scales, settings clamping), the setup panel
// (slider bands, arrows, the shown board), the deal (every picture twice),
// turns and the mouse's seat changes, the scoreboard, winners and coins, the
// result dialog with the coins factor and the double-coins video, and the
// back key and suspend rules.
#include <fstream>
#include <map>
#include <set>

#include "game/core/utils.hpp"
#include "game/minigames/board/memory_figures.hpp"
#include "game/minigames/board/memory_panel.hpp"
#include "game/minigames/board/minigame_memory.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "game/minigames/versus/versus_game.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_memory::Memory;

namespace {

// Shared steps for the Memory tests. The usual order is enter(), then panel() for the setup, then
// play(), then touches on cards, and last result() once the board is empty. Pointers taken from
// game() or its dialog belong to the scene they were read in, so fetch them again after a restart
// or a new enter().
class MemoryTest : public MinigameTest {
 protected:
  // Null when no minigame scene is up or when its object is another game, so a test can use it to
  // check that Memory itself was built.
  Memory* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Memory*>(s->game.object.get()) : nullptr;
  }
  // The setup panel and the result dialog share the game's one dialog slot. The cast tells them
  // apart: panel() gives null while the result is open, and result() gives null while the panel
  // is. Both read through game(), so a Memory scene must be up first.
  memory_panel::MemoryPanel* panel() { return dynamic_cast<memory_panel::MemoryPanel*>(game()->dialog().get()); }
  versus::ResultDialog* result() { return dynamic_cast<versus::ResultDialog*>(game()->dialog().get()); }
  void enter() {
    go("minigame_memory");
    ASSERT_TRUE(game());
  }
  void press(const std::string& name) {
    ASSERT_TRUE(h->tap(name)) << name;
    h->advance(400);
  }
  // Play pressed with that many players on that board; the deal ends.
  void play(int players, int difficulty) {
    // The choice has to be made before the button is pressed, because the press deals the board
    // from the panel's settings. The further 800 ms let the deal end; touches on cards count from
    // when can_play is set.
    panel()->set_mode(players);
    panel()->set_difficulty(difficulty);
    press("button_play");
    h->advance(800);
    ASSERT_TRUE(game()->can_play);
  }
  // Taps the middle of a card. Keys read tile_<pair>_<copy>, so tile_4_1 and tile_4_2 carry the
  // same picture. It adds no wait of its own, so two calls in a row stand for two quick taps.
  void touch(const std::string& key) {
    auto t = game()->tile(key);
    ASSERT_TRUE(t) << key;
    const auto b = t->content_bounds();
    h->tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Takes one whole pair. The cards are checked 1000 ms after the second is opened, so 1600 ms are
  // enough for the pair to be counted and the next card to be touched.
  void pair(int k) {
    touch("tile_" + std::to_string(k) + "_1");
    touch("tile_" + std::to_string(k) + "_2");
    h->advance(1600);
  }
  // First copies of two different pairs, so a and b must differ and both pairs must still lie on
  // the board. The wait covers the 1000 ms check and the 500 ms flip back, which leaves 200 ms of
  // the turn change.
  void mismatch(int a, int b) {
    touch("tile_" + std::to_string(a) + "_1");
    touch("tile_" + std::to_string(b) + "_1");
    h->advance(1700);
  }
  void back() { mscene()->functions["onBackButtonPressed"](nullptr); }
  // Puts the settings file in place before enter(), which is when the panel reads it. Binary mode
  // keeps the line-end bytes of the broken samples as they are.
  void write(const std::string& text) {
    std::ofstream(platform::fs::path_for("memory.json", platform::fs::Folder::Documents)->string(), std::ios::binary)
        << text;
  }
};

}  // namespace

TEST(MemoryTables, CardScalesAndSettings) {
  // Index 0 is difficulty 1. The two smallest boards keep full-size cards on a 480 by 320 screen,
  // and from difficulty 3 on the cards shrink.
  const double scales[] = {1, 1, 0.768, 0.605, 0.496};
  for (int d = 1; d <= 5; ++d) EXPECT_NEAR(memory_tables::card_scale(d, 480, 320), scales[d - 1], 0.005) << d;
  // Numbers out of range go to the nearest limit: mode 7 becomes 4 and difficulty 9 becomes 5. A
  // value of the wrong type is not converted but falls back to 1, and so does a root that is no
  // object.
  struct Case {
    const char* json;
    int mode, difficulty;
  } cases[] = {
      {"{\"mode\":3,\"difficulty\":4}", 3, 4}, {"{\"mode\":0,\"difficulty\":0}", 1, 1},
      {"{\"mode\":7,\"difficulty\":9}", 4, 5}, {"{\"mode\":\"two\",\"difficulty\":[2]}", 1, 1},
      {"{}", 1, 1},                           {"[2,3]", 1, 1},
  };
  for (const auto& c : cases) {
    auto s = memory_tables::settings_from(nlohmann::json::parse(c.json));
    EXPECT_EQ(s.mode, c.mode) << c.json;
    EXPECT_EQ(s.difficulty, c.difficulty) << c.json;
  }
}

// The same rules through the real file, including one that is missing, cut short or no JSON at
// all. The fields are limited one by one: mode 0 with difficulty 7 gives 1 and 5, so one bad field
// does not throw away the other.
TEST_F(MemoryTest, SettingsFileBadInput) {
  struct Case {
    const char* content;
    int mode, difficulty;
  } cases[] = {
      {nullptr, 1, 1},  {"{\"mode\":2,\"difficulty\":3}", 2, 3}, {"{\"mode\":0,\"difficulty\":7}", 1, 5},
      {"{\"mode\":", 1, 1}, {"\x89PNG\r\n\x1a\n\x00", 1, 1},   {"[4,5]", 1, 1},
      {"{\"mode\":\"4\",\"difficulty\":true}", 1, 1},
  };
  for (const auto& c : cases) {
    // Each case starts without the file, since the case before may have left one behind.
    utils::deleteTable("memory.json");
    if (c.content) write(c.content);
    enter();
    EXPECT_EQ(panel()->settings.mode, c.mode) << (c.content ? c.content : "missing");
    EXPECT_EQ(panel()->settings.difficulty, c.difficulty) << (c.content ? c.content : "missing");
    // Entering without a file also writes one, so the next visit finds it.
    if (!c.content) { EXPECT_TRUE(utils::fileExists("memory.json")); }
    // Leaving for the menu makes the next enter() build a new panel, which reads the next case's
    // file.
    press("button_home");
    EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  }
}

TEST_F(MemoryTest, SetupPanelSliderArrowsAndBoard) {
  write("{\"mode\":3,\"difficulty\":4}");
  enter();
  auto* p = panel();
  EXPECT_TRUE(h->find("player_on_3")->isVisible);
  EXPECT_FALSE(h->find("player_on_4")->isVisible);
  // The five difficulties lie 25 apart on a slider from 0 to 100, so difficulty 4 stands at (4 -
  // 1) * 25 = 75.
  EXPECT_DOUBLE_EQ(p->slider->value, 75);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("difficulty_info"))->text(), "6 x 5");
  struct Case {
    double value;
    int difficulty;
    double snapped;
  } cases[] = {{12, 1, 0}, {13, 2, 25}, {40, 3, 50}, {62, 3, 50}, {63, 4, 75}, {87, 4, 75}, {88, 5, 100}};
  // A release snaps to the nearest stop, with the borders halfway between stops. 12 lies under
  // 12.5 and falls back to 0, while 13 goes on to 25; 62 and 63 lie on either side of 62.5.
  for (const auto& c : cases) {
    p->slider_event("ended", c.value, true);
    EXPECT_EQ(p->settings.difficulty, c.difficulty) << c.value;
    EXPECT_DOUBLE_EQ(p->slider->value, c.snapped) << c.value;
  }
  // Moving shows the board under the handle; only the release stores it.
  p->slider_event("moved", 40, false);
  // 40 belongs to the stop at 50, which is difficulty 3 and its 5 x 4 board. The stored 5 is left
  // from the loop's last release at 88.
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("difficulty_info"))->text(), "5 x 4");
  EXPECT_EQ(p->settings.difficulty, 5);
  // Arrows stop at one and four players.
  p->set_mode(1);
  // An arrow at its limit still bounces, and the panel must take input again afterwards, or the
  // right arrow below would be dead.
  ASSERT_TRUE(h->tap("arrow_left"));
  h->advance(300);
  EXPECT_EQ(p->settings.mode, 1);
  EXPECT_TRUE(p->enabled);
  // Three of the five taps lead from one player to four; the other two meet the limit and must not
  // wrap round to one.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(h->tap("arrow_right"));
    h->advance(300);
  }
  EXPECT_EQ(p->settings.mode, 4);
  // A tap on an arrow during its bounce does nothing.
  ASSERT_TRUE(h->tap("arrow_left"));
  // No time passes between the two taps, so the second falls into the bounce and the count goes
  // from 4 to 3, not to 2.
  ASSERT_TRUE(h->tap("arrow_left"));
  h->advance(300);
  EXPECT_EQ(p->settings.mode, 3);
  // A player's place and a difficulty's area are direct choices: they set their number at once,
  // with no wait and no steps in between.
  ASSERT_TRUE(h->tap("player_place_2"));
  EXPECT_EQ(p->settings.mode, 2);
  ASSERT_TRUE(h->tap("difficulty_area_2"));
  EXPECT_EQ(p->settings.difficulty, 2);
}

TEST_F(MemoryTest, TwoPlayersToADrawThenRestart) {
  // The coin amounts below hold for factor 1, so it is set before the scene is entered.
  settings::set("minigame_coins_factor", 1);
  enter();
  play(2, 2);
  auto* g = game();
  // Every picture twice, no picture on two pairs.
  std::map<std::string, int> names;
  // Counts the dealt cards by picture. Difficulty 2 has six pairs, so twelve cards must give six
  // names with two cards each; a picture used for two pairs would show as five names and a count
  // of four.
  for (const auto& key : g->placed) ++names[g->tile(key)->name];
  EXPECT_EQ(names.size(), 6u);
  for (const auto& [name, n] : names) EXPECT_EQ(n, 2) << name;
  auto board = g->scoreboard.lock();
  ASSERT_TRUE(board);
  EXPECT_TRUE(board->isVisible);
  EXPECT_TRUE(h->find("player_icon_2")->isVisible);
  EXPECT_FALSE(h->find("player_icon_3")->isVisible);
  EXPECT_EQ(g->mouse()->skin, "blue");

  // A third card during the check does nothing; a mismatch passes the turn.
  touch("tile_1_1");
  touch("tile_2_1");
  touch("tile_3_1");
  EXPECT_EQ(g->opened_tiles.size(), 2u);
  // Once the flip back is over the turn has already passed, but the mouse is still changing seats.
  // Its new colour is therefore looked at 400 ms later.
  h->advance(1700);
  EXPECT_EQ(g->current_player, 2);
  h->advance(400);
  EXPECT_EQ(g->mouse()->skin, "red");
  // Player 2 takes three pairs and keeps the turn; a mismatch gives it back.
  for (int k : {1, 2, 3}) pair(k);
  EXPECT_EQ(g->current_player, 2);
  EXPECT_EQ(board->score_text(2), "03");
  // Pairs 1 to 3 are gone by now, so the mismatch has to use cards of the pairs that are left.
  mismatch(4, 5);
  EXPECT_EQ(g->current_player, 1);
  // Read before the last three pairs, because the coins are paid when the board is cleared, before
  // the dialog can be looked at.
  const double before = coins();
  for (int k : {4, 5, 6}) pair(k);
  h->advance(200);
  auto* d = result();
  ASSERT_TRUE(d) << "no result dialog";
  // Three pairs each is a draw, and then both players are marked as winners, not just the first
  // with the top score.
  EXPECT_EQ(g->winners, (std::vector<bool>{true, true}));
  EXPECT_TRUE(h->find("winner_icon_1"));
  EXPECT_TRUE(h->find("winner_icon_2"));
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("winner_name"))->text(),
            minigame_parts::text("mng_match_draw"));
  EXPECT_EQ(coins() - before, 7);
  EXPECT_EQ(d->final_coins, 7);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_memory").value_or(0), 900);
  // The choice made in the panel has reached the file. The fallback 0 lies outside both ranges, so
  // a missing field fails the check.
  EXPECT_EQ(utils::loadTable("memory.json")->value("mode", 0), 2);
  EXPECT_EQ(utils::loadTable("memory.json")->value("difficulty", 0), 2);
  h->advance(1500);
  // Without the HUD (and so without its potion gate) restart goes to the
  // restart scene at once, which comes back with the game built afresh.
  press("button_restart");
  h->advance(600);
  EXPECT_EQ(platform::scene::current_name(), "minigame_memory");
  // From here on g, board and d belong to the scene that was left, so the new game is read afresh.
  ASSERT_TRUE(game());
  EXPECT_FALSE(result()) << "the old result dialog is still open";
  EXPECT_TRUE(panel()) << "the new board starts from the setup panel";
}

TEST_F(MemoryTest, TurnsAndSeatChanges) {
  enter();
  play(3, 3);
  auto* g = game();
  auto group = (*g->groups)["mouse"];
  // With three players the first change moves the mouse sideways. The second keeps its x and turns
  // it round, and the third brings it back to the first seat.
  const auto s1 = memory_tables::seat(1), s2 = memory_tables::seat(2);
  EXPECT_FLOAT_EQ(group->x, s1.x);
  struct Step {
    int to;
    bool slides;
  } steps[] = {{2, true}, {3, false}, {1, true}};
  for (const auto& s : steps) {
    // Read while the mouse rests in the old seat, to compare with a moment in the middle of the
    // change. The same two cards serve in every round, since a mismatch leaves them on the board.
    const float x_before = group->x;
    touch("tile_1_1");
    touch("tile_2_1");
    h->advance(1000 + 500 + 150);  // the check, the flip back, then part of the change
    EXPECT_EQ(g->current_player, s.to);
    if (s.slides) {
      EXPECT_NE(group->x, x_before) << "to " << s.to;
    } else {
      // Seats 2 and 3 share their x, so x alone would not show this change; a rotation under way
      // proves that it has started.
      EXPECT_FLOAT_EQ(group->x, x_before) << "to " << s.to;
      EXPECT_NE(group->rotation, 0.f) << "to " << s.to;
    }
    // Now the change is over: the group stands exactly on the new seat and the mouse wears that
    // player's colour.
    h->advance(700);
    EXPECT_FLOAT_EQ(group->x, memory_tables::seat(s.to).x);
    EXPECT_EQ(g->mouse()->skin, memory_tables::player(s.to).colour);
  }
  (void)s2;
}

TEST_F(MemoryTest, OnePlayerTurnsWhileAMismatchTurnsBack) {
  enter();
  play(1, 1);
  auto* g = game();
  touch("tile_1_1");
  touch("tile_2_1");
  // 50 ms after the check and well inside the 500 ms flip back. A single player has no turn to
  // wait for, so play is already open again.
  h->advance(1050);
  EXPECT_TRUE(g->can_play);
  touch("tile_3_1");
  // The check has emptied the list of open cards, so the new card is its first entry, not a third.
  EXPECT_EQ(g->opened_tiles.size(), 1u);
  touch("tile_1_1");  // still turning back
  EXPECT_EQ(g->opened_tiles.size(), 1u);
  EXPECT_EQ(g->current_player, 1);
}

TEST_F(MemoryTest, WinnersCoinsAndRoundUp) {
  struct Case {
    int difficulty;
    std::vector<int> scores;
    bool round_up;
    int factor, coins;
    std::vector<bool> winners;
  } cases[] = {
      {1, {3}, false, 1, 2, {true}},         {1, {3}, true, 1, 3, {true}},
      {2, {3, 3}, false, 1, 7, {true, true}}, {2, {6}, true, 1, 8, {true}},
      {3, {4, 4, 2}, false, 1, 12, {true, true, false}},
      {4, {15}, false, 1, 24, {true}},       {5, {20, 4}, false, 1, 48, {true, false}},
      {3, {10}, false, 2, 24, {true}},
  };
  for (const auto& c : cases) {
    // Both switches are set in each round, so nothing carries over from the case before.
    settings::set("minigame_coins_factor", c.factor);
    settings::set("minigame_coins_round_up", c.round_up);
    enter();
    play(static_cast<int>(c.scores.size()), c.difficulty);
    auto* g = game();
    g->scores = c.scores;
    // Stands in for a played game: the score is put one pair short and increase_score() adds the
    // last one. With three pairs that is two pair scores plus one. It must come before pairs_left
    // is cleared, because the sum is made from it.
    g->player_score = (g->pairs_left - 1) * g->pair_score;
    g->increase_score();
    g->pairs_left = 0;
    // The difference is taken right across game_over(), so the coins must be paid inside that call
    // and not by a later animation.
    const double before = coins();
    g->game_over();
    EXPECT_EQ(g->winners, c.winners) << c.difficulty;
    EXPECT_EQ(coins() - before, c.coins) << c.difficulty << (c.round_up ? " rounded up" : "") << " x" << c.factor;
    press("button_home");
  }
}

TEST_F(MemoryTest, FactorStampThenDoubledByAVideo) {
  settings::set("minigame_coins_factor", 2);
  // The video has to be ready before the last pair is found, as the dialog decides on its offer
  // when it opens.
  lib_ads::test_switch::ready_video(true);
  enter();
  play(1, 3);
  auto* g = game();
  for (int k = 1; k <= 10; ++k) pair(k);
  auto* d = result();
  ASSERT_TRUE(d);
  auto amount = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(d->item("coins_text"));
  // The dialog first shows the plain 12 coins of this board and a second later the amount with the
  // factor, 2 * 12 = 24. Until then the buttons are hidden and the back key is off.
  EXPECT_EQ(amount->text(), "12");
  EXPECT_FALSE(d->item("button_home")->isVisible);  // the buttons wait 1000 ms
  EXPECT_TRUE(g->back_button_disabled);
  h->advance(1000);
  EXPECT_EQ(amount->text(), "24");
  EXPECT_TRUE(d->item("button_home")->isVisible);
  EXPECT_FALSE(g->back_button_disabled);
  // The offer stands 48 below the amount, clear of the line under the coins,
  // and the winner's lines clear of the buttons under them.
  h->advance(800);
  // y grows downwards, so an item lies clear above another when its yMax is less than the other's
  // yMin.
  auto offer = d->item("double_coins_button");
  EXPECT_FLOAT_EQ(offer->y - amount->y, 48);
  EXPECT_LT(offer->content_bounds().yMax, d->item("line_2")->content_bounds().yMin);
  EXPECT_LT(d->item("line_2")->content_bounds().yMax, d->find("winner_icon_1")->content_bounds().yMin);
  EXPECT_LT(d->item("winner_name")->content_bounds().yMax, d->item("button_home")->content_bounds().yMin);
  EXPECT_LT(d->item("button_home")->content_bounds().yMax, d->item("frame")->content_bounds().yMax);
  // The game's own 24 coins are already in the purse here, so what is measured is the video's
  // share alone: another 24, and 48 on the label.
  const double before = coins();
  ASSERT_TRUE(h->tap("double_coins_button"));
  h->advance(300);
  lib_ads::test_switch::end_video(true);
  h->advance(100);
  EXPECT_EQ(coins() - before, 24);
  EXPECT_EQ(amount->text(), "48");
  // A later video end credits nothing more.
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", true}});
  EXPECT_EQ(coins() - before, 24);
  EXPECT_EQ(amount->text(), "48");
}

// The double-coins offer follows the player's video switch as the settings
// screen shows it: a record without the switch, or with anything but true,
// offers no video and keeps the short frame.
TEST_F(MemoryTest, TheDoubleCoinsOfferOnlyWithTheVideoSwitchOn) {
  // A video is ready in every case, so the switch alone decides whether it is offered.
  lib_ads::test_switch::ready_video(true);
  const struct {
    const char* what;
    nlohmann::json show_video;  // null: no such field
    bool offered;
  } cases[] = {{"on", true, true}, {"off", false, false}, {"missing", nullptr, false}, {"text", "yes", false}};
  for (const auto& c : cases) {
    // Replaces the whole record, which also drops the switch of the case before; the case without
    // the field depends on that.
    globals().session = {{"music", true}};
    if (!c.show_video.is_null()) globals().session["show_video"] = c.show_video;
    enter();
    play(1, 3);
    for (int k = 1; k <= 10; ++k) pair(k);
    auto* d = result();
    ASSERT_TRUE(d) << c.what;
    EXPECT_EQ(d->item("double_coins_button") != nullptr, c.offered) << c.what;
    // The offer's row makes the frame 41 higher, 296 instead of 255.
    EXPECT_FLOAT_EQ(d->box_height, c.offered ? 296 : 255) << c.what;
    press("button_home");
  }
}

TEST_F(MemoryTest, ScoreboardCountsAndMarks) {
  enter();
  play(4, 1);
  auto board = game()->scoreboard.lock();
  // Scores are padded to two digits, so nine points read 09.
  for (int i = 0; i < 9; ++i) board->inc_score(3);
  EXPECT_EQ(board->score_text(3), "09");
  board->mark_winners({true, false, true, false});
  h->advance(800);
  // The icon of a player who did not win shrinks to 0.7.
  EXPECT_NEAR(h->find("player_icon_2")->xScale, 0.7, 0.01);
  // A new count of two hides the third player and also clears that player's old 9.
  board->reset(2);
  EXPECT_FALSE(h->find("player_icon_3")->isVisible);
  EXPECT_EQ(board->score_text(3), "00");
}

TEST_F(MemoryTest, BackKeyAndSuspend) {
  enter();
  auto* g = game();
  auto suspend = [&] { mscene()->functions["onApplicationEvent"]("suspend"); };
  suspend();  // the panel: nothing
  EXPECT_FALSE(g->paused);
  play(1, 1);
  suspend();
  EXPECT_TRUE(g->paused);
  EXPECT_EQ(ui()->current_state, "pause");
  // Paused: the check after two cards does not fire.
  back();
  EXPECT_FALSE(g->paused);
  EXPECT_EQ(ui()->current_state, "game");
  // A matching pair is opened and the game paused before its check is due. 3000 ms would be three
  // times the wait, yet all three pairs stay; after the resume the check fires and one goes.
  touch("tile_1_1");
  touch("tile_1_2");
  back();
  EXPECT_TRUE(g->paused);
  h->advance(3000);
  EXPECT_EQ(g->pairs_left, 3);
  back();
  h->advance(1600);
  EXPECT_EQ(g->pairs_left, 2);
  // The result dialog waiting for an interstitial keeps the key.
  settings::set("showAds", true);  // with ads off nothing is waited for
  lib_ads::test_switch::ready_interstitial(true);
  pair(2);
  pair(3);
  ASSERT_TRUE(result());
  EXPECT_TRUE(g->back_button_disabled);
  back();
  // Time enough for a scene change to show, had the key been taken.
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "minigame_memory");
  // The end of the interstitial gives the key back, and the same press now leaves for the menu.
  platform::input::bus().dispatch("interstitialClose", Json::object());
  back();
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(MemoryTest, TwoFingersOnTwoCardsAtOnce) {
  enter();
  play(1, 2);
  auto* g = game();
  auto at = [&](const std::string& key) {
    const auto b = g->tile(key)->content_bounds();
    return std::pair{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  // All three points are worked out before the first touch, so an opening card cannot shift the
  // aim.
  auto [x1, y1] = at("tile_1_1");
  auto [x2, y2] = at("tile_2_1");
  auto [x3, y3] = at("tile_3_1");
  const double t = h->loop().now_ms();
  platform::input::touch("began", x1, y1, 901, t);
  platform::input::touch("began", x2, y2, 902, t);
  platform::input::touch("began", x3, y3, 903, t);
  h->frames(1);
  for (int id : {901, 902, 903}) platform::input::touch("ended", 0, 0, id, t);
  h->frames(1);
  // Without multitouch only the first finger reaches a card.
  EXPECT_EQ(g->opened_tiles.size(), 1u);
  // A single open card starts no check, so after the usual wait play is still open and all six
  // pairs remain.
  h->advance(1700);
  EXPECT_TRUE(g->can_play);
  EXPECT_EQ(g->pairs_left, 6);
}

TEST_F(MemoryTest, FiguresWithoutTheirSkeletonsStillPlay) {
  // An empty resource folder: neither the mouse's nor the saucer's skeleton
  // can be read.
  const auto empty = temp_home->path() / "no_assets";
  std::filesystem::create_directories(empty);
  namespace display = platform::display;
  const std::string assets = display::base_dir(display::BaseDir::Resource);
  display::set_base_dir(display::BaseDir::Resource, empty.string());
  // A skeleton kept from an earlier test would hide the missing files, so the cache is emptied
  // first. The log is cleared too, so that the messages found below come from these two figures.
  platform::skeleton::clear_module_cache();
  platform::log::clear();
  memory_figures::MouseParams mp;
  auto mouse = memory_figures::new_memory_mouse(mp);
  auto ufo = versus::new_ufo("yellow", 10, 10, false);
  // The real folder is put back as soon as both figures exist, and the cache is emptied again so
  // that nothing from the empty folder reaches later tests.
  display::set_base_dir(display::BaseDir::Resource, assets);
  platform::skeleton::clear_module_cache();
  EXPECT_TRUE(platform::log::contains("the mouse's skeleton could not be read"));
  EXPECT_TRUE(platform::log::contains("the flying saucer's skeleton could not be read"));
  // Without a skeleton the calls must still run through. The mouse keeps the colour it was given
  // but has no clip to play, so its clip name is empty.
  mouse->set("red");
  mouse->enter();
  mouse->pause(true);
  mouse->pause(false);
  EXPECT_EQ(mouse->skin, "red");
  EXPECT_EQ(mouse->clip(), "");
  ufo->set("red");
  ufo->pause(true);
  h->advance(100);
  // The test made these figures itself, outside any scene, so it also has to remove them.
  mouse->destroy();
  ufo->destroy();
}
