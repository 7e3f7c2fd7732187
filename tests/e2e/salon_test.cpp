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

// From the town into the salon: two runs to the right turn the hairdresser
// into view.
const std::string kIntoTheSalon =
    "at 0 wait-scene home_zorarerar 900\n"
    "at 22 tap 460 250\n"
    "at 34 tap 460 250\n"
    "at 140 tap 460 250\n"
    "at 152 tap 460 250\n"
    "at 258 tap-node hairdresser 300\n"
    "at 268 wait-scene scene_hairdresser 900\n";

// Into the salon; four floor taps walk the pet (and the camera) until the
// hood chair is in view, and a tap on the seat sits it down.
const std::string kToTheHoodChair =
    kIntoTheSalon +
    "at 538 tap 470 290\n"
    "at 688 tap 470 290\n"
    "at 838 tap 470 290\n"
    "at 988 tap 470 290\n"
    "at 1148 touch began node hairstyle_chair 0 121\n"
    "at 1150 touch ended node hairstyle_chair 0 121\n";

}  // namespace

TEST_F(Salon, TheTownsHairdresserOpensAFreshSalonEveryVisitAndTheCloseButtonLeadsBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"is_dirty", true}}, {},
            {{"hair", 1}, {"hair_color_id", 3}, {"messy_hair", 1}});
  const std::string in = file("in.json"), open = file("open.json"), back = file("back.json"), again = file("again.json");
  e2e::Outcome r = play(kIntoTheSalon +
                        "at 278 report " + in + "\n"
                        // The pet has walked in; the faucet is opened.
                        "at 638 tap 442 193\n"
                        "at 718 tap 333 54\n"
                        "at 738 report " + open + "\n"
                        "at 748 tap-node button_close\n"
                        "at 758 wait-scene home_zorarerar 600\n"
                        "at 798 report " + back + "\n"
                        "at 1046 tap-node hairdresser 300\n"
                        "at 1056 wait-scene scene_hairdresser 900\n"
                        "at 1076 report " + again + "\n"
                        "at 1086 quit\n");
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
                        "at 1238 report " + seated + "\n"
                        // One entry down the list, then the third preview: hair id 2.
                        "at 1248 drag 409 140 409 60 20\n"
                        "at 1308 tap-node hairstyle_3\n"
                        // The hood has gone down and up again; the sprays closet opens
                        // and rolls its shelves.
                        "at 1538 tap 70 141\n"
                        "at 1638 touch began 71 75\n"
                        "at 1640 touch moved 81 75\n"
                        "at 1642 touch moved 95 80\n"
                        "at 1644 touch moved 110 100\n"
                        "at 1646 touch moved 125 125\n"
                        "at 1648 touch moved 140 150\n"
                        "at 1650 touch moved 141 150\n"
                        // A second at the head puts the colour on.
                        "at 1714 report " + blend + "\n"
                        "at 1728 touch ended 141 150\n"
                        "at 1798 report " + styled + "\n"
                        "at 1808 key back\n"
                        "at 1818 wait-scene home_zorarerar 600\n"
                        "at 1858 report " + town + "\n"
                        "at 2106 tap-node hairdresser 300\n"
                        "at 2116 wait-scene scene_hairdresser 900\n"
                        "at 2136 report " + again + "\n"
                        "at 2146 tap-node button_close\n"
                        "at 2156 wait-scene home_zorarerar 600\n"
                        "at 2196 report " + closed + "\n"
                        "at 2206 quit\n",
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
                        "at 1238 report " + seated + "\n"
                        "at 1248 tap-node coins_display\n"
                        "at 1258 wait-scene shop_inapps 300\n"
                        "at 1338 report " + store + "\n"
                        "at 1348 tap-node button_close\n"
                        "at 1438 report " + back + "\n"
                        "at 1448 tap-node hairstyle_2\n"
                        "at 1688 report " + styled + "\n"
                        "at 1698 quit\n",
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
