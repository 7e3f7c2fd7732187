// The room object: construction, the common start-up and clean-up, the
// pet's place, and the seam the launch links reach.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/ui/interface_style.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_inventory {

namespace {

// Builds a room and runs its life cycle: new_room makes the object, init_room fills it in,
// on_create does the start-up of a visit, and on_destroy ends in super_on_destroy. What must
// outlast the room lives in the lib_stats store, while the bus listeners and the ambient channel
// belong to the room and are released with it. The pet, layers and items are looked up by name at
// each use and may be null. RoomHandle passes calls from outside on to the room.
struct Cache {
  std::optional<bool> debug;
};
Cache& cache() {
  static Cache c;
  return c;
}

// The room owns this handle through handle_, so the raw pointer lasts as long as the handle does;
// a shared_ptr here would keep the room alive for ever.
class RoomHandle : public launch_links::GameHandle {
 public:
  explicit RoomHandle(Room* r) : room_(r) {}
  NodePtr item(const std::string& name) override { return room_->item(name); }
  NodePtr view() override { return room_->shared_from_this(); }
  // Only limits that are set go in, so a reader can tell a missing limit from one at 0.
  Json params() const override {
    Json p = Json::object();
    if (room_->options.char_min_x) p["char_min_x"] = *room_->options.char_min_x;
    if (room_->options.char_max_x) p["char_max_x"] = *room_->options.char_max_x;
    return p;
  }
  bool friend_mode() const override { return room_->friend_mode; }
  bool has_calc_character_y() const override { return !room_->def_character_y.is_null(); }
  std::optional<double> calc_character_y() override {
    auto y = room_->calc_character_y();
    return y ? std::optional<double>(*y) : std::nullopt;
  }
  bool can_position_camera() const override { return room_->is_extended(); }
  void position_camera(double x) override { room_->position_camera(static_cast<float>(x)); }
  void start_camera(bool on, bool touchable) override { room_->start_camera(on, touchable); }
  std::optional<std::pair<double, double>> camera_range() const override {
    auto r = room_->camera_range();
    if (!r) return std::nullopt;
    return std::make_pair(static_cast<double>(r->first), static_cast<double>(r->second));
  }
  // False means the room has no hook for this; the hook's own outcome is not reported.
  bool on_exit_wof(bool spun) override {
    if (!room_->on_exit_wof) return false;
    room_->on_exit_wof(spun);
    return true;
  }
  std::string pet_state() const override {
    auto p = room_->pet();
    return p ? p->current_state : "";
  }
  void set_char_flip(bool flag, double x_scale) override {
    if (auto p = room_->pet()) p->set_char_flip(flag, static_cast<float>(x_scale));
  }

 private:
  Room* room_;
};

}  // namespace

const Json& inventory_items() { return home_lib_inventory_def::table(); }

void debug(const std::string& message) {
  // The setting is read at the first message and then kept, so a later change shows only after the
  // cache is reset.
  if (!cache().debug) cache().debug = settings::flag("debug");
  if (*cache().debug) platform::log::debug("HOME_LIB_INVENTORY", message);
}

// The screen origin is negative when the visible area is larger than the content area. With a
// content width of 800 and an origin of -40, left is -40, right is 840 and width is 880; with no
// safe offset the floor then runs from 20 to 780.
RoomScreen screen_measures() {
  const auto& m = platform::display::stage().metrics();
  RoomScreen s;
  s.left = m.screenOriginX;
  s.right = m.contentWidth - m.screenOriginX;
  s.top = m.screenOriginY;
  s.bottom = m.contentHeight - m.screenOriginY;
  s.width = s.right - s.left;
  s.height = s.bottom - s.top;
  s.cx = m.contentWidth / 2;
  s.cy = m.contentHeight / 2;
  s.safe = std::max(0.0f, static_cast<float>(utils::get_safe_offset()));
  s.floor_left = s.left + 60 + s.safe;
  s.floor_right = s.right - 60 - s.safe;
  return s;
}

void reset_for_tests() {
  cache() = Cache{};
  reset_gift_box_for_tests();
  module_state() = ModuleState{};
}

ModuleState& module_state() {
  static ModuleState m;
  return m;
}

// The room must already be held by a shared_ptr, because shared_from_this is used below; that is
// why this work is not in a constructor.
void init_room(Room& room, const RoomParams& params) {
  room.scr = screen_measures();
  room.room_name = params.room_name;
  room.options = params;
  room.name = "room_" + params.room_name;
  room.params = Json{{"room_name", params.room_name}, {"no_dirt", params.no_dirt}, {"no_rat", params.no_rat}};
  room.friend_mode = lib_stats::store().friend_mode;
  // Friend data that already exists is kept, so going from room to room stays with the same
  // friend.
  if (room.friend_mode && !lib_stats::store().friend_data.is_object()) {
    lib_stats::store().friend_data = new_friend_data();
  }
  room.handle_ = std::make_unique<RoomHandle>(&room);
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(room.shared_from_this());
  // The scene's own hook runs first, while the room's listeners and sound are still in place, and
  // the common clean-up follows.
  room.on_destroy = [weak](DisplayObject&) {
    auto r = weak.lock();
    if (!r) return;
    if (r->on_destroy_scene) r->on_destroy_scene();
    r->super_on_destroy();
  };
}

RoomPtr new_room(const RoomParams& params) {
  auto room = std::make_shared<Room>();
  init_room(*room, params);
  return room;
}

launch_links::GameHandle& Room::handle() { return *handle_; }

// Returns a copy, so changing the result does not change the save. A missing or wrongly typed
// level gives an empty object, which lets callers search it without checks.
Json saved_room_data(const std::string& room_name, bool friend_mode) {
  const Json* rooms = nullptr;
  if (friend_mode) {
    const Json& fd = lib_stats::store().friend_data;
    if (fd.is_object() && fd.contains("rooms")) rooms = &fd["rooms"];
  } else {
    const Json& d = lib_stats::store().data;
    if (d.is_object() && d.contains("rooms")) rooms = &d["rooms"];
  }
  if (rooms && rooms->is_object()) {
    auto it = rooms->find(room_name);
    if (it != rooms->end() && it->is_object()) return *it;
  }
  return Json::object();
}

Json saved_slot_id(const std::string& room_name, const std::string& slot, bool friend_mode) {
  Json d = saved_room_data(room_name, friend_mode);
  auto it = d.find(slot);
  // A slot never saved, or saved as null, counts as item 1. Other values are passed on unchanged,
  // whatever their type.
  if (it == d.end() || it->is_null()) return 1;
  return *it;
}

Json Room::room_data() const { return saved_room_data(room_name, friend_mode); }

Json Room::slot_id(const std::string& slot) const { return saved_slot_id(room_name, slot, friend_mode); }

std::shared_ptr<lib_character::Character> Room::pet() const {
  return std::dynamic_pointer_cast<lib_character::Character>(item("cat"));
}

// The closure holds the room weakly and can be called after the room has gone. It puts the pet in
// the "table" layer while in the air and in "character" otherwise; the null result only satisfies
// the signature.
std::function<Json()> carry_pet_over_room(std::weak_ptr<Room> weak) {
  return [weak] {
    auto r = weak.lock();
    auto p = r ? r->pet() : nullptr;
    if (!p) return Json();
    if (auto l = r->layer(p->current_state == "air" ? "table" : "character")) l->insert(p);
    return Json();
  };
}

NodePtr Room::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

NodePtr Room::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

int Room::dirt_level(long long elapsed) {
  // The higher limit is tested first, since a time over it is over both. The comparison is strict:
  // with the defaults, 43200 gives 0, 43201 gives 1 and 130000 gives 2.
  if (elapsed > constants::number("dirt_time_level_2", 129600)) return 2;
  if (elapsed > constants::number("dirt_time_level_1", 43200)) return 1;
  return 0;
}

void Room::on_create() {
  const long long now = state_env::now();
  auto& flags = home_lib_interface::flags();
  // A channel that is already playing is kept, so a second call does not lay the same sound over
  // itself.
  if (!ambient_channel) {
    if (auto* m = sounds::manager()) ambient_channel =
        m->play_sound(options.ambience.empty() ? "amb_" + room_name : options.ambience, std::nullopt, -1);
  }
  if (!friend_mode) {
    const auto last = lib_stats::game_data_time("last_visit_" + room_name);
    // The last visit must be read before it is stamped further down, or the elapsed time would be
    // 0 and the room would never get dirty. A first visit counts as 0, and the absolute value also
    // accepts a clock that was set back.
    const int level = dirt_level(last ? std::llabs(now - static_cast<long long>(*last)) : 0);
    trash_cnt = 0;
    if (layer("trash")) load_trash();
    if (!options.no_dirt) set_dirty(level ? std::optional<int>(level) : std::nullopt);
    const auto shower = lib_stats::game_data_time("last_shower");
    const double delay = constants::number("set_cat_dirty_delay", 900);
    // With no shower on record the delay counts as just passed. The pet then gets dirty for
    // certain in a dirty room, and with a chance of 30 in 100 by default in a clean one.
    const double since = shower ? static_cast<double>(now) - *shower : delay;
    if (since >= delay &&
        (level > 0 || state_env::random_int(1, 100) <= constants::number("set_cat_dirty_probability", 30)))
      lib_stats::set_character_dirty(true);
    if (flags.keep_edit_mode) show_dirt(false);
    hide_item();
    // A rat planned by an earlier call is dropped before rat_step decides afresh; in shop mode
    // none is planned in its place.
    cancel_timer("rat_run");
    if (!flags.shop_mode && !options.no_rat) rat_step();
    lib_stats::store().minigame_return_scene = nullptr;
    check_gift_box(gift_box_params);
  }
  if (flags.edit_mode || flags.keep_edit_mode) {
    if (auto t = layer("trash")) t->isVisible = false;
    if (auto g = layer("goodies")) g->isVisible = false;
  }
  lib_stats::set_game_data("last_visit_" + room_name, now);
  lib_stats::set_game_data("room", "home_" + room_name);
  lib_stats::set_game_data("daytime", lib_stats::get_game_data("night") == 1 ? 2 : 1);
  // Gives each item its slot key as "idx" unless it has one, so that events can name it; the
  // painting sends this value with "nosing".
  if (items)
    for (auto& [key, node] : *items)
      if (node && !node->fields.contains("idx")) node->fields["idx"] = key;
  auto& bus = platform::input::bus();
  // The old listener goes before a new one is added, so repeated calls leave one listener and not
  // several answering the same event.
  bus.remove(nosing_);
  friend_load_found_prizes();
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  nosing_ = bus.add("nosing", [weak](const Json& e) {
    if (auto r = weak.lock()) r->on_nosing(e);
    return false;
  });
  bus.remove(stop_runtime_);
  stop_runtime_ = bus.add("stop_character_runtime", [weak](const Json&) {
    if (auto r = weak.lock())
      if (auto p = r->pet()) p->stop_runtime();
    return false;
  });
  lib_stats::start_updating(true);
  if (globals().utils.set_updating_disabled) globals().utils.set_updating_disabled(false);
}

void Room::set_cat_for_eating(bool on, bool keep_x, bool keep_flip) {
  auto p = pet();
  if (!p) return;
  p->walk_to(std::nullopt);
  platform::input::bus().dispatch("spit_out_trash", Json::object());
  if (on) {
    // reset_character may place the pet itself, so x is set after it; with keep_x the current
    // place is handed in instead.
    if (reset_character) reset_character(keep_x ? Json{{"x", p->x}} : Json::object());
    if (!keep_x) p->x = scr.cx;
    // Only the sign is chosen here and the size of the scale is kept. An xScale of -0.8 stays -0.8
    // with keep_flip; without it, the result is -0.8 if x is kept and 0.8 at the centre.
    const float facing = keep_flip ? (p->xScale < 0 ? -1.0f : 1.0f) : (keep_x ? -1.0f : 1.0f);
    p->set_char_flip(false, facing * std::abs(p->xScale));
    p->set_char_touch(false);
    p->current_state = "table";
    p->mute();
  } else {
    p->set_char_flip(true);
    p->set_char_touch(true);
    p->current_state = "floor";
  }
}

// Adds the offset of the first range holding x to the pet's original height; outside them all that
// height stands. no_set asks for the value without moving the pet.
std::optional<float> Room::calc_character_y(std::optional<float> x, bool no_set) {
  auto p = pet();
  if (!def_character_y.is_array() || !p) return std::nullopt;
  const float x0 = x.value_or(p->x);
  float y = p->original_y;
  for (const Json& r : def_character_y) {
    const float xs = r.value("x_start", 0.0f), xe = r.value("x_end", 0.0f);
    if (x0 < xs || x0 > xe) continue;
    float off = r.value("y_offset", 0.0f);
    if (r.contains("change_dist") && r["change_dist"].is_number()) {
      const float cd = r["change_dist"].get<float>();
      // The offset fades in and out over change_dist at the two ends. For a range of 100 to 300,
      // an offset of 40 and a distance of 50, x = 125 gives 20, x = 200 gives 40 and x = 290 gives
      // 8.
      if (cd > 0 && x0 < xs + cd) off = off * (x0 - xs) / cd;
      else if (cd > 0 && x0 > xe - cd) off = off * (xe - x0) / cd;
    }
    y += off;
    break;
  }
  if (!no_set) p->y = y;
  return y;
}

// The result tells whether boxes are allowed here, not whether one was placed: true also comes
// back when none is due or one already stands.
bool Room::check_gift_box(const Json& params) {
  if (lib_stats::store().tutorial_mode) return false;
  // Mended: the room's own scene is asked; while it builds, the scene manager still names the one being left.
  auto* sc = platform::scene::get_scene("home_" + room_name);
  if (!sc) sc = platform::scene::current();
  const std::string scene_name = sc ? sc->name : "";
  if (!sc || sc->fields.value("allow_gift_box", false) != true) {
    debug("gift box not allowed on current scene: " + scene_name);
    return false;
  }
  if (item("gift_box")) return true;
  const auto& fl = home_lib_interface::flags();
  const bool plain_room = !fl.shop_mode && !friend_mode;
  const double timeout = constants::number("free_gift_timeout", 28800);
  const long long now = state_env::now();
  const auto collected = lib_stats::game_data_time("free_gift_box_collected_time", true);
  // A gift never collected counts as one whose timeout has just run out, so it is due at once.
  const double since = collected ? static_cast<double>(now) - *collected : timeout;
  const bool free_due = settings::flag("give_free_gift_box") && plain_room && since >= timeout;
  GiftBoxData record = new_gift_box_data();
  const bool free_gift = record.can_show_free_gift();
  const Json& session = globals().session;
  const bool video_ok = session.is_object() && session.value("show_video", false) == true && plain_room &&
                        lib_ads::is_video_ready("gift_box_video").ready && record.check_max_shows();
  if (!video_ok && !free_gift && !free_due) return true;
  // The level condition applies only when the video is the sole reason for the box; either kind of
  // free gift passes without it.
  if (!free_gift && !free_due && !home_lib_interface::is_rewarded_video_level_enabled("gift_level", "gift"))
    return true;
  const Json p = params.is_object() ? params : Json::object();
  GiftBoxParams gp;
  gp.x = p.contains("x") && p["x"].is_number() ? p["x"].get<float>() : 400;
  gp.y = p.contains("y") && p["y"].is_number() ? p["y"].get<float>() : 280;
  NodePtr group = p.contains("group") && p["group"].is_string() ? layer(p["group"].get<std::string>()) : nullptr;
  // A missing or unknown layer name falls back to "box", and a room without that layer takes the
  // box itself.
  if (!group) group = layer("box");
  gp.group = group ? group.get() : this;
  (*items)["gift_box"] = new_gift_box(gp);
  return true;
}

void Room::on_add_scene_char(bool added) {
  // A hook replaces all of the default behaviour, including the look at the rat at the end.
  if (on_add_scene_char_hook) {
    on_add_scene_char_hook(added);
    return;
  }
  if (!added) return;
  if (friend_mode) {
    platform::input::bus().dispatch("stats_update", {{"action", "friend_visit_start"}});
  } else {
    std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
    add_timer("cat_speak", 500, [weak](platform::anim::TimerEvent&) {
      auto r = weak.lock();
      if (!r) return;
      auto p = r->pet();
      // Checked when the timer fires, because the pet may have been hidden, moved or cured during
      // the half second.
      if (p && p->isVisible && p->current_state == "floor" && !lib_stats::health_priority().is_null()) {
        p->speak(nullptr);
        p->speak("hospital");
      }
    });
  }
  // A rat may have come before the pet was there to watch it, so the eyes are set again here;
  // without a rat this does nothing.
  eyes_follow_rat(true);
}

void Room::super_on_destroy() {
  if (ambient_channel) {
    platform::audio::stop(*ambient_channel);
    // Cleared as well as stopped, since on_create starts the sound only when no channel is held.
    ambient_channel.reset();
  }
  auto& bus = platform::input::bus();
  bus.remove(nosing_);
  bus.remove(stop_runtime_);
  bus.remove(spit_out_);
  nosing_ = stop_runtime_ = spit_out_ = 0;
  init_dust_particles({.destroy = true});
  // Stamped again on leaving, so the time until the room gets dirty counts from the end of the
  // visit.
  lib_stats::set_game_data("last_visit_" + room_name, state_env::now());
  if (!platform::scene::overlay_name().empty()) platform::scene::hide_overlay();
}

}  // namespace home_lib_inventory
