#pragma once
// Debug lines of the platform and the game: "MODULE (epoch seconds): message";
// a few modules print their tag without the time ("MAIN: message"). Lines are
// always kept in a small ring so reports and tests can see that a failure was
// reported; they reach stderr only in debug runs.
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

void debug(std::string_view module, std::string_view message);
// A debug line printed as it is, with no tag or time before it.
void debug_untagged(std::string_view message);

// A line every run prints (a count at exit, a file that could not be written):
// kept like a debug line, printed whatever the debug switch says.
void notice(std::string_view module, std::string_view message);

// Debug lines (and missing files) reach stderr only while this is on; the game
// sets it from its `debug` setting as soon as the settings are loaded. Off at
// start.
void set_print_debug(bool on);

// Printing to stderr at all (on by default; POMSI_QUIET=1 turns it off).
void set_echo(bool on);

// The most recent lines, oldest first (at most 512 are kept).
std::vector<std::string> recent();
// True when a kept line contains `needle`.
bool contains(std::string_view needle);
void clear();

// A file this build lacks (a picture, a sound): a debug line, and each file
// counts once, so a normal start can say how many in one line at exit instead
// of reading as a string of failures.
enum class Missing { Picture, Sound };
void missing(Missing kind, std::string_view file, std::string_view module, std::string_view message);
// How many distinct pictures and sounds were missing in this run.
int missing_count(Missing kind);

// Every line of the run that contains "ERROR" or "WARNING", oldest first
// (kept apart from the ring, so a long run's early faults are not lost).
std::vector<std::string> problems();

}  // namespace platform::log
