// Catch opened by its scene name and drawn on the GL renderer mid-round:
// the pet at the right edge and an object rolling in.
#include <set>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

class Catch : public e2e::Case {};

TEST_F(Catch, MidRoundDrawnWithThePetAndABall) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("catch.png"), seen = file("seen.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_catch 900\n"
                        "at 100 screenshot " + shot + "\n"
                        "at 101 report " + seen + "\n"
                        "at 110 quit\n",
                        "--scene minigame_catch --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(seen);
  for (const char* n : {"catch_cat", "cat_body", "catch_cotton"})
    EXPECT_FALSE(e2e::node(a, n).is_null()) << n;
  // The interface's hearts stand clear of the toy boxes in the corners.
  for (const char* toys : {"catch_toys_top", "catch_toys_bottom"}) {
    const e2e::Json t = e2e::node(a, toys);
    ASSERT_TRUE(t.is_object()) << toys;
    for (int i = 1; i <= 3; ++i) {
      const e2e::Json h = e2e::node(a, "life_on_" + std::to_string(i));
      ASSERT_TRUE(h.is_object()) << i;
      EXPECT_FALSE(e2e::overlaps(h, t)) << "heart " << i << " over " << toys << ": " << h.dump() << " " << t.dump();
    }
  }
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("catch.png", display::BaseDir::Temporary);
  ASSERT_FALSE(pic->placeholder) << "no screenshot";
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
    colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  EXPECT_GT(colours.size(), 10u);
}
