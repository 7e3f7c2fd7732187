/*
 * Keeps one table row of settings per minigame scene and runs each such scene through a single
 * shared scene class. The table is built on first use; each game then attaches its constructor to
 * its row, and registration turns rows that have one into scenes, so attaching must come first. A
 * scene reads its row as it goes through create, show, hide and destroy, while the game's own
 * behaviour comes in as a set of optional hooks that the constructor returns. The physics world is
 * shared by the scenes, so a record of its present owner decides who may reset it.
 */
#include "game/minigames/minigame_scene_template.hpp"

#include <map>

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/core/utils.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_scene_template {
namespace {

namespace scene = platform::scene;
namespace particles = platform::particles;

// A row with just its name set; the other fields keep the defaults of Row, so the blocks below
// list only what differs.
Row base(const char* name) {
  Row r;
  r.scene_name = name;
  return r;
}

std::vector<Row> build_rows() {
  std::vector<Row> v;
  auto add = [&](Row r) { v.push_back(std::move(r)); };
  {
    Row r = base("minigame_1010");
    r.refreeze = true;
    add(r);
  }
  add(base("minigame_2048"));
  {
    Row r = base("minigame_air_hockey");
    r.refreeze = true;
    r.no_continue = true;
    r.multitouch = true;
    r.stop_physics_on_destroy = true;
    add(r);
  }
  {
    Row r = base("minigame_ballsort");
    r.refreeze = true;
    r.no_continue = true;
    add(r);
  }
  {
    Row r = base("minigame_basketball");
    r.physics = true;
    // create() applies this after start_world(), so it replaces the usual 9.8 downward pull.
    r.gravity = {{0.f, 13.f}};
    r.stop_physics_on_destroy = true;
    r.raise_game_object = true;
    r.debug_prefix = "MINIGAME-BASKETBALL";
    add(r);
  }
  {
    Row r = base("minigame_block_blast");
    r.music = "block_blast_bg_music";
    r.refreeze = true;
    r.game_create_before_ui = true;
    add(r);
  }
  {
    Row r = base("minigame_catch");
    r.music = "tramp_bg";
    add(r);
  }
  {
    Row r = base("minigame_cheese_builder");
    r.refreeze = true;
    add(r);
  }
  {
    Row r = base("minigame_diver");
    r.refreeze = true;
    r.achievement = "achievement_treasure_stalker";
    add(r);
  }
  {
    Row r = base("minigame_fish_ninja");
    r.refreeze = true;
    r.stop_physics_on_destroy = true;
    add(r);
  }
  {
    Row r = base("minigame_football");
    r.physics = true;
    r.stop_physics_on_destroy = true;
    r.raise_game_object = true;
    r.achievement = "achievement_football_fan";
    // With this set, destroy() reports the achievement even when the visit counted 0 steps; other
    // rows need at least one.
    r.achievement_at_zero = true;
    r.debug_prefix = "MINIGAME-FOOTBALL";
    add(r);
  }
  {
    Row r = base("minigame_free_flow");
    r.refreeze = true;
    add(r);
  }
  {
    Row r = base("minigame_golf");
    r.physics = true;
    r.gravity = {{0.f, 9.8f}};
    r.physics_scale = 30;
    r.reset_gravity_on_destroy = true;
    r.stop_physics_on_destroy = true;
    r.debug_prefix = "MINIGAME GOLF";
    // The gap stands between prefix and time, so with an empty one a line reads "MINIGAME
    // GOLF(1200): ...".
    r.debug_gap = "";
    add(r);
  }
  {
    Row r = base("minigame_hill_racing");
    r.refreeze = true;
    r.bar_colour = "red";
    r.physics = true;
    r.multitouch = true;
    r.stop_physics_on_destroy = true;
    r.achievement = "achievement_car_driver";
    r.debug_prefix = "MINIGAME-HILL-RACING";
    add(r);
  }
  {
    Row r = base("minigame_jigsaw_puzzle");
    r.no_continue = true;
    add(r);
  }
  {
    Row r = base("minigame_memory");
    r.refreeze = true;
    r.no_continue = true;
    r.debug_prefix = "MINIGAME-MEMORY";
    r.debug_read_once = true;
    add(r);
  }
  {
    Row r = base("minigame_milking");
    r.achievement = "achievement_dairy_farmer";
    add(r);
  }
  {
    Row r = base("minigame_nightmare");
    r.music = "run_bg";
    r.music_only_when_on = true;
    r.no_continue = true;
    r.hide_main_interface = true;
    r.return_scene_from_params = true;
    // Restarting is refused when the scene returns to home_bedroom, the same case in which
    // dream_credit() adds to the sleep stat.
    r.restart_unless_bedroom = true;
    r.dream = r.sleep_credit = true;
    // The bar starts almost empty. dream_credit() reads this same scale, so a bar never moved from
    // here credits 0.001 * 100 = 0.1 sleep.
    r.bar_start = 0.001f;
    r.debug_prefix = "MINIGAME-NIGHTMARE";
    add(r);
  }
  add(base("minigame_paint"));
  {
    Row r = base("minigame_pop_balloons");
    r.refreeze = true;
    r.stop_physics_on_destroy = true;
    add(r);
  }
  {
    Row r = base("minigame_runner");
    r.music = "run_bg";
    r.music_only_when_on = true;
    r.no_continue = true;
    r.hide_main_interface = true;
    // Without sleep_credit a dream still restarts the radio and brings back the main interface on
    // clean-up, but the sleep stat stays as it was.
    r.dream = true;
    r.debug_prefix = "MINIGAME-RUNNER";
    r.fixed_return_scene = "home_bedroom";
    r.particles_at_show = true;
    r.stop_physics_on_destroy = true;
    r.achievement = "achievement_dream_catcher";
    add(r);
  }
  {
    Row r = base("minigame_shuffle");
    r.refreeze = true;
    add(r);
  }
  {
    Row r = base("minigame_simon_says");
    r.music = "";
    r.refreeze = true;
    add(r);
  }
  {
    Row r = base("minigame_slide_puzzle");
    r.no_continue = true;
    add(r);
  }
  {
    Row r = base("minigame_solitaire");
    r.music = "sol_bg_music";
    r.debug_prefix = "MINIGAME SOLITAIRE";
    r.debug_gap = "";
    add(r);
  }
  {
    Row r = base("minigame_space_shooter");
    r.music = "def_amb";
    r.bar_colour = "red";
    r.physics = true;
    r.physics_before_game = true;
    // A zero pair is still a set value, so create() applies it and bodies float; leaving the field
    // unset would keep 9.8.
    r.gravity = {{0.f, 0.f}};
    add(r);
  }
  add(base("minigame_stick_hero"));
  {
    Row r = base("minigame_sweet_dreams");
    r.music_only_when_on = true;
    r.no_continue = true;
    r.hide_main_interface = true;
    r.return_scene_from_params = true;
    r.restart_unless_bedroom = true;
    r.dream = r.sleep_credit = true;
    r.bar_start = 0.001f;
    r.debug_prefix = "MINIGAME-SWEET-DREAMS";
    add(r);
  }
  add(base("minigame_timbercat"));
  {
    Row r = base("minigame_trampoline");
    r.music = "tramp_bg";
    r.stop_physics_on_destroy = true;
    r.debug_prefix = "MINIGAME-TRAMPOLINE";
    add(r);
  }
  // Versus scenes of the same shape without an interface.
  {
    Row r = base("minigame_tic_tac_toe");
    // start() then leaves minigame_ui null, so the back key and suspend reach only the hooks the
    // game itself supplies.
    r.no_interface = true;
    r.debug_prefix = "MINIGAME-TIC-TAC-TOE";
    r.debug_read_once = true;
    add(r);
  }
  {
    Row r = base("minigame_four_in_a_row");
    r.no_interface = true;
    r.debug_prefix = "MINIGAME-FOUR-IN-A-ROW";
    add(r);
  }
  return v;
}

// The minigame scene whose game the physics world now serves.
const MinigameScene*& world_owner() {
  // Used only for comparing addresses, never to reach the scene behind it. create() sets it and
  // destroy() clears it.
  static const MinigameScene* owner = nullptr;
  return owner;
}

// Stopped, default gravity and scale, no bodies, joints or listeners; the
// draw mode is the developer's and stays.
void fresh_world() {
  auto& world = platform::physics::world();
  const std::string mode = world.draw_mode();
  world.reset();
  world.set_draw_mode(mode);
}

// Music counts as on unless the session holds an explicit boolean false; a missing key or a value
// of another type leaves it on.
bool music_on() {
  const Json& s = globals().session;
  return !s.is_object() || !s.contains("music") || !s["music"].is_boolean() || s["music"].get<bool>();
}

}  // namespace

// Puts the common defaults in place and sets the world running. A caller that wants other gravity
// or scale must set it afterwards, or these values overwrite it.
void start_world() {
  auto& world = platform::physics::world();
  world.set_gravity(0, 9.8f);
  world.set_scale(30);
  world.set_report_collisions_in_content_coordinates(false);
  world.start();
}

// Built on the first call and shared from then on. The reference is writable, which is how
// set_constructor() fills in the rows.
std::vector<Row>& rows() {
  static std::vector<Row> v = build_rows();
  return v;
}

// The pointer leads into the shared vector, so adding rows to it could leave the pointer dangling.
// An unknown name gives nullptr.
Row* row(const std::string& scene_name) {
  for (auto& r : rows())
    if (r.scene_name == scene_name) return &r;
  return nullptr;
}

// Has an effect only before register_built(), which copies the rows. For an unknown name the
// constructor is dropped with a debug line.
void set_constructor(const std::string& scene_name, Constructor constructor) {
  if (auto* r = row(scene_name)) r->constructor = std::move(constructor);
  else platform::log::debug("MINIGAME_SCENE", "no row for " + scene_name);
}

std::vector<std::string> register_built() {
  std::vector<std::string> names;
  for (const auto& r : rows()) {
    if (!r.constructor) continue;
    // The factory owns this copy, so later changes to the table don't reach a scene already
    // registered.
    const Row copy = r;
    scene::register_scene(r.scene_name, [copy] { return std::make_shared<MinigameScene>(copy); });
    names.push_back(r.scene_name);
  }
  return names;
}

MinigameScene::MinigameScene(const Row& r) : row(r) {
  if (row.debug_read_once) debug_on_load = settings::flag("debug");
  // The game is asked twice before the interface sees the key: back_key_allowed can refuse it,
  // then on_back can use it up by returning true. A hook that isn't set lets the key through.
  functions["onBackButtonPressed"] = [this](const Json&) -> Json {
    if (game.back_key_allowed && !game.back_key_allowed()) return nullptr;
    if (game.on_back && game.on_back()) return nullptr;
    if (minigame_ui) minigame_ui->on_back_button();
    return nullptr;
  };
  functions["onApplicationEvent"] = [this](const Json& kind) -> Json {
    // The event comes as plain text or as an object with a "kind" entry; an object without one
    // gives an empty text, which matches no branch below.
    const std::string k = kind.is_string() ? kind.get<std::string>() : kind.value("kind", "");
    if (game.on_application_event && game.on_application_event(k)) return nullptr;
    if (!game.object || !minigame_ui) return nullptr;
    if (k == "suspend") {
      // Only a round in play is paused, so a suspend during the pause popup or another state
      // doesn't pause it a second time.
      if (!game_paused() && minigame_ui->current_state == "game") {
        if (game.pause_callback) game.pause_callback();
        minigame_ui->game_paused(true);
      }
    } else if (k == "resume" && row.refreeze) {
      // Particles are frozen again only while the pause still holds; a round already running keeps
      // its particles moving.
      if (game_paused() && minigame_ui->current_state == "pause") particles::freeze();
    }
    return nullptr;
  };
  // return_scene is read when the function is called, since create() fills it in after this
  // constructor has run.
  if (row.restart_unless_bedroom)
    functions["can_restart_override"] = [this](const Json&) -> Json { return return_scene != "home_bedroom"; };
}

namespace {
// The time is 0 when no clock is set, and a row without a prefix logs under its scene name.
void debug_line(const Row& row, const std::string& message) {
  const long long now = globals().now_seconds ? static_cast<long long>(globals().now_seconds()) : 0;
  const std::string& prefix = row.debug_prefix.empty() ? row.scene_name : row.debug_prefix;
  platform::log::debug("MINIGAME", prefix + row.debug_gap + "(" + std::to_string(now) + "): " + message);
}
}  // namespace

void MinigameScene::debug(const std::string& message) const {
  // Rows with debug_read_once keep the setting as it was when the scene was constructed; the
  // others follow it at every call.
  if (!(row.debug_read_once ? debug_on_load : settings::flag("debug"))) return;
  debug_line(row, message);
}

// Reads the setting afresh even for rows with debug_read_once, and logs nothing for a scene name
// without a row.
void game_debug(const std::string& scene_name, const std::string& message) {
  if (!settings::flag("debug")) return;
  if (const Row* r = row(scene_name)) debug_line(*r, message);
}

// A game that supplies no is_paused hook counts as running.
bool MinigameScene::game_paused() const { return game.is_paused && game.is_paused(); }

// Takes down the current round, if there is one, and adds its steps to the visit. Rounds of 3 and
// 5 steps leave visit_steps at 8.
void MinigameScene::clear() {
  // The game keeps the visit's count; the scene takes it over before the game goes and sends it on destroy.
  if (game.visit_count) visit_steps += game.visit_count();
  // The game must go before the interface: in a dream its on_destroy runs dream_credit(), which
  // reads the bar from minigame_ui. The other way round, no sleep would be credited.
  if (game.object) game.object->destroy();
  game = Game{};
  if (minigame_ui) minigame_ui->destroy();
  minigame_ui.reset();
  if (row.dream && music_on())
    if (auto* s = sounds::manager()) s->startRadioMusic();
}

void MinigameScene::dream_credit() {
  if (row.sleep_credit && return_scene == "home_bedroom" && minigame_ui) {
    auto fill = minigame_ui->item("bar_fill");
    const double share = fill ? std::clamp(static_cast<double>(fill->xScale), 0.0, 1.0) : 0.0;
    const Json sleep = lib_stats::get_stats_data("sleep");
    lib_stats::set_stats_data("sleep", (sleep.is_number() ? sleep.get<double>() : 0) + share * 100);
  }
  if (auto& hud = home_lib_interface::module().main_interface) {
    hud->isVisible = true;
    hud->enable(true);
  }
}

// Builds one round. It clears the scene first, so it can be called again on a scene that already
// holds a round.
void MinigameScene::start(const Json& params) {
  clear();
  if (!row.constructor) return;
  // Must come before the constructor, so that in a seeded run whatever the game draws while being
  // built already comes from this round's stream.
  minigame_lib_ui::start_round(row.scene_name);
  game = row.constructor(*this, params);
  // Without a game object the round stops here: no interface is made, no music chosen and the main
  // interface stays as it was.
  if (!game.object) {
    platform::log::debug("MINIGAME_SCENE", row.scene_name + ": the game was not built");
    return;
  }
  view->insert(game.object);
  // Mended: their 360-high scenery is centred on the content, so -20 minus the screen top keeps its lower edge on the visible bottom (20 above the top edge left a strip bare on 4:3 screens).
  if (row.raise_game_object) game.object->y = -20 - screen_top;
  if (row.dream) {
    // The game's own clean-up (its planets, its listeners) comes first, then the credit and the HUD's return.
    auto own = std::move(game.object->on_destroy);
    // Captures the scene, which must therefore outlive the game object; clear() destroys the
    // object while the scene still exists.
    game.object->on_destroy = [this, own](lib_object::DisplayObject& o) {
      if (own) own(o);
      dream_credit();
    };
  }
  if (!row.no_interface) {
    // With no_continue the interface gets an empty function even if the game supplied a continue
    // callback.
    auto cont = row.no_continue ? minigame_lib_ui::ContinueFn{} : game.continue_callback;
    minigame_ui =
        minigame_lib_ui::new_minigame_ui(row.scene_name, game.pause_callback, game.death_callback, cont, row.bar_colour);
    if (minigame_ui) view->insert(minigame_ui);
    if (minigame_ui && row.bar_start)
      if (auto fill = minigame_ui->item("bar_fill")) fill->xScale = *row.bar_start;
  }
  // Comes after clear(), whose dream_credit() may just have made the main interface visible again.
  if (row.hide_main_interface)
    if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
  // Runs once the bar is preset and the main interface hidden. The pointer is null for rows
  // without an interface.
  if (game.after_build) game.after_build(minigame_ui.get());
  if (!row.music.empty()) {
    // When this fails, the music and the remembered track both stay untouched. Otherwise the name
    // is remembered as well as played, so that the results can restart it.
    if (!row.music_only_when_on || music_on()) {
      minigame_lib_ui::mng_bg_sound() = row.music;
      minigame_parts::music(row.music);
    }
  } else {
    minigame_parts::music("");
  }
}

void MinigameScene::create(const Json& params) {
  const auto& m = platform::display::stage().metrics();
  screen_left = m.screenOriginX;
  screen_top = m.screenOriginY;
  // The origin is negative when the screen reaches beyond the content: with a content width of 480
  // and an origin of -30 the width is 480 + 60 = 540.
  screen_width = m.contentWidth - 2 * m.screenOriginX;
  screen_height = m.contentHeight - 2 * m.screenOriginY;
  // The particle library here always updates per frame; turning it on is restarting its clock.
  if (!row.particles_at_show) particles::reset_last_frame_time();
  if (row.return_scene_from_params) {
    // While this scene is created the scene being left is still the current one.
    const std::string leaving = scene::current_name();
    const std::string previous = !leaving.empty() && leaving != name ? leaving : scene::previous_name();
    // A text parameter wins over the scene being left; a value of another type is ignored, with a
    // warning in the debug log.
    return_scene = params.contains("return_scene") && params["return_scene"].is_string()
                       ? params["return_scene"].get<std::string>()
                       : previous;
    if (params.contains("return_scene") && !params["return_scene"].is_string())
      debug("WARNING: return_scene is " + params["return_scene"].dump() + ", not a scene name; " + previous +
            " is used");
    if (return_scene == "home_bedroom") lib_stats::store().minigame_return_scene = return_scene;
  }
  // A fixed return scene overrides whatever was worked out from the parameters.
  if (!row.fixed_return_scene.empty()) {
    return_scene = row.fixed_return_scene;
    lib_stats::store().minigame_return_scene = return_scene;
  }
  auto& world = platform::physics::world();
  if (uses_physics()) {
    // A physics game starts from a fresh world whatever the scene before left
    // (that scene's own clean-up comes after this create, and leaves alone a
    // world another scene has taken since).
    fresh_world();
    world_owner() = this;
  }
  if (row.multitouch) platform::input::set_multitouch(true);
  // Either flag starts the world before start() builds the game, so bodies made by the constructor
  // meet the final gravity and scale. The row's own values go in last, over the defaults.
  if (row.physics || row.physics_before_game) {
    start_world();
    if (row.gravity) world.set_gravity(row.gravity->first, row.gravity->second);
    if (row.physics_scale) world.set_scale(*row.physics_scale);
  }
  start(params);
}

void MinigameScene::show(const std::string& phase, const Json&) {
  if (phase == "will") {
    if (game.on_will_show) game.on_will_show();
    return;
  }
  if (phase != "did") return;
  utils::logScreen(scene::current_name());
  if (row.particles_at_show) particles::reset_last_frame_time();
  if (game.on_shown) game.on_shown();
}

// The round is taken down as the scene begins to leave; the scene itself is removed only once it
// is fully hidden.
void MinigameScene::hide(const std::string& phase) {
  if (phase == "will") {
    particles::cleanup();
    clear();
  } else if (phase == "did") {
    scene::remove_scene(name);
  }
}

void MinigameScene::destroy() {
  // The hide has cleared the game already; clearing again would start a dream's radio a second time.
  if (game.object || minigame_ui) clear();
  if ((visit_steps > 0 || row.achievement_at_zero) && !row.achievement.empty() && startup_globals().gamenetworks)
    lib_gamenetworks::increment_achievement(row.achievement, visit_steps);
  // Zeroed whether or not it was sent, so the same steps are never reported twice.
  visit_steps = 0;
  auto& world = platform::physics::world();
  if (row.reset_gravity_on_destroy) world.set_gravity(0, 9.8f);
  // If another physics scene has taken the world since, the owner differs and the reset is
  // skipped; otherwise it would wipe out the bodies of the game now being played.
  if (row.stop_physics_on_destroy && world_owner() == this) {
    // The next scene finds the world as a fresh one: stopped, gravity (0, 9.8),
    // 30 points a metre, no listeners left by this game.
    fresh_world();
    world_owner() = nullptr;
  }
  if (row.multitouch) platform::input::set_multitouch(false);
}

}  // namespace minigame_scene_template
