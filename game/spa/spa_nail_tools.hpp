#pragma once
// The nail studio's tools: what every tool keeps with the studio (its kind,
// action points, lift, lean, scrub and way home), the table of their
// constructors, and the tools of the five steps: soap on its dish, cotton
// pads, liquid soap, cotton sticks; file, cuticle pusher and polisher;
// polish bottles with their brushes, glitter bottles and sticker packs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/spa/spa_nail.hpp"

namespace spa_nail {

using platform::display::Vec2;

struct ToolParams {
  float x = 0, y = 0;
  Node* group = nullptr;
  std::optional<int> id;
  NodePtr particles_group;
};

// How a self-returning tool goes home.
struct HomeStyle {
  bool turn_front_group = false;  // the `front` group turns back, else the front layer
  const char* turn_easing = "";
  const char* slide_easing = "";
  const char* move_easing = "";
  float squash_x = 1, squash_y = 1;
  const char* sound = "";
  bool sound_at_arrival = false;  // else after the settle
  bool shadow = false;            // the back layer was hidden on pick-up
};

class NailTool : public DisplayObject {
 public:
  std::string tool_kind;
  int def_id = 0;
  float orig_x = 0, orig_y = 0;
  std::optional<int> sound_channel;
  // Written by the studio while the tool is handled.
  bool isFocus = false, can_drag = false;
  float offset_x = 0, offset_y = 0, orig_offset_x = 0, orig_offset_y = 0;
  std::optional<float> event_x, event_y;
  float last_x = 0, last_y = 0;
  // Where its working point was at the last move, on screen: how far a rub went.
  std::optional<platform::display::Vec2> rub_from;
  bool first_clean = false;
  std::weak_ptr<Nail> target_to_fix;

  bool parking() const { return fields.value("is_parking", false); }
  void set_parking(bool on) { fields["is_parking"] = on; }
  bool in_box() const { return fields.value("in_box", false); }
  NodePtr layer(const std::string& key) const;
  NodePtr group(const std::string& key) const;
  NodePtr item(const std::string& key) const;
  // action_point_1 .. 3, as far as the tool has them.
  std::vector<NodePtr> action_points() const;
  // Where the tool works on the screen: its first action point, else its origin.
  Vec2 position() const;

  // `callback` runs when the tool may follow the finger; `angle` is the fan angle.
  virtual void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle);
  virtual bool has_fix_rotation() const { return false; }
  // The rotation the angle asks for; `only_value` leaves the tool as it is.
  virtual double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) { return 0; }
  virtual void on_cleaning(bool active, int point = 1) {}
  virtual void on_park() {}
  // Goes home by itself into `group`; false for a tool that does not.
  virtual bool park(Node* group) { return false; }

 protected:
  // The lifted part's pick-up: a move and a turn that fix_rotation can aim anew.
  void lift(const NodePtr& part, double ms, float x, float y, double rotation, std::function<void()> done);
  void aim(double rotation);
  void return_home(Node* group, const HomeStyle& style);
  // The working sound unless one plays.
  void work_sound(const std::string& id);
  // Scrubbing: the sound with its 100 ms stop timer.
  void scrub_sound(bool active, const std::string& id);
  double lift_end_ = 0;
  NodePtr lift_part_;
  bool lifting_ = false;  // a lift whose turn has not begun yet
  double pending_rotation_ = 0;
};
using ToolPtr = std::shared_ptr<NailTool>;

// The fan angle of a tool at screen point p: seen from 100 below the middle
// of the screen's bottom edge, 0 straight up, clockwise, 0 up to 360.
double fan_angle(Vec2 p);

// --- step 1 and 2 ------------------------------------------------------------------------

std::shared_ptr<NailTool> new_soap_stand(ToolParams p);

class Soap : public NailTool {
 public:
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  bool park(Node* group) override;
  void on_cleaning(bool active, int point = 1) override;
  bool foaming = false;
};
std::shared_ptr<Soap> new_soap(ToolParams p);

class CottonPads : public NailTool {
 public:
  bool bouncing = false;
  void bounce(bool only_when_still = false);
  // Where the top pad lies on the screen.
  Vec2 top_pad() const;
};
std::shared_ptr<CottonPads> new_cotton_pads(ToolParams p);

class CottonPad : public NailTool {
 public:
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  void on_cleaning(bool active, int point = 1) override;
  double dirt() const;
};
std::shared_ptr<CottonPad> new_cotton_pad(ToolParams p);

class LiquidSoap : public NailTool {
 public:
  int side = 0;  // 0 until a side is chosen
  bool pumping = false;
  void tilt(bool on);
  bool has_fix_rotation() const override { return true; }
  double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) override;
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  void pump(bool on);
  void on_cleaning(bool active, int point = 1) override;
  bool park(Node* group) override;

 private:
  std::shared_ptr<std::function<void()>> pump_stroke_;
};
std::shared_ptr<LiquidSoap> new_liquid_soap(ToolParams p);

class CottonSticks : public NailTool {
 public:
  void show_stick(bool visible, int id);

 private:
  NodePtr popping_;
};
std::shared_ptr<CottonSticks> new_cotton_sticks(ToolParams p);

class CottonStick : public NailTool {
 public:
  bool has_fix_rotation() const override { return true; }
  double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) override;
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  void on_park() override;
  void on_cleaning(bool active, int point = 1) override;
  double dirt(int end) const;
};
std::shared_ptr<CottonStick> new_cotton_stick(ToolParams p);

// --- step 3 --------------------------------------------------------------------------------

class CareTool : public NailTool {
 public:
  float grab_x = 0, grab_y = 0;
  int particle_delay_counter = 0;
  int dust_bursts = 0;  // bursts thrown so far
  float last_dust_y = 0;
  float lift_side = 1;  // the side the tool takes when its lift ends
  bool has_fix_rotation() const override { return true; }
  double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) override;
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  bool park(Node* group) override;
  void grind(bool active, int point = 1);
  void on_cleaning(bool active, int point = 1) override;
  float side() const;  // the `tool` group's x scale
};
std::shared_ptr<CareTool> new_tool(ToolParams p);

// --- step 4 and 5 --------------------------------------------------------------------------

class PolishBottle;
class PolishBrush : public NailTool {
 public:
  std::weak_ptr<Node> rest, dip;  // the bottle's front and middle layers
  int particles_cntr = 0;
  int bursts = 0;
  void open(bool on);
  bool has_fix_rotation() const override { return true; }
  double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) override;
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  void on_park() override;
  void on_parked(std::function<void()> callback);
  void particles();
};

class PolishBottle : public NailTool {
 public:
  std::shared_ptr<PolishBrush> brush() const;
  void open(bool on);
  using NailTool::park;
  // Brings a released brush back in; `now` puts it in at once.
  void park(const std::shared_ptr<PolishBrush>& brush, bool now = false);
};
std::shared_ptr<PolishBottle> new_nail_polish(ToolParams p);

class Glitter : public NailTool {
 public:
  bool tilted = false, can_apply_glitter = false;
  int particle_delay_counter = 0;
  int bursts = 0;
  float curr_xScale = 1;
  int side = 0;
  bool has_fix_rotation() const override { return true; }
  double fix_rotation(double angle, bool only_value, float x, float y, bool force = false) override;
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
  bool start(bool active);
  void on_cleaning(bool active, int point = 1) override { start(active); }
  bool park(Node* group) override;
};
std::shared_ptr<Glitter> new_glitter(ToolParams p);

class Sticker : public NailTool {
 public:
  void on_pick_up(float x, float y, std::function<void()> callback, std::optional<double> angle) override;
};
std::shared_ptr<Sticker> new_sticker(ToolParams p);

class Stickers : public NailTool {
 public:
  std::shared_ptr<Sticker> slot(const std::string& idx) const;
  using NailTool::park;
  // Flies a sticker that was dragged out back to its slot.
  void park(const std::shared_ptr<Sticker>& sticker, std::function<void()> callback);
  void show_sticker(bool visible, const std::string& slot, bool animate = false);

 private:
  NodePtr popping_;
};
std::shared_ptr<Stickers> new_stickers(ToolParams p);

// How long a sticker flies back from `distance` points away: 100 ln(d) ms,
// never less than nothing.
double sticker_return_ms(double distance);

// --- the constructor table ------------------------------------------------------------------

using ToolCreator = std::function<ToolPtr(ToolParams)>;
const std::map<std::string, ToolCreator>& nail_tool_creators();
// The constructor of that name; empty (and a debug line) for a name the table lacks.
ToolCreator nail_tool_creator(const std::string& name);

}  // namespace spa_nail
