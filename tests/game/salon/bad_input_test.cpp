// Saved looks the salon cannot show as they are: each gives a clear debug
// line, nothing is lost, and the salon still works.
#include <gtest/gtest.h>

#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/salon/salon_fixture.hpp"

using Json = nlohmann::json;

class SalonBadInput : public SalonTest {
 protected:
  // The salon opened anew on a saved look.
  void open(const Json& look) {
    platform::scene::reset(true);
    sh::set_current_room(nullptr);
    for (auto& [k, v] : look.items()) lib_stats::set_character_data(k, v);
    platform::log::clear();
    platform::scene::goto_scene("scene_hairdresser");
    frame_step(100);
  }
};

TEST_F(SalonBadInput, EachSavedValueGivesItsLineAndIsKept) {
  struct Case {
    Json look;
    const char* line;
  } cases[] = {
      {{{"hair", 99}}, "saved hair 99 is no hairstyle"},
      {{{"hair", "abc"}}, "saved hair \"abc\" is no hairstyle"},
      {{{"hair_color_id", 77}}, "hair colour 77 has no entry"},
      {{{"hue_slider_value", "x"}}, "hue_slider_value \"x\" is no fraction"},
      {{{"hue_slider_value", 3}}, "hue_slider_value 3 is no fraction"},
      {{{"eyelashes_col_1", {{"value", 0.5}, {"x", 10}}}}, "eyelash colour record without a colour"},
      {{{"eyelashes_col_2", {{"color", {1, 0, 0, 1}}, {"value", 0.5}, {"x", 500}}}}, "has its knob at 500"},
      {{{"messy_hair", 7}}, "messy_hair 7 is no level"},
  };
  for (const auto& c : cases) {
    open(c.look);
    EXPECT_TRUE(platform::log::contains(c.line)) << c.line;
    for (auto& [k, v] : c.look.items()) EXPECT_EQ(lib_stats::get_character_data(k, true, true), v) << k << " is kept";
    ASSERT_TRUE(cat()) << c.line;
    // The salon goes on working: the pet can still be seated and styled.
    seat("makeup_chair");
    EXPECT_EQ(cat()->current_state, "makeup_chair");
  }
}

TEST_F(SalonBadInput, AKnobBeyondTheSliderStandsAtItsEnd) {
  open({{"eyelashes_col_1", {{"color", {0, 1, 0, 1}}, {"value", 1}, {"x", 500}}}, {"hue_slider_value", "x"}});
  auto table = obj<sh::MakeupTable>("makeup_table");
  auto slider = std::dynamic_pointer_cast<lib_color_slider::ColorSlider>(table->item("color_slider_1"));
  ASSERT_TRUE(slider);
  EXPECT_EQ((*slider->data)["x"], 500) << "the record stays as saved";
  seat("fur_machine");
  auto machine = obj<sh::FurMachine>("fur_machine");
  EXPECT_EQ((*machine->color_slider->data)["x"], -82) << "a fur hue that is no number: natural fur";
}

TEST_F(SalonBadInput, WithoutHairIdsNoHairTakesElastics) {
  Json w = state_defs::table("items_def_wardrobe");
  w["hair_elastics"][0].erase("hair_ids");
  state_defs::set_table("items_def_wardrobe", w);
  open({{"hair", 2}, {"hair_elastics", 3}});
  EXPECT_TRUE(platform::log::contains("names no hair_ids"));
  EXPECT_TRUE(sh::elastic_hair_ids().empty());
  ASSERT_TRUE(sh::apply_selection("hair", 3));
  EXPECT_EQ(lib_stats::get_character_data("hair_elastics"), 0);
  state_defs::reset();
}

TEST_F(SalonBadInput, AnUnknownShampooAndAMissingFoamSayWhy) {
  open({});
  auto foam = salon().foam();
  ASSERT_TRUE(foam);
  foam->pour(true, "shampoo_9");
  EXPECT_TRUE(platform::log::contains("no foam look shampoo_9"));
  EXPECT_FALSE(foam->foam());
  // A pet drawn without the foam skin's attachment.
  salon().add_character_shampoo(false);
  cat()->extra_skins.clear();
  cat()->on_before_createImage = nullptr;
  salon().room->destroy_item("shampoo_attachment");
  EXPECT_FALSE(salon().foam());
  frame_step(100);
  salon().on_character_dropped();  // nothing to stop, no shake
  EXPECT_EQ(cat()->current_state, "floor");
}
