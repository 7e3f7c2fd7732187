// The room's side of the rat: when one comes, its run through the room, the
// game actions its hits, catches and drops send, the pet's eyes on it, and
// the record that lets a rat that ran out follow into the next room.
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"

namespace home_lib_inventory {

namespace {

constexpr float kRatLineY = 300, kRatEntry = 50, kHopOffset = 50;
constexpr double kFollowFactor = 1.2;

double run_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

// A game action through the need gate, dropped quietly when a need has priority.
void rat_gated(const char* action) {
  lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", action}, {"dont_deny", true}});
}

}  // namespace

std::shared_ptr<Rat> Room::rat() const { return std::dynamic_pointer_cast<Rat>(item("rat")); }

void Room::rat_step() {
  auto& m = module_state();
  const double ms = run_ms();
  if (m.rat_data.is_object()) {
    const Json d = m.rat_data;
    m.rat_data = nullptr;
    const double left = d.value("time", -1e18);
    if (d.value("room", "") == "home_" + room_name && ms - left <= constants::number("rat_follow_timeout", 2000)) {
      Json opts = {{"run_out", true}};
      for (const char* k : {"spawn_x", "speed", "direction"})
        if (d.contains(k)) opts[k] = d[k];
      rat_run(opts);
      return;
    }
    // Not taken up: the chase is over, and this build draws no rat of its own.
    m.rat_spawn_offset = nullptr;
    return;
  }
  const Json last = lib_stats::get_game_data("rat");
  const long long now = state_env::now();
  const bool due = !last.is_number() || static_cast<double>(now) - last.get<double>() >=
                                              constants::number("rat_spawn_timeout", 600);
  if (!due || state_env::random_int(1, 100) > constants::number("rat_spawn_probability", 50)) return;
  m.rat_spawn_offset = nullptr;
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  add_timer("rat_run", state_env::random_int(3000, 6000), [weak](platform::anim::TimerEvent&) {
    auto r = weak.lock();
    if (!r) return;
    // Stamped when the rat comes, not when it is planned: a rat that never showed (the room was left
    // first) must not count as the last one and hold the next back 600 s.
    lib_stats::set_game_data("rat", state_env::now());
    r->rat_run();
  });
}

void Room::rat_run(const Json& opts) {
  if (item("rat")) destroy_item("rat");
  const float lo = room_width ? scr.cx - *room_width / 2 : scr.left;
  const float hi = room_width ? scr.cx + *room_width / 2 : scr.right;
  RatParams p;
  if (opts.contains("spawn_x") && opts["spawn_x"].is_number()) p.x = opts["spawn_x"].get<float>();
  else p.x = state_env::random_int(1, 100) < 50 ? lo - kRatEntry : hi + kRatEntry;
  p.y = kRatLineY;
  auto front = layer("front");
  p.group = front ? front.get() : this;
  if (opts.contains("run_out") && opts["run_out"].is_boolean()) p.run_out = opts["run_out"].get<bool>();
  if (opts.contains("speed") && opts["speed"].is_number()) p.speed = opts["speed"].get<double>();
  if (opts.contains("direction") && opts["direction"].is_number()) p.direction = opts["direction"].get<int>();
  p.room_width = room_width;
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  p.stop_callback = [weak](float x, double speed, int direction) {
    auto r = weak.lock();
    if (!r) return;
    r->eyes_follow_rat(false);
    r->destroy_item("rat");
    auto& m = module_state();
    const auto n = home_lib_interface::scene_index(home_lib_interface::flags().current_scene);
    if (!n) {
      m.rat_data = nullptr;
      return;
    }
    const float offset = (m.rat_spawn_offset.is_number() ? m.rat_spawn_offset.get<float>() : 0) + kHopOffset;
    m.rat_spawn_offset = offset;
    const int last = home_lib_interface::scenes_def().rbegin()->first;
    int next = *n;
    float spawn_x = r->scr.cx;
    if (x < r->scr.left) {
      next = *n - 1 < 1 ? last : *n - 1;
      spawn_x = r->scr.cx - offset;
    } else if (x > r->scr.right) {
      next = *n + 1 > last ? 1 : *n + 1;
      spawn_x = r->scr.cx + offset;
    }
    m.rat_data = {{"room", home_lib_interface::scenes_def().at(next)},
                  {"spawn_x", spawn_x},
                  {"time", run_ms()},
                  {"speed", speed * kFollowFactor},
                  {"direction", direction}};
  };
  p.pickup_callback = [weak] {
    auto r = weak.lock();
    if (!r) return true;
    r->eyes_follow_rat(true);
    if (auto rat = r->rat(); rat && r->layer("table")) r->layer("table")->insert(rat);
    if (auto pet = r->pet(); pet && pet->current_state == "floor") rat_gated("rat_hang");
    auto wool = std::dynamic_pointer_cast<Wool>(r->item("wool"));
    return !(wool && wool->game_mode);
  };
  p.drop_callback = [weak] {
    auto r = weak.lock();
    if (!r) return;
    if (auto rat = r->rat(); rat && r->layer("front")) r->layer("front")->insert(rat);
    if (auto pet = r->pet(); pet && pet->current_state == "floor") rat_gated("rat_drop");
    platform::input::bus().dispatch("daily_challenge", {{"task", "mouse_catch"}});
  };
  p.hit_callback = [weak] {
    auto r = weak.lock();
    if (!r) return;
    if (auto pet = r->pet(); pet && pet->current_state == "floor") rat_gated("rat_hit");
  };
  auto rat = new_rat(std::move(p));
  (*items)["rat"] = rat;
  rat->run();
  eyes_follow_rat(true);
}

void Room::eyes_follow_rat(bool on) {
  auto p = pet();
  if (!p) return;
  if (on) {
    if (auto r = rat()) {
      p->set_follow_eyes(true);
      p->set_eyes_target(r);
    }
  } else {
    p->set_eyes_target(nullptr);
    p->reset_eyes();
  }
}

}  // namespace home_lib_inventory
