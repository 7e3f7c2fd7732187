/*
 * Runs the title screen with its logo, pet, version label and the buttons into the game and the
 * more-games screen. The scene builds the menu, then start(true) opens the buttons and sets the
 * play button bouncing; destroying the menu calls start(false). A press passes through
 * button_press(), which shuts the buttons, plays a short bounce and changes the scene from that
 * bounce's callback. The flag buttons_enabled is the gate shared by these steps. For the play
 * button, saved data decides which room opens.
 */
#include "game/screens/scene_menu.hpp"

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/interface_style.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/lib_gdpr_notice.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace scene_menu {
namespace {

namespace pd = platform::display;
namespace scene = platform::scene;
namespace hli = home_lib_interface;
using pd::NodePtr;

constexpr const char* kName = "scene_menu";
constexpr const char* kFolder = "images/menu/";
// Counted from the end of the press bounce; a menu still on screen after it takes presses again.
constexpr double kReenableMs = 300;
constexpr float kPetScale = 0.85f;

class Menu : public lib_object::DisplayObject {
 public:
  // False until start(true), so taps are ignored while the menu is being built.
  bool buttons_enabled = false;

  void create();
  void start(bool on);
  void button_game_bounce(bool on);
  void button_press(const std::string& button);
  void run_main_game();
  void run_crosspromo();

 private:
  // Works only once a shared pointer owns the menu, so not from a constructor.
  std::weak_ptr<Menu> weak() { return std::static_pointer_cast<Menu>(shared_from_this()); }
  NodePtr add_button(const std::string& name, const std::string& image, float w, float h, float x, float y);
};

NodePtr Menu::add_button(const std::string& name, const std::string& image, float w, float h, float x, float y) {
  auto b = platform::widget::new_push_button((*layers)["interface"].get(), std::string(kFolder) + image,
                                             std::string(kFolder) + image, w, h);
  b->name = name;
  b->x = x;
  b->y = y;
  // The menu owns the button, so the handler holds it weakly to avoid a cycle.
  auto wm = weak();
  // The name is both the key in items and what button_press() decides by, so renaming a button
  // means changing it there too.
  b->on_release = [wm, name](const pd::Json&, const NodePtr&) {
    if (auto m = wm.lock()) m->button_press(name);
    return true;
  };
  (*items)[name] = b;
  return b;
}

void Menu::create() {
  const hli::ScreenMetrics s = hli::screen();
  auto bg_layer = add_layer("bg");
  // Must exist before add_button(), which looks this layer up by name.
  add_layer("interface");
  auto character = add_layer("character");
  auto bg = pd::new_image(bg_layer.get(), std::string(kFolder) + "menu_bg.png", s.W, s.H);
  bg->name = "bg";
  (*items)["bg"] = bg;
  auto logo = pd::new_image(bg_layer.get(), std::string(kFolder) + "logo.png", 220, 90);
  logo->name = "logo";
  // The scene puts the menu at the screen's centre, so the upper edge is -s.H / 2 and the logo's
  // centre lies 60 below it.
  logo->y = -s.H / 2 + 60;
  (*items)["logo"] = logo;
  add_button("button_start", "button_play.png", 110, 110, 70, 40);
  if (!settings::flag("hide_crosspromo")) add_button("button_more_games", "more_mirtal_games.png", 60, 60, s.W / 2 - 50, s.H / 2 - 45);
  // Mended: the room pet itself, in its fur and hue, waving and taking no touches; a fixed picture would greet a recoloured pet in the wrong fur.
  lib_character::Params pp = lib_character::stage_params(kPetScale);
  pp.event_id = "title_pet";
  if (auto pet = lib_character::new_character(pp)) {
    pet->name = "char";
    pet->x = -100;
    pet->y = 128;
    character->insert(pet);
    pet->refresh_skin_data();
    pet->set_full_skin();
    pet->setAnimationByName(0, "wave3", true);
    (*items)["char"] = pet;
  } else {
    platform::log::debug(kName, "WARNING: the pet could not be built; the title shows none");
  }
  auto version = pd::new_text(this, version_label(), -s.W / 2 + s.m, s.H / 2 - 4, "", 10);
  version->name = "version";
  version->fill.color = {85 / 255.f, 31 / 255.f, 31 / 255.f, 1};  // dark on the light hill
  // Anchored at its lower left corner, so a longer label grows to the right and stays on screen at
  // the bottom.
  version->anchorX = 0;
  version->anchorY = 1;
  (*items)["version"] = version;
}

void Menu::start(bool on) {
  buttons_enabled = on;
  button_game_bounce(on);
}

void Menu::button_game_bounce(bool on) {
  // start(false) also arrives from on_destroy, so the button is looked up with care rather than
  // assumed to be there.
  auto button = items->count("button_start") ? items->at("button_start") : nullptr;
  if (!button) return;
  auto p = std::make_shared<ui_effects::BounceParams>();
  if (!on) {
    p->action = "stop";
    ui_effects::bounce(button, p);
    return;
  }
  // Times and scales pair up by place. The first step rests at scale 1 for 2000, then a wobble of
  // 650 follows; width and height move against each other, 1.2 with 0.9, which gives the squash.
  p->times = {2000, 150, 150, 125, 125, 100};
  p->scales_x = {1, 1.2, 0.9, 1.1, 0.95, 1};
  p->scales_y = {1, 0.9, 1.2, 0.95, 1.1, 1};
  p->loop = true;
  ui_effects::bounce(button, p);
}

void Menu::button_press(const std::string& button) {
  if (!buttons_enabled) return;
  // Shut before the sound and the bounce, so the first press wins and a quick second one, on
  // either button, does nothing.
  buttons_enabled = false;
  if (auto* m = sounds::manager()) m->play_sound("button_sound");
  auto node = items->count(button) ? items->at(button) : nullptr;
  auto wm = weak();
  // Runs when the bounce is over. If the menu has gone by then the lock fails and no scene change
  // follows.
  auto after = [wm, button] {
    auto m = wm.lock();
    if (!m) return;
    // Mended: armed before the change and owned by the menu, so a change that removes the menu at once cancels it rather than leaving it behind.
    m->add_timer("reenable", kReenableMs, [wm](platform::anim::TimerEvent&) {
      if (auto mm = wm.lock()) mm->buttons_enabled = true;
    });
    // Every name but button_start leads to the more-games screen; a third button needs its own
    // branch here.
    if (button == "button_start") m->run_main_game();
    else m->run_crosspromo();
  };
  auto p = std::make_shared<ui_effects::BounceParams>();
  p->times = {100, 50, 50, 50, 50};
  // Five scales for five times, 300 in all, ending at 1 so the button returns to its size.
  p->scales = {1.1, 0.95, 1.05, 0.97, 1};
  p->callback = after;
  ui_effects::bounce(node, p);
}

void Menu::run_main_game() {
  // The saved data must be loaded before main_game_scene() reads the room from it at the end of
  // this method.
  lib_stats::init();
  lib_daily_challenge::init();
  const pd::Json* enabled = settings::get("game_services_enabled");
  // The setting has to be a real boolean true; a 1 or a "true" string does not switch the services
  // on.
  const bool services = settings::flag("is_gpgs_platform") && enabled && enabled->is_boolean() && enabled->get<bool>();
  // The itunes target loads them whatever that setting says.
  if (services || settings::text("targetPlatform") == "itunes") {
    lib_gamenetworks::load();
    startup_globals().gamenetworks = true;
  }
  scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  scene::goto_scene(main_game_scene(), o);
}

void Menu::run_crosspromo() {
  scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  // The title menu is then the previous scene, which is why the more-games screen returns here.
  scene::goto_scene("minigame_crosspromo_menu", o);
}

class MenuScene : public scene::Scene {
 public:
  std::shared_ptr<Menu> menu;
  void create(const pd::Json&) override {
    // A platform stand-in: no control theme to pick; this platform's standard controls always draw in the Android look.
    const hli::ScreenMetrics s = hli::screen();
    menu = std::make_shared<Menu>();
    menu->name = "scene_menu";
    menu->x = s.CX;
    menu->y = s.CY;
    menu->on_destroy = [](lib_object::DisplayObject& o) { static_cast<Menu&>(o).start(false); };
    view->insert(menu);
    menu->create();
    // Has to follow create(): the idle bounce looks for button_start among the items.
    menu->start(true);
  }
  void show(const std::string& phase, const pd::Json&) override {
    // The strip's module starts itself once per run; later visits add nothing.
    if (phase == "will" && !settings::flag("hide_gdpr_notice")) lib_gdpr_notice::load();
  }
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(kName);
  }
  void destroy() override {
    if (menu) menu->destroy();
    menu.reset();
  }
};

}  // namespace

// A sleeping pet wins over the saved room, so the game opens in the bedroom then. Call it after
// lib_stats::init().
std::string main_game_scene() {
  if (lib_stats::get_game_data("cat_sleeping") == 1) return "home_bedroom";
  const auto room = lib_stats::get_game_data("room");
  // Mended: a saved room that no longer names a scene falls back to the living room rather than leading the play button nowhere.
  if (room.is_string() && !room.get<std::string>().empty() && scene::has_scene(room.get<std::string>()))
    return room.get<std::string>();
  return "home_livingroom";
}

// Adds the first letter of the target to the version: "1.4" on itunes gives "1.4.i". A version
// stored as a number is written out by dump(), and an empty target leaves just the dot.
std::string version_label() {
  const pd::Json* v = settings::get("app_version");
  const std::string version = v ? (v->is_string() ? v->get<std::string>() : v->dump()) : "";
  return version + "." + settings::text("targetPlatform").substr(0, 1);
}

void register_scene() {
  scene::register_scene(kName, [] { return std::make_shared<MenuScene>(); });
}

}  // namespace scene_menu
