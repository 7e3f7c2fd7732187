/*
 * Checks how screen geometry is turned into layout: design area and side bars, banner offset,
 * visible bounds, safe area and image suffixes, along with the system UI and developer helpers. A
 * test sets the content size and the device size through the fixture's screen(), loads the module
 * under test and compares its figures with ones worked out by hand. Stage, settings, event bus and
 * log are shared by the whole process, so the fixture resets settings and log first and switches
 * listeners off at the end. Modules are loaded again after a size change, because they take their
 * figures at load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/display/host.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/lib_overlay.hpp"
#include "game/display/lib_system_ui.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/native/native.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace platform::display;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    display_host::settings()["debug"] = true;
    // Cleared last, so a message logged during the setup cannot satisfy a later check of the log.
    platform::log::clear();
  }
  void TearDown() override {
    display_host::reset();
    // Turned off here whether or not the test turned it on, so that a banner event in a later test
    // does not reach a listener left over from this one.
    lib_object_position::listen_to_banner_changes(false);
    lib_system_ui::unload();
  }
  // Content size is in points, pw and ph are device pixels. The resize comes last so that it works
  // with the new content size and suffixes.
  void screen(float content_w, float content_h, int pw, int ph) {
    stage().set_content_size(content_w, content_h);
    stage().set_image_suffixes({{"-hd", 1.75}});
    stage().resize(pw, ph);
  }
  test_support::Harness h;
};

TEST_F(ScreenTest, DesignAreaAndBars) {
  struct Case {
    const char* what;
    float cw, ch;
    int pw, ph;
    float origin_x, origin_y;
    std::size_t bars;
    float bar_w, bar_h;
  };
  // First row: the scale is the smaller of 900/320 and 1950/480, 2.8125, so the screen is 693.33
  // points high and reaches 106.67 beyond the content at each end. The design area takes 45 of
  // that and a bar the other 61.67. Third row: 2048/480 is the smaller scale, the screen is 360
  // points wide, and the 20 extra on each side need no bar.
  std::vector<Case> cases = {
      {"long phone, upright content", 320, 480, 900, 1950, 0, -45, 2, 320, 61.6667f},
      {"long phone, landscape content", 480, 320, 1950, 900, -45, 0, 2, 61.6667f, 320},
      {"tablet at the design width", 320, 480, 1536, 2048, -20, 0, 0, 0, 0},
      {"the content's own shape", 480, 320, 960, 640, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Bars of the previous case are taken off first, so the count below belongs to this load.
    for (auto& b : lib_overlay::bars()) b->remove_self();
    screen(c.cw, c.ch, c.pw, c.ph);
    lib_overlay::load();
    const auto& m = stage().metrics();
    EXPECT_NEAR(m.screenOriginX, c.origin_x, 0.01) << c.what;
    EXPECT_NEAR(m.screenOriginY, c.origin_y, 0.01) << c.what;
    ASSERT_EQ(lib_overlay::bars().size(), c.bars) << c.what;
    for (auto& b : lib_overlay::bars()) {
      EXPECT_NEAR(b->width(), c.bar_w, 0.01) << c.what;
      EXPECT_NEAR(b->height(), c.bar_h, 0.01) << c.what;
    }
  }
  // The last long-phone bars border the design area.
  screen(320, 480, 900, 1950);
  for (auto& b : lib_overlay::bars()) b->remove_self();
  auto a = lib_overlay::load();
  EXPECT_FLOAT_EQ(a.top, -45);
  // 480 points of content plus the 45 below it. The list holds the bottom bar first and the top
  // bar second.
  EXPECT_FLOAT_EQ(a.bottom, 525);
  auto top_bar = lib_overlay::bars()[1]->content_bounds();
  EXPECT_NEAR(top_bar.yMax, -45, 0.01);
  auto bottom_bar = lib_overlay::bars()[0]->content_bounds();
  EXPECT_NEAR(bottom_bar.yMin, 525, 0.01);
}

TEST_F(ScreenTest, BannerOffsetFollowsTheReportedHeight) {
  screen(480, 320, 2340, 1080);  // 320/1080 points per pixel
  lib_object_position::load();
  lib_object_position::listen_to_banner_changes(true);
  // Asked twice on purpose: a second listener would handle each event twice.
  lib_object_position::listen_to_banner_changes(true);
  EXPECT_EQ(platform::input::bus().count("banner_event"), 1u);
  platform::input::bus().dispatch("banner_event",
                                  {{"action", "show"}, {"success", true}, {"_event", {{"pixel_height", 131}}}});
  // 131 pixels times 320/1080 is 38.815 points.
  EXPECT_NEAR(lib_object_position::banner_drag_offset(), 38.81, 0.005);
  EXPECT_TRUE(platform::log::contains("LIB_OBJECT_POSITION"));
  platform::input::bus().dispatch("banner_event", {{"action", "show"}, {"success", false}});
  EXPECT_DOUBLE_EQ(lib_object_position::banner_drag_offset(), 50);
  platform::input::bus().dispatch("banner_event", {{"action", "show"}, {"success", true}});
  EXPECT_DOUBLE_EQ(lib_object_position::banner_drag_offset(), 50) << "no size reported";

  // Events of another shape than a network's usual one hold no usable size:
  // the offset stays at 50 and nothing is reported as an error.
  platform::log::clear();
  using Json = nlohmann::json;
  // Each event differs from the usable one in a single place: success as text, action as a number,
  // the inner event as text, the height as text. A handler that took the 131 anyway would give
  // 38.81 instead of 50.
  for (const Json& e : {Json{{"action", "show"}, {"success", "true"}, {"_event", {{"pixel_height", 131}}}},
                        Json{{"action", 1}, {"success", true}, {"_event", {{"pixel_height", 131}}}},
                        Json{{"action", "show"}, {"success", true}, {"_event", "pixel_height=131"}},
                        Json{{"action", "show"}, {"success", true}, {"_event", {{"pixel_height", "131"}}}}}) {
    platform::input::bus().dispatch("banner_event", e);
    EXPECT_DOUBLE_EQ(lib_object_position::banner_drag_offset(), 50) << e.dump();
  }
  EXPECT_FALSE(platform::log::contains("unhandled error"));
  // The log was emptied before these four events, so the line was written by one of them.
  EXPECT_TRUE(platform::log::contains("banner_drag_offset: 50"));
}

TEST_F(ScreenTest, DraggedNodesMoveDownOutOfTheBanner) {
  screen(480, 320, 960, 640);
  lib_object_position::load();
  display_host::settings()["showAds"] = true;
  bool shown = true;
  // The hook reads the local variable at each call, so changing shown further down changes its
  // answer without setting it again.
  display_host::host().banner_shown = [&] { return shown; };
  struct Case {
    float top;
    double offset_y;
    float moved;
  };
  // The banner reaches down to 50. A top at 40 moves by 10, or by 5 when the offset already
  // accounts for 5; a top at exactly 50 or below it stays.
  for (const Case& c : std::vector<Case>{{40, 0, 10}, {40, 5, 5}, {50, 0, 0}, {70, 0, 0}}) {
    auto n = new_rect(nullptr, 100, c.top, 20, 20);
    // Puts y at the node's top edge, so the tops in the table can be compared with the banner
    // directly.
    n->anchorY = 0;
    lib_object_position::check_object_position(n.get(), c.offset_y);
    EXPECT_FLOAT_EQ(n->y - c.top, c.moved) << c.top << " " << c.offset_y;
    EXPECT_FLOAT_EQ(n->x, 100);
  }
  auto n = new_rect(nullptr, 100, 10, 20, 20);
  shown = false;
  // A top at 10 would have to move by 40, but the three calls here leave it: the first has no
  // banner showing, the second has ads switched off, the third gets no node at all.
  lib_object_position::check_object_position(n.get());
  display_host::settings()["showAds"] = false;
  shown = true;
  lib_object_position::check_object_position(n.get());
  lib_object_position::check_object_position(nullptr);
  EXPECT_FLOAT_EQ(n->y, 10);
}

TEST_F(ScreenTest, VisibleBoundsAndLandscapeDimensions) {
  screen(480, 320, 1950, 900);
  const auto& m = lib_display_metrics::recalc();
  EXPECT_TRUE(m.initialized);
  // The scale is 900/320, 2.8125, so 1950 pixels are 693.33 points. That is 213.33 more than the
  // content, half of it on each side: -106.67 to 586.67, still centred on 240.
  EXPECT_NEAR(m.min_x, -106.667, 0.01);
  EXPECT_NEAR(m.max_x, 586.667, 0.01);
  EXPECT_NEAR(m.W, 693.333, 0.01);
  EXPECT_FLOAT_EQ(m.H, 320);
  EXPECT_FLOAT_EQ(m.center_x, 240);
  lib_dimensions::load();
  EXPECT_FLOAT_EQ(lib_dimensions::W(), m.W);
  screen(320, 480, 900, 1950);
  lib_dimensions::load();
  EXPECT_FLOAT_EQ(lib_dimensions::W(), lib_display_metrics::metrics().H) << "axes exchanged on an upright screen";
  EXPECT_FLOAT_EQ(lib_dimensions::min_x(), lib_display_metrics::metrics().min_y);
  // Half of the 320 points that the upright screen measures across, which become the height once
  // the axes are exchanged.
  EXPECT_FLOAT_EQ(lib_dimensions::center_y(), 160);
}

TEST_F(ScreenTest, SystemUiOnlyOnRecentAndroid) {
  lib_system_ui::load("Linux", 0);
  EXPECT_FALSE(lib_system_ui::active());
  EXPECT_TRUE(platform::log::contains("min_android_api: 29"));
  EXPECT_TRUE(platform::log::contains("not android platform: Linux"));
  lib_system_ui::load("Android", 28);
  EXPECT_FALSE(lib_system_ui::active());
  EXPECT_TRUE(platform::log::contains("not setting setAndroidSystemUiVisibility listeners - android api: 28"));
  lib_system_ui::load("Android", 29);
  EXPECT_TRUE(lib_system_ui::active());
  // Loading on a supported version applies the setting once by itself; each resume then applies it
  // again.
  EXPECT_EQ(lib_system_ui::applied_count(), 1);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_EQ(lib_system_ui::applied_count(), 2);
  // An answered alert reaches its caller while the bars are still shown, then hides them again.
  int seen_applied = -1, answered = 0;
  // Buttons are numbered from 1, so the answer 2 stands for "b". The callback notes the count it
  // sees: 2 inside it and 3 after it show that the caller is served before the bars are hidden.
  auto alert = platform::native::show_alert("t", "m", {"a", "b"}, [&](int i) {
    answered = i;
    seen_applied = lib_system_ui::applied_count();
  });
  EXPECT_TRUE(platform::native::answer(alert, 2));
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(seen_applied, 2);
  EXPECT_EQ(lib_system_ui::applied_count(), 3);
  // Below the minimum an alert is the platform's own again.
  lib_system_ui::load("Android", 28);
  EXPECT_TRUE(platform::native::answer(platform::native::show_alert("t", "m", {"a"}, nullptr), 1));
  EXPECT_EQ(lib_system_ui::applied_count(), 0);
}

TEST_F(ScreenTest, SuffixAndSafeArea) {
  // The result holds the suffix, the scale for the image and the pixel scale that was asked for.
  // The limit of 1.75 itself still selects "-hd"; the next call but one lies just under it and
  // gets no suffix.
  EXPECT_EQ(utils::getSuffix(2), std::make_tuple(std::string("-hd"), 0.5, 2.0));
  EXPECT_EQ(std::get<0>(utils::getSuffix(1.75)), "-hd");
  EXPECT_EQ(utils::getSuffix(1.7499999999), std::make_tuple(std::string(""), 1.0, 1.7499999999));
  screen(480, 320, 960, 640);
  // Without an argument the stage's own scale is used, here 960/480, or 2.
  EXPECT_EQ(std::get<0>(utils::getSuffix()), "-hd");
  stage().set_safe_insets({44, 34, 0, 0});
  EXPECT_DOUBLE_EQ(utils::get_safe_offset("portrait"), 44);
  EXPECT_DOUBLE_EQ(utils::get_safe_offset(), 0);
  // Negative insets count as zero. Portrait looks at the first pair, -3 and -1, and the default at
  // the second, which gives 12.
  stage().set_safe_insets({-3, -1, -2, 12});
  EXPECT_DOUBLE_EQ(utils::get_safe_offset("portrait"), 0);
  EXPECT_DOUBLE_EQ(utils::get_safe_offset(), 12);
  EXPECT_DOUBLE_EQ(utils::get_left_safe_offset(), 0);
  // The offset of 12 is taken off both sides, though just one side has an inset: 480 - 2 * 12 is
  // 456.
  EXPECT_DOUBLE_EQ(utils::get_safe_width(), 480 - 24);
  display_host::settings()["showAds"] = true;
  // With ads on, the height kept for the banner is added: 10 + 50, or 10 + 30 once ads_offset is
  // set.
  EXPECT_DOUBLE_EQ(utils::calcY(10), 60);
  display_host::settings()["ads_offset"] = 30;
  EXPECT_DOUBLE_EQ(utils::calcY(10), 40);
}

TEST_F(ScreenTest, WidthLimitAndThumbMask) {
  auto r = new_rect(nullptr, 0, 0, 200, 20);
  utils::set_max_width(r.get(), 250);
  EXPECT_FLOAT_EQ(r->xScale, 1);
  // 150/200 is 0.75, applied to both axes so the shape is kept. A node that already fits, as with
  // 250 above, is not enlarged.
  utils::set_max_width(r.get(), 150);
  EXPECT_FLOAT_EQ(r->xScale, 0.75);
  EXPECT_FLOAT_EQ(r->yScale, 0.75);
  utils::set_max_width(nullptr, 10);
  screen(480, 320, 960, 640);  // "-hd" images
  r->set_mask(make_texture(1, 1, {0, 0, 0, 255}));
  auto old = r->mask()->texture;
  utils::ThumbMaskOptions o;
  o.scale = 2;
  o.offset_x = 3;
  utils::set_thumb_mask(r, "images/thumb_mask", o);
  ASSERT_TRUE(r->mask());
  EXPECT_NE(r->mask()->texture, old);
  // The requested scale of 2 times the 0.5 of an "-hd" screen.
  EXPECT_FLOAT_EQ(r->mask()->xScale, 1);
  EXPECT_FLOAT_EQ(r->mask()->x, 3);
  EXPECT_EQ(r->fields["original_scale"], 0.5);
  // A real "-hd" file counts its own pixels at half a point: its mask is not
  // halved again, so a 20 px file masks 10 x 10 points.
  const std::string dir = ::testing::TempDir() + "/hd_mask";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(save_png(dir + "/window-hd.png", 20, 20, std::vector<std::uint8_t>(20 * 20 * 4, 255)));
  const std::string before = base_dir(BaseDir::Resource);
  set_base_dir(BaseDir::Resource, dir);
  auto list = new_rect(nullptr, 0, 0, 40, 40);
  utils::set_thumb_mask(list, "window");
  // The resource folder is shared by the process, so it is put back before the next assertion can
  // end the test early.
  set_base_dir(BaseDir::Resource, before);
  ASSERT_TRUE(list->mask());
  ASSERT_EQ(list->mask()->texture->pixel_scale, 2);
  EXPECT_FLOAT_EQ(list->mask()->xScale, 1);
  std::vector<NodePtr> hits;
  // The mask covers -5 to 5 on both axes while the rectangle covers -20 to 20. So (4, 4) is a hit,
  // and (6, 0) is inside the rectangle but outside its mask.
  list->collect_hits(4, 4, hits);
  EXPECT_EQ(hits.size(), 1u) << "near the window's corner, inside it";
  hits.clear();
  list->collect_hits(6, 0, hits);
  EXPECT_TRUE(hits.empty()) << "beside the window";
}

TEST_F(ScreenTest, DeveloperHelpers) {
  auto frame = utils::safe_frame();
  EXPECT_FLOAT_EQ(frame->width(), 480);
  EXPECT_FLOAT_EQ(frame->content_bounds().xMin, 0);
  std::string line = utils::memUsage("start ");
  EXPECT_EQ(line.rfind("start | MEM: ", 0), 0u);
  // The texture figure counts the live textures: a 1000 x 500 picture adds 2 MB,
  // and the high is never below it (6 decimals each).
  auto tex = [](const std::string& l, const char* after) {
    // The search starts at the texture part, so a " - high: " that belongs to the memory part is
    // passed over. Both markers must be in the line.
    const auto at = l.find(after, l.find(" | TEX: ")) + std::string(after).size();
    return std::stod(l.substr(at));
  };
  const double before = tex(line, " | TEX: ");
  auto picture = make_texture(1000, 500, std::vector<std::uint8_t>(1000 * 500 * 4, 255));
  line = utils::memUsage();
  // 1000 * 500 * 4 bytes are 2,000,000. The picture has to live until the line is written, and is
  // released right after.
  EXPECT_NEAR(tex(line, " | TEX: ") - before, 2.0, 1e-6) << line;
  EXPECT_GE(tex(line, " - high: "), tex(line, " | TEX: ")) << line;
  picture.reset();
  utils::show_loading(true);
  ASSERT_TRUE(utils::loading_img());
  EXPECT_EQ(dynamic_cast<Text&>(*utils::loading_img()).text(), "Loading...");
  utils::show_loading(false);
  EXPECT_FALSE(utils::loading_img());
  auto overlay = utils::displayMemUsage();
  h.frames(2);
  ASSERT_TRUE(h.find("mem_overlay"));
  bool figures = false;
  for (auto& c : overlay->children())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && t->text().find('.') != std::string::npos) figures = true;
  EXPECT_TRUE(figures) << "the figures are written every frame";
  // The argument true switches the helper off, and likewise for monitorMem below.
  utils::displayMemUsage(true);
  EXPECT_FALSE(h.find("mem_overlay"));
  // Emptied so that the match below comes from the monitor and not from the helpers used above.
  platform::log::clear();
  utils::monitorMem();
  h.frames(2);
  EXPECT_TRUE(platform::log::contains("| MEM: "));
  utils::monitorMem(true);
  utils::loading_screen(true);
  EXPECT_TRUE(platform::native::activity_indicator_shown());
  utils::loading_screen(false);
  EXPECT_FALSE(platform::native::activity_indicator_shown());
}

}  // namespace
