#pragma once
// Skeleton data: the shared, read-once description of a figure (bones, slots,
// skins with their attachments, IK constraints, declared events and clips).
// Skeletons made from one data share it; clips can be appended and removed
// at run time, and a clip stays alive while a track entry still plays it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/types.hpp"

namespace platform::skeleton {

using display::Color;

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::bones; parents come first
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  bool flipX = false, flipY = false;
  bool inheritScale = true, inheritRotation = true;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;
  std::string attachment;  // setup attachment; empty: none
  bool additive = false;
};

struct IkData {
  std::string name;
  std::vector<int> bones;  // one or two bones, parent first
  int target = 0;
  float mix = 1;
  bool bendPositive = true;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

enum class AttachmentType { Region, BoundingBox, Mesh };

// Lengths and positions are in skeleton units (y up), already scaled by the
// reading scale.
struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;  // the image's name: the data's "name"/"path", else the skin key
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color color;
  // Bounding boxes and meshes: x, y pairs in the bone's space.
  std::vector<float> vertices;
  // Meshes only.
  std::vector<float> uvs;
  std::vector<int> triangles;
};
using AttachmentPtr = std::shared_ptr<Attachment>;

class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Replaces an entry with the same slot and name.
  void addAttachment(int slot, const std::string& name, AttachmentPtr attachment);
  bool removeAttachment(int slot, const std::string& name);
  AttachmentPtr getAttachment(int slot, std::string_view name) const;
  struct Entry {
    int slot;
    std::string name;
    AttachmentPtr attachment;
  };
  // Every entry of `other`, replacing entries with the same slot and name
  // (so of skins combined in a row the later one wins).
  void addSkin(const Skin& other);
  // Drops the entries whose slot and name `other` has.
  void removeSkin(const Skin& other);
  // In slot order, then by name.
  std::vector<Entry> entries() const;
  std::size_t size() const { return map_.size(); }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, AttachmentPtr, std::less<>> map_;
};
using SkinPtr = std::shared_ptr<Skin>;

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

struct SkeletonData {
  std::string name;
  float width = 0, height = 0;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<IkData> ik;
  std::vector<SkinPtr> skins;
  SkinPtr defaultSkin;
  std::vector<EventData> events;
  // Load order; callers may count, append and erase.
  std::vector<AnimationPtr> animations;

  // Indices (-1 when missing) and objects by name.
  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  int findIk(std::string_view name) const;
  const EventData* findEvent(std::string_view name) const;
  SkinPtr findSkin(std::string_view name) const;
  AnimationPtr findAnimation(std::string_view name) const;
  // Drops a clip from the list; entries that play it keep it alive.
  bool removeAnimation(std::string_view name);
};
using SkeletonDataPtr = std::shared_ptr<SkeletonData>;

}  // namespace platform::skeleton
