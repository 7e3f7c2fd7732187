// The close-up pet's skin lists per treatment.
#include "game/character/lib_big_spine.hpp"
#include "pet_fixture.hpp"

namespace {

using Skins = std::vector<std::string>;

TEST_F(PetTest, CloseUpSkinsFollowTheFurAndTheTreatment) {
  lib_stats::set_character_data("color", 4);
  lib_stats::set_character_data("eyes_color", 2);
  EXPECT_EQ(lib_big_spine::get_character_skin("fever"),
            (Skins{"c4", "pupils2", "doctor_hat", "c_body_shadow_head", "rope_fever", "c_no_tint"}));
  // Fur 4 is among the dark ones: the second eye bags.
  EXPECT_EQ(lib_big_spine::get_character_skin("eye"),
            (Skins{"c4", "pupils2", "doctor_hat", "rope_eyes", "c4_body", "c_no_tint_body", "eye_bags_stomach2_l",
                   "eye_bags_stomach2_r", "c_no_tint"}));
  lib_stats::set_character_data("color", 3);
  lib_stats::set_character_data("eyelashes", 2);
  auto eye = lib_big_spine::get_character_skin("eye");
  EXPECT_EQ(eye[3], "eyelashes2");
  EXPECT_EQ(eye[eye.size() - 3], "eye_bags_stomach1_l");
  // Every name is a skin of the close-up figure.
  lib_object_spine::Params p;
  p.json_filename = "images/spa/dentist_spine/skeleton_dentist";
  p.use_spine_table = true;
  p.autocreate = true;
  auto big = lib_big_spine::new_spine_object(p);
  ASSERT_TRUE(big->skeleton);
  for (const char* t : {"fever", "stomach", "eye", "head"})
    for (auto& s : lib_big_spine::get_character_skin(t)) EXPECT_TRUE(big->skeleton->data()->findSkin(s)) << t << ": " << s;
  big->destroy();
}

}  // namespace
