#pragma once
// Keeps the Android system bars hidden (immersive sticky) from start-up on,
// after every resume and after every native alert. Elsewhere it attaches
// nothing and says so in its debug line.
#include <string>

namespace lib_system_ui {

// `platform_name` as the platform reports it ("Android", "Linux", ...),
// `api_level` the Android API level (0 when unknown).
void load(const std::string& platform_name, int api_level);
// The platform this program runs on.
void load();
// Whether the immersive mode is in force (Android at or above the minimum).
bool active();
// Times the mode has been applied (there is no system bar to hide here).
int applied_count();
void unload();

}  // namespace lib_system_ui
