// What the pet finds on the ground: the grilled meal, which the player drags
// to its mouth once cooked, and the flowers it plants.
#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_tween.hpp"
#include "game/town/town_world.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

// Null when the grill is not built or has no food item, so callers have to check.
NodePtr grill_food(World& w) {
  auto it = w.items.find("grill");
  if (it == w.items.end() || !it->second) return nullptr;
  auto f = it->second->items.find("food");
  return f == it->second->items.end() ? nullptr : f->second;
}

// Goes through the store, which may refuse the action, unlike a direct dispatch on the bus.
void gated(const std::string& action) { lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", action}}); }

}  // namespace

// Brings the meal into line with the saved "grill_food_cooked" flag. It can be called repeatedly:
// place and scale are reset each time, while the listener is added once.
void World::show_grill_food() {
  auto food = grill_food(*this);
  if (!food) return;
  const bool cooked = lib_stats::get_game_data("grill_food_cooked", true) == 1;
  food->isVisible = cooked;
  if (!cooked) return;
  // These fields exist only after a first drag. Until then the food still stands where it was
  // built.
  if (food->fields.contains("start_x")) {
    food->x = food->fields["start_x"].get<float>();
    food->y = food->fields["start_y"].get<float>();
  }
  // Undoes the shrinking to 0.25 from the flight into the mouth, so the next meal appears at full
  // size.
  food->xScale = food->yScale = 1;
  if (food->fields.value("meal_touch", false)) return;
  food->fields["meal_touch"] = true;
  std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
  food->isHitTestable = true;
  // The id is kept with the food so that eating can remove this very listener.
  food->fields["meal_listener"] = food->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto w = weak.lock();
    return w ? w->touch_grill_food(e) : false;
  });
}

// Handles one drag from press to release. What must last between the events (grab offset, open
// mouth, whether the meal is wanted) is kept in the food's fields.
bool World::touch_grill_food(const pd::TouchEvent& e) {
  if (!enabled) return true;
  auto food = grill_food(*this);
  if (!food || !food->parent()) return true;
  auto* parent = food->parent();
  auto p = pet.lock();
  // Food and pet may have different parents, so both points are converted to content coordinates
  // before they are compared.
  const auto at = parent->local_to_content(food->x, food->y);
  pd::Vec2 mouth{0, 0};
  if (p) {
    const Json& m = p->coords_mouth;
    mouth = p->local_to_content(m.value("x", 0.f), m.value("y", 0.f) + 15);
  }
  // The distance must be under 50: offsets of 30 and 40 give exactly 50 and do not count. It is
  // taken before a move is applied, so at release it refers to the last dragged position.
  const bool near = p && std::hypot(at.x - mouth.x, at.y - mouth.y) < 50;
  auto& f = food->fields;
  auto back_home = [food] {
    auto t = tween(300, "outSine", {{"x", food->fields.value("start_x", food->x)}, {"y", food->fields.value("start_y", food->y)}});
    t.tag = "food_move";
    anim::transitions().to(food, t);
  };
  if (e.phase == "began") {
    spin(std::nullopt);
    // A flight home may still be running from an earlier release and would pull the food away from
    // the finger.
    anim::transitions().cancel_tag("food_move");
    platform::input::set_focus(food, e.id);
    const auto local = parent->content_to_local(e.x, e.y);
    // Keeps the food from jumping to the finger. Pressed at 100 with the food at 110, dx is 10,
    // and a finger at 150 puts the food at 160.
    f["dx"] = food->x - local.x;
    f["dy"] = food->y - local.y;
    // Stored on the first press only. A later press can catch the food halfway home, and that
    // point must not become its home.
    if (!f.contains("start_x")) {
      f["start_x"] = food->x;
      f["start_y"] = food->y;
    }
    f["mouth_open"] = false;
    // Read once at the press, so the pet gives the same answer while the food is near and when it
    // is released.
    f["not_wanted"] = !lib_stats::health_priority().is_null();
    if (p) p->set_follow_eyes(true);
    return true;
  }
  if (e.phase == "moved") {
    const auto local = parent->content_to_local(e.x, e.y);
    food->x = local.x + f.value("dx", 0.f);
    food->y = local.y + f.value("dy", 0.f);
    lib_object_position::check_object_position(food.get());
    const bool open = f.value("mouth_open", false);
    // Compared with the stored state, so an action is sent when the food crosses the border and
    // not on each move.
    if (near && !open) {
      f["mouth_open"] = true;
      gated(f.value("not_wanted", false) ? "eat_no" : "open_mouth");
    } else if (!near && open) {
      f["mouth_open"] = false;
      gated("idle");
    }
    return true;
  }
  // A cancelled touch ends the drag like a release; otherwise the focus and the following eyes
  // would stay on.
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  if (p) p->set_follow_eyes(false);
  if (!p) {
    back_home();
    return true;
  }
  if (!near) {
    back_home();
    gated("idle");
    return true;
  }
  // check_only asks whether eating is allowed before anything is used up.
  if (!lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "eat"}, {"check_only", true}})) {
    back_home();  // the store has sent the pet's refusal
    return true;
  }
  if (f.value("not_wanted", false)) {
    back_home();
    gated("eat_no");
    return true;
  }
  if (auto* m = sounds::manager()) m->play_sound("suck_food");
  // The store has just agreed to the meal, so the mouth opens without asking again.
  platform::input::bus().dispatch("stats_update", {{"action", "open_mouth"}});
  p->mute();
  // Listener and flag must go together, since show_grill_food() relies on the flag to decide
  // whether to add a listener again.
  food->remove_listener(f.value("meal_listener", std::uint64_t{0}));
  f["meal_touch"] = false;
  // The meal is spent from here on, even if the flight below never finishes.
  lib_stats::set_game_data("grill_food_cooked", nullptr, true);
  platform::input::bus().dispatch("mood_override", Json::object());
  const auto target = parent->content_to_local(mouth.x, mouth.y - 3);
  auto fly = tween(250, "inSine", {{"x", target.x}, {"y", target.y}, {"xScale", 0.25}, {"yScale", 0.25}});
  fly.tag = "food_move";
  std::weak_ptr<pd::Node> wf = food;
  // The effects on the pet are sent when the food arrives, even if its node has gone in the
  // meantime.
  fly.on_complete = [wf](const std::shared_ptr<anim::Animatable>&) {
    if (auto n = wf.lock()) n->isVisible = false;
    platform::input::bus().dispatch(
        "stats_update",
        {{"action", "eat"}, {"effects", {{{"name", "food"}, {"value", 15}}, {{"name", "wc"}, {"value", 1}}}}});
    platform::input::bus().dispatch("daily_challenge", {{"task", "eat_cooked_food"}});
  };
  anim::transitions().to(food, fly);
  return true;
}

// Planting is refused only when a visible flower is too close; without a pet or flowers it is
// allowed.
bool World::can_plant() const {
  auto p = pet.lock();
  if (!p || flowers.empty()) return true;
  const auto at = p->parent() ? p->parent()->local_to_content(p->x, p->y) : pd::Vec2{p->x, p->y};
  for (const auto& n : flowers) {
    auto it = items.find(n);
    // Mended: a flower carried out of view keeps the place it was last drawn at, so only flowers in view crowd the pet.
    if (it == items.end() || !it->second || !it->second->isVisible) continue;
    const auto f = it->second->parent() ? it->second->parent()->local_to_content(it->second->x, it->second->y)
                                        : pd::Vec2{it->second->x, it->second->y};
    // Only the horizontal gap counts. With the pet at 240, a flower at 330 blocks planting and one
    // at 340 does not.
    if (std::fabs(f.x - at.x) < 100) return false;
  }
  return true;
}

// Adds a flower to the world map, lets load_map() build it, puts it in the right layer and makes
// it grow.
void World::spawn_flower_event(const Json&) {
  lib_stats::store().random_animations = nullptr;
  static const char* const flower_ids[] = {"flower_1", "flower_2", "flower_3"};
  const std::string id = flower_ids[std::uniform_int_distribution<int>(0, 2)(globals().random)];
  const std::string name = "flower_" + std::to_string(++flower_counter_);
  // Used as they are when there is no pet to plant beside.
  float angle = -world_zero, offset = weather_spot_offset;
  if (auto p = pet.lock()) {
    const float f = p->xScale < 0 ? -1.f : 1.f;
    calc_char_offset();
    // The flower goes to the side the pet faces, as f is -1 for a mirrored pet.
    angle = char_position(world_zero) + 3.94f * f;
    const auto at = p->parent() ? p->parent()->local_to_content(p->x + 64 * f, p->y - 2) : pd::Vec2{p->x + 64 * f, p->y - 2};
    const auto local = content_to_local(at.x, at.y);
    // Height above the world's circle: a point 1010 from the core with a radius of 1000 gives 10.
    offset = std::hypot(local.x - core_x(), local.y - core_y()) - world_radius;
  }
  world_map.push_back({{"name", name}, {"id", id}, {"kind", "flower"}, {"offset", offset}, {"layer", "flowers"},
                       {"angle", wrap_angle(angle, world_size)}});
  flowers.push_back(name);
  // The object exists only after this call, so the layout and the lookup below have to follow it.
  load_map();
  fix_flowers_layout();
  auto it = items.find(name);
  if (it == items.end() || !it->second) return;
  auto& o = it->second;
  // The built scale is read before it is shrunk, because it is the target of the growth.
  const float sx = o->xScale, sy = o->yScale;
  o->xScale = sx * 0.01f;
  o->yScale = sy * 0.01f;
  auto grow = tween(1000, "outElastic", {{"xScale", sx}, {"yScale", sy}});
  grow.tag = name;
  anim::transitions().to(o, grow);
}

// Sorts flowers behind or in front of the pet by distance from the core. With the pet at 1000, a
// flower at 1005 goes to "flowers", while one at 1000 or 995 goes to "flowers_front".
// vertical_only compares heights alone.
void World::fix_flowers_layout(bool vertical_only) {
  auto p = pet.lock();
  if (!p || flowers.empty() || !layers.count("flowers") || !layers.count("flowers_front")) return;
  // Uses original_y in place of the current y, so a pet lifted off its usual height does not
  // reorder the flowers.
  const auto pc = p->parent() ? p->parent()->local_to_content(p->x, p->original_y) : pd::Vec2{p->x, p->original_y};
  const auto pl = content_to_local(pc.x, pc.y);
  const float pet_depth =
      vertical_only ? std::fabs(pl.y - core_y()) : std::hypot(pl.x - core_x(), pl.y - core_y());
  for (const auto& n : flowers) {
    auto it = items.find(n);
    if (it == items.end() || !it->second) continue;
    auto& f = it->second;
    const float depth = vertical_only ? std::fabs(f->y - core_y()) : f->distance;
    auto& layer = layers[depth > pet_depth ? "flowers" : "flowers_front"];
    if (f->parent() != layer.get()) layer->insert(f);
  }
}

}  // namespace home_zorarerar
