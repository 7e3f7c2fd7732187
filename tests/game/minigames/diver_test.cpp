// The diver: who takes whom by the creature table, fleeing, arriving and
// the limits; and rounds through the scene: the air on the bar, surfacing
// with and without a take, a bubble at a full tank, the low-air alarm,
// drowning, a continue at the island, a bite and two chests counted.
#include <set>

#include "game/minigames/bar/diver_creature.hpp"
#include "game/minigames/bar/minigame_diver.hpp"
#include "game/minigames/bar/minigame_diver_module.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "tests/game/minigames/menu_entry.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace dw = minigame_diver_module;
using minigame_diver::Diver;

namespace {

class DiverTest : public MinigameTest {
 protected:
  Diver* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Diver*>(s->game.object.get()) : nullptr;
  }
  dw::World* w = nullptr;
  dw::Creature* sub = nullptr;
  void start(bool from_menu = false) {
    if (from_menu) {
      ASSERT_TRUE(enter_from_menu(*h, 24));
      ASSERT_EQ(platform::scene::current_name(), "minigame_diver");
    } else {
      go("minigame_diver");
    }
    ASSERT_TRUE(game());
    w = dw::world();
    ASSERT_TRUE(w);
    sub = w->submarine.get();
    ASSERT_TRUE(sub);
  }
  // Puts a creature at (x, y) facing right, its eat point worked out.
  void place(dw::Creature& c, float x, float y) {
    c.x = x;
    c.y = y;
    c.rotation = 0;
    c.yScale = c.xScale;
    c.goto_(x, y);
    c.calc_touchpoint();
  }
  float bar() { return ui()->item("bar_fill")->xScale; }
  dw::CreaturePtr first(int id) {
    for (auto& c : w->creatures)
      if (c->id == id) return c;
    return nullptr;
  }
  // Moves the sea's creatures far from (x, y) so that none of them
  // answers in a test of the submarine.
  void clear_around() {
    for (auto& c : w->creatures) place(*c, w->X1 + 90, 300);
  }
};

}  // namespace

TEST_F(DiverTest, TheSeaItsTablesAndItsPopulation) {
  start();
  EXPECT_EQ(w->creatures.size(), 104u);
  EXPECT_EQ(w->sharks.size(), 3u);
  EXPECT_EQ(w->turtles.size(), 1u);
  EXPECT_GE(w->collectables.size(), 5u);
  EXPECT_LE(w->collectables.size(), 11u);
  std::set<int> xs;
  for (auto& c : w->collectables) {
    EXPECT_GE(c->y, 1400);
    xs.insert(static_cast<int>(std::lround(c->x + 10)) / 80);
  }
  EXPECT_EQ(xs.size(), w->collectables.size());  // one slot each
  EXPECT_EQ(dw::diver_scenery_layout(0, 0).size(), 63u);
  EXPECT_NEAR(sub->y, w->S + 10, 0.01);
  EXPECT_NEAR(sub->x, w->W / 2, 0.01);
  // A chest in about one refill of four.
  int chests = 0;
  for (int n = 0; n < 200; ++n) {
    dw::refill_pearls();
    for (auto& c : w->collectables) chests += c->id == 12;
  }
  EXPECT_GT(chests, 30);
  EXPECT_LT(chests, 75);
}

TEST_F(DiverTest, CanEatByTheCreatureTable) {
  start();
  clear_around();
  place(*sub, 1000, 800);
  // The grab point: 20 from the centre, 30 degrees below the heading.
  EXPECT_NEAR(sub->touchpoint_x, 1000 + 20 * std::cos(3.14159265 / 6), 0.01);
  EXPECT_NEAR(sub->touchpoint_y, 810, 0.01);
  auto shell = dw::spawn_diver_creature(9, std::nullopt, std::nullopt, sub->touchpoint_x + 24.9f, sub->touchpoint_y, 0.0,
                                        w->collectables_layer);
  EXPECT_EQ(sub->can_eat(*shell), "other");
  shell->x += 0.2f;
  EXPECT_EQ(sub->can_eat(*shell), "none");
  shell->x -= 5;
  shell->collect();
  EXPECT_EQ(sub->can_eat(*shell), "none");  // an empty shell
  EXPECT_EQ(sub->can_eat_at(sub->touchpoint_x, sub->touchpoint_y + 24, -1), "other");  // an air bubble

  // Bites at 14 (shark, scale 0.7) and 20 (big shark); hunts within 150 and 160.
  struct Case {
    int id;
    float d;
    const char* answer;
  } cases[] = {{7, 13.9f, "self"}, {7, 14.1f, "hunt"}, {8, 19.9f, "self"}, {8, 20.1f, "hunt"},
               {7, 149.9f, "hunt"}, {7, 150.1f, "none"}, {8, 155, "hunt"}, {8, 160.1f, "none"}};
  for (const auto& c : cases) {
    auto shark = first(c.id);
    ASSERT_TRUE(shark);
    place(*shark, 400, 900);
    place(*sub, shark->touchpoint_x + c.d, shark->touchpoint_y);
    EXPECT_EQ(sub->can_eat(*shark), c.answer) << c.id << " at " << c.d;
    EXPECT_EQ(shark->hunt_stage, std::string(c.answer) == "hunt" ? 1 : 0) << c.id << " at " << c.d;
    place(*shark, w->X1 + 90, 300);
    sub->can_eat(*shark);
  }
  // Fleeing fish speed up within 75 and calm down beyond 150; the tuna takes no notice.
  auto fish = first(2);
  place(*sub, 1000, 800);
  place(*fish, 1000 + 60, 800);
  const double calm = fish->speed;
  EXPECT_EQ(sub->can_eat(*fish), "run");
  EXPECT_NEAR(fish->speed, calm * 1.1, 1e-9);
  place(*fish, 1000 + 200, 800);
  EXPECT_EQ(sub->can_eat(*fish), "none");
  EXPECT_NEAR(fish->speed, calm, 1e-9);
  auto tuna = first(6);
  place(*tuna, 1010, 800);
  EXPECT_EQ(sub->can_eat(*tuna), "none");
  // A dead submarine takes nothing and is bitten by nothing.
  sub->is_dead = true;
  auto shark = first(8);
  place(*shark, 400, 900);
  place(*sub, shark->touchpoint_x, shark->touchpoint_y);
  EXPECT_EQ(sub->can_eat(*shark), "none");
  sub->is_dead = false;
}

TEST_F(DiverTest, FleeingArrivingAndTheLimits) {
  start();
  clear_around();
  auto fish = first(4);
  place(*sub, 1000, 700);
  place(*fish, 1000, 700);
  fish->run();
  EXPECT_FLOAT_EQ(fish->destination_x, 850);  // an equal x flees left
  fish->random_destination();
  EXPECT_LT(fish->destination_x, 1000);
  // Arrival: within 10 it stands still for that frame and picks a new goal.
  place(*fish, 600, 500);
  fish->destination_x = 605;
  fish->destination_y = 500;
  fish->move(1);
  EXPECT_FLOAT_EQ(fish->x, 600);
  EXPECT_FLOAT_EQ(fish->y, 500);
  EXPECT_FALSE(fish->destination_x == 605 && fish->destination_y == 500);
  // The submarine slides along its limits: S at the top, X0 on the left.
  place(*sub, w->X0 + 2, w->S + 1);
  sub->destination_x = w->X0 - 300;
  sub->destination_y = w->S - 300;
  sub->move(1);
  EXPECT_FLOAT_EQ(sub->x, w->X0 + 2);
  EXPECT_FLOAT_EQ(sub->y, w->S + 1);
  place(*sub, 1000, w->L - 1);
  sub->goto_(1300, w->L + 200);
  EXPECT_FLOAT_EQ(sub->destination_y, w->L);  // goto clamps to the sea
  sub->destination_y = w->L + 200;
  sub->move(1);
  EXPECT_GT(sub->x, 1000);
  EXPECT_FLOAT_EQ(sub->y, w->L - 1);
  // The jelly fish neither turns nor tilts.
  auto jelly = first(3);
  place(*jelly, 800, 600);
  jelly->goto_(700, 900);
  jelly->move(1);
  EXPECT_FLOAT_EQ(jelly->rotation, 0);
  // A shark meets the turtle: it flees and rests from checks.
  auto shark = first(7), turtle = first(13);
  place(*turtle, 1500, 1100);
  place(*shark, 1560, 1100);
  place(*sub, 300, w->S + 5);
  h->advance(20);
  EXPECT_GT(shark->skip_eat_check, 0);
  EXPECT_GT(shark->destination_x, 1560);
}

TEST_F(DiverTest, AirSurfacingBubblesAlarmDrowningContinueBiteAndChests) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 2);
  startup_globals().gamenetworks = true;
  lib_gamenetworks::reset();
  const double before = coins();
  start(/*from_menu=*/true);
  clear_around();
  auto* g = game();
  // Floating at the start: the tank stays full.
  h->advance(500);
  EXPECT_FLOAT_EQ(bar(), 1);
  EXPECT_FALSE(w->breath_due);
  // Under water the air drains 0.03 a second.
  place(*sub, 600, 600);
  h->advance(1000);
  EXPECT_NEAR(bar(), 0.97, 0.004);
  EXPECT_TRUE(w->breath_due);
  // A bubble taken: + its air.
  dw::new_air_bubble(1, sub->touchpoint_x, sub->touchpoint_y, 0);
  const float before_bubble = bar();
  h->advance(20);
  EXPECT_NEAR(bar(), before_bubble + 0.03, 0.002);
  // Surfacing without a take keeps the field.
  auto field = w->collectables;
  place(*sub, 600, w->S + 10);
  h->advance(50);
  EXPECT_FLOAT_EQ(bar(), 1);
  EXPECT_FALSE(w->breath_due);
  EXPECT_EQ(w->collectables, field);
  // A bubble at a full tank adds nothing.
  dw::new_air_bubble(2, sub->touchpoint_x, sub->touchpoint_y, 0);
  h->advance(20);
  EXPECT_FLOAT_EQ(bar(), 1);
  // Two chests taken: 100 points and two treasures; surfacing lays a new field.
  for (int n = 0; n < 2; ++n) {
    place(*sub, 300 + 400.f * n, 1300);
    auto chest = dw::spawn_diver_creature(12, std::nullopt, std::nullopt, sub->touchpoint_x, sub->touchpoint_y, 0.0,
                                          w->collectables_layer);
    w->collectables.push_back(chest);
    h->advance(20);
    EXPECT_EQ(chest->size, 0);
  }
  EXPECT_EQ(g->treasures, 2);
  EXPECT_EQ(w->score, 100);
  field = w->collectables;
  place(*sub, 600, w->S + 10);
  h->advance(50);
  EXPECT_NE(w->collectables, field);
  // Below 30 % the alarm is due 1.5 s later and again after it.
  place(*sub, 600, 700);
  ui()->item("bar_fill")->xScale = 0.29f;
  h->advance(50);
  EXPECT_TRUE(g->timers->count("running_out"));
  h->advance(1500);
  EXPECT_TRUE(g->timers->count("running_out"));
  ui()->item("bar_fill")->xScale = 0.5f;
  h->advance(50);
  EXPECT_FALSE(g->timers->count("running_out"));
  // Drowned: the bar never below 0.001, the fade, then the continue.
  ui()->item("bar_fill")->xScale = 0.0015f;
  h->advance(100);
  EXPECT_TRUE(sub->is_dead);
  EXPECT_FLOAT_EQ(bar(), 0.001f);
  h->advance(1600);
  ASSERT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  for (int i = 0; i < 60 && ui()->current_state != "game"; ++i) h->advance(50);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(g->paused);
  EXPECT_FLOAT_EQ(bar(), 1);
  EXPECT_FALSE(sub->is_dead);
  EXPECT_NEAR(sub->x, w->W / 2, 0.01);
  EXPECT_NEAR(sub->y, w->S + 10, 0.01);
  EXPECT_EQ(w->score, 100);
  // Bitten by the big shark: the life ends once.
  auto shark = first(8);
  place(*sub, 900, 900);
  place(*shark, sub->x - 45, sub->y - 10);
  shark->x = sub->x - (shark->touchpoint_x - shark->x);
  shark->y = sub->y - (shark->touchpoint_y - shark->y);
  shark->calc_touchpoint();
  shark->speed = 0.001;
  h->advance(20);
  EXPECT_TRUE(sub->is_dead);
  h->advance(1700);
  // Price 2 now, 1 diamond left: the results.
  h->advance(6000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_diver"), 100);
  EXPECT_EQ(coins() - before, 20);  // floor(100 x 20.2 / 100)
  // Leaving the scene sends the two chests as achievement steps.
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(300);
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_treasure_stalker"), 2);
}

TEST_F(DiverTest, MissingSheetDataAndSequencesAreNamed) {
  start();
  platform::log::clear();
  dw::World scratch;
  EXPECT_FALSE(dw::load_sheet(scratch, {"shark", "images/minigames/minigame_diver/none.png", "images.minigames.minigame_diver.none"}));
  EXPECT_TRUE(platform::log::contains("the sheet data images.minigames.minigame_diver.none of shark is missing"));
  EXPECT_TRUE(scratch.sheets.empty());
  // A sheet without "open_mouth": the fish keeps swimming and the line names it.
  auto fish = first(2);
  fish->set_sequence("open_mouth");
  EXPECT_TRUE(platform::log::contains("has no sequence open_mouth"));
  EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Sprite>(fish->image)->sequence(), "swim");
}

TEST_F(DiverTest, AResumeAfterALongPauseMovesOneFrameAtMost) {
  start();
  auto* g = game();
  auto fish = first(6);
  fish->goto_(fish->x + 1000, fish->y);
  h->advance(50);
  g->pause_callback();
  EXPECT_TRUE(w->game_paused);
  const float x = fish->x;
  h->advance(5000);
  EXPECT_FLOAT_EQ(fish->x, x);
  g->pause_callback();
  h->advance(1000.0 / 60);
  // One 60 Hz frame: about half a tick of its speed.
  EXPECT_LE(std::abs(fish->x - x), fish->speed * 0.6 + 1e-3);
}

// Only a finger that began on the sea steers: one dragged in from elsewhere
// leaves the submarine alone, and lifting the steering finger stops it.
TEST_F(DiverTest, OnlyAFingerThatBeganSteersTheSubmarine) {
  start();
  clear_around();
  place(*sub, 1000, 700);
  auto touch = [&](const char* phase, float x, float y) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = 7;
    return sub->touch(e);
  };
  EXPECT_TRUE(touch("moved", 20, 20));
  EXPECT_FLOAT_EQ(sub->destination_x, 1000);
  EXPECT_FLOAT_EQ(sub->destination_y, 700);
  touch("began", 20, 20);
  const float aimed_x = sub->destination_x;
  EXPECT_NE(aimed_x, 1000);
  touch("moved", 300, 20);
  EXPECT_GT(sub->destination_x, aimed_x);
  touch("ended", 300, 20);
  EXPECT_FLOAT_EQ(sub->destination_x, sub->x);
  EXPECT_FLOAT_EQ(sub->destination_y, sub->y);
  touch("moved", 20, 20);  // the lifted finger steers no more
  EXPECT_FLOAT_EQ(sub->destination_x, sub->x);
}
