// The hairdresser salon as a player finds it: a tap on the town's
// hairdresser opens the salon with its stations and props, the pet walks in
// clean, a haircut and a colour are made at the hood chair, the store opens
// over the seated pet, the back key and the close button lead back to the
// town, and a second visit builds a fresh room.

#include "tests/e2e/e2e.hpp"

class Salon : public e2e::Case {};
using Json = nlohmann::json;

namespace {

bool shown(const Json& report, const char* name) { return e2e::node(report, name).is_object(); }

// From the town into the salon; three floor taps walk the pet (and the
// camera) to the hood chair, and a tap on the seat sits it down.
constexpr const char* kToTheHoodChair =
    "at 0 wait-scene home_zorarerar 900\n"
    "at 20 tap-node hairdresser\n"
    "at 30 wait-scene scene_hairdresser 900\n"
    "at 300 tap 470 290\n"
    "at 500 tap 470 290\n"
    "at 700 tap 470 290\n"
    "at 910 touch began node hairstyle_chair 0 121\n"
    "at 912 touch ended node hairstyle_chair 0 121\n";

}  // namespace

TEST_F(Salon, TheTownsHairdresserOpensAFreshSalonEveryVisitAndTheCloseButtonLeadsBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"is_dirty", true}}, {},
            {{"hair", 1}, {"hair_color_id", 3}, {"messy_hair", 1}});
  const std::string in = file("in.json"), open = file("open.json"), back = file("back.json"), again = file("again.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node hairdresser\n"
                        "at 30 wait-scene scene_hairdresser 900\n"
                        "at 40 report " + in + "\n"
                        // The pet has walked in; the faucet is opened.
                        "at 400 tap 442 193\n"
                        "at 480 tap 333 54\n"
                        "at 500 report " + open + "\n"
                        "at 510 tap-node button_close\n"
                        "at 520 wait-scene home_zorarerar 600\n"
                        "at 560 report " + back + "\n"
                        "at 570 tap-node hairdresser\n"
                        "at 580 wait-scene scene_hairdresser 900\n"
                        "at 600 report " + again + "\n"
                        "at 610 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json first = e2e::read_json(in);
  EXPECT_EQ(first["scene"]["current"], "scene_hairdresser");
  for (const char* n : {"washing_chair", "hairstyle_chair", "hairstyle_screen", "makeup_table", "makeup_chair",
                        "fur_machine", "towel", "broom", "shampoo_1", "hairdryer", "scissors", "hairbrush", "addons_closet", "sprays_closet",
                        "elastics_closet", "blush", "blush_brush", "tissue_box", "perfume", "flowers", "button_close",
                        "coins_display"})
    EXPECT_TRUE(shown(first, n)) << n;
  EXPECT_FALSE(shown(first, "status_button_food")) << "the salon's menu shows no need bars";
  EXPECT_FALSE(shown(first, "button_next")) << "nor room arrows";
  EXPECT_LT(e2e::node(first, "cat").value("x", 1000.f), 40) << "the pet walks in from the left";
  const Json opened = e2e::read_json(open);
  EXPECT_TRUE(shown(opened, "faucet_o")) << "seated in the washing chair, the faucet opens";
  // The report's pet is the salon's pet, where it is drawn.
  for (const Json* rep : {&first, &opened}) {
    const Json cat = e2e::node(*rep, "cat");
    ASSERT_TRUE(cat.is_object());
    const double x = (*rep)["pet"].value("x", -1e9), y = (*rep)["pet"].value("y", -1e9);
    EXPECT_GE(x, cat.value("x", 0.0));
    EXPECT_LE(x, cat.value("x", 0.0) + cat.value("width", 0.0)) << (*rep)["pet"].dump() << cat.dump();
    EXPECT_GE(y, cat.value("y", 0.0));
    EXPECT_LE(y, cat.value("y", 0.0) + cat.value("height", 0.0) + 1) << (*rep)["pet"].dump() << cat.dump();
  }
  EXPECT_EQ(e2e::read_json(back)["scene"]["current"], "home_zorarerar");
  const Json second = e2e::read_json(again);
  EXPECT_TRUE(shown(second, "faucet_c")) << "a second visit finds the faucet shut";
  EXPECT_FALSE(shown(second, "faucet_o"));
  EXPECT_LT(e2e::node(second, "cat").value("x", 1000.f), 40) << "and the pet walking in again";
  EXPECT_EQ(saved_game()["game"]["is_dirty"], false) << "a pet that arrives in the salon is clean";
}

// The town's pet goes to the salon dirty and messy, with hair 1 in colour 3:
// it sits under the hood, the screen is scrolled one entry on and hairstyle
// id 2 is chosen, then the first spray of the sprays closet is carried to its
// head and held there. The back key leads to the town; a second visit finds
// a fresh room, and its close button leads back again.
TEST_F(Salon, AHaircutAndAColourFromTheTownThenTheBackKeyAndTheCloseButton) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"is_dirty", true}}, {},
            {{"hair", 1}, {"hair_color_id", 3}, {"messy_hair", 1}});
  const std::string seated = file("seated.json"), blend = file("blend.json"), styled = file("styled.json"),
                    town = file("town.json"), again = file("again.json"), closed = file("closed.json");
  e2e::Outcome r = play(std::string(kToTheHoodChair) +
                        "at 1000 report " + seated + "\n"
                        // One entry down the list, then the third preview: hair id 2.
                        "at 1010 drag 409 140 409 60 20\n"
                        "at 1070 tap-node hairstyle_3\n"
                        // The hood has gone down and up again; the sprays closet opens
                        // and rolls its shelves.
                        "at 1300 tap 70 141\n"
                        "at 1400 touch began 71 75\n"
                        "at 1402 touch moved 81 75\n"
                        "at 1404 touch moved 95 80\n"
                        "at 1406 touch moved 110 100\n"
                        "at 1408 touch moved 125 125\n"
                        "at 1410 touch moved 140 150\n"
                        "at 1412 touch moved 141 150\n"
                        // A second at the head puts the colour on.
                        "at 1476 report " + blend + "\n"
                        "at 1490 touch ended 141 150\n"
                        "at 1560 report " + styled + "\n"
                        "at 1570 key back\n"
                        "at 1580 wait-scene home_zorarerar 600\n"
                        "at 1620 report " + town + "\n"
                        "at 1630 tap-node hairdresser\n"
                        "at 1640 wait-scene scene_hairdresser 900\n"
                        "at 1660 report " + again + "\n"
                        "at 1670 tap-node button_close\n"
                        "at 1680 wait-scene home_zorarerar 600\n"
                        "at 1720 report " + closed + "\n"
                        "at 1730 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json sit = e2e::read_json(seated);
  EXPECT_EQ(sit["record"]["character"]["hair"], 1);
  EXPECT_EQ(sit["record"]["game"]["is_dirty"], false) << "the pet arrived clean";

  const Json mid = e2e::read_json(blend);
  const Json& look = mid["record"]["character"];
  EXPECT_EQ(look["hair"], 2) << "the hairstyle chosen under the hood";
  EXPECT_EQ(look["messy_hair"], 0);
  EXPECT_EQ(look["hair_applied_with_set"], 0);
  EXPECT_EQ(look["hair_color_id"], 1) << "the colour of the spray";
  EXPECT_EQ(mid["record"]["game"]["prev_hair_color_id"], 3) << "the hair runs on from the old colour";
  const Json done = e2e::read_json(styled);
  EXPECT_TRUE(done["record"]["game"].value("prev_hair_color_id", Json()).is_null()) << "the blend has ended";

  EXPECT_EQ(e2e::read_json(town)["scene"]["current"], "home_zorarerar") << "the back key leads to the town";
  const Json second = e2e::read_json(again);
  EXPECT_EQ(second["scene"]["current"], "scene_hairdresser");
  EXPECT_TRUE(shown(second, "faucet_c")) << "a fresh room: the faucet is shut";
  EXPECT_LT(e2e::node(second, "cat").value("x", 1000.f), 40) << "and the pet walks in again";
  EXPECT_EQ(e2e::read_json(closed)["scene"]["current"], "home_zorarerar") << "the close button leads to the town";

  const Json saved = saved_game();
  EXPECT_EQ(saved["character"]["hair"], 2);
  EXPECT_EQ(saved["character"]["hair_color_id"], 1);
  EXPECT_EQ(saved["character"]["messy_hair"], 0);
  EXPECT_EQ(saved["character"]["hair_applied_with_set"], 0);
  EXPECT_EQ(saved["game"]["is_dirty"], false);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// The coin bar's store opened over the pet sitting under the hood: closed
// again, the pet is back in its chair and a hairstyle can still be chosen.
TEST_F(Salon, TheStoreOverASeatedPetLeavesItInItsChair) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 2}});
  const std::string seated = file("seated.json"), store = file("store.json"), back = file("back.json"),
                    styled = file("styled.json");
  e2e::Outcome r = play(std::string(kToTheHoodChair) +
                        "at 1000 report " + seated + "\n"
                        "at 1010 tap-node coins_display\n"
                        "at 1020 wait-scene shop_inapps 300\n"
                        "at 1100 report " + store + "\n"
                        "at 1110 tap-node button_close\n"
                        "at 1200 report " + back + "\n"
                        "at 1210 tap-node hairstyle_2\n"
                        "at 1450 report " + styled + "\n"
                        "at 1460 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json before = e2e::read_json(seated), after = e2e::read_json(back);
  EXPECT_EQ(e2e::read_json(store)["scene"]["overlay"], "shop_inapps");
  EXPECT_EQ(after["scene"]["overlay"], "");
  EXPECT_EQ(after["scene"]["current"], "scene_hairdresser");
  const Json a = e2e::node(before, "cat"), b = e2e::node(after, "cat");
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_NEAR(b["x"].get<float>(), a["x"].get<float>(), 3) << "back in the chair";
  EXPECT_NEAR(b["y"].get<float>(), a["y"].get<float>(), 3);
  EXPECT_EQ(e2e::read_json(styled)["record"]["character"]["hair"], 1) << "still seated: a new hairstyle is taken";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}
