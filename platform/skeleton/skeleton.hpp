#pragma once
// A posed instance of skeleton data, drawn into its own display group: one
// display node per slot, in draw order.
//
// Coordinates: bones live in skeleton units with y up; the display group is
// a normal node with y down, so a bone at worldY 10 draws 10 points above
// the group's origin.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/node.hpp"
#include "platform/skeleton/data.hpp"

namespace platform::skeleton {

struct Bone {
  const BoneData* data = nullptr;
  Bone* parent = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  bool flipX = false, flipY = false;
  // What IK left on top of `rotation` for this update.
  float appliedRotation = 0;
  // World transform: [a b; c d] maps bone space to skeleton space.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  float worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
  bool worldFlipX = false, worldFlipY = false;
  void setToSetupPose();
  // Bone-space point to skeleton space.
  display::Vec2 localToWorld(float lx, float ly) const;
  display::Vec2 worldToLocal(float wx, float wy) const;
};

struct Slot {
  const SlotData* data = nullptr;
  Bone* bone = nullptr;
  int index = 0;
  Color color;
  AttachmentPtr attachment;
  std::string attachmentName;  // the skin key it was found under
  std::vector<float> deform;   // mesh vertex offsets; empty: none
  void setToSetupPose();
};

struct IkConstraint {
  const IkData* data = nullptr;
  std::vector<Bone*> bones;
  Bone* target = nullptr;
  float mix = 1;
  bool bendPositive = true;
};

// A custom display object that owns its colouring (a cloud that ignores the
// slot colour, foam, ...) implements this; plain nodes get their tint set.
class Colorable {
 public:
  virtual ~Colorable() = default;
  virtual void setFillColor(float r, float g, float b) = 0;
};

class Skeleton;
using ImageFactory = std::function<display::NodePtr(Skeleton&, const Attachment&)>;
using ImageHook = std::function<void(display::Node& image)>;

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);
  ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonDataPtr& data() const { return data_; }
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<Slot*> drawOrder;
  std::vector<IkConstraint> ik;
  float x = 0, y = 0;
  bool flipX = false, flipY = false;

  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);
  IkConstraint* findIk(std::string_view name);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // The current skin. By name: false (and nothing changes) when the data
  // lacks it. Attachments carry over: a slot that shows the old skin's
  // attachment gets the new skin's attachment of the same name; without an
  // old skin, slots take their setup attachment from the new skin.
  bool setSkin(std::string_view name);
  void setSkin(SkinPtr skin);
  const SkinPtr& skin() const { return skin_; }
  // Current skin first, then the data's default skin.
  AttachmentPtr getAttachment(int slot, std::string_view name) const;
  AttachmentPtr getAttachment(std::string_view slot, std::string_view name) const;
  // "" empties the slot, and so does "0" unless the skins draw an attachment
  // of that name. False (and a debug line) for an unknown slot or
  // attachment; nothing changes then.
  bool setAttachment(std::string_view slot, std::string_view name);
  void setSlotAttachment(Slot& slot, std::string_view name);

  // Runs `before_updateWorldTransform`, computes the bones' world
  // transforms and IK, then places the images.
  void updateWorldTransform();
  std::function<void(Skeleton&)> before_updateWorldTransform;

  // --- display ---
  // The group holding the images; not on stage until the owner inserts it.
  const display::NodePtr& group() const { return group_; }
  // Current image per slot index (null when the slot shows nothing).
  const std::vector<display::NodePtr>& images() const { return images_; }
  display::NodePtr image(std::string_view slot) const;
  // Makes images for region attachments that have none. Null keeps the
  // default: the file `images_dir` + name + ".png" at the attachment's size.
  void set_image_factory(ImageFactory factory);
  std::string images_dir;
  // Drops the images kept for a slot's attachments without destroying them,
  // so the factory is asked again the next time the slot shows one (a game
  // whose factory hands out a node that changes with each request). False
  // for an unknown slot.
  bool forget_images(std::string_view slot);
  // A fresh image of an attachment through the factory (not shown).
  display::NodePtr create_image(const Attachment& attachment);
  // Called after every pose update, after the slot colour and alpha were
  // applied, so what it sets wins for that frame.
  void set_image_hook(const display::NodePtr& image, ImageHook hook);
  // Draws the bones over the figure.
  void set_debug(bool on);
  bool debug() const { return debug_; }

  // Bounding-box or mesh outline of a slot's current attachment in the
  // group's coordinates (y down); empty when it has none.
  std::vector<display::Vec2> attachment_outline(const Slot& slot) const;
  // Whether a point of the group's space lies in the slot's bounding box.
  bool hits_bounding_box(std::string_view slot, float gx, float gy) const;

 private:
  struct ImageState;
  SkeletonDataPtr data_;
  SkinPtr skin_;
  display::NodePtr group_;
  display::NodePtr debug_group_;
  bool debug_ = false;
  ImageFactory factory_;
  std::vector<display::NodePtr> images_;
  // Per slot: the images made for its attachments (kept while the slot
  // shows another one, so a node given for several attachments survives).
  std::vector<std::vector<std::pair<const Attachment*, display::NodePtr>>> cache_;
  std::unordered_map<const display::Node*, std::shared_ptr<ImageState>> states_;
  // Per slot index: the image placed last and its state in states_.
  std::vector<std::pair<const display::Node*, ImageState*>> shown_states_;
  void update_bones();
  void apply_ik(IkConstraint& c);
  void update_images();
  void update_debug();
  const display::NodePtr& image_for(Slot& slot);
  void place(display::Node& node, ImageState& st, const Slot& slot);
};

}  // namespace platform::skeleton
