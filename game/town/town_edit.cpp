#include "game/town/town_edit.hpp"

#include <map>

#include "game/home/home_lib_inventory_def.hpp"
#include "game/home/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_popup.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

void debug(const std::string& line) { platform::log::debug("town", line); }

struct Pending {
  std::weak_ptr<MapObject> place;
  std::string part;
  int confirmed = 0;
  std::vector<std::string> linked;
};
Pending& pending() {
  static Pending p;
  return p;
}

const Json* layout_part(const MapObject& place, const std::string& part) {
  const Json& layouts = map_layouts();
  auto it = layouts.find(place.id);
  if (it == layouts.end() || !it->is_array()) return nullptr;
  for (const Json& p : *it)
    if (p.is_object() && p.value("name", "") == part) return &p;
  return nullptr;
}

std::string catalog_of(const Json& part) {
  if (part.contains("tint_def") && part["tint_def"].is_string()) return part["tint_def"].get<std::string>();
  return part.value("def", "");
}

pd::Node* stick_layer(World& world) {
  if (auto& hud = home_lib_interface::module().main_interface)
    if (auto l = hud->layer("edit_buttons")) return l.get();
  return world.parent() ? world.parent() : &world;
}

// The sticks and the price button by key; the HUD keeps them as items too,
// so that its own end of edit mode removes them.
std::map<std::string, std::weak_ptr<pd::Node>>& shown_buttons() {
  static std::map<std::string, std::weak_ptr<pd::Node>> m;
  return m;
}

void drop_from_hud(const std::string& key) {
  if (auto& hud = home_lib_interface::module().main_interface) hud->destroy_item(key);
  auto it = shown_buttons().find(key);
  if (it == shown_buttons().end()) return;
  if (auto n = it->second.lock()) n->remove_self();
  shown_buttons().erase(it);
}

void keep_in_hud(const std::string& key, const NodePtr& node) {
  drop_from_hud(key);
  shown_buttons()[key] = node;
  auto& hud = home_lib_interface::module().main_interface;
  if (hud && hud->items) (*hud->items)[key] = node;
}

std::vector<std::string> linked_of(const MapObject& place, const std::string& part) {
  std::vector<std::string> out;
  const Json& pos = edit_positions();
  if (!pos.contains(place.name) || !pos[place.name].contains(part)) return out;
  const Json& l = pos[place.name][part].value("linked", Json::array());
  for (const auto& n : l)
    if (n.is_string()) out.push_back(n.get<std::string>());
  return out;
}

int selected(MapObject& place, const std::string& part) {
  auto it = place.items.find(part);
  if (it == place.items.end() || !it->second) return 1;
  return it->second->fields.value("selected_id", 1);
}

void show_price_button(World& world, MapObjectPtr place, const std::string& part, int id);

void on_stick(World& world, const MapObjectPtr& place, const std::string& part, int dir) {
  auto& p = pending();
  auto other = p.place.lock();
  if (other != place || p.part != part) {
    reset_item();
    p.place = place;
    p.part = part;
    p.confirmed = selected(*place, part);
    p.linked = linked_of(*place, part);
  }
  int id = selected(*place, part);
  if (dir != 0) {
    const Json* lp = layout_part(*place, part);
    if (!lp) return;
    id = next_variant(home_lib_inventory_def::catalog(catalog_of(*lp)), id, dir);
    set_variant(*place, part, id);
    for (const auto& l : p.linked) set_variant(*place, l, id);
  }
  show_price_button(world, place, part, id);
}

void confirm(const MapObjectPtr& place, const std::string& part, int id, bool success) {
  auto& p = pending();
  if (success) {
    lib_stats::set_game_data("furniture_changed", 1, true);
    platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "furniture"}});
    lib_stats::set_room_data("zorarerar", part_slot(place->name, part), id);
    for (const auto& l : linked_of(*place, part)) lib_stats::set_room_data("zorarerar", part_slot(place->name, l), id);
  } else {
    reset_item();
  }
  p = Pending{};
}

void show_price_button(World& world, MapObjectPtr place, const std::string& part, int id) {
  const Json* lp = layout_part(*place, part);
  if (!lp) return;
  const std::string def_name = catalog_of(*lp);
  const Json* v = home_lib_inventory_def::variant(def_name, id);
  const int price = v && v->value("price", Json(0)).is_number() ? v->value("price", 0) : 0;
  const std::string currency = v ? v->value("currency", "coins") : "coins";
  const bool owned = price == 0 || lib_stats::is_item_owned("furniture", def_name, id);
  PopupButton b{"price_button", owned ? home_lib_interface::get_text("intf_use") : " " + std::to_string(price) + " ",
                nullptr, 0, 0, 80, 28};
  auto node_part = place->items.count(part) ? place->items[part] : nullptr;
  if (node_part) {
    const auto c = node_part->parent() ? node_part->parent()->local_to_content(node_part->x, node_part->y)
                                       : pd::Vec2{node_part->x, node_part->y};
    b.x = c.x;
    b.y = std::max(40.f, c.y - 90);
  }
  std::weak_ptr<MapObject> weak = place;
  b.on_press = [weak, part, id, def_name, price, currency, owned] {
    auto pl = weak.lock();
    if (!pl) return;
    if (!owned) {
      const Json have = lib_stats::get_stats_data(currency, true);
      if (!have.is_number() || have.get<double>() < price) {
        debug("town: too few " + currency + " for " + def_name + " " + std::to_string(id));
        confirm(pl, part, id, false);
        platform::anim::timers().perform_with_delay(0, [](platform::anim::TimerEvent&) { drop_from_hud("price_button"); });
        return;
      }
      lib_stats::inc_stats_data(currency, -price, true, "furniture", false, def_name);
      lib_stats::currency_to_xp(price, currency);
      lib_stats::save_owned_item("furniture", def_name, id);
    }
    confirm(pl, part, id, true);
    // Closed last: the button holds this very callback.
    platform::anim::timers().perform_with_delay(0, [](platform::anim::TimerEvent&) { drop_from_hud("price_button"); });
  };
  auto node = new_label_button(stick_layer(world), b);
  keep_in_hud("price_button", node);
}

}  // namespace

int next_variant(const Json& catalog, int current, int dir) {
  if (!catalog.is_array() || catalog.empty() || dir == 0) return current;
  const int n = static_cast<int>(catalog.size());
  int id = current;
  for (int step = 0; step < n; ++step) {
    id += dir > 0 ? 1 : -1;
    if (id > n) id = 1;
    if (id < 1) id = n;
    if (id == current) return current;
    const Json& v = catalog[id - 1];
    const Json& ex = v.is_object() && v.contains("exclude_rooms") ? v["exclude_rooms"] : Json();
    bool excluded = false;
    if (ex.is_array())
      for (const auto& r : ex) excluded = excluded || r == "zorarerar";
    else if (ex.is_object())
      excluded = ex.value("zorarerar", false) == true;
    if (!excluded) return id;
  }
  return current;
}

std::string part_slot(const std::string& place, const std::string& part) { return place + "_" + part; }

int chosen_variant(const std::string& place, const Json& layout_part) {
  const std::string name = layout_part.value("name", "");
  const Json saved = place.empty() || name.empty() ? Json() : lib_stats::get_room_data("zorarerar", part_slot(place, name));
  if (saved.is_number_integer() && saved.get<int>() >= 1) return saved.get<int>();
  if (!saved.is_null()) debug("town: the saved choice of " + part_slot(place, name) + " is not a variant: " + saved.dump());
  const Json& d = layout_part.contains("tint_id") ? layout_part["tint_id"] : layout_part.value("def_id", Json(1));
  return d.is_number_integer() ? d.get<int>() : 1;
}

void set_variant(MapObject& place, const std::string& part, int id) {
  const Json* lp = layout_part(place, part);
  auto it = place.items.find(part);
  if (!lp || it == place.items.end() || !it->second) return;
  NodePtr old = it->second;
  if (lp->contains("tint_def")) {
    const Json* t = home_lib_inventory_def::variant((*lp)["tint_def"].get<std::string>(), id);
    if (t && t->contains("tint") && (*t)["tint"].is_array() && (*t)["tint"].size() >= 3) {
      const Json& c = (*t)["tint"];
      old->tint = {c[0].get<float>() / 255, c[1].get<float>() / 255, c[2].get<float>() / 255, 1};
    }
    old->fields["selected_id"] = id;
    return;
  }
  pd::Node* layer = old->parent();
  if (!layer) return;
  const int at = old->index_in_parent();
  old->remove_self();
  auto self = std::static_pointer_cast<MapObject>(place.shared_from_this());
  auto img = add_place_part(self, *layer, *lp, 0, id);
  img->remove_self();
  layer->insert(static_cast<std::size_t>(std::max(0, at)), img);
  img->fields["selected_id"] = id;
}

const Json& edit_positions() {
  static const Json p = {
      {"pomsi_home",
       {{"roof", {{"x", -38}, {"y", -19}}},
        {"bottom", {{"x", 35}, {"y", -6}, {"r", true}}},
        {"window_r", {{"x", -48}, {"y", -3}, {"linked", {"window_l"}}}},
        {"door", {{"x", -9}, {"y", 7}, {"r", true}}},
        {"side", {{"x", 36}, {"y", -10}, {"linked", {"front"}}}}}},
      {"pomsi_mobile",
       {{"body", {{"x", 25}, {"y", -3}}},
        {"wheel_f", {{"x", 0}, {"y", 7}, {"r", true}, {"offset_x", 20}}},
        {"wheel_b", {{"x", 2}, {"y", 9}, {"r", true}, {"offset_x", -20}}}}},
      {"pomsi_plant", {{"pot", {{"x", 0}, {"y", 3}, {"r", true}}}, {"plant", {{"x", -17}, {"y", -24}}}}},
  };
  return p;
}

void reset_item() {
  auto& p = pending();
  auto place = p.place.lock();
  if (!place || p.confirmed == 0) return;
  if (selected(*place, p.part) != p.confirmed) {
    set_variant(*place, p.part, p.confirmed);
    for (const auto& l : p.linked) set_variant(*place, l, p.confirmed);
  }
}

void edit_places(World& world, bool on) {
  auto& p = pending();
  if (!on) {
    reset_item();
    p = Pending{};
    drop_from_hud("price_button");
    for (const auto& [pname, parts] : edit_positions().items())
      for (const auto& [part, _] : parts.items()) drop_from_hud("stick_" + part_slot(pname, part));
    if (lib_stats::get_game_data("furniture_changed", true) == 1) {
      lib_stats::set_game_data("furniture_changed", nullptr, true);
      platform::anim::timers().perform_with_delay(100, [](platform::anim::TimerEvent&) {
        if (!home_lib_interface::flags().shop_mode)
          platform::input::bus().dispatch("stats_update", {{"action", "change_furniture"}});
      });
    }
    return;
  }
  p = Pending{};
  std::weak_ptr<World> wworld = std::static_pointer_cast<World>(world.shared_from_this());
  for (const auto& [pname, parts] : edit_positions().items()) {
    auto it = world.items.find(pname);
    if (it == world.items.end() || !it->second || !it->second->isVisible) continue;
    MapObjectPtr place = it->second;
    for (const auto& [part, where] : parts.items()) {
      auto node = place->items.count(part) ? place->items[part] : nullptr;
      if (!node) continue;
      const auto c = node->parent() ? node->parent()->local_to_content(node->x, node->y) : pd::Vec2{node->x, node->y};
      const std::string slot = part_slot(pname, part);
      auto stick = pd::new_group(stick_layer(world));
      stick->name = "stick_" + slot;
      stick->fields["name"] = "button_edit";
      stick->x = c.x + where.value("x", 0.f);
      stick->y = c.y + where.value("y", 0.f);
      std::weak_ptr<MapObject> wplace = place;
      const std::string part_name = part;
      auto press = [wworld, wplace, part_name](int dir) {
        return [wworld, wplace, part_name, dir] {
          auto w = wworld.lock();
          auto pl = wplace.lock();
          if (w && pl) on_stick(*w, pl, part_name, dir);
        };
      };
      new_label_button(stick.get(), {slot + "_prev", "<", press(-1), -22, 0, 20, 20});
      new_label_button(stick.get(), {slot + "_stick", "o", press(0), 0, 0, 20, 20});
      new_label_button(stick.get(), {slot + "_next", ">", press(1), 22, 0, 20, 20});
      keep_in_hud("stick_" + slot, stick);
    }
  }
}

}  // namespace home_zorarerar
