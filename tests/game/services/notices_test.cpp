// Local notifications against the notification stand-in, and the privacy
// notices against a privacy-configuration server on this machine.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "game/core/utils.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "game/services/lib_notification.hpp"
#include "game/services/parental_gate.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/notifications.hpp"
#include "platform/scene/scene.hpp"
#include "services_fixture.hpp"

namespace {

using platform::plugins::notifications;
namespace scene = platform::scene;

// --- local notifications -------------------------------------------------------

class Notifications : public ServicesTest {
 protected:
  // The base SetUp loads its own settings and resets the globals, so it has to run first; here
  // targetPlatform then changes from "windows" to "play". Setting first_run to the present moment
  // makes a delay counted from the first start begin at zero.
  void SetUp() override {
    ServicesTest::SetUp();
    lib_notification::reset();
    settings::set("push_notifications", true);
    settings::set("push_notifications_smart", true);
    settings::set("targetPlatform", "play");
    settings::set("kestroEnterprise", true);
    Json entries = Json::array();
    for (const char* t : {"one", "two", "three", "four", "five"}) entries.push_back({{"alert", t}});
    settings::set("notifications", entries);
    globals().session = {{"notifications", true}, {"first_run", globals().now_seconds()}};
    globals().curr_lang = Json::object();
    notifications().configure({{"granted", true}});
    // Collects the module's events so that the permission test can count them.
    h->record("lib_notification_event");
  }
  // The module is reset while the harness and its loop still exist, because the base TearDown
  // destroys them.
  void TearDown() override {
    lib_notification::reset();
    ServicesTest::TearDown();
  }
  // The reminder series is told apart by its empty tag; the garden reminder carries the tag
  // "garden" and is left out. The entries are copies, so the result stays as it was when the
  // schedule changes later.
  std::vector<platform::plugins::PendingNotification> series() {
    std::vector<platform::plugins::PendingNotification> out;
    for (const auto& p : notifications().pending())
      if (p.tag.empty()) out.push_back(p);
    return out;
  }
  // A failed ASSERT here leaves only this helper, and the calling test goes on to its own checks.
  void start() {
    ASSERT_TRUE(lib_notification::init());
    h->frames(2);
  }
};

TEST_F(Notifications, FiveTextsGiveFiveRemindersEachADifferentText) {
  start();
  auto s = series();
  ASSERT_EQ(s.size(), 5u);
  // Hours from the moment of scheduling, while the delay is in seconds: the second reminder is due
  // after 6 * 3600 = 21600.
  const double hours[] = {1, 6, 12, 24, 48};
  std::set<std::string> texts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_DOUBLE_EQ(s[i].delay, hours[i] * 3600);
    texts.insert(s[i].text);
  }
  EXPECT_EQ(texts.size(), 5u);
  EXPECT_EQ(notifications().find("SetExactMode")[0].args["on"], false);
}

TEST_F(Notifications, DuplicatesFillSixteenSlotsUsingEveryTextOncePerRound) {
  settings::set("push_notifications_duplicates", true);
  start();
  auto s = series();
  ASSERT_EQ(s.size(), 16u);
  // With duplicates on, the five texts are repeated until sixteen slots are full. The last slot,
  // index 15, lies 49 days ahead.
  EXPECT_DOUBLE_EQ(s[15].delay, 49 * 86400.0);
  // Rounds start at slots 0, 5 and 10. A round from 15 would need 20 slots, so the loop ends there
  // and the text of the sixteenth slot is left unchecked.
  for (std::size_t round = 0; round + 5 <= 15; round += 5) {
    std::set<std::string> texts;
    for (std::size_t i = round; i < round + 5; ++i) texts.insert(s[i].text);
    EXPECT_EQ(texts.size(), 5u) << "round from slot " << round + 1;
  }
}

TEST_F(Notifications, DisabledAndBrokenEntriesAreLeftOutAndTheLanguageGivesTheText) {
  // Entries 1 and 4 survive: the second is disabled and the third has no alert, which is also
  // logged. The log counts from one, so index 2 is reported as entry 3.
  settings::set("notifications", Json::array({{{"alert", "one"}},
                                              {{"alert", "off"}, {"disabled", true}},
                                              {{"title", "no alert"}},
                                              {{"alert", "four"}}}));
  start();
  auto s = series();
  ASSERT_EQ(s.size(), 2u);
  // Compared as sets, because the test does not depend on which text gets which slot.
  EXPECT_EQ((std::set<std::string>{s[0].text, s[1].text}), (std::set<std::string>{"one", "four"}));
  EXPECT_TRUE(platform::log::contains("notification entry 3 has no alert text"));
  // In a language with its own texts (as a list or by index) they replace the
  // alerts; an entry the language has no text for keeps its own.
  for (const Json& texts : {Json::array({{{"text", "eins"}}, {{"text", "zwei"}}, {{"text", "drei"}}}),
                            Json{{"1", {{"text", "eins"}}}, {"3", {{"text", "drei"}}}, {"4", {{"text", ""}}}}}) {
    // Both forms number the texts by entry, counting from one. "zwei" belongs to the disabled
    // second entry and never appears, while "drei" revives the third, which has no alert. Entry 4
    // keeps "four", once because the list ends before it and once because its text is empty.
    globals().curr_lang = {{"notifications", texts}};
    // Registering again replaces the earlier series: were it merely added to, the "one" scheduled
    // by start() would still turn up in the set.
    ASSERT_TRUE(lib_notification::register_notifications());
    std::set<std::string> got;
    for (const auto& p : series()) got.insert(p.text);
    EXPECT_EQ(got, (std::set<std::string>{"eins", "drei", "four"})) << texts.dump();
  }
}

TEST_F(Notifications, TheGardenNotificationFollowsTheSoonestCropWhileAway) {
  // grow_time is in hours and food_id counts from one, so food 1 takes three hours and food 2
  // takes one. Plot b was planted 1200 seconds ago and has 3600 - 1200 = 2400 left, which makes it
  // the soonest of the crops still growing.
  state_defs::set_table("items_def_food", Json::array({{{"grow_time", 3}}, {{"grow_time", 1}}}));
  const double now = static_cast<double>(globals().now_seconds());
  lib_stats::store().data["game"] = {
      {"plot_a", {{"kind", "garden"}, {"food_id", 1}, {"t", now - 3600}}},       // 2 h left
      {"plot_b", {{"kind", "garden"}, {"food_id", 2}, {"t", now - 1200}}},       // 40 min left
      {"plot_c", {{"kind", "garden"}, {"food_id", 2}, {"t", now - 7200}}},       // ripe
      {"plot_d", {{"kind", "garden"}, {"food_id", 9}, {"t", now}}},              // no such food
      {"plot_e", {{"kind", "garden"}, {"t", now}}}};
  globals().curr_lang = {{"notifications_smart", {{"crops_ready", {{"text", "Ready!"}}}}}};
  start();
  auto& bus = platform::input::bus();
  bus.dispatch("system", {{"type", "applicationSuspend"}});
  std::vector<platform::plugins::PendingNotification> garden;
  for (const auto& p : notifications().pending())
    if (p.tag == "garden") garden.push_back(p);
  // Several plots still give a single reminder. The ripe plot and the two without a usable food
  // must not win the search for the soonest.
  ASSERT_EQ(garden.size(), 1u);
  // The reminder comes 300 seconds after the crop is ready. The tolerance of one second covers the
  // clock moving on between reading now and the suspend.
  EXPECT_NEAR(garden[0].delay, 2400 + 300, 1);
  EXPECT_EQ(garden[0].text, "Ready!");
  EXPECT_EQ(garden[0].group, "smart");
  bus.dispatch("system", {{"type", "applicationResume"}});
  // Resuming takes back only what the suspend added; the ordinary series may stay pending, so the
  // check looks at the tag and not at an empty list.
  for (const auto& p : notifications().pending()) EXPECT_NE(p.tag, "garden");
  // Switching notifications off cancels everything, the garden one included.
  bus.dispatch("system", {{"type", "applicationSuspend"}});
  lib_notification::set_switch(false);
  EXPECT_TRUE(notifications().pending().empty());
  EXPECT_EQ(globals().session["notifications"], false);
  // The plots and the food table were written straight into shared stores that the fixture's
  // reset_modules does not name, so they are cleared by hand before the next test.
  lib_stats::store().data["game"] = Json::object();
  state_defs::reset();
}

TEST_F(Notifications, ASeriesIsScheduledAnewOnlyAfterHalfAnHourAway) {
  start();
  auto& bus = platform::input::bus();
  for (const auto& [minutes, anew] : std::vector<std::pair<double, bool>>{{20, false}, {31, true}}) {
    // A new schedule shows as exactly one more cancel_all. Counting from the value before the
    // suspend keeps the two passes independent of each other.
    const std::size_t cancels = notifications().find("cancel_all").size();
    bus.dispatch("system", {{"type", "applicationSuspend"}});
    // move_clock takes seconds, so the passes are 1200 and 1860 seconds away, on either side of
    // the 1800 second limit.
    h->loop().move_clock(minutes * 60);
    bus.dispatch("system", {{"type", "applicationResume"}});
    EXPECT_EQ(notifications().find("cancel_all").size(), cancels + (anew ? 1 : 0)) << minutes;
    EXPECT_EQ(series().size(), 5u);
    // This also holds after the short absence, where nothing was scheduled anew: the pending entry
    // keeps the delay it was given and does not count down.
    EXPECT_DOUBLE_EQ(series()[0].delay, 3600) << "the first reminder an hour from now";
  }
}

// Asking has to pass three conditions in turn: 120 seconds since the first start, a minute of
// running, and no earlier automatic request. init() returns false as long as permission is
// lacking, and calling it again is how the module gets another chance to ask.
TEST_F(Notifications, TheAndroidPermissionIsAskedAtTheRightTimeAndADenialSticks) {
  notifications().configure({{"granted", false}, {"permission_answer", "deny"}});
  settings::set("fo_delay_notification", 120);
  settings::set("session_data_file", "session.dat");
  EXPECT_FALSE(lib_notification::init());
  EXPECT_TRUE(notifications().find("request_permission").empty()) << "too early after the first start";
  // This moves only the clock, past the 120 second delay. It does not count as running time, so
  // the next condition still holds the request back.
  h->loop().move_clock(200);
  EXPECT_FALSE(lib_notification::init());
  EXPECT_TRUE(notifications().find("request_permission").empty()) << "the app has run under a minute";
  // Stepping the loop for 61000 milliseconds does count as running time and takes the app past its
  // first minute.
  h->advance(61000);
  EXPECT_FALSE(lib_notification::init());
  ASSERT_EQ(notifications().find("request_permission").size(), 1u);
  EXPECT_EQ(notifications().find("request_permission")[0].args["rationale_title"], "Notifications permission required");
  // The flag is set with the request and not with the answer, so init() cannot ask twice while the
  // player is still deciding.
  EXPECT_EQ(globals().session["notifications_was_requested"], true);
  // Until the answer comes nothing is stored: an app closed over the request asks again at the next run.
  const auto before_answer = utils::loadTable("session.dat");
  // A missing file and a file without the key both count as nothing stored; only an explicit false
  // would fail here.
  EXPECT_TRUE(!before_answer || before_answer->value("notifications", true) != false);
  // The answer arrives from the loop in a later frame, which is why the checks above could still
  // see the state between request and answer.
  h->frames(2);
  EXPECT_EQ(globals().session["notifications"], false);
  const auto after_answer = utils::loadTable("session.dat");
  ASSERT_TRUE(after_answer);
  EXPECT_EQ((*after_answer)["notifications"], false) << "the denial is stored with the answer";
  ASSERT_EQ(h->events("lib_notification_event").size(), 1u);
  EXPECT_EQ(h->events("lib_notification_event")[0]["has_permission"], false);
  EXPECT_FALSE(lib_notification::init()) << "not asked again automatically";
  EXPECT_EQ(notifications().find("request_permission").size(), 1u);
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  // The player switches them on: asked again; a refusal the system will not show again gets the alert.
  notifications().configure({{"granted", false}, {"permission_answer", "deny_forever"}});
  // The player's own switch asks again although notifications_was_requested is set; that flag
  // holds back only the automatic request.
  lib_notification::set_switch(true);
  h->frames(2);
  ASSERT_EQ(platform::native::pending_alerts().size(), 1u);
  EXPECT_EQ(platform::native::pending_alerts()[0].buttons, (std::vector<std::string>{"OK"}));
  // Buttons are numbered from one, so 1 is "OK".
  platform::native::answer(platform::native::pending_alerts()[0].handle, 1);
  // Granted at last: the series follows.
  notifications().configure({{"granted", false}, {"permission_answer", "grant"}});
  lib_notification::set_switch(true);
  h->frames(3);
  EXPECT_TRUE(lib_notification::initialized());
  EXPECT_EQ(globals().session["notifications"], true);
  EXPECT_EQ(series().size(), 5u);
}

// The two refusals differ: set_notification gives null when the platform has no native side, and
// false when the player has switched notifications off.
TEST_F(Notifications, NothingIsScheduledWithoutANativeSideOrWithTheSwitchOff) {
  settings::set("targetPlatform", "windows");
  start();
  EXPECT_TRUE(lib_notification::initialized()) << "initialisation still succeeds";
  EXPECT_TRUE(notifications().pending().empty());
  EXPECT_TRUE(lib_notification::set_notification({{"text", "x"}, {"delay", 5}}).is_null());
  globals().session["notifications"] = false;
  EXPECT_FALSE(lib_notification::register_notifications());
  EXPECT_EQ(lib_notification::set_notification({{"text", "x"}, {"delay", 5}}), false);
}

// --- privacy notices --------------------------------------------------------------

struct BlankNoticeScene : scene::Scene {};

// Runs a real HTTP server on its own thread, so the module's requests go through the whole network
// path. The handler shares this object with the test thread: status and drop are atomic and
// requests is guarded by the mutex. body is a plain string, so set it only while no request is
// under way.
class PrivacyNotice : public ServicesTest {
 protected:
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> status{200};
  std::atomic<bool> drop{false};
  std::string body;
  std::mutex mutex;
  std::vector<std::string> requests;  // raw request lines

  void SetUp() override {
    ServicesTest::SetUp();
    lib_gdpr_notice::reset();
    parental_gate::reset();
    // The handler is registered before the thread starts listening. It notes the request line
    // under the lock and releases the lock before answering, so lines() can read meanwhile.
    server.Get("/get_gdpr_config.php", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(req.method + " " + req.target);
      }
      if (drop) {
        res.status = 200;
        // Promises 1000 bytes and then fails to deliver them, so the client gets status 200 and a
        // connection that breaks in the body.
        res.set_content_provider(1000, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
      }
      res.status = status;
      res.set_content(body, "application/json");
    });
    // One request per connection, so no connection stays open waiting for another.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so its number is already known for the settings
    // below. The wait that follows makes sure the server is running before a test sends anything
    // or TearDown stops it.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    settings::set("network_mode", "http://");
    settings::set("gdpr_config_host", "127.0.0.1:" + std::to_string(port));
    settings::set("web_host", "pomsi.example");
    settings::set("sku", "org.pomsi.game");
    // Two scenes are needed because a notice belongs to the scene it was loaded in; one test
    // leaves "room" for "other" before the answer comes.
    scene::register_scene("room", [] { return std::make_shared<BlankNoticeScene>(); });
    scene::register_scene("other", [] { return std::make_shared<BlankNoticeScene>(); });
    scene::goto_scene("room");
    h->frames(2);
    // Records the address instead of opening a browser. The function holds this, so TearDown has
    // to take it out again.
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // Cancelling can run an alert's callback, as the last test here relies on, so it is done while
    // the modules still have their state.
    for (const auto& a : platform::native::pending_alerts()) platform::native::cancel(a.handle);
    platform::native::set_url_opener(nullptr);
    lib_gdpr_notice::reset();
    parental_gate::reset();
    // stop() ends the listening call, which lets join() return. Destroying the thread object
    // without joining it would end the whole test program.
    server.stop();
    thread.join();
    ServicesTest::TearDown();
  }
  std::vector<std::string> opened;

  void answer_with(const Json& a) { body = a.dump(); }
  // Starts the module and lets the request answer and the strip fade in.
  void start() {
    lib_gdpr_notice::load();
    // Ends as soon as no request is in flight and gives up after 50 rounds, so a stuck request
    // fails the checks instead of hanging the run.
    for (int i = 0; i < 50 && platform::net::in_flight(); ++i) {
      platform::net::pump_until_idle(20);
      h->frames(1);
    }
    h->frames(6);
  }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
  }
  // Unlike start(), this does not stop when nothing is in flight: the open and close reports may
  // be sent only in a later frame, so it runs all 20 rounds.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      platform::net::pump_until_idle(20);
      h->frames(1);
    }
  }
};

TEST_F(PrivacyNotice, OutsideTheEuNoStripAndNeverAskedAgain) {
  // The text "e" alone gives no strip but still leaves the file behind. reset() clears the
  // module's memory and not that file, so the second start finds it and sends no request.
  answer_with({{"t", "e"}});
  start();
  EXPECT_FALSE(lib_gdpr_notice::notice());
  EXPECT_TRUE(utils::fileExists(lib_gdpr_notice::kFile));
  ASSERT_EQ(lines().size(), 1u);
  // The app name is more_games_app_id from the fixture and bid is the sku set above; the order of
  // the parameters is part of the check.
  EXPECT_EQ(lines()[0], "GET /get_gdpr_config.php?store=windows&app=pomsi&bid=org.pomsi.game&fv=1");
  lib_gdpr_notice::reset();
  start();
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(PrivacyNotice, ATwoLineStripOpensClosesAndTellsTheServer) {
  // The doubled backslash puts a backslash and the letter n into the text, not a line break; the
  // module splits the lines at that pair.
  answer_with({{"t", "We care\\nabout privacy"}, {"ttc", 5000}, {"n", 1}, {"y", 4}});
  start();
  auto strip = lib_gdpr_notice::notice();
  ASSERT_TRUE(strip);
  auto bg = h->find("gdpr_notice_bg");
  ASSERT_TRUE(bg);
  // Each line takes 13 and the edges 10 together: 2 * 13 + 10 = 36.
  EXPECT_FLOAT_EQ(bg->height(), 36);
  ASSERT_TRUE(h->find("gdpr_notice_line_2"));
  settle();
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1], lines()[0] + "&action=open");
  EXPECT_TRUE(utils::fileExists(lib_gdpr_notice::kFile)) << "seen once the server heard of it";
  // ttc is in milliseconds, so 5200 is just past the 5000 after which the strip closes by itself
  // and reports it.
  h->advance(5200);
  settle();
  EXPECT_FALSE(lib_gdpr_notice::notice());
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines()[2], lines()[0] + "&action=close");
}

TEST_F(PrivacyNotice, ATapLeadsThroughTheGateAndTheConfirmationToAnHttpsPage) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  answer_with({{"t", "Privacy"}, {"pp", "http://pomsi.example/plain"}});
  start();
  ASSERT_TRUE(h->tap("gdpr_notice_bg"));
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(platform::native::pending_alerts().empty()) << "nothing before the gate is passed";
  // press takes one key at a time, so a sum of 14 goes in as "1" and then "4".
  for (char c : std::to_string(gate->question.sum())) gate->press(std::string(1, c));
  gate->press("continue");
  // The gate holds its success back for about a second, and the confirmation appears only after
  // that.
  h->advance(1100);
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Confirm");
  EXPECT_EQ(alerts[0].message, "Would you like to visit our Privacy Policy webpage?");
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"No", "Yes"}));
  // Button 2 is "Yes", counting from one.
  platform::native::answer(alerts[0].handle, 2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://pomsi.example/privacy-policy.shtml") << "a plain http page is not opened";
}

TEST_F(PrivacyNotice, WithTheGateOffTheConfirmationComesAtOnceAndTheCloseButtonWins) {
  settings::set("parental_gate", false);
  answer_with({{"t", "Privacy"}, {"pp", "https://pomsi.example/pp"}});
  start();
  ASSERT_TRUE(h->tap("gdpr_notice_bg"));
  ASSERT_EQ(platform::native::pending_alerts().size(), 1u);
  platform::native::answer(platform::native::pending_alerts()[0].handle, 2);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://pomsi.example/pp"}));
  h->frames(2);  // the alert leaves the screen
  ASSERT_TRUE(h->tap("gdpr_notice_close"));
  // The strip is still there while it goes away and still takes the tap, but the tap no longer
  // leads to the confirmation.
  ASSERT_TRUE(h->tap("gdpr_notice_bg"));
  EXPECT_TRUE(platform::native::pending_alerts().empty()) << "after the close button nothing opens";
  h->frames(6);
  EXPECT_FALSE(lib_gdpr_notice::notice());
}

TEST_F(PrivacyNotice, AnswersThatGiveNoStrip) {
  struct Case {
    int status;
    std::string body;
    const char* line;
  };
  // The second case has a good text in its body, which shows that the status alone is enough to
  // refuse an answer.
  const Case cases[] = {
      {200, "not json", "the answer is not JSON"},
      {500, R"({"t":"x"})", "bad response code 500"},
      {200, R"({"ttc":5})", "no text in the answer"},
  };
  settings::set("debug", true);
  for (const Case& c : cases) {
    // Without the reset the module would keep its state from the previous case. Clearing the log
    // ties the expected line to this case.
    lib_gdpr_notice::reset();
    platform::log::clear();
    status = c.status;
    body = c.body;
    start();
    EXPECT_FALSE(lib_gdpr_notice::notice()) << c.body.substr(0, 40);
    EXPECT_TRUE(platform::log::contains(c.line)) << c.line;
    EXPECT_FALSE(utils::fileExists(lib_gdpr_notice::kFile)) << "the next run asks again";
  }
}

TEST_F(PrivacyNotice, ADroppedConnectionOrAnAnswerAfterTheSceneLeftIsIgnored) {
  drop = true;
  answer_with({{"t", "Privacy"}});
  start();
  EXPECT_FALSE(lib_gdpr_notice::notice());
  // From here the server answers properly, so only the change of scene can be the reason that no
  // strip appears.
  drop = false;
  lib_gdpr_notice::reset();
  lib_gdpr_notice::load();
  // The scene changes right after load(), before any frames run, so the answer arrives when its
  // scene has gone. settle() below gives it the time to arrive.
  scene::goto_scene("other");
  h->frames(3);
  EXPECT_FALSE(lib_gdpr_notice::started());
  settle();
  EXPECT_FALSE(lib_gdpr_notice::notice());
  EXPECT_FALSE(utils::fileExists(lib_gdpr_notice::kFile));
}

// However long the server's text, each of its lines gets a row of the strip.
TEST_F(PrivacyNotice, AThirteenLineTextGivesAThirteenRowStrip) {
  answer_with({{"t", "a\\nb\\nc\\nd\\ne\\nf\\ng\\nh\\ni\\nj\\nk\\nl\\nm"}});
  start();
  auto bg = h->find("gdpr_notice_bg");
  ASSERT_TRUE(bg);
  EXPECT_FLOAT_EQ(bg->height(), 13 * 13 + 10);
  EXPECT_TRUE(h->find("gdpr_notice_line_13"));
}

TEST_F(PrivacyNotice, AWideLineShrinksEveryLineAlike) {
  // The first line is far too wide and sets the scale; "short" would fit at full size but takes
  // the same scale, so the lines match.
  answer_with({{"t", std::string(150, 'W') + "\\nshort"}});
  start();
  auto l1 = h->find("gdpr_notice_line_1"), l2 = h->find("gdpr_notice_line_2");
  ASSERT_TRUE(l1 && l2);
  EXPECT_LT(l1->xScale, 1);
  EXPECT_FLOAT_EQ(l1->xScale, l2->xScale);
}

TEST_F(PrivacyNotice, TheAppNameFallsBackToTheSku) {
  settings::set("more_games_app_id", "");
  // The name is the part after the last dot of the sku, the whole sku if it has no dot, and
  // "no_name" if it is empty.
  for (const auto& [sku, app] : std::vector<std::pair<const char*, const char*>>{
           {"org.pomsi.game", "game"}, {"pomsigame", "pomsigame"}, {"", "no_name"}}) {
    settings::set("sku", sku);
    // The closing "&" makes the match cover the whole name, so a longer one that merely begins the
    // same does not pass.
    EXPECT_NE(lib_gdpr_notice::get_url().find(std::string("&app=") + app + "&"), std::string::npos) << sku;
  }
  settings::set("network_mode", "http://");
  settings::set("gdpr_config_host", "privacy.example");
  // rfind with position 0 looks only at the start of the string, so this checks the prefix.
  EXPECT_EQ(lib_gdpr_notice::get_url().rfind("https://privacy.example/", 0), 0u) << "plain http only to this machine";
}

TEST_F(PrivacyNotice, TheEuNoticeShowsUntilAnswered) {
  int calls = 0;
  // The callback runs once for each show, however the notice ends: dismissed, answered, or not
  // shown at all. The caller can therefore wait for it every time.
  eu_policy::show([&] { ++calls; });
  ASSERT_EQ(platform::native::pending_alerts().size(), 1u);
  auto a = platform::native::pending_alerts()[0];
  EXPECT_EQ(a.title, "Notice");
  EXPECT_EQ(a.buttons, (std::vector<std::string>{"Close message", "See details"}));
  platform::native::cancel(a.handle);  // dismissed without a button
  EXPECT_EQ(calls, 1);
  // 1 means the notice is still due. Dismissing it leaves this value, so the next show puts up the
  // alert again; pressing a button turns it to 0.
  EXPECT_EQ(eu_policy::load_eu_privacy(), 1);
  eu_policy::show([&] { ++calls; });
  platform::native::answer(platform::native::pending_alerts()[0].handle, 2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(eu_policy::load_eu_privacy(), 0);
  eu_policy::show([&] { ++calls; });
  // Already answered, so show() runs the callback at once and puts up no alert.
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(platform::native::pending_alerts().empty());
}

}  // namespace
