// The composition root: builds the platform, wires the per-frame steps in
// their fixed order and hands control to the game's start-up.
#include <cstdio>

#include "app/demo_scene.hpp"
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
  std::string first = options.scene.empty() ? "platform_demo" : options.scene;
  if (!scene::goto_scene(first)) {
    std::fprintf(stderr, "pomsi: unknown scene '%s'\n", first.c_str());
    return 2;
  }
  return loop.run();
}
