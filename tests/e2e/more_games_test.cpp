// The more-games screen as a player reaches it: from the living room through
// the games menu's more-games button, its games and icons coming from the
// cross-promotion server (a local one here).
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/crosspromo_server.hpp"

namespace {

class MoreGames : public e2e::Case {
 protected:
  test_support::LoopbackServer server;
  e2e::Json games() {
    e2e::Json out = e2e::Json::array();
    for (const char* name : {"farm", "cars", "bake"}) {
      const std::string icon = server.host() + "/icons/" + name;
      out.push_back({{"app_id", std::string("00") + name[0]},
                     {"app_name", name},
                     {"app_sku", std::string("org.pomsi.") + name},
                     {"url_icon", icon + ".png"},
                     {"url_icon_hd", icon + "-hd.png"},
                     {"url_icon_xhd", icon + "-xhd.png"},
                     {"url_store", std::string("apps.microsoft.com/detail/org.pomsi.") + name}});
    }
    return out;
  }
  void SetUp() override {
    e2e::Case::SetUp();
    server.route("/cooking_games/list.php", test_support::Answer{200, e2e::Json{{"version", 5}, {"games", games()}}.dump()});
    static const std::string png = test_support::png_bytes(16, 16);
    for (const char* name : {"farm", "cars", "bake"})
      for (const char* suffix : {"", "-hd"})
        server.route(std::string("/new_icons/") + name + suffix + ".png", test_support::Answer{200, png, "image/png"});
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  }
  e2e::Outcome run_game(const std::string& script, const std::string& args = "") {
    e2e::AssetsOverride assets(home, {{"showAds", true},
                                      {"network_mode", "http://"},
                                      {"crosspromo_host", server.host()},
                                      {"crosspromo_endpoint_server", "http://" + server.host()}});
    // Drawn frames: a headless run without drawing can pass the list's ten
    // seconds of waiting before the local server has answered on a loaded
    // machine, and the screen would rightly show the shipped list.
    return play(script, args, true);
  }
  // Warnings of the more-games modules and their pictures (the build's other
  // pictures are placeholders that warn on their own).
  static std::vector<std::string> own_warnings(const e2e::Json& report) {
    std::vector<std::string> out;
    for (const std::string& line : e2e::log_lines(report, "WARNING"))
      for (const char* tag : {"MORE MIRTAL GAMES", "CROSSPROMO", "'cross_v3/", "'cross/", "crosspromo_v3/", "crosspromo_menu/"})
        if (line.find(tag) != std::string::npos) {
          out.push_back(line);
          break;
        }
    return out;
  }
  std::string text_of(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(MoreGames, TheGamesMenuLeadsToTheServersGamesWithTheirIcons) {
  e2e::Outcome r = run_game("at 0 wait-scene home_livingroom 900\n"
                            "at 10 tap-node button_games\n"
                            "at 11 wait-scene minigame_choose_menu 600\n"
                            "at 40 tap-node more_games_button\n"
                            "at 41 wait-scene minigame_crosspromo_menu 600\n"
                            "at 42 wait-node more_games_icon_3 1200\n"
                            "at 50 report " + file("grid.json") + "\n"
                            "at 60 tap-node more_games_home_button\n"
                            "at 61 wait-scene minigame_choose_menu 600\n"
                            "at 62 wait-node more_games_icon_3 600\n"
                            "at 70 quit\n");
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json grid = e2e::read_json(file("grid.json"));
  EXPECT_EQ(grid["scene"]["current"], "minigame_crosspromo_menu");
  for (const char* n : {"more_games_icon_1", "more_games_icon_2", "more_games_icon_3"}) {
    const e2e::Json icon = e2e::node(grid, n);
    ASSERT_TRUE(icon.is_object()) << n;
    EXPECT_EQ(icon["kind"], "image") << "the server's icon, not a stand-in";
  }
  EXPECT_TRUE(e2e::node(grid, "more_games_badge_download_1").is_object());
  EXPECT_TRUE(e2e::node(grid, "more_games_loading").is_null());

  const auto requests = server.requests();
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0], "GET /cooking_games/list.php?store=windows&app=pomsi&version=0 HTTP/1.1");
  // The icon of the screen's size, from "/new_icons/".
  EXPECT_EQ(requests[1].rfind("GET /new_icons/farm", 0), 0u) << requests[1];
  const std::string stored = text_of(file("documents/crossPromo.data"));
  EXPECT_NE(stored.find("1:app_id<=>00f~"), std::string::npos) << stored;
  EXPECT_NE(stored.find("3:app_name<=>bake~"), std::string::npos) << stored;
  EXPECT_NE(text_of(file("documents/crossPromoVersion.data")).find("version<=>5~"), std::string::npos);
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu") << "the home button leads back to the games menu";
  // Back in the games menu, its own grid below the list holds the same games.
  EXPECT_TRUE(e2e::node(r.report, "more_games_heading").is_object());
  for (const char* n : {"more_games_icon_1", "more_games_icon_2", "more_games_icon_3"})
    EXPECT_EQ(e2e::node(r.report, n)["kind"], "image") << n;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  EXPECT_TRUE(own_warnings(r.report).empty()) << r.report["log"].dump();
}

// The list screen that no game screen places, on its developer screen: its
// button opens it over everything with the server's games, the back key closes
// it, and it opens again.
TEST_F(MoreGames, TheListScreensButtonShowsTheServersGamesTwice) {
  const std::string first = file("first.json"), second = file("second.json");
  e2e::Outcome r = run_game("at 0 wait-scene crosspromo_test 900\n"
                            "at 5 tap-node crosspromo_test_button_1\n"
                            "at 6 wait-node crosspromo_v3_tile_3 1200\n"
                            "at 30 report " + first + "\n"
                            "at 31 key back\n"
                            "at 60 tap-node crosspromo_test_button_2\n"
                            "at 61 wait-node crosspromo_v3_tile_3 1200\n"
                            "at 90 report " + second + "\n"
                            "at 91 key back\n"
                            "at 120 quit\n",
                            "--developer --scene crosspromo_test");
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  for (const std::string& path : {first, second}) {
    SCOPED_TRACE(path);
    const e2e::Json shown = e2e::read_json(path);
    EXPECT_TRUE(e2e::node(shown, "crosspromo_v3_header").is_object());
    EXPECT_TRUE(e2e::node(shown, "crosspromo_v3_loading").is_null());
    EXPECT_TRUE(e2e::node(shown, "crosspromo_v3_tile_3").is_object());
    EXPECT_TRUE(e2e::node(shown, "crosspromo_v3_tile_4").is_null()) << "the server's three games, not the shipped list";
    EXPECT_EQ(e2e::node(shown, "icon")["kind"], "image") << "an icon from the cache";
  }
  EXPECT_TRUE(e2e::node(r.report, "crosspromo_v3").is_null()) << "the back key closed it";
  EXPECT_EQ(r.report["scene"]["current"], "crosspromo_test");
  const auto requests = server.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(),
                       "GET /cooking_games/list.php?store=windows&app=pomsi&version=0 HTTP/1.1"),
            1)
      << "the second opening finds the list and its icons stored";
  const e2e::Json stored = e2e::read_json(file("documents/crosspromo_v3.json"));
  ASSERT_TRUE(stored.is_array()) << text_of(file("documents/crosspromo_v3.json"));
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["app_id"], "00f") << "the identifier stays text";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  EXPECT_TRUE(own_warnings(r.report).empty()) << r.report["log"].dump();
}

// This build names no cross-promotion server: no list can ever load, so both
// more-games screens show the shipped list at once, at every opening, instead
// of their loading dots. The shipped lists' icon addresses name no real
// host: nothing is asked of it (the debug lines would say so).
TEST_F(MoreGames, WithoutAServerTheShippedGamesShowAtOnce) {
  server.stop();
  const std::string first = file("first.json"), again = file("again.json"), list = file("list.json");
  e2e::AssetsOverride assets(home, {{"showAds", true}, {"debug", true}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 tap-node button_games\n"
                        "at 11 wait-scene minigame_choose_menu 600\n"
                        "at 40 tap-node more_games_button\n"
                        "at 41 wait-scene minigame_crosspromo_menu 600\n"
                        "at 101 report " + first + "\n"
                        "at 110 tap-node more_games_home_button\n"
                        "at 111 wait-scene minigame_choose_menu 600\n"
                        "at 140 tap-node more_games_button\n"
                        "at 141 wait-scene minigame_crosspromo_menu 600\n"
                        "at 201 report " + again + "\n"
                        "at 210 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  for (const std::string& path : {first, again}) {
    SCOPED_TRACE(path);
    const e2e::Json shown = e2e::read_json(path);
    EXPECT_EQ(shown["scene"]["current"], "minigame_crosspromo_menu");
    EXPECT_TRUE(e2e::node(shown, "more_games_loading").is_null()) << "no dots a second after the screen opened";
    EXPECT_EQ(e2e::node(shown, "more_games_icon_8")["kind"], "image") << "the shipped list's eight games";
  }
  e2e::Outcome v3 = play("at 0 wait-scene crosspromo_test 900\n"
                         "at 5 tap-node crosspromo_test_button_1\n"
                         "at 65 report " + list + "\n"
                         "at 70 quit\n",
                         "--developer --scene crosspromo_test");
  ASSERT_EQ(v3.status, 0) << v3.tail();
  const e2e::Json l = e2e::read_json(list);
  EXPECT_TRUE(e2e::node(l, "crosspromo_v3_loading").is_null());
  EXPECT_TRUE(e2e::node(l, "crosspromo_v3_tile_1").is_object()) << "the list screen's shipped games";
  for (const e2e::Outcome* run : {&r, &v3}) EXPECT_EQ(run->output.find("pomsi.invalid"), std::string::npos) << run->tail();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  EXPECT_TRUE(own_warnings(r.report).empty()) << r.report["log"].dump();
}

}  // namespace
