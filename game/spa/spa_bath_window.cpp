// The bath window's pane: it steams up while the water boils and can be
// wiped clear with a finger, grows ice flowers while it freezes, and clears
// again when the water is back to normal.
#include <cmath>

#include "game/spa/spa_bath.hpp"
#include "game/spa/spa_common.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace spa_bath {

namespace pd = platform::display;
using spa_common::image;
using spa_common::tween;
using spa_common::weak_of;

namespace {
constexpr double kFullFade = 5000;
constexpr float kPane = 110;
}  // namespace

std::shared_ptr<WindowSteam> add_window_steam(const std::shared_ptr<home_lib_inventory::Window>& window) {
  if (!window) return nullptr;
  // The pane's methods and its transitions "steam" and "ice" live on a companion object
  // in the window's front layer; the window's items and groups name its pictures.
  auto s = std::make_shared<WindowSteam>();
  s->name = "window_steam";
  s->window = window;
  // Above the outside view, the snow, the blind and the frame.
  auto front = window->layers->count("front") ? (*window->layers)["front"] : window->add_layer("front");
  front->insert(s);
  s->post_create();
  // The window's own destroy hook runs first, then the "system" listener goes;
  // the companion's own destroy lets it go as well.
  std::weak_ptr<WindowSteam> weak = s;
  window->on_destroy = [orig_on_destroy = std::move(window->on_destroy), weak](DisplayObject& o) {
    if (orig_on_destroy) orig_on_destroy(o);
    if (auto st = weak.lock()) st->start(false);
  };
  s->on_destroy = [](DisplayObject& o) { static_cast<WindowSteam&>(o).start(false); };
  return s;
}

void WindowSteam::post_create() {
  auto w = window.lock();
  if (!ice_flowers) {
    ice_flowers = image(this, std::string(kDir) + "window_cold.png", 106, 108);
    ice_flowers->name = "ice_flowers";
    ice_flowers->alpha = 0;
    if (w) (*w->items)["ice_flowers"] = ice_flowers;
  }
  if (!steam) {
    steam = image(nullptr, std::string(kDir) + "window_hot.png", 106, 108);
    steam->name = "steam";
    if (w) (*w->items)["steam"] = steam;
  }
  if (!snapshot) {
    snapshot = pd::new_snapshot(this, kPane, kPane);
    snapshot->name = "window_steam_snapshot";
    snapshot->alpha = 0;
    if (w) (*w->groups)["steam"] = snapshot;
  }
  snapshot->group->insert(0, steam);
  steam->alpha = 1;
  redraw();
  start(true);
}

void WindowSteam::redraw() {
  if (snapshot) snapshot->invalidate();
}

void WindowSteam::start(bool on) {
  platform::input::bus().remove(system_listener_);
  system_listener_ = 0;
  if (!on) return;
  auto weak = weak_of(*this);
  system_listener_ = platform::input::bus().add("system", [weak](const Json& e) {
    if (e.value("type", "") == "applicationResume")
      if (auto s = weak.lock()) s->redraw();
    return false;
  });
}

void WindowSteam::erase(float x, float y) {
  if (snapshot) {
    // The mark stays in the snapshot's content and is drawn onto the pixels already there.
    auto mark = image(snapshot->group.get(), std::string(kDir) + "eraser.png", 10, 10);
    mark->x = x;
    mark->y = y;
    mark->blend = pd::BlendMode::Erase;
    mark->name = "wipe_mark";
    auto copy = image(snapshot->canvas.get(), std::string(kDir) + "eraser.png", 10, 10);
    copy->x = x;
    copy->y = y;
    copy->blend = pd::BlendMode::Erase;
    snapshot->invalidate_canvas();
    ++marks;
  }
  if (sound_channel_draw) return;
  static const char* const squeaks_ids[] = {"spa_stick1", "spa_stick2", "spa_stick3"};
  auto weak = weak_of(*this);
  sound_channel_draw = spa_common::play(squeaks_ids[state_env::random_int(0, 2)], {.done = [weak] {
    if (auto s = weak.lock()) s->sound_channel_draw.reset();
  }});
  if (sound_channel_draw) ++squeaks;
}

void WindowSteam::listen_wipe(bool on) {
  if (wipe_listener_ && snapshot) snapshot->remove_listener(wipe_listener_);
  wipe_listener_ = 0;
  wipe_listening = false;
  if (!on || !snapshot) return;
  auto weak = weak_of(*this);
  wipe_listener_ = snapshot->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->snapshot) return false;
    // The snapshot's content is centred on it, as its own local space is.
    const Vec2 p = s->snapshot->content_to_local(e.x, e.y);
    if (e.phase == "began") {
      s->last_point = p;
      s->erase(p.x, p.y);
    } else if (e.phase == "moved") {
      // Mended: a finger that slid onto the pane from elsewhere has no point yet; it starts its wipe where it came in.
      const float dx = s->last_point ? p.x - s->last_point->x : 1, dy = s->last_point ? p.y - s->last_point->y : 0;
      if (dx * dx + dy * dy > 0) {
        s->erase(p.x, p.y);
        s->last_point = p;
      }
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      s->last_point.reset();
    }
    return true;
  });
  wipe_listening = true;
  ++wipe_listeners_added;
}

void WindowSteam::clear_marks() {
  if (!snapshot) return;
  std::vector<NodePtr> marks_now;
  for (const auto& c : snapshot->group->children())
    if (c && c != steam) marks_now.push_back(c);
  for (auto& m : marks_now) m->remove_self();
  marks = 0;
  redraw();
}

void WindowSteam::temperature_change(const std::string& mode) {
  if (!snapshot || !ice_flowers) return;
  auto weak = weak_of(*this);
  if (mode == "hot") {
    cancel_transition("steam");
    add_transition("steam", snapshot, tween(kFullFade * (1 - snapshot->alpha), {{"alpha", 1}}, "outSine"));
    listen_wipe(true);
    return;
  }
  if (mode == "cold") {
    cancel_transition("ice");
    add_transition("ice", ice_flowers, tween(kFullFade * (1 - ice_flowers->alpha), {{"alpha", 1}}, "outSine"));
    return;
  }
  if (snapshot->alpha > 0) {
    cancel_transition("steam");
    add_transition("steam", snapshot, tween(kFullFade * snapshot->alpha * 0.5, {{"alpha", 0}}, "outSine", [weak] {
                     auto s = weak.lock();
                     if (!s) return;
                     s->listen_wipe(false);
                     s->clear_marks();
                   }));
  }
  if (ice_flowers->alpha > 0) {
    cancel_transition("ice");
    add_transition("ice", ice_flowers, tween(kFullFade * ice_flowers->alpha * 0.5, {{"alpha", 0}}, "outSine"));
  }
}

}  // namespace spa_bath
