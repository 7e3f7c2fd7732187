#pragma once
// The display tree. A node is owned by its parent through a shared_ptr; any
// other holder keeps a weak_ptr. Every node can carry fields that game code
// adds (`fields`), listeners, a mask and a fill effect. Kinds that draw
// something derive from Node and override draw_self / own_bounds.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animatable.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/types.hpp"

namespace platform::display {

class Node;
class DrawList;
using NodePtr = std::shared_ptr<Node>;
using WeakNode = std::weak_ptr<Node>;
using Json = nlohmann::json;

struct TouchEvent {
  std::string phase;  // "began", "moved", "ended", "cancelled"
  float x = 0, y = 0, xStart = 0, yStart = 0;  // content coordinates
  std::int64_t id = 0;                          // finger
  double time = 0;                              // ms since launch
  int numTaps = 0;                              // tap events only
  WeakNode target;                              // the node whose listener runs
};
// Answer true to consume the touch; false lets it reach what lies below.
using TouchListener = std::function<bool(const TouchEvent&)>;
using NodeListener = std::function<bool(const Json& event)>;
// Hears every touch event that a node's touch listeners are about to get
// (its target set); error reports keep the last one. Null removes it.
void set_touch_observer(std::function<void(const TouchEvent&)> observer);

struct Mask {
  TexturePtr texture;
  float x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;  // maskX ... maskRotation
};

// Maps mask pixels (0..w, 0..h of the mask in points) to content space for a
// node whose local-to-content transform is `world`: the mask is centred on the
// node's origin, then offset, turned and scaled by its own properties.
Matrix mask_to_content(const Mask& mask, const Matrix& world);

struct Effect {
  std::string name;  // "filter.custom.outline", "filter.grayscale", ...
  std::map<std::string, std::array<float, 4>> inputs;
};

class Node : public anim::Animatable, public std::enable_shared_from_this<Node> {
 public:
  enum class Kind { Group, Container, Image, Sprite, Text, Rect, RoundedRect, Circle, Line, Polygon, Snapshot, Custom };

  explicit Node(Kind kind = Kind::Group);
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Kind kind() const { return kind_; }
  bool is_group() const { return kind_ == Kind::Group || kind_ == Kind::Container; }

  // --- properties (public fields: the game sets them freely) ---
  std::string name;
  float x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0, alpha = 1;
  float anchorX = 0.5f, anchorY = 0.5f;
  bool anchorChildren = false;  // groups: anchor applies to the children's bounds
  bool isVisible = true;
  bool isHitTestable = false;   // invisible or transparent but still touchable
  BlendMode blend = BlendMode::Normal;
  Color tint;                   // fill colour multiplied into what the node draws
  Json fields = Json::object(); // fields the game adds at run time

  // Size in points. Groups report their content size; setting it on a group
  // is ignored (as a scale would be surprising).
  virtual float width() const;
  virtual float height() const;
  virtual void set_width(float w);
  virtual void set_height(float h);

  // --- tree ---
  Node* parent() const { return parent_; }
  const std::vector<NodePtr>& children() const {
    if (holes_) compact();
    return children_;
  }
  std::size_t num_children() const { return children_.size() - holes_; }
  // Inserts at the end, or at `index` (0-based, clamped). The child leaves its
  // old parent first. False (and a debug line) when this node is no group or
  // the child is this node or one of its ancestors.
  bool insert(const NodePtr& child);
  bool insert(std::size_t index, const NodePtr& child);
  // Leaves the parent; harmless when already removed.
  void remove_self();
  void remove_children();
  void to_front();
  void to_back();
  int index_in_parent() const;  // -1 when detached
  // Depth-first search by name, this node included.
  NodePtr find(std::string_view name);
  // True while the node hangs from the stage root.
  bool on_stage() const;

  // --- geometry ---
  // Parent space <- local space; recomputed only when x, y, rotation or a
  // scale changed since the last call.
  Matrix local_matrix() const;
  Matrix content_matrix() const;  // content space <- local space
  Vec2 local_to_content(float lx, float ly) const;
  Vec2 content_to_local(float cx, float cy) const;
  // Bounds of the node and its subtree in content coordinates.
  Bounds content_bounds() const;
  // Own geometry in local space (before anchors are applied: [0,w]x[0,h]
  // for sized kinds). False for kinds that draw nothing themselves.
  virtual bool own_bounds(Bounds& out) const;
  // Offset that the anchor applies to this node's own geometry.
  virtual Vec2 anchor_offset() const;

  // --- mask and effect ---
  void set_mask(TexturePtr texture);  // nullptr removes it
  const std::optional<Mask>& mask() const { return mask_; }
  Mask* mask_props() { return mask_ ? &*mask_ : nullptr; }
  void set_effect(const std::string& name);  // "" removes it
  const std::optional<Effect>& effect() const { return effect_; }
  void set_effect_input(const std::string& input, std::array<float, 4> value);

  // --- listeners ---
  std::uint64_t add_touch_listener(TouchListener fn);
  std::uint64_t add_tap_listener(TouchListener fn);
  std::uint64_t add_listener(const std::string& event, NodeListener fn);
  void remove_listener(std::uint64_t id);
  bool has_touch_listeners() const { return !touch_.empty(); }
  bool has_tap_listeners() const { return !tap_.empty(); }
  bool dispatch_touch(const TouchEvent& e);
  bool dispatch_tap(const TouchEvent& e);
  bool dispatch(const std::string& event, const Json& payload);

  // --- hit testing ---
  // Whether a content point lies on this node's own geometry (not children).
  virtual bool hits(float cx, float cy) const;
  // Whether the node's mask lets a content point through (true without one).
  bool mask_shows(float cx, float cy) const;
  // Nodes under a content point, topmost first, honouring visibility,
  // alpha 0 (unless hit-testable), clipping containers and masks: where a
  // node's mask is black (or outside it) neither it nor its children are hit.
  void collect_hits(float cx, float cy, std::vector<NodePtr>& out);

  // --- drawing ---
  // Adds this node's own geometry to the list. `world` maps local to content
  // space; `alpha` is the accumulated alpha.
  virtual void draw_self(DrawList& list, const Matrix& world, float alpha) const {}

  // --- animatable keys: x, y, xScale, yScale, rotation, alpha, width, height,
  // anchorX, anchorY, maskX, maskY, maskScaleX, maskScaleY, maskRotation,
  // "effect.<input>" (first component) and "effect.<input>.<0..3>" ---
  std::optional<double> get_number(std::string_view key) const override;
  bool set_number(std::string_view key, double value) override;

  // Called from the destructor hooks: clears listeners; children stay owned.
  void clear_listeners();

 protected:
  Kind kind_;

 private:
  friend class DrawList;
  Node* parent_ = nullptr;
  // A child that leaves only empties its place (found through its slot_), so
  // tearing down or reordering many children costs a constant each; the
  // places close up on the next read of children().
  mutable std::vector<NodePtr> children_;
  mutable std::size_t holes_ = 0;
  mutable std::size_t slot_ = 0;  // this node's place in the parent's children_
  void compact() const;
  // local_matrix() of the transform it was last made from.
  mutable Matrix local_;
  mutable float local_of_[5] = {0, 0, 0, 1, 1};
  // An anchored group's offset, kept while a GeometryFreeze of this stamp
  // holds.
  mutable std::uint32_t anchor_stamp_ = 0;
  mutable Vec2 anchor_memo_;
  Vec2 group_anchor_offset() const;
  std::optional<Mask> mask_;
  std::optional<Effect> effect_;
  struct Slot {
    std::uint64_t id;
    TouchListener fn;
  };
  struct NamedSlot {
    std::uint64_t id;
    std::string event;
    NodeListener fn;
  };
  std::vector<Slot> touch_, tap_;
  std::vector<NamedSlot> named_;
  void detach_child(Node* child);
  // The float behind a numeric key; effect inputs are made when `create`.
  float* number_slot(std::string_view key, bool create);
};

// While one lives, the tree's geometry is taken as fixed: an anchored
// group's offset is worked out once and then reused, so walks over nested
// anchored groups stay linear. Every geometry query holds one for its own
// length; the draw-list build and hit tests hold one for the whole walk.
// Code that moves nodes must not hold one.
class GeometryFreeze {
 public:
  GeometryFreeze();
  ~GeometryFreeze();
  GeometryFreeze(const GeometryFreeze&) = delete;
  GeometryFreeze& operator=(const GeometryFreeze&) = delete;
};

// Creates a group; `parent` null puts it on top of the stage root.
NodePtr new_group(Node* parent = nullptr);
// Adds a freshly made node to `parent`, or to the stage root when null.
void adopt(Node* parent, const NodePtr& node);

}  // namespace platform::display
