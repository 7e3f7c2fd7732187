// One frame of skeletal figures: 20 skeletons of 60 bones each advance their
// clip, pose, place their images and are drawn into a draw list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace {

using nlohmann::json;
namespace sk = platform::skeleton;
namespace display = platform::display;

// With 60 bones, one picture per bone and 20 figures, each frame poses and draws 1200 images.
constexpr int kBones = 60;
constexpr int kFigures = 20;

// A branching figure: every bone has a slot with a picture, and the clip keys
// every bone's rotation, translation and scale with the usual curve mix.
json figure_json() {
  json bones = json::array(), slots = json::array(), skin = json::object();
  json clip_bones = json::object();
  for (int i = 0; i < kBones; ++i) {
    std::string name = "b" + std::to_string(i);
    // The root sits at x 0 and every other bone 30 along its parent. The rotation stays within -45
    // to 44: bone 3 gives 111 % 90 - 45 = -24.
    json b = {{"name", name}, {"length", 40}, {"x", i ? 30 : 0}, {"rotation", (i * 37) % 90 - 45}};
    // Each bone has up to two children: b1 and b2 hang from b0, b5 from b2. A parent's index is
    // always lower, so it stands before its children in the array.
    if (i) b["parent"] = "b" + std::to_string((i - 1) / 2);
    bones.push_back(b);
    slots.push_back({{"name", "s" + std::to_string(i)}, {"bone", name}, {"attachment", "p" + std::to_string(i)}});
    // The skin is keyed by slot name, then by picture name; both must match the slot entry above
    // for the picture to be found.
    skin["s" + std::to_string(i)] = {{"p" + std::to_string(i), {{"x", 20}, {"width", 40}, {"height", 16}}}};
    json ease = json::array({0.25, 0, 0.75, 1});
    // The last keys make the clip two seconds long. Rotation ends at the angle it began with. Both
    // scale keys are 1, so that track leaves the size alone but still has to be evaluated.
    clip_bones[name] = {
        {"rotate", json::array({{{"time", 0}, {"angle", 0}, {"curve", ease}},
                                {{"time", 1}, {"angle", 30}},
                                {{"time", 2}, {"angle", 0}}})},
        {"translate", json::array({{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 2}, {"x", 8}, {"y", -4}}})},
        {"scale", json::array({{{"time", 0}, {"x", 1}, {"y", 1}, {"curve", "stepped"}}, {{"time", 2}, {"x", 1}, {"y", 1}}})}};
  }
  return {{"bones", bones}, {"slots", slots}, {"skins", {{"default", skin}}},
          {"animations", {{"walk", {{"bones", clip_bones}}}}}};
}

// The unique pointers make a figure movable but not copyable.
struct Figure {
  std::unique_ptr<sk::Skeleton> skeleton;
  std::unique_ptr<sk::AnimationState> state;
};

void BM_PoseAndDrawFigures(benchmark::State& st) {
  // Parsing happens once, before timing; all figures share the resulting data.
  auto data = sk::SkeletonJson(0.25f).readSkeletonData(figure_json(), "bench");
  auto sdata = std::make_shared<sk::AnimationStateData>(data);
  auto tex = display::make_texture(4, 4, std::vector<std::uint8_t>(64, 255));
  auto root = std::make_shared<display::Node>(display::Node::Kind::Group);
  std::vector<Figure> figures;
  for (int i = 0; i < kFigures; ++i) {
    Figure f{std::make_unique<sk::Skeleton>(data), std::make_unique<sk::AnimationState>(sdata)};
    f.skeleton->set_image_factory([tex](sk::Skeleton&, const sk::Attachment& a) -> display::NodePtr {
      return std::make_shared<display::Image>(tex, a.width, a.height);
    });
    f.state->setAnimationByName(0, "walk", true);
    // The last figure starts at 1.9 s, still inside the two-second clip.
    f.state->update(i * 0.1f);  // out of step with each other
    f.skeleton->group()->x = 20.0f * i;
    root->insert(f.skeleton->group());
    figures.push_back(std::move(f));
  }
  display::DrawList list;
  for (auto _ : st) {
    for (auto& f : figures) {
      // The order matters: the clock advances, the clip's values go onto the bones, and only then
      // are world transforms worked out from them.
      f.state->update(1.0f / 60);
      f.state->apply(*f.skeleton);
      f.skeleton->updateWorldTransform();
    }
    list.clear();
    list.build(*root);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  st.counters["images"] = static_cast<double>(list.node_count());
}
BENCHMARK(BM_PoseAndDrawFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
