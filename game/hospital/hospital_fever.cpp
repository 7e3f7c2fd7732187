// The fever treatment: the pet in a hospital bed; the thermometer, the fever
// bar, the ice pack and the syrup spoon of the first step; the eye drops, the
// skin balm pump and the magnifying glass with the ear view (laser and ear
// germs) of the second.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/hospital/eye_drops.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/display/node_slots.hpp"
#include "platform/anim/animatable.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/effects/effects.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace anim = platform::anim;
namespace pp = platform::particles;

namespace {

const std::string kFever = "images/hospital/hospital_fever/";
// The lens rim, its handle and the small magnifying glass are drawn from this second folder; the
// other pictures of the treatment, apart from the shelf, come from the fever folder.
const std::string kTail = "images/hospital/hospital_tail/";

// Scales and times pair up by index. The bounce runs under the name "transition", the same name
// node_slot_running() looks up, so renaming it here would make refusal_quiet() miss a bar that is
// still bouncing.
void bounce(const NodePtr& n, std::vector<double> scales, std::vector<double> times, std::function<void()> done = {}) {
  auto b = std::make_shared<ui_effects::BounceParams>();
  b->name = "transition";
  b->scales = std::move(scales);
  b->times = std::move(times);
  b->callback = std::move(done);
  ui_effects::bounce(n, b);
}

// A there-and-back transition: to the values at half time, back at the end.
void there_and_back(DisplayObject& owner, const std::string& name, const NodePtr& target,
                    std::vector<std::pair<std::string, double>> props, double time, std::function<void()> done = {}) {
  tween(owner, name, target, std::move(props), time, "continuousLoop", std::move(done));
}

class FeverTray;

// --- Patient ----------------------------------------------------------------

class FeverPatient : public Patient {
 public:
  FeverPatient(TreatmentScene& s) : Patient(s, "fever", fever_anims()) { no_repeat = {"idle3"}; }

  // The symptoms, the germ clip and the idle need a loaded character, so they are skipped together
  // when loading fails; the bed, the blanket and the sound do not depend on it.
  void create() {
    for (const char* l : {"background", "tools", "decorations", "character", "front", "drop", "drag", "interface"})
      add_layer(l);
    const Screen s = screen();
    bed_room(kFever + "f_bed2.png", 462);
    char_x = s.cx - 17;
    if (load_character()) {
      add_disease(*this, fever_symptoms());
      germ_clip();
      set_animation("idle", true);
    }
    blanket_and_paws(kFever);
    play("sick_8", {.volume = 0.5});
  }

  // Loops the ear germs on track 1 of the animation state. It returns quietly without a character
  // or its state, and a skeleton lacking the clip gets a debug warning instead of a failed lookup.
  // ice_back() calls it again after the ice pack clip.
  void germ_clip() {
    if (!character || !character->state) return;
    if (!character->skeleton->data()->findAnimation("doc_ear_germs")) {
      scene->debug("WARNING: the close-up pet has no clip 'doc_ear_germs'");
      return;
    }
    character->setAnimationByName(1, "doc_ear_germs", true);
  }

  void on_complete(const std::string& clip) override;
};

// --- Laser and germs --------------------------------------------------------

class Laser : public Tool {
 public:
  // `enabled` is what each germ tests every frame before it looks for a hit. `step_done` is set by
  // check_germs() when the last germ dies; from then on, letting go of the laser closes the ear
  // view instead of sending the pen back to its place.
  bool enabled = false, step_done = false;
  // The audio channel of the endless hum, empty while the laser is silent.
  std::optional<int> channel;

  // The old channel is stopped whichever way the switch goes, so turning on twice in a row leaves
  // one hum playing and not two. The hum loops without end, so losing the channel number would
  // leave no way to stop it.
  void turn_on(bool on) {
    layers->at("on")->isVisible = on;
    layers->at("off")->isVisible = !on;
    if (channel) platform::audio::stop(*channel);
    channel.reset();
    if (on) {
      channel = play("laser_idile", {.loops = -1});
      if (auto em = pp::find_emitter("LaserSparks")) {
        // The emitter was created at the middle of the screen; inside the laser's "on" layer it
        // has to sit near the flash at the pen's tip, hence the small local coordinates.
        em->x = 0;
        em->y = -165;
        em->start();
      }
    }
    enabled = on;
  }
};

// The laser pen, off: its pen, its lamp lit and dark, the glow at its tip
// (the hit point) and the beam. It turns on while held.
std::shared_ptr<Laser> new_laser() {
  // The pen is built dark and without a parent: init_laser() gives it its place, its resting point
  // and its layer, and attaches it to the tray. init_laser_particles() must have run before, or
  // there is no spark emitter to move in.
  auto laser = std::make_shared<Laser>();
  laser->name = "laser";
  laser->type = "laser";
  for (const char* l : {"back", "on", "off"}) laser->add_layer(l);
  auto on = laser->layers->at("on");
  (*laser->items)["handle"] = img(laser->layers->at("back").get(), kFever + "f_laser.png", 47, 208);
  (*laser->items)["laser_on"] = img(on.get(), kFever + "f_laser_on.png", 27, 34, 5.6f, -56);
  (*laser->items)["laser_flash"] = img(on.get(), kFever + "f_laser_flash.png", 59, 59, -3, -165);
  (*laser->items)["laser_light"] = img(on.get(), kFever + "f_laser_light.png", 38, 97, 0, -130);
  (*laser->items)["laser_off"] = img(laser->layers->at("off").get(), kFever + "f_laser_off.png", 27, 34, 5.6f, -56);
  // The tray's spark emitter moves in with the laser; it shows with "on".
  if (auto em = pp::find_emitter("LaserSparks")) on->insert(em);
  // Sets the dark state by hand, matching `enabled` being false, so no sound call is made for a
  // pen that was never lit.
  on->isVisible = false;
  // The beam's end, where its flash is drawn: what a germ is burnt by.
  set_action_point(*laser, -3, -165);
  // The callback is stored in the laser itself, so a shared pointer in it would keep the laser
  // alive for ever.
  std::weak_ptr<Laser> wl = laser;
  laser->on_activate = [wl](bool lit) {
    if (auto l = wl.lock()) l->turn_on(lit);
  };
  // A laser destroyed while lit would leave its endless hum playing with no owner, so the channel
  // is stopped here as well as in turn_on().
  lib_object::extend_on_destroy(*laser, [](DisplayObject& o) {
    auto& l = static_cast<Laser&>(o);
    if (l.channel) platform::audio::stop(*l.channel);
    l.channel.reset();
  });
  return laser;
}

// A germ in the ear view. Each frame it may lose a life point to the beam and then takes a step
// towards its current destination; at zero life it bursts and stays as a dead picture.
class Germ : public DisplayObject {
 public:
  // Life is counted in frames under the beam, one point a frame, and the hits need not be
  // consecutive: 100 points take 100 hit frames, about 1.7 seconds at 60 frames a second.
  int id = 0, life_points = 100;
  // The speed factor "m" lives in a field set of its own so that a transition can animate it apart
  // from the germ's display properties.
  std::shared_ptr<anim::Fields> speed = std::make_shared<anim::Fields>();
  // Where the germ is heading. An empty value makes the next frame_step() draw a new one, and a
  // timer empties it again.
  std::optional<display::Vec2> point;
  // Current speed on each axis, empty until the first move() gives it a small random start.
  std::optional<float> x_speed, y_speed;
  // Weak, because the tray holds the germs in its items; a shared pointer back would keep both
  // alive.
  std::weak_ptr<FeverTray> tray;
  // True while the hit wobble runs, so that a beam resting on the germ does not restart the wobble
  // and its sound every frame.
  bool wobbling = false;
  // The "enterFrame" listener to remove on destruction; 0 means none.
  platform::input::ListenerId frame = 0;

  // Gives 1 until the first hit has stored an "m", so a germ that was never hit moves at full
  // speed.
  double multiplyer() const { return speed->values.count("m") ? speed->values.at("m") : 1.0; }
  void new_eyes();
  void new_mouth();
  void new_legs();
  // The body's breathing on one axis: a there-and-back every 2000 ms until turned off.
  void squeeze_x(bool on);
  void squeeze_y(bool on);
  // One step towards `point`, scaled by the tray's frame factor.
  void move(display::Vec2 point);
  void frame_step();
  void pop(double delay = 0);

 private:
  void squeeze(const std::string& name, const std::string& prop, double to, bool on);
  // A face part ("eyes", "mouth") of three frames on the alive layer, cycling through `cycle` every `ms`.
  void new_face_part(const std::string& part, std::vector<int> cycle, double ms);
};

// The skin balm pump: how many rashes it has treated and its pumping.
class Balm : public Tool {
 public:
  // Compared with rash_count(): at equality the pump is refused by may_act() and counts as
  // finished in check_step_done(). fix_measle() is the one place that raises it.
  int measles_cured = 0;
  // `is_pumping` says that the nozzle is treating a rash; `continue_pump` is read by pump() at the
  // end of a stroke to decide on another one.
  bool is_pumping = false, continue_pump = false;
  NodePtr current_measle;  // the rash image being treated
};

// The syrup bottle with its spoons: doses swallowed and its own open mouth.
class Syrup : public DisplayObject {
 public:
  // Must be 1 when set_progress(3) runs, as that test is what leads on to the second step.
  int medicine_taken = 0;
  // Separate from the tray's flag of the same name, which belongs to the thermometer.
  bool mouth_opened = false;
};

// --- Tray -------------------------------------------------------------------

class FeverTray : public Tray {
 public:
  using Tray::Tray;
  // `mouth_opened` remembers the pose the thermometer has asked for, so each mouth clip starts
  // once per crossing. `view_opened` is set when the ear view opens and not cleared again, so the
  // glass works once.
  bool mouth_opened = false, view_opened = false;
  int dead_germs = 0;
  ToolPtr thermometer, ice, glass;
  std::shared_ptr<Balm> cream;
  EyeDropsPtr eye_drops;
  std::shared_ptr<Laser> laser;
  std::shared_ptr<Syrup> medicine;
  // `bar` stays set after the bar has shrunk away. may_act() relies on this to refuse a second use
  // of the thermometer.
  NodePtr bar, bar_fill_group;
  // `bar_moving` covers the time the fill slides. `medicine_open` is true from the end of the
  // opening animation until the dose is swallowed.
  bool bar_moving = false, medicine_open = false;
  float menu_x = 0;

  // Null when there is no patient or it is of another type, so callers test the result.
  std::shared_ptr<FeverPatient> fever_patient() const { return std::dynamic_pointer_cast<FeverPatient>(patient()); }

  // Builds the stage for the first step. The laser's emitters are made here, long before the
  // laser, because new_laser() and Germ::pop() look them up by name.
  void create() {
    base_create({"back", "menu", "over", "particles", "interface"});
    track_dt();
    const Screen s = screen();
    auto menu = layer("menu");
    // The shelf moves in by the safe margin, at most 45. With a margin of 60 it moves 45, and the
    // shelf, 124 wide and centred 17 left of the screen's right edge, then ends exactly at that
    // edge; with a margin of 0 its last 45 units hang outside.
    menu_x = -std::min(45.0f, s.safe);
    menu->x = menu_x;
    menu->y = 30;
    auto shelf = img(menu.get(), "images/hospital/hospital_dentist/d_shelf.png", 124, 233, s.right + 45 - 62, s.cy);
    (*items)["menu_bg"] = shelf;
    // An invisible one-unit rectangle that check_eyes() moves to the nozzle's tip, because the
    // pet's eyes follow a node and not a pair of numbers.
    auto cp = display::new_rect(layer("over").get(), 0, 0, 1, 1);
    cp->alpha = 0;
    (*items)["check_point"] = cp;
    cream_particles("FeverCream", "FeverCreamEmitter", layer("back"), false, 1);
    init_laser_particles();
    init_end_particles(15, 25);
    create_side_menu(1);
  }

  // Tool positions: from the shelf's right edge and middle.
  display::Vec2 place(float dx, float dy) const { return {screen().right + 45 + dx, screen().cy + dy}; }

  // The tool and its shadow are the tray's items `key` and `shadow_key`.
  ToolPtr make_tool(const std::string& type, const std::string& key, const std::string& shadow_key, float dx, float dy,
                    float sdx, float sdy, const std::string& shadow, float sw, float sh, float sscale,
                    ToolPtr t = nullptr) {
    // The shadow goes into the layer before the tool so that it lies beneath it. sdx and sdy shift
    // the shadow from the tool's own place, while dx and dy go through place().
    auto menu = layer("menu");
    auto at = place(dx, dy);
    auto shadow_img = img(menu.get(), shadow, sw, sh, at.x + sdx, at.y + sdy);
    shadow_img->xScale = shadow_img->yScale = sscale;
    shadow_img->alpha = 0.7f;
    // A caller that needs a subclass passes its own object, as new_cream() does with a Balm;
    // otherwise a plain Tool is made.
    if (!t) t = std::make_shared<Tool>();
    t->type = type;
    t->name = type;
    t->x = at.x;
    t->y = at.y;
    t->shadow = shadow_img;
    t->shadow_start_alpha = 0.7;
    menu->insert(t);
    (*items)[key] = t;
    (*items)[shadow_key] = shadow_img;
    attach(t);
    current_side_menu_items.push_back(t);
    return t;
  }

  // Step 1 is built once by create(). Step 2 is built by show_menu() after the shelf has slid out,
  // so the exchange of tools happens out of sight.
  void create_side_menu(int step) {
    if (step == 1) {
      thermometer = make_tool("thermometer", "thermometer", "thermometer_shadow", -89, -82, 10, 30, kFever + "f_shadow.png", 68, 24, 1);
      auto th = img(thermometer.get(), kFever + "f_thermometer.png", 43 * 0.7f, 122 * 0.7f);
      (void)th;
      // Mended: the bulb, the end drawn going into the mouth, is the point tried against it.
      set_action_point(*thermometer, 0, 29.5f);
      thermometer->rotation = -45;
      thermometer->touch_off_x = -40;
      thermometer->touch_off_y = -65;
      thermometer->pickup_sound = "thermometer_pickup";
      thermometer->drop_sound = "thermometer_drop";

      ice = make_tool("ice", "ice", "ice_shadow", -80, -10, 0, 5, kFever + "f_shadow2.png", 167 * 0.7f, 109 * 0.7f, 0.6f);
      img(ice.get(), kFever + "f_ice_pack.png", 168 * 0.7f, 122 * 0.7f);
      // Mended: the pack's point is measured on the screen, like the forehead
      // it is tried against, not in the shelf layer's shifted frame.
      set_action_point(*ice, 0, 85.4f / 4);
      // The pack lies small on the shelf and grows to full size when picked up; original_scale
      // holds the same 0.6 as its resting size.
      ice->xScale = ice->yScale = 0.6f;
      ice->original_scale = 0.6f;
      ice->touch_off_y = -65;
      ice->pickup_sound = "ice_bag_pickup";
      ice->drop_sound = "ice_bag_drop";
      // Refused until thermometer_back() sets the flag, which keeps the order: first measure, then
      // cool. ice_back() clears it again, so the pack is used once.
      ice->extra = {{"can_use", false}};

      new_medicine();
    } else if (step == 2) {
      // The first step's tools are hidden and detached, not destroyed, so pointers to them remain
      // valid.
      for (auto t : {thermometer, ice}) {
        if (!t) continue;
        t->isVisible = false;
        if (t->shadow) t->shadow->isVisible = false;
        detach(*t);
      }
      // The bottle is not an attached tool, so hiding it is enough: its own touch handler is
      // already closed, because medicine_open went false with the dose.
      if (medicine) medicine->isVisible = false;
      auto menu = layer("menu");
      auto at = place(-85, -90);
      // The drops come from their own builder and not from make_tool(), so the shadow, the item
      // entries, the attaching and the side menu entry are done by hand below.
      eye_drops = new_eye_drops(*this, menu, kFever + "f_eye_drops.png", 46 * 0.7f, 123 * 0.7f, true);
      eye_drops->name = "eye_drops";
      // The nozzle's tip.
      set_action_point(*eye_drops, 0, -40);
      eye_drops->x = at.x;
      eye_drops->y = at.y;
      eye_drops->rotation = -45;
      // Picking the drops up turns them to -135 degrees; this is the angle they rest at.
      eye_drops->original_rotation = -45;
      eye_drops->touch_off_x = -45;
      eye_drops->touch_off_y = -25;
      eye_drops->pickup_sound = "eye_drops_pickup";
      eye_drops->drop_sound = "eye_drops_drop";
      eye_drops->shadow = img(menu.get(), kFever + "f_shadow1.png", 138, 48, at.x + 5, at.y + 30);
      eye_drops->shadow->xScale = eye_drops->shadow->yScale = 0.4f;
      eye_drops->shadow->alpha = 0.7f;
      eye_drops->shadow_start_alpha = 0.7;
      // Their shadow was inserted after them and would otherwise cover them.
      eye_drops->to_front();
      (*items)["eye_drops"] = eye_drops;
      (*items)["eye_drops_shadow"] = eye_drops->shadow;
      attach(eye_drops);
      current_side_menu_items.push_back(eye_drops);

      cream = new_cream();
      glass = new_glass();
    }
  }

  // The balm pump tube: its tube and pump head turned together, the nozzle marked.
  std::shared_ptr<Balm> new_cream() {
    // Made before make_tool() so that the object placed on the shelf and attached is the Balm,
    // with its pumping state.
    auto tube = std::make_shared<Balm>();
    make_tool("cream", "cream", "cream_shadow", -80, -16, 0, 26, kFever + "f_shadow.png", 68, 24, 0.8f, tube);
    tube->add_layer("shadow");
    auto front = tube->add_layer("front");
    // The layer is turned and not the tube itself, so the action point below has to be given in
    // this layer's frame to turn with the pictures.
    front->rotation = -45;
    img(front.get(), kFever + "f_cream_tube.png", 56, 103);
    (*tube->items)["push"] = img(front.get(), kFever + "f_cream_push.png", 47, 34, -5, -52);
    // Mended: the top of the pump head over the tube's mouth, the end the balm is drawn
    // coming out of, is tested against the rashes.
    set_action_point(*tube, -5, -63, front.get());
    tube->xScale = tube->yScale = 0.7f;
    tube->original_scale = 0.7f;
    tube->touch_off_x = -45;
    tube->touch_off_y = -25;
    tube->pickup_sound = "skin_balm_pickup";
    tube->drop_sound = "skin_balm_drop";
    return tube;
  }

  // The magnifying glass; it looks at its point (-10, 0), inside the lens.
  ToolPtr new_glass() {
    // The type is "glass", which the hooks test, but the item key is "glass_small".
    auto lens = make_tool("glass", "glass_small", "glass_shadow", -75, 67, 0, 25, kFever + "f_shadow1.png", 138, 48, 0.5f);
    img(lens.get(), kTail + "t_mglass.png", 108 * 0.8f, 79 * 0.8f);
    // The glass itself is turned, so its point inside the lens turns with it.
    lens->rotation = 25;
    lens->original_rotation = 25;
    set_action_point(*lens, -10, 0);
    lens->touch_off_x = -35;
    lens->touch_off_y = -65;
    lens->pickup_sound = "looking_glass_pickup";
    lens->drop_sound = "looking_glass_drop";
    return lens;
  }

  // Slides the shelf in or out. Sliding in ends by clearing `busy`, which unlocks the tools.
  // Sliding out with step 1 goes on to build the second step, slide it in and shrink the fever
  // bar; with another step, as in begin_cure(), nothing follows. When showing, `step` is not read.
  void show_menu(bool show, int step) {
    auto menu = layer("menu");
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    if (show) {
      // The shelf starts from the same 80 that sliding out ends at, so the new tools enter from
      // beyond the edge.
      menu->x = 80;
      slide(menu, -std::min(45.0f, screen().safe), 300, 500, "outSine", "tray_in_out", [weak] {
        if (auto t = weak.lock()) t->busy = false;
      });
    } else {
      slide(menu, 80, 700, 300, "inSine", "tray_in_out", [weak, step] {
        auto t = weak.lock();
        if (!t || step != 1) return;
        t->create_side_menu(2);
        t->show_menu(true, 0);
        t->add_progress_bar(false);
      });
    }
  }

  // --- Frame hooks ---
  bool locked(Tool&, const std::string&) override { return busy; }
  double shadow_delay() const override { return 100; }
  // Quiet while the fill slides or the bar bounces, the times when a tool is refused because the
  // bar is still busy showing the fever.
  bool refusal_quiet() override { return bar_moving || (bar && node_slot_running(bar)); }
  static bool node_slot_running(const NodePtr& n);

  // Says whether a picked tool can still do its job: the thermometer until the bar exists, the
  // pack while flagged, the drops until done, the pump until every rash is cured, the glass until
  // the view has opened. Other types, such as the laser, pass.
  bool may_act(Tool& t) override {
    if (t.type == "thermometer") return !bar;
    if (t.type == "ice") return t.extra.value("can_use", false);
    if (t.type == "eye_drops") return !t.tool_done;
    if (t.type == "cream") return cream && cream->measles_cured < rash_count();
    if (t.type == "glass") return !view_opened;
    return true;
  }

  // Zero without a patient or without a "rashes" list. The pump then has nothing to do, and 0
  // cured equals 0 rashes in check_step_done().
  int rash_count() const {
    auto p = patient();
    return p && p->targets.count("rashes") ? static_cast<int>(p->targets.at("rashes").size()) : 0;
  }

  // Prepares a tool for use as it leaves the shelf. While has_drops is set, on_complete() sends
  // most finished clips back to the idle, which keeps the face steady for aiming.
  void pick_up_actions(Tool& t) override {
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    auto p = fever_patient();
    if (t.type == "ice") tween(t, "grow", self, {{"xScale", 1}, {"yScale", 1}}, 75);
    if (t.type == "eye_drops") {
      if (p) {
        p->set_animation("idle", true);
        p->has_drops = true;
      }
      // At -135 degrees the nozzle's point (0, -40) turns to about (-28, 28), so the tip points
      // down and to the left.
      tween(t, "tool_change", self, {{"rotation", -135}}, 100);
    }
  }

  // Runs while a tool is dragged. The ice pack is missing here because it is tried on release
  // alone, and the laser because the germs test its beam themselves in frame_step().
  void move_check(Tool& t) override {
    if (t.type == "thermometer") check_mouth(t, false);
    else if (t.type == "eye_drops") check_eyes(false);
    else if (t.type == "cream") add_cream(false);
    else if (t.type == "glass") check_glass(t);
  }

  // Runs when a tool is let go. has_drops is cleared before the last eye check so that the pet may
  // leave its idle again. Releasing the laser after the last germ has died closes the ear view;
  // before that it does nothing here.
  void release_check(Tool& t) override {
    if (t.type == "thermometer") check_mouth(t, true);
    else if (t.type == "ice") check_head(t);
    else if (t.type == "eye_drops") {
      if (auto p = patient()) p->has_drops = false;
      check_eyes(true);
    } else if (t.type == "cream") add_cream(true);
    else if (t.type == "laser" && laser && laser->step_done) init_laser(false);
  }

  // A tool that stays is not sent back on release: the placed pack waits for ice_back(), and the
  // finished laser is moved away by init_laser(false).
  bool stays(Tool& t) override {
    return (t.type == "ice" && t.extra.value("placed", false)) || (t.type == "laser" && laser && laser->step_done);
  }

  void return_started(Tool& t) override {
    t.in_use = false;
    // Mended: a finished bottle picked up again is refused and skips its release check, which
    // left the pet held in its sick idle for good, even after the cure; every return lets go.
    if (t.type == "eye_drops")
      if (auto p = patient()) p->has_drops = false;
    // A tool going back is one of the moments the treatment can be complete, since
    // check_step_done() does not accept drops or balm that are still held. The type chooses the
    // delay before the cure.
    check_step_done(t.type);
  }

  void returned(Tool& t) override {
    if (t.type == "thermometer") {
      // A thermometer that went into the mouth is hidden, so its return makes no sound and shows
      // no shadow; thermometer_back() shows it again later.
      if (t.isVisible) {
        play("thermometer_drop");
        if (t.shadow) t.shadow->isVisible = true;
      }
    } else if (t.type == "laser") {
      play("laser_drop");
    } else {
      if (!t.drop_sound.empty()) play(t.drop_sound);
      if (t.shadow) t.shadow->isVisible = true;
    }
  }

  // --- Thermometer and fever bar ---
  void check_mouth(Tool& t, bool released) {
    // While dragging, the mouth opens under 65 units and closes from 65 on. On release under 25
    // the thermometer is taken; at 40, for example, the open mouth just closes again.
    auto p = fever_patient();
    if (!p) return;
    const auto mouth = p->mouth_point();
    if (!mouth) return;
    const float d = distance(action_point(t), *mouth);
    if (!released) {
      if (d < 65 && !mouth_opened) {
        mouth_opened = true;
        p->set_animation("open_mouth_start", false);
      } else if (d >= 65 && mouth_opened) {
        mouth_opened = false;
        p->set_animation("open_mouth_end", false);
      }
      return;
    }
    if (d < 25) {
      // Locks the tray for the whole measurement. The bar appears, starts to fill after 700 ms,
      // takes 3300 ms, and then thermometer_back() unlocks the tools.
      busy = true;
      t.isVisible = false;
      if (t.shadow) t.shadow->isVisible = false;
      mouth_opened = false;
      p->set_animation("thermometer", true);
      add_progress_bar(true);
      play("thermometer_use");
    } else if (mouth_opened) {
      p->set_animation("open_mouth_end", false);
      mouth_opened = false;
    }
  }

  void add_progress_bar(bool show) {
    if (!show) {
      // Shrinks the bar to almost nothing but keeps `bar` set, which still marks the measurement
      // as taken.
      if (bar) bounce(bar, {1.1, 0.0001}, {85, 150});
      return;
    }
    const Screen s = screen();
    auto g = add_group("power_bar_group", "back");
    g->name = "power_bar_group";
    // Clear of the left inset alone: a cutout on the right leaves the bar at the edge.
    g->x = s.left + 28 + std::max(0.0f, platform::display::stage().metrics().safe.left);
    g->y = s.cy + 15;
    (*items)["bar_back"] = img(g.get(), kFever + "f_bar_back.png", 47, 237);
    // The fill has a group of its own because set_progress() slides that group's mask; the back
    // and the shine stay unmasked.
    auto fill_group = add_group("bar_fill_group");
    g->insert(fill_group);
    auto fill = img(fill_group.get(), kFever + "f_bar_fill.png", 47, 237);
    (*items)["bar_fill"] = fill;
    // The fill is revealed by moving its mask: 194 is the empty position and 0 the full one, as in
    // the table of set_progress().
    set_image_mask(fill_group, kFever + "f_bar_mask");
    if (auto* m = fill_group->mask_props()) m->y = 194;
    (*items)["bar_shine"] = img(g.get(), kFever + "f_bar_shine.png", 47, 237);
    bar = g;
    bar_fill_group = fill_group;
    g->xScale = g->yScale = 0.0001f;
    // The five bounces take 200 + 95 + 90 + 85 + 80 = 550 ms, so the bar is at rest before the
    // fill starts at 700.
    bounce(g, {1.15, 0.9, 1.1, 0.95, 1}, {200, 95, 90, 85, 80});
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    after(*this, "bar_start", 700, [weak] {
      if (auto t = weak.lock()) {
        play("thermometer_up");
        t->set_progress(1);
      }
    });
  }

  // Sounds and bounces the bar as the pet's fever reaches a new level. Level 3 also sends the
  // shelf away, and with it begins the change to the second step.
  void notification(int level) {
    play("fever_notification");
    if (bar) bounce(bar, {1.1, 0.925, 1.05, 0.975, 1}, {100, 95, 90, 85, 80});
    if (level == 3) show_menu(false, 1);
  }

  // Level 1 fills the bar, 2 lowers it to about half, 3 empties it. The end of the slide hands
  // control on: to thermometer_back() after level 1 and to ice_back() after level 2. Without a bar
  // nothing happens.
  void set_progress(int level) {
    if (!bar_fill_group) return;
    // The pack can be placed between the end of the rise at 3300 ms and the notification at 4000,
    // so a pending notification is dropped when the next level starts.
    cancel_timer("notification");
    cancel_transition("bar_fill");
    struct L {
      double y, time;
      const char* easing;
    } levels[4] = {{194, 0, ""}, {0, 3300, "outCubic"}, {101.75, 2200, "inOutCubic"}, {193.5, 1500, "inOutSine"}};
    // Levels are clamped to 1 to 3: a 7 acts as 3 and a 0 as 1. Entry 0 is therefore not reached
    // and just records the empty start.
    const L& l = levels[std::clamp(level, 1, 3)];
    auto p = fever_patient();
    if ((level == 2 || level == 3) && p)
      if (auto f = p->slot_image("doc_fever")) tween(*this, "fade_doc_fever", f, {{"alpha", level == 2 ? 0.5 : 0}}, 5000);
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    bar_moving = true;
    tween(*this, "bar_fill", bar_fill_group, {{"maskY", l.y}}, l.time, l.easing, [weak, level] {
      auto t = weak.lock();
      if (!t) return;
      t->bar_moving = false;
      if (level == 1) t->thermometer_back();
      if (level == 2) t->ice_back();
    });
    // Rings 700 ms after the 3300 ms rise has ended.
    if (level == 1) {
      after(*this, "notification", 4000, [weak] {
        if (auto t = weak.lock()) t->notification(1);
      });
    } else if (level == 3 && medicine && medicine->medicine_taken == 1) {
      // The notification comes after 1000 ms, while the fill still falls for 1500, so the shelf
      // starts to leave before the bar is quite empty.
      play("thermometer_down_2");
      after(*this, "notification", 1000, [weak] {
        if (auto t = weak.lock()) t->notification(3);
      });
    }
  }

  // Swaps the thermometer drawn in the pet's mouth for the real tool: the tool is set where the
  // drawn one is, the drawn one goes clear, and the tool flies back to the shelf. It also allows
  // the ice pack and unlocks the tray.
  void thermometer_back() {
    auto p = fever_patient();
    if (!thermometer || !p) return;
    if (auto im = p->slot_image("doc_thermometer")) {
      auto at = to_screen(*im);
      // The slot's place is a screen point, but the tool lives in the shelf layer, which is
      // shifted, so the point is converted into that layer's frame first.
      auto l = thermometer->parent()->content_to_local(at.x, at.y);
      thermometer->x = l.x;
      thermometer->y = l.y;
      im->alpha = 0;
    }
    thermometer->isVisible = true;
    p->set_animation("idle", true);
    ice->extra["can_use"] = true;
    if (thermometer->shadow) thermometer->shadow->alpha = 1;
    back_transition(*thermometer);
    busy = false;
  }

  // --- Ice pack ---
  void check_head(Tool& t) {
    // Accepts the pack within 50 units of the fever mark on the forehead. Farther away nothing is
    // changed and the tool returns as after any other release.
    auto p = fever_patient();
    auto fever = p ? p->slot_image("doc_fever") : nullptr;
    if (!fever) return;
    const float q = 85.4f / 4;
    const auto target = to_screen(*fever);
    if (distance(action_point(t), target) >= 50) return;
    // Must be set during the release check, as stays() reads it to keep the pack from flying home.
    t.extra["placed"] = true;
    detach(t);
    // The pack on the head is now drawn by the "icepack" clip; the tool moves on unseen, and the
    // end of its short move starts the cooling.
    t.isVisible = false;
    p->set_animation("icepack", false);
    if (t.shadow) t.shadow->alpha = 0;
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    tween(*this, "ice_move", self, {{"x", target.x}, {"y", target.y - q}}, 150, "inOutQuad", [weak] {
      auto tr = weak.lock();
      if (!tr) return;
      play("ice_bag_use");
      tr->set_progress(2);
      after(*tr, "ice_sound", 800, [] { play("thermometer_down_1"); });
    });
  }

  // The counterpart of check_head(), run when the bar has reached half: the tool reappears, the
  // pack drawn on the pet goes clear, and the syrup opens 200 ms later.
  void ice_back() {
    auto p = fever_patient();
    if (!ice || !p) return;
    ice->isVisible = true;
    ice->extra["placed"] = false;
    ice->extra["can_use"] = false;
    back_transition(*ice);
    for (const char* s : {"doc_ice_pack", "doc_ice_pack_shadow"})
      if (auto im = p->slot_image(s)) im->alpha = 0;
    if (ice->shadow) ice->shadow->alpha = 1;
    p->set_animation("idle", true);
    p->germ_clip();
    // Undoes the detach of check_head(). The pack can be touched again, but with can_use cleared
    // may_act() refuses it.
    attach(ice);
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    after(*this, "open_medicine", 200, [weak] {
      if (auto t = weak.lock()) t->open_medicine(0);
    });
  }

  // --- Syrup bottle and spoons ---
  void new_medicine() {
    // The syrup is not a Tool: the bottle stays on the shelf and handles its own touches, and what
    // the finger drags is its "big" spoon layer.
    auto m = std::make_shared<Syrup>();
    m->name = "medicine";
    auto at = place(-82, 62);
    m->x = at.x;
    m->y = at.y;
    layer("menu")->insert(m);
    auto ml = m->add_layer("medicine");
    auto small = m->add_layer("small");
    auto big = m->add_layer("big");
    small->xScale = big->xScale = -1;
    img(ml.get(), kFever + "f_medicine.png", 39, 74)->name = "syrup_bottle";
    (*m->items)["cap"] = img(ml.get(), kFever + "f_cream_cover.png", 31, 36, 0, -30);
    img(small.get(), kFever + "f_spoon1.png", 55, 22);
    (*m->items)["small_syrup"] = img(small.get(), kFever + "f_spoon2.png", 24, 22, 15, 0);
    // The small spoon waits 105 to the right and slides to 0 when open_medicine() has taken the
    // cap off.
    small->x = 105;
    small->y = 32;
    (*m->items)["big_spoon"] = img(big.get(), kFever + "f_spoon_big1.png", 127, 44);
    auto syrup = img(big.get(), kFever + "f_spoon_big2.png", 56, 44, 35, 0);
    syrup->name = "big_syrup";
    utils::set_thumb_mask(syrup, kFever + "f_spoon_big2_mask");
    if (auto* mk = syrup->mask_props()) {
      mk->x = -2;
      mk->y = -3;
    }
    (*m->items)["big_syrup"] = syrup;
    // The syrup in the big spoon's bowl.
    set_action_point(*m, 35, 0, big.get());
    // The big spoon's resting place is (0, 27) at half size; reset_spoon() returns it to these
    // same values, so the two must be changed together.
    big->x = 0;
    big->y = 27;
    big->xScale = -0.5f;
    big->yScale = 0.5f;
    big->isVisible = false;
    medicine = m;
    (*items)["medicine"] = m;
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    // The listener is held by the bottle, which the tray holds, so it keeps a weak pointer to the
    // tray to avoid a circle of owners.
    m->add_touch_listener([weak](const TouchEvent& e) {
      auto t = weak.lock();
      return t && t->medicine_touch(e);
    });
  }

  // Runs a chain in which each step starts when the one before has ended: the cap rises for 200
  // ms, flies aside for 300, the small spoon slides in for 400. Touches are accepted at the end,
  // 900 ms after the delay.
  void open_medicine(double delay) {
    if (!medicine) return;
    medicine->to_front();
    play("syrup_open_lid");
    auto cap = (*medicine->items)["cap"];
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    after(*medicine, "open", delay, [weak, cap] {
      auto t = weak.lock();
      if (!t) return;
      tween(*t->medicine, "cap", cap, {{"y", -50}}, 200, "inSine", [weak, cap] {
        auto t2 = weak.lock();
        if (!t2) return;
        // The sideways move has its own name and easing, so it runs beside the rise and turn of
        // the cap and the two together make a curve.
        tween(*t2->medicine, "cap_x", cap, {{"x", 105}}, 300, "inSine");
        tween(*t2->medicine, "cap", cap, {{"y", -80}, {"rotation", 55}}, 300, "outSine", [weak] {
          auto t3 = weak.lock();
          if (!t3) return;
          tween(*t3->medicine, "small_in", t3->medicine->layers->at("small"), {{"x", 0}}, 400, "outSine", [weak] {
            if (auto t4 = weak.lock()) t4->medicine_open = true;
          });
        });
      });
    });
  }

  void toggle_spoon(bool big) {
    medicine->layers->at("big")->isVisible = big;
    medicine->layers->at("small")->isVisible = !big;
  }

  // Drags the big spoon. A bottle that is closed or a busy tray returns false and leaves the touch
  // to others.
  bool medicine_touch(const TouchEvent& e) {
    if (!medicine_open || busy) return false;
    auto big = medicine->layers->at("big");
    auto l = medicine->content_to_local(e.x, e.y);
    auto p = fever_patient();
    if (e.phase == "began") {
      play("syrup_pickup");
      toggle_spoon(true);
      // With the focus taken, moves and the release still arrive here when the finger has left the
      // bottle.
      platform::input::set_focus(medicine, e.id);
      medicine->fields["focused"] = true;
      if (p && p->character) {
        p->character->set_follow_eyes(true);
        p->character->set_eyes_target((*medicine->items)["big_syrup"]);
      }
      // The spoon rides 45 to the left of the finger and 25 above it, where the finger does not
      // hide it.
      tween(*medicine, "big", big, {{"x", l.x - 45}, {"y", l.y - 25}, {"xScale", -0.7}, {"yScale", 0.7}}, 50);
      return true;
    }
    // A move or release without an accepted "began" is swallowed but does nothing.
    if (!medicine->fields.value("focused", false)) return true;
    if (e.phase == "moved") {
      // The 50 ms lift aims at the first touch point; left running, it would pull the spoon away
      // from the finger.
      medicine->cancel_transition("big");
      big->x = l.x - 45;
      big->y = l.y - 25;
      spoon_check(false);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      spoon_check(true);
    }
    return true;
  }

  // The mouth opens under 40 units and closes at 50 or more, so a spoon trembling at 45 does not
  // make it flap. A dose counts when the spoon is released under 40 with the mouth open; otherwise
  // the mouth closes and the spoon goes back.
  void spoon_check(bool released) {
    auto p = fever_patient();
    if (!p) return;
    const auto mouth = p->mouth_point();
    if (!mouth) return;
    const auto snap = *mouth;
    const float d = distance(action_point(*medicine), snap);
    if (!released) {
      if (!medicine->mouth_opened && d < 40) {
        medicine->mouth_opened = true;
        p->set_animation("open_mouth_start", false);
      } else if (medicine->mouth_opened && d >= 50) {
        medicine->mouth_opened = false;
        p->set_animation("open_mouth_end", false);
      }
      return;
    }
    if (medicine->mouth_opened && d < 40) {
      medicine->mouth_opened = false;
      p->set_animation("eat", false);
      auto big = medicine->layers->at("big");
      auto l = medicine->content_to_local(snap.x, snap.y);
      // The layer is mirrored at scale -0.7, so its bowl, at 35, lies 24.5 to the left. Setting
      // the layer 30 to the right puts the bowl about 5 units from the mouth's point.
      big->x = l.x + 30;
      big->y = l.y + 10;
      // Has to come before set_progress(3), which tests for exactly one dose taken before it rings
      // for the second step.
      ++medicine->medicine_taken;
      set_progress(3);
      // Keeps the tools locked until the second step's shelf has slid in.
      busy = true;
      empty_big_spoon();
      play("syrup_use");
      return;
    }
    if (medicine->mouth_opened) p->set_animation("open_mouth_end", false);
    medicine->mouth_opened = false;
    reset_spoon();
    play("syrup_drop");
  }

  void reset_spoon() {
    if (auto p = patient(); p && p->character) p->character->set_eyes_target(nullptr);
    auto big = medicine->layers->at("big");
    // The distance to the resting place serves as the time, one millisecond a unit: from (30, 67)
    // it is 50 units and takes 50 ms.
    const double d = std::hypot(big->x, big->y - 27);
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    tween(*medicine, "big", big, {{"x", 0}, {"y", 27}, {"xScale", -0.5}, {"yScale", 0.5}}, d, "", [weak] {
      auto t = weak.lock();
      if (!t) return;
      t->toggle_spoon(false);
      (*t->medicine->items)["big_syrup"]->isVisible = true;
      // The drag ends here and not at release, so the touch focus is kept until the spoon lies on
      // the shelf and the small one has replaced it.
      t->medicine->fields["focused"] = false;
      platform::input::set_focus(nullptr);
    });
  }

  void empty_big_spoon() {
    medicine_open = false;  // one dose a treatment
    auto syrup = (*medicine->items)["big_syrup"];
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    tween(*medicine, "drain", syrup, {{"maskY", 15}}, 600, "inSine", [weak] {
      auto t = weak.lock();
      if (!t) return;
      (*t->medicine->items)["small_syrup"]->isVisible = false;
      t->reset_spoon();
    });
  }

  // --- Eye drops ---
  void check_eyes(bool released) {
    // Starts a drop when the nozzle comes over an uncured eye and stops when it leaves, the eye is
    // cured or the tool is released. Both eye marks must be present, or nothing is done.
    auto p = fever_patient();
    if (!p || !eye_drops) return;
    auto l = p->slot_image("doc_eye_l"), r = p->slot_image("doc_eye_r");
    if (!l || !r) return;
    if (!released) {
      // The patient's eyes follow the nozzle's tip while the drops are aimed.
      auto cp = (*items)["check_point"];
      const auto tip = action_point(*eye_drops);
      const auto at = layer("over")->content_to_local(tip.x, tip.y);
      cp->x = at.x;
      cp->y = at.y;
      if (p->character) p->character->set_eyes_target(cp);
    }
    // Mended: an eye counts as hit where a drop lands on its drawn mark, not near the pupil's point.
    const bool at_l = eye_drops->lands_on(*l), at_r = !at_l && eye_drops->lands_on(*r);
    // The left eye is tested first and rules out the right, so one drop treats one eye.
    if (released || (!at_l && !at_r)) {
      eye_drops->is_dropping = false;
      return;
    }
    auto mark = at_l ? l : r;
    const bool cured = mark->fields.value("is_cured", false);
    // is_dropping lets activate_drop() run once for each visit to an eye, although this check runs
    // on every move.
    if (!cured && !eye_drops->is_dropping) {
      eye_drops->is_dropping = true;
      eye_drops->activate_drop(mark);
    } else if (cured && eye_drops->is_dropping) {
      eye_drops->is_dropping = false;
    }
  }

  // --- Skin balm ---
  void add_cream(bool released) {
    // Finds the rash under the nozzle. Pumping starts under 15 units and ends beyond 18; between
    // the two the state is kept, so a small tremble does not interrupt it. Rashes marked done are
    // counted and skipped.
    auto p = fever_patient();
    if (!p || !cream) return;
    auto N = action_point(*cream);
    int count = 0;
    const auto& rashes = p->targets["rashes"];
    for (const auto& r : rashes) {
      auto im = p->slot_image(r.value("name", ""));
      if (!im) continue;
      if (im->fields.value("is_done", false)) {
        ++count;
        continue;
      }
      const float d = distance(N, to_screen(*im));
      if (d < 15) {
        if (auto em = pp::find_emitter("FeverCreamEmitter")) {
          auto l = em->parent() ? em->parent()->content_to_local(N.x, N.y) : N;
          // The emitter is moved before the test below, so during pumping the blobs keep following
          // the nozzle.
          em->x = l.x;
          em->y = l.y;
        }
        if (cream->is_pumping) break;
        cream->is_pumping = true;
        start_pump(true);
        cream->current_measle = im;
        // Marks the rash the pump is at, so that moving away from this one, and not the distance
        // to some other rash, ends the pumping.
        im->fields["isFocus"] = true;
        break;
      }
      if (d > 18 && cream->is_pumping && im->fields.value("isFocus", false)) {
        cream->is_pumping = false;
        im->fields["isFocus"] = false;
        start_pump(false);
        ++count;
      }
    }
    // Covers the ways out that the loop does not see: the tool is released, or every rash has been
    // counted.
    if (cream->is_pumping && (count == static_cast<int>(rashes.size()) || released)) {
      cream->is_pumping = false;
      start_pump(false);
    }
  }

  // Starts a new chain of strokes when none is wanted yet. Switching off does not break a stroke:
  // it clears the flag, and pump() stops when the head is up again.
  void start_pump(bool on) {
    if (!cream) return;
    if (on && !cream->continue_pump) {
      cream->continue_pump = on;
      pump(true);
      return;
    }
    if (!on) cream->is_pumping = false;
    cream->continue_pump = on;
  }

  // A stroke presses the head from -52 to -42 in 200 ms, gives its blob and treats the rash, then
  // lifts it in another 200 and calls itself with continue_pump. Strokes thus come every 400 ms;
  // with false, the head just settles at the top.
  void pump(bool down) {
    auto head = (*cream->items)["push"];
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    if (!down) {
      tween(*cream, "pump", head, {{"y", -52}}, 200);
      return;
    }
    head->y = -52;
    tween(*cream, "pump", head, {{"y", -42}}, 200, "", [weak, head] {
      auto t = weak.lock();
      if (!t) return;
      play("skin_balm_use");
      // One blob a stroke: the emitter's burst is one particle.
      if (auto em = pp::find_emitter("FeverCreamEmitter")) em->start(true);
      t->fix_measle();
      tween(*t->cream, "pump", head, {{"y", -52}}, 200, "", [weak] {
        if (auto t2 = weak.lock()) t2->pump(t2->cream->continue_pump);
      });
    });
  }

  // Each stroke takes 0.3 from the rash's alpha unless a fade is still running. From 1 the first
  // stroke leaves 0.7, which is above 0.6, and the second leaves 0.4, which counts as cured.
  void fix_measle() {
    if (!cream || !cream->current_measle || (transitions && transitions->count("fix_measle"))) return;
    auto rash = cream->current_measle;
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    // The callbacks hold the rash weakly, so a fade does not keep an image of a closed scene
    // alive.
    std::weak_ptr<Node> wr = rash;
    tween(*this, "fix_measle", rash, {{"alpha", std::max(0.0f, rash->alpha - 0.3f)}}, 350, "", [weak, wr] {
      auto t = weak.lock();
      auto r = wr.lock();
      if (!t || !r || r->alpha > 0.6f) return;
      // Cleared first, so a stroke already under way finds no rash and cannot count this one
      // twice.
      t->cream->current_measle = nullptr;
      ++t->cream->measles_cured;
      r->fields["is_done"] = true;
      t->start_pump(false);
      // The rash's name is part of the transition's name, so one rash can fade out while the next
      // is treated.
      tween(*t, "rash_out_" + r->name, r, {{"alpha", 0}}, 300, "", [weak] {
        if (auto t2 = weak.lock()) t2->check_step_done("cream");
      });
    });
  }

  void init_laser_particles() {
    // Emitters and types are found by name across scenes, so those of an earlier visit are removed
    // before new ones take the names.
    for (auto [e, ty] : {std::pair{"LaserSparks", "LaserSpark"}, std::pair{"GermLegs", "GermLeg"}}) {
      pp::delete_emitter(e);
      pp::delete_type(ty);
    }
    pp::TypeSettings s;
    s.images = {kFever + "f_laser_spark_particle.png"};
    s.imageWidth = 13;
    s.imageHeight = 18;
    s.velocityStart = 80;
    s.velocityVariation = 50;
    s.directionVariation = 360;
    s.autoOrientation = true;
    s.scaleStart = 0.4f;
    s.scaleVariation = 0.1f;
    s.scaleInSpeed = 1.5f;
    s.fadeOutDelay = 50;
    s.fadeOutSpeed = -4;
    s.lifeTime = 1000;
    s.additive = true;
    if (pp::create_type("LaserSpark", std::move(s)))
      if (auto em = pp::create_emitter("LaserSparks", screen().cx, screen().cy, 0, false, true)) {
        em->attach("LaserSpark", 100, 40, 0);
        layer("over")->insert(em);
      }
    pp::TypeSettings g;
    g.images = {kFever + "germ_leg.png"};
    g.imageWidth = 8;
    g.imageHeight = 12;
    g.velocityStart = 150;
    g.velocityVariation = 50;
    g.velocityChange = -4.5f;
    g.directionVariation = 360;
    g.autoOrientation = true;
    g.scaleStart = 0.7f;
    g.scaleVariation = 0.3f;
    g.fadeOutDelay = 200;
    g.fadeOutSpeed = -3;
    g.lifeTime = 1000;
    // One leg emitter serves all germs: Germ::pop() moves it into the germ that bursts.
    if (pp::create_type("GermLeg", std::move(g)))
      if (auto em = pp::create_emitter("GermLegs", 0, 0, 0, false, false)) {
        em->attach("GermLeg", 8, 0, 0);
        layer("over")->insert(em);
      }
  }

  // --- Magnifying glass and ear view ---
  void check_glass(Tool& t) {
    // Opens the ear view as soon as the dragged glass comes within 20 units of the ear, without
    // waiting for the release.
    auto p = fever_patient();
    auto ear = p ? p->slot_image("l_ear_over") : nullptr;
    if (!ear) return;
    if (distance(action_point(t), to_screen(*ear)) >= 20) return;
    // The finger is still down, so the drag is ended by hand: the focus is let go, the tool is no
    // longer marked as held and it disappears, its place taken by the large view.
    platform::input::set_focus(nullptr);
    t.focused = false;
    t.isVisible = false;
    tool_selected = false;
    if (p->character) p->character->set_eyes_target(nullptr);
    play("looking_glass_use");
    init_laser(true);
  }

  // Zero without a patient or without a "germs" list.
  int germ_count() const {
    auto p = patient();
    return p && p->targets.count("germs") ? static_cast<int>(p->targets.at("germs").size()) : 0;
  }

  void init_laser(bool open);
  // The germs live in the ear view from now on: their marks on the patient's ear go clear.
  void cancel_character_germs() {
    if (auto p = patient())
      for (auto& target : p->targets["germs"])
        if (auto im = p->slot_image(target.value("name", ""))) im->alpha = 0;
  }
  // Called after each death. The view does not close here but when the player lets go of the
  // laser, through release_check().
  void check_germs() {
    if (laser && dead_germs == germ_count()) laser->step_done = true;
  }

  // --- Completion ---
  // Starts the cure's countdown once every job is done; false whether or not it did.
  bool check_step_done(const std::string& type) {
    // Mended: a clip or a tool coming back after the cure began would run the cure a second time.
    if (!scene || scene->is_cured) return false;
    // A finished tool that is still held does not count; its return to the shelf calls this check
    // again.
    const bool drops_ok = eye_drops && eye_drops->tool_done && !eye_drops->focused;
    const bool cream_ok = cream && cream->measles_cured == rash_count() && !cream->focused;
    const bool laser_ok = laser && laser->step_done;
    if (!drops_ok || !cream_ok || !laser_ok) return false;
    busy = true;
    // The pause before the cure depends on what finished last: 500 ms after the balm, 300 after
    // the glass, 800 otherwise, as with the empty type passed by on_complete().
    const double delay = type == "cream" ? 500 : type == "glass" ? 300 : 800;
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    after(*this, "delay_end", delay, [weak] {
      if (auto t = weak.lock()) t->begin_cure();
    });
    return false;
  }

  // Runs the ending. is_cured is set first, so that tools flying home and clips ending from now on
  // cannot start the countdown again through check_step_done(). The reward scene follows after
  // 2000 ms.
  void begin_cure() {
    scene->is_cured = true;
    if (auto p = patient(); p && p->character) p->character->set_follow_eyes(false);
    for (auto t : {ToolPtr(eye_drops), ToolPtr(cream), glass})
      if (t) t->extra["force_ended"] = true;
    // Step 2 sends the shelf away without building new tools, and `busy` stays set because nothing
    // slides in again.
    show_menu(false, 2);
    end_sparkle();
    play("healthy");
    if (auto p = patient()) p->set_animation("doc_end", false);
    std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
    after(*this, "change_scene", 2000, [weak] {
      if (auto t = weak.lock()) t->cure("images/minigames/minigame_choose_menu/mg_icon_fever.png");
    });
  }
};

bool FeverTray::node_slot_running(const NodePtr& n) {
  return n && node_slots::transition(*n, "transition").is_running();
}

// Chooses the clip that follows a finished one; with no match nothing is set. The order of the
// tests matters: has_drops overrules the earlier choices, while the end of eating or of closing
// the mouth overrules even has_drops.
void FeverPatient::on_complete(const std::string& clip) {
  std::optional<std::pair<std::string, bool>> next;
  if (clip == "doc_open_mouth_start") next = {{"open_mouth_wait", true}};
  if (in_group(clip, "idle3")) next = {{"idle", true}};
  if (in_group(clip, "doc_end")) next = {{"idle_happy", true}};
  // The end of the drop clip may complete the treatment, so it is checked here too. After the cure
  // it is skipped.
  if (clip == "doc_eyedrop_end") {
    if (scene && !scene->is_cured)
      if (auto t = std::dynamic_pointer_cast<FeverTray>(menu())) t->check_step_done("");
    next = {{"idle", true}};
  }
  if (has_drops) next = {{"idle", true}};
  // With num_idles at 1, one finished idle raises it to 2 and the next one plays "idle3" and sets
  // it back to 1. While another clip has already been chosen, the idle is not counted.
  if (!next && clip == "doc_idle1") {
    if (num_idles >= 2) {
      num_idles = 1;
      next = {{"idle3", true}};
    } else {
      ++num_idles;
    }
  }
  if (clip == "doc_eat") next = {{"open_mouth_end", false}};
  else if (clip == "doc_open_mouth_close" || clip == "doc_no") next = {{"idle", true}};
  if (next) set_animation(next->first, next->second);
}

// --- Germs ------------------------------------------------------------------

void frames_cycle(DisplayObject& obj, const std::string& stem, std::vector<int> sequence, double step_ms) {
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(obj.shared_from_this());
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  // The function refers to itself weakly; a shared pointer inside it would form a circle and never
  // be freed.
  std::weak_ptr<std::function<void(std::size_t)>> wrun = run;
  *run = [weak, stem, sequence, step_ms, wrun](std::size_t i) {
    auto o = weak.lock();
    if (!o) return;
    // Past the end of the sequence frame 1 is shown for 3000 to 4500 ms. With {2, 3} at 50 ms:
    // frame 2 at 0, frame 3 at 50, frame 1 at 100, and after the wait it begins again.
    const int frame = i < sequence.size() ? sequence[i] : 1;
    for (int f = 1; f <= 3; ++f)
      if (auto n = (*o->items)[stem + std::to_string(f)]) n->isVisible = f == frame;
    const double wait = i < sequence.size() ? step_ms : 150.0 * random_int(20, 30);
    const std::size_t next = i < sequence.size() ? i + 1 : 0;
    after(*o, "blink", wait, [wrun, next] {
      if (auto r = wrun.lock()) (*r)(next);
    });
  };
  // The object holds its cycle until it is destroyed.
  lib_object::extend_on_destroy(obj, [run](DisplayObject&) mutable { run.reset(); });
  (*run)(0);
}

// Sets ten legs 36 degrees apart on an ellipse about as large as the body. Leg 1 is at 46 degrees,
// at about (16.5, -12), and is turned by the same 46 degrees so that it points outwards.
void Germ::new_legs() {
  auto legs = std::make_shared<DisplayObject>();
  auto alive = layers->at("alive");
  alive->insert(legs);
  // The legs are made last but must lie behind the body and the face.
  legs->to_back();
  for (int i = 1; i <= 10; ++i) {
    const double a = (36.0 * i + 10) * M_PI / 180;
    auto leg = img(legs.get(), kFever + "germ_leg.png", 8, 12, static_cast<float>(23 * std::sin(a)),
                   static_cast<float>(-17.25 * std::cos(a)));
    leg->rotation = static_cast<float>(36.0 * i + 10);
    if (i % 2 == 0) leg->xScale = -1;
    leg->set_effect(platform::effects::custom_name("flag_shader_h"));
    leg->set_effect_input("amount", {0.05f, 0, 0, 0});
    leg->set_effect_input("intensity", {10, 0, 0, 0});
    leg->set_effect_input("speed", {5, 0, 0, 0});
    leg->set_effect_input("offset", {0, 0, 0, 0});
    (*legs->items)["leg_" + std::to_string(i)] = leg;
  }
  (*items)["legs"] = legs;
}

// The items are named "eyes_1" to "eyes_3", and the like for the mouth; frames_cycle() builds the
// same names from the stem passed to it, so the two must agree.
void Germ::new_face_part(const std::string& part, std::vector<int> cycle, double ms) {
  auto group = std::make_shared<DisplayObject>();
  layers->at("alive")->insert(group);
  for (int i = 1; i <= 3; ++i)
    (*group->items)[part + "_" + std::to_string(i)] =
        img(group.get(), kFever + "germ_" + part + std::to_string(i) + ".png", 46, 35);
  (*items)[part] = group;
  frames_cycle(*group, part + "_", std::move(cycle), ms);
}

void Germ::new_eyes() { new_face_part("eyes", {2, 3}, 50); }

void Germ::new_mouth() { new_face_part("mouth", {2, 3, 2, 3, 2}, 75); }

// The end of each there-and-back calls this again with the same values, which makes it endless.
// Turning it off just cancels the transition under its name.
void Germ::squeeze(const std::string& name, const std::string& prop, double to, bool on) {
  cancel_transition(name);
  if (!on) return;
  std::weak_ptr<Germ> weak = std::static_pointer_cast<Germ>(shared_from_this());
  there_and_back(*this, name, shared_from_this(), {{prop, to}}, 2000, [weak, name, prop, to] {
    if (auto g = weak.lock()) g->squeeze(name, prop, to, true);
  });
}

// Narrower by a tenth here while squeeze_y() makes it taller by a tenth, both in 2000 ms, so the
// body seems to keep its bulk as it breathes.
void Germ::squeeze_x(bool on) { squeeze("squeeze_x", "xScale", 0.9, on); }
void Germ::squeeze_y(bool on) { squeeze("squeeze_y", "yScale", 1.1, on); }

// Builds the germ with its dead picture hidden, sets it at random within 55 units of the view's
// middle and starts its breathing and its frame listener.
std::shared_ptr<Germ> new_germ(FeverTray& tray, int index, const NodePtr& parent) {
  auto g = std::make_shared<Germ>();
  g->id = index;
  g->name = "germ_" + std::to_string(index);
  g->tray = std::static_pointer_cast<FeverTray>(tray.shared_from_this());
  parent->insert(g);
  g->add_layer("particles");
  auto alive = g->add_layer("alive");
  auto dead_l = g->add_layer("dead");
  (*g->items)["body"] = img(alive.get(), kFever + "germ1.png", 46, 35);
  g->new_eyes();
  g->new_mouth();
  g->new_legs();
  auto dead = img(dead_l.get(), kFever + "germ2.png", 50, 50);
  dead->name = "dead_germ";
  dead->rotation = static_cast<float>(random_int(-40, 40));
  dead_l->isVisible = false;
  (*g->items)["dead"] = dead;
  g->x = static_cast<float>(random_int(-55, 55));
  g->y = static_cast<float>(random_int(-55, 55));
  g->squeeze_x(true);
  g->squeeze_y(true);
  std::weak_ptr<Germ> weak = g;
  g->frame = platform::input::bus().add("enterFrame", [weak](const Json&) {
    if (auto s = weak.lock()) s->frame_step();
    return false;
  });
  // The bus belongs to the platform and outlives the germ, so the listener has to be removed when
  // the germ goes.
  lib_object::extend_on_destroy(*g, [](DisplayObject& o) {
    auto& s = static_cast<Germ&>(o);
    if (s.frame) platform::input::bus().remove(s.frame);
    s.frame = 0;
  });
  return g;
}

void Germ::frame_step() {
  auto t = tray.lock();
  // A dead germ stops here: it takes no hits and, never moving again, draws no more destinations.
  if (!t || life_points <= 0) return;
  std::weak_ptr<Germ> weak = std::static_pointer_cast<Germ>(shared_from_this());
  if (t->laser && t->laser->enabled) {
    // The laser and the germ sit in different groups, one of which is scaled, so both points are
    // compared on the screen.
    const float d = distance(action_point(*t->laser), to_screen(*this));
    if (d < 15) {
      --life_points;
      if (life_points > 0 && !wobbling) {
        wobbling = true;
        play("laser_hit");
        auto alive = layers->at("alive");
        there_and_back(*this, "hit_germ", alive, {{"xScale", 1.03}, {"yScale", 1.03}, {"rotation", random_int(-20, 20)}},
                       200, [weak] {
                         if (auto s = weak.lock()) s->wobbling = false;
                       });
      }
      if (transitions && transitions->count("transition_speed")) (*transitions)["transition_speed"].cancel();
      // A hit germ slows to a fifth of its speed, which makes it easier to keep the beam on it;
      // 500 ms after a hit it starts to speed up to 1 again, over another 500 ms.
      speed->values["m"] = 0.2;
      after(*this, "reset_multi", 500, [weak] {
        auto s = weak.lock();
        if (!s) return;
        anim::TransitionParams p;
        p.time = 500;
        p.props = {{"m", 1}};
        (*s->transitions)["transition_speed"] = anim::transitions().to(s->speed, p);
      });
      // Life falls by one at a time, so it is zero in exactly one frame. Later frames stop at the
      // guard above, and the germ is counted once in dead_germs.
      if (life_points == 0) {
        squeeze_x(false);
        squeeze_y(false);
        pop();
        ++t->dead_germs;
        t->check_germs();
        return;
      }
    }
  }
  if (!point) {
    point = display::Vec2{static_cast<float>(random_int(-55, 55)), static_cast<float>(random_int(-55, 55))};
    // The destination is kept for 2 to 3 seconds, whether or not the germ has reached it.
    after(*this, "new_point", 2000 + 100.0 * random_int(0, 10), [weak] {
      if (auto s = weak.lock()) s->point.reset();
    });
  }
  move(*point);
}

// The speed changes by 0.0004 of the distance left, within 0.5 either way. A target 50 to the
// right adds 0.02 a frame, so the germ gathers speed, overshoots and swings back instead of
// stopping at its target.
void Germ::move(display::Vec2 to) {
  auto t = tray.lock();
  if (!t || life_points <= 0) return;
  if (!x_speed) {
    x_speed = random_int(-10, 10) * 0.0001f;
    y_speed = random_int(-10, 10) * 0.0001f;
  }
  *x_speed = std::clamp(*x_speed + 0.0004f * (to.x - x), -0.5f, 0.5f);
  *y_speed = std::clamp(*y_speed + 0.0004f * (to.y - y), -0.5f, 0.5f);
  const float k = static_cast<float>(multiplyer() * t->dt);
  x += *x_speed * k;
  y += *y_speed * k;
  // Living germs come to the front each frame and dead ones do not, so the dead ones sink behind
  // them.
  to_front();
}

// Swells the living picture for 4 x 95 + 150 = 530 ms and then swaps it for the dead one, with a
// splash and flying legs. A positive delay postpones this by a timer that calls it again with 0.
void Germ::pop(double delay) {
  std::weak_ptr<Germ> weak = std::static_pointer_cast<Germ>(shared_from_this());
  if (delay > 0) {
    after(*this, "pop", delay, [weak] {
      if (auto g = weak.lock()) g->pop(0);
    });
    return;
  }
  auto alive = layers->at("alive");
  auto b = std::make_shared<ui_effects::BounceParams>();
  b->name = "scale_out_dead";
  b->scales = {1.1, 1, 1.2, 1, 1.5};
  b->times = {95, 95, 95, 95, 150};
  b->easings = {{1, "inOutQuad"}, {2, "inOutQuad"}, {3, "inOutQuad"}, {4, "inOutQuad"}, {5, "inQuad"}};
  b->callback = [weak] {
    auto s = weak.lock();
    if (!s) return;
    play("laser_splash");
    s->layers->at("alive")->isVisible = false;
    auto dead = s->layers->at("dead");
    dead->isVisible = true;
    dead->xScale = dead->yScale = 1.3f;
    tween(*s, "scale_out_dead", dead, {{"xScale", 1}, {"yScale", 1}}, 200, "outSine");
    if (auto em = pp::find_emitter("GermLegs")) {
      // The shared emitter is moved into this germ's own layer and centred, so the legs fly out
      // from where the germ is.
      s->layers->at("particles")->insert(em);
      em->x = em->y = 0;
      em->start(true);
    }
  };
  ui_effects::bounce(alive, b);
}

// Opens the ear view with its germs and laser, or closes it. Closing expects an earlier opening,
// since it uses the laser, the view group and the overlay made there.
void FeverTray::init_laser(bool open) {
  const Screen s = screen();
  auto over = layer("over");
  std::weak_ptr<FeverTray> weak = std::static_pointer_cast<FeverTray>(shared_from_this());
  if (open) {
    view_opened = true;
    auto overlay = display::new_rect(over.get(), s.cx, s.cy, s.width, 360);
    overlay->tint = {0, 0, 0, 1};
    overlay->alpha = 0;
    // The overlay starts at alpha 0 and must be hit-testable even so. It swallows touches while it
    // is visible at all, which keeps the tray behind it out of reach, and lets them pass once it
    // has faded out on closing.
    overlay->isHitTestable = true;
    std::weak_ptr<Node> wo = overlay;
    overlay->add_touch_listener([wo](const TouchEvent&) {
      auto o = wo.lock();
      return o && o->alpha > 0;
    });
    (*items)["bg_overlay"] = overlay;
    auto view = add_group("glass_group", "over");
    view->x = s.cx - 20;
    view->y = s.cy - 12;
    (*items)["glass_bg"] = img(view.get(), kFever + "f_magnifying_glass_back.png", 250, 235);
    (*items)["frame_handle"] = img(view.get(), kTail + "t_lens_handle.png", 186.5f, 116, 214, 0);
    // Inserted between the back of the lens and its rim, so the germs move inside the glass and
    // under its frame.
    auto germs = std::make_shared<Node>();
    view->insert(germs);
    (*layers)["germs"] = germs;
    (*items)["frame_left"] = img(view.get(), kTail + "t_lens.png", 158.5f, 321.5f, -79, 0);
    // The rim is one half picture used twice, the second mirrored; each is about 158 wide and set
    // 79 from the middle, so they meet there.
    auto right = img(view.get(), kTail + "t_lens.png", 158.5f, 321.5f, 79, 0);
    right->xScale = -1;
    (*items)["frame_right"] = right;
    (*items)["lens_shine"] = img(view.get(), kFever + "t_lens_shine.png", 231, 231, 0, -19);
    laser = new_laser();
    // The laser waits below the screen's edge and slides to its resting place after the overlay
    // has darkened. It is a child of the layer and not of the view, so the view's growth does not
    // scale it.
    laser->x = s.cx + 300;
    laser->y = s.bottom + 80;
    laser->original_x = view->x + 125;
    laser->original_y = view->y + 75;
    laser->touch_off_x = laser->touch_off_y = 20;
    laser->rotation = -45;
    laser->original_rotation = -45;
    laser->pickup_sound = "laser_pickup";
    over->insert(laser);
    (*items)["laser"] = laser;
    attach(laser);
    auto p = patient();
    int i = 0;
    if (p)
      for (auto& target : p->targets["germs"]) {
        (void)target;
        // Germs are numbered from 1, one for each "germs" target of the patient.
        ++i;
        (*items)["germ_" + std::to_string(i)] = new_germ(*this, i, germs);
      }
    view->xScale = view->yScale = 0.3f;
    tween(*this, "view_scale", view, {{"xScale", 1}, {"yScale", 1}}, 600, "outBack");
    tween(*this, "overlay", overlay, {{"alpha", 0.5}}, 900, "outSine", [weak] {
      auto t = weak.lock();
      if (!t) return;
      play("laser_in");
      tween(*t, "laser_in", t->laser, {{"x", *t->laser->original_x}, {"y", *t->laser->original_y}}, 500, "outSine");
      t->cancel_character_germs();
    });
    return;
  }
  // Switching off first ends the hum and the hit tests before the pen is detached and moved away.
  laser->turn_on(false);
  detach(*laser);
  play("looking_glass_unuse");
  auto view = (*groups)["glass_group"];
  // The small glass reappears where the large view stood and flies back to the shelf when the view
  // has shrunk, as if the view had turned back into it.
  if (glass) {
    glass->x = view->x;
    glass->y = view->y;
    glass->isVisible = true;
  }
  tween(*this, "view_scale", view, {{"xScale", 0.0001}, {"yScale", 0.0001}}, 500, "inBack", [weak] {
    auto t = weak.lock();
    if (t && t->glass) t->back_transition(*t->glass);
  });
  std::weak_ptr<Laser> wl = laser;
  tween(*this, "laser_away", laser, {{"x", s.left}, {"y", s.bottom + 30}}, 400, "outSine", [wl] {
    if (auto l = wl.lock()) l->isVisible = false;
  });
  tween(*this, "overlay", (*items)["bg_overlay"], {{"alpha", 0}}, 800, "inSine");
}

}  // namespace

// Opens the ear view without the glass being dragged. It hides the small glass as check_glass()
// does, and returns false for another kind of tray or when the view has been opened before, which
// would otherwise build a second set of germs and a second laser.
bool open_ear_view(Tray& tray) {
  auto* t = dynamic_cast<FeverTray*>(&tray);
  if (!t || t->view_opened) return false;
  if (t->glass) t->glass->isVisible = false;
  t->init_laser(true);
  return true;
}

// Jumps to the second step by the same slide that follows the syrup, so the tools are exchanged in
// the same way. Any step but 2, or another kind of tray, is refused with false.
bool open_fever_step(Tray& tray, int step) {
  auto* t = dynamic_cast<FeverTray*>(&tray);
  if (!t || step != 2) return false;
  t->show_menu(false, 1);
  return true;
}

std::shared_ptr<Patient> new_hospital_fever(TreatmentScene& s) { return make_patient<FeverPatient>(s); }

SceneDef fever_scene() {
  SceneDef d = scene_def<FeverPatient, FeverTray>("hospital_fever", "HOSPITAL_FEVER");
  d.new_patient = new_hospital_fever;
  return d;
}

}  // namespace hospital
