// What a player sees of the drawing paths: a room drawn on the real GL
// renderer, where each batch picks its shader variant (plain pictures,
// colours, masked and effect batches), shows its pictures and raises no
// shader error.
#include <set>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

class Drawing : public e2e::Case {};

TEST_F(Drawing, ARoomIsDrawnThroughTheShaderVariants) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  const std::string shot = file("room.png");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 screenshot " + shot + "\n"
                        "at 40 quit\n",
                        "", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.output;
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("room.png", display::BaseDir::Temporary);
  ASSERT_FALSE(pic->placeholder) << "no screenshot";
  // A room of pictures, not one flat colour: many distinct colours across it.
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 97)
    colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  EXPECT_GT(colours.size(), 50u);
  EXPECT_TRUE(e2e::log_lines(r.report, "does not compile").empty());
  EXPECT_TRUE(e2e::log_lines(r.report, "does not link").empty());
}

}  // namespace
