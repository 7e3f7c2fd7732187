// The running game after a real start: the services the start-up names are
// started and their hooks filled, so the pet moves and its needs change.
#include <httplib.h>

#include <set>
#include <thread>

#include "game/services/launch_links.hpp"
#include "game/core/record.hpp"
#include "game/services/gamenetworks/game_services.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_daily_challenge_def.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/net/net.hpp"
#include "startup_fixture.hpp"

namespace {

namespace scene = platform::scene;

// No sleeping field is set, so the start opens the kept room and the pet is up and about there.
const Json kAwake = {{"tutorial_mode", false}, {"room", "home_livingroom"}};

TEST_F(StartupTest, AfterARealStartOnlyTheHooksOfAbsentModulesAreEmpty) {
  start_and_settle();
  // The first room has built the main interface, which offers the rate
  // dialog while it exists; every service is connected.
  EXPECT_TRUE(home_lib_interface::module().main_interface);
  // Comparing with an empty list rather than checking a size makes a failure print the names of
  // the hooks left unfilled.
  EXPECT_EQ(empty_service_hooks(), std::vector<std::string>{});
  EXPECT_EQ(launch_links::empty_hooks(), std::vector<std::string>{});
  EXPECT_EQ(game_services::empty_hooks(), std::vector<std::string>{});
  EXPECT_TRUE(static_cast<bool>(main_startup::hooks().configure_bitmap_fonts));
}

TEST_F(StartupTest, ThePetPlaysChangingClipsWithoutAMissingSequence) {
  overrides = {{"debug", true}};
  save_game(kAwake);
  // Recording is switched on before the start so that clips played on arrival are counted as well.
  h->record("update_character");
  start_and_settle();
  ASSERT_EQ(scene::current_name(), "home_livingroom");
  h->advance(20000);
  std::set<std::string> clips;
  // An event whose sequence is no list adds nothing, and neither do entries that are not strings.
  // The set keeps distinct names, so a pet repeating one clip for the whole 20 seconds gives a
  // size of 1 and fails.
  for (const auto& e : h->events("update_character"))
    for (const auto& c : record::list_or_empty(e, "sequence"))
      if (c.is_string()) clips.insert(c.get<std::string>());
  EXPECT_GE(clips.size(), 2u) << "clips seen: " << Json(clips).dump();
  EXPECT_FALSE(platform::log::contains("no such sequence"));
}

TEST_F(StartupTest, AnAwakePetsNeedsFallFromTheFirstTicksAndTheFallIsSaved) {
  save_game(kAwake);
  start_and_settle();
  // This has to be a copy, not a reference: the store's own values change while the clock
  // advances.
  Json before = lib_stats::store().data["stats"];
  h->advance(60000);
  lib_database::close();
  auto saved = lib_database::read_record();
  ASSERT_TRUE(saved.record);
  for (const char* need : {"food", "fun", "sleep"}) {
    // The fall is checked twice, in the live store and in the record read back after the close, so
    // a need that drops in memory but is not written still fails.
    EXPECT_LT(lib_stats::get_stats_data(need, true).get<double>(), before[need].get<double>()) << need;
    EXPECT_LT((*saved.record)["stats"][need].get<double>(), before[need].get<double>()) << need;
  }
}

TEST_F(StartupTest, ADailyChallengeEventFromPlayReachesTheTrackerAndItsFile) {
  save_game(kAwake);
  start_and_settle();
  Json rec = lib_daily_challenge::get_challenge();
  ASSERT_TRUE(rec.is_object());
  // Task numbers count from 1 and the table from 0: task 1 is tasks()[0].
  const Json& task = lib_daily_challenge_def::tasks()[rec["task"].get<std::size_t>() - 1];
  auto file_before = platform::fs::read_file(lib_daily_challenge::kDataFile, platform::fs::Folder::Documents);
  ASSERT_TRUE(file_before);
  // The event is built from the day's own task, so the test holds whichever task was picked. A
  // task without a minigame sends an empty name.
  Json event = {{"task", task["event"]}, {"mode", "began"}, {"subtask", "a"}, {"minigame_name", task.value("minigame", "")}};
  platform::input::bus().dispatch("daily_challenge", event);
  auto file_after = platform::fs::read_file(lib_daily_challenge::kDataFile, platform::fs::Folder::Documents);
  ASSERT_TRUE(file_after);
  EXPECT_NE(*file_after, *file_before) << task.dump();
  EXPECT_TRUE(static_cast<bool>(globals().services.fix_minigame_levels));
}

TEST_F(StartupTest, WithRemoteConfigurationOnTheSeasonalRequestReachesTheServerOnce) {
  httplib::Server server;
  // The handler adds to this on a server thread. It is a plain int because the test reads it only
  // after the join.
  int requests = 0;
  server.Get("/c/mirtal_rc.php", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(R"({"success": true, "xmas": "1", "t": 1700000000})", "application/json");
  });
  // One request per connection, so no idle kept-alive connection delays the stop.
  server.set_keep_alive_max_count(1);
  // The port is bound before the thread starts because the overrides below need its number.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  overrides = {{"disable_remote_config", false},
               {"network_mode", "http://"},
               {"remote_config_host", "127.0.0.1:" + std::to_string(port)}};
  h->record("remote_config_event");
  start_and_settle();
  EXPECT_TRUE(platform::net::pump_until_idle(2000));
  h->advance(500);
  // Stopping lets the listening call return, which the join waits for. The ASSERT comes after the
  // join, since leaving the test with the thread still joinable would end the whole process.
  server.stop();
  thread.join();
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(h->events("remote_config_event").size(), 1u);
  EXPECT_EQ(h->events("remote_config_event")[0]["status"], "refresh");
}

}  // namespace
