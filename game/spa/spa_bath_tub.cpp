// The bathtub: two valves run the faucet hot or cold, the water fills the
// tub, warms and cools by steps of 100 ms and announces freezing and boiling
// on the event bus; freezing ices the faucet and fills the water with cubes,
// hot water steams, shampoo colours it and running water clears it again.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/object_def.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_bath.hpp"
#include "game/spa/spa_common.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/effects/effects.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace spa_bath {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {

// Marks on the 0..100 scale that check_temperature clamps to. Water at 50 with hot alone open
// gains 1 per tick, so it steams after 10 ticks and boils after 30.
constexpr double kFreezing = 20, kSteam = 60, kBoiling = 80;
// Heights of the two water pictures, y growing downward: full at -82 and -77, low 30 further down
// at -52 and -47. kFrontHalf is half the height of the 25-high front picture, so the two must
// change together or the computed surface leaves the drawn edge.
constexpr float kFullBack = -82, kFullFront = -77, kLowDrop = 30, kFrontHalf = 12.5f;
const char* const kSheet = "images.spa.bath_scene.water_sprite.water_sprite";

void tub_debug(const std::string& line) { platform::log::debug("spa", "bath: " + line); }

std::string tub_pic(const std::string& f) { return std::string(kDir) + f; }

// Runs a node's fill colour from where it is to a target as one animatable
// number 0..1, so a colour change is one named transition.
class ColorFader : public pd::Node {
 public:
  // Held weakly, so a colour change still running does not keep a removed picture alive; a tick
  // after that just stores t.
  std::weak_ptr<pd::Node> target;
  pd::Color from{}, to{};
  double t = 0;
  std::optional<double> get_number(std::string_view key) const override {
    if (key == "t") return t;
    return pd::Node::get_number(key);
  }
  // Writing "t" is what paints. Each channel is blended on its own: from 0.2 to 1.0 at t = 0.25
  // gives 0.4. Alpha is read back from the picture at every write, so a fade of the picture itself
  // is not undone.
  bool set_number(std::string_view key, double v) override {
    if (key != "t") return pd::Node::set_number(key, v);
    t = v;
    if (auto n = target.lock()) {
      const float f = static_cast<float>(v);
      n->tint = {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f, n->tint.a};
    }
    return true;
  }
};

// The alpha of 1 given here never reaches a picture: set_water_color and ColorFader both keep the
// alpha the picture already has.
pd::Color unit(const std::array<int, 3>& c) {
  const auto u = utils::rgb2unit(Json::array({c[0], c[1], c[2]}));
  return {static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1};
}

}  // namespace

// "shampoo_0" and unknown names share the last line, the plain blue water.
std::array<int, 3> water_color(const std::string& name) {
  if (name == "shampoo_1") return {72, 240, 134};
  if (name == "shampoo_2") return {255, 141, 11};
  if (name == "shampoo_3") return {255, 71, 162};
  return {0, 216, 255};
}

// Knows the same three names as water_color; another name leaves the suffix empty and gets the
// uncoloured pair from a different folder. "shampoo_2" gives fn_water_particle1-orange.png and its
// second.
std::vector<std::string> water_particles(const std::string& name) {
  const std::string suffix = name == "shampoo_1" ? "-green" : name == "shampoo_2" ? "-orange" : name == "shampoo_3" ? "-pink" : "";
  if (suffix.empty())
    return {"images/minigames/minigame_fish_ninja/fn_water_particle1.png", "images/minigames/minigame_fish_ninja/fn_water_particle2.png"};
  return {"images/spa/particles/fn_water_particle1" + suffix + ".png", "images/spa/particles/fn_water_particle2" + suffix + ".png"};
}

// --- the temperature's zones ------------------------------------------------------------

TemperatureZones::Result TemperatureZones::step(double from, double to, bool forced) {
  // Phase and steam are reported apart: an empty phase means no change at 20 or 80, and an unset
  // steam means no change at 60.
  Result r;
  // A side of a threshold is left only by a step past it, or by reaching it
  // from the other side; a value on it keeps the state announced last.
  auto enters_low = [&](double th) { return to < th || (to == th && from > th); };
  // Mirror of enters_low. With 80 as the mark, 79 to 80 enters the high side and 81 to 80 enters
  // the low side, while 80 to 80 enters neither and changes nothing.
  auto enters_high = [&](double th) { return to > th || (to == th && from < th); };
  // Mended: a threshold's state is kept across steps, so water that turns back on a mark announces the change; read from each step alone, 21, 20, 21 left the water freezing.
  if (forced && to <= kFreezing) {
    // Mended: a forced step onto 20 from below repeats the freeze; announced as a thaw, the iced faucet never thawed.
    freezing = true;
    r.phase = "start_freezing";
  } else if (forced && to >= kBoiling) {
    // A forced step at or above the mark repeats the announcement even when the water boils
    // already. A forced step that ends between 20 and 80 falls through to the ordinary edge tests
    // below.
    boiling = true;
    r.phase = "start_boiling";
  } else if (!freezing && enters_low(kFreezing)) {
    // The kept flag in each test stops a second announcement while the water stays on one side.
    // One phase per step is enough, as check_temperature moves by at most 1 and cannot cross both
    // 20 and 80.
    freezing = true;
    r.phase = "start_freezing";
  } else if (freezing && enters_high(kFreezing)) {
    freezing = false;
    r.phase = "stop_freezing";
  } else if (!boiling && enters_high(kBoiling)) {
    boiling = true;
    r.phase = "start_boiling";
  } else if (boiling && enters_low(kBoiling)) {
    boiling = false;
    r.phase = "stop_boiling";
  }
  // A chain of its own, not a further else, so a phase change never hides a steam change. Force
  // plays no part here.
  if (!steaming && enters_high(kSteam)) {
    steaming = true;
    r.steam = true;
  } else if (steaming && enters_low(kSteam)) {
    steaming = false;
    // False is a real answer, different from unset: the caller tests whether a value is there and
    // then hands it to set_steam.
    r.steam = false;
  }
  return r;
}

// --- the thermometer and the ice cubes -------------------------------------------------------

std::shared_ptr<Thermometer> new_bath_thermometer(float x, float y, Node* group) {
  auto t = std::make_shared<Thermometer>();
  t->name = "thermometer";
  // Three layers from back to front keep the pointer above the dial and below the glass, whatever
  // is added to each later.
  auto back = t->add_layer("back");
  auto middle = t->add_layer("middle");
  auto front = t->add_layer("front");
  (*t->items)["frame"] = image(back.get(), tub_pic("bath_thermometer.png"), 36, 36);
  auto letter = pd::new_text(back.get(), "T", 0.25f, 7, "DejaVuSans-Bold", 5);
  letter->tint = {1, 0, 0, 1};
  (*t->items)["letter"] = letter;
  // The anchor at seven ninths of the height is the pivot: set() turns the pointer about a point
  // near its lower end, not about its middle.
  auto pointer = image(middle.get(), tub_pic("bath_thermometer_pointer.png"), 6, 12, 0.5f, 7.0f / 9);
  pointer->name = "thermometer_pointer";
  (*t->items)["pointer"] = pointer;
  (*t->items)["glass"] = image(front.get(), tub_pic("bath_thermometer_glass.png"), 21, 21);
  t->x = x;
  t->y = y;
  if (group) group->insert(t);
  // Has to follow the creation of "pointer", which set() turns. 50 is the upright position.
  t->set(50);
  return t;
}

// Limits the value to 0..100 and maps it to an angle, 2.5 degrees per unit: 0 gives -125, 50 gives
// 0, 80 gives 75 and 100 gives 125.
void Thermometer::set(double v) {
  temperature = std::clamp(v, 0.0, 100.0);
  (*items)["pointer"]->rotation = static_cast<float>(-125 + 2.5 * temperature);
}

// Bobs the "image" item inside its owner, not the owner itself, so the owner's own x and y stay
// free for transitions such as "rise" and "park". The loop runs by calling this function again
// after each round.
void float_on_water(DisplayObject& owner, bool on) {
  // Both are cancelled before anything else, so a repeated call replaces the running loop instead
  // of adding a second one.
  owner.cancel_timer("float");
  owner.cancel_transition("float");
  auto img = owner.items ? (*owner.items)["image"] : nullptr;
  if (!img) return;
  if (!on) {
    // Zero is the picture's rest position, so a stop in mid-swing leaves no offset behind.
    img->x = img->y = img->rotation = 0;
    return;
  }
  // The owner must already be held by a shared_ptr, or shared_from_this throws. The weak copy
  // keeps the timer, which the owner holds, from holding the owner in turn.
  std::weak_ptr<DisplayObject> w = std::static_pointer_cast<DisplayObject>(owner.shared_from_this());
  // A random wait of 0 to 100 ms in steps of 20 puts neighbours out of step with each other.
  owner.add_timer("float", 20.0 * state_env::random_int(0, 5), [w](platform::anim::TimerEvent&) {
    auto s = w.lock();
    if (!s) return;
    std::weak_ptr<Node> wi = (*s->items)["image"];
    struct Step {
      double x, y, r;
      const char* ease;
    };
    // Targets are absolute offsets from rest: right and up, back, left and up, back. Four steps of
    // 500 ms make a round of 2 s.
    static const Step steps[] = {{1, -1, 2, "outSine"}, {0, 0, 0, "inSine"}, {-1, -1, -2, "outSine"}, {0, 0, 0, "inSine"}};
    auto run = std::make_shared<std::function<void(int)>>();
    // The step holds itself weakly: each step's transition keeps it alive, and
    // a strong self-reference would keep every round's steps for ever.
    std::weak_ptr<std::function<void(int)>> wrun = run;
    *run = [w, wi, wrun](int i) {
      auto s2 = w.lock();
      auto self = wrun.lock();
      if (!s2 || !self) return;
      // Past the last step the whole function starts over, which also draws a new random wait.
      if (i == 4) {
        float_on_water(*s2, true);
        return;
      }
      const Step& st = steps[i];
      // The transition belongs to the owner although it moves the picture, so the cancel of
      // "float" at the top finds it.
      s2->add_transition("float", wi.lock(), tween(500, {{"x", st.x}, {"y", st.y}, {"rotation", st.r}}, st.ease, [self, i] { (*self)(i + 1); }));
    };
    (*run)(0);
  });
}

void IceCube::floating(bool on) { float_on_water(*this, on); }

// --- the tub ---------------------------------------------------------------------------

NodePtr Bathtub::layer(const std::string& key) const {
  // A lookup by find, so that asking for an unknown key gives null and does not add an empty
  // entry.
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

NodePtr Bathtub::item(const std::string& key) const {
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

std::shared_ptr<Bathtub> new_bathtub(BathtubParams p) {
  auto b = std::make_shared<Bathtub>();
  b->name = "bath";
  b->params_ = p;
  // The parent is needed only for the insert further down, from p; the stored copy drops it so the
  // tub keeps no raw pointer to it.
  b->params_.group = nullptr;
  // Listed from back to front. The character and the toys stand between the two water pictures, so
  // the front water covers their lower part, and the valves lie on top.
  for (const char* l : {"back", "middle_back", "running_water", "character", "toys", "middle_front", "front", "particles", "valves"})
    b->add_layer(l);
  auto L = [&](const char* k) { return b->layer(k).get(); };
  auto& it = *b->items;
  // Anchored at its foot, so the tub's origin is its bottom edge and heights above it are
  // negative.
  it["back"] = image(L("back"), tub_pic("bath_back.png"), 245, 125, 0.5f, 1);
  auto wb = image(L("middle_back"), tub_pic("bath_water.png"), 213, 65);
  wb->name = "water_back";
  wb->y = kFullBack;
  it["water_back"] = wb;
  // The running water: an animated sheet, or a still picture when its data is missing.
  auto [stream, sheet] = object_def::data_module(kSheet)
                             ? object_def::add_image({{"image", tub_pic("water_sprite/water_sprite.png")}, {"sprite_data", kSheet}}, L("running_water"))
                             : std::pair<NodePtr, pd::ImageSheetPtr>{nullptr, nullptr};
  if (!stream) {
    tub_debug(std::string("the running water's sheet ") + kSheet + " cannot be read; the stream is a still picture");
    stream = image(L("running_water"), tub_pic("water_sprite/water_sprite.png"), 50, 48);
  }
  if (sheet) (*b->sprites)["running_water"] = sheet;
  stream->name = "running_water";
  stream->set_width(50);
  stream->set_height(48);
  // Anchored at the top, so a change of yScale lengthens or shortens the stream downward while its
  // upper end stays at the spout.
  stream->anchorY = 0;
  stream->x = -56.75f;
  stream->y = -124;
  stream->isVisible = false;
  it["running_water"] = stream;
  auto wf = image(L("middle_front"), tub_pic("bath_water1.png"), 213, 25);
  wf->name = "water_front";
  wf->y = kFullFront;
  it["water_front"] = wf;
  // Top anchored as well: growing yScale from 0.01 to 1 makes this ice hang down from the faucet.
  auto ice1 = image(L("middle_front"), tub_pic("ice1.png"), 15, 41, 0.5f, 0);
  ice1->x = -56;
  ice1->y = -126;
  ice1->yScale = 0.01f;
  ice1->isVisible = false;
  it["ice_1"] = ice1;
  it["front"] = image(L("front"), tub_pic("bath_front.png"), 245, 125, 0.5f, 1);
  auto ice_bath = image(L("front"), tub_pic("bath_front_ice.png"), 245, 125, 0.5f, 1);
  ice_bath->alpha = 0;
  ice_bath->name = "ice_bath";
  it["ice_bath"] = ice_bath;
  for (const char* k : {"faucet", "ice_faucet"}) {
    // Mended: drawn with the tub's front, the pipe lay over the seated pet's
    // head like a hat; it stands at the tub's back, behind the pet.
    auto f = image(L("middle_back"), tub_pic(std::string(k) == "faucet" ? "bath_pipe.png" : "bath_pipe_ice.png"), 63, 63, 0.5f, 1);
    f->name = k;
    f->x = -79;
    f->y = -96;
    // The iced faucet lies exactly over the plain one and is faded in and out by freeze_faucet.
    if (std::string(k) == "ice_faucet") f->alpha = 0;
    it[k] = f;
  }
  it["thermometer"] = new_bath_thermometer(-99.5f, -132, L("front"));
  auto ice_t = image(L("front"), tub_pic("bath_thermometer_ice.png"), 36, 36);
  ice_t->x = -99.5f;
  ice_t->y = -132;
  ice_t->alpha = 0;
  it["ice_thermometer"] = ice_t;
  struct Ice {
    const char *key, *file;
    float w, h, x, y, ay;
    // True for pieces that grow by yScale, false for one that fades in by alpha. It has to agree
    // with the properties freeze_faucet animates for the same key, or the piece never reaches full
    // size or full strength.
    bool grows;
  };
  static const Ice ices[] = {{"ice_2", "ice2.png", 18, 21, -55, -126, 0.5f, false},
                             {"ice_3", "ice3.png", 17, 20, -74, -149, 0.1f, true},
                             {"ice_4", "ice4.png", 15, 13, -98, -118, 0.1f, true}};
  for (const auto& ic : ices) {
    auto img = image(L("front"), tub_pic(ic.file), ic.w, ic.h, 0.5f, ic.ay);
    img->x = ic.x;
    img->y = ic.y;
    if (ic.grows) img->yScale = 0.01f;
    else img->alpha = 0;
    img->isVisible = false;
    it[ic.key] = img;
  }
  const struct {
    const char *key, *file;
    float x, y;
  } valves[] = {{"valve_hot", "bath_pipe2.png", -42, -63}, {"valve_cold", "bath_pipe1.png", -81, -71}};
  // The tub owns the valves and they own their listeners, so a strong pointer here would be a
  // cycle that keeps the tub alive.
  std::weak_ptr<Bathtub> weak = b;
  for (const auto& v : valves) {
    auto img = image(L("valves"), tub_pic(v.file), 33, 33);
    img->x = v.x;
    img->y = v.y;
    img->name = v.key;
    // The valve's state lives on its picture: touch() flips it and valve_open() reads it.
    img->fields["opened"] = false;
    const std::string key = v.key;
    img->add_touch_listener([weak, key](const TouchEvent& e) {
      auto s = weak.lock();
      return s && s->touch(key, e);
    });
    it[key] = img;
  }
  b->x = p.x;
  b->y = p.y;
  if (p.group) p.group->insert(b);
  b->set_water_color("shampoo_0", true);
  b->wave(true);
  // The closing transition started here ends in fill(Stop), which cancels rises and moves nothing,
  // so the low level set next stays.
  b->open(false);
  b->fill(Bathtub::Fill::Low);
  // Created after open(false), since that call stops the drip; the other way round the new tub
  // would start without it.
  lp::particle_params drip;
  drip.group = b->layer("middle_front");
  drip.x = -56.5f;
  drip.y = -123;
  lp::spa_faucet_drip_particles(drip);
  // The water sounds loop without end and the particle effects are reached through functions, not
  // through the tub's items, so both are ended by hand here.
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& s = static_cast<Bathtub&>(o);
    for (auto* ch : {&s.water_hot_sound_channel, &s.water_cold_sound_channel}) {
      if (*ch) platform::audio::stop(**ch);
      ch->reset();
    }
    lp::spa_hot_water({.destroy = true});
    lp::spa_faucet_drip_particles({.destroy = true});
  });
  return b;
}

// A missing valve or a missing flag counts as closed.
bool Bathtub::valve_open(const std::string& valve) const {
  auto v = item(valve);
  return v && v->fields.value("opened", false);
}

// Measured from the picture's actual position, so it is also right in the middle of a rise: 0 when
// full, 30 when low, and 15 with the back water at -67. Without the picture the tub counts as low.
float Bathtub::level_drop() const {
  auto wb = item("water_back");
  return wb ? wb->y - kFullBack : kLowDrop;
}

// The top edge of the front water in the tub's own coordinates: -89.5 when full, -59.5 when low.
float Bathtub::surface_y() const {
  auto wf = item("water_front");
  return (wf ? wf->y : kFullFront + kLowDrop) - kFrontHalf;
}

// The height of the full tub's surface in content coordinates, whatever the level is at the
// moment; surface_y() follows the actual level.
float Bathtub::waterline() const { return local_to_content(0, kFullFront - kFrontHalf).y; }

// The valve flips as soon as it is pressed, and the release serves only to free the finger and
// tell the caller.
bool Bathtub::touch(const std::string& valve, const TouchEvent& e) {
  auto v = item(valve);
  if (!v) return true;
  if (e.phase == "began") {
    platform::input::set_focus(v, e.id);
    focused_valve_ = valve;
    const bool now = !v->fields.value("opened", false);
    v->fields["opened"] = now;
    add_transition("open_" + valve, v, tween(250, {{"rotation", now ? 110 : 0}}, "outSine"));
    // The stream depends on whether any valve is open. Opening the second one leaves it running
    // and alters just the heating and the sound.
    const bool any = valve_open("valve_hot") || valve_open("valve_cold");
    if (any != opened) {
      open(any);
      // Cancelled on both changes, so there is never more than one repeating check, and with the
      // last valve shut the water keeps its temperature.
      cancel_timer("check_temperature");
      if (any) {
        check_temperature();
        auto weak = weak_of(*this);
        add_timer("check_temperature", 100, [weak](platform::anim::TimerEvent&) {
          if (auto s = weak.lock()) s->check_temperature();
        }, -1);
      }
    }
    // Outside the test above, because each valve has its own loop and a press can change the sound
    // without changing the stream.
    check_sound();
    return true;
  }
  // Counts just for the valve pressed last, so a touch that ends here without having begun here
  // does not call back.
  if ((e.phase == "ended" || e.phase == "cancelled") && focused_valve_ == valve) {
    platform::input::set_focus(nullptr, e.id);
    focused_valve_.clear();
    if (params_.ended_callback) params_.ended_callback(e);
  }
  return true;
}

// Runs every 100 ms while a valve is open: moves the temperature, lets the zones judge the step,
// then ices or thaws the faucet, sets the steam and sends the event.
void Bathtub::check_temperature(bool force) {
  // Force has effect once the tub has begun to fill; before that the call is an ordinary check and
  // needs an open faucet.
  force = force && full;
  if (!opened && !force) return;
  const bool hot = valve_open("valve_hot"), cold = valve_open("valve_cold");
  double change = (hot ? 1 : 0) - (cold ? 1 : 0);
  // With both valves open, or both shut in a forced check, the water drifts to 50 at half speed:
  // from 60 it takes 20 checks, or 2 s at the timer's pace.
  if (change == 0) change = temperature > 50 ? -0.5 : temperature < 50 ? 0.5 : 0;
  if (change == 0 && !force) return;
  const double old = temperature;
  temperature = std::clamp(old + change, 0.0, 100.0);
  if (temperature != old)
    if (auto t = std::dynamic_pointer_cast<Thermometer>(item("thermometer"))) t->set(temperature);
  // Read before the step, which overwrites the flag; afterwards a first freeze could not be told
  // from a repeated one.
  const bool was_freezing = zones.freezing;
  const auto r = zones.step(old, temperature, force);
  // Mended: a forced step that first brings the water to freezing ices the faucet too; only a repeat of a freeze in force leaves the ice be.
  if (r.phase == "start_freezing" && !was_freezing) freeze(true);
  // Mended: a forced step off the freezing mark thaws the faucet too; skipped, its ice stayed over warm water.
  if (r.phase == "stop_freezing") freeze(false);
  // Handled before the return below, since passing 60 changes the steam without giving a phase.
  if (r.steam) set_steam(*r.steam);
  if (r.phase.empty()) return;
  platform::input::bus().dispatch("temperature_event", {{"phase", r.phase}, {"temp", temperature}, {"from", old}});
  if (r.phase == "start_boiling" || r.phase == "stop_boiling") {
    // Comes after set_steam, which resets the rate to 1, so a step that starts both steam and
    // boiling ends at 5.
    steam_rate = r.phase == "start_boiling" ? 5 : 1;
    if (steam_on) lp::spa_hot_water({.emission_rate = static_cast<float>(steam_rate)});
  }
}

void Bathtub::set_steam(bool on) {
  steam_on = on;
  lp::particle_params pp;
  if (on) {
    pp.group = layer("particles");
    pp.x = 0;
    pp.y = -67;
    pp.play = true;
    steam_rate = 1;
    pp.emission_rate = 1;
  } else {
    pp.stop = true;
  }
  lp::spa_hot_water(pp);
}

void Bathtub::set_water_color(const std::string& want, bool instant) {
  // An empty name means plain water, the same as washing the colour out.
  const std::string name = want.empty() ? "shampoo_0" : want;
  // Mended: an instant call always paints, so the build's first colour reaches both pictures
  if (name == color && !instant) {
    tub_debug("color already " + name);
    return;
  }
  const pd::Color to = unit(water_color(name));
  for (const char* k : {"water_back", "water_front"}) {
    auto img = item(k);
    if (!img) continue;
    // A fade still running would go on writing its own tint over the new colour.
    cancel_transition(k);
    if (instant) {
      img->tint = {to.r, to.g, to.b, img->tint.a};
      continue;
    }
    auto f = std::make_shared<ColorFader>();
    f->target = img;
    // Starting from the tint shown now, not from the old colour's value, lets a change in the
    // middle of a fade go on without a jump.
    f->from = img->tint;
    f->to = to;
    add_transition(k, f, tween(2000, {{"t", 1}}, "outSine"));
  }
  // Recorded at once although the fade takes 2 s, so open() and the test for a repeated colour
  // already go by the new name.
  color = name;
  // Ends the reports that running water clears the old colour; the next open(true) on a thawed
  // faucet starts them again if the water is coloured.
  cancel_timer("particles_listener");
}

void Bathtub::wave(bool on) {
  // The front strip gets the larger amount of the two; the other inputs are the same for both.
  for (auto [k, amount] : {std::pair{"water_back", 0.0075f}, std::pair{"water_front", 0.025f}}) {
    auto img = item(k);
    if (!img) continue;
    if (!on) {
      img->set_effect("");
      continue;
    }
    img->set_effect(platform::effects::custom_name("flag_shader"));
    img->set_effect_input("amount", {amount, 0, 0, 0});
    img->set_effect_input("intensity", {10, 0, 0, 0});
    img->set_effect_input("speed", {5, 0, 0, 0});
    img->set_effect_input("offset", {0, 0, 0, 0});
  }
}

void Bathtub::open(bool on) {
  // Set before the frozen branch, so the temperature goes on changing under a frozen faucet;
  // otherwise hot water could never thaw it.
  opened = on;
  // A frozen faucet has no stream and does not fill the tub: an open valve just makes it drip.
  if (is_frozen) {
    lp::particle_params pp;
    if (on) pp.play = true;
    else pp.stop = true;
    lp::spa_faucet_drip_particles(pp);
    return;
  }
  lp::spa_faucet_drip_particles({.stop = true});
  // An older closing still under way would otherwise hide the stream just after it was opened
  // again.
  cancel_transition("open_water");
  cancel_timer("particles_listener");
  auto stream = item("running_water");
  if (!stream) return;
  auto sprite = std::dynamic_pointer_cast<pd::Sprite>(stream);
  auto weak = weak_of(*this);
  if (on) {
    if (sprite) sprite->play();
    // Closing leaves the stream lowered, shrunk and almost transparent, so every value is put back
    // before it opens.
    stream->y = -124;
    stream->xScale = stream->yScale = 0.1f;
    stream->alpha = 1;
    stream->isVisible = true;
    // Stretches the stream down to the present level: 1 when full, about 1.37 when 30 low. fill()
    // brings it back to 1 as the water rises.
    const double h = 1 + level_drop() / 82.0;
    add_transition("open_water", stream, tween(75, {{"xScale", 1}, {"yScale", h}}, "inSine", [weak] {
                     if (auto s = weak.lock()) s->fill(Fill::Full);
                   }));
    // Coloured water reports to the listener every 150 ms while it runs; plain water has nothing
    // to clear.
    if (color != "shampoo_0" && params_.particles_listener) {
      add_timer("particles_listener", 150, [weak](platform::anim::TimerEvent&) {
        auto s = weak.lock();
        if (!s || !s->params_.particles_listener) return;
        ++s->clear_reports;
        s->params_.particles_listener({{"typeName", "P_BATH_SHAMPOO_PARTICLES_0"}});
      }, -1);
    }
    return;
  }
  // Within 25 ms the stream thins out and drops by 30, then it is paused and hidden, and the
  // rising water stops where it is.
  add_transition("open_water", stream, tween(25, {{"xScale", 0.5}, {"yScale", 0.1}, {"alpha", 0.05}, {"y", -124 + 30}}, "inSine", [weak] {
                   auto s = weak.lock();
                   if (!s) return;
                   auto st = s->item("running_water");
                   if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(st)) sp->pause();
                   if (st) st->isVisible = false;
                   s->fill(Fill::Stop);
                 }));
}

void Bathtub::fill(Fill mode) {
  // Each mode begins by ending a rise under way. For Stop that is all, so the water stays at
  // whatever height it had reached.
  for (const char* k : {"rise_back", "rise_front", "rise_toys", "rise_stream"}) cancel_transition(k);
  if (mode == Fill::Stop) return;
  auto wb = item("water_back"), wf = item("water_front"), toys = layer("toys"), stream = item("running_water");
  // Low places everything at once without a transition; the toys' layer sinks by the same 30 as
  // the water.
  if (mode == Fill::Low) {
    if (wb) {
      wb->y = kFullBack + kLowDrop;
      wb->xScale = 0.8f;
      wb->yScale = 0.5f;
    }
    if (wf) {
      wf->y = kFullFront + kLowDrop;
      wf->xScale = 0.8f;
      wf->yScale = 0.5f;
    }
    if (toys) toys->y = kLowDrop;
    return;
  }
  // Set as the rise begins, not when it ends, and Stop does not clear it. Forced temperature
  // checks and park_toy() go by it.
  full = true;
  if (params_.pet)
    if (auto pet = params_.pet(); pet && pet->fields.value("in_shower", false) && !pet->fields.value("shower_started", false)) {
      // The flag is set before the event goes out, so a faucet opened again during the same shower
      // does not announce it twice.
      pet->fields["shower_started"] = true;
      platform::input::bus().dispatch("daily_challenge", {{"task", "shower_event"}, {"mode", "began"}});
    }
  const float drop = level_drop();
  auto weak = weak_of(*this);
  auto floats = [weak] {
    auto s = weak.lock();
    if (!s) return;
    // Toys already bobbing are skipped, as a new start would break their motion off.
    for (const auto& c : s->layer("toys")->children())
      if (auto t = std::dynamic_pointer_cast<Toy>(c); t && !t->is_floating) t->floating(true);
  };
  if (drop > 0) {
    // The time follows the distance left: 30 takes 1500 ms and 15 takes 750, so a resumed rise is
    // not slower than a full one.
    const double ms = 1500.0 * drop / 30;
    if (wb) add_transition("rise_back", wb, tween(ms, {{"y", kFullBack}, {"xScale", 1}, {"yScale", 1}}, "outSine"));
    if (wf) add_transition("rise_front", wf, tween(ms, {{"y", kFullFront}, {"xScale", 1}, {"yScale", 1}}, "outSine"));
    if (stream) add_transition("rise_stream", stream, tween(ms, {{"yScale", 1}}, "outSine"));
    if (toys) add_transition("rise_toys", toys, tween(ms, {{"y", 0}}, "outSine"));
  }
  // The toys start bobbing as the water starts to rise, so a faucet shut mid-rise leaves none still.
  floats();
}

// Brings the two loops in line with the valves and the ice. It can be called at any time: a loop
// already playing is left alone.
void Bathtub::check_sound() {
  auto run = [&](bool on, std::optional<int>& ch, const char* id) {
    if (on) {
      if (!ch) ch = play(id, {.loops = -1});
      return;
    }
    if (ch) platform::audio::fade_out(*ch, 200);
    // Forgotten at once while it still fades, so opening the valve in those 200 ms starts a new
    // loop.
    ch.reset();
  };
  run(valve_open("valve_hot") && !is_frozen, water_hot_sound_channel, "spa_water_hot");
  run(valve_open("valve_cold") && !is_frozen, water_cold_sound_channel, "spa_water_cold");
}

void Bathtub::freeze(bool on) {
  // Stops cubes still being added, so a thaw does not go on filling the water.
  cancel_timer("ice_cubes");
  auto weak = weak_of(*this);
  if (on) {
    freeze_faucet(true, [weak] {
      auto s = weak.lock();
      if (!s || s->cubes_in_water) return;
      // Forty cubes follow, one every 100 ms, for about 4 s. The flag holds until the thaw, so a
      // repeated freeze adds no second batch.
      s->cubes_in_water = true;
      // The freezing water grows its cubes whatever the valves do meanwhile.
      s->add_timer("ice_cubes", 100, [weak](platform::anim::TimerEvent&) {
        if (auto s2 = weak.lock()) s2->spawn_ice_cube();
      }, 40);
    });
    return;
  }
  freeze_faucet(false, [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->cubes_in_water = false;
    s->melt_ice_cubes();
  });
}

// Fades or grows the ice pieces and, after 700 ms for a freeze or 600 for a thaw, switches the
// faucet over and runs the callback.
void Bathtub::freeze_faucet(bool on, std::function<void()> callback) {
  static const char* const pieces[] = {"ice_faucet", "ice_bath", "ice_thermometer", "ice_1", "ice_2", "ice_3", "ice_4"};
  for (const char* k : pieces) cancel_transition(k);
  // Cancels an earlier switch together with its callback: a thaw asked for 300 ms after a freeze
  // means that the freeze never adds its cubes.
  cancel_timer("freeze_water");
  play(state_env::random_int(1, 2) == 1 ? "spa_freeze_1" : "spa_freeze_2");
  auto weak = weak_of(*this);
  if (on) ++freeze_starts;
  add_timer("freeze_water", on ? 700 : 600, [weak, on, callback](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    // Read when the timer fires, as the valves may have been turned since the freeze or thaw
    // began.
    const bool running = s->valve_open("valve_hot") || s->valve_open("valve_cold");
    if (on) {
      // The order matters: open(false) must run while is_frozen is still false to shut the real
      // stream, and open(true) after it is set, to start the drip. With the flag set first, the
      // stream would stay visible.
      s->open(false);
      s->is_frozen = true;
      if (running) s->open(true);
    } else {
      // Cleared first, so that open(true) takes the stream's branch and not the drip's.
      s->is_frozen = false;
      if (running) s->open(true);
    }
    // After the flag has changed, because the loops are silent while the faucet is frozen.
    s->check_sound();
    if (callback) callback();
  });
  struct Move {
    const char* key;
    double delay, ms;
    std::vector<std::pair<std::string, double>> props;
  };
  const std::vector<Move> moves =
      on ? std::vector<Move>{{"ice_faucet", 0, 1000, {{"alpha", 1}}}, {"ice_bath", 250, 1000, {{"alpha", 1}}},
                             {"ice_thermometer", 500, 1000, {{"alpha", 1}}}, {"ice_1", 300, 1000, {{"yScale", 1}}},
                             {"ice_2", 100, 500, {{"alpha", 1}}}, {"ice_3", 250, 750, {{"yScale", 1}}},
                             {"ice_4", 0, 750, {{"yScale", 1}}}}
         : std::vector<Move>{{"ice_faucet", 0, 500, {{"alpha", 0}}}, {"ice_bath", 0, 500, {{"alpha", 0}}},
                             {"ice_thermometer", 0, 500, {{"alpha", 0}}}, {"ice_1", 0, 750, {{"yScale", 0.01}}},
                             {"ice_2", 250, 500, {{"alpha", 0}}}, {"ice_3", 150, 500, {{"yScale", 0.1}, {"alpha", 0.5}}},
                             {"ice_4", 450, 500, {{"yScale", 0.1}, {"alpha", 0.5}}}};
  for (const auto& m : moves) {
    auto n = item(m.key);
    if (!n) continue;
    auto t = tween(m.ms, m.props, on ? "outSine" : "inSine");
    t.delay = m.delay;
    std::weak_ptr<Node> wn = n;
    // Judged by the first property, so a growing piece must list yScale first.
    const bool grows = m.props.front().first == "yScale";
    t.on_start = [wn, on, grows](const auto&) {
      auto node = wn.lock();
      if (!node || !on) return;
      node->isVisible = true;
      // The thaw leaves growing pieces at half alpha and their next freeze animates yScale alone,
      // so full alpha is restored here.
      if (grows) node->alpha = 1;
    };
    t.on_complete = [wn, on](const auto&) {
      if (auto node = wn.lock(); node && !on) node->isVisible = false;
    };
    add_transition(m.key, n, t);
  }
}

void Bathtub::spawn_ice_cube() {
  // The count only goes up, so a new cube never takes the key of one still melting.
  ++cube_count;
  auto cube = std::make_shared<IceCube>();
  const std::string key = "ice_cube_" + std::to_string(cube_count);
  cube->name = key;
  cube->fields["ice_cube"] = true;
  auto l = cube->add_layer("image");
  const int n = state_env::random_int(1, 6);
  const float size = n == 1 ? 15 : 17;
  (*cube->items)["image"] = image(l.get(), tub_pic("ice_fade" + std::to_string(n) + ".png"), size, size);
  const bool back = state_env::random_int(1, 100) <= 50;
  // Back cubes rest between -100 and -80, front ones between -80 and -65, near the edge of their
  // own water picture.
  const float rest = back ? -90.0f + state_env::random_int(-10, 10) : -70.0f + state_env::random_int(-10, 5);
  cube->x = static_cast<float>(state_env::random_int(-75, 80));
  // Starts 10 below its resting height and springs up to it in "rise".
  cube->y = rest + 10;
  layer(back ? "middle_back" : "middle_front")->insert(cube);
  (*items)[key] = cube;
  // Needs the "image" item set above, and moves that alone, so it does not disturb the rise.
  cube->floating(true);
  cube->add_transition("rise", cube, tween(2000, {{"y", rest}}, "outElastic"));
  // Every third cube makes a sound, about 13 in a batch of 40.
  if (++cube_sound_count % 3 == 0) play("spa_ice_cube_" + std::to_string(state_env::random_int(1, 3)));
}

std::vector<std::shared_ptr<IceCube>> Bathtub::cubes() const {
  // A separate list, so a caller's walk does not depend on items staying unchanged.
  std::vector<std::shared_ptr<IceCube>> out;
  for (const auto& [k, n] : *items)
    if (auto c = std::dynamic_pointer_cast<IceCube>(n)) out.push_back(c);
  return out;
}

void Bathtub::melt_ice_cubes() {
  auto weak = weak_of(*this);
  for (const auto& c : cubes()) {
    auto t = tween(100.0 * state_env::random_int(4, 7), {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0.25}, {"y", c->y + 2}}, "inSine");
    t.delay = 100.0 * state_env::random_int(1, 5);
    // The key is captured instead of the cube, so the finished transition finds it through the tub
    // and removes it there.
    const std::string key = c->name;
    t.on_complete = [weak, key](const auto&) {
      if (auto s = weak.lock()) s->destroy_item(key);
    };
    // The rise and the melt both move y, so the first must end before the second begins.
    c->cancel_transition("rise");
    add_transition("melt_" + key, c, t);
  }
}

// Takes a toy from any parent in three moves: to 30 above the water, down into the toys layer with
// a dip, and back up to the surface. If the tub or the toy goes away on the way, the chain ends,
// and before the dip is done that means without the callback.
void Bathtub::park_toy(const std::shared_ptr<Toy>& toy, std::function<void(bool)> callback) {
  if (!toy) return;
  auto toys = layer("toys");
  auto* parent = toy->parent();
  if (!parent || !toys) return;
  // The surface in the toy's own layer's coordinates.
  const Vec2 toy_c = parent->local_to_content(toy->x, toy->y);
  // Toy and water have different parents, so their heights are compared in content coordinates.
  const Vec2 surf_c = local_to_content(0, surface_y());
  // The added 1 keeps the distance above zero, as it is a divisor further down.
  const float d = std::abs(surf_c.y - toy_c.y) + 1;
  // Short ways take 5 ms per unit: a distance of 11 gives 55 ms.
  const double t = d > 30 ? d / kParkSpeed : 5.0 * d;
  toy->on_park_delayed(t, {});
  const Vec2 above = parent->content_to_local(toy_c.x, surf_c.y - 30);
  auto weak = weak_of(*this);
  std::weak_ptr<Toy> wt = toy;
  toy->cancel_transition("park");
  toy->add_transition("park", toy, tween(t, {{"x", above.x}, {"y", above.y}}, "", [weak, wt, t, d, callback] {
    auto s = weak.lock();
    auto ty = wt.lock();
    if (!s || !ty) return;
    auto tl = s->layer("toys");
    auto* p = ty->parent();
    // Read before the insert: afterwards x and y would be taken in the new layer and the toy would
    // jump.
    const Vec2 c = p ? p->local_to_content(ty->x, ty->y) : Vec2{ty->x, ty->y};
    tl->insert(ty);
    const Vec2 l = tl->content_to_local(c.x, c.y);
    ty->x = l.x;
    ty->y = l.y;
    // The surface in the toys layer, which moves with the water.
    const float surface = s->surface_y() - tl->y;
    // Full water lets the toy plunge 10 below the surface, half-risen water 5, and low water not
    // at all.
    const float dip = 10 * (1 - s->level_drop() / 30);
    // Keeps the first move's pace over 20 units; for short ways this is 100 ms whatever the
    // distance.
    ty->add_transition("park", ty, tween(20 * t / d, {{"y", surface + dip}}, "", [weak, wt, surface, callback] {
      auto s2 = weak.lock();
      auto t2 = wt.lock();
      if (!s2 || !t2) return;
      if (callback) callback(s2->full);
      // In a tub not yet filled the toy lies still until fill() sets it bobbing.
      if (s2->full && !t2->is_floating) t2->floating(true);
      t2->add_transition("park", t2, tween(750, {{"y", surface}}, "outElastic", [wt] {
        if (auto t3 = wt.lock()) t3->is_parking = false;
      }));
    }));
  }));
}

}  // namespace spa_bath
