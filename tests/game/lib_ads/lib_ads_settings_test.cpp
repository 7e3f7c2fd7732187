// Addresses, the utilities, the settings document and its road map, and the
// ad state file.
#include <fstream>

#include "game/lib_ads/lib_ads_net.hpp"
#include "platform/fs/fs.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;

// Exercises the ad library mostly below its running state: tests take the object from
// lib_ads_v2::load(), put settings, PROVIDERS or data into it by hand and call one step.
// validate_settings and parse_settings work as a pair, the first making a document usable and the
// second turning it into hook names, a road map per ad unit and init data per network. Options
// read when the library is made have to be set before load(), and reset() lets a second load()
// start anew. The advertising id tests go through start() instead, since they look at what a whole
// run leaves behind.
class AdSettings : public AdsCase {};

TEST(AdAddress, HttpsOnlyPlainHttpToLoopbackAndEveryValueEncoded) {
  struct Case {
    const char* base;
    bool sent;
  } cases[] = {{"https://ads.example.com/ads/get_settings_v3.php", true},
               {"http://ads.example.com/ads/get_settings_v3.php", false},
               {"http://127.0.0.1:8080/ads/get_settings_v3.php", true},
               {"http://localhost/x", true},
               {"http://127.0.0.1.evil.com/x", false},
               {"http://[::1]:9/x", true},
               {"ftp://127.0.0.1/x", false},
               {"ads.example.com/x", false},
               {"https:///x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(lib_ads_net::checked_url(c.base, {}, "test").has_value(), c.sent);
  }
  // A space becomes %20 and not a plus sign, and an & or = inside a value is escaped so that it
  // cannot start another pair. The é goes out as its two UTF-8 bytes, C3 and A9. The pairs keep
  // the order in which they were given.
  auto url = lib_ads_net::checked_url("https://h/p", {{"app", "a b&c=d"}, {"v", "1.0/é"}}, "test");
  ASSERT_TRUE(url);
  EXPECT_EQ(*url, "https://h/p?app=a%20b%26c%3Dd&v=1.0%2F%C3%A9");
  // 304 counts as an answer although it lies outside the 2xx range, and 302 does not, so neither a
  // test for 2xx nor one for everything below 400 would pass here.
  EXPECT_TRUE(lib_ads_net::is_answer_status(204));
  EXPECT_TRUE(lib_ads_net::is_answer_status(304));
  EXPECT_FALSE(lib_ads_net::is_answer_status(302));
  EXPECT_FALSE(lib_ads_net::is_answer_status(500));
}

TEST_F(AdSettings, ConstantsFollowDebugIronSourceAndOrientation) {
  // constants_for() works from the options in force at the call, so one test can compare two
  // results without making the library again. The first result is a copy and keeps its values when
  // the options change.
  auto plain = lib_ads_v2::constants_for();
  EXPECT_EQ(plain.MAX_SUSPEND_TIME, 3600);
  EXPECT_EQ(plain.NO_FILL_RETRY_TIME, 60);
  EXPECT_EQ(plain.ROUND_RETRY_TIME, 45);
  EXPECT_EQ(plain.PRELOAD_AFTER_TIME["interstitial"], 7);
  EXPECT_EQ(plain.PRELOAD_DELAY["video"], 0.1);
  EXPECT_EQ(plain.BANNER_BORDER_OFFSET, 0);
  set("debug", true);
  set("ironsource_mediation", true);
  set("orientation", "landscape");
  set("preload_time_interstitial", 3);
  auto tuned = lib_ads_v2::constants_for();
  // The options are changed together, so this block pins their combined result and does not tell
  // which option moved which value.
  EXPECT_EQ(tuned.MAX_SUSPEND_TIME, 600);
  EXPECT_EQ(tuned.NO_FILL_RETRY_TIME, 10);
  EXPECT_EQ(tuned.ROUND_RETRY_TIME, 5);
  EXPECT_EQ(tuned.PRELOAD_AFTER_TIME["interstitial"], 10);  // ironSource wins over the setting
  EXPECT_EQ(tuned.PRELOAD_AFTER_TIME["video"], 12);
  EXPECT_EQ(tuned.PRELOAD_DELAY["video"], 2);
  EXPECT_EQ(tuned.BANNER_BORDER_OFFSET, -8);
}

// A document passes when its "a" equals the app id, "s" holds a list for this store, and the hooks
// in that list have a pid, a ty and a pr that reads as a number. Null and false count as absent
// for pid and ty. An empty list passes, as it has no hook that could fail.
TEST_F(AdSettings, ValidationCases) {
  auto& lib = lib_ads_v2::load();
  struct Case {
    const char* what;
    Json doc;
    bool valid;
  } cases[] = {
      {"valid", document({hook("admob", "banner", 1)}), true},
      {"empty list", document(Json::array()), true},
      {"numeric a", document({hook("admob", "banner", 1)}, {{"a", 0}}), false},
      {"other app", document({hook("admob", "banner", 1)}, {{"a", "other"}}), false},
      {"no store list", {{"a", "pomsi"}, {"s", {{"play", Json::array()}}}}, false},
      {"store entry not a list", {{"a", "pomsi"}, {"s", {{"windows", {{"p", "admob"}}}}}}, false},
      {"hook without pr", document({{{"p", "admob"}, {"pid", "x"}, {"ty", "banner"}}}), false},
      {"pr not numeric", document({hook("admob", "banner", 1, {{"pr", "soon"}})}), false},
      // Present is enough: a hook whose network reads as no name is dropped later, not the whole document.
      {"p wrong-typed", document({hook("admob", "banner", 1, {{"p", 7}})}), true},
      {"numeric pid", document({hook("admob", "banner", 1, {{"pid", 1234}})}), true},
      {"pid null", document({hook("admob", "banner", 1, {{"pid", nullptr}})}), false},
      {"ty false", document({hook("admob", "banner", 1, {{"ty", false}})}), false},
      {"not an object", Json::array({1, 2}), false},
  };
  // The cases are taken by mutable reference because validate_settings may write to the document
  // it checks, as the text pr further down shows.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lib.validate_settings(c.doc), c.valid);
  }
  set("more_games_app_id", 42);
  Json numeric_a = document({hook("admob", "banner", 1)}, {{"a", 42}});
  EXPECT_TRUE(lib.validate_settings(numeric_a)) << "a number equals a numeric app id";
  Json text_a = document({hook("admob", "banner", 1)}, {{"a", "42"}});
  EXPECT_FALSE(lib.validate_settings(text_a)) << "a text never equals a number";
  set("more_games_app_id", "pomsi");
  // The text "10" is accepted because it reads as a number, and validation puts that number in its
  // place in the document. Later steps can then compare priorities as numbers, where text would
  // put "10" before "2".
  Json text_pr = document({hook("admob", "banner", 1, {{"pr", "10"}})});
  ASSERT_TRUE(lib.validate_settings(text_pr));
  EXPECT_TRUE(text_pr["s"]["windows"][0]["pr"].is_number());
}

TEST_F(AdSettings, TheRoadMapSortsRemapsDropsAndMergesExtras) {
  set("force_show_rewarded", false);
  auto& lib = lib_ads_v2::load();
  // A hook needs its network in this table to reach the road map. mirtal has no hook of its own
  // below, but it is listed because a chartboost hook with a house id is turned into one.
  lib.PROVIDERS = {{"admob", "lib_ads_admob"}, {"vungle", "lib_ads_vungle"}, {"mirtal", "lib_ads_mirtal"},
                   {"chartboost", "lib_ads_chartboost"}, {"mobvista", "lib_ads_mobvista"}};
  lib.settings = document(
      {hook("admob", "rewarded_video", 0, {{"pr", "10"}}),
       hook("admob", "rewarded_video", 2),
       hook("vungle", "rewarded_video", 5, {{"sid", "v1"}, {"par", R"({"cap": 3, "pid": "other"})"}}),
       hook("vungle", "banner", 1, {{"sid", "v2"}}),
       hook("admob", "banner", 2, {{"pid", "b"}}),
       hook("admob", "interstitial", 1, {{"pid", "i"}, {"sid", "s"}}),
       hook("chartboost", "interstitial", 3, {{"tid", "house-7"}}),
       hook("chartboost", "interstitial", 4, {{"tid", ""}}),
       hook("mobvista3", "interstitial", 5),
       hook("mobvista", "interstitial", 6),
       hook("unknown", "interstitial", 7),
       hook("admob", "native", 9),
       hook("admob", "interstitial", 8, {{"par", "{not json"}})},
      {{"h", " change_scene , exit_shop ,, "}});
  // This has to run before parse_settings here: the first hook has its pr as the text "10", and
  // validation makes it the number that the sort and the checks below rely on.
  ASSERT_TRUE(lib.validate_settings(lib.settings));
  lib.parse_settings();
  // The names come from one comma-separated text. Blanks around a name are trimmed and pieces with
  // nothing in them are dropped, so the doubled comma adds no third name.
  EXPECT_EQ(lib.hook_names, (std::set<std::string>{"change_scene", "exit_shop"}));
  EXPECT_FALSE(lib.interstitials_disabled);

  const Json& video = lib.road_map["video"].hooks;
  // The "rewarded_video" hooks are filed under the unit "video". The size is asserted first
  // because the checks that follow index into the list.
  ASSERT_EQ(video.size(), 3u);
  // The document gives the priorities as 10, 2, 5 and the road map holds them as 2, 5, 10, so a
  // low pr comes first.
  EXPECT_EQ(video[0]["pr"], 2);
  EXPECT_EQ(video[1]["pr"], 5);
  EXPECT_EQ(video[2]["pr"], 10);
  // "par" is a JSON object written as text whose keys are merged into the hook. It can add a key,
  // here cap, but does not replace one the hook already has.
  EXPECT_EQ(video[1]["cap"], 3);
  EXPECT_EQ(video[1]["pid"], "vungle_rewarded_video");  // its own pid stays

  std::vector<std::string> inter;
  for (const auto& h : lib.road_map["interstitial"].hooks) inter.push_back(h["p"].get<std::string>());
  // In pr order: admob 1, the chartboost hook with tid "house-7" now as mirtal 3, chartboost 4,
  // one mobvista for the two hooks at 5 and 6, then admob 8. The last one shows that a "par" which
  // does not parse costs the hook nothing. "unknown" at 7 is gone.
  EXPECT_EQ(inter, (std::vector<std::string>{"admob", "mirtal", "chartboost", "mobvista", "admob"}));
  const Json& house = lib.road_map["interstitial"].hooks[1];
  // The remapped house hook takes its tid as both pid and sid, in place of the pid it came with.
  EXPECT_EQ(house["pid"], "house-7");
  EXPECT_EQ(house["sid"], "house-7");

  EXPECT_EQ(lib.providers_data["admob"].init_params["pid"], "admob_interstitial");  // the last interstitial's ids
  // For vungle the sids of all its hooks are gathered into a list, whichever unit they belong to.
  // The order is not by pr: v1 belongs to the hook with 5 and v2 to the one with 1.
  EXPECT_EQ(lib.providers_data["vungle"].init_params["sid"], Json::array({"v1", "v2"}));
  EXPECT_FALSE(lib.road_map.count("panel"));  // the "native" hook joins no unit
  EXPECT_EQ(lib.road_map["interstitial"].counter, 0);
}

// The number 1 and the text "1" both read as "1" and switch the flag on. The text is compared as
// it stands, so a leading blank is not trimmed away, and true does not read as "1".
TEST_F(AdSettings, TheEuFlagIsTheDocumentsEuReadAsText) {
  auto& lib = lib_ads_v2::load();
  struct Case {
    Json eu;
    bool is_eu;
  } cases[] = {{"1", true}, {1, true}, {"0", false}, {" 1", false}, {true, false}, {nullptr, false}};
  for (const auto& c : cases) {
    lib.settings = document({hook("admob", "banner", 1)}, {{"eu", c.eu}});
    lib.parse_settings();
    EXPECT_EQ(lib.is_eu, c.is_eu) << c.eu.dump();
    // gdpr_request lives outside the library object, so parse_settings has to write it in both
    // directions. The "0" row follows two rows that switched it on and would fail if only a yes
    // were stored.
    EXPECT_EQ(lib_ads_utils::gdpr_request, c.is_eu) << c.eu.dump();
  }
}

// With showAds off, force_show_rewarded is what keeps the rewarded hook. The interstitial and
// banner hooks are in the document as well, so their absence afterwards comes from the options and
// not from missing data.
TEST_F(AdSettings, AdsOffKeepOnlyForcedRewardedHooksAndNoHookNames) {
  set("showAds", false);
  set("force_show_rewarded", true);
  auto& lib = lib_ads_v2::load();
  lib.settings = document({hook("admob", "rewarded_video", 1), hook("admob", "interstitial", 1), hook("admob", "banner", 1)});
  lib.parse_settings();
  EXPECT_TRUE(lib.hook_names.empty());
  EXPECT_TRUE(lib.interstitials_disabled);
  // The dropped units get no entry at all, not an empty one. Presence is therefore tested with
  // count(), because indexing the map by a missing name would add it.
  EXPECT_EQ(lib.road_map.size(), 1u);
  EXPECT_TRUE(lib.road_map.count("video"));
  EXPECT_TRUE(lib.ad_unit_enabled("video"));
  EXPECT_FALSE(lib.ad_unit_enabled("banner"));
}

// "uh" is the number of hours an answer stays good, and the text "24" works like the number.
// Without a usable "uh" a download is due at once. A last answer lying 25 hours in the future is
// due too, so a clock that was set back does not hold downloads off.
TEST_F(AdSettings, DownloadsAreDueByHoursSinceTheLastAnswer) {
  auto& lib = lib_ads_v2::load();
  struct Case {
    const char* what;
    Json uh;
    double hours_ago;
    bool debug;
    bool due;
  } cases[] = {{"23 of 24 h", 24, 23, false, false},  {"25 of 24 h", 24, 25, false, true},
               {"uh absent", nullptr, 0.1, false, true}, {"uh text", "24", 23, false, false},
               {"uh not numeric", "day", 1, false, true}, {"clock set back 25 h", 24, -25, false, true},
               {"debug build", 24, 1, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set("debug", c.debug);
    lib.settings = document(Json::array());
    // A null in the table stands for a document without the key; it is not written as a null
    // value.
    if (!c.uh.is_null()) lib.settings["uh"] = c.uh;
    // last_update is in seconds, so 0.1 hours becomes 360 seconds ago. The row with -25 subtracts
    // -90000, which puts the last answer 25 hours ahead of now.
    lib.data = {{"last_update", lib_ads_v2::now() - static_cast<std::int64_t>(c.hours_ago * 3600)}};
    EXPECT_EQ(lib.should_update_settings(), c.due);
  }
  lib.data = Json::object();
  EXPECT_TRUE(lib.should_update_settings());
  set("debug", true);
  // debug is read at two moments. should_update_settings looks at it at the call, as the "debug
  // build" row shows, while the debug parameters depend on what it was when the library was made.
  lib.set_debug_params({{"get_remote_settings_disabled", true}});
  EXPECT_TRUE(lib.should_update_settings()) << "debug was off when the library was made";
  // The library is made again with debug already on, and a new reference is taken because the old
  // one belongs to the library that reset() ended. Now the parameter wins even over data with no
  // last_update.
  lib_ads_v2::reset();
  auto& dbg = lib_ads_v2::load();
  dbg.data = Json::object();
  dbg.set_debug_params({{"get_remote_settings_disabled", true}});
  EXPECT_FALSE(dbg.should_update_settings());
}

TEST_F(AdSettings, TheVersionSentIsTheFirstHooksOrZero) {
  auto& lib = lib_ads_v2::load();
  // The values are 17 and 3, so taking the last hook's version would fail. A list without any "v",
  // and a document without a store list, both give 0 instead of an error.
  lib.settings = document({hook("admob", "banner", 1, {{"v", 17}}), hook("admob", "banner", 2, {{"v", 3}})});
  EXPECT_EQ(lib.get_settings_version(), 17);
  lib.settings = document({hook("admob", "banner", 1)});
  EXPECT_EQ(lib.get_settings_version(), 0);
  lib.settings = {{"a", 1}};
  EXPECT_EQ(lib.get_settings_version(), 0);
}

TEST_F(AdSettings, TheSettingsUrlCarriesItsKeysInOrderAndTheAgeFlag) {
  set("lib_ads_settings_host", "ads.example.com");
  set("admob_mediation", true);
  auto& lib = lib_ads_v2::load();
  lib.settings = document({hook("admob", "banner", 1, {{"v", 4}})});
  // "as" is the reverse of the session's coppa flag: false gives as=1 and true gives as=0. The
  // session is read at each call, so the same library object returns a different address after the
  // change.
  globals().session = {{"coppa", false}};
  auto url = lib.settings_url();
  ASSERT_TRUE(url);
  // rfind with position 0 can match only at the very start, which makes this a test for the
  // beginning of the address. The version 4 is the "v" of the hook set above.
  EXPECT_EQ(url->rfind("https://ads.example.com/ads/get_settings_v3.php?app=pomsi&store=windows&version=4&app_version=1.0&", 0), 0u)
      << *url;
  EXPECT_NE(url->find("&as=1&med=1"), std::string::npos) << *url;
  globals().session = {{"coppa", true}};
  EXPECT_NE(lib.settings_url()->find("&as=0"), std::string::npos);
  set("network_mode", "http://");
  EXPECT_FALSE(lib.settings_url()) << "plain http to a public host is refused";
  set("lib_ads_settings_host", "");
  EXPECT_FALSE(lib.settings_url());
}

TEST_F(AdSettings, LoadingPrefersAValidFileAndFallsBackToTheDefault) {
  auto& lib = lib_ads_v2::load();
  // The file has a single hook with a pid of its own, which tells it apart from the build's
  // default in both halves of the test.
  settings_file(document({hook("admob", "banner", 1, {{"pid", "from-file"}})}));
  lib.load_settings();
  EXPECT_EQ(lib.settings["s"]["windows"][0]["pid"], "from-file");
  settings_file(document({hook("admob", "banner", 1)}, {{"a", "someone-else"}}));
  lib.load_settings();
  // The file now names another app and fails validation. It holds one hook, so more than one hook
  // means that the default was loaded; the settings from the first load are replaced too and do
  // not linger.
  EXPECT_TRUE(lib.settings["s"]["windows"].size() > 1) << "the build's default applies";
}

TEST_F(AdSettings, TheOverrideGivesAReadyIronSourceUnitAndLoadsAMissingOne) {
  set("interstitial_params", {{"ad_unit_ids", {{"exit_shop", {{"p", "ironsource"}, {"sid", "unit-9"}}}}}});
  auto& lib = lib_ads_v2::load();
  lib.PROVIDERS = {{"ironsource", "lib_ads_ironsource"}};
  lib.settings = document({hook("ironsource", "interstitial", 1, {{"sid", "unit-1"}})});
  lib.parse_settings();
  // This is a copy of the road map's hook, and inside this test its name hides the fixture's h.
  Json h = lib.road_map["interstitial"].hooks[0];
  Json same = lib.check_remote_hook_settings_override("change_scene", h);
  EXPECT_EQ(same["sid"], "unit-1");
  // The override is looked up by hook name, so exit_shop gets unit-9 while change_scene above got
  // its hook back with the same unit. That unit is not loaded yet, so the answer carries success
  // false and the call starts one load for it.
  Json over = lib.check_remote_hook_settings_override("exit_shop", h);
  EXPECT_EQ(over["sid"], "unit-9");
  EXPECT_EQ(over["override"], true);
  EXPECT_EQ(over["success"], false);
  EXPECT_EQ(simulated_ads::count("load_interstitial", "ironsource"), 1);
  EXPECT_TRUE(lib.is_override_ad_unit_id("unit-9"));
  EXPECT_FALSE(lib.is_override_ad_unit_id("unit-1"));
  // The override is applied to the returned hook only. Writing it into the road map would make
  // unit-9 the unit for every other hook name as well.
  EXPECT_EQ(lib.road_map["interstitial"].hooks[0]["sid"], "unit-1");
}

// --- the state file -----------------------------------------------------------------

TEST_F(AdSettings, TheStateFileIsWrittenWholeOnEveryChangeAndOnlyThen) {
  auto& lib = lib_ads_v2::load();
  lib.load_data_file();
  // Loading when there is no file must not create one; the first write comes with set_data.
  EXPECT_FALSE(utils::fileExists("lib_ads_data.json"));
  lib.set_data("ads_counter", {{"cnt", 2}});
  // The third argument names a group, so the value lands under history.shop_video and not at the
  // top level. get_data needs the same group to find it again.
  lib.set_data("shop_video", Json::array({1, 2}), std::string("history"));
  auto file = utils::loadTable("lib_ads_data.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["ads_counter"]["cnt"], 2);
  EXPECT_EQ((*file)["history"]["shop_video"], Json::array({1, 2}));
  EXPECT_EQ(lib.get_data("shop_video", std::string("history")), Json::array({1, 2}));
  EXPECT_TRUE(lib.get_data("x", std::string("missing")).is_null());
  // Null stands for data that is not a table. set_data then leaves it alone, and get_data answers
  // null instead of failing.
  lib.data = nullptr;
  lib.set_data("a", 1);  // no table: nothing happens
  EXPECT_TRUE(lib.get_data("a").is_null());
}

TEST_F(AdSettings, BadStateFilesReadAsEmptyAndAreRewrittenAtTheNextChange) {
  const auto path = platform::fs::root(platform::fs::Folder::Documents) / "lib_ads_data.json";
  // The first two are not JSON, one cut short and one binary. The last two parse well but are a
  // list and a text, so a check for parse errors alone would let them through.
  for (const char* bytes : {"{\"last_update\": 17", "\x01\x02\xff binary", "[1, 2, 3]", "\"text\""}) {
    SCOPED_TRACE(bytes);
    // An ofstream does not create missing folders, and the write would then fail without a word.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the library reads them.
    std::ofstream(path, std::ios::binary) << bytes;
    auto& lib = lib_ads_v2::load();
    // The value put in memory first shows that loading a bad file replaces the data with an empty
    // object and does not simply leave it as it was.
    lib.data = {{"kept", true}};
    lib.load_data_file();
    EXPECT_EQ(lib.data, Json::object());
    lib.set_data("last_update", 5);
    EXPECT_EQ(utils::loadTable("lib_ads_data.json").value_or(Json()), Json({{"last_update", 5}}));
    lib_ads_v2::reset();
  }
}

// --- utilities ----------------------------------------------------------------------

TEST_F(AdSettings, TestDevicesByStore) {
  const auto list = platform::fs::root(platform::fs::Folder::Resource) / "lib_ads/test_devices.json";
  auto lists = utils::loadTable("lib_ads/test_devices.json", platform::fs::Folder::Resource);
  // Without this the huawei and play lists could match below merely because both were empty.
  ASSERT_TRUE(lists) << list;
  EXPECT_EQ(lib_ads_utils::get_test_devices(std::string("huawei")), lib_ads_utils::get_test_devices(std::string("play")));
  EXPECT_TRUE(lib_ads_utils::get_test_devices(std::string("windows")).empty());
  EXPECT_FALSE(lib_ads_utils::get_admob_test_device_id()) << "no device id on this platform";
}

TEST_F(AdSettings, TheStatusLogSendsDisplaysAndClicksOnly) {
  auto& lib = lib_ads_v2::load();
  // log() is given only a category and an action. The hook name in the event comes from these
  // fields, the interstitial one for interstitial actions and the video one for rewarded ones.
  lib.last_interstitial_hookname = "exit_shop";
  lib.last_interstitial_xp_mode = "position";
  lib.last_video_hookname = "shop_video";
  struct Case {
    const char* category;
    const char* action;
    std::vector<std::string> events;
    const char* hook;
  } cases[] = {{"ads_mirtal", "interstitial_displayed", {"interstitial_displayed"}, "exit_shop"},
               {"ads_admob", "interstitial_displayed", {"interstitial_displayed", "ad_displayed"}, "exit_shop"},
               {"ads_admob", "rewarded_displayed", {"rewarded_displayed", "ad_displayed"}, "shop_video"},
               {"ads_admob", "rewarded_clicked", {"rewarded_clicked"}, "shop_video"},
               {"ads_admob", "interstitial_load", {}, ""},
               {"", "interstitial_displayed", {}, ""}};
  // A display through ads_admob sends a second event, ad_displayed, while one through ads_mirtal
  // does not. A click sends one event and a load sends none.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.action);
    h->events("analytics_event");
    // Events pile up over the cases, so the count taken here marks where this case's own events
    // begin.
    const std::size_t before = events("analytics_event").size();
    lib_ads_utils::log({{"category", c.category}, {"action", c.action}});
    std::vector<std::string> sent;
    for (std::size_t i = before; i < events("analytics_event").size(); ++i) {
      const Json& e = events("analytics_event")[i];
      sent.push_back(e["log_name"].get<std::string>());
      EXPECT_EQ(e["log_params"]["hook_name"], c.hook);
      // Compared with a condition, so the check works both ways: xp_mode has to be there for
      // ads_mirtal and has to be missing for the others.
      EXPECT_EQ(e["log_params"].contains("xp_mode"), std::string(c.category) == "ads_mirtal");
    }
    EXPECT_EQ(sent, c.events);
  }
  set("lib_ads_logging_disabled", true);
  // The option was set after the library was made, so the utilities are loaded again before the
  // next log call.
  lib_ads_utils::load();
  const std::size_t before = events("analytics_event").size();
  lib_ads_utils::log({{"category", "ads_admob"}, {"action", "rewarded_displayed"}});
  EXPECT_EQ(events("analytics_event").size(), before);
}

TEST_F(AdSettings, TheAdvertisingIdIsReplacedOnceThenKept) {
  // The uuid field tells whether the stored id was made by this code. False marks an id to be
  // replaced; after the replacement it is true, and the id is then kept.
  ASSERT_TRUE(utils::saveTable({{"adid", "old-id"}, {"uuid", false}}, "adid.json"));
  settings_file(document(Json::array()));
  start();
  auto first = utils::loadTable("adid.json");
  ASSERT_TRUE(first);
  EXPECT_NE((*first)["adid"], "old-id");
  EXPECT_EQ((*first)["uuid"], true);
  EXPECT_EQ(globals().session["adid_removed"], true);
  const Json kept = (*first)["adid"];
  lib_ads_v2::reset();
  start();
  EXPECT_EQ(utils::loadTable("adid.json").value()["adid"], kept);
  // One id over both starts: the second start found uuid true and did not ask for another.
  EXPECT_EQ(platform::plugins::nativeutils().uuids_made(), 1);

  // An object without an id makes a new one.
  ASSERT_TRUE(utils::saveTable({{"uuid", true}}, "adid.json"));
  lib_ads_v2::reset();
  start();
  EXPECT_TRUE(utils::loadTable("adid.json").value()["adid"].is_string());
}

TEST_F(AdSettings, NoLineOrEventShowsTheAdvertisingId) {
  std::vector<std::string> lines;
  platform::log::set_echo(false);
  settings_file(document({hook("admob", "rewarded_video", 1)}));
  set("debug", true);
  auto& lib = start(14000);
  // Has to hold before the next line, since reading through an empty ADID is undefined.
  ASSERT_TRUE(lib_ads_utils::ADID);
  const std::string id = *lib_ads_utils::ADID;
  // Each event is searched as its whole text, so an id in a nested field would be found as well.
  for (const auto& e : events("analytics_event")) EXPECT_EQ(e.dump().find(id), std::string::npos);
  for (const auto& e : events("lib_ads_v2_event")) EXPECT_EQ(e.dump().find(id), std::string::npos);
  for (const auto& l : platform::log::recent()) EXPECT_EQ(l.find(id), std::string::npos) << l;
  (void)lib;
}

TEST_F(AdSettings, TheRoadMapsDebugLinesShowOnlyTheLastCharactersOfEveryId) {
  set("debug", true);
  auto& lib = lib_ads_v2::load();
  lib.PROVIDERS = {{"ironsource", "lib_ads_ironsource"}, {"admob", "lib_ads_admob"}};
  lib.settings = document({hook("ironsource", "rewarded_video", 1, {{"pid", "is-app-key-0123456789"}, {"sid", "RewardedUnit"}}),
                           hook("admob", "interstitial", 2, {{"pid", "ca-app-pub-1111/2222"}, {"tid", "unit-abcdef"}})});
  // Clears what was logged earlier, so the checks below see the lines of parse_settings alone.
  platform::log::clear();
  lib.parse_settings();
  EXPECT_TRUE(platform::log::contains("road map video"));
  // The key ends in 6789, and those four characters are all that is left of it behind the stars.
  EXPECT_TRUE(platform::log::contains("****6789"));
  for (const char* id : {"is-app-key-0123456789", "RewardedUnit", "ca-app-pub-1111/2222", "unit-abcdef"})
    EXPECT_FALSE(platform::log::contains(id)) << id;
  EXPECT_EQ(lib.road_map["video"].hooks[0]["pid"], "is-app-key-0123456789") << "only the printout is masked";
}


}  // namespace
