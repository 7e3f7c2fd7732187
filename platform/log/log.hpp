#pragma once
// Debug lines of the platform and the game: "MODULE (epoch seconds): message".
// Lines go to stderr when enabled and are always kept in a small ring so tests
// can assert that a failure was reported.
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

void debug(std::string_view module, std::string_view message);

// Printing to stderr (on by default; POMSI_QUIET=1 turns it off).
void set_echo(bool on);

// The most recent lines, oldest first (at most 512 are kept).
std::vector<std::string> recent();
// True when a kept line contains `needle`.
bool contains(std::string_view needle);
void clear();

// A file this build lacks (a picture, a sound): kept like any line, printed
// only while listing is on (the game turns it on with its debug setting), so a
// normal start does not read as a string of failures. Each file counts once.
enum class Missing { Picture, Sound };
void missing(Missing kind, std::string_view file, std::string_view module, std::string_view message);
void set_list_missing(bool on);
// How many distinct pictures and sounds were missing in this run.
int missing_count(Missing kind);

// Every line of the run that contains "ERROR" or "WARNING", oldest first
// (kept apart from the ring, so a long run's early faults are not lost).
std::vector<std::string> problems();

}  // namespace platform::log
