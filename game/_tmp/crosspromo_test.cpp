#include "game/_tmp/crosspromo_test.hpp"

#include <memory>
#include <vector>

#include "game/promotions/crosspromo.hpp"
#include "game/promotions/lib_crosspromo_v3.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace crosspromo_test {
namespace {

namespace pd = platform::display;
namespace scene = platform::scene;
namespace v3 = lib_crosspromo_v3;

class CrosspromoTestScene : public scene::Scene {
 public:
  std::vector<v3::ButtonPtr> buttons;

  void create(const nlohmann::json&) override {
    // The screen has no button of its own to leave by: the back key goes back
    // to where it was opened from.
    functions["onBackButtonPressed"] = [](const nlohmann::json&) {
      const std::string back = scene::previous_name();
      scene::goto_scene(back.empty() || back == kSceneName ? "home_livingroom" : back);
      return nlohmann::json(true);
    };
    const auto& m = pd::stage().metrics();
    auto bg = pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
    bg->tint = {0.85f, 0.9f, 0.95f, 1};
    auto label = pd::new_text(view.get(), "crosspromo_test: more-games carousel and button", m.contentWidth / 2,
                              m.screenOriginY + 20, "DejaVuSans-Bold", 14);
    label->tint = {0.2f, 0.25f, 0.3f, 1};
    // The carousel across the middle; a tapped game opens its store page.
    auto holder = pd::new_group(view.get());
    holder->name = "crosspromo_test_carousel";
    holder->y = m.contentHeight / 2;
    crosspromo::Params p;
    p.parent_group = holder;
    p.item_callback = [](std::size_t position) { crosspromo::openDownloadURL(position); };
    crosspromo::init(p);
    // The list screen's button, the mini and the micro one side by side; each
    // places itself in the bottom-right corner, so the smaller two move left.
    v3::ButtonParams mini, micro;
    mini.mini = true;
    micro.micro = true;
    float shift = 0;
    for (const auto& bp : {v3::ButtonParams{}, mini, micro}) {
      auto b = v3::new_crosspromo_button(bp);
      b->name = "crosspromo_test_button_" + std::to_string(buttons.size() + 1);
      b->x -= shift;
      shift += 120;
      // Shown whatever the remote switch says: this screen is for looking.
      b->isVisible = true;
      view->insert(b);
      // Each corner place hangs the button partly below the screen: here the
      // whole button is raised into view.
      const float bottom = m.screenOriginY + m.actualContentHeight - 4;
      if (const float below = b->content_bounds().yMax - bottom; below > 0) b->y -= below;
      buttons.push_back(b);
    }
  }
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(name);
  }
  void destroy() override {
    crosspromo::destroy();
    v3::destroy();
    for (auto& b : buttons) b->destroy();
    buttons.clear();
  }
};

}  // namespace

void register_scene() {
  scene::register_scene(kSceneName, [] { return std::make_shared<CrosspromoTestScene>(); });
}

}  // namespace crosspromo_test
