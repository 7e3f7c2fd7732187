// The rooms as a player meets them: scenes on the real loop, touched by
// finger, and pictures from the offscreen renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/home/room_scene_fixture.hpp"

TEST_F(RoomSceneTest, ALivingRoomVisitAndTheKitchenBin) {
  lib_stats::set_game_data("last_visit_livingroom", now - 2 * 86400);
  two_pieces("livingroom_trash");
  auto* sc = go("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  auto room = sc->room;
  ASSERT_TRUE(room->pet());
  for (const char* k : {"floor", "wall", "window", "curtain", "painting", "carpet", "tv_shelf", "bookshelf", "sofa",
                        "table", "floor_dirt", "sw_left", "sw_right", "trash_1", "trash_2", "bin"})
    EXPECT_TRUE(room->item(k)) << k;
  EXPECT_EQ(game("dirt_livingroom")["dirt_alpha"], 1);
  EXPECT_EQ(game("room"), "home_livingroom");

  h->tap_at(330, 228);  // the dust between the sofa and the pet
  EXPECT_FALSE(room->item("floor_dirt"));
  // The webs' upper parts: the room arrows of the HUD lie over their lower corners.
  for (const char* web : {"sw_left", "sw_right"}) {
    const auto b = room->item(web)->content_bounds();
    h->tap_at((b.xMin + b.xMax) / 2, b.yMin + 4);
  }
  EXPECT_FALSE(room->item("sw_left"));
  EXPECT_FALSE(room->item("sw_right"));
  Json dirt = game("dirt_livingroom");
  EXPECT_EQ(dirt["dirt_alpha"], 0);
  EXPECT_TRUE(dirt["webs"].empty());
  EXPECT_TRUE(dirt["footprints"].empty());
  int cleans = 0;
  for (auto& a : heard_actions()) cleans += a == "clean_room";
  EXPECT_EQ(cleans, 3) << "one clean action per touch, with the pet on the floor";

  drag(155, 118, 155, 145);  // the blind half down
  h->advance(1300);
  EXPECT_EQ(game("livingroom_window_cover"), 27);
  // The lamp is off: the overlay shows as far as the blinds let it.
  EXPECT_TRUE(room->item("darkness")->isVisible);
  EXPECT_FLOAT_EQ(room->layer("darkness")->alpha, 0.5f);

  const auto nosing_before = h->events("nosing").size();
  drag(355, 83, 310, 153);  // push the painting round its nail
  EXPECT_EQ(h->events("nosing").size(), nosing_before + 1);
  h->tap_at(378, 155);  // the TV shelf's drawer, beside the TV
  ASSERT_EQ(h->events("nosing").size(), nosing_before + 2);
  EXPECT_EQ(h->events("nosing").back()["target"], "drawer_1");

  // Feed the far piece to the pet.
  auto pet = room->pet();
  auto piece = room->item("trash_2");
  auto c = piece->parent()->local_to_content(piece->x, piece->y);
  const std::int64_t f = ++finger;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(1);
  ASSERT_EQ(pet->current_state, "waiting_for_trash");
  const float mx = pet->mouth_point["x"].get<float>(), my = pet->mouth_point["y"].get<float>();
  platform::input::touch("moved", mx, my, f, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("ended", mx, my, f, h->loop().now_ms());
  h->advance(400);
  EXPECT_FALSE(piece->isVisible) << "swallowed";
  platform::input::bus().dispatch("spit_out_trash");
  h->advance(800);
  EXPECT_TRUE(piece->isVisible) << "spat out";
  EXPECT_EQ(pet->current_state, "floor");

  // The kitchen: one piece carried into the bin.
  two_pieces("kitchen_trash");
  auto* k = go("home_kitchen");
  ASSERT_TRUE(k && k->room);
  auto bin = k->room->item("bin");
  ASSERT_TRUE(bin);
  auto kp = k->room->item("trash_1");
  auto kc = kp->parent()->local_to_content(kp->x, kp->y);
  drag(kc.x, kc.y, bin->x, bin->y - 40);
  h->advance(1500);
  EXPECT_FALSE(k->room->item("trash_1"));
  EXPECT_EQ(game("kitchen_trash").size(), 1u);

  // Back in the living room: records and screen agree.
  auto* again = go("home_livingroom");
  ASSERT_TRUE(again && again->room);
  EXPECT_FALSE(again->room->item("floor_dirt"));
  EXPECT_FALSE(again->room->item("sw_left"));
  EXPECT_EQ(again->room->layer("trash")->num_children(), game("livingroom_trash").size());
  EXPECT_EQ(game("livingroom_trash").size(), 2u);
  EXPECT_FLOAT_EQ(std::static_pointer_cast<inv::Window>(again->room->item("window"))->cover_pos, 27);
  EXPECT_FLOAT_EQ(again->room->layer("darkness")->alpha, 0.5f);
}

TEST_F(RoomSceneTest, TutorialRoomsBuildNoPet) {
  lib_stats::store().tutorial_mode = true;
  auto* sc = go("home_bedroom");
  ASSERT_TRUE(sc);
  EXPECT_FALSE(sc->room->pet());
}

class RoomPictureTest : public RoomSceneTest {
 protected:
  void SetUp() override {
    gl = true;
    RoomSceneTest::SetUp();
  }
  std::string out(const char* name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

TEST_F(RoomPictureTest, LivingRoomWithDirtTrashBlindAndRain) {
  lib_stats::set_game_data("last_visit_livingroom", now - 200000);
  lib_stats::set_game_data("world_weather", "rain", true);
  lib_stats::set_game_data("livingroom_window_cover", 0);
  two_pieces("livingroom_trash");
  auto* sc = go("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  sc->room->add_trash();
  auto w = std::static_pointer_cast<inv::Window>(sc->room->item("window"));
  ASSERT_TRUE(w->item_of("rain_emitter"));
  ASSERT_TRUE(w->item_of("weather_darkness"));
  EXPECT_EQ(sc->room->layer("trash")->num_children(), 3u);
  h->advance(1000);
  const auto dust = h->pixel(330, 228);
  const std::string file = out("livingroom.png");
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  ASSERT_TRUE(dust);
  // The dust multiplies the floor darker than the clean floor of the same variant.
  h->tap_at(330, 228);
  h->advance(1500);
  const auto clean = h->pixel(330, 228);
  ASSERT_TRUE(clean);
  EXPECT_LT(dust->r + dust->g + dust->b, clean->r + clean->g + clean->b);
}
