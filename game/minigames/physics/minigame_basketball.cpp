/*
 * Runs a round in which balls are flicked at two sliding hoops. A frame listener moves the hoops
 * and then steps each live ball, while the physics world moves the ball images whose positions
 * that step reads. A ball goes from entering to waiting, thrown and falling, and only a falling
 * ball can enter a hoop and score. A basket adds points, extends the progress bar and speeds up
 * its hoop. build() sets up layers, walls and hoops before the first ball, because the ball step
 * reads both hoops, and teardown() removes the listeners by the ids build() stored.
 */
#include "game/minigames/physics/minigame_basketball.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/character/lib_character.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_basketball {

namespace display = platform::display;
namespace physics = platform::physics;
using display::NodePtr;
using minigame_lib_ui::random_int;
using Json = nlohmann::json;
using physics_common::circle;
using physics_common::distance;
using physics_common::Screen;
using physics_common::tween;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_basketball/";
constexpr const char* kTag = "MINIGAME-BASKETBALL";
constexpr float kBallScale = 0.85f;
// 25 * 0.85 = 21.25, a little less than half of the drawn ball, which is 54 * 0.85 = 45.9 wide.
constexpr float kBallRadius = 25 * kBallScale;
// Each category is a separate bit so that masks can combine them. A rising ball meets walls only;
// a falling one meets walls and rims. Neither ball mask names a ball category, so balls pass
// through one another.
constexpr std::uint16_t kBallRising = 1, kBallFalling = 2, kWall = 4, kRim = 8;

void debug(const std::string& message) { platform::log::debug(kTag, message); }

std::string image(const char* file) { return std::string(kFolder) + file; }

// --- hoop ----------------------------------------------------------------------------------

class Hoop : public lib_object::DisplayObject {
 public:
  std::string basket_name;
  int velocity_start = 1;
  // velocity_X is the shift per frame and stays 0 until the first basket, so both hoops start at
  // rest. velocity_change is the gain per basket.
  double velocity_change = 0.1, velocity_X = 0;
  float border_left = 0, border_right = 0;

  // Gives null for an unknown key as well as for a missing item table, so callers test the result
  // before using it.
  NodePtr item(const char* key) const { return items && items->count(key) ? items->at(key) : nullptr; }
  NodePtr front_rim() const { return item("basket_front"); }
  NodePtr sensor() const { return item("rim_sensor"); }
  NodePtr balls_layer() { return (*layers)["basketball"]; }

  // Builds the hoop around (x, y). The three layers are stacked back to front: a ball image moved
  // into the middle one is drawn over the board and back net but behind the front net and rim.
  void build(float x, float y) {
    const Screen s = kit::screen();
    border_left = s.left + 64;
    border_right = s.right - 64;
    for (const char* l : {"basket_back", "basketball", "basket_front"}) add_layer(l);
    auto put = [&](const char* key, const char* layer, const char* file, float w, float h, float py) {
      auto img = display::new_image((*layers)[layer].get(), image(file), w, h);
      img->name = basket_name + "_" + key;
      img->x = x;
      img->y = py;
      (*items)[key] = img;
      return img;
    };
    put("board", "basket_back", "b_board.png", 118, 83, y);
    put("net_back", "basket_back", "b_net_back.png", 62, 46, y + 51);
    put("basket_back", "basket_back", "b_basket_back.png", 72, 6, y + 30);
    put("net_front", "basket_front", "b_net_front.png", 65, 44, y + 56);
    put("basket_front", "basket_front", "b_basket_front.png", 72, 8, y + 37);
    auto& world = physics::world();
    int n = 0;
    // Two small circles stand in for the ends of the ring. Their centres are 70 apart and each has
    // radius 5, leaving a gap of 60 for a ball 42.5 wide. The keys become rim_physics1 and
    // rim_physics2, which clear_of_rims() looks up by name.
    for (float rx : {x - 35, x + 35}) {
      const std::string key = "rim_physics" + std::to_string(++n);
      auto rim = display::new_rect((*layers)["basket_front"].get(), rx, y + 36, 10, 10);
      rim->name = basket_name + "_" + key;
      rim->isVisible = false;
      rim->fields["type"] = "rim";
      physics::BodyDef def;
      def.type = physics::BodyType::Static;
      // The mask names falling balls only, so a ball on its way up goes straight through the ring.
      def.fixtures = {circle(5, 2, 0.3f, 0.4f, kRim, kBallFalling)};
      if (!world.add_body(rim, def)) debug("no body for " + rim->name + " (is the physics world started?)");
      (*items)[key] = rim;
    }
    // The sensor has no physics body. It is an invisible marker 10 below the rim circles, and
    // ball_step() measures the ball's distance to it.
    auto sensor_node = display::new_rect((*layers)["basket_front"].get(), x, y + 46, 5, 5);
    sensor_node->name = basket_name + "_rim_sensor";
    sensor_node->isVisible = false;
    (*items)["rim_sensor"] = sensor_node;
  }

  // Shifts all the hoop's items by the same amount, so the rim circles and the sensor stay lined
  // up with the pictures.
  void update_position() {
    auto board = item("board");
    if (!board) return;
    for (auto& [key, node] : *items)
      if (node) node->x += static_cast<float>(velocity_X);
    // The test comes after the move, so the board may overshoot by one step. The next step, at
    // least as long and in the opposite direction, brings it back inside, so the sign doesn't flip
    // twice in a row.
    if (board->x < border_left || board->x > border_right) velocity_X = -velocity_X;
  }

  void increase_speed() { velocity_X = increased_speed(velocity_X, velocity_start, velocity_change); }

  void net_animation() {
    play_sound("basket_score");
    // Cancelling by name first lets a second basket in quick succession restart both nets from
    // step 0 instead of running two chains on the same corners.
    cancel_transition("net_anim");
    cancel_transition("net_anim2");
    net_step("net_anim", item("net_front"), 0);
    net_step("net_anim2", item("net_back"), 0);
  }

 private:
  // Four steps of 185 ms on the net's lower corners: stretched down and out,
  // back, a little down, back.
  void net_step(const std::string& name, const NodePtr& net, int step) {
    // Ends the chain after 4 * 185 = 740 ms. The last step's offsets are all 0, which leaves the
    // net in its normal shape.
    if (!net || step >= 4) return;
    static const float kDown[4] = {5, 0, 1, 0}, kOut[4] = {1, 0, 0, 0};
    // The two lower corners get opposite x offsets and the same y offset. In step 0 they go to
    // (-1, 5) and (1, 5), which widens and lengthens the net.
    auto p = tween(185, "inOutSine",
                   {{"path.x2", -kOut[step]}, {"path.y2", kDown[step]}, {"path.x3", kOut[step]}, {"path.y3", kDown[step]}});
    // Held weakly so that a pending step doesn't keep the hoop alive; if the hoop is gone, the
    // chain simply stops.
    std::weak_ptr<DisplayObject> w = std::static_pointer_cast<DisplayObject>(shared_from_this());
    p.on_complete = [w, name, net, step](const auto&) {
      if (auto self = std::static_pointer_cast<Hoop>(w.lock())) self->net_step(name, net, step + 1);
    };
    add_transition(name, net, p);
  }
};

using HoopPtr = std::shared_ptr<Hoop>;

// --- ball ----------------------------------------------------------------------------------

class Ball : public lib_object::DisplayObject {
 public:
  int index = 0;
  // Moves through "transition", "wait", "throw" and "fall". A touch can pick the ball up only in
  // "wait", and baskets count only in "fall".
  std::string ball_state = "transition";
  // Baskets made by this one ball. It also multiplies the points, and the two scored flags below
  // keep it at 2 or less.
  int score_count = 0;
  // The image's y at the previous step. Since y grows downwards, a smaller value here than the
  // current y means the ball has begun to descend.
  float prevY = 0;
  // The hoop whose middle layer holds the image, "bottom" or "top"; empty until the ball first
  // drops into one.
  std::string insert_group;
  bool scored_top = false, scored_bottom = false;
  // Time of the first move after a press; empty while the finger has not yet moved.
  std::optional<double> start_time;
  bool isFocus = false;
  bool stepping = true;
  NodePtr ball_image, ball_shadow;
  physics::BodyPtr body;
};

using BallPtr = std::shared_ptr<Ball>;

// --- game ----------------------------------------------------------------------------------

class Basketball : public lib_object::DisplayObject {
 public:
  // A getter rather than a pointer: the interface is asked for again at each use and may be null,
  // so callers of iface() check it.
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  Screen s{};
  int score = 0;
  // Length of the time bar in seconds. continue_callback() replaces it with the shorter or longer
  // span of a continued round, and later baskets then use that value.
  double bar_length = kRoundSeconds;
  bool paused = false, over = false, stepping = true;
  int cloud_count = 0, ball_count = 0;
  HoopPtr bottom_basket, top_basket;
  // Live balls by index. Each is also in the item table as "ball_" plus its index, so removal has
  // to clear both places, as destroy_ball() does.
  std::map<int, BallPtr> balls;
  platform::input::ListenerId frame_listener = 0;
  std::uint64_t collision_listener = 0;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  std::weak_ptr<Basketball> weak() { return std::static_pointer_cast<Basketball>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }

  NodePtr back_image(const char* key, const std::string& file, float w, float h, float x, float y) {
    return physics_common::put_image(*this, key, layer("back"), file, w, h, x, y);
  }

  void build() {
    s = kit::screen();
    for (const char* l : {"back", "baskets_layer", "ball_layer", "effects"}) add_layer(l);
    back_image("background", image("b_bg.png"), s.width, 360, s.cx, s.cy);
    auto clouds = add_group("cloud_layer", "back");
    clouds->name = "cloud_layer";
    cloud_count = random_int(4, 6);
    for (int i = 1; i <= cloud_count; ++i) new_cloud(i, true);
    // Images are placed by their centre, so each y below is a top edge plus half the height: the
    // hills are 33 high and sit at hills_top + 16.5.
    const float hills_top = s.cy + 68;
    back_image("back_hills", image("b_hills.png"), 704, 33, s.cx, hills_top + 16.5f);
    back_image("back_grass", image("b_grass.png"), s.width, 28, s.cx, hills_top + 33 + 14);
    // The 1 taken off makes the court overlap the grass by one unit, so no gap shows between them.
    const float court_top = hills_top + 33 + 28 - 1;
    back_image("court_bg", image("b_field.png"), s.width, 52, s.cx, court_top + 26);
    back_image("court_lines", image("b_markings.png"), 431, 29, s.cx, court_top + 2 + 14.5f);
    back_image("pole_top", image("b_pole.png"), s.width, 8, s.cx, s.cy - 107);
    back_image("pole_bot", image("b_pole.png"), s.width, 8, s.cx, s.cy - 23);
    add_walls();
    // The last two arguments set the first direction and the gain per basket: the bottom hoop
    // starts to the right by 0.1, the top one to the left by 0.15.
    bottom_basket = new_hoop("bottom", s.cx, s.cy - 25, 1, 0.1);
    top_basket = new_hoop("top", s.cx, s.cy - 109, -1, 0.15);
    (*items)["bottom_basket"] = bottom_basket;
    (*items)["top_basket"] = top_basket;
    ball_count = 0;
    spawn_new_ball(true);
    add_pet();
    // The callbacks registered below hold the game weakly, so neither the listeners nor the timer
    // keep it alive.
    auto w = weak();
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock()) g->frame();
      return false;
    });
    collision_listener = physics::world().add_collision_listener([w](const physics::Collision& c) {
      if (auto g = w.lock()) g->collision(c);
    });
    add_timer("timer_start", 1, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      if (auto* u = g->iface()) u->set_progress_bar(g->bar_length);
    });
  }

  void new_cloud(int index, bool initial = false) {
    // These two height bounds must match the ones game_step() passes to drift_clouds().
    physics_common::new_cloud(*this, (*groups)["cloud_layer"], index, initial, static_cast<int>(s.cy + 35),
                              static_cast<int>(s.cy + 75));
  }

  // Adds invisible walls on the left, on the right and above. There is no floor: a ball drops out
  // at the bottom and ball_step() removes it.
  void add_walls() {
    auto& world = physics::world();
    auto wall = [&](const char* key, float x, float y, float w, float h) {
      auto r = display::new_rect(layer("back").get(), x, y, w, h);
      r->name = key;
      r->isVisible = false;
      r->fields["type"] = "wall";
      physics::BodyDef def;
      def.type = physics::BodyType::Static;
      physics::FixtureDef f;
      f.density = 1;
      f.friction = 0.5f;
      f.bounce = 0;
      f.filter.categoryBits = kWall;
      f.filter.maskBits = kBallRising | kBallFalling;
      def.fixtures = {f};
      if (!world.add_body(r, def)) debug(std::string("no body for the wall ") + key);
      (*items)[key] = r;
    };
    const float full_height = s.height;
    // The wall is 20 thick and centred 10 outside the screen, so its inner face lies exactly on
    // the edge. Twice the screen height makes it reach half a screen beyond the top and bottom.
    wall("platform_left", s.left - 10, s.cy, 20, 2 * full_height);
    wall("platform_right", s.right + 10, s.cy, 20, 2 * full_height);
    // The lower face is at s.top - 35, so a high throw may leave the view a little before it
    // bounces.
    wall("platform_top", s.cx, s.top - 35 - 10, s.width, 20);
  }

  HoopPtr new_hoop(const char* name, float x, float y, int vel_start, double vel_change) {
    auto h = std::make_shared<Hoop>();
    h->name = std::string(name) + "_basket";
    h->basket_name = name;
    h->velocity_start = vel_start;
    h->velocity_change = vel_change;
    layer("baskets_layer")->insert(h);
    h->build(x, y);
    return h;
  }

  // The pet is decoration: if it can't be built, the method returns early, and the stats event
  // isn't sent either.
  void add_pet() {
    lib_character::Params p;
    p.follow_eyes = false;
    p.char_flip = false;
    p.no_autoplay = true;
    p.force_no_follow_eyes = true;
    auto pet = lib_character::new_character(p);
    if (!pet) {
      debug("the pet could not be built; the game goes on without it");
      return;
    }
    pet->name = "cat";
    pet->x = s.cx - 180;
    pet->y = s.cy + 138;
    pet->xScale = pet->yScale = 0.7f;
    layer("back")->insert(pet);
    pet->special_mode = "basketball";
    pet->refresh_skin_data();
    (*items)["cat"] = pet;
    platform::input::bus().dispatch("stats_update", {{"action", "basketball"}});
  }

  // --- balls ---
  void spawn_new_ball(bool now) {
    // The timer has one fixed name and is cancelled first, so at most one new ball is pending.
    // After a throw it arrives in 500 ms, while earlier balls may still be in flight.
    cancel_timer("spawn_ball_delay");
    auto w = weak();
    add_timer("spawn_ball_delay", now ? 0 : 500, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->make_ball();
    });
  }

  // Creates a ball below the screen, slides it up to its resting place and makes it touchable. Its
  // body is kinematic until the throw, so gravity doesn't pull it away while it waits.
  void make_ball() {
    ++ball_count;
    auto b = std::make_shared<Ball>();
    b->index = ball_count;
    b->name = "ball_" + std::to_string(ball_count);
    layer("ball_layer")->insert(b);
    b->to_back();
    (*items)[b->name] = b;
    balls[b->index] = b;
    const float x = s.cx, y = s.cy + 125;
    b->ball_shadow = display::new_image(b.get(), image("b_ball_shadow.png"), 49, 6);
    b->ball_shadow->name = b->name + "_shadow";
    b->ball_shadow->x = x;
    b->ball_shadow->y = y + 21;
    b->ball_shadow->isVisible = false;
    (*b->items)["ball_shadow"] = b->ball_shadow;
    b->ball_image = display::new_image(b.get(), "images/home/livingroom/ball_basket.png", 54 * kBallScale, 54 * kBallScale);
    b->ball_image->name = b->name + "_image";
    b->ball_image->x = x;
    // 30 below the edge is out of sight yet within the 50 that ball_step() allows, so a ball on
    // its way in isn't removed as lost.
    b->ball_image->y = s.bottom + 30;
    (*b->items)["ball_image"] = b->ball_image;
    physics::BodyDef def;
    def.type = physics::BodyType::Kinematic;
    // Starts with the rising category and a mask of walls only; start_falling() later swaps in a
    // body that also meets the rims.
    def.fixtures = {circle(kBallRadius, 0.8f, 0.3f, 0.6f, kBallRising, kWall)};
    b->body = physics::world().add_body(b->ball_image, def);
    if (!b->body) debug("no body for " + b->name);
    std::weak_ptr<Ball> wb = b;
    b->on_pause = [](DisplayObject& o, bool flag) { static_cast<Ball&>(o).stepping = !flag; };
    // ball_step() may have moved the image into a hoop's layer, outside this ball's own group, so
    // it has to be removed explicitly when the ball is destroyed.
    lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
      auto& ball = static_cast<Ball&>(o);
      if (ball.ball_image) ball.ball_image->remove_self();
      ball.body.reset();
    });
    auto p = tween(250, "outBack", {{"y", y}});
    // Only when the slide ends does the state become "wait", so touching a ball that is still
    // arriving does nothing.
    p.on_complete = [wb](const auto&) {
      auto ball = wb.lock();
      if (!ball) return;
      ball->ball_shadow->isVisible = true;
      ball->ball_state = "wait";
    };
    b->add_transition("init_transition", b->ball_image, p);
    auto w = weak();
    // The listener keeps the index, not the ball, so a late touch on a removed ball finds nothing
    // in the map and is ignored.
    const int index = b->index;
    b->ball_image->add_touch_listener([w, index](const display::TouchEvent& e) {
      if (auto g = w.lock()) g->touch_ball(index, e);
      return true;
    });
  }

  // Turns a drag into a throw: a press takes the focus, and the throw happens during the move,
  // once the finger is more than 20 from where it went down, without waiting for release.
  void touch_ball(int index, const display::TouchEvent& e) {
    auto it = balls.find(index);
    // Mended: no throw into a paused world (the pause popup covers the court then anyway). In the
    // second before the game-over screen a ball may still be thrown; it cannot score.
    if (it == balls.end() || paused) return;
    Ball& b = *it->second;
    if (e.phase == "began") {
      if (b.ball_state != "wait" || b.isFocus) return;
      b.to_front();
      platform::input::set_focus(b.ball_image, e.id);
      b.isFocus = true;
      b.start_time.reset();
    } else if (e.phase == "moved") {
      if (!b.isFocus) return;
      // The clock starts at the first move, not at the press, so holding the ball still beforehand
      // doesn't slow the throw. If that first move is already beyond 20, the duration is 0 and
      // throw_for() raises it to 30.
      if (!b.start_time) b.start_time = e.time;
      const double dx = e.x - e.xStart, dy = e.y - e.yStart;
      if (std::hypot(dx, dy) <= 20) return;
      platform::input::set_focus(nullptr, e.id);
      b.isFocus = false;
      b.ball_shadow->isVisible = false;
      const Throw t = throw_for(e.time - *b.start_time, dx, dy);
      // Must be set before the state changes: with the initial 0, any positive y would look like a
      // descent at the next step.
      b.prevY = b.ball_image->y;
      b.ball_state = "throw";
      if (b.body) {
        b.body->set_type(physics::BodyType::Dynamic);
        b.body->set_linear_velocity(static_cast<float>(t.vx), static_cast<float>(t.vy));
        b.body->apply_angular_impulse(static_cast<float>(t.spin / frame_factor()));
      }
      play_sound("basket_catch");
      spawn_new_ball(false);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      // Reached when the finger lifts before the drag was long enough. The state is still "wait",
      // so the ball can be picked up again.
      if (!b.isFocus) return;
      platform::input::set_focus(nullptr, e.id);
      b.isFocus = false;
      b.to_back();
    }
  }

  void destroy_ball(int index) {
    auto it = balls.find(index);
    if (it == balls.end()) return;
    const std::string key = "ball_" + std::to_string(index);
    // This copy keeps the ball alive until the function ends, after both the map and the item
    // table have let go of it.
    BallPtr b = it->second;
    balls.erase(it);
    destroy_item(key);
  }

  // Called at the top of the flight. Swaps the body for one that collides with rims, carrying over
  // the motion so that the path continues unbroken. Ball steps don't run while the game is paused,
  // so the start() at the end can't wake a paused world.
  void start_falling(Ball& b) {
    auto& world = physics::world();
    b.ball_state = "fall";
    world.pause();
    // Both velocities have to be read before the old body is removed.
    const auto v = b.body ? b.body->linear_velocity() : display::Vec2{0, 0};
    const float av = b.body ? b.body->angular_velocity() : 0;
    if (b.body) world.remove_body(b.body);
    physics::BodyDef def;
    def.type = physics::BodyType::Dynamic;
    def.isSleepingAllowed = false;
    def.fixtures = {circle(kBallRadius, 0.8f, 0.3f, 0.6f, kBallFalling, kWall | kRim)};
    b.body = world.add_body(b.ball_image, def);
    if (b.body) {
      b.body->set_linear_velocity(v.x, v.y);
      b.body->set_angular_velocity(av);
    } else {
      debug("no falling body for ball " + std::to_string(b.index));
    }
    world.start();
  }

  // Rim radius 5 plus ball radius 21.25 is 26.25, so a distance above 27 means no contact. A body
  // created overlapping a rim would be pushed out abruptly.
  bool clear_of_rims(const Ball& b) const {
    for (const auto& h : {bottom_basket, top_basket})
      for (const char* key : {"rim_physics1", "rim_physics2"})
        if (auto rim = h->item(key); rim && distance(*b.ball_image, *rim) <= 27) return false;
    return true;
  }

  void ball_step(Ball& b) {
    if (over || !b.ball_image) return;
    const NodePtr& img = b.ball_image;
    if (b.ball_state == "throw") {
      // If a rim is too close, the ball stays in "throw" and the test repeats next frame, so it
      // slips past that rim without touching it.
      if (b.prevY < img->y && clear_of_rims(b)) start_falling(b);
      b.prevY = img->y;
    }
    // A separate test rather than an else, so a ball that has just begun to fall is checked
    // against the hoops in the same frame.
    if (b.ball_state == "fall") {
      // True when the ball is near the ring and more than 12 above it. With the limit of 35 this
      // allows about 32.9 sideways, since 35² - 12² = 1081.
      auto enters = [&](const HoopPtr& h) {
        auto rim = h->front_rim();
        return rim && distance(*img, *rim) < 35 && img->y + 12 < rim->y;
      };
      // Comparing with the current group lets a ball that dropped through the top hoop move on to
      // the bottom one, but doesn't insert it again in the same hoop.
      if (b.insert_group != "bottom" && enters(bottom_basket)) {
        b.insert_group = "bottom";
        bottom_basket->balls_layer()->insert(img);
      } else if (b.insert_group != "top" && enters(top_basket)) {
        b.insert_group = "top";
        top_basket->balls_layer()->insert(img);
      }
      // Scoring needs an earlier entry from above, so a ball that comes near the sensor from the
      // side or from below earns nothing.
      if (!b.insert_group.empty()) {
        const bool bottom = b.insert_group == "bottom";
        const HoopPtr& h = bottom ? bottom_basket : top_basket;
        // A reference, so setting it marks the ball itself. Without the mark, the basket would
        // count again on each frame spent within 20 of the sensor.
        bool& scored = bottom ? b.scored_bottom : b.scored_top;
        if (auto sensor = h->sensor(); !scored && sensor && distance(*img, *sensor) < 20) {
          scored = true;
          ++b.score_count;
          increase_score(img->x, img->y, b.score_count);
          h->increase_speed();
          h->net_animation();
        }
      }
    }
    // Kept last because it may destroy the ball. There is no upper limit, as a ball above the
    // screen is expected to come down.
    if (img->x < s.left - 50 || img->x > s.right + 50 || img->y > s.bottom + 50) destroy_ball(b.index);
  }

  void increase_score(float x, float y, int count) {
    // A ball's second basket pays double: through both hoops it earns 1 + 2 = 3 times
    // kPointsPerBasket.
    const int points = kPointsPerBasket * count;
    // Added before the interface check, so the score counts even when there is nothing to show it
    // on.
    score += points;
    auto* u = iface();
    if (!u) return;
    u->set_score_text(score, {{"inc_score", points}, {"x", x}, {"y", y}, {"size", 16}, {"fade", 125}, {"distance", 10}},
                      std::nullopt, layer("effects"));
    u->increase_progress(bar_length, 2);
  }

  void frame() {
    if (stepping && !paused && !over) game_step();
    // ball_step() can erase from the map, which would break a loop running over it. The copied
    // pointers also keep each ball alive until its step returns.
    std::vector<BallPtr> live;
    for (auto& [i, b] : balls) live.push_back(b);
    for (auto& b : live)
      if (b->stepping && !paused) ball_step(*b);
  }

  void game_step() {
    physics_common::drift_clouds(*this, (*groups)["cloud_layer"], cloud_count, static_cast<int>(s.cy + 35),
                                 static_cast<int>(s.cy + 75));
    bottom_basket->update_position();
    top_basket->update_position();
  }

  // Plays the bounce sounds. Either object may be the ball, so both types are tested; a node that
  // is already gone gives an empty type and no sound.
  void collision(const physics::Collision& c) {
    if (c.phase != "began") return;
    auto type = [](const physics::WeakNode& w) {
      auto n = w.lock();
      return n ? n->fields.value("type", std::string()) : std::string();
    };
    const std::string a = type(c.object1), b = type(c.object2);
    if (a == "wall" || b == "wall") play_sound("basket_bounce");
    else if (a == "rim" || b == "rim") play_sound("basket_rim_" + std::to_string(random_int(1, 3)));
  }

  // --- the interface's callbacks ---
  void pause_callback() {
    // One callback for both directions: the first call freezes the physics world and this object's
    // own activity, the next one resumes them.
    auto& world = physics::world();
    if (!paused) {
      paused = true;
      stepping = false;
      world.pause();
      pause(true);
    } else {
      paused = false;
      stepping = true;
      world.start();
      pause(false);
    }
  }

  void death_callback(const Json& = nullptr) {
    // Stops the hoops, the clouds and the ball steps, and with them scoring. The physics world
    // isn't paused here, so balls in the air keep moving.
    over = true;
    stepping = false;
    physics_common::show_over_after(*this, 1000, ui);
  }

  // Resumes with the score and the hoop speeds as they were; only the time bar starts afresh.
  void continue_callback() {
    over = false;
    if (auto* u = iface()) u->disable_pause(false);
    stepping = true;
    bar_length = kContinueSeconds;
    if (auto* u = iface()) u->set_progress_bar(bar_length);
  }

  void teardown() {
    // The ids are zeroed after removal, so a second call skips both listeners and finds no balls.
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    if (collision_listener) physics::world().remove_collision_listener(collision_listener);
    collision_listener = 0;
    for (auto& [i, b] : balls)
      if (b) b->destroy();
    balls.clear();
  }
};

// Gives null for an object of another kind, in which case snapshot() returns its default values.
std::shared_ptr<Basketball> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<Basketball>(g); }

}  // namespace

float frame_factor() { return physics_common::frame_factor(); }

// Converts a flick into a velocity and a spin. Only the direction of (dx, dy) matters; the
// strength comes from the duration, where quicker is faster: 30 ms or less gives 5 * 115 = 575,
// and 70 ms or more gives 5 * 75 = 375.
Throw throw_for(double duration_ms, double dx, double dy) {
  Throw t;
  const double d = std::clamp(duration_ms, 30.0, 70.0);
  t.speed = 5 * (145 - d);
  // With y growing downwards, a flick straight up gives -90, which the next step turns into 270.
  double a = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  // Adding 360 to a tiny negative angle can round to exactly 360, so it is folded back to 0 to
  // keep the range half open.
  if (a >= 360) a -= 360;
  t.angle = a;
  // Spin grows with the lean away from straight up. At speed 475, 280 degrees gives 10 * 4.75 =
  // 47.5 and 260 gives -47.5, while 290 would give 95 and is held at 75.
  t.spin = std::clamp((a - 270) * t.speed / 100, -75.0, 75.0);
  const double r = a * std::numbers::pi / 180;
  t.vx = t.speed * std::cos(r);
  t.vy = t.speed * std::sin(r);
  return t;
}

// Raises the speed without changing direction; velocity_start only supplies the sign when the hoop
// is at rest. With a change of 0.15 and a negative start, 0 becomes -0.15, then -0.3; once turned
// round at 0.3, it becomes 0.45.
double increased_speed(double velocity, int velocity_start, double change) {
  if (velocity == 0) return velocity_start > 0 ? change : -change;
  return velocity > 0 ? velocity + change : velocity - change;
}

lib_object::ObjectPtr new_basketball_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return physics_common::make_game<Basketball>("minigame_basketball", std::move(ui));
}

Snapshot snapshot(const lib_object::ObjectPtr& game) {
  Snapshot out;
  auto g = as_game(game);
  if (!g) return out;
  out.score = g->score;
  out.balls = static_cast<int>(g->balls.size());
  out.bar_seconds = g->bar_length;
  out.paused = g->paused;
  out.over = g->over;
  // A hoop that has not been built yet is reported as standing still.
  out.bottom_velocity = g->bottom_basket ? g->bottom_basket->velocity_X : 0;
  out.top_velocity = g->top_basket ? g->top_basket->velocity_X : 0;
  return out;
}

void register_scene() {
  physics_common::register_game<Basketball>("minigame_basketball", [](physics_common::UiFn ui) {
    return physics_common::make_game<Basketball>("minigame_basketball", std::move(ui));
  });
}

}  // namespace minigame_basketball
