#pragma once
// The application configuration the platform reads before the game starts:
// content area, scaling, frame rate, image suffixes by density, notification
// types and metadata; and the image folders `dirs_def`.
#include <string>
#include <utility>
#include <vector>

namespace config {

inline constexpr int kContentWidth = 320;
inline constexpr int kContentHeight = 480;
inline constexpr const char* kScale = "letterbox";
inline constexpr int kFps = 60;
// A platform stand-in: platform::device::build() is the metadata record the build fills.
inline constexpr const char* kVersion = "1.165";
inline constexpr const char* kMode = "release";
// A platform stand-in: the notifications stand-in registers no types; these are what an Apple build asks for at launch.
inline const std::vector<std::string> kNotificationTypes = {"badge", "sound", "alert"};

// Suffix and the least device pixels per content point from which it is used.
using SuffixTable = std::vector<std::pair<std::string, double>>;
// "-hd" at 1.75; in the simulator with "xhd_on.txt" in the resource folder,
// "-hd" at 0.01 and "-xhd" at 0.02.
SuffixTable image_suffixes();
// The suffix of the table for a scale ("" for the base images).
std::string suffix_for_scale(const SuffixTable& table, double scale);
// Hands the configuration to the stage before the start-up's first step: the
// content area (the game runs in landscape, so the 320 x 480 area lies on its
// side, 480 wide) and the image suffix table.
void apply();
// Hands the suffix table to the stage, which then picks the image files by it.
void apply_image_suffixes();

}  // namespace config

namespace dirs_def {

inline constexpr const char* notifications = "images/interface/notifications/";
inline constexpr const char* minigame_effects = "images/minigames/effects/";
inline constexpr const char* block_blast = "images/minigames/minigame_block_blast/";

}  // namespace dirs_def
