// The kitchen started on a saved game with damaged values: the game runs on,
// the oven stands empty and the damaged trash piece is placed, not dropped.
// (Their debug lines are not in the report, which keeps warnings and errors;
// the unit tests of the oven restore and the trash loader read them.)
#include <filesystem>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

class KitchenDamagedSave : public e2e::Case {};

TEST_F(KitchenDamagedSave, BadOvenFoodsLeaveTheOvenEmptyAndADamagedTrashPieceIsKept) {
  const e2e::Json trash = e2e::Json::parse(R"({
    "trash_1": {"y": 293, "id": 0},
    "trash_2": {"x": 200, "y": 290, "id": 1}})");
  for (const e2e::Json& oven : {e2e::Json("abc"), e2e::Json(9999), e2e::Json(2.5)}) {
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"oven_food_id", oven},
               {"kitchen_trash", trash}});
    e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\nat 20 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(r.report["scene"]["current"], "home_kitchen") << oven;
    EXPECT_TRUE(saved_game()["game"]["oven_food_id"].is_null()) << oven;
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
    const e2e::Json kept = saved_game()["game"]["kitchen_trash"];
    ASSERT_EQ(kept.size(), 2u) << "both pieces stay: " << kept.dump();
    for (const auto& [k, p] : kept.items()) {
      EXPECT_TRUE(p["x"].is_number()) << k << " " << p.dump();
      EXPECT_GE(p["id"].get<int>(), 1) << k << " " << p.dump();
    }
  }
}

namespace {
// The mean brightness (0 to 255) of a screenshot under the home folder; -1
// when it cannot be read.
double brightness(const std::filesystem::path& home, const std::string& name) {
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture(name, display::BaseDir::Temporary);
  if (!pic || pic->placeholder || pic->pixels.empty()) return -1;
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 17, ++n)
    sum += (pic->pixels[i] + pic->pixels[i + 1] + pic->pixels[i + 2]) / 3.0;
  return n ? sum / static_cast<double>(n) : -1;
}
}  // namespace

// GL pictures: the first visit's open fridge with the table in and the pet
// seated before it, and the same kitchen with its light off, which must come
// out darker.
TEST_F(KitchenDamagedSave, PicturesOfTheSeatedPetAndOfTheDarkKitchenDiffer) {
  const e2e::Json stats = {{"food", 20}, {"wc", 50}, {"health", 90}};
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, stats);
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\nat 200 screenshot " + file("lit.png") + "\nat 201 quit\n", "",
                        /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(r.report, "food_item_1").is_object()) << "the fridge opened and the table came in";
  // The report does not carry the pet's state; seated, it stands at the
  // table's middle (240), not where the kitchen puts it on the floor (260).
  EXPECT_NEAR(r.report["pet"].value("x", 0.0), 240, 1) << r.report["pet"].dump();
  const double lit = brightness(home, "lit.png");
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}, {"kitchen_lamp_on", 0}},
            stats);
  r = play("at 0 wait-scene home_kitchen 900\nat 40 screenshot " + file("dark.png") + "\nat 50 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const double dark = brightness(home, "dark.png");
  ASSERT_GT(lit, 0);
  ASSERT_GT(dark, 0);
  EXPECT_LT(dark, lit * 0.8) << "lit " << lit << ", dark " << dark;
}
