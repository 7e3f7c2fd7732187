#pragma once
// The stage: the root of the display tree and the content area. The game
// draws in a content area of contentWidth x contentHeight points (480 x 320,
// landscape), scaled to fit the window (letterbox) and centred.
#include <string>
#include <utility>
#include <vector>

#include "platform/display/node.hpp"

namespace platform::display {

struct Insets {
  float top = 0, bottom = 0, left = 0, right = 0;
};

struct Metrics {
  float contentWidth = 480, contentHeight = 320;
  int pixelWidth = 480, pixelHeight = 320;  // the window's drawable size
  float scale = 1;          // device pixels per content point
  float screenOriginX = 0;  // content coordinates of the screen's top-left (<= 0 when bars)
  float screenOriginY = 0;
  float actualContentWidth = 480, actualContentHeight = 320;  // whole screen in points
  Insets safe;              // safe-area insets in points (0 on desktop)
  // The image suffix the stage's table gives this scale ("" for the base images).
  std::string suffix;
  const char* image_suffix() const { return suffix.c_str(); }
  // What the screen shows wherever nothing is drawn.
  Color background{0, 0, 0, 1};
};

class Stage {
 public:
  Stage();
  Node& root() { return *root_; }
  const NodePtr& root_ptr() const { return root_; }
  const Metrics& metrics() const { return metrics_; }
  // Recomputes the letterbox for a window of w x h device pixels.
  void resize(int pixel_w, int pixel_h);
  void set_content_size(float w, float h);
  // The game may move the origin (clamping to a design area).
  void set_screen_origin(float x, float y);
  void set_safe_insets(Insets insets);
  void set_background(Color c) { metrics_.background = c; }
  // Suffixes of denser image files, each with the least device pixels per
  // point from which it is used; the highest one reached wins. Empty (the
  // start): base images only.
  using SuffixTable = std::vector<std::pair<std::string, double>>;
  void set_image_suffixes(SuffixTable table);
  static std::string suffix_for(const SuffixTable& table, double scale);
  // Window pixel -> content point, and back.
  Vec2 pixel_to_content(float px, float py) const;
  Vec2 content_to_pixel(float cx, float cy) const;
  // Empties the tree and restores the default content area and window (tests).
  void reset();

 private:
  NodePtr root_;
  Metrics metrics_;
  SuffixTable suffixes_;
};

Stage& stage();

}  // namespace platform::display
