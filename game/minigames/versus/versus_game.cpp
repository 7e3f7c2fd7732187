/*
 * Carries a two-player match from setup panel to result, with game_mode deciding what each button,
 * tap and back key may do. A press goes from button_handler through bounce_then to run_action,
 * which changes the mode, the clock and the dialog. Figures, top bar and the one open dialog sit
 * in `items` under fixed names, and later steps look them up there again. Callbacks hold the game
 * weakly, since the game owns the nodes that store them. A derived game fills in clear_board,
 * cancel_moves and begin_play, and reports the end by setting `winner` before it calls
 * on_game_over.
 */
#include "game/minigames/versus/versus_game.hpp"

#include <algorithm>

#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace versus {

namespace display = platform::display;
namespace sk = platform::skeleton;
using namespace minigame_parts;

namespace {
// The closing slash matters, because file names are appended directly: skin "red" gives the
// picture ufo_red.png in this folder.
constexpr const char* kUfoFolder = "images/minigames/minigame_four_in_a_row/ufo/";
}  // namespace

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props,
                                    platform::anim::Easing easing, double delay) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.delay = delay;
  p.props = std::move(props);
  p.easing = std::move(easing);
  return p;
}

// --- The flying saucer -------------------------------------------------------------------

void Ufo::start(bool on) {
  auto& bus = platform::input::bus();
  // Any earlier listener goes first, so a second start(true) cannot leave two of them advancing
  // the animation twice a frame.
  if (frame_listener) bus.remove(frame_listener);
  frame_listener = 0;
  // Forgetting the last time makes the first frame after a break count as 0 seconds, so the
  // animation goes on where it stopped instead of jumping over the break.
  last_frame.reset();
  // A saucer shown as a plain picture has no state and needs no frames. The early return also
  // means that start(false) never reaches shared_from_this, so the destroy hook can call it.
  if (!on || !state) return;
  std::weak_ptr<Ufo> w = std::static_pointer_cast<Ufo>(shared_from_this());
  frame_listener = bus.add("enterFrame", [w](const nlohmann::json& e) {
    if (auto u = w.lock()) u->frame(e.value("time", 0.0));
    return false;
  });
}

void Ufo::frame(double now) {
  // Event times are in milliseconds and the animation wants seconds: frames at 1000 and 1016 give
  // 0.016. A clock that steps back counts as 0.
  const double dt = last_frame ? std::max(0.0, now - *last_frame) / 1000 : 0;
  last_frame = now;
  // The order is fixed: advance the time, write the pose of that time into the skeleton, then work
  // out the world transforms from it.
  state->update(static_cast<float>(dt));
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

// Changes the skin of a living saucer and returns it to the setup pose. While the frame listener
// runs, the next frame lays the flying pose over it again. A plain picture keeps its look.
void Ufo::set(const std::string& skin) {
  if (!skeleton) return;
  skeleton->setSkin(skin);
  skeleton->setToSetupPose();
  skeleton->updateWorldTransform();
}

// Builds a figure at its home place and starts it. Home is kept apart from x and y because
// mark_player and the loser's fall move the figure and later tweens bring it back.
std::shared_ptr<Ufo> new_ufo(const std::string& skin, float x, float y, bool flip, display::Node* group) {
  auto u = std::make_shared<Ufo>();
  u->name = "ufo_" + skin;
  u->x = u->home_x = x;
  u->y = u->home_y = y;
  if (group) group->insert(u);
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule("images.minigames.minigame_four_in_a_row.ufo.ufo_4r_skeleton");
  if (!data) {
    platform::log::debug("VERSUS", "the flying saucer's skeleton could not be read; a plain picture stands in");
    auto img = display::new_image(u.get(), std::string(kUfoFolder) + "ufo_" + skin + ".png", 60, 40);
    // The mirroring goes on the inner picture, not on the Ufo: mark_player tweens the Ufo's own
    // xScale to 1 or 0.5 and would undo a negative scale there. The skeleton's group below is
    // flipped for the same reason.
    img->xScale = flip ? -1.f : 1.f;
  } else {
    u->skeleton = std::make_shared<sk::Skeleton>(data);
    u->skeleton->images_dir = kUfoFolder;
    if (!u->skeleton->setSkin(skin)) platform::log::debug("VERSUS", "the saucer has no skin " + skin);
    u->skeleton->setToSetupPose();
    auto g = u->skeleton->group();
    g->xScale = flip ? -1.f : 1.f;
    u->insert(g);
    u->state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    u->state->setAnimationByName(0, "fly", true);
    // Posing once here shows the saucer in its flying pose before the first frame event arrives.
    u->state->apply(*u->skeleton);
    u->skeleton->updateWorldTransform();
  }
  u->on_pause = [](lib_object::DisplayObject& o, bool paused) { static_cast<Ufo&>(o).start(!paused); };
  // The bus would otherwise keep the listener entry after the saucer is gone; the weak pointer
  // inside it only makes the call do nothing.
  lib_object::extend_on_destroy(*u, [](lib_object::DisplayObject& o) { static_cast<Ufo&>(o).start(false); });
  u->start(true);
  return u;
}

// --- Parts of create ---------------------------------------------------------------------

NodePtr VersusGame::dialog() const {
  auto it = items->find("dialog");
  return it == items->end() ? nullptr : it->second;
}

// Null when the figure is missing or is not a Ufo, so callers test the result before using it.
std::shared_ptr<Ufo> VersusGame::ufo(int p) const {
  auto it = items->find("player_icon_" + std::to_string(p));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Ufo>(it->second);
}

// Player 1 is yellow and player 2 red and mirrored. The keys must match the ones ufo() builds from
// the player's number.
void VersusGame::add_players(float x1, float x2, float y) {
  (*items)["player_icon_1"] = new_ufo("yellow", x1, y, false, layer("players").get());
  (*items)["player_icon_2"] = new_ufo("red", x2, y, true, layer("players").get());
}

// Covers the whole visible screen but starts hidden and fully transparent. on_game_over switches
// it on to catch the tap that opens the result, and show_game_over switches it off again.
void VersusGame::add_bg_glow() {
  const auto& m = display::stage().metrics();
  bg_glow_ = display::new_rect(layer("glow").get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                               m.actualContentHeight);
  bg_glow_->name = "bg_glow";
  bg_glow_->isVisible = false;
  bg_glow_->alpha = 0;
  (*items)["bg_glow"] = bg_glow_;
}

void VersusGame::add_top_bar() {
  const auto& m = display::stage().metrics();
  auto bar = display::new_image(layer("interface").get(), std::string(kUiFolder) + "ui_mg_black.png",
                                m.actualContentWidth, 25);
  bar->name = "ui_bg";
  bar->x = m.contentWidth / 2;
  bar->y = m.screenOriginY + 22;
  bar->alpha = 0.35f;
  bar->blend = display::BlendMode::Multiply;
  (*items)["ui_bg"] = bar;
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  home_lib_interface::ToggleOptions o;
  o.unactive_name = std::string(kUiFolder) + "ui_mg_pause.png";
  o.active_name = std::string(kUiFolder) + "ui_mg_pause_touch.png";
  o.width = o.height = 45;
  auto pause = home_lib_interface::new_toggle_button(
      o, [w](const display::TouchEvent& e, home_lib_interface::ToggleButton& b) {
        auto g = w.lock();
        // Only a finger lifted on the button presses it: a cancelled touch was never released there.
        if (g && e.phase == "ended")
          g->button_handler({"button_pause", nullptr, b.shared_from_this(), false});
      });
  pause->name = "button_pause";
  // The larger of the two side insets counts, whichever side it is on. With contentWidth 480,
  // screenOriginX -44 and an inset of 30 the button sits at 480 + 44 - 25 - 30 = 469. Without an
  // inset the configured offset applies, by default -10, which gives 489.
  const float inset = std::max({0.f, m.safe.left, m.safe.right});
  pause->x = m.contentWidth - m.screenOriginX - 25 +
             (inset > 0 ? -inset : static_cast<float>(constants::number("minigame_ui_right_offset", -10)));
  pause->y = m.screenOriginY + 23;
  layer("interface")->insert(pause);
  (*items)["button_pause"] = pause;
}

// settings_file has to be set before this call. restart() later copies mode and difficulty out of
// the loaded settings.
void VersusGame::load_settings_file() { settings = load_settings(settings_file); }

// --- Matches -----------------------------------------------------------------------------

void VersusGame::restart() {
  game_over = false;
  winner.reset();
  enabled = false;
  mode = settings.mode;
  hardness = settings.difficulty;
  // With no match before, value_or(2) makes player 1 begin; the next match then gives player 2,
  // and so on in turn.
  player = other(last_player.value_or(2));
  last_player = player;
  // The names are gathered first, so that destroy_item does not run while the loop is still
  // walking through `items`.
  std::vector<std::string> gone;
  for (auto& [key, node] : *items)
    if (node && (node->fields.value("kind", "") == "token" || node->fields.value("kind", "") == "glow"))
      gone.push_back(key);
  for (const auto& key : gone) destroy_item(key);
  clear_board();
  // The instant form puts both figures straight back home, also one that fell off the screen, and
  // plays no turn sound.
  mark_player(player, true);
  // A match that was quit is still paused here. Starting the saucers directly lets them fly behind
  // the setup panel, before start() resumes the rest.
  for (int p : {1, 2})
    if (auto u = ufo(p)) u->start(true);
  game_mode = "options";
  // The old dialog must be destroyed before its slot is filled again below, or `items` would lose
  // track of it while it is still on screen.
  close_dialog();
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  const auto& m = display::stage().metrics();
  PanelParams p;
  p.settings = {{"mode", mode}, {"difficulty", hardness}};
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.group = layer("interface").get();
  // The panel is stored in the game's own `items`, so a strong pointer in its callback would let
  // the two keep each other alive.
  p.callback = [w](const Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  (*items)["dialog"] = new_setup_panel(std::move(p));
}

void VersusGame::start() {
  game_start_time = now();
  // Mended: a quit leaves its pause mark set, and the next match's clock lost that whole stale pause.
  game_pause_start.reset();
  // Leftover moves are dropped before the pause is lifted, so none from a quit match goes on in
  // the new one.
  cancel_moves();
  if (is_paused.value_or(false)) pause(false);
  begin_play();
}

// Shows whose turn it is by size. mark_player(2) tweens figure 1 to half size and 0.9 alpha and
// figure 2 to full size; with `draw` both become full size. Both also glide home.
void VersusGame::mark_player(int p, bool instant, bool draw) {
  for (int q : {1, 2}) {
    auto u = ufo(q);
    if (!u) continue;
    // The same key carries the loser's rise, so a new mark also stops that and the two tweens do
    // not pull at one figure.
    cancel_transition("p_" + std::to_string(q));
    // Only the position jumps; size and alpha still take the 150 ms tween below.
    if (instant) {
      u->x = u->home_x;
      u->y = u->home_y;
    }
    const bool big = draw || q == p;
    add_transition("p_" + std::to_string(q), u,
                   to(150, {{"xScale", big ? 1 : 0.5}, {"yScale", big ? 1 : 0.5}, {"alpha", big ? 1 : 0.9},
                            {"x", u->home_x}, {"y", u->home_y}}));
  }
  if (!instant && !switch_sound.empty()) sound(switch_sound);
}

void VersusGame::minigame_event(bool on) {
  platform::input::bus().dispatch("minigame", {{"which", scene_name}, {"start", on}});
}

// Expects `winner` to be set: 1 or 2 for a player, empty or 0 for a draw or a quit. The result
// does not open here but on a tap on the glow or a press of the pause button, so the players can
// look at the finished board.
void VersusGame::on_game_over() {
  game_end_time = now();
  game_mode = "game_over";
  // The catcher lies in the glow layer, which a board without a line keeps hidden.
  layer("glow")->isVisible = true;
  bg_glow_->isVisible = true;
  bg_glow_->isHitTestable = true;
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  // One listener serves all matches, because the glow node outlives them. The mode test inside
  // keeps it quiet outside a finished board.
  if (!bg_glow_listener_)
    bg_glow_listener_ = bg_glow_->add_touch_listener([w](const display::TouchEvent& e) {
      auto g = w.lock();
      if (g && e.phase == "began" && g->game_mode == "game_over") g->show_game_over();
      return true;
    });
  minigame_event(false);
  if (winner && *winner > 0) {
    const int loser = other(*winner);
    // The loser hops up 20 over 150 ms, 400 ms after the end, and then drops out of sight in 300
    // ms. Game and figure are looked up again when the timer fires, as either may be gone by then.
    add_timer("loser", 400, [w, loser](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      if (!g->switch_sound.empty()) sound(g->switch_sound);
      auto u = g->ufo(loser);
      if (!u) return;
      const auto& m = display::stage().metrics();
      using platform::anim::Easing;
      const bool eased = g->loser_eased;
      auto rise = to(150, {{"y", u->y - 20}}, eased ? Easing("outSine") : Easing{});
      std::weak_ptr<Ufo> wu = u;
      // 100 below the visible edge, whatever the screen's shape: contentHeight 320 and
      // screenOriginY -20 put the edge at 340 and the target at 440.
      const float bottom = m.contentHeight - m.screenOriginY + 100;
      rise.on_complete = [w, wu, bottom, eased](const auto&) {
        auto g2 = w.lock();
        auto u2 = wu.lock();
        if (g2 && u2) g2->add_transition("p_fall", u2, to(300, {{"y", bottom}}, eased ? Easing("inSine") : Easing{}));
      };
      g->add_transition("p_" + std::to_string(loser), u, rise);
    });
  } else {
    if (!draw_sound.empty()) sound(draw_sound);
    if (!full_size_without_winner) return;
    // other(player) is the figure that mark_player left small while it waited for its turn.
    if (auto u = ufo(other(player))) {
      cancel_transition("p_" + std::to_string(other(player)));
      add_transition("p_" + std::to_string(other(player)), u,
                     to(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}, {"x", u->home_x}, {"y", u->home_y}}));
    }
  }
}

// Holds what the pause dialog and the result share. The pause dialog uses it as it is;
// show_game_over adds the outcome and its callbacks.
DialogParams VersusGame::dialog_params() {
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  const auto& m = display::stage().metrics();
  DialogParams p;
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.group = layer("interface").get();
  p.callback = [w](const Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  p.scene_name = scene_name;
  return p;
}

void VersusGame::show_game_over(bool quit) {
  // Leaving "game_over" first stops the glow tap and the pause button from opening a second
  // result.
  game_mode = "game_over_shown";
  bg_glow_->isHitTestable = false;
  bg_glow_->isVisible = false;
  sound("mng_over");
  close_dialog();
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  DialogParams p = dialog_params();
  p.game_over = true;
  p.mode = mode;
  p.difficulty = hardness;
  p.winner = winner.value_or(0);
  p.quit_game = quit;
  p.interstitial = true;
  p.log_match_result = [w](int coins, const std::string& reason, const std::string& result, int difficulty) {
    if (auto g = w.lock()) g->log_match_result(coins, reason, result, difficulty);
  };
  p.set_back_disabled = [w](bool disabled) {
    if (auto g = w.lock()) g->back_button_disabled = disabled;
  };
  // Runs after the shared fields are filled, so a game can add its own or replace any of them.
  add_result_params(p);
  (*items)["dialog"] = new_result_dialog(std::move(p));
}

// Moves the start forward by the length of the pause. Start 1000, pause 5000, resume 8000: the
// start becomes 4000, and an end at 10000 counts 6 seconds of play. Clearing the mark makes a
// second call do nothing.
void VersusGame::take_pause_out_of_clock() {
  if (!game_pause_start) return;
  game_start_time += now() - *game_pause_start;
  game_pause_start.reset();
}

void VersusGame::log_match_result(int coins, const std::string& end_reason, const std::string& result, int difficulty) {
  take_pause_out_of_clock();
  // game_end_time is set in on_game_over, so the time spent looking at the finished board does not
  // count.
  const double play_time = (game_end_time - game_start_time) / 1000;
  utils::logEvent("minigames", {{"minigame_played", scene_name},
                                {"minigame_coins_earned", coins},
                                {"minigame_play_time", play_time},
                                {"minigame_end_reason", end_reason.empty() ? "game_over" : end_reason},
                                {"minigame_continues", 0},
                                {"minigame_result", result},
                                {"minigame_difficulty", difficulty}});
  utils::logEvent("minigame_earned_any_coins", {{"did_earn_coins", coins > 0 ? 1 : 0}});
}

void VersusGame::close_dialog() {
  if (dialog()) destroy_item("dialog");
}

// --- Buttons -----------------------------------------------------------------------------

void bounce_then(const Press& press, const std::shared_ptr<lib_object::DisplayObject>& owner,
                 std::function<void(const Press&)> action) {
  button_sound();
  // Without a button or a bounce the action runs before this function returns. on_back_button
  // relies on that when it clears and sets is_loaded around the call.
  if (!press.button || press.no_bounce) {
    action(press);
    return;
  }
  std::weak_ptr<lib_object::DisplayObject> w = owner;
  // The caller's Press may be gone when the bounce ends, so the delayed action gets its own copy.
  auto copy = std::make_shared<Press>(press);
  bounce(press.button, {80, 70, 60}, {0.9, 1.1, 1}, 1, [w, copy, action] {
    if (w.lock()) action(*copy);
  });
}

bool back_to_hud() {
  auto& hud = home_lib_interface::module().main_interface;
  if (!platform::scene::overlay_name().empty()) {
    platform::scene::hide_overlay();
    if (hud) {
      // The mode is set before the HUD's handler runs, so that handler already sees it. The
      // argument imitates a press event on the HUD's close button.
      hud->minigame_mode = true;
      hud->_button_handler({{"target", {{"name", "button_close"}}}});
    }
    return true;
  }
  // count() comes first because operator[] alone would add an empty entry to the HUD's items.
  if (hud && hud->items->count("popup_dialog") && (*hud->items)["popup_dialog"]) {
    home_lib_interface::onBackButtonPressed();
    return true;
  }
  return false;
}

void VersusGame::button_handler(const Press& press) {
  auto self = std::static_pointer_cast<VersusGame>(shared_from_this());
  std::weak_ptr<VersusGame> w = self;
  bounce_then(press, self, [w](const Press& p) {
    if (auto g = w.lock()) g->run_action(p);
  });
}

void VersusGame::run_action(const Press& press) {
  const std::string& name = press.name;
  std::weak_ptr<VersusGame> w = std::static_pointer_cast<VersusGame>(shared_from_this());
  // Capturing `this` is fine here, as the lambda is only called directly within run_action and
  // never stored.
  auto reenable = [this] {
    if (auto p = std::dynamic_pointer_cast<Popup>(dialog())) p->enabled = true;
  };
  if (name == "button_play") {
    if (!press.settings.is_null()) {
      settings = settings_from(press.settings, "the setup panel");
      mode = settings.mode;
      hardness = settings.difficulty;
      save_settings(settings_file, settings);
      if (settings::flag("debug")) platform::log::debug("VERSUS", scene_name + " settings " + settings.to_json().dump());
    }
    // The mode changes before start(), so begin_play already finds "game".
    game_mode = "game";
    start();
    minigame_event(true);
    close_dialog();
  } else if (name == "button_resume") {
    // The clock is corrected before the game moves on, so the time spent in the pause dialog is
    // not counted as play.
    take_pause_out_of_clock();
    game_mode = "game";
    pause(false);
    minigame_event(true);
    close_dialog();
  } else if (name == "button_end_game") {
    utils::logEvent("minigame_exit", {{"scene_name", scene_name}});
    close_dialog();
    // The game stays paused behind the result (its figures stand still) and the pause mark stays set: the
    // next start resumes it and clears the mark.
    game_over = true;
    winner = 0;
    // Sets the end time and turns the touch catcher on; show_game_over then turns the catcher off
    // again and goes straight to the result, without waiting for a tap.
    on_game_over();
    show_game_over(true);
  } else if (name == "button_pause") {
    // On a finished board the pause button is a second way to the result and pauses nothing.
    if (game_mode == "game_over") {
      show_game_over();
    } else if (game_mode == "game") {
      game_mode = "pause";
      game_pause_start = now();
      auto d = new_result_dialog(dialog_params());
      // The mark has to be on the dialog before pause(true) runs below, so the pause can already
      // find it.
      d->fields["ignore_pause"] = true;
      (*items)["dialog"] = d;
      pause(true);
    }
    minigame_event(false);
  } else if (name == "button_restart") {
    // Mended: a finger still focused on the dialog's button was held by a button the restart destroys.
    platform::input::set_focus(nullptr, -1);
    reenable();  // the dialog takes touches while a potion offer is open
    minigame_parts::restart_through_gate(
        [w] {
          auto g = w.lock();
          if (!g) return;
          g->close_dialog();
          g->restart();
          g->minigame_event(false);
        },
        std::static_pointer_cast<lib_object::DisplayObject>(shared_from_this()));
  } else if (name == "button_home") {
    platform::input::set_focus(nullptr, -1);
    minigame_event(false);
    platform::scene::Options o;
    o.effect = startup_globals().effect_next;
    o.time = startup_globals().effect_time;
    platform::scene::goto_scene("minigame_choose_menu", o);
  } else {
    // A press with any other name has no action here; it only lets the open popup take touches
    // again.
    reenable();
  }
}

void VersusGame::on_back_button() {
  if (back_button_disabled || !is_loaded) return;
  // Ignores further back keys while this one is handled. On the way home the flag stays false, so
  // a second press cannot start another scene change.
  is_loaded = false;
  if (!back_to_hud()) {
    if (game_mode == "game" || game_mode == "game_over") {
      button_handler({"button_pause", nullptr, nullptr, true});
    } else if (game_mode == "pause") {
      button_handler({"button_resume", nullptr, nullptr, true});
    } else {
      // Reached from the setup panel and from the shown result, where there is no match to pause.
      button_handler({"button_home", nullptr, nullptr, true});
      return;  // leaving
    }
  }
  is_loaded = true;
}

void VersusGame::on_application_event(const std::string& kind) {
  // Skips the bounce, so the pause is in force before this handler returns. Outside running play
  // there is nothing to stop.
  if (kind == "suspend" && game_mode == "game") button_handler({"button_pause", nullptr, nullptr, true});
}

void register_game(const std::string& scene_name, std::function<std::shared_ptr<VersusGame>()> make) {
  minigame_scene_template::set_constructor(scene_name, [make](minigame_scene_template::MinigameScene&, const Json&) {
    // `make` must return a game that already has its "interface" layer, because layer() uses at(),
    // which throws on a missing name.
    auto game = make();
    home_lib_interface::set_dbg_interface_handle(game->layer("interface"));
    // A plain pointer is enough to name the layer in the destroy hook and does not keep the layer
    // alive.
    const platform::display::Node* ui = game->layer("interface").get();
    minigame_scene_template::Game hooks;
    hooks.object = game;
    std::weak_ptr<VersusGame> w = game;
    hooks.is_paused = [w] {
      auto g = w.lock();
      return g && g->game_mode == "pause";
    };
    minigame_scene_template::own_steps(hooks, w);
    lib_object::extend_on_destroy(*game, [ui](lib_object::DisplayObject&) {
      home_lib_interface::clear_dbg_interface_handle(ui);
      // Undoes the minigame_mode that back_to_hud may have set on the HUD.
      if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
    });
    return hooks;
  });
}

}  // namespace versus
