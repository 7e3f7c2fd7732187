#pragma once
// The bedroom's objects: the bed (the pet lies under its blanket, the toy in
// front of it), the toy that is carried to the bed, the bedside lamp, the
// alarm clock and the books. Each reports touches to the scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/home/inventory/home_lib_inventory.hpp"

namespace home_lib_inventory {

struct BedParams {
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<bool(const TouchEvent&)> bed_callback;
};
class BedroomToy;
class Bed : public FurnitureObject {
 public:
  BedParams options;
  void set(const Json& id) override;
  // Moves the toy into the bed's toy layer (animated unless instant).
  void insert_toy(const std::shared_ptr<BedroomToy>& toy, std::function<void()> callback, bool instant);
};
std::shared_ptr<Bed> new_bedroom_bed(BedParams params);

struct ToyParams {
  Json id = 1;
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void(const NodePtr& toy)> began_callback, moved_callback, ended_callback;
  std::function<void(const Json& old_id, const Json& new_id)> edit_callback;
};
class BedroomToy : public FurnitureObject {
 public:
  ToyParams options;
  float bed_x = -23, bed_y = -50;
  bool is_parking = false, can_move = false;
  Json sound_id = Json::array();
  void set(const Json& id) override;
  void park(std::function<void()> callback, bool instant);
  // Plays one of the variant's sounds at random.
  void play_sound();
  using FurnitureObject::play_sound;
  bool touch(const TouchEvent& event) override;
  void variant_changed(const Json& old_id, const Json& new_id) override {
    if (options.edit_callback) options.edit_callback(old_id, new_id);
  }

 private:
  void lift_done();
  bool lifted_ = true;
  float dx_ = 0, dy_ = 0;            // the finger's offset from the toy, once lifted
  float grab_x_ = 0, grab_y_ = 0;    // where the finger took the toy, content points
  std::int64_t finger_ = 0;
};
std::shared_ptr<BedroomToy> new_bedroom_toy(ToyParams params);

struct LampParams {
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void(bool quiet)> callback;
};
class BedroomLamp : public FurnitureObject {
 public:
  LampParams options;
  std::optional<bool> switched_on;
  void set(const Json& id) override;
  void switch_on(bool on, bool quiet = false);
  bool touch(const TouchEvent& event) override;
};
std::shared_ptr<BedroomLamp> new_bedroom_lamp(LampParams params);

struct ClockParams {
  Json id = 1;
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void()> callback, ring_callback;
};
class BedroomClock : public FurnitureObject {
 public:
  ClockParams options;
  bool is_ringing = false;
  void set(const Json& id) override;
  void ring(bool on = true);
  bool touch(const TouchEvent& event) override;
};
std::shared_ptr<BedroomClock> new_bedroom_clock(ClockParams params);

struct BooksParams {
  std::optional<float> x, y;
  Node* group = nullptr;
  std::function<void()> callback, jump_callback;
};
class BedroomBooks : public DisplayObject {
 public:
  BooksParams options;
  bool enabled = true;
  void jump(std::function<void()> callback);
  void enable(bool on) { enabled = on; }
};
std::shared_ptr<BedroomBooks> new_bedroom_books(BooksParams params);

// The toy shelf: a kitchen-shelf piece of furniture showing every toy of
// the catalog but the one that is out (the bedroom's saved `toy` slot).
std::shared_ptr<Furniture> new_bedroom_toy_shelf(const Json& id, float x, float y, Node* group);
void load_toys(Furniture& shelf);
void swap_toy(Furniture& shelf, const Json& old_id, const Json& new_id);

// The shopping bag: squashes when touched, then opens the clothes shop.
struct BagParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::function<void()> on_open;  // after the squash
};
class BedroomBag : public DisplayObject {
 public:
  BagParams options;
  bool focused = false;
  void squash(std::size_t step, std::int64_t finger);
};
std::shared_ptr<BedroomBag> new_bedroom_bag(BagParams params);
// The bag look of this run (1, 3, 5 or 7), chosen by the first bag.
int clothes_bag_color();

}  // namespace home_lib_inventory
