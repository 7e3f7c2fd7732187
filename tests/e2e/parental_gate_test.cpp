// The way out of the game through the privacy question on the first start:
// "Yes" brings up the question for parents; a wrong sum asks it again, the
// right sum opens the https privacy page in the browser, and the back key on
// the gate opens nothing.
#include <cstdlib>
#include <fstream>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/gate_play.hpp"

namespace {

using gate_play::asked;
using gate_play::typing;

class ParentalGate : public e2e::Case {
 protected:
  void SetUp() override {
    e2e::Case::SetUp();
    install_opener();
  }
  // The build's assets with a web host for the privacy page, and a stand-in
  // browser on PATH that writes down every page it is asked to open.
  void install_opener() {
    const std::filesystem::path assets = home / "assets";
    std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                          std::filesystem::copy_options::recursive);
    std::ifstream in(assets / "core/settings.json");
    e2e::Json s = e2e::Json::parse(in);
    in.close();
    s["web_host"] = "pomsi.example";
    std::ofstream(assets / "core/settings.json") << s.dump(1);
    gate_play::install_browser(home / "bin", file("opened.txt"));
    environment = "PATH=" + (home / "bin").string() + ":" + std::getenv("PATH") + " POMSI_ASSETS=" + assets.string();
  }
  std::string opened() { return gate_play::read_text(file("opened.txt")); }
  // The first start up to the gate, by the privacy button and "Yes".
  static std::string to_the_gate() {
    return "at 0 wait-scene home_livingroom 900\n"
           "at 40 tap-node privacy_button\n"
           "at 80 tap-node native_alert_button_2\n";
  }
};

TEST_F(ParentalGate, AWrongSumAsksAgainAndTheRightOneOpensThePrivacyPage) {
  daily_gift_collected = false;
  const std::string args = "--seed 11";
  // The same seed draws the same questions, so a first run learns them.
  e2e::Outcome r = play(to_the_gate() + "at 120 report " + file("gate.json") + "\nat 121 quit\n", args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json gate = e2e::read_json(file("gate.json"));
  ASSERT_TRUE(e2e::node(gate, "parental_gate").is_object()) << "the gate is up";
  EXPECT_FALSE(e2e::node(gate, "startup_dialog").is_null()) << "over the welcome";
  const int first = asked(gate);
  ASSERT_GT(first, 0);
  EXPECT_EQ(opened(), "");
  clear_home();
  install_opener();
  r = play(to_the_gate() + typing(120, first + 1) + "at 180 report " + file("again.json") + "\nat 181 quit\n", args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json again = e2e::read_json(file("again.json"));
  ASSERT_TRUE(e2e::node(again, "parental_gate").is_object()) << "a wrong sum leaves the gate up";
  const int second = asked(again);
  EXPECT_EQ(second, first) << "the same sum is asked again";
  EXPECT_EQ(opened(), "");
  clear_home();
  install_opener();
  r = play(to_the_gate() + typing(120, first + 1) + typing(180, second) + "at 300 report " + file("passed.json") +
               "\nat 301 quit\n",
           args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json passed = e2e::read_json(file("passed.json"));
  EXPECT_TRUE(e2e::node(passed, "parental_gate").is_null());
  const std::string page = opened();
  EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
  EXPECT_EQ(page, "https://pomsi.example/privacy-policy.shtml\n");
}

TEST_F(ParentalGate, TheBackKeyOnTheGateOpensNothing) {
  daily_gift_collected = false;
  e2e::Outcome r = play(to_the_gate() +
                        "at 110 report " + file("up.json") + "\n"
                        "at 120 key back\n"
                        "at 160 report " + file("closed.json") + "\n"
                        "at 161 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("up.json")), "parental_gate").is_object());
  const e2e::Json closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(closed, "parental_gate").is_null());
  EXPECT_FALSE(e2e::node(closed, "startup_dialog").is_null()) << "the back key went to the gate alone";
  EXPECT_EQ(opened(), "");
}

// The shipped settings name no web host: "Yes" to the privacy question then
// says so in an alert instead of doing nothing, and no gate or page follows.
class PrivacyWithoutHost : public e2e::Case {};

TEST_F(PrivacyWithoutHost, YesTellsWhyNoPageOpens) {
  daily_gift_collected = false;
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 40 tap-node privacy_button\n"
                        "at 80 tap-node native_alert_button_2\n"
                        "at 100 report " + file("told.json") + "\n"
                        "at 110 tap-node native_alert_button_1\n"
                        "at 130 report " + file("after.json") + "\n"
                        "at 140 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json told = e2e::read_json(file("told.json"));
  const std::string message = e2e::node(told, "native_alert_message").value("text", "");
  EXPECT_NE(message.find("privacy policy cannot be opened"), std::string::npos) << told["nodes"].dump().substr(0, 2000);
  EXPECT_TRUE(e2e::node(told, "parental_gate").is_null());
  const e2e::Json after = e2e::read_json(file("after.json"));
  EXPECT_TRUE(e2e::node(after, "native_alert").is_null()) << "OK closes it";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
