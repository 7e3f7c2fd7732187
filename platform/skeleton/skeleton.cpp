/*
 * Turns a skeleton's local pose into world transforms and decides which attachment each slot
 * shows. The constructor builds bones, slots and constraints that point into the shared data and
 * into each other, then applies the setup pose. Callers change local values, skins or attachments
 * and then call updateWorldTransform, which derives the world matrices, bends IK chains, derives
 * them again and places the images. World values, outlines and hit tests therefore describe the
 * last update, not edits made since.
 */
#include "platform/skeleton/skeleton.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/log.hpp"

namespace platform::skeleton {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

float wrap_degrees(float deg) {
  deg = std::fmod(deg, 360.0f);
  // 350 becomes -10 and -270 becomes 90, so a mix takes the short way round.
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}
}  // namespace

// Resets the local values only; the world matrix keeps the old pose until the next
// updateWorldTransform.
void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  flipX = data->flipX;
  flipY = data->flipY;
}

display::Vec2 Bone::localToWorld(float lx, float ly) const { return {a * lx + b * ly + worldX, c * lx + d * ly + worldY}; }

display::Vec2 Bone::worldToLocal(float wx, float wy) const {
  float det = a * d - b * c;
  // A bone scaled to zero on an axis has no inverse, so every point maps to the origin.
  if (std::fabs(det) < 1e-12f) return {0, 0};
  float dx = wx - worldX, dy = wy - worldY;
  return {(d * dx - b * dy) / det, (a * dy - c * dx) / det};
}

void Slot::setToSetupPose() { color = data->color; }

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  group_ = std::make_shared<display::Node>(display::Node::Kind::Group);
  // Sized once, before addresses are taken: parents, slots and constraints hold raw pointers into
  // these vectors, and resizing one later would leave them dangling.
  bones.resize(data_->bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    Bone& b = bones[i];
    b.data = &data_->bones[i];
    b.parent = b.data->parent >= 0 ? &bones[b.data->parent] : nullptr;
  }
  slots.resize(data_->slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    s.data = &data_->slots[i];
    s.bone = &bones[s.data->bone];
    s.index = static_cast<int>(i);
  }
  ik.resize(data_->ik.size());
  for (std::size_t i = 0; i < ik.size(); ++i) {
    IkConstraint& c = ik[i];
    c.data = &data_->ik[i];
    for (int b : c.data->bones) c.bones.push_back(&bones[b]);
    c.target = &bones[c.data->target];
  }
  drawOrder.resize(slots.size());
  images_.resize(slots.size());
  cache_.resize(slots.size());
  shown_states_.assign(slots.size(), {nullptr, nullptr});
  setToSetupPose();
}

Bone* Skeleton::findBone(std::string_view name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones[i];
}

Slot* Skeleton::findSlot(std::string_view name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots[i];
}

IkConstraint* Skeleton::findIk(std::string_view name) {
  int i = data_->findIk(name);
  return i < 0 ? nullptr : &ik[i];
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& b : bones) b.setToSetupPose();
  for (auto& c : ik) {
    c.mix = c.data->mix;
    c.bendPositive = c.data->bendPositive;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    drawOrder[i] = &s;
    s.setToSetupPose();
    // Emptying the slot first gets past the same-name return in setSlotAttachment, so the name is
    // looked up again in the current skin.
    s.attachment = nullptr;
    s.attachmentName.clear();
    setSlotAttachment(s, s.data->attachment);
  }
}

bool Skeleton::setSkin(std::string_view name) {
  SkinPtr s = data_->findSkin(name);
  if (!s) {
    log::debug("skeleton", "skin not found: " + std::string(name));
    return false;
  }
  setSkin(std::move(s));
  return true;
}

void Skeleton::setSkin(SkinPtr skin) {
  if (skin) {
    if (skin_) {
      for (const auto& e : skin_->entries()) {
        Slot& s = slots[e.slot];
        // Compares the object, not the name: a slot showing the default skin's attachment is left
        // alone. If the new skin lacks the name, the old attachment stays.
        if (s.attachment != e.attachment) continue;
        if (AttachmentPtr a = skin->getAttachment(e.slot, e.name)) {
          s.attachment = std::move(a);
          s.attachmentName = e.name;
          s.deform.clear();
        }
      }
    } else {
      for (auto& s : slots) {
        if (s.data->attachment.empty()) continue;
        if (AttachmentPtr a = skin->getAttachment(s.index, s.data->attachment)) {
          s.attachment = std::move(a);
          s.attachmentName = s.data->attachment;
          s.deform.clear();
        }
      }
    }
  }
  // Assigned last because the loop above still walks the old skin's entries. A null skin leaves
  // the shown attachments in place and sends later lookups to the default skin alone.
  skin_ = std::move(skin);
}

AttachmentPtr Skeleton::getAttachment(int slot, std::string_view name) const {
  if (skin_)
    if (AttachmentPtr a = skin_->getAttachment(slot, name)) return a;
  if (data_->defaultSkin) return data_->defaultSkin->getAttachment(slot, name);
  return nullptr;
}

AttachmentPtr Skeleton::getAttachment(std::string_view slot, std::string_view name) const {
  int i = data_->findSlot(slot);
  return i < 0 ? nullptr : getAttachment(i, name);
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view name) {
  Slot* s = findSlot(slot);
  if (!s) {
    log::debug("skeleton", "slot not found: " + std::string(slot));
    return false;
  }
  if (!name.empty() && name != "0" && !getAttachment(s->index, name)) {
    log::debug("skeleton", "attachment not found: " + std::string(name));
    return false;
  }
  setSlotAttachment(*s, name);
  return true;
}

void Skeleton::setSlotAttachment(Slot& slot, std::string_view name) {
  if (slot.attachment && slot.attachmentName == name) return;
  // "0" is the empty picture: data may draw it (an invisible image that
  // keeps the slot's place on screen); otherwise the slot shows nothing.
  AttachmentPtr a = name.empty() ? nullptr : getAttachment(slot.index, name);
  // Offsets belong to one attachment's vertices, so they survive only when the lookup yields the
  // same object.
  if (a != slot.attachment) slot.deform.clear();
  slot.attachment = std::move(a);
  if (slot.attachment) slot.attachmentName = name;
  else slot.attachmentName.clear();
}

void Skeleton::updateWorldTransform() {
  if (before_updateWorldTransform) before_updateWorldTransform(*this);
  // Starting again from the local rotation keeps IK from building up over updates, and leaves
  // `rotation` itself untouched.
  for (auto& b : bones) b.appliedRotation = b.rotation;
  update_bones();
  if (!ik.empty()) {
    // Every constraint reads world values from the first pass; none sees the bend made by an
    // earlier one until the second pass.
    for (auto& c : ik) apply_ik(c);
    update_bones();
  }
  update_images();
  if (debug_) update_debug();
}

void Skeleton::update_bones() {
  // Reads the parent's finished world values, so parents must come before their children in the
  // list.
  for (auto& b : bones) {
    float rot = b.appliedRotation;
    if (const Bone* p = b.parent) {
      // Position goes through the parent's full matrix even when the bone inherits neither scale
      // nor rotation.
      b.worldX = p->a * b.x + p->b * b.y + p->worldX;
      b.worldY = p->c * b.x + p->d * b.y + p->worldY;
      b.worldScaleX = b.data->inheritScale ? p->worldScaleX * b.scaleX : b.scaleX;
      b.worldScaleY = b.data->inheritScale ? p->worldScaleY * b.scaleY : b.scaleY;
      b.worldRotation = b.data->inheritRotation ? p->worldRotation + rot : rot;
      // Two flips cancel: a flipped child of a flipped parent is drawn unflipped.
      b.worldFlipX = p->worldFlipX != b.flipX;
      b.worldFlipY = p->worldFlipY != b.flipY;
    } else {
      b.worldX = (flipX ? -b.x : b.x) + x;
      b.worldY = (flipY ? -b.y : b.y) + y;
      b.worldScaleX = b.scaleX;
      b.worldScaleY = b.scaleY;
      b.worldRotation = rot;
      b.worldFlipX = flipX != b.flipX;
      b.worldFlipY = flipY != b.flipY;
    }
    float cs = std::cos(b.worldRotation * kDeg), sn = std::sin(b.worldRotation * kDeg);
    b.a = cs * b.worldScaleX;
    b.b = -sn * b.worldScaleY;
    b.c = sn * b.worldScaleX;
    b.d = cs * b.worldScaleY;
    // A flip mirrors the bone's frame in skeleton space about its origin.
    if (b.worldFlipX) {
      b.a = -b.a;
      b.b = -b.b;
    }
    if (b.worldFlipY) {
      b.c = -b.c;
      b.d = -b.d;
    }
  }
}

namespace {
float parent_world_rotation(const Bone& b) {
  return b.parent && b.data->inheritRotation ? b.parent->worldRotation : 0.0f;
}

// From 170 to -170 at mix 0.5, the difference -340 wraps to 20, giving 180 rather than 0.
float mix_angle(float from, float to, float mix) { return from + wrap_degrees(to - from) * mix; }
}  // namespace

void Skeleton::apply_ik(IkConstraint& c) {
  if (c.mix <= 0 || c.bones.empty()) return;
  const float tx = c.target->worldX, ty = c.target->worldY;
  Bone& p = *c.bones[0];
  if (c.bones.size() == 1) {
    float world = std::atan2(ty - p.worldY, tx - p.worldX) / kDeg;
    p.appliedRotation = mix_angle(p.rotation, world - parent_world_rotation(p), c.mix);
    return;
  }
  Bone& ch = *c.bones[1];
  // Law of cosines on the triangle parent joint, child joint, target.
  float ox = ch.x * p.worldScaleX, oy = ch.y * p.worldScaleY;
  float l1 = std::hypot(ox, oy);
  float l2 = ch.data->length * ch.worldScaleX;
  float dx = tx - p.worldX, dy = ty - p.worldY;
  float dist = std::hypot(dx, dy);
  float base = std::atan2(dy, dx);
  // Without a usable triangle the parent aims straight at the target, which also avoids dividing
  // by zero below.
  float theta = base;
  if (l1 > 1e-6f && dist > 1e-6f) {
    float cosA = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    // Lengths 3 and 4 with the target at 5 give cosA 0.6, about 53 degrees. With the target at 10
    // it would be 1.55; clamping makes that a straight limb instead of NaN.
    float A = std::acos(std::clamp(cosA, -1.0f, 1.0f));
    theta = c.bendPositive ? base - A : base + A;
  }
  // The child joint may lie off the parent's x axis. At (3, 3) it sits 45 degrees round, which
  // must come off so that the joint, not the axis, lands on theta.
  float offset = std::atan2(oy, ox);
  float parent_world = (theta - offset) / kDeg;
  float jx = p.worldX + l1 * std::cos(theta), jy = p.worldY + l1 * std::sin(theta);
  float child_world = std::atan2(ty - jy, tx - jx) / kDeg;
  float parent_local = parent_world - parent_world_rotation(p);
  p.appliedRotation = mix_angle(p.rotation, parent_local, c.mix);
  // Measured against the parent's solved angle, since its worldRotation still holds the first
  // pass.
  float child_local = ch.data->inheritRotation ? child_world - parent_world : child_world;
  ch.appliedRotation = mix_angle(ch.rotation, child_local, c.mix);
}

std::vector<display::Vec2> Skeleton::attachment_outline(const Slot& slot) const {
  std::vector<display::Vec2> out;
  const Attachment* a = slot.attachment.get();
  if (!a || a->type == AttachmentType::Region) return out;
  // Offsets of any other length are ignored, and the plain vertices are used.
  bool deformed = slot.deform.size() == a->vertices.size();
  out.reserve(a->vertices.size() / 2);
  for (std::size_t i = 0; i + 1 < a->vertices.size(); i += 2) {
    float vx = a->vertices[i], vy = a->vertices[i + 1];
    if (deformed) {
      vx += slot.deform[i];
      vy += slot.deform[i + 1];
    }
    auto w = slot.bone->localToWorld(vx, vy);
    out.push_back({w.x, -w.y});
  }
  return out;
}

bool Skeleton::hits_bounding_box(std::string_view slot_name, float gx, float gy) const {
  int i = data_->findSlot(slot_name);
  if (i < 0) return false;
  const Slot& s = slots[i];
  if (!s.attachment || s.attachment->type != AttachmentType::BoundingBox) return false;
  auto poly = attachment_outline(s);
  bool inside = false;
  for (std::size_t k = 0, j = poly.size() - 1; k < poly.size(); j = k++) {
    // Counts edges crossed to the right of the point; an odd count means inside. For a square from
    // 0 to 10, (5, 5) crosses one and (-5, 5) crosses two. Horizontal edges fail the first test,
    // so the division never sees zero.
    if ((poly[k].y > gy) != (poly[j].y > gy) &&
        gx < (poly[j].x - poly[k].x) * (gy - poly[k].y) / (poly[j].y - poly[k].y) + poly[k].x)
      inside = !inside;
  }
  return inside;
}

}  // namespace platform::skeleton
