// The minigames as a player walks through them: from the living room by the
// HUD's games button to the games menu, each game started by its button, one
// round played to its end, the result with the coins it paid, and home to the
// menu again; no picture the walk asks for is missing, and a missing one is
// named.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/ballsort_play.hpp"
#include "tests/e2e/minigame_rounds.hpp"
#include "tests/e2e/puzzle_play.hpp"

namespace {

using e2e::Script;

// One game of the walk. `round` plays from the game's first frame on until
// the round is over by itself; the walk then waits for `result`.
struct Game {
  int button;  // scene_button_N: its place in the menu
  const char* scene;
  std::function<void(Script&)> round;
  // The results' home button, which shows once the results have come in.
  const char* result = "over_home";
  // Where that button leads when it is not the menu: a room, whose games
  // button leads on.
  const char* room = nullptr;
  // Milking pays milk, which the results show where the others show coins.
  bool pays_coins = true;
};

// Rows of six in the menu: the first three show without a scroll, the next
// two after a drag up, the last after a longer one.
void show_in_menu(Script& s, int button) {
  const int row = (button - 1) / 6;
  if (row >= 5) s.at(10, "drag 240 300 240 40 10");
  else if (row >= 3) s.at(10, "drag 240 260 240 110 20");
  s.at(50, "");
}

void taps(Script& s, int count, long every, const std::string& step) {
  for (int i = 0; i < count; ++i) s.at(every, step);
}

// The setup panel of a game against the computer, easy, played.
void versus_panel(Script& s) {
  s.at(20, "tap-node level_area_1");
  s.at(10, "tap-node button_play");
}

const std::vector<Game> kFirstScreen = {
    {1, "minigame_2048", [](Script& s) {  // swiped round and round until no swipe moves a tile
       s.text += minigame_rounds::swipes(140, {}, static_cast<int>(s.frame) + 10);
       s.at(10 + 20 * 140, "");
     }},
    {2, "minigame_catch", [](Script&) {}},  // the pet left still misses most
    {3, "minigame_1010", [](Script& s) {  // the recorded seed-7 drops, entered at frame 20, to the first loss
       s.text += minigame_rounds::shifted(minigame_rounds::k1010Drags, s.frame - 20, 1490);
       s.at(1420 - 20, "");
     }},
    {4, "minigame_cheese_builder", [](Script& s) {  // drops while the hand swings, some miss
       s.at(200, "");
       taps(s, 60, 78, "tap 240 250");
     }},
    {6, "minigame_fish_ninja", [](Script& s) {  // strokes through the fish until cut shocks have taken the lives
       s.at(200, "");
       for (int i = 0; i < 120; ++i) {
         s.at(30, "");
         s.text += minigame_rounds::stroke(s.frame, 110 + (i % 4) * 30);
       }
       s.at(12, "");
     }},
    {7, "minigame_milking", minigame_rounds::milking_pulls, "over_home", nullptr, false},
    {8, "minigame_free_flow", [](Script&) {}},  // the board left to time out
    {10, "minigame_paint", [](Script&) {}},     // the time bar left to run out
    {11, "minigame_block_blast", [](Script& s) {  // shapes dropped over the board until none fits
       for (int i = 0; i < 150; ++i) {
         const int x = 67 + 35 * ((i * 3) % 8), y = 37 + 35 * ((i * 5 + i / 8) % 8);
         s.at(40, "drag 400 " + std::to_string(90 + 90 * (i % 3)) + " " + std::to_string(x) + " " + std::to_string(y) +
                      " 20");
       }
     }},
    {12, "minigame_pop_balloons", [](Script& s) {  // taps over the sky until popped bombs have taken the lives
       s.at(200, "");
       for (int i = 0; i < 900; ++i) {
         const int x = 60 + (i * 37) % 360;
         int y = 40 + (i * 53) % 260;
         if (x > 170 && x < 310 && y > 225) y -= 90;  // off the results' buttons, where the last taps may fall
         s.at(6, "tap " + std::to_string(x) + " " + std::to_string(y));
       }
     }},
    {13, "minigame_shuffle", [](Script& s) {  // the same box after every shuffle: three lives go
       s.at(480, "tap-node shuffle_box_1");
       taps(s, 3, 600, "tap-node shuffle_box_1");
     }},
    {14, "minigame_simon_says", [](Script& s) {  // one pet tapped after every playback
       s.at(310, "");
       taps(s, 8, 360, "tap-node ss_cat_bass");
     }},
    {15, "minigame_trampoline", [](Script& s) { s.at(190, "tap 20 200"); }},  // the trampoline moved from under the pet
    {16, "minigame_four_in_a_row", [](Script& s) {
       versus_panel(s);
       s.at(60, "");
       for (int i = 0; i < 28; ++i) s.at(150, "tap-node touch_column_" + std::to_string(1 + (i * 3) % 7));
     }, "button_home"},
};

const std::vector<Game> kBelowTheFirstScreen = {
    {19, "minigame_space_shooter", [](Script&) {}},  // the rocket left where it is
    {20, "minigame_basketball", [](Script& s) { s.at(40, "drag 240 265 240 165 16"); }},
    {21, "minigame_football", [](Script& s) {  // kicks off to the side
       s.at(40, "");
       taps(s, 5, 120, "drag 240 270 280 270 3");
     }},
    {22, "minigame_stick_hero", [](Script& s) {  // a stick held far too long
       s.at(40, "touch began 240 160");
       s.at(180, "touch ended 240 160");
     }},
    {23, "minigame_hill_racing", [](Script& s) {  // the gas held until the car lands on its roof
       s.at(10, "touch began 460 160 3");
       s.at(600, "touch ended 460 160 3");
     }},
    {24, "minigame_diver", [](Script& s) {  // down under water until the air runs out
       s.at(30, "touch began 240 250");
       s.at(60, "touch ended 240 250");
     }},
    {25, "minigame_timbercat", [](Script& s) {  // both sides in turn until a branch falls on the pet
       s.at(40, "");
       for (int i = 0; i < 3; ++i) {
         s.at(10, "touch began 100 200");
         s.at(2, "touch ended 100 200");
         s.at(0, "touch began 380 200");
         s.at(2, "touch ended 380 200");
       }
     }},
    {26, "minigame_solitaire", [](Script& s) {  // a card drawn, then the columns' top cards tried, until the pile is out
       s.at(20, "");
       for (int round = 0; round < 18; ++round) {
         s.at(45, "tap 170 300");  // the pile, below the results' home button
         for (int pass = 0; pass < 12; ++pass) s.at(55, "tap " + std::to_string(240 - ((pass % 6 + 1) * 78 - 273)) + " 130");
       }
     }},
    {27, "minigame_golf", [](Script& s) {  // the seed-7 hole in one, then each ball given up through the retry bubble
       s.at(30, "touch began 240 60 3");  // as the aim swings past the first hole's line
       s.at(33, "touch ended 240 60 3");
       s.at(548, "");
       for (int ball = 0; ball < 14; ++ball) {
         s.text += minigame_rounds::give_up_shot(s.frame + 1);
         s.at(330, "");
       }
     }},
    {28, "minigame_air_hockey", [](Script& s) {  // each resting puck nudged over the line
       versus_panel(s);
       s.at(50, "");
       for (int i = 0; i < 60; ++i) {
         s.text += minigame_rounds::hockey_push(s.frame, i == 0);
         s.at(240, "");
       }
     }, "button_home"},
    {29, "minigame_tic_tac_toe", [](Script& s) {
       versus_panel(s);
       s.at(30, "");
       const char* cells[] = {"1_1", "2_2", "3_3", "1_3", "3_1", "1_2", "2_1", "2_3", "3_2"};
       for (int i = 0; i < 18; ++i) s.at(90, std::string("tap-node tile_") + cells[i % 9]);
     }, "button_home"},
};

const std::vector<Game> kDreams = {
    // The roofs' runner goes home to the bedroom.
    {30, "minigame_runner", [](Script&) {}, "over_home", "home_bedroom"},
    {31, "minigame_nightmare", [](Script& s) {  // a swipe while the next room is still dark
       s.at(40, "drag 240 170 240 260 8");
       s.at(50, "drag 240 170 240 260 8");
     }},
    {32, "minigame_sweet_dreams", [](Script& s) { taps(s, 8, 90, "tap 240 250"); }},
};

// A puzzle of the walk. Its deal comes from the seed, so a first run that
// enters it the same way reads the deal, and the walk's round solves it.
struct Puzzle {
  int button;
  const char* scene;
  void (*setup)(Script&);  // the setup panel's choice, played
  std::vector<long> looks;  // frames after the setup at which the first run reports
  // The round from the end of the setup on, given the first run's reports;
  // false when they show no deal it can solve.
  bool (*solve)(Script&, const std::vector<e2e::Json>& seen);
  const char* result = "over_home";
};

const std::vector<Puzzle> kPuzzles = {
    {5, "minigame_memory",
     [](Script& s) {  // one player on 4 x 3
       s.at(20, "tap-node player_place_1");
       s.at(10, "tap-node difficulty_area_2");
       s.at(10, "tap-node button_play");
     },
     {60},
     [](Script& s, const std::vector<e2e::Json>& seen) {  // each pair turned in turn
       const auto cards = puzzle_play::memory_pairs(seen[0]);
       s.at(60, "");
       for (const auto& entry : cards) {
         if (entry.second.size() != 2) return false;
         for (const auto& at : entry.second) s.at(3, "tap " + std::to_string(at.first) + " " + std::to_string(at.second));
         s.at(100, "");
       }
       return cards.size() == 6;
     },
     "button_home"},
    {9, "minigame_ballsort", [](Script& s) { s.at(20, "tap-node play_button"); }, {220},
     [](Script& s, const std::vector<e2e::Json>& seen) {  // the solver's moves, then home from the level-done popup
       const auto moves = test_support::solve_sort(ballsort_play::tubes_of(seen[0]));
       s.at(220, "");
       for (const auto& move : moves) {
         s.at(0, "tap-node tube_" + std::to_string(move.first + 1));
         s.at(45, "tap-node tube_" + std::to_string(move.second + 1));
         s.at(65, "");
       }
       s.at(1, "wait-node level_done_home 600");
       s.at(10, "tap-node level_done_home");
       return !moves.empty();
     }},
    {17, "minigame_jigsaw_puzzle",
     [](Script& s) {  // the easy puzzle
       s.at(30, "tap-node slider_marker_1");
       s.at(10, "tap-node play_button");
     },
     {90, 210},  // the pieces shown at home, then at the sides
     [](Script& s, const std::vector<e2e::Json>& seen) {  // each piece dragged home, then the finished picture tapped
       const auto home = puzzle_play::jigsaw_centres(seen[0]), spot = puzzle_play::jigsaw_centres(seen[1]);
       s.at(220, "");
       for (std::size_t i = 0; i < home.size() && i < spot.size(); ++i)
         s.at(12, "drag " + std::to_string(spot[i].x) + " " + std::to_string(spot[i].y) + " " + std::to_string(home[i].x) +
                      " " + std::to_string(home[i].y) + " 6");
       s.at(10, "wait-node shine 300");
       s.at(120, "tap 240 160");
       return home.size() == 9 && spot.size() == 9;
     }},
    {18, "minigame_slide_puzzle", [](Script& s) { s.at(30, "tap-node play_button"); }, {220},
     [](Script& s, const std::vector<e2e::Json>& seen) {  // the tiles tapped home, then the finished picture tapped
       const auto board = puzzle_play::slide_board(seen[0]);
       const auto taps = board.empty() ? std::vector<int>{} : puzzle_play::slide_solve(board);
       s.at(218, "");
       for (int tile : taps) s.at(12, "tap-node puzzle_tile_" + std::to_string(tile));
       s.at(10, "wait-node shine 300");
       s.at(120, "tap 240 160");
       return !taps.empty();
     }},
};

// No picture the run drew a placeholder for and no sound it could not play;
// the failure names each.
void expect_nothing_missing(const e2e::Json& report) {
  EXPECT_EQ(e2e::missing_assets(report), std::vector<std::string>{}) << "pictures and sounds missing";
}

class PictureWalkGames : public e2e::Case {
 protected:
  void SetUp() override {
    e2e::Case::SetUp();
    fresh_home();
  }

  void fresh_home() {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}, {"level", 20}, {"diamonds", 0}});
    // Block blast stays closed until bought.
    std::ofstream(file("documents/lib_stats_owned.json")) << R"({"minigames":{"minigame_block_blast":{"owned":true}}})";
  }

  // From the living room through the games button to the menu.
  static Script to_the_menu() {
    Script s;
    s.text = "at 0 wait-scene home_livingroom 900\n";
    s.at(10, "tap-node button_games");
    return s;
  }

  // From the menu into a game by its button.
  static void enter(Script& s, int button, const std::string& scene) {
    s.at(10, "wait-scene minigame_choose_menu 300");
    show_in_menu(s, button);
    s.at(0, "tap-node scene_button_" + std::to_string(button));
    s.at(10, "wait-scene " + scene + " 300");
  }

  void walk(const std::vector<Game>& games) {
    Script s = to_the_menu();
    for (const Game& g : games) {
      enter(s, g.button, g.scene);
      g.round(s);
      s.at(1, std::string("wait-node ") + g.result + " 6000");
      s.at(30, "report " + file(std::string(g.scene) + ".json"));
      s.at(10, std::string("tap-node ") + g.result);
      if (g.room) {
        s.at(10, std::string("wait-scene ") + g.room + " 300");
        s.at(10, "tap-node button_games");
      }
    }
    s.at(10, "wait-scene minigame_choose_menu 300");
    s.at(10, "quit");
    const e2e::Outcome r = play(s.text, "--seed 7");
    ASSERT_EQ(r.status, 0) << r.tail();

    double coins = 100;
    for (const Game& g : games) {
      SCOPED_TRACE(g.scene);
      const e2e::Json seen = e2e::read_json(file(std::string(g.scene) + ".json"));
      EXPECT_EQ(seen["scene"]["current"], g.scene);
      // The result shows what the round paid, and the coins have it.
      const e2e::Json paid = e2e::node(seen, "coins_text");
      ASSERT_TRUE(paid.is_object() && paid["text"].is_string()) << "no reward shown";
      EXPECT_EQ(e2e::stat(seen, "coins"), coins + (g.pays_coins ? std::stoi(paid["text"].get<std::string>()) : 0));
      coins = e2e::stat(seen, "coins");
    }
    EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();

    expect_nothing_missing(r.report);
  }
};

}  // namespace

TEST_F(PictureWalkGames, TheGamesOfTheMenusFirstScreen) { walk(kFirstScreen); }

TEST_F(PictureWalkGames, TheGamesBelowTheMenusFirstScreen) { walk(kBelowTheFirstScreen); }

TEST_F(PictureWalkGames, TheDreamGames) { walk(kDreams); }

TEST_F(PictureWalkGames, ThePuzzles) {
  std::vector<Game> games;
  for (const Puzzle& p : kPuzzles) {
    SCOPED_TRACE(p.scene);
    Script s = to_the_menu();
    enter(s, p.button, p.scene);
    p.setup(s);
    const long from = s.frame;
    std::vector<std::string> files;
    for (long look : p.looks) {
      files.push_back(file(std::string(p.scene) + "_deal" + std::to_string(files.size()) + ".json"));
      s.at(from + look - s.frame, "report " + files.back());
    }
    s.at(1, "quit");
    const e2e::Outcome first = play(s.text, "--seed 7");
    ASSERT_EQ(first.status, 0) << first.tail();
    std::vector<e2e::Json> seen;
    for (const auto& f : files) seen.push_back(e2e::read_json(f));
    Script probe;
    ASSERT_TRUE(p.solve(probe, seen)) << "no deal read, or no way through it";
    games.push_back({p.button, p.scene, [p, seen](Script& r) {
                       p.setup(r);
                       p.solve(r, seen);
                     },
                     p.result});
  }
  fresh_home();
  walk(games);
}

// Sweet dreams flown on and on: every flight lands, the sky changes every ten
// landings, and the round reaches its fifth and last sky with no picture or
// sound missing on the way (the third to fifth skies were once placeholders).
class DeepWalkDreams : public e2e::Case {};

TEST_F(DeepWalkDreams, TheDreamsFlyToTheirLastSky) {
  Script s;
  s.text = "at 0 wait-scene minigame_sweet_dreams 900\n";
  for (int tap : minigame_rounds::kDreamTaps) s.at(tap - s.frame, "tap 240 250");
  s.at(80, "report " + file("last_sky.json"));
  s.at(10, "quit");
  const e2e::Outcome r = play(s.text, "--seed 3 --scene minigame_sweet_dreams");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json seen = e2e::read_json(file("last_sky.json"));
  EXPECT_TRUE(e2e::node(seen, "over_group").is_null()) << "every flight landed";
  EXPECT_TRUE(e2e::node(seen, "planet_46").is_object()) << "the pet flew on to the 46th bubble";
  expect_nothing_missing(r.report);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
