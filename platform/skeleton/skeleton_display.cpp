// The skeleton's display side: one node per slot in draw order, placed from
// the bone and attachment transforms.
//
// Poses are applied as changes: a channel (x, y, rotation, scales) that the
// game has set on an image keeps the game's offset and moves only by the
// change of the pose, and colour and alpha are written only when the slot's
// colour changes. That lets the game fade, lift or squash a picture and keep
// it so while the clip goes on.
#include <algorithm>
#include <cmath>

#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace platform::skeleton {

using display::Node;
using display::NodePtr;

struct Skeleton::ImageState {
  bool fresh = true;
  int mesh = -1;  // whether the node is a mesh, once known
  float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1;
  float r = 1, g = 1, b = 1, alpha = 1;
  ImageHook hook;
};

namespace {

constexpr float kRad = 180.0f / 3.14159265358979f;

// Meshes draw their triangles in the group's space; the node itself stays at
// the group's origin.
class MeshNode : public Node {
 public:
  explicit MeshNode(display::TexturePtr tex) : Node(Kind::Custom), texture(std::move(tex)) {}
  display::TexturePtr texture;
  std::vector<display::Vec2> points;
  const Attachment* attachment = nullptr;
  bool own_bounds(display::Bounds& out) const override {
    if (points.empty()) return false;
    out = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (auto p : points) {
      out.xMin = std::min(out.xMin, p.x);
      out.yMin = std::min(out.yMin, p.y);
      out.xMax = std::max(out.xMax, p.x);
      out.yMax = std::max(out.yMax, p.y);
    }
    return true;
  }
  void draw_self(display::DrawList& list, const display::Matrix& world, float alpha) const override {
    if (!attachment || points.empty()) return;
    std::vector<display::Vertex> v;
    v.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto p = world.apply(points[i]);
      v.push_back({p.x, p.y, attachment->uvs[2 * i], attachment->uvs[2 * i + 1], tint.r, tint.g, tint.b,
                   tint.a * alpha});
    }
    std::vector<std::uint32_t> idx(attachment->triangles.begin(), attachment->triangles.end());
    list.add_triangles(*this, texture, v, idx);
  }
};

void set_color(Node& node, float r, float g, float b) {
  if (auto* c = dynamic_cast<Colorable*>(&node)) {
    c->setFillColor(r, g, b);
    return;
  }
  if (node.is_group()) {
    for (const auto& child : node.children()) set_color(*child, r, g, b);
    return;
  }
  node.tint = {r, g, b, node.tint.a};
}

// Keeps what the game added to a channel: an untouched channel takes the
// new value exactly (no drift), a touched one moves by the pose's change.
void follow(float& channel, float& last, float value) {
  if (channel == last) channel = value;
  else channel += value - last;
  last = value;
}

NodePtr default_image(Skeleton& s, const Attachment& a) {
  int w = a.width > 0 ? static_cast<int>(std::lround(a.width)) : 64;
  int h = a.height > 0 ? static_cast<int>(std::lround(a.height)) : 64;
  auto tex = display::load_texture(s.images_dir + a.name + ".png", display::BaseDir::Resource, w, h);
  float iw = a.width > 0 ? a.width : tex->width / tex->pixel_scale;
  float ih = a.height > 0 ? a.height : tex->height / tex->pixel_scale;
  return std::make_shared<display::Image>(tex, iw, ih);
}

}  // namespace

Skeleton::~Skeleton() {
  for (auto& img : images_)
    if (img && img->parent() == group_.get()) img->remove_self();
}

void Skeleton::set_image_factory(ImageFactory factory) { factory_ = std::move(factory); }

NodePtr Skeleton::create_image(const Attachment& attachment) {
  NodePtr n = factory_ ? factory_(*this, attachment) : default_image(*this, attachment);
  if (!n) return nullptr;
  n->anchorX = 0.5f;
  n->anchorY = 0.5f;
  if (attachment.width > 0) n->set_width(attachment.width);
  if (attachment.height > 0) n->set_height(attachment.height);
  n->fields["attachment"] = {{"name", attachment.name}, {"width", attachment.width}, {"height", attachment.height}};
  return n;
}

bool Skeleton::forget_images(std::string_view slot) {
  const int i = data_->findSlot(slot);
  if (i < 0) return false;
  // Their pose states stay: every one not shown is marked fresh already.
  cache_[i].clear();
  return true;
}

void Skeleton::set_image_hook(const NodePtr& image, ImageHook hook) {
  if (!image) return;
  auto& st = states_[image.get()];
  if (!st) st = std::make_shared<ImageState>();
  st->hook = std::move(hook);
}

NodePtr Skeleton::image(std::string_view slot) const {
  int i = data_->findSlot(slot);
  return i < 0 ? nullptr : images_[i];
}

const NodePtr& Skeleton::image_for(Slot& slot) {
  const Attachment* a = slot.attachment.get();
  auto& cache = cache_[slot.index];
  for (auto& [att, node] : cache)
    if (att == a) return node;
  NodePtr node;
  if (a->type == AttachmentType::Mesh) {
    display::TexturePtr tex;
    if (factory_) {
      if (auto made = factory_(*this, *a))
        if (auto* img = dynamic_cast<display::Image*>(made.get())) tex = img->texture();
    } else {
      tex = display::load_texture(images_dir + a->name + ".png");
    }
    auto mesh = std::make_shared<MeshNode>(tex);
    mesh->attachment = a;
    mesh->fields["attachment"] = {{"name", a->name}, {"width", a->width}, {"height", a->height}};
    node = mesh;
  } else {
    node = create_image(*a);
  }
  // A miss is remembered too, so a factory that declines is asked once.
  cache.emplace_back(a, std::move(node));
  return cache.back().second;
}

void Skeleton::place(Node& node, ImageState& st, const Slot& slot) {
  const Attachment& att = *slot.attachment;
  const Bone& bone = *slot.bone;
  if (st.mesh < 0) st.mesh = dynamic_cast<MeshNode*>(&node) != nullptr;
  if (st.mesh) {
    static_cast<MeshNode&>(node).points = attachment_outline(slot);
  } else {
    float cs = std::cos(att.rotation / kRad), sn = std::sin(att.rotation / kRad);
    float l00 = cs * att.scaleX, l01 = -sn * att.scaleY, l10 = sn * att.scaleX, l11 = cs * att.scaleY;
    float m00 = bone.a * l00 + bone.b * l10, m01 = bone.a * l01 + bone.b * l11;
    float m10 = bone.c * l00 + bone.d * l10, m11 = bone.c * l01 + bone.d * l11;
    auto pos = bone.localToWorld(att.x, att.y);
    // Skeleton space is y up, the group's is y down: conjugate by a mirror.
    float a = m00, b = -m10, c = -m01, d = m11;
    float sx = std::hypot(a, b);
    float rot = sx > 1e-9f ? std::atan2(b, a) * kRad : 0.0f;
    float sy = sx > 1e-9f ? (a * d - b * c) / sx : std::hypot(c, d);
    float px = pos.x, py = -pos.y;
    if (st.fresh) {
      node.x = st.x = px;
      node.y = st.y = py;
      node.rotation = st.rotation = rot;
      node.xScale = st.xScale = sx;
      node.yScale = st.yScale = sy;
    } else {
      follow(node.x, st.x, px);
      follow(node.y, st.y, py);
      // Angles from atan2 jump at +-180; follow the short way round.
      float r = st.rotation + std::remainder(rot - st.rotation, 360.0f);
      follow(node.rotation, st.rotation, r);
      follow(node.xScale, st.xScale, sx);
      follow(node.yScale, st.yScale, sy);
    }
  }
  float r = slot.color.r * att.color.r, g = slot.color.g * att.color.g, b = slot.color.b * att.color.b;
  float alpha = slot.color.a * att.color.a;
  if (st.fresh || r != st.r || g != st.g || b != st.b) {
    set_color(node, r, g, b);
    st.r = r;
    st.g = g;
    st.b = b;
  }
  if (st.fresh || alpha != st.alpha) {
    node.alpha = alpha;
    st.alpha = alpha;
  }
  if (st.fresh) node.blend = slot.data->additive ? display::BlendMode::Add : display::BlendMode::Normal;
  st.fresh = false;
}

void Skeleton::update_images() {
  std::size_t pos = 0;
  for (Slot* slot : drawOrder) {
    // A reference into the slot's cache: no handle is copied per slot.
    static const NodePtr kNone;
    const NodePtr& node = slot->attachment && slot->attachment->type != AttachmentType::BoundingBox
                              ? image_for(*slot)
                              : kNone;
    NodePtr& shown = images_[slot->index];
    if (shown != node) {
      if (shown && shown->parent() == group_.get()) shown->remove_self();
      if (shown) {
        // Shown again later, it starts from the pose of that moment.
        if (auto it = states_.find(shown.get()); it != states_.end()) it->second->fresh = true;
      }
      shown = node;
    }
    if (!node) continue;
    // Each slot keeps its image's state at hand: a hash lookup per slot and
    // frame was a good part of posing a figure.
    auto& [for_node, st] = shown_states_[slot->index];
    if (for_node != node.get()) {
      auto& kept = states_[node.get()];
      if (!kept) kept = std::make_shared<ImageState>();
      for_node = node.get();
      st = kept.get();
    }
    place(*node, *st, *slot);
    // A node handed out for two slots can stand in one place only.
    if (node->parent() == group_.get() && node->index_in_parent() < static_cast<int>(pos)) continue;
    if (pos >= group_->num_children() || group_->children()[pos] != node) group_->insert(pos, node);
    ++pos;
  }
  for (Slot* slot : drawOrder) {
    const NodePtr& node = images_[slot->index];
    if (!node) continue;
    ImageState* st = shown_states_[slot->index].second;
    if (st && st->hook) st->hook(*node);
  }
}

void Skeleton::set_debug(bool on) {
  debug_ = on;
  if (!on) {
    if (debug_group_) debug_group_->remove_self();
    debug_group_.reset();
  }
}

void Skeleton::update_debug() {
  if (!debug_group_) {
    debug_group_ = std::make_shared<Node>(Node::Kind::Group);
    debug_group_->name = "bones";
    for (std::size_t i = 0; i < bones.size(); ++i) {
      auto line = std::make_shared<display::Line>();
      line->strokeColor = {1, 0, 0, 1};
      line->strokeWidth = 1;
      debug_group_->insert(line);
    }
  }
  group_->insert(debug_group_);  // always on top
  for (std::size_t i = 0; i < bones.size(); ++i) {
    auto* line = static_cast<display::Line*>(debug_group_->children()[i].get());
    const Bone& b = bones[i];
    auto tip = b.localToWorld(std::max(b.data->length, 2.0f), 0);
    line->points = {{b.worldX, -b.worldY}, {tip.x, -tip.y}};
  }
}

}  // namespace platform::skeleton
