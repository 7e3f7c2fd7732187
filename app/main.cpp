// The composition root: builds the platform, wires the per-frame steps in
// their fixed order, connects the game's modules to one another and hands
// control to the game's start-up.
#include <cstdio>

#include "app/demo_scene.hpp"
#include "game/core/main_startup.hpp"
#include "game/home/home_lib_inventory_def.hpp"
#include "game/home/placeholder_rooms.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "platform/app/loop.hpp"
#include "platform/app/runtime.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace {
struct DemoScene : platform::scene::Scene {
  void create(const platform::scene::Json&) override { pomsi_app::build_platform_demo(*view); }
};
}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  app::Options options = app::parse_args(argc, argv);
  for (const auto& e : options.errors) std::fprintf(stderr, "pomsi: %s\n", e.c_str());
  if (!options.errors.empty()) {
    std::fprintf(stderr,
                 "usage: pomsi [--headless] [--scene NAME] [--frames N] [--screenshot FILE] [--url URL] "
                 "[--developer]\n");
    return 2;
  }
  app::Loop loop;
  loop.init(options);
  app::wire_platform(loop);
  scene::register_scene("platform_demo", [] { return std::make_shared<DemoScene>(); });
  minigames::register_scenes();
  placeholder_rooms::register_missing();
  lib_seasonal_content::set_furniture_source(home_lib_inventory_def::pack_furniture);
  if (!options.scene.empty() && !scene::has_scene(options.scene)) {
    std::fprintf(stderr, "pomsi: unknown scene '%s'\n", options.scene.c_str());
    return 2;
  }

  main_startup::Options start;
  if (!options.url.empty()) start.launch_args = {{"url", options.url}};
  start.first_scene = options.scene;
  main_startup::load(start);
  return loop.run();
}
