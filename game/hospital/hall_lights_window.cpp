// The lamps above the treatment doors, switched by a tap, and the window
// over the waiting chairs: the town outside by day or night, its rain or
// snow behind a darker sky, and curtains that open and close.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_kestro_particles.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/emitter_file.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
using platform::anim::TransitionParams;

// Builds two hall props that answer taps: a lamp whose glows grow and shrink, and a window whose
// view, weather and curtains sit in named layers. The builders fill `layers` and `items` first,
// because the methods look their nodes up there by key. Weather enters through set_weather, once
// while the window is built and later from an event on the shared bus, and each run replaces the
// emitter and sets the darkness. Touch and bus listeners hold their prop weakly, and the window
// takes its bus listener off when it is destroyed.
const std::string kWeather = "images/zorarerar/weather/";

}  // namespace

// --- lamps ------------------------------------------------------------------------------------------

void DoorLight::turn(bool on) {
  // Taps can come less than 100 ms apart, so the running tweens are dropped by name before new
  // ones pull the same values the other way.
  for (const char* t : {"switch", "light_left", "light_right"}) cancel_transition(t);
  add_transition("switch", layers->at("light"), hall_tween(100, {{"alpha", on ? 1 : 0}}, "outSine"));
  // The left glow is mirrored by a negative scale, so its off values are negative too: going from
  // -1 to -0.01 it shrinks without crossing zero and flipping over.
  add_transition("light_left", items->at("light_on_left"),
                 hall_tween(100, {{"xScale", on ? -1 : -0.01}, {"yScale", on ? -1 : -0.2}}, "outSine"));
  add_transition("light_right", items->at("light_on_right"),
                 hall_tween(100, {{"xScale", on ? 1 : 0.01}, {"yScale", on ? 1 : 0.2}}, "outSine"));
  if (auto* s = sounds::manager()) s->play_sound("spa_bulb");
}

// The lamp is built already lit: the glows get scale -1 and 1, where turn(true) ends, and is_on
// starts true in the class. The two must agree, or the first tap would seem to do nothing.
// `callback` may be empty.
std::shared_ptr<DoorLight> new_door_light(float x, float y, Node* group, std::function<void(bool)> callback) {
  auto l = std::make_shared<DoorLight>();
  l->name = "door_light";
  auto back = l->add_layer("back"), light = l->add_layer("light"), front = l->add_layer("front");
  (*l->items)["back"] = hall_image(back.get(), "light_back.png", 60, 24);
  for (const auto& [key, lx, s] : {std::tuple<const char*, float, float>{"light_on_left", -2, -1}, {"light_on_right", 2, 1}}) {
    // Anchored at its inner edge, the glow opens outwards: the right one covers x 2 to 82, the
    // left one -2 to -82.
    auto glow = hall_image(light.get(), "light_on.png", 80, 50, lx, 0, 0, 0.5f);
    glow->blend = pd::BlendMode::Add;
    // This stays at 0.1 even when lit; turn fades the whole layer instead, and the two alphas
    // multiply.
    glow->alpha = 0.1f;
    glow->xScale = glow->yScale = s;
    (*l->items)[key] = glow;
  }
  (*l->items)["front"] = hall_image(front.get(), "light_front.png", 60, 24);
  // The lamp owns this listener, so a strong pointer inside it would keep the lamp alive for good.
  std::weak_ptr<DoorLight> wl = l;
  l->add_touch_listener([wl, callback](const TouchEvent& e) {
    auto self = wl.lock();
    if (!self || !self->enabled) return false;
    if (e.phase == "began") {
      // Flipped first, so that turn and the callback both get the new state.
      self->is_on = !self->is_on;
      self->turn(self->is_on);
      if (callback) callback(self->is_on);
    }
    return true;
  });
  place(l, x, y, group);
  return l;
}

// --- window -------------------------------------------------------------------------------------------

bool window_darkens(const std::string& weather, const Json& night) { return weather != "normal" && night != 1; }

// The order of the steps matters: set_weather needs the weather layer and the darkness item, and
// open needs both curtains, so each call comes after the nodes it looks up.
std::shared_ptr<ReceptionWindow> new_reception_window(float x, float y, Node* group) {
  auto w = std::make_shared<ReceptionWindow>();
  w->name = "window";
  for (const char* l : {"back", "weather", "darkness", "glass", "front"}) w->add_layer(l);
  const bool night = lib_stats::get_game_data("night") == 1;
  (*w->items)["outside"] = hall_image(w->layers->at("back").get(), night ? "window_night.png" : "window_day.png", 121, 38);
  // Rain starts at y -119 and snow at -49, well above a pane 38 high, so the layer is masked to
  // keep the particles inside the window.
  utils::set_thumb_mask(w->layers->at("weather"), std::string(kFolder) + "window_mask");
  auto dark = pd::new_rect(w->layers->at("darkness").get(), 0, 0, 121, 38);
  // The quarter opacity lives in the tint, so set_darkness can run alpha from 0 to 1 and full
  // darkness is still 25% black.
  dark->tint = {0, 0, 0, 0.25f};
  dark->alpha = 0;
  dark->name = "weather_darkness";
  (*w->items)["weather_darkness"] = dark;
  // Instant, so a window built in bad weather shows its dark sky at once.
  w->set_weather(true);
  auto glass = w->layers->at("glass"), front = w->layers->at("front");
  (*w->items)["shine"] = hall_image(glass.get(), "window_shine.png", 121, 38);
  (*w->items)["frame"] = hall_image(glass.get(), "window_frame.png", 136, 54);
  (*w->items)["curtains_line"] = hall_image(front.get(), "curtains_line.png", 185, 15, 0, -35);
  const auto& d = sprite_sheets_def::getCurtainsData();
  auto sheet = pd::new_image_sheet(std::string(kFolder) + "curtains.png", d.frames, d.sheetContentWidth,
                                   d.sheetContentHeight);
  for (const auto& [key, cx, mirrored] :
       {std::tuple<const char*, float, bool>{"curtain_right", -83, false}, {"curtain_left", 83, true}}) {
    NodePtr c;
    // Without a sheet the curtain becomes a plain picture, which open skips because it is not a
    // Sprite.
    if (sheet) {
      c = pd::new_sprite(front.get(), sheet,
                         {sprite_sheets_def::getCurtainsSequence("open"), sprite_sheets_def::getCurtainsSequence("close")});
    } else {
      debug("window: the curtains' sheet could not be made; still pictures stand in");
      c = hall_image(front.get(), "curtains.png", 52, 54);
    }
    c->name = key;
    // Each curtain hangs by one edge: the first spreads right from x -83, the mirrored one left
    // from 83.
    c->anchorX = 0;
    c->x = cx;
    c->y = -1;
    if (mirrored) c->xScale = -1;
    (*w->items)[key] = c;
  }
  place(w, x, y, group);
  std::weak_ptr<ReceptionWindow> ww = w;
  w->add_touch_listener([ww](const TouchEvent& e) {
    auto self = ww.lock();
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (self && e.phase == "ended") self->open(!self->is_opened);
    return true;
  });
  // The bus outlives the window, so the id is kept for the destroy hook below.
  w->weather_listener = platform::input::bus().add("weather_event", [ww](const Json& e) {
    if (auto self = ww.lock()) self->weather_event(e);
    return false;
  });
  // The emitter is looked up at each call, since set_weather may have replaced or removed it in
  // the meantime.
  w->on_pause = [](DisplayObject& o, bool paused) {
    auto& self = static_cast<ReceptionWindow&>(o);
    auto em = self.items->count("weather_emitter")
                  ? std::dynamic_pointer_cast<platform::particles::FileEmitter>(self.items->at("weather_emitter"))
                  : nullptr;
    if (!em) return;
    if (paused) em->pause();
    else em->resume();
  };
  lib_object::extend_on_destroy(*w, [](DisplayObject& o) {
    auto& self = static_cast<ReceptionWindow&>(o);
    if (self.weather_listener) platform::input::bus().remove(self.weather_listener);
    // Zero stands for no listener, so a second run would remove nothing.
    self.weather_listener = 0;
  });
  w->open(true, true);
  w->enable(true);
  return w;
}

void ReceptionWindow::open(bool opened, bool instant) {
  is_opened = opened;
  for (const char* key : {"curtain_right", "curtain_left"}) {
    auto c = std::dynamic_pointer_cast<pd::Sprite>(items->at(key));
    if (!c) continue;
    // Read before set_sequence, because the number belongs to the sequence that is about to be
    // replaced.
    const int previous = c->frame();
    c->set_sequence(opened ? "open" : "close");
    if (instant) {
      c->set_frame(7);
      continue;
    }
    // A tap in mid-movement turns the curtain back from about where it is: frame 2 of one sequence
    // continues at 5 of the other. A finished curtain at 7 gives 0, which the clamp raises to 1.
    c->set_frame(std::clamp(7 - previous, 1, 7));
    c->play();
  }
  if (instant) return;
  if (sound_channel) platform::audio::fade_out(*sound_channel, 100);
  sound_channel.reset();
  auto* s = sounds::manager();
  if (!s) return;
  // Mended: the channel is let go when its curtain sound ends, so a later tap cannot fade out
  // whatever sound has taken that channel since.
  std::weak_ptr<ReceptionWindow> ww = std::static_pointer_cast<ReceptionWindow>(shared_from_this());
  sounds::PlayOptions o;
  o.onComplete = [ww](const platform::audio::CompletionEvent& e) {
    auto self = ww.lock();
    // The channel is compared because the end of an earlier sound must not clear the channel of a
    // newer one.
    if (self && self->sound_channel == e.channel) self->sound_channel.reset();
  };
  sound_channel = s->play_sound(opened ? "curtain_open" : "curtain_close", std::nullopt, std::nullopt, std::nullopt, &o);
}

void ReceptionWindow::weather_event(const Json& event) {
  // The type check comes first because `value` throws on JSON that is not an object.
  if (event.is_object() && event.value("action", "") == "weather_changed") set_weather();
}

void ReceptionWindow::set_darkness(bool dark, bool instant) {
  // A darkening may still be waiting out its delay; left alone, it would darken the sky after the
  // weather had cleared.
  cancel_transition("weather_darkness");
  auto d = items->at("weather_darkness");
  if (instant) {
    d->alpha = dark ? 1.f : 0.f;
    return;
  }
  auto t = hall_tween(2000, {{"alpha", dark ? 1 : 0}}, "outSine");
  // Darkening ends 3500 ms after the change (1500 waiting, 2000 fading), while clearing starts at
  // once and ends after 2000.
  if (dark) t.delay = 1500;
  add_transition("weather_darkness", d, t);
}

void ReceptionWindow::set_weather(bool instant) {
  // The old emitter goes before any of the returns below, so no path leaves the previous weather
  // falling.
  destroy_item("weather_emitter");
  if (lib_stats::store().tutorial_mode) return;
  const std::string weather = home_lib_interface::get_weather();
  // Set before the particles are made, so the sky darkens even when their file cannot be loaded.
  set_darkness(window_darkens(weather, lib_stats::get_game_data("night")), instant);
  auto layer = layers->at("weather");
  NodePtr em;
  if (weather == "rain") {
    const std::string file = kWeather + "world_rain.json";
    auto text = platform::fs::read_file(file, platform::fs::Folder::Resource);
    // Parsing is told not to throw: bad text gives a discarded value and a missing file a null
    // one, and both fail the object check below.
    Json def = text ? Json::parse(*text, nullptr, false) : Json();
    if (!def.is_object()) {
      debug("window: " + file + (text ? " is not JSON" : " is missing") + "; no rain in the window");
      return;
    }
    for (const char* key : {"maxParticles", "sourcePositionVariancex"})
      if (!def.contains(key) || !def[key].is_number())
        debug(std::string("window: ") + file + " has no number " + key + "; the rain keeps at least 10 drops");
    def["textureFileName"] = kWeather + "rain_particle" + pd::stage().metrics().image_suffix() + ".png";
    def["duration"] = -1;
    // Worked out while `def` still holds the file's own spread; the next line overwrites it.
    def["maxParticles"] = home_lib_inventory::window_rain_count(def);
    // The spread counts both ways from x 0, so drops start between -90 and 90, past the pane's
    // edges at about 60 either side.
    def["sourcePositionVariancex"] = 90;
    platform::particles::EmitterFileOptions o;
    o.absolute = true;
    // The full path as given, not joined again to the file's own folder.
    o.texture = def["textureFileName"].get<std::string>();
    auto e = platform::particles::emitter_from_definition(def, file, o);
    if (!e) return;
    e->x = 0;
    e->y = -119;
    layer->insert(e);
    e->start();
    em = e;
  } else if (weather == "snow") {
    lib_kestro_particles::emitter_params p;
    p.image = "snow_particle1.png";
    p.json = kWeather + "world_snow.json";
    p.x = 0;
    p.y = -49;
    p.scale = 0.6f;
    p.parent = layer;
    p.absolute = true;
    auto e = lib_kestro_particles::new_emitter(p);
    if (!e) return;
    e->set_source_variance(90, e->source_variance().y);
    em = e;
  } else {
    return;
  }
  // Rain and snow share one key, by which the next set_weather destroys the emitter and on_pause
  // finds it.
  em->name = "weather_emitter";
  em->fields["ignore_pause"] = true;
  (*items)["weather_emitter"] = em;
}

}  // namespace hospital_reception
