// Remote values: acceptance rules, A/B assignments, pack switches and the
// seasonal answer of the maker's endpoint.
#include "core_fixture.hpp"
#include "game/core/remote_values.hpp"
#include "game/core/utils.hpp"
#include "platform/anim/timers.hpp"
#include "platform/log/log.hpp"

namespace {

class RemoteTest : public CoreTest {
 protected:
  std::vector<Json> ab_logged;
  platform::input::ListenerId relay = 0;
  void SetUp() override {
    CoreTest::SetUp();
    configure();
    relay = platform::input::bus().add("analytics_event", [this](const Json& ev) {
      if (ev["log_name"] == "ab_assignment") ab_logged.push_back(ev["log_params"]);
      return false;
    });
  }
  // The bus and the timers outlast a single test. The handler holds this, so it has to go before
  // the fixture does, and a pending time-out must not fire in the next test.
  void TearDown() override {
    platform::input::bus().remove(relay);
    platform::anim::timers().reset();
    CoreTest::TearDown();
  }
  // Starts from base settings, an empty session and a connected service, so a case that calls it
  // again is not touched by values an earlier one applied. The build values set here are the ones
  // a refused remote value must leave in place, such as 1 for level_xp_factor.
  void configure() {
    Json s = base_settings();
    s["firebase_remote_config"] = true;
    s["item_packs"] = {{"christmas", false}, {"halloween", false}};
    s["remote_item_packs"] = {"christmas", "halloween"};
    s["level_xp_factor"] = 1;
    s["minigame_double_coins_factor"] = 2;
    s["minigame_coins_round_up"] = false;
    s["ui_params"] = {{"build", true}};
    settings::load(s);
    globals().session = Json::object();
    // The service as the start-up hands it over (the plugin's stand-in behind it).
    auto& rc = globals().services.remote_config;
    rc.init = [] { platform::plugins::remote_config().init(); };
    rc.fetch = [](std::function<void(const std::string&)> cb) { platform::plugins::remote_config().fetch(cb); };
    rc.value = [](std::string_view key, std::string_view kind) {
      return platform::plugins::remote_config().get_value(key, kind);
    };
  }
  void remote(Json values) {
    auto& rc = platform::plugins::remote_config();
    rc.set_values(std::move(values));
    rc.init();
  }
};

}  // namespace

TEST_F(RemoteTest, AcceptanceRules) {
  // Remote values mostly come as text and are checked by key. level_xp_factor must be above zero,
  // so "1.5" replaces the build's 1 but "0" and "-2" do not; the double coins factor takes 3 and
  // refuses 4; a switch takes true, false, 1 or 0 but not "yes".
  struct Case {
    const char* key;
    Json remote;
    Json expected;  // the setting afterwards
  } cases[] = {
      {"level_xp_factor", "1.5", 1.5},
      {"level_xp_factor", "0", 1},
      {"level_xp_factor", "-2", 1},
      {"level_xp_factor", "lots", 1},
      {"minigame_coins_factor", "3", 3},
      {"minigame_free_continue_count", "0", nullptr},
      {"minigame_coins_round_up", "true", true},
      {"minigame_coins_round_up", "1", true},
      {"minigame_coins_round_up", "yes", false},
      {"minigame_assist", "false", false},
      {"minigame_ramp", "0", false},
      {"minigame_double_coins_factor", "3", 3},
      {"minigame_double_coins_factor", "4", 2},
      {"minigame_double_coins_factor", "two", 2},
      {"minigame_coins_mult", "{\"minigame_golf\":2}", {{"minigame_golf", 2}}},
      {"minigame_coins_mult", "[1,2]", {1, 2}},
      {"minigame_coins_mult", "5", nullptr},
      {"minigame_coins_mult", "", nullptr},
      {"ui_params", "{\"shop_button_big\":true}", {{"shop_button_big", true}}},
      {"ui_params", "5", {{"build", true}}},          // a parameter set must be a map
      {"ui_params", "\"text\"", {{"build", true}}},
      {"ui_params", "not json", {{"build", true}}},
      {"ui_params", "false", {{"build", true}}},
      {"price_factors", "{\"clothes\":1.2}", {{"clothes", 1.2}}},
      {"discounted_locked_diamonds_prices", true, true},
      {"discounted_locked_diamonds_prices", "0", false},
      {"time_between_ads", "90", 90},
      {"ab_experiments", "[1,2]", {1, 2}},  // kept whatever it decodes to
      {"ab_experiments", "7", 7},
      {"ab_experiments", "false", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.remote.dump());
    configure();
    remote({{c.key, c.remote}});
    remote_values::apply_remote_values();
    const Json* v = settings::get(c.key);
    // A null expectation means the key must be absent afterwards, as with "5" for
    // minigame_coins_mult, which has no build value to fall back on.
    if (c.expected.is_null()) EXPECT_FALSE(v);
    else {
      ASSERT_TRUE(v);
      EXPECT_EQ(*v, c.expected);
    }
  }
  configure();
  platform::log::clear();
  settings::set("debug", true);
  remote({{"ui_params", "{broken"}});
  remote_values::apply_remote_values();
  EXPECT_TRUE(platform::log::contains("ui_params is not a valid json"));
  // Every refusal names its key.
  for (auto [key, value] : {std::pair{"level_xp_factor", "0"}, std::pair{"minigame_coins_round_up", "yes"},
                            std::pair{"ui_params", "false"}, std::pair{"minigames_order", "null"},
                            std::pair{"ab_experiments", "false"}, std::pair{"minigame_coins_mult", ""}}) {
    // Loads the settings afresh, which is why debug is set again for each pair.
    configure();
    settings::set("debug", true);
    platform::log::clear();
    remote({{key, value}});
    remote_values::apply_remote_values();
    // Text that decodes to nothing or false reads as no JSON value.
    EXPECT_TRUE(platform::log::contains(std::string("rejected: ") + key) ||
                platform::log::contains(std::string(key) + " is not a valid json"))
        << key << " = " << value;
  }
}

TEST_F(RemoteTest, WithoutTheServiceNothingIsAskedAndTheStartGoesOn) {
  globals().services.remote_config = {};
  remote({{"level_xp_factor", "1.5"}});
  bool went_on = false;
  remote_values::load_firebase_remote_config([&] { went_on = true; });
  EXPECT_TRUE(went_on) << "at once, as a failed fetch";
  EXPECT_EQ(*settings::get("level_xp_factor"), 1);
}

TEST_F(RemoteTest, TimeBetweenAdsReachesTheAdLayer) {
  double told = 0;
  globals().services.set_min_time_between_ads = [&](double s) { told = s; };
  remote({{"time_between_ads", "45"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(told, 45);
}

TEST_F(RemoteTest, MinigameOrderGoesToTheSession) {
  Json variable;
  int fixed = 0;
  globals().services.set_scene_variable = [&](const std::string& name, const Json& v) {
    EXPECT_EQ(name, "refresh_minigames_order");
    variable = v;
  };
  globals().services.fix_minigame_levels = [&] {
    EXPECT_EQ(variable, true) << "the menu is flagged for a re-sort before the levels are fixed";
    ++fixed;
  };
  remote({{"minigames_order", "[\"minigame_golf\",\"minigame_2048\"]"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(globals().session["minigames_order"], Json::array({"minigame_golf", "minigame_2048"}));
  EXPECT_EQ(variable, true);
  EXPECT_EQ(fixed, 1);
  // Read back from disk, since the order must outlast the run that received it.
  EXPECT_EQ(utils::loadTable("session.dat").value()["minigames_order"].size(), 2u);
}

TEST_F(RemoteTest, ItemPacksFromTheRemoteObject) {
  // A pack may be an object with an enabled field or a bare boolean. With the object form, a
  // further field such as autoenabled_field lands in item_packs_params.
  remote({{"item_packs", "{\"christmas\":{\"enabled\":true,\"autoenabled_field\":\"x\"},\"easter\":true}"}});
  globals().session["halloween_enabled"] = true;
  remote_values::apply_remote_values();
  EXPECT_EQ(globals().session["christmas_enabled"], true);
  EXPECT_EQ(globals().session["halloween_enabled"], false);  // missing from the object
  EXPECT_EQ((*settings::get("item_packs_params"))["christmas"]["autoenabled_field"], "x");

  remote({{"item_packs", "{\"christmas\":false,\"halloween\":true}"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(globals().session["christmas_enabled"], false);
  EXPECT_EQ(globals().session["halloween_enabled"], true);
  // The remote answer changes the session switches; this call copies them into the item_packs
  // setting.
  remote_values::apply_stored_remote_settings();
  EXPECT_EQ((*settings::get("item_packs"))["halloween"], true);

  // Not an object, or no item_packs in the build: nothing changes.
  remote({{"item_packs", "[true]"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(globals().session["halloween_enabled"], true);
  globals().mirtal_settings.erase("item_packs");
  remote({{"item_packs", "{\"halloween\":false}"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(globals().session["halloween_enabled"], true);
}

TEST_F(RemoteTest, StoredPackSwitches) {
  int checks = 0;
  globals().services.set_check_flag = [&] { ++checks; };
  // Both packs are switched on, but halloween_disabled_by_user outweighs halloween_enabled, so
  // that pack ends up off.
  globals().session = {{"christmas_enabled", true}, {"halloween_enabled", true}, {"halloween_disabled_by_user", true}};
  remote_values::apply_stored_remote_settings();
  EXPECT_EQ((*settings::get("item_packs"))["christmas"], true);
  EXPECT_EQ((*settings::get("item_packs"))["halloween"], false);
  EXPECT_EQ(checks, 1);

  // In a debug build the override wins and is copied into the switch.
  settings::set("debug", true);
  globals().session["christmas_debug_override"] = false;
  remote_values::apply_stored_remote_settings();
  EXPECT_EQ((*settings::get("item_packs"))["christmas"], false);
  EXPECT_EQ(globals().session["christmas_enabled"], false);
}

TEST_F(RemoteTest, AbAssignmentsLoggedOnce) {
  remote({{"ui_params", "{\"ab_exp_name\":\"exp1\",\"ab_exp_var\":\"b\"}"}});
  remote_values::apply_remote_values();
  remote_values::apply_remote_values();  // the next start: already logged
  ASSERT_EQ(ab_logged.size(), 1u);
  EXPECT_EQ(ab_logged[0], (Json{{"experiment_id", "exp1"}, {"variant_id", "b"}}));
  // Same experiment, new variant: the session keeps the variant under the experiment's name, so b
  // turning into c is logged again and replaces the old entry.
  remote({{"ui_params", "{\"ab_exp_name\":\"exp1\",\"ab_exp_var\":\"c\"}"}});
  remote_values::apply_remote_values();
  ASSERT_EQ(ab_logged.size(), 2u);
  EXPECT_EQ(globals().session["ab_assignments"], (Json{{"exp1", "c"}}));

  std::vector<std::string> forwarded;
  settings::set("singular_enabled", true);
  globals().services.singular_log_event = [&](const std::string& name, const Json&) {
    forwarded.push_back(name);
    return true;
  };
  // Two notations are mixed: a plain experiment and variant pair, and an object holding both ids
  // under a key of its own. exp1 with c is already recorded, so two of the three are new and the
  // log grows from 2 to 4.
  remote({{"ab_experiments", "{\"exp2\":\"a\",\"k\":{\"experiment_id\":\"exp3\",\"variant_id\":7},\"exp1\":\"c\"}"}});
  remote_values::apply_remote_values();
  EXPECT_EQ(ab_logged.size(), 4u);
  // The variant arrived as the number 7 and is recorded as text.
  EXPECT_EQ(globals().session["ab_assignments"]["exp3"], "7");
  EXPECT_EQ(forwarded.size(), 2u);
  EXPECT_FALSE(remote_values::log_ab_assignment(nullptr, "x"));
  EXPECT_EQ(remote_values::log_ab_assignments("not an object"), 0);
}

TEST_F(RemoteTest, ContinuationRunsOnceAfterTheEvent) {
  std::vector<std::string> order;
  // Captures the local order by reference, so the handler is removed before the test ends.
  auto id = platform::input::bus().add("firebase_remote_config_event", [&](const Json& ev) {
    order.push_back("event:" + ev["action"].get<std::string>());
    return false;
  });
  for (Json values : {Json(), Json{{"level_xp_factor", "2"}}}) {
    order.clear();
    platform::plugins::remote_config().reset();
    platform::plugins::remote_config().set_values(values);
    remote_values::load_firebase_remote_config([&] { order.push_back("continue"); });
    platform::anim::timers().update(61000);  // the time-out passes after the answer
    // A second "continue" here would mean that the time-out had run the continuation again.
    EXPECT_EQ(order, (std::vector<std::string>{"event:update", "continue"})) << values;
  }
  EXPECT_EQ(*settings::get("level_xp_factor"), 2);
  EXPECT_TRUE(globals().utils.log_ab_assignment);
  platform::input::bus().remove(id);

  settings::set("firebase_remote_config", false);
  int runs = 0;
  // With the setting off the continuation runs before the call returns, with no timer update
  // needed.
  remote_values::load_firebase_remote_config([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST_F(RemoteTest, SeasonalAnswerOfTheEndpoint) {
  settings::set("firebase_remote_config", false);
  int requests = 0, checks = 0;
  globals().services.request_remote_config = [&] { ++requests; };
  globals().services.set_check_flag = [&] { ++checks; };
  remote_values::seasonal_request();
  EXPECT_EQ(requests, 1);
  platform::input::bus().dispatch("remote_config_event",
                                  {{"status", "refresh"}, {"response", {{"xmas", "1"}, {"popup", "christmas_7"}, {"t", 1}}}});
  // The text "1" under xmas becomes the christmas switch, and the popup name goes to both the
  // session and the settings. The pack's autoenabled_field takes the same name, which ties the
  // pack to that popup.
  EXPECT_EQ(globals().session["christmas_enabled"], true);
  EXPECT_EQ(globals().session["promotion_popup"], "christmas_7");
  EXPECT_EQ(*settings::get("promotion_popup"), "christmas_7");
  EXPECT_EQ((*settings::get("item_packs"))["christmas"], true);
  EXPECT_EQ((*settings::get("item_packs_params"))["christmas"],
            (Json{{"enabled", true}, {"autoenabled_field", "christmas_7"}}));
  EXPECT_EQ(checks, 1);
  // Only the first answer counts.
  platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}, {"response", {{"xmas", "0"}}}});
  EXPECT_EQ(globals().session["christmas_enabled"], true);
}

TEST_F(RemoteTest, RemotePopupNameCannotOverwriteSessionKeys) {
  settings::set("firebase_remote_config", false);
  // "music" is the name of a session field, "../x" has characters a popup name may not hold, and 5
  // is not text. In each case the earlier promo_1 stays.
  for (const Json& popup : {Json("music"), Json("../x"), Json(5)}) {
    SCOPED_TRACE(popup.dump());
    platform::log::clear();
    globals().session = {{"promotion_popup", "promo_1"}};
    remote_values::seasonal_request();
    platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}, {"response", {{"popup", popup}}}});
    EXPECT_EQ(globals().session["promotion_popup"], "promo_1");
    EXPECT_TRUE(platform::log::contains("promotion popup name refused"));
  }
}

TEST_F(RemoteTest, EndpointIgnoredWithRemoteValuesOrWhenDisabled) {
  // The endpoint's answer is not taken while firebase_remote_config is on, so the event below has
  // no effect.
  remote_values::seasonal_request();  // firebase_remote_config on
  platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}, {"response", {{"xmas", "1"}}}});
  EXPECT_FALSE(globals().session.contains("christmas_enabled"));
  EXPECT_EQ((*settings::get("item_packs"))["christmas"], false);

  configure();
  settings::set("firebase_remote_config", false);
  settings::set("disable_remote_config", true);
  settings::set("promotion_popup", "build_1");
  // The stored promo_2 must not replace the build's build_1 while remote configuration is
  // disabled.
  globals().session = {{"promotion_popup", "promo_2"}};
  remote_values::seasonal_request();
  EXPECT_EQ(platform::input::bus().count("remote_config_event"), 0u);
  EXPECT_EQ(*settings::get("promotion_popup"), "build_1");
}

TEST_F(RemoteTest, ErrorAnswerChangesNothing) {
  settings::set("firebase_remote_config", false);
  globals().session = {{"christmas_enabled", false}};
  remote_values::seasonal_request();
  // Taken after seasonal_request, so the comparison covers the error answer alone.
  Json before = globals().session;
  platform::input::bus().dispatch("remote_config_event", {{"status", "error"}, {"info", "timeout"}});
  EXPECT_EQ(globals().session, before);
}
