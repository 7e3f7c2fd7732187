#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/activities/activities.hpp"
#include "game/activities/cooking_frame.hpp"
#include "game/activities/cooking_rules.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/drawn_alpha.hpp"
#include "tests/support/harness.hpp"

namespace act = activities;
namespace sc = platform::scene;
using nlohmann::json;

TEST(CookingRules, PourAndBeaterBoxesEndJustShortOfTheirLimits) {
  const float bx = 240, by = 215;
  struct Case {
    float x, y;
    bool pours;
  };
  const Case pours[] = {{bx + 69, by - 50, true},  {bx + 70, by - 50, false}, {bx - 69.9f, by - 50, true},
                        {bx, by - 50 + 39, true},  {bx, by - 50 + 40, false}, {bx, by - 50 - 40, false}};
  for (const auto& c : pours) EXPECT_EQ(act::pours_into_bowl(c.x, c.y, bx, by), c.pours) << c.x << "," << c.y;
  // The beaters sit 23 left of and 110 below the mixer; bread tests 35
  // above the bowl centre, jelly 30.
  EXPECT_TRUE(act::beaters_in_bowl(bx + 23 + 84, by - 35 - 110, bx, by, 35));
  EXPECT_FALSE(act::beaters_in_bowl(bx + 23 + 85, by - 35 - 110, bx, by, 35));
  EXPECT_TRUE(act::beaters_in_bowl(bx + 23, by - 35 - 110 + 24, bx, by, 35));
  EXPECT_FALSE(act::beaters_in_bowl(bx + 23, by - 35 - 110 + 25, bx, by, 35));
  EXPECT_FALSE(act::beaters_in_bowl(bx + 23, by - 35 - 110 - 25, bx, by, 35));
  EXPECT_TRUE(act::beaters_in_bowl(bx + 23, by - 30 - 110 + 24, bx, by, 30));
  // Over the bowl the mixer goes no lower than where its beaters still mix,
  // at either edge of the bowl and for both lifts; beside the bowl it is free.
  for (float lift : {35.f, 30.f})
    for (float dx : {-84.f, 0.f, 84.f}) {
      const auto floor = act::mixer_floor_y(bx + 23 + dx, bx, by, lift);
      ASSERT_TRUE(floor) << lift << " " << dx;
      EXPECT_TRUE(act::beaters_in_bowl(bx + 23 + dx, *floor, bx, by, lift)) << lift << " " << dx;
    }
  EXPECT_FALSE(act::mixer_floor_y(bx + 23 + 85, bx, by, 35));
}

TEST(CookingRules, DoughBlendsThroughItsLayersAndTheBarFillsAfter154Ticks) {
  struct Case {
    double p;
    float l2, l3, l4;
  };
  const Case cases[] = {{0, 1, 0, 0}, {0.25, 0.5, 0.5, 0}, {0.5, 0, 1, 0}, {0.75, 0, 0.5, 0.5}, {0.999, 0, 0.002f, 0.998f}};
  for (const auto& c : cases) {
    const auto a = act::dough_alphas(c.p);
    EXPECT_NEAR(a[0], c.l2, 1e-4) << c.p;
    EXPECT_NEAR(a[1], c.l3, 1e-4) << c.p;
    EXPECT_NEAR(a[2], c.l4, 1e-4) << c.p;
  }
  double p = 0;
  int ticks = 0;
  while (p < 1) p += 0.0065, ++ticks;
  EXPECT_EQ(ticks, 154) << "9.24 s of mixing at 60 ms a tick";
}

TEST(CookingRules, AFruitFallsAtExactlyFiveBelowOrAHundredAboveTheBowl) {
  const float bx = 240, by = 215;
  struct Case {
    float x, bottom;
    bool lands;
  };
  const Case cases[] = {{bx, by + 5, false},     {bx, by + 4.9f, true},    {bx, by - 100, false},
                        {bx, by - 99.9f, true},  {bx + 79.9f, by, true},   {bx - 80, by, false}};
  for (const auto& c : cases) EXPECT_EQ(act::fruit_lands_in_bowl(c.x, c.bottom, bx, by), c.lands) << c.x << "," << c.bottom;
}

TEST(CookingRules, BurnIsTheMarkPastEightyFourOverThirtyEight) {
  EXPECT_FALSE(act::burn_amount(25));
  EXPECT_FALSE(act::burn_amount(60)) << "done, not burnt";
  EXPECT_FALSE(act::burn_amount(84));
  ASSERT_TRUE(act::burn_amount(103));
  EXPECT_DOUBLE_EQ(*act::burn_amount(103), 0.5);
  EXPECT_DOUBLE_EQ(*act::burn_amount(122), 1);
  EXPECT_DOUBLE_EQ(*act::burn_amount(130), 1) << "never past 1";
}

TEST(CookingFrame, EveryKitchenTableHasACloth) {
  for (int v = 1; v <= 17; ++v) EXPECT_TRUE(act::table_cloth(v)) << v;
  EXPECT_FALSE(act::table_cloth(0));
  EXPECT_FALSE(act::table_cloth(18));
  EXPECT_EQ(act::table_cloth(11)->alpha, 0.8f);
  EXPECT_EQ(act::table_cloth(3)->blend, platform::display::BlendMode::Screen);
  ASSERT_TRUE(act::table_cloth(17)->tint);
  EXPECT_NEAR(act::table_cloth(17)->tint->g, 236 / 255.f, 1e-6);
  settings::set("debug", true);
  struct Case {
    json table;
    int variant;
    bool complains;
  };
  const Case cases[] = {{nullptr, 1, false}, {9, 9, false}, {0, 1, true}, {99, 1, true}, {"red", 1, true}, {2.5, 1, true}};
  for (const auto& c : cases) {
    platform::log::clear();
    json record = {{"rooms", {{"kitchen", c.table.is_null() ? json::object() : json{{"table", c.table}}}}}};
    EXPECT_EQ(act::kitchen_table_variant(record), c.variant) << c.table;
    EXPECT_EQ(platform::log::contains("has no cloth"), c.complains) << c.table;
  }
  EXPECT_EQ(act::kitchen_table_variant(json::object()), 1) << "a record without rooms";
}

// The overlays played in the running loop, without a room beneath.
class CookingSceneTest : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::Harness> h;
  bool gl = false;  // the offscreen GL renderer, for pictures
  void SetUp() override {
    h = std::make_unique<test_support::Harness>(gl);
    settings::set("debug", true);
    lib_stats::store().data = {{"game", json::object()}};
    act::register_scenes();
  }
  void TearDown() override {
    sc::reset();
    platform::particles::cleanup();
    h.reset();
  }
  void open(const std::string& name) {
    ASSERT_TRUE(sc::show_overlay(name));
    h->advance(100);
    ASSERT_EQ(sc::overlay_name(), name);
  }
  platform::display::Vec2 at(const std::string& node) {
    auto n = h->find(node);
    EXPECT_TRUE(n) << node;
    return n ? n->local_to_content(0, 0) : platform::display::Vec2{};
  }
  std::int64_t finger = 900;
  // A finger put down at `from` and moved to `to`; lifted unless `hold`.
  void drag(platform::display::Vec2 from, platform::display::Vec2 to, bool hold = false, int steps = 8) {
    ++finger;
    platform::input::touch("began", from.x, from.y, finger, h->loop().now_ms());
    h->frames(1);
    for (int i = 1; i <= steps; ++i) {
      platform::input::touch("moved", from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, finger,
                             h->loop().now_ms());
      h->frames(1);
    }
    if (!hold) {
      platform::input::touch("ended", to.x, to.y, finger, h->loop().now_ms());
      h->frames(1);
    }
  }
};

TEST_F(CookingSceneTest, BreadPoursMixesAndKeepsProgressWhileTheMixerIsOut) {
  open("baking_scene");
  const auto bowl = at("bowl");
  // The water jug over the bowl during the flour step does nothing.
  drag(at("tool_water"), {bowl.x, bowl.y - 50});
  h->advance(400);
  ASSERT_TRUE(h->find("water_pour_1"));
  EXPECT_FALSE(h->find("water_pour_1")->isVisible);
  drag(at("tool_flour"), {bowl.x, bowl.y - 50});
  h->advance(5200);
  EXPECT_NEAR(h->find("dough_1")->alpha, 1, 1e-3);
  drag(at("tool_water"), {bowl.x, bowl.y - 50});
  h->advance(5200);
  EXPECT_NEAR(h->find("dough_2")->alpha, 1, 1e-3);
  ASSERT_TRUE(h->find("status_bar"));
  // Mixing 3 s, out of the bowl, then back until the bar is full.
  const platform::display::Vec2 in_bowl{bowl.x + 23, bowl.y - 35 - 110};
  drag(at("tool_mixer"), in_bowl, true);
  h->advance(3000);
  const float mid = h->find("status_fill")->xScale;
  EXPECT_GT(mid, 0.25f);
  platform::input::touch("moved", in_bowl.x, in_bowl.y - 60, finger, h->loop().now_ms());
  h->advance(1000);
  EXPECT_NEAR(h->find("status_fill")->xScale, mid, 0.01f) << "paused out of the bowl";
  platform::input::touch("moved", in_bowl.x, in_bowl.y, finger, h->loop().now_ms());
  h->record("post_install_event");
  h->advance(6500);
  EXPECT_EQ(h->find("status_fill")->xScale, 1.f);
  h->advance(800);  // the mixer leaves the finger and goes home
  ASSERT_EQ(h->events("post_install_event").size(), 1u);
  EXPECT_EQ(h->events("post_install_event")[0].value("id", ""), "cooking_minigame");
  h->advance(2800);
  EXPECT_EQ(sc::overlay_name(), "") << "closed 2750 ms after the success";
}

// The bread's tools act where they are drawn: the whisk heads, the point
// tested against the bowl, lie on the mixer's picture and mix held in the
// drawn bowl's mouth, not held above its rim or beside it; the bag and the jug
// pour held over the bowl, not beside it.
TEST_F(CookingSceneTest, TheBreadsToolsActWhereTheyAreDrawnOverTheBowl) {
  open("baking_scene");
  auto bowl = h->find("bowl");
  ASSERT_TRUE(bowl && !bowl->children().empty());
  // The mouth: the middle of the ellipse drawn at (75, 27) of the bowl's 150 x 90 back picture.
  const auto& back = *bowl->children().front();
  const auto shift = back.anchor_offset();
  const platform::display::Vec2 mouth = back.local_to_content(75 + shift.x, 27 + shift.y);
  for (const char* tool : {"tool_flour", "tool_water"}) {
    SCOPED_TRACE(tool);
    // The bag or the full jug as drawn.
    const auto b = h->find(std::string(tool) == "tool_flour" ? "flour_1" : "water_1")->content_bounds();
    const platform::display::Vec2 drawn{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    const std::string pour = std::string(tool) == "tool_flour" ? "dough_1" : "dough_2";
    // Up, along above the bowl and down beside it.
    ++finger;
    platform::input::touch("began", drawn.x, drawn.y, finger, h->loop().now_ms());
    for (const platform::display::Vec2 p : {platform::display::Vec2{drawn.x, 20}, {mouth.x + 110, 20}, {mouth.x + 110, mouth.y - 40}}) {
      platform::input::touch("moved", p.x, p.y, finger, h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", mouth.x + 110, mouth.y - 40, finger, h->loop().now_ms());
    h->advance(600);
    EXPECT_FLOAT_EQ(h->find(pour)->alpha, 0) << "beside the bowl";
    drag(drawn, {mouth.x, mouth.y - 40});
    h->advance(5200);
    EXPECT_NEAR(h->find(pour)->alpha, 1, 1e-3) << "over the bowl";
  }
  auto mixer = h->find("tool_mixer");
  const platform::display::Vec2 m0 = mixer->local_to_content(0, 0);
  ++finger;
  platform::input::touch("began", m0.x, m0.y, finger, h->loop().now_ms());
  h->advance(300);  // picked up, it turns upright
  // The heads: 23 points left of and 110 below the held mixer on the screen.
  auto heads = [&] {
    const auto f = mixer->local_to_content(0, 0);
    return platform::display::Vec2{f.x - 23, f.y + 110};
  };
  auto heads_to = [&](platform::display::Vec2 p) {
    const auto now = heads();
    const auto f = mixer->local_to_content(0, 0);
    platform::input::touch("moved", f.x + p.x - now.x, f.y + p.y - now.y, finger, h->loop().now_ms());
    h->advance(300);
  };
  EXPECT_GT(test_support::drawn_alpha(*mixer, heads(), 4), 0.5f) << "the heads lie on the drawn whisks";
  const float empty = h->find("status_fill")->xScale;
  for (const platform::display::Vec2 out : {platform::display::Vec2{mouth.x, mouth.y - 45}, {mouth.x - 110, mouth.y}, {mouth.x + 110, mouth.y}}) {
    heads_to(out);
    EXPECT_FLOAT_EQ(h->find("status_fill")->xScale, empty) << "mixing at " << out.x << "," << out.y;
  }
  for (float dx : {-50.f, 0.f, 50.f}) heads_to({mouth.x + dx, mouth.y + 20});
  EXPECT_GT(h->find("status_fill")->xScale, 0.02f) << "the heads in the mouth mix";
  platform::input::touch("ended", m0.x, m0.y, finger, h->loop().now_ms());
  h->advance(400);
}

TEST_F(CookingSceneTest, HomeDuringAPourClosesAndNothingOfThePourRemains) {
  open("baking_scene");
  const auto bowl = at("bowl");
  drag(at("tool_flour"), {bowl.x, bowl.y - 50});
  h->advance(1000);
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  EXPECT_EQ(sc::overlay_name(), "");
  EXPECT_FALSE(platform::particles::find_emitter("FlourEmmiter")) << "the effects went with the overlay";
  // Opened again, the scene starts from the first step.
  open("baking_scene");
  EXPECT_FLOAT_EQ(h->find("dough_1")->alpha, 0);
  EXPECT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  EXPECT_EQ(sc::overlay_name(), "");
}

// The room beneath an overlay, keeping what the overlay hands it.
class CookingOverRoomTest : public CookingSceneTest {
 protected:
  std::vector<json> cooked;
  int fails = 0;
  int fail_listener = 0;
  void SetUp() override {
    CookingSceneTest::SetUp();
    sc::register_scene("home_kitchen", [this] {
      auto room = std::make_shared<sc::Scene>();
      room->functions["set_cooked_food"] = [this](const json& a) {
        cooked.push_back(a);
        return json();
      };
      return room;
    });
    fail_listener = platform::input::bus().add("stats_update", [this](const json& e) {
      if (e.value("action", "") == "fail_cooking") ++fails;
      return false;
    });
    ASSERT_TRUE(sc::goto_scene("home_kitchen"));
    h->advance(100);
  }
  void TearDown() override {
    platform::input::bus().remove(fail_listener);
    CookingSceneTest::TearDown();
  }
};

// A home press hands the room a cancel for that overlay; one whose bounce is
// still running when the overlay closes with its success cancels nothing.
TEST_F(CookingOverRoomTest, HomeHandsTheRoomACancelAndNothingAfterTheSuccessClose) {
  open("baking_scene");
  ASSERT_TRUE(h->tap("cooking_home"));
  home_lib_interface::show_cooking_scene(false, true);  // the close delay ends mid-bounce
  h->advance(400);
  EXPECT_EQ(sc::overlay_name(), "");
  ASSERT_EQ(cooked.size(), 1u);
  EXPECT_EQ(cooked[0].value("success", false), true);
  EXPECT_EQ(fails, 0);

  // A home press alone is still a cancel.
  cooked.clear();
  open("baking_scene_ice");
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  EXPECT_EQ(sc::overlay_name(), "");
  ASSERT_EQ(cooked.size(), 1u);
  EXPECT_EQ(cooked[0].value("success", true), false);
  EXPECT_EQ(cooked[0].value("scene", ""), "baking_scene_ice");
  EXPECT_EQ(fails, 1);
}

// The grill through its stages, the meat flipped with the mark at a given
// place; returns the burn overlay's alpha (-1 when there is none).
class GrillTest : public CookingSceneTest {
 protected:
  void to_the_grill() {
    open("baking_scene_grill");
    h->advance(1200);  // the meat shelf slides in
    const auto board = at("board_big");
    const platform::display::Vec2 T{board.x + 30, board.y - 10};
    drag(at("meat_2_image"), T);
    h->advance(2100);  // onto the board, the spice shelf out and in again
    ASSERT_TRUE(h->find("cooking_arrow")->isVisible);
    ASSERT_TRUE(h->tap("cooking_arrow"));
    h->advance(1800);  // the press, then the side board slides in with the meat
    drag(at("grill_meat"), {T.x - 53, T.y + 65});
    h->advance(300);
    ASSERT_TRUE(h->find("degree_mark")) << "the meat lies on the grill";
  }
  platform::display::Vec2 meat() { return at("grill_meat"); }
  float mark() { return h->find("degree_mark")->x; }
  void tap_meat() {
    const auto m = meat();
    h->tap_at(m.x, m.y);
  }
};

// Each spice pours from the end its picture draws as where the spice leaves
// it (a shaker's cap, held upside down; a sauce brush's tip): that point lies
// on the tool as drawn; held with it 56 px from the food spot in eight
// directions the tool lays no stain, held with it near the spot it lays one
// there.
TEST_F(GrillTest, EachSpicePoursFromTheEndItsPictureDraws) {
  using platform::display::Vec2;
  open("baking_scene_grill");
  h->advance(1200);
  const auto board = at("board_big");
  const Vec2 T{board.x + 30, board.y - 10};
  drag(at("meat_2_image"), T);
  h->advance(2100);
  int stains = 0;  // the stains laid; each fades later, so the next one's name tells a pour
  auto poured = [&] { return h->find("spice_item_" + std::to_string(stains + 1)) != nullptr; };
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "spice_" + std::to_string(i);
    SCOPED_TRACE(name);
    auto img = h->find(name + "_image");
    ASSERT_TRUE(img);
    auto pour = [&] { return img->local_to_content(img->fields.value("touch_x", 0.f), img->fields.value("touch_y", 0.f)); };
    Vec2 f = img->local_to_content(0, 0);
    ++finger;
    platform::input::touch("began", f.x, f.y, finger, h->loop().now_ms());
    h->advance(400);  // lifted and turned in the hand
    auto aim = [&](Vec2 p) {
      const Vec2 w = pour();
      f = {f.x + p.x - w.x, f.y + p.y - w.y};
      platform::input::touch("moved", f.x, f.y, finger, h->loop().now_ms());
      h->advance(300);  // past the spice pause
    };
    aim({T.x + 120, T.y - 100});
    EXPECT_GT(test_support::drawn_alpha(*img, pour(), 3), 0.5f) << "the pour point is not on the tool as drawn";
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      aim({T.x + 56 * std::cos(a), T.y + 56 * std::sin(a)});
      EXPECT_FALSE(poured()) << "poured 56 px from the spot at " << k * 45 << " degrees";
    }
    aim({T.x + 20, T.y - 20});
    ASSERT_TRUE(poured()) << "no spice near the spot";
    ++stains;
    auto stain = h->find("spice_item_" + std::to_string(stains));
    const Vec2 s = stain->local_to_content(0, 0), w = pour();
    EXPECT_LT(std::hypot(s.x - w.x, s.y - w.y), 1.f) << "the stain lies at the pour point";
    platform::input::touch("ended", f.x, f.y, finger, h->loop().now_ms());
    h->advance(600);
  }
}

TEST_F(GrillTest, FlipsIgnoredBeforeDoneAndBurnShowsPastTheBurningMark) {
  struct Case {
    double cook_ms;  // after the meat landed on the grill
    float burn;      // -1: no overlay
  };
  // 8820 ms to 25, 3540 ms more to 84, 2280 ms more to 122.
  const Case cases[] = {{9000 + 35.0 / 59 * 3540, -1}, {8820 + 3540 + 1140, 0.5f}, {8820 + 3540 + 2400, 1}};
  for (const auto& c : cases) {
    to_the_grill();
    h->advance(4000);
    tap_meat();
    EXPECT_FALSE(h->find("burn")) << "before 25 the meat does not react";
    EXPECT_LT(mark(), 25) << "and the mark runs on";
    h->advance(c.cook_ms - 4000 - 30);
    const float at_flip = mark();
    tap_meat();
    h->advance(700);
    auto burn = h->find("burn");
    if (c.burn < 0) {
      EXPECT_FALSE(burn) << at_flip;
    } else {
      ASSERT_TRUE(burn) << at_flip;
      EXPECT_NEAR(burn->alpha, c.burn, 0.03) << at_flip;
    }
    // The second side cooking long changes nothing of the meal.
    const float first = burn ? burn->alpha : -1;
    h->advance(16000);
    tap_meat();
    auto after = h->find("burn");
    EXPECT_EQ(after ? after->alpha : -1, first);
    ASSERT_TRUE(h->tap("cooking_home"));
    h->advance(400);
    ASSERT_EQ(sc::overlay_name(), "");
  }
}

TEST_F(GrillTest, TheThirdPressWritesTheMealSoABackInTheDelayKeepsIt) {
  to_the_grill();
  h->advance(9000);
  tap_meat();  // flipped at done
  h->advance(9000);
  const auto m = meat();
  drag(m, {m.x + 40, m.y - 30});  // taken off: onto the side board
  h->advance(600);
  EXPECT_FALSE(h->find("burn")) << "flipped at done: no burn";
  h->advance(1900);
  ASSERT_TRUE(h->find("cooking_arrow")->isVisible);
  ASSERT_TRUE(h->tap("cooking_arrow"));
  h->advance(1600);  // the decorations' shelf comes
  EXPECT_TRUE(h->find("plate_big")->isVisible);
  ASSERT_TRUE(h->find("cooking_arrow")->isVisible);
  EXPECT_FALSE(lib_stats::get_game_data("grill_food_cooked", true) == 1);
  ASSERT_TRUE(h->tap("cooking_arrow"));
  h->advance(300);
  EXPECT_EQ(lib_stats::get_game_data("grill_food_cooked", true), 1);
  // Neither button reacts in the close delay; the overlay still closes.
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  EXPECT_EQ(sc::overlay_name(), "baking_scene_grill");
  h->advance(2500);
  EXPECT_EQ(sc::overlay_name(), "");
}

// The grill drawn by the offscreen renderer: the meat left on its first
// side past the burning mark and flipped shows that side burnt.
class GrillPicture : public GrillTest {
 protected:
  void SetUp() override {
    gl = true;
    GrillTest::SetUp();
  }
};

TEST_F(GrillPicture, TheMeatFlippedAfterItsFirstSideBurnt) {
  to_the_grill();
  h->advance(8820 + 3540 + 2400);
  tap_meat();
  h->advance(700);
  auto burn = h->find("burn");
  ASSERT_TRUE(burn);
  EXPECT_NEAR(burn->alpha, 1, 0.03);
  const auto b = burn->content_bounds();
  ASSERT_GT(b.width(), 4);
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  h->frames(1);
  const auto burnt = h->pixel(cx, cy);
  burn->isVisible = false;
  h->frames(1);
  const auto plain = h->pixel(cx, cy);
  burn->isVisible = true;
  h->frames(1);
  ASSERT_TRUE(burnt && plain);
  EXPECT_LT(burnt->r + burnt->g + burnt->b, plain->r + plain->g + plain->b - 0.1f) << "the burnt side is darker";
  const std::string shot = (std::filesystem::temp_directory_path() / "pomsi-grill-burnt.png").string();
  ASSERT_TRUE(h->screenshot_png(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST_F(CookingSceneTest, JellyFruitsDropIntoTheBowlOrFallAway) {
  open("baking_scene_ice");
  h->advance(1400);
  const auto bowl = at("bowl");
  drag(at("tool_juice"), {bowl.x, bowl.y - 50});
  h->advance(5000);
  drag(at("tool_jelly"), {bowl.x, bowl.y - 50});
  h->advance(6500);
  drag(at("tool_mixer"), {bowl.x + 23, bowl.y - 30 - 110}, true);
  h->advance(10500);
  platform::input::touch("ended", bowl.x + 23, bowl.y - 140, finger, h->loop().now_ms());
  EXPECT_NEAR(h->find("jelly_2")->alpha, 1, 0.01);
  h->advance(2500);
  ASSERT_TRUE(h->find("cooking_arrow")->isVisible) << "the plates came down";
  // One fruit into the jelly, one elsewhere.
  const auto plate = at("plate_group_3");
  drag(plate, {bowl.x, bowl.y - 20});
  h->advance(700);
  drag(at("plate_group_1"), {bowl.x, bowl.y + 90});
  h->advance(100);

  ASSERT_TRUE(h->find("grap_fruit_2"));
  h->advance(700);
  EXPECT_TRUE(h->find("grap_fruit_1")) << "in the bowl";
  EXPECT_EQ(h->find("grap_fruit_1")->parent()->name, "bowl_fruits");
  EXPECT_FALSE(h->find("grap_fruit_2")) << "fell away";
  ASSERT_TRUE(h->tap("cooking_arrow"));
  h->advance(300);
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(300);
  EXPECT_EQ(sc::overlay_name(), "baking_scene_ice") << "home does not react after the arrow";
  h->advance(2600);
  EXPECT_EQ(sc::overlay_name(), "");
}

// With the setting `debug` on, an open overlay hands its interface layer to
// the HUD and takes it back when it closes; an older overlay removed after a
// newer one opened leaves the newer one's layer.
TEST_F(CookingSceneTest, TheOpenOverlayLendsItsInterfaceLayerToTheHud) {
  home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  open("baking_scene");
  auto held = hud->dbg_interface_handle.lock();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->parent()->name, "baking_scene_object");
  EXPECT_EQ(h->find("cooking_home")->parent(), held.get()) << "the layer of the overlay's buttons";
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  EXPECT_FALSE(hud->dbg_interface_handle.lock()) << "taken back when the overlay closed";

  const auto other = platform::display::new_group(nullptr);
  open("baking_scene_grill");
  const auto grill = hud->dbg_interface_handle.lock();
  home_lib_interface::clear_dbg_interface_handle(other.get());
  EXPECT_EQ(hud->dbg_interface_handle.lock(), grill) << "a layer that is not the handle clears nothing";

  settings::set("debug", false);
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
  open("baking_scene_ice");
  EXPECT_FALSE(hud->dbg_interface_handle.lock()) << "without the setting the HUD gets no layer";
  ASSERT_TRUE(h->tap("cooking_home"));
  h->advance(400);
}
