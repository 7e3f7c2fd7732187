/*
 * Runs whole room scenes on the harness loop and sends them touches stamped with that loop's time.
 * go switches scene and lets 300 ms pass before handing out the room.
 */
#pragma once
// The rooms as scenes on the real loop, touched by finger.
#include <memory>
#include <string>

#include "game/home/rooms/home_room.hpp"
#include "tests/game/home/room_fixture.hpp"
#include "tests/support/harness.hpp"

class RoomSceneTest : public RoomTest {
 protected:
  std::unique_ptr<test_support::Harness> h;
  bool gl = false;
  void SetUp() override {
    // gl is read here, so a derived fixture has to set it before it calls this SetUp.
    h = std::make_unique<test_support::Harness>(gl);
    RoomTest::SetUp();
    home_rooms::register_rooms();
    h->record("nosing");
  }
  void TearDown() override {
    // The scene goes first, while the harness it runs on still exists.
    platform::scene::reset();
    RoomTest::TearDown();
    h.reset();
  }
  home_rooms::RoomScene* go(const std::string& name) {
    EXPECT_TRUE(platform::scene::goto_scene(name));
    h->advance(300);
    return dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  }
  // Hides the base class's drag: here a frame runs after each touch, so objects can react between
  // the moves.
  void drag(float x0, float y0, float x1, float y1) {
    const std::int64_t f = ++finger;
    platform::input::touch("began", x0, y0, f, h->loop().now_ms());
    h->frames(1);
    for (int i = 1; i <= 6; ++i) {
      platform::input::touch("moved", x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6, f, h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", x1, y1, f, h->loop().now_ms());
    h->frames(1);
  }
  void two_pieces(const char* key) {
    lib_stats::set_game_data(key, Json::parse(R"({"trash_1": {"x": 150, "y": 292, "r": 0, "xs": 1, "id": 1, "pos": 1},
                                                 "trash_2": {"x": 330, "y": 290, "r": 4, "xs": -1, "id": 2, "pos": 2}})"));
  }
};
