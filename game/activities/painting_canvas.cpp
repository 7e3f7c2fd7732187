/*
 * Keeps the easel's picture in layers: a live stroke becomes a recent element when the touch ends,
 * and the oldest recent elements are merged into one committed surface once there are more than
 * five. Touches run through draw_line to paint_segment or stamp_segment, which hand their dots to
 * paint_into. The eraser works straight on the committed surface, so its undo goes through
 * temporary image files. After reset_scene a base image lies over the other layers and must be
 * committed before anything new is painted. Positions inside the picture are measured from its
 * centre.
 */
#include "game/activities/painting_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/state_env.hpp"
#include "platform/app/loop.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/render/renderer.hpp"

namespace activities {

namespace pd = platform::display;
namespace fs = platform::fs;

namespace {

const std::string kCanvasDir = "images/home/art_room/drawing/";

void canvas_debug(const std::string& m) { display_host::debug("HOME_GALLERY_DRAWING", m); }

std::string temp_name(int k) { return "gallery_tmp_snapshot" + std::to_string(k) + ".png"; }

bool renderer_capture(const pd::Node& node, const std::string& path) {
  auto* loop = platform::app::current();
  if (!loop) return false;
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!loop->renderer().capture(node, rgba, w, h)) return false;
  return pd::save_png(path, w, h, rgba);
}

// Brushes 4, 5 and 6 pick star, heart and dog; other numbers are clamped into that range. Colours
// from 28 up have image files of their own, so brush 5 with colour 29 gives "brush_heart_02.png",
// while lower colours share the plain image that stamp_segment tints.
std::string stamp_image(int brush, int colour) {
  const char* names[] = {"brush_star", "brush_heart", "brush_dog"};
  const std::string base = kCanvasDir + names[std::clamp(brush, 4, 6) - 4];
  return colour >= 28 ? base + "_0" + std::to_string(colour - 27) + ".png" : base + ".png";
}

}  // namespace

// The order of creation is the drawing order: paper, then the picture, and inside it the committed
// surface below the recent elements. The paper's offset of (-2, -6) is repeated in blank_sheet and
// save, so the three must change together.
PaintingCanvas::PaintingCanvas(lib_object::DisplayObject& owner, pd::Node& layer, float cx, float cy)
    : owner_(owner), cx_(cx), cy_(cy) {
  capture = renderer_capture;
  paper_ = pd::new_image(&layer, kCanvasDir + "easel_bg.png", 285, 360);
  paper_->x = cx - 2;
  paper_->y = cy - 6;
  paper_->name = "drawing_paper";
  picture_ = pd::new_container(&layer, kWidth, kHeight);
  picture_->x = cx;
  picture_->y = cy;
  picture_->name = "drawing_picture";
  committed_ = pd::new_snapshot(picture_.get(), kWidth, kHeight);
  committed_->name = "committed_picture";
  recent_ = pd::new_group(picture_.get());
  recent_->name = "recent_elements";
}

std::size_t PaintingCanvas::recent_count() const { return recent_->num_children(); }

// An empty argument leaves that flag as it is. The callback runs on each call, even when neither
// flag got a new value.
void PaintingCanvas::set_flags(std::optional<bool> undo, std::optional<bool> clear) {
  if (undo) undo_enabled = *undo;
  if (clear) clear_enabled = *clear;
  if (on_flags) on_flags();
}

// A stroke can only start inside the 300 by 300 square around the centre, but once drawing it goes
// on outside it. Points are kept even while outside, so a finger sliding in paints from its last
// position.
void PaintingCanvas::touch(const pd::TouchEvent& e) {
  const Pt p = to_canvas(e.x, e.y);
  last_touch_x = e.x;
  last_touch_y = e.y;
  const bool in_square = std::abs(p.x) <= 150 && std::abs(p.y) <= 150;
  if (e.phase == "began") {
    // Closes a stroke whose end never arrived, so that its layer is not lost when the next one
    // opens.
    finish_stroke();
    points_.clear();
    smoothed_.clear();
    points_.push_back(p);
    if (in_square) draw_line();
    return;
  }
  if (e.phase == "moved") {
    if (points_.empty()) return;
    const Pt last = points_.back();
    // Steps under 5 units, across plus down, are dropped: from (10, 10) to (12, 12) is 4 and adds
    // nothing, to (13, 12) is 5 and counts.
    if (std::abs(p.x - last.x) + std::abs(p.y - last.y) < 5) return;
    points_.push_back(p);
    if (in_square || drawing) draw_line();
    return;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return;
  // Must come before finish_stroke, which resets drawing. Passing true keeps the image written
  // before this eraser stroke as `previous`, the one undo_last paints back.
  if (drawing && brush == 2) write_temp_image(true);
  finish_stroke();
  points_.clear();
  smoothed_.clear();
  // The callback holds `this`, as do the other timers set on owner_, so the canvas must live as
  // long as they can fire.
  owner_.add_timer("saving_after_no_touch", 3000, [this](platform::anim::TimerEvent&) { write_temp_image(false); });
}

// The first call of a stroke opens it, and later calls only add the newest segment. A waiting
// clear or base image is settled before the layer is made, because both empty the surfaces the
// stroke will lie on.
void PaintingCanvas::draw_line() {
  if (!drawing) {
    changed = true;
    set_flags(true, std::nullopt);
    drawing = true;
    apply_pending_clear();
    if (brush == 2) {
      // The eraser paints into the committed surface alone, so the recent elements are merged into
      // it first; otherwise they would stay untouched above the erased part. It also leaves none
      // to undo singly, which is why undo_last turns to the temporary image.
      update_snapshot(0);
      eraser_undo = true;
    } else {
      stroke_ = pd::new_snapshot(nullptr, kWidth, kHeight);
      picture_->insert(static_cast<std::size_t>(recent_->index_in_parent() + 1), stroke_);
      stroke_->name = "stroke_layer";
      eraser_undo = false;
      // The transparency is set on the whole layer and not on each dot, so overlapping dots within
      // one stroke do not build up to a darker colour.
      if (brush == 3) stroke_->alpha = 0.5f;
      if (brush >= 4) grid_.emplace();
    }
  }
  if (brush >= 4) {
    if (stamp_draws(points_)) stamp_segment();
  } else {
    paint_segment();
  }
}

// An eraser stroke leaves stroke_ empty, which sends its dots to the committed surface; the other
// brushes have their own layer by now.
void PaintingCanvas::paint_into(const NodePtr& dot) {
  auto target = stroke_ ? stroke_ : committed_;
  target->canvas->insert(dot);
  target->invalidate_canvas();
}

// Paints the stretch between the two newest points, or the point itself after a tap. dot_walk
// supplies the smoothed positions and extends smoothed_, so `before` has to be read ahead of that
// call. The step count n repeats dot_walk's formula and must stay equal to it, or the rainbow's
// hue would advance at another pace than the dots.
void PaintingCanvas::paint_segment() {
  const Pt c = points_.back();
  const Pt p = points_.size() >= 2 ? points_[points_.size() - 2] : c;
  const float d = std::abs(p.x - c.x) + std::abs(p.y - c.y);
  const int n = std::max(1, static_cast<int>(std::ceil(d / (size / 35.f + 1))));
  const bool rainbow = colour == 30 && brush != 2;
  Pt before = smoothed_.size() >= 2 ? smoothed_[smoothed_.size() - 2] : p;
  const auto dots = dot_walk(p, c, size, smoothed_, rainbow && points_.size() == 2);
  for (const Pt& s : dots) {
    NodePtr dot;
    if (rainbow && points_.size() == 1) {
      auto img = pd::new_image(nullptr, kCanvasDir + "rainbow.png", static_cast<float>(size - 1), static_cast<float>(size - 1));
      img->remove_self();
      utils::ThumbMaskOptions o;
      o.scale = (size - 1) / 224.0;
      utils::set_thumb_mask(img, kCanvasDir + "circle_mask", o);
      dot = img;
    } else if (brush == 2) {
      // A platform stand-in: a masked dot's soft rim half-erases this renderer's paint-once surface into a grey
      // ring, so the eraser's dot is a plain disc of the same diameter.
      auto disc = std::make_shared<pd::Circle>(size / 2.f);
      disc->blend = pd::BlendMode::Erase;
      dot = disc;
    } else {
      // A square of the brush size in the dot's paint, cut round by the brush mask.
      auto square = pd::new_rect(nullptr, 0, 0, static_cast<float>(size), static_cast<float>(size));
      square->remove_self();
      if (colour == 28 || colour == 29) {
        const auto [first, second] = palette_gradient(colour);
        square->fill.type = pd::Paint::Type::Gradient;
        square->fill.color = first;
        square->fill.color2 = second;
        square->fill.direction = "down";
        // Turns the gradient with the direction of travel from the dot before: moving right gives
        // a = 0 and rotation 360, moving down gives a = 90 and rotation 270. Two dots on one spot
        // count as moving right.
        const double a = std::fmod(std::atan2(s.y - before.y, s.x - before.x) * 180 / M_PI + 360, 360);
        square->rotation = static_cast<float>(360 - a);
      } else if (rainbow) {
        // Each dot adds its share of the segment, and half the sum is the hue, so the colours
        // repeat after 720 units. For a segment of 20 units in 13 steps a dot adds about 1.54
        // units, or 0.77 degrees. The sum is not reset between strokes, so a new stroke takes up
        // the hue where the last one stopped.
        rainbow_length_ += std::abs((c.x - p.x) / n) + std::abs((c.y - p.y) / n);
        square->fill = pd::Paint::solid(hue_colour(std::fmod(rainbow_length_ / 2, 360)));
      } else {
        square->fill = pd::Paint::solid(palette_colour(colour));
      }
      utils::ThumbMaskOptions o;
      o.scale = size / 224.0;
      utils::set_thumb_mask(square, kCanvasDir + "circle_mask", o);
      dot = square;
    }
    dot->x = s.x;
    dot->y = s.y;
    before = s;
    paint_into(dot);
  }
}

// Walks the newest segment in wider steps than the dots and tries one stamp at each. With size 48
// a step is at most 5.8 units, so 40 units make 7 tries; a try that finds no room is skipped.
void PaintingCanvas::stamp_segment() {
  if (!grid_) grid_.emplace();
  const Pt c = points_.back();
  const Pt p = points_.size() >= 2 ? points_[points_.size() - 2] : c;
  const float d = std::abs(p.x - c.x) + std::abs(p.y - c.y);
  const float f = std::max(static_cast<float>(size), 10.f);
  const int n = std::max(1, static_cast<int>(std::ceil(d / (size / 10.f + 1))));
  auto random = [](int a, int b) { return state_env::random_int(a, b); };
  for (int k = 1; k <= n; ++k) {
    // The grid counts from a corner and the picture from its centre, hence the 150 added here and
    // taken off again when the stamp is placed.
    const Pt g{p.x + k * (c.x - p.x) / n + 150, p.y + k * (c.y - p.y) / n + 150};
    if (g.x <= 0 || g.x >= 300 || g.y <= 0 || g.y >= 300) continue;
    // A tap gives the largest stamp and a moving finger 20 to 35 percent of f: for size 48 that is
    // 16.8 against 9.6 to 16.8.
    const float s = points_.size() == 1 ? 0.35f * f : f * random(20, 35) / 100.f;
    const auto at = place_stamp(*grid_, g, f, s, random);
    if (!at) continue;
    auto img = pd::new_image(nullptr, stamp_image(brush, colour), s, s);
    img->remove_self();
    if (colour <= 27) img->tint = palette_colour(colour);
    img->alpha = random(60, 100) / 100.f;
    img->rotation = static_cast<float>(random(1, 360));
    img->x = at->x - 150;
    img->y = at->y - 150;
    // Stores the stamp's width at its centre, which place_stamp reads to keep later stamps of this
    // stroke from overlapping it. The grid starts empty with each stroke, so separate strokes may
    // cover each other.
    grid_->set(static_cast<int>(at->x), static_cast<int>(at->y), s);
    paint_into(img);
  }
}

// Moves the live layer into the recent elements as the newest, then merges the oldest if that
// makes six. Without an open stroke it only enforces the limit, so it can be called at any time.
void PaintingCanvas::finish_stroke() {
  if (stroke_) {
    set_flags(true, true);
    recent_->insert(stroke_);
    stroke_.reset();
  }
  update_snapshot(5);
  drawing = false;
}

// Makes an image on the same pixels and leaves the original where it is, so a capture does not
// disturb the picture. Only snapshots and images can be copied; others give null, and merge then
// removes them without painting them.
NodePtr PaintingCanvas::copy_of(const NodePtr& element) const {
  std::shared_ptr<pd::Image> img;
  if (auto snap = std::dynamic_pointer_cast<pd::Snapshot>(element)) {
    img = std::make_shared<pd::Image>(snap->target(), kWidth, kHeight);
  } else if (auto src = std::dynamic_pointer_cast<pd::Image>(element)) {
    img = std::make_shared<pd::Image>(src->texture(), src->width(), src->height());
    img->xScale = src->xScale;
    img->yScale = src->yScale;
    img->rotation = src->rotation;
    img->tint = src->tint;
    img->blend = src->blend;
  } else {
    return nullptr;
  }
  img->x = element->x;
  img->y = element->y;
  img->alpha = element->alpha;
  return img;
}

void PaintingCanvas::merge(const NodePtr& element) {
  if (auto copy = copy_of(element)) {
    committed_->canvas->insert(copy);
    committed_->invalidate_canvas();
  }
  element->remove_self();
}

// Merges from the oldest on, which keeps the stacking order: what was lower is painted first. With
// limit 0 nothing is left to undo singly; with `drop` the surplus is thrown away unpainted.
void PaintingCanvas::update_snapshot(std::size_t limit, bool drop) {
  while (recent_->num_children() > limit) {
    NodePtr oldest = recent_->children().front();
    if (drop) oldest->remove_self();
    else merge(oldest);
  }
}

void PaintingCanvas::remove_recent() { recent_->remove_children(); }

// At 285 by 360 the sheet overlaps the 267 by 255 picture on each side even with its offset, so it
// hides whatever lies below. A clear can therefore be an ordinary recent element, and removing it
// brings the old picture back.
NodePtr PaintingCanvas::blank_sheet() const {
  auto sheet = pd::new_image(nullptr, kCanvasDir + "easel_bg.png", 285, 360);
  sheet->remove_self();
  sheet->x = -2;
  sheet->y = -6;
  sheet->name = "blank_sheet";
  return sheet;
}

// The base image already shows the whole picture, so it replaces the content of the layers under
// it instead of being added to them. Does nothing once the base has been committed.
void PaintingCanvas::commit_base_image() {
  if (!base_) return;
  remove_recent();
  committed_->canvas->remove_children();
  committed_->invalidate();
  if (auto copy = copy_of(base_)) {
    committed_->canvas->insert(copy);
    committed_->invalidate_canvas();
  }
  base_->remove_self();
  base_ = nullptr;
}

void PaintingCanvas::apply_pending_clear() {
  if (pending_clear) {
    // Merged and then emptied: nothing of the old picture stays.
    remove_recent();
    committed_->canvas->remove_children();
    committed_->invalidate();
    recent_->insert(blank_sheet());
    pending_clear = false;
  }
  commit_base_image();
}

// Only covers the picture with a blank sheet, so undo can still lift it. The old content is
// dropped when the next stroke or sticker runs apply_pending_clear. The clear flag is switched off
// last because finish_stroke may switch it on.
void PaintingCanvas::clear_picture() {
  set_flags(true, std::nullopt);
  finish_stroke();
  commit_base_image();
  owner_.add_timer("clear_screen", 100, [this](platform::anim::TimerEvent&) {
    recent_->insert(blank_sheet());
    update_snapshot(5);
  });
  pending_clear = true;
  set_flags(std::nullopt, false);
}

// The sticker node itself moves into the recent elements when its bounds overlap the picture;
// merely touching the edge is a miss, and it then stays with its parent.
bool PaintingCanvas::place_sticker(const NodePtr& sticker) {
  drawing = false;
  const pd::Bounds b = sticker->content_bounds();
  const bool overlaps = b.xMax > cx_ - kWidth / 2 && b.xMin < cx_ + kWidth / 2 && b.yMax > cy_ - kHeight / 2 &&
                        b.yMin < cy_ + kHeight / 2;
  if (!overlaps) return false;
  apply_pending_clear();
  // The position on screen is read before the insert, since afterwards the parent is another one,
  // and then converted so the sticker does not jump.
  const pd::Vec2 at = sticker->parent() ? sticker->parent()->local_to_content(sticker->x, sticker->y) : pd::Vec2{sticker->x, sticker->y};
  const pd::Vec2 local = recent_->content_to_local(at.x, at.y);
  recent_->insert(sticker);
  sticker->x = local.x;
  sticker->y = local.y;
  update_snapshot(5);
  changed = true;
  set_flags(true, true);
  return true;
}

// Removes the newest recent element, or with none left paints the earlier temporary image over the
// committed surface to take back an eraser stroke. Undo stays enabled only while an element
// remains: from 2 to 1 it stays on, from 1 to 0 it goes off.
void PaintingCanvas::undo_last() {
  const std::size_t before = recent_count();
  if (before >= 1) {
    recent_->children().back()->remove_self();
    pending_clear = false;
  } else if (eraser_undo && previous && !fs::exists(temp_name(*previous), fs::Folder::Temporary)) {
    canvas_debug("the temporary image " + temp_name(*previous) + " is missing; the eraser stroke stays");
  } else if (eraser_undo && previous) {
    const std::string name = temp_name(*previous);
    pd::release_texture(name, pd::BaseDir::Temporary);
    auto img = std::make_shared<pd::Image>(pd::load_texture(name, pd::BaseDir::Temporary), kWidth, kHeight);
    committed_->canvas->insert(img);
    committed_->invalidate_canvas();
    eraser_undo = false;
    owner_.add_timer("undo" + name, 1000, [name](platform::anim::TimerEvent&) { fs::remove(name, fs::Folder::Temporary); });
  }
  set_flags(before > 1, true);
  // Makes the restored picture `current`, so that the next eraser stroke takes it as its
  // `previous`.
  if (brush == 2) write_temp_image(false);
}

bool PaintingCanvas::capture_layers(const std::vector<NodePtr>& layers, const std::string& path) {
  auto grab = pd::new_snapshot(nullptr, kWidth, kHeight);
  grab->remove_self();
  for (const auto& l : layers)
    if (auto copy = l ? copy_of(l) : nullptr) grab->group->insert(copy);
  return capture && capture(*grab, path);
}

// The numbers move on at once, but the file is written by the timer. With images 3 and 3 as
// previous and current, an eraser stroke removes file 2 and leaves 3 and 4; a plain write leaves 4
// and 4. `layers` shares ownership of the nodes, so they last until the capture even if they leave
// the picture meanwhile.
void PaintingCanvas::write_temp_image(bool keep_previous) {
  if (previous && *previous > 1) fs::remove(temp_name(*previous - 1), fs::Folder::Temporary);
  const int k = ++temp_counter;
  std::vector<NodePtr> layers = {committed_};
  for (const auto& e : recent_->children()) layers.push_back(e);
  if (stroke_) layers.push_back(stroke_);
  if (base_) layers.push_back(base_);
  // A platform stand-in: this renderer paints into the paint-once surfaces when it draws a frame, so the capture
  // waits for the next frame, when what was painted this frame is in their pixels.
  owner_.add_timer("temp_image_" + std::to_string(k), 1, [this, k, layers](platform::anim::TimerEvent&) {
    auto path = fs::path_for(temp_name(k), fs::Folder::Temporary);
    if (!path || !capture_layers(layers, path->string())) canvas_debug("the temporary image " + temp_name(k) + " could not be written");
  });
  // Entry 0 is the painting counter, so the list needs it before a name is appended.
  if (!gallery.is_array() || gallery.empty()) gallery = Json::array({0});
  gallery.push_back(temp_name(k));
  write_gallery_list(gallery);
  if (keep_previous) previous = current;
  else previous = k;
  current = k;
}

// Drops a stroke in progress instead of keeping it; finished elements and the committed surface
// stay as they are.
void PaintingCanvas::suspend_canvas() {
  owner_.cancel_timer("saving_after_no_touch");
  if (stroke_) stroke_->remove_self();
  stroke_.reset();
  points_.clear();
  smoothed_.clear();
  drawing = false;
}

// Chooses what to show in this order: the current temporary image, the last painting of the
// gallery, a blank sheet. The committed surface keeps its old pixels under the base image until
// commit_base_image empties it.
void PaintingCanvas::reset_scene() {
  pending_clear = false;
  if (base_) base_->remove_self();
  base_ = nullptr;
  owner_.cancel_timer("saving_after_no_touch");
  set_flags(false, true);
  if (stroke_) stroke_->remove_self();
  stroke_.reset();
  const int n = home_rooms::gallery_counter(gallery, 1);
  NodePtr base;
  const bool temp_there = current && fs::exists(temp_name(*current), fs::Folder::Temporary);
  if (current && !temp_there) canvas_debug("the temporary image " + temp_name(*current) + " is missing; the picture starts from the last painting");
  const bool painting_there = n > 0 && fs::exists(home_rooms::gallery_file(1, n), fs::Folder::Documents);
  if (temp_there) {
    pd::release_texture(temp_name(*current), pd::BaseDir::Temporary);
    base = std::make_shared<pd::Image>(pd::load_texture(temp_name(*current), pd::BaseDir::Temporary), kWidth, kHeight);
  } else if (painting_there) {
    pd::release_texture(home_rooms::gallery_file(1, n), pd::BaseDir::Documents);
    base = std::make_shared<pd::Image>(pd::load_texture(home_rooms::gallery_file(1, n), pd::BaseDir::Documents), kWidth,
                                       kHeight);
  } else {
    if (n > 0) canvas_debug("the painting " + home_rooms::gallery_file(1, n) + " is missing; the picture starts blank");
    base = blank_sheet();
  }
  base->name = "base_image";
  picture_->insert(base);
  base_ = base;
  remove_recent();
}

// Puts paper, committed surface and recent elements together and writes them as a gallery
// painting. A stroke still open is not among the layers, so finish_stroke has to come first if it
// is to be seen.
std::optional<int> PaintingCanvas::save() {
  if (!changed && recent_count() == 0) {
    canvas_debug("nothing was painted; no painting is written");
    return std::nullopt;
  }
  commit_base_image();
  std::vector<NodePtr> layers = {paper_, committed_};
  for (const auto& e : recent_->children()) layers.push_back(e);
  // The paper sits off the picture's centre by (-2, -6).
  auto paper_copy = copy_of(paper_);
  // The callback uses locals by reference and so must run before this call returns. Its loop
  // starts at 1 because the paper goes in separately, with its offset measured from the picture's
  // centre.
  const auto n = home_rooms::save_gallery_painting(1, [&](const std::string& path) {
    auto grab = pd::new_snapshot(nullptr, kWidth, kHeight);
    grab->remove_self();
    paper_copy->x = -2;
    paper_copy->y = -6;
    grab->group->insert(paper_copy);
    for (std::size_t i = 1; i < layers.size(); ++i)
      if (auto copy = copy_of(layers[i])) grab->group->insert(copy);
    return capture && capture(*grab, path);
  });
  gallery = read_gallery_list();
  // Runs after the capture and also when the save failed: the recent elements become part of the
  // committed surface and can no longer be undone.
  update_snapshot(0);
  // Mended: a painting that could not be written is not reported as painted.
  if (!n) return std::nullopt;
  platform::input::bus().dispatch("daily_challenge", {{"task", "picture_painted"}});
  return n;
}

}  // namespace activities
