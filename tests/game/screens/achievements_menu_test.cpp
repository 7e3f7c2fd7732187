// The achievements screen's rows, bars and count, and the title screen's
// buttons and target room.
#include "game/screens/scene_achievements.hpp"
#include "game/screens/scene_menu.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/input/touch.hpp"
#include "screens_fixture.hpp"

namespace {

namespace sa = scene_achievements;

// Checks the achievements code at two levels: its text and number helpers are called directly, and
// the whole screen is opened over a room and read through its named nodes. Settings supply the
// table of achievements, the language data their words and the game data the progress, so these
// are filled in before the screen is shown. Time is advanced after each scene change and touch, so
// that transitions finish before anything is read. The title screen's tests work the same way,
// from a saved record to the room that the start button opens.
class Achievements : public ScreensTest {
 protected:
  std::string text_of(const std::string& node) {
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find(node));
    return t ? t->text() : "<none>";
  }
  // Makes one row of the achievements table. name_index counts from 1 and picks the title and text
  // from the language list.
  static Json entry(int index, double max_steps = 10, double reward = 5) {
    return {{"name_array", "achievements"}, {"name_index", index}, {"max_steps", max_steps}, {"reward", reward}};
  }
};

TEST_F(Achievements, BarsClampTheirStepsToTheRange) {
  struct Case {
    double steps, max;
    double fill;
    const char* text;
  };
  // Steps are held between 0 and the maximum, in the text as well as the fill: 14 of 10 shows "10
  // / 10". A maximum of 0 is shown as 1, which also keeps the fill at 0 instead of dividing by
  // zero.
  const Case cases[] = {{3, 10, 0.3, "3 / 10"}, {14, 10, 1, "10 / 10"}, {-2, 10, 0, "0 / 10"}, {0, 0, 0, "0 / 1"},
                        {1250, 5000, 0.25, "1250 / 5000"}};
  for (const auto& c : cases) {
    const sa::Bar b = sa::bar(c.steps, c.max);
    EXPECT_DOUBLE_EQ(b.fill, c.fill) << c.steps;
    EXPECT_EQ(b.text, c.text) << c.steps;
  }
}

TEST_F(Achievements, TitlesGoOnOneLineAndDescriptionsOnTwo) {
  // Runs of spaces, tabs and line breaks become one space, and those at the ends are dropped.
  EXPECT_EQ(sa::title_text("  Bread \n  boss\t "), "Bread boss");
  EXPECT_EQ(sa::description_text("Bake bread"), "Bake bread");
  // The first line break is kept and the later one becomes a space, so three lines end up as two.
  EXPECT_EQ(sa::description_text("One\nTwo\nThree"), "One\nTwo Three");
}

TEST_F(Achievements, RowsFollowTheirIndexAndKeepARepeatedOneWithALine) {
  settings::load({{"debug", true},
                  {"achievements",
                   {{"achievement_b", entry(2)}, {"achievement_a", entry(1)}, {"achievement_c", entry(2)},
                    {"achievement_d", {{"name_array", "achievements"}}}}}});
  auto rows = sa::rows();
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r.id);
  // Rows go by name_index: a has 1, b and c share 2 and both stay, and d, which has none, comes
  // last.
  EXPECT_EQ(ids, (std::vector<std::string>{"achievement_a", "achievement_b", "achievement_c", "achievement_d"}));
  EXPECT_EQ(rows.back().max_steps, 1) << "a missing max_steps counts as 1";
  EXPECT_TRUE(platform::log::contains("repeats name_index 2"));
}

TEST_F(Achievements, TheListShowsProgressRewardsTheCountAndTellsTheMenu) {
  settings::load({{"achievements",
                   {{"achievement_bread_boss", entry(1, 10, 5)}, {"achievement_clean_hands", entry(2, 3, 2)},
                    {"achievement_fisherman", entry(3, 20, 7)}}}});
  globals().curr_lang = {{"achievements", Json::array({{{"title", "Bread\nboss"}, {"text", "Bake"}},
                                                       {{"title", "Clean hands"}, {"text", "Wash"}},
                                                       {{"title", "Fisherman"}, {"text", "Fish"}}})}};
  // Progress is stored under the achievement's own id. One of 10 is unfinished, 5 of 3 is finished
  // and past its maximum, and the third has no record at all, so the count is 1 of 3.
  lib_stats::set_game_data("achievement_bread_boss", 1, true);
  lib_stats::set_game_data("achievement_clean_hands", 5, true);
  h->record("achievements_display_event");
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_achievements");
  h->advance(400);
  EXPECT_EQ(text_of("achievements_count"), "1/3 COMPLETED");
  EXPECT_EQ(text_of("achievements_title"), "ACHIEVEMENTS");
  // Rows are named "achievement_" plus the id, and the ids already begin with that word, hence the
  // doubled name.
  auto row = h->find("achievement_achievement_bread_boss");
  ASSERT_TRUE(row);
  auto title = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(row->find("achievement_title"));
  EXPECT_EQ(title->text(), "Bread boss");
  auto bar = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(row->find("progress_text"));
  EXPECT_EQ(bar->text(), "1 / 10");
  auto full = h->find("achievement_achievement_clean_hands");
  // The stored 5 steps are cut to the maximum of 3, so this bar is full and its width serves as
  // the measure for the first row's tenth.
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(full->find("progress_text"))->text(), "3 / 3");
  // The fill runs over the bar less 2 points at each end, by the share of the steps.
  EXPECT_NEAR(row->find("progress_fill")->width(), 0.1f * full->find("progress_fill")->width(), 0.01f);
  EXPECT_TRUE(full->find("progress_fill")->isVisible);
  // Odd places left, even right; the third alone on the next line, left.
  auto third = h->find("achievement_achievement_fisherman");
  EXPECT_LT(row->x, full->x);
  EXPECT_EQ(third->x, row->x);
  EXPECT_GT(third->y, row->y);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(third->find("achievement_reward"))->text(), "7");
  // One event for the opening. The later count of 2 then shows that closing added exactly one
  // more.
  ASSERT_EQ(h->events("achievements_display_event").size(), 1u);
  EXPECT_EQ(h->events("achievements_display_event")[0]["phase"], "show");
  // The dim closes it; it tells the menu so.
  h->tap_at(4, 4);
  h->advance(400);
  EXPECT_EQ(scene::overlay_name(), "");
  ASSERT_EQ(h->events("achievements_display_event").size(), 2u);
  EXPECT_EQ(h->events("achievements_display_event")[1]["phase"], "hide");
}

TEST_F(Achievements, OnlyATouchBegunOnTheDimClosesThePanel) {
  settings::load(Json::object());
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_achievements");
  h->advance(400);
  auto box = h->find("achievements_box");
  ASSERT_TRUE(box);
  const auto b = box->content_bounds();
  // The point must lie on the panel but off its contents, so that no other node takes the touch.
  const float bx = b.xMax - 30, by = b.yMin + 60;  // the panel's own margin, right of the count line
  // Begun on the panel and let go over the dim: the panel stays.
  platform::input::touch("began", bx, by, 7, h->loop().now_ms());
  platform::input::touch("moved", 4, 4, 7, h->loop().now_ms());
  platform::input::touch("ended", 4, 4, 7, h->loop().now_ms());
  h->advance(400);
  // What counts is where the touch began, not where it was let go, so a drag that slips off the
  // panel does not close it.
  EXPECT_EQ(scene::overlay_name(), "scene_achievements");
  // Begun on the dim and let go over the panel: it closes.
  platform::input::touch("began", 4, 4, 8, h->loop().now_ms());
  platform::input::touch("moved", bx, by, 8, h->loop().now_ms());
  platform::input::touch("ended", bx, by, 8, h->loop().now_ms());
  h->advance(400);
  EXPECT_EQ(scene::overlay_name(), "");
}

TEST_F(Achievements, WithoutATableTheListIsEmpty) {
  settings::load(Json::object());
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_achievements");
  h->advance(400);
  // With no rows the count line still appears, with zero on both sides.
  EXPECT_EQ(text_of("achievements_count"), "0/0 COMPLETED");
}

TEST_F(Achievements, ALongDescriptionStaysOnItsLinesAndShrinksToTheRow) {
  settings::load({{"achievements", {{"achievement_long", entry(1)}, {"achievement_three", entry(2)}}}});
  const std::string long_text = "Bake a great many loaves of bread in the kitchen oven for all of the friends in town";
  globals().curr_lang = {{"achievements", Json::array({{{"title", "Baker"}, {"text", long_text}},
                                                       {{"title", "Lines"}, {"text", "One\nTwo\nThree"}}})}};
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_achievements");
  h->advance(400);
  for (const char* id : {"achievement_achievement_long", "achievement_achievement_three"}) {
    auto row = h->find(id);
    ASSERT_TRUE(row) << id;
    auto desc = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(row->find("achievement_text"));
    auto bg = row->find("achievement_bg");
    ASSERT_TRUE(desc && bg) << id;
    // The text's drawn width is its own width times its scale. It must leave 20 points of the
    // row's background free, and the half point allows for rounding.
    EXPECT_LE(desc->width() * desc->xScale, bg->width() - 20 + 0.5f) << id;
    // Both directions shrink by the same factor, so the letters keep their shape.
    EXPECT_FLOAT_EQ(desc->xScale, desc->yScale) << id;
  }
  auto text = [&](const char* id) {
    return std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find(id)->find("achievement_text"))->text();
  };
  EXPECT_EQ(text("achievement_achievement_long"), long_text) << "one line, shrunk rather than wrapped";
  // Together with the unchanged text above, a scale below 1 proves that the line was too wide and
  // was shrunk to fit.
  EXPECT_LT(h->find("achievement_achievement_long")->find("achievement_text")->xScale, 1.f);
  EXPECT_EQ(text("achievement_achievement_three"), "One\nTwo Three");
}

// Adds nothing to the shared fixture; it gives the title screen's tests a suite name of their own.
class TitleScreen : public ScreensTest {};

TEST_F(TitleScreen, PlayLeadsToThePetsRoomAndASecondPressIsIgnored) {
  struct Case {
    Json game;
    const char* room;
  };
  // A sleeping cat takes precedence over the saved room, so the first case opens the bedroom and
  // not the kitchen. An unknown room and a missing one both fall back to the living room.
  const Case cases[] = {{{{"cat_sleeping", 1}, {"room", "home_kitchen"}}, "home_bedroom"},
                        {{{"room", "home_kitchen"}}, "home_kitchen"},
                        {{{"room", "home_attic"}}, "home_livingroom"},  // a saved room no scene answers to
                        {Json::object(), "home_livingroom"}};
  for (const auto& c : cases) {
    // A new record for each case, or the cat_sleeping mark from the first would send the later
    // ones to the bedroom too.
    lib_stats::store().data = lib_stats::new_record();
    for (auto& [k, v] : c.game.items()) lib_stats::set_game_data(k, v);
    EXPECT_EQ(scene_menu::main_game_scene(), c.room) << c.game.dump();
  }
  build();
  scene::goto_scene("scene_menu");
  h->advance(200);
  ASSERT_TRUE(h->find("button_start"));
  EXPECT_TRUE(h->find("button_more_games"));
  h->tap("button_start");
  // After 60 ms the first press is still bouncing. The second button must do nothing then, so the
  // scene reached is the start button's.
  h->advance(60);
  h->tap("button_more_games");  // during the first press's bounce
  h->advance(600);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
  EXPECT_TRUE(startup_globals().gamenetworks) << "the facade is made ready";
}

TEST_F(TitleScreen, TheVersionLabelAndTheMoreGamesButtonFollowTheBuild) {
  build({{"hide_crosspromo", true}, {"targetPlatform", "huawei"}, {"app_version", "1.165"}});
  // The label is the app version with a letter for the target platform, here ".h" for huawei.
  EXPECT_EQ(scene_menu::version_label(), "1.165.h");
  scene::goto_scene("scene_menu");
  h->advance(200);
  EXPECT_FALSE(h->find("button_more_games"));
  EXPECT_TRUE(h->find("version"));
  // The Apple store makes the facade ready even with game services off.
  reset_modules();
  // The second half starts from a new record and its own settings, so the huawei build above has
  // no part in the result.
  lib_stats::store().data = lib_stats::new_record();
  settings::load({{"targetPlatform", "itunes"}, {"game_services_enabled", false}});
  scene::goto_scene("scene_menu");
  h->advance(200);
  h->tap("button_start");
  h->advance(600);
  EXPECT_TRUE(lib_gamenetworks::loaded());
  // The itunes target selects the iCloud backend, and pressing start loads it although
  // game_services_enabled is false.
  EXPECT_EQ(lib_gamenetworks::backend_name(), "lib_icloud");
}

}  // namespace
