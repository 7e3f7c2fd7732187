// The on-screen display: styles and buttons, window placement, holding,
// pinning and flinging, the window manager's keys, event popups and the
// memory monitor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/_tmp/osd/lib_osd_events.hpp"
#include "game/_tmp/osd/lib_osd_mem_monitor.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using Json = nlohmann::json;
namespace ow = lib_osd_windows;
namespace ob = lib_osd_buttons;

class Osd : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    platform::log::set_echo(false);
    h = std::make_unique<test_support::Harness>();
    // Only the first load starts the library, so it is reset first; otherwise the load of a later
    // test would do nothing.
    lib_osd::reset();
    lib_osd::load();
  }
  void TearDown() override {
    lib_osd::reset();
    h.reset();
  }
  // All events carry the same id, so a began, its moves and its ended count as one finger. The
  // number of taps keeps its default unless a test sets it.
  platform::display::TouchEvent ev(const char* phase, float x, float y) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = 7;
    return e;
  }
  // Makes a window, puts it on the display and moves it inside the screen at once, so its x and y
  // may differ from those asked for. The library must be running: while it is down no window is
  // made, and there would be nothing to adopt.
  ow::OsdWindowPtr window(float x, float y, float w = 100, float hgt = 50, bool pinnable = false) {
    ow::WindowOptions o;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = hgt;
    o.pinnable = pinnable;
    o.style_id = 3;
    auto win = ow::new_osd_window(o);
    platform::display::adopt(nullptr, win);
    win->fix_coords();
    return win;
  }
  // The event popup an "osd_display" with `event` shows, and its key in the view.
  struct Shown {
    std::string key;
    std::shared_ptr<ow::OsdWindow> window;
  };
  // The key is worked out from the counter as it stood before the event: if it was 4, the new
  // popup is "item_5". An event that shows nothing gives a null window, so callers assert on it
  // before use.
  Shown show_event(const nlohmann::json& event) {
    const int before = lib_osd_events::item_id();
    platform::input::bus().dispatch("osd_display", nlohmann::json(event));
    auto view = lib_osd_events::view();
    const std::string key = "item_" + std::to_string(before + 1);
    // Checked first because at() throws on a key that is not there.
    if (!view || !view->items->count(key)) return {key, nullptr};
    return {key, std::dynamic_pointer_cast<ow::OsdWindow>(view->items->at(key))};
  }
};

TEST_F(Osd, StylesAndButtonSizes) {
  ASSERT_EQ(lib_osd_styles::styles_def().items.size(), 8u);
  EXPECT_EQ(lib_osd_styles::style(6)->name, "magenta");
  // Style ids count from 1, so 0 is no style and gives null instead of the first one.
  EXPECT_EQ(lib_osd_styles::style(0), nullptr);
  EXPECT_EQ(lib_osd_styles::styles_def().view_bg_color.a, 0);
  // A narrow label gets width + 10; the frame is as high as the label or the height.
  ob::ButtonOptions o;
  o.style_id = 1;
  o.width = 200;
  o.height = 30;
  o.label = "ok";
  auto b = ob::new_osd_button(o);
  EXPECT_FLOAT_EQ(b->frame->width(), 210);
  EXPECT_FLOAT_EQ(b->frame->height(), 30);
  // The shadow reaches 4 beyond the frame in width: 210 becomes 214.
  EXPECT_FLOAT_EQ(b->shadow->width(), 214);
  // Inverted black rests on white.
  o.inverted = true;
  auto inv = ob::new_osd_button(o);
  EXPECT_FLOAT_EQ(inv->shadow->color().r, 1);
  EXPECT_FLOAT_EQ(inv->shadow->color().a, 1);
}

TEST_F(Osd, AButtonIsSizedBeforeItJoinsAScaledGroup) {
  ob::ButtonOptions o;
  o.style_id = 2;
  o.label = "a label wider than the default width";
  // Made without a group, this button is the yardstick for the one placed below.
  auto loose = ob::new_osd_button(o);
  auto group = platform::display::new_group(nullptr);
  group->xScale = group->yScale = 0.5f;
  o.group = group.get();
  // If the frame were fitted to the label after joining, the group's scale of 0.5 could slip into
  // the measure and the two frames would differ.
  auto placed = ob::new_osd_button(o);
  EXPECT_EQ(placed->parent(), group.get());
  EXPECT_GT(loose->frame->width(), 20);
  EXPECT_FLOAT_EQ(placed->frame->width(), loose->frame->width());
  EXPECT_FLOAT_EQ(placed->frame->height(), loose->frame->height());
}

TEST_F(Osd, PlacementKeepsWindowsInsideWithTheOverhangOfWideOnes) {
  // w2 and h2 are half sizes around the centre. At x 470 with a half width of 50 the right edge
  // would be at 520, so the centre goes back to 430. The wide window is 520 across, 40 more than
  // the screen; at 260 its left edge is exactly at 0, and further right it would uncover the
  // screen. The tall one ends at 120, where its bottom is at 320.
  struct Case {
    const char* what;
    float x, y, w2, h2, overhang;
    float want_x, want_y;
    bool clamped;
  } cases[] = {
      {"inside", 200, 150, 50, 20, 0, 200, 150, false},
      {"touching the left edge counts", 50, 150, 50, 20, 0, 50, 150, true},
      {"past the right edge", 470, 150, 50, 20, 0, 430, 150, true},
      {"above the top", 200, 5, 50, 20, 0, 200, 20, true},
      {"below the bottom", 200, 400, 50, 20, 0, 200, 300, true},
      {"wider than the screen moves only while it covers it", 300, 150, 260, 20, 40, 260, 150, true},
      {"taller than the screen stands on the bottom", 200, 160, 50, 200, 0, 200, 120, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = ow::clamp_point(c.x, c.y, c.w2, c.h2, c.overhang, 0, 480, 0, 320);
    EXPECT_FLOAT_EQ(p.x, c.want_x);
    EXPECT_FLOAT_EQ(p.y, c.want_y);
    EXPECT_EQ(p.clamped, c.clamped);
  }
  // Asked for at x 2 with a width of 100, the window would hang out on the left. It ends beyond
  // 50, so a little more than half its width is kept free.
  auto w = window(2, 160);
  EXPECT_TRUE(w->is_anchored());
  EXPECT_GT(w->x, 50);
}

TEST_F(Osd, HoldGrowsAfter150msAndPinsAfter1s) {
  auto w = window(240, 160, 100, 50, true);
  w->touch(ev("began", 240, 160));
  // The times add up from the touch: 120 ms is short of the 150 ms mark, 160 ms is past it, and
  // 1060 ms is past the full second.
  h->advance(120);
  EXPECT_FALSE(w->zoomed);
  h->advance(40);
  EXPECT_TRUE(w->zoomed);
  h->advance(900);
  EXPECT_TRUE(w->pinned);
  w->touch(ev("ended", 240, 160));
  h->advance(500);
  EXPECT_TRUE(w->pinned) << "a pinned window stays enlarged after release";
  EXPECT_TRUE(w->zoomed);
  // A tap without dragging unpins it and it shrinks back.
  w->touch(ev("began", 240, 160));
  w->touch(ev("ended", 240, 160));
  // Time for the window to shrink; the release itself does not have to finish it.
  h->advance(200);
  EXPECT_FALSE(w->pinned);
  EXPECT_FALSE(w->zoomed);
  // A quick tap on an unpinned window neither enlarges nor pins it.
  w->touch(ev("began", 240, 160));
  h->advance(100);
  w->touch(ev("ended", 240, 160));
  // Waits past both marks, so a hold timer still running after the release would show here.
  h->advance(1200);
  EXPECT_FALSE(w->zoomed);
  EXPECT_FALSE(w->pinned);
}

TEST_F(Osd, FlingsNeedSpeedAndDistance) {
  struct Case {
    const char* what;
    float dx;
    int frames;  // one move a frame
    // The first case covers 40 units in 6 frames, nearly 7 a frame. The last goes further, 60
    // units, but at only 3 a frame, so distance alone is not enough.
    bool flings;
  } cases[] = {{"fast and far", 40, 6, true}, {"too short", 4, 3, false}, {"too slow", 60, 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ow::WindowOptions o;
    o.x = 200;
    o.y = 160;
    o.slideable = true;
    auto w = ow::new_osd_window(o);
    platform::display::adopt(nullptr, w);
    // The list is shared with the hook, which holds its own reference, so it lives as long as the
    // window may call it.
    auto phases = std::make_shared<std::vector<std::string>>();
    w->on_slide = [phases](const std::string& p) { phases->push_back(p); };
    w->touch(ev("began", 200, 160));
    for (int f = 1; f <= c.frames; ++f) {
      // A frame passes before each move so that time goes by between positions; without it there
      // would be no speed to measure.
      h->frames(1);
      w->touch(ev("moved", 200 + c.dx * f / c.frames, 160));
    }
    w->touch(ev("ended", 200 + c.dx, 160));
    // Checked before any further frame: a fling reports its first phase with the release itself.
    EXPECT_EQ(!phases->empty(), c.flings);
    // Long enough for a glide to run out, so the last phase must be "ended".
    h->advance(3000);
    if (c.flings) {
      ASSERT_FALSE(phases->empty());
      EXPECT_EQ(phases->back(), "ended");
      EXPECT_GT(w->x, 200 + c.dx) << "it glides on";
    }
    w->destroy();
  }
}

// A window with a close button stands centred on its origin, button included,
// and the button sits just above the backing.
TEST_F(Osd, AWindowWithAMenuIsCentredWithItsButton) {
  ow::WindowOptions o;
  o.x = 240;
  o.y = 160;
  o.has_menu = true;
  o.style_id = 2;
  auto w = ow::new_osd_window(o);
  platform::display::adopt(nullptr, w);
  ASSERT_TRUE(w->button_close);
  const auto b = w->content_bounds();
  // The bounds take in the close button as well, so this fails if only the backing is centred on
  // the origin.
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 160, 0.5);
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 240, 0.5);
  const auto shadow = w->shadow->content_bounds(), button = w->button_close->content_bounds();
  // y grows downwards, so a positive gap puts the button above the backing, here by one unit.
  EXPECT_NEAR(shadow.yMin - button.yMax, 1, 0.5);
}

// Touching a gliding popup stops it under the finger: held, it stays there
// however long it is held.
TEST_F(Osd, APopupCaughtInItsGlideStaysWhileHeld) {
  // Starts left of the middle, which leaves room for the glide to the right.
  const auto [idx, p] = show_event({{"data", {{"name", "video_event"}}}, {"x", 150}, {"y", 160}});
  ASSERT_TRUE(p);
  auto view = lib_osd_events::view();
  // Touches are given in screen coordinates, while the popup's x and y belong to its parent, so
  // its origin is converted first.
  const auto at = p->local_to_content(0, 0);
  p->touch(ev("began", at.x, at.y));
  // The same fast drag that counts as a fling in the test above: 40 units in six frames.
  for (int f = 1; f <= 6; ++f) {
    h->frames(1);
    p->touch(ev("moved", at.x + 40.f * f / 6, at.y));
  }
  p->touch(ev("ended", at.x + 40, at.y));
  h->frames(3);
  const auto caught = p->local_to_content(0, 0);
  EXPECT_GT(caught.x, at.x + 40) << "gliding";
  p->touch(ev("began", caught.x, caught.y));
  // Read after the touch, in the popup's own coordinates, as the place it must keep.
  const float x = p->x, y = p->y;
  // Longer than an untouched popup lasts; in the test of rising and fading below, one is gone
  // after 6800 ms.
  h->advance(7000);
  EXPECT_FLOAT_EQ(p->x, x);
  EXPECT_FLOAT_EQ(p->y, y) << "no rise while it is held";
  // Held that long it is pinned: released, it stays where it was left.
  EXPECT_TRUE(p->pinned);
  p->touch(ev("ended", caught.x, caught.y));
  h->advance(7000);
  EXPECT_FLOAT_EQ(p->y, y);
  EXPECT_TRUE(view->items->count(idx));
}

TEST_F(Osd, WindowKeysKeepRisingAcrossARestart) {
  // These take the keys 1 to 3.
  for (int i = 0; i < 3; ++i) window(240, 160);
  EXPECT_EQ(ow::window_manager().size(), 3u);
  platform::log::clear();
  lib_osd::load();
  EXPECT_FALSE(platform::log::contains("already initialized")) << "a later load finds the library loaded";
  lib_osd::destroy();
  EXPECT_TRUE(ow::window_manager().empty());
  // Windows are refused while the library is down; the caller gets null and must check for it.
  EXPECT_EQ(ow::new_osd_window({}), nullptr) << "no window while the module is down";
  lib_osd::load();
  EXPECT_FALSE(lib_osd::initialized()) << "only the first load starts the library";
  lib_osd::init();
  auto w = window(240, 160);
  // The counter survives both destroy and init, so a key from before the restart is never given to
  // a new window.
  EXPECT_EQ(w->_window_idx, "_window_4");
}

TEST_F(Osd, PopupRowsTitleAndDepth) {
  const Json ad = {{"name", "video_event"}, {"action", "displayed"}, {"success", true}};
  auto rows = lib_osd_events::rows(ad, 2);
  // Rows come in alphabetical order of their keys, and values of other kinds are turned into text,
  // such as true into "true".
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].key, "action");
  EXPECT_EQ(rows[1].key, "name");
  EXPECT_EQ(rows[2].value, "true");
  // With a title row (row 2 here) it goes above the line; the others close up below it.
  EXPECT_FLOAT_EQ(lib_osd_events::row_top(2, 3, 2), -9 - 4);
  EXPECT_FLOAT_EQ(lib_osd_events::row_top(1, 3, 2), 6 - 9 + 2);
  // Rows are 6 apart. With row 2 lifted out as the title, row 3 takes the second place: 12 - 9 + 2
  // is 5. Row 1 stays at -1, the same as when there is no title, which a 0 stands for.
  EXPECT_FLOAT_EQ(lib_osd_events::row_top(3, 3, 2), 12 - 9 + 2);
  EXPECT_FLOAT_EQ(lib_osd_events::row_top(1, 3, 0), 6 - 9 + 2);
  const Json nested = {{"a", 1}, {"b", {{"c", {{"d", 2}}}}}};
  // The depth says how many levels of nested tables are opened, and each level puts another "... "
  // before the key.
  struct Case {
    int depth;
    std::vector<std::string> keys;
  } cases[] = {{0, {"a", "b"}}, {2, {"a", "b", "... c", "... ... d"}}, {1, {"a", "b", "... c"}}};
  for (const auto& c : cases) {
    std::vector<std::string> keys;
    for (const auto& r : lib_osd_events::rows(nested, c.depth)) keys.push_back(r.key);
    EXPECT_EQ(keys, c.keys) << c.depth;
  }
  // A table that is not opened is shown as text. Searching backwards from position 0 tests only
  // how the text begins; the rest is left open.
  EXPECT_EQ(lib_osd_events::rows(nested, 0)[1].value.rfind("table: ", 0), 0u);
}

TEST_F(Osd, PopupsSpringRiseFadeAndClose) {
  auto& bus = platform::input::bus();
  const int before = lib_osd_events::item_id();
  // Both popups are asked for at y 320, the bottom edge, so they have to be pushed up to fit.
  bus.dispatch("osd_display", {{"data", {{"name", "video_event"}, {"action", "closed"}}}, {"style_id", 8}, {"y", 320}});
  bus.dispatch("osd_display", {{"data", {{"action", "preload"}}}, {"x", 100}, {"y", 320}});
  auto view = lib_osd_events::view();
  ASSERT_TRUE(view);
  const std::string first = "item_" + std::to_string(before + 1), second = "item_" + std::to_string(before + 2);
  ASSERT_TRUE(view->items->count(first));
  ASSERT_TRUE(view->items->count(second));
  auto p = std::dynamic_pointer_cast<ow::OsdWindow>(view->items->at(first));
  // Children with a higher index are drawn later and so lie on top.
  EXPECT_GT(view->items->at(second)->index_in_parent(), p->index_in_parent()) << "the later one above";
  // A popup starts at twice its size and springs back to 1, which the check 1300 ms later
  // confirms.
  EXPECT_FLOAT_EQ(p->xScale, 2);
  const auto b = p->content_bounds();
  EXPECT_LE(b.yMax, 320.5f) << "pushed inside: it stands on the bottom edge";
  h->advance(1300);
  EXPECT_NEAR(p->xScale, 1, 0.05);
  const float y0 = p->y;
  h->advance(1500);
  // A smaller y is higher on the screen.
  EXPECT_LT(p->y, y0) << "rising";
  h->advance(4000);
  EXPECT_FALSE(view->items->count(first)) << "faded and closed";
}

// A double tap closes an event popup, pinned or not; its close hook, which
// the closing clears, must live through its own call.
TEST_F(Osd, ADoubleTapClosesAnEventPopupPinnedOrNot) {
  for (bool pinned : {false, true}) {
    SCOPED_TRACE(pinned ? "pinned" : "not pinned");
    const auto [idx, p] = show_event({{"data", {{"name", "video_event"}, {"action", "loaded"}}}, {"y", 200}});
    ASSERT_TRUE(p);
    auto view = lib_osd_events::view();
    const auto at = p->local_to_content(0, 0);
    p->touch(ev("began", at.x, at.y));
    // Past the one-second mark, so the popup is pinned before it is tapped.
    if (pinned) h->advance(1100);
    p->touch(ev("ended", at.x, at.y));
    // The test sends touches and taps itself, so each tap follows the release it belongs to.
    p->tap(ev("ended", at.x, at.y));
    h->advance(30);
    p->touch(ev("began", at.x, at.y));
    p->touch(ev("ended", at.x, at.y));
    auto second = ev("ended", at.x, at.y);
    // This count is what makes the second tap a double one; the first tap keeps the default.
    second.numTaps = 2;
    p->tap(second);
    h->advance(400);
    EXPECT_FALSE(view->items->count(idx)) << "closed";
    // The test's own pointer keeps the popup alive after closing, so its missing parent can still
    // be read.
    EXPECT_FALSE(p->parent());
  }
}

TEST_F(Osd, BadEventsAndPausingShowNothing) {
  auto& bus = platform::input::bus();
  // The view is there before any event is sent; the counts below are taken against what it holds
  // now.
  auto view = lib_osd_events::view();
  const std::size_t n = view->items->size();
  platform::log::clear();
  bus.dispatch("osd_display", Json::object());
  EXPECT_EQ(view->items->size(), n);
  EXPECT_TRUE(platform::log::contains("osd_display without data"));
  bus.dispatch("osd_display", {{"data", {{"a", {{"b", 1}}}}}, {"depth", -1}});
  EXPECT_TRUE(platform::log::contains("depth -1 read as 0"));
  bus.dispatch("osd_display", {{"data", {{"a", 1}}}, {"style_id", 0}});
  EXPECT_TRUE(platform::log::contains("style 0 unknown"));
  // A bad depth or style is only logged, and the popup is shown all the same. The event without
  // data is the one that adds nothing.
  EXPECT_EQ(view->items->size(), n + 2);
  bus.dispatch("osd_display", {{"data", {{"a", 1}}}, {"action", "hide"}});
  EXPECT_EQ(view->items->size(), n + 2);
  // The call is a switch: the first one pauses, the next one goes on.
  lib_osd_events::pause();
  bus.dispatch("osd_display", {{"data", {{"a", 1}}}});
  EXPECT_EQ(view->items->size(), n + 2);
  lib_osd_events::pause();
  bus.dispatch("osd_display", {{"data", {{"a", 1}}}});
  // One more, not two: the event sent during the pause was dropped and is not shown later.
  EXPECT_EQ(view->items->size(), n + 3);
}

TEST_F(Osd, MemoryMonitorFigures) {
  // The memory figure is divided by 1000 and the texture figure by a million, both written with
  // eight decimals.
  EXPECT_EQ(lib_osd_mem_monitor::mem_text(2345.5), "2.34550000");
  EXPECT_EQ(lib_osd_mem_monitor::tex_text(3000000), "3.00000000");
  lib_osd_mem_monitor::MonitorOptions o;
  o.show_mem = false;
  auto m = lib_osd_mem_monitor::new_osd_mem_monitor(o);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->items->count("values_v_mem"));
  // The rows left out take no space: textures move up to 0 and the frame rate follows 7 below.
  EXPECT_FLOAT_EQ(m->items->at("keys_tex")->y, 0);
  EXPECT_FLOAT_EQ(m->items->at("keys_fps")->y, 7);
  m->start(false);
  // Set by hand so that the next measure covers a known time: 1016.7 - 1000 is 16.7 ms, and 1000 /
  // 16.7 is 59.88, shown cut down to 59.
  m->last_ms = 1000;
  m->measure(1016.7, 0, 2000000);
  auto text = [&](const char* k) { return std::dynamic_pointer_cast<platform::display::Text>(m->items->at(k))->text(); };
  EXPECT_EQ(text("values_v_fps"), "59");
  EXPECT_EQ(text("values_v_fps_m"), "0") << "the ring starts empty";
  EXPECT_EQ(text("values_v_tex"), "2.00000000");
  EXPECT_EQ(text("values_v_tex_h"), "2.00000000");
  m->measure(1033.4, 0, 1000000);
  // The second reading is only half as large, yet this figure stays at 2: it keeps the highest
  // value seen.
  EXPECT_EQ(text("values_v_tex_h"), "2.00000000");
  // The real heap differs from run to run, so only a figure above zero can be asked for.
  EXPECT_GT(lib_osd_mem_monitor::heap_in_use_kb(), 0);
}

}  // namespace
