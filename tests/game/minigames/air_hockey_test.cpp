// Air hockey: the rink's layouts, quarters, walls and caps; the puck's speed
// rules and the computer's targeting; blockers that stop strikers only; goals,
// respawns and the result dialog; matches played with fingers (two players
// to 7, a win and a loss against the easy computer); pause, back key and
// suspend; the settings file's bad forms; and the world left behind.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "game/core/utils.hpp"
#include "game/minigames/arcade/minigame_fish_ninja.hpp"
#include "game/minigames/hockey/minigame_air_hockey.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace ah = minigame_air_hockey;
using platform::display::Vec2;

// Across the glow, clear of the wall's core and top line.
constexpr float kGlowProbe = 18;

TEST(AirHockeyRules, LayoutsQuartersAndAngles) {
  // Layout 1 on the plain screen: mx = my = 6, gx = 224, gy = 84.5.
  const ah::RinkLines l = ah::rink_lines();
  EXPECT_FLOAT_EQ(l.mx, 6);
  EXPECT_FLOAT_EQ(l.gx, 224);
  EXPECT_FLOAT_EQ(l.gy, 84.5f);
  struct Case {
    const char* quarter;
    float a, b, x, y;
  } cases[] = {{"top_left", 1, 0, 6, 90.5f},     {"top_right", 1, 0, 6, 229.5f}, {"down_left", 1, 0, 474, 90.5f},
               {"down_right", 1, 0, 474, 229.5f}, {"top_left", 0, 1, 230, 6},     {"down_right", 0, 1, 250, 314}};
  for (const auto& c : cases) {
    const Vec2 p = ah::mirror_point(l, c.a, c.b, c.quarter);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.quarter << " " << c.a << " " << c.b;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.quarter << " " << c.a << " " << c.b;
  }
  // Every layout starts at the goal post and ends 10 short of the centre line;
  // the score moves down exactly when the last point lies on the side line.
  std::set<int> lowered;
  for (const auto& layout : ah::hockey_layouts_def()) {
    EXPECT_FLOAT_EQ(layout.points.front().a, 1) << layout.number;
    EXPECT_FLOAT_EQ(layout.points.front().b, 0) << layout.number;
    EXPECT_FLOAT_EQ(layout.points.back().b, 1) << layout.number;
    EXPECT_EQ(layout.score_lowered, layout.points.back().a == 0) << layout.number;
    if (layout.score_lowered) lowered.insert(layout.number);
  }
  EXPECT_EQ(lowered, (std::set<int>{1, 3, 4, 5, 6, 9}));
  // An upright image laid along a segment: down is 0, right is -90, up 180.
  EXPECT_FLOAT_EQ(ah::get_angle_between_points({0, 0}, {0, 10}), 0);
  EXPECT_FLOAT_EQ(ah::get_angle_between_points({0, 0}, {10, 0}), -90);
  EXPECT_FLOAT_EQ(std::fabs(ah::get_angle_between_points({0, 0}, {0, -10})), 180);
}

TEST(AirHockeyRules, PuckSpeeds) {
  const ah::Difficulty& d = ah::hockey_difficulty_def(2);  // T 405, C 1008
  EXPECT_DOUBLE_EQ(d.threshold(), 405);
  EXPECT_DOUBLE_EQ(d.cap(), 1008);
  struct Case {
    double s, k;
    bool hit;
    double expected;
  } cases[] = {
      {1008 + 51, 1, true, 1008},          // past C + 50: exactly C
      {1008 + 50, 1, true, 1058 * 0.97},   // at C + 50: braked
      {406, 1, true, 406 * 0.97},          // T + 1: braked
      {405, 1, true, 405},                 // at T: kept
      {29, 1, true, 30},                   // slow after a hit: 30
      {29, 1, false, 29},                  // never hit: kept
      {0, 1, true, 0},                     // at rest: stays
      {600, 2, true, 600 * 0.97 * 0.97},   // a frame twice as long brakes twice, not by 1.94
      {600, 0.5, true, 600 * std::sqrt(0.97)},
  };
  for (const auto& c : cases) {
    // At 30 degrees, so both components count.
    const Vec2 v{static_cast<float>(c.s * std::cos(0.5236)), static_cast<float>(c.s * std::sin(0.5236))};
    const Vec2 out = ah::puck_velocity(v, c.k, d, c.hit);
    EXPECT_NEAR(std::hypot(out.x, out.y), c.expected, 0.01) << c.s << " k " << c.k;
    if (c.s > 0) {
      EXPECT_NEAR(std::atan2(out.y, out.x), 0.5236, 1e-4) << c.s;
    }
  }
}

TEST(AirHockeyRules, ComputerTargets) {
  ah::ComputerView v;
  v.f = 0.5;
  v.cx = 240;
  v.patrol_point = {80, 112};
  v.striker = {100, 160};
  // No puck: the joint is left alone.
  EXPECT_FALSE(ah::computer_move(v).act);
  // A puck being removed: home, slowly.
  v.puck = v.puck_removing = true;
  v.puck_position = {100, 100};
  auto m = ah::computer_move(v);
  EXPECT_TRUE(m.act);
  EXPECT_DOUBLE_EQ(m.frequency, 0.25);
  EXPECT_FLOAT_EQ(m.target.x, 80);
  // On its half: the puck's place ahead by 0.15 of its velocity, fast.
  v.puck_removing = false;
  v.puck_velocity = {100, -200};
  m = ah::computer_move(v);
  EXPECT_DOUBLE_EQ(m.frequency, 1);
  EXPECT_FLOAT_EQ(m.target.x, 115);
  EXPECT_FLOAT_EQ(m.target.y, 70);
  // Retreating, it ignores the puck even on its half.
  v.retreating = true;
  m = ah::computer_move(v);
  EXPECT_DOUBLE_EQ(m.frequency, 0.65);
  EXPECT_FLOAT_EQ(m.target.y, 112);
  EXPECT_FALSE(m.next_patrol);
  // On the other half, at the patrol point: the next one.
  v.retreating = false;
  v.puck_position = {300, 160};
  v.striker = {83, 115};
  m = ah::computer_move(v);
  EXPECT_DOUBLE_EQ(m.frequency, 0.25);
  EXPECT_TRUE(m.next_patrol);
  v.striker = {85, 112};
  EXPECT_FALSE(ah::computer_move(v).next_patrol);
}

namespace {

class AirHockeyTest : public MinigameTest {
 protected:
  ah::AirHockey* game() {
    auto* s = mscene();
    return s ? dynamic_cast<ah::AirHockey*>(s->game.object.get()) : nullptr;
  }
  void settings(const std::string& mode, int difficulty) {
    versus::Settings s;
    s.mode = mode;
    s.difficulty = difficulty;
    ASSERT_TRUE(versus::save_settings(ah::kSettingsFile, s));
  }
  // Enters from the games menu and presses play on the panel.
  void start_match() {
    go("minigame_choose_menu");
    go("minigame_air_hockey");
    ASSERT_TRUE(game());
    ASSERT_TRUE(h->tap("button_play"));
    h->advance(400);
    ASSERT_EQ(game()->game_mode, "game");
    h->frames(2);
  }
  Vec2 puck() {
    auto b = game()->ball();
    return b ? Vec2{b->x, b->y} : Vec2{-1000, -1000};
  }
  Vec2 puck_velocity() {
    auto b = game()->ball();
    auto body = b ? b->body() : nullptr;
    return body ? body->linear_velocity() : Vec2{0, 0};
  }
  Vec2 striker(int n) {
    auto p = game()->player(n);
    return {p->image->x, p->image->y};
  }
  double now() { return h->loop().now_ms(); }
  void touch(const char* phase, Vec2 at, int finger) { platform::input::touch(phase, at.x, at.y, finger, now()); }
  // Drags striker n with `finger` along straight steps through the points,
  // `step` points a frame, and lets go.
  void drag(int n, int finger, std::vector<Vec2> path, float step = 12) {
    Vec2 at = striker(n);
    touch("began", at, finger);
    h->frames(1);
    for (const Vec2& p : path) {
      const float d = std::hypot(p.x - at.x, p.y - at.y);
      const int steps = std::max(1, static_cast<int>(d / step));
      for (int i = 1; i <= steps; ++i) {
        touch("moved", {at.x + (p.x - at.x) * i / steps, at.y + (p.y - at.y) * i / steps}, finger);
        h->frames(1);
      }
      at = p;
      h->frames(3);
    }
    touch("ended", at, finger);
    h->frames(1);
  }
  // A straight shot of striker n through the resting puck at the other
  // goal's centre; then the striker goes to its top corner.
  void shot(int n, int finger) {
    const ah::RinkLines l = ah::rink_lines();
    const Vec2 p = puck();
    const float dir = n == 1 ? -1.f : 1.f;
    const float home = n == 1 ? l.cx + l.W / 3 : l.cx - l.W / 3;
    drag(n, finger, {{p.x - dir * 60, p.y}, {p.x + dir * 120, p.y}});
    park(n, finger);
    (void)home;
  }
  void park(int n, int finger) {
    const ah::RinkLines l = ah::rink_lines();
    drag(n, finger, {{n == 1 ? l.cx + l.W / 3 : l.cx - l.W / 3, l.top + 45}}, 20);
  }
  int score(int n) { return n == 1 ? ah::match().player1_score : ah::match().player2_score; }
  std::shared_ptr<versus::ResultDialog> result() {
    return std::dynamic_pointer_cast<versus::ResultDialog>(game()->item("dialog"));
  }
};

}  // namespace

TEST_F(AirHockeyTest, RinkWallsCapsAndBlockers) {
  settings("single", 3);
  start_match();
  auto* g = game();
  auto map = std::dynamic_pointer_cast<ah::HockeyMap>(g->item("map"));
  ASSERT_TRUE(map);
  // Hard draws only hard layouts; the match knows which.
  const auto& hard = ah::layouts_for_difficulty(3);
  EXPECT_NE(std::find(hard.begin(), hard.end(), map->layout_number), hard.end());
  EXPECT_EQ(ah::match().layout, map->layout_number);
  for (int i = 0; i < 200; ++i) {
    const int n = ah::HockeyMap::choose_layout(1);
    EXPECT_TRUE(n == 1 || n == 2 || n == 4) << n;
  }
  // Each quarter of n points: n - 1 walls and n caps, at the outline's points.
  const std::size_t n = ah::hockey_layout(map->layout_number).points.size();
  for (const char* q : ah::kQuarters) {
    const auto& pts = map->points[q];
    ASSERT_EQ(pts.size(), n);
    std::vector<Vec2> caps;
    std::size_t walls = 0;
    for (std::size_t i = 1; i < n + 1; ++i) {
      auto w = std::dynamic_pointer_cast<ah::HockeyWall>(map->items->count(q + std::string("under_line") + std::to_string(i))
                                                             ? (*map->items)[q + std::string("under_line") + std::to_string(i)]
                                                             : nullptr);
      if (!w) continue;
      ++walls;
      EXPECT_EQ(w->owner, std::string(q).rfind("down", 0) == 0 ? "player1" : "player2");
      for (const char* cap : {"edge_collider1", "edge_collider2"})
        if (w->items->count(cap)) caps.push_back({(*w->items)[cap]->x, (*w->items)[cap]->y});
    }
    EXPECT_EQ(walls, n - 1) << q;
    ASSERT_EQ(caps.size(), n) << q;
    for (const Vec2& p : pts) {
      bool found = false;
      for (const Vec2& c : caps) found = found || std::hypot(c.x - p.x, c.y - p.y) < 0.01f;
      EXPECT_TRUE(found) << q << " " << p.x << "," << p.y;
    }
  }
  // A striker pushed into its own goal mouth stops at the blocker, 4.7 into
  // the rink; the puck passes it and scores.
  const ah::RinkLines l = ah::rink_lines();
  drag(1, 5, {{l.right - 40, l.cy}, {l.right + 20, l.cy}}, 6);
  h->advance(300);
  EXPECT_NEAR(striker(1).x, l.right - l.mx - 4.7f - 27.2f, 2);
  // A finger beyond the centre line holds the striker on it.
  drag(1, 6, {{l.cx + 100, l.cy}, {l.cx - 100, l.cy + 80}}, 10);
  h->advance(300);
  EXPECT_GE(striker(1).x, l.cx - 0.5f);
  // The puck goes through the centre and into player 2's goal.
  auto b = g->ball();
  b->x = l.right - 60;
  b->y = l.cy;
  h->frames(1);
  b->body()->set_linear_velocity(400, 0);
  h->advance(500);
  EXPECT_EQ(ah::match().player2_score, 1);
  EXPECT_EQ(ah::match().last_scorer, "player2");
}

TEST_F(AirHockeyTest, GoalsRespawnAndTheResult) {
  settings("multi", 2);
  start_match();
  auto* g = game();
  const ah::RinkLines l = ah::rink_lines();
  // The first puck rests at the centre.
  EXPECT_FLOAT_EQ(puck().x, l.cx);
  park(2, 10);
  auto left_digit = [&] { return h->find("left_score_front"); };
  // Player 1 scores in the left goal: the digit changes after 800 ms and a
  // new puck lies 57 from the centre on the conceding half after 1,001 ms.
  shot(1, 11);
  ASSERT_EQ(score(1), 1);
  EXPECT_TRUE(g->ball()->is_dieing);
  h->advance(1100);
  EXPECT_FLOAT_EQ(puck().x, l.cx - 57);
  EXPECT_FALSE(g->ball()->is_dieing);
  auto right = h->find("right_score_front");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->fields["score"], 1);
  ASSERT_TRUE(left_digit());
  // Player 2 scores with the other finger; the pause delays the digit.
  shot(2, 12);
  ASSERT_EQ(score(2), 1);
  g->pause_callback();
  EXPECT_FALSE(platform::physics::world().running());
  h->advance(2000);
  EXPECT_EQ(left_digit()->fields["score"], 0);
  g->pause_callback();
  h->advance(900);
  EXPECT_EQ(left_digit()->fields["score"], 1);
  h->advance(300);
  EXPECT_FLOAT_EQ(puck().x, l.cx + 57);
}

TEST_F(AirHockeyTest, TwoPlayersToSevenWithTwoFingers) {
  settings("multi", 2);
  const double before = coins();
  start_match();
  auto* g = game();
  // Player 1 takes the odd goals, player 2 the even ones: 7 to 6. The
  // striker not shooting waits in its top corner.
  park(2, 19);
  for (int goal = 1; goal <= 13 && g->game_mode == "game"; ++goal) {
    const int n = goal % 2 ? 1 : 2;
    const int had = score(n);
    shot(n, 20 + goal);
    ASSERT_EQ(score(n), had + 1) << "goal " << goal;
    h->advance(1100);
  }
  EXPECT_EQ(score(1), 7);
  EXPECT_EQ(score(2), 6);
  h->advance(1600);
  EXPECT_EQ(g->game_mode, "game_over_shown");
  EXPECT_EQ(g->winner, 1);
  auto d = result();
  ASSERT_TRUE(d);
  // The winning goal's burst, still alive, is drawn over the whole scene and
  // so over the result dialog.
  auto& root = platform::display::stage().root();
  const platform::display::Node* top = d.get();
  while (top && top->parent() != &root) top = top->parent();
  ASSERT_TRUE(top);
  auto burst = platform::particles::find_emitter("goal_scored_emitter_player1");
  ASSERT_TRUE(burst);
  EXPECT_FALSE(burst->parent());
  bool above = false;
  for (std::size_t i = top->index_in_parent() + 1; i < root.children().size(); ++i)
    above = above || (root.children()[i] && root.children()[i]->kind() == platform::display::Node::Kind::Custom);
  EXPECT_TRUE(above);
  EXPECT_EQ(d->configuration, "game_over_2");
  EXPECT_FALSE(d->item("coins_text"));
  EXPECT_EQ(coins(), before);
  EXPECT_FALSE(platform::physics::world().running());
  EXPECT_FALSE(g->ball());
}

TEST_F(AirHockeyTest, EasyComputerBeatenByShots) {
  settings("single", 1);
  const double before = coins();
  start_match();
  auto* g = game();
  const ah::RinkLines l = ah::rink_lines();
  // A chaser: it gets behind the puck as seen from a point of the goal
  // mouth away from the computer, then drives through it; while the puck is
  // on the computer's half it waits in front of its own goal.
  touch("began", striker(1), 40);
  for (int frame = 0; frame < 60 * 240 && g->game_mode == "game"; ++frame) {
    auto b = g->ball();
    if (b && !b->is_dieing) {
      const Vec2 v = puck_velocity(), s = striker(1);
      const Vec2 p{puck().x + v.x * 0.05f, puck().y + v.y * 0.05f};
      Vec2 target{l.right - l.mx - 45, std::clamp(p.y, l.cy - 50, l.cy + 50)};
      if (p.x >= l.cx - 15) {
        const Vec2 goal{l.left, striker(2).y < l.cy ? l.cy + 45 : l.cy - 45};
        const float gl = std::hypot(goal.x - p.x, goal.y - p.y);
        const Vec2 d{(goal.x - p.x) / gl, (goal.y - p.y) / gl};
        const float behind = (s.x - p.x) * d.x + (s.y - p.y) * d.y;
        if (behind < -25) {
          target = {p.x + d.x * 40, p.y + d.y * 40};
        } else {
          // Around the puck on the striker's side.
          const Vec2 n{-d.y, d.x};
          const float side = (s.x - p.x) * n.x + (s.y - p.y) * n.y < 0 ? -1.f : 1.f;
          target = {p.x - d.x * 60 + n.x * 55 * side, p.y - d.y * 60 + n.y * 55 * side};
        }
      }
      touch("moved", target, 40);
    }
    h->frames(1);
  }
  touch("ended", striker(1), 40);
  h->advance(1700);
  ASSERT_EQ(g->game_mode, "game_over_shown") << score(1) << " : " << score(2);
  EXPECT_EQ(g->winner, 1) << score(1) << " : " << score(2);
  EXPECT_EQ(coins(), before + 10 * lib_stats::get_minigame_coins_factor());
  // The round is logged once, through the interface.
  int rounds = 0;
  for (const auto& e : analytics)
    if (e.value("log_name", "") == "minigames") ++rounds;
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(last("minigames").value("minigame_played", ""), ah::kSceneName);
}

TEST_F(AirHockeyTest, EasyComputerWinsAgainstNudges) {
  settings("single", 1);
  const double before = coins();
  start_match();
  auto* g = game();
  const ah::RinkLines l = ah::rink_lines();
  int finger = 60;
  for (int t = 0; t < 60 * 300 && g->game_mode == "game"; ++t) {
    auto b = g->ball();
    // Only a puck at rest on player 1's half is nudged across, slowly; then
    // the striker waits in its top corner.
    if (b && !b->is_dieing && b->body() && puck().x >= l.cx && std::hypot(puck_velocity().x, puck_velocity().y) < 1) {
      const Vec2 p = puck();
      drag(1, ++finger, {{p.x + 50, p.y}, {p.x + 20, p.y}, {l.cx + 28, p.y}}, 2);
      drag(1, ++finger, {{l.cx + l.W / 3, l.top + 40}}, 20);
      continue;
    }
    h->frames(1);
  }
  h->advance(1700);
  ASSERT_EQ(g->game_mode, "game_over_shown") << score(1) << " : " << score(2);
  EXPECT_EQ(g->winner, 2);
  EXPECT_EQ(score(2), 7);
  EXPECT_EQ(coins(), before + 5 * lib_stats::get_minigame_coins_factor());
  auto d = result();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->params.striker_image.find("images/minigames/minigame_air_hockey/hockey_player"), 0u);
}

TEST_F(AirHockeyTest, ComputerRetreatsAreNotPutOff) {
  struct Case {
    int difficulty;
    double retreat;
  } cases[] = {{1, 1500}, {2, 1000}, {3, 550}};
  for (const auto& c : cases) {
    settings("single", c.difficulty);
    start_match();
    auto cpu = game()->player(2);
    ASSERT_TRUE(cpu->computer);
    platform::physics::Collision hit;
    hit.phase = "began";
    hit.object2 = game()->ball();
    cpu->on_contact(hit);
    EXPECT_TRUE(cpu->retreating);
    h->advance(c.retreat / 2);
    cpu->on_contact(hit);  // a second hit half-way does not put the end off
    h->advance(c.retreat / 2 + 20);
    EXPECT_FALSE(cpu->retreating) << c.difficulty;
    // The player's striker never retreats.
    game()->player(1)->on_contact(hit);
    EXPECT_FALSE(game()->player(1)->retreating);
    go("minigame_choose_menu");
  }
}

TEST_F(AirHockeyTest, PanelBackKeySuspendAndPause) {
  settings("single", 2);
  go("minigame_choose_menu");
  go("minigame_air_hockey");
  auto* g = game();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->game_mode, "options");
  EXPECT_TRUE(platform::input::multitouch());
  // The interface shows nothing of its own but the (hidden) pause button.
  EXPECT_FALSE(ui()->item("ui_bg")->isVisible);
  EXPECT_FALSE(ui()->item("pause_button")->isVisible);
  // Suspending under the panel pauses nothing.
  mscene()->functions["onApplicationEvent"]("suspend");
  EXPECT_FALSE(ah::match().paused);
  // The chosen mode and difficulty are written at play and shown next time.
  ASSERT_TRUE(h->tap("players_multi"));
  h->advance(100);
  // Two players still choose the difficulty (the rink's layouts).
  auto panel = std::dynamic_pointer_cast<versus::SetupPanel>(g->item("dialog"));
  ASSERT_TRUE(panel && panel->slider);
  EXPECT_TRUE(panel->slider->enabled);
  ASSERT_TRUE(h->tap("level_area_3"));
  h->advance(100);
  ASSERT_TRUE(h->tap("button_play"));
  h->advance(400);
  auto saved = utils::loadTable(ah::kSettingsFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["mode"], "multi");
  EXPECT_EQ((*saved)["difficulty"], 3);
  EXPECT_FALSE(g->player(2)->computer);
  // The pause button sits over the score, in the game's own layer.
  auto pause = ui()->item("pause_button");
  EXPECT_TRUE(pause->isVisible);
  EXPECT_EQ(pause->parent(), g->layer("interface").get());
  // Suspending during the match opens the pause popup.
  mscene()->functions["onApplicationEvent"]("suspend");
  EXPECT_TRUE(ah::match().paused);
  EXPECT_EQ(ui()->current_state, "pause");
  EXPECT_FALSE(platform::physics::world().running());
  // The back key resumes from the popup.
  mscene()->functions["onBackButtonPressed"](nullptr);
  h->advance(500);
  EXPECT_FALSE(ah::match().paused);
  EXPECT_TRUE(platform::physics::world().running());
  // From the result dialog the back key leaves for the return scene.
  g->end_hockey_match("player2");
  ASSERT_TRUE(result());
  lib_stats::store().minigame_return_scene = "minigame_choose_menu";
  mscene()->functions["onBackButtonPressed"](nullptr);
  h->advance(500);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  EXPECT_TRUE(lib_stats::store().minigame_return_scene.is_null());
}

TEST_F(AirHockeyTest, QuittingFromThePausePopupPaysNothing) {
  settings("single", 1);
  const double before = coins();
  start_match();
  h->advance(100);
  ASSERT_TRUE(h->tap("pause_button"));
  h->advance(400);
  EXPECT_TRUE(ah::match().paused);
  EXPECT_EQ(ui()->current_state, "pause");
  ASSERT_TRUE(h->tap("pause_confirm_quit"));
  h->advance(2000);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_TRUE(ah::match().paused);  // the match stays frozen behind the screen
  EXPECT_FALSE(game()->item("dialog"));
  EXPECT_EQ(coins(), before);
}

TEST_F(AirHockeyTest, RestartOpensANewPanelAndANewRink) {
  settings("single", 2);
  start_match();
  auto* g = game();
  g->end_hockey_match("player1");
  ASSERT_TRUE(result());
  ASSERT_TRUE(h->tap("button_restart"));
  h->advance(400);
  EXPECT_EQ(g->game_mode, "options");
  EXPECT_FALSE(g->item("map"));
  EXPECT_FALSE(g->player(1));
  EXPECT_EQ(ah::match().player2_score, 0);
  ASSERT_TRUE(h->tap("button_play"));
  h->advance(400);
  EXPECT_EQ(g->game_mode, "game");
  EXPECT_TRUE(g->item("map"));
  EXPECT_TRUE(platform::physics::world().running());
}

TEST_F(AirHockeyTest, BadSettingsFilesReadAsDefaults) {
  const std::string good = R"({"mode":"multi","difficulty":3})";
  struct Case {
    const char* what;
    std::string bytes;
    const char* mode;
    int difficulty;
  } cases[] = {{"truncated", good.substr(0, 12), "single", 2},
               {"binary", std::string("\x00\xff\x10\x80", 4), "single", 2},
               {"wrong types", R"({"mode":7,"difficulty":"hard"})", "single", 2},
               {"unknown mode", R"({"mode":"triple","difficulty":3})", "single", 3},
               {"not a table", "[1,2]", "single", 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::fs::write_file(ah::kSettingsFile, platform::fs::Folder::Documents, c.bytes));
    platform::log::clear();
    go("minigame_air_hockey");
    auto* g = game();
    ASSERT_TRUE(g) << c.what;
    EXPECT_EQ(g->mode, c.mode) << c.what;
    EXPECT_EQ(g->hardness, c.difficulty) << c.what;
    EXPECT_TRUE(platform::log::contains("air_hockey.json")) << c.what;
    go("minigame_choose_menu");
  }
  // No file: the default, written at once.
  platform::fs::remove(ah::kSettingsFile, platform::fs::Folder::Documents);
  go("minigame_air_hockey");
  auto saved = utils::loadTable(ah::kSettingsFile);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["mode"], "single");
  EXPECT_EQ((*saved)["difficulty"], 2);
}

TEST_F(AirHockeyTest, LeavingRestoresTheWorldForFishNinja) {
  settings("multi", 2);
  start_match();
  auto& world = platform::physics::world();
  EXPECT_FLOAT_EQ(world.gravity().y, 0);
  EXPECT_FLOAT_EQ(world.scale(), 15);
  EXPECT_TRUE(world.report_collisions_in_content_coordinates());
  go("minigame_fish_ninja");
  EXPECT_FLOAT_EQ(world.gravity().y, 9.8f);
  EXPECT_FLOAT_EQ(world.scale(), 30);
  EXPECT_FALSE(world.report_collisions_in_content_coordinates());
  EXPECT_FALSE(platform::input::multitouch());
  // A fish thrown now falls under that world.
  auto* s = mscene();
  auto fish = s ? dynamic_cast<minigame_fish_ninja::FishNinja*>(s->game.object.get()) : nullptr;
  ASSERT_TRUE(fish);
  fish->cancel_timer("start_timer");
  const int n = fish->throw_fish(1, 1, true, 100, 100);
  auto body = world.body_of(*fish->fish_group(n));
  ASSERT_TRUE(body);
  body->set_linear_velocity(0, 0);
  h->advance(500);
  // Half a second of 9.8 m/s² at 30 points a metre: about 147 points a second.
  EXPECT_NEAR(body->linear_velocity().y, 9.8f * 30 * 0.5f, 8);
}

// A hard rink drawn on the GL renderer: the two halves' walls in the two
// players' colours.
class AirHockeyPicture : public AirHockeyTest {
 protected:
  void SetUp() override {
    gl = true;
    AirHockeyTest::SetUp();
  }
};

TEST_F(AirHockeyPicture, HardRinkInThePlayersColours) {
  settings("single", 3);
  start_match();
  h->advance(300);
  auto map = std::dynamic_pointer_cast<ah::HockeyMap>(game()->item("map"));
  ASSERT_TRUE(map);
  const auto& hard = ah::layouts_for_difficulty(3);
  EXPECT_NE(std::find(hard.begin(), hard.end(), map->layout_number), hard.end());
  // The glow under the first wall of each end takes its owner's tint.
  auto glow_at = [&](const char* quarter) {
    auto wall = std::dynamic_pointer_cast<ah::HockeyWall>((*map->items)[std::string(quarter) + "under_line1"]);
    // The side of the wall towards the rink.
    for (float side : {kGlowProbe, -kGlowProbe}) {
      const auto c = wall->local_to_content(side, 0);
      if (c.x > 10 && c.x < 470 && c.y > 10 && c.y < 310) return h->pixel(c.x, c.y);
    }
    return std::optional<platform::display::Color>{};
  };
  const auto right = glow_at("down_left"), left = glow_at("top_left");
  ASSERT_TRUE(right && left);
  EXPECT_GT(std::fabs(right->r - left->r) + std::fabs(right->g - left->g) + std::fabs(right->b - left->b), 0.1f);
  std::set<std::uint32_t> colours;
  for (float x = 10; x < 480; x += 23)
    for (float y = 10; y < 320; y += 19)
      if (auto c = h->pixel(x, y))
        colours.insert(static_cast<std::uint32_t>(c->r * 31) << 10 | static_cast<std::uint32_t>(c->g * 31) << 5 |
                       static_cast<std::uint32_t>(c->b * 31));
  EXPECT_GT(colours.size(), 10u);
  auto out = std::filesystem::temp_directory_path() / ("pomsi-hockey-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(h->screenshot_png(out.string()));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);
  std::filesystem::remove(out);
}
