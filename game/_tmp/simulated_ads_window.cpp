// The simulated ad network's fake full-screen ad: a creative of the visible
// screen in a random colour, its title, provider line, countdown and "X", and
// bursts of growing shapes (videos) or ten still shapes (interstitials).
#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/_tmp/simulated_ads.hpp"
#include "game/_tmp/simulated_ads_state.hpp"
#include "game/core/startup_globals.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace simulated_ads {
namespace {

namespace display = platform::display;
using detail::debug;
using detail::net;
using detail::random_int;

constexpr const char* kBold = "DejaVuSans-Bold";
constexpr int kPlaySeconds = 3;
constexpr double kBurstMs = 50;
constexpr int kShapesPerBurst = 10;

struct Window {
  lib_object::ObjectPtr obj;
  std::string ad_type;
  std::optional<std::string> network;
  bool is_video = false;
  int play_time = kPlaySeconds;
  int shape_cntr = 0, content_cntr = 0;
  float w = 0, h = 0;  // the visible screen
  display::NodePtr content;
  std::shared_ptr<display::Text> timer, cntr;
  platform::input::ListenerId close_listener = 0;
  std::optional<KeyBlock::Hold> key_block;
  bool finished = false;
};
using WindowPtr = std::shared_ptr<Window>;

std::vector<WindowPtr>& windows() {
  static std::vector<WindowPtr> w;
  return w;
}

std::shared_ptr<display::Text> add_text(Window& win, const std::string& key, const std::string& text, float x, float y,
                                        float size) {
  auto t = display::new_text(win.obj.get(), text, x, y, kBold, size);
  t->name = "fake_ad_" + key;
  t->tint = {0, 0, 0, 1};
  (*win.obj->items)[key] = t;
  return t;
}

std::string title_of(const std::string& kind) {
  std::string t = kind;
  for (char& c : t) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Size, point and angle of a shape (window-centred coordinates).
struct Spot {
  int r = 0, x = 0, y = 0, angle = 0;
};
Spot draw_spot(const Window& win) {
  Spot s;
  s.r = random_int(30, 60);
  // A window too small for the shape still places it: the bounds swap.
  // minmax of a braced list: a pair of values, not references to the temporaries.
  const auto [x0, x1] = std::minmax({static_cast<int>(-win.w / 2) + s.r, static_cast<int>(win.w / 2) - s.r});
  const auto [y0, y1] = std::minmax({static_cast<int>(-win.h / 2) + s.r + 50, static_cast<int>(win.h / 2) - s.r});
  s.x = random_int(x0, x1);
  s.y = random_int(y0, y1);
  s.angle = random_int(0, 18) * 20;
  return s;
}

// A turned square whose corners reach the circle's radius, or the circle,
// stored as the next "content_" item.
display::NodePtr add_shape(Window& win, const Spot& s, bool square) {
  display::NodePtr shape;
  const auto x = static_cast<float>(s.x), y = static_cast<float>(s.y), r = static_cast<float>(s.r);
  if (square) {
    auto q = display::new_rect(win.content.get(), x, y, 1.4142f * r, 1.4142f * r);
    q->rotation = static_cast<float>(s.angle);
    shape = q;
  } else {
    shape = display::new_circle(win.content.get(), x, y, r);
  }
  const std::string key = "content_" + std::to_string(++win.content_cntr);
  shape->name = key;
  (*win.obj->items)[key] = shape;
  return shape;
}

// Every third burst (or still shape) is made of squares.
bool next_is_square(Window& win) {
  win.shape_cntr = (win.shape_cntr + 1) % 3;
  return win.shape_cntr == 0;
}

void paint(const display::NodePtr& shape, display::Color c) {
  if (auto* q = dynamic_cast<display::Quad*>(shape.get())) q->fill = display::Paint::solid(c);
  else if (auto* ci = dynamic_cast<display::Circle*>(shape.get())) ci->fill = display::Paint::solid(c);
}

void count_shapes(Window& win) {
  if (win.cntr && win.content) win.cntr->set_text(std::to_string(win.content->num_children()));
}

// Ten shapes at one point, each growing from a tenth of its size over d ms,
// started d/10 ms apart, and gone when grown.
void burst(const WindowPtr& win) {
  const Spot spot = draw_spot(*win);
  const int d = random_int(1000, 3000);
  const bool squares = next_is_square(*win);
  std::weak_ptr<Window> weak = win;
  for (int i = 1; i <= kShapesPerBurst; ++i) {
    auto shape = add_shape(*win, spot, squares);
    const std::string key = shape->name;
    shape->isVisible = false;
    shape->xScale = shape->yScale = 0.1f;
    platform::anim::TransitionParams p;
    p.delay = (i - 1) * d / 10.0;
    p.time = d;
    p.easing = "outSine";
    p.props = {{"xScale", 1}, {"yScale", 1}};
    p.on_start = [](const std::shared_ptr<platform::anim::Animatable>& t) {
      auto n = std::dynamic_pointer_cast<display::Node>(t);
      if (!n) return;
      paint(n, detail::random_color());
      n->xScale = n->yScale = 0.1f;
      n->isVisible = true;
    };
    p.on_complete = [weak, key](const std::shared_ptr<platform::anim::Animatable>&) {
      auto w = weak.lock();
      if (!w || w->finished || !w->obj->items) return;
      w->obj->destroy_item(key);
      count_shapes(*w);
    };
    win->obj->add_transition(key, shape, std::move(p));
  }
  count_shapes(*win);
}

void load_video_content(const WindowPtr& win) {
  win->cntr = add_text(*win, "cntr", "0", 0, win->h / 2 - 10, 10);
  std::weak_ptr<Window> weak = win;
  win->obj->add_timer(
      "content_timer", kBurstMs,
      [weak](platform::anim::TimerEvent&) {
        if (auto w = weak.lock(); w && !w->finished) burst(w);
      },
      0);
}

void load_static_content(Window& win) {
  for (int i = 0; i < kShapesPerBurst; ++i) {
    const Spot spot = draw_spot(win);
    paint(add_shape(win, spot, next_is_square(win)), detail::random_color());
  }
}

void finish(const WindowPtr& win, bool success) {
  if (win->finished) return;
  win->finished = true;
  auto& bus = platform::input::bus();
  if (win->ad_type == "rewarded_video") {
    if (net().loaded) {
      bus.dispatch("rewarded_video_event", Json{{"action", "playback_ended"}, {"success", success}});
      preload("rewarded_video", true);
    } else {
      bus.dispatch("video_event", Json{{"action", "playback_ended"}, {"success", success}});
    }
  } else {
    bus.dispatch("interstitial_event", Json{{"action", "closed"}});
    if (net().loaded) {
      bus.dispatch("interstitialClose", Json::object());
      preload("interstitial", true);
    }
  }
  win->obj->destroy();
}

void play(const WindowPtr& win) {
  std::weak_ptr<Window> weak = win;
  win->obj->add_timer(
      "play_timer", 1000,
      [weak](platform::anim::TimerEvent&) {
        auto w = weak.lock();
        if (!w || w->finished) return;
        --w->play_time;
        (*w->obj->data)["play_time"] = w->play_time;
        if (w->timer) w->timer->set_text(std::to_string(w->play_time));
        if (w->play_time <= 0) finish(w, true);
      },
      kPlaySeconds);
}

}  // namespace

lib_object::ObjectPtr show_simulated_ad(const std::string& kind, const std::optional<std::string>& network) {
  auto win = std::make_shared<Window>();
  // Mended: each window holds its own key block, so closing one of two open windows keeps keys blocked under the other.
  win->key_block.emplace(startup_globals().KEY_EVENT_BLOCKED.take());
  win->ad_type = kind;
  win->network = network;
  win->is_video = kind == "rewarded_video" || kind == "interstitial_video";
  win->obj = lib_object::new_object();
  auto& obj = *win->obj;
  obj.name = "fake_ad";
  (*obj.data)["play_time"] = win->play_time;
  (*obj.data)["ad_type"] = kind;
  (*obj.data)["is_video"] = win->is_video;

  const auto& m = display::stage().metrics();
  win->w = m.contentWidth - 2 * m.screenOriginX;
  win->h = m.contentHeight - 2 * m.screenOriginY;
  auto creative = display::new_rect(win->obj.get(), 0, 0, win->w, win->h);
  creative->name = "fake_ad_creative";
  creative->fill = display::Paint::solid(detail::random_color());
  // Nothing under the window can be touched.
  creative->add_touch_listener([](const display::TouchEvent&) { return true; });
  creative->add_tap_listener([](const display::TouchEvent&) { return true; });
  (*obj.items)["creative"] = creative;
  win->content = obj.add_layer("content");

  auto title = add_text(*win, "title", title_of(kind), 0, -win->h / 2 + 20 + m.safe.top, 20);
  if (network) add_text(*win, "provider", "<= " + *network + " =>", 0, title->y + 20, 14);
  if (win->is_video) win->timer = add_text(*win, "timer", std::to_string(win->play_time), 0, 0, 16);
  auto close = add_text(*win, "close", "X", win->w / 2 - 20, -win->h / 2 + 20, 16);
  std::weak_ptr<Window> weak = win;
  close->add_touch_listener([weak](const display::TouchEvent& e) {
    if (e.phase == "began")
      if (auto w = weak.lock()) finish(w, false);
    return true;
  });

  obj.x = m.screenOriginX + win->w / 2;
  obj.y = m.screenOriginY + win->h / 2;
  if (win->is_video) {
    play(win);
    load_video_content(win);
  } else {
    load_static_content(*win);
  }

  const bool rewarded = kind == "rewarded_video";
  platform::input::bus().dispatch(rewarded ? "video_event" : "interstitial_event",
                                  Json{{"action", "displayed"}, {"provider", network.value_or("nil")}});
  net().ready[kind] = false;

  win->close_listener = platform::input::bus().add("debug_close_creative", [weak](const Json& e) {
    auto w = weak.lock();
    if (!w || w->finished) return false;
    const Json* f = e.is_object() && e.contains("finished") ? &e["finished"] : nullptr;
    // Mended: an event without a true or false result (a house-ad window's close) would end a
    // rewarded video as skipped and cost its reward.
    if (!f || !f->is_boolean()) {
      debug("debug_close_creative without a true or false \"finished\": the ad stays open");
      return false;
    }
    finish(w, f->get<bool>());
    return false;
  });
  lib_object::extend_on_destroy(obj, [weak](lib_object::DisplayObject&) {
    auto w = weak.lock();
    if (!w) return;
    platform::input::bus().remove(w->close_listener);
    w->close_listener = 0;
    w->finished = true;
    w->key_block.reset();
    auto& list = windows();
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
  });
  windows().push_back(win);
  debug("fake ad " + kind + (network ? " [" + *network + "]" : std::string()) + " opened");
  return win->obj;
}

std::vector<lib_object::ObjectPtr> open_windows() {
  std::vector<lib_object::ObjectPtr> out;
  for (const auto& w : windows()) out.push_back(w->obj);
  return out;
}

namespace detail {
void reset_windows() {
  // Copies: each destroy takes its window off the list.
  auto list = windows();
  for (auto& w : list) w->obj->destroy();
  windows().clear();
}
}  // namespace detail

}  // namespace simulated_ads
