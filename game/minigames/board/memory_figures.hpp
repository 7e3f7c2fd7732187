#pragma once
// Memory's figures: the mouse that stands at the seat of the player whose
// turn it is, the scoreboard of pairs in the interface's top bar, and the
// coloured stars that trail a taken pair.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"

namespace platform::skeleton {
class Skeleton;
class AnimationState;
}  // namespace platform::skeleton

namespace memory_figures {

class Mouse : public lib_object::DisplayObject {
 public:
  std::shared_ptr<platform::skeleton::Skeleton> skeleton;
  std::shared_ptr<platform::skeleton::AnimationState> state;
  std::string skin;
  std::optional<double> last_frame;
  std::uint64_t frame_listener = 0;
  void start(bool on);
  void enter();
  void set(const std::string& skin);
  // The clip playing on track 0 ("" without a skeleton).
  std::string clip() const;
};
struct MouseParams {
  std::string skin = "blue";
  platform::display::Node* group = nullptr;
  float x = 0, y = 0;
  bool flip = false;
};
// Without its skeleton the mouse is a plain picture and play goes on.
std::shared_ptr<Mouse> new_memory_mouse(const MouseParams& params);

class Scoreboard : public lib_object::DisplayObject {
 public:
  std::array<int, 4> scores{};
  int total_players = 4;
  void reset(int players = 4);
  void inc_score(int player);
  void mark_player(int player);
  void mark_winners(const std::vector<bool>& winners);
  std::string score_text(int player) const;
};
std::shared_ptr<Scoreboard> new_memory_scoreboard();

// The four star types "Stars_1".."Stars_4" and the emitters "SE1", "SE2".
void init_memory_particles();

}  // namespace memory_figures
