// The snow-pile editor: the file text, the nearest place, the ground band,
// adding, re-imaging, dragging and deleting piles, the two-tap reset, the
// file read back without running it, and the town's toggle.
#include <gtest/gtest.h>

#include <cmath>

#include "game/state/lib_stats.hpp"
#include "game/town/snow_edit.hpp"
#include "game/town/town_data.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_weather.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/temp_home.hpp"

namespace hz = home_zorarerar;
namespace se = home_lib_snow_edit;
using Json = nlohmann::json;

namespace {

// Fixture for the editor cases. SetUp builds a world turned to pomsi_mobile but no editor, so a
// test can first write the list file and then call open(). Touches go straight into the editor,
// and time moves only through step().
class SnowEdit : public ::testing::Test {
 protected:
  // Held by pointer so that SetUp can create it and TearDown can drop it last, after the editor
  // and the world have been taken down.
  std::unique_ptr<test_support::TempHome> home;
  hz::WorldPtr w;
  se::EditorPtr ed;
  // Test time in milliseconds. It starts at 0 with the freshly reset timers and only step()
  // advances it, so holds and timeouts are exact and do not depend on the machine's speed.
  double now = 0;
  // The process-wide state (stats, transitions, timers, the editor's own) is put back before the
  // world is created, so nothing left by an earlier test reaches this one.
  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("snow");
    lib_stats::reset_for_tests();
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
    se::reset();
    w = hz::World::create();
    w->set_map_position("pomsi_mobile");
  }
  // The order matters: the editor holds the world through its params, so it goes first, then the
  // world, then the shared timers and the temporary home. The check on ed covers tests that never
  // opened an editor or dropped it themselves.
  void TearDown() override {
    if (ed) ed->destroy();
    w->on_destroy();
    platform::anim::transitions().reset();
    platform::anim::timers().reset();
    se::reset();
    home.reset();
  }
  // Opens the editor with the given code list, the list a reset returns to. Pass an empty array to
  // start on bare ground. The circle's radius and centre are the same values ground() uses, so
  // both agree on where the rim is.
  void open(Json code = hz::snow_pos_def()) {
    se::EditorParams p;
    p.world = w;
    p.code_list = std::move(code);
    p.radius = hz::world_radius;
    p.core_x = hz::core_x();
    p.core_y = hz::core_y();
    p.base_offset = hz::weather_spot_offset;
    ed = se::new_editor(std::move(p));
  }
  void step(double ms) {
    now += ms;
    platform::anim::timers().update(now);
  }
  bool touch(const char* phase, float x, float y) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return ed->touch(e);
  }
  // No step() lies between the two phases, so the timer of a long hold cannot fire and the press
  // counts as a tap.
  void tap(float x, float y) {
    touch("began", x, y);
    touch("ended", x, y);
  }
  // The screen point of pile n's picture centre.
  std::pair<float, float> centre(int n) {
    auto p = ed->pile(n);
    // The bounds are of the drawn picture, so they change with its image and place. Ask for the
    // centre again after a pile has changed.
    auto b = p->items["snow"]->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A screen point at `rim` points from the circle's rim, `deg` degrees off the top of the circle.
  std::pair<float, float> ground(float rim, float deg = 0) {
    // A negative rim lies inside the circle: rim -40 at 0 degrees is a point 40 below the top. The
    // y term is subtracted below because screen y grows downwards.
    const float d = hz::world_radius + rim, a = deg * 3.14159265f / 180;
    const auto c = w->local_to_content(hz::core_x() + d * std::sin(a), hz::core_y() - d * std::cos(a));
    return {c.x, c.y};
  }
  std::string file() {
    auto b = platform::fs::read_file(se::kFile, platform::fs::Folder::Documents);
    // The marker keeps a file that does not exist apart from one that exists without content.
    return b ? *b : "<none>";
  }
  // The selection mark is drawn as children of the pile's "select" group, so a group with no
  // children means not selected. A pile that was never built counts as not lit.
  static bool lit(const hz::MapObjectPtr& p) { return p && p->items["select"]->num_children() > 0; }
};

}  // namespace

TEST_F(SnowEdit, FileTextColumnsAndAngles) {
  // One decimal is kept and a trailing zero dropped, so 2.96 gives "3". Halves go upwards, not
  // away from zero: 1.25 gives "1.3" but -1.25 gives "-1.2". A value that rounds to zero from
  // below loses its minus sign.
  struct Case {
    double angle;
    const char* text;
  } cases[] = {{2.96, "3"}, {-0.04, "0"}, {1.25, "1.3"}, {-1.25, "-1.2"}, {-4.8, "-4.8"}, {5, "5"}, {12.34, "12.3"}};
  for (const auto& c : cases) EXPECT_EQ(se::angle_text(c.angle), c.text) << c.angle;

  const Json world_map = Json::array({{{"name", "sea_shore_right"}, {"angle", 10}}, {{"name", "spa"}, {"angle", 40}}});
  // The rows are handed over in the reverse of the expected order, so the export has to sort them.
  // They also cover an offset of 0, which is left out of the text, and -30.4, which is written as
  // -30.
  const Json list = Json::array({{{"at", "spa"}, {"angle", -4.8}, {"id", 1}},
                                 {{"at", "sea_shore_right"}, {"angle", 12.34}, {"id", 3}, {"offset", -30.4}},
                                 {{"at", "nowhere"}, {"angle", 1}, {"id", 2}, {"offset", 0}}});
  auto [text, count] = se::export_text(list, world_map);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(text,
            "local snow_pos_def = {\n"
            "    {at = \"nowhere\",         angle = 1,    id = 2},\n"
            "    {at = \"sea_shore_right\", angle = 12.3, id = 3, offset = -30},\n"
            "    {at = \"spa\",             angle = -4.8, id = 1},\n"
            "}\n");
  // An empty list still writes the opening and closing lines, which the reader must be able to
  // tell from garbage.
  EXPECT_EQ(se::export_text(Json::array(), world_map).first, "local snow_pos_def = {\n}\n");
  // Read back as written, without running anything.
  auto back = se::parse_file(text);
  // Stops here on failure, since the lines below read through the optional.
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[1]["at"], "sea_shore_right");
  EXPECT_EQ((*back)[1]["offset"], -30);
  EXPECT_DOUBLE_EQ((*back)[2]["angle"].get<double>(), -4.8);
}

TEST_F(SnowEdit, NearestPlaceSkipsSpotsAndFlowersAndKeepsTheEarlierOnATie) {
  // The two entries nearest to 15 are there to be passed over: snow_1 because its id is "puddle",
  // rose because its name is in the list given to the call.
  const Json map = Json::array({{{"name", "a"}, {"angle", 10}},
                                {{"name", "snow_1"}, {"id", "puddle"}, {"angle", 15}},
                                {{"name", "b"}, {"angle", 20}},
                                {{"name", "rose"}, {"angle", 16}},
                                {{"name", "c"}, {"angle", 355}}});
  // At 15 both a and b are 5 degrees away and a, the earlier, wins. At 2 the way to c leads across
  // the wrap: 2 + 360 - 355 = 7, less than the 8 to a. At 12.96 the distance of 2.96 comes back
  // rounded to 3.
  struct Case {
    double m;
    const char* at;
    double angle;
  } cases[] = {{15, "a", 5}, {16, "b", -4}, {2, "c", 7}, {358, "c", 3}, {12.96, "a", 3}};
  for (const auto& c : cases) {
    auto n = se::nearest_spot(map, {"rose"}, 360, c.m);
    EXPECT_EQ(n.at, c.at) << c.m;
    EXPECT_NEAR(n.angle, c.angle, 1e-9) << c.m;
  }
}

TEST_F(SnowEdit, GroundTapsAddWithinTheBandAndImagesFollowOn) {
  open(Json::array());
  // Both ends of the band belong to it: -150 and 10 add a pile, -151 and 11 do not. The angles
  // differ from case to case so that a tap does not land on a pile added before, which would
  // select it instead.
  struct Case {
    float rim, deg;
    bool adds;
  } cases[] = {{-150, -6, true}, {-151, -3, false}, {10, 0, true}, {11, 3, false}, {-40, 6, true}};
  std::size_t piles = 0;
  for (const auto& c : cases) {
    auto [x, y] = ground(c.rim, c.deg);
    tap(x, y);
    piles += c.adds;
    EXPECT_EQ(ed->list.size(), piles) << c.rim;
    // A tap outside the band must also leave nothing selected, even though piles already exist.
    if (!c.adds) { EXPECT_FALSE(ed->selected.has_value()) << c.rim; }
  }
  // New piles take images 1, 2, 3 ... and every change rewrote the file.
  ASSERT_EQ(ed->list.size(), 3u);
  EXPECT_EQ(ed->list[0]["id"], 1);
  EXPECT_EQ(ed->list[1]["id"], 2);
  EXPECT_EQ(ed->list[2]["id"], 3);
  // The stored offset is measured from the base offset of -70, not from the rim: -150 - (-70) =
  // -80.
  EXPECT_EQ(ed->list[0]["offset"], -150 + 70);
  EXPECT_NE(file().find("id = 3"), std::string::npos);
  // The list is also kept in a scene variable, which must follow each change just as the file
  // does.
  EXPECT_EQ(platform::scene::variable(se::kListVariable).size(), 3u);
}

TEST_F(SnowEdit, TapSelectsThenCyclesAndAHoldDeletes) {
  open();
  const std::size_t n = ed->list.size();
  ASSERT_TRUE(ed->pile(1));
  auto [x, y] = centre(1);
  tap(x, y);
  // Pile numbers count from 1, so pile 1 is list[0].
  EXPECT_EQ(ed->selected, 1);
  EXPECT_TRUE(lit(ed->pile(1)));
  const int id = ed->list[0]["id"];
  tap(x, y);
  // The images run 1 to 4 and wrap, so id 4 goes to 1. Only a tap on the pile already selected
  // changes the image; the first tap merely selected it.
  EXPECT_EQ(ed->list[0]["id"], id % 4 + 1);
  EXPECT_EQ(ed->last_id, id % 4 + 1);
  // A pile added now takes the image after that one.
  auto [gx, gy] = ground(-40, 8);
  tap(gx, gy);
  EXPECT_EQ(ed->list.back()["id"], (id % 4 + 1) % 4 + 1);
  // Held still for 700 ms: gone while the finger is down; lifting does nothing more.
  auto [x2, y2] = centre(1);
  touch("began", x2, y2);
  // One millisecond short of the hold time, so the pile must still be there; the next step passes
  // 700.
  step(699);
  EXPECT_EQ(ed->list.size(), n + 1);
  step(2);
  EXPECT_EQ(ed->list.size(), n);
  // The release belongs to a press that has already done its work. Taken as a tap it would add a
  // new pile on the ground just cleared, which the count would show.
  touch("ended", x2, y2);
  EXPECT_EQ(ed->list.size(), n);
  EXPECT_FALSE(ed->selected.has_value());
}

TEST_F(SnowEdit, ADragReanchorsThePileAndACancelChangesNothing) {
  open();
  auto [x, y] = centre(1);
  const Json before = ed->list;
  // The drag goes well away from the start before it is cancelled, so an unchanged list shows that
  // a move is not written until the finger lifts.
  touch("began", x, y);
  touch("moved", x + 30, y);
  touch("cancelled", x + 30, y);
  EXPECT_EQ(ed->list, before);
  touch("began", x, y);
  touch("moved", x + 4, y + 20);
  // Moves are measured from where the press began. Were they added up, the pile would drop by 20 +
  // 25 = 45, outside the window checked below.
  touch("moved", x + 4, y + 25);
  touch("ended", x + 4, y + 25);
  EXPECT_EQ(ed->selected, 1);
  const int offset = ed->list[0]["offset"];
  // Moving down the screen brings the pile nearer the circle's centre, so its offset falls. The 10
  // to 40 window round the 25 points moved leaves room for a pile that is not exactly at the top.
  EXPECT_GT(offset, before[0]["offset"].get<int>() - 40);
  EXPECT_LT(offset, before[0]["offset"].get<int>() - 10);
  EXPECT_TRUE(ed->list[0]["at"].is_string());
  // A move on empty ground adds nothing and keeps the selection.
  auto [gx, gy] = ground(-40, 8);
  touch("began", gx, gy);
  touch("moved", gx + 20, gy);
  touch("ended", gx + 20, gy);
  EXPECT_EQ(ed->list.size(), before.size());
  EXPECT_EQ(ed->selected, 1);
}

TEST_F(SnowEdit, DeletingRenumbersAndResetTakesTwoTaps) {
  // The angles 1 to 5 serve as labels to tell which pile went; the ids cannot, as image 1 occurs
  // twice.
  open(Json::array({{{"at", "pomsi_mobile"}, {"angle", 1}, {"id", 1}},
                    {{"at", "pomsi_mobile"}, {"angle", 2}, {"id", 2}},
                    {{"at", "pomsi_mobile"}, {"angle", 3}, {"id", 3}},
                    {{"at", "pomsi_mobile"}, {"angle", 4}, {"id", 4}},
                    {{"at", "pomsi_mobile"}, {"angle", 5}, {"id", 1}}}));
  ed->set_selected(3);
  ed->delete_pile(ed->selected);
  ASSERT_EQ(ed->list.size(), 4u);
  // Pile 3 is gone and those behind it moved up by one, so a number remembered from before a
  // deletion now means another pile. That is why the selection must be cleared as well.
  EXPECT_EQ(ed->list[2]["angle"], 4);
  EXPECT_EQ(ed->list[3]["angle"], 5);
  EXPECT_FALSE(ed->selected.has_value());
  ed->press_reset();
  EXPECT_TRUE(ed->reset_armed);
  step(2001);
  EXPECT_FALSE(ed->reset_armed) << "the first tap disarms after 2 s";
  // The timeout disarmed the button, so this press only arms it again and the next one resets.
  ed->press_reset();
  ed->press_reset();
  // Five is the size of the list given to open(), not that of the built-in list.
  EXPECT_EQ(ed->list.size(), 5u) << "back to the code list";
  EXPECT_EQ(file(), "");
  // A later run without the variable starts from the built-in list again.
  se::reset();
  EXPECT_EQ(se::get_list(hz::snow_pos_def()).size(), hz::snow_pos_def().size());
}

TEST_F(SnowEdit, FileReadBackGarbageKeptAsideAndMissingPlacesKept) {
  // A file of this form from an earlier run is read back.
  ASSERT_TRUE(platform::fs::write_file(se::kFile, platform::fs::Folder::Documents,
                                       "local snow_pos_def = {\n    {at = \"pomsi_mobile\", angle = 2, id = 4},\n"
                                       "    {at = \"no_such_place\", angle = 1, id = 1},\n}\n"));
  open();
  ASSERT_EQ(ed->list.size(), 2u);
  EXPECT_TRUE(ed->pile(1));
  EXPECT_FALSE(ed->pile(2)) << "a missing place gets no pile";
  ed->export_list();
  // The row must start right after the header line. In the file read it came second, so the export
  // sorted it and did not simply keep the order.
  EXPECT_EQ(file().find("    {at = \"no_such_place\","), std::string("local snow_pos_def = {\n").size())
      << "and stays in the file, sorted first";
  // Dropping the pointer too keeps TearDown from destroying the editor a second time.
  ed->destroy();
  ed.reset();
  // A list emptied of every pile comes back empty, not as the code list.
  se::reset();
  ASSERT_TRUE(platform::fs::write_file(se::kFile, platform::fs::Folder::Documents, "local snow_pos_def = {\n}\n"));
  // Cleared so that the line looked for can only come from the load below.
  platform::log::clear();
  EXPECT_EQ(se::get_list(hz::snow_pos_def()), Json::array());
  EXPECT_TRUE(platform::log::contains("loaded 0 piles from"));
  // Garbage: never run, kept aside before anything overwrites it, the code list used.
  se::reset();
  // None of these has the form that export_text writes. The second comes close, but its "at" is a
  // number instead of a name.
  for (const char* text : {"os.execute('rm -rf /')", "local snow_pos_def = {{at = 1}}", "return {", "\x01\x02"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(platform::fs::write_file(se::kFile, platform::fs::Folder::Documents, text));
    // Without this the list remembered for the run would be returned and the file never looked at.
    se::reset();
    EXPECT_EQ(se::get_list(hz::snow_pos_def()).size(), hz::snow_pos_def().size());
    EXPECT_FALSE(platform::fs::exists(se::kFile, platform::fs::Folder::Documents));
    bool aside = false;
    // Matched by the start of the name only, so the test does not depend on what follows it.
    for (const auto& e : std::filesystem::directory_iterator(platform::fs::root(platform::fs::Folder::Documents)))
      aside |= e.path().filename().string().rfind("snow_spots.txt.unreadable", 0) == 0;
    EXPECT_TRUE(aside);
  }
}

TEST(SnowEditToggle, TheToggleForcesSnowAndTellsThePuddles) {
  std::vector<Json> seen;
  auto id = platform::input::bus().add("weather_event", [&](const Json& e) {
    seen.push_back(e);
    return false;
  });
  hz::toggle_snow_spots_edit(true);
  // With the toggle on, the weather asked for is overruled: "rain" gives "snow". Once it is off
  // the same call gives "rain" again.
  EXPECT_EQ(hz::town_weather("rain"), "snow");
  EXPECT_EQ(platform::scene::variable("snow_spots_edit"), true);
  hz::toggle_snow_spots_edit(false);
  EXPECT_EQ(hz::town_weather("rain"), "rain");
  // Removed before the ASSERT, which returns at once on failure; the listener refers to the local
  // vector and must not outlive it.
  platform::input::bus().remove(id);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["action"], "weather_changed");
}

TEST(SnowEditScene, TheTownOpensTheEditorAndClosingItRestoresTheBuiltInPiles) {
  test_support::TempHome home("snow-scene");
  lib_stats::reset_for_tests();
  se::reset();
  // Set directly and before the scene exists, so it is create() that has to open the editor and
  // not the toggle call.
  hz::snow_spots_edit() = true;
  auto s = std::make_shared<hz::TownScene>();
  s->view = platform::display::new_group(nullptr);
  s->create(Json::object());
  ASSERT_TRUE(s->snow_edit) << "a town built with the toggle on opens the editor";
  EXPECT_EQ(s->snow_edit->name, "snow_edit");
  // Deletes every pile by hand; apply() then carries the empty list into the world and the
  // variable.
  s->snow_edit->list = Json::array();
  s->snow_edit->apply(std::nullopt);
  hz::toggle_snow_spots_edit(false);
  EXPECT_FALSE(s->snow_edit);
  int snow = 0;
  // Counts the rows on the world's map, so it shows what the town really holds after closing, not
  // what the editor believes.
  for (const auto& r : s->world->world_map) snow += r["id"] == "puddle" && r["kind"] == "snow";
  EXPECT_EQ(snow, static_cast<int>(hz::snow_pos_def().size())) << "closing gives the built-in list back";
  EXPECT_TRUE(platform::scene::variable(se::kListVariable).empty()) << "the edited list is kept for the run";
  s->destroy();
  // The edited list lives as long as the process, so it must be dropped here or later tests would
  // start without piles.
  se::reset();
}
