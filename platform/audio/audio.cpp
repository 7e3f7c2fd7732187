#include "platform/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/resample.hpp"
#include "platform/log/log.hpp"

namespace platform::audio {

struct Sound {
  std::string path;
  Mix_Chunk* chunk = nullptr;  // null in silent mode
  double length_ms = 0;        // of one play, read from the file's headers in silent mode (0: unknown)
  // A streamed sound holds its file, not its samples. Its chunk is as long
  // as the decoded samples but reads as silence from pages never written (no
  // memory behind them); a channel effect decodes the file over it as it
  // plays, so the mixer still counts loops and ends as for a decoded sound.
  bool streamed = false;
  std::vector<unsigned char> file;
  Mix_Chunk* decoded = nullptr;  // decoded whole only for a play at another pitch
  ~Sound() {
    if (decoded) Mix_FreeChunk(decoded);
    if (streamed) {
      munmap(chunk->abuf, chunk->alen);
      delete chunk;
    } else if (chunk) {
      Mix_FreeChunk(chunk);
    }
  }
};

namespace {

constexpr const char* kModule = "audio";

std::uint64_t little_endian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// How long one play of a file lasts, read from its headers without decoding
// (no mixer, silent mode): an Ogg stream's last granule position over its
// rate (Vorbis, or Opus at 48 kHz), a WAV file's data over its byte rate. 0
// when the file says neither.
double file_length_ms(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::vector<unsigned char> head(4096);
  head.resize(std::fread(head.data(), 1, head.size(), f));
  double ms = 0;
  auto find = [](const std::vector<unsigned char>& in, std::string_view what, std::size_t from = 0) {
    auto it = std::search(in.begin() + static_cast<std::ptrdiff_t>(std::min(from, in.size())), in.end(), what.begin(), what.end());
    return it == in.end() ? std::string_view::npos : static_cast<std::size_t>(it - in.begin());
  };
  if (head.size() >= 12 && find(head, "RIFF") == 0 && find(head, "WAVE") == 8) {
    double byte_rate = 0, data = 0;
    for (std::size_t at = 12; at + 8 <= head.size();) {
      const std::uint64_t size = little_endian(&head[at + 4], 4);
      if (std::string_view(reinterpret_cast<const char*>(&head[at]), 4) == "fmt " && at + 20 <= head.size())
        byte_rate = static_cast<double>(little_endian(&head[at + 16], 4));
      if (std::string_view(reinterpret_cast<const char*>(&head[at]), 4) == "data") {
        data = static_cast<double>(size);
        break;
      }
      at += 8 + size + (size & 1);
    }
    if (byte_rate > 0) ms = 1000.0 * data / byte_rate;
  } else if (find(head, "OggS") == 0) {
    double rate = 0;
    if (auto v = find(head, "\x01vorbis"); v != std::string_view::npos && v + 16 <= head.size())
      rate = static_cast<double>(little_endian(&head[v + 12], 4));
    else if (find(head, "OpusHead") != std::string_view::npos)
      rate = 48000;
    // The last page's granule position counts the stream's samples.
    std::vector<unsigned char> tail(65536);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    const long from = std::max(0L, size - static_cast<long>(tail.size()));
    std::fseek(f, from, SEEK_SET);
    tail.resize(std::fread(tail.data(), 1, tail.size(), f));
    std::size_t last = std::string_view::npos;
    for (std::size_t at = find(tail, "OggS"); at != std::string_view::npos; at = find(tail, "OggS", at + 4))
      if (at + 14 <= tail.size()) last = at;
    if (rate > 0 && last != std::string_view::npos) {
      const std::uint64_t granule = little_endian(&tail[last + 6], 8);
      if (granule != ~std::uint64_t{0}) ms = 1000.0 * static_cast<double>(granule) / rate;
    }
  }
  std::fclose(f);
  return std::isfinite(ms) && ms > 0 ? ms : 0;
}
constexpr int kFrequency = 44100;

void say(const std::string& message) { platform::log::debug(kModule, message); }

// Sounds that would decode to at least this many bytes are streamed.
std::size_t g_stream_from = std::size_t{2} << 20;

// An Ogg file held in memory, read by the decoder through its callbacks.
struct FileReader {
  const std::vector<unsigned char>* bytes = nullptr;
  std::size_t at = 0;
};

std::size_t read_file(void* into, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<FileReader*>(source);
  const std::size_t n = size ? std::min(count, (r->bytes->size() - r->at) / size) : 0;
  std::memcpy(into, r->bytes->data() + r->at, n * size);
  r->at += n * size;
  return n;
}

int seek_file(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<FileReader*>(source);
  const auto size = static_cast<ogg_int64_t>(r->bytes->size());
  const ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at) + offset
                                                                          : size + offset;
  if (to < 0 || to > size) return -1;
  r->at = static_cast<std::size_t>(to);
  return 0;
}

long tell_file(void* source) { return static_cast<long>(static_cast<FileReader*>(source)->at); }

bool open_decoder(OggVorbis_File& vf, FileReader& reader) {
  const ov_callbacks callbacks{read_file, seek_file, nullptr, tell_file};
  return ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) == 0;
}

// The file's bytes when it is an Ogg Vorbis file that plays as the mixer's
// format (stereo at its rate) as it is and decodes to at least `from`
// bytes; `decoded` is then their count. Only such files are streamed, so
// every sample decoded is one the mixer would have held.
std::vector<unsigned char> streamable(const std::string& path, int frequency, std::size_t from,
                                      std::size_t& decoded) {
  decoded = 0;
  std::vector<unsigned char> bytes;
  if (frequency <= 0) return bytes;
  {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return bytes;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (info && info->channels == 2 && info->rate == frequency && ov_streams(&vf) == 1 && frames > 0 &&
        static_cast<std::uint64_t>(frames) * 4 < std::uint64_t{1} << 31)
      decoded = static_cast<std::size_t>(frames) * 4;
    ov_clear(&vf);
  }
  if (decoded == 0 || decoded < from) {
    decoded = 0;
    return bytes;
  }
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    std::fclose(f);
  }
  if (bytes.empty()) decoded = 0;
  return bytes;
}

// A chunk of `bytes` of silence that costs address space only.
Mix_Chunk* silent_chunk(std::size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  auto* chunk = new Mix_Chunk{};
  chunk->allocated = 0;
  chunk->abuf = static_cast<Uint8*>(pages);
  chunk->alen = static_cast<Uint32>(bytes);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

// One play of a streamed sound: its own decoder, read by the mixer thread
// only while the effect is registered; the effect's end frees it.
struct Stream {
  OggVorbis_File vf{};
  FileReader reader;
};

// Writes the next decoded samples over the silence the mixer read. The
// decoder starts at the file's start when the play does and the chunk is as
// long as the file, so at the chunk's end (a loop) the file's end is reached
// too and it starts over.
void SDLCALL stream_effect(int, void* stream, int len, void* udata) {
  auto* s = static_cast<Stream*>(udata);
  auto* out = static_cast<char*>(stream);
  int rewinds = 0;
  while (len > 0) {
    int section = 0;
    const long got = ov_read(&s->vf, out, len, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got > 0) {
      out += got;
      len -= static_cast<int>(got);
    } else if (got == OV_HOLE) {
      continue;
    } else if (got == 0 && rewinds++ == 0 && ov_pcm_seek(&s->vf, 0) == 0) {
      continue;
    } else {
      std::fill(out, out + len, 0);
      return;
    }
  }
}

void SDLCALL stream_done(int, void* udata) {
  auto* s = static_cast<Stream*>(udata);
  ov_clear(&s->vf);
  delete s;
}

// alsa-lib writes its own complaints ("cannot find card", "Unknown PCM") to
// stderr while SDL probes it on a machine without sound; the handler sends them
// to the debug log instead. SDL loads the same shared library, so setting the
// handler on our handle is enough; a system without alsa-lib has nothing to say.
extern "C" void alsa_to_log(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  std::string message = "alsa: ";
  if (function) message += std::string(function) + ": ";
  message += text;
  if (err) message += " (" + std::to_string(err) + ")";
  (void)file;
  (void)line;
  say(message);
}

void route_driver_messages() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // kept open for the run: SDL uses it
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsa_to_log);
}

// A play that has started and whose end has not been reported yet. The mixer
// reports every end of a channel exactly once and in order, so the oldest
// entry of a channel is always the one an end report belongs to.
struct Play {
  SoundHandle sound;
  OnComplete on_complete;
  int loops = 0;
  double started_ms = 0;
};

struct Fade {
  bool active = false;
  bool of_gain = false;      // fade-in of the current play rather than the channel volume
  bool stop_at_end = false;
  double from = 0, to = 0, start_ms = 0, duration_ms = 0;
};

// Shared with the mixer thread through the effect; written by the game thread
// only while the effect is not registered, except `rate`.
struct PitchState {
  std::atomic<double> rate{1.0};
  std::atomic<bool> registered{false};
  Mix_Chunk* chunk = nullptr;
  ResampleCursor cursor;
};

struct Channel {
  double volume = 1.0;
  double gain = 1.0;  // fade-in of the current play
  double pitch = 1.0;
  double held_pitch = 1.0;  // what each play starts at
  Fade fade;
  std::deque<Play> plays;
  // Silent mode stands in for the mixer's own state.
  bool silent_busy = false;
  bool paused = false;
  bool silent_finite = false;
  // Kept plays (no mixer, or frame-clocked): when a finite play ends, on the
  // frame clock, and when it was paused.
  double ends_ms = 0, paused_ms = 0;
};

struct Ended {
  int mixer_channel;
  bool completed;
};

struct State {
  bool open = false;
  bool closing = false;  // completion callbacks run by shutdown may not start new plays
  bool device = false;
  bool sdl_audio_ours = false;
  bool pitch_ok = false;
  int bytes_per_ms_x1000 = 0;  // decoded bytes a second of the device's format
  int frequency = 0;           // the device's, 0 unless its samples are 16-bit stereo
  std::array<Channel, kChannelCount> channels;
  int reserved = 0;
  double master = 1.0;
  double now_ms = 0;
  std::unordered_map<std::string, SoundHandle> cache;
};

State g;
std::array<PitchState, kChannelCount> g_pitch;
// Plays kept on the frame clock instead of the mixer's (outlives shutdown).
bool g_frame_clocked = false;

// True while the mixer itself plays the channels; otherwise the plays are
// kept here (no device, or plays on the frame clock).
bool mixing() { return g.device && !g_frame_clocked; }

std::mutex g_queue_mutex;
std::vector<Ended> g_queue;
std::thread::id g_game_thread;

void push_end(int mixer_channel, bool completed) {
  std::lock_guard lock(g_queue_mutex);
  g_queue.push_back({mixer_channel, completed});
}

// Runs on the mixer thread for ends of the sound itself, and on the game
// thread inside our own halt and replacing play: those are stops.
void SDLCALL on_channel_finished(int mixer_channel) {
  push_end(mixer_channel, std::this_thread::get_id() != g_game_thread);
}

bool check(int channel, const char* op) {
  if (to_mixer_channel(channel) >= 0) return true;
  say(std::string(op) + ": channel " + std::to_string(channel) + " is outside 1.." +
      std::to_string(kChannelCount));
  return false;
}

Channel& at(int channel) { return g.channels[static_cast<size_t>(channel - 1)]; }

bool busy(int channel) {
  if (mixing()) return Mix_Playing(to_mixer_channel(channel)) != 0;
  return at(channel).silent_busy;
}

// Our own mark, not the mixer's: the mixer stamps a pause with the SDL tick
// count, which reads as "not paused" in SDL's first millisecond, and keeps
// the stamp after a halt. Only a busy channel's mark counts.
bool paused_mark(int channel) {
  return at(channel).paused;
}

void apply_volume(int channel) {
  if (!mixing()) return;
  const Channel& c = at(channel);
  const double heard = std::clamp(c.volume * c.gain * g.master, 0.0, 1.0);
  Mix_Volume(to_mixer_channel(channel), static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
}

void halt(int channel) {
  Channel& c = at(channel);
  c.fade.active = false;
  if (mixing()) {
    c.paused = false;
    Mix_HaltChannel(to_mixer_channel(channel));
  } else if (c.silent_busy) {
    c.silent_busy = false;
    c.paused = false;
    push_end(to_mixer_channel(channel), false);
  }
}

// A volume fade starts from what is heard now, so a fade-in in progress is
// folded into the channel volume.
void start_volume_fade(int channel, double to, double ms, bool stop_at_end) {
  Channel& c = at(channel);
  c.volume *= c.gain;
  c.gain = 1.0;
  c.fade = Fade{true, false, stop_at_end, c.volume, to, g.now_ms, ms};
}

void SDLCALL pitch_effect(int, void* stream, int len, void* udata) {
  auto* p = static_cast<PitchState*>(udata);
  if (!p->chunk) return;
  resample_stereo16(reinterpret_cast<const std::int16_t*>(p->chunk->abuf),
                    static_cast<long>(p->chunk->alen / 4), p->cursor,
                    p->rate.load(std::memory_order_relaxed), static_cast<std::int16_t*>(stream),
                    len / 4);
}

void SDLCALL pitch_done(int, void* udata) {
  static_cast<PitchState*>(udata)->registered.store(false);
}

void run_callback(const Play& play, int channel, bool completed) {
  if (!play.on_complete) return;
  try {
    play.on_complete(CompletionEvent{channel, completed, play.sound});
  } catch (const std::exception& e) {
    say(std::string("completion callback of channel ") + std::to_string(channel) +
        " threw: " + e.what());
  } catch (...) {
    say("completion callback of channel " + std::to_string(channel) + " threw");
  }
}

}  // namespace

int to_mixer_channel(int channel) {
  return channel >= 1 && channel <= kChannelCount ? channel - 1 : -1;
}

int from_mixer_channel(int mixer_channel) {
  return mixer_channel >= 0 && mixer_channel < kChannelCount ? mixer_channel + 1 : 0;
}

bool init() {
  if (g.open) return g.device;
  g_game_thread = std::this_thread::get_id();
  g.open = true;
  g.device = false;
  std::string why;
  route_driver_messages();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      g.sdl_audio_ours = true;
    }
  }
  if (why.empty()) {
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts for the device, and the pitch
    // effect can rely on 16-bit stereo samples.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      why = Mix_GetError();
      Mix_Quit();
    }
  }
  if (!why.empty()) {
    if (g.sdl_audio_ours) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g.sdl_audio_ours = false;
    say("no audio device (" + why + "); sounds are silent");
    return false;
  }
  g.device = true;
  Mix_AllocateChannels(kChannelCount);
  Mix_ChannelFinished(on_channel_finished);
  int freq = 0, chans = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &chans);
  g.pitch_ok = format == AUDIO_S16SYS && chans == 2;
  g.frequency = g.pitch_ok ? freq : 0;
  g.bytes_per_ms_x1000 = freq * chans * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  for (int ch = 1; ch <= kChannelCount; ++ch) apply_volume(ch);
  return true;
}

void shutdown() {
  if (!g.open) return;
  g.closing = true;
  stop_all();
  pump();
  g.cache.clear();
  if (g.device) {
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (g.sdl_audio_ours) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard lock(g_queue_mutex);
    g_queue.clear();
  }
  const double now = g.now_ms;
  g = State{};
  g.now_ms = now;
  for (auto& p : g_pitch) {
    p.registered.store(false);
    p.chunk = nullptr;
  }
}

bool has_device() { return g.device; }

void set_frame_clocked(bool on) { g_frame_clocked = on; }

void pump() {
  if (!mixing()) {
    // A kept finite play lasts its sound's length on the frame clock (until
    // the next frame when nothing was decoded).
    for (int ch = 1; ch <= kChannelCount; ++ch) {
      Channel& c = at(ch);
      if (c.silent_busy && c.silent_finite && !c.paused && g.now_ms >= c.ends_ms) {
        c.silent_busy = false;
        push_end(to_mixer_channel(ch), true);
      }
    }
  }
  // Callbacks may stop channels; those ends are reported in the same pump,
  // within reason.
  for (int round = 0; round < 16; ++round) {
    std::vector<Ended> batch;
    {
      std::lock_guard lock(g_queue_mutex);
      batch.swap(g_queue);
    }
    if (batch.empty()) return;
    for (const Ended& e : batch) {
      const int ch = from_mixer_channel(e.mixer_channel);
      if (ch == 0) continue;
      Channel& c = at(ch);
      if (c.plays.empty()) continue;
      Play play = std::move(c.plays.front());
      c.plays.pop_front();
      run_callback(play, ch, e.completed);
    }
  }
}

void update(double now_ms) {
  const double step = std::max(0.0, now_ms - g.now_ms);
  g.now_ms = now_ms;
  for (int ch = 1; ch <= kChannelCount; ++ch) {
    Channel& c = at(ch);
    Fade& f = c.fade;
    if (!f.active) continue;
    if (!busy(ch)) {
      f.active = false;
      continue;
    }
    // A paused channel holds its fade where it is.
    if (paused_mark(ch)) {
      f.start_ms += step;
      continue;
    }
    const double t = f.duration_ms > 0 ? std::clamp((now_ms - f.start_ms) / f.duration_ms, 0.0, 1.0) : 1.0;
    const double value = f.from + (f.to - f.from) * t;
    (f.of_gain ? c.gain : c.volume) = value;
    apply_volume(ch);
    if (t >= 1.0) {
      f.active = false;
      if (f.stop_at_end) halt(ch);
    }
  }
}

SoundHandle load(std::string_view path) {
  std::string key(path);
  if (auto it = g.cache.find(key); it != g.cache.end()) return it->second;
  auto sound = std::make_shared<Sound>();
  sound->path = key;
  std::size_t stream_bytes = 0;
  if (g.device) sound->file = streamable(key, g.frequency, g_stream_from, stream_bytes);
  if (stream_bytes > 0) {
    sound->chunk = silent_chunk(stream_bytes);
    sound->streamed = sound->chunk != nullptr;
  }
  if (!sound->streamed) sound->file = {};
  if (g.device && !sound->chunk) {
    sound->chunk = Mix_LoadWAV(key.c_str());
    if (!sound->chunk) {
      platform::log::missing(platform::log::Missing::Sound, key, kModule,
                             "WARNING: sound '" + key + "' cannot be loaded: " + Mix_GetError());
      return nullptr;
    }
  } else if (!g.device) {
    // Nothing can be decoded without a mixer; a readable file still counts
    // as a sound so that plays keep their bookkeeping.
    SDL_RWops* rw = SDL_RWFromFile(key.c_str(), "rb");
    if (!rw) {
      platform::log::missing(platform::log::Missing::Sound, key, kModule,
                             "WARNING: sound '" + key + "' cannot be loaded: " + SDL_GetError());
      return nullptr;
    }
    SDL_RWclose(rw);
    sound->length_ms = file_length_ms(key);
  }
  g.cache.emplace(std::move(key), sound);
  return sound;
}

void release(std::string_view path) { g.cache.erase(std::string(path)); }

void release_all() { g.cache.clear(); }

std::size_t cached_count() { return g.cache.size(); }

std::size_t byte_size(const SoundHandle& sound) {
  if (!sound || !sound->chunk) return 0;
  return sound->streamed ? sound->file.size() : sound->chunk->alen;
}

bool streamed(const SoundHandle& sound) { return sound && sound->streamed; }

void set_stream_from(std::size_t bytes) { g_stream_from = bytes; }

bool in_use(const SoundHandle& sound) {
  if (!sound) return false;
  for (const auto& ch : g.channels)
    for (const auto& p : ch.plays)
      if (p.sound == sound) return true;
  return false;
}

int play(const SoundHandle& sound, const PlayOptions& options) {
  if (!sound) {
    say("play: no sound");
    return 0;
  }
  if (g.closing) {
    say("play \"" + sound->path + "\": audio is shutting down");
    return 0;
  }
  int ch = options.channel;
  if (ch == 0) {
    ch = find_free_channel();
    if (ch == 0) {
      say("play \"" + sound->path + "\": no free channel");
      return 0;
    }
  } else if (!check(ch, "play")) {
    return 0;
  }
  if (g.device && !sound->chunk) {
    // Loaded while the facility was silent.
    say("play \"" + sound->path + "\": not decoded");
    return 0;
  }
  const int loops = options.loops < 0 ? -1 : options.loops;
  Channel& c = at(ch);
  c.fade.active = false;
  c.pitch = 1.0;
  c.paused = false;
  if (options.fadein_ms > 0) {
    c.gain = 0.0;
    c.fade = Fade{true, true, false, 0.0, 1.0, g.now_ms, options.fadein_ms};
  } else {
    c.gain = 1.0;
  }
  apply_volume(ch);
  if (mixing()) {
    const int m = to_mixer_channel(ch);
    // A refused play leaves the channel silent at its full gain.
    auto refuse = [&](const std::string& why) {
      say("play \"" + sound->path + "\": " + why);
      c.fade.active = false;
      c.gain = 1.0;
      return 0;
    };
    if (sound->streamed) {
      // The old play ends (and drops its effects) before the decoder is
      // attached, and the decoder before the mixer starts reading, so both
      // start at the first sample.
      if (Mix_Playing(m)) Mix_HaltChannel(m);
      auto* stream = new Stream;
      stream->reader.bytes = &sound->file;
      if (!open_decoder(stream->vf, stream->reader)) {
        delete stream;
        return refuse("cannot be decoded");
      }
      if (Mix_RegisterEffect(m, stream_effect, stream_done, stream) == 0) {
        stream_done(m, stream);
        return refuse(Mix_GetError());
      }
    }
    // A busy channel reports its old play's end from inside this call.
    if (Mix_PlayChannel(m, sound->chunk, loops) < 0) {
      const std::string why = Mix_GetError();
      // The decoder of a refused play goes with it.
      if (sound->streamed) Mix_UnregisterEffect(m, stream_effect);
      return refuse(why);
    }
  } else {
    if (c.silent_busy) push_end(to_mixer_channel(ch), false);
    c.silent_busy = true;
    c.paused = false;
    c.silent_finite = loops >= 0;
    const double length_ms = sound->chunk && g.bytes_per_ms_x1000 > 0
                                 ? 1000.0 * static_cast<double>(sound->chunk->alen) / g.bytes_per_ms_x1000
                                 : sound->length_ms;
    c.ends_ms = g.now_ms + length_ms * (loops + 1);
  }
  c.plays.push_back(Play{sound, options.on_complete, loops, g.now_ms});
  if (c.held_pitch != 1.0) set_pitch(ch, c.held_pitch);
  return ch;
}

bool pause(int channel) {
  if (!check(channel, "pause") || !is_playing(channel)) return false;
  if (mixing()) Mix_Pause(to_mixer_channel(channel));
  at(channel).paused = true;
  at(channel).paused_ms = g.now_ms;
  return true;
}

bool resume(int channel) {
  if (!check(channel, "resume") || !is_paused(channel)) return false;
  if (mixing()) Mix_Resume(to_mixer_channel(channel));
  at(channel).paused = false;
  // A kept play's end moves by the time it was paused.
  at(channel).ends_ms += g.now_ms - at(channel).paused_ms;
  return true;
}

bool stop(int channel) {
  if (!check(channel, "stop")) return false;
  const bool was_busy = busy(channel);
  halt(channel);
  return was_busy;
}

void stop_range(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kChannelCount);
  for (int ch = first; ch <= last; ++ch) halt(ch);
}

void stop_all() { stop_range(1, kChannelCount); }

void pause_all() {
  for (int ch = 1; ch <= kChannelCount; ++ch) pause(ch);
}

void resume_all() {
  for (int ch = 1; ch <= kChannelCount; ++ch) resume(ch);
}

bool fade_out(int channel, double ms) {
  if (!check(channel, "fade_out") || !busy(channel)) return false;
  start_volume_fade(channel, 0.0, ms, true);
  if (ms <= 0) update(g.now_ms);
  return true;
}

bool fade_volume(int channel, double level, double ms) {
  if (!check(channel, "fade_volume") || !busy(channel)) return false;
  start_volume_fade(channel, std::clamp(level, 0.0, 1.0), ms, false);
  if (ms <= 0) update(g.now_ms);
  return true;
}

int find_free_channel() {
  for (int ch = g.reserved + 1; ch <= kChannelCount; ++ch)
    if (!busy(ch)) return ch;
  return 0;
}

int reserve_channels(int count) {
  g.reserved = std::clamp(count, 0, kChannelCount);
  return g.reserved;
}

int reserved_channels() { return g.reserved; }

bool is_playing(int channel) {
  return check(channel, "is_playing") && busy(channel) && !paused_mark(channel);
}

SoundHandle playing_sound(int channel) {
  if (to_mixer_channel(channel) < 0 || !busy(channel)) return nullptr;
  const Channel& c = at(channel);
  return c.plays.empty() ? nullptr : c.plays.back().sound;
}

std::string playing_path(int channel) {
  auto s = playing_sound(channel);
  return s ? s->path : std::string();
}

bool is_paused(int channel) {
  return check(channel, "is_paused") && busy(channel) && paused_mark(channel);
}

bool set_volume(int channel, double volume) {
  if (!check(channel, "set_volume")) return false;
  at(channel).volume = std::clamp(volume, 0.0, 1.0);
  apply_volume(channel);
  return true;
}

double volume(int channel) {
  if (!check(channel, "volume")) return 0.0;
  return at(channel).volume;
}

void set_master_volume(double volume) {
  g.master = std::clamp(volume, 0.0, 1.0);
  for (int ch = 1; ch <= kChannelCount; ++ch) apply_volume(ch);
}

double master_volume() { return g.master; }

bool hold_pitch(int channel, double pitch) {
  if (!check(channel, "hold_pitch")) return false;
  if (!(pitch > 0) || !std::isfinite(pitch)) {
    say("hold_pitch: pitch " + std::to_string(pitch) + " is not a positive rate");
    return false;
  }
  at(channel).held_pitch = pitch;
  if (busy(channel) && !at(channel).plays.empty()) set_pitch(channel, pitch);
  return true;
}

bool set_pitch(int channel, double pitch) {
  if (!check(channel, "set_pitch")) return false;
  if (!(pitch > 0) || !std::isfinite(pitch)) {
    say("set_pitch: pitch " + std::to_string(pitch) + " is not a positive rate");
    return false;
  }
  Channel& c = at(channel);
  if (!busy(channel) || c.plays.empty()) {
    say("set_pitch: channel " + std::to_string(channel) + " plays nothing");
    return false;
  }
  c.pitch = pitch;
  if (!mixing()) return true;
  if (!g.pitch_ok) {
    say("set_pitch: the device format does not allow pitch");
    return true;
  }
  const int m = to_mixer_channel(channel);
  PitchState& p = g_pitch[static_cast<size_t>(m)];
  if (pitch == 1.0) {
    if (p.registered.load()) Mix_UnregisterEffect(m, pitch_effect);
    return true;
  }
  p.rate.store(pitch);
  if (p.registered.load()) return true;
  // The effect reads the samples itself, starting about where the mixer is.
  const Play& current = c.plays.back();
  Sound& sound = *current.sound;
  if (sound.streamed && !sound.decoded)
    sound.decoded = Mix_LoadWAV_RW(SDL_RWFromConstMem(sound.file.data(), static_cast<int>(sound.file.size())), 1);
  Mix_Chunk* samples = sound.streamed ? sound.decoded : sound.chunk;
  if (!samples) {
    say("set_pitch: \"" + sound.path + "\" cannot be decoded");
    return true;
  }
  const long frames = static_cast<long>(samples->alen / 4);
  const double elapsed = std::max(0.0, g.now_ms - current.started_ms) * kFrequency / 1000.0;
  p.chunk = samples;
  p.cursor.position = frames > 0 ? std::fmod(elapsed, static_cast<double>(frames)) : 0.0;
  p.cursor.loops_left = current.loops;
  p.registered.store(true);
  if (Mix_RegisterEffect(m, pitch_effect, pitch_done, &p) == 0) {
    p.registered.store(false);
    say(std::string("set_pitch: ") + Mix_GetError());
  }
  return true;
}

double pitch(int channel) {
  if (!check(channel, "pitch") || !busy(channel)) return 1.0;
  return at(channel).pitch;
}

}  // namespace platform::audio
