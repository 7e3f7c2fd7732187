/*
 * Lets the player try other looks for parts of three town places and keep them. edit_places puts
 * sticks by the listed parts of visible places; a press goes to on_stick, which picks an id with
 * next_variant, shows it with set_variant and refreshes the price button. The button's answer
 * reaches confirm, which saves the choice or puts the former look back. The shared pending record
 * holds that former look, so on_stick and the closing of edit mode call reset_item before they
 * overwrite it.
 */
#include "game/town/town_edit.hpp"

#include <map>

#include "game/state/home_lib_inventory_def.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

void debug(const std::string& line) { platform::log::debug("zorarerar", line); }

// One pending preview serves all three places: only one stick is open at a time, and pressing a stick of
// another place restores the preview first, as each place's own would.
struct Pending {
  std::weak_ptr<MapObject> place;
  std::string part;
  // The variant to go back to; 0 means nothing is pending, since variant ids start at 1.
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

// A part with a tint_def takes its variants from that catalog of colours, even when it also has a
// def.
std::string catalog_of(const Json& part) {
  if (part.contains("tint_def") && part["tint_def"].is_string()) return part["tint_def"].get<std::string>();
  return part.value("def", "");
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

// Read from the node itself, so a preview counts as selected before it is saved. A missing node or
// field counts as variant 1.
int selected(MapObject& place, const std::string& part) {
  auto it = place.items.find(part);
  if (it == place.items.end() || !it->second) return 1;
  return it->second->fields.value("selected_id", 1);
}

void show_price_button(const MapObjectPtr& place, const std::string& part, int id, bool marked);

void on_stick(const MapObjectPtr& place, const std::string& part, int dir, const Json& new_ids) {
  auto& p = pending();
  auto other = p.place.lock();
  // Further steps on the same part skip this block, so confirmed keeps the look from before the
  // first one: going from 2 through 3 to 4, it is still 2. reset_item must run while p still names
  // the earlier part.
  if (other != place || p.part != part) {
    reset_item();
    p.place = place;
    p.part = part;
    p.confirmed = selected(*place, part);
    p.linked = linked_of(*place, part);
  }
  int id = selected(*place, part);
  // A dir of 0 changes no picture and only refreshes the price button.
  if (dir != 0) {
    const Json* lp = layout_part(*place, part);
    if (!lp) return;
    id = next_variant(home_lib_inventory_def::catalog(catalog_of(*lp)), id, dir);
    set_variant(*place, part, id);
    for (const auto& l : p.linked) set_variant(*place, l, id);
  }
  show_price_button(place, part, id, new_ids.is_object() && new_ids.value(std::to_string(id), false) == true);
}

// Linked parts are saved under their own slots with the same id, because chosen_variant looks up
// one part at a time. Pending is cleared last: reset_item needs it, and the next press then takes
// the look now shown as the one to go back to.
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

// The HUD's price button in the open stick's bar buys or uses the variant
// shown and answers through room_callback.
void show_price_button(const MapObjectPtr& place, const std::string& part, int id, bool marked) {
  const Json* lp = layout_part(*place, part);
  if (!lp) return;
  const std::string def_name = catalog_of(*lp);
  const Json* v = home_lib_inventory_def::variant(def_name, id);
  const Json params = {{"data", v ? *v : Json::object()},
                       {"save_group", "furniture"},
                       {"save_name", def_name},
                       {"id", id},
                       {"curr_id", pending().confirmed},
                       {"is_marked", marked},
                       {"offset_x", -1},
                       {"disable_create", true}};
  // Held weakly, so a waiting price button does not keep a removed place alive; an answer that
  // comes too late is dropped.
  std::weak_ptr<MapObject> weak = place;
  home_lib_interface::update_price_button(params, [weak, part, id](bool success) {
    if (auto pl = weak.lock()) confirm(pl, part, id, success);
  });
}

}  // namespace

// Ids are 1-based and wrap at both ends: with three variants, up from 3 gives 4, which becomes 1,
// and down from 1 gives 0, which becomes 3. Variants excluded from this room are skipped, and when
// no other is left the current id comes back.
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
    // The exclusion may be a list of room names or an object with true under the room's name.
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

// The order is the saved choice, then tint_id, then def_id, then 1. A saved 0 or a text is logged
// and passed over, while a part with nothing saved falls through silently.
int chosen_variant(const std::string& place, const Json& layout_part) {
  const std::string name = layout_part.value("name", "");
  const Json saved = place.empty() || name.empty() ? Json() : lib_stats::get_room_data("zorarerar", part_slot(place, name));
  if (saved.is_number_integer() && saved.get<int>() >= 1) return saved.get<int>();
  if (!saved.is_null()) debug("town: the saved choice of " + part_slot(place, name) + " is not a variant: " + saved.dump());
  const Json& d = layout_part.contains("tint_id") ? layout_part["tint_id"] : layout_part.value("def_id", Json(1));
  return d.is_number_integer() ? d.get<int>() : 1;
}

// Changes what is shown without saving it. A tinted part keeps its node and changes colour; any
// other part gets a new node, so a node pointer taken before the call may no longer be the one on
// screen.
void set_variant(MapObject& place, const std::string& part, int id) {
  const Json* lp = layout_part(place, part);
  auto it = place.items.find(part);
  if (!lp || it == place.items.end() || !it->second) return;
  // This strong reference keeps the old node alive after it leaves its parent, as its fields are
  // still read below.
  NodePtr old = it->second;
  if (lp->contains("tint_def")) {
    const Json* t = home_lib_inventory_def::variant((*lp)["tint_def"].get<std::string>(), id);
    if (t && t->contains("tint") && (*t)["tint"].is_array() && (*t)["tint"].size() >= 3) {
      // Catalog channels go up to 255 and the node's up to 1, so 51 becomes 0.2.
      const Json& c = (*t)["tint"];
      old->tint = {c[0].get<float>() / 255, c[1].get<float>() / 255, c[2].get<float>() / 255, 1};
    }
    old->fields["selected_id"] = id;
    return;
  }
  pd::Node* layer = old->parent();
  if (!layer) return;
  // Mended: the new picture goes back to the old one's depth; raised on top it hid the parts laid over it.
  const int at = old->index_in_parent();
  old->remove_self();
  auto self = std::static_pointer_cast<MapObject>(place.shared_from_this());
  auto img = add_place_part(self, *layer, *lp, old->fields.value("item_id", 0), id);
  img->remove_self();
  // The index was read before the old node was removed. If that was 2, the parts above slid down
  // to 2 and 3, and inserting at 2 moves them back to 3 and 4.
  layer->insert(static_cast<std::size_t>(std::max(0, at)), img);
  img->fields["selected_id"] = id;
}

// x and y shift a stick from its part's position on screen, and linked names parts that change
// along with it. A part must also be in map_layouts under its place's id, or it gets no stick.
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
        // Mended: its bar opens leftwards, as the back wheel's: opened rightwards its lock line lay under
        // the next-place arrow in the screen's corner.
        {"wheel_f", {{"x", 0}, {"y", 7}, {"r", true}, {"offset_x", -35}}},
        {"wheel_b", {{"x", 2}, {"y", 9}, {"r", true}, {"offset_x", -20}}}}},
      // Mended: the pot's bar opens rightwards: its lock line lay under the previous-place arrow in the corner.
      {"pomsi_plant", {{"pot", {{"x", 0}, {"y", 3}, {"r", true}, {"offset_x", 45}}}, {"plant", {{"x", -17}, {"y", -24}}}}},
  };
  return p;
}

// Leaves pending filled; a second call finds the selected variant equal to the confirmed one and
// does nothing.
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
  auto& hud = home_lib_interface::module().main_interface;
  auto drop_sticks = [&hud] {
    if (!hud) return;
    for (const auto& [pname, parts] : edit_positions().items())
      for (const auto& [part, _] : parts.items()) hud->destroy_item("button_edit_" + part_slot(pname, part));
  };
  if (!on) {
    // This must come before pending is cleared, or an unconfirmed preview would stay on the map.
    reset_item();
    p = Pending{};
    drop_sticks();
    // Set by confirm and cleared here, so several changes in one edit session lead to a single
    // reaction.
    if (lib_stats::get_game_data("furniture_changed", true) == 1) {
      lib_stats::set_game_data("furniture_changed", nullptr, true);
      // One timer for the three places, held by the world: it goes with the town, so a town left at once (edit
      // mode ends with its scene) sends no reaction to the next room's pet.
      world.back_from_shop.cancel();
      world.back_from_shop = platform::anim::timers().perform_with_delay(100, [](platform::anim::TimerEvent&) {
        // The shop flag is read when the timer fires, not when edit mode closes.
        if (!home_lib_interface::flags().shop_mode)
          platform::input::bus().dispatch("stats_update", {{"action", "change_furniture"}});
      });
    }
    return;
  }
  p = Pending{};
  if (!hud) {
    debug("town: edit mode without the interface: no sticks");
    return;
  }
  // Old sticks go first, so turning edit mode on twice does not leave two sticks on one part.
  drop_sticks();
  for (const auto& [pname, parts] : edit_positions().items()) {
    auto it = world.items.find(pname);
    // Mended: a place the world has hidden (out of view) gets no sticks left floating over the map.
    if (it == world.items.end() || !it->second || !it->second->isVisible) continue;
    MapObjectPtr place = it->second;
    for (const auto& [part, where] : parts.items()) {
      auto node = place->items.count(part) ? place->items[part] : nullptr;
      const Json* lp = layout_part(*place, part);
      if (!node || !lp) continue;
      const bool fixed = where.value("fixed", false) == true;
      // A node's x and y are relative to its parent, so they are converted to content coordinates
      // before the offsets are added: a roof at 200, 100 on screen gets its stick at 162, 81.
      const auto c = fixed ? pd::Vec2{0, 0}
                           : node->parent() ? node->parent()->local_to_content(node->x, node->y) : pd::Vec2{node->x, node->y};
      home_lib_interface::EditButtonParams e;
      e.item = part_slot(pname, part);
      e.def_name = catalog_of(*lp);
      e.x = c.x + where.value("x", 0.f);
      e.y = c.y + where.value("y", 0.f);
      e.r = where.value("r", false) == true;
      e.offset_x = where.value("offset_x", 0.f);
      std::weak_ptr<MapObject> wplace = place;
      // The callback outlives this loop, so it captures its own copy of the name.
      const std::string part_name = part;
      e.callback = [wplace, part_name](const pd::NodePtr& button, int step) {
        auto pl = wplace.lock();
        if (!pl) return;
        on_stick(pl, part_name, step, button ? button->fields.value("new_ids", Json::object()) : Json::object());
      };
      // Named by its slot, so that a script can find the stick of one part.
      if (auto stick = home_lib_interface::new_edit_button(std::move(e))) stick->name = "stick_" + part_slot(pname, part);
    }
  }
}

}  // namespace home_zorarerar
