// The more-games screen "minigame_crosspromo_menu": the grid in a scroll
// view under a top bar with the home button and the title.
#include "game/screens/crosspromo_menu_scene.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/promotions/crosspromo_menu_state.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace crosspromo_menu {

using namespace detail;

namespace {

namespace pd = platform::display;
namespace scene = platform::scene;

constexpr const char* kInterfaceFolder = "images/interface/";
constexpr const char* kMenuFolder = "images/minigames/minigame_choose_menu/";

home_lib_interface::MainInterface* hud() { return home_lib_interface::module().main_interface.get(); }

// Gives 0 while no clock callback is set, so the time measured in hide() comes out as 0 instead of
// an empty function being called.
double run_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

void play_button_sound() {
  if (auto* m = sounds::manager()) m->play_sound("button_sound");
}

// Picks the scene to go back to; the first match wins. Coming from the title menu beats the
// crosspromo_from_minigame variable, which beats the saved room, and the living room serves when
// no room name is stored.
std::string destination() {
  if (scene::previous_name() == "scene_menu") return "scene_menu";
  const Json from_minigame = scene::variable("crosspromo_from_minigame");
  if (record::truthy(&from_minigame)) return "minigame_choose_menu";
  const Json room = lib_stats::get_game_data("room");
  if (room.is_string() && !room.get<std::string>().empty()) return room.get<std::string>();
  return "home_livingroom";
}

// The home button and the back key both end here, so they share one destination and one
// transition.
void leave() {
  scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  scene::goto_scene(destination(), o);
}

// Returns the finished tree without a parent; create() inserts it into the scene's view. `pressed`
// is handed on to the icons' touch listener, which is how the scene learns that the visitor used
// the grid.
lib_object::ObjectPtr build_screen(const std::function<void()>& pressed) {
  const auto& m = pd::stage().metrics();
  const float left = m.screenOriginX, top = m.screenOriginY, cx = m.contentWidth / 2;
  auto screen = lib_object::new_object();
  screen->name = "crosspromo_menu_screen";
  // Counterpart of the bgMusic call at the end of this function: the menu track starts when the
  // screen is built and the radio music is asked back when it goes.
  screen->on_destroy = [](lib_object::DisplayObject&) {
    if (auto* s = sounds::manager()) s->startRadioMusic(true);
  };
  // The scrolling grid goes into this first layer and the bar into the second, so icons pass
  // beneath the bar.
  auto back = screen->add_layer("back");
  auto ui = screen->add_layer("interface");

  auto bg = pd::new_rect(back.get(), cx, top, m.actualContentWidth, m.actualContentHeight);
  bg->name = "more_games_background";
  bg->anchorY = 0;
  bg->tint = {0.93f, 0.96f, 0.98f, 1};
  scroll_view::Options so;
  so.x = left;
  so.y = top;
  so.width = m.actualContentWidth;
  so.height = m.actualContentHeight;
  // The view spans the whole screen, so this padding, not the view's position, keeps the first row
  // clear of the bar.
  so.top_padding = 90;
  so.bottom_padding = -25;
  so.scroll_height = m.actualContentHeight + 10;
  auto view = scroll_view::new_scroll_view(back.get(), so);
  view->name = "more_games_scroll";
  (*screen->groups)["scroll"] = view;

  GridParams p;
  p.size_x = 55.25f;
  p.size_y = 76.5f;
  // Two and a half steps of 76 left of the centre, then turned from stage into view coordinates,
  // as the view itself stands at x = left. With cx 240 and left -40 this gives 240 - 190 + 40 =
  // 90, which is 50 on the stage.
  p.start_x = cx - 2.5f * 76 - left;
  p.start_y = 15;
  // The same 76 as in start_x; change both together or the grid drifts off centre.
  p.offset_x = 76;
  p.offset_y = 88;
  p.parent_group = view;
  p.listener = icon_touch_listener(view, pressed);
  p.background = bg;
  init(p);

  auto shadow = pd::new_image(ui.get(), std::string(kMenuFolder) + "ui_menu_shadow.png", m.actualContentWidth, 45);
  shadow->name = "more_games_shadow";
  shadow->anchorY = 0;
  shadow->x = cx;
  shadow->y = top;
  const float inset = static_cast<float>(utils::get_safe_offset());
  // The safe inset counts only when it exceeds 10 and the screen is wider than 480. An inset of 30
  // gives a margin of 30 at width 568 but 10 at width 480.
  const float margin = inset > 10 && m.actualContentWidth > 480 ? inset : 10;
  home_lib_interface::ToggleOptions ho;
  ho.unactive_name = std::string(kInterfaceFolder) + "ui_button_home.png";
  ho.active_name = std::string(kInterfaceFolder) + "ui_button_home_touch.png";
  ho.width = ho.height = 35;
  auto home = home_lib_interface::new_toggle_button(ho, [](const pd::TouchEvent& e, home_lib_interface::ToggleButton& b) {
    // The lock stays taken: the screen leaves.
    if (e.phase != "ended" || tap_locked()) return;
    // Taken before the bounce, whose callback does the leaving, so a second tap during the
    // animation is turned away.
    set_tap_lock(true);
    play_button_sound();
    bounce(b.shared_from_this(), [] { leave(); });
  });
  home->name = "more_games_home_button";
  // 17.5 is half the button's 35, so its left edge, not its centre, stands at the margin.
  home->x = left + margin + 17.5f;
  home->y = top + 10 + 17.5f;
  ui->insert(home);
  (*screen->items)["home_button"] = home;

  const Json& title = record::object_or_empty(globals().curr_lang, "mng_menu_download");
  const std::string font = record::text(globals().curr_lang, "font_name", "DejaVuSans-Bold");
  auto bar = pd::new_group(ui.get());
  bar->name = "more_games_title";
  auto label = platform::bmfont::new_bitmap_text(bar.get(), record::text(title, "text", "More games"), 0, 0, font,
                                                 static_cast<float>(record::number(title, "size", 12.5)));
  label->name = "more_games_title_text";
  label->tint = {54 / 255.f, 143 / 255.f, 153 / 255.f, 1};  // teal on the white bar, as the games menu's title
  // The caps add 40 to the middle piece. A label 80 wide gives a middle of 68 and a bar of 108,
  // leaving 14 free on each side. The floor of 0 keeps a very short label from asking for a
  // negative width.
  const float middle_w = std::max(0.f, label->width() - 12);
  auto end_l = pd::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_end.png", 20, 35);
  auto mid = pd::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_middle.png", middle_w, 35);
  auto end_r = pd::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_end.png", 20, 35);
  end_l->x = -middle_w / 2 - 10;
  end_r->x = middle_w / 2 + 10;
  // The right end is the left end's picture, mirrored.
  end_r->xScale = -1;
  // The label had to be made first because its width sizes the bar, so it is lifted back over the
  // pieces here.
  label->to_front();
  // Half the button, a gap of 10, the left cap and half the middle: the bar starts 10 after the
  // button however long the title is.
  bar->x = home->x + 17.5f + 10 + 20 + middle_w / 2;
  bar->y = home->y;
  if (auto* s = sounds::manager()) s->bgMusic(std::string("mng_menu_bg"));
  return screen;
}

class MoreGamesScene : public scene::Scene {
 public:
  lib_object::ObjectPtr screen;
  // Gate for the back key: opened when the scene is fully shown, shut once it is leaving.
  bool is_loaded = false;
  bool was_interacted = false;
  double shown_time = 0;
  // Used just for comparison in destroy() and not dereferenced, so it may outlive the scroll view
  // it points to.
  const platform::display::Node* grid_owner = nullptr;

  MoreGamesScene() {
    // Closes the topmost thing first: a popup, then an overlay with a close button, and then the
    // screen itself. is_loaded drops at once so a repeated press is ignored, and comes back where
    // the screen stays.
    functions["onBackButtonPressed"] = [this](const Json&) -> Json {
      if (!is_loaded) return nullptr;
      is_loaded = false;
      auto* h = hud();
      if (h && h->has_item("popup_dialog")) {
        h->destroy_popup(true);
        is_loaded = true;
        return nullptr;
      }
      if (!scene::overlay_name().empty() && h && h->has_item("button_close")) {
        // Passes the HUD's handler an event naming its close button, so the overlay closes as it
        // would on a tap.
        h->_button_handler({{"target", {{"name", "button_close"}}}});
        is_loaded = true;
        return nullptr;
      }
      leave();
      return nullptr;
    };
  }
  void create(const Json&) override {
    lib_stats::store().minigame_return_scene = nullptr;
    if (screen) screen->destroy();
    // An earlier visit that left by the home button still holds the lock; without this the new
    // home button would ignore its taps.
    set_tap_lock(false);
    was_interacted = false;
    screen = build_screen([this] { was_interacted = true; });
    if (auto view = screen->groups->find("scroll"); view != screen->groups->end()) grid_owner = view->second.get();
    view->insert(screen);
    if (auto* h = hud()) {
      h->isVisible = true;
      h->end_minigame_shop();
      h->enable(true);
      h->check_show_next_level();
    }
  }
  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    home_lib_interface::flags().current_scene = kSceneName;
    is_loaded = true;
    // Taken at "did", so the transition does not count towards the visit.
    shown_time = run_ms();
  }
  void hide(const std::string& phase) override {
    if (phase == "will") {
      // A visit counts after more than 5000 ms or once an icon was pressed: 4 seconds of looking
      // logs nothing, 1 second with a press does.
      if (run_ms() - shown_time > 5000 || was_interacted) utils::logEvent("crosspromo_visited", Json::object());
      platform::particles::cleanup();
      if (screen) screen->destroy();
      screen.reset();
      is_loaded = false;
    } else if (phase == "did") {
      scene::remove_scene(name);
    }
  }
  void destroy() override {
    // Mended: only a grid of this screen is closed; the games menu shown next may already hold the grid in its list.
    if (grid_owner && grid_parent() == grid_owner) crosspromo_menu::destroy();
    // After a normal hide() the screen is already gone; this covers a scene destroyed without one.
    if (screen) screen->destroy();
    screen.reset();
    // Cleared so that a later visit from elsewhere is not sent to the games menu by destination().
    scene::set_variable("crosspromo_from_minigame", nullptr);
  }
};

}  // namespace

void register_scene() {
  scene::register_scene(kSceneName, [] { return std::make_shared<MoreGamesScene>(); });
}

}  // namespace crosspromo_menu
