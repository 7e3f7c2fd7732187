// Without an audio device every call keeps its bookkeeping and makes no sound.
#include <gtest/gtest.h>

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

class SilentAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    had_driver = driver != nullptr;
    saved_driver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    platform::log::clear();
    dir = fs::temp_directory_path() / ("pomsi_silent_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    audio_test::write_wav(dir / "tone.wav", audio_test::tone(200));
    ASSERT_FALSE(audio::init());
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

  // A finite play ends at the next frame; an endless one runs until stopped.
  audio::pump();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].channel, 3);
  EXPECT_TRUE(events[0].completed);
  EXPECT_FALSE(audio::is_playing(3));
  EXPECT_TRUE(audio::is_playing(4));

  EXPECT_TRUE(audio::pause(4));
  EXPECT_TRUE(audio::is_paused(4));
  EXPECT_TRUE(audio::resume(4));

  audio::update(0);
  EXPECT_TRUE(audio::fade_out(4, 100));
  audio::update(100);
  EXPECT_FALSE(audio::is_playing(4));
  EXPECT_EQ(audio::volume(4), 0.0);
  audio::pump();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].channel, 4);
  EXPECT_FALSE(events[1].completed);
}

TEST_F(SilentAudio, FreeChannelSearchAndReplacementStillHold) {
  audio::reserve_channels(2);
  int plays = 0;
  while (audio::find_free_channel() != 0) {
    ASSERT_GT(audio::play(tone, {.loops = -1}), 2);
    ++plays;
  }
  EXPECT_EQ(plays, 30);
  EXPECT_EQ(audio::play(tone), 0);

  int replaced = 0;
  ASSERT_EQ(audio::play(tone, {.channel = 1, .loops = -1,
                               .on_complete = [&](const audio::CompletionEvent& e) {
                                 replaced += e.completed ? 100 : 1;
                               }}),
            1);
  ASSERT_EQ(audio::play(tone, {.channel = 1, .loops = -1}), 1);
  audio::pump();
  EXPECT_EQ(replaced, 1);
}

TEST_F(SilentAudio, AMissingFileIsStillMissing) {
  platform::log::clear();
  EXPECT_FALSE(audio::load((dir / "missing.ogg").string()));
  EXPECT_TRUE(platform::log::contains("cannot be loaded"));
}

}  // namespace
