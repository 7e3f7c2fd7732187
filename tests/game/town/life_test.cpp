// What lives over and on the town: flyers, the city's lights, the night
// looks of places, the ambient zones, the weather layers and the sleep check.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_places.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_sky.hpp"
#include "game/town/town_weather.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

namespace {

// Each test gets a real world without a pet. The pass helper drives only timers and transitions;
// what the world does per frame, such as move_birds, fade_hills and move_clouds, the tests call
// themselves. The timers are reset before the world is built, so that a reset cannot wipe what the
// world has just scheduled.
class TownLife : public ::testing::Test {
 protected:
  std::shared_ptr<hz::World> w;
  double now = 0;
  void SetUp() override {
    lib_stats::reset_for_tests();
    platform::anim::timers().reset();
    platform::anim::transitions().reset();
    w = hz::World::create();
  }
  // The world is destroyed before the shared timers and transitions are cleared, so nothing it
  // leaves there reaches the next test.
  void TearDown() override {
    w->on_destroy();
    platform::anim::timers().reset();
    platform::anim::transitions().reset();
  }
  // The clocks in 100 ms frames, so timers set by timers are seen on time.
  void pass(double ms) {
    // The last step is cut to land exactly on the end: 250 ms runs as 100, 200 and 250. Timers go
    // before transitions, so a transition started by a timer is updated in the same frame.
    const double end = now + ms;
    while (now < end) {
      now = std::min(end, now + 100);
      platform::anim::timers().update(now);
      platform::anim::transitions().update(now);
    }
  }
  // Carries no position, so it suits handlers that are called directly with their flyer, not
  // touches that must hit something.
  static platform::display::TouchEvent began() {
    platform::display::TouchEvent e;
    e.phase = "began";
    return e;
  }
  std::size_t count(const char* kind) const {
    std::size_t n = 0;
    for (const auto& b : w->birds) n += b->data.value("kind", "") == kind;
    return n;
  }
  // Setting killed only marks a flyer; move_birds is what takes it out of the list. The same split
  // applies when a test shoots one down.
  void clear_sky() {
    for (auto& b : w->birds) b->killed = true;
    w->move_birds(1);
  }
};

}  // namespace

TEST_F(TownLife, TheSkyHoldsThreeBirdsByDayOneUfoAtNightAndATreeReleasesBeyond) {
  // Six tries against a limit of three. The surplus calls must leave the sky as it is.
  for (int i = 0; i < 6; ++i) w->spawn_bird();
  EXPECT_EQ(count("bird"), 3u);
  clear_sky();
  EXPECT_TRUE(w->birds.empty()) << "a shot-down flyer goes on the next frame";
  lib_stats::set_game_data("night", 1);
  for (int i = 0; i < 4; ++i) w->spawn_bird();
  EXPECT_EQ(count("ufo"), 1u);
  // The second argument forces the spawn past the limit and the third picks the daytime kind
  // although it is night. The sky then holds the one ufo and this bird.
  auto forced = w->spawn_bird(false, true, "day");
  ASSERT_TRUE(forced) << "a tree's bird comes even at night and past the limit";
  EXPECT_EQ(forced->data["kind"], "bird");
  EXPECT_EQ(w->birds.size(), 2u);
  EXPECT_FALSE(w->spawn_bird()) << "an ordinary spawn hands back nothing";
}

TEST_F(TownLife, ABirdTurnsBackThreeTimesEachFasterAndFleesToTheNearerSideAtTheFourth) {
  auto b = w->spawn_bird(false, true, "day");
  ASSERT_TRUE(b);
  b->speed = 0.1f;
  const float scale = b->node->xScale;
  // Each touch multiplies the speed by -1.5: 0.1 becomes -0.15, then 0.225, then -0.3375.
  const float speeds[] = {-0.15f, 0.225f, -0.3375f};
  for (float s : speeds) {
    w->on_bird_touch(*b, began());
    EXPECT_FLOAT_EQ(b->speed, s);
  }
  // Three flips leave the sign opposite to the start, while the size stays the same.
  EXPECT_FLOAT_EQ(b->node->xScale, -scale) << "it faces its new way each time";
  EXPECT_FALSE(b->is_running);
  // The angle decides where the bird flees: left of the top it leaves to the left, at a fixed -0.5
  // instead of another step of the 1.5 factor.
  b->global_angle = -4;  // left of the top
  w->on_bird_touch(*b, began());
  EXPECT_TRUE(b->is_running);
  EXPECT_FLOAT_EQ(b->speed, -0.5f);
  EXPECT_GT(b->node->xScale, 0) << "facing left";
  EXPECT_EQ(b->touch_cnt, 4);
  w->on_bird_touch(*b, began());
  EXPECT_EQ(b->touch_cnt, 4) << "a fleeing bird takes no touches";
}

TEST_F(TownLife, AUfoIsShotDownByOneTouchAndNothingReactsWithoutAPet) {
  lib_stats::set_game_data("night", 1);
  auto u = w->spawn_bird(false, true);
  ASSERT_TRUE(u);
  ASSERT_TRUE(u->is_ufo());
  int reactions = 0;
  // Counts calls of the hook, which must stay at zero because this fixture's world has no pet to
  // react.
  w->flyer_reaction = [&](const std::string&) { ++reactions; };
  w->on_bird_touch(*u, began());
  EXPECT_TRUE(u->killed);
  w->move_birds(1);
  EXPECT_TRUE(w->birds.empty());
  EXPECT_EQ(reactions, 0);
  // The bird is spawned by force after the world is disabled, so the touch finds a live flyer and
  // only the disabled state can stop it.
  w->enable_world(false);
  auto b = w->spawn_bird(false, true, "day");
  w->on_bird_touch(*b, began());
  EXPECT_EQ(b->touch_cnt, 0) << "a disabled world ignores flyer touches";
}

TEST_F(TownLife, AfterDuskTheBirdsFleeAndTheFirstUfoComesNoSoonerThanTwoAndAHalfPlusFifteenSeconds) {
  w->spawn_bird();
  w->spawn_bird();
  ASSERT_EQ(count("bird"), 2u);
  lib_stats::set_game_data("night", 1);
  // The first argument says that it is dark, the second that the change is not to be immediate.
  w->paint_hills(true, false);
  for (const auto& b : w->birds) EXPECT_TRUE(b->is_running);
  // Removes the fleeing birds by hand, as pass does not move them; the empty sky checked next then
  // speaks only of new arrivals.
  clear_sky();
  // One millisecond before the earliest arrival at 17500 ms. The second pass ends at 17499 + 15001
  // = 32500 ms, by which time the first ufo must have come.
  pass(2500 + 15000 - 1);
  EXPECT_TRUE(w->birds.empty());
  pass(15001);
  EXPECT_EQ(count("ufo"), 1u);
}

TEST_F(TownLife, CitySkylinesStreetLightsAndNightLayersFollowTheDaytime) {
  lib_stats::set_game_data("night", 1);
  // The fixture's world was built by day, so it is replaced after night is set; the places are
  // then created in their night look. TearDown destroys the new one through the same pointer.
  w->on_destroy();
  w = hz::World::create();
  // Turns the map to each place before its parts are looked up, since items.at throws for a name
  // that is not there.
  for (const char* place : {"city_1", "street_light_1", "neighbour_22"}) ASSERT_TRUE(w->set_map_position(place));
  auto city = std::dynamic_pointer_cast<platform::display::Sprite>(w->items.at("city_1")->items.at("city"));
  ASSERT_TRUE(city) << "the skyline is a sprite of the city sheet";
  EXPECT_EQ(city->sequence(), "night");
  EXPECT_TRUE(city->isPlaying());
  auto lamp = w->items.at("street_light_1")->items.at("lamp_on");
  auto windows = w->items.at("neighbour_22")->items.at("night");
  EXPECT_FLOAT_EQ(lamp->alpha, 1) << "built at night with its lamp on";
  EXPECT_FLOAT_EQ(windows->alpha, 1);
  lib_stats::set_game_data("night", 0);
  w->paint_hills(false, false);
  w->change_daylight(false, false);
  EXPECT_EQ(city->sequence(), "day");
  const auto night_tint = w->hills[0]->tint;
  // Half of the 750 ms fade. Passing time does not recolour the hills; fade_hills applies the
  // colour for the current moment.
  pass(375);
  w->fade_hills();
  EXPECT_NE(w->hills[0]->tint, night_tint) << "the hills fade towards their day colours";
  // Now 1000 ms in all: the hills are done, the windows have just finished and the lamp is half
  // way through its two seconds.
  pass(625);
  w->fade_hills();
  const auto day_tint = w->hills[0]->tint;
  // Painting the day at once gives the reference colour, so the test needs no colour values of its
  // own.
  w->paint_hills(false, true);
  EXPECT_EQ(w->hills[0]->tint, day_tint) << "and end on them after 750 ms";
  EXPECT_FLOAT_EQ(windows->alpha, 0) << "night layers fade out over a second";
  EXPECT_GT(lamp->alpha, 0) << "the lamp takes two";
  pass(1000);
  EXPECT_FLOAT_EQ(lamp->alpha, 0);
  EXPECT_EQ(w->items.at("street_light_1")->fields["light_on"], false);
}

TEST_F(TownLife, ADaytimeChangeDuringTheHillFadeCarriesOnFromTheColourShown) {
  const auto day_tint = w->hills[0]->tint;
  lib_stats::set_game_data("night", 1);
  w->paint_hills(true, false);
  pass(375);
  w->fade_hills();
  // The hills are caught half way to night, and the check below makes sure that they have left the
  // day colour.
  const auto halfway = w->hills[0]->tint;
  ASSERT_NE(halfway, day_tint) << "dusk has begun";
  lib_stats::set_game_data("night", 0);
  w->paint_hills(false, false);
  // No time has passed since the reversal, so this shows the colour the new fade starts from. It
  // must be the one on screen, not the end colour of the fade that was broken off.
  w->fade_hills();
  EXPECT_NEAR(w->hills[0]->tint.r, halfway.r, 1e-4f) << "no jump to the full night colour";
  EXPECT_NEAR(w->hills[0]->tint.g, halfway.g, 1e-4f);
  EXPECT_NEAR(w->hills[0]->tint.b, halfway.b, 1e-4f);
  pass(750);
  w->fade_hills();
  EXPECT_EQ(w->hills[0]->tint, day_tint) << "and the day colours are reached after 750 ms";
}

TEST_F(TownLife, NightFadesInOverTheDaySkyAndTurningTheMapMeanwhileMovesOnlyThePlaceDarkness) {
  lib_stats::set_game_data("night", 0);
  auto town = std::make_shared<hz::TownScene>();
  // The scene is created directly, so the test gives it a view to fill first.
  town->view = std::make_shared<platform::display::Node>();
  town->create(Json::object());
  ASSERT_TRUE(town->world && town->sun_moon && town->sky && town->sky_night && town->darkness && town->darkness_layer);
  EXPECT_FLOAT_EQ(town->sky_night->alpha, 0);
  const auto day_sky = town->sky->tint;
  std::vector<std::string> modes;
  // Collects every daytime event, so that the comparison with a single "night" also catches one
  // sent twice.
  const auto listener = platform::input::bus().add("change_daytime", [&modes](const Json& e) {
    modes.push_back(e.value("mode", ""));
    return false;
  });
  town->sun_moon->set_darkness(true);
  pass(500);
  // Both values are kept from the middle of the fade, to be compared again after the map turns
  // with no time passing between.
  const float sky_half = town->sky_night->alpha, dark_half = town->darkness->alpha;
  EXPECT_GT(sky_half, 0.05f);
  EXPECT_LT(sky_half, 0.95f);
  EXPECT_EQ(town->sky->tint, day_sky) << "the day sky stays under the night sky fading in";
  // The darkness of a place goes to darkness_layer alone. Writing it to the sky or to darkness as
  // well would overwrite their running fade.
  town->world->on_darkness(0.4f);
  EXPECT_FLOAT_EQ(town->darkness_layer->alpha, 0.4f);
  EXPECT_FLOAT_EQ(town->sky_night->alpha, sky_half) << "a turn of the map does not cut the dusk short";
  EXPECT_FLOAT_EQ(town->darkness->alpha, dark_half);
  // 1100 ms in all, enough for the fade to end despite the turn in between.
  pass(600);
  EXPECT_FLOAT_EQ(town->sky_night->alpha, 1);
  EXPECT_FLOAT_EQ(town->darkness->alpha, 1);
  EXPECT_EQ(modes, std::vector<std::string>{"night"});
  platform::input::bus().remove(listener);
  town->destroy();
}

// The sound's name comes from the zone at the top of the map, with "_night" added in the dark. The
// map and the daytime change without a call in between, and the next ambient_sound(true) picks up
// both.
TEST_F(TownLife, TheAmbientSoundFollowsTheZoneAtTheTopAndTheDaytime) {
  ASSERT_TRUE(w->set_map_position("sea_1_1"));
  w->ambient_sound(true);
  EXPECT_EQ(w->curr_ambient, "amb_sea");
  lib_stats::set_game_data("night", 1);
  w->ambient_sound(true);
  EXPECT_EQ(w->curr_ambient, "amb_sea_night");
  ASSERT_TRUE(w->set_map_position("grill"));
  w->ambient_sound(true);
  EXPECT_EQ(w->curr_ambient, "amb_town_night");
  w->ambient_sound(false);
  EXPECT_EQ(w->curr_ambient, "") << "shop mode stops it and forgets it";
  w->ambient_sound(true);
  EXPECT_EQ(w->curr_ambient, "amb_town_night") << "and the next frame starts afresh";
}

// A bedroom is dark when its cover is above 40 and its lamp is off: 40.5 lets the pet sleep on,
// exactly 40 wakes it. A lamp that is null or 0 is off, while a cover that is null or text counts
// as open.
TEST_F(TownLife, ByDayAPetAsleepAtHomeWakesUnlessItsBedroomIsDarkAndTheNextNightPutsItBack) {
  struct Case {
    Json cover, lamp;
    bool wakes;
  } cases[] = {{54, nullptr, false}, {40.5, 0, false}, {40, 0, true}, {54, 1, true}, {nullptr, nullptr, true},
               {"shut", nullptr, true}};
  for (const auto& c : cases) {
    lib_stats::set_game_data("cat_sleeping", 1, true);
    lib_stats::set_game_data("bedroom_window_cover", c.cover);
    lib_stats::set_game_data("bedroom_lamp_on", c.lamp);
    // The caller keeps this flag between calls. The day check sets it when it wakes the pet, and
    // the night check reads and clears it.
    bool was = false;
    hz::sleep_check(false, was);
    EXPECT_EQ(was, c.wakes) << c.cover << " " << c.lamp;
    EXPECT_EQ(lib_stats::get_game_data("cat_sleeping", true), c.wakes ? 0 : 1) << c.cover << " " << c.lamp;
    // Cleared so that a 1 found later can only have been written by the night check. For a pet
    // that slept through the day it stays null.
    lib_stats::set_game_data("in_bed", nullptr, true);
    hz::sleep_check(true, was);
    EXPECT_FALSE(was);
    EXPECT_EQ(lib_stats::get_game_data("cat_sleeping", true), 1) << "night puts it back to bed";
    EXPECT_EQ(lib_stats::get_game_data("in_bed", true), c.wakes ? Json(1) : Json()) << "only a pet it woke";
  }
  lib_stats::set_game_data("cat_sleeping", 0, true);
  bool was = false;
  hz::sleep_check(true, was);
  EXPECT_EQ(lib_stats::get_game_data("cat_sleeping", true), 0) << "an awake pet is not sent to bed";
}

TEST_F(TownLife, RainAtNightHasNoVeilTheVeilComesBackByDayAndTheLastWeatherWins) {
  hz::snow_spots_edit() = false;
  auto layer = hz::new_weather_layer(nullptr, w);
  // Looks an emitter up by name and gives a null pointer when there is none. The callers
  // dereference the result directly, so the names must match those of the layer.
  auto emitter = [&](const std::string& n) {
    for (auto& e : layer->emitters)
      if (e->name == n) return e;
    return std::shared_ptr<platform::particles::FileEmitter>();
  };
  ASSERT_EQ(layer->emitters.size(), 7u);
  // Set before the weather, because the choice between veil and no veil is made when the rain
  // starts.
  layer->is_dark = true;
  layer->set_weather("rain", true);
  EXPECT_FLOAT_EQ(layer->rain_darkness->alpha, 0) << "no veil at night";
  EXPECT_TRUE(emitter("rain_emitter")->is_active());
  layer->is_dark = false;
  layer->set_rain_darkness(true, false, 1000);
  pass(1000);
  EXPECT_FLOAT_EQ(layer->rain_darkness->alpha, 1) << "back over a second by day";

  // Snow and rain arrive with no time between them, so the rain emitter's fade-out is still
  // pending when rain is switched on again.
  layer->weather_event({{"action", "weather_changed"}, {"weather", "snow"}});
  layer->weather_event({{"action", "weather_changed"}, {"weather", "rain"}});
  // Long enough for a leftover switch-off from the fade to strike, which must not stop the rain
  // that came back.
  pass(2000);
  EXPECT_TRUE(emitter("rain_emitter")->is_active()) << "switched back on while fading out, it keeps running";
  EXPECT_FLOAT_EQ(emitter("rain_emitter")->alpha, 1);
  for (const char* n : {"snow_emitter_1", "snow_emitter_back_3"}) {
    // The default of true makes a missing field fail instead of passing as switched off.
    EXPECT_FALSE(emitter(n)->fields.value("weather_on", true)) << n;
    EXPECT_FALSE(emitter(n)->is_active()) << n;
  }
  layer->weather_event({{"action", "light_changed"}, {"weather", "normal"}});
  EXPECT_EQ(layer->weather, "rain") << "only weather changes count";
  EXPECT_EQ(layer->curr_weather_sound, "outside_weather_rain");
  layer->weather_sound(false);
  EXPECT_EQ(layer->curr_weather_sound, "") << "shop mode silences the weather";
  layer->weather_sound(true);
  EXPECT_EQ(layer->curr_weather_sound, "outside_weather_rain");
  layer->on_destroy();
}

TEST_F(TownLife, SnowTilesJumpASpanAsTheGroundTurnsAndJumpsAreIgnored) {
  auto layer = hz::new_weather_layer(nullptr, w);
  layer->set_weather("snow", true);
  const float x0 = layer->scroll->x;
  w->world_zero = 0;
  // Gives the layer its starting angle. Only the difference to the next angle moves the tiles.
  layer->update_weather_scroll();
  w->world_zero = 2;
  layer->update_weather_scroll();
  // The length of a two-degree arc on the ground: the angle in radians times the world's radius.
  const float shift = 2 * 3.14159265f / 180 * hz::world_radius;
  EXPECT_NEAR(layer->scroll->x - x0, shift, 0.01);
  // From 2 to 40 is a step of 38 degrees. The scroll keeps its place and the new angle becomes the
  // one to measure from.
  w->world_zero = 40;
  layer->update_weather_scroll();
  EXPECT_NEAR(layer->scroll->x - x0, shift, 0.01) << "a jump of more than 10 degrees is no turn";
  // Turned far enough, every tile of a layer stays within half a span of the centre.
  for (int i = 0; i < 400; ++i) {
    // Steps of 5 degrees stay below the jump limit, so each counts as a turn. Together they make
    // 2000 degrees, more than five full circles.
    w->world_zero += 5;
    layer->update_weather_scroll();
  }
  const float cx = platform::display::stage().metrics().contentWidth / 2;
  for (auto& e : layer->emitters) {
    const float span = e->fields.value("tile_span", 0.f);
    // Emitters without a span are not tiled and have no range to keep.
    if (span <= 0) continue;
    // A tile's place is the scroll plus its own x, so a tile left behind must have jumped by whole
    // spans to stay this near. The added 0.01 allows for rounding.
    EXPECT_LE(std::fabs(layer->scroll->x + e->x - cx), span / 2 + 0.01f) << e->name;
  }
  layer->on_destroy();
}

TEST_F(TownLife, APlantedFlowerGrowsAtTheTopWithoutAPetAndNeverAnswersAsTheNearestPlace) {
  // Stands for a pet in the middle of its gardening idle, which planting the flower must clear.
  lib_stats::store().random_animations = {{"probability", 50}, {"name", "gardening"}};
  platform::input::bus().dispatch("spawn_flower_event", {{"which", ""}});
  ASSERT_EQ(w->flowers.size(), 1u);
  EXPECT_TRUE(lib_stats::store().random_animations.is_null()) << "the gardening idle stops";
  // The flowers list holds names, and the objects themselves live in the world's items. Two
  // flowers with the same name would therefore share one entry, which is why the names are
  // compared at the end.
  auto f = w->items.at(w->flowers[0]);
  EXPECT_EQ(f->fields["kind"], "flower");
  EXPECT_TRUE(f->dont_calc_closest);
  EXPECT_TRUE(f->isVisible) << "it stands in view";
  EXPECT_NEAR(f->rotation, 0, 0.5) << "at the top of the screen";
  EXPECT_FLOAT_EQ(f->distance, hz::world_radius + hz::weather_spot_offset);
  EXPECT_LT(f->xScale, 0.1f) << "it starts tiny";
  pass(1000);
  EXPECT_NEAR(f->xScale, 1, 0.01) << "and grows in a second";
  EXPECT_TRUE(w->can_plant()) << "without a pet there is always room";
  // An event without "which" must plant a flower as well.
  platform::input::bus().dispatch("spawn_flower_event", Json::object());
  EXPECT_EQ(w->flowers.size(), 2u);
  EXPECT_NE(w->flowers[0], w->flowers[1]);
}

TEST_F(TownLife, AHeldCloudStopsTheDriftAndAFlingAgainstItIsClampedThenDecaysToMinusOne) {
  auto& c = *w->clouds[4];
  c.fields["speed"] = 0.01f;  // drifting to the right
  // Takes x in the coordinates of the cloud's parent and converts it to content coordinates, as a
  // touch would deliver them.
  auto touch = [&](const char* phase, float x) {
    platform::display::TouchEvent e;
    e.phase = phase;
    const auto at = c.parent()->local_to_content(x, c.y);
    e.x = at.x;
    e.y = at.y;
    return w->on_cloud_touch(c, e);
  };
  touch("began", c.x);
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, 0) << "every cloud stops while one is held";
  // The factor multiplies each cloud's own speed. This cloud drifts right, so a fling to the left
  // gives a negative factor, and the speed of the move is held at the limit of -250.
  touch("moved", c.x - 60);  // hard to the left
  touch("ended", c.x);
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, -250);
  // The fling dies down towards the ordinary pace but keeps its sign, so it settles at -1 and not
  // at 0 or 1.
  for (int i = 0; i < 400; ++i) w->move_clouds(1);
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, -1) << "the clouds drift the other way for the rest of the visit";
  // Holding the cloud sets the factor to 0 again, so the release must bring back the drift from
  // before the touch.
  touch("began", c.x);
  touch("ended", c.x);
  EXPECT_FLOAT_EQ(w->clouds_speed_factor, -1) << "a tap without a move keeps the drift";
}

// A level reached while the town is open takes the lock off every built
// game place it opens, without leaving the scene; a place another level
// still keeps stays locked.
TEST_F(TownLife, ALevelUpInTheTownTakesTheLockOffThePlacesItOpens) {
  // Lists the names in the order of the world's items, so two calls can be compared directly.
  auto locked_places = [&] {
    std::vector<std::string> out;
    for (const auto& [name, o] : w->items)
      if (o && o->locked) out.push_back(name);
    return out;
  };
  // The level is stored before the event goes out, since check_place_lock is given only the action
  // and has to find the level elsewhere.
  lib_stats::set_stats_data("level", 1);
  platform::input::bus().dispatch("level_changed", {{"level", 1}});
  const auto at_one = locked_places();
  // The loops below run over this list and would pass without checking anything if it were empty.
  ASSERT_FALSE(at_one.empty()) << "a fresh pet meets locked games in view";
  for (const auto& name : at_one) EXPECT_TRUE(w->items.at(name)->items.count("button_lock")) << name;

  lib_stats::set_stats_data("level", 100);
  platform::input::bus().dispatch("level_changed", {{"level", 100}});
  for (const auto& name : at_one) {
    auto& o = w->items.at(name);
    // Asks the lock rule itself, so the test holds no list of which level opens which place.
    const bool still = hz::check_place_lock(o->params["action"]).locked;
    EXPECT_EQ(o->locked, still) << name;
    EXPECT_EQ(o->items.count("button_lock") > 0, still) << name << ": the icon follows the lock";
  }
  EXPECT_LT(locked_places().size(), at_one.size()) << "some lock came off";

  lib_stats::set_stats_data("level", 1);
  platform::input::bus().dispatch("level_changed", {{"level", 1}});
  EXPECT_EQ(locked_places(), at_one) << "and a second check puts each lock back once";
  for (const auto& name : at_one) {
    std::size_t icons = 0;
    // Counts the children of the locks group. The items map has one entry per name, so a second
    // icon drawn over the first would not show there.
    for (const auto& child : w->items.at(name)->items.at("locks")->children()) icons += child && child->name == "button_lock";
    EXPECT_EQ(icons, 1u) << name;
  }
}
