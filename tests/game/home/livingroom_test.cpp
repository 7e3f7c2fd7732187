// The living room and its objects: the ball's rest and park, the fish's
// tricks, swims and revival, the radio's station cycle, and the room scene
// on the real loop (the sofa, the floor line, the throw, the bowl).
#include <gtest/gtest.h>

#include "game/ui/christmas_tree.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/startup_globals.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/home/room_scene_fixture.hpp"


// Checks the living room's objects at two depths. LivingObjectsTest builds single objects in a
// bare room, feeds them taps and moves time on with frame_step; LivingRoomTest enters the whole
// scene through go() and reads what the taps caused from the pet's state, the stored game data and
// the events in `heard`. Random choices are scripted by filling `dice` before the call that draws
// them. The physics world, the sounds and the global settings are shared, so tests that change
// them put them back or destroy what uses them.
class LivingObjectsTest : public RoomTest {
 protected:
  // A ball at (200, 180) in the room's middle layer.
  std::shared_ptr<inv::Wool> ball_in(const inv::RoomPtr& room) {
    // The group is a raw pointer to a layer that the room holds, so the caller's room has to
    // outlive the ball.
    inv::WoolParams p;
    p.x = 200;
    p.y = 180;
    p.group = room->layer("middle").get();
    return inv::new_wool(p);
  }
};

TEST_F(LivingObjectsTest, TheBallRestsOnItsBottomAndParksTheShortWay) {
  // Radius 12 sits 6.4 px lower than radius 20; both bottoms 16 px below y.
  EXPECT_FLOAT_EQ(inv::wool_rest_y(100, 12) - inv::wool_rest_y(100, 20), 6.4f);
  // The rest height works out as y + 16 - 0.8 r: for y = 100 a radius of 20 rests at 100 and a
  // radius of 12 at 106.4, and adding 0.8 r gives 116 for both.
  for (float r : {12.0f, 20.0f}) EXPECT_FLOAT_EQ(inv::wool_rest_y(100, r) + r * 0.8f, 116.0f) << r;
  struct Case {
    float from, to;
  };
  // The target is 0 or 360, chosen by the angle within one turn: -10 and 710 both count as 350 and
  // go to 360, while 170 goes back to 0. Exactly half a turn, 180, also goes to 0.
  for (const Case& c : {Case{350, 360}, Case{170, 0}, Case{-10, 360}, Case{710, 360}, Case{180, 0}})
    EXPECT_FLOAT_EQ(inv::wool_park_rotation(c.from), c.to) << c.from;
}

TEST_F(LivingObjectsTest, AGrabStartsPlayAndAParkStopsTheWorld) {
  auto room = make_room();
  inv::WoolParams p;
  p.x = 200;
  p.y = 180;
  p.floor_y = 285;
  p.group = room->layer("middle").get();
  int ended = 0;
  // Counts releases. The tap that starts play raises it to 1, and it must still be 1 after the
  // refused tap, which shows that a touch during the park does not reach the callback either.
  p.ended_callback = [&](inv::Wool&) { ++ended; };
  auto w = inv::new_wool(p);
  EXPECT_TRUE(w->is_parked);
  // A new ball has radius 15, so with y = 180 it rests at 180 + 16 - 12 = 184 and not at the y it
  // was given.
  EXPECT_FLOAT_EQ(w->y, inv::wool_rest_y(180, 15));
  tap(w->x, w->y);
  EXPECT_TRUE(w->game_mode);
  EXPECT_TRUE(platform::physics::world().running());
  EXPECT_EQ(ended, 1);
  for (const char* wall : {"platform_bottom", "platform_left", "platform_right", "platform_top"})
    EXPECT_TRUE(w->item_of(wall)) << wall;
  // An angle of 350 parks by turning on to 360, and the finished park must then read 0: the full
  // turn is folded back so that the next park starts from a small angle.
  w->rotation = 350;
  w->park();
  // The world and the walls go as soon as park() is called, while the ball is still moving to its
  // place; is_parked is checked only after the 250 ms have passed.
  EXPECT_FALSE(platform::physics::world().running());
  EXPECT_FALSE(w->item_of("platform_bottom"));
  // A touch during the 250 ms park is not taken.
  tap(w->x, w->y);
  EXPECT_FALSE(w->game_mode);
  EXPECT_EQ(ended, 1);
  // 300 ms is just past the 250 ms park, so the tap that follows meets a parked ball and is taken.
  frame_step(300);
  EXPECT_TRUE(w->is_parked);
  EXPECT_FLOAT_EQ(w->rotation, 0);
  // Destroying a ball in play stops the world it started.
  tap(w->x, w->y);
  ASSERT_TRUE(platform::physics::world().running());
  w->destroy();
  EXPECT_FALSE(platform::physics::world().running());
}

// The room goes with the next scene already shown: a ball still in play when
// it is destroyed leaves the world that scene started running.
TEST_F(LivingObjectsTest, ABallDestroyedAfterTheNextSceneStartedItsWorldLeavesThatWorld) {
  auto room = make_room();
  auto w = ball_in(room);
  tap(w->x, w->y);
  ASSERT_TRUE(w->game_mode);
  auto& world = platform::physics::world();
  // Stopping and starting again stands for the next scene: the world runs as before, but it is no
  // longer the run the ball began. A destroy() that only asked whether the world is running would
  // stop it here.
  world.stop();
  world.start();
  w->destroy();
  EXPECT_TRUE(world.running());
  // The world is shared by the tests, and the ball has rightly left it running, so the test stops
  // it itself.
  world.stop();
}

TEST_F(LivingObjectsTest, ABallVariantWithoutARadiusRestsAsRadiusFifteen) {
  auto room = make_room();
  auto w = ball_in(room);
  // Replaces the variant table with a single entry whose body has a density but no radius.
  // Variants count from 1, so set(1) picks this entry and has to fall back to 15 and log it.
  w->def = Json::parse(R"([{"image": "images/home/livingroom/lvr_ball1.png", "width": 30, "height": 30,
                            "physics": {"body": {"density": 1}}}])");
  w->set(1);
  EXPECT_FLOAT_EQ(w->radius, 15);
  EXPECT_TRUE(platform::log::contains("has no body radius"));
  tap(w->x, w->y);
  EXPECT_TRUE(w->game_mode) << "it still plays";
  w->destroy();
}

TEST_F(LivingObjectsTest, FishTricksSwimsAndTheAnimateTable) {
  // The order matters as well as the content, since a roll of 1 picks the first name. The shorter
  // list leaves out swim6 and swim7, and swim7 is the trick that ends in the mode "dead".
  EXPECT_EQ(inv::fish_tricks(false), (std::vector<std::string>{"swim3", "swim4", "swim8", "swim9", "swim6", "swim7"}));
  EXPECT_EQ(inv::fish_tricks(true), (std::vector<std::string>{"swim3", "swim4", "swim8", "swim9"}));
  // A swim always aims at the other half of the bowl: from 8 the target lies in -8 to 0, from -8
  // in 0 to 8.
  EXPECT_EQ(inv::fish_swim_range(8), (std::pair<int, int>{-8, 0}));
  EXPECT_EQ(inv::fish_swim_range(-8), (std::pair<int, int>{0, 8}));
  // The time follows the distance at 125 ms a unit: 16 units from 8 to -8 take 2000 ms, and 8
  // units take 1000 ms.
  EXPECT_DOUBLE_EQ(inv::fish_swim_time(8, -8), 2000);
  EXPECT_DOUBLE_EQ(inv::fish_swim_time(8, 0), 1000);
  struct Row {
    const char* name;
    const char* anim;
    bool loop, busy;
    const char* mode;
  };
  // Each row gives the name asked for, then the clip, whether it loops, whether it makes the fish
  // busy, and the resulting mode. The mode can differ from the name: swim7 leaves the fish "dead",
  // and "jump" gives the same result as "float".
  for (const Row& r : {Row{"dead", "dead", true, false, "dead"}, Row{"swim", "swim5", true, false, "swim"},
                       Row{"swim6", "swim6", false, true, "swim6"}, Row{"swim7", "swim7", false, true, "dead"},
                       Row{"float", "swim2", true, false, "float"}, Row{"jump", "swim2", true, false, "float"}}) {
    const auto a = inv::fish_animation(r.name);
    EXPECT_EQ(a.animation, r.anim) << r.name;
    EXPECT_EQ(a.loop, r.loop) << r.name;
    EXPECT_EQ(a.busy, r.busy) << r.name;
    EXPECT_EQ(a.mode, r.mode) << r.name;
  }
}

TEST_F(LivingObjectsTest, ADeadFishRevivesAndABusyFishIgnoresTouches) {
  auto room = make_room();
  std::vector<std::string> previous;
  inv::FishParams p;
  p.group = room->layer("middle").get();
  // The callback is handed the mode the fish had before the touch, so reviving reports "dead" and
  // the first trick reports "float". The refused third touch adds nothing to the list.
  p.callback = [&](const std::string& m) { previous.push_back(m); };
  auto fish = inv::new_fish(p);
  ASSERT_TRUE(fish->spine && fish->spine->skeleton) << "the fish skeleton loads";
  EXPECT_EQ(fish->mode, "float");
  fish->animate("dead");
  inv::TouchEvent began;
  began.phase = "began";
  // The first touch on a dead fish only revives it; no trick is drawn, which is why the dice are
  // filled after this step.
  EXPECT_TRUE(fish->touch(began));
  EXPECT_EQ(fish->mode, "float");
  dice = {1};  // the first trick: swim3
  EXPECT_TRUE(fish->touch(began));
  EXPECT_EQ(fish->mode, "swim3");
  EXPECT_TRUE(fish->is_busy);
  EXPECT_FALSE(fish->touch(began)) << "busy";
  EXPECT_EQ(previous, (std::vector<std::string>{"dead", "float"}));
  fish->destroy();
}

TEST_F(LivingObjectsTest, AFishThatStopsSwimmingFloatsAndSwimsAgainLater) {
  auto room = make_room();
  inv::FishParams p;
  p.group = room->layer("middle").get();
  auto fish = inv::new_fish(p);
  fish->x = 8;
  dice = {-8, 100};  // a full crossing to the left end, then no second leg
  fish->swim(true);
  EXPECT_EQ(fish->mode, "swim");
  // Heading left, from 8 to -8, the fish is mirrored.
  EXPECT_EQ(fish->xScale, -1);
  // The crossing is 16 units and takes 2000 ms, so 2100 ms ends just after the fish has arrived.
  frame_step(2100);
  EXPECT_FLOAT_EQ(fish->x, -8);
  EXPECT_EQ(fish->mode, "float") << "it floats once the movement stops";
  dice = {};  // the next swim after the shortest wait, 3000 ms
  frame_step(3100);
  EXPECT_EQ(fish->mode, "swim") << "the next swim was scheduled";
  fish->destroy();
}

// While the developer's update pause is on, the fish's clip stands still; it
// then goes on from where it stood rather than leaping over the pause.
TEST_F(LivingObjectsTest, TheFishStandsStillWhileUpdatesArePaused) {
  auto room = make_room();
  inv::FishParams p;
  p.x = 240;
  p.y = 160;
  p.group = room->layer("middle").get();
  auto fish = inv::new_fish(p);
  frame_step(200);
  // The same track entry is read before, during and after the pause, so its time shows whether the
  // clip moved.
  auto track = fish->spine->state->getCurrent(0);
  ASSERT_TRUE(track);
  const float before = track->time;
  EXPECT_GT(before, 0) << "the clip runs";
  // This flag is global; it is cleared again below, both for the second half of this test and for
  // those that run later.
  startup_globals().updating_disabled = true;
  frame_step(500);
  EXPECT_FLOAT_EQ(track->time, before);
  startup_globals().updating_disabled = false;
  frame_step(200);
  EXPECT_GT(track->time, before);
  // The clip time is in seconds, and about 0.2 of it passes after the pause. Had the 500 ms of the
  // pause been added, the gain would be near 0.7, well over the limit of 0.4.
  EXPECT_LT(track->time, before + 0.4f);
  fish->destroy();
}

TEST_F(LivingObjectsTest, TheRadioTurnsOffAtTheTapAfterTheLastStation) {
  auto& m = sounds::create();
  const int n = static_cast<int>(m.radio_stations().size());
  // With no stations the loop of taps below would be empty and would prove nothing.
  ASSERT_GT(n, 0);
  auto room = make_room();
  inv::RadioParams p;
  p.group = room->layer("middle").get();
  int calls = 0;
  p.callback = [&](inv::Radio&) { ++calls; };
  auto radio = inv::new_livingroom_radio(p);
  const bool on_at_start = radio->is_on;
  // Walk to the silent position first.
  while (m.getCurrentStation()) radio->tap();
  EXPECT_FALSE(radio->is_on);
  // The cycle has n + 1 positions, the n stations and silence. Starting from silence, each of the
  // first n taps must leave the radio on, and the next one closes the circle.
  for (int i = 1; i <= n; ++i) {
    radio->tap();
    EXPECT_TRUE(radio->is_on) << i;
  }
  radio->tap();
  EXPECT_FALSE(radio->is_on) << "the (n + 1)-th tap";
  // The callback runs for the tap that turns the radio off too, so n + 1 taps must give more than
  // n calls.
  EXPECT_GT(calls, n);
  (void)on_at_start;
  radio->destroy();
  sounds::release();
}

// --- the scene ---------------------------------------------------------------------

class LivingRoomTest : public RoomSceneTest {
 protected:
  // Hides the fixture's go(name); a test that moves on to another room has to call
  // RoomSceneTest::go with that room's name.
  home_rooms::RoomScene* go() { return RoomSceneTest::go("home_livingroom"); }
  std::vector<std::string> tasks() {
    std::vector<std::string> out;
    // An event without a task gives an empty string, so the list keeps one entry for each event,
    // in the order heard.
    for (auto& e : heard["daily_challenge"]) out.push_back(e.value("task", ""));
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(LivingRoomTest, TheSofaSeatsThePetAndTheFloorLineTakesItOff) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  for (const char* k : {"bookshelf", "fishbowl", "fish", "table", "camera", "wool", "sofa", "pillow_left", "pillow_right",
                        "painting", "radio", "tv_shelf", "tv", "carpet", "bin", "darkness", "xmas_tree_darkness"})
    EXPECT_TRUE(sc->room->item(k)) << k;
  // A tap on the sofa seats the pet at the sofa's x, 310, and at 218, which is 27 above the floor
  // line of 245.
  h->tap_at(310, 225);  // the sofa
  ASSERT_EQ(pet->current_state, "sofa");
  EXPECT_TRUE(has(heard_actions(), "sofa_drop"));
  EXPECT_TRUE(has(tasks(), "put_on_sofa"));
  EXPECT_FLOAT_EQ(pet->y, 245 - 27);
  EXPECT_FLOAT_EQ(*pet->char_flip_base, 310);
  h->tap_at(100, 245);  // exactly on the line: nothing
  EXPECT_EQ(pet->current_state, "sofa");
  // Below the line the pet comes off at once, at the tapped x, and the flip base that the sofa had
  // set is cleared again.
  h->tap_at(100, 290);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_FLOAT_EQ(pet->x, 100);
  EXPECT_FALSE(pet->char_flip_base);
  EXPECT_EQ(heard_actions().back(), "idle");
}

TEST_F(LivingRoomTest, ASickPetIsNotSeatedAndFallingOffBreaksIt) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  // While the disease is set the sofa tap must change nothing. The same tap is repeated once it is
  // cleared, so the first refusal cannot be put down to a miss.
  lib_stats::set_disease("tail");
  h->tap_at(310, 225);
  EXPECT_EQ(pet->current_state, "floor") << "the gate refuses while a disease has priority";
  lib_stats::set_disease(nullptr);
  h->tap_at(310, 225);
  ASSERT_EQ(pet->current_state, "sofa");
  // The fall is announced straight on the input bus, with no need to move the pet. The event names
  // the action "act_hit_floor", while the action heard afterwards is "hit_floor".
  platform::input::bus().dispatch("before_cat_fall", {{"action", "act_hit_floor"}});
  EXPECT_EQ(pet->current_state, "floor_broken");
  EXPECT_EQ(heard_actions().back(), "hit_floor");
  h->tap_at(250, 300);
  EXPECT_EQ(pet->current_state, "floor_broken") << "floor taps do nothing";
}

TEST_F(LivingRoomTest, AThrownBallCountsAndOneReleasedNearItsPlaceParks) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto w = std::dynamic_pointer_cast<inv::Wool>(sc->room->item("wool"));
  ASSERT_TRUE(w);
  auto c = w->parent()->local_to_content(w->x, w->y);
  // The release is about 11 px from the start (10 across, 5 up), so the ball goes home, returns to
  // the middle layer and does not count as play.
  drag(c.x, c.y, c.x + 10, c.y - 5);  // within 40 px
  h->advance(400);
  EXPECT_TRUE(w->is_parked);
  EXPECT_FALSE(has(heard_actions(), "wool_play"));
  EXPECT_EQ(w->parent(), sc->room->layer("middle").get());
  // The start point c is still right because the first drag ended with the ball parked in its old
  // place.
  drag(c.x, c.y, 380, 120);
  h->advance(100);
  EXPECT_TRUE(has(heard_actions(), "wool_play"));
  EXPECT_TRUE(has(tasks(), "wool_play"));
  EXPECT_TRUE(w->game_mode);
  // No time is advanced between this call and the checks, so edit mode has to park the ball at
  // once and not over the usual 250 ms.
  sc->call("edit", true);
  EXPECT_TRUE(w->is_parked) << "edit mode parks the ball";
  EXPECT_FALSE(platform::physics::world().running());
}

TEST_F(LivingRoomTest, TheBowlIsCleanedBeforeTheFishIsPoked) {
  // Both values are stored before the scene is entered, as the room takes the state of the bowl
  // and the fish from them when it is built.
  lib_stats::set_game_data("livingroom_fishbowl_dirty", true);
  // A string is not accepted as true: the fish starts alive, and the odd value is logged.
  lib_stats::set_game_data("livingroom_fish_dead", "yes");  // not a flag
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto bowl = std::dynamic_pointer_cast<inv::Fishbowl>(sc->room->item("fishbowl"));
  auto fish = std::dynamic_pointer_cast<inv::Fish>(sc->room->item("fish"));
  ASSERT_TRUE(bowl && fish);
  EXPECT_TRUE(bowl->is_dirty);
  EXPECT_EQ(fish->mode, "float");
  EXPECT_TRUE(platform::log::contains("livingroom_fish_dead is \"yes\""));
  // The first tap on a dirty bowl only cleans it and stores that. The second, at the same point,
  // reaches the fish, makes it busy and reports the task.
  h->tap_at(112, 200);
  EXPECT_FALSE(bowl->is_dirty);
  EXPECT_EQ(game("livingroom_fishbowl_dirty"), false);
  EXPECT_FALSE(has(tasks(), "fish_play"));
  h->tap_at(112, 200);
  EXPECT_TRUE(has(tasks(), "fish_play"));
  EXPECT_TRUE(fish->is_busy);
  // New dirt of the second level kills the fish and keeps it dead.
  sc->room->on_set_dirty({{"fishbowl_dirty", true}, {"fish_dead", true}});
  EXPECT_EQ(fish->mode, "dead");
  // The stored value is now a real true in place of the earlier "yes", so the fish would be dead
  // on the next visit too.
  EXPECT_EQ(game("livingroom_fish_dead"), true);
}

// Furniture edit mode switches the bowl, the fish and the TV off (a tap on the
// bowl does nothing) and steps the fish through its skins; leaving it switches
// them back on.
TEST_F(LivingRoomTest, EditModeSwitchesTheBowlFishAndTvOffAndReskinsTheFish) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto bowl = std::dynamic_pointer_cast<inv::Fishbowl>(sc->room->item("fishbowl"));
  auto fish = std::dynamic_pointer_cast<inv::Fish>(sc->room->item("fish"));
  auto tv = std::dynamic_pointer_cast<inv::Tv>(sc->room->item("tv"));
  ASSERT_TRUE(bowl && fish && tv);
  sc->call("edit", true);
  EXPECT_FALSE(bowl->enabled);
  EXPECT_FALSE(fish->enabled);
  EXPECT_FALSE(tv->enabled);
  h->tap_at(112, 200);
  EXPECT_FALSE(has(tasks(), "fish_play")) << "the bowl does not take the tap";
  // One step forward takes the fish from id 1 to 2, which shows as the skin "fish2". The step is
  // only a preview: declining the price returns the fish to id 1.
  sc->room->edit_step("fish", Json::object(), 1);
  EXPECT_EQ(fish->id, 2);
  EXPECT_EQ(fish->selected_id, 2);
  ASSERT_TRUE(fish->spine && fish->spine->skeleton);
  EXPECT_EQ(fish->spine->skin_name, "fish2");
  sc->room->room_callback(false);  // the price declined
  EXPECT_EQ(fish->id, 1);
  sc->call("edit", false);
  EXPECT_TRUE(bowl->enabled);
  EXPECT_TRUE(fish->enabled);
  EXPECT_TRUE(tv->enabled);
  // The tap that did nothing in edit mode now works at the same point, so it was the switch that
  // held it back and not the aim.
  h->tap_at(112, 200);
  EXPECT_TRUE(has(tasks(), "fish_play"));
}

TEST_F(LivingRoomTest, ARatCaughtDuringTheBallGameAndOneHeldWhenTheRoomGoes) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto& world = platform::physics::world();
  // Sends a rat out, hits it and puts finger f down on it without lifting it, so the rat is still
  // carried on return. A fatal ASSERT cannot be used in a lambda that returns a value, so a
  // missing rat comes back as null and the caller asserts on it.
  auto catch_rat = [&](std::int64_t f) {
    sc->room->rat_run({{"spawn_x", 150}, {"run_out", true}, {"direction", 1}});
    auto rat = sc->room->rat();
    EXPECT_TRUE(rat);
    if (!rat) return rat;
    rat->hit();
    auto c = rat->parent()->local_to_content(rat->x, rat->y - 10);
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->frames(1);
    EXPECT_TRUE(rat->carried());
    return rat;
  };
  // The ball game runs the world: picking the rat up neither starts nor stops it.
  auto w = std::dynamic_pointer_cast<inv::Wool>(sc->room->item("wool"));
  ASSERT_TRUE(w);
  auto bc = w->parent()->local_to_content(w->x, w->y);
  drag(bc.x, bc.y, 380, 120);  // thrown: the ball stays in play
  ASSERT_TRUE(w->game_mode);
  auto rat = catch_rat(81);
  ASSERT_TRUE(rat);
  // Lifts finger 81, which lets the rat go and counts as the catch. The world must go on running,
  // because the ball still in play is what started it.
  platform::input::touch("ended", 150, 200, 81, h->loop().now_ms());
  h->frames(1);
  EXPECT_TRUE(world.running()) << "the ball's world goes on";
  EXPECT_TRUE(has(tasks(), "mouse_catch"));
  // The world has to be stopped before the second rat, so that the world found running afterwards
  // is the one started for the rat.
  w->park({}, true);
  ASSERT_FALSE(world.running());
  // Held on its joint when the scene changes: the rat takes its joint, body and world with it.
  rat = catch_rat(82);
  ASSERT_TRUE(rat);
  ASSERT_TRUE(world.running());
  EXPECT_EQ(world.joint_count(), 1u);
  // The finger is still down here, so the room's own teardown, and not a release, has to remove
  // the joint and stop the world.
  RoomSceneTest::go("home_kitchen");
  EXPECT_FALSE(world.running());
  EXPECT_EQ(world.joint_count(), 0u);
}

// A variant change rebuilds the shelf's door, which must not end up over the
// game box; edit mode switches the shelf off, and then neither the box nor
// the tree takes the finger until it is switched back on.
TEST_F(LivingObjectsTest, TheGameBoxStaysOverARestyledShelfAndASwitchedOffShelfOpensNothing) {
  auto room = make_room();
  int box = 0, tree = 0;
  inv::BookshelfParams bp;
  bp.furniture.x = 200;
  bp.furniture.y = 245;
  bp.furniture.group = room->layer("middle").get();
  bp.gamebox_callback = [&] { ++box; };
  bp.xmas_tree_callback = [&] { ++tree; };
  auto shelf = inv::new_livingroom_bookshelf(bp);
  // Aims at the middle of the item's bounds on the screen, so the tap lands on it wherever the
  // item's own origin lies.
  auto centre = [&](const char* item) {
    auto n = shelf->item_of(item);
    const auto b = n->content_bounds();
    return platform::display::Vec2{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  };
  struct Case {
    Json variant;
    const char* item;
    int* count;
  };
  // Variant 1 carries the game box and variant 11 has the tree as its "image". Each case has its
  // own counter, so both start from 0.
  for (const Case& c : {Case{1, "game_box", &box}, Case{11, "image", &tree}}) {
    shelf->set(c.variant);
    // Looked up after set(), which rebuilds the shelf's items; a point taken earlier could belong
    // to an item that is gone.
    const auto at = centre(c.item);
    shelf->enable(false);
    tap(at.x, at.y);
    EXPECT_EQ(*c.count, 0) << c.item << " while switched off";
    shelf->enable(true);
    tap(at.x, at.y);
    EXPECT_EQ(*c.count, 1) << c.item << " once switched on again";
  }
  shelf->destroy();
}

TEST_F(LivingObjectsTest, TheCameraTheTvTheGameBoxAndAStationPastTheList) {
  auto room = make_room();
  auto middle = room->layer("middle").get();
  int photos = 0, tv = 0, box = 0;
  inv::CameraParams cp;
  cp.x = 100;
  cp.y = 200;
  cp.group = middle;
  cp.callback = [&] { ++photos; };
  auto cam = inv::new_livingroom_camera(cp);
  tap(100, 190);
  tap(100, 190);  // during the flash: not taken
  // Long enough for the flash to end, after which the camera is enabled again. The count of 1
  // shows that the second tap was dropped and not kept for later.
  frame_step(200);
  EXPECT_EQ(photos, 1);
  EXPECT_TRUE(cam->enabled);

  inv::TvParams tp;
  tp.x = 300;
  tp.y = 200;
  tp.group = middle;
  tp.callback = [&] { ++tv; };
  auto set = inv::new_livingroom_tv(tp);
  // The finger goes down on the TV but comes up outside it, which does not count; only a release
  // on the set calls back.
  drag(300, 170, 450, 300);  // ends outside the TV
  EXPECT_EQ(tv, 0);
  tap(300, 170);
  EXPECT_EQ(tv, 1);
  set->switch_on(false);
  auto screen = std::dynamic_pointer_cast<platform::display::Sprite>(set->items->at("screen"));
  // Switched off, the screen stands still on its first frame.
  EXPECT_FALSE(screen->isPlaying());
  EXPECT_EQ(screen->frame(), 1);

  inv::BookshelfParams bp;
  bp.furniture.x = 200;
  bp.furniture.y = 245;
  bp.furniture.group = middle;
  bp.gamebox_callback = [&] { ++box; };
  auto shelf = inv::new_livingroom_bookshelf(bp);
  auto gb = shelf->item_of("game_box");
  ASSERT_TRUE(gb);
  // The box's position is relative to its parent in the shelf, while taps and drags take screen
  // points.
  auto c = gb->parent()->local_to_content(gb->x, gb->y);
  drag(c.x, c.y, c.x + 60, c.y + 60);
  EXPECT_EQ(box, 0) << "released outside the box";
  tap(c.x, c.y);
  EXPECT_EQ(box, 1);
  // Changing to the tree removes the game box, and going back to variant 1 has to build it anew.
  shelf->set(11);  // the Christmas tree
  EXPECT_FALSE(shelf->item_of("game_box"));
  EXPECT_TRUE(std::dynamic_pointer_cast<christmas_tree::TreeObject>(shelf->item_of("image")));
  shelf->set(1);
  EXPECT_TRUE(shelf->item_of("game_box")) << "back to a game-box variant";

  // Set before the sounds and the radio are created. An index past the station list is logged and
  // leaves the radio off.
  globals().session["music_index"] = 99;
  sounds::create();
  auto radio = inv::new_livingroom_radio({0, 0, middle, {}});
  EXPECT_FALSE(radio->is_on);
  EXPECT_TRUE(platform::log::contains("station index 99 is past the list"));
  // The radio is destroyed along with the others before the sounds are released, the same order as
  // in the station test.
  for (auto& o : std::vector<inv::NodePtr>{cam, set, shelf, radio})
    std::static_pointer_cast<lib_object::DisplayObject>(o)->destroy();
  sounds::release();
}
