// A saved game names the room it was left in: start-up opens that room,
// built on the room object with its floor, wall and slots.
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/rooms/home_room.hpp"
#include "tests/game/startup/startup_fixture.hpp"

TEST_F(StartupTest, ASavedGameOpensInTheRoomItNames) {
  save_game({{"room", "home_kitchen"}, {"tutorial_mode", false}, {"last_visit_kitchen", 1}});
  start_and_settle();
  ASSERT_EQ(platform::scene::current_name(), "home_kitchen");
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  ASSERT_TRUE(sc && sc->room);
  for (const char* k : {"floor", "wall", "tiles", "fridge", "oven", "bin", "cat", "floor_dirt"})
    EXPECT_TRUE(sc->room->item(k)) << k;
  EXPECT_TRUE(h->find("floor"));
  EXPECT_EQ(lib_stats::get_game_data("room"), "home_kitchen");
  // New dirt in the kitchen throws trash.
  EXPECT_GE(sc->room->layer("trash")->num_children(), 1u);
}
