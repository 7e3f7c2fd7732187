// A room window: frame, outside view by time of day, the town's rain or snow
// behind a masked pane, and the roller blind whose position is the room's
// darkness.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
// Stacks a window from four layers and keeps its pictures in `items`, so that each can be replaced
// by key. The view setters swap the outside picture and then call set_weather, which rebuilds the
// rain or snow and the dimming from nothing. The blind's state is `cover_pos`, written by
// set_cover and read by get_light; a drag changes it through set_cover, while the bounce after
// release moves only the picture. Callbacks tell the owner of the window about the drag.
constexpr float kPane = 108, kHalf = 54;
const std::string kRecycle = "images/home/home_recycle/";
const std::string kWeather = "images/zorarerar/weather/";

using kit::play;

void mask_with_cover(Node& layer) {
  const bool hd = std::string(pd::stage().metrics().image_suffix()) == "-hd";
  auto tex = pd::load_texture(kRecycle + (hd ? "window_cover_mask-hd.png" : "window_cover_mask.png"));
  layer.set_mask(tex);
  // A platform stand-in: a mask texture already counts its pixels per point, so the half scale of the "-hd" mask is undone by its pixel scale.
  if (auto* m = layer.mask_props()) m->xScale = m->yScale = (hd ? 0.5f : 1.0f) * tex->pixel_scale;
}

void put_view(Window& w, const Json* entry, bool mirrored) {
  // The old view goes before the entry is checked, so an unknown id leaves the pane empty instead
  // of showing the last view.
  w.destroy_item("view");
  if (!entry) return;
  auto img = new_def_image(*entry, (*w.layers)["back"].get());
  if (!img) return;
  img->name = "view";
  if (mirrored) img->xScale = -img->xScale;
  (*w.items)["view"] = img;
}
}  // namespace

// Scales the file's particle count to the 90-wide source that set_weather uses, so the rain keeps
// its density. With 500 particles over 450 the result is 500 * 90 / 450 = 100; 20 over 600 gives
// 3, which is raised to the floor of 10.
int window_rain_count(const Json& def) {
  const double maxp = def.value("maxParticles", 0.0);
  const Json var = def.value("sourcePositionVariancex", Json());
  // Mended: without a source width to spread over (the share would divide by 0), the file's own count stands.
  if (!var.is_number() || var.get<double>() <= 0) return std::max(10, static_cast<int>(maxp));
  return std::max(10, static_cast<int>(std::ceil(maxp * 90 / var.get<double>())));
}

std::shared_ptr<Window> new_window(WindowParams params) {
  auto w = std::make_shared<Window>();
  w->def_name = "window";
  w->def = home_lib_inventory_def::catalog("window");
  w->name = "window";
  w->kind = params.kind;
  // Layers stack in this order: weather lies over the view, the blind over the weather, and the
  // frame, which set() puts in "middle", over them all.
  for (const char* l : {"back", "particles", "cover", "middle"}) w->add_layer(l);
  w->options = params;
  w->options.group = nullptr;
  w->set(params.id);
  auto cover = (*w->layers)["cover"];
  mask_with_cover(*cover);
  auto touch = pd::new_rect(cover.get(), 0, 0, kPane, kPane);
  touch->name = "cover_touch";
  touch->isVisible = true;
  // Invisible but still hit-testable. It covers the whole pane and stays put, so the blind can be
  // grabbed even when it is rolled up.
  touch->alpha = 0;
  touch->isHitTestable = true;
  (*w->items)["cover_touch"] = touch;
  auto blind = pd::new_image(cover.get(), kRecycle + "window_cover.png", kPane, kPane);
  blind->name = "cover";
  // Anchored at its bottom edge, so y is where the blind ends: -54 is the top of the pane and
  // fully open, 0 is halfway, 54 is fully closed.
  blind->anchorY = 1;
  (*w->items)["cover"] = blind;
  w->set_cover(0);
  if (params.x) w->x = *params.x;
  if (params.y) w->y = *params.y;
  if (params.cover_y) w->set_cover(*params.cover_y);
  if (params.group) params.group->insert(w);
  w->listen_touch(touch);
  w->enabled = true;
  const std::string kind = w->kind;
  // Captures the kind by value and not the window, since a shared pointer stored in the window's
  // own hook would keep it alive.
  lib_object::extend_on_destroy(*w, [kind](lib_object::DisplayObject&) {
    init_window_snow_particles({.destroy = true, .kind = kind});
  });
  return w;
}

void Window::set(const Json& want) {
  const Json* v = variant_for(want, "window");
  if (!v) return;
  destroy_item("frame");
  if (auto img = new_def_image(*v, (*layers)["middle"].get())) {
    img->name = "frame";
    (*items)["frame"] = img;
  }
}

void Window::set_view(const Json& id) {
  const Json* e = home_lib_inventory_def::variant("window_outside", id);
  if (!e) debug("window: no outside view " + id.dump());
  put_view(*this, e, false);
  const bool snow = e && e->value("play_snow", false);
  if (snow) {
    set_particles_mask();
    init_window_snow_particles({.kind = kind});
    if (auto em = platform::particles::find_emitter(kind + "WINDOW_SNOW_E")) {
      (*layers)["particles"]->insert(em);
      em->start();
    }
  }
  // A view that brings its own snow suppresses the weather's snow, so the two don't fall together;
  // rain and the dimming still apply.
  set_weather(snow);
}

void Window::set_art_room_view(const Json& id, bool mirrored) {
  const Json* e = home_lib_inventory_def::variant("window_art_room_outside", id);
  if (!e) debug("window: no art room view " + id.dump());
  put_view(*this, e, mirrored);
  set_weather();
}

void Window::set_particles_mask() {
  if (masked_) return;
  masked_ = true;
  mask_with_cover(*(*layers)["particles"]);
}

void Window::set_weather(bool no_snow) {
  // Cleared before any early return, so a change to normal weather leaves nothing behind and
  // repeated calls don't pile up emitters.
  for (const char* k : {"rain_emitter", "snow_emitter", "weather_darkness"}) destroy_item(k);
  if (lib_stats::store().tutorial_mode) return;
  const std::string weather = home_lib_interface::get_weather();
  if (weather == "normal") return;
  set_particles_mask();
  auto layer = (*layers)["particles"];
  if (lib_stats::get_game_data("night") != 1) {
    auto dark = pd::new_rect(layer.get(), 0, 0, kPane, kPane);
    dark->tint = {0, 0, 0, 1};
    dark->alpha = 0.25f;
    dark->name = "weather_darkness";
    (*items)["weather_darkness"] = dark;
  }
  const bool rain = weather == "rain";
  if (!rain && (weather != "snow" || no_snow)) return;
  const std::string file = kWeather + (rain ? "world_rain.json" : "world_snow.json");
  const std::string picture = rain ? "rain_particle" : "snow_particle1";
  auto text = platform::fs::read_file(file, platform::fs::Folder::Resource);
  // Parsing without exceptions turns bad JSON into a discarded value, so a missing file and a
  // broken one both end at the object check below.
  Json def = text ? Json::parse(*text, nullptr, false) : Json();
  if (!def.is_object()) {
    debug("window: " + file + (text ? " is not JSON" : " is missing") + "; no weather in the window");
    return;
  }
  const std::string suffix = pd::stage().metrics().image_suffix();
  def["textureFileName"] = picture + suffix + ".png";
  def["duration"] = -1;
  // Height of the source. The pane's top is at -54, so rain starts 100 above it and snow 30 above,
  // out of sight behind the mask.
  float ey;
  if (rain) {
    // Must run before sourcePositionVariancex is overwritten with 90 below; after that the ratio
    // would be 1 and the file's full count would crowd into the pane.
    def["maxParticles"] = window_rain_count(def);
    ey = -154;
  } else {
    for (const char* k : {"startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                          "finishParticleSizeVariance"})
      if (def.contains(k) && def[k].is_number()) def[k] = def[k].get<double>() * 0.7;
    ey = -84;
  }
  def["sourcePositionVariancex"] = 90;
  def["sourcePositionx"] = 0;
  def["sourcePositiony"] = 0;
  platform::particles::EmitterFileOptions o;
  o.absolute = true;
  auto em = platform::particles::emitter_from_definition(def, file, o);
  em->x = 0;
  em->y = ey;
  em->name = rain ? "rain_emitter" : "snow_emitter";
  layer->insert(em);
  em->start();
  (*items)[em->name] = em;
  // The emitter was inserted after the dark pane, so the pane is raised again to dim the rain or
  // snow too.
  if (auto d = item_of("weather_darkness")) d->to_front();
}

void Window::set_cover(float y, bool relative) {
  // The clamp applies to the sum: at 50, a relative move of 10 stops at 54.
  cover_pos = std::clamp(relative ? cover_pos + y : y, -kHalf, kHalf);
  if (auto it = items->find("cover"); it != items->end()) it->second->y = cover_pos;
}

// Grows with darkness: 54 gives 1, 27 gives 0.5, and any position in the upper half gives 0.
float Window::get_light() const { return std::max(0.0f, cover_pos / kHalf); }

bool Window::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto self = shared_from_this();
  if (e.phase == "began") {
    platform::input::set_focus(item_of("cover_touch"), e.id);
    focused_ = true;
    touch_y_ = e.y;
    cancel_transition("cover");
    sound_pos_ = cover_pos;
  } else if (focused_ && e.phase == "moved") {
    // Measured from the last event, not from the start of the drag. If the finger overshoots the
    // closed end by 30 and then returns 10, the blind rises 10 at once.
    const float dy = e.y - touch_y_;
    if (dy != 0) set_cover(dy, true);
    touch_y_ = e.y;
    if (options.moved_callback) options.moved_callback();
    // One sound per stretch of more than 5 units: starting from 0, a move to 5 is silent, and 6
    // plays and becomes the new reference.
    if (std::abs(cover_pos - sound_pos_) > 5) {
      play("shade_move");
      sound_pos_ = cover_pos;
    }
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    play("shade_release");
    const float y = cover_pos;
    if (options.ended_callback) options.ended_callback(y);
    auto blind = item_of("cover");
    platform::anim::TransitionParams up;
    up.time = 150;
    up.easing = "outSine";
    // The blind hops up 10 and then bounces back to y. `cover_pos` stays at y throughout, so the
    // room's darkness doesn't flicker.
    up.props = {{"y", y - 10}};
    std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(self);
    up.on_complete = [weak, y](const std::shared_ptr<platform::anim::Animatable>&) {
      auto w = weak.lock();
      if (!w) return;
      platform::anim::TransitionParams down;
      down.time = 1000;
      down.easing = "outBounce";
      down.props = {{"y", y}};
      w->add_transition("cover", w->item_of("cover"), down);
    };
    if (blind) add_transition("cover", blind, up);
    // A platform stand-in: the event bus carries JSON, so the blind and the window travel by name and slot key.
    platform::input::bus().dispatch("nosing", {{"target", "cover"}, {"item", fields.value("idx", name)}});
    if (!lib_stats::store().friend_mode) {
      const float light = get_light();
      // Exact comparison works because set_cover clamps to 54, and 54 / 54 is exactly 1. The zero
      // case covers the whole upper half, so a blind left at -10 also reports an opened window.
      if (light == 1) platform::input::bus().dispatch("daily_challenge", {{"task", "window_closed"}});
      else if (light == 0) platform::input::bus().dispatch("daily_challenge", {{"task", "window_opened"}});
    }
  }
  return true;
}

}  // namespace home_lib_inventory
