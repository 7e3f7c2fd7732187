// The scene "hospital_reception": the hall built fresh on every entry, the
// pet placed before the door it came out of, cured pets celebrating, the
// hospital music kept across the hospital's scenes, and hospital mode on
// while the hall is shown.
#include <memory>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/hospital/hospital_music.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_reception {

// Reads the session afresh on each call, so a changed setting takes effect at the next fade. A
// missing session object or key gives 1.
double session_music_volume(const Warn& warn) {
  const Json& session = display_host::session();
  if (session.is_object() && session.contains("music_volume")) {
    const Json& v = session["music_volume"];
    if (v.is_number()) return v.get<double>();
    // A null value is treated like a missing key: it gives 1 with no warning. Only a value that is
    // present and of another type is reported, and only if a `warn` was passed.
    if (!v.is_null() && warn) warn("WARNING: music_volume " + v.dump() + " is no number; taken as 1");
  }
  return 1;
}

void fade_hospital_music(double share, const Warn& warn) {
  auto* m = sounds::manager();
  if (!m) return;
  // The channel is kept on the sound manager, not in a scene, so the hospital's scenes share one
  // track and a second call fades it instead of starting it again.
  if (!m->hospital_music_channel) m->hospital_music_channel = m->bgMusic(std::string("amb_hospital_music"));
  // A share of 0.5 with a music volume of 0.6 fades to 0.3.
  const double volume = share * session_music_volume(warn);
  if (m->hospital_music_channel) platform::audio::fade_volume(*m->hospital_music_channel, volume, 750);
}

namespace {

namespace scene = platform::scene;
using platform::input::bus;

// Searching backwards from index 0 can match only at the start, so "hospital_reception" passes for
// "hospital_" and a name with it further in does not.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class ReceptionScene : public scene::Scene, public launch_links::HasGameHandle {
 public:
  ReceptionScene() {
    home_lib_interface::add_place_scene_calls(*this, [this](bool show) { add_scene_char(show); });
    home_lib_interface::add_place_back_key(*this, is_loaded);
  }

  // The handle belongs to the room, so the pointer is good only while that room lives; it is null
  // when there is no current room.
  launch_links::GameHandle* get_game_handle() override {
    auto r = current_room();
    return r ? &r->handle() : nullptr;
  }

  void create(const Json&) override {
    // While this scene is created the scene being left is still the current one.
    const std::string leaving = scene::current_name();
    // When the hall is entered from itself, the current name is its own and tells nothing, so the
    // scene manager's previous name is used. The result sets both the pet's position and the cure
    // check.
    previous_ = !leaving.empty() && leaving != name ? leaving : scene::previous_name();
    // Mask and gloves stay on between hospital scenes and come off when arriving from elsewhere.
    // This must run before add_scene_char, as make_pet reads both variables.
    if (!starts_with(previous_, "hospital_")) {
      scene::set_variable("has_doc_mask", false);
      scene::set_variable("has_doc_gloves", false);
    }
    lib_stats::set_hospital_mode(true);
    // The current room is held outside this scene, so one may remain from an earlier entry; it is
    // destroyed before the new one takes its place.
    if (auto old = current_room()) old->destroy();
    set_current_room(nullptr);
    auto room = new_reception_room();
    // Must come before add_scene_char, which finds its room through current_room() and returns at
    // once without one.
    set_current_room(room);
    view->insert(room);
    add_scene_char(!home_lib_interface::flags().shop_mode);
    if (lib_stats::get_game_data("cat_sleeping") == 1) {
      lib_stats::set_game_data("cat_sleeping", 0);
      lib_stats::set_game_data("in_bed", 0);
    }
    lib_stats::set_update_timer_data("default");
    const ReturnPosition at = return_position(previous_);
    if (auto pet = room->pet()) {
      // Replaces the default x that make_pet gave the pet, so it has to follow add_scene_char.
      pet->x = at.pet_x;
      if (at.turned) pet->xScale = -pet->xScale;
    }
    room->start_camera(false);
    room->position_camera(at.camera_x);
    room->start_camera(true);
    room->enterFrame();
    room->enable(true);
  }

  void show(const std::string& phase, const Json&) override {
    auto room = current_room();
    if (phase == "will") {
      auto* s = sounds::manager();
      if (!s) return;
      // A track already playing is faded to the full music volume, for instance after a scene that
      // had lowered it; otherwise a new one is started.
      if (!s->hospital_music_channel) s->hospital_music_channel = s->bgMusic("amb_hospital_music");
      else platform::audio::fade_volume(*s->hospital_music_channel, session_music_volume(), 750);
      return;
    }
    if (phase != "did") return;
    home_lib_interface::new_interface({{"current_scene", "hospital_reception"}});
    if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("hospital_reception");
    is_loaded = true;
    if (room && room->animate_cooked_potion) {
      auto fly = room->animate_cooked_potion;
      // Cleared before the call, so the animation runs once even if the scene is shown again.
      room->animate_cooked_potion = nullptr;
      fly();
    }
    if (auto pet = room ? room->pet() : nullptr) {
      // A cured pet reports healthy without speaking, and one still ill goes idle and speaks. A
      // pet that is neither sends nothing.
      if (!pet->cured_index.is_null())
        bus().dispatch("stats_update", {{"action", "hospital_healthy"}, {"speak", false}});
      else if (lib_stats::health_priority().is_object())
        bus().dispatch("stats_update", {{"action", "idle"}, {"speak", true}});
    }
    utils::logScreen("hospital_reception");
  }

  void hide(const std::string& phase) override {
    auto room = current_room();
    if (room) room->on_scene_hide(phase);
    if (phase == "will") {
      if (auto pet = room ? room->pet() : nullptr) pet->stop_runtime();
      is_loaded = false;
      if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("house");
      bus().dispatch("mood_override", Json::object());
      lib_stats::set_hospital_mode(false);
    } else if (phase == "did") {
      // Removing the scene once hidden makes the next entry build a new one, with cure_counted_
      // and cured_look_ back at their defaults.
      scene::remove_scene(name);
      if (!starts_with(scene::current_name(), "hospital_"))
        if (auto* s = sounds::manager()) {
          // Reached only when the scene now current is outside the hospital. Dropping the channel
          // lets the next visit start the track anew.
          s->startRadioMusic(true);
          s->hospital_music_channel.reset();
        }
    }
  }

  void destroy() override {
    if (auto room = current_room()) room->destroy();
    set_current_room(nullptr);
  }

  // Replaces or removes the pet: an existing one is always destroyed first, then a new one is made
  // if `add` is true. The room is told in both cases.
  void add_scene_char(bool add) {
    auto room = current_room();
    if (!room) return;
    if (auto pet = room->pet()) {
      // Must be stored before destroy_item, while the pet's position and direction can still be
      // read.
      room->saved_pos_data = {{"cat_x", pet->x}, {"cat_d", utils::get_direction(pet->xScale)}, {"camera_x", room->x}};
      room->destroy_item("cat");
    }
    if (add) make_pet(*room);
    room->on_add_scene_char(add);
  }

 private:
  bool is_loaded = false;
  bool cure_counted_ = false;
  std::string cured_look_;  // the skin of the patch or bandage worn after a cure
  std::string previous_;

  void make_pet(ReceptionRoom& room) {
    // The screen being left may still show its pet; the new one is the player's.
    if (auto* h = dynamic_cast<launch_links::HasGameHandle*>(scene::current()); h && scene::current() != this)
      if (auto* g = h->get_game_handle())
        if (auto old = std::dynamic_pointer_cast<lib_character::Character>(g->item("cat"))) old->is_main = false;
    lib_character::Params pp;
    pp.char_touch = pp.char_flip = true;
    pp.animation_file = "hospital";
    pp.is_dirty = false;
    pp.speech_group = room.layer("interface");
    pp.prevent_on_categories_def = Json::array({"blush", "earrings"});
    Json clothes = spa_items::get_hospital_clothes();
    clothes["doc_mask"] = scene::variable("has_doc_mask") == true;
    clothes["doc_gloves"] = scene::variable("has_doc_gloves") == true;
    pp.custom_clothes = clothes;
    // The pet keeps these callbacks and the room keeps the pet, so a shared pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<ReceptionRoom> weak = std::static_pointer_cast<ReceptionRoom>(room.shared_from_this());
    // Picking up moves a pet in the air to the table layer and returns null. Otherwise the pet
    // goes back to the character layer, and the result carries drop_y if the room can work one
    // out.
    pp.pickup_callback = [weak]() -> Json {
      auto r = weak.lock();
      auto p = r ? r->pet() : nullptr;
      if (!p) return Json();
      if (p->current_state == "air") {
        r->layer("table")->insert(p);
        return Json();
      }
      r->layer("character")->insert(p);
      auto y = r->calc_character_y(std::nullopt, true);
      return y ? Json{{"drop_y", *y}} : Json();
    };
    auto pet = lib_character::new_character(pp);
    if (!pet) return;
    pet->name = "cat";
    room.layer("character")->insert(pet);
    (*room.items)["cat"] = pet;
    const float C = room.scr.cx;
    pet->x = pet->original_x = C + 10;
    pet->y = pet->original_y = 298;
    pet->current_state = "floor";
    pet->force_eat_table_state = true;
    lib_stats::set_character_dirty(false);
    // Runs before the look is applied because it may fill cured_look_. The look stays in the
    // member, so a pet made again wears it too.
    cure_check(*pet);
    if (!cured_look_.empty()) {
      pet->extra_skins = {cured_look_};
      pet->set_full_skin();
    }
    // The table keeps its own pointer to the pet and has to be given the new one each time; the
    // cast is null when the room has no such table.
    if (auto table = std::dynamic_pointer_cast<home_lib_inventory::KitchenTable>(room.item("potions_table")))
      table->char_obj = pet;
    // Zero counts as positive, and friend mode turns the pet round: a scene direction of -1 gives
    // 1 there.
    int d = home_lib_interface::flags().scene_direction >= 0 ? 1 : -1;
    if (room.friend_mode) d = -d;
    pet->set_char_flip(true, static_cast<float>(d));
    pet->touch_override = [weak](const Json& e) {
      auto r = weak.lock();
      return r && r->character_touch(e);
    };
    // The pet may move 918 units either side of the centre; with C at 500 that is -418 to 1418.
    pet->set_move_limits(C - 918, C + 918);
  }

  // A pet back from its treatment cured; runs on every pet made here.
  void cure_check(lib_character::Character& pet) {
    // A pet that still has a health priority is ill, so nothing counts as cured.
    if (lib_stats::health_priority().is_object()) return;
    const auto* rec = minigames_def::find_by_scene(previous_);
    // Mended: only a treatment entry (one with a disease id) is a cure; a minigame left by a link to here is none.
    if (!rec || !rec->ordination_index) return;
    // Set before the once-only test below, so each pet made during this visit is marked as cured;
    // show() reads it.
    pet.cured_index = *rec->ordination_index;
    // Mended: the cure's two tasks count once per arrival, so a pet made again (a shop opened over the hall) does
    // not count the same cure twice.
    if (cure_counted_) return;
    cure_counted_ = true;
    // The eye and the tail come back wearing the patch or bandage the player chose.
    const char* key = rec->desease_name == "eye" ? "eye_eyepatch_id" : rec->desease_name == "tail" ? "tail_bandage_id" : nullptr;
    if (key) {
      const Json id = lib_stats::get_game_data(key, true);
      // Only ids 1 to 3 give a look: id 2 for the eye gives "cured_eye2". Anything else leaves
      // cured_look_ empty and the pet in its usual skin.
      if (id.is_number_integer() && id.get<int>() >= 1 && id.get<int>() <= 3)
        cured_look_ = "cured_" + rec->desease_name + std::to_string(id.get<int>());
    }
    bus().dispatch("daily_challenge", {{"task", "doctor_visit"}});
    bus().dispatch("daily_challenge", {{"task", "desease_cured_" + rec->desease_name}});
  }
};

}  // namespace

// The factory makes a new scene object per call, which the per-arrival fields rely on. The potion
// scene is registered here as well, so one call covers both.
void register_scenes() {
  scene::register_scene("hospital_reception", [] { return std::make_shared<ReceptionScene>(); });
  hospital_potions::register_scene();
}

}  // namespace hospital_reception
