// The developer scene of the ad test panels: its house video panel starts
// the house-ad adapter and the video plugin (its stand-in, switched on in the
// simulator by its file), loads a test video through the adapter, plays it to
// its end card and closes it; the tap on "Show" is no click on the video.
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e.hpp"

namespace {

class XpVideoPanel : public e2e::Case {};

int calls(const e2e::Json& plugin, const std::string& op) {
  int n = 0;
  for (const auto& c : plugin["calls"]) n += c["op"] == op;
  return n;
}

std::vector<std::string> phases(const e2e::Json& plugin) {
  std::vector<std::string> out;
  for (const auto& e : plugin["raised"]) out.push_back(e.value("phase", ""));
  return out;
}

TEST_F(XpVideoPanel, ATestVideoFromThePanelPlaysToItsEndCardAndCloses) {
  {
    e2e::AssetsOverride assets(home, {{"targetPlatform", "itunes"}});
    EXPECT_EQ(play("at 10 quit\n", "--scene lib_ads_test").status, 2) << "not a player's screen";
  }
  clear_home();
  std::filesystem::create_directories(file("documents"));
  std::ofstream(file("documents/xp_video.json")) << R"({"playback_ms": 4000})";
  const std::string playing = file("playing.json");
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"targetPlatform", "itunes"}, {"kestroEnterprise", true}, {"xp_video_enabled", true}});
    r = play("at 0 wait-scene lib_ads_test 900\n"
             "at 5 tap-node xp_video_init\n"
             // The load and show buttons stand below the screen: a drag scrolls them up.
             "at 8 drag 400 300 400 10 20\n"
             "at 35 tap-node xp_video_load_ok 10\n"
             "at 90 tap-node xp_video_show 10\n"
             "at 91 wait-node xp_video_player 120\n"
             "at 100 report " + playing + "\n"
             "at 101 wait-node xp_video_close 600\n"
             "at 110 tap-node xp_video_close\n"
             "at 140 quit\n",
             "--developer --scene lib_ads_test");
  }
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json shown = e2e::read_json(playing);
  EXPECT_TRUE(e2e::node(shown, "xp_video_player").is_object()) << "the video's placeholder was on screen";
  EXPECT_TRUE(e2e::node(shown, "parental_gate").is_null()) << "the show's tap asked nothing";
  EXPECT_EQ(e2e::node(r.report, "xp_video_event")["text"], "interstitial_event closed") << "the adapter's own event";
  EXPECT_TRUE(e2e::node(r.report, "xp_video_player").is_null()) << "and is gone";
  EXPECT_EQ(r.report["scene"]["current"], "lib_ads_test");
  EXPECT_TRUE(e2e::node(r.report, "lib_ads_test_init").is_object()) << "the ad library's panel beside it";
  const e2e::Json& plugin = r.report["plugins"]["plugin.mirtal.lib_ads.xp_video"];
  EXPECT_EQ(calls(plugin, "init"), 1);
  EXPECT_EQ(calls(plugin, "load"), 1);
  EXPECT_EQ(calls(plugin, "show"), 1);
  const auto p = phases(plugin);
  for (const char* phase : {"onInitSuccess", "onAdLoaded", "onAdDisplayed", "onAdClosed"})
    EXPECT_NE(std::find(p.begin(), p.end(), phase), p.end()) << phase << " in " << plugin["raised"].dump();
  EXPECT_EQ(std::count(p.begin(), p.end(), std::string("onAdProgress")), 4);
  EXPECT_EQ(std::count(p.begin(), p.end(), std::string("onAdClicked")), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
