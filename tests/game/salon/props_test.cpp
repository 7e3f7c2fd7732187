// The salon's props and stations: foam and washing chair, the tools'
// ranges, the messy-hair steps, closets, the spray and blush bands, and
// every prop fed random touches.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/display/scroll_view.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/salon/salon_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

using Json = nlohmann::json;

TEST_F(SalonTest, FoamGrowsOverItsTimeAndIsRubbedAwayInSteps) {
  auto foam = salon().foam();
  ASSERT_TRUE(foam);
  foam->pour(true, "shampoo_1");
  frame_step(2100);
  auto one = foam->item("shampoo_1");
  ASSERT_TRUE(one);
  EXPECT_FLOAT_EQ(one->xScale, 1);
  foam->pour(true, "shampoo_2");
  auto two = foam->item("shampoo_2");
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->isVisible);
  EXPECT_FLOAT_EQ(two->xScale, 0.01f) << "the new look shows at once, small";
  frame_step(1000);
  EXPECT_TRUE(one->isVisible) << "the old look shrinks from 750 ms on";
  EXPECT_LT(one->xScale, 1);
  frame_step(600);
  EXPECT_FALSE(one->isVisible) << "and is gone 750 ms later";
  frame_step(500 + 1485 - 1600 - 40);
  EXPECT_LT(two->xScale, 1);
  frame_step(80);
  EXPECT_FLOAT_EQ(two->xScale, 1) << "1485 ms after the 500 ms delay";
  // From half-used foam at 0.6 the same bottle needs 600 ms.
  two->xScale = two->yScale = 0.6f;
  foam->pour(true, "shampoo_2");
  frame_step(500 + 600 - 40);
  EXPECT_LT(two->xScale, 1);
  frame_step(80);
  EXPECT_FLOAT_EQ(two->xScale, 1);
  int steps = 0;
  while (foam->foam()) ++steps;
  EXPECT_EQ(steps, 160) << "the 161st step hides the foam";
  EXPECT_FALSE(two->isVisible);
  EXPECT_FALSE(foam->foam());
  foam->pour(true, "no_such_shampoo");
  EXPECT_FALSE(foam->picture()) << "an unknown shampoo grows nothing";
  EXPECT_FALSE(foam->foam());
}

TEST_F(SalonTest, RubbingStepsTheMessyHairAndPairsItsActions) {
  frame_step(9000);
  seat("washing_chair");
  lib_stats::set_character_data("hair", 1);
  lib_stats::set_character_data("messy_hair", 0);
  auto foam = salon().foam();
  foam->pour(true, "shampoo_1");
  frame_step(2100);
  auto area = foam->item("touch");
  const auto c = area->local_to_content(0, 0);
  heard.clear();
  send(area, "began", c.x, c.y);
  for (int i = 0; i < 50; ++i) send(area, "moved", c.x + (i % 2), c.y);
  EXPECT_EQ(character("messy_hair"), 0);
  send(area, "moved", c.x, c.y);
  EXPECT_EQ(character("messy_hair"), 2) << "51 counted moves: tidy hair turns messy";
  for (int i = 0; i < 51; ++i) send(area, "moved", c.x + (i % 2), c.y);
  EXPECT_EQ(character("messy_hair"), 1);
  for (int i = 0; i < 55; ++i) send(area, "moved", c.x + (i % 2), c.y);
  EXPECT_EQ(character("messy_hair"), 1) << "level 1 is not counted further";
  send(area, "ended", c.x, c.y);
  EXPECT_EQ(count("hairdresser_shampoo_start"), 1);
  EXPECT_EQ(count("hairdresser_shampoo_end"), 1);
  EXPECT_FALSE(cat()->fields.value("is_shampooing", false));
  // The messy steps of the scissors and the brush, and of rubbing.
  struct Case {
    int messy, tool, rubbed;
  } cases[] = {{0, 0, 2}, {1, 2, 1}, {2, 0, 1}, {7, 7, 7}};
  for (const auto& k : cases) {
    EXPECT_EQ(sh::next_messy(k.messy), k.tool) << k.messy;
    EXPECT_EQ(sh::rubbed_messy(k.messy), k.rubbed) << k.messy;
  }
}

// The rub counts anywhere within the rub area's bounds, its corners beyond
// the ellipse too; a move past the bounds ends the shampooing.
TEST_F(SalonTest, RubbingWorksWithinTheRubAreasBoundsAndEndsBeyondThem) {
  frame_step(9000);
  seat("washing_chair");
  auto foam = salon().foam();
  foam->pour(true, "shampoo_1");
  frame_step(2100);
  auto area = foam->item("touch");
  auto pic = foam->item("shampoo_1");
  ASSERT_TRUE(area && pic);
  const auto b = area->content_bounds();
  const auto c = area->local_to_content(0, 0);
  const float corner_x = b.xMax - 2, corner_y = b.yMax - 2;
  ASSERT_FALSE(area->hits(corner_x, corner_y)) << "the corner lies outside the ellipse";
  heard.clear();
  send(area, "began", c.x, c.y);
  const float full = pic->xScale;
  send(area, "moved", corner_x, corner_y);
  EXPECT_LT(pic->xScale, full) << "a rub step in the bounds' corner";
  EXPECT_EQ(count("hairdresser_shampoo_start"), 1);
  send(area, "moved", b.xMax + 5, corner_y);
  EXPECT_EQ(count("hairdresser_shampoo_end"), 1) << "beyond the bounds the shampooing ends";
  send(area, "ended", b.xMax + 5, corner_y);
  EXPECT_EQ(count("hairdresser_shampoo_end"), 1);
}

// A bottle carried by a finger pours where its drops land: straight below
// its spout. Held with the spout beside the head, or its drops landing more
// than 20 points from it, it pours nothing; on a pet standing on the floor it
// bounces the washing chair instead.
TEST_F(SalonTest, ABottlePoursWhenItsDropsLandOnTheHead) {
  frame_step(9000);
  auto bottle = obj<sh::SalonTool>("shampoo_1");
  auto foam = salon().foam();
  ASSERT_TRUE(bottle && foam);
  // Where the drops land for the finger at (x, y), from the finger.
  auto drops_for = [&](float x, float y) {
    touch("moved", x, y);
    frame_step(20);
    auto ap = bottle->item("action_point");
    auto p = ap->local_to_content(0, 0);
    return platform::display::Vec2{p.x - x, p.y + ap->fields.value("distance", 0.0f) - y};
  };
  platform::display::Vec2 off{};
  auto grab = [&] {
    const auto o = bottle->local_to_content(0, 0);
    touch("began", o.x, o.y);
    frame_step(600);  // turned, and glided to its place under the finger
    off = drops_for(200, 100);
  };
  // The drops aimed (dx, dy) from the head, following the head as it moves.
  auto aim = [&](float dx, float dy) {
    for (int i = 0; i < 4; ++i) {
      auto head = sh::head_point();
      ASSERT_TRUE(head);
      off = drops_for(head->x - off.x + dx, head->y - off.y + dy);
    }
  };
  auto let_go = [&] {
    touch("ended", 0, 0);
    ++finger;
    frame_step(1500);  // flown home
  };
  // On the floor beside the chair: no foam, the chair bounces.
  cat()->walk_to(obj<sh::WashingChair>("washing_chair")->x + 120);
  frame_step(6000);
  grab();
  aim(0, 0);
  EXPECT_EQ(foam->id, "none") << "a standing pet gets no foam";
  auto chair = obj<sh::WashingChair>("washing_chair");
  EXPECT_TRUE(chair->transitions && chair->transitions->count("hint")) << "the chair shows where to go";
  let_go();

  seat("washing_chair");
  frame_step(2000);
  grab();
  struct Case {
    float dx, dy;  // of the drops' landing point from the head
    bool pours;
  };
  // The third holds the finger itself at the head: the spout is beside it.
  const Case cases[] = {{0, -21, false}, {21, 0, false}, {off.x, off.y, false}, {0, -19, true}};
  for (const auto& c : cases) {
    aim(c.dx, c.dy);
    EXPECT_EQ(foam->id != "none", c.pours) << c.dx << "," << c.dy;
  }
  frame_step(2100);
  ASSERT_TRUE(foam->picture());
  EXPECT_FLOAT_EQ(foam->picture()->xScale, 1) << "the foam has grown";
  let_go();
  EXPECT_EQ(count("hairdresser_shampoo_start"), 1);
  EXPECT_EQ(count("hairdresser_shampoo_end"), 1);
}

TEST_F(SalonTest, FoamAndWaterDecideTheShakeAndTheDrops) {
  auto foam = salon().foam();
  struct Case {
    bool foam_on, water;
    std::pair<bool, bool> result;
  } cases[] = {{false, false, {false, false}}, {false, true, {true, true}}, {true, false, {true, false}}};
  for (const auto& k : cases) {
    if (k.foam_on) {
      foam->pour(true, "shampoo_3");
      frame_step(2100);
    }
    if (k.water) foam->water_particles(true);
    EXPECT_EQ(foam->stop(), k.result) << k.foam_on << k.water;
    frame_step(300);
    EXPECT_FALSE(foam->water_running) << "the drops stop at once";
  }
  foam->water_particles(true);
  foam->water_particles(false);
  frame_step(4900);
  EXPECT_TRUE(foam->water_running);
  frame_step(200);
  EXPECT_FALSE(foam->water_running) << "closing the faucet lets the drops fall 5 more seconds";
}

TEST_F(SalonTest, ToolRangesStartStopAndRestart) {
  struct Case {
    const char* kind;
    bool working;
    float d;
    int step;
  } cases[] = {
      {"hairdryer", false, 79, 1}, {"hairdryer", false, 80, 0}, {"hairdryer", true, 100, 0},
      {"hairdryer", true, 120, 0}, {"hairdryer", true, 120.5f, -1}, {"hairdryer", false, 100, 0},
      {"scissors", true, 121, -1}, {"shampoo", false, 19, 1}, {"shampoo", true, 50, 0}, {"shampoo", true, 51, -1},
      {"hairbrush", true, 79, 0}, {"hairbrush", true, 80, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(sh::tool_step(c.kind, c.working, c.d), c.step) << c.kind << " " << c.d;
}

TEST_F(SalonTest, TheDryerAtTheHeadBlowsOnlyWithTheFaucetShut) {
  frame_step(9000);
  seat("washing_chair");
  frame_step(800);
  auto dryer = obj<sh::SalonTool>("hair_tool_1");
  auto head = sh::head_point();
  ASSERT_TRUE(head);
  auto chair = obj<sh::WashingChair>("washing_chair");
  chair->open(true, true);
  heard.clear();
  auto hold_at = [&](float hx, float hy) {
    auto g = dryer->group("active");
    const auto ref = g->local_to_content(10, -20);
    const auto o = dryer->local_to_content(0, 0);
    auto l = dryer->parent()->content_to_local(hx - (ref.x - o.x), hy - (ref.y - o.y));
    dryer->x = l.x;
    dryer->y = l.y;
    platform::display::TouchEvent e;
    e.phase = "moved";
    dryer->on_tool_touch(e);
  };
  hold_at(head->x, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_start"), 0) << "the water runs";
  chair->open(false, true);
  hold_at(head->x, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_start"), 1);
  ASSERT_TRUE(dryer->fx_field);
  EXPECT_TRUE(dryer->fx_field->settings.enabled) << "the wind field blows the bubbles";
  hold_at(head->x + 100, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_end"), 0) << "100 px keeps blowing";
  hold_at(head->x + 125, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_end"), 1);
  hold_at(head->x + 100, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_start"), 1) << "it restarts only below 80 px";
  hold_at(head->x + 70, head->y);
  EXPECT_EQ(count("hairdresser_hairdryer_start"), 2);
  platform::display::TouchEvent end;
  end.phase = "ended";
  dryer->on_tool_touch(end);
  EXPECT_EQ(count("hairdresser_hairdryer_end"), 2);
  EXPECT_FALSE(cat()->fields.value("is_hairdrying", false));
}

// A cutting tool that still works between its start and its stop distance
// keeps its sound, but cuts, counts and throws hairs only at the head.
TEST_F(SalonTest, ScissorsCutOnlyAtTheHeadNotWhileStillWorkingBesideIt) {
  frame_step(9000);
  seat("washing_chair");
  frame_step(800);
  lib_stats::set_character_data("hair", 1);
  lib_stats::set_character_data("messy_hair", 1);
  auto scissors = obj<sh::SalonTool>("hair_tool_2");
  ASSERT_TRUE(scissors);
  ASSERT_EQ(scissors->kind, "scissors");
  auto head = sh::head_point(20);
  ASSERT_TRUE(head);
  auto hold_at = [&](float hx, float hy, const char* phase = "moved") {
    auto l = scissors->parent()->content_to_local(hx, hy);
    scissors->x = l.x;
    scissors->y = l.y;
    platform::display::TouchEvent e;
    e.phase = phase;
    scissors->on_tool_touch(e);
  };
  heard.clear();
  hold_at(head->x, head->y, "began");
  EXPECT_EQ(count("hairdresser_scissors_start"), 1);
  for (int i = 0; i < 60; ++i) hold_at(head->x + 100, head->y);
  EXPECT_EQ(count("hairdresser_scissors_end"), 0) << "100 px keeps the scissors going";
  EXPECT_EQ(character("messy_hair"), 1) << "no cut counted beside the head";
  for (int i = 0; i < 51; ++i) hold_at(head->x, head->y);
  EXPECT_EQ(character("messy_hair"), 2) << "51 events at the head";
  hold_at(head->x, head->y, "ended");
  EXPECT_EQ(count("hairdresser_scissors_end"), 1);
}

// Each tool works from the point its picture draws as its working end: the
// dryer's nozzle (drawn blowing up, held turned towards the pet), the brush's
// bristle head, each bottle's spout lie on the tool as drawn while it is held
// on either side of the pet;
// the dryer and the brush start with that point at the head, not 85 px beside
// it.
TEST_F(SalonTest, EachToolWorksFromWhereItsPictureDrawsItsWorkingEnd) {
  using platform::display::Vec2;
  frame_step(9000);
  seat("washing_chair");
  frame_step(800);
  struct Row {
    const char* key;
    std::function<Vec2(sh::SalonTool&)> working;
    const char* start;  // the action that starts it at the head; none for the bottles
    float down;         // the head point's drop for the tool
  };
  const Row rows[] = {
      {"hair_tool_1", [](sh::SalonTool& t) { return t.group("active")->local_to_content(10, -20); },
       "hairdresser_hairdryer_start", 0},
      {"hair_tool_3", [](sh::SalonTool& t) { return t.local_to_content(-15, 0); }, "hairdresser_brush_start", 20},
      {"shampoo_1", [](sh::SalonTool& t) { return t.item("action_point")->local_to_content(0, 0); }, nullptr, 0},
      {"shampoo_2", [](sh::SalonTool& t) { return t.item("action_point")->local_to_content(0, 0); }, nullptr, 0},
      {"shampoo_3", [](sh::SalonTool& t) { return t.item("action_point")->local_to_content(0, 0); }, nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    auto tool = obj<sh::SalonTool>(row.key);
    ASSERT_TRUE(tool);
    Vec2 f = tool->local_to_content(0, 0);
    touch("began", f.x, f.y);
    frame_step(600);  // turned, and glided to its place under the finger
    // Brings the working point onto p; the dryer turns to face the pet as it goes.
    auto aim = [&](Vec2 p) {
      for (int i = 0; i < 3; ++i) {
        const Vec2 w = row.working(*tool);
        f = {f.x + p.x - w.x, f.y + p.y - w.y};
        touch("moved", f.x, f.y);
        frame_step(20);
      }
    };
    const auto head = sh::head_point();
    ASSERT_TRUE(head);
    for (const float side : {150.f, -150.f}) {
      aim({head->x + side, head->y - 60});
      EXPECT_GT(test_support::drawn_alpha(*tool, row.working(*tool), 3), 0.5f)
          << "the working point is not on the tool as drawn, held " << side << " px beside the head";
    }
    if (row.start) {
      const auto at = sh::head_point(row.down);
      aim({at->x + 85, at->y});
      EXPECT_EQ(count(row.start), 0) << "working 85 px beside the head";
      aim(*at);
      EXPECT_EQ(count(row.start), 1) << "not working at the head";
    }
    touch("ended", f.x, f.y);
    ++finger;
    frame_step(1500);
  }
}

TEST_F(SalonTest, ClosetsRollTheirShelvesOnOpening) {
  struct Case {
    const char* key;
    float jump;
    double ms;
    int shelves;
  } cases[] = {{"elastics_closet", -92, 700, 7}, {"sprays_closet", -396, 1000, 23}};
  for (const auto& c : cases) {
    auto closet = obj<sh::SalonCloset>(c.key);
    ASSERT_TRUE(closet) << c.key;
    EXPECT_EQ(closet->shelves_cnt, c.shelves);
    closet->open(true);
    EXPECT_FLOAT_EQ(closet->scroll->content->y, c.jump) << c.key;
    frame_step(c.ms - 50);
    EXPECT_LT(closet->scroll->content->y, -1) << c.key;
    frame_step(80);
    EXPECT_FLOAT_EQ(closet->scroll->content->y, 0) << c.key;
    closet->open(false);
  }
  auto addons = obj<sh::SalonCloset>("addons_closet");
  EXPECT_FLOAT_EQ(addons->scroll_tolerance, 20);
  EXPECT_FLOAT_EQ(obj<sh::SalonCloset>("elastics_closet")->scroll_tolerance, 10);
}

TEST_F(SalonTest, ThePetStopsWatchingAColumnWhenItsScrollingFingerLetsGo) {
  auto addons = obj<sh::SalonCloset>("addons_closet");
  addons->open(true);
  frame_step(1500);
  auto first = addons->item("item_shelf_1");
  ASSERT_TRUE(first);
  const auto at = addons->scroll->local_to_content(40, 100);
  cat()->set_eyes_target(first);
  send(addons->scroll, "began", at.x, at.y);
  send(addons->scroll, "moved", at.x, at.y - 30);
  frame_step(50);
  EXPECT_TRUE(addons->scroll->dragging());
  EXPECT_EQ(cat()->eyes_target(), first) << "the column is still being scrolled";
  send(addons->scroll, "ended", at.x, at.y - 30);
  frame_step(50);
  EXPECT_FALSE(cat()->eyes_target());
  // Opening rolls the shelves without a finger: the pet's eyes stay where they were.
  addons->open(false);
  cat()->set_eyes_target(first);
  addons->open(true);
  frame_step(1500);
  EXPECT_EQ(cat()->eyes_target(), first);
}

TEST_F(SalonTest, AFingerReachesTheItemUnderItNotTheColumnBehind) {
  seat("hairstyle_chair");
  frame_step(300);
  auto tap = [&](const platform::display::NodePtr& n) {
    const auto b = n->content_bounds();
    const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    platform::input::touch("began", x, y, ++finger, frame_ms);
    frame_step(50);
    platform::input::touch("ended", x, y, finger, frame_ms);
    frame_step(50);
  };
  // Each shelf image reaches over the item on the shelf below it.
  auto addons = obj<sh::SalonCloset>("addons_closet");
  addons->open(true);
  frame_step(1500);
  auto first = std::dynamic_pointer_cast<sh::ClosetItem>(addons->item("item_shelf_1"));
  ASSERT_TRUE(first);
  tap(first);
  EXPECT_EQ(character(first->category), first->item_id) << "the tapped " << first->category << " is worn";
  // The heads of the previews reach into the slots above them.
  auto screen = obj<sh::HairstyleScreen>("hairstyle_screen");
  auto third = screen->item("hairstyle_3");
  ASSERT_TRUE(third);
  screen->scroll->scroll_to(-144);
  frame_step(50);
  tap(third);
  EXPECT_EQ(cat()->current_state, "waiting") << "the hood comes down";
  frame_step(3000);
  EXPECT_EQ(character("hair"), 2);
}

TEST_F(SalonTest, ClosetSelectionMarksTheWornItemOnly) {
  lib_stats::set_character_data("hair", 2);
  lib_stats::set_character_data("hair_elastics", nullptr, true);
  salon().refresh_closets(true);
  auto elastics = obj<sh::SalonCloset>("elastics_closet");
  auto first = std::dynamic_pointer_cast<sh::ClosetItem>(elastics->item("item_shelf_1"));
  EXPECT_TRUE(first->is_selected.value_or(false)) << "elastic hair without saved elastics shows elastic 1";
  auto addons = obj<sh::SalonCloset>("addons_closet");
  addons->select_item("hair_bands", 2, true);
  addons->select_item("hair_clips", 0, true);
  int bands = 0, clips = 0;
  for (const auto& k : addons->item_idxs) {
    auto it = std::dynamic_pointer_cast<sh::ClosetItem>(addons->item(k));
    if (!it->is_selected.value_or(false)) continue;
    (it->category == "hair_bands" ? bands : clips)++;
  }
  EXPECT_EQ(bands, 1);
  EXPECT_EQ(clips, 0);
}

TEST_F(SalonTest, TheBandsOfTheSprayAndTheBlushBrush) {
  EXPECT_FLOAT_EQ(sh::palette_band(false), 45);
  EXPECT_FLOAT_EQ(sh::palette_band(true), 115);
  struct Alpha {
    std::optional<double> before;
    double stroke, wipe;
  } alphas[] = {{std::nullopt, 0.01, 0.99}, {0.5, 0.51, 0.49}, {0.895, 1, 0.885}, {1, 1, 0.99}, {0, 0.01, 0}};
  for (const auto& a : alphas) {
    EXPECT_NEAR(sh::blush_stroke_alpha(a.before), a.stroke, 1e-9);
    EXPECT_NEAR(sh::blush_wipe_alpha(a.before), a.wipe, 1e-9);
  }
  // A wipe takes the blush off once its strength falls below 0.25.
  frame_step(9000);
  seat("makeup_chair");
  frame_step(1500);  // the camera has framed the chair
  lib_stats::set_character_data("blush", 2);
  cat()->blush_alpha = 0.26;
  auto box = obj<sh::TissueBox>("tissue_box");
  auto tissue = box->new_tissue(true);
  salon().set_draggable(tissue, true);
  auto snout = sh::snout_point(0);
  ASSERT_TRUE(snout);
  auto ap = tissue->item("action_point");
  auto wipe_at = [&](float sx, float sy) {
    const auto a = ap->local_to_content(0, 0), o = tissue->local_to_content(0, 0);
    auto l = tissue->parent()->content_to_local(sx - (a.x - o.x), sy - (a.y - o.y));
    tissue->x = l.x;
    tissue->y = l.y;
    platform::display::TouchEvent e;
    e.phase = "moved";
    salon().tissue_wipe(*tissue, e);
  };
  heard.clear();
  wipe_at(snout->x, snout->y);
  EXPECT_EQ(character("blush"), 2) << "0.25 is not below 0.25";
  wipe_at(snout->x + 3, snout->y);
  EXPECT_EQ(character("blush"), 0);
  EXPECT_TRUE(tissue->just_cleaned);
  wipe_at(snout->x + 100, snout->y);
  EXPECT_EQ(count("hairdresser_blush_remove_start"), 1);
  EXPECT_EQ(count("hairdresser_blush_removed"), 1);
  // The spray applies its colour after 1000 ms in the band under the snout.
  lib_stats::set_character_data("hair", 1);
  auto sprays = obj<sh::SalonCloset>("sprays_closet");
  auto spray = std::dynamic_pointer_cast<sh::ClosetItem>(sprays->item("item_shelf_5"));
  ASSERT_TRUE(spray);
  salon().layer("drag")->insert(spray);
  auto hold_nozzle = [&](float dy) {
    auto head = sh::snout_point(-30);
    ASSERT_TRUE(head);
    const float h = spray->height();
    auto l = spray->parent()->content_to_local(head->x - 60, head->y + dy + h - 5);
    spray->x = l.x;
    spray->y = l.y;
    platform::display::TouchEvent e;
    e.phase = "moved";
    spray->on_tool_touch(e);
  };
  hold_nozzle(-70);
  EXPECT_TRUE(spray->is_active) << "within 150 px of the pet the spray sprays";
  ASSERT_TRUE(spray->on_apply_item);
  frame_step(1100);
  EXPECT_NE(character("hair_color_id"), 5) << "70 px above the head line: no colour";
  hold_nozzle(-20);
  EXPECT_TRUE(spray->is_active);
  frame_step(900);
  hold_nozzle(40);
  hold_nozzle(-20);
  EXPECT_TRUE(spray->is_active);
  frame_step(900);
  EXPECT_NE(character("hair_color_id"), 5) << "leaving the band starts the 1000 ms again";
  frame_step(200);
  EXPECT_EQ(character("hair_color_id"), 5);
}

// The fur machine's colour bar is turned by the fur colour's offset, a
// negative one as the same turn within the circle, so the bar shows the
// colours the mist and the fur take.
TEST_F(SalonTest, TheFurMachinesBarTurnsByTheFurColoursOffset) {
  const struct {
    Json fur;
    float angle;
  } cases[] = {{1, 334}, {5, 328}, {9, 57.6f}, {14, 162}, {7, 0}, {99, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fur.dump());
    lib_stats::set_character_data("color", c.fur);
    auto m = sh::new_fur_machine({});
    ASSERT_TRUE(m && m->color_slider && m->color_slider->items->count("slider_fill"));
    auto angle = m->color_slider->items->at("slider_fill")->get_number("effect.angle");
    ASSERT_TRUE(angle);
    EXPECT_NEAR(*angle, c.angle, 1e-3);
  }
}

// Every prop that acts on the pet, fed random touch streams, ends each
// start action it raises with exactly one end action and leaves no flag set.
TEST_F(SalonTest, RandomTouchStreamsPairEveryStartWithOneEnd) {
  frame_step(9000);
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"hairdresser_shampoo_start", "hairdresser_shampoo_end"}, {"hairdresser_towel_start", "hairdresser_towel_end"},
      {"hairdresser_hairdryer_start", "hairdresser_hairdryer_end"},
      {"hairdresser_scissors_start", "hairdresser_scissors_end"}, {"hairdresser_brush_start", "hairdresser_brush_end"},
      {"hairdresser_blush_apply_start", "hairdresser_blush_apply_end"},
      {"hairdresser_blush_remove_start", "hairdresser_blush_remove_end"},
      {"hairdresser_hairspray_start", "hairdresser_hairspray_stop"},
  };
  std::mt19937 rng(1234);
  auto head = sh::head_point();
  ASSERT_TRUE(head);
  const std::vector<std::pair<std::string, std::string>> props = {
      {"towel", "washing_chair"},   {"shampoo_2", "washing_chair"}, {"hair_tool_1", "washing_chair"},
      {"hair_tool_2", "washing_chair"}, {"hair_tool_3", "washing_chair"}, {"blush_brush", "makeup_chair"},
      {"perfume", "floor"}};
  for (const auto& [key, station] : props) {
    salon().put_character_on_item(cat()->current_state, true);
    salon().reset_character();
    if (station != "floor") seat(station);
    frame_step(800);
    auto prop = obj<sh::Prop>(key);
    ASSERT_TRUE(prop) << key;
    auto h = sh::head_point();
    for (int round = 0; round < 3; ++round) {
      heard.clear();
      std::uniform_real_distribution<float> dx(-150, 150), dy(-120, 120);
      const auto o = prop->local_to_content(0, 0);
      send(prop, "began", o.x, o.y);
      for (int i = 0; i < 60; ++i) send(prop, "moved", h->x + dx(rng), h->y + dy(rng));
      send(prop, rng() % 2 ? "ended" : "cancelled", h->x, h->y);
      frame_step(2000);
      // Each start is followed by exactly one end before the next start; a
      // bottle let go at the washing chair also ends a stroke that never began.
      for (const auto& [s, e] : pairs) {
        bool open = false;
        for (const auto& a : heard_actions()) {
          if (a == s) {
            EXPECT_FALSE(open) << key << ": " << s << " twice";
            open = true;
          } else if (a == e) {
            EXPECT_TRUE(open || s == "hairdresser_shampoo_start") << key << ": " << e << " without a start";
            open = false;
          }
        }
        EXPECT_FALSE(open) << key << ": " << s << " left open";
      }
      for (const char* f : {"is_shampooing", "is_toweling", "is_hairdrying", "is_scissoring", "is_brushing",
                            "applying_blush", "cleaning_blush", "is_perfuming", "stopping_water"})
        EXPECT_FALSE(cat()->fields.value(f, false)) << key << " leaves " << f;
      EXPECT_FALSE(prop->dragging) << key;
    }
  }
}

// The shared behaviours on a prop of the room: the glide home takes 0.75 ms a
// point but never under 250 ms and holds `is_parking` meanwhile (a glide cut
// short ends it too); a tap during a bounce neither restarts it; selecting
// twice lifts once, and a fresh item deselected at once stays at rest.
TEST_F(SalonTest, PropsGlideHomeBounceOnceAndLiftOnceWhenSelected) {
  auto towel = obj<sh::Prop>("towel");
  ASSERT_TRUE(towel && towel->park_x && towel->park_y);
  const float hx = *towel->park_x, hy = *towel->park_y;
  struct Case {
    float away;
    double ms;
  };
  for (const Case c : {Case{1000, 750}, Case{100, 250}, Case{10, 250}}) {
    towel->x = hx + c.away;
    towel->y = hy;
    bool home = false;
    towel->park([&home] { home = true; });
    frame_step(20);
    EXPECT_TRUE(towel->is_parking) << c.away;
    frame_step(c.ms - 60);
    EXPECT_FALSE(home) << c.away << " points: still gliding";
    frame_step(80);
    EXPECT_TRUE(home) << c.away << " points: home after " << c.ms << " ms";
    EXPECT_FALSE(towel->is_parking);
    EXPECT_FLOAT_EQ(towel->x, hx);
  }
  towel->x = hx + 500;
  towel->park({});
  frame_step(20);
  ASSERT_TRUE(towel->is_parking);
  towel->cancel_transition("park");
  EXPECT_FALSE(towel->is_parking) << "a glide cut short is over";

  auto flowers = obj<sh::Prop>("flowers");
  ASSERT_TRUE(flowers);
  auto img = flowers->item("image");
  const float rest = img->y;
  int jumps = 0;
  flowers->bounce({.jump_callback = [&jumps] { ++jumps; }});
  frame_step(300);
  EXPECT_TRUE(flowers->is_bouncing);
  flowers->bounce({.jump_callback = [&jumps] { ++jumps; }});
  frame_step(1100);
  EXPECT_EQ(jumps, 1) << "the tap during the bounce did not start another";
  EXPECT_FALSE(flowers->is_bouncing);
  EXPECT_FLOAT_EQ(img->y, rest);

  auto item = std::make_shared<sh::Prop>();
  salon().layer("back")->insert(item);
  auto pic = item->add_picture("item", "hairdresser_bouquet.png", 20, 20, item.get(), 0, 40);
  item->set_selected(false, true);
  EXPECT_FLOAT_EQ(pic->y, 40);
  EXPECT_FLOAT_EQ(pic->xScale, 1);
  item->set_selected(true);
  frame_step(1100);
  EXPECT_FLOAT_EQ(pic->y, 30);
  item->set_selected(true);
  frame_step(1100);
  EXPECT_FLOAT_EQ(pic->y, 30) << "selected twice, lifted once";
  item->set_selected(false, true);
  EXPECT_FLOAT_EQ(pic->y, 40);
  item->destroy();
}
