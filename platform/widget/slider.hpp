#pragma once
// A horizontal slider drawn from image-sheet frames: the two track ends, a
// stretched middle, a fill up to the handle, and the handle. Its value runs
// from 0 (left) to 100 (right). A touch that begins anywhere on the track
// moves the handle under the finger and keeps the finger until it lifts;
// the listener hears every phase with the value after it.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/shapes.hpp"

namespace platform::widget {

struct SliderFrames {
  int left = 3, middle = 1, right = 2, fill = 4, handle = 5;  // 1-based frames of the sheet
};

struct SliderEvent {
  std::string phase;  // "began", "moved", "ended", "cancelled"
  double value = 0;
};

class Slider : public display::Node {
 public:
  Slider(display::ImageSheetPtr sheet, SliderFrames frames, float width);
  std::function<void(const SliderEvent&)> on_event;

  double value() const { return value_; }
  // Clamped to 0..100; moves the handle and the fill, calls no listener.
  void set_value(double v);
  // The value a content point's x stands for along the track.
  double value_at(float content_x) const;
  float track_width() const { return width_; }
  // The handle's travel from the centre to either end.
  float travel() const { return width_ / 2 - 8; }
  bool touch(const display::TouchEvent& e);

 private:
  display::ImageSheetPtr sheet_;
  SliderFrames frames_;
  float width_;
  double value_ = 0;
  bool focused_ = false;
  display::NodePtr fill_, handle_;
  void layout();
};
using SliderPtr = std::shared_ptr<Slider>;

SliderPtr new_slider(display::Node* parent, display::ImageSheetPtr sheet, SliderFrames frames, float width);

}  // namespace platform::widget
