#pragma once
// The drawing kinds of the display tree: images, shapes, text, sprites,
// clipping containers and snapshots.
#include <functional>

#include "platform/display/node.hpp"

namespace platform::display {

struct Paint {
  enum class Type { None, Solid, Gradient, Image };
  Type type = Type::Solid;
  Color color;                  // Solid, and the first gradient colour
  Color color2;                 // second gradient colour
  std::string direction = "down";  // gradient: "down", "up", "left", "right"
  TexturePtr texture;           // Image fill
  float scaleX = 1, scaleY = 1; // image fill: < 1 repeats the texture
  float offsetX = 0, offsetY = 0;  // image fill offsets in texture units (fill.x, fill.y)
  static Paint solid(Color c) { Paint p; p.color = c; return p; }
  static Paint none() { Paint p; p.type = Type::None; return p; }
};

// A quadrilateral of `w` x `h` points with a fill, a stroke and per-corner
// offsets (path.x1..x4, y1..y4: corner 1 top left, 2 bottom left, 3 bottom
// right, 4 top right). Images and rects are both quads.
class Quad : public Node {
 public:
  Quad(Kind kind, float w, float h);
  float width() const override { return w_; }
  float height() const override { return h_; }
  void set_width(float w) override { w_ = w; }
  void set_height(float h) override { h_ = h; }
  Paint fill;
  float strokeWidth = 0;
  Color strokeColor{0, 0, 0, 1};
  std::array<Vec2, 4> path{};  // corner offsets
  // Texture coordinates of the drawn part (image sheets use a sub-rectangle).
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool own_bounds(Bounds& out) const override;
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;
  std::optional<double> get_number(std::string_view key) const override;
  bool set_number(std::string_view key, double value) override;

 protected:
  float w_, h_;
};

class Image : public Quad {
 public:
  Image(TexturePtr texture, float w, float h);
  const TexturePtr& texture() const { return fill.texture; }
  void set_texture(TexturePtr t) { fill.texture = std::move(t); }
};

// Loads `file` and shows it at w x h points (natural size when 0).
std::shared_ptr<Image> new_image(Node* parent, const std::string& file, float w = 0, float h = 0,
                                 BaseDir base = BaseDir::Resource);
std::shared_ptr<Quad> new_rect(Node* parent, float x, float y, float w, float h);

class RoundedRect : public Quad {
 public:
  RoundedRect(float w, float h, float radius) : Quad(Kind::RoundedRect, w, h), radius(radius) {}
  float radius;
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;
};
std::shared_ptr<RoundedRect> new_rounded_rect(Node* parent, float x, float y, float w, float h, float r);

class Circle : public Node {
 public:
  explicit Circle(float r) : Node(Kind::Circle), radius(r) {}
  float radius;
  Paint fill;
  float strokeWidth = 0;
  Color strokeColor{0, 0, 0, 1};
  float width() const override { return radius * 2; }
  float height() const override { return radius * 2; }
  void set_width(float w) override { radius = w / 2; }
  void set_height(float h) override { radius = h / 2; }
  bool own_bounds(Bounds& out) const override;
  bool hits(float cx, float cy) const override;
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;
  std::optional<double> get_number(std::string_view key) const override;
  bool set_number(std::string_view key, double value) override;
};
std::shared_ptr<Circle> new_circle(Node* parent, float x, float y, float r);

// Polyline through points in local space; `append` adds points.
class Line : public Node {
 public:
  Line() : Node(Kind::Line) {}
  std::vector<Vec2> points;
  float strokeWidth = 1;
  Color strokeColor{1, 1, 1, 1};
  void append(float px, float py) { points.push_back({px, py}); }
  bool own_bounds(Bounds& out) const override;
  // Lines are drawn where their points are: anchors do not move them.
  Vec2 anchor_offset() const override { return {0, 0}; }
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;
};
std::shared_ptr<Line> new_line(Node* parent, float x1, float y1, float x2, float y2);

// A filled polygon (triangulated as a fan around its centroid; convex or
// star-shaped outlines draw correctly).
class Polygon : public Node {
 public:
  explicit Polygon(std::vector<Vec2> vertices);
  std::vector<Vec2> vertices;  // centred on the origin
  Paint fill;
  float strokeWidth = 0;
  Color strokeColor{0, 0, 0, 1};
  bool own_bounds(Bounds& out) const override;
  bool hits(float cx, float cy) const override;
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;
};
std::shared_ptr<Polygon> new_polygon(Node* parent, float x, float y, std::vector<Vec2> vertices);

// Text drawn with a TrueType font. The font name is looked up as
// assets/fonts/<name>(.ttf) and falls back to DejaVu Sans (Bold when the name
// says bold).
class Text : public Quad {
 public:
  Text(std::string text, std::string font, float size);
  void set_text(std::string text);
  const std::string& text() const { return text_; }
  void set_font(std::string font, float size);
  const std::string& font() const { return font_; }
  float font_size() const { return size_; }
  // Wrap width in points (0: one line per line break).
  void set_wrap_width(float w);
  std::string align = "left";  // for multi-line text: "left", "center", "right"
  float width() const override;
  float height() const override;
  void set_width(float w) override {}
  void set_height(float h) override {}
  bool own_bounds(Bounds& out) const override;
  void draw_self(DrawList& list, const Matrix& world, float alpha) const override;

 private:
  std::string text_, font_;
  float size_;
  float wrap_ = 0;
  mutable bool dirty_ = true;
  mutable float tw_ = 0, th_ = 0;
  void render() const;
};
std::shared_ptr<Text> new_text(Node* parent, const std::string& text, float x, float y,
                               const std::string& font = "", float size = 14);
// Width in points of `text` in `font` at `size`, without making a node.
float measure_text(const std::string& text, const std::string& font, float size);

// Frames of an image sheet in sheet pixels.
struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct ImageSheet {
  TexturePtr texture;
  std::vector<FrameRect> frames;
  int sheetWidth = 0, sheetHeight = 0;  // the sheet's nominal size
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;
// Builds a sheet from a file and frame rectangles. A frame outside the sheet
// or of zero size makes the sheet invalid: nothing and a debug line.
ImageSheetPtr new_image_sheet(const std::string& file, std::vector<FrameRect> frames, int sheet_w = 0,
                              int sheet_h = 0, BaseDir base = BaseDir::Resource);
// Equal frames of w x h laid out left to right, top to bottom.
ImageSheetPtr new_image_sheet_grid(const std::string& file, int frame_w, int frame_h, int count,
                                   BaseDir base = BaseDir::Resource);

struct Sequence {
  std::string name;
  std::vector<int> frames;  // 1-based frame numbers of the sheet, any order
  double time = 0;          // ms for one pass over the frames (0: 1000/30 per frame)
  int loopCount = 0;        // 0 endless, n passes
};

// An animated image of a sheet. Events go to listeners of "sprite" with
// phase "began", "next", "loop" and "ended".
class Sprite : public Quad {
 public:
  Sprite(ImageSheetPtr sheet, std::vector<Sequence> sequences);
  ~Sprite() override;
  void play();
  void pause();
  bool set_sequence(const std::string& name);
  bool set_frame(int frame);  // 1-based within the sequence
  bool isPlaying() const { return playing_; }
  const std::string& sequence() const;
  int frame() const { return frame_; }  // 1-based within the sequence
  int sheet_frame() const;              // 1-based frame of the sheet
  double timeScale = 1;
  // Steps the animation to `now_ms` (the frame clock).
  void update(double now_ms);
  const ImageSheetPtr& sheet() const { return sheet_; }

 private:
  ImageSheetPtr sheet_;
  std::vector<Sequence> sequences_;
  std::size_t seq_ = 0;
  int frame_ = 1;
  int loops_done_ = 0;
  bool playing_ = false;
  double last_ms_ = -1, acc_ = 0;
  void apply_frame();
  double frame_ms() const;
};
std::shared_ptr<Sprite> new_sprite(Node* parent, ImageSheetPtr sheet, std::vector<Sequence> sequences);
// Steps every playing sprite (the main loop calls it once a frame).
void update_sprites(double now_ms);

// A group that clips its children to w x h points around its position.
class Container : public Node {
 public:
  Container(float w, float h) : Node(Kind::Container), w_(w), h_(h) {}
  float width() const override { return w_; }
  float height() const override { return h_; }
  void set_width(float w) override { w_ = w; }
  void set_height(float h) override { h_ = h; }
  bool own_bounds(Bounds& out) const override;
  // The clip rectangle in content space (axis-aligned hull).
  Bounds clip_bounds() const;

 private:
  float w_, h_;
};
std::shared_ptr<Container> new_container(Node* parent, float w, float h);

// Renders its `group` off screen into a texture of w x h points and draws
// that texture. invalidate() asks for one re-render; `render_every_frame`
// re-renders always; invalidate_canvas() draws the `canvas` group's children
// onto the existing pixels, then empties the canvas.
class Snapshot : public Quad {
 public:
  Snapshot(float w, float h);
  NodePtr group;
  NodePtr canvas;
  bool render_every_frame = false;
  void invalidate() { dirty_ = true; }
  void invalidate_canvas() { canvas_dirty_ = true; }
  bool needs_render() const { return dirty_ || render_every_frame; }
  bool needs_canvas() const { return canvas_dirty_; }
  void rendered() { dirty_ = false; canvas_dirty_ = false; }
  Color clearColor{0, 0, 0, 0};
  const TexturePtr& target() const { return fill.texture; }
  void set_width(float w) override {}
  void set_height(float h) override {}

 private:
  bool dirty_ = true;
  bool canvas_dirty_ = false;
};
std::shared_ptr<Snapshot> new_snapshot(Node* parent, float w, float h);

}  // namespace platform::display
