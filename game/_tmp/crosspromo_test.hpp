#pragma once
// The developer screen "crosspromo_test": the more-games carousel and the
// more-games list screen's button in its three sizes, which no game screen
// places.
namespace crosspromo_test {

inline constexpr const char* kSceneName = "crosspromo_test";

void register_scene();

}  // namespace crosspromo_test
