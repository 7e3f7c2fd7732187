// The salon's look choices: the selection rules, the hair rules around
// elastics and colour, the game actions by the pet's state, and the
// catalogue the closets show.
#include <gtest/gtest.h>

#include "tests/game/salon/salon_fixture.hpp"

using Json = nlohmann::json;

// Puts known values into the character data, makes a choice through apply_selection, and reads
// back what was stored, what was returned and which actions were heard. Later tests follow the
// same choices further, into the hair colour blend, whose progress lives in three shared
// lib_character values and the stored prev_hair_color_id, and into the pictures the pet draws. The
// state the pet is in matters too, since it decides how actions are named and whether a slider has
// an effect.
TEST_F(SalonTest, SelectionTogglesOnlyItsToggleCategories) {
  // Choosing the worn clip 2 again takes it off and writes 0, but choosing the worn elastic 3 or
  // colour 5 again changes nothing. A null choice also writes 0, as for eyelashes 1.
  struct Case {
    const char* category;
    Json worn, chosen, written;  // null written: nothing changed
  } cases[] = {
      {"hair_clips", 2, 2, 0},      {"hair_clips", 0, 2, 2},   {"hair_bands", 3, 3, 0}, {"eyelashes", 4, 4, 0},
      {"hair_elastics", 3, 3, nullptr}, {"hair_color_id", 5, 5, nullptr}, {"blush", 2, 3, 3},
      {"eyelashes", 1, nullptr, 0},
  };
  for (const auto& c : cases) {
    lib_stats::set_character_data(c.category, c.worn);
    // Cleared after the worn value is written, so the single event expected below comes from the
    // selection alone.
    heard.clear();
    // The result holds the value written, or nothing when the choice left the data as it was.
    auto v = sh::apply_selection(c.category, c.chosen);
    if (c.written.is_null()) {
      EXPECT_FALSE(v) << c.category << " " << c.chosen;
      EXPECT_TRUE(heard["post_install_event"].empty()) << "an unchanged choice raises nothing";
      EXPECT_EQ(character(c.category), c.worn);
    } else {
      ASSERT_TRUE(v) << c.category;
      EXPECT_EQ(*v, c.written) << c.category;
      EXPECT_EQ(character(c.category), c.written);
      EXPECT_EQ(heard["post_install_event"].size(), 1u);
    }
  }
  EXPECT_FALSE(sh::apply_selection("", 1)) << "no category, no change";
}

TEST_F(SalonTest, HairRulesKeepElasticsAsideAndGiveHairAColour) {
  // Hair 2 takes elastics, hair 1 does not (the wardrobe's hair_ids).
  lib_stats::set_character_data("hair", 2);
  lib_stats::set_character_data("hair_elastics", 3);
  lib_stats::set_character_data("hair_color_id", 0);
  lib_stats::set_character_data("hair_applied_with_set", 1);
  lib_stats::set_character_data("messy_hair", 2);
  // The steps build on each other and must keep their order. Hair 1 puts elastics 3 aside, hair 3
  // brings them back and hair 1 puts them aside again. Going on to hair 4 stores the 0 now worn
  // over the remembered 3, so hair 5 finds nothing to restore and starts with 1.
  struct Step {
    int hair;
    int elastics, colour, messy;
  } steps[] = {
      {1, 0, sh::default_hair_color_id(), 0},  // put aside: 3
      {3, 3, sh::default_hair_color_id(), 0},  // back again
      {1, 0, sh::default_hair_color_id(), 0},
      {4, 0, sh::default_hair_color_id(), 0},  // remembers 0 now
      {5, 1, sh::default_hair_color_id(), 0},  // nothing remembered: 1
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(sh::apply_selection("hair", s.hair));
    EXPECT_EQ(character("hair_elastics"), s.elastics) << "hair " << s.hair;
    EXPECT_EQ(character("hair_color_id"), s.colour);
    EXPECT_EQ(character("messy_hair"), s.messy);
    EXPECT_EQ(character("hair_applied_with_set"), 0);
  }
  // A colour other than the default is stored first, so that the check below proves removing the
  // hair resets it.
  lib_stats::set_character_data("hair_color_id", 7);
  ASSERT_TRUE(sh::apply_selection("hair", 0));
  EXPECT_EQ(character("hair_elastics"), 0);
  EXPECT_EQ(character("hair_color_id"), sh::default_hair_color_id()) << "hair removed: the default colour";
}

TEST_F(SalonTest, AColourChangeRemembersTheOldColourAndRestartsTheBlend) {
  lib_stats::set_character_data("hair_color_id", 3);
  // All three parts of the blend start at 30, so the zero sum below shows that the colour change
  // has reset them.
  lib_character::hair_t_image = lib_character::hair_t_shine = lib_character::hair_t_shadow = 30;
  ASSERT_TRUE(sh::apply_selection("hair_color_id", 9));
  EXPECT_EQ(lib_stats::get_game_data("prev_hair_color_id"), 3);
  EXPECT_EQ(lib_character::hair_t_image + lib_character::hair_t_shine + lib_character::hair_t_shadow, 0);
  // With the stored colour cleared, the next change has no old colour. The 3 remembered from the
  // change above must then be replaced by null, not kept.
  lib_stats::set_character_data("hair_color_id", nullptr, true);
  ASSERT_TRUE(sh::apply_selection("hair_color_id", 4));
  EXPECT_TRUE(lib_stats::get_game_data("prev_hair_color_id").is_null()) << "none before: none remembered";
}

TEST_F(SalonTest, ThePetsHairRunsOnFromTheOldColourUntilTheBlendEnds) {
  // The placeholder hair has no shine or shadow pictures: the blend still ends.
  ASSERT_TRUE(sh::apply_selection("hair", 2));
  lib_stats::set_character_data("hair_color_id", 3);
  // The pet is first drawn in colour 3, so the change to 9 has an old colour to blend from.
  frame_step(100);
  ASSERT_TRUE(sh::apply_selection("hair_color_id", 9));
  frame_step(100);
  EXPECT_EQ(lib_stats::get_game_data("prev_hair_color_id"), 3) << "a few frames in";
  EXPECT_GT(lib_character::hair_t_image, 0);
  // After 100 ms the blend is under way, and another 1000 ms is enough for it to finish and forget
  // the old colour.
  frame_step(1000);
  EXPECT_TRUE(lib_stats::get_game_data("prev_hair_color_id").is_null()) << "the blend has ended";
  EXPECT_EQ(lib_character::hair_t_shine, 0);
}

TEST_F(SalonTest, ActionsFollowThePetsState) {
  ASSERT_EQ(cat()->current_state, "floor");
  heard.clear();
  // On the floor an action's name changes: hairdresser_addons_on_off ends in _on_floor, and
  // hairdresser_hairspray_start gains _floor. A list of states limits where an action is sent, so
  // the towel one, for the washing chair, is dropped. The shake, listed for the floor, goes out
  // under its own name.
  sh::send_salon_action("hairdresser_addons_on_off");
  sh::send_salon_action("hairdresser_hairspray_start");
  sh::send_salon_action("hairdresser_towel_start", {"washing_chair"});
  sh::send_salon_action("hairdresser_shake_water", {"floor"}, {{"speak", false}});
  EXPECT_EQ(heard_actions(), (std::vector<std::string>{"hairdresser_addons_on_floor", "hairdresser_hairspray_start_floor",
                                                       "hairdresser_shake_water"}));
  EXPECT_EQ(heard["stats_update"].back()["speak"], false) << "extra fields travel with the action";
  seat("hairstyle_chair");
  heard.clear();
  lib_stats::set_character_data("hair", 2);
  sh::apply_selection("hair_elastics", 4);
  EXPECT_EQ(heard_actions(), (std::vector<std::string>{"hairdresser_addons_on_off"})) << "no renaming off the floor";
}

TEST_F(SalonTest, TheCatalogueFollowsTheWardrobeAndTheEnabledColours) {
  const Json& c = sh::closet_items_def();
  ASSERT_EQ(c["hair_elastics"].size(), 7u);
  // Entries count from 0 and the pictures from 1, so entry 6 shows elastic 7.
  EXPECT_EQ(c["hair_elastics"][6]["item"][1]["image"], "images/hairdresser/hair_elastics/hair_elastic7_small_closet.png");
  EXPECT_EQ(c["hair_elastics"][6]["item"][1]["width"], 41);
  // Colours marked disabled get no spray, and a colour without that mark counts as enabled.
  std::size_t enabled = 0;
  for (const auto& col : lib_character::def_hair_colors())
    if (!col.value("disabled", false)) ++enabled;
  EXPECT_EQ(c["hair_sprays"].size(), enabled);
  EXPECT_GE(enabled, 23u);
  EXPECT_EQ(c["hair_sprays"][0]["skin"], (Json{{"category", "hair_color_id"}, {"id", 1}}));
  EXPECT_EQ(c["hair_sprays"][0]["offset_y"], 10);
  EXPECT_GT(c["hair_clips"].size(), 0u);
  EXPECT_TRUE(lib_character::def_hair_colors().size() >= 22u) << "the default colour 22 exists";
}

// The pet draws its eyelashes in the two stored colours: the sliders at the
// makeup table recolour the lashes it wears (and its reflection's), not only
// the samples; a slider moved while the pet is elsewhere changes neither.
TEST_F(SalonTest, TheEyelashSlidersColourTheLashesThePetWears) {
  namespace cs = lib_color_slider;
  ASSERT_TRUE(sh::apply_selection("eyelashes", 2));
  frame_step(100);
  // Returns a bare pointer, or null when there is no pet, skeleton or picture. It is looked up
  // again for each check, because the picture may be replaced as the pet is redrawn.
  auto lashes = [](const lib_character::CharacterPtr& pet) -> platform::display::Node* {
    auto* sk = pet ? pet->char_skeleton() : nullptr;
    if (sk) sk->updateWorldTransform();  // posed now, so its pictures exist
    auto img = sk ? sk->image("eyelashes") : nullptr;
    return img.get();
  };
  // Minus ones stand for a missing effect or input. No real colour has them, so a lost gradient
  // cannot pass for black.
  auto colour = [](platform::display::Node* n, const char* input) {
    std::array<float, 4> none{-1, -1, -1, -1};
    if (!n || !n->effect()) return none;
    auto it = n->effect()->inputs.find(input);
    return it == n->effect()->inputs.end() ? none : it->second;
  };
  ASSERT_TRUE(lashes(cat()));
  EXPECT_EQ(colour(lashes(cat()), "color1"), (std::array<float, 4>{0, 0, 0, 1})) << "black without stored colours";
  auto table = obj<sh::MakeupTable>("makeup_table");
  auto left = std::dynamic_pointer_cast<cs::ColorSlider>(table->item("color_slider_1"));
  ASSERT_TRUE(table && left);
  table->on_slider(1, *left, 0.3, -20);  // the pet is on the floor: stored nowhere
  frame_step(100);
  EXPECT_EQ(colour(lashes(cat()), "color1"), (std::array<float, 4>{0, 0, 0, 1}));
  seat("makeup_chair");
  frame_step(100);
  // The same call as before, now with the pet at the table, so the colour is stored and reaches
  // the lashes.
  table->on_slider(1, *left, 0.3, -20);
  frame_step(100);
  const Json rec = character("eyelashes_col_1");
  ASSERT_TRUE(rec.is_object());
  const std::array<float, 4> want{rec["color"][0].get<float>(), rec["color"][1].get<float>(), rec["color"][2].get<float>(), 1};
  // Guards the checks that follow: if the slider had given black, they would pass without anything
  // having changed.
  EXPECT_NE(want, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(colour(lashes(cat()), "color1"), want);
  EXPECT_EQ(colour(lashes(cat()), "color2"), (std::array<float, 4>{0, 0, 0, 1}));
  const auto tint = lashes(cat())->tint;
  // Red, green and blue add up to 3 only as 1 + 1 + 1 within the usual range, a white tint that
  // leaves the gradient's colours unchanged.
  EXPECT_FLOAT_EQ(tint.r + tint.g + tint.b, 3) << "the gradient alone colours them";
  auto mirror = std::dynamic_pointer_cast<lib_character::Character>(table->item("reflection"));
  ASSERT_TRUE(mirror);
  EXPECT_EQ(colour(lashes(mirror), "color1"), want);
}
