#pragma once
// The first-run check after a platform backup was restored onto a device.
#include <functional>

namespace lib_restore_backup {

inline constexpr const char* kMarkerFile = "app_state.json";

// Calls `done` exactly once: at once when the setting `can_use_android_backup`
// is off or the first-run marker exists; otherwise after looking at the saved
// game (and, for a save that came with a platform backup, after the player
// chose to keep it or start anew).
void check(std::function<void()> done);

// The game's own files in the documents folder ("new game" removes only these).
void delete_game_files();

}  // namespace lib_restore_backup
