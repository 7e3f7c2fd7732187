// The rooms as a player finds them: a saved game opens in the room it names,
// built with its floor, wall and furniture, dirty after a long time away; a
// tap on the dust cleans it and the saved game keeps the clean floor.
#include <ctime>

#include "tests/e2e/e2e.hpp"

class Rooms : public e2e::Case {};

TEST_F(Rooms, ASavedGameOpensInItsRoomAndATapCleansTheDust) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"last_visit_kitchen", 1}, {"kitchen_visited", true}});
  const std::string before = file("before.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 report " + before + "\n"
                        "at 40 tap 330 225\n"
                        "at 100 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_kitchen");
  const e2e::Json first = e2e::read_json(before);
  for (const char* n : {"floor", "wall", "tiles", "fridge", "oven", "sink", "bin", "floor_dirt", "sw_left", "sw_right"})
    EXPECT_TRUE(e2e::node(first, n).is_object()) << n;
  EXPECT_FALSE(e2e::node(r.report, "floor_dirt").is_object()) << "the tap cleaned the dust";
  EXPECT_TRUE(e2e::log_lines(r.report, "focus was on a removed object").empty()) << "the dust leaves no touch focus behind";
  EXPECT_TRUE(e2e::node(r.report, "sw_left").is_object()) << "webs need a tap each";
  const e2e::Json saved = saved_game();
  EXPECT_EQ(saved["game"]["room"], "home_kitchen");
  EXPECT_EQ(saved["game"]["dirt_kitchen"]["dirt_alpha"], 0);
  EXPECT_EQ(saved["game"]["dirt_kitchen"]["webs"].size(), 2u);
  EXPECT_GE(saved["game"]["kitchen_trash"].size(), 1u) << "new dirt in the kitchen throws trash";
}

TEST_F(Rooms, APieceCarriedIntoTheKitchenBinLeavesTheSavedGame) {
  const long long now = static_cast<long long>(std::time(nullptr));
  save_game({{"tutorial_mode", false},
             {"room", "home_kitchen"},
             {"last_visit_kitchen", now},
             {"kitchen_trash",
              {{"trash_1", {{"x", 150}, {"y", 292}, {"r", 0}, {"xs", 1}, {"id", 1}, {"pos", 1}}},
               {"trash_2", {{"x", 330}, {"y", 290}, {"r", 0}, {"xs", 1}, {"id", 2}, {"pos", 2}}}}}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 drag 150 292 292 205 20\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json saved = saved_game();
  ASSERT_TRUE(saved["game"]["kitchen_trash"].is_object());
  EXPECT_EQ(saved["game"]["kitchen_trash"].size(), 1u);
  EXPECT_EQ(saved["game"]["kitchen_trash"].begin()->value("x", 0), 330);
  // Keys follow the drawing order on load: the piece higher up is trash_1.
  EXPECT_TRUE(e2e::node(r.report, "trash_1").is_object()) << "the other piece still lies on the floor";
  EXPECT_FALSE(e2e::node(r.report, "trash_2").is_object());
}
