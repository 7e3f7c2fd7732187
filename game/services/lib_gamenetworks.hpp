#pragma once
// The game-services facade. No game-services backend exists on this
// platform: loading sets the module up without one, and every later call
// is dropped with a debug line.
#include <string_view>

namespace lib_gamenetworks {

void load();
bool loaded();
bool signed_in();
// Achievements, events and scores: dropped without a backend (false).
bool achievement_increment(std::string_view id, double steps);
bool event_increment(std::string_view id, double steps);
// What was asked of the facade since the last reset, summed per id (the
// stand-in records it so that a run's report and the tests can show it).
double recorded_achievement(std::string_view id);
double recorded_event(std::string_view id);
void reset();

}  // namespace lib_gamenetworks
