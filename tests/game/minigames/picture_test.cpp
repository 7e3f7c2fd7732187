// Pictures through the offscreen GL renderer: the menu with its badges and
// hospital band, and 2048's results with the double-coins button.
#include <filesystem>
#include <set>

#include "game/display/scroll_view.hpp"
#include "game/minigames/puzzle/minigame_block_blast.hpp"
#include "platform/input/touch.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

class PictureTest : public MinigameTest {
 protected:
  void SetUp() override {
    gl = true;
    MinigameTest::SetUp();
  }
  static bool near(std::optional<platform::display::Color> c, platform::display::Color want, float tol = 0.08f) {
    return c && std::fabs(c->r - want.r) < tol && std::fabs(c->g - want.g) < tol && std::fabs(c->b - want.b) < tol;
  }
  std::filesystem::path shot(const std::string& name) {
    auto out = std::filesystem::temp_directory_path() / ("pomsi-" + name + "-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(h->screenshot_png(out.string()));
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
    return out;
  }
};

TEST_F(PictureTest, MenuWithBadgesAndHospitalBand) {
  go("minigame_choose_menu");
  auto list = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("items_menu"));
  ASSERT_TRUE(list);
  auto band = h->find("hospital_band");
  list->scroll_to(160 - band->y - 40);
  h->frames(2);
  // The band's teal shows across the screen at its height.
  const float band_y = band->local_to_content(0, 10).y;
  EXPECT_TRUE(near(h->pixel(5, band_y), {0, 199 / 255.f, 170 / 255.f})) << "the hospital band";
  auto p = shot("menu");
  std::filesystem::remove(p);
}

TEST_F(PictureTest, ResultsWithDoubleCoins) {
  lib_ads::test_switch::ready_video(true);
  go("minigame_2048");
  ui()->set_score_text(700);
  ui()->game_over();
  h->advance(2000);
  auto button = h->find("double_coins_button");
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isVisible);
  // The button's face stands out from the box around it.
  auto c = button->local_to_content(-40, 0), box = button->local_to_content(-95, 0);
  auto on = h->pixel(c.x, c.y), beside = h->pixel(box.x, box.y);
  ASSERT_TRUE(on && beside);
  EXPECT_FALSE(near(on, *beside, 0.1f)) << "the double-coins button";
  auto p = shot("results");
  std::filesystem::remove(p);
}

// Block blast in the middle of a drag: the ghost of the shape on the board
// and the rainbow band of the row it would complete on the fifth streak.
TEST_F(PictureTest, BlockBlastMidDragWithGhostAndRainbow) {
  namespace bb = minigame_block_blast;
  go("minigame_block_blast");
  auto game = mscene()->game.object;
  auto* rules = bb::rules_of(game);
  for (int c = 1; c <= 5; ++c) rules->board.set(1, c, 4);
  bb::redraw(game);
  bb::deal(game, {3, 1, 2});
  rules->combo = 4;
  auto s = h->find("shape_1");
  auto start = s->parent()->local_to_content(s->x, s->y);
  auto [cx, cy] = bb::cell_centre(game, 1, 6);
  platform::input::touch("began", start.x, start.y, 41, 0);
  h->advance(350);
  // XXX's anchor is its left block, 35 left of the centre; the lift adds (-40, -20).
  platform::input::touch("moved", cx + 35 + 40, cy + 20, 41, 0);
  h->frames(3);
  ASSERT_TRUE(h->find("glow_over_rainbow_row_1")->isVisible);
  // Along the row the band runs through the colours: its two ends differ.
  auto left = h->pixel(bb::cell_centre(game, 1, 1).first, cy), right = h->pixel(bb::cell_centre(game, 1, 8).first, cy);
  ASSERT_TRUE(left && right);
  EXPECT_GT(std::fabs(left->r - right->r) + std::fabs(left->g - right->g) + std::fabs(left->b - right->b), 0.3f);
  auto p = shot("block_blast");
  std::filesystem::remove(p);
  platform::input::touch("ended", cx, cy, 41, 0);
}

// The level puzzles drawn in play on the GL renderer: each frame shows more
// than a handful of colours (the game's pictures, not an empty screen).
TEST_F(PictureTest, LevelPuzzlesInPlay) {
  for (const char* scene :
       {"minigame_paint", "minigame_free_flow", "minigame_ballsort", "minigame_simon_says", "minigame_shuffle",
        "minigame_jigsaw_puzzle"}) {
    go(scene);
    if (std::string(scene) == "minigame_ballsort" || std::string(scene) == "minigame_jigsaw_puzzle") {
      EXPECT_TRUE(h->tap("play_button"));
      h->advance(3000);
    }
    h->advance(3500);
    std::set<std::uint32_t> colours;
    for (float x = 10; x < 480; x += 23)
      for (float y = 10; y < 320; y += 19)
        if (auto c = h->pixel(x, y))
          colours.insert(static_cast<std::uint32_t>(c->r * 31) << 10 | static_cast<std::uint32_t>(c->g * 31) << 5 |
                         static_cast<std::uint32_t>(c->b * 31));
    EXPECT_GT(colours.size(), 6u) << scene;
    auto p = shot(scene);
    std::filesystem::remove(p);
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(800);
  }
}
