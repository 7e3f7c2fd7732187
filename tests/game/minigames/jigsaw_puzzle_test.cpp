// The jigsaw puzzle scene: "jigsaw.json" read and repaired, the intro, the
// pieces dragged home with and without the hint (points and bonus), pause
// and suspend around the intro, and the end overlay leading to the results.
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/puzzle/jigsaw.hpp"
#include "game/minigames/puzzle/minigame_jigsaw_puzzle.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace jp = minigame_jigsaw_puzzle;

// Shared steps for the scene tests: reading the scene's state, entering play and dragging pieces
// with synthetic touches. The accessors ask for the current scene's object on each call, so they
// stay usable after a test leaves the scene and enters it again.
class JigsawScene : public MinigameTest {
 protected:
  jp::View view() { return jp::view_of(mscene()->game.object); }
  setup_panel::SetupPanel* panel() { return jp::panel_of(mscene()->game.object); }
  // Reads the file back from disk instead of asking the panel. An unreadable file gives an empty
  // Json, which equals none of the tables expected here, so the comparison fails without
  // dereferencing nothing.
  Json stored() {
    auto t = utils::loadTable(jp::kSettingsFile);
    return t ? *t : Json();
  }
  // Takes raw bytes, not a Json, so that truncated and binary contents can be stored too.
  void write_raw(const std::string& bytes) {
    platform::fs::write_file(jp::kSettingsFile, platform::fs::Folder::Documents, bytes);
  }
  // A failed ASSERT in this helper ends the helper, not the test that called it. The difficulty
  // must be set before the tap, while the panel is still up.
  void play(int difficulty) {
    go("minigame_jigsaw_puzzle");
    panel()->set_difficulty(difficulty);
    ASSERT_TRUE(h->tap("play_button"));
    h->advance(300);
  }
  // With the 300 ms already spent in play, this makes 3000 ms from the tap on the play button.
  void wait_for_shuffle() {
    h->advance(2700);
    for (auto& p : jigsaw::pieces()) ASSERT_TRUE(p.draggable);
  }
  std::int64_t finger = 700;
  // Drags a piece from where it lies now to its exact home. Each drag has a new touch id, and a
  // frame runs after each phase so that the phases are handled one by one.
  void place(const jigsaw::PieceView& p) {
    const std::int64_t id = ++finger;
    platform::input::touch("began", p.tile->x, p.tile->y, id, minigame_parts::now());
    h->frames(1);
    platform::input::touch("moved", p.pos_x, p.pos_y, id, minigame_parts::now());
    h->frames(1);
    platform::input::touch("ended", p.pos_x, p.pos_y, id, minigame_parts::now());
    h->frames(1);
  }
};

TEST_F(JigsawScene, SettingsFileReadAndRepaired) {
  struct Case {
    const char* what;
    std::string bytes;  // "" : no file
    Json shown;
    bool rewritten;  // the defaults written at once
  };
  // Unreadable bytes, a non-table or a missing field lose the whole table: in "a field missing"
  // the valid picture 4 goes back to 1. A bad value in a complete table costs just its own field:
  // 5 with difficulty 4 shows picture 5 and difficulty 2.
  const Case cases[] = {
      {"missing", "", {{"puzzle_index", 1}, {"difficulty", 2}}, true},
      {"good", R"({"puzzle_index": 7, "difficulty": 3})", {{"puzzle_index", 7}, {"difficulty", 3}}, false},
      {"truncated", R"({"puzzle_index": 7, "diffi)", {{"puzzle_index", 1}, {"difficulty", 2}}, true},
      {"binary", std::string("\x89PNG\0\x01\xff", 7), {{"puzzle_index", 1}, {"difficulty", 2}}, true},
      {"not a table", "[1, 2]", {{"puzzle_index", 1}, {"difficulty", 2}}, true},
      {"a field missing", R"({"puzzle_index": 4})", {{"puzzle_index", 1}, {"difficulty", 2}}, true},
      {"out of range", R"({"puzzle_index": 12, "difficulty": 0})", {{"puzzle_index", 1}, {"difficulty", 2}}, false},
      {"one out of range", R"({"puzzle_index": 5, "difficulty": 4})", {{"puzzle_index", 5}, {"difficulty", 2}}, false},
      {"wrong types", R"({"puzzle_index": "3", "difficulty": 1.5})", {{"puzzle_index", 1}, {"difficulty", 2}}, false},
  };
  for (const auto& c : cases) {
    // Without this, the file of the previous case would still be there.
    platform::fs::remove(jp::kSettingsFile, platform::fs::Folder::Documents);
    if (!c.bytes.empty()) write_raw(c.bytes);
    // Cleared before the scene opens, so a message left by an earlier case can't satisfy the log
    // check below.
    platform::log::clear();
    go("minigame_jigsaw_puzzle");
    ASSERT_TRUE(panel()) << c.what;
    EXPECT_EQ(panel()->picture(), c.shown["puzzle_index"]) << c.what;
    EXPECT_EQ(panel()->difficulty(), c.shown["difficulty"]) << c.what;
    if (c.rewritten) { EXPECT_EQ(stored(), (Json{{"puzzle_index", 1}, {"difficulty", 2}})) << c.what; }
    if (!c.rewritten && std::string(c.what) != "good") {
      EXPECT_TRUE(platform::log::contains("jigsaw.json field")) << c.what;
    }
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(500);
  }
}

TEST_F(JigsawScene, PointsWithAndWithoutTheHint) {
  struct Case {
    const char* what;
    int hint_after;  // pieces placed before the hint; -1: none
    bool twice;      // the hint turned off again at once
    int score;
  };
  // A piece gives 5 points before the hint is used and 2 after it; the finishing bonus is 110
  // without the hint and 60 with it. Hint after four: 4 * 5 + 5 * 2 + 60 = 90. No hint: 9 * 5 +
  // 110 = 155.
  for (const Case& c : {Case{"no hint", -1, false, 155}, Case{"hint first", 0, false, 78},
                        Case{"hint after four", 4, false, 90}, Case{"hint on and off", 4, true, 90}}) {
    play(1);
    EXPECT_FALSE(view().hint_shown);
    wait_for_shuffle();
    EXPECT_TRUE(view().hint_shown);
    EXPECT_FALSE(h->find("puzzle_bg")->isVisible);
    ASSERT_EQ(jigsaw::pieces().size(), 9u);
    int placed = 0;
    for (auto& p : jigsaw::pieces()) {
      // 0 taps before the first piece, 4 before the fifth, and -1 matches no count.
      if (placed == c.hint_after) {
        ASSERT_TRUE(h->tap("button_hint"));
        EXPECT_TRUE(jigsaw::preview_group()->isVisible);
        // Turning the hint off again doesn't bring the full points back: this case expects the
        // same 90.
        if (c.twice) {
          ASSERT_TRUE(h->tap("button_hint"));
          EXPECT_FALSE(jigsaw::preview_group()->isVisible);
        }
      }
      place(p);
      ++placed;
    }
    // Taking the bonus off leaves the piece points, for example 78 - 60 = 18 for nine pieces at 2.
    EXPECT_EQ(view().score, c.score - (c.hint_after >= 0 ? 60 : 110)) << c.what;
    h->advance(900);
    EXPECT_TRUE(view().finished);
    EXPECT_EQ(view().score, c.score) << c.what;
    EXPECT_FALSE(view().hint_shown);
    // Touches during the finishing do nothing; then the overlay's first
    // touch opens the results.
    h->tap_at(240, 160);
    h->advance(100);
    EXPECT_EQ(ui()->current_state, "game");
    h->advance(800);
    ASSERT_TRUE(h->find("overlay_touch"));
    h->tap_at(240, 160);
    h->advance(300);
    EXPECT_EQ(ui()->current_state, "game_over") << c.what;
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(500);
  }
  // The first round scored highest, so the three lower totals after it must not replace the best.
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_jigsaw_puzzle"), 155);
  EXPECT_EQ(stored(), (Json{{"puzzle_index", 1}, {"difficulty", 1}}));
}

TEST_F(JigsawScene, PauseDuringTheIntroAndSuspendOnThePanel) {
  go("minigame_jigsaw_puzzle");
  // A suspend while the panel shows does nothing.
  platform::scene::current()->call("onApplicationEvent", Json("suspend"));
  EXPECT_FALSE(view().paused);
  ASSERT_TRUE(h->tap("play_button"));
  h->advance(600);
  // The back key during the intro pauses; resuming before the shuffle
  // shows no hint.
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(100);
  EXPECT_EQ(ui()->current_state, "pause");
  EXPECT_TRUE(view().paused);
  // As long as the whole wait for the shuffle, so a hint still hidden shows that the intro stands
  // still during the pause.
  h->advance(3000);
  EXPECT_FALSE(view().hint_shown);
  mscene()->game.pause_callback();
  ui()->current_state = "game";
  EXPECT_FALSE(view().hint_shown);
  // Together with the 600 ms before the pause, this is enough for the intro to finish.
  h->advance(1200);
  EXPECT_TRUE(view().hint_shown);
  // A suspend in play pauses once; the hint hides with the pause.
  platform::scene::current()->call("onApplicationEvent", Json("suspend"));
  EXPECT_TRUE(view().paused);
  EXPECT_FALSE(view().hint_shown);
}

TEST_F(JigsawScene, PlayLeavesAnAdPauseToItsAdAndTheGameRunsWhenItEnds) {
  // The ad must cover the game before the scene opens, so that the panel comes up already in
  // "ad_pause".
  lib_ads::test_switch::cover(true, "network");
  go("minigame_jigsaw_puzzle");
  ASSERT_EQ(ui()->current_state, "ad_pause");
  ASSERT_TRUE(h->tap("play_button"));
  h->advance(300);
  EXPECT_FALSE(panel()->isVisible);
  EXPECT_TRUE(ui()->play_time_started);
  // Play has begun behind the ad, yet the state and the pause still belong to the ad until it
  // ends.
  EXPECT_EQ(ui()->current_state, "ad_pause");
  EXPECT_TRUE(view().paused);
  lib_ads::test_switch::cover(false);
  h->advance(300);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(view().paused);
  wait_for_shuffle();
  EXPECT_TRUE(view().hint_shown);
  // A piece snapped home scores as usual.
  place(jigsaw::pieces().front());
  EXPECT_EQ(view().score, 5);
}

// The handle let go anywhere settles on a stop and picks its band, also when the system cancels the touch.
TEST_F(JigsawScene, TheSliderHandleSettlesOnAStopWhenReleasedOrCancelled) {
  go("minigame_jigsaw_puzzle");
  auto s = panel()->slider;
  struct Case {
    const char* last_phase;
    double value;
    int difficulty;
    double stop;
  } cases[] = {{"ended", 24, 1, 0},       {"ended", 25, 2, 50},      {"ended", 76, 3, 100},
               {"cancelled", 90, 3, 100}, {"cancelled", 10, 1, 0},   {"cancelled", 60, 2, 50}};
  // The ends of the handle's travel in content coordinates; value 25 lies a quarter of the way
  // from x0 to x1.
  const float x0 = s->local_to_content(-s->travel(), 0).x, x1 = s->local_to_content(s->travel(), 0).x;
  const float y = s->local_to_content(0, 0).y;
  // 24 falls to stop 0 while 25 already goes to 50; at the upper end 60 still gives 50 and 76
  // gives 100.
  for (const auto& c : cases) {
    const float x = static_cast<float>(x0 + (x1 - x0) * c.value / 100);
    const std::int64_t id = ++finger;
    // Each touch begins at the middle of the travel, whichever stop the previous case left the
    // handle on.
    platform::input::touch("began", s->local_to_content(0, 0).x, y, id, 0);
    h->frames(1);
    platform::input::touch("moved", x, y, id, 0);
    h->frames(1);
    platform::input::touch(c.last_phase, x, y, id, 0);
    h->frames(1);
    EXPECT_EQ(panel()->difficulty(), c.difficulty) << c.last_phase << " at " << c.value;
    EXPECT_EQ(s->value(), c.stop) << c.last_phase << " at " << c.value;
  }
}
