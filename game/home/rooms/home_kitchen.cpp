#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/home/rooms/room_actions.hpp"

#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/home/inventory/kitchen_cooking.hpp"
#include "game/home/inventory/kitchen_props.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"
#include "platform/input/touch.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
using actions::raise;
using actions::gated;
using actions::task;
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
constexpr double kOverlayHoldMs = 750;

using kit::play;

std::shared_ptr<inv::Furniture> furniture(const RoomScene& s, const char* key) {
  return s.room ? std::dynamic_pointer_cast<inv::Furniture>(s.room->item(key)) : nullptr;
}
std::shared_ptr<inv::KitchenFridge> fridge_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::KitchenFridge>(s.room->item("fridge")) : nullptr;
}
bool part_open(const std::shared_ptr<inv::Furniture>& f, const char* part) {
  auto p = f ? std::dynamic_pointer_cast<inv::FurniturePart>(f->item_of(part)) : nullptr;
  return p && p->opened;
}
bool main_door_open(const RoomScene& s) { return part_open(fridge_of(s), "door"); }
bool cupboard_open(const RoomScene& s) { return part_open(furniture(s, "upper_drawer"), "door"); }

void update_food_bag(RoomScene& s);

// --- the oven's and the freezer's food ------------------------------------------------

// The food flies back to where it lay inside, shrinking to its inside size;
// the oven or the freezer door then closes and answers again.
void fly_back(RoomScene& s, const std::shared_ptr<inv::Furniture>& holder, const inv::NodePtr& food, bool freezer) {
  if (!freezer) play("oven_item_letgo");
  const float gx = food->fields.value("global_oven_x", 0.0f), gy = food->fields.value("global_oven_y", 0.0f);
  auto l = food->parent() ? food->parent()->content_to_local(gx, gy) : pd::Vec2{gx, gy};
  std::weak_ptr<inv::Furniture> wh = holder;
  std::weak_ptr<pd::Node> wf = food;
  platform::anim::TransitionParams t;
  t.time = 300;
  t.easing = "outSine";
  t.props = {{"x", l.x}, {"y", l.y}, {"xScale", 0.5}, {"yScale", 0.5}};
  t.on_complete = [&s, wh, wf, freezer](const auto&) {
    s.room->fields.erase("food_move");
    auto h = wh.lock();
    auto f = wf.lock();
    if (!h || !f) return;
    // Mended: just above the inside picture, not beneath everything, where the inside would hide the food.
    inv::put_food_inside(*h, f);
    f->x = f->fields.value("oven_x", 0.0f);
    f->y = f->fields.value("oven_y", 0.0f);
    if (freezer) {
      if (auto d = h->item_of("second_door")) h->open(false, d);
    } else {
      h->open(false);
    }
  };
  s.room->fields["food_move"] = true;
  s.room->add_transition("food_move", food, t);
}

// The pet eats the oven's or the freezer's food: it flies into the mouth,
// the place is emptied and its key cleared.
void eat_held_food(RoomScene& s, const std::shared_ptr<inv::Furniture>& holder, const inv::NodePtr& food,
                   bool freezer) {
  auto p = s.room->pet();
  const int item_id = food->fields.value("item_id", 0);
  play("suck_food");
  raise("open_mouth");
  if (p) p->mute();
  if (!freezer) lib_stats::set_game_data("oven_food_smoked", nullptr);
  pd::Vec2 m{food->x, food->y};
  if (p && p->mouth_point.is_object())
    m = food->parent()->content_to_local(p->mouth_point.value("x", 0.0f), p->mouth_point.value("y", 0.0f) - 3);
  std::weak_ptr<inv::Furniture> wh = holder;
  platform::anim::TransitionParams t;
  t.time = 250;
  t.easing = "inSine";
  t.props = {{"x", m.x}, {"y", m.y}, {"xScale", 0.25}, {"yScale", 0.25}};
  t.on_complete = [&s, wh, item_id, freezer](const auto&) {
    s.room->fields.erase("food_move");
    play("eat_item");
    Json source;
    if (freezer) {
      source = inv::cooked_food_def("done");
    } else if (item_id > 0) {
      source = inv::food_def(item_id);
      if (source.contains("name"))
        platform::input::bus().dispatch("daily_challenge", {{"task", source.value("name", "") + "_eat"}});
    } else {
      source = inv::cooked_food_def("baked");
    }
    if (auto h = wh.lock()) {
      if (auto f = std::dynamic_pointer_cast<inv::KitchenFridge>(h); f && freezer) inv::fridge_add_food(*f, -1);
      else inv::oven_add_food(*h, -1, false);
    }
    lib_stats::set_game_data(freezer ? "fridge_food_id" : "oven_food_id", nullptr);
    raise("eat", {{"effects", inv::meal_effects(source)}});
    platform::input::bus().dispatch("daily_challenge", {{"task", "eat_cooked_food"}});
    platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "eat"}});
    if (!freezer) platform::input::bus().dispatch("mood_override", Json::object());
  };
  s.room->fields["food_move"] = true;
  s.room->add_transition("food_move", food, t);
  if (freezer) platform::input::bus().dispatch("mood_override", Json::object());
}

// The kitchen's drag handler on the oven's and the freezer's food.
bool move_food(RoomScene& s, const std::shared_ptr<inv::Furniture>& holder, bool freezer, const inv::TouchEvent& e) {
  if (home_lib_interface::flags().shop_mode) return true;
  auto food = holder->item_of("food");
  if (!food) return false;
  if (!freezer && (holder->fields.value("is_cooking", false) || !holder->opened)) return false;
  auto p = s.room->pet();
  auto table_layer = s.room->layer("table");
  if (e.phase == "began") {
    if (s.room->fields.value("food_move", false)) return true;
    platform::input::set_focus(food, e.id);
    food->fields["finger"] = e.id;
    food->fields["oven_x"] = food->x;
    food->fields["oven_y"] = food->y;
    const auto c = food->parent()->local_to_content(food->x, food->y);
    table_layer->insert(food);
    const auto l = table_layer->content_to_local(c.x, c.y);
    food->x = l.x;
    food->y = l.y;
    if (auto f = std::dynamic_pointer_cast<inv::KitchenFridge>(holder); f && freezer) inv::fridge_smoke(*f, false);
    else inv::oven_smoke(*holder, false);
    food->fields["global_oven_x"] = c.x;
    food->fields["global_oven_y"] = c.y;
    const auto f = table_layer->content_to_local(e.x, e.y);
    food->fields["move_offset_x"] = f.x - food->x;
    food->fields["move_offset_y"] = f.y - food->y;
    platform::anim::TransitionParams t;
    t.time = 750;
    t.easing = "outElastic";
    t.props = {{"xScale", 1}, {"yScale", 1}};
    // The held food counts as moving until it lies inside again or is eaten,
    // so the other food cannot be picked up meanwhile.
    s.room->fields["food_move"] = true;
    s.room->add_transition("food_move", food, t);
    if (!freezer) play("oven_item_pickup");
    if (p) {
      p->set_eyes_target(food);
      p->mouth_opened = false;
      if (!main_door_open(s) && p->current_state == "floor") s.room->set_cat_for_eating(true, true);
      p->dont_want_it = !lib_stats::health_priority().is_null();
      const auto m = p->local_to_content(p->coords_mouth.value("x", 0.0f), p->coords_mouth.value("y", 0.0f) + 15);
      p->mouth_point = {{"x", m.x}, {"y", m.y}};
    }
    return true;
  }
  if (food->fields.value("finger", std::int64_t{-2}) != e.id) return true;
  // The food as drawn goes to the mouth, not the finger that holds it off its middle.
  const auto near_mouth = [&] {
    if (!p || !p->mouth_point.is_object()) return false;
    const auto c = food->parent() ? food->parent()->local_to_content(food->x, food->y) : platform::display::Vec2{food->x, food->y};
    return std::hypot(c.x - p->mouth_point.value("x", 0.0f), c.y - p->mouth_point.value("y", 0.0f)) < kMouthZone;
  };
  if (e.phase == "moved") {
    const auto f = table_layer->content_to_local(e.x, e.y);
    food->x = f.x - food->fields.value("move_offset_x", 0.0f);
    food->y = f.y - food->fields.value("move_offset_y", 0.0f);
    lib_object_position::check_object_position(food.get());
    if (p && p->current_state == "table") {
      const bool in = near_mouth();
      if (in && !p->mouth_opened) {
        p->mouth_opened = true;
        gated(p->dont_want_it ? "eat_no" : "open_mouth");
      } else if (!in && p->mouth_opened) {
        p->mouth_opened = false;
        gated("idle");
      }
    }
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  food->fields.erase("finger");
  if (!p) {
    fly_back(s, holder, food, freezer);
    return true;
  }
  p->set_eyes_target(nullptr);
  p->reset_eyes();
  if (p->current_state == "table" && near_mouth()) {
    if (!lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "eat"}, {"check_only", true}})) {
      fly_back(s, holder, food, freezer);
    } else if (p->dont_want_it) {
      fly_back(s, holder, food, freezer);
      gated("eat_no");
    } else {
      eat_held_food(s, holder, food, freezer);
    }
  } else {
    fly_back(s, holder, food, freezer);
    raise("idle");
  }
  if (!main_door_open(s) && !(table_of(s) && table_of(s)->shown)) s.room->set_cat_for_eating(false);
  return true;
}

void restore_oven(RoomScene& s, const std::shared_ptr<inv::KitchenOven>& oven) {
  std::weak_ptr<inv::KitchenOven> weak = oven;
  oven->move_food = [&s, weak](const inv::TouchEvent& e) {
    auto o = weak.lock();
    return o && move_food(s, o, false, e);
  };
  const Json saved = lib_stats::get_game_data("oven_food_id");
  if (saved.is_null()) return;
  const bool known = saved.is_number_integer() && (saved.get<int>() == 0 || inv::food_def(saved.get<int>()).is_object());
  // Mended: a saved id that names no food would put nothing anyone can eat into the oven.
  if (!known) {
    inv::debug("kitchen: oven_food_id " + saved.dump() + " names no food; the oven stands empty");
    lib_stats::set_game_data("oven_food_id", nullptr);
    return;
  }
  inv::oven_add_food(*oven, saved.get<int>(), true);
}

void restore_freezer(RoomScene& s, const std::shared_ptr<inv::KitchenFridge>& fridge) {
  std::weak_ptr<inv::KitchenFridge> weak = fridge;
  fridge->move_food = [&s, weak](const inv::TouchEvent& e) {
    auto f = weak.lock();
    return f && move_food(s, f, true, e);
  };
  const Json saved = lib_stats::get_game_data("fridge_food_id");
  if (saved.is_null()) return;
  if (saved != 0) {
    inv::debug("kitchen: fridge_food_id " + saved.dump() + " is no jelly; the freezer stands empty");
    lib_stats::set_game_data("fridge_food_id", nullptr);
    return;
  }
  inv::fridge_add_food(*fridge, 0, inv::cooked_food_def("done"));
}

// --- the cooking road --------------------------------------------------------------------

void stop_oven_hint(RoomScene& s) { s.room->cancel_timer("oven_hint"); }

void add_uncooked_food(RoomScene& s, bool show, const std::string& overlay = "") {
  if (!show) {
    stop_oven_hint(s);
    s.room->destroy_item("unbaked_bread");
    return;
  }
  auto table = table_of(s);
  if (!table) return;
  s.room->destroy_item("unbaked_bread");
  const bool bread = overlay == "baking_scene";
  inv::DoughParams dp;
  dp.item_def = inv::cooked_food_def(bread ? "unbaked" : "undone");
  dp.pos_x = table->x;
  dp.pos_y = table->y + 12;
  dp.group = s.room->layer("table").get();
  std::shared_ptr<inv::Furniture> target = bread ? furniture(s, "oven") : fridge_of(s);
  dp.target = target;
  dp.target_part = bread ? "door" : "second_door";
  dp.began_callback = [&s](const inv::NodePtr& pic) {
    stop_oven_hint(s);
    if (auto p = s.room->pet()) p->set_eyes_target(pic);
  };
  dp.ended_callback = [&s](const inv::NodePtr&) {
    if (auto p = s.room->pet()) {
      p->set_eyes_target(nullptr);
      p->reset_eyes();
    }
  };
  dp.oven_callback = [&s, bread] {
    if (bread) {
      if (auto oven = furniture(s, "oven")) {
        inv::oven_add_food(*oven, 0, false);
        oven->open(false);
        inv::oven_cook(*oven, true);
      }
      lib_stats::set_game_data("oven_food_id", 0);
      lib_stats::set_game_data("oven_food_smoked", nullptr);
      if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_bread_boss", 1);
    } else if (auto f = fridge_of(s)) {
      inv::fridge_add_food(*f, 0, inv::cooked_food_def("done"));
      if (auto d = f->item_of("second_door")) f->open(false, d);
      inv::fridge_cook(*f);
      lib_stats::set_game_data("fridge_food_id", 0);
    }
    // The dough's own transition is running this: it goes after it.
    s.room->add_timer("remove_dough", 0, [&s](auto&) { add_uncooked_food(s, false); });
    raise("start_cooking");
  };
  raise("finish_cooking");
  auto dough = inv::new_unbaked_bread(std::move(dp));
  (*s.room->items)["unbaked_bread"] = dough;
  if (auto cup = furniture(s, "upper_drawer")) cup->fields["is_full"] = false;
  // Where the raw food goes: the target opens at 1000 ms, shuts at 1300 ms
  // and opens again at 1600 ms.
  std::weak_ptr<inv::Furniture> wt = target;
  const std::string part = bread ? "door" : "second_door";
  auto toggle = [wt, part](bool force_open) {
    auto t = wt.lock();
    auto d = t ? std::dynamic_pointer_cast<inv::FurniturePart>(t->item_of(part)) : nullptr;
    if (!d) return;
    t->open(force_open ? true : !d->opened, d);
  };
  s.room->add_timer("oven_hint", 1000, [&s, toggle](auto&) {
    toggle(true);
    s.room->add_timer("oven_hint", 300, [toggle](auto&) { toggle(false); }, 2);
  });
}

std::shared_ptr<inv::BakingItem> baking_item(const RoomScene& s, int i) {
  return std::dynamic_pointer_cast<inv::BakingItem>(s.room->item("baking_item_" + std::to_string(i)));
}

void open_overlay_later(RoomScene& s, const std::shared_ptr<inv::BakingItem>& item) {
  // Every finger goes to the room until the overlay opens, so one laid
  // tray opens one overlay.
  platform::input::set_focus(s.room, -1);
  s.room->fields["holding_touches"] = true;
  const std::string type = item->baking_type;
  s.room->add_timer("show_overlay", kOverlayHoldMs, [&s, type](auto&) {
    s.room->fields.erase("holding_touches");
    platform::input::set_focus(nullptr, -1);
    home_lib_interface::show_cooking_scene(true, std::nullopt, type);
    raise("off_screen");
  });
}

void cancel_overlay(RoomScene& s) {
  s.room->cancel_timer("show_overlay");
  if (s.room->fields.value("holding_touches", false)) platform::input::set_focus(nullptr, -1);
  s.room->fields.erase("holding_touches");
}

void add_baking_objects(RoomScene& s, bool show, bool keep_pet = false) {
  auto table = table_of(s);
  auto cup = furniture(s, "upper_drawer");
  if (!s.room->fields.value("is_baking_loaded", false) && table && cup) {
    s.room->fields["is_baking_loaded"] = true;
    for (int i = 1; i <= 2; ++i) {
      inv::BakingItemParams bp;
      bp.index = i;
      bp.closet_pos = {cup->x, cup->y};
      bp.table_pos = {table->x, table->y};
      bp.group = s.room->layer("middle").get();
      bp.park_callback = [&s](const std::string& phase, const inv::NodePtr& item) {
        if (phase == "start") {
          s.room->layer("table")->insert(item);
          cancel_overlay(s);
          if (auto p = s.room->pet()) p->set_eyes_target(item);
        } else {
          s.room->layer("middle")->insert(item);
        }
      };
      bp.ended_callback = [&s](const inv::NodePtr& node) {
        auto item = std::dynamic_pointer_cast<inv::BakingItem>(node);
        auto t = table_of(s);
        if (!item || !t) return;
        const bool on_table =
            item->y > t->y || (std::abs(item->x - t->x) < 100 && std::abs(item->y - t->y) < 70);
        if (on_table) {
          item->park("table");
          open_overlay_later(s, item);
        } else {
          item->park("closet");
        }
        if (auto p = s.room->pet()) {
          p->set_eyes_target(nullptr);
          p->reset_eyes();
        }
      };
      if (auto it = inv::new_baking_item(std::move(bp))) {
        it->isVisible = false;
        (*s.room->items)[it->name] = it;
      }
    }
  }
  auto p = s.room->pet();
  if (show) {
    if (p) p->special_mode = "cooking";
    for (int i = 1; i <= 2; ++i)
      if (auto it = baking_item(s, i)) it->isVisible = true;
    return;
  }
  if (!keep_pet) {
    if (p) p->special_mode.clear();
    raise("idle");
    if (!cupboard_open(s) && !main_door_open(s)) s.room->set_cat_for_eating(false);
  }
  for (int i = 1; i <= 2; ++i)
    if (auto it = baking_item(s, i)) {
      it->isVisible = false;
      it->reset_position();
    }
  cancel_overlay(s);
  add_uncooked_food(s, false);
  if (cup) cup->fields["is_full"] = true;
}

void cupboard_touched(RoomScene& s) {
  auto table = table_of(s);
  if (s.room->friend_mode || !table) return;
  const bool open = cupboard_open(s);
  table->char_obj = s.room->pet();
  table->show(open);
  add_baking_objects(s, open);
  if (open) {
    gated("open_fridge");
    s.room->set_cat_for_eating(true);
    table->hide_food_items();
    if (auto f = fridge_of(s); f && f->check_opened()) {
      f->open(false);
      update_food_bag(s);
    }
  } else {
    s.room->set_cat_for_eating(false);
  }
}

void set_cooked_food(RoomScene& s, bool success, const std::string& overlay) {
  if (!s.room) return;
  auto cup = furniture(s, "upper_drawer");
  if (success) {
    if (cupboard_open(s)) add_baking_objects(s, false, true);
    add_uncooked_food(s, true, overlay);
    return;
  }
  if (cupboard_open(s) && cup) {
    cup->open(false, cup->item_of("door"));
    add_baking_objects(s, false);
  }
  if (auto t = table_of(s); t && t->shown) t->show(false);
  // Mended: the pet leaves the table even when the cupboard was already shut.
  if (!main_door_open(s)) s.room->set_cat_for_eating(false);
}

// After a floor or wall touch the fridge, the cupboard and the table close.
void close_food_places(RoomScene& s) {
  if (auto f = fridge_of(s); f && f->check_opened()) {
    f->open(false);
    update_food_bag(s);
  }
  if (auto cup = furniture(s, "upper_drawer"); cup && cupboard_open(s)) {
    cup->open(false, cup->item_of("door"));
    add_baking_objects(s, false);
  }
  if (auto t = table_of(s); t && t->shown) t->show(false);
  if (auto p = s.room->pet(); p && p->current_state == "table") s.room->set_cat_for_eating(false);
}

// The food bag in the fridge tells whether the table has foods; the
// HUD's food-shop shortcuts show beside the open fridge.
void update_food_bag(RoomScene& s) {
  auto fridge = fridge_of(s);
  if (!fridge) return;
  auto table = table_of(s);
  const std::size_t count = table ? table->food_table.size() : 0;
  inv::fridge_set_food_bag(*fridge, s.room->friend_mode || count > 0 ? "full" : "empty");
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

std::shared_ptr<inv::KitchenSink> sink_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::KitchenSink>(s.room->item("sink")) : nullptr;
}

// The tap drips when it was fixed long enough ago and a draw lets it.
void start_drip(RoomScene& s) {
  if (lib_stats::store().tutorial_mode || s.room->friend_mode) return;
  const auto last = lib_stats::game_data_time("kitchen_sink_last_fix");
  const double delay = constants::number("kitchen_waterdrip_delay", 900);
  const bool due = !last || static_cast<double>(state_env::now()) - *last > delay;
  if (lib_stats::get_game_data("kitchen_sink_drip") != 1) {
    if (!due || state_env::random_int(1, 100) >= constants::number("kitchen_waterdrip_probability", 25)) return;
    lib_stats::set_game_data("kitchen_sink_drip", 1);
  }
  if (auto sink = sink_of(s)) sink->drip(true);
}

void tap_fixed(RoomScene& s) {
  lib_stats::set_game_data("kitchen_sink_drip", nullptr);
  lib_stats::set_game_data("kitchen_sink_last_fix", state_env::now());
  task("kitchen_tap_fix");
  if (auto p = s.room->pet(); p && p->current_state == "floor") raise("fix_sink");
}

// A drawer part just opened counts for the pet and the daily challenge.
void drawer_touched(RoomScene& s, const std::string& side, const inv::NodePtr& target) {
  auto part = std::dynamic_pointer_cast<inv::FurniturePart>(target);
  if (!part || !part->opened) return;
  if (auto p = s.room->pet(); p && p->current_state == "floor") raise("open_drawer");
  task("open_drawers", {{"subtask", "open_" + side + "_kitchen_" + part->name}});
}

// The pots and tools on the shelf and the teapot on the oven.
void build_props(RoomScene& s) {
  auto& room = *s.room;
  auto shelf = room.item("shelf");
  const float sx = shelf ? shelf->x : 130, sy = shelf ? shelf->y : 95;
  // On the shelf, beneath whatever of the back layer was built after it.
  auto back = room.layer("back");
  auto on_shelf = [&](const inv::NodePtr& n) {
    const auto& kids = back->children();
    std::size_t at = kids.size();
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (kids[i] == shelf) at = i + 1;
    back->insert(at, n);
  };
  inv::PropParams pp;
  pp.x = sx;
  pp.y = sy - 20;
  pp.group = room.layer("back").get();
  auto pots = inv::new_kitchen_pots(pp);
  on_shelf(pots);
  (*room.items)["pots"] = pots;
  inv::PropParams tp;
  tp.x = sx;
  tp.y = sy + 5;
  tp.group = room.layer("back").get();
  tp.callback = [&s] {
    play("cutlery");
    if (auto p = s.room->pet(); p && p->current_state == "floor") gated("touch_cutlery");
    task("cutlery_swing");
  };
  auto tools = inv::new_kitchen_tools(tp);
  on_shelf(tools);
  (*room.items)["tools"] = tools;
  auto oven = room.item("oven");
  inv::PropParams kp;
  kp.x = (oven ? oven->x : 45) - 15;
  kp.y = (oven ? oven->y : 240) - 100;
  kp.group = room.layer("middle").get();
  kp.callback = [] {
    play("tea_steam");
    task("teapot_touch");
  };
  (*room.items)["teapot"] = inv::new_kitchen_teapot(kp);
}

void build_kitchen(RoomScene& s) {
  auto& room = *s.room;
  s.fields["is_first_run"] = lib_stats::get_game_data("kitchen_visited", true) != true;
  if (s.fields["is_first_run"] == true) {
    s.fields["allow_gift_box"] = false;
    s.fields["disable_ui_rv"] = true;
    inv::debug("WARNING: rv force disabled - first scene run");
  }
  inv::KitchenTableParams tp;
  tp.kind = "kitchen";
  tp.id = room.slot_id("table");
  tp.x = room.scr.cx;
  tp.y = 240;
  tp.group = room.layer("table").get();
  tp.oven_ref = room.item("oven");
  tp.force_disable_rv_item = s.fields.value("is_first_run", false);
  auto oven = std::dynamic_pointer_cast<inv::KitchenOven>(room.item("oven"));
  tp.oven_callback = [&s](int food_id) {
    auto o = std::dynamic_pointer_cast<inv::Furniture>(s.room->item("oven"));
    update_food_bag(s);
    if (!o) return;
    inv::oven_add_food(*o, food_id, false);
    o->open(false);
    inv::oven_cook(*o, true);
    lib_stats::set_game_data("oven_food_id", food_id);
    lib_stats::set_game_data("oven_food_smoked", nullptr);
  };
  tp.eat_callback = [&s](int) { after_meal(s); };
  // Edit mode changed the table's picture: its foods go until it is laid out again.
  tp.edit_callback = [&s](const Json&) {
    if (auto t = table_of(s)) t->hide_food_items();
  };
  auto table = inv::new_kitchen_table(std::move(tp));
  table->fields["idx"] = "table";
  (*room.items)["table"] = table;
  if (oven) restore_oven(s, oven);
  if (auto fridge = std::dynamic_pointer_cast<inv::KitchenFridge>(room.item("fridge"))) {
    std::weak_ptr<inv::KitchenFridge> wf = fridge;
    // The fridge's own answer (sticker, freezer smoke) first, then the kitchen's.
    fridge->on_open = [&s, wf, own = fridge->on_open](bool opened, const inv::NodePtr& part) {
      if (own) own(opened, part);
      auto f = wf.lock();
      if (!f) return;
      auto door = std::dynamic_pointer_cast<inv::FurniturePart>(part);
      auto main = std::dynamic_pointer_cast<inv::FurniturePart>(f->item_of("door"));
      if (!part || (door && door->name == "door")) {
        stop_oven_hint(s);
        const bool open = main && main->opened;
        if (!s.room->friend_mode && open && cupboard_open(s)) {
          if (auto cup = furniture(s, "upper_drawer")) cup->open(false, cup->item_of("door"));
          // The pet takes off its cooking outfit; the open main door keeps it at the table.
          add_baking_objects(s, false);
        }
        // A friend's fridge opens and closes without the table. The open
        // cupboard shuts the fridge as it opens: the table and the pet at it
        // then stay for the cupboard's trays.
        if (!s.room->friend_mode && (open || !cupboard_open(s))) open_food_place(s, open);
        update_food_bag(s);
        if (f->opened) gated("open_fridge");
      }
    };
    restore_freezer(s, fridge);
  }
  build_props(s);
  // The sink and the oven stand above the drawers' opened parts; the fridge
  // and the cupboard, built after them, stay above those.
  for (const char* name : {"sink", "oven", "fridge", "upper_drawer"})
    if (auto n = room.item(name)) n->to_front();
  if (auto cup = furniture(s, "upper_drawer")) {
    cup->fields["is_full"] = true;
    // A friend's cupboard is shown empty.
    if (room.friend_mode) {
      cup->options.no_inside = true;
      cup->destroy_item("inside");
    }
    if (!room.friend_mode) {
      inv::add_upper_drawer_band(*cup);
      // A new variant rebuilds the doors over the band.
      std::weak_ptr<inv::Furniture> wc = cup;
      cup->on_set = [wc] {
        if (auto c = wc.lock(); c && c->item_of("band")) c->item_of("band")->to_front();
      };
    }
    cup->options.callback = [&s](const inv::NodePtr&, const Json&) { cupboard_touched(s); };
  }
  if (oven) oven->options.callback = [&s](const inv::NodePtr&, const Json&) { stop_oven_hint(s); };
  if (auto sink = sink_of(s)) sink->fix_callback = [&s] { tap_fixed(s); };
  for (const char* side : {"left", "right"})
    if (auto d = furniture(s, side[0] == 'l' ? "drawer_left" : "drawer_right"))
      d->options.callback = [&s, side](const inv::NodePtr& target, const Json&) { drawer_touched(s, side, target); };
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
  // Mended: the touch would shut a door that is already open.
  if (auto part = std::dynamic_pointer_cast<inv::FurniturePart>(door); part && part->opened) return;
  // As if the player had touched the main door, but finding no prize.
  door->fields["nosing_blocked"] = true;
  inv::TouchEvent e;
  e.phase = "began";
  e.target = door;
  fridge->touch(e);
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
    r.pet_x = 260;  // 20 px right of the centre
    r.pet_y = 289;
    r.gift_box_x = 430;
    r.bin = "standing";
    // Along the floor line: the oven at the left end, the left drawer under
    // the shelf, the sink, the bin, the right drawer and the fridge at the
    // right end.
    r.slots = {{"carpet", "furniture", 240, 305, "middle"},
               {"shelf", "furniture", 130, 95},
               {"oven", "oven", 45, 240, "middle"},
               {"drawer_left", "furniture", 130, 240, "middle"},
               {"sink", "sink", 225, 240, "middle"},
               {"drawer_right", "furniture", 355, 240, "middle"},
               {"fridge", "fridge", 435, 240, "middle"},
               {"upper_drawer", "furniture", 300, 130, "middle"}};
    r.bin_x = 292;
    // The shelf and the upper cupboard hang high: their sticks hang down,
    // with their bars and lock lines below them, clear of edit mode's shop
    // tabs. The table, no slot of the room's list, has its stick on its top;
    // the carpet's stands at its right end, clear of the table over it; the
    // bars of the oven and the fridge, at the ends, keep inside the screen.
    r.edit_exceptions = {{"shelf", {{"x", -20}, {"y", -33}, {"r", true}}},
                         {"upper_drawer", {{"x", 15}, {"y", -55}, {"r", true}}},
                         {"table", {{"x", -60}, {"y", 10}}},
                         {"carpet", {{"x", 95}, {"y", -5}}},
                         {"oven", {{"x", 0}, {"y", -30}, {"offset_x", 12}}},
                         {"fridge", {{"x", 0}, {"y", -30}, {"offset_x", -30}}}};
    r.light_switch = true;
    r.switch_x = 205;
    r.switch_y = 120;
    r.light_key = "kitchen_lamp_on";
    r.light_default_on = true;
    r.on_build = build_kitchen;
    r.on_pet = [](RoomScene& s) {
      if (auto t = table_of(s)) t->char_obj = s.room->pet();
      first_visit(s);
    };
    r.floor_tap = [](RoomScene& s, const inv::TouchEvent& e) {
      if (s.room->friend_mode || e.phase != "began") return true;
      if (e.y >= 245) {
        if (auto p = s.room->pet(); p && p->current_state == "floor") p->walk_to(s.room->content_to_local(e.x, e.y).x);
        close_food_places(s);
      }
      return true;
    };
    r.wall_tap = [](RoomScene& s, const inv::TouchEvent& e) {
      if (!s.room->friend_mode && e.phase == "began") close_food_places(s);
      return true;
    };
    r.on_edit = [](RoomScene& s, bool on) {
      // The small objects are no slot objects: edit mode switches them here.
      if (auto pots = std::dynamic_pointer_cast<inv::KitchenPots>(s.room->item("pots"))) pots->enable(!on);
      if (auto tools = std::dynamic_pointer_cast<inv::KitchenTools>(s.room->item("tools"))) tools->enable(!on);
      if (auto teapot = std::dynamic_pointer_cast<inv::KitchenTeapot>(s.room->item("teapot"))) teapot->enable(!on);
      auto t = table_of(s);
      if (on) {
        if (auto tools = std::dynamic_pointer_cast<inv::KitchenTools>(s.room->item("tools"))) tools->swing(false);
        // Mended: the fridge and the cupboard close before the table slides in, as closed after it they slide away its stick.
        close_food_places(s);
        if (t && !t->shown) t->show(true);
        if (t) t->hide_food_items();
        if (cupboard_open(s)) add_baking_objects(s, false);
      } else if (t && t->shown) {
        t->show(false);
      }
    };
    r.on_destroy = [](RoomScene& s) { cancel_overlay(s); };
    r.scene_functions = [](RoomScene& s) {
      // The shop covers the room: the tap is quiet meanwhile.
      s.functions["on_start_shop_mode"] = [&s](const Json&) {
        if (auto sink = sink_of(s); sink && sink->is_dripping) sink->drip(false);
        return Json();
      };
      s.functions["on_end_shop_mode"] = [&s](const Json&) {
        if (!s.room || home_lib_interface::flags().edit_mode) return Json();
        if (auto t = table_of(s); t && t->shown) {
          if (!cupboard_open(s)) {
            t->init_food_items();
            s.room->set_cat_for_eating(true);
          } else {
            add_baking_objects(s, true);
          }
        }
        update_food_bag(s);
        if (lib_stats::get_game_data("kitchen_sink_drip") == 1) start_drip(s);
        return Json();
      };
      s.functions["set_cooked_food"] = [&s](const Json& a) {
        if (a.is_object()) set_cooked_food(s, a.value("success", false) == true, a.value("scene", ""));
        return Json();
      };
      // A speech bubble asking for cooking opens the upper cupboard.
      s.functions["on_bbl_speech"] = [&s](const Json& a) {
        if (!a.is_object() || !a.contains("set_cooking") || !s.room || !s.room->pet()) return Json(false);
        auto cup = furniture(s, "upper_drawer");
        auto door = cup ? cup->item_of("door") : nullptr;
        if (!door || cupboard_open(s)) return Json(false);
        inv::TouchEvent e;
        e.phase = "began";
        e.target = door;
        cup->touch(e);
        return Json(true);
      };
    };
    return r;
  }();
  return d;
}

}  // namespace home_rooms
