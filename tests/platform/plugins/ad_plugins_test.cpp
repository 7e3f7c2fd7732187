// The ad plugin stand-ins: the unreachable default, scripted loads and
// shows with their placeholder, early ends, ironSource's extra events,
// masked secrets, the documents-folder script and the desktop library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/anim/timers.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/ad_plugins.hpp"

namespace fs = platform::fs;
namespace plugins = platform::plugins;
using Json = nlohmann::json;

// Gives each test an empty documents folder, reset plugins and a clock of its own. Events from the
// bus collect in heard in the order they arrive, and time moves only through advance(), so a test
// can tell an answer given inside a call from one that comes later.
class AdPlugins : public ::testing::Test {
 protected:
  std::filesystem::path home;
  std::vector<Json> heard;
  std::vector<platform::input::ListenerId> ids;
  double now = 0;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/pomsi-ad-plugins-XXXXXX";
    home = mkdtemp(tmpl);
    fs::set_root(fs::Folder::Documents, home);
    platform::log::set_echo(false);
    platform::anim::timers().reset();
    plugins::reset_ad_plugins();
    // The listeners capture this fixture, so their ids are kept and TearDown removes them before
    // the fixture is destroyed.
    for (const char* e : {"AdmobEvent", "IronsourceEvent", "IronsourceImpressionEvent", "IronsourceInit", "MintegralEvent"})
      ids.push_back(platform::input::bus().add(e, [this](const Json& ev) {
        heard.push_back(ev);
        return false;
      }));
  }
  void TearDown() override {
    for (auto id : ids) platform::input::bus().remove(id);
    plugins::reset_ad_plugins();
    platform::anim::timers().reset();
    platform::display::stage().reset();
    // The documents root is moved off the temporary folder before that folder is deleted.
    fs::set_root(fs::Folder::Documents, {});
    std::filesystem::remove_all(home);
  }
  // Runs the timers in ticks of 50 ms and rounds up to a whole tick: advance(10) moves the clock
  // by 50. The clock carries on between calls, so delays add up within a test.
  void advance(double ms) {
    for (double t = 0; t < ms; t += 50) platform::anim::timers().update(now += 50);
  }
  // Events without a status are skipped, so this list can be shorter than heard and its indices
  // need not match.
  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    for (const auto& e : heard)
      if (e.contains("status")) out.push_back(e["status"].get<std::string>());
    return out;
  }
};

TEST_F(AdPlugins, WithoutAScriptTheNetworkIsUnreachable) {
  auto* p = plugins::ad_plugin("plugin.mirtal.lib_ads.admob");
  ASSERT_NE(p, nullptr);
  p->call("load_video", {"rv-1"});
  EXPECT_TRUE(heard.empty()) << "no answer inside the call";
  // The two advances bracket the delay: nothing has arrived by 450 ms, and the refusal is there by
  // 550 ms.
  advance(450);
  EXPECT_TRUE(heard.empty());
  advance(100);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["name"], "AdmobEvent");
  EXPECT_EQ(heard[0]["provider"], "admob");
  EXPECT_EQ(heard[0]["type"], "rewardedVideo");
  EXPECT_EQ(heard[0]["status"], "noads");
  EXPECT_EQ(heard[0]["info"], "no network");
  EXPECT_EQ(p->call("is_video_loaded"), false);
  // Both parts of the name count: an unknown network under the right prefix and a known network
  // under another prefix each give null.
  EXPECT_EQ(plugins::ad_plugin("plugin.mirtal.lib_ads.nosuchnetwork"), nullptr);
  EXPECT_EQ(plugins::ad_plugin("plugin.other.admob"), nullptr);
}

TEST_F(AdPlugins, AScriptedShowPlaysItsStatusesOverAPlaceholderAndReadinessFollows) {
  auto* p = plugins::ad_plugin("plugin.mirtal.lib_ads.admob");
  // A load_ms of 0 makes the load answer before the call returns, so the status can be checked
  // without moving the clock.
  p->configure({{"placements", {{"rv-1", {{"load", "loaded"}, {"load_ms", 0}, {"show_ms", 400}}}}}});
  p->call("load_video", {"rv-1"});
  ASSERT_EQ(statuses(), std::vector<std::string>{"loaded"}) << "answered inside the load call";
  EXPECT_EQ(p->call("is_video_loaded"), true);
  p->call("show_video");
  EXPECT_TRUE(p->showing());
  EXPECT_NE(platform::display::stage().root().find("ad_plugin_show"), nullptr);
  EXPECT_EQ(p->call("is_video_loaded"), false) << "a shown video is spent";
  // The show is scripted to last 400 ms. At 200 ms only the start has been reported; by 600 ms the
  // end has too, and the placeholder has left the stage.
  advance(200);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "show_video_started"}));
  advance(400);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "show_video_started", "show_video_finished"}));
  EXPECT_FALSE(p->showing());
  EXPECT_EQ(platform::display::stage().root().find("ad_plugin_show"), nullptr);
  EXPECT_EQ(p->count("show_video"), 1);
}

TEST_F(AdPlugins, TheCornerEndsAShowEarlyWithTheEarlyStatuses) {
  auto* p = plugins::ad_plugin("plugin.mirtal.lib_ads.admob");
  // The placement "*" stands for any id, so the load of "any" below finds its script. The provider
  // given here replaces the network's own name in the events.
  p->configure({{"provider", "someoneelse"}, {"placements", {{"*", {{"load", "loaded"}, {"load_ms", 10}, {"early", {"show_video_error"}}}}}}});
  p->call("load_video", {"any"});
  advance(50);
  p->call("show_video");
  advance(150);
  p->end_show_early();
  // Waits long enough for a normal ending to show up if one were still pending; the early status
  // must remain the last.
  advance(3000);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "show_video_started", "show_video_error"}));
  EXPECT_EQ(heard.back()["provider"], "someoneelse");
  EXPECT_FALSE(p->showing());
}

TEST_F(AdPlugins, IronsourceRaisesItsStartAndImpressionsAndNamesTheUnit) {
  auto* p = plugins::ad_plugin("plugin.mirtal.lib_ads.ironsource");
  p->configure({{"impression", {{"revenue", 0.01}}}, {"placements", {{"*", {{"load", "loaded"}, {"load_ms", 0}}}}}});
  p->call("init", {"app-key-12345678", false, false, false, true, true, false, false});
  advance(150);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0]["name"], "IronsourceInit");
  p->call("load_interstitial", {"unit-7"});
  EXPECT_EQ(heard.back()["ad_unit_id"], "unit-7");
  // The script answers for any unit, yet only the unit that was really loaded counts as ready.
  EXPECT_EQ(p->call("is_interstitial_loaded", {"unit-7"}), true);
  EXPECT_EQ(p->call("is_interstitial_loaded", {"unit-8"}), false) << "readiness is per unit";
  p->call("show_interstitial", {"unit-7"});
  advance(200);
  bool impression = false;
  // Searches all the events, because the impression's place among the show's statuses is not part
  // of what is tested.
  for (const auto& e : heard) impression = impression || e["name"] == "IronsourceImpressionEvent";
  EXPECT_TRUE(impression);
  EXPECT_EQ(p->last("init")->args[0], "****5678") << "the app key is never kept in the clear";
}

TEST_F(AdPlugins, TheDocumentsScriptConfiguresTheNetworksAndABadOneLeavesThemUnreachable) {
  ASSERT_TRUE(fs::write_file("ad_plugins.json", fs::Folder::Documents,
                             R"({"admob": {"placements": {"*": {"load": "loaded", "load_ms": 0}}}, "vungle": 3})"));
  // One bad entry does not fail the file: the load still returns true, the valid network gets its
  // script and the other is named in the log.
  EXPECT_TRUE(plugins::load_ad_plugins_config());
  auto* p = plugins::ad_plugin("plugin.mirtal.lib_ads.admob");
  p->call("load_interstitial", {"x"});
  EXPECT_EQ(statuses(), std::vector<std::string>{"loaded"});
  EXPECT_TRUE(platform::log::contains("ad_plugins.json: not an object, so unreachable: vungle"));

  // Emptied so that the final check sees only the answer to the second load, not the one from
  // before.
  heard.clear();
  ASSERT_TRUE(fs::write_file("ad_plugins.json", fs::Folder::Documents, "{not json"));
  EXPECT_FALSE(plugins::load_ad_plugins_config());
  EXPECT_TRUE(platform::log::contains("unreadable file ad_plugins.json kept aside as ad_plugins.json.unreadable-"));
  // The unreadable file is gone from its usual name, so it will not be read again from there.
  EXPECT_FALSE(fs::exists("ad_plugins.json", fs::Folder::Documents));
  p->call("load_interstitial", {"x"});
  EXPECT_EQ(statuses(), std::vector<std::string>{"loaded"}) << "the earlier script stays";
}

TEST_F(AdPlugins, SecretsAreMaskedToTheirLastFourCharacters) {
  auto* m = plugins::ad_plugin("plugin.mirtal.lib_ads.mintegral");
  m->call("init", {"app-id", "0123456789abcdef0123456789abcdef", false, true});
  auto* a = plugins::ad_plugin("plugin.mirtal.lib_ads.admob");
  // The id sits in an array inside the argument list, to show that masking reaches nested values.
  a->call("set_test_devices", Json::array({Json::array({"ABCDEF0123456789ABCDEF0123456789"})}));
  const Json r = plugins::ad_plugins_report();
  // The whole report is searched as text, so a secret left in any field would be found. The device
  // id repeats a 16 character half, and looking for that half catches a partly masked id too.
  const std::string text = r.dump();
  EXPECT_EQ(text.find("0123456789abcdef0123456789abcdef"), std::string::npos);
  EXPECT_EQ(text.find("ABCDEF0123456789"), std::string::npos);
  EXPECT_EQ(r["plugin.mirtal.lib_ads.mintegral"]["calls"][0]["args"][0], "app-id");
  EXPECT_EQ(r["plugin.mirtal.lib_ads.mintegral"]["calls"][0]["args"][1], "****cdef");
  EXPECT_EQ(r["plugin.mirtal.lib_ads.admob"]["calls"][0]["args"][0], "[****6789]");
}

TEST_F(AdPlugins, TheDesktopLibraryAnswersAsTheNetworksEventsAndThroughItsCallbacks) {
  auto& lib = plugins::lib_mirtal_win();
  lib.entry("Admob").configure({{"placements", {{"int-1", {{"load", "loaded"}, {"load_ms", 0}}}}}});
  std::vector<bool> answers;
  // The callback is answered before the call returns, as the answers are compared without moving
  // the clock: false before the load, true after it.
  lib.Admob("isLoaded", {nullptr, nullptr, nullptr, nullptr}, [&](bool l) { answers.push_back(l); });
  lib.Admob("load_interstitial", {"int-1", "production", nullptr, nullptr});
  lib.Admob("isLoaded", {nullptr, nullptr, nullptr, nullptr}, [&](bool l) { answers.push_back(l); });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  // Just the load raised an event; the two questions replied through their callbacks alone.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["name"], "AdmobEvent");
  EXPECT_EQ(heard[0]["type"], "interstitial");
  lib.Admob("on_pause");
  // Calls made through the library's function are counted on the same entry that was configured
  // above.
  EXPECT_EQ(lib.entry("Admob").count("on_pause"), 1);
  EXPECT_TRUE(plugins::ad_plugins_report().contains("lib_mirtal_win.Admob"));
}
