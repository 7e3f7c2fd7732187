/*
 * Keeps falling rain and snow, a dark veil and a looping sound in step with one weather string.
 * new_weather_layer builds the layer, and init_weather creates the stopped emitters and applies
 * the current weather at once. Later events pass through weather_event to set_weather, which fades
 * what changed. An emitter's own fields hold its state: weather_on is the wanted state, and
 * tile_span marks a snow tile. update_weather_scroll shifts the tiles by the change in world_zero
 * since its previous call. on_destroy ends the sound, the listener and the transitions.
 */
#include "game/town/town_sky.hpp"

#include <cmath>
#include <numbers>

#include "game/audio/sounds.hpp"
#include "game/effects/lib_kestro_particles.hpp"
#include "game/town/town_tween.hpp"
#include "game/town/town_weather.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;
using Json = nlohmann::json;

namespace {

constexpr const char* kWeather = "images/zorarerar/weather/";

// Any other kind gives an empty name, which switch_loop takes as silence.
std::string weather_sound_of(const std::string& kind) {
  if (kind == "rain") return "outside_weather_rain";
  if (kind == "snow") return "outside_weather_snow";
  return "";
}

}  // namespace

void switch_loop(std::optional<int>& channel, const std::string& want, double fade_out_ms) {
  if (channel) {
    if (fade_out_ms > 0) platform::audio::fade_out(*channel, fade_out_ms);
    else platform::audio::stop(*channel);
    // Emptied before the early return, so the caller never keeps the number of a channel that was
    // told to end, even when no new sound follows.
    channel.reset();
  }
  if (want.empty()) return;
  if (auto* m = sounds::manager()) {
    sounds::PlayOptions o;
    o.fadein = 1500;
    channel = m->play_sound(want, std::nullopt, -1, std::nullopt, &o);
  }
}

NodePtr new_night_sky(pd::Node* parent) {
  const auto& m = pd::stage().metrics();
  auto night = std::make_shared<pd::Node>();
  night->name = "sky_night";
  parent->insert(night);
  auto ns = pd::new_image(night.get(), "images/zorarerar/nature/w_bg_2.png", m.actualContentWidth, 360);
  ns->name = "sky_night_fill";
  ns->x = m.contentWidth / 2;
  ns->y = m.contentHeight / 2;
  auto stars = pd::new_image(night.get(), "images/minigames/minigame_runner/r_stars.png", 570, 360);
  stars->name = "stars";
  stars->x = m.contentWidth / 2;
  stars->y = m.contentHeight / 2;
  night->alpha = 0;
  return night;
}

std::shared_ptr<TownWeatherLayer> new_weather_layer(pd::Node* parent, std::weak_ptr<World> world) {
  auto w = std::make_shared<TownWeatherLayer>();
  w->name = "weather";
  w->world = std::move(world);
  if (parent) parent->insert(w);
  w->init_weather();
  // The bus callback holds only a weak pointer: it does not keep the layer alive, and an event
  // after its end does nothing.
  std::weak_ptr<TownWeatherLayer> weak = w;
  w->listener_ = platform::input::bus().add("weather_event", [weak](const Json& e) {
    if (auto s = weak.lock()) s->weather_event(e);
    return false;
  });
  return w;
}

void TownWeatherLayer::init_weather() {
  const auto& m = pd::stage().metrics();
  scroll = std::make_shared<pd::Node>();
  scroll->name = "weather_scroll";
  insert(scroll);
  const float cx = m.contentWidth / 2, top = m.screenOriginY - 30;
  // Each snow tile keeps fewer flakes than a window's view: six tiles fall at once.
  auto make = [&](const std::string& name, const char* file, const char* image, float scale, float x,
                  float variance, int cap) {
    lib_kestro_particles::emitter_params p;
    p.json = std::string(kWeather) + file;
    p.image = image;
    p.scale = scale;
    p.parent = scroll;
    p.x = x;
    p.y = top;
    auto e = lib_kestro_particles::new_emitter(p);
    e->name = name;
    e->set_source_variance(variance, 0);
    e->set_max_particles(cap);
    e->stop();
    e->alpha = 0;
    // Matches the stopped, invisible start, so a first request for "off" returns early in
    // set_weather_emitter.
    e->fields["weather_on"] = false;
    e->fields["ignore_pause"] = true;
    emitters.push_back(e);
    return e;
  };
  make("rain_emitter", "world_rain.json", "rain_particle.png", 1, cx, m.actualContentWidth / 2 + 40, 120);
  const struct {
    const char* prefix;
    const char* image;
    float scale, spacing;
  } layers[] = {{"snow_emitter_back", "snow_particle2.png", 0.7f, 700}, {"snow_emitter", "snow_particle1.png", 1, 1000}};
  for (const auto& l : layers)
    for (int i = 1; i <= 3; ++i) {
      // Tiles 1, 2, 3 sit at -1, 0, +1 spacings from the centre. With spacing 700 each spreads 350
      // to both sides, so the back row covers 2100 without a gap.
      auto e = make(std::string(l.prefix) + "_" + std::to_string(i), "world_snow.json", l.image, l.scale,
                    cx + (i - 2) * l.spacing, l.spacing / 2, 24);
      e->fields["tile_span"] = 3 * l.spacing;
    }
  // The tint holds the veil's strength; fades move only the node's alpha between 0 and 1.
  rain_darkness = pd::new_rect(this, cx, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  rain_darkness->name = "rain_darkness";
  rain_darkness->tint = {0, 0, 0, 0.25f};
  rain_darkness->alpha = 0;
  show_tiles_in_view();
  weather = "";
  set_weather(town_weather(), true);
}

// Rain and snow can cross-fade, as each emitter compares its own state. The veil answers to every
// kind except "normal", and an unset shop_mode counts as being outside the shop.
void TownWeatherLayer::set_weather(const std::string& kind, bool instant) {
  weather = kind;
  for (auto& e : emitters) {
    const bool rain = e->name == "rain_emitter";
    set_weather_emitter(e->name, rain ? kind == "rain" : kind == "snow", instant);
  }
  set_rain_darkness(kind != "normal", instant);
  weather_sound(!(shop_mode && shop_mode()));
}

void TownWeatherLayer::set_weather_emitter(const std::string& name, bool on, bool instant) {
  std::shared_ptr<platform::particles::FileEmitter> e;
  for (auto& c : emitters)
    if (c->name == name) e = c;
  // A repeated request, even an instant one, leaves a running fade alone.
  if (!e || e->fields.value("weather_on", false) == on) return;
  e->fields["weather_on"] = on;
  const std::string tag = "weather_" + name;
  // Without this, an earlier fade would go on driving the same alpha against the new one.
  anim::transitions().cancel_tag(tag);
  if (on) e->start();
  if (instant) {
    e->alpha = on ? 1.f : 0.f;
    if (!on) e->stop();
    return;
  }
  auto t = tween(750, "linear", {{"alpha", on ? 1 : 0}});
  t.delay = 500;
  t.tag = tag;
  if (!on) {
    std::weak_ptr<platform::particles::FileEmitter> weak = e;
    t.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
      // The weather may have turned back on during the fade, so the flag is read again before
      // stopping.
      if (auto s = weak.lock(); s && !s->fields.value("weather_on", false)) s->stop();
    };
  }
  anim::transitions().to(e, t);
}

void TownWeatherLayer::set_rain_darkness(bool on, bool instant, std::optional<double> time) {
  if (!rain_darkness) return;
  // Cancelled for instant changes too, or an older fade would overwrite the alpha set below.
  anim::transitions().cancel_tag("rain_darkness");
  // Rain and snow never darken the night further.
  if (is_dark) on = false;
  const float to = on ? 1.f : 0.f;
  if (instant) {
    rain_darkness->alpha = to;
    return;
  }
  // With no time given, the veil is full after 1500 + 2000 = 3500 ms but gone after 2000. A
  // caller's own time starts without the delay.
  auto t = tween(time ? *time : 2000, "outSine", {{"alpha", to}});
  if (!time && on) t.delay = 1500;
  t.tag = "rain_darkness";
  anim::transitions().to(rain_darkness, t);
}

void TownWeatherLayer::weather_sound(bool on) {
  const std::string want = on ? weather_sound_of(weather) : "";
  // An unchanged sound keeps playing instead of starting over.
  if (want == curr_weather_sound) return;
  // Rain turning to "normal" is still "on" with an empty name, so the loop fades over 1500 ms;
  // switching the sound off cuts it at once.
  switch_loop(channel_, want, on ? 1500 : 0);
  curr_weather_sound = want;
}

void TownWeatherLayer::weather_event(const Json& e) {
  if (e.value("action", "") != "weather_changed") return;
  const std::string kind = town_weather(e.value("weather", ""));
  if (kind != weather) set_weather(kind, false);
}

void TownWeatherLayer::update_weather_scroll() {
  auto w = world.lock();
  if (!w || !scroll) return;
  const float zero = w->world_zero;
  const float delta = weather_world_zero ? zero - *weather_world_zero : 0.f;
  // Stored before the jump test, so a jump is skipped once and the next call measures from the new
  // position. The first call only records.
  weather_world_zero = zero;
  // A jump (a wrap-around or a reload) is not a turn.
  if (delta == 0 || std::fabs(delta) > 10) return;
  // Degrees become an arc length on the ground: a turn of 2 degrees moves the layer by about 0.035
  // of world_radius.
  const float shift = delta * std::numbers::pi_v<float> / 180 * world_radius;
  scroll->x += shift;
  const float cx = pd::stage().metrics().contentWidth / 2;
  for (auto& e : emitters) {
    if (e->name == "rain_emitter") {
      // Rain is a child of scroll, so taking the shift back holds it still on the screen.
      e->x -= shift;
      continue;
    }
    const float span = e->fields.value("tile_span", 0.f);
    if (span <= 0) continue;
    const float off = scroll->x + e->x - cx;
    // A tile more than half a row from the centre moves to the other end. In the back row (span
    // 2100) a tile at 1060 goes to -1040, which keeps the row closed.
    if (off > span / 2) e->x -= span;
    else if (off < -span / 2) e->x += span;
  }
  show_tiles_in_view();
}

void TownWeatherLayer::show_tiles_in_view() {
  // A tile whose flakes all fall beside the screen is not drawn; it still
  // snows there, so the flakes are in place when the ground brings them in.
  const auto& m = pd::stage().metrics();
  const float cx = m.contentWidth / 2, half = m.actualContentWidth / 2 + 40;
  for (auto& e : emitters) {
    const float span = e->fields.value("tile_span", 0.f);
    if (span <= 0) continue;
    const float off = std::fabs(scroll->x + e->x - cx);
    // span / 6 is half a tile's width. For a front tile (span 3000) on a 640 wide screen, it is
    // drawn while its centre is within 360 + 500 = 860 of the middle.
    e->isVisible = off - span / 6 < half;
  }
}

void TownWeatherLayer::on_pause(bool paused) {
  for (auto& e : emitters) {
    // An emitter that is fading out already has weather_on false and is passed over.
    if (!e->fields.value("weather_on", false)) continue;
    if (paused) e->pause();
    else e->resume();
  }
}

void TownWeatherLayer::on_destroy() {
  if (listener_) platform::input::bus().remove(listener_);
  // Zeroed so that the destructor does not remove the listener a second time.
  listener_ = 0;
  if (channel_) platform::audio::stop(*channel_);
  channel_.reset();
  curr_weather_sound.clear();
  anim::transitions().cancel_tag("rain_darkness");
  for (auto& e : emitters) {
    anim::transitions().cancel_tag("weather_" + e->name);
    e->stop();
  }
}

// Covers a layer dropped without on_destroy, but for the listener only; the sound and the
// transitions end in on_destroy.
TownWeatherLayer::~TownWeatherLayer() {
  if (listener_) platform::input::bus().remove(listener_);
}

}  // namespace home_zorarerar
