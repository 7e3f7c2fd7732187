/*
 * Turns quads, images, rounded rectangles, circles, lines, polygons, text and sprites into quads
 * and triangles on a DrawList. A node factory builds the object, sets its position or points and
 * hands it to adopt(); drawing later runs through draw_self(), which lays out local points, shifts
 * most shapes by anchor_offset(), maps them through the world matrix and emits fill before stroke.
 * Text and sprites reuse the Quad path by writing the fill texture, size and texture coordinates
 * that Quad::draw_self() reads. Text is rasterised lazily, on the first measure or draw after a
 * change. Two process-wide stores are shared: the open font cache and the list of sprites that
 * update_sprites() advances.
 */
#include "platform/display/shapes.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/display/draw_list.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace platform::display {
namespace {
constexpr float kPi = 3.14159265358979f;

// Multiplies channel by channel, so a white tint leaves the paint as it is. The node's alpha
// scales the a channel alone; r, g and b are not premultiplied here.
Color mul(const Color& a, const Color& b, float alpha) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// Corner colours of a paint: top left, bottom left, bottom right, top right.
std::array<Color, 4> corner_colors(const Paint& p, const Color& tint, float alpha) {
  // The order must match the corner order in Quad::draw_self() and the lookups in paint_at(). For
  // "right" the left pair (indices 0 and 1) gets color and the right pair (2 and 3) gets color2.
  // An unknown direction falls through to "down".
  Color c1 = mul(p.color, tint, alpha);
  if (p.type != Paint::Type::Gradient) return {c1, c1, c1, c1};
  Color c2 = mul(p.color2, tint, alpha);
  if (p.direction == "up") return {c2, c1, c1, c2};
  if (p.direction == "right") return {c1, c1, c2, c2};
  if (p.direction == "left") return {c2, c2, c1, c1};
  return {c1, c2, c2, c1};  // "down"
}

// Draws each segment as its own untextured quad. Offsets are worked out in local space and then
// mapped through world, so the stroke scales and rotates with the node. A segment from (0,0) to
// (10,0) with width 4 has normal (0,2) and extension (2,0), giving corners (-2,2), (-2,-2),
// (12,-2) and (12,2).
void stroke_polyline(DrawList& list, const Node& node, const Matrix& world, const std::vector<Vec2>& pts,
                     bool closed, float width, const Color& col) {
  if (pts.size() < 2 || width <= 0) return;
  // A closed outline has one more segment, from the last point back to the first; the modulo below
  // supplies that wrap.
  std::size_t n = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Repeated points give a zero length, which would divide by zero in the normal.
    if (len <= 0) continue;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    // Extend each segment by half the width so joins close.
    float ex = dx / len * width / 2, ey = dy / len * width / 2;
    std::array<Vec2, 4> c{world.apply({a.x + nx - ex, a.y + ny - ey}), world.apply({a.x - nx - ex, a.y - ny - ey}),
                          world.apply({b.x - nx + ex, b.y - ny + ey}), world.apply({b.x + nx + ex, b.y + ny + ey})};
    list.add_quad(node, nullptr, c, 0, 0, 1, 1, col);
  }
}

// The paint's colour at a point of the box from `o`, w x h: the corner colours
// blended across it, so a gradient runs over any outline as over a rectangle.
Color paint_at(const std::array<Color, 4>& c, Vec2 p, Vec2 o, float w, float h) {
  // A box with no width or height pins that axis to 0 instead of dividing by zero. Clamping keeps
  // points just outside the box, as from rounding on a curve, at the edge colour.
  const float u = w > 0 ? std::clamp((p.x - o.x) / w, 0.f, 1.f) : 0, v = h > 0 ? std::clamp((p.y - o.y) / h, 0.f, 1.f) : 0;
  auto mix = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  // Blends along the top edge (corners 0 and 3), along the bottom edge (1 and 2), then between the
  // two by v. For a "down" gradient both top corners are color, so a point at half height gets the
  // even mix of the two colours whatever its x.
  return mix(mix(c[0], c[3], u), mix(c[1], c[2], u), v);
}

// A filled outline; its paint's corner colours span the box from `o`, w x h.
// An image paint spans the same box, scaled and offset as a quad's fill.
void fill_fan(DrawList& list, const Node& node, const Matrix& world, const std::vector<Vec2>& pts, Vec2 centre,
              const std::array<Color, 4>& cols, Vec2 o, float w, float h, const Paint* paint = nullptr) {
  if (pts.size() < 3) return;
  // An image paint whose texture is null is drawn as plain colour, with texture coordinates left
  // at 0.
  const bool textured = paint && paint->type == Paint::Type::Image && paint->texture;
  // Default scale and offset map the image once over the box, so wrapping is asked for only when
  // one of them differs.
  const bool repeat = textured && (paint->scaleX != 1 || paint->scaleY != 1 || paint->offsetX || paint->offsetY);
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  auto vertex = [&](Vec2 p) {
    const Vec2 q = world.apply(p);
    const Color col = paint_at(cols, p, o, w, h);
    float tu = 0, tv = 0;
    if (textured) {
      tu = w > 0 ? (p.x - o.x) / w : 0;
      tv = h > 0 ? (p.y - o.y) / h : 0;
      if (repeat) {
        // Dividing by the scale makes a smaller scale show more tiles: with scaleX 0.5, tu runs
        // from 0 to 2 across the box, which is two copies. A scale of 0 counts as 1 to avoid the
        // division by zero.
        tu = paint->offsetX + tu / (paint->scaleX == 0 ? 1 : paint->scaleX);
        tv = paint->offsetY + tv / (paint->scaleY == 0 ? 1 : paint->scaleY);
      }
    }
    v.push_back({q.x, q.y, tu, tv, col.r, col.g, col.b, col.a});
  };
  // The centre must go in first, because the index loop below uses vertex 0 as the hub and 1 to
  // pts.size() as the rim.
  vertex(centre);
  for (auto& p : pts) vertex(p);
  for (std::uint32_t i = 1; i <= pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    // The last rim point joins back to vertex 1, closing the fan. With 16 points the final
    // triangle is 0, 16, 1.
    idx.push_back(i == pts.size() ? 1 : i + 1);
  }
  list.add_triangles(node, textured ? paint->texture : nullptr, v, idx, repeat);
}

// Returns false and leaves out untouched when there are no points; callers use that to skip empty
// shapes.
bool bounds_of(const std::vector<Vec2>& pts, Bounds& out) {
  if (pts.empty()) return false;
  out = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (auto& p : pts) {
    out.xMin = std::min(out.xMin, p.x);
    out.yMin = std::min(out.yMin, p.y);
    out.xMax = std::max(out.xMax, p.x);
    out.yMax = std::max(out.yMax, p.y);
  }
  return true;
}

// Holds weak pointers so that being listed does not keep a sprite alive. Sprite::play() adds
// entries and update_sprites() removes the expired ones.
std::vector<std::weak_ptr<Sprite>>& sprites() {
  static std::vector<std::weak_ptr<Sprite>> s;
  return s;
}
}  // namespace

// ---------------------------------------------------------------- Quad

Quad::Quad(Kind kind, float w, float h) : Node(kind), w_(w), h_(h) {}

bool Quad::own_bounds(Bounds& out) const {
  out = {0, 0, w_, h_};
  return true;
}

void Quad::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  Vec2 off = anchor_offset();
  std::array<Vec2, 4> local{Vec2{0, 0}, Vec2{0, h_}, Vec2{w_, h_}, Vec2{w_, 0}};
  std::array<Vec2, 4> c;
  // path holds a per-corner offset added on top of the plain rectangle, so a corner can be dragged
  // without changing w_ or h_. own_bounds() ignores these offsets.
  for (int i = 0; i < 4; ++i) c[i] = world.apply({local[i].x + off.x + path[i].x, local[i].y + off.y + path[i].y});
  if (fill.type != Paint::Type::None) {
    auto cols = corner_colors(fill, tint, alpha);
    static const TexturePtr kUntextured;
    // The static null pointer lets both branches yield an lvalue of the same type, so tex binds to
    // a lasting object without copying the shared pointer.
    const TexturePtr& tex = fill.type == Paint::Type::Image || fill.texture ? fill.texture : kUntextured;
    float a0 = u0, b0 = v0, a1 = u1, b1 = v1;
    bool repeat = false;
    // A scaled or shifted image replaces the node's own u0 to v1 range. With scaleX 0.25 and
    // offsetX 0 the range becomes 0 to 4, so the image repeats four times across.
    if (fill.type == Paint::Type::Image && (fill.scaleX != 1 || fill.scaleY != 1 || fill.offsetX || fill.offsetY)) {
      repeat = true;
      a0 = fill.offsetX;
      b0 = fill.offsetY;
      a1 = a0 + 1 / (fill.scaleX == 0 ? 1 : fill.scaleX);
      b1 = b0 + 1 / (fill.scaleY == 0 ? 1 : fill.scaleY);
    }
    // One shared colour fits a single quad call. Differing corners need a colour per vertex, so
    // the same four points go out as two triangles, 0-1-2 and 0-2-3.
    if (cols[0] == cols[1] && cols[1] == cols[2] && cols[2] == cols[3]) {
      list.add_quad(*this, tex, c, a0, b0, a1, b1, cols[0], repeat);
    } else {
      std::vector<Vertex> v{{c[0].x, c[0].y, a0, b0, cols[0].r, cols[0].g, cols[0].b, cols[0].a},
                            {c[1].x, c[1].y, a0, b1, cols[1].r, cols[1].g, cols[1].b, cols[1].a},
                            {c[2].x, c[2].y, a1, b1, cols[2].r, cols[2].g, cols[2].b, cols[2].a},
                            {c[3].x, c[3].y, a1, b0, cols[3].r, cols[3].g, cols[3].b, cols[3].a}};
      list.add_triangles(*this, tex, v, {0, 1, 2, 0, 2, 3});
    }
  }
  if (strokeWidth > 0) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 4; ++i) pts.push_back({local[i].x + off.x + path[i].x, local[i].y + off.y + path[i].y});
    stroke_polyline(list, *this, world, pts, true, strokeWidth, mul(strokeColor, tint, alpha));
  }
}

std::optional<double> Quad::get_number(std::string_view key) const {
  // Matches "path.x1" to "path.y4": seven characters, the axis at index 5 and a one-based corner
  // digit at index 6. "path.x3" reads path[2].x, the bottom right corner. Other digits fall
  // through to the Node lookup.
  if (key.size() == 7 && key.substr(0, 5) == "path.") {
    int i = key[6] - '1';
    if (i >= 0 && i < 4) return key[5] == 'x' ? path[i].x : path[i].y;
  }
  if (key == "fill.x") return fill.offsetX;
  if (key == "fill.y") return fill.offsetY;
  if (key == "fill.scaleX") return fill.scaleX;
  if (key == "fill.scaleY") return fill.scaleY;
  return Node::get_number(key);
}

// Takes the same key names as get_number(), and returns true once the key is handled here. Values
// arrive as double and are narrowed to float.
bool Quad::set_number(std::string_view key, double v) {
  if (key.size() == 7 && key.substr(0, 5) == "path.") {
    int i = key[6] - '1';
    if (i >= 0 && i < 4 && (key[5] == 'x' || key[5] == 'y')) {
      (key[5] == 'x' ? path[i].x : path[i].y) = static_cast<float>(v);
      return true;
    }
  }
  if (key == "fill.x") { fill.offsetX = static_cast<float>(v); return true; }
  if (key == "fill.y") { fill.offsetY = static_cast<float>(v); return true; }
  if (key == "fill.scaleX") { fill.scaleX = static_cast<float>(v); return true; }
  if (key == "fill.scaleY") { fill.scaleY = static_cast<float>(v); return true; }
  return Node::set_number(key, v);
}

Image::Image(TexturePtr texture, float w, float h) : Quad(Kind::Image, w, h) {
  fill.type = Paint::Type::Image;
  fill.texture = std::move(texture);
}

std::shared_ptr<Image> new_image(Node* parent, const std::string& file, float w, float h, BaseDir base) {
  // The size passed along is the requested one, or 64 for a side that was not given.
  auto tex = load_texture(file, base, w > 0 ? static_cast<int>(w) : 64, h > 0 ? static_cast<int>(h) : 64);
  // A missing side is taken from the texture in content units, not pixels: 200 pixels at
  // pixel_scale 2 gives a width of 100. Each side is decided separately, so giving only one does
  // not keep the aspect ratio.
  if (w <= 0) w = tex->width / tex->pixel_scale;
  if (h <= 0) h = tex->height / tex->pixel_scale;
  auto img = std::make_shared<Image>(tex, w, h);
  adopt(parent, img);
  return img;
}

std::shared_ptr<Quad> new_rect(Node* parent, float x, float y, float w, float h) {
  auto r = std::make_shared<Quad>(Node::Kind::Rect, w, h);
  r->x = x;
  r->y = y;
  adopt(parent, r);
  return r;
}

void RoundedRect::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  Vec2 off = anchor_offset();
  // Half the shorter side is the largest radius at which the corner arcs do not overlap. A 100 x
  // 40 box with radius 30 is drawn with 20, so its short ends become half circles.
  float r = std::clamp(radius, 0.0f, std::min(w_, h_) / 2);
  std::vector<Vec2> pts;
  // Corners run top right, bottom right, bottom left, top left. Each arc starts at the angle where
  // the previous one stopped, so the points form one continuous outline and the straight sides
  // appear between arcs. Seven points at 15 degree steps cover 90 degrees, 28 points in all.
  const Vec2 centres[4] = {{w_ - r, r}, {w_ - r, h_ - r}, {r, h_ - r}, {r, r}};
  const float starts[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s <= 6; ++s) {
      float ang = (starts[k] + s * 15.0f) * kPi / 180;
      pts.push_back({centres[k].x + r * std::cos(ang) + off.x, centres[k].y + r * std::sin(ang) + off.y});
    }
  if (fill.type != Paint::Type::None)
    fill_fan(list, *this, world, pts, {w_ / 2 + off.x, h_ / 2 + off.y}, corner_colors(fill, tint, alpha), off, w_, h_, &fill);
  if (strokeWidth > 0) stroke_polyline(list, *this, world, pts, true, strokeWidth, mul(strokeColor, tint, alpha));
}

std::shared_ptr<RoundedRect> new_rounded_rect(Node* parent, float x, float y, float w, float h, float r) {
  auto n = std::make_shared<RoundedRect>(w, h, r);
  n->x = x;
  n->y = y;
  adopt(parent, n);
  return n;
}

// ---------------------------------------------------------------- Circle

bool Circle::own_bounds(Bounds& out) const {
  // The box starts at 0,0 and the centre sits at (radius, radius), which is why hits() and
  // draw_self() both add radius to the anchor offset.
  out = {0, 0, radius * 2, radius * 2};
  return true;
}

// Tests the true circle rather than its box, so the box corners do not count. Comparing squares
// avoids a square root; a point exactly on the edge is a hit.
bool Circle::hits(float cx, float cy) const {
  Vec2 p = content_to_local(cx, cy);
  Vec2 off = anchor_offset();
  float dx = p.x - (off.x + radius), dy = p.y - (off.y + radius);
  return dx * dx + dy * dy <= radius * radius;
}

void Circle::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  Vec2 off = anchor_offset();
  Vec2 c{off.x + radius, off.y + radius};
  // Larger circles get more segments, within limits: radius 10 gives 16, radius 50 gives 40 and
  // radius 200 gives 96. The count follows the local radius, not the scale in the world matrix.
  int seg = std::clamp(static_cast<int>(radius * 0.8f), 16, 96);
  std::vector<Vec2> pts;
  for (int i = 0; i < seg; ++i) {
    float a = 2 * kPi * i / seg;
    pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  if (fill.type != Paint::Type::None)
    fill_fan(list, *this, world, pts, c, corner_colors(fill, tint, alpha), off, 2 * radius, 2 * radius, &fill);
  if (strokeWidth > 0) stroke_polyline(list, *this, world, pts, true, strokeWidth, mul(strokeColor, tint, alpha));
}

std::optional<double> Circle::get_number(std::string_view key) const {
  if (key == "radius" || key == "path.radius") return radius;
  return Node::get_number(key);
}

bool Circle::set_number(std::string_view key, double v) {
  // Both spellings reach the same field. Bounds, hit test and drawing all read radius afresh, so
  // nothing else has to be updated.
  if (key == "radius" || key == "path.radius") {
    radius = static_cast<float>(v);
    return true;
  }
  return Node::set_number(key, v);
}

std::shared_ptr<Circle> new_circle(Node* parent, float x, float y, float r) {
  auto n = std::make_shared<Circle>(r);
  n->x = x;
  n->y = y;
  adopt(parent, n);
  return n;
}

// ---------------------------------------------------------------- Line

bool Line::own_bounds(Bounds& out) const { return bounds_of(points, out); }

void Line::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  // Points are used as given, without an anchor offset, and the line is left open, so three points
  // make two segments.
  stroke_polyline(list, *this, world, points, false, strokeWidth, mul(strokeColor, tint, alpha));
}

std::shared_ptr<Line> new_line(Node* parent, float x1, float y1, float x2, float y2) {
  auto n = std::make_shared<Line>();
  // The end points are already in the line's local space and x and y are not set here, so an
  // anchor of 0 fits points that are drawn unshifted.
  n->anchorX = n->anchorY = 0;
  n->points = {{x1, y1}, {x2, y2}};
  adopt(parent, n);
  return n;
}

// ---------------------------------------------------------------- Polygon

Polygon::Polygon(std::vector<Vec2> verts) : Node(Kind::Polygon) {
  // Vertices are given around any origin; the polygon is centred on its bounds.
  if (!verts.empty()) {
    float x0 = verts[0].x, x1 = x0, y0 = verts[0].y, y1 = y0;
    for (auto& v : verts) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
    }
    // Moves the middle of the bounding box to 0,0. Vertices (0,0), (10,0), (10,20) have their box
    // centre at (5,10) and become (-5,-10), (5,-10), (5,10). hits() and draw_self() rely on this
    // centring.
    for (auto& v : verts) v = {v.x - (x0 + x1) / 2, v.y - (y0 + y1) / 2};
  }
  vertices = std::move(verts);
}

bool Polygon::own_bounds(Bounds& out) const {
  if (!bounds_of(vertices, out)) return false;
  // Stored vertices run from minus half to plus half the size, while this reports a box starting
  // at 0,0 like the other shapes. Callers add half the size to bring the vertices into that box.
  out = {0, 0, out.width(), out.height()};
  return true;
}

bool Polygon::hits(float cx, float cy) const {
  Vec2 p = content_to_local(cx, cy);
  Bounds b;
  if (!own_bounds(b)) return false;
  Vec2 off = anchor_offset();
  // Local vertices are centred; shift by the anchor like the drawing does.
  float sx = off.x + b.width() / 2, sy = off.y + b.height() / 2;
  bool inside = false;
  for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
    float xi = vertices[i].x + sx, yi = vertices[i].y + sy, xj = vertices[j].x + sx, yj = vertices[j].y + sy;
    // Even-odd test: each edge that crosses the horizontal line through p to the right of p flips
    // the result. The first condition also rules out yj equal to yi, so the division cannot be by
    // zero.
    if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

void Polygon::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  Bounds b;
  if (!own_bounds(b)) return;
  Vec2 off = anchor_offset();
  float sx = off.x + b.width() / 2, sy = off.y + b.height() / 2;
  std::vector<Vec2> pts;
  // The fan hub is the mean of the vertices, not the middle of the box. For (-5,-10), (5,-10),
  // (5,10) the box centre lies on an edge, while the mean falls inside. The early return on empty
  // bounds keeps the divisor above zero.
  Vec2 c{0, 0};
  for (auto& v : vertices) {
    pts.push_back({v.x + sx, v.y + sy});
    c.x += v.x + sx;
    c.y += v.y + sy;
  }
  c.x /= pts.size();
  c.y /= pts.size();
  Bounds box;
  if (fill.type != Paint::Type::None && bounds_of(pts, box))
    fill_fan(list, *this, world, pts, c, corner_colors(fill, tint, alpha), {box.xMin, box.yMin}, box.width(), box.height(), &fill);
  if (strokeWidth > 0) stroke_polyline(list, *this, world, pts, true, strokeWidth, mul(strokeColor, tint, alpha));
}

std::shared_ptr<Polygon> new_polygon(Node* parent, float x, float y, std::vector<Vec2> vertices) {
  auto n = std::make_shared<Polygon>(std::move(vertices));
  n->x = x;
  n->y = y;
  adopt(parent, n);
  return n;
}

// ---------------------------------------------------------------- Text

namespace {
// System fonts the game asks for by name, and the installed faces that draw
// them (scripts/setup installs the packages).
const std::map<std::string, std::string, std::less<>>& system_fonts() {
  static const std::map<std::string, std::string, std::less<>> fonts{
      {"MikadoBold", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
  };
  return fonts;
}

std::string font_file(const std::string& name) {
  namespace fs = std::filesystem;
  // Passing an error code makes the file checks report false on failure instead of throwing.
  std::error_code ec;
  std::string assets = base_dir(BaseDir::Resource);
  // Search order: the game's own fonts folder with the name as given, then with each extension,
  // then the table of system fonts, and last a DejaVu face. An earlier match wins, so a bundled
  // file overrides a system one of the same name.
  for (const std::string& cand : {name, name + ".ttf", name + ".otf"}) {
    if (cand.empty()) continue;
    fs::path p = fs::path(assets) / "fonts" / cand;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  if (auto it = system_fonts().find(name); it != system_fonts().end() && fs::is_regular_file(it->second, ec))
    return it->second;
  std::string lower = name;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes of a UTF-8 name can be when char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool bold = lower.find("bold") != std::string::npos || lower.find("fredoka") != std::string::npos ||
              lower.find("mikado") != std::string::npos;
  // This path is returned without checking that it exists; open_font() logs the failure if it
  // cannot be opened.
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Open fonts live as long as the process; they are closed with the cache so
// nothing of them is left behind at exit.
struct FontCache {
  // Keyed by resolved file and pixel size, so two names that fall back to the same face share one
  // font. A null value records a failed open.
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache() {
    // Fonts must not be closed once SDL_ttf has been shut down, so the destructor then leaves them
    // alone.
    if (!TTF_WasInit()) return;
    for (auto& [key, font] : open)
      if (font) TTF_CloseFont(font);
  }
};

// Returns a font owned by the cache; callers must not close it. SDL_ttf is started on first use,
// and null means that either the library or the font could not be opened.
TTF_Font* open_font(const std::string& name, int px) {
  static FontCache cache;
  auto& fonts = cache.open;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::string file = font_file(name);
  auto key = std::make_pair(file, px);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), std::max(1, px));
  if (!f) log::debug("display", "ERROR: cannot open font '" + name + "' (" + file + ")");
  // Failures are stored too, so a missing font is looked up on disk and logged once per size
  // instead of on each call.
  fonts[key] = f;
  return f;
}
}  // namespace

Text::Text(std::string text, std::string font, float size)
    : Quad(Kind::Text, 0, 0), text_(std::move(text)), font_(std::move(font)), size_(size) {
  // Width and height start at 0 and are filled in by render(), so read them through width(),
  // height() or own_bounds(), which call it first.
  fill.type = Paint::Type::Image;
}

void Text::set_text(std::string text) {
  // Setting the same string again keeps the current texture and avoids rasterising.
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::set_font(std::string font, float size) {
  font_ = std::move(font);
  size_ = size;
  dirty_ = true;
}

void Text::set_wrap_width(float w) {
  wrap_ = w;
  dirty_ = true;
}

// Rebuilds the texture and size if something changed. It is const because measuring and drawing
// are const, so the inherited fill, w_ and h_ are written through const_cast.
void Text::render() const {
  if (!dirty_) return;
  dirty_ = false;
  auto* self = const_cast<Text*>(this);
  // Glyphs are rasterised at screen resolution and the size divided back afterwards. Size 20 at
  // scale 2 opens a 40 pixel font, and a 300 pixel wide result reports a width of 150. Scales
  // below 1 are raised to 1.
  float scale = std::max(1.0f, stage().metrics().scale);
  TTF_Font* f = open_font(font_, static_cast<int>(std::lround(size_ * scale)));
  if (!f || text_.empty()) {
    self->fill.texture.reset();
    tw_ = 0;
    // Empty text has no width but still the height of a line, so layout around it holds. Without a
    // font the nominal size stands in.
    th_ = f ? TTF_FontHeight(f) / scale : size_;
    self->w_ = tw_;
    self->h_ = th_;
    return;
  }
  // Rendered in white so that the fill colour and tint, multiplied in at draw time, decide the
  // final colour; recolouring needs no new texture.
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  // The single-line call does not break at newlines, so a newline takes the wrapped path even when
  // no wrap width is set. The wrap width is in content units and is scaled to pixels for SDL_ttf.
  bool multi = wrap_ > 0 || text_.find('\n') != std::string::npos;
  if (multi) {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    TTF_SetFontWrappedAlign(f, align == "center" ? TTF_WRAPPED_ALIGN_CENTER
                               : align == "right" ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_LEFT);
#endif
    s = TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), white,
                                       wrap_ > 0 ? static_cast<Uint32>(wrap_ * scale) : 0);
  } else {
    s = TTF_RenderUTF8_Blended(f, text_.c_str(), white);
  }
  if (!s) {
    log::debug("display", std::string("ERROR: cannot render text: ") + TTF_GetError());
    return;
  }
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return;
  std::vector<uint8_t> px(static_cast<size_t>(conv->w) * conv->h * 4);
  // Copied row by row because an SDL surface may pad its rows: pitch can exceed w * 4, while the
  // target buffer is tightly packed.
  for (int row = 0; row < conv->h; ++row)
    std::memcpy(px.data() + static_cast<size_t>(row) * conv->w * 4,
                static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(row) * conv->pitch,
                static_cast<size_t>(conv->w) * 4);
  auto tex = make_texture(conv->w, conv->h, std::move(px));
  tex->pixel_scale = scale;
  tw_ = conv->w / scale;
  th_ = conv->h / scale;
  SDL_FreeSurface(conv);
  self->fill.texture = tex;
  self->w_ = tw_;
  self->h_ = th_;
}

float Text::width() const {
  render();
  return tw_;
}

float Text::height() const {
  render();
  return th_;
}

bool Text::own_bounds(Bounds& out) const {
  render();
  out = {0, 0, tw_, th_};
  return true;
}

void Text::draw_self(DrawList& list, const Matrix& world, float alpha) const {
  // Rendering has to come first, since Quad::draw_self() takes the texture, size and anchor offset
  // from what it sets. Empty text has no texture and is skipped; otherwise a quad would still be
  // added.
  render();
  if (fill.texture) Quad::draw_self(list, world, alpha);
}

std::shared_ptr<Text> new_text(Node* parent, const std::string& text, float x, float y, const std::string& font,
                               float size) {
  auto n = std::make_shared<Text>(text, font, size);
  n->x = x;
  n->y = y;
  adopt(parent, n);
  return n;
}

float measure_text(const std::string& text, const std::string& font, float size) {
  // Measures at four times the size and divides back, so whole-pixel rounding counts for a
  // quarter: size 16 opens a 64 pixel font, and 130 pixels returns 32.5. Returns 0 if the font or
  // the measurement fails. No texture is made.
  TTF_Font* f = open_font(font, static_cast<int>(std::lround(size * 4)));
  if (!f) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w / 4.0f;
}

// ---------------------------------------------------------------- image sheets and sprites

ImageSheetPtr new_image_sheet(const std::string& file, std::vector<FrameRect> frames, int sheet_w, int sheet_h,
                              BaseDir base) {
  auto tex = load_texture(file, base, sheet_w > 0 ? sheet_w : 64, sheet_h > 0 ? sheet_h : 64);
  // Frame rectangles are in content units, so a missing sheet size is too: 512 pixels at
  // pixel_scale 2 counts as 256.
  if (sheet_w <= 0) sheet_w = static_cast<int>(tex->width / tex->pixel_scale);
  if (sheet_h <= 0) sheet_h = static_cast<int>(tex->height / tex->pixel_scale);
  if (frames.empty()) {
    log::debug("display", "ERROR: image sheet '" + file + "' has no frames");
    return nullptr;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    // One bad frame rejects the whole sheet with null, so later code can index and divide by the
    // sheet size without checking. Touching the right or bottom edge is allowed. The log counts
    // frames from 1, as sequences do.
    if (f.w <= 0 || f.h <= 0 || f.x < 0 || f.y < 0 || f.x + f.w > sheet_w || f.y + f.h > sheet_h) {
      log::debug("display", "ERROR: image sheet '" + file + "' frame " + std::to_string(i + 1) +
                                " lies outside the sheet");
      return nullptr;
    }
  }
  auto s = std::make_shared<ImageSheet>();
  s->texture = tex;
  s->frames = std::move(frames);
  s->sheetWidth = sheet_w;
  s->sheetHeight = sheet_h;
  return s;
}

ImageSheetPtr new_image_sheet_grid(const std::string& file, int fw, int fh, int count, BaseDir base) {
  auto tex = load_texture(file, base, fw * std::max(1, count), fh);
  int sw = static_cast<int>(tex->width / tex->pixel_scale), sh = static_cast<int>(tex->height / tex->pixel_scale);
  if (fw <= 0 || fh <= 0 || count <= 0) {
    log::debug("display", "ERROR: image sheet '" + file + "' has a bad frame size or count");
    return nullptr;
  }
  // A placeholder has no real grid to read, so the sheet is treated as a single row of count
  // frames.
  if (tex->placeholder) {
    sw = fw * count;
    sh = fh;
  }
  // At least one column keeps the modulo and division below valid when the sheet is narrower than
  // a frame; new_image_sheet() then rejects that frame as outside.
  int cols = std::max(1, sw / fw);
  std::vector<FrameRect> frames;
  // Frames fill row by row. In a 256 wide sheet with 64 x 64 frames there are 4 columns, so i = 5
  // lands at (64, 64).
  for (int i = 0; i < count; ++i) frames.push_back({(i % cols) * fw, (i / cols) * fh, fw, fh});
  return new_image_sheet(file, std::move(frames), sw, sh, base);
}

Sprite::Sprite(ImageSheetPtr sheet, std::vector<Sequence> sequences)
    : Quad(Kind::Sprite, 0, 0), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  fill.type = Paint::Type::Image;
  if (sheet_) fill.texture = sheet_->texture;
  // Without sequences, one named "default" plays the whole sheet in order. Frame numbers are
  // one-based, so three frames give 1, 2, 3.
  if (sequences_.empty() && sheet_) {
    Sequence all;
    all.name = "default";
    for (std::size_t i = 0; i < sheet_->frames.size(); ++i) all.frames.push_back(static_cast<int>(i) + 1);
    sequences_.push_back(all);
  }
  for (auto& s : sequences_) {
    if (!sheet_) break;
    auto n = static_cast<int>(sheet_->frames.size());
    // Dropping bad numbers here lets apply_frame() index the sheet without a range check. A
    // sequence may end up empty, which frame_ms(), sheet_frame() and update() allow for.
    std::erase_if(s.frames, [&](int f) {
      bool bad = f < 1 || f > n;
      if (bad) log::debug("display", "WARNING: sprite sequence '" + s.name + "' names a frame outside the sheet");
      return bad;
    });
  }
  apply_frame();
}

Sprite::~Sprite() = default;

const std::string& Sprite::sequence() const {
  static const std::string none;
  return sequences_.empty() ? none : sequences_[seq_].name;
}

// A sequence's time covers one whole pass: 800 ms over 8 frames is 100 ms each. An empty sequence
// or one without a positive time runs at 30 frames per second, so the step stays above zero and
// the loop in update() can end.
double Sprite::frame_ms() const {
  if (sequences_.empty() || sequences_[seq_].frames.empty()) return 1000.0 / 30;
  const auto& s = sequences_[seq_];
  return s.time > 0 ? s.time / s.frames.size() : 1000.0 / 30;
}

int Sprite::sheet_frame() const {
  if (sequences_.empty() || sequences_[seq_].frames.empty()) return 1;
  const auto& fr = sequences_[seq_].frames;
  // Turns a position in the sequence into a sheet frame, both one-based: with frames 4, 5, 6 and
  // frame_ at 2 the result is 5. Clamping keeps a stale position within the list.
  return fr[std::clamp(frame_ - 1, 0, static_cast<int>(fr.size()) - 1)];
}

// Must run after each change of frame_ or seq_, since drawing reads the stored size and texture
// range. A 64 x 64 frame at (64,0) in a 256 x 128 sheet gives u from 0.25 to 0.5 and v from 0 to
// 0.5. The node's size follows the frame, so it can change during playback.
void Sprite::apply_frame() {
  if (!sheet_ || sheet_->frames.empty()) return;
  const FrameRect& f = sheet_->frames[sheet_frame() - 1];
  w_ = static_cast<float>(f.w);
  h_ = static_cast<float>(f.h);
  float sw = static_cast<float>(sheet_->sheetWidth), sh = static_cast<float>(sheet_->sheetHeight);
  u0 = f.x / sw;
  v0 = f.y / sh;
  u1 = (f.x + f.w) / sw;
  v1 = (f.y + f.h) / sh;
}

void Sprite::play() {
  if (sequences_.empty()) return;
  if (!playing_) {
    auto& list = sprites();
    // shared_from_this() needs the sprite to be owned by a shared_ptr already, so play() cannot be
    // used from the constructor.
    auto self = std::static_pointer_cast<Sprite>(shared_from_this());
    bool known = std::any_of(list.begin(), list.end(), [&](auto& w) { return w.lock() == self; });
    if (!known) list.push_back(self);
    // A negative time tells update() to start counting from its next call, so time spent paused
    // does not advance the animation.
    last_ms_ = -1;
    // "began" is sent at the very start of a sequence, not when resuming from a later frame or
    // after a completed loop.
    if (frame_ == 1 && loops_done_ == 0) dispatch("sprite", {{"phase", "began"}, {"name", "sprite"}});
  }
  playing_ = true;
}

// The sprite stays in the update list; update() then merely records the time.
void Sprite::pause() { playing_ = false; }

bool Sprite::set_sequence(const std::string& seq_name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].name == seq_name) {
      seq_ = i;
      frame_ = 1;
      loops_done_ = 0;
      acc_ = 0;
      // Switching rewinds to the first frame and stops playback, so play() must be called again.
      // An unknown name changes nothing and returns false.
      playing_ = false;
      apply_frame();
      return true;
    }
  log::debug("display", "WARNING: sprite has no sequence '" + seq_name + "'");
  return false;
}

bool Sprite::set_frame(int f) {
  if (sequences_.empty()) return false;
  int n = static_cast<int>(sequences_[seq_].frames.size());
  // f is a one-based position in the current sequence, not a sheet frame number. Out-of-range
  // values are refused rather than clamped, and playback state is left as it was.
  if (f < 1 || f > n) return false;
  frame_ = f;
  acc_ = 0;
  apply_frame();
  return true;
}

void Sprite::update(double now_ms) {
  if (!playing_ || sequences_.empty()) {
    last_ms_ = now_ms;
    return;
  }
  if (last_ms_ < 0) last_ms_ = now_ms;
  // Collects elapsed time and spends it in whole frames, carrying the rest over. With 100 ms
  // frames, 250 ms advances two frames and leaves 50, so uneven update intervals do not change the
  // average speed.
  acc_ += (now_ms - last_ms_) * timeScale;
  last_ms_ = now_ms;
  const auto& s = sequences_[seq_];
  int n = static_cast<int>(s.frames.size());
  double step = frame_ms();
  auto self = shared_from_this();  // a listener may drop the sprite
  // playing_ is tested on each pass because a listener may call pause() from an event. After a
  // long gap several frames can pass in one call, each with its own event.
  while (playing_ && acc_ >= step && n > 0) {
    acc_ -= step;
    if (frame_ < n) {
      ++frame_;
      apply_frame();
      dispatch("sprite", {{"phase", "next"}, {"frame", frame_}});
      continue;
    }
    ++loops_done_;
    // A loopCount of 0 or less repeats without end. With loopCount 2 and 3 frames, the sprite
    // shows 1, 2, 3, 1, 2, 3, sends "ended" and rests on frame 3.
    if (s.loopCount > 0 && loops_done_ >= s.loopCount) {
      playing_ = false;
      acc_ = 0;
      dispatch("sprite", {{"phase", "ended"}});
      break;
    }
    frame_ = 1;
    apply_frame();
    dispatch("sprite", {{"phase", "loop"}});
  }
}

std::shared_ptr<Sprite> new_sprite(Node* parent, ImageSheetPtr sheet, std::vector<Sequence> sequences) {
  if (!sheet) {
    log::debug("display", "ERROR: sprite without a valid image sheet");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>(std::move(sheet), std::move(sequences));
  adopt(parent, s);
  return s;
}

void update_sprites(double now_ms) {
  auto& list = sprites();
  // Iterates over a copy because a listener may call play() on another sprite, which appends to
  // the list and could invalidate iterators. A sprite added this way gets its first update on the
  // next call.
  auto snapshot = list;
  for (auto& w : snapshot)
    if (auto s = w.lock()) s->update(now_ms);
  // Paused and finished sprites stay listed; an entry goes once its sprite has been destroyed.
  std::erase_if(list, [](auto& w) { return w.expired(); });
}

// ---------------------------------------------------------------- containers and snapshots

bool Container::own_bounds(Bounds& out) const {
  out = {0, 0, w_, h_};
  return true;
}

// Maps all four corners and takes the box around them, since rotation can make any corner the
// extreme one. A 100 x 50 container turned by 90 degrees gives a box 50 wide and 100 high. For a
// rotated container the result is larger than the container itself.
Bounds Container::clip_bounds() const {
  Vec2 off{-anchorX * w_, -anchorY * h_};
  Matrix m = content_matrix();
  Vec2 p[4] = {m.apply({off.x, off.y}), m.apply({off.x + w_, off.y}), m.apply({off.x, off.y + h_}),
               m.apply({off.x + w_, off.y + h_})};
  Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (auto& q : p) {
    b.xMin = std::min(b.xMin, q.x);
    b.yMin = std::min(b.yMin, q.y);
    b.xMax = std::max(b.xMax, q.x);
    b.yMax = std::max(b.yMax, q.y);
  }
  return b;
}

std::shared_ptr<Container> new_container(Node* parent, float w, float h) {
  auto n = std::make_shared<Container>(w, h);
  adopt(parent, n);
  return n;
}

Snapshot::Snapshot(float w, float h) : Quad(Kind::Snapshot, w, h) {
  group = std::make_shared<Node>(Kind::Group);
  canvas = std::make_shared<Node>(Kind::Group);
  float scale = std::max(1.0f, stage().metrics().scale);
  fill.type = Paint::Type::Image;
  // Rounds up so that a fractional size still covers the last partial pixel: 100.5 units at scale
  // 1.5 is 150.75, so 151 pixels. Recording pixel_scale on the texture keeps the pixel and content
  // sizes related.
  fill.texture = make_render_target(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale)));
  fill.texture->pixel_scale = scale;
  // Render targets are drawn upside down in GL; the renderer flips them.
}

std::shared_ptr<Snapshot> new_snapshot(Node* parent, float w, float h) {
  auto n = std::make_shared<Snapshot>(w, h);
  adopt(parent, n);
  return n;
}

}  // namespace platform::display
