/*
 * Shows the data of "osd_display" events as popups that list keys and values, wait, rise to the
 * top of the screen, fade and are destroyed. on_event() filters and repairs an event, show_popup()
 * builds the window, Popup::load_data() fills it from rows(), and rise() carries it to
 * close_popup(). The popups live in one view held by Module; callbacks look that view up again
 * when they run, since destroy() may have dropped it. The lib_osd functions at the end start and
 * stop this module together with its sister modules.
 */
#include "game/core/utils_developer.hpp"
#include "game/_tmp/osd/lib_osd_events.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/_tmp/osd/lib_osd_mem_monitor.hpp"
#include "game/core/record.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_osd_events {
namespace {

namespace anim = platform::anim;

// `listener` is 0 while nothing is subscribed. `item_id` is not reset by destroy(), so a popup of
// a new view never gets the name of an earlier one, and a late callback cannot close the wrong
// popup.
struct Module {
  bool initialized = false;
  bool debug = lib_osd_settings::settings().debug_mode;
  bool is_paused = false;
  int item_id = 0;
  std::shared_ptr<lib_object::DisplayObject> view;
  bool touch_blocked = false;
  std::uint64_t listener = 0;
};
Module& mod() {
  static Module m;
  return m;
}
void print(const std::vector<std::string>& parts) { lib_osd_settings::print("LIB_OSD_EVENTS", mod().debug, parts); }

// Appends one row per entry, each nested table's own row directly before its children. The entries
// point into `rec`, which must stay unchanged during the call. A value that is neither object nor
// array adds no rows.
void list_rows(const Json& rec, int level, int depth, std::vector<Row>& out) {
  std::vector<std::pair<Json, const Json*>> entries;  // sort key, value
  if (rec.is_object()) {
    for (auto it = rec.begin(); it != rec.end(); ++it) entries.emplace_back(Json(it.key()), &it.value());
  } else if (rec.is_array()) {
    // Array positions are numbered from 1, as Lua does, and kept as numbers so that 10 sorts after
    // 2.
    for (std::size_t i = 0; i < rec.size(); ++i) entries.emplace_back(Json(i + 1), &rec[i]);
  }
  // Numbers first by value, then texts in byte order.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.first.is_number() != b.first.is_number()) return a.first.is_number();
    if (a.first.is_number()) return a.first.template get<double>() < b.first.template get<double>();
    return a.first.template get<std::string>() < b.first.template get<std::string>();
  });
  std::string dots;
  for (int i = 0; i < level; ++i) dots += "... ";
  for (const auto& [k, v] : entries) {
    const bool nested = v->is_object() || v->is_array();
    // A nested value shows its address instead of its content; the content follows as rows of its
    // own if the depth allows.
    const std::string value = nested ? std::string("table: ") + std::to_string(reinterpret_cast<std::uintptr_t>(v))
                                     : record::to_text(*v);
    out.push_back({level, dots + (k.is_string() ? k.get<std::string>() : record::to_text(k)), value});
    // Level 0 is the top, so depth 0 lists the top entries only and depth 2 goes down to level 2.
    // Each level puts another "... " before the key.
    if (nested && level + 1 <= depth) list_rows(*v, level + 1, depth, out);
  }
}

// The transition is cancelled before the item is destroyed, so that no animation keeps running on
// a popup that is gone. Without a view there is nothing to do.
void close_popup(const std::string& idx) {
  Module& m = mod();
  if (!m.view) return;
  m.view->cancel_transition(idx);
  m.view->destroy_item(idx);
}

void rise(const PopupPtr& p, double delay) {
  Module& m = mod();
  if (!m.view || !p) return;
  const auto e = utils::screen_edges();
  // Half the height is added to the top edge so that the popup stops with its upper side at the
  // edge rather than its middle.
  const float half = p->c_h.value_or(p->content_bounds().height() / 2);
  const float target = m.view->content_to_local(0, e.top + half).y;
  const double distance = std::fabs(p->y - target);
  anim::TransitionParams t;
  t.delay = delay;
  // The time grows with the distance, so popups rise at the same average speed from wherever they
  // start: a distance equal to kRiseSpeed takes 1000 ms.
  t.time = 1000 * distance / kRiseSpeed;
  t.easing = "inSine";
  t.props = {{"y", target}};
  const std::string idx = p->idx;
  // The callback keeps the name and not the popup, so it does not prolong the popup's life. Wait,
  // rise and fade run under this same name, and one cancel_transition(idx) stops whichever is
  // under way.
  t.on_complete = [idx](const std::shared_ptr<anim::Animatable>& target_ptr) {
    Module& mm = mod();
    if (!mm.view) return;
    anim::TransitionParams f;
    f.time = kFadeMs;
    f.easing = "inSine";
    f.props = {{"alpha", 0}};
    f.on_complete = [idx](const std::shared_ptr<anim::Animatable>&) { close_popup(idx); };
    auto node = std::dynamic_pointer_cast<platform::display::Node>(target_ptr);
    if (node) mm.view->add_transition(idx, node, f);
  };
  m.view->add_transition(idx, p, t);
}

void show_popup(const Json& event) {
  Module& m = mod();
  if (!m.view) {
    print({"main view doesn't exist - exiting"});
    return;
  }
  const auto e = utils::screen_edges();
  ++m.item_id;
  const std::string idx = "item_" + std::to_string(m.item_id);
  const float ex = static_cast<float>(record::number(event, "x", e.cx));
  const float ey = static_cast<float>(record::number(event, "y", e.cy));
  // The event gives a place on the screen, but the popup sits in a view whose origin is the screen
  // centre, so the point is converted. Without x or y the centre is used.
  const auto at = m.view->content_to_local(ex, ey);
  lib_osd_windows::WindowOptions o;
  o.x = at.x;
  o.y = at.y;
  o.idx = idx;
  o.group = lib_osd_buttons::made_layer(*m.view, "main").get();
  if (event.contains("style_id") && event["style_id"].is_number()) o.style_id = event["style_id"].get<int>();
  o.pinnable = true;
  o.slideable = true;
  o.no_size = true;
  // Created before the window is built, so that the touch hooks can hold a weak pointer to it;
  // new_osd_window() then works on this same object.
  auto p = std::make_shared<Popup>();
  std::weak_ptr<Popup> weak = p;
  o.on_began = [weak](const platform::display::TouchEvent&) {
    auto s = weak.lock();
    Module& mm = mod();
    if (!s || !mm.view) return;
    // A touch stops the wait, rise or fade. Alpha goes back to 1 because the popup may have been
    // caught half faded, and the front layer lifts it above the others.
    mm.view->cancel_transition(s->idx);
    s->alpha = 1;
    s->stop_slide();
    lib_osd_buttons::made_layer(*mm.view, "front")->insert(s);
  };
  o.on_ended = [weak](const platform::display::TouchEvent&) {
    auto s = weak.lock();
    Module& mm = mod();
    if (!s || !mm.view) return;
    if (!s->pinned) lib_osd_buttons::made_layer(*mm.view, "main")->insert(s);
    // A dragged popup rises after a pause, unless it is anchored or pinned; one that was touched
    // without being moved rises at once.
    if (s->moved) {
      if (!s->is_anchored() && !s->pinned) rise(s, kReleaseWaitMs);
    } else {
      rise(s, 0);
    }
  };
  if (!lib_osd_windows::new_osd_window(o, false, p)) return;
  p->close = [idx] { close_popup(idx); };
  // A slide takes over from the rise, so the rise is cancelled when it begins and scheduled anew
  // when it ends, except for a pinned popup.
  p->on_slide = [weak](const std::string& phase) {
    auto s = weak.lock();
    Module& mm = mod();
    if (!s || !mm.view) return;
    if (phase == "began") mm.view->cancel_transition(s->idx);
    else if (phase == "ended" && !s->pinned) rise(s, kReleaseWaitMs);
  };
  (*m.view->items)[idx] = p;
  const int depth = static_cast<int>(record::number(event, "depth", 2));
  p->load_data(event.contains("data") ? event["data"] : Json(), depth);
  // The window was made with no_size, so it is measured here, once the rows exist.
  p->fix_frame_size();
  p->fix_coords();
  // The squashed starting shape is set only after measuring, so the frame is sized at normal
  // scale. The transition below springs it back to 1 by 1, and the wait before rising counts from
  // its end.
  p->xScale = 2;
  p->yScale = 0.1f;
  anim::TransitionParams t;
  t.time = kAppearMs;
  t.easing = "outElastic";
  t.props = {{"xScale", 1}, {"yScale", 1}};
  t.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
    if (auto s = weak.lock()) rise(s, kWaitMs);
  };
  m.view->add_transition(idx, p, t);
}

}  // namespace

std::vector<Row> rows(const Json& data, int depth) {
  std::vector<Row> out;
  list_rows(data, 0, depth, out);
  return out;
}

// `i` and `title` count from 1, and a title of 0 means none. The title row stands above the rest,
// and the rows after it move up to close its gap. With three rows and title 2, H is 18: row 2 lies
// at -13, row 1 at -1 and row 3 at 5.
float row_top(int i, int count, int title) {
  const float H = count * 6.f;
  if (title && i == title) return -H / 2 - 4;
  const int n = title && i > title ? i - 1 : i;
  return 6.f * n - H / 2 + 2;
}

// Needs `style` and the "main" layer, so the window must be built first. All texts are created
// before any is placed, because the width depends on the longest key and the longest value.
void Popup::load_data(const Json& data, int depth) {
  const std::vector<Row> list = rows(data, depth);
  auto main = lib_osd_buttons::made_layer(*this, "main");
  int title = 0;
  // Only a top-level key "name" becomes the title; the same key deeper down stays an ordinary row.
  // The index is stored plus one to leave 0 for none.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].level == 0 && list[i].key == "name") title = static_cast<int>(i + 1);
  std::vector<std::shared_ptr<platform::display::Text>> keys, values;
  float kw = 0, vw = 0;
  for (const auto& r : list) {
    auto k = platform::display::new_text(main.get(), r.key, 0, 0, "DejaVuSans-Bold", 6);
    auto v = platform::display::new_text(main.get(), r.value, 0, 0, "DejaVuSans-Bold", 6);
    k->anchorX = 0;
    k->anchorY = 0;
    v->anchorX = 1;
    v->anchorY = 0;
    k->tint = v->tint = style->color;
    kw = std::max(kw, k->width());
    vw = std::max(vw, v->width());
    keys.push_back(k);
    values.push_back(v);
  }
  // Keys are set flush left and values flush right; the extra 10 keeps the longest of each apart.
  const float W = kw + vw + 10;
  const int n = static_cast<int>(list.size());
  for (int i = 1; i <= n; ++i) {
    const float top = row_top(i, n, title);
    keys[i - 1]->x = -W / 2;
    keys[i - 1]->y = top;
    values[i - 1]->x = W / 2;
    values[i - 1]->y = top;
  }
  const float H = n * 6.f;
  // The line lies between the title and the other rows: with three rows it is at -3, under the
  // title at -13 and above the first row at -1.
  auto spacer = platform::display::new_line(main.get(), -W / 2, -H / 2 + 6, W / 2, -H / 2 + 6);
  spacer->strokeColor = style->color;
  spacer->strokeWidth = 1;
  (*items)["spacer"] = spacer;
}

void init(const lib_osd_buttons::InitOptions& options) {
  Module& m = mod();
  // Set before the check, so a repeated init() still changes the debug flag though it builds
  // nothing.
  m.debug = options.debug_mode;
  if (m.initialized) {
    print({"already initialized"});
    return;
  }
  m.initialized = true;
  if (!m.view) {
    m.touch_blocked = false;  // each new view lets touches through until told otherwise
    const auto e = utils::screen_edges();
    const auto& met = platform::display::stage().metrics();
    m.view = lib_object::new_object();
    m.view->name = "osd_view";
    platform::display::adopt(nullptr, m.view);
    m.view->x = e.cx;
    m.view->y = e.cy;
    auto back = m.view->add_layer("back");
    m.view->add_layer("main");
    m.view->add_layer("front");
    auto bg = platform::display::new_rect(back.get(), 0, 0, met.actualContentWidth, met.actualContentHeight);
    bg->name = "osd_view_bg";
    bg->fill = platform::display::Paint::solid(lib_osd_styles::styles_def().view_bg_color);
    bg->isHitTestable = true;
    // The flag is read at each touch, so block_touch() takes effect at once without rebuilding the
    // view.
    bg->add_touch_listener([](const platform::display::TouchEvent&) { return mod().touch_blocked; });
    (*m.view->items)["bg"] = bg;
  }
  start(true);
}

void start(bool flag) {
  Module& m = mod();
  // The old subscription is removed first, so calling start(true) twice does not show each event
  // twice.
  if (m.listener) platform::input::bus().remove(m.listener);
  m.listener = 0;
  if (flag)
    m.listener = platform::input::bus().add("osd_display", [](const Json& e) {
      on_event(e);
      return false;
    });
}

void on_event(const Json& event) {
  if (mod().is_paused) return;
  // An event without "action" counts as "show"; one with another action is dropped silently.
  if (event.is_object() && event.contains("action") && event["action"] != "show") return;
  // Mended: an event without data shows nothing, and a depth that is no count lists the top level only.
  if (!event.is_object() || !event.contains("data") || event["data"].is_null()) {
    print({"osd_display without data - nothing shown"});
    platform::log::debug("LIB_OSD_EVENTS", "INFO: osd_display without data; nothing to show");
    return;
  }
  // Works on a copy, since the caller's event is const and the depth and style may be changed
  // below.
  Json e = event;
  // Only a bad depth becomes 0. A missing one is left out and show_popup() uses 2.
  if (e.contains("depth") && (!e["depth"].is_number() || e["depth"].get<double>() < 0)) {
    platform::log::debug("LIB_OSD_EVENTS", "INFO: osd_display depth " + record::to_text(e["depth"]) + " read as 0");
    e["depth"] = 0;
  }
  // Mended: a style that is not one of the eight is drawn at random, as a missing one is.
  if (e.contains("style_id") && !lib_osd_styles::style(static_cast<int>(record::number(e, "style_id", 0)))) {
    platform::log::debug("LIB_OSD_EVENTS",
                         "INFO: osd_display style " + record::to_text(e["style_id"]) + " unknown; one drawn at random");
    // With the key gone, show_popup() leaves the window's style unset.
    e.erase("style_id");
  }
  show_popup(e);
}

// Without a flag the state is toggled. Pausing also unsubscribes, while the test in on_event()
// covers direct calls. Events sent during a pause are not queued, and popups already on screen
// carry on. Returns the new state.
bool pause(std::optional<bool> flag) {
  Module& m = mod();
  m.is_paused = flag.value_or(!m.is_paused);
  start(!m.is_paused);
  print({"paused:", m.is_paused ? "true" : "false"});
  return m.is_paused;
}

void block_touch(bool flag) {
  print({"block_touch:", flag ? "true" : "false"});
  mod().touch_blocked = flag;
}

// Listening stops first, so no event can reach a view that is being taken down. Resetting the
// pointer is what makes late callbacks return early and the next init() build a new view.
void destroy() {
  Module& m = mod();
  start(false);
  if (m.view) m.view->destroy();
  m.view.reset();
  m.initialized = false;
}

bool initialized() { return mod().initialized; }
bool is_paused() { return mod().is_paused; }
std::shared_ptr<lib_object::DisplayObject> view() { return mod().view; }
int item_id() { return mod().item_id; }

}  // namespace lib_osd_events

namespace lib_osd {
namespace {
bool g_initialized = false;
bool g_loaded = false;
}

void load() {
  // A module loads once a run: later loads (one per event the debug menu sends) find it loaded.
  if (g_loaded) return;
  // Set before init(), and destroy() does not clear it: after destroy(), load() does nothing and
  // init() has to be called directly. Only reset() makes load() work again.
  g_loaded = true;
  // The default path is filled in only when none was set earlier.
  if (!lib_osd_settings::OSD_LIB_PATH()) lib_osd_settings::OSD_LIB_PATH() = "libz.osd.";
  (void)lib_osd_settings::settings();
  init();
}

// Hands the same debug setting to the four modules. The flag is set last, once all of them have
// been started.
void init() {
  if (g_initialized) {
    lib_osd_settings::print("LIB_OSD", lib_osd_settings::settings().debug_mode, {"already initialized"});
    return;
  }
  lib_osd_buttons::InitOptions o{lib_osd_settings::settings().debug_mode};
  lib_osd_events::init(o);
  lib_osd_windows::init(o);
  lib_osd_buttons::init(o);
  lib_osd_mem_monitor::init(o);
  g_initialized = true;
}

// The events module goes first, so that no new popup is asked for while the windows and buttons
// are shut down.
void destroy() {
  lib_osd_events::destroy();
  lib_osd_mem_monitor::destroy();
  lib_osd_windows::destroy();
  lib_osd_buttons::destroy();
  g_initialized = false;
}

bool initialized() { return g_initialized; }

// Goes further than destroy(): it also resets the windows and settings modules and lets load() run
// again, as at the start of a run.
void reset() {
  destroy();
  g_loaded = false;
  lib_osd_windows::reset();
  lib_osd_settings::reset();
}

}  // namespace lib_osd
