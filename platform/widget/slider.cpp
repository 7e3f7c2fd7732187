/*
 * Maps a position on a track to a value from 0 to 100 and back. A touch goes through value_at() to
 * set_value(), which stores the clamped value and has layout() place the handle and the fill; the
 * listener is told last. Both directions rest on travel() and must change together. new_slider()
 * makes the shared_ptr that touch() relies on.
 */
#include "platform/widget/slider.hpp"

#include <algorithm>

#include "platform/input/touch.hpp"

namespace platform::widget {

namespace {

// One frame of the sheet as an image of w x h points.
display::NodePtr frame_image(display::Node* parent, const display::ImageSheetPtr& sheet, int frame, float w, float h,
                             const std::string& name) {
  auto img = std::make_shared<display::Image>(sheet ? sheet->texture : nullptr, w, h);
  img->name = name;
  // Without a sheet, or with a frame number out of range, the image keeps its initial texture
  // coordinates. A frame at x 16, 8 wide, on a sheet 64 wide gives u0 0.25 and u1 0.375.
  if (sheet && frame >= 1 && frame <= static_cast<int>(sheet->frames.size())) {
    const auto& f = sheet->frames[frame - 1];
    const float sw = static_cast<float>(std::max(1, sheet->sheetWidth)),
                sh = static_cast<float>(std::max(1, sheet->sheetHeight));
    img->u0 = f.x / sw;
    img->v0 = f.y / sh;
    img->u1 = (f.x + f.w) / sw;
    img->v1 = (f.y + f.h) / sh;
  }
  display::adopt(parent, img);
  return img;
}

}  // namespace

// The width is at least 32, so the middle keeps 16 points and travel() is 8 or more, never a zero
// divisor.
Slider::Slider(display::ImageSheetPtr sheet, SliderFrames frames, float width)
    : display::Node(Kind::Group), sheet_(std::move(sheet)), frames_(frames), width_(std::max(width, 32.f)) {
  const float half = width_ / 2;
  auto l = frame_image(this, sheet_, frames_.left, 8, 15, "slider_left");
  l->x = -half + 4;
  auto m = frame_image(this, sheet_, frames_.middle, width_ - 16, 15, "slider_middle");
  m->x = 0;
  auto r = frame_image(this, sheet_, frames_.right, 8, 15, "slider_right");
  r->x = half - 4;
  fill_ = frame_image(this, sheet_, frames_.fill, 1, 15, "slider_fill");
  handle_ = frame_image(this, sheet_, frames_.handle, 15, 15, "slider_handle");
  // The whole track takes touches, between the frames too.
  auto area = display::new_rect(this, 0, 0, width_, 25);
  area->name = "slider_track";
  area->isVisible = false;
  area->isHitTestable = true;
  layout();
}

void Slider::layout() {
  // For width 216 travel() is 100: value 25 puts the handle at -50, and the fill runs there from
  // -100, 50 wide and centred at -75.
  const float hx = static_cast<float>(-travel() + value_ / 100 * 2 * travel());
  handle_->x = hx;
  const float left = -width_ / 2 + 8;
  const float w = std::max(1.f, hx - left);
  fill_->set_width(w);
  fill_->x = left + w / 2;
  // At value 0 the fill still has width 1, so it is hidden instead.
  fill_->isVisible = hx > left;
}

void Slider::set_value(double v) {
  value_ = std::clamp(v, 0.0, 100.0);
  layout();
}

double Slider::value_at(float content_x) const {
  const auto local = content_to_local(content_x, 0);
  return std::clamp(static_cast<double>((local.x + travel()) / (2 * travel()) * 100), 0.0, 100.0);
}

bool Slider::touch(const display::TouchEvent& e) {
  auto self = shared_from_this();
  if (e.phase == "began") {
    input::set_focus(self, e.id);
    focused_ = true;
  } else if (!focused_) {
    // Phases without a "began" before them are taken with no change and no event.
    return true;
  }
  set_value(value_at(e.x));
  if (e.phase == "ended" || e.phase == "cancelled") {
    input::set_focus(nullptr, e.id);
    focused_ = false;
  }
  if (on_event) on_event({e.phase, value_});
  return true;
}

SliderPtr new_slider(display::Node* parent, display::ImageSheetPtr sheet, SliderFrames frames, float width) {
  auto s = std::make_shared<Slider>(std::move(sheet), frames, width);
  std::weak_ptr<Slider> weak = s;
  s->add_touch_listener([weak](const display::TouchEvent& e) {
    auto sl = weak.lock();
    return sl ? sl->touch(e) : false;
  });
  display::adopt(parent, s);
  return s;
}

}  // namespace platform::widget
