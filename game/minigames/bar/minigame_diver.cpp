/*
 * Connects the diving world to the game's interface. build starts the world with callbacks,
 * through which it reports score, air and the end of the game; pausing, continuing and teardown go
 * the other way, from here into the world. The remaining air has no field of its own: it is the
 * horizontal scale of the interface's gauge.
 */
#include "game/minigames/bar/minigame_diver.hpp"

#include <algorithm>

#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/bar/minigame_diver_module.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_diver {

namespace world = minigame_diver_module;

void Diver::build() {
  paused = false;
  auto main_group = add_layer("main_group");
  // The callbacks handed to the world hold weak pointers, so they neither keep the game alive nor
  // act after it is gone.
  std::weak_ptr<Diver> w = std::static_pointer_cast<Diver>(shared_from_this());
  world::Options o;
  o.group = main_group;
  o.touch_target = main_group;
  o.autostart = true;
  o.pause_callback = [] {};
  o.gameover_callback = [w] {
    if (auto g = w.lock()) g->death_callback();
  };
  o.score_callback = [w](int score, const nlohmann::json& popup) {
    if (auto g = w.lock()) g->score_callback(score, popup);
  };
  o.air_callback = [w](double delta) {
    auto g = w.lock();
    return g && g->air_callback(delta);
  };
  world::init(o);
}

void Diver::score_callback(int score, const nlohmann::json& popup) {
  auto* u = ui ? ui() : nullptr;
  // The world's first report comes before the interface exists.
  if (!u) return;
  u->set_score_text(score, popup);
  // The type test comes first because value() throws on JSON that is not an object, such as null.
  if (popup.is_object() && popup.value("score_type", "") == "treasure") ++treasures;
}

// Adds delta to the gauge and returns true once air falls below the floor. Filling is capped, so
// 0.95 plus 0.1 gives 1. Without a gauge the change is dropped and air cannot run out.
bool Diver::air_callback(double delta) {
  auto* u = ui ? ui() : nullptr;
  auto bar = u ? u->item("bar_fill") : nullptr;
  if (!bar) return false;
  double air = bar->xScale + delta;
  bool out = false;
  if (air > 1) air = 1;
  if (air < kAirFloor) air = kAirFloor, out = true;
  if (!out && air < kLowAir) {
    // A timer already listed is kept, so repeated low readings do not add another. Refilling or
    // running out cancels it.
    if (!timers || !timers->count("running_out"))
      add_timer("running_out", kAlarmMs, [](platform::anim::TimerEvent&) { minigame_parts::sound("diver_alarm"); });
  } else {
    cancel_timer("running_out");
  }
  bar->xScale = static_cast<float>(air);
  return out;
}

void Diver::pause_callback() {
  if (!paused) {
    paused = true;
    platform::particles::freeze();
    world::pause_game(true);
    pause(true);
  } else {
    paused = false;
    platform::particles::wake();
    world::pause_game(false);
    pause(false);
  }
}

void Diver::death_callback(const nlohmann::json&) {
  // pause_callback is a toggle, so a pause during the 500 ms wait would turn the call below into a
  // resume.
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  std::weak_ptr<Diver> w = std::static_pointer_cast<Diver>(shared_from_this());
  arcade_parts::show_over(*this, 500, ui, [w] {
    if (auto g = w.lock()) g->pause_callback();
    // Pausing has just frozen the particles; waking them lets them run on while the world stands
    // still.
    platform::particles::wake();
  });
}

void Diver::continue_callback() {
  auto* u = ui ? ui() : nullptr;
  if (u) u->disable_pause(false);
  // Mended: only a paused game is toggled, since a continue on a running game would otherwise pause it.
  if (paused) pause_callback();
  // Refilled before the respawn, since at the floor the next loss of air would end the game again.
  if (auto bar = u ? u->item("bar_fill") : nullptr) bar->xScale = 1;
  world::respawn();
}

void Diver::teardown() { world::destroy(); }

std::shared_ptr<Diver> new_diver_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<Diver>("minigame_diver", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<Diver>("minigame_diver", new_diver_minigame,
                                     [](minigame_scene_template::Game& game, const std::shared_ptr<Diver>& d) {
                                       std::weak_ptr<Diver> w = d;
                                       // Reports the treasures taken as the visit count, or 0 once
                                       // the game object is gone.
                                       game.visit_count = [w] {
                                         auto g = w.lock();
                                         return g ? g->treasures : 0;
                                       };
                                     });
}

}  // namespace minigame_diver
