// The hall's room object: its layers and props in their order, the pet on the
// floor's curve and on the waiting chairs, the change to a treatment, the
// vending machine's saved state, a just-brewed potion handed to the table,
// and the receptionist.
#include "game/hospital/reception_room.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/hospital/potion.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_reception {

namespace pd = platform::display;
namespace inv = home_lib_inventory;
using platform::input::bus;

namespace {

// The slot owns the room, which therefore lives at least until set_current_room puts another one,
// or null, in its place.
ReceptionRoomPtr& room_slot() {
  static ReceptionRoomPtr r;
  return r;
}

// build adds the layers in this order. The receptionist comes after the pet's layer and before the
// front one that holds her desk, so moving an entry can change what covers what.
const char* const kLayers[] = {"back",  "middle", "lights", "character", "receptionist", "front",
                               "table", "drag",   "darkness", "interface", "edit_buttons"};

// The looks of the hall's other characters by name.
Json extra_look(const std::string& name) {
  // Other names get null, which add_extra_character hands on unchanged as custom_skin_data.
  if (name == "receptionist")
    return {{"color", 2}, {"eyes_color", 4}, {"clothes", 106}, {"phone", 6},
            {"hair", 2},  {"hair_color", 24}, {"bottom", 18},  {"shoes", 43}};
  return nullptr;
}

}  // namespace

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("HOSPITAL_RECEPTION", message);
}

ReceptionRoomPtr current_room() { return room_slot(); }
void set_current_room(ReceptionRoomPtr room) { room_slot() = std::move(room); }

CharacterPtr pet_of(const ReceptionRoom& room) { return room.pet(); }

// Needs a shared_ptr that already owns the room, so it can't be used from a constructor. build
// relies on it and has to run after make_shared.
std::shared_ptr<ReceptionRoom> ReceptionRoom::self() {
  return std::static_pointer_cast<ReceptionRoom>(shared_from_this());
}

// Matches the scene name exactly: "hospital_head" gives {-180, 380, false}, while a name not in
// the table, the empty one included, gives {210, 115, true}. A new treatment scene without a row
// of its own gets that default.
ReturnPosition return_position(const std::string& previous) {
  struct Row {
    const char* scene;
    ReturnPosition at;
  };
  static const Row rows[] = {{"hospital_fever", {600, -400, false}},  {"hospital_stomach", {100, 200, true}},
                             {"hospital_head", {-180, 380, false}},   {"hospital_tail", {-500, 735, false}},
                             {"hospital_eye", {-800, 995, false}},    {"hospital_potions", {-650, 850, false}}};
  for (const auto& r : rows)
    if (previous == r.scene) return r.at;
  return {210, 115, true};
}

// The pet's range reaches 918 to either side of the middle, and its left end is 100 inside the
// start of floor and wall at C - 1018. With a content width of 480, C is 240 and the range runs
// from -678 to 1158.
ReceptionRoomPtr new_reception_room() {
  auto room = std::make_shared<ReceptionRoom>();
  const float C = pd::stage().metrics().contentWidth / 2;
  inv::RoomParams p;
  p.room_name = "hospital_reception";
  p.width = kHallWidth;
  p.char_min_x = C - 918;
  p.char_max_x = C + 918;
  p.no_dirt = p.no_rat = true;
  inv::init_extended_room(*room, p);
  room->name = "hospital_reception";
  // Set before build, which starts the frame listener that calls calc_character_y.
  room->def_character_y = Json::array({{{"x_start", -328}, {"x_end", 122}, {"y_offset", -30}, {"change_dist", 100}}});
  room->build();
  return room;
}

// The order matters: layers come before the props that go into them, the coins desk and vending
// machine before their saved state, the potions table and potion desk before a brewed potion is
// delivered, and the receptionist before her animation.
void ReceptionRoom::build() {
  const float C = scr.cx;
  for (const char* l : kLayers) add_layer(l);
  // The hooks are stored in the room and hold it weakly; with a shared pointer the room would own
  // itself and not be freed.
  std::weak_ptr<ReceptionRoom> weak = self();
  reset_character = [weak](const Json&) {
    if (auto r = weak.lock()) r->stand_pet();
  };
  put_on_sofa = [weak](bool silent) {
    auto r = weak.lock();
    return r && r->seat_pet(silent);
  };
  on_add_scene_char_hook = [weak](bool added) {
    if (auto r = weak.lock()) r->restore_pet(added);
  };
  // By now vending_machine_items is filled, so load_save_vending_machine_items takes its saving
  // branch here.
  on_destroy_scene = [weak] {
    if (auto r = weak.lock()) {
      r->start(false);
      r->load_save_vending_machine_items();
    }
  };

  auto back = layer("back"), front = layer("front"), middle = layer("middle");
  BackdropParams fp;
  fp.x = C - 1018;
  fp.y = 346.5f;
  fp.width = kHallWidth;
  fp.height = 128;
  fp.group = back.get();
  // The tap is converted from screen to room coordinates, since the camera shifts the hall. Taps
  // above y 215, where the doors are placed, are ignored, as are taps while the pet is seated or
  // in the air.
  fp.callback = [weak](const TouchEvent& e) {
    auto r = weak.lock();
    if (!r || r->friend_mode) return;
    auto pet = r->pet();
    if (!pet) return;
    const auto local = r->content_to_local(e.x, e.y);
    if (pet->current_state == "floor" && local.y >= 215) pet->walk_to(local.x);
  };
  (*items)["floor"] = new_reception_floor(fp);
  BackdropParams wp;
  wp.x = C - 1018;
  wp.y = -20;
  wp.group = back.get();
  (*items)["wall"] = new_reception_wall(wp);
  const auto& doors = hospital_doors_def();
  // The names count from 1, and doorway_at looks the doors up by them.
  for (std::size_t i = 0; i < doors.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    (*items)["door_" + n] = new_door(doors[i], doors[i].x, 215, back.get());
    (*items)["light_" + n] = new_door_light(doors[i].x, 74, back.get());
  }
  (*items)["window"] = new_reception_window(297, 89, back.get());
  (*items)["chairs"] = new_chairs(296, 246.5f, back.get());
  (*items)["clock"] = new_clock(-104, 87, back.get());
  (*items)["bulletin_board"] = new_bulletin_board(-663, 111, back.get());
  (*items)["bonsai"] = new_bonsai(1195, 143, back.get());
  (*items)["accesories_desk"] = new_accesories_desk(-599, 344, front.get());
  (*items)["accesories_bin"] = new_accesories_bin(-540, 243, back.get());
  (*items)["water_cooler"] = new_water_cooler(-448, 246, back.get());
  (*items)["reception_desk"] = new_reception_desk(-103, 354.5f, front.get());
  (*items)["waiting_desk"] = new_waiting_desk(322, 344, front.get(), *this);
  (*items)["coins_desk"] = new_coins_desk(718, 246, middle.get());
  (*items)["vending_machine"] = new_vending_machine(597, 246, back.get());
  // This first call loads. It finds the coins desk and the machine by name, so both must be in
  // items already; the list it fills is what load_saved gets just below.
  load_save_vending_machine_items();
  if (auto m = std::dynamic_pointer_cast<VendingMachine>(item("vending_machine")))
    m->load_saved(*vending_machine_items);
  (*items)["tissue_shelf"] = new_tissue_shelf(718, 134, back.get());
  (*items)["potion_desk"] = hospital_potions::new_potion_desk(952, 246, back.get());
  (*items)["watering_can_desk"] = new_watering_can_desk(1135, 345, front.get(), *this);
  inv::KitchenTableParams tp;
  tp.kind = "hospital";
  tp.id = 1;
  tp.x = 877;
  tp.y = 271;
  tp.group = front.get();
  auto table = inv::new_kitchen_table(tp);
  if (table) {
    table->name = "potions_table";
    table->game = std::static_pointer_cast<inv::Room>(shared_from_this());
    (*items)["potions_table"] = table;
    table->show(true, {}, true);
    // Mended: the table's picture swallowed the floor taps over it, so the pet (whom alone the view follows) could
    // not be walked past it to the head's, the tail's and the eye's doors.
    if (auto it = table->items->find("table"); it != table->items->end() && it->second) it->second->clear_listeners();
  }
  check_cooked_potion();
  ExtraCharacterParams rp;
  rp.name = "receptionist";
  rp.cant_walk = true;
  rp.layer = "receptionist";
  // Placed from the reception desk at (-103, 354.5): 35 to the left and 55 up gives (-138, 299.5).
  rp.x = -103 - 35;
  rp.y = 354.5f - 55;
  rp.events_sound_channel = 31;
  rp.events_sound_pitch = 1.2;
  rp.events_sound_volume = 0.9;
  rp.ringtone_id = 1;
  add_extra_character(rp);
  // The hall is no home room: the next start opens the game's first room.
  lib_stats::set_game_data("room", nullptr);
  receptionist("idle");
  start(true);
  enable(true);
}

// Passes the switch on to props and furniture; nodes of other kinds are left as they are.
void ReceptionRoom::enable(bool on) {
  enabled = on;
  if (!items) return;
  for (auto& [key, node] : *items)
    if (auto p = std::dynamic_pointer_cast<Prop>(node)) p->enable(on);
    else if (auto t = std::dynamic_pointer_cast<inv::FurnitureObject>(node)) t->enable(on);
}

// Switches the listener that keeps the pet on the floor's curve. The old one is removed first, so
// calling start(true) twice leaves one listener, not two.
void ReceptionRoom::start(bool on) {
  if (curve_listener_) bus().remove(curve_listener_);
  curve_listener_ = 0;
  started = on;
  if (!on) return;
  std::weak_ptr<ReceptionRoom> weak = self();
  curve_listener_ = bus().add("enterFrame", [weak](const Json&) {
    auto r = weak.lock();
    auto p = r ? r->pet() : nullptr;
    // Skipped while the pet is off the floor or under "posy_reset", so that the curve doesn't
    // overwrite a height set elsewhere.
    if (p && p->current_state == "floor" && !(p->transitions && p->transitions->count("posy_reset")))
      r->calc_character_y();
    return false;
  });
}

void ReceptionRoom::super_on_destroy() {
  // The hall keeps none of the home rooms' clean-up: its camera stops, its
  // timers and items go with the display object.
  start_camera(false);
  start(false);
}

// --- the pet on the chairs ------------------------------------------------------------------

bool ReceptionRoom::seat_pet(bool silent) {
  // Seats the pet and reports whether it could; without a pet or chairs nothing changes. stand_pet
  // is the way back.
  auto pet = this->pet();
  auto chairs = item("chairs");
  if (!pet || !chairs) return false;
  pet->walk_to(std::nullopt);
  std::string clip = "hospital_s_idle";
  const Json disease = lib_stats::health_priority();
  // An illness may name its own sitting clip. Failing that, "_sit" is added to its usual one, so
  // an "animation" of "cough" plays "cough_sit". With neither, or with no illness, the default
  // stays.
  if (disease.is_object()) {
    if (disease.contains("animation_sit") && disease["animation_sit"].is_string())
      clip = disease["animation_sit"].get<std::string>();
    else if (disease.contains("animation") && disease["animation"].is_string())
      clip = disease["animation"].get<std::string>() + "_sit";
  }
  lib_stats::dispatchEvent({{"action", "hospital_sofa_drop"},
                            {"animation", {{"anim_name", clip}, {"to_setup", true}}},
                            {"speak", !silent}},
                           true);
  const float off = seat_offset(pet->x - chairs->x);
  // Cancelled before the new place is set, so that it can't go on moving a seated pet.
  pet->cancel_transition("posy_reset");
  layer("character")->insert(pet);
  // The pet sits 15 from the base, on the side given by the sign of its xScale. With the chairs at
  // x 296 and a seat offset of 0 that is 311 for a positive xScale and 281 for a negative one.
  pet->char_flip_base = chairs->x + off;
  pet->char_flip_offset = 15;
  const float d = pet->xScale < 0 ? -1.f : 1.f;
  pet->current_state = "sofa";
  pet->x = *pet->char_flip_base + 15 * d;
  pet->y = chairs->y - 35;
  pet->xScale = 0.8f * d;
  pet->yScale = 0.8f;
  pet->set_char_shadow("show", false);
  pet->mute();
  pet->fix_camera = true;
  if (auto* s = sounds::manager()) s->play_sound("act_sofa_1");
  return true;
}

// Brings the pet back to full size with its facing kept, so an xScale of -0.8 becomes -1. It also
// sets y to original_y, so a caller that wants another place must set it afterwards, as
// character_touch does.
void ReceptionRoom::stand_pet() {
  auto pet = this->pet();
  if (!pet) return;
  pet->xScale = pet->xScale < 0 ? -1.f : 1.f;
  pet->yScale = 1;
  pet->y = pet->original_y;
  layer("character")->insert(pet);
  pet->set_char_flip(true);
  pet->set_follow_eyes(true);
  pet->set_char_touch(true);
  pet->set_char_shadow("show", true);
  pet->current_state = "floor";
  pet->char_flip_offset.reset();
  pet->char_flip_base.reset();
}

// Takes a screen point and compares it with the bounds of each door's "inside" part, edges
// included. A door without that part is skipped, and where two overlap the lower number wins.
std::shared_ptr<Door> ReceptionRoom::doorway_at(float x, float y) const {
  for (int n = 1; n <= 5; ++n) {
    auto it = items->find("door_" + std::to_string(n));
    auto door = it == items->end() ? nullptr : std::dynamic_pointer_cast<Door>(it->second);
    if (!door || !door->items || !door->items->count("inside") || !door->items->at("inside")) continue;
    const auto b = door->items->at("inside")->content_bounds();
    if (x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax) return door;
  }
  return nullptr;
}

bool ReceptionRoom::character_touch(const Json& e) {
  auto pet = this->pet();
  const std::string phase = e.value("phase", "");
  const float tx = e.value("x", 0.f), ty = e.value("y", 0.f);
  // Mended: standing before a door the pet covers most of its doorway, so a tap there never reached the door; the
  // door takes it when the finger lifts, and a drag upwards still lifts her.
  if (!friend_mode && pet && pet->current_state == "floor") {
    if (phase == "began") {
      door_tap_ = doorway_at(tx, ty);
      door_tap_start_ = e;
    } else if (phase == "ended" || phase == "cancelled") {
      auto door = door_tap_.lock();
      door_tap_.reset();
      const float sx = door_tap_start_.value("x", tx), sy = door_tap_start_.value("y", ty);
      // A finger that has moved by (6, 8) is exactly 10 away and still counts as a tap. The door
      // then gets a "began" at the first touch point, though the finger has already lifted.
      if (door && phase == "ended" && std::hypot(tx - sx, ty - sy) <= 10) {
        TouchEvent tap;
        tap.phase = "began";
        tap.x = sx;
        tap.y = sy;
        tap.id = e.value("id", std::int64_t{-1});
        door->touch(tap);
      }
    }
    return false;
  }
  // A pet that has left the floor since the press drops the pending door, so lifting the finger
  // can't open it.
  door_tap_.reset();
  if (friend_mode || !pet || (pet->current_state != "sofa" && pet->current_state != "air")) return false;
  if (phase == "began") {
    // Dropping is not allowed until a move finds the pet over the chairs. A press off the spine
    // leaves seat_focus_ false, and moves of that touch can't lift a seated pet.
    pet->can_drop_on_sofa = false;
    pet->can_drop = false;
    seat_focus_ = pet->touch_on_spine(tx, ty);
    if (seat_focus_) seat_touch_start_ = e;
    // Kept: the pet's own touch handling (lib_character) carries a lifted pet only from a began it has seen itself.
    return false;
  }
  // A pet lifted off the floor holds the finger itself.
  if (!seat_focus_ && pet->current_state != "air") return true;
  auto chairs = item("chairs");
  if (phase == "moved") {
    if (pet->current_state == "air" && chairs) {
      const float d = pet->xScale < 0 ? -1.f : 1.f;
      // Over the chairs means less than 90 to either side of their x, shifted by 15 with the
      // facing, and above their y. With the chairs at 296 and a positive xScale the range is 221
      // to 401.
      const bool over = chairs->x - 90 + 15 * d < pet->x && pet->x < chairs->x + 90 + 15 * d && pet->y < chairs->y;
      pet->can_drop_on_sofa = over;
      // can_drop remembers the last answer, so the event goes out on a change and not on every
      // move.
      if (over != pet->can_drop) {
        bus().dispatch("stats_update", {{"action", over ? "hanging_drop_start" : "hanging_drop_end"}});
        pet->can_drop = over;
      }
      return false;
    }
    if (pet->current_state == "sofa") {
      const float sx = seat_touch_start_.value("x", tx), sy = seat_touch_start_.value("y", ty);
      // A seated pet is lifted by a pull of more than 10 that ends higher than it began with the
      // finger still on the spine; otherwise it stays seated.
      if (pet->touch_on_spine(tx, ty) && ty < sy && std::hypot(tx - sx, ty - sy) > 10) {
        pet->mute();
        auto* parent = pet->parent();
        // The place is worked out before stand_pet, which changes the scale and the height, and is
        // put back after it, so that the pet doesn't jump under the finger.
        const auto at = parent ? pet->local_to_content(0, 0) : pd::Vec2{pet->x, pet->y};
        const auto local = parent ? parent->content_to_local(at.x, at.y) : at;
        const float d = pet->xScale < 0 ? -1.f : 1.f;
        stand_pet();
        pet->x = local.x;
        pet->y = local.y;
        pet->xScale = d;
        return false;
      }
    }
    return true;
  }
  if (phase == "ended" || phase == "cancelled") {
    seat_focus_ = false;
    if (pet->current_state == "air" && pet->can_drop_on_sofa) {
      // Kept: the pet's own handling lands a carried pet after this answer, whatever it is; a seat taken at once
      // would be undone by that landing, so the seat follows it.
      std::weak_ptr<ReceptionRoom> weak = self();
      add_timer("sofa_seat", 0, [weak](platform::anim::TimerEvent&) {
        if (auto r = weak.lock()) r->seat_pet(true);
      });
    }
    return false;
  }
  return true;
}

void ReceptionRoom::restore_pet(bool) {
  // The camera is stopped while the pet and the view are put back, so it doesn't follow half-set
  // values. The enterFrame call at the end updates the room without waiting for the next frame.
  start_camera(false);
  auto pet = this->pet();
  if (saved_pos_data.is_object() && pet) {
    if (saved_pos_data.contains("cat_x") && saved_pos_data["cat_x"].is_number())
      pet->x = saved_pos_data["cat_x"].get<float>();
    // Comes after x, because the height of the floor's curve depends on where along the hall the
    // pet stands.
    if (auto y = calc_character_y(std::nullopt, true)) pet->y = *y;
    // A "cat_d" of -1 turns the pet round; without the key the scale stays as it is.
    pet->xScale *= saved_pos_data.value("cat_d", 1.0f);
    if (saved_pos_data.contains("camera_x") && saved_pos_data["camera_x"].is_number())
      position_camera(saved_pos_data["camera_x"].get<float>());
  }
  start_camera(true);
  enterFrame();
}

// --- leaving for a treatment ------------------------------------------------------------------

void ReceptionRoom::goto_scene(const std::string& scene_name) {
  // The interface goes off at once and the scene changes half a second later. The target is read
  // from pending_scene when the timer fires, so a second call in between changes where the pet
  // goes.
  if (scene_name.empty() || !items) return;
  home_lib_interface::enable_interface(false);
  pending_scene = scene_name;
  std::weak_ptr<ReceptionRoom> weak = self();
  add_timer("change_scene", 500, [weak](platform::anim::TimerEvent&) {
    auto r = weak.lock();
    if (!r) return;
    lib_interstitial_placements::show("hospital_reception", {{"to_scene", r->pending_scene}});
    platform::scene::goto_scene(r->pending_scene);
  });
  bus().dispatch("stats_update", {{"action", "enter_" + scene_name}});
}

void ReceptionRoom::check_cooked_potion() {
  const Json cooked = platform::scene::variable("potion_cooked");
  // Cleared before the value is checked, so one brew is delivered once and a bad value isn't
  // reported again on the next visit.
  platform::scene::set_variable("potion_cooked", false);
  if (cooked.is_null() || cooked == false) return;
  // Anything but a whole number becomes 0 and ends in the warning, even true; null and false mean
  // that nothing was brewed.
  const int id = cooked.is_number_integer() ? cooked.get<int>() : 0;
  if (id < 1 || !inv::food_def(id).is_object()) {
    debug("WARNING: the cooked potion " + cooked.dump() + " names no food; nothing arrives on the table");
    return;
  }
  auto table = std::dynamic_pointer_cast<inv::KitchenTable>(item("potions_table"));
  auto desk = item("potion_desk");
  if (!table || !desk) return;
  // The potion sets out from a point on the potion desk, 3 across and 105 up from its origin,
  // converted through the screen into the table's coordinates.
  const auto at = desk->local_to_content(3, -105);
  const auto local = table->content_to_local(at.x, at.y);
  table->scroll_to_food_item(id, local.x, local.y, *this);
}

// --- the vending machine's saved state ----------------------------------------------------------

void ReceptionRoom::load_save_vending_machine_items() {
  // Loads on the first call and saves on later ones, told apart by whether vending_machine_items
  // is filled. An extra call while the room runs therefore writes the game data and reads nothing
  // back.
  auto machine = std::dynamic_pointer_cast<VendingMachine>(item("vending_machine"));
  auto desk = std::dynamic_pointer_cast<CoinsDesk>(item("coins_desk"));
  auto basket = desk ? desk->basket : nullptr;
  if (!vending_machine_items) {
    vending_machine_items = valid_vending_items(lib_stats::get_game_data("vending_machine_items"));
    // The one-time gift sets the count to 3 and doesn't add to it. It has to come before
    // load_coins, which reads the stored value. A flag that was never stored counts as not yet
    // given.
    if (lib_stats::get_game_data("vending_machine_got_free_coins") != true) {
      lib_stats::set_game_data("vending_machine_got_free_coins", true);
      lib_stats::set_game_data("vending_machine_coins", 3);
    }
    if (basket) basket->load_coins(stored_count(lib_stats::get_game_data("vending_machine_coins"), "vending_machine_coins"));
    if (machine) {
      machine->can_buy = stored_count(lib_stats::get_game_data("vending_machine_can_buy"), "vending_machine_can_buy");
      machine->set_light_num();
    }
    return;
  }
  // Without a machine or a basket its count is saved as 0. Credit is capped at 3, so a can_buy of
  // 2 with two tokens on their way is saved as 3.
  lib_stats::set_game_data("vending_machine_items", *vending_machine_items);
  // Mended: a token on its way into the slot when the hall closes was lost with its credit; it is saved as the credit.
  lib_stats::set_game_data("vending_machine_can_buy", machine ? std::min(3, machine->can_buy + machine->credits_coming) : 0);
  lib_stats::set_game_data("vending_machine_coins", basket ? basket->get_coins_count() : 0);
  lib_stats::save();
}

// Moves a piece to the drag layer without a jump on the screen: its place is read through the old
// parent before insert changes it. The entry in items passes from the owner to the room under the
// same idx.
void ReceptionRoom::take_into_drag(const NodePtr& piece, const std::string& idx, DisplayObject& owner) {
  auto drag = layer("drag");
  if (!drag || !piece->parent()) return;
  const auto at = piece->parent()->local_to_content(piece->x, piece->y);
  const auto local = drag->content_to_local(at.x, at.y);
  drag->insert(piece);
  piece->x = local.x;
  piece->y = local.y;
  if (owner.items) owner.items->erase(idx);
  (*items)[idx] = piece;
}

// Centres the view on a prop and stands the pet a quarter of the screen's width from it, on the
// side towards x 0 and turned to the prop. With a width of 480, a prop at 718 puts the pet at 598
// and one at -599 puts it at -479.
void ReceptionRoom::zoom_on_item(const std::string& name) {
  auto it = item(name);
  if (!it) return;
  start_camera(false);
  position_camera(scr.cx - it->x);
  if (auto pet = this->pet()) {
    const float d = it->x < 0 ? 1.f : -1.f;
    pet->x = it->x + 0.25f * scr.width * d;
    pet->set_char_flip(true, -d);
  }
  start_camera(true);
}

void ReceptionRoom::force_rewarded_video_event(bool available) {
  auto desk = std::dynamic_pointer_cast<CoinsDesk>(item("coins_desk"));
  if (desk && desk->basket) desk->basket->rewarded_video_event({{"action", "preload"}}, available);
}

// --- the receptionist ----------------------------------------------------------------------------

void ReceptionRoom::receptionist(const std::string&, std::function<void()> callback) {
  // Without a receptionist the callback still runs, at once, so a caller that waits for it can go
  // on.
  if (!item("receptionist")) {
    if (callback) callback();
    return;
  }
  const Json anim = {{"anim_name", "receptionist_hospital"}, {"to_setup", true}};
  // The event_id is the name that add_extra_character gave her. The callback sends the same
  // animation again, this time without a callback, so the caller is told once and not on each
  // round.
  bus().dispatch("stats_update", {{"action", "extra_character_animation"},
                                  {"event_id", "receptionist"},
                                  {"animation", anim},
                                  {"anim_callback", stats_callbacks::hold([anim, callback](const Json&) {
                                     bus().dispatch("stats_update", {{"action", "extra_character_animation"},
                                                                     {"event_id", "receptionist"},
                                                                     {"animation", anim}});
                                     if (callback) callback();
                                   })}});
}

// The name picks the look, serves as event_id and is the key in items, where a second character of
// the same name replaces the first. Without a name one is made from the clock: at 1.5 it is
// "char_15000". Returns null if no character could be made.
CharacterPtr ReceptionRoom::add_extra_character(const ExtraCharacterParams& p) {
  const std::string name =
      p.name.empty() ? "char_" + std::to_string(static_cast<long long>(10000 * platform::anim::timers().now()))
                     : p.name;
  lib_character::Params cp;
  cp.force_no_follow_eyes = true;
  cp.cant_walk = p.cant_walk;
  cp.cant_talk = true;
  cp.custom_skin_data = extra_look(name);
  cp.event_id = name;
  cp.char_touch = false;
  cp.force_no_touch = true;
  cp.no_autoplay = p.no_autoplay;
  cp.force_no_update = p.force_no_update;
  cp.skip_off_screen_check = p.skip_off_screen_check;
  auto c = lib_character::new_character(cp);
  if (!c) return nullptr;
  c->name = name;
  c->fields["idx"] = name;
  c->x = c->original_x = p.x;
  c->y = c->original_y = p.y;
  c->xScale = p.scale;
  // A negative scale mirrors the character without turning it upside down: -0.9 gives an xScale of
  // -0.9 and a yScale of 0.9.
  c->yScale = std::abs(p.scale);
  if (!p.layer.empty())
    if (auto l = layer(p.layer)) l->insert(c);
  c->events_sound_channel = p.events_sound_channel;
  if (p.events_sound_volume) c->events_sound_volume = *p.events_sound_volume;
  if (!p.ringtone_id.is_null()) c->ringtone_id = p.ringtone_id;
  c->set_char_shadow("show", false);
  // A character given its own pitch sets it back to 1 when destroyed; one without it gets no such
  // step.
  if (p.events_sound_pitch) {
    c->set_pitch(*p.events_sound_pitch);
    lib_object::extend_on_destroy(*c, [](DisplayObject& o) { static_cast<lib_character::Character&>(o).set_pitch(1); });
  }
  (*items)[name] = c;
  return c;
}

}  // namespace hospital_reception
