// The world's scenery: the parallax hills, the drifting clouds, the day and
// night colours and the darkness zones along the circle.
#include <cmath>
#include <random>

#include "platform/math/random.hpp"

#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "game/town/town_sky.hpp"
#include "game/town/town_tween.hpp"
#include "game/town/town_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/kit/kit.hpp"
#include "platform/input/touch.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

// Single precision keeps the angle arithmetic in float; degrees are turned to radians with it only
// at the sine and cosine calls.
constexpr float kPi = 3.14159265358979f;

// One parallax layer: its picture, its turning speed relative to the other layers, and the tints
// that paint_hills and fade_hills move between.
struct HillDef {
  const char* image;
  float speed;
  pd::Color day, night;
};
// The order is binding: entry j - 1 belongs to the display layer "hills_j", and each hill keeps j
// in its "layer" field to find its tints again. The falling speeds make the parallax: at walking
// pace the first layer turns 2.9 * 0.044 = 0.1276 degrees per unit of f, the third 0.1188, both
// times speed_scale().
const HillDef hill_defs[] = {
    {"images/zorarerar/nature/w_hills_1.png", 2.9f, {132 / 255.f, 235 / 255.f, 185 / 255.f, 1},
     {170 / 255.f, 153 / 255.f, 198 / 255.f, 1}},
    {"images/zorarerar/nature/w_hills_2.png", 2.8f, {148 / 255.f, 240 / 255.f, 235 / 255.f, 1},
     {195 / 255.f, 162 / 255.f, 201 / 255.f, 1}},
    {"images/zorarerar/nature/w_hills_3.png", 2.7f, {199 / 255.f, 252 / 255.f, 255 / 255.f, 1},
     {199 / 255.f, 168 / 255.f, 183 / 255.f, 1}},
};
struct CloudDef {
  const char* image;
  float w, h;
};
const CloudDef cloud_defs[] = {{"images/zorarerar/nature/w_cloud_1.png", 77, 18},
                            {"images/zorarerar/nature/w_cloud_2.png", 39, 15},
                            {"images/zorarerar/nature/w_cloud_3.png", 56, 20}};

// The game's random source, so a seeded run replays the town's draws.
using kit::random_int;

}  // namespace

// Angle 0 is the top of the circle and positive angles go clockwise: 0 gives (core_x, core_y -
// distance), 90 gives (core_x + distance, core_y). The rotation equals the angle, so a picture
// stands upright on the rim, and move_hills and move_clouds can read a node's place back from its
// rotation.
void put_on_circle(pd::Node& n, float angle, float distance) {
  n.x = core_x() + distance * std::cos((angle - 90) * kPi / 180);
  n.y = core_y() + distance * std::sin((angle - 90) * kPi / 180);
  n.rotation = angle;
}

NodePtr World::load_land() {
  auto ground = pd::new_image(layers["land"].get(), "images/zorarerar/nature/w_world.png", 704, 140);
  // The developer's town-strip export finds the picture by the name "ground".
  ground->name = "ground";
  ground->anchorY = 1;
  ground->x = core_x();
  // The bottom edge rests at the top of the circle of radius world_radius - hills_depth, the same
  // circle the hills stand on.
  ground->y = core_y() + hills_depth - world_radius;
  // The listener lives on a node of the world, so it holds the world weakly; once the world is
  // gone, touches go unhandled. The world must already be owned by a shared_ptr when this runs.
  std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
  ground->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (auto w = weak.lock()) return w->touch(e);
    return false;
  });
  return ground;
}

// Each layer gets two copies, one at the top and one hills_angle further on, so that one still
// covers the view while move_hills sends the other round.
void World::load_hills() {
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const HillDef& d = hill_defs[j - 1];
      auto img = pd::new_image(layers["hills_" + std::to_string(j)].get(), d.image, 633, 165);
      img->name = "hills_" + std::to_string(j) + "_" + std::to_string(i);
      img->anchorY = 1;
      img->fields["speed"] = d.speed * speed_scale();
      img->fields["layer"] = j;
      img->fields["distance"] = world_radius - hills_depth;
      put_on_circle(*img, (i - 1) * hills_angle, world_radius - hills_depth);
      img->tint = night ? d.night : d.day;
      hills.push_back(img);
    }
  }
}

void World::move_hills(float f) {
  if (!is_spinning) return;
  float k = 0.044f;
  // A world turned other than by walking scales the hills with spin_factor; a running pet scales
  // them by the ratio of running to walking speed.
  if (!is_walking) k *= spin_factor;
  else if (is_running) k *= run_speed / walk_speed;
  for (auto& h : hills) {
    float r = h->rotation;
    // Only the border on the side of travel is tested. A hill slightly past the other border after
    // a change of direction is thus already on its way back in and must not jump.
    if (direction == -1 && r > hills_angle) r = -hills_angle;
    if (direction == 1 && r < -hills_angle) r = hills_angle;
    r -= direction * h->fields.value("speed", 0.f) * k * f;
    put_on_circle(*h, r, world_radius - hills_depth);
  }
}

// An instant call, or a repeat during a fade, drops the fade and lands on the final tints. The
// night flag is set first because fade_hills picks its target from it.
void World::paint_hills(bool at_night, bool instant) {
  const bool changed = night != at_night;
  night = at_night;
  hill_fade_.reset();
  // Mended: a repeat of the daytime already shown only refreshes the colours; its flyers stay and spawning does not pause.
  if (instant || !changed) {
    for (auto& h : hills) {
      const int j = h->fields.value("layer", 1);
      h->tint = at_night ? hill_defs[j - 1].night : hill_defs[j - 1].day;
    }
    city_lights();
    return;
  }
  // The colours fade over 750 ms; the city lights up as night ends the fade
  // and goes dark as day begins it.
  hill_fade_ = platform::anim::timers().now();
  // The fade starts from the colour shown now, so a change of daytime during
  // a fade carries on from where that fade stood.
  for (auto& h : hills) h->fields["fade_from"] = {h->tint.r, h->tint.g, h->tint.b};
  if (!at_night) city_lights();
  // The flyers of the other daytime leave.
  birds_change_daytime(at_night ? "bird" : "ufo");
}

// Does nothing unless paint_hills has started a fade. The last step runs with t = 1, so the target
// tint is reached before the fade is cleared.
void World::fade_hills() {
  if (!hill_fade_) return;
  const double t = std::clamp((platform::anim::timers().now() - *hill_fade_) / 750.0, 0.0, 1.0);
  // Ease in towards night, out towards day.
  const float k = static_cast<float>(night ? t * t : std::sin(t * kPi / 2));
  for (auto& h : hills) {
    const HillDef& d = hill_defs[h->fields.value("layer", 1) - 1];
    pd::Color from = night ? d.day : d.night;
    if (const Json& f = h->fields.value("fade_from", Json()); f.is_array() && f.size() == 3)
      from = {f[0].get<float>(), f[1].get<float>(), f[2].get<float>(), 1};
    const pd::Color& to = night ? d.night : d.day;
    h->tint = {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k, 1};
  }
  if (t < 1) return;
  hill_fade_.reset();
  if (night) city_lights();
}

// Reads the daytime from the game data, not from the world's night flag, so that value must be up
// to date before the call. A sprite already in the wanted sequence is left alone, which keeps its
// animation from restarting.
void World::city_lights() {
  const std::string want = lib_stats::get_game_data("night") == 1 ? "night" : "day";
  for (const auto& n : city) {
    auto it = items.find(n);
    if (it == items.end() || !it->second || !it->second->items.count("city")) continue;
    auto* sprite = dynamic_cast<pd::Sprite*>(it->second->items["city"].get());
    if (!sprite || sprite->sequence() == want) continue;
    sprite->set_sequence(want);
    sprite->play();
  }
}

// An object that already has a daylight handler keeps it, and one without a matching layer gets
// none.
void install_daylight_look(const MapObjectPtr& o, bool at_night) {
  if (!o || o->on_change_daylight) return;
  const bool lamp = o->id == "street_light";
  const std::string layer = lamp ? "lamp_on" : "night";
  // The object layer of that name, else a named group of a layer.
  NodePtr shade;
  for (const auto* m : {&o->layers, &o->groups, &o->items})
    if (auto it = m->find(layer); !shade && it != m->end()) shade = it->second;
  if (!shade) return;
  // The handler is stored in the object itself, so owning pointers here would form a cycle and
  // keep the object alive.
  std::weak_ptr<pd::Node> weak = shade;
  std::weak_ptr<MapObject> wo = o;
  o->on_change_daylight = [weak, wo, lamp](bool dark, bool instant) {
    auto l = weak.lock();
    if (!l) return;
    // The flag changes at once, while the lamp's glow takes two seconds to follow.
    if (auto obj = wo.lock(); obj && lamp) obj->fields["light_on"] = dark;
    const float to = dark ? 1.f : 0.f;
    // Tags are global to the transition manager: the layer's address keeps each
    // object's "switch" or "set_darkness" fade its own.
    const std::string tag = (lamp ? "switch_" : "set_darkness_") + std::to_string(reinterpret_cast<std::uintptr_t>(l.get()));
    // A fade still running towards the other daytime would compete for the same alpha.
    platform::anim::transitions().cancel_tag(tag);
    if (instant) {
      l->alpha = to;
      return;
    }
    auto t = tween(lamp ? 2000 : 1000, lamp ? "inSine" : (dark ? "inQuad" : "outSine"), {{"alpha", to}});
    t.tag = tag;
    platform::anim::transitions().to(l, t);
  };
  // Brings a newly built object in line with the current daytime without a visible fade.
  o->on_change_daylight(at_night, true);
}

// Switching off also forgets the last place and daytime, so the next call with true looks the
// sound up afresh even if the world has not turned.
void World::ambient_sound(bool on) {
  if (!on) {
    if (ambient_channel_) platform::audio::stop(*ambient_channel_);
    ambient_channel_.reset();
    curr_ambient.clear();
    last_ambient_at_.reset();
    last_ambient_night_.reset();
    return;
  }
  // The map position at the top of the circle: with a world_size of 360, a world_zero of 30 gives
  // -30 and so 330.
  float p = -world_zero;
  if (p < 0) p += world_size;
  const bool dark = lib_stats::get_game_data("night") == 1;
  if (last_ambient_at_ && *last_ambient_at_ == p && last_ambient_night_ == dark) return;
  last_ambient_at_ = p;
  last_ambient_night_ = dark;
  std::string want;
  for (std::size_t i = 0; i < ambient.size(); ++i) {
    // Zones must be sorted by angle: each ends where the next begins, the last at world_size. A
    // position before the first zone, or a zone without a sound for this daytime, leaves the
    // wanted name empty.
    const float next = i + 1 < ambient.size() ? ambient[i + 1].angle : world_size;
    if (ambient[i].angle <= p && p < next) {
      const Json& v = ambient[i].value;
      const char* key = dark ? "night" : "day";
      want = v.is_object() && v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : "";
      break;
    }
  }
  // Neighbouring zones with the same sound let the loop play on across their border.
  if (want == curr_ambient) return;
  switch_loop(ambient_channel_, want, 1500);
  curr_ambient = want;
}

void World::change_daylight(bool at_night, bool instant) {
  for (auto& [n, o] : items)
    if (o && o->on_change_daylight) o->on_change_daylight(at_night, instant);
}

// Draws of 3 and 4 put the cloud at cloud_radius + 34.
float World::set_cloud_distance() {
  // Tens, then units: one draw after the other, in the same order on every compiler.
  const int tens = random_int(0, 5);
  const int units = random_int(0, 5);
  return cloud_radius + 10 * tens + units;
}

void World::load_clouds() {
  // One direction is drawn for the whole sky. This draw and those for picture, height and speed
  // must keep their order, or a seeded run gives another sky.
  const int d = random_int(0, 1) ? 1 : -1;
  clouds_speed_factor = 1;
  for (int i = 1; i <= cloud_count; ++i) {
    const CloudDef& def = cloud_defs[random_int(0, 2)];
    auto c = pd::new_image(layers["clouds"].get(), def.image, def.w, def.h);
    c->name = "cloud_" + std::to_string(i);
    const float dist = set_cloud_distance();
    c->fields["distance"] = dist;
    c->fields["speed"] = speed_scale() * d * random_int(1, 10) / 500.f;
    // Clouds start 6 degrees apart from the left border, the third at -cloud_angle + 12.
    put_on_circle(*c, -cloud_angle + 6 * (i - 1), dist);
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    std::weak_ptr<pd::Node> wc = c;
    c->isHitTestable = true;
    c->add_touch_listener([weak, wc](const pd::TouchEvent& e) {
      auto w = weak.lock();
      auto cl = wc.lock();
      return w && cl ? w->on_cloud_touch(*cl, e) : false;
    });
    clouds.push_back(c);
  }
}

bool World::on_cloud_touch(pd::Node& c, const pd::TouchEvent& e) {
  if (!enabled) return true;
  auto& f = c.fields;
  auto p = pet.lock();
  const auto local = content_to_local(e.x, e.y);
  if (e.phase == "began") {
    platform::input::set_focus(std::static_pointer_cast<pd::Node>(c.shared_from_this()), e.id);
    const float before = clouds_speed_factor;
    f["factor_before"] = before;
    f["new_factor"] = before;
    // Halts the whole sky while a cloud is held; "skip_update" also leaves the held one to the
    // finger.
    clouds_speed_factor = 0;
    f["skip_update"] = true;
    f["last_x"] = c.x;
    // Keeps the grabbed point under the finger, so the cloud does not jump to be centred on it.
    f["offset"] = c.x - local.x;
    if (p) p->set_follow_eyes(true);
    return true;
  }
  if (!f.value("skip_update", false)) return true;
  if (e.phase == "moved") {
    const float old_x = c.x, old_rotation = c.rotation;
    c.x = local.x + f.value("offset", 0.f);
    const auto fixed = fix_position(c, f.value("distance", cloud_radius));
    const float speed = f.value("speed", 0.f);
    // The drag as a multiple of the cloud's own speed: from 10 to 12 degrees at speed 0.01 gives
    // 200, and move_clouds applies that factor to the other clouds.
    const float factor = speed != 0 ? (fixed.second - old_rotation) / speed : 0.f;
    // The other clouds move with the held one only on frames with a move.
    clouds_speed_factor = factor;
    pending_cloud_factor = 0.f;
    if (c.x != old_x) {
      f["dir"] = old_x - c.x < 0 ? -1 : 1;
      // Kept only when the cloud really moved, so a motionless event before the release does not
      // wipe out the swing.
      f["new_factor"] = factor;
    }
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  float factor = f.value("new_factor", 1.f);
  if (!std::isfinite(factor)) factor = f.value("factor_before", 1.f);
  // A slow release still leaves a factor of 1 or -1, so the sky drifts on instead of nearly
  // stopping.
  if (std::fabs(factor) < 1) factor = static_cast<float>(f.value("dir", 1));
  factor = std::clamp(factor, -250.f, 250.f);
  clouds_speed_factor = factor;
  // Replaces the zero left by the last move, which would otherwise stop the clouds after the next
  // step.
  pending_cloud_factor = factor;
  f["skip_update"] = false;
  if (p) p->set_follow_eyes(false);
  return true;
}

void World::move_clouds(float f) {
  // The second test asks whether a factor is waiting, not what it is; a waiting zero still has to
  // be taken over below.
  if (clouds_speed_factor == 0 && !pending_cloud_factor) return;
  if (clouds_speed_factor != 0) {
    for (auto& c : clouds) {
      if (c->fields.value("skip_update", false)) continue;
      float r = c->rotation;
      const float a = angle_from_core(c->x, c->y);
      float dist = c->fields.value("distance", cloud_radius);
      if (a > cloud_angle || a < -cloud_angle) {
        // Crossing keeps the overshoot: with a cloud_angle of 30, a cloud at 31 comes back at -29.
        // The new height is drawn here, at the border, so no cloud changes height midway.
        r += a > cloud_angle ? -2 * cloud_angle : 2 * cloud_angle;
        dist = set_cloud_distance();
        c->fields["distance"] = dist;
      }
      r += c->fields.value("speed", 0.f) * f * clouds_speed_factor + speed;
      put_on_circle(*c, r, dist);
    }
  }
  if (pending_cloud_factor) {
    clouds_speed_factor = *pending_cloud_factor;
    pending_cloud_factor.reset();
  } else if (std::fabs(clouds_speed_factor) > 1) {
    // A throw fades by 5 percent a step and settles at 1 or -1, keeping its direction; from the
    // limit of 250 that takes 108 such steps.
    clouds_speed_factor *= 0.95f;
    if (std::fabs(clouds_speed_factor) < 1) clouds_speed_factor = clouds_speed_factor < 0 ? -1.f : 1.f;
  }
}

// Returns true only when darkness_value has changed, so the caller can skip repainting; a world
// that has not turned returns early.
bool World::check_darkness() {
  float p = -world_zero;
  if (p < 0) p += world_size;
  if (last_darkness_at_ && *last_darkness_at_ == p) return false;
  last_darkness_at_ = p;
  float v = 1;
  for (std::size_t i = 0; i < darkness.size(); ++i) {
    const float start = darkness[i].angle;
    const float next = i + 1 < darkness.size() ? darkness[i + 1].angle : world_size;
    if (!(start <= p && p < next)) continue;
    const float value = darkness[i].value.is_number() ? darkness[i].value.get<float>() : 1.f;
    v = value;
    // The circle closes, so the zone before the first is the last one.
    const Zone& prev = i == 0 ? darkness.back() : darkness[i - 1];
    const float prev_value = prev.value.is_number() ? prev.value.get<float>() : 1.f;
    // Blends over the first 20 units of a zone, for neighbours valued 0 and 1. Entering 1 from 0,
    // it gives 0 at the border, 0.25 after 5 units and 1 after 20; entering 0 from 1, it gives 1,
    // 0.75 and 0.
    if (p <= start + 20 && prev_value != value) v = std::fabs(value - (20 - std::fabs(start - p)) / 20);
    break;
  }
  v = std::clamp(v, 0.f, 1.f);
  if (v == darkness_value) return false;
  darkness_value = v;
  return true;
}

}  // namespace home_zorarerar
