// The developer side panels: the shared slide-out frame, the ad panel over
// a running ad library on a stepped clock, the icon panel and the
// game-state browser.
#include <filesystem>

#include "game/_tmp/cf_debug_ads.hpp"
#include "game/_tmp/cf_debug_ios.hpp"
#include "game/_tmp/cf_debug_panels.hpp"
#include "game/_tmp/cf_object_browser.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "game/core/utils_developer.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

namespace ads = cf_debug_ads;
namespace cob = cf_object_browser;
namespace sp = cf_slide_panel;
using lib_ads_test::document;
using lib_ads_test::hook;
using Json = nlohmann::json;

// Fixture for the panel tests, built on the ad library's own test case. It turns debug on and
// clears the panels before and after a test, so that a test sees the panels it built itself. The
// tests build a panel through its init(), work it by press() or scripted touches, step the clock
// with h->advance(), and then read the outcome from the panel state, the library's road map or the
// log.
class Panels : public lib_ads_test::AdsCase {
 protected:
  void SetUp() override {
    AdsCase::SetUp();
    settings::set("debug", true);  // the ad library takes timings only in debug runs
    cf_debug_panels::reset();
  }
  // The panels go before the base class takes down what it set up. The environment is set again
  // because tests switch it to simulator or device, and it lives outside the fixture object.
  void TearDown() override {
    cf_debug_panels::reset();
    platform::device::set_environment("");
    AdsCase::TearDown();
  }
  // Calls the release handler directly, with no touch, so it works on a closed panel or one with a
  // hidden handle. An unknown entry fails the test, but the ASSERT returns only from this helper
  // and the test body runs on.
  void press(const std::string& entry) {
    auto b = ads::state().panel->button(entry);
    ASSERT_TRUE(b) << entry;
    b->on_release(*b);
  }
  // The networks of the hooks the ad library kept, over every unit.
  static std::set<std::string> networks(lib_ads_v2::Layer& lib) {
    // A set, so a network with hooks in several units counts once. A hook without "p" is entered
    // under an empty name.
    std::set<std::string> out;
    for (auto& [unit, road] : lib.road_map)
      for (const auto& hk : road.hooks) out.insert(hk.value("p", ""));
    return out;
  }
  int restarts() {
    // Counts over the whole message list, so the figure is a running total: a test that expects 1
    // and later 2 relies on the messages lasting through a restart.
    int n = 0;
    for (const auto& m : ads::state().messages) n += m == "RESTARTING LIB_ADS";
    return n;
  }
};

TEST_F(Panels, TheFramesPlacesAndHandle) {
  struct Case {
    const char* what;
    sp::Options o;
    float open_x, handle_rest, handle_open;
  };
  // The expected places are worked out from the current screen edges, so the table holds for
  // whatever stage size the harness uses.
  const auto s = utils::screen_edges();
  sp::Options narrow;
  narrow.name = "narrow";
  narrow.width = 200;
  narrow.handle_y = -60;
  narrow.handle_rises = true;
  sp::Options wide;
  wide.name = "wide";
  wide.handle_y = 60;
  wide.handle_rises = true;
  sp::Options green;
  green.name = "green";
  // A closed panel's root stands at s.right, so the 200 wide one slides 190 points to open. A
  // handle that rises goes to -(s.h - 40) / 2 + 25, which is -115 for a height of 320, wherever it
  // rested before. The third case leaves width, handle_y and handle_rises at their defaults and
  // expects a handle that does not move.
  const Case cases[] = {
      {"200 wide, handle above the middle", narrow, s.right - 190, -60, -(s.h - 40) / 2 + 25},
      {"screen wide, handle below the middle", wide, s.left + 50, 60, -(s.h - 40) / 2 + 25},
      {"a handle that stays", green, s.left + 50, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sp::Panel p(c.o);
    EXPECT_FLOAT_EQ(p.root->x, s.right);
    EXPECT_FLOAT_EQ(p.open_x(), c.open_x);
    EXPECT_FLOAT_EQ(p.handle_group->y, c.handle_rest);
    // The second true places the panel at once: the positions are read without stepping the clock.
    p.show(true, true);
    EXPECT_FLOAT_EQ(p.root->x, c.open_x);
    EXPECT_FLOAT_EQ(p.handle_group->y, c.handle_open);
    p.show(false, true);
    EXPECT_FLOAT_EQ(p.handle_group->y, c.handle_rest);
  }
}

TEST_F(Panels, AnAdPanelSlideTakesFourMsAPointAndATapTogglesIt) {
  platform::device::set_environment("simulator");
  ads::init();
  auto& p = *ads::state().panel;
  EXPECT_FALSE(p.handle_visible()) << "hidden until the ad library starts";
  // A hidden handle still answers.
  ASSERT_TRUE(h->tap("cf_debug_ads_handle"));
  // 190 points at 4 ms each make a slide of 760 ms. At 710 ms the panel must still be more than a
  // point away; the next 100 ms bring the clock to 810 ms, past the end.
  h->advance(190 * 4 - 50);
  EXPECT_GT(p.root->x, p.open_x() + 1) << "still sliding";
  h->advance(100);
  EXPECT_FLOAT_EQ(p.root->x, p.open_x());
  EXPECT_TRUE(p.shown);
  EXPECT_EQ(ads::state().entries.front().label, "Short timings");
  EXPECT_FALSE(ads::state().admob) << "no test banners in the simulator";
}

// Switched off, a network's hooks go after the restart 4 s after the last
// press (and 1 s of start); switched on again they come back.
TEST_F(Panels, ANetworkSwitchedOffGoesUnusedUntilTheNextRestart) {
  // Three networks with one hook each, so that taking one away leaves others to compare with. lib
  // is a reference that is read again after the restarts, so the test relies on the same Layer
  // object being started anew.
  auto& lib = running(document({hook("admob", "banner", 1), hook("applovin", "interstitial", 1),
                                hook("unityads", "rewarded_video", 1)}));
  ASSERT_TRUE(networks(lib).count("applovin"));
  ads::init();
  EXPECT_FALSE(ads::state().panel->handle_visible()) << "built after the library's start: hidden until the next";
  ASSERT_TRUE(ads::check_provider_disabled("no_such_network")) << "a network off the list counts as off";
  press("applovin");
  EXPECT_EQ(ads::state().panel->button("applovin")->label(), "applovin: off");
  // The first press sets the restart for 4 s later and the second, at 2 s, sets it anew. So 3.9 s
  // after the second press, 5.9 s after the first, there is still none, and at 4.1 s there is
  // exactly one.
  h->advance(2000);
  press("timings");  // a second press within 4 s moves the one restart
  h->advance(3900);
  EXPECT_EQ(restarts(), 0);
  h->advance(200);
  EXPECT_EQ(restarts(), 1);
  // Leaves time for the library's start of about 1 s; the road map and timings read below are
  // those of the restarted library.
  h->advance(1500);
  ASSERT_TRUE(lib.initialized);
  EXPECT_FALSE(networks(lib).count("applovin"));
  EXPECT_TRUE(networks(lib).count("admob"));
  EXPECT_DOUBLE_EQ(lib.C.PRELOAD_AFTER_TIME["interstitial"], 2) << "short timings";
  EXPECT_DOUBLE_EQ(lib.C.MIN_TIME_BETWEEN_ADS, 5) << "set after the library's own";
  EXPECT_TRUE(settings::flag("showAds")) << "kept over the restart";
  EXPECT_TRUE(ads::state().panel->handle_visible());
  press("applovin");
  // Covers both waits in one step: 4 s until the restart and 1 s of start.
  h->advance(5500);
  EXPECT_EQ(restarts(), 2);
  EXPECT_TRUE(networks(lib).count("applovin"));
}

TEST_F(Panels, BannerPosThenFullLoadsABottomFullBanner) {
  std::vector<Json> loaded;
  int destroyed = 0;
  // The callbacks capture the two locals by reference and note what the panel asks for, so the
  // loads and destroys can be checked without a real ad network.
  lib_ads_adapter::register_adapter("admob", [&](const std::string& network) {
    auto a = std::make_shared<lib_ads_adapter::Adapter>();
    a->network = network;
    a->load_banner = [&](const Json& p) { loaded.push_back(p); };
    a->destroy_banner = [&](const Json&) { ++destroyed; };
    return a;
  });
  settings::set("debug_banner_pid", "pub/1");
  ads::init();
  // One press moves the position to bottom. The choice is kept and goes into both banners shown
  // after it.
  press("banner_pos");
  EXPECT_EQ(ads::state().panel->button("banner_pos")->label(), "Banner pos: bottom");
  press("banner_full");
  press("banner_custom");
  ASSERT_EQ(loaded.size(), 2u);
  // Two loads and two destroys: the very first show calls destroy_banner too, although no banner
  // was loaded before it.
  EXPECT_EQ(destroyed, 2) << "each show destroys the last banner first";
  EXPECT_EQ(loaded[0]["banner_size"], "FULL_BANNER");
  EXPECT_EQ(loaded[0]["yAlign"], "bottom");
  EXPECT_EQ(loaded[0]["pid"], "pub/1");
  EXPECT_EQ(loaded[1]["banner_width"], 320);
  EXPECT_EQ(ads::state().messages.back(), "show banner: CUSTOM - bottom");
}

TEST_F(Panels, WithoutAnAdLibraryARestartOnlySaysSo) {
  // The library must be gone before the panel is built and the button pressed, so that the restart
  // finds nothing to start.
  lib_ads_v2::reset();
  ads::init();
  press("timings");
  // Cleared after the press, so the line found below can only come from the restart itself.
  platform::log::clear();
  h->advance(4100);
  EXPECT_EQ(restarts(), 1);
  EXPECT_TRUE(platform::log::contains("lib_ads not loaded"));
}

TEST_F(Panels, TheIconPanelAsksThePluginOnlyOnAnAppleBuild) {
  // Only the first row has both the itunes store and a real device. The other two change one
  // condition each, which shows that both are needed.
  struct Case {
    const char* store;
    const char* environment;
    const char* icon;  // what the plugin was asked ("" nothing)
  } cases[] = {{"itunes", "device", "Default"}, {"play", "device", ""}, {"itunes", "simulator", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " " + c.environment);
    // Panel, plugin and log start afresh for each row; otherwise the icon asked for in the first
    // row could still be read in the second.
    cf_debug_ios::reset();
    platform::plugins::nativeutils().reset();
    settings::set("targetPlatform", c.store);
    platform::device::set_environment(c.environment);
    platform::log::clear();
    cf_debug_ios::init();
    auto b = cf_debug_ios::state().panel->button("icon_0");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->label(), "Default icon");
    b->on_release(*b);
    EXPECT_EQ(platform::plugins::nativeutils().app_icon(), c.icon);
    // One comparison checks both directions: the log line must be there when nothing was asked of
    // the plugin, and must be absent when an icon was.
    EXPECT_EQ(platform::log::contains("plugin not ready"), std::string(c.icon).empty());
  }
}

// --- the browser -------------------------------------------------------------------------------

class Browser : public Panels {
 protected:
  // Counts from 1 like the row names, so row(root, 2) is the row named row_2. Outside 1 to size it
  // gives null, which the caller must not dereference.
  cob::RowPtr row(const cob::RowPtr& parent, int n) {
    return n >= 1 && n <= static_cast<int>(parent->rows.size()) ? parent->rows[n - 1] : nullptr;
  }
};

TEST_F(Browser, ExpandCollapseAndTheHundredthMark) {
  Json many = Json::object();
  // Numbering from 1000 keeps the keys equally long, so their sorted order is also their numeric
  // order and the hundredth key is k1099 with the value 99.
  for (int i = 0; i < 150; ++i) many["k" + std::to_string(1000 + i)] = i;
  Json hundred = Json::array();
  for (int i = 0; i < 100; ++i) hundred.push_back(i);
  // The JSON object sorts its keys, so the rows are coins, hundred, many, name, whatever order
  // they are written in here. That is why row 2 is the array and row 3 the large object.
  lib_stats::store().data = {{"coins", 5}, {"many", many}, {"hundred", hundred}, {"name", "Pomsi"}};
  cob::init();
  auto root = cob::state().main_row;
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->rows.empty()) << "closed when built";
  root->expand();
  ASSERT_EQ(root->rows.size(), 4u);
  EXPECT_EQ(row(root, 1)->title->text(), "5 : coins");
  EXPECT_EQ(row(root, 4)->title->text(), "Pomsi : name");
  EXPECT_EQ(row(root, 2)->name, "row_2");
  // Each level 20 points in, each row under the one before.
  EXPECT_FLOAT_EQ(row(root, 1)->x, 20);
  EXPECT_GT(row(root, 2)->y, row(root, 1)->y);
  // The array's hundredth row holds the value 99 under the name 100, as array entries are named
  // from 1. It carries the mark with exactly 100 entries just as with 150, and no row follows it.
  struct Case {
    int row;
    std::size_t shown;
    const char* last;
  } cases[] = {{2, 100, "99 : 100  ... continues ..."}, {3, 100, "99 : k1099  ... continues ..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto r = row(root, c.row);
    r->expand();
    ASSERT_EQ(r->rows.size(), c.shown);
    EXPECT_EQ(r->rows.back()->title->text(), c.last);
    // Measured while the row is open: closing it must make the whole tree shorter, and the scroll
    // view's height must follow, or the list would scroll past its last row.
    const float tall = root->full_height();
    r->collapse();
    EXPECT_TRUE(r->rows.empty());
    EXPECT_LT(root->full_height(), tall);
    EXPECT_FLOAT_EQ(cob::state().panel->scroll->options.scroll_height, root->full_height());
  }
}

TEST_F(Browser, RowsKeepTheirCopyWhenTheRecordIsReplaced) {
  lib_stats::store().data = {{"coins", 5}, {"stats", {{"food", 40}}}};
  cob::init();
  auto root = cob::state().main_row;
  // Replaces the whole record before the root is first opened. The rows must still be coins and
  // stats, as they were at init(), and not other.
  lib_stats::store().data = {{"other", 1}};  // a backup import
  root->expand();
  ASSERT_EQ(root->rows.size(), 2u);
  row(root, 2)->expand();
  EXPECT_EQ(row(row(root, 2), 1)->title->text(), "40 : food");
}

// A title keeps the value of its parent's expand; opening the parent again
// shows the record as it is now, edited in place.
TEST_F(Browser, ARowOpenedAgainShowsTheRecordAsItIsNow) {
  lib_stats::store().data = {{"coins", 5}, {"stats", {{"food", 40}}}};
  cob::init();
  auto root = cob::state().main_row;
  root->expand();
  row(root, 2)->expand();
  // These edits go into the existing record instead of replacing it. Rows already open don't
  // follow them: the titles below still read 5 and 40.
  lib_stats::store().data["coins"] = 7;
  lib_stats::store().data["stats"]["food"] = 10;
  lib_stats::store().data["stats"]["sleep"] = 3;
  EXPECT_EQ(row(root, 1)->title->text(), "5 : coins");
  EXPECT_EQ(row(row(root, 2), 1)->title->text(), "40 : food");
  // Closing drops the child rows, so the row for stats is a new, closed one afterwards and has to
  // be opened again before its entries can be read.
  root->collapse();
  root->expand();
  EXPECT_EQ(row(root, 1)->title->text(), "7 : coins");
  row(root, 2)->expand();
  ASSERT_EQ(row(root, 2)->rows.size(), 2u);
  EXPECT_EQ(row(row(root, 2), 1)->title->text(), "10 : food");
  EXPECT_EQ(row(row(root, 2), 2)->title->text(), "3 : sleep");
}

TEST_F(Browser, ATableHoldingItselfOpensLevelAfterLevelAndAFunctionNever) {
  auto self = std::make_shared<cob::Item>();
  self->kind = "table";
  self->text = "table";
  // The entries function is stored in the table itself. Capturing the shared pointer there would
  // make the table own itself and never be freed; the weak one avoids that, and self keeps the
  // table alive for lock() during the test.
  std::weak_ptr<const cob::Item> weak = self;
  auto fn = std::make_shared<cob::Item>(cob::Item{"function", "function", {}});
  self->entries = [weak, fn] {
    return std::vector<std::pair<std::string, cob::ItemPtr>>{{"me", weak.lock()}, {"go", fn}};
  };
  auto group = platform::display::new_group(nullptr);
  auto root = cob::new_row(self, group.get(), 0, 0);
  auto level = root;
  // Each round opens the "me" row of the level before, which is the same table again. Two rows per
  // level show that children are built only on opening; building them ahead would never end here.
  for (int depth = 0; depth < 3; ++depth) {
    level->expand();
    ASSERT_EQ(level->rows.size(), 2u);
    level = row(level, 1);
  }
  auto f = row(root, 2);
  EXPECT_EQ(f->title->text(), "function : go");
  EXPECT_EQ(f->title->tint.g, 0);  // magenta
  // A function has nothing to open, so its title takes no touches.
  EXPECT_FALSE(f->title->isHitTestable);
  root->collapse();
  EXPECT_TRUE(root->rows.empty());
  group->remove_self();
}

// Scripted touches: a tap opens a row, a drag of more than 15 points scrolls instead.
TEST_F(Browser, ATapOpensARowAndADragScrolls) {
  lib_stats::store().data = {{"a", {{"b", 1}}}, {"z", 2}};
  cob::init();
  ASSERT_TRUE(h->tap("cf_object_browser_handle"));
  // Lets the slide end first, so that the root row is in its final place when it is tapped.
  h->advance(1500);
  ASSERT_TRUE(cob::state().panel->shown);
  auto root = cob::state().main_row;
  ASSERT_TRUE(h->tap("cf_object_browser_root"));
  ASSERT_EQ(root->rows.size(), 2u);
  // 40 points is well over the limit of 15, so the touch counts as a scroll. The tap on the same
  // row afterwards shows that the drag left it able to open.
  ASSERT_TRUE(h->drag("row_1", 0, 40, 8));
  EXPECT_TRUE(row(root, 1)->rows.empty()) << "the drag did not open it";
  ASSERT_TRUE(h->tap("row_1"));
  EXPECT_EQ(row(root, 1)->rows.size(), 1u);
}

TEST_F(Browser, TheSliderSheetIsWrittenOnce) {
  cob::init();
  const auto file = platform::fs::path_for(cob::kSliderSheet, platform::fs::Folder::Documents);
  ASSERT_TRUE(file && std::filesystem::exists(*file));
  auto bytes = platform::fs::read_file(cob::kSliderSheet, platform::fs::Folder::Documents);
  // A PNG begins with an 8 byte signature, then 8 bytes of chunk length and type, then width at 16
  // to 19 and height at 20 to 23. More than 24 bytes are required so that the reads below stay
  // inside the file.
  ASSERT_TRUE(bytes && bytes->size() > 24);
  // The first byte of the signature is not a letter; the name stands in the three after it.
  EXPECT_EQ(bytes->substr(1, 3), "PNG");
  // Width and height 128 in the header.
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[19]), 128);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[23]), 128);
  EXPECT_EQ(platform::display::stage().metrics().background.r, 1);
  EXPECT_FALSE(cob::write_assets()) << "a second start writes nothing";
}

}  // namespace
