// The eye treatment played by finger from a save sick with it, entered as a
// player enters it, from the town through the hall's door: the cleaning tools, both crosses steered
// onto the eyes with the remotes, the lenses tried on each eye until the
// right one locks, and an eye patch; then the finished dialog's home button.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// Machine 1's remotes drawn on the GL renderer: each side button's arrow points the way it steers its cross
// (its wide end away from where it points), the left buttons left and the right ones right.
TEST_F(HospitalEye, EachRemoteArrowPointsTheWayItSteers) {
  save_game(kSick, {{"health", 40}});
  EyeScript s;
  // The GL run is slower to bring the tray in: the first tool is taken once the shelf has come.
  s.at(150, "");
  const std::string report = "report " + file("machine1.json");
  hospital_play::eye(s, report);
  // The picture is taken in the frame of the report, before the first press.
  const std::size_t step = s.text.find(report);
  ASSERT_NE(step, std::string::npos);
  const std::size_t line = s.text.rfind("\nat ", step) + 1;
  const std::string when = s.text.substr(line, step - line);
  std::string text = s.text.substr(0, step + report.size() + 1) + when + "screenshot " + file("machine1.png") + "\n";
  e2e::Outcome r = play(text + "at " + std::to_string(std::stol(when.substr(3)) + 1) + " quit\n", "--seed 7", true);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const e2e::Picture pic = e2e::read_png(file("machine1.png"));
  ASSERT_TRUE(pic);
  const e2e::Json shown = e2e::read_json(file("machine1.json"));
  const int k = pic.w / 480;
  // The arrow's own grey-blue, away from the remote's pale face.
  auto arrow_pixels = [&](float x0, float x1, float y0, float y1) {
    int n = 0;
    for (int py = static_cast<int>(y0 * k); py < static_cast<int>(y1 * k); ++py)
      for (int px = static_cast<int>(x0 * k); px < static_cast<int>(x1 * k); ++px) {
        const std::uint8_t* c = &pic.rgba[(static_cast<std::size_t>(py) * pic.w + px) * 4];
        n += std::abs(c[0] - 0x9b) < 24 && std::abs(c[1] - 0xb0) < 24 && std::abs(c[2] - 0xc8) < 24;
      }
    return n;
  };
  struct Button {
    const char* name;
    bool points_left;
  } buttons[] = {{"remote_left_left", true}, {"remote_left_right", false}, {"remote_right_left", true},
                 {"remote_right_right", false}};
  for (const Button& b : buttons) {
    const e2e::Json n = e2e::node(shown, b.name);
    ASSERT_TRUE(n.is_object()) << b.name;
    const float x = n.value("x", 0.f), y = n.value("y", 0.f), w = n.value("width", 0.f), h = n.value("height", 0.f);
    const int left = arrow_pixels(x, x + w / 3, y, y + h), right = arrow_pixels(x + 2 * w / 3, x + w, y, y + h);
    EXPECT_EQ(right > left, b.points_left) << b.name << ": " << left << " on its left, " << right << " on its right";
  }
}

}  // namespace
