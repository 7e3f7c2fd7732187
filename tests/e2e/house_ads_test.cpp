// House interstitials as a store build runs them: the shipped ad settings
// put the house network third in the interstitial waterfall, the house-ad
// server (a local one here) answers a static creative, and a room change
// brings it on screen over everything until the back key closes it.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/house_ad_server.hpp"

namespace {

class HouseAds : public e2e::Case {};

int count_lines(const std::string& path, const std::string& needle) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(needle) != std::string::npos;
  return n;
}

TEST_F(HouseAds, ARoomChangeBringsTheHouseInterstitialWhichShowsAndCloses) {
  test_support::LoopbackServer server;
  test_support::HouseAdServer house(server);
  // The creative names its template by a plain name, which is the cached file's name as it is.
  house.template_version("t1", 3);
  house.creative(house.static_answer("t1"));
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});

  // The rooms change every second for more than three minutes. The house hook's turn
  // comes once the networks before it have given up, and its creative then
  // comes over HTTP whenever it comes (frames run far faster than that on a
  // headless run); the first change after it shows it, and later taps land
  // on the creative. The script waits for it on screen before it acts.
  std::string script = "at 0 wait-scene home_livingroom 900\n";
  for (int i = 0; i < 200; ++i)
    script += "at " + std::to_string(600 + 60 * i) + " tap-node " + (i % 2 ? "button_prev" : "button_next") + "\n";
  const std::string showing = file("showing.json"), closed = file("closed.json");
  script += "at 12700 wait-node mirtal_bg_overlay 36000\n"
            "at 12710 report " + showing + "\n"
            "at 12800 key back\n"
            "at 12860 report " + closed + "\n"
            "at 12900 quit\n";
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"showAds", true},
                                      {"ads_provider_mode", "config"},
                                      {"network_mode", "http://"},
                                      {"crosspromo_endpoint_server", "http://" + server.host()},
                                      {"interstitial_params", {{"change_scene_enabled", true}, {"change_scene_max_counter", 1}}},
                                      {"time_between_ads", 5}});
    r = play(script);
  }
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();

  const e2e::Json s = e2e::read_json(showing);
  EXPECT_TRUE(e2e::node(s, "mirtal_bg_overlay").is_object()) << "the creative is on screen";
  const e2e::Json c = e2e::read_json(closed);
  EXPECT_TRUE(e2e::node(c, "mirtal_bg_overlay").is_null()) << "and the back key closed it";
  EXPECT_EQ(c["scene"]["current"].get<std::string>().rfind("home_", 0), 0u);

  const auto creative = house.asked("creative");
  ASSERT_FALSE(creative.empty());
  EXPECT_EQ(test_support::HouseAdServer::value(creative[0], "a"), "windows-house");
  EXPECT_EQ(test_support::HouseAdServer::value(creative[0], "s"), "windows");
  const auto pings = house.pings();
  EXPECT_NE(std::find(pings.begin(), pings.end(), "loaded"), pings.end());
  EXPECT_NE(std::find(pings.begin(), pings.end(), "displayed"), pings.end());
  EXPECT_GE(server.count("/xpview"), 1) << "the view ping";

  const std::string analytics = file("documents/analytics.jsonl");
  EXPECT_EQ(count_lines(analytics, "\"interstitial_displayed\""), 1);

  EXPECT_EQ(e2e::read_json(file("documents/lam_ref.json")), e2e::Json({{"checked", true}}));
  // Every file of the creative lies in the cache folder "xpcache/".
  namespace sfs = std::filesystem;
  const std::set<std::string> names = {"t1", "bg.png", "bg-hd.png", "button.png", "button-hd.png"};
  int in_cache = 0;
  for (const char* folder : {"caches", "documents", "tmp"}) {
    if (!sfs::exists(home / folder)) continue;
    for (const auto& entry : sfs::recursive_directory_iterator(home / folder)) {
      if (!names.count(entry.path().filename().string())) continue;
      EXPECT_EQ(entry.path().parent_path(), home / "caches" / "xpcache") << entry.path();
      ++in_cache;
    }
  }
  EXPECT_EQ(in_cache, 3) << "the template and both pictures (of this screen's size)";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
