// The potion-brewing room until it is built: its name on a plain
// background, a cross and the back key lead back to the hall.
#include <memory>

#include "game/hospital/reception_room.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_reception {

namespace {

namespace scene = platform::scene;
namespace pd = platform::display;

// Shows the scene's own name on a tinted rectangle over the whole screen; the back-button function
// and the cross both cross-fade to hospital_reception, and once hidden the scene removes itself,
// so the registered factory builds a new one on the next visit.
class PotionsStandIn : public scene::Scene {
 public:
  PotionsStandIn() {
    functions["onBackButtonPressed"] = [](const Json&) {
      scene::goto_scene("hospital_reception", {"crossFade", 250});
      return Json(true);
    };
  }
  void create(const Json&) override {
    const auto& m = pd::stage().metrics();
    auto back = pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                             m.actualContentHeight);
    back->tint = {0.86f, 0.93f, 0.9f, 1};
    auto label = pd::new_text(view.get(), name, m.contentWidth / 2, m.contentHeight / 2, "DejaVuSans-Bold", 18);
    label->name = "scene_name";
    label->tint = {0.2f, 0.3f, 0.25f, 1};
    auto cross = pd::new_image(view.get(), "images/interface/kit_close_button.png", 40, 40);
    cross->name = "button_close";
    // The origin is zero or negative, so subtracting it reaches the true right edge: with a
    // content width of 480 and an origin of -20 the cross sits at 470, 30 inside the edge.
    cross->x = m.contentWidth - m.screenOriginX - 30;
    cross->y = m.screenOriginY + 30;
    cross->add_touch_listener([](const pd::TouchEvent& e) {
      if (e.phase == "ended") scene::goto_scene("hospital_reception", {"crossFade", 250});
      return true;
    });
  }
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(name);
  }
};

}  // namespace

// A scene already registered as hospital_potions is kept, so a repeated call changes nothing.
void register_hospital_stand_ins() {
  if (!scene::has_scene("hospital_potions"))
    scene::register_scene("hospital_potions", [] { return std::make_shared<PotionsStandIn>(); });
}

}  // namespace hospital_reception
