/*
 * Registers simple settings and achievements screens under their scene names, each a box with the
 * scene's name as title and a cross. What closing means is handed in as a function, shared by the
 * cross and the back button, so the scene class knows nothing of the main interface.
 */
#include "game/display/host.hpp"
#include "game/core/launch_links.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace scene = platform::scene;

namespace {

// A plain screen naming itself, with a cross that does what closing it does.
class StandIn : public scene::Scene {
 public:
  // Both functions may be empty: without `on_close` the cross and the back button do nothing, and
  // without `on_finish` no finish button is made.
  explicit StandIn(std::function<void()> on_close, bool overlay, std::function<void()> on_finish = {})
      : on_close_(std::move(on_close)), on_finish_(std::move(on_finish)), overlay_(overlay) {
    // Answers true even when there is nothing to run, so the back press is reported as handled.
    functions["onBackButtonPressed"] = [this](const Json&) {
      if (on_close_) on_close_();
      return Json(true);
    };
  }
  void create(const Json&) override {
    const ScreenMetrics s = screen();
    if (overlay_) {
      auto dim = pd::new_rect(view.get(), s.CX, s.CY, s.W, s.H);
      dim->name = "full_bg";
      dim->tint = {0, 0, 0, 0.5f};
      dim->isHitTestable = true;
      // Swallows touches beside the box, so that the screen dimmed behind an overlay can't be
      // operated through it.
      dim->add_touch_listener([](const pd::TouchEvent&) { return true; });
    }
    auto box = pd::new_rounded_rect(view.get(), s.CX, s.CY + 10, s.W - 80, s.H - 90, 12);
    box->name = "bg_rect";
    box->tint = {0.96f, 0.94f, 0.88f, 1};
    auto title = platform::bmfont::new_bitmap_text(view.get(), name, s.CX, s.CY, display_host::font_name(),
                                                   text_sizes().title);
    title->name = "stand_in_name";
    title->tint = {colours().title[0], colours().title[1], colours().title[2], 1};
    auto cross = platform::widget::new_push_button(view.get(), std::string(kMinigameUiFolder) + "ui_close.png",
                                                   std::string(kMinigameUiFolder) + "ui_close_touch.png", 30, 30);
    cross->name = "button_cross";
    // Keeps the cross 10 inside the box's top right corner. On a 480 by 320 screen with its centre
    // at 240, 160 the box is 400 by 230 around 240, 170, so the cross lands at 430, 65. Changing
    // the box's margins means changing them here too.
    cross->x = s.CX + (s.W - 80) / 2 - 10;
    cross->y = s.CY + 10 - (s.H - 90) / 2 + 10;
    cross->on_release = [this](const Json&, const NodePtr&) {
      if (on_close_) on_close_();
      return true;
    };
    if (on_finish_) {
      // The cooking stand-ins end well by this button, unfinished by the cross.
      auto finish = platform::widget::new_push_button(view.get(), std::string(kMinigameUiFolder) + "ui_ok.png",
                                                      std::string(kMinigameUiFolder) + "ui_ok_touch.png", 90, 40);
      finish->name = "button_finish";
      finish->x = s.CX;
      finish->y = s.CY + 60;
      finish->on_release = [this](const Json&, const NodePtr&) {
        if (on_finish_) on_finish_();
        return true;
      };
    }
  }
  // Removal waits for "did", when the scene is off the screen; removing it in the earlier phase
  // would pull it away while it is still being hidden.
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(name);
  }

 private:
  std::function<void()> on_close_, on_finish_;
  bool overlay_;
};

}  // namespace

// A name that already has a scene keeps it, so anything registered earlier wins and a second call
// adds nothing.
void register_stand_ins() {
  auto add = [](const std::string& n, std::function<scene::ScenePtr()> f) {
    if (!scene::has_scene(n)) scene::register_scene(n, std::move(f));
  };
  // Closing goes through the main interface when there is one, so that it takes part in closing
  // what it shows; without it the overlay is hidden directly. The `true` asks for the dimmed
  // backdrop.
  add("scene_settings", [] {
    return std::make_shared<StandIn>(
        [] {
          if (auto& hud = module().main_interface) hud->show_settings(false);
          else scene::hide_overlay();
        },
        true);
  });
  add("scene_achievements", [] {
    return std::make_shared<StandIn>(
        [] {
          if (auto& hud = module().main_interface) hud->show_achievements(false);
          else scene::hide_overlay();
        },
        true);
  });
}

}  // namespace home_lib_interface
