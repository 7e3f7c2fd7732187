// The developer members of the utility table: the placeholder banner, the
// grid, tuning sliders, outlines, the polygon tracer, the skeleton exporter
// and the timer listings.
#include "core_fixture.hpp"
#include "game/core/utils.hpp"
#include "game/core/utils_developer.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/slider.hpp"

namespace {

namespace display = platform::display;

// Everything these tests touch is shared by the whole process: the developer() record, the timer
// table, the stage and the settings. They call the utility functions directly and read the outcome
// from returned values, developer(), saved files or the log, so TearDown puts the shared parts
// back for the next test.
class DeveloperUtils : public CoreTest {
 protected:
  void TearDown() override {
    // The banner goes first, while developer() still holds it in ad; the assignment after it
    // empties the rest of that record.
    utils::removeSimulateAds();
    utils::developer() = {};
    platform::anim::timers().reset();
    display::stage().reset();
    CoreTest::TearDown();
  }
};

TEST_F(DeveloperUtils, ThePlaceholderBannerNeedsBothSwitches) {
  struct Case {
    bool simulate, show, bar;
    bool shown;
    float w;
  } cases[] = {{true, true, false, true, 360}, {true, true, true, true, 480}, {true, false, false, false, 0},
               {false, true, false, false, 0}};
  // The rows run on one stage with no removal between them, so the third row also checks that a
  // call with showAds off takes down the banner the second row left in developer().ad.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.simulate) + std::to_string(c.show) + std::to_string(c.bar));
    settings::set("simulateAds", c.simulate);
    settings::set("showAds", c.show);
    utils::simulateAds({}, c.bar);
    auto ad = utils::developer().ad;
    ASSERT_EQ(static_cast<bool>(ad), c.shown);
    if (!ad) continue;
    EXPECT_FLOAT_EQ(ad->content_bounds().width(), c.w);
    EXPECT_FLOAT_EQ(ad->content_bounds().yMin, 0);
    EXPECT_FLOAT_EQ(ad->x, 240);
  }
  utils::removeSimulateAds();
  EXPECT_FALSE(utils::developer().ad);
  EXPECT_EQ(display::stage().root().find("simulated_banner"), nullptr);
}

TEST_F(DeveloperUtils, GridLinesEveryStepRedAtTheEdgesAndTheMiddle) {
  auto g = utils::grid(20, 20);
  std::vector<float> xs, ys, red_x, red_y;
  for (const auto& n : g->children()) {
    auto l = std::dynamic_pointer_cast<display::Line>(n);
    if (!l) continue;
    const bool red = l->strokeColor.g == 0 && l->strokeColor.a == 1;
    // Lines named grid_x keep one x along their length, so their first point is enough to place
    // them; for the others it is the y.
    if (n->name == "grid_x") {
      xs.push_back(l->points[0].x);
      if (red) red_x.push_back(l->points[0].x);
    } else {
      ys.push_back(l->points[0].y);
      if (red) red_y.push_back(l->points[0].y);
    }
  }
  // A line stands on both borders, so there is one more than there are steps: 480 / 20 + 1 = 25
  // and 320 / 20 + 1 = 17.
  EXPECT_EQ(xs.size(), 25u);  // 0, 20, ... 480
  EXPECT_EQ(ys.size(), 17u);  // 0, 20, ... 320
  EXPECT_EQ(red_x, (std::vector<float>{0, 240, 480}));
  EXPECT_EQ(red_y, (std::vector<float>{0, 160, 320}));
  g->remove_self();
  // A step of 1 stops at 100 lines each way.
  auto fine = utils::grid(1, 1);
  int lines = 0;
  for (const auto& n : fine->children()) lines += std::dynamic_pointer_cast<display::Line>(n) != nullptr;
  // Without the limit a step of 1 would give 481 + 321 = 802 lines on this stage; with it there
  // are 100 + 100.
  EXPECT_EQ(lines, 200);
}

TEST_F(DeveloperUtils, TuningSlidersTakeTheirPlaceAndSetTheValue) {
  auto data = std::make_shared<Json>(Json{{"speed", 5}});
  EXPECT_EQ(utils::show_debug_scrollbar(data, "speed", 0, 10), nullptr) << "debug runs only";
  settings::set("debug", true);
  struct Case {
    // n is the slider's place counted from 1, grid the number of columns. Columns are 110 apart
    // from x 60, rows 50 apart from y 50: with 3 columns place 4 opens row two at 60, 100; with 2
    // it is second in that row, at 60 + 110 = 170.
    int n, grid;
    float x, y;
  } cases[] = {{1, 3, 60, 50}, {3, 3, 280, 50}, {4, 3, 60, 100}, {4, 2, 170, 100}};
  for (const auto& c : cases) {
    const auto [x, y] = utils::scrollbar_place(c.n, c.grid);
    EXPECT_FLOAT_EQ(x, c.x) << c.n << " of " << c.grid;
    EXPECT_FLOAT_EQ(y, c.y) << c.n << " of " << c.grid;
  }
  std::vector<display::NodePtr> made;
  std::pair<std::string, double> heard;
  for (int i = 0; i < 4; ++i) {
    utils::ScrollbarOptions o;
    o.offset = 1;
    o.callback = [&](const std::string& k, double v) { heard = {k, v}; };
    made.push_back(utils::show_debug_scrollbar(data, "speed", 0, 10, o));
  }
  EXPECT_FLOAT_EQ(made[3]->x, 60);
  EXPECT_FLOAT_EQ(made[3]->y, 100) << "the fourth slider opens the second row";
  auto slider = made[0]->find("slider_handle");
  ASSERT_TRUE(slider);
  auto* s = dynamic_cast<platform::widget::Slider*>(slider->parent());
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->value(), 50);
  // 25 of 100 across the range 0 to 10 is 2.5, and the offset of 1 makes it 3.5.
  s->on_event({"moved", 25});
  EXPECT_DOUBLE_EQ((*data)["speed"].get<double>(), 3.5);
  EXPECT_EQ(heard.first, "speed");
  for (auto& m : made) m->remove_self();
}

TEST_F(DeveloperUtils, OutlinesAndPolygonsRoundTrip) {
  // Four x, y pairs, the last equal to the first. 10.5 and -4 are exact in binary, so float and
  // double compare equal without a tolerance.
  const std::vector<float> flat = {0, 0, 10.5f, 0, 10.5f, -4, 0, 0};
  const Json poly = utils::outline2polygon(flat);
  ASSERT_EQ(poly.size(), 4u);
  EXPECT_EQ(poly[1]["x"], 10.5);
  EXPECT_EQ(utils::polygon2outline(poly), flat);
  EXPECT_TRUE(utils::outline2polygon({1, 2, 3}).size() == 1) << "an odd last value is dropped";
  auto line = utils::draw_outline(flat);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->points.size(), 4u);
  EXPECT_EQ(utils::draw_outline({1, 2}), nullptr);
  line->remove_self();
}

TEST_F(DeveloperUtils, ThePolygonTracerSavesOnlyUnderAPlainFileName) {
  struct Case {
    const char* name;
    bool saved;
  } cases[] = {{"outline", true}, {"../outline", false}, {"a/b", false}, {"..", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    utils::PolygonOptions o;
    o.filename = c.name;
    auto tracer = utils::create_polygon(o);
    // Two taps by different fingers add two points. The text rounds them, 30.4 to 30 and 40.6 to
    // 41, while the file checked at the end keeps the fractions.
    platform::input::touch("began", 10, 20, 1, 0);
    platform::input::touch("ended", 10, 20, 1, 0);
    platform::input::touch("began", 30.4f, 40.6f, 2, 0);
    platform::input::touch("ended", 30.4f, 40.6f, 2, 0);
    EXPECT_EQ(tracer->text, "10,20, 30,41, ");
    ASSERT_TRUE(tracer->line);
    EXPECT_EQ(tracer->line->strokeColor.r, 1);
    EXPECT_EQ(utils::fileExists(std::string(c.name) + ".json"), c.saved);
    tracer->stop();
    if (tracer->line) tracer->line->remove_self();
  }
  EXPECT_EQ(*utils::loadTable("outline.json"), Json({10, 20, 30.4f, 40.6f}));
}

TEST_F(DeveloperUtils, TheExporterWritesOneFilePerAnimationAndSkipsPathNames) {
  settings::set("debug", true);
  const Json skeleton = {{"bones", Json::array({{{"name", "root"}}})},
                         {"animations", {{"idle", {{"t", 1}}}, {"../evil", {{"t", 2}}}, {"walk", {{"t", 3}}}}}};
  ASSERT_TRUE(utils::saveTable(skeleton, "cat_source.json"));
  const std::string source = (home / "documents" / "cat_source.json").string();
  // The source is read from the resource folder: point it at the documents.
  platform::fs::set_root(platform::fs::Folder::Resource, home / "documents");
  EXPECT_TRUE(utils::spine_export_animations("cat_source.txt") == false) << "a missing source";
  // "cat" names the file for the rest of the skeleton, cat.json, and the prefix "cat_" goes before
  // each animation's name, so idle lands in animations/cat_idle.json.
  ASSERT_TRUE(utils::spine_export_animations("cat_source.json", "cat", "cat_", true));
  EXPECT_EQ(*utils::loadTable("cat_animation_list.json"), Json({"idle", "walk"}));
  auto idle = platform::fs::read_file("animations/cat_idle.json", platform::fs::Folder::Documents);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->rfind("return ", 0), 0u);
  EXPECT_FALSE(platform::fs::exists("evil.json", platform::fs::Folder::Documents));
  EXPECT_TRUE(platform::log::contains("skipped: ../evil"));
  auto rest = utils::loadTable("cat.json");
  ASSERT_TRUE(rest);
  EXPECT_FALSE(rest->contains("animations"));
  EXPECT_TRUE(rest->contains("bones"));
  // Without the literal flag every animation is a JSON file in the documents folder.
  ASSERT_TRUE(utils::spine_export_animations("cat_source.json", "", "plain_"));
  EXPECT_EQ(*utils::loadTable("plain_walk.json"), Json({{"t", 3}}));
  // A path in an animation's name costs that animation alone; a path in the prefix would touch
  // every file, so the whole export fails.
  EXPECT_FALSE(utils::spine_export_animations("cat_source.json", "", "../up_"));
  platform::fs::set_root(platform::fs::Folder::Resource, {});
}

TEST_F(DeveloperUtils, TimerListings) {
  auto a = platform::anim::timers().perform_with_delay(100, [](platform::anim::TimerEvent&) {});
  // Neither timer fires, as the test never advances the clock; both are still there for each
  // listing.
  auto b = platform::anim::timers().perform_with_delay(500, [](platform::anim::TimerEvent&) {}, 3);
  EXPECT_TRUE(utils::print_timers().empty()) << "debug runs only";
  settings::set("debug", true);
  auto lines = utils::print_timers();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-- TIMERS -----------------------------------");
  EXPECT_EQ(lines[1], "timer count: 2");
  auto detail = utils::print_timers(true);
  // Two head lines and seven for each timer, the last of them blank: 2 + 14 = 16.
  EXPECT_EQ(detail.size(), 2u + 2 * 7);
  EXPECT_EQ(detail.back(), "");
  auto list = utils::list_timers();
  EXPECT_EQ(list[1], "-- TIMER LIST ---------------------------");
  EXPECT_EQ(list.size(), 3u + 2 * 8 + 1);
  EXPECT_EQ(list.back(), std::string(41, '-'));
  a.cancel();
  b.cancel();
}

}  // namespace
