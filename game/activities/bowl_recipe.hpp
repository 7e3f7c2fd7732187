#pragma once
// The bowl recipes (bread dough, fruit jelly): tools dragged over a bowl to
// pour in their step, then a hand mixer held in the bowl until the status
// bar is full.
#include <map>
#include <string>

#include "game/activities/cooking_frame.hpp"

namespace activities {

struct BowlOptions {
  float mixer_lift = 35;          // the beater box's centre above the bowl centre
  std::optional<float> held_scale;  // a picked-up tool grows to this
  float rest_scale = 1;           // a tool sent home arrives at this
};

class BowlScene : public CookingScene {
 public:
  BowlScene(std::string header, BowlOptions options);

  struct Tool {
    NodePtr group, shadow;
    std::string type;
    float original_x = 0, original_y = 0;
    bool has_home = false, held = false;
  };
  std::string current_step;
  bool is_active = false;  // the mixer runs
  double mixing_progress = 0;
  float bowl_x = 240, bowl_y = 215;

 protected:
  BowlOptions options_;
  std::map<std::string, Tool> tools_;
  NodePtr bowl_;
  // The bowl's front wall, a group of its own over the bowl: the held mixer
  // goes under it, so its beaters dip into the bowl rather than hang before it.
  NodePtr bowl_front_;
  std::optional<int> loop_channel1, loop_channel2;

  // Makes a tool group on the front layer with its shadow.
  Tool& add_tool(const std::string& type, float x, float y, float scale);
  // The pour of a tool whose type is the current step.
  virtual void pour(Tool& tool) = 0;
  // Each mixing tick below a full bar.
  virtual void blend(double p) = 0;
  // After the mixer is home at the end of mixing.
  virtual void finished() = 0;
  // The mixer's images, when it has them.
  NodePtr mixer_part(const std::string& key) const;

  void on_tool_touch(Tool& tool, const platform::display::TouchEvent& e);
  void send_home(Tool& tool, double ms, const char* easing, std::function<void()> arrived = {});
  // The wiggle after a pour, the 350 ms trip home, the shadow and "on_table".
  void pour_done(Tool& tool, std::function<void()> then);
  void mixer_animation(bool on);
  void end_animation();
  void stop_audio();
  void on_destroy() override;
  void add_mixer(float x, float y, float scale);
  // The bowl's front wall picture, `dy` below the bowl's centre.
  void add_bowl_front(const std::string& picture, float dy);
  void add_mixture_effect(const std::string& image, float alpha_max);
};

}  // namespace activities
