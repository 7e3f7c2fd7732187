/*
 * Runs a side-on golf course that is generated hole by hole and scrolls from right to left. A
 * press freezes the swinging aim line and starts the power cycle, a release plays the swing, and
 * the swing's hit event launches the physics ball. Contacts and a per-frame speed check then end
 * the shot, either in the cup, which leads to change_level, or in life_lost. The ball_state string
 * (busy, ready, waiting_to_shoot, shoot) decides which of these steps may act. Planning is kept in
 * plain functions that take their random source as an argument, and the game turns a plan into
 * nodes and bodies. The two end heights of one hole are carried into the plan of the next.
 */
#include "game/minigames/physics/minigame_golf.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/object_def.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_golf {

namespace display = platform::display;
namespace physics = platform::physics;
namespace particles = platform::particles;
using display::NodePtr;
using display::Vec2;
using minigame_lib_ui::random_int;
using Json = nlohmann::json;
using physics_common::Screen;
using physics_common::tween;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_golf/";
constexpr const char* kTag = "MINIGAME GOLF";
// The per-frame timers' period, as the start-up sets it (1000 / fps - 1).
double frame_time() {
  // When the start-up has not set a usable period, 60 frames a second is assumed, which gives
  // about 15.7 ms.
  const double t = startup_globals().frame_time;
  return t > 0 ? t : 1000.0 / 60 - 1;
}

void debug(const std::string& message) { platform::log::debug(kTag, message); }
std::string img(const std::string& file) { return std::string(kFolder) + file; }


struct CactusLook {
  float w, h;
};
// Picture sizes by cactus kind, 1 to 5; create_new_level draws them 1.25 times as large.
constexpr CactusLook kCactus[5] = {{93, 87}, {88, 95}, {84, 77}, {51, 81}, {67, 98}};
struct RockLook {
  float w, h;
};
constexpr RockLook kRocks[3] = {{235, 277}, {280, 282}, {514, 290}};

// Corners are measured from the node's centre with y pointing down, like the display's own
// coordinates. A sensor fixture reports contacts but does not push the ball.
physics::FixtureDef polygon_fixture(std::vector<Vec2> corners, float density, float bounce, float friction,
                                    bool sensor = false) {
  physics::FixtureDef f;
  f.shape = physics::Shape::polygon(std::move(corners));
  f.density = density;
  f.bounce = bounce;
  f.friction = friction;
  f.isSensor = sensor;
  return f;
}

physics::FixtureDef box_fixture(float w, float h, float x, float y, float density, float bounce, float friction,
                                bool sensor) {
  physics::FixtureDef f;
  f.shape = physics::Shape::box(w, h, x, y);
  f.density = density;
  f.bounce = bounce;
  f.friction = friction;
  f.isSensor = sensor;
  return f;
}

// A failed body is logged and returned as null. The piece then stays visible without taking part
// in contacts, and building goes on.
physics::BodyPtr static_body(const NodePtr& node, std::vector<physics::FixtureDef> fixtures, const std::string& what) {
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  def.fixtures = std::move(fixtures);
  auto body = physics::world().add_body(node, def);
  if (!body) debug("WARNING: no body for " + what);
  return body;
}

// One hole's terrain, cup, flag and cactuses. The border pieces stand in the
// game's front layer but are the level's: they go with it.
class Level : public lib_object::DisplayObject {
 public:
  // The plan is kept after the nodes are built, because snapshot works out the cup's place from it
  // again.
  Plan plan;
  int cactus_count = 0;
  std::vector<NodePtr> borders;

  // Borders sit in the game's front layer at their final places, not at the level's shifted place.
  // They are hidden while the levels slide, or they would show over the wrong ground.
  void show_borders(bool on) {
    for (auto& b : borders)
      if (b) b->isVisible = on;
  }
  // Answers null for an unknown key, without the empty entry that indexing the map would leave
  // behind.
  NodePtr item(const std::string& key) const {
    return items && items->count(key) ? items->at(key) : nullptr;
  }

  // Each cactus starts after its own random delay of up to 150 ms, so that they do not all sway in
  // step.
  void animate_cactus(int n, int strength, int direction) {
    const std::string key = "cactus_" + std::to_string(n);
    if (!item(key)) return;
    auto w = std::static_pointer_cast<Level>(shared_from_this());
    std::weak_ptr<Level> wl = w;
    add_timer(key + "_delay", random_int(1, 150), [wl, n, strength, direction](platform::anim::TimerEvent&) {
      if (auto l = wl.lock()) l->sway(n, strength, direction, true);
    });
  }

  // Leans the cactus 1.5 degrees with the wind, then back upright, and calls itself for the other
  // half without end. Stronger wind sways faster: a half takes 700 ms at strength 1 and 600 ms at
  // strength 3. Because only a weak pointer is held, the chain ends with the level.
  void sway(int n, int strength, int direction, bool out) {
    const std::string key = "cactus_" + std::to_string(n);
    auto cactus = item(key);
    if (!cactus) return;
    auto p = tween(750 - 50.0 * strength, "inOutSine", {{"rotation", out ? -1.5 * direction : 0.0}});
    std::weak_ptr<Level> wl = std::static_pointer_cast<Level>(shared_from_this());
    p.on_complete = [wl, n, strength, direction, out](const auto&) {
      if (auto l = wl.lock()) l->sway(n, strength, direction, !out);
    };
    add_transition(key + "_sway", cactus, p);
  }
};

}  // namespace

// --- the rules ------------------------------------------------------------------------

Layout layout_for(float full_width) {
  // A width of exactly 570 still takes the narrow layout. In both rows the first value is 20 times
  // the second (20 x 28.5 = 570 and 20 x 35.25 = 705), so change them together.
  if (full_width <= 570) return {570, 28.5f, 0, 0, 0, false};
  return {705, 35.25f, 57.5f, 2.75f, 40, true};
}

// With the ramp on, difficulty rises by one every three holes: holes 1 to 3 give 1, holes 4 to 6
// give 2, hole 13 gives 5. It keeps growing after that, and difficulty_row limits it. Without the
// ramp the game's own step is used.
int get_level_difficulty(int hole, bool ramp, int step) { return ramp ? 1 + (hole - 1) / 3 : step; }

// The entries are chances in ten, compared with a draw from 1 to 10. Difficulties outside 1 to 5
// take the nearest row.
Chances difficulty_row(int difficulty) {
  static constexpr Chances kRows[5] = {{3, 0}, {5, 1}, {7, 3}, {9, 5}, {10, 7}};
  return kRows[std::clamp(difficulty, 1, 5) - 1];
}

// An absent or null setting is quietly off, while a value of any other type is off with a warning.
bool ramp_setting() {
  const Json* v = settings::get("minigame_ramp");
  if (!v || v->is_null()) return false;
  if (v->is_boolean()) return v->get<bool>();
  debug("WARNING: minigame_ramp is " + v->dump() + ", not true or false; the holes keep the game's step");
  return false;
}

// Walks the blocks from left to right, each starting at the height where the one before ended, so
// the ground has no steps. Block 1 starts at c0, the right-hand height of the last hole. The first
// two holes ignore the given chance and use 0 and 1 in ten, so hole 1 is level.
Profile draw_profile(int hole, int hill_chance, int p0, int c0, const Rand& rnd) {
  if (hole < 3) hill_chance = hole - 1;
  Profile pr;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    int p = p0, c = c0;
    pr.candidates.clear();
    for (int i = 1; i <= kBlocks; ++i) {
      const bool change = rnd(1, 10) <= hill_chance;
      // This is the slope of the previous block: -1 after a rise, 1 after a fall, 0 when level.
      // The tests below use it to forbid turning straight from up to down or back, so at least one
      // level block lies between them.
      const int d = p - c;
      p = c;
      // Blocks 3 and 4 stay level because the ball starts on block 4. Block 17 is held level if no
      // earlier block can take the cup, so at least one always can.
      const bool stays = i == 3 || i == 4 || (i == 17 && pr.candidates.empty()) || !change;
      if (!stays) {
        // Away from the limits and after a level block, a changing block falls with a chance of 1
        // in 2, rises with 1 in 4 and otherwise stays level.
        if (rnd(1, 2) == 2 && c > kMinHeight && d != -1) --c;
        else if (rnd(1, 2) == 2 && c < kMaxHeight && d != 1) ++c;
      }
      pr.left[i] = p;
      pr.right[i] = c;
      // Only level blocks from 13 to 17 can hold the cup.
      if (i > 12 && i < 18 && p == c) pr.candidates.push_back(i);
    }
    pr.attempts = attempt;
    // The last block's left and right heights, handed on so that the next hole continues from
    // them.
    pr.p = p;
    pr.c = c;
    // A course that started high has to come down: from 10 or more, it is drawn again unless it
    // ends below 9 or has dropped by more than 3. Starting at 12 and ending at 10 is rejected,
    // ending at 8 is taken. After the last permitted attempt the result is kept as it is.
    if (p0 < 10 || p0 - c > 3 || c < 9) break;
  }
  return pr;
}

// Walks the blocks with two values: last, the block of the latest cactus or a point pushed ahead
// of it to force a gap, and r, the length of the current run of cactuses. Pairs of block and kind
// come back in order from left to right.
std::vector<std::pair<int, int>> place_cactuses(const std::array<bool, kBlocks + 1>& run, int hole_block,
                                                const Rand& rnd) {
  std::vector<std::pair<int, int>> out;
  int last = -2, r = 0;
  // In 34 cases of 100 the course opens with a gap: last becomes 2 to 6, so the first cactus can
  // stand on block 4 to 8 at the earliest.
  if (rnd(1, 100) > 66) last = -2 + rnd(4, 8);
  else r = 1;
  for (int i = 1; i <= kBlocks; ++i) {
    // Keeps the cup and the ball's starting block free, and leaves at least one empty block
    // between two cactuses.
    if (i == hole_block || i == 4 || i < last + 2) continue;
    if (!run[i] || rnd(1, 100) >= 100) continue;
    const int kind = rnd(1, 5);
    // A cactus at the closest spacing may end its run, more likely the longer the run is: 34 in
    // 100 at r = 0, 67 at r = 1 and certain from r = 2. The cactus itself is still placed. If 5 is
    // then added to block 8, last is 13 and the next can stand on 15.
    if (i - last <= 2 && rnd(1, 100) > 66 - 33 * r) {
      last = i + rnd(4, 8);
      r = 0;
    } else {
      last = i;
      ++r;
    }
    out.emplace_back(i, kind);
  }
  return out;
}

// p and c are both input and output: they bring in the end heights of the last hole and leave with
// those of this one. Calling this twice for one hole would therefore move the course on.
Plan plan_level(int hole, bool ramp, int step, int& p, int& c, const Rand& rnd) {
  Plan pl;
  pl.hole = hole;
  const int difficulty = get_level_difficulty(hole, ramp, step);
  const Chances row = difficulty_row(std::min(difficulty, 5));
  pl.windy = rnd(1, 10) <= row.wind;
  pl.profile = draw_profile(hole, row.hill, p, c, rnd);
  p = pl.profile.p;
  c = pl.profile.c;
  auto& pr = pl.profile;
  // Block 17 stays flat when no earlier candidate exists, so the list is
  // never empty; the guard keeps a broken table from indexing nothing.
  if (pr.candidates.empty()) pr.candidates.push_back(17);
  int h = pr.candidates[rnd(1, static_cast<int>(pr.candidates.size())) - 1];
  // On the ramp from hole 6, half the holes move the cup to the highest level block, comparing
  // with the one already drawn; on equal heights the earlier choice stays.
  if (ramp && hole >= 6 && rnd(1, 2) == 1)
    for (int k : pr.candidates)
      if (pr.left[k] > pr.left[h]) h = k;
  pl.hole_block = h;
  // The first hole gets a dip: the cup's block is lowered by one and its neighbours slope down to
  // it. From level ground at 5 the heights run 5 to 4, 4 to 4, 4 to 5, so a near shot rolls in.
  if (hole == 1) {
    --pr.left[h];
    --pr.right[h];
    pr.right[h - 1] = pr.left[h];
    pr.left[h + 1] = pr.right[h];
  }
  std::array<bool, kBlocks + 1> run{};
  // Worked out after the dip is cut, so that the neighbours it has turned into slopes are not
  // offered to cactuses.
  for (int i = 3; i <= 18; ++i) run[i] = flat(pr, i);
  pl.cactuses = place_cactuses(run, h, rnd);
  // The bonus hangs about halfway between block 3 and the cup, up to two blocks off. For a cup on
  // 16 the middle is 9.5, which rounds to 10, so the result lies between 8 and 12.
  pl.bonus_block = static_cast<int>(std::floor((h + 3) / 2.0 + rnd(-2, 2) + 0.5));
  pl.bonus_rise = rnd(50, 110);
  if (pl.windy) {
    // Strength is 1 or 2 up to difficulty 3, and 2 or 3 above it.
    pl.strength = difficulty > 3 ? rnd(2, 3) : rnd(1, 2);
    pl.direction = rnd(1, 2) == 2 ? -1 : 1;
  }
  return pl;
}

// The collision outline of one block around its centre, where h is half the block's width. side is
// -1 for the block left of the cup, 1 for the one right of it and 0 elsewhere; slope is 1 where
// the ground falls to the right, -1 where it rises and 0 on level ground. A sloped surface goes
// from -8 to 6, a difference of 14, which is one step of height.
std::vector<Vec2> ground_polygon(int side, int slope, float h) {
  // Shortens a slope's height for the corner that sits 3 points in from the cup's edge. For h =
  // 14.25 it is about 0.82, so 6 becomes about 4.9.
  const float a = (h - 2.5f) / h;
  if (side == -1) {
    // Beside the cup the last 3 points of the surface bend down by 3, a small bevel that lets the
    // ball tip in instead of catching on a sharp corner.
    if (slope == 0) return {{-h, -1}, {h - 3, -1}, {h, 2}, {h, 5}, {-h, 5}};
    if (slope == 1) return {{-h, -8}, {h - 3, 6 * a}, {h, 9}, {h, 12}, {-h, -2}};
    return {{-h, 6}, {h - 3, -8 * a}, {h, -5}, {h, -2}, {-h, 12}};
  }
  if (side == 1) {
    if (slope == 0) return {{-h, 2}, {-h + 3, -1}, {h, -1}, {h, 5}, {-h, 5}};
    if (slope == 1) return {{-h, -5}, {-h + 3, -8 * a}, {h, 6}, {h, 12}, {-h, -2}};
    return {{-h, 9}, {-h + 3, 6 * a}, {h, -8}, {h, -2}, {-h, 12}};
  }
  if (slope == 0) return {{-h, -1}, {h, -1}, {h, 5}, {-h, 5}};
  if (slope == 1) return {{-h, -8}, {h, 6}, {h, 12}, {-h, -2}};
  return {{-h, 6}, {h, -8}, {h, -2}, {-h, 12}};
}

// At step 1 a star gives 30, a bonus ball 15, a hole 15 and a hole in one 45. An unknown kind
// gives 0.
int points(const std::string& kind, int d) {
  if (kind == "star") return 10 * (d + 2);
  if (kind == "ball") return 5 * (d + 2);
  if (kind == "hole") return 5 * (d + 2);
  if (kind == "hole_in_one") return 15 * (d + 2);
  return 0;
}

namespace {

class Golf;

// The bird holds its game weakly, since the game owns its birds and two strong pointers would keep
// both alive.
class Bird : public lib_object::DisplayObject {
 public:
  int direction = 1;
  float speed = 1;
  std::weak_ptr<Golf> game;
  platform::input::ListenerId frame_listener = 0;
};

class Golf : public lib_object::DisplayObject {
 public:
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  Screen s{};
  Layout lay{};
  bool ramp = false;
  // step is the difficulty used when the ramp is off and also scales the points in both modes; it
  // rises after every fifth hole.
  int balls = kStartBalls, score = 0, step = 1, current_level_count = 1;
  int p = kStartHeight, c = kStartHeight;
  // changing stays true from the start of a hole change until the golfer has landed at the new
  // tee, and blocks a second change in that time.
  bool paused = false, changing = false;
  // Set by the press that starts the power cycle and empty before it, so it also tells the first
  // press from the second.
  std::optional<double> began_time;

  // The ball.
  std::shared_ptr<lib_object::DisplayObject> ball;
  physics::BodyPtr ball_body;
  // busy refuses play, ready accepts aiming, waiting_to_shoot is the swing before the hit, and
  // shoot is a ball in play.
  std::string ball_state = "busy";
  // still_time counts slow frames in a row, not milliseconds.
  int still_time = 0, trail_count = 0;
  bool hole_in_one = false;
  float spawn_x = 0, spawn_y = 0;

  // The aiming line.
  std::shared_ptr<lib_object::DisplayObject> aim;
  // The power, from 1 to 11. There are only ten dots, so 10 and 11 both point to the last one.
  int curr_index = 1;
  bool rising = true;
  std::optional<int> power_channel;

  // The golfer.
  std::shared_ptr<lib_object::DisplayObject> golfer;
  std::shared_ptr<lib_character::Character> cat;
  NodePtr bubble;
  float golfer_x = 0;

  // The bonus holder.
  std::shared_ptr<lib_object::DisplayObject> star;
  // Which of the two bonus items is on show. The same string is passed to points as the kind of
  // score.
  std::string curr_item = "star";
  float star_x = 0, star_y = 0;

  std::shared_ptr<lib_object::DisplayObject> wind;
  std::shared_ptr<Level> level, next_level;
  std::vector<std::shared_ptr<Bird>> birds;
  int current_hill_count = 0, current_rock_count = 0, last_rock = 0, flights = 0;
  NodePtr fly_ball;

  platform::input::ListenerId frame_listener = 0;
  std::uint64_t collision_listener = 0;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  std::weak_ptr<Golf> weak() { return std::static_pointer_cast<Golf>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }

  // The order matters here. The level is created after the ball, golfer and star but before they
  // are placed, because create_new_level is what sets the spawn and bonus positions that
  // reset_ball and set_star_position read.
  void build() {
    debug("new_minigame_golf()");
    s = kit::screen();
    lay = layout_for(s.width);
    ramp = ramp_setting();
    for (const char* l : {"walls", "back", "birds", "levels", "front", "effects"}) add_layer(l);
    build_scenery();
    golfer_x = s.cx - 180 - lay.g;
    create_character();
    create_aiming_line();
    create_ball();
    init_star_pickup_particles();
    create_star();
    add_wind();
    auto lv = create_new_level();
    level = lv;
    (*items)["level_1"] = lv;
    layer("levels")->insert(lv);
    reset_ball("start");
    set_star_position();
    golfer->y = spawn_y;
    add_walls();
    auto w = weak();
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock()) g->on_frame();
      return false;
    });
    collision_listener = physics::world().add_collision_listener([w](const physics::Collision& col) {
      if (auto g = w.lock()) g->collision(col);
    });
    auto sky = item("background");
    sky->isHitTestable = true;
    // The whole background takes the touches, so the player can aim and shoot from anywhere on it.
    sky->add_touch_listener([w](const display::TouchEvent& e) {
      if (auto g = w.lock()) g->touch(e);
      return true;
    });
    // With the debug flag on, a red square in the corner skips the hole; it does nothing while a
    // change is under way.
    if (settings::flag("debug")) {
      auto sq = display::new_rect(this, s.left + 30, s.bottom - 30, 25, 25);
      sq->name = "test_touch";
      sq->fill = display::Paint::solid({1, 0, 0, 0.5f});
      (*items)["test_touch"] = sq;
      sq->add_touch_listener([w](const display::TouchEvent& e) {
        if (auto g = w.lock(); g && e.phase == "began" && !g->changing) g->change_level();
        return true;
      });
    }
    for (int kind = 1; kind <= 3; ++kind) {
      auto b = spawn_bird(kind);
      // reset_bird has just put the bird outside the screen; this spreads the first three over a
      // wider stretch so that the sky need not start empty.
      b->x = static_cast<float>(random_int(static_cast<int>(s.left - 500), static_cast<int>(s.right + 500)));
    }
  }

  NodePtr item(const std::string& key) const { return items && items->count(key) ? items->at(key) : nullptr; }

  // --- scenery ---
  void build_scenery() {
    auto back = layer("back");
    physics_common::put_image(*this, "background", back, img("bg.png"), s.width, 360, s.cx, s.cy);
    physics_common::put_image(*this, "sun", back, img("sun.png"), 61, 61, s.right - 130, s.cy - 50);
    for (const char* g : {"back_hills_layer", "back_rocks_layer"}) add_group(g, "back")->name = g;
    // Each call returns the new piece's right edge, which is where the next one starts, until the
    // row passes the right side of the screen.
    for (float x = s.left; x <= s.right;) x = add_new_bg_hill(x);
    for (float x = s.left; x <= s.right;) x = add_new_bg_rock(x);
  }

  // Each adds a piece with its left edge near x and answers its right edge.
  float add_new_bg_hill(float x) {
    auto row = (*groups)["back_hills_layer"];
    const std::string key = "bg_hill_" + std::to_string(++current_hill_count);
    auto n = display::new_image(row.get(), img("hill_parallax.png"), 570, 127);
    n->name = key;
    n->anchorX = 0;
    n->anchorY = 1;
    n->x = x - 1;
    n->y = s.cy + 125;
    if (random_int(1, 2) == 2) {
      // Mirroring flips a picture about its anchor, so the anchor moves to the other side as well
      // and the hill still covers the same stretch.
      n->anchorX = 1;
      n->xScale = -1;
    }
    (*items)[key] = n;
    // Each hill starts 1 point before the given edge, so neighbours overlap slightly and no gap
    // shows between them.
    return x - 1 + 570;
  }

  float add_new_bg_rock(float x) {
    auto row = (*groups)["back_rocks_layer"];
    // Draws from the two kinds that differ from the last one: after kind 2, a draw of 1 stays 1
    // and a draw of 2 becomes 3. The very first rock is drawn from all three.
    int kind = last_rock ? random_int(1, 2) : random_int(1, 3);
    if (last_rock && kind >= last_rock) ++kind;
    last_rock = kind;
    const auto& look = kRocks[kind - 1];
    const std::string key = "bg_rock_" + std::to_string(++current_rock_count);
    auto n = display::new_image(row.get(), img("hill" + std::to_string(kind) + ".png"), look.w, look.h);
    n->name = key;
    n->anchorX = 0;
    n->anchorY = 1;
    // Rocks stand up to 200 points apart at random, so the returned edge has to come from the
    // final position and not from x.
    n->x = x + random_int(0, 200);
    n->y = s.cy + 220;
    (*items)[key] = n;
    return n->x + look.w;
  }

  // A row's step at a hole change: pieces gone past the left edge leave, one
  // comes in at the right when the margin needs it, then all move.
  void parallax_row(const char* group, const char* prefix, int count, float margin, bool hills) {
    auto row = (*groups)[group];
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i)
      if (item(std::string(prefix) + std::to_string(i))) keys.push_back(std::string(prefix) + std::to_string(i));
    auto right_edge = [](const NodePtr& n) { return n->content_bounds().xMax; };
    if (!keys.empty()) {
      auto last = item(keys.back());
      // Bounds are on the screen, while new pieces are placed inside the row, so the row's own
      // offset is taken off.
      const float edge = last->content_bounds().xMax - row->x;
      if (right_edge(last) < s.right + margin) hills ? add_new_bg_hill(edge) : add_new_bg_rock(edge);
    }
    for (auto& k : keys)
      if (auto n = item(k); n && right_edge(n) < s.left) destroy_item(k);
    // Read again, because a piece added above has raised the counter and has to move along with
    // the others.
    const int now = hills ? current_hill_count : current_rock_count;
    for (int i = 1; i <= now; ++i) {
      const std::string key = std::string(prefix) + std::to_string(i);
      // Hills move 50 points and rocks 100 in the same 2 seconds as the level slide, which makes
      // the hills look further away.
      if (auto n = item(key)) add_transition(key + "_move", n, tween(2000, "inOutQuad", {{"x", n->x - margin}}));
    }
  }

  // --- the golfer ---
  void create_character() {
    golfer = lib_object::new_object();
    golfer->name = "pomsi_character";
    golfer->x = golfer_x;
    golfer->y = s.cy + 62;
    layer("front")->insert(golfer);
    (*items)["pomsi_character"] = golfer;
    lib_character::Params prm = lib_character::stage_params(0.65f);
    cat = lib_character::new_character(prm);
    if (!cat) {
      debug("WARNING: the golfer could not be built; shots go without a swing");
      return;
    }
    cat->name = "cat";
    golfer->insert(cat);
    (*golfer->items)["cat"] = cat;
    cat->special_mode = "golf";
    cat->refresh_skin_data();
    cat->set_full_skin();
    auto* st = cat->char_state();
    if (!st) return;
    auto w = weak();
    st->onEnd = [](int) {};
    // Each finished clip picks its follower: the opening clips 01 and 03 lead into the loops 02
    // and 04, and the swing 05 ends in 06 or 07. Only track 0 is followed.
    st->onComplete = [w](int track, int) {
      auto g = w.lock();
      if (!g || track != 0 || !g->cat || !g->cat->char_state()) return;
      auto cur = g->cat->char_state()->getCurrent(0);
      if (!cur) return;
      const std::string name = cur->name();
      if (name == "golf_01") g->clip("golf_02", true);
      else if (name == "golf_03") g->clip("golf_04", true);
      else if (name == "golf_05") {
        // Mended: a swing that never fired its hit still sends the ball, or it would wait on the tee for ever.
        if (g->ball_state == "waiting_to_shoot") {
          debug("WARNING: the swing ended without golf_hit; the ball goes now");
          g->hit();
        }
        g->clip("golf_0" + std::to_string(random_int(6, 7)), false);
      }
    };
    st->onEvent = [w](int, const platform::skeleton::Event& e) {
      auto g = w.lock();
      if (!g) return;
      if (auto* m = sounds::manager()) m->play_event_sound(e.name(), e.stringValue == "free_channel");
      // The swing clip itself tells the moment of the stroke, so the ball leaves when the club
      // meets it and not when the finger lifts.
      if (e.name() == "golf_hit") g->hit();
    };
  }

  // False when the pet lacks the clip (or there is no pet).
  bool clip(const std::string& name, bool loop) {
    auto* st = cat ? cat->char_state() : nullptr;
    if (!st) return false;
    if (!st->setAnimationByName(0, name, loop)) {
      debug("WARNING: the golfer has no clip " + name);
      return false;
    }
    return true;
  }

  // The hit event, the end of the swing clip and a missing clip can each lead here. The first call
  // changes the state in shoot, so the others do nothing and one swing costs one ball.
  void hit() {
    if (ball_state != "waiting_to_shoot") return;
    shoot();
    show_retry_bubble(true);
  }

  // The bubble is made on first use and afterwards only grows or shrinks. It appears 2 seconds
  // after a hit and lets the player give up a ball that is still moving.
  void show_retry_bubble(bool on) {
    if (!bubble) {
      auto b = display::new_image(golfer.get(), img("golf.png"), 55, 46);
      b->name = "bubble_icon";
      // Its bottom-left corner 30 right of and 55 above the golfer's feet.
      b->x = 30 + 55 / 2.f;
      b->y = -55 - 46 / 2.f;
      b->xScale = b->yScale = 0.0001f;
      (*golfer->items)["bubble_icon"] = b;
      bubble = b;
      auto w = weak();
      b->add_touch_listener([w](const display::TouchEvent& e) {
        auto g = w.lock();
        // A bubble that is off lets the touch go on to what lies beneath it.
        if (!g || !g->bubble || !g->bubble->fields.value("on", false)) return false;
        if (e.phase == "began") {
          g->show_retry_bubble(false);
          g->life_lost();
        }
        return true;
      });
    }
    // Both the pending delay and the running animation are cancelled, or a bubble hidden within
    // the first 2 seconds would still pop up later.
    golfer->cancel_transition("bubble");
    golfer->cancel_timer("bubble_delay");
    bubble->fields["on"] = on;
    if (on) {
      std::weak_ptr<Node> wb = bubble;
      std::weak_ptr<lib_object::DisplayObject> wg = golfer;
      golfer->add_timer("bubble_delay", 2000, [wb, wg](platform::anim::TimerEvent&) {
        auto b = wb.lock();
        auto g = wg.lock();
        if (b && g) g->add_transition("bubble", b, tween(1250, "outElastic", {{"xScale", 1}, {"yScale", 1}}));
      });
    } else {
      golfer->add_transition("bubble", bubble, tween(350, "inBack", {{"xScale", 0.0001}, {"yScale", 0.0001}}));
    }
  }

  // --- the aiming line ---
  void create_aiming_line() {
    aim = lib_object::new_object();
    aim->name = "aiming_line";
    layer("front")->insert(aim);
    (*items)["aiming_line"] = aim;
    // The dots lie on the line's own upward axis, so a rotation of 0 aims straight up and 90 aims
    // right. They grow and spread with distance: dot 1 is 3 points wide and 10 away, dot 10 is 12
    // wide and 100 away.
    for (int i = 1; i <= 10; ++i) {
      auto d = display::new_image(aim.get(), img("ball.png"), 2.f + i, 2.f + i);
      d->name = "aim_dot_" + std::to_string(i);
      d->y = -(5 + i * (i + 1) / 2.f + 4 * i);
      // The resting alpha is stored beside the dot, because light overwrites the real one and
      // needs this to dim it again.
      d->fields["alpha"] = 1 - 0.075 * i;
      d->alpha = static_cast<float>(1 - 0.075 * i);
      (*aim->items)[d->name] = d;
    }
    aim->isVisible = false;
  }

  NodePtr dot(int i) const { return aim->items->count("aim_dot_" + std::to_string(i)) ? aim->items->at("aim_dot_" + std::to_string(i)) : nullptr; }
  void light(int i, bool on) {
    // The clamp lets the power run to 11 while there are ten dots.
    if (auto d = dot(std::clamp(i, 1, 10))) d->alpha = on ? 1.f : d->fields.value("alpha", 1.f);
  }

  // Readies the aim for a new ball: back at 45 degrees, dots dimmed, power 1. The first swing
  // covers only half the arc, so it gets 1050 ms where a full one takes 1500.
  void set_aim_position() {
    aim->x = ball->x;
    aim->y = ball->y;
    aim->rotation = 45;
    for (int i = 1; i <= 10; ++i) light(i, false);
    curr_index = 1;
    rising = true;
    aim->isVisible = true;
    animate("rotate", 1050);
  }

  // Every mode first stops both the swing and the power cycle, and "stop" does no more than that.
  // Stopping leaves the rotation and curr_index as they are, and shoot reads them later.
  void animate(const std::string& mode, double time = 1500) {
    aim->cancel_transition("swing");
    aim->cancel_timer("power");
    play_power_sound(false);
    if (mode == "rotate") swing(90, time);
    else if (mode == "scale") {
      play_power_sound(true);
      auto w = weak();
      aim->add_timer("power", 100, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->power_tick();
      }, 0);
    }
  }

  void swing(float to, double time) {
    auto p = tween(time, "inOutSine", {{"rotation", to}});
    auto w = weak();
    // Turns round at each end, so the line keeps going between 0 and 90 until animate cancels it.
    p.on_complete = [w, to](const auto&) {
      if (auto g = w.lock()) g->swing(to == 90 ? 0 : 90, 1500);
    };
    aim->add_transition("swing", aim, p);
  }

  // One tick every 100 ms. The power takes 10 ticks from 1 to 11, one more tick at the top only to
  // turn round, and 10 ticks back down, so a full cycle is 21 ticks or 2.1 seconds. The sound
  // starts again with each new rise.
  void power_tick() {
    if (rising) {
      if (curr_index < 11) {
        ++curr_index;
        light(curr_index, true);
      } else {
        rising = false;
      }
    } else {
      --curr_index;
      light(curr_index, false);
      if (curr_index <= 1) {
        curr_index = 1;
        rising = true;
        play_power_sound(true);
      }
    }
  }

  // The old channel is faded and forgotten before a new one starts, so at most one power sound is
  // held here at a time.
  void play_power_sound(bool on) {
    if (power_channel) {
      platform::audio::fade_out(*power_channel, 250);
      power_channel.reset();
    }
    if (on) power_channel = minigame_parts::sound("golf_power");
  }

  // --- the ball ---
  void create_ball() {
    ball = lib_object::new_object();
    ball->name = "ball";
    ball->fields["name"] = "ball_in_play";
    layer("front")->insert(ball);
    (*items)["ball"] = ball;
    auto i = display::new_image(ball.get(), img("ball.png"), kBallSize, kBallSize);
    i->name = "ball_image";
    (*ball->items)["ball_image"] = i;
    ball->xScale = ball->yScale = 0.0001f;
    physics::BodyDef def;
    def.type = physics::BodyType::Dynamic;
    // The body stays inactive until shoot, or the ball would fall off the tee while the player
    // aims.
    def.isBodyActive = false;
    def.linearDamping = 0.25f;
    def.angularDamping = 0.25f;
    // A sleeping body is left out of the simulation; this one has to stay awake so that it keeps
    // reacting to the wind's sideways gravity even when slow.
    def.isSleepingAllowed = false;
    def.fixtures = {physics_common::circle(kBallRadius, 1, 10, 0)};
    ball_body = physics::world().add_body(ball, def);
    if (!ball_body) debug("WARNING: no body for the ball");
  }

  // "start" puts a new ball on the tee and any other mode takes the ball out of play. It does not
  // touch the ball count.
  void reset_ball(const std::string& mode) {
    if (mode == "start") {
      if (ball_body) {
        ball_body->set_type(physics::BodyType::Dynamic);
        // The body is switched off and its motion cleared before the ball is moved, so nothing of
        // the last shot carries over to the tee.
        ball_body->set_active(false);
        ball_body->set_linear_velocity(0, 0);
        ball_body->set_angular_velocity(0);
      }
      ball->x = spawn_x;
      ball->y = spawn_y;
      ball->rotation = 0;
      ball->xScale = ball->yScale = 0.0001f;
      bounce_scale(ball, "ball_scale", {{75, 1.25}, {115, 1}});
      spawn_trail(true);
      set_aim_position();
      clip("golf_01", false);
      // Set last, once the ball, trail and aim are in place, since this is what lets touches
      // through.
      ball_state = "ready";
    } else {
      // Leaving "shoot" first stops on_frame from judging a ball that is being taken away.
      ball_state = "busy";
      if (ball_body) {
        ball_body->set_active(false);
        ball_body->set_type(physics::BodyType::Static);
      }
      bounce_scale(ball, "ball_scale", {{115, 1.25}, {75, 0.001}});
      spawn_trail(false);
    }
  }

  // Plays the steps one after the other, each a duration and a scale, and ends when none is left.
  // The new ball swells to 1.25 in 75 ms and settles at 1 in 115 ms.
  void bounce_scale(const NodePtr& target, const std::string& name, std::vector<std::pair<double, double>> steps,
                    std::size_t at = 0) {
    if (at >= steps.size()) return;
    auto p = tween(steps[at].first, nullptr, {{"xScale", steps[at].second}, {"yScale", steps[at].second}});
    auto w = weak();
    p.on_complete = [w, target, name, steps, at](const auto&) {
      if (auto g = w.lock()) g->bounce_scale(target, name, steps, at + 1);
    };
    add_transition(name, target, p);
  }

  void shoot() {
    // The line's 0 is up while the sine and cosine count from the right, hence the 90 degrees
    // taken off. At 45 the ball gets equal parts right and up, since a negative y points up.
    const double theta = (aim->rotation - 90) * std::numbers::pi / 180;
    const double power = kImpulsePerStep * curr_index;
    if (ball_body) {
      // The body is woken up before the impulse is given, because it has been inactive since the
      // ball was put on the tee.
      ball_body->set_active(true);
      ball_body->set_linear_velocity(0, 0);
      ball_body->apply_linear_impulse(static_cast<float>(std::cos(theta) * power),
                                      static_cast<float>(std::sin(theta) * power));
    }
    ball_state = "shoot";
    still_time = 0;
    hole_in_one = false;
    auto w = weak();
    // The flag is raised a moment after the launch, so that grass contacts reported before the
    // timer fires do not spoil it. After that, a landing away from the cup clears it.
    add_timer("hio_delay", 0, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->hole_in_one = true;
    });
    minigame_parts::sound("golf_hit");
    aim->isVisible = false;
    spawn_trail(true);
    // The ball is paid for when it is hit, not when it is lost. Holing out returns it through
    // ball_fly.
    --balls;
    show_balls();
  }

  void show_balls() {
    auto* u = iface();
    if (!u) return;
    // Without an interface, or with an item that is not a bitmap text, the count changes and only
    // the display is left out.
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(u->item("balls_text")))
      t->set_text("x " + std::to_string(balls));
  }

  void spawn_trail(bool on) {
    cancel_timer("trail_spawner");
    if (!on) {
      // Turning the trail off hides the dots at once; each is still destroyed by its own fade.
      for (int i = 1; i <= trail_count; ++i)
        if (auto d = item("trail_" + std::to_string(i))) d->isVisible = false;
      return;
    }
    auto w = weak();
    add_timer("trail_spawner", 2 * frame_time(), [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->trail_tick();
    }, 0);
  }

  void trail_tick() {
    auto last = item("trail_" + std::to_string(trail_count));
    // No new dot while the last one is still visible and the ball is within 10 points of it, so a
    // resting ball does not pile them up.
    if (last && last->alpha > 0 && std::hypot(last->x - ball->x, last->y - ball->y) <= 10) return;
    // The number only goes up, so a new dot never takes the name of one that is still fading.
    const std::string key = "trail_" + std::to_string(++trail_count);
    auto d = display::new_image(layer("front").get(), img("ball.png"), 8.25f, 8.25f);
    d->name = key;
    d->x = ball->x;
    d->y = ball->y;
    d->alpha = 0.75f;
    d->to_back();
    (*items)[key] = d;
    auto p = tween(2500, "inSine", {{"alpha", 0}, {"xScale", 0.5}, {"yScale", 0.5}});
    auto w = weak();
    p.on_complete = [w, key](const auto&) {
      if (auto g = w.lock()) g->destroy_item(key);
    };
    add_transition(key, d, p);
  }

  // --- play ---
  void touch(const display::TouchEvent& e) {
    if (ball_state != "ready") return;
    if (e.phase == "began") {
      if (!began_time) {
        // Starting the power cycle also stops the swing, which fixes the direction at the moment
        // of the press.
        animate("scale");
        clip("golf_03", false);
        began_time = minigame_parts::now();
      } else {
        // There are two ways to shoot: tap to start and tap again, or hold and let go. Lifting the
        // finger within kReleaseMs counts as a tap, so the power keeps cycling until the second
        // press.
        release();
      }
    } else if (e.phase == "ended" && began_time && minigame_parts::now() - *began_time > kReleaseMs) {
      release();
    }
  }

  void release() {
    began_time.reset();
    animate("stop");
    // Must be set before the clip starts, because hit accepts no other state and may be called
    // directly on the next line.
    ball_state = "waiting_to_shoot";
    // Mended: a golfer without the swing clip sends the ball at once, or it would wait on the tee for ever.
    if (!clip("golf_05", false)) hit();
  }

  // Decides when a ball has come to rest. Both speeds have to be low, so a ball at the top of its
  // arc counts only while it also moves slowly sideways, and one faster frame starts the count
  // again.
  void on_frame() {
    if (paused || ball_state != "shoot" || !ball_body) return;
    const Vec2 v = ball_body->linear_velocity();
    if (std::abs(v.x) < 15 && std::abs(v.y) < 10) {
      if (still_time > kSlowFrames) {
        life_lost();
        return;
      }
      ++still_time;
      // Each slow frame takes a tenth off the sideways speed, so a ball creeping along level
      // ground stops soon; the vertical speed is left alone.
      ball_body->set_linear_velocity(v.x * 0.9f, v.y);
    } else {
      still_time = 0;
    }
  }

  void collision(const physics::Collision& col) {
    if (col.phase != "began" || !ball_body) return;
    // The ball can be either side of the contact; a contact without it, or with an object already
    // gone, is ignored.
    auto b1 = col.body1.lock(), b2 = col.body2.lock();
    NodePtr other;
    if (b1 == ball_body) other = col.object2.lock();
    else if (b2 == ball_body) other = col.object1.lock();
    else return;
    if (!other) return;
    const std::string name = other->fields.value("name", std::string());
    if (name == "star" || name == "ball") {
      // The item not on show still has its body, so its visibility has to be checked as well.
      if (other->isVisible && star && star->isVisible) pick_up();
    } else if (name == "grass") {
      auto overlay = level ? level->item("hole_overlay") : nullptr;
      // Grass within 13 points of the cup's middle does not count as a landing, so a ball that
      // touches the rim and drops in can still be a hole in one.
      if (hole_in_one && overlay && std::abs(ball->x - overlay->x) > 13) hole_in_one = false;
      // The speed it landed with: by the time the contact is reported the bounce has already turned the ball up.
      const Vec2 hit = b1 == ball_body ? col.velocity1 : col.velocity2;
      if (hit.y > 50) minigame_parts::sound("golf_ball_floor");
    } else if (name == "out_of_bounds") {
      debug("OUT OF BOUNDS");
      life_lost();
    } else if (name == "hole") {
      // Mended: only a ball in play scores; one that settles in and out of the sensor would count the hole again.
      if (ball_state != "shoot") return;
      debug("HOLE COMPLETED");
      // The two draws give each of the three clips the same chance of one in three.
      clip("golf_" + std::string(random_int(1, 3) == 1 ? "08" : random_int(1, 2) == 1 ? "09" : "10"), false);
      minigame_parts::sound("golf_in_hole");
      show_retry_bubble(false);
      ball_state = "busy";
      // The position is copied because the bonus text comes 450 ms later and should appear at the
      // same place.
      const float x = ball->x + 20, y = ball->y;
      // The hole's points use the current step, but after every fifth hole the step is already
      // raised when the bonus is counted: at step 1 the hole gives 15 and a hole in one then 60
      // instead of 45.
      increase_score("hole", x, y);
      auto w = weak();
      if (hole_in_one)
        add_timer("bonus_score_delay", 450, [w, x, y](platform::anim::TimerEvent&) {
          if (auto g = w.lock()) g->increase_score("hole_in_one", x, y);
        });
      add_timer("next_level_delay", 1500, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->change_level();
      });
    }
  }

  // Standing still, leaving the course and tapping the bubble all end here. While the stop timer
  // is listed further calls return at once, so one ball is not lost twice.
  void life_lost() {
    if (timers && timers->count("ball_stop_delay")) return;
    show_retry_bubble(false);
    clip("golf_11", false);
    auto w = weak();
    // The delay of 0 moves the change of the body out of the contact callback that may have called
    // this.
    add_timer("ball_stop_delay", 0, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->reset_ball("stop");
    });
    add_timer("game_respawn_delay", 850, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // The ball was already taken off in shoot, so 0 here means the lost one was the last.
      if (g->balls > 0) g->reset_ball("start");
      else g->death_callback();
    });
  }

  // Sends a ball to the counter in the interface and adds it only on arrival, so the number
  // changes when the ball gets there. One picture is reused for all flights.
  void ball_fly(float x, float y, float size) {
    if (!fly_ball) {
      fly_ball = display::new_image(this, "images/minigames/minigame_golf/ui_ball.png", size, size);
      fly_ball->name = "fly_ball";
      (*items)["fly_ball"] = fly_ball;
    }
    fly_ball->to_front();
    fly_ball->set_width(size);
    fly_ball->set_height(size);
    fly_ball->x = x;
    fly_ball->y = y;
    fly_ball->alpha = 1;
    // The target when there is no interface or it has no ball icon: near the top left corner.
    float tx = s.left + 15, ty = s.top + 20;
    if (auto* u = iface())
      if (auto icon = u->item("ball")) {
        const auto b = icon->content_bounds();
        tx = (b.xMin + b.xMax) / 2;
        ty = (b.yMin + b.yMax) / 2;
      }
    // The time grows with distance: 400 points take 100 + 300 = 400 ms.
    const double ms = 100 + 0.75 * std::hypot(tx - x, ty - y);
    auto p = tween(ms, nullptr, {{"x", tx}, {"y", ty}});
    auto w = weak();
    p.on_complete = [w](const auto&) {
      auto g = w.lock();
      if (!g) return;
      g->fly_ball->alpha = 0;
      ++g->balls;
      g->show_balls();
    };
    // Each flight its own name, so one that starts while another is under way
    // does not cancel the other's ball.
    add_transition("fly_ball_" + std::to_string(++flights), fly_ball, p);
  }

  void increase_score(const std::string& kind, float x, float y) {
    // The points are taken before the step is raised, so the fifth hole itself still pays at the
    // old rate.
    const int pts = points(kind, step);
    auto* u = iface();
    if (kind == "hole" && current_level_count % 5 == 0) ++step;
    if (kind == "hole_in_one") {
      if (u)
        u->set_score_text(std::nullopt, {{"text", minigame_parts::text("mng_hole_in_one")}, {"x", x}, {"y", y - 15},
                                         {"fade", 350}, {"size", 12}, {"distance", 18}});
      minigame_parts::sound("golf_hole_in_one");
    }
    score += pts;
    if (u) u->set_score_text(score, {{"inc_score", pts}, {"x", x}, {"y", y}, {"fade", 250}, {"size", 15}, {"distance", 15}});
  }

  // --- the course ---
  float block_x(int i) const { return lay.w * (i - 2) - 2 - lay.s; }
  // The middle of a block's surface, at 14 points for each step of height: edges at 5 and 6
  // average 5.5, which is 77 points up from the base.
  float surface_y(int left, int right) const { return s.bottom + 2 - 7.f * (left + right); }

  // Builds everything for the current hole number but does not insert the level; the caller does
  // that and gives it its place. It also overwrites the spawn and bonus positions, so the ball and
  // star should not be placed again until this level is the one in play.
  std::shared_ptr<Level> create_new_level() {
    auto lv = std::make_shared<Level>();
    lv->name = "level_" + std::to_string(current_level_count);
    lv->add_layer("back");
    lv->add_layer("front");
    lv->plan = plan_level(current_level_count, ramp, step, p, c, physics_common::game_rand());
    const Plan& pl = lv->plan;
    const Profile& pr = pl.profile;
    const int hb = pl.hole_block;
    const float h = lay.w / 2;
    auto lback = (*lv->layers)["back"], lfront = (*lv->layers)["front"], gfront = layer("front");
    for (int i = 1; i <= kBlocks; ++i) {
      const float x = block_x(i), y = surface_y(pr.left[i], pr.right[i]);
      const float base = s.bottom + 2;
      const float top_l = base - kUnit * pr.left[i], top_r = base - kUnit * pr.right[i];
      // The column's corners around its centre.
      const float cy = (base + std::min(top_l, top_r)) / 2;
      auto col = display::new_polygon(lback.get(), x, cy,
                                      {{-h, top_l - cy}, {h, top_r - cy}, {h, base - cy}, {-h, base - cy}});
      col->name = "block_" + std::to_string(i);
      col->fill.type = display::Paint::Type::Gradient;
      col->fill.color = {0.55f, 0.38f, 0.22f, 1};
      col->fill.color2 = {0.33f, 0.2f, 0.1f, 1};
      col->fill.direction = "down";
      (*lv->items)[col->name] = col;
      // 1 falls to the right, -1 rises to the right. The slope picture is drawn rising and
      // mirrored for a fall.
      const int slope = pr.left[i] == pr.right[i] ? 0 : pr.left[i] > pr.right[i] ? 1 : -1;
      auto grass = display::new_image(lfront.get(), img(slope == 0 ? "ground_1.png" : "ground_2.png"), lay.w,
                                      slope == 0 ? 22.f : 36.f);
      grass->name = "top_image_" + std::to_string(i);
      grass->x = x;
      grass->y = y;
      grass->fields["name"] = "grass";
      (*lv->items)[grass->name] = grass;
      // The cup's own block gets grass but no body, or the ball would roll over the cup. Its two
      // neighbours get the outlines with the bevelled edge.
      if (i != hb)
        static_body(grass, {polygon_fixture(ground_polygon(i == hb - 1 ? -1 : i == hb + 1 ? 1 : 0, slope, h), 1, 0.4f, 0.5f)},
                    grass->name);
      // Done after the body is made, since the outline above already has the shape of this slope.
      if (slope == 1) grass->xScale = -1;
      // These strips go into the game's front layer, after the ball, so that they cover it as it
      // sinks into the ground. The level keeps them in its list, because removing the level would
      // not remove them.
      if (i == hb - 1 || i == hb + 1) {
        const bool flat_block = slope == 0;
        auto b = display::new_image(gfront.get(), img(flat_block ? "ground_border.png" : "ground_2_border.png"), lay.w,
                                    flat_block ? 12.f : 36.f);
        b->name = i == hb - 1 ? "hole_overlay_1" : "hole_overlay_2";
        b->x = x;
        b->y = flat_block ? y + 11 - 6 : y + 18 - 18;
        if (slope == 1) b->xScale = -1;
        (*lv->items)[b->name] = b;
        lv->borders.push_back(b);
      }
    }
    const float hx = block_x(hb), hy = surface_y(pr.left[hb], pr.right[hb]);
    auto cup = display::new_image(lback.get(), img("hole.png"), 24, 65);
    cup->name = "hole_image";
    cup->x = hx;
    cup->y = hy + 39;
    (*lv->items)["hole_image"] = cup;
    const float e = lay.e;
    // The cup is hollow, built from four convex pieces: two side walls with lips at ground level
    // and two halves of a pointed floor. The space between the walls is 20 points wide, and the
    // floor guides the ball to the middle.
    static_body(cup,
                {polygon_fixture({{-20 - e, -37}, {-14 - e, -35}, {-10, -10}, {-10, 25}, {-18, 25}}, 1, 0.2f, 0.75f),
                 polygon_fixture({{10, -10}, {14 + e, -35}, {20 + e, -37}, {18, 25}, {10, 25}}, 1, 0.2f, 0.75f),
                 polygon_fixture({{-18, 25}, {-10, 25}, {0, 31.5f}, {0, 38}}, 1, 0.1f, 0.75f),
                 polygon_fixture({{18, 25}, {10, 25}, {0, 31.5f}, {0, 38}}, 1, 0.1f, 0.75f)},
                "the cup");
    auto rim = display::new_image(lfront.get(), img("hole_upper.png"), 27, 8);
    rim->name = "hole_top_image";
    rim->x = hx;
    rim->y = hy - 5;
    (*lv->items)["hole_top_image"] = rim;
    auto overlay = display::new_image(gfront.get(), img("ground_border.png"), lay.w, 12);
    overlay->name = "hole_overlay";
    overlay->x = hx;
    overlay->y = hy + 5;
    overlay->fields["name"] = "hole";
    (*lv->items)["hole_overlay"] = overlay;
    lv->borders.push_back(overlay);
    // The sensor's centre lies 54 points below the surface, deep in the cup, so only a ball that
    // has really dropped in reaches it and one rolling over the top does not.
    static_body(overlay, {box_fixture(16, 18, 0, 49, 1, 0, 0, true)}, "the hole sensor");
    auto flag = display::new_image(lfront.get(), img("flag.png"), 25, 54);
    flag->name = "flag";
    flag->x = hx + 8.5f;
    flag->y = hy - 28;
    (*lv->items)["flag"] = flag;
    // Cactuses.
    int n = 0;
    for (auto [block, kind] : pl.cactuses) {
      const auto& look = kCactus[kind - 1];
      auto cactus = display::new_image(lfront.get(), img("tree" + std::to_string(kind) + ".png"), look.w * 1.25f,
                                       look.h * 1.25f);
      cactus->name = "cactus_" + std::to_string(++n);
      cactus->anchorY = 1;
      cactus->x = block_x(block);
      // Cactuses are anchored at their foot, which stands 7 points above the middle of the block's
      // surface.
      cactus->y = surface_y(pr.left[block], pr.right[block]) - 7;
      cactus->fields["block"] = block;
      (*lv->items)[cactus->name] = cactus;
    }
    flag->to_front();
    lv->cactus_count = n;
    // The ball always starts on block 4, which the profile keeps level and place_cactuses keeps
    // free.
    spawn_x = block_x(4) + 7;
    spawn_y = surface_y(pr.left[4], pr.right[4]) - 5;
    const int k = pl.bonus_block;
    star_x = block_x(k);
    // Measured from the higher edge of the block, so the bonus hangs 50 to 110 points clear of the
    // ground on a slope too.
    star_y = s.bottom + 2 - kUnit * std::max(pr.left[k], pr.right[k]) - pl.bonus_rise;
    if (pl.windy) {
      std::weak_ptr<Golf> w = weak();
      const int strength = pl.strength, direction = pl.direction;
      // The wind waits 2 seconds, as long as the slide that brings the level in.
      lv->add_timer("wind_delay", 2000, [w, strength, direction](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->start_wind(true, strength, direction);
      });
      for (int i = 1; i <= n; ++i) lv->animate_cactus(i, strength, direction);
    }
    lib_object::extend_on_destroy(*lv, [](lib_object::DisplayObject& o) {
      auto& l = static_cast<Level&>(o);
      for (auto& b : l.borders)
        if (b) {
          // The body goes before its node. Both have to be removed here, since these strips are
          // not children of the level.
          physics::world().remove_body(*b);
          b->remove_self();
        }
      l.borders.clear();
    });
    return lv;
  }

  void change_level() {
    // Mended: once per change; a hole timer meeting a skip already under way would build a second level over the first.
    if (changing) return;
    changing = true;
    parallax_row("back_hills_layer", "bg_hill_", current_hill_count, 50, true);
    parallax_row("back_rocks_layer", "bg_rock_", current_rock_count, 100, false);
    if (auto sun = item("sun")) add_transition("sun_move", sun, tween(2000, "inOutQuad", {{"x", sun->x - 2}}));
    // Returns the ball used for the hole. It has to run before the ball is reset, while the ball's
    // position is still where it lies.
    ball_fly(ball->x, ball->y, kBallSize * 1.4f);
    reset_ball("stop");
    // Mended: a skipped hole can leave a shot in play with its bubble up.
    show_retry_bubble(false);
    // Raised before the level is built, because the plan and the new level's name both read it.
    ++current_level_count;
    if (level) level->show_borders(false);
    // The old wind ends now; if the new hole is windy, its own timer starts the next one.
    start_wind(false, 0, 0);
    auto lv = create_new_level();
    // The new level waits one level's width to the right, and the whole layer then moves left by
    // the same width, carrying the old one out.
    lv->x = lay.level_width;
    lv->show_borders(false);
    next_level = lv;
    (*items)["level_" + std::to_string(current_level_count)] = lv;
    layer("levels")->insert(lv);
    if (auto* u = iface()) u->increase_game_level();
    const float to = -lay.level_width;
    add_transition("front_move", layer("front"), tween(2000, "inOutQuad", {{"x", to}}));
    // This layer is not set back to 0 afterwards, so its offset adds up from hole to hole, and the
    // bird code always includes it.
    add_transition("birds_move", layer("birds"), tween(2000, "inOutQuad", {{"x", layer("birds")->x + to}}));
    auto p = tween(2000, "inOutQuad", {{"x", to}});
    auto w = weak();
    p.on_complete = [w](const auto&) {
      if (auto g = w.lock()) g->level_arrived();
    };
    add_transition("levels_move", layer("levels"), p);
  }

  void level_arrived() {
    // The counter already names the new hole, so the old level is the one before it.
    if (level) destroy_item("level_" + std::to_string(current_level_count - 1));
    level = next_level;
    next_level.reset();
    // The layers go back to 0 and the level's own offset is dropped in the same step. The two
    // cancel out, so the picture does not jump and the next change starts from the same place.
    layer("levels")->x = 0;
    layer("front")->x = 0;
    level->x = 0;
    level->show_borders(true);
    set_star_position();
    // The golfer comes in from the left in 425 ms while hopping up 30 points and down again. Only
    // when he lands is the ball teed up and the next change allowed.
    golfer->x = s.left - 50;
    golfer->y = spawn_y;
    auto w = weak();
    auto mx = tween(425, "inOutSine", {{"x", golfer_x}});
    add_transition("player_move_x", golfer, mx);
    auto up = tween(250, "outQuad", {{"y", spawn_y - 30}});
    up.on_complete = [w](const auto&) {
      auto g = w.lock();
      if (!g) return;
      auto down = tween(250, "outBack", {{"y", g->spawn_y}});
      down.on_complete = [w](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        g2->reset_ball("start");
        g2->changing = false;
      };
      g->add_transition("player_move_y", g->golfer, down);
    };
    add_transition("player_move_y", golfer, up);
  }

  // --- walls ---
  void add_walls() {
    // Invisible sensors outside the view that report the ball as out instead of bouncing it back.
    // The top one lies at -380, well above the screen, so high shots can come down again; the
    // sides reach 437 points above and below the screen's top edge.
    auto walls = layer("walls");
    auto wall = [&](const char* key, float x, float y, float w, float h) {
      auto r = display::new_rect(walls.get(), x, y, w, h);
      r->name = key;
      r->isVisible = false;
      r->fields["name"] = "out_of_bounds";
      (*items)[key] = r;
      static_body(r, {box_fixture(w, h, 0, 0, 100000, 0, 1, true)}, key);
    };
    wall("platform_top", s.cx, -380, 1.5f * s.width, 20);
    wall("platform_bottom", s.cx, s.bottom + 60, 1.5f * s.width, 20);
    wall("platform_left", s.left - 60, s.top, 20, 874);
    wall("platform_right", s.right + 60, s.top, 20, 874);
  }

  // --- wind ---
  void add_wind() {
    wind = lib_object::new_object();
    wind->name = "wind";
    layer("back")->insert(wind);
    (*items)["wind"] = wind;
    // The 15 streaks are made once and reused; start_wind only decides how many of them run.
    for (int i = 1; i <= 15; ++i) {
      auto st = display::new_image(wind.get(), img("wind_particle.png"), 41, 5);
      st->name = "wind_particle_" + std::to_string(i);
      st->isVisible = false;
      (*wind->items)[st->name] = st;
    }
  }

  NodePtr streak(int i) const {
    const std::string k = "wind_particle_" + std::to_string(i);
    return wind->items->count(k) ? wind->items->at(k) : nullptr;
  }

  // Everything from the last wind is cancelled first, so starting twice does not double the
  // streaks. The ones still showing fade out in 250 ms.
  void start_wind(bool on, int strength, int direction) {
    for (int i = 1; i <= 15; ++i) {
      const std::string n = std::to_string(i);
      wind->cancel_timer("spawn_delay_" + n);
      for (const char* t : {"wind_reset_", "wind_alpha_", "wind_transition_"}) wind->cancel_transition(t + n);
      auto st = streak(i);
      if (st && st->isVisible && st->alpha > 0) wind->add_transition("wind_reset_" + n, st, tween(250, nullptr, {{"alpha", 0}}));
    }
    if (on) {
      // Four streaks for each point of strength, so strength 3 shows 12, never more than the 15
      // that exist.
      for (int i = 1; i <= 4 * strength && i <= 15; ++i) animate_streak(i, strength, direction);
      // Wind is a sideways pull in the world's gravity and so acts on the ball alone among the
      // bodies here, the others being static. A direction of 1 pulls to the left, the way the
      // streaks move.
      physics::world().set_gravity(static_cast<float>(-strength * direction), 9.8f);
    } else {
      physics::world().set_gravity(0, 9.8f);
    }
  }

  // One streak's life, repeated until cancelled: a random wait, a fade in, a pause and a fade out
  // of 330 ms each, all within the 1000 ms of its travel. At strength 2 it moves 62 to 75 points.
  void animate_streak(int i, int strength, int direction) {
    const std::string n = std::to_string(i);
    auto w = weak();
    wind->add_timer("spawn_delay_" + n, random_int(100, 2000), [w, i, strength, direction, n](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      auto st = g->streak(i);
      if (!st) return;
      st->x = static_cast<float>(random_int(static_cast<int>(g->s.left + 50), static_cast<int>(g->s.right - 50)));
      st->y = static_cast<float>(random_int(static_cast<int>(g->s.top + 50), static_cast<int>(g->s.cy)));
      st->alpha = 0;
      st->isVisible = true;
      auto in = tween(330, nullptr, {{"alpha", 1}});
      in.on_complete = [w, i, n](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        auto out = tween(330, nullptr, {{"alpha", 0}});
        out.delay = 330;
        if (auto s2 = g2->streak(i)) g2->wind->add_transition("wind_alpha_" + n, s2, out);
      };
      g->wind->add_transition("wind_alpha_" + n, st, in);
      st->xScale = static_cast<float>(0.75 * direction);
      const float dx = static_cast<float>(random_int(125, 150) * strength * 0.25 * direction);
      auto move = tween(1000, nullptr, {{"x", st->x - dx}, {"xScale", direction}});
      move.on_complete = [w, i, strength, direction](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        if (auto s2 = g2->streak(i)) s2->isVisible = false;
        g2->animate_streak(i, strength, direction);
      };
      g->wind->add_transition("wind_transition_" + n, st, move);
    });
  }

  // --- birds ---
  std::shared_ptr<Bird> spawn_bird(int kind) {
    auto b = std::make_shared<Bird>();
    b->name = "bird_" + std::to_string(kind);
    b->game = weak();
    layer("birds")->insert(b);
    (*items)[b->name] = b;
    // The town's birds: a packed sheet whose data gives each frame's place
    // and the flight's sequence.
    const std::string k = std::to_string(kind), sheet = "bird_" + k + "_bird_" + k;
    auto [sp, frames] = object_def::add_image({{"image", "images/zorarerar/birds/" + sheet + ".png"},
                                               {"sprite_data", "images.zorarerar.birds." + sheet}},
                                              b.get());
    if (sp) {
      sp->name = "bird";
      (*b->items)["bird"] = sp;
    }
    // The bird is added to the list before it is placed, and reset_bird skips it when it compares
    // distances.
    birds.push_back(b);
    reset_bird(*b);
    std::weak_ptr<Bird> wb = b;
    // Each bird has its own frame listener, removed when the bird is destroyed. The paused flag is
    // checked here because pausing removes only the game's own listener.
    b->frame_listener = platform::input::bus().add("enterFrame", [wb](const Json&) {
      if (auto bird = wb.lock()) {
        auto g = bird->game.lock();
        if (g && !g->paused) g->fly_bird(*bird);
      }
      return false;
    });
    lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject& o) {
      auto& bird = static_cast<Bird&>(o);
      if (bird.frame_listener) platform::input::bus().remove(bird.frame_listener);
      bird.frame_listener = 0;
    });
    return b;
  }

  // Sends the bird in again from a random side with new speed and height. Up to 51 places are
  // tried for one at least 200 points from the birds flying the same way, over a range that widens
  // from 400 to 600. If none fits, the last one is used.
  void reset_bird(Bird& b) {
    b.direction = random_int(1, 2) == 1 ? -1 : 1;
    b.speed = random_int(70, 100) / 100.f;
    if (b.items && b.items->count("bird")) b.items->at("bird")->xScale = static_cast<float>(-b.direction);
    const float off = layer("birds")->x;
    float x = 0;
    for (int a = 0; a <= 50; ++a) {
      const int far = random_int(150, 400 + 4 * a);
      x = b.direction < 0 ? s.right + far : s.left - far;
      bool near = false;
      for (auto& o : birds)
        if (o.get() != &b && o->direction == b.direction && std::abs(o->x + off - x) < 200) near = true;
      if (!near) break;
    }
    // The place was chosen on the screen, and taking off the layer's offset turns it into the
    // layer's own coordinates.
    b.x = x - off;
    b.y = static_cast<float>(random_int(static_cast<int>(s.cy - 100), static_cast<int>(s.cy - 50)));
  }

  void fly_bird(Bird& b) {
    b.x += b.direction * b.speed;
    // The screen position decides whether the bird has left, because the layer itself moves at
    // each hole change.
    const float sx = b.x + layer("birds")->x;
    if ((b.direction < 0 && sx < s.left - 100) || (b.direction > 0 && sx > s.right + 250) ||
        (b.direction > 0 && sx < s.left - 250))
      reset_bird(b);
  }

  // --- the bonus holder ---
  void create_star() {
    star = lib_object::new_object();
    star->name = "star";
    layer("front")->insert(star);
    (*items)["star"] = star;
    NodePtr st;
    auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kStarSheet, sprite_sheets_def::getStarSpriteSheetData());
    if (sheet) {
      auto sp = display::new_sprite(star.get(), sheet, {{"play", {1, 2, 3, 4, 5, 6, 7, 1}, 650, 1}});
      sp->play();
      st = sp;
    } else {
      st = display::new_rect(star.get(), 0, 0, 18, 18);
    }
    // The bonus items' names that the ball's contact reads are their `fields["name"]`; their node names keep
    // them apart from the game's own "ball" node.
    st->name = "star_item";
    st->fields["name"] = "star";
    (*star->items)["star"] = st;
    static_body(st, {box_fixture(18, 18, 0, 0, 1, 0.5f, 0.5f, true)}, "the star");
    auto b = display::new_image(star.get(), img("ui_ball.png"), 25, 25);
    b->name = "bonus_ball";
    b->fields["name"] = "ball";
    b->isVisible = false;
    (*star->items)["ball"] = b;
    static_body(b, {box_fixture(18, 18, 0, 0, 1, 0.5f, 0.5f, true)}, "the bonus ball");
    star->isVisible = false;
  }

  NodePtr star_item(const std::string& name) const {
    return star->items->count(name) ? star->items->at(name) : nullptr;
  }

  // Picks star or ball with equal chances and pops it up at the place create_new_level worked out.
  // The item is moved, not the group, so its position can be used directly for the pickup effects.
  void set_star_position() {
    curr_item = random_int(1, 2) == 1 ? "star" : "ball";
    auto shown = star_item(curr_item), hidden = star_item(curr_item == "star" ? "ball" : "star");
    if (hidden) hidden->isVisible = false;
    if (!shown) return;
    shown->isVisible = true;
    shown->x = star_x;
    shown->y = star_y;
    // The resting height, which animate_star bobs around.
    shown->fields["float_y"] = star_y;
    shown->xScale = shown->yScale = 0.0001f;
    bounce_scale(shown, "star_pop", {{115, 1.5}, {75, 1}});
    star->isVisible = true;
    animate_star(true);
  }

  void animate_star(bool on) {
    star->cancel_transition("star_anim");
    if (!on) return;
    auto it = star_item(curr_item);
    if (!it) return;
    // Reading the stored height rather than the current one keeps the item from drifting upward
    // when a bob is cut short.
    const float base = it->fields.value("float_y", it->y);
    auto up = tween(1250, "inOutSine", {{"y", base - 10}});
    auto w = weak();
    up.on_complete = [w, base](const auto&) {
      auto g = w.lock();
      if (!g) return;
      auto down = tween(1250, "inOutSine", {{"y", base}});
      down.on_complete = [w](const auto&) {
        if (auto g2 = w.lock()) g2->animate_star(true);
      };
      if (auto i2 = g->star_item(g->curr_item)) g->star->add_transition("star_anim", i2, down);
    };
    star->add_transition("star_anim", it, up);
  }

  // The group is hidden at once, so a second contact with the same bonus is ignored until the next
  // hole shows it again.
  void pick_up() {
    if (!star->isVisible) return;
    animate_star(false);
    star->isVisible = false;
    auto it = star_item(curr_item);
    if (!it) return;
    if (auto em = particles::find_emitter("StarPickupEmmiter")) {
      em->x = it->x;
      em->y = it->y;
      em->start();
    }
    minigame_parts::sound("golf_star");
    increase_score(curr_item, it->x + 10, it->y - 10);
    // A bonus ball gives points and an extra ball as well; the star gives only its higher points.
    if (curr_item == "ball") ball_fly(it->x, it->y, it->width());
  }

  void init_star_pickup_particles() {
    // The particle type outlives a single game, so it is created only when it is not found.
    if (!particles::find_type("StarPickup")) {
      particles::TypeSettings t;
      t.images = {"images/particles/r_particle.png"};
      t.imageWidth = 11.9f;
      t.imageHeight = 14;
      t.alphaStart = 0.9f;
      t.fadeInSpeed = 3;
      t.fadeOutSpeed = -3;
      t.fadeOutDelay = 150;
      t.scaleStart = 0.7f;
      t.scaleVariation = 0.3f;
      t.scaleInSpeed = 0.1f;
      t.scaleMax = 1;
      t.rotationVariation = 360;
      t.rotationChange = 40;
      t.emissionShape = particles::Shape::Disc;
      t.emissionRadius = 15;
      t.killOutsideScreen = false;
      t.lifeTime = 800;
      particles::create_type("StarPickup", std::move(t));
    }
    auto em = particles::create_emitter("StarPickupEmmiter", 0, 0, 0, false, false);
    if (!em) return;
    layer("effects")->insert(em);
    em->attach("StarPickup", 20, 300);
  }

  // --- the interface's callbacks ---
  void pause_callback() {
    // A toggle, so callers that need a certain state check paused first, as death_callback and
    // continue_callback do.
    paused = !paused;
    auto& world = physics::world();
    if (paused) {
      world.pause();
      // Removing the listener stops the slow-ball count, so a ball frozen by the pause is not
      // taken for one at rest.
      if (frame_listener) platform::input::bus().remove(frame_listener);
      frame_listener = 0;
      pause(true);
    } else {
      world.start();
      auto w = weak();
      frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
        if (auto g = w.lock()) g->on_frame();
        return false;
      });
      pause(false);
    }
  }

  // The game is paused before the interface takes over, and it stays paused until
  // continue_callback.
  void death_callback(const Json& = nullptr) {
    if (!paused) pause_callback();
    if (auto* u = iface()) u->death_controller();
  }

  // Resumes before teeing up, so that the ball's animations are started in a running game. Score,
  // step and hole are kept.
  void continue_callback() {
    if (paused) pause_callback();
    balls = kContinueBalls;
    show_balls();
    reset_ball("start");
  }

  // Ids and handles are cleared as they are released, so a second call does nothing more. The
  // pet's callbacks go first, because its clips could otherwise still fire while it is being let
  // go.
  void teardown() {
    debug("Destroy golf minigame");
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    if (collision_listener) physics::world().remove_collision_listener(collision_listener);
    collision_listener = 0;
    play_power_sound(false);
    if (cat)
      if (auto* st = cat->char_state()) {
        st->onComplete = nullptr;
        st->onEvent = nullptr;
      }
    cat.reset();
    ball_body.reset();
    birds.clear();
    level.reset();
    next_level.reset();
  }
};

std::shared_ptr<Golf> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<Golf>(g); }

}  // namespace

lib_object::ObjectPtr new_minigame_golf(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return physics_common::make_game<Golf>("minigame_golf", std::move(ui));
}

// Another kind of object gives the default values. The plan is copied, so the result stays valid
// after the hole has changed.
Snapshot snapshot(const lib_object::ObjectPtr& game) {
  Snapshot out;
  auto g = as_game(game);
  if (!g) return out;
  out.ball_state = g->ball_state;
  out.balls = g->balls;
  out.score = g->score;
  out.step = g->step;
  out.hole = g->current_level_count;
  out.still_time = g->still_time;
  out.power = g->curr_index;
  out.hole_in_one = g->hole_in_one;
  out.paused = g->paused;
  out.changing = g->changing;
  if (g->ball) {
    out.ball_x = g->ball->x;
    out.ball_y = g->ball->y;
  }
  if (g->ball_body) {
    const auto v = g->ball_body->linear_velocity();
    out.ball_vx = v.x;
    out.ball_vy = v.y;
  }
  if (g->aim) out.aim = g->aim->rotation;
  const auto grav = physics::world().gravity();
  out.gravity_x = grav.x;
  out.gravity_y = grav.y;
  for (int i = 1; i <= 15; ++i)
    if (auto st = g->streak(i); st && st->isVisible) {
      ++out.streaks_shown;
      out.last_streak_shown = i;
    }
  if (g->level) {
    out.plan = g->level->plan;
    out.cactus_count = g->level->cactus_count;
    const auto& pr = g->level->plan.profile;
    const int hb = g->level->plan.hole_block;
    // Worked out from the plan in the same way as when the level was built, which gives the cup's
    // resting place even if the level is still sliding in.
    out.hole_x = g->block_x(hb);
    out.hole_y = g->surface_y(pr.left[hb], pr.right[hb]);
  }
  return out;
}

void skip_hole(const lib_object::ObjectPtr& game) {
  if (auto g = as_game(game); g && !g->changing) g->change_level();
}

// Puts the ball straight into play at a given place and speed, without aim or swing. It costs a
// ball like a real shot and starts as a possible hole in one.
void place_ball(const lib_object::ObjectPtr& game, float x, float y, float vx, float vy) {
  auto g = as_game(game);
  if (!g || !g->ball_body) return;
  g->aim->cancel_transition("swing");
  g->aim->isVisible = false;
  g->ball->x = x;
  g->ball->y = y;
  g->ball->xScale = g->ball->yScale = 1;
  g->ball_body->set_type(physics::BodyType::Dynamic);
  g->ball_body->set_active(true);
  g->ball_body->set_linear_velocity(vx, vy);
  g->ball_state = "shoot";
  g->still_time = 0;
  g->hole_in_one = true;
  --g->balls;
  g->show_balls();
}

void set_wind(const lib_object::ObjectPtr& game, bool on, int strength, int direction) {
  if (auto g = as_game(game)) g->start_wind(on, strength, direction);
}

void register_scene() {
  physics_common::register_game<Golf>(
      "minigame_golf",
      [](physics_common::UiFn ui) { return physics_common::make_game<Golf>("minigame_golf", std::move(ui)); },
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<Golf>& game) {
        std::weak_ptr<Golf> w = game;
        // The ball counter is first written here, once the scene is built, since build itself does
        // not show it.
        hooks.after_build = [w](minigame_lib_ui::MinigameUI*) {
          if (auto g = w.lock()) g->show_balls();
        };
      });
}

}  // namespace minigame_golf
