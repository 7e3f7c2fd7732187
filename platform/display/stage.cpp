/*
 * Fits a fixed content area into a window of any pixel size and converts points between the two.
 * Size changes go through resize, which derives scale, visible area, origin and image suffix
 * together from the stored sizes. The tree root and these metrics live in one shared stage.
 */
#include "platform/display/stage.hpp"

#include <algorithm>

namespace platform::display {

Stage::Stage() : root_(std::make_shared<Node>(Node::Kind::Group)) {
  root_->name = "stage";
  resize(480, 320);
}

void Stage::resize(int pw, int ph) {
  // At least one pixel a side keeps the scale above zero for the divisions below. A 960x480 window
  // over 480x320 content gives scale 1.5, a 640x320 visible area and origin (-80, 0).
  metrics_.pixelWidth = std::max(1, pw);
  metrics_.pixelHeight = std::max(1, ph);
  float sx = metrics_.pixelWidth / metrics_.contentWidth;
  float sy = metrics_.pixelHeight / metrics_.contentHeight;
  metrics_.scale = std::min(sx, sy);  // letterbox: the content fits whole
  metrics_.actualContentWidth = metrics_.pixelWidth / metrics_.scale;
  metrics_.actualContentHeight = metrics_.pixelHeight / metrics_.scale;
  metrics_.screenOriginX = -(metrics_.actualContentWidth - metrics_.contentWidth) / 2;
  metrics_.screenOriginY = -(metrics_.actualContentHeight - metrics_.contentHeight) / 2;
  metrics_.suffix = suffix_for(suffixes_, metrics_.scale);
}

void Stage::set_image_suffixes(SuffixTable table) {
  suffixes_ = std::move(table);
  // Textures already cached keep their variant, as the cache key holds no suffix.
  metrics_.suffix = suffix_for(suffixes_, metrics_.scale);
}

std::string Stage::suffix_for(const SuffixTable& table, double scale) {
  std::string chosen;
  double best = -1;
  // Table order matters only for equal thresholds, where the first wins.
  for (const auto& [suffix, from] : table)
    if (scale >= from && from > best) {
      chosen = suffix;
      best = from;
    }
  return chosen;
}

void Stage::set_content_size(float w, float h) {
  metrics_.contentWidth = w;
  metrics_.contentHeight = h;
  resize(metrics_.pixelWidth, metrics_.pixelHeight);
}

// Lasts until the next resize, which computes the centred origin again.
void Stage::set_screen_origin(float x, float y) {
  metrics_.screenOriginX = x;
  metrics_.screenOriginY = y;
}

void Stage::set_safe_insets(Insets insets) { metrics_.safe = insets; }

// Derives the centred origin afresh, so set_screen_origin does not shift the mapping.
Vec2 Stage::pixel_to_content(float px, float py) const {
  // The content area is centred; screen origin is where pixel (0,0) lands.
  float ox = -(metrics_.actualContentWidth - metrics_.contentWidth) / 2;
  float oy = -(metrics_.actualContentHeight - metrics_.contentHeight) / 2;
  return {px / metrics_.scale + ox, py / metrics_.scale + oy};
}

Vec2 Stage::content_to_pixel(float cx, float cy) const {
  float ox = -(metrics_.actualContentWidth - metrics_.contentWidth) / 2;
  float oy = -(metrics_.actualContentHeight - metrics_.contentHeight) / 2;
  return {(cx - ox) * metrics_.scale, (cy - oy) * metrics_.scale};
}

// Everything goes back to a fresh stage's, the content area too: a test that
// set up another screen must not hand it to the next one.
void Stage::reset() {
  root_->remove_children();
  root_->clear_listeners();
  metrics_ = Metrics{};
  // Cleared before resize, which picks the suffix from this table.
  suffixes_.clear();
  resize(metrics_.pixelWidth, metrics_.pixelHeight);
}

Stage& stage() {
  static Stage s;
  return s;
}

}  // namespace platform::display
