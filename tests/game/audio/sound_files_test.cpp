// The made sound files (scripts/sounds): every id of the sound table has a
// file that decodes with the mixer the game plays it with, is not silent, has
// no clipped samples, and, where the game loops it, runs on from its end into
// its start without a click or a faded gap.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/audio/sound_tables.hpp"
#include "platform/fs/fs.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = POMSI_SOURCE_DIR;

// Samples of one channel, -1..1, and their rate.
struct Pcm {
  std::vector<float> samples;
  int rate = 0;
};

// What is wrong with a sound, or "" when nothing is.
std::string check_sound(const Pcm& p) {
  if (p.samples.size() < static_cast<std::size_t>(p.rate / 50)) return "shorter than 20 ms";
  float peak = 0;
  int clipped = 0;
  for (float s : p.samples) {
    peak = std::max(peak, std::fabs(s));
    if (std::fabs(s) >= 32766.5f / 32768.f) ++clipped;
  }
  if (peak < 0.03f) return "silent (peak " + std::to_string(peak) + ")";
  if (clipped) return std::to_string(clipped) + " clipped samples";
  return "";
}

double rms_db(const std::vector<float>& x, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
  return 10 * std::log10(sum / double(count) + 1e-24);
}

// What is wrong with a sound as a loop, or "". At the seam (the last sample
// followed by the first) the step may be no bigger than the largest step the
// sound itself takes within 10 ms either side, beside a little of the
// encoder's noise; and neither end may be a gap, quieter than the sound's own
// quietest stretch, which would be heard as a hole in every round.
std::string check_loop(const Pcm& p) {
  const auto& x = p.samples;
  const std::size_t k = static_cast<std::size_t>(p.rate / 100), ends = static_cast<std::size_t>(p.rate / 20);
  if (x.size() < 4 * ends) return "too short for a loop";
  std::vector<float> around(x.end() - static_cast<long>(k), x.end());
  around.insert(around.end(), x.begin(), x.begin() + static_cast<long>(k));
  float local = 0;
  for (std::size_t i = 1; i < around.size(); ++i)
    if (i != k) local = std::max(local, std::fabs(around[i] - around[i - 1]));
  const float seam = std::fabs(x.front() - x.back());
  if (seam > 1.5f * local + 0.01f)
    return "a click at the seam (a step of " + std::to_string(seam) + " where the sound's own steps reach " +
           std::to_string(local) + ")";
  double quietest = 0;
  bool first = true;
  for (std::size_t at = ends; at + 2 * ends <= x.size(); at += ends / 2) {
    const double level = rms_db(x, at, ends);
    if (first || level < quietest) quietest = level;
    first = false;
  }
  const double head = rms_db(x, 0, ends), tail = rms_db(x, x.size() - ends, ends);
  if (head < quietest - 10 || tail < quietest - 10)
    return "a gap at the seam (first 50 ms at " + std::to_string(head) + " dB, last 50 ms at " +
           std::to_string(tail) + " dB, the quietest stretch within at " + std::to_string(quietest) + " dB)";
  return "";
}

// Decodes a file with SDL_mixer (the decoder the game plays it with), at the
// rate and channel count the mixer was opened with; the first channel.
std::optional<Pcm> decode(const fs::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) return std::nullopt;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  Pcm p;
  p.rate = rate;
  const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  const std::size_t frames = chunk->alen / (2 * static_cast<std::size_t>(channels));
  p.samples.reserve(frames);
  for (std::size_t i = 0; i < frames; ++i) p.samples.push_back(s[i * static_cast<std::size_t>(channels)] / 32768.f);
  Mix_FreeChunk(chunk);
  return p;
}

std::set<std::string> looped_ids() {
  std::set<std::string> out;
  std::ifstream in(kSource / "scripts/sounds/loops.txt");
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }), line.end());
    if (!line.empty()) out.insert(line);
  }
  return out;
}

class SoundFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The files' own form (mono, 22050 a second), so the samples are read as written.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS) << "the samples are read as 16-bit";
    Mix_Init(MIX_INIT_OGG);
    platform::fs::set_root(platform::fs::Folder::Resource, kSource / "assets");
    auto t = sound_tables::load(sound_tables::kSfxSuffix, true);
    ASSERT_TRUE(t);
    for (auto& [id, d] : t->sounds_def) files[d.filename].push_back(id);
    // The start-up loads the default station by its file.
    files["sfx/bg_music.ogg"].push_back("bg_music");
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    platform::fs::set_root(platform::fs::Folder::Resource, {});
  }
  // Each file of the table and the ids that play it.
  static std::map<std::string, std::vector<std::string>> files;
};
std::map<std::string, std::vector<std::string>> SoundFiles::files;

constexpr double kPi = 3.14159265358979323846;

Pcm tone(double seconds, double hz, double level, int rate = 22050) {
  Pcm p;
  p.rate = rate;
  const auto n = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < n; ++i) p.samples.push_back(static_cast<float>(level * std::sin(2 * kPi * hz * double(i) / rate)));
  return p;
}

TEST(SoundChecks, TellASoundFileThatWouldFailAPlayerFromOneThatWouldNot) {
  // 441 Hz fits 50 whole cycles in a second: a second of it loops.
  const Pcm good = tone(1.0, 441, 0.5);
  EXPECT_EQ(check_sound(good), "");
  EXPECT_EQ(check_loop(good), "");

  EXPECT_NE(check_sound(tone(1.0, 441, 0.001)).find("silent"), std::string::npos);
  EXPECT_NE(check_sound(tone(0.01, 441, 0.5)).find("shorter"), std::string::npos);
  Pcm loud = tone(1.0, 441, 1.2);
  for (float& s : loud.samples) s = std::clamp(s, -1.f, 32767.f / 32768.f);
  EXPECT_NE(check_sound(loud).find("clipped"), std::string::npos);

  // Cut mid-cycle: the end jumps back to the start's value.
  Pcm cut = good;
  cut.samples.resize(cut.samples.size() - 12);
  EXPECT_NE(check_loop(cut).find("click"), std::string::npos) << check_loop(cut);
  // A sound made to play once, its end faded out, leaves a hole in the loop.
  Pcm faded = tone(1.0, 441, 0.5);
  const std::size_t fade = faded.samples.size() / 15;
  for (std::size_t i = 0; i < fade; ++i) faded.samples[faded.samples.size() - 1 - i] *= float(i) / float(fade) * 0.01f;
  EXPECT_NE(check_loop(faded).find("gap"), std::string::npos) << check_loop(faded);
  // Sounds made of separate events (ticks, drops) are quiet between them.
  Pcm ticks = tone(1.0, 441, 0.5);
  for (std::size_t i = 0; i < ticks.samples.size(); ++i)
    if (i % 5512 > 600) ticks.samples[i] = 0;
  EXPECT_EQ(check_loop(ticks), "");
}

TEST_F(SoundFiles, EveryIdOfTheTableHasAFileThatDecodesIsHeardAndIsNotClipped) {
  ASSERT_GT(files.size(), 1400u);
  int bad = 0;
  for (const auto& [file, ids] : files) {
    const fs::path path = kSource / "assets" / file;
    std::string problem;
    if (!fs::is_regular_file(path)) {
      problem = "no file (scripts/generate makes them)";
    } else if (auto p = decode(path)) {
      problem = check_sound(*p);
    } else {
      problem = std::string("does not decode: ") + Mix_GetError();
    }
    if (!problem.empty() && ++bad <= 20) ADD_FAILURE() << file << " (" << ids.front() << "): " << problem;
  }
  EXPECT_EQ(bad, 0) << "files with a fault, of " << files.size();
}

TEST_F(SoundFiles, EveryLoopedIdLoopsWithoutAClickOrAGap) {
  const std::set<std::string> loops = looped_ids();
  ASSERT_GT(loops.size(), 50u);
  std::set<std::string> checked;
  for (const auto& [file, ids] : files) {
    if (std::none_of(ids.begin(), ids.end(), [&](const std::string& id) { return loops.count(id) > 0; })) continue;
    for (const auto& id : ids) checked.insert(id);
    auto p = decode(kSource / "assets" / file);
    if (!p) {
      ADD_FAILURE() << file << " does not decode";
      continue;
    }
    const std::string problem = check_loop(*p);
    EXPECT_EQ(problem, "") << file << " (" << ids.front() << ")";
  }
  for (const auto& id : loops) EXPECT_TRUE(checked.count(id)) << id << " is looped but is no id of the table";
}

}  // namespace
