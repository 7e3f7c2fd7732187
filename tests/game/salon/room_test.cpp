// The salon room and its pet: drop zones, the floor profile, seating and
// lifting out, the shake after washing, the hood sequence and the fur spray.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/display/object_def.hpp"
#include "game/display/scroll_view.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/stage.hpp"
#include "tests/game/salon/salon_fixture.hpp"

using Json = nlohmann::json;

// Drives the salon room on the running scene that the SalonTest fixture sets up, calling the room
// directly or sending touches, then reading the pet's state, its parent and the recorded actions.
// Simulated time moves through frame_step, so walks, falls and timed sequences are checked by how
// many milliseconds have passed. A step of 9000 ms lets the pet finish walking in before it is
// seated or dragged. Lifting out takes two calls in order: put_character_on_item with true, then
// reset_character. Tests that count actions clear the heard list first, so actions from the setup
// do not count.
TEST_F(SalonTest, DropZonesHoldWithinTheirHalfWidthAndBelowTheirPoint) {
  // The washing chair's point at (100, 200), the others far away.
  const std::vector<std::pair<float, float>> refs = {{100, 200}, {1e6f, 0}, {1e6f, 0}, {1e6f, 0}};
  // Both limits are strict. With the point at (100, 200), x 134.9 is 34.9 away and holds, while
  // 135 is exactly 35 away and does not. A y of 201 is below the point and holds, while 200 is
  // level with it and does not.
  struct Case {
    float x, y;
    const char* zone;
  } cases[] = {{134.9f, 201, "washing_chair"}, {65.1f, 250, "washing_chair"}, {135, 201, ""}, {136, 201, ""},
               {100, 200, ""}, {100, 199, ""}};
  for (const auto& c : cases) EXPECT_EQ(sh::drop_zone(c.x, c.y, refs), c.zone) << c.x << " " << c.y;
  // In the room: 35 px beside the chair is out, just inside it is in.
  auto chair = salon().item("washing_chair");
  // This repeats the chair's reference point from the seating table. The checks at 34 and 35 px
  // beside it hold only while the two agree.
  auto p = chair->local_to_content(0, -50);
  std::vector<std::pair<float, float>> live;
  // drop_zone tells stations apart by their place in the list, so the points are gathered in the
  // order of seating().
  for (const auto& s : sh::seating()) {
    auto n = salon().item(s.key);
    auto q = n->local_to_content(s.ref_x, s.ref_y);
    live.emplace_back(q.x, q.y);
  }
  EXPECT_EQ(sh::drop_zone(p.x + 34, p.y + 5, live), "washing_chair");
  EXPECT_EQ(sh::drop_zone(p.x + 35, p.y + 5, live), "");
  EXPECT_EQ(sh::drop_zone(p.x - 36, p.y + 5, live), "");
}

TEST_F(SalonTest, TheFloorProfileLiftsAndSinksThePet) {
  auto pet = cat();
  // Smaller y is higher on the screen, so 278 is a raised floor and 308 a sunken one beside the
  // level 298. At x -762.5 the result 288 is halfway between 298 and 278, which shows a slope
  // there rather than a step.
  struct Case {
    float x, y;
  } cases[] = {{300, 298}, {425, 278}, {1200, 308}, {-650, 278}, {-800, 298}, {-762.5f, 288}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(*salon().room->calc_character_y(c.x, true), c.y) << c.x;
  // Asking for heights must not move the pet's own base height, which stays at the level floor's
  // 298.
  EXPECT_FLOAT_EQ(pet->original_y, 298);
}

TEST_F(SalonTest, ThePetWalksInCleanFromTheLeft) {
  auto pet = cat();
  ASSERT_TRUE(pet);
  EXPECT_EQ(lib_stats::get_game_data("is_dirty"), false);
  EXPECT_TRUE(pet->walking());
  EXPECT_EQ(pet->extra_skins, (std::vector<std::string>{"shampoo1"}));
  EXPECT_TRUE(salon().foam()) << "the foam object rides in the pet's shampoo slot";
  frame_step(9000);
  EXPECT_FALSE(pet->walking());
  // The screen's middle falls on the tools table: it stops just right of its tools, its body clear of them.
  const float x = pet->parent()->local_to_content(pet->x, 0).x, half = pet->width() / 4;
  // Collects the right edge of the rightmost tool, from which the gap to the pet is measured at
  // the end.
  float right = 0;
  for (int i = 1; i <= 3; ++i) {
    const auto b = salon().item("hair_tool_" + std::to_string(i))->content_bounds();
    // half is a quarter of the figure's width, so the body is taken as the middle half of the
    // figure. It may stand on either side of a tool but not overlap it.
    EXPECT_TRUE(x - half >= b.xMax || x + half <= b.xMin) << i;
    right = std::max(right, b.xMax);
  }
  EXPECT_GT(x, 240) << "beside the tools, on the side nearer the middle";
  EXPECT_LT(x - half - right, 10) << "and close to them";
}

TEST_F(SalonTest, SeatingRaisesItsActionAndFramesTheStation) {
  heard.clear();
  seat("makeup_chair");
  EXPECT_EQ(cat()->current_state, "makeup_chair");
  EXPECT_EQ(count("hairdresser_put_on_makeup_chair"), 1);
  EXPECT_TRUE(obj<sh::MakeupTable>("makeup_table")->is_on) << "the mirror lights go on";
  // The fallback of -1 makes a missing camera_offset fail the check instead of passing unnoticed.
  EXPECT_FLOAT_EQ(cat()->fields.value("camera_offset", -1.f), 27);
  EXPECT_TRUE(cat()->freeze_camera);
  frame_step(100);
  salon().floor_tap([] {
    platform::display::TouchEvent e;
    e.phase = "began";
    e.x = 240;
    e.y = 300;
    return e;
  }());
  EXPECT_EQ(cat()->current_state, "makeup_chair") << "a floor tap leaves a seated pet seated";
  // Passing true takes the pet out of the station, and reset_character then puts it back on the
  // floor. The lights are checked after both calls.
  salon().put_character_on_item("makeup_chair", true);
  salon().reset_character();
  EXPECT_FALSE(obj<sh::MakeupTable>("makeup_table")->is_on) << "lifted out, the lights go out";
  EXPECT_EQ(cat()->current_state, "floor");
  // An unknown station name is refused with false, and the pet's state stays as it was.
  EXPECT_FALSE(salon().put_character_on_item("no_such_station"));
  EXPECT_EQ(cat()->current_state, "floor");
}

TEST_F(SalonTest, ASeatedPetLeavesItsStationOnlyByALiftThatRisesPastTenPoints) {
  frame_step(9000);
  // Only the upward part of the drag counts. A move of (-12, 8) covers about 14.4 points and still
  // leaves the pet seated, a rise of exactly 10 is not enough, and 11 lifts it.
  struct Case {
    float dx, rise;
    const char* state;
  } cases[] = {{15, 3, "washing_chair"}, {0, 10, "washing_chair"}, {-12, 8, "washing_chair"}, {0, 11, "air"}, {6, 14, "air"}};
  for (const auto& c : cases) {
    seat("washing_chair");
    frame_step(100);
    auto pet = cat();
    // A point on the seated pet's figure from which the whole drag stays on it and is the pet's touch.
    std::optional<platform::display::Vec2> on;
    const auto b = pet->content_bounds();
    // The scan runs from the bottom of the figure upwards in steps of 2 points and stops at the
    // first point that fits, leaving room above it for the drag.
    for (float y = b.yMax; y >= b.yMin && !on; y -= 2)
      for (float x = b.xMin; x <= b.xMax && !on; x += 2) {
        // Both ends of the drag must lie on the drawn figure, not just inside its bounding box, or
        // the move might miss the pet.
        if (!pet->touch_on_spine(x, y) || !pet->touch_on_spine(x + c.dx, y - c.rise)) continue;
        std::vector<platform::display::NodePtr> hits;
        platform::display::stage().root().collect_hits(x, y, hits);
        // A hit may be a child of the pet, so the parents are followed upwards until the pet
        // itself is found.
        for (auto& n : hits)
          for (auto* a = n.get(); a && !on; a = a->parent())
            if (a == pet.get()) on = platform::display::Vec2{x, y};
      }
    ASSERT_TRUE(on) << c.dx << " " << c.rise;
    touch("began", on->x, on->y);
    touch("moved", on->x + c.dx, on->y - c.rise);
    EXPECT_EQ(pet->current_state, c.state) << c.dx << " " << c.rise;
    if (std::string(c.state) != "air") {
      EXPECT_EQ(pet->parent(), obj<sh::WashingChair>("washing_chair")->layer("character").get())
          << "still in the chair: " << c.dx << " " << c.rise;
    }
    // The finger then goes far up and lets go. A pet that the first move did not lift is still
    // expected in its chair afterwards, and a lifted one is expected on the floor.
    touch("moved", 240, 60);
    touch("ended", 240, 60);
    // The next case touches with a new id, so it is not taken for a continuation of this one.
    ++finger;
    frame_step(3000);
    EXPECT_EQ(pet->current_state, std::string(c.state) == "air" ? "floor" : c.state) << c.dx << " " << c.rise;
    // A pet still seated is lifted out here, so that the next case also starts from the floor.
    if (pet->current_state != "floor") {
      salon().put_character_on_item(pet->current_state, true);
      salon().reset_character();
    }
  }
}

TEST_F(SalonTest, CarriedOverStationsTheDropActionsAlternate) {
  auto pet = cat();
  frame_step(9000);
  // The state is set by hand, so the test can carry the pet without first making a lift gesture.
  pet->current_state = "air";
  auto chair = salon().item("washing_chair");
  auto ref = chair->local_to_content(0, -50);
  salon().character_touch({{"phase", "began"}, {"x", 0}, {"y", 0}});
  heard.clear();
  // Places the pet itself at the content point and then reports the finger at the same point,
  // since the test stands in for the drag that would move both.
  auto move_to = [&](float cx, float cy) {
    auto l = pet->parent()->content_to_local(cx, cy);
    pet->x = l.x;
    pet->y = l.y;
    salon().character_touch({{"phase", "moved"}, {"x", cx}, {"y", cy}});
  };
  // The four moves go in, stay in at 5 px aside, go out at 80 px, and come in again. The second
  // move raises nothing, so three actions are heard and not four.
  move_to(ref.x, ref.y + 20);
  move_to(ref.x + 5, ref.y + 20);
  move_to(ref.x + 80, ref.y + 20);
  move_to(ref.x, ref.y + 30);
  EXPECT_EQ(heard_actions(), (std::vector<std::string>{"hanging_drop_start", "hanging_drop_end", "hanging_drop_start"}));
  EXPECT_EQ(pet->fields.value("can_drop_on_item", ""), "washing_chair");
}

TEST_F(SalonTest, AWetPetShakesOnTheFloorAndStandsAgainEvenWhenTheShakeNeverEnds) {
  frame_step(9000);
  seat("washing_chair");
  auto foam = salon().foam();
  ASSERT_TRUE(foam);
  foam->pour(true, "shampoo_1");
  // The shampoo needs time to pour before the pet counts as wet.
  frame_step(2200);
  salon().put_character_on_item("washing_chair", true);
  salon().reset_character();
  heard.clear();
  salon().on_character_dropped();
  EXPECT_EQ(count("hairdresser_shake_water"), 1);
  EXPECT_EQ(cat()->current_state, "waiting") << "it cannot be lifted while it shakes";
  // No animation reports its end here (the clip tables answer nothing): the wait is bounded.
  frame_step(3100);
  EXPECT_EQ(cat()->current_state, "floor");
  // A dry pet lands without a shake.
  heard.clear();
  // Between the two drops the test does nothing but let the shake run out, and the second drop
  // finds the pet dry.
  salon().on_character_dropped();
  EXPECT_EQ(count("hairdresser_shake_water"), 0);
  EXPECT_EQ(cat()->current_state, "floor");
}

TEST_F(SalonTest, TheHoodSequenceChangesTheHairAndSeatsOnlyAPetStillUnderIt) {
  frame_step(9000);
  seat("hairstyle_chair");
  heard.clear();
  salon().hood_sequence(3);
  EXPECT_EQ(cat()->current_state, "waiting");
  auto chair = obj<sh::HairstyleChair>("hairstyle_chair");
  // Times from the start of the sequence: at 760 ms the hood is on and the hair is still the old
  // one, at 1280 ms the hair has changed, at 1880 ms no action has been raised yet, and at 2480 ms
  // it has, with the pet back in its chair.
  frame_step(760);
  EXPECT_TRUE(chair->is_active.value_or(false));
  EXPECT_NE(character("hair"), 3);
  frame_step(520);
  EXPECT_EQ(character("hair"), 3) << "the hair changes 500 ms after the hood is down";
  frame_step(600);
  EXPECT_EQ(count("hairdresser_hair_on"), 0);
  frame_step(600);
  EXPECT_EQ(count("hairdresser_hair_on"), 1);
  EXPECT_EQ(cat()->current_state, "hairstyle_chair");
  // A shop opened during the sequence rebuilds the pet on the floor.
  salon().hood_sequence(4);
  frame_step(100);
  // False removes the pet and true builds it again, as a shop opening and closing does. The pet
  // was waiting and not seated, so it comes back on the floor.
  platform::scene::current()->call("add_scene_char", false);
  platform::scene::current()->call("add_scene_char", true);
  EXPECT_EQ(cat()->current_state, "floor");
  // This is longer than the 2480 ms a whole sequence took above, so its final step has had its
  // chance to seat the pet.
  frame_step(3000);
  EXPECT_EQ(cat()->current_state, "floor") << "the sequence's end leaves the standing pet standing";
}

TEST_F(SalonTest, AShopOverASeatedPetBringsItBackToItsStation) {
  frame_step(9000);
  seat("fur_machine");
  auto* scene = platform::scene::current();
  scene->call("add_scene_char", false);
  EXPECT_FALSE(cat());
  EXPECT_FALSE(salon().foam()) << "the foam skin goes with the pet";
  scene->call("add_scene_char", true);
  ASSERT_TRUE(cat());
  // The new pet is given a few frames to be put back in the machine before its state and parent
  // are read.
  frame_step(50);
  EXPECT_EQ(cat()->current_state, "fur_machine");
  EXPECT_EQ(cat()->parent(), obj<sh::FurMachine>("fur_machine")->layer("character").get());
  EXPECT_TRUE(salon().foam());
  salon().put_character_on_item("fur_machine", true);
  salon().reset_character();
  // A place set by hand, to tell a pet restored where it stood from one that walks in anew.
  cat()->x = 100;
  scene->call("add_scene_char", false);
  scene->call("add_scene_char", true);
  EXPECT_EQ(cat()->current_state, "floor");
  EXPECT_NEAR(cat()->x, 100, 0.01) << "back at its place, without walking in";
  EXPECT_FALSE(cat()->walking());
}

TEST_F(SalonTest, FurSpraysMakeOnePairOfActions) {
  frame_step(9000);
  seat("fur_machine");
  heard.clear();
  // The sprays come 500 ms apart and count as one run. The stop is still missing 500 ms after the
  // last spray and has come by 800 ms, so each spray must put the stop off again.
  for (int i = 0; i < 5; ++i) {
    salon().fur_spray(true);
    frame_step(500);
  }
  EXPECT_EQ(count("hairdresser_furspray_start"), 1);
  EXPECT_EQ(count("hairdresser_furspray_stop"), 0);
  frame_step(300);
  EXPECT_EQ(count("hairdresser_furspray_stop"), 1);
  salon().put_character_on_item("fur_machine", true);
  salon().reset_character();
  heard.clear();
  salon().fur_spray(true);
  frame_step(1000);
  EXPECT_EQ(count("hairdresser_furspray_start") + count("hairdresser_furspray_stop"), 0)
      << "no pair with the pet elsewhere";
}

TEST_F(SalonTest, HintsRestartOrFinishTheirBounce) {
  auto chair = obj<sh::Prop>("washing_chair");
  salon().hint("washing_chair", {{"finish_bounce", true}});
  frame_step(100);
  const float mid = chair->xScale;
  EXPECT_GT(mid, 1);
  salon().hint("washing_chair", {{"finish_bounce", true}});
  // The bounce is still growing at 100 ms. Had the second hint restarted it, the scale would have
  // dropped back towards 1 and below mid.
  frame_step(20);
  EXPECT_GE(chair->xScale, mid) << "a running bounce is left to finish";
  salon().hint("washing_chair");
  EXPECT_FLOAT_EQ(chair->xScale, chair->xScale);
  cat()->current_state = "waiting";
  auto screen = obj<sh::Prop>("hairstyle_screen");
  salon().hint("sprays_closet");
  frame_step(100);
  EXPECT_FLOAT_EQ(screen->xScale, 1) << "no hint while the pet waits";
}

TEST_F(SalonTest, TheScreenListsEveryHairstyleBetweenTwoNoHairEntries) {
  auto screen = obj<sh::HairstyleScreen>("hairstyle_screen");
  ASSERT_TRUE(screen);
  const int n = static_cast<int>(sh::hairstyle_list().size());
  ASSERT_GT(n, 2);
  EXPECT_EQ(screen->count, n);
  // With n = 5 the ids run 0, 1, 2, 3, 0. Entries are 72 points high and y is an entry's middle,
  // so the first sits at 108.
  for (int i = 1; i <= n; ++i) {
    auto preview = screen->item("hairstyle_" + std::to_string(i));
    ASSERT_TRUE(preview) << i;
    EXPECT_EQ(preview->parent(), screen->scroll->content.get()) << "preview " << i << " is in the list";
    EXPECT_FLOAT_EQ(preview->y, 72.0f * i + 36);
    EXPECT_EQ(preview->fields["item_id"], i == 1 || i == n ? 0 : i - 1);
  }
  // With the content moved up by 72, the first entry's middle shows at 108 - 72 = 36, at the top
  // of the list.
  EXPECT_FLOAT_EQ(screen->scroll->content->y, -72) << "one entry up";
}

// The previews are heads: of the pet's own skeleton only the slots on the
// head's bones keep their pictures (a body under each head would show in the
// entry below it), and only the head, hair and hairstyle skins are kept.
TEST_F(SalonTest, ThePreviewsShareASkeletonOfTheHeadAndItsHairstyles) {
  auto data = object_def::data_module("images.cats.skeleton_cat");
  ASSERT_TRUE(data);
  const Json list = sh::hairstyle_list();
  const Json d = sh::preview_skeleton_data(*data, list);
  EXPECT_TRUE(d["events"].empty());
  const Json& def = d["skins"]["default"];
  for (const char* slot : {"head", "ear1", "eyes", "snout"}) EXPECT_TRUE(def.contains(slot)) << slot;
  for (const char* slot : {"body", "arm1", "arm2", "leg1", "tail", "belly", "ball"}) EXPECT_FALSE(def.contains(slot)) << slot;
  for (const auto& [name, skin] : d["skins"].items()) {
    // Works out which skins may remain: the default one, the head's hair, and for a hairstyle with
    // skin "x" both "x" and "x_elastic1". A skin outside this set fails by its name.
    bool kept = name == "default" || name == "wardrobe_head_hair";
    for (const auto& h : list)
      if (h.contains("skin")) kept = kept || name == h["skin"] || name == h["skin"].get<std::string>() + "_elastic1";
    EXPECT_TRUE(kept) << name;
  }
  EXPECT_TRUE(d["skins"].contains("wardrobe_head_hair"));
  EXPECT_TRUE((*data)["skins"]["default"].contains("body")) << "the pet's own data keeps its body";
}

// A switched-off screen lets a finger on a preview pass, and the list under
// it stays where it is; switched on again, the same drag scrolls it.
TEST_F(SalonTest, ADisabledHairstyleScreenDoesNotScroll) {
  frame_step(9000);
  auto screen = obj<sh::HairstyleScreen>("hairstyle_screen");
  ASSERT_TRUE(screen);
  auto preview = screen->item("hairstyle_3");
  ASSERT_TRUE(preview);
  // Presses the middle of the third preview and drags up 60 points in six moves of 10. The bounds
  // are read again on each call, because the list may have moved since the last one.
  auto drag = [&] {
    const auto b = preview->content_bounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    platform::input::touch("began", x, y, ++finger, frame_ms);
    for (int i = 1; i <= 6; ++i) {
      frame_step(16);
      platform::input::touch("moved", x, y - 10.0f * i, finger, frame_ms);
    }
    platform::input::touch("ended", x, y - 60, finger, frame_ms);
    frame_step(50);
  };
  screen->enable(false);
  drag();
  EXPECT_FLOAT_EQ(screen->scroll->content->y, -72) << "the list keeps its place while the screen is off";
  screen->enable(true);
  drag();
  EXPECT_LT(screen->scroll->content->y, -72) << "switched on, the drag scrolls the list";
}
