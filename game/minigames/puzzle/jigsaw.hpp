#pragma once
// The jigsaw piece engine: one picture cut into a grid of interlocking
// pieces (shapes chosen so that every shared edge is a knob against a hole,
// cut by masks from one texture), flown together, scattered off the board,
// dragged back by the player and snapped home, with a callback per placed
// piece and one for the finished puzzle. One puzzle at a time, kept here;
// the owner hands it a group, pauses it and removes it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace jigsaw {

using platform::display::NodePtr;

// Edge codes in the order top, right, bottom, left: 0 flat, +1 knob, -1 hole.
using Edges = std::array<int, 4>;

struct PieceImage {
  const char* image;  // outline; the mask and shadow share its suffix
  float width, height, shadow_width, shadow_height;
  Edges base;
};
// Rows 1..15 (index 0 is row 1).
const std::array<PieceImage, 15>& piece_images();
std::string mask_file(int img);
std::string shadow_file(int img);
inline constexpr const char* kFolder = "images/minigames/minigame_jigsaw/";

struct Variant {
  const char* name;
  int img, rot, sca_x, sca_y;
  Edges shape;
};
struct ShapeClass {
  const char* name;
  std::vector<Variant> variants;
};
const std::vector<ShapeClass>& shape_classes();
const ShapeClass* shape_class(const std::string& name);
// The class of a cell (row and column from 1).
std::string class_of(int row, int col, int cnt_x, int cnt_y);
// Base edges mirrored (sca -1) and then turned clockwise by rot degrees.
Edges transform_edges(const Edges& base, int rot, int sca_x, int sca_y);

struct Params {
  std::string image;
  float image_width = 0, image_height = 0;
  bool image_stretch = false;
  int cnt_x = 0, cnt_y = 0;
  float board_scale = 1;
  float tile_spacing = 0;
  float shuffled_scale = 1;
  bool over_images = false;
  std::optional<float> snap_distance;  // 80 x board_scale
  bool snap_back_to_shuffled = false;
  bool fix_on_snap = false;
  std::optional<float> start_x, start_y;  // the board centred
  bool shadows_on = false;
  float shadows_offset_x = 0, shadows_offset_y = 0;
  std::function<void()> callback;
  std::function<void(float x, float y)> score_callback;
  std::function<void()> win_callback;
  bool auto_create = false;
  bool preview = true;
  NodePtr group;
};

// Removes the previous puzzle, then sets this one up; false (nothing built)
// without parameters, with a grid narrower or lower than 2, without a
// picture, or with a declared picture size not above 0.
bool init(const std::optional<Params>& params);
void create();

struct ShuffleParams {
  std::string mode = "random";  // "random", "around", "aligned", "sides"
  std::vector<float> columns = {40, 80, 400, 440};
  std::optional<float> margin_top, margin_right, margin_bottom, margin_left;  // 120 x board_scale
  double time = 1000;
};
void shuffle(const ShuffleParams& params = {});
void solve(double time = 1000);
void toggle_preview();
void pause_reset(bool on);
void destroy_puzzle();
void destroy();

// The slots of the two laid-out modes on the rectangle L, T, R, B.
struct Point {
  float x = 0, y = 0;
};
std::vector<Point> aligned_slots(int n, float L, float T, float R, float B);
std::vector<Point> sides_slots(int n, const std::vector<float>& columns, float T, float B);
// A whole number drawn between lo and hi; the middle when the band is
// narrower than that.
float draw_between(float lo, float hi);

// What the puzzle holds now (tests, the minigame's report).
struct PieceView {
  int cnt = 0, row = 0, col = 0, img = 0;
  std::string variant;
  Edges shape{};
  float pos_x = 0, pos_y = 0, shuffled_x = 0, shuffled_y = 0;
  float width = 0, height = 0;  // on the board, unscaled
  bool is_solved = false, in_transition = false, draggable = false, focused = false;
  NodePtr tile;
};
std::vector<PieceView> pieces();
bool exists();
NodePtr root_group();
NodePtr preview_group();
// The frames of the picture: x, y, width, height in its declared units.
std::vector<std::array<float, 4>> frames();
float snap_distance();

}  // namespace jigsaw
