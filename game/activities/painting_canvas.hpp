#pragma once
// The picture of the drawing easel: strokes of dots or stamps painted once
// into surfaces, up to five recent elements kept apart so they can be
// undone, clear, stickers, temporary images that carry the picture over a
// suspension, and the painting written into the gallery.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/activities/painting_rules.hpp"
#include "game/display/lib_object.hpp"
#include "platform/display/shapes.hpp"

namespace activities {

using platform::display::NodePtr;

class PaintingCanvas {
 public:
  static constexpr float kWidth = 267, kHeight = 255;

  // Builds the paper and the picture layers on `layer`, centred at (cx, cy);
  // timers go on `owner`.
  PaintingCanvas(lib_object::DisplayObject& owner, platform::display::Node& layer, float cx, float cy);

  // Inputs the easel sets.
  int brush = 1, colour = 27, size = 19;
  // State the easel shows or reads.
  bool drawing = false, changed = false, eraser_undo = false, pending_clear = false;
  bool undo_enabled = false, clear_enabled = true;
  float last_touch_x = 0, last_touch_y = 0;
  int temp_counter = 0;
  std::optional<int> current, previous;
  Json gallery = Json::array({0});
  std::function<void()> on_flags;  // undo or clear changed
  // Writes a node's pixels to a file path; the running game captures
  // through its renderer.
  std::function<bool(const platform::display::Node&, const std::string& path)> capture;

  void touch(const platform::display::TouchEvent& e);
  void finish_stroke();
  void update_snapshot(std::size_t limit = 5, bool drop = false);
  void commit_base_image();
  void apply_pending_clear();
  void clear_picture();
  // "placed" or "missed"; a placed sticker becomes the newest element.
  bool place_sticker(const NodePtr& sticker);
  void undo_last();
  void write_temp_image(bool keep_previous);
  void suspend_canvas();
  void reset_scene();
  // Only when something changed; the new counter, or nothing.
  std::optional<int> save();

  std::size_t recent_count() const;
  bool has_stroke_layer() const { return static_cast<bool>(stroke_); }
  std::size_t smoothed_count() const { return smoothed_.size(); }
  NodePtr picture() const { return picture_; }
  platform::display::Vec2 centre() const { return {cx_, cy_}; }

 private:
  lib_object::DisplayObject& owner_;
  float cx_, cy_;
  NodePtr paper_, picture_, recent_, base_;
  std::shared_ptr<platform::display::Snapshot> committed_, stroke_;
  std::vector<Pt> points_, smoothed_;
  std::optional<StampGrid> grid_;
  double rainbow_length_ = 0;

  Pt to_canvas(float x, float y) const { return {x - cx_, y - cy_}; }
  void set_flags(std::optional<bool> undo, std::optional<bool> clear);
  void draw_line();
  void paint_segment();
  void stamp_segment();
  void paint_into(const NodePtr& dot);
  NodePtr blank_sheet() const;
  // A still copy of an element for painting once or capturing.
  NodePtr copy_of(const NodePtr& element) const;
  void merge(const NodePtr& element);
  bool capture_layers(const std::vector<NodePtr>& layers, const std::string& path);
  void remove_recent();
};

}  // namespace activities
