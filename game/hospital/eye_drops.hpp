#pragma once
// The eye drops bottle the eye and fever trays share: drops fall from its tip
// while it is held above an inflamed eye, each fading the eye a little.
#include "game/hospital/treatment.hpp"

namespace hospital {

class EyeDrops : public Tool {
 public:
  bool is_dropping = false;
  bool fever = false;  // the fever's variant (its eye marks, no sounds at a cleared eye)
  std::weak_ptr<Tray> tray;
  // The layers and the bottle picture.
  void create(const std::string& image, float w, float h);
  // Starts a drop onto `eye` (only while dropping, one at a time).
  void activate_drop(const NodePtr& eye);
  // Where a drop from the nozzle lands (the screen point a little below it).
  platform::display::Vec2 landing() const;
  // True when that point lies on `eye`'s drawn picture (its ellipse).
  bool lands_on(const Node& eye) const;
};
using EyeDropsPtr = std::shared_ptr<EyeDrops>;

EyeDropsPtr new_eye_drops(Tray& tray, const NodePtr& parent, const std::string& image, float w, float h, bool fever);

// The cream blobs of the eye cream and the skin balm: an emitter of `type`
// particles in `parent`; `quick` blobs shrink and fade at once.
void cream_particles(const std::string& type, const std::string& emitter, const NodePtr& parent, bool quick, float rate);

// Area sparkles at a screen point, in the patient's interface layer or in
// `layer` when one is given.
void area_sparkle(Patient& patient, platform::display::Vec2 at, NodePtr layer = nullptr);

}  // namespace hospital
