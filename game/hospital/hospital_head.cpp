// The head treatment: the pet in a hospital bed under an X-ray scanner that
// is pulled down over its head, scans and zooms into its screen, where the
// brain puzzle and the nerve puzzle are played; then the roll-on cream is
// painted on and wiped off with tissues. Two shelves, left and right.
#include <algorithm>
#include <cmath>

#include "game/display/ui_effects.hpp"
#include "game/display/utils2.hpp"
#include "game/hospital/eye_drops.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/tissues.hpp"
#include "game/hospital/treatment_rules.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace pp = platform::particles;

namespace {

const std::string kHead = "images/hospital/hospital_head/";
const std::string kFeverFolder = "images/hospital/hospital_fever/";

// The arrays are copied in order as red, green, blue and alpha. Values must already be scaled to
// 0..1, so callers run normalise_table first.
display::Color rgba(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }

// Divides every entry by 255 in place.
void normalise_table(std::array<float, 4>& c) {
  // A second pass over the same table would divide again, so callers normalise a local copy: 140
  // becomes about 0.549, and a repeat would give about 0.002.
  for (auto& v : c) v /= 255;
}

// The tints for one coloured object, one per picture layer. Entries are 0..255 as the tables below
// return them and 0..1 once normalise_table has run.
struct Colours {
  std::array<float, 4> shine, image, shadow;
};

// Colour numbers run from 1 to 6 and index this table as colour - 1. It is returned by value, so
// normalising an entry leaves the next call's table untouched.
std::array<Colours, 6> brain_colours() {
  return {{{{140, 253, 12, 200}, {58, 179, 75, 255}, {0, 144, 71, 255}},
           {{255, 255, 255, 200}, {226, 60, 45, 255}, {176, 52, 37, 230}},
           {{0, 248, 247, 255}, {50, 174, 230, 255}, {0, 105, 255, 230}},
           {{255, 255, 255, 255}, {255, 224, 63, 255}, {255, 44, 50, 215}},
           {{255, 209, 10, 255}, {250, 144, 25, 255}, {255, 66, 44, 220}},
           {{255, 202, 245, 255}, {255, 120, 226, 255}, {219, 40, 199, 220}}}};
}

// Indexed by the colour of a nerve pick minus one, so a pick's colour must lie in 1..4.
std::array<Colours, 4> nerve_colours() {
  return {{{{222, 246, 255, 255}, {46, 241, 255, 255}, {65, 164, 246, 255}},
           {{255, 255, 255, 230}, {255, 224, 63, 255}, {255, 44, 50, 215}},
           {{255, 213, 186, 255}, {255, 128, 157, 255}, {242, 51, 114, 255}},
           {{234, 255, 217, 255}, {136, 245, 12, 255}, {37, 196, 112, 255}}}};
}

class HeadTray;

// --- Patient ----------------------------------------------------------------

class HeadPatient : public Patient {
 public:
  HeadPatient(TreatmentScene& s) : Patient(s, "head", head_anims()) {}
  // True from the end of the scanner's lock-in until the cream step. While it is set, on_complete
  // answers a finished idle clip with the machine clip.
  bool currently_machine_anim = false;
  // The cream pictures on the head, where entry n - 1 belongs to roll-on n. The list is empty
  // until the start_idle timer has run, and an entry may be null, so users check both.
  std::vector<NodePtr> gel;
  // The end groups of the nerves in play. Connected nerves stay in the list, so their ends still
  // spoil a later drag that comes too near.
  std::vector<NodePtr> nerve_ends;
  int nerve_score = 0;
  std::optional<int> loop_channel1;
  bool nerve_sound_looping = false;
  // Keyed by piece number and holding the colour number, both counted from 1. create_brain writes
  // it and create_brain_bg reads it, so a piece and its outline share a colour.
  std::map<int, int> brain_color_to_image_pair;
  // The finger's height minus the scanner's at the moment of the grab. Subtracting it on later
  // moves keeps the scanner from jumping to the finger.
  float machine_grab_dy = 0;
  // Focused means a finger is dragging the scanner. Locked is set once the scanner snaps down and
  // is not cleared here, so later touches on it are swallowed without effect.
  bool machine_focused = false, machine_locked = false;
  // The id of the scanner's touch listener, with 0 meaning that none is attached.
  std::uint64_t machine_listener = 0;

  // Defined below HeadTray, because the cast needs that class complete and here it is only
  // declared.
  std::shared_ptr<HeadTray> tray() const;

  void create() {
    for (const char* l : {"background", "tools", "decorations", "character", "middle", "front", "drop", "drag",
                          "interface"})
      add_layer(l);
    const Screen s = screen();
    bed_room(kHead + "h_bed.png", 462);
    char_x = s.cx - 17;
    // shared_from_this needs a shared pointer that already owns the patient, so create cannot be
    // called from the constructor. Callbacks take this weak pointer: they neither keep the patient
    // alive nor touch it once it is gone.
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    if (load_character()) {
      add_head_circle(true);
      // The slot images are fetched one millisecond later, after the idle clip has been set. The
      // creams start at alpha 0 and the paint ticks in HeadTray raise them.
      after(*this, "start_idle", 1, [weak] {
        auto p = weak.lock();
        if (!p) return;
        p->set_animation("idle", true);
        p->gel.clear();
        for (const char* g : {"doc_head_gel1", "doc_head_gel2", "doc_head_gel3"}) {
          auto im = p->slot_image(g);
          if (im) im->alpha = 0;
          p->gel.push_back(im);
        }
        p->name_slot_images();
      });
    }
    blanket_and_paws(kFeverFolder);
    play("sick_8", {.volume = 0.5});
    create_step_1();
    // The nerve drag sound loops without end, so it has to be stopped here if the scene closes in
    // the middle of a drag.
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& p = static_cast<HeadPatient&>(o);
      if (p.loop_channel1) platform::audio::stop(*p.loop_channel1);
      p.loop_channel1.reset();
      p.nerve_sound_looping = false;
    });
  }

  // Picks the next clip when one ends. After a random clip the idle count is 0 and rises by one
  // per finished idle; at 2 a draw of 2 starts the next random clip, while a draw of 3 allows one
  // more idle. At 3 either draw passes, so three or four idles play between random clips.
  void on_complete(const std::string& clip) override {
    if (in_group(clip, "random")) return set_animation("idle", true);
    if (in_group(clip, "idle")) {
      if (currently_machine_anim) return set_animation("machine", true);
      const int t = random_int(2, 3);
      if (num_idles >= t) {
        num_idles = 0;
        return set_animation("random", true);
      }
      ++num_idles;
      return set_animation("idle", true);
    }
    if (in_group(clip, "rollon")) set_animation("rollon", true);
  }

  // --- The scanner ---
  NodePtr group(const std::string& key) { return groups && groups->count(key) ? groups->at(key) : nullptr; }
  // Like group above, this looks up without inserting. An unknown key or a missing map gives null,
  // where operator[] would add an empty entry.
  NodePtr item(const std::string& key) { return items && items->count(key) ? items->at(key) : nullptr; }

  // Creates a picture inside the parent and files it under the key in items, which is how the
  // later scan and zoom steps find it by name.
  NodePtr part(const NodePtr& parent, const std::string& key, const std::string& file, float w, float h, float x = 0,
               float y = 0) {
    auto i = img(parent.get(), kHead + file, w, h, x, y);
    i->name = key;
    (*items)[key] = i;
    return i;
  }

  // Builds the scanner in two groups, back for the window and front for the frame, so that content
  // added to the back group later is drawn under the frame. The top clamps are children of the
  // front group, while the bottom ones wait in layers of their own until the scan ends.
  void create_step_1() {
    const Screen s = screen();
    auto dark = display::new_rect(layer("middle").get(), s.cx, s.cy, s.width + 4, s.height + 4);
    // The darkness is in the fill and the fade is in alpha. Raising alpha from 0 to 1 therefore
    // ends at 55 percent black, not at full black.
    dark->fill = display::Paint::solid({0, 0, 0, 0.55f});
    dark->alpha = 0;
    (*items)["bg_dark"] = dark;
    auto m = add_group("machine_1", "front");
    m->name = "machine_1";
    m->x = 240;
    m->y = -79;
    // Its origin is the middle of the screen's window, which is pulled down
    // over the pet's head: the lock-in below reads the origin's height.
    set_action_point(*this, 0, 0, m.get(), "machine_1")->name = "action_point_machine_1";
    auto back = add_group("machine_1_back");
    auto front = add_group("machine_1_front");
    m->insert(back);
    m->insert(front);
    // The parts are laid out at full size and shown at 0.55, so the 459 wide frame appears about
    // 252 wide. The zoom later tweens both groups to 1, and they must keep equal scales to stay
    // aligned.
    back->xScale = back->yScale = front->xScale = front->yScale = 0.55f;
    part(back, "h_machine_handle", "h_machine_handle.png", 274, 96, 0, -250);
    part(back, "h_machine_purple", "h_machine_purple.png", 306, 322);
    // The green pictures lie over the purple one at alpha 0. turn_machine_1_on fades them in, and
    // the zoom fades them out again.
    part(back, "h_machine_green1", "h_machine_green1.png", 306, 322)->alpha = 0;
    auto glare = part(back, "h_machine_green2", "h_machine_green2.png", 306, 322);
    glare->alpha = 0;
    glare->blend = display::BlendMode::Add;
    auto line = part(back, "h_machine_line", "h_machine_line.png", 304, 23, 0, -130);
    line->alpha = 0.5f;
    line->blend = display::BlendMode::Add;
    part(back, "h_machine_back", "h_machine_back.png", 459, 427);
    part(front, "h_machine_front", "h_machine_front.png", 459, 427);
    const char* colours[] = {"red", "yellow", "green"};
    // The lights stand at x = -70, 0 and 70, in the order in which the scan switches them on.
    for (int i = 0; i < 3; ++i) machine_1_top_button(colours[i], -70.0f + 70 * i, -195, front);
    machine_1_top_edge(1, 1, -215, -150, front);
    machine_1_top_edge(2, -1, 215, -150, front);
    machine_1_bottom_edge(3, 1, 123.5f, 241);
    machine_1_bottom_edge(4, -1, 357, 241);
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    machine_listener = m->add_touch_listener([weak](const TouchEvent& e) {
      auto p = weak.lock();
      return p && p->on_machine_1_touch(e);
    });
    hint_bounce();
  }

  void machine_1_top_button(const std::string& colour, float x, float y, const NodePtr& parent) {
    auto g = add_group("top_btn_group" + colour);
    parent->insert(g);
    g->x = x;
    g->y = y;
    img(g.get(), kHead + "h_light_" + colour + ".png", 64, 59);
    // The lit picture lies over the unlit one and stays hidden until the scan timeline makes it
    // visible through its items key.
    auto on = img(g.get(), kHead + "h_light_" + colour + "_on.png", 64, 59);
    on->isVisible = false;
    on->blend = display::BlendMode::Add;
    on->alpha = 0.45f;
    (*items)["h_light_" + colour + "_on"] = on;
  }

  // The side is 1 or -1 and becomes the horizontal scale, so -1 gives a mirrored clamp. The 0.55
  // reduction comes from the parent group, unlike the bottom clamps, which set it themselves.
  void machine_1_top_edge(int n, int side, float x, float y, const NodePtr& parent) {
    auto g = add_group("edge_group" + std::to_string(n));
    parent->insert(g);
    g->x = x;
    g->y = y;
    g->xScale = static_cast<float>(side);
    img(g.get(), kHead + "h_machine_pole.png", 40, 160, 0, 60);
    img(g.get(), kHead + "h_machine_edge.png", 108, 122);
    img(g.get(), kHead + "h_machine_circle.png", 67, 83, 0, 130);
  }

  // Builds one clamp as two groups, one in the middle layer behind the scanner and one in the
  // front layer, so that it seems to grip the scanner from both sides. Both start below the screen
  // and store the height that on_machine_1_move_down slides them to.
  void machine_1_bottom_edge(int n, int side, float x, float target_y) {
    const Screen s = screen();
    for (const char* half : {"bg", "fg"}) {
      const bool bg = std::string(half) == "bg";
      auto g = add_group(std::string("edge_group_") + half + std::to_string(n), bg ? "middle" : "front");
      g->x = x;
      g->y = s.bottom + 30;
      g->xScale = 0.55f * side;
      g->yScale = 0.55f;
      // Clamp 3 with side 1 starts at -40 degrees and clamp 4 with side -1 at 40.
      // move_machine_back returns them to these same angles.
      g->rotation = -40.0f * side;
      g->fields["target_x"] = x;
      g->fields["target_y"] = target_y;
      g->fields["side"] = side;
      if (bg) {
        img(g.get(), kHead + "h_machine_edge_b.png", 109, 128);
      } else {
        auto pole = img(g.get(), kHead + "h_machine_pole.png", 40, 100, 0, 100);
        pole->yScale = 2;
        img(g.get(), kHead + "h_machine_edge_f.png", 109, 128);
        img(g.get(), kHead + "h_machine_circle.png", 67, 83, 0, 190);
      }
    }
  }

  // Squashes the scanner every five seconds until stop_hint is called. One bounce takes 150 + 1250
  // = 1400 ms, so it has ended before the next begins. Both halves share one transition name, so a
  // single cancel catches whichever is running.
  void hint_bounce() {
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    add_timer(
        "hint_bounce", 5000,
        [weak](platform::anim::TimerEvent&) {
          auto p = weak.lock();
          if (!p) return;
          play("game_alert");
          auto m = p->group("machine_1");
          std::weak_ptr<Node> wm = m;
          tween(*p, "bounce_machine_1", m, {{"xScale", 1.1}, {"yScale", 0.9}}, 150, "outSine", [weak, wm] {
            auto pp2 = weak.lock();
            if (pp2) tween(*pp2, "bounce_machine_1", wm.lock(), {{"xScale", 1}, {"yScale", 1}}, 1250, "outElastic");
          });
        },
        -1);
  }

  void stop_hint() {
    cancel_timer("hint_bounce");
    cancel_transition("bounce_machine_1");
    // A bounce cancelled halfway would leave the scanner squashed, so its scale is put back by
    // hand.
    if (auto m = group("machine_1")) m->xScale = m->yScale = 1;
  }

  // Handles the pull on the scanner, and returns true on every path. If it starts at y = -79 and
  // is grabbed at 20, the stored offset is 99; a finger at 219 then puts it at 120, where it
  // locks.
  bool on_machine_1_touch(const TouchEvent& e) {
    auto m = group("machine_1");
    if (!m || machine_locked) return true;
    if (e.phase == "began") {
      play("x_ray_pick_up");
      stop_hint();
      platform::input::set_focus(m, e.id);
      machine_focused = true;
      if (character) {
        character->set_follow_eyes(true);
        character->set_eyes_target(m);
      }
      machine_grab_dy = e.y - m->y;
      return true;
    }
    if (!machine_focused) return true;
    if (e.phase == "moved") {
      // The travel is limited to -79..139. Locking begins at 120, so the last 19 units are covered
      // by the tween and need no exact pull from the player.
      m->y = std::clamp(e.y - machine_grab_dy, -79.0f, 139.0f);
      if (m->y >= 120) {
        // Focus is given up before the lock-in, so the finger still on the screen no longer steers
        // the scanner while the tween moves it.
        platform::input::set_focus(nullptr, e.id);
        machine_focused = false;
        on_machine_1_move_down();
        stop_hint();
      }
      return true;
    }
    // Letting go early leaves the scanner where it is, ready to be pulled on from there, and
    // starts the hint again.
    if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      machine_focused = false;
      if (character) character->set_eyes_target(nullptr);
      hint_bounce();
    }
    return true;
  }

  // Drops the scanner into place and then brings in the clamps and the dark together. The dark
  // waits 1000 ms, the length of the clamps' slide, and fades for 500, so the scan starts 1500 ms
  // after the scanner has landed.
  void on_machine_1_move_down() {
    auto m = group("machine_1");
    machine_locked = true;
    // The listener goes as soon as the scanner locks, and its id is cleared so that it is not
    // removed a second time.
    if (machine_listener) m->remove_listener(machine_listener);
    machine_listener = 0;
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    tween(*this, "machine_1_down", m, {{"y", 139}}, 500, "outBack", [weak] {
      auto p = weak.lock();
      if (!p) return;
      play("x_ray_in_place");
      for (int n : {3, 4})
        for (const char* half : {"bg", "fg"}) {
          auto g = p->group(std::string("edge_group_") + half + std::to_string(n));
          tween(*p, std::string("edge_in_") + half + std::to_string(n), g,
                {{"y", g->fields.value("target_y", 241.0)}, {"rotation", 0}}, 1000, "outSine");
        }
      tween(*p, "bg_dark", p->item("bg_dark"), {{"alpha", 1}}, 500, "outSine",
            [weak] {
              auto q = weak.lock();
              if (!q) return;
              q->turn_machine_1_on();
              q->set_animation("machine", true);
              q->currently_machine_anim = true;
            },
            1000);
    });
  }

  // Runs a step on this patient after a delay, or does nothing if the patient is gone by then.
  // Delays count from the call and not from the previous step, so the steps queued by one function
  // form a timeline with a common zero.
  void at(double ms, const std::string& name, std::function<void(HeadPatient&)> fn) {
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    after(*this, name, ms, [weak, fn] {
      if (auto p = weak.lock()) fn(*p);
    });
  }

  // Queues the whole scan at once: green glow at 0, scanning at 1000 ms, zoom at 7000 and the
  // brain puzzle at 8000. The scan line's 5000 ms run ends at 6000, together with the shaking, so
  // changing one of these times means shifting the others.
  void turn_machine_1_on() {
    tween(*this, "green1", item("h_machine_green1"), {{"alpha", 1}}, 1000, "outSine");
    tween(*this, "green2", item("h_machine_green2"), {{"alpha", 0.4}}, 1000, "outSine");
    at(1000, "scan_start", [](HeadPatient& p) {
      p.item("h_light_red_on")->isVisible = true;
      // The top clamps leave the scanner's group before the shaking starts. As children of it they
      // would shake along, whereas now they stay still around it.
      for (const char* g : {"edge_group1", "edge_group2"}) p.move_keeping_look(p.group(g), p.layer("front"));
      p.start_shaking_machine_1();
      play("x_ray_on");
      tween(p, "scan_line", p.item("h_machine_line"), {{"y", 158}}, 5000, "continuousLoop");
    });
    at(3500, "light_yellow", [](HeadPatient& p) { p.item("h_light_yellow_on")->isVisible = true; });
    at(6000, "scan_end", [](HeadPatient& p) {
      p.item("h_light_green_on")->isVisible = true;
      p.cancel_transition("shake_machine_1");
      auto front = p.group("machine_1_front");
      // The six clamp groups now go into the front group, so they grow with the frame during the
      // zoom. The halves with _bg in their key are sent to the back of that group to stay behind
      // the frame's picture.
      for (const char* g : {"edge_group1", "edge_group2", "edge_group_bg3", "edge_group_fg3", "edge_group_bg4",
                            "edge_group_fg4"}) {
        auto n = p.group(g);
        p.move_keeping_look(n, front);
        if (n && std::string(g).find("_bg") != std::string::npos) n->to_back();
      }
    });
    at(7000, "zoom_in", [](HeadPatient& p) {
      tween(p, "green1", p.item("h_machine_green1"), {{"alpha", 0}}, 1000, "outSine");
      tween(p, "green2", p.item("h_machine_green2"), {{"alpha", 0}}, 1000, "outSine");
      play("x_ray_zoom_in");
      tween(p, "zoom_back", p.group("machine_1_back"), {{"xScale", 1}, {"yScale", 1}}, 1000, "outSine");
      tween(p, "zoom_front", p.group("machine_1_front"), {{"xScale", 1}, {"yScale", 1}}, 1000, "outSine");
    });
    // The zoom starts at 7000 and takes 1000 ms, so the puzzle opens when the window has reached
    // full size.
    at(8000, "brain_step", [](HeadPatient& p) { p.start_brain_step(); });
  }

  // Moves `n` into `to` at the same place on screen with the same apparent
  // size and side: a mirrored clamp stays mirrored.
  void move_keeping_look(const NodePtr& n, const NodePtr& to) {
    if (!n || !to) return;
    // Multiplies the scales up the old parent chain to get the size on screen, then divides by
    // those of the new chain. With no other scaling involved, a clamp at -0.55 moved into a group
    // at 0.55 gets -1: same size, still mirrored. Parents with a zero scale are skipped to avoid
    // dividing by zero.
    float sx = n->xScale, sy = n->yScale;
    for (auto* q = n->parent(); q; q = q->parent()) sx *= q->xScale, sy *= q->yScale;
    for (auto* q = to.get(); q; q = q->parent())
      if (q->xScale != 0 && q->yScale != 0) sx /= q->xScale, sy /= q->yScale;
    // The screen position must be read before the insert, because afterwards the same x and y
    // would be measured from the new parent.
    const auto at = to_screen(*n);
    to->insert(n);
    const auto l = to->content_to_local(at.x, at.y);
    n->x = l.x;
    n->y = l.y;
    n->xScale = sx;
    n->yScale = sy;
  }

  void start_shaking_machine_1() {
    auto m = group("machine_1");
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    // One shake is 100 ms long and starts the next from its own completion, so it goes on until
    // scan_end cancels the transition by name.
    tween(*this, "shake_machine_1", m, {{"x", m->x + 1}}, 100, "continuousLoop", [weak] {
      if (auto p = weak.lock()) p->start_shaking_machine_1();
    });
  }

  // --- The brain puzzle ---
  void start_brain_step();
  // These bodies stand below HeadTray because they use its members.
  void create_brain(bool left, float y, int piece, int colour);
  void create_brain_bg();

  // --- The nerves ---
  void create_nerves() {
    // The ends and the score are reset here, because open_head_step can start this step directly
    // and a new round must count from 0.
    nerve_ends.clear();
    nerve_score = 0;
    const auto picks = pick_nerves();
    const auto colours = nerve_colours();
    for (std::size_t i = 0; i < 3; ++i) {
      // This is a copy of the table entry, so scaling it to 0..1 does not alter the table for
      // another nerve.
      Colours c = colours[static_cast<std::size_t>(picks[i].colour - 1)];
      normalise_table(c.image);
      normalise_table(c.shine);
      normalise_table(c.shadow);
      create_nerve(picks[i].kind, picks[i].end_image, c, picks[i].turn, static_cast<int>(i) + 1);
    }
  }

  // Builds one nerve from its hidden path and two draggable ends. The group goes into the
  // scanner's back group, so it shrinks with the window on the way out, and turning the group by
  // one angle turns the path and the ends together. An unknown kind draws nothing.
  void create_nerve(const std::string& kind_name, int end_image, const Colours& c, float turn, int nerve) {
    const NerveKind* kind = nerve_kind(kind_name);
    if (!kind) return;
    auto back = group("machine_1_back");
    const Screen s = screen();
    auto g = add_group("nerve_group" + std::to_string(nerve));
    g->name = "nerve_group" + std::to_string(nerve);
    back->insert(g);
    // The middle of the screen is converted into the back group's own coordinates, so the nerve is
    // centred in the window whatever that group's position and scale are.
    const auto centre = back->content_to_local(s.cx, s.cy - 1.5f);
    g->x = centre.x;
    g->y = centre.y;
    g->rotation = turn;
    g->fields["colour"] = {c.image[0], c.image[1], c.image[2], c.image[3]};
    create_nerve_path(*kind, g, c, end_image, nerve);
    create_nerve_end(g, end_image, c, kind->end1, kind->turn1, 1, nerve);
    create_nerve_end(g, end_image, c, kind->end2, kind->turn2, 2, nerve);
  }

  // Stacks four pictures of the same path at alpha 0. The _path picture fades in as the guide to
  // follow, while the other three stay hidden until spawn_nerve reveals them as the finished
  // nerve.
  void create_nerve_path(const NerveKind& kind, const NodePtr& parent, const Colours& c, int end_image, int nerve) {
    auto g = add_group("nerve_path_group" + std::to_string(end_image) + std::to_string(nerve));
    parent->insert(g);
    g->x = static_cast<float>(kind.path_offset.x);
    g->y = static_cast<float>(kind.path_offset.y);
    g->rotation = -3.5f;
    const std::string stem = kHead + "h_nerve_r" + std::to_string(kind.path);
    // The key joins the end image and the nerve number, so image 2 on nerve 3 gives "23".
    // spawn_nerve rebuilds the same string and must keep this order.
    const std::string key = std::to_string(end_image) + std::to_string(nerve);
    struct P {
      const char* suffix;
      const std::array<float, 4>* colour;
    } parts[] = {{"_base", &c.image}, {"_shine", &c.shine}, {"_shadow", &c.shadow}, {"_path", &c.image}};
    for (auto& p : parts) {
      auto im = img(g.get(), stem + p.suffix + ".png", 178, 322);
      im->tint = rgba(*p.colour);
      im->alpha = 0;
      (*items)[std::string("nerve_path") + p.suffix + key] = im;
    }
    tween(*this, "nerve_guide" + key, (*items)["nerve_path_path" + key], {{"alpha", 1}}, 500, "outSine", {}, 500);
  }

  void create_nerve_end(const NodePtr& parent, int end_image, const Colours& c, Point at, float turn, int end,
                        int nerve) {
    // The order is end image, end, nerve: image 2, end 1, nerve 3 gives "213". end_group and
    // spawn_nerve build this key again, so a change here has to be made there too.
    const std::string key = std::to_string(end_image) + std::to_string(end) + std::to_string(nerve);
    auto g = add_group("nerve_group" + key);
    g->name = "nerve_end_" + std::to_string(nerve) + "_" + std::to_string(end);
    parent->insert(g);
    g->x = static_cast<float>(at.x);
    g->y = static_cast<float>(at.y);
    g->rotation = turn;
    g->alpha = 0;
    const std::string stem = kHead + "h_nerve" + std::to_string(end_image);
    img(g.get(), stem + "_base.png", 100, 63)->tint = rgba(c.image);
    img(g.get(), stem + "_shine.png", 100, 63)->tint = rgba(c.shine);
    img(g.get(), stem + "_shadow.png", 100, 63)->tint = rgba(c.shadow);
    auto cap = img(g.get(), kHead + "h_nerve_cover.png", 9, 15, -2, 24.5f);
    cap->tint = rgba(c.image);
    // The cap hides until the nerve is connected, when spawn_nerve fades it in with the path.
    cap->alpha = 0;
    (*items)["nerve_cap" + key] = cap;
    // An unseen rectangle takes the touches, which makes the target independent of the end's
    // drawing. Its fields tell on_nerve_touch which end was hit, since one handler serves them
    // all.
    auto area = display::new_rect(g.get(), -2, 13, 45, 55);
    area->isVisible = false;
    area->isHitTestable = true;
    area->fields["nerve_index"] = end_image;
    area->fields["index"] = end;
    area->fields["indentifier"] = nerve;
    area->fields["nerve_color"] = {c.image[0], c.image[1], c.image[2]};
    (*items)["touch_rect" + key] = area;
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    // The listener is attached to the rectangle itself, so holding it strongly would make the
    // rectangle keep itself alive.
    std::weak_ptr<Node> wa = area;
    area->fields["listener"] = area->add_touch_listener([weak, wa](const TouchEvent& e) {
      auto p = weak.lock();
      auto a = wa.lock();
      return p && a && p->on_nerve_touch(*a, e);
    });
    tween(*this, "nerve_end_in" + key, g, {{"alpha", 1}}, 500, "outSine");
    nerve_ends.push_back(g);
  }

  NodePtr end_group(int end_image, int end, int nerve) {
    return group("nerve_group" + std::to_string(end_image) + std::to_string(end) + std::to_string(nerve));
  }

  // Moves both glitter emitters to a screen point and starts or stops them. The colour is given at
  // the start of a drag and left null on moves, which keeps the last one. An emitter that does not
  // exist is skipped.
  void glitter(bool on, float x, float y, const Json& colour = nullptr) {
    for (const char* name : {"glitter_back", "glitter_front"}) {
      auto em = pp::find_emitter(std::string(name) + "_emmiter");
      if (!em) continue;
      if (!colour.is_null())
        if (auto t = pp::find_type(name))
          t->settings.colorStart = {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(), 1};
      if (auto* par = em->parent()) {
        auto l = par->content_to_local(x, y);
        em->x = l.x;
        em->y = l.y;
      }
      if (on && !em->is_active()) em->start();
      if (!on) em->stop();
    }
  }

  // The common end of a drag, whether the nerve was connected, spoiled or let go. It gives up the
  // focus and stops the glitter and the looping sound, so the next drag starts from a clean state.
  void end_drag(const TouchEvent& e) {
    platform::input::set_focus(nullptr, e.id);
    glitter(false, e.x, e.y);
    if (loop_channel1) platform::audio::stop(*loop_channel1);
    loop_channel1.reset();
    nerve_sound_looping = false;
    play("x_ray_letgo_cell");
  }

  // A drag succeeds when the finger comes near the nerve's other end, and fails when it leaves the
  // ring or nears an end of another nerve. The focused field is cleared on every outcome, so the
  // remaining moves of that finger are ignored until a new began.
  bool on_nerve_touch(Node& area, const TouchEvent& e) {
    const int end_image = area.fields.value("nerve_index", 0), end = area.fields.value("index", 0),
              nerve = area.fields.value("indentifier", 0);
    if (e.phase == "began") {
      platform::input::set_focus(std::static_pointer_cast<Node>(area.shared_from_this()), e.id);
      area.fields["focused"] = true;
      glitter(true, e.x, e.y, area.fields["nerve_color"]);
      play("x_ray_select_cell");
      return true;
    }
    if (!area.fields.value("focused", false)) return true;
    if (e.phase == "moved") {
      glitter(true, e.x, e.y);
      if (!nerve_sound_looping) {
        loop_channel1 = play("x_ray_cell_move", {.loops = -1});
        nerve_sound_looping = true;
      }
      const display::Vec2 finger{e.x, e.y};
      auto self = end_group(end_image, end, nerve), partner = end_group(end_image, end == 1 ? 2 : 1, nerve);
      // The partner is tested before the failure rules, so reaching it wins even when a wrong end
      // or the ring's edge is also within range.
      if (partner && distance(finger, to_screen(*partner)) < 30) {
        area.fields["focused"] = false;
        spawn_nerve(end_image, nerve);
        play("x_ray_cell_connect");
        end_drag(e);
        return true;
      }
      const Screen s = screen();
      bool wrong = false;
      // The drag's own end and its partner are left out, since the finger starts on the one and
      // must reach the other.
      for (auto& n : nerve_ends)
        if (n != self && n != partner && distance(finger, to_screen(*n)) < 30) wrong = true;
      // The finger must stay within 135 of the screen's middle. A failed drag leaves the listeners
      // in place, so the same nerve can be tried again.
      if (distance(finger, {s.cx, s.cy}) >= 135 || wrong) {
        area.fields["focused"] = false;
        end_drag(e);
      }
      return true;
    }
    if (e.phase == "ended" || e.phase == "cancelled") {
      area.fields["focused"] = false;
      end_drag(e);
    }
    return true;
  }

  // Turns a connected nerve from guide into finished picture. Both ends lose their touch listeners
  // first, so the nerve cannot be dragged again and counted twice.
  void spawn_nerve(int end_image, int nerve) {
    const std::string key = std::to_string(end_image) + std::to_string(nerve);
    for (int end : {1, 2}) {
      const std::string k = std::to_string(end_image) + std::to_string(end) + std::to_string(nerve);
      if (auto a = item("touch_rect" + k)) {
        a->remove_listener(a->fields.value("listener", std::uint64_t{0}));
        a->isHitTestable = false;
      }
    }
    tween(*this, "nerve_guide" + key, item("nerve_path_path" + key), {{"alpha", 0}}, 250, "outSine");
    std::vector<std::string> parts = {"nerve_cap" + std::to_string(end_image) + "1" + std::to_string(nerve),
                                      "nerve_cap" + std::to_string(end_image) + "2" + std::to_string(nerve),
                                      "nerve_path_base" + key, "nerve_path_shadow" + key, "nerve_path_shine" + key};
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    for (auto& name : parts) {
      auto n = item(name);
      std::weak_ptr<Node> wn = n;
      // The glow waits 250 ms while the guide fades, swells to 1.1 in 250 ms and settles at full
      // alpha and normal size in 250 more.
      tween(*this, "glow_" + name, n, {{"alpha", 0.7}, {"xScale", 1.1}, {"yScale", 1.1}}, 250, "outSine",
            [weak, wn, name] {
              if (auto p = weak.lock())
                tween(*p, "glow_" + name, wn.lock(), {{"alpha", 1}, {"xScale", 1}, {"yScale", 1}}, 250, "outSine");
            },
            250);
    }
    // The glow takes 750 ms in total, so the 1000 ms wait lets the third nerve settle before the
    // step ends.
    if (++nerve_score == 3) at(1000, "finishing_nerve_step", [](HeadPatient& p) { p.finish_nerves(); });
  }

  // Fades the nerves at 1000 ms and zooms out at 2000, counted from this call. The scanner leaves
  // from the zoom's completion, so it starts back at its small size.
  void finish_nerves() {
    at(1000, "nerves_fade", [](HeadPatient& p) {
      play("x_ray_cell_finish");
      for (int i = 1; i <= 3; ++i)
        tween(p, "nerve_fade" + std::to_string(i), p.group("nerve_group" + std::to_string(i)), {{"alpha", 0}}, 500,
              "outSine");
    });
    at(2000, "zoom_out", [](HeadPatient& p) {
      std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(p.shared_from_this());
      tween(p, "zoom_back", p.group("machine_1_back"), {{"xScale", 0.55}, {"yScale", 0.55}}, 1000, "outSine");
      tween(p, "zoom_front", p.group("machine_1_front"), {{"xScale", 0.55}, {"yScale", 0.55}}, 1000, "outSine",
            [weak] {
              if (auto q = weak.lock()) q->move_machine_back();
            });
    });
  }

  // Takes the scanner away on one timeline. The clamps are off by 1000 ms, the scanner rises at
  // 1250, and the dark starts to fade at 2250 + 250 and is gone at 3000, when the cream step
  // begins.
  void move_machine_back() {
    const Screen s = screen();
    std::weak_ptr<HeadPatient> weak = std::static_pointer_cast<HeadPatient>(shared_from_this());
    for (int n : {3, 4})
      for (const char* half : {"bg", "fg"}) {
        const std::string key = std::string("edge_group_") + half + std::to_string(n);
        auto g = group(key);
        const float to_y = s.bottom + 45;
        tween(*this, "edge_out_" + key, g, {{"y", to_y}, {"rotation", n == 3 ? -40 : 40}}, 1000, "inBack", [weak, key] {
          auto p = weak.lock();
          // By now the clamp is a child of the scanner's front group. It is removed before the
          // rise at 1250 ms, since it would otherwise travel up with the scanner, and its key is
          // erased so that later lookups give null.
          if (!p || !p->groups || !p->groups->count(key)) return;
          p->groups->at(key)->remove_self();
          p->groups->erase(key);
        });
      }
    at(1250, "machine_up", [](HeadPatient& p) {
      play("x_ray_out_of_place");
      tween(p, "machine_1_up", p.group("machine_1"), {{"y", screen().top - 170}}, 1000, "inBack");
    });
    at(2250, "dark_off", [](HeadPatient& p) {
      play("x_ray_in_out");
      tween(p, "bg_dark", p.item("bg_dark"), {{"alpha", 0}}, 500, "outSine", {}, 250);
    });
    at(3000, "cream_step", [](HeadPatient& p) { p.start_cream_step(); });
  }

  // --- The roll-ons ---
  void start_cream_step();
  void create_rollon(int n, float y, float shadow_x, float shadow_y, float shadow_sx);
};

// --- Tray -------------------------------------------------------------------

class HeadTray : public Tray {
 public:
  using Tray::Tray;
  // Empty during the brain and nerve puzzles, 1 for the roll-ons and 2 for the tissues. An empty
  // value equals neither number, so check_step_done does nothing while the puzzles run.
  std::optional<int> scene_index;
  // The two scene flags record that a cream is full and that it is wiped. adding_gel and
  // removing_gel mean that one paint or wipe tick is pending, which holds back a second.
  bool scene_1_done = false, scene_2_done = false, adding_gel = false, removing_gel = false;
  bool rollon_sound_playin = false, scene_1_particles = false, gel_cleared_once = false;
  bool finishing = false;  // the step check's last branch has run
  std::optional<int> loop_channel1;
  // The cream that reached full strength and is to be wiped off. It is null until then, and
  // check_tissue ignores tissues while it is.
  NodePtr finishing_gel;
  int num_of_brains_completed = 0;

  std::shared_ptr<HeadPatient> head() const { return std::dynamic_pointer_cast<HeadPatient>(patient()); }

  // The shelves are 137 wide and centred 68.5 beyond the screen's side, so they sit just out of
  // sight until show_menu slides them in. The left one uses the same picture mirrored.
  void create() {
    base_create({"back", "menu", "menu_left", "over", "particles", "interface"});
    const Screen s = screen();
    for (const char* key : {"menu", "menu_left"}) {
      const bool left = std::string(key) == "menu_left";
      auto l = layer(key);
      l->y = s.cy;
      l->x = left ? s.left - 68.5f : s.right + 68.5f;
      l->isVisible = false;
      auto bg = img(l.get(), "images/hospital/hospital_tail/d_shelf.png", 137, 238);
      if (left) bg->xScale = -1;
      (*items)[left ? "menu_bg_left" : "menu_bg"] = bg;
    }
    init_end_particles(15, 25);
    init_glitter();
    // The emitters and types are looked up by name outside this object, so they are deleted by
    // name here, emitters before the types they use. The roller loop is endless and has to be
    // stopped as well.
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& t = static_cast<HeadTray&>(o);
      if (t.loop_channel1) platform::audio::stop(*t.loop_channel1);
      t.loop_channel1.reset();
      for (const char* e : {"glitter_back_emmiter", "glitter_front_emmiter"}) pp::delete_emitter(e);
      for (const char* e : {"glitter_back", "glitter_front"}) pp::delete_type(e);
    });
  }

  void init_glitter() {
    const Screen s = screen();
    for (int i = 0; i < 2; ++i) {
      const bool back = i == 0;
      const std::string name = back ? "glitter_back" : "glitter_front";
      // Anything left under these names is deleted first, so opening the scene again builds both
      // from the settings below.
      pp::delete_emitter(name + "_emmiter");
      pp::delete_type(name);
      pp::TypeSettings t;
      t.images = {kHead + "color_blindness_connect_wires_white_glitter.png"};
      t.imageWidth = 16;
      t.imageHeight = 15;
      t.autoOrientation = true;
      t.directionVariation = 90;
      t.rotationVariation = 360;
      t.rotationChange = 100;
      t.killOutsideScreen = false;
      t.alphaStart = 0.5f;
      t.fadeInSpeed = 5;
      t.alphaMax = 1;
      t.fadeOutDelay = 500;
      t.fadeOutSpeed = -2;
      t.velocityStart = back ? 10 : 5;
      t.velocityVariation = 2;
      t.lifeTime = back ? 1200 : 1000;
      t.scaleStart = back ? 0.2f : 1;
      t.scaleInSpeed = 1;
      t.scaleMax = back ? 1 : 2;
      t.additive = back;
      // If a type or emitter cannot be made, that glitter is simply left out; the glitter method
      // copes because it checks what it finds.
      if (!pp::create_type(name, std::move(t))) continue;
      auto em = pp::create_emitter(name + "_emmiter", s.cx, 700, 0, false, true);
      if (!em) continue;
      em->attach(name, back ? 100 : 30, 1000);
      // The glitter is drawn where a nerve is dragged: the touch point the
      // nerve's connection and ring checks measure from.
      if (!back) set_action_point(*this, 0, 0, em.get(), "glitter")->name = "action_point_glitter";
      layer("particles")->insert(em);
    }
  }

  // Slides the right shelf, and the left one with it.
  void show_menu(bool show, bool left, bool handover = false) {
    const Screen s = screen();
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    auto right = layer("menu");
    right->isVisible = true;
    // Shown, the shelf's middle is 28 inside the screen, plus the safe margin. With no margin,
    // 68.5 + 28 = 96.5 of its 137 width is visible.
    const float rx = show ? s.right - 28 - s.safe : s.right + 68.5f;
    slide(right, rx, show ? 300 : 700, show ? 500 : 300, show ? "outSine" : "inSine", "x_ray_side_tray",
          [weak, show, handover] {
            auto t = weak.lock();
            // The handover runs when a hide has finished. It swaps the roll-ons for the tissue box
            // while the shelf is out of sight and then shows it again. That second call passes no
            // handover, so the swap does not repeat.
            if (!t || show || !handover) return;
            if (auto p = t->head())
              for (int i = 1; i <= 3; ++i) {
                const std::string key = "rollon_group" + std::to_string(i);
                if (p->groups && p->groups->count(key)) {
                  auto g = p->groups->at(key);
                  if (auto tool = std::dynamic_pointer_cast<Tool>(g)) tool->destroy();
                  else g->remove_self();
                  p->groups->erase(key);
                }
              }
            // The list still holds the removed roll-ons, so it is emptied before the shelf is used
            // for the tissues.
            t->current_side_menu_items.clear();
            t->set_step_for_cleaning_gel();
            t->show_menu(true, false);
          });
    if (!left) return;
    auto l = layer("menu_left");
    l->isVisible = true;
    const float lx = show ? s.left + 28 + s.safe : s.left - 68.5f;
    // A slide still waiting or running is cancelled first, otherwise it could pull the shelf to
    // the old place after the new slide.
    cancel_timer("menu_left_show");
    cancel_transition("menu_left_show");
    std::weak_ptr<Node> wl = l;
    const double time = show ? 500 : 300;
    const char* easing = show ? "outSine" : "inSine";
    after(*this, "menu_left_show", show ? 300 : 700, [weak, wl, lx, time, easing] {
      if (auto t = weak.lock()) tween(*t, "menu_left_show", wl.lock(), {{"x", lx}}, time, easing);
    });
  }

  // Fills the empty shelf with the tissue box. The shadow is created before the box so that it
  // lies beneath, and placed afterwards because its position follows the box's.
  void set_step_for_cleaning_gel() {
    auto menu = layer("menu");
    auto shadow = img(menu.get(), "images/hospital/hospital_stomach/f_shadow1.png", 55.2f, 19.2f);
    (*items)["tissues_shadow"] = shadow;
    auto box = new_tissues(*this, menu, head_tissues());
    box->x = -1.5f;
    box->y = -19;
    box->rotation = -20;
    shadow->x = box->x - 3;
    shadow->y = box->y + 52;
    (*items)["tissues"] = box;
    // The green tints that are present on the patient are handed to the box, and check_tissue
    // fades them along with the cream.
    if (auto p = head())
      for (const char* s : {"ear_right_green", "head_green", "ear_left_green"})
        if (auto im = p->slot_image(s)) box->target2.push_back(im);
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    box->check_tissue = [weak](Tissue& t, bool released) {
      if (auto tr = weak.lock()) tr->check_tissue(t, released);
    };
    box->on_release = [weak] {
      if (auto tr = weak.lock()) tr->check_step_done();
    };
  }

  // Wipes the cream while a tissue is moved over it. Within 75 the wiping sound plays, but cream
  // comes off only within 60, so the sound starts slightly before the effect.
  void check_tissue(Tissue& t, bool released) {
    if (released || !finishing_gel) return;
    auto box = std::dynamic_pointer_cast<TissueBox>((*items)["tissues"]);
    const float d = distance(TissueBox::wipe_point(t), to_screen(*finishing_gel));
    if (d < 75 && box) box->wipe_sound();
    if (d >= 60 || removing_gel) return;
    // One tick may be pending at a time, so the wiping speed is limited by the 10 ms timer and not
    // by how many touch moves arrive.
    removing_gel = true;
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    std::weak_ptr<Tissue> wt = std::static_pointer_cast<Tissue>(t.shared_from_this());
    after(*this, "removing_gel", 10, [weak, wt] {
      auto tr = weak.lock();
      if (!tr || !tr->finishing_gel) return;
      tr->removing_gel = false;
      auto box = std::dynamic_pointer_cast<TissueBox>((*tr->items)["tissues"]);
      const std::vector<NodePtr> tint = box ? box->target2 : std::vector<NodePtr>{};
      // From alpha 1 it takes about (1 - 0.2) / 0.008 = 100 ticks, so at least a second of
      // rubbing, to reach the limit of 0.2. The rest then fades by itself.
      tr->finishing_gel->alpha = std::max(0.0f, tr->finishing_gel->alpha - 0.008f);
      for (auto& n : tint) n->alpha = std::max(0.0f, n->alpha - 0.008f);
      if (tr->finishing_gel->alpha > 0.2f) return;
      tr->scene_2_done = true;
      // Further rubbing can reach this point again, so the flag keeps the sparkle to one.
      if (!tr->gel_cleared_once) {
        tr->gel_cleared_once = true;
        if (auto p = tr->patient()) area_sparkle(*p, to_screen(*tr->finishing_gel));
      }
      tween(*tr, "gel_fade", tr->finishing_gel, {{"alpha", 0}}, 500);
      for (std::size_t i = 0; i < tint.size(); ++i)
        tween(*tr, "tint_fade" + std::to_string(i), tint[i], {{"alpha", 0}}, 500);
      if (auto tissue = wt.lock()) tissue->tissues_finished = true;
    });
  }

  // Moves the treatment on when the current step is done. It is called when a tool is back home or
  // a tissue is released, so the shelf does not change at the instant a cream becomes full.
  void check_step_done() {
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    if (scene_index == 1 && scene_1_done) {
      // Mended: the shelf waits while a roll-on is in the hand or gliding home, so none is taken away mid-roll.
      for (const auto& r : current_side_menu_items)
        if (r && r->type == "rollon" && (r->focused || r->transition())) return;
      // The index changes at once and not when the shelf has gone, so another call during the
      // delay cannot start the handover again.
      scene_index = 2;
      if (loop_channel1) platform::audio::stop(*loop_channel1);
      loop_channel1.reset();
      rollon_sound_playin = false;
      after(*this, "hide_menu_delay", 500, [weak] {
        auto t = weak.lock();
        if (!t) return;
        t->show_menu(false, false, true);
        if (auto p = t->patient()) p->set_animation("idle", true);
      });
    } else if (scene_index == 2 && scene_2_done && !finishing) {
      // Mended: a later tissue release or return finds the ending begun, so the cure's sound and timers start once.
      finishing = true;
      play("tissue_use_done");
      show_menu(false, false);
      after(*this, "delay_finish_head_doctor", 200, [weak] {
        if (auto t = weak.lock()) t->finish_head_doctor();
      });
    }
  }

  // The last timers run one after another: 200 ms before this call, 500 to the sparkle and win
  // clip, and 2000 to the cure, so 2700 ms after the last step check.
  void finish_head_doctor() {
    if (scene) scene->is_cured = true;
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    after(*this, "finish_scene", 500, [weak] {
      auto t = weak.lock();
      if (!t) return;
      t->end_sparkle();
      play("healthy");
      if (auto p = t->patient()) p->set_animation("win", false);
      after(*t, "change_scene", 2000, [weak] {
        if (auto t2 = weak.lock()) t2->cure("images/minigames/minigame_choose_menu/mg_icon_head.png");
      });
    });
  }

  // --- Frame hooks ---
  bool locked(Tool&, const std::string& phase) override { return tools_disabled && phase == "began"; }
  bool moves_to_over() const override { return true; }
  double shadow_delay() const override { return 200; }
  // A brain piece that has found its place must not glide back to the shelf. A piece dropped
  // elsewhere has tool_done false and goes home.
  bool stays(Tool& t) override { return t.type == "brain" && t.tool_done; }

  void pick_up_actions(Tool& t) override {
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    // This transition name is shared by the tools, so picking up a second tool can end the growth
    // of the first. brain_slot_test completes the growth for that reason.
    tween(*this, "scale_tool", self, {{"xScale", 1}, {"yScale", 1}}, 250, "outSine");
    if (t.type == "brain") play("x_ray_brain_pickup");
    if (t.type == "rollon") {
      tween(*this, "tool_change", self, {{"rotation", -135}}, 100);
      (*t.items)["cap"]->isVisible = false;
      (*t.items)["shine"]->isVisible = true;
      // The pick-up place is the starting point for the first move's travel, so the ball does not
      // roll by a distance left from an earlier use.
      t.extra["prev_x"] = t.x;
      t.extra["prev_y"] = t.y;
      if (auto p = patient()) p->set_animation("rollon", true);
      play("x_ray_roller_pickup");
    }
  }

  void move_check(Tool& t) override {
    if (t.type != "rollon") return;
    auto p = head();
    const int n = t.number;
    // Roll-on n paints cream n - 1. The list may still be empty or hold a null entry, so number,
    // size and entry are checked before use.
    if (!p || n < 1 || n > static_cast<int>(p->gel.size()) || !p->gel[static_cast<std::size_t>(n - 1)]) return;
    auto target = p->gel[static_cast<std::size_t>(n - 1)];
    const auto ball = action_point(t);
    // This move's travel, whether or not it was near the head.
    const float prev_x = t.extra.value("prev_x", t.x), prev_y = t.extra.value("prev_y", t.y);
    t.extra["prev_x"] = t.x;
    t.extra["prev_y"] = t.y;
    // Leaving the cream's range of 70 stops the roller sound at once, and no paint tick is queued
    // while the ball stays outside.
    if (distance(ball, to_screen(*target)) >= 70) {
      if (rollon_sound_playin && loop_channel1) platform::audio::stop(*loop_channel1);
      loop_channel1.reset();
      rollon_sound_playin = false;
      return;
    }
    // The ball's texture rolls with the move.
    const float moved = std::hypot(t.x - prev_x, t.y - prev_y);
    // The texture shifts by 1 for 50 units of travel. A move of 30 right and 40 down is 50 long
    // and gives +1; a move to the left, or straight up or down, turns it the other way.
    if (auto ball_node = std::dynamic_pointer_cast<display::Circle>((*t.items)["texture"]))
      ball_node->fill.offsetY += (t.x > prev_x ? 1 : -1) * moved / 50;
    if (adding_gel) return;
    adding_gel = true;
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    std::weak_ptr<Tool> held = std::static_pointer_cast<Tool>(t.shared_from_this());
    // A tick adds 0.06 to this cream and takes 0.06 from the others, so a bare head needs 17 ticks
    // of 50 ms. After a switch from cream 1 at 0.6, ten ticks bring it to 0 while cream 2 reaches
    // 0.6, so just one cream ends up full.
    after(*this, "adding_gel", 50, [weak, n, held] {
      auto tr = weak.lock();
      auto p = tr ? tr->head() : nullptr;
      if (!tr || !p) return;
      tr->adding_gel = false;
      for (std::size_t i = 0; i < p->gel.size(); ++i)
        if (auto g = p->gel[i])
          g->alpha = std::clamp(g->alpha + (static_cast<int>(i) + 1 == n ? 0.06f : -0.06f), 0.0f, 1.0f);
      // Mended: only a roll-on still in the hand starts the loop; one let go before this tick has no release left to stop it.
      auto r = held.lock();
      if (!tr->rollon_sound_playin && r && r->focused) {
        tr->loop_channel1 = play("x_ray_roller_use", {.loops = -1});
        tr->rollon_sound_playin = true;
      }
      auto g = p->gel[static_cast<std::size_t>(n - 1)];
      if (!g || g->alpha < 1) return;
      if (!tr->scene_1_done) play("x_ray_roller_complete");
      tr->scene_1_done = true;
      // locked refuses only the began phase, so the roll-on now in the hand can finish its drag
      // while no other can be picked up.
      tr->tools_disabled = true;
      tr->finishing_gel = g;
      if (!tr->scene_1_particles) {
        tr->scene_1_particles = true;
        area_sparkle(*p, to_screen(*g));
      }
    });
  }

  void release_check(Tool& t) override {
    if (t.type == "brain") {
      play("x_ray_brain_drop");
      brain_slot_test(t);
    } else if (t.type == "rollon") {
      (*t.items)["cap"]->isVisible = true;
      (*t.items)["shine"]->isVisible = false;
      if (rollon_sound_playin) {
        std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
        // The 100 ms are longer than a paint tick, so a tick queued just before the release has
        // run by the time the loop is stopped.
        after(*this, "delay_for_sound_end", 100, [weak] {
          auto tr = weak.lock();
          if (!tr) return;
          if (tr->loop_channel1) platform::audio::stop(*tr->loop_channel1);
          tr->loop_channel1.reset();
          tr->rollon_sound_playin = false;
        });
      }
      if (auto p = patient()) p->set_animation("idle", true);
      play("x_ray_roller_drop");
    }
  }

  // Tests a dropped piece against its outline. A miss returns with the tool unchanged, so it goes
  // home; a hit fixes it in place and counts it, and the sixth hit ends the puzzle.
  void brain_slot_test(Tool& t) {
    const int piece = t.extra.value("brain_index", 0);
    const auto at = to_screen(t);
    if (!brain_snaps(piece, {at.x, at.y})) return;
    const auto& b = brain_pieces()[static_cast<std::size_t>(piece - 1)];
    t.tool_done = true;
    // A placed piece is detached and refuses touches, so it cannot be lifted and counted again.
    detach(t);
    t.takes_touches = false;
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    // The outline hangs down from target_y, while the piece's origin is at its bottom edge, so the
    // height is added. With target_y 200 and height 100 the origin goes to 300, and the picture
    // covers 200 to 300.
    auto l = t.parent()->content_to_local(b.target_x, b.target_y + b.h);
    // Mended: also finishes the growth to full size, so a piece whose growth another pick-up cut off fills its outline.
    cancel_transition("scale_tool");
    tween(*this, "move_brain_to_right_location" + std::to_string(piece), self,
          {{"x", l.x}, {"y", l.y}, {"xScale", 1}, {"yScale", 1}}, 500, "outBounce");
    ++num_of_brains_completed;
    play("x_ray_brain_insert");
    if (num_of_brains_completed != 6) return;
    play("x_ray_brain_complete");
    show_menu(false, true);
    std::weak_ptr<HeadTray> weak = std::static_pointer_cast<HeadTray>(shared_from_this());
    // The finished brain stays in view for 1500 ms and then fades for 500. The nerves come 1000 ms
    // after the fade starts, so the two puzzles do not overlap.
    after(*this, "delay_hide_brain", 1500, [weak] {
      auto tr = weak.lock();
      auto p = tr ? tr->head() : nullptr;
      if (!p) return;
      for (int i = 1; i <= 6; ++i) {
        const std::string k = std::to_string(i);
        tween(*p, "hide_brains" + k, p->group("brain_group" + k), {{"alpha", 0}}, 500, "outSine");
        tween(*p, "hide_brains_bg" + k, p->group("brain_group_bg" + k), {{"alpha", 0}}, 500, "outSine");
      }
      after(*tr, "delay_show_nerves", 1000, [weak] {
        auto t2 = weak.lock();
        auto p2 = t2 ? t2->head() : nullptr;
        if (!p2) return;
        play("x_ray_transition");
        p2->create_nerves();
      });
    });
  }

  void returned(Tool& t) override {
    // The drag happens in another layer, so the tool is put back into the shelf it came from;
    // otherwise it would stay behind when the shelf slides away. The step check comes last, once
    // the tool is home.
    if (auto parent = t.extra.value("original_parent", std::string()); !parent.empty())
      if (auto l = layer(parent)) utils2::convert_to_layer_with_position(std::static_pointer_cast<Node>(t.shared_from_this()), *l);
    check_step_done();
  }
};

std::shared_ptr<HeadTray> HeadPatient::tray() const { return std::dynamic_pointer_cast<HeadTray>(menu()); }

void HeadPatient::start_brain_step() {
  auto t = tray();
  if (!t) return;
  t->show_menu(true, true);
  brain_color_to_image_pair.clear();
  std::vector<int> colours = {1, 2, 3, 4, 5, 6};
  // The six colours are shuffled and taken off the list one by one, so two pieces never share a
  // colour.
  shuffle_list(colours);
  const auto shelves = brain_shelves();
  const float left_y[] = {-65, 20, 85}, right_y[] = {-65, -10, 85};
  // The first three slots go on the left shelf and the other three on the right. The heights are
  // measured from the shelf's middle.
  for (int i = 0; i < 6; ++i) {
    const int colour = colours.back();
    colours.pop_back();
    create_brain(i < 3, i < 3 ? left_y[i] : right_y[i - 3], shelves[static_cast<std::size_t>(i)], colour);
  }
  // This must follow the pieces. A piece without a recorded colour would read as 0 and index the
  // colour table at -1.
  create_brain_bg();
}

void HeadPatient::create_brain(bool left, float y, int piece, int colour) {
  auto t = tray();
  if (!t) return;
  brain_color_to_image_pair[piece] = colour;
  Colours c = brain_colours()[static_cast<std::size_t>(colour - 1)];
  normalise_table(c.image);
  normalise_table(c.shine);
  normalise_table(c.shadow);
  const auto& b = brain_pieces()[static_cast<std::size_t>(piece - 1)];
  const std::string key = std::to_string(piece);
  auto shelf = t->layer(left ? "menu_left" : "menu");
  auto tool = std::make_shared<Tool>();
  tool->type = "brain";
  tool->name = "brain_group" + key;
  tool->extra["brain_index"] = piece;
  // original_scale and original_parent describe the piece's home and must match the scale and the
  // shelf it is given below.
  tool->original_scale = 0.55f;
  tool->extra["original_parent"] = left ? "menu_left" : "menu";
  tool->touch_off_y = b.h / 5;
  tool->x = left ? 10.0f : -10.0f;
  tool->y = y;
  tool->xScale = tool->yScale = 0.55f;
  shelf->insert(tool);
  (*groups)["brain_group" + key] = tool;
  auto shadow = img(tool.get(), kFeverFolder + "f_shadow.png", 68, 24, 0, -20);
  shadow->anchorY = 0;
  shadow->xScale = shadow->yScale = 1.5f;
  tool->shadow = shadow;
  // The piece's middle. The drop test measures its top centre, a full
  // height above the origin, from its silhouette's top centre: at full size
  // the same distance as this middle's from the silhouette's middle.
  set_action_point(*tool, 0, -b.h / 2);
  for (const char* part : {"_base", "_shadow", "_shine"}) {
    auto im = img(tool.get(), kHead + "h_brain" + key + part + ".png", b.w, b.h);
    // The pictures stand on the tool's origin, which makes that origin the piece's bottom edge.
    // brain_slot_test relies on this when it adds the height.
    im->anchorY = 1;
    const std::string p = part;
    im->tint = rgba(p == "_base" ? c.image : p == "_shadow" ? c.shadow : c.shine);
    if (p == "_shine") {
      im->blend = display::BlendMode::Add;
      im->alpha = 0.5f;
    }
  }
  t->attach(tool);
  t->current_side_menu_items.push_back(tool);
}

// Draws the faint outlines the pieces are dropped on. A plain copy at 0.4 lies under a tinted one
// at 0.5, so an outline hints at its piece's colour without looking finished.
void HeadPatient::create_brain_bg() {
  for (int piece = 1; piece <= 6; ++piece) {
    const auto& b = brain_pieces()[static_cast<std::size_t>(piece - 1)];
    Colours c = brain_colours()[static_cast<std::size_t>(brain_color_to_image_pair[piece] - 1)];
    normalise_table(c.image);
    normalise_table(c.shadow);
    const std::string key = std::to_string(piece);
    auto g = add_group("brain_group_bg" + key, "front");
    g->name = "brain_group_bg" + key;
    g->x = b.target_x;
    g->y = b.target_y;
    g->alpha = 0;
    const std::string base = kHead + "h_brain" + key + "_base.png", edge = kHead + "h_brain" + key + "_edge.png";
    // An anchor of 0 would hang the edge picture from the origin. With a width of 80 and a height
    // of 100 the anchor is 0.2, so 20 of its height rises above the origin.
    const float edge_anchor = 1 - b.edge_w / b.edge_h;
    auto b1 = img(g.get(), base, b.w, b.h);
    b1->anchorY = 0;
    b1->alpha = 0.4f;
    auto e1 = img(g.get(), edge, b.edge_w, b.edge_h);
    e1->anchorY = edge_anchor;
    e1->alpha = 0.4f;
    auto b2 = img(g.get(), base, b.w, b.h);
    b2->anchorY = 0;
    b2->alpha = 0.5f;
    b2->tint = rgba(c.image);
    auto e2 = img(g.get(), edge, b.edge_w, b.edge_h);
    e2->anchorY = edge_anchor;
    e2->alpha = 0.5f;
    e2->tint = rgba(c.shadow);
    tween(*this, "brain_bg_in" + key, g, {{"alpha", 1}}, 500, "outSine");
  }
}

// Fills the right shelf while it is still off the screen, as its slide in starts after a delay.
// Setting scene_index to 1 lets check_step_done react to the creams.
void HeadPatient::start_cream_step() {
  auto t = tray();
  if (!t) return;
  t->show_menu(true, false);
  t->scene_index = 1;
  create_rollon(1, -59, 0, 0, 1.7f);
  create_rollon(2, 25, 0, 0, 1.5f);
  create_rollon(3, 91, 0, 0, 1.5f);
  set_animation("idle", true);
  currently_machine_anim = false;
}

void HeadPatient::create_rollon(int n, float y, float shadow_x, float shadow_y, float shadow_sx) {
  auto t = tray();
  if (!t) return;
  const std::string key = std::to_string(n);
  auto tool = std::make_shared<Tool>();
  tool->type = "rollon";
  tool->name = "rollon_group" + key;
  tool->number = n;
  tool->original_scale = 0.65f;
  // The rotation and scale to return to must match the starting values below, since picking the
  // tool up changes both.
  tool->original_rotation = -45;
  tool->extra["original_parent"] = "menu";
  tool->touch_off_x = 30;
  tool->touch_off_y = -35;
  tool->x = 15.5f;
  tool->y = y;
  tool->xScale = tool->yScale = 0.65f;
  tool->rotation = -45;
  t->layer("menu")->insert(tool);
  (*groups)["rollon_group" + key] = tool;
  auto shadow = img(tool.get(), kFeverFolder + "f_shadow.png", 68, 24, shadow_x, shadow_y);
  shadow->anchorY = 0;
  shadow->xScale = shadow_sx;
  shadow->yScale = 1.5f;
  shadow->rotation = 45;
  tool->shadow = shadow;
  // The circle is made before the body picture, so the body covers its lower part. Its centre at
  // -98.5 with radius 23.7 puts the top at -122.2, just beyond the action point at -120.
  auto ball = display::new_circle(tool.get(), 0.5f, -98.5f, 23.7f);
  ball->name = "rollon_ball" + key;
  ball->fill.type = display::Paint::Type::Image;
  ball->fill.texture = display::load_texture(kHead + "h_rollon_ball_texture.png");
  ball->fill.scaleX = ball->fill.scaleY = 2.5f;
  (*tool->items)["texture"] = ball;
  // The ball's rolling edge, where the painting check measures from.
  set_action_point(*tool, 0, -120);
  auto body = img(tool.get(), kHead + "h_rollon" + key + ".png", 78, 133);
  body->anchorY = 1;
  auto cap = img(tool.get(), kHead + "h_rollon" + key + "_cap.png", 78, 133);
  // The cap and the shine are filed under fixed names because picking up and releasing swap them:
  // cap on and no shine at rest, the reverse in the hand.
  cap->anchorY = 1;
  (*tool->items)["cap"] = cap;
  auto shine = img(tool.get(), kHead + "h_rollon_ball_shine.png", 78, 133, -0.1f, -69.4f);
  shine->isVisible = false;
  (*tool->items)["shine"] = shine;
  t->attach(tool);
  t->current_side_menu_items.push_back(tool);
}

}  // namespace

// Opens a later step directly, 2 for the nerves and 3 for the creams. It returns false for another
// step or another kind of patient; the pointer cast gives null there, where a reference cast would
// throw.
bool open_head_step(Patient& head, int step) {
  auto* p = dynamic_cast<HeadPatient*>(&head);
  if (!p) return false;
  if (step == 2) p->create_nerves();
  else if (step == 3) p->start_cream_step();
  else return false;
  return true;
}

namespace {

// The head's tray: two shelves, and only the tissue box of its own making.
std::shared_ptr<Tray> new_dentist_menu(TreatmentScene& s) {
  auto t = std::make_shared<HeadTray>(s);
  t->create();
  return t;
}

}  // namespace

std::shared_ptr<Patient> new_hospital_head(TreatmentScene& s) { return make_patient<HeadPatient>(s); }

SceneDef head_scene() {
  SceneDef d = scene_def<HeadPatient, HeadTray>("hospital_head", "HOSPITAL-HEAD");
  // The two makers are set by hand, so the scene builds its patient and its tray through the
  // functions above.
  d.new_patient = new_hospital_head;
  d.new_tray = new_dentist_menu;
  return d;
}

}  // namespace hospital
