// The art room as a player finds it: the easel opens the painting overlay,
// a saved painting shows on the canvas, and the back key closes the overlay
// while the art room stays.
#include <filesystem>
#include <fstream>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

class ArtRoom : public e2e::Case {};

TEST_F(ArtRoom, TheEaselOpensItsOverlayAndTheBackKeyClosesIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}});
  const std::string open = file("open.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 95 150\n"
                        "at 60 report " + open + "\n"
                        "at 70 drag 200 150 260 190 8\n"  // a stroke on the canvas
                        "at 90 key back\n"
                        "at 150 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(e2e::read_json(open)["scene"]["overlay"], "home_gallery_drawing");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_EQ(r.report["scene"]["current"], "home_art_room");
  EXPECT_TRUE(e2e::node(r.report, "canvas").is_object()) << "the saved painting shows on the easel";
  EXPECT_EQ(e2e::read_json(file("documents/gallery_snapshots")), e2e::Json::array({1}));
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

// Paintings saved over a table the player already has: whatever its form,
// the counter goes on from where it stood, never reuses the name of a file
// that is there, and the easel shows the newest painting.
TEST_F(ArtRoom, NewPaintingsCountOnFromTheSavedTableAndKeepEveryOtherFile) {
  struct Case {
    const char* table;
    std::vector<int> files;  // paintings in the documents folder before the run
    const char* after;       // the table after three saves
    int newest;
    std::vector<int> kept;  // files that must still be there
  };
  const std::vector<Case> cases = {
      {"[3]", {3}, "[6]", 6, {}},
      {R"({"1":3})", {3}, "[6]", 6, {}},  // an older table, written back as the list
      {"[3]", {3, 4, 6}, "[8]", 8, {4, 6}},  // 4 and 6 are kept from before
      {"[999]", {999}, "[2]", 2, {}},         // round to 1 after 1000
      {"", {}, "[3]", 3, {}},                 // no table yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("table ") + c.table);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_art_room"}});
    const std::filesystem::path docs = home / "documents";
    std::filesystem::create_directories(docs);
    auto painting = [&](int n) { return docs / ("gallery_snapshot_1_" + std::to_string(n) + ".png"); };
    if (*c.table) std::ofstream(docs / "gallery_snapshots") << c.table;
    for (int n : c.files)
      ASSERT_TRUE(platform::display::save_png(painting(n).string(), 2, 2, std::vector<std::uint8_t>(16, 90 + n % 100)));
    std::string script = "at 0 wait-scene home_art_room 900\n";
    for (int round = 0, at = 20; round < 3; ++round, at += 120)
      script += "at " + std::to_string(at) + " tap 95 150\n" + "at " + std::to_string(at + 40) +
                " drag 200 150 260 190 8\n" + "at " + std::to_string(at + 60) + " key back\n";
    script += "at 400 quit\n";
    e2e::Outcome r = play(script, "", true);
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::read_json((docs / "gallery_snapshots").string()), e2e::Json::parse(c.after));
    EXPECT_TRUE(std::filesystem::exists(painting(c.newest)));
    for (int n : c.kept) EXPECT_TRUE(std::filesystem::exists(painting(n))) << n;
    int paintings = 0;
    for (const auto& e : std::filesystem::directory_iterator(docs))
      paintings += e.path().filename().string().rfind("gallery_snapshot_1_", 0) == 0;
    EXPECT_EQ(paintings, static_cast<int>(c.kept.size()) + 1) << "each save replaces the one before it";
    EXPECT_TRUE(e2e::node(r.report, "canvas").is_object());
  }
}
