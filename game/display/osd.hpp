#pragma once
// Floating popups: a text, an image or a given node grows at a point while
// it rises, waits, fades out and removes itself. One shared service for the
// whole program: one list of live popups and one list of pending creations;
// destroy() clears the popups of every caller.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/node.hpp"

namespace osd {

struct Params {
  std::string text = "x";
  float size = 16;
  float x = 0, y = 0;
  double scalein_time = 250;
  double fadeout_delay = 100;
  double fadeout_time = 250;
  double delay = 0;
  float distance = 50;
  bool fixed = false;
  std::string font;  // the system's bold font when empty
  std::vector<float> color = {1, 1, 1};  // r, g, b and an optional alpha
  // Kept: the minigames' score, coin and time popups rely on it, so their outline rises and fades with the text.
  std::vector<float> outline;            // a text's outline colour (r, g, b); none when empty
  bool disable_bitmap = false;
  std::string image;
  float width = 100, height = 100;
  platform::display::NodePtr obj;    // animate this instead of building one
  platform::display::NodePtr group;  // where a built popup goes
  int cnt = 1;
  double cnt_delay = 0;
};

struct Popup {
  platform::display::NodePtr node;
  platform::anim::TimerHandle timer;
  platform::anim::TransitionHandle transition, transition1;
  // Removes it; `flag` false leaves `items` alone.
  void _destroy(bool flag = true);
};
using PopupPtr = std::shared_ptr<Popup>;

void init();
// Schedules `cnt` popups; they exist only from a later frame on.
void show(const Params& params);
// Cancels pending creations and removes every live popup at once.
void destroy();
// The live popups, in creation order.
std::vector<PopupPtr>& items();
std::size_t pending();

}  // namespace osd
