/*
 * Centres a design rectangle on the content area, keeps the stage's screen origin from lying left
 * of or above it, and covers the display beyond it with black rectangles. load() does all the work
 * and stores the results for area() and bars(), which before that return a zero area and an empty
 * list.
 */
#include "game/display/lib_overlay.hpp"

#include "game/display/host.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace lib_overlay {
namespace {
DesignArea g_area;
std::vector<platform::display::NodePtr> g_bars;

void bar(float x, float y, float w, float h) {
  auto r = platform::display::new_rect(&platform::display::stage().root(), x, y, w, h);
  r->anchorX = r->anchorY = 0;
  r->fill = platform::display::Paint::solid({0, 0, 0, 1});
  r->name = "overlay_bar";
  g_bars.push_back(r);
}
}  // namespace

DesignArea load() {
  auto& st = platform::display::stage();
  const auto& m = st.metrics();
  bool landscape = m.contentWidth > m.contentHeight;
  float dw = static_cast<float>(display_host::number("design_game_width", 360));
  float dh = static_cast<float>(display_host::number("design_game_height", 570));
  DesignArea a;
  a.width = landscape ? dh : dw;
  a.height = landscape ? dw : dh;
  a.left = -(a.width - m.contentWidth) / 2;
  a.top = -(a.height - m.contentHeight) / 2;
  a.right = a.left + a.width;
  a.bottom = a.top + a.height;
  // The origin is only ever raised: with content 320 wide and a design width of 360, left is -20,
  // so an origin of -50 becomes -20 and one of -10 stays.
  float ox = m.screenOriginX < a.left ? a.left : m.screenOriginX;
  float oy = m.screenOriginY < a.top ? a.top : m.screenOriginY;
  st.set_screen_origin(ox, oy);
  g_bars.clear();
  float cy = m.contentHeight / 2, cx = m.contentWidth / 2;
  if (m.actualContentWidth > a.width) {
    // An actual width of 400 against a design width of 360 gives two bars 20 wide.
    float w = (m.actualContentWidth - a.width) / 2, h = m.actualContentHeight;
    bar(a.left - w, cy - h / 2, w, h);
    bar(a.right, cy - h / 2, w, h);
  }
  if (m.actualContentHeight > a.height) {
    float h = (m.actualContentHeight - a.height) / 2, w = m.actualContentWidth;
    bar(cx - w / 2, a.bottom, w, h);
    bar(cx - w / 2, a.top - h, w, h);
  }
  g_area = a;
  return a;
}

const DesignArea& area() { return g_area; }
const std::vector<platform::display::NodePtr>& bars() { return g_bars; }

}  // namespace lib_overlay
