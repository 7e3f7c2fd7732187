// Without an audio device every call keeps its bookkeeping and makes no sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "tests/platform/audio/wav_files.hpp"

namespace audio = platform::audio;
namespace fs = std::filesystem;

namespace {

// Forces a driver name SDL does not know, so that init() fails, and puts the caller's environment
// back afterwards.
class SilentAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Kept apart from the text because an unset variable and an empty one are restored
    // differently.
    had_driver = driver != nullptr;
    // Copied before the setenv below, which may invalidate the pointer getenv returned.
    saved_driver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Emptied before init(), so a message found later comes from this fixture's own start.
    platform::log::clear();
    dir = fs::temp_directory_path() / ("pomsi_silent_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    audio_test::write_wav(dir / "tone.wav", audio_test::tone(200));
    ASSERT_FALSE(audio::init());
    audio::update(0);  // the frame clock starts again, whatever ran before
    tone = audio::load((dir / "tone.wav").string());
    ASSERT_TRUE(tone);
  }
  void TearDown() override {
    audio::shutdown();
    if (had_driver)
      setenv("SDL_AUDIODRIVER", saved_driver.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(dir);
  }

  bool had_driver = false;
  std::string saved_driver;
  fs::path dir;
  audio::SoundHandle tone;
};

TEST_F(SilentAudio, SaysOnceThatThereIsNoDevice) {
  EXPECT_FALSE(audio::has_device());
  EXPECT_TRUE(platform::log::contains("no audio device"));
  EXPECT_FALSE(audio::init()) << "a second init changes nothing";
}

TEST_F(SilentAudio, PlaysKeepChannelsBusyAndReportTheirEnds) {
  std::vector<audio::CompletionEvent> events;
  auto record = [&](const audio::CompletionEvent& e) { events.push_back(e); };

  ASSERT_EQ(audio::play(tone, {.channel = 3, .on_complete = record}), 3);
  ASSERT_EQ(audio::play(tone, {.channel = 4, .loops = -1, .on_complete = record}), 4);
  EXPECT_TRUE(audio::is_playing(3));
  EXPECT_TRUE(audio::is_playing(4));

  // A finite play lasts its sound's length on the frame clock, read from the
  // file without a mixer; an endless one runs until stopped.
  audio::pump();
  // One millisecond short of the tone's 200: neither the channel nor the callback may report an
  // end yet.
  audio::update(199);
  audio::pump();
  EXPECT_TRUE(events.empty()) << "the 200 ms tone still plays";
  EXPECT_TRUE(audio::is_playing(3));
  audio::update(200);
  audio::pump();
  // Only the finite play has ended; the endless one on channel 4 adds no event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].channel, 3);
  EXPECT_TRUE(events[0].completed);
  EXPECT_FALSE(audio::is_playing(3));
  EXPECT_TRUE(audio::is_playing(4));

  EXPECT_TRUE(audio::pause(4));
  EXPECT_TRUE(audio::is_paused(4));
  EXPECT_TRUE(audio::resume(4));

  // The fade begins at clock 200 and takes 100 ms, so the update to 300 lands exactly on its end.
  EXPECT_TRUE(audio::fade_out(4, 100));
  audio::update(300);
  // The channel is already free after update(); the event is looked for only after pump() has run.
  EXPECT_FALSE(audio::is_playing(4));
  EXPECT_EQ(audio::volume(4), 0.0);
  audio::pump();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].channel, 4);
  // A play ended by a fade counts as cut off, not as completed.
  EXPECT_FALSE(events[1].completed);
}

TEST_F(SilentAudio, FreeChannelSearchAndReplacementStillHold) {
  // Keeps channels 1 and 2 out of the free search, which is why each play below must land above 2.
  audio::reserve_channels(2);
  int plays = 0;
  while (audio::find_free_channel() != 0) {
    // Endless plays hold their channels, so the search runs dry and the loop ends.
    ASSERT_GT(audio::play(tone, {.loops = -1}), 2);
    ++plays;
  }
  // Channels 3 to 32, each taken once.
  EXPECT_EQ(plays, 30);
  // With no free channel left, play() answers 0 instead of replacing something.
  EXPECT_EQ(audio::play(tone), 0);

  int replaced = 0;
  // Naming a channel outright works even for a reserved one.
  ASSERT_EQ(audio::play(tone, {.channel = 1, .loops = -1,
                               .on_complete = [&](const audio::CompletionEvent& e) {
                                 // The sum tells the cases apart: 1 is a single cut-off end, 100 a
                                 // completed one, 2 a callback that ran twice.
                                 replaced += e.completed ? 100 : 1;
                               }}),
            1);
  ASSERT_EQ(audio::play(tone, {.channel = 1, .loops = -1}), 1);
  audio::pump();
  EXPECT_EQ(replaced, 1);
}

// An Ogg stream's length is its last page's granule position over the rate
// of its identification header; a file that names no length ends at the next
// frame.
TEST_F(SilentAudio, AnOggPlayLastsTheLengthItsPagesName) {
  // Builds one Ogg page: the granule position goes in as eight bytes, low byte first, and the
  // packet as a single segment, so it must stay under 255 bytes.
  auto page = [](unsigned char type, std::uint64_t granule, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';
    p += static_cast<char>(type);
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
    p += std::string(12, '\0');  // serial, sequence, checksum
    p += '\1';
    p += static_cast<char>(packet.size());
    return p + packet;
  };
  // A 30-byte identification header: 7 bytes of type and name, 4 of version, 1 for the channel
  // count, 4 for the rate, and 14 more left zero.
  std::string id = "\x01vorbis";
  id += std::string(4, '\0') + '\1';
  id += std::string("\x40\x1f\0\0", 4);  // 8000 Hz
  id += std::string(14, '\0');
  // Type 2 marks the first page of the stream and type 4 the last, whose granule 4000 gives 4000 /
  // 8000 = 0.5 s.
  audio_test::write_bytes(dir / "half.ogg", page(2, 0, id) + page(4, 4000, ""));
  audio_test::write_bytes(dir / "nameless.ogg", "OggS and nothing more");
  auto half = audio::load((dir / "half.ogg").string());
  auto nameless = audio::load((dir / "nameless.ogg").string());
  ASSERT_TRUE(half && nameless);
  // Both plays start at 1000, so the half second is due at 1500 and the nameless file at the very
  // next step.
  audio::update(1000);
  ASSERT_EQ(audio::play(half, {.channel = 5}), 5);
  ASSERT_EQ(audio::play(nameless, {.channel = 6}), 6);
  audio::update(1001);
  audio::pump();
  EXPECT_TRUE(audio::is_playing(5));
  EXPECT_FALSE(audio::is_playing(6));
  audio::update(1499);
  audio::pump();
  EXPECT_TRUE(audio::is_playing(5));
  audio::update(1500);
  audio::pump();
  EXPECT_FALSE(audio::is_playing(5)) << "4000 samples at 8000 Hz: half a second";
}

TEST_F(SilentAudio, AMissingFileIsStillMissing) {
  // Drops what the failed init() logged, leaving only the message of the load below.
  platform::log::clear();
  EXPECT_FALSE(audio::load((dir / "missing.ogg").string()));
  EXPECT_TRUE(platform::log::contains("cannot be loaded"));
}

}  // namespace
