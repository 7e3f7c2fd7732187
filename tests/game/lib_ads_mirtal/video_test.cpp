// House videos through the adapter: the wait for the player's start, the
// video answer handed to the player, its events turned into the adapter's
// statuses, the load in flight, one ping per status, and the click that
// opens the store through the question for parents.
#include "tests/game/lib_ads_mirtal/mirtal_fixture.hpp"

#include <algorithm>

#include "game/lib_ads/lib_ads_xp_video.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/xp_video.hpp"

namespace {

using namespace mirtal_test;
using test_support::HouseAdServer;

// A player that answers as the test says and records what it was asked.
struct FakePlayer {
  // The flags are read through the lambdas of player() at the time of the call, so a test can
  // change one between two steps and the adapter sees it at its next question.
  bool available = true;
  bool initialized = false;
  // Empty means the start has not been answered, true that it succeeded, false that it failed.
  // Loads are accepted only on true.
  std::optional<bool> init_success;
  bool ready = false;  // a loaded video of any type
  // First says whether the player takes the load, second gives the reason when it does not. A
  // refusal with "expired" reaches the adapter's event as "video load: expired".
  std::pair<bool, std::string> load_answer{true, ""};
  std::function<void(const Json&)> listener;
  std::vector<Json> loads, shows;
  int inits = 0;

  // The lambdas capture this, so the returned player is a view of this object and must not be
  // called after it is gone.
  xp::VideoPlayer player() {
    xp::VideoPlayer p;
    p.available = [this] { return available; };
    p.plugin_version = [] { return std::optional<std::string>("2.0"); };
    p.ready_for_loads = [this] { return available && initialized && init_success == true; };
    p.initialized = [this] { return initialized; };
    p.init_success = [this] { return init_success; };
    // The start is accepted but left unanswered: init_success is emptied, and the test decides
    // when, or whether, the answer comes.
    p.init = [this](std::function<void(const Json&)> l, const Json&) {
      ++inits;
      listener = std::move(l);
      initialized = true;
      init_success.reset();
      return std::pair<bool, std::string>{true, ""};
    };
    p.load = [this](const std::string& type, const std::string& answer, bool test, const std::string& notify_url,
                    const std::optional<std::string>& token) {
      // A missing token is stored as a JSON null, which keeps it apart from an empty one.
      loads.push_back({{"type", type}, {"answer", answer}, {"test", test}, {"notify_url", notify_url},
                       {"token", token ? Json(*token) : Json()}});
      return load_answer;
    };
    // The type is ignored, so one flag answers for interstitial and rewarded videos alike.
    p.is_ready = [this](const std::string&) { return ready; };
    p.show = [this](const std::string& type, const Json& skip) {
      shows.push_back({{"type", type}, {"skip", skip}});
      return std::pair<bool, std::string>{true, ""};
    };
    p.set_inline_install = [](bool) {};
    return p;
  }
  // Sends a player event as the plugin would, filling in the interstitial type unless the test
  // names another. Before init there is no listener and the event is dropped.
  void event(const std::string& phase, Json fields = Json::object()) {
    fields["phase"] = phase;
    if (!fields.contains("ad_type")) fields["ad_type"] = "interstitial";
    if (listener) listener(fields);
  }
};

class Video : public MirtalCase {
 protected:
  FakePlayer fake;
  void SetUp() override {
    MirtalCase::SetUp();
    settings::set("xp_video_enabled", true);
    video_module();
  }
  // Builds the adapter again around the fake. The loader is set after the reset and the install
  // but before xp::module(), so the module finds the fake when it is created.
  void video_module() {
    xp::reset();
    lib_ads_contract::reset_modules();
    xp::install();
    xp::set_video_player_loader([this] { return std::optional<xp::VideoPlayer>(fake.player()); });
    xp::module();
  }
  // Started, the player's start answered.
  void ready_player() {
    started();
    ASSERT_EQ(fake.inits, 1);
    // The event only carries the news to the adapter; the fake does not change its own flag, so
    // init_success has to be set as well before ready_for_loads turns true.
    fake.event("onInitSuccess");
    fake.init_success = true;
  }
};

TEST_F(Video, ALoadWaitsForThePlayersStartAndHandsItTheAnswer) {
  house->creative(HouseAdServer::video_answer("rid-v1"));
  started();
  mod().load_interstitial({{"pid", "house-1"}});
  // Time passes and the network is drained while the start is open, so a request made too early
  // would have arrived by the check below.
  h->advance(1000);
  platform::net::pump_until_idle(10);
  EXPECT_TRUE(house->asked("creative").empty()) << "the player is still starting";
  fake.event("onInitSuccess");
  fake.init_success = true;
  settle();
  const auto asked = house->asked("creative");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(HouseAdServer::value(asked[0], "t"), "interstitial");
  EXPECT_EQ(HouseAdServer::value(asked[0], "xpv"), "2.0");
  ASSERT_EQ(fake.loads.size(), 1u);
  const Json& l = fake.loads[0];
  // The answer is handed over as text, so it is parsed before its request id is compared.
  EXPECT_EQ(Json::parse(l["answer"].get<std::string>())["request_id"], "rid-v1");
  EXPECT_EQ(l["test"], false);
  const std::string notify = l["notify_url"];
  EXPECT_NE(notify.find("&t=interstitial&xpv=2.0&rid=rid-v1"), std::string::npos) << notify;
  EXPECT_EQ(HouseAdServer::decrypt(l["token"], xp::kNullAdid), std::string(xp::kNullAdid) + "org.pomsi.cars");
  EXPECT_TRUE(statuses().empty()) << "the player reports the load";

  // The flag goes up before the event because the readiness check below asks the player too, not
  // just the adapter's record of the event.
  fake.ready = true;
  fake.event("onAdLoaded");
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(last("interstitial_event")["format"], "video");
  EXPECT_TRUE(mod().is_interstitial_ready(Json()));
}

TEST_F(Video, APlayerThatNeverAnswersItsStartHoldsTheLoadThreeSecondsAtMost) {
  house->creative(HouseAdServer::no_fill());
  started();
  mod().load_interstitial({{"pid", "house-1"}});
  // The two steps bracket the limit: at 2900 ms nothing has been asked, and at 3300 ms the request
  // is out although the player has still not answered.
  h->advance(2900);
  platform::net::pump_until_idle(10);
  EXPECT_TRUE(house->asked("creative").empty());
  h->advance(400);
  settle();
  EXPECT_EQ(house->asked("creative").size(), 1u);
  EXPECT_EQ(HouseAdServer::value(house->asked("creative")[0], "t"), "") << "not ready: no video keys";
}

TEST_F(Video, ALoadInFlightIsNotAskedAgainUntil180Seconds) {
  ready_player();
  house->creative(HouseAdServer::video_answer());
  load_interstitial();
  ASSERT_EQ(house->asked("creative").size(), 1u);
  // With the next step this makes 179000 + 1000 = 180000 ms, so the limit itself already counts as
  // expired.
  h->advance(179000);
  load_interstitial();
  EXPECT_EQ(house->asked("creative").size(), 1u) << "179 s: still loading";
  h->advance(1000);
  load_interstitial();
  EXPECT_EQ(house->asked("creative").size(), 2u) << "180 s: asked again";
  // A video still ready in the player answers "loaded" again without a request.
  fake.ready = true;
  fake.event("onAdLoaded");
  // Only the adapter's flag is cleared; the player still holds its video. The next load therefore
  // ends in "loaded" from the player, and the count of requests stays at 2.
  mod().interstitial->_is_ready = false;
  load_interstitial();
  EXPECT_EQ(house->asked("creative").size(), 2u);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "loaded"}));
  EXPECT_EQ(house->pings(), (std::vector<std::string>{"loaded"})) << "one ping per status and answer";
}

TEST_F(Video, TheShowAndThePlayersEvents) {
  ready_player();
  house->creative(HouseAdServer::video_answer());
  load_interstitial();
  fake.ready = true;
  fake.event("onAdLoaded");
  // The skip time is passed on unchanged: skip_after_s of 5 reaches the player as a skip value of
  // 5.
  mod().show_interstitial({{"pid", "house-1"}, {"skip_after_s", 5}});
  ASSERT_EQ(fake.shows.size(), 1u);
  EXPECT_EQ(fake.shows[0]["skip"], 5);
  // This state is what turns away the second show. The close event clears it, as checked further
  // down.
  EXPECT_EQ(mod().interstitial->video_state, std::optional<std::string>("showing"));
  mod().show_interstitial({{"pid", "house-1"}});
  EXPECT_EQ(fake.shows.size(), 1u) << "a second show while showing is ignored";

  fake.event("onAdDisplayed");
  fake.event("onAdDisplayed");
  // Of the two progress events only quartile 100 raises a status, "completed"; 50 passes silently.
  fake.event("onAdProgress", {{"quartile", 50}});
  fake.event("onAdProgress", {{"quartile", 100}});
  // The notified mark says the reward has been reported already, so the status is raised but the
  // adapter sends no ping of its own.
  fake.event("onAdRewarded", {{"notified", true}});
  fake.event("onAdClosed", {{"rewarded", true}});
  settle();
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "displayed", "completed", "rewarded", "closed"}));
  auto pings = house->pings();
  std::sort(pings.begin(), pings.end());
  EXPECT_EQ(pings, (std::vector<std::string>{"completed", "displayed", "loaded"}))
      << "two displays give one ping; a notified reward none";
  EXPECT_EQ(last("MirtalAdsEvent")["rewarded"], true);
  EXPECT_FALSE(mod().interstitial->video_state);
  EXPECT_EQ(last("interstitial_event")["action"], "closed");

  // A show without a ready video fails at once.
  fake.ready = false;
  // The adapter is made to believe it has a video while the player says it has none. The player's
  // answer wins, so a stale flag cannot start an empty show.
  mod().interstitial->_is_ready = true;
  mod().show_interstitial({{"pid", "house-1"}});
  EXPECT_EQ(last("MirtalAdsEvent")["status"], "show_failed");
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "not_ready");
  EXPECT_EQ(last("interstitial_event")["success"], false);
}

TEST_F(Video, AClickOpensTheStoreThroughTheGateAndAClickOnAReplacedAnswerOnlyPings) {
  std::vector<std::string> opened;
  // The opener holds a reference to the local vector, so it is cleared at the end of the test,
  // before the vector goes out of scope.
  platform::native::set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  settings::set("parental_gate", false);  // the gate's own switch lets it through at once
  ready_player();
  house->creative(HouseAdServer::video_answer("rid-a"));
  load_interstitial();
  fake.ready = true;
  fake.event("onAdLoaded");
  mod().show_interstitial({{"pid", "house-1"}});
  const Json click = {{"sku", "org.pomsi.cars"}, {"url", "https://play.google.com/store/apps/details?id=org.pomsi.cars"},
                      {"creative_id", 9001}};
  // Both clicks open the store, which gives two addresses, while the status is limited to one for
  // the showing.
  fake.event("onAdClicked", click);
  fake.event("onAdClicked", click);
  settle();
  EXPECT_EQ(opened.size(), 2u);
  int clicked = 0;
  for (const auto& s : statuses()) clicked += s == "clicked";
  EXPECT_EQ(clicked, 1) << "one click a showing";
  ASSERT_FALSE(house->asked("ping").empty());
  const auto ping = house->last_ping("clicked");
  EXPECT_EQ(HouseAdServer::value(ping, "rid"), "rid-a");
  EXPECT_EQ(HouseAdServer::decrypt(HouseAdServer::value(ping, "asku"), xp::kNullAdid),
            std::string(xp::kNullAdid) + "org.pomsi.cars");

  // With the question for parents up, a newer answer replaces the clicked
  // one: the click still pings, under the answer it came from.
  fake.event("onAdClosed");
  parental_gate::reset();
  settings::set("parental_gate", true);
  // A video still ready in the player would be reported as loaded again without a request, and
  // rid-c would not be fetched.
  fake.ready = false;
  house->creative(HouseAdServer::video_answer("rid-c"));
  load_interstitial();
  fake.ready = true;
  fake.event("onAdLoaded");
  mod().show_interstitial({{"pid", "house-1"}});
  fake.event("onAdClicked", click);
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate) << "a click asks the parents first";
  // The video closes and rid-d is loaded while the question is still open, so the click is settled
  // under an interstitial that has moved on.
  fake.event("onAdClosed");
  house->creative(HouseAdServer::video_answer("rid-d"));
  fake.ready = false;
  load_interstitial();
  // This confirms the replacement before the question is answered; without it the check for rid-c
  // below would prove nothing.
  ASSERT_EQ(mod().interstitial->request_id, "rid-d");
  const int sum = gate->question.sum();
  for (char d : std::to_string(sum)) gate->press(std::string(1, d));
  gate->press("continue");
  h->advance(1100);
  settle();
  // Two addresses come from the first showing and one from the click that waited for the parents,
  // so replacing the answer does not stop the store from opening.
  EXPECT_EQ(opened.size(), 3u);
  clicked = 0;
  for (const auto& s : statuses()) clicked += s == "clicked";
  EXPECT_EQ(clicked, 1) << "the replaced answer raises nothing";
  EXPECT_EQ(HouseAdServer::value(house->last_ping("clicked"), "rid"), "rid-c");
  platform::native::set_url_opener(nullptr);
}

TEST_F(Video, RewardedLoadsNeedTheHouseVideo) {
  started();
  mod().load_rewarded_video({{"pid", "house-rv"}});
  // 3500 ms is past the three seconds a load waits for the player's start, and the fake has not
  // answered, so the rewarded load gives up.
  h->advance(3500);
  EXPECT_EQ(last("video_event")["info"], "xp_video_disabled") << "the player never got ready";
  // Setting the flag is enough here: the next load asks the player for its state and goes on
  // without a start event.
  fake.init_success = true;
  house->creative(HouseAdServer::video_answer());
  mod().load_rewarded_video({{"pid", "house-rv"}});
  settle();
  ASSERT_EQ(fake.loads.size(), 1u);
  EXPECT_EQ(fake.loads[0]["type"], "rewarded");
  fake.ready = true;
  // The type has to be given, since event() would otherwise fill in "interstitial" and the
  // rewarded unit would not get the event.
  fake.event("onAdLoaded", {{"ad_type", "rewarded"}});
  EXPECT_EQ(last("video_event")["action"], "preload");
  EXPECT_EQ(last("video_event")["success"], true);
  mod().show_rewarded_video({{"pid", "house-rv"}});
  ASSERT_EQ(fake.shows.size(), 1u);
  EXPECT_EQ(fake.shows[0]["type"], "rewarded");
  // For the rewarded unit it is the reward that produces a successful "playback_ended"; no close
  // event is needed for it.
  fake.event("onAdRewarded", {{"ad_type", "rewarded"}});
  EXPECT_EQ(last("video_event")["action"], "playback_ended");
  EXPECT_EQ(last("video_event")["success"], true);
}

TEST_F(Video, APlayerThatRefusesTheLoadEndsInNoAd) {
  ready_player();
  // The refusal comes back from the load call itself, with no player event. The state must end up
  // empty, or the interstitial would look like a load in flight.
  fake.load_answer = {false, "expired"};
  house->creative(HouseAdServer::video_answer());
  load_interstitial();
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "video load: expired");
  EXPECT_FALSE(mod().interstitial->video_state);
}

// The game's own player: the house video wrapper over its plugin stand-in.
class GamePlayer : public MirtalCase {
 protected:
  // The build values are set in the constructor because it runs before SetUp, so they are in place
  // when MirtalCase::SetUp runs.
  GamePlayer() {
    build["targetPlatform"] = "itunes";
    build["xp_video_enabled"] = true;
  }
  void SetUp() override {
    MirtalCase::SetUp();
    globals().is_simulator = [] { return false; };
    platform::plugins::xp_video().reset();
    lib_ads_xp_video::reset();
    xp::reset();
    lib_ads_contract::reset_modules();
    xp::install();
    xp::module();
  }
  void TearDown() override {
    platform::plugins::xp_video().reset();
    lib_ads_xp_video::reset();
    MirtalCase::TearDown();
  }
};

TEST_F(GamePlayer, AHouseVideoIsLoadedPlayedToItsEndAndClosedThroughTheWrapper) {
  house->creative(Answer{200, lib_ads_xp_video::test_response("interstitial")});
  started();
  ASSERT_TRUE(lib_ads_xp_video::ready_for_loads()) << "the adapter's start started the player";
  load_interstitial();
  settle(20);
  ASSERT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(HouseAdServer::value(house->asked("creative")[0], "t"), "interstitial");
  EXPECT_EQ(HouseAdServer::value(house->asked("creative")[0], "xpv"), *lib_ads_xp_video::plugin_version());
  EXPECT_TRUE(mod().is_interstitial_ready(Json()));
  mod().show_interstitial({{"pid", "house-1"}});
  h->advance(500);
  EXPECT_TRUE(h->find("xp_video_player")) << "the placeholder video plays";
  // 25 seconds carry the placeholder video past its end, where the end card offers the close
  // button tapped next.
  h->advance(25000);
  ASSERT_TRUE(h->tap("xp_video_close")) << "the end card's close";
  settle(4);
  const auto s = statuses();
  // Only the presence of these statuses is checked, not their order; the panel test below compares
  // the full list.
  for (const char* st : {"displayed", "completed", "closed"})
    EXPECT_NE(std::find(s.begin(), s.end(), st), s.end()) << st;
  EXPECT_EQ(last("interstitial_event")["action"], "closed");
  EXPECT_FALSE(mod().interstitial->video_state);
}

// The house video panel drives the adapter: its start starts the adapter and
// the player, its test answer goes through the adapter's request, its show
// through the adapter's show. The touch that pressed "Show" ends over the
// freshly shown video and is no click on it; a tap that begins on the video
// is one, and asks the parents before the store opens.
TEST_F(GamePlayer, ThePanelDrivesTheAdapterAndTheShowsOwnTapIsNoClick) {
  std::vector<std::string> opened;
  platform::native::set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  settings::set("parental_gate", true);
  auto panel = lib_ads_xp_video::test(0, 0);
  platform::display::stage().root().insert(panel);
  // A node that is missing or is not a text gives "(none)", so a failed comparison shows a
  // readable value instead of following a null pointer.
  auto text = [&](const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find(name));
    return t ? t->text() : std::string("(none)");
  };
  EXPECT_EQ(text("xp_video_status"), "mirtal 1.24 / xp_video 1.11 / plugin 2.4.0 / video off");
  ASSERT_TRUE(h->tap("xp_video_init"));
  settle();
  EXPECT_TRUE(mod().initialized) << "the panel's start is the adapter's";
  ASSERT_TRUE(lib_ads_xp_video::ready_for_loads());
  EXPECT_EQ(platform::plugins::xp_video().find("init").size(), 1u) << "one start of the plugin";

  ASSERT_TRUE(h->tap("xp_video_load_ok"));
  h->advance(600);
  ASSERT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  ASSERT_TRUE(mod().interstitial);
  EXPECT_EQ(mod().interstitial->kind, std::optional<std::string>("video"));
  EXPECT_TRUE(house->asked("creative").empty()) << "a test answer asks no server";
  ASSERT_TRUE(h->tap("xp_video_is_ready"));
  EXPECT_EQ(text("xp_video_status"), "ready int: true rv: false");

  // The column is taller than the screen: it is scrolled so "Show" is on
  // screen, where the video will cover it.
  auto show = h->find("xp_video_show");
  ASSERT_TRUE(show);
  const auto& m = platform::display::stage().metrics();
  // Moves the column so the button's centre lands in the middle of the screen. With bounds from
  // 900 to 940 and a height of 480, the shift is 920 - 240 = 680, which takes the centre to 240.
  panel->y -= (show->content_bounds().yMin + show->content_bounds().yMax) / 2 - m.contentHeight / 2;
  ASSERT_TRUE(h->tap("xp_video_show"));
  h->advance(100);
  ASSERT_TRUE(h->find("xp_video_player"));
  EXPECT_FALSE(parental_gate::open_gate()) << "the show's own tap is no click";
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed"}));

  ASSERT_TRUE(h->tap("xp_video_screen"));
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate) << "a tap on the video is a click";
  EXPECT_TRUE(opened.empty());
  for (char d : std::to_string(gate->question.sum())) gate->press(std::string(1, d));
  gate->press("continue");
  h->advance(1100);
  ASSERT_EQ(opened.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test: the itunes build
  // must open the App Store, whatever the app's number.
  EXPECT_EQ(opened[0].rfind("https://apps.apple.com/app/id", 0), 0u) << opened[0];

  h->advance(25000);
  ASSERT_TRUE(h->tap("xp_video_close"));
  settle(4);
  // "clicked" stands before "completed": the click does not end the video, which plays on to its
  // end card and is closed there.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded", "displayed", "clicked", "completed", "closed"}));
  EXPECT_EQ(last("interstitial_event")["action"], "closed");
  int clicks = 0;
  // The plugin's own events are counted too, so a click wrongly raised by the "Show" touch would
  // be seen even if the adapter had swallowed it.
  for (const auto& e : platform::plugins::xp_video().raised()) clicks += e.value("phase", "") == "onAdClicked";
  EXPECT_EQ(clicks, 1);
  // The panel was inserted into the shared stage by this test, so it is taken out again; the
  // opener refers to a local vector and is cleared for the same reason.
  panel->remove_self();
  platform::native::set_url_opener(nullptr);
}

}  // namespace
