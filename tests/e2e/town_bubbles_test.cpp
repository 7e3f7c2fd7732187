// A town bubble said by the pet in a room: a tap on it opens the town turned
// to the place it names, here the do-not-disturb house.

#include <filesystem>
#include <fstream>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"

class TownBubbles : public e2e::Case {};

TEST_F(TownBubbles, TheRatBubbleOpensTheTownAtTheRatHouse) {
  // The developer menu's speech list makes the pet say a chosen bubble.
  const std::filesystem::path assets = home / "assets";
  std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                        std::filesystem::copy_options::recursive);
  e2e::Json s = e2e::read_json((assets / "core/settings.json").string());
  s["debug"] = true;
  s["cf_debug"] = true;
  std::ofstream(assets / "core/settings.json") << s.dump(1);
  environment = "POMSI_ASSETS=" + assets.string();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  const std::string said = file("said.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node cf_debug_handle\n"
                        "at 75 tap-node cf_debug_button_toggle_speech_test\n"
                        "at 120 tap-node debug_speech_action_disturb_rat\n"
                        "at 130 report " + said + "\n"
                        "at 140 tap-node speech_bubble\n"
                        "at 150 wait-scene home_zorarerar 300\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json before = e2e::read_json(said);
  ASSERT_TRUE(e2e::node(before, "speech_bubble").is_object()) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  const e2e::Json rat = e2e::node(r.report, "rat_house");
  ASSERT_TRUE(rat.is_object()) << "the map opened away from the rat house";
  const float centre = rat.value("x", 0.f) + rat.value("width", 0.f) / 2;
  // The map turns the house to the top of the planet, a little to the right (the screen is 480 wide).
  EXPECT_GT(centre, 240);
  EXPECT_LT(centre, 360);
  EXPECT_LT(rat.value("y", 999.f), 120);
  EXPECT_FALSE(e2e::node(r.report, "pomsi_home").is_object()) << "not the kept position at the house";
}
