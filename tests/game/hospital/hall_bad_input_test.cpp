// Damaged inputs of the hall, each named in a debug line and survived with
// nothing spent or lost: a treatment record without its potion, a potion
// without a price, a cooked potion that names no food, a rain file that is
// no JSON or lacks its keys, the curtains and the stream without pictures.
#include <filesystem>
#include <fstream>

#include "game/core/settings.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/minigames/sick_potion.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/support/assets_overlay.hpp"

namespace hr = hospital_reception;

// The fixture registers the scenes but does not enter the hall, so that a test can damage its
// input first and then call enter(). The door table is reset before and after a test, since its
// rows are derived from the minigame catalogue. The log is cleared last in SetUp, so that a line
// found later comes from the test's own steps.
class HallBadInput : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    settings::set("debug", true);
    minigames::register_scenes();
    hr::register_scenes();
    hr::reset_doors_def();
    platform::log::clear();
  }
  void TearDown() override {
    // Tests write into the shared catalogue through a const_cast, so it is restored here before
    // the door rows are dropped; otherwise the damage would reach the tests that follow.
    minigames_def::reset();
    hr::reset_doors_def();
    RoomSceneTest::TearDown();
  }
  void enter() {
    // A failed ASSERT returns only from enter(), not from the test that called it.
    ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
    h->advance(300);
    ASSERT_TRUE(hr::current_room());
  }
};

TEST_F(HallBadInput, ATreatmentRecordWithoutItsPotionLeavesItsDoorWithoutAnOffer) {
  // The catalogue as a damaged remote order could leave it.
  auto* rec = const_cast<minigames_def::Record*>(minigames_def::find_by_scene("hospital_stomach"));
  ASSERT_TRUE(rec);
  // An index of 0 counts as no potion: the row ends up with an empty optional, not with the number
  // 0. The door rows must be reset afterwards to be derived again from the changed record.
  rec->potion_index = 0;
  hr::reset_doors_def();
  bool found = false;
  for (const auto& row : hr::hospital_doors_def()) {
    if (row.scene != "hospital_stomach") continue;
    found = true;
    EXPECT_FALSE(row.potion_index.has_value());
    EXPECT_TRUE(row.ordination_index.has_value()) << "the door still knows its disease";
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(platform::log::contains("hospital_stomach has no potion_index"));
  enter();
  EXPECT_TRUE(hr::current_room()->find("door_stomach")) << "the hall is built all the same";
}

TEST_F(HallBadInput, APotionWithoutAPriceSellsNothing) {
  enter();
  lib_stats::set_stats_data("coins", 500);
  int drunk = 0;
  sick_potion::Payment p;
  p.potion = {{"potion_id", 57}, {"name", "stomach_potion"}, {"currency", "coins"}};
  p.location = "hospital sick potion";
  // The counter shows whether the potion was given out, and the 500 coins show whether anything
  // was charged; a refused payment must leave both as they were.
  p.drink = [&] { ++drunk; };
  sick_potion::pay(p, {{"target", {{"currency", "coins"}}}});
  EXPECT_EQ(drunk, 0);
  EXPECT_EQ(lib_stats::get_stats_data("coins").get<double>(), 500);
  EXPECT_TRUE(platform::log::contains("the potion 57 has no price"));
}

TEST_F(HallBadInput, ACookedPotionThatNamesNoFoodBringsNothingToTheTable) {
  enter();
  auto room = hr::current_room();
  // Three ways to miss a food: a number without an entry, text that is no number, and a negative
  // number.
  for (const nlohmann::json& cooked : {nlohmann::json(9999), nlohmann::json("abc"), nlohmann::json(-3)}) {
    platform::log::clear();
    platform::scene::set_variable("potion_cooked", cooked);
    room->check_cooked_potion();
    h->advance(100);
    EXPECT_TRUE(platform::log::contains("names no food")) << cooked;
    EXPECT_EQ(platform::scene::variable("potion_cooked"), false) << "read once, " << cooked;
  }
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
}

TEST_F(HallBadInput, ARainFileThatIsNoJsonLeavesTheWindowDryAndOneWithoutItsKeysRainsTheLeast) {
  enter();
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(hr::current_room()->item("window"));
  ASSERT_TRUE(w);
  lib_stats::set_game_data("world_weather", "rain", true);
  // The third text has maxParticles, so the first complaint moves on to the next key. Unparsable
  // text makes no emitter, while an object with missing keys still makes one.
  struct Case {
    const char* text;
    const char* line;
    bool rains;
  } cases[] = {{"{maxParticles: 4", "world_rain.json is not JSON", false},
               {"{}", "has no number maxParticles", true},
               {"{\"maxParticles\": 30}", "has no number sourcePositionVariancex", true}};
  const auto real = platform::fs::root(platform::fs::Folder::Resource);
  const auto dir = std::filesystem::path(testing::TempDir()) / "hall_rain" / "images/zorarerar/weather";
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before set_weather reads it.
    std::ofstream(dir / "world_rain.json") << c.text;
    platform::log::clear();
    // Three steps up from images/zorarerar/weather give hall_rain, the folder that stands in as
    // the resource root.
    platform::fs::set_root(platform::fs::Folder::Resource, dir.parent_path().parent_path().parent_path());
    w->set_weather(true);
    platform::fs::set_root(platform::fs::Folder::Resource, real);
    EXPECT_TRUE(platform::log::contains(c.line)) << c.text;
    EXPECT_EQ(w->items->count("weather_emitter") == 1, c.rains) << c.text;
  }
}

TEST_F(HallBadInput, WithoutTheCurtainsAndStreamPicturesPlaceholdersMoveAndPourAsTheRealOnes) {
  // The overlay must be in place before enter(), because the pictures are looked up while the hall
  // is built.
  AssetsOverlay changed({{"images/hospital/hospital_reception/curtains.png", std::nullopt},
                         {"images/hospital/hospital_reception/sink_water.png", std::nullopt}},
                        /*files=*/false);
  enter();
  EXPECT_TRUE(platform::log::contains("curtains.png' not found")) << "each missing picture is named";
  EXPECT_TRUE(platform::log::contains("sink_water.png' not found"));
  auto room = hr::current_room();
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window"));
  auto right = w ? std::dynamic_pointer_cast<platform::display::Sprite>(w->items->at("curtain_right")) : nullptr;
  ASSERT_TRUE(right) << "the curtains keep their frames";
  w->open(false);
  h->advance(600);
  EXPECT_EQ(right->sequence(), "close");
  EXPECT_FALSE(right->isPlaying()) << "closed";
  auto cooler = std::dynamic_pointer_cast<hr::WaterCooler>(room->item("water_cooler"));
  ASSERT_TRUE(cooler);
  // The pour starts on the ended phase alone; false means the switch, not the tank.
  cooler->touch({.phase = "ended"}, false);
  h->advance(1200);
  EXPECT_EQ(cooler->animation, 1) << "a pour";
  EXPECT_TRUE(cooler->enabled);
}
