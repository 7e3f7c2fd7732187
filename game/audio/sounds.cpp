/*
 * Plays sounds by id: looks up the table entry, loads the file on first use, and starts it on a
 * channel at a volume built from the table and the player's settings. Effects, music and the radio
 * preview all go through load_sound and then search the cache, so a failed load shows up as an
 * absent entry. The slots in channels remember where music and preview run, which lets later calls
 * fade, pause or resume them. Switches and volumes live in members and are mirrored into the
 * session record as they change. The display host's hooks point into the live manager and are
 * emptied when it dies.
 */
#include "game/audio/sounds.hpp"

#include <algorithm>
#include <random>

#include "game/display/host.hpp"
#include "game/display/osd.hpp"
#include "platform/anim/anim.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace sounds {
namespace {

using Json = nlohmann::json;
namespace audio = platform::audio;

// Sole owner of the manager. Pointers handed out by manager() dangle after the next create() or
// release(), so callers should fetch it afresh rather than store it.
std::unique_ptr<SoundManager> g_manager;

std::mt19937& rng() { return platform::math::random_engine(); }

// The value of the developer setting that runs the pet's fast animation demo.
constexpr const char* kFastAnimationDemo = "fast";

// True only for a boolean equal to the given value; an absent key or another type is false. The
// contains test must come before the lookup, because operator[] on a const Json may not be given a
// key that is absent.
bool exactly(const Json& s, const char* key, bool value) {
  return s.is_object() && s.contains(key) && s[key].is_boolean() && s[key].get<bool>() == value;
}

double number_or(const Json& s, const char* key, double fallback) {
  return s.is_object() && s.contains(key) && s[key].is_number() ? s[key].get<double>() : fallback;
}

bool christmas_on() {
  // The conditional yields a temporary, which the const reference keeps alive until the function
  // returns.
  const Json& packs = display_host::settings().is_object() && display_host::settings().contains("item_packs")
                          ? display_host::settings()["item_packs"]
                          : Json();
  return packs.is_object() && packs.contains("christmas") && packs["christmas"] == true;
}

}  // namespace

SoundManager::SoundManager() {
  const Json& s = display_host::session();
  // The two switches treat a missing key differently: without "sound" the effects are off, while
  // without "music" the music is not off. Only an explicit false turns the music off.
  sound_ = exactly(s, "sound", true);
  music_off_ = exactly(s, "music", false);
  music_index_ = static_cast<int>(number_or(s, "music_index", 6));
  sound_volume_ = number_or(s, "sound_volume", 1);
  music_volume_ = number_or(s, "music_volume", 1);

  const std::string ext = sound_tables::kSfxSuffix;
  if (auto t = sound_tables::load(ext, christmas_on())) {
    sounds_def = std::move(t->sounds_def);
    event_sounds_def_ = std::move(t->event_sounds_def);
    radio_stations_ = std::move(t->radio_stations);
  }
  // These two go straight into the map and not into recent_ or cached_bytes_. The cache limit
  // therefore never evicts them, and buttonSound can rely on its entry without loading anything.
  if (auto h = load_file("button_sound", "sfx/snd_generic" + ext)) sounds["button_sound"] = h;
  if (auto h = load_file("bg_music", "sfx/bg_music" + ext)) sounds["bg_music"] = h;
  audio::reserve_channels(2);
  audio::set_master_volume(1);

  auto& host = display_host::host();
  // The hooks capture this, so they must not outlive the manager; the destructor empties them.
  host.load_sound = [this](const std::string& id) -> audio::SoundHandle {
    load_sound(id);
    auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : it->second;
  };
  host.table_volume = [this](const std::string& id) -> std::optional<double> {
    auto it = sounds_def.find(id);
    if (it == sounds_def.end()) return std::nullopt;
    return it->second.volume;
  };
  host.play_sound = [this](const std::string& id, std::optional<double> volume) { return play_sound(id, volume); };
}

SoundManager::~SoundManager() {
  if (!destroyed_) destroy();
  auto& host = display_host::host();
  host.load_sound = nullptr;
  host.table_volume = nullptr;
  host.play_sound = nullptr;
}

// Records the path beside the id because audio::release takes a path, not a handle. On a missing
// file or a failed load it returns null and records nothing.
audio::SoundHandle SoundManager::load_file(const std::string& id, const std::string& filename) {
  auto path = platform::fs::path_for(filename, platform::fs::Folder::Resource);
  if (!path) return nullptr;
  auto h = audio::load(path->string());
  if (h) paths_[id] = path->string();
  return h;
}

std::string SoundManager::sound_path(const std::string& id) {
  if (!sound_) return "";
  auto it = sounds_def.find(id);
  std::optional<std::filesystem::path> path;
  if (it != sounds_def.end()) path = platform::fs::path_for(it->second.filename, platform::fs::Folder::Resource);
  if (!path) {
    platform::log::missing(platform::log::Missing::Sound, id, "sounds",
                           it == sounds_def.end() ? "WARNING: sound '" + id + "' is not in the sound table"
                                                  : "WARNING: sound '" + id + "' has no file");
    return "";
  }
  return path->string();
}

// Makes the id present in sounds if it can and marks it most recent. Failure leaves no trace in
// the cache, so the next call tries again; callers have to look the id up afterwards.
void SoundManager::load_sound(const std::string& id) {
  if (sounds.count(id)) {
    touch(id);
    return;
  }
  auto it = sounds_def.find(id);
  if (it == sounds_def.end()) {
    // Kept: the exit count of missing files and the asset and scene walks read this line (printed in debug runs only).
    platform::log::missing(platform::log::Missing::Sound, id, "sounds", "WARNING: sound '" + id + "' is not in the sound table");
    return;
  }
  auto h = load_file(id, it->second.filename);
  if (!h) return;
  sounds[id] = h;
  // The new id goes to the front before trim runs, since trim spares the front entry. Otherwise
  // the sound just loaded could be evicted before its caller finds it.
  recent_.push_front(id);
  cached_bytes_ += audio::byte_size(h);
  trim();
}

void SoundManager::touch(const std::string& id) {
  auto it = std::find(recent_.begin(), recent_.end(), id);
  if (it != recent_.end()) recent_.splice(recent_.begin(), recent_, it);
}

void SoundManager::set_cache_limit(std::size_t bytes) {
  cache_limit_ = bytes;
  trim();
}

// Walks from the least recent end towards the front until the total fits. With a limit of 48 MiB
// and three idle sounds of 20 MiB, 60 is over, so the oldest goes and 40 remains. If the sounds
// left are all in use, the cache stays over its limit until a later trim.
void SoundManager::trim() {
  // The newest sound stays whatever its size: it is about to play.
  for (auto it = recent_.end(); cached_bytes_ > cache_limit_ && it != recent_.begin();) {
    --it;
    if (it == recent_.begin()) break;
    auto loaded = sounds.find(*it);
    if (loaded == sounds.end()) {
      it = recent_.erase(it);
      continue;
    }
    if (audio::in_use(loaded->second)) continue;
    // The total is unsigned; capping the subtraction keeps it from wrapping to a huge number,
    // which would make the loop evict everything it could.
    cached_bytes_ -= std::min(cached_bytes_, audio::byte_size(loaded->second));
    if (auto p = paths_.find(*it); p != paths_.end()) {
      audio::release(p->second);
      paths_.erase(p);
    }
    sounds.erase(loaded);
    // erase returns the entry after the removed one, so the decrement at the top of the loop lands
    // on the next candidate towards the front.
    it = recent_.erase(it);
  }
}

// A record that is not an object is replaced by an empty one first, as a string key cannot be set
// on an array or a number. Without save, only the record in memory changes.
void SoundManager::write_session(const char* key, const Json& value, bool save) {
  Json& s = display_host::session();
  if (!s.is_object()) s = Json::object();
  s[key] = value;
  if (save) display_host::save_session();
}

std::optional<int> SoundManager::play_sound(const std::string& id, std::optional<double> volume,
                                            std::optional<int> loops, std::optional<int> channel,
                                            const PlayOptions* options, std::optional<double> pitch) {
  // With sound off, or when the id cannot be loaded, the caller gets back the channel it passed
  // in, so a result here does not prove that something plays.
  if (!sound_) return channel;
  load_sound(id);
  auto loaded = sounds.find(id);
  if (loaded == sounds.end()) {
    if (display_host::debug_on() && display_host::is_simulator())
      popup_missing(id);
    return channel;
  }
  auto entry = sounds_def.find(id);
  // An explicit volume replaces the table's, and the player's volume scales either one: a table
  // volume of 0.5 under a player volume of 0.8 plays at 0.4.
  double vol = volume ? *volume : (entry != sounds_def.end() ? entry->second.volume : 1);
  int ch = channel ? *channel : audio::find_free_channel();
  if (ch <= 0) return std::nullopt;
  audio::PlayOptions request;
  request.channel = ch;
  request.loops = loops.value_or(0);
  // Applied after the plain arguments, so a channel or loop count in the options wins over the one
  // passed directly.
  if (options) {
    if (options->fadein) request.fadein_ms = *options->fadein;
    if (options->onComplete) request.on_complete = options->onComplete;
    if (options->channel) request.channel = *options->channel;
    if (options->loops) request.loops = *options->loops;
  }
  // Mended: options that name another channel get that channel's volume set, not the unused one's.
  ch = request.channel;
  if (ch <= 0) return std::nullopt;
  audio::set_volume(ch, vol * sound_volume_);
  int used = audio::play(loaded->second, request);
  if (used == 0) return std::nullopt;
  if (display_host::flag("debug") && display_host::flag("allow_pitch")) audio::set_pitch(used, pitch.value_or(1));
  if (display_host::flag("debug_osd") && display_host::text("animations_demo") != kFastAnimationDemo)
    popup_played(id, vol);
  return used;
}

std::optional<int> SoundManager::play_event_sound(const std::string& set, bool keep, std::optional<int> channel,
                                                  std::optional<double> volume, std::optional<double> pitch) {
  auto it = event_sounds_def_.find(set);
  // The emptiness test also protects the pick below: size() - 1 on an empty list would wrap round
  // to the largest index.
  if (set.empty() || it == event_sounds_def_.end() || it->second.empty()) return std::nullopt;
  std::optional<int> target;
  // Without keep, the voice channel (or the one given) is silenced first so that lines do not
  // overlap. With keep, the channel argument is ignored, and play_sound finds a free channel while
  // the current line goes on.
  if (!keep) {
    target = channel.value_or(event_channel);
    audio::stop(*target);
  }
  std::uniform_int_distribution<std::size_t> pick(0, it->second.size() - 1);
  return play_sound(it->second[pick(rng())], volume, std::nullopt, target, nullptr, pitch);
}

std::optional<int> SoundManager::bgMusic(std::optional<std::string> id, std::optional<double> fadein_ms) {
  double fadein = fadein_ms.value_or(1750);
  // The old track is let go before the new one is looked up, so a null id or a failed load ends
  // the music. The slot is emptied at once although the fade still runs, which keeps later pauses
  // and volume changes off the outgoing track.
  if (channels.bgMusic) {
    int old = *channels.bgMusic;
    if (audio::is_playing(old)) audio::fade_out(old, 750);
    else if (audio::is_paused(old)) audio::stop(old);
    channels.bgMusic.reset();
  }
  if (!id) return std::nullopt;
  load_sound(*id);
  auto loaded = sounds.find(*id);
  if (loaded == sounds.end()) return std::nullopt;
  int ch = audio::find_free_channel();
  if (ch == 0) return std::nullopt;
  auto entry = sounds_def.find(*id);
  double vol = music_volume_ * (entry != sounds_def.end() ? entry->second.volume : 1);
  audio::set_volume(ch, vol);
  audio::PlayOptions request;
  request.channel = ch;
  request.loops = -1;
  request.fadein_ms = fadein;
  int used = audio::play(loaded->second, request);
  if (used == 0) return std::nullopt;
  channels.bgMusic = used;
  // The track is started even while music is off and then paused, so that toggleMusic has a
  // channel to resume.
  if (music_off_) audio::pause(used);
  return used;
}

// The index is 1-based. Any value outside the list means no station, which startRadioMusic passes
// on as silence.
std::optional<std::string> SoundManager::getCurrentStation() const {
  if (music_index_ < 1 || music_index_ > static_cast<int>(radio_stations_.size())) return std::nullopt;
  return radio_stations_[static_cast<std::size_t>(music_index_ - 1)];
}

std::optional<std::string> SoundManager::setNextRadioStation() {
  ++music_index_;
  // One position past the last station is allowed and stands for radio off. With five stations the
  // steps run 5, 6 (nothing), then 1.
  if (music_index_ > static_cast<int>(radio_stations_.size()) + 1) music_index_ = 1;
  write_session("music_index", music_index_, true);
  startRadioMusic();
  return getCurrentStation();
}

void SoundManager::startRadioMusic(bool no_preview) {
  auto station = getCurrentStation();
  bgMusic(station);
  // While music is off the station itself sits paused, so a short preview on the effects side lets
  // the player hear what was chosen. It needs sound to be on.
  if (!no_preview && music_off_ && sound_) radioSoundEffect(station, true);
}

// Ends any running preview, then starts a new one if asked; a null id with play false just ends
// it. The preview follows the effects volume, not the music volume.
void SoundManager::radioSoundEffect(std::optional<std::string> id, bool play) {
  if (id) load_sound(*id);
  if (preview_timer_) preview_timer_.cancel();
  preview_timer_ = {};
  if (channels.radio_sfx) {
    int ch = *channels.radio_sfx;
    if (audio::is_playing(ch)) audio::fade_out(ch, 200);
    else if (audio::is_paused(ch)) audio::stop(ch);
    // Mended: a slot still naming a faded preview would later fade whatever sound took that channel.
    channels.radio_sfx.reset();
    preview_token_.reset();
  }
  if (!play || !id) return;
  auto loaded = sounds.find(*id);
  if (loaded == sounds.end()) return;
  auto entry = sounds_def.find(*id);
  double vol = entry != sounds_def.end() ? entry->second.volume : 1;
  int ch = audio::find_free_channel();
  if (ch == 0) return;
  channels.radio_sfx = ch;
  audio::set_volume(ch, vol * sound_volume_);
  // preview_token_ holds the only lasting reference, and the completion handler a weak one.
  // Resetting or replacing the member thus disarms the old handler, which can no longer clear the
  // slot of a newer preview.
  auto token = std::make_shared<int>(ch);
  preview_token_ = token;
  audio::PlayOptions request;
  request.channel = ch;
  request.fadein_ms = 500;
  request.on_complete = [this, weak = std::weak_ptr<int>(token)](const audio::CompletionEvent&) {
    // Mended: whatever ended it (the fade, a stop, the sound's
    // end), a later sound on that channel is not the preview.
    if (!weak.expired()) {
      channels.radio_sfx.reset();
      preview_token_.reset();
    }
  };
  audio::play(loaded->second, request);
  preview_timer_ = platform::anim::timers().perform_with_delay(10000, [this](platform::anim::TimerEvent&) {
    // The slot is left alone here, because the preview still occupies its channel during the fade;
    // the completion handler clears it at the end.
    preview_timer_ = {};
    if (channels.radio_sfx) audio::fade_out(*channels.radio_sfx, 1500);
  });
}

std::optional<int> SoundManager::buttonSound() {
  if (!sound_) return std::nullopt;
  auto it = sounds.find("button_sound");
  if (it == sounds.end()) return std::nullopt;
  int ch = audio::find_free_channel();
  if (ch == 0) return std::nullopt;
  audio::set_volume(ch, sound_volume_);
  audio::PlayOptions request;
  request.channel = ch;
  int used = audio::play(it->second, request);
  return used ? std::optional<int>(used) : std::nullopt;
}

bool SoundManager::toggleSound(bool state) {
  sound_ = state;
  if (!sound_) stop(1, true);
  write_session("sound", sound_, true);
  return sound_;
}

bool SoundManager::toggleMusic(bool state) {
  // Switching on resumes the paused track from where it stood and ends any preview, which would
  // otherwise sound over it. The record stores the opposite sense of music_off_: true means music
  // is on.
  if (state) {
    if (channels.bgMusic) audio::resume(*channels.bgMusic);
    music_off_ = false;
    radioSoundEffect(std::nullopt, false);
  } else {
    if (channels.bgMusic) audio::pause(*channels.bgMusic);
    music_off_ = true;
  }
  write_session("music", !music_off_, true);
  return !music_off_;
}

void SoundManager::setVolumes(const std::string& kind, double value) {
  if (kind == "music") {
    if (channels.bgMusic) audio::set_volume(*channels.bgMusic, value);
    write_session("music_volume", value, false);
    music_volume_ = value;
  } else if (kind == "sound") {
    // Takes effect from the next sound started; effects already playing keep their level.
    write_session("sound_volume", value, false);
    sound_volume_ = value;
  }
}

void SoundManager::stop(int first, bool keep_music) {
  for (int ch = std::max(first, 1); ch <= audio::kChannelCount; ++ch) {
    // An empty music slot equals no channel number, so with no music recorded nothing is skipped.
    if (keep_music && channels.bgMusic == ch) continue;
    audio::stop(ch);
  }
}

void SoundManager::destroy() {
  destroyed_ = true;
  if (preview_timer_) preview_timer_.cancel();
  preview_timer_ = {};
  // Dropped before stop_all so that a completion reported for the preview finds its token expired
  // and leaves the members alone.
  preview_token_.reset();
  channels = {};
  audio::stop_all();
  for (auto& [id, path] : paths_) audio::release(path);
  paths_.clear();
  sounds.clear();
  recent_.clear();
  cached_bytes_ = 0;
}

void SoundManager::popup_played(const std::string& id, double volume) {
  osd::Params p;
  auto entry = sounds_def.find(id);
  p.text = id + " (" + display_host::num_text(volume) + ") " + (entry != sounds_def.end() ? entry->second.filename : "");
  p.font = "SourceSans";
  p.size = 8;
  // Mended: centred at x 100, or further right when a long line
  // would leave the screen's left edge.
  // Measured on a text taken off the stage again: a text made without a
  // parent stands on the stage's root.
  auto measure = platform::bmfont::new_bitmap_text(nullptr, p.text, 0, 0, p.font, p.size);
  float w = measure->width();
  measure->remove_self();
  // The fallback guesses 0.6 of the font size per character: 50 characters at size 8 give 240.
  // With a screen origin of 0, x is then 4 + 120 = 124 rather than 100.
  if (w <= 0) w = 0.6f * p.size * static_cast<float>(p.text.size());  // before the fonts are set up
  p.x = std::max(100.f, platform::display::stage().metrics().screenOriginX + 4 + w / 2);
  p.y = 160;
  p.color = {0, 0, 1};
  p.fadeout_delay = 3000;
  p.distance = 160;
  osd::show(p);
}

void SoundManager::popup_missing(const std::string& id) {
  const auto& m = platform::display::stage().metrics();
  osd::Params p;
  p.text = "MISSING SOUND: " + id;
  p.font = display_host::font_name();
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight - m.screenOriginY - 20;
  p.size = 8;
  p.color = {1, 0, 0};
  p.fadeout_delay = 6000;
  p.distance = m.contentHeight - 2 * m.screenOriginY;
  osd::show(p);
}

SoundManager* manager() { return g_manager.get(); }

SoundManager& create() {
  // The old manager must be gone before the new one is built. Assigning over it directly would run
  // the old destructor last, emptying the host hooks the new manager had just installed and
  // stopping every channel.
  g_manager.reset();
  g_manager = std::make_unique<SoundManager>();
  return *g_manager;
}

void release() { g_manager.reset(); }

}  // namespace sounds
