// What every adapter shares: one start and one subscription, no bridge and
// no answer, and an answer that comes inside the load call.
#include <filesystem>
#include <fstream>

#include "game/core/utils.hpp"
#include "platform/display/texture.hpp"
#include "platform/skeleton/module.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class Contract : public NetworksCase {};

// Counts log lines and not occurrences: a line that holds the text twice adds one, since the
// comparison yields 0 or 1.
int lines_with(const std::string& needle) {
  int n = 0;
  for (const auto& l : platform::log::recent()) n += l.find(needle) != std::string::npos;
  return n;
}

TEST_F(Contract, ASecondInitDoesNothingAndOneSubscriptionRemains) {
  store("play", true);
  auto a = make<Admob>();
  a->init({{"sid", "app-1"}});
  a->init({{"sid", "app-2"}});
  EXPECT_TRUE(a->initialized);
  EXPECT_EQ(plugin("admob")->count("init"), 1);
  // The second init came with app-2, so app-1 here proves that the first ids stay in force.
  EXPECT_EQ(plugin("admob")->last("init")->args[0], "app-1");
  EXPECT_EQ(lines_with("\"action\":\"init\""), 1) << "the second init writes no status-log line";
  EXPECT_EQ(a->subscriptions("AdmobEvent"), 1);
  // With two listeners this single event would raise two video events.
  native("AdmobEvent", {{"provider", "admob"}, {"type", "rewardedVideo"}, {"status", "loaded"}});
  EXPECT_EQ(events("video_event").size(), 1u) << "heard once";
}

TEST_F(Contract, WithoutABridgeNothingIsPassedOnNothingAnswersAndNothingIsReady) {
  struct Case {
    const char* store;
    // A bridge needs both flags on these stores: the rows drop kestro, then android, then both.
    bool kestro, android;
  } cases[] = {{"play", false, true}, {"play", true, false}, {"amazon", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    settings::set("kestroEnterprise", c.kestro);
    store(c.store, c.android);
    // Cleared before the adapter is built, so the list of plugins in use, checked below, can only
    // hold what this row touched.
    platform::plugins::reset_ad_plugins();
    auto a = make<Admob>();
    EXPECT_EQ(a->plugin, nullptr);
    a->init({{"sid", "app"}});
    EXPECT_TRUE(a->initialized) << "not retried";
    a->load_rewarded_video({{"pid", "rv"}});
    a->load_interstitial({{"pid", "in"}});
    a->show_rewarded_video({{"pid", "rv"}});
    // Gives a late answer two seconds to arrive; without the wait the zero below could merely mean
    // too early.
    h->advance(2000);
    EXPECT_FALSE(a->is_rewarded_video_ready({{"pid", "rv"}}));
    EXPECT_TRUE(platform::plugins::ad_plugins_in_use().empty());
    // This count is not reset between rows, so zero has to hold over all the rows so far.
    EXPECT_EQ(normalized_count(), 0u);
    EXPECT_TRUE(logged("ads_admob", "rewarded_load")) << "the status log is still written";
  }
}

TEST_F(Contract, ALoadWithoutItsIdDoesNothingAtAll) {
  store("play", true);
  auto a = make<Admob>();
  // An init without ids is accepted quietly and must not reach the plugin.
  a->init({});
  EXPECT_EQ(plugin("admob")->count("init"), 0) << "no ids, no bridge init";
  // The log is emptied so that the missing rewarded_load line below speaks only of the two loads
  // that follow.
  platform::log::clear();
  a->load_rewarded_video({{"sid", "no pid here"}});
  // A number is not converted to text. The pid 12345 counts as missing, but unlike an absent pid
  // it leaves a message.
  a->load_interstitial({{"pid", 12345}});
  // Counts can't be negative, so a sum of 0 means neither load was passed on.
  EXPECT_EQ(plugin("admob")->count("load_video") + plugin("admob")->count("load_interstitial"), 0);
  EXPECT_FALSE(logged("ads_admob", "rewarded_load"));
  EXPECT_TRUE(platform::log::contains("hook field pid is not a text")) << "a numeric pid is named";
}

// A test table that is not JSON, or whose entry is no record, gives columns
// without ids: their buttons pass nothing on, and nothing breaks.
TEST_F(Contract, ABadTestTableGivesAColumnWithoutIds) {
  store("play", true);
  const auto resources = home->path() / "resources";
  std::filesystem::create_directories(resources / "lib_ads");
  // Kept so the end of the test can put the resource directory back for the tests that follow.
  const std::string old_base = platform::display::base_dir(platform::display::BaseDir::Resource);
  platform::display::set_base_dir(platform::display::BaseDir::Resource, resources.string());
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {{"not JSON", "{play"}, {"entry not a record", R"({"play": {"admob": 5}})"}, {"store missing", R"({"itunes": {}})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before anything reads it.
      std::ofstream(resources / "lib_ads" / "lib_ads_settings_test.json") << c.text;
    }
    // The table may be held in the module cache. Without this step a later row could be tested
    // against an earlier row's text.
    platform::skeleton::clear_module_cache();
    platform::plugins::reset_ad_plugins();
    auto a = make<Admob>();
    // All three kinds of damage give the same result, an empty record and not null, so callers can
    // read from it without a special case.
    EXPECT_EQ(lib_ads_contract::test_params("admob"), Json::object());
    auto column = a->test(0, 0);
    ASSERT_NE(column, nullptr);
    auto init = std::dynamic_pointer_cast<platform::widget::PushButton>(column->find("ad_test_init"));
    auto load = std::dynamic_pointer_cast<platform::widget::PushButton>(column->find("ad_test_load_rewarded"));
    ASSERT_TRUE(init && load);
    init->press(Json::object());
    load->press(Json::object());
    // Pressing the start button marks the adapter as started even though the plugin never got an
    // init.
    EXPECT_TRUE(a->initialized);
    EXPECT_EQ(a->plugin->count("init"), 0) << "no ids";
    EXPECT_EQ(a->plugin->count("load_video"), 0);
  }
  EXPECT_TRUE(platform::log::contains("test table entry for admob is not a record; none used"));
  // The directory and the module cache are restored together; a cache still filled from the
  // temporary directory would undo the first step.
  platform::display::set_base_dir(platform::display::BaseDir::Resource, old_base);
  platform::skeleton::clear_module_cache();
}

// The whole ad library over the AdMob stand-in, which answers inside the
// load call: the answer still settles the load the library waits for.
TEST_F(Contract, AnAnswerInsideTheLoadCallSettlesTheLibrarysLoad) {
  settings::set("showAds", true);
  settings::set("ads_provider_mode", "config");
  store("play", true);
  // Ties the wall clock to the run time, so advancing the harness moves both. At 2500 ms the clock
  // reads the start value plus 2, as the cast drops the fraction.
  globals().now_seconds = [] { return 1'700'000'000 + static_cast<std::int64_t>(globals().run_time_ms() / 1000); };
  globals().session = Json::object();
  lib_stats::store().tutorial_mode = false;
  const Json doc = {{"a", "pomsi"},
                    {"h", "change_scene"},
                    {"s", {{"play", {{{"p", "admob"}, {"pid", "rv-1"}, {"sid", "app-1"}, {"pr", 1}, {"ty", "rewarded_video"}, {"cap", 5}}}}}}};
  // The settings file has to exist before the library is loaded and started below.
  ASSERT_TRUE(utils::saveTable(doc, "lib_ads_settings.json"));
  lib_ads_networks::install();
  // From here the plugin answers a load before the load call returns, which is the case under
  // test: the library must be ready for an answer that early.
  filling("admob");
  h->record("rewarded_video_event");
  auto& lib = lib_ads_v2::load();
  // Automatic start is turned off so that the explicit init below is the one start.
  lib.autoinit(false);
  lib.init();
  // Fifteen seconds let the library get through its own start delays and reach its first load.
  h->advance(15000);
  // Exactly one load: an answer the library had missed could show up here as a repeated attempt.
  ASSERT_EQ(plugin("admob")->count("load_video"), 1);
  ASSERT_FALSE(events("rewarded_video_event").empty());
  EXPECT_EQ(events("rewarded_video_event")[0]["action"], "preload");
  EXPECT_EQ(events("rewarded_video_event")[0]["success"], true);
  // The library itself must regard the video as ready, which goes further than the event having
  // been sent.
  EXPECT_TRUE(lib.is_video_ready().ok);
}

}  // namespace
}  // namespace networks_test
