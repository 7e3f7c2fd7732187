// The eye treatment: the doctor's office with the eye chair, the cleaning
// tools (cotton stick, eye drops, eye-bag cream), the alignment machine with
// its two remotes, the lens machine with four lenses, and the eye patches.
#include <algorithm>
#include <cmath>

#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/eye_drops.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/treatment_rules.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/animatable.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/effects/effects.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace anim = platform::anim;
namespace pp = platform::particles;

namespace {

const std::string kEye = "images/hospital/hospital_eye/";
const std::string kRemote = kEye + "remote/";
// Indexed by lens strength, 1 to 4; the values match the blur paired with each strength in
// lens_blur_table, so the right lens brings the blur to exactly 0.
constexpr float kBlur[5] = {0, 5, 10, 15, 20};
// The eye patch picture's middle from its pad's middle, at full size.
constexpr float kPadX = 57.5f - 57, kPadY = 53.5f - 60;

// The screen point is taken before the insert, because x and y mean something else under the new
// parent. Only the position is carried over; a parent with another scale or rotation would change
// how the node looks.
void move_keeping_place(const NodePtr& node, Node& to) {
  auto at = to_screen(*node);
  to.insert(node);
  auto l = to.content_to_local(at.x, at.y);
  node->x = l.x;
  node->y = l.y;
}

// Declared ahead because the tray and the patient use each other; the tray's methods that need the
// whole class are defined after it.
class EyePatient;

// --- Tray -------------------------------------------------------------------

class EyeTray : public Tray {
 public:
  using Tray::Tray;
  // scene_index is the side menu in use: 1 for the cleaning tools, 2 for the lenses, 3 for the
  // patches. lens_num only grows, which keeps lens names and their tween names distinct when a
  // shelf slot is refilled.
  int scene_index = 0, lens_num = 0;
  ToolPtr stick, tube, left_lens, right_lens;
  EyeDropsPtr drops;
  // Once a side is correct, check_eyes_for_lenses() accepts no further lens on that eye.
  bool left_lens_correct = false, right_lens_correct = false;
  // Each flag records that the treatment's start clip has been played for that tool, so the stream
  // of move events does not restart it.
  bool eye_dirt_cleaning = false, eye_drops_giving = false, eye_cream_anim = false;
  // "cured" is set when the fade of an eye bag starts, "completly_cured" when it ends 1000 ms
  // later. Only the second counts towards finishing the tube.
  bool left_eyebag_cured = false, right_eyebag_cured = false;
  bool left_eyebag_completly_cured = false, right_eyebag_completly_cured = false;
  // Throttles: each is true while its timer is pending, so that move events cannot pile up sounds,
  // fading steps or cream bursts.
  bool sound_cleaning_dirt_playing = false, cleaning_eyes_dirt = false, adding_cream = false, cleaning_eye_bags = false;
  bool check_started = false, curing = false;
  // The cotton stick's end that worked last (B, else A): the marker the pet's eyes follow sits on it.
  bool stick_end_b = false;
  // Two opacities, one for each eye bag, faded from 1 to 0 by check_eye_bag(). The patient hands
  // this same object to its character loader, so it must not be replaced by a new one after that.
  std::shared_ptr<anim::Fields> eyebags = std::make_shared<anim::Fields>();
  platform::input::ListenerId step_listener = 0;

  std::shared_ptr<EyePatient> eye_patient() const;

  // Sets up the layers, the empty shelf, the eyes' marker and the emitters, then opens step 1. The
  // bus listener for the end of that step starts later, when the menu has slid in.
  void create() {
    eyebags->values["current_eyebags_alpha_left"] = 1;
    eyebags->values["current_eyebags_alpha_right"] = 1;
    base_create({"back", "menu", "over", "particles", "interface"});
    const Screen s = screen();
    auto menu = layer("menu");
    // Half the shelf's width of 137 past the right edge, so the shelf starts just out of sight.
    menu->x = s.right + 137.0f / 2;
    menu->y = s.cy;
    auto back = add_group("back_menu", "menu");
    (*items)["menu_bg"] = img(back.get(), "images/hospital/hospital_tail/d_shelf.png", 137, 238);
    // One group for each lens strength; create_lens() looks it up by number, so a refill lands at
    // the same depth as the lens it replaces. They come after back_menu to lie over the shelf.
    for (int i = 1; i <= 4; ++i) add_group("menu_" + std::to_string(i), "menu");
    // An invisible 1 x 1 square; mark_at() moves it and the pet's eyes follow it.
    auto cp = display::new_rect(layer("over").get(), 0, 0, 1, 1);
    cp->alpha = 0;
    (*items)["check_point"] = cp;
    init_cream_particles();
    init_cream_particles_2();
    init_end_particles(15, 25);
    // The enterFrame listener lives on the bus, not on the tray, so it has to be taken off by hand
    // when the tray goes.
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& t = static_cast<EyeTray&>(o);
      if (t.step_listener) platform::input::bus().remove(t.step_listener);
      t.step_listener = 0;
    });
    set_step(1);
  }

  // The cream blobs under the tools and over them.
  void init_cream_particles() { cream_particles("CreamParticles", "CreamEmitter", layer("back"), false, 60); }
  void init_cream_particles_2() {
    cream_particles("CreamParticles_2", "CreamEmitter_2", layer("interface"), true, 60);
  }

  // Opens the first step only; the patient opens the later ones by calling create_side_menu() and
  // show_menu() itself.
  void set_step(int step) {
    if (step != 1) return;
    create_side_menu(1);
    show_menu(true, 0);
  }

  // Creates a tool, makes it touchable and lists it in current_side_menu_items. The list matters:
  // create_side_menu() destroys what is in it when the next step begins.
  ToolPtr make_tool(const std::string& type, Node* parent, float x, float y) {
    auto t = std::make_shared<Tool>();
    t->type = type;
    t->x = x;
    t->y = y;
    t->name = type;
    parent->insert(t);
    attach(t);
    current_side_menu_items.push_back(t);
    return t;
  }

  // The shadow hangs beside the tool rather than inside it, so it stays flat on the shelf while
  // the tool turns, grows or is carried off. It therefore has to be removed separately.
  NodePtr make_shadow(Node* parent, float x, float y, float sy) {
    auto sh = img(parent, "images/hospital/hospital_eye/f_shadow.png", 68, 24, x, y);
    sh->yScale = sy;
    return sh;
  }

  // Builds the tools of one step. Steps 2 and 3 first clear away the tools of the step before, so
  // the steps are meant to run in order, each while the shelf is out of view.
  void create_side_menu(int step) {
    scene_index = step;
    auto menu = layer("menu");
    if (step == 1) {
      stick = make_tool("cotton_stick", menu.get(), -10, -75);
      stick->shadow = make_shadow(menu.get(), -10, -60, 0.7f);
      stick->to_front();
      auto s = img(stick.get(), "images/spa/nails_scene/step1/cotton_stick3.png", 128, 25);
      s->rotation = 45;
      // One dirt mark for each bud, invisible at first; check_eye_dirt() darkens the mark of the
      // bud that is working.
      auto a = img(stick.get(), kEye + "e_cotton_stick_dirt.png", 23, 25, -33, -35);
      a->alpha = 0;
      auto b = img(stick.get(), kEye + "e_cotton_stick_dirt.png", 23, 25, 32, 33);
      b->rotation = 180;
      b->alpha = 0;
      (*stick->items)["dirt_a"] = a;
      (*stick->items)["dirt_b"] = b;
      // Mended: the stick works with the cotton buds drawn at its ends, which turn and scale with it, not fixed offsets.
      set_action_point(*stick, -37.5f, -37.5f);
      set_action_point(*stick, 37.5f, 37.5f, nullptr, "b");
      stick->xScale = stick->yScale = 0.75f;
      // The resting scale is noted separately because pick_up_actions() grows the tool to full
      // size while it is held.
      stick->original_scale = 0.75f;
      stick->pickup_sound = "cotton_stick_pickup";
      stick->drop_sound = "cotton_stick_drop";

      // The bottle has its own factory instead of make_tool(), so attaching and listing it are
      // done by hand below.
      drops = new_eye_drops(*this, menu, kEye + "e_eye_drops.png", 46, 115, false);
      drops->x = -10;
      drops->y = 0;
      drops->name = "eye_drops";
      drops->shadow = make_shadow(menu.get(), -10, 25, 0.7f);
      drops->to_front();
      drops->xScale = drops->yScale = 0.7f;
      drops->rotation = -45;
      drops->original_scale = 0.7f;
      drops->original_rotation = -45;
      drops->pickup_sound = "eye_drops_pickup";
      drops->drop_sound = "eye_drops_drop";
      drops->offset_y = -55;
      // Mended: the drops leave the nozzle tip as the bottle's picture draws it, 1.5 px below its top edge.
      set_action_point(*drops, 0, -53.5f);
      attach(drops);
      current_side_menu_items.push_back(drops);

      tube = make_tool("cream_tube", menu.get(), -10, 75);
      tube->shadow = make_shadow(menu.get(), -10, 100, 0.7f);
      tube->to_front();
      img(tube.get(), kEye + "e_cream_tube.png", 57, 113);
      (*tube->items)["cap"] = img(tube.get(), "images/hospital/hospital_fever/f_cream_cover.png", 31, 36, -1.5f, -46);
      tube->xScale = tube->yScale = 0.7f;
      tube->rotation = -45;
      tube->original_scale = 0.7f;
      tube->original_rotation = -45;
      tube->offset_x = -32;
      tube->offset_y = 38;
      // Mended: the cream comes out of the nozzle drawn under the cap, not a fixed point beside the turned tube.
      set_action_point(*tube, 0, -54.5f);
      tube->pickup_sound = "eye_balm_pickup";
      tube->drop_sound = "eye_balm_drop";
    } else if (step == 2) {
      // Shadows of the cleaning tools are children of the menu, not of the tools, and need their
      // own removal.
      for (auto& t : current_side_menu_items)
        if (t) {
          if (t->shadow) t->shadow->remove_self();
          t->destroy();
        }
      current_side_menu_items.clear();
      // Clearing these makes cleaning_done() false and check_eyes() return early, so nothing goes
      // on working with destroyed tools.
      stick.reset();
      tube.reset();
      drops.reset();
      menu->y = screen().cy + 10;
      const float ys[4] = {-120, -62, 0, 60};
      for (int n = 1; n <= 4; ++n) create_lens(n, ys[n - 1], false);
    } else if (step == 3) {
      // Lens shadows are children of their lenses and go with them. The list still holds the
      // lenses left on the eyes and those that fell, so these are destroyed here too.
      for (auto& t : current_side_menu_items)
        if (t) t->destroy();
      current_side_menu_items.clear();
      left_lens.reset();
      right_lens.reset();
      const float ys[3] = {-91, -18, 55};
      for (int n = 1; n <= 3; ++n) create_eye_patch(n, ys[n - 1]);
    }
  }

  // Puts a lens of the given strength in its slot. The first four appear in place with the shelf;
  // a refill comes from beyond the right edge when the lens before it is first picked up.
  void create_lens(int strength, float y, bool slide_in) {
    if (slide_in) play("lens_new_slide");
    auto group = (*groups)["menu_" + std::to_string(strength)];
    auto lens = std::make_shared<Tool>();
    lens->type = "lens";
    lens->number = ++lens_num;
    lens->name = "lens_" + std::to_string(strength) + "_" + std::to_string(lens->number);
    // The strength and slot travel with the lens so that it can order its own replacement.
    // already_picked_up limits that to one replacement for each lens.
    lens->extra = {{"lens_index", strength}, {"slot_y", y}, {"already_picked_up", false}};
    lens->glides = false;
    lens->pickup_sound = "lens_pickup";
    lens->drop_sound = "lens_drop";
    // Mended: the glass and its shadow are drawn about the lens point (7 left of and 7 below the lens's
    // position) where the lens is tried on an eye, so a lens that sits on an eye covers that eye.
    lens->shadow = img(lens.get(), kEye + "f_shadow.png", 68, 24, -5 - 7, 29 + 7);
    lens->shadow->xScale = 0.6f;
    lens->shadow->yScale = 0.7f;
    auto glass = img(lens.get(), kEye + "e_lens" + std::to_string(strength) + ".png", 140, 160, -7, 7);
    glass->xScale = glass->yScale = 0.4f;
    (*lens->items)["lens"] = glass;
    set_action_point(*lens, -7, 7);  // t_point
    group->insert(lens);
    lens->y = y;
    lens->x = -10;
    if (slide_in) {
      // The start point lies 30 px beyond the screen's right edge, converted because the group
      // moves with the menu.
      auto l = group->content_to_local(screen().right + 30, 0);
      lens->x = l.x;
      // Not touchable while sliding in; otherwise the finger and the tween would both set its x.
      lens->block_touch = true;
      std::weak_ptr<Tool> wl = lens;
      tween(*this, "lens_in_" + std::to_string(lens->number), lens, {{"x", -10}}, 500, "outSine", [wl] {
        if (auto l2 = wl.lock()) l2->block_touch = false;
      });
    }
    attach(lens);
    current_side_menu_items.push_back(lens);
  }

  void create_eye_patch(int n, float y) {
    auto patch = make_tool("eyepatch", layer("menu").get(), -10, y);
    patch->number = n;
    patch->name = "eyepatch_" + std::to_string(n);
    // place_patch() reads these back: the type names the skin to add to the pet, the id is what
    // gets saved.
    patch->extra = {{"eyepatch_id", n}, {"eyepatch_type", "eyepatch" + std::to_string(n)}};
    patch->shadow = img(layer("menu").get(), kEye + "f_shadow.png", 68, 24, -10, y + 29);
    patch->to_front();
    // Mended: the pad (the middle of the picture's pad, (57, 60) of 115 x 107), not the picture's middle,
    // lies on the patch's position, where it is measured from and put on the eye, so the pad covers the eye.
    auto i = img(patch.get(), kEye + "e_eyepatch" + std::to_string(n) + ".png", 115, 107, kPadX * 0.65f, kPadY * 0.65f);
    i->xScale = i->yScale = 0.65f;
    (*patch->items)["image"] = i;
    set_action_point(*patch, 0, 0);
    patch->pickup_sound = "eye_patch_pickup";
    patch->drop_sound = "eye_patch_drop";
  }

  // Slides the shelf in or out. The step number matters at the end of the slide: in with 0 starts
  // the check for the end of cleaning, out with 1 or 2 opens the next stage through
  // after_slide_out(), and in with another number does nothing more.
  void show_menu(bool show, int step) {
    const Screen s = screen();
    std::weak_ptr<EyeTray> weak = std::static_pointer_cast<EyeTray>(shared_from_this());
    if (show) {
      slide(layer("menu"), s.right - 30 - s.safe, 800, 500, "outSine", "tray_in_out", [weak, step] {
        auto t = weak.lock();
        if (t && step == 0 && !t->check_started) t->start_step_check();
      });
    } else {
      slide(layer("menu"), s.right + 137.0f / 2, 700, 300, "inSine", "tray_in_out", [weak, step] {
        auto t = weak.lock();
        if (!t) return;
        t->after_slide_out(step);
      });
    }
  }

  void after_slide_out(int step);

  // Polls once a frame, because the end of cleaning depends on several things that finish at
  // different times: the tools' work, the finger's release and the flights home.
  void start_step_check() {
    check_started = true;
    std::weak_ptr<EyeTray> weak = std::static_pointer_cast<EyeTray>(shared_from_this());
    step_listener = platform::input::bus().add("enterFrame", [weak](const Json&) {
      if (auto t = weak.lock()) t->check_step_done();
      return false;
    });
  }

  // Tests the pointers too, since they are empty once step 2 has cleared the tools.
  bool cleaning_done() const { return stick && drops && tube && stick->tool_done && drops->tool_done && tube->tool_done; }

  // Ends step 1 when all three tools have done their work, none is selected and none is still
  // flying back. Waiting for the flights matters, as the tools are about to be moved to another
  // parent.
  void check_step_done() {
    if (tool_selected || tools_in_back_animation != 0 || scene_index != 1 || !cleaning_done()) return;
    platform::input::set_focus(nullptr);
    auto menu = layer("menu");
    // A tool that was used may hang in another layer, so each is put back under the menu at the
    // same screen position and slides away with it. The cast gives the list a single element type.
    for (auto t : {stick, ToolPtr(drops), tube}) {
      detach(*t);
      move_keeping_place(t, *menu);
      if (t->shadow) t->shadow->alpha = 1;
    }
    // Removed from inside its own call, before the slide starts, so the step cannot be ended
    // twice.
    if (step_listener) platform::input::bus().remove(step_listener);
    step_listener = 0;
    show_menu(false, 1);
    if (auto p = patient()) p->set_animation("doc_end", false);
  }

  // Takes away the touch handling but keeps the list, which create_side_menu() still needs to
  // destroy the tools.
  void disable_touch_on_side_menu_items() {
    for (auto& t : current_side_menu_items)
      if (t) detach(*t);
  }

  NodePtr check_point() { return (*items)["check_point"]; }
  // Takes a screen point, moves the marker there in the "over" layer's coordinates and sets the
  // pet's eyes on it.
  void mark_at(display::Vec2 at) {
    auto cp = check_point();
    auto l = layer("over")->content_to_local(at.x, at.y);
    cp->x = l.x;
    cp->y = l.y;
    if (auto p = patient(); p && p->character) p->character->set_eyes_target(cp);
  }

  // --- Frame hooks ---
  // A returning tool ignores every phase; the last return only bars new pick-ups, so a tool
  // another finger holds still moves, is let go and goes home.
  bool locked(Tool& t, const std::string& phase) override {
    return t.block_touch || (tools_disabled && phase == "began");
  }
  bool moves_to_over() const override { return true; }
  bool eye_order() const override { return true; }
  // A finished cleaning tool can still be lifted but no longer acts. Lenses and patches are not
  // limited here; they have their own conditions.
  bool may_act(Tool& t) override {
    if (t.type == "cotton_stick" || t.type == "eye_drops" || t.type == "cream_tube") return !t.tool_done;
    return true;
  }

  void pick_up_actions(Tool& t) override {
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    if (t.type == "eye_drops" || t.type == "cream_tube")
      tween(t, "tool_change", self, {{"rotation", -135}}, 100);
    if (t.type == "cream_tube")
      if (auto cap = (*t.items)["cap"]) cap->isVisible = false;
    if (t.type == "lens") {
      auto glass = (*t.items)["lens"];
      tween(*this, "scale_lens" + std::to_string(t.number), glass, {{"xScale", 0.75}, {"yScale", 0.75}}, 250, "outSine");
      // The first pick-up orders a refill for the slot. On later ones the lens may already be on
      // an eye, so the eyes are checked at once instead of at the next move.
      if (!t.extra.value("already_picked_up", false)) {
        t.extra["already_picked_up"] = true;
        create_lens(t.extra.value("lens_index", 1), t.extra.value("slot_y", 0.0f), true);
      } else {
        check_eyes_for_lenses(t);
      }
      // A lens is scaled through its glass, not as a whole, so it must not reach the common
      // scaling below.
      return;
    }
    tween(t, "pick_scale", self, {{"xScale", 1}, {"yScale", 1}}, 250, "outSine");
  }

  void move_check(Tool& t) override {
    if (t.type == "cotton_stick") check_eye_dirt(t);
    else if (t.type == "cream_tube") add_cream(t);
    else if (t.type == "eye_drops") check_eyes(false);
    else if (t.type == "lens") check_eyes_for_lenses(t);
  }

  // Runs when the finger lets go: ends the treatment clip of an unfinished cleaning tool, lets a
  // lens that is on neither eye fall, and tries a patch on the eye.
  void release_check(Tool& t) override {
    auto p = patient();
    if (t.type == "cotton_stick") {
      // A finished stick played its end clip when its last dirt went, and keeps the flag: it is refused from then on.
      if (eye_dirt_cleaning && !t.tool_done) {
        if (p) p->set_animation("doc_eye_treatment_end", false);
        eye_dirt_cleaning = false;
      }
    } else if (t.type == "eye_drops") {
      // Called first so that the dropping stops whether or not the bottle is over an eye.
      check_eyes(true);
      if (eye_drops_giving && !t.tool_done && p) {
        p->set_animation("doc_eye_treatment_end", false);
        eye_drops_giving = false;
      }
    } else if (t.type == "cream_tube") {
      if (eye_cream_anim && p) p->set_animation("doc_eye_treatment_end", false);
      if (!t.tool_done) eye_cream_anim = false;
    } else if (t.type == "lens") {
      if (!on_an_eye(t)) {
        play("lens_drop");
        fall(t);
      }
    } else if (t.type == "eyepatch") {
      place_patch(t);
    }
  }

  bool on_an_eye(Tool& t) const { return left_lens.get() == &t || right_lens.get() == &t; }
  // Tells which tools do not fly home after release: a lens either sits on an eye or falls, since
  // its slot may have been refilled, while a patch stays only when place_patch() has accepted it.
  bool stays(Tool& t) override { return t.type == "lens" || (t.type == "eyepatch" && curing); }

  // The counter is raised here and lowered in returned(). The two have to stay paired, because
  // check_step_done() waits for zero.
  void return_started(Tool& t) override {
    if (!t.drop_sound.empty()) play(t.drop_sound);
    if (scene_index == 1 && cleaning_done()) tools_disabled = true;
    ++tools_in_back_animation;
    t.block_touch = true;
  }

  void returned(Tool& t) override {
    if (t.type == "eye_drops") drops->is_dropping = false;
    if ((t.type == "eye_drops" || t.type == "cream_tube") && t.shadow)
      tween(*this, "shadow_back_" + t.type, t.shadow, {{"alpha", 1}}, 50);
    if (t.type == "cream_tube")
      if (auto cap = (*t.items)["cap"]) cap->isVisible = true;
    tools_disabled = false;
    --tools_in_back_animation;
    t.block_touch = false;
  }

  // --- Cotton stick ---
  void check_eye_dirt(Tool& t) {
    auto p = patient();
    if (!p) return;
    // The stick works with both ends, so every test below is made for A and for B.
    auto A = action_point(t), B = action_point(t, "b");
    auto dl = p->slot_image("eye_l_dirt"), dr = p->slot_image("eye_r_dirt");
    if (!dl || !dr) return;
    // Mended: a bud cleans the dirt its middle touches (within its own size), not any dirt up to 40 px away.
    constexpr float bud = 8;
    const bool a_left = on_picture(*dl, A, bud), b_left = on_picture(*dl, B, bud);
    const bool a_near = a_left || on_picture(*dr, A, bud), b_near = b_left || on_picture(*dr, B, bud);
    // With neither bud on dirt the last choice stands, so the marker does not jump from one end of
    // the stick to the other.
    if (a_near) stick_end_b = false;
    else if (b_near) stick_end_b = true;
    mark_at(stick_end_b ? B : A);
    // The start clip comes with the first move, even before a bud touches any dirt.
    if (!eye_dirt_cleaning) {
      eye_dirt_cleaning = true;
      p->set_animation("doc_eye_treatment_start", false);
    }
    if (!a_near && !b_near) return;
    // When the buds touch both eyes at once, the left eye is cleaned.
    const bool left = a_left || b_left;
    auto dirt = left ? dl : dr;
    if (dirt->fields.value("is_cured", false)) return;
    std::weak_ptr<EyeTray> weak = std::static_pointer_cast<EyeTray>(shared_from_this());
    // The sound comes 400 ms after contact and can be asked for again only then, which spaces the
    // repeats.
    if (!sound_cleaning_dirt_playing) {
      sound_cleaning_dirt_playing = true;
      after(*this, "cleaning_sound", 400, [weak] {
        if (auto s = weak.lock()) {
          play("cotton_stick_use");
          s->sound_cleaning_dirt_playing = false;
        }
      });
    }
    // However many moves arrive, one fading step of 0.005 is pending at a time. From full opacity
    // down to the limit of 0.45 takes about 110 steps (0.55 / 0.005).
    if (!cleaning_eyes_dirt) {
      cleaning_eyes_dirt = true;
      std::weak_ptr<Node> wd = dirt;
      after(*this, "cleaning_dirt", 0, [weak, wd] {
        auto s = weak.lock();
        auto d = wd.lock();
        if (!s) return;
        s->cleaning_eyes_dirt = false;
        if (d && !d->fields.value("is_cured", false)) d->alpha = std::max(0.0f, d->alpha - 0.005f);
      });
    }
    // Dirt faded to 0.45 counts as cleaned and vanishes at once. The flag turns later touches away
    // above, so the sound and sparkle happen once for each eye.
    if (dirt->alpha <= 0.45f) {
      dirt->alpha = 0;
      dirt->fields["is_cured"] = true;
      play("cotton_stick_done");
      area_sparkle(*p, to_screen(*dirt));
    }
    auto mark = (*t.items)[a_near ? "dirt_a" : "dirt_b"];
    // The bud darkens by 0.007 with each move on uncleaned dirt, up to full opacity after about
    // 143 moves.
    mark->alpha = std::min(1.0f, mark->alpha + 0.007f);
    // The stick is finished when both eyes are clean. The end clip is played here, possibly while
    // the stick is still held.
    if (dl->fields.value("is_cured", false) && dr->fields.value("is_cured", false) && !t.tool_done) {
      t.tool_done = true;
      p->set_animation("doc_eye_treatment_end", false);
    }
  }

  // --- Cream tube ---
  void add_cream(Tool& t) {
    // The left eye bag is tried first, and the right one only when the tip is not at the left.
    bool yes = check_eye_bag("cloudy_eye_l", t, true);
    if (!yes) yes = check_eye_bag("cloudy_eye_r", t, false);
    if (yes && !t.tool_done && tool_selected && !eye_cream_anim) {
      eye_cream_anim = true;
      if (auto p = patient()) p->set_animation("doc_eye_treatment_start", false);
    }
  }

  // Returns true while the tube's tip is at this eye's bag. The first touch starts a fade that
  // runs to its end even if the tube moves away; staying there only brings more cream.
  bool check_eye_bag(const std::string& slot, Tool& t, bool is_left) {
    if (t.tool_done) return false;
    auto p = patient();
    auto eye = p ? p->slot_image(slot) : nullptr;
    if (!eye) return false;
    auto P = action_point(t);
    // Three points along the bag: one 55 below the eye's middle, and two 45 below it and 15 to
    // either side. Being within 20 px of one is enough.
    const display::Vec2 pts[3] = {to_screen(*eye, 0, 55), to_screen(*eye, -15, 45), to_screen(*eye, 15, 45)};
    bool at = false;
    for (auto& q : pts) at = at || distance(P, q) < 20;
    if (!at) return false;
    bool& cured = is_left ? left_eyebag_cured : right_eyebag_cured;
    bool& complete = is_left ? left_eyebag_completly_cured : right_eyebag_completly_cured;
    std::weak_ptr<EyeTray> weak = std::static_pointer_cast<EyeTray>(shared_from_this());
    std::weak_ptr<Node> we = eye;
    std::weak_ptr<Tool> wt = std::static_pointer_cast<Tool>(t.shared_from_this());
    if (!cured) {
      // Set before the fade begins, so that the next move event does not start it again.
      cured = true;
      anim::TransitionParams fade;
      fade.time = 1000;
      const std::string key = is_left ? "current_eyebags_alpha_left" : "current_eyebags_alpha_right";
      fade.props = {{key, 0}};
      // The tube is finished here, by whichever fade ends second, so applying cream to both bags
      // is not enough until both have faded. The weak pointers allow for a scene closed during the
      // fade.
      fade.on_complete = [weak, we, wt, is_left](const std::shared_ptr<anim::Animatable>&) {
        auto s = weak.lock();
        if (!s) return;
        (is_left ? s->left_eyebag_completly_cured : s->right_eyebag_completly_cured) = true;
        auto e = we.lock();
        if (auto p2 = s->patient(); p2 && e) area_sparkle(*p2, to_screen(*e, -15, 45));
        play("eye_applying_done");
        if (s->left_eyebag_completly_cured && s->right_eyebag_completly_cured)
          if (auto t2 = wt.lock()) t2->tool_done = true;
      };
      (*transitions)[std::string("removing_cream") + (is_left ? "eyebags_left" : "eyebags_right")] =
          anim::transitions().to(eyebags, fade);
    }
    if (!adding_cream) {
      // A bag that has faded fully gets no more cream, but still counts as touched.
      if (complete) return true;
      adding_cream = true;
      after(*this, "adding_cream", 100, [weak] {
        if (auto s = weak.lock()) s->adding_cream = false;
      });
      for (const char* name : {"CreamEmitter", "CreamEmitter_2"})
        if (auto em = pp::find_emitter(name)) {
          // An emitter's position is relative to its parent, so the screen point is converted for
          // each of the two layers.
          auto l = em->parent() ? em->parent()->content_to_local(P.x, P.y) : P;
          em->x = l.x;
          em->y = l.y;
          em->start();
        }
      if (!cleaning_eye_bags) {
        play("eye_balm_use");
        cleaning_eye_bags = true;
        after(*this, "cleaning_eye_bags", 700, [weak] {
          if (auto s = weak.lock()) s->cleaning_eye_bags = false;
        });
      }
    }
    return true;
  }

  // --- Eye drops ---
  void check_eyes(bool released) {
    // Called on each move of the bottle and once more on release, when released is true and serves
    // to stop the dropping.
    auto p = patient();
    if (!p || !drops) return;
    mark_at(action_point(*drops));
    auto l = p->slot_image("cloudy_eye_l"), r = p->slot_image("cloudy_eye_r");
    if (!l || !r) return;
    // Mended: an eye counts as hit where a drop lands on its picture, not anywhere within 30 or 40 px above it.
    const bool at_l = drops->lands_on(*l), at_r = !at_l && drops->lands_on(*r);
    // The start clip is tied to the first move, as with the stick, not to the first drop that
    // lands.
    if (!released && !eye_drops_giving && !drops->tool_done) {
      eye_drops_giving = true;
      p->set_animation("doc_eye_treatment_start", false);
    }
    if (released || (!at_l && !at_r)) {
      drops->is_dropping = false;
      return;
    }
    auto eye = at_l ? l : r;
    const bool cured = eye->fields.value("is_cured", false);
    // is_dropping keeps this to one activate_drop() for each stay over an uncured eye. Leaving the
    // eye clears it, so coming back starts again.
    if (!drops->is_dropping && !cured) {
      drops->is_dropping = true;
      drops->activate_drop(eye);
    } else if (drops->is_dropping && cured) {
      drops->is_dropping = false;
    }
  }

  // --- Lenses ---
  void check_eyes_for_lenses(Tool& lens);
  // Drops a lens 100 px past the bottom of the screen. It is detached first so that it cannot be
  // caught on the way. The time grows with the distance, 1.5 ms for each unit: 200 units take 300
  // ms. The lens stays listed until step 3 destroys it.
  void fall(Tool& t) {
    detach(t);
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    auto bottom = t.parent()->content_to_local(0, screen().bottom + 100).y;
    tween(*this, "move_lens_down" + std::to_string(t.number), self, {{"y", bottom}}, 1.5 * std::abs(bottom - t.y),
          "inSine");
  }

  // --- Patches ---
  void place_patch(Tool& t) {
    // The patch goes on the left eye and is accepted within 175 px of it. Further away nothing
    // changes and, curing being false, stays() lets the patch go home.
    auto p = patient();
    auto eye = p ? p->slot_image("cloudy_eye_l") : nullptr;
    if (!eye || curing) return;
    auto E = to_screen(*eye);
    if (distance(to_screen(t), E) >= 175) return;
    // Set before anything else: it makes stays() hold this patch and makes the test above refuse
    // another.
    curing = true;
    end_sparkle();
    play("healthy");
    disable_touch_on_side_menu_items();
    play("eye_patch_use");
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    auto l = t.parent()->content_to_local(E.x, E.y);
    // The picture's offset grows together with its scale, so the pad stays centred on the eye: y
    // goes from -6.5 x 0.65 = -4.225 to -6.5.
    if (auto i = (*t.items)["image"])
      tween(*this, "patch_scale", i, {{"xScale", 1}, {"yScale", 1}, {"x", kPadX}, {"y", kPadY}}, 300, "outSine");
    std::weak_ptr<EyeTray> weak = std::static_pointer_cast<EyeTray>(shared_from_this());
    std::weak_ptr<Tool> wt = self;
    tween(*this, "patch_move", self, {{"x", l.x}, {"y", l.y}}, 300, "outSine", [weak, wt] {
      auto s = weak.lock();
      auto patch = wt.lock();
      if (!s || !patch || !s->scene) return;
      if (auto p2 = s->patient(); p2 && p2->character) {
        // The patch becomes a skin of the pet and so moves with it; the tool that was dragged is
        // then destroyed below.
        p2->character->add_skin(patch->extra.value("eyepatch_type", "eyepatch1"));
        s->scene->is_cured = true;
        p2->set_animation("win", false);
      }
      s->scene->is_cured = true;
      lib_stats::set_game_data("eye_eyepatch_id", patch->extra.value("eyepatch_id", 1), true);
      auto& list = s->current_side_menu_items;
      // Taken off the list before it is destroyed, so that the list does not keep a dead tool.
      list.erase(std::remove(list.begin(), list.end(), patch), list.end());
      if (patch->shadow) patch->shadow->alpha = 0;
      patch->destroy();
      play("eye_patch_complete");
      // Leaves 2000 ms for the win clip and the sounds before cure() is called.
      after(*s, "change_scene", 2000, [weak] {
        if (auto s2 = weak.lock()) s2->cure("images/minigames/minigame_choose_menu/mg_icon_eye.png");
      });
    });
  }
};

// --- Patient ----------------------------------------------------------------

class EyePatient : public Patient {
 public:
  EyePatient(TreatmentScene& s) : Patient(s, "eye", eye_anims()) {}
  // moving_cross is set while a cross is steered and until its snap ends; moving_remote is cleared
  // as soon as the target is reached. Between the two, enterFrame() keeps the sound going but no
  // longer tests the distance.
  NodePtr moving_cross;
  NodePtr moving_remote;
  // The first two lock one remote each once its cross is on target; the third locks both when the
  // machine leaves.
  bool block_left_remote_btns = false, block_right_remote_btns = false, remote_btn_disabled = false;
  int machine_1_steps_done = 0;
  bool playing_loop_aparture_sound = false;
  std::optional<int> aparture_move_sound_loop;
  std::vector<int> lens_image_table = {1, 2, 3, 4, 5, 6, 7};
  // Pairs of a blur and the lens strength that removes it; create_lens_target() shuffles them and
  // uses the front one.
  std::vector<std::pair<float, int>> lens_blur_table = {{5, 1}, {10, 2}, {15, 3}, {20, 4}};
  platform::input::ListenerId frame_listener = 0;

  // Null when there is no tray yet or the menu is of another type, so callers test the result.
  std::shared_ptr<EyeTray> tray() const { return std::dynamic_pointer_cast<EyeTray>(menu()); }

  // Builds the room, seats the pet and registers the frame listener that watches the crosses. The
  // stages themselves are started by the tray: closing its menu calls machine_1_step(), and later
  // eye_patch_step().
  void create() {
    for (const char* l : {"background", "tools", "decorations", "character", "front", "drop", "drag", "interface"})
      add_layer(l);
    const Screen s = screen();
    auto bg = layer("background");
    auto floor = display::new_rect(bg.get(), s.cx, s.bottom - 50, s.width, 100);
    floor->fill.type = display::Paint::Type::Image;
    floor->fill.texture = display::load_texture("images/hospital/hospital_reception/floor.png");
    floor->fill.scaleX = 128 / std::max(1.0f, s.width);
    // Two corners pushed 30 px outwards turn the rectangle into a trapezoid, which gives the floor
    // some depth.
    floor->path[1].x = -30;
    floor->path[2].x = 30;
    (*items)["floor"] = floor;
    (*items)["wall"] = img(bg.get(), kEye + "e_wall.png", s.width, 230, s.cx, s.top + 115);
    (*items)["wall_edge"] = img(bg.get(), kEye + "e_wall_edge.png", s.width, 12, s.cx, s.top + 232);
    // One tile more than the width needs, centred on the screen: a width of 480 gives 9 tiles, at
    // -240 to 240 from the middle.
    const int tiles = static_cast<int>(std::ceil(s.width / 60)) + 1;
    for (int i = 0; i < tiles; ++i) {
      auto d = img(bg.get(), kEye + "e_wall_decoration.png", 60, 30, s.cx + (i - (tiles - 1) / 2.0f) * 60, s.top + 20);
      d->alpha = 0.4f;
      d->yScale = -1;
    }
    auto deco = layer("decorations");
    (*items)["plant"] = img(deco.get(), kEye + "e_plant.png", 80, 150, s.left + 45, s.bottom - 110);
    (*items)["table"] = img(deco.get(), kEye + "e_table.png", 110, 90, s.right - 70, s.bottom - 80);
    for (int i = 1; i <= 3; ++i)
      img(deco.get(), kEye + "e_poster" + std::to_string(i) + ".png", 60, 80, s.cx - 150 + (i - 1) * 150, s.top + 80);
    auto chair = img(layer("tools").get(), kEye + "e_chair.png", 260, 250, s.cx - 42 + 50, s.bottom - 110);
    (*items)["chair"] = chair;
    char_x = s.cx - 42;
    std::weak_ptr<Patient> me = std::static_pointer_cast<Patient>(shared_from_this());
    TreatmentScene* sc = scene;
    load_character([sc]() -> std::shared_ptr<anim::Animatable> {
      // The tray is asked for each time: it is made after the patient.
      auto t = sc ? std::dynamic_pointer_cast<EyeTray>(sc->menu) : nullptr;
      return t ? t->eyebags : nullptr;
    });
    if (character) {
      add_head_circle(true);
      // Mended: picked at each visit, so the dirt fits pupils whose colour changed since an earlier visit.
      const std::string v = eye_dirt_variant(lib_stats::get_character_data("eyes_color", true));
      add_disease(*this, eye_symptoms(v));
      set_animation("idle", true);
      // Chair and pet come in from the left edge.
      const float dx = s.left - character->x;
      character->x += dx;
      chair->x += dx;
      tween(*this, "slide_in_pet", character, {{"x", char_x}}, 1000, "outSine");
      tween(*this, "slide_in_chair", chair, {{"x", chair->x - dx}}, 1000, "outSine");
    }
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    frame_listener = platform::input::bus().add("enterFrame", [weak](const Json&) {
      if (auto p = weak.lock()) p->enterFrame();
      return false;
    });
    // The bus listener and the looping machine sound are not children of the patient and would go
    // on without it.
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& p = static_cast<EyePatient&>(o);
      if (p.frame_listener) platform::input::bus().remove(p.frame_listener);
      p.frame_listener = 0;
      p.stop_audio();
    });
    play("sick_8", {.volume = 0.5});
  }

  // Chooses the clip that follows the one just ended: a start clip leads into its loop, an end
  // clip back to idling.
  void on_complete(const std::string& clip) override {
    if (in_group(clip, "idle_random")) return set_animation("idle", true);
    if (in_group(clip, "random_happy")) return set_animation("idle_happy", true);
    if (clip == "doc_eye_treatment_start") return set_animation("doc_eye_treatment", true);
    // The refusal clip hands back to the idle cycle, as the fever's does, rather than holding its last pose.
    if (clip == "doc_eye_treatment_end" || clip == "doc_eyedrop_end" || clip == "doc_eye_device_end1" ||
        clip == "doc_no")
      return set_animation("idle", true);
    if (clip == "doc_eye_device_start") return set_animation("doc_eye_device", true);
    if (clip == "doc_eye_device_end2") return set_animation("idle_happy", true);
    // Comes after the exact names of the start and end clips, so those keep their own answers and
    // the loop repeats.
    if (in_group(clip, "doc_eye_device")) return set_animation("doc_eye_device", true);
    if (in_group(clip, "idle")) {
      // Counting from 0, three idle clips in a row lead to another idle and the fourth to a random
      // one, which returns to idle through the test at the top.
      if (num_idles >= 3) {
        num_idles = 0;
        return set_animation("idle_random", true);
      }
      ++num_idles;
      return set_animation("idle", true);
    }
    // The cheerful cycle works the other way round: three ends in a row bring a random happy clip,
    // and the fourth plays the plain happy idle again.
    if (in_group(clip, "idle_happy")) {
      if (num_of_happy_idles >= 3) {
        num_of_happy_idles = 0;
        return set_animation("idle_happy", true);
      }
      ++num_of_happy_idles;
      return set_animation("random_happy", true);
    }
  }

  // --- Machine 1 ---
  void hint(const std::string& which) {
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    // Bounces the given remote every 5 seconds until cancelled. Both remotes use the one timer
    // name, so cancel_timer("hint") works without knowing which of them was hinted.
    add_timer(
        "hint", 5000,
        [weak, which](anim::TimerEvent&) {
          auto p = weak.lock();
          if (!p) return;
          auto r = (*p->groups)[which];
          if (!r) return;
          ui_effects::BounceParams b;
          b.scales = {1.05, 1, 1.05, 1};
          b.times = {100, 80, 100, 80};
          ui_effects::bounce(r, b);
        },
        -1);
  }

  // Brings in the first machine, both remotes and the two crosses. From here touches on the
  // buttons move a cross, and enterFrame() decides when it has arrived; two arrivals lead to
  // end_machine_1_step().
  void machine_1_step() {
    auto front = layer("front");
    auto m1 = add_group("machine1", "front");
    img(m1.get(), kEye + "e_machine1.png", 300, 200);
    img(m1.get(), kEye + "e_machine1_tube.png", 40, 120, -60, 120);
    img(m1.get(), kEye + "e_machine1_tube.png", 40, 120, 60, 120);
    m1->x = 238;
    m1->y = -157;
    tween(*this, "machine1", m1, {{"y", 157}}, 1000, "outSine");
    auto left = add_group("left_remote", "front");
    auto right = add_group("right_remote", "front");
    create_remote(left, false);
    create_remote(right, true);
    left->x = 58;
    right->x = 422;
    left->y = right->y = 450;
    tween(*this, "left_remote", left, {{"y", 260}}, 1000, "outSine");
    tween(*this, "right_remote", right, {{"y", 260}}, 1000, "outSine");
    // Integers are ranges for the random start, tx and ty the target, lx0 and lx1 the limits for
    // steering. The left cross starts with x from 30 to 125, may move between 30 and 225, and has
    // to reach 188.5, 173.
    struct C {
      const char* key;
      int x0, x1, y0, y1;
      float tx, ty, lx0, lx1;
      const char* remote;
    } crosses[2] = {{"e_cross_left", 30, 125, 30, 170, 188.5f, 173, 30, 225, "left_remote"},
                    {"e_cross_right", 360, 430, 30, 170, 305.5f, 170.5f, 275, 450, "right_remote"}};
    for (auto& c : crosses) {
      const float y = static_cast<float>(random_int(c.y0, c.y1));
      const float x0 = static_cast<float>(random_int(c.x0, c.x1));
      auto x = img(front.get(), kEye + "e_cross.png", 58, 58, x0, y);
      x->name = c.key;
      // The target, the limits and the remote travel with the cross, so moving and checking it
      // need no knowledge of the side.
      x->fields = {{"target_x", c.tx}, {"target_y", c.ty}, {"min_x", c.lx0}, {"max_x", c.lx1}, {"min_y", 30},
                   {"max_y", 290}, {"target_group", c.remote}};
      x->xScale = x->yScale = 0.001f;
      tween(*this, std::string("grow_") + c.key, x, {{"xScale", 1}, {"yScale", 1}}, 1000, "outBounce");
      (*items)[c.key] = x;
    }
    set_animation("doc_eye_device_start", false);
    play("aparature_move_in");
    hint("left_remote");
  }

  // Builds one remote with four buttons. Both remotes share the table; the side is stored on each
  // button and later picks the cross it moves.
  void create_remote(const NodePtr& group, bool is_right) {
    img(group.get(), kRemote + "e_remote.png", 110, 117);
    auto cable = img(group.get(), kRemote + "e_remote_cable.png", 44, 56, is_right ? -7 : 6.3f, 72);
    if (is_right) cable->xScale = -1;
    struct B {
      const char* type;
      const char* off;
      const char* on;
      float w, h, x, y, glow_rot;
      bool mirror, glow_flip;
    } buttons[4] = {{"left", "e_lr_off.png", "e_lr_on.png", 28, 41, -33, -11, 90, true, false},
                    {"right", "e_lr_off.png", "e_lr_on.png", 28, 41, 33, -11, 90, false, false},
                    {"up", "e_up_off.png", "e_up_on.png", 38, 32, 0, -40, 0, false, false},
                    {"down", "e_down_off.png", "e_down_on.png", 38, 32, 0, 16.5f, 0, false, true}};
    const std::string side = is_right ? "right" : "left";
    for (auto& b : buttons) {
      // The "off" image takes the touches; the lit image and the glow lie over it.
      auto btn = img(group.get(), kRemote + b.off, b.w, b.h, b.x, b.y);
      auto lit = img(group.get(), kRemote + b.on, b.w, b.h, b.x, b.y);
      lit->isVisible = false;
      auto glow = img(group.get(), kRemote + "e_button_glow.png", 55, 40, b.x, b.y);
      glow->rotation = b.glow_rot;
      if (b.glow_flip) glow->yScale = -1;
      glow->isVisible = false;
      if (b.mirror) lit->xScale = btn->xScale = -1;
      btn->name = "remote_" + side + "_" + b.type;
      btn->fields = {{"remote", side}, {"button_type", b.type}};
      std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
      std::weak_ptr<Node> wb = btn, wl = lit, wg = glow;
      btn->add_touch_listener([weak, wb, wl, wg](const TouchEvent& e) {
        auto p = weak.lock();
        auto n = wb.lock();
        return p && n && p->on_remote_button_touch(n, wl.lock(), wg.lock(), e);
      });
    }
  }

  // The button being held and its two lit pictures, kept here because enterFrame() ends a hold
  // itself, without a touch event that would name the button.
  NodePtr held_button, held_lit, held_glow;

  // "began" lights the button and starts the cross moving; "ended" or "cancelled" undoes that and
  // brings the hint back. A locked remote answers false before anything is touched.
  bool on_remote_button_touch(const NodePtr& btn, const NodePtr& lit, const NodePtr& glow, const TouchEvent& e) {
    const std::string remote = btn->fields.value("remote", "");
    if (remote_btn_disabled || (remote == "left" ? block_left_remote_btns : block_right_remote_btns)) return false;
    auto cross = (*items)[remote == "left" ? "e_cross_left" : "e_cross_right"];
    if (e.phase == "began") {
      play("aparature_button");
      // Focus is tied to the touch id, so this button keeps receiving the finger's events after it
      // slides off.
      platform::input::set_focus(btn, e.id);
      if (character) character->set_follow_eyes(false);
      const std::string t = btn->fields.value("button_type", "");
      const float dx = t == "left" ? -1.0f : t == "right" ? 1.0f : 0.0f, dy = t == "up" ? -1.0f : t == "down" ? 1.0f : 0.0f;
      loop_move_selected_cross(cross, dx, dy);
      lit->isVisible = glow->isVisible = true;
      btn->isVisible = false;
      // The touched image is hidden while the lit one shows; without this flag a hidden image
      // would get no further touches, the release included.
      btn->isHitTestable = true;
      moving_cross = cross;
      held_button = btn;
      held_lit = lit;
      held_glow = glow;
      moving_remote = btn;
      cancel_timer("hint");
      return true;
    }
    // Phases of a touch that does not hold this button are swallowed without effect.
    if (platform::input::focus(e.id) != btn) return true;
    if (e.phase == "ended" || e.phase == "cancelled") {
      cancel_transition("move_cross");
      platform::input::set_focus(nullptr, e.id);
      release_look();
      moving_cross = nullptr;
      moving_remote.reset();
      stop_audio();
      hint(remote + "_remote");
    }
    return true;
  }

  // Puts the button back to its unlit look. The pointers are cleared, so a second call does
  // nothing.
  void release_look() {
    if (held_lit) held_lit->isVisible = false;
    if (held_glow) held_glow->isVisible = false;
    if (held_button) held_button->isVisible = true;
    held_button = held_lit = held_glow = nullptr;
  }

  // Moves the cross one unit in a 5 ms tween whose end calls this method again, until the
  // "move_cross" transition is cancelled. The clamp holds a cross at its limit: the left one at x
  // 225 stays at 225 while "right" is pressed.
  void loop_move_selected_cross(const NodePtr& cross, float dx, float dy) {
    if (!cross) return;
    const float x = std::clamp(cross->x + dx, cross->fields.value("min_x", 0.0f), cross->fields.value("max_x", 480.0f));
    const float y = std::clamp(cross->y + dy, cross->fields.value("min_y", 0.0f), cross->fields.value("max_y", 320.0f));
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    std::weak_ptr<Node> wc = cross;
    tween(*this, "move_cross", cross, {{"x", x}, {"y", y}}, 5, "", [weak, wc, dx, dy] {
      auto p = weak.lock();
      auto c = wc.lock();
      if (p && c) p->loop_move_selected_cross(c, dx, dy);
    });
  }

  // Does nothing when no loop is playing, so the release, the end of the snap and the destroy hook
  // may all call it.
  void stop_audio() {
    if (!playing_loop_aparture_sound) return;
    playing_loop_aparture_sound = false;
    if (aparture_move_sound_loop) platform::audio::fade_out(*aparture_move_sound_loop, 150);
    aparture_move_sound_loop.reset();
  }

  // Works while a cross is moving: starts the looping sound once, then tests whether the cross has
  // reached its target.
  void enterFrame() {
    if (!moving_cross) return;
    if (!playing_loop_aparture_sound) {
      playing_loop_aparture_sound = true;
      aparture_move_sound_loop = play("aparature_move", {.loops = -1});
    }
    if (!moving_remote) return;
    auto c = moving_cross;
    const float tx = c->fields.value("target_x", 0.0f), ty = c->fields.value("target_y", 0.0f);
    // Within 5 px counts as arrived. The left cross at 185, 170 is 3.5 and 3 away from its target,
    // about 4.6 in all, and snaps.
    if (std::hypot(c->x - tx, c->y - ty) > 5) return;
    const std::string remote = c->fields.value("target_group", "");
    const bool left = remote == "left_remote";
    (left ? block_left_remote_btns : block_right_remote_btns) = true;
    // The mover must stop before the snap starts, or two tweens would set the same x and y.
    cancel_transition("move_cross");
    platform::input::set_focus(nullptr);
    release_look();
    hint(left ? "right_remote" : "left_remote");
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    std::weak_ptr<Node> wc = c;
    tween(*this, "snap_" + remote, c, {{"x", tx}, {"y", ty}}, 500, "outSine", [weak, wc] {
      auto p = weak.lock();
      // Mended: the other remote pressed during the snap steers its own cross; ending the snap
      // must not forget that cross, or it would slide past its eye unchecked and silent.
      if (!p || p->moving_cross != wc.lock()) return;
      p->moving_cross = nullptr;
      p->stop_audio();
    });
    play("aparature_move_out");
    tween(*this, "sink_" + remote, (*groups)[remote], {{"y", 450}}, 1000, "outSine");
    if (++machine_1_steps_done == 2) {
      // Mended: with both crosses set the hint would go on bouncing a remote sunk out of sight.
      cancel_timer("hint");
      // The second that the last remote needs to sink passes before the machine leaves.
      after(*this, "end_machine_1", 1000, [weak] {
        if (auto p = weak.lock()) p->end_machine_1_step();
      });
    }
    moving_remote.reset();
  }

  void end_machine_1_step() {
    play("aparature_move_out");
    remote_btn_disabled = true;
    cancel_timer("hint");
    auto m1 = (*groups)["machine1"];
    // The crosses are children of the front layer; moved into the machine's group they leave
    // together with it.
    for (const char* k : {"e_cross_left", "e_cross_right"})
      if (auto c = (*items)[k]) move_keeping_place(c, *m1);
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    tween(*this, "machine1", m1, {{"y", -157}}, 1000, "outSine", [weak] {
      if (auto p = weak.lock()) p->machine_2_step();
    });
    set_animation("doc_eye_device_end1", false);
    if (auto t = tray()) t->disable_touch_on_side_menu_items();
  }

  // --- Machine 2 ---
  void machine_2_step() {
    // Shelf and machine come in together: the tray swaps the cleaning tools for lenses while two
    // blurred pictures are set up, one for each eye.
    play("aparature_move_in");
    if (auto t = tray()) {
      t->create_side_menu(2);
      t->show_menu(true, 1);
    }
    auto m2 = add_group("machine2_group", "front");
    img(m2.get(), kEye + "e_machine2.png", 300, 180);
    img(m2.get(), kEye + "e_machine2_tube.png", 40, 120, 0, 110);
    m2->x = 221;
    m2->y = -140;
    tween(*this, "machine2", m2, {{"y", 140}}, 1000, "outSine");
    lens_blur_table = {{5, 1}, {10, 2}, {15, 3}, {20, 4}};
    lens_image_table = {1, 2, 3, 4, 5, 6, 7};
    const Screen s = screen();
    create_lens_target(1, s.cx - 57, s.cy - 115);
    create_lens_target(2, s.cx + 60, s.cy - 115);
    set_animation("doc_eye_device_start", false);
  }

  // Draws a picture and a blur at random for one eye. Nothing is taken out of the tables, so both
  // eyes may need the same strength; the shelf refills each slot, which keeps that solvable.
  void create_lens_target(int index, float x, float y) {
    shuffle_list(lens_image_table);
    const int n = lens_image_table.front();
    auto g = add_group("lens_target_group" + std::to_string(index), "front");
    g->x = x;
    g->y = y;
    auto pic = img(g.get(), kEye + "e_image" + std::to_string(n) + ".png", 84, 84);
    pic->name = "lens_target_" + std::to_string(index);
    auto frame = img(g.get(), kEye + "e_image_frame.png", 84, 84);
    auto check = img(g.get(), kEye + "e_checkmark.png", 44, 41, 25, 25);
    check->xScale = check->yScale = 0.01f;
    for (auto& n2 : {pic, frame}) {
      n2->alpha = 0;
      tween(*this, "fade_" + n2->name + std::to_string(index), n2, {{"alpha", 1}}, 500, "outSine");
    }
    // The filters are defined before the effect is asked for by name.
    platform::effects::define_builtin_filters();
    pic->set_effect("filter.blurGaussian");
    set_image_mask(pic, kEye + "e_image_mask");
    shuffle_list(lens_blur_table);
    auto [blur, type] = lens_blur_table.front();
    pic->set_effect_input("horizontalBlurSize", {blur, 0, 0, 0});
    pic->set_effect_input("verticalBlurSize", {blur, 0, 0, 0});
    // The starting blur is kept so that it can be restored when a lens is lifted off; lens_type is
    // the strength that solves this eye.
    g->fields = {{"original_blur_size", blur}, {"lens_type", type}};
    (*items)["image_to_blur" + std::to_string(index)] = pic;
    (*items)["checkmark" + std::to_string(index)] = check;
  }

  void set_blur(int index, float blur) {
    if (auto pic = (*items)["image_to_blur" + std::to_string(index)]) {
      pic->set_effect_input("horizontalBlurSize", {blur, 0, 0, 0});
      pic->set_effect_input("verticalBlurSize", {blur, 0, 0, 0});
    }
  }

  // Runs when both lenses are right: ends the touch, bars the shelf, ties the pictures and lenses
  // to the machine, then sends it off and opens the way to the patches.
  void finish_machine_2_step(Tool& lens) {
    platform::input::set_focus(nullptr);
    lens.focused = false;
    auto t = tray();
    if (t) t->disable_touch_on_side_menu_items();
    auto m2 = (*groups)["machine2_group"];
    // Pictures and lenses hang in other groups; under the machine's group they slide away with it.
    for (const char* k : {"lens_target_group1", "lens_target_group2"})
      if (auto g = (*groups)[k]) move_keeping_place(g, *m2);
    if (t)
      for (auto& l : {t->left_lens, t->right_lens})
        if (l) move_keeping_place(l, *m2);
    std::weak_ptr<EyePatient> weak = std::static_pointer_cast<EyePatient>(shared_from_this());
    // 1500 ms leave time for the last checkmark to grow (600 ms). After one more second the shelf
    // slides out with step 2, and the end of that slide calls eye_patch_step().
    after(*this, "machine2_away", 1500, [weak] {
      auto p = weak.lock();
      if (!p) return;
      play("aparature_move_out");
      tween(*p, "machine2", (*p->groups)["machine2_group"], {{"y", -140}}, 1000, "outSine");
      for (const char* k : {"image_to_blur1", "image_to_blur2", "checkmark1", "checkmark2"})
        if (auto n = (*p->items)[k]) tween(*p, std::string("shrink_") + k, n, {{"xScale", 0.001}, {"yScale", 0.001}}, 1000, "outSine");
      after(*p, "machine2_done", 1000, [weak] {
        auto p2 = weak.lock();
        if (!p2) return;
        if (auto t2 = p2->tray()) t2->show_menu(false, 2);
        p2->set_animation("doc_eye_device_end2", false);
      });
    });
  }

  void eye_patch_step() {
    if (auto t = tray()) {
      t->create_side_menu(3);
      t->show_menu(true, 2);
    }
  }
};

std::shared_ptr<EyePatient> EyeTray::eye_patient() const { return std::dynamic_pointer_cast<EyePatient>(patient()); }

// The link between stages: with the shelf out of sight, 1 starts the first machine and 2 the
// patches. The second machine is started by the first one's departure instead.
void EyeTray::after_slide_out(int step) {
  auto p = eye_patient();
  if (!p) return;
  if (step == 1) p->machine_1_step();
  else if (step == 2) p->eye_patch_step();
}

// Called on each move of a lens, and when one is picked up again. A lens near an eye jumps onto it
// and changes that eye's blur; the right one is fixed there, and a lens taken away restores the
// blur.
void EyeTray::check_eyes_for_lenses(Tool& lens) {
  auto p = eye_patient();
  if (!p) return;
  auto Q = t_point(lens);
  mark_at(Q);
  auto l = p->slot_image("cloudy_eye_l"), r = p->slot_image("cloudy_eye_r");
  if (!l || !r) return;
  auto self = std::static_pointer_cast<Tool>(lens.shared_from_this());
  const int strength = lens.extra.value("lens_index", 1);
  auto glass = (*lens.items)["lens"];
  // held, correct and other_correct are references to the tray's own members, so one loop serves
  // both eyes and its assignments last after the call.
  struct Side {
    NodePtr eye;
    ToolPtr& held;
    bool& correct;
    bool& other_correct;
    display::Vec2 jump;
    float scale;
    int index;
    bool right;
  } sides[2] = {{l, left_lens, left_lens_correct, right_lens_correct, {200, 156}, 1.05f, 1, false},
                {r, right_lens, right_lens_correct, left_lens_correct, {315, 155}, 0.9f, 2, true}};
  for (auto& s : sides) {
    const bool at = distance(Q, to_screen(*s.eye)) < 40;
    auto target = (*p->groups)["lens_target_group" + std::to_string(s.index)];
    if (!target) continue;
    const float orig = target->fields.value("original_blur_size", 0.0f);
    if (at && !s.correct) {
      // Moves keep coming while the lens stays on the eye, so the sound is limited to a lens that
      // was not there before.
      if (!s.held || s.held->number != lens.number) play("lens_insert");
      // The growth begun at pick-up would otherwise go on and overwrite the scale set below.
      cancel_transition("scale_lens" + std::to_string(lens.number));
      // The jump points are screen positions, while the lens needs coordinates of its present
      // parent.
      auto jl = lens.parent()->content_to_local(s.jump.x, s.jump.y);
      lens.x = jl.x;
      lens.y = jl.y;
      glass->xScale = glass->yScale = s.scale;
      if (s.held && s.held != self) {
        // A lens already on this eye gives way. The local copy keeps it alive while it is taken
        // off the list and destroyed.
        auto old = s.held;
        current_side_menu_items.erase(std::remove(current_side_menu_items.begin(), current_side_menu_items.end(), old),
                                      current_side_menu_items.end());
        old->destroy();
      }
      // The same lens cannot sit on both eyes.
      for (auto& o : sides)
        if (&o != &s && o.held == self) {
          o.held.reset();
          o.correct = false;
          p->set_blur(o.index, (*p->groups)["lens_target_group" + std::to_string(o.index)]->fields.value("original_blur_size", 0.0f));
        }
      s.held = self;
      // What remains is the difference between the two blurs: on a picture blurred by 20, strength
      // 2 leaves 10 and strength 4 leaves 0. On one blurred by 5, strength 4 gives 15, worse than
      // no lens.
      p->set_blur(s.index, std::abs(orig - kBlur[strength]));
      if (target->fields.value("lens_type", 0) == strength) {
        s.correct = true;
        auto check = (*p->items)["checkmark" + std::to_string(s.index)];
        auto grow = [this, check] {
          tween(*eye_patient(), "checkmark_" + check->name, check, {{"xScale", 1}, {"yScale", 1}}, 600, "outBounce");
          play("lens_complete");
        };
        if (s.right && s.other_correct) {
          p->finish_machine_2_step(lens);
          grow();
        } else {
          grow();
          if (s.other_correct) p->finish_machine_2_step(lens);
        }
        // The right lens is let go and detached, so the finger that brought it cannot drag it off
        // again.
        platform::input::set_focus(nullptr);
        lens.focused = false;
        detach(lens);
        return;
      }
      s.correct = false;
      // The lens has been dealt with at this eye, so the other eye is not tested in this call.
      return;
    }
    // The lens was on this eye and has moved out of reach: the eye gets its first blur back and
    // the glass returns to the size it has while held.
    if (s.held == self) {
      p->set_blur(s.index, orig);
      s.held.reset();
      s.correct = false;
      tween(*this, "scale_lens" + std::to_string(lens.number), glass, {{"xScale", 0.75}, {"yScale", 0.75}}, 250, "outSine");
    }
  }
}

}  // namespace

// Opens a stage directly, without the ones before it. Returns false when the patient is not the
// eye patient or the step is not 1, 2 or 3.
bool open_eye_step(Patient& eye, int step) {
  auto* p = dynamic_cast<EyePatient*>(&eye);
  if (!p) return false;
  if (step == 1) p->machine_1_step();
  else if (step == 2) p->machine_2_step();
  else if (step == 3) p->eye_patch_step();
  else return false;
  return true;
}

// The screen position of the glass's middle, which create_lens() draws 7 left of and 7 below the
// lens's own position. The numbers here have to match the ones there.
display::Vec2 t_point(Tool& lens) { return lens.parent()->local_to_content(lens.x - 7, lens.y + 7); }

std::shared_ptr<Patient> new_hospital_eye(TreatmentScene& s) { return make_patient<EyePatient>(s); }

SceneDef eye_scene() {
  SceneDef d = scene_def<EyePatient, EyeTray>("hospital_eye", "HOSPITAL-EYE");
  d.new_patient = new_hospital_eye;
  return d;
}

}  // namespace hospital
