#pragma once
// Simon says: a band of four pets plays a sequence, one pet at a time with
// its sound, spotlight and clip; the player repeats it by tapping the pets.
// A repeated sequence scores and grows by one step; a wrong tap costs a
// heart and the same sequence plays again; the last heart drops the curtain.
#include <vector>

#include "game/display/lib_object.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_simon_says {

inline constexpr int kHearts = 3;
inline constexpr double kStep = 1200, kSameStep = 1400, kShown = 1000;

// The points of a round by the length of the sequence repeated.
int points_for_length(int length);
// When each step of a sequence starts, from the start of the round (ms).
std::vector<double> step_times(const std::vector<int>& sequence);

lib_object::ObjectPtr new_simon_says_minigame(minigame_scene_template::MinigameScene& scene);

struct View {
  std::vector<int> sequence;
  int expected = 1, hearts = kHearts, score = 0;
  bool input = false, ended = false, paused = false;
};
View view_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_simon_says
