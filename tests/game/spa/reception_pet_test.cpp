// The reception's props and its pet: the perfume the pet enjoys only near
// it and only on the floor, the tissues thrown into the can or off the
// screen, the pillows, the flower, and the sofa the pet is carried to.
#include <gtest/gtest.h>

#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/spa/spa_reception_pet.hpp"
#include "game/state/stats_callbacks.hpp"
#include "tests/game/spa/spa_fixture.hpp"

namespace sr = spa_reception;
using platform::display::Vec2;
using Json = nlohmann::json;

class ReceptionPetTest : public SpaTest {
 protected:
  sr::ReceptionScene* sc = nullptr;
  lib_character::CharacterPtr pet;
  void SetUp() override {
    SpaTest::SetUp();
    record("sofa_jump");
    sc = enter("spa_bath");  // the pet comes out of the bath's door and stands still
    ASSERT_TRUE(sc);
    pet = sc->pet();
    ASSERT_TRUE(pet);
    for (int i = 0; i < 50 && pet->walking(); ++i) h->advance(100);
    h->advance(3000);
    heard["stats_update"].clear();
  }
  // Runs the end step of the last game action that carried one.
  void end_last_animation() {
    for (auto it = heard["stats_update"].rbegin(); it != heard["stats_update"].rend(); ++it)
      if (it->contains("anim_callback")) {
        Json cb = (*it)["anim_callback"];
        it->erase("anim_callback");
        stats_callbacks::run(cb);
        return;
      }
    ADD_FAILURE() << "no action with an end step";
  }
  // Puts the bottle `d` screen points to the right of the pet and holds it up.
  std::shared_ptr<sr::SprayBottle> hold_perfume(float d) {
    auto b = obj<sr::SprayBottle>("perfume_1");
    const Vec2 p = at(pet);
    const Vec2 l = b->parent()->content_to_local(p.x + d, p.y);
    b->x = l.x;
    b->y = l.y;
    sc->active_perfume = b;
    return b;
  }
};

TEST_F(ReceptionPetTest, APerfumeStartsThePerfumingOnlyNearerThan150AndOnlyOnTheFloor) {
  hold_perfume(150);
  sr::check_perfuming(*sc);
  EXPECT_EQ(count_action("spa_perfuming"), 0);
  hold_perfume(149);
  pet->current_state = "sofa";
  sr::check_perfuming(*sc);
  pet->current_state = "air";
  sr::check_perfuming(*sc);
  EXPECT_EQ(count_action("spa_perfuming"), 0) << "never on the sofa or carried";
  pet->current_state = "floor";
  sr::check_perfuming(*sc);
  sr::check_perfuming(*sc);
  EXPECT_EQ(actions(), std::vector<std::string>{"spa_perfuming"}) << "one animation at a time";
  // Held still near the pet: each end brings the loop.
  end_last_animation();
  end_last_animation();
  EXPECT_EQ(count_action("spa_perfuming_loop"), 2);
  // Taken away during a loop: the stop comes when that loop ends.
  hold_perfume(300);
  sr::check_perfuming(*sc);
  EXPECT_EQ(count_action("spa_perfuming_stop"), 0);
  end_last_animation();
  EXPECT_EQ(count_action("spa_perfuming_stop"), 1);
  // A new pick-up starts again with the first animation.
  heard["stats_update"].clear();
  auto b = hold_perfume(100);
  b->on_pick_up(*b, true);
  sr::check_perfuming(*sc);
  EXPECT_EQ(actions(), std::vector<std::string>{"spa_perfuming"});
}

// Lifted while it enjoys a perfume held near it, the pet is sent nothing when
// that animation ends; put back on the floor it goes on with the loop.
TEST_F(ReceptionPetTest, APetLiftedDuringPerfumingIsSentNothingAndGoesOnWithTheLoopOnTheFloor) {
  hold_perfume(100);
  sr::check_perfuming(*sc);
  ASSERT_EQ(actions(), std::vector<std::string>{"spa_perfuming"});
  pet->current_state = "air";
  end_last_animation();
  EXPECT_EQ(actions(), std::vector<std::string>{"spa_perfuming"}) << "no action while carried";
  pet->current_state = "floor";
  sr::check_perfuming(*sc);
  EXPECT_EQ(actions(), (std::vector<std::string>{"spa_perfuming", "spa_perfuming_loop"}));
}

TEST_F(ReceptionPetTest, ATissueNearTheCansMouthGoesInAndOneFartherFallsOffTheScreen) {
  auto can = obj<sr::ToggleProp>("trash_can");
  auto table = sc->room->layer("table");
  const Vec2 cs = at(can);
  const Vec2 c = table->content_to_local(cs.x, cs.y);
  struct Case {
    float below_mouth;
    bool dragged, into_can;
  };
  const Case cases[] = {{40, true, true}, {70, true, false}, {40, false, false}};
  for (const auto& k : cases) {
    const int before = sc->trash_cntr;
    sr::drop_tissue(*sc, c.x, c.y - 35 + k.below_mouth, k.dragged);
    const std::string key = "trash_" + std::to_string(before + 1);
    ASSERT_TRUE(sc->item(key));
    h->frames(2);
    EXPECT_EQ(can->is_opened, k.into_can) << k.below_mouth << " dragged " << k.dragged;
    h->advance(1500);
    EXPECT_FALSE(sc->item(key)) << "no trash is left once its animation ended";
    EXPECT_FALSE(can->is_opened) << "the can shuts again";
  }
}

TEST_F(ReceptionPetTest, TheSofaSeatsACarriedPetInsideItsZoneAndThePillowsBounceThenOnly) {
  struct Case {
    float x, y;
    bool in;
  };
  const Case zone[] = {{160, 200, false}, {159, 255, true}, {159, 256, false}, {50, 200, false}, {51, 200, true}};
  for (const auto& z : zone) EXPECT_EQ(sr::over_sofa(*sc, z.x, z.y), z.in) << z.x << "," << z.y;
  // Each crossing is announced once.
  pet->current_state = "air";
  sr::character_touch(*sc, {{"phase", "began"}, {"x", 0}, {"y", 0}, {"id", 3}});
  platform::input::set_focus(pet, 3);  // the pet's own handling took the carrying finger
  auto table = sc->room->layer("table");
  for (auto [x, y] : {std::pair{300.f, 150.f}, {120.f, 200.f}, {121.f, 200.f}, {300.f, 150.f}, {120.f, 201.f}}) {
    const Vec2 c = table->local_to_content(x, y);
    sr::character_touch(*sc, {{"phase", "moved"}, {"x", c.x}, {"y", c.y}, {"id", 3}});
  }
  EXPECT_EQ(actions(), (std::vector<std::string>{"hanging_drop_start", "hanging_drop_end", "hanging_drop_start"}));
  pet->current_state = "floor";
  // Seated facing either way, at 0.8 scale; the pillows bounce and the jump sounds.
  for (auto [facing, want_x] : {std::pair{1.f, 112.f}, std::pair{-1.f, 98.f}}) {
    sr::reset_character(*sc);
    pet->xScale = facing;
    heard["sofa_jump"].clear();
    ASSERT_TRUE(sr::put_on_sofa(*sc, true));
    EXPECT_FLOAT_EQ(pet->x, want_x);
    EXPECT_FLOAT_EQ(pet->y, 214);
    EXPECT_FLOAT_EQ(std::abs(pet->xScale), 0.8f);
    EXPECT_EQ(pet->current_state, "sofa");
    EXPECT_EQ(heard["sofa_jump"].size(), 1u);
  }
  // A tapped pillow: on the sofa only the daily task, on the floor the reaction too.
  auto pillow = obj<home_lib_inventory::Pillow>("pillow_green");
  ASSERT_TRUE(pillow && pillow->options.callback);
  EXPECT_FALSE(pillow->options.prevent_bounce_check()) << "the pet on the sofa makes them bounce";
  heard["stats_update"].clear();
  heard["daily_challenge"].clear();
  pillow->options.callback();
  EXPECT_EQ(count_action("touch_pillow"), 0);
  ASSERT_EQ(heard["daily_challenge"].size(), 1u);
  EXPECT_EQ(heard["daily_challenge"][0]["task"], "pillow_shake");
  sr::reset_character(*sc);
  EXPECT_TRUE(pillow->options.prevent_bounce_check());
  pillow->options.callback();
  EXPECT_EQ(count_action("touch_pillow"), 1);
  EXPECT_FLOAT_EQ(pet->y, sr::ReceptionScene::kPetY);
}

TEST_F(ReceptionPetTest, APetLiftedOffTheSofaLandsOnTheFloor) {
  ASSERT_TRUE(sr::put_on_sofa(*sc, true));
  h->frames(2);
  // A point on the seated pet's figure.
  std::optional<Vec2> on;
  const auto b = pet->content_bounds();
  for (float y = b.yMax; y >= b.yMin && !on; y -= 2)
    for (float x = b.xMin; x <= b.xMax && !on; x += 2)
      if (pet->touch_on_spine(x, y)) {
        std::vector<platform::display::NodePtr> hits;
        platform::display::stage().root().collect_hits(x, y - 15, hits);
        for (auto& n : hits)
          for (auto* a = n.get(); a && !on; a = a->parent())
            if (a == pet.get() && pet->touch_on_spine(x, y - 15)) on = Vec2{x, y};
      }
  ASSERT_TRUE(on);
  // A finger that began below the seated pet and slides up over it is not the pet's.
  const float seat_x = pet->x, seat_y = pet->y;
  const std::int64_t k = ++finger;
  touch("began", {on->x, b.yMax + 20}, k);
  touch("moved", {on->x, on->y - 11}, k);
  touch("ended", {on->x, on->y - 11}, k);
  EXPECT_EQ(pet->current_state, "sofa") << "a slide from off the pet leaves it seated";
  EXPECT_FLOAT_EQ(pet->x, seat_x);
  EXPECT_FLOAT_EQ(pet->y, seat_y);
  const std::int64_t f = ++finger;
  touch("began", *on, f);
  touch("ended", *on, f);
  EXPECT_EQ(pet->current_state, "sofa") << "a short tap does nothing";
  const std::int64_t g = ++finger;
  touch("began", *on, g);
  touch("moved", {on->x, on->y - 11}, g);
  EXPECT_EQ(pet->current_state, "air");
  touch("moved", {400, 150}, g);
  touch("ended", {400, 150}, g);
  h->advance(2000);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_NEAR(pet->y, sr::ReceptionScene::kPetY, 0.5);
}

TEST_F(ReceptionPetTest, PropsTellThePetOnlyWhileItStandsOnTheFloor) {
  auto laptop = obj<sr::ToggleProp>("laptop");
  auto light = obj<sr::SpaLight>("light_2");
  ASSERT_TRUE(laptop && light && laptop->callback && light->params_.callback);
  laptop->callback(true);
  laptop->callback(false);
  light->params_.callback(false);
  EXPECT_EQ(actions(), (std::vector<std::string>{"touch_spa_computer", "touch_spa_light_off"}));
  pet->current_state = "sofa";
  laptop->callback(true);
  EXPECT_EQ(count_action("touch_spa_computer"), 1);
  pet->current_state = "floor";
  // The flower bounces once at a time.
  auto flower = obj<home_lib_inventory::Furniture>("flower");
  const Vec2 fp = at(flower, 0, -10);
  sc->room->start_camera(false);
  for (int i = 0; i < 2; ++i) {
    const std::int64_t f = ++finger;
    touch("began", fp, f);
    touch("ended", fp, f);
  }
  EXPECT_TRUE(flower->fields.value("is_bouncing", false));
  h->advance(1600);
  EXPECT_FALSE(flower->fields.value("is_bouncing", false));
}
