#pragma once
// What happens between a touch on a place and leaving for it: the lock
// check, the needs gate, the pet's reaction, the place's own animation and
// the departure that tells the next scene where to come back to.
#include <optional>
#include <string>

#include "game/town/town_world.hpp"

namespace minigames_def {
struct Record;
}

namespace home_zorarerar {

struct PlaceLock {
  bool locked = false;
  const minigames_def::Record* entry = nullptr;  // the minigame of the place's scene
  int index = 0;                                 // its position in the catalogue, from 1
};
PlaceLock check_place_lock(const Json& action);

// The touch handler of every place (phase "began").
void on_place_touch(const platform::display::TouchEvent& e, MapObject& place);
// The reaction, the place's animation, then the departure.
void animate_and_go(MapObject& place, const Json& action, const platform::display::TouchEvent& e);
void go_to_place(const Json& action);

// The pet's reaction clip for an action's `animation` (a clip name or
// {default, boat, sick}).
std::string reaction_clip(const Json& animation, bool in_boat, bool sick);

// The fountain's jets for one of its five modes (mode 5: none, off).
struct FountainJet {
  float x = 0, y = 0, rotation = 0;
};
struct FountainMode {
  std::vector<FountainJet> jets;
  double fade_out_delay = 0;
  bool on = false;
};
const FountainMode& fountain_mode(int mode);
// 1, 2, 3, 4, 5, then 1 again; the first touch gives 1.
inline int next_fountain_mode(int current) { return current >= 5 || current < 1 ? 1 : current + 1; }

// The fountain's water: on loops it in over 1500 ms (in place of one
// playing); off fades it out over 1000 ms, or stops it at once when instant.
void play_sound(MapObject& fountain, bool on, bool instant);
// The statue goes quiet: its jets stop and its water sound fades out.
void quiet_statue(MapObject& place);
// Stops the fountain's water at once (the statue is going).
void silence_statue(MapObject& place);

// The random draws of the place animations (tests replace them).
int place_random(int low, int high);

}  // namespace home_zorarerar
