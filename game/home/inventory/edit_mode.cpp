// Furniture edit mode on the room: what hides, the sticks at the slots, the
// arrows' walk through a slot's variants, saving a confirmed variant and
// reverting one shown but not confirmed, and the pet's reaction afterwards.
#include <type_traits>

#include "game/core/settings.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/inventory/bedroom_objects.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/kitchen_cooking.hpp"
#include "game/home/inventory/kitchen_props.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/stats_callbacks.hpp"

namespace home_lib_inventory {

namespace {

constexpr double kEditRatSpeed = 700;

// The first of the kinds that the node is, switched; false when it is none.
template <class... Kinds>
bool enable_as(const NodePtr& node, bool on) {
  auto one = [&](auto* kind) {
    using K = std::remove_pointer_t<decltype(kind)>;
    auto k = std::dynamic_pointer_cast<K>(node);
    if (k) k->enable(on);
    return k != nullptr;
  };
  return (one(static_cast<Kinds*>(nullptr)) || ...);
}

// Every room item that can be switched off: the slot objects and the small
// things the player taps or drags (a radio, a camera, the books, the bottles).
void enable_item(const NodePtr& node, bool on) {
  enable_as<FurnitureObject, Trash, Rat, LightSwitch, Camera, Radio, Fishbowl, Fish, Tv, ArtRoomTools, BedroomBooks,
            BathroomTool, BubblesBottle, ToiletPaper, KitchenPots, KitchenTeapot, BakingItem, Dough>(node, on);
}

bool pack_on(const Json& variant) {
  if (!variant.contains("pack") || variant["pack"].is_null()) return true;
  return variant["pack"].is_string() &&
         settings::params("item_packs").value(variant["pack"].get<std::string>(), false) == true;
}

float number_or(const Json& j, const char* key, float fallback) {
  return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

}  // namespace

void Room::edit(bool on, const Json& positions) {
  if (on) {
    pending_slot.clear();
    pending_start = nullptr;
  } else {
    // Mended: also reverts here: a scene that ends edit mode without the price
    // button's callback would otherwise keep showing, for free, a variant that
    // was never bought nor saved.
    revert_pending();
  }
  show_dirt(!on);
  for (const char* l : {"trash", "goodies", "darkness"})
    if (auto n = layer(l)) n->isVisible = !on;
  if (auto box = item("gift_box")) box->isVisible = !on;
  cancel_timer("rat_run");
  if (auto r = rat()) {
    r->speed = kEditRatSpeed;
    r->run();
  }
  std::vector<NodePtr> all;
  if (items)
    for (auto& [k, v] : *items) all.push_back(v);
  for (auto& n : all) enable_item(n, !on);
  if (on) {
    const Json own = [&] {
      const Json& rooms = lib_stats::store().data.value("rooms", Json::object());
      return rooms.is_object() && rooms.contains(room_name) && rooms[room_name].is_object() ? rooms[room_name]
                                                                                             : Json::object();
    }();
    if (!home_lib_interface::module().main_interface) debug("WARNING: edit mode without the interface: no sticks");
    const Json places = positions.is_object() ? positions : Json::object();
    for (const auto& [slot, pos] : places.items()) {
      auto obj = std::dynamic_pointer_cast<FurnitureObject>(item(slot));
      if (!obj || !pos.is_object() || !home_lib_interface::module().main_interface) continue;
      const bool fixed = pos.value("fixed", false) == true;
      home_lib_interface::EditButtonParams p;
      p.item = slot;
      p.def_name = obj->def_name;
      // Mended: beside the object where it stands in the room, not at its own
      // x and y: the bedroom's blanket lies inside the bed, so those are the
      // bed's, and its stick would stand far from it.
      // The sticks stand in the room's own layer, else in the HUD's.
      auto edit_layer = layer("edit_buttons");
      auto into = edit_layer ? edit_layer : home_lib_interface::module().main_interface->layer("edit_buttons");
      platform::display::Vec2 at{obj->x, obj->y};
      if (auto* parent = obj->parent(); parent && into) {
        const auto c = parent->local_to_content(obj->x, obj->y);
        at = into->content_to_local(c.x, c.y);
      }
      p.x = number_or(pos, "x", 0) + (fixed ? 0 : at.x);
      p.y = number_or(pos, "y", 0) + (fixed ? 0 : at.y);
      // Kept: the living room's positions give r as an angle (180); any turn is the
      // mirrored stick, as turning it would turn its bar, the price and the arrows with it.
      const Json r = pos.value("r", Json());
      p.r = r == true || (r.is_number() && r.get<double>() != 0);
      p.offset_x = number_or(pos, "offset_x", 0);
      std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
      p.callback = [weak](const NodePtr& button, int step) {
        auto r = weak.lock();
        if (!r || !button) return;
        r->edit_step(button->fields.value("item", ""), button->fields.value("new_ids", Json::object()), step);
      };
      if (edit_layer) p.group = edit_layer.get();
      home_lib_interface::new_edit_button(std::move(p));
      obj->selected_id = own.contains(slot) && !own[slot].is_null() ? own[slot] : Json(1);
    }
    if (is_extended()) start_camera(true, true);
    return;
  }
  if (lib_stats::get_game_data("furniture_changed") == 1) {
    lib_stats::set_game_data("furniture_changed", nullptr);
    std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
    add_timer("back_from_shop", 100, [weak](platform::anim::TimerEvent&) {
      auto r = weak.lock();
      if (!r || home_lib_interface::flags().shop_mode) return;
      const bool in_bed = lib_stats::get_game_data("in_bed") == 1;
      const bool asleep = lib_stats::get_game_data("cat_sleeping") == 1;
      auto& bus = platform::input::bus();
      if (in_bed && !asleep) {
        Json e = {{"action", "change_furniture_bed"}};
        if (r->select_bed_action) {
          std::function<void()> f = r->select_bed_action;
          e["anim_callback"] = stats_callbacks::hold([f](const Json&) { f(); });
        }
        bus.dispatch("stats_update", e);
      } else if (!in_bed) {
        bus.dispatch("stats_update", {{"action", "change_furniture"}});
      }
    });
  }
  if (is_extended()) start_camera(true, false);
}

void Room::edit_step(const std::string& slot, const Json& new_ids, int step) {
  auto obj = std::dynamic_pointer_cast<FurnitureObject>(item(slot));
  if (!obj) {
    debug("WARNING: edit step for a slot without an object: " + slot);
    return;
  }
  const Json prev = obj->selected_id.is_number_integer() ? obj->selected_id : Json(1);
  if (pending_slot != slot) {
    revert_pending();
    pending_slot = slot;
    pending_start = prev;
  }
  const Json& def = obj->def;
  const int n = def.is_array() ? static_cast<int>(def.size()) : 0;
  int id = prev.get<int>();
  if (step != 0 && n > 1) {
    int candidate = id;
    for (int tries = 0; tries < n - 1; ++tries) {
      candidate += step > 0 ? 1 : -1;
      if (candidate > n) candidate = 1;
      if (candidate < 1) candidate = n;
      const Json& v = def[static_cast<std::size_t>(candidate - 1)];
      const bool excluded = v.is_object() && v.contains("exclude_rooms") && v["exclude_rooms"].is_object() &&
                            v["exclude_rooms"].value(room_name, false) == true;
      const bool locked_pack = v.is_object() && !pack_on(v) &&
                               !lib_stats::is_item_owned("furniture", obj->def_name, candidate);
      if (!excluded && !locked_pack) {
        id = candidate;
        break;
      }
    }
  }
  if (step != 0) {
    obj->set(id);
    obj->variant_changed(prev, id);
    obj->enable(false);
    obj->selected_id = id;
  }
  const Json entry = id >= 1 && id <= n ? def[static_cast<std::size_t>(id - 1)] : Json::object();
  price_params = {{"data", entry},
                  {"save_group", "furniture"},
                  {"save_name", obj->def_name},
                  {"id", id},
                  {"curr_id", pending_start},
                  {"is_marked", new_ids.is_object() && new_ids.value(std::to_string(id), false) == true},
                  {"offset_x", -1},
                  {"disable_create", true}};
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  home_lib_interface::update_price_button(price_params, [weak](bool success) {
    if (auto r = weak.lock()) r->room_callback(success);
  });
}

void Room::room_callback(bool success) {
  if (success) {
    if (auto obj = std::dynamic_pointer_cast<FurnitureObject>(item(pending_slot))) {
      lib_stats::set_game_data("furniture_changed", 1);
      platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "furniture"}});
      lib_stats::set_room_data(room_name, pending_slot, obj->selected_id);
    }
  } else {
    revert_pending();
  }
  pending_slot.clear();
  pending_start = nullptr;
}

void Room::revert_pending() {
  if (pending_start.is_null() || pending_slot.empty()) return;
  auto obj = std::dynamic_pointer_cast<FurnitureObject>(item(pending_slot));
  const Json start = pending_start;
  pending_start = nullptr;
  if (!obj) return;
  const Json old = obj->selected_id;
  obj->set(start);
  obj->selected_id = start;
  obj->variant_changed(old, start);
  obj->enable(false);
}

}  // namespace home_lib_inventory
