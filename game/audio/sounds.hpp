#pragma once
// The sound manager: every sound effect, the pet's voice and the music, by
// sound id, over the platform's 32 channels, under the player's switches and
// volumes (read once from the session record). One exists for the run; it
// offers itself to the display toolkit through display_host while it lives.
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/audio/sound_tables.hpp"
#include "platform/anim/timers.hpp"
#include "platform/audio/audio.hpp"

namespace sounds {

// The pet's voice.
constexpr int event_channel = 32;

// Fields copied over a play request.
struct PlayOptions {
  std::optional<double> fadein;  // ms
  platform::audio::OnComplete onComplete;
  std::optional<int> channel;
  std::optional<int> loops;
};

struct Channels {
  std::optional<int> bgMusic;
  std::optional<int> radio_sfx;
};

class SoundManager {
 public:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Every result is the channel that plays, or nothing.
  std::optional<int> play_sound(const std::string& id, std::optional<double> volume = std::nullopt,
                                std::optional<int> loops = std::nullopt, std::optional<int> channel = std::nullopt,
                                const PlayOptions* options = nullptr, std::optional<double> pitch = std::nullopt);
  std::optional<int> play_event_sound(const std::string& set, bool keep, std::optional<int> channel = std::nullopt,
                                      std::optional<double> volume = std::nullopt,
                                      std::optional<double> pitch = std::nullopt);
  std::optional<int> bgMusic(std::optional<std::string> id, std::optional<double> fadein_ms = std::nullopt);
  void startRadioMusic(bool no_preview = false);
  std::optional<std::string> getCurrentStation() const;
  std::optional<std::string> setNextRadioStation();
  void radioSoundEffect(std::optional<std::string> id, bool play);
  std::optional<int> buttonSound();
  bool toggleSound(bool state);
  bool toggleMusic(bool state);
  void setVolumes(const std::string& kind, double value);
  void stop(int first = 1, bool keep_music = false);
  void load_sound(const std::string& id);
  // The file an id plays, for players that load sounds themselves (the
  // particle effects): "" while sound is off, and "" with a missing-sound line
  // when the table lacks the id or its file is not there.
  std::string sound_path(const std::string& id);
  void destroy();
  // Decoded sounds are kept up to this many bytes; past it the least recently
  // played ones that no channel plays are let go (and decoded again on their
  // next play).
  // Mended: every sound decoded whole and kept for the run would let a long session's memory grow without end.
  void set_cache_limit(std::size_t bytes);
  std::size_t cached_bytes() const { return cached_bytes_; }

  Channels channels;
  std::map<std::string, platform::audio::SoundHandle> sounds;
  std::map<std::string, sound_tables::SoundDef> sounds_def;
  std::optional<int> hospital_music_channel, spa_music_channel;

  // The state read from the session record (tests and the settings screen).
  bool sound_on() const { return sound_; }
  bool music_off() const { return music_off_; }
  int station_index() const { return music_index_; }
  double sound_volume() const { return sound_volume_; }
  double music_volume() const { return music_volume_; }
  const std::vector<std::string>& radio_stations() const { return radio_stations_; }
  const std::map<std::string, std::vector<std::string>>& event_sounds_def() const { return event_sounds_def_; }

 private:
  bool sound_ = false;
  bool music_off_ = false;
  int music_index_ = 6;
  double sound_volume_ = 1, music_volume_ = 1;
  std::map<std::string, std::vector<std::string>> event_sounds_def_;
  std::vector<std::string> radio_stations_;
  platform::anim::TimerHandle preview_timer_;
  // Names the preview now recorded in channels.radio_sfx; its end clears the
  // slot only while it is still the one recorded.
  std::shared_ptr<int> preview_token_;
  bool destroyed_ = false;

  std::map<std::string, std::string> paths_;  // id -> the path its sound was loaded from
  std::list<std::string> recent_;             // loaded ids, most recently played first
  std::size_t cached_bytes_ = 0, cache_limit_ = 48u << 20;
  void touch(const std::string& id);
  void trim();
  platform::audio::SoundHandle load_file(const std::string& id, const std::string& filename);
  void write_session(const char* key, const nlohmann::json& value, bool save);
  void popup_played(const std::string& id, double volume);
  void popup_missing(const std::string& id);
};

// The manager start-up made, or null.
SoundManager* manager();
// Makes the one manager (replacing an earlier one).
SoundManager& create();
void release();

}  // namespace sounds
