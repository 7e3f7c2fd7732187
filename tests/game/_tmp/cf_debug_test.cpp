// The debug menu over a started game: who gets it, its entry list and
// layout, the panel's handle, and the cheats that change the game.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/crosspromo_test.hpp"
#include "game/_tmp/fps.hpp"
#include "game/_tmp/osd/lib_osd_events.hpp"
#include "game/_tmp/scene_character_test.hpp"
#include "game/_tmp/simulated_ads.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_v3.hpp"
#include "game/town/snow_edit.hpp"
#include "game/town/town_scene.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/utils_developer.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/services/lib_firebase.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/state_defs.hpp"
#include "platform/device/device.hpp"
#include "platform/native/native.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace cdl = cf_debug_lib;

namespace {

// Reads a stat as a number, with -1 for anything else, so that a missing value fails its
// comparison instead of throwing.
double num(const Json& v) { return v.is_number() ? v.get<double>() : -1; }

// Adds the debug menu's needs to the startup fixture: a simulated device, the developer scenes and
// the town scene, and a clean state for the modules that keep theirs between tests. A test begins
// with start_developer() or start_and_settle(), then works the menu through press() or through
// real touches on h.
class DebugMenu : public StartupTest {
 protected:
  // The base class sets up first, so the simulator answers and scene registrations made here are
  // in place on top of its state when a test starts the game.
  void SetUp() override {
    StartupTest::SetUp();
    platform::device::set_environment("simulator");
    globals().is_simulator = [] { return true; };
    developer_scenes::register_all();
    home_zorarerar::register_scene();
    home_lib_snow_edit::reset();
  }
  // The menu's helpers are reset while the base fixture still stands; its own teardown comes last.
  void TearDown() override {
    lib_osd::reset();
    home_lib_snow_edit::reset();
    fps::reset();
    platform::device::set_environment("");
    StartupTest::TearDown();
  }
  // A developer run: the debug build in the simulator, its machine file read.
  void start_developer(const std::string& first_scene = "") {
    // The test's overrides are laid over the fixture's build settings key by key, so an override
    // wins where both name the same key. The advance at the end lets the start-up run on before
    // the test looks at the screen.
    main_startup::Options o;
    o.first_scene = first_scene;
    o.build_settings = build_settings();
    for (auto& [k, v] : overrides.items()) o.build_settings[k] = v;
    o.developer = true;
    main_startup::load(o);
    h->advance(1200);
  }
  // Calls the entry's callback directly with its button, without a touch, so the entry need not be
  // scrolled into view. An ASSERT that fails in here leaves only this helper; the test that called
  // it goes on.
  void press(const std::string& entry) {
    const cdl::Entry* e = cdl::find_entry(entry);
    ASSERT_NE(e, nullptr) << entry;
    auto b = std::dynamic_pointer_cast<cdl::MenuButton>(h->find("cf_debug_button_" + entry));
    ASSERT_NE(b, nullptr) << entry;
    e->callback(*b);
  }
  // An entry without a button gives an empty label, which then fails the comparison in the test.
  std::string label(const std::string& entry) {
    auto b = std::dynamic_pointer_cast<cdl::MenuButton>(h->find("cf_debug_button_" + entry));
    return b ? b->label() : "";
  }
};

TEST_F(DebugMenu, TheSettingStartsTheMenuAndADeveloperRunTakesItFromItsFile) {
  // With no overrides the build has no cf_debug of its own, and a normal start must leave the menu
  // out.
  overrides = Json::object();
  start_and_settle();
  EXPECT_FALSE(cdl::loaded());
  EXPECT_EQ(h->find("cf_debug_panel"), nullptr);
  reset_game_modules();
  // The build's cf_debug starts the menu without the debug setting.
  overrides = {{"cf_debug", true}};
  start_and_settle();
  EXPECT_TRUE(cdl::loaded());
  EXPECT_NE(h->find("cf_debug_handle"), nullptr);
  reset_game_modules();
  // Set again after the module reset, so that the developer start does not depend on whether the
  // reset kept the answer from SetUp.
  globals().is_simulator = [] { return true; };
  overrides = Json::object();
  start_developer();
  EXPECT_TRUE(settings::flag("debug"));
  EXPECT_TRUE(settings::flag("cf_debug"));  // from _import/is_dev_machine.json
  ASSERT_TRUE(cdl::loaded());
  ASSERT_NE(h->find("cf_debug_handle"), nullptr);
  // Loading the menu must not open it: the handle is there, but the panel still stands at its
  // closed position.
  EXPECT_FALSE(cdl::panel_shown());
  EXPECT_FLOAT_EQ(cdl::panel()->x, cdl::closed_x());
}

TEST_F(DebugMenu, EntriesAreLaidThreeToARowWithTheirBreaks) {
  auto entry = [](const char* name) { return cdl::Entry{name, name, "button", {}}; };
  const cdl::Entry brk{"", "", "break", {}};
  // The expected slots show the grid: columns 110 apart, rows 19 apart, three to a row. A break
  // takes no slot itself. In the second case "a" fills one column, the break ends that row and "b"
  // lands at 0, 19; a second break moves it on to 0, 38.
  struct Case {
    const char* what;
    std::vector<cdl::Entry> list;
    std::vector<std::pair<float, float>> slots;
  } cases[] = {
      {"a full row wraps", {entry("a"), entry("b"), entry("c"), entry("d")}, {{0, 0}, {110, 0}, {220, 0}, {0, 19}}},
      {"a break after a partial row ends it", {entry("a"), brk, entry("b")}, {{0, 0}, {0, 19}}},
      {"two breaks leave an empty row", {entry("a"), brk, brk, entry("b")}, {{0, 0}, {0, 38}}},
      {"a break after a full row leaves none", {entry("a"), entry("b"), entry("c"), brk, entry("d")},
       {{0, 0}, {110, 0}, {220, 0}, {0, 19}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto slots = cdl::layout(c.list);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(slots.size(), c.slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_FLOAT_EQ(slots[i].x, c.slots[i].first);
      EXPECT_FLOAT_EQ(slots[i].y, c.slots[i].second);
    }
  }
  // The real list: "Give food" opens the third column of the cheats' second row.
  settings::set("targetPlatform", "play");
  // The platform setting has to be in place before the entries are built, because the end of the
  // list depends on it.
  auto list = cdl::build_entries();
  auto slots = cdl::layout(list);
  // Finds a slot by its entry's name. The slot's index leads back into the list, as breaks shift
  // the two against each other. A name that is not found gives -1, -1, which none of the checks
  // below accepts.
  auto at = [&](const std::string& name) {
    for (const auto& s : slots)
      if (list[s.entry].name == name) return s;
    return cdl::Slot{0, -1, -1};
  };
  const auto level_up = at("xp_inc"), food = at("food_inc");
  EXPECT_FLOAT_EQ(level_up.x, 0);
  EXPECT_FLOAT_EQ(food.x, 220);
  EXPECT_FLOAT_EQ(food.y, level_up.y + 19);
  EXPECT_EQ(list.back().name, "osd_ad_events");
  // The list is built afresh for the other platform, and its last entry changes with it.
  settings::set("targetPlatform", "itunes");
  EXPECT_EQ(cdl::build_entries().back().name, "request_idfa");
}

TEST_F(DebugMenu, HandleDragsOpenCloseOrGoBack) {
  // The distance d runs against the finger: 60 means open here, while a drag of 60 to the right
  // closes the panel further down. A move of 2 still counts as a tap and toggles, 3 already slides
  // back, and 50 is far enough to open.
  struct Case {
    float d;
    cdl::HandleRelease want;
  } cases[] = {{2, cdl::HandleRelease::Toggle},  {-2, cdl::HandleRelease::Toggle}, {30, cdl::HandleRelease::Back},
               {-30, cdl::HandleRelease::Back},  {60, cdl::HandleRelease::Open},   {-60, cdl::HandleRelease::Close},
               {50, cdl::HandleRelease::Open},   {3, cdl::HandleRelease::Back}};
  for (const auto& c : cases) EXPECT_EQ(cdl::handle_release(c.d), c.want) << c.d;

  start_developer();
  auto handle = h->find("cf_debug_handle");
  ASSERT_NE(handle, nullptr);
  // A tap is a release with no distance, so it toggles the closed panel open. The advance lets the
  // slide finish before the position is compared.
  ASSERT_TRUE(h->tap("cf_debug_handle"));
  h->advance(1000);
  EXPECT_TRUE(cdl::panel_shown());
  EXPECT_FLOAT_EQ(cdl::panel()->x, cdl::open_x());
  // 30 points back to where it was; 60 to the right closes it.
  ASSERT_TRUE(h->drag("cf_debug_handle", 30, 0));
  h->advance(1000);
  EXPECT_TRUE(cdl::panel_shown());
  ASSERT_TRUE(h->drag("cf_debug_handle", 60, 0));
  h->advance(1000);
  EXPECT_FALSE(cdl::panel_shown());
  EXPECT_FLOAT_EQ(cdl::panel()->x, cdl::closed_x());
  // The same distance to the left opens the panel again, so both directions are tried with real
  // touches.
  ASSERT_TRUE(h->drag("cf_debug_handle", -60, 0));
  h->advance(1000);
  EXPECT_TRUE(cdl::panel_shown());
}

TEST_F(DebugMenu, VideoMenuComesAndGoesWithV) {
  start_developer();
  // The video menu is not built with the debug menu; the first press of the key makes it.
  EXPECT_EQ(cdl::video_menu(), nullptr);
  platform::input::key("v", "down");
  ASSERT_NE(cdl::video_menu(), nullptr);
  EXPECT_TRUE(cdl::video_menu()->isVisible);
  EXPECT_NE(h->find("cf_debug_video_diamonds_inc"), nullptr);
  // The second press hides the menu but keeps the object, so video_menu() still gives something to
  // ask.
  platform::input::key("v", "down");
  EXPECT_FALSE(cdl::video_menu()->isVisible);
  // Shown a third time, so that its own close button can be tapped and must hide it just as the
  // key does.
  platform::input::key("v", "down");
  ASSERT_TRUE(h->tap("cf_debug_video_close"));
  EXPECT_FALSE(cdl::video_menu()->isVisible);
}

TEST_F(DebugMenu, PurseAndLevelCheats) {
  start_developer();
  // Starting from 5 and 7 shows that the cheats add to the purse: 5 + 1000 = 1005 coins and 7 +
  // 100 = 107 diamonds.
  lib_stats::set_stats_data("coins", 5);
  lib_stats::set_stats_data("diamonds", 7);
  const double level = num(lib_stats::get_stats_data("level", true));
  press("money_inc");
  press("diamonds_inc");
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 1005);
  EXPECT_EQ(lib_stats::get_stats_data("diamonds"), 107);
  press("xp_inc");
  EXPECT_EQ(num(lib_stats::get_stats_data("level", true)), level + 1);
  // The decrease empties the purse. Taking back just what was added would leave 5 coins and 7
  // diamonds.
  press("money_dec");
  press("diamonds_dec");
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 0);
  EXPECT_EQ(lib_stats::get_stats_data("diamonds"), 0);
}

TEST_F(DebugMenu, NeedsFlipAroundTheirThresholdsOutsideHospitalMode) {
  start_developer();
  // Each pair stands on both sides of a threshold. Outside hospital mode wc at 90 drops to 0 and
  // at 89 fills to 100, while sleep at 25 fills to 100 and at 26 drops to 0. In hospital mode the
  // same starting values go the other way: wc at 90 fills and sleep at 25 empties.
  struct Case {
    const char* entry;
    const char* need;
    double before, after;
    bool hospital;
  } cases[] = {
      {"wc", "wc", 90, 0, false},     {"wc", "wc", 89, 100, false},      {"tired", "sleep", 25, 100, false},
      {"tired", "sleep", 26, 0, false}, {"wc", "wc", 90, 100, true},     {"tired", "sleep", 25, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.before) + (c.hospital ? " hospital" : ""));
    // The mode and the starting value must both be set before the press, since the entry chooses
    // its end value from them.
    lib_stats::set_hospital_mode(c.hospital);
    lib_stats::set_stats_data(c.need, c.before);
    press(c.entry);
    EXPECT_EQ(num(lib_stats::get_stats_data(c.need)), c.after);
  }
  // Hospital mode outlives the loop, so it is switched off again for whatever runs next.
  lib_stats::set_hospital_mode(false);
}

TEST_F(DebugMenu, FoodEndsAtTenAndVendingItemsAtZeroWithoutWrapping) {
  start_developer();
  // Food is counted by its place in this table, starting at 1: the apple is 1, the cola from the
  // vending machine is 2.
  state_defs::set_table("items_def_food", Json::array({{{"name", "apple"}}, {{"name", "cola"}, {"type", "vending"}}}));
  // Both stocks start above their expected ends, 25 against 10 and 3 against 0, so a cheat that
  // merely added or left them alone would be noticed.
  lib_stats::inc_food_qty(1, 25);
  lib_stats::inc_food_qty(2, 3);
  press("food_inc");
  EXPECT_EQ(lib_stats::get_food_qty(1), 10);
  EXPECT_EQ(lib_stats::get_food_qty(2), 0);
  // A vending item at zero still counts as owned; its quantity and its ownership are separate
  // facts.
  EXPECT_TRUE(lib_stats::is_food_owned(2));
  press("food_dec");
  EXPECT_EQ(lib_stats::get_food_qty(1), 0);
  // The lowest count the store takes on a full stock: no integer wraps.
  lib_stats::inc_food_qty(1, std::numeric_limits<int>::max());
  // The exact sum is -1, which the store holds at 0. Negating the lowest int on the way would
  // overflow, because its positive does not fit in an int.
  EXPECT_EQ(lib_stats::inc_food_qty(1, std::numeric_limits<int>::min()), 0);
  // Drops the two-item table, so later lookups do not see it.
  state_defs::reset();
}

TEST_F(DebugMenu, RentsEndTwoSecondsApart) {
  start_developer();
  const std::int64_t now = globals().now_seconds();
  // Three rents in two categories all end at the same moment, 100 seconds away, so any difference
  // between their ends comes from the press alone.
  lib_stats::store().rented_items = {{"wardrobe",
                                      {{"clothes", {{"3", {{"start_time", now}, {"end_time", now + 100}}}}},
                                       {"hats", {{"1", {{"start_time", now}, {"end_time", now + 100}}},
                                                 {"2", {{"start_time", now}, {"end_time", now + 100}}}}}}}};
  press("end_rented_items");
  std::vector<std::int64_t> ends;
  // The rents are nested by kind, category and item number, so three loops are needed to reach the
  // end times. They are kept relative to the start time read above.
  for (auto& [kind, cats] : lib_stats::store().rented_items.items())
    for (auto& [cat, items] : cats.items())
      for (auto& [id, rent] : items.items()) ends.push_back(rent["end_time"].get<std::int64_t>() - now);
  // Which rent gets which end is left open; sorting leaves just the spacing to compare.
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(ends, (std::vector<std::int64_t>{2, 4, 6}));
  // The new ends must also be on disk, or a restart would bring the old ones back.
  auto file = utils::loadTable("lib_stats_rented.json");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(*file, lib_stats::store().rented_items);
}

TEST_F(DebugMenu, ChristmasSwitchedOnWhileThePlayerTurnedItOff) {
  start_developer();
  // Christmas is off here by the player's own choice, recorded both in the session and in the item
  // packs.
  globals().session["christmas_disabled_by_user"] = true;
  globals().session["christmas_enabled"] = false;
  settings::set("item_packs", {{"christmas", false}});
  press("toggle_xmas");
  // The label names what the next press will do, so with christmas on it offers to disable it.
  EXPECT_EQ(label("toggle_xmas"), "Disable christmas");
  EXPECT_EQ(globals().session["christmas_enabled"], true);
  EXPECT_EQ(globals().session["christmas_debug_override"], true);
  EXPECT_EQ(settings::params("item_packs")["christmas"], false);  // the player's choice holds
  h->advance(600);
  press("toggle_xmas");
  EXPECT_EQ(label("toggle_xmas"), "Enable christmas");
  EXPECT_EQ(globals().session["christmas_enabled"], false);
}

TEST_F(DebugMenu, SimulatedAdsSwitchesTheRewardedVideosToTheSimulatedNetworkAndBack) {
  start_developer();
  press("load_simulated_ads");
  EXPECT_TRUE(simulated_ads::simulated_ads_loaded());
  EXPECT_EQ(label("load_simulated_ads"), "Unload sim ads");
  // Loading the simulated network does not make a video ready at once; it takes some running time,
  // which the advance below supplies.
  EXPECT_FALSE(lib_ads::check_is_video_ready("shop_video").ready);
  h->advance(2100);
  EXPECT_TRUE(lib_ads::check_is_video_ready("shop_video").ready) << "a simulated video, with ads off as they are";
  press("load_simulated_ads");
  EXPECT_FALSE(simulated_ads::simulated_ads_loaded());
  EXPECT_EQ(label("load_simulated_ads"), "Load sim ads");
  // With the simulated network gone, the same question gets the answer it had without it.
  EXPECT_FALSE(lib_ads::check_is_video_ready("shop_video").ready);
}

TEST_F(DebugMenu, AdsOffTwiceBringsEveryValueBack) {
  start_developer();
  settings::set("showAds", true);
  settings::set("banners_disabled", false);
  // This key is removed on purpose. Bringing the old state back must then remove it again, not
  // store a false; the check for null after the second press tells the two apart.
  globals().mirtal_settings.erase("rewarded_videos_disabled");
  globals().session["show_video"] = true;
  settings::set("simulateAds", true);
  // Puts up the placeholder banner, so the first press has something to take away.
  utils::simulateAds();
  ASSERT_TRUE(utils::developer().ad);
  // The first press remembers the values set above and replaces them; the second one puts them
  // back.
  press("toggle_ads");
  EXPECT_EQ(label("toggle_ads"), "Ads OFF");
  EXPECT_FALSE(utils::developer().ad) << "the placeholder banner goes too";
  EXPECT_FALSE(settings::flag("showAds"));
  EXPECT_TRUE(settings::flag("banners_disabled"));
  EXPECT_TRUE(settings::flag("rewarded_videos_disabled"));
  EXPECT_EQ(globals().session["show_video"], false);
  // The banner rules cannot bring the flag back while ads are off.
  auto& layer = lib_ads_v2::load();
  layer.set_banner_shown(true);
  EXPECT_FALSE(layer.is_banner_shown);
  press("toggle_ads");
  layer.set_banner_shown(true);
  EXPECT_TRUE(layer.is_banner_shown) << "released with ads back on";
  EXPECT_EQ(label("toggle_ads"), "Ads ON");
  EXPECT_TRUE(settings::flag("showAds"));
  EXPECT_FALSE(settings::flag("banners_disabled"));
  EXPECT_EQ(settings::get("rewarded_videos_disabled"), nullptr);
  EXPECT_EQ(globals().session["show_video"], true);
  // Nothing remembered: a clear line, nothing changes.
  platform::log::clear();
  cdl::set_ads_off(false);
  EXPECT_TRUE(settings::flag("showAds"));
}

// Ads back on ask the banner rules for the banner, and only a build that runs
// those rules has any to ask.
TEST_F(DebugMenu, AdsBackOnAskTheBannerRulesOnlyWhenTheyRun) {
  // The living room is where the main interface exists, and the ASSERT after the start makes sure
  // of it before the banner is tried.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  start_developer();
  ASSERT_TRUE(home_lib_interface::module().main_interface);
  auto& layer = lib_ads_v2::load();
  // The round with the rules comes first and the one without them second. The reset at the top of
  // each round keeps the first round's rules out of the second.
  for (bool rules : {true, false}) {
    SCOPED_TRACE(rules);
    lib_banners_logic::reset();
    if (rules) lib_banners_logic::load();
    press("toggle_ads");
    press("toggle_ads");
    EXPECT_EQ(layer.is_banner_shown, rules);
    // Takes the banner down by hand, so the next round is not judged by what this one left
    // showing.
    layer.set_banner_shown(false);
  }
}

TEST_F(DebugMenu, FirebaseDataMailsTheDevelopersAfterAConfirmation) {
  start_developer();
  settings::set("debug", true);
  // The analytics plugin exists on a device only.
  globals().is_simulator = [] { return false; };
  // Reset and loaded again after the simulator answer has changed, so that the load sees a device.
  lib_firebase::reset();
  lib_firebase::load();
  std::vector<std::string> opened;
  // Catches the address instead of opening it, and answers true as if it had been opened. The
  // callback writes into a local list, so it has to be removed before the test ends.
  platform::native::set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  press("firebase_data");
  h->advance(100);
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  // The second button is the one that agrees, and the mail is opened in answer to it.
  platform::native::answer(alerts[0].handle, 2);
  ASSERT_EQ(opened.size(), 1u);
  // A search backwards from position 0 can match at the very start only, so this compares the
  // beginning of the address and leaves its subject and body open.
  EXPECT_EQ(opened[0].rfind("mailto:developers@pomsi.example.org?", 0), 0u) << opened[0];
  platform::native::set_url_opener(nullptr);
}

// "Interface" hides the HUD and takes the banner down with it; "Safe Area"
// outlines the landscape design area; the listener dump lists the per-frame
// listeners one by one.
TEST_F(DebugMenu, InterfaceTakesTheBannerDownAndSafeAreaOutlinesTheLandscapeArea) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  start_developer();
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  auto& layer = lib_ads_v2::load();
  // The banner is up and not held back, so both changes after the press are the work of the entry.
  layer.set_banner_shown(true);
  layer.keep_banner_hidden = false;
  press("toggle_interface");
  EXPECT_FALSE(hud->isVisible);
  EXPECT_FALSE(layer.is_banner_shown);
  EXPECT_TRUE(layer.keep_banner_hidden) << "the banner was hidden";
  press("toggle_interface");
  EXPECT_TRUE(hud->isVisible);
  EXPECT_TRUE(layer.keep_banner_hidden) << "showing the HUD does not bring the banner back";

  // The outline is placed by its middle: 240 and 160 are half of 480 and 320, so the area begins
  // at 0, 0.
  press("toggle_safe_area");
  auto area = h->find("cf_debug_safe_area");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->x, 240);
  EXPECT_EQ(area->y, 160);
  EXPECT_EQ(area->width(), 480);
  EXPECT_EQ(area->height(), 320);

  // The log is emptied first, so the heading found below belongs to this press.
  platform::log::clear();
  press("enter_frame");
  const auto lines = platform::log::recent();
  auto at = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("enterFrame function listeners") != std::string::npos; });
  ASSERT_NE(at, lines.end());
  // The line after the heading is read next, so it has to exist.
  ASSERT_NE(at + 1, lines.end());
  EXPECT_NE(at[1].find("-- RUNTIME \t"), std::string::npos) << "one line per listener: " << at[1];
}

TEST_F(DebugMenu, AdEventStylesByActionAndSuccess) {
  // Success matters for preload and playback_ended only where it is given: a preload without it
  // falls to the plain style 1. Clicked, displayed and closed have styles of their own without it.
  // An unknown action, or success without an action, is plain as well.
  struct Case {
    Json event;
    int style;
  } cases[] = {
      {{{"action", "preload"}, {"success", true}}, 3},  {{{"action", "preload"}, {"success", false}}, 5},
      {{{"action", "preload"}}, 1},                     {{{"action", "clicked"}}, 7},
      {{{"action", "displayed"}}, 4},                   {{{"action", "closed"}}, 8},
      {{{"action", "playback_ended"}, {"success", true}}, 6}, {{{"action", "playback_ended"}, {"success", false}}, 5},
      {{{"success", true}}, 1},                         {{{"action", "odd"}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(cdl::style_for(c.event), c.style) << c.event.dump();
}

TEST_F(DebugMenu, FpsCounterComesAndGoes) {
  // The rate is 1000 over the time between two frames, cut to a whole number: 1000 / 16.7 = 59.88
  // gives 59 and 1000 / 2000 gives 0. Two equal times give 0 instead of a division by zero.
  EXPECT_EQ(fps::rate(0, 16.7), 59);
  EXPECT_EQ(fps::rate(0, 2000), 0);
  EXPECT_EQ(fps::rate(100, 100), 0);
  start_developer();
  press("fps");
  auto c = fps::PerformanceOutput::current();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(fps::PerformanceOutput::new_(), c);  // one counter
  h->frames(2);
  EXPECT_EQ(c->framerate->text().rfind("FPS: ", 0), 0u);
  // The first frame is measured from running time 0, so it spans the whole start-up; its rate is
  // cut to 0 and stays the lowest.
  EXPECT_NE(c->framerate->text().find("(min: 0)"), std::string::npos);
  press("fps");
  EXPECT_EQ(fps::PerformanceOutput::current(), nullptr);
  EXPECT_EQ(h->find("fps"), nullptr);
}

// The lowest rate is of the frames measured: a new counter shows no rate it
// never measured, and a slow frame leaves the window after 30 more.
TEST_F(DebugMenu, TheFpsLowestIsOfTheLast30FramesMeasured) {
  // Starts without a counter from before, as new_() would otherwise hand back the existing one.
  fps::reset();
  auto c = fps::PerformanceOutput::new_();
  EXPECT_EQ(c->framerate->text(), "0");
  c->frame(100);  // measured from running time 0
  EXPECT_EQ(c->framerate->text(), "FPS: 10 (min: 10)");
  double t = 100;
  // Frames 20 apart give 1000 / 20 = 50. With the slow first frame these 29 make 30, so the lowest
  // is still 10; the one after the loop pushes the slow frame out.
  for (int i = 0; i < 29; ++i) c->frame(t += 20);
  EXPECT_EQ(c->framerate->text(), "FPS: 50 (min: 10)");
  c->frame(t += 20);
  EXPECT_EQ(c->framerate->text(), "FPS: 50 (min: 50)");
}

// Scripted touches in a developer run: the panel opened and scrolled to the
// cheats, "Level up" and "Give money" pressed as a developer presses them.
TEST_F(DebugMenu, ThePanelOpenedAndScrolledPressesTheCheats) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  start_developer();
  lib_stats::set_stats_data("coins", 10);
  const double level = num(lib_stats::get_stats_data("level", true));
  ASSERT_TRUE(h->tap("cf_debug_handle"));
  h->advance(900);
  ASSERT_TRUE(cdl::panel_shown());
  auto scroll = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("cf_debug_scroll"));
  ASSERT_TRUE(scroll);
  // The drag begins on a button inside the list and must scroll the list. Moving the content up
  // makes the position negative, hence the check for less than -100.
  ASSERT_TRUE(h->drag("cf_debug_button_dirty_rooms", 0, -170, 10));
  h->advance(100);
  EXPECT_LT(scroll->position(), -100);
  // These go through real touches, unlike press(), so they work only if the scroll brought both
  // buttons within reach.
  ASSERT_TRUE(h->tap("cf_debug_button_xp_inc"));
  ASSERT_TRUE(h->tap("cf_debug_button_money_inc"));
  EXPECT_EQ(num(lib_stats::get_stats_data("level", true)), level + 1);
  // A lower bound, 10 + 1000, so that coins coming along with the new level would not fail it.
  EXPECT_GE(num(lib_stats::get_stats_data("coins")), 1010);
}

TEST_F(DebugMenu, AdEventsPopUpAndRise) {
  start_developer();
  press("osd_ad_events");
  EXPECT_EQ(label("osd_ad_events"), "Disable Ad Events");
  // A successful preload, which the style table above maps to style 3.
  platform::input::bus().dispatch("video_event", {{"name", "video_event"}, {"provider", "admob"}, {"action", "preload"},
                                                  {"success", true}});
  auto view = lib_osd_events::view();
  ASSERT_TRUE(view);
  // Popups are stored under a running number, and the latest number names the one just raised.
  const std::string idx = "item_" + std::to_string(lib_osd_events::item_id());
  ASSERT_TRUE(view->items->count(idx));
  auto popup = std::dynamic_pointer_cast<lib_osd_windows::OsdWindow>(view->items->at(idx));
  EXPECT_EQ(popup->style_id, 3);
  const float y0 = popup->y;
  h->advance(2600);
  // The y axis runs downwards, so a smaller y means the popup has risen.
  EXPECT_LT(popup->y, y0);
  press("osd_ad_events");
  EXPECT_EQ(label("osd_ad_events"), "Enable Ad Events");
  // With the entry off an event must not take a new number, which shows that no popup was made for
  // it.
  const int before = lib_osd_events::item_id();
  platform::input::bus().dispatch("video_event", {{"action", "closed"}});
  EXPECT_EQ(lib_osd_events::item_id(), before);
}

TEST_F(DebugMenu, CharacterTestPlaysAVariantAndLeadsHome) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  start_developer();
  // Starts as off, so that the screen's switching it on and the return to off can both be seen.
  settings::set("debug_osd", false);
  // The second visit shows that leaving the screen left nothing behind that stops it from opening
  // or restoring the setting again.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    press("scene_character_test");
    h->advance(800);
    ASSERT_EQ(platform::scene::current_name(), "_tmp.scene_character_test");
    EXPECT_TRUE(settings::flag("debug_osd"));
    platform::display::NodePtr variant;
    // Searches the tree depth first and keeps the first node whose name begins with variant_. A
    // std::function is used because the lambda has to call itself.
    std::function<void(const platform::display::NodePtr&)> walk = [&](const platform::display::NodePtr& n) {
      if (!variant && n->name.rfind("variant_", 0) == 0) variant = n;
      for (const auto& c : n->children()) walk(c);
    };
    walk(h->find("character_test_list"));
    ASSERT_TRUE(variant) << "the sequence list is filled";
    ASSERT_TRUE(h->tap(variant->name));
    // The pet is reached through the running scene's game handle, so the check looks at the
    // character on the screen and not at a copy.
    auto* s = dynamic_cast<launch_links::HasGameHandle*>(platform::scene::current());
    ASSERT_TRUE(s && s->get_game_handle());
    auto pet = std::dynamic_pointer_cast<lib_character::Character>(s->get_game_handle()->item("cat"));
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->curr_sequence, "test");
    ASSERT_TRUE(h->tap("character_test_back"));
    h->advance(800);
    EXPECT_EQ(platform::scene::current_name(), "home_livingroom");
    EXPECT_FALSE(settings::flag("debug_osd")) << "restored on leaving";
  }
}

TEST_F(DebugMenu, SnowSpotsEditOpensOnTheTownAndExports) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  start_developer();
  ASSERT_EQ(platform::scene::current_name(), "home_zorarerar");
  press("snow_spots_edit");
  EXPECT_EQ(label("snow_spots_edit"), "Snow spots edit: on");
  EXPECT_EQ(platform::scene::variable("snow_spots_edit"), true);
  auto* town = home_zorarerar::TownScene::current();
  ASSERT_TRUE(town && town->snow_edit);
  // The count is kept to show at the end that closing and reopening the editor neither loses nor
  // doubles piles.
  const std::size_t piles = town->snow_edit->list.size();
  ASSERT_TRUE(h->tap("button_export"));
  EXPECT_TRUE(h->find("snow_export_panel"));
  auto text = platform::fs::read_file(home_lib_snow_edit::kFile, platform::fs::Folder::Documents);
  ASSERT_TRUE(text.has_value());
  // The export is written as a Lua table, so the file has to begin with its opening line.
  EXPECT_EQ(text->rfind("local snow_pos_def = {\n", 0), 0u);
  // A tap on the export panel itself takes it away.
  ASSERT_TRUE(h->tap("snow_export_panel"));
  EXPECT_FALSE(h->find("snow_export_panel"));
  press("snow_spots_edit");
  EXPECT_FALSE(town->snow_edit);
  press("snow_spots_edit");
  ASSERT_TRUE(town->snow_edit) << "open, close, open";
  EXPECT_EQ(town->snow_edit->list.size(), piles);
}

TEST_F(DebugMenu, LanguageSwitcherWrapsBothWaysAndSavesTheChoice) {
  start_developer();
  const int n = static_cast<int>(languages::list().size());
  // With a single language next and previous would both stay at 1, and wrapping could not be seen.
  ASSERT_GT(n, 1);
  press("languages");
  ASSERT_TRUE(h->find("cf_debug_language_next"));
  // Languages are counted from 1, so n is the last: next leads from n to 1, and previous leads
  // from 1 back to n.
  globals().session["language_index"] = n;
  ASSERT_TRUE(h->tap("cf_debug_language_next"));
  EXPECT_EQ(globals().session["language_index"], 1);
  ASSERT_TRUE(h->tap("cf_debug_language_prev"));
  EXPECT_EQ(globals().session["language_index"], n);
  const Json* last = languages::entry(n);
  auto name = std::dynamic_pointer_cast<platform::display::Text>(h->find("cf_debug_language"));
  ASSERT_TRUE(name && last);
  EXPECT_EQ(name->text(), last->value("name_english", ""));
  // The choice must be in the session file too, whose name comes from the settings.
  auto saved = utils::loadTable(settings::text("session_data_file", "session.dat"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)["language_index"], n);
  press("languages");
  EXPECT_FALSE(h->find("cf_debug_language_next"));
}

// Scripted touches on the town in a developer run: two piles added on the
// ground, one dragged outwards and given its next picture, the other held
// away, and the list exported.
TEST_F(DebugMenu, SnowSpotsEditedByTouchOnTheTown) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  start_developer();
  press("snow_spots_edit");
  auto* town = home_zorarerar::TownScene::current();
  ASSERT_TRUE(town && town->snow_edit);
  auto ed = town->snow_edit;
  // Emptied first, so that piles 1 and 2 below are the ones this test taps in. The change is
  // followed by apply, as the list is edited from outside the editor.
  ed->list = Json::array();
  ed->apply(std::nullopt);
  auto& w = *ed->p.world;
  // Screen points `rim` points from the circle's rim, `deg` degrees off straight up.
  const auto c = w.local_to_content(ed->p.core_x, ed->p.core_y);
  const auto rim_top = w.local_to_content(ed->p.core_x, ed->p.core_y - ed->p.radius);
  // Screen points per world unit, found by mapping the circle's centre and the top of its rim to
  // the screen. Taking the distance between them keeps it right even if the world is turned.
  const float scale = std::hypot(rim_top.x - c.x, rim_top.y - c.y) / ed->p.radius;
  // Turns a height over the rim and an angle into a screen point. At 0 degrees the point lies
  // straight above the centre; the cosine is subtracted because y grows downwards. A negative rim
  // lies inside the circle.
  auto ground = [&](float rim, float deg) {
    const float d = (ed->p.radius + rim) * scale, a = deg * 3.14159265f / 180;
    return std::pair<float, float>{c.x + d * std::sin(a), c.y - d * std::cos(a)};
  };
  // Measured from the drawn bounds at the time of the call, so it has to be asked again after a
  // pile has moved.
  auto centre = [&](int n) {
    auto b = ed->pile(n)->items["snow"]->content_bounds();
    return std::pair<float, float>{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  // Moves in five steps with a frame after each, so the editor sees a drag and not one jump. All
  // steps carry the same touch number, 7.
  auto swipe = [&](std::pair<float, float> from, float dx, float dy) {
    platform::input::touch("began", from.first, from.second, 7, h->loop().now_ms());
    h->frames(1);
    for (int i = 1; i <= 5; ++i) {
      platform::input::touch("moved", from.first + dx * i / 5, from.second + dy * i / 5, 7, h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", from.first + dx, from.second + dy, 7, h->loop().now_ms());
    h->frames(1);
  };
  // Both points lie 60 inside the rim, 4 degrees to either side of the top, which keeps the two
  // piles apart.
  const auto a = ground(-60, -4), b = ground(-60, 4);
  ASSERT_GT(a.second, 0) << "the ground is on screen";
  h->tap_at(a.first, a.second);
  h->tap_at(b.first, b.second);
  ASSERT_EQ(ed->list.size(), 2u);
  const int offset = ed->list[0]["offset"];
  // Near the top of the circle, up is outwards. The scale turns 20 world units into screen points,
  // so the offset should grow by about 20; the tolerance of 3 takes up the slight slant and
  // rounding.
  swipe(centre(1), 0, -20 * scale);
  EXPECT_NEAR(ed->list[0]["offset"].get<int>(), offset + 20, 3) << "dragged outwards";
  const int id = ed->list[0]["id"];
  auto [x, y] = centre(1);
  h->tap_at(x, y);
  // The pictures run from 1 to 4 and wrap: 1 becomes 2 and 4 becomes 1.
  EXPECT_EQ(ed->list[0]["id"], id % 4 + 1) << "the selected pile's next picture";
  auto [x2, y2] = centre(2);
  // Held without moving or letting go, so the pile has to vanish while the finger is still down.
  // The release is sent afterwards, to a pile that no longer exists, so the touch ends before the
  // export button is tapped.
  platform::input::touch("began", x2, y2, 8, h->loop().now_ms());
  h->advance(750);
  EXPECT_EQ(ed->list.size(), 1u) << "held away";
  platform::input::touch("ended", x2, y2, 8, h->loop().now_ms());
  h->frames(1);
  ASSERT_TRUE(h->tap("button_export"));
  auto text = platform::fs::read_file(home_lib_snow_edit::kFile, platform::fs::Folder::Documents);
  ASSERT_TRUE(text.has_value());
  // The exported row has to carry the changes made by touch: the next picture and the dragged
  // offset.
  EXPECT_NE(text->find("id = " + std::to_string(id % 4 + 1) + ", offset = " + ed->list[0]["offset"].dump()),
            std::string::npos)
      << *text;
  // Three line ends: the opening line, the one pile left and the closing line.
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 3) << *text;
}

}  // namespace

namespace {

TEST_F(DebugMenu, TheCrosspromoEntriesSetTheMoreGamesSchemeAndTheTestScreenShowsTheListButton) {
  // Started on the screen, as --scene crosspromo_test does: a first run's
  // living room would leave its start-up dialog over a screen reached from it.
  start_developer(crosspromo_test::kSceneName);
  // The entries below act on this screen, so a start that landed elsewhere stops the test.
  ASSERT_EQ(platform::scene::current_name(), crosspromo_test::kSceneName);
  press("crosspromo_http");
  EXPECT_EQ(crosspromo_menu::scheme(), "http://");
  press("crosspromo_https");
  EXPECT_EQ(crosspromo_menu::scheme(), "https://");
  for (const char* b : {"crosspromo_test_button_1", "crosspromo_test_button_2", "crosspromo_test_button_3"})
    EXPECT_TRUE(h->find(b)) << b;
  EXPECT_TRUE(h->find("crosspromo_test_carousel"));
  // Opened, closed by the back key and opened again, from the smallest button.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(h->tap("crosspromo_test_button_3"));
    h->advance(800);
    ASSERT_TRUE(lib_crosspromo_v3::crosspromo_obj()) << "the tap opened the list screen";
    // The key block goes up with the list and must come down with it, in every way of closing it
    // tried here.
    EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
    // The press and the release are both sent, so the key is not left held for the second round.
    platform::input::key("back", "down");
    platform::input::key("back", "up");
    h->advance(400);
    EXPECT_FALSE(lib_crosspromo_v3::crosspromo_obj());
    EXPECT_FALSE(h->find("crosspromo_v3"));
    EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  }
  // Leaving the screen with the list open takes the list along.
  ASSERT_TRUE(h->tap("crosspromo_test_button_1"));
  h->advance(800);
  ASSERT_TRUE(lib_crosspromo_v3::crosspromo_obj());
  ASSERT_TRUE(platform::scene::goto_scene(scene_font_test::kSceneName));
  h->advance(1000);
  EXPECT_FALSE(h->find("crosspromo_v3"));
  // The block is lifted on this way out as well, although no back key closed the list.
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  // Coming back shows that leaving with the list open did not spoil the screen for its next visit.
  ASSERT_TRUE(platform::scene::goto_scene(crosspromo_test::kSceneName));
  h->advance(1000);
  EXPECT_TRUE(h->find("crosspromo_test_button_1"));
  EXPECT_TRUE(h->find("crosspromo_test_carousel"));
}

}  // namespace
