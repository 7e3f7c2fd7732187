#pragma once
// The hospital's music, kept playing across the hall and the scenes it
// leads to.
#include <functional>
#include <string>

namespace hospital_reception {

using Warn = std::function<void(const std::string&)>;

// The player's music volume from the session; a value that is no number
// counts as 1 and is named to `warn`.
double session_music_volume(const Warn& warn = {});
// Starts the hospital music when it is not playing and fades it over 750 ms
// to `share` of the player's music volume.
void fade_hospital_music(double share, const Warn& warn = {});

}  // namespace hospital_reception
