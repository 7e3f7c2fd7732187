// The reception's props by finger: the spray bottles, the fish tank's food
// can, the lights and the glide home.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/spa/spa_fixture.hpp"

namespace sr = spa_reception;
using platform::display::Vec2;

class PropsTest : public SpaTest {
 protected:
  sr::ReceptionScene* sc = nullptr;
  void SetUp() override {
    SpaTest::SetUp();
    sc = enter("home_livingroom");
    ASSERT_TRUE(sc && sc->pet());
    for (int i = 0; i < 100 && sc->pet()->walking(); ++i) h->advance(100);
    sc->pet()->x = 600;  // out of the props' way
    sc->room->start_camera(false);
  }
  void camera(float x) {
    sc->room->position_camera(x);
    h->frames(1);
  }
  Vec2 screen(const platform::display::NodePtr& n, float dx = 0, float dy = 0) { return at(n, dx, dy); }
  // The point of the pet's touch boxes nearest their middle, with the pet at 240.
  Vec2 on_pet() {
    auto pet = sc->pet();
    pet->x = 240;
    h->frames(2);
    std::vector<Vec2> hits;
    for (float y = 300; y > 40; y -= 4)
      for (float x = 120; x < 360; x += 4)
        if (pet->touch_on_spine(x, y)) hits.push_back({x, y});
    EXPECT_FALSE(hits.empty()) << "the pet has a touch box on the screen";
    if (hits.empty()) return {0, 0};
    Vec2 mid{0, 0};
    for (auto& q : hits) mid = {mid.x + q.x / hits.size(), mid.y + q.y / hits.size()};
    Vec2 on = hits.front();
    for (auto& q : hits)
      if (std::hypot(q.x - mid.x, q.y - mid.y) < std::hypot(on.x - mid.x, on.y - mid.y)) on = q;
    return on;
  }
  // The fish tank with the camera at 200, its reports collected; `can` is where the finger takes the
  // food can, `water` the middle of the feeding zone.
  std::shared_ptr<sr::FishTank> tank;
  platform::display::NodePtr food;
  Vec2 can, water;
  std::vector<std::string> reports;
  void fish_tank() {
    tank = obj<sr::FishTank>("fish_tank");
    ASSERT_TRUE(tank);
    tank->params_.callback = [this](const std::string& k) { reports.push_back(k); };
    camera(200);
    food = (*tank->layers)["food"];
    can = screen(food, 0, -25);
    water = tank->local_to_content(25, -88.5f);
  }
  static platform::display::NodePtr item_of(lib_object::DisplayObject& o, const std::string& key) {
    auto it = o.items->find(key);
    return it == o.items->end() ? nullptr : it->second;
  }
};

TEST(SpaGlide, TheWayHomeTakesFiftyTimesTheLogOfTwiceTheDistance) {
  const struct {
    double d, ms;
  } cases[] = {{0, 0}, {0.5, 0}, {0.51, 0.99}, {100, 264.9}, {300, 319.8}};
  for (const auto& c : cases) EXPECT_NEAR(sr::park_glide_time(c.d), c.ms, 0.1) << c.d;
}

TEST_F(PropsTest, AQuickTapOnThePowderSpraysNothingWhileAPerfumeSpraysOnce) {
  camera(0);
  auto powder = obj<sr::SprayBottle>("baby_powder");
  auto perfume = obj<sr::SprayBottle>("perfume_1");
  ASSERT_TRUE(powder && perfume);
  for (auto& b : {powder, perfume}) {
    const auto p = screen(b, 0, -20);
    const std::int64_t f = ++finger;
    touch("began", p, f);
    h->advance(80);  // let go within the 150 ms lift
    touch("ended", p, f);
    h->advance(1500);
  }
  EXPECT_EQ(powder->bursts, 0);
  EXPECT_EQ(perfume->bursts, 1);
  // Held, the powder puffs every 600 ms, the perfume every 500 ms.
  for (auto& [b, period] : {std::pair{powder, 600}, std::pair{perfume, 500}}) {
    const int before = b->bursts;
    const auto p = screen(b, 0, -20);
    const std::int64_t f = ++finger;
    touch("began", p, f);
    h->advance(150 + 3 * period);
    touch("ended", p, f);
    EXPECT_NEAR(b->bursts - before, 3, 1) << b->name;
    h->advance(1500);
  }
}

TEST_F(PropsTest, ThePowderIsDeafWhileItGoesHomeAPerfumeIsCaughtAgain) {
  camera(0);
  for (const char* key : {"baby_powder", "perfume_3"}) {
    auto b = obj<sr::SprayBottle>(key);
    const auto p = screen(b, 0, -20);
    const std::int64_t f = ++finger;
    touch("began", p, f);
    h->advance(200);
    touch("moved", {p.x, p.y - 80}, f);
    touch("ended", {p.x, p.y - 80}, f);
    h->advance(100);  // on its way home
    ASSERT_TRUE(b->is_parking) << key;
    const auto now = screen(b, 0, -45);  // the bottle is still lifted
    const std::int64_t g = ++finger;
    touch("began", now, g);
    if (b->powder) EXPECT_TRUE(b->is_parking) << "the powder refuses the touch";
    else EXPECT_FALSE(b->is_parking) << "caught again";
    touch("ended", now, g);
    h->advance(2000);
    EXPECT_FALSE(b->is_parking);
    EXPECT_FLOAT_EQ(b->x, b->park_x);
  }
}

TEST_F(PropsTest, TheFishGrowsOnlyAfterTwoUnbrokenSecondsOfPouring) {
  fish_tank();
  const std::int64_t f = ++finger;
  touch("began", can, f);
  h->advance(200);
  touch("moved", {water.x, water.y + 25}, f);  // the can's centre over the water
  h->advance(1900);
  touch("moved", {water.x + 200, water.y}, f);  // out
  h->frames(2);
  touch("moved", {water.x, water.y + 25}, f);  // and back
  h->advance(1900);
  EXPECT_FALSE(tank->fish()->is_grown) << "the two seconds start again";
  h->advance(300);
  EXPECT_TRUE(tank->fish()->is_grown);
  touch("ended", {water.x, water.y + 25}, f);
  h->advance(1500);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "grow"), 1);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "start"), 2);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "stop"), 2);
  EXPECT_FLOAT_EQ(food->x, 65);
  EXPECT_FLOAT_EQ(food->y, 3);
}

TEST_F(PropsTest, ACanHeldWhenTheTankIsDisabledStillGoesHomeAndStopsPouring) {
  fish_tank();
  const std::int64_t f = ++finger;
  touch("began", can, f);
  h->advance(200);
  touch("moved", {water.x, water.y + 25}, f);
  ASSERT_EQ(reports, (std::vector<std::string>{"start"}));
  tank->enable(false);
  touch("moved", {water.x + 200, water.y + 25}, f);
  EXPECT_EQ(reports, (std::vector<std::string>{"start", "stop"})) << "out of the water it stops pouring";
  touch("ended", {water.x + 200, water.y + 25}, f);
  h->advance(1500);
  EXPECT_EQ(food->parent(), tank.get()) << "home in the tank";
  EXPECT_FLOAT_EQ(food->x, 65);
  EXPECT_FLOAT_EQ(food->y, 3);
  EXPECT_FALSE(tank->fish()->is_grown);
  // Disabled, the can at rest cannot be taken.
  const std::int64_t g = ++finger;
  touch("began", screen(food, 0, -25), g);
  touch("moved", {water.x, water.y + 25}, g);
  touch("ended", {water.x, water.y + 25}, g);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_FLOAT_EQ(food->x, 65);
}

TEST(SpaFishTank, TheFeedingZoneIsOverTheWater) {
  const struct {
    float x, y;
    bool in;
  } cases[] = {{25, -88.5f, true}, {-30, -128.5f, true}, {80, -48.5f, true}, {81, -88.5f, false}, {25, -47, false}, {25, -130, false}};
  for (const auto& c : cases) EXPECT_EQ(sr::FishTank::in_feeding_zone(c.x, c.y), c.in) << c.x << ", " << c.y;
}

TEST_F(PropsTest, OnlyTheDeskLampsSwitchOnCountsForTheChallenge) {
  auto lamp = obj<sr::SpaLight>("light_10");
  auto wall = obj<sr::SpaLight>("light_1");
  auto challenges = [this] {
    int n = 0;
    for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == "lamp_touch";
    return n;
  };
  lamp->toggle();
  EXPECT_FALSE(lamp->is_on);
  EXPECT_EQ(challenges(), 0) << "switching off counts nothing";
  lamp->toggle();
  EXPECT_EQ(challenges(), 1);
  wall->toggle();
  wall->toggle();
  EXPECT_EQ(challenges(), 1);
  // Off, the glow is invisible but still takes the touch that lights it.
  camera(0);
  wall->toggle();
  h->advance(200);
  EXPECT_FLOAT_EQ((*wall->layers)["light"]->alpha, 0);
  const auto p = screen(wall);
  h->tap_at(p.x, p.y);
  EXPECT_TRUE(wall->is_on);
}

TEST_F(PropsTest, ADisabledReceptionLetsTouchesThrough) {
  sc->enable(false);
  auto door = obj<sr::SpaDoor>("door_dentist");
  camera(0);
  const auto p = screen(door, 0, -60);
  h->tap_at(p.x, p.y);
  EXPECT_FALSE(door->opened);
  sc->enable(true);
  h->tap_at(p.x, p.y);
  EXPECT_TRUE(door->opened);
}

TEST_F(PropsTest, ATissueRisesBeforeItMovesAndWipesThePetWithOneStartAndOneEnd) {
  camera(0);
  auto box = obj<sr::HandkerchiefBox>("handkerchief_box");
  ASSERT_TRUE(box);
  std::vector<bool> picked;
  box->on_pick_up = [&](sr::HandkerchiefBox&, bool lifted, const platform::display::NodePtr&) { picked.push_back(lifted); };
  const auto p = screen(box, 0, -10);
  auto ev = [&](const char* phase, Vec2 q, std::int64_t f) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = q.x;
    e.y = q.y;
    e.id = f;
    return e;
  };
  // A second pull while the first tissue rises is ignored.
  const std::int64_t f = ++finger;
  touch("began", p, f);
  EXPECT_TRUE(item_of(*box, "tissue_1"));
  EXPECT_FALSE(box->touch_box(ev("began", p, ++finger)));
  EXPECT_EQ(box->tissue_cntr, 1);
  // Moved during the rise the tissue stays; let go, it still reports the release.
  auto t1 = item_of(*box, "tissue_1");
  const float x0 = t1->x;
  touch("moved", {p.x + 60, p.y}, f);
  EXPECT_FLOAT_EQ(t1->x, x0);
  touch("ended", {p.x + 60, p.y}, f);
  EXPECT_EQ(picked, (std::vector<bool>{false}));
  EXPECT_FALSE(item_of(*box, "tissue_1"));

  // Over the pet: one start; off and back within 200 ms raises nothing; let
  // go while the delayed end waits, the end comes once, at once.
  const std::optional<Vec2> on = on_pet();
  const Vec2 off{on->x, 40};
  const std::int64_t g = ++finger;
  touch("began", p, g);
  h->advance(200);  // risen
  ASSERT_EQ(picked.back(), true);
  touch("moved", *on, g);
  touch("moved", *on, g);
  EXPECT_EQ(count_action("handkerchief_start"), 1);
  touch("moved", off, g);
  h->advance(100);
  touch("moved", *on, g);
  h->advance(300);
  EXPECT_EQ(count_action("handkerchief_start"), 1);
  EXPECT_EQ(count_action("handkerchief_end"), 0);
  touch("moved", off, g);
  h->advance(100);
  touch("ended", off, g);
  EXPECT_EQ(count_action("handkerchief_end"), 1);
  h->advance(500);
  EXPECT_EQ(count_action("handkerchief_end"), 1) << "the pending end was dropped";
  EXPECT_EQ(count_action("handkerchief_start"), 1);
}

// The wiping sound this build lacks is put in the sound cache, so the mixer
// plays it on a real channel.
TEST_F(PropsTest, LeavingTheHallMidWipeStopsTheWipingSound) {
  camera(0);
  display_host::session()["sound"] = true;
  auto* m = &sounds::create();
  const auto wav = test_wav::fresh_dir("spa_tissue") / "wipe.wav";
  test_wav::write(wav, 20000);
  m->sounds["tissue_use"] = platform::audio::load(wav.string());
  ASSERT_TRUE(m->sounds["tissue_use"]);
  auto box = obj<sr::HandkerchiefBox>("handkerchief_box");
  ASSERT_TRUE(box);
  const Vec2 on = on_pet();
  const std::int64_t f = ++finger;
  touch("began", screen(box, 0, -10), f);
  h->advance(200);  // risen
  touch("moved", on, f);
  ASSERT_TRUE(box->sound_channel);
  const int ch = *box->sound_channel;
  ASSERT_TRUE(platform::audio::is_playing(ch));
  box->destroy();
  EXPECT_FALSE(platform::audio::is_playing(ch));
}

TEST_F(PropsTest, TheBambooIgnoresTouchesDuringItsChain) {
  auto bamboo = obj<sr::Bamboo>("bamboo");
  ASSERT_TRUE(bamboo);
  int bounces = 0;
  bamboo->callback = [&](const std::string& what) { bounces += what == "bounce"; };
  sc->pet()->x = 200;  // out of the way of the desk's props
  camera(240 - 645);  // the bamboo in the middle of the screen
  auto stalk = item_of(*bamboo, "stalk_2");
  const auto p = screen(stalk, 0, -40);
  h->tap_at(p.x, p.y);
  EXPECT_EQ(bounces, 1);
  EXPECT_TRUE(bamboo->is_bouncing);
  h->advance(300);
  h->tap_at(p.x, p.y);
  EXPECT_EQ(bounces, 1) << "mid-chain";
  h->advance(1500);
  EXPECT_FALSE(bamboo->is_bouncing);
  h->tap_at(p.x, p.y);
  EXPECT_EQ(bounces, 2);
}

TEST_F(PropsTest, TheTrashCanAndTheLaptopToggleAndRaiseNoGameAction) {
  sc->pet()->x = 200;  // out of the way of the desk's props
  camera(240 - 500);  // both on the screen
  for (const char* key : {"trash_can", "laptop"}) {
    SCOPED_TRACE(key);
    auto t = obj<sr::ToggleProp>(key);
    ASSERT_TRUE(t);
    std::vector<bool> told;
    t->callback = [&](bool opened) { told.push_back(opened); };
    const std::size_t before = heard_actions().size();
    const bool was = t->is_opened;  // the receptionist's typing may have opened the laptop
    const auto p = screen(t, 0, -15);
    h->tap_at(p.x, p.y);
    EXPECT_EQ(t->is_opened, !was);
    EXPECT_EQ((*t->layers)["opened"]->isVisible, !was);
    EXPECT_EQ((*t->layers)["closed"]->isVisible, was);
    h->advance(100);
    h->tap_at(p.x, p.y);
    EXPECT_EQ(t->is_opened, was);
    EXPECT_EQ(told, (std::vector<bool>{!was, was}));
    EXPECT_EQ(heard_actions().size(), before);
  }
  // The receptionist's typing opens the laptop, and an open laptop stays open.
  auto laptop = obj<sr::ToggleProp>("laptop");
  laptop->open(false, true);
  for (int i = 0; i < 2; ++i) {
    platform::input::bus().dispatch("start_particles", {{"which", "spa_typing"}});
    EXPECT_TRUE(laptop->is_opened);
  }
  platform::input::bus().dispatch("start_particles", {{"which", "something_else"}});
  EXPECT_TRUE(laptop->is_opened);
}

TEST_F(SpaTest, WithoutItsSheetTheFishTankHasNoFishAndStillFeeds) {
  AssetsOverlay without({{"images/spa/reception/fish/sprite_fish.json", std::nullopt}});
  auto* sc = enter("home_livingroom");
  ASSERT_TRUE(sc);
  auto tank = obj<sr::FishTank>("fish_tank");
  ASSERT_TRUE(tank && tank->fish());
  EXPECT_FALSE(tank->fish()->items->count("sprite"));
  EXPECT_TRUE(platform::log::contains("the fish's sheet images.spa.reception.fish.sprite_fish cannot be read"));
  tank->fish()->grow();
  tank->fish_move();
  h->advance(3000);
  EXPECT_TRUE(tank->fish()->is_grown);
}
