/*
 * Builds room pieces (cupboards, windows, paintings, the selfie photo and the bedroom clock) and
 * checks how they answer touches, stored data and a change of variant. A piece keeps its named
 * children in an `items` map, and choosing another variant rebuilds them, so a child has to be
 * looked up again after `set`. Pieces that are to be touched are first adopted into the display
 * tree; `frame_step` then lets their animations run. Results are read from the callbacks, from the
 * events collected in `heard` and from the nodes themselves. Game data a window depends on is
 * written before the window chooses its view.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/utils.hpp"
#include "game/home/inventory/bedroom_objects.hpp"
#include "platform/display/shapes.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace pd = platform::display;

class SlotTest : public RoomTest {
 protected:
  // The base set-up runs first; after it the nosing event is recorded for all tests here, since
  // several kinds of piece send it.
  void SetUp() override {
    RoomTest::SetUp();
    record("nosing");
  }
  // A cupboard with two drawers (1) and one without any (2).
  Json cupboards() {
    // Ids count from 1 in the order of this list. The second cupboard has a mirrored door in place
    // of drawers, and the third is custom: it brings no pictures and leaves its content to the
    // caller.
    return Json::parse(R"([
      {"image": {"image": "a.png", "width": 80, "height": 90, "anchor_y": 1},
       "drawer": {"closed": {"image": "d.png", "width": 60, "height": 30}, "opened": {"image": "o.png", "width": 70, "height": 38}},
       "drawers": {"top": {"x": 0, "y": -80}, "bottom": {"x": 0, "y": -40}}, "prize_spawn_offset_y": -30},
      {"image": {"image": "b.png", "width": 80, "height": 90},
       "door": {"closed": {"image": "c.png", "width": 70, "height": 80}, "opened": {"image": "e.png", "width": 14, "height": 80, "x": -38}, "mirrored": true}},
      {"is_custom": true}])");
  }
  // Gives null both for a missing key and for a child that is not a furniture part. Ask again
  // after `set`, because a pointer from before it belongs to the old variant.
  std::shared_ptr<inv::FurniturePart> part(const inv::Furniture& f, const char* key) {
    auto it = f.items->find(key);
    return it == f.items->end() ? nullptr : std::dynamic_pointer_cast<inv::FurniturePart>(it->second);
  }
};

TEST_F(SlotTest, FurnitureSwitchesVariantsAndOpensParts) {
  inv::FurnitureParams p;
  p.def = cupboards();
  int calls = 0;
  p.callback = [&](const pd::NodePtr&, const Json&) { ++calls; };
  auto f = inv::new_furniture(p);
  f->x = 240;
  f->y = 250;
  pd::adopt(nullptr, f);
  ASSERT_TRUE(part(*f, "top"));
  EXPECT_FALSE(part(*f, "top")->opened);
  // The bounds are in the same coordinates as the tap, so their centre hits the drawer wherever
  // the cupboard stands.
  auto b = part(*f, "top")->content_bounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_TRUE(part(*f, "top")->opened);
  // One open drawer is enough to mark the whole cupboard as opened.
  EXPECT_TRUE(f->opened);
  ASSERT_EQ(heard["nosing"].size(), 1u);
  EXPECT_EQ(heard["nosing"][0]["target"], "top");
  // The offset is the cupboard's own `prize_spawn_offset_y`, handed on with the event.
  EXPECT_EQ(heard["nosing"][0]["spawn_offset_y"], -30);
  EXPECT_EQ(calls, 1);
  f->set(2);
  EXPECT_FALSE(part(*f, "top")) << "no drawer of the old variant stays";
  ASSERT_TRUE(part(*f, "door"));
  // The right leaf belongs to the door's own children, not to those of the cupboard.
  EXPECT_TRUE(f->items->count("opened_right") == 0);
  EXPECT_TRUE(part(*f, "door")->items->count("opened_right")) << "a double door";
  f->set(1);
  EXPECT_FALSE(part(*f, "top")->opened) << "rebuilt closed";
  // A refused opening: nothing opens, no nosing, the owner still hears it.
  f->on_before_open = [](bool) { return false; };
  b = part(*f, "bottom")->content_bounds();
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FALSE(part(*f, "bottom")->opened);
  EXPECT_EQ(heard["nosing"].size(), 1u);
  EXPECT_EQ(calls, 2);
  // Takes the refusal away before the whole cupboard is opened.
  f->on_before_open = nullptr;
  std::vector<bool> seen;
  // The part is null when the cupboard opens as a whole, so an entry is true only for that call. A
  // single entry also shows that the hook runs once and not once more per drawer.
  f->on_open = [&](bool o, const pd::NodePtr& part) { seen.push_back(o && !part); };
  f->open(true);
  EXPECT_TRUE(part(*f, "top")->opened && part(*f, "bottom")->opened);
  EXPECT_EQ(seen, std::vector<bool>{true});
  f->destroy();
}

TEST_F(SlotTest, AnOpenDoorClosesWhereTheClosedDoorWas) {
  inv::FurnitureParams p;
  p.def = cupboards();
  p.id = 2;
  auto f = inv::new_furniture(p);
  f->x = 240;
  f->y = 200;
  pd::adopt(nullptr, f);
  tap(240, 200);
  EXPECT_TRUE(part(*f, "door")->opened);
  // The open leaf is 14 wide at x -38 and its mirror lies on the other side, so a tap at the
  // middle hits neither. The closed picture must keep taking touches while hidden, or the door
  // could not be shut here.
  tap(240, 200);  // on the hidden closed picture
  EXPECT_FALSE(part(*f, "door")->opened);
  f->destroy();
}

TEST_F(SlotTest, CustomVariantsUseTheBeganAndEndedCallbacks) {
  inv::FurnitureParams p;
  p.def = cupboards();
  p.id = 3;
  int began = 0, ended = 0;
  p.began_callback = [&](const pd::TouchEvent&) { ++began; };
  p.ended_callback = [&](const pd::TouchEvent&) { ++ended; };
  auto f = inv::new_furniture(p);
  auto hit = pd::new_rect(f.get(), 0, 0, 50, 50);
  // A custom variant has no picture of its own to touch. The caller adds a node and registers it,
  // and its touches then reach the two callbacks.
  f->listen_touch(hit);
  f->x = 240;
  f->y = 160;
  pd::adopt(nullptr, f);
  tap(240, 160);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  f->destroy();
}

TEST_F(SlotTest, UnknownStoredIdsShowVariantOne) {
  // Text, a number below the first variant and one past the last. The piece corrects its `id` to 1
  // as well as the picture, so code that reads the id later gets a valid variant.
  for (const Json& id : {Json("x"), Json(0), Json(999)}) {
    inv::FurnitureParams p;
    p.def_name = "kitchen_drawer";
    p.id = id;
    auto f = inv::new_furniture(p);
    EXPECT_EQ(f->id, 1) << id;
    EXPECT_TRUE(f->items->count("drawer_1")) << id;
    f->destroy();
  }
}

TEST_F(SlotTest, WindowLightCoversAndChallenges) {
  inv::WindowParams p;
  auto w = inv::new_window(p);
  pd::adopt(nullptr, w);
  w->x = 240;
  w->y = 160;
  // The light is the cover's position over its limit of 54: 27 / 54 = 0.5. Positions below zero
  // give 0, not a negative light.
  w->set_cover(27);
  EXPECT_FLOAT_EQ(w->get_light(), 0.5f);
  w->set_cover(-20);
  EXPECT_FLOAT_EQ(w->get_light(), 0);
  // 70 is cut to the limit of 54. With the second argument true the value is added to the position
  // instead of replacing it: 54 - 5 = 49.
  w->set_cover(70);
  EXPECT_FLOAT_EQ(w->cover_pos, 54);
  w->set_cover(-5, true);
  EXPECT_FLOAT_EQ(w->cover_pos, 49);
  struct Case {
    float to;
    const char* task;
  };
  // The challenge depends on where the cover rests: fully at 54 counts as closed, zero or below as
  // opened, and a place in between such as 30 as neither.
  for (const Case& c : {Case{54, "window_closed"}, Case{-54, "window_opened"}, Case{0, "window_opened"},
                        Case{30, ""}}) {
    w->set_cover(c.to);
    // Cleared after the cover is placed, so the first entry can only come from the tap.
    heard["daily_challenge"].clear();
    tap(240, 160);
    // Lets the tap's movement play out; the cover must then be back exactly where it was.
    frame_step(1300);
    const std::string task = heard["daily_challenge"].empty() ? "" : heard["daily_challenge"][0]["task"];
    EXPECT_EQ(task, c.task) << c.to;
    EXPECT_FLOAT_EQ(w->cover_pos, c.to);
  }
  // One for each of the four taps, also for the one at 30 that earned no challenge. `set_cover`
  // sends none.
  EXPECT_EQ(heard["nosing"].size(), 4u);
  // Pulled down by 40 points.
  w->set_cover(-54);
  // The cover follows the finger point for point: -54 + 40 = -14.
  drag(240, 160, 240, 200);
  EXPECT_FLOAT_EQ(w->cover_pos, -14);
  w->destroy();
}

TEST_F(SlotTest, WindowWeatherMixes) {
  struct Case {
    const char* weather;
    int night;
    bool snow_view;
    bool rain, snow, dark;
  };
  // Bad weather darkens the window by day, while rain at night falls without the extra darkness. A
  // view with snow of its own gets the darkness but no snow emitter.
  for (const Case& c : {Case{"normal", 0, false, false, false, false}, Case{"rain", 0, false, true, false, true},
                        Case{"rain", 1, false, true, false, false}, Case{"snow", 0, false, false, true, true},
                        Case{"snow", 0, true, false, false, true}}) {
    lib_stats::set_game_data("world_weather", c.weather, true);
    lib_stats::set_game_data("night", c.night, true);
    inv::WindowParams p;
    auto w = inv::new_window(p);
    if (c.snow_view) {
      auto list = home_lib_inventory_def::table()["window_outside"];
      list[0]["play_snow"] = true;
      w->set_view(1);  // the catalog's day view has no snow: look at set_weather directly
      // The view chosen just before has already started the snow emitter, as in the plain snow
      // row, so this call also has to take it away again.
      w->set_weather(true);
    } else {
      w->set_view(1);
    }
    EXPECT_EQ(w->items->count("rain_emitter") == 1, c.rain) << c.weather << c.night;
    EXPECT_EQ(w->items->count("snow_emitter") == 1, c.snow) << c.weather << c.night;
    EXPECT_EQ(w->items->count("weather_darkness") == 1, c.dark) << c.weather << c.night;
    w->destroy();
  }
  // The tutorial wins over the stored weather, which is rain here.
  lib_stats::store().tutorial_mode = true;
  lib_stats::set_game_data("world_weather", "rain", true);
  auto w = inv::new_window({});
  w->set_view(1);
  EXPECT_FALSE(w->items->count("rain_emitter")) << "no weather in the tutorial";
  w->destroy();
}

TEST_F(SlotTest, RainCounts) {
  struct Case {
    Json def;
    int count;
  };
  // A wide source is thinned out: at 600 the count of 400 becomes 60, and 50 would become 7.5 but
  // is raised to the minimum of 10. A missing, zero or negative variance leaves the count
  // unscaled, though the minimum still holds, so 5 becomes 10.
  for (const Case& c : {Case{{{"maxParticles", 400}, {"sourcePositionVariancex", 600}}, 60},
                        Case{{{"maxParticles", 50}, {"sourcePositionVariancex", 600}}, 10},
                        Case{{{"maxParticles", 50}}, 50}, Case{{{"maxParticles", 5}, {"sourcePositionVariancex", 0}}, 10},
                        Case{{{"maxParticles", 80}, {"sourcePositionVariancex", -4}}, 80}})
    EXPECT_EQ(inv::window_rain_count(c.def), c.count) << c.def;
}

TEST_F(SlotTest, PaintingSwingClampsAndSwingsBack) {
  inv::PaintingParams p;
  p.x = 240;
  p.y = 100;
  std::vector<float> released;
  p.callback = [&](float r) { released.push_back(r); };
  auto pt = inv::new_painting(p);
  pd::adopt(nullptr, pt);
  const float ny = pt->y;  // the nail, 40 above the picture's centre
  // Round the nail clockwise: stops at 25.
  touch("began", 285, ny + 2);
  // The finger goes from the right of the nail to the left by way of a point below it. Two turns
  // of about a quarter each leave no doubt about the direction, which a single half turn would.
  touch("moved", 240, ny + 60);
  touch("moved", 180, ny);
  EXPECT_FLOAT_EQ(pt->rotation, 25);
  touch("ended", 180, ny);
  frame_step(2600);
  EXPECT_NEAR(pt->rotation, 0, 0.01);
  // The next gesture needs a finger id of its own.
  ++finger;
  touch("began", 195, ny + 2);
  touch("moved", 240, ny + 60);
  touch("moved", 300, ny);
  // Turning the other way from upright stops at 360 - 25 = 335. The painting then comes to rest at
  // 360 and not at 0, so code reading the rotation must take both as upright.
  EXPECT_FLOAT_EQ(pt->rotation, 335);
  touch("ended", 300, ny);
  frame_step(2600);
  EXPECT_NEAR(pt->rotation, 360, 0.01);
  ++finger;
  tap(240, 100);
  // The callback gets the angle the painting will rest at, not the one it was let go at: 0 after
  // the first swing, 360 after the second. The tap reports too, still with 360.
  EXPECT_EQ(released, (std::vector<float>{0, 360, 360}));
  EXPECT_EQ(heard["nosing"].size(), 2u) << "a tap without a swing sends none";
  pt->destroy();
}

// A finger that crosses straight over the nail in one move turns the painting
// by exactly half a turn: it stops at the limit of the side it hung on.
TEST_F(SlotTest, PaintingCrossedOverTheNailStopsAtALimit) {
  struct Case {
    float start, stops_at;
  };
  for (const Case c : {Case{0, 25}, Case{360, 335}}) {
    SCOPED_TRACE(c.start);
    inv::PaintingParams p;
    p.x = 240;
    p.y = 100;
    auto pt = inv::new_painting(p);
    pd::adopt(nullptr, pt);
    // Both angles look upright; 360 is what a swing the other way leaves behind. From 260 to 220
    // at the nail's height is exactly half a turn, so the starting angle must decide which limit
    // holds.
    pt->rotation = c.start;
    const float ny = pt->y;
    touch("began", 260, ny);
    touch("moved", 220, ny);
    EXPECT_FLOAT_EQ(pt->rotation, c.stops_at);
    touch("ended", 220, ny);
    ++finger;
    pt->destroy();
  }
}

TEST_F(SlotTest, SelfieRecordRedrawAndHostileFiles) {
  auto pet = make();
  pd::adopt(nullptr, pet);
  frame_step(50);  // the first pose puts the pictures into the skeleton's group
  Json rec = inv::new_selfie_data(pet.get());
  ASSERT_TRUE(rec.is_object());
  ASSERT_FALSE(rec["character_data"].empty());
  EXPECT_TRUE(inv::new_selfie_data(nullptr).is_null());
  auto drawn = inv::new_character_selfie(rec);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->num_children(), rec["character_data"].size());
  // Two of the six entries may be drawn. The first three have names that lead out of the picture
  // folder or hold a backslash, and the fourth has a width that is text. The fifth and sixth are
  // well formed.
  Json hostile = {{"character_data",
                   Json::parse(R"([{"name":"../../secret","width":10,"height":10},
                      {"name":"/etc/passwd","width":10,"height":10},{"name":"a\\b","width":10,"height":10},
                      {"name":"c3/c3_head1","width":"ten","height":10},{"name":"c3/c3_head1","width":10,"height":10,"x":3},
                      {"name":"clothes/hair/base/h1","width":10,"height":10}])")},
                  {"tint_data", {{"hair_color_id", 2}, {"fur_attachments", {"c3/c3_head1"}}, {"hue_slider_value", 0.5}}}};
  auto safe = inv::new_character_selfie(hostile);
  ASSERT_TRUE(safe);
  EXPECT_EQ(safe->num_children(), 2u);
  EXPECT_TRUE(platform::log::contains("selfie: skipped a picture"));
  // Skipped entries leave no gap, so child 0 is the valid head picture. It is named in
  // `fur_attachments`, which is why it takes the hue.
  EXPECT_TRUE(safe->children()[0]->effect()) << "the fur hue";
  EXPECT_FLOAT_EQ(safe->children()[0]->x, 3);
  // The photo: a saved file is redrawn; a truncated one keeps the empty frame.
  auto photo = inv::new_selfie_photo();
  EXPECT_FALSE(photo->items->count("photo"));
  // Taking a new photo also saves it: the next photo object is built without a pet and still shows
  // the picture.
  photo->load_selfie({.take_new = true, .character = pet.get()});
  EXPECT_TRUE(photo->items->count("photo"));
  auto again = inv::new_selfie_photo();
  EXPECT_TRUE(again->items->count("photo"));
  ASSERT_TRUE(platform::fs::write_file("selfie.json", platform::fs::Folder::Documents, "{\"character_data\": [{\"na"));
  auto broken = inv::new_selfie_photo();
  EXPECT_FALSE(broken->items->count("photo"));
  // The file on disk is the cut-off one by now, so the picture must be the one already shown and
  // not a fresh load.
  photo->load_selfie({.take_new = true, .character = nullptr});
  EXPECT_TRUE(photo->items->count("photo")) << "no pet: the old photo stays";
  photo->destroy();
  again->destroy();
  broken->destroy();
}

// The photo shows the pet in its own colours: the fur and eye pictures keep
// the colour they wore, and the fur parts take the stored hue.
TEST_F(SlotTest, ThePhotoKeepsThePetsColoursAndFurHue) {
  // Stored before the pet is made, so that the pet and the record made from it use the same hue.
  lib_stats::set_character_data("hue_slider_value", 0.5);
  auto pet = make();
  pd::adopt(nullptr, pet);
  frame_step(50);
  // Finds the picture the pet is wearing by the name in its `attachment` field, or null if no
  // child carries it.
  auto live = [&](const std::string& name) -> pd::NodePtr {
    for (const auto& c : pet->char_skeleton()->group()->children())
      if (c->fields.value("attachment", Json::object()).value("name", "") == name) return c;
    return nullptr;
  };
  const Json rec = inv::new_selfie_data(pet.get());
  auto drawn = inv::new_character_selfie(rec);
  ASSERT_TRUE(drawn);
  const auto& list = rec["character_data"];
  // The loop pairs record i with child i, which holds only if no picture was skipped.
  ASSERT_EQ(drawn->num_children(), list.size());
  bool head = false, pupil = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = list[i]["name"];
    auto shown = live(name);
    ASSERT_TRUE(shown) << name;
    const auto& copy = drawn->children()[i];
    EXPECT_EQ(copy->tint, shown->tint) << name;
    if (name == "pet/head") {
      head = true;
      // Without this the equal tints above could both be plain white and prove nothing.
      EXPECT_NE(copy->tint, pd::Color{}) << "the fur is not white";
      EXPECT_TRUE(copy->effect()) << "the fur hue";
    }
    if (name == "pet/pupil") {
      pupil = true;
      EXPECT_FALSE(copy->effect()) << "not a fur part";
    }
  }
  // Makes sure the loop met both pictures, or the checks inside its branches would never have run.
  EXPECT_TRUE(head && pupil);
  // The lashes take their two stored colours as the pet shows them.
  const Json lashes = {{"character_data", Json::parse(R"([{"name":"pet/eyelashes","width":10,"height":10}])")},
                       {"tint_data", {{"eyelashes_col_1", {{"color", {1, 0, 0}}}}}}};
  auto drawn_lashes = inv::new_character_selfie(lashes);
  ASSERT_EQ(drawn_lashes->num_children(), 1u);
  EXPECT_TRUE(drawn_lashes->children()[0]->effect());
  pet->destroy();
}

TEST_F(SlotTest, PaintingShowsThePhotoVariant) {
  inv::PaintingParams p;
  // Variant 11 is the one that holds the photo. Its `painting` child is then a photo object, and
  // the flag has to follow when an ordinary variant is set.
  p.id = 11;
  auto pt = inv::new_painting(p);
  EXPECT_TRUE(pt->is_selfie);
  EXPECT_TRUE(std::dynamic_pointer_cast<inv::SelfiePhoto>(pt->item_of("painting")));
  pt->set(1);
  EXPECT_FALSE(pt->is_selfie);
  pt->destroy();
}

TEST_F(SlotTest, AWeatherFileThatIsNotJsonLeavesTheWindowDry) {
  home_lib_inventory_def::table();  // the catalog is read before the resources move
  auto dir = temp_home->path() / "res";
  std::filesystem::create_directories(dir / "images/zorarerar/weather");
  // The write helper is given the documents folder, so the broken file is made there and copied to
  // the path under the new resource root.
  ASSERT_TRUE(platform::fs::write_file("world_rain.json", platform::fs::Folder::Documents, "{maxParticles: 4"));
  std::filesystem::copy_file(temp_home->path() / "documents/world_rain.json",
                             dir / "images/zorarerar/weather/world_rain.json");
  const auto old = platform::fs::root(platform::fs::Folder::Resource);
  platform::fs::set_root(platform::fs::Folder::Resource, dir);
  lib_stats::set_game_data("world_weather", "rain", true);
  auto w = inv::new_window({});
  w->set_view(1);
  // Put back as soon as the view has read its weather, before the checks, so later tests find the
  // real resources. The rain is lost with the file, but the darkness does not depend on it.
  platform::fs::set_root(platform::fs::Folder::Resource, old);
  EXPECT_FALSE(w->item_of("rain_emitter"));
  EXPECT_TRUE(w->item_of("weather_darkness"));
  EXPECT_TRUE(platform::log::contains("world_rain.json is not JSON"));
  w->destroy();
}

// One ringing wobbles the clock for half a second; a touch while it rings
// changes nothing, and the next touch after it rings again.
TEST_F(SlotTest, TheClockRingsHalfASecondAndAgainAtTheNextTouch) {
  int touched = 0, rang = 0;
  inv::ClockParams p;
  // `touched` counts the touches the clock accepted, `rang` the ringings that ran to their end.
  p.callback = [&] { ++touched; };
  p.ring_callback = [&] { ++rang; };
  auto c = inv::new_bedroom_clock(p);
  pd::adopt(nullptr, c);
  c->x = 240;
  c->y = 200;
  auto img = c->item_of("clock");
  ASSERT_TRUE(img);
  // The picture stands on the clock's origin and reaches upwards, so its middle is half a height
  // above 200.
  const float mid = 200 - img->height() / 2;
  for (int round = 1; round <= 2; ++round) {
    tap(240, mid);
    EXPECT_TRUE(c->is_ringing) << round;
    frame_step(60);
    EXPECT_FLOAT_EQ(img->y, -10) << "raised while it rings, round " << round;
    // Aimed 10 higher because the picture is raised by 10 while it rings; the touch hits it and
    // must still not count.
    tap(240, mid - 10);
    EXPECT_EQ(touched, round) << "a touch during the ringing";
    // 460 ms have been stepped by now, still inside the half second. The next step makes it 860,
    // well past the end.
    frame_step(400);
    EXPECT_TRUE(c->is_ringing) << round;
    EXPECT_EQ(rang, round - 1);
    frame_step(400);
    EXPECT_FALSE(c->is_ringing) << round;
    EXPECT_EQ(rang, round);
    EXPECT_FLOAT_EQ(img->rotation, 0) << round;
    EXPECT_FLOAT_EQ(img->y, 0) << "dropped back, round " << round;
  }
  EXPECT_EQ(heard["nosing"].size(), 2u);
  // A new look chosen while it rings leaves a clock that rings again.
  tap(240, mid);
  frame_step(100);
  // The change must end the ringing at once. The wait after it gives anything left over from the
  // old ringing time to act on the new clock.
  c->set(1);
  EXPECT_FALSE(c->is_ringing);
  frame_step(600);
  // `set` has replaced the picture, so the old pointer is no use for aiming the tap.
  img = c->item_of("clock");
  ASSERT_TRUE(img);
  tap(240, 200 - img->height() / 2);
  EXPECT_TRUE(c->is_ringing);
  // Two from the rounds, one for the ringing that was cut short and one for the last tap.
  EXPECT_EQ(touched, 4);
  c->destroy();
}
