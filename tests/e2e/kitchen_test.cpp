// The kitchen as a player finds it: the fridge opens the feeding table, a
// hungry pet (which never refuses at random) eats a food dragged to its
// mouth, and the owned count goes down.
#include "tests/e2e/cooking_scripts.hpp"
#include "tests/e2e/e2e.hpp"

class Kitchen : public e2e::Case {};

TEST_F(Kitchen, AFoodDraggedFromTheTableToTheMouthIsEaten) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}}, {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string open = file("open.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 70 report " + open + "\n"
                        "at 80 drag 155 247 255 215 20\n"
                        "at 160 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json opened = e2e::read_json(open);
  EXPECT_TRUE(e2e::node(opened, "food_item_1").is_object()) << "the table came in with the owned foods";
  EXPECT_TRUE(e2e::node(opened, "qty_number_1").is_object());
  EXPECT_GT(e2e::stat(r.report, "food"), 25);
  const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
  ASSERT_TRUE(o.is_object()) << "the owned-items file was written";
  EXPECT_EQ(o["food"]["1"]["qty"], 2) << "one bread of three eaten";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

TEST_F(Kitchen, AFoodLaidIntoTheOvenStaysInItsSavedGame) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}}, {{"food", 20}, {"wc", 50}, {"health", 90}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 70 drag 155 247 45 210 20\n"
                        "at 300 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
  ASSERT_TRUE(o.is_object());
  EXPECT_EQ(o["food"]["1"]["qty"], 2) << "the bread left the table for the oven";
  EXPECT_EQ(saved_game()["game"]["oven_food_id"], 1);
  EXPECT_LE(e2e::stat(r.report, "food"), 21) << "nothing was eaten";
}

TEST_F(Kitchen, TheBakedFoodIsTakenFromTheOpenOvenAndEaten) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}}, {{"food", 20}, {"wc", 50}, {"health", 90}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 70 drag 155 247 45 210 20\n"
                        "at 300 tap 45 180\n"
                        "at 330 drag 45 215 274 207 15\n"
                        "at 380 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GT(e2e::stat(r.report, "food"), 25) << "the baked bread was eaten";
  EXPECT_TRUE(saved_game()["game"]["oven_food_id"].is_null()) << "the oven is empty again";
  EXPECT_FALSE(e2e::node(r.report, "oven_food").is_object());
}

// The oven's bread is eaten where it is drawn, not where the finger holds it:
// taken 14 px right of and 10 px above its middle, carried across the room
// and let go with its middle 45 px from the mouth (the finger 62 px from it),
// it goes into the mouth.
TEST_F(Kitchen, TheOvensBreadLetGoWithItsPictureAtTheMouthIsEaten) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"oven_food_id", 0}},
            {{"food", 20}, {"wc", 50}, {"health", 90}});
  // The bread lies in the open oven at (45, 215); the seated pet's mouth
  // point is (274, 211).
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 70 tap 45 180\n"
                        "at 100 touch began 59 205\n"
                        "at 110 touch moved 150 150\n"
                        "at 130 touch moved 250 140\n"
                        "at 160 touch moved 325 175\n"
                        "at 170 touch ended 325 175\n"
                        "at 240 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(saved_game()["game"]["oven_food_id"].is_null()) << "the bread was eaten";
  EXPECT_GT(e2e::stat(r.report, "food"), 25);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

TEST_F(Kitchen, ASavedOvenFoodOfNoKindLeavesTheOvenEmpty) {
  for (const e2e::Json& bad : {e2e::Json("abc"), e2e::Json(9999)}) {
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"oven_food_id", bad}});
    e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\nat 20 quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.report["scene"]["current"], "home_kitchen");
    EXPECT_TRUE(saved_game()["game"]["oven_food_id"].is_null()) << bad;
  }
}

TEST_F(Kitchen, TheFirstVisitByTheRoomArrowOpensTheFridgeAndThePetEatsFromTheTable) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string opened = file("opened.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 tap-node button_prev\n"
                        "at 20 wait-scene home_kitchen 300\n"
                        "at 40 report " + opened + "\n"
                        "at 50 drag 155 247 255 215 20\n"
                        "at 130 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["previous"], "home_livingroom");
  const e2e::Json o = e2e::read_json(opened);
  EXPECT_TRUE(e2e::node(o, "food_item_1").is_object()) << "the fridge opened by itself and the table came in";
  EXPECT_EQ(o["record"]["game"]["kitchen_visited"], true);
  EXPECT_GT(e2e::stat(r.report, "food"), 25) << "a food from the table was eaten";
  const e2e::Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_EQ(owned["food"]["1"]["qty"], 2);
}

TEST_F(Kitchen, PicturesOfTheOpenFridgeWithThePetAtTheTableAndOfTheKitchenInTheDark) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string table = file("table.png"), dark = file("dark.png");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 40 screenshot " + table + "\n" +
                        "at 50 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(r.report, "food_item_1").is_object());
  EXPECT_GT(std::filesystem::file_size(table), 1000u);
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"kitchen_lamp_on", 0}});
  r = play("at 0 wait-scene home_kitchen 900\nat 20 screenshot " + dark + "\nat 30 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json d = e2e::node(r.report, "darkness");
  ASSERT_TRUE(d.is_object()) << "the light is off";
  EXPECT_GT(std::filesystem::file_size(dark), 1000u);
}

// The cooking road: a tray out of the upper cupboard laid on the table opens
// the bread overlay; flour and water poured and mixed, its dough goes into the oven, bakes for 2.7 s
// and the bread is eaten. The jelly tray's overlay is then left by the back
// key, which puts everything away.
TEST_F(Kitchen, ATrayOnTheTableBecomesBreadBakedInTheOvenAndEaten) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string overlay = file("overlay.json"), dough = file("dough.json"), baking = file("baking.json"),
                    left = file("left.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap 300 100\n"
                        "at 60 drag 275 110 240 256 12\n"
                        "at 160 report " + overlay + "\n" +
                        e2e::bread_steps(180) +
                        "at 1670 report " + dough + "\n"
                        "at 1680 drag 240 241 45 210 15\n"
                        "at 1720 report " + baking + "\n"
                        "at 1910 tap 45 175\n"
                        "at 1930 drag 45 215 274 207 15\n"
                        "at 2000 drag 225 110 240 256 12\n"
                        "at 2100 key back\n"
                        "at 2160 report " + left + "\n"
                        "at 2170 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json o = e2e::read_json(overlay);
  EXPECT_EQ(o["scene"]["overlay"], "baking_scene") << "the bread tray opened its overlay";
  EXPECT_TRUE(e2e::node(o, "tool_flour").is_object());
  const e2e::Json d = e2e::read_json(dough);
  EXPECT_EQ(d["scene"]["overlay"], "") << "mixed, the overlay closed by itself";
  EXPECT_TRUE(e2e::node(d, "unbaked_bread").is_object()) << "the dough lies on the table";
  EXPECT_TRUE(e2e::journal_has(file("documents/analytics.jsonl"), "baking_scene_finished"));
  const e2e::Json b = e2e::read_json(baking);
  EXPECT_EQ(b["scene"]["overlay"], "");
  EXPECT_EQ(b["record"]["game"]["oven_food_id"], 0) << "the dough went into the oven";
  EXPECT_FALSE(e2e::node(b, "unbaked_bread").is_object());
  EXPECT_GT(e2e::stat(r.report, "food"), 25) << "the baked bread was eaten";
  EXPECT_TRUE(saved_game()["game"]["oven_food_id"].is_null()) << "the oven is empty again";
  const e2e::Json l = e2e::read_json(left);
  EXPECT_EQ(l["scene"]["current"], "home_kitchen");
  EXPECT_EQ(l["scene"]["overlay"], "") << "the back key left the jelly overlay";
  EXPECT_FALSE(e2e::node(l, "baking_item_2").is_object()) << "the trays are put away";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Opening the upper cupboard is cooking mode: the table slides in with the
// pet at it, also when the cupboard shuts an open fridge on its way, and a
// tray laid on it stands on its top, not in front of the pet.
TEST_F(Kitchen, InCookingModeTheTableStandsAndTheTrayLiesOnIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 50}, {"health", 90}});
  const std::string open = file("open.json"), laid = file("laid.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap 430 183\n"  // the fridge's main door
                        "at 80 tap 300 100\n"
                        "at 140 report " + open + "\n"
                        "at 150 drag 275 110 240 256 12\n"
                        "at 180 report " + laid + "\n"
                        "at 190 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json o = e2e::read_json(open);
  const e2e::Json table = e2e::node(o, "table");
  ASSERT_TRUE(table.is_object()) << "the table shows in cooking mode";
  EXPECT_TRUE(e2e::node(o, "baking_item_1").is_object());
  const e2e::Json l = e2e::read_json(laid);
  const e2e::Json top = e2e::node(l, "table"), tray = e2e::node(l, "baking_item_1");
  ASSERT_TRUE(top.is_object());
  ASSERT_TRUE(tray.is_object());
  const double tray_bottom = tray.value("y", 0.0) + tray.value("height", 0.0);
  EXPECT_GE(tray_bottom, top.value("y", 0.0)) << "the tray rests on the table: " << tray.dump() << " " << top.dump();
  EXPECT_LE(tray_bottom, top.value("y", 0.0) + 40) << tray.dump() << " " << top.dump();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// A dripping tap: the first touch opens the sink's cabinet, the second turns
// its valve wheels, and once they stop the game's record holds a fixed tap.
TEST_F(Kitchen, TheDrippingTapIsFixedByTheValveWheelsInsideTheSink) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"kitchen_sink_drip", 1}});
  const std::string turning = file("turning.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 20 tap 195 192\n"
                        "at 40 tap 195 192\n"
                        "at 50 report " + turning + "\n"
                        "at 130 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(e2e::read_json(turning)["record"]["game"]["kitchen_sink_drip"], 1) << "dripping while the wheels turn";
  const e2e::Json& g = r.report["record"]["game"];
  EXPECT_TRUE(g.value("kitchen_sink_drip", e2e::Json()).is_null());
  EXPECT_TRUE(g.value("kitchen_sink_last_fix", e2e::Json()).is_number());
  EXPECT_NE(e2e::node(r.report, "wheel_1")["rotation"], 0);
}

// A food kept in the oven shows once its door is open: it lies over the
// oven's inside picture, not under it.
TEST_F(Kitchen, TheFoodInTheOpenOvenLiesOverItsInside) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"oven_food_id", 1}});
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 45 180\n"
                        "at 90 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json& nodes = r.report["nodes"];
  int food = -1, inside = -1;
  double food_x = 0;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (nodes[i]["name"] == "oven_food") food = i, food_x = nodes[i].value("x", 0.0);
  ASSERT_GE(food, 0) << "the oven holds its food";
  // The oven's own inside picture: the one round the food.
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    const auto& n = nodes[i];
    if (n["name"] == "inside" && food_x >= n.value("x", 0.0) && food_x <= n.value("x", 0.0) + n.value("width", 0.0))
      inside = i;
  }
  ASSERT_GE(inside, 0) << "the open oven shows its inside";
  EXPECT_GT(food, inside) << "drawn later, so over it";
}

// The mixer as a player aims it: its whisk heads found in its picture while
// it is held, a finger that brings them into the mouth drawn in the bowl's
// picture mixes the dough.
TEST_F(Kitchen, TheMixersDrawnWhisksInTheDrawnBowlMix) {
  auto to_the_mixer = [this](const std::string& then) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
              {{"food", 20}, {"wc", 50}, {"health", 90}});
    return play("at 0 wait-scene home_kitchen 900\n"
                "at 20 tap 300 100\n"
                "at 60 drag 275 110 240 256 12\n" +
                e2e::step(180, "drag 150 150 240 165 10") + e2e::step(500, "drag 330 150 240 165 10") +
                e2e::step(830, "touch began 430 105") + e2e::step(832, "touch moved 415 95") +
                e2e::step(834, "touch moved 416 95") + then);
  };
  // Picked up, the mixer turns upright within 250 ms.
  e2e::Outcome probe = to_the_mixer(e2e::step(850, "report " + file("held.json")) + e2e::step(852, "quit"));
  ASSERT_EQ(probe.status, 0) << probe.output;
  const e2e::Json held = e2e::read_json(file("held.json"));
  const e2e::Json hands = e2e::node(held, "mixer_hands_1"), bowl = e2e::node(held, "bowl");
  ASSERT_TRUE(hands.is_object() && bowl.is_object());
  // The heads are centred 0.845 down the beaters' picture; the mouth is the ellipse 27 below the top of the
  // bowl's 150 x 90 back picture, the bowl's topmost.
  const double heads_x = hands.value("x", 0.0) + hands.value("width", 0.0) / 2,
               heads_y = hands.value("y", 0.0) + 0.845 * hands.value("height", 0.0);
  const double mouth_x = bowl.value("x", 0.0) + bowl.value("width", 0.0) / 2, mouth_y = bowl.value("y", 0.0) + 27;
  std::string mix;
  for (int i = 0; i < 120; ++i)
    mix += e2e::step(850 + i, "touch moved " + std::to_string(416 + mouth_x - heads_x + (i % 2 ? 20 : -20)) + " " +
                                  std::to_string(95 + mouth_y + 15 - heads_y));
  e2e::Outcome r = to_the_mixer(mix + e2e::step(971, "report " + file("mixed.json")) + e2e::step(972, "quit"));
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json fill = e2e::node(e2e::read_json(file("mixed.json")), "status_fill");
  ASSERT_TRUE(fill.is_object());
  EXPECT_GT(fill.value("width", 0.0), 10) << "two seconds of mixing fill the bar partly: " << fill.dump();
}
