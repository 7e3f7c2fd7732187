// The five treatment doors: the pet walks in through the door of its own
// disease; any other door, and every door for a healthy pet, offers the
// potion that brings on the disease treated behind it.
#include "game/audio/sounds.hpp"
#include "game/display/object_def.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/minigames/sick_potion.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/input/event_bus.hpp"

namespace hospital_reception {

namespace {

// Fills in the table in two passes: the literals give each door its scene and pictures, then the
// treatment record found by scene name supplies the two indexes. A row without a record keeps both
// indexes unset, so enters_without_potion() answers false for it and offer() stops at potion 0.
std::vector<DoorRow> build_doors() {
  std::vector<DoorRow> rows = {
      {"fever", "hospital_fever", -309, "door_inside2.png", "sign3_closed.png", "sign3_opened.png"},
      {"stomach", "hospital_stomach", 127, "door_inside3.png", "sign6_closed.png", "sign6_opened.png"},
      {"head", "hospital_head", 467, "door_inside4.png", "sign4_closed.png", "sign4_opened.png"},
      {"tail", "hospital_tail", 826, "door_inside5.png", "sign5_closed.png", "sign5_opened.png"},
      {"eye", "hospital_eye", 1085, "door_inside6.png", "sign2_closed.png", "sign2_opened.png"},
  };
  for (auto& r : rows) {
    const auto* rec = minigames_def::find_by_scene(r.scene);
    if (!rec) {
      debug("WARNING: no treatment record for " + r.scene + "; its door only offers nothing");
      continue;
    }
    r.ordination_index = rec->ordination_index;
    // Potion numbers count from 1, so 0 or less is taken as no potion.
    if (rec->potion_index > 0) r.potion_index = rec->potion_index;
    else debug("WARNING: the treatment record of " + r.scene + " has no potion_index; its door offers no potion");
  }
  return rows;
}

// An empty optional means the table is not built yet, which lets reset_doors_def() force a rebuild
// on the next request.
std::optional<std::vector<DoorRow>>& doors_cache() {
  static std::optional<std::vector<DoorRow>> d;
  return d;
}

using kit::play;

Json image_def(const std::string& file, float w, float h, float x, float y, float ax, float ay) {
  return {{"image", std::string(kFolder) + file}, {"width", w}, {"height", h}, {"x", x}, {"y", y},
          {"anchor_x", ax},   {"anchor_y", ay}};
}

}  // namespace

// The reference points into the cache, so it must not be kept across reset_doors_def(). A Door
// copies its own row and is not affected.
const std::vector<DoorRow>& hospital_doors_def() {
  if (!doors_cache()) doors_cache() = build_doors();
  return *doors_cache();
}

void reset_doors_def() { doors_cache().reset(); }

// A healthy pet has no disease object and a door may have no index; both give false and lead to
// the potion. With disease_id 3, the door whose index is 3 answers true and the others answer
// false.
bool enters_without_potion(const Json& disease, std::optional<int> ordination_index) {
  return disease.is_object() && ordination_index && disease.contains("disease_id") &&
         disease["disease_id"] == *ordination_index;
}

std::shared_ptr<Door> new_door(const DoorRow& row, float x, float y, Node* group) {
  auto d = std::make_shared<Door>();
  d->def = row;
  d->scene_name = row.scene;
  d->name = "door_" + row.name;
  // The character's layer lies above the back of the doorway and below the door leaf, so a pet
  // shown there stands inside the frame.
  for (const char* l : {"inside", "opened_back", "character", "closed", "opened"}) d->add_layer(l);
  auto add = [&](const char* key, const char* layer, const Json& def) {
    auto [node, sheet] = object_def::add_image(def, (*d->layers)[layer].get());
    // A picture that failed to load is still entered, as null, which is why the touch listener
    // tests "inside" before using it.
    if (node) node->name = d->name + "_" + key;
    (*d->items)[key] = node;
  };
  add("inside", "inside", image_def(row.inside, 100, 120, 0, 0, 0.5f, 1));
  add("closed", "closed", image_def("door_closed.png", 81, 131, 1, 18, 0.5f, 1));
  add("sign_closed", "closed", image_def("signs/" + row.sign_closed, 41, 39, 0, -70, 0.5f, 0.5f));
  add("shine", "opened_back", image_def("door_shine.png", 104, 51, 0, 0, 0.5f, 0));
  add("opened", "opened", image_def("door_opened.png", 41, 131, 22, 18.5f, 0.5f, 1));
  add("sign_opened", "opened", image_def("signs/" + row.sign_opened, 20, 33, 27, -70, 0.5f, 0.5f));
  d->x = x;
  d->y = y;
  if (group) group->insert(d);
  // Starts closed, with no scene change and no sound. This has to follow the add_layer() loop,
  // because open() uses the layers without testing them.
  d->open(false, true, true);
  d->enable(true);
  // The listener is stored on the door itself, so a strong pointer here would keep the door alive
  // for ever.
  std::weak_ptr<Door> weak = d;
  // The doorway takes the touches, through the door drawn over it.
  d->add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    auto inside = self ? (*self->items)["inside"] : nullptr;
    if (!inside) return false;
    const auto b = inside->content_bounds();
    // Bounds are tested on "began" alone; later phases go through even when the finger has slid
    // off the doorway.
    if (e.phase == "began" && (e.x < b.xMin || e.x > b.xMax || e.y < b.yMin || e.y > b.yMax)) return false;
    return self->touch(e);
  });
  // A door gone while its video plays leaves the result to nobody.
  lib_object::extend_on_destroy(*d, [](DisplayObject& o) {
    home_lib_interface::release_video(static_cast<Door&>(o).video_token);
  });
  return d;
}

void Door::open(bool flag, bool no_scene_change, bool silent) {
  (*layers)["opened"]->isVisible = flag;
  (*layers)["opened_back"]->isVisible = flag;
  (*layers)["character"]->isVisible = flag;
  (*layers)["closed"]->isVisible = !flag;
  opened = flag;
  if (!silent) play(flag ? "door_open" : "door_close");
  if (!no_scene_change)
    if (auto room = current_room()) room->goto_scene(scene_name);
}

bool Door::touch(const TouchEvent& e) {
  if (!enabled) return false;
  // The door acts on "began"; the later phases are reported as handled and do nothing.
  if (e.phase != "began") return true;
  if (auto* s = sounds::manager()) s->buttonSound();
  if (enters_without_potion(lib_stats::health_priority(), def.ordination_index)) open(!opened);
  else offer();
  return true;
}

void Door::offer() {
  auto& hud = home_lib_interface::module().main_interface;
  const Json& foods = state_defs::table("items_def_food");
  const int pid = def.potion_index.value_or(0);
  // foods is indexed from 0 and potions from 1, so 1 up to foods.size() is the valid range: potion
  // 1 is foods[0].
  if (!hud || pid < 1 || !foods.is_array() || pid > static_cast<int>(foods.size())) {
    debug("WARNING: the " + def.name + " door has no potion to offer");
    return;
  }
  // A copy, so that adding potion_id leaves the shared food table unchanged.
  Json potion = foods[pid - 1];
  potion["potion_id"] = pid;
  std::weak_ptr<Door> weak = std::static_pointer_cast<Door>(shared_from_this());
  hud->show_offer_potion_dialog(
      true, potion,
      [weak](const Json& event) {
        if (auto d = weak.lock()) d->on_sick_potion_pay(event);
      },
      "sick_potion", sick_potion::video_name(), "hospital");
}

// Looks the potion up again from the door's own index, as offer() did, and hands the dialog's
// event to sick_potion::pay() together with the callbacks for drinking and for the video.
void Door::on_sick_potion_pay(const Json& event) {
  const Json& foods = state_defs::table("items_def_food");
  const int pid = def.potion_index.value_or(0);
  if (pid < 1 || pid > static_cast<int>(foods.size())) return;
  Json potion = foods[pid - 1];
  potion["potion_id"] = pid;
  std::weak_ptr<Door> weak = std::static_pointer_cast<Door>(shared_from_this());
  sick_potion::Payment p;
  p.potion = potion;
  p.location = "hospital sick potion";
  // Payment may finish later, so the potion is held by value and the door weakly; a door that has
  // gone drinks nothing.
  p.drink = [weak, potion] {
    if (auto d = weak.lock()) d->drink_sick_potion(potion);
  };
  p.before_video = [] {
    if (auto r = current_room()) r->force_rewarded_video_event(false);
  };
  p.play_video = [weak](std::function<void(bool)> done) {
    auto d = weak.lock();
    if (!d || !home_lib_interface::module().main_interface) return;
    // The claim is made before the video is shown, and its token is kept on the door for the
    // destroy hook to release. done receives true for "playback_ended" with success true; any
    // other event gives it false.
    d->video_token = home_lib_interface::claim_video([weak, done](const Json& ev) {
      auto door = weak.lock();
      if (!door) return;
      // The claim is given up before done runs, since done may go on to open the door and change
      // the scene.
      door->video_token.reset();
      done(ev.value("action", "") == "playback_ended" && ev.value("success", false) == true);
    });
    lib_ads::show_video(sick_potion::video_name());
  };
  sick_potion::pay(p, event);
}

// Sends the potion's effects to the stats first and opens the door afterwards, so the update goes
// out before the room is asked to change scene.
void Door::drink_sick_potion(const Json& potion) {
  Json effects = potion.value("effects", Json::array());
  platform::input::bus().dispatch("stats_update",
                                  {{"action", "idle"}, {"effects", effects}, {"mood_override", {{"action", "clear"}}}});
  if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_magic_potion", 1);
  open(!opened);
}

}  // namespace hospital_reception
