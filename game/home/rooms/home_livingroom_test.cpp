/*
 * Runs the test scene, which shows either the wide living room or a prototype in which a dragged
 * tool wipes stains off a skeleton's teeth. Scene::build() switches between the two and tears down
 * the prototype, and for the prototype the room, before making the new content. In the prototype,
 * each move of the tool looks for stains near its tip, pushes them down and starts their fade. A
 * frame listener advances the animation and the fades, while a hook on each touched image lays
 * push and fade over the pose. The stain records are the state that the touch handling and the
 * frame step share.
 */
#include "game/home/rooms/home_livingroom_test.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/skeleton/reader.hpp"

namespace home_livingroom_test {

namespace {
namespace pd = platform::display;
namespace sk = platform::skeleton;

constexpr float kSkeletonScale = 0.25f;
constexpr float kToolW = 112, kToolH = 20, kToolTurn = 30;
// The working tip in the tool's own coordinates, before its turn; action_point() converts it to
// content coordinates, so it follows the tool's position and rotation.
constexpr float kActionX = -54, kActionY = 8;
constexpr float kReach = 5;       // how close the tip must come to a stain's origin
constexpr float kFadeAfter = 20;  // pushed farther than this below its first place, a stain fades
constexpr double kFadeMs = 1000;
// The stains, tried in this order after every move of the tool.
const char* const kStains[] = {"d_stain1", "d_stain2", "d_stain3", "d_d1_yellow", "d_d2_dirt"};

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIVINGROOM_TEST", m);
}

// An image's x and y are relative to its parent, so they are converted before being compared with
// the tip; without a parent they are taken as they are.
pd::Vec2 origin_of(const pd::Node& image) {
  return image.parent() ? image.parent()->local_to_content(image.x, image.y) : pd::Vec2{image.x, image.y};
}

}  // namespace

// --- the stain-wiping prototype ---------------------------------------------------

StainPrototype::StainPrototype(std::string skeleton_file)
    : file_(skeleton_file.empty() ? std::string(kDentistFolder) + "skeleton.json" : std::move(skeleton_file)) {}

// create() is a separate step because it calls shared_from_this(), which needs an owning shared
// pointer and so cannot work in the constructor.
std::shared_ptr<StainPrototype> new_stain_prototype(const std::string& skeleton_file) {
  auto p = std::make_shared<StainPrototype>(skeleton_file);
  p->name = "dentist_prototype";
  p->create();
  return p;
}

// The layers come first, since the skeleton and the tool are inserted into them.
void StainPrototype::create() {
  add_layer("character");
  add_layer("tools");
  build_skeleton();
  build_tool();
  std::weak_ptr<StainPrototype> weak = std::static_pointer_cast<StainPrototype>(shared_from_this());
  // The bus holds a weak pointer, so the listener does not keep the prototype alive; the destroy
  // hook below removes it.
  frame_ = platform::input::bus().add("enterFrame", [weak](const Json& e) {
    if (auto p = weak.lock()) p->step(e.value("time", 0.0));
    return false;
  });
  lib_object::extend_on_destroy(*this, [](lib_object::DisplayObject& self) {
    auto& p = static_cast<StainPrototype&>(self);
    platform::input::bus().remove(p.frame_);
    p.frame_ = 0;
    p.state.reset();
    p.skeleton.reset();
  });
}

// A file that cannot be read or parsed leaves skeleton null. test_stains() and step() then return
// at once, and the tool can still be dragged.
void StainPrototype::build_skeleton() {
  const auto text = platform::fs::read_file(file_, platform::fs::Folder::Resource);
  if (!text) {
    debug("ERROR: the prototype's skeleton " + file_ + " cannot be read; the tool alone is shown");
    return;
  }
  sk::SkeletonJson reader(kSkeletonScale);
  auto data = reader.readSkeletonDataText(*text, "dentist");
  if (!data) {
    debug("ERROR: the prototype's skeleton " + file_ + " does not parse; the tool alone is shown");
    return;
  }
  skeleton = std::make_shared<sk::Skeleton>(data);
  skeleton->images_dir = kDentistFolder;
  // Fur and eyes in one skin.
  auto full = std::make_shared<sk::Skin>("full_skin");
  for (const char* part : {"c1", "pupils1"})
    if (auto s = data->findSkin(part)) full->addSkin(*s);
  skeleton->setSkin(full);
  skeleton->setToSetupPose();
  const std::pair<const char*, const char*> shown[] = {{"d_stain1", "d_stain1"},
                                                       {"d_stain2", "d_stain1"},
                                                       {"d_stain3", "d_stain3"},
                                                       {"d_d1_over", "d_d1_yellow"},
                                                       {"d_d2_over", "d_d2_dirt"}};
  // Must follow setToSetupPose(), which puts the slots back to their setup attachments and would
  // undo these.
  for (const auto& [slot, attachment] : shown) skeleton->setAttachment(slot, attachment);
  auto group = skeleton->group();
  group->name = "dentist";
  const auto& m = pd::stage().metrics();
  group->x = m.contentWidth / 2;
  group->y = m.contentHeight / 2;
  (*layers)["character"]->insert(group);
  state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
  if (!state->setAnimationByName(0, "open_mouth", true)) debug("the skeleton has no clip open_mouth");
  skeleton->updateWorldTransform();
}

void StainPrototype::build_tool() {
  const auto& m = pd::stage().metrics();
  tool = pd::new_group((*layers)["tools"].get());
  tool->name = "dentist_tool";
  tool->x = m.contentWidth / 2;
  tool->y = m.contentHeight / 2;
  tool->rotation = kToolTurn;
  auto img = pd::new_image(tool.get(), "images/hospital/hospital_dentist/d_tool2.png", kToolW, kToolH);
  img->name = "dentist_tool_image";
  auto dot = pd::new_circle(tool.get(), kActionX, kActionY, 1);
  dot->name = "dentist_tool_point";
  std::weak_ptr<StainPrototype> weak = std::static_pointer_cast<StainPrototype>(shared_from_this());
  img->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto p = weak.lock();
    if (!p || !p->tool) return false;
    auto* host = p->tool->parent();
    // The tool's position is in its parent's coordinates, so the finger's point is converted to
    // them first.
    const auto at = host ? host->content_to_local(e.x, e.y) : pd::Vec2{e.x, e.y};
    if (e.phase == "began") {
      // With the focus set, moves keep arriving after the finger slips off the narrow image. The
      // last branch gives the focus up on any phase other than began and moved, so a cancelled
      // touch releases it too.
      platform::input::set_focus(e.target.lock(), e.id);
      // The grip's offset keeps the tool from jumping under the finger: a tool at 240 grabbed at
      // 250 stores -10, and a move to 260 puts it at 250.
      p->grab_dx_ = p->tool->x - at.x;
      p->grab_dy_ = p->tool->y - at.y;
    } else if (e.phase == "moved") {
      p->tool->x = at.x + p->grab_dx_;
      p->tool->y = at.y + p->grab_dy_;
      p->test_stains();
    } else {
      platform::input::set_focus(nullptr, e.id);
    }
    return true;
  });
}

pd::Vec2 StainPrototype::action_point() const {
  return tool ? tool->local_to_content(kActionX, kActionY) : pd::Vec2{0, 0};
}

// One move can push several stains, since each name in the list is tried. For each name at most
// one image is taken, the first whose origin is strictly nearer than kReach to the tip.
void StainPrototype::test_stains() {
  if (!skeleton) return;
  const pd::Vec2 tip = action_point();
  for (const char* name : kStains) {
    pd::NodePtr image;
    for (const auto& slot : skeleton->slots) {
      // The search goes by attachment name, not slot name. Several slots can show the same
      // attachment, so a match out of reach does not end the search.
      if (!slot.attachment || slot.attachment->name != name) continue;
      const auto& img = skeleton->images()[static_cast<std::size_t>(slot.index)];
      if (!img) continue;
      const auto o = origin_of(*img);
      if (std::hypot(o.x - tip.x, o.y - tip.y) < kReach) {
        image = img;
        break;
      }
    }
    if (!image) continue;
    // Records are matched by image, so a stain touched again goes on with its earlier push and
    // does not get a second hook.
    auto it = std::find_if(stains.begin(), stains.end(),
                           [&](const std::shared_ptr<Stain>& s) { return s->image.lock() == image; });
    std::shared_ptr<Stain> stain;
    if (it == stains.end()) {
      stain = std::make_shared<Stain>();
      stain->attachment = name;
      stain->image = image;
      // Taken before the first push; the fade distance is measured from here.
      stain->first_y = origin_of(*image).y;
      stains.push_back(stain);
      // The pose puts the image back every frame; the push and the fade stay on top of it.
      std::weak_ptr<Stain> ws = stain;
      skeleton->set_image_hook(image, [ws](pd::Node& n) {
        if (auto s = ws.lock()) {
          n.y += s->pushed;
          n.alpha *= s->fade;
        }
      });
    } else {
      stain = *it;
    }
    const auto o = origin_of(*image);
    // Only downwards: a stain below the tip stays where it is.
    if (o.y < tip.y && image->parent()) {
      // The gap is measured in content coordinates but applied in the parent's. If the parent is
      // drawn at half size, a tip 3 below the origin gives a push of 6.
      const float dy = image->parent()->content_to_local(o.x, tip.y).y - image->parent()->content_to_local(o.x, o.y).y;
      stain->pushed += dy;
      // Moves the image at once, so the distance test below sees the new place without waiting for
      // the next frame; the hook repeats the push from then on.
      image->y += dy;
    }
    // A negative fade_start means not yet fading, so the fade begins once and further pushes do
    // not restart it.
    if (stain->fade_start < 0 && origin_of(*image).y - stain->first_y > kFadeAfter) {
      stain->fade_start = last_ms_ < 0 ? 0 : last_ms_;
      debug(std::string("stain ") + name + " wiped");
    }
  }
}

void StainPrototype::step(double now_ms) {
  if (!skeleton || !state) return;
  // Event times are in milliseconds and the animation takes seconds: 16 ms advance it by 0.016.
  // The first frame has no predecessor and just records its time.
  if (last_ms_ >= 0) state->update(static_cast<float>((now_ms - last_ms_) / 1000.0));
  last_ms_ = now_ms;
  // Worked out before the pose is applied, so the hooks have this frame's value. After 250 ms the
  // factor is 0.75, and from 1000 ms on it stays at 0.
  for (auto& s : stains)
    if (s->fade_start >= 0) s->fade = static_cast<float>(std::clamp(1 - (now_ms - s->fade_start) / kFadeMs, 0.0, 1.0));
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

// --- the scene ------------------------------------------------------------------

Scene::Scene() : RoomScene(home_rooms::livingroom_test_def()) {}

// An earlier prototype is removed whichever kind is asked for. An unknown kind is logged and
// builds the room.
void Scene::build(const std::string& kind, const Json& params) {
  if (prototype) prototype->destroy();
  prototype.reset();
  if (kind == "dentist") {
    RoomScene::destroy();
    prototype = new_stain_prototype();
    view->insert(prototype);
    return;
  }
  if (kind != "room") debug("no kind '" + kind + "'; building the room");
  RoomScene::create(params);
}

void Scene::create(const Json& params) { build("room", params); }

// While the prototype is shown there is no room, so the base class's show is passed over and
// is_loaded is set here, at the "did" phase.
void Scene::show(const std::string& phase, const Json& params) {
  if (room) {
    RoomScene::show(phase, params);
  } else if (phase == "did") {
    is_loaded = true;
  }
}

// Resetting the pointer keeps a second call from destroying the same prototype again.
void Scene::destroy() {
  if (prototype) prototype->destroy();
  prototype.reset();
  RoomScene::destroy();
}

void register_scene() {
  platform::scene::register_scene(kSceneName, [] { return std::make_shared<Scene>(); });
}

}  // namespace home_livingroom_test
