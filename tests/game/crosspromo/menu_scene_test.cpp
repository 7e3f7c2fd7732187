// The more-games scene: reached from the games menu and left the way it was
// come, its visit log, the icon touches (a tap opens, a drag scrolls) and a
// picture of the grid with its three badges.
#include "tests/game/crosspromo/menu_fixture.hpp"

#include <filesystem>

#include "game/ui/home_lib_interface.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/minigames/minigames.hpp"
#include "game/screens/crosspromo_menu_scene.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/scene/scene.hpp"

namespace more_games_test {
namespace {

namespace scene = platform::scene;

// Walks between registered scenes by name while the harness supplies taps, drags and passing time,
// then checks where the player ends up and what was recorded on the way. A case normally puts a
// list of games in place with stored(), enters through go() and leaves by the home button or
// press_back(). Scene variables and the kept room carry over from one visit to the next, so the
// table cases depend on each visit tidying up after itself. The derived drawing fixture runs the
// same set-up with a harness whose pixels can be read.
class MoreGamesScene : public MoreGamesCase {
 protected:
  void SetUp() override {
    MoreGamesCase::SetUp();
    lib_database::close();
    lib_stats::reset_for_tests();
    scene::reset();
    settings::set("session_data_file", "session.dat");
    settings::set("showAds", true);
    // A failed assertion here leaves SetUp early, and GoogleTest then skips the case body but
    // still runs TearDown.
    ASSERT_TRUE(lib_stats::init());
    minigames::register_scenes();
    mg::register_scene();
    // Plain empty scenes under these names give the ways out somewhere to land, so a case can
    // check the scene name without building the real rooms.
    for (const char* s : {"home_livingroom", "home_kitchen", "scene_menu"})
      scene::register_scene(s, [] { return std::make_shared<scene::Scene>(); });
  }
  // The scenes and game modules are reset before the base tears down, while what the base set up
  // still exists.
  void TearDown() override {
    scene::reset();
    lib_stats::reset_for_tests();
    lib_database::close();
    minigames::reset_for_tests();
    MoreGamesCase::TearDown();
  }
  // The assertion returns from this helper alone, so a failed change is reported but the calling
  // case carries on. The 300 ms afterwards count as time spent in the new scene.
  void go(const std::string& name) {
    ASSERT_TRUE(scene::goto_scene(name));
    h->advance(300);
  }
  // Calls the scene's handler directly instead of sending a key event. The null test comes first
  // in the condition, so having no current scene fails the assertion and is never dereferenced.
  void press_back() {
    auto* s = scene::current();
    ASSERT_TRUE(s && s->has_function("onBackButtonPressed"));
    s->call("onBackButtonPressed");
    h->advance(300);
  }
  // Types the sum one digit at a time, so 12 becomes "1", "2" and then "continue". No time passes
  // in here; the caller has to advance the frames before looking for the result.
  void answer_gate() {
    auto g = parental_gate::open_gate();
    ASSERT_TRUE(g);
    for (char c : std::to_string(g->question.sum())) g->press(std::string(1, c));
    g->press("continue");
  }
};

TEST_F(MoreGamesScene, FromTheGamesMenuToAGameThroughTheGateAndBack) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  platform::plugins::crosspromo().configure({{"inline_install", true}});
  stored({game("1", "farm"), game("2", "cars")});
  go("minigame_choose_menu");
  ASSERT_TRUE(h->tap("more_games_button"));
  h->advance(600);
  ASSERT_EQ(scene::current_name(), "minigame_crosspromo_menu");
  // Set on the way in from the games menu; the home button's route depends on it, and the end of
  // this case checks that it is gone again.
  EXPECT_EQ(scene::variable("crosspromo_from_minigame"), true);
  ASSERT_EQ(icons().size(), 2u);
  EXPECT_TRUE(h->find("more_games_title_text"));

  ASSERT_TRUE(h->tap("more_games_icon_2"));
  h->advance(400);
  // The event is logged by the tap itself, while the question is still unanswered.
  ASSERT_EQ(analytics("crosspromo").size(), 1u);
  EXPECT_EQ(analytics("crosspromo")[0], (Json{{"crosspromo_app", "cars"}}));
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty()) << "the gate comes first";
  answer_gate();
  h->advance(1200);
  const auto sheets = platform::plugins::crosspromo().find("inline_install");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args["package"], "org.pomsi.cars");
  EXPECT_EQ(sheets[0].args["referrer"], "utm_source=org.pomsi.game&utm_campaign=mg");

  ASSERT_TRUE(h->tap("more_games_home_button"));
  h->advance(600);
  EXPECT_EQ(scene::current_name(), "minigame_choose_menu");
  EXPECT_TRUE(scene::variable("crosspromo_from_minigame").is_null()) << "cleared when the screen went";
  // The stay is about 2200 ms (600 + 400 + 1200), well short of five seconds, so it is the press
  // that makes this visit count.
  EXPECT_EQ(analytics("crosspromo_visited").size(), 1u) << "an icon was pressed";
}

TEST_F(MoreGamesScene, TheGamesMenuHoldsTheGridBelowItsListAndEachScreenClosesOnlyItsOwn) {
  platform::plugins::crosspromo().configure({{"inline_install", true}});
  stored({game("1", "farm"), game("2", "cars")});
  go("minigame_choose_menu");
  auto list = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("items_menu"));
  ASSERT_TRUE(list);
  ASSERT_EQ(icons().size(), 2u);
  // Compares the view itself, not its name: the grid has one parent at a time, and here that must
  // be this menu's list.
  EXPECT_EQ(mg::grid_parent(), list.get());
  // y grows downwards, so a larger y means lower on the screen.
  EXPECT_GT(h->find("more_games_heading")->y, h->find("hospital_heading")->y);
  EXPECT_GT(icons()[0]->y, h->find("more_games_heading")->y);
  // min_y() is the far end of the list; scrolling there brings the grid at the bottom into reach
  // of the tap.
  list->scroll_to(list->min_y());
  h->advance(100);
  ASSERT_TRUE(h->tap("more_games_icon_2"));
  h->advance(400);
  const auto sheets = platform::plugins::crosspromo().find("inline_install");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args["referrer"], "utm_source=org.pomsi.game&utm_campaign=mg");

  // The more-games screen takes the grid over, and the menu it leads back
  // to gets its own again.
  ASSERT_TRUE(h->tap("more_games_button"));
  h->advance(600);
  ASSERT_EQ(scene::current_name(), "minigame_crosspromo_menu");
  EXPECT_EQ(mg::grid_parent(), h->find("more_games_scroll").get());
  EXPECT_EQ(icons().size(), 2u);
  ASSERT_TRUE(h->tap("more_games_home_button"));
  h->advance(600);
  ASSERT_EQ(scene::current_name(), "minigame_choose_menu");
  // The list is looked up again because `list` was taken from the menu's first showing.
  EXPECT_EQ(mg::grid_parent(), h->find("items_menu").get());
  EXPECT_EQ(icons().size(), 2u);
}

TEST_F(MoreGamesScene, TheWayBackFollowsWhereThePlayerCameFrom) {
  // The rows fix an order of precedence. Coming from the title screen wins even with the flag set;
  // next the flag leads to the games menu even though a room is kept; then comes the kept room,
  // and home_livingroom when there is none. The third row starts in home_kitchen yet ends in
  // home_livingroom, so the previous room is not itself the answer.
  struct Case {
    const char* what;
    const char* from;
    bool from_minigame;
    const char* room;
    bool back_key;
    const char* to;
  } cases[] = {
      {"from the games menu", "home_kitchen", true, "home_kitchen", false, "minigame_choose_menu"},
      {"to the room kept", "home_kitchen", false, "home_kitchen", true, "home_kitchen"},
      {"no room kept", "home_kitchen", false, nullptr, false, "home_livingroom"},
      {"from the title screen", "scene_menu", true, "home_kitchen", false, "scene_menu"},
      {"from the title screen, back key", "scene_menu", false, nullptr, true, "scene_menu"},
  };
  stored(Json::array({game("1", "farm")}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    go(c.from);
    // Written in each round, null included, so a room kept by an earlier row cannot decide a later
    // one.
    lib_stats::set_game_data("room", c.room ? Json(c.room) : Json(nullptr), true);
    // The flag is never set to false here: the second row works only because leaving the screen in
    // the first row cleared it.
    if (c.from_minigame) scene::set_variable("crosspromo_from_minigame", true);
    go("minigame_crosspromo_menu");
    if (c.back_key) press_back();
    else ASSERT_TRUE(h->tap("more_games_home_button"));
    h->advance(600);
    EXPECT_EQ(scene::current_name(), c.to);
  }
}

TEST_F(MoreGamesScene, ALeaveLogsTheVisitAfterFiveSecondsOrAPress) {
  stored(Json::array({game("1", "farm")}));
  // The 300 ms inside go() belong to the stay, so the first row lasts about 4300 ms and stays
  // under the limit, while the second passes it. The third is far too short and counts through its
  // press alone.
  struct Case {
    double stay_ms;
    bool press;
    std::size_t logged;
  } cases[] = {{4000, false, 0}, {6000, false, 1}, {1000, true, 1}};
  // Recorded events pile up across the rounds, so the expected count is a running total: 0, then
  // 1, then 2.
  std::size_t total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stay_ms);
    go("home_livingroom");
    go("minigame_crosspromo_menu");
    if (c.press) {
      // Pressed and dragged away: nothing opens, but the visit counts.
      ASSERT_TRUE(h->drag("more_games_icon_1", 60, 0, 4));
    }
    h->advance(c.stay_ms);
    press_back();
    h->advance(300);
    total += c.logged;
    EXPECT_EQ(analytics("crosspromo_visited").size(), total);
  }
  EXPECT_TRUE(analytics("crosspromo").empty());
}

TEST_F(MoreGamesScene, AFingerMovingUpTheGridScrollsInsteadOfTapping) {
  stored(games(20));
  go("minigame_crosspromo_menu");
  auto scroll = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("more_games_scroll"));
  ASSERT_TRUE(scroll);
  const float y0 = scroll->position();
  ASSERT_TRUE(h->drag("more_games_icon_8", 0, -80, 8));
  h->advance(400);
  // Position falls as the content moves up. The drag covers 80 points and the check asks for more
  // than half of that.
  EXPECT_LT(scroll->position(), y0 - 40);
  EXPECT_TRUE(analytics("crosspromo").empty());
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty());
  // A small wobble is still a tap.
  ASSERT_TRUE(h->drag("more_games_icon_8", 0, -10, 2));
  h->advance(400);
  // Exactly one event also shows that the long drag before it logged no tap.
  EXPECT_EQ(analytics("crosspromo").size(), 1u);
}

// The screen's background stands behind the scroll view, so only the icons
// decide how far the grid scrolls: a row that fits stays put under a drag.
TEST_F(MoreGamesScene, AGridThatFitsTheScreenDoesNotScroll) {
  stored(games(3));
  go("minigame_crosspromo_menu");
  auto scroll = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("more_games_scroll"));
  ASSERT_TRUE(scroll);
  // Equal limits leave no range to scroll in, which is why the position after the drag can be
  // compared exactly.
  EXPECT_EQ(scroll->min_y(), scroll->max_y());
  const float y0 = scroll->position();
  ASSERT_TRUE(h->drag("more_games_icon_2", 0, -80, 8));
  h->advance(400);
  EXPECT_EQ(scroll->position(), y0);
  EXPECT_GE(h->find("more_games_background")->height(), 320.f) << "the background still fills the screen";
}

TEST_F(MoreGamesScene, TheBackKeyClosesAnOpenDialogOfTheInterfaceFirst) {
  home_lib_interface::register_dialogs();
  home_lib_interface::new_interface({{"current_scene", "home_livingroom"}});
  stored(Json::array({game("1", "farm")}));
  go("home_livingroom");
  go("minigame_crosspromo_menu");
  // The interface was created with home_livingroom as its scene; entering the new scene has to
  // update that.
  EXPECT_EQ(home_lib_interface::flags().current_scene, "minigame_crosspromo_menu");
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  hud->show_want_to_exit_dialog(true);
  h->advance(400);
  ASSERT_TRUE(hud->has_item("popup_dialog"));
  // The first press is used up by the dialog and the scene stays; the second one leaves.
  press_back();
  EXPECT_FALSE(hud->has_item("popup_dialog"));
  EXPECT_EQ(scene::current_name(), "minigame_crosspromo_menu");
  press_back();
  h->advance(300);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
  // This fixture's TearDown has no call for the interface, so the case that created it also
  // destroys it.
  home_lib_interface::destroy_interface();
}

class MoreGamesDrawn : public MoreGamesScene {
 protected:
  // Set in the constructor because the harness is built with this flag during SetUp, which
  // GoogleTest runs after construction.
  MoreGamesDrawn() { gl = true; }
};

TEST_F(MoreGamesDrawn, TheGridWithItsThreeBadges) {
  // One game for each badge: farm is neither new nor installed, cars is marked new through index
  // 1, and bake is listed as installed.
  Json list = {game("1", "farm"), game("2", "cars"), game("3", "bake")};
  list[1]["new"] = true;
  installed(Json::array({"org.pomsi.bake"}));
  stored(list);
  go("minigame_crosspromo_menu");
  h->advance(200);
  const auto dir = home->path() / "pictures";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "more_games_grid.png").string();
  ASSERT_TRUE(h->screenshot_png(path));
  EXPECT_GT(std::filesystem::file_size(path), 3000u);
  // A missing badge is reported softly and gets empty bounds, so nothing null is dereferenced;
  // ASSERT cannot be used in a lambda that returns a value. The sample lies seven points left of
  // the middle.
  auto centre = [&](const std::string& name) {
    auto n = h->find(name);
    EXPECT_TRUE(n) << name;
    const auto b = n ? n->content_bounds() : platform::display::Bounds{};
    return h->pixel((b.xMin + b.xMax) / 2 - 7, (b.yMin + b.yMax) / 2);
  };
  auto download = centre("more_games_badge_download_1");
  auto fresh = centre("more_games_badge_new_2");
  auto play = centre("more_games_badge_play_3");
  ASSERT_TRUE(download && fresh && play);
  // Compares two colour channels by a margin, so the exact shade may change as long as the badge
  // stays clearly blue.
  EXPECT_GT(download->b, download->r + 0.3f) << "blue download badge";
  EXPECT_GT(fresh->r, fresh->g + 0.3f) << "red new badge";
  EXPECT_GT(play->g, play->r + 0.2f) << "green play badge";
}

}  // namespace
}  // namespace more_games_test
