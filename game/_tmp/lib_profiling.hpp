#pragma once
// The profiling switch of developer runs: start(true, which) starts one of
// three profilers, start(false) stops the current one and writes its report
// to "profile_" + its name + ".txt" in the documents folder. Only in debug
// runs in the simulator; elsewhere it prints that it is disabled.
//
//   "phases" (the default)  time spent in each phase of the frame loop
//   "scenes"                 time each scene operation took, by scene
//   "frames"                 the frames' durations: count, mean, worst, spread
#include <memory>
#include <optional>
#include <string>

namespace lib_profiling {

void start(bool on, const std::optional<std::string>& which = std::nullopt);
// The current profiler's name ("" when none).
std::string current();
// Fixed at the first call: the setting `debug` and the simulator.
bool enabled();
void reset();

}  // namespace lib_profiling
