/*
 * These tests play short generated sounds through the audio module on SDL's dummy driver and
 * compare what the module reports with what SDL_mixer was told. Time passes for fades only when a
 * test calls audio::update with a time in milliseconds, so fade levels can be worked out exactly.
 * The end of a play is noted at once but told to its callback at audio::pump, or at shutdown.
 * Channels, volumes, the sound cache and the log are shared by the whole process, so the fixture
 * opens the audio and clears the log before a test and shuts the audio down after it.
 */
#include "platform/audio/audio.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "tests/platform/audio/wav_files.hpp"

namespace audio = platform::audio;
namespace fs = std::filesystem;

namespace {

// What the mixer itself was told for a channel (0..128).
int mixer_level(int channel) { return Mix_Volume(audio::to_mixer_channel(channel), -1); }
int expected_level(double v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// The callback owns what it writes to: a play still going when a test body
// ends is reported by the fixture's shutdown, after the recorder is gone.
struct Recorder {
  struct Log {
    std::vector<audio::CompletionEvent> events;
    std::vector<std::thread::id> threads;
  };
  // The log has to be declared before the two references below, since members are initialised in
  // the order of their declaration and the references look into it.
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::vector<audio::CompletionEvent>& events = log->events;
  std::vector<std::thread::id>& threads = log->threads;
  audio::OnComplete callback() {
    // The lambda captures a copy of the shared pointer and not the recorder itself, which keeps
    // the vectors alive for as long as the callback exists.
    return [log = log](const audio::CompletionEvent& e) {
      log->events.push_back(e);
      log->threads.push_back(std::this_thread::get_id());
    };
  }
};

// The sound files are written once for the suite, while the audio is opened and closed around
// every test. Closing it resets channel volumes, the master volume and reserved channels, so a
// test may change them without putting them back.
class Audio : public ::testing::Test {
 protected:
  static inline fs::path dir;

  static void SetUpTestSuite() {
    // Never the machine's speakers, however the test was started.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id in the name keeps test processes running side by side from writing to, or
    // removing, one another's files.
    dir = fs::temp_directory_path() / ("pomsi_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    audio_test::write_wav(dir / "tone.wav", audio_test::tone(5000));
    audio_test::write_wav(dir / "other.wav", audio_test::tone(3000));
    // The length is given because the text holds zero bytes; without it the string would end after
    // "RIFF" and the byte that follows. The 24 counts 23 characters and the closing zero.
    audio_test::write_bytes(dir / "corrupt.wav", std::string("RIFF\x10\0\0\0WAVEfmt garbage", 24));
    audio_test::write_bytes(dir / "text.ogg", "not a sound at all");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override {
    platform::log::clear();
    ASSERT_TRUE(audio::init()) << "the dummy audio driver should open";
    // A fade is timed from the latest update, so the clock is put at 0 for tests that do not set
    // it themselves.
    audio::update(0);
    tone = audio::load((dir / "tone.wav").string());
    ASSERT_TRUE(tone);
  }
  void TearDown() override { audio::shutdown(); }

  // Fills every free channel with an endless play.
  void fill_free_channels() {
    // The assertion also ends the loop: a play that fails would leave its channel free and the
    // search would go on finding it. It returns from this helper only, not from the test that
    // called it.
    while (audio::find_free_channel() != 0)
      ASSERT_NE(audio::play(tone, {.loops = -1}), 0);
  }

  audio::SoundHandle tone;
};

TEST_F(Audio, ChannelNumbersMapOntoTheMixersInOnePlace) {
  struct Case {
    int channel, mixer;
  };
  // Game channels 1..32 are the mixer's 0..31, and whatever lies outside becomes -1 one way and 0
  // the other.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{31, 30}, Case{32, 31}, Case{0, -1}, Case{33, -1},
                 Case{-1, -1}}) {
    EXPECT_EQ(audio::to_mixer_channel(c.channel), c.mixer) << c.channel;
    if (c.mixer >= 0) {
      EXPECT_EQ(audio::from_mixer_channel(c.mixer), c.channel);
    }
  }
  EXPECT_EQ(audio::from_mixer_channel(-1), 0);
  EXPECT_EQ(audio::from_mixer_channel(32), 0);

  // Channel 32 really is the mixer's last one.
  ASSERT_EQ(audio::play(tone, {.channel = 32, .loops = -1}), 32);
  EXPECT_TRUE(Mix_Playing(31));
  EXPECT_FALSE(Mix_Playing(0));
}

TEST_F(Audio, OutOfRangeChannelsAreRefusedWithADebugLine) {
  // These numbers must be stopped before they reach the mixer. All three map to -1, which
  // SDL_mixer takes as "all channels", so a stop of channel 33 passed on would silence everything.
  for (int ch : {0, 33, -1}) {
    SCOPED_TRACE(ch);
    // The log is emptied for each number, so the line looked for at the end cannot be left over
    // from the one before.
    platform::log::clear();
    EXPECT_FALSE(audio::stop(ch));
    EXPECT_FALSE(audio::pause(ch));
    EXPECT_FALSE(audio::resume(ch));
    EXPECT_FALSE(audio::set_volume(ch, 0.5));
    EXPECT_FALSE(audio::fade_out(ch, 100));
    EXPECT_FALSE(audio::fade_volume(ch, 0.5, 100));
    EXPECT_FALSE(audio::set_pitch(ch, 1.5));
    EXPECT_FALSE(audio::is_playing(ch));
    EXPECT_FALSE(audio::is_paused(ch));
    EXPECT_TRUE(platform::log::contains("channel " + std::to_string(ch) + " is outside 1..32"));
  }
  // For play, 0 means "any free channel"; the others are refused.
  for (int ch : {33, -1}) {
    platform::log::clear();
    EXPECT_EQ(audio::play(tone, {.channel = ch}), 0);
    EXPECT_TRUE(platform::log::contains("play: channel " + std::to_string(ch) + " is outside 1..32"));
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Audio, StopReportsTheEndOnceOnTheGameThreadAtPump) {
  Recorder r;
  ASSERT_EQ(audio::play(tone, {.channel = 5, .loops = -1, .on_complete = r.callback()}), 5);
  EXPECT_TRUE(audio::is_playing(5));

  EXPECT_TRUE(audio::stop(5));
  // The channel is free as soon as stop returns, though the callback has yet to run. Code that
  // needs to know whether a channel is busy need not wait for pump.
  EXPECT_FALSE(audio::is_playing(5));
  EXPECT_TRUE(r.events.empty()) << "callbacks wait for pump";

  audio::pump();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].channel, 5);
  EXPECT_FALSE(r.events[0].completed);
  EXPECT_EQ(r.events[0].handle, tone);
  EXPECT_EQ(r.threads[0], std::this_thread::get_id());

  EXPECT_FALSE(audio::stop(5)) << "nothing left to stop";
  // The second pump shows that neither the refused stop nor the earlier report leaves anything
  // behind to be told again.
  audio::pump();
  EXPECT_EQ(r.events.size(), 1u);
}

TEST_F(Audio, AnEndOnTheMixersThreadIsQueuedAndReportedCompleted) {
  Recorder r;
  ASSERT_EQ(audio::play(tone, {.channel = 9, .on_complete = r.callback()}), 9);
  // The mixer reports the natural end of a sound from its own thread; any
  // thread other than the game's stands in for it here.
  std::thread([] { Mix_HaltChannel(audio::to_mixer_channel(9)); }).join();
  // The thread has been joined, so the end is already noted here. It did not come through
  // audio::stop, and for that reason it is reported as completed.
  EXPECT_FALSE(audio::is_playing(9));
  EXPECT_TRUE(r.events.empty());

  // A new play on the channel before the frame's pump must not take the
  // old play's report.
  Recorder next;
  // The queued report has to carry its own callback and channel. If pump looked up the channel's
  // present play, the new callback would get the old end.
  ASSERT_EQ(audio::play(tone, {.channel = 9, .loops = -1, .on_complete = next.callback()}), 9);
  audio::pump();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_TRUE(r.events[0].completed);
  EXPECT_EQ(r.events[0].channel, 9);
  EXPECT_EQ(r.threads[0], std::this_thread::get_id());
  EXPECT_TRUE(next.events.empty());
  EXPECT_TRUE(audio::is_playing(9));
}

TEST_F(Audio, APlayReplacedOnItsChannelReportsItsEndOnce) {
  Recorder first, second;
  ASSERT_EQ(audio::play(tone, {.channel = 7, .loops = -1, .on_complete = first.callback()}), 7);
  // Playing on a busy channel ends the play before it without a call to stop. That play is
  // reported as not completed, and the new one keeps its own callback.
  ASSERT_EQ(audio::play(tone, {.channel = 7, .loops = -1, .on_complete = second.callback()}), 7);
  audio::pump();
  ASSERT_EQ(first.events.size(), 1u);
  EXPECT_FALSE(first.events[0].completed);
  EXPECT_TRUE(second.events.empty());
  EXPECT_TRUE(audio::is_playing(7));

  audio::stop(7);
  audio::pump();
  EXPECT_EQ(first.events.size(), 1u);
  ASSERT_EQ(second.events.size(), 1u);
  EXPECT_FALSE(second.events[0].completed);
}

TEST_F(Audio, FadeOutIsSteppedByUpdateStopsAtTheEndAndKeepsTheFadedVolume) {
  Recorder r;
  // The fade starts from this time: halfway through its 200 ms, at 1100, the volume is 0.8 * (1 -
  // 100 / 200) = 0.4, and at 1200 the channel stops.
  audio::update(1000);
  audio::set_volume(4, 0.8);
  ASSERT_EQ(audio::play(tone, {.channel = 4, .loops = -1, .on_complete = r.callback()}), 4);
  ASSERT_TRUE(audio::fade_out(4, 200));

  audio::update(1100);
  EXPECT_NEAR(audio::volume(4), 0.4, 1e-9);
  EXPECT_EQ(mixer_level(4), expected_level(0.4));
  EXPECT_TRUE(audio::is_playing(4));
  audio::pump();
  EXPECT_TRUE(r.events.empty());

  audio::update(1200);
  EXPECT_FALSE(audio::is_playing(4));
  // The volume stays at 0 and does not return to 0.8, so a caller who plays on this channel again
  // has to set it first.
  EXPECT_EQ(audio::volume(4), 0.0);
  audio::pump();
  // Another update and pump after the end check that a finished fade does not stop the channel, or
  // report it, a second time.
  audio::update(1300);
  audio::pump();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_FALSE(r.events[0].completed);
  EXPECT_EQ(r.events[0].channel, 4);

  EXPECT_FALSE(audio::fade_out(4, 200)) << "an idle channel has nothing to fade";
}

TEST_F(Audio, ANewPlayCancelsTheChannelsFadeOut) {
  audio::update(0);
  ASSERT_EQ(audio::play(tone, {.channel = 6, .loops = -1}), 6);
  audio::fade_out(6, 100);
  audio::update(50);
  // The fade has brought the volume to 0.5 by now and a new play does not restore it, so it is set
  // back by hand. The old fade would have ended at 100; the update to 200 goes past that to show
  // it is gone.
  audio::set_volume(6, 1.0);
  ASSERT_EQ(audio::play(tone, {.channel = 6, .loops = -1}), 6);
  audio::update(200);
  EXPECT_TRUE(audio::is_playing(6));
  EXPECT_EQ(audio::volume(6), 1.0);
}

TEST_F(Audio, FadeVolumeMovesAPlayingChannelToALevel) {
  audio::update(500);
  ASSERT_EQ(audio::play(tone, {.channel = 12, .loops = -1}), 12);
  ASSERT_TRUE(audio::fade_volume(12, 0.2, 700));
  audio::update(850);
  // 350 of 700 ms have passed, so the volume is halfway from 1.0 to 0.2: 1.0 - 0.8 / 2 = 0.6.
  EXPECT_NEAR(audio::volume(12), 0.6, 1e-9);
  audio::update(1200);
  EXPECT_NEAR(audio::volume(12), 0.2, 1e-9);
  EXPECT_EQ(mixer_level(12), expected_level(0.2));
  audio::update(5000);
  EXPECT_TRUE(audio::is_playing(12)) << "a level fade never stops the channel";

  // A zero time sets the level at once.
  ASSERT_TRUE(audio::fade_volume(12, 0.9, 0));
  // No update comes between the call and this check, so the level has to be set within the call.
  // The idle channel 13 below is refused.
  EXPECT_NEAR(audio::volume(12), 0.9, 1e-9);
  EXPECT_FALSE(audio::fade_volume(13, 0.5, 100));
}

TEST_F(Audio, FadeInRisesToTheChannelVolume) {
  audio::update(0);
  audio::set_volume(3, 0.5);
  ASSERT_EQ(audio::play(tone, {.channel = 3, .loops = -1, .fadein_ms = 100}), 3);
  // The play starts silent before any update has run; otherwise the sound would be heard at full
  // level until the next frame.
  EXPECT_EQ(mixer_level(3), 0);
  audio::update(50);
  EXPECT_EQ(mixer_level(3), expected_level(0.25));
  audio::update(100);
  EXPECT_EQ(mixer_level(3), expected_level(0.5));
  // A fade-in scales what the mixer is told and leaves the channel's own volume alone. That is why
  // volume() gives 0.5 here, while halfway through the mixer had 0.5 * 50 / 100 = 0.25.
  EXPECT_EQ(audio::volume(3), 0.5);

  // A fade-out during a fade-in starts from what is heard.
  ASSERT_EQ(audio::play(tone, {.channel = 3, .loops = -1, .fadein_ms = 100}), 3);
  audio::update(150);
  ASSERT_TRUE(audio::fade_out(3, 100));
  // The second play began at 100 and is half risen at 150, so 0.25 is heard. The fade-out takes
  // that as the channel's volume and falls from there, reaching 0.125 halfway, at 200.
  EXPECT_NEAR(audio::volume(3), 0.25, 1e-9);
  audio::update(200);
  EXPECT_EQ(mixer_level(3), expected_level(0.125));
}

TEST_F(Audio, AFadeHoldsWhileItsChannelIsPaused) {
  audio::update(0);
  ASSERT_EQ(audio::play(tone, {.channel = 8, .loops = -1}), 8);
  audio::fade_out(8, 100);
  audio::update(50);
  audio::pause(8);
  // The 950 ms spent paused do not count. 50 ms of the fade are left at the resume, so it stands
  // at 0.25 at 1025 and ends the play at 1050.
  audio::update(1000);
  EXPECT_TRUE(audio::is_paused(8));
  EXPECT_NEAR(audio::volume(8), 0.5, 1e-9);
  audio::resume(8);
  audio::update(1025);
  EXPECT_NEAR(audio::volume(8), 0.25, 1e-9);
  audio::update(1050);
  EXPECT_FALSE(audio::is_playing(8));
}

TEST_F(Audio, FreeChannelSearchSkipsReservedAndBusyChannels) {
  // Reserving two channels takes 1 and 2 out of the search for a free one, which then begins at 3.
  EXPECT_EQ(audio::reserve_channels(2), 2);
  EXPECT_EQ(audio::find_free_channel(), 3);
  EXPECT_EQ(audio::play(tone, {.loops = -1}), 3);
  EXPECT_EQ(audio::find_free_channel(), 4);

  fill_free_channels();
  EXPECT_EQ(audio::find_free_channel(), 0);
  platform::log::clear();
  EXPECT_EQ(audio::play(tone), 0);
  EXPECT_TRUE(platform::log::contains("no free channel"));
  EXPECT_FALSE(audio::is_playing(1));
  EXPECT_FALSE(audio::is_playing(2));
  // Reserved channels are still playable by number.
  EXPECT_EQ(audio::play(tone, {.channel = 1, .loops = -1}), 1);

  // A paused channel is not free; a stopped one is.
  audio::stop(10);
  // No pump is needed before a stopped channel is offered again.
  EXPECT_EQ(audio::find_free_channel(), 10);
  ASSERT_EQ(audio::play(tone, {.channel = 10, .loops = -1}), 10);
  audio::pause(10);
  EXPECT_EQ(audio::find_free_channel(), 0);

  // The count is held within 0..32, and the call returns what was really reserved.
  EXPECT_EQ(audio::reserve_channels(40), 32);
  EXPECT_EQ(audio::reserve_channels(-3), 0);
}

TEST_F(Audio, StopOfARangeAndOfAll) {
  for (int ch = 20; ch <= 32; ++ch) ASSERT_EQ(audio::play(tone, {.channel = ch, .loops = -1}), ch);
  // A range reaching past the last channel is cut off at 32 and not refused as a whole.
  audio::stop_range(31, 40);
  EXPECT_TRUE(audio::is_playing(30));
  EXPECT_FALSE(audio::is_playing(31));
  EXPECT_FALSE(audio::is_playing(32));
  audio::stop_all();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Audio, MasterVolumeDownToAlmostNothingAndBackRestoresChannelVolumes) {
  const std::vector<std::pair<int, double>> levels = {{1, 0.25}, {2, 0.5}, {16, 1.0}, {32, 0.7}};
  for (auto [ch, v] : levels) audio::set_volume(ch, v);
  // At this master volume even a full channel comes to 0.0128 mixer steps, which rounds to 0. The
  // channel volumes must be kept apart from that product, or they could not be brought back.
  audio::set_master_volume(0.0001);
  EXPECT_EQ(audio::master_volume(), 0.0001);
  for (auto [ch, v] : levels) {
    EXPECT_EQ(mixer_level(ch), 0) << ch;
    EXPECT_EQ(audio::volume(ch), v) << ch;
  }
  audio::set_master_volume(1.0);
  for (auto [ch, v] : levels) EXPECT_EQ(mixer_level(ch), expected_level(v)) << ch;

  audio::set_master_volume(0.5);
  EXPECT_EQ(mixer_level(16), expected_level(0.5));
  // Volumes set while the master is down still come back whole.
  audio::set_master_volume(0.0001);
  audio::set_volume(16, 0.3);
  audio::set_master_volume(1.0);
  EXPECT_EQ(mixer_level(16), expected_level(0.3));
}

TEST_F(Audio, PauseAndResumeOneOrAll) {
  ASSERT_EQ(audio::play(tone, {.channel = 5, .loops = -1}), 5);
  ASSERT_EQ(audio::play(tone, {.channel = 6, .loops = -1}), 6);
  EXPECT_TRUE(audio::pause(5));
  EXPECT_TRUE(audio::is_paused(5));
  // Paused and playing exclude each other, so code that asks whether a channel is in use has to
  // ask for both.
  EXPECT_FALSE(audio::is_playing(5));
  EXPECT_FALSE(audio::pause(5)) << "already paused";
  EXPECT_TRUE(audio::resume(5));
  EXPECT_TRUE(audio::is_playing(5));
  EXPECT_FALSE(audio::resume(5));

  audio::pause_all();
  EXPECT_TRUE(audio::is_paused(5));
  EXPECT_TRUE(audio::is_paused(6));
  audio::resume_all();
  EXPECT_TRUE(audio::is_playing(5));
  EXPECT_TRUE(audio::is_playing(6));

  // A paused channel that is stopped is neither playing nor paused.
  audio::pause(6);
  audio::stop(6);
  EXPECT_FALSE(audio::is_paused(6));
  EXPECT_FALSE(audio::is_playing(6));
  EXPECT_FALSE(audio::pause(11)) << "idle";
}

TEST_F(Audio, CallbacksThatStopOtherChannelsAreReportedInTheSamePump) {
  Recorder r;
  ASSERT_EQ(audio::play(tone, {.channel = 20, .loops = -1, .on_complete = r.callback()}), 20);
  ASSERT_EQ(audio::play(tone, {.channel = 21,
                               .loops = -1,
                               .on_complete =
                                   [&](const audio::CompletionEvent&) {
                                     // This callback runs inside pump and adds another end to
                                     // those waiting, then throws. Pump has to log the exception
                                     // and carry on until channel 20 is reported too, without a
                                     // second call.
                                     audio::stop(20);
                                     throw std::runtime_error("boom");
                                   }}),
            21);
  audio::stop(21);
  audio::pump();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].channel, 20);
  EXPECT_TRUE(platform::log::contains("threw: boom"));
}

TEST_F(Audio, ShutdownReportsWhatWasStillPlaying) {
  Recorder r;
  int replay = -1;
  ASSERT_EQ(audio::play(tone, {.channel = 2,
                               .loops = -1,
                               .on_complete =
                                   [&](const audio::CompletionEvent& e) {
                                     r.events.push_back(e);
                                     replay = audio::play(tone, {.channel = 2});
                                   }}),
            2);
  // A volume and a reservation other than the defaults are set here, so that the values read after
  // the next init show a real reset.
  audio::set_volume(2, 0.3);
  audio::reserve_channels(2);
  // Shutdown runs the callback itself, with no pump. A play started from inside that callback gets
  // 0, or it would be left running on a mixer about to close.
  audio::shutdown();
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_FALSE(r.events[0].completed);
  EXPECT_EQ(replay, 0) << "nothing starts while shutting down";
  EXPECT_EQ(audio::cached_count(), 0u);

  ASSERT_TRUE(audio::init());
  EXPECT_EQ(audio::volume(2), 1.0);
  EXPECT_EQ(audio::reserved_channels(), 0);
  EXPECT_EQ(audio::master_volume(), 1.0);
}

TEST_F(Audio, SoundsAreCachedAndReleased) {
  EXPECT_EQ(audio::load((dir / "tone.wav").string()), tone);
  auto other = audio::load((dir / "other.wav").string());
  ASSERT_TRUE(other);
  EXPECT_NE(other, tone);
  EXPECT_EQ(audio::cached_count(), 2u);

  // Release drops the cache's entry for the path and nothing more. The test still holds the old
  // sound, so loading the path again has to give a different handle.
  audio::release((dir / "other.wav").string());
  EXPECT_EQ(audio::cached_count(), 1u);
  // A handle outlives its cache entry.
  EXPECT_EQ(audio::play(other, {.channel = 15, .loops = -1}), 15);
  EXPECT_NE(audio::load((dir / "other.wav").string()), other) << "loaded afresh";

  audio::release_all();
  EXPECT_EQ(audio::cached_count(), 0u);
  // A sound being played stays alive through its play, even when the whole cache is emptied.
  EXPECT_TRUE(audio::is_playing(15));
}

TEST_F(Audio, MissingOrUndecodableFilesPlayNothing) {
  for (const char* name : {"missing.ogg", "corrupt.wav", "text.ogg"}) {
    SCOPED_TRACE(name);
    platform::log::clear();
    const auto path = (dir / name).string();
    const auto sound = audio::load(path);
    EXPECT_FALSE(sound);
    EXPECT_TRUE(platform::log::contains("WARNING: sound '" + path + "' cannot be loaded"));
    // A failed load gives an empty handle, and play accepts it and answers 0, so a caller need not
    // check the load first.
    EXPECT_EQ(audio::play(sound, {.channel = 5}), 0);
    EXPECT_FALSE(audio::is_playing(5));
  }
  // The one entry is the tone from SetUp: failed loads are not cached.
  EXPECT_EQ(audio::cached_count(), 1u);
}

// Which decoders are there depends on how SDL_mixer was built, so a build without Ogg support
// shows up here and not as silent sounds.
TEST_F(Audio, OggIsDecodable) { EXPECT_TRUE(Mix_HasChunkDecoder("OGG")); }

TEST_F(Audio, PitchBelongsToThePlayOnTheChannel) {
  ASSERT_EQ(audio::play(tone, {.channel = 14, .loops = -1}), 14);
  EXPECT_EQ(audio::pitch(14), 1.0);
  EXPECT_TRUE(audio::set_pitch(14, 1.5));
  EXPECT_EQ(audio::pitch(14), 1.5);
  EXPECT_TRUE(audio::set_pitch(14, 0.5));
  EXPECT_EQ(audio::pitch(14), 0.5);
  EXPECT_TRUE(audio::is_playing(14));

  ASSERT_EQ(audio::play(tone, {.channel = 14, .loops = -1}), 14);
  // Pitch belongs to the play and volume to the channel: the replacement drops the 0.5 set above,
  // whereas a volume would have stayed.
  EXPECT_EQ(audio::pitch(14), 1.0) << "every play starts at normal pitch";
  EXPECT_TRUE(audio::set_pitch(14, 2.0));
  EXPECT_TRUE(audio::set_pitch(14, 1.0));

  // NaN needs a case of its own, because it compares false with everything and would slip past a
  // plain test for zero or less.
  for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_FALSE(audio::set_pitch(14, bad)) << bad;
  EXPECT_FALSE(audio::set_pitch(22, 1.5)) << "idle channel";
  audio::stop(14);
  EXPECT_EQ(audio::pitch(14), 1.0);
}

}  // namespace
