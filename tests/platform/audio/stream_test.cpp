// Long Ogg Vorbis files are decoded as they play: what the mixer puts out,
// how long a play lasts and how plays on a channel replace each other must be
// what the same file decoded whole gives.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.hpp"
#include "tests/platform/audio/wav_files.hpp"

namespace audio = platform::audio;
namespace fs = std::filesystem;

namespace {

// What the mixer sends to the device, from when `recording` is set.
struct Capture {
  // The mixer calls post_mix on its own audio thread while the test sets the flag and reads the
  // samples, so both are touched under this lock.
  std::mutex mutex;
  bool recording = false;
  std::vector<std::int16_t> samples;
  // `len` counts bytes, and a 16-bit sample takes two, hence the half.
  static void SDLCALL post_mix(void* udata, Uint8* stream, int len) {
    auto* c = static_cast<Capture*>(udata);
    std::lock_guard lock(c->mutex);
    if (!c->recording) return;
    const auto* s = reinterpret_cast<const std::int16_t*>(stream);
    c->samples.insert(c->samples.end(), s, s + len / 2);
  }
};

class StreamedAudio : public ::testing::Test {
 protected:
  // Shared by the whole suite, since the encoded files are made once and reused by each test.
  static inline fs::path dir;

  // A stereo 44.1 kHz Vorbis file of `ms` milliseconds, made by the encoder
  // the asset scripts use.
  static bool write_ogg(const fs::path& path, int ms, double hz) {
    // Two samples a frame: 700 ms give 30870 frames and 61740 samples.
    std::vector<std::int16_t> s(static_cast<std::size_t>(44100 * ms / 1000) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      const double t = static_cast<double>(i) / 44100;
      // The phase offsets start both sides away from zero, and the sides differ in level and
      // frequency, so swapped channels or a shifted frame would not compare equal.
      s[2 * i] = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * hz * t + 0.5));
      s[2 * i + 1] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * hz * 1.5 * t + 1));
    }
    const fs::path wav = path.string() + ".wav";
    audio_test::write_wav(wav, s, 44100, 2);
    const std::string cmd = "oggenc -Q -o '" + path.string() + "' '" + wav.string() + "' 2>/dev/null";
    // False when the encoder is missing or fails, which makes SetUp() skip the tests rather than
    // fail them.
    return std::system(cmd.c_str()) == 0 && fs::exists(path);
  }

  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("pomsi_stream_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ok = write_ogg(dir / "long.ogg", 700, 440) && write_ogg(dir / "other.ogg", 300, 330);
    // The same bytes under a second name, so that one test can hold the sound both decoded whole
    // and streamed.
    if (ok) fs::copy_file(dir / "long.ogg", dir / "copy.ogg");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no Vorbis encoder (oggenc)";
    // With a threshold of 0 even these short files are streamed; tests that want a whole decode
    // raise it before loading.
    audio::set_stream_from(0);
  }
  void TearDown() override {
    // Shut down first, so the clock mode and threshold change only once the audio is closed, and
    // the next test starts from known settings.
    audio::shutdown();
    audio::set_frame_clocked(false);
    audio::set_stream_from(std::size_t{2} << 20);
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  static inline bool ok = false;
};

// The same file decoded whole by the mixer's own loader, as samples.
std::vector<std::int16_t> decoded(const std::string& path) {
  // Mix_LoadWAV converts to the format of the open mixer, so audio::init() must have succeeded
  // before; that also makes the samples comparable with the captured output.
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) return {};
  const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
  // Copied out because the chunk owns its buffer and is freed next; `alen` is in bytes.
  std::vector<std::int16_t> out(s, s + c->alen / 2);
  Mix_FreeChunk(c);
  return out;
}

// Replaces one streamed play with another, records the mixer's output and looks in it for three
// whole decodes back to back, followed by nothing but zeros.
TEST_F(StreamedAudio, MixesTheSamplesOfTheWholeDecodeThroughEveryLoopAndEndsWhereItDoes) {
  if (!audio::init()) GTEST_SKIP() << "no audio device";
  auto other = audio::load(path("other.ogg"));
  // Loaded whole: a file gone after its load still plays.
  fs::copy_file(dir / "long.ogg", dir / "gone.ogg", fs::copy_options::overwrite_existing);
  auto sound = audio::load(path("gone.ogg"));
  fs::remove(dir / "gone.ogg");
  ASSERT_TRUE(sound && other);
  EXPECT_TRUE(audio::streamed(sound));
  const std::vector<std::int16_t> once = decoded(path("long.ogg"));
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(audio::byte_size(sound), fs::file_size(dir / "long.ogg")) << "the file is held, not its samples";

  Capture capture;
  Mix_SetPostMix(Capture::post_mix, &capture);
  std::vector<audio::CompletionEvent> ends;
  audio::PlayOptions o;
  o.channel = 3;
  o.on_complete = [&](const audio::CompletionEvent& e) { ends.push_back(e); };
  // A streamed play replaces another streamed one mid-way, then plays from
  // its own start: three times in all.
  ASSERT_EQ(audio::play(other, o), 3);
  // Long enough to be heard, short enough that the 300 ms sound is still playing when it is
  // replaced.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard lock(capture.mutex);
    // Recording begins before the replacement, so the first frame of the new play is sure to be
    // captured, after a little of the old one.
    capture.recording = true;
  }
  o.loops = 2;
  ASSERT_EQ(audio::play(sound, o), 3);
  // Three rounds of 700 ms take about 2.1 s; the deadline only keeps a play that never ends from
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ends.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio::pump();
  }
  // Records a stretch past the end, for the silence check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Unhooked before the samples are examined and before `capture` goes out of scope, as the mixer
  // holds a pointer to it.
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_FALSE(ends[0].completed) << "the replaced play";
  EXPECT_EQ(ends[0].handle, other);
  EXPECT_TRUE(ends[1].completed);
  EXPECT_FALSE(audio::is_playing(3));

  std::lock_guard lock(capture.mutex);
  std::vector<std::int16_t> expected;
  // `loops` of 2 means two repeats after the first round, so three copies.
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
  // The play starts somewhere in the recording, on a frame.
  std::size_t start = 0;
  // Compares the first 128 frames at each frame offset and stops at a match that leaves room for
  // the whole play. Without a match `start` runs past that limit, and the check after the loop
  // fails.
  while (start + expected.size() <= capture.samples.size() &&
         !std::equal(once.begin(), once.begin() + 256, capture.samples.begin() + static_cast<long>(start)))
    start += 2;
  ASSERT_LE(start + expected.size(), capture.samples.size()) << "the play was not heard whole";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), capture.samples.begin() + static_cast<long>(start)));
  const auto after = capture.samples.begin() + static_cast<long>(start + expected.size());
  EXPECT_TRUE(std::all_of(after, capture.samples.end(), [](std::int16_t v) { return v == 0; }))
      << "silence after the last loop";
}

TEST_F(StreamedAudio, PlaysAtAnotherPitch) {
  if (!audio::init()) GTEST_SKIP() << "no audio device";
  auto sound = audio::load(path("long.ogg"));
  ASSERT_TRUE(audio::streamed(sound));
  Capture capture;
  Mix_SetPostMix(Capture::post_mix, &capture);
  audio::PlayOptions o;
  o.loops = -1;
  const int ch = audio::play(sound, o);
  ASSERT_GT(ch, 0);
  // Set before recording starts, so that the captured frames are those read at the new rate.
  EXPECT_TRUE(audio::set_pitch(ch, 2.0));
  EXPECT_EQ(audio::pitch(ch), 2.0);
  {
    std::lock_guard lock(capture.mutex);
    capture.recording = true;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Mix_SetPostMix(nullptr, nullptr);
  std::lock_guard lock(capture.mutex);
  const std::vector<std::int16_t> once = decoded(path("long.ogg"));
  // Twice as fast: every other frame of the sound, from somewhere in it.
  ASSERT_GT(capture.samples.size(), 4096u);
  // The first 32 stereo frames are enough to recognise the place in the sound.
  const std::vector<std::int16_t> got(capture.samples.begin(), capture.samples.begin() + 64);
  bool found = false;
  // Tries each frame of the sound as the starting point. Output frame i must equal source frame at
  // / 2 + 2 * i, which is sample at + 4 * i on the left; for i = 31 that is at + 124, well inside
  // the bound.
  for (std::size_t at = 0; !found && at + 256 < once.size(); at += 2) {
    found = true;
    for (std::size_t i = 0; found && i < 32; ++i)
      found = got[2 * i] == once[at + 4 * i] && got[2 * i + 1] == once[at + 4 * i + 1];
  }
  EXPECT_TRUE(found) << "the samples read at twice the rate";
}

TEST_F(StreamedAudio, LastsOnTheFrameClockAsLongAsTheDecodedSound) {
  // Chosen before init(), as in the other frame-clocked tests.
  audio::set_frame_clocked(true);
  if (!audio::init()) GTEST_SKIP() << "no audio device";
  audio::update(0);
  // A threshold of 1 GiB has the copy decoded whole; back at 0, the next load streams the same
  // sound.
  audio::set_stream_from(std::size_t{1} << 30);
  auto whole = audio::load(path("copy.ogg"));
  audio::set_stream_from(0);
  auto streamed = audio::load(path("long.ogg"));
  ASSERT_TRUE(whole && streamed);
  ASSERT_FALSE(audio::streamed(whole));
  ASSERT_TRUE(audio::streamed(streamed));
  audio::PlayOptions o;
  o.loops = 1;
  o.channel = 1;
  audio::play(whole, o);
  o.channel = 2;
  audio::play(streamed, o);
  // Two rounds take about 1400 ms, so 2000 leaves room. Steps of a quarter millisecond, about 11
  // frames at 44.1 kHz, expose even a small difference between the two lengths.
  for (double ms = 0; ms < 2000 && (audio::is_playing(1) || audio::is_playing(2)); ms += 0.25) {
    audio::update(ms);
    audio::pump();
    ASSERT_EQ(audio::is_playing(1), audio::is_playing(2)) << "at " << ms << " ms";
  }
  // The loop also ends at its 2000 ms limit, so this makes sure that the plays really finished.
  EXPECT_FALSE(audio::is_playing(2));
}

TEST_F(StreamedAudio, ShortSoundsAndOtherFormatsAreDecodedWhole) {
  if (!audio::init()) GTEST_SKIP() << "no audio device";
  // The 700 ms file stays below 2 MiB, so it is decoded although it is Vorbis.
  audio::set_stream_from(std::size_t{2} << 20);
  auto short_ogg = audio::load(path("long.ogg"));
  ASSERT_TRUE(short_ogg);
  EXPECT_FALSE(audio::streamed(short_ogg));
  EXPECT_GT(audio::byte_size(short_ogg), 0u);
  // At 0 size no longer matters, so only the format can keep the WAV from being streamed.
  audio::set_stream_from(0);
  audio_test::write_wav(dir / "tone.wav", audio_test::tone(200), 44100, 2);
  auto wav = audio::load(path("tone.wav"));
  ASSERT_TRUE(wav);
  EXPECT_FALSE(audio::streamed(wav)) << "only Vorbis files are streamed";
}

}  // namespace
