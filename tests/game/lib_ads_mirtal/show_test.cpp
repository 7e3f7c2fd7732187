// Showing a static creative: the view over a black cover above everything,
// the back key held for it, the display and view pings, and each way it
// ends: the action through the question for parents, a close without click,
// the caches folder emptied while the game was away, a show without its
// files.
#include "tests/game/lib_ads_mirtal/mirtal_fixture.hpp"

#include <algorithm>

#include "game/core/startup_globals.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"

namespace {

using namespace mirtal_test;
using test_support::HouseAdServer;

// The fixture records store addresses in opened instead of leaving the game, so a test can tell a
// click that got through from one still held by the question for parents.
class Show : public MirtalCase {
 protected:
  std::vector<std::string> opened;
  void SetUp() override {
    MirtalCase::SetUp();
    // The opener captures this and lives in the platform, outside the fixture, so TearDown has to
    // clear it before the fixture is destroyed. Returning true reports the address as opened.
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    house->template_version("tpl_basic.json", 3);
    // This is the default answer. A test that needs another calls house->creative again before
    // loaded(), since the load is what fetches it.
    house->creative(house->static_answer());
  }
  void TearDown() override {
    platform::native::set_url_opener(nullptr);
    MirtalCase::TearDown();
  }
  // The ASSERT here ends only this helper when it fails; the calling test goes on, and its later
  // checks then fail as well.
  void loaded() {
    started();
    load_interstitial();
    ASSERT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  }
  // Sorting keeps the comparison independent of the order in which the pings reach the server.
  std::vector<std::string> sorted_pings() {
    auto p = house->pings();
    std::sort(p.begin(), p.end());
    return p;
  }
};

TEST_F(Show, TheCreativeShowsOverABlackCoverAndItsActionPassesTheGateToTheStore) {
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(4);
  ASSERT_TRUE(h->find("xp_creative_view"));
  auto cover = h->find("mirtal_bg_overlay");
  ASSERT_TRUE(cover);
  EXPECT_TRUE(h->find("xp_action"));
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED) << "the scenes' back key waits";
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed"}));
  EXPECT_EQ(last("interstitial_event")["action"], "displayed");
  EXPECT_EQ(server->count("/xpview"), 1) << "the view ping";
  EXPECT_EQ(sorted_pings(), (std::vector<std::string>{"displayed", "loaded"}));
  EXPECT_FALSE(mod().is_interstitial_ready(Json())) << "a shown creative needs a new load";
  // The view is above its cover, and both above the rest.
  std::vector<platform::display::NodePtr> kids;
  // The root's child list can hold empty slots, so they are skipped before counting from the back.
  // Later children are drawn over earlier ones, which makes the last entry the topmost.
  for (const auto& n : platform::display::stage().root().children())
    if (n) kids.push_back(n);
  ASSERT_GE(kids.size(), 2u);
  EXPECT_EQ(kids.back()->name, "xp_creative_view");
  EXPECT_EQ(kids[kids.size() - 2]->name, "mirtal_bg_overlay");

  settings::set("parental_gate", true);
  ASSERT_TRUE(h->tap("xp_action"));
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate) << "the action asks the parents first";
  EXPECT_TRUE(opened.empty());
  // The answer is typed digit by digit: a sum of 12 becomes press("1"), press("2"), and only then
  // "continue".
  for (char d : std::to_string(gate->question.sum())) gate->press(std::string(1, d));
  gate->press("continue");
  h->advance(1100);
  settle(4);
  ASSERT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.pomsi.farm"}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "clicked", "closed"}));
  EXPECT_EQ(last("interstitial_event")["action"], "closed");
  const auto click = house->last_ping("clicked");
  EXPECT_EQ(HouseAdServer::value(click, "rid"), "rid-1");
  // The decrypted value is the id with the package name joined directly to it, so both the key and
  // the package are checked in one comparison.
  EXPECT_EQ(HouseAdServer::decrypt(HouseAdServer::value(click, "asku"), xp::kNullAdid),
            std::string(xp::kNullAdid) + "org.pomsi.farm");
  h->advance(100);
  EXPECT_FALSE(h->find("xp_creative_view"));
  EXPECT_FALSE(h->find("mirtal_bg_overlay"));
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
}

TEST_F(Show, ACreativeWithoutAPackageStillShowsAndItsActionOpensItsAddress) {
  Json answer = house->static_answer();
  // The address expected below is the same as with the package present, so it must not depend on
  // assets.sku.
  answer["assets"].erase("sku");
  house->creative(answer);
  settings::set("parental_gate", false);
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(4);
  ASSERT_TRUE(h->tap("xp_action"));
  settle(4);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.pomsi.farm"}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "clicked", "closed"}));
}

TEST_F(Show, AnInlineInstallReportsOneClickAndLeavesTheViewOpen) {
  settings::set("lib_ads_inline_install", true);
  settings::set("parental_gate", false);
  platform::plugins::crosspromo().configure({{"inline_install", true}});
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(2);
  // Two taps are made while the view stays open. Both reach the plugin, giving two sheets, but the
  // status list gains a single "clicked".
  ASSERT_TRUE(h->tap("xp_action"));
  settle(2);
  ASSERT_TRUE(h->tap("xp_action"));
  settle(2);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "clicked"}));
  EXPECT_TRUE(h->find("xp_creative_view"));
  const auto sheets = platform::plugins::crosspromo().find("inline_install");
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].args.value("referrer", ""), "utm_source=org.pomsi.game&utm_campaign=xp&utm_content=c-7");
  // An inline install does not close the view, so the test ends it through the debug event;
  // clicked is false, and the close adds no second click.
  platform::input::bus().dispatch("debug_close_creative", Json{{"clicked", false}});
  h->advance(100);
  EXPECT_EQ(statuses().back(), "closed");
  EXPECT_FALSE(h->find("xp_creative_view"));
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
}

TEST_F(Show, AResumeAfterTheCachesWereEmptiedClosesTheViewWithoutAClick) {
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(2);
  // The first resume is the control: with the files in place the view stays. Removing a single
  // file is then enough for the second resume to close it.
  mod().onSystemEvent({{"type", "applicationResume"}});
  EXPECT_TRUE(h->find("xp_creative_view")) << "its files are all there";
  platform::fs::remove("xpcache/button.png", platform::fs::Folder::Caches);
  mod().onSystemEvent({{"type", "applicationResume"}});
  h->advance(100);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "closed"}));
  EXPECT_EQ(last("interstitial_event")["action"], "closed");
  EXPECT_FALSE(h->find("xp_creative_view"));
  EXPECT_FALSE(h->find("mirtal_bg_overlay"));
}

TEST_F(Show, ShowsThatCannotStart) {
  // Files gone before the show.
  loaded();
  // One missing image is enough to refuse the show, and the refusal comes before a cover is left
  // on the stage.
  platform::fs::remove("xpcache/bg.png", platform::fs::Folder::Caches);
  mod().show_interstitial({{"pid", "house-1"}});
  EXPECT_EQ(last("MirtalAdsEvent")["status"], "show_failed");
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "cache_missing");
  EXPECT_EQ(last("interstitial_event")["action"], "closed");
  EXPECT_EQ(last("interstitial_event")["success"], false);
  EXPECT_FALSE(h->find("mirtal_bg_overlay"));

  // A template the view cannot build from.
  fresh_module();
  // The template keeps version 3 while its content becomes an empty array, so the folder is
  // emptied to keep the good copy from the first part out of this load.
  platform::fs::remove("xpcache", platform::fs::Folder::Caches);
  started();
  house->template_version("tpl_basic.json", 3, Json::array());
  load_interstitial();
  ASSERT_EQ(last("MirtalAdsEvent")["status"], "loaded");
  // The count is taken between load and show, so the comparison below sees just what the failed
  // show adds.
  const std::size_t units = events("interstitial_event").size();
  mod().show_interstitial({{"pid", "house-1"}});
  EXPECT_EQ(last("MirtalAdsEvent")["status"], "display_error");
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "Creative creation error");
  EXPECT_EQ(events("interstitial_event").size(), units) << "only the adapter's own event";
  EXPECT_FALSE(h->find("mirtal_bg_overlay"));
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);

  // Not loaded.
  mod().interstitial->_is_ready = false;
  mod().interstitial->show_creative({{"pid", "house-1"}});
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "Creative not ready");
}

TEST_F(Show, ASecondShowRemovesTheEarlierViewWithoutAnEvent) {
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(2);
  auto first = h->find("xp_creative_view");
  ASSERT_TRUE(first);
  // Showing used up the readiness, so it is put back by hand, with the open view's own data as the
  // next creative. That allows a second show with no load and no close in between.
  mod().interstitial->_is_ready = true;
  mod().interstitial->creative_data = mod().interstitial->view_data;
  mod().show_interstitial({{"pid", "house-1"}});
  settle(2);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "displayed"}));
  int views = 0, covers = 0;
  for (const auto& n : platform::display::stage().root().children()) {
    if (!n) continue;
    // The comparison yields 0 or 1, so the sums count the nodes by name.
    views += n->name == "xp_creative_view";
    covers += n->name == "mirtal_bg_overlay";
  }
  EXPECT_EQ(views, 1);
  EXPECT_EQ(covers, 1);
  // The pointer in first keeps the old node alive, so a new node cannot reuse its address and pass
  // for it.
  EXPECT_NE(h->find("xp_creative_view"), first);
}

TEST_F(Show, ACreativeClosedByTheBackKeyLoadsAndShowsAgainAndTheSecondCloseFreesTheKeyToo) {
  loaded();
  // The second round catches state left behind by the first close, such as a blocked back key.
  // Round 1 uses the load made by loaded(); round 2 makes its own.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      load_interstitial();
      settle(8);
      ASSERT_EQ(statuses().back(), "loaded");
    }
    mod().show_interstitial({{"pid", "house-1"}});
    settle(2);
    ASSERT_TRUE(h->find("xp_creative_view"));
    EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
    h->advance(1100);
    EXPECT_TRUE(platform::input::key("back", "down"));
    platform::input::key("back", "up");
    h->advance(100);
    settle(2);
    EXPECT_EQ(statuses().back(), "closed");
    EXPECT_EQ(last("interstitial_event")["action"], "closed");
    EXPECT_FALSE(h->find("xp_creative_view"));
    EXPECT_FALSE(h->find("mirtal_bg_overlay"));
    EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  }
  const auto all = statuses();
  EXPECT_EQ(std::count(all.begin(), all.end(), "displayed"), 2);
  EXPECT_EQ(server->count("/xpview"), 2) << "one view ping per showing";
}

TEST_F(Show, AViewPingOnPlainHttpToAnotherHostIsNotSent) {
  Json answer = house->static_answer();
  // Only the view ping's address changes. The creative must still show and report "displayed",
  // since a dropped ping is no reason to fail the show.
  answer["assets"]["url_view"] = "http://ads.example.com/xpview?c=1";
  house->creative(answer);
  loaded();
  mod().show_interstitial({{"pid", "house-1"}});
  settle(4);
  EXPECT_TRUE(h->find("xp_creative_view"));
  EXPECT_EQ(statuses().back(), "displayed");
  EXPECT_EQ(server->count("/xpview"), 0);
  // The log line tells a refused ping from one that was not tried at all; the zero count alone
  // would fit both.
  EXPECT_TRUE(platform::log::contains("refused plain http address: http://ads.example.com/xpview"));
}

}  // namespace
