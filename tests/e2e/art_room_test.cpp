// The art room as a player finds it: the easel opens the painting overlay,
// a saved painting shows on the canvas, and the back key closes the overlay
// while the art room stays.
#include "tests/e2e/e2e.hpp"

class ArtRoom : public e2e::Case {};

TEST_F(ArtRoom, TheEaselOpensItsOverlayAndTheBackKeyClosesIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}});
  const std::string open = file("open.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 95 150\n"
                        "at 60 report " + open + "\n"
                        "at 70 tap-node drawing_save\n"
                        "at 80 key back\n"
                        "at 140 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(e2e::read_json(open)["scene"]["overlay"], "home_gallery_drawing");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_EQ(r.report["scene"]["current"], "home_art_room");
  EXPECT_TRUE(e2e::node(r.report, "canvas").is_object()) << "the saved painting shows on the easel";
  EXPECT_EQ(e2e::read_json(file("documents/gallery_snapshots"))["1"], 1);
}

TEST_F(ArtRoom, ANewGamesDarkRoomIsLitByItsWallSwitch) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}});
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 460 150\n"
                        "at 40 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(saved_game()["game"]["art_room_lamp_on"], 1) << "a new game's art room starts dark; the tap lit it";
  EXPECT_TRUE(e2e::node(r.report, "darkness").is_null());
}
