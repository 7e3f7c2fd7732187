// Every overlay a room opens closes every time: in one visit each is opened
// and closed three times, and the room, its HUD and the log stay clean.
#include "tests/e2e/e2e.hpp"

namespace {
// Each visit in the table becomes one timed script, played in a single run, which writes a
// numbered report after every opening and every closing. A second pass over the same cycles then
// reads the reports back by number. Both passes must therefore walk cycles and rounds in the same
// order.
struct Cycle {
  const char* overlay;
  // Verbs carry no "at" time, since step() adds it; close needs at least one entry because its
  // front() labels the failures.
  std::vector<std::string> open, close;  // script verbs
};
struct Visit {
  const char* room;
  std::vector<Cycle> cycles;  // each played three times, in order
  bool visited = false;       // the room was seen before (no first-visit show)
};
}  // namespace

class Overlays : public e2e::Case {};

TEST_F(Overlays, EachOverlayOfTheRoomsOpensAndClosesThreeTimesInOneVisit) {
  const std::vector<Visit> visits = {
      {"home_art_room",
       {{"home_gallery_drawing", {"tap 95 150"}, {"key back"}},
        {"home_gallery_drawing", {"tap 95 150"}, {"tap-node drawing_home"}},
        {"music_room", {"tap 385 190"}, {"key back"}},
        {"music_room", {"tap 385 190"}, {"tap-node music_home"}}}},
      {"home_kitchen",
       {{"baking_scene", {"tap 300 100", "drag 275 110 240 256 12", "wait-node cooking_home 300"}, {"tap-node cooking_home"}},
        {"baking_scene_ice", {"tap 300 100", "drag 325 110 240 256 12", "wait-node cooking_home 300"}, {"key back"}},
        {"shop_food", {"tap-node button_shop", "tap-node shop_button_food"}, {"tap-node button_close"}},
        {"scene_settings", {"tap-node button_settings"}, {"tap-node settings_close"}}},
       true},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.room);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", v.room}, {"kitchen_visited", v.visited}});
    std::string script = "at 0 wait-scene " + std::string(v.room) + " 900\n";
    // n runs on across cycles, so the second cycle's first round writes open3.json; it starts
    // again at 0 for each visit, which reuses the names.
    int at = 20, n = 0;
    // The gap is the wait after a verb: a tap at 20 with gap 40 puts the open report at 60, the
    // closing verb at 65, the closed report at 105 and the next round at 115.
    auto step = [&](const std::string& verb, int gap) {
      script += "at " + std::to_string(at) + " " + verb + "\n";
      at += gap;
    };
    for (const Cycle& c : v.cycles)
      for (int round = 0; round < 3; ++round, ++n) {
        for (const auto& verb : c.open) step(verb, 40);
        step("report " + file("open" + std::to_string(n) + ".json"), 5);
        for (const auto& verb : c.close) step(verb, 40);
        step("report " + file("closed" + std::to_string(n) + ".json"), 10);
      }
    step("quit", 1);
    e2e::Outcome r = play(script);
    // A failed run ends the whole test here, before its reports are read.
    ASSERT_EQ(r.status, 0) << r.tail();
    n = 0;
    for (const Cycle& c : v.cycles)
      for (int round = 0; round < 3; ++round, ++n) {
        // The closing verb tells apart two cycles of the same overlay.
        const std::string what = std::string(c.overlay) + " closed by " + c.close.front() + ", round " +
                                 std::to_string(round + 1);
        const e2e::Json open = e2e::read_json(file("open" + std::to_string(n) + ".json"));
        const e2e::Json closed = e2e::read_json(file("closed" + std::to_string(n) + ".json"));
        EXPECT_EQ(open["scene"]["overlay"], c.overlay) << what;
        EXPECT_EQ(closed["scene"]["overlay"], "") << what;
        EXPECT_EQ(closed["scene"]["current"], v.room) << what;
        EXPECT_TRUE(e2e::node(closed, "status").is_object()) << "the HUD is back: " << what;
      }
    EXPECT_TRUE(e2e::log_lines(r.report, "cannot be removed").empty());
    EXPECT_TRUE(e2e::log_lines(r.report, "an overlay is open already").empty());
  }
}
