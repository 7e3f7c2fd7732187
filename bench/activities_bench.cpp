// The creative activities: a canvas frame in a fast stroke, with no strokes
// before it and after a thousand (the cost stays flat, as finished strokes
// are painted once and dropped), and a music-room frame with ten keys held
// and a song playing.
#include <benchmark/benchmark.h>

#include "bench/home_world.hpp"
#include "game/activities/activities.hpp"
#include "game/activities/painting_canvas.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace {

namespace pd = platform::display;

void stroke(activities::PaintingCanvas& canvas, std::int64_t finger, float y) {
  pd::TouchEvent e;
  e.id = finger;
  e.phase = "began";
  e.x = 150;
  e.y = y;
  canvas.touch(e);
  for (int i = 1; i <= 8; ++i) {
    e.phase = "moved";
    e.x = 150 + 25.f * i;
    canvas.touch(e);
  }
  e.phase = "ended";
  canvas.touch(e);
}

void BM_CanvasFrameInAFastStroke(benchmark::State& state) {
  HomeWorld world("canvas");
  auto owner = lib_object::new_object();
  pd::adopt(nullptr, owner);
  activities::PaintingCanvas canvas(*owner, *owner, 250, 166);
  canvas.capture = [](const pd::Node&, const std::string&) { return true; };
  canvas.reset_scene();
  canvas.apply_pending_clear();
  for (int i = 0; i < state.range(0); ++i) {
    stroke(canvas, i, 60.f + (i % 200));
    if (i % 20 == 0) world.loop.frame();
  }
  world.loop.frame();
  pd::TouchEvent e;
  e.id = 99999;
  e.phase = "began";
  e.x = 130;
  e.y = 166;
  canvas.touch(e);
  int step = 0;
  for (auto _ : state) {
    // A fast finger: 40 points a frame, back and forth across the canvas.
    e.phase = "moved";
    e.x = 130 + static_cast<float>((step * 40) % 240);
    e.y = 100 + static_cast<float>((step * 13) % 130);
    ++step;
    canvas.touch(e);
    world.loop.frame();
  }
  e.phase = "ended";
  canvas.touch(e);
  state.counters["recent"] = static_cast<double>(canvas.recent_count());
  owner->destroy();
}
BENCHMARK(BM_CanvasFrameInAFastStroke)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MusicRoomFrameTenKeysAndASong(benchmark::State& state) {
  HomeWorld world("music");
  activities::register_scenes();
  platform::scene::show_overlay("music_room");
  for (int i = 0; i < 30; ++i) world.loop.frame();
  auto at = [](const char* name) {
    auto n = pd::stage().root().find(name);
    return n ? n->local_to_content(0, 0) : pd::Vec2{};
  };
  for (const char* sw : {"switch_drums", "switch_bass", "switch_piano"}) {
    const auto p = at(sw);
    platform::input::touch("began", p.x, p.y, 500, world.loop.now_ms());
    platform::input::touch("ended", p.x, p.y, 500, world.loop.now_ms());
    world.loop.frame();
  }
  for (int k = 1; k <= 10; ++k) {
    const auto p = at(("piano_key_" + std::to_string(k)).c_str());
    platform::input::touch("began", p.x, p.y + 60, 600 + k, world.loop.now_ms());
  }
  for (auto _ : state) world.loop.frame();
  platform::scene::reset();
}
BENCHMARK(BM_MusicRoomFrameTenKeysAndASong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
