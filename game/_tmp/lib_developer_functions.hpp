#pragma once
// The preview exporter: pictures of the game's places for the authors, made
// by driving the running game through its scenes on timers. One picture of
// each room-like scene, and strips of the turning town map. Each picture is
// the place framed in a clipping container, saved as a PNG in the documents
// folder at the device's full resolution.
#include <string>
#include <vector>

namespace lib_developer_functions {

// The rooms of export_previews, in order.
const std::vector<std::string>& preview_scenes();
inline constexpr const char* kTownScene = "home_zorarerar";
// The longest wait for a scene to be shown before its picture is given up.
inline constexpr double kSceneWaitMs = 30000;

// Saves <scene>.png for each room of the list. Returns at once.
void export_previews();
// Saves world_1.png, world_2.png, ...: the town map every `step` degrees
// around, each strip `factor` times the visible width; the pet hidden unless
// `keep_pet`. Returns at once.
void export_world_previews(double step = 50, bool keep_pet = false, double factor = 2.2);

// The map turns of the strips: 0, -step, -2 step, ... for as many strips as
// the map's size divided by the step, rounded up.
std::vector<double> strip_turns(double world_size, double step);

// Whether an operation is under way; reset() ends it (tests).
bool running();
void reset();

}  // namespace lib_developer_functions
