#pragma once
// Standard MIDI file bytes for tests: tracks of raw events, or one track of
// notes given in milliseconds (500 ticks a quarter note at the default tempo
// make one tick one millisecond).
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace test_support {

inline std::string midi_vlq(std::uint32_t v) {
  std::string out(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return out;
}

inline std::string midi_be(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A track chunk of (delta ticks, event bytes), closed by an end-of-track event.
inline std::string midi_track(const std::vector<std::pair<std::uint32_t, std::string>>& events,
                              bool end_of_track = true) {
  std::string body;
  for (const auto& e : events) body += midi_vlq(e.first) + e.second;
  if (end_of_track) body += std::string("\x00\xFF\x2F\x00", 4);
  return "MTrk" + midi_be(static_cast<std::uint32_t>(body.size()), 4) + body;
}

inline std::string midi_file(int format, int division, const std::vector<std::string>& tracks) {
  std::string out = "MThd" + midi_be(6, 4) + midi_be(format, 2) + midi_be(static_cast<std::uint32_t>(tracks.size()), 2) +
                    midi_be(division, 2);
  for (const auto& t : tracks) out += t;
  return out;
}

inline std::string midi_note_on(int channel, int note, int velocity) {
  return {static_cast<char>(0x90 | channel), static_cast<char>(note), static_cast<char>(velocity)};
}
inline std::string midi_note_off(int channel, int note) {
  return {static_cast<char>(0x80 | channel), static_cast<char>(note), 0x40};
}

struct MidiTestNote {
  int start_ms, duration_ms, note;
};

// One format-0 track holding the notes, at one millisecond a tick.
inline std::string midi_song(const std::vector<MidiTestNote>& notes) {
  std::vector<std::tuple<int, int, std::string>> at;  // tick, offs first, bytes
  for (const auto& n : notes) {
    at.emplace_back(n.start_ms, 1, midi_note_on(0, n.note, 100));
    at.emplace_back(n.start_ms + n.duration_ms, 0, midi_note_off(0, n.note));
  }
  std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) {
    return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
  });
  std::vector<std::pair<std::uint32_t, std::string>> events;
  int last = 0;
  for (const auto& e : at) {
    events.emplace_back(static_cast<std::uint32_t>(std::get<0>(e) - last), std::get<2>(e));
    last = std::get<0>(e);
  }
  return midi_file(0, 500, {midi_track(events)});
}

}  // namespace test_support
