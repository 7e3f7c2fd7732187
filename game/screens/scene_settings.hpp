#pragma once
// The settings overlay "scene_settings": sound and music switches with their
// volume sliders, notifications, rewarded videos, the cloud box (Google Play,
// iCloud or the device's backup), the language, the privacy page and the
// consent provider's privacy options, and the version text. Every choice is
// written into the session at once, or handed to the module that owns it.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace scene_settings {

using Json = nlohmann::json;

// The cloud box's variant for the current build: "icloud", "backup",
// "google", or "" without the game-services facade.
std::string cloud_variant();
// "v.2.1.p" and build_info: the device's version, else `app_version`.
std::string version_text(const std::string& device_version);

void register_scene();

}  // namespace scene_settings
