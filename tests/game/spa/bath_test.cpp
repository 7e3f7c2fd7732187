// The bath room on the real loop: the water's temperature courses and what
// they raise, the window's steam and ice, the drop zone of the tub, the
// tools on the pet, the washing and drying loops, the water's colour, the
// light and the candle glow, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/character/lib_character.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/spa/spa_bath.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/spa/spa_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace sb = spa_bath;
using platform::display::Vec2;
using Json = nlohmann::json;

namespace {

// The phases a course of temperatures raises, as "phase@temp", and the steam's
// changes as "steam_on@temp" / "steam_off@temp".
std::vector<std::string> course(sb::TemperatureZones& z, std::vector<double> temps, bool forced_last = false) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < temps.size(); ++i) {
    auto r = z.step(temps[i - 1], temps[i], forced_last && i + 1 == temps.size());
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%g", temps[i]);
    if (!r.phase.empty()) out.push_back(r.phase + buf);
    if (r.steam) out.push_back((*r.steam ? "steam_on" : "steam_off") + std::string(buf));
  }
  return out;
}

std::vector<double> ramp(double from, double to, double step) {
  std::vector<double> v;
  for (double t = from; step > 0 ? t <= to : t >= to; t += step) v.push_back(t);
  return v;
}

}  // namespace

TEST(BathTemperature, CoursesRaiseEachPhaseOnceAndThresholdsKeepTheLastState) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> legs;  // courses run one after the other on one water
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"hot from 50", {ramp(50, 100, 1), {100, 100}}, {"steam_on@60", "start_boiling@80"}},
      {"cold from 50, then hot from 0", {ramp(50, 0, -1), ramp(0, 20, 1)}, {"start_freezing@20", "stop_freezing@20"}},
      {"both valves at 70", {{50, 70}, ramp(70, 50, -0.5)}, {"steam_on@70", "steam_off@60"}},
      // Cooled onto 20 and warmed again: the water thaws on the step past it.
      {"reversal on 20 from above", {ramp(50, 20, -1), {20, 21}}, {"start_freezing@20", "stop_freezing@21"}},
      {"reversal on 20 from below", {ramp(10, 20, 1), {20, 19}}, {"stop_freezing@20", "start_freezing@19"}},
      {"reversal on 80", {ramp(70, 80, 1), {80, 79, 80}}, {"steam_on@71", "start_boiling@80", "stop_boiling@79", "start_boiling@80"}},
      {"reversal on 60", {ramp(55, 60, 1), {60, 59}}, {"steam_on@60", "steam_off@59"}},
      {"standing on 80 keeps the boil", {{79, 80, 80, 80}}, {"start_boiling@80", "steam_on@80"}},
      {"reaching 80 from above stops it", {{79, 81, 80, 80}}, {"start_boiling@81", "steam_on@81", "stop_boiling@80"}},
  };
  for (const auto& c : cases) {
    sb::TemperatureZones z;
    // A tub starting below 20 is already frozen in these courses.
    if (c.legs.front().front() < 20) z.freezing = true;
    std::vector<std::string> got;
    for (const auto& leg : c.legs) {
      std::vector<double> l = leg;
      if (l.size() == 1) continue;
      auto part = course(z, l);
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(BathTemperature, AForcedStepRepeatsTheStartOfTheStateInForce) {
  sb::TemperatureZones z;
  course(z, ramp(50, 15, -1));
  EXPECT_EQ(course(z, {15, 15.5}, true), std::vector<std::string>{"start_freezing@15.5"});
  EXPECT_TRUE(course(z, {15.5, 16}).empty()) << "an ordinary step raises nothing";
  sb::TemperatureZones mid;
  EXPECT_TRUE(course(mid, {50, 50}, true).empty()) << "no state in force at 50";
  sb::TemperatureZones hot;
  course(hot, ramp(50, 90, 1));
  EXPECT_EQ(course(hot, {90, 89.5}, true), std::vector<std::string>{"start_boiling@89.5"});
  // Put in at 19.5 with the valves shut: the forced half degree lands on 20,
  // still freezing, and the next step up thaws the water.
  sb::TemperatureZones onto;
  course(onto, ramp(50, 15, -1));
  course(onto, ramp(15, 19.5, 0.5));
  EXPECT_EQ(course(onto, {19.5, 20}, true), std::vector<std::string>{"start_freezing@20"});
  EXPECT_EQ(course(onto, {20, 20.5}), std::vector<std::string>{"stop_freezing@20.5"});
}

class BathTest : public SpaTest {
 protected:
  sb::SpaBath* game = nullptr;
  void SetUp() override {
    SpaTest::SetUp();
    record("temperature_event");
    record("post_install_event");
    home_lib_interface::new_interface({{"current_scene", "spa_reception"}});
  }
  sb::SpaBath* open_room() {
    EXPECT_TRUE(platform::scene::goto_scene("spa_bath"));
    h->advance(300);
    auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_bath"));
    game = sc ? dynamic_cast<sb::SpaBath*>(sc->game.get()) : nullptr;
    return game;
  }
  std::shared_ptr<sb::Bathtub> tub() { return game->bath(); }
  Vec2 screen(const platform::display::NodePtr& n) { return n->parent()->local_to_content(n->x, n->y); }
  void tap(Vec2 p) {
    const std::int64_t f = ++finger;
    touch("began", p, f);
    touch("ended", p, f);
  }
  void valve(const char* key) { tap(screen(tub()->item(key))); }
  std::vector<std::string> phases() {
    std::vector<std::string> out;
    for (auto& e : heard["temperature_event"]) out.push_back(e.value("phase", ""));
    return out;
  }
  // A screen point in the middle of the pet's head box (or, with `head`
  // false, of the other boxes) where a finger reaches the pet's pictures.
  std::optional<Vec2> pet_point(bool head) {
    auto p = game->character;
    const auto b = p->content_bounds();
    float sx = 0, sy = 0;
    int n = 0;
    for (float y = b.yMin; y <= b.yMax; y += 2)
      for (float x = b.xMin; x <= b.xMax; x += 2) {
        const bool on_head = p->touch_on_spine(x, y, true);
        if (!(head ? on_head : (!on_head && p->touch_on_spine(x, y)))) continue;
        std::vector<platform::display::NodePtr> hits;
        platform::display::stage().root().collect_hits(x, y, hits);
        bool reached = false;
        for (auto& h : hits)
          for (auto* a = h.get(); a && !reached; a = a->parent()) reached = a == p.get();
        if (!reached) continue;
        sx += x, sy += y, ++n;
      }
    if (!n) return std::nullopt;
    const Vec2 c{sx / n, sy / n};
    if (head ? !p->touch_on_spine(c.x, c.y, true) : !p->touch_on_spine(c.x, c.y)) return std::nullopt;
    return c;
  }
  // Fills the tub: the hot valve runs until the water stands full, then shuts.
  void fill_tub() {
    valve("valve_hot");
    h->advance(1700);
    valve("valve_hot");
    h->advance(100);
  }
  void seat_in_tub() {
    ASSERT_TRUE(game->put_in_shower(true));
    h->frames(2);
  }
  // Drags a tool so that `point` (the tool's position moved by its working
  // offset) passes over `target` `moves` times, then lets go.
  void rub(const std::string& key, Vec2 target, int moves, bool release = true, std::int64_t* held = nullptr) {
    auto t = game->tool(key);
    const Vec2 start = screen(t);
    const std::int64_t f = held && *held ? *held : ++finger;
    if (!held || !*held) {
      touch("began", start, f);
      h->advance(200);
    }
    // The tool follows the finger at its grip; it works 30 above its place.
    for (int i = 0; i < moves; ++i) {
      const Vec2 want{target.x + (i % 2 ? 0.5f : -0.5f), target.y + 30};
      touch("moved", {want.x + t->offset_x, want.y + t->offset_y}, f);
    }
    if (held) *held = f;
    if (release) touch("ended", {target.x, target.y + 30}, f);
  }
};

TEST_F(BathTest, TheRoomIsBuiltWithItsToolsAndStartsLowClearAndAtFifty) {
  ASSERT_TRUE(open_room());
  for (const char* k : {"floor", "wall", "wall_left", "wall_right", "window", "curtain", "hanger", "sponge_1", "sponge_3", "switch",
                        "bath", "drawer", "toy_1", "toy_3", "shampoo_1", "shampoo_3", "towels_base", "towel_1", "towel_3",
                        "carpet", "stones", "plant", "candle_1", "candle_2", "darkness", "interface", "character"})
    EXPECT_TRUE(game->item(k)) << k;
  auto b = tub();
  EXPECT_FALSE(b->full);
  EXPECT_EQ(b->color, "shampoo_0");
  EXPECT_DOUBLE_EQ(b->get_temperature(), 50);
  auto pointer = (*std::static_pointer_cast<sb::Thermometer>(b->item("thermometer"))->items)["pointer"];
  EXPECT_FLOAT_EQ(pointer->rotation, 0) << "upright at 50";
  EXPECT_EQ(game->character->current_state, "floor");
  EXPECT_FLOAT_EQ(game->character->x, 255);
  EXPECT_FLOAT_EQ(game->character->y, 272);
  EXPECT_EQ(analytics("spa_visited", "spa_room", "Bath"), 1);
  // The blind stands at one of its six heights.
  const float light = game->window()->get_light();
  EXPECT_NEAR(std::round(light * 5), light * 5, 1e-4);
}

TEST_F(BathTest, TheHotValveWarmsTheWaterStepByStepAndTheColdOneFreezesIt) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  valve("valve_hot");
  EXPECT_DOUBLE_EQ(b->get_temperature(), 51) << "the first step comes at once";
  h->advance(950);
  EXPECT_TRUE(b->steam_on) << b->get_temperature();
  h->advance(2100);
  ASSERT_EQ(phases(), std::vector<std::string>{"start_boiling"});
  EXPECT_EQ(heard["temperature_event"][0]["temp"], 80);
  EXPECT_EQ(heard["temperature_event"][0]["from"], 79);
  EXPECT_DOUBLE_EQ(b->steam_rate, 5);
  h->advance(3000);
  EXPECT_DOUBLE_EQ(b->get_temperature(), 100);
  auto pointer = (*std::static_pointer_cast<sb::Thermometer>(b->item("thermometer"))->items)["pointer"];
  EXPECT_FLOAT_EQ(pointer->rotation, 125);
  EXPECT_EQ(phases().size(), 1u) << "held at 100 raises nothing";
  // Cold alone from 100 down past 80, 60 and to 20.
  valve("valve_hot");
  heard["temperature_event"].clear();
  valve("valve_cold");
  h->advance(8100);
  ASSERT_EQ(phases(), (std::vector<std::string>{"stop_boiling", "start_freezing"}));
  EXPECT_EQ(heard["temperature_event"][1]["temp"], 20);
  EXPECT_EQ(heard["temperature_event"][1]["from"], 21);
  EXPECT_FALSE(b->is_frozen);
  h->advance(720);
  EXPECT_TRUE(b->is_frozen) << "the faucet ices 700 ms later";
  EXPECT_FALSE(b->item("running_water")->isVisible && b->item("running_water")->alpha > 0.5f) << "it only drips";
  h->advance(4100);
  EXPECT_EQ(b->cubes().size(), 40u);
  EXPECT_EQ(b->freeze_starts, 1);
  // Warmed from 0: thawed on the step onto 20, the water runs 600 ms later and the cubes melt.
  valve("valve_cold");
  heard["temperature_event"].clear();
  valve("valve_hot");
  h->advance(2100);
  ASSERT_EQ(phases(), std::vector<std::string>{"stop_freezing"});
  EXPECT_EQ(heard["temperature_event"][0]["temp"], 20);
  h->advance(650);
  EXPECT_FALSE(b->is_frozen);
  h->advance(1500);
  EXPECT_TRUE(b->cubes().empty());
}

// The cubes grow in the freezing water: shutting the cold valve mid-wave
// neither ends the wave nor melts what floats; the tub stays frozen.
TEST_F(BathTest, ShuttingTheColdValveMidWaveStillGrowsAllFortyCubes) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  valve("valve_cold");
  h->advance(3100 + 720 + 1000);
  ASSERT_TRUE(b->is_frozen);
  const std::size_t floating = b->cubes().size();
  ASSERT_GT(floating, 0u);
  ASSERT_LT(floating, 40u);
  valve("valve_cold");
  h->advance(4100);
  EXPECT_EQ(b->cubes().size(), 40u);
  EXPECT_TRUE(b->is_frozen);
  EXPECT_TRUE(b->cubes_in_water);
}

TEST_F(BathTest, BothValvesReturnTheWaterToFiftyAndAShortRunNeverFills) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  valve("valve_hot");
  h->frames(2);
  valve("valve_hot");  // shut within 75 ms
  h->advance(500);
  EXPECT_FALSE(b->full);
  b->temperature = 70;
  b->zones.steaming = true;
  b->steam_on = true;
  valve("valve_hot");
  valve("valve_cold");
  h->advance(2300);
  EXPECT_FALSE(b->steam_on) << "the steam stops on the step from 60.5 to 60";
  h->advance(2300);
  EXPECT_DOUBLE_EQ(b->get_temperature(), 50);
  valve("valve_hot");
  valve("valve_cold");
  b->temperature = 70;
  h->advance(1000);
  EXPECT_DOUBLE_EQ(b->get_temperature(), 70) << "closed valves keep the temperature";
}

TEST_F(BathTest, APetPutIntoAFullTubReannouncesTheColdAndFillingStartsTheShowerTask) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  seat_in_tub();
  EXPECT_EQ(game->character->current_state, "shower");
  EXPECT_EQ(game->character->parent(), b->layer("character").get());
  EXPECT_TRUE(heard["temperature_event"].empty()) << "a low tub that never ran raises nothing";
  int began = 0;
  auto count = [&] {
    began = 0;
    for (auto& e : heard["daily_challenge"]) began += e.value("task", "") == "shower_event" && e.value("mode", "") == "began";
    return began;
  };
  EXPECT_EQ(count(), 0) << "an empty tub sends no shower_event";
  fill_tub();
  EXPECT_TRUE(b->full);
  EXPECT_EQ(count(), 1) << "the water arrived while the pet sat in it";
  // Out and in again at 15 degrees with the valves closed: the freeze is announced again.
  game->reset_character();
  b->temperature = 15;
  b->zones.freezing = true;
  heard["temperature_event"].clear();
  seat_in_tub();
  ASSERT_EQ(phases(), std::vector<std::string>{"start_freezing"});
  EXPECT_EQ(heard["temperature_event"][0]["from"], 15);
  EXPECT_DOUBLE_EQ(b->get_temperature(), 15.5);
  EXPECT_EQ(b->freeze_starts, 0) << "no new ice animation";
  EXPECT_TRUE(game->bad_water());
}

// Cooled onto 20 and iced, then the pet is put in with the valves shut: the
// half degree up thaws the faucet along with the announcement.
TEST_F(BathTest, APetPutInOnTheFreezingMarkThawsTheIcedFaucet) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  fill_tub();
  b->temperature = 20;
  b->zones.freezing = true;
  b->freeze(true);
  h->advance(800);
  ASSERT_TRUE(b->is_frozen);
  heard["temperature_event"].clear();
  seat_in_tub();
  ASSERT_EQ(phases(), std::vector<std::string>{"stop_freezing"});
  h->advance(650);
  EXPECT_FALSE(b->is_frozen) << "warm water under an iced faucet";
}

TEST_F(BathTest, TheDropZoneOfTheTubIsOpenAtItsEdgesAndEachCrossingIsAnnouncedOnce) {
  ASSERT_TRUE(open_room());
  const Vec2 t = screen(tub());
  struct Case {
    float dx, dy;
    bool in;
  };
  const Case cases[] = {{0, -71, true}, {-70, -100, false}, {-69.5f, -100, true}, {60, -100, false}, {59.5f, -100, true},
                        {0, -70, false}};
  for (const auto& c : cases) EXPECT_EQ(game->over_tub(t.x + c.dx, t.y + c.dy), c.in) << c.dx << "," << c.dy;
  auto p = game->character;
  p->current_state = "air";
  game->layer("drag")->insert(p);
  heard["stats_update"].clear();
  game->character_touch({{"phase", "began"}, {"x", 0}, {"y", 0}, {"id", 1}});
  const std::pair<float, float> path[] = {{300, 150}, {t.x, 150}, {t.x + 2, 150}, {300, 150}, {301, 150}, {t.x, 160}};
  for (auto [x, y] : path) game->character_touch({{"phase", "moved"}, {"x", x}, {"y", y}, {"id", 1}});
  EXPECT_EQ(actions(), (std::vector<std::string>{"hanging_drop_start", "hanging_drop_end", "hanging_drop_start"}));
  game->character_touch({{"phase", "ended"}, {"x", t.x}, {"y", 160}, {"id", 1}});
  p->current_state = "floor";  // the pet's own handling lands it
  h->frames(2);
  EXPECT_EQ(p->current_state, "shower") << "seated through the gate";
  EXPECT_TRUE(p->fields.value("in_shower", false));
}

TEST_F(BathTest, ALiftOutOfTheTubEndsTheShowerAndLandsOnTheFloor) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  auto head = pet_point(true);
  ASSERT_TRUE(head);
  const std::int64_t f = ++finger;
  touch("began", *head, f);
  touch("moved", {head->x, head->y - 4}, f);
  EXPECT_EQ(game->character->current_state, "shower") << "a short stroke keeps it in";
  EXPECT_TRUE(game->pet_wet()) << "a stroke on the head in a full tub wets it";
  touch("moved", {head->x, head->y - 12}, f);
  EXPECT_EQ(game->character->current_state, "air");
  int ended = 0;
  for (auto& e : heard["daily_challenge"]) ended += e.value("task", "") == "shower_event" && e.value("mode", "") == "ended";
  EXPECT_EQ(ended, 1);
  touch("moved", {400, 150}, f);
  touch("ended", {400, 150}, f);
  h->advance(1500);
  EXPECT_EQ(game->character->current_state, "floor");
  EXPECT_NEAR(game->character->y, 272, 0.5) << "back on the floor line";
  seat_in_tub();
  int began = 0;
  for (auto& e : heard["daily_challenge"]) began += e.value("task", "") == "shower_event" && e.value("mode", "") == "began";
  EXPECT_EQ(began, 2) << "a second bath sends the task again";
}

// Seated in a tub that never ran and lifted out again: the tub filling later,
// with the pet on the floor, counts no shower.
TEST_F(BathTest, APetLiftedFromAnEmptyTubIsNotBathingWhenTheTubFillsLater) {
  ASSERT_TRUE(open_room());
  seat_in_tub();
  auto head = pet_point(true);
  ASSERT_TRUE(head);
  const std::int64_t f = ++finger;
  touch("began", *head, f);
  touch("moved", {head->x, head->y - 12}, f);
  ASSERT_EQ(game->character->current_state, "air");
  touch("moved", {400, 150}, f);
  touch("ended", {400, 150}, f);
  h->advance(1500);
  ASSERT_EQ(game->character->current_state, "floor");
  EXPECT_FALSE(game->character->fields.value("in_shower", false));
  fill_tub();
  int shower = 0;
  for (auto& e : heard["daily_challenge"]) shower += e.value("task", "") == "shower_event";
  EXPECT_EQ(shower, 0) << "no shower began or ended for a pet that never sat in water";
}

TEST_F(BathTest, AStrokeAcrossTheHeadThatRisesTooLittleLeavesThePetSeated) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  auto head = pet_point(true);
  ASSERT_TRUE(head);
  const std::int64_t f = ++finger;
  // More than 10 px from the start, but only 5 px up: no lift.
  touch("began", *head, f);
  touch("moved", {head->x + 20, head->y - 5}, f);
  touch("ended", {head->x + 20, head->y - 5}, f);
  h->advance(1500);
  EXPECT_EQ(game->character->current_state, "shower");
  EXPECT_EQ(game->character->parent(), tub()->layer("character").get()) << "still sitting in the water";
  int ended = 0;
  for (auto& e : heard["daily_challenge"]) ended += e.value("task", "") == "shower_event" && e.value("mode", "") == "ended";
  EXPECT_EQ(ended, 0);
}

TEST_F(BathTest, TheSpongeWashesOnlyTheHeadInTheTubAndTheTowelDriesOnTheFloor) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  auto body = pet_point(false);
  auto head = pet_point(true);
  ASSERT_TRUE(head);
  heard["stats_update"].clear();
  if (body) {
    rub("sponge_1", *body, 3);
    h->advance(2000);  // back on its hook
    EXPECT_EQ(count_action("spa_shampooing"), 0) << "the body does not count";
  }
  rub("sponge_1", *head, 3);
  EXPECT_EQ(count_action("spa_shampooing"), 1);
  int soaps = 0;
  for (auto& e : heard["daily_challenge"]) soaps += e.value("task", "") == "use_soap";
  EXPECT_EQ(soaps, 1) << "once a pick-up";
  h->advance(1500);
  // The towel in the tub does nothing; on the floor it dries.
  heard["stats_update"].clear();
  rub("towel_1", *head, 3);
  EXPECT_EQ(count_action("spa_towel_drying"), 0);
  h->advance(1500);
  game->reset_character();
  h->frames(2);
  auto fb = pet_point(false);
  ASSERT_TRUE(fb);
  rub("towel_2", *fb, 3);
  EXPECT_EQ(count_action("spa_towel_drying"), 1);
}

TEST_F(BathTest, APauseEndsTheWashingLoopAndRubsDuringTheLoopOrStopAreIgnored) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  auto p = game->character;
  heard["stats_update"].clear();
  game->character_action("cleaning");
  game->character_action("cleaning");
  EXPECT_EQ(actions(), (std::vector<std::string>{"spa_shampooing"}));
  // Rubbing on: the start's end asks for the loop, and each loop's end for another.
  for (int i = 0; i < 4; ++i) {
    h->advance(200);
    game->character_action("cleaning");
  }
  for (int i = 0; i < 40 && count_action("spa_shampooing_loop") < 1; ++i) {
    h->advance(200);
    game->character_action("cleaning");
  }
  EXPECT_GE(count_action("spa_shampooing_loop"), 1);
  EXPECT_EQ(count_action("spa_shampooing"), 1) << "never a second start while rubbing";
  // A pause longer than 250 ms: the loop ends with the stop.
  for (int i = 0; i < 60 && count_action("spa_shampooing_stop") == 0; ++i) h->advance(100);
  EXPECT_EQ(count_action("spa_shampooing_stop"), 1);
  // A rub while the stop is still the pet's action is ignored.
  p->curr_action = "spa_shampooing_stop";
  const auto before = actions().size();
  game->character_action("cleaning");
  EXPECT_EQ(actions().size(), before);
  EXPECT_FALSE(game->dragging_sponge);
}

TEST_F(BathTest, TwoHundredTowelRubsLeaveThePetDrippingAndTheNextDriesIt) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  game->set_character_wet(true);
  EXPECT_TRUE(game->pet_wet());
  game->reset_character();
  game->drying_cntr = 0;
  auto fb = pet_point(false);
  ASSERT_TRUE(fb);
  std::int64_t f = 0;
  rub("towel_1", *fb, 200, false, &f);
  EXPECT_EQ(game->drying_cntr, 200);
  EXPECT_TRUE(game->pet_wet());
  rub("towel_1", *fb, 1, true, &f);
  EXPECT_EQ(game->drying_cntr, 0);
  EXPECT_FALSE(game->pet_wet());
}

// Each shampoo held over the tub opens and pours from its drawn mouth: the
// drops' emitter lies on the opened bottle as drawn.
TEST_F(BathTest, EachShampooPoursFromItsDrawnMouth) {
  ASSERT_TRUE(open_room());
  fill_tub();
  const Vec2 over = screen(tub());
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    auto t = game->tool("shampoo_" + std::to_string(id));
    ASSERT_TRUE(t);
    const std::int64_t f = ++finger;
    touch("began", screen(t), f);
    h->advance(300);
    const Vec2 to{over.x + 30, over.y - 90};
    for (int i = 0; i < 2; ++i) touch("moved", {to.x + t->offset_x + static_cast<float>(i), to.y + t->offset_y}, f);
    h->advance(500);
    auto e = platform::particles::find_emitter("E_BATH_SHAMPOO_PARTICLES_" + std::to_string(id));
    ASSERT_TRUE(e && e->parent());
    EXPECT_TRUE(e->is_active()) << "pouring over the tub";
    const Vec2 mouth = e->parent()->local_to_content(e->x, e->y);
    EXPECT_GT(test_support::drawn_alpha(*t->items->at("opened"), mouth, 4), 0.5f)
        << "the drops start at (" << mouth.x - screen(t).x << ", " << mouth.y - screen(t).y << ") from the bottle's foot";
    touch("ended", to, f);
    h->advance(1500);
  }
}

TEST_F(BathTest, TenDropsOfOneShampooTurnTheWaterAndCountsAreKeptPerColour) {
  ASSERT_TRUE(open_room());
  auto b = tub();
  auto drop = [&](int n, int times, bool pos = true) {
    for (int i = 0; i < times; ++i) {
      Json e = {{"typeName", "P_BATH_SHAMPOO_PARTICLES_" + std::to_string(n)}};
      if (pos) e["x"] = 100, e["y"] = 200;
      game->check_water_color(e);
    }
  };
  drop(1, 12);
  EXPECT_EQ(b->color, "shampoo_0") << "drops into an empty tub count for nothing";
  fill_tub();
  drop(1, 9);
  drop(3, 9);
  EXPECT_EQ(b->color, "shampoo_0");
  drop(3, 1);
  EXPECT_EQ(b->color, "shampoo_3") << "the first to ten wins";
  drop(1, 1);
  EXPECT_EQ(b->color, "shampoo_3") << "and both counts were cleared";
  drop(3, 20);
  EXPECT_EQ(b->color, "shampoo_3") << "a colour the water has counts for nothing";
  // Running water clears coloured water: one report every 150 ms, ten reports later it is clear.
  valve("valve_cold");
  h->advance(1550);
  EXPECT_EQ(b->color, "shampoo_0");
  const int reports = b->clear_reports;
  EXPECT_GE(reports, 10);
  h->advance(600);
  EXPECT_EQ(b->clear_reports, reports) << "the reports stop at the colour change";
}

TEST_F(BathTest, TheWindowSteamsAndIcesAndClearsAtTheirRates) {
  ASSERT_TRUE(open_room());
  auto w = game->steam();
  ASSERT_TRUE(w);
  struct Case {
    const char* first;
    float alpha;
    const char* then;
    double ms;  // to reach the end value
    bool steam;
  };
  const Case cases[] = {{"hot", 0.4f, "normal", 1000, true}, {"cold", 1, "normal", 2500, false}, {"hot", 0.5f, "hot", 2500, true}};
  for (const auto& c : cases) {
    auto node = c.steam ? std::static_pointer_cast<platform::display::Node>(w->snapshot) : w->ice_flowers;
    w->temperature_change(c.first);
    const int listeners = w->wipe_listeners_added;
    w->cancel_transition(c.steam ? "steam" : "ice");
    node->alpha = c.alpha;
    w->temperature_change(c.then);
    const float end = std::string(c.then) == "hot" ? 1.0f : 0.0f;
    h->advance(c.ms - 100);
    EXPECT_NE(node->alpha, end) << c.first << " " << c.then;
    h->advance(200);
    EXPECT_FLOAT_EQ(node->alpha, end) << c.first << " " << c.then;
    if (std::string(c.then) == "hot") { EXPECT_TRUE(w->wipe_listening && w->wipe_listeners_added == listeners + 1); }
    w->temperature_change("normal");
    h->advance(3000);
  }
}

TEST_F(BathTest, WipesMarkTheSteamOneSqueakAtATimeAndSurviveAReboil) {
  ASSERT_TRUE(open_room());
  auto w = game->steam();
  w->temperature_change("hot");
  h->advance(5100);
  const Vec2 c = screen(w->snapshot);
  const std::int64_t f = ++finger;
  touch("began", c, f);
  touch("moved", {c.x + 3, c.y}, f);
  touch("moved", {c.x + 3, c.y}, f);  // held still: no mark
  touch("moved", {c.x + 6, c.y + 2}, f);
  touch("ended", {c.x + 6, c.y + 2}, f);
  EXPECT_EQ(w->marks, 3);
  EXPECT_LE(w->squeaks, 1) << "one squeak at a time";
  // A finger that began on the wall beside the pane wipes as soon as it slides onto it.
  const std::int64_t g = ++finger;
  touch("began", {c.x - 100, c.y}, g);
  touch("moved", {c.x - 10, c.y}, g);
  touch("moved", {c.x - 14, c.y}, g);
  touch("ended", {c.x - 14, c.y}, g);
  EXPECT_EQ(w->marks, 5);
  w->temperature_change("normal");
  h->advance(1000);
  w->temperature_change("hot");
  h->advance(100);
  EXPECT_EQ(w->marks, 5) << "boiling again before the clearing ended keeps the wiped places";
  w->temperature_change("normal");
  h->advance(2600);
  EXPECT_EQ(w->marks, 0) << "a full fade clears the marks";
  EXPECT_FALSE(w->wipe_listening);
}

TEST_F(BathTest, TheSwitchSpeaksOnlyWithADarkBlindAndTheCandlesCutAGlow) {
  ASSERT_TRUE(open_room());
  auto sw = game->light_switch();
  auto win = game->window();
  for (auto [cover, speaks] : {std::pair{0.8f, true}, std::pair{0.6f, false}}) {
    win->set_cover(54 * cover);
    heard["stats_update"].clear();
    tap(screen(sw));
    const bool on = sw->switched_on.value_or(false);
    EXPECT_EQ(count_action(on ? "turn_light_on" : "turn_light_off"), speaks ? 1 : 0) << cover;
  }
  // The light off, both candles lit: the larger glow between them.
  if (sw->switched_on.value_or(false)) tap(screen(sw));
  auto c1 = std::static_pointer_cast<spa_items::Candle>(game->item("candle_1"));
  auto c2 = std::static_pointer_cast<spa_items::Candle>(game->item("candle_2"));
  ASSERT_TRUE(c1->is_on && c2->is_on);
  auto rect = game->item("darkness");
  const float h320 = rect->height() / 320;
  EXPECT_TRUE(game->darkness()->isVisible);
  EXPECT_NEAR(*rect->get_number("effect.aperture"), 0.22 * h320, 1e-4);
  // A round glow: the iris weighs the picture's x by this ratio, so the hole
  // reaches as many points across as up and down (not a tall band over the tub).
  EXPECT_NEAR(*rect->get_number("effect.aspectRatio"), rect->width() / rect->height(), 1e-4);
  // Blowing one out moves the glow and shrinks it in 100 ms, redrawn each frame meanwhile.
  heard["stats_update"].clear();
  tap(screen(c1));
  EXPECT_TRUE(game->darkness_every_frame);
  h->advance(150);
  EXPECT_NEAR(*rect->get_number("effect.aperture"), 0.2 * h320, 1e-4);
  EXPECT_FALSE(game->darkness_every_frame);
  EXPECT_EQ(count_action("spa_floor_touch_candle_off"), 1);
  // The glow stands 50 points above the candle still lit.
  const Vec2 lit = c2->parent()->local_to_content(c2->x, c2->y);
  const Vec2 corner = game->darkness()->local_to_content(-rect->width() / 2, -rect->height() / 2);
  EXPECT_NEAR(corner.x + *rect->get_number("effect.center.0") * rect->width(), lit.x, 0.01);
  EXPECT_NEAR(corner.y + *rect->get_number("effect.center.1") * rect->height(), lit.y - 50, 0.01);
  // The second closes it in 50 ms and takes the flicker away.
  tap(screen(c2));
  h->advance(80);
  EXPECT_FALSE(rect->effect().has_value());
  EXPECT_FALSE(game->darkness()->effect().has_value());
  // At night the blind changes nothing.
  game->daytime = 2;
  win->set_cover(-54);
  game->set_darkness();
  EXPECT_FLOAT_EQ(game->layer("darkness")->alpha, 1);
}

TEST_F(BathTest, BadInputIsNamedAndChangesNothing) {
  for (const Json& v : {Json("night"), Json(3), Json()}) {
    lib_stats::set_game_data("daytime", v);
    ASSERT_TRUE(open_room());
    EXPECT_EQ(game->daytime, 1) << v.dump();
    platform::scene::goto_scene("spa_reception");
    h->advance(300);
  }
  ASSERT_TRUE(open_room());
  heard["stats_update"].clear();
  seat_in_tub();
  heard["stats_update"].clear();
  platform::input::bus().dispatch("temperature_event", {{"phase", "melting"}, {"temp", 30}});
  EXPECT_FALSE(game->bad_water());
  EXPECT_TRUE(actions().empty());
  platform::input::bus().dispatch("start_particles", Json::object());
  fill_tub();
  auto b = tub();
  for (const char* t : {"P_BATH_SHAMPOO_PARTICLES_12", "P_BATH_SHAMPOO_PARTICLES_", "P_OTHER"})
    for (int i = 0; i < 12; ++i) game->check_water_color({{"typeName", t}, {"x", 1}, {"y", 1}});
  EXPECT_EQ(b->color, "shampoo_0");
  EXPECT_FALSE(game->slot_point("no_such_slot", 0.4f)) << "a skeleton without the slot gives no point";
  const auto log = platform::log::recent();
  auto said = [&](const std::string& needle) {
    for (const auto& l : log)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("daytime is \"night\""));
  EXPECT_TRUE(said("daytime is 3"));
  EXPECT_TRUE(said("daytime is null"));
  EXPECT_TRUE(said("unknown phase \"melting\""));
  EXPECT_TRUE(said("start_particles without `which`"));
  EXPECT_TRUE(said("P_BATH_SHAMPOO_PARTICLES_12 is no shampoo drop"));
}

TEST_F(BathTest, ToysGoIntoTheWaterFromAboveTheTubAndBackToTheDrawerFromBeside) {
  ASSERT_TRUE(open_room());
  auto d = std::static_pointer_cast<sb::ToyDrawer>(game->item("drawer"));
  d->open_drawer(true, true);
  h->frames(1);
  auto toy = std::static_pointer_cast<sb::Toy>(game->item("toy_2"));
  const Vec2 t = screen(tub());
  auto carry_to = [&](const std::shared_ptr<sb::Toy>& ty, Vec2 to, std::function<void()> meanwhile = {}) {
    const std::int64_t f = ++finger;
    touch("began", screen(ty), f);
    h->advance(200);
    if (meanwhile) meanwhile();
    touch("moved", {to.x + ty->offset_x, to.y + ty->offset_y}, f);
    touch("ended", {to.x + ty->offset_x, to.y + ty->offset_y}, f);
  };
  carry_to(toy, {t.x, t.y - 40});
  EXPECT_TRUE(toy->is_parking);
  h->advance(2000);
  EXPECT_EQ(toy->parent(), tub()->layer("toys").get()) << "it lies in the water";
  EXPECT_FALSE(toy->is_parking);
  EXPECT_EQ(count_action("pick_up_toy"), 1);
  // Beside the tub the next toy flies back into the shut drawer, which opens for it and shuts after.
  auto duck = std::static_pointer_cast<sb::Toy>(game->item("toy_3"));
  carry_to(duck, {300, 150}, [&] { d->open_drawer(false, true); });
  EXPECT_FALSE(d->drawer_open());
  bool opened = false;
  for (int i = 0; i < 60 && !opened; ++i) {
    h->frames(1);
    opened = d->drawer_open();
  }
  EXPECT_TRUE(opened) << "opened for the toy";
  h->advance(2000);
  EXPECT_EQ(duck->parent(), d->toys.get());
  EXPECT_FALSE(d->drawer_open()) << "shut after its landing";
}

// A toy lying in a tub that never ran stays still; the water starting to rise sets it bobbing, also when
// the faucet is shut before the tub has risen all the way.
TEST_F(BathTest, AToyInALowTubBobsFromTheStartOfTheRiseEvenWhenTheFaucetShutsMidway) {
  ASSERT_TRUE(open_room());
  auto d = std::static_pointer_cast<sb::ToyDrawer>(game->item("drawer"));
  d->open_drawer(true, true);
  h->frames(1);
  auto toy = std::static_pointer_cast<sb::Toy>(game->item("toy_2"));
  const Vec2 t = screen(tub());
  const std::int64_t f = ++finger;
  touch("began", screen(toy), f);
  h->advance(200);
  touch("moved", {t.x + toy->offset_x, t.y - 40 + toy->offset_y}, f);
  touch("ended", {t.x + toy->offset_x, t.y - 40 + toy->offset_y}, f);
  h->advance(2000);
  ASSERT_EQ(toy->parent(), tub()->layer("toys").get());
  EXPECT_FALSE(toy->is_floating) << "low water that never ran";
  valve("valve_hot");
  h->advance(400);
  valve("valve_hot");
  h->advance(200);
  auto b = tub();
  ASSERT_TRUE(b->full);
  EXPECT_GT(b->level_drop(), 1) << "shut part-way up";
  EXPECT_TRUE(toy->is_floating);
}

TEST_F(BathTest, TheRoomOpensClosesAndOpensAgain) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  platform::scene::goto_scene("spa_reception");
  h->advance(500);
  ASSERT_TRUE(open_room());
  EXPECT_FALSE(tub()->full) << "every visit starts with low water";
  EXPECT_DOUBLE_EQ(tub()->get_temperature(), 50);
  EXPECT_TRUE(tub()->cubes().empty());
  EXPECT_EQ(game->character->current_state, "floor");
  EXPECT_EQ(analytics("spa_visited", "spa_room", "Bath"), 2);
}


// Reached through the reception, whose pet is still on the stage while the
// bath is built: the bath's pet becomes the player's and plays the candle's
// reaction; the reception's, built anew on the way back, is the player's again.
TEST_F(BathTest, FromTheReceptionTheBathsPetIsThePlayersAndReacts) {
  ASSERT_TRUE(enter());
  auto hall_pet = reception()->pet();
  ASSERT_TRUE(hall_pet && hall_pet->is_main);
  ASSERT_TRUE(open_room());
  auto pet = game->character;
  ASSERT_TRUE(pet);
  EXPECT_TRUE(pet->is_main);
  EXPECT_EQ(pet->event_id, lib_stats::default_event_id());
  EXPECT_FALSE(hall_pet->is_main) << "the reception's pet gave up the player's id";
  auto c1 = std::static_pointer_cast<spa_items::Candle>(game->item("candle_1"));
  tap(screen(c1));
  h->advance(100);
  EXPECT_EQ(pet->curr_sequence.rfind(c1->is_on ? "spa_floor_touch_candle" : "spa_floor_touch_candle_off", 0), 0u)
      << pet->curr_sequence;
  EXPECT_TRUE(platform::scene::goto_scene("spa_reception"));
  h->advance(500);
  auto back = reception()->pet();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->is_main);
  EXPECT_FALSE(pet->is_main);
}

// The pet's splash in a full tub comes off its paws: 0.4 of each arm picture's
// height beyond its middle, on the side away from the shoulder, whichever way
// the pet faces.
TEST_F(BathTest, TheSplashComesOffThePawEndOfTheArmsForEitherFacing) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  h->advance(1500);
  for (float facing : {1.0f, -1.0f}) {
    game->character->xScale = facing * std::abs(game->character->xScale);
    h->frames(2);
    auto* sk = game->character->char_skeleton();
    ASSERT_TRUE(sk);
    auto* arm = sk->findSlot("arm1");  // splashed last, where the burst's emitter stays
    ASSERT_TRUE(arm && arm->bone && arm->attachment);
    const Vec2 shoulder = sk->group()->local_to_content(arm->bone->worldX, -arm->bone->worldY);
    const auto mid = game->slot_point("arm1", 0);
    ASSERT_TRUE(mid);
    platform::input::bus().dispatch("start_particles", {{"which", "spa_splash"}});
    auto em = platform::particles::find_emitter("E_WATER_SPLASH");
    ASSERT_TRUE(em && em->parent());
    const Vec2 at = em->parent()->local_to_content(em->x, em->y);
    const auto d = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_GT(d(at, shoulder), d(*mid, shoulder)) << "facing " << facing << ": beyond the middle, off the paw";
    EXPECT_GT(at.y, mid->y) << "below the middle as drawn";
  }
  // Each arm gets its own burst at its own paw, not both at the last one.
  h->advance(1500);
  const auto paw2 = game->slot_point("arm2", 0.4f), paw1 = game->slot_point("arm1", 0.4f);
  ASSERT_TRUE(paw2 && paw1);
  ASSERT_GT(std::hypot(paw2->x - paw1->x, paw2->y - paw1->y), 12) << "the paws lie apart";
  platform::input::bus().dispatch("start_particles", {{"which", "spa_splash"}});
  int near2 = 0, near1 = 0;
  platform::particles::for_each_particle([&](platform::particles::Particle& q) {
    if (q.type_name() != "P_WATER_SPLASH") return;
    const Vec2 s = q.screen();
    near2 += std::hypot(s.x - paw2->x, s.y - paw2->y) <= 6;
    near1 += std::hypot(s.x - paw1->x, s.y - paw1->y) <= 6;
  });
  EXPECT_EQ(near2, 10) << "the far arm's paw splashes too";
  EXPECT_EQ(near1, 10);
}

// The bubbles of one fart rise on through the next; only a change of the
// tub's fullness (whether they sound) makes the effect anew.
TEST_F(BathTest, FartBubblesRiseOnThroughTheNextFart) {
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  h->advance(1500);
  auto bubbles = [] {
    int n = 0;
    platform::particles::for_each_particle([&](platform::particles::Particle& q) { n += q.type_name() == "P_SPA_FART_PARTICLES_front"; });
    return n;
  };
  platform::input::bus().dispatch("start_particles", {{"which", "spa_fart"}});
  h->frames(2);
  const int first = bubbles();
  ASSERT_GT(first, 0);
  platform::input::bus().dispatch("start_particles", {{"which", "spa_fart"}});
  EXPECT_EQ(bubbles(), first) << "the first fart's bubbles are still there";
  h->frames(2);
  EXPECT_GT(bubbles(), first);
}

TEST_F(BathTest, APetWithoutArmsSplashesNothingAndSaysSo) {
  // The pet's skeleton without its two arm slots.
  auto text = platform::fs::read_file("images/cats/skeleton_cat.json", platform::fs::Folder::Resource);
  ASSERT_TRUE(text);
  Json skel = Json::parse(*text);
  auto& slots = skel["slots"];
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Json& s) { return s.value("name", "") == "arm1" || s.value("name", "") == "arm2"; }),
              slots.end());
  for (auto& [skin, by_slot] : skel["skins"].items())
    for (const char* s : {"arm1", "arm2"}) by_slot.erase(s);
  AssetsOverlay overlay({{"images/cats/skeleton_cat.json", skel.dump()}});
  ASSERT_TRUE(open_room());
  ASSERT_TRUE(game->character);
  fill_tub();
  seat_in_tub();
  platform::log::clear();
  platform::input::bus().dispatch("start_particles", {{"which", "spa_splash"}});
  h->frames(2);
  EXPECT_TRUE(platform::log::contains("the pet has no picture in slot arm1; no splash from it"));
  EXPECT_TRUE(platform::log::contains("the pet has no picture in slot arm2; no splash from it"));
  EXPECT_TRUE(tub()->full) << "the bath goes on";
  platform::scene::goto_scene("spa_reception");
  h->advance(500);
}

TEST_F(BathTest, WithoutItsSheetTheRunningWaterIsAStillPictureAndStillRuns) {
  {
    ASSERT_TRUE(open_room());
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::display::Sprite>(tub()->item("running_water"))) << "the sheet animates it";
    platform::scene::goto_scene("spa_reception");
    h->advance(500);
  }
  AssetsOverlay overlay({{"images/spa/bath_scene/water_sprite/water_sprite.json", std::nullopt}});
  platform::log::clear();
  ASSERT_TRUE(open_room());
  EXPECT_TRUE(platform::log::contains("the running water's sheet images.spa.bath_scene.water_sprite.water_sprite cannot be read"));
  auto stream = tub()->item("running_water");
  ASSERT_TRUE(stream);
  EXPECT_FALSE(std::dynamic_pointer_cast<platform::display::Sprite>(stream));
  valve("valve_hot");
  h->advance(200);
  EXPECT_TRUE(stream->isVisible) << "the water runs";
  h->advance(1500);
  valve("valve_hot");
  h->advance(100);
  EXPECT_TRUE(tub()->full);
  platform::scene::goto_scene("spa_reception");
  h->advance(500);
}

class BathPictureTest : public BathTest {
 protected:
  void SetUp() override {
    gl = true;
    BathTest::SetUp();
  }
  std::string shot(const std::string& name) {
    auto dir = std::filesystem::path(temp_home->path()) / "pictures";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / name).string();
    EXPECT_TRUE(h->screenshot_png(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    return file;
  }
};

TEST_F(BathPictureTest, AtNightWithTheLightOffTheCandlesGlowOverThePetInPinkWater) {
  lib_stats::set_game_data("daytime", 2);
  ASSERT_TRUE(open_room());
  fill_tub();
  seat_in_tub();
  tub()->set_water_color("shampoo_3", true);
  auto sw = game->light_switch();
  if (sw->switched_on.value_or(false)) tap(screen(sw));
  for (const char* k : {"candle_1", "candle_2"})
    ASSERT_TRUE(std::static_pointer_cast<spa_items::Candle>(game->item(k))->is_on);
  h->advance(500);
  EXPECT_FLOAT_EQ(game->layer("darkness")->alpha, 1);
  EXPECT_TRUE(game->darkness()->isVisible);
  EXPECT_TRUE(game->item("darkness")->effect().has_value()) << "the glow is cut into the dark";
  shot("spa_bath_night_candles.png");
}

// The glow as drawn: it closes on the screen when the last candle is blown
// out, and opens again when one is lit.
TEST_F(BathPictureTest, BlowingOutBothCandlesLeavesNoGlowPaintedInTheDark) {
  lib_stats::set_game_data("daytime", 2);
  ASSERT_TRUE(open_room());
  auto sw = game->light_switch();
  if (sw->switched_on.value_or(false)) tap(screen(sw));
  auto c1 = std::static_pointer_cast<spa_items::Candle>(game->item("candle_1"));
  auto c2 = std::static_pointer_cast<spa_items::Candle>(game->item("candle_2"));
  ASSERT_TRUE(c1->is_on && c2->is_on);
  auto rect = game->item("darkness");
  h->advance(300);
  // The middle of the hole, where the iris is centred on the rectangle (drawn by the snapshot).
  const float fx = *rect->get_number("effect.center.0"), fy = *rect->get_number("effect.center.1");
  const Vec2 corner = game->darkness()->local_to_content(-rect->width() / 2, -rect->height() / 2);
  const Vec2 glow{corner.x + fx * rect->width(), corner.y + fy * rect->height()};
  auto brightness = [&] {
    auto c = h->pixel(glow.x, glow.y);
    return c ? c->r + c->g + c->b : -1.0f;
  };
  const float in_glow = brightness();
  // Under the plain darkness the spot keeps 0.4 of what the room light shows there.
  tap(screen(sw));
  h->advance(100);
  const float dark = 0.4f * brightness();
  tap(screen(sw));
  h->advance(300);
  ASSERT_GT(in_glow, dark + 0.3f) << "the glow is cut into the dark";
  ASSERT_NEAR(brightness(), in_glow, 0.05f);
  for (int round = 0; round < 2; ++round) {
    tap(screen(c1));
    tap(screen(c2));
    ASSERT_FALSE(c1->is_on || c2->is_on);
    h->advance(300);
    EXPECT_NEAR(brightness(), dark, 0.1f) << "round " << round;
    tap(screen(c2));
    tap(screen(c1));
    h->advance(300);
    EXPECT_NEAR(brightness(), in_glow, 0.05f) << "round " << round;
  }
}

TEST_F(BathPictureTest, TheBoilingTubSteamsTheWindowAndTwoWipesClearIt) {
  ASSERT_TRUE(open_room());
  auto sw = game->light_switch();
  if (!sw->switched_on.value_or(false)) tap(screen(sw));
  valve("valve_hot");
  h->advance(3200);
  ASSERT_EQ(phases(), std::vector<std::string>{"start_boiling"});
  h->advance(5200);
  auto w = game->steam();
  EXPECT_FLOAT_EQ(w->snapshot->alpha, 1);
  const Vec2 c = screen(w->snapshot);
  for (float dy : {-20.0f, 15.0f}) {
    const std::int64_t f = ++finger;
    touch("began", {c.x - 35, c.y + dy}, f);
    for (int i = 1; i <= 14; ++i) touch("moved", {c.x - 35 + 5.0f * i, c.y + dy}, f);
    touch("ended", {c.x + 35, c.y + dy}, f);
  }
  EXPECT_EQ(w->marks, 30);
  h->frames(2);
  shot("spa_bath_boiling_wiped.png");
}

// A sponge or a towel works 30 above its place, which lies on it as drawn
// wherever the finger took it; brought just off the pet (above the top of
// its head, in eight directions) it does nothing, brought a little onto it, it
// washes (the sponge, on the head in the tub) or dries (the towel, on the floor).
TEST_F(BathTest, SpongesAndTowelsWorkOnTheirDrawnClothAndOnlyOnThePet) {
  ASSERT_TRUE(open_room());
  for (const char* k : {"sponge_1", "sponge_2", "sponge_3", "towel_1", "towel_2", "towel_3"}) {
    SCOPED_TRACE(k);
    auto t = game->tool(k);
    ASSERT_TRUE(t);
    const std::int64_t f = ++finger;
    touch("began", screen(t), f);
    h->advance(300);
    touch("moved", {240, 200}, f);
    const Vec2 w = screen(t);
    EXPECT_GT(test_support::drawn_alpha(*t, {w.x, w.y - 30}, 4), 0.5f);
    touch("ended", {240, 200}, f);
    h->advance(1500);
  }
  fill_tub();
  for (const char* k : {"sponge_1", "towel_1"}) {
    SCOPED_TRACE(k);
    const bool sponge = std::string(k) == "sponge_1";
    if (sponge) seat_in_tub();
    else game->reset_character();
    h->frames(2);
    auto p = game->character;
    auto on = pet_point(sponge);
    ASSERT_TRUE(on);
    // The top of the head straight above that point.
    Vec2 edge = *on;
    while (edge.y > 0 && p->touch_on_spine(edge.x, edge.y - 1, sponge)) edge.y -= 1;
    auto soaps = [&] {
      int n = 0;
      for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == "use_soap";
      return n;
    };
    const int soaps0 = soaps();
    game->drying_cntr = 0;
    auto worked = [&] { return sponge ? soaps() > soaps0 : game->drying_cntr > 0; };
    constexpr float kMiss = 6;
    for (int d = 0; d < 8; ++d) {
      const float a = static_cast<float>(d) * 3.14159265f / 4;
      rub(k, {edge.x + kMiss * std::cos(a), edge.y - kMiss - 2 + kMiss * std::sin(a)}, 3);
      h->advance(2000);
      EXPECT_FALSE(worked()) << "worked off the pet at " << d * 45 << " degrees";
    }
    rub(k, {edge.x, edge.y + 6}, 3);
    EXPECT_TRUE(worked()) << "not working 6 inside the pet";
    h->advance(2000);
  }
}
