#pragma once
// Standard MIDI files (formats 0 and 1) read as a score in milliseconds: the
// notes of each track with their start and duration. Times follow the file's
// own timing: ticks per quarter note (or SMPTE frames) from the header and the
// set-tempo events of every track (500,000 us per quarter note before the
// first). A note-on of velocity 0 ends a note like a note-off; a note still
// sounding when its track ends stops there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

struct MidiNote {
  std::int64_t start_ms = 0;     // whole milliseconds from the song's start
  std::int64_t duration_ms = 0;  // whole milliseconds
  int channel = 0;               // 0..15
  int note = 0;                  // 0..127, 60 is middle C
  int velocity = 0;              // of the note-on
};

struct MidiScore {
  int format = 0;
  std::vector<std::vector<MidiNote>> tracks;  // in file order; each in start order
};

// Nullopt and the reason in `error` for a file that is not a standard MIDI
// file of format 0 or 1, is cut short, or holds what no file can (an event
// running past its chunk, a song longer than a day).
std::optional<MidiScore> read_midi(std::string_view bytes, std::string* error = nullptr);

}  // namespace platform::audio
