/*
 * Checks how a link becomes a scene change and an action, from splitting the query to running the
 * callbacks. A cold start takes the link from the launch arguments given to init: the handler only
 * offers the scene, and the action waits for a scene to be shown. A warm start takes it from an
 * applicationOpen event on the bus or a direct handle_deeplink_url call, and changes the scene
 * itself. Tests call init with the fixture's options, whose actions write to ran, and reset the
 * module before a second init.
 */
#include "services_fixture.hpp"

#include <vector>

#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/utf8.hpp"

namespace {

namespace scene = platform::scene;
using lib_deeplink::Params;

// Removes itself once hidden, so a later visit to the same name builds a new scene and goes
// through the whole show again.
struct Blank : scene::Scene {
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(name);
  }
};

class DeeplinkTest : public ServicesTest {
 protected:
  std::vector<std::string> ran;  // "name:params" of every action run
  // Read each time the shop action's condition is asked, so a test can change it after init.
  bool allowed = true;

  void SetUp() override {
    ServicesTest::SetUp();
    for (const char* n : {"home_livingroom", "home_kitchen", "hospital_reception"})
      scene::register_scene(n, [] { return std::make_shared<Blank>(); });
  }

  lib_deeplink::InitOptions options(const std::string& url = "") {
    lib_deeplink::InitOptions o;
    o.own_scheme = "pomsi";
    // Without a url the launch arguments stay unset, which is a start without a link.
    if (!url.empty()) o.launch_args = {{"url", url}};
    // Maps the key used in a link to a scene name, with an optional condition. "closed" leads to a
    // registered scene but its condition refuses, which sets it apart from a key that is unknown.
    o.allowed_scenes = {{"kitchen", {"home_kitchen"}},
                        {"livingroom", {"home_livingroom"}},
                        {"hospital", {"hospital_reception"}},
                        {"closed", {"home_kitchen", [](const std::string&) { return false; }}}};
    // Writes the action and, if given, its n: action=ping&n=1 becomes "ping:1". Without n it is
    // just "ping".
    auto record = [this](const Params& p) {
      std::string s = p.count("action") ? p.at("action") : "";
      if (p.count("n")) s += ":" + p.at("n");
      ran.push_back(s);
    };
    // shop runs only while allowed is true; ping has no condition.
    o.allowed_actions["shop"] = {record, [this](const Params&) { return allowed; }};
    o.allowed_actions["ping"] = {record};
    return o;
  }

  void go(const std::string& name) {
    scene::goto_scene(name);
    h->frames(2);
  }
};

TEST(DeeplinkParse, QueryPiecesFollowTheParserRules) {
  struct Case {
    const char* url;
    Params expected;
  };
  // The query starts after the first "?" and is cut at "&". A piece takes its first two parts
  // between "=" signs, so a=b=c gives b and =a=b gives a with value b. A later key replaces an
  // earlier one, a piece without a value part is dropped unless it ends in "=", and nothing is
  // decoded here.
  const std::vector<Case> cases = {
      {"pomsi://x?a=b=c&a=d", {{"a", "d"}}},
      {"pomsi://x?a=b=c", {{"a", "b"}}},
      {"pomsi://x?=x", {}},
      {"pomsi://x?k=", {{"k", ""}}},
      {"pomsi://x?item=a%20b+c", {{"item", "a%20b+c"}}},
      {"pomsi://x?a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"pomsi://x?a=1#frag", {{"a", "1#frag"}}},
      {"pomsi://x?=a=b", {{"a", "b"}}},
      {"pomsi://x?justtext", {}},
      {"pomsi://x/no-query", {}},
      {"?a=1?b=2", {{"a", "1?b"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(lib_deeplink::parse_url_query(c.url), c.expected) << c.url;
}

// Decoding turns both %20 and "+" into a space, and an absent value stays absent instead of
// becoming an empty text.
TEST(DeeplinkParse, UrlDecode) {
  EXPECT_EQ(lib_deeplink::url_decode("a%20b+c"), "a b c");
  EXPECT_EQ(lib_deeplink::url_decode(std::nullopt), std::nullopt);
}

TEST_F(DeeplinkTest, BeforeInitLinksAreRefused) {
  EXPECT_FALSE(lib_deeplink::handle_deeplink_url("pomsi://x?scene=kitchen"));
  EXPECT_TRUE(platform::log::contains("handle_deeplink_url before init"));
}

TEST_F(DeeplinkTest, ColdStartLeavesTheSceneToStartUpAndRunsTheActionAfterTheFirstShow) {
  lib_deeplink::init(options("pomsi://x?scene=hospital&action=ping&n=1"));
  EXPECT_TRUE(lib_deeplink::module().initialized);
  EXPECT_TRUE(scene::current_name().empty());  // the handler opens nothing itself
  EXPECT_EQ(lib_deeplink::get_goto_scene(), "hospital_reception");
  scene::goto_scene(*lib_deeplink::get_goto_scene());  // shown at once: no effect
  EXPECT_TRUE(ran.empty());  // the 0 ms timer runs on the next frame
  h->frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"ping:1"}));
  // Leaving and showing the hospital again must not run the action a second time: it belongs to
  // the first show only.
  go("home_kitchen");
  go("hospital_reception");
  h->frames(3);
  EXPECT_EQ(ran.size(), 1u);
}

// The three links are a key whose condition refuses, a key not in the table, and no scene key at
// all; each gives no scene rather than a default one.
TEST_F(DeeplinkTest, ColdStartSceneKeysThatAreRefusedOrUnknownGiveNoScene) {
  for (const char* url : {"pomsi://x?scene=closed", "pomsi://x?scene=garden", "pomsi://x?action=ping"}) {
    lib_deeplink::reset();
    lib_deeplink::init(options(url));
    EXPECT_EQ(lib_deeplink::get_goto_scene(), std::nullopt) << url;
  }
}

TEST_F(DeeplinkTest, SceneEventConditionMakesTheActionWaitForALaterShow) {
  auto o = options("pomsi://x?action=ping");
  bool ready = false;
  // Captured by reference, so setting ready below changes the answer without another init. While
  // it is false the action is kept for the next show, not dropped.
  o.scene_event_condition = [&] { return ready; };
  lib_deeplink::init(o);
  go("home_livingroom");
  h->frames(2);
  EXPECT_TRUE(ran.empty());
  ready = true;
  go("home_kitchen");
  h->frames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"ping"}));
}

TEST_F(DeeplinkTest, WarmStartTable) {
  struct Case {
    const char* query;
    const char* scene_after;
    std::vector<std::string> ran_at_once, ran_after_show;
  };
  // ran is not cleared between the two checks, so {"ping"} in both lists means one run, at once,
  // and none later. The action waits only when the link really changes the scene: for the kitchen
  // it runs after the show, while for the current scene, an unknown one or none it runs at once.
  const std::vector<Case> cases = {
      {"scene=kitchen&action=ping", "home_kitchen", {}, {"ping"}},
      {"action=ping", "home_livingroom", {"ping"}, {"ping"}},
      {"scene=livingroom&action=ping", "home_livingroom", {"ping"}, {"ping"}},
      {"scene=livingroom", "home_livingroom", {}, {}},
      {"scene=garden", "home_livingroom", {}, {}},
      {"scene=garden&action=ping", "home_livingroom", {"ping"}, {"ping"}},
      {"scene=kitchen&action=explode", "home_kitchen", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    lib_deeplink::reset();
    ran.clear();
    // No launch link here, so everything that runs comes from the event below.
    lib_deeplink::init(options());
    go("home_livingroom");
    h->advance(200);
    platform::input::bus().dispatch("system",
                                    {{"type", "applicationOpen"}, {"url", std::string("pomsi://x?") + c.query}});
    EXPECT_EQ(ran, c.ran_at_once);
    h->advance(200);
    EXPECT_EQ(scene::current_name(), c.scene_after);
    EXPECT_EQ(ran, c.ran_after_show);
  }
}

TEST_F(DeeplinkTest, WarmSceneChangeIgnoresTheConditionWhileTheActionIsRefused) {
  lib_deeplink::init(options());
  go("home_livingroom");
  // The refusal holds only for the action: the scene change goes ahead and nothing runs after the
  // show.
  allowed = false;
  lib_deeplink::handle_deeplink_url("pomsi://x?scene=kitchen&action=shop");
  h->advance(200);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_TRUE(ran.empty());
}

TEST_F(DeeplinkTest, WarmStartUsesTheGivenSceneChangeAndReportsItsPhases) {
  auto o = options();
  std::vector<std::string> seen;
  // Replaces the real scene change, so no scene is shown here and the list records only the order
  // of the calls.
  o.goto_scene_function = [&](const std::string& name) { seen.push_back("goto " + name); };
  o.on_goto_scene = [&](const Json& e) { seen.push_back(e["phase"].get<std::string>()); };
  o.on_warm_start = [&](const Params&) { seen.push_back("warm"); };
  lib_deeplink::init(o);
  lib_deeplink::handle_deeplink_url("pomsi://x?scene=kitchen");
  // The phases enclose the scene change, and the warm start callback comes last, when the scene
  // has been asked for.
  EXPECT_EQ(seen, (std::vector<std::string>{"will", "goto home_kitchen", "did", "warm"}));
}

TEST_F(DeeplinkTest, ApplicationOpenWithoutAUrlAndOtherDeeplinkEventsAreIgnored) {
  lib_deeplink::init(options());
  int destroyed = 0;
  // The second member is called when the hand is removed, which the counter makes visible.
  lib_deeplink::module().hint_hand = lib_deeplink::HintHand{{}, [&] { ++destroyed; }};
  platform::input::bus().dispatch("system", {{"type", "applicationOpen"}});
  // A url that is not a text is treated like a missing one; it must neither throw nor remove the
  // hand.
  platform::input::bus().dispatch("system", {{"type", "applicationOpen"}, {"url", 5}});
  platform::input::bus().dispatch("deeplink", {{"action", "other"}});
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(lib_deeplink::module().deeplink_data.empty());
  // Every new link removes the hand first.
  lib_deeplink::handle_deeplink_url("pomsi://x");
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(lib_deeplink::module().hint_hand.has_value());
}

TEST_F(DeeplinkTest, DebugBuildsRaiseTheLaunchParametersOneSecondLater) {
  // Set before init, which is where the delayed event is started.
  settings::set("debug", true);
  h->record("info_event");
  lib_deeplink::init(options("pomsi://x?scene=kitchen"));
  h->advance(900);
  EXPECT_TRUE(h->events("info_event").empty());
  // 900 ms and 200 ms make 1100 ms, just past the second, so the event has come once.
  h->advance(200);
  ASSERT_EQ(h->events("info_event").size(), 1u);
  const Json& e = h->events("info_event")[0];
  EXPECT_EQ(e["info"], "launch_params");
  EXPECT_EQ(e["start_kind"], "cold_start");
  EXPECT_EQ(e["scene"], "kitchen");
}

TEST_F(DeeplinkTest, StopListening) {
  lib_deeplink::init(options());
  go("home_livingroom");
  lib_deeplink::destroy();
  platform::input::bus().dispatch("system", {{"type", "applicationOpen"}, {"url", "pomsi://x?action=ping"}});
  EXPECT_TRUE(ran.empty());
  // Listening starts again with the options from the earlier init, as the action still runs. The
  // link sent in between is lost, not kept: only one run is counted.
  lib_deeplink::start(true);
  platform::input::bus().dispatch("system", {{"type", "applicationOpen"}, {"url", "pomsi://x?action=ping"}});
  EXPECT_EQ(ran.size(), 1u);
}

}  // namespace

namespace {

// Links from outside are taken only with the game's own scheme, in any case
// of letters; the game's own links (promotions) are not checked.
TEST_F(DeeplinkTest, OutsideLinksNeedTheOwnScheme) {
  struct Case {
    const char* url;
    bool taken;
  };
  // The scheme must match as a whole and be followed by "://". "pomsix" only begins with it,
  // "pomsi?" lacks the separator and the last one has no scheme.
  const Case cases[] = {{"pomsi://x?action=ping", true}, {"POMSI://x?action=ping", true},
                        {"https://x?action=ping", false}, {"pomsix://x?action=ping", false},
                        {"pomsi?action=ping", false},     {"?action=ping", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    lib_deeplink::reset();
    ran.clear();
    lib_deeplink::init(options());
    go("home_livingroom");
    platform::input::bus().dispatch("system", {{"type", "applicationOpen"}, {"url", c.url}});
    h->frames(2);
    EXPECT_EQ(ran.size(), c.taken ? 1u : 0u);
    // The same link is then tried as a launch argument, with an empty module and list so the first
    // run cannot count. The action needs a scene to be shown, hence the visit to the kitchen.
    lib_deeplink::reset();
    ran.clear();
    lib_deeplink::init(options(c.url));
    go("home_kitchen");
    h->frames(2);
    EXPECT_EQ(ran.size(), c.taken ? 1u : 0u) << "cold start";
  }
  lib_deeplink::handle_deeplink_url("https://promo?action=ping");
  // The last row of the table is refused and leaves ran empty, so the single run comes from this
  // call.
  EXPECT_EQ(ran.size(), 1u) << "the game's own link";
}

TEST_F(DeeplinkTest, AHugeLinkIsTakenAndBadBytesEndWithALine) {
  lib_deeplink::init(options());
  go("home_livingroom");
  // The link is 26 characters of address and query before the padding, plus 10240 letters, and
  // must still run its action once.
  const std::string huge = "pomsi://x?action=ping&pad=" + std::string(10 * 1024, 'a');
  EXPECT_TRUE(lib_deeplink::handle_deeplink_url(huge));
  EXPECT_EQ(ran.size(), 1u);
  ran.clear();
  // The scene has two bytes that are not valid text and a control character, and the action a lead
  // byte without the one that must follow. The link still counts as taken, though its scene key is
  // unknown.
  EXPECT_TRUE(lib_deeplink::handle_deeplink_url("pomsi://x?scene=\xff\xfe\x01&action=\xc3"));
  // Each of the three bytes is logged as one question mark, the control character included, so the
  // log stays valid UTF-8.
  EXPECT_TRUE(platform::log::contains("unknown scene key: ???"));
  for (const auto& line : platform::log::recent()) EXPECT_TRUE(platform::text::utf8::valid(line)) << line;
}

}  // namespace
