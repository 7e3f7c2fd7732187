// The simulated ad network of developer runs on the stepped clock: its
// preloads, fake ad windows and banner, takeover mode, and the ad library
// over it when simulated ads are forced.
#include <algorithm>

#include "game/core/startup_globals.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/math/random.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;
namespace display = platform::display;

// Drives the fake ads by three routes: calls on an adapter, the takeover of the game's own video
// calls, and the whole library with simulation forced. Listeners added in SetUp copy unit and game
// events into seen, and h->advance moves the clock, so a test opens an ad, steps time and reads
// which events arrived in which order. developer() sets up a debug run and installs the simulation
// before adapters are asked for. Tests that loop over cases call TearDown and SetUp themselves, so
// windows, events and options do not carry over from one case to the next.
class SimulatedNetwork : public AdsCase {
 protected:
  struct Seen {
    std::string name;
    Json event;
  };
  std::vector<Seen> seen;  // the unit and game events, in order
  std::vector<platform::input::ListenerId> listeners;

  void SetUp() override {
    AdsCase::SetUp();
    // Cleared here because SetUp also runs in the middle of tests that start afresh for each case.
    seen.clear();
    listeners.clear();
    for (const char* name : {"video_event", "interstitial_event", "banner_event", "rewarded_video_event", "interstitialClose"})
      listeners.push_back(platform::input::bus().add(name, [this, n = std::string(name)](const Json& e) {
        // Stores the bus name with a copy of the event, since the reference is only good during
        // the call.
        seen.push_back({n, e});
        return false;
      }));
  }
  void TearDown() override {
    // The listeners hold a pointer to this fixture. One left on the bus would write into a
    // destroyed object at the next event.
    for (auto id : listeners) platform::input::bus().remove(id);
    AdsCase::TearDown();
  }
  // A developer run: the debug build in the simulator.
  void developer(bool simulator = true) {
    set("debug", true);
    // The flag is captured by value, because the function is called long after this parameter is
    // gone.
    globals().is_simulator = [simulator] { return simulator; };
    simulated_ads::install();
  }
  lib_ads_adapter::AdapterPtr adapter(const std::string& network) {
    return simulated_ads::get_lib_ads_simulated_plugin({{"provider", network}});
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
  // Filters seen by event name and action and keeps the order of arrival. Callers check the size
  // before they index, so a doubled event is noticed and not just a missing one.
  std::vector<Json> of(const std::string& name, const std::string& action) {
    std::vector<Json> out;
    for (const auto& s : seen)
      if (s.name == name && s.event.value("action", "") == action) out.push_back(s.event);
    return out;
  }
  std::size_t windows() { return simulated_ads::open_windows().size(); }
  std::string text_of(const std::string& node) {
    // The cast gives null both for a node that is not there and for one that is no text, so
    // neither is dereferenced.
    auto t = std::dynamic_pointer_cast<display::Text>(h->find(node));
    return t ? t->text() : "";
  }
};

TEST_F(SimulatedNetwork, LoadsAnswerAfterTwoSecondsWithTheNetworksNameAndShareOneReadiness) {
  developer();
  auto admob = adapter("admob");
  auto applovin = adapter("applovin");
  ASSERT_TRUE(admob && applovin);
  EXPECT_EQ(admob->network, "admob");
  // A provider that is missing or is not a text falls back to the network name SimulatedAds.
  EXPECT_EQ(simulated_ads::get_lib_ads_simulated_plugin(Json::object())->network, "SimulatedAds");
  EXPECT_EQ(simulated_ads::get_lib_ads_simulated_plugin({{"provider", 7}})->network, "SimulatedAds");

  admob->load_rewarded_video({});
  // The load answers at 2 seconds. 1950 ms is just before that, and the 100 ms that follow reach
  // 2050, just past it.
  h->advance(1950);
  EXPECT_FALSE(admob->is_rewarded_video_ready({}));
  EXPECT_TRUE(seen.empty());
  h->advance(100);
  EXPECT_TRUE(admob->is_rewarded_video_ready({}));
  EXPECT_TRUE(applovin->is_rewarded_video_ready({})) << "every simulated network shares the flag";
  // One rewarded load raises two events, the game's first and then the library's unit event. The
  // order matters to listeners that act on both.
  ASSERT_EQ(names(), (std::vector<std::string>{"rewarded_video_event", "video_event"}));
  for (const auto& s : seen) {
    EXPECT_EQ(s.event["action"], "preload");
    EXPECT_EQ(s.event["success"], true);
    EXPECT_EQ(s.event["provider"], "admob");
  }

  seen.clear();
  // load_video is the interstitial kind of video. Its answer is an interstitial_event, and its
  // readiness is kept under "interstitial_video", apart from rewarded videos.
  applovin->load_video({});
  h->advance(2050);
  ASSERT_EQ(names(), std::vector<std::string>{"interstitial_event"}) << "an interstitial video's preload";
  EXPECT_EQ(seen[0].event["provider"], "applovin");
  EXPECT_TRUE(simulated_ads::is_ready("interstitial_video"));
  EXPECT_FALSE(applovin->is_interstitial_ready({})) << "the interstitial's own flag is apart";
}

TEST_F(SimulatedNetwork, TheHouseNetworkKeepsItsRealAdapter) {
  developer();
  EXPECT_TRUE(adapter("mirtal")->show_rewarded_video) << "no house-ad adapter registered: a simulated one plays it";
  lib_ads_adapter::register_adapter("mirtal", [](const std::string&) {
    auto a = std::make_shared<lib_ads_adapter::Adapter>();
    a->network = "house-ads";
    return a;
  });
  // The registry is looked at on each request, so the adapter registered a moment ago is returned
  // although the same request gave a simulated one before.
  EXPECT_EQ(adapter("mirtal")->network, "house-ads");
  EXPECT_EQ(adapter("admob")->network, "admob");
}

// Each row opens one window and ends it in one way. Whatever the ending, exactly one result event
// has to follow: playback_ended with a success flag for a rewarded video, closed for the two
// interstitial kinds.
TEST_F(SimulatedNetwork, AFakeAdEndsByItsCountdownItsXOrTheDeveloperEvent) {
  struct Case {
    const char* what;
    const char* kind;  // the adapter's show
    const char* ending;  // "run", "x", "event true", "event false"
    bool rewarded;  // a playback result with this success; else a close
    bool success;
  } cases[] = {
      {"rewarded left to run", "rewarded_video", "run", true, true},
      {"rewarded closed by X", "rewarded_video", "x", true, false},
      {"rewarded, developer ends it watched", "rewarded_video", "event true", true, true},
      {"rewarded, developer ends it unwatched", "rewarded_video", "event false", true, false},
      {"interstitial video left to run", "interstitial_video", "run", false, false},
      {"interstitial closed by X", "interstitial", "x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case its own clock, windows and event list; otherwise the counts of one below
    // would add up over the rows.
    TearDown();
    SetUp();
    developer();
    auto a = adapter("admob");
    const std::string kind = c.kind;
    if (kind == "rewarded_video") a->show_rewarded_video({});
    else if (kind == "interstitial_video") a->show_video({});
    else a->show_interstitial({});
    ASSERT_EQ(windows(), 1u);
    // An interstitial video reports as an interstitial although it plays like a video, so its unit
    // follows what it is used for and not its looks.
    const char* unit = kind == "rewarded_video" ? "video_event" : "interstitial_event";
    ASSERT_EQ(of(unit, "displayed").size(), 1u);
    EXPECT_EQ(of(unit, "displayed")[0]["provider"], "admob");
    EXPECT_EQ(text_of("fake_ad_provider"), "<= admob =>");
    const std::string ending = c.ending;
    if (ending == "run") {
      // The countdown starts at 3. At 1050 ms one second is over and it shows 2, at 2950 ms it
      // shows 1 with the window still open, and at 3050 ms the window has ended by itself.
      h->advance(1050);
      EXPECT_EQ(text_of("fake_ad_timer"), "2");
      h->advance(1900);
      EXPECT_EQ(windows(), 1u) << "still playing just before 3 s";
      EXPECT_EQ(text_of("fake_ad_timer"), "1");
      h->advance(100);
    } else if (ending == "x") {
      // The X works from early on, well before the countdown is over. For a rewarded video this is
      // what makes the result a failure.
      h->advance(500);
      ASSERT_TRUE(h->tap("fake_ad_close"));
    } else {
      h->advance(500);
      platform::input::bus().dispatch("debug_close_creative", Json{{"finished", ending == "event true"}});
    }
    EXPECT_EQ(windows(), 0u);
    EXPECT_FALSE(h->find("fake_ad"));
    if (c.rewarded) {
      ASSERT_EQ(of("video_event", "playback_ended").size(), 1u);
      EXPECT_EQ(of("video_event", "playback_ended")[0]["success"], c.success);
      EXPECT_TRUE(of("rewarded_video_event", "playback_ended").empty()) << "network mode reports to the library only";
    } else {
      ASSERT_EQ(of("interstitial_event", "closed").size(), 1u);
      // The displayed event names the network, the closed event does not, so a listener cannot
      // tell from the close alone whose ad it was.
      EXPECT_FALSE(of("interstitial_event", "closed")[0].contains("provider"));
      EXPECT_TRUE(of("video_event", "playback_ended").empty());
    }
    EXPECT_TRUE(of("interstitialClose", "").empty()) << "only takeover mode raises it";
    // The window blocks the back key while it is open. Each way of ending has to give the block
    // back, or the key would stay dead in the game.
    EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  }
}

TEST_F(SimulatedNetwork, AVideosWindowGrowsBurstsOfShapesAndAnInterstitialShowsTenStillOnes) {
  developer();
  // A fixed seed makes the randomly chosen part of the picture the same on every run.
  platform::math::seed_random(7);
  simulated_ads::show_simulated_ad("interstitial", std::string("admob"));
  auto win = simulated_ads::open_windows().at(0);
  EXPECT_EQ(text_of("fake_ad_title"), "INTERSTITIAL");
  EXPECT_FALSE(h->find("fake_ad_timer")) << "no countdown for a still ad";
  for (int i = 1; i <= 10; ++i) {
    auto shape = h->find("content_" + std::to_string(i));
    ASSERT_TRUE(shape) << i;
    EXPECT_TRUE(shape->isVisible);
    // The cast succeeds for squares only, and the comparison makes it hold both ways: 3, 6 and 9
    // must be squares and the others must not.
    EXPECT_EQ(dynamic_cast<display::Quad*>(shape.get()) != nullptr, i % 3 == 0) << "every third is a square: " << i;
  }
  EXPECT_FALSE(h->find("content_11"));
  h->advance(500);
  EXPECT_FALSE(h->find("content_11")) << "they do not move or multiply";
  // Closed before the video opens, because both windows use the same node names and the lookups
  // below have to find the video's.
  ASSERT_TRUE(h->tap("fake_ad_close"));

  simulated_ads::show_simulated_ad("rewarded_video");
  EXPECT_EQ(text_of("fake_ad_title"), "REWARDED VIDEO");
  EXPECT_FALSE(h->find("fake_ad_provider")) << "opened without a network name";
  EXPECT_EQ(text_of("fake_ad_timer"), "3");
  EXPECT_EQ(text_of("fake_ad_cntr"), "0");
  h->advance(50);
  auto first = h->find("content_1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible) << "the burst's first shape starts at once";
  // A shape starts near a tenth of its size and grows from there; the later check against 0.2
  // shows the growth.
  EXPECT_NEAR(first->xScale, 0.1f, 0.05f);
  auto last = h->find("content_10");
  ASSERT_TRUE(last);
  EXPECT_FALSE(last->isVisible) << "the tenth waits for its turn";
  // The ten shapes of a burst are all made at once at the same place. Only their start is spread
  // out, so the tenth exists but is still invisible.
  EXPECT_EQ(first->x, last->x) << "one burst, one point";
  h->advance(900);
  // 950 ms at one burst every 50 ms is about 19 bursts of ten. The bound of 100 leaves room for
  // shapes that have already ended or are still to come.
  EXPECT_GT(std::stoi(text_of("fake_ad_cntr")), 100) << "a burst every 50 ms, counted while alive";
  EXPECT_GT(first->xScale, 0.2f);
  // Squares come one burst in three: bursts 3, 6, ... are squares.
  auto third = h->find("content_21");
  // Shapes are numbered through, ten to a burst, so 21 is the first of the third burst and 11 the
  // first of the second. The video picks squares by burst, the still ad by single shape.
  ASSERT_TRUE(third);
  EXPECT_TRUE(dynamic_cast<display::Quad*>(third.get()));
  EXPECT_TRUE(dynamic_cast<display::Circle*>(h->find("content_11").get()));
  h->advance(2500);
  EXPECT_EQ(windows(), 0u);
  EXPECT_FALSE(h->find("content_1")) << "the shapes go with the window";
}

TEST_F(SimulatedNetwork, TakeoverModeAnswersTheGamesVideoCallsAndPutsTheLibrarysBack) {
  set("showAds", false);
  developer();
  auto& lib = lib_ads_v2::load();
  // The takeover looks at this flag and not only at the library object; without it the call ends
  // with "lib_ads not found".
  startup_globals().lib_ads = true;
  EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready) << "ads are off";
  // An empty result does not by itself mean success, since several refusals return it as well.
  // simulated_ads_loaded() tells whether the takeover is in place.
  EXPECT_EQ(simulated_ads::load_simulated_ads(), std::nullopt);
  EXPECT_TRUE(simulated_ads::simulated_ads_loaded());
  EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready);
  h->advance(2050);
  EXPECT_TRUE(lib_ads::is_video_ready("shop_video").ready);
  EXPECT_TRUE(lib_ads::show_video("shop_video"));
  EXPECT_EQ(windows(), 1u);
  EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready) << "not ready from the moment it opens";
  h->advance(3050);
  EXPECT_EQ(windows(), 0u);
  // In takeover mode there is no library in between, so the result goes straight to the game as
  // rewarded_video_event and no video_event is raised for it.
  ASSERT_EQ(of("rewarded_video_event", "playback_ended").size(), 1u);
  EXPECT_EQ(of("rewarded_video_event", "playback_ended")[0]["success"], true);
  EXPECT_TRUE(of("video_event", "playback_ended").empty());
  // The ad ended at about 3000 ms of the 3050 above, so this makes some 1950 ms since its end. The
  // next 150 ms go past the 2 seconds.
  h->advance(1900);
  EXPECT_FALSE(lib_ads::is_video_ready("shop_video").ready) << "until 2 s after the end";
  h->advance(150);
  EXPECT_TRUE(lib_ads::is_video_ready("shop_video").ready);

  // A show opens a window whether or not a video is ready, a second one over the first.
  lib_ads::show_video("shop_video");
  lib_ads::show_video("shop_video");
  EXPECT_EQ(windows(), 2u);
  platform::input::bus().dispatch("debug_close_creative", Json{{"finished", false}});
  EXPECT_EQ(windows(), 0u) << "the developer event ends every open window";
  // One result from the video that ran out and one for each of the two windows just closed. The
  // event ends them separately and does not merge their answers.
  EXPECT_EQ(of("rewarded_video_event", "playback_ended").size(), 3u);

  // The second argument false asks for unloading, which hands the game's calls back to the
  // library.
  EXPECT_EQ(simulated_ads::load_simulated_ads(true, false), std::nullopt);
  EXPECT_FALSE(simulated_ads::simulated_ads_loaded());
  EXPECT_FALSE(lib.entry_points_taken);
  // The library was loaded in this test but never started, so this reason can come only from its
  // own code and not from the takeover.
  EXPECT_EQ(lib_ads::is_video_ready("shop_video").reason, "not_initialized") << "the library's own answer again";
  lib_ads::show_video("shop_video");
  EXPECT_EQ(windows(), 0u);
}

TEST_F(SimulatedNetwork, TakeoverRefusalsComeInOrderAndChangeNothing) {
  struct Case {
    const char* what;
    bool debug, simulator, force, lib_ads, already_loaded, load;
    std::optional<bool> result;
    const char* line;
  } cases[] = {
      {"release build", false, true, true, true, false, true, false, "SIMULATED ADS NOT ALLOWED IN PRODUCTION MODE"},
      {"outside the simulator", true, false, false, true, false, true, std::nullopt, "SIMULATED ADS DISABLED"},
      {"no ad library", true, true, false, false, false, true, std::nullopt, "lib_ads not found"},
      {"loaded twice", true, true, false, true, true, true, std::nullopt, "simulated ads already loaded"},
      {"unloaded while off", true, true, false, true, false, false, std::nullopt, "simulated ads not loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // developer() switches debug on, so the row's own value is set after it. The other way round
    // the release row would run as a debug build.
    developer(c.simulator);
    set("debug", c.debug);
    if (c.lib_ads) {
      lib_ads_v2::load();
      startup_globals().lib_ads = true;
    }
    if (c.already_loaded) { ASSERT_EQ(simulated_ads::load_simulated_ads(), std::nullopt); }
    // In the "loaded twice" row the first call may have logged too; clearing leaves only the lines
    // of the call under test.
    platform::log::clear();
    // Only the release build answers false. The other refusals give an empty result and differ in
    // their log line, which is why the line is checked as well.
    EXPECT_EQ(simulated_ads::load_simulated_ads(c.force, c.load), c.result);
    EXPECT_TRUE(platform::log::contains(c.line));
    EXPECT_EQ(simulated_ads::simulated_ads_loaded(), c.already_loaded);
    // Longer than the 2 seconds a preload takes. A takeover that went through by mistake would be
    // ready by now and show up in the next check.
    h->advance(2500);
    EXPECT_EQ(lib_ads::is_video_ready("v").ready, c.already_loaded);
  }
  // Outside the simulator a developer may still force it.
  TearDown();
  SetUp();
  developer(false);
  lib_ads_v2::load();
  startup_globals().lib_ads = true;
  // The same setting outside the simulator was refused in the table with force off; force lifts
  // that refusal but not the one for a release build.
  EXPECT_EQ(simulated_ads::load_simulated_ads(true), std::nullopt);
  EXPECT_TRUE(simulated_ads::simulated_ads_loaded());
}

TEST_F(SimulatedNetwork, ClosingTheUpperOfTwoWindowsKeepsTheBackKeyBlocked) {
  developer();
  auto a = adapter("admob");
  a->show_rewarded_video({});
  a->show_interstitial({});
  ASSERT_EQ(windows(), 2u);
  // Each window holds a block of its own, and the key is free again once all of them are given
  // back. A plain on and off switch would be cleared by the first close.
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
  ASSERT_TRUE(h->tap("fake_ad_close")) << "the upper window's X";
  ASSERT_EQ(windows(), 1u);
  // The interstitial opened last lies on top, so its X is the one hit and the rewarded video
  // remains.
  EXPECT_EQ(simulated_ads::open_windows()[0]->data->value("ad_type", ""), "rewarded_video");
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED) << "the video is still open";
  // The video's countdown is its own and is not stopped by the window that lay over it.
  h->advance(3050);
  EXPECT_EQ(windows(), 0u);
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);

  // A block someone else holds outlives the windows.
  auto other = startup_globals().KEY_EVENT_BLOCKED.take();
  // The block taken above is held by a local variable until the test ends, so closing this window
  // gives back only the window's share.
  a->show_interstitial({});
  ASSERT_TRUE(h->tap("fake_ad_close"));
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
}

TEST_F(SimulatedNetwork, TheFakeBannerSitsAtTheTopUntilHiddenAndAShowAfterAHideShowsNothing) {
  developer();
  auto a = simulated_ads::new_simulated_adapter({{"provider", "admob"}});
  a->load_banner({});
  // A second load while a banner is up builds nothing and raises no second event.
  a->load_banner({});
  ASSERT_EQ(of("banner_event", "show").size(), 1u) << "one banner, one answer";
  EXPECT_EQ(of("banner_event", "show")[0]["success"], true);
  auto banner = std::dynamic_pointer_cast<display::Quad>(h->find("fake_ad_banner"));
  ASSERT_TRUE(banner);
  const auto& m = display::stage().metrics();
  EXPECT_EQ(banner->width(), 320);
  EXPECT_EQ(banner->height(), 50);
  // y is the centre of the banner. Half of its height of 50 is 25, so its upper edge lies exactly
  // on the top of the screen.
  EXPECT_FLOAT_EQ(banner->y - 25, m.screenOriginY);
  // The visible width is the content width plus the strips at both sides. With an origin of -20
  // and a content width of 320 this is -20 + 360 / 2 = 160, the middle.
  EXPECT_FLOAT_EQ(banner->x, m.screenOriginX + (m.contentWidth - 2 * m.screenOriginX) / 2);
  EXPECT_FLOAT_EQ(banner->fill.color.a, 0.5f);
  EXPECT_EQ(banner->strokeWidth, 1);
  EXPECT_FLOAT_EQ(banner->strokeColor.r, 0.25f);
  // Something drawn later does not cover it once it comes to the front.
  auto cover = display::new_rect(nullptr, 0, 0, 10, 10);
  // The banner moves itself to the front from time to time, and 150 ms are enough for that. The
  // last child of the stage is drawn last and so lies on top.
  h->advance(150);
  EXPECT_EQ(display::stage().root().children().back(), banner);
  cover->remove_self();

  a->hide_banner({});
  a->show_banner({});
  // Hiding removes the banner for good and show does not rebuild it. Waiting as long as before
  // also shows that the repeated move to the front does not bring it back.
  h->advance(150);
  EXPECT_FALSE(h->find("fake_ad_banner"));
  EXPECT_FALSE(a->banner_obj);
  a->load_banner({});
  EXPECT_TRUE(h->find("fake_ad_banner")) << "a new load builds a new one";
  a->destroy_banner({});
  EXPECT_FALSE(h->find("fake_ad_banner"));
}

TEST_F(SimulatedNetwork, NineInTenSeededInterstitialLoadsFill) {
  developer();
  auto a = adapter("admob");
  // Seeds the generator, drops old events and starts 100 loads at once, then counts the answers
  // with success. Every load gets its own preload event, whether it fills or not.
  auto fills = [&](std::uint32_t seed) {
    platform::math::seed_random(seed);
    seen.clear();
    for (int i = 0; i < 100; ++i) a->load_interstitial({});
    h->advance(2100);
    int n = 0;
    for (const auto& e : of("interstitial_event", "preload")) n += e["success"] == true;
    EXPECT_EQ(of("interstitial_event", "preload").size(), 100u);
    return n;
  };
  const int first = fills(2024);
  // At nine in ten about 90 of 100 are expected, and the band from 80 to 97 allows for chance. The
  // seed is fixed, so the count itself does not vary from run to run.
  EXPECT_GE(first, 80);
  EXPECT_LE(first, 97);
  EXPECT_EQ(fills(2024), first) << "the same seed, the same fills";
  EXPECT_FALSE(of("video_event", "preload").size()) << "videos always load and are not drawn";
}

TEST_F(SimulatedNetwork, ForcedSimulationPlaysEveryNetworkThroughTheLibrary) {
  developer();
  set("force_simulated_ads", true);
  lib_ads_adapter::register_adapter("mirtal", [](const std::string&) {
    auto a = std::make_shared<lib_ads_adapter::Adapter>();
    a->network = "house-ads";
    return a;
  });
  auto& lib = running(document({hook("admob", "rewarded_video", 1), hook("applovin", "interstitial", 1),
                                hook("mirtal", "interstitial", 2)}));
  ASSERT_TRUE(lib.simulated);
  // The registered house adapter is kept even when simulation is forced, while admob gets a
  // simulated one. Both go by the network name of the adapter the library really holds.
  for (const auto& [network, expected] : std::map<std::string, std::string>{{"mirtal", "house-ads"}, {"admob", "admob"}}) {
    auto it = lib.providers_data.find(network);
    ASSERT_TRUE(it != lib.providers_data.end() && it->second.lib) << network;
    EXPECT_EQ(it->second.lib->network, expected);
  }
  EXPECT_EQ(simulated_ads::count("init"), 0) << "not the scripted stand-in";
  ASSERT_TRUE(lib.is_video_ready(std::string("shop_video")).ok);
  lib.show_video_fn(std::string("shop_video"));
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  EXPECT_EQ(windows(), 1u);
  EXPECT_EQ(text_of("fake_ad_provider"), "<= admob =>");
  h->advance(3050);
  // The library sets its fullscreen flag at the show and clears it when the fake ad reports its
  // end, so the simulated events take the same way through it as a real network's.
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  // The adapter itself reports playback_ended to the library alone. The library then raises the
  // game's event, so exactly one here means that the reward is passed on once.
  ASSERT_EQ(of("rewarded_video_event", "playback_ended").size(), 1u);
  EXPECT_EQ(of("rewarded_video_event", "playback_ended")[0]["success"], true) << "the library's reward";
  EXPECT_EQ(analytics_count("rewarded_displayed"), 1);
}

// Forcing simulation is set in both runs and must still have no effect, because debug is off. All
// three routes are tried: the library, the takeover and the game's own show call.
TEST_F(SimulatedNetwork, WithoutDebugNoFakeWindowEverOpens) {
  for (const bool simulator : {false, true}) {
    SCOPED_TRACE(simulator ? "in the simulator" : "on a device");
    TearDown();
    SetUp();
    set("force_simulated_ads", true);
    globals().is_simulator = [simulator] { return simulator; };
    simulated_ads::install();
    simulated_ads::configure("admob", "video", {{"load", "fill"}});
    auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
    EXPECT_FALSE(lib.simulated);
    if (simulator) {
      EXPECT_FALSE(lib.initialized) << "the library does not run in the simulator";
    } else {
      ASSERT_TRUE(lib.is_video_ready(std::string("v")).ok) << "the network's own adapter plays it";
      lib.show_video_fn(std::string("v"));
      h->advance(3000);
    }
    startup_globals().lib_ads = true;
    // False is the refusal for a release build; it comes even with force and with the library flag
    // set.
    EXPECT_EQ(simulated_ads::load_simulated_ads(true), false);
    lib_ads::show_video("v");
    h->advance(3000);
    EXPECT_EQ(windows(), 0u);
    EXPECT_FALSE(h->find("fake_ad"));
  }
}

TEST_F(SimulatedNetwork, ADeveloperEventWithoutAResultLeavesTheAdPlaying) {
  developer();
  adapter("admob")->show_rewarded_video({});
  // Only a true boolean counts. The number 1 and the text "yes" are not converted, and an event
  // that is not an object must not raise an error.
  for (const Json& bad : {Json::object(), Json{{"finished", "yes"}}, Json{{"finished", 1}}, Json("finished")})
    platform::input::bus().dispatch("debug_close_creative", bad);
  EXPECT_EQ(windows(), 1u);
  EXPECT_TRUE(platform::log::contains("debug_close_creative without a true or false \"finished\""));
  // No time has passed since the show, so the full 3 seconds still have to run. A single result
  // shows that the four bad events neither ended the ad nor reported anything.
  h->advance(3050);
  ASSERT_EQ(of("video_event", "playback_ended").size(), 1u);
  EXPECT_EQ(of("video_event", "playback_ended")[0]["success"], true) << "it ran to its end";
}

}  // namespace
