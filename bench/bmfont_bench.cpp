// Drawing 200 bitmap texts of 20 characters: the draw list one frame builds
// for them (the GPU's share is one batch). The texts change only when the
// second benchmark sets them, once a frame each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/fs/fs.hpp"

namespace {
using namespace platform;

struct Scene {
  display::NodePtr root = display::new_group();
  std::vector<std::shared_ptr<bmfont::BitmapText>> texts;
  Scene() {
    // Caches of a throwaway folder, so the run neither reads nor leaves the player's.
    auto dir = std::filesystem::temp_directory_path() / "pomsi-bmfont-bench";
    fs::set_root(fs::Folder::Caches, dir);
    root->remove_self();
    for (int i = 0; i < 200; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "Coins %05d + bonus!", i * 37);  // 20 characters
      auto t = bmfont::new_bitmap_text(root.get(), text, static_cast<float>(i % 10) * 48,
                                       static_cast<float>(i / 10) * 16, "SourceSans", 12);
      t->tint = {1, 0.8f, 0.2f, 1};
      texts.push_back(t);
    }
  }
};

void BM_Draw200Texts(benchmark::State& state) {
  Scene s;
  display::DrawList list;
  for (auto _ : state) {
    list.clear();
    list.build(*s.root);
    benchmark::DoNotOptimize(list.indices.data());
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
}

void BM_Retext200Texts(benchmark::State& state) {
  Scene s;
  display::DrawList list;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (auto& t : s.texts) {
      char text[32];
      std::snprintf(text, sizeof text, "Coins %05d + bonus!", n % 100000);
      t->set_text(text);
    }
    list.clear();
    list.build(*s.root);
    benchmark::DoNotOptimize(list.indices.data());
  }
}
}  // namespace

BENCHMARK(BM_Draw200Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Retext200Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
