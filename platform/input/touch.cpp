/*
 * Turns SDL events into touches, taps and keys and offers them to listeners. handle_sdl_event()
 * converts coordinates and names, then calls touch(), key() or text(). touch() first records the
 * finger, then asks the filter, and only then serves the global listeners and either the focused
 * node or the nodes under the point; an "ended" phase may add a tap, which gets its own filter
 * check and hit test. They share the one State behind st(), except for the text receiver, which is
 * held weakly on its own.
 */
#include "platform/input/touch.hpp"
#include "platform/input/text_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"

namespace platform::input {
namespace {
struct Finger {
  float xStart = 0, yStart = 0;
  double began = 0;
  float x = 0, y = 0;  // where it was last
  double last = 0;
};
struct State {
  std::map<std::int64_t, display::WeakNode> focus;
  display::WeakNode focus_all;
  // Tells a focus whose node has died from no focus at all: the weak pointer yields null in both
  // cases, but only the first is logged and dropped in touch().
  bool focus_all_set = false;
  std::map<std::int64_t, Finger> fingers;
  bool multitouch = false;
  std::int64_t first_finger = -1;
  std::vector<std::pair<std::uint64_t, std::function<void(const TouchEvent&)>>> global;
  std::vector<std::pair<std::uint64_t, std::function<bool(const KeyEvent&)>>> keys;
  std::uint64_t next = 1;
  bool developer = false;
  // Taps: the last tap's place and time.
  double last_tap_time = -1e9;
  float last_tap_x = 0, last_tap_y = 0;
  int taps = 0;
};
State& st() {
  // Never destroyed: nodes that static owners free at exit still remove
  // their listeners from it.
  static State* s = new State;
  return *s;
}
constexpr float kTapSlop = 10;
constexpr double kTapTime = 300;

// Offers an event to each hit node and then up through its groups, each node
// once, until `take` answers true. The node being offered is held, so one whose
// listener removes it (or its group) is still there to ask for its parent,
// which is then none.
void climb_hits(const std::vector<display::NodePtr>& hits, const std::function<bool(display::Node&)>& take) {
  std::unordered_set<const display::Node*> seen;
  for (const auto& h : hits) {
    display::NodePtr hold = h;
    for (display::Node* n = h.get(); n;) {
      if (seen.insert(n).second && take(*n)) return;
      n = n->parent();
      hold = n ? n->weak_from_this().lock() : nullptr;
    }
  }
}

bool deliver(const display::NodePtr& n, const TouchEvent& e) { return n->has_touch_listeners() && n->dispatch_touch(e); }

void dispatch_tap(const TouchEvent& e) {
  if (filtered("tap")) return;
  std::vector<display::NodePtr> hits;
  display::stage().root().collect_hits(e.x, e.y, hits);
  climb_hits(hits, [&](display::Node& n) { return n.has_tap_listeners() && n.dispatch_tap(e); });
}
}  // namespace

void touch(const std::string& phase, float x, float y, std::int64_t id, double time_ms) {
  State& s = st();
  if (phase == "began") {
    // Without multitouch the first finger down shuts others out: with finger 1 held, a "began" of
    // finger 2 is dropped, and as it does not enter `fingers`, its later phases are dropped too.
    if (!s.multitouch && s.first_finger >= 0 && s.first_finger != id) return;
    if (s.first_finger < 0) s.first_finger = id;
    s.fingers[id] = {x, y, time_ms};
  } else if (!s.fingers.count(id)) {
    return;  // a finger we never saw begin (or ignored)
  }
  Finger& held = s.fingers[id];
  held.x = x;
  held.y = y;
  held.last = time_ms;
  // Copied because an ending finger is erased below, while the tap test still needs where and when
  // it began.
  Finger f = held;
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = f.xStart;
  e.yStart = f.yStart;
  e.id = id;
  e.time = time_ms;
  bool done = phase == "ended" || phase == "cancelled";
  if (done) {
    // Gone before the listeners run, so one that calls cancel_touches() does not end this finger a
    // second time.
    s.fingers.erase(id);
    if (s.first_finger == id) s.first_finger = -1;
  }
  // The finger is already recorded or released at this point, so a swallowed event still keeps the
  // bookkeeping in step; it also yields no tap.
  if (filtered("touch")) return;
  // A copy, since a listener may add or remove others; one removed during this loop is still
  // called for this event.
  auto globals = s.global;
  for (auto& [gid, fn] : globals) fn(e);

  // Focus wins: the focused node gets every later phase wherever the finger is.
  display::WeakNode* fw = nullptr;
  if (auto it = s.focus.find(id); it != s.focus.end()) fw = &it->second;
  else if (s.focus_all_set) fw = &s.focus_all;
  if (fw) {
    auto n = fw->lock();
    // A lost focus falls through to the hit test below, so this same event still reaches the nodes
    // under the finger.
    if (!n || !n->on_stage()) {
      log::debug("input", "WARNING: touch focus was on a removed object; focus dropped");
      if (fw == &s.focus_all) s.focus_all_set = false;
      else s.focus.erase(id);
    } else {
      deliver(n, e);
      // A focus set for one finger ends with it; the focus for all fingers lasts until set_focus()
      // releases it or its node is found gone.
      if (done && s.focus.count(id)) s.focus.erase(id);
      goto tap;
    }
  }
  {
    std::vector<display::NodePtr> hits;
    display::stage().root().collect_hits(x, y, hits);
    climb_hits(hits, [&](display::Node& n) { return n.has_touch_listeners() && n.dispatch_touch(e); });
  }
tap:
  // With a press at (100, 100) at 1000 ms and a release at (106, 108) at 1250 ms, the distance is
  // 10 and the time 250, both within the limits, so it is a tap. Another tap released nearby at
  // 1500 ms comes 250 after the last, so numTaps becomes 2.
  if (phase == "ended" && std::hypot(x - f.xStart, y - f.yStart) <= kTapSlop && time_ms - f.began <= kTapTime) {
    bool again = time_ms - s.last_tap_time <= kTapTime && std::hypot(x - s.last_tap_x, y - s.last_tap_y) <= kTapSlop;
    s.taps = again ? s.taps + 1 : 1;
    s.last_tap_time = time_ms;
    s.last_tap_x = x;
    s.last_tap_y = y;
    e.numTaps = s.taps;
    e.phase = "tap";
    dispatch_tap(e);
  }
}

void set_focus(const display::NodePtr& node, std::int64_t id) {
  State& s = st();
  if (id < 0) {
    s.focus_all = node;
    s.focus_all_set = node != nullptr;
    // Releasing the focus for all also releases each finger's own; setting it leaves those in
    // place, and they still win in touch().
    if (!node) s.focus.clear();
    return;
  }
  if (node) s.focus[id] = node;
  else s.focus.erase(id);
}

display::NodePtr focus(std::int64_t id) {
  State& s = st();
  if (auto it = s.focus.find(id); it != s.focus.end()) return it->second.lock();
  return s.focus_all_set ? s.focus_all.lock() : nullptr;
}

void cancel_touches() {
  // A snapshot, because touch() erases each cancelled finger from the map it was taken from.
  std::vector<std::pair<std::int64_t, Finger>> down(st().fingers.begin(), st().fingers.end());
  for (const auto& [id, f] : down) touch("cancelled", f.x, f.y, id, f.last);
}

void set_multitouch(bool on) { st().multitouch = on; }
bool multitouch() { return st().multitouch; }

std::uint64_t add_global_touch_listener(std::function<void(const TouchEvent&)> fn) {
  auto id = st().next++;
  st().global.emplace_back(id, std::move(fn));
  return id;
}

void remove_global_touch_listener(std::uint64_t id) {
  std::erase_if(st().global, [id](auto& p) { return p.first == id; });
}

std::uint64_t add_key_listener(std::function<bool(const KeyEvent&)> fn) {
  auto id = st().next++;
  st().keys.emplace_back(id, std::move(fn));
  return id;
}

void remove_key_listener(std::uint64_t id) {
  std::erase_if(st().keys, [id](auto& p) { return p.first == id; });
}

namespace {
std::weak_ptr<TextReceiver>& text_receiver() {
  static std::weak_ptr<TextReceiver> r;
  return r;
}
}  // namespace

void set_text_focus(std::shared_ptr<TextReceiver> receiver) {
  const bool on = receiver != nullptr;
  // Held weakly: once the owner lets the receiver go, text_focus() gives null and backspace and
  // return reach the key listeners again.
  text_receiver() = receiver;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

std::shared_ptr<TextReceiver> text_focus() { return text_receiver().lock(); }

void text(const std::string& typed) {
  if (auto r = text_focus(); r && r->on_text) r->on_text(typed);
}

bool key(const std::string& name, const std::string& phase) {
  if (auto r = text_focus(); r && (name == "backspace" || name == "return")) {
    // Both phases are consumed, but the receiver acts on the press alone.
    if (phase == "down" && r->on_key) r->on_key(name);
    return true;
  }
  std::string n = name;
  if (n == "escape" || n == "backspace" || (st().developer && n == "q")) n = "back";
  KeyEvent e{n, phase};
  // A native alert over the game is modal, as on a phone: the back key is
  // its own, answering the oldest one as its first button does.
  if (n == "back") {
    if (auto open = native::pending_alerts(); !open.empty()) {
      if (phase == "down") native::answer(open.front().handle, 1);
      return true;
    }
  }
  bool consumed = false;
  auto copy = st().keys;  // every listener hears the key
  for (auto& [id, fn] : copy)
    if (fn(e)) consumed = true;
  return consumed;
}

void set_developer_keys(bool on) { st().developer = on; }

void handle_sdl_event(const SDL_Event& e, double t) {
  auto& stg = display::stage();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) return;
      if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
      // SDL also reports touches as mouse events under this id; the finger events already cover
      // them, so without this check a touch would arrive twice.
      if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return;
      int px = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
      int py = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
      // Window coordinates may differ from drawable pixels on high-dpi screens.
      int ww = 0, wh = 0;
      SDL_Window* w = SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID);
      float fx = 1, fy = 1;
      if (w) {
        SDL_GetWindowSize(w, &ww, &wh);
        // A window 800 wide with 1600 drawable pixels gives a factor of 2, so window x 100 becomes
        // pixel 200; without a window the factor stays 1.
        if (ww > 0) fx = static_cast<float>(stg.metrics().pixelWidth) / ww;
        if (wh > 0) fy = static_cast<float>(stg.metrics().pixelHeight) / wh;
      }
      display::Vec2 c = stg.pixel_to_content(px * fx, py * fy);
      const char* phase = e.type == SDL_MOUSEBUTTONDOWN ? "began" : e.type == SDL_MOUSEBUTTONUP ? "ended" : "moved";
      touch(phase, c.x, c.y, 0, t);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      display::Vec2 c = stg.pixel_to_content(e.tfinger.x * stg.metrics().pixelWidth,
                                              e.tfinger.y * stg.metrics().pixelHeight);
      const char* phase = e.type == SDL_FINGERDOWN ? "began" : e.type == SDL_FINGERUP ? "ended" : "moved";
      // Shifted by one to keep SDL's finger 0 apart from the mouse, which uses id 0.
      touch(phase, c.x, c.y, 1 + static_cast<std::int64_t>(e.tfinger.fingerId), t);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      std::string n = SDL_GetKeyName(e.key.keysym.sym);
      std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
      key(n, e.type == SDL_KEYDOWN ? "down" : "up");
      break;
    }
    case SDL_TEXTINPUT: {
      text(e.text.text);
      break;
    }
    default: break;
  }
}

void reset() {
  State& s = st();
  // Assigned in place, so the State keeps its address. Listener ids start again at 1, so those
  // handed out before must not be used afterwards.
  s = State{};
}

}  // namespace platform::input
