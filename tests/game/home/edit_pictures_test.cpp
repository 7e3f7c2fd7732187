// Pictures of edit mode and the living room's offers, drawn by the offscreen
// GL renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "tests/game/home/room_fixture.hpp"
#include "tests/support/harness.hpp"

namespace hli = home_lib_interface;

// Time is advanced through the harness here, not with frame_step, so that it can also take
// screenshots.
class EditPictureTest : public RoomTest {
 protected:
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    // The harness exists before the base SetUp and is released after the base TearDown, so it
    // outlives everything that is built on top of it.
    h = std::make_unique<test_support::Harness>(true);
    RoomTest::SetUp();
    lib_ads::reset();
    home_rooms::register_rooms();
    hli::install_rewarded_coins_button();
  }
  void TearDown() override {
    hli::destroy_interface();
    platform::scene::reset();
    lib_ads::reset();
    RoomTest::TearDown();
    h.reset();
  }
  // Pictures go into a folder inside the test's temporary home, created on demand; calling this
  // again for the same folder is harmless.
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The
  // result is null when the current scene is not a room, so callers check it.
  home_rooms::RoomScene* go(const std::string& name) {
    EXPECT_TRUE(platform::scene::goto_scene(name));
    h->advance(300);
    return dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  }
};

TEST_F(EditPictureTest, TheBedroomInEditModeWithAStickOpenOnALevelLockedVariant) {
  auto* sc = go("home_bedroom");
  ASSERT_TRUE(sc && sc->room);
  auto& hud = hli::module().main_interface;
  hud->button_handler({{"target", {{"name", "button_buy"}}}});
  h->advance(1700);
  hli::EditButtonPtr floor;
  // The cast gives null for HUD items of other types, and the test for s comes before its options
  // are read.
  for (auto& [k, v] : *hud->items)
    if (auto s = std::dynamic_pointer_cast<hli::EditButton>(v); s && s->options.item == "floor") floor = s;
  ASSERT_TRUE(floor);
  floor->button_edit->press({{"name", "button_edit"}});
  h->advance(300);
  auto arrow = (*floor->items)["arrow_r"];
  auto c = arrow->parent()->local_to_content(arrow->x, arrow->y);
  h->tap_at(c.x, c.y);
  h->advance(300);
  auto pb = std::dynamic_pointer_cast<hli::PriceButton>(floor->price_button);
  ASSERT_TRUE(pb);
  EXPECT_EQ(pb->state, "locked") << "variant 2 unlocks at level 2; the pet is level 1";
  ASSERT_TRUE(pb->locked_info);
  const float bar_y = (*pb->locked_info->items)["unlock_bg_middle"]->yScale;
  // A negative yScale means the line is flipped to point up. That has to hold exactly when
  // options.r is not set, which is the upright stick.
  EXPECT_EQ(bar_y < 0, !floor->options.r) << "the lock line points up from an upright stick, down from a hanging one";
  const std::string file = out("bedroom_edit.png");
  ASSERT_TRUE(h->screenshot_png(file));
  // Only shows that a picture of some size was written; what it looks like is not compared.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(EditPictureTest, TheLivingRoomWithTheGiftBoxOpenTheWheelToyAndFreeCoins) {
  // The offer and its video are made ready before the scene opens, since the free coins button is
  // expected right after entering.
  globals().session["show_video"] = true;
  lib_ads::test_switch::ready_video(true);
  auto* sc = go("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  auto box = std::dynamic_pointer_cast<inv::GiftBox>(sc->room->item("gift_box"));
  ASSERT_TRUE(box);
  ASSERT_TRUE(sc->room->item("wof_toy"));
  auto coins = hli::module().main_interface->item("rewarded_coins");
  ASSERT_TRUE(coins && coins->isVisible);
  // The hint is switched off before the box is opened for the picture.
  box->hint(false);
  box->set_box_state("open");
  // Gives the opening animation time to end; is_opened is checked after it.
  h->advance(1200);
  EXPECT_TRUE(box->is_opened);
  hli::module().main_interface->show_watch_video_dialog();  // the box stays open without its offer on top
  h->advance(100);
  const std::string file = out("livingroom_offers.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}
