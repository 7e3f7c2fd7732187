// Pictures from the offscreen renderer: the Google Play settings panel with
// its three rows, and the achievements list.
#include <filesystem>

#include "screens_fixture.hpp"

namespace {

// Turns gl on before the base SetUp, since the harness is created there and takes the flag in its
// constructor.
class ScreensPicture : public ScreensTest {
 protected:
  void SetUp() override {
    gl = true;
    ScreensTest::SetUp();
  }
  // The folder lies inside the temporary home; asking for it again when it exists does no harm.
  std::string out(const char* name) {
    auto dir = temp_home->path() / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  // Sums the three colour channels at the middle of the node. A missing node or pixel gives -1,
  // which no check for a positive brightness accepts.
  float brightness_at(const std::string& node) {
    auto n = h->find(node);
    if (!n) return -1;
    const auto b = n->content_bounds();
    auto p = h->pixel((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return p ? p->r + p->g + p->b : -1;
  }
};

TEST_F(ScreensPicture, TheGooglePlaySettingsPanelWithThreeRows) {
  build({{"push_notifications", true}});
  open_settings();
  for (const char* box : {"box_language", "box_sound", "box_cloud", "box_music", "box_notifications"})
    EXPECT_TRUE(h->find(box)) << box;
  EXPECT_GT(h->find("box_notifications")->y, h->find("box_music")->y) << "the low row under the second";
  const std::string file = out("settings_google.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The panel is drawn over the dimmed room: a box differs from the dim.
  const float box = brightness_at("box_sound_bg"), dim = h->pixel(5, 5) ? h->pixel(5, 5)->r : -1;
  // Also rules out the -1 that stands for a missing node or pixel.
  EXPECT_GT(box, 0);
  // dim holds the red channel alone while box is a sum of three, so a grey dim is tripled to
  // compare like with like.
  EXPECT_NE(box, dim * 3);
}

TEST_F(ScreensPicture, TheAchievementsList) {
  // Loads its own settings instead of calling build, so neither the base settings nor the facade
  // are in place here.
  settings::load({{"achievements",
                   {{"achievement_bread_boss", {{"name_array", "achievements"}, {"name_index", 1}, {"max_steps", 10}, {"reward", 5}}},
                    {"achievement_clean_hands", {{"name_array", "achievements"}, {"name_index", 2}, {"max_steps", 4}, {"reward", 2}}},
                    {"achievement_fisherman", {{"name_array", "achievements"}, {"name_index", 3}, {"max_steps", 20}, {"reward", 7}}}}}});
  globals().curr_lang = {{"achievements", Json::array({{{"title", "Bread boss"}, {"text", "Bake bread"}},
                                                       {{"title", "Clean hands"}, {"text", "Wash the paws"}},
                                                       {{"title", "Fisherman"}, {"text", "Catch fish"}}})}};
  // Bread boss gets 6 of its 10 steps and the fisherman none, which gives one bar with a fill and
  // one without for the checks below.
  lib_stats::set_game_data("achievement_bread_boss", 6, true);
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_achievements");
  h->advance(500);
  const std::string file = out("achievements.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // A bar with steps draws its fill; the empty one does not.
  auto fill = h->find("achievement_achievement_bread_boss")->find("progress_fill");
  ASSERT_TRUE(fill);
  EXPECT_TRUE(fill->isVisible);
  EXPECT_FALSE(h->find("achievement_achievement_fisherman")->find("progress_fill")->isVisible);
}

}  // namespace
