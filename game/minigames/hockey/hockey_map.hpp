#pragma once
// The air hockey rink: ten wall layouts, one quarter outline mirrored into
// the four quarters of the screen and drawn in the two players' colours, the
// invisible goal sensors and striker blockers, the decorations and the glow
// of a hit wall or a scored goal. Also the match state the rink and the match
// share (scores, colours, the chosen layout).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_air_hockey {

using lib_object::NodePtr;
using platform::display::Vec2;

inline constexpr const char* kFolder = "images/minigames/minigame_air_hockey/";

// Wall widths: multiples of the unit 2.25.
inline constexpr float kCoreWidth = 10.6875f, kGlowWidth = 56.25f, kEndLength = 9, kGlowEndLength = 20.7f;
// The wall body's thickness.
inline constexpr float kWallThickness = 2 * kCoreWidth / 2.2f;

// A layout point: a, a share of gy from a side line towards the centre; b, a
// share of gx from an end line towards the centre line.
struct LayoutPoint {
  float a, b;
};
struct Layout {
  int number;
  std::vector<LayoutPoint> points;
  bool score_lowered;
  std::vector<Vec2> patrol;  // offsets from the computer's home: x share of W, y share of H
};
// The ten layouts (index = number - 1).
const std::vector<Layout>& hockey_layouts_def();
const Layout& hockey_layout(int number);  // 1 to 10, else layout 1
// The layouts offered at a difficulty, in their stored order.
const std::vector<int>& layouts_for_difficulty(int difficulty);

// The screen's edges, the rink's margins and spans.
struct RinkLines {
  float left, right, top, bottom, W, H, cx, cy;
  float mx, my, gx, gy;
};
RinkLines rink_lines();
// The quarters in the order their walls are built.
inline const char* const kQuarters[4] = {"down_left", "down_right", "top_left", "top_right"};
Vec2 mirror_point(const RinkLines& lines, float a, float b, const std::string& quarter);
// The rotation (degrees) that lays an upright image along the segment p -> q.
float get_angle_between_points(Vec2 p, Vec2 q);

struct Colour {
  float r = 1, g = 1, b = 1;
};

// What the module keeps for the running match.
struct MatchState {
  int player1_score = 0, player2_score = 0;
  std::string last_scorer;  // "player1", "player2" or ""
  bool paused = false;
  std::string mode = "single";
  int difficulty = 2;
  int layout = 1;
  float score_offset = 0;
  Colour colour1, colour2;
  std::vector<std::string> particles1, particles2;
  // The goal handler the rink's sensors call with their names.
  std::function<void(const std::string& sensor)> on_goal;
};
MatchState& match();

// The exposure flash of one image: up to `peak` in 100 ms, back in 200 ms,
// then the effect is gone; a new flash of the same name cancels the running
// one.
void flash(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& image, double peak);
// Scale 0.9 in 30 ms and back in 30 ms.
void squash(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& node);

class HockeyWall : public lib_object::DisplayObject {
 public:
  float length = 0;
  bool first = false, last = false;
  std::string owner;
  std::shared_ptr<lib_object::DisplayObject> line_on_top;
  void expose(const std::string& item, lib_object::DisplayObject* object = nullptr);
  // One end cap at content position (x, y), in the wall's parent.
  NodePtr create_edge_collider(float x, float y);
  void create(const Colour& colour);
  void on_contact(const platform::physics::Collision& c);
};
using WallPtr = std::shared_ptr<HockeyWall>;
// The top line and the wall.
std::pair<std::shared_ptr<lib_object::DisplayObject>, WallPtr> new_hockey_wall(float length, const Colour& colour,
                                                                               bool first, bool last,
                                                                               const std::string& owner);

class HockeyMap : public lib_object::DisplayObject {
 public:
  RinkLines lines{};
  int layout_number = 1;
  float score_offset = 0;
  std::map<std::string, std::vector<Vec2>> points;
  void glow_decorations(const std::string& n);
  void create_decorations();
  void create_invisible_colliders();
  Vec2 mirror_point(float a, float b, const std::string& quarter) const;
  void create_points();
  void create_lines(const std::vector<Vec2>& pts, const std::string& quarter, const Colour& colour,
                    const std::string& owner);
  void create_lines_for_each_corner();
  void create();
  // The layout the match's difficulty draws (uniform among those offered).
  static int choose_layout(int difficulty);
};
using MapPtr = std::shared_ptr<HockeyMap>;
// Reads the match's difficulty and colours; leaves the layout and the score
// offset in the match state.
MapPtr new_hockey_map();

}  // namespace minigame_air_hockey
