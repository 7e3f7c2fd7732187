#pragma once
// The toy piano of the art room: nineteen keys played with several fingers,
// and an endless accompaniment from a small song list for four instruments.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.hpp"

namespace activities {

struct SongSound {
  std::string note;  // note code
  int duration = 0;  // ms
};
struct SongStep {
  int delay = 0;  // ms to the next step
  std::vector<SongSound> sounds;
};
struct Song {
  std::string name;
  std::vector<SongStep> notes;
};

// The songs of the table "midi_songs_def" (data/midi_songs_def.json), in
// their order: each {name, beat (ms), beats: [[note code, ...], ...]}, a
// step a beat; or, as the song converter writes them, {name, notes: [{delay,
// sounds: [{note, duration}]}]}. An entry without a name, a beat over 20 ms
// or a list of beats is left out with a debug line.
std::vector<Song> midi_songs_def();
// The songs the room offers: without the Christmas content the song
// "jingle_100_a.mid" is left out; a song without steps always is.
std::vector<const Song*> offered_songs(const std::vector<Song>& songs, bool christmas);

// What a note code plays.
struct Note {
  enum class Kind { Drum, Piano, Bass, Flute, None } kind = Kind::None;
  int number = 0;  // drum 1-8, key id 1-19, bass 1-20, flute 1-23
};
// "8": drum 8; "w3": white key 4; "b7": black key 7 (key id 19); "bas20";
// "flute23". A code that names no key ("w12") or nothing is Kind::None.
Note parse_note(const std::string& code);

// Before each pooled note: with P channels in the pool and B of the 32
// busy, T = P / 3: the channel at position 2T fades once B reaches T and the
// one at position T also stops once B reaches 2T (positions from 1).
struct PoolMove {
  std::optional<int> fade, stop;
};
PoolMove pool_moves(int pool_size, int busy);

// The pool of the channels free at opening, the longest-unused in front.
class ChannelPool {
 public:
  std::deque<int> channels;
  std::function<bool(int)> busy;        // playing or paused
  std::function<bool(int)> playing;
  std::function<void(int, double)> fade;  // fade out over ms
  std::function<void(int)> stop;
  // Makes room as pool_moves says, takes the first channel not playing and
  // puts it at the back; nothing when every channel plays.
  std::optional<int> take();
};

platform::scene::ScenePtr new_music_room_scene();

}  // namespace activities
