/*
 * Keeps the display tree: order and ownership of children, transforms and bounds, listeners, hit
 * tests and numeric properties by key. Parents own children through shared_ptr while parent_ is a
 * raw pointer back, which insertion, removal and the destructor keep in step. Removing a child
 * leaves a null hole in children_ until compact() closes it, so code that reads the list directly
 * must allow for holes. Geometry queries hold a GeometryFreeze, whose global stamp tells whether
 * an anchored group's remembered offset still counts.
 */
#include "platform/display/node.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "platform/display/dispatch_observer.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_pixels.hpp"
#include "platform/log/log.hpp"

namespace platform::display {
namespace {
// One counter serves the touch, tap and named lists, so an id alone is enough for
// remove_listener().
std::uint64_t g_next_listener = 1;

Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
          std::max(a.yMax, b.yMax)};
}

// All four corners are needed because rotation can make any of them the extreme: a 10 by 4 box
// turned a quarter becomes 4 by 10.
Bounds transform_bounds(const Matrix& m, const Bounds& b) {
  Vec2 p[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMin, b.yMax}),
               m.apply({b.xMax, b.yMax})};
  Bounds out{p[0].x, p[0].y, p[0].x, p[0].y};
  for (auto& q : p) out = unite(out, {q.x, q.y, q.x, q.y});
  return out;
}
}  // namespace

BlendMode blend_from_name(const std::string& name) {
  if (name == "add") return BlendMode::Add;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  if (name == "erase") return BlendMode::Erase;
  return BlendMode::Normal;
}

const char* blend_name(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return "add";
    case BlendMode::Multiply: return "multiply";
    case BlendMode::Screen: return "screen";
    case BlendMode::Erase: return "erase";
    default: return "normal";
  }
}

namespace {
int g_freeze_depth = 0;
std::uint32_t g_freeze_stamp = 0;
}  // namespace

// Only the outermost freeze takes a new stamp, so nested queries share offsets already worked out.
// On wraparound the stamp skips 0, the value a fresh node carries, or that node's unset memo would
// pass for current.
GeometryFreeze::GeometryFreeze() {
  if (g_freeze_depth++ == 0 && ++g_freeze_stamp == 0) g_freeze_stamp = 1;
}
GeometryFreeze::~GeometryFreeze() { --g_freeze_depth; }

Node::Node(Kind kind) : kind_(kind) {}

// Children that someone else still holds outlive this node, so their back pointers are cleared.
// Holes are null, hence the test.
Node::~Node() {
  for (auto& c : children_)
    if (c) c->parent_ = nullptr;
}

// Moves the survivors down in order and rewrites their slots: [A, null, C] becomes [A, C], and C's
// slot goes from 2 to 1.
void Node::compact() const {
  std::size_t kept = 0;
  for (auto& c : children_) {
    if (!c) continue;
    c->slot_ = kept;
    if (&children_[kept] != &c) children_[kept] = std::move(c);
    ++kept;
  }
  children_.resize(kept);
  holes_ = 0;
}

// Bounds of the subtree in this node's own local space.
static bool subtree_bounds(const Node& n, const Matrix& m, Bounds& out, bool& any) {
  Bounds b;
  // Own geometry is shifted by the anchor before the transform. Hidden nodes count too, as
  // visibility is not looked at.
  if (n.own_bounds(b)) {
    Vec2 off = n.anchor_offset();
    Bounds t = transform_bounds(m, {b.xMin + off.x, b.yMin + off.y, b.xMax + off.x, b.yMax + off.y});
    out = any ? unite(out, t) : t;
    any = true;
  }
  Matrix cm = m;
  if (n.is_group() && n.anchorChildren) {
    Vec2 off = n.anchor_offset();
    cm = cm * Matrix{1, 0, 0, 1, off.x, off.y};
  }
  for (auto& c : n.children()) subtree_bounds(*c, cm * c->local_matrix(), out, any);
  return any;
}

// Union of the children's boxes in this group's local space, so its own scale is not included.
// Kinds that are not groups get 0 here unless they override it.
float Node::width() const {
  GeometryFreeze frozen;
  Bounds b{};
  bool any = false;
  if (!is_group()) return 0;
  for (auto& c : children()) subtree_bounds(*c, c->local_matrix(), b, any);
  return any ? b.width() : 0;
}

float Node::height() const {
  GeometryFreeze frozen;
  Bounds b{};
  bool any = false;
  if (!is_group()) return 0;
  for (auto& c : children()) subtree_bounds(*c, c->local_matrix(), b, any);
  return any ? b.height() : 0;
}

void Node::set_width(float) {}
void Node::set_height(float) {}

bool Node::insert(const NodePtr& child) { return insert(children_.size(), child); }

bool Node::insert(std::size_t index, const NodePtr& child) {
  if (!child) return false;
  if (!is_group()) {
    log::debug("display", "ERROR: insert into a node that is not a group");
    return false;
  }
  // Checked before anything changes, so a refused child stays with its old parent. Without it, a
  // loop in parent_ would keep walks up the tree from ending.
  for (const Node* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      log::debug("display", "ERROR: a node cannot be inserted into itself or its descendants");
      return false;
    }
  }
  NodePtr keep = child;  // survives leaving the old parent
  // Leaving first means index counts the list without the child: in [A, B, C], insert(2, A) gives
  // [B, C, A].
  if (keep->parent_) keep->parent_->detach_child(keep.get());
  keep->parent_ = this;
  if (index >= num_children()) {
    keep->slot_ = children_.size();
    children_.push_back(std::move(keep));
    return true;
  }
  if (holes_) compact();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
  for (std::size_t i = index; i < children_.size(); ++i) children_[i]->slot_ = i;
  return true;
}

void Node::detach_child(Node* child) {
  const std::size_t i = child->slot_;
  if (i >= children_.size() || children_[i].get() != child) return;
  child->parent_ = nullptr;
  NodePtr gone = std::move(children_[i]);  // the caller keeps it alive
  // With 10 places, the fifth hole leaves the list as it is (10 > 10 fails) and the sixth closes
  // it up.
  ++holes_;
  // Closing up once the holes are half the list keeps it amortised.
  if (holes_ * 2 > children_.size()) compact();
}

void Node::remove_self() {
  if (!parent_) return;
  auto self = shared_from_this();  // keep alive until the call returns
  parent_->detach_child(this);
}

void Node::remove_children() {
  auto old = std::move(children_);
  children_.clear();
  holes_ = 0;
  for (auto& c : old)
    if (c) c->parent_ = nullptr;
}

void Node::to_front() {
  if (!parent_) return;
  Node* p = parent_;
  auto self = shared_from_this();
  // An index at or past the number of children appends, and insert itself takes the node out of
  // its old place.
  p->insert(p->children_.size(), self);
}

void Node::to_back() {
  if (!parent_) return;
  Node* p = parent_;
  auto self = shared_from_this();
  p->insert(0, self);
}

int Node::index_in_parent() const {
  if (!parent_) return -1;
  // slot_ counts holes, so they are closed before it can serve as an index.
  if (parent_->holes_) parent_->compact();
  return static_cast<int>(slot_);
}

NodePtr Node::find(std::string_view wanted) {
  if (name == wanted) return shared_from_this();
  for (auto& c : children())
    if (auto hit = c->find(wanted)) return hit;
  return nullptr;
}

bool Node::on_stage() const {
  const Node* p = this;
  while (p->parent_) p = p->parent_;
  return p == &stage().root();
}

Vec2 Node::group_anchor_offset() const {
  // Anchored groups place their children's bounds on the anchor.
  Bounds cb{};
  bool any = false;
  for (auto& c : children()) subtree_bounds(*c, c->local_matrix(), cb, any);
  if (!any) return {0, 0};
  // Children spanning 20..120 with anchorX 0.5 shift by -(20 + 50) = -70 and then span -50..50.
  return {-(cb.xMin + anchorX * cb.width()), -(cb.yMin + anchorY * cb.height())};
}

Vec2 Node::anchor_offset() const {
  if (is_group()) {
    if (!anchorChildren || num_children() == 0) return {0, 0};
    // Nested anchored groups below reuse their offsets within this call.
    GeometryFreeze frozen;
    // The next outermost freeze brings a new stamp, so an offset is not reused after nodes have
    // moved between queries.
    if (anchor_stamp_ != g_freeze_stamp) {
      anchor_memo_ = group_anchor_offset();
      anchor_stamp_ = g_freeze_stamp;
    }
    return anchor_memo_;
  }
  Bounds b;
  if (!own_bounds(b)) return {0, 0};
  return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

Matrix Node::local_matrix() const {
  float* of = local_of_;
  // The fields are public and set directly, so a change is found by comparing them with the values
  // local_ was made from.
  if (of[0] != x || of[1] != y || of[2] != rotation || of[3] != xScale || of[4] != yScale) {
    local_ = Matrix::make(x, y, rotation, xScale, yScale);
    of[0] = x;
    of[1] = y;
    of[2] = rotation;
    of[3] = xScale;
    of[4] = yScale;
  }
  return local_;
}

// Walks from the node to the root, multiplying on the left. The node's own anchor is not part of
// the result; hits() adds it separately.
Matrix Node::content_matrix() const {
  GeometryFreeze frozen;
  Matrix m = local_matrix();
  for (const Node* p = parent_; p; p = p->parent_) {
    Matrix pm = p->local_matrix();
    if (p->is_group() && p->anchorChildren) {
      Vec2 off = p->anchor_offset();
      pm = pm * Matrix{1, 0, 0, 1, off.x, off.y};
    }
    m = pm * m;
  }
  return m;
}

Vec2 Node::local_to_content(float lx, float ly) const { return content_matrix().apply({lx, ly}); }

Vec2 Node::content_to_local(float cx, float cy) const {
  return content_matrix().inverse().apply({cx, cy});
}

bool Node::own_bounds(Bounds&) const { return false; }

Bounds Node::content_bounds() const {
  GeometryFreeze frozen;
  Bounds out{};
  bool any = false;
  subtree_bounds(*this, content_matrix(), out, any);
  // With no geometry in the subtree, the answer is a zero-size box at the node's origin.
  if (!any) {
    Vec2 p = content_matrix().apply({0, 0});
    return {p.x, p.y, p.x, p.y};
  }
  return out;
}

void Node::set_mask(TexturePtr texture) {
  if (!texture) {
    mask_.reset();
    return;
  }
  // Hit tests read the mask's pixels.
  keep_pixels(*texture);
  Mask m;
  // A new texture keeps the old mask's position, scale and rotation.
  if (mask_) m = *mask_;
  m.texture = std::move(texture);
  mask_ = m;
}

void Node::set_effect(const std::string& effect_name) {
  if (effect_name.empty()) {
    effect_.reset();
    return;
  }
  // Starts from a fresh Effect, so inputs set for the previous one are dropped.
  Effect e;
  e.name = effect_name;
  effect_ = std::move(e);
}

void Node::set_effect_input(const std::string& input, std::array<float, 4> value) {
  if (!effect_) {
    log::debug("display", "WARNING: effect input '" + input + "' set on a node without an effect");
    return;
  }
  effect_->inputs[input] = value;
}

std::uint64_t Node::add_touch_listener(TouchListener fn) {
  auto id = g_next_listener++;
  touch_.push_back({id, std::move(fn)});
  return id;
}

std::uint64_t Node::add_tap_listener(TouchListener fn) {
  auto id = g_next_listener++;
  tap_.push_back({id, std::move(fn)});
  return id;
}

std::uint64_t Node::add_listener(const std::string& event, NodeListener fn) {
  auto id = g_next_listener++;
  named_.push_back({id, event, std::move(fn)});
  return id;
}

void Node::remove_listener(std::uint64_t id) {
  auto drop = [id](auto& vec) {
    vec.erase(std::remove_if(vec.begin(), vec.end(), [id](const auto& s) { return s.id == id; }), vec.end());
  };
  drop(touch_);
  drop(tap_);
  drop(named_);
}

void Node::clear_listeners() {
  touch_.clear();
  tap_.clear();
  named_.clear();
}

namespace {
template <class Vec, class Call>
bool run_listeners(const Vec& vec, Call call) {
  auto copy = vec;  // listeners may remove themselves or destroy the node
  // Works on the copy: a listener removed meanwhile still runs in this round, and one added waits
  // for the next. The first to answer true ends it.
  for (auto& s : copy)
    if (s.fn && call(s)) return true;
  return false;
}
}  // namespace

namespace {
std::function<void(const TouchEvent&)>& touch_observer() {
  static std::function<void(const TouchEvent&)> fn;
  return fn;
}
}  // namespace

void set_touch_observer(std::function<void(const TouchEvent&)> observer) { touch_observer() = std::move(observer); }

bool Node::dispatch_touch(const TouchEvent& e) {
  auto self = shared_from_this();
  TouchEvent ev = e;
  ev.target = self;
  if (touch_observer()) touch_observer()(ev);
  return run_listeners(touch_, [&](const Slot& s) { return s.fn(ev); });
}

bool Node::dispatch_tap(const TouchEvent& e) {
  auto self = shared_from_this();
  TouchEvent ev = e;
  ev.target = self;
  return run_listeners(tap_, [&](const Slot& s) { return s.fn(ev); });
}

namespace {
std::function<void(std::string_view)>& named_observer() {
  static std::function<void(std::string_view)> fn;
  return fn;
}
}  // namespace

void set_dispatch_observer(std::function<void(std::string_view)> observer) { named_observer() = std::move(observer); }

bool Node::dispatch(const std::string& event, const Json& payload) {
  if (named_observer() && !event.empty()) named_observer()(event);
  // weak_from_this() gives null for a node that no shared_ptr owns, where shared_from_this() would
  // throw.
  auto keep_alive = weak_from_this().lock();  // a listener may drop the last owner
  return run_listeners(named_, [&](const NamedSlot& s) { return s.event == event && s.fn(payload); });
}

bool Node::hits(float cx, float cy) const {
  Bounds b;
  if (!own_bounds(b)) return false;
  Vec2 p = content_to_local(cx, cy);
  Vec2 off = anchor_offset();
  return p.x >= b.xMin + off.x && p.x <= b.xMax + off.x && p.y >= b.yMin + off.y && p.y <= b.yMax + off.y;
}

Matrix mask_to_content(const Mask& m, const Matrix& world) {
  float mw = m.texture->width / m.texture->pixel_scale, mh = m.texture->height / m.texture->pixel_scale;
  // Read right to left: shift the mask by half its size so its centre sits on the origin, apply
  // its own transform, then the node's.
  return world * Matrix::make(m.x, m.y, m.rotation, m.xScale, m.yScale) * Matrix{1, 0, 0, 1, -mw / 2, -mh / 2};
}

bool Node::mask_shows(float cx, float cy) const {
  if (!mask_ || !mask_->texture) return true;
  const Texture& t = *mask_->texture;
  if (t.pixels.empty()) return true;  // a render target: its pixels live on the GPU
  Vec2 p = mask_to_content(*mask_, content_matrix()).inverse().apply({cx, cy});
  // Uses floor because a plain cast would turn -0.4 into 0 and count points just outside the mask
  // as inside.
  int px = static_cast<int>(std::floor(p.x * t.pixel_scale)), py = static_cast<int>(std::floor(p.y * t.pixel_scale));
  if (px < 0 || py < 0 || px >= t.width || py >= t.height) return false;
  // Four bytes per pixel, row by row, and the first one decides: with width 64, pixel (3, 2)
  // starts at (2 * 64 + 3) * 4 = 524.
  return t.pixels[(static_cast<size_t>(py) * t.width + px) * 4] >= 128;
}

void Node::collect_hits(float cx, float cy, std::vector<NodePtr>& out) {
  if (!isVisible && !isHitTestable) return;
  GeometryFreeze frozen;  // hit tests move nothing
  if (!mask_shows(cx, cy)) return;
  if (kind_ == Kind::Container) {
    Bounds b;
    own_bounds(b);
    Vec2 p = content_to_local(cx, cy);
    // The clip rectangle the container draws with (see clip_bounds).
    Vec2 off{-anchorX * (b.xMax - b.xMin), -anchorY * (b.yMax - b.yMin)};
    if (!(p.x >= b.xMin + off.x && p.x <= b.xMax + off.x && p.y >= b.yMin + off.y && p.y <= b.yMax + off.y))
      return;
  }
  const auto& kids = children();
  // Later children are drawn on top, so they are asked first, and the node itself comes after
  // them. Its own alpha of 0 does not stop this descent.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->collect_hits(cx, cy, out);
  bool touchable = isVisible ? (alpha > 0 || isHitTestable) : isHitTestable;
  if (!touchable) return;
  if (is_group()) {
    // A group is hit when one of its children is (they were just collected).
    return;
  }
  if (hits(cx, cy)) out.push_back(shared_from_this());
}

namespace {
// "effect.<input>" addresses the first component, "effect.<input>.<0..3>" any.
bool parse_effect_key(std::string_view key, std::string_view& input, int& comp) {
  if (key.substr(0, 7) != "effect.") return false;
  input = key.substr(7);
  comp = 0;
  auto dot = input.rfind('.');
  // "effect.size.2" gives input "size" and component 2. In "effect.size.4" the digit is out of
  // range, so the input is "size.4" and the component 0.
  if (dot != std::string_view::npos && dot + 2 == input.size() && input[dot + 1] >= '0' && input[dot + 1] <= '3') {
    comp = input[dot + 1] - '0';
    input = input.substr(0, dot);
  }
  return true;
}
}  // namespace

// Null when the key is unknown or the mask or effect it needs is not set. Callers handle alpha,
// width and height themselves, as those need clamping or a virtual call.
float* Node::number_slot(std::string_view key, bool create) {
  if (key == "x") return &x;
  if (key == "y") return &y;
  if (key == "xScale") return &xScale;
  if (key == "yScale") return &yScale;
  if (key == "rotation") return &rotation;
  if (key == "anchorX") return &anchorX;
  if (key == "anchorY") return &anchorY;
  if (mask_) {
    if (key == "maskX") return &mask_->x;
    if (key == "maskY") return &mask_->y;
    if (key == "maskScaleX") return &mask_->xScale;
    if (key == "maskScaleY") return &mask_->yScale;
    if (key == "maskRotation") return &mask_->rotation;
  }
  std::string_view input;
  int comp = 0;
  if (effect_ && parse_effect_key(key, input, comp)) {
    auto it = effect_->inputs.find(std::string(input));
    if (it == effect_->inputs.end()) {
      if (!create) return nullptr;
      it = effect_->inputs.emplace(std::string(input), std::array<float, 4>{0, 0, 0, 0}).first;
    }
    return &it->second[comp];
  }
  return nullptr;
}

std::optional<double> Node::get_number(std::string_view key) const {
  if (key == "alpha") return alpha;
  if (key == "width") return width();
  if (key == "height") return height();
  // create is false here, so the const_cast leads to no change of the node.
  if (const float* p = const_cast<Node*>(this)->number_slot(key, false)) return *p;
  std::string_view input;
  int comp = 0;
  if (effect_ && parse_effect_key(key, input, comp)) return 0.0;  // an input not set yet
  return std::nullopt;
}

bool Node::set_number(std::string_view key, double v) {
  float f = static_cast<float>(v);
  // alpha is held to 0..1, so 1.4 is stored as 1.
  if (key == "alpha") { alpha = std::clamp(f, 0.0f, 1.0f); return true; }
  if (key == "width") { set_width(f); return true; }
  if (key == "height") { set_height(f); return true; }
  // An effect input not set yet is created here with its other components at 0, while get_number
  // reports 0 without adding it.
  if (float* p = number_slot(key, true)) {
    *p = f;
    return true;
  }
  return false;
}

NodePtr new_group(Node* parent) {
  auto g = std::make_shared<Node>(Node::Kind::Group);
  adopt(parent, g);
  return g;
}

void adopt(Node* parent, const NodePtr& node) {
  (parent ? *parent : stage().root()).insert(node);
}

}  // namespace platform::display
