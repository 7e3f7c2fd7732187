#pragma once
// The nail studio's pet parts: a toe nail, a stack of pictures whose
// opacity, scale or corners change by one small step per tool move over
// it, and a front paw in the pet's fur colour carrying three of them.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace spa_nail {

using Json = nlohmann::json;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;

inline constexpr const char* kDir = "images/spa/nails_scene/";

// What a dirt cleaning step did: whether the opacity changed, and whether
// the stage is over (soap: down to 0.4; wiping: clean).
struct CleanResult {
  bool changed = false, done = false;
};

// One cleaning step of a dirt picture by `step` of opacity. Soap takes the
// dirt down to 0.4 (a value under 0.41 snaps to it) and marks
// `soap_applied`; wiping works only at 0.4 or below or after soap. A value
// under 0.1 becomes 0.
CleanResult clean_dirt_step(Node& dirt, bool soap, bool& soap_applied, double step);

struct NailParams {
  float x = 0, y = 0, r = 0;
  Node* group = nullptr;
};

class Nail : public DisplayObject {
 public:
  bool soap_applied = false;
  std::optional<int> sound_channel;
  int polish_cntr = 0, glitter_cntr = 0;
  std::string paw_idx;

  // Removes the item `name` (the kind when empty); with a catalogue id puts
  // that overlay on `layer` (the root without such a layer) and returns it.
  NodePtr set_overlay(const std::string& kind, std::optional<int> id, const std::string& layer = "",
                      const std::string& name = "");
  // Nothing without a dirt item.
  std::optional<CleanResult> clean_dirt(const std::string& mode = "");
  // True on the push that completes the cuticle; nothing once it is done.
  std::optional<bool> heal_cuticle();
  bool grind_nail();
  bool polish_nail();
  bool apply_polish(int colour);
  bool apply_glitter(int glitter);
  bool apply_sticker(const NodePtr& sticker);

  NodePtr item(const std::string& key) const;
  // The coats of a layer, bottom to top.
  std::vector<NodePtr> coats(const std::string& layer) const;
  // The cuticle's corner offsets (upper left, lower left, lower right, upper right).
  std::array<platform::display::Vec2, 4> cuticle_corners() const;

 private:
  void work_sound(const std::string& id);
  bool apply_coat(const std::string& kind, int id, double step, std::size_t keep);
};
std::shared_ptr<Nail> new_nail(NailParams p);

struct PawParams {
  Json id = 1;  // the pet's fur colour id
  float x = 0, y = 0;
  Node* group = nullptr;
};

class Paw : public DisplayObject {
 public:
  bool soap_applied = false;
  void add_dirt(std::optional<int> dirt);
  // One call lowers the dirt by a fixed step; given how far the tool was
  // rubbed over the paw on this move (points), by that distance instead.
  std::optional<CleanResult> clean_dirt(const std::string& mode = "", std::optional<float> rubbed = std::nullopt);
  std::shared_ptr<Nail> nail(int i) const;
};
std::shared_ptr<Paw> new_paw(PawParams p);

}  // namespace spa_nail
