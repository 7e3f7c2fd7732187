// The hall's play props as a player finds them: from the town into the
// hospital, a mask and gloves pulled from their boxes onto the pet, worn
// into the potion scene and back, taken off by leaving for the town; a cup
// pulled from the cooler, filled under the tap and drunk; the spray carried
// over the pet, also aimed by the tip of its drawn nozzle.
#include <filesystem>
#include <string>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/hospital_play.hpp"

namespace {

using Json = e2e::Json;
using hospital_play::kToTheHall;

bool wears(const Json& report, const std::string& skin) {
  for (const auto& s : report["pet"]["skins"])
    if (s == skin) return true;
  return false;
}

}  // namespace

class HospitalProps : public e2e::Case {};

// The hall scrolled to its left end (the pet walked there, the camera at
// its limit) puts the props at fixed screen places: the mask's box at
// x 141, the gloves' at 226, the cooler at 330 with the bottom cup's foot at
// (384, 196) and the tap's place at (330, 213); the pet stands at x 113.
TEST_F(HospitalProps, MaskAndGlovesStayOnInTheHospitalAndACupIsDrunk) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}, {"world_weather", "rain"}},
            {{"level", 5}, {"coins", 100}, {"food", 40}});
  const std::string left = file("left.json"), worn = file("worn.json"), filled = file("filled.json"),
                    drunk = file("drunk.json"), potions = file("potions.json"), back = file("back.json"),
                    again = file("again.json");
  std::string script = kToTheHall;
  for (int i = 0; i < 6; ++i) script += "at " + std::to_string(720 + 120 * i) + " tap 30 300\n";
  script += "at 1500 report " + left + "\n"
            // The mask: up out of its box, onto the pet.
            "at 1510 touch began 170 285\n"
            "at 1512 touch moved 170 275\n"
            "at 1514 touch moved 140 262\n"
            "at 1516 touch moved 113 250\n"
            "at 1518 touch ended 113 250\n"
            // The gloves likewise.
            "at 1560 touch began 226 270\n"
            "at 1562 touch moved 226 258\n"
            "at 1564 touch moved 170 254\n"
            "at 1566 touch moved 113 250\n"
            "at 1568 touch ended 113 250\n"
            "at 1620 report " + worn + "\n"
            // A cup pulled down out of the holder and put under the tap.
            "at 1630 touch began 384 180\n"
            "at 1632 touch moved 384 190\n"
            "at 1634 touch moved 384 198\n"
            "at 1636 touch moved 360 197\n"
            "at 1638 touch moved 330 197\n"
            "at 1640 touch ended 330 197\n"
            // The switch fills it.
            "at 1670 tap 330 188\n"
            "at 1700 screenshot " + file("left_end.png") + "\n"
            "at 1800 report " + filled + "\n"
            // Carried onto the pet's mouth, at (147, 205): the cup hangs 10 above the finger.
            "at 1810 touch began 330 220\n"
            "at 1812 touch moved 280 215\n"
            "at 1814 touch moved 200 215\n"
            "at 1816 touch moved 147 215\n"
            "at 1818 touch moved 147 215\n"
            "at 1820 touch ended 147 215\n"
            "at 1880 report " + drunk + "\n"
            // Walked right along the hall until the potion desk is in view.
            "at 1890 tap 470 315\n"
            "at 2070 tap 470 315\n"
            "at 2250 tap 470 315\n"
            "at 2430 tap 470 315\n"
            "at 2610 tap 470 240\n"
            "at 2790 tap 470 315\n"
            "at 2970 tap 470 315\n"
            "at 3150 tap 470 315\n"
            "at 3330 tap 470 315\n"
            "at 3510 tap 470 315\n"
            "at 3680 tap-node potion_desk 300\n"
            "at 3700 wait-scene hospital_potions 300\n"
            "at 3720 report " + potions + "\n"
            "at 3730 key back\n"
            "at 3740 wait-scene hospital_reception 300\n"
            "at 3760 report " + back + "\n"
            "at 3770 key back\n"
            "at 3780 wait-scene home_zorarerar 300\n"
            "at 3800 tap-node hospital\n"
            "at 3810 wait-scene hospital_reception 300\n"
            "at 3840 report " + again + "\n"
            "at 3850 quit\n";
  e2e::Outcome r = play(script, "--seed 3", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(std::filesystem::file_size(file("left_end.png")), 1000u) << "the masked pet and a cup filling";
  const Json a = e2e::read_json(left);
  ASSERT_EQ(e2e::node(a, "floor")["x"], 0) << "the hall at its left end";
  EXPECT_FALSE(wears(a, "doc_mask"));
  EXPECT_TRUE(e2e::node(a, "weather_emitter").is_object()) << "the town's rain in the hall's window";
  const Json b = e2e::read_json(worn);
  EXPECT_TRUE(wears(b, "doc_mask")) << b["pet"].dump();
  EXPECT_TRUE(wears(b, "doc_gloves"));
  EXPECT_TRUE(e2e::node(b, "mask_2").is_object()) << "the box filled again";
  const Json c = e2e::read_json(drunk);
  EXPECT_TRUE(e2e::node(c, "cup_1").is_null()) << "the cup was drunk";
  EXPECT_GT(e2e::stat(c, "food"), e2e::stat(b, "food"));
  const Json d = e2e::read_json(back);
  EXPECT_EQ(d["scene"]["previous"], "hospital_potions");
  EXPECT_TRUE(wears(d, "doc_mask")) << "worn into the potion scene and back";
  EXPECT_TRUE(wears(d, "doc_gloves"));
  const Json e = e2e::read_json(again);
  EXPECT_EQ(e["scene"]["previous"], "home_zorarerar");
  EXPECT_FALSE(wears(e, "doc_mask")) << "left behind on the way out";
  EXPECT_FALSE(wears(e, "doc_gloves"));
  EXPECT_GT(saved_game()["stats"].value("food", 0.0), 40) << "the drink is in the save";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The desk's computer is switched on; walked right, the pet is lifted onto
// the waiting chairs; the spray is carried from the waiting table over it
// and away.
TEST_F(HospitalProps, TheSprayDisinfectsTheSeatedPetAndFliesBackToItsTable) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  const std::string seated = file("seated.json"), sprayed = file("sprayed.json"), away = file("away.json"),
                    again = file("again.json"), parked = file("parked.json");
  // The desk's computer, by the door, is switched on as the pet comes in.
  std::string script = std::string(kToTheHall) + "at 712 tap-node computer 100\n";
  for (int i = 0; i < 3; ++i) script += "at " + std::to_string(720 + 120 * i) + " tap 450 300\n";
  script += // Lifted off the floor and let go over the chairs.
            "at 1100 touch began 320 230\n"
            "at 1104 touch moved 320 200\n"
            "at 1108 touch moved 350 150\n"
            "at 1112 touch moved 371 120\n"
            "at 1116 touch ended 371 120\n"
            "at 1200 report " + seated + "\n"
            // The spray taken from the table, its nozzle over the pet's body.
            "at 1210 touch began 376 275\n"
            "at 1214 touch moved 370 260\n"
            "at 1218 touch moved 350 220\n"
            "at 1222 touch moved 340 195\n"
            "at 1260 report " + sprayed + "\n"
            // Away from the pet for more than 250 ms, then let go.
            "at 1300 touch moved 470 60\n"
            "at 1340 report " + away + "\n"
            "at 1350 touch ended 470 60\n"
            "at 1380 report " + again + "\n"
            "at 1500 report " + parked + "\n"
            "at 1510 quit\n";
  e2e::Outcome r = play(script, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(seated);
  ASSERT_EQ(a["pet"]["sequence"], "hospital_s_idle") << a["pet"].dump();
  const Json b = e2e::read_json(sprayed);
  EXPECT_EQ(b["pet"]["sequence"], "disinfectant_start_sit");
  EXPECT_GT(b["counts"].value("particles", 0), 0) << "mist in the air";
  EXPECT_NE(e2e::node(b, "spray")["x"], e2e::node(a, "spray")["x"]) << "carried";
  const Json c = e2e::read_json(away);
  EXPECT_EQ(c["pet"]["sequence"], "disinfectant_end_sit");
  const Json d = e2e::read_json(again);
  EXPECT_EQ(d["pet"]["sequence"], "hospital_s_idle") << "seated again after the clip";
  const Json e = e2e::read_json(parked);
  EXPECT_EQ(e2e::node(e, "spray")["x"], e2e::node(a, "spray")["x"]) << "back on its table";
  EXPECT_EQ(e2e::node(e, "spray")["y"], e2e::node(a, "spray")["y"]);
  EXPECT_FLOAT_EQ(e2e::node(e, "computer_light")["alpha"].get<float>(), 1) << "the screen lit";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The spray as a player aims it: the tip of its nozzle found in its picture
// while it is held, a finger that brings that drawn tip onto the standing
// pet's body starts the pet's disinfecting.
TEST_F(HospitalProps, TheSpraysDrawnNozzleOnThePetDisinfectsIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  auto held_at = [] {
    std::string s = kToTheHall;
    for (int i = 0; i < 3; ++i) s += "at " + std::to_string(720 + 120 * i) + " tap 450 300\n";
    s += "at 1210 touch began node spray\n";
    // Held still a second, the spray grown to its held size.
    for (int i = 0; i < 60; ++i) s += "at " + std::to_string(1214 + i) + " touch moved " + std::to_string(420 + i % 2) + " 120\n";
    return s;
  };
  ASSERT_EQ(play(held_at() + "at 1280 report " + file("held.json") + "\nat 1281 quit\n", "--seed 3").status, 0);
  const Json held = e2e::read_json(file("held.json"));
  // The trigger head's nozzle ends at (2.5, 5.5) of the bottle's 37 x 65 picture, the held spray's bounds.
  const Json sp = e2e::node(held, "spray");
  ASSERT_TRUE(sp.is_object());
  const double tip_x = sp.value("x", 0.0) + 2.5 * sp.value("width", 0.0) / 37,
               tip_y = sp.value("y", 0.0) + 5.5 * sp.value("height", 0.0) / 65;
  const double pet_x = held["pet"].value("x", 0.0), pet_y = held["pet"].value("y", 0.0);
  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  // The finger stays as far from the drawn tip as it was, the tip on the pet's middle, 60 above its feet.
  std::string s = held_at();
  const std::string to = std::to_string(421 + pet_x - tip_x) + " " + std::to_string(120 + pet_y - 60 - tip_y);
  for (int i = 0; i < 3; ++i) s += "at " + std::to_string(1280 + i) + " touch moved " + to + "\n";
  s += "at 1300 report " + file("sprayed.json") + "\nat 1301 quit\n";
  e2e::Outcome r = play(s, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json sprayed = e2e::read_json(file("sprayed.json"));
  EXPECT_EQ(sprayed["pet"]["sequence"], "disinfectant_start") << sprayed["pet"].dump();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
