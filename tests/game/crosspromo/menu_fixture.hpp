/*
 * Gives the menu tests a local server, a set of settings and a scroll view to build the grid in.
 * Data goes in through game(), the serve_ helpers for the network, and stored() for the files on
 * disk. open_grid() then starts the menu, and the remaining helpers read back what it asked for,
 * announced and drew. The grid is found by node names on the stage, so those names are part of
 * what the tests rely on. A test that opens a second grid calls close_grid() first.
 */
#pragma once
// The more-games list over a stepped clock (screen_case.hpp), the server
// answering "/cooking_games/list.php" and the icons under "/new_icons/", with
// the analytics and list events recorded and the pages handed to the system
// kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/load_save.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/scroll_view.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/game/crosspromo/screen_case.hpp"

namespace more_games_test {

using Json = nlohmann::json;
namespace mg = crosspromo_menu;
namespace fs = platform::fs;

using crosspromo_screens::kEpoch;

class MoreGamesCase : public crosspromo_screens::ScreenCase {
 protected:
  std::vector<std::string> opened;  // pages handed to the system

  std::string home_name() const override { return "moregames"; }
  // Plain http works here because the host is the local server. The parental gate is off so that a
  // tap acts at once; the test about the gate turns it on itself.
  Json settings_json() const override {
    return {{"targetPlatform", "play"},
            {"sku", "org.pomsi.game"},
            {"more_games_app_id", "pomsi"},
            {"kestroEnterprise", true},
            {"network_mode", "http://"},
            {"crosspromo_host", server->host()},
            {"parental_gate", false},
            {"debug", false}};
  }
  // list_events() depends on the second name being recorded here.
  std::vector<std::string> recorded() const override { return {"analytics_event", "new_crosspromo_apps"}; }
  void reset_modules() override { mg::reset(); }
  // The opener returns true to report the page as opened, and keeps the address in place of
  // leaving the test.
  void SetUp() override {
    ScreenCase::SetUp();
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener holds a pointer to this fixture, so it is taken away before the fixture goes.
  void TearDown() override {
    platform::native::set_url_opener({});
    ScreenCase::TearDown();
  }

  std::string host() const { return server->host(); }
  // A game whose icons the server serves as "/new_icons/<name>[-hd|-xhd].png".
  Json game(const std::string& id, const std::string& name) const {
    const std::string base = host() + "/icons/" + name;
    return {{"app_id", id},
            {"app_name", name},
            {"app_sku", "org.pomsi." + name},
            {"url_icon", base + ".png"},
            {"url_icon_hd", base + "-hd.png"},
            {"url_icon_xhd", base + "-xhd.png"},
            {"url_store", "play.google.com/store/apps/details?id=org.pomsi." + name}};
  }
  Json games(int n, int first_id = 1) const {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(game(std::to_string(first_id + i), "g" + std::to_string(first_id + i)));
    return out;
  }
  // The default version 2 is above the 1 that stored() writes, so a refresh can be told from the
  // stored record.
  void serve_list(const Json& list, double version = 2) {
    server->route("/cooking_games/list.php", test_support::Answer{200, Json{{"version", version}, {"games", list}}.dump()});
  }
  // Routes are made from app_name, not from the icon address, so a game whose app_name was changed
  // gets no answer for its icon.
  void serve_icons(const Json& list) {
    static const std::string png = test_support::png_bytes(8, 8);
    for (const auto& g : list)
      for (const char* suffix : {"", "-hd", "-xhd"})
        server->route("/new_icons/" + g.value("app_name", "") + suffix + ".png", test_support::Answer{200, png, "image/png"});
  }
  // The list stored as a server list of `version` fetched `age` seconds ago,
  // with its icons in the cache.
  void stored(const Json& list, std::int64_t age = 0, bool from_web = true, bool icons = true) {
    ASSERT_TRUE(mg::save_list(list));
    ASSERT_TRUE(mg::write_version(1, kEpoch - age, from_web));
    if (!icons) return;
    static const std::string png = test_support::png_bytes(8, 8);
    for (const auto& g : list)
      if (auto f = mg::icon_file(g)) fs::write_file(std::string("crosspromo_menu/") + *f, fs::Folder::Caches, png);
  }
  std::shared_ptr<scroll_view::ScrollView> view;
  std::shared_ptr<platform::display::Quad> background;
  // A grid like the screen's, in a scroll view on the stage.
  bool open_grid(float offset_y = 88, platform::display::TouchListener listener = {}) {
    scroll_view::Options so;
    so.top_padding = 90;
    view = scroll_view::new_scroll_view(&platform::display::stage().root(), so);
    background = platform::display::new_rect(view->content.get(), 240, 0, 480, 10);
    background->anchorY = 0;
    mg::GridParams p;
    p.size_x = 55.25f;
    p.size_y = 76.5f;
    p.start_x = 50;
    p.start_y = 15;
    p.offset_x = 76;
    p.offset_y = offset_y;
    p.parent_group = view;
    p.background = background;
    p.listener = std::move(listener);
    return mg::init(p);
  }
  // The menu is destroyed before the view that holds its nodes is removed. Works without an open
  // view too.
  void close_grid() {
    mg::destroy();
    if (view) view->remove_self();
    view.reset();
  }
  // Matches the folder, so a request to version.php would be counted as well.
  std::vector<std::string> list_requests() {
    std::vector<std::string> out;
    for (const auto& r : server->requests())
      if (r.find("/cooking_games/") != std::string::npos) out.push_back(r);
    return out;
  }
  std::vector<std::string> icon_requests() {
    std::vector<std::string> out;
    for (const auto& r : server->requests())
      if (r.find("_icons/") != std::string::npos) out.push_back(r);
    return out;
  }
  // An event without a status reads as false.
  std::vector<bool> list_events() {
    std::vector<bool> out;
    for (const auto& e : h->events("new_crosspromo_apps")) out.push_back(e.value("status", false));
    return out;
  }
  // The icons on the grid in showing order: their list indexes.
  std::vector<platform::display::NodePtr> icons() {
    std::vector<platform::display::NodePtr> out;
    for (int p = 1;; ++p) {
      auto n = h->find("more_games_icon_" + std::to_string(p));
      if (!n) return out;
      out.push_back(n);
    }
  }
  // Lists one entry per badge found, not per icon: an icon without a badge adds nothing. Pressed
  // badges have other names and are left out.
  std::vector<std::string> badges() {
    std::vector<std::string> out;
    for (int p = 1; p <= static_cast<int>(icons().size()); ++p)
      for (const char* kind : {"play", "new", "download"})
        if (h->find(std::string("more_games_badge_") + kind + "_" + std::to_string(p))) out.push_back(kind);
    return out;
  }
  bool cached(const std::string& name) { return fs::exists("crosspromo_menu/" + name, fs::Folder::Caches); }
};

}  // namespace more_games_test
