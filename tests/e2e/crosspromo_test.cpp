// The cross-promotion icon in the living room as a store build runs it: the
// creatives and their pictures come from the cross-promotion server (a local
// one here), the icon opens the slider, the pages turn by swipe and arrow,
// the download button asks the question for parents and then the store's
// install sheet with the slider's referrer, and closing brings the banner
// back.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display/texture.hpp"

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/gate_play.hpp"
#include "tests/support/crosspromo_server.hpp"

namespace {

using gate_play::asked;
using gate_play::typing;

// Plays the living room's cross-promotion against a local server and judges each run by what it
// leaves: reports taken at chosen frames, the two journals under documents, and the requests the
// server recorded. SetUp fills the server's routes and writes the saved game before a case starts
// its first run. A case builds a script, mostly through with_icon, and hands it to run_game, which
// lays the settings over the assets for that run. The server lives as long as the case, so its
// request counts add up over several runs, while clear_home empties the home between them.
class Crosspromo : public e2e::Case {
 protected:
  test_support::LoopbackServer server;
  // The third creative's id holds "&" and "=" on purpose: put unescaped into a referrer,
  // "b&gclid=1" would read as a second parameter. The install sheet case expects it as
  // b%26gclid%3D1.
  e2e::Json creatives() {
    const std::string base = "http://" + server.host();
    return {{"assets_data",
             {test_support::creative(base, "farm", 1), test_support::creative(base, "cars", 2),
              test_support::creative(base, "bake", 3, {{"creative_id", "b&gclid=1"}})}},
            {"control_data", {{"v", 1}}}};
  }
  e2e::Json settings() {
    return {{"showAds", true},           {"show_crosspromo_button", true}, {"show_crosspromo_icon", true},
            {"network_mode", "http://"}, {"crosspromo_host", server.host()}, {"targetPlatform", "play"}};
  }
  void SetUp() override {
    e2e::Case::SetUp();
    test_support::serve_creatives(server, creatives());
    start_files();
  }
  // The living room once its icon shows; `script` goes on from there. The icon
  // comes over HTTP, so the wait is long enough for a loaded machine (it ends
  // as soon as the icon shows).
  static std::string with_icon(const std::string& script, int wait_frames = 20000) {
    // The two waits take frames 0 and 1, so the steps in `script` start later. A shorter
    // `wait_frames` turns the wait into a check that the icon comes quickly.
    return "at 0 wait-scene home_livingroom 900\nat 1 wait-node crosspromo_icon_1 " + std::to_string(wait_frames) +
           "\n" + script;
  }
  // A run on the settings copy, `extra` laid over the case's settings.
  e2e::Outcome run_game(const std::string& script, const e2e::Json& extra = e2e::Json::object(),
                        const std::string& args = "", bool gl = false) {
    // A key in `extra` replaces the case's own value or adds a new one. The override object has to
    // outlive the play call, so it is a named local that goes only when the function returns.
    e2e::Json s = settings();
    for (auto& [k, v] : extra.items()) s[k] = v;
    e2e::AssetsOverride assets(home, s);
    return play(script, args, gl);
  }
  // Kept apart from SetUp because a case that calls clear_home must write these files again before
  // its next run.
  void start_files() {
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
    // The store's install sheet shows on this device.
    std::ofstream(file("documents/crosspromo.json")) << R"({"inline_install": true})";
  }
  // Counts lines, not occurrences: a line holding the needle twice adds one. A file that cannot be
  // opened gives 0.
  int lines_with(const std::string& path, const std::string& needle) {
    std::ifstream in(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(needle) != std::string::npos;
    return n;
  }
  // Returns the first matching line, or an empty string when there is none, on which the caller's
  // find then fails its expectation.
  std::string line_with(const std::string& path, const std::string& needle) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
      if (line.find(needle) != std::string::npos) return line;
    return "";
  }
  // Icon, slider, a swipe to the second page, the right arrow to the third,
  // and its download button.
  std::string to_the_gate() {
    // The last step is at frame 220 and there is no quit, so the caller adds its own steps from
    // 221 on. The drag goes 70 points to the left, which turns forward to page 2; the arrow then
    // makes it page 3, whose download button is tapped by its number.
    return with_icon("at 10 report " + file("room.json") + "\n"
           "at 11 tap-node crosspromo_icon_1\n"
           "at 60 report " + file("slider.json") + "\n"
           "at 70 drag 320 160 250 160 6\n"
           "at 120 report " + file("swiped.json") + "\n"
           "at 130 tap-node arrow_right\n"
           "at 180 report " + file("arrow.json") + "\n"
           "at 190 tap-node download_button_3\n"
           "at 220 report " + file("gate.json") + "\n");
  }
};

TEST_F(Crosspromo, TheLivingRoomIconOpensTheSliderWhoseDownloadPassesTheGateToTheInstallSheet) {
  // Both runs take the same seed, so the question read from the first run's report is the one the
  // second run answers.
  const std::string args = "--seed 5";
  e2e::Outcome r = run_game(to_the_gate() + "at 221 quit\n", {}, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  const int sum = asked(e2e::read_json(file("gate.json")));
  ASSERT_GT(sum, 0) << "the download button asks the question for parents first";
  EXPECT_EQ(lines_with(file("documents/plugin_calls.jsonl"), "\"inline_install\""), 0) << "nothing before the answer";

  // The second run starts from the same state as the first, and the journals checked below hold
  // its lines alone. The server keeps its routes and its record of requests.
  clear_home();
  start_files();
  // The answer is typed from frame 230, after the gate's report at 220; the report at 320 is taken
  // before the slider is closed at 330.
  r = run_game(to_the_gate() + typing(230, sum) + "at 320 report " + file("installed.json") +
                   "\nat 330 tap-node crosspromo_close\nat 400 quit\n",
               {}, args);
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();

  const e2e::Json room = e2e::read_json(file("room.json"));
  EXPECT_EQ(room["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::node(room, "button_crosspromo").is_object()) << "the HUD places the icon";
  EXPECT_TRUE(e2e::node(room, "crosspromo_slider").is_null());

  const e2e::Json slider = e2e::read_json(file("slider.json"));
  ASSERT_TRUE(e2e::node(slider, "crosspromo_slider").is_object());
  EXPECT_TRUE(e2e::node(slider, "creative_picture_1").is_object());
  EXPECT_TRUE(e2e::node(slider, "dot_on_1").is_object());
  EXPECT_TRUE(e2e::node(slider, "crosspromo_ad").is_object()) << "the advertisement sticker";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("swiped.json")), "dot_on_2").is_object()) << "the swipe turned a page";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("arrow.json")), "dot_on_3").is_object()) << "and the arrow another";

  EXPECT_TRUE(e2e::node(e2e::read_json(file("installed.json")), "parental_gate").is_null());
  EXPECT_TRUE(e2e::node(e2e::read_json(file("installed.json")), "crosspromo_slider").is_object())
      << "the sheet shows over the slider";
  const std::string sheet = line_with(file("documents/plugin_calls.jsonl"), "\"inline_install\"");
  // The sheet must name the app of page 3, "bake", not that of the icon first tapped.
  EXPECT_NE(sheet.find("\"package\":\"org.pomsi.bake\""), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\"referrer\":\"utm_source=org.pomsi.game&utm_campaign=icon&utm_content=b%26gclid%3D1\""),
            std::string::npos)
      << sheet;
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_slider").is_null()) << "closed";

  const auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0], "GET /mirtal_igxp.php?s=play&a=org.pomsi.game HTTP/1.1");
  // Three pages in each of two runs make 6 views; the server's count was not reset between them.
  EXPECT_EQ(server.count("/xp/view"), 6) << "each page shown in the middle, in both runs";

  const std::string analytics = file("documents/analytics.jsonl");
  EXPECT_EQ(lines_with(analytics, "\"crosspromo_opened\""), 1);
  EXPECT_EQ(lines_with(analytics, "\"crosspromo_creative_touched\""), 1);
  EXPECT_EQ(lines_with(analytics, "Open crosspromo"), 1) << "the slider took the banner away";
  EXPECT_EQ(lines_with(analytics, "Close crosspromo"), 1) << "and its close brought it back";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  // Only warnings that mention "cross" fail the case; others may stand in the log.
  for (const auto& line : e2e::log_lines(r.report, "WARNING"))
    EXPECT_EQ(line.find("cross"), std::string::npos) << "the slider's own pictures are there: " << line;
}

// A picture whose header names more pixels than the setting allows is never
// decoded: its file goes, one line names it, and no icon is drawn from it.
TEST_F(Crosspromo, APicturePastThePixelLimitIsRefusedFromItsHeader) {
  // A PNG header of 20000 x 20000; what follows would take gigabytes decoded.
  std::string huge = test_support::png_bytes(8, 8);
  // A PNG holds its width at byte 16 and its height at byte 20, four bytes each, highest first: 00
  // 00 4e 20 is 78 * 256 + 32 = 20000. The bytes after them are still those of an 8 x 8 picture.
  for (int at : {16, 20}) {
    huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x4e, huge[at + 3] = 0x20;
  }
  const e2e::Json served = creatives();
  for (const auto& c : served["assets_data"])
    for (const char* rec : {"icon", "image_portrait", "image_landscape"})
      for (const char* key : {"image", "image_hd"}) {
        // Three creatives with three pictures in two sizes give 18 URLs to go through. The route
        // takes the path alone, so the scheme and host before "/xp/" are cut off.
        const std::string url = c[rec][key].get<std::string>();
        server.route(url.substr(url.find("/xp/")), test_support::Answer{200, huge, "image/png"});
      }
  // No with_icon here: the icon must never show, so the run gets a fixed 900 frames instead of a
  // wait for it.
  e2e::Outcome r = run_game("at 0 wait-scene home_livingroom 900\nat 900 quit\n");
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  const auto refused = e2e::log_lines(r.report, "past the limit");
  ASSERT_EQ(refused.size(), 1u) << r.report["log"].dump(1);
  EXPECT_NE(refused[0].find("20000 x 20000"), std::string::npos) << refused[0];
  EXPECT_NE(refused[0].find("2048 x 2048"), std::string::npos) << refused[0];
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_icon_1").is_null());
  // A decoding error would mean the picture got past the header check.
  EXPECT_TRUE(e2e::log_lines(r.report, "cannot decode").empty());
  // directory_iterator throws on a folder that does not exist, and the run may have made none.
  if (std::filesystem::exists(home / "caches" / "crosspromo_icon")) {
    for (const auto& e : std::filesystem::directory_iterator(home / "caches" / "crosspromo_icon"))
      EXPECT_NE(e.path().extension(), ".png") << e.path() << " is not kept";
  }
}

TEST_F(Crosspromo, TheSliderOpensClosesAndOpensAgainAndTheCachedPicturesServeTheNextRun) {
  e2e::Outcome r = run_game(with_icon("at 10 tap-node crosspromo_icon_1\n"
                                      "at 60 key back\n"
                                      "at 100 report " + file("closed.json") + "\n"
                                      "at 110 wait-node crosspromo_icon_2 20000\n"
                                      "at 120 tap-node crosspromo_icon_2\n"
                                      "at 170 report " + file("again.json") + "\n"
                                      "at 180 tap-node crosspromo_close\n"
                                      "at 240 quit\n"));
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("closed.json")), "crosspromo_slider").is_null());
  EXPECT_EQ(e2e::read_json(file("closed.json"))["scene"]["current"], "home_livingroom") << "the back key stayed with it";
  const e2e::Json again = e2e::read_json(file("again.json"));
  ASSERT_TRUE(e2e::node(again, "crosspromo_slider").is_object());
  EXPECT_TRUE(e2e::node(again, "dot_on_2").is_object()) << "opened at the app of the icon tapped";
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_slider").is_null());
  // Taken between the runs, so that any request of the second one shows as a difference.
  const int fetched = static_cast<int>(server.requests().size());

  // The next run shows the kept creatives at once, asking nothing.
  r = run_game(with_icon("at 10 quit\n", 120));
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_icon_1").is_object());
  EXPECT_EQ(static_cast<int>(server.requests().size()), fetched);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Crosspromo, ACorruptCreativesFileAsksTheListAgain) {
  // The JSON breaks off inside its list, so it cannot be parsed.
  std::ofstream(file("documents/crosspromo_icon.json")) << "{\"assets_data\": [";
  e2e::Outcome r = run_game(with_icon("at 10 quit\n"));
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_icon_1").is_object());
  EXPECT_EQ(server.count("/mirtal_igxp.php"), 1);
  const auto errors = e2e::log_lines(r.report, "crosspromo_icon.json");
  EXPECT_FALSE(errors.empty()) << "the unreadable file is named";
  bool aside = false;
  // rfind with position 0 matches only at the start of the name; whatever follows "unreadable-" is
  // left open.
  for (const auto& f : std::filesystem::directory_iterator(home / "documents"))
    aside |= f.path().filename().string().rfind("crosspromo_icon.json.unreadable-", 0) == 0;
  EXPECT_TRUE(aside) << "and kept aside, not lost";
}

TEST_F(Crosspromo, LeavingTheShopOpensTheSliderAsTheRotationsTurn) {
  e2e::Outcome r = run_game(with_icon("at 10 tap-node button_shop\n"
                                      "at 50 tap-node shop_button_food\n"
                                      "at 100 tap-node button_close\n"
                                      "at 150 report " + file("exit.json") + "\n"
                                      "at 160 tap-node crosspromo_close\n"
                                      "at 230 quit\n"),
                            {{"exit_shop_crosspromo_cnt", 1}});
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json exit = e2e::read_json(file("exit.json"));
  ASSERT_TRUE(e2e::node(exit, "crosspromo_slider").is_object()) << "the rotation's slider turn";
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_slider").is_null());
  const e2e::Json data = e2e::read_json(file("documents/lib_ads_data.json"));
  ASSERT_TRUE(data["exit_shop_views"].is_array()) << data.dump();
  // One visit to the shop leaves one entry, and its kind tells that the turn went to the slider.
  ASSERT_EQ(data["exit_shop_views"].size(), 1u);
  EXPECT_EQ(data["exit_shop_views"][0]["kind"], "crosspromo");
  EXPECT_EQ(lines_with(file("documents/analytics.jsonl"), "Close crosspromo"), 1) << "its close brought the banner back";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The slider drawn over the living room: the creative's picture fills the
// screen, its red download button stands at the bottom right, the close
// button at the top right.
TEST_F(Crosspromo, TheSliderIsDrawnOverTheRoom) {
  // The last argument asks for real drawing, since this case reads pixels and not the report's
  // nodes.
  e2e::Outcome r = run_game(with_icon("at 10 tap-node crosspromo_icon_1\n"
                                      "at 60 screenshot " + file("slider.png") + "\n"
                                      "at 61 quit\n"),
                            {}, "", true);
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  namespace display = platform::display;
  // load_texture looks a name up under a base folder, so the case's home is made the temporary
  // one.
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("slider.png", display::BaseDir::Temporary);
  ASSERT_TRUE(pic && !pic->placeholder && pic->width > 0) << "the screenshot was written";
  // Takes a point of the 480 x 320 layout and scales it to the picture's size: in a 960 x 640
  // picture, (150, 120) reads pixel (300, 240). Each pixel is four bytes, of which the first three
  // are returned.
  auto at = [&](float x, float y) {
    const int px = static_cast<int>(x * pic->width / 480.f), py = static_cast<int>(y * pic->height / 320.f);
    const std::size_t i = (static_cast<std::size_t>(py) * pic->width + px) * 4;
    return std::array<int, 3>{pic->pixels[i], pic->pixels[i + 1], pic->pixels[i + 2]};
  };
  // Each channel may be off by up to 24, so a wanted 200 accepts 176 to 224.
  auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(got[k] - want[k]) > 24) return false;
    return true;
  };
  EXPECT_TRUE(near(at(150, 120), {200, 80, 120})) << "the creative's own picture";
  const auto button = at(320, 285);
  EXPECT_GT(button[0], 180) << "the red download button";
  EXPECT_LT(button[1], 110);
  const auto close = at(455, 13);
  // Out of a possible 765, a sum over 600 needs all three channels bright: two full ones give only
  // 510.
  EXPECT_GT(close[0] + close[1] + close[2], 600) << "the white close button";
}

}  // namespace
