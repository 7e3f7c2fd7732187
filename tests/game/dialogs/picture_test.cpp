// Pictures of dialogs from the offscreen renderer: the level-up dialog over
// a room, and the daily gift 1,500 ms after collecting with its rewards in
// the air.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hli = home_lib_interface;

class DialogPicture : public RoomSceneTest {
 protected:
  void SetUp() override {
    gl = true;
    RoomSceneTest::SetUp();
    hli::register_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
  }
  void TearDown() override {
    hli::destroy_interface();
    RoomSceneTest::TearDown();
  }
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  float brightness_at(float x, float y) {
    auto p = h->pixel(x, y);
    return p ? p->r + p->g + p->b : -1;
  }
};

TEST_F(DialogPicture, LevelUpDialogOverARoom) {
  lib_stats::set_stats_data("level", 2, true);
  go("home_livingroom");
  h->advance(300);
  auto& hud = *hli::module().main_interface;
  const float room_only = brightness_at(240, 60);
  hud.show_rewards_dialog(true, std::nullopt, true, true);
  h->advance(500);
  auto d = std::dynamic_pointer_cast<hli::FrameDialog>(hud.item("popup_dialog"));
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->front()->xScale, 1);
  const std::string file = out("level_up.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The box covers the room where it stands.
  EXPECT_NE(brightness_at(240, 60), room_only);
}

TEST_F(DialogPicture, DailyGiftInTheAirAfterCollecting) {
  lib_stats::store().data.erase("daily_reward_dates");
  go("home_kitchen");
  h->advance(800);
  auto& hud = *hli::module().main_interface;
  auto gift = std::dynamic_pointer_cast<hli::FrameDialog>(hud.item("popup_dialog"));
  ASSERT_NE(gift, nullptr);
  ASSERT_EQ(gift->name, "daily_reward_dialog");
  h->tap_at(20, 300);
  h->advance(1500);
  const std::string file = out("daily_gift.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The reward images have left the box: the first one stands above it.
  auto first = gift->find("reward_1");
  ASSERT_NE(first, nullptr);
  EXPECT_LT(first->y, -20);
}

}  // namespace
