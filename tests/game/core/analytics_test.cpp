// logEvent, logScreen and log: what the services receive and what the relay
// carries.
#include "core_fixture.hpp"
#include "game/core/utils.hpp"

namespace {

// Collects what is dispatched as analytics_event while it is in scope. The listener holds a
// pointer to this object, so the destructor must take it off the bus before the object goes.
struct Relay {
  std::vector<Json> events;
  platform::input::ListenerId id;
  Relay() {
    id = platform::input::bus().add("analytics_event", [this](const Json& ev) {
      events.push_back(ev);
      return false;
    });
  }
  ~Relay() { platform::input::bus().remove(id); }
};

class AnalyticsTest : public CoreTest {
 protected:
  // The settings must be in place before the start, which reads them. Clearing the sink afterwards
  // lets each test count its own records from zero.
  void SetUp() override {
    CoreTest::SetUp();
    settings::set("google_firebase", true);
    settings::set("kestroEnterprise", true);
    ASSERT_TRUE(utils::init_firebase_analytics());
    platform::plugins::analytics().clear();
  }
  platform::plugins::AnalyticsSink& sink() { return platform::plugins::analytics(); }
};

}  // namespace

TEST_F(AnalyticsTest, AbsentArgumentsSendNothing) {
  Relay relay;
  EXPECT_FALSE(utils::logEvent("x", nullptr));
  EXPECT_FALSE(utils::logEvent(nullptr, Json::object()));
  EXPECT_FALSE(utils::logScreen(nullptr));
  EXPECT_TRUE(relay.events.empty());
  EXPECT_TRUE(sink().records().empty());
  // An empty object is still an argument: it is sent with no parameters, while nullptr stops the
  // event.
  EXPECT_TRUE(utils::logEvent("x", Json::object()));
  ASSERT_EQ(sink().records().size(), 1u);
  EXPECT_EQ(sink().records()[0].op, "event");
  EXPECT_TRUE(sink().records()[0].params.empty());
}

// The limit counts UTF-8 bytes, not characters. 39 letters plus the two-byte é make 41, over the
// limit of 40, so the whole é is dropped and 39 bytes remain. With 38 letters it ends exactly at
// 40 and stays. A line feed becomes a space.
TEST_F(AnalyticsTest, KeysAndTextsAreCutAtCharacterBoundaries) {
  struct Case {
    const char* what;
    std::string input;
    std::size_t limit;
    std::string expected;
  } cases[] = {
      {"short", "abc", 40, "abc"},
      {"ascii cut", std::string(50, 'k'), 40, std::string(40, 'k')},
      {"line feed", "a\nb\nc", 40, "a b c"},
      {"two-byte char straddles the limit", std::string(39, 'a') + "é", 40, std::string(39, 'a')},
      {"two-byte char ends at the limit", std::string(38, 'a') + "é", 40, std::string(38, 'a') + "é"},
      {"three-byte char", std::string(98, 'a') + "日", 100, std::string(98, 'a')},
      {"four-byte char", std::string(97, 'a') + "😀", 100, std::string(97, 'a')},
      {"all multi-byte", "ääääääääääääääääääääääää", 40, "ääääääääääääääääääää"},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::firebase_prep_string(c.input, c.limit), c.expected) << c.what;
}

// Keys are cut to 40 bytes and texts to 100, while numbers, flags and the nested value/kind table
// pass unchanged. The name is 99 letters plus a two-byte ü, 101 bytes in all, so it loses the ü
// and ends at 99.
TEST_F(AnalyticsTest, ParametersArePreparedValuesTypedKeptAsGiven) {
  Relay relay;
  Json typed = {{"value", "7"}, {"kind", "string"}};
  Json params = {{std::string(50, 'k'), 1},
                 {"long", std::string(150, 'v')},
                 {"lf", "one\ntwo"},
                 {"flag", true},
                 {"ratio", 0.5},
                 {"typed", typed},
                 {"name", std::string(99, 'x') + "ü"}};
  EXPECT_TRUE(utils::logEvent("shopping_food", params));
  ASSERT_EQ(sink().records().size(), 1u);
  const auto& sent = sink().records()[0];
  EXPECT_EQ(sent.op, "typed_event");
  EXPECT_EQ(sent.name, "shopping_food");
  EXPECT_EQ(sent.params[std::string(40, 'k')], 1);
  EXPECT_EQ(sent.params["long"], std::string(100, 'v'));
  EXPECT_EQ(sent.params["lf"], "one two");
  EXPECT_EQ(sent.params["flag"], true);
  EXPECT_EQ(sent.params["ratio"], 0.5);
  EXPECT_EQ(sent.params["typed"], typed);
  EXPECT_EQ(sent.params["name"], std::string(99, 'x'));
  // dump() throws on broken UTF-8, so half a character left by a cut would show here.
  EXPECT_NO_THROW(sent.params.dump());  // valid UTF-8 throughout
  ASSERT_EQ(relay.events.size(), 1u);
  EXPECT_EQ(relay.events[0]["log_name"], "shopping_food");
  EXPECT_EQ(relay.events[0]["log_params"], params);  // as the caller gave them

  // The mixed table above went out as typed_event; a table of plain text goes out as event.
  utils::logEvent("plain", {{"a", "b"}});
  EXPECT_EQ(sink().records().back().op, "event");
}

// Both keys are 41 bytes and shrink to the same 40, so the second value overwrites the first and
// one parameter is left.
TEST_F(AnalyticsTest, KeysEqualAfterTheCutKeepTheLastWritten) {
  utils::logEvent("e", {{std::string(40, 'k') + "1", "first"}, {std::string(40, 'k') + "2", "second"}});
  const auto& p = sink().records()[0].params;
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[std::string(40, 'k')], "second");
}

// The 5000-character report is not cut to 100 as a parameter text would be. The extra argument is
// joined to it with a space for the service, but the relay carries the report alone.
TEST_F(AnalyticsTest, ErrorsGoOutWholeAsOneText) {
  Relay relay;
  std::string report(5000, 'r');
  EXPECT_TRUE(utils::logEvent("errors", report, "extra"));
  auto errors = sink().find("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].name, report + " extra");
  EXPECT_EQ(relay.events.at(0)["log_params"], report);
  // Text parameters of any other category are not sent, but relayed.
  EXPECT_TRUE(utils::logEvent("other", "text"));
  EXPECT_EQ(sink().records().size(), 1u);
  EXPECT_EQ(relay.events.size(), 2u);
}

// The start answers by the setting, so it returns true although no service runs. Nothing reaches
// the sink, yet both calls succeed and the relay still gets them.
TEST_F(CoreTest, UnstartedServicesStillRelay) {
  Relay relay;
  settings::set("google_firebase", true);  // but no native plugins in this build
  EXPECT_TRUE(utils::init_firebase_analytics());
  EXPECT_TRUE(utils::logEvent("x", {{"a", 1}}));
  EXPECT_TRUE(utils::logScreen("home_kitchen"));
  EXPECT_TRUE(platform::plugins::analytics().records().empty());
  ASSERT_EQ(relay.events.size(), 2u);
  EXPECT_EQ(relay.events[1]["log_name"], "screen_view");
  // A screen is relayed as an ordinary event named screen_view, with the screen as its parameter.
  EXPECT_EQ(relay.events[1]["log_params"], (Json{{"screen_name", "home_kitchen"}}));
  settings::set("google_firebase", false);
  // An earlier successful start does not matter: the answer follows the setting as it is now.
  EXPECT_FALSE(utils::init_firebase_analytics());
}

TEST_F(CoreTest, SimulatorLeavesAppAnalyticsUnstarted) {
  settings::set("google_firebase", true);
  settings::set("kestroEnterprise", true);
  // The settings are the ones AnalyticsTest starts with, so the simulator answer is what keeps
  // firebase off. It must be set before the start.
  globals().is_simulator = [] { return true; };
  utils::init_firebase_analytics();
  EXPECT_FALSE(globals().utils.firebase);
}

TEST_F(AnalyticsTest, ScreensAndDesignEvents) {
  utils::logScreen("friend_home_kitchen");
  ASSERT_EQ(sink().find("screen").size(), 1u);
  EXPECT_EQ(sink().find("screen")[0].service, "firebase");
  EXPECT_FALSE(utils::log({{"event_id", "crosspromo:app:play"}}));  // design service not started

  // Returns false until its setting and id are given below.
  EXPECT_FALSE(utils::init_google_analytics());
  settings::set("google_analytics", true);
  settings::set("gaId", "UA-1");
  EXPECT_TRUE(utils::init_google_analytics());
  utils::logScreen("home_bedroom");
  // The first screen went to firebase alone and the second to both started services, so 1 + 2
  // records.
  EXPECT_EQ(sink().find("screen").size(), 3u);

  settings::set("gameanalytics_game_key", "game-key");
  settings::set("gameanalytics_secret_key", "very-secret");
  utils::init_gameanalytics("scene");
  // An empty table is refused even with the design service started, which is why one design record
  // is expected below.
  EXPECT_FALSE(utils::log(Json::object()));
  EXPECT_TRUE(utils::log({{"event_id", "server_request:crosspromo:version"}}));
  auto design = sink().find("design");
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].params["category"], "design");
  // The secret key must not show up in the parameters of any record, whatever the service.
  for (const auto& r : sink().records()) EXPECT_EQ(r.params.dump().find("very-secret"), std::string::npos);
}
