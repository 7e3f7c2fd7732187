// The games list: its request and answers, the icon chain and the icon
// files it accepts, the fallback to the shipped list, new marks, the showing
// order, the resume rebuild and the first-opening clean-up.
#include "tests/game/crosspromo/menu_fixture.hpp"

#include "platform/input/event_bus.hpp"

namespace more_games_test {
namespace {

// A test puts a list on the server or into storage, opens a grid and moves the clock, then reads
// requests, files, events and icons back. The tests about id matching, showing order and addresses
// call the module directly and need no grid. Tables that work on the stored list call mg::reset()
// at the start of a round, but recorded events carry over from one round to the next.
class MoreGamesData : public MoreGamesCase {};

TEST_F(MoreGamesData, AFirstOpeningAsksForTheWholeListThenEachIconAndBuildsOnceTheyAreIn) {
  const Json list = {game("1", "farm"), game("2", "cars")};
  serve_list(list, 7);
  serve_icons(list);
  ASSERT_TRUE(open_grid());
  EXPECT_TRUE(icons().empty());
  EXPECT_TRUE(h->find("more_games_loading")) << "the dots show while the list is awaited";
  settle();
  // With nothing stored the request says version=0; a stored list sends its own version, as the
  // stale-list test shows with version=1.
  const std::string v = "/cooking_games/list.php?store=play&app=pomsi&version=0 HTTP/1.1";
  EXPECT_EQ(list_requests(), std::vector<std::string>{"GET " + v});
  // Stored under the names of the addresses as listed, fetched from "/new_icons/".
  EXPECT_EQ(icon_requests(), (std::vector<std::string>{"GET /new_icons/farm.png HTTP/1.1", "GET /new_icons/cars.png HTTP/1.1"}));
  EXPECT_TRUE(cached("farm.png"));
  EXPECT_TRUE(cached("cars.png"));
  ASSERT_EQ(icons().size(), 2u);
  EXPECT_FALSE(h->find("more_games_loading"));
  EXPECT_EQ(badges(), (std::vector<std::string>{"download", "download"})) << "a first list marks nothing new";
  const Json rec = mg::version_record();
  EXPECT_EQ(rec["version"], 7);
  EXPECT_EQ(rec["from_web"], true);
  auto back = mg::read_list();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
  ASSERT_EQ(analytics("crosspromo_menu_opened").size(), 1u);
  EXPECT_EQ(analytics("crosspromo_menu_opened")[0], (Json{{"opened", true}}));
  const auto events = list_events();
  // Counts the true events instead of comparing the whole record, so an event with status false is
  // allowed here and one that announces new games is not.
  EXPECT_EQ(std::count(events.begin(), events.end(), true), 0);
}

// game() lists three icon addresses and serve_icons() answers for each, so a fetch of the wrong
// size would succeed and show up in the request list. all_icons_present() has to be true although
// farm.png is absent: it judges by the file for the current suffix alone.
TEST_F(MoreGamesData, OnAnHdScreenOnlyTheHdIconsAreFetchedAndCounted) {
  startup_globals().suffix = "-hd";
  // Json::array is spelled out for a list of one, because a single value in braces can be taken as
  // a copy of that value and not as an array holding it.
  const Json list = Json::array({game("1", "farm")});
  serve_list(list);
  serve_icons(list);
  ASSERT_TRUE(open_grid());
  settle();
  EXPECT_EQ(icon_requests(), std::vector<std::string>{"GET /new_icons/farm-hd.png HTTP/1.1"});
  EXPECT_TRUE(cached("farm-hd.png"));
  EXPECT_FALSE(cached("farm.png"));
  EXPECT_TRUE(mg::all_icons_present());
  EXPECT_EQ(icons().size(), 1u);
}

// What the server answers to a stored list that is a day old.
TEST_F(MoreGamesData, AnswersThatAreNotAListLeaveTheStoredListAsItWas) {
  // version_rewritten separates two kinds of answer. A 200 with a JSON object but no games still
  // stores its version, so 1 becomes 9 while the list stays. Text that is not JSON, or a status of
  // 500, changes neither, even though the 500 carries a well-formed list.
  struct Case {
    const char* what;
    test_support::Answer answer;
    bool version_rewritten;
  } cases[] = {
      {"empty games", {200, R"({"version": 9, "games": []})"}, true},
      {"no games", {200, R"({"version": 9})"}, true},
      {"not JSON", {200, "<html>busy</html>", "text/html"}, false},
      {"500", {500, R"({"version": 9, "games": [{"app_id": 5}]})"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mg::reset();
    const Json list = Json::array({game("1", "farm")});
    // 90000 seconds are 25 hours, just past the 86400 of a day, so opening the grid asks the
    // server in place of showing the stored list at once.
    stored(list, 90000);
    server->route("/cooking_games/list.php", c.answer);
    ASSERT_TRUE(open_grid());
    settle(8);
    EXPECT_EQ(*mg::read_list(), list);
    EXPECT_EQ(mg::version_record()["version"], c.version_rewritten ? 9 : 1);
    close_grid();
  }
}

// The answer is held back while the checks go on, which gives the module several chances to ask
// twice. The stored list has version 1 and one game; the answer adds cars, which therefore comes
// out marked new while farm keeps the download badge.
TEST_F(MoreGamesData, AStaleListWaitsForTheRefreshAndNoSecondRequestGoesOutWhileOneIsUnderWay) {
  const Json list = Json::array({game("1", "farm")});
  stored(list, 90000);
  const std::string path = "/cooking_games/list.php";
  server->route(path, {200, Json{{"version", 3}, {"games", {game("1", "farm"), game("2", "cars")}}}.dump()});
  server->hold(path);
  // Serving cars is enough, since stored() has already put farm.png into the cache.
  serve_icons(Json::array({game("2", "cars")}));
  ASSERT_TRUE(open_grid());
  // Each check finds the old icons all there and prepares again; the
  // refresh under way is not asked a second time.
  h->advance(2600);
  EXPECT_TRUE(platform::log::contains("a list request is under way; no second one"));
  EXPECT_TRUE(icons().empty()) << "a stale list is not shown before its refresh";
  server->release(path);
  settle();
  EXPECT_EQ(list_requests(), std::vector<std::string>{"GET /cooking_games/list.php?store=play&app=pomsi&version=1 HTTP/1.1"});
  EXPECT_EQ(icons().size(), 2u);
  EXPECT_EQ(badges(), (std::vector<std::string>{"download", "new"}));
}

// A game is marked new when the stored list came from the server and none of its ids equals the
// new one as text. With "007" stored, "3" and "7" are marked and a second "007" is not. After a
// list that did not come from the server nothing is marked, or a player's first real list would
// show as new throughout.
TEST_F(MoreGamesData, NewMarksComeOnlyAfterAServerListAndMatchByTheTextOfAppId) {
  struct Case {
    const char* what;
    bool stored_from_web;
    const char* answer_id;
    bool marked;
  } cases[] = {
      {"server list, new game", true, "3", true},
      {"server list, same id", true, "007", false},
      {"server list, 007 is not 7", true, "7", true},
      {"after the fallback", false, "3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mg::reset();
    // Events are not cleared between rounds, so the comparison below starts at the count taken
    // here.
    const std::size_t before = list_events().size();
    stored(Json::array({game("007", "farm")}), 0, c.stored_from_web);
    Json answer = {{"version", 2}, {"games", {game("007", "farm"), game(c.answer_id, "cars")}}};
    // The answer goes straight to its handler, so no grid, server route or clock step takes part
    // in the round.
    mg::on_list_answer(false, 200, answer.dump());
    auto back = mg::read_list();
    ASSERT_TRUE(back);
    // Both entries stay even when they share the id "007": a repeated id within one answer is not
    // merged.
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0]["app_id"], "007") << "identifiers read back as text";
    EXPECT_EQ((*back)[1].value("new", false), c.marked);
    EXPECT_FALSE((*back)[0].value("new", false));
    const auto events = list_events();
    // A marked round adds exactly one event with status true; an unmarked one adds no event at
    // all, not one with false.
    EXPECT_EQ(std::vector<bool>(events.begin() + static_cast<long>(before), events.end()),
              c.marked ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

TEST_F(MoreGamesData, AStoredListWithNewMarksAnnouncesThemAndLosesThemOnceShown) {
  Json list = {game("1", "farm"), game("2", "cars")};
  list[1]["new"] = true;
  stored(list);
  ASSERT_TRUE(open_grid());
  // True comes from finding the marks on opening, false from taking them off once the grid has
  // been built. The order matters: the badges still read "new" because they were made before the
  // marks left the stored list, and the second opening reads the list without them.
  EXPECT_EQ(list_events(), (std::vector<bool>{true, false}));
  EXPECT_EQ(badges(), (std::vector<std::string>{"download", "new"}));
  EXPECT_FALSE((*mg::read_list())[1].contains("new"));
  close_grid();
  ASSERT_TRUE(open_grid());
  EXPECT_EQ(badges(), (std::vector<std::string>{"download", "download"}));
}

// Five entries arrive and one is kept. The stored text uses ":" after the entry number and "~"
// after each value, so either sign inside a value would cut the entry in the wrong place when read
// back. Dropping one entry must not cost its neighbours, hence the good game in the same answer.
TEST_F(MoreGamesData, AnEntryThatWouldBreakTheFileOrNamesNoPlainIconIsDroppedOnArrival) {
  Json bad_colon = game("2", "cars");
  bad_colon["app_name"] = "Cars: the race";
  Json bad_tilde = game("3", "bake");
  bad_tilde["url_store"] = "store.example/app~x";
  Json bad_name = game("4", "x");
  bad_name["url_icon"] = host() + "/icons/../session.dat";
  Json bad_port = game("5", "y");
  bad_port["url_icon"] = "games.example:8080/icons/y.png";
  const Json answer = {{"version", 2}, {"games", {game("1", "farm"), bad_colon, bad_tilde, bad_name, bad_port}}};
  serve_icons(Json::array({game("1", "farm")}));
  server->route("/cooking_games/list.php", test_support::Answer{200, answer.dump()});
  // This path gets an answer so that a request for it would have something to save. Joined to
  // "crosspromo_menu/" the name "../session.dat" points one folder up, to session.dat in Caches,
  // which is where the last check looks.
  server->route("/new_icons/../session.dat", test_support::Answer{200, "secret", "text/plain"});
  ASSERT_TRUE(open_grid());
  settle();
  auto back = mg::read_list();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0]["app_name"], "farm");
  EXPECT_EQ(icon_requests(), std::vector<std::string>{"GET /new_icons/farm.png HTTP/1.1"});
  EXPECT_TRUE(platform::log::contains("game dropped (app_name holds \":\" or \"~\": Cars: the race)"));
  EXPECT_TRUE(platform::log::contains("game dropped (url_icon has no plain .png file name)"));
  EXPECT_FALSE(fs::exists("session.dat", fs::Folder::Caches));
}

// Three outcomes in one list: farm gets a picture, page gets status 200 with HTML, gone has no
// route. Status alone does not decide, so the saved HTML has to be recognised and deleted, or it
// would count as a present icon from then on.
TEST_F(MoreGamesData, OnlyAPngFromARealAnswerCountsAsAnIcon) {
  const Json list = {game("1", "farm"), game("2", "page"), game("3", "gone")};
  serve_list(list);
  serve_icons(Json::array({game("1", "farm")}));
  server->route("/new_icons/page.png", test_support::Answer{200, "<html>not found</html>", "text/html"});
  ASSERT_TRUE(open_grid());
  settle();
  EXPECT_TRUE(cached("farm.png"));
  EXPECT_FALSE(cached("page.png")) << "an error page saved as the icon is deleted";
  EXPECT_FALSE(cached("gone.png"));
  // Each is asked once; the grid shows with see-through stand-ins.
  EXPECT_EQ(icon_requests().size(), 3u);
  ASSERT_EQ(icons().size(), 3u);
  // A game without an icon keeps its place as an invisible rectangle. isHitTestable is needed
  // because alpha 0 would otherwise stop it from taking touches.
  EXPECT_EQ(icons()[1]->kind(), platform::display::Node::Kind::Rect);
  EXPECT_FLOAT_EQ(icons()[1]->alpha, 0);
  EXPECT_TRUE(icons()[1]->isHitTestable);
}

// Checks run every 500 ms, so 9500 ms covers nineteen and the last 500 ms brings the twentieth. At
// that check the fallback wins over a complete set of icons: the grid shows eight shipped games,
// not the one game from the server.
TEST_F(MoreGamesData, WithoutAnAnswerTheTwentiethCheckShowsTheShippedListEvenWhenTheIconsJustCameIn) {
  settings::set("targetPlatform", "windows");
  const Json list = Json::array({game("1", "farm")});
  // The list arrives, but its icon does not until the last tick.
  serve_list(list);
  test_support::Answer dropped;
  dropped.drop = true;
  server->route("/new_icons/farm.png", dropped);
  ASSERT_TRUE(open_grid());
  h->advance(9500);
  platform::net::pump_until_idle(40);
  EXPECT_TRUE(icons().empty());
  ASSERT_TRUE(h->find("more_games_loading"));
  // The icon is written by hand between the nineteenth and twentieth check, so both conditions,
  // icons present and time up, hold at the same check.
  fs::write_file("crosspromo_menu/farm.png", fs::Folder::Caches, test_support::png_bytes(8, 8));
  ASSERT_TRUE(mg::all_icons_present());
  h->advance(500);
  ASSERT_EQ(icons().size(), 8u) << "the eight games shipped for the desktop store";
  auto first = std::dynamic_pointer_cast<platform::display::Image>(icons()[0]);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->texture()->placeholder);
  // from_web is false after the fallback, which keeps the next server list from marking its games
  // as new.
  EXPECT_EQ(mg::version_record()["from_web"], false);
  EXPECT_EQ((*mg::read_list())[0]["app_name"], "Pomsi Farm") << "the shipped list becomes the stored list";
  EXPECT_FALSE(h->find("more_games_loading"));
}

TEST_F(MoreGamesData, WithoutAShippedListTheDotsStay) {
  settings::set("targetPlatform", "amazon");
  ASSERT_TRUE(open_grid());
  // 11000 ms lies past the twentieth check at 10000 ms, so the fallback has had its turn and found
  // no list for this store.
  h->advance(11000);
  EXPECT_TRUE(icons().empty());
  EXPECT_TRUE(h->find("more_games_loading"));
}

TEST_F(MoreGamesData, IconsGoneFromTheCacheOnResumeAreFetchedAgainAndTheGridRebuilt) {
  const Json list = {game("1", "farm"), game("2", "cars")};
  stored(list);
  serve_icons(list);
  ASSERT_TRUE(open_grid());
  // No settle() is needed before this: a fresh list with its icons in the cache is built during
  // the opening itself.
  ASSERT_EQ(icons().size(), 2u);
  fs::remove("crosspromo_menu", fs::Folder::Caches);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_TRUE(platform::log::contains("icons on screen are gone from the cache (resume), building the menu again"));
  EXPECT_TRUE(icons().empty());
  settle();
  EXPECT_EQ(icon_requests().size(), 2u);
  ASSERT_EQ(icons().size(), 2u);
  // Were the column count carried over from the first build, the first icon would stand at 50 + 2
  // * 76 = 202.
  EXPECT_FLOAT_EQ(icons()[0]->x, 50) << "rebuilt from the start position";
}

TEST_F(MoreGamesData, HidingAndSortingFollowTheSwitchesAndThreshold) {
  // Installed games are hidden while their share in percent is below the threshold, which is 100
  // when not given. One of three is 33: below 50 it hides, at "30" it does not, which also shows
  // that text is read as a number. Two of two is 100, not below 100, so a player who owns
  // everything still sees the games.
  struct Case {
    const char* what;
    Json params;
    int games, installed;
    std::vector<std::size_t> order;
    // The number of leading games that are not installed when sorting is on, thus where the
    // installed block begins; 0 when sorting is off. With detection off nobody counts as
    // installed, so it equals the full 3.
    std::size_t split;
  } cases[] = {
      {"sorted, not hidden", Json::object(), 3, 1, {1, 2, 0}, 2},
      {"hidden at 50 with 1 of 3", {{"more_games_hide_installed", true}, {"more_games_hide_threshold", 50}}, 3, 1, {1, 2}, 2},
      {"threshold 100, all installed", {{"more_games_hide_installed", true}}, 2, 2, {0, 1}, 0},
      {"threshold 100, 2 of 3", {{"more_games_hide_installed", true}}, 3, 2, {2}, 1},
      {"threshold 0 never hides", {{"more_games_hide_installed", true}, {"more_games_hide_threshold", 0}}, 3, 1, {1, 2, 0}, 2},
      {"threshold as text", {{"more_games_hide_installed", true}, {"more_games_hide_threshold", "30"}}, 3, 1, {1, 2, 0}, 2},
      {"unsorted, hidden", {{"more_games_hide_installed", true}, {"more_games_sort_installed", false}}, 3, 1, {1, 2}, 0},
      {"unsorted", {{"more_games_sort_installed", false}}, 3, 1, {0, 1, 2}, 0},
      {"a switch that is not a boolean", {{"more_games_hide_installed", "yes"}}, 3, 1, {1, 2, 0}, 2},
      {"detection off", {{"more_games_installed_disabled", true}, {"more_games_hide_installed", true}}, 3, 1, {0, 1, 2}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings::set("crosspromo_params", c.params);
    const Json list = games(c.games);
    Json skus = Json::array();
    // The first games of the list are the installed ones, so sorting visibly moves the low indexes
    // to the end: {1, 2, 0} for one of three.
    for (int i = 0; i < c.installed; ++i) skus.push_back(list[static_cast<std::size_t>(i)]["app_sku"]);
    installed(skus);
    // Read again after the switches and the installed games are set, so the order rests on this
    // round and not on the one before.
    mg::refresh_installed_list();
    const auto order = mg::visible_order(list);
    EXPECT_EQ(order.indexes, c.order);
    EXPECT_EQ(order.split, c.split);
  }
  // The last round left detection switched off remotely. Emptying the parameters makes the local
  // setting below the one cause of what follows.
  settings::set("crosspromo_params", Json::object());
  settings::set("more_mirtal_games_installed_apps_disabled", true);
  // Forgets the calls recorded in the rounds above, so an empty find() below speaks for this
  // refresh alone.
  platform::plugins::crosspromo().reset();
  installed(Json::array({"org.pomsi.g1"}));
  mg::refresh_installed_list();
  EXPECT_FALSE(mg::is_installed(game("1", "g1")));
  EXPECT_TRUE(platform::plugins::crosspromo().find("get_installed_apps").empty()) << "not even asked";
  EXPECT_TRUE(platform::log::contains("WARNING: installed apps disabled by more_mirtal_games_installed_apps_disabled"));
}

// An entry is stored as number, ":", key, "<=>", value, "~". The last case follows that form but
// its icon is not a .png, so the list still holds no usable game. Unreadable version text gives
// last_update 0, and the opening then asks the server as if nothing were stored.
TEST_F(MoreGamesData, SpoiledDataFilesAreReadAsMissingAndAskedAgain) {
  struct Case {
    const char* what;
    std::string list, version;
  } cases[] = {
      {"garbage text", "nothing to see here", "###"},
      {"entries without values", "1:app_id<=>~2:url_icon<=>~", "version<=>~"},
      {"not text", std::string("\x01\x02\x00\xff", 4), "\xff\xfe"},
      {"an icon name that is no picture", "1:app_id<=>1~1:url_icon<=>h/icons/session.dat~", "version<=>abc~last_update<=>x~"},
  };
  const Json list = Json::array({game("1", "farm")});
  serve_list(list);
  serve_icons(list);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mg::reset();
    fs::write_file(mg::kListFile, fs::Folder::Documents, c.list);
    fs::write_file(mg::kVersionFile, fs::Folder::Documents, c.version);
    EXPECT_FALSE(mg::read_list());
    EXPECT_EQ(mg::version_record()["last_update"], 0);
    ASSERT_TRUE(open_grid());
    settle(10);
    EXPECT_EQ(*mg::read_list(), list);
    EXPECT_EQ(icons().size(), 1u);
    close_grid();
  }
  EXPECT_TRUE(platform::log::contains("crossPromo.data holds no games; read as missing"));
}

TEST_F(MoreGamesData, TheFirstOpeningDeletesOnlyPlainIconNamesTheGameDoesNotOwn) {
  Json list = {game("1", "farm"), game("2", "gallery_snapshot_1_1")};
  // Passing false for the icons leaves the cache folder to the two aged files written below.
  stored(list, 0, true, false);
  // farm.png and farm-hd.png are icon names of the list and go. The snapshot is also an icon name
  // of the list but belongs to the game, and session.dat is no icon name, so both stay.
  for (const char* f : {"farm.png", "farm-hd.png", "gallery_snapshot_1_1.png", "session.dat"})
    fs::write_file(f, fs::Folder::Documents, "x");
  // Ages on the game's clock.
  for (const auto& [name, days] : {std::pair<const char*, int>{"old.png", 31}, {"recent.png", 29}}) {
    fs::write_file(std::string("crosspromo_menu/") + name, fs::Folder::Caches, "x");
    // The time is set after the write, since writing would renew it. The limit lies at 30 * 86400
    // = 2592000 seconds before kEpoch: 31 days is past it, 29 is not.
    std::filesystem::last_write_time(*fs::path_for(std::string("crosspromo_menu/") + name, fs::Folder::Caches),
                                     std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kEpoch - days * 86400)));
  }
  serve_list(list);
  ASSERT_TRUE(open_grid());
  EXPECT_FALSE(fs::exists("farm.png", fs::Folder::Documents));
  EXPECT_FALSE(fs::exists("farm-hd.png", fs::Folder::Documents));
  EXPECT_TRUE(fs::exists("gallery_snapshot_1_1.png", fs::Folder::Documents)) << "the art room's painting stays";
  EXPECT_TRUE(fs::exists("session.dat", fs::Folder::Documents));
  EXPECT_FALSE(cached("old.png")) << "icons older than 30 days leave the cache";
  EXPECT_TRUE(cached("recent.png"));
}

TEST_F(MoreGamesData, RequestsFollowTheAddressRuleAndTheDebugSwitches) {
  EXPECT_EQ(*mg::list_url(3), "http://" + host() + "/cooking_games/list.php?store=play&app=pomsi&version=3");
  settings::set("more_games_app_id", "a b&c");
  // The space and "&" in the id are percent-encoded; a bare "&" would end the app value and start
  // another parameter.
  EXPECT_EQ(*mg::list_url(0), "http://" + host() + "/cooking_games/list.php?store=play&app=a%20b%26c&version=0");
  EXPECT_EQ(*mg::version_url(), "http://" + host() + "/cooking_games/version.php?store=play");
  // Plain http only to a loopback server.
  settings::set("crosspromo_host", "games.example");
  // An address that may not be used comes back empty, so a caller has to check the result before
  // it asks for anything.
  EXPECT_FALSE(mg::list_url(0));
  mg::set_network_mode(true);
  EXPECT_EQ(*mg::list_url(0), "https://games.example/cooking_games/list.php?store=play&app=a%20b%26c&version=0");
  settings::set("crosspromo_host", nullptr);
  // Without a host there is no address even in https mode.
  EXPECT_FALSE(mg::list_url(0));

  // The version endpoint answers on the fixture as the list does.
  settings::set("crosspromo_host", host());
  // Back to plain http, which the local test server speaks.
  mg::set_network_mode(false);
  server->route("/cooking_games/version.php", test_support::Answer{200, R"({"version": 4})"});
  // Stays 0 if the callback does not run. The callback writes to this local by reference, so the
  // pump below has to finish the request before the test ends.
  long status = 0;
  platform::net::get(*mg::version_url(), [&](const platform::net::Response& r) { status = r.status; });
  platform::net::pump_until_idle(40);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server->requests().back(), "GET /cooking_games/version.php?store=play HTTP/1.1");
}

// save_list() alone is enough to count as held data; no version record is written. No list route
// is set either, so the icon can come solely from the addresses in the stored list.
TEST_F(MoreGamesData, AskingAgainWithAListHeldFetchesOnlyTheIcons) {
  const Json list = Json::array({game("1", "farm")});
  serve_icons(list);
  mg::save_list(list);
  EXPECT_TRUE(mg::askForDownload(0));
  platform::net::pump_until_idle(40);
  EXPECT_TRUE(cached("farm.png"));
  EXPECT_TRUE(list_requests().empty()) << "held data: only the icons";
}

}  // namespace
}  // namespace more_games_test
