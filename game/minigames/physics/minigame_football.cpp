/*
 * Plays penalty kicks by stepping the ball by hand each frame and leaving it to the physics engine
 * only after a goal. A swipe past 15 points becomes a kick of fixed speed, and a prediction made
 * at that moment picks the keeper's dive. When the flying ball passes the scoring line or leaves
 * the screen, end_shot decides the result from the real positions. The ball's state string drives
 * everything: wait, shoot, then goal, miss or defend, then reset and back to wait. Timers,
 * transitions and listeners reach the game through weak pointers, so a late callback finds nothing
 * to act on once the game is gone.
 */
#include "game/minigames/physics/minigame_football.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_football {

namespace display = platform::display;
namespace physics = platform::physics;
using display::NodePtr;
using minigame_lib_ui::random_int;
using Json = nlohmann::json;
using physics_common::Screen;
using physics_common::tween;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_football/";
constexpr const char* kTag = "MINIGAME-FOOTBALL";
// The goal picture's size, which the side, top and bottom walls around the goal are also measured
// from.
constexpr float kGoalWidth = 347, kGoalHeight = 138;

void debug(const std::string& message) { platform::log::debug(kTag, message); }
std::string image(const char* file) { return std::string(kFolder) + file; }

// The picture inside this group is what moves, carries the physics body and takes touches; the
// group itself stays where it was inserted. Read the ball's position from ball_image, not from
// this object.
class Ball : public lib_object::DisplayObject {
 public:
  NodePtr ball_image;
  physics::BodyPtr body;
  // One of wait, shoot, goal, miss, defend or reset. A new kick is accepted only in wait.
  std::string state = "wait";
  float original_x = 0, original_y = 0;
  // The velocities are per frame step. speed_increase is a factor multiplied into them on each
  // step, so its effect compounds: 1.001, then 1.002, then 1.003 make the ball gain speed faster
  // and faster.
  double velocity_X = 0, velocity_Y = 0, speed_increase = 0, rotation_change = 0;
  // True from the press until the swipe turns into a kick or the finger lifts; a second finger
  // cannot start another swipe meanwhile.
  bool focus = false;
};

class Football : public lib_object::DisplayObject {
 public:
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  Screen s{};
  float base = 0;  // the goal's base line
  // shot numbers the current kick within the run of goals and falls back to 0 on a miss or save;
  // goals counts all goals of the game and is not reset by them.
  int score = 0, lives = 3, shot = 0, goals = 0;
  bool paused = false, assist = false;
  // While this is "defend" the keeper's idle loop stays off, so an ending clip does not replace
  // the dive; reaction sets it back to "wait".
  std::string anim_state = "wait";
  // The height at which the ball is drawn at full size; frame shrinks it as it rises above this.
  float ball_y = 0;
  int cloud_count = 0;
  std::optional<int> ambient_sound;
  std::shared_ptr<Ball> ball;
  std::shared_ptr<lib_character::Character> cat;
  NodePtr target;
  // Speed in points per frame, with the frame factor already in it, so frame adds it as it is. The
  // limits are for the target's centre.
  double target_velocity = 0, target_min = 0, target_max = 0;
  platform::input::ListenerId frame_listener = 0;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  std::weak_ptr<Football> weak() { return std::static_pointer_cast<Football>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }
  Field field() const { return {s.left, s.right, s.top, s.bottom, s.cx, s.cy}; }

  NodePtr put(const char* key, const NodePtr& parent, const std::string& file, float w, float h, float x, float y) {
    return physics_common::put_image(*this, key, parent, file, w, h, x, y);
  }

  // Layers come first because everything else is inserted into them, and the ball is made before
  // the keeper so that the keeper is drawn over it. The target must exist before set_new_target
  // places it.
  void build() {
    s = kit::screen();
    assist = assist_on();
    base = s.cy + 30.75f;
    add_layer("back");
    auto goal_group = add_layer("goal_group");
    (*groups)["goal_group"] = goal_group;
    add_layer("player_layer");
    add_layer("effects");
    put("background", layer("back"), image("f_bg.png"), s.width, 360, s.cx, s.cy);
    auto clouds = add_group("cloud_layer", "back");
    clouds->name = "cloud_layer";
    cloud_count = random_int(4, 6);
    for (int i = 1; i <= cloud_count; ++i) new_cloud(i, true);
    put("back_hills", layer("back"), "images/minigames/minigame_basketball/b_hills.png", 704, 33, s.cx,
        s.cy - 40 - 16.5f);
    put("back_grass", layer("back"), image("f_lawn1.png"), s.width, 221, s.cx, s.cy + 70);
    put("lawn_shadow_left", layer("back"), image("f_lawn_shadow1.png"), 222, 168, s.cx - 228, s.cy + 13 + 84);
    put("lawn_shadow_right", layer("back"), image("f_lawn_shadow1.png"), 222, 168, s.cx + 228, s.cy + 13 + 84)->xScale =
        -1;
    put("lawn_shadow_mid", layer("back"), image("f_lawn_shadow2.png"), 114, 167, s.cx, s.cy + 13 + 83.5f);
    put("grass_lines", layer("back"), image("f_lawn2.png"), s.width, 221, s.cx, s.cy + 70);
    // The group's origin lies on the goal's base line, so the pictures inside use offsets from
    // there and the wobble scales the goal from its foot, not from its middle.
    goal_group->x = s.cx;
    goal_group->y = base;
    put("goal_shadow_left", goal_group, image("f_goal_shadow.png"), 246, 150, -123, 56.5f);
    put("goal_shadow_right", goal_group, image("f_goal_shadow.png"), 246, 150, 123, 56.5f)->xScale = -1;
    put("goal", goal_group, image("f_goal.png"), kGoalWidth, kGoalHeight, 0, -kGoalHeight / 2);
    add_goal_physics(base);
    put("penalty_mark", layer("back"), image("f_mark.png"), 46, 9, s.cx, s.cy + 150);
    auto t = display::new_rect(layer("player_layer").get(), s.cx, base - 0.5f - kTargetHeight / 2, kTargetWidth,
                               kTargetHeight);
    t->name = "shoot_target";
    t->fill = display::Paint::solid({252 / 255.f, 1.f, 102 / 255.f, 1});
    t->alpha = 0.15f;
    t->blend = display::BlendMode::Add;
    (*items)["shoot_target"] = t;
    target = t;
    // With the centre kept within 125 of the middle, even the wide 95 point target ends at 172.5,
    // just inside the goal's half width of 173.5.
    target_min = s.cx - 125;
    target_max = s.cx + 125;
    // set_new_target counts up, so starting from 0 makes the first kick shot 1.
    shot = 0;
    goals = 0;
    set_new_target();
    make_ball();
    load_player();
    anim_state = "wait";
    ball_y = s.cy + 130;
    auto w = weak();
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock(); g && !g->paused) g->frame();
      return false;
    });
    // The channel is kept because teardown has to stop this sound by hand.
    ambient_sound = minigame_parts::sound("foot_amb", -1, 1.0);
  }

  void new_cloud(int index, bool initial = false) {
    physics_common::new_cloud(*this, (*groups)["cloud_layer"], index, initial, static_cast<int>(s.cy - 100),
                              static_cast<int>(s.cy - 60));
  }

  // Invisible static walls that hold the ball in the goal once it has become a dynamic body. Their
  // inner faces lie 7 and 128 above the base line and 10 inside each side, which leaves a space
  // 327 wide and 121 high. They stand outside the goal group, so the wobble does not move them.
  void add_goal_physics(float base_y) {
    auto& world = physics::world();
    auto wall = [&](const char* key, float x, float y, float w, float h) {
      auto r = display::new_rect(layer("player_layer").get(), x, y, w, h);
      r->name = key;
      r->isVisible = false;
      physics::BodyDef def;
      def.type = physics::BodyType::Static;
      physics::FixtureDef f;
      f.density = 1;
      f.friction = 0.5f;
      f.bounce = 0;
      def.fixtures = {f};
      if (!world.add_body(r, def)) debug(std::string("no body for the goal wall ") + key);
      (*items)[key] = r;
    };
    const float half = kGoalWidth / 2;
    wall("platform_bottom", s.cx, base_y - 7 + 10, kGoalWidth, 20);
    wall("platform_top", s.cx, base_y - 128 - 10, kGoalWidth, 20);
    wall("platform_left", s.cx - half + 10 - 10, base_y - 67, 20, kGoalHeight + 20);
    wall("platform_right", s.cx + half - 10 + 10, base_y - 67, 20, kGoalHeight + 20);
  }

  // The body is kinematic so that gravity leaves the ball alone while frame moves it by hand. If
  // the body cannot be made, the game still plays, and a scored ball just stops where it was.
  void make_ball() {
    ball = std::make_shared<Ball>();
    ball->name = "game_ball";
    layer("player_layer")->insert(ball);
    (*items)["game_ball"] = ball;
    auto img = display::new_image(ball.get(), "images/home/livingroom/ball_football.png", 46, 46);
    img->name = "ball_image";
    // The same value goes into the picture's position and into the spot that reset_ball returns it
    // to.
    img->x = ball->original_x = s.cx;
    img->y = ball->original_y = s.cy + 130;
    ball->ball_image = img;
    (*ball->items)["ball_image"] = img;
    physics::BodyDef def;
    def.type = physics::BodyType::Kinematic;
    def.linearDamping = def.angularDamping = 0.25f;
    def.fixtures = {physics_common::circle(13, 0.8f, 0.3f, 0.6f)};
    ball->body = physics::world().add_body(img, def);
    if (!ball->body) debug("no body for the ball");
    lib_object::extend_on_destroy(*ball, [](lib_object::DisplayObject& o) { static_cast<Ball&>(o).body.reset(); });
    auto w = weak();
    img->add_touch_listener([w](const display::TouchEvent& e) {
      if (auto g = w.lock()) g->touch(e);
      return true;
    });
  }

  // Without a keeper the goal, save and miss rules are unchanged, because defend_goal and
  // keeper_clip both check for him and only the animation is lost.
  void load_player() {
    lib_character::Params p = lib_character::stage_params(0.7f, true);
    cat = lib_character::new_character(p);
    if (!cat) {
      debug("the keeper could not be built; play goes on without it");
      return;
    }
    cat->name = "cat";
    cat->x = s.cx;
    cat->y = base;
    (*items)["cat"] = cat;
    cat->special_mode = "football";
    layer("player_layer")->insert(cat);
    cat->refresh_skin_data();
    cat->set_full_skin();
    auto w = weak();
    cancel_timer("start_char_anim");
    add_timer("start_char_anim", 300, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->keeper_clip("football" + std::to_string(random_int(1, 4)));
    });
    if (auto* st = cat->char_state()) {
      // Idle clips are played once each, and the end of one starts another drawn from the four.
      // This goes on only while anim_state is "wait", so a dive interrupts the chain until
      // reaction restores it.
      st->onComplete = [w](int, int) {
        auto g = w.lock();
        if (g && g->anim_state == "wait") g->keeper_clip("football" + std::to_string(random_int(1, 4)));
      };
      st->onEnd = [](int) {};
    }
  }

  void keeper_clip(const std::string& name) {
    auto* st = cat ? cat->char_state() : nullptr;
    if (!st) return;
    // A clip the pet's data lacks leaves the keeper standing; play goes on.
    if (!st->setAnimationByName(0, name, false)) debug("the keeper has no clip " + name);
  }

  // --- kick and prediction ---
  void touch(const display::TouchEvent& e) {
    // Mended: a kick taken while paused would sit frozen on the spot under the pause popup.
    if (!ball || paused) return;
    if (e.phase == "began") {
      if (ball->state != "wait" || ball->focus) return;
      platform::input::set_focus(ball->ball_image, e.id);
      ball->focus = true;
    } else if (e.phase == "moved") {
      if (!ball->focus) return;
      // The swipe is measured from where the finger went down, and 15 points or less is not yet a
      // kick, so a tap or a tremble does nothing.
      const double dx = e.x - e.xStart, dy = e.y - e.yStart;
      if (std::hypot(dx, dy) <= 15) return;
      // Focus is given up as soon as the kick is taken, so the rest of the same swipe cannot bend
      // or repeat it.
      platform::input::set_focus(nullptr, e.id);
      ball->focus = false;
      const Kick k = kick_for(dx, dy);
      ball->velocity_X = k.velocity_X;
      ball->velocity_Y = k.velocity_Y;
      ball->speed_increase = 1;
      ball->rotation_change = k.rotation_change;
      ball->state = "shoot";
      // This has to come after the velocities are set, because the prediction reads them from the
      // ball.
      defend_goal();
      minigame_parts::sound("foot_shoot");
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      if (!ball->focus) return;
      platform::input::set_focus(nullptr, e.id);
      ball->focus = false;
    }
  }

  // Runs the flight ahead on copies, so neither the ball nor the target moves. The answer only
  // chooses the keeper's act; points and lives wait for end_shot.
  Hit predict() const {
    const float width = target->width();
    return calculate_hit(ball->ball_image->x, ball->ball_image->y, ball->velocity_X, ball->velocity_Y,
                         {target->x, width, target_velocity, target_min, target_max}, field());
  }

  // For a predicted save the keeper dives to the ball's side, and for a predicted goal he picks
  // one of the two other sides at random, so he visibly guesses wrong. On a predicted miss he just
  // goes on idling.
  void defend_goal() {
    const Hit hit = predict();
    if (hit.type == "miss") return;
    // A saved ball must be seen in front of the keeper; reset_ball brings him forward again.
    if (hit.type == "defend") ball->to_front();
    std::string dive;
    if (hit.type == "defend") {
      dive = hit.direction;
    } else {
      static const std::map<std::string, std::pair<const char*, const char*>> kFeint = {
          {"left", {"right", "middle"}}, {"right", {"left", "middle"}}, {"middle", {"left", "right"}}};
      const auto& pair = kFeint.at(hit.direction);
      dive = random_int(1, 2) == 1 ? pair.first : pair.second;
    }
    if (!cat) return;
    anim_state = "defend";
    const bool goal = hit.type == "goal";
    auto w = weak();
    if (dive == "middle") {
      keeper_clip("football" + std::to_string(random_int(6, 8)));
      add_timer("player_move3", 700, [w, goal](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->reaction(goal, 1, 4);
      });
      return;
    }
    // Taking the absolute value first keeps the size of the keeper's scale whichever way he faced
    // before; only the sign turns him.
    cat->xScale = dive == "left" ? -std::abs(cat->xScale) : std::abs(cat->xScale);
    keeper_clip("football5");
    // A side dive is 100 ms out by 50 points, 600 ms of waiting and 100 ms back to the middle, and
    // only then the reaction.
    auto out = tween(100, nullptr, {{"x", s.cx + (dive == "left" ? -50.0 : 50.0)}});
    out.on_complete = [w, goal](const auto&) {
      auto g = w.lock();
      if (!g || !g->cat) return;
      auto back = tween(100, nullptr, {{"x", g->s.cx}});
      back.delay = 600;
      back.on_complete = [w, goal](const auto&) {
        if (auto g2 = w.lock()) g2->reaction(goal, 3, 4);
      };
      g->add_transition("player_move2", g->cat, back);
    };
    add_transition("player_move1", cat, out);
  }

  // After a dive: a cheer 8 times in 10 after a predicted goal, else one of
  // the idles from `lo` to `hi`; the idle loop takes over when it ends.
  void reaction(bool goal, int lo, int hi) {
    if (goal && random_int(1, 10) <= 8) keeper_clip("football_goal" + std::to_string(random_int(1, 4)));
    else keeper_clip("football" + std::to_string(random_int(lo, hi)));
    anim_state = "wait";
  }

  // --- frame step ---
  void frame() {
    // The factor stretches the step to the display's frame rate. Position, spin and the slowing of
    // a saved ball use it; the target's speed had it applied when it was drawn.
    const float f = physics_common::frame_factor();
    if (ball && ball->state != "wait") {
      Ball& b = *ball;
      auto& img = b.ball_image;
      const bool flying = b.state == "shoot";
      if (flying || b.state == "defend") {
        if (flying) b.speed_increase += 0.001;
        // Floors at 0: below it a saved ball left drifting would turn and fly back growing.
        else b.speed_increase = std::max(0.0, b.speed_increase - 0.002 * f);
        img->x += static_cast<float>(b.velocity_X * f);
        img->y += static_cast<float>(b.velocity_Y * f);
        b.velocity_X *= b.speed_increase;
        b.velocity_Y *= b.speed_increase;
        img->rotation += static_cast<float>(b.rotation_change * f);
        if (flying && (out_of_screen(img->x, img->y) || img->y < s.cy + 10)) end_shot();
      }
      if (b.state != "goal" && b.state != "miss") {
        // Perspective from height alone: at the spot the scale is 1, and at the scoring line, 120
        // points higher, it is 1 - 120 x 0.00375 = 0.55. A scored or missed ball keeps the size it
        // had.
        const float scale = 1 - (ball_y - img->y) * 0.00375f;
        img->xScale = img->yScale = scale;
      }
    }
    if (target_velocity != 0) {
      target->x += static_cast<float>(target_velocity);
      if (target->x > target_max || target->x < target_min) target_velocity = -target_velocity;
    }
    physics_common::drift_clouds(*this, (*groups)["cloud_layer"], cloud_count, static_cast<int>(s.cy - 100),
                                 static_cast<int>(s.cy - 60));
  }

  bool out_of_screen(float x, float y) const {
    return x < s.left - 50 || x > s.right + 50 || y < s.top - 50 || y > s.bottom + 50;
  }

  // Runs once for each kick, because the state it sets is no longer "shoot" and frame tests for
  // that.
  void end_shot() {
    Ball& b = *ball;
    show_target(false);
    const float x = b.ball_image->x, y = b.ball_image->y;
    std::string outcome;
    double delay = 0;
    // Leaving the screen is tested before the target, so a ball that went out is a miss wherever
    // the target stands.
    if (out_of_screen(x, y)) {
      outcome = "miss";
      delay = 750;
    } else if (inside_target(x, target->x, target->width())) {
      outcome = "goal";
      delay = 2000;
      animate_goal();
      increase_score();
      minigame_parts::sound("foot_gol");
    } else {
      outcome = "defend";
      delay = 1250;
      minigame_parts::sound("foot_catch");
    }
    b.state = outcome;
    if (outcome != "goal") {
      // The interface is given the number of lives before the loss, so this call has to stay ahead
      // of the decrement.
      if (auto* u = iface()) u->decrease_lives(lives);
      --lives;
      shot = 0;
    }
    auto w = weak();
    if (lives > 0) {
      add_timer("reset_ball", delay, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->reset_ball();
      });
    } else {
      death_callback();
    }
    if (outcome == "goal" && b.body) {
      // From here the physics engine flies the ball into the goal walls, starting from its last
      // frame velocity times 25. reset_ball makes the body kinematic again.
      b.body->set_type(physics::BodyType::Dynamic);
      b.body->set_linear_velocity(static_cast<float>(b.velocity_X * 25), static_cast<float>(b.velocity_Y * 25));
    } else if (outcome == "defend") {
      b.rotation_change *= 0.15;
      // The save sends the ball back down at half speed with little spin: a vertical velocity of
      // -16 becomes 8. frame keeps moving it in this state and slows it down.
      b.velocity_Y = -b.velocity_Y;
      b.velocity_X /= 2;
      b.velocity_Y /= 2;
    }
  }

  // Places the target for the next kick and numbers that kick, so it must run exactly once for
  // each one. The shot number is raised first because the slide and its speed depend on it.
  void set_new_target() {
    target_velocity = 0;
    target->x = static_cast<float>(random_int(static_cast<int>(target_min), static_cast<int>(target_max)));
    ++shot;
    target->set_width(target_width(assist, goals));
    if (target_may_slide(assist, shot) && random_int(1, 10) > 3) {
      // The slide happens in 7 of 10 draws and speeds up along the run: at a frame factor of 1,
      // shot 3 slides 1.05 points a frame and shot 4 slides 1.4, in a random direction.
      target_velocity = shot * 0.35 * physics_common::frame_factor();
      if (random_int(1, 2) == 2) target_velocity = -target_velocity;
    }
  }

  // Showing also draws a new target, while hiding only fades the old one. The running fade is
  // cancelled first so that two fades do not pull at the same alpha.
  void show_target(bool show) {
    cancel_transition("target_fade");
    if (show) {
      set_new_target();
      add_transition("target_fade", target, tween(250, nullptr, {{"alpha", 0.15}}));
    } else {
      add_transition("target_fade", target, tween(150, nullptr, {{"alpha", 0}}));
    }
  }

  void increase_score() {
    ++goals;
    // Uses the number of the shot just scored; it is raised only when the next target is shown.
    const int points = goal_points(shot);
    score += points;
    if (auto* u = iface())
      u->set_score_text(score, {{"inc_score", points}, {"x", s.cx}, {"y", s.cy}, {"size", 16}, {"fade", 125},
                                {"distance", 10}},
                        std::nullopt, layer("effects"));
  }

  void animate_goal() { wobble(0); }

  // The goal's wobble: four linear steps of the goal group's scale.
  void wobble(int step) {
    struct Step {
      double ms, x, y;
    };
    static const Step kSteps[] = {{125, 1.005, 1.01}, {125, 1, 1}, {150, 1.0025, 1.005}, {150, 1, 1}};
    auto group = (*groups)["goal_group"];
    if (!group || step >= 4) return;
    auto p = tween(kSteps[step].ms, nullptr, {{"xScale", kSteps[step].x}, {"yScale", kSteps[step].y}});
    auto w = weak();
    // Each step starts the next when it ends, and the last one leaves the scale at exactly 1.
    p.on_complete = [w, step](const auto&) {
      if (auto g = w.lock()) g->wobble(step + 1);
    };
    add_transition("goal_wobble", group, p);
  }

  // Takes the body back from the physics engine before gliding the ball home. Kicks stay refused
  // until the glide ends, since the state becomes "wait" only then, together with the new target.
  void reset_ball() {
    if (!ball) return;
    Ball& b = *ball;
    b.state = "reset";
    if (b.body) {
      b.body->set_type(physics::BodyType::Kinematic);
      b.body->set_linear_velocity(0, 0);
      b.body->set_angular_velocity(0);
    }
    b.velocity_X = b.velocity_Y = b.speed_increase = b.rotation_change = 0;
    b.ball_image->rotation = 0;
    if (cat) cat->to_front();
    auto p = tween(300, "inOutSine", {{"x", b.original_x}, {"y", b.original_y}, {"xScale", 1}, {"yScale", 1}});
    auto w = weak();
    p.on_complete = [w](const auto&) {
      auto g = w.lock();
      if (!g || !g->ball) return;
      g->ball->state = "wait";
      g->show_target(true);
    };
    b.add_transition("ball_reset", b.ball_image, p);
  }

  // --- the interface's callbacks ---
  void pause_callback() {
    paused = !paused;
    auto& world = physics::world();
    paused ? world.pause() : world.start();
    pause(paused);
  }

  void death_callback(const Json& = nullptr) { physics_common::show_over_after(*this, 1000, ui); }

  // Gives one life and a fresh kick. Score and goals are kept, but the loss that ended the game
  // has set shot to 0, so the run starts again at shot 1.
  void continue_callback() {
    if (auto* u = iface()) u->disable_pause(false);
    lives = 1;
    reset_ball();
  }

  // Handles are cleared as they are released, so a second call finds nothing left to do. The clip
  // callback is removed before the keeper is let go, so a clip that ends late cannot call into the
  // game.
  void teardown() {
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    if (ambient_sound) platform::audio::stop(*ambient_sound);
    ambient_sound.reset();
    if (cat)
      if (auto* st = cat->char_state()) st->onComplete = nullptr;
    cat.reset();
    ball.reset();
  }
};

std::shared_ptr<Football> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<Football>(g); }

}  // namespace

// Only the swipe's direction counts, not its length. Straight up is 270 degrees and gives velocity
// (0, -15) with spin -25; up and to the right at 315 gives about (10.6, -10.6) with spin 25.
Kick kick_for(double dx, double dy) {
  Kick k;
  double a = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which belongs at 0.
  if (a >= 360) a -= 360;
  k.angle = a;
  const double r = a * std::numbers::pi / 180;
  k.velocity_X = kKickSpeed * std::cos(r);
  k.velocity_Y = kKickSpeed * std::sin(r);
  k.rotation_change = a > 270 ? kSpin : -kSpin;
  return k;
}

// Shots 1 and 2 give 5 points, 3 and 4 give 10, 5 gives 15.
int goal_points(int shot) { return kPointsUnit * static_cast<int>(std::floor(shot / 2.0 + 0.5)); }

float target_width(bool assist, int goals) { return assist && goals < 2 ? kAssistTargetWidth : kTargetWidth; }

// Sliding can begin at shot 3 of a run, or at shot 4 with the assist on.
bool target_may_slide(bool assist, int shot) { return shot > (assist ? 3 : 2); }

bool inside_target(double ball_x, double target_x, double width) {
  return target_x - width / 2 < ball_x && ball_x < target_x + width / 2;
}

Hit calculate_hit(double x, double y, double vx, double vy, TargetCopy t, const Field& f) {
  double m = 1;
  auto out = [&] { return x < f.left - 50 || x > f.right + 50 || y < f.top - 50 || y > f.bottom + 50; };
  // A ball that never reaches either end (no speed) counts as out.
  for (int step = 0; step < 100000; ++step) {
    m += 0.001;
    x += vx;
    y += vy;
    vx *= m;
    vy *= m;
    if (t.velocity_X != 0) {
      t.x += t.velocity_X;
      if (t.x > t.max_x || t.x < t.min_x) t.velocity_X = -t.velocity_X;
    }
    if (out() || y < f.cy + 10) break;
  }
  Hit h;
  h.x = x;
  h.y = y;
  // Out wins over the line, so a ball far off to the side is a miss even when it is also high
  // enough.
  if (out() || !(y < f.cy + 10)) {
    h.type = "miss";
    return h;
  }
  h.type = inside_target(x, t.x, t.width) ? "goal" : "defend";
  // The side is judged from the field's middle, not from the target, with 50 points each way
  // counted as middle.
  h.direction = f.cx - x > 50 ? "left" : x - f.cx > 50 ? "right" : "middle";
  return h;
}

// An absent setting or a value of another type counts as off.
bool assist_on() {
  const Json* v = settings::get("minigame_assist");
  return v && v->is_boolean() && v->get<bool>();
}

lib_object::ObjectPtr new_football_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return physics_common::make_game<Football>("minigame_football", std::move(ui));
}

// A null object or one of another game gives the default values rather than an error.
Snapshot snapshot(const lib_object::ObjectPtr& game) {
  Snapshot out;
  auto g = as_game(game);
  if (!g) return out;
  out.score = g->score;
  out.lives = g->lives;
  out.shot = g->shot;
  out.goals = g->goals;
  out.paused = g->paused;
  if (g->ball) {
    out.ball_state = g->ball->state;
    out.speed_increase = g->ball->speed_increase;
  }
  if (g->target) {
    out.target_x = g->target->x;
    out.target_width = g->target->width();
  }
  out.target_velocity = g->target_velocity;
  return out;
}

void register_scene() {
  physics_common::register_game<Football>(
      "minigame_football",
      [](physics_common::UiFn ui) { return physics_common::make_game<Football>("minigame_football", std::move(ui)); },
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<Football>& game) {
        std::weak_ptr<Football> w = game;
        // The scene's visit count is the number of goals; the weak pointer keeps the hook from
        // holding the game alive.
        hooks.visit_count = [w] {
          auto g = w.lock();
          return g ? g->goals : 0;
        };
      });
}

}  // namespace minigame_football
