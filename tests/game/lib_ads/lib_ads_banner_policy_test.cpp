// The banner rule book, its timing log and the exit-shop rotation, over the
// real ad library and the simulated network.
#include <set>

#include "game/ui/home_lib_interface.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;
using lib_banners_logic::Effect;
using lib_banners_logic::Facts;
namespace scene = platform::scene;

// Runs the banner policy over the real ad library, with empty scenes registered under the names
// the rules know. Tests start the library first, then load the policy, then move between scenes or
// send events, and read the outcome from `is_banner_shown` and the logged analytics events.
class BannerPolicy : public AdsCase {
 protected:
  void SetUp() override {
    AdsCase::SetUp();
    scene::reset();
    home_lib_interface::flags() = {};
    // The policy, the flags, the scenes and the cross-promotion callbacks are shared by the whole
    // process, so each is cleared here and again in TearDown; otherwise one test's state would
    // decide the next one's banner.
    lib_banners_logic::reset();
    lib_exit_shop_ad::crosspromo() = {};
    for (const char* n : {"home_livingroom", "home_kitchen", "minigame_fish", "scene_settings", "shop_furniture"})
      scene::register_scene(n, [] { return std::make_shared<scene::Scene>(); });
  }
  void TearDown() override {
    lib_banners_logic::reset();
    // The callbacks ExitShop installs capture the fixture, so they have to be dropped before it is
    // destroyed.
    lib_exit_shop_ad::crosspromo() = {};
    home_lib_interface::flags() = {};
    scene::reset();
    AdsCase::TearDown();
  }
  // The two frames let the scene change run and reach the policy before a test looks at the
  // banner.
  void go(const std::string& name) {
    scene::goto_scene(name);
    h->frames(2);
  }
  // Gives the parameters of the analytics events with this log name, oldest first, so `back()` is
  // the latest change and the size is the number of changes logged.
  std::vector<Json> logged(const std::string& name) {
    std::vector<Json> out;
    for (const auto& e : events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e["log_params"]);
    return out;
  }
};

// Feeds `decide` plain facts, with no library or scenes running. Several facts match more than one
// rule, and the expected effect then shows which rule comes first.
TEST(BannerRules, EachRuleInItsOrder) {
  const Facts room{.scene = "home_livingroom"};
  const Facts game{.scene = "minigame_fish"};
  // Takes the facts by value, so each variant is a changed copy and `room` and `game` stay as they
  // are.
  auto with = [](Facts f, auto change) {
    change(f);
    return f;
  };
  const Facts room_overlay = with(room, [](Facts& f) { f.overlay = "shop_furniture"; });
  const Facts room_tutorial = with(room, [](Facts& f) { f.tutorial = true; });
  const Facts room_shop = with(room, [](Facts& f) { f.shop_mode = true; });
  const Facts room_ad = with(room, [](Facts& f) { f.fullscreen_ad = true; });
  const Facts room_edit = with(room, [](Facts& f) { f.edit_mode = true; });
  const Facts room_special = with(room, [](Facts& f) { f.special_dialog_shown = true; });
  // Built on the tutorial facts on purpose: showing the settings overlay must give no effect
  // although the tutorial alone would hide the banner, so the settings rule has to come before the
  // tutorial rule.
  const Facts settings_open = with(room_tutorial, [](Facts& f) { f.overlay = "scene_settings"; });
  // `kind` and `phase` name the event and `facts` the state it meets. The facts outweigh the
  // phase: shop mode "off" while `shop_mode` is still true hides the banner, and edit mode "on"
  // without the flag does nothing. An effect of none goes with an empty reason.
  struct Case {
    const char* kind;
    const char* phase;
    Facts facts;
    Effect effect;
    std::string reason;
  } cases[] = {
      {"overlay", "show", settings_open, Effect::none, ""},
      {"crosspromo", "open", room, Effect::hide, "Open crosspromo"},
      {"crosspromo", "close", room_shop, Effect::show, "Close crosspromo"},
      {"crosspromo", "close", game, Effect::none, ""},
      {"crosspromo", "close", room_overlay, Effect::none, ""},
      {"show", "did", room_tutorial, Effect::hide, "Tutorial popup"},
      {"show", "will", room_tutorial, Effect::hide, "Tutorial popup"},
      {"show", "did", room_ad, Effect::hide, "Fullscreen ad displayed"},
      {"shop_mode", "off", room_shop, Effect::hide, "Shop mode"},
      {"edit_mode", "on", room_edit, Effect::hide, "Edit mode"},
      {"show", "did", room_special, Effect::hide, "Open special popup"},
      {"special_popup", "open", room, Effect::hide, "Open special popup"},
      {"special_popup", "close", room, Effect::show, "Close special popup"},
      {"special_popup", "close", room_overlay, Effect::none, ""},
      {"edit_mode", "off", room, Effect::show, "Exit edit mode"},
      {"edit_mode", "on", room, Effect::none, ""},
      {"shop_mode", "off", room, Effect::show, "Exit shop mode"},
      {"shop_mode", "off", game, Effect::none, ""},
      {"overlay", "show", room_overlay, Effect::hide, "Show overlay shop_furniture"},
      {"overlay", "hide", room_overlay, Effect::show, "Hide overlay shop_furniture"},
      {"overlay", "hide", with(game, [](Facts& f) { f.overlay = "x"; }), Effect::none, ""},
      {"overlay", "show", room, Effect::none, ""},
      {"show", "will", game, Effect::hide, "Show scene minigame_fish"},
      {"show", "did", game, Effect::none, ""},
      {"show", "will", room, Effect::none, ""},
      {"show", "did", room, Effect::show, "Show scene home_livingroom"},
      {"show", "did", room_overlay, Effect::none, ""},
      {"sideways", "did", room, Effect::none, ""},
  };
  for (const auto& c : cases) {
    const auto d = lib_banners_logic::decide(c.kind, c.phase, c.facts);
    // `d.rule` is printed on a mismatch to show which rule answered, which is the quickest way to
    // find a rule that moved out of order.
    EXPECT_EQ(d.effect, c.effect) << c.kind << "/" << c.phase << " in " << c.facts.scene << " rule " << d.rule;
    EXPECT_EQ(d.reason, c.reason) << c.kind << "/" << c.phase;
  }
}

// Each bucket includes its lower bound and excludes its upper one: 4 gives "<5" and 5 gives
// "5-10". The last one starts at 120 itself, despite its text ">120".
TEST(BannerRules, TimeBuckets) {
  const std::pair<double, const char*> cases[] = {{0, "<5"},      {4, "<5"},      {5, "5-10"},   {10, "10-15"},
                                                  {19, "15-20"},  {20, "20-30"},  {59, "50-60"}, {60, "60-90"},
                                                  {119, "90-120"}, {120, ">120"}, {5000, ">120"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(lib_banners_logic::time_string(s), text) << s;
}

TEST_F(BannerPolicy, ScenesAndOverlaysMoveTheBannerAndTheTimingIsLoggedOncePerChange) {
  // Set before the library starts, because `running` already lets the units load and the banner
  // needs an answer by then.
  simulated_ads::configure("admob", "banner", {{"load", "fill"}});
  auto& lib = running(document({hook("admob", "banner", 1)}));
  lib_banners_logic::load();
  go("home_livingroom");
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_TRUE(logged("banner_show").empty());  // counted as shown since the load
  h->advance(4400);
  go("minigame_fish");
  EXPECT_FALSE(lib.is_banner_shown);
  ASSERT_EQ(logged("banner_hide").size(), 1u);
  // `time` is the whole seconds since the banner last changed, here counted from the policy's
  // load: the 4,400 ms wait is logged as 4.
  EXPECT_EQ(logged("banner_hide")[0], (Json{{"time", 4}, {"time_string", "<5"}, {"reason", "Show scene minigame_fish"}}));
  EXPECT_GE(simulated_ads::count("destroy_banner"), 1);
  // Chosen to land on the edge of the last bucket: the log must say 120 and ">120", where 119
  // would give "90-120". Changing this wait or the one before it can shift the expected second.
  h->advance(119600);
  go("home_kitchen");
  EXPECT_TRUE(lib.is_banner_shown);
  ASSERT_EQ(logged("banner_show").size(), 1u);
  EXPECT_EQ(logged("banner_show")[0]["time"], 120);
  EXPECT_TRUE(logged("banner_show")[0]["time"].is_number_integer()) << "whole seconds go out as an integer";
  EXPECT_EQ(logged("banner_show")[0]["time_string"], ">120");

  scene::show_overlay("shop_furniture");
  h->frames(2);
  EXPECT_FALSE(lib.is_banner_shown);
  EXPECT_EQ(logged("banner_hide").back()["reason"], "Show overlay shop_furniture");
  scene::hide_overlay();
  h->frames(2);
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_EQ(logged("banner_show").back()["reason"], "Hide overlay shop_furniture");

  // The counts are taken before the settings overlay opens, so the checks below prove that nothing
  // was logged, not just that the banner ended up shown.
  const auto shows = logged("banner_show").size(), hides = logged("banner_hide").size();
  scene::show_overlay("scene_settings");
  h->frames(2);
  // This event hides the banner in a plain room, but has no effect while the settings overlay is
  // up, as that rule is asked first.
  lib_banners_logic::check_show_banner("special_popup", "open");
  scene::hide_overlay();
  h->frames(2);
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_EQ(logged("banner_show").size(), shows);
  EXPECT_EQ(logged("banner_hide").size(), hides);

  // Two hides in a row both reach the library; the log counts one.
  const int destroys = simulated_ads::count("destroy_banner");
  lib_banners_logic::check_show_banner("crosspromo", "open");
  lib_banners_logic::check_show_banner("crosspromo", "open");
  // The library is told to hide again even when the banner is already away, so the destroy count
  // must rise while the log gains a single entry.
  EXPECT_GT(simulated_ads::count("destroy_banner"), destroys);
  EXPECT_EQ(logged("banner_hide").size(), hides + 1);
}

// An overlay that hands over to the shop mode as it starts to hide: the
// policy reads the flags after the overlay's own "will", so the banner stays away.
TEST_F(BannerPolicy, AnOverlayHidingIntoShopModeKeepsTheBannerAway) {
  // Sets the flag in the "will" phase, the earliest point of hiding. If the policy decided before
  // this ran, it would see a plain room and bring the banner back.
  struct IntoShop : scene::Scene {
    void hide(const std::string& phase) override {
      if (phase == "will") home_lib_interface::flags().shop_mode = true;
    }
  };
  scene::register_scene("shop_picker", [] { return std::make_shared<IntoShop>(); });
  simulated_ads::configure("admob", "banner", {{"load", "fill"}});
  auto& lib = running(document({hook("admob", "banner", 1)}));
  lib_banners_logic::load();
  go("home_livingroom");
  scene::show_overlay("shop_picker");
  h->frames(2);
  scene::hide_overlay();
  h->frames(2);
  EXPECT_FALSE(lib.is_banner_shown);
  // Entering the first room logs no show, since the banner counts as shown from the load, so an
  // entry here could come only from the overlay closing.
  EXPECT_EQ(logged("banner_show").size(), 0u);
}

TEST_F(BannerPolicy, TheTutorialHidesARoomsBannerOnceAndAnInterstitialsCloseReturnsIt) {
  // The document has no hooks, so no unit can fill. `is_banner_shown` still follows the policy,
  // which is enough for the tests that check decisions and not the network.
  auto& lib = running(document(Json::array()));
  lib_banners_logic::load();
  lib_stats::store().tutorial_mode = true;
  go("home_livingroom");
  EXPECT_FALSE(lib.is_banner_shown);
  // Both the "will" and the "did" of the scene change ask for the tutorial hide, yet a single
  // entry is logged because the second changes nothing.
  ASSERT_EQ(logged("banner_hide").size(), 1u);
  EXPECT_EQ(logged("banner_hide")[0]["reason"], "Tutorial popup");
  lib_stats::store().tutorial_mode = false;
  // Closing an interstitial brings the banner back only where the rules allow one: it returns in
  // the room here, and stays away in the minigame below.
  platform::input::bus().dispatch("interstitialClose");
  EXPECT_TRUE(lib.is_banner_shown);
  go("minigame_fish");
  platform::input::bus().dispatch("interstitialClose");
  EXPECT_FALSE(lib.is_banner_shown);
}

TEST_F(BannerPolicy, TheHudsModesReachThePolicy) {
  auto& lib = running(document(Json::array()));
  lib_banners_logic::load();
  go("home_livingroom");
  ASSERT_TRUE(lib.is_banner_shown);
  // The flag is set before the event is sent, because the policy decides on the flags; "on" with
  // the flag still false would leave the banner shown.
  home_lib_interface::flags().edit_mode = true;
  lib_banners_logic::check_show_banner("edit_mode", "on");
  EXPECT_FALSE(lib.is_banner_shown);
  home_lib_interface::flags().edit_mode = false;
  lib_banners_logic::check_show_banner("edit_mode", "off");
  EXPECT_TRUE(lib.is_banner_shown);
  // No event is sent for this flag. The next scene change reads it and hides the banner in a room
  // that would otherwise show it.
  home_lib_interface::flags().special_dialog_shown = true;
  go("home_kitchen");
  EXPECT_FALSE(lib.is_banner_shown);  // the seasonal popup keeps it away
}

// The privacy strip holds the banner away while it shows and lets it back
// when it goes, on a screen that has one.
TEST_F(BannerPolicy, ThePrivacyStripHoldsTheBannerAwayWhileItShows) {
  auto& lib = running(document(Json::array()));
  lib_banners_logic::load();
  go("home_livingroom");
  ASSERT_TRUE(lib.is_banner_shown);
  // Loading the policy fills in this callback, so it is checked before it is called.
  // `keep_banner_hidden` is set between "open" and "close", and "close" shows the banner again
  // only where the current scene may have one.
  auto& hold = lib_gdpr_notice::banner_hold();
  ASSERT_TRUE(hold);
  EXPECT_TRUE(hold("open"));
  EXPECT_FALSE(lib.is_banner_shown);
  EXPECT_TRUE(lib.keep_banner_hidden);
  hold("close");
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_FALSE(lib.keep_banner_hidden);
  go("minigame_fish");
  hold("open");
  hold("close");
  EXPECT_FALSE(lib.is_banner_shown) << "no banner where the rules give none";
}

// Adds a fake cross-promotion slider that records the app it is opened at, so the rotation between
// slider and interstitial can be followed without any real creatives.
class ExitShop : public BannerPolicy {
 protected:
  std::vector<std::string> opened;  // the apps the slider was opened at
  bool ready = true;
  // `skus` is captured by value because the callbacks outlive this call. `ready` is read through
  // the fixture each time, so a test can change it after the callbacks are installed.
  void creatives(const std::vector<std::string>& skus) {
    auto& xp = lib_exit_shop_ad::crosspromo();
    xp.initialized = [] { return true; };
    xp.all_data_ready = [this] { return ready; };
    xp.get_games_data = [skus] {
      Json games = Json::array();
      for (const auto& s : skus) games.push_back({{"app_sku", s}});
      return games;
    };
    xp.new_crosspromo = [this](const std::string& sku) { opened.push_back(sku); };
  }
  // Sets how many interstitials and sliders make up one cycle. With 2 and 1, a cycle is one slider
  // followed by two interstitials; with both at 0 nothing is shown.
  void counts(int interstitials, int crosspromo) {
    settings::set("exit_shop_interstitial_cnt", interstitials);
    settings::set("exit_shop_crosspromo_cnt", crosspromo);
  }
  // Null until a first view has been recorded, so callers check for that before they take a size.
  Json views(lib_ads_v2::Layer& lib) { return lib.get_data("exit_shop_views"); }
};

TEST_F(ExitShop, NoCountsReturnTheBannerAndShowNothing) {
  auto& lib = running(document(Json::array()));
  lib_exit_shop_ad::load_exit_shop_ad(&lib);
  lib_banners_logic::load();
  go("home_livingroom");
  home_lib_interface::flags().shop_mode = true;
  lib_banners_logic::check_show_banner("overlay", "show", "shop_furniture");
  // Shop mode has to be off before the exit call, since the policy still hides the banner while
  // the flag is set. The call then returns false, as no ad was shown, but gives the banner back.
  home_lib_interface::flags().shop_mode = false;
  ASSERT_FALSE(lib.is_banner_shown);
  EXPECT_FALSE(lib.show_exit_shop_ad());
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_EQ(logged("banner_show").back()["reason"], "Exit shop mode");
  EXPECT_TRUE(views(lib).is_null());
}

TEST_F(ExitShop, TheLimits) {
  // Times are in seconds before now. A view 3,600 s old still counts towards the hourly cap, while
  // one of 3,601 s is dropped: of the ages 100 and 3,601 one is kept, which is under the cap of 2,
  // so the ad shows.
  struct Case {
    const char* what;
    double fo_delay, first_run_ago, show_delay, last_ad_ago, max_per_hour;
    std::vector<int> view_ages;
    bool shown;
    std::size_t views_kept;  // before the new one
  } cases[] = {
      {"nothing in the way", 0, 0, 0, 1e6, 99, {}, true, 0},
      {"two views in the hour, cap 2", 0, 0, 0, 1e6, 2, {100, 3600}, false, 2},
      {"one view just over an hour old", 0, 0, 0, 1e6, 2, {100, 3601}, true, 1},
      {"60 s delay, an ad 30 s ago", 0, 0, 60, 30, 99, {}, false, 0},
      {"60 s delay, an ad 61 s ago", 0, 0, 60, 61, 99, {}, true, 0},
      {"first open 600, started 300 s ago", 600, 300, 0, 1e6, 99, {}, false, 0},
      {"first open 600, started 600 s ago", 600, 600, 0, 1e6, 99, {}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts the library anew, since the view list, the last ad time and the first-open
    // answer would otherwise carry over from the case before.
    lib_ads_v2::reset();
    auto& lib = running(document(Json::array()));
    lib_exit_shop_ad::load_exit_shop_ad(&lib);
    creatives({"a", "b"});
    opened.clear();
    counts(0, 1);
    settings::set("fo_delay_interstitial", c.fo_delay);
    settings::set("exit_shop_show_delay", c.show_delay);
    settings::set("exit_shop_max_per_hour", c.max_per_hour);
    // Read after `running` has moved the clock on, and nothing below advances it, so the ages are
    // exact and the recorded timestamps can be compared for equality.
    const std::int64_t now = lib_ads_v2::now();
    globals().session["first_run"] = now - static_cast<std::int64_t>(c.first_run_ago);
    lib.global_last_ad_shown = now - static_cast<std::int64_t>(c.last_ad_ago);
    Json list = Json::array();
    for (int age : c.view_ages) list.push_back({{"timestamp", now - age}, {"kind", "interstitial"}});
    lib.set_data("exit_shop_views", list);
    // The library remembers a passed first-open check, so it is cleared to make this case's delay
    // count.
    lib.first_open_checked_interstitial.reset();

    EXPECT_EQ(lib.show_exit_shop_ad(), c.shown);
    EXPECT_EQ(opened.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(views(lib).is_array() ? views(lib).size() : 0u, c.views_kept + (c.shown ? 1 : 0));
    // The check is remembered as passed even when the hourly cap or the show delay then refuses
    // the ad, so it is made before those two.
    EXPECT_EQ(lib.first_open_checked_interstitial.value_or(false), c.fo_delay == 0 || c.shown);
    if (c.shown) {
      EXPECT_EQ(lib.global_last_ad_shown, now);
      EXPECT_EQ(views(lib).back(), (Json{{"timestamp", now}, {"kind", "crosspromo"}}));
    }
  }
}

TEST_F(ExitShop, CyclesShowTheSliderFirstThenForcedInterstitials) {
  simulated_ads::configure("admob", "interstitial", {{"load", "fill"}, {"show_ms", 300}});
  auto& lib = running(document({hook("admob", "interstitial", 1)}));
  lib_exit_shop_ad::load_exit_shop_ad(&lib);
  creatives({"a"});
  counts(2, 1);
  std::vector<std::string> kinds;
  for (int exit = 0; exit < 4; ++exit) {
    ASSERT_TRUE(lib.show_exit_shop_ad()) << "exit " << exit;
    kinds.push_back(views(lib).back()["kind"]);
    // Gives the 300 ms interstitial time to close and the next one time to load; without the wait
    // the following exit would have none ready.
    h->advance(5000);  // closed and loaded again
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"crosspromo", "interstitial", "interstitial", "crosspromo"}));
  EXPECT_EQ(simulated_ads::count("show_interstitial"), 2);
  EXPECT_EQ(events("interstitialClose").size(), 2u);
}

TEST_F(ExitShop, TheBagDrawsEveryAppOnceBeforeItRefills) {
  auto& lib = running(document(Json::array()));
  lib_exit_shop_ad::load_exit_shop_ad(&lib);
  creatives({"a", "b", "c"});
  counts(0, 1);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(lib.show_exit_shop_ad());
  // Compared as a set because the order of the draw is not fixed; what must hold is that the first
  // three are all different.
  EXPECT_EQ(std::set<std::string>(opened.begin(), opened.begin() + 3), (std::set<std::string>{"a", "b", "c"}));
  // The fourth draw finds the bag empty, refills it with all three apps and takes one, leaving
  // two.
  EXPECT_EQ(lib.crosspromo_skus.size(), 2u);  // refilled for the fourth
}

TEST_F(ExitShop, ASlotThatShowsNothingIsUsedUpAndAFailedInterstitialStillCounts) {
  auto& lib = running(document(Json::array()));  // no interstitial hook at all
  lib_exit_shop_ad::load_exit_shop_ad(&lib);
  lib_banners_logic::load();
  go("home_livingroom");
  creatives({"a"});
  ready = false;
  counts(1, 1);
  // A marker value: it must still be 5 after the slider fails, and be replaced by the current time
  // once the interstitial slot is used.
  lib.global_last_ad_shown = 5;
  // Hides the banner first, so finding it shown afterwards proves that the exit call returned it
  // even though no ad appeared.
  lib_banners_logic::check_show_banner("crosspromo", "open");
  EXPECT_FALSE(lib.show_exit_shop_ad());  // the slider is not ready
  EXPECT_EQ(lib.cpr_cnt, 0);
  EXPECT_TRUE(lib.is_banner_shown);
  EXPECT_EQ(lib.global_last_ad_shown, 5);
  EXPECT_TRUE(views(lib).is_null()) << "a slider that is not ready records nothing";
  lib_banners_logic::check_show_banner("crosspromo", "open");
  // Unlike the slider that was not ready, an interstitial that cannot show still returns true,
  // records a view and stamps the last ad time, so it counts towards the cap and the delay.
  EXPECT_TRUE(lib.show_exit_shop_ad());  // the interstitial cannot show
  EXPECT_EQ(lib.int_cnt, 0);
  EXPECT_TRUE(lib.is_banner_shown);
  const std::int64_t now = lib_ads_v2::now();
  EXPECT_EQ(lib.global_last_ad_shown, now);
  EXPECT_EQ(views(lib), (Json::array({{{"timestamp", now}, {"kind", "interstitial"}}})));
}

}  // namespace
