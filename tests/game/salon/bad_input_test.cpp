// Saved looks the salon cannot show as they are: each gives a clear debug
// line, nothing is lost, and the salon still works.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/state/state_defs.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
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

// The pet's skeleton read without the slots "shampoo" and "snout" (and what
// hangs in them): the salon opens, the tools and the spray find no head and
// say so, and nothing is applied.
TEST_F(SalonBadInput, ASkeletonWithoutShampooOrSnoutSlotsLeavesTheLookAlone) {
  namespace fs = std::filesystem;
  namespace pd = platform::display;
  const std::string assets = pd::base_dir(pd::BaseDir::Resource);
  std::ifstream in(assets + "/images/cats/skeleton_cat.json");
  Json skel = Json::parse(in);
  auto& slots = skel["slots"];
  slots.erase(std::remove_if(slots.begin(), slots.end(),
                             [](const Json& s) { return s["name"] == "shampoo" || s["name"] == "snout"; }),
              slots.end());
  for (auto& [name, skin] : skel["skins"].items()) {
    skin.erase("shampoo");
    skin.erase("snout");
  }
  const fs::path dir = fs::path(temp_home->path()) / "trimmed";
  fs::create_directories(dir / "images/cats");
  std::ofstream(dir / "images/cats/skeleton_cat.json") << skel.dump();
  // The trimmed record is read once and stays the module's for this run.
  platform::skeleton::clear_module_cache();
  pd::set_base_dir(pd::BaseDir::Resource, dir.string());
  ASSERT_TRUE(platform::skeleton::load_module("images.cats.skeleton_cat"));
  pd::set_base_dir(pd::BaseDir::Resource, assets);

  lib_stats::set_character_data("hair", 2);
  lib_stats::set_character_data("hair_color_id", 3);
  open({});
  ASSERT_TRUE(cat());
  EXPECT_FALSE(cat()->char_skeleton()->findSlot("snout"));
  EXPECT_TRUE(platform::log::contains("no shampoo attachment"));
  EXPECT_FALSE(salon().foam());
  seat("hairstyle_chair");
  frame_step(1000);
  // A tool held where the head would be, and a spray carried to the pet.
  auto dryer = obj<sh::SalonTool>("hair_tool_1");
  ASSERT_TRUE(dryer);
  const auto pet_at = cat()->local_to_content(0, -100);
  dryer->on_tool_touch([&] {
    platform::display::TouchEvent e;
    e.phase = "moved";
    e.x = pet_at.x;
    e.y = pet_at.y;
    return e;
  }());
  EXPECT_TRUE(platform::log::contains("no slot \"shampoo\""));
  EXPECT_FALSE(dryer->is_active);
  auto sprays = obj<sh::SalonCloset>("sprays_closet");
  auto spray = std::dynamic_pointer_cast<sh::ClosetItem>(sprays->item("item_shelf_1"));
  ASSERT_TRUE(spray);
  // Carried out to beside the pet's head.
  auto drag = salon().layer("drag");
  drag->insert(spray);
  const auto near = drag->content_to_local(pet_at.x - 60, pet_at.y + 40);
  spray->x = near.x;
  spray->y = near.y;
  for (int i = 0; i < 90; ++i) {
    platform::display::TouchEvent e;
    e.phase = "moved";
    spray->on_tool_touch(e);
    frame_step(1000.0 / 60);
  }
  EXPECT_TRUE(spray->is_active) << "near enough to spray";
  EXPECT_TRUE(platform::log::contains("nothing in its slot \"snout\""));
  EXPECT_EQ(character("hair_color_id"), 3) << "no head, no colour";
  platform::skeleton::clear_module_cache();
}
