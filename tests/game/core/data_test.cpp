// The transcribed tables: settings keys, constants, analytics catalogue,
// session keys and remote values, read through their one loader.
#include <set>

#include "core_fixture.hpp"
#include "game/core/constants.hpp"
#include "game/core/record.hpp"
#include "game/core/remote_values.hpp"
#include "game/core/session.hpp"
#include "game/core/utils.hpp"

using Folder = platform::fs::Folder;

TEST_F(CoreTest, SettingsCatalogueHoldsEveryKeyOnce) {
  const Json& keys = settings::catalogue()["keys"];
  // At least the keys the game had when this was written; modules add theirs.
  ASSERT_GE(keys.size(), 192u);
  // A set drops duplicates, so equal sizes below mean that no key is listed twice.
  std::set<std::string> names;
  for (const Json& e : keys) names.insert(e["key"].get<std::string>());
  EXPECT_EQ(names.size(), keys.size());
  EXPECT_EQ(settings::catalogue()["endpoint_answer_keys"].size(), 10u);
}

TEST_F(CoreTest, SettingsFallbacksWhenAbsent) {
  struct Case {
    const char* key;
    Json expected;
  } cases[] = {
      {"ads_offset", 50},
      {"design_game_width", 360},
      {"design_game_height", 570},
      {"lib_system_ui_min_api", 29},
      {"default_language", 1},
      {"orientation", "portrait"},
      {"banner_size", "BANNER"},
      {"cmp_provider", "google_ump"},
      {"parental_gate_mode", "hard"},
      {"cmp_init_timeout", 10000},
      {"exit_shop_max_per_hour", 99},
      {"change_scene_max_counter", 7},
      {"ironsource_demandOnly", true},
      {"showAds", false},
      {"network_mode", "https://"},
      {"interstitial_paid_params", {{"xp_backfill_only", "paid"}}},
      {"ui_params", Json::object()},
      {"remote_item_packs", Json::array()},
  };
  for (const auto& c : cases) {
    auto f = settings::fallback(c.key);
    // Has to be an ASSERT: the next check dereferences the result, which must not happen when
    // there is no fallback.
    ASSERT_TRUE(f) << c.key;
    EXPECT_EQ(*f, c.expected) << c.key;
  }
  // Keys without a value of their own when absent.
  for (const char* key : {"targetPlatform", "gaId", "promotion_popup", "rate_after_first_run", "show_crosspromo_icon"})
    EXPECT_FALSE(settings::fallback(key)) << key;
}

TEST_F(CoreTest, SettingsReadersApplyFallbacksAndNumericText) {
  // base_settings() does not set banner_width, so 320 is the fallback. Text that holds a number is
  // read as that number ("300" gives 300), and text that does not ("wide") gives the fallback
  // again.
  EXPECT_EQ(settings::number("banner_width"), 320);
  settings::set("banner_width", "300");
  EXPECT_EQ(settings::number("banner_width"), 300);
  settings::set("banner_width", "wide");
  EXPECT_EQ(settings::number("banner_width"), 320);
  settings::set("minigame_double_coins_factor", "3");
  EXPECT_EQ(settings::number("minigame_double_coins_factor"), 3);
  settings::set("minigame_double_coins_factor", "x");
  EXPECT_EQ(settings::number("minigame_double_coins_factor"), 2);
  // Zero is a value like any other: the fallback replaces absent or unreadable entries, not a "0".
  settings::set("christmas_price_factor", "0");
  EXPECT_EQ(settings::number("christmas_price_factor"), 0);
  EXPECT_EQ(settings::text("network_mode"), "https://");
  EXPECT_TRUE(settings::flag("ironsource_demandOnly"));
  // The fallback of this key is true, so this shows that a stored false wins over it and is not
  // taken for absent.
  settings::set("ironsource_demandOnly", false);
  EXPECT_FALSE(settings::flag("ironsource_demandOnly"));
  // A parameter set of the wrong type reads as an empty map.
  settings::set("ui_params", "not a map");
  EXPECT_TRUE(settings::params("ui_params").is_object());
  EXPECT_TRUE(settings::params("ui_params").empty());
}

TEST_F(CoreTest, MandatoryKeysAreChecked) {
  EXPECT_TRUE(settings::missing_mandatory(base_settings()).empty());
  Json build = base_settings();
  build.erase("sku");
  // Switching rateDialog on makes rate_after_days mandatory as well. The result therefore names
  // the erased key and the one that became necessary, and the comparison also fixes their order.
  build["rateDialog"] = true;
  auto missing = settings::missing_mandatory(build);
  EXPECT_EQ(missing, (std::vector<std::string>{"sku", "rate_after_days"}));
  // An incomplete build makes load() return false, and the log names the key that is lacking.
  EXPECT_FALSE(settings::load(build));
  EXPECT_TRUE(platform::log::contains("sku"));
  // The shipped build is complete.
  EXPECT_TRUE(settings::load_build());
  EXPECT_EQ(settings::text("session_data_file"), "session.dat");
}

TEST_F(CoreTest, CredentialsNeverPrintInTheClear) {
  settings::set("singular_secret", "s3cr3t-value");
  settings::set("gameanalytics_secret_key", "ga-secret");
  // print_r() writes nothing unless debug is set. Without this line the two checks that the
  // secrets are absent from the log would pass without testing anything.
  settings::set("debug", true);
  Json shown = settings::redacted(globals().mirtal_settings);
  EXPECT_EQ(shown["singular_secret"], "<redacted>");
  EXPECT_EQ(globals().mirtal_settings["singular_secret"], "s3cr3t-value");  // the setting keeps its value
  utils::print_r(globals().mirtal_settings, "Settings:");
  EXPECT_TRUE(platform::log::contains("[singular_secret] => <redacted>"));
  EXPECT_FALSE(platform::log::contains("s3cr3t-value"));
  EXPECT_FALSE(platform::log::contains("ga-secret"));
}

TEST_F(CoreTest, ConstantsTable) {
  const Json& c = constants::table();
  // An exact count, unlike the lower bound on the settings keys: whoever adds or removes a
  // constant has to change this number too.
  EXPECT_EQ(c.size(), 106u);
  EXPECT_EQ(c["rv_name_speedup_milking"], "spedup_milking_video");
  EXPECT_EQ(c["use_room_speciffic_shop"], false);
  EXPECT_EQ(c["get_sick_timeout"], Json::array({600, 900}));
  EXPECT_EQ(c["time_multiplier"], 0.01);
  EXPECT_EQ(c["default_character_event_id"], "main_character");
  EXPECT_EQ(c["debug_scaling"], false);
  EXPECT_EQ(c["priority_food"], 25);
  // The table is fetched again after the change, so the check holds whether or not c still refers
  // to the current one.
  constants::set_debug_scaling(true);
  EXPECT_EQ(constants::table()["debug_scaling"], true);
}

TEST_F(CoreTest, ConstantsFollowTheLimitAndTheScreen) {
  // Only the loaded copy is edited here. The resource file stays as it is, and build() works on
  // the table it is given.
  auto raw = utils::loadTable("core/constants.json", Folder::Resource);
  ASSERT_TRUE(raw);
  (*raw)["status_critical_limit"] = 30;
  // The three priorities follow status_critical_limit: with the limit raised to 30 they are all
  // 30, while the table in the test above has priority_food at 25. The other two arguments
  // describe the screen and feed the character's horizontal limits.
  const Json& c = constants::build(*raw, -20, 360);  // a screen wider than the content area
  EXPECT_EQ(c["priority_food"], 30);
  EXPECT_EQ(c["priority_sleep"], 30);
  EXPECT_EQ(c["priority_play"], 30);
  EXPECT_EQ(c["char_min_x"], 50);
  EXPECT_EQ(c["char_max_x"], 270);
}

TEST_F(CoreTest, AnalyticsCatalogueKeepsTheSpellings) {
  auto cat = utils::loadTable("core/analytics_events.json", Folder::Resource);
  ASSERT_TRUE(cat);
  // An event is looked up by name and subsystem together, so the right name under another
  // subsystem does not count. A miss returns a null Json, which equals none of the expected lists,
  // has size 0 and contains nothing for in_array(), so the checks below fail instead of throwing.
  auto params_of = [&](const std::string& name, int subsystem) {
    for (const Json& e : (*cat)["events"])
      if (e["name"] == name && e["subsystem"] == subsystem) return e["params"];
    return Json();
  };
  EXPECT_EQ(params_of("language_choosen", 12), Json::array({"language_name"}));
  // Only the one parameter is looked for, so others may join the event freely. The double l in
  // "ballance" is what is being checked: correcting it in the catalogue breaks this test.
  EXPECT_TRUE(utils::in_array("new_currency_ballance", params_of("spend_virtual_currency", 5)));
  EXPECT_TRUE(utils::in_array("currency_ballance", params_of("out_of_virtual_currency", 12)));
  EXPECT_EQ(params_of("time_manipulated", 1), Json::array({"was_manipulated"}));
  EXPECT_EQ(params_of("ab_assignment", 1), Json::array({"experiment_id", "variant_id"}));
  EXPECT_EQ(params_of("rewarded_video_speedup", 12).size(), 4u);
  EXPECT_EQ((*cat)["formed"].size(), 4u);
}

TEST_F(CoreTest, SessionAndRemoteValueTables) {
  std::set<std::string> keys;
  // Entries without a "key" member are passed over. contains() has to come first, because
  // operator[] on a const Json must not be given an absent key.
  for (const Json& e : session::catalogue()["keys"])
    if (e.contains("key")) keys.insert(e["key"].get<std::string>());
  for (const char* k : {"music", "language_index", "first_run", "active_days", "ab_assignments", "install_type_source"})
    EXPECT_TRUE(keys.count(k)) << k;
  const Json& rows = remote_values::table()["keys"];
  // Stops the test on a wrong count, since rows are read by position below. The order matters as
  // well: a row inserted near the front shifts index 3 and index 15 onto other keys.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows.front()["key"], "level_xp_factor");
  EXPECT_EQ(rows[3]["key"], "minigame_double_coins_factor");
  EXPECT_EQ(rows.back()["key"], "ab_experiments");
  EXPECT_EQ(rows[15]["kind"], "boolean");
}
