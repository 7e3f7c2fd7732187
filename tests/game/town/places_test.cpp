// Touching town places: which minigame places are locked, the pet's reaction
// clip, the fountain's five modes, a tree's allowance of birds and what a
// departure leaves for the next scene.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/character/lib_character.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_places.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_decorations.hpp"
#include "game/town/town_scene.hpp"
#include "platform/particles/particles.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/anim/transitions.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {

class TownPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
  }
  void TearDown() override {
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
  }
  static void step(double to_ms) {
    platform::anim::transitions().update(to_ms);
    platform::anim::timers().update(to_ms);
  }
};

}  // namespace

TEST_F(TownPlaces, CheckPlaceLockByLevelOwnershipAndCatalogue) {
  struct Case {
    const char* scene;
    int level;
    bool owned, locked;
    int index;
  } cases[] = {
      {"minigame_catch", 1, false, false, 1},         // open from level 1
      {"minigame_hill_racing", 1, false, true, 21},   // opens at 11
      {"minigame_hill_racing", 11, false, false, 21},
      {"minigame_hill_racing", 1, true, false, 21},   // bought early
      {"minigame_block_blast", 15, false, true, 36},  // opens at 16, like every game by a level
      {"minigame_block_blast", 40, false, false, 36},
      {"spa_reception", 1, false, false, 0},          // not a minigame
  };
  for (const auto& c : cases) {
    lib_stats::reset_for_tests();
    lib_stats::set_stats_data("level", c.level);
    if (c.owned) lib_stats::set_minigame_unlock(c.scene);
    const hz::PlaceLock l = hz::check_place_lock({{"scene_name", c.scene}});
    EXPECT_EQ(l.locked, c.locked) << c.scene << " at " << c.level;
    EXPECT_EQ(l.index, c.index) << c.scene;
    EXPECT_EQ(l.entry != nullptr, c.index != 0) << c.scene;
  }
  EXPECT_FALSE(hz::check_place_lock({{"target", {{"name", "button_friend"}}}}).locked) << "no scene, no lock";
  EXPECT_FALSE(hz::check_place_lock(Json()).locked);
}

TEST_F(TownPlaces, ReactionClipFollowsTheBoatAndSickness) {
  const Json record = {{"default", "touch_stick_hero"}, {"boat", "touch_stick_hero_boat"}};
  const Json hospital = {{"default", "touch_hospital_healthy"}, {"sick", "touch_hospital_ill"}};
  struct Case {
    Json animation;
    bool boat, sick;
    const char* clip;
  } cases[] = {
      {nullptr, false, false, "tuch_fridge"},
      {nullptr, true, false, "touch_boat"},
      {record, false, false, "touch_stick_hero"},
      {record, true, false, "touch_stick_hero_boat"},
      {hospital, false, true, "touch_hospital_ill"},
      {hospital, false, false, "touch_hospital_healthy"},
      {hospital, true, true, "touch_boat"},  // in the boat the record's boat clip wins, even when sick
      {"touch_friend", true, false, "touch_friend"},
      {Json{{"sick", "x"}}, false, false, "tuch_fridge"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hz::reaction_clip(c.animation, c.boat, c.sick), c.clip) << c.animation.dump() << c.boat << c.sick;
}

TEST_F(TownPlaces, APetAtSeaSpeaksOfSleepWhenSleepyAndOfPlayOnlyWhenNot) {
  hz::TownScene town;
  std::map<std::string, int> said;
  const auto listener = platform::input::bus().add("stats_update", [&said](const Json& e) {
    if (e.value("action", "") == "idle_boat") ++said[e.value("speech", "")];
    return false;
  });
  lib_stats::set_stats_data("fun", 5);
  for (const bool sleepy : {true, false}) {
    SCOPED_TRACE(sleepy ? "sleepy and bored" : "bored only");
    said.clear();
    lib_stats::set_stats_data("sleep", sleepy ? 5 : 100);
    for (int i = 0; i < 300; ++i) town.select_boat_action();
    EXPECT_EQ(said.count(sleepy ? "play" : "sleep"), 0u);
    EXPECT_GT(said[sleepy ? "sleep" : "play"], 0);
    EXPECT_GT(said[""], 0) << "and often nothing";
  }
  said.clear();
  for (int i = 0; i < 50; ++i) town.select_boat_action(true);
  EXPECT_EQ(said, (std::map<std::string, int>{{"", 50}})) << "without speech";
  platform::input::bus().remove(listener);
}

TEST_F(TownPlaces, TheStatueRunsThroughFourModesAndTurnsOffWithTheFifth) {
  auto statue = hz::new_map_object({{"name", "statue"}, {"id", "fountain"}, {"action", {{"reenable", true}}}});
  const std::size_t jets[] = {2, 2, 3, 1, 0, 2};
  const bool on[] = {true, true, true, true, false, true};
  for (int i = 0; i < 6; ++i) {
    hz::animate_and_go(*statue, statue->params["action"], {});
    EXPECT_EQ(statue->fountain_mode, i % 5 + 1);
    EXPECT_EQ(statue->fields["fountain_jets"].get<std::size_t>(), jets[i]) << i;
    EXPECT_EQ(statue->fountain_on, on[i]) << i;
  }
  EXPECT_FLOAT_EQ(hz::fountain_mode(4).jets[0].y, -108);
  EXPECT_DOUBLE_EQ(hz::fountain_mode(1).fade_out_delay, 600);
}

// Walking away from a running fountain quiets it: its jets stop and it counts
// as off, so the next touch starts the water and its sound again.
TEST_F(TownPlaces, AStatueCarriedOutOfViewGoesQuiet) {
  auto statue = hz::new_map_object({{"name", "statue"}, {"id", "fountain"}, {"action", {{"reenable", true}}}});
  hz::animate_and_go(*statue, statue->params["action"], {});
  ASSERT_TRUE(statue->fountain_on);
  auto jet = platform::particles::find_emitter("E_FOUNTAIN_1");
  ASSERT_TRUE(jet && jet->is_active());
  ASSERT_TRUE(statue->on_hide);
  statue->on_hide();
  EXPECT_FALSE(statue->fountain_on);
  EXPECT_FALSE(jet->is_active());
  hz::animate_and_go(*statue, statue->params["action"], {});
  EXPECT_TRUE(statue->fountain_on) << "mode 2 runs again, with its sound";
  hz::fountain_particles({.destroy = true});
}

TEST_F(TownPlaces, ATreeReleasesItsAllowanceOfBirdsAndForgetsItTenSecondsLater) {
  auto tree = hz::new_map_object(
      {{"name", "forest3"}, {"id", "forest"}, {"action", {{"info", "spawn_bird"}, {"reenable", true}}}});
  double t = 0;
  for (int i = 0; i < 5; ++i) {
    hz::animate_and_go(*tree, tree->params["action"], {});
    step(t += 150);  // past the squash's bottom
  }
  ASSERT_GE(tree->max_spawns, 1);
  ASSERT_LE(tree->max_spawns, 3);
  EXPECT_EQ(tree->spawn_cnt, 5);
  EXPECT_EQ(tree->fields["birds_released"].get<int>(), tree->max_spawns) << "no more than the allowance";
  step(t += 9000);
  EXPECT_EQ(tree->spawn_cnt, 5) << "within ten seconds of the last release";
  step(t += 1500);
  EXPECT_EQ(tree->spawn_cnt, 0);
  const int before = tree->fields["birds_released"].get<int>();
  hz::animate_and_go(*tree, tree->params["action"], {});
  step(t += 150);
  EXPECT_EQ(tree->fields["birds_released"].get<int>(), before + 1) << "a new allowance lets birds go again";
}

TEST_F(TownPlaces, ADepartureLeavesTheReturnSceneAndTheMusicFlag) {
  auto& st = lib_stats::store();
  hz::go_to_place({{"target", {{"name", "button_challenge"}}}, {"reset_music", true}});
  EXPECT_EQ(st.minigame_return_scene, "home_zorarerar") << "targets too come back to the town";
  EXPECT_TRUE(st.reset_music);
  EXPECT_TRUE(st.viroridi_position.is_null()) << "without a town there is no position to keep";
}

TEST_F(TownPlaces, APlaceWhoseSceneDoesNotExistTurnsTheTownBackOn) {
  home_lib_interface::flags().going_to_minigame = true;
  hz::go_to_place({{"scene_name", "minigame_nowhere"}});
  EXPECT_FALSE(home_lib_interface::flags().going_to_minigame);
  EXPECT_TRUE(lib_stats::store().minigame_return_scene.is_null());
}

TEST_F(TownPlaces, ASickPetsTouchEndingAtThePotionOfferLeavesThePopupsFree) {
  const Json& diseases = lib_stats::diseases_def();
  ASSERT_TRUE(diseases.is_object() || diseases.is_array());
  const std::string first = diseases.is_object() ? diseases.begin().key() : diseases[0].value("name", "");
  lib_stats::set_disease(first);
  ASSERT_FALSE(lib_stats::health_priority().is_null());
  auto place = hz::new_map_object({{"name", "lake"}, {"id", "lake"}, {"action", {{"scene_name", "minigame_catch"}}}});
  hz::on_place_touch({}, *place);
  EXPECT_FALSE(home_lib_interface::flags().going_to_minigame) << "no potion given, nothing heads into a minigame";
  EXPECT_TRUE(lib_stats::store().minigame_return_scene.is_null()) << "the pet did not leave";
}

TEST_F(TownPlaces, TheRocketCrouchesSpringsAndLeavesOnlyOnceItHasFlown) {
  auto pad = hz::new_map_object({{"name", "launchpad"}, {"id", "launchpad"}, {"action", {{"reenable", true}}}});
  auto rocket = std::make_shared<platform::display::Node>();
  rocket->name = "rocket";
  pad->insert(rocket);
  platform::display::TouchEvent e;
  e.target = rocket;
  hz::animate_and_go(*pad, pad->params["action"], e);
  double t = 0;
  float least_x = 1;
  auto run_to = [&](double end) {
    while (t < end) {
      step(t = std::min(end, t + 10));
      least_x = std::min(least_x, rocket->xScale);
    }
  };
  run_to(500);
  EXPECT_FLOAT_EQ(rocket->xScale, 1) << "it smokes half a second first";
  run_to(500 + 300 + 50 + 100);
  EXPECT_NEAR(least_x, 0.8, 0.01) << "crouched";
  EXPECT_TRUE(lib_stats::store().minigame_return_scene.is_null()) << "still on the pad";
  run_to(500 + 300 + 50 + 250 + 100);
  EXPECT_FLOAT_EQ(rocket->xScale, 1) << "back to its size for the flight";
  EXPECT_LT(rocket->y, 0) << "the touched image flies up";
  run_to(500 + 300 + 50 + 500 + 200);
  EXPECT_EQ(lib_stats::store().minigame_return_scene, "home_zorarerar") << "the departure follows the flight";
}

// The next visit opens where this one left: the hospital five degrees right
// of the top, the spot under the pet, or without a pet the turn it had; a
// place that keeps no position keeps none.
TEST_F(TownPlaces, ADepartureRemembersWhereTheNextVisitOpens) {
  auto town = std::make_shared<hz::TownScene>();
  town->view = std::make_shared<platform::display::Node>();
  town->create(Json::object());
  ASSERT_EQ(hz::TownScene::current(), town.get());
  ASSERT_TRUE(town->world);
  auto& st = lib_stats::store();
  const float hospital = *town->world->get_map_position("hospital");
  struct Case {
    Json action;
    bool pet;
    Json kept;
  } cases[] = {
      {{{"scene_name", "hospital_reception"}}, true, hospital + 5},
      {{{"target", {{"name", "button_challenge"}}}, {"no_pos", true}}, true, nullptr},
      {{{"target", {{"name", "button_challenge"}}}}, false, town->world->world_zero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action.dump());
    st.viroridi_position = nullptr;
    auto pet = town->pet;
    if (!c.pet) town->pet.reset();
    hz::go_to_place(c.action);
    town->pet = pet;
    EXPECT_EQ(st.viroridi_position, c.kept);
  }
  ASSERT_TRUE(town->pet);
  st.viroridi_position = nullptr;
  town->world->calc_char_offset();
  const float under = -town->world->char_position();
  hz::go_to_place({{"target", {{"name", "button_challenge"}}}});
  EXPECT_EQ(st.viroridi_position, under) << "the spot under the pet comes to the top";
  town->destroy();
}

TEST_F(TownPlaces, TheIslandsSubmarineRingsAsItDipsAndAsItSpringsBackThenLeaves) {
  namespace pp = platform::particles;
  pp::cleanup();
  hz::init_town_particles();
  auto island = hz::new_island({{"name", "island"}, {"id", "island"}});
  island->x = 240;  // on screen, where rings live
  island->y = 160;
  double t = 0;
  auto run_to = [&t](double end) {
    while (t < end) {
      t = std::min(end, t + 10);
      step(t);
      pp::update(t);
    }
  };
  run_to(20);
  const std::size_t built = pp::live_count();
  EXPECT_GE(built, 1u) << "a ring when it is built";
  bool left = false;
  island->touch_animate([&left] { left = true; });
  run_to(40);
  const std::size_t dipped = pp::live_count();
  EXPECT_GT(dipped, built) << "a ring as it dips";
  run_to(120);
  EXPECT_GT(pp::live_count(), dipped) << "another as it springs back";
  EXPECT_FALSE(left);
  run_to(1200);
  EXPECT_TRUE(left) << "the spring's end leaves for the place";
  island->on_destroy();
  pp::cleanup();
}

// The submarine rocks and the portal's coin hovers without a jump: each
// frame moves them a little, cycle after cycle, and they reach both ends.
TEST_F(TownPlaces, TheSubmarineRocksAndThePortalCoinHoversWithoutJumps) {
  auto island = hz::new_island({{"name", "island"}, {"id", "island"}});
  auto portal = hz::new_portal({{"name", "block_blast"}, {"id", "block_blast"}});
  auto sub = island->items.at("submarine");
  auto coin = portal->items.at("coin");
  float last_r = sub->rotation, last_y = coin->y;
  float min_r = 0, max_r = 0, min_y = 0, max_y = 0, worst_r = 0, worst_y = 0;
  for (double t = 16; t <= 10000; t += 16) {
    step(t);
    worst_r = std::max(worst_r, std::fabs(sub->rotation - last_r));
    worst_y = std::max(worst_y, std::fabs(coin->y - last_y));
    last_r = sub->rotation;
    last_y = coin->y;
    min_r = std::min(min_r, last_r);
    max_r = std::max(max_r, last_r);
    min_y = std::min(min_y, last_y);
    max_y = std::max(max_y, last_y);
  }
  EXPECT_LT(worst_r, 0.1f) << "the submarine never snaps back";
  EXPECT_NEAR(min_r, -1, 0.05f);
  EXPECT_NEAR(max_r, 1, 0.05f);
  EXPECT_LT(worst_y, 0.5f) << "the coin never drops back at once";
  EXPECT_NEAR(min_y, -10, 0.1f);
  EXPECT_NEAR(max_y, 0, 0.1f);
  island->on_destroy();
  portal->on_destroy();
}

// The island's flag waves out and back: the sheet's frames 1, 2, 3, 4, 3, 2
// in 900 ms, again and again.
TEST_F(TownPlaces, TheIslandsFlagWavesOutAndBack) {
  auto island = hz::new_island({{"name", "island"}, {"id", "island"}});
  auto flag = std::dynamic_pointer_cast<platform::display::Sprite>(island->items.at("flag"));
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->sequence(), "flg");
  std::vector<int> shown;
  for (double t = 1000; t < 1000 + 1800; t += 150) {
    flag->update(t + 75);
    shown.push_back(flag->sheet_frame());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2}));
  island->on_destroy();
}

// The portal turns one full turn in three seconds from its build, counted
// by `progress`; the island's submarine and the portal stop moving once they
// are destroyed.
TEST_F(TownPlaces, ThePortalTurnsFromItsBuildAndBothStopWhenDestroyed) {
  auto island = hz::new_island({{"name", "island"}, {"id", "island"}});
  auto portal = hz::new_portal({{"name", "block_blast"}, {"id", "block_blast"}});
  auto sub = island->items.at("submarine");
  auto swirl = portal->items.at("portal");
  auto frame = [](double t) {
    step(t);
    platform::input::bus().dispatch("enterFrame", {{"time", t}});
  };
  frame(40000);
  EXPECT_DOUBLE_EQ(portal->progress, 0) << "the turn starts where the portal is built";
  frame(40000 + 750);
  EXPECT_NEAR(portal->progress, 0.25, 1e-9);
  EXPECT_NEAR(swirl->rotation, 90, 1e-3);
  EXPECT_NEAR(portal->items.at("portal_spiral")->rotation, 90, 1e-3);
  frame(40000 + 3000 + 1500);
  EXPECT_NEAR(portal->progress, 0.5, 1e-9);
  island->on_destroy();
  portal->on_destroy();
  const float turned = swirl->rotation;
  for (double t = 45000; t <= 50000; t += 16) frame(t);
  EXPECT_FLOAT_EQ(sub->rotation, 0) << "the submarine rocks on";
  EXPECT_FLOAT_EQ(swirl->rotation, turned) << "the swirl turns on";
}

// A place shown as one picture stands on its foot at the size its layout
// gives it and takes the place's touch; a place with no layout keeps a plain
// 60 x 60 picture.
TEST_F(TownPlaces, APlaceOfOnePictureIsDrawnAtItsLayoutsSize) {
  struct Case {
    const char* id;
    float width, height;
  };
  for (const Case& c : {Case{"spa", 140, 140}, Case{"sea_far", 72, 60}, Case{"lake", 120, 120}, Case{"volcano", 60, 60}}) {
    SCOPED_TRACE(c.id);
    auto place = hz::new_map_object({{"name", c.id}, {"id", c.id}, {"action", {{"reenable", true}}}});
    ASSERT_TRUE(place);
    auto it = place->items.find("image_1");
    ASSERT_NE(it, place->items.end());
    const auto& img = it->second;
    EXPECT_FLOAT_EQ(img->width(), c.width);
    EXPECT_FLOAT_EQ(img->height(), c.height);
    EXPECT_FLOAT_EQ(img->anchorY, 1);
    EXPECT_TRUE(img->isHitTestable) << "touching it touches the place";
  }
}

// The TNT box lights up for a moment when touched and then stands dark again;
// a second touch lights it again.
TEST_F(TownPlaces, TheTntBoxFlashesOnEachTouch) {
  auto tnt = hz::new_map_object({{"name", "tnt"}, {"id", "tnt"}, {"action", {{"reenable", true}}}});
  ASSERT_TRUE(tnt && tnt->items.count("tnt_on") && tnt->items.count("tnt_off"));
  auto on = tnt->items["tnt_on"], off = tnt->items["tnt_off"];
  EXPECT_FALSE(on->isVisible);
  EXPECT_TRUE(off->isVisible);
  EXPECT_TRUE(on->isHitTestable && off->isHitTestable) << "both pictures take the place's touch";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const double t0 = round * 1000.0;
    step(t0);
    hz::animate_and_go(*tnt, tnt->params["action"], {});
    EXPECT_TRUE(on->isVisible);
    EXPECT_FALSE(off->isVisible);
    step(t0 + 150);
    EXPECT_FALSE(on->isVisible);
    EXPECT_TRUE(off->isVisible);
  }
}

// The basket and the goal carry a ball of their own, which a touch right of
// the place throws out to the right and lands on the left at its own height.
TEST_F(TownPlaces, TheBasketAndTheGoalThrowTheirOwnBall) {
  struct Case {
    const char* id;
    float out_x;
  };
  for (const Case& c : {Case{"basket", 65}, Case{"goal", 81}}) {
    SCOPED_TRACE(c.id);
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
    step(0);
    auto place = hz::new_map_object({{"name", c.id}, {"id", c.id}, {"action", {{"reenable", true}}}});
    ASSERT_TRUE(place);
    auto it = place->items.find("ball");
    ASSERT_NE(it, place->items.end()) << "the layout holds the part the touch throws";
    auto ball = it->second;
    EXPECT_TRUE(ball->isHitTestable) << "touching the ball touches the place";
    const float rest_y = ball->y;
    platform::display::TouchEvent e;
    e.phase = "began";
    e.x = 30;
    hz::animate_and_go(*place, place->params["action"], e);
    step(500);
    EXPECT_TRUE(ball->isVisible);
    EXPECT_NEAR(ball->x, c.out_x, 0.5);
    step(2100);
    EXPECT_NEAR(ball->x, -50, 0.5);
    EXPECT_NEAR(ball->y, rest_y, 0.5);
  }
}

// The fireworks' holder is an empty object: nothing of it is drawn.
TEST_F(TownPlaces, TheFireworksHolderDrawsNothing) {
  auto holder = hz::new_map_object({{"name", "fireworks"}, {"id", "fireworks_holder"}});
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->items.empty());
}

// The house's side and front walls are colour parts: their stored choices are
// colours, and each keeps the wall picture the layout names (the side's is
// the second wall, whatever colour it wears).
TEST_F(TownPlaces, TheHousesWallsKeepTheirPicturesAndWearTheStoredColour) {
  for (const Json& side_colour : {Json(), Json(3)}) {
    lib_stats::reset_for_tests();
    if (!side_colour.is_null()) lib_stats::set_room_data("zorarerar", "pomsi_home_side", side_colour);
    auto home = hz::new_map_object({{"name", "pomsi_home"}, {"id", "pomsi_home"}, {"editable", true}});
    ASSERT_TRUE(home);
    auto side = std::dynamic_pointer_cast<platform::display::Image>(home->items["side"]);
    auto front = std::dynamic_pointer_cast<platform::display::Image>(home->items["front"]);
    ASSERT_TRUE(side && front && side->texture() && front->texture());
    EXPECT_NE(side->texture()->file.find("house_wall2"), std::string::npos) << side->texture()->file;
    EXPECT_NE(front->texture()->file.find("house_wall1"), std::string::npos) << front->texture()->file;
    EXPECT_EQ(side->fields["selected_id"], side_colour.is_null() ? 1 : 3) << "the colour is the stored one";
  }
}

// The salon, its sign and the air-hockey table: their extra life runs while
// the place is shown and stops when it is hidden.
namespace {

void frames(int n) {
  for (int i = 0; i < n; ++i) platform::input::bus().dispatch("enterFrame", {{"time", 0}});
}

hz::MapObjectPtr decorated(const char* id) {
  return hz::new_map_object({{"name", id}, {"id", id}, {"action", {{"reenable", true}}}});
}

}  // namespace

TEST_F(TownPlaces, StripsWrapFromTheTopToBelowTheOtherStrip) {
  struct Case {
    float y, after;
  } cases[] = {{0, -0.5f}, {74, 73.5f}, {-73.5f, 74}, {-73.7f, 73.8f}, {-60, -60.5f}};
  for (const auto& c : cases) {
    platform::display::Node n;
    n.y = c.y;
    hz::scroll_strip(n);
    EXPECT_NEAR(n.y, c.after, 1e-4) << "from " << c.y;
  }
}

TEST_F(TownPlaces, TheSalonStripScrollsBehindTheBottleOnlyWhileShown) {
  auto salon = decorated("hairdresser");
  ASSERT_TRUE(salon->items.count("spray"));
  auto paralax = salon->groups["paralax"];
  ASSERT_TRUE(paralax);
  auto spray = salon->items["spray"];
  EXPECT_EQ(paralax->parent(), salon->layers["spray"].get());
  EXPECT_EQ(paralax->index_in_parent(), 0) << "behind the bottle, so it shows through its window";
  EXPECT_FLOAT_EQ(paralax->x, spray->x + 1.5f);
  EXPECT_FLOAT_EQ(paralax->y, spray->y - 44.75f);
  EXPECT_TRUE(paralax->mask()) << "the strip shows only inside the bottle's window";
  auto a = salon->items["paralax_1"], b = salon->items["paralax_2"];
  ASSERT_TRUE(a && b);

  frames(10);
  EXPECT_FLOAT_EQ(a->y, 0) << "still before the place is shown";
  salon->on_show();
  frames(100);
  EXPECT_FLOAT_EQ(a->y, -50);
  EXPECT_FLOAT_EQ(b->y, 24);
  frames(48);
  EXPECT_FLOAT_EQ(a->y, 74) << "at the top, the first strip comes back in below the second";
  EXPECT_FLOAT_EQ(b->y, 0);
  auto bubbles = platform::particles::find_emitter("E_HAIRSALON_PARTICLES");
  ASSERT_TRUE(bubbles);
  EXPECT_TRUE(bubbles->is_active());
  salon->on_hide();
  frames(10);
  EXPECT_FLOAT_EQ(a->y, 74) << "hidden, the strip stands";
  EXPECT_FALSE(bubbles->is_active());
  salon->on_destroy();
  EXPECT_FALSE(platform::particles::find_emitter("E_HAIRSALON_PARTICLES"));
}

TEST_F(TownPlaces, TheSignsArrowsLightInTurnEveryHalfSecond) {
  auto sign = decorated("hairdresser_sign");
  auto a1 = sign->items["arrow_lght_1"], a2 = sign->items["arrow_lght_2"];
  ASSERT_TRUE(a1 && a2);
  EXPECT_TRUE(a1->isVisible);
  EXPECT_FALSE(a2->isVisible);
  sign->on_show();
  step(499);
  EXPECT_TRUE(a1->isVisible);
  step(500);
  EXPECT_FALSE(a1->isVisible);
  EXPECT_TRUE(a2->isVisible);
  step(1000);
  EXPECT_TRUE(a1->isVisible);
  EXPECT_FALSE(a2->isVisible);
  sign->on_hide();
  step(3000);
  EXPECT_TRUE(a1->isVisible) << "hidden, the sign stops blinking";
}

TEST_F(TownPlaces, TheTableGlowPulsesUpAndDown) {
  auto table = decorated("air_hockey_table");
  auto glow = table->items["glow"];
  ASSERT_TRUE(glow);
  EXPECT_FLOAT_EQ(glow->alpha, 0);
  table->on_show();
  step(1250);
  EXPECT_NEAR(glow->alpha, 1, 1e-4);
  EXPECT_NEAR(glow->xScale, 1.015, 1e-4);
  step(2500);
  EXPECT_NEAR(glow->alpha, 0, 1e-4);
  EXPECT_NEAR(glow->xScale, 1, 1e-4);
  step(3000);
  table->on_hide();
  const float held = glow->alpha;
  step(6000);
  EXPECT_FLOAT_EQ(glow->alpha, held);
}

TEST_F(TownPlaces, APlaceWithoutTheItemsKeepsStill) {
  // The decorations on objects whose layouts lack the bottle, arrows and glow.
  for (const char* id : {"hairdresser", "hairdresser_sign", "air_hockey_table"}) {
    auto bare = std::make_shared<hz::MapObject>();
    bare->id = id;
    hz::place_decorations().at(id)(bare);
    ASSERT_TRUE(bare->on_show) << id;
    bare->on_show();
    frames(5);
    step(3000);
    bare->on_hide();
    EXPECT_FALSE(bare->groups.count("paralax")) << id;
    bare->on_destroy();
  }
}

// The pet wanders on land only: a shore in view ends its range on that side,
// on the water it does not wander at all, and a carried pet hangs above every
// place until it is let go among them again.
TEST_F(TownPlaces, ThePetsWalkStopsAtTheShoreAndItIsCarriedOverThePlaces) {
  auto town = std::make_shared<hz::TownScene>();
  town->view = std::make_shared<platform::display::Node>();
  town->create(Json::object());
  ASSERT_TRUE(town->world);
  ASSERT_TRUE(town->pet);
  auto& w = *town->world;
  ASSERT_FALSE(w.no_walk_sections.empty());
  const auto sea = w.no_walk_sections.front();
  const auto& m = platform::display::stage().metrics();
  const float cx = w.local_to_content(hz::core_x(), 0).x;
  const float rim = hz::world_radius * std::sin(8 * 3.14159265f / 180);
  struct Case {
    float zero;
    const char* side;
    float x;
  } cases[] = {{8 - sea.start, "max", cx + rim}, {-8 - sea.finish, "min", cx - rim}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    w.load_map(c.zero);
    const Json b = town->random_walk_borders();
    ASSERT_TRUE(b.is_object());
    EXPECT_NEAR(b[c.side].get<float>(), c.x, 1);
    const char* other = std::string(c.side) == "max" ? "min" : "max";
    EXPECT_NEAR(b[other].get<float>(), std::string(other) == "min" ? m.screenOriginX
                                                                   : m.screenOriginX + m.actualContentWidth, 1);
  }
  w.load_map(-(sea.start + sea.finish) / 2);
  EXPECT_TRUE(town->random_walk_borders().is_null()) << "on the water";

  w.load_map(8 - sea.start);
  town->pet->current_state = "air";
  town->on_pickup();
  EXPECT_EQ(town->pet->parent(), w.layers["drag"].get());
  town->pet->current_state = "floor";
  town->on_pickup();
  EXPECT_EQ(town->pet->parent(), w.layers["character"].get());
  town->destroy();
}

// Quick taps on the ground: a second tap within half a second of the walk's
// start runs, a tap while running walks again, and the half second is still
// counted from the walk's start, not from the tap that ended the run.
TEST_F(TownPlaces, QuickTapsRunAndATapWhileRunningWalksAgain) {
  auto town = std::make_shared<hz::TownScene>();
  town->view = std::make_shared<platform::display::Node>();
  town->create(Json::object());
  ASSERT_TRUE(town->world && town->pet);
  auto& w = *town->world;
  const float a = 20 * 3.14159265f / 180;
  struct Tap {
    double at;
    bool runs;
  } taps[] = {{0, false}, {200, true}, {400, false}, {700, false}, {900, true}};
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.at);
    platform::display::TouchEvent e;
    e.x = hz::core_x() + hz::world_radius * std::sin(a);
    e.y = hz::core_y() - hz::world_radius * std::cos(a);
    e.phase = "began";
    e.time = tap.at;
    EXPECT_TRUE(w.touch(e));
    e.phase = "ended";
    e.time = tap.at + 50;
    w.touch(e);
    EXPECT_EQ(w.is_running, tap.runs);
    EXPECT_NEAR(std::fabs(w.speed), (tap.runs ? hz::run_speed : hz::walk_speed) / hz::frame_rate, 1e-5);
    EXPECT_LT(w.speed, 0) << "a touch right of the pet turns the map left";
  }
  town->destroy();
}

// A running pet whose tap target is passed within one long frame (the game
// held up for half a second) stops there instead of running on to the sea.
TEST_F(TownPlaces, ALongFrameThatCarriesARunningPetPastItsTapStopsTheMap) {
  auto town = std::make_shared<hz::TownScene>();
  town->view = std::make_shared<platform::display::Node>();
  town->create(Json::object());
  ASSERT_TRUE(town->world && town->pet);
  auto& w = *town->world;
  const float a = 3 * 3.14159265f / 180;  // 3 degrees right of the pet at the top
  platform::display::TouchEvent e;
  e.x = hz::core_x() + hz::world_radius * std::sin(a);
  e.y = hz::core_y() - hz::world_radius * std::cos(a);
  for (double at : {0.0, 200.0}) {
    e.phase = "began";
    e.time = at;
    w.touch(e);
    e.phase = "ended";
    e.time = at + 50;
    w.touch(e);
  }
  ASSERT_TRUE(w.is_running);
  ASSERT_TRUE(w.target_rotation.has_value());
  const float zero = w.world_zero;
  hz::reset_frame_factor(250);
  w.enterFrame(750);  // 30 frames at once: 6 degrees at the running speed
  EXPECT_EQ(w.speed, 0) << "the tapped spot was passed";
  EXPECT_NEAR(w.world_zero, zero - 30 * hz::run_speed / hz::frame_rate, 1e-3);
  w.enterFrame(750 + 1000.0 / 60);
  EXPECT_NEAR(w.world_zero, zero - 30 * hz::run_speed / hz::frame_rate, 1e-3) << "and it stays still";
  town->destroy();
}

// In the boat at the sea's end, a touch towards the land ends the fishing,
// and the refusal is the boat's own head shake with the boat idle after it,
// for a sick pet as well (not the land's shake with the hospital speech).
TEST_F(TownPlaces, ATouchTowardsLandFromTheBoatEndsTheFishingAndRefusesWithTheBoatsShake) {
  for (const bool sick : {false, true}) {
    SCOPED_TRACE(sick ? "sick" : "healthy");
    lib_stats::reset_for_tests();
    if (sick) {
      ASSERT_TRUE(lib_stats::set_disease("tail"));
    }
    auto town = std::make_shared<hz::TownScene>();
    town->view = std::make_shared<platform::display::Node>();
    town->create(Json::object());
    ASSERT_TRUE(town->world && town->pet);
    auto& w = *town->world;
    const auto sea = w.no_walk_sections.front();
    w.load_map(-(sea.finish - 0.03f));  // the pet just inside the sea, the shore to its right
    w.calc_char_offset();
    town->put_cat_in_boat(true, true);
    ASSERT_EQ(town->pet->current_state, "boat");
    ASSERT_TRUE(town->boat);
    town->boat->fishing = true;
    std::vector<Json> sent;
    const auto listener = platform::input::bus().add("stats_update", [&sent](const Json& ev) {
      sent.push_back(ev);
      return false;
    });
    platform::display::TouchEvent e;
    const float a = 20 * 3.14159265f / 180;
    e.x = hz::core_x() + hz::world_radius * std::sin(a);
    e.y = hz::core_y() - hz::world_radius * std::cos(a);
    e.phase = "began";
    w.touch(e);
    platform::input::bus().remove(listener);
    EXPECT_EQ(w.speed, 0) << "the boat does not move";
    EXPECT_FALSE(town->boat->fishing);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().value("action", ""), "deny_action_boat");
    EXPECT_TRUE(sent.back().contains("anim_callback")) << "the boat idle follows";
    for (const auto& ev : sent) EXPECT_NE(ev.value("action", ""), "deny_action") << ev.dump();
    town->destroy();
  }
}
