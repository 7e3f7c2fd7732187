#pragma once
// What the three cooking overlays share: the scene object with its layers
// `back`, `front` and `interface`, the top bar, the home and arrow buttons
// with their one press lock, the kitchen table with its cloth, the status
// bar of the bowl recipes, the success sequence with its close delay, the
// particle effects named from one stem, and tool moves.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/kit/kit.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace activities {

using kit::play;

using Json = nlohmann::json;
using platform::display::NodePtr;

// The cloth laid over a kitchen-table variant.
struct ClothRow {
  std::string pattern;  // image base under images/home/baking_scene/bk_tables/
  platform::display::BlendMode blend = platform::display::BlendMode::Normal;
  float alpha = 1;
  std::optional<platform::display::Color> tint;
};
// The row of variants 1 to 17; nothing for any other value.
std::optional<ClothRow> table_cloth(int variant);
// The kitchen table chosen in the player's own record: 1 when absent; a
// value that is no variant of 1 to 17 also gives 1, with a debug line.
int kitchen_table_variant(const Json& record);

// Swaps `group`'s mask for `base` + "-hd.png" at scale 0.5 when the display
// uses the "-hd" pictures, else `base` + ".png" at scale 1.
void apply_bitmap_mask(platform::display::Node& group, const std::string& base, std::optional<float> x_offset = {});

// The frame's top bar, from the screen's top edge down.
constexpr float kTopBarHeight = 40;

// How far from the sides the corner buttons keep: the safe-area offset when
// it passes 10 on a screen wider than 480 points, else 10.
float side_inset();

// The easings of a timed move, by name.
platform::anim::TransitionParams move(double ms, std::vector<std::pair<std::string, double>> props,
                                      const char* easing = "", std::function<void()> done = {}, double delay = 0);

class CookingScene : public platform::scene::Scene {
 public:
  // `header` names the debug printer; `sparkle` where and when the success
  // sparkles start.
  explicit CookingScene(std::string header);
  ~CookingScene() override;
  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;

  lib_object::ObjectPtr object() const { return obj_; }
  bool is_busy = false;
  bool is_pressed() const;

 protected:
  lib_object::ObjectPtr obj_;
  NodePtr back_, front_, interface_;
  NodePtr home_button_, arrow_button_, status_bar_, status_fill_;

  virtual void build() = 0;
  // Particle effects and loops the scene stops when it goes.
  virtual void on_destroy() {}
  // One arrow press; `isPressed` is set when it runs.
  virtual void next_step() {}

  // The object still holds its items: the overlay has not been closed.
  bool alive() const;
  void debug(const std::string& message) const;
  void stop_channel(std::optional<int>& channel, double fade_ms = 0);

  void lay_kitchen_table();
  NodePtr image(platform::display::Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0);

  void set_pressed(bool on);
  void show_arrow(bool show);
  // Builds the status bar on first use, then bounces it in or out.
  void init_progress_bar(bool show);
  void set_status_progress(double p);

  // Plays "healthy", starts the sparkles at (x, y) after `delay` ms, runs
  // `between`, raises the post-install event and closes with a success
  // 2750 ms later.
  void success(float x, float y, double delay, const std::function<void()>& between = {});

  // A particle effect: type stem + "Particles", emitter stem + "Emmiter". Kept as one helper for every
  // scene's init_..._particles pair (made here, removed by remove_effect), one piece of code per idea.
  platform::particles::EmitterPtr add_effect(const std::string& stem, platform::particles::TypeSettings look,
                                             float rate, double length_ms, double delay_ms, bool repeats,
                                             platform::display::Node* parent = nullptr);
  platform::particles::EmitterPtr effect(const std::string& stem) const;
  void remove_effect(const std::string& stem);
  void start_effect(const std::string& stem, float x, float y);
  void stop_effect(const std::string& stem);
  void add_success_effect();

  // A node's timed move kept on the scene object under `name`.
  void animate(const std::string& name, const NodePtr& node, platform::anim::TransitionParams params);
  // Runs `fn` after `ms`, only while the overlay is open.
  void later(const std::string& name, double ms, std::function<void()> fn);
  // The 100/80/100/80 ms wiggle, then `done`.
  void wiggle(const NodePtr& node, std::function<void()> done);
  // Scale bounces of the frame: the 80/100/80 ms press and the arrow's pop.
  void press_bounce(const NodePtr& node, std::function<void()> done);

 private:
  std::string header_;
  std::vector<std::string> effects_;
  void build_frame();
};

}  // namespace activities
