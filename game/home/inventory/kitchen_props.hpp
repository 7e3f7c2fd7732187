#pragma once
// The kitchen's small objects: the sink whose tap drips until its valve
// wheels are turned, two pots that jump, a row of hanging tools that swing,
// and a teapot that steams; and the upper cupboard's band that keeps a full
// open cupboard from closing.
#include <functional>
#include <memory>
#include <vector>

#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/livingroom_objects.hpp"

namespace home_lib_inventory {

// The sink: catalog furniture with a water group behind its parts, where
// the tap drips, and two valve wheels inside the cabinet.
class KitchenSink : public Furniture {
 public:
  bool is_dripping = false, is_fixing = false;
  std::function<void()> fix_callback;
  void drip(bool flag);
  // Turns the wheels and then stops the drip; only while dripping and not
  // already turning.
  void fix_dripping();
  bool touch(const TouchEvent& event) override;
};
std::shared_ptr<KitchenSink> new_kitchen_sink(FurnitureParams params, std::function<void()> fix_callback = {});
// How long the wheels turn.
constexpr double kSinkFixMs = 1000;

struct PropParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> callback, jump_callback;
};

class KitchenPots : public DisplayObject {
 public:
  PropParams options;
  bool enabled = true;
  void jump(const NodePtr& pot, std::function<void()> callback);
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<KitchenPots> new_kitchen_pots(PropParams params);

// The hanging cutlery: the art room's swinging tools with the kitchen's
// pictures on a rod.
using KitchenTools = ArtRoomTools;
std::shared_ptr<KitchenTools> new_kitchen_tools(PropParams params);
// How long one wave of the tools takes at factor 1.
constexpr double kToolsSwingMs = 3646;

class KitchenTeapot : public DisplayObject {
 public:
  PropParams options;
  bool enabled = true, is_steaming = false;
  void steam_1(bool on);
  void steam_2(bool on);
  void enable(bool on) { enabled = on; }

 private:
  // The lid's five wobbles, then `done`.
  void wobble(std::function<void()> done);
};
std::shared_ptr<KitchenTeapot> new_kitchen_teapot(PropParams params);

// The band over the upper cupboard: while the cupboard is open and its
// field `is_full` is true, touches on the band stop there.
void add_upper_drawer_band(Furniture& cupboard);

}  // namespace home_lib_inventory
