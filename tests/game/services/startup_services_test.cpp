// Consent, the analytics and remote-value wrapper, attribution, the install
// type and the engagement milestones, each against its stand-in plugin on a
// stepped clock.
#include "services_fixture.hpp"

#include <stdexcept>

#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/lib_install_type.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/attribution.hpp"
#include "platform/plugins/consent.hpp"
#include "platform/plugins/install_referrer.hpp"

namespace {

using platform::plugins::attribution;
using platform::plugins::firebase;
using platform::plugins::google_ump;
using platform::plugins::sfbx;

// Common ground for the suites below. Install type and the referrer plugin are reset before and
// after each test, so their state cannot pass from one test to the next, and both event recordings
// start before a test body runs.
class StartupServices : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    lib_install_type::reset();
    platform::plugins::install_referrer().reset();
    // Milestone counting ignores most events in the tutorial, so it starts switched off; the one
    // test about the tutorial turns it on.
    lib_stats::store().tutorial_mode = false;
    // Makes the plugins available. With this off, consent answers "CMP plugin not available" and
    // attribution does not start.
    settings::set("kestroEnterprise", true);
    h->record("lib_cmp_event");
    h->record("analytics_event");
  }
  void TearDown() override {
    lib_install_type::reset();
    platform::plugins::install_referrer().reset();
    ServicesTest::TearDown();
  }
  // Returns the parameters of the events with this log name, oldest first. The recording covers
  // the whole test, so a second run inside one test adds to the first run's entries instead of
  // replacing them.
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (const Json& e : h->events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e["log_params"]);
    return out;
  }
  // Turns on what the disabled cases below switch off one by one, so that init gets as far as the
  // provider.
  void consent_settings(const char* provider) {
    settings::set("show_cmp", true);
    settings::set("showAds", true);
    settings::set("cmp_provider", provider);
  }
  // Starts consent and returns the results the callback got.
  std::shared_ptr<std::vector<Json>> start_consent() {
    // The callback may run on a later clock step, after this function has returned. Its own copy
    // of the shared pointer keeps the vector alive until then.
    auto got = std::make_shared<std::vector<Json>>();
    lib_cmp::init({[got](const Json& r) { got->push_back(r); }});
    return got;
  }
  // Searches the log kept so far. A check that something is absent needs a log clear first if an
  // earlier step could have written the same words.
  static bool logged(std::string_view needle) { return platform::log::contains(needle); }
};

// --- consent -------------------------------------------------------------------

TEST_F(StartupServices, ConsentThatIsNotAskedAnswersAtOnceWithItsReason) {
  struct Case {
    Json settings;
    const char* info;
  };
  // The rows reach one check after another. In the third row force_show_rewarded keeps consent
  // going although showAds is off, which is why it fails on the provider and not with "Ads
  // disabled". The loop restores no settings between rows, so each row has to name the values it
  // depends on.
  const Case cases[] = {
      {{{"show_cmp", false}, {"showAds", true}}, "CMP disabled"},
      {{{"show_cmp", true}, {"showAds", false}, {"force_show_rewarded", false}}, "Ads disabled"},
      {{{"show_cmp", true}, {"showAds", false}, {"force_show_rewarded", true}, {"cmp_provider", "other"}},
       "CMP disabled (bad provider)"},
      {{{"show_cmp", true}, {"showAds", true}, {"cmp_provider", "google_ump"}, {"kestroEnterprise", false}},
       "CMP plugin not available"},
      {{{"show_cmp", true}, {"showAds", true}, {"cmp_provider", "sfbx"}, {"cmp_sfbx_appkey", ""}},
       "CMP disabled (missing setting cmp_sfbx_appkey)"},
  };
  for (const Case& c : cases) {
    lib_cmp::reset();
    const std::size_t before = h->events("lib_cmp_event").size();
    for (auto& [k, v] : c.settings.items()) settings::set(k, v);
    auto got = start_consent();
    // No clock step has run yet, so the callback was called inside init.
    ASSERT_EQ(got->size(), 1u) << c.info;
    EXPECT_EQ(got->front(), (Json{{"result", "failed"}, {"info", c.info}}));
    // Eleven seconds go past the ten-second time-out. If the answer had not stopped that timer, a
    // second event would be recorded here.
    h->advance(11000);
    ASSERT_EQ(h->events("lib_cmp_event").size(), before + 1) << c.info << ": no time-out event after an answer";
    EXPECT_EQ(h->events("lib_cmp_event").back(), (Json{{"phase", "init"}, {"name", "lib_cmp_event"}}));
  }
}

TEST_F(StartupServices, AGoogleAnswerAfterTheTimeOutStillReachesTheCallback) {
  consent_settings("google_ump");
  // The answer is due at 12 s, after the time-out at 10 s. The checks stand at 10.1 s, with only
  // the time-out raised, and at 12.1 s, when the real answer is in.
  google_ump().configure({{"answer_ms", 12000}});
  auto got = start_consent();
  h->advance(10100);
  ASSERT_EQ(h->events("lib_cmp_event").size(), 1u);
  EXPECT_EQ(h->events("lib_cmp_event")[0].value("timeout", false), true);
  // The time-out is announced on the event bus alone; the callback keeps waiting for the provider.
  EXPECT_TRUE(got->empty());
  h->advance(2000);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0], (Json{{"result", "success"}, {"consent_status", "OBTAINED"}, {"can_request_ads", true}}));
  ASSERT_EQ(h->events("lib_cmp_event").size(), 2u);
  EXPECT_FALSE(h->events("lib_cmp_event")[1].contains("timeout"));
  EXPECT_TRUE(lib_cmp::is_consent_given());
  EXPECT_TRUE(lib_cmp::is_subject_to_gdpr());
}

TEST_F(StartupServices, AFailedGoogleStartIsRetriedOnItsScheduleAndAtResume) {
  consent_settings("google_ump");
  settings::set("lib_ads_wait_consent", true);
  // Each init call takes the next result from this list: the first start and two retries fail, the
  // third retry succeeds.
  google_ump().configure({{"results", {"failed", "failed", "failed", "success"}}});
  auto got = start_consent();
  h->advance(100);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0]["result"], "failed");
  EXPECT_FALSE(lib_cmp::can_display_ads()) << "ads wait for consent";
  // 100 + 59800 = 59900 ms is just short of the first retry's minute; the 300 ms step below goes
  // past it.
  h->advance(59800);
  EXPECT_EQ(google_ump().find("init").size(), 1u);
  h->advance(300);
  EXPECT_EQ(google_ump().find("init").size(), 2u) << "first retry after a minute";
  // The wait doubles for the second retry. After 119800 ms it is still pending, and 300 ms more
  // bring it.
  h->advance(119800);
  EXPECT_EQ(google_ump().find("init").size(), 2u);
  h->advance(300);
  EXPECT_EQ(google_ump().find("init").size(), 3u) << "second retry two minutes later";
  // Back from the background while the third waits: it runs at once.
  h->advance(1000);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  // Counted straight after the dispatch with no clock step between, so the resume event runs the
  // waiting retry itself.
  EXPECT_EQ(google_ump().find("init").size(), 4u);
  h->advance(100);
  // Four init calls but a count of three: the first start is not a retry.
  EXPECT_EQ(lib_cmp::retry_count(), 3);
  EXPECT_EQ(h->events("lib_cmp_event").back(), (Json{{"phase", "init"}, {"retry", 3}, {"name", "lib_cmp_event"}}));
  EXPECT_EQ(got->size(), 1u) << "retries never call the callback";
  EXPECT_TRUE(lib_cmp::can_display_ads());
  EXPECT_TRUE(logged("retry 3: success"));
}

TEST_F(StartupServices, ARetryRunEarlyTakesThePlaceOfTheWaitingOne) {
  consent_settings("google_ump");
  google_ump().configure({{"results", {"failed", "failed", "success"}}});
  start_consent();
  h->advance(100);
  // Brings the clock to 30.1 s, halfway through the first wait, and the retry is then run by hand.
  h->advance(30000);
  lib_cmp::retry_google_ump();
  h->advance(100);
  ASSERT_EQ(google_ump().find("init").size(), 2u);
  // The minute the first failure asked for passes: that retry has already run.
  h->advance(30000);
  // The clock is at 60.2 s, past the moment the first failure had scheduled. A timer left running
  // would have made this the third init call.
  EXPECT_EQ(google_ump().find("init").size(), 2u);
  EXPECT_EQ(lib_cmp::retry_count(), 1);
  // The second failure's two minutes count from the early retry.
  h->advance(90000);
  // The clock is at 150.2 s, about two minutes after the early retry at 30.1 s. A wait counted
  // from the original schedule would end only near 180 s.
  EXPECT_EQ(google_ump().find("init").size(), 3u);
  EXPECT_EQ(lib_cmp::retry_count(), 2);
}

TEST_F(StartupServices, ARetryThatFindsConsentAlreadyThereStopsQuietly) {
  consent_settings("google_ump");
  google_ump().configure({{"results", {"failed"}}});
  start_consent();
  h->advance(100);
  const std::size_t events = h->events("lib_cmp_event").size();
  // The status is stored while the retry is waiting. When its minute ends it reads this file and
  // gives up: no init call, no event and no step of the retry count.
  platform::fs::write_file("google_ump_state.json", platform::fs::Folder::Documents, R"({"consent_status":"OBTAINED"})");
  h->advance(60100);
  EXPECT_EQ(google_ump().find("init").size(), 1u);
  EXPECT_EQ(h->events("lib_cmp_event").size(), events);
  EXPECT_EQ(lib_cmp::retry_count(), 0);
}

TEST_F(StartupServices, ConsentAnswerThatIsNoRecordFailsClearly) {
  consent_settings("google_ump");
  google_ump().configure({{"results", {"not_a_record"}}});
  auto got = start_consent();
  h->advance(100);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0], (Json{{"result", "failed"}, {"info", "consent answer is not a record"}}));
  EXPECT_TRUE(logged("answered with no record"));
  // 100 + 60100 = 60200 ms, just past the first retry's minute.
  h->advance(60100);
  EXPECT_EQ(google_ump().find("init").size(), 2u) << "retried like any failure";
}

TEST_F(StartupServices, GoogleQueriesFollowTheStoredStatus) {
  consent_settings("google_ump");
  settings::set("lib_ads_wait_consent", true);
  struct Case {
    const char* status;
    bool gdpr, given;
  };
  // Each row gives a stored status and the two answers expected from it. NOT_REQUIRED counts as
  // consent given although the user is not subject to the rules; a status that is not recognised
  // says no to both questions.
  for (const Case& c : {Case{"REQUIRED", true, false}, Case{"OBTAINED", true, true}, Case{"NOT_REQUIRED", false, true},
                        Case{"SOMETHING", false, false}}) {
    lib_cmp::reset();
    // Written after the reset and before load(), so that load() finds this row's status and not
    // the previous one's.
    platform::fs::write_file("google_ump_state.json", platform::fs::Folder::Documents,
                             Json{{"consent_status", c.status}}.dump());
    lib_cmp::load();
    EXPECT_EQ(lib_cmp::is_subject_to_gdpr(), c.gdpr) << c.status;
    EXPECT_EQ(lib_cmp::is_consent_given(), c.given) << c.status;
    EXPECT_EQ(lib_cmp::is_consent_accepted(), c.given) << c.status;
    EXPECT_EQ(lib_cmp::can_display_ads(), c.given) << c.status;
  }
  settings::set("lib_ads_wait_consent", false);
  // The stored status is still SOMETHING, for which the last row got false. Only the waiting
  // setting differs, so that setting alone makes the status matter.
  EXPECT_TRUE(lib_cmp::can_display_ads()) << "without waiting the default answers";
  EXPECT_TRUE(lib_cmp::is_privacy_options_required());
  lib_cmp::show_gdpr_settings();
  EXPECT_EQ(google_ump().find("show_privacy_options_form").size(), 1u);
}

TEST_F(StartupServices, ConsentIsRememberedOnTheNextStart) {
  consent_settings("google_ump");
  google_ump().configure({{"answer_ms", 2000}});
  auto got = start_consent();
  h->advance(2100);
  ASSERT_EQ(got->size(), 1u);
  // A new run: the provider finds the consent it stored and answers at once.
  lib_cmp::reset();
  // The two-second delay is set again on purpose. An answer within the 50 ms below can then come
  // only from the stored consent, not from a fast provider.
  google_ump().configure({{"answer_ms", 2000}});
  // Read before init, so the status comes from what the first run stored.
  EXPECT_EQ(google_ump().get_consent_status(), "OBTAINED");
  got = start_consent();
  h->advance(50);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0]["consent_status"], "OBTAINED");
}

TEST_F(StartupServices, SfbxOutsideTheEuNeedsNoConsentForAds) {
  consent_settings("sfbx");
  settings::set("cmp_sfbx_appkey", "appkey-123456");
  settings::set("lib_ads_wait_consent", true);
  sfbx().configure({{"is_subject_to_gdpr", false}});
  auto got = start_consent();
  h->advance(100);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0], (Json{{"result", "success"}, {"is_gdpr", false}}));
  // Waiting for consent is on and none was given. Ads are allowed because the provider says the
  // user is not subject to the rules.
  EXPECT_TRUE(lib_cmp::can_display_ads());
  EXPECT_FALSE(lib_cmp::is_privacy_options_required());
  // Only the last two characters are kept: appkey-123456 is recorded as ****56.
  EXPECT_EQ(sfbx().find("init")[0].args["app_key"], "****56") << "the key is masked in the record";
}

TEST_F(StartupServices, SfbxInTheEuShowsItsNoticeAndTheSettingsButton) {
  consent_settings("sfbx");
  settings::set("cmp_sfbx_appkey", "appkey-123456");
  sfbx().configure({{"consentables", {"ads", "analytics"}}});
  lib_cmp::InitParams p;
  p.settings_button = true;
  p.display_consent = true;
  lib_cmp::init(p);
  h->advance(100);
  ASSERT_TRUE(lib_cmp::settings_button());
  // This first display comes from display_consent in the init parameters. The one after the tap is
  // the second, and its settings flag tells the two apart.
  EXPECT_EQ(sfbx().find("display_consent").size(), 1u);
  EXPECT_EQ(lib_cmp::get_all_consentables(), (Json{"ads", "analytics"}));
  EXPECT_TRUE(h->tap("cmp_settings_button"));
  ASSERT_EQ(sfbx().find("display_consent").size(), 2u);
  EXPECT_EQ(sfbx().find("display_consent")[1].args["settings"], true);
  lib_cmp::destroy();
  EXPECT_FALSE(lib_cmp::settings_button());
}

// The settings button's guard: while check_enabled says no, neither the
// press nor its release does anything; once it says yes a tap opens the form.
TEST_F(StartupServices, ASettingsButtonThatIsNotEnabledIgnoresTheWholeTap) {
  consent_settings("sfbx");
  settings::set("cmp_sfbx_appkey", "appkey-123456");
  // The callbacks below capture these locals by reference, so changing enabled later reaches the
  // button without a new init. destroy() ends the test while the locals still exist.
  bool enabled = false;
  int began = 0, ended = 0;
  lib_cmp::InitParams p;
  p.settings_button = true;
  p.button_def.check_enabled = [&enabled] { return enabled; };
  p.button_def.on_began = [&began] { ++began; };
  p.button_def.on_ended = [&ended] { ++ended; };
  lib_cmp::init(p);
  h->advance(100);
  ASSERT_TRUE(lib_cmp::settings_button());
  h->tap("cmp_settings_button");
  EXPECT_TRUE(sfbx().find("display_consent").empty()) << "a disabled button opens nothing";
  EXPECT_EQ(began, 0);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(lib_cmp::settings_button()->xScale, 1.0f);
  enabled = true;
  h->tap("cmp_settings_button");
  // Exactly one display in total, so the refused tap was not kept and replayed once the button was
  // enabled.
  ASSERT_EQ(sfbx().find("display_consent").size(), 1u);
  EXPECT_EQ(sfbx().find("display_consent")[0].args["settings"], true);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  lib_cmp::destroy();
}

TEST_F(StartupServices, DebugRunsPrintTheProvidersOwnEventsUntilDestroyed) {
  consent_settings("sfbx");
  settings::set("cmp_sfbx_appkey", "appkey-123456");
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug" : "release");
    // Each pass starts with a fresh module, no stored sfbx state and an empty log. Without that,
    // the consent stored in the first pass could keep the notice from showing in the second.
    lib_cmp::reset();
    platform::fs::remove("sfbx_state.json", platform::fs::Folder::Documents);
    platform::log::clear();
    settings::set("debug", debug);
    start_consent();
    h->advance(100);
    // Comparing with debug itself covers both passes: the line must be missing in the first and
    // present in the second. The searched text has no closing brace, so it matches whatever fields
    // follow the action.
    EXPECT_EQ(logged(R"(cmp_event: {"action":"present_notice")"), debug);
    EXPECT_EQ(logged(R"(firebase consent: {"analytics_storage":"denied"})"), debug) << "the notice is up before any answer";
    EXPECT_EQ(logged(R"(cmp_event: {"action":"consent_changed")"), debug);
  }
  lib_cmp::destroy();
  platform::log::clear();
  // debug is still true from the last pass, so the missing line can only be due to destroy().
  platform::input::bus().dispatch("cmp_event", Json{{"action", "present_notice"}});
  EXPECT_FALSE(logged("cmp_event")) << "destroy stops the listener";
  EXPECT_TRUE(lib_cmp::is_consent_given()) << "queries keep working";
}

// --- analytics and remote values ----------------------------------------------------------

TEST_F(StartupServices, AFetchAnsweringAfterItsTimeOutIsDropped) {
  firebase().set_values({{"k", "5"}});
  // The fetch answers after 65 s, past its 60 s time-out. The checks stand at 59.9 s with no
  // result, at 60.1 s with the time-out and at 66.1 s after the late answer.
  firebase().configure({{"fetch_ms", 65000}});
  lib_firebase::load();
  lib_firebase::init_remote_config();
  std::vector<std::pair<std::string, std::string>> got;
  lib_firebase::fetch_remote_config([&](const std::string& r, const std::string& i) { got.emplace_back(r, i); });
  h->advance(59900);
  EXPECT_TRUE(got.empty());
  h->advance(200);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (std::pair<std::string, std::string>{"failed", "fetch timeout"}));
  h->advance(6000);
  EXPECT_EQ(got.size(), 1u);
  // Only the late callback is dropped. The value can still be read, and the text "5" comes back as
  // the number 5.
  EXPECT_EQ(lib_firebase::get_remote_config_value("k", "integer"), Json(5));
}

TEST_F(StartupServices, InTheSimulatorAFetchFailsBeforeItReturns) {
  globals().is_simulator = [] { return true; };
  lib_firebase::load();
  std::vector<std::string> got;
  lib_firebase::fetch_remote_config([&](const std::string& r, const std::string&) { got.push_back(r); });
  // No clock step has run, so the callback was called before fetch_remote_config returned. A
  // caller must be ready for that.
  EXPECT_EQ(got, (std::vector<std::string>{"failed"}));
  EXPECT_EQ(lib_firebase::get_remote_config_value("k", "string"), std::nullopt);
}

TEST_F(StartupServices, NotInitializedSilencesEveryCallAnalyticsIncluded) {
  // The wording of the error matters: a message containing "not initialized" switches the whole
  // wrapper off, while other errors are only reported.
  firebase().configure({{"errors", {{"fetch_and_activate", "firebase app not initialized"}}}});
  firebase().set_values({{"k", "1"}});
  lib_firebase::load();
  globals().utils.firebase = true;
  auto& sink = platform::plugins::analytics();
  sink.clear();
  // This event has to reach the sink first, or the unchanged count after the switch-off would
  // prove nothing.
  utils::logEvent("before", Json{{"a", 1}});
  EXPECT_EQ(sink.find("event").size(), 1u);
  std::vector<std::string> got;
  lib_firebase::fetch_remote_config([&](const std::string& r, const std::string&) { got.push_back(r); });
  EXPECT_EQ(got, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(logged("LIB_FIREBASE: WARNING: firebase.fetch_and_activate - firebase not initialized, firebase disabled: "
                     "firebase app not initialized"));
  // Clears the warning just checked, so that the later search covers only the calls made after the
  // switch-off.
  platform::log::clear();
  utils::logEvent("after", Json{{"a", 1}});
  EXPECT_EQ(sink.find("event").size(), 1u) << "analytics are off with the rest";
  EXPECT_EQ(lib_firebase::get_remote_config_value("k", "integer"), std::nullopt);
  EXPECT_FALSE(logged("WARNING"));
  // One event from before and one from after the switch-off: only the plugin is cut off, not the
  // bus.
  EXPECT_EQ(h->events("analytics_event").size(), 2u) << "the bus still hears every event";
}

TEST_F(StartupServices, OnlyTheFirstOtherFailureIsReported) {
  // Two different calls fail here. The first prints its error, "quota", and uses up the single
  // report, so "busy" is never printed.
  firebase().configure({{"errors", {{"set_cache_expiration", "quota"}, {"deny_consent_mode_v2", "busy"}}}});
  lib_firebase::load();
  lib_firebase::set_remote_config_cache_expiration(5);
  lib_firebase::deny_consent_mode_v2();
  EXPECT_TRUE(logged("LIB_FIREBASE: WARNING: firebase.set_cache_expiration failed (further failures not printed): quota"));
  EXPECT_FALSE(logged("busy"));
  // The used-up report does not hide this kind of failure: it is still printed, and it switches
  // the wrapper off.
  firebase().configure({{"errors", {{"get_value", "not initialized"}}}});
  lib_firebase::get_remote_config_value("k", "string");
  EXPECT_TRUE(logged("WARNING: firebase.get_value - firebase not initialized, firebase disabled: not initialized"));
  EXPECT_TRUE(lib_firebase::switched_off());
}

TEST_F(StartupServices, InstallationDataGoesByMailOnlyInDebugBuilds) {
  firebase().configure({{"installation_id", "inst-abcdef-42"}, {"installation_auth_token", "tok-secret-99"}});
  lib_firebase::load();
  std::vector<std::string> opened;
  // Collects the links instead of opening them; returning true reports the link as opened.
  platform::native::set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // debug is not set yet, so this call shows no alert and asks the plugin for nothing. The count
  // of one get_installation_id call further down depends on that.
  lib_firebase::send_installation_data_to_email("dev@example.org");
  h->advance(100);
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  settings::set("debug", true);
  lib_firebase::send_installation_data_to_email("dev@example.org");
  h->advance(100);
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Firebase installation data");
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Cancel", "SEND"}));
  // Buttons are numbered from 1 in the order shown, so 2 is SEND and 1 would be Cancel.
  platform::native::answer(alerts[0].handle, 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("inst-abcdef-42"), std::string::npos);
  EXPECT_EQ(opened[0].find("secret-99"), std::string::npos) << "the auth token is not mailed whole";
  EXPECT_EQ(firebase().find("get_installation_id").size(), 1u) << "nothing was asked outside debug builds";
  // The record of plugin calls must not hold even the start of the token, whereas the mail was
  // searched for its tail.
  for (const auto& c : firebase().calls()) EXPECT_EQ(c.args.dump().find("tok-secret"), std::string::npos);
  // The opener refers to the local vector opened, so it has to be removed before the test returns.
  platform::native::set_url_opener(nullptr);
}

// --- attribution ---------------------------------------------------------------------------

class Attribution : public StartupServices {
 protected:
  // The base set-up runs first, then the switch and both credentials are set, which lets
  // lib_singular::init start the plugin.
  void SetUp() override {
    StartupServices::SetUp();
    settings::set("singular_enabled", true);
    settings::set("singular_api_key", "api-key-000111");
    settings::set("singular_secret", "secret-000222");
  }
  // Names of the logged events in the order they were sent. Impressions are recorded under another
  // call name and do not appear here.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const auto& c : attribution().find("log_event")) out.push_back(c.args.value("name", ""));
    return out;
  }
};

TEST_F(Attribution, WithoutPluginOrCredentialsInitStaysUndone) {
  settings::set("singular_secret", "");
  lib_singular::init({true});
  EXPECT_FALSE(lib_singular::initialized());
  EXPECT_TRUE(attribution().find("init").empty());
  settings::set("singular_secret", "secret-000222");
  lib_singular::init({true});
  EXPECT_TRUE(lib_singular::initialized()) << "a later call may start it";
  // Once started, the module ignores further init calls, so it has to be reset before a start
  // without the plugin can be tried.
  lib_singular::reset();
  settings::set("kestroEnterprise", false);
  lib_singular::init({true});
  EXPECT_FALSE(lib_singular::initialized());
  EXPECT_FALSE(lib_singular::log_event("x"));
}

TEST_F(Attribution, TheStartRecordCarriesTheLimitAndMasksTheCredentials) {
  struct Case {
    std::optional<bool> limit;
    Json field;
  };
  // The limit has three states. True and false are sent as the texts "true" and "false"; when it
  // is not set the field reads as null and no set_limit_data_sharing call is made.
  for (const Case& c : {Case{true, "true"}, Case{false, "false"}, Case{std::nullopt, nullptr}}) {
    // The reset also empties the plugin's call record, which is why exactly one init call is found
    // in each pass.
    lib_singular::reset();
    lib_singular::init({c.limit});
    lib_singular::init({true});  // a second call does nothing
    ASSERT_EQ(attribution().find("init").size(), 1u);
    const Json start = attribution().find("init")[0].args;
    EXPECT_EQ(start.value("limit_data_sharing", Json()), c.field);
    EXPECT_EQ(start["api_key"], "****11");
    EXPECT_EQ(start["api_secret"], "****22");
    EXPECT_EQ(attribution().find("set_limit_data_sharing").size(), c.limit ? 1u : 0u);
    if (c.limit) {
      EXPECT_EQ(attribution().get_limit_data_sharing(), *c.limit);
    }
  }
}

TEST_F(Attribution, FirstOpenGoesOutOncePerInstall) {
  lib_singular::init({true});
  ASSERT_EQ(sent(), (std::vector<std::string>{"first_open"}));
  const Json file = *utils::loadTable(lib_singular::kFile);
  // The event data travels as JSON text, so it is parsed before its _timestamp is compared. Both
  // must be the same moment: the one in the file is the one that was sent.
  EXPECT_EQ(Json::parse(attribution().find("log_event")[0].args["data"].get<std::string>())["_timestamp"],
            file["first_open"]);
  // A reset forgets the state in memory and leaves the file on disk, so the next init behaves like
  // a second run of the same install.
  lib_singular::reset();
  lib_singular::init({true});
  EXPECT_TRUE(sent().empty()) << "the next run finds the file";
  lib_singular::reset();
  platform::fs::write_file(lib_singular::kFile, platform::fs::Folder::Documents, "{trunc");
  lib_singular::init({true});
  EXPECT_EQ(sent(), (std::vector<std::string>{"first_open"})) << "an unreadable file counts as a first start";
}

TEST_F(Attribution, ALoadedPluginTakesEventsBeforeItStarts) {
  EXPECT_FALSE(lib_singular::log_event("early_retained")) << "nothing is loaded yet";
  // Loading is enough to send events; init is not needed for that. Before this call log_event
  // returns false and the event is lost, not queued, as the final list of sent events shows.
  lib_singular::load();
  EXPECT_TRUE(lib_singular::log_event("early_retained"));
  EXPECT_TRUE(lib_singular::log_impression("ironsource", {{"revenue", 0.01}}));
  EXPECT_EQ(sent(), (std::vector<std::string>{"early_retained"}));
  EXPECT_EQ(attribution().find("ironsource_impression").size(), 1u);
  lib_singular::init({true});
  EXPECT_EQ(sent(), (std::vector<std::string>{"early_retained", "first_open"})) << "nothing was held back for the start";
  EXPECT_TRUE(lib_singular::log_event("x"));
  EXPECT_FALSE(lib_singular::log_event(""));
  // The whole argument record is compared: without parameters no data field is added.
  EXPECT_EQ(attribution().find("log_event").back().args, (Json{{"name", "x"}}));
  // Another source name and a null record are both refused, so the impression count below stays at
  // one.
  EXPECT_FALSE(lib_singular::log_impression("unity", {{"revenue", 1}}));
  EXPECT_FALSE(lib_singular::log_impression("ironsource", nullptr));
  EXPECT_EQ(attribution().find("ironsource_impression").size(), 1u);
}

TEST_F(Attribution, DeviceAttributionIsRaisedAsATable) {
  h->record("singular_device_attribution");
  struct Case {
    Json sent, raised;
  };
  // JSON text is parsed and a table is passed on as it is. A number or text that does not parse
  // becomes an empty table, so listeners receive a table in each of these cases.
  for (const Case& c : {Case{R"({"network":"Organic"})", {{"network", "Organic"}}},
                        Case{{{"network", "ads"}}, {{"network", "ads"}}}, Case{12, Json::object()},
                        Case{"not json", Json::object()}}) {
    lib_singular::reset();
    attribution().configure({{"device_attribution", c.sent}, {"attribution_ms", 500}});
    lib_singular::init({true});
    // The answer is due 500 ms after init, so 600 ms is enough to have it.
    h->advance(600);
    EXPECT_EQ(h->events("singular_device_attribution").back()["data"], c.raised) << c.sent.dump();
    EXPECT_EQ(lib_singular::device_attribution(), c.raised);
  }
}

TEST_F(Attribution, ConsentRecordChoosesTheLimit) {
  // Only the status OBTAINED, in upper or lower case, starts without a limit. NOT_REQUIRED,
  // REQUIRED and a record with no status all start with the limit on.
  for (const auto& [status, limit] : std::vector<std::pair<Json, Json>>{
           {"OBTAINED", nullptr}, {"obtained", nullptr}, {"NOT_REQUIRED", "true"}, {"REQUIRED", "true"}, {nullptr, "true"}}) {
    lib_singular::reset();
    Json consent = Json::object();
    if (!status.is_null()) consent["consent_status"] = status;
    lib_singular::init_with_cmp_data(consent);
    EXPECT_EQ(attribution().find("init")[0].args.value("limit_data_sharing", Json()), limit) << status.dump();
  }
}

TEST_F(Attribution, TheOptionalListenersWorkWhenSwitchedOn) {
  // Both listeners are switched on before init, and only events named in singular_forwarded_events
  // are passed on from analytics.
  lib_singular::on_ads_event_enabled = true;
  lib_singular::on_analytics_event_enabled = true;
  settings::set("singular_forwarded_events", Json::array({"level_up"}));
  lib_singular::init({true});
  auto& bus = platform::input::bus();
  // Four network ads and the house video below make five displayed ads. The counter therefore
  // sends its event for the first and the fifth, while ad_displayed goes out four times.
  for (int i = 0; i < 4; ++i) bus.dispatch("interstitial_event", {{"action", "displayed"}, {"provider", "admob"}});
  bus.dispatch("video_event", {{"action", "displayed"}, {"provider", "mirtal"}});
  bus.dispatch("analytics_event", {{"log_name", "level_up"}, {"log_params", {{"level", {{"value", 3}, {"kind", "integer"}}}}}});
  // This name is not in the forwarded list, so level_up stays the last event sent.
  bus.dispatch("analytics_event", {{"log_name", "other"}, {"log_params", Json::object()}});
  auto names = sent();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ads_displayed_01"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ads_displayed_05"), 1) << "the fifth ad, a house ad, counts";
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_displayed"), 4) << "house ads send no ad_displayed";
  EXPECT_EQ(names.back(), "level_up");
  // The parameter arrives as a record with value and kind. Only the value is forwarded, as text: 3
  // becomes "3".
  EXPECT_EQ(Json::parse(attribution().find("log_event").back().args["data"].get<std::string>())["level"], "3");
  EXPECT_EQ(lib_singular::singular_data()["ads_counter"]["cnt"], 5);
}

// --- install type -----------------------------------------------------------------------------

TEST_F(StartupServices, AttributionTypesAndNetworks) {
  struct Case {
    Json attribution;
    const char* type;
    std::optional<std::string> network;
  };
  // An is_organic flag wins over a network that would be paid on its own. A network name
  // containing "organic" in any case is organic, and "Cross Promo" counts as crosspromo in spite
  // of its space. A network of "null" means none, and network_name is then not consulted; partner
  // is used when there is no network key.
  const Case cases[] = {
      {{{"is_organic", "true"}, {"network", "AdNet"}}, "organic", "AdNet"},
      {{{"network", "Google ORGANIC Search"}}, "organic", "Google ORGANIC Search"},
      {{{"network", "Cross Promo"}}, "crosspromo", "Cross Promo"},
      {{{"network", "AdNet"}}, "paid", "AdNet"},
      {{{"network", ""}, {"network_name", "AdNet"}}, "organic", std::nullopt},
      {{{"network", "null"}, {"network_name", "AdNet"}}, "organic", std::nullopt},
      {{{"partner", "AdNet"}}, "paid", "AdNet"},
      {Json::object(), "organic", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lib_install_type::get_singular_type(c.attribution), c.type) << c.attribution.dump();
    EXPECT_EQ(lib_install_type::get_network(c.attribution), c.network) << c.attribution.dump();
  }
  // An input that is not a table has no type at all, unlike an empty table, which is organic.
  EXPECT_EQ(lib_install_type::get_singular_type(5), std::nullopt);
}

TEST_F(StartupServices, ReferrersAreReadAndSorted) {
  // A utm_source starting with one of these prefixes is crosspromo even when utm_medium says
  // organic, as in the org.pomsi.other row.
  settings::set("house_package_prefixes", Json::array({"org.pomsi."}));
  struct Case {
    const char* referrer;
    const char* type;
    const char* keys;
    std::optional<std::string> source;
  };
  // An encoded referrer is decoded before it is split, so the first two rows give the same result.
  // A gclid key makes the install paid, and a source that fits no other rule gives "other". Keys
  // are reported sorted, so utm_medium comes before utm_source whatever their order in the text.
  // "(not set)" is still returned as the source although the type is unknown.
  const Case cases[] = {
      {"utm_source=google-play&utm_medium=organic", "organic", "utm_medium,utm_source", "google-play"},
      {"utm_source%3Dgoogle-play%26utm_medium%3Dorganic", "organic", "utm_medium,utm_source", "google-play"},
      {"gclid=&utm_source=x", "paid", "gclid,utm_source", "x"},
      {"utm_source=org.pomsi.other&utm_medium=organic", "crosspromo", "utm_medium,utm_source", "org.pomsi.other"},
      {"utm_campaign=mg", "crosspromo", "utm_campaign", std::nullopt},
      {"utm_source=newsletter", "other", "utm_source", "newsletter"},
      {"utm_source=(not set)", "unknown", "utm_source", "(not set)"},
      {"", "unknown", "(empty)", std::nullopt},
      {"hello", "unknown", "(no params)", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lib_installed_apps::get_install_type(c.referrer), c.type) << c.referrer;
    auto [keys, source] = lib_install_type::get_referrer_info(c.referrer);
    EXPECT_EQ(keys, c.keys) << c.referrer;
    EXPECT_EQ(source, c.source) << c.referrer;
  }
}

TEST_F(StartupServices, WithoutThePluginTheReferrerAnswersNotAvailableLater) {
  std::vector<Json> got;
  lib_installed_apps::get_install_referrer([&](const Json& r) { got.push_back(r); });
  // The answer is put off to a later frame, so a caller can finish its own set-up after the call
  // returns.
  EXPECT_TRUE(got.empty());
  h->frames(2);
  EXPECT_EQ(got, (std::vector<Json>{{{"error", "not_available"}}}));
}

// The referrer's callback runs once: an answer after the time-out is not
// passed on, a plugin that raises answers before the call returns and its
// time-out never follows, and a "null" address is an empty referrer.
TEST_F(StartupServices, TheReferrerCallbackRunsOnceWhateverThePluginDoes) {
  settings::set("targetPlatform", "play");
  auto& plugin = platform::plugins::install_referrer();
  std::vector<Json> got;
  auto collect = [&got](const Json& r) { got.push_back(r); };

  // The time-out of 100 ms comes before the answer at 300 ms, and the 500 ms step covers both.
  // Only the time-out may reach the callback.
  plugin.configure({{"referrerUrl", "utm_source=x"}, {"answer_ms", 300}});
  lib_installed_apps::get_install_referrer(collect, 100);
  h->advance(500);
  EXPECT_EQ(got, (std::vector<Json>{{{"error", "timeout"}}}));
  EXPECT_EQ(plugin.find("referrer_answer").size(), 1u) << "the plugin did answer, late";

  got.clear();
  plugin.configure({{"answer", "throw"}});
  lib_installed_apps::get_install_referrer(collect, 100);
  EXPECT_EQ(got, (std::vector<Json>{{{"error", "not_available"}}}));
  h->advance(300);
  // 300 ms go past the 100 ms time-out. A timer left running after the early answer would add a
  // second entry.
  EXPECT_EQ(got.size(), 1u);

  got.clear();
  plugin.configure({{"referrerUrl", "null"}, {"appInstallTime", 1700000000}});
  lib_installed_apps::get_install_referrer(collect);
  h->frames(2);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["referrer"], "");
}

// With attribution's credentials, as Attribution sets them.
class InstallType : public Attribution {
 protected:
  void SetUp() override {
    Attribution::SetUp();
    settings::set("targetPlatform", "play");
    // The first start is now, so a test begins inside the period in which attribution answers are
    // logged; one test moves it 49 hours back to leave that period.
    globals().session = {{"first_run", globals().now_seconds()}};
  }
  Json& ses() { return globals().session; }
  void referrer(Json answer) {
    platform::plugins::install_referrer().configure(std::move(answer));
  }
  // The answer is configured before init because it arrives ms milliseconds after the plugin
  // starts.
  void attribution_in(Json data, double ms) {
    attribution().configure({{"device_attribution", std::move(data)}, {"attribution_ms", ms}});
    lib_singular::init({true});
  }
};

TEST_F(InstallType, FirstRunWaitsForTheAttribution) {
  // An error from the referrer leaves the decision to the attribution alone.
  referrer({{"answer", "error"}});
  lib_install_type::start();
  // Nothing is logged until the remote values are in, so without this call the checks below would
  // find no entry.
  lib_install_type::set_remote_config_loaded();
  EXPECT_TRUE(lib_install_type::waiting());
  attribution_in({{"network", "Organic"}}, 1200);
  h->advance(1300);
  auto logs = analytics("install_type_organic");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["wait_result"], "answer");
  // The measured wait follows the clock's steps, so it is compared with a tolerance of 40 ms.
  EXPECT_NEAR(logs[0]["wait_ms"].get<double>(), 1200, 40);
  EXPECT_EQ(logs[0]["source"], "singular");
  EXPECT_EQ(ses()["install_type"], "organic");
  EXPECT_EQ(ses()["install_type_singular_waited"], true);
  EXPECT_FALSE(ses().contains("install_type_referrer")) << "an error stores nothing";
  ASSERT_EQ(analytics("singular_attribution").size(), 1u);
  EXPECT_EQ(analytics("singular_attribution")[0]["answer_n"], 1);
  // A later run: no wait, logged at once.
  lib_install_type::reset();
  // The session outlives the module's reset. It already holds the type and the note that the wait
  // took place, which is why this start does not wait again.
  lib_install_type::start();
  lib_install_type::set_remote_config_loaded();
  logs = analytics("install_type_organic");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[1]["wait_result"], "none");
  EXPECT_EQ(logs[1]["wait_ms"], 0);
}

TEST_F(InstallType, ALateAnswerThatChangesTheTypeLogsAgain) {
  referrer({{"answer", "silent"}});
  lib_install_type::start();
  lib_install_type::set_remote_config_loaded();
  // The wait has run out by now, as the result "late" below shows. With neither source answering
  // there is still no type to log.
  h->advance(5100);
  EXPECT_TRUE(analytics("install_type_paid").empty()) << "no decision yet";
  attribution_in({{"network", "AdNet"}}, 0);
  h->frames(2);
  auto logs = analytics("install_type_paid");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["wait_result"], "late");
  EXPECT_GT(logs[0]["wait_ms"].get<double>(), 5000);
}

TEST_F(InstallType, APaidReferrerOutranksAnOrganicAttribution) {
  referrer({{"referrerUrl", "gclid=abc&utm_source=google"}});
  lib_install_type::start();
  h->frames(2);
  EXPECT_EQ(ses()["install_type"], "paid");
  EXPECT_EQ(ses()["install_type_referrer_keys"], "gclid,utm_source");
  // An empty attribution table reads as organic, the weaker answer. It is stored under its own key
  // while install_type and its source keep what the referrer gave.
  attribution_in(Json::object(), 0);
  h->frames(2);
  EXPECT_EQ(ses()["install_type_singular"], "organic");
  EXPECT_EQ(ses()["install_type"], "paid");
  EXPECT_EQ(ses()["install_type_source"], "referrer");
}

TEST_F(InstallType, AnUnknownReferrerIsCorrectedByTheAttribution) {
  // Install time in seconds, 91 days back and so one day over the limit. The referrer is then too
  // old to be believed, whatever it says.
  const double old = static_cast<double>(globals().now_seconds()) - 91 * 86400.0;
  referrer({{"referrerUrl", "utm_medium=organic"}, {"appInstallTime", old}});
  lib_install_type::start();
  h->frames(2);
  EXPECT_EQ(ses()["install_type_referrer"], "unknown") << "a referrer over 90 days old";
  attribution_in({{"network", "AdNet"}}, 0);
  h->frames(2);
  // The reverse of the paid referrer's case: an unknown type gives way to the attribution, and the
  // source changes with it.
  EXPECT_EQ(ses()["install_type"], "paid");
  EXPECT_EQ(ses()["install_type_source"], "singular");
  lib_install_type::reset();
  lib_install_type::start();
  h->frames(2);
  EXPECT_EQ(platform::plugins::install_referrer().find("get_install_referrer").size(), 1u) << "stored: not asked again";
}

TEST_F(InstallType, AnswersBeforeTheRemoteValuesAreLoggedInOrderAfterThem) {
  referrer({{"answer", "error"}});
  lib_install_type::start();
  lib_singular::init({true});
  auto& bus = platform::input::bus();
  // Two answers are sent by hand before the remote values are in. Both have to be kept, since
  // holding only the newest would lose A and start the numbering at B.
  bus.dispatch("singular_event", {{"action", "device_attribution"}, {"data", {{"network", "A"}}}});
  bus.dispatch("singular_event", {{"action", "device_attribution"}, {"data", {{"network", "B"}}}});
  EXPECT_TRUE(analytics("singular_attribution").empty());
  lib_install_type::set_remote_config_loaded();
  auto logs = analytics("singular_attribution");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["network"], "A");
  EXPECT_EQ(logs[0]["answer_n"], 1);
  EXPECT_EQ(logs[1]["network"], "B");
  EXPECT_EQ(logs[1]["answer_n"], 2);
  EXPECT_EQ(logs[1]["previous_type"], "paid");
  // A and B both read as paid, so changed is 1 here although the type stayed the same.
  EXPECT_EQ(logs[1]["changed"], 1);
  // 49 hours after the first start an answer is no longer logged.
  ses()["first_run"] = globals().now_seconds() - 49 * 3600;
  bus.dispatch("singular_event", {{"action", "device_attribution"}, {"data", {{"network", "C"}}}});
  EXPECT_EQ(analytics("singular_attribution").size(), 2u);
  bus.dispatch("singular_device_attribution", {{"data", "not a table"}});
  // C was not logged but is still stored, and the malformed answer that followed did not overwrite
  // it.
  EXPECT_EQ(ses()["install_type_network"], "C");
}

// --- engagement milestones ---------------------------------------------------------------------

class Milestones : public Attribution {
 protected:
  // Plays the part of a new game start: the state in memory is dropped and the counts are loaded
  // again from their file.
  void run() {
    lib_post_install_events::reset();
    lib_post_install_events::load();
  }
  // The id is left out of the event when there is none, so kinds without one are sent without the
  // key.
  static void event(const char* kind, const char* id = nullptr) {
    Json e = {{"kind", kind}};
    if (id) e["id"] = id;
    platform::input::bus().dispatch("post_install_event", e);
  }
  const Json& d() { return lib_post_install_events::data(); }
  bool logged_event(const char* name) { return record::is_true(d()["events_logged"], name); }
};

TEST_F(Milestones, OpeningsAcrossRunsSendTheirMilestonesOnce) {
  // Starts attribution first, so that first_open leads the list and the milestones have somewhere
  // to go.
  lib_singular::init({true});
  for (int n = 1; n <= 3; ++n) {
    run();
    event("game_opened");
  }
  auto names = [] {
    std::vector<std::string> out;
    for (const auto& c : attribution().find("log_event")) out.push_back(c.args.value("name", ""));
    return out;
  }();
  EXPECT_EQ(names, (std::vector<std::string>{"first_open", "early_retained", "early_very_retained"}));
  // The fourth opening passes both lists: nothing is written for it.
  run();
  // Removing the file makes any write visible, since it would create the file again. The fourth
  // opening therefore raises the count to 4 in memory alone.
  ASSERT_TRUE(platform::fs::remove(lib_post_install_events::kFile, platform::fs::Folder::Documents));
  event("game_opened");
  EXPECT_EQ(d()["game_opened"], 4);
  EXPECT_FALSE(utils::fileExists(lib_post_install_events::kFile));
}

TEST_F(Milestones, InteractionsCountOncePerKindAndPlayDay) {
  run();
  // The same id counts once a day, so three times "eat" gives 1. "sleep" and "toilet" then bring
  // the day to 3, which reaches engaged_day1_3.
  for (int i = 0; i < 3; ++i) event("user_interacted", "eat");
  EXPECT_EQ(d()["day_counts"]["user_interacted"], 1);
  event("user_interacted", "sleep");
  event("user_interacted", "toilet");
  EXPECT_TRUE(logged_event("engaged_day1_3"));
  // Thirty hours later the next start begins play day 2; "eat" counts again for the day only.
  h->loop().move_clock(30 * 3600);
  run();
  EXPECT_EQ(d()["play_day"], 2);
  event("user_interacted", "eat");
  EXPECT_EQ(d()["day_counts"]["user_interacted"], 1);
  // The lifetime count stays at 3 (eat, sleep and toilet), because "eat" was already in it.
  EXPECT_EQ(d()["user_interacted"], 3);
  // Ten idle days begin only play day 3; a clock set back begins none.
  h->loop().move_clock(10 * 86400);
  // The play day is settled at load and rises by one however long the gap was, so it counts days
  // played and not calendar days.
  run();
  EXPECT_EQ(d()["play_day"], 3);
  h->loop().move_clock(-5 * 86400);
  run();
  EXPECT_EQ(d()["play_day"], 3);
}

TEST_F(Milestones, TheTutorialCountsOnlyOpeningsAndItsEnd) {
  run();
  lib_stats::store().tutorial_mode = true;
  event("user_interacted", "eat");
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", true}});
  event("tutorial_completed");
  event("game_opened");
  // The keys are missing altogether, not zero: ignored events leave no trace in the data.
  EXPECT_FALSE(d().contains("user_interacted"));
  EXPECT_FALSE(d().contains("rv_watched"));
  EXPECT_TRUE(logged_event("tutorial_completed"));
  EXPECT_EQ(d()["game_opened"], 1);
}

TEST_F(Milestones, RewardedVideosCountOnlyWhenWatchedToTheEnd) {
  run();
  auto& bus = platform::input::bus();
  // A video that ended without success is ignored, so not even a zero count is created.
  bus.dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
  EXPECT_FALSE(d().contains("rv_watched"));
  // Videos have no id, so three in a row count as three. That reaches the milestones at 1 and 3
  // and falls short of the one at 6.
  for (int i = 0; i < 3; ++i) bus.dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", true}});
  EXPECT_TRUE(logged_event("ads_viewer_1"));
  EXPECT_TRUE(logged_event("ads_viewer_3"));
  EXPECT_FALSE(logged_event("ads_viewer_6"));
}

TEST_F(Milestones, AnOldFileStartsItsFirstPlayDayFromTheLifetimeCount) {
  // This file has lifetime counts but no play day. Loading makes it day 1 and copies both the
  // count of 4 and the ids already counted into the day's figures, so "eat" is known for that day
  // too.
  utils::saveTable({{"user_interacted", 4}, {"id_counted", {{"user_interacted", {{"eat", true}}}}}},
                   lib_post_install_events::kFile);
  run();
  EXPECT_EQ(d()["play_day"], 1);
  EXPECT_EQ(d()["day_counts"]["user_interacted"], 4);
  EXPECT_EQ(d()["day_id_counted"]["user_interacted"], (Json{{"eat", true}}));
}

TEST_F(Milestones, ATruncatedFileStartsTheCountsAnew) {
  // The text breaks off inside a key and cannot be parsed. Loading then begins with no counts, so
  // the opening that follows is number 1.
  ASSERT_TRUE(platform::fs::write_file(lib_post_install_events::kFile, platform::fs::Folder::Documents, "{\"game_op"));
  run();
  event("game_opened");
  EXPECT_EQ(d()["game_opened"], 1);
  EXPECT_TRUE(logged("unreadable file post_install_events.json kept aside"));
}

}  // namespace
