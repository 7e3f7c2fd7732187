// Texts a player reads in bitmap fonts: the games menu names its games in
// the language's bitmap font, whose atlas the run makes in the caches folder.
#include <filesystem>

#include "tests/e2e/e2e.hpp"

namespace {

class BitmapText : public e2e::Case {};

TEST_F(BitmapText, TheGamesMenuNamesItsGamesInBitmapTexts) {
  e2e::Outcome r = play("at 0 wait-scene minigame_choose_menu 900\n"
                        "at 10 quit\n",
                        "--scene minigame_choose_menu");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json name = e2e::node(r.report, "scene_text_1");
  ASSERT_TRUE(name.is_object()) << r.report["nodes"].dump();
  EXPECT_EQ(name["kind"], "bitmap_text");
  EXPECT_EQ(name["text"], "2048");
  EXPECT_GT(name["width"].get<double>(), 10);
  const e2e::Json title = e2e::node(r.report, "menu_title");
  ASSERT_TRUE(title.is_object());
  EXPECT_EQ(title["kind"], "bitmap_text");
  EXPECT_FALSE(title["text"].get<std::string>().empty());
  // The language's font was drawn for this run and kept for the next.
  EXPECT_TRUE(std::filesystem::exists(file("caches/bmfonts/SourceSans.json")));
  EXPECT_TRUE(e2e::log_lines(r.report, "BMFONT").empty());
}

}  // namespace
