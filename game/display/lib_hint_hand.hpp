#pragma once
// The hint hand: a pointing hand with a tap circle under its fingertip that
// shows the player where to tap, press or lift, with a click sound of its
// own. Its origin is the spot the fingertip points at. When the scene it was
// made in starts to hide it raises "deeplink" {action "destroy_hint"}, so
// whoever holds it can let it go.
#include <functional>
#include <memory>
#include <string>

#include "game/display/lib_object.hpp"

namespace lib_hint_hand {

inline constexpr const char* hint_sound_id = "hint_hand";

struct ClickOptions {
  std::function<void()> callback;       // at each touch-down
  bool fade_on_down = false;
  bool no_loop = false;
  std::optional<int> num_clicks;        // counted down in place
  std::function<void()> hide_callback;  // once the final fade has ended
};

struct HoldOptions {
  std::function<void()> callback;
  bool skip_hint = false;
};

class HintHand : public lib_object::DisplayObject {
 public:
  HintHand();
  void animate_up_hint(std::function<void()> callback = {});
  void animate_hold_hint(HoldOptions options = {});
  void animate_release_hint(std::function<void()> callback = {});
  void click_hint(std::shared_ptr<ClickOptions> options = nullptr);
  void fade_out(std::function<void()> callback = {});
  void listen_to_scene_events(bool flag);

  // The hand image and the tap circle.
  platform::display::NodePtr hand() const;
  platform::display::NodePtr hint() const;
  // The scene whose hide the hand listens to ("" when none).
  const std::string& scene_name() const { return scene_; }

 private:
  friend std::shared_ptr<HintHand> new_hint_hand();
  std::string scene_;
  std::uint64_t observer_ = 0;
  void common_start(bool pressed);
  void set_pose(bool pressed);
  void pose_to(bool pressed, double time, platform::anim::Easing easing, std::function<void()> done);
  void tap_circle();
  void sound(bool only_visible);
};
using HintHandPtr = std::shared_ptr<HintHand>;

HintHandPtr new_hint_hand();

// The sound manager's table, as far as the hand needs it.
struct SoundTable {
  std::function<bool(const std::string& id)> has;
  std::function<void(const std::string& id, const std::string& file, double volume)> add;
};
// Adds "hint_hand" to the table when missing; with no table only a warning.
void load_sound(const SoundTable& table);

}  // namespace lib_hint_hand
