#pragma once
// The bathroom's care objects: the toilet (lid, flush, shake, smell and
// flies, the toilet brush), the bath with its hand shower, and the four hand
// tools that rest, follow the finger and fly back. They report touches to
// their owner, which decides what they do to the pet.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/home/inventory/home_lib_inventory.hpp"

namespace home_lib_inventory {

struct ToiletParams {
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void()> callback, flushed_callback;
  std::function<bool(const TouchEvent&)> toilet_callback;
  std::function<void(const NodePtr& brush)> brush_began_callback, brush_moved_callback, brush_ended_callback;
};

constexpr double kFlushMs = 1150;

class Toilet : public FurnitureObject {
 public:
  ToiletParams options;
  bool is_opened = false, is_flushing = false, is_shaking = false, is_smelling = false, is_parking = false;
  std::weak_ptr<Node> cat_ref;
  std::optional<int> flies_channel;
  float bowl_h = 90, bowl_w = 70;

  void create();
  void set(const Json& id) override;
  void shake(bool on);
  void open(bool on, bool silent = false);
  void flush(std::function<void()> done);
  bool touch(const TouchEvent& event) override;
  void smell(bool on, bool silent = false);
  void flies(bool on, bool silent = false);
  void park();
  void on_toilet_destroy();
  bool brush_touch(const TouchEvent& event);

 private:
  platform::input::ListenerId shake_listener_ = 0;
  float dx_ = 0, dy_ = 0;
  std::int64_t finger_ = 0;
};
std::shared_ptr<Toilet> new_bathroom_toilet(ToiletParams params);

struct BathParams {
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<bool(const TouchEvent&)> bath_callback;
  std::function<void(const NodePtr& shower)> began_callback, moved_callback, ended_callback;
};

class Bath : public FurnitureObject {
 public:
  BathParams options;
  bool is_parking = false, active = false;
  NodePtr shower, water, pipe, circle;  // circle: the head's touch area
  static constexpr float kParkX = 9, kParkY = -160;
  static constexpr float kMinX = -42, kMaxX = 29, kMinY = -170, kMaxY = -100;

  void set(const Json& id) override;
  void activate(bool on);
  void spray(bool on, bool clear = false);
  void calc_shower();
  void auto_calc_shower(bool on);
  void park(std::function<void()> callback = {});
  bool shower_touch(const TouchEvent& event);
  void on_bath_destroy();

 private:
  platform::input::ListenerId frame_ = 0;
  float dx_ = 0, dy_ = 0;
  std::int64_t finger_ = 0;
};
std::shared_ptr<Bath> new_bathroom_bath(BathParams params);

// Gives up the finger a dragged part of an object holds, so that an object
// destroyed mid-drag leaves no input captured.
void release_focus_of(const NodePtr& node, std::int64_t finger);

// The four tools share the drag-and-park pattern; `kind` picks the member.
struct ToolParams {
  std::optional<float> x, y;
  Node* group = nullptr;
  std::optional<float> limit_top;
  std::function<void(const NodePtr& target)> began_callback, moved_callback, ended_callback;
};

class BathroomTool : public DisplayObject {
 public:
  std::string kind;  // "brush", "sponge", "towel", "toothbrush"
  ToolParams options;
  bool enabled = true, is_parking = false, active = false;
  float park_x = 0, park_y = 0;
  NodePtr target;  // what the finger drags
  Json state = Json::object();  // the owner's fields (is_used, last_effect, ...)

  void activate(bool on);
  void park(std::function<void()> callback = {});
  void enable(bool on) { enabled = on; }
  bool touch(const TouchEvent& event);
  std::int64_t finger() const { return finger_; }

 private:
  float x_start = 0, y_start = 0;  // the finger's offset from the dragged object, kept from the grab
  std::int64_t finger_ = 0;
};
std::shared_ptr<BathroomTool> new_bathroom_brush(ToolParams params);
std::shared_ptr<BathroomTool> new_bathroom_sponge(ToolParams params);
std::shared_ptr<BathroomTool> new_bathroom_towel(ToolParams params);
std::shared_ptr<BathroomTool> new_bathroom_toothbrush(ToolParams params);

// --- the small objects -----------------------------------------------------------

// The mirror over the sink: a tap shows the pet's reflection for a moment.
class Mirror : public Furniture {
 public:
  bool is_reflecting = false;
  NodePtr reflection_group, fader;
  std::function<void(const std::shared_ptr<Mirror>&)> tap_callback;
  void reflect(const lib_character::Character& pet);
  bool touch(const TouchEvent& event) override;
};
std::shared_ptr<Mirror> new_bathroom_mirror(FurnitureParams params,
                                            std::function<void(const std::shared_ptr<Mirror>&)> callback);

// The bubbles bottle on the toilet's shelf: opens when tapped and blows ten
// soap bubbles that float through the room.
class BubblesBottle;
struct BottleParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  NodePtr bubbles_group;
  std::function<void(BubblesBottle&)> callback;
  std::function<void()> blow_callback;
};
class BubblesBottle : public DisplayObject {
 public:
  BottleParams options;
  bool opened = false, is_blowing = false, enabled = true;
  void open(bool on, bool silent = false);
  void blow(bool on);
  void clear();
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<BubblesBottle> new_bubbles_bottle(BottleParams params);

// The toilet paper: a touch tears a sheet off; it grows back in 500 ms.
struct PaperParams {
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void()> callback;
};
class ToiletPaper : public DisplayObject {
 public:
  PaperParams options;
  bool enabled = true, unrolled = true;
  void unroll();
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<ToiletPaper> new_bathroom_toilet_paper(PaperParams params);

// The sink: a release over it (not the first contact) calls the callback.
class Sink : public Furniture {
 public:
  std::function<void()> tap_callback;
  bool touch(const TouchEvent& event) override;

 private:
  std::int64_t finger_ = -1;
};
std::shared_ptr<Sink> new_bathroom_sink(FurnitureParams params, std::function<void()> callback);

}  // namespace home_lib_inventory
