/*
 * Runs each popup through a chain of timers and transitions: show() schedules build(), build()
 * lists a hidden node and waits out the delay, start() grows and raises it, and fade() ends in
 * _destroy(). The shared list holds owning pointers while the callbacks hold weak ones, so a step
 * that comes due after its popup is gone does nothing. Creations still waiting are kept apart
 * under keys, so that destroy() can cancel them too.
 */
#include "game/display/osd.hpp"

#include <algorithm>
#include <utility>

#include "platform/anim/anim.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"

namespace osd {
namespace {

using namespace platform;

struct State {
  std::vector<PopupPtr> items;
  std::vector<std::pair<std::uint64_t, anim::TimerHandle>> pending;
  std::uint64_t next = 0;
};
State& state() {
  static State s;
  return s;
}

// A system-font popup without a font name is in the bold system font.
const char* kBold = "DejaVuSans-Bold";

// A given node wins over an image and an image over text; font, colour and outline count only for
// text.
display::NodePtr build_node(const Params& p) {
  if (p.obj) return p.obj;
  if (!p.image.empty()) return display::new_image(nullptr, p.image, p.width, p.height);
  display::Color c;
  if (p.color.size() >= 3) c = {p.color[0], p.color[1], p.color[2], p.color.size() >= 4 ? p.color[3] : 1.0f};
  auto text = [&p](display::Node* parent, float x, float y) -> display::NodePtr {
    if (p.disable_bitmap) return display::new_text(parent, p.text, x, y, p.font.empty() ? kBold : p.font, p.size);
    return bmfont::new_bitmap_text(parent, p.text, x, y, p.font, p.size);
  };
  if (p.outline.size() < 3) {
    auto t = text(nullptr, 0, 0);
    t->tint = c;
    return t;
  }
  // The outline: four copies a little aside under the text.
  auto g = display::new_group(nullptr);
  // The offset grows with the text but is at least one point: size 30 gives 2, size 12 gives 1.
  const float d = std::max(1.f, p.size / 15);
  for (const auto& [dx, dy] : {std::pair{-d, 0.f}, {d, 0.f}, {0.f, -d}, {0.f, d}})
    text(g.get(), dx, dy)->tint = {p.outline[0], p.outline[1], p.outline[2], 1};
  text(g.get(), 0, 0)->tint = c;
  return g;
}

void fade(const std::weak_ptr<Popup>& weak, const Params& p) {
  auto pop = weak.lock();
  if (!pop) return;
  anim::TransitionParams tp;
  tp.time = p.fadeout_time;
  tp.props = {{"alpha", 0}};
  tp.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
    if (auto pp = weak.lock()) pp->_destroy();
  };
  pop->transition = anim::transitions().to(pop->node, std::move(tp));
}

// The rise lasts as long as growing, waiting and fading together, by default 250 + 100 + 250 = 600
// ms, so the popup still moves while it fades. It has its own handle because it runs beside the
// other transitions.
void start(const std::weak_ptr<Popup>& weak, const Params& p) {
  auto pop = weak.lock();
  if (!pop) return;
  pop->node->isVisible = true;
  if (!p.fixed) {
    anim::TransitionParams rise;
    rise.time = p.scalein_time + p.fadeout_delay + p.fadeout_time;
    rise.props = {{"y", p.y - p.distance}};
    pop->transition1 = anim::transitions().to(pop->node, std::move(rise));
  }
  anim::TransitionParams grow;
  grow.time = p.scalein_time;
  grow.props = {{"xScale", 1}, {"yScale", 1}};
  grow.on_complete = [weak, p](const std::shared_ptr<anim::Animatable>&) {
    auto pp = weak.lock();
    if (!pp) return;
    pp->timer = anim::timers().perform_with_delay(p.fadeout_delay, [weak, p](anim::TimerEvent&) { fade(weak, p); });
  };
  pop->transition = anim::transitions().to(pop->node, std::move(grow));
}

void build(const Params& p) {
  auto pop = std::make_shared<Popup>();
  pop->node = build_node(p);
  // Nothing is listed or scheduled for a node that could not be made.
  if (!pop->node) return;
  pop->node->x = p.x;
  pop->node->y = p.y;
  if (p.group) p.group->insert(pop->node);
  pop->node->xScale = pop->node->yScale = 0.01f;
  pop->node->isVisible = false;
  state().items.push_back(pop);
  std::weak_ptr<Popup> weak = pop;
  pop->timer = anim::timers().perform_with_delay(p.delay, [weak, p](anim::TimerEvent&) { start(weak, p); });
}

}  // namespace

// The erase may drop the last owner of this popup, so no member is used after it.
void Popup::_destroy(bool flag) {
  if (timer) timer.cancel();
  if (transition1) transition1.cancel();
  if (transition) transition.cancel();
  if (node) node->remove_self();
  if (!flag) return;
  auto& list = state().items;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const PopupPtr& p) { return p.get() == this; }),
             list.end());
}

void init() {
  bmfont::set_encoding("UTF-8");
  state();
}

void show(const Params& params) {
  init();
  if (params.obj) params.obj->isVisible = false;
  for (int i = 1; i <= params.cnt; ++i) {
    // The callback is made before its handle exists, so a key lets it find and drop its own entry.
    // With cnt 3 and cnt_delay 100 the creations come at 0, 100 and 200 ms.
    std::uint64_t key = ++state().next;
    auto handle = anim::timers().perform_with_delay((i - 1) * params.cnt_delay, [params, key](anim::TimerEvent&) {
      auto& pend = state().pending;
      pend.erase(std::remove_if(pend.begin(), pend.end(), [key](const auto& e) { return e.first == key; }),
                 pend.end());
      build(params);
    });
    state().pending.emplace_back(key, handle);
  }
}

void destroy() {
  auto& s = state();
  for (auto& [key, t] : s.pending) t.cancel();
  s.pending.clear();
  // The list is moved out first and _destroy(false) leaves it alone, so nothing erases from the
  // list being walked.
  auto live = std::move(s.items);
  s.items.clear();
  for (auto& p : live) p->_destroy(false);
}

std::vector<PopupPtr>& items() { return state().items; }
std::size_t pending() { return state().pending.size(); }

}  // namespace osd
