// Screens entered and left again and again, the way a player walks between
// them: the pictures of a screen that is gone are let go (the screen it
// returns to holds what it held before the visit), and each visit holds what
// the first held, so going back and forth does not grow the textures.
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace {

struct Visit {
  const char* name;
  const char* from;   // the screen the saved game stands in
  std::vector<std::string> enter;  // steps, 30 frames apart
  const char* screen;
  std::vector<std::string> leave;
  std::vector<std::pair<int, std::string>> reach = {};  // steps, each that many frames after the last, that bring the way in into view first
};

const Visit kVisits[] = {
    // The hairdresser comes into view as the pet runs right (a run is two quick
    // taps); back from the salon the pet stands before it again.
    {"the salon from the town", "home_zorarerar", {"tap-node hairdresser 300"}, "scene_hairdresser",
     {"tap-node button_close"}, {{2, "tap 460 250"}, {12, "tap 460 250"}, {106, "tap 460 250"}, {12, "tap 460 250"}}},
    {"the hospital hall from the living room", "home_livingroom", {"open-url pomsi://open?scene=hospital"},
     "hospital_reception", {"open-url pomsi://open?scene=livingroom"}},
    {"the clothes shop from the bedroom", "home_bedroom",
     {"tap-node button_shop", "wait-node shop_button_clothes 300", "tap-node shop_button_clothes"}, "shop_wardrobe",
     {"tap-node button_close"}},
    {"the food shop from the kitchen", "home_kitchen",
     {"tap-node button_shop", "wait-node shop_button_food 300", "tap-node shop_button_food"}, "shop_food",
     {"tap-node button_close"}},
};

double megabytes(const e2e::Json& report) {
  return report.is_object() ? report["counts"].value("texture_bytes", 0.0) / 1e6 : -1;
}

}  // namespace

class TextureMemory : public e2e::Case {};

TEST_F(TextureMemory, LeavingAScreenLetsItsPicturesGoAndVisitsDoNotGrowThem) {
  constexpr int kRounds = 3;
  // Pictures a visit may leave in the other screen or add to the next one:
  // a few texts and icons that changed (a new coin count, a badge).
  constexpr double kSlackMB = 0.5;
  for (const Visit& v : kVisits) {
    SCOPED_TRACE(v.name);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", v.from}});
    e2e::Script s;
    s.at(0, std::string("wait-scene ") + v.from + " 900");
    for (const auto& [gap, step] : v.reach) s.at(gap, step);
    s.at(v.reach.empty() ? 60 : 160, "report " + file("before.json"));
    for (int i = 1; i <= kRounds; ++i) {
      for (const auto& step : v.enter) s.at(30, step);
      s.at(10, std::string("wait-scene ") + v.screen + " 600");
      s.at(60, "report " + file("in" + std::to_string(i) + ".json"));
      for (const auto& step : v.leave) s.at(30, step);
      s.at(10, std::string("wait-scene ") + v.from + " 600");
      s.at(60, "report " + file("out" + std::to_string(i) + ".json"));
    }
    s.at(10, "quit");
    const e2e::Outcome r = play(s.text);
    ASSERT_EQ(r.status, 0) << r.tail();
    const double before = megabytes(e2e::read_json(file("before.json")));
    const double first_in = megabytes(e2e::read_json(file("in1.json")));
    ASSERT_GT(before, 0);
    ASSERT_GT(first_in, 0);
    for (int i = 1; i <= kRounds; ++i) {
      const std::string n = std::to_string(i);
      const double in = megabytes(e2e::read_json(file("in" + n + ".json")));
      const double out = megabytes(e2e::read_json(file("out" + n + ".json")));
      EXPECT_NEAR(in, first_in, kSlackMB) << "visit " << n;
      // Back, the screen holds no more than before (the town may hold less: the places the run passed are let go).
      EXPECT_LE(out, before + kSlackMB) << "back from visit " << n << " (the screen held " << in << " MB)";
      EXPECT_NEAR(out, megabytes(e2e::read_json(file("out1.json"))), kSlackMB) << "back from visit " << n;
    }
  }
}
