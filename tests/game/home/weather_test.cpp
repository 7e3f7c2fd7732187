/*
 * Checks the weather cycle (normal, rain, snow and back to normal) and the button that shows it.
 * The state lives in the saved values "world_weather" and "night". Changes are announced as
 * "weather_event", which the button listens to and the fixture records, so the tests can follow
 * both the data and the messages.
 */
#include <gtest/gtest.h>

#include "tests/game/home/room_fixture.hpp"

namespace hi = home_lib_interface;

class WeatherTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // Adds one listener of the test's own, the one still counted after the button is destroyed.
    record("weather_event");
  }
};

TEST_F(WeatherTest, TheCycleAndValuesOutsideIt) {
  // A stored value outside the cycle is read as "normal", so the next step leads to "rain".
  lib_stats::set_game_data("world_weather", "hail", true);
  EXPECT_EQ(hi::get_weather(), "normal");
  hi::next_weather();
  EXPECT_EQ(game("world_weather"), "rain");
  hi::next_weather();
  hi::next_weather();
  EXPECT_EQ(hi::get_weather(), "normal");
  hi::set_weather("fog");
  EXPECT_EQ(game("world_weather"), "normal");
  // Three steps and one set_weather() make four events; the unknown "fog" is announced too, as
  // "normal".
  ASSERT_EQ(heard["weather_event"].size(), 4u);
  EXPECT_EQ(heard["weather_event"].back(), Json::parse(R"({"action":"weather_changed","weather":"normal","name":"weather_event"})"));
  // A friend's visit reads and writes the player's own weather.
  lib_stats::store().friend_mode = true;
  lib_stats::store().friend_data = {{"game", {{"world_weather", "snow"}}}};
  EXPECT_EQ(hi::get_weather(), "normal");
  lib_stats::store().friend_mode = false;
}

TEST_F(WeatherTest, TheButtonStepsThroughTheWeathers) {
  std::vector<std::string> saved;
  // The button only reports the tap; changing the weather is left to this callback.
  auto b = hi::new_weather_button([&](const Json&) {
    hi::next_weather();
    saved.push_back(hi::get_weather());
  });
  b->x = 100;
  b->y = 100;
  platform::display::adopt(nullptr, b);
  EXPECT_EQ(b->kind, "day");
  for (int i = 0; i < 3; ++i) tap(100, 100);
  EXPECT_EQ(saved, (std::vector<std::string>{"rain", "snow", "normal"}));
  lib_stats::set_game_data("night", 1);
  // Writing the value alone does not change the button. It takes refresh(), or the "light_changed"
  // event used below.
  b->refresh();
  EXPECT_EQ(b->kind, "night");
  lib_stats::set_game_data("night", 0);
  platform::input::bus().dispatch("weather_event", {{"action", "light_changed"}});
  EXPECT_EQ(b->kind, "day");
  // A press shows the pressed icon while the finger stays on the button.
  touch("began", 100, 100);
  EXPECT_TRUE(b->items->at("icon_pressed")->isVisible);
  touch("moved", 200, 200);
  EXPECT_FALSE(b->items->at("icon_pressed")->isVisible);
  touch("ended", 200, 200);
  EXPECT_EQ(saved.size(), 3u) << "released outside: no tap";
  b->destroy();
  EXPECT_EQ(platform::input::bus().count("weather_event"), 1u) << "only the test's recorder";
}

TEST_F(WeatherTest, EveryKindShowsItsOwnPictures) {
  struct Case {
    const char* weather;
    int night;
    const char* kind;
  };
  // Night changes the kind in normal weather only: snow at night is still "snow".
  const Case cases[] = {{"normal", 0, "day"}, {"normal", 1, "night"}, {"rain", 0, "rain"}, {"snow", 1, "snow"}};
  auto b = hi::new_weather_button([](const Json&) {});
  for (const auto& c : cases) {
    lib_stats::set_game_data("world_weather", c.weather, true);
    lib_stats::set_game_data("night", c.night);
    b->refresh();
    EXPECT_EQ(b->kind, c.kind);
    for (const char* icon : {"icon_normal", "icon_pressed"}) {
      auto img = std::dynamic_pointer_cast<platform::display::Image>(b->items->at(icon));
      ASSERT_TRUE(img && img->texture()) << c.kind << " " << icon;
      // A texture alone proves little, since a placeholder is a texture too.
      EXPECT_FALSE(img->texture()->placeholder) << c.kind << " " << icon << " is drawn as a placeholder";
    }
  }
  b->destroy();
}
