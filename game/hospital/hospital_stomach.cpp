// The stomach treatment: the pet in a bed; gel poured on the belly, the
// ultrasound probe spreading it, tissues wiping it off, and two pill bottles
// (the second locked behind coins or a video) whose pill, swallowed, opens
// the pill maze.
#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/hospital/eye_drops.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/pill_maze.hpp"
#include "game/hospital/tissues.hpp"
#include "game/hospital/tool_lock.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital {

namespace display = platform::display;

namespace {

// Runs the treatment as four shelf steps over one shared gel blob on the pet's belly.
// StomachPatient owns the pet, its animation chain and the blob; StomachTray owns the shelf and
// the checks that measure a dragged tool against the blob. Gel raises the blob's alpha, the probe
// widens it and the tissues fade it, with progress kept as flags in the tools' extra and the
// nodes' fields. A finished step slides the shelf out, builds the next tools there and slides it
// back in. A swallowed pill opens the maze, and its end cures the patient. Delayed callbacks hold
// weak pointers and do nothing for an owner that is gone.
const std::string kStomach = "images/hospital/hospital_stomach/";

class StomachPatient : public Patient {
 public:
  StomachPatient(TreatmentScene& s) : Patient(s, "stomach", stomach_anims()) {
    no_repeat = {"random", "ultrasound", "end_animation"};
  }
  // Both bottles read and write this one flag through check_mouth, so that the opening animation
  // is started once and not at every move.
  bool mouth_opened = false;
  // Zero means no listener is held; create and the destroy hook both test for it before removing.
  platform::input::ListenerId shop_listener = 0;

  void create() {
    for (const char* l : {"background", "tools", "decorations", "character", "front", "interface"}) add_layer(l);
    const Screen s = screen();
    bed_room(kStomach + "s_bed.png", 386);
    char_x = s.cx - 17;
    if (load_character()) {
      character->y = 230;
      character->xScale = character->yScale = 0.75f;
      add_head_circle(false);
    }
    auto ch = layer("character");
    auto red = img(ch.get(), "images/hospital/hospital_fever/f_fever.png", 160, 78, char_x + 38, 230 + 36);
    red->alpha = 0.7f;
    red->xScale = 0.7f;
    red->name = "red_stomach";
    (*items)["red_stomach"] = red;
    auto blob = img(ch.get(), kStomach + "gel_blob.png", 82, 58, char_x + 38, 230 + 36);
    blob->xScale = blob->yScale = 0.2f;
    blob->alpha = 0;
    blob->name = "gel_blob";
    // The blob's targets, read by the tray: poured gel grows it towards 0.6, the probe spreads it
    // up to 0.9, and the tissues shrink it no further than 0.4, which is also their floor for
    // alpha.
    blob->fields["to_scale"] = 0.6;
    blob->fields["end_scale"] = 0.9;
    blob->fields["small_scale"] = 0.4;
    (*items)["gel_blob"] = blob;
    set_animation("idle", true);
    std::weak_ptr<StomachPatient> weak = std::static_pointer_cast<StomachPatient>(shared_from_this());
    after(*this, "name_slots", 100, [weak] {
      if (auto p = weak.lock()) p->name_slot_images();
    });
    auto blanket = img(layer("front").get(), kStomach + "s_blanket.png", 418, 84, s.cx, s.cy + 160);
    blanket->anchorY = 0;
    blanket->fields["original_y"] = blanket->y;
    (*items)["blanket"] = blanket;
    // A second create would otherwise overwrite the id and leave the earlier listener on the bus
    // with nothing to remove it by.
    if (shop_listener) platform::input::bus().remove(shop_listener);
    shop_listener = hide_hud_after_shop();
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& p = static_cast<StomachPatient&>(o);
      if (p.shop_listener) platform::input::bus().remove(p.shop_listener);
      p.shop_listener = 0;
    });
  }

  NodePtr blob() const { return items->count("gel_blob") ? items->at("gel_blob") : nullptr; }

  // The end of one clip picks the next. The start clips lead into a waiting or probing state that
  // lasts until the tray or a bottle sets the closing animation; the closing clips lead back to
  // idle.
  void on_complete(const std::string& clip) override {
    if (clip == "doc_stomach_open_mouth_start") return set_animation("open_mouth_wait", true);
    if (clip == "doc_stomach_eat") return set_animation("open_mouth_end", true);
    if (clip == "doc_stomach_open_mouth_close") return set_animation("idle", true);
    if (clip == "doc_stomach_ultrasound_start") return set_animation("ultrasound", true);
    if (in_group(clip, "ultrasound")) {
      // Always the other clip: the current one is taken off the draw.
      last_pick["ultrasound"] = clip;
      return set_animation("ultrasound", true);
    }
    if (clip == "doc_stomach_ultrasound_end") return set_animation("idle", true);
    if (in_group(clip, "random")) return set_animation("idle", true);
    if (in_group(clip, "idle")) {
      // From 0, two idle ends count up to 1 and 2, and the third resets the count and plays a
      // random clip.
      if (num_idles >= 2) {
        num_idles = 0;
        return set_animation("random", true);
      }
      ++num_idles;
    }
  }
};

class PillBottle;
class StomachTray;

// The gel bottle: pours drop after drop onto the belly while it is held
// over it.
class Gel : public Tool {
 public:
  // Weak because the tray holds the gel by shared pointer; a strong one back would keep both
  // alive.
  std::weak_ptr<StomachTray> tray;
  // Lets one drop fall if the bottle is pouring; the landing calls it again, which makes the
  // stream.
  void start_pouring();
};

// Builds one step's tools at a time and decides when a step is over. Gel and probe come through
// the frame hooks of Tray, tissues through the box's callback, and pills through the bottle's own
// touch handler.
class StomachTray : public Tray {
 public:
  using Tray::Tray;
  bool no_interstitial() const override { return dont_show_interstitial; }
  // us_started is true while the probe's animation and looping sound run; the two moved flags let
  // to_step leave each step once.
  bool us_started = false, moved_to_2 = false, moved_to_3 = false;
  // Holds a channel only while the probe's sound loops and is emptied on stopping, so an old
  // channel number is not stopped a second time.
  std::optional<int> loop_channel1;
  ToolPtr gel, ultrasound;
  std::shared_ptr<PillBottle> pills1, pills2;
  std::shared_ptr<PillMaze> maze;

  std::shared_ptr<StomachPatient> stomach() const { return std::dynamic_pointer_cast<StomachPatient>(patient()); }
  NodePtr blob() const {
    auto p = stomach();
    return p ? p->blob() : nullptr;
  }

  void create() {
    base_create({"menu", "over", "interface"});
    track_dt();
    const Screen s = screen();
    auto menu = layer("menu");
    // With the menu at 110 the shelf's left edge lies at right + 45 - 137 + 110, which is 18 past
    // the screen's right edge, so it starts out of sight.
    menu->x = 110;
    auto bg = img(menu.get(), "images/hospital/hospital_tail/d_shelf.png", 137, 238, s.right + 45, s.cy);
    bg->anchorX = 1;
    (*items)["menu_bg"] = bg;
    create_side_menu(1);
    show_hide_menu(true, 1);
    // The looping sound and the end-step particles are not stopped by the tray's own removal from
    // the display, so they are ended here.
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& t = static_cast<StomachTray&>(o);
      if (t.loop_channel1) platform::audio::stop(*t.loop_channel1);
      t.loop_channel1.reset();
      lib_particles::particle_params gone;
      gone.destroy = true;
      lib_particles::end_step_particles(gone);
    });
  }

  display::Vec2 shelf() const {
    auto bg = items->at("menu_bg");
    return {bg->x, bg->y};
  }

  // When hiding, step is the step to build next, not the one being left. The tools are swapped in
  // the slide's completion, while the shelf is out of sight. A step outside 2 to 4 leaves the
  // shelf out, which is how the maze's end puts it away with 5.
  void show_hide_menu(bool show, int step) {
    auto menu = layer("menu");
    std::weak_ptr<StomachTray> weak = std::static_pointer_cast<StomachTray>(shared_from_this());
    if (show) {
      // The shelf moves further in by the safe margin, but by 45 at most: a margin of 30 gives
      // -30, one of 60 gives -45.
      slide(menu, -std::min(45.0f, screen().safe), 500, 500, "outSine", "tray_in_out", {});
      return;
    }
    slide(menu, 110, 250, 300, "inSine", "tray_in_out", [weak, step] {
      auto t = weak.lock();
      if (!t || step < 2 || step > 4) return;
      t->create_side_menu(step);
      t->show_hide_menu(true, step);
    });
  }

  // Places a tool and its shadow by offsets from the shelf and records the resting place in
  // original_x and original_y. The shadow goes in first so that it lies under the tool. Both are
  // entered in items, the shadow with the suffix _shadow, and create_side_menu destroys them by
  // those names.
  template <class T = Tool>
  std::shared_ptr<T> make_tool(const std::string& type, float dx, float dy, float sdx, float sdy) {
    auto menu = layer("menu");
    const auto at = shelf();
    auto shadow = img(menu.get(), kStomach + "f_shadow1.png", 55.2f, 19.2f, at.x + sdx, at.y + sdy);
    auto t = std::make_shared<T>();
    t->type = type;
    t->name = type;
    t->x = at.x + dx;
    t->y = at.y + dy;
    t->original_x = t->x;
    t->original_y = t->y;
    t->shadow = shadow;
    menu->insert(t);
    attach(t);
    (*items)[type] = t;
    (*items)[type + "_shadow"] = shadow;
    return t;
  }

  void create_side_menu(int step);
  using Tray::back_transition;
  // Kind "pill": the pill glides home into its bottle.
  void back_transition(Tool& tool, const std::string& kind);
  ToolPtr new_gel();
  ToolPtr new_ultrasound();
  std::shared_ptr<PillBottle> new_pills(int id);

  // --- Frame hooks ---
  bool locked(Tool& t, const std::string&) override { return t.type == "gel" && !t.extra.value("enabled", true); }
  double shadow_delay() const override { return 150; }
  // Move and release share one check for each tool; the released flag makes it end what the moves
  // began.
  void move_check(Tool& t) override {
    if (t.type == "gel") check_stomach(t, false);
    else if (t.type == "ultrasound") check_ultrasound(t, false);
  }
  void release_check(Tool& t) override {
    if (t.type == "gel") check_stomach(t, true);
    else if (t.type == "ultrasound") check_ultrasound(t, true);
  }
  // A finished tool brings the next step only on reaching the shelf, so it is not taken out of the
  // player's hand. An unfinished one stays for another try.
  void returned(Tool& t) override {
    if (!t.drop_sound.empty()) play(t.drop_sound);
    if (t.type == "gel" && t.extra.value("gel_finished", false)) to_step(2);
    else if (t.type == "ultrasound" && t.extra.value("us_finished", false)) to_step(3);
  }

  // Mended: each step is left once; a gel finished after its
  // turn back moves on at once, and its arrival on the shelf must not again.
  void to_step(int step) {
    // Only steps 2 and 3 come through here; 4 and 5 go straight to show_hide_menu.
    bool& done = step == 2 ? moved_to_2 : moved_to_3;
    if (done) return;
    done = true;
    show_hide_menu(false, step);
  }

  // --- Gel ---
  void check_stomach(Tool& g, bool released) {
    auto b = blob();
    if (!b) return;
    if (released) {
      g.extra["is_pouring"] = false;
      return;
    }
    // Pouring starts under 25 and stops beyond 35. Between the two the state is kept, so a hand
    // trembling at the edge does not switch it on and off.
    const float d = distance(action_point(g), to_screen(*b, 0, -30));
    if (d < 25 && !g.extra.value("is_pouring", false)) {
      g.extra["is_pouring"] = true;
      // The random group is cut to two clips while there is gel on the belly; check_tissue puts
      // doc_stomach_random1 back when the wiping is finished.
      if (auto p = stomach()) p->anims["random"] = {"doc_stomach_random3", "doc_stomach_random2"};
      if (auto* gel_bottle = dynamic_cast<Gel*>(&g)) gel_bottle->start_pouring();
    } else if (d > 35) {
      g.extra["is_pouring"] = false;
    }
  }

  // Each drop adds 0.15 to alpha and covers 15 percent of the way left to to_scale. From 0 and 0.2
  // the first drop gives 0.15 and 0.26, the second 0.30 and 0.311. The seventh would reach 1.05
  // and is capped at 1, with the scale at about 0.47.
  void drop_landed(Tool& g) {
    play("stomach_gel_use");
    auto b = blob();
    if (!b) return;
    if (b->alpha < 1) {
      // Mended: a growth still running jumps to its end first, so
      // every drop counts in full and seven fill the blob.
      if (transitions && transitions->count("gel_grow")) {
        cancel_transition("gel_grow");
        b->alpha = static_cast<float>(b->fields.value("grow_alpha", b->alpha));
        b->xScale = b->yScale = static_cast<float>(b->fields.value("grow_scale", b->xScale));
      }
      const double to = b->fields.value("to_scale", 0.6);
      const double a = std::min(1.0, b->alpha + 0.15), sc = b->xScale + (to - b->xScale) * 0.15;
      // The growth's end values are stored so that the next drop can jump to them if it lands
      // while this tween still runs.
      b->fields["grow_alpha"] = a;
      b->fields["grow_scale"] = sc;
      std::weak_ptr<StomachTray> weak = std::static_pointer_cast<StomachTray>(shared_from_this());
      std::weak_ptr<Tool> wg = std::static_pointer_cast<Tool>(g.shared_from_this());
      tween(*this, "gel_grow", b, {{"alpha", a}, {"xScale", sc}, {"yScale", sc}}, 280, "inOutSine", [weak, wg] {
        auto t = weak.lock();
        auto g2 = wg.lock();
        if (t && g2) t->growth_ended(*g2);
      });
    } else {
      g.extra["gel_finished"] = true;
    }
    // Keeps the stream going; start_pouring itself refuses once the bottle has been moved away,
    // released or finished.
    if (auto* gel_bottle = dynamic_cast<Gel*>(&g)) gel_bottle->start_pouring();
  }

  // Acts once, at the first growth that ends with a full blob. A gel still active moves on later
  // through returned; one already at rest has no return to come, so it is locked and the step
  // changes here.
  void growth_ended(Tool& g) {
    auto b = blob();
    if (!b || b->alpha < 1 || g.extra.value("gel_finished", false)) return;
    g.extra["gel_finished"] = true;
    play("stomach_gel_done");
    blob_sparkle();
    if (!g.active) {
      g.extra["enabled"] = false;
      to_step(2);
    }
  }

  void blob_sparkle() {
    auto b = blob();
    auto p = patient();
    if (!b || !p) return;
    // 10 points above the blob in its layer, whatever the blob's own scale.
    Node* layer = b->parent();
    if (!layer) return;
    area_sparkle(*p, to_screen(*layer, b->x, b->y - 10), layer->shared_from_this());
  }

  // --- Ultrasound ---
  void check_ultrasound(Tool& u, bool released) {
    auto b = blob();
    auto p = stomach();
    if (!b || !p) return;
    const float d = distance(action_point(u), to_screen(*b));
    if (!released && d < 50 && !us_started) {
      us_started = true;
      p->set_animation("ultrasound_start", false);
      loop_channel1 = play("ultra_sound_use", {.loops = -1});
    }
    if (!released && d < 35) {
      const float end = static_cast<float>(b->fields.value("end_scale", 0.9));
      // The growth goes by calls, not by time: from the 0.47 that seven drops leave, reaching 0.89
      // takes about 210 close moves. The cap holds the blob at end_scale.
      b->xScale = b->yScale = std::min(end, b->xScale + 0.002f);
      if (b->xScale >= end - 0.01f && !u.extra.value("us_finished", false)) {
        // Only marks the probe as finished; the step changes when it is back on the shelf.
        u.extra["us_finished"] = true;
        blob_sparkle();
        play("ultra_sound_done");
      }
    }
    if (us_started && (released || d > 70)) {
      us_started = false;
      p->set_animation("ultrasound_end", false);
      if (loop_channel1) platform::audio::stop(*loop_channel1);
      loop_channel1.reset();
    }
  }

  // --- Tissues ---
  void check_tissue(Tissue& t, bool released) {
    auto b = blob();
    auto p = stomach();
    auto box = std::dynamic_pointer_cast<TissueBox>(items->count("tissues") ? items->at("tissues") : nullptr);
    if (!b || !p || !box) return;
    const auto w = TissueBox::wipe_point(t);
    const auto l = b->parent()->content_to_local(w.x, w.y);
    const float d = std::hypot(l.x - b->x, l.y - b->y);
    if (!released && d < 75) {
      if (!box->fields.value("us_started", false)) {
        // The box keeps its own flag, apart from the tray's us_started, although the pet plays the
        // same ultrasound animation for both.
        box->fields["us_started"] = true;
        p->set_animation("ultrasound_start", false);
      }
      box->wipe_sound();
      if (d < 35) {
        const float small = static_cast<float>(b->fields.value("small_scale", 0.4));
        // Alpha alone decides the end. Losing 0.0008 a call, it goes from 1 to 0.41 in about 738
        // calls; a scale of 0.9 reaches its floor sooner, after 625, and waits there.
        if (b->alpha <= small + 0.01f) {
          if (!b->fields.value("is_finished", false)) {
            b->fields["is_finished"] = true;
            // Tells the tissue that the wiping is over; the shelf moves on later, through the
            // box's on_last_fall.
            t.tissues_finished = true;
            play("tissue_use_done");
            blob_sparkle();
            p->anims["random"] = {"doc_stomach_random1", "doc_stomach_random2", "doc_stomach_random3"};
            tween(*this, "blob_away", b, {{"xScale", 0.4}, {"yScale", 0.4}, {"alpha", 0}}, 700, "inCubic");
          }
        } else {
          auto step = [small](float v) { return std::clamp(v - 0.0008f, small, 1.0f); };
          b->xScale = step(b->xScale);
          b->yScale = step(b->yScale);
          b->alpha = step(b->alpha);
        }
      }
    }
    if (box->fields.value("us_started", false) && (released || d > 90)) {
      box->fields["us_started"] = false;
      p->set_animation("ultrasound_end", false);
    }
  }

  // --- Pills ---
  void pill_eaten(int id);
};

// --- Pill bottles -----------------------------------------------------------

// The two pill bottles, by id, in bottle-local points; both bottle images
// are turned by -20 degrees and the top pill sits at (-9, -20).
struct PillBottleDef {
  const char *back, *front;
  float w, h;
  const char* pill;
  float pill_w, pill_h;
  float shadow_w, shadow_h;
  float rest_x, rest_y, rest_rotation;  // the resting pill, a decoration
  float top_rotation;                   // the pill that is dragged
};
// Entry 0 belongs to id 1 and entry 1 to id 2; def() gives the first entry for any id other than
// 2.
const PillBottleDef pill_bottles_def[2] = {
    {"pills1_back.png", "pills1_front.png", 37, 72, "pill1.png", 22, 18, 48.3f, 16.8f, -6, -16, -10, 0},
    {"pills2_back.png", "pills2_front.png", 45, 73, "pill2.png", 15.4f, 12.6f, 55.2f, 19.2f, -3, -16, 0, 20},
};

// The bottle, not the pill, takes the touch and moves its top pill in bottle-local points. The
// pills lie between the back and front images, so they look as if they were inside.
class PillBottle : public DisplayObject {
 public:
  int id = 1;
  std::weak_ptr<StomachTray> tray;
  ToolPtr pill;
  bool drags = true;  // the pill drag handler is on
  // Null for a bottle without a lock; only the second is given one.
  std::unique_ptr<ToolLock> lock;
  // Where the finger went down, in bottle points; the drag is measured from here.
  float e_start_x = 0, e_start_y = 0;

  const PillBottleDef& def() const { return pill_bottles_def[id == 2 ? 1 : 0]; }

  void create() {
    auto back = add_layer("back");
    auto middle = add_layer("middle");
    add_layer("front");
    const auto& def = this->def();
    auto shadow = img(back.get(), kStomach + "f_shadow1.png", def.shadow_w, def.shadow_h, 5, 30);
    (*items)["shadow"] = shadow;
    auto bb = img(back.get(), kStomach + def.back, def.w, def.h);
    bb->rotation = -20;
    (*items)["bottle_back"] = bb;
    // The pills must go into the middle layer before the front image, which then covers them.
    add_pills();
    auto bf = img(middle.get(), kStomach + def.front, def.w, def.h);
    bf->rotation = -20;
    (*items)["bottle_front"] = bf;
    // The bottle holds this listener itself, so a shared pointer in it would keep the bottle
    // alive.
    std::weak_ptr<PillBottle> weak = std::static_pointer_cast<PillBottle>(shared_from_this());
    add_touch_listener([weak](const TouchEvent& e) {
      auto b = weak.lock();
      return b && b->touch(e);
    });
  }

  void add_pills() {
    auto middle = layers->at("middle");
    const auto& def = this->def();
    const std::string file = kStomach + def.pill;
    const float w = def.pill_w, h = def.pill_h;
    auto rest = img(middle.get(), file, w, h, def.rest_x, def.rest_y);
    rest->rotation = def.rest_rotation;
    (*items)["pill1"] = rest;
    pill = std::make_shared<Tool>();
    pill->name = "pill_" + std::to_string(id);
    pill->type = "pill";
    pill->extra["id"] = id;  // its bottle's, which finds the bottle it glides back into
    img(pill.get(), file, w, h);
    set_action_point(*pill, 0, 0);
    pill->x = -9;
    pill->y = -20;
    pill->rotation = def.top_rotation;
    pill->touch_off_x = -50;
    pill->touch_off_y = -50;
    middle->insert(pill);
    (*items)["pill2"] = pill;
  }

  // A locked bottle hands the touch to its lock before anything else. False is returned when there
  // is no pill to drag, so the touch is not claimed.
  bool touch(const TouchEvent& e) {
    if (lock && lock->is_locked) return lock->lock_touch(e);
    if (!drags || !pill || !pill->isVisible) return false;
    auto t = tray.lock();
    if (!t) return false;
    const auto f = content_to_local(e.x, e.y);
    auto p = t->stomach();
    if (e.phase == "began") {
      // The pill may be caught while still gliding home; that glide must stop or it would pull
      // against the finger.
      if (pill->transition()) pill->transition().cancel();
      pill->transition() = {};
      // The home is recorded at the first pickup only; a pill caught in mid-glide would otherwise
      // take that spot as its home.
      if (!pill->original_x) {
        pill->original_x = pill->x;
        pill->original_y = pill->y;
      }
      if (p && p->character) {
        p->character->set_follow_eyes(true);
        p->character->set_eyes_target(pill);
      }
      // The focus keeps this finger's moves and its release coming here after it has left the
      // bottle.
      platform::input::set_focus(std::static_pointer_cast<Node>(shared_from_this()), e.id);
      pill->focused = true;
      pill->to_front();
      to_front();
      play("tablet_pickup");
      e_start_x = f.x;
      e_start_y = f.y;
      activate(true, *pill, pill->x, pill->y);
      return true;
    }
    if (!pill->focused) return true;
    pill->last_x = f.x - e_start_x;
    pill->last_y = f.y - e_start_y;
    if (e.phase == "moved") {
      pill->x = pill->last_x + pill->x_start;
      pill->y = pill->last_y + pill->y_start;
      check_mouth(*pill, false);
      return true;
    }
    if (e.phase == "ended" || e.phase == "cancelled") {
      // The result is needed below: an eaten pill stays hidden where it is, any other glides home.
      const bool eaten = check_mouth(*pill, true);
      if (p && p->character) p->character->set_eyes_target(nullptr);
      platform::input::set_focus(nullptr, e.id);
      pill->focused = false;
      if (!eaten) t->back_transition(*pill, "pill");
    }
    return true;
  }

  // The pill's glide from its place (x, y) in the bottle to its settling
  // point beside the finger.
  void activate(bool on, Tool& p, float x, float y) {
    p.last_x = p.last_y = 0;
    p.x_start = x;
    p.y_start = y;
    glide(*this, "pill_glide", p, x - p.touch_off_x, y - p.touch_off_y);
    p.active = on;
  }

  // True when the pill was eaten.
  bool check_mouth(Tool& pill, bool released) {
    auto t = tray.lock();
    auto p = t ? t->stomach() : nullptr;
    auto snout = p ? p->slot_image("snout") : nullptr;
    if (!snout) return false;
    const float d = distance(to_screen(pill), to_screen(*snout, 5, 0));
    if (!released) {
      if (d < 25 && !p->mouth_opened) {
        p->mouth_opened = true;
        p->set_animation("open_mouth_start", false);
      } else if (d >= 35 && p->mouth_opened) {
        p->mouth_opened = false;
        p->set_animation("open_mouth_end", false);
      }
      return false;
    }
    if (!p->mouth_opened) return false;
    if (d >= 25) {
      p->set_animation("open_mouth_end", false);
      p->mouth_opened = false;
      return false;
    }
    pill.isVisible = false;
    // Mended: the eat closes the mouth, so its flag clears too;
    // a pill of a bottle unlocked later must open it again.
    p->mouth_opened = false;
    // Mended: one pill a visit; a pill another finger holds goes
    // back to its bottle.
    for (auto& b : {t->pills1, t->pills2}) {
      if (!b) continue;
      // Both bottles stop giving pills; only on_unlock turns a bottle's drag on again.
      b->drags = false;
      if (b.get() != this && b->pill && b->pill->focused) {
        b->pill->focused = false;
        t->back_transition(*b->pill, "pill");
      }
    }
    p->set_animation("eat", true);
    play("tablet_use");
    std::weak_ptr<StomachTray> wt = t;
    const int bottle = id;
    // Leaves time for the swallowing before the maze covers the pet. The id is copied so that the
    // callback needs only the tray.
    after(*this, "delay_maze", 1000, [wt, bottle] {
      if (auto tr = wt.lock()) tr->pill_eaten(bottle);
    });
    return true;
  }

};

// A drop lives for two tweens of 140: it swells from the nozzle to 0.8, then falls on while
// shrinking. Nothing happens once the gel is finished or the bottle is not pouring.
void Gel::start_pouring() {
  auto tr = tray.lock();
  if (!tr) return;
  Tool& g = *this;
  if (g.extra.value("gel_finished", false) || !g.extra.value("is_pouring", false)) return;
  // Mended: one drop at a time; a pour started again while a
  // drop still falls would run a second chain.
  if (g.extra.value("dropping", false)) return;
  auto b = tr->blob();
  if (!b) return;
  g.extra["dropping"] = true;
  auto parent = b->parent();
  // The nozzle's place goes through screen points into the blob's layer, since the drop belongs to
  // that layer and must not follow the bottle.
  const auto at = to_screen(g, 0, -65);
  const auto l = parent->content_to_local(at.x, at.y);
  auto drop = img(parent, kStomach + "gel_drop.png", 10, 18, l.x, l.y);
  drop->anchorY = 0;
  drop->xScale = drop->yScale = 0.01f;
  drop->name = "gel_drop";
  std::weak_ptr<StomachTray> weak = tr;
  std::weak_ptr<Tool> wg = std::static_pointer_cast<Tool>(g.shared_from_this());
  std::weak_ptr<Node> wd = drop;
  tween(*tr, "gel_drop", drop, {{"y", l.y + 10}, {"xScale", 0.8}, {"yScale", 0.8}}, 140, "", [weak, wg, wd] {
    auto t = weak.lock();
    auto d = wd.lock();
    if (!t || !d) return;
    // Anchored at its bottom, in the same place on the screen.
    d->y += 18 * d->yScale;
    d->anchorY = 1;
    tween(*t, "gel_drop", d, {{"y", d->y + 8}, {"xScale", 0.01}, {"yScale", 0.01}}, 140, "", [weak, wg, wd] {
      auto t2 = weak.lock();
      auto g2 = wg.lock();
      if (auto d2 = wd.lock()) d2->remove_self();
      if (!t2 || !g2) return;
      // Must be cleared before drop_landed, which starts the next drop; start_pouring refuses
      // while one is falling.
      g2->extra["dropping"] = false;
      t2->drop_landed(*g2);
    });
  });
}

// Any other kind goes to the base tray's version. A pill's bottle is found by the id in its extra,
// and a tool that is not that bottle's own pill is left alone.
void StomachTray::back_transition(Tool& tool, const std::string& kind) {
  if (kind != "pill") return back_transition(tool);
  auto bottle = tool.extra.value("id", 1) == 2 ? pills2 : pills1;
  if (!bottle || bottle->pill.get() != &tool) return;
  auto pill = bottle->pill;
  platform::anim::TransitionParams p;
  p.time = 300;
  p.easing = "inOutQuad";
  p.props = {{"x", pill->original_x.value_or(pill->x)}, {"y", pill->original_y.value_or(pill->y)}, {"xScale", 1}, {"yScale", 1}};
  std::weak_ptr<PillBottle> weak = bottle;
  p.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    auto b = weak.lock();
    if (!b || !b->pill) return;
    b->pill->transition() = {};
    // An eaten pill is hidden, so it neither lands nor makes a sound.
    if (!b->pill->isVisible) return;
    // The touch raised the pill above the front image; this puts it back behind the glass.
    b->items->at("bottle_front")->to_front();
    play("tablet_drop");
  };
  std::weak_ptr<Tool> wp = pill;
  pill->transition() = platform::anim::transitions().to(wp, p);
}

ToolPtr StomachTray::new_gel() {
  std::weak_ptr<StomachTray> weak = std::static_pointer_cast<StomachTray>(shared_from_this());
  auto gel = make_tool<Gel>("gel", -80, 0, -77, 46);
  gel->tray = weak;
  img(gel.get(), kStomach + "ultrasound_gel.png", 48, 132);
  // The bottle's nozzle, where the gel is tested against the stomach.
  set_action_point(*gel, 0, -62);
  gel->rotation = -10;
  gel->original_rotation = -10;
  gel->xScale = gel->yScale = 0.8f;
  gel->original_scale = 0.8f;
  gel->touch_off_x = -40;
  gel->touch_off_y = -45;
  gel->pickup_sound = "stomach_gel_pickup";
  gel->drop_sound = "stomach_gel_drop";
  // This replaces the whole of extra. locked reads enabled, and growth_ended clears it; the
  // pouring flags are absent and read as false until they are set.
  gel->extra = {{"enabled", true}, {"rotation_start", -10}};
  std::weak_ptr<Tool> wg = gel;
  // The gel's own part of the drag, its tilt: the tray's shared drag handler
  // calls it at the touch's start and end (a caller relies on it).
  gel->on_activate = [weak, wg](bool on) {
    auto t = weak.lock();
    auto g = wg.lock();
    if (!t || !g) return;
    if (on) {
      g->active = true;
      tween(*t, "gel_tilt", g, {{"rotation", -135}}, 200);
    } else {
      tween(*t, "gel_tilt", g, {{"rotation", -10}}, 200, "", [wg] {
        if (auto g2 = wg.lock()) g2->active = false;
      });
    }
  };
  return gel;
}

ToolPtr StomachTray::new_ultrasound() {
  auto ultrasound = make_tool("ultrasound", -80, 0, -85, 35);
  // The cord goes in before the probe's image so that it runs underneath.
  auto cord = ultrasound->add_group("cord");
  cord->x = 7;
  cord->y = -45;
  cord->rotation = -20;
  auto c1 = img(cord.get(), kStomach + "ultrasound_cord.png", 405, 40);
  c1->anchorX = 0;
  // The second length starts at 399.5 while the first is 405 long, so they overlap by 5.5 and show
  // no gap.
  auto c2 = img(cord.get(), kStomach + "ultrasound_cord.png", 405, 40, 399.5f, -27.5f);
  c2->anchorX = 0;
  img(ultrasound.get(), kStomach + "ultrasound.png", 65, 98)->rotation = 20;
  // The probe's head, which reads the stomach.
  set_action_point(*ultrasound, -10, 42);
  ultrasound->xScale = ultrasound->yScale = 0.8f;
  ultrasound->original_scale = 0.8f;
  ultrasound->touch_off_x = -60;
  ultrasound->touch_off_y = -25;
  ultrasound->pickup_sound = "ultra_sound_pickup";
  ultrasound->drop_sound = "ultra_sound_drop";
  return ultrasound;
}

// The id must be set before create, which picks the images, the sizes and the pill's name by it.
std::shared_ptr<PillBottle> StomachTray::new_pills(int id) {
  const auto at = shelf();
  auto b = std::make_shared<PillBottle>();
  b->id = id;
  b->name = "pills" + std::to_string(id);
  b->tray = std::static_pointer_cast<StomachTray>(shared_from_this());
  b->x = at.x - 80;
  b->y = at.y + (id == 1 ? -45 : 35);
  layer("menu")->insert(b);
  b->create();
  (*items)[b->name] = b;
  return b;
}

void StomachTray::create_side_menu(int step) {
  // The tools of the earlier steps are all cleared, not just the last one's, because
  // open_stomach_step can skip steps.
  for (const char* key : {"gel", "gel_shadow", "ultrasound", "ultrasound_shadow"}) destroy_item(key);
  if (items->count("tissues")) {
    destroy_item("tissues");
    destroy_item("tissues_shadow");
  }
  const auto at = shelf();
  auto menu = layer("menu");
  std::weak_ptr<StomachTray> weak = std::static_pointer_cast<StomachTray>(shared_from_this());
  if (step == 1) {
    gel = new_gel();
  } else if (step == 2) {
    ultrasound = new_ultrasound();
  } else if (step == 3) {
    // Made before the box to lie under it, and placed once the box has its position.
    auto shadow = img(menu.get(), kStomach + "f_shadow1.png", 55.2f, 19.2f);
    (*items)["tissues_shadow"] = shadow;
    auto box = new_tissues(*this, menu, stomach_tissues());
    box->x = at.x - 80;
    box->y = at.y;
    box->rotation = -20;
    shadow->x = box->x - 8;
    shadow->y = box->y + 52;
    (*items)["tissues"] = box;
    box->check_tissue = [weak](Tissue& t, bool released) {
      if (auto tr = weak.lock()) tr->check_tissue(t, released);
    };
    box->on_last_fall = [weak] {
      if (auto tr = weak.lock()) tr->show_hide_menu(false, 4);
    };
  } else if (step == 4) {
    pills1 = new_pills(1);
    pills2 = new_pills(2);
    pills2->lock = std::make_unique<ToolLock>(pill_lock(), pills2, std::static_pointer_cast<Tray>(shared_from_this()));
    std::weak_ptr<PillBottle> w2 = pills2;
    // Eating from the first bottle turns the drag off in both, so unlocking has to turn this one
    // on again.
    pills2->lock->on_unlock = [w2] {
      if (auto b = w2.lock()) b->drags = true;
    };
    pills2->lock->lock(true);
  }
}

// Called 1000 after the swallow; the id chooses the maze.
void StomachTray::pill_eaten(int id) {
  // Mended: a later pill's maze replaces an open one instead of
  // only removing it, so there is always a maze to finish.
  if (maze) {
    maze->destroy();
    maze.reset();
    items->erase("maze");
  }
  maze = new_maze(*this, layer("over"), id);
  (*items)["maze"] = maze;
  // Keeps the interface layer above the maze, which lives in the over layer.
  layer("interface")->to_front();
  std::weak_ptr<StomachTray> weak = std::static_pointer_cast<StomachTray>(shared_from_this());
  maze->on_finished = [weak] {
    auto t = weak.lock();
    if (!t) return;
    t->maze.reset();
    t->destroy_item("maze");
    // Step 5 has no tools, so the shelf slides out and stays out while the cure waits its 1500.
    t->show_hide_menu(false, 5);
    after(*t, "change_scene", 1500, [weak] {
      if (auto t2 = weak.lock()) t2->cure("images/minigames/minigame_choose_menu/mg_icon_stomach.png");
    });
  };
}

}  // namespace

// True means that the shelf has begun to slide out; the step's tools exist only once that slide
// has ended.
bool open_stomach_step(Tray& tray, int step) {
  auto* t = dynamic_cast<StomachTray*>(&tray);
  if (!t || step < 2 || step > 4) return false;
  t->show_hide_menu(false, step);
  return true;
}

std::shared_ptr<Patient> new_hospital_stomach(TreatmentScene& s) { return make_patient<StomachPatient>(s); }

// The scene builds its patient through the same function that other code can call directly.
SceneDef stomach_scene() {
  SceneDef d = scene_def<StomachPatient, StomachTray>("hospital_stomach", "HOSPITAL_STOMACH", true);
  d.new_patient = new_hospital_stomach;
  return d;
}

}  // namespace hospital
