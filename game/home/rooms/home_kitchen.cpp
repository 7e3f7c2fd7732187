#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/rooms/home_room.hpp"

#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"
#include "platform/input/touch.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
namespace pd = platform::display;

std::shared_ptr<inv::KitchenTable> table_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::KitchenTable>(s.room->item("table")) : nullptr;
}

// The fridge's main door is the food place: open, the table slides in and
// the pet sits down at it; closed, both go back.
void open_food_place(RoomScene& s, bool on) {
  auto table = table_of(s);
  if (!table || table->shown == on) return;
  table->char_obj = s.room->pet();
  table->show(on);
  s.room->set_cat_for_eating(on);
}

constexpr float kMouthZone = 50;

// A food the oven holds: baked, it can be dragged or tapped to the pet's
// mouth; the oven then stands empty and open.
void eat_oven_food(RoomScene& s, inv::Furniture& oven) {
  const int food_id = oven.fields.value("food_id", -1);
  if (food_id < 0) return;
  Json effects;
  if (food_id == 0) effects = Json::parse(R"([{"name": "food", "value": 10}, {"name": "health", "value": 2}])");
  else effects = inv::food_def(food_id).value("effects", Json::array());
  platform::input::bus().dispatch("stats_update", {{"action", "open_mouth"}});
  platform::input::bus().dispatch("mood_override", Json::object());
  platform::input::bus().dispatch("stats_update",
                                  {{"action", "eat"}, {"effects", inv::meal_effects({{"effects", effects}})}});
  inv::oven_add_food(oven, -1, false);
  lib_stats::set_game_data("oven_food_id", nullptr);
}

void oven_food_touch(RoomScene& s, const std::shared_ptr<inv::Furniture>& oven) {
  auto food = oven->item_of("food");
  if (!food) return;
  std::weak_ptr<inv::Furniture> weak = oven;
  food->add_touch_listener([&s, weak](const inv::TouchEvent& e) {
    auto o = weak.lock();
    auto f = o ? o->item_of("food") : nullptr;
    if (!o || !f || o->fields.value("is_cooking", false) || !o->opened) return false;
    auto parent = f->parent();
    if (e.phase == "began") {
      platform::input::set_focus(f, e.id);
      f->fields["home"] = {{"x", f->x}, {"y", f->y}};
    } else if (e.phase == "moved") {
      auto l = parent->content_to_local(e.x, e.y);
      f->x = l.x;
      f->y = l.y;
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      auto table = table_of(s);
      const bool tap = std::hypot(e.x - e.xStart, e.y - e.yStart) <= 5;
      bool at_mouth = false;
      if (table) {
        auto m = table->local_to_content(table->mouth.x, table->mouth.y);
        at_mouth = std::hypot(e.x - m.x, e.y - m.y) < kMouthZone;
      }
      if ((tap || at_mouth) && s.room->pet() && lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "eat"}, {"check_only", true}})) {
        eat_oven_food(s, *o);
      } else if (f->fields.contains("home")) {
        f->x = f->fields["home"].value("x", 0.0f);
        f->y = f->fields["home"].value("y", 0.0f);
      }
    }
    return true;
  });
}

void restore_oven(RoomScene& s, const std::shared_ptr<inv::Furniture>& oven) {
  const Json saved = lib_stats::get_game_data("oven_food_id");
  if (saved.is_null()) return;
  const bool known = saved.is_number_integer() && (saved.get<int>() == 0 || inv::food_def(saved.get<int>()).is_object());
  if (!known) {
    inv::debug("kitchen: oven_food_id " + saved.dump() + " names no food; the oven stands empty");
    lib_stats::set_game_data("oven_food_id", nullptr);
    return;
  }
  inv::oven_add_food(*oven, saved.get<int>(), true);
  oven_food_touch(s, oven);
}

// The food bag in the fridge tells whether the table has foods; the
// HUD's food-shop shortcuts show beside the open fridge.
void update_food_bag(RoomScene& s) {
  auto fridge = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("fridge"));
  if (!fridge) return;
  auto table = table_of(s);
  const std::size_t count = table ? table->food_table.size() : 0;
  const std::string kind = s.room->friend_mode || count > 0 ? "full" : "empty";
  if (fridge->fields.value("bag_kind", "") != kind) {
    fridge->destroy_item("food_bag");
    auto bag = pd::new_image((*fridge->layers)["middle"].get(), "images/home/kitchen/kit_food_bag_" + kind + ".png", 64, 66);
    bag->anchorY = 1;
    bag->y = -15;
    bag->name = "food_bag";
    (*fridge->items)["food_bag"] = bag;
    fridge->fields["bag_kind"] = kind;
  }
  if (s.room->friend_mode) return;
  auto door = std::dynamic_pointer_cast<inv::FurniturePart>(fridge->item_of("door"));
  const bool open = door && door->opened;
  if (auto& hud = home_lib_interface::module().main_interface) {
    hud->show_store_button({{"which", "food_1"}, {"mode", open && count == 0}, {"log_event_name", "shop_kitchen_table_click"}});
    hud->show_store_button({{"which", "food"}, {"mode", open}, {"log_event_name", "shop_fridge_click"}});
  }
}

// After a meal at the table: the sickness check, the milestone, and now and
// then a piece of trash below the table.
void after_meal(RoomScene& s) {
  update_food_bag(s);
  if (auto p = s.room->pet()) p->check_get_sick("eat", true);
  platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "eat"}});
  auto table = table_of(s);
  if (!table || state_env::random_int(1, 100) > constants::number("trash_probability_on_eat", 15)) return;
  const auto b = table->content_bounds();
  s.room->add_trash(1, {{"x_min", s.room->content_to_local(b.xMin + 10, 0).x},
                        {"x_max", s.room->content_to_local(b.xMax - 10, 0).x}});
}

// The tap drips when it was fixed long enough ago and a draw lets it.
void start_drip(RoomScene& s) {
  if (lib_stats::store().tutorial_mode || s.room->friend_mode) return;
  const Json last = lib_stats::get_game_data("kitchen_sink_last_fix");
  const double delay = constants::number("kitchen_waterdrip_delay", 900);
  const bool due = !last.is_number() || static_cast<double>(state_env::now()) - last.get<double>() > delay;
  if (lib_stats::get_game_data("kitchen_sink_drip") != 1) {
    if (!due || state_env::random_int(1, 100) >= constants::number("kitchen_waterdrip_probability", 25)) return;
    lib_stats::set_game_data("kitchen_sink_drip", 1);
  }
  auto sink = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("sink"));
  if (!sink) return;
  inv::init_waterdrip_particles();
  if (auto e = platform::particles::find_emitter("KIT_E_WATERDRIP")) {
    (*sink->layers)["front"]->insert(e);
    e->x = 0;
    e->y = -60;
    e->loop = true;
    e->start();
  }
  // A touch on the sink fixes the tap.
  if (auto img = sink->item_of("image"); img && !sink->fields.value("tap_listened", false)) {
    sink->listen_touch(img);
    sink->fields["tap_listened"] = true;
  }
  sink->options.callback = [&s](const inv::NodePtr&, const Json&) {
    if (lib_stats::get_game_data("kitchen_sink_drip") != 1) return;
    lib_stats::set_game_data("kitchen_sink_drip", nullptr);
    lib_stats::set_game_data("kitchen_sink_last_fix", state_env::now());
    if (auto e = platform::particles::find_emitter("KIT_E_WATERDRIP")) e->stop();
    platform::input::bus().dispatch("daily_challenge", {{"task", "kitchen_tap_fix"}});
    if (auto p = s.room->pet(); p && p->current_state == "floor")
      platform::input::bus().dispatch("stats_update", {{"action", "fix_sink"}});
  };
}

void build_kitchen(RoomScene& s) {
  auto& room = *s.room;
  if (lib_stats::get_game_data("kitchen_visited", true) != true) {
    s.fields["allow_gift_box"] = false;
    s.fields["disable_ui_rv"] = true;
    inv::debug("WARNING: rv force disabled - first scene run");
  }
  inv::KitchenTableParams tp;
  tp.kind = "kitchen";
  tp.id = room.slot_id("table");
  tp.x = room.scr.C;
  tp.y = room.scr.B - 70;
  tp.group = room.layer("table").get();
  tp.oven_ref = room.item("oven");
  tp.force_disable_rv_item = s.fields.value("disable_ui_rv", false);
  auto oven = std::dynamic_pointer_cast<inv::Furniture>(room.item("oven"));
  tp.oven_callback = [&s](int food_id) {
    auto o = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("oven"));
    if (!o) return;
    inv::oven_add_food(*o, food_id, false);
    o->open(false);
    inv::oven_cook(*o, true);
    lib_stats::set_game_data("oven_food_id", food_id);
    lib_stats::set_game_data("oven_food_smoked", nullptr);
    oven_food_touch(s, o);
    update_food_bag(s);
  };
  tp.eat_callback = [&s](int) { after_meal(s); };
  auto table = inv::new_kitchen_table(std::move(tp));
  table->fields["idx"] = "table";
  (*room.items)["table"] = table;
  if (oven) restore_oven(s, oven);
  if (auto fridge = std::dynamic_pointer_cast<inv::Furniture>(room.item("fridge"))) {
    // The sticker on the main door shows while that door is closed.
    auto note = pd::new_image((*fridge->layers)["front"].get(), "images/home/kitchen/kit_fridge_note.png", 24, 24);
    note->name = "fridge_note";
    note->x = 10;
    note->y = -110;
    (*fridge->items)["note"] = note;
    fridge->on_open = [&s](bool, const inv::NodePtr& part) {
      auto door = std::dynamic_pointer_cast<inv::FurniturePart>(part);
      auto f = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("fridge"));
      if (auto main = f ? std::dynamic_pointer_cast<inv::FurniturePart>(f->item_of("door")) : nullptr)
        if (auto n = f->item_of("note")) {
          n->to_front();
          n->isVisible = !main->opened;
        }
      if (!part || (door && door->name == "door")) open_food_place(s, door ? door->opened : false);
      update_food_bag(s);
    };
  }
  start_drip(s);
}
// The first time the pet is in the kitchen the fridge opens by itself, so
// the table comes in and the pet sits down at it.
void first_visit(RoomScene& s) {
  if (lib_stats::get_game_data("kitchen_visited", true) == true) return;
  if (lib_stats::store().tutorial_mode) return inv::debug("ERROR: check_first_time_room_visit - tutorial mode");
  if (s.room->friend_mode) return inv::debug("ERROR: check_first_time_room_visit - friend mode");
  auto fridge = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("fridge"));
  auto door = fridge ? fridge->item_of("door") : nullptr;
  if (!s.room->pet() || !door) return;
  door->fields["nosing_blocked"] = true;
  fridge->open(true, door);
  door->fields.erase("nosing_blocked");
  lib_stats::set_game_data("kitchen_visited", true, true);
}
}  // namespace

const RoomDef& kitchen_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_kitchen";
    r.room_name = "kitchen";
    r.floor_kind = "kitchen";
    r.tiles = true;
    r.bin = "standing";
    r.slots = {{"carpet", "furniture", 240, 305, "middle"},
               {"shelf", "furniture", 110, 95},
               {"upper_drawer", "furniture", 300, 130},
               {"drawer_left", "furniture", 45, 240},
               {"fridge", "furniture", 130, 240},
               {"sink", "furniture", 225, 240},
               {"oven", "oven", 315, 240},
               {"drawer_right", "furniture", 415, 240}};
    r.light_switch = true;
    r.switch_x = 455;
    r.switch_y = 120;
    r.light_key = "kitchen_lamp_on";
    r.light_default_on = true;
    r.on_build = build_kitchen;
    r.on_pet = [](RoomScene& s) {
      if (auto t = table_of(s)) t->char_obj = s.room->pet();
      first_visit(s);
    };
    return r;
  }();
  return d;
}

}  // namespace home_rooms
