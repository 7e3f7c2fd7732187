/*
 * Runs a round in which fish are thrown across the screen and cut by swipes. build() lays out
 * scenery, sensors, particles and walls, and from then on timers and a per-frame listener drive
 * the game: spawn_fish() throws a fish with a physics impulse and books its successor. A stroke
 * goes from touch() through check_items_to_slice() to slice_item(), which swaps the fish's one
 * body for two flying halves that wall_contact() later clears away. These methods find a fish
 * through its number, which is part of its name in the items map and is stored on its nodes as
 * fish_count. Cutting type 6 scores nothing: it freezes the game for a flash and costs a life.
 */
#include "game/minigames/arcade/minigame_fish_ninja.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_fish_ninja {

namespace display = platform::display;
namespace particles = platform::particles;
namespace physics = platform::physics;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::Screen;
using arcade_parts::screen;
using arcade_parts::to;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_fish_ninja/";
constexpr const char* kRecycle = "images/minigames/recycle/";

std::string idx(int i) { return std::to_string(i); }
// Scales per-frame movement to the frame rate: a frame_time of 33 gives a full step, 16 gives half
// a step, so about twice as many frames cover about the same distance.
double step_factor() { return startup_globals().frame_time > 20 ? 1 : 0.5; }

// Whole fish and halves share this filter. Their category 2 is not in their own mask 1, so they
// pass through one another and meet just bodies of category 1.
physics::Filter fish_filter() {
  physics::Filter f;
  f.categoryBits = 2;
  f.maskBits = 1;
  return f;
}

}  // namespace

// Types count from 1. A number out of range is clamped, so 0 gives the first row and 9 the sixth.
// The table is static, so the returned reference stays valid.
const FishType& fish_type(int type) {
  static const FishType types[6] = {{48, 64, 64, 58, 24, 24, 1, 1.82f},   {86, 72, 106, 138, 24, 24, 4, 1},
                                    {90, 92, 140, 173, 21, 36, 4, 0.66f}, {78, 50, 78, 137, 10, 27, 2, 1.86f},
                                    {75, 78, 97, 161, 20, 27, 2, 1.1f},   {136, 40, 79, 32, 0, 0, 4, 1.37f}};
  return types[std::clamp(type, 1, 6) - 1];
}

// The body's box is scaled by s on both sides, so its area shrinks with s squared. Dividing by s
// squared keeps the mass about the same, and an impulse throws small and large fish of a type
// alike. A table density of 1 gives 4 at s 0.5 and, rounded to two decimals, 1.78 at s 0.75.
double body_density(int type, double s) { return std::round(fish_type(type).density / (s * s) * 100) / 100; }

// Type 6 can come from the sixth fish on, when eel_draw is 4; otherwise type_draw stands. With
// draws of 1 to 4 that is one throw in four.
int throw_type(int n, int eel_draw, int type_draw) { return n > 5 && eel_draw == 4 ? 6 : type_draw; }

// The random part can outweigh the base, so the result is held at 1 ms or more. Factor 1 with a
// draw of -1000 waits 500 ms; factor 3 with the same draw would be -500 and becomes 1.
double spawn_delay(double speed_factor, int draw) { return std::max(1.0, 1500 / speed_factor + draw); }

// Catches a swipe so fast that no touch event falls on the fish. It takes the point of the step
// nearest to the centre and compares its distance with half_width. From (0,0) to (100,0) with a
// centre at (40,10), t is 0.4 and the distance 10, so a half_width of 20 is cut.
bool long_step_cuts(float x0, float y0, float x1, float y1, float cx, float cy, float half_width) {
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  // Steps of 50 units or less are left to the slower entry-and-travel test in
  // check_items_to_slice(). This also rules out a zero length before the division below.
  if (len2 <= 50 * 50) return false;
  const float t = std::clamp(((cx - x0) * dx + (cy - y0) * dy) / len2, 0.f, 1.f);
  const float nx = x0 + t * dx - cx, ny = y0 + t * dy - cy;
  return nx * nx + ny * ny <= half_width * half_width;
}

// The group stays under this key after the fish is cut, while the halves are stored beside it with
// _head and _tail added. Null means the fish has been removed.
NodePtr FishNinja::fish_group(int n) const {
  auto it = items->find("game_fish" + idx(n));
  return it == items->end() ? nullptr : it->second;
}

// The order matters: water_top_ must be set before the waves and the background fish are placed,
// and the groups must exist before anything is put into them.
void FishNinja::build() {
  const Screen s = screen();
  for (const char* l : {"back", "game_layer", "particles_layer", "front", "effects"}) add_layer(l);
  auto back = (*layers)["back"];
  auto bg = display::new_image(back.get(), std::string(kFolder) + "fn_bg_gradient.png", s.width, 360);
  bg->name = "fn_background";
  bg->x = s.cx;
  bg->y = s.cy;
  bg->isHitTestable = true;
  add_group("cloud_layer", "back");
  const int n = random_int(4, 6);
  for (int i = 1; i <= n; ++i) new_cloud(i, true);
  auto hills = display::new_image(back.get(), std::string(kFolder) + "fn_hills.png", 704, 83);
  hills->x = s.cx;
  hills->y = s.cy + 60;
  add_group("bg_fish_layer", "back");
  auto water = display::new_image(back.get(), std::string(kFolder) + "fn_water_gradient.png", s.width, 116);
  water->name = "fn_water";
  water->anchorY = 0;
  water->x = s.cx;
  water->y = hills->y + 3;
  // Waves and background fish take their depth from this line, so moving the hills moves them all.
  water_top_ = water->y;
  add_group("waves_layer", "back");
  for (int i = 1; i <= 5; ++i) new_wave(i);
  auto front = (*layers)["front"];
  auto reeds1 = display::new_image(front.get(), std::string(kFolder) + "fn_reeds1.png", 260, 165);
  reeds1->name = "fn_reeds1";
  reeds1->anchorX = 0;
  reeds1->anchorY = 1;
  reeds1->x = s.left;
  reeds1->y = s.bottom;
  auto reeds2 = display::new_image(front.get(), std::string(kFolder) + "fn_reeds2.png", 297, 190);
  reeds2->name = "fn_reeds2";
  reeds2->anchorX = 1;
  reeds2->anchorY = 1;
  reeds2->x = s.right;
  reeds2->y = s.bottom;
  // The reed pictures take no touches themselves; the invisible rectangles made below sense
  // strokes in their place.
  reeds1->isHitTestable = reeds2->isHitTestable = false;
  (*items)["reeds1"] = reeds1;
  (*items)["reeds2"] = reeds2;
  // Listeners and timers hold the game weakly and lock it when they run, so none of them keeps it
  // alive and a late call finds null and does nothing.
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  struct Area {
    float x, y, w, h;
  } areas[2] = {{s.left + 100, s.bottom - 65, 160, 120}, {s.right - 75, s.bottom - 65, 120, 130}};
  for (int k = 1; k <= 2; ++k) {
    const Area& a = areas[k - 1];
    auto area = display::new_rect(front.get(), a.x, a.y, a.w, a.h);
    area->name = "reed_area" + idx(k);
    area->isVisible = false;
    area->isHitTestable = true;
    area->add_touch_listener([w, k](const display::TouchEvent& e) {
      auto g = w.lock();
      return g ? g->reed_touch(k, e) : false;
    });
    (*items)[area->name] = area;
  }
  add_group("line_bottom", "effects");
  add_group("line_top", "effects");

  // Background fish: the first slot at once, the others later.
  new_bg_fish(1);
  // Slot i waits between i-1 and 5(i-1) seconds, so slot 3 starts after 2 to 10 seconds and the
  // fish do not enter together.
  for (int i = 2; i <= 5; ++i)
    add_timer("fish_restart" + idx(i), random_int(1000 * (i - 1), 5000 * (i - 1)), [w, i](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->new_bg_fish(i);
    });
  minigame_scene_template::start_world();
  init_water_particles();
  init_fish_cut_particles();
  add_walls();
  // The background covers the screen and receives the strokes, including those over the reeds,
  // because reed_touch() returns false.
  bg->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
  // Starts the chain of throws after three seconds; from there spawn_fish() books its own next
  // call.
  add_timer("start_timer", 3000, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->spawn_fish();
  });
  // The returned handle must be kept, since teardown() uses it to take the listener off the bus.
  frame_listener_ = platform::input::bus().add("enterFrame", [w](const nlohmann::json&) {
    if (auto g = w.lock()) g->frame();
    return false;
  });
  lib_object::SoundOptions amb;
  amb.loops = -1;
  amb.volume = 1;
  play_sound("fish_ambient", amb);
  back_key = true;
}

void FishNinja::add_walls() {
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  arcade_parts::add_side_walls(*this, (*layers)["back"], [w](const NodePtr& other) {
    if (auto g = w.lock()) g->wall_contact(other);
  });
}

// Handles whole fish and halves alike. A fish that was never cut goes at its first contact,
// whereas a cut one is counted until both halves are done.
void FishNinja::wall_contact(const NodePtr& other) {
  if (!other) {
    platform::log::debug("MINIGAME-FISH-NINJA", "a wall contact for a fish already destroyed is ignored");
    return;
  }
  // The group and both halves carry the same fish_count, so a contact by a half leads back to the
  // group that keeps the record.
  const int n = other->fields.value("fish_count", 0);
  auto group = fish_group(n);
  if (!group) {
    platform::log::debug("MINIGAME-FISH-NINJA", "a wall contact for fish " + idx(n) + ", already destroyed, is ignored");
    return;
  }
  const double now_ms = now();
  // At most one splash a second, however many fish and halves reach the walls.
  if (now_ms - last_splash_ >= 1000) {
    last_splash_ = now_ms;
    sound("water_splash" + idx(random_int(1, 2)));
  }
  // Clears what belongs to this fish: halves, bodies, drop emitter and wag chain. The local group
  // pointer keeps the node alive while its items entry is erased. For a whole fish the halves are
  // not in the map and the loop passes over them.
  auto remove_all = [&] {
    for (const char* half : {"_head", "_tail"}) {
      auto it = items->find("game_fish" + idx(n) + half);
      if (it != items->end() && it->second) {
        physics::world().remove_body(*it->second);
        it->second->remove_self();
        items->erase(it);
      }
    }
    physics::world().remove_body(*group);
    particles::delete_emitter("FishDropsEmitter" + idx(n));
    wags_.erase("eel_tail_transition" + group->name);
    group->remove_self();
    items->erase("game_fish" + idx(n));
  };
  if (group->fields.value("can_slice", false)) return remove_all();
  // slice_item() sets this to 0. The first contact makes it 1 and hides that half; the second
  // makes it 2 and clears the whole record.
  const int removed = group->fields.value("remove_count", 0);
  if (removed < 2) {
    other->isVisible = false;
    group->fields["remove_count"] = removed + 1;
    // Mended: the second half at a wall ends the fish; a third contact may never come, and the halves would stay.
    if (removed + 1 == 2) remove_all();
  } else {
    remove_all();
  }
}

// Throws one fish and books the next, so one running chain feeds the game. death_callback()
// cancels the timer and continue_callback() starts the chain again by calling this.
void FishNinja::spawn_fish() {
  // Each draw is its own statement: the order of a call's arguments is the
  // compiler's choice, and a seeded round must draw alike in every build.
  const int type_draw = random_int(1, 5);
  const int eel_draw = random_int(1, 4);
  // The number is counter + 1 because throw_fish() raises the counter later; it is the number this
  // fish will get.
  const int type = throw_type(counter + 1, eel_draw, type_draw);
  const double s = random_int(50, 100) / 100.0;
  const bool from_right = random_int(1, 2) == 1;
  const int side = random_int(80, 160);
  const int up = random_int(85, 170);
  throw_fish(type, s, from_right, up, side);
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  add_timer("spawn_timer", spawn_delay(speed_factor, random_int(-1000, 1000)), [w](platform::anim::TimerEvent&) {
    // The over check ends the chain if the game was lost while the timer was waiting.
    auto g = w.lock();
    if (g && !g->over) g->spawn_fish();
  });
}

// Serves both the first filling and later replacements. A cloud keeps its index when replaced, so
// the number of clouds stays as drawn in build().
void FishNinja::new_cloud(int i, bool initial) {
  const Screen s = screen();
  const int k = random_int(1, 3);
  auto c = display::new_image((*groups)["cloud_layer"].get(), std::string(kRecycle) + "cloud" + idx(k) + ".png",
                              k == 1 ? 141.f : 111.f, k == 1 ? 66.f : 65.f);
  c->name = "cloud" + idx(i);
  c->fields["index"] = i;
  c->alpha = 0.7f;
  c->y = static_cast<float>(random_int(static_cast<int>(s.top + 80), static_cast<int>(s.cy + 30)));
  c->fields["step"] = random_int(60, 90) / 1000.0;
  // At the start the clouds are spread in strips of 150 units, cloud 3 landing between 450 and
  // 600. A replacement enters 100 to 300 units beyond the right edge, so it drifts into view.
  c->x = initial ? random_int(0, 150) + 150.f * i : s.right + random_int(100, 300);
}

void FishNinja::init_water_particles() {
  if (particles::find_type("Water")) return;
  particles::TypeSettings t;
  // One drop in four is of the first kind.
  const std::string p1 = std::string(kFolder) + "fn_water_particle1.png", p2 = std::string(kFolder) + "fn_water_particle2.png";
  t.images = {p1, p2, p2, p2};
  t.imageWidth = 10;
  t.imageHeight = 28;
  t.alphaStart = 0;
  t.fadeInSpeed = 5;
  t.fadeOutSpeed = -3;
  t.fadeOutDelay = 350;
  t.scaleStart = 0.3f;
  t.scaleVariation = 0.3f;
  t.scaleMax = 0.7f;
  t.scaleInSpeed = 0.25f;
  t.velocityStart = 75;
  t.velocityVariation = 50;
  t.directionVariation = 100;
  t.weight = 0.35f;
  t.lifeTime = 5000;
  // Fish start beyond the side edges, so drops born out there must be allowed to live.
  t.killOutsideScreen = false;
  t.autoOrientation = true;
  // Drops are drawn in a layer of their own instead of in the fish's group, so they stay behind in
  // the air and do not turn with the fish.
  t.drawParent = (*layers)["particles_layer"];
  particles::create_type("Water", std::move(t));
}

// The picture, its size and the emission radius are starting values here; fish_cut_effect()
// rewrites them before a burst to suit the fish being cut.
void FishNinja::init_fish_cut_particles() {
  if (particles::find_type("FishCut")) return;
  particles::TypeSettings t;
  t.images = {std::string(kFolder) + "fn_fish1_particle.png"};
  t.imageWidth = t.imageHeight = 24;
  t.alphaStart = 1;
  t.fadeOutSpeed = -5;
  t.fadeOutDelay = 250;
  t.scaleStart = 0.5f;
  t.scaleVariation = 0.3f;
  t.scaleMax = 1;
  t.scaleInSpeed = 0.1f;
  t.rotationVariation = 360;
  t.rotationChange = 220;
  t.velocityStart = 70;
  t.velocityVariation = 50;
  t.directionVariation = 360;
  t.emissionShape = particles::Shape::Ring;
  t.emissionRadius = 30;
  t.lifeTime = 800;
  t.killOutsideScreen = false;
  t.rotationWithEmitter = false;
  particles::create_type("FishCut", std::move(t));
}

// The fish's group stands for the fish object and its `fish_layer` (a caller relies on it: the physics body
// hangs on this group, and the wall contacts read the fish's fields from the node they are given). Its timers
// and transitions are kept on the game object, whose pause and destroy reach them alike.
NodePtr FishNinja::init_new_fish(const std::string& kind, int n, int type, double s) {
  const FishType& t = fish_type(type);
  const float W = fish_width(t), H = t.height;
  // Any kind other than "game" makes a background fish, which goes into another group and gets
  // another name prefix, so the two number series cannot clash in the items map.
  const bool game_fish = kind == "game";
  auto g = display::new_group(game_fish ? (*layers)["game_layer"].get() : (*groups)["bg_fish_layer"].get());
  g->name = (game_fish ? "game_fish" : "bg_fish") + idx(n);
  g->fields["fish_index"] = type;
  g->fields["size"] = s;
  // The halves, head left of tail, centred on the group.
  auto head = display::new_image(g.get(), std::string(kFolder) + "fn_fish" + idx(type) + "-1.png", t.head_width, H);
  head->name = "fish_1";
  // Each half is placed by its centre against its own end of the fish. With a width of 150, a head
  // of 90 sits at -30 and spans -75 to 15; a tail of 60 sits at 45 and spans 15 to 75, so they
  // meet without a gap.
  head->x = -W / 2 + t.head_width / 2;
  auto tail = display::new_image(g.get(), std::string(kFolder) + "fn_fish" + idx(type) + "-2.png", t.tail_width, H);
  tail->name = "fish_2";
  tail->x = W / 2 - t.tail_width / 2;
  // Types 1 to 5 swim as one animated sprite and keep the halves hidden until a cut. Type 6 has no
  // sprite: its halves are visible from the start and tail_move() gives it motion.
  if (type < 6) {
    head->isVisible = tail->isVisible = false;
    const std::string file = std::string(kFolder) + "fsh" + idx(type) + "_fsh" + idx(type) + ".png";
    const auto& data = sprite_sheets_def::getFishSheetData().at(type);
    NodePtr swim;
    if (auto sheet = sprite_sheets_def::sheet(file, data)) {
      std::vector<int> frames;
      for (int f = 1; f <= std::min(8, data.numFrames); ++f) frames.push_back(f);
      auto sprite = display::new_sprite(g.get(), sheet, {{"play", frames, 650, 0}});
      sprite->set_width(W);
      sprite->set_height(H);
      sprite->play();
      swim = sprite;
    } else {
      // Without a usable sheet the fish is still shown, as a still picture from the same file.
      swim = display::new_image(g.get(), file, W, H);
    }
    swim->name = "fish_sprite";
  }
  // A positive xScale means the fish faces left. Callers turn it by negating xScale, so the size
  // has to be set before that.
  g->xScale = g->yScale = static_cast<float>(s);
  return g;
}

// Swings the tail half between 7 and -7 degrees by chaining transitions: from rotation 0 it goes
// to 7, then to -7, then to 7 again. The tail must still be a child of the group, or the call does
// nothing.
void FishNinja::tail_move(const NodePtr& group, bool on, double period) {
  const std::string key = "eel_tail_transition" + group->name;
  NodePtr tail;
  for (auto& ch : group->children())
    if (ch->name == "fish_2") tail = ch;
  if (!tail) return;
  tail->fields["wag"] = on;
  if (!on) {
    // Cancels the running swing and drops the stored function; the wag field set above also stops
    // a step that might still be called.
    cancel_transition(key);
    wags_.erase(key);
    return;
  }
  std::weak_ptr<display::Node> wt = tail;
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  // The function refers to itself through a weak pointer, because a strong one would be a cycle
  // that never frees it.
  auto wag = std::make_shared<std::function<void()>>();
  *wag = [w, wt, key, period, weak_wag = std::weak_ptr<std::function<void()>>(wag)] {
    auto g = w.lock();
    auto tl = wt.lock();
    auto again = weak_wag.lock();
    if (!g || !tl || !again || !tl->fields.value("wag", false)) return;
    auto p = to(period, {{"rotation", tl->rotation > 0 ? -7 : 7}});
    p.on_complete = [again](const auto&) { (*again)(); };
    g->add_transition(key, tl, p);
  };
  // The game holds the chain until the wag stops.
  wags_[key] = wag;
  (*wag)();
}

// Creates a numbered fish just outside one side and launches it up and inward. The group gets its
// fields, place and rotation first and its body last. Returns the fish's number.
int FishNinja::throw_fish(int type, double s, bool from_right, int up, int side) {
  const Screen sc = screen();
  const int n = ++counter;
  const FishType& t = fish_type(type);
  const float W = fish_width(t), H = t.height;
  auto g = init_new_fish("game", n, type, s);
  g->fields["fish_count"] = n;
  g->fields["can_slice"] = true;
  const double density = body_density(type, s);
  g->fields["fish_density"] = density;
  if (type == 6) tail_move(g, true, 200);
  // The pictures face left, so a fish coming from the left is mirrored to face its flight.
  if (!from_right) g->xScale = -g->xScale;
  // Half the scaled width plus 10 keeps the fish out of sight at first: a width of 150 at size 0.5
  // starts 47.5 units beyond the edge.
  g->x = from_right ? sc.right + W * static_cast<float>(s) / 2 + 10 : sc.left - W * static_cast<float>(s) / 2 - 10;
  g->y = sc.cy + 100;
  g->rotation = from_right ? 10 + t.weight_point : -(10 + t.weight_point);
  (*items)[g->name] = g;
  // Water drops off the head, behind the flight.
  if (auto drops = particles::create_emitter("FishDropsEmitter" + idx(n), -W / 3, 0, from_right ? 90.f : -90.f, false, true)) {
    g->insert(drops);
    drops->attach("Water", 18, 50);
    drops->start();
  }
  physics::BodyDef def;
  physics::FixtureDef f;
  // The box takes scaled sizes because the table holds those of a fish at size 1.
  f.shape = physics::Shape::box(W * static_cast<float>(s), H * static_cast<float>(s));
  f.density = static_cast<float>(density);
  f.friction = 0;
  f.bounce = 0.1f;
  f.filter = fish_filter();
  def.fixtures = {f};
  if (auto body = physics::world().add_body(g, def)) {
    const float dir = from_right ? -1.f : 1.f;
    // The impulse acts a little behind the centre, on the trailing side, so the fish turns as it
    // flies. With weight_point 1, up 150 and size 0.6 the offset is (1 + 2) * 0.6 / 3 = 0.6.
    const float off = (t.weight_point + up / 75.f) * static_cast<float>(s) / 3;
    body->apply_linear_impulse(dir * side, -static_cast<float>(up), g->x - dir * off, g->y);
  }
  return n;
}

NodePtr FishNinja::bg_fish(int i) const {
  auto it = items->find("bg_fish" + idx(i));
  return it == items->end() ? nullptr : it->second;
}

// Fills background slot i with a random fish that swims straight across. It has no body and cannot
// be cut; its motion is stored in fields that move_bg_fish() reads on each frame.
void FishNinja::new_bg_fish(int i) {
  const Screen sc = screen();
  const int type = random_int(1, 6);
  const double s = random_int(50, 100) / 100.0;
  const FishType& t = fish_type(type);
  auto g = init_new_fish("bg", i, type, s);
  const float half_w = fish_width(t) * static_cast<float>(s) / 2, half_h = t.height * static_cast<float>(s) / 2;
  const bool heads_right = random_int(1, 2) == 1;
  if (heads_right) g->xScale = -g->xScale;
  g->x = heads_right ? sc.left - half_w - 15 : sc.right + half_w + 15;
  g->fields["end_target"] = heads_right ? sc.right + half_w + 15 : sc.left - half_w - 15;
  double step = random_int(10, 40) / 10.0;
  // One fish in five is a fast one: the usual step of 1 to 4 is multiplied by 2 to 3, so it can
  // reach 12.
  if (random_int(1, 5) == 1) step *= random_int(20, 30) / 10.0;
  g->fields["index"] = i;
  g->fields["move_speed"] = heads_right ? step : -step;
  // Smaller fish rock further: a drawn 2 degrees becomes 4 at size 0.5.
  g->fields["rotate_by"] = random_int(15, 25) / 10.0 / s;
  // This is the length of one tilt in milliseconds, so faster fish rock faster: 1600 at step 2
  // gives 800 ms.
  g->fields["rotate_speed"] = random_int(1400, 1800) / step;
  const int lowest = static_cast<int>(sc.bottom - half_h);
  // The upper bound keeps the fish's back below the waterline. The min stops the range from
  // turning over when the fish is taller than the water shown.
  const int highest = std::min(static_cast<int>(water_top_ + half_h), lowest);
  g->y = static_cast<float>(random_int(highest, lowest));
  if (type == 6) tail_move(g, true, 700);
  (*items)[g->name] = g;
}

void FishNinja::move_bg_fish() {
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  for (int i = 1; i <= 5; ++i) {
    auto g = bg_fish(i);
    if (!g) continue;
    const double step = g->fields.value("move_speed", 0.0);
    g->x += static_cast<float>(step * step_factor());
    const std::string rock = "bg_rock" + idx(i);
    // A missing key means the last tilt has ended, so the next one is started the other way: from
    // 0 or above to -by, from below 0 to by.
    if (!transitions->count(rock)) {
      const double by = g->fields.value("rotate_by", 2.0);
      add_transition(rock, g, to(g->fields.value("rotate_speed", 1500.0), {{"rotation", g->rotation >= 0 ? -by : by}},
                                 "inOutSine"));
    }
    const float end = g->fields.value("end_target", 0.f);
    // The sign of the step tells which edge is the far one. Past it the slot is emptied and,
    // unless the game is over, refilled after 1 to 5 seconds.
    if ((step > 0 && g->x > end) || (step < 0 && g->x < end)) {
      cancel_transition(rock);
      tail_move(g, false);
      g->remove_self();
      items->erase(g->name);
      if (!over)
        add_timer("fish_restart" + idx(i), random_int(1000, 5000), [w, i](platform::anim::TimerEvent&) {
          if (auto g2 = w.lock()) g2->new_bg_fish(i);
        });
    }
  }
}

// The rows run from far to near: later waves are larger, lower, faster and at least as opaque,
// which gives the water depth.
void FishNinja::new_wave(int i) {
  const Screen sc = screen();
  static const struct {
    float scale, depth, alpha, speed;
    bool mirrored;
  } rows[5] = {{0.3f, 8, 0.75f, 0.75f, false},
               {0.5f, 20, 0.8f, 1, true},
               {0.7f, 42, 0.8f, 1.25f, false},
               {0.8f, 68, 0.95f, 1.5f, true},
               {1, 98, 1, 1.75f, false}};
  const auto& r = rows[std::clamp(i, 1, 5) - 1];
  auto wv = display::new_image((*groups)["waves_layer"].get(), std::string(kFolder) + "fn_water_wave.png", 217, 32);
  wv->name = "wave" + idx(i);
  wv->x = static_cast<float>(random_int(static_cast<int>(sc.left), static_cast<int>(sc.right)));
  wv->y = water_top_ + r.depth;
  wv->xScale = (r.mirrored ? -1.f : 1.f) * r.scale;
  wv->yScale = r.scale;
  wv->alpha = r.alpha;
  (*items)[wv->name] = wv;
  glide_wave(wv, r.speed);
}

// Sends the wave out past one edge, then mirrors it and calls itself for the way back, without end
// while game and wave live. A negative xScale means it travels left.
void FishNinja::glide_wave(const NodePtr& wave, double speed) {
  const Screen sc = screen();
  const float half = 217 * std::fabs(wave->xScale) / 2;
  const bool to_left = wave->xScale < 0;
  // The time does not depend on the distance, so the first trip, which starts somewhere on the
  // screen, is slower than later full crossings. Speed 1.75 gives about 40 to 46 seconds.
  auto p = to(random_int(70000, 80000) / speed, {{"x", to_left ? sc.left - half : sc.right + half}});
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  std::weak_ptr<display::Node> wv = wave;
  p.on_complete = [w, wv, speed](const auto&) {
    auto g = w.lock();
    auto n = wv.lock();
    if (!g || !n) return;
    n->xScale = -n->xScale;
    g->glide_wave(n, speed);
  };
  add_transition(wave->name, wave, p);
}

// Measures a stroke over the reeds from its first moved point. Beyond 40 units on either axis the
// reed sways and the start is forgotten, so a long stroke can sway it again. A move of dx 50, dy
// 10 over reed 1 leans it by 6 across and 0 down.
bool FishNinja::reed_touch(int reed, const display::TouchEvent& e) {
  const std::string key = "reed_start" + idx(reed);
  if (e.phase == "moved") {
    if (!fields.contains(key)) {
      fields[key] = {e.x, e.y};
    } else {
      const float dx = e.x - fields[key][0].get<float>(), dy = e.y - fields[key][1].get<float>();
      if (std::fabs(dx) > 40 || std::fabs(dy) > 40) {
        // The left reed leans further left, the right one further right.
        float ox = 0, oy = 0;
        if (dx < -15) ox = reed == 1 ? -8.f : -6.f;
        if (dx > 15) ox = reed == 1 ? 6.f : 8.f;
        if (dy < -15) oy = -4;
        if (dy > 15) oy = 4;
        sway_reed(reed, ox, oy);
        fields.erase(key);
      }
    }
  }
  // The stroke goes on beneath.
  return false;
}

void FishNinja::sway_reed(int reed, float dx, float dy) {
  auto it = items->find("reeds" + idx(reed));
  if (it == items->end()) return;
  NodePtr r = it->second;
  // The top corners (first and fourth) lean, swing back, lean a fifth and settle.
  struct Step {
    double ms, share;
  };
  // Pairs of duration and share of the lean: with dx 8 the corners go to 8, 0, 1.6 and 0, in 580
  // ms altogether.
  auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{{160, 1}, {140, 0}, {150, 0.2}, {130, 0}});
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  std::weak_ptr<std::function<void(std::size_t)>> weak_run = run;
  *run = [w, r = std::weak_ptr<display::Node>(r), steps, dx, dy, reed, weak_run](std::size_t k) {
    auto g = w.lock();
    auto node = r.lock();
    auto again = weak_run.lock();
    if (!g || !node || !again || k >= steps->size()) return;
    const double f = (*steps)[k].share;
    auto p = to((*steps)[k].ms, {{"path.x1", dx * f}, {"path.y1", dy * f}, {"path.x4", dx * f}, {"path.y4", dy * f}},
                "outSine");
    p.on_complete = [again, k](const auto&) { (*again)(k + 1); };
    g->add_transition("reed_sway" + idx(reed), node, p);
  };
  // The stored pointer keeps the chain alive, since the function holds itself weakly; a new sway
  // of the same reed replaces it.
  sways_[reed] = run;
  (*run)(0);
}

// Drives a stroke from press to release. While the game is paused or over, or strokes are switched
// off, the event is consumed without effect.
bool FishNinja::touch(const display::TouchEvent& e) {
  if (!stroke_on_ || paused || over) return true;
  if (e.phase == "began") {
    trail_point = display::Vec2{e.x, e.y};
    // Arms one swish per stroke: the first move plays it and disarms it, so a press without
    // movement stays silent.
    fields["cut_sound_armed"] = true;
    // Mended: a stroke that ended during a pause (the eel's shock) kept its last point and entry points,
    // and the next stroke's first step cut every fish on the line back to where the old one stopped.
    previous_swipe.reset();
    for (auto& c : (*layers)["game_layer"]->children()) c->fields.erase("startcoords");
  } else if (e.phase == "moved") {
    // A move can arrive without a press, as when a finger stays down through a pause; the trail
    // then begins at this very point.
    if (!trail_point) trail_point = display::Vec2{e.x, e.y};
    if (fields.value("cut_sound_armed", false)) {
      fields["cut_sound_armed"] = false;
      sound("ninja_cut" + idx(random_int(1, 4)));
    }
    trail(trail_point->x, trail_point->y, e.x, e.y);
    trail_point = display::Vec2{e.x, e.y};
    check_items_to_slice(e.x, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    previous_swipe.reset();
    trail_point.reset();
    for (auto& c : (*layers)["game_layer"]->children()) c->fields.erase("startcoords");
    fields.erase("reed_start1");
    fields.erase("reed_start2");
  }
  return true;
}

// Draws one step of the swipe as a wide yellow line under a thin white one, each with a dot at its
// end to round the joint. All of it shrinks for 250 ms and is then removed.
void FishNinja::trail(float x0, float y0, float x1, float y1) {
  for (auto [layer, colour, width, dot] : {std::tuple{"line_bottom", display::Color{1, 1, 0, 1}, 4.f, 2.f},
                                           std::tuple{"line_top", display::Color{1, 1, 1, 1}, 2.f, 1.f}}) {
    auto l = display::new_line((*groups)[layer].get(), x0, y0, x1, y1);
    l->strokeColor = colour;
    l->strokeWidth = width;
    auto d = display::new_circle((*groups)[layer].get(), x1, y1, dot);
    d->fill = display::Paint::solid(colour);
    // A fresh number for each pair keeps the keys unique, so overlapping trail pieces do not
    // replace each other's timers and transitions.
    const int k = ++serial_;
    add_transition("trail_line" + idx(k), l, to(250, {{"strokeWidth", 1}}));
    add_transition("trail_dot" + idx(k), d, to(250, {{"xScale", 0.01}, {"yScale", 0.01}}));
    std::weak_ptr<display::Node> wl = l, wd = d;
    add_timer("trail" + idx(k), 250, [wl, wd](platform::anim::TimerEvent&) {
      if (auto a = wl.lock()) a->remove_self();
      if (auto b = wd.lock()) b->remove_self();
    });
  }
}

// Cuts a fish in one of two ways: a slow stroke must enter its core and then travel far enough,
// while a long jump between two events cuts whatever it passes over.
void FishNinja::check_items_to_slice(float x, float y) {
  bool long_cut = false;
  // Works on a copy, because slice_item() inserts the halves into this same layer during the loop.
  std::vector<NodePtr> list(((*layers)["game_layer"])->children().begin(), ((*layers)["game_layer"])->children().end());
  for (auto& c : list) {
    if (!c->fields.value("can_slice", false)) continue;
    const FishType& t = fish_type(c->fields.value("fish_index", 1));
    const float s = c->fields.value("size", 1.f), W = fish_width(t), H = t.height;
    // The core reaches 0.375 of the scaled width to either side and a third of the scaled height
    // up and down, so grazing the outline does not start a cut.
    const bool in_core = std::fabs(x - c->x) < 0.375f * W * s && std::fabs(y - c->y) < H * s / 3;
    if (in_core || c->fields.contains("startcoords")) {
      // The entry point is kept in the fish's own coordinates, so its flight and turning do not
      // make an old point slide. Once entered, the fish is followed even outside the core.
      const auto p = c->content_to_local(x, y);
      if (!c->fields.contains("startcoords")) c->fields["startcoords"] = {p.x, p.y};
      const float sx = c->fields["startcoords"][0], sy = c->fields["startcoords"][1];
      // The stroke must travel two thirds of the scaled height: 30 for a height of 90 at size 0.5.
      if (std::hypot(p.x - sx, p.y - sy) > 2 * H * s / 3) slice_item(c);
    } else if (previous_swipe &&
               long_step_cuts(previous_swipe->x, previous_swipe->y, x, y, c->x, c->y, W * s / 2)) {
      slice_item(c);
      long_cut = true;
    }
  }
  // After a jump has cut something the memory is cleared, so the next event has no earlier point
  // to form a long step with.
  if (long_cut) previous_swipe.reset();
  else previous_swipe = display::Vec2{x, y};
}

// Turns a whole fish into two flying halves. The group stays behind without a body, to carry the
// slash and the count that wall_contact() keeps.
void FishNinja::slice_item(const NodePtr& group) {
  const double now_ms = now();
  // Several fish cut at nearly the same moment share one sound, as a new one needs 100 ms since
  // the last.
  if (now_ms - last_slice_sound_ >= 100) {
    last_slice_sound_ = now_ms;
    sound("ninja_slice" + idx(random_int(1, 4)));
  }
  // Prevents a second cut and also tells wall_contact() that this fish now counts by halves.
  group->fields["can_slice"] = false;
  physics::world().remove_body(*group);
  if (auto drops = particles::find_emitter("FishDropsEmitter" + idx(group->fields.value("fish_count", 0)))) drops->stop();
  // Has to come before the halves are moved out: it makes them visible and stops the eel's tail by
  // looking for them among the group's children.
  fish_cut_effect(group);
  const int n = group->fields.value("fish_count", 0);
  const int type = group->fields.value("fish_index", 1);
  const float s = group->fields.value("size", 1.f);
  group->fields["remove_count"] = 0;
  const bool faces_left = group->xScale > 0;
  for (const char* half : {"_head", "_tail"}) {
    const bool is_head = std::string(half) == "_head";
    NodePtr img;
    for (auto& ch : group->children())
      if (ch->name == (is_head ? "fish_1" : "fish_2")) img = ch;
    if (!img) continue;
    // The place on screen is read while the half is still in the group; afterwards its coordinates
    // refer to the layer.
    const auto p = img->local_to_content(0, 0);
    img->remove_self();
    (*layers)["game_layer"]->insert(img);
    img->x = p.x;
    img->y = p.y;
    img->rotation = group->rotation;
    img->xScale = group->xScale;
    img->yScale = group->yScale;
    img->isVisible = true;
    img->fields["fish_count"] = n;
    (*items)[group->name + half] = img;
    physics::BodyDef def;
    physics::FixtureDef f;
    f.shape = physics::Shape::box(img->width() * s, img->height() * s);
    f.density = group->fields.value("fish_density", 1.f);
    f.friction = 0;
    f.bounce = 0.1f;
    f.filter = fish_filter();
    def.fixtures = {f};
    if (auto body = physics::world().add_body(img, def)) {
      // The halves fly apart, the head the way the fish faces and the tail the other way. A
      // left-facing head gets -1, its tail 1; sideways 200 at size 0.5 gives a push of 10.
      const float towards = (is_head == faces_left) ? -1.f : 1.f;
      const int up = random_int(20, 30);
      const int sideways = random_int(150, 250);
      body->apply_linear_impulse(towards * sideways / 10.f * s, -up * s);
    }
  }
  (void)type;
}

// Shows the cut and settles its result. Type 6 takes the early branch with flash and lost life;
// the other types get slash, particles, combo and score.
void FishNinja::fish_cut_effect(const NodePtr& group) {
  const int type = group->fields.value("fish_index", 1);
  const int n = group->fields.value("fish_count", 0);
  const float s = group->fields.value("size", 1.f);
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  if (type == 6) {
    for (int k = 1; k <= 3; ++k) {
      // In the eel's own group: its left end, middle and right end, each a
      // quarter of the slash's width inside.
      auto sl = display::new_image(group.get(), std::string(kRecycle) + "slash.png", 141, 133);
      sl->name = "slash" + idx(k);
      sl->xScale = sl->yScale = 0.6f;
      sl->rotation = static_cast<float>(random_int(1, 360));
      sl->x = (k - 2) * (fish_width(fish_type(6)) / 2 - 141 * 0.6f / 4);
      std::weak_ptr<display::Node> ws = sl;
      auto p = to(100, {{"alpha", 0}});
      p.on_complete = [ws](const auto&) {
        if (auto a = ws.lock()) a->remove_self();
      };
      add_transition("eel_slash" + idx(++serial_), sl, p);
    }
    tail_move(group, false);
    flash_effect();
    combo = 1;
    return;
  }
  auto sl = display::new_image(group.get(), std::string(kRecycle) + "slash.png", 141, 133);
  sl->name = "slash";
  sl->blend = display::BlendMode::Add;
  sl->rotation = static_cast<float>(random_int(1, 360));
  sl->alpha = 0.5f;
  sl->xScale = sl->yScale = 0.001f;
  // The slash grows, holds 150 ms and fades: left on, it would hang where the fish was cut.
  auto grow = to(100, {{"xScale", 1}, {"yScale", 1}});
  std::weak_ptr<display::Node> wsl = sl;
  grow.on_complete = [w, wsl, n](const auto&) {
    auto g = w.lock();
    auto slash = wsl.lock();
    if (!g || !slash) return;
    auto fade = to(100, {{"alpha", 0}});
    fade.delay = 150;
    fade.on_complete = [wsl](const auto&) {
      if (auto a = wsl.lock()) a->remove_self();
    };
    g->add_transition("slash_grow" + idx(n), slash, fade);
  };
  add_transition("slash_grow" + idx(n), sl, grow);
  const FishType& t = fish_type(type);
  // The particle type is shared by all bursts, so it is fitted to this fish before the emitter is
  // made.
  if (auto ft = particles::find_type("FishCut")) {
    ft->set_property("images", nlohmann::json::array({std::string(kFolder) + "fn_fish" + idx(type) + "_particle.png"}));
    ft->settings.imageWidth = t.particle_w;
    ft->settings.imageHeight = t.particle_h;
    ft->settings.emissionRadius = 30 * s;
  }
  const std::string em_name = "FishCutEmitter" + idx(n);
  if (auto em = particles::create_emitter(em_name, group->x, group->y, 0, false, false)) {
    (*layers)["particles_layer"]->insert(em);
    em->attach("FishCut", 40, 80);
    em->start();
    // A platform stand-in: the library's emitters do not remove themselves; this one goes once its burst has lived.
    add_timer("cut_emitter" + idx(n), 900, [em_name](platform::anim::TimerEvent&) { particles::delete_emitter(em_name); });
  }
  for (auto& ch : group->children()) {
    if (ch->name == "fish_sprite") ch->isVisible = false;
    if (ch->name == "fish_1" || ch->name == "fish_2") ch->isVisible = true;
  }
  // A combo_window timer still in the map means the last cut was less than a second ago. The timer
  // is then renewed, so a chain lasts as long as no gap reaches a second.
  if (timers->count("combo_window")) {
    cancel_timer("combo_window");
    ++combo;
  }
  add_timer("combo_window", 1000, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->combo = 1;
  });
  auto* u = ui ? ui() : nullptr;
  if (combo > 1 && u)
    u->set_score_text(std::nullopt, {{"text", std::to_string(combo) + text("mng_combo")}, {"x", group->x},
                                     {"y", group->y + 15}, {"size", 12}, {"fade", 125}, {"distance", 15},
                                     {"play_delay", 250}});
  // Starting from combo 1, three quick cuts give 5, 10 and 15 points, 30 in all.
  score += 5 * combo;
  if (u)
    u->set_score_text(score, {{"inc_score", 5 * combo}, {"x", group->x}, {"y", group->y}, {"size", 16}, {"fade", 125},
                              {"distance", 15}, {"play_delay", 250}});
  // Each scoring cut shortens the wait between throws: at factor 2 the base is 750 ms instead of
  // 1500. Growth ends at about 7.
  if (speed_factor < 6.95) speed_factor += 0.05;
}

// Freezes the game, blinks the screen for about 0.7 seconds, then resumes it and takes a life. The
// flash rectangle is made once and used again.
void FishNinja::flash_effect() {
  const Screen s = screen();
  auto it = items->find("flash");
  NodePtr flash = it == items->end() ? nullptr : it->second;
  if (!flash) {
    flash = display::new_rect((*layers)["effects"].get(), s.cx, s.cy, s.width, 360);
    flash->name = "shock_flash";
    flash->blend = display::BlendMode::Add;
    flash->alpha = 0;
    (*items)["flash"] = flash;
  }
  cancel_timer("shock");
  // Back key and pause button are off during the shock, so the player cannot lift the pause that
  // belongs to it.
  back_key = false;
  auto* u = ui ? ui() : nullptr;
  if (u) u->disable_pause(true);
  // pause_callback() is a toggle, so the state is checked first; calling it on a paused game would
  // set it running.
  if (!paused) pause_callback();
  auto step = std::make_shared<int>(0);
  std::weak_ptr<FishNinja> w = std::static_pointer_cast<FishNinja>(shared_from_this());
  // The shock's timer is made after the pause, so the pause does not hold it.
  platform::anim::TimerHandle h = platform::anim::timers().perform_with_delay(
      700.0 / 9,
      [w, step](platform::anim::TimerEvent&) {
        auto g = w.lock();
        if (!g) return;
        const int k = ++*step;
        auto f = (*g->items)["flash"];
        // Odd steps light the screen and even ones darken it, so step 8 leaves it dark before the
        // game resumes at step 9.
        if (k <= 8) f->alpha = k % 2 == 1 ? 1.f : 0.f;
        if (k == 2) sound("ninja_wrong");
        if (k == 9) {
          g->back_key = true;
          auto* u2 = g->ui ? g->ui() : nullptr;
          if (u2) u2->disable_pause(false);
          if (g->paused) g->pause_callback();
          // The display is given the count from before the loss, so this precedes the decrement.
          // The pause button is enabled further up because death_callback() may have to disable it
          // again.
          if (u2) u2->decrease_lives(g->lives);
          --g->lives;
          if (g->lives < 1) g->death_callback();
        }
      },
      9);
  (*timers)["shock"] = h;
}

void FishNinja::frame() {
  if (paused) return;
  const Screen s = screen();
  // A copy, since removing a cloud and adding its replacement both change the group's children.
  std::vector<NodePtr> clouds((*groups)["cloud_layer"]->children().begin(), (*groups)["cloud_layer"]->children().end());
  for (auto& c : clouds) {
    c->x -= static_cast<float>(c->fields.value("step", 0.07) * step_factor());
    if (c->x < s.left - 100 - c->width() / 2) {
      const int i = c->fields.value("index", 1);
      c->remove_self();
      new_cloud(i, false);
    }
  }
  move_bg_fish();
}

// Flips the pause for physics, particles, strokes, timers, transitions and sprites together;
// flash_effect() uses it for the shock as well.
void FishNinja::pause_callback() {
  paused = !paused;
  if (paused) {
    physics::world().pause();
    particles::freeze();
  } else {
    physics::world().start();
    particles::wake();
  }
  stroke_on_ = !paused;
  // The shock's own steps are not the game's: they run through the pause.
  auto shock = timers->find("shock");
  std::optional<platform::anim::TimerHandle> held;
  // The shock's handle is taken out of the map while pause() runs and put back after. Were it
  // paused too, the step that ends the pause would not come.
  if (shock != timers->end()) held = shock->second, timers->erase(shock);
  pause(paused);
  if (held) (*timers)["shock"] = *held;
  // The swimming sprites ride in plain groups, out of the object's own pause.
  for (const char* layer : {"game_layer", "bg_fish_layer"}) {
    // game_layer is kept among the layers and bg_fish_layer among the groups, hence the two
    // lookups.
    auto l = layers->count(layer) ? (*layers)[layer] : (*groups)[layer];
    if (!l) continue;
    for (auto& fish : l->children())
      for (auto& part : fish->children())
        if (auto* sp = dynamic_cast<display::Sprite*>(part.get())) paused ? sp->pause() : sp->play();
  }
}

// Ends the throws and the strokes but not the frame loop, so fish in flight, clouds and background
// go on behind the closing display.
void FishNinja::death_callback(const nlohmann::json&) {
  over = true;
  cancel_timer("spawn_timer");
  stroke_on_ = false;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  arcade_parts::show_over(*this, 1000, ui);
}

// Resumes a lost game with one life. Score, combo, speed and fish numbers are left as they were,
// so the pace does not drop back. The spawn timer was cancelled at the loss, so the chain needs
// this new start.
void FishNinja::continue_callback() {
  over = false;
  lives = 1;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  stroke_on_ = true;
  spawn_fish();
}

void FishNinja::teardown() {
  platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
}

std::shared_ptr<FishNinja> new_fish_ninja_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<FishNinja>("minigame_fish_ninja", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<FishNinja>(
      "minigame_fish_ninja", new_fish_ninja_minigame,
      [](minigame_scene_template::Game& hooks, const std::shared_ptr<FishNinja>& game) {
        std::weak_ptr<FishNinja> w = game;
        // The hook holds the game weakly: once the game is gone, or while a shock is running, the
        // back key is refused.
        hooks.back_key_allowed = [w] {
          auto g = w.lock();
          return g && g->back_key;
        };
      });
}

}  // namespace minigame_fish_ninja
