#pragma once
// The kitchen's cooking road: the baking trays in the upper cupboard that
// open a cooking overlay when laid on the table, the raw food the overlay
// leaves there, and the fridge's freezer where the fruit jelly sets.
#include <functional>
#include <memory>
#include <string>

#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/node.hpp"

namespace home_lib_inventory {

// The kitchen's own foods: "baked" and "unbaked" bread, "done" and
// "undone" fruit jelly (type "hidden", cooked_type, img, width, height,
// effects). Null for any other name.
const Json& cooked_food_def(const std::string& entry);

struct BakingItemParams {
  int index = 1;  // entry of the catalog list `baking_items`
  platform::display::Vec2 closet_pos, table_pos;
  Node* group = nullptr;
  std::function<void(const std::string& phase, const NodePtr& item)> park_callback;  // "start", "end"
  std::function<void(const NodePtr& item)> ended_callback;
};
class BakingItem : public DisplayObject {
 public:
  BakingItemParams options;
  std::string baking_type;
  bool enabled = true, is_busy = false, is_on_table = false;
  static constexpr float kClosetScale = 0.7f;
  platform::display::Vec2 closet, table;
  void park(const std::string& where);  // "table" or "closet"
  void reset_position();
  void enable(bool on) { enabled = on; }
  bool touch(const TouchEvent& event);
  // Gives up the finger a drag holds.
  void release_focus();

 private:
  float dx_ = 0, dy_ = 0;
  std::int64_t finger_ = -2;
};
// Null (and a debug line) when the catalog has no such entry.
std::shared_ptr<BakingItem> new_baking_item(BakingItemParams params);

struct DoughParams {
  Json item_def;  // a cooked_food_def record
  float pos_x = 0, pos_y = 0;
  Node* group = nullptr;
  // What takes the dough: the oven (part "door") or the fridge (part
  // "second_door", the freezer).
  std::weak_ptr<class Furniture> target;
  std::string target_part = "door";
  std::function<void()> oven_callback;
  std::function<void(const NodePtr& picture)> began_callback, ended_callback;
};
class Dough : public DisplayObject {
 public:
  DoughParams options;
  NodePtr picture;
  platform::display::Vec2 home, drop;  // in the dough's coordinates
  bool was_opened = false, is_moving = false, enabled = true;
  static constexpr float kDropZone = 30;
  void enable(bool on) { enabled = on; }  // kept only: the dough stays draggable
  void return_to_table(const NodePtr& picture);
  bool touch(const TouchEvent& event);
  void release_focus();
  bool target_open() const;
  void open_target(bool on);
  bool target_cooking() const;

 private:
  float dx_ = 0, dy_ = 0;
  std::int64_t finger_ = -2;
};
std::shared_ptr<Dough> new_unbaked_bread(DoughParams params);

// The fridge: a main door with a sticker (`items.note`, shown while that
// door is closed) and the food bag behind it, and a freezer (its part
// "second_door") with one food behind it, frozen for 2500 ms under a round
// clock. The food takes
// `move_food` when the game data "fridge_food_id" is 0 as it goes in, and
// after each freezing.
constexpr double kFreezeMs = 2500;
using FoodMover = std::function<bool(const TouchEvent& event)>;
class KitchenFridge : public Furniture {
 public:
  FoodMover move_food;
};
std::shared_ptr<KitchenFridge> new_kitchen_fridge(FurnitureParams params);
// The fridge's own answer to a part that moved (none: the whole fridge):
// the sticker for the main door, the freezer's smoke and door for its food.
void fridge_parts_moved(KitchenFridge& fridge, const NodePtr& part);
// A negative id empties the freezer; `definition` wins over the food table.
void fridge_add_food(KitchenFridge& fridge, int food_id, const Json& definition = nullptr);
void fridge_cook(KitchenFridge& fridge);
// Icy smoke and crystals over the freezer's food.
void fridge_smoke(KitchenFridge& fridge, bool on);
// The food bag behind the main door: "full", "empty", or none for any other
// kind (field `bag_kind`).
void fridge_set_food_bag(KitchenFridge& fridge, const std::string& kind);

}  // namespace home_lib_inventory
