// The running game as a player starts it: the pet moves through its clips,
// an awake pet's needs fall and stay fallen in the saved game, play counts
// for the daily challenge, and the seasonal request reaches its server.
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <thread>

#include "game/core/session.hpp"
#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

class RunningGame : public e2e::Case {};

using e2e::read_json;

// The rooms show no pet while the first-run tutorial runs, so the game is one past it.
TEST_F(RunningGame, AStartShowsThePetsClipsChangingWithNoMissingSequence) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  std::string script = "at 0 wait-scene home_livingroom 900\n";
  std::vector<std::string> reports;
  for (int s = 1; s <= 20; ++s) {
    reports.push_back(file("at_" + std::to_string(s) + ".json"));
    script += "at " + std::to_string(s * 60) + " report " + reports.back() + "\n";
  }
  e2e::Outcome r = play(script + "at 1201 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  std::set<std::string> clips;
  for (const auto& path : reports) {
    const e2e::Json rep = read_json(path);
    for (const auto& c : rep["pet"]["clips"])
      if (c.is_string()) clips.insert(c.get<std::string>());
  }
  EXPECT_GE(clips.size(), 2u) << "clips seen: " << e2e::Json(clips).dump();
  EXPECT_TRUE(e2e::log_lines(r.report, "no such sequence").empty()) << r.report["log"].dump();
}

TEST_F(RunningGame, AnAwakePetsFoodFunAndSleepFallOverAMinuteAndTheFallIsSaved) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"food", 80}, {"fun", 80}, {"sleep", 80}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 3600 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json saved = saved_game();
  for (const char* need : {"food", "fun", "sleep"}) {
    EXPECT_LT(e2e::stat(r.report, need), 80) << need;
    EXPECT_LT(saved["stats"][need].get<double>(), 80) << need;
  }
}

TEST_F(RunningGame, TrashCarriedToTheBinCountsForTodaysChallenge) {
  const long long now = static_cast<long long>(std::time(nullptr));
  save_game({{"tutorial_mode", false},
             {"room", "home_kitchen"},
             {"last_visit_kitchen", now},
             {"kitchen_trash", {{"trash_1", {{"x", 150}, {"y", 292}, {"r", 0}, {"xs", 1}, {"id", 1}, {"pos", 1}}}}}});
  // Today's task: pick up three pieces of trash, none yet.
  const e2e::Json task = {{"current_date", session::day_text(now)}, {"current_day", 1}, {"task", 32},
                          {"index", 32}, {"is_completed", false}, {"progress", 0}};
  std::ofstream(file("documents/lib_challenge_data.json")) << task.dump();
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 drag 150 292 292 205 20\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json after = read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(after["task"], 32);
  EXPECT_EQ(after["progress"], 1) << after.dump();
  EXPECT_TRUE(saved_game()["game"]["kitchen_trash"].empty());
}

TEST_F(RunningGame, WithRemoteConfigurationOnTheSeasonalRequestIsMadeOnce) {
  test_support::LoopbackServer server;
  std::string query;
  server.route("/c/mirtal_rc.php", [&](const httplib::Request& req) {
    query = req.get_param_value("a");
    return test_support::Answer{200, R"({"success": true, "t": 1700000000})"};
  });
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"disable_remote_config", false}, {"network_mode", "http://"},
                                      {"remote_config_host", server.host()}});
    r = play("at 0 wait-scene home_livingroom 900\nat 180 quit\n");
  }
  server.stop();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(server.count("/c/mirtal_rc.php"), 1) << r.output;
  EXPECT_FALSE(query.empty());
}

// An endless configuration answer: the game stops reading past the answer's
// limit, takes it as a bad answer and plays on; the server finds the
// connection closed long before its own cap.
TEST_F(RunningGame, AnEndlessConfigurationAnswerIsCutAtItsLimitAndPlayGoesOn) {
  test_support::LoopbackServer server;
  std::atomic<std::size_t> sent{0};
  constexpr std::size_t kCap = 256u << 20;  // the server's own bound
  test_support::Answer endless;
  endless.stream = [&](httplib::DataSink& sink) {
    static const std::string chunk = "{\"success\": true, \"pad\": \"" + std::string(64 * 1024, 'x');
    if (sent >= kCap) {
      sink.done();
      return true;
    }
    if (!sink.write(chunk.data(), chunk.size())) return false;
    sent += chunk.size();
    return true;
  };
  server.route("/c/mirtal_rc.php", endless);
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"disable_remote_config", false}, {"network_mode", "http://"},
                                      {"remote_config_host", server.host()}, {"debug", true}});
    // Frames run faster than the network here: play long enough for the
    // answer to pass its limit.
    r = play("at 0 wait-scene home_livingroom 900\nat 20000 quit\n");
  }
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_FALSE(e2e::log_lines(r.report, "ERROR: answer larger than 262144 bytes").empty()) << sent.load() << " bytes sent";
  EXPECT_LT(sent.load(), 64u << 20) << "the game read on past its limit";
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
}

}  // namespace
