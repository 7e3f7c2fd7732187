// A run ends the three ways a player's does — the script's quit (the window
// closed), SIGTERM (a session logging out), the script's end — while each kind
// of overlay is on screen: a house ad, a simulated video, a dialog, a shop,
// the wheel and the question for parents. Every end saves and exits 0: the
// teardown frees what the overlay holds in the right order (the sanitizer
// build runs this case too).
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/start.hpp"
#include "tests/support/house_ad_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class QuitDuringOverlay : public e2e::Case {
 protected:
  enum class End { Quit, Signal, ScriptEnd };

  struct Overlay {
    const char* name;
    std::string to_it;  // script steps up to the overlay on screen
    std::string node;   // a node only the overlay shows
    std::string args;
    e2e::Json settings = e2e::Json::object();
    bool first_start = false;
    const char* room = "home_livingroom";
  };

  // Starts the run, waits for the overlay, ends it `end`'s way; the exit status.
  int end_during(const Overlay& o, End end, std::string& output) {
    const std::string shown = file("shown.json");
    // The steps after the way there count on from its last frame.
    const auto last = o.to_it.rfind("at ", o.to_it.size() - 2);
    const long base = std::stol(o.to_it.substr(last + 3));
    auto at = [base](long later) { return "at " + std::to_string(base + later) + " "; };
    std::string script = o.to_it + at(1) + "wait-node " + o.node + " 36000\n" + at(10) + "report " + shown + "\n";
    if (end == End::Quit) script += at(20) + "quit\n";
    if (end == End::Signal) script += at(2000000) + "quit\n";
    if (end != End::Signal) {
      e2e::Outcome r = play(script, o.args);
      output = r.tail();
      EXPECT_TRUE(e2e::node(e2e::read_json(shown), o.node).is_object()) << "the overlay was on screen";
      return r.status;
    }
    const std::string script_file = file("signal.play");
    std::ofstream(script_file) << script;
    std::vector<std::string> args = {"--headless", "--null-renderer", "--play", script_file, "--report",
                                      file("report.json")};
    for (std::size_t at = 0, next; at < o.args.size(); at = next + 1) {
      next = o.args.find(' ', at);
      if (next == std::string::npos) next = o.args.size();
      if (next > at) args.push_back(o.args.substr(at, next - at));
    }
    pid_t pid = e2e::start(home, args);
    if (pid <= 0) return -1;
    const auto until = Clock::now() + std::chrono::minutes(3);
    int status = 0;
    bool ended = false;
    while (Clock::now() < until && !std::filesystem::exists(shown))
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    EXPECT_FALSE(ended) << "the run ended before the overlay came";
    if (ended) return -1;
    // The report is written whole before the next frame: wait for it to read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(e2e::node(e2e::read_json(shown), o.node).is_object()) << "the overlay was on screen";
    kill(pid, SIGTERM);
    if (!e2e::wait_for_exit(pid, std::chrono::seconds(20), status)) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void play_all(const Overlay& o) {
    for (End end : {End::Quit, End::Signal, End::ScriptEnd}) {
      const char* how = end == End::Quit ? "quit" : end == End::Signal ? "SIGTERM" : "the script's end";
      SCOPED_TRACE(std::string(o.name) + " ended by " + how);
      clear_home();
      if (!o.first_start) save_game({{"tutorial_mode", false}, {"room", o.room}, {"kitchen_visited", true}},
                                    {{"coins", 321}});
      std::unique_ptr<e2e::AssetsOverride> assets;
      if (!o.settings.empty()) assets = std::make_unique<e2e::AssetsOverride>(home, o.settings);
      std::string output;
      const int status = end_during(o, end, output);
      EXPECT_EQ(status, 0) << output;
      // A video left to run may have paid its coins before the end.
      if (!o.first_start) { EXPECT_GE(saved_game()["stats"]["coins"], 321) << "saved whole on the way out"; }
    }
  }
};

TEST_F(QuitDuringOverlay, AHouseAd) {
  test_support::LoopbackServer server;
  test_support::HouseAdServer house(server);
  house.template_version("tpl_basic.json", 3);
  house.creative(house.static_answer());
  // The house network's turn comes once the networks before it have given
  // up; the rooms change every second until its creative is on screen.
  std::string to_it = "at 0 wait-scene home_livingroom 900\n";
  for (int i = 0; i < 200; ++i)
    to_it += "at " + std::to_string(600 + 60 * i) + " tap-node " + (i % 2 ? "button_prev" : "button_next") + "\n";
  play_all({"a house ad", to_it, "mirtal_bg_overlay", "",
            {{"showAds", true},
             {"ads_provider_mode", "config"},
             {"network_mode", "http://"},
             {"crosspromo_endpoint_server", "http://" + server.host()},
             {"interstitial_params", {{"change_scene_enabled", true}, {"change_scene_max_counter", 1}}},
             {"time_between_ads", 5}}});
  server.stop();
}

TEST_F(QuitDuringOverlay, ASimulatedVideo) {
  save_session({{"show_video", true}});
  play_all({"a simulated video",
            "at 0 wait-scene home_livingroom 900\n"
            "at 1 wait-node rewarded_coins_button 2400\n"
            "at 30 tap-node rewarded_coins_button\n"
            "at 31 wait-node video_button 300\n"
            "at 60 tap-node video_button\n",
            "fake_ad_close", "--developer", {{"showAds", true}, {"ads_provider_mode", "config"}}});
}

TEST_F(QuitDuringOverlay, TheWelcomeDialog) {
  play_all({"the welcome dialog", "at 0 wait-scene home_livingroom 900\n", "accept_button", "", {}, true});
}

TEST_F(QuitDuringOverlay, AShop) {
  play_all({"the food shop",
            "at 0 wait-scene home_kitchen 900\n"
            "at 20 tap-node button_shop\n"
            "at 60 tap-node shop_button_food\n",
            "button_close", "", {}, false, "home_kitchen"});
}

TEST_F(QuitDuringOverlay, TheWheel) {
  // Spinning: its transitions and timers run when the run ends.
  play_all({"the wheel",
            "at 0 wait-scene home_livingroom 900\n"
            "at 30 tap-node wof_toy\n"
            "at 40 wait-scene wheel_of_fortune 600\n"
            "at 60 tap-node buy_spin_button\n",
            "wheel_face"});
}

TEST_F(QuitDuringOverlay, TheQuestionForParents) {
  play_all({"the question for parents",
            "at 0 wait-scene home_livingroom 900\n"
            "at 40 tap-node privacy_button\n"
            "at 80 tap-node native_alert_button_2\n",
            "gate_question", "", {{"web_host", "pomsi.example"}}, true});
}

}  // namespace
