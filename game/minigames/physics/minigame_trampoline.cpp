/*
 * Lets a pet bounce on a trampoline that the finger slides sideways, popping balloons in the air
 * for points. A hidden rectangle is the physics body; the character is a picture that
 * follow_body() moves to it on a frame event. Contacts arrive in collision(), which passes them on
 * to bounce(), fall(), face() or pop(). A pop clears its balloon slot, refills it after a short
 * timer and may shrink the trampoline, while a fall stops the world until a respawn or the end
 * screen. build() must make the player before the balloons, since a new balloon is placed by where
 * the body is.
 */
#include "game/minigames/physics/minigame_trampoline.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/physics/minigame_football.hpp"
#include "game/minigames/physics/physics_common.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_trampoline {

namespace display = platform::display;
namespace physics = platform::physics;
namespace particles = platform::particles;
using display::NodePtr;
using minigame_lib_ui::random_int;
using Json = nlohmann::json;
using physics_common::Screen;
using physics_common::tween;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_trampoline/";
constexpr const char* kRecycle = "images/minigames/recycle/";
constexpr const char* kScene = "minigame_trampoline";
constexpr int kBalloons = 3;
// Offset between the pet's origin and the centre of its body rectangle. load_player(),
// follow_body() and player_respawn() must agree on it, or the picture would jump on the first
// frame.
constexpr float kPetDx = 12, kPetDy = 28;

void debug(const std::string& message) { minigame_scene_template::game_debug(kScene, message); }
std::string img(const char* folder, const std::string& file) { return std::string(folder) + file; }

// A trapezoid around the trampoline's centre, with y growing downwards. The scale changes the
// width alone: the top edge spans 0.88 of the scaled width, the lower edge is 1.5 wider on either
// side and lies 12 above the centre.
std::vector<display::Vec2> sensor_shape(float scale) {
  const float h = 0.44f * kWidth * scale, top = 0.27f * kHeight + 7;
  return {{-h, -top}, {h, -top}, {h + 1.5f, -12}, {-h - 1.5f, -12}};
}

// Shared state of one run. Timers, tweens and listeners reach it through weak(), and `pet_down`
// decides whether a bounce or a fall still counts.
class Trampoline : public lib_object::DisplayObject {
 public:
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  Screen s{};
  // `last_colour` 0 means that no balloon was made yet. `combo` counts the pops since the last
  // bounce, `per_balloon` is the base passed to pop_points().
  int score = 0, per_balloon = 5, lives = 3, last_colour = 0, pops = 0, combo = 0;
  // `pet_down` holds from a fall until the respawn has finished blinking, and the world stands
  // still for that time. `over` holds from the game's end to a continue and keeps touches off when
  // a pause is lifted.
  bool paused = false, pet_down = false, assist = false, touch_on = true, over = false;
  // 1 or -1: the sign of the pet's xScale and the side on which it is drawn beside its body.
  int flip = 1;
  std::string combo_text, multiply_text;
  std::shared_ptr<lib_character::Character> cat;
  NodePtr body_node, trampoline, back;
  std::shared_ptr<display::Sprite> canvas;
  physics::BodyPtr body, sensor;
  // The living balloon of a slot. A slot without an entry has been popped and waits for its new
  // balloon.
  std::map<int, NodePtr> balloon_images;
  platform::input::ListenerId frame_listener = 0;
  std::uint64_t collision_listener = 0;
  // The touch that steers the trampoline, -1 for none.
  std::int64_t focus_id = -1;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  // Callbacks are stored by the game itself, so a strong pointer in them would keep it alive for
  // good. With a weak one, a callback that comes after the game has gone does nothing. It needs an
  // object already owned by a shared_ptr, so it can't be used in the constructor.
  std::weak_ptr<Trampoline> weak() { return std::static_pointer_cast<Trampoline>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }
  // Read from the picture, so during a resize this is the width shown at that moment, not the one
  // being approached.
  float scale() const { return trampoline ? trampoline->xScale : 1; }

  NodePtr put(const char* key, const NodePtr& parent, const std::string& file, float w, float h, float x, float y) {
    return physics_common::put_image(*this, key, parent, file, w, h, x, y);
  }

  void build() {
    s = kit::screen();
    assist = minigame_football::assist_on();
    combo_text = minigame_parts::text("mng_combo");
    multiply_text = minigame_parts::text("mng_multiply");
    for (const char* l : {"back", "trampoline_layer", "balloons", "player", "effects", "interface"}) add_layer(l);
    back = layer("back");
    put("background", back, img(kFolder, "t_bg_gradient.png"), s.width, 360, s.cx, s.cy);
    put("glitter_left", back, img(kRecycle, "glitter.png"), 285, 285, s.cx - 285, s.cy);
    put("glitter_middle", back, img(kRecycle, "glitter.png"), 285, 285, s.cx, s.cy);
    put("glitter_right", back, img(kRecycle, "glitter.png"), 285, 285, s.cx + 285, s.cy);
    put("floor", back, img(kFolder, "t_floor.png"), 704, 57, s.cx, s.bottom - 28.5f);
    auto h1 = put("headlight_1", back, img(kFolder, "t_headlight.png"), 288, 358, s.cx + 100, s.bottom + 1 - 179);
    h1->alpha = 0.5f;
    // The range in which animate_headlight() picks its targets: this light wanders over the right
    // half, the second one over the left half.
    h1->fields["min_x"] = s.cx;
    h1->fields["max_x"] = s.right + 70;
    animate_headlight("headlight_1");
    auto h2 = put("headlight_2", back, img(kFolder, "t_headlight.png"), 288, 358, s.cx - 100, s.bottom + 1 - 179);
    h2->alpha = 0.5f;
    h2->xScale = -0.5f;
    h2->fields["min_x"] = s.left;
    h2->fields["max_x"] = s.cx;
    animate_headlight("headlight_2");
    put("curtain_left", back, img(kFolder, "t_curtain.png"), 250, 314, s.cx - 227, s.cy - 10);
    put("curtain_right", back, img(kFolder, "t_curtain.png"), 250, 314, s.cx + 227, s.cy - 10)->xScale = -1;
    put("roof_left", back, img(kFolder, "t_roof_half.png"), 352, 107, s.cx - 176, s.top + 53.5f);
    put("roof_right", back, img(kFolder, "t_roof_half.png"), 352, 107, s.cx + 176, s.top + 53.5f)->xScale = -1;
    auto& world = physics::world();
    world.set_gravity(0, 28);
    world.start();
    add_walls();
    load_player();
    add_trampoline();
    init_balloon_pop_particles();
    auto w = weak();
    // The pet's picture is not moved while the game is paused.
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock(); g && !g->paused) g->follow_body();
      return false;
    });
    collision_listener = world.add_collision_listener([w](const physics::Collision& c) {
      if (auto g = w.lock()) g->collision(c);
    });
    // Comes after load_player(), because new_baloon() reads the body's x to keep clear of the pet.
    for (int slot = 1; slot <= kBalloons; ++slot) new_baloon(slot);
    debug("new_trampoline_minigame()");
  }

  // Hidden static walls around the screen. They are 20 thick with their centres 11 outside the
  // edge, so the inner face lies 1 beyond it, and at twice the screen's size they overlap at the
  // corners. collision() tells them apart by `fields["name"]`, not by the item key.
  void add_walls() {
    auto wall = [&](const char* key, const char* name, float x, float y, float w, float h, float bounce) {
      auto r = display::new_rect(back.get(), x, y, w, h);
      r->name = key;
      r->isVisible = false;
      r->fields["name"] = name;
      physics::BodyDef def;
      def.type = physics::BodyType::Static;
      physics::FixtureDef f;
      f.density = 100000;
      f.friction = 10;
      f.bounce = bounce;
      def.fixtures = {f};
      if (!physics::world().add_body(r, def)) debug(std::string("no body for ") + key);
      (*items)[key] = r;
    };
    wall("platform_top", "top_wall", s.cx, s.top - 11, 2 * s.width, 20, 1);
    // No bounce here: touching this wall is a fall, not a rebound.
    wall("platform_bottom", "bottom_wall", s.cx, s.bottom + 11, 2 * s.width, 20, 0);
    wall("platform_left", "left_wall", s.left - 11, s.cy, 20, 2 * s.height, 0.85f);
    wall("platform_right", "right_wall", s.right + 11, s.cy, 20, 2 * s.height, 0.85f);
  }

  // Makes the pet and its body separately. If the character can't be built the body is still made,
  // so the game goes on without a picture; code that uses `cat` has to check it.
  void load_player() {
    lib_character::Params p = lib_character::stage_params(0.5f);
    cat = lib_character::new_character(p);
    if (cat) {
      cat->name = "cat";
      cat->x = s.cx - kPetDx;
      cat->y = s.cy;
      cat->special_mode = "trampoline";
      layer("player")->insert(cat);
      (*items)["cat"] = cat;
      cat->refresh_skin_data();
      cat->set_full_skin();
      if (auto* st = cat->char_state()) {
        // Empty handlers replace whatever was set on the animation state, so nothing else reacts
        // to the ends and events of this game's clips.
        st->onComplete = [](int, int) {};
        st->onEnd = [](int) {};
        st->onEvent = [](int, const platform::skeleton::Event&) {};
      }
      auto w = weak();
      cancel_timer("start_char_anim");
      add_timer("start_char_anim", 300, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->pet_clip("trampoline_idle", false);
      });
    } else {
      debug("the pet could not be built; its body bounces alone");
    }
    // Placed kPetDx to the right of and kPetDy above the pet's origin, which is what follow_body()
    // expects for flip 1.
    auto r = display::new_rect(layer("player").get(), s.cx, s.cy - kPetDy, 40, 50);
    r->name = "player_rect";
    r->isVisible = false;
    r->fields["name"] = "player";
    r->fields["flip"] = 1;
    (*items)["player_rect"] = r;
    body_node = r;
    physics::BodyDef def;
    def.type = physics::BodyType::Dynamic;
    // The body stays upright, so follow_body() has to copy a position and no rotation.
    def.isFixedRotation = true;
    def.isSleepingAllowed = false;
    physics::FixtureDef f;
    f.friction = 0;
    f.bounce = 0;
    def.fixtures = {f};
    body = physics::world().add_body(r, def);
    if (!body) debug("no body for the pet");
    flip = 1;
  }

  // Plays a clip once on track 0. Resetting to the setup pose first keeps bones that the new clip
  // doesn't move from staying where the last clip left them. Without a character this does
  // nothing, and an unknown clip is just logged.
  void pet_clip(const std::string& name, bool setup_pose = true) {
    if (!cat || !cat->char_state()) return;
    if (setup_pose)
      if (auto* sk = cat->char_skeleton()) sk->setToSetupPose();
    if (!cat->char_state()->setAnimationByName(0, name, false)) debug("the pet has no clip " + name);
  }

  void add_trampoline() {
    auto t = display::new_image(layer("trampoline_layer").get(), img(kFolder, "t_trampoline.png"), kWidth, kHeight);
    t->name = "trampoline";
    t->x = s.cx;
    t->y = s.bottom + 1 - kHeight / 2;
    t->fields["name"] = "trampoline";
    (*items)["trampoline"] = t;
    trampoline = t;
    const auto& data = sprite_sheets_def::getCanvasSheetData();
    auto sheet = display::new_image_sheet(img(kFolder, "canvas_sheet.png"), data.frames, data.sheetContentWidth,
                                          data.sheetContentHeight);
    if (sheet) {
      // The cloth's frames swing down and back once in 550 ms; bounce() starts them.
      canvas = display::new_sprite(layer("trampoline_layer").get(), sheet, {{"play", {1, 2, 3, 1, 2, 1}, 550, 1}});
      canvas->name = "canvas";
      canvas->x = t->x;
      canvas->y = s.bottom + 1 - 42;
      canvas->yScale = 0.85f;
      (*items)["canvas"] = canvas;
    }
    // Must come before build_sensor(), which takes its width from the picture's scale.
    if (assist) {
      t->xScale = kAssistScale;
      if (canvas) canvas->xScale = kAssistScale;
    }
    build_sensor(scale());
    auto w = weak();
    // The listener sits on the background group, so the finger can steer without touching the
    // trampoline itself.
    back->isHitTestable = true;
    // While the handler is off (paused, game over) a touch is not taken.
    back->add_touch_listener([w](const display::TouchEvent& e) {
      auto g = w.lock();
      if (!g || !g->touch_on) return false;
      g->touch(e);
      return true;
    });
  }

  // Swaps the sensor for one of the given width, removing the old body first. As a sensor it
  // doesn't stop the pet; it reports the contact, and bounce() supplies the push. `sc` is the
  // target width, which may differ from scale() while a resize runs.
  void build_sensor(float sc) {
    auto& world = physics::world();
    if (sensor) world.remove_body(sensor);
    physics::BodyDef def;
    def.type = physics::BodyType::Static;
    physics::FixtureDef f;
    f.shape = physics::Shape::polygon(sensor_shape(sc));
    f.isSensor = true;
    f.friction = 0.1f;
    f.bounce = 0;
    def.fixtures = {f};
    sensor = world.add_body(trampoline, def);
    if (!sensor) debug("no sensor for the trampoline");
  }

  // The trampoline jumps to the finger at once. A second finger takes over the steering, and moves
  // of the first are then ignored. After release_focus(), as on a pause, a finger still held down
  // has no effect until a new touch begins.
  void touch(const display::TouchEvent& e) {
    if (e.phase == "began") {
      platform::input::set_focus(back, e.id);
      focus_id = e.id;
      move_trampoline(e.x);
    } else if (e.phase == "moved" && focus_id == e.id) {
      move_trampoline(e.x);
    } else if ((e.phase == "ended" || e.phase == "cancelled") && focus_id == e.id) {
      release_focus();
    }
  }

  void release_focus() {
    if (focus_id >= 0) platform::input::set_focus(nullptr, focus_id);
    focus_id = -1;
  }

  void move_trampoline(float x) {
    trampoline->x = x;
    if (canvas) canvas->x = x;
  }

  // The horizontal offset changes side with the facing: for a body at (100, 200) the pet stands at
  // (88, 228) with flip 1 and at (112, 228) with flip -1. Unchanged coordinates are not written
  // again.
  void follow_body() {
    if (!cat || !body_node) return;
    const float px = flip == 1 ? body_node->x - kPetDx : body_node->x + kPetDx, py = body_node->y + kPetDy;
    if (cat->x != px) cat->x = px;
    if (cat->y != py) cat->y = py;
  }

  // Taking the absolute value first keeps the pet's size and makes a repeated call with the same
  // side harmless.
  void face(int side) {
    flip = side;
    body_node->fields["flip"] = side;
    if (cat) cat->xScale = side * std::abs(cat->xScale);
  }

  // --- collisions ---
  void collision(const physics::Collision& c) {
    // One contact must count once, so its later phases are dropped. The pet may be either object
    // of the pair, and a node that no longer exists gives an empty name and matches nothing.
    if (c.phase != "began") return;
    auto name_of = [](const physics::WeakNode& w) {
      auto n = w.lock();
      return n ? n->fields.value("name", std::string()) : std::string();
    };
    const std::string a = name_of(c.object1), b = name_of(c.object2);
    if (a != "player" && b != "player") return;
    const std::string other = a == "player" ? b : a;
    const auto other_node = (a == "player" ? c.object2 : c.object1).lock();
    if (other == "trampoline") bounce();
    else if (other == "bottom_wall") fall();
    else if (other == "left_wall" || other == "right_wall") {
      // The pet turns away from the wall it hit.
      minigame_parts::sound("wall_bounce");
      face(other == "left_wall" ? 1 : -1);
    } else if (other == "balloon" && other_node) {
      pop(other_node->fields.value("index", 0));
    }
  }

  // Throws the pet up again and ends the combo, so a combo is made of balloons popped within one
  // flight. Contacts are ignored while the pet is down.
  void bounce() {
    if (pet_down || !body) return;
    combo = 0;
    minigame_parts::sound("tramp_jump" + std::to_string(random_int(1, 3)));
    pet_clip("trampoline_jump");
    const double offset = bounce_offset(body_node->x, trampoline->x);
    const float f = physics_common::frame_factor();
    // Clearing the speed first makes the jump depend on the new impulse alone, not on how fast the
    // pet came down.
    body->set_linear_velocity(0, 0);
    const int n = random_int(11, 12);
    // Negative y is up. An offset of 1 gives 3 parts sideways to 11 or 12 up; landing left of the
    // centre gives a push to the left. Both parts are divided by the same factor, so the direction
    // doesn't depend on it.
    body->apply_linear_impulse(static_cast<float>(3 * offset / f) * kBounceImpulse, -n / f * kBounceImpulse);
    if (canvas) {
      canvas->set_sequence("play");
      canvas->play();
    }
    cancel_transition("trampoline_bounce");
    sink(0);
    // Turns the pet to the side it now flies to. A landing on the exact centre leaves the facing
    // alone.
    if ((offset > 0 && flip == -1) || (offset < 0 && flip == 1)) face(-flip);
    // Two draws in five (4 and 5) bring a cheer, delayed by 350 ms.
    if (random_int(1, 5) > 3) {
      cancel_timer("snd_delay");
      add_timer("snd_delay", 350, [](platform::anim::TimerEvent&) {
        if (auto* m = sounds::manager()) m->play_event_sound("excited" + std::to_string(random_int(1, 6)), false);
      });
    }
  }

  // The trampoline's sink: 4 down, back, 2 down, back, 75 ms each.
  void sink(int step) {
    static const float kY[4] = {4, 0, 2, 0};
    if (step >= 4) return;
    auto p = tween(75, nullptr, {{"y", kY[step]}});
    auto w = weak();
    p.on_complete = [w, step](const auto&) {
      if (auto g = w.lock()) g->sink(step + 1);
    };
    // The tween moves the whole layer, so trampoline and cloth sink together and keep their own y.
    add_transition("trampoline_bounce", layer("trampoline_layer"), p);
  }

  // `pet_down` is set first, so another contact with the floor can't cost a second life. The world
  // stops here and is started again at the end of player_respawn().
  void fall() {
    if (pet_down) return;
    pet_down = true;
    physics::world().pause();
    minigame_parts::sound("tramp_fall");
    pet_clip("trampoline_fall");
    // The interface gets the count before the loss: 3 on the first fall, after which `lives` is 2.
    if (auto* u = iface()) u->decrease_lives(lives);
    --lives;
    combo = 0;
    auto w = weak();
    add_timer("respawn_delay", 700, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->lives > 0 ? g->player_respawn() : g->death_callback();
    });
  }

  // After 350 ms the pet is put back in the middle, then blinks six times at 250 ms, 1.5 s in all,
  // before the world runs again. Both timers share one name, so hold() finds whichever of them is
  // running.
  void player_respawn() {
    auto w = weak();
    add_timer("player_respawn", 350, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->pet_clip("trampoline_idle");
      g->body_node->x = g->s.cx;
      g->body_node->y = g->s.cy - kPetDy;
      g->follow_body();
      g->add_timer(
          "player_respawn", 250,
          [w](platform::anim::TimerEvent& e) {
            auto g2 = w.lock();
            if (!g2) return;
            if (g2->cat) g2->cat->isVisible = !g2->cat->isVisible;
            if (!e.last) return;
            // Ends the blinking visible whatever the toggles left, then lets the pet drop from
            // rest.
            if (g2->cat) g2->cat->isVisible = true;
            g2->pet_down = false;
            if (g2->body) g2->body->set_linear_velocity(0, 0);
            physics::world().start();
          },
          6);
    });
  }

  // --- balloons ---
  void new_baloon(int slot) {
    const std::string n = std::to_string(slot);
    auto group = add_group("balloon_group" + n, "balloons");
    group->name = "balloon_group" + n;
    // Any of the four colours but the one made last.
    int colour = last_colour ? random_int(1, 3) : random_int(1, 4);
    // Skips the last colour without drawing again: after colour 2 the draws 1, 2, 3 become 1, 3,
    // 4.
    if (last_colour && colour >= last_colour) ++colour;
    last_colour = colour;
    auto b = display::new_image(group.get(), img(kRecycle, "balloon" + std::to_string(colour) + ".png"), 75 * 0.58f,
                                86 * 0.58f);
    b->name = "balloon" + n;
    b->fields["name"] = "balloon";
    b->fields["type"] = colour;
    b->fields["index"] = slot;
    b->x = static_cast<float>(calc_x_position(body_node->x, s.left, s.right, random_int));
    b->y = static_cast<float>(random_int(static_cast<int>(s.bottom - 250), static_cast<int>(s.bottom - 180)));
    (*items)["balloon" + n] = b;
    balloon_images[slot] = b;
    physics::BodyDef def;
    def.type = physics::BodyType::Static;
    physics::FixtureDef f;
    // A sensor, so the pet flies through the balloon without losing speed.
    f.isSensor = true;
    f.friction = 0.1f;
    f.bounce = 0;
    def.fixtures = {f};
    if (!physics::world().add_body(b, def)) debug("no sensor for balloon " + n);
    // The rope shares the balloon's group, so the bobbing carries both.
    auto rope = display::new_image(group.get(), img(kRecycle, "rope.png"), 13 * 0.58f, 43.5f);
    rope->name = "rope" + n;
    rope->x = b->x - 1;
    rope->y = b->y + 41;
    (*items)["rope" + n] = rope;
    animate_baloon(slot);
  }

  // One slow rise of 6 to 12 units and the way back, then a new call with fresh random values. The
  // way down aims at the remembered start height, so the balloon doesn't drift over many rounds.
  // The cycle ends when the group is gone.
  void animate_baloon(int slot) {
    const std::string key = "balloon_group" + std::to_string(slot);
    auto group = groups && groups->count(key) ? (*groups)[key] : nullptr;
    if (!group) return;
    const double d = random_int(1800, 2400), rise = random_int(60, 120) / 10.0;
    auto up = tween(d, "inOutSine", {{"y", group->y - rise}});
    auto w = weak();
    const float base = group->y;
    up.on_complete = [w, slot, d, base](const auto&) {
      auto g = w.lock();
      if (!g) return;
      auto down = tween(d, "inOutSine", {{"y", base}});
      down.on_complete = [w, slot](const auto&) {
        if (auto g2 = w.lock()) g2->animate_baloon(slot);
      };
      const std::string k = "balloon_group" + std::to_string(slot);
      if (g->groups && g->groups->count(k)) g->add_transition(k, (*g->groups)[k], down);
    };
    add_transition(key, group, up);
  }

  // Order matters here: the slot is emptied before the scoring, and the combo is raised before
  // pop_points(), so that this pop counts in its own combo.
  void pop(int slot) {
    auto it = balloon_images.find(slot);
    if (it == balloon_images.end() || !it->second) return;  // already popped in this step
    NodePtr b = it->second;
    const float x = b->x, y = b->y;
    const int colour = b->fields.value("type", 1);
    minigame_parts::sound("pop" + std::to_string(random_int(1, 10)));
    if (auto type = particles::find_type("BalloonPop")) {
      Json images = Json::array();
      // The particle type is shared by the balloons, so its three pictures are set to this
      // balloon's colour before the burst starts.
      for (int i = 1; i <= 3; ++i)
        images.push_back(img(kRecycle, "balloon" + std::to_string(colour) + "_particle" + std::to_string(i) + ".png"));
      type->set_property("images", images);
    }
    if (auto em = particles::find_emitter("BalloonPopEmmiter")) {
      em->x = x;
      em->y = y;
      em->start();
    }
    respawn_balloon(slot);
    ++combo;
    const int points = pop_points(per_balloon, combo);
    auto* u = iface();
    if (u && combo >= 2)
      u->set_score_text(std::nullopt, {{"text", std::to_string(combo) + combo_text}, {"x", x}, {"y", y + 15},
                                       {"size", 12}, {"fade", 125}, {"distance", 10}});
    score += points;
    if (u)
      u->set_score_text(score, {{"inc_score", points}, {"x", x}, {"y", y}, {"size", 16}, {"fade", 125},
                                {"distance", 10}});
    // Comes after the scoring, so a raised `per_balloon` applies from the next pop on.
    after_pop();
    headlight_balloon_pickup("headlight_1", x);
    headlight_balloon_pickup("headlight_2", x);
  }

  // The count and the trampoline's steps that follow a pop.
  void after_pop() {
    ++pops;
    if (assist)
      if (auto target = assist_step(pops, scale())) set_trampoline_size(*target);
    // Both kinds of step can't fall on the same pop, since assist_step() leaves out multiples of
    // 30.
    if (regular_step(pops, scale())) {
      auto w = weak();
      add_timer("scale_delay", 1, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->set_trampoline_size(g->scale() - 0.05f);
      });
      // The first step at 30 pops only shrinks the trampoline. At 60 the base goes from 5 to 6 and
      // the text shows 2, at 90 it shows 3.
      if (pops > 30) {
        ++per_balloon;
        if (auto* u = iface())
          u->set_score_text(std::nullopt, {{"text", std::to_string(per_balloon - 4) + multiply_text},
                                           {"size", 24}, {"fade", 300}, {"distance", 0}});
        minigame_parts::sound("multiply_bonus");
      }
    }
  }

  // Clears the slot at once, so pop() ignores a second contact, and fills it again after 70 ms,
  // when the slash disappears. The local pointer keeps the balloon alive for its position and its
  // body's removal after the map entry is gone.
  void respawn_balloon(int slot) {
    const std::string n = std::to_string(slot);
    // The bobbing has to stop before its group is removed.
    cancel_transition("balloon_group" + n);
    NodePtr b = balloon_images[slot];
    balloon_images.erase(slot);
    auto slash = display::new_image(layer("effects").get(), img(kRecycle, "slash.png"), 98.7f, 93.1f);
    slash->name = "slash" + n;
    slash->x = b->x;
    slash->y = b->y;
    slash->rotation = static_cast<float>(random_int(0, 360));
    slash->to_back();
    (*items)["slash" + n] = slash;
    // The popped balloon reports no further contact.
    physics::world().remove_body(*b);
    destroy_item("balloon" + n);
    destroy_item("rope" + n);
    if (groups && groups->count("balloon_group" + n)) {
      (*groups)["balloon_group" + n]->remove_self();
      groups->erase("balloon_group" + n);
    }
    auto w = weak();
    add_timer("slash" + n, 70, [w, slot](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->destroy_item("slash" + std::to_string(slot));
      g->new_baloon(slot);
    });
  }

  // The pictures take 3 s to reach the new width, but the sensor has it at once. While the
  // trampoline shrinks, its visible rim therefore no longer catches the pet.
  void set_trampoline_size(float sc) {
    add_transition("trampoline_resize", trampoline, tween(3000, nullptr, {{"xScale", sc}}));
    if (canvas) add_transition("canvas_resize", canvas, tween(3000, nullptr, {{"xScale", sc}}));
    build_sensor(sc);
  }

  // --- headlights ---
  void animate_headlight(const std::string& key) {
    auto h = (*items)[key];
    if (!h) return;
    const int lo = h->fields.value("min_x", 0), hi = h->fields.value("max_x", 0);
    const int x = random_int(std::min(lo, hi), std::max(lo, hi));
    auto p = tween(random_int(2000, 4000), "inOutQuad", {{"x", x}});
    auto w = weak();
    p.on_complete = [w, key](const auto&) {
      if (auto g = w.lock()) g->animate_headlight(key);
    };
    add_transition(key, h, p);
  }

  // Sends both lights to the popped balloon, one from each side, then back to wandering. For x =
  // 200 the first goes to 178..188, the second to 212..222.
  void headlight_balloon_pickup(const std::string& key, float x) {
    auto h = (*items)[key];
    if (!h) return;
    const float to = (key == "headlight_1" ? x - 17 : x + 17) + random_int(-5, 5);
    auto p = tween(700, "inOutQuad", {{"x", to}});
    auto w = weak();
    p.on_complete = [w, key](const auto&) {
      if (auto g = w.lock()) g->animate_headlight(key);
    };
    add_transition(key, h, p);
  }

  void init_balloon_pop_particles() { minigame_parts::init_balloon_pop(layer("effects").get(), s.cx, s.cy, {}); }

  // --- the interface's callbacks ---
  // What the pause holds: the world (or the respawn while the pet is down),
  // the balloons' bobbing, the headlights, the delays to a respawn and to the
  // end screen.
  // Mended: the pause also holds `show_over`, else a suspend
  // in those 750 ms opened the continue popup over the pause popup.
  void hold(bool flag) {
    // Names with nothing running are skipped, so hold() may be called at any stage of the run.
    auto each_transition = [&](const std::string& key) {
      if (!transitions) return;
      if (auto it = transitions->find(key); it != transitions->end()) flag ? it->second.pause() : it->second.resume();
    };
    auto each_timer = [&](const std::string& key) {
      if (!timers) return;
      if (auto it = timers->find(key); it != timers->end()) flag ? it->second.pause() : it->second.resume();
    };
    for (int slot = 1; slot <= kBalloons; ++slot) each_transition("balloon_group" + std::to_string(slot));
    each_transition("headlight_1");
    each_transition("headlight_2");
    for (const char* t : {"respawn_delay", "player_respawn", "show_over"}) each_timer(t);
  }

  void pause_callback() {
    auto& world = physics::world();
    paused = !paused;
    if (paused) {
      // While the pet is down the world already stands still and the respawn will start it.
      // Starting it on resume would let the body fall in the middle of the blinking.
      if (!pet_down) world.pause();
      touch_on = false;
      release_focus();
    } else {
      if (!pet_down) world.start();
      // Once the game has ended, the handler comes back only with a continue.
      touch_on = !over;
    }
    hold(paused);
  }

  // `pet_down` stays set after this, so late contacts count for nothing until a continue. The
  // pause is disabled because the end screen follows in 750 ms.
  void death_callback(const Json& = nullptr) {
    pet_down = true;
    over = true;
    release_focus();
    touch_on = false;
    if (auto* u = iface()) u->disable_pause(true);
    physics_common::show_over_after(*this, 750, ui);
  }

  // Gives one life and goes through the normal respawn, which clears `pet_down` and starts the
  // world; the trampoline can be moved before that.
  void continue_callback() {
    lives = 1;
    over = false;
    if (auto* u = iface()) u->disable_pause(false);
    player_respawn();
    touch_on = true;
  }

  // The listener ids are zeroed after removal, so a second call removes nothing twice.
  void teardown() {
    debug("Destroy trampoline minigame");
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    if (collision_listener) physics::world().remove_collision_listener(collision_listener);
    collision_listener = 0;
    cat.reset();
    body.reset();
    sensor.reset();
  }
};

// Null for an object of another kind; the callers then do nothing or return defaults.
std::shared_ptr<Trampoline> as_game(const lib_object::ObjectPtr& g) {
  return std::dynamic_pointer_cast<Trampoline>(g);
}

}  // namespace

// The landing place in sevenths of the unscaled width, positive to the right: a seventh right of
// the centre gives 1, the edge at scale 1 gives 3.5.
double bounce_offset(double body_x, double trampoline_x) { return (body_x - trampoline_x) / (kWidth / 7); }

// Picks a balloon's x in a band away from the pet. With left 0, right 480 and the pet at 240, the
// pet's band is 240..360; 120..240 is out too, because its edge is within 20 of the pet. That
// leaves 0..120 and 360..480.
double calc_x_position(double body_x, double left, double right, const std::function<int(int, int)>& random) {
  const double e[6] = {0, left, 0.25 * right, 0.5 * right, 0.75 * right, right};
  // Stays 5 when the pet is at or beyond the right edge, where no band edge is larger.
  int pet_band = 5;
  for (int k = 1; k <= 5; ++k)
    if (e[k] > body_x) {
      pet_band = k;
      break;
    }
  std::vector<int> candidates;
  for (int k = 2; k <= 5; ++k)
    if (k != pet_band && std::abs(e[k - 1] - body_x) > 20 && std::abs(e[k] - body_x) > 20) candidates.push_back(k);
  if (candidates.empty()) {
    // Mended: with no band left the pick had nothing to choose
    // from; any band will do.
    for (int k = 2; k <= 5; ++k) candidates.push_back(k);
  }
  const int k = candidates[random(1, static_cast<int>(candidates.size())) - 1];
  // Keeps 50 free at the screen's sides: 0..120 becomes 50..120 and 360..480 becomes 360..430. On
  // a narrow screen the margin can pass the band's other edge, so the limits are put in order
  // before the draw.
  const int lo = static_cast<int>(std::max(e[k - 1], left + 50)), hi = static_cast<int>(std::min(e[k], right - 50));
  return random(std::min(lo, hi), std::max(lo, hi));
}

// The extra shrinking with assist, at 10, 20, 40, 50 pops and so on. The width doesn't go below a
// floor that drops by 0.05 per 30 pops: a scale of 1.2 becomes 1.15 at 10 pops, and the floor is 1
// there and 0.95 at 40.
std::optional<float> assist_step(int pops, float scale) {
  if (pops % 10 != 0 || pops % 30 == 0) return std::nullopt;
  const float floor_scale = 1 - 0.05f * (pops / 30);
  const float target = std::max(floor_scale, scale - 0.05f);
  // The small tolerance keeps rounding errors from starting a resize when the floor is already
  // reached.
  if (target < scale - 1e-4f) return target;
  return std::nullopt;
}

// True at each 30th pop while the width is above one half. Starting at scale 1, with each resize
// finished in time, that is ten steps, from 30 to 300 pops. The tolerance stops rounding errors
// from allowing one more.
bool regular_step(int pops, float scale) { return scale > 0.5f + 1e-4f && pops % 30 == 0; }

lib_object::ObjectPtr new_trampoline_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return physics_common::make_game<Trampoline>("minigame_trampoline", std::move(ui));
}

Snapshot snapshot(const lib_object::ObjectPtr& game) {
  Snapshot out;
  auto g = as_game(game);
  if (!g) return out;
  out.score = g->score;
  out.lives = g->lives;
  out.pops = g->pops;
  out.combo = g->combo;
  out.per_balloon = g->per_balloon;
  out.paused = g->paused;
  out.pet_down = g->pet_down;
  out.scale = g->scale();
  out.trampoline_x = g->trampoline ? g->trampoline->x : 0;
  if (g->body_node) {
    out.body_x = g->body_node->x;
    out.body_y = g->body_node->y;
  }
  out.flip = g->flip;
  // In slot order. A popped slot has no entry until its new balloon comes, so the lists can be
  // shorter than kBalloons.
  for (auto& [slot, b] : g->balloon_images) {
    out.balloon_x.push_back(b->x);
    out.balloon_colour.push_back(b->fields.value("type", 0));
  }
  return out;
}

// Advances the pop count with its resizes and bonus steps; score, combo and balloons stay as they
// are.
void count_pops(const lib_object::ObjectPtr& game, int n) {
  if (auto g = as_game(game))
    for (int i = 0; i < n; ++i) g->after_pop();
}

void register_scene() {
  physics_common::register_game<Trampoline>("minigame_trampoline", [](physics_common::UiFn ui) {
    return physics_common::make_game<Trampoline>("minigame_trampoline", std::move(ui));
  });
}

}  // namespace minigame_trampoline
