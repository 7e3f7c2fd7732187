#pragma once
// The developer scene "lib_ads_test": the ad test panels side by side, each
// 150 points wide, in the order they were added; a drag on the background
// scrolls them up and down. The back key returns to the previous scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace ads_test_scene {

inline constexpr const char* kSceneName = "lib_ads_test";

// Builds a panel at (x, y) of the scene.
using Builder = std::function<platform::display::NodePtr(float x, float y)>;

// Adds a panel to the scene (a panel of the same name is replaced); the next
// time the scene is built it shows it.
void add_panel(const std::string& name, Builder builder);
std::vector<std::string> panel_names();

// Registers the scene with the ad library's panels (developer runs only).
void register_scene();
// Forgets every panel (tests).
void reset();

}  // namespace ads_test_scene
