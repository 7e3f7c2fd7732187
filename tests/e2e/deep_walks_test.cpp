// Walks that go past a screen's first state into the ones a player reaches
// later: every recipe of the brewing table brewed to its bottle and carried
// to the hall's potion table; the memory game on its largest board, every
// pair turned; ball sort solved level after level; free flow solved board
// after board to its largest boards; the jigsaw and the slide puzzle dealt at
// every difficulty, each with another picture; the nightmare's thirty rooms
// left by their lit doors to the end; every furniture stick of edit mode
// opened within reach, and a variant bought; the runner jumping on through
// its dawn; simon says repeated to a tune of eight notes. Each fails naming
// any picture it drew a placeholder for and any sound it could not play.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/ballsort_play.hpp"
#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/free_flow_play.hpp"
#include "tests/e2e/puzzle_play.hpp"

namespace {

using e2e::Json;
using e2e::Script;

// A brew: the three tubes poured (1 to 5, left to right in the rack) and the
// potion it makes, by its food id.
struct Brew {
  const char* potion;
  std::vector<int> tubes;
  int food;
};

const std::vector<Brew> kBrews = {
    {"heal", {2, 3, 4}, 52},    {"stomach", {1, 2, 4}, 62}, {"head", {1, 2, 5}, 98},
    {"tail", {1, 3, 4}, 61},    {"fever", {2, 4, 5}, 63},   {"eye", {3, 4, 5}, 64},
};

// Carries tube `i` of the rack to the pot's mouth and jiggles it there while
// it pours, then lets go.
void pour(Script& s, int i) {
  const float x = 165 + (i - 3) * 40.f, y = 50;
  s.at(0, "touch began " + std::to_string(x) + " " + std::to_string(y));
  for (int k = 1; k <= 30; ++k) {
    const float t = std::min(k, 10) / 10.f;
    s.at(1, "touch moved " + std::to_string(x + (240 - x) * t + k % 2) + " " + std::to_string(y + 100 * t));
  }
  s.at(140, "touch ended 240 150");
  s.at(20, "");
}

class DeepWalkBrewing : public DeepWalk {};

TEST_F(DeepWalkBrewing, EveryRecipeIsBrewedAndItsPotionArrivesOnTheHallsTable) {
  for (const Brew& b : kBrews) {
    SCOPED_TRACE(b.potion);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}});
    Script s;
    s.text = "at 0 wait-scene hospital_potions 900\n";
    s.at(100, "");  // the glass door opens
    for (int tube : b.tubes) pour(s, tube);
    s.at(70, "tap 318 276");  // the start button: cooked, piped, filled and corked in 15 seconds
    s.at(900, "report " + file("brewed.json"));
    s.at(10, "tap-node potion");
    s.at(10, "wait-scene hospital_reception 300");
    s.at(200, "report " + file("table.json"));
    s.at(10, "quit");
    const e2e::Outcome r = play(s.text, "--seed 3 --scene hospital_potions");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_TRUE(e2e::node(e2e::read_json(file("brewed.json")), "potion_drawing").is_object())
        << "the board drew the potion";
    const Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
    EXPECT_EQ(owned["food"][std::to_string(b.food)].value("qty", 0), 1) << owned.dump();
    EXPECT_EQ(e2e::read_json(file("table.json"))["scene"]["current"], "hospital_reception");
    expect_whole(r);
  }
}

// The memory game, one player on the 8 x 6 board: its 24 pairs show 24 of
// the foods' pictures. The seed deals the same board again, so a first run
// reads it and the second turns each pair in turn to the results.
class DeepWalkMemory : public DeepWalk {};

TEST_F(DeepWalkMemory, TheLargestBoardIsClearedPairByPair) {
  Script s;
  s.text = "at 0 wait-scene minigame_memory 900\n";
  s.at(20, "tap-node player_place_1");
  s.at(10, "tap-node difficulty_area_5");
  s.at(10, "tap-node button_play");
  s.at(60, "");
  const std::string args = "--seed 7 --scene minigame_memory";
  const Json deal = seen_after(s, args);
  ASSERT_FALSE(deal.is_null());
  const auto pairs = puzzle_play::memory_pairs(deal);
  ASSERT_EQ(pairs.size(), 24u) << "an 8 x 6 board";
  for (const auto& [picture, at] : pairs) {
    ASSERT_EQ(at.size(), 2u) << picture;
    for (const auto& [x, y] : at) s.at(3, "tap " + std::to_string(x) + " " + std::to_string(y));
    s.at(100, "");
  }
  s.at(1, "wait-node result_dialog 900");
  s.at(30, "report " + file("over.json"));
  s.at(10, "quit");
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json over = e2e::read_json(file("over.json"));
  EXPECT_TRUE(e2e::node(over, "result_dialog").is_object()) << "the board was cleared";
  EXPECT_TRUE(e2e::node(over, "winner_icon_1").is_object()) << "by its one player";
  expect_whole(r);
}

// Ball sort solved level after level: each level's deal is read by a run
// that plays the levels before it the same way, then solved by the moves a
// solver picks, and the level-done popup's play button deals the next.
class DeepWalkBallsort : public DeepWalk {};

TEST_F(DeepWalkBallsort, ThreeLevelsAreSolvedOneAfterTheOther) {
  const std::string args = "--seed 6 --scene minigame_ballsort";
  Script s;
  s.text = "at 0 wait-scene minigame_ballsort 900\n";
  s.at(20, "tap-node play_button");
  test_support::SortTubes before;
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    s.at(200, "");
    const Json deal = seen_after(s, args);
    ASSERT_FALSE(deal.is_null());
    const auto tubes = ballsort_play::tubes_of(deal);
    EXPECT_NE(tubes, before) << "each level deals anew";
    before = tubes;
    const auto moves = test_support::solve_sort(tubes);
    ASSERT_FALSE(moves.empty()) << "no way through the deal";
    for (const auto& [from, to] : moves) {
      s.at(0, "tap-node tube_" + std::to_string(from + 1));
      s.at(45, "tap-node tube_" + std::to_string(to + 1));
      s.at(65, "");
    }
    s.at(1, "wait-node level_done_resume 600");
    s.at(10, level < 3 ? "tap-node level_done_resume" : "report " + file("done.json"));
  }
  s.at(10, "quit");
  clear_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("done.json")), "level_done_group").is_object()) << "the third level solved";
  expect_whole(r);
}

// Free flow solved board after board, past its 5 x 5 boards to the 6 x 6
// and the 7 x 7 ones, each read by a run that solves the boards before it.
class DeepWalkFreeFlow : public DeepWalk {};

TEST_F(DeepWalkFreeFlow, BoardAfterBoardToTheLargest) {
  const std::string args = "--seed 4 --scene minigame_free_flow";
  Script s;
  s.text = "at 0 wait-scene minigame_free_flow 900\n";
  s.at(20, "");
  std::vector<int> sides;
  for (int board = 1; board <= 15; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    const Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    const int n = free_flow_play::side_of(seen);
    ASSERT_GT(n, 0) << "no board";
    sides.push_back(n);
    const auto paths = test_support::FlowSolver(free_flow_play::board_of(seen, n)).solve();
    ASSERT_FALSE(paths.empty()) << "no way through the board";
    long at = s.frame + 10;
    s.text += free_flow_play::drags(paths, n, at);
    s.frame = at;
    s.at(130, "");  // the joined board counts, and the next is laid
  }
  s.at(0, "quit");
  clear_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(sides.front(), 5);
  EXPECT_EQ(sides.back(), 7) << "the fifteenth board is of the largest size";
  EXPECT_NE(std::find(sides.begin(), sides.end(), 6), sides.end()) << "6 x 6 boards on the way";
  expect_whole(r);
}

// The picture puzzles dealt at each difficulty of their setup panel, each
// with another of their pictures, until the pieces lie shuffled.
struct Deal {
  const char* scene;
  int difficulty;  // the panel's slider mark, 1 (easy) to 3 (hard)
  int arrows;      // taps on the picture carousel's right arrow
  const char* piece;
  int pieces;
};

const std::vector<Deal> kDeals = {
    {"minigame_jigsaw_puzzle", 1, 0, "jigsaw_piece_", 9},  {"minigame_jigsaw_puzzle", 2, 3, "jigsaw_piece_", 16},
    {"minigame_jigsaw_puzzle", 3, 7, "jigsaw_piece_", 25}, {"minigame_slide_puzzle", 1, 1, "puzzle_tile_", 9},
    {"minigame_slide_puzzle", 2, 4, "puzzle_tile_", 16},   {"minigame_slide_puzzle", 3, 8, "puzzle_tile_", 25},
};

class DeepWalkPicturePuzzles : public DeepWalk {};

TEST_F(DeepWalkPicturePuzzles, EveryDifficultyIsDealtWithItsPieces) {
  for (const Deal& d : kDeals) {
    SCOPED_TRACE(std::string(d.scene) + " at difficulty " + std::to_string(d.difficulty));
    clear_home();
    Script s;
    s.text = std::string("at 0 wait-scene ") + d.scene + " 900\n";
    s.at(30, "");
    for (int i = 0; i < d.arrows; ++i) s.at(40, "tap-node arrow_right");
    s.at(40, "tap-node slider_marker_" + std::to_string(d.difficulty));
    s.at(20, "tap-node play_button");
    s.at(420, "report " + file("dealt.json"));
    s.at(10, "quit");
    const e2e::Outcome r = play(s.text, std::string("--seed 7 --scene ") + d.scene);
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json seen = e2e::read_json(file("dealt.json"));
    for (int i = 1; i <= d.pieces; ++i) EXPECT_TRUE(e2e::node(seen, d.piece + std::to_string(i)).is_object()) << i;
    EXPECT_TRUE(e2e::node(seen, d.piece + std::to_string(d.pieces + 1)).is_null());
    expect_whole(r);
  }
}

// The nightmare's rooms each left by the door that lights up, as soon as it
// does (the water comes sooner room by room): each room's door is read by a
// run that passes the rooms before it the same way, until the thirtieth room
// leads out and the round is won.
class DeepWalkNightmare : public DeepWalk {};

TEST_F(DeepWalkNightmare, EveryRoomIsLeftByItsLitDoorToTheEnd) {
  const std::string args = "--seed 8 --scene minigame_nightmare";
  const std::vector<std::pair<std::string, std::string>> swipes = {
      {"left", "240 170 150 170"}, {"right", "240 170 330 170"}, {"top", "240 170 240 80"}, {"bottom", "240 170 240 260"}};
  Script s;
  s.text = "at 0 wait-scene minigame_nightmare 900\n";
  for (int room = 1; room <= 30; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    s.at(45, "wait-node door_glow 600");  // the last room has gone; this one's lights come on
    s.at(1, "");
    const Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    std::string drag;
    for (const auto& [door, way] : swipes)
      if (drag.empty() && e2e::node(seen, "door_shine_" + door).is_object()) drag = way;
    ASSERT_FALSE(drag.empty()) << "no lit door";
    s.at(1, "drag " + drag + " 8");
  }
  s.at(1, "wait-node over_home 600");
  s.at(30, "report " + file("won.json"));
  s.at(10, "quit");
  clear_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json won = e2e::read_json(file("won.json"));
  // Each room left pays 50 and twice the number of the room it leads into.
  int score = 0;
  for (int room = 1; room <= 30; ++room) score += 50 + 2 * (room + 1);
  EXPECT_EQ(e2e::node(won, "end_score").value("text", Json("")), std::to_string(score));
  expect_whole(r);
}

// Edit mode through every room (PictureWalkHome steps every slot through its
// variants): each furniture stick opens a bar whose arrows lie clear of the
// other buttons, the shop tabs along the top among them, and the first
// slot's next variant is bought with coins.
class DeepWalkFurniture : public DeepWalk {
 protected:
  struct Stick {
    int room, x, y;
  };
  static constexpr int kRooms = 6;

  static std::pair<int, int> centre(const Json& n) {
    return {static_cast<int>(n["x"].get<double>() + n["width"].get<double>() / 2),
            static_cast<int>(n["y"].get<double>() + n["height"].get<double>() / 2)};
  }
  // Whether a touchable node other than the bar's own lies over the point.
  static bool covered(const Json& report, std::pair<int, int> at) {
    bool above = false;
    for (const auto& n : report["nodes"]) {
      const std::string name = n.value("name", std::string());
      if (name == "arrow_r") above = true;  // nodes are listed from the bottom up
      else if (above && n.value("touch", false) && name.rfind("shop_button_", 0) == 0) {
        const auto x = n["x"].get<double>(), y = n["y"].get<double>();
        if (at.first >= x && at.first <= x + n["width"].get<double>() && at.second >= y &&
            at.second <= y + n["height"].get<double>())
          return true;
      }
    }
    return false;
  }
  // Edit mode from the living room through every room, `in_room` playing in
  // each once its sticks stand; then a run of it from a fresh home.
  static Script through_rooms(const std::function<void(Script&, int)>& in_room) {
    Script s;
    s.text = "at 0 wait-scene home_livingroom 900\n";
    s.at(40, "tap-node button_shop");
    for (int room = 0; room < kRooms; ++room) {
      s.at(room == 0 ? 90 : 150, "");
      in_room(s, room);
      s.at(10, "tap-node button_next");
    }
    s.at(1, "quit");
    return s;
  }
  e2e::Outcome run_from_home(const Script& s) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 5000}, {"diamonds", 100}, {"level", 30}});
    return play(s.text, "--seed 3");
  }
};

TEST_F(DeepWalkFurniture, EveryStickOpensABarWithinReachAndAVariantIsBought) {
  // The sticks of each room, as edit mode shows them.
  const e2e::Outcome seen = run_from_home(through_rooms([&](Script& s, int room) {
    s.at(0, "report " + file("room" + std::to_string(room) + ".json"));
  }));
  ASSERT_EQ(seen.status, 0) << seen.tail();
  std::vector<Stick> sticks;
  for (int room = 0; room < kRooms; ++room) {
    const Json r = e2e::read_json(file("room" + std::to_string(room) + ".json"));
    std::set<std::pair<int, int>> at;
    for (const auto& n : r["nodes"])
      if (n.value("name", std::string()) == "button_edit" && n.value("touch", false)) at.insert(centre(n));
    ASSERT_FALSE(at.empty()) << "no sticks in " << r["scene"]["current"];
    for (const auto& [x, y] : at) sticks.push_back({room, x, y});
  }
  // Each stick opened in turn; the first slot's next variant bought.
  int k = 0;
  const e2e::Outcome r = run_from_home(through_rooms([&](Script& s, int room) {
    for (; k < static_cast<int>(sticks.size()) && sticks[k].room == room; ++k) {
      s.at(0, "tap " + std::to_string(sticks[k].x) + " " + std::to_string(sticks[k].y));
      s.at(25, "report " + file("stick" + std::to_string(k) + ".json"));
      if (k == 0) {
        s.at(0, "tap-node arrow_r");
        s.at(30, "tap-node buy_item_button");
        s.at(60, "report " + file("bought.json"));
      }
    }
  }));
  ASSERT_EQ(r.status, 0) << r.tail();
  std::string under;
  for (std::size_t i = 0; i < sticks.size(); ++i) {
    const Json opened = e2e::read_json(file("stick" + std::to_string(i) + ".json"));
    const Json arrow = e2e::node(opened, "arrow_r");
    const std::string where = opened["scene"]["current"].get<std::string>() + " (" + std::to_string(sticks[i].x) + ", " +
                              std::to_string(sticks[i].y) + ")";
    ASSERT_TRUE(arrow.is_object()) << "the stick in " << where << " opened no bar";
    if (covered(opened, centre(arrow))) under += " " + where;
  }
  EXPECT_TRUE(under.empty()) << "right arrows under other buttons:" << under;
  EXPECT_LT(e2e::stat(e2e::read_json(file("bought.json")), "coins"), 5000) << "the variant was paid for";
  const Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  ASSERT_TRUE(owned.contains("furniture")) << owned.dump();
  EXPECT_FALSE(owned["furniture"].empty()) << owned.dump();
  expect_whole(r);
}

// The runner with the pet jumping at a steady beat: with this seed it clears
// every gap for almost two minutes, while the comet, the ufo and the witch fly
// by and the night sky turns through each stage of the dawn to its last,
// with the sun.
class DeepWalkRunner : public DeepWalk {};

TEST_F(DeepWalkRunner, TheRoofsAreRunThroughTheDawnToTheLastSky) {
  Script s;
  s.text = "at 0 wait-scene minigame_runner 900\n";
  s.at(32, "");
  while (s.frame < 6300) s.at(28, "tap 300 80");
  s.at(10, "report " + file("dawn.json"));
  s.at(10, "quit");
  const e2e::Outcome r = play(s.text, "--seed 4 --scene minigame_runner");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json seen = e2e::read_json(file("dawn.json"));
  EXPECT_TRUE(e2e::node(seen, "over_home").is_null()) << "the pet is still running";
  for (const char* n : {"bg_gradient_5", "sun", "comet", "ufo", "witch"}) EXPECT_TRUE(e2e::node(seen, n).is_object()) << n;
  expect_whole(r);
}

// Simon says repeated round after round: each round's new note read from the
// spotlight that still shines as the band stops and the "repeat" sign comes
// up, the tune played back note by note, until it is eight notes long; then
// three wrong notes close the curtain on the results.
class DeepWalkSimon : public DeepWalk {};

TEST_F(DeepWalkSimon, TheTuneGrowsToEightNotesAndThreeMistakesEndTheShow) {
  const std::string args = "--seed 8 --scene minigame_simon_says";
  const char* kPets[] = {"bass", "vocal", "saxophone", "guitar"};
  constexpr int kNotes = 8;
  std::vector<int> tune;
  Script s;
  s.text = "at 0 wait-scene minigame_simon_says 900\n";
  for (int round = 1; round <= kNotes; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    s.at(1, "wait-node ss_panel_repeat 1500");  // the band has played the tune
    const Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    int note = 0;
    double brightest = 0.5;
    for (int i = 0; i < 4; ++i) {
      const Json light = e2e::node(seen, std::string("ss_light_") + kPets[i]);
      if (light.is_object() && light.value("alpha", 0.0) > brightest) {
        brightest = light.value("alpha", 0.0);
        note = i;
      }
    }
    ASSERT_GT(brightest, 0.5) << "no spotlight shines as the tune ends";
    tune.push_back(note);
    for (int n : tune) s.at(20, std::string("tap-node ss_cat_") + kPets[n]);
    s.at(150, "");  // the applause, then the next tune starts
  }
  s.at(0, "report " + file("eight.json"));
  // Wrong notes: each mistake costs a heart and the tune is played again.
  const int wrong = (tune.front() + 1) % 4;
  for (int mistake = 1; mistake <= 3; ++mistake) {
    s.at(1, "wait-node ss_panel_repeat 1500");
    s.at(1, std::string("tap-node ss_cat_") + kPets[wrong]);
    s.at(100, "");
  }
  s.at(1, "wait-node over_group 600");
  s.at(30, "report " + file("over.json"));
  s.at(10, "quit");
  clear_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  // 50 for each tune of one to four notes, 75 for five to seven, 100 for eight.
  EXPECT_EQ(e2e::node(e2e::read_json(file("eight.json")), "score_text").value("text", Json("")), "525");
  EXPECT_TRUE(e2e::node(e2e::read_json(file("over.json")), "over_group").is_object());
  expect_whole(r);
}

}  // namespace
