// Pictures of the bar games on the GL renderer: timbercat twenty heights up
// (the evening sky turning pink, a clock on a branch ahead) and the diver's
// submarine down by the sea floor.
#include <set>
#include <string>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

class BarPictures : public e2e::Case {
 protected:
  // Distinct colours of every 53rd pixel of a screenshot in the home folder.
  std::size_t colours(const std::string& name) {
    namespace display = platform::display;
    display::set_base_dir(display::BaseDir::Temporary, home.string());
    auto pic = display::load_texture(name, display::BaseDir::Temporary);
    if (pic->placeholder) return 0;
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
      seen.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
    return seen.size();
  }
  std::string menu_to(int button, const std::string& scene) {
    return "at 0 wait-scene minigame_choose_menu 900\n"
           "at 6 drag 240 260 240 110 20\n"
           "at 60 tap-node scene_button_" + std::to_string(button) + "\n"
           "at 70 wait-scene " + scene + " 300\n";
  }
};

}  // namespace

TEST_F(BarPictures, TimbercatUpTheTreeAtDusk) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  // The good sides of the seed-7 round's first twenty heights.
  const std::string sides = "LRRLLLRLRRRLLLRRLRRL";
  std::string script = menu_to(25, "minigame_timbercat");
  int at = 110;
  for (char side : sides) {
    const std::string x = side == 'R' ? "380" : "100";
    script += "at " + std::to_string(at) + " touch began " + x + " 200\n";
    script += "at " + std::to_string(at + 2) + " touch ended " + x + " 200\n";
    at += 10;
  }
  script += "at " + std::to_string(at + 30) + " screenshot " + file("timbercat.png") + "\n";
  script += "at " + std::to_string(at + 31) + " report " + file("seen.json") + "\n";
  script += "at " + std::to_string(at + 40) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(file("seen.json"));
  EXPECT_EQ(e2e::node(a, "score_text")["text"], "20");
  EXPECT_FALSE(e2e::node(a, "branch_clock_21").is_null());
  EXPECT_GT(colours("timbercat.png"), 10u);
}

TEST_F(BarPictures, DiverDownByTheSeaFloor) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  std::string script = menu_to(24, "minigame_diver") +
                       "at 100 touch began 240 315\n"
                       "at 650 screenshot " + file("diver.png") + "\n"
                       "at 651 report " + file("seen.json") + "\n"
                       "at 660 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(file("seen.json"));
  // The world scrolled down to its floor: its top 1460 - 320 above the screen's.
  EXPECT_LT(e2e::node(a, "diver_world")["y"].get<double>(), -1000);
  EXPECT_GT(colours("diver.png"), 10u);
}
