/*
 * Builds and runs the shell around a spa room. A table row decides which buttons and extras a room
 * gets, the scene makes the game object through its factory, and the interface turns presses into
 * game steps or the way back to the reception. Control runs from register_rooms to
 * SpaRoomScene::create, then to the game's init_frame, which makes the interface. The game owns
 * the interface through its items, while the interface and the button callbacks hold weak
 * pointers, so a bounce that ends after the room is gone does nothing. Presses are kept apart by
 * the enabled, is_pressed and leaving flags.
 */
#include "game/audio/sounds.hpp"
#include "game/spa/spa_room_frame.hpp"

#include <map>

#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace spa_rooms {

namespace pd = platform::display;
namespace sc = platform::scene;
using spa_common::play;
using spa_common::weak_of;

namespace {

// The three flags are finish, progress and nails, in that order. The bath has them all off and
// gets just the home button; the nails row has them all on and gets the tick, the bar and both
// arrows. A row with finish on needs an icon, because finish_release appends it to a folder path.
const RoomInfo kRooms[] = {
    {"spa_bath", "Bath", "", "amb_spa_bath", false, false, false},
    {"spa_dentist", "Dentist", "icon_spa_dentist.png", "amb_spa_dentist", true, true, false},
    {"spa_facecare", "Face care", "icon_spa_makeup.png", "amb_spa_facecare", true, true, false},
    {"spa_nails", "Nails", "icon_spa_nails.png", "amb_spa_handmk", true, true, true},
};

// Built on first use, so a factory can be set from another file's static initialiser.
std::map<std::string, GameFactory>& factories() {
  static std::map<std::string, GameFactory> f;
  return f;
}

// The inset kept clear at the screen's sides.
float margin() {
  // The safe offset counts only when it is over 10 and the content is wider than 480. An offset of
  // 30 gives 30 at a width of 568, but 10 at a width of 480.
  const double safe = utils::get_safe_offset();
  return safe > 10 && pd::stage().metrics().actualContentWidth > 480 ? static_cast<float>(safe) : 10.0f;
}

// The action waits for the bounce to end, so what it captures has to be checked again then: the
// room may have been destroyed meanwhile.
void press_bounce(const NodePtr& button, std::function<void()> done) {
  ui_effects::BounceParams b;
  b.times = {80, 100, 80};
  b.scales = {0.9, 1.05, 1};
  b.callback = std::move(done);
  ui_effects::bounce(button, std::move(b));
}

void to_reception() { sc::goto_scene("spa_reception"); }

}  // namespace

// The result points into the static table, so it stays valid for the whole run. Callers have to
// allow for null.
const RoomInfo* room_info(const std::string& scene) {
  for (const auto& r : kRooms)
    if (scene == r.scene) return &r;
  return nullptr;
}

// --- the interface ---------------------------------------------------------------------

std::shared_ptr<SpaInterface> new_spa_interface(const std::string& scene, const std::shared_ptr<SpaGame>& game) {
  auto ui = std::make_shared<SpaInterface>();
  ui->name = "spa_interface";
  ui->scene = scene;
  ui->game = game;
  const RoomInfo* info = room_info(scene);
  const auto& m = pd::stage().metrics();
  // The visible area can reach past the content on both sides. With an origin of -44 and a content
  // width of 480, left is -44 and right is 524.
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX;
  const float top = m.screenOriginY, bottom = m.contentHeight - m.screenOriginY;
  const float mg = margin();
  // The interface owns the buttons and the buttons own their handlers. A shared pointer in a
  // handler would close that circle and the interface would never be freed.
  auto weak = weak_of(*ui);
  auto home = platform::widget::new_push_button(ui.get(), "images/interface/ui_button_home.png",
                                                "images/interface/ui_button_home_touch.png", 35, 35);
  home->name = "exit_button";
  home->x = left + 15 + mg;
  home->y = top + 25;
  home->on_release = [weak](const Json&, const NodePtr&) {
    if (auto s = weak.lock()) s->home_release();
    return true;
  };
  ui->exit_button.button = home;
  (*ui->items)["exit_button"] = home;
  if (info && info->finish) {
    auto tick = platform::widget::new_push_button(ui.get(), "images/spa/nails_scene/ui/tick.png",
                                                  "images/spa/nails_scene/ui/tick.png", 45, 45);
    tick->name = "finish_button";
    tick->x = right - 15 - mg;
    tick->y = bottom - 25;
    tick->isVisible = false;
    tick->on_release = [weak](const Json&, const NodePtr&) {
      if (auto s = weak.lock()) s->finish_release();
      return true;
    };
    ui->finish_button.button = tick;
    (*ui->items)["finish_button"] = tick;
  }
  if (info && info->nails) {
    // Makes one arrow, hidden until the game shows it. Capturing by reference is fine because the
    // lambda is used within this call; the release handler, which lives on, keeps its own copies.
    auto arrow = [&](const char* key, const char* file, float x, const char* step) {
      const std::string f = std::string("images/spa/nails_scene/ui/") + file;
      auto b = platform::widget::new_push_button(ui.get(), f, f, 45, 45);
      b->name = key;
      b->x = x;
      b->y = bottom - 25;
      b->isVisible = false;
      const std::string st = step;
      b->on_release = [weak, st](const Json&, const NodePtr&) {
        if (auto s = weak.lock()) s->arrow_release(st);
        return true;
      };
      (*ui->items)[key] = b;
      return b;
    };
    // The next arrow stands at the same place as the finish tick, so a room should show one of
    // them at a time.
    ui->next_button = arrow("next_button", "arrow_right.png", right - 15 - mg, "next");
    ui->prev_button = arrow("prev_button", "arrow_left.png", left + 15 + mg, "prev");
  }
  if (info && info->progress) {
    spa_items::ProgressBarParams bp;
    bp.x = m.contentWidth / 2;
    bp.y = top + 25;
    bp.group = ui;
    ui->progress_bar = spa_items::new_progress_bar(bp);
    if (ui->progress_bar) (*ui->items)["progress_bar"] = ui->progress_bar;
  }
  return ui;
}

void SpaInterface::enable(bool on) {
  enabled = on;
  // The bath's home button is never disabled.
  const RoomInfo* info = room_info(scene);
  // A scene outside the table is treated like the bath: the flag has changed, but the buttons are
  // left alone.
  if (!info || !info->finish) return;
  for (auto* b : {&exit_button, &finish_button})
    if (b->button) b->button->set_enabled(on);
  for (auto& b : {next_button, prev_button})
    if (b) b->set_enabled(on);
}

namespace {
// Shown, a button grows in from half its size; hidden, it is at full size.
void pop_in(SpaInterface& ui, const platform::widget::PushButtonPtr& b, bool show, const std::string& name) {
  if (!b) return;
  // A grow-in still running would go on changing the scale set below, so it is cancelled first.
  // Each button has its own transition name, so one does not stop the other's.
  ui.cancel_transition(name);
  b->isVisible = show;
  b->xScale = b->yScale = show ? 0.5f : 1;
  if (show) ui.add_transition(name, b, spa_common::tween(1000, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
}
}  // namespace

void SpaInterface::show_next_button(bool show) { pop_in(*this, next_button, show, "show_next_button"); }

void SpaInterface::arrow_release(const std::string& step) {
  auto g = game.lock();
  // The flag is read before enable(false) overwrites it. A second press during the bounce reads
  // false and returns, and the first press's callback switches everything on again.
  const bool was = enabled;
  enable(false);
  if (g) g->enable(false);
  // A press that lands mid-bounce is dropped, so two steps never overlap.
  if (!was) return;
  play("button_sound");
  auto b = step == "next" ? next_button : prev_button;
  auto weak = weak_of(*this);
  press_bounce(b, [weak, step] {
    auto s = weak.lock();
    if (!s) return;
    auto g2 = s->game.lock();
    if (g2) {
      // The step changes while the game is still disabled, so the old step's tools take no touch
      // in between.
      g2->goto_step(step);
      g2->enable(true);
    }
    // SpaGame::enable already passes the flag to the interface; this call covers a game that is
    // gone or an override that does not pass it on.
    s->enable(true);
  });
}

void SpaInterface::show_finish_button(bool show) {
  pop_in(*this, finish_button.button, show, "show_finish_button");
}

void SpaInterface::home_release() {
  // In the nail studio the arrows go dead at once, so no step can start underneath the exit
  // question.
  if (const RoomInfo* info = room_info(scene); info && info->nails) enable(false);
  if (exit_button.is_pressed) return;
  // Stays set through the bounce and the dialog, so a further press or back key is ignored until
  // the player chooses to stay.
  exit_button.is_pressed = true;
  play("button_sound");
  auto g = game.lock();
  if (g) g->enable(false);
  auto weak = weak_of(*this);
  press_bounce(exit_button.button, [weak] {
    auto s = weak.lock();
    auto& hud = home_lib_interface::module().main_interface;
    if (!s) return;
    // Mended: with no HUD there is no dialog to ask; the room is left rather than stuck with the game disabled.
    if (!hud) {
      to_reception();
      return;
    }
    hud->show_want_to_exit_dialog(true, [weak](const Json& answer) {
      auto s2 = weak.lock();
      if (!s2) return;
      // Mended: a dialog that answers twice (its button, then its closing) changes the scene once.
      if (s2->leaving) return;
      // This compares JSON values, so just the boolean true leaves the room. Null, a number or an
      // object counts as staying.
      if (answer == true) {
        s2->leaving = true;
        // The bath has no finish tick, so leaving it is what reports the visit; the other rooms
        // report theirs in finish_release.
        if (s2->scene == "spa_bath")
          platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "spa_minigame"}});
        to_reception();
        return;
      }
      s2->exit_button.is_pressed = false;
      if (auto g2 = s2->game.lock()) g2->enable(true);
    });
  });
}

void SpaInterface::finish_release() {
  enable(false);
  if (finish_button.is_pressed) return;
  // Nothing here clears this flag again: finishing leads to the reception, and back_key reads the
  // flag to know that the room is closing.
  finish_button.is_pressed = true;
  play("button_sound");
  if (auto g = game.lock()) g->enable(false);
  auto weak = weak_of(*this);
  press_bounce(finish_button.button, [weak] {
    auto s = weak.lock();
    if (!s) return;
    platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "spa_minigame"}});
    auto& hud = home_lib_interface::module().main_interface;
    const RoomInfo* info = room_info(s->scene);
    if (!hud || !info) {
      to_reception();
      return;
    }
    // Mended: the dialog answers its button and its closing alike; the room is left once.
    hud->show_game_finished_dialog(true, [weak](const Json&) {
                                     auto s2 = weak.lock();
                                     if (!s2 || s2->leaving) return;
                                     s2->leaving = true;
                                     to_reception();
                                   },
                                   false, {{"img", std::string("images/spa/game_finish_icons/") + info->icon}, {"w", 75}, {"h", 75}});
  });
}

// --- the game object ----------------------------------------------------------------

std::shared_ptr<SpaInterface> SpaGame::interface() const {
  // Gives null before the items exist, when there is no such entry, or when the entry is of
  // another type.
  if (!items) return nullptr;
  auto it = items->find("interface");
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<SpaInterface>(it->second);
}

void SpaGame::enable(bool on) {
  enabled = on;
  if (auto ui = interface()) ui->enable(on);
}

void SpaGame::start_ambient() {
  const RoomInfo* info = room_info(scene);
  // With no sound manager the channel stays empty, so a later call can try again.
  if (info && !ambient_channel)
    if (auto* m = sounds::manager()) ambient_channel = m->play_sound(info->ambient, std::nullopt, -1);
}

void SpaGame::init_frame(const std::string& scene_name, const std::vector<std::string>& layer_names, bool ambient) {
  scene = scene_name;
  name = scene_name;
  for (const auto& l : layer_names) add_layer(l);
  add_layer("interface");
  // shared_from_this needs a shared_ptr that already owns the game, so init_frame must not be
  // called from a constructor. The game also stays disabled until someone calls enable(true).
  auto ui = new_spa_interface(scene, std::static_pointer_cast<SpaGame>(shared_from_this()));
  (*layers)["interface"]->insert(ui);
  (*items)["interface"] = ui;
  if (ambient) start_ambient();
  lib_object::extend_on_destroy(*this, [](lib_object::DisplayObject& o) {
    auto& g = static_cast<SpaGame&>(o);
    g.on_game_destroy();
    if (g.ambient_channel) platform::audio::stop(*g.ambient_channel);
    // Emptied so that a second clean-up cannot stop a channel that another sound may have taken
    // over by then.
    g.ambient_channel.reset();
  });
}

// --- the scene -------------------------------------------------------------------------

namespace {

platform::display::NodePtr interface_layer(const std::shared_ptr<SpaGame>& game) {
  if (!game || !game->layers) return nullptr;
  auto it = game->layers->find("interface");
  return it != game->layers->end() ? it->second : nullptr;
}

}  // namespace

SpaRoomScene::SpaRoomScene(std::string scene, GameFactory factory) : factory_(std::move(factory)) {
  name = std::move(scene);
  functions["onBackButtonPressed"] = [this](const Json&) { return back_key(); };
  // Callers by name get a null value; the real handle comes from the virtual get_game_handle.
  functions["get_game_handle"] = [](const Json&) { return Json(); };
}

void SpaRoomScene::create(const Json&) {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud) hud->isVisible = false;
  if (const RoomInfo* info = room_info(name)) utils::logEvent("spa_visited", {{"spa_room", info->spa_room}});
  // If create runs again on this scene, the former game goes first, together with its ambient
  // loop.
  if (game) game->destroy();
  if (factory_) {
    game = factory_();
  } else {
    // Only the room's own buttons, to lead back out.
    platform::log::debug("spa_rooms", "no game object is made for " + name);
    game = std::make_shared<SpaGame>();
    game->init_frame(name, {});
    game->enable(true);
  }
  view->insert(game);
  lib_stats::set_update_timer_data("spa");
  // Developer panels draw above the room, not under it on the hidden HUD.
  home_lib_interface::set_dbg_interface_handle(interface_layer(game));
}

void SpaRoomScene::show(const std::string& phase, const Json&) {
  // The back key is accepted from "did" on, so a press while the scene is still coming in changes
  // nothing.
  if (phase != "did") return;
  is_loaded = true;
  utils::logScreen(name);
}

void SpaRoomScene::hide(const std::string& phase) {
  // Removing the scene once it is hidden makes the next visit build a new game instead of reusing
  // this one.
  if (phase == "will") is_loaded = false;
  else if (phase == "did") sc::remove_scene(name);
}

void SpaRoomScene::destroy() {
  // The layer is found through the game, so the handle has to be cleared before the game is
  // destroyed.
  home_lib_interface::clear_dbg_interface_handle(interface_layer(game).get());
  if (game) game->destroy();
  game.reset();
}

Json SpaRoomScene::back_key() {
  if (!is_loaded) return false;
  auto ui = game ? game->interface() : nullptr;
  // Mended: after the finish tick only the HUD's dialogs answer; as a home press it would open the exit question too.
  const bool finishing = ui && ui->finish_button.is_pressed;
  // The HUD gets the key first, so an open dialog deals with it before the room asks about
  // leaving.
  if (home_lib_interface::onBackButtonPressed(true)) {
    if (auto& hud = home_lib_interface::module().main_interface) hud->enable(true);
    return true;
  }
  if (finishing) return true;
  if (ui && ui->exit_button.button) {
    ui->home_release();
    return true;
  }
  // Without a home button there is nothing to ask with. Clearing the flag keeps a second key press
  // from starting another scene change.
  is_loaded = false;
  to_reception();
  return true;
}

void set_game_factory(const std::string& scene, GameFactory factory) { factories()[scene] = std::move(factory); }

void register_rooms() {
  for (const auto& r : kRooms) {
    const std::string n = r.scene;
    // Skipping known names makes a repeated call harmless and leaves a scene registered elsewhere
    // in place.
    if (sc::has_scene(n)) continue;
    sc::register_scene(n, [n] {
      // The factory is looked up when the scene is made, not when it is registered, so
      // set_game_factory may be called after this. Without a factory the scene shows just its
      // buttons.
      auto it = factories().find(n);
      GameFactory f = it == factories().end() ? GameFactory() : it->second;
      return std::make_shared<SpaRoomScene>(n, f);
    });
  }
}

}  // namespace spa_rooms
