#pragma once
// The developer's snow-pile editor over the town map: a tap picks the pile
// under the finger, a drag moves it round the circle and in or out, and
// the edited list goes back to the world at once.
#include <memory>

#include "game/town/town_world.hpp"

namespace home_lib_snow_edit {

using Json = nlohmann::json;

struct EditorParams {
  platform::display::Node* parent = nullptr;
  home_zorarerar::WorldPtr world;
  Json code_list = Json::array();
  float radius = 0, core_x = 0, core_y = 0, base_offset = 0;
};

class Editor : public platform::display::Node {
 public:
  EditorParams p;
  // The pile being edited, 1-based as in the world's "snow_" names; 0 is none.
  int selected = 0;
  // Highlights pile `n` (0 clears); false when no such pile is built.
  bool select(int n);
  // Moves pile `n` to the screen point (x, y): its angle from its place and
  // its offset are worked out from the circle, and the list is replaced.
  bool move_to(int n, float x, float y);
  // The built pile nearest to (x, y) within 40 points, or 0.
  int pile_at(float x, float y) const;
  bool touch(const platform::display::TouchEvent& e);
};

std::shared_ptr<Editor> new_editor(EditorParams params);

}  // namespace home_lib_snow_edit
