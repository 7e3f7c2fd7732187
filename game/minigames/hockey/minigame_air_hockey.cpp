/*
 * Runs an air hockey match for one or two players, from the setup panel to the result dialog.
 * start() builds the world, rink, strikers and puck, which share scores, colours, difficulty and
 * the pause flag through match(). Frame events trim the puck's speed and move the computer's
 * striker, while contacts set off sounds, flashes and bursts. A goal sensor reaches
 * on_hockey_goal() through match().on_goal; it counts the goal, then either replaces the puck or
 * ends the match. Timer callbacks hold weak references and do nothing once their object is gone.
 */
#include "game/minigames/hockey/minigame_air_hockey.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_air_hockey {

namespace display = platform::display;
namespace particles = platform::particles;
namespace physics = platform::physics;
using minigame_lib_ui::random_int;
using namespace minigame_parts;

namespace {

// Bundles a duration in milliseconds with the target values. Without an easing name the default of
// TransitionParams stands.
platform::anim::TransitionParams hockey_to(double ms, std::vector<std::pair<std::string, double>> props,
                                    const char* easing = nullptr) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.props = std::move(props);
  if (easing) p.easing = std::string(easing);
  return p;
}

void dbg(const std::string& message) { platform::log::debug("MINIGAME-AIR-HOCKEY", message); }

float speed(Vec2 v) { return std::hypot(v.x, v.y); }

std::string image_file(const std::string& name) { return std::string(kFolder) + name + ".png"; }

// Scale steps of a digit's pop: 0.5, 1.3, 1, 60 ms each.
void pop(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& node, int step = 0) {
  static const double scales[3] = {0.5, 1.3, 1};
  static const char* easings[3] = {"outSine", "inSine", "inSine"};
  // The chain ends here: each finished transition calls pop() with the next step, so the digit
  // reaches 0.5 at 60 ms, 1.3 at 120 ms and 1 at 180 ms, and the call with step 3 returns.
  if (step > 2 || !node) return;
  auto p = hockey_to(60, {{"xScale", scales[step]}, {"yScale", scales[step]}}, easings[step]);
  // Weak references keep the transition from prolonging the life of a digit or its owner; if
  // either is gone when a step completes, the remaining steps are dropped.
  std::weak_ptr<display::Node> wo = owner.shared_from_this();
  p.on_complete = [wo, node_w = std::weak_ptr<display::Node>(node), name, step](const auto&) {
    auto o = std::static_pointer_cast<lib_object::DisplayObject>(wo.lock());
    auto n = node_w.lock();
    if (o && n) pop(*o, name, n, step + 1);
  };
  owner.add_transition(name, node, p);
}

}  // namespace

// --- Tables and rules -------------------------------------------------------------------------

const Difficulty& hockey_difficulty_def(int difficulty) {
  static const Difficulty rows[3] = {{0.4, 1.2, 0.5, 1500}, {0.45, 1.4, 0.6, 1000}, {0.6, 1.6, 0.68, 550}};
  // Difficulties count from 1 and rows from 0, so 3 picks rows[2]. A value outside 1 to 3, such as
  // 0 or 7, falls back to rows[1], the middle row.
  return rows[difficulty >= 1 && difficulty <= 3 ? difficulty - 1 : 1];
}

// A player's colour is kept as an index into this table, and the name also ends the text key the
// result dialog uses for the winner. Of the three particle images, the first serves the collision
// bursts, the second the trail and the third the goal burst, so their order matters.
const std::vector<HockeyColour>& hockey_colors_def() {
  static const std::vector<HockeyColour> colours = {
      {"pink", 255, 0, 162, "hockey_player4", {"hockey_particle_1", "hockey_particle_2", "hockey_particle_3"}},
      {"blue", 0, 169, 255, "hockey_player6", {"hockey_particle_4", "hockey_particle_5", "hockey_particle_6"}},
      {"orange", 255, 119, 0, "hockey_player5", {"hockey_particle_10", "hockey_particle_11", "hockey_particle_12"}},
      {"purple", 135, 43, 255, "hockey_player2", {"hockey_particle_7", "hockey_particle_8", "hockey_particle_9"}},
      {"red", 255, 0, 38, "hockey_player1", {"hockey_particle_13", "hockey_particle_14", "hockey_particle_15"}},
      {"green", 33, 255, 44, "hockey_player3", {"hockey_particle_16", "hockey_particle_17", "hockey_particle_18"}},
  };
  return colours;
}

// Returns v with its direction kept and its length corrected. k is the time passed in frames of
// 1/60 s, which makes the braking independent of the frame rate: one frame with k = 2 scales by
// 0.97 x 0.97 = 0.9409, just as two frames with k = 1 do. Both speed tests use s, the speed on
// entry.
Vec2 puck_velocity(Vec2 v, double k, const Difficulty& d, bool hit) {
  const double s = speed(v);
  const double T = d.threshold(), C = d.cap();
  if (s > T) {
    // Far above the cap the speed is cut to it at once; inside the margin of 50 it only decays.
    // With a cap of 1000, a speed of 1100 becomes 1000 in one call, while 1040 becomes 1008.8 at k
    // = 1.
    if (s > C + 50) {
      const double f = C / s;
      v = {static_cast<float>(v.x * f), static_cast<float>(v.y * f)};
    } else {
      // Mended: 0.97 to the power k, not 0.97 x k: a frame of k above 1.03 would speed the puck up instead.
      const double f = std::pow(0.97, k);
      v = {static_cast<float>(v.x * f), static_cast<float>(v.y * f)};
    }
  }
  // A puck that a striker has touched is kept from crawling. One at exact rest is left alone: it
  // has no direction to scale, and the division below would be by zero.
  if (hit && s > 0 && s < kMinSpeed) {
    const double f = kMinSpeed / s;
    v = {static_cast<float>(v.x * f), static_cast<float>(v.y * f)};
  }
  return v;
}

// Decides the computer's next step from the view alone, without touching the world. A puck being
// removed comes first and sends the striker to its patrol point; with no puck at all act stays
// unset, and the caller leaves the joint as it was.
ComputerMove computer_move(const ComputerView& view) {
  ComputerMove m;
  if (view.puck && view.puck_removing) {
    m.act = true;
    m.frequency = view.f * 0.5;
    m.target = view.patrol_point;
    return m;
  }
  if (!view.puck) return m;
  m.act = true;
  // The computer plays the left half, so it attacks only while the puck is left of the centre line
  // and no retreat is running. It aims ahead by 0.15 of the velocity: a puck at (200, 100) moving
  // at (400, -200) gives the target (260, 70).
  if (view.puck_position.x < view.cx && !view.retreating) {
    m.frequency = view.f * 2;
    m.target = {view.puck_position.x + 0.15f * view.puck_velocity.x, view.puck_position.y + 0.15f * view.puck_velocity.y};
    return m;
  }
  // The joint's frequency sets how briskly the striker follows its target. For f = 1 an attack
  // uses 2, a retreat 1.3 and a calm patrol 0.5.
  m.frequency = view.f * (view.retreating ? 1.3 : 0.5);
  m.target = view.patrol_point;
  // The next patrol point is asked for once the striker is within 5 units of this one. The spring
  // closes in gradually, so waiting for an exact match could hold the patrol up.
  m.next_patrol = std::hypot(view.striker.x - view.patrol_point.x, view.striker.y - view.patrol_point.y) < 5;
  return m;
}

// --- The puck ---------------------------------------------------------------------------------

physics::BodyPtr HockeyBall::body() const { return physics::world().body_of(*this); }

void HockeyBall::expose() {
  auto it = items->find("puck");
  if (it != items->end()) flash(*this, "_exposure", it->second, 3);
}

// Can be called repeatedly, because the zeroed handle turns later calls into no-ops. Both
// reset_ball() and the puck's destruction come through here.
void HockeyBall::remove_enter_frame_listener() {
  if (frame_listener) platform::input::bus().remove(frame_listener);
  frame_listener = 0;
}

void HockeyBall::enterFrame(double now) {
  if (is_dieing) return;
  if (match().paused) {
    // Mended: the pause is not a long frame, so the time stood still brakes nothing.
    previous_frame.reset();
    return;
  }
  // Turns the elapsed milliseconds into 60 Hz frames: 33.3 ms gives k of about 2. The first frame,
  // and the first one after a pause, has no earlier time to compare with and counts as exactly
  // one.
  const double k = previous_frame ? (now - *previous_frame) / (1000.0 / 60) : 1;
  previous_frame = now;
  auto b = body();
  // Frames can arrive while the puck has no usable body, and there is then no velocity to correct.
  if (!b || !b->valid()) return;
  const Vec2 v = b->linear_velocity();
  const Vec2 next = puck_velocity(v, k, hockey_difficulty_def(match().difficulty), ball_was_hit_by_player);
  if (next.x != v.x || next.y != v.y) b->set_linear_velocity(next.x, next.y);
}

// Handles the first moment of a touch. The cooldown limits only the sounds and the flash: the hit
// mark and the particle burst still happen for a contact that comes within its 100 ms.
void HockeyBall::on_contact(const physics::Collision& c) {
  if (c.phase != "began") return;
  auto other = c.object2.lock();
  if (!other) return;
  std::string burst;
  if (other->name == "player") {
    if (!ball_in_cooldawn) play_sound("cat_kick_ball");
    // From here on puck_velocity() may raise this puck to the minimum speed; until then a slow
    // puck is allowed to drift.
    ball_was_hit_by_player = true;
    // The touched object is the striker's image, which carries the body; the player's name is kept
    // by its parent, the HockeyPlayer.
    if (auto* striker = dynamic_cast<HockeyPlayer*>(other->parent())) burst = striker->player_name;
  } else if (other->name == "wall") {
    if (!ball_in_cooldawn) play_sound(random_int(1, 2) == 1 ? "ball_touch_wall_1" : "ball_touch_wall_2");
    burst = other->fields.value("player_name", "");
  }
  if (!burst.empty()) {
    // Takes the digit off the name: "player2" without its first six characters is "2", giving
    // "emitter_collision_player2". The name must therefore have at least six characters, since
    // substr throws when asked to start beyond the end.
    if (auto e = particles::find_emitter("emitter_collision_player" + burst.substr(6))) {
      e->x = c.x;
      e->y = c.y;
      e->start();
    }
  }
  if (!ball_in_cooldawn) {
    // Set before the timer is added, so further contacts in the next 100 ms stay silent.
    ball_in_cooldawn = true;
    std::weak_ptr<HockeyBall> w = std::static_pointer_cast<HockeyBall>(shared_from_this());
    add_timer("cooldawn", 100, [w](platform::anim::TimerEvent&) {
      if (auto self = w.lock()) self->ball_in_cooldawn = false;
    });
    expose();
  }
}

// Builds the picture at once and the body one timer step later. The puck starts almost invisibly
// small and grows to full size in 100 ms; it has no frame listener until its body exists.
void HockeyBall::create() {
  const RinkLines l = rink_lines();
  name = "ball";
  auto back = add_layer("back");
  auto img = display::new_image(back.get(), image_file("puck"), 47.5f, 47.5f);
  img->name = "puck";
  (*items)["puck"] = img;
  const std::string& last = match().last_scorer;
  // After a goal the puck returns on the conceding side: if player1 scored it appears left of the
  // centre, in player2's half. With no last scorer it starts on the centre line.
  x = l.cx + (last == "player1" ? -kRespawnOffset : last == "player2" ? kRespawnOffset : 0);
  y = l.cy;
  xScale = yScale = 0.01f;
  add_transition("grow", shared_from_this(), hockey_to(100, {{"xScale", 1}, {"yScale", 1}}, "outBounce"));
  std::weak_ptr<HockeyBall> w = std::static_pointer_cast<HockeyBall>(shared_from_this());
  // The body comes a frame later, outside any contact callback.
  add_timer("add_body", 1, [w](platform::anim::TimerEvent&) {
    auto self = w.lock();
    if (!self) return;
    physics::BodyDef def;
    physics::FixtureDef f;
    f.shape = physics::Shape::circle(14 * 0.95f);
    f.density = 0.5f;
    // No friction and a full bounce mean that the puck's own material takes no speed away; the
    // braking is left to puck_velocity().
    f.friction = 0;
    f.bounce = 1;
    f.filter.groupIndex = -1;
    def.fixtures = {f};
    auto body = physics::world().add_body(self, def);
    if (!body) {
      dbg("the puck has no body");
      return;
    }
    body->add_collision_listener([w](const physics::Collision& c) {
      if (auto s = w.lock()) s->on_contact(c);
    });
    // Registered only after the body has been added, and removed through the handle kept in
    // frame_listener. The listener returns false after each frame.
    self->frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json& e) {
      if (auto s = w.lock()) s->enterFrame(e.value("time", 0.0));
      return false;
    });
  });
  // A replacement puck picks up the running match's trail emitter here. For the first puck start()
  // creates that emitter afterwards and attaches it itself.
  if (auto e = particles::find_emitter("follow_emitter3")) {
    e->follow(shared_from_this());
    e->start();
  }
}

BallPtr new_hockey_ball() {
  auto b = std::make_shared<HockeyBall>();
  // Destroying the puck must also take its listener off the input bus, which is not part of the
  // display tree. create() needs the shared pointer made above, because it calls
  // shared_from_this().
  lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject& o) {
    static_cast<HockeyBall&>(o).remove_enter_frame_listener();
  });
  b->create();
  return b;
}

// --- The strikers -----------------------------------------------------------------------------

Vec2 HockeyPlayer::patrol_point() const {
  const RinkLines l = rink_lines();
  const auto& offsets = hockey_layout(match().layout).patrol;
  // The counter only grows and the remainder wraps it: with 3 offsets, patrol 4 uses offsets[1].
  // Offsets are shares of the screen, so x = 0.1 on a width of 480 lies 48 units right of home. A
  // layout without offsets keeps the striker at home.
  const Vec2 o = offsets.empty() ? Vec2{0, 0} : offsets[patrol % offsets.size()];
  return {home_x + o.x * l.W, home_y + o.y * l.H};
}

void HockeyPlayer::expose() {
  flash(*this, "_exposure", image, 1);
  squash(*this, "squash", image);
}

// Drags the striker by moving its joint's target, not the image itself, so the physics still
// decides where it can go. Touches on the computer's striker are consumed without effect.
bool HockeyPlayer::touch(const display::TouchEvent& e) {
  if (computer) return true;
  if (e.phase == "began") {
    // Focus is held per touch id, so two players can drag their strikers at the same time and a
    // finger that slides off the image keeps its hold. Moves from a touch without this focus are
    // ignored below.
    platform::input::set_focus(image, e.id);
    play_sound("cat_touch");
    return true;
  }
  if (platform::input::focus(e.id) != image) return true;
  if (e.phase == "moved") {
    const RinkLines l = rink_lines();
    // Keeps the target in the player's own half: player1 has the right one, player2 the left. With
    // the centre at 240, a finger of player1 at x = 200 sets the target to 240.
    const float tx = player_name == "player1" ? std::clamp(e.x, l.cx, l.right) : std::clamp(e.x, l.left, l.cx);
    if (joint) joint->set_target(tx, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    // The joint stays in place with its last target, so a released striker is held where the
    // finger left it.
    platform::input::set_focus(nullptr, e.id);
    play_sound("cat_release");
  }
  return true;
}

// Gathers the view for computer_move() and applies the answer to the joint. Only a computer
// striker registers for frames. The pause is tested here because frame events are not themselves
// tied to the match's pause flag.
void HockeyPlayer::enterFrame() {
  if (match().paused || !joint || !image) return;
  ComputerView v;
  auto ball = puck ? puck() : nullptr;
  auto body = ball ? ball->body() : nullptr;
  v.puck = ball && body && body->valid();
  // A puck on its way out counts as present even without a valid body; otherwise computer_move()
  // could take it for missing and leave the striker chasing its last target.
  if (ball && ball->is_dieing) v.puck = true;
  v.puck_removing = ball && ball->is_dieing;
  if (body && body->valid()) {
    v.puck_position = body->position();
    v.puck_velocity = body->linear_velocity();
  }
  v.striker = {image->x, image->y};
  v.retreating = retreating;
  v.patrol_point = patrol_point();
  v.f = hockey_difficulty_def(match().difficulty).frequency;
  v.cx = rink_lines().cx;
  const ComputerMove m = computer_move(v);
  if (!m.act) return;
  joint->set_frequency(static_cast<float>(m.frequency));
  joint->set_target(m.target.x, m.target.y);
  if (m.next_patrol) ++patrol;
}

// A touch by the puck sends the computer's striker into retreat, which keeps it from pressing
// against the puck without a break. Walls only cause the flash and squash.
void HockeyPlayer::on_contact(const physics::Collision& c) {
  auto other = c.object2.lock();
  if (!other) return;
  if (other->name == "ball" && c.phase == "began") {
    expose();
    if (!computer) return;
    retreating = true;
    // Each contact ends the retreat on its own clock: a later one does not
    // put off the end an earlier one set.
    std::weak_ptr<HockeyPlayer> w = std::static_pointer_cast<HockeyPlayer>(shared_from_this());
    // The counter gives each contact a timer name of its own. With a retreat of 1000 ms and
    // contacts at 0 and 400 ms, the first timer ends the retreat at 1000 ms and the second finds
    // it already over, unless another contact has renewed it.
    add_timer("retreat" + std::to_string(++contacts), hockey_difficulty_def(match().difficulty).retreat_ms,
              [w](platform::anim::TimerEvent&) {
                if (auto self = w.lock()) self->retreating = false;
              });
  } else if (other->name == "wall") {
    expose();
  }
}

// Sets up the image, its body and the joint that pulls it. player_name and computer must already
// be set, as they decide the side, the rotation and the joint's stiffness. The body belongs to the
// image, so it is the image that moves while this object stays put.
void HockeyPlayer::create(const std::string& striker_image) {
  const RinkLines l = rink_lines();
  const bool one = player_name == "player1";
  name = "hockey_" + player_name;
  home_x = one ? l.cx + l.W / 3 : l.cx - l.W / 3;
  home_y = l.cy;
  image = display::new_image(this, image_file(striker_image), 120 * 0.85f, 110 * 0.85f);
  // The puck's contact handler recognises a striker by this name, so changing it would silence the
  // hit sound and the striker's bursts.
  image->name = "player";
  image->x = home_x;
  image->y = home_y;
  image->rotation = one ? 90.f : -90.f;
  image->fields["player"] = player_name;
  (*items)["player"] = image;
  std::weak_ptr<HockeyPlayer> w = std::static_pointer_cast<HockeyPlayer>(shared_from_this());
  image->add_touch_listener([w](const display::TouchEvent& e) {
    auto self = w.lock();
    return self ? self->touch(e) : true;
  });
  physics::BodyDef def;
  // Without a fixed rotation an off-centre hit could spin the striker away from the direction it
  // faces.
  def.isFixedRotation = true;
  physics::FixtureDef f;
  f.shape = physics::Shape::circle(32 * 0.85f);
  f.density = 2;
  f.friction = 0.1f;
  f.bounce = 0;
  def.fixtures = {f};
  auto body = physics::world().add_body(image, def);
  if (!body) {
    dbg("the striker of " + player_name + " has no body");
    // Leaves the striker without a joint; touch() and enterFrame() both test for that.
    return;
  }
  body->add_collision_listener([w](const physics::Collision& c) {
    if (auto self = w.lock()) self->on_contact(c);
  });
  physics::TouchJointDef jd;
  jd.maxForce = 9999999999.f;
  // A human's striker follows the finger stiffly and without overshoot; the computer's is softer
  // and slightly springy. Its frequency here is just the opening value, as computer_move()
  // supplies a new one when it acts.
  jd.frequency = computer ? static_cast<float>(hockey_difficulty_def(match().difficulty).frequency * 0.5) : 9;
  jd.dampingRatio = computer ? 0.7f : 1;
  joint = physics::world().add_touch_joint(body, home_x, home_y, jd);
  if (computer)
    frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json&) {
      if (auto self = w.lock()) self->enterFrame();
      return false;
    });
}

PlayerPtr new_hockey_player(const std::string& striker_image, const std::string& player_name, bool computer) {
  auto p = std::make_shared<HockeyPlayer>();
  p->player_name = player_name;
  p->computer = computer;
  // The listener and the joint live in the bus and the physics world, so they have to be released
  // by hand when the striker goes.
  lib_object::extend_on_destroy(*p, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<HockeyPlayer&>(o);
    if (self.frame_listener) platform::input::bus().remove(self.frame_listener);
    self.frame_listener = 0;
    if (self.joint) physics::world().remove_joint(self.joint);
    self.joint.reset();
  });
  p->create(striker_image);
  return p;
}

// --- The game object --------------------------------------------------------------------------

NodePtr AirHockey::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

// Null between the removal of a scored puck and the arrival of the next, so callers have to test
// it.
BallPtr AirHockey::ball() const { return std::dynamic_pointer_cast<HockeyBall>(item("ball")); }

PlayerPtr AirHockey::player(int n) const {
  return std::dynamic_pointer_cast<HockeyPlayer>(item("hockey_player" + std::to_string(n)));
}

void AirHockey::minigame_event(bool on) {
  platform::input::bus().dispatch("minigame", {{"which", kSceneName}, {"start", on}});
}

void AirHockey::close_dialog() {
  if (item("dialog")) destroy_item("dialog");
}

void AirHockey::create() {
  settings = versus::load_settings(kSettingsFile);
  for (const char* l : {"back", "middle", "front", "interface"}) add_layer(l);
}

// Returns to the setup panel: clears the scores, the match's objects, the particles and any open
// dialog, but keeps the saved settings. The physics world is left for start() to replace. In the
// mode "options" on_hockey_goal() ignores the sensors.
void AirHockey::restart() {
  MatchState& m = match();
  m.player1_score = m.player2_score = 0;
  m.last_scorer.clear();
  for (const char* key : {"map", "hockey_player1", "hockey_player2", "score_text", "ball"})
    if (item(key)) destroy_item(key);
  if (auto* u = ui ? ui() : nullptr)
    if (auto b = u->item("pause_button")) b->isVisible = false;
  particles::cleanup();
  winner.reset();
  hardness = settings.difficulty;
  game_mode = "options";
  mode = settings.mode;
  m.mode = mode;
  close_dialog();
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  const RinkLines l = rink_lines();
  versus::PanelParams p;
  p.settings = {{"mode", mode}, {"difficulty", hardness}};
  p.x = l.cx;
  p.y = l.cy;
  p.group = layer("interface").get();
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  p.slider_in_multi = true;
  // Choosing a mode changes only the match state for now; the settings are replaced and saved when
  // play is pressed.
  p.on_mode = [](const std::string& chosen) { match().mode = chosen; };
  (*items)["dialog"] = versus::new_setup_panel(std::move(p));
}

// Shuffles the table's indices and takes the first two, so the players cannot get the same colour.
// An order beginning 4, 1 gives player1 red and player2 blue. It must run before the rink is
// built, because the rink reads these colours.
void AirHockey::pick_random_color_for_players() {
  Json order = Json::array();
  for (std::size_t i = 0; i < hockey_colors_def().size(); ++i) order.push_back(i);
  utils::shuffle_array(order);
  colour1 = order[0].get<int>();
  colour2 = order[1].get<int>();
  MatchState& m = match();
  const auto& c1 = hockey_colors_def()[colour1];
  const auto& c2 = hockey_colors_def()[colour2];
  m.colour1 = c1.tint();
  m.colour2 = c2.tint();
  m.particles1 = {image_file(c1.particles[0]), image_file(c1.particles[1]), image_file(c1.particles[2])};
  m.particles2 = {image_file(c2.particles[0]), image_file(c2.particles[1]), image_file(c2.particles[2])};
}

ScoreTextPtr AirHockey::create_score_text() {
  const RinkLines l = rink_lines();
  auto s = std::make_shared<ScoreText>();
  s->name = "score_text";
  auto back = s->add_layer("back");
  auto front = s->add_layer("front");
  // new_hockey_map() leaves the score offset in the match state, so the rink has to exist before
  // this text is placed.
  const float y = l.top + 15 + match().score_offset;
  for (const char* side : {"left", "right"}) {
    const bool left = side[0] == 'l';
    // The left digit belongs to player2, whose half is the left one.
    const Colour c = left ? match().colour2 : match().colour1;
    auto b = display::new_image(back.get(), image_file("0_back"), 34 * 0.8f, 40 * 0.8f);
    auto f = display::new_image(front.get(), image_file("0_front"), 35 * 0.8f, 40 * 0.8f);
    b->name = std::string(side) + "_score_back";
    f->name = std::string(side) + "_score_front";
    b->tint = {c.r, c.g, c.b, 1};
    for (auto& n : {b, f}) {
      n->x = l.cx + (left ? -25.f : 25.f);
      n->y = y;
      n->fields["score"] = 0;
    }
    (*s->items)[std::string(side) + "_back"] = b;
    (*s->items)[std::string(side) + "_front"] = f;
  }
  return s;
}

// Replaces the scorer's digit with new images and pops them. The number is read from the match
// state when this runs, not passed along with the goal.
void ScoreText::update_score_text(const std::string& sensor) {
  sound("score_counter");
  const bool left = sensor == "player2_goal";
  const std::string side = left ? "left" : "right";
  const int score = left ? match().player2_score : match().player1_score;
  const Colour c = left ? match().colour2 : match().colour1;
  for (const char* part : {"_back", "_front"}) {
    const std::string key = side + part;
    auto old = items->find(key);
    if (old == items->end()) continue;
    // The position is copied first, because destroying the item leaves no old image to ask.
    const float x = old->second->x, y = old->second->y;
    destroy_item(key);
    const bool back = part[1] == 'b';
    auto n = display::new_image((*layers)[back ? "back" : "front"].get(),
                                image_file(std::to_string(std::clamp(score, 0, kGoalsToWin)) + part),
                                (back ? 34 : 35) * 0.8f, 40 * 0.8f);
    n->name = side + "_score" + part;
    n->x = x;
    n->y = y;
    n->fields["score"] = score;
    if (back) n->tint = {c.r, c.g, c.b, 1};
    (*items)[key] = n;
    // Back and front use different transition names, so that both halves of the digit pop
    // together.
    pop(*this, "pop" + key, n);
  }
}

// Rebuilds the particle type and the emitter under fixed names, so that each match gets its own
// colours. The middle layer puts the trail beneath the strikers and the puck. Without a target the
// emitter is made but not started.
void AirHockey::init_and_create_and_play_follow_particles(const std::vector<std::string>& images,
                                                          const std::string& id, const NodePtr& target, bool is_puck) {
  const std::string type = "follow_particles" + id;
  particles::delete_type(type);
  particles::TypeSettings t;
  t.images = images;
  t.imageWidth = t.imageHeight = is_puck ? 20 : 40;
  t.lifeTime = 3000;
  t.rotationVariation = 360;
  t.rotationChange = 240;
  t.velocityStart = 20;
  t.velocityChange = 1.25f;
  t.directionVariation = 360;
  t.alphaStart = 0;
  t.alphaVariation = 1;
  t.fadeInSpeed = 2;
  t.fadeOutDelay = 300;
  t.fadeOutSpeed = is_puck ? -2.f : -1.f;
  t.scaleStart = 0.3f;
  t.scaleInSpeed = 1;
  t.scaleMax = 1;
  particles::create_type(type, std::move(t));
  particles::delete_emitter("follow_emitter" + id);
  auto e = particles::create_emitter("follow_emitter" + id, 0, 0, 0, false, true);
  if (!e) return;
  layer("middle")->insert(e);
  e->attach(type, 10, 200);
  if (target) {
    e->follow(target);
    e->start();
  }
}

namespace {

// The bursts' particles: fast, slowing down, fading out and growing.
particles::TypeSettings burst_settings(const std::string& image, float size, float speed_variation, float spread) {
  particles::TypeSettings t;
  t.images = {image};
  t.imageWidth = t.imageHeight = size;
  t.lifeTime = 3000;
  t.rotationVariation = 360;
  t.rotationChange = 240;
  t.velocityStart = 200;
  t.velocityVariation = speed_variation;
  t.velocityChange = -1.25f;
  t.directionVariation = spread;
  t.fadeOutSpeed = -1.5f;
  t.scaleStart = 0.5f;
  t.scaleInSpeed = 2;
  t.scaleMax = 3;
  return t;
}

}  // namespace

// The emitter waits unstarted; the puck's contact handler finds it by name, moves it to the point
// of contact and starts it.
void AirHockey::init_and_create_collision_particles(const std::vector<std::string>& images, const std::string& id) {
  const std::string type = "collision_particles" + id;
  particles::delete_type(type);
  particles::create_type(type, burst_settings(images.empty() ? std::string() : images[0], 70, 100, 360));
  particles::delete_emitter("emitter_collision_player" + id);
  auto e = particles::create_emitter("emitter_collision_player" + id);
  if (!e) return;
  layer("middle")->insert(e);
  e->attach(type, 200, 50);
}

void AirHockey::init_and_create_player_goal_particles(const std::vector<std::string>& images, const std::string& id,
                                                      float x, float rotation) {
  const std::string type = "Player_goal_particles" + id;
  particles::delete_type(type);
  // From a line across the goal mouth, into the rink.
  auto t = burst_settings(images.size() > 2 ? images[2] : std::string(), 200, 200, 180);
  t.emissionShape = particles::Shape::Line;
  t.emissionRadius = 60;
  t.emissionStep = 30;
  particles::create_type(type, std::move(t));
  particles::delete_emitter("goal_scored_emitter_player" + id);
  // Left out of every group, the burst is drawn on the stage itself: above
  // the whole scene, the result dialog included.
  auto e = particles::create_emitter("goal_scored_emitter_player" + id, x, rink_lines().cy, rotation);
  if (!e) return;
  e->attach(type, 300, 50);
}

void AirHockey::new_ball() {
  auto b = new_hockey_ball();
  layer("front")->insert(b);
  (*items)["ball"] = b;
}

// Builds a match from the current settings. The order matters: difficulty and colours come before
// the rink that reads them, the world before the bodies, and the rink before the score text that
// needs its offset.
void AirHockey::start() {
  pause(false);
  MatchState& m = match();
  m.paused = false;
  m.difficulty = settings.difficulty;
  m.mode = settings.mode;
  // A new match's world: the last one's bodies and joints go with it.
  auto& world = physics::world();
  if (world.started()) world.stop();
  minigame_scene_template::start_world();
  world.set_gravity(0, 0);
  world.set_scale(15);
  // The puck's contact handler uses the reported point directly as the place of a burst.
  world.set_report_collisions_in_content_coordinates(true);
  pick_random_color_for_players();
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  // Set before the rink is created, so its sensors have a handler from the start.
  m.on_goal = [w](const std::string& sensor) {
    if (auto g = w.lock()) g->on_hockey_goal(sensor);
  };
  auto map = new_hockey_map();
  layer("back")->insert(map);
  (*items)["map"] = map;
  new_ball();
  const auto& colours = hockey_colors_def();
  auto p1 = new_hockey_player(colours[colour1].striker, "player1", false);
  auto p2 = new_hockey_player(colours[colour2].striker, "player2", m.mode != "multi");
  for (auto& p : {p1, p2}) {
    // A lookup instead of a stored pointer, because each goal replaces the puck and the strikers
    // must follow the new one.
    p->puck = [w] {
      auto g = w.lock();
      return g ? g->ball() : nullptr;
    };
    layer("front")->insert(p);
    (*items)["hockey_" + p->player_name] = p;
  }
  const RinkLines l = rink_lines();
  init_and_create_and_play_follow_particles({m.particles1[1]}, "1", p1->image, false);
  init_and_create_and_play_follow_particles({m.particles2[1]}, "2", p2->image, false);
  init_and_create_and_play_follow_particles({image_file("hockey_particle_ball")}, "3", ball(), true);
  // Player1 scores in the left goal, so burst "1" sits there, in the colours of player2, who
  // defends it. The right goal mirrors this.
  init_and_create_player_goal_particles(m.particles2, "1", l.left + l.mx + 15, 90);
  init_and_create_player_goal_particles(m.particles1, "2", l.right - l.mx - 15, -90);
  init_and_create_collision_particles(m.particles1, "1");
  init_and_create_collision_particles(m.particles2, "2");
  add_timer("delay_creation_of_minigame_ui", 10, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    auto* u = g && g->ui ? g->ui() : nullptr;
    auto b = u ? u->item("pause_button") : nullptr;
    if (!b) return;
    const RinkLines lines = rink_lines();
    b->isVisible = true;
    b->x = lines.cx;
    b->y = lines.top + 16 + match().score_offset;
    b->xScale = b->yScale = 0.7f;
    b->fields["dont_bounce"] = true;
    g->layer("interface")->insert(b);
  });
  auto score = create_score_text();
  layer("interface")->insert(score);
  (*items)["score_text"] = score;
}

// Takes the puck out of play. Marking it as dying stops a second goal from counting and sends the
// computer back to its patrol. With respawn it is destroyed after 1000 ms and a new one follows
// one timer step later; without it no new puck comes.
void AirHockey::reset_ball(bool respawn) {
  auto b = ball();
  if (!b) return;
  if (auto body = b->body()) body->set_linear_velocity(0, 0);
  b->add_transition("grow", b, hockey_to(300, {{"xScale", 0.001}, {"yScale", 0.001}}, "outBounce"));
  if (auto e = particles::find_emitter("follow_emitter3")) e->stop();
  b->is_dieing = true;
  b->remove_enter_frame_listener();
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  add_timer("reset_ball_timer", respawn ? 1000 : 1, [w, respawn](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    g->destroy_item("ball");
    if (!respawn) return;
    g->add_timer("reset_ball_timer", 1, [w](platform::anim::TimerEvent&) {
      if (auto g2 = w.lock()) g2->new_ball();
    });
  });
}

// Counts a goal and decides how play goes on. The sensor is named after the player who scores
// there, not the one who defends it.
void AirHockey::on_hockey_goal(const std::string& sensor) {
  auto b = ball();
  // Mended: a puck already going (or one touching a sensor after the match) scores once at most.
  if (game_mode != "game" || !b || b->is_dieing) return;
  MatchState& m = match();
  sound(random_int(1, 2) == 1 ? "ball_to_goal_1" : "ball_to_goal_2");
  auto map = std::dynamic_pointer_cast<HockeyMap>(item("map"));
  const bool left_goal = sensor == "player1_goal";
  if (left_goal) {
    ++m.player1_score;
    m.last_scorer = "player1";
  } else {
    ++m.player2_score;
    m.last_scorer = "player2";
  }
  if (auto e = particles::find_emitter(std::string("goal_scored_emitter_player") + (left_goal ? "1" : "2"))) e->start();
  if (map) map->glow_decorations(left_goal ? "1" : "2");
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  // The digit changes after 800 ms, before the next puck arrives at about 1000 ms and before the
  // result dialog at 1500 ms.
  add_timer("score_delay", 800, [w, sensor](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (auto s = g ? std::dynamic_pointer_cast<ScoreText>(g->item("score_text")) : nullptr) s->update_score_text(sensor);
  });
  std::string loser;
  // One goal raises one score, so the two players cannot reach the limit together and the order of
  // these tests decides nothing.
  if (m.player2_score >= kGoalsToWin) loser = "player1";
  else if (m.player1_score >= kGoalsToWin) loser = "player2";
  if (loser.empty()) {
    reset_ball(true);
    return;
  }
  add_timer("player_won_delay", 1500, [w, loser](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->end_hockey_match(loser);
  });
  reset_ball(false);
}

// Stops the world before the dialog opens. Leaving the mode "game" also makes on_hockey_goal()
// ignore any sensor still touched.
void AirHockey::end_hockey_match(const std::string& loser) {
  sound("end_game");
  winner = loser == "player1" ? 2 : 1;
  if (physics::world().running()) physics::world().pause();
  game_mode = "game_over";
  show_game_over();
}

void AirHockey::show_game_over() {
  game_mode = "game_over_shown";
  sound("mng_over");
  close_dialog();
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  const RinkLines l = rink_lines();
  versus::DialogParams p;
  p.x = l.cx;
  p.y = l.cy;
  p.group = layer("interface").get();
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  p.game_over = true;
  p.mode = match().mode;
  p.difficulty = match().difficulty;
  p.winner = winner.value_or(1);
  p.scene_name = kSceneName;
  p.win_coins = kWinCoins;
  p.lose_coins = kLoseCoins;
  // The colour indices from the start of the match still apply, so the dialog shows the striker
  // the winner actually played with.
  const HockeyColour& won = hockey_colors_def()[p.winner == 1 ? colour1 : colour2];
  p.striker_image = image_file(won.striker);
  // The winner is called by its striker's colour.
  const std::string name_key = std::string("mng_player_") + won.name;
  p.winner_name = [name_key](int) { return minigame_parts::text(name_key); };
  p.log_round = [w](int coins) {
    auto g = w.lock();
    if (auto* u = g && g->ui ? g->ui() : nullptr) u->log_minigame_round(coins, "game_over", 0);
  };
  p.set_back_disabled = [w](bool disabled) {
    if (auto g = w.lock()) g->back_button_disabled = disabled;
  };
  (*items)["dialog"] = versus::new_result_dialog(std::move(p));
}

// Flips between paused and running. The flag is needed as well as the stopped world, because the
// puck's and the computer's frame handlers test it themselves. A world that was never started is
// not started here.
void AirHockey::pause_callback() {
  MatchState& m = match();
  m.paused = !m.paused;
  auto& world = physics::world();
  if (m.paused) {
    pause(true);
    if (world.running()) world.pause();
    particles::freeze();
  } else {
    pause(false);
    if (world.started()) world.start();
    particles::wake();
  }
  button_sound();
}

void AirHockey::button_handler(const versus::Press& press) {
  button_sound();
  if (press.button && !press.no_bounce) {
    std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
    // The action runs only after the bounce, when the caller's press may no longer exist, so a
    // copy travels with the callback. A press without a button, such as one from the back key,
    // acts at once.
    auto copy = std::make_shared<versus::Press>(press);
    bounce(press.button, {80, 70, 60}, {0.9, 1.1, 1}, 1, [w, copy] {
      if (auto g = w.lock()) g->run_action(*copy);
    });
    return;
  }
  run_action(press);
}

// Carries out a press from the setup panel or the result dialog. Play returns early because it
// closes its dialog; the other paths end by enabling the dialog again.
void AirHockey::run_action(const versus::Press& press) {
  const std::string& name = press.name;
  std::weak_ptr<AirHockey> w = std::static_pointer_cast<AirHockey>(shared_from_this());
  if (name == "button_play") {
    // A press without settings starts the match with those already in use.
    if (!press.settings.is_null()) {
      settings = versus::settings_from(press.settings, "the setup panel");
      versus::save_settings(kSettingsFile, settings);
    }
    game_mode = "game";
    if (auto* u = ui ? ui() : nullptr) u->start_play_time();
    start();
    minigame_event(true);
    close_dialog();
    return;
  }
  if (name == "button_home") {
    platform::input::set_focus(nullptr, -1);
    auto& ret = lib_stats::store().minigame_return_scene;
    // The target is copied before the stored scene is cleared, so a return scene is used once.
    // Without one the minigame menu is opened.
    std::string target = ret.is_string() && !ret.get<std::string>().empty() ? ret.get<std::string>()
                                                                           : "minigame_choose_menu";
    ret = nullptr;
    platform::scene::Options o;
    o.effect = startup_globals().effect_next;
    o.time = startup_globals().effect_time;
    platform::scene::goto_scene(target, o);
    minigame_event(false);
  } else if (name == "button_restart") {
    platform::input::set_focus(nullptr, -1);
    minigame_parts::restart_through_gate(
        [w] {
          auto g = w.lock();
          // The gate may call this later, when the game has been destroyed or has lost its items.
          if (!g || !g->items) return;
          g->close_dialog();
          g->restart();
          g->minigame_event(false);
        },
        std::static_pointer_cast<lib_object::DisplayObject>(shared_from_this()));
  }
  // The dialog answers again (after a refused potion offer, say).
  if (auto d = std::dynamic_pointer_cast<versus::Popup>(item("dialog"))) d->enabled = true;
}

// Closes the topmost thing first: an overlay, then a popup of the main interface, then this game's
// dialog by going home, and last it passes the key to the minigame's own interface.
void AirHockey::on_back_button() {
  if (!is_loaded || back_button_disabled) return;
  // Blocks a second back press while this one is handled. The paths that stay in the scene set it
  // again; going home leaves it false.
  is_loaded = false;
  auto& hud = home_lib_interface::module().main_interface;
  if (!platform::scene::overlay_name().empty()) {
    platform::scene::hide_overlay();
    if (hud) {
      hud->minigame_mode = true;
      hud->_button_handler({{"target", {{"name", "button_close"}}}});
    }
    is_loaded = true;
    return;
  }
  if (hud && hud->item("popup_dialog")) {
    home_lib_interface::onBackButtonPressed();
    is_loaded = true;
    return;
  }
  if (item("dialog")) {
    button_handler({"button_home", nullptr, nullptr, true});
    return;
  }
  if (auto* u = ui ? ui() : nullptr) u->on_back_button();
  is_loaded = true;
}

GamePtr new_air_hockey_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  auto g = std::make_shared<AirHockey>();
  g->name = kSceneName;
  g->ui = std::move(ui);
  // The match state outlives the game object, so it is reset here; otherwise old scores and the
  // old goal handler would reach the next visit.
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject&) {
    if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
    match() = MatchState{};
  });
  // create() comes first, since restart() needs the loaded settings and the interface layer. The
  // getter is set above because restart() already calls it.
  g->create();
  g->restart();
  return g;
}

// Connects the game to the minigame scene through hooks. They hold the game weakly, while
// hooks.object holds the owning reference.
void register_scene() {
  minigame_scene_template::set_constructor(kSceneName, [](minigame_scene_template::MinigameScene& scene, const Json&) {
    auto* sc = &scene;
    // The interface is fetched anew on each use, so the game can cope with it being absent when
    // the constructor runs.
    auto game = new_air_hockey_minigame([sc] { return sc->minigame_ui.get(); });
    minigame_scene_template::Game hooks;
    hooks.object = game;
    std::weak_ptr<AirHockey> w = game;
    hooks.pause_callback = [w] {
      if (auto g = w.lock()) g->pause_callback();
    };
    hooks.death_callback = [](const Json&) {};
    hooks.is_paused = [] { return match().paused; };
    hooks.on_back = [w] {
      if (auto g = w.lock()) g->on_back_button();
      return true;
    };
    // With the panel or the result dialog open, suspend and resume change nothing.
    hooks.on_application_event = [w](const std::string&) {
      auto g = w.lock();
      return !g || g->item("dialog") != nullptr;
    };
    hooks.on_shown = [w] {
      if (auto g = w.lock()) g->is_loaded = true;
    };
    // Hides the interface parts that have no use on the setup panel; start() shows the pause
    // button again once a match begins.
    hooks.after_build = [](minigame_lib_ui::MinigameUI* ui) {
      if (ui) {
        for (const char* key : {"pause_button", "ui_bg"})
          if (auto n = ui->item(key)) n->isVisible = false;
        for (const char* key : {"score_group", "coins_text_group"})
          if (auto it = ui->groups->find(key); it != ui->groups->end()) it->second->isVisible = false;
      }
      platform::input::bus().dispatch("minigame", {{"which", kSceneName}, {"start", false}});
    };
    return hooks;
  });
}

}  // namespace minigame_air_hockey
