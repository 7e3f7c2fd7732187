// The start-up services as a player meets them: consent asked on the first
// start and remembered on the next, attribution and the install type
// recorded, the reminders scheduled, the engagement milestone of the second
// start, and the privacy strip leading through the question for parents to
// the https privacy page. The stand-in plugins answer from their files in
// the documents folder; a server on this machine answers the configuration
// and privacy requests.
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/gate_play.hpp"

namespace {

using e2e::Json;
using gate_play::asked;
using gate_play::read_text;
using gate_play::typing;

// A rectangle of a screenshot, in points of the 480 x 320 content area.
struct Area {
  // Held by reference, so the texture must outlive the Area. Its pixels are read as rows of four
  // bytes each, of which the measures below use the first three.
  const platform::display::Texture& t;
  // The box is half open: x1 and y1 are the first point outside it. It isn't clipped to the
  // picture, so it must lie within the content area.
  int x0, y0, x1, y1;
  template <typename F>
  void each(F f) const {
    // Whole pixels per point: a picture 960 wide gives 2, so the box from 4 to 150 covers pixels 8
    // to 299. A picture narrower than 480 gives 0, and then no pixel is visited.
    const int scale = t.width / 480;
    for (int y = y0 * scale; y < y1 * scale; ++y)
      for (int x = x0 * scale; x < x1 * scale; ++x) f(&t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4]);
  }
  // The highest value of any single channel, so a pure red pixel counts as 255. An empty box gives
  // 0.
  int brightest() const {
    int m = 0;
    each([&](const std::uint8_t* p) { m = std::max({m, int(p[0]), int(p[1]), int(p[2])}); });
    return m;
  }
  int darkest() const {
    int m = 255;
    each([&](const std::uint8_t* p) { m = std::min({m, int(p[0]), int(p[1]), int(p[2])}); });
    return m;
  }
  // The largest difference within one colour channel.
  int spread() const {
    // The bounds start crossed over, so the first pixel sets both. Channels are compared with
    // themselves only: pixels (200, 111, 230) and (203, 111, 229) give 3, however far apart red
    // and green are.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    each([&](const std::uint8_t* p) {
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], int(p[c]));
        hi[c] = std::max(hi[c], int(p[c]));
      }
    });
    return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  }
  int count_white() const {
    int n = 0;
    // All three channels must reach 220, which keeps bright but coloured pixels out. The count is
    // in pixels, so at two pixels per point one white point adds four.
    each([&](const std::uint8_t* p) { n += p[0] >= 220 && p[1] >= 220 && p[2] >= 220; });
    return n;
  }
  double mean() const {
    double sum = 0;
    int n = 0;
    each([&](const std::uint8_t* p) {
      // The usual luma weights for red, green and blue. They add up to 1, so the mean stays
      // between 0 and 255.
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    });
    return n ? sum / n : 0;
  }
};

// Every test gets its own server and a private copy of the assets whose settings point at that
// server. A test changes `config`, `strip`, the save or the settings first, then plays, then reads
// the reports and the files left in the home.
class StartupServices : public e2e::Case {
 protected:
  httplib::Server server;
  std::thread thread;
  // Known only once the server is bound. install() writes it into the settings, so it can't run
  // earlier.
  int port = 0;
  // Guards `requests`, which the server's threads fill while the test's own thread reads it.
  // `config` and `strip` have no lock: change them only between runs of the game.
  std::mutex mutex;
  std::vector<std::string> requests;
  std::string config = R"({"success":true,"rd":1})";
  // The doubled backslash puts a backslash and an n into the text, not a line break; the notice is
  // expected to show a second line for it. "pp" is a plain http page so that a test can tell it
  // from the https page that should open.
  Json strip = {{"t", "We keep your data safe\\nTap to read how"}, {"pp", "http://pomsi.example/plain-page"}};

  void SetUp() override {
    e2e::Case::SetUp();
    // The handler reads `config` when a request comes in, so a test can change the answer between
    // two runs without restarting the server.
    server.Get("/c/mirtal_rc.php", [this](const httplib::Request& req, httplib::Response& res) {
      keep(req);
      res.set_content(config, "application/json");
    });
    server.Get("/get_gdpr_config.php", [this](const httplib::Request& req, httplib::Response& res) {
      keep(req);
      res.set_content(strip.dump(), "application/json");
    });
    // Each connection is closed after one answer, so no idle connection keeps a worker of the
    // server busy.
    server.set_keep_alive_max_count(1);
    // Binding is separate from listening so that the free port the system picked is known here,
    // before the thread starts.
    port = server.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), hence the thread. The wait after it makes sure that the
    // server is up before a game asks it anything and before TearDown can call stop().
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    install();
  }
  void TearDown() override {
    // stop() makes the listening call return, which lets join() finish. The thread must be joined
    // before the fixture goes, since destroying a running std::thread ends the whole test program.
    server.stop();
    thread.join();
    e2e::Case::TearDown();
  }
  void keep(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex);
    // Only the path is kept, without the query, so requests can be counted whatever parameters the
    // game sends.
    requests.push_back(req.path);
  }
  // The build's assets with the services switched on, the stand-ins' files,
  // and a stand-in browser on PATH that writes down every page it opens.
  void install() {
    // The game runs on a copy, so changing settings never touches the build's own assets. The copy
    // is made only when absent, because copying onto existing files would throw.
    const std::filesystem::path assets = home / "assets";
    if (!std::filesystem::exists(assets))
      std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                            std::filesystem::copy_options::recursive);
    std::ifstream in(assets / "core/settings.json");
    Json s = Json::parse(in);
    in.close();
    const std::string host = "127.0.0.1:" + std::to_string(port);
    // update() replaces whole values and keeps the keys not named here. The "notifications" list
    // is therefore swapped for these five entries, not added to the build's own.
    s.update({{"targetPlatform", "play"},
              {"show_cmp", true},
              {"force_show_rewarded", true},
              {"cmp_provider", "google_ump"},
              {"singular_enabled", true},
              {"singular_api_key", "e2e-api-key-1234"},
              {"singular_secret", "e2e-secret-5678"},
              {"disable_remote_config", false},
              {"network_mode", "http://"},
              {"remote_config_host", host},
              {"gdpr_config_host", host},
              {"web_host", "pomsi.example"},
              {"push_notifications", true},
              {"push_notifications_smart", true},
              {"notifications", Json::array({{{"alert", "a"}}, {{"alert", "b"}}, {{"alert", "c"}}, {{"alert", "d"}},
                                             {{"alert", "e"}}})}});
    // The unnamed stream is flushed and closed at the end of the statement, so the file is
    // complete before the game starts.
    std::ofstream(assets / "core/settings.json") << s.dump(1);
    std::filesystem::create_directories(home / "documents");
    auto put = [&](const char* name, const Json& j) { std::ofstream(home / "documents" / name) << j.dump(); };
    // The two seconds make the first answer slow on purpose: the first test tells an asked consent
    // from a stored one by the time it takes.
    put("google_ump.json", {{"answer_ms", 2000}});
    put("attribution.json", {{"device_attribution", {{"network", "Organic"}}}, {"attribution_ms", 300}});
    put("notifications.json", {{"granted", true}});
    // The referrer gives an error while the attribution says Organic, so the install type the
    // first test expects can be put down to the attribution.
    put("install_referrer.json", {{"answer", "error"}});
    gate_play::install_browser(home / "bin", file("opened.txt"));
    environment = "PATH=" + (home / "bin").string() + ":" + std::getenv("PATH") + " POMSI_ASSETS=" + assets.string();
  }
  // Rewrites settings of the installed build.
  void set(const Json& changes) {
    // Works on the copy that install() made, so call it after SetUp and before play(). Values are
    // replaced whole, as in install().
    const std::filesystem::path path = home / "assets/core/settings.json";
    std::ifstream in(path);
    Json s = Json::parse(in);
    in.close();
    s.update(changes);
    std::ofstream(path) << s.dump(1);
  }
  // One record for each line of a file in the documents folder; lines that don't parse as JSON are
  // skipped. The files go on growing over runs in the same home, so a second run's records follow
  // the first's.
  std::vector<Json> journal(const std::string& name) {
    std::vector<Json> out;
    std::istringstream in(read_text(file("documents/" + name)));
    for (std::string line; std::getline(in, line);)
      if (auto j = Json::parse(line, nullptr, false); !j.is_discarded()) out.push_back(j);
    return out;
  }
  // The records keep the order they were written in, which lets tests use [0] for the first run
  // and [1] for the second.
  std::vector<Json> calls(const std::string& plugin, const std::string& op) {
    std::vector<Json> out;
    for (const Json& c : journal("plugin_calls.jsonl"))
      if (c.value("plugin", "") == plugin && c.value("op", "") == op) out.push_back(c);
    return out;
  }
  // Returns only the "params" of the matching events, so callers index straight into them.
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (const Json& e : journal("analytics.jsonl"))
      if (e.value("name", "") == name) out.push_back(e["params"]);
    return out;
  }
  // Ends with a line break, so callers append their own lines directly; these are numbered above
  // 20, after the tap.
  static std::string to_the_strip() {
    return "at 0 wait-scene home_livingroom 900\n"
           "at 1 wait-node gdpr_notice_bg 600\n"
           "at 20 tap-node gdpr_notice_bg\n";
  }
};

TEST_F(StartupServices, AFirstStartAsksConsentRecordsTheInstallAndTheNextStartRemembers) {
  // The suspend and resume are there for the exact counts below: coming back must not ask for
  // consent, log the install type or schedule the reminders a second time.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 600 suspend\n"
                        "at 620 resume\n"
                        "at 700 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  // Consent: asked once, answered two seconds later; attribution started only then, with the limit.
  const auto answers = calls("google_ump", "answer");
  // An ASSERT, not an EXPECT, because the next lines index into the list.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["args"]["consent_status"], "OBTAINED");
  const auto starts = calls("singular", "init");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_GE(starts[0]["ms"].get<double>(), answers[0]["ms"].get<double>());
  EXPECT_EQ(starts[0]["args"]["limit_data_sharing"], "true");
  EXPECT_EQ(starts[0]["args"]["api_key"], "****34") << "credentials are masked in every record";
  // The masked key is checked in the plugin's record; here and below the secret is looked for in
  // the whole record file and in the game's output.
  EXPECT_EQ(read_text(file("documents/plugin_calls.jsonl")).find("e2e-secret"), std::string::npos);
  EXPECT_EQ(r.output.find("e2e-secret"), std::string::npos);
  // The install type: organic from the attribution, logged once after waiting for its answer.
  EXPECT_EQ(r.report["session"]["install_type"], "organic");
  EXPECT_EQ(r.report["session"]["install_type_source"], "singular");
  const auto logged = analytics("install_type_organic");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["wait_result"], "answer");
  EXPECT_EQ(analytics("singular_attribution").size(), 1u);
  // The configuration server switched the rate dialog on, and the privacy server was asked.
  {
    // The server's thread is still running after the game has ended, so the list is read under the
    // lock.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/c/mirtal_rc.php"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/get_gdpr_config.php"), 1);
  }
  const Json singular = e2e::read_json(file("documents/singular.json"));
  ASSERT_TRUE(singular.is_object());
  EXPECT_TRUE(singular["first_open"].is_number());
  const auto events = calls("singular", "log_event");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["args"]["name"], "first_open");
  // The reminders: five, from an hour on, each with a text (the language's where it has one).
  const auto scheduled = calls("notifications", "schedule_notification");
  ASSERT_EQ(scheduled.size(), 5u);
  // In seconds: 3600 is one hour.
  EXPECT_EQ(scheduled[0]["args"]["delay"], 3600);
  std::set<std::string> texts;
  for (const Json& n : scheduled) texts.insert(n["args"].value("text", ""));
  // Three of the five configured alerts, "a" to "c", give way to the language's texts, while "d"
  // and "e" stay as configured. A set ignores order, and with five scheduled its five members also
  // rule out a repeated text.
  EXPECT_EQ(texts, (std::set<std::string>{"Pomsi misses you! Come and play.", "Pomsi is hungry. Time for a snack!",
                                          "Pomsi wants to play with you.", "d", "e"}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  for (const std::string& line : e2e::log_lines(r.report, "WARNING"))
    EXPECT_NE(line.find("drawing a placeholder"), std::string::npos) << "only missing pictures warn: " << line;

  // 25 hours later: consent comes back at once, no second first_open, "early_retained" once.
  r = play("at 0 wait-scene home_livingroom 900\nat 200 quit\n", "--clock-offset 90000");
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto inits = calls("google_ump", "init");
  const auto again = calls("google_ump", "answer");
  ASSERT_EQ(inits.size(), 2u);
  ASSERT_EQ(again.size(), 2u);
  // Each time is taken against the same run's init. An answer asked for anew would take the
  // configured 2000 ms, far above the limit of 200.
  EXPECT_LT(again[1]["ms"].get<double>() - inits[1]["ms"].get<double>(), 200) << "the stored consent answers at once";
  std::vector<std::string> names;
  for (const Json& e : calls("singular", "log_event")) names.push_back(e["args"]["name"]);
  EXPECT_EQ(std::count(names.begin(), names.end(), "first_open"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "early_retained"), 1);
  EXPECT_EQ(e2e::read_json(file("documents/post_install_events.json"))["game_opened"], 2);
  EXPECT_EQ(analytics("install_type_organic").size(), 2u) << "logged once in each run";
  EXPECT_EQ(analytics("install_type_organic")[1]["wait_result"], "none");
}

// The build has no rate dialog; the configuration server's "rd" switches it
// on for the run, and its store page waits for the question for parents.
TEST_F(StartupServices, TheServersSwitchBringsTheRateDialogWhoseStorePageAsksTheGate) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  set({{"rate_after_first_run", 1}});
  const std::string to_the_next_room = "at 0 wait-scene home_livingroom 900\n"
                                       "at 120 tap-node button_next\n"
                                       "at 200 report " + file("rate.json") + "\n";
  // Both runs use the same home and steps and differ in the server's answer, so the dialog's
  // absence here and presence later come from the switch.
  config = R"({"success":true,"rd":0})";
  e2e::Outcome r = play(to_the_next_room + "at 201 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("rate.json")), "rate_dialog").is_null()) << "switched off by the server";

  config = R"({"success":true,"rd":1})";
  // The first run walked on to the next room; without this save the second would not start in the
  // living room that the script waits for.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});  // back in the room it left
  r = play(to_the_next_room + "at 210 tap-node rate_button\n"
                              "at 300 report " + file("gate.json") + "\n"
                              "at 310 key back\n"
                              "at 340 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("rate.json")), "rate_dialog").is_object()) << "switched on by the server";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("gate.json")), "parental_gate").is_object()) << "the store page asks first";
  EXPECT_TRUE(e2e::node(r.report, "parental_gate").is_null());
  EXPECT_EQ(read_text(file("opened.txt")), "") << "the back key on the gate opens nothing";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{}) << "the rate dialog and the gate draw every picture";
}

// Leaving the game (to the background or for good) sets the crops-ready
// notice for the soonest crop; coming back takes it away.
TEST_F(StartupServices, TheCropsReadyNoticeIsSetOnLeavingAndTakenBackOnReturn) {
  // Planting times are set back from now: the pumpkin has 7200 - 1800 = 5400 seconds left, the
  // cauliflower 3600 - 1200 = 2400. The notice must follow the smaller.
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  save_game({{"tutorial_mode", false},
             {"room", "home_livingroom"},
             // A pumpkin (2 h) with 90 minutes left and a cauliflower (1 h) with 40.
             {"pomsi_garden_field_1", {{"id", 1}, {"t", now - 1800}, {"kind", "garden"}, {"food_id", 74}}},
             {"pomsi_garden_field_2", {{"id", 3}, {"t", now - 1200}, {"kind", "garden"}, {"food_id", 73}}}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 120 suspend\n"
                        "at 140 resume\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  // Other reminders are recorded by the same call, so only those tagged "garden" are kept.
  std::vector<Json> garden;
  for (const Json& c : calls("notifications", "schedule_notification"))
    if (c["args"].value("tag", "") == "garden") garden.push_back(c);
  ASSERT_EQ(garden.size(), 2u) << "once at the suspend, once at the exit";
  for (const Json& g : garden) {
    EXPECT_EQ(g["args"]["group"], "smart");
    EXPECT_EQ(g["args"]["text"], "Your crops are ready. Pick them now!");
    const double delay = g["args"]["delay"].get<double>();
    // 2400 + 300 = 2700 seconds is the delay at the moment of saving. Time passes before the game
    // sets the notice, so up to a minute less is accepted, but never more.
    EXPECT_GT(delay, 2400 + 300 - 60) << "the cauliflower's 40 minutes and five more";
    EXPECT_LE(delay, 2400 + 300);
  }
  // Only a clearing between the two notices proves the return did it; one made at the start or at
  // the exit would not count.
  bool cleared_between = false;
  for (const Json& c : calls("notifications", "clear_notifications"))
    cleared_between = cleared_between || (c["args"].value("group", "") == "smart" &&
                                          c["ms"].get<double>() > garden[0]["ms"].get<double>() &&
                                          c["ms"].get<double>() < garden[1]["ms"].get<double>());
  EXPECT_TRUE(cleared_between) << "the return takes the notice back";
}

TEST_F(StartupServices, TheStripLeadsThroughTheGateToTheHttpsPrivacyPage) {
  // The same seed makes the gate ask the same sums in every run, so an answer read from one run's
  // report can be typed in the next.
  const std::string args = "--seed 5";
  e2e::Outcome r = play(to_the_strip() + "at 60 report " + file("gate.json") + "\nat 61 quit\n", args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json gate = e2e::read_json(file("gate.json"));
  ASSERT_TRUE(e2e::node(gate, "parental_gate").is_object()) << "the tap asks the question for parents";
  EXPECT_TRUE(e2e::node(gate, "gdpr_notice_line_2").is_object());
  const int first = asked(gate);
  ASSERT_GT(first, 0);
  clear_home();
  install();
  r = play(to_the_strip() + typing(60, first + 1) + "at 120 report " + file("again.json") + "\nat 121 quit\n", args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json again = e2e::read_json(file("again.json"));
  ASSERT_TRUE(e2e::node(again, "parental_gate").is_object()) << "a wrong sum leaves the gate up";
  const int second = asked(again);
  ASSERT_GT(second, 0);
  clear_home();
  install();
  // The wrong sum is typed again on purpose: `second` answers the question that comes after a
  // wrong try, not the first one.
  r = play(to_the_strip() + typing(60, first + 1) + typing(120, second) +
               "at 220 report " + file("confirm.json") + "\n"
               "at 230 tap-node native_alert_button_2\n"
               "at 260 report " + file("done.json") + "\nat 261 quit\n",
           args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json confirm = e2e::read_json(file("confirm.json"));
  EXPECT_TRUE(e2e::node(confirm, "parental_gate").is_null());
  EXPECT_TRUE(e2e::node(confirm, "native_alert_button_2").is_object()) << "the confirmation is up";
  // The exact match also shows that the page was opened once only.
  EXPECT_EQ(read_text(file("opened.txt")), "https://pomsi.example/privacy-policy.shtml\n")
      << "the plain http page of the answer is not opened";
  EXPECT_TRUE(e2e::read_json(file("documents/gdpr_notice.json")).value("seen", false));
}

TEST_F(StartupServices, TheBackKeyOnTheStripsGateOpensNothing) {
  e2e::Outcome r = play(to_the_strip() + "at 60 report " + file("up.json") + "\n"
                        "at 70 key back\n"
                        "at 100 report " + file("closed.json") + "\nat 101 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("up.json")), "parental_gate").is_object());
  const Json closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(closed, "parental_gate").is_null());
  EXPECT_TRUE(e2e::node(closed, "gdpr_notice_bg").is_object()) << "the strip stays";
  EXPECT_EQ(read_text(file("opened.txt")), "");
}

TEST_F(StartupServices, ScreenshotsOfTheStripAndOfTheGateOverTheRoom) {
  // Without "pp" the answer has no page of its own; only the look of the strip and the gate
  // matters here.
  strip = {{"t", "We keep your data safe\\nTap to read how"}};
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 1 wait-node gdpr_notice_bg 600\n"
                        "at 20 screenshot " + file("strip.png") + "\n"
                        "at 30 tap-node gdpr_notice_bg\n"
                        "at 80 screenshot " + file("gate.png") + "\nat 81 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  const auto strip_png = display::load_texture("strip.png", display::BaseDir::Temporary);
  const auto gate_png = display::load_texture("gate.png", display::BaseDir::Temporary);
  // A picture that can't be loaded may come back as a placeholder, whose pixels would make the
  // measures below meaningless.
  ASSERT_TRUE(strip_png && !strip_png->placeholder && gate_png && !gate_png->placeholder);
  // Equal widths give both pictures the same scale, so the same box covers the same part of the
  // room in each.
  ASSERT_EQ(strip_png->width, gate_png->width);
  // The strip ends at 36 points: the band boxes stop at 34 and 32, and the one below starts at 38,
  // so none touches its edge.
  const Area band_left{*strip_png, 4, 2, 150, 34}, band_middle{*strip_png, 170, 4, 310, 32},
      below_band{*strip_png, 4, 38, 150, 70};
  // The strip: black at 60 % over the room along the top 36 points, white lines in its middle.
  EXPECT_LE(band_left.brightest(), 0.4 * 255 + 4) << "the room shows through at 40 %";
  EXPECT_GT(band_left.mean(), 5) << "not a solid black";
  EXPECT_GT(band_middle.count_white(), 200) << "the two lines";
  EXPECT_GT(below_band.brightest(), 150) << "the room below the strip is not darkened";
  // The gate: the room dimmed by 35 % around an undimmed panel.
  const Area room_in_gate{*gate_png, 10, 200, 120, 310}, room_in_strip{*strip_png, 10, 200, 120, 310};
  // The box lies far below the strip, so the gate's dimming is the only darkening compared. A mean
  // of 100 in the room should become about 65, a ratio of 0.65.
  const double dimmed = room_in_gate.mean() / room_in_strip.mean();
  EXPECT_GT(dimmed, 0.6);
  EXPECT_LT(dimmed, 0.7);
  // The panel's violet band behind its heading, left of the words, where the strip's lower edge
  // runs under it: one flat colour, as bright as drawn (violet's darkest channel is 111; dimmed
  // by 35 % it would be 72, under the strip 44).
  const Area panel_band{*gate_png, 166, 32, 196, 44};
  // The box runs from 32 to 44 and so crosses the strip's edge at 36. Were the strip to show
  // through, the darkest channel would go from 44 to 111, a spread of at least 67.
  EXPECT_LE(panel_band.spread(), 4) << "one flat panel over the strip's lower edge";
  EXPECT_GE(panel_band.darkest(), 105) << "the panel is not dimmed";
}

}  // namespace
