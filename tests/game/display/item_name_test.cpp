// Names of display objects for error reports.
#include <gtest/gtest.h>

#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "platform/display/shapes.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace scene = platform::scene;
using lib_object::get_item_name;

// A scene whose root object keeps a door item inside a fridge object kept
// in the root's "kitchen" layer, and a loose node in a group.
struct Kitchen : scene::Scene {
  static inline lib_object::ObjectPtr root, fridge;
  static inline platform::display::NodePtr door, handle, stray, crumb;
  void create(const scene::Json&) override {
    root = lib_object::new_object();
    view->insert(root);
    auto layer = root->add_layer("kitchen");
    fridge = lib_object::new_object();
    layer->insert(fridge);
    (*root->items)["fridge"] = fridge;
    door = platform::display::new_group(fridge.get());
    (*fridge->items)["door"] = door;
    handle = platform::display::new_rect(door.get(), 0, 0, 2, 2);  // in the door, not kept by name
    auto group = root->add_group("shelf");
    stray = platform::display::new_rect(group.get(), 0, 0, 4, 4);
    crumb = platform::display::new_rect(view.get(), 0, 0, 1, 1);  // no owner at all
  }
  void destroy() override { root.reset(), fridge.reset(), door.reset(), handle.reset(), stray.reset(), crumb.reset(); }
};

TEST(ItemName, ThePathOfKeysLedByTheScene) {
  display_host::reset();
  test_support::Harness h;
  scene::register_scene("home_kitchen", [] { return std::make_shared<Kitchen>(); });
  scene::goto_scene("home_kitchen");
  h.frames(2);
  struct Case {
    const char* what;
    platform::display::NodePtr node;
    std::optional<std::string> name;
  } cases[] = {
      {"an item of an item", Kitchen::door, "scene home_kitchen -> item fridge -> item door"},
      {"a child of a kept item", Kitchen::handle, "scene home_kitchen -> item fridge -> item door"},
      {"an item in a layer", Kitchen::fridge, "scene home_kitchen -> item fridge"},
      {"a layer", (*Kitchen::root->layers)["kitchen"], "scene home_kitchen -> layer kitchen"},
      {"a loose node in a group", Kitchen::stray, "scene home_kitchen -> group shelf"},
      {"the root object", Kitchen::root, std::nullopt},
      {"a node with no owner", Kitchen::crumb, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(get_item_name(*c.node), c.name) << c.what;

  // Off every shown scene the lead is unknown.
  auto orphan = lib_object::new_object();
  auto cup = platform::display::new_rect(orphan.get(), 0, 0, 1, 1);
  (*orphan->items)["cup"] = cup;
  EXPECT_EQ(get_item_name(*cup), "(unknown) -> item cup");
  scene::reset();
  display_host::reset();
}

}  // namespace
