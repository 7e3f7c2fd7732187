// The eye treatment played by finger from a save sick with it, entered as a
// player enters it, from the town through the hall's door: the cleaning tools, both crosses steered
// onto the eyes with the remotes, the lenses tried on each eye until the
// right one locks, and an eye patch; then the finished dialog's home button.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/hospital_play.hpp"

namespace {

const e2e::Json kSick = {{"tutorial_mode", false},
                         {"room", "home_livingroom"},
                         {"sick",
                          {{"disease_id", 4}, {"name", "eye"}, {"animation", "sick_eyes"}, {"animation_sit", "sick_eyes_sit"}}}};

// Entered through the eye's door in the hall.
struct EyeScript : hospital_play::Script {
  EyeScript() : hospital_play::Script(hospital_play::from_the_hall("eye")) {}
};

class HospitalEye : public e2e::Case {
 protected:
  int logged(const std::string& name) {
    int n = 0;
    std::ifstream in(file("documents/analytics.jsonl"));
    for (std::string line; std::getline(in, line);) n += line.find("\"" + name + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(HospitalEye, CleaningMachinesLensesAndAPatchCureThePet) {
  save_game(kSick, {{"health", 40}});
  EyeScript s;
  s.at(110, "report " + file("start.json"));
  hospital_play::eye(s, "report " + file("machine1.json"), "report " + file("machine2.json"),
                     "report " + file("lens.json"), "report " + file("patches.json"));
  s.at(160, "report " + file("cured.json"));
  s.at(420, "tap-node home_button");
  s.at(10, "wait-scene hospital_reception 300");
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_EQ(e2e::read_json(file("start.json"))["scene"]["previous"], "hospital_reception") << "in through the door";
  EXPECT_FALSE(e2e::node(e2e::read_json(file("machine1.json")), "remote_left_up").is_null()) << "machine 1 came";
  EXPECT_FALSE(e2e::node(e2e::read_json(file("machine2.json")), "lens_target_1").is_null()) << "machine 2 came";
  EXPECT_FALSE(e2e::node(e2e::read_json(file("patches.json")), "eyepatch_2").is_null()) << "the patches came";
  EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
  const e2e::Json game = saved_game();
  EXPECT_TRUE(game["game"].value("sick", e2e::Json()).is_null()) << game["game"].dump();
  EXPECT_EQ(game["game"].value("eye_eyepatch_id", 0), 2);
  // Back in the hall the pet wears the patch it was given.
  const auto& skins = r.report["pet"]["skins"];
  EXPECT_NE(std::find(skins.begin(), skins.end(), "cured_eye2"), skins.end()) << skins.dump();
  EXPECT_NEAR(game["stats"].value("health", 0.0), 100, 0.5);
  EXPECT_GT(game["game"].value("next_sick_time", 0.0), 0);
  EXPECT_GE(logged("hospital_minigame_finished"), 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// The first step drawn on the GL renderer: the office, the pet and the tray.
TEST_F(HospitalEye, TheFirstStepIsDrawn) {
  save_game(kSick);
  EyeScript s;
  s.at(110, "screenshot " + file("eye_first_step.png"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7", true);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_GT(std::filesystem::file_size(file("eye_first_step.png")), 1000u);
}

}  // namespace
