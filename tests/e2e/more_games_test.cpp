// The more-games screen as a player reaches it: from the living room through
// the games menu's more-games button, its games and icons coming from the
// cross-promotion server (a local one here).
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
  e2e::Outcome run_game(const std::string& script) {
    e2e::AssetsOverride assets(home, {{"showAds", true}, {"network_mode", "http://"}, {"crosspromo_host", server.host()}});
    // Drawn frames: a headless run without drawing can pass the list's ten
    // seconds of waiting before the local server has answered on a loaded
    // machine, and the screen would rightly show the shipped list.
    return play(script, "", true);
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
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
