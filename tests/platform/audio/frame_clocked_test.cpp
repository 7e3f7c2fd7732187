// Plays on the frame clock (unpaced headless runs): a sound lasts its own
// length on the clock of update(), however little real time passes, a pause
// holds it, repeats add up, and a looping play lasts until it is stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/audio.hpp"
#include "tests/platform/audio/wav_files.hpp"

namespace audio = platform::audio;
namespace fs = std::filesystem;

namespace {

class FrameClockedAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir = fs::temp_directory_path() / ("pomsi_clocked_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    audio_test::write_wav(dir / "tone.wav", audio_test::tone(500));
    audio::set_frame_clocked(true);
    if (!audio::init()) GTEST_SKIP() << "no audio device";
    audio::update(0);
    tone = audio::load((dir / "tone.wav").string());
    ASSERT_TRUE(tone);
  }
  void TearDown() override {
    audio::shutdown();
    audio::set_frame_clocked(false);
    fs::remove_all(dir);
  }
  // Steps the clock to `ms` and reports the ends due.
  void at(double ms) {
    audio::update(ms);
    audio::pump();
  }
  fs::path dir;
  audio::SoundHandle tone;
};

TEST_F(FrameClockedAudio, APlayLastsItsLengthOnTheFrameClock) {
  int ends = 0;
  bool completed = false;
  audio::PlayOptions o;
  o.on_complete = [&](const audio::CompletionEvent& e) {
    ++ends;
    completed = e.completed;
  };
  const int ch = audio::play(tone, o);
  ASSERT_GT(ch, 0);
  EXPECT_GT(audio::byte_size(tone), 0u) << "the file is decoded";
  at(480);
  EXPECT_TRUE(audio::is_playing(ch));
  EXPECT_NE(audio::find_free_channel(), ch);
  at(510);
  EXPECT_FALSE(audio::is_playing(ch));
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(completed);
}

TEST_F(FrameClockedAudio, APauseHoldsThePlayAndRepeatsAddUp) {
  audio::PlayOptions twice;
  twice.loops = 1;  // once more
  const int a = audio::play(tone, twice);
  const int b = audio::play(tone);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  at(100);
  ASSERT_TRUE(audio::pause(b));
  at(900);
  EXPECT_TRUE(audio::is_playing(a)) << "two rounds of 500 ms";
  EXPECT_TRUE(audio::is_paused(b));
  ASSERT_TRUE(audio::resume(b));
  at(1290);
  EXPECT_FALSE(audio::is_playing(a));
  EXPECT_TRUE(audio::is_playing(b)) << "400 ms were left when it was paused";
  at(1310);
  EXPECT_FALSE(audio::is_playing(b));
}

TEST_F(FrameClockedAudio, ALoopingPlayLastsUntilStopped) {
  audio::PlayOptions o;
  o.loops = -1;
  const int ch = audio::play(tone, o);
  ASSERT_GT(ch, 0);
  at(60000);
  EXPECT_TRUE(audio::is_playing(ch));
  EXPECT_EQ(audio::playing_path(ch), (dir / "tone.wav").string());
  EXPECT_TRUE(audio::stop(ch));
  at(60016);
  EXPECT_FALSE(audio::is_playing(ch));
}

}  // namespace
