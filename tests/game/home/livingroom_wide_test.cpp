// The developers' wide living room "home_livingroom_test": the floor line in
// the scrolled room, the ball's park, the fish's revival, the tree's night
// picture, the sofa's drop window, the last-room record, scripted touches on
// the real loop, a picture from the offscreen renderer, and the dentist's
// stain-wiping prototype.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/ui/christmas_tree.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/home/rooms/home_livingroom_test.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

namespace hlt = home_livingroom_test;

class WideLivingRoom : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    hlt::register_scene();
  }
  hlt::Scene* go() { return dynamic_cast<hlt::Scene*>(RoomSceneTest::go(hlt::kSceneName)); }
  std::vector<std::string> tasks() {
    std::vector<std::string> out;
    for (auto& e : heard["daily_challenge"]) out.push_back(e.value("task", ""));
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  // A room point on the screen, wherever the camera has the room.
  platform::display::Vec2 screen(const hlt::Scene& sc, float x, float y) { return sc.room->local_to_content(x, y); }
  void tap_room(const hlt::Scene& sc, float x, float y) {
    const auto p = screen(sc, x, y);
    h->tap_at(p.x, p.y);
  }
  // A screen point on the pet's body, searched upwards from its feet.
  std::optional<platform::display::Vec2> on_pet(const lib_character::Character& pet) {
    const auto feet = pet.parent()->local_to_content(pet.x, pet.y);
    for (float dy = 5; dy < 80; dy += 2)
      if (pet.touch_on_spine(feet.x, feet.y - dy)) return platform::display::Vec2{feet.x, feet.y - dy - 4};
    return std::nullopt;
  }
  // A finger that goes down at `from` and through each point, a frame apart.
  void stroke(platform::display::Vec2 from, const std::vector<platform::display::Vec2>& through) {
    const std::int64_t f = ++finger;
    platform::input::touch("began", from.x, from.y, f, h->loop().now_ms());
    h->frames(1);
    for (const auto& p : through) {
      platform::input::touch("moved", p.x, p.y, f, h->loop().now_ms());
      h->frames(1);
    }
    const auto end = through.empty() ? from : through.back();
    platform::input::touch("ended", end.x, end.y, f, h->loop().now_ms());
    h->frames(1);
  }
};

TEST_F(WideLivingRoom, TheRoomIsWideItsOwnAndTheLastRoom) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  EXPECT_TRUE(sc->room->is_extended());
  EXPECT_EQ(sc->room->room_name, "livingroom_test");
  EXPECT_EQ(game("room"), "home_livingroom_test") << "the next start leads here";
  for (const char* k : {"floor", "wall", "window", "curtain", "bookshelf", "fishbowl", "fish", "table", "camera", "wool",
                        "switch", "sofa", "pillow_left", "pillow_right", "painting", "radio", "tv_shelf", "tv",
                        "carpet", "bin", "darkness", "xmas_tree_darkness", "dbg_info"})
    EXPECT_TRUE(sc->room->item(k)) << k;
  EXPECT_FALSE(sc->room->layer("box")) << "no gift box";
  EXPECT_TRUE(sc->room->layer("edit_buttons"));
  EXPECT_FLOAT_EQ(sc->room->item("bookshelf")->x, -450);
  EXPECT_FLOAT_EQ(sc->room->item("darkness")->width(), 1500);
  auto label = std::dynamic_pointer_cast<platform::display::Text>(sc->room->item("dbg_info"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "TEST SCENE");
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  EXPECT_FLOAT_EQ(pet->x, 250);
  EXPECT_FLOAT_EQ(pet->y, 289);
  // The pet's limits lie 100 points inside the room's ends.
  EXPECT_FLOAT_EQ(*sc->room->options.char_min_x, 240 - 650);
  EXPECT_FLOAT_EQ(*sc->room->options.char_max_x, 240 + 650);
}

// The floor line at 245 in the room's own coordinates, with the room
// scrolled so that room and screen differ.
TEST_F(WideLivingRoom, FloorTapsAt245And244) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  sc->room->start_camera(false);
  sc->room->position_camera(-300);
  tap_room(*sc, 560, 244);
  EXPECT_FALSE(pet->walking()) << "above the line";
  tap_room(*sc, 560, 245);
  EXPECT_TRUE(pet->walking()) << "on the line";
  h->advance(6000);
  EXPECT_NEAR(pet->x, 560, 1) << "walked to the room's x, not the screen's";
  // Seated, the pet comes off only below the line.
  ASSERT_TRUE(home_rooms::put_on_sofa(*sc, true));
  EXPECT_TRUE(pet->fix_camera) << "seated, it is brought into view";
  pet->fix_camera = false;
  tap_room(*sc, 600, 245);
  EXPECT_EQ(pet->current_state, "sofa");
  tap_room(*sc, 600, 246);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_FLOAT_EQ(pet->x, 600);
  EXPECT_TRUE(pet->fix_camera) << "the camera brings it into view";
  EXPECT_EQ(heard_actions().back(), "idle");
}

TEST_F(WideLivingRoom, ABallReleasedWithin40PointsParksAndAFarThrowPlays) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto w = std::dynamic_pointer_cast<inv::Wool>(sc->room->item("wool"));
  ASSERT_TRUE(w);
  auto c = w->parent()->local_to_content(w->x, w->y);
  drag(c.x, c.y, c.x + 30, c.y - 20);  // 36 points away
  h->advance(400);
  EXPECT_TRUE(w->is_parked);
  EXPECT_FALSE(has(heard_actions(), "wool_play"));
  EXPECT_EQ(w->parent(), sc->room->layer("middle").get());
  drag(c.x, c.y, 400, 120);
  h->advance(100);
  EXPECT_TRUE(has(heard_actions(), "wool_play"));
  EXPECT_TRUE(has(tasks(), "wool_play"));
}

TEST_F(WideLivingRoom, ADeadFishIsRevivedAndWatched) {
  lib_stats::set_game_data("livingroom_fish_dead", true);
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto fish = std::dynamic_pointer_cast<inv::Fish>(sc->room->item("fish"));
  ASSERT_TRUE(fish);
  EXPECT_EQ(fish->mode, "dead");
  tap_room(*sc, 112, 200);  // the bowl pokes the fish
  EXPECT_NE(fish->mode, "dead");
  EXPECT_EQ(game("livingroom_fish_dead"), false);
  EXPECT_TRUE(has(tasks(), "fish_play"));
  EXPECT_TRUE(has(heard_actions(), "touch_fish"));
}

TEST_F(WideLivingRoom, WithTheLampOffALitTreeShowsOnlyItsNightPicture) {
  lib_stats::set_room_data("livingroom_test", "bookshelf", 11);  // the Christmas tree
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto shelf = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("bookshelf"));
  auto sw = std::dynamic_pointer_cast<inv::LightSwitch>(sc->room->item("switch"));
  ASSERT_TRUE(shelf && sw);
  auto tree = std::dynamic_pointer_cast<christmas_tree::TreeObject>(shelf->item_of("image"));
  ASSERT_TRUE(tree) << "variant 11 is the tree";
  auto dark = sc->room->item("darkness"), night = sc->room->item("xmas_tree_darkness");
  sw->switch_on(false);
  EXPECT_TRUE(dark->isVisible) << "an unlit tree: the plain darkness";
  EXPECT_FALSE(night->isVisible);
  tree->layer("light")->insert(christmas_tree::new_decoration("light", 2));
  tree->set_lights_state(true);
  sw->switch_on(true);
  sw->switch_on(false);
  EXPECT_FALSE(dark->isVisible);
  EXPECT_TRUE(night->isVisible);
  EXPECT_FLOAT_EQ(night->width(), 704);
  EXPECT_EQ(game("livingroom_lamp_on"), 0);
  EXPECT_TRUE(has(tasks(), "livingroom_light"));
  sw->switch_on(true);
  EXPECT_FALSE(dark->isVisible);
  EXPECT_FALSE(night->isVisible);
}

// Carried over the sofa, the pet is seated on release, but not while the
// store reports a need with priority; the touch then stays the pet's own.
TEST_F(WideLivingRoom, ASofaDropIsRefusedWhileAPriorityHolds) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  const auto sofa = screen(*sc, 310, 205);
  for (const bool sick : {true, false}) {
    SCOPED_TRACE(sick ? "sick" : "well");
    lib_stats::set_disease(sick ? Json("tail") : Json());
    heard["stats_update"].clear();
    auto grip = on_pet(*pet);
    ASSERT_TRUE(grip);
    stroke(*grip, {{grip->x, grip->y - 20}, {(grip->x + sofa.x) / 2, sofa.y}, {sofa.x, sofa.y}, {sofa.x, sofa.y + 1}});
    h->advance(600);
    EXPECT_EQ(has(heard_actions(), "hanging_drop_start"), !sick);
    EXPECT_EQ(pet->current_state, sick ? "floor" : "sofa");
  }
  EXPECT_TRUE(has(tasks(), "put_on_sofa"));
}

// A fall from the sofa asks for a disease the table lacks: nothing changes
// in the pet's health, it lies broken and speaks of the hospital.
TEST_F(WideLivingRoom, AFallAsksForAnUnknownDiseaseAndLeavesThePetBroken) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  ASSERT_TRUE(home_rooms::put_on_sofa(*sc, false));
  const Json health_before = lib_stats::health_priority();
  platform::input::bus().dispatch("before_cat_fall", {{"action", "act_hit_floor"}});
  EXPECT_EQ(pet->current_state, "floor_broken");
  EXPECT_EQ(lib_stats::health_priority(), health_before);
  EXPECT_EQ(heard["stats_update"].back().value("speech_next", ""), "hospital");
}

// Scripted touches on the real loop: a walk, the sofa, the lift off it, the
// selfie and the light.
TEST_F(WideLivingRoom, WalkSofaLiftOffSelfieAndLight) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto pet = sc->room->pet();
  ASSERT_TRUE(pet);
  // Walk.
  tap_room(*sc, 150, 300);
  h->advance(2000);
  EXPECT_NEAR(pet->x, 150, 1);
  // Sofa.
  tap_room(*sc, 310, 225);
  ASSERT_EQ(pet->current_state, "sofa");
  EXPECT_TRUE(has(heard_actions(), "sofa_drop"));
  EXPECT_FLOAT_EQ(pet->y, 245 - 27);
  EXPECT_FLOAT_EQ(std::fabs(pet->xScale), 0.8f);
  // Lift off: taken from where it sat, carried aside and let go, it lands on the floor.
  auto grip = on_pet(*pet);
  ASSERT_TRUE(grip);
  const auto seat = screen(*sc, pet->x, pet->y);
  stroke(*grip, {{grip->x, grip->y - 6}, {grip->x, grip->y - 14}, {grip->x + 60, grip->y - 14}, {grip->x + 130, grip->y - 10}});
  EXPECT_NE(pet->current_state, "sofa");
  h->advance(1500);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_FLOAT_EQ(pet->y, 289) << "the floor, not the seat's height " << seat.y;
  EXPECT_FLOAT_EQ(std::fabs(pet->xScale), 1);
  // Selfie: the painting becomes the photo, stored under this room's name.
  tap_room(*sc, 175, 190);
  h->advance(300);
  EXPECT_EQ(lib_stats::store().data["rooms"]["livingroom_test"]["painting"], 11);
  EXPECT_TRUE(has(tasks(), "take_selfie"));
  // Light.
  const Json lamp = game("livingroom_lamp_on");
  tap_room(*sc, 225, 110);
  EXPECT_NE(game("livingroom_lamp_on"), lamp);
  EXPECT_TRUE(has(tasks(), "livingroom_light"));
}

TEST_F(WideLivingRoom, EditModeUsesItsOwnSticksAndClosesThePlay) {
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  const Json pos = home_rooms::edit_positions(sc->def);
  EXPECT_EQ(pos["sofa"], Json({{"x", 30}, {"y", -18}, {"r", 180}}));
  EXPECT_EQ(pos["floor"], Json({{"x", 450}, {"y", 270}, {"fixed", true}}));
  auto tv = std::dynamic_pointer_cast<inv::Tv>(sc->room->item("tv"));
  ASSERT_TRUE(tv);
  sc->call("edit", true);
  EXPECT_FALSE(tv->switched_on);
  sc->call("edit", false);
  EXPECT_TRUE(tv->switched_on);
}

// --- the stain-wiping prototype -------------------------------------------------

class StainPrototypeTest : public WideLivingRoom {
 protected:
  // The image of the slot showing `attachment`.
  platform::display::NodePtr stain_image(hlt::StainPrototype& p, const std::string& attachment) {
    for (const auto& slot : p.skeleton->slots)
      if (slot.attachment && slot.attachment->name == attachment) return p.skeleton->images()[slot.index];
    return nullptr;
  }
  platform::display::Vec2 origin(const platform::display::NodePtr& n) { return n->parent()->local_to_content(n->x, n->y); }
  // Moves the tool so that its tip lies at a content point.
  void tip_to(hlt::StainPrototype& p, float x, float y) {
    const auto tip = p.action_point();
    p.tool->x += x - tip.x;
    p.tool->y += y - tip.y;
  }
};

TEST_F(StainPrototypeTest, AStainPushedDownPast20PointsFades) {
  auto* sc = go();
  ASSERT_TRUE(sc);
  sc->build("dentist");
  EXPECT_FALSE(sc->room) << "the prototype instead of the room";
  ASSERT_TRUE(sc->prototype && sc->prototype->skeleton);
  auto& p = *sc->prototype;
  h->frames(2);
  auto stain = stain_image(p, "d_stain3");
  ASSERT_TRUE(stain);
  const auto start = origin(stain);
  // Pushing up leaves it: the tip starts above the stain and moves further up.
  tip_to(p, start.x, start.y - 3);
  p.test_stains();
  tip_to(p, start.x, start.y - 4);
  p.test_stains();
  EXPECT_NEAR(origin(stain).y, start.y, 0.01);
  // Down by steps, the stain goes with the tip.
  for (int dy = 1; dy <= 21; ++dy) {
    tip_to(p, start.x, start.y + static_cast<float>(dy));
    p.test_stains();
  }
  EXPECT_NEAR(origin(stain).y, start.y + 21, 0.5);
  ASSERT_EQ(p.stains.size(), 1u);
  EXPECT_GE(p.stains[0]->fade_start, 0) << "21 points down: it fades";
  h->advance(1100);
  EXPECT_FLOAT_EQ(stain->alpha, 0);
  EXPECT_NEAR(p.stains[0]->pushed, 21, 0.5) << "the pose keeps the push";
}

TEST_F(StainPrototypeTest, TheToolIsDraggedByItsGrip) {
  auto* sc = go();
  ASSERT_TRUE(sc);
  sc->build("dentist");
  ASSERT_TRUE(sc->prototype);
  auto tool = sc->prototype->tool;
  const float x0 = tool->x, y0 = tool->y;
  auto img = tool->find("dentist_tool_image");
  ASSERT_TRUE(img);
  const auto c = img->local_to_content(0, 0);
  drag(c.x + 10, c.y, c.x + 40, c.y + 30);
  EXPECT_NEAR(tool->x, x0 + 30, 0.5);
  EXPECT_NEAR(tool->y, y0 + 30, 0.5);
}

TEST_F(StainPrototypeTest, ASkeletonThatDoesNotParseLeavesTheToolAlone) {
  const auto dir = std::filesystem::path(temp_home->path()) / "resources";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "broken.json") << "{\"bones\": [";
  platform::fs::set_root(platform::fs::Folder::Resource, dir);
  auto p = hlt::new_stain_prototype("broken.json");
  platform::fs::set_root(platform::fs::Folder::Resource, {});
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->skeleton);
  EXPECT_TRUE(p->tool);
  EXPECT_TRUE(platform::log::contains("broken.json does not parse"));
  p->test_stains();
  p->step(16);
  p->destroy();
}

// --- the picture ---------------------------------------------------------------

class WideLivingRoomPicture : public WideLivingRoom {
 protected:
  void SetUp() override {
    gl = true;
    WideLivingRoom::SetUp();
  }
};

TEST_F(WideLivingRoomPicture, TheRoomDarkensWithTheLampOff) {
  lib_stats::set_game_data("night", 1);  // by day the open blinds keep the room light
  auto* sc = go();
  ASSERT_TRUE(sc && sc->room);
  auto sw = std::dynamic_pointer_cast<inv::LightSwitch>(sc->room->item("switch"));
  ASSERT_TRUE(sw);
  sw->switch_on(true);
  h->frames(2);
  const auto dir = std::filesystem::path(temp_home->path()) / "pictures";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "livingroom_test.png").string();
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  auto lit = h->pixel(420, 60);
  ASSERT_TRUE(lit);
  sw->switch_on(false);
  h->frames(2);
  auto dark = h->pixel(420, 60);
  ASSERT_TRUE(dark);
  EXPECT_LT(dark->r + dark->g + dark->b, lit->r + lit->g + lit->b - 0.3f);
}

}  // namespace
