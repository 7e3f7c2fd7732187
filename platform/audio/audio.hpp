#pragma once
// Sound effects and music on 32 numbered channels (1..32). Sounds are read
// whole into memory and cached by path; they are decoded when loaded, except
// long Ogg Vorbis files in the mixer's own format (music, ambiences), which
// are decoded from the bytes in memory as they play. Everything here is
// called from the game thread; the mixer runs on its own thread, so a play's
// end is queued and reported by pump(). Fades are stepped by update() from
// the frame clock.
//
// When no audio device can be opened every call still keeps the channel
// bookkeeping (volumes, busy, paused, completion reports) but makes no sound.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::audio {

constexpr int kChannelCount = 32;

// A decoded sound. Holding a handle keeps the samples alive even after the
// cache has released them.
struct Sound;
using SoundHandle = std::shared_ptr<Sound>;

struct CompletionEvent {
  int channel = 0;         // 1..32
  bool completed = false;  // true when it played to its end, false when stopped, faded out or replaced
  SoundHandle handle;      // the sound that was playing
};
using OnComplete = std::function<void(const CompletionEvent&)>;

struct PlayOptions {
  int channel = 0;   // 1..32, or 0 for the first free channel
  int loops = 0;     // 0 plays once, -1 until stopped, n repeats n more times
  double fadein_ms = 0;
  OnComplete on_complete = {};  // called once, from pump(), whatever ends the play
};

// Opens the mixer. False when no device could be opened: the facility then
// runs silently. Calling it again while open changes nothing.
bool init();
// Stops every channel (their completions are reported; plays started from
// those callbacks are refused), releases the cache and closes the mixer. Volumes, reservation and master volume reset.
void shutdown();
// True while a real mixer device is open (false in silent mode).
bool has_device();
// Plays on the frame clock: files are still decoded, but the channels are
// kept here and a play ends when its sound's length has passed on the clock
// of update(), however fast the frames run (unpaced headless runs). Nothing
// is heard. Off at start; kept across shutdown.
void set_frame_clocked(bool on);

// Runs the completion callbacks queued since the last call; the main loop
// calls it once a frame, before timers.
void pump();
// Steps fades to the frame clock. Fades started by a call count from the
// time of the latest update().
void update(double now_ms);

// The one place channel numbers meet the mixer's: 1..32 <-> 0..31.
// Out of range gives -1 (to the mixer) or 0 (from the mixer).
int to_mixer_channel(int channel);
int from_mixer_channel(int mixer_channel);

// Loads a WAV or OGG file whole, or returns the cached copy. nullptr (and a
// debug line) when the file is missing or cannot be decoded.
SoundHandle load(std::string_view path);
// Forgets a cached sound; channels playing it go on until they end.
void release(std::string_view path);
void release_all();
std::size_t cached_count();
// Bytes a sound holds: its decoded samples, or a streamed sound's file (0 in
// silent mode).
std::size_t byte_size(const SoundHandle& sound);
// True for a sound decoded as it plays rather than when loaded.
bool streamed(const SoundHandle& sound);
// Files that would decode to at least this many bytes are streamed from
// their next load on (2 MiB, about 12 seconds, unless set).
void set_stream_from(std::size_t bytes);
// True while the sound is playing or paused on some channel.
bool in_use(const SoundHandle& sound);

// Plays and returns the channel used, or 0 when nothing plays (no sound,
// channel out of range, no free channel). A play on a busy channel replaces
// the old one, whose end is reported with completed = false.
int play(const SoundHandle& sound, const PlayOptions& options = {});

// Each of these answers false (with a debug line when the channel number is
// out of range) when there is nothing to act on.
bool pause(int channel);
bool resume(int channel);
bool stop(int channel);
// first..last inclusive, clamped to 1..32.
void stop_range(int first, int last);
void stop_all();
void pause_all();
void resume_all();
// Fades to silence over `ms` and stops at the end; the channel keeps the
// faded volume (0) afterwards.
bool fade_out(int channel, double ms);
// Fades a playing channel's volume to `level` over `ms`.
bool fade_volume(int channel, double level, double ms);

// Lowest channel above the reserved ones that is neither playing nor
// paused, or 0 when every one is busy.
int find_free_channel();
// Keeps channels 1..count out of find_free_channel (and out of play without
// a channel). Answers the number now reserved.
int reserve_channels(int count);
int reserved_channels();

// Playing: busy and not paused. Paused: busy and paused.
bool is_playing(int channel);
// The path of the sound a busy channel plays (its newest play), "" when idle.
std::string playing_path(int channel);
// The handle of that sound, null when idle.
SoundHandle playing_sound(int channel);
bool is_paused(int channel);

// Channel volume 0..1, kept across plays; what is heard is channel volume
// times master volume (times the fade-in of the current play).
bool set_volume(int channel, double volume);
double volume(int channel);
void set_master_volume(double volume);
double master_volume();

// Playback rate of the sound on a busy channel (1 is normal); every play
// starts at the channel's held pitch (1 unless hold_pitch changed it).
bool set_pitch(int channel, double pitch);
double pitch(int channel);
// The pitch a channel keeps across plays, as an audio source does: every
// later play on it starts at that rate, and a sound playing now takes it.
bool hold_pitch(int channel, double pitch);

}  // namespace platform::audio
