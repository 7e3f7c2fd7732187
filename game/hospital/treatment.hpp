#pragma once
// The hospital treatments' shared frame: the treatment scene (one per
// disease), its tool tray with the drag handling and the cure, and the
// close-up patient in its treatment room. The eye and fever treatments
// specialise the tray and the patient in their own files.
//
// The scene keeps the two objects (its table of scene objects) and is their
// only link: the tray reaches the patient through it and the patient the
// tray, either may be missing while the scene is built or torn down. A scene
// removes itself after it hides, so every visit starts afresh.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/character/lib_big_spine.hpp"
#include "game/display/lib_object.hpp"
#include "game/character/spa_items.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace hospital {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;

class Tool;
class Tray;
class Patient;
class TreatmentScene;

// --- Shared helpers ---------------------------------------------------------

using kit::play;
using kit::Screen;
using kit::screen;
// The treatments draw from the minigames' stream, so a seeded run replays a
// treatment as it replays a minigame round.
using minigame_lib_ui::random_int;
// The attachment-effects switch, read when a scene module builds.
bool effects_on();
// The content point of a node's local point.
platform::display::Vec2 to_screen(const Node& node, float lx = 0, float ly = 0);
float distance(platform::display::Vec2 a, platform::display::Vec2 b);
// True when the screen point lies in the ellipse that fills the picture's
// screen box, grown by `margin` on every side.
bool on_picture(const Node& picture, platform::display::Vec2 at, float margin = 0);
// Removes the node's mask and sets the bitmap mask `path` + ".png", or the
// "-hd" picture at half scale on high-resolution screens; the node's
// `original_scale` field follows.
void set_image_mask(const NodePtr& node, const std::string& path);
// An image of the file at (x, y) in the parent.
NodePtr img(Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0);
// Listens for the coin shop's closing, which leaves the HUD shown over a
// treatment that keeps it hidden, and hides it again.
platform::input::ListenerId hide_hud_after_shop();
// A named transition on `owner` that moves `target` (props, time, easing).
void tween(DisplayObject& owner, const std::string& name, const NodePtr& target,
           std::vector<std::pair<std::string, double>> props, double time, const char* easing = "",
           std::function<void()> done = {}, double delay = 0);
void after(DisplayObject& owner, const std::string& name, double delay, std::function<void()> fn);
// A picked-up tool's glide to its settling point beside the finger: `tool`'s
// start moves by (dx, dy) in ticks of at most 10 points, every 10 ms, a
// named timer on `owner`; the finger's travel since the touch began (the
// tool's last_x, last_y) moves it along the way.
void glide(DisplayObject& owner, const std::string& name, Tool& tool, float dx, float dy);
// A held tool's working point: an invisible dot at (x, y) of `frame` (the
// owner itself when null), so it turns and scales with the tool, kept in
// the owner's items under `key` and named "action_point_" + the owner's name
// (+ "_" + `key` for a second point), the name reports list it by.
// Kept: the points sit on the ends our own pictures draw (a nozzle, a bud,
// a bulb), not at the offsets the tools were first laid out with, so a tool
// acts where a child sees its working end.
NodePtr set_action_point(DisplayObject& owner, float x, float y, Node* frame = nullptr,
                         const std::string& key = "action_point");
// The screen point of the owner's working point `key`, or of its origin
// when it has none.
platform::display::Vec2 action_point(const DisplayObject& owner, const std::string& key = "action_point");

// --- Scene ------------------------------------------------------------------

struct SceneDef {
  std::string name;    // "hospital_eye", ...
  std::string prefix;  // debug line prefix
  bool hospital_menu = false;  // the HUD's "hospital_minigame" menu mode in create
  std::function<std::shared_ptr<Patient>(TreatmentScene&)> new_patient;
  std::function<std::shared_ptr<Tray>(TreatmentScene&)> new_tray;
};

// A patient of kind P made, created and started (its skeleton animating), as
// every treatment's named constructor makes its own.
template <class P>
std::shared_ptr<Patient> make_patient(TreatmentScene& s) {
  auto p = std::make_shared<P>(s);
  p->create();
  p->start(true);
  return p;
}

// A definition whose patient and tray are built by their create() and the
// patient's animation started, as every treatment does.
template <class P, class T>
SceneDef scene_def(std::string name, std::string prefix, bool hospital_menu = false) {
  SceneDef d;
  d.name = std::move(name);
  d.prefix = std::move(prefix);
  d.hospital_menu = hospital_menu;
  d.new_patient = make_patient<P>;
  d.new_tray = [](TreatmentScene& s) -> std::shared_ptr<Tray> {
    auto t = std::make_shared<T>(s);
    t->create();
    return t;
  };
  return d;
}

class TreatmentScene : public platform::scene::Scene {
 public:
  explicit TreatmentScene(SceneDef def);
  SceneDef def;
  bool is_loaded = false, is_cured = false;
  // The table of scene objects: the tray and the patient.
  std::shared_ptr<Tray> menu;
  std::shared_ptr<Patient> patient;

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  void back_key();
  void debug(const std::string& message) const;
  // The stomach's printer: any number of parts, each written after a tab.
  void debug(std::initializer_list<std::string> parts) const;
  void build_scene_objects();
  void destroy_scene_objects();

 private:
  bool removed_ = false;
};

// The treatment scene now shown, or null.
TreatmentScene* current_scene();
// Registers the built treatments under their scene names.
void register_scenes();

// --- Tools and tray ---------------------------------------------------------

class Tool : public DisplayObject {
 public:
  std::string type;
  NodePtr shadow;
  double shadow_start_alpha = 1;
  std::optional<float> original_x, original_y, original_scale, original_scale_y, original_rotation;
  float offset_x = 0, offset_y = 0, touch_off_x = 0, touch_off_y = 0;
  float x_start = 0, y_start = 0, last_x = 0, last_y = 0;
  bool active = false, block_touch = false, tool_done = false, in_use = false, focused = false;
  bool glides = true;         // lenses keep their grab offset
  bool takes_touches = true;  // false once its handler is removed
  bool listening = false;     // the drag handler is installed
  platform::anim::TransitionHandle back;
  // The eye's pick-up sound, which the frame plays; the tail's own handler plays `pick_sound`.
  std::string pickup_sound, pick_sound, drop_sound;
  std::function<void(bool on)> on_activate;  // the tool's own activate
  // The tool's own drag handler, run before the tray's on every touch; false
  // when the tool has finished with this touch and the tray leaves it alone.
  std::function<bool(const TouchEvent&)> on_move_tool;
  int number = 0;                             // lens serial, patch number, ...
  Json extra = Json::object();
};
using ToolPtr = std::shared_ptr<Tool>;

class Tray : public DisplayObject {
 public:
  explicit Tray(TreatmentScene& scene);
  TreatmentScene* scene;
  bool tool_allowed = true, tool_selected = false, tools_disabled = false, busy = false;
  bool dont_show_interstitial = false;  // set by a watched video
  int tools_in_back_animation = 0;
  double dt = 1;
  std::vector<ToolPtr> current_side_menu_items;

  std::shared_ptr<Patient> patient() const;
  NodePtr layer(const std::string& key);
  // The layers, bottom to top, and the home button in "interface".
  void base_create(const std::vector<std::string>& layer_keys);
  void build_home_button();
  // The home button's release (the back key runs it too).
  void home_release();
  // The frame's drag handler of every tool.
  bool on_move_tool(Tool& tool, const TouchEvent& event);
  void attach(const ToolPtr& tool);
  void detach(Tool& tool);
  void activate(bool on, Tool& tool);
  void back_transition(Tool& tool);
  void check_tool(Tool& tool);
  // The pet's "no" 350 ms from now (a refusal within that time gives one).
  void refuse();
  // Keeps `dt` on every frame (fever and stomach).
  void track_dt();
  // The end sparkle at the screen centre shifted by (dx, dy).
  void init_end_particles(float dx, float dy);
  void end_sparkle();
  // The five steps of the cure after its lead-in and wait.
  void cure(const std::string& icon);
  // Slides the shelf layer to x after `delay` in `time`; `sound` when the delay ends.
  void slide(const NodePtr& shelf, float x, double delay, double time, const char* easing, const std::string& sound,
             std::function<void()> done);
  void on_destroy_tray();
  bool own_frame_listener = false;

 protected:
  // What a tray adds to the frame.
  virtual bool locked(Tool& tool, const std::string& phase);
  virtual bool moves_to_over() const { return false; }
  virtual void pick_up_actions(Tool& tool) {}
  virtual bool may_act(Tool& tool) { return true; }
  virtual bool refusal_quiet() { return false; }
  virtual void move_check(Tool& tool) {}
  virtual void release_check(Tool& tool) {}
  // True when the tool stays where it was let go (a placed patch, a lens).
  virtual bool stays(Tool& tool) { return false; }
  virtual void returned(Tool& tool) {}
  virtual void return_started(Tool& tool) {}
  virtual bool eye_order() const { return false; }
  virtual double shadow_delay() const { return 100; }
  // Where the glide settles a tool sideways from the finger (the tail's shelf sits in from the safe edge).
  virtual float glide_off_x(const Tool& tool) const { return tool.touch_off_x; }
  // What the exit question and the finished dialog are told about the interstitial.
  virtual bool no_interstitial() const { return true; }

 private:
  platform::input::ListenerId frame_listener_ = 0;
  double last_frame_ = -1;
};

// --- Patient ----------------------------------------------------------------

using AnimTable = std::map<std::string, std::vector<std::string>>;

class Patient : public DisplayObject {
 public:
  Patient(TreatmentScene& scene, std::string word, AnimTable table);
  TreatmentScene* scene;
  std::string word;  // "eye", "fever", "head", "stomach"
  AnimTable anims;
  std::set<std::string> no_repeat;
  // The last clip of each no-repeat group, by group: the fever's last_idle3_animation and the stomach's
  // last_random_animation, last_us_animation and last_end_animation are its "idle3", "random", "ultrasound"
  // and "end_animation" entries, so one rule in set_animation serves every treatment.
  std::map<std::string, std::string> last_pick;
  std::shared_ptr<lib_big_spine::BigSpine> character;
  std::map<std::string, std::vector<Json>> targets;
  int num_idles = 0, num_of_happy_idles = 0;
  bool has_drops = false;
  // Platform stand-in: our own skeleton data is read at 0.4 so the close-up fills the bed as the room is laid out.
  float char_x = 0, char_y = 310, char_scale = 0.4f;

  std::shared_ptr<Tray> menu() const;
  NodePtr layer(const std::string& key);
  // Makes the close-up skeleton; `options` gives the eye bags their opacity.
  bool load_character(spa_items::EyebagOptions options = nullptr);
  // The touch circle over the head; `swallow` makes it take every touch.
  void add_head_circle(bool swallow);
  void set_animation(const std::string& group, bool loop);
  // The group a clip belongs to ("" for none).
  std::string group_of(const std::string& clip) const;
  bool in_group(const std::string& clip, const std::string& group) const;
  std::string current_clip(int track = 0) const;
  // The image the skeleton now draws in a slot, or null (with a debug line
  // for a slot the skeleton lacks).
  NodePtr slot_image(const std::string& slot) const;
  // The screen point of the mouth (where a thermometer or a spoon goes in),
  // or none while the skeleton draws no head.
  std::optional<platform::display::Vec2> mouth_point() const;
  void start(bool on);
  // Names each shown slot image by its slot, so scripts and reports find them.
  void name_slot_images() const;
  void on_destroy_patient();
  // The rules that follow a completed clip.
  virtual void on_complete(const std::string& clip) {}
  // The floor, wall and room pictures.
  void bed_room(const std::string& bed, float bed_w);
  void blanket_and_paws(const std::string& folder);
};

// A symptom kind: its entries {skin, recorded slot} and how many are drawn.
struct Symptom {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> entries;
  int min_count = 0, max_count = 0;  // 0: all
};
// Puts the symptoms on the patient and fills its targets.
void add_disease(Patient& patient, const std::vector<Symptom>& table);
// The symptom tables: the eye's (with its dirt variant digit) and the fever's.
std::vector<Symptom> eye_symptoms(const std::string& variant);
std::vector<Symptom> fever_symptoms();

// The treatments' clip tables.
AnimTable eye_anims();
AnimTable fever_anims();
AnimTable head_anims();
AnimTable stomach_anims();
// The eye's dirt variant digit for an eye colour ("1" or "2").
std::string eye_dirt_variant(const Json& eyes_color);

}  // namespace hospital
