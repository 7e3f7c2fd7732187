#pragma once
// The developer screen "crosspromo_test": the more-games carousel, which no
// game screen places.
namespace crosspromo_test {

inline constexpr const char* kSceneName = "crosspromo_test";

void register_scene();

}  // namespace crosspromo_test
