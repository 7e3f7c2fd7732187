// The more-games list screen and its button: the list with its fallback and
// refreshes, the layout by orientation, the tiles and their tap through the
// question for parents, closing, the back key's block and the "new" mark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/scroll_view.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/lib_crosspromo_v3.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/game/crosspromo/menu_fixture.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace {

using Json = nlohmann::json;
namespace v3 = lib_crosspromo_v3;
namespace fs = platform::fs;
using crosspromo_screens::kEpoch;

// The list screen's case is the more-games list's, with a Windows store
// build's settings and the list screen's module reset too.
class ListScreen : public more_games_test::MoreGamesCase {
 protected:
  std::string home_name() const override { return "crosspromo-v3"; }
  Json settings_json() const override {
    // The platform appears in the list request as store=windows. Cases that need installed apps or
    // the install sheet switch to "play", and those that need the question for parents turn
    // parental_gate on themselves.
    return {{"targetPlatform", "windows"},
            {"sku", "org.pomsi.game"},
            {"more_games_app_id", "pomsi"},
            {"kestroEnterprise", true},
            {"network_mode", "http://"},
            {"crosspromo_endpoint_server", "http://" + server->host()},
            {"parental_gate", false},
            {"more_mirtal_games", true}};
  }
  void reset_modules() override {
    v3::reset();
    crosspromo_menu::reset();
  }
  Json game(const std::string& id, const std::string& name) const {
    // The addresses are written without a scheme, unlike the creatives' picture addresses in the
    // data cases.
    const std::string base = server->host() + "/icons/" + name;
    return {{"app_id", id},           {"app_name", name},
            {"app_sku", "org.pomsi." + name}, {"url_icon", base + ".png"},
            {"url_icon_hd", base + "-hd.png"}, {"url_icon_xhd", base + "-xhd.png"},
            {"url_store", "apps.microsoft.com/detail/org.pomsi." + name}};
  }
  void serve(const Json& list, bool icons = true) {
    server->route("/cooking_games/list.php", test_support::Answer{200, Json{{"version", 4}, {"games", list}}.dump()});
    static const std::string png = test_support::png_bytes(8, 8);
    // The module asks for the icons under /new_icons/, although game() writes /icons/ into the
    // list, so the routes have to use the former.
    if (icons)
      for (const auto& g : list) server->route("/new_icons/" + g.value("app_name", "") + ".png", test_support::Answer{200, png, "image/png"});
  }
  // Only the list request is cut off; icon routes set earlier go on answering.
  void offline() {
    test_support::Answer dropped;
    dropped.drop = true;
    server->route("/cooking_games/list.php", dropped);
  }
  // Puts a list on disk as if an earlier run had fetched it: the list, its version record and an
  // icon for each game. age is in seconds before kEpoch, so 90000, or 25 hours, makes the list due
  // for its daily refresh, while 0 keeps it fresh and lets a case open the screen without serving
  // anything.
  void stored(const Json& list, std::int64_t age = 0, bool from_web = true) {
    // A failed ASSERT leaves only this helper, not the case that called it.
    ASSERT_TRUE(utils::saveTable(list, v3::kListFile));
    v3::write_version(1, kEpoch - age, from_web);
    static const std::string png = test_support::png_bytes(8, 8);
    for (const auto& g : list)
      if (auto f = crosspromo_menu::icon_file(g)) fs::write_file(std::string("crosspromo_v3/") + *f, fs::Folder::Caches, png);
  }
  std::vector<platform::display::NodePtr> tiles() {
    std::vector<platform::display::NodePtr> out;
    // Tiles are numbered from 1 without gaps, so the first number not found ends the list. The
    // result is in the order shown on the screen, which badges() relies on.
    for (int p = 1;; ++p) {
      auto n = h->find("crosspromo_v3_tile_" + std::to_string(p));
      if (!n) return out;
      out.push_back(n);
    }
  }
  std::vector<std::string> badges() {
    std::vector<std::string> out;
    for (const auto& t : tiles()) out.push_back(t->fields.value("badge", ""));
    return out;
  }
  int list_requests() { return server->count("/cooking_games/list.php"); }
  void back_key() {
    platform::input::key("back", "down");
    platform::input::key("back", "up");
  }
};

TEST_F(ListScreen, OfflineTheShippedListShowsAfterTenSecondsAndIsNotStored) {
  offline();
  auto s = v3::new_crosspromo();
  EXPECT_TRUE(h->find("crosspromo_v3_loading"));
  ASSERT_EQ(analytics("crosspromo_v3_opened").size(), 1u);
  h->advance(9000);
  // The dropped request gets the chance to fail here, so the missing tiles show that the screen
  // waits for its ten seconds and does not turn to the shipped list on the first error.
  platform::net::pump_until_idle(40);
  EXPECT_TRUE(tiles().empty());
  // 9000 + 1100 = 10100 ms, just past the ten seconds.
  h->advance(1100);
  ASSERT_EQ(tiles().size(), 8u) << "the desktop store's shipped list";
  EXPECT_FALSE(h->find("crosspromo_v3_loading"));
  EXPECT_FALSE(s->tiles_from_cache);
  EXPECT_FALSE(fs::exists(v3::kListFile, fs::Folder::Documents)) << "the shipped list is not stored";
  EXPECT_EQ(list_requests(), 1);
  // Closing fades the screen out, so the clock runs on before the next opening.
  s->close();
  h->advance(400);
  // A later opening asks from scratch again.
  auto again = v3::new_crosspromo();
  settle(3);
  EXPECT_EQ(list_requests(), 2);
  again->destroy();
}

TEST_F(ListScreen, AFirstListMarksNothingNewAndALaterOneMarksWhatItLacked) {
  serve({game("1", "farm"), game("2", "cars")});
  auto s = v3::new_crosspromo();
  settle();
  ASSERT_EQ(tiles().size(), 2u);
  // True even for a list that has just arrived: it is stored with its icons first, and the tiles
  // are then built from the cache.
  EXPECT_TRUE(s->tiles_from_cache);
  EXPECT_EQ(badges(), (std::vector<std::string>{"download_button", "download_button"}));
  // Nothing is stored yet, so the request carries version 0.
  EXPECT_EQ(server->requests()[0], "GET /cooking_games/list.php?store=windows&app=pomsi&version=0 HTTP/1.1");
  s->destroy();

  // A day later a third game comes; it is the new one, an installed one plays
  // (installed apps are known on the phone stores).
  settings::set("targetPlatform", "play");
  installed(Json::array({"org.pomsi.cars"}));
  serve({game("1", "farm"), game("2", "cars"), game("3", "bake")});
  // The version stays at the 4 that serve() answers with; only the date is moved back 25 hours, so
  // that the next opening asks again.
  v3::write_version(4, kEpoch - 90000, true);
  auto later = v3::new_crosspromo();
  settle();
  // The tiles do not keep the list's order: farm comes first, then the new bake, and the installed
  // cars moves to the end although it is second in the list.
  EXPECT_EQ(badges(), (std::vector<std::string>{"download_button", "new_big", "play_button"}));
  later->destroy();
  auto third = v3::new_crosspromo();
  // Read straight after opening, with no settling: the list is fresh again and comes from the
  // disk. bake was marked once and is now an ordinary download.
  EXPECT_EQ(badges(), (std::vector<std::string>{"download_button", "download_button", "play_button"})) << "new once";
  third->destroy();
}

TEST_F(ListScreen, AStaleListWithoutNetworkIsAskedAtMostTwentyTimesInARun) {
  stored(Json::array({game("1", "farm")}), 90000);
  offline();
  auto s = v3::new_crosspromo();
  // 200 is far more than the 20 requests allowed, so the count stops at the limit and not because
  // the case stopped waiting.
  settle(200);
  EXPECT_EQ(list_requests(), 20);
  EXPECT_EQ(tiles().size(), 1u) << "then the stored list shows";
  s->destroy();
  // The limit belongs to the run, not to the screen: a second screen neither asks again nor waits,
  // and the count stays at 20.
  auto again = v3::new_crosspromo();
  EXPECT_EQ(tiles().size(), 1u) << "at once in the same run";
  settle(3);
  EXPECT_EQ(list_requests(), 20);
}

TEST_F(ListScreen, AnEmptyAnswerKeepsTheListAndPutsTheNextRefreshADayOff) {
  stored(Json::array({game("1", "farm")}), 90000);
  server->route("/cooking_games/list.php", test_support::Answer{200, R"({"version": 6, "games": []})"});
  auto s = v3::new_crosspromo();
  settle();
  EXPECT_EQ(tiles().size(), 1u);
  // The answer's version 6 replaces the stored 1 although it brought no games, and the one request
  // shows that the empty answer is not tried again.
  EXPECT_EQ(v3::version_record()["version"], 6);
  EXPECT_EQ(list_requests(), 1);
}

TEST_F(ListScreen, TheLayoutFollowsTheOrientation) {
  struct Case {
    int w, h, columns;
  } cases[] = {{480, 320, 6}, {320, 480, 4}};
  for (const auto& c : cases) {
    platform::display::stage().resize(c.w, c.h);
    const v3::Layout l = v3::compute_layout();
    const auto& m = platform::display::stage().metrics();
    const float W = m.actualContentWidth;
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_FLOAT_EQ(l.tile_w, (W - 15 * c.columns - 20) / c.columns);
    EXPECT_FLOAT_EQ(l.tile_h, l.tile_w * 130 / 96);
    EXPECT_FLOAT_EQ(l.scale, std::min(1.f, l.tile_w / 96));
    EXPECT_FLOAT_EQ(l.first_x, (l.tile_w + 15) / 2 + 10);
    EXPECT_FLOAT_EQ(l.first_y, (l.tile_h + 10) / 2 + 60);
  }
  // The stage outlives the loop, so the landscape size is put back for whatever runs next.
  platform::display::stage().resize(480, 320);
}

TEST_F(ListScreen, ATapLogsPassesTheGateAndInstallsASecondTapWaits) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  settings::set("targetPlatform", "play");
  platform::plugins::crosspromo().configure({{"inline_install", true}});
  stored({game("1", "farm"), game("2", "cars")});
  auto s = v3::new_crosspromo();
  // The screen takes taps only after it has faded in; without this wait enabled would still be
  // false.
  h->advance(300);
  ASSERT_TRUE(s->enabled);
  ASSERT_TRUE(h->tap("crosspromo_v3_tile_1"));
  // tap() succeeds because the tile is there, but the screen is busy with the first tap, so only
  // farm is logged.
  ASSERT_TRUE(h->tap("crosspromo_v3_tile_2")) << "during the first bounce";
  h->advance(400);
  ASSERT_EQ(analytics("crosspromo_v3").size(), 1u);
  EXPECT_EQ(analytics("crosspromo_v3")[0], (Json{{"app_name", "farm"}, {"app_sku", "org.pomsi.farm"}, {"installed", false}}));
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  // The tap is logged before the gate, but nothing may be installed until the question is
  // answered.
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty());
  // The gate takes one key at a time, so a sum of 12 is pressed as "1" and then "2".
  for (char ch : std::to_string(gate->question.sum())) gate->press(std::string(1, ch));
  gate->press("continue");
  h->advance(1200);
  const auto sheets = platform::plugins::crosspromo().find("inline_install");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args["package"], "org.pomsi.farm");
  EXPECT_EQ(sheets[0].args["referrer"], "utm_source=org.pomsi.game&utm_campaign=mg");
}

TEST_F(ListScreen, UpOrDownScrollsSidewaysDoesNot) {
  Json list = Json::array();
  // Thirty games in 6 columns make 5 rows, more than a 320-high screen holds, so there is
  // something to scroll.
  for (int i = 1; i <= 30; ++i) list.push_back(game(std::to_string(i), "g" + std::to_string(i)));
  stored(list);
  auto s = v3::new_crosspromo();
  h->advance(300);
  auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(s->scroll_area());
  ASSERT_TRUE(view);
  const float y0 = view->position();
  ASSERT_TRUE(h->drag("crosspromo_v3_tile_8", 0, -60, 6));
  h->advance(300);
  // Dragging up lowers the position. Half of the 60 is enough, which leaves room for the distance
  // a drag needs before it counts as a scroll.
  EXPECT_LT(view->position(), y0 - 30);
  EXPECT_TRUE(analytics("crosspromo_v3").empty());
  const float y1 = view->position();
  // With W = 480 a tile is (480 - 90 - 20) / 6, about 62 wide, so 50 sideways from its middle ends
  // beyond its edge, and lifting the finger there is no tap.
  ASSERT_TRUE(h->drag("crosspromo_v3_tile_8", 50, 0, 6));
  h->advance(300);
  EXPECT_FLOAT_EQ(view->position(), y1);
  EXPECT_TRUE(analytics("crosspromo_v3").empty()) << "ended outside the tile";
}

TEST_F(ListScreen, TheScreenHoldsItsOwnKeyBlockAndTheBackKeyClosesItEvenWhileFadingIn) {
  stored(Json::array({game("1", "farm")}));
  auto s = v3::new_crosspromo();
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
  // A gate over the list, cancelled, leaves the list's block on.
  settings::set("parental_gate", true);
  parental_gate::reset();
  h->advance(300);
  // open_game counts from 0, whereas the tile names count from 1.
  s->open_game(0);
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  gate->press("cancel");
  h->advance(300);
  // The gate and the list each hold a block on the keys. When the gate closes it may release only
  // its own, or the back key would reach the game behind the open list.
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);
  back_key();
  h->advance(400);
  EXPECT_FALSE(h->find("crosspromo_v3"));
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);

  auto fresh = v3::new_crosspromo();
  // 50 ms is still within the fade-in: taps are not taken yet, but the back key has to work
  // already.
  h->advance(50);
  EXPECT_FALSE(fresh->enabled);
  back_key();
  h->advance(400);
  EXPECT_FALSE(h->find("crosspromo_v3"));
}

TEST_F(ListScreen, TheTitleLineSpeaksThePlayersLanguage) {
  stored(Json::array({game("1", "farm")}));
  const std::pair<int, const char*> cases[] = {{1, "More Mirtal games!"}, {2, "Mehr Mirtal-Spiele!"}};
  for (const auto& [language, title] : cases) {
    SCOPED_TRACE(language);
    globals().curr_lang = languages::load_texts_for(language);
    auto s = v3::new_crosspromo();
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find("crosspromo_v3_title"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), title);
    // Without this the next round's find() could meet the title of the screen before, in the other
    // language.
    s->destroy();
  }
}

TEST_F(ListScreen, OnResumeAScreenBuiltFromTheCacheClosesWhenItsIconsAreGone) {
  stored(Json::array({game("1", "farm")}));
  auto button = v3::new_crosspromo_button();
  platform::display::stage().root().insert(button);
  ASSERT_TRUE(h->tap("crosspromo_v3_button"));
  // Covers the button's bounce and the opening of the screen; the check below makes sure that
  // there is a screen to close.
  h->advance(800);
  ASSERT_TRUE(v3::crosspromo_obj());
  // The system may empty the caches folder while the game is in the background; the resume event
  // is what makes the screen look again.
  fs::remove("crosspromo_v3", fs::Folder::Caches);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  h->advance(100);
  EXPECT_FALSE(v3::crosspromo_obj());
  EXPECT_FALSE(h->find("crosspromo_v3"));
  button->destroy();
}

// With the setting absent the button exists but is hidden. The third parameter shrinks the mark
// from 25 to 15, and the fourth also moves it from 21, -13 to 11, -11. The mark comes and goes
// with the event's status even while the button is hidden.
TEST_F(ListScreen, TheButtonFollowsTheRemoteSwitchCarriesTheNewMarkAndOpensOneScreen) {
  settings::set("more_mirtal_games", nullptr);
  struct Case {
    v3::ButtonParams params;
    float mark, dx, dy;
  } cases[] = {{{}, 25, 35, -12}, {{std::nullopt, std::nullopt, true}, 15, 21, -13},
               {{std::nullopt, std::nullopt, true, true}, 15, 11, -11}};
  for (const auto& c : cases) {
    auto b = v3::new_crosspromo_button(c.params);
    platform::display::stage().root().insert(b);
    EXPECT_FALSE(b->isVisible);
    platform::input::bus().dispatch("new_crosspromo_apps", {{"status", true}});
    auto mark = h->find("crosspromo_v3_new");
    ASSERT_TRUE(mark);
    EXPECT_FLOAT_EQ(mark->width(), c.mark);
    EXPECT_FLOAT_EQ(mark->x, c.dx);
    EXPECT_FLOAT_EQ(mark->y, c.dy);
    platform::input::bus().dispatch("new_crosspromo_apps", {{"status", false}});
    EXPECT_FALSE(h->find("crosspromo_v3_new"));
    b->destroy();
  }
  serve(Json::array({game("1", "farm")}));
  auto b = v3::new_crosspromo_button();
  platform::display::stage().root().insert(b);
  // The setting has to change before the event, which says only that something was refreshed and
  // carries no value.
  settings::set("more_mirtal_games", true);
  platform::input::bus().dispatch("remote_config_event", {{"status", "refresh"}});
  h->advance(400);
  EXPECT_TRUE(b->isVisible);
  settle(6);
  EXPECT_EQ(list_requests(), 1) << "the list is fetched in the background";
  EXPECT_TRUE(fs::exists(v3::kListFile, fs::Folder::Documents));
  // The icons are left for the opening of the screen, so a player who never opens the list does
  // not download them.
  EXPECT_EQ(server->count("/new_icons/farm.png"), 0) << "without its icons";
  ASSERT_TRUE(h->tap("crosspromo_v3_button"));
  h->advance(800);
  auto first = v3::crosspromo_obj();
  ASSERT_TRUE(first);
  b->destroy();
}

// A touch the system cancels on the button (an edge swipe, a call) opens
// nothing and leaves the button taking taps; a finger lifted there opens the list.
TEST_F(ListScreen, OnlyAFingerLiftedOnTheButtonOpensTheList) {
  stored(Json::array({game("1", "farm")}));
  auto b = v3::new_crosspromo_button();
  platform::display::stage().root().insert(b);
  ASSERT_TRUE(b->isVisible);
  struct Case {
    const char* end;
    bool opens;
  } cases[] = {{"cancelled", false}, {"ended", true}};
  // Each round gets a finger id of its own, 9501 and then 9502, and both ends of a touch must
  // carry the same id to belong together.
  std::int64_t finger = 9500;
  // The cancelled touch comes first, because the lifted one leaves the screen open. It also shows
  // that the button still works after a cancel. The analytics count runs over both rounds: 0, then
  // 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    platform::input::touch("began", b->x, b->y, ++finger, 0);
    h->frames(1);
    platform::input::touch(c.end, b->x, b->y, finger, 0);
    h->advance(800);
    EXPECT_EQ(static_cast<bool>(v3::crosspromo_obj()), c.opens);
    EXPECT_EQ(analytics("crosspromo_v3_opened").size(), c.opens ? 1u : 0u);
    EXPECT_TRUE(b->enabled);
  }
  b->destroy();
}

TEST_F(ListScreen, ASpoiledListFileIsNamedAndAskedAgain) {
  fs::write_file(v3::kListFile, fs::Folder::Documents, "[{\"app_id\": ");
  // "7" is valid JSON but no version record, so both files are unusable, each in its own way.
  fs::write_file(v3::kVersionFile, fs::Folder::Documents, "7");
  serve(Json::array({game("1", "farm")}));
  // Checked before the screen opens, so the tile below can come only from the list served by the
  // server.
  EXPECT_FALSE(v3::read_list());
  auto s = v3::new_crosspromo();
  settle();
  EXPECT_EQ(tiles().size(), 1u);
  EXPECT_TRUE(platform::log::contains("crosspromo_v3.json does not read as JSON; read as missing"));
}

}  // namespace
