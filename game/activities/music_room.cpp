/*
 * Runs a playable piano scene whose songs come from a JSON table. The table entries become timed
 * steps, songs without steps are dropped, and a self-renewing timer walks the chosen song and
 * turns note codes into drum, bass, flute or piano sounds. Finger touches and song notes press the
 * same keys and draw channels from one shared pool, so each key tracks whether it is down and
 * whether a finger holds it. The instrument switches decide which notes sound; the first one on
 * starts the song and the last one off stops it.
 */
#include "game/activities/music_room.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "game/activities/cooking_frame.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/widget/push_button.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;
namespace au = platform::audio;

namespace {

// A song written one beat a step: each beat lists its notes, all of one
// beat's length, and every step waits one beat, the last one too, so the
// loop keeps time where it starts over (a drum hit lasts its beat, the
// longest sound of any beat).
// Kept: assets/data/midi_songs_def.json is written a beat a step, and this turns it into timed steps.
Song make_song(std::string name, int beat, const std::vector<std::vector<std::string>>& beats) {
  Song s{std::move(name), {}};
  for (const auto& b : beats) {
    SongStep step{beat, {}};
    // A one-character code is a drum hit and lasts the whole beat; longer codes end 20 ms early.
    // With a beat of 200, "3" lasts 200 and "w3" lasts 180. The loader accepts only beats over 20,
    // which keeps these durations positive.
    for (const auto& n : b) step.sounds.push_back({n, n.size() <= 1 ? beat : beat - 20});
    // A beat without notes is still pushed, so a rest takes up its time.
    s.notes.push_back(step);
  }
  return s;
}

// {name, notes: [{delay, sounds: [{note, duration}]}]}; nullopt for any other entry.
std::optional<Song> converted_song(const nlohmann::json& entry) {
  using Json = nlohmann::json;
  // Having a "notes" array is what marks an entry as already timed; the caller tries the beat form
  // for whatever is refused here.
  if (!entry.is_object() || !entry.contains("notes") || !entry["notes"].is_array()) return std::nullopt;
  const Json name = entry.value("name", Json());
  if (!name.is_string()) return std::nullopt;
  Song s{name.get<std::string>(), {}};
  // Clamping before the cast keeps huge or negative numbers within int range: -5 becomes 0, and
  // anything past 3.6e6 becomes 3600000. A missing or non-numeric value counts as 0.
  auto whole = [](const Json& v) { return v.is_number() ? static_cast<int>(std::clamp(v.get<double>(), 0.0, 3.6e6)) : 0; };
  for (const Json& st : entry["notes"]) {
    if (!st.is_object() || !st.contains("sounds") || !st["sounds"].is_array()) continue;
    SongStep step{whole(st.value("delay", Json())), {}};
    for (const Json& snd : st["sounds"])
      if (snd.is_object() && snd.contains("note") && snd["note"].is_string())
        step.sounds.push_back({snd["note"].get<std::string>(), whole(snd.value("duration", Json()))});
    // A step left without a usable sound is dropped together with its delay, unlike an empty beat
    // in the beat form, which stays as a rest.
    if (!step.sounds.empty()) s.notes.push_back(std::move(step));
  }
  // A song of silent notes would start over at once, without end.
  if (!s.notes.empty()) s.notes.back().delay = std::max(s.notes.back().delay, 1);
  return s;
}

}  // namespace

// Each entry is tried as timed steps first and as beats second; one that fits neither is logged
// and skipped, so a bad entry does not cost the others. A song with no steps can still come out of
// here and is filtered by offered_songs.
std::vector<Song> midi_songs_def() {
  using Json = nlohmann::json;
  std::vector<Song> out;
  const Json& table = state_defs::table("midi_songs_def");
  if (!table.is_array()) {
    display_host::debug("MUSIC_ROOM", "the song table is not a list; no song");
    return out;
  }
  for (const Json& entry : table) {
    // The song converter writes each step as it is played.
    if (auto song = converted_song(entry)) {
      out.push_back(std::move(*song));
      continue;
    }
    // Entries that are not objects yield null values here, so the single check below rejects them
    // too.
    const Json name = entry.is_object() ? entry.value("name", Json()) : Json();
    const Json beat = entry.is_object() ? entry.value("beat", Json()) : Json();
    const Json beats = entry.is_object() ? entry.value("beats", Json()) : Json();
    // The integer test has to come before get<int>, and the lower limit of 20 matches the 20 ms
    // that make_song takes off pitched notes.
    if (!name.is_string() || !beat.is_number_integer() || beat.get<int>() <= 20 || !beats.is_array()) {
      display_host::debug("MUSIC_ROOM", "a song entry without a name, a beat over 20 ms or beats is left out: " +
                                            entry.dump());
      continue;
    }
    std::vector<std::vector<std::string>> notes;
    for (const Json& b : beats) {
      std::vector<std::string> codes;
      if (b.is_array())
        for (const Json& c : b)
          if (c.is_string()) codes.push_back(c.get<std::string>());
      if (codes.empty()) display_host::debug("MUSIC_ROOM", "song " + name.get<std::string>() + ": a beat without notes rests");
      notes.push_back(std::move(codes));
    }
    out.push_back(make_song(name.get<std::string>(), beat.get<int>(), notes));
  }
  return out;
}

// The result points into the given vector, so that vector must outlive it and must not grow or be
// reassigned while the pointers are in use. Dropping songs without steps also protects
// schedule_tick, which takes a remainder by the step count.
std::vector<const Song*> offered_songs(const std::vector<Song>& songs, bool christmas) {
  std::vector<const Song*> out;
  for (const auto& s : songs) {
    // Mended: a song without steps would have no step to play on each tick, so it is not offered.
    if (s.notes.empty()) {
      display_host::debug("MUSIC_ROOM", "song " + s.name + " has no steps; left out");
      continue;
    }
    if (!christmas && s.name == "jingle_100_a.mid") continue;
    out.push_back(&s);
  }
  return out;
}

// The length of the code picks the instrument, and the digits after a prefix of fixed length give
// the number. Over 5 characters skips five for a flute, 4 or 5 skips three for a bass, 2 or 3
// skips one for a piano key, and a lone digit is a drum. A number out of range leaves the kind at
// its default.
Note parse_note(const std::string& code) {
  // Text that is empty or holds anything but digits gives 0, which lies below every accepted
  // range.
  auto number = [](const std::string& text) -> int {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
      return 0;
    return std::stoi(text);
  };
  Note n;
  if (code.size() > 5) {
    n.number = number(code.substr(5));
    if (n.number >= 1 && n.number <= 23) n.kind = Note::Kind::Flute;
  } else if (code.size() >= 4) {
    n.number = number(code.substr(3));
    if (n.number >= 1 && n.number <= 20) n.kind = Note::Kind::Bass;
  } else if (code.size() >= 2) {
    const int k = number(code.substr(1));
    // Codes with 'w' land one key higher than their number: "w1" is key 2 and "w11" is key 12. Any
    // other first character counts up from 13, so "b3" is key 15. The results stay within the 19
    // keys, which play_note relies on when it indexes them.
    if (code[0] == 'w' && k >= 1 && k <= 11) n = {Note::Kind::Piano, k + 1};
    else if (code[0] != 'w' && k >= 1 && k <= 7) n = {Note::Kind::Piano, 12 + k};
  } else if (code.size() == 1 && std::isdigit(static_cast<unsigned char>(code[0]))) {
    // Drum numbers wrap round the eight drums both ways: "0" is the last one, "9" the first.
    const int d = code[0] - '0';
    n = {Note::Kind::Drum, ((d + 7) % 8) + 1};
  }
  return n;
}

// Decides which pool positions, counted from 1, to free as channels fill up. With 32 channels a
// third is 10: from 10 busy ones position 20 is faded, and from 20 busy ones position 10 is
// stopped as well. A pool under 3 channels gives no moves.
PoolMove pool_moves(int pool_size, int busy) {
  PoolMove m;
  const int t = pool_size / 3;
  if (t == 0) return m;
  if (busy >= t && 2 * t <= pool_size) m.fade = 2 * t;
  if (busy >= 2 * t) m.stop = t;
  return m;
}

// Hands out the first channel that is not playing and moves it to the back, so the front holds
// those taken longest ago. Gives nullopt when the pool is empty or every channel in it still
// plays.
std::optional<int> ChannelPool::take() {
  int busy_count = 0;
  // The count covers all 32 channels, including ones in use that never joined the pool. With no
  // busy callback set it stays 0.
  for (int c = 1; c <= 32; ++c) busy_count += busy && busy(c);
  const PoolMove m = pool_moves(static_cast<int>(channels.size()), busy_count);
  // Fading and stopping come before the search, so a channel stopped here can be picked up in the
  // same call. The positions start at 1, hence the minus one.
  if (m.fade && fade) fade(channels[static_cast<std::size_t>(*m.fade - 1)], 200);
  if (m.stop && stop) stop(channels[static_cast<std::size_t>(*m.stop - 1)]);
  for (auto it = channels.begin(); it != channels.end(); ++it) {
    if (playing && playing(*it)) continue;
    const int c = *it;
    // Erasing invalidates the iterator, so the number is copied out first and the function returns
    // without going on with the loop.
    channels.erase(it);
    channels.push_back(c);
    return c;
  }
  return std::nullopt;
}

namespace {

const std::string kMusicDir = "images/home/art_room/music/";
const std::string kUiDir = kMusicDir + "ui/";
// Drum numbers 1 to 8 index this list at number - 1, so its order decides which drum a digit
// plays.
const char* const kDrums[8] = {"drum_cowbell", "drum_kick", "drum_hihat", "drum_snare",
                               "drum_cymbal_2", "drum_tom_1", "drum_tom_2", "drum_crush"};
// Multiplying by 40 gives the seam to the right of that white key: the first entry, 2, puts black
// key 13 at -240 + 80 = -160, midway between white keys 2 and 3 at -180 and -140.
const int kBlackAfter[7] = {2, 3, 5, 6, 7, 9, 10};  // black key k stands right of this white key

void music_debug(const std::string& m) { display_host::debug("MUSIC_ROOM", m); }

// Ids 1 to 12 are white keys and 13 to 19 black ones.
struct Key {
  int id = 0;
  bool black = false;
  NodePtr group, up, down, hint;
  // Set while the key sounds, and empty when the pool had no channel to give; release_key fades
  // exactly this channel.
  std::optional<int> channel;
  // is_down means pressed by a finger or by the song, while held means a finger owns the key. The
  // song's release timer leaves held keys alone.
  bool is_down = false, held = false;
  float w = 40, h = 180;
};

// Owns the room from create until hide or destroy. Timers and touch handlers can fire late, so
// they check alive() before touching keys or nodes.
class MusicScene : public platform::scene::Scene {
 public:
  MusicScene() {
    functions["onBackButtonPressed"] = [this](const Json&) {
      release_home();
      return Json(true);
    };
    functions["MusicBackButton"] = functions["onBackButtonPressed"];
  }

  void create(const Json&) override {
    // The library updates every frame; restarting its clock keeps the first
    // bursts from jumping by the time the scene before spent.
    pp::reset_last_frame_time();
    // Fading starts before the room is built, because build reads the state of these channels when
    // it fills the pool.
    for (int c = 1; c <= 32; ++c) au::fade_out(c, 250);
    view->insert(new_music_room());
    if (auto* m = sounds::manager()) m->bgMusic(std::nullopt);
    lib_stats::set_hospital_mode(true);
    listener_ = platform::input::bus().add("MusicBackButton", [this](const Json&) {
      release_home();
      return false;
    });
  }
  void hide(const std::string& phase) override {
    if (phase == "will") {
      // Particles are cleared while the room still exists, ahead of the teardown that destroys the
      // layer holding their emitters.
      pp::cleanup();
      for (int c = 1; c <= 32; ++c) au::fade_out(c, 250);
      teardown();
      lib_stats::set_hospital_mode(false);
      if (parent && parent->has_function("back_from_music")) parent->call("back_from_music");
    } else if (phase == "did") {
      platform::scene::remove_scene(name);
    }
  }
  void destroy() override {
    // After a normal hide the room is already gone and this does nothing; it matters when the
    // scene is destroyed without having been hidden.
    teardown();
    if (auto* m = sounds::manager()) m->startRadioMusic(true);
    if (listener_) platform::input::bus().remove(listener_);
    listener_ = 0;
  }

 private:
  lib_object::ObjectPtr room_;
  std::vector<Key> keys_;  // by id - 1
  std::vector<Song> all_songs_;
  std::vector<const Song*> songs_;  // into all_songs_
  // Counts from 1, as the song circles' names do, so the song itself is songs_[current_song - 1].
  int current_song = 1;
  // is_playing follows the switches, not the sound: it turns true with the first switch even when
  // there is no song to offer. screen_playing tells whether the display columns are animated.
  bool is_playing = false, closing_ = false, screen_playing = false;
  std::map<std::string, bool> switches_{{"drums", false}, {"bass", false}, {"flute", false}, {"piano", false}};
  std::map<std::string, NodePtr> switch_nodes_;
  // Note number to the channel it sounds on; an entry is dropped when the note's timer fades it.
  std::map<int, int> bass_channels, flute_channels;
  ChannelPool pool_;
  NodePtr line_, circles_, keyboard_;
  platform::widget::PushButtonPtr prev_, next_;
  std::vector<NodePtr> columns_;
  NodePtr lamp1_glow_;
  int tick_ = 0;
  platform::input::ListenerId listener_ = 0;

  // False once teardown has run. keys_ is empty from then on, so calling key() without this check
  // would read out of range.
  bool alive() const { return room_ && room_->items.has_value(); }

  // Can run twice, since both hide and destroy call it; the second call returns at the null check.
  // Multitouch is switched off here because build switched it on.
  void teardown() {
    if (!room_) return;
    room_->destroy();
    room_.reset();
    platform::input::set_multitouch(false);
    keys_.clear();
  }

  // The room object with everything on it; the scene keeps it until it hides.
  lib_object::ObjectPtr new_music_room() {
    room_ = lib_object::new_object();
    room_->name = "music_room_object";
    build();
    return room_;
  }

  NodePtr img(pd::Node* parent, const std::string& file, float w, float h, float x, float y) {
    auto i = pd::new_image(parent, file, w, h);
    i->x = x;
    i->y = y;
    return i;
  }

  // The order counts: the controls create the circle group that build_circles fills, and the song
  // list has to be loaded before the circles are laid out.
  void build() {
    const auto& m = pd::stage().metrics();
    const float cx = m.contentWidth / 2, W = m.actualContentWidth, left = m.screenOriginX, top = m.screenOriginY;
    for (const char* l : {"back", "middle", "front", "particles", "interface"}) room_->add_layer(l);
    auto back = room_->layers->at("back");
    img(back.get(), kMusicDir + "piano_bg.png", W, m.actualContentHeight, cx, m.contentHeight / 2);
    img(back.get(), kMusicDir + "piano_display.png", 140, 50, cx, top + 60);
    const auto& sd = sprite_sheets_def::getPianoScreenData();
    for (int i = 0; i < 5; ++i) {
      auto sheet = pd::new_image_sheet(kMusicDir + "column_sheet.png", sd.frames, sd.sheetContentWidth, sd.sheetContentHeight);
      if (!sheet) break;
      auto col = pd::new_sprite(back.get(), sheet, {sprite_sheets_def::getPianoScreenSequence()});
      col->set_width(24);
      col->set_height(36);
      col->x = cx - 48 + 24.f * i;
      col->y = top + 60;
      // Columns stay hidden until piano_play_animation starts them one by one.
      col->isVisible = false;
      col->name = "piano_column_" + std::to_string(i + 1);
      columns_.push_back(col);
    }
    img(back.get(), kMusicDir + "piano_light_1.png", 14, 14, cx - 90, top + 60);
    img(back.get(), kMusicDir + "piano_light_2.png", 14, 14, cx + 90, top + 60);
    lamp1_glow_ = img(back.get(), kMusicDir + "piano_glow.png", 30, 30, cx - 90, top + 60);
    lamp1_glow_->blend = pd::BlendMode::Add;
    lamp1_glow_->isVisible = false;
    auto glow2 = img(back.get(), kMusicDir + "piano_glow.png", 30, 30, cx + 90, top + 60);
    glow2->blend = pd::BlendMode::Add;
    img(back.get(), kMusicDir + "piano_pencil.png", 60, 12, cx + 140, top + 100);
    auto strip = img(room_->layers->at("interface").get(), "images/minigames/ui_minigames/ui_mg_black.png", W, 25, cx, top);
    strip->anchorY = 0;
    strip->alpha = 0.35f;
    strip->blend = pd::BlendMode::Multiply;

    build_keys();
    img(room_->layers->at("front").get(), kMusicDir + "piano_fg.png", W, 30, cx, m.contentHeight - 190);
    build_controls(left, top, W);
    init_note_particles();
    platform::input::set_multitouch(true);
    if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;

    const Json* packs = settings::get("item_packs");
    const bool christmas = packs && packs->is_object() && packs->value("christmas", false) == true;
    all_songs_ = midi_songs_def();
    songs_ = offered_songs(all_songs_, christmas);
    if (songs_.empty()) music_debug("no song to offer; the switches light and nothing plays");
    build_circles();
    // Pool membership is settled here and does not change later: a channel that is playing or
    // paused at this moment stays out for the life of the scene.
    for (int c = 1; c <= 32; ++c)
      if (!au::is_playing(c) && !au::is_paused(c)) pool_.channels.push_back(c);
    // A paused channel counts as busy for the fading decision, but only a playing one is passed
    // over when take searches.
    pool_.busy = [](int c) { return au::is_playing(c) || au::is_paused(c); };
    pool_.playing = [](int c) { return au::is_playing(c); };
    pool_.fade = [](int c, double ms) { au::fade_out(c, ms); };
    pool_.stop = [](int c) { au::stop(c); };
    // The timer holds the room weakly, so pending loads do not keep a destroyed room alive.
    std::weak_ptr<lib_object::DisplayObject> weak = room_;
    room_->add_timer(
        "load_sounds", 100,
        [weak](platform::anim::TimerEvent& e) {
          auto* s = sounds::manager();
          if (!weak.lock() || !s) return;
          const int n = e.count;
          char w[16];
          std::snprintf(w, sizeof w, "key_w_%02d", n);
          s->load_sound(w);
          // Each tick loads a few sounds: count 3 loads key_w_03, key_b_03 and drum_hihat. The
          // limits 7 and 8 are the number of black keys and of drums, and the second one keeps the
          // index inside kDrums.
          if (n <= 7) s->load_sound("key_b_0" + std::to_string(n));
          if (n <= 8) s->load_sound(kDrums[n - 1]);
        },
        10);
  }

  void build_keys() {
    const auto& m = pd::stage().metrics();
    keyboard_ = room_->add_group("keyboard", "middle");
    keyboard_->name = "keyboard";
    keyboard_->x = m.contentWidth / 2;
    keyboard_->y = m.contentHeight - 90;
    // Sized once, before any reference is taken, so references and pointers to keys stay valid
    // until teardown clears the vector.
    keys_.resize(19);
    for (int id = 1; id <= 19; ++id) {
      Key& k = keys_[static_cast<std::size_t>(id - 1)];
      k.id = id;
      k.black = id > 12;
      k.w = k.black ? 35 : 40;
      k.h = k.black ? 115 : 180;
      k.group = pd::new_group(keyboard_.get());
      k.group->name = "piano_key_" + std::to_string(id);
      if (k.black) {
        k.group->x = -240 + 40.f * kBlackAfter[id - 13];
        k.group->y = -42;
      } else {
        // White keys are centred in 40-wide slots across -240 to 240: key 1 sits at -220 and key
        // 12 at 220.
        k.group->x = -240 + 20 + 40.f * (id - 1);
      }
      const std::string kind = k.black ? "black" : "white";
      k.down = img(k.group.get(), kMusicDir + "piano_" + kind + "_down.png", k.w, k.h, 0, 0);
      // The raised picture is drawn over the lowered one, so hiding it is all it takes to show the
      // key pressed.
      k.up = img(k.group.get(), kMusicDir + "piano_" + kind + "_up.png", k.w, k.h, 0, 0);
      k.hint = img(k.group.get(), "images/interface/hand.png", 30, 36, 0, k.h / 2 - 30);
      k.hint->alpha = 0;
      // The handler captures the id and looks the key up after the alive() check, instead of
      // keeping a reference into keys_.
      k.group->add_touch_listener([this, id](const pd::TouchEvent& e) {
        if (alive()) key_touch(id, e);
        return true;
      });
    }
    // Black keys draw over the white ones.
    for (int id = 13; id <= 19; ++id) keys_[static_cast<std::size_t>(id - 1)].group->to_front();
  }

  void build_controls(float left, float top, float W) {
    auto ui = room_->layers->at("interface");
    const float inset = side_inset();
    auto home = platform::widget::new_push_button(ui.get(), "images/interface/ui_button_home.png",
                                                  "images/interface/ui_button_home_touch.png", 40, 40);
    home->name = "music_home";
    home->x = left + inset + 20;
    home->y = top + 24;
    home->on_release = [this](const Json&, const NodePtr&) {
      release_home();
      return true;
    };
    (*room_->items)["home"] = home;
    struct Sw {
      const char* name;
      std::string off, on;
      float x, y;
    };
    const Sw sws[] = {{"drums", kUiDir + "drum_off.png", kUiDir + "drum_on.png", left + inset + 30, top + 80},
                      {"bass", kUiDir + "button_bass_unactive.png", kUiDir + "button_bass_active.png", left + inset + 80, top + 80},
                      {"flute", kUiDir + "button_flute_unactive.png", kUiDir + "button_flute_active.png", left + inset + 130, top + 80},
                      {"piano", kUiDir + "piano_off.png", kUiDir + "piano_on.png", left + W - inset - 40, top + 80}};
    for (const auto& s : sws) {
      auto g = pd::new_group(ui.get());
      g->name = std::string("switch_") + s.name;
      g->x = s.x;
      g->y = s.y;
      auto off = img(g.get(), s.off, 44, 44, 0, 0);
      auto on = img(g.get(), s.on, 44, 44, 0, 0);
      on->isVisible = false;
      // instrument_switch_touch finds this picture by name, so the name and the switch's key in
      // switches_ must stay in step.
      on->name = g->name + "_on";
      const std::string key = s.name;
      g->add_touch_listener([this, key](const pd::TouchEvent& e) {
        if (alive() && e.phase == "began") instrument_switch_touch(key);
        return true;
      });
      switch_nodes_[key] = g;
    }
    // The learn switch is built and never shown: learn mode stays off.
    auto learn = pd::new_group(ui.get());
    learn->name = "switch_learn";
    img(learn.get(), kUiDir + "graduation_cap_off.png", 44, 44, 0, 0);
    img(learn.get(), kUiDir + "graduation_cap_on.png", 44, 44, 0, 0)->isVisible = false;
    learn->x = left + W - inset - 90;
    learn->y = top + 80;
    learn->isVisible = false;

    // The song row runs under the display, between its lower edge and the
    // keyboard's rim, centred on it and clear of the flute switch.
    // Mended: centred between the switches instead, the next arrow would lie over the piano's pencil.
    const auto& m = pd::stage().metrics();
    constexpr float kHalf = 70, kButton = 30;
    const float row_y = top + 101;
    // sws[2] must remain the flute. Half its width, a gap of 2, half an arrow and half the row add
    // up to 109, so with a content width of 480 and the flute at x 130 the row stays at 240, while
    // a flute at 150 pushes it to 259.
    const float mid = std::max(m.contentWidth / 2, sws[2].x + 22 + 2 + kButton / 2 + kHalf);
    line_ = img(ui.get(), "images/interface/shop_menu/ui_shop_conection2.png", 2 * kHalf, 8, mid, row_y);
    line_->alpha = 0;
    for (int dir : {-1, 1}) {
      auto b = platform::widget::new_push_button(ui.get(), kUiDir + "next_off.png", kUiDir + "next_on.png", kButton, kButton);
      b->name = dir < 0 ? "music_prev" : "music_next";
      b->x = mid + dir * kHalf;
      b->y = row_y;
      // Kept: the shipped next_off.png and next_on.png point right, so the previous button shows them mirrored.
      if (dir < 0) b->xScale = -1;
      b->isVisible = false;
      // The button acts on touch begin, so its own release handling stays off
      // and the look is switched here.
      b->set_enabled(false);
      b->add_touch_listener([this, dir](const pd::TouchEvent& e) {
        if (alive() && e.phase == "began") next_prev_touch(dir);
        return true;
      });
      (dir < 0 ? prev_ : next_) = b;
    }
    circles_ = pd::new_group(ui.get());
    circles_->name = "song_circles";
    circles_->x = mid;
    circles_->y = row_y;
    circles_->alpha = 0;
    circles_->isVisible = false;
  }

  void build_circles() {
    // Centres the row on the group, 10 units apart: three songs sit at -10, 0 and 10.
    const float first = -10.f * (static_cast<float>(songs_.size()) - 1) / 2;
    for (std::size_t i = 0; i < songs_.size(); ++i) {
      auto g = pd::new_group(circles_.get());
      g->name = "song_circle_" + std::to_string(i + 1);
      g->x = first + 10.f * i;
      // This invisible square takes touches over the full 10 by 10 cell, a little more than the 8
      // by 8 picture.
      auto hit = pd::new_rect(g.get(), 0, 0, 10, 10);
      hit->alpha = 0;
      hit->isHitTestable = true;
      img(g.get(), kUiDir + "music_off.png", 8, 8, 0, 0)->name = g->name + "_off";
      auto on = img(g.get(), kUiDir + "music_on.png", 8, 8, 0, 0);
      on->name = g->name + "_on";
      // The first circle starts lit to match the initial current_song; play_song moves the light
      // from there.
      on->isVisible = i == 0;
      const int index = static_cast<int>(i + 1);
      g->add_touch_listener([this, index](const pd::TouchEvent& e) {
        if (alive() && e.phase == "began") song_circle_touch(index);
        return true;
      });
    }
  }

  void song_circle_touch(int index) {
    // The circles stay visible while fading out, so a tap during the fade still selects a song.
    if (!circles_->isVisible) return;
    play("button_sound");
    play_song(index);
  }

  void init_note_particles() {
    pp::TypeSettings s;
    for (int i = 1; i <= 7; ++i) s.images.push_back(kMusicDir + "music_particle_" + std::to_string(i) + ".png");
    s.imageWidth = s.imageHeight = 32;
    s.scaleStart = 0.5f;
    s.scaleVariation = 0.5f;
    s.scaleInSpeed = 0.25f;
    s.alphaStart = 0.2f;
    s.alphaVariation = 0.4f;
    s.fadeOutDelay = 1000;
    s.fadeOutSpeed = -1;
    s.lifeTime = 1500;
    s.killOutsideScreen = true;
    s.emissionShape = pp::Shape::Disc;
    s.emissionRadius = 25;
    s.velocityStart = 100;
    s.velocityVariation = 75;
    s.velocityChange = -0.75f;
    s.directionVariation = 35;
    // Types and emitters are looked up by name in the particle library, so ones left under these
    // names are deleted before new ones are made. The type must exist before the emitters attach
    // to it.
    if (pp::find_type("NoteParticles")) pp::delete_type("NoteParticles");
    pp::create_type("NoteParticles", s);
    auto layer = room_->layers->at("particles");
    for (int id = 1; id <= 19; ++id) {
      // White and black keys share this name pattern, and press_key builds the same string to find
      // its emitter, so the spelling must match in both places.
      const std::string n = "NoteEmmiter_w_" + std::to_string(id);
      if (pp::find_emitter(n)) pp::delete_emitter(n);
      if (auto e = pp::create_emitter(n, 0, 0, 0, false, false)) {
        e->name = n;
        layer->insert(e);
        e->attach("NoteParticles", 15, 100);
      }
    }
  }

  // Returns the channel so the caller can fade it later, or nullopt for an empty id or a pool with
  // nothing free. A note that finds no channel is skipped, not queued.
  std::optional<int> play_pooled_sound(const std::string& id, int loops = 0) {
    if (id.empty()) return std::nullopt;
    auto c = pool_.take();
    if (!c) {
      music_debug("every channel plays; " + id + " is not played");
      return std::nullopt;
    }
    if (auto* m = sounds::manager()) m->play_sound(id, std::nullopt, loops, *c);
    return c;
  }

  Key& key(int id) { return keys_[static_cast<std::size_t>(id - 1)]; }

  std::string key_sound(const Key& k) const {
    char buf[24];
    if (k.black) std::snprintf(buf, sizeof buf, "key_b_%02d", k.id - 12);
    else std::snprintf(buf, sizeof buf, "key_w_%02d", k.id);
    return buf;
  }

  // Does nothing on a key already down, so repeated move events over it neither take another
  // channel nor restart the sound.
  void press_key(Key& k) {
    if (k.is_down) return;
    k.is_down = true;
    k.channel = play_pooled_sound(key_sound(k));
    k.up->isVisible = false;
    k.hint->alpha = 0;
    if (auto e = pp::find_emitter("NoteEmmiter_w_" + std::to_string(k.id))) {
      // The burst starts 10 units inside the key's upper edge, at -80 for a white key of height
      // 180, converted to content coordinates.
      const pd::Vec2 at = k.group->local_to_content(0, -k.h / 2 + 10);
      e->x = at.x;
      e->y = at.y;
      e->start();
    }
    // A platform stand-in: the particle library keeps no capacity to ask, so the live count stands in for it.
    if (pp::live_count() > 10)
      pp::for_each_particle([](pp::Particle& p) { p.dies -= 20; });
  }

  // Leaves held alone: a finger that slides off the keys lifts the key but still owns it, and can
  // press it again by sliding back.
  void release_key(Key& k) {
    if (!k.is_down) return;
    k.is_down = false;
    k.up->isVisible = true;
    if (k.channel) au::fade_out(*k.channel, 700);
    k.channel.reset();
  }

  // The key under a content point, black keys first.
  Key* key_at(float cx, float cy) {
    const pd::Vec2 p = keyboard_->content_to_local(cx, cy);
    for (int i = 1; i <= 12; ++i) {
      // Black key 12 + i is tested before white key i. Every black key lies to the right of a
      // white key numbered above i (the first one after white 2), so it is reached before both
      // white keys it overlaps. From i = 8 on there are only white keys left.
      for (int id : {i <= 7 ? 12 + i : 0, i}) {
        if (id == 0) continue;
        Key& k = key(id);
        if (std::abs(p.x - k.group->x) < k.w / 2 && std::abs(p.y - k.group->y) < k.h / 2) return &k;
      }
    }
    return nullptr;
  }

  void key_touch(int id, const pd::TouchEvent& e) {
    namespace in = platform::input;
    Key& k = key(id);
    if (e.phase == "began") {
      in::set_focus(k.group, e.id);
      press_key(k);
      k.held = true;
      piano_play_animation(true);
      return;
    }
    // Only the finger that owns this key may move or release it; events from other fingers end
    // here.
    if (in::focus(e.id) != k.group) return;
    if (e.phase == "moved") {
      Key* under = key_at(e.x, e.y);
      if (!under) {
        release_key(k);
        return;
      }
      if (under == &k) {
        press_key(k);
        return;
      }
      const pd::Vec2 p = keyboard_->content_to_local(e.x, e.y);
      // The finger must be well inside the next key before it takes over: within 16 of a white
      // key's centre although the key reaches 20. In the margin the old key keeps sounding, so a
      // finger resting on a seam does not flicker between two keys.
      if (std::abs(p.x - under->group->x) < 0.4f * under->w && std::abs(p.y - under->group->y) < under->h / 2 - 5) {
        release_key(k);
        k.held = false;
        // If the song or another finger already has that key down, the touch stays focused on the
        // old key, and the next move tries again.
        if (!under->is_down) {
          pd::TouchEvent began = e;
          began.phase = "began";
          // Replaying the event as a "began" moves the focus to the new key, so this finger's
          // later events are handled there.
          key_touch(under->id, began);
        }
      }
      return;
    }
    if (e.phase == "ended" || e.phase == "cancelled") {
      in::set_focus(nullptr, e.id);
      release_key(k);
      k.held = false;
      std::weak_ptr<lib_object::DisplayObject> weak = room_;
      room_->add_timer("stop_playing", 1500, [this, weak](platform::anim::TimerEvent&) {
        // is_playing is read when the timer fires, so a song started within the 1500 ms keeps the
        // display running.
        if (weak.lock() && alive() && !is_playing) piano_play_animation(false);
      });
    }
  }

  void piano_play_animation(bool on) {
    if (on == screen_playing) return;
    screen_playing = on;
    if (on) {
      // Each column draws a delay and removes it from the list, so no two start together. Seven
      // delays cover the five columns at most, which keeps the random range from running empty.
      std::vector<int> delays = {0, 500, 1000, 1500, 2000, 2500, 3000};
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int pick = state_env::random_int(1, static_cast<int>(delays.size())) - 1;
        const int delay = delays[static_cast<std::size_t>(pick)];
        delays.erase(delays.begin() + pick);
        std::weak_ptr<pd::Node> wc = columns_[i];
        room_->add_timer("column_" + std::to_string(i + 1), delay, [wc](platform::anim::TimerEvent&) {
          if (auto c = std::dynamic_pointer_cast<pd::Sprite>(wc.lock())) {
            c->isVisible = true;
            c->play();
          }
        });
      }
      lamp1_glow_->isVisible = true;
      return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      // Columns still waiting for their delay must be cancelled, or they would appear after the
      // display has been switched off.
      room_->cancel_timer("column_" + std::to_string(i + 1));
      if (auto c = std::dynamic_pointer_cast<pd::Sprite>(columns_[i])) c->pause();
      columns_[i]->isVisible = false;
    }
    lamp1_glow_->isVisible = false;
  }

  // Lifts the keys in look and state only and leaves held as it is, so a finger on a key still
  // owns it.
  void reset_piano() {
    for (auto& k : keys_) {
      k.up->isVisible = true;
      k.is_down = false;
      k.hint->alpha = 0;
    }
  }

  void play_song(std::optional<int> index = std::nullopt) {
    if (songs_.empty()) return;
    // Without an index the current song starts again from its first step; an index out of range is
    // clamped to the list.
    const int to = index.value_or(current_song);
    circles_->find("song_circle_" + std::to_string(current_song) + "_on")->isVisible = false;
    current_song = std::clamp(to, 1, static_cast<int>(songs_.size()));
    circles_->find("song_circle_" + std::to_string(current_song) + "_on")->isVisible = true;
    reset_piano();
    // The step counter restarts before the first tick is set, so the new song begins at step 0
    // after 100 ms.
    tick_ = 0;
    schedule_tick(100);
  }

  void schedule_tick(double delay) {
    std::weak_ptr<lib_object::DisplayObject> weak = room_;
    // Sets one tick, which plays its step and then sets the next. Song and step are read when the
    // tick fires, so a change of current_song or tick_ takes effect there. The timer's name is
    // also what instrument_switch_touch cancels.
    room_->add_timer("play_note", delay, [this, weak](platform::anim::TimerEvent&) {
      if (!weak.lock() || !alive() || songs_.empty()) return;
      const Song& song = *songs_[static_cast<std::size_t>(current_song - 1)];
      // The remainder makes the song loop: with 8 steps, tick 8 plays step 0 again.
      const SongStep& step = song.notes[static_cast<std::size_t>(tick_ % static_cast<int>(song.notes.size()))];
      ++tick_;
      for (const auto& snd : step.sounds) play_note(snd);
      // The wait is at least 1 ms even for a step with a zero delay.
      schedule_tick(std::max(step.delay, 1));
    });
  }

  void play_note(const SongSound& snd) {
    const Note n = parse_note(snd.note);
    // Notes are let go 50 ms before their stated end, so a duration of 180 is held for 130.
    // Durations under 50 are held for 0, never a negative time.
    const double hold = std::max(0, snd.duration - 50);
    std::weak_ptr<lib_object::DisplayObject> weak = room_;
    switch (n.kind) {
      case Note::Kind::Flute:
      case Note::Kind::Bass: {
        const bool flute = n.kind == Note::Kind::Flute;
        // Switches are checked as each note starts, so turning one off mutes the notes to come
        // while those already sounding end by their own timers.
        if (!switches_[flute ? "flute" : "bass"]) return;
        auto& channels = flute ? flute_channels : bass_channels;
        // The same note may still be sounding; its channel is faded before the map entry is
        // overwritten, as the number would be lost afterwards.
        if (auto it = channels.find(n.number); it != channels.end()) au::fade_out(it->second, 700);
        const std::string id = (flute ? "flute_" : "bass_") + std::to_string(n.number);
        if (auto c = play_pooled_sound(id, flute ? 0 : -1)) channels[n.number] = *c;
        const std::string timer = (flute ? "flute_up_" : "bass_up_") + std::to_string(n.number);
        const int number = n.number;
        room_->add_timer(timer, hold, [this, weak, flute, number](platform::anim::TimerEvent&) {
          if (!weak.lock() || !alive()) return;
          auto& ch = flute ? flute_channels : bass_channels;
          if (auto it = ch.find(number); it != ch.end()) {
            au::fade_out(it->second, 700);
            // Once faded, the channel may be handed to another sound; dropping the entry keeps a
            // later note of this number from fading that one.
            ch.erase(it);
          }
        });
        return;
      }
      case Note::Kind::Piano: {
        if (!switches_["piano"]) return;
        Key& k = key(n.number);
        // A raised key is pressed. One the finger holds is struck anew so the song's note is
        // heard, and one the song itself still has down just sounds on.
        if (!k.is_down) press_key(k);
        else if (k.held) {
          release_key(k);
          press_key(k);
        }
        const int id = k.id;
        room_->add_timer("key_up_" + std::to_string(id), hold, [this, weak, id](platform::anim::TimerEvent&) {
          if (!weak.lock() || !alive()) return;
          Key& kk = key(id);
          // A key the finger holds stays down past the note's end; lifting the finger then
          // releases it.
          if (!kk.held) release_key(kk);
        });
        return;
      }
      case Note::Kind::Drum:
        if (switches_["drums"]) play_pooled_sound(kDrums[n.number - 1]);
        return;
      case Note::Kind::None:
        return;
    }
  }

  void show_song_controls(bool show) {
    for (const auto& b : {prev_, next_}) {
      ui_effects::BounceParams bp;
      // The previous arrow is mirrored by a negative x scale, so each x scale in its bounce
      // carries the sign; otherwise it would turn to point right.
      const double flip = b == prev_ ? -1 : 1;
      if (show) {
        b->xScale = static_cast<float>(0.0001 * flip);
        b->yScale = 0.0001f;
        bp.times = {300, 150, 130, 110, 90, 70};
        // One scale for each entry in times: the arrow grows from almost nothing and overshoots
        // less each time, from 1.15 to 1.1 to 1.0.
        for (double s : {0.0001, 1.15, 0.9, 1.1, 0.95, 1.0}) bp.scales_x.push_back(s * flip), bp.scales_y.push_back(s);
      } else {
        bp.times = {100, 250};
        for (double s : {1.1, 0.0001}) bp.scales_x.push_back(s * flip), bp.scales_y.push_back(s);
        std::weak_ptr<pd::Node> wb = b;
        bp.callback = [wb] {
          if (auto n = wb.lock()) n->isVisible = false;
        };
      }
      ui_effects::bounce(b, std::move(bp));
    }
    circles_->isVisible = true;
    for (const auto& n : {line_, circles_}) {
      std::weak_ptr<pd::Node> wn = n;
      room_->add_transition(n->name + "_fade", n,
                            move(show ? 250 : 200, {{"alpha", show ? 1 : 0}}, "", [wn, show] {
                              // Only the circle group is hidden after fading; its visibility is
                              // what song_circle_touch checks. The line is left transparent.
                              if (auto x = wn.lock(); x && !show && x->name == "song_circles") x->isVisible = false;
                            }, show ? 250 : 0));
    }
  }

  void instrument_switch_touch(const std::string& which) {
    play("button_sound");
    const bool on = !switches_[which];
    switches_[which] = on;
    switch_nodes_[which]->find("switch_" + which + "_on")->isVisible = on;
    if (on) {
      // Mended: keyed on the song, not on the arrows, so a switch turned on while they still shrink away
      // starts the song again instead of lighting with nothing playing.
      if (!is_playing) {
        play_song();
        show_song_controls(true);
        piano_play_animation(true);
        is_playing = true;
      }
      return;
    }
    if (which == "piano") reset_piano();
    // The song goes on while any switch remains on; only the last one going off reaches the code
    // below.
    for (const auto& [k, v] : switches_)
      if (v) return;
    show_song_controls(false);
    room_->cancel_timer("play_note");
    piano_play_animation(false);
    is_playing = false;
  }

  void next_prev_touch(int dir) {
    auto b = dir < 0 ? prev_ : next_;
    // The last switch going off makes the arrows unusable at once, before they shrink.
    if (!is_playing || !b->isVisible || std::abs(std::abs(b->xScale) - 1) > 1e-3 || b->pressed()) return;
    play("button_sound");
    if (songs_.empty()) return;
    // The pressed state doubles as a lock: it is cleared when the bounce ends, and until then
    // further taps are refused.
    b->set_pressed(true);
    const int count = static_cast<int>(songs_.size());
    int to = current_song + dir;
    // The list wraps at both ends: with five songs, next from 5 gives 1 and previous from 1 gives
    // 5.
    if (to < 1) to = count;
    if (to > count) to = 1;
    play_song(to);
    ui_effects::BounceParams bp;
    bp.times = {80, 100, 80};
    const double flip = dir < 0 ? -1 : 1;
    for (double s : {0.9, 1.05, 1.0}) bp.scales_x.push_back(s * flip), bp.scales_y.push_back(s);
    std::weak_ptr<platform::widget::PushButton> wb = b;
    bp.callback = [wb] {
      if (auto n = wb.lock()) n->set_pressed(false);
    };
    ui_effects::bounce(b, std::move(bp));
  }

  // The home button, the back function and the bus listener all end here, and closing_ lets only
  // the first of them through. The overlay is hidden from the bounce's callback, once the button's
  // animation is over.
  void release_home() {
    if (closing_ || !alive()) return;
    closing_ = true;
    play("button_sound");
    ui_effects::BounceParams bp;
    bp.times = {80, 100, 80};
    bp.scales = {0.9, 1.05, 1};
    bp.callback = [] { platform::scene::hide_overlay(); };
    ui_effects::bounce(room_->items->at("home"), std::move(bp));
  }
};

}  // namespace

// Makes a new scene on each call; closing_ is never set back, so one instance can be closed only
// once.
platform::scene::ScenePtr new_music_room_scene() { return std::make_shared<MusicScene>(); }

}  // namespace activities
