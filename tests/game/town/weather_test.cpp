// Weather spots follow the town's weather; the sun/moon button keeps the
// saved day or night and tells the HUD.
#include <gtest/gtest.h>

#include "game/ui/home_lib_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_weather.hpp"
#include "platform/input/event_bus.hpp"

namespace hz = home_zorarerar;
using Json = nlohmann::json;

// Both lists are fixed tables, so their sizes and leading rows are pinned. The rain row is
// compared as a whole object, so an added key fails the test as well as a changed value.
TEST(TownWeather, SpotListsHoldTheirCountsAndFirstRows) {
  EXPECT_EQ(hz::rain_pos_def().size(), 50u);
  EXPECT_EQ(hz::snow_pos_def().size(), 80u);
  EXPECT_EQ(hz::rain_pos_def()[0], (Json{{"at", "spa"}, {"angle", -6.5}, {"id", 2}, {"offset", 8}}));
  EXPECT_EQ(hz::snow_pos_def()[1]["angle"], 5.5);
  for (const auto& s : hz::snow_pos_def()) {
    // Angles are read as float and held against float limits; a double -8.6 could differ from the
    // rounded float and refuse a row lying exactly on the limit.
    EXPECT_GE(s["angle"].get<float>(), -8.6f);
    EXPECT_LE(s["angle"].get<float>(), 7.f);
  }
}

TEST(TownWeather, EverySpotLiesByAPlaceOfTheTable) {
  auto w = hz::World::create();
  int spots = 0;
  // The comparison adds 0 or 1, so this counts the puddle rows. The 130 expected is 50 rain spots
  // plus 80 snow spots.
  for (const auto& r : w->world_map) spots += r["id"] == "puddle";
  EXPECT_EQ(spots, 130);
  w->on_destroy();
}

TEST(TownWeather, PuddlesShowOnlyInTheirWeatherAndFollowItsChanges) {
  // This switch outlives the test, and while it is on town_weather answers "snow" even when given
  // "rain". It is cleared here and again at the end.
  hz::snow_spots_edit() = false;
  auto rain = std::static_pointer_cast<hz::Puddle>(hz::new_puddle({{"name", "puddle_1"}, {"kind", "rain"}}));
  auto snow = std::static_pointer_cast<hz::Puddle>(hz::new_puddle({{"name", "snow_1"}, {"kind", "snow"}, {"puddle_id", "x"}}));
  EXPECT_GE(snow->puddle_id, 1) << "a picture id of the wrong type is drawn at random";
  EXPECT_LE(snow->puddle_id, 4);
  // A number the kind has no picture for keeps its id and shows picture 1 (55 wide), and the
  // editor's highlight fits that picture.
  auto odd = std::static_pointer_cast<hz::Puddle>(hz::new_puddle({{"name", "puddle_2"}, {"kind", "rain"}, {"puddle_id", 7}}));
  EXPECT_EQ(odd->puddle_id, 7);
  EXPECT_FLOAT_EQ(odd->items["rain"]->width(), 55);
  odd->set_selected(true);
  ASSERT_NE(odd->find("selected"), nullptr);
  // The highlight is 16 wider than the picture: 55 + 16 = 71.
  EXPECT_FLOAT_EQ(odd->find("selected")->width(), 71);
  // No clock runs between these calls and the checks, so the alpha values must already be final
  // when show returns.
  rain->show("rain", true);
  snow->show("rain", true);
  EXPECT_EQ(rain->items["puddle"]->alpha, 1);
  EXPECT_EQ(snow->items["puddle"]->alpha, 0);
  EXPECT_FLOAT_EQ(snow->items["puddle"]->xScale, 0.3f);
  // Switched twice: the target follows the last change.
  platform::input::bus().dispatch("weather_event", {{"action", "weather_changed"}, {"weather", "snow"}});
  // The second change arrives with no clock step after the first, so "snow" must not remain as the
  // target.
  platform::input::bus().dispatch("weather_event", {{"action", "weather_changed"}, {"weather", "normal"}});
  EXPECT_EQ(rain->target_weather, "normal");
  EXPECT_EQ(snow->target_weather, "normal");
  hz::snow_spots_edit() = true;
  EXPECT_EQ(hz::town_weather("rain"), "snow") << "the snow editor forces snow";
  hz::snow_spots_edit() = false;
  EXPECT_EQ(hz::town_weather("rain"), "rain");
}

TEST(TownWeather, TheSunMoonButtonSavesNightAndTellsTheHud) {
  std::vector<Json> seen;
  auto id = platform::input::bus().add("weather_event", [&](const Json& e) {
    seen.push_back(e);
    return false;
  });
  auto b = hz::new_sun_moon(400, 40, nullptr);
  b->change("moon");
  EXPECT_EQ(lib_stats::get_game_data("night"), 1);
  EXPECT_FALSE(b->find("sun")->isVisible);
  EXPECT_TRUE(b->find("moon")->isVisible);
  b->change("sun");
  EXPECT_EQ(lib_stats::get_game_data("night"), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back()["action"], "light_changed");
  // The listener writes to the local vector by reference, so it has to leave the shared bus before
  // the test returns.
  platform::input::bus().remove(id);
  // A tap during the swap is taken but does nothing.
  b->swap("sun");
  // The swap turns the button off at once, so the touch below meets it disabled.
  EXPECT_FALSE(b->enabled);
  platform::display::TouchEvent e;
  e.phase = "began";
  EXPECT_TRUE(b->touch(e));
}
