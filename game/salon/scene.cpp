// The scene "scene_hairdresser": a new salon room and pet for every visit,
// the main interface with its menu "spa", the salon's needs mode while
// shown, and the pet removed and rebuilt around screens opened over it.
#include "game/character/lib_character.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace scene_hairdresser {

namespace {

namespace scene = platform::scene;
namespace pd = platform::display;

// Runs a visit to the salon from building the room to dropping it. create() makes the room current
// before add_scene_char(), which finds it through current_room() and puts the pet in. show() then
// brings up the interface and lets the back key through, and hide() undoes that. add_scene_char()
// also runs as the callback given to the interface, so it can be called many times in one visit.
class SalonScene : public scene::Scene, public launch_links::HasGameHandle {
 public:
  // True from the end of show() until hide() begins, and off while a back press is being handled;
  // the back key answers false without it.
  bool is_loaded = false;
  // Keeps a back press that arrives inside another one from reaching the interface twice.
  bool handling_back = false;

  SalonScene() {
    home_lib_interface::add_place_scene_calls(*this, [this](bool show) { add_scene_char(show); });
    functions["onBackButtonPressed"] = [this](const Json&) {
      if (!is_loaded || handling_back) return Json(false);
      handling_back = true;
      is_loaded = false;
      const bool handled = home_lib_interface::onBackButtonPressed();
      // Mended: taking the interface's answer as the flag left the key dead
      // after a press nothing handled; it stays live while the salon is shown.
      is_loaded = scene::current_name() == name && !hidden_;
      handling_back = false;
      return Json(handled);
    };
  }

  launch_links::GameHandle* get_game_handle() override {
    auto* r = current_room();
    return r && r->room ? &r->room->handle() : nullptr;
  }

  void create(const Json&) override {
    debug("previous_scene: " + scene::previous_name());
    check_saved_look();
    // The old room is destroyed before the pointer is cleared, since current_room() must still
    // find it while it tears down.
    if (auto* old = current_room()) old->destroy();
    set_current_room(nullptr);
    hidden_ = false;
    auto room = new_salon_room();
    set_current_room(room);
    view->insert(room->room);
    // With shop mode on, the visit starts without a pet.
    add_scene_char(!home_lib_interface::flags().shop_mode);
    if (lib_stats::get_game_data("cat_sleeping") == 1) {
      lib_stats::set_game_data("cat_sleeping", 0);
      lib_stats::set_game_data("in_bed", 0);
    }
    room->enable(true);
  }

  // Removes the present pet, then builds a new one if `show` is set. With `show` false only the
  // removal is left, and the room is told there is no pet.
  void add_scene_char(bool show) {
    auto* r = current_room();
    if (!r) return;
    r->add_character_shampoo(false);
    if (auto p = r->pet()) {
      if (auto ch = r->layer("character")) {
        // The place is taken through content space into the "character" layer, because the pet may
        // hang under another parent. It has to be read before destroy_item() removes the pet.
        auto c = p->parent() ? p->parent()->local_to_content(p->x, p->y) : pd::Vec2{p->x, p->y};
        auto l = ch->content_to_local(c.x, c.y);
        r->character_return_coords = std::make_pair(l.x, l.y);
      }
      r->character_return_state = p->current_state;
      r->room->destroy_item("cat");
    }
    PetPtr pet;
    if (show) {
      lib_character::release_main_pet();
      lib_character::Params pp;
      pp.char_touch = true;
      pp.char_flip = true;
      pp.animation_file = "hairdresser";
      // The pet's callbacks hold the room weakly: the room keeps the pet, so a shared pointer here
      // would keep both alive.
      std::weak_ptr<SalonRoom> weak = r->shared_from_this();
      pp.pickup_callback = [weak] {
        auto room = weak.lock();
        return room ? room->pickup_callback() : Json();
      };
      pp.speech_group = r->layer("interface");
      pp.is_dirty = false;
      pp.cant_talk = true;
      pp.exclude_skins = {"hats", "glasses"};
      pet = lib_character::new_character(pp);
      if (pet) {
        pet->name = "cat";
        pet->x = r->c + 10;
        pet->y = 298;
        pet->original_x = pet->x;
        pet->original_y = pet->y;
        r->layer("character")->insert(pet);
        pet->current_state = "floor";
        // Mended: only the direction's sign is taken, so a zero or odd stored value still faces a way.
        int f = home_lib_interface::flags().scene_direction >= 0 ? 1 : -1;
        // A friend's room turns the pet the other way: a stored direction of 0 gives 1, and here
        // -1.
        if (r->room->friend_mode) f = -f;
        pet->set_char_flip(true, static_cast<float>(f));
        pet->touch_override = [weak](const Json& t) {
          auto room = weak.lock();
          auto answer = room ? room->character_touch(t) : std::nullopt;
          // No answer from the room, or no room any more, counts as false.
          return answer.value_or(false);
        };
        pet->set_move_limits(r->room->options.char_min_x.value_or(0), r->room->options.char_max_x.value_or(480));
        r->put("cat", pet);
      }
    }
    if (auto t = r->get<MakeupTable>("makeup_table")) t->add_reflection(pet != nullptr, pet);
    r->on_add_scene_char(pet != nullptr);
  }

  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    home_lib_interface::new_interface({{"current_scene", "scene_hairdresser"}});
    // Set after new_interface(), so that the menu goes to the interface of this visit.
    if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("spa");
    is_loaded = true;
    lib_stats::set_update_timer_data("hairdresser");
    utils::logScreen("scene_hairdresser");
  }

  void hide(const std::string& phase) override {
    auto* r = current_room();
    // The room hears of both phases, before the scene's own steps.
    if (r && r->room) r->room->on_scene_hide(phase);
    if (phase == "will") {
      hidden_ = true;
      if (auto p = r ? r->pet() : nullptr) p->stop_runtime();
      lib_stats::set_update_timer_data("default");
      is_loaded = false;
      if (auto& hud = home_lib_interface::module().main_interface) hud->set_menu("house");
      debug("scene: " + scene::current_name());
      platform::input::bus().dispatch("mood_override", Json::object());
      platform::particles::cleanup();
    } else if (phase == "did") {
      scene::remove_scene(name);
    }
  }

  void destroy() override {
    if (auto* r = current_room()) r->destroy();
    set_current_room(nullptr);
  }

 private:
  // Set when hiding begins and cleared by create(). It stops a back press that leaves the salon
  // from setting is_loaded again, even if the scene's name is still current.
  bool hidden_ = false;
};

}  // namespace

void register_scene() {
  scene::register_scene("scene_hairdresser", [] { return std::make_shared<SalonScene>(); });
}

}  // namespace scene_hairdresser
