// The restart scene, the stand-in scenes, and the registration of all.
#include <memory>

#include "game/promotions/crosspromo_menu.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/minigames/minigame_choose_menu.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/minigames.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/minigames/arcade/minigame_catch.hpp"
#include "game/minigames/arcade/minigame_cheese_builder.hpp"
#include "game/minigames/arcade/minigame_fish_ninja.hpp"
#include "game/minigames/arcade/minigame_milking.hpp"
#include "game/minigames/arcade/minigame_pop_balloons.hpp"
#include "game/minigames/arcade/minigame_stick_hero.hpp"
#include "game/minigames/bar/bar_games.hpp"
#include "game/minigames/hockey/minigame_air_hockey.hpp"
#include "game/minigames/physics/minigame_basketball.hpp"
#include "game/minigames/physics/minigame_football.hpp"
#include "game/minigames/physics/minigame_golf.hpp"
#include "game/minigames/physics/minigame_hill_racing.hpp"
#include "game/minigames/physics/minigame_trampoline.hpp"
#include "game/minigames/puzzle/puzzle_games.hpp"
#include "game/minigames/versus/minigame_four_in_a_row.hpp"
#include "game/minigames/versus/minigame_tic_tac_toe.hpp"
#include "game/minigames/board/minigame_memory.hpp"
#include "game/minigames/board/minigame_solitaire.hpp"
#include "game/minigames/dream/minigame_nightmare.hpp"
#include "game/minigames/dream/minigame_runner.hpp"
#include "game/minigames/dream/minigame_sweet_dreams.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_daily_challenge_def.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace minigames {
namespace {

namespace scene = platform::scene;
namespace display = platform::display;

// Changing here and straight back rebuilds the minigame, since minigame
// scenes remove themselves when hidden.
class LevelRestart : public scene::Scene {
 public:
  LevelRestart() {
    // The handler does nothing on purpose of the jump: a back press here neither picks another
    // scene nor stops the pending timer.
    functions["onBackButtonPressed"] = [](const scene::Json&) { return scene::Json(); };
  }
  void show(const std::string& phase, const scene::Json&) override {
    // Only the "did" phase goes on, so the timer is not started a first time while the scene is
    // still coming in.
    if (phase != "did") return;
    // The name is read now and kept, so the jump 100 ms later does not depend on what counts as
    // the previous scene by then. The check against this scene's own name keeps it from jumping to
    // itself, and the has_scene check drops a name that is no longer registered.
    std::string target = scene::previous_name();
    // Without a previous scene there is nothing to rebuild: the menu is the
    // safe place to land.
    if (target.empty() || target == name || !scene::has_scene(target)) target = "minigame_choose_menu";
    // The lambda copies target because the local string is gone when the timer fires. The handle
    // is kept in timer_ so that destroy can reach the pending call.
    timer_ = platform::anim::timers().perform_with_delay(100, [target](platform::anim::TimerEvent&) {
      scene::goto_scene(target);
    });
  }
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(name);
  }
  // Mended: a scene change within the 100 ms must not be followed by a jump back to the minigame.
  void destroy() override { timer_.cancel(); }

 private:
  platform::anim::TimerHandle timer_;
};

// A place not built yet: its name on a plain background; the back key
// returns to the scene that asked to come back (the town), else the games
// menu.
class Plain : public scene::Scene {
 public:
  explicit Plain(std::string back_to) : back_to_(std::move(back_to)) {
    // The lambda holds a bare this, so it must not be called after the scene object is gone.
    functions["onBackButtonPressed"] = [this](const scene::Json&) {
      // This is a reference into the shared store, not a copy, so setting it to null below clears
      // the stored value itself.
      auto& ret = lib_stats::store().minigame_return_scene;
      std::string to = back_to_;
      // A stored return scene wins over back_to_ only if it is a string and names a registered
      // scene; null or an unknown name leaves the fallback in place.
      if (ret.is_string() && scene::has_scene(ret.get<std::string>())) to = ret.get<std::string>();
      // The request is good for one use, and is cleared even when it was not followed. With a
      // registered "town" stored, the first back press goes to "town"; the next one, with nothing
      // stored anew, goes to back_to_. The name must be copied into to before this line.
      ret = nullptr;
      scene::goto_scene(to);
      return scene::Json();
    };
  }
  void create(const scene::Json&) override {
    const auto& m = display::stage().metrics();
    // Position comes from the content size but width and height from the actual content size, so
    // the background also covers screen area outside the nominal content, where the two differ.
    auto back = display::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                                  m.actualContentHeight);
    back->tint = {0.85f, 0.92f, 0.95f, 1};
    // The text is the scene's own registered name, which lets one class serve for all the places
    // without a scene of their own.
    auto label = display::new_text(view.get(), name, m.contentWidth / 2, m.contentHeight / 2, "DejaVuSans-Bold", 18);
    label->name = "scene_name";
    label->tint = {0.2f, 0.25f, 0.3f, 1};
  }
  void hide(const std::string& phase) override {
    // Removing the scene once it is fully hidden means a later visit starts from a new object and
    // runs create again.
    if (phase == "did") scene::remove_scene(name);
  }

 private:
  std::string back_to_;
};

// Registers a Plain under the name unless the name is taken, so an existing scene is never
// replaced and a name that occurs twice is registered once. The factory keeps its own copy of
// back_to, as it runs long after this call returns.
void register_plain(const std::string& name, const std::string& back_to) {
  if (!scene::has_scene(name)) scene::register_scene(name, [back_to] { return std::make_shared<Plain>(back_to); });
}

}  // namespace

// Order matters here: the scenes with their own code go first, and the loop at the end fills only
// the names still free. A new minigame's registration belongs above that loop, or a Plain would
// already hold its name.
void register_scenes() {
  puzzle_games::register_scenes();
  minigame_four_in_a_row::register_scene();
  minigame_tic_tac_toe::register_scene();
  minigame_memory::register_scene();
  minigame_solitaire::register_scene();
  minigame_basketball::register_scene();
  minigame_football::register_scene();
  minigame_trampoline::register_scene();
  minigame_golf::register_scene();
  minigame_hill_racing::register_scene();
  minigame_catch::register_scene();
  minigame_milking::register_scene();
  minigame_stick_hero::register_scene();
  minigame_pop_balloons::register_scene();
  minigame_cheese_builder::register_scene();
  minigame_fish_ninja::register_scene();
  bar_games::register_scenes();
  minigame_air_hockey::register_scene();
  minigame_nightmare::register_scene();
  minigame_runner::register_scene();
  minigame_sweet_dreams::register_scene();
  minigame_scene_template::register_built();
  scene::register_scene("minigame_level_restart", [] { return std::make_shared<LevelRestart>(); });
  minigame_choose_menu::register_scene();
  // Hands over a function rather than a finished list, so as_json runs when the source is called,
  // not during registration.
  lib_daily_challenge_def::set_minigames_source([] { return minigames_def::as_json(); });
  // Walks the minigame records and gives each name still without a scene a Plain that falls back
  // to the games menu. Records named "coming_soon" are passed over, so this loop registers no
  // scene under that name.
  for (const auto& r : minigames_def::records())
    if (r.scene_name != "coming_soon") register_plain(r.scene_name, "minigame_choose_menu");
}

// Puts back state that outlives a single scene, so one test does not see the rounds, records or
// settings left by another. It does not itself undo register_scenes.
void reset_for_tests() {
  crosspromo_menu::reset();
  minigames_def::reset();
  minigame_lib_ui::round_counters() = {};
  minigame_lib_ui::forget_rounds();
  minigame_lib_ui::reset_rounds();
  minigame_lib_ui::mng_bg_sound().reset();
  minigame_lib_ui::reload_settings();
}

}  // namespace minigames
