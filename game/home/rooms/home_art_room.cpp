// The art room: two windows, the hanging tools, the easel that opens the
// painting overlay and shows the last saved painting, and the piano that
// opens the music overlay.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
namespace pd = platform::display;
using platform::input::bus;

const std::string kDir = "images/home/art_room/";

void debug(const std::string& m) { platform::log::debug("ART-ROOM", m); }

}  // namespace

Json read_gallery_table() {
  if (!utils::fileExists("gallery_snapshots")) return Json::object();
  auto t = utils::loadTable("gallery_snapshots");
  if (!t) {
    debug("gallery_snapshots is no JSON table; the canvas stays empty");
    return Json::object();
  }
  return *t;
}

int gallery_counter(const Json& table, int id) {
  if (id < 1) return 0;
  Json n;
  if (table.is_object()) n = table.value(std::to_string(id), Json());
  else if (table.is_array() && table.size() >= static_cast<std::size_t>(id)) n = table[static_cast<std::size_t>(id - 1)];
  if (n.is_null()) return 0;
  if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > kGalleryCounterMax) {
    debug("easel counter " + n.dump() + " is no whole number from 1 to " + std::to_string(kGalleryCounterMax) +
          "; the canvas stays empty");
    return 0;
  }
  return static_cast<int>(n.get<long long>());
}

std::string gallery_file(int id, int n) {
  return "gallery_snapshot_" + std::to_string(id) + "_" + std::to_string(n) + ".png";
}

std::optional<int> save_gallery_painting(int id, const std::function<bool(const std::string& path)>& write) {
  namespace fs = platform::fs;
  Json table = read_gallery_table();
  if (!table.is_object() && !table.is_array()) table = Json::object();
  // Made safe: a stored counter that is no number counts as none; no file it names is deleted.
  const int previous = gallery_counter(table, id);
  // One past the last save, round to 1 after the last counter.
  auto after = [](int n) { return n % kGalleryCounterMax + 1; };
  int next = after(previous);
  // Mended: a painting already stored under the next name (kept from before) is passed over, not overwritten.
  for (int tries = 1; tries < kGalleryCounterMax && next != previous && fs::exists(gallery_file(id, next), fs::Folder::Documents);
       ++tries)
    next = after(next);
  if (next == previous) {
    debug("every painting name of slot " + std::to_string(id) + " is taken; the painting is not saved");
    return std::nullopt;
  }
  auto path = fs::path_for(gallery_file(id, next), fs::Folder::Documents);
  if (!path || !write(path->string())) {
    debug("the painting " + gallery_file(id, next) + " could not be written; the counter stays");
    return std::nullopt;
  }
  // The table keeps the form it was found in.
  if (table.is_array()) {
    while (table.size() < static_cast<std::size_t>(id)) table.push_back(0);
    table[static_cast<std::size_t>(id - 1)] = next;
  } else {
    table[std::to_string(id)] = next;
  }
  if (!utils::saveTable(table, "gallery_snapshots")) {
    debug("gallery_snapshots could not be written; the earlier painting stays");
    fs::remove(gallery_file(id, next), fs::Folder::Documents);
    return std::nullopt;
  }
  // Mended: the earlier painting goes only once the new one and its counter are stored, so a failed save loses none.
  if (previous > 0) fs::remove(gallery_file(id, previous), fs::Folder::Documents);
  return next;
}

namespace {

bool shop_mode() { return home_lib_interface::flags().shop_mode; }

std::shared_ptr<inv::DisplayObject> easel_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::DisplayObject>(s.room->item("painting")) : nullptr;
}

// Removes the canvas picture and shows the saved painting of slot 1, if any.
void update_easel(RoomScene& s) {
  auto easel = easel_of(s);
  if (!easel) return;
  easel->destroy_item("canvas");
  const int n = gallery_counter(s.fields.value("easel_table", Json::object()), 1);
  const std::string file = n > 0 ? gallery_file(1, n) : "";
  if (file.empty()) return;
  if (!platform::fs::exists(file, platform::fs::Folder::Documents)) {
    debug("the painting " + file + " is missing; the easel stays empty");
    return;
  }
  // Mended: the easel's front picture holds an opaque white canvas, so the painting lies over it; behind it nothing showed.
  auto front = (*easel->layers)["front"];
  auto img = pd::new_image(nullptr, file, 80.24f, 76.7f, pd::BaseDir::Documents);
  front->insert(1, img);
  img->name = "canvas";
  img->y = -95;
  (*easel->items)["canvas"] = img;
}

void open_overlay(RoomScene& s, const std::string& overlay) {
  platform::scene::Options o;
  o.effect = "fade";
  o.time = 400;
  o.isModal = true;
  if (overlay == "home_gallery_drawing") o.params = {{"id", 1}};
  platform::scene::show_overlay(overlay, o);
  if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
  if (auto pet = s.room ? s.room->pet() : nullptr) pet->stop_runtime();
  s.fields["open_overlay"] = overlay == "home_gallery_drawing" ? "painting" : "music";
}

void back_from_overlay(RoomScene& s) {
  if (auto pet = s.room ? s.room->pet() : nullptr) {
    pet->start_runtime();
    pet->reset_eyes();
    bus().dispatch("stats_update", {{"action", "finish_cooking"}});
  }
  if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = true;
}

std::shared_ptr<inv::DisplayObject> new_easel(RoomScene& s, float x, float y, pd::Node* group) {
  auto e = lib_object::new_object();
  e->name = "painting";
  auto back = e->add_layer("back");
  auto front = e->add_layer("front");
  struct Part {
    const char* file;
    float x, y, w, h;
    bool front;
  };
  for (const Part& p : {Part{"art_foil", 0, -2, 110, 14, false}, Part{"art_papers", -40, -12, 30, 24, false},
                        Part{"art_chair", 38, -22, 40, 44, false}, Part{"art_easel_back", 0, -70, 70, 140, false},
                        Part{"art_paint", -30, -30, 24, 16, false}, Part{"art_glass_brush", 30, -48, 16, 30, false},
                        Part{"art_easel_front", 0, -80, 96, 150, true}, Part{"art_beret", 0, -140, 40, 20, true}}) {
    auto img = pd::new_image((p.front ? front : back).get(), kDir + p.file + ".png", p.w, p.h);
    img->x = p.x;
    img->y = p.y;
  }
  auto hit = pd::new_rect(front.get(), 0, -95, 82, 80);
  hit->name = "easel_canvas";
  hit->alpha = 0;
  hit->isHitTestable = true;
  hit->add_touch_listener([&s](const pd::TouchEvent& ev) {
    if (ev.phase == "began" && !shop_mode()) open_overlay(s, "home_gallery_drawing");
    return true;
  });
  e->x = x;
  e->y = y;
  if (group) group->insert(e);
  return e;
}

std::shared_ptr<inv::DisplayObject> new_piano(RoomScene& s, float x, float y, pd::Node* group) {
  auto p = lib_object::new_object();
  p->name = "piano";
  struct Part {
    const char* file;
    float x, y, w, h;
  };
  pd::NodePtr body;
  for (const Part& part : {Part{"art_piano_stand", 0, -20, 150, 40}, Part{"art_piano", 0, -55, 155, 55},
                           Part{"art_piano_cable", -70, -10, 30, 20}, Part{"art_piano_chair", 0, 0, 60, 30},
                           Part{"art_sheet_music", 30, -75, 40, 30}, Part{"art_speaker", 75, -30, 30, 60}}) {
    auto img = pd::new_image(p.get(), kDir + part.file + ".png", part.w, part.h);
    img->x = part.x;
    img->y = part.y;
    if (std::string(part.file) == "art_piano") body = img;
  }
  body->name = "piano_body";
  body->add_touch_listener([&s](const pd::TouchEvent& ev) {
    if (ev.phase == "began" && !shop_mode()) open_overlay(s, "music_room");
    return true;
  });
  p->x = x;
  p->y = y;
  if (group) group->insert(p);
  return p;
}

void build_art_room(RoomScene& s) {
  auto& room = *s.room;
  // Mended: read at every build, not once a run: the overlay keeps the file current and the room writes no copy back.
  s.fields["easel_table"] = read_gallery_table();
  auto back = room.layer("back");
  auto middle = room.layer("middle");

  inv::ArtToolsParams tp;
  tp.x = room.scr.cx;
  tp.y = 128;
  tp.group = back.get();
  tp.callback = [&s] {
    if (auto* m = sounds::manager()) m->play_sound("cutlery");
    if (auto pet = s.room->pet(); pet && pet->current_state == "floor")
      lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "touch_cutlery"}});
  };
  (*room.items)["tools"] = inv::new_art_room_tools(std::move(tp));
  struct Deco {
    const char* key;
    float x, y, w, h;
  };
  for (const Deco& d : {Deco{"bg_book", room.scr.cx - 25, 90, 22, 28}, Deco{"bg_headset_cable", room.scr.cx + 28, 96, 12, 20},
                        Deco{"bg_headset", room.scr.cx + 25, 88, 30, 24}}) {
    auto img = pd::new_image(back.get(), kDir + "art_" + std::string(d.key).substr(3) + ".png", d.w, d.h);
    img->x = d.x;
    img->y = d.y;
    img->anchorY = 1;
    img->name = d.key;
    (*room.items)[d.key] = img;
  }
  (*room.items)["painting"] = new_easel(s, 95, kFloorLine, middle.get());
  (*room.items)["piano"] = new_piano(s, 385, kFloorLine, middle.get());
  update_easel(s);
}

// The overlays call these when they start to close.
void art_room_functions(RoomScene& s) {
  s.functions["back_from_drawing"] = [&s](const Json&) {
    back_from_overlay(s);
    s.fields["easel_table"] = read_gallery_table();
    update_easel(s);
    s.fields.erase("open_overlay");
    return Json();
  };
  s.functions["back_from_music"] = [&s](const Json&) {
    back_from_overlay(s);
    platform::scene::hide_overlay();
    s.fields.erase("open_overlay");
    return Json();
  };
}

}  // namespace

const RoomDef& art_room_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_art_room";
    r.room_name = "art_room";
    r.floor_kind = "art_room";
    r.pet_x = 260;
    r.pet_y = 289;
    r.animation_file = "kitchen";  // the art room plays the kitchen's clips
    r.gift_box_x = 410;
    r.gift_box_y = 280;
    r.light_mean = true;
    r.slots = {{"window_left", "window", 110, 118, "back", "art_room_window_cover_left"},
               {"curtain_left", "furniture", 110, 203},
               {"window_right", "window", 360, 118, "back", "art_room_window_cover_right", true},
               {"curtain_right", "furniture", 360, 203},
               {"carpet", "furniture", 240, 290, "middle"},
               {"shelf_top", "furniture", 240, 92},
               {"shelf_bottom", "furniture", 240, 112}};
    r.light_switch = true;
    r.switch_x = 460;
    r.switch_y = 150;
    r.light_key = "art_room_lamp_on";
    r.light_default_on = false;
    r.on_build = [](RoomScene& s) { build_art_room(s); };
    r.scene_functions = art_room_functions;
    // Mended: the room does not write the easel table back when it goes; the drawing overlay stores it after
    // every save, and the copy read here could only put an older counter back over a newer one, naming a
    // painting the overlay has already deleted.
    r.floor_tap = [](RoomScene& s, const pd::TouchEvent& e) {
      auto pet = s.room ? s.room->pet() : nullptr;
      if (e.phase == "began" && !s.room->friend_mode && pet && pet->current_state == "floor" && e.y >= kFloorLine)
        pet->walk_to(s.room->content_to_local(e.x, e.y).x);
      return true;
    };
    r.back_key = [](RoomScene& s) {
      const std::string open = s.fields.value("open_overlay", "");
      if (open == "painting") bus().dispatch("DrawingBackButton", Json::object());
      else if (open == "music") bus().dispatch("MusicBackButton", Json::object());
      else return Json(home_lib_interface::onBackButtonPressed());
      return Json(true);
    };
    r.on_edit = [](RoomScene&, bool) {
      // Edit mode reads the slots from the saved rooms: a record without the art room gets it, every slot 1.
      const Json& data = lib_stats::store().data;
      const Json* rooms = data.is_object() && data.contains("rooms") ? &data["rooms"] : nullptr;
      if (rooms && rooms->is_object() && rooms->contains("art_room") && (*rooms)["art_room"].is_object()) return;
      for (const char* slot : {"floor", "wall", "window_left", "curtain_left", "window_right", "curtain_right",
                               "shelf_top", "shelf_bottom", "carpet"})
        lib_stats::set_room_data("art_room", slot, 1);
    };
    r.edit_positions = {{"window_left", {{"x", 15}, {"y", 43}, {"r", true}}},
                        {"curtain_left", {{"x", 33}, {"y", -29}, {"r", true}}},
                        {"window_right", {{"x", -27}, {"y", 35}, {"r", true}}},
                        {"curtain_right", {{"x", 40}, {"y", -28}, {"r", true}}},
                        {"shelf_top", {{"x", 40}, {"y", -8}, {"r", true}}},
                        {"shelf_bottom", {{"x", -19}, {"y", -8}}},
                        {"carpet", {{"x", 133}, {"y", -5}}},
                        {"floor", {{"x", 204}, {"y", 255}, {"fixed", true}}},
                        {"wall", {{"x", 80}, {"y", 56}, {"r", true}, {"fixed", true}}}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
