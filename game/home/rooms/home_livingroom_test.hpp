#pragma once
// The developers' living room "home_livingroom_test": the living room's
// furniture on the wide, scrolling room, with "TEST SCENE" at the bottom.
// Entered, it becomes the last room. Its builder also makes the dentist's
// stain-wiping prototype instead of the room. Registered in developer runs
// only.
#include <memory>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/home/rooms/home_room.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace home_livingroom_test {

using Json = nlohmann::json;
inline constexpr const char* kSceneName = "home_livingroom_test";
inline constexpr const char* kDentistFolder = "images/spa/dentist_spine/";

// The stain-wiping prototype: the dentist's head with its mouth open and a
// tool whose tip pushes the stains down; a stain pushed more than 20 points
// below where it was first touched fades out.
class StainPrototype : public lib_object::DisplayObject {
 public:
  struct Stain {
    std::string attachment;
    std::weak_ptr<platform::display::Node> image;
    float first_y = 0;  // content y when first touched
    float pushed = 0;   // local offset added after every pose
    double fade_start = -1;
    float fade = 1;
  };
  // The skeleton file in the resource folder ("" the dentist's).
  explicit StainPrototype(std::string skeleton_file = "");
  std::shared_ptr<platform::skeleton::Skeleton> skeleton;  // null when the file did not read
  std::shared_ptr<platform::skeleton::AnimationState> state;
  platform::display::NodePtr tool;
  std::vector<std::shared_ptr<Stain>> stains;

  void create();
  // The tool's action point in content coordinates.
  platform::display::Vec2 action_point() const;
  // Tries each stain against the tool's action point.
  void test_stains();
  // One frame: the clip advances by the time since the last frame.
  void step(double now_ms);

 private:
  std::string file_;
  double last_ms_ = -1;
  platform::input::ListenerId frame_ = 0;
  float grab_dx_ = 0, grab_dy_ = 0;
  void build_skeleton();
  void build_tool();
};
std::shared_ptr<StainPrototype> new_stain_prototype(const std::string& skeleton_file = "");

class Scene : public home_rooms::RoomScene {
 public:
  Scene();
  std::shared_ptr<StainPrototype> prototype;
  // "room" (what create builds) or "dentist" (the prototype instead).
  void build(const std::string& kind, const Json& params = Json::object());
  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void destroy() override;
};

void register_scene();

}  // namespace home_livingroom_test
