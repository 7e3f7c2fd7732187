// The sliding-tile engine (shuffle walk, taps, solved sequence, pause,
// destroy) and the slide puzzle scene (setup panel, "slide.json", points,
// end of the round).
#include <fstream>

#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/puzzle/minigame_slide_puzzle.hpp"
#include "game/minigames/puzzle/puzzle.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace {

int empty_position(const puzzle::State& s) {
  for (int p = 1; p <= s.n; ++p)
    if (s.positions[p] == s.n) return p;
  return 0;
}

// Taps the tile at a position (a touch that begins and ends on it, or is
// cancelled).
void tap_position(test_support::Harness& h, int position, bool cancel = false) {
  static std::int64_t finger = 9100;
  auto t = puzzle::tile_at(position);
  ASSERT_TRUE(t);
  auto c = t->local_to_content(t->find("tile")->x, t->find("tile")->y);
  platform::input::touch("began", c.x, c.y, ++finger, 0);
  h.frames(1);
  platform::input::touch(cancel ? "cancelled" : "ended", c.x, c.y, finger, 0);
  h.frames(1);
}

}  // namespace

class Puzzle : public MinigameTest {
 protected:
  platform::display::NodePtr group;
  int solved = 0;
  // The empty cell's places, one entry per shuffle step (its start first).
  std::vector<int> walk;

  void start(int num, std::function<void()> cb = nullptr, bool count = true) {
    group = platform::display::new_group(nullptr);
    puzzle::Params p;
    p.puzzle_img = "images/minigames/minigame_jigsaw/puzzle_2.png";
    p.num_x = p.num_y = num;
    p.insert_group = group;
    if (count) p.callback_function = cb ? cb : [this] { ++solved; };
    ASSERT_TRUE(puzzle::startGame(p));
  }
  // Steps through the bounce and the shuffle, noting every place the empty
  // cell visits.
  void shuffle_to_end() {
    walk = {empty_position(*puzzle::state())};
    for (int i = 0; i < 2000 && !puzzle::state()->input_allowed; ++i) {
      h->frames(1);
      const int e = empty_position(*puzzle::state());
      if (e != walk.back()) walk.push_back(e);
    }
  }
  // Taps back along the walk, last step first.
  void undo_walk() {
    for (int i = static_cast<int>(walk.size()) - 2; i >= 0; --i) {
      tap_position(*h, walk[i]);
      h->advance(120);
    }
  }
  void TearDown() override {
    puzzle::destroy();
    if (group) group->remove_self();
    MinigameTest::TearDown();
  }
};

TEST_F(Puzzle, ShuffleLengthsAndTheWalkNeverStepsBack) {
  struct Case {
    int num, steps;
  } cases[] = {{2, 23}, {3, 40}, {4, 63}};
  for (const auto& c : cases) {
    start(c.num);
    // Nothing moves during the 600 ms bounce and the first steps.
    h->advance(650);
    EXPECT_EQ(puzzle::state()->shuffle_target, c.steps);
    EXPECT_FALSE(puzzle::state()->input_allowed);
    shuffle_to_end();
    EXPECT_EQ(puzzle::state()->shuffle_done, c.steps);
    ASSERT_GE(walk.size(), 3u);
    for (std::size_t i = 2; i < walk.size(); ++i) EXPECT_NE(walk[i], walk[i - 2]) << c.num << " step " << i;
    EXPECT_EQ(solved, 0);
    puzzle::destroy();
  }
  // Each step takes 75 ms (rounded up to whole frames): 23 steps after the
  // 600 ms bounce.
  start(2);
  h->advance(600 + 75 * 23 - 20);
  EXPECT_FALSE(puzzle::state()->input_allowed);
  h->advance(23 * 17 + 40);
  EXPECT_TRUE(puzzle::state()->input_allowed);
}

TEST_F(Puzzle, TapsMoveOneTileAndTheSolvedCallbackComesOnce) {
  start(2);
  shuffle_to_end();
  const int e = empty_position(*puzzle::state());
  // A tile away from the empty cell stays put (a corner far from it).
  const int far = e <= 4 ? 9 : 1;
  const auto before = puzzle::state()->positions;
  tap_position(*h, far);
  h->advance(150);
  EXPECT_EQ(puzzle::state()->positions, before);
  EXPECT_TRUE(puzzle::state()->input_allowed);
  // A touch the system cancels moves nothing; a finger lifted on the tile does.
  const int next = walk[walk.size() - 2];
  tap_position(*h, next, /*cancel=*/true);
  h->advance(150);
  EXPECT_EQ(puzzle::state()->positions, before);
  EXPECT_TRUE(puzzle::state()->input_allowed);
  tap_position(*h, next);
  EXPECT_FALSE(puzzle::state()->input_allowed);  // the slide runs
  h->advance(150);
  EXPECT_EQ(empty_position(*puzzle::state()), next);
  tap_position(*h, e);  // back again
  h->advance(150);
  undo_walk();
  EXPECT_TRUE(puzzle::state()->solved);
  // 1000 ms from the last slide: fade-in 500, flash 500.
  h->advance(800);
  EXPECT_EQ(solved, 0);
  h->advance(300);
  EXPECT_EQ(solved, 1);
  h->advance(2000);
  EXPECT_EQ(solved, 1);
  EXPECT_FALSE(puzzle::state()->input_allowed);
}

TEST_F(Puzzle, PauseHoldsTheShuffleAndASlide) {
  start(2);
  h->advance(900);
  const int done = puzzle::state()->shuffle_done;
  puzzle::on_pause(true);
  h->advance(1000);
  EXPECT_EQ(puzzle::state()->shuffle_done, done);
  puzzle::on_pause(false);
  h->advance(100);
  EXPECT_FALSE(puzzle::state()->input_allowed);  // not before the last step
  shuffle_to_end();
  EXPECT_TRUE(puzzle::state()->input_allowed);

  // Paused while playing: no input; resumed: input back.
  puzzle::on_pause(true);
  EXPECT_FALSE(puzzle::state()->input_allowed);
  puzzle::on_pause(false);
  EXPECT_TRUE(puzzle::state()->input_allowed);

  // Paused in the middle of a slide: it finishes after the resume.
  const int e = empty_position(*puzzle::state());
  const int from = walk[walk.size() - 2];
  tap_position(*h, from);
  puzzle::on_pause(true);
  const auto tile = puzzle::tile_at(e);
  const float x = tile->x;
  h->advance(300);
  EXPECT_EQ(tile->x, x);
  tap_position(*h, e);  // ignored while paused
  puzzle::on_pause(false);
  EXPECT_FALSE(puzzle::state()->input_allowed);
  h->advance(150);
  EXPECT_TRUE(puzzle::state()->input_allowed);
  EXPECT_EQ(empty_position(*puzzle::state()), from);
}

TEST_F(Puzzle, DestroyKeepsTheCallbackAndBadStartsAreRefused) {
  start(2);
  puzzle::destroy();
  puzzle::destroy();  // twice: nothing further
  EXPECT_EQ(puzzle::state(), nullptr);
  // A later game started without a callback calls the one given before.
  start(2, nullptr, /*count=*/false);
  shuffle_to_end();
  undo_walk();
  h->advance(1500);
  EXPECT_TRUE(puzzle::state()->solved);
  EXPECT_EQ(solved, 1);

  platform::log::clear();
  puzzle::Params p;
  p.insert_group = group;
  p.num_x = 0;
  EXPECT_FALSE(puzzle::startGame(p));
  EXPECT_TRUE(platform::log::contains("num_x 0"));
  p.num_x = 2;
  p.insert_group = nullptr;
  EXPECT_FALSE(puzzle::startGame(p));
}

class SlideScene : public MinigameTest {
 protected:
  setup_panel::SetupPanel* panel() { return minigame_slide_puzzle::panel_of(mscene()->game.object); }
  nlohmann::json stored() {
    auto t = utils::loadTable(minigame_slide_puzzle::kSettingsFile);
    return t ? *t : nlohmann::json();
  }
  void write_raw(const std::string& bytes) {
    platform::fs::write_file(minigame_slide_puzzle::kSettingsFile, platform::fs::Folder::Documents, bytes);
  }
  // Drags the slider's handle to a value and lets go there.
  void slide_to(double value) {
    auto s = panel()->slider;
    const float x0 = s->local_to_content(-s->travel(), 0).x, x1 = s->local_to_content(s->travel(), 0).x;
    const float y = s->local_to_content(0, 0).y;
    const float x = static_cast<float>(x0 + (x1 - x0) * value / 100);
    platform::input::touch("began", s->local_to_content(s->travel() * 0, 0).x, y, 501, 0);
    h->frames(1);
    platform::input::touch("moved", x, y, 501, 0);
    h->frames(1);
    platform::input::touch("ended", x, y, 501, 0);
    h->frames(1);
  }
};

TEST_F(SlideScene, FirstVisitWritesTheDefaultAndOnlyPlayWritesAChoice) {
  go("minigame_slide_puzzle");
  ASSERT_TRUE(panel());
  EXPECT_EQ(stored(), (nlohmann::json{{"puzzle_index", 1}, {"difficulty", 1}}));
  EXPECT_EQ(panel()->slider->value(), 0);
  // The neighbours wrap: 9, 1, 2.
  EXPECT_EQ(h->find("thumbnail_previous")->fields["picture"], 9);
  EXPECT_EQ(h->find("thumbnail_next")->fields["picture"], 2);

  // Picture 4 by three arrow taps and a swipe back and forth; hard.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(h->tap("arrow_right"));
    h->advance(300);
  }
  EXPECT_TRUE(h->drag("picture_box", -40, 0));
  h->advance(300);
  EXPECT_TRUE(h->drag("picture_box", 40, 0));
  h->advance(300);
  EXPECT_TRUE(h->drag("picture_box", 20, 0));  // too short
  h->advance(300);
  EXPECT_EQ(panel()->picture(), 4);
  EXPECT_TRUE(h->tap("difficulty_area_3"));
  EXPECT_EQ(panel()->difficulty(), 3);
  EXPECT_EQ(h->find("grid_picture")->fields["difficulty"], 3);
  EXPECT_EQ(stored()["puzzle_index"], 1);

  // The back key leaves for the menu and keeps the file.
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(1500);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  EXPECT_EQ(stored(), (nlohmann::json{{"puzzle_index", 1}, {"difficulty", 1}}));

  // Home keeps it too; Play writes the choice and builds 5 x 5.
  go("minigame_slide_puzzle");
  EXPECT_TRUE(h->tap("arrow_left"));
  h->advance(300);
  EXPECT_EQ(panel()->picture(), 9);
  EXPECT_TRUE(h->tap("difficulty_area_3"));
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(400);
  EXPECT_EQ(stored(), (nlohmann::json{{"puzzle_index", 9}, {"difficulty", 3}}));
  ASSERT_TRUE(puzzle::state());
  EXPECT_EQ(puzzle::state()->cols, 5);
  EXPECT_FALSE(panel()->isVisible);
  EXPECT_TRUE(ui()->play_time_started);
}

TEST_F(SlideScene, SliderBandsAndPointsByDifficulty) {
  go("minigame_slide_puzzle");
  struct Case {
    double value;
    int difficulty;
    double stop;
  } cases[] = {{24, 1, 0}, {25, 2, 50}, {75, 2, 50}, {76, 3, 100}, {0, 1, 0}, {100, 3, 100}};
  for (const auto& c : cases) {
    slide_to(c.value);
    EXPECT_EQ(panel()->difficulty(), c.difficulty) << c.value;
    EXPECT_EQ(panel()->slider->value(), c.stop) << c.value;
  }
  EXPECT_EQ(setup_panel::three_band_difficulty(24.9), 1);
  EXPECT_EQ(setup_panel::three_band_difficulty(75.1), 3);
  for (auto [d, pts] : {std::pair{1, 350}, std::pair{2, 1000}, std::pair{3, 3000}, std::pair{4, 0}})
    EXPECT_EQ(minigame_slide_puzzle::points_for(d), pts);
  // A disabled panel springs the slider back.
  panel()->enabled = false;
  slide_to(90);
  EXPECT_EQ(panel()->slider->value(), 100);
  EXPECT_EQ(panel()->difficulty(), 3);
}

TEST_F(SlideScene, SolvedEasyPuzzleEndsOnTheResultsWithItsPoints) {
  const double before = coins();
  go("minigame_slide_puzzle");
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(400);
  ASSERT_TRUE(puzzle::state());
  EXPECT_EQ(puzzle::state()->cols, 3);
  // Walk the shuffle, then tap it back.
  std::vector<int> walk{empty_position(*puzzle::state())};
  for (int i = 0; i < 2000 && !puzzle::state()->input_allowed; ++i) {
    h->frames(1);
    const int e = empty_position(*puzzle::state());
    if (e != walk.back()) walk.push_back(e);
  }
  for (int i = static_cast<int>(walk.size()) - 2; i >= 0; --i) {
    tap_position(*h, walk[i]);
    h->advance(120);
  }
  EXPECT_TRUE(puzzle::state()->solved);
  h->advance(1100);
  EXPECT_EQ(minigame_slide_puzzle::score_of(mscene()->game.object), 350);
  EXPECT_TRUE(h->find("shine")->isVisible);
  // No catcher before 750 ms more: the back key still pauses.
  EXPECT_FALSE(h->find("overlay_touch"));
  h->advance(800);
  ASSERT_TRUE(h->find("overlay_touch"));
  h->tap_at(100, 100);
  h->advance(600);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_slide_puzzle"), 350);
  EXPECT_EQ(coins(), before + 39);  // 350 x 11.2 / 100, rounded down
}

TEST_F(SlideScene, DamagedSettingsFilesFallBackToTheirDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
    int picture, difficulty;
    bool rewritten;  // the default written at once
  } cases[] = {
      {"truncated", "{\"puzzle_index\": 3, \"diff", 1, 1, true},
      {"binary", std::string("\x89PNG\0\x01\xff", 7), 1, 1, true},
      {"not a table", "[3, 2]", 1, 1, true},
      {"a field missing", "{\"puzzle_index\": 5}", 1, 1, true},
      {"wrong types", "{\"puzzle_index\": \"5\", \"difficulty\": true}", 1, 2, false},
      {"difficulty a word", "{\"puzzle_index\": 2, \"difficulty\": \"hard\"}", 2, 2, false},
      {"out of range", "{\"puzzle_index\": 12, \"difficulty\": 7}", 1, 2, false},
      {"good", "{\"puzzle_index\": 6, \"difficulty\": 3}", 6, 3, false},
  };
  for (const auto& c : cases) {
    write_raw(c.bytes);
    platform::log::clear();
    go("minigame_slide_puzzle");
    ASSERT_TRUE(panel()) << c.what;
    EXPECT_EQ(panel()->picture(), c.picture) << c.what;
    EXPECT_EQ(panel()->difficulty(), c.difficulty) << c.what;
    if (c.rewritten) EXPECT_EQ(stored(), (nlohmann::json{{"puzzle_index", 1}, {"difficulty", 1}})) << c.what;
    // A damaged picture index falls back with a debug line naming the field.
    else if (c.picture == 1) { EXPECT_TRUE(platform::log::contains("slide.json field")) << c.what; }
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(800);
  }
}

TEST_F(SlideScene, SuspendPausesOnlyInPlay) {
  go("minigame_slide_puzzle");
  platform::scene::current()->call("onApplicationEvent", "suspend");
  EXPECT_EQ(ui()->current_state, "game");  // the panel shows: nothing
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(3000);
  platform::scene::current()->call("onApplicationEvent", "suspend");
  EXPECT_EQ(ui()->current_state, "pause");
  EXPECT_TRUE(puzzle::state()->paused);
}

TEST_F(SlideScene, PlayEndsAnAdPauseStandingUnderThePanel) {
  lib_ads::test_switch::cover(true, "network");
  go("minigame_slide_puzzle");
  ASSERT_EQ(ui()->current_state, "ad_pause");
  EXPECT_TRUE(mscene()->game.is_paused());
  EXPECT_TRUE(h->tap("play_button"));
  h->advance(400);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(mscene()->game.is_paused());
  // The shuffle runs to its end and the tiles take taps.
  h->advance(3000);
  ASSERT_TRUE(puzzle::state());
  EXPECT_TRUE(puzzle::state()->input_allowed);
  lib_ads::test_switch::cover(false);
}
