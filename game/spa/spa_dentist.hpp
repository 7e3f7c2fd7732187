#pragma once
// The dentist room: the pet's close-up head in the chair with a random set
// of stains, yellow and dirty teeth, tongue spots and bad breath; five tools
// dragged to its mouth clean them; when all is clean and the tool is let
// go, the plate's cover flies off, a shelf of diamonds slides in to stick on
// the white teeth, and the finish tick leads back to the reception.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object_spine.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_room_frame.hpp"

namespace spa_dentist {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;

inline constexpr const char* kDir = "images/spa/dentist_scene/";

// --- tables ---------------------------------------------------------------------

struct Tooth {
  const char* name;  // "d1" .. "d6", "dd1" .. "dd4"
  float x_offset, y_offset, yellow_tolerance, tolerance;
};
// The ten white teeth, d1 .. d6 then dd1 .. dd4.
const std::vector<Tooth>& teeth();

struct Target {
  std::string kind, slot, attachment;
  float x_offset = 0, y_offset = 0, tolerance = 5, clean_speed = 0.025f;
  int pos = 0;  // stains: +1 scraped downwards, -1 upwards
  // A stain's picture at its first contact, and how far the pick has worn it.
  std::optional<float> first_y, first_y_scale;
  float worn = 0;
};
struct KindDef {
  std::string kind;
  std::vector<Target> slots;  // the definitions drawn from
  int min = 0, max = 0;
};
// "stain", "yellow", "dirt", "tongue_spots", "bad_breath".
const std::vector<KindDef>& target_kinds();

// The animation sets the pet's head plays from.
const std::vector<std::string>& animation_set(const std::string& set);

// --- tools -------------------------------------------------------------------------

struct ToolParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  NodePtr particles_group;
};

// What every tool offers the game: its kind, the target kind it cleans, the
// point where it works, and its own lift, park and work.
class DentistTool : public DisplayObject {
 public:
  std::string tool_kind, disease, pick_up_sound_id;
  float orig_x = 0, orig_y = 0;
  bool cup_tool = false;  // the toothbrush and the pick rest in the cup
  bool can_drag = false, is_used = false;
  float offset_x = 0, offset_y = 0, prev_y = 0;
  bool parking() const { return fields.value("is_parking", false); }
  void set_parking(bool on) { fields["is_parking"] = on; }
  // The action point's place on the screen.
  platform::display::Vec2 action_point() const;
  // Where the finger holds the tool, in its moving part's coordinates: the
  // lift brings this point under the finger, the working end a short reach
  // away from it.
  platform::display::Vec2 grip;
  // The moving part's place, turned to `rotation`, with the grip under the
  // finger at screen point (x, y).
  platform::display::Vec2 hold(const Node& part, float x, float y, float rotation) const;
  virtual void on_pick_up(float x, float y, std::function<void()> callback);
  virtual void park(const NodePtr& home) {}
  virtual void on_park() {}
  virtual bool has_on_cleaning() const { return false; }
  virtual void on_cleaning(bool flag) {}
  virtual void start(bool flag, bool clear = false) {}
  int work_starts = 0;  // particle runs started (tests)

  void settle_home(const NodePtr& home, const NodePtr& moving, bool turned, const char* sound);
};
using ToolPtr = std::shared_ptr<DentistTool>;
ToolPtr new_dentist_mouthwash(ToolParams p);
ToolPtr new_dentist_toothbrush(ToolParams p);
ToolPtr new_dentist_picker(ToolParams p);
ToolPtr new_dentist_whitener(ToolParams p);
ToolPtr new_tongue_scratcher(ToolParams p);

// --- the plate and the shelf ------------------------------------------------------------

// The diamonds by def_id 1..6: {image, width, height, attachment}.
const Json& diamonds_def();

struct PlateParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  NodePtr drag_layer;
};
class DiamondsPlate : public DisplayObject {
 public:
  std::string tool_kind = "plate";
  bool enabled = false, opened = false, moved = false;
  std::optional<int> pull_channel;
  NodePtr drag_layer;
  void enable(bool flag) { enabled = flag; }
  bool touch(const TouchEvent& e);
  void bounce();
  void reset(bool instant = false);
  void open(std::function<void()> callback);
  int refusals = 0;  // "spa_plate_deny" played (tests)
  std::uint64_t cover_listener_ = 0;

 private:
  float start_angle_ = 0, start_x_ = 0, start_y_ = 0;
  bool focused_ = false;
};
std::shared_ptr<DiamondsPlate> new_diamonds_plate(PlateParams p);

struct ShelfParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<bool(const TouchEvent& e, const NodePtr& diamond)> on_diamond_touch;
};
class DiamondShelf : public DisplayObject {
 public:
  bool opened = true;
  void bounce_diamonds(double delay);
  void show_diamond(int id, double delay);
};
std::shared_ptr<DiamondShelf> new_diamond_shelf(ShelfParams p);

// The angle (0..360, clockwise from rightwards on the screen) from one point to another.
float screen_angle(float from_x, float from_y, float to_x, float to_y);

// --- the game object ------------------------------------------------------------------------

class Dentist : public spa_rooms::SpaGame {
 public:
  std::map<std::string, std::vector<Target>> targets;
  int needed_progress = 0;
  bool treatment_finished = false;
  std::optional<int> picker_channel;
  int diamonds_cnt = 0;
  std::shared_ptr<lib_object_spine::SpineObject> character;

  void progress(const std::string& action, const Json& value, bool instant = false);
  double check_progress(bool stain);
  void enable(bool flag) override;
  void load_scene();
  void park_tool(const ToolPtr& tool);
  void load_character();
  void park_character(std::function<void()> callback);
  void set_animation(const std::string& set, bool loop);
  void add_disease();
  void finish_particles(float x, float y);
  void clear_particles();
  void open_shelf(bool open, bool instant = false);
  bool on_diamond_touch(const TouchEvent& e, const NodePtr& diamond);
  void unlock_diamonds();
  void check_diamonds_unlock();
  bool touch(const ToolPtr& tool, const TouchEvent& e);
  void close_mouth(std::optional<double> delay = std::nullopt);
  void start(bool flag);
  void on_game_destroy() override;
  // The screen point of a slot's picture, nullopt when the slot shows nothing.
  std::optional<platform::display::Vec2> slot_point(const std::string& slot) const;
  // Whether the slot shows that attachment.
  bool shows(const std::string& slot, const std::string& attachment) const;
  // One move's cleaning of the tool's kind at the point; true when it cleaned.
  bool cleaning_pass(const ToolPtr& tool, platform::display::Vec2 p);
  int remaining() const;
  ToolPtr tool(const std::string& key) const;

 private:
  void on_spine(const Json& e);
  bool clean_fade(Target& t, platform::display::Vec2 p, bool glow);
  void pop_stain(Target& t, std::size_t index);
  void finish_target(const std::string& kind, std::size_t index, platform::display::Vec2 at);
  bool scratch_stain(Target& t, std::size_t index, platform::display::Vec2 p, float y, float prev_y);
  std::string current_animation() const;
  bool carrying_diamond_ = false;
  spa_common::FingerCarry diamond_carry_{"diamond_offset"};
};

std::shared_ptr<Dentist> new_spa_dentist();

}  // namespace spa_dentist
