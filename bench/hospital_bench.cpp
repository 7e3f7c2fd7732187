// The hospital treatments: building a treatment scene (patient and tray),
// one frame of the eye's cleaning step with the cotton stick held over the
// dirt, one frame of the fever's ear view with five germs crawling under the
// laser, one of the tail with three fleas in the spray's mist, and one of the
// pill maze with the pill steered.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/character/lib_character.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/pill_maze.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/anim/anim.hpp"
#include "platform/particles/particles.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace {

using Json = nlohmann::json;

struct Hospital : HomeWorld {
  Hospital() : HomeWorld("hospital") {
    // Each run's loop starts its clock at 0: the timers left by an earlier
    // run would otherwise wait for a time that never comes again.
    platform::anim::reset();
    lib_character::install_animation_tables();
    hospital::register_scenes();
    platform::scene::register_scene("hospital_reception", [] { return std::make_shared<platform::scene::Scene>(); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.frame();
  }
  void touch(const char* phase, float x, float y, int id = 77) { platform::input::touch(phase, x, y, id, loop.now_ms()); }
};

void BM_BuildTreatmentScene(benchmark::State& state) {
  Hospital w;
  const char* name = state.range(0) == 0 ? "hospital_eye" : "hospital_fever";
  for (auto _ : state) {
    state.PauseTiming();
    hospital::TreatmentScene* made = nullptr;
    auto scene = std::make_shared<hospital::TreatmentScene>(state.range(0) == 0 ? hospital::eye_scene()
                                                                                : hospital::fever_scene());
    scene->name = name;
    scene->view = platform::display::new_group(nullptr);
    state.ResumeTiming();
    scene->create(Json::object());
    made = scene.get();
    state.PauseTiming();
    benchmark::DoNotOptimize(made);
    scene->destroy();
    scene->view->remove_self();
    state.ResumeTiming();
  }
  state.SetLabel(name);
}
BENCHMARK(BM_BuildTreatmentScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EyeCleaningFrameWithToolHeld(benchmark::State& state) {
  Hospital w;
  lib_stats::set_disease("eye");
  platform::scene::goto_scene("hospital_eye");
  w.frames(120);
  auto* sc = hospital::current_scene();
  auto stick = sc && sc->menu ? std::dynamic_pointer_cast<hospital::Tool>(sc->menu->find("cotton_stick")) : nullptr;
  if (!stick) {
    platform::scene::reset();
    state.SkipWithError("no cotton stick");
    return;
  }
  auto at = stick->local_to_content(0, 0);
  w.touch("began", at.x, at.y);
  w.frames(5);
  auto dirt = sc->patient->slot_image("eye_l_dirt");
  auto d = dirt ? dirt->local_to_content(0, 0) : platform::display::Vec2{200, 160};
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    w.touch("moved", d.x + 33 + (flip ? 1 : 0), d.y + 35);
    w.loop.frame();
  }
  platform::scene::reset();
}
BENCHMARK(BM_EyeCleaningFrameWithToolHeld)->Unit(benchmark::kMillisecond);

void BM_FeverEarViewFrameWithFiveGerms(benchmark::State& state) {
  Hospital w;
  lib_stats::set_disease("fever");
  // Five germs: the draw takes its counts from the highest die.
  state_env::hooks().random_int = [](int lo, int hi) { return hi; };
  platform::scene::goto_scene("hospital_fever");
  w.frames(60);
  state_env::hooks().random_int = nullptr;
  auto* sc = hospital::current_scene();
  if (!sc || !sc->menu || !hospital::open_ear_view(*sc->menu)) {
    platform::scene::reset();
    state.SkipWithError("no ear view");
    return;
  }
  w.frames(120);
  auto laser = std::dynamic_pointer_cast<hospital::Tool>(sc->menu->find("laser"));
  if (laser) {
    auto at = laser->local_to_content(0, 0);
    w.touch("began", at.x, at.y);
  }
  int germs = 0;
  for (int i = 1; i <= 5; ++i) germs += sc->menu->find("germ_" + std::to_string(i)) != nullptr;
  state.counters["germs"] = germs;
  float x = 200;
  for (auto _ : state) {
    x = x > 260 ? 200 : x + 1;
    w.touch("moved", x, 150);
    w.loop.frame();
  }
  platform::scene::reset();
}
BENCHMARK(BM_FeverEarViewFrameWithFiveGerms)->Unit(benchmark::kMillisecond);

// The fleas count from their own fields: alive while not dead.
int fleas_alive(hospital::Patient& tail) {
  int alive = 0;
  for (auto& [k, v] : *tail.items)
    alive += k.rfind("bug_", 0) == 0 && v->fields.contains("bug_id") && !v->fields.value("is_dead", false);
  return alive;
}

void BM_TailFrameWithThreeFleasAndMist(benchmark::State& state) {
  Hospital w;
  lib_stats::set_disease("tail");
  platform::scene::goto_scene("hospital_tail");
  w.frames(60);
  auto* sc = hospital::current_scene();
  if (!sc || !sc->menu || !sc->patient || !hospital::press_spray(*sc->menu)) {
    platform::scene::reset();
    state.SkipWithError("no spray");
    return;
  }
  // The spray is held up in the top corner, so its mist flows over the
  // room without reaching the tail and the three fleas stay alive under it.
  const auto s = hospital::screen();
  for (int i = 0; i < 300 && fleas_alive(*sc->patient) < 3; ++i) {
    w.touch("moved", s.right - 10, s.top + 30, 5);
    w.loop.frame();
  }
  const int before = fleas_alive(*sc->patient);
  const double mist = static_cast<double>(platform::particles::live_count());
  if (before < 3 || mist == 0) {
    platform::scene::reset();
    state.SkipWithError("the fleas or the mist did not come");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    w.touch("moved", s.right - 10 - (flip ? 1 : 0), s.top + 30, 5);
    w.loop.frame();
  }
  state.counters["fleas"] = before;
  state.counters["fleas_at_end"] = fleas_alive(*sc->patient);
  state.counters["particles"] = mist;
  platform::scene::reset();
}
BENCHMARK(BM_TailFrameWithThreeFleasAndMist)->Unit(benchmark::kMillisecond);

void BM_MazeFrameWithThePillSteered(benchmark::State& state) {
  Hospital w;
  lib_stats::set_disease("stomach");
  platform::scene::goto_scene("hospital_stomach");
  w.frames(60);
  auto* sc = hospital::current_scene();
  if (!sc || !sc->menu) {
    platform::scene::reset();
    state.SkipWithError("no stomach tray");
    return;
  }
  auto maze = hospital::new_maze(*sc->menu, sc->menu->layer("over"), 2, 4);
  w.frames(30);
  auto at = maze->pill->local_to_content(0, 0);
  w.touch("began", at.x, at.y);
  float y = at.y;
  for (auto _ : state) {
    y = y > at.y + 3 ? at.y : y + 0.5f;
    w.touch("moved", at.x + 8, y);
    w.loop.frame();
  }
  platform::scene::reset();
}
BENCHMARK(BM_MazeFrameWithThePillSteered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
