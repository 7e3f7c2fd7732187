/*
 * Shows one pet and an arrow in a single group. create() builds the group, the arrow and the pet
 * in that order, because add_scene_char() makes no pet without the group. A tap on the arrow
 * leaves as a "stats_update" event on the input bus, so the scene picks no animation itself.
 * hide() asks for the scene's removal once the phase is "did", and destroy() drops the pet before
 * the group that holds it.
 */
#include "game/character/test_animations.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace test_animations {

namespace {
namespace pd = platform::display;
constexpr float kArrow = 36;
}  // namespace

void Scene::create(const nlohmann::json&) {
  if (root) root->remove_self();
  root = pd::new_group(view.get());
  root->name = "test_animations";
  auto layer = pd::new_group(root.get());
  layer->name = "character";
  const auto& m = pd::stage().metrics();
  button_next = pd::new_image(root.get(), "images/interface/ui_arrow.png", kArrow, kArrow);
  button_next->name = "button_next";
  // Mended: 45 in, not 25; nearer the edge a third of the arrow lay under the debug menu's handle.
  button_next->x = m.contentWidth - m.screenOriginX - 45;
  button_next->y = m.contentHeight / 2;
  // The button holds this listener, so capturing a shared pointer to the button would make it keep
  // itself alive; the weak one lets it go.
  std::weak_ptr<pd::Node> weak = button_next;
  button_next->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto b = weak.lock();
    if (!b) return false;
    if (e.phase == "began") {
      // Focus ties the rest of this touch to the arrow, so its end arrives here even after the
      // finger slides off; the bounds test then tells a tap from a slide away.
      platform::input::set_focus(b, e.id);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      // What each press brings is the action table's entry, not the scene's.
      if (e.phase == "ended" && b->content_bounds().contains(e.x, e.y))
        platform::input::bus().dispatch("stats_update", {{"action", "test_animation"}});
    }
    return true;
  });
  add_scene_char(true);
}

void Scene::add_scene_char(bool show) {
  if (cat) cat->destroy();
  cat.reset();
  if (!show || !root) return;
  lib_character::Params p;
  p.follow_eyes = p.char_touch = p.char_flip = true;
  p.animation_file = "kitchen";
  p.no_autoplay = true;
  cat = lib_character::new_character(p);
  if (!cat) return;
  cat->name = "cat";
  const auto& m = pd::stage().metrics();
  root->insert(cat);
  // On a 480 x 320 content area the pet stands at 480 / 2 + 20 = 260 across and 320 / 2 + 80 = 240
  // down.
  cat->x = cat->original_x = m.contentWidth / 2 + 20;
  cat->y = cat->original_y = m.contentHeight / 2 + 80;
  cat->current_state = "floor";
}

void Scene::hide(const std::string& phase) {
  if (phase == "did") platform::scene::remove_scene(name);
}

void Scene::destroy() {
  if (cat) cat->destroy();
  cat.reset();
  if (root) root->remove_self();
  root.reset();
  button_next.reset();
}

void register_scene() {
  platform::scene::register_scene(kSceneName, [] { return std::make_shared<Scene>(); });
}

}  // namespace test_animations
