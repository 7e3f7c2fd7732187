// The bathroom as a player finds it: a pet that needs the toilet is walked
// in by the room arrow, seated by two taps on the toilet and leaves a smell
// that the chain flushes away; a dirty pet dragged into the bath and
// showered comes out clean.
#include "tests/e2e/e2e.hpp"

class Bathroom : public e2e::Case {};

namespace {
// Where the room puts its objects on the 480 x 320 screen.
constexpr const char* kToiletBowl = "90 200";
constexpr const char* kChain = "50 146";
}  // namespace

TEST_F(Bathroom, APetNeedingTheToiletIsSeatedAndTheChainClearsTheSmell) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"wc", 95}, {"health", 90}, {"food", 90}});
  const std::string seated = file("seated.json"), after = file("after.json");
  e2e::Outcome r = play(std::string("at 0 wait-scene home_kitchen 900\n"
                                    "at 10 tap-node button_prev\n"
                                    "at 20 wait-scene home_bathroom 300\n"
                                    "at 30 tap ") + kToiletBowl + "\n" +
                        "at 60 tap " + kToiletBowl + "\n" +
                        "at 80 report " + seated + "\n" +
                        "at 400 report " + after + "\n" +
                        "at 410 tap " + kChain + "\n" +
                        "at 500 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["previous"], "home_kitchen");
  const e2e::Json s = e2e::read_json(seated);
  EXPECT_EQ(s["pet"]["sequence"].get<std::string>().rfind("use_toilet_", 0), 0u) << s["pet"].dump();
  EXPECT_LT(s["pet"]["y"].get<double>(), 245) << "the pet sits up on the toilet";
  EXPECT_LT(e2e::stat(s, "wc"), 50) << "the toilet need went down";
  const e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(a["record"]["game"]["bathroom_toilet_smell"], 1) << "it smells after the animation";
  EXPECT_EQ(a["pet"]["y"], 289) << "the pet stands on the floor again";
  const e2e::Json g = saved_game()["game"];
  EXPECT_EQ(g["bathroom_toilet_opened"], 1);
  EXPECT_EQ(g["bathroom_toilet_smell"], 0) << "the flush cleared the smell";
}

// The pet walked up to the toilet stands in front of it: a tap on the bowl
// she covers still raises the lid that is drawn closed, and the next seats her.
TEST_F(Bathroom, TapsOnTheToiletThePetStandsInFrontOfRaiseTheLidAndSeatHer) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"wc", 95}, {"health", 90}, {"food", 90}});
  const std::string before = file("before.json"), opened = file("opened.json"), seated = file("seated.json");
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 tap 90 300\n"
                        "at 200 report " + before + "\n" +
                        "at 210 tap 90 225\n"
                        "at 250 report " + opened + "\n" +
                        "at 260 tap 90 225\n"
                        "at 300 report " + seated + "\n" +
                        "at 310 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json b = e2e::read_json(before), o = e2e::read_json(opened), s = e2e::read_json(seated);
  EXPECT_EQ(b["pet"]["x"], 90) << "the pet stands in front of the bowl";
  EXPECT_NE(b["record"]["game"]["bathroom_toilet_opened"], 1) << "the lid starts closed";
  EXPECT_EQ(o["record"]["game"]["bathroom_toilet_opened"], 1) << "the first tap raised the lid";
  EXPECT_EQ(s["pet"]["sequence"].get<std::string>().rfind("use_toilet_", 0), 0u) << s["pet"].dump();
}

TEST_F(Bathroom, ADirtyPetDraggedIntoTheBathAndShoweredIsClean) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}, {"is_dirty", true}, {"last_shower", 1000}},
            {{"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string in_bath = file("in_bath.json");
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 drag 277 240 380 200 30\n"
                        "at 60 report " + in_bath + "\n" +
                        "at 70 drag 394 90 392 130 40\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json b = e2e::read_json(in_bath);
  EXPECT_EQ(b["pet"]["sequence"], "shower_idle");
  EXPECT_EQ(b["pet"]["x"], 390) << "the pet sits in the bath";
  const auto& skins = r.report["pet"]["skins"];
  EXPECT_EQ(std::find(skins.begin(), skins.end(), "dirty"), skins.end()) << skins.dump();
  const e2e::Json g = saved_game()["game"];
  EXPECT_EQ(g["is_dirty"], false);
  EXPECT_GT(g["last_shower"].get<double>(), 1000) << "the washing was dated";
}

TEST_F(Bathroom, ACleanPetUnderTheShowerLeavesTheLastShowerAlone) {
  // A shower dated ahead of the clock keeps the room from making the pet dirty.
  constexpr double kLater = 4e9;
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}, {"is_dirty", false}, {"last_shower", kLater}},
            {{"wc", 10}, {"health", 90}, {"food", 90}});
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 tap 440 225\n"
                        "at 30 drag 394 90 392 130 40\n"
                        "at 150 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["pet"]["x"], 390) << "a tap on the bath put the pet in";
  EXPECT_EQ(saved_game()["game"]["last_shower"], kLater);
}

TEST_F(Bathroom, APictureOfThePetInTheBathUnderTheRunningShower) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string shot = file("shower.png");
  // The shower head is held over the pet while the picture is taken.
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 tap 440 225\n"
                        "at 30 touch began 394 90\n"
                        "at 40 touch moved 392 130\n"
                        "at 60 screenshot " + shot + "\n" +
                        "at 61 touch ended 392 130\n"
                        "at 70 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["pet"]["x"], 390);
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// The toothbrush is taken from its glass on the washstand and brushes with
// its drawn head: held with the head on the mouth of the pet (which turns to
// face it) the brushing sound runs; moved 30 px on, it stops.
TEST_F(Bathroom, TheToothbrushBrushesWithItsDrawnHeadOnTheMouth) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}, {"eaten_items", 3}}, {{"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string on = file("on.json"), off = file("off.json");
  // The glass stands at (187, 147); the head is drawn 57 px left of and 3 px
  // over the finger, and the mouth of the pet facing it lies at (242, 196).
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 20 touch began 190 150\n"
                        "at 40 touch moved 299 199\n"
                        "at 50 report " + on + "\n" +
                        "at 60 touch moved 329 199\n"
                        "at 70 report " + off + "\n" +
                        "at 80 touch ended 329 199\n"
                        "at 120 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto brushing = [](const e2e::Json& j) {
    for (const auto& s : j["sounds"])
      if (s.value("id", "") == "tooth_brush") return true;
    return false;
  };
  EXPECT_TRUE(brushing(e2e::read_json(on))) << "the head on the mouth brushes";
  EXPECT_FALSE(brushing(e2e::read_json(off))) << "30 px beside it, not";
  EXPECT_EQ(saved_game()["game"]["eaten_items"], 0) << "the teeth were brushed";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The potion shop opened from beside the open medicine cabinet, and closed,
// hands the room back with the pet at the potion table again.
TEST_F(Bathroom, AShopClosedOverTheOpenCabinetSeatsThePetAtThePotionTableAgain) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"wc", 10}, {"health", 90}, {"food", 90}});
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 tap 330 110\n"
                        "at 60 report " + file("open.json") + "\n"
                        "at 70 tap-node button_shop_meds\n"
                        "at 150 report " + file("shop.json") + "\n"
                        "at 160 tap-node button_close\n"
                        "at 230 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json open = e2e::read_json(file("open.json"));
  ASSERT_NEAR(open["pet"].value("x", 0.0), 240, 1) << "the open cabinet seats the pet at the table";
  EXPECT_EQ(e2e::read_json(file("shop.json"))["scene"]["overlay"], "shop_potions");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_NEAR(r.report["pet"].value("x", 0.0), 240, 1) << "back at the potion table, not at the room's start";
}

// Shop mode closes the medicine cabinet and takes its table away; whichever
// way it is left, the room is handed back as it was: the cabinet open, the
// table out and the pet seated at it.
TEST_F(Bathroom, ShopModeOverTheOpenCabinetGivesTheCabinetTableAndSeatBack) {
  struct Way {
    const char* name;
    const char* steps;  // between opening shop mode and closing it
  };
  for (const Way& w : {Way{"shop mode alone", ""}, Way{"the food shop", "at 160 tap-node shop_button_food\n"}}) {
    SCOPED_TRACE(w.name);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"wc", 10}, {"health", 90}, {"food", 90}});
    e2e::Outcome r = play(std::string("at 0 wait-scene home_bathroom 900\n"
                                      "at 10 tap 325 108\n"
                                      "at 70 tap-node button_shop\n"
                                      "at 150 report ") + file("shop.json") + "\n" + w.steps +
                          "at 200 tap-node button_close\n"
                          "at 300 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    const e2e::Json shop = e2e::read_json(file("shop.json"));
    EXPECT_TRUE(e2e::node(shop, "table").is_null()) << "shop mode takes the table away";
    EXPECT_EQ(r.report["scene"]["overlay"], "");
    EXPECT_NEAR(r.report["pet"].value("x", 0.0), 240, 1) << "seated at the table, not at the room's start";
    EXPECT_TRUE(e2e::node(r.report, "table").is_object()) << "the table is out again";
    EXPECT_TRUE(e2e::node(r.report, "button_shop_meds").is_object()) << "the cabinet is open again";
    EXPECT_TRUE(e2e::log_lines(r.report, "WARNING").empty()) << r.report["log"].dump();
  }
}
