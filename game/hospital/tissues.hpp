#pragma once
// The tissue box of the head and stomach trays: it hands out one paper
// tissue at a time; a tissue is pulled out, rubbed over the gel and let go,
// then crumples and falls while the next one rises. What a wipe does is the
// tray's: the box calls its hooks on every move and release.
#include "game/hospital/treatment.hpp"

namespace hospital {

class TissueBox;
struct TissueValues;

// Its `isFocus` is the tool's `focused`, the flag the trays keep for every
// held tool (a caller relies on it).
class Tissue : public Tool {
 public:
  int id = 0;
  bool enabled = false, tissues_finished = false;
  float e_start_x = 0, e_start_y = 0;
  float mid_y = 0;
  std::weak_ptr<TissueBox> box;
  // The folded, open and crumpled pictures.
  void create(const TissueValues& values);
  // The rise out of the box; the tissue takes touches once it is up.
  void init();
  // Opens in the hand; `callback` runs when the folded picture has faded.
  void start(std::function<void()> callback);
  // Crumples and falls out of the box's front layer.
  void finish();
};
using TissuePtr = std::shared_ptr<Tissue>;

struct TissueValues {
  bool head = true;
  std::string folder;  // the box images' folder
  float box_w = 80, box_h = 105;
  std::string box_back, box_front;
  float in_x = -15.5f, in_y = 0, mid_y = -14;
  std::string pickup_sound, use_sound, drop_sound;
};
TissueValues head_tissues();
TissueValues stomach_tissues();

class TissueBox : public DisplayObject {
 public:
  TissueValues values;
  std::weak_ptr<Tray> tray;
  bool enabled = true;
  int tissue_id = 0;
  std::optional<int> sound_channel;
  // Head only: the pet's sickness-tint images that fade with the gel.
  std::vector<NodePtr> target2;
  // The tray's wipe check (tissue, released) and the head's step check at a release.
  std::function<void(Tissue&, bool released)> check_tissue;
  std::function<void()> on_release;
  // Runs when the fall of the tissue that wiped the gel clean ends.
  std::function<void()> on_last_fall;

  void create();
  void new_tissue();
  bool touch(Tissue& tissue, const TouchEvent& e);
  void on_end_touch(Tissue& tissue);
  // The wipe sound, back to back while a tissue moves near the gel.
  void wipe_sound();
  // The wipe point of a tissue (the open tissue's middle) on the screen.
  static platform::display::Vec2 wipe_point(const Tissue& t);
};
using TissueBoxPtr = std::shared_ptr<TissueBox>;

TissueBoxPtr new_tissues(Tray& tray, const NodePtr& parent, TissueValues values);

}  // namespace hospital
