// The more-games carousel: scales and the pivot layout, drags held at the
// row's ends, taps against swipes, coasting and the push back, the version
// check, the weekly refresh, the icons it keeps, the question for parents
// before a store page, and spoiled files.
#include <algorithm>
#include <cmath>

#include "game/promotions/crosspromo.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/crosspromo/menu_fixture.hpp"

namespace more_games_test {
namespace {

namespace cp = crosspromo;
namespace pd = platform::display;

// Seconds in a day, the unit of last_update; the weekly limit is 7 * 86400 = 604800.
constexpr std::int64_t kDay = 86400;

// stored_here() and remote_version() write the two version records, open() builds the row under a
// holder group, and touch() or the harness's drag moves it. Callbacks fill tapped and swiped,
// which the tests read afterwards. The local record belongs to the stored list, the remote one to
// the last version the server named; a test picks the behaviour it wants by their versions and
// ages.
class Carousel : public MoreGamesCase {
 protected:
  std::vector<std::size_t> tapped;
  std::vector<double> swiped;
  pd::NodePtr holder;

  void SetUp() override {
    MoreGamesCase::SetUp();
    // Icons are stored in the documents folder, so the display has to look for pictures there.
    pd::set_base_dir(pd::BaseDir::Documents, fs::root(fs::Folder::Documents).string());
    cp::reset();
    // The flag is set after the reset, and the tests that reset between rows for the local server
    // repeat both calls in this order.
    cp::set_plain_http_for_local_server(true);
  }
  void TearDown() override {
    cp::reset();
    MoreGamesCase::TearDown();
  }
  float centre() const { return pd::stage().metrics().contentWidth / 2; }
  // The list stored `age` seconds ago with its icons in the documents folder.
  void stored_here(const Json& list, std::int64_t age = 0, bool icons = true) {
    ASSERT_TRUE(mg::save_list(list));
    // last_update is counted back from kEpoch, so an age of 7 * kDay gives a record a week old.
    ASSERT_TRUE(load_save::Save({{"version", 1}, {"last_update", kEpoch - age}}, mg::kVersionFile));
    if (!icons) return;
    for (const auto& g : list)
      if (auto f = cp::icon_file(g)) fs::write_file(*f, fs::Folder::Documents, test_support::png_bytes(8, 8));
  }
  void remote_version(double version, std::int64_t age = 0) {
    ASSERT_TRUE(load_save::Save({{"version", version}, {"last_update", kEpoch - age}}, cp::kRemoteVersionFile));
  }
  bool open() {
    holder = pd::new_group(&pd::stage().root());
    holder->y = 200;
    cp::Params p;
    p.parent_group = holder;
    // The lambdas hold this, so the carousel must not call them once the fixture is gone;
    // cp::reset() in TearDown runs before that.
    p.item_callback = [this](std::size_t i) { tapped.push_back(i); };
    p.slide_callback = [this](double v) { swiped.push_back(v); };
    return cp::init(p);
  }
  std::vector<pd::NodePtr> row() { return cp::slides(); }
  // One finger's touch on a slide, each phase a frame of its own.
  void touch(const std::string& phase, float x, float y, double ms) {
    // ms is the time the touch itself reports, from which the swipe speed comes; it is independent
    // of the frame that follows.
    platform::input::touch(phase, x, y, 7, ms);
    h->frames(1);
  }
  std::vector<std::string> requests_for(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& r : server->requests())
      if (r.find(part) != std::string::npos) out.push_back(r);
    return out;
  }
  void expect_gaps_of_ten() {
    const auto slides = row();
    for (std::size_t i = 1; i < slides.size(); ++i) {
      const auto& a = *slides[i - 1];
      const auto& b = *slides[i];
      // 48 is half a slide's width at scale 1, so what remains is the space between the edges.
      // With the first slide centred the second stands about 96.7 to its right at scale 0.807:
      // 96.7 - 48 - 38.7 = 10.
      EXPECT_NEAR(b.x - a.x - 48 * a.xScale - 48 * b.xScale, 10, 1e-3) << "slides " << i << " and " << i + 1;
      EXPECT_FLOAT_EQ(b.xScale, b.yScale);
    }
  }
};

TEST_F(Carousel, ScalesFallWithTheDistanceFromTheScreensCentre) {
  struct Case {
    float dx, scale;
  } cases[] = {{0, 1}, {250, 0.5f}, {-250, 0.5f}, {499, 0.002f}, {500, 0.01f}, {640, 0.01f}};
  // The scale is 1 - |dx| / 500 inside 500 points: 250 gives 0.5 and 499 gives 0.002. From 500 on
  // it is a fixed 0.01, which is not a lower limit for the values before it.
  for (const auto& c : cases) EXPECT_NEAR(cp::scale_at(centre() + c.dx), c.scale, 1e-4) << c.dx;
}

TEST_F(Carousel, TheRowStandsTenPointsApartAtItsScaledWidthsFromTheCentre) {
  stored_here(games(5));
  ASSERT_TRUE(open());
  const auto slides = row();
  ASSERT_EQ(slides.size(), 5u);
  EXPECT_EQ(cp::current_list().size(), 5u);
  EXPECT_FLOAT_EQ(slides[0]->x, centre());
  EXPECT_FLOAT_EQ(slides[0]->xScale, 1);
  EXPECT_FLOAT_EQ(slides[0]->anchorY, 0.72f);
  EXPECT_EQ(slides[0]->parent(), cp::group().get());
  expect_gaps_of_ten();
  EXPECT_TRUE(requests_for("/cooking_games/").empty()) << "a fresh list with its icons asks nothing";
  EXPECT_FALSE(h->find("crosspromo_loading"));
}

TEST_F(Carousel, DraggingCannotTakeAnEndSlidePastTheCentre) {
  stored_here(games(4));
  ASSERT_TRUE(open());
  auto slides = row();
  const float y = holder->y;
  // The first slide towards the right.
  touch("began", slides[0]->x, y, 1000);
  // The first slide is already at the centre, so 80 points to the right move nothing.
  touch("moved", slides[0]->x + 80, y, 1100);
  EXPECT_FLOAT_EQ(slides[0]->x, centre());
  // Back to the left: the row follows the finger.
  touch("moved", centre() - 120, y, 1200);
  // The finger began at the centre, so the slide is where the finger is: the 80 points held back
  // earlier leave no lag.
  EXPECT_NEAR(slides[0]->x, centre() - 120, 1e-3);
  expect_gaps_of_ten();
  // Far to the left: the last slide stops at the centre.
  touch("moved", centre() - 2000, y, 1300);
  EXPECT_FLOAT_EQ(slides[3]->x, centre());
  expect_gaps_of_ten();
  touch("ended", centre() - 2000, y, 1400);
}

TEST_F(Carousel, ASwipePastAnEndIsPushedBackAboutFiftySevenPoints) {
  struct Case {
    const char* what;
    float dx;
    std::size_t end;
    // Where the end slide comes to rest, measured from the centre. The push back carries it beyond
    // the centre: the first slide ends 57.17 to the left of it, the last 57.17 to the right.
    float rest;
  } cases[] = {{"to the right: the first slide", 200, 0, -57.17f}, {"to the left: the last slide", -300, 4, 57.17f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cp::reset();
    cp::set_plain_http_for_local_server(true);
    swiped.clear();
    stored_here(games(5));
    ASSERT_TRUE(open());
    ASSERT_TRUE(h->drag("crosspromo_slide_2", c.dx, 0, 3));
    ASSERT_EQ(swiped.size(), 1u);
    EXPECT_EQ(swiped[0] > 0, c.dx > 0);
    EXPECT_TRUE(cp::coasting());
    h->advance(4000);
    EXPECT_FALSE(cp::coasting());
    EXPECT_NEAR(row()[c.end]->x - centre(), c.rest, 0.5);
    // last_x() follows the first slide, also in the row where the last slide was the one pushed
    // back.
    EXPECT_FLOAT_EQ(cp::last_x(), row()[0]->x);
    expect_gaps_of_ten();
    EXPECT_TRUE(tapped.empty());
  }
}

TEST_F(Carousel, ATouchEndingOnItsSlideWithinTenPointsIsATapHoweverLongItTook) {
  struct Case {
    const char* what;
    float dx, dy;
    double ms;
    bool tap;
  } cases[] = {
      {"still", 0, 0, 50, true},
      {"nine points, three seconds", 9, 0, 3000, true},
      {"ten points", 10, 0, 100, false},
      {"ends below its slide", 0, 200, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cp::reset();
    cp::set_plain_http_for_local_server(true);
    tapped.clear();
    swiped.clear();
    stored_here(games(3));
    ASSERT_TRUE(open());
    const auto slides = row();
    const float x = slides[1]->x, y = holder->y;
    touch("began", x, y, 5000);
    touch("ended", x + c.dx, y + c.dy, 5000 + c.ms);
    EXPECT_EQ(tapped, c.tap ? std::vector<std::size_t>{1} : std::vector<std::size_t>{});
    // 10 points in 100 ms are reported as 0.1. The last row moved down alone, so its swipe is
    // reported with speed 0 / 100 = 0.
    EXPECT_EQ(swiped, c.tap ? std::vector<double>{} : std::vector<double>{c.dx / c.ms}) << "points per ms";
    // A swipe that went nowhere has nothing to coast: its first frame ends it.
    EXPECT_EQ(cp::coasting(), !c.tap && c.dx != 0);
  }
}

TEST_F(Carousel, ATouchStopsTheCoasting) {
  stored_here(games(5));
  ASSERT_TRUE(open());
  ASSERT_TRUE(h->drag("crosspromo_slide_3", -60, 0, 3));
  ASSERT_TRUE(cp::coasting());
  const auto slides = row();
  touch("began", slides[2]->x, holder->y, 9000);
  EXPECT_FALSE(cp::coasting());
  EXPECT_EQ(cp::velocity(), 0);
  const float x = slides[2]->x;
  h->frames(5);
  EXPECT_FLOAT_EQ(slides[2]->x, x);
  touch("ended", slides[2]->x, holder->y, 9100);
}

TEST_F(Carousel, NewAppsExistComparesTheStoredVersionWithTheServersOnceItIsKnown) {
  server->route("/cooking_games/version.php", test_support::Answer{200, R"({"version": 5})"});
  serve_list(Json::array({game("1", "farm")}), 4);
  serve_icons(Json::array({game("1", "farm")}));
  const std::string version_req = "GET /cooking_games/version.php?store=play HTTP/1.1";

  // No version record: true, and the whole list without its icons.
  EXPECT_TRUE(cp::newAppsExist());
  EXPECT_TRUE(cp::newApps());
  settle(6);
  auto asked = requests_for("/cooking_games/");
  // The two requests may arrive in either order, so they are sorted before the comparison.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"GET /cooking_games/list.php?store=play&app=pomsi&version=0 HTTP/1.1", version_req}));
  EXPECT_TRUE(requests_for("_icons/").empty());
  EXPECT_EQ(load_save::Load(cp::kRemoteVersionFile)->at("version"), 5);
  EXPECT_EQ(load_save::Load(mg::kVersionFile)->at("version"), 4);
  EXPECT_FALSE(load_save::Load(mg::kVersionFile)->contains("from_web"));

  // Both records, the server's fresh: 4 < 5, nothing asked.
  EXPECT_TRUE(cp::newAppsExist());
  // Equal versions are not new: 4 is not below 4, and the newApps() flag follows this last answer.
  remote_version(4);
  EXPECT_FALSE(cp::newAppsExist());
  EXPECT_FALSE(cp::newApps());
  settle(4);
  EXPECT_EQ(requests_for("/cooking_games/").size(), 2u);

  // The server's a week old, or missing: asked again, false meanwhile.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "a week old");
    if (missing)
      fs::remove(cp::kRemoteVersionFile, fs::Folder::Documents);
    else
      remote_version(9, 7 * kDay);
    // In the first case the old record says 9, above the stored list's 4. Taken at its word it
    // would answer true, so false shows that a week-old record is not compared.
    const std::size_t before = requests_for("version.php").size();
    EXPECT_FALSE(cp::newAppsExist());
    settle(4);
    EXPECT_EQ(requests_for("version.php").size(), before + 1);
    EXPECT_EQ(load_save::Load(cp::kRemoteVersionFile)->at("version"), 5);
  }
}

TEST_F(Carousel, AfterNewAppsTheListComesAgainFromScratchAndTheFlagClearsWithItsIcons) {
  const Json old_list = Json::array({game("1", "farm")});
  stored_here(old_list);
  remote_version(3);
  ASSERT_TRUE(cp::newAppsExist());
  const Json list = {game("1", "farm"), game("2", "cars")};
  serve_list(list, 3);
  serve_icons(list);
  ASSERT_TRUE(open());
  // The stored list is fresh and has its icon, but with the flag set it is not shown; the row
  // waits for the new list.
  EXPECT_TRUE(row().empty());
  EXPECT_TRUE(h->find("crosspromo_loading"));
  settle();
  EXPECT_EQ(requests_for("list.php"),
            std::vector<std::string>{"GET /cooking_games/list.php?store=play&app=pomsi&version=0 HTTP/1.1"});
  EXPECT_EQ(requests_for("_icons/"), std::vector<std::string>{"GET /new_icons/cars.png HTTP/1.1"});
  EXPECT_FALSE(cp::newApps());
  EXPECT_EQ(row().size(), 2u);
  EXPECT_FALSE(h->find("crosspromo_loading"));
  EXPECT_FALSE(cp::newAppsExist()) << "3 is not below 3";
}

TEST_F(Carousel, AListAWeekOldIsRefreshedWithItsVersionAYoungerOneIsShownAtOnce) {
  struct Case {
    std::int64_t age;
    bool refreshed;
  } cases[] = {{6 * kDay, false}, {7 * kDay, true}, {30 * kDay, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age / kDay);
    cp::reset();
    cp::set_plain_http_for_local_server(true);
    // The server keeps its requests over all three rows, so each row looks just at those after
    // this count.
    const auto before = requests_for("list.php").size();
    const Json list = Json::array({game("1", "farm")});
    stored_here(list, c.age);
    serve_list({game("1", "farm"), game("2", "cars")}, 2);
    serve_icons(Json::array({game("2", "cars")}));
    ASSERT_TRUE(open());
    // An old list is not shown first and replaced later; the row stays empty until the refresh is
    // in.
    EXPECT_EQ(row().size(), c.refreshed ? 0u : 1u);
    settle();
    const auto lists = requests_for("list.php");
    // The refresh sends the stored version 1, where the list after new apps is asked for with
    // version 0.
    EXPECT_EQ(std::vector<std::string>(lists.begin() + static_cast<long>(before), lists.end()),
              c.refreshed ? std::vector<std::string>{"GET /cooking_games/list.php?store=play&app=pomsi&version=1 HTTP/1.1"}
                          : std::vector<std::string>{});
    EXPECT_EQ(row().size(), c.refreshed ? 2u : 1u) << "a row is built once per opening";
    cp::destroy();
  }
}

TEST_F(Carousel, AnIconCountsOnlyFromAnAnswerThatIsAPngUnderAPlainNameTheGameDoesNotOwn) {
  Json page = game("2", "page"), gone = game("3", "gone"), owned = game("4", "owned");
  // This name is one the game uses for a picture of its own, so the icon is not even requested;
  // the game stays in the list.
  owned["url_icon"] = host() + "/icons/gallery_1.png";
  Json escape = game("5", "escape");
  escape["url_icon"] = host() + "/icons/../session.dat";
  // Status 200 alone is not enough: the body is HTML, so the saved file has to go again.
  server->route("/new_icons/page.png", test_support::Answer{200, "<html>sign in</html>", "text/html"});
  server->route("/new_icons/gone.png", test_support::Answer{404, "no"});
  serve_icons(Json::array({game("1", "farm")}));
  cp::on_list_answer(false, 200, Json{{"version", 2}, {"games", {game("1", "farm"), page, gone, owned, escape}}}.dump());
  settle(6);
  EXPECT_TRUE(fs::exists("farm.png", fs::Folder::Documents));
  EXPECT_FALSE(fs::exists("page.png", fs::Folder::Documents)) << "the page saved as an icon is deleted";
  EXPECT_FALSE(fs::exists("gone.png", fs::Folder::Documents));
  EXPECT_EQ(requests_for("gallery_"), std::vector<std::string>{});
  EXPECT_EQ(mg::read_list()->size(), 4u) << "the entry with a path in its icon name is dropped";
  EXPECT_FALSE(cp::all_icons_cached());
  EXPECT_TRUE(platform::log::contains("icon refused (status 200, not a PNG): page.png"));
}

TEST_F(Carousel, AStorePageOpensOnlyAfterTheQuestionForParentsAndOnlyAsHttps) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  Json odd = game("2", "odd");
  odd["url_store"] = "evil.example@play.google.com/x";
  Json none = game("3", "none");
  none.erase("url_store");
  stored_here({game("1", "farm"), odd, none});
  ASSERT_TRUE(open());
  cp::openDownloadURL(0);
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  gate->press("cancel");
  h->advance(300);
  EXPECT_TRUE(opened.empty());

  cp::openDownloadURL(0);
  gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  for (char ch : std::to_string(gate->question.sum())) gate->press(std::string(1, ch));
  gate->press("continue");
  h->advance(1200);
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.pomsi.farm"});

  // Position 1 has the refused address, 2 has none and 9 is past the three games; in each case the
  // question is not asked, as there is no page to open.
  for (std::size_t position : {1u, 2u, 9u}) {
    cp::openDownloadURL(position);
    EXPECT_FALSE(parental_gate::open_gate()) << position;
  }
  EXPECT_TRUE(platform::log::contains("store page refused: https://evil.example@play.google.com/x"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Carousel, WithoutAUsableListTheTwentiethCheckShowsTheShippedList) {
  struct Case {
    const char* what;
    const char* list_text;  // null: no stored list
    const char* line;
  } cases[] = {
      {"no list", nullptr, nullptr},
      {"spoiled list", "1:app_id<=>~~:::<=>~garbage", "crossPromo.data holds no games"},
      {"list of no games", "version<=>3~", "crossPromo.data holds no games"},
  };
  // The target platform chooses the shipped file, here crossPromo_windows.data.
  settings::set("targetPlatform", "windows");
  settings::set("crosspromo_host", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cp::reset();
    // The log is emptied too, or a line from an earlier row would satisfy this one.
    platform::log::clear();
    fs::remove(mg::kListFile, fs::Folder::Documents);
    if (c.list_text) fs::write_file(mg::kListFile, fs::Folder::Documents, c.list_text);
    ASSERT_TRUE(open());
    EXPECT_TRUE(h->find("crosspromo_loading"));
    // The twentieth check falls between 9.4 s and 10.1 s after opening.
    h->advance(9400);
    EXPECT_TRUE(row().empty());
    h->advance(700);
    ASSERT_FALSE(row().empty());
    EXPECT_FALSE(h->find("crosspromo_loading"));
    EXPECT_EQ(cp::current_list()[0]["app_id"], "101");
    EXPECT_TRUE(platform::log::contains("showing cross/crossPromo_windows.data"));
    if (c.line) {
      EXPECT_TRUE(platform::log::contains(c.line));
    }
    if (!c.list_text) {
      EXPECT_FALSE(fs::exists(mg::kListFile, fs::Folder::Documents)) << "nothing is stored";
    }
    // A tap on the shipped list's game still works.
    ASSERT_TRUE(h->tap("crosspromo_slide_1"));
    // Slide names count from 1, callback positions from 0.
    EXPECT_EQ(tapped.back(), 0u);
  }
}

TEST_F(Carousel, SpoiledVersionRecordsGiveADebugLineAndNoAnswerFromThem) {
  remote_version(5);
  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  fs::write_file(mg::kVersionFile, fs::Folder::Documents, std::string("\x00\xff\xfe", 3));
  // A missing record answers true, but one that cannot be read answers false.
  EXPECT_FALSE(cp::newAppsExist());
  EXPECT_TRUE(platform::log::contains("crossPromoVersion.data does not read as a version record"));

  // A remote record that reads as nothing useful is asked for again; an
  // answer that is not JSON leaves it as it was.
  fs::write_file(cp::kRemoteVersionFile, fs::Folder::Documents, "version<=>abc~last_update<=>~");
  server->route("/cooking_games/version.php", test_support::Answer{200, "<html>down</html>", "text/html"});
  cp::newAppsExist();
  settle(4);
  // One request in all means that the first check, with its fresh remote record, sent none.
  EXPECT_EQ(requests_for("version.php").size(), 1u);
  EXPECT_TRUE(platform::log::contains("list version answer ignored"));
  EXPECT_EQ(*fs::read_file(cp::kRemoteVersionFile, fs::Folder::Documents), "version<=>abc~last_update<=>~");
}

TEST_F(Carousel, WithoutParametersNothingIsBuiltAndDestroyRemovesTheRow) {
  EXPECT_FALSE(cp::init(std::nullopt));
  EXPECT_FALSE(cp::group());
  stored_here(games(3));
  ASSERT_TRUE(open());
  // The drag leaves the row coasting, so destroy() has to end a movement in progress.
  ASSERT_TRUE(h->drag("crosspromo_slide_1", -80, 0, 2));
  cp::destroy();
  EXPECT_FALSE(cp::coasting());
  EXPECT_FALSE(cp::group());
  EXPECT_TRUE(holder->children().empty());
  // These frames run with the slides gone, so a frame step left behind by the coasting would show
  // up here.
  h->frames(3);
}

}  // namespace
}  // namespace more_games_test
