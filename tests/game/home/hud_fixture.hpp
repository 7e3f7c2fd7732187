#pragma once
// The HUD over plain room-like scenes that keep its contract: each calls
// new_interface when shown.
#include "game/screens/services_screens.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/shops/shop_frame.hpp"
#include "platform/native/native.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

// A room-like scene that keeps the HUD's contract and nothing else.
class PlainRoom : public scene::Scene {
 public:
  void show(const std::string& phase, const scene::Json&) override {
    if (phase == "did") hli::new_interface({{"current_scene", name}});
  }
};

class Hud : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    for (const auto& [i, n] : hli::scenes_def())
      scene::register_scene(n, [] { return std::make_shared<PlainRoom>(); });
    scene::register_scene("minigame_choose_menu", [] { return std::make_shared<scene::Scene>(); });
    shops::register_scenes();
    services_screens::register_scenes();
    home_rooms::register_visit_friend();
  }
  void TearDown() override {
    hli::destroy_interface();
    for (auto& a : platform::native::pending_alerts()) platform::native::answer(a.handle, 0);
    RoomTest::TearDown();
  }
  hli::MainInterface& open(const std::string& room) {
    scene::goto_scene(room);
    frame_step(50);
    return *hli::module().main_interface;
  }
  // A press as the HUD's own button gives it, then the frames it needs.
  void press(const std::string& name, scene::Json extra = scene::Json::object()) {
    extra["name"] = name;
    hli::module().main_interface->button_handler({{"target", extra}});
    frame_step(400);
  }
};
