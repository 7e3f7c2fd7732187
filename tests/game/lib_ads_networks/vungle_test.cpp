// The Vungle adapter: its start with every placement and the restrict flag,
// and on the App Store build the loaded check per ad kind.
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class VungleTest : public NetworksCase {
 protected:
  std::shared_ptr<Vungle> v;
  // A plugin that never answers a load.
  void silent(const std::string& target) {
    store(target, target != "itunes");
    v = make<Vungle>();
    plugin("vungle")->configure({{"placements", {{"*", {{"load", "none"}}}}}});
    v->init({{"pid", "app"}, {"sid", Json::array({"int-1", "rv-1"})}});
  }
  // Interstitial entries come before rewarded ones whatever the order they arrived in, so an index
  // tells the time order just within one kind.
  std::vector<Json> preloads() {
    std::vector<Json> out;
    for (const char* n : {"interstitial_event", "video_event"})
      for (const auto& e : events(n))
        if (e["action"] == "preload") out.push_back(e);
    return out;
  }
};

TEST_F(VungleTest, StartsWithAllPlacementsAndKeepsARestrictFalse) {
  // A null hook_restrict stands for a hook without the key, and the expected flag is then true; an
  // explicit false must arrive as false and not fall back to that default.
  struct Case {
    Json hook_restrict;
    bool passed;
  } cases[] = {{false, false}, {true, true}, {nullptr, true}};
  for (const auto& c : cases) {
    // Calls recorded by the plugin in the round before would otherwise count towards this round's
    // init.
    platform::plugins::reset_ad_plugins();
    store("play", true);
    auto a = make<Vungle>();
    Json hook = {{"pid", "app"}, {"sid", Json::array({"int-1", "rv-1", "int-1"})}};
    if (!c.hook_restrict.is_null()) hook["restrict_device_id"] = c.hook_restrict;
    a->init(hook);
    // A second init must not reach the plugin: the count stays 1 and the last arguments are the
    // first call's, with the repeated int-1 passed on as given.
    a->init({{"pid", "other"}, {"sid", Json::array({"x"})}});
    EXPECT_EQ(a->plugin->count("init"), 1);
    EXPECT_EQ(a->plugin->last("init")->args, Json::array({"app", Json::array({"int-1", "rv-1", "int-1"}), false, false, c.passed, true}));
  }
}

TEST_F(VungleTest, ASilentLoadIsAnsweredOnceAfterFifteenSecondsWithoutItsEvent) {
  silent("itunes");
  plugin("vungle")->configure({{"placements", {{"rv-1", {{"load", "none"}}}}}});
  v->load_rewarded_video({{"sid", "rv-1"}});
  // The two steps bracket the limit: nothing at 14.9 s, one answer at 15.1 s.
  h->advance(14900);
  EXPECT_TRUE(preloads().empty());
  h->advance(200);
  ASSERT_EQ(preloads().size(), 1u);
  const Json e = preloads()[0];
  EXPECT_EQ(e["name"], "video_event");
  EXPECT_EQ(e["provider"], "vungle");
  EXPECT_EQ(e["success"], false) << "the plugin's loaded state";
  // This answer comes from the timer and not from a plugin event, so it has neither _event nor
  // info.
  EXPECT_FALSE(e.contains("_event"));
  EXPECT_FALSE(e.contains("info"));
  h->advance(20000);
  EXPECT_EQ(preloads().size(), 1u);
}

TEST_F(VungleTest, AnAnswerInTimeCancelsTheCheck) {
  silent("itunes");
  plugin("vungle")->configure({{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 5000}}}}}});
  v->load_interstitial({{"sid", "int-1"}});
  // The plugin answers at 5 s. The clock then runs on to 20.1 s, well past the 15 s at which the
  // check would have added a second entry.
  h->advance(5100);
  ASSERT_EQ(preloads().size(), 1u);
  EXPECT_EQ(preloads()[0]["success"], true);
  EXPECT_TRUE(preloads()[0].contains("_event"));
  h->advance(15000);
  EXPECT_EQ(preloads().size(), 1u) << "no timer answer later";
}

TEST_F(VungleTest, ASecondLoadRestartsItsKindsCheckOnly) {
  silent("itunes");
  v->load_interstitial({{"sid", "int-1"}});
  v->load_rewarded_video({{"sid", "rv-1"}});
  // Both checks start at 0 and the interstitial one is restarted at 10 s. At 15.2 s the rewarded
  // check has fired; at 24.8 s the interstitial one has not; at 25.2 s it has.
  h->advance(10000);
  v->load_interstitial({{"sid", "int-1"}});
  h->advance(5200);
  ASSERT_EQ(preloads().size(), 1u) << "the rewarded check at 15 s, untouched";
  EXPECT_EQ(preloads()[0]["name"], "video_event");
  h->advance(9600);
  EXPECT_EQ(preloads().size(), 1u);
  h->advance(400);
  ASSERT_EQ(preloads().size(), 2u) << "one interstitial answer 15 s after the second load";
  EXPECT_EQ(events("interstitial_event").size(), 1u);
}

TEST_F(VungleTest, ARewardedNoFillLeavesTheInterstitialCheck) {
  silent("itunes");
  v->load_interstitial({{"sid", "int-1"}});
  v->load_rewarded_video({{"sid", "rv-1"}});
  native("VungleEvent", {{"provider", "vungle"}, {"type", "rewardedVideo"}, {"status", "noads"}, {"info", "x"}});
  // check_timers is keyed by ad kind, and an answered kind loses its entry, so a failed load
  // counts as an answer just like a filled one.
  EXPECT_EQ(v->check_timers.count("rewardedVideo"), 0u);
  EXPECT_EQ(v->check_timers.count("interstitial"), 1u);
  EXPECT_FALSE(events("video_event").back().contains("info")) << "a rewarded no-fill carries no info";
}

TEST_F(VungleTest, ExitCancelsBothChecksAndOtherStoresStartNone) {
  silent("itunes");
  v->load_interstitial({{"sid", "int-1"}});
  v->load_rewarded_video({{"sid", "rv-1"}});
  v->onSystemEvent({{"type", "applicationExit"}});
  h->advance(20000);
  EXPECT_TRUE(preloads().empty());

  platform::plugins::reset_ad_plugins();
  silent("play");
  v->load_interstitial({{"sid", "int-1"}});
  EXPECT_TRUE(v->check_timers.empty());
  h->advance(20000);
  EXPECT_TRUE(preloads().empty());
}

TEST_F(VungleTest, ARewardedShowAsksThePluginAndClearsTheFlag) {
  store("play", true);
  auto a = make<Vungle>();
  filling("vungle");
  a->init({{"pid", "app"}, {"sid", Json::array({"rv-1"})}});
  // With no loaded video the show is dropped before the plugin; after a load the flag lets one
  // show through and is cleared with it, so a further show needs another load.
  a->show_rewarded_video({{"sid", "rv-1"}});
  EXPECT_EQ(a->plugin->count("show_video"), 0) << "nothing loaded";
  a->load_rewarded_video({{"sid", "rv-1"}});
  EXPECT_TRUE(a->rewarded_video_preloaded);
  a->show_rewarded_video({{"sid", "rv-1"}});
  EXPECT_FALSE(a->rewarded_video_preloaded);
  EXPECT_EQ(a->plugin->last("show_video")->args, Json::array({"rv-1"}));
}

}  // namespace
}  // namespace networks_test
