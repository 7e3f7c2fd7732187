// The MIDI file reader: times through the tempo map in whole milliseconds,
// the ways a note ends, and files that are cut short or hold nonsense.
#include "platform/audio/midi_file.hpp"

#include <gtest/gtest.h>

#include "tests/support/midi_fixture.hpp"

namespace {

using namespace test_support;
using platform::audio::read_midi;

std::string tempo(std::uint32_t us) { return std::string("\xFF\x51\x03", 3) + midi_be(us, 3); }

TEST(MidiFile, TempoOfTheFirstTrackTimesTheOthersWithRunningStatusAndVelocityZeroEnds) {
  // 480 ticks a quarter: 500 ms a quarter, then from tick 960 (1000 ms) 250 ms.
  const std::string conductor = midi_track({{0, tempo(500000)}, {960, tempo(250000)}});
  const std::string melody = midi_track({
      {0, midi_note_on(2, 60, 90)},
      {480, std::string("\x3C\x00", 2)},  // running status, velocity 0: the note ends
      {480, std::string("\x40\x50", 2)},  // running status: a new note 64
      {480, midi_note_off(2, 64)},
      {480, midi_note_on(2, 67, 70)},     // still sounding when the track ends
      {480, std::string("\xB2\x07\x64", 3)},  // a controller: the track's last event
  });
  std::string error;
  auto score = read_midi(midi_file(1, 480, {conductor, melody}), &error);
  ASSERT_TRUE(score) << error;
  EXPECT_EQ(score->format, 1);
  ASSERT_EQ(score->tracks.size(), 2u);
  EXPECT_TRUE(score->tracks[0].empty());
  const auto& n = score->tracks[1];
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].note, 60);
  EXPECT_EQ(n[0].start_ms, 0);
  EXPECT_EQ(n[0].duration_ms, 500);
  EXPECT_EQ(n[0].channel, 2);
  EXPECT_EQ(n[0].velocity, 90);
  EXPECT_EQ(n[1].note, 64);
  EXPECT_EQ(n[1].start_ms, 1000);
  EXPECT_EQ(n[1].duration_ms, 250);
  EXPECT_EQ(n[2].note, 67);
  EXPECT_EQ(n[2].start_ms, 1500);
  EXPECT_EQ(n[2].duration_ms, 250);
}

TEST(MidiFile, TimesAreWholeMillisecondsRoundedAndSmpteDivisionsCount) {
  // Three ticks a quarter: a tick is 166.67 ms.
  auto thirds = read_midi(midi_file(0, 3, {midi_track({{1, midi_note_on(0, 60, 1)}, {1, midi_note_off(0, 60)}})}));
  ASSERT_TRUE(thirds);
  EXPECT_EQ(thirds->tracks[0][0].start_ms, 167);
  EXPECT_EQ(thirds->tracks[0][0].duration_ms, 166);  // ends at 333
  // 25 frames of 40 ticks: a tick is a millisecond whatever the tempo says.
  auto smpte = read_midi(midi_file(0, 0xE728, {midi_track({{0, tempo(100000)}, {250, midi_note_on(0, 60, 1)},
                                                           {40, midi_note_off(0, 60)}})}));
  ASSERT_TRUE(smpte);
  EXPECT_EQ(smpte->tracks[0][0].start_ms, 250);
  EXPECT_EQ(smpte->tracks[0][0].duration_ms, 40);
}

TEST(MidiFile, CutShortOrAbsurdFilesAreRefusedWithTheReason) {
  const std::string note = midi_note_on(0, 60, 100);
  const std::string good = midi_song({{0, 100, 60}});
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "no MThd"},
      {"not MIDI", "RIFF....WAVE", "no MThd"},
      {"header cut", std::string("MThd\0\0\0\6\0\0", 10), "header cut short"},
      {"format 2", midi_file(2, 480, {midi_track({})}), "format 2"},
      {"no tracks", midi_file(1, 480, {}), "with 0 tracks"},
      {"format 0 with two", midi_file(0, 480, {midi_track({}), midi_track({})}), "format 0 with 2"},
      {"zero division", midi_file(0, 0, {midi_track({})}), "zero ticks"},
      {"bad SMPTE", midi_file(0, 0xF028, {midi_track({})}), "SMPTE"},
      {"missing track", midi_file(1, 480, {midi_track({})}).replace(11, 1, "\x02"), "1 of 2 tracks"},
      {"chunk past the end", midi_file(0, 480, {"MTrk" + midi_be(0x7FFFFFFF, 4) + "\x00\x90"}), "past the end of the file"},
      {"truncated file", good.substr(0, good.size() - 3), "past the end of the file"},
      {"event past its track", midi_file(0, 480, {midi_track({{0, note.substr(0, 2)}}, false)}), "past the end of its track"},
      {"data without status", midi_file(0, 480, {midi_track({{0, "\x3C\x40"}})}), "without a status"},
      {"five-byte delta", midi_file(0, 480, {"MTrk" + midi_be(8, 4) + std::string("\x81\x81\x81\x81\x01", 5) + note}),
       "longer than four bytes"},
      {"data byte over 127", midi_file(0, 480, {midi_track({{0, std::string("\x90\x3C\xC0", 3)}})}), "above 127"},
      {"system byte", midi_file(0, 480, {midi_track({{0, "\xF2\x00\x00"}})}), "has no place"},
      {"longer than a day", midi_file(0, 1, {midi_track({{0, tempo(0xFFFFFF)}, {0, note}, {0x0FFFFFFF, note}})}),
       "more than a day"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read_midi(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_TRUE(read_midi(good));
}

}  // namespace
