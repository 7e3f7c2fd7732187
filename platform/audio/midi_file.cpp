/*
 * Turns the bytes of a MIDI file into notes timed in milliseconds, in two passes. The first walks
 * the chunks: Reader::track() pairs note-ons with note-offs in ticks and gathers the tempo changes
 * of every track into one list. The second sorts that list into a tempo map and converts the notes
 * through it. It has to wait for the first, because in format 1 a tempo set in one track also
 * times the notes of the others. Errors travel as a false return with the text kept in Reader, and
 * read_midi() hands it out.
 */
#include "platform/audio/midi_file.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace platform::audio {

namespace {

constexpr double kDayMs = 24.0 * 3600 * 1000;
constexpr std::uint32_t kDefaultTempo = 500000;  // us per quarter note

struct RawNote {
  std::int64_t start = 0, end = 0;  // ticks
  int channel = 0, note = 0, velocity = 0;
};

struct Tempo {
  std::int64_t tick = 0;
  std::uint32_t us_per_quarter = kDefaultTempo;
};

// A cursor over the whole file. i never passes b.size(), which the unsigned subtractions below
// rely on; the end given to a method is the end of the current track, not of the file.
struct Reader {
  std::string_view b;
  std::size_t i = 0;
  std::string error;

  bool fail(const std::string& what) {
    // The first error is kept, so the inner, more exact reason survives when a caller fails again
    // with a general one.
    if (error.empty()) error = what + " (byte " + std::to_string(i) + ")";
    return false;
  }
  bool u8(std::size_t end, int& out) {
    if (i >= end) return false;
    out = static_cast<unsigned char>(b[i++]);
    return true;
  }
  bool be(std::size_t n, std::uint32_t& out) {
    if (b.size() - i < n) return fail("cut short");
    out = 0;
    for (std::size_t k = 0; k < n; ++k) out = out << 8 | static_cast<unsigned char>(b[i++]);
    return true;
  }
  // A variable-length number: at most four bytes of seven bits.
  bool vlq(std::size_t end, std::uint32_t& out) {
    out = 0;
    for (int k = 0; k < 4; ++k) {
      int c = 0;
      if (!u8(end, c)) return fail("an event runs past the end of its track");
      // Seven bits a byte, high part first: 0x81 0x48 gives 1 << 7 | 0x48 = 200.
      out = out << 7 | (c & 0x7F);
      if (!(c & 0x80)) return true;
    }
    return fail("a variable-length number longer than four bytes");
  }
  bool skip(std::size_t end, std::uint32_t n) {
    if (end - i < n) return fail("an event runs past the end of its track");
    i += n;
    return true;
  }

  bool track(std::size_t end, std::vector<RawNote>& notes, std::vector<Tempo>& tempi) {
    std::int64_t tick = 0;
    int running = 0;
    std::map<int, std::deque<std::size_t>> sounding;  // channel and note -> open notes, oldest first
    while (i < end) {
      std::uint32_t delta = 0;
      if (!vlq(end, delta)) return false;
      tick += delta;
      int status = 0;
      if (!u8(end, status)) return fail("an event runs past the end of its track");
      if (status == 0xFF) {
        int type = 0;
        std::uint32_t len = 0;
        if (!u8(end, type) || !vlq(end, len)) return fail("an event runs past the end of its track");
        // Meta and SysEx events cancel running status, so the next channel event has to bring its
        // own status byte.
        running = 0;
        if (type == 0x51 && len == 3) {
          std::uint32_t us = 0;
          if (end - i < 3) return fail("an event runs past the end of its track");
          be(3, us);
          tempi.push_back({tick, us});
          continue;
        }
        if (!skip(end, len)) return false;
        // Bytes left after this event are passed over, as read_midi() moves on to the chunk's end.
        if (type == 0x2F) break;  // end of track
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        std::uint32_t len = 0;
        if (!vlq(end, len) || !skip(end, len)) return false;
        running = 0;
        continue;
      }
      if (status >= 0xF0) return fail("status byte " + std::to_string(status) + " has no place in a track");
      if (status & 0x80) {
        running = status;
      } else {
        if (!running) return fail("a data byte without a status");
        --i;  // running status: this byte is the first data byte
        status = running;
      }
      const int kind = status & 0xF0, channel = status & 0x0F;
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
      // messages two.
      const int count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      int data[2] = {0, 0};
      for (int k = 0; k < count; ++k) {
        if (!u8(end, data[k])) return fail("an event runs past the end of its track");
        if (data[k] & 0x80) return fail("a data byte above 127");
      }
      // Data bytes are below 128, so channel and note never overlap: channel 9, note 36 gives 9 *
      // 128 + 36 = 1188.
      const int key = channel << 7 | data[0];
      if (kind == 0x90 && data[1] > 0) {
        sounding[key].push_back(notes.size());
        notes.push_back({tick, tick, channel, data[0], data[1]});
      } else if (kind == 0x80 || kind == 0x90) {
        // A note struck again before it ended has several open entries, and a note-off closes the
        // oldest. One that matches no open note is ignored.
        auto it = sounding.find(key);
        if (it != sounding.end() && !it->second.empty()) {
          notes[it->second.front()].end = tick;
          it->second.pop_front();
        }
      }
    }
    for (auto& open : sounding)
      for (std::size_t n : open.second) notes[n].end = tick;
    return true;
  }
};

}  // namespace

std::optional<MidiScore> read_midi(std::string_view bytes, std::string* error) {
  Reader r{bytes};
  auto failed = [&]() -> std::optional<MidiScore> {
    if (error) *error = r.error;
    return std::nullopt;
  };
  std::uint32_t header_len = 0, format = 0, track_count = 0, division = 0;
  if (bytes.substr(0, 4) != "MThd") {
    r.fail("not a standard MIDI file: no MThd header");
    return failed();
  }
  r.i = 4;
  // The length may exceed six; the extra header bytes are skipped below. The chain reads the
  // fields in file order and stops at the first that fails.
  if (!r.be(4, header_len) || header_len < 6 || bytes.size() - r.i < header_len || !r.be(2, format) ||
      !r.be(2, track_count) || !r.be(2, division)) {
    r.fail("a header cut short");
    return failed();
  }
  r.i = 8 + header_len;
  if (format > 1) {
    r.fail("format " + std::to_string(format) + " is not read (only 0 and 1)");
    return failed();
  }
  if (track_count == 0 || (format == 0 && track_count != 1)) {
    r.fail("format " + std::to_string(format) + " with " + std::to_string(track_count) + " tracks");
    return failed();
  }
  // Ticks per quarter note, or SMPTE frames per second and ticks per frame.
  double smpte_us_per_tick = 0;
  if (division & 0x8000) {
    // The high byte is the frame rate negated: 0xE728 gives 25 frames of 40 ticks, so a tick lasts
    // 1e6 / 1000 = 1000 us.
    const int fps = -static_cast<std::int8_t>(division >> 8), per_frame = division & 0xFF;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || per_frame == 0) {
      r.fail("an SMPTE division of " + std::to_string(fps) + " frames and " + std::to_string(per_frame) + " ticks");
      return failed();
    }
    // Being above 0 is also what tells ms_per_tick() below to ignore tempo events.
    smpte_us_per_tick = 1e6 / ((fps == 29 ? 29.97 : fps) * per_frame);
  } else if (division == 0) {
    r.fail("zero ticks per quarter note");
    return failed();
  }

  std::vector<std::vector<RawNote>> raw;
  std::vector<Tempo> tempi;
  // Counts MTrk chunks only, so a chunk of another kind does not use up the header's track count.
  while (raw.size() < track_count) {
    if (bytes.size() - r.i < 8) {
      r.fail("cut short after " + std::to_string(raw.size()) + " of " + std::to_string(track_count) + " tracks");
      return failed();
    }
    const std::string_view id = bytes.substr(r.i, 4);
    r.i += 4;
    std::uint32_t len = 0;
    r.be(4, len);
    if (bytes.size() - r.i < len) {
      r.fail("a chunk of " + std::to_string(len) + " bytes runs past the end of the file");
      return failed();
    }
    const std::size_t end = r.i + len;
    if (id == "MTrk") {
      raw.emplace_back();
      if (!r.track(end, raw.back(), tempi)) return failed();
    }
    r.i = end;  // unknown chunks are skipped, as the format asks
  }

  // The tempo map: each change holds from its tick, the later track's on a tie.
  std::stable_sort(tempi.begin(), tempi.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
  struct Segment {
    std::int64_t tick;
    double ms;
    double ms_per_tick;
  };
  std::vector<Segment> map;
  auto ms_per_tick = [&](std::uint32_t us) { return smpte_us_per_tick > 0 ? smpte_us_per_tick / 1000 : us / 1000.0 / division; };
  // Starts at tick 0 with the default tempo, so ticks before the first change have a segment too.
  // With 480 ticks a quarter, a change to 250000 us at tick 960 begins at 1000 ms, and tick 1440
  // falls at 1250 ms.
  map.push_back({0, 0, ms_per_tick(kDefaultTempo)});
  for (const Tempo& t : tempi) {
    const Segment& last = map.back();
    const double ms = last.ms + static_cast<double>(t.tick - last.tick) * last.ms_per_tick;
    // A change on the same tick replaces the rate instead of adding an empty segment; one at tick
    // 0 overrides the default this way.
    if (t.tick == last.tick) map.back().ms_per_tick = ms_per_tick(t.us_per_quarter);
    else map.push_back({t.tick, ms, ms_per_tick(t.us_per_quarter)});
  }
  auto to_ms = [&](std::int64_t tick) {
    // Finds the first segment starting after the tick; the one before it holds. std::prev is valid
    // because the first segment starts at 0 and ticks are not negative.
    auto it = std::upper_bound(map.begin(), map.end(), tick, [](std::int64_t t, const Segment& s) { return t < s.tick; });
    const Segment& s = *std::prev(it);
    return s.ms + static_cast<double>(tick - s.tick) * s.ms_per_tick;
  };

  MidiScore score;
  score.format = static_cast<int>(format);
  for (const auto& track : raw) {
    auto& out = score.tracks.emplace_back();
    for (const RawNote& n : track) {
      // Both ends are rounded and the duration is taken from the rounded values, so a note ending
      // on the tick where the next one starts also ends on its millisecond.
      const double start = std::floor(to_ms(n.start) + 0.5), end = std::floor(to_ms(n.end) + 0.5);
      if (end > kDayMs) {
        r.fail("a note ends more than a day into the song");
        return failed();
      }
      out.push_back({static_cast<std::int64_t>(start), static_cast<std::int64_t>(end - start), n.channel, n.note,
                     n.velocity});
    }
    std::stable_sort(out.begin(), out.end(), [](const MidiNote& a, const MidiNote& b) { return a.start_ms < b.start_ms; });
  }
  return score;
}

}  // namespace platform::audio
