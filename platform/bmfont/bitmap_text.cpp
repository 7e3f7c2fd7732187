/*
 * Lays a UTF-8 string out as positioned glyph cells and draws them as textured quads. Accepted
 * changes of text, font, size or alignment end in layout(), which rebuilds chars_, w_ and h_;
 * measuring, char_image() and draw_self() then read those. Positions are in points while the
 * font's metrics belong to kNativeSize, so the factor size_ / kNativeSize joins the two. Asking
 * the font for a glyph during layout may add it to the atlas, so drawing itself requests no
 * glyphs.
 */
#include "platform/bmfont/bitmap_text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "platform/text/utf8.hpp"

namespace platform::bmfont {
namespace {

using display::Color;
using display::Vec2;

void debug(const std::string& message) { log::debug("BMFONT", message); }

std::string shown(const std::string& text) {
  constexpr std::size_t kShown = 40;
  return "'" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "'";
}

Color text_colour(const Color& tint, bool grey) {
  if (!grey) return tint;
  // The weights sum to about 1, so white stays white; a pure red tint becomes a grey of 0.299.
  // Alpha is untouched.
  float l = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
  return {l, l, l, tint.a};
}

}  // namespace

BitmapText::BitmapText(std::string text, std::string font, float size) : Node(Kind::Custom), text_(std::move(text)) {
  face_ = get_font(font);
  font_ = face_->name();
  // set_size() lays out by itself when it accepts the size; a refused one leaves the default of
  // 16, which still needs a layout.
  if (!set_size(size)) layout();
}

void BitmapText::set_text(std::string text) {
  text_ = std::move(text);
  layout();
}

void BitmapText::set_font(const std::string& font) {
  face_ = get_font(font);
  font_ = face_->name();
  layout();
}

bool BitmapText::set_size(float size) {
  // Written as !(size > 0) so that NaN is refused too; isfinite() stops infinity.
  if (!(size > 0) || !std::isfinite(size)) {
    debug("ERROR: size " + std::to_string(size) + " for text " + shown(text_) + " is not above 0; keeping " +
          std::to_string(size_));
    return false;
  }
  size_ = size;
  layout();
  return true;
}

void BitmapText::set_align(const std::string& align) {
  if (align != "left" && align != "center" && align != "right") {
    debug("WARNING: alignment '" + align + "' is none of left, center, right; keeping " + align_);
    return;
  }
  align_ = align;
  layout();
}

float BitmapText::line_height() const { return face_->line_height() * size_ / kNativeSize; }

void BitmapText::layout() {
  // The characters are built anew, so offsets, scales, alpha and visibility set on them by an
  // animation are lost with each layout.
  chars_.clear();
  const float s = size_ / kNativeSize;
  const float lh = line_height();
  lines_ = 1;
  bool invalid = false, missing = false;
  std::vector<float> line_w{0};
  float pen = 0;
  for (std::size_t pos = 0; pos < text_.size();) {
    auto d = text::utf8::decode(text_, pos);
    std::string bytes = text_.substr(pos, d.size);
    pos += d.size;
    // The carriage return of a CR LF pair is dropped and the line feed makes the break, so the
    // pair counts once; a lone carriage return breaks the line as well.
    if (d.code == '\r' && pos < text_.size() && text_[pos] == '\n') continue;
    if (d.code == '\n' || d.code == '\r') {
      ++lines_;
      line_w.push_back(0);
      pen = 0;
      continue;
    }
    invalid = invalid || d.code == text::utf8::kInvalid;
    Char c;
    c.text = std::move(bytes);
    c.code = d.code;
    c.glyph = face_->glyph(d.code);
    missing = missing || c.glyph.missing;
    c.line = lines_ - 1;
    c.x = pen;
    c.y = c.line * lh;
    c.width = c.glyph.advance * s;
    pen += c.width;
    line_w.back() = pen;
    chars_.push_back(std::move(c));
  }
  if (invalid) debug("ERROR: text " + shown(text_) + " is not valid UTF-8; its bad bytes draw as the missing mark");
  // Raised here but not lowered: a later text without missing glyphs leaves the flag set.
  if (missing) set_missing_glyph_flag(true);
  w_ = *std::max_element(line_w.begin(), line_w.end());
  h_ = lines_ * lh;
  float k = align_ == "center" ? 0.5f : align_ == "right" ? 1.0f : 0.0f;
  // Shifting has to wait until the widest line is known. With w_ 100, a line of 60 moves by 20
  // when centred and by 40 when right-aligned.
  if (k > 0)
    for (Char& c : chars_) c.x += (w_ - line_w[static_cast<std::size_t>(c.line)]) * k;
}

float BitmapText::width() const { return w_; }
float BitmapText::height() const { return h_; }

bool BitmapText::own_bounds(display::Bounds& out) const {
  out = {0, 0, w_, h_};
  return true;
}

std::shared_ptr<display::Image> BitmapText::char_image(std::size_t i) const {
  if (i >= chars_.size()) return nullptr;
  const Char& c = chars_[i];
  const Glyph& g = c.glyph;
  if (g.w == 0 || g.h == 0) return nullptr;
  const float s = size_ / kNativeSize;
  const auto& tex = face_->page(g.page);
  auto img = std::make_shared<display::Image>(tex, g.w * s, g.h * s);
  img->u0 = static_cast<float>(g.x) / tex->width;
  img->v0 = static_cast<float>(g.y) / tex->height;
  img->u1 = static_cast<float>(g.x + g.w) / tex->width;
  img->v1 = static_cast<float>(g.y + g.h) / tex->height;
  img->anchorX = img->anchorY = 0;
  img->x = c.x + g.ox * s;
  // Half of the difference between line height and font height goes above the glyph, which centres
  // it in its line; draw_self() uses the same pad.
  img->y = c.y + ((face_->line_height() - face_->font_height()) / 2.0f + g.oy) * s;
  img->tint = text_colour(tint, greyscale);
  return img;
}

bool BitmapText::crop(double width) {
  const Config& cfg = config();
  if (!configured() || !cfg.crop) {
    debug("ERROR: crop of text " + shown(text_) + " before the bitmap fonts are configured; left as it is");
    return false;
  }
  const float s = size_ / kNativeSize;
  FontPtr face = face_;
  // Holds the font and scale by value, so measuring does not lean on this node while the
  // configured crop function runs.
  CharWidth char_width = [face, s](std::string_view ch) -> double {
    if (ch.empty()) return 0;
    return face->glyph(text::utf8::decode(ch, 0).code).advance * s;
  };
  set_text(cfg.crop(text_, width, char_width));
  return true;
}

void BitmapText::draw_self(display::DrawList& list, const display::Matrix& world, float alpha) const {
  if (chars_.empty()) return;
  const float s = size_ / kNativeSize;
  const float pad = (face_->line_height() - face_->font_height()) / 2.0f;
  const Vec2 off = anchor_offset();
  const Color base = text_colour(tint, greyscale);
  // Every character of a page goes into one call, so a text is one batch
  // whatever the node's effect.
  static thread_local std::vector<display::Vertex> verts;
  static thread_local std::vector<std::uint32_t> idx;
  // A call takes one texture, so a text whose characters span two pages makes two calls.
  for (std::size_t page = 0; page < face_->page_count(); ++page) {
    verts.clear();
    idx.clear();
    const auto& tex = face_->page(static_cast<int>(page));
    const float iw = 1.0f / tex->width, ih = 1.0f / tex->height;
    for (const Char& c : chars_) {
      const Glyph& g = c.glyph;
      if (!c.isVisible || g.w == 0 || g.page != static_cast<int>(page) || c.alpha <= 0) continue;
      float x0 = c.x + g.ox * s, y0 = c.y + (pad + g.oy) * s;
      float x1 = x0 + g.w * s, y1 = y0 + g.h * s;
      std::array<Vec2, 4> q{Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}};
      if (c.xScale != 1 || c.yScale != 1 || c.rotation != 0) {
        // Around the centre of the character's cell.
        float cx = c.x + c.width / 2, cy = c.y + line_height() / 2;
        // Corners are taken relative to the cell's centre, scaled and turned there, then moved to
        // the centre plus dx, dy, so the offset itself is not scaled.
        display::Matrix m = display::Matrix::make(cx + c.dx, cy + c.dy, c.rotation, c.xScale, c.yScale);
        for (Vec2& p : q) p = m.apply({p.x - cx, p.y - cy});
      } else if (c.dx != 0 || c.dy != 0) {
        for (Vec2& p : q) p = {p.x + c.dx, p.y + c.dy};
      }
      float a = base.a * alpha * c.alpha;
      auto first = static_cast<std::uint32_t>(verts.size());
      const float u0 = g.x * iw, v0 = g.y * ih, u1 = (g.x + g.w) * iw, v1 = (g.y + g.h) * ih;
      const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
      for (int k = 0; k < 4; ++k) {
        Vec2 p = world.apply({q[k].x + off.x, q[k].y + off.y});
        verts.push_back({p.x, p.y, uv[k][0], uv[k][1], base.r, base.g, base.b, a});
      }
      // Two triangles over the corners top left, bottom left, bottom right, top right; first
      // shifts them past the quads already in the batch.
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(first + k);
    }
    if (!idx.empty()) list.add_triangles(*this, tex, verts, idx);
  }
}

std::shared_ptr<BitmapText> new_bitmap_text(display::Node* parent, const std::string& text, float x, float y,
                                            const std::string& font, float size) {
  auto t = std::make_shared<BitmapText>(text, font, size);
  t->x = x;
  t->y = y;
  display::adopt(parent, t);
  return t;
}

}  // namespace platform::bmfont
