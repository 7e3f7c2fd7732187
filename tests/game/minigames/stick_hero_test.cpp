// Stick hero: the landing test at both ends of a top, the assist, the star
// pickup, the first towers' kinds, and a round through a crossing, a fall, a
// continue on the same gap, a pause while the stick grows and the results.
#include "game/minigames/arcade/minigame_stick_hero.hpp"
#include "platform/input/touch.hpp"
#include "platform/display/texture.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_stick_hero::StickHero;

TEST(StickHeroRules, LandingAssistAndStars) {
  using minigame_stick_hero::stick_result;
  // Kind 4: the top runs from gap + 15 for 73 points.
  struct Case {
    float length, gap;
    int kind;
    const char* result;
  } cases[] = {{115, 100, 4, "land"},  {114.9f, 100, 4, "short"}, {188, 100, 4, "land"}, {188.1f, 100, 4, "long"},
               {64, 60, 1, "land"},    {122, 60, 1, "land"},      {63, 60, 1, "short"},  {123, 60, 1, "long"},
               {194, 150, 2, "land"},  {3, 60, 5, "short"}};
  for (const auto& c : cases) EXPECT_EQ(stick_result(c.length, c.gap, c.kind), c.result) << c.length << " " << c.gap;
  using minigame_stick_hero::assist_forgives;
  EXPECT_TRUE(assist_forgives("short", true, 0));
  EXPECT_FALSE(assist_forgives("long", true, 0));
  EXPECT_FALSE(assist_forgives("short", true, 1));
  EXPECT_FALSE(assist_forgives("short", false, 0));
  using minigame_stick_hero::star_collected;
  struct Star {
    float star_x, hero_x;
    bool collected;
  } stars[] = {{200, 200, true}, {200, 164, true}, {200, 174, true}, {200, 226, true}, {200, 227, false},
               {200, 140, false}, {200, 268, true}, {200, 280, false}};
  for (const auto& s : stars) EXPECT_EQ(star_collected(s.star_x, 32, s.hero_x, 100), s.collected) << s.hero_x;
}

namespace {

class StickHeroTest : public MinigameTest {
 protected:
  StickHero* game() {
    auto* s = mscene();
    return s ? dynamic_cast<StickHero*>(s->game.object.get()) : nullptr;
  }
  double t = 200000;
  // Holds the finger, sets the stick's length and lets go.
  void stick(float length) {
    platform::input::touch("began", 240, 160, 1, t += 10);
    h->advance(50);
    auto s = game()->sticks.back();
    s->fields["length"] = length;
    s->yScale = length / 4;
    platform::input::touch("ended", 240, 160, 1, t += 10);
  }
  float landing_length() {
    const auto& next = game()->towers.back();
    const auto& k = minigame_stick_hero::stick_towers(next.kind);
    return next.gap + k.start_offset + k.top_width / 2;
  }
};

}  // namespace

TEST_F(StickHeroTest, CrossingFallContinueAndResults) {
  settings::set("minigame_coins_factor", 1);
  lib_stats::set_stats_data("diamonds", 1);
  const double before = coins();
  go("minigame_stick_hero");
  ASSERT_TRUE(game());
  auto* g = game();
  ASSERT_EQ(g->towers.size(), 2u);
  const int first_kind = g->towers[1].kind;
  EXPECT_TRUE(first_kind == 1 || first_kind == 2 || first_kind == 4);
  EXPECT_FALSE(g->star());  // never a star over the first gap

  stick(landing_length());
  h->advance(3000);
  EXPECT_EQ(g->score, 1);
  EXPECT_TRUE(g->input_ready);
  EXPECT_NEAR(g->hero()->x, 80, 0.5);

  // A long stick: the hero walks to its tip and falls; a continue puts it
  // back before the same gap.
  const float gap = g->towers.back().gap;
  stick(landing_length() + 200);
  h->advance(3000);
  EXPECT_EQ(ui()->current_state, "continue");
  EXPECT_EQ(ui()->round_info["death_cause"], "stick_long");
  ASSERT_TRUE(h->tap("cnt_price_button"));
  h->advance(1500);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_NEAR(g->hero()->x, 80, 0.5);
  EXPECT_EQ(g->towers.back().gap, gap);
  EXPECT_FALSE(g->sticks.back()->isVisible);

  // A pause while the stick grows releases it at its length on the resume.
  platform::input::touch("began", 240, 160, 1, t += 10);
  h->advance(200);
  ui()->on_back_button();
  EXPECT_TRUE(g->paused);
  h->advance(1000);
  const float held = g->sticks.back()->fields.value("length", 0.f);
  EXPECT_GT(held, 4);
  ui()->on_back_button();
  EXPECT_FALSE(g->growing);
  EXPECT_FLOAT_EQ(g->sticks.back()->fields.value("length", 0.f), held);
  h->advance(3000);
  // That short stick fell (no assist): no diamond left, the results.
  EXPECT_EQ(ui()->round_info["death_cause"], "stick_short");
  h->advance(6000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_stick_hero"), 1);
  EXPECT_EQ(coins() - before, 0);  // floor(1 x 64 / 100)
}

TEST_F(StickHeroTest, ObjectsScrolledOffAreDroppedOneAScroll) {
  go("minigame_stick_hero");
  auto* g = game();
  ASSERT_TRUE(g);
  for (int i = 0; i < 12; ++i) {
    stick(landing_length());
    h->advance(3000);
    ASSERT_EQ(g->score, i + 1);
  }
  // Old sticks go as well as old towers, each leaving the screen's tree.
  EXPECT_LT(g->sticks.size(), 12u);
  for (const auto& s : g->sticks) EXPECT_TRUE(s->parent());
  for (const auto& t : g->towers) EXPECT_TRUE(t.node->parent());
}

TEST_F(StickHeroTest, AssistForgivesShortSticksAtScoreZero) {
  struct Case {
    nlohmann::json setting;
    bool forgiven;
  } cases[] = {{true, true}, {false, false}, {"yes", false}};
  for (const auto& c : cases) {
    platform::log::clear();
    settings::set("minigame_assist", c.setting);
    go("minigame_stick_hero");
    auto* g = game();
    stick(10);
    h->advance(2500);
    if (c.forgiven) {
      EXPECT_TRUE(g->input_ready);
      EXPECT_TRUE(g->sticks.empty());
      EXPECT_NEAR(g->hero()->x, 80, 0.5);
    } else {
      EXPECT_NE(ui()->current_state, "game");
    }
    if (c.setting.is_string()) {
      EXPECT_TRUE(platform::log::contains("minigame_assist \"yes\""));
    }
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(300);
  }
}

// Without the skeleton modules (an asset folder that lacks them) the hero
// and the cheese builder's mouse are left out with a debug line, and both
// games play on.
TEST_F(StickHeroTest, MissingSkeletonModulesLeaveTheGamesPlayable) {
  const auto empty = temp_home->path() / "no_assets";
  std::filesystem::create_directories(empty);
  namespace display = platform::display;
  struct Restore {
    std::string dir = display::base_dir(display::BaseDir::Resource);
    ~Restore() {
      display::set_base_dir(display::BaseDir::Resource, dir);
      platform::skeleton::clear_module_cache();
    }
  } restore;
  display::set_base_dir(display::BaseDir::Resource, empty.string());
  platform::skeleton::clear_module_cache();
  go("minigame_stick_hero");
  ASSERT_TRUE(game());
  EXPECT_TRUE(platform::log::contains("stick_hero_skeleton could not be read"));
  stick(landing_length());
  h->advance(3000);
  EXPECT_EQ(game()->score, 1);
  go("minigame_cheese_builder");
  EXPECT_TRUE(platform::log::contains("cb_mouse_skeleton could not be read"));
  ASSERT_TRUE(ui());
  EXPECT_EQ(ui()->current_state, "game");
}

// Kinds 3 and 5 come from the fifth tower on, also while the towers that
// scrolled off have been dropped and fewer than four are left.
TEST_F(StickHeroTest, TowersFromTheFifthOnMayBeNarrowWhenTheFirstOnesAreGone) {
  int narrow = 0, draws = 0;
  for (int round = 0; round < 20; ++round) {
    go("minigame_stick_hero");
    auto* g = game();
    ASSERT_TRUE(g);
    for (int crossing = 1; crossing <= 6; ++crossing) {
      const std::size_t left = g->towers.size();
      stick(landing_length());
      h->advance(3000);
      ASSERT_EQ(g->score, crossing);
      const int kind = g->towers.back().kind;
      if (g->towers_made <= 4) {
        EXPECT_TRUE(kind == 1 || kind == 2 || kind == 4) << "tower " << g->towers_made;
      } else if (left < 4) {
        ++draws;
        if (kind == 3 || kind == 5) ++narrow;
      }
    }
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(300);
  }
  ASSERT_GE(draws, 10);
  EXPECT_GE(narrow, draws / 5);  // two in five from all five kinds
}
