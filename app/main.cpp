// The composition root: builds the platform, wires the per-frame steps in
// their fixed order and hands control to the game's start-up.
#include <cstdio>

#include "app/demo_scene.hpp"
#include "platform/app/loop.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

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
  if (options.scene == "platform_demo" || options.scene.empty()) {
    pomsi_app::build_platform_demo(display::stage().root());
  } else {
    log::debug("app", "ERROR: unknown scene '" + options.scene + "'");
    return 2;
  }
  return loop.run();
}
