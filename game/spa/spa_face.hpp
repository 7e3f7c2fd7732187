#pragma once
// The face care room: the pet's close-up head lying back in a chair. Five
// brushes paint creams onto three areas of the face, cotton pads wipe them
// off, a roller rolls over the clean skin and fruit slices are laid on the
// shut eyes; the progress bar counts the eleven units and the finish tick
// leads back to the reception.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/display/lib_object_spine.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_room_frame.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace spa_face {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::display::TouchEvent;
using platform::display::Vec2;

inline constexpr const char* kDir = "images/spa/face_scene/";
inline constexpr const char* kHeadDir = "images/spa/dentist_spine/";

// --- tables -----------------------------------------------------------------------

struct MaskDef {
  const char* key;
  float jar_w, jar_h, shadow_w, shadow_h, shadow_y;
};
// The five creams in the jars' order: "chocholate", "white", "honey", "green", "red".
const std::vector<MaskDef>& mask_defs();
const MaskDef* mask_def(const std::string& key);

struct FruitDef {
  std::string image;
  float width, height;  // the width is negative: the slices are drawn mirrored
  std::string attachment;
};
const std::vector<FruitDef>& fruit_defs();  // ids 1..6
// The picture of fruit `id` as the table draws it (mirrored).
NodePtr fruit_slice(Node* parent, int id);

struct EyeSlot {
  const char* slot;
  const char* fruit_slot;
};
// Right eye first, then the left one.
const std::vector<EyeSlot>& eye_fruit_slots();

struct MaskTarget {
  std::string slot, attachment;  // the attachment pattern holds "{color}"
  float x_offset = 0, y_offset = 0, tolerance = 5;
};
struct MaskSlot {
  const char* slot;
  const char* attachment;
  std::vector<std::array<float, 3>> points;  // x offset, y offset, tolerance
};
const std::vector<MaskSlot>& mask_slots();

// The clips of a set, empty for a set the table lacks.
const std::vector<std::string>& facecare_clips(const std::string& set);

// The part and the colour of a mask attachment "f_mask_<colour>_<part>";
// nullopt for any other name.
struct MaskAttachment {
  std::string color, part;
};
std::optional<MaskAttachment> parse_mask_attachment(const std::string& name);

// --- tools ------------------------------------------------------------------------

struct ToolParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  NodePtr particles_group;
  std::string def_name;  // a brush's colour
};

// What the game drags: kind, work point, lift and return.
class FaceTool : public DisplayObject {
 public:
  std::string tool_kind, disease = "facemask", pick_up_sound_id, park_sound_id;
  bool can_drag = false;
  float offset_x = 0, offset_y = 0;
  bool parking() const { return fields.value("is_parking", false); }
  void set_parking(bool on) { fields["is_parking"] = on; }
  NodePtr tool() const;
  Vec2 action_point() const;
  // The lift; x and y are the touch point on the screen; `callback` is the
  // game's grab step.
  virtual void on_pick_up(float x, float y, std::function<void()> callback);
  virtual void on_park();
  virtual void start(bool active) {}
  void on_cleaning(bool active) { start(active); }
};
using ToolPtr = std::shared_ptr<FaceTool>;

class FaceRoller : public FaceTool {
 public:
  NodePtr particles_group;
  float drum_offset() const;
  void on_roll(Vec2 previous, Vec2 now);
  void start(bool active) override;
};
std::shared_ptr<FaceRoller> new_facecare_roller(ToolParams p);

// A brush or a pad: one sound at a time and the scene's sparkles every
// tenth cleaning move.
class SoundTool : public FaceTool {
 public:
  int particle_delay_counter = 0;
  std::optional<int> sound_channel;
  std::string curr_sound_id;
  int sparkles = 0;  // bursts borrowed (tests)
  // The tool's one sound; the display object's sounds by id stay callable beside it.
  using FaceTool::play_sound;
  void play_sound(bool active, const std::string& id = "");
  void start(bool active) override;
  void on_park() override;
};

class MaskBrush : public SoundTool {
 public:
  std::string color;
  int mask_particle_delay_counter = 0;
  int cream_bursts = 0;  // tests
  void facemask_particles(const NodePtr& group);
};
std::shared_ptr<MaskBrush> new_mask_brush(ToolParams p);

class CottonPad : public SoundTool {
 public:
  std::set<std::string> finished;  // mask slots this pad wiped empty
  std::string dirt_color;
  int dirt_cntr = 0;
  void apply_dirt(const std::string& color);
  std::vector<NodePtr> dirt() const;
  void on_pick_up(float x, float y, std::function<void()> callback) override;
  void on_park() override;
};
std::shared_ptr<CottonPad> new_facecare_cotton_pad(ToolParams p);

class CottonStack : public DisplayObject {
 public:
  std::string tool_kind = "cotton";
  bool bouncing = false;
  void bounce(bool only_when_still = false);
  // Where the top pad lies on the screen.
  std::optional<Vec2> top_pad() const;
};
std::shared_ptr<CottonStack> new_cotton_pad_stack(ToolParams p);

// The tool-cup definition of a mask jar.
Json jar_def(const MaskDef& def);

// --- fruit plate, shelf and face-mask layer ------------------------------------------

class FruitPlate : public DisplayObject {
 public:
  bool opened = false, enabled = false;
  void enable(bool flag) { enabled = flag; }
  void open(std::function<void()> callback);
  void bounce_fruit();
};
std::shared_ptr<FruitPlate> new_fruit_plate(ToolParams p);

struct ShelfParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<bool(const TouchEvent&, const NodePtr& fruit)> on_fruit_touch;
};
class FruitShelf : public DisplayObject {
 public:
  bool opened = true;
  void bounce_fruit(double delay = 0);
  void show_fruit(std::optional<int> id);
  NodePtr fruit(int id) const;
};
std::shared_ptr<FruitShelf> new_fruit_shelf(ShelfParams p);

// The picture a mask slot shows: one cream picture per colour painted
// there, newest on top. It keeps its own colours.
class FaceMaskLayer : public DisplayObject, public platform::skeleton::Colorable {
 public:
  std::string color;
  bool finished = false;
  int cntr = 0;
  void add_facemask(const std::string& image, float width, float height, const std::string& mask_color);
  void apply_mask();
  bool clean_mask();  // true when the layer is empty afterwards
  double check_progress() const;
  void setFillColor(float, float, float) override {}
  // Bottom to top.
  std::vector<NodePtr> pictures() const;
};
std::shared_ptr<FaceMaskLayer> new_face_mask_layer();

// --- the game object ------------------------------------------------------------------

struct SlotProgress {
  double brush = 0, cotton = 0, roller = 0;
};

class FaceCare : public spa_rooms::SpaGame {
 public:
  std::vector<MaskTarget> targets;  // the "facemask" targets, in table order
  std::map<std::string, SlotProgress> curr_progress;
  std::map<std::string, double> fruit_progress;
  int needed_progress = 0;
  bool finished = false;
  int cotton_cntr = 0, fruit_cnt = 0;
  std::shared_ptr<lib_object_spine::SpineObject> character;
  int finish_asks = 0;  // finish ticks asked for (tests)

  void enable(bool flag) override;
  void start(bool on);
  void progress(const std::string& mode, const Json& value, bool instant = false, std::optional<double> delay = std::nullopt);
  double check_progress(bool animated = false);
  double percent() const;
  void set_targets();
  void load_scene();
  void load_character();
  void park_character(std::function<void()> callback);
  void set_animation(const std::string& set, bool loop);
  void close_eyes(bool close, std::optional<double> delay = std::nullopt);
  bool face_fruit_applied() const;
  bool eyes_closed() const;
  bool touch(const NodePtr& target, const TouchEvent& e);
  void park_tool(const ToolPtr& tool);
  void open_shelf(bool open, bool instant = false);
  bool on_fruit_touch(const TouchEvent& e, const NodePtr& fruit);
  void finish_particles(float x, float y, bool silent = false);
  void on_game_destroy() override;

  ToolPtr tool(const std::string& key) const;
  NodePtr item(const std::string& key) const;
  std::shared_ptr<FaceMaskLayer> mask_layer(const std::string& slot) const;
  // The screen point of a slot's current picture; nullopt when it shows none.
  std::optional<Vec2> slot_point(const std::string& slot) const;
  std::string attachment_of(const std::string& slot) const;
  void set_attachment(const std::string& slot, const std::string& attachment);

 private:
  void on_spine(const Json& e);
  // One move's walk over the targets; true when the tool cleans.
  bool walk(const ToolPtr& tool, Vec2 before, Vec2 after);
  void hand_out_pad(const TouchEvent& e);
  void fruit_dropped(const NodePtr& copy);
  NodePtr held_fruit_;
  spa_common::FingerCarry fruit_carry_{"fruit_lift"};
};

std::shared_ptr<FaceCare> new_spa_facecare();

}  // namespace spa_face
