// Memory's result dialog as a child meets it: each of its buttons, tapped by
// name or on its picture, with one player or two, with and without the
// game-over interstitial in front, does what its picture says: restart deals
// a new board from the setup panel, home goes to the games menu. A one-player
// board names its only player the winner.
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/puzzle_play.hpp"

namespace {

class MemoryResultButtons : public e2e::Case {
 protected:
  static std::string to_board(int players) { return puzzle_play::memory_board(players, 1); }
  void setup(bool interstitial) {
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}});
    if (interstitial) {
      std::filesystem::create_directories(file("documents"));
      std::ofstream(file("documents/lib_ads.json")) << R"({"interstitial_ready": true, "interstitial_ms": 500})";
    }
  }
};

struct Press {
  const char* what;
  int players;
  bool interstitial;
  const char* button;  // "button_restart" or "button_home"
  bool on_picture;     // a tap at the picture's middle rather than on the node by name
};

TEST_F(MemoryResultButtons, EachButtonDoesWhatItsPictureSays) {
  const Press presses[] = {
      {"one player, restart by name", 1, false, "button_restart", false},
      {"one player, restart on its picture", 1, false, "button_restart", true},
      {"two players, restart on its picture", 2, false, "button_restart", true},
      {"one player, restart after the interstitial", 1, true, "button_restart", true},
      {"two players, home on its picture", 2, false, "button_home", true},
  };
  const std::string args = "--seed 7";
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    clear_home();
    setup(p.interstitial);
    e2e::Outcome first = play(to_board(p.players) + "at 120 report " + file("dealt.json") + "\nat 121 quit\n", args);
    ASSERT_EQ(first.status, 0) << first.tail(3000);
    const auto cards = puzzle_play::memory_pairs(e2e::read_json(file("dealt.json")));
    ASSERT_EQ(cards.size(), 3u);

    clear_home();
    setup(p.interstitial);
    std::string script = to_board(p.players);
    long t = 120;
    for (const auto& [name, at] : cards) {
      for (auto [x, y] : at) {
        script += "at " + std::to_string(t) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
        t += 3;
      }
      t += 100;
    }
    // The buttons pop in once the dialog (and any interstitial) lets them.
    t += p.interstitial ? 500 : 120;
    script += "at " + std::to_string(t) + " report " + file("result.json") + "\n";
    script += "at " + std::to_string(t + 1) + " quit\n";
    e2e::Outcome shown = play(script, args);
    ASSERT_EQ(shown.status, 0) << shown.tail(3000);
    const e2e::Json result = e2e::read_json(file("result.json"));
    ASSERT_FALSE(e2e::node(result, "result_dialog").is_null()) << "the board did not end";
    const e2e::Json button = e2e::node(result, p.button);
    ASSERT_TRUE(button.is_object()) << p.button << " is not shown";
    if (p.players == 1) {
      EXPECT_EQ(e2e::node_text(result, "winner_name"), "Blue wins!");
    }

    // The same round again, now pressing the button.
    clear_home();
    setup(p.interstitial);
    script.erase(script.rfind("at " + std::to_string(t + 1) + " quit"));
    const int bx = static_cast<int>(button["x"].get<double>() + button["width"].get<double>() / 2);
    const int by = static_cast<int>(button["y"].get<double>() + button["height"].get<double>() / 2);
    script += "at " + std::to_string(t + 5) + " " +
              (p.on_picture ? "tap " + std::to_string(bx) + " " + std::to_string(by) : std::string("tap-node ") + p.button) + "\n";
    script += "at " + std::to_string(t + 120) + " report " + file("after.json") + "\n";
    script += "at " + std::to_string(t + 121) + " quit\n";
    e2e::Outcome r = play(script, args);
    ASSERT_EQ(r.status, 0) << r.tail(3000);
    const e2e::Json after = e2e::read_json(file("after.json"));
    if (std::string(p.button) == "button_restart") {
      EXPECT_EQ(after["scene"]["current"], "minigame_memory");
      EXPECT_EQ(after["scene"]["previous"], "minigame_level_restart") << "restart did not rebuild the game";
      EXPECT_FALSE(e2e::node(after, "setup_panel").is_null());
      EXPECT_TRUE(e2e::node(after, "result_dialog").is_null());
      EXPECT_FALSE(e2e::node(after, "player_on_" + std::to_string(p.players)).is_null()) << "the choice is kept";
    } else {
      EXPECT_EQ(after["scene"]["current"], "minigame_choose_menu");
    }
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
}

}  // namespace

namespace {

// Started by name there is no main interface (and so no potion gate): the
// restart still deals a new board.
TEST_F(MemoryResultButtons, RestartWithoutTheMainInterface) {
  const std::string start =
      "at 0 wait-scene minigame_memory 900\n"
      "at 20 tap-node player_place_1\n"
      "at 30 tap-node difficulty_area_1\n"
      "at 40 tap-node button_play\n";
  const std::string args = "--seed 7 --scene minigame_memory";
  e2e::Outcome first = play(start + "at 100 report " + file("dealt.json") + "\nat 101 quit\n", args);
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  const auto cards = puzzle_play::memory_pairs(e2e::read_json(file("dealt.json")));
  ASSERT_EQ(cards.size(), 3u);
  clear_home();
  std::string script = start;
  long t = 100;
  for (const auto& [name, at] : cards) {
    for (auto [x, y] : at) {
      script += "at " + std::to_string(t) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
      t += 3;
    }
    t += 100;
  }
  script += "at " + std::to_string(t + 120) + " tap-node button_restart\n";
  script += "at " + std::to_string(t + 240) + " report " + file("after.json") + "\n";
  e2e::Outcome r = play(script, args);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const e2e::Json after = e2e::read_json(file("after.json"));
  EXPECT_EQ(after["scene"]["previous"], "minigame_level_restart") << "restart did nothing";
  EXPECT_FALSE(e2e::node(after, "setup_panel").is_null());
}

}  // namespace
