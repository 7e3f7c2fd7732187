#pragma once
// The decorated Christmas tree: its decoration catalogue, the tree object
// that reads and writes "christmas_tree_data.json", places the pot, the
// tree and its decorations, knows the area a decoration may be dropped in,
// and blinks the lights in one of three patterns. The decorating scene
// builds it with a touch listener; the living room's bookshelf without one.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/math/geometry.hpp"

namespace christmas_tree {

using Json = nlohmann::json;
using platform::display::NodePtr;

struct DecorationItem {
  std::string icon;
  float icon_w = 38, icon_h = 38;
  std::string out_img;
  float out_w = 38, out_h = 38;
  bool locked = false;
  std::string group;  // "tree_group", "pot_group", "garland", "pearl", "light", "other"
  float off_y = 0;
  // A single decoration: one per category, always at the category's place.
  bool single() const { return icon != out_img; }
};

// The categories in column order.
const std::vector<std::string>& categories();
// The catalogue; with `christmas_price_factor` 0 no item is locked.
const std::map<std::string, std::vector<DecorationItem>>& tree_decorations_def();
// Item `index` (from 1) of `category`, or null.
const DecorationItem* find_item(const std::string& category, const Json& index);
// The catalogue for a given price factor (the setting's value, read as the
// game reads it: missing or not a number counts as 1).
std::map<std::string, std::vector<DecorationItem>> build_catalogue(const Json& price_factor);

// The drop area around the tree's foot, closed (the first point repeated).
const std::vector<platform::math::Point>& drop_outline();

constexpr float kTreeY = -134.3f;
inline const char* kTreeFile = "christmas_tree_data.json";

class TreeObject : public lib_object::DisplayObject {
 public:
  bool lights_state = false;
  int lights_mode = 1;
  std::vector<platform::math::Point> polygon;  // in content coordinates
  platform::display::TouchListener listener;

  void add_tree_polygon(bool show_outline);
  bool in_drop_area(float cx, float cy) const;
  NodePtr add_unique_decoration(const std::string& category, int index, platform::display::TouchListener touch);
  void remove_all_items();
  void save_tree();
  void lights_shine(const std::string& action, const NodePtr& decoration);
  void remove_shine_animations(const NodePtr& glow);
  void lights_controller(bool on);
  void lights_animator(bool on);
  void set_lights_state(std::optional<bool> on);
  void set_lights_mode(std::optional<int> mode);
  // The pictures on the light layer.
  std::size_t light_count() const;
  NodePtr layer(const std::string& name) const;
  // Takes a decoration out of the tree's items (it stays drawn).
  void forget(const NodePtr& decoration);

 private:
  std::vector<NodePtr> glows() const;
  void blink_cycle(const NodePtr& glow);
};
using TreePtr = std::shared_ptr<TreeObject>;

// The decoded file, or an empty table when it is missing or unreadable.
Json load_tree();
TreePtr new_christmas_tree(platform::display::TouchListener listener = {});
// A decoration picture of the catalogue (its `out_img`), with its category
// and index; null for an unknown item.
NodePtr new_decoration(const std::string& category, int index, bool icon = false);

}  // namespace christmas_tree
