// The town's sheet modules and its two skeletons as the game reads them.
#include <gtest/gtest.h>

#include "game/town/dont_disturb.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_sprites.hpp"
#include "platform/display/shapes.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/skeleton/reader.hpp"

namespace hz = home_zorarerar;
namespace sk = platform::skeleton;
using Json = nlohmann::json;

namespace {

// What one sheet module must contain: the frame count, the size shared by its frames, the size of
// the whole sheet, and the sequence names in their stored order.
struct SheetCase {
  const char* module;
  int frames, w, h, sheet_w, sheet_h;
  std::vector<std::string> sequences;
};

}  // namespace

// Frames start at 2 and each next one lies its height plus 4 further down. The sheet ends with its
// last frame: for bird_1 that is 2 + 19 * (25 + 4) + 25 = 578.
TEST(TownSprites, EverySheetStandsInOneColumnFromTwoTwoFourPixelsApart) {
  const SheetCase cases[] = {
      {"images.zorarerar.birds.bird_1_bird_1", 20, 31, 25, 34, 578, {"fly"}},
      {"images.zorarerar.birds.bird_2_bird_2", 21, 31, 25, 34, 607, {"fly"}},
      {"images.zorarerar.birds.bird_3_bird_3", 20, 31, 25, 34, 578, {"fly"}},
      {"images.zorarerar.ufo_1", 2, 61, 43, 63, 92, {"ufo_1"}},
      {"images.zorarerar.ufo_2", 2, 80, 29, 82, 64, {"ufo_2"}},
      {"images.zorarerar.ufo_3", 2, 57, 40, 59, 86, {"ufo_3"}},
      {"images.zorarerar.city.city_city", 4, 419, 150, 421, 614, {"day", "night"}},
      {"images.zorarerar.objects.cheese_tower.mice_mice", 6, 13, 13, 15, 100, {"m1", "m2", "m3"}},
      {"images.zorarerar.objects.jazz_club.jazz_w_jazz", 2, 137, 114, 139, 234, {"1"}},
      {"images.zorarerar.shops.clothes_1", 7, 113, 35, 115, 271, {"boutique"}},
      {"images.zorarerar.shops.market_1", 6, 94, 27, 96, 184, {"sign"}},
      {"images.zorarerar.shops.phone_phone", 3, 34, 50, 36, 160, {"sign"}},
      {"images.zorarerar.shops.potion_1", 13, 100, 24, 102, 362, {"rainbow"}},
  };
  for (const auto& c : cases) {
    auto record = sk::load_module(c.module);
    // Fatal, because the record is read through the pointer on the next lines; the same goes for
    // the parsed module.
    ASSERT_TRUE(record) << c.module;
    std::string error;
    auto m = hz::read_sheet_module(*record, error);
    ASSERT_TRUE(m) << c.module << ": " << error;
    EXPECT_EQ(m->width, c.sheet_w) << c.module;
    EXPECT_EQ(m->height, c.sheet_h) << c.module;
    // Must be an ASSERT: the loop below indexes the frames up to the expected count.
    ASSERT_EQ(static_cast<int>(m->frames.size()), c.frames) << c.module;
    const bool jazz = std::string(c.module).find("jazz") != std::string::npos;
    for (int i = 0; i < c.frames; ++i) {
      // The jazz club lists its lower rectangle first.
      const int row = jazz ? c.frames - 1 - i : i;
      const auto& f = m->frames[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.x, 2) << c.module << " frame " << i + 1;
      EXPECT_EQ(f.y, 2 + row * (c.h + 4)) << c.module << " frame " << i + 1;
      EXPECT_EQ(f.w, c.w);
      EXPECT_EQ(f.h, c.h);
    }
    ASSERT_EQ(m->sequences.size(), c.sequences.size()) << c.module;
    for (std::size_t i = 0; i < c.sequences.size(); ++i) {
      EXPECT_EQ(m->sequences[i].name, c.sequences[i]);
      EXPECT_EQ(m->sequences[i].loopCount, 0) << "every town sequence repeats";
    }
  }
}

TEST(TownSprites, SpritesPlayTheirSequenceOrTheFirstAndTheJazzClubStartsOnItsUpperFrame) {
  platform::display::Node root;
  // Builds a map image under the shared root and casts it to a sprite. The cast gives null for a
  // plain image, so the ASSERT after each call also shows that the sheet was found and used.
  auto sprite = [&root](const Json& def) {
    return std::dynamic_pointer_cast<platform::display::Sprite>(hz::new_map_image(def, &root).object);
  };
  auto city = sprite({{"image", "images/zorarerar/city/city_city.png"}, {"sprite_data", "images.zorarerar.city.city_city"}});
  ASSERT_TRUE(city);
  EXPECT_EQ(city->sequence(), "day") << "a list without a sequence plays its first";
  EXPECT_TRUE(city->isPlaying());
  ASSERT_TRUE(city->set_sequence("night"));
  // Choosing another sequence moves at once to that sequence's first frame, without waiting for an
  // update.
  EXPECT_EQ(city->sheet_frame(), 2);

  auto jazz = sprite({{"image", "jazz.png"},
                      {"sprite_data", "images.zorarerar.objects.jazz_club.jazz_w_jazz"},
                      {"no_autoplay", true}});
  ASSERT_TRUE(jazz);
  EXPECT_FALSE(jazz->isPlaying());
  // Switching off autoplay only holds the animation; the sprite still shows the first frame of its
  // sequence.
  EXPECT_EQ(jazz->sheet_frame(), 2) << "the sequence starts on frame 2 ...";
  // sheet_frame() counts from 1 and the frames vector from 0, so frame 2 is frames[1].
  EXPECT_EQ(jazz->sheet()->frames[1].y, 2) << "... which is the upper rectangle";

  auto mice = sprite({{"image", "mice.png"},
                      {"sprite_data", "images.zorarerar.objects.cheese_tower.mice_mice"},
                      {"sequence", "m3"}});
  ASSERT_TRUE(mice);
  // The named sequence is used, although m1 comes first in the sheet and would be the fallback.
  EXPECT_EQ(mice->sequence(), "m3");
  EXPECT_EQ(mice->sheet_frame(), 5);
}

TEST(TownSprites, MissingOrMalformedModulesGiveThePlainImageAndSayWhy) {
  platform::display::Node root;
  // Either half missing is enough for the fallback: the first has an image but no such module, the
  // second a good module but no image. Both still give an object, so the map keeps something in
  // that place.
  for (const Json& def : {Json{{"image", "x.png"}, {"sprite_data", "images.zorarerar.no_such_sheet"}, {"width", 20},
                               {"height", 10}},
                          Json{{"sprite_data", "images.zorarerar.ufo_1"}}}) {
    const auto made = hz::new_map_image(def, &root);
    ASSERT_TRUE(made.object) << def.dump();
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::display::Sprite>(made.object)) << def.dump();
    EXPECT_FALSE(made.sheet);
  }
  // A definition that is not an object is the one case here that yields nothing at all, not even a
  // plain image.
  EXPECT_FALSE(hz::new_map_image(Json::array(), &root).object);
  // Each record gets one step further than the one before in spirit: no sheet, an empty frame
  // list, a frame without width and height, a sheet without its size, and last a sound sheet with
  // a word among the frame numbers of its sequence.
  const struct {
    Json record;
    const char* says;
  } bad[] = {
      {Json::object(), "no sheet"},
      {{{"sheet", {{"frames", Json::array()}, {"sheetContentWidth", 10}, {"sheetContentHeight", 10}}}}, "no frames"},
      {{{"sheet", {{"frames", {{{"x", 2}, {"y", 2}}}}, {"sheetContentWidth", 10}, {"sheetContentHeight", 10}}}},
       "not a rectangle"},
      {{{"sheet", {{"frames", {{{"x", 2}, {"y", 2}, {"width", 3}, {"height", 3}}}}}}}, "no size"},
      {{{"sheet", {{"frames", {{{"x", 2}, {"y", 2}, {"width", 3}, {"height", 3}}}}, {"sheetContentWidth", 10},
                   {"sheetContentHeight", 10}}},
        {"sequenceData", {{"name", "a"}, {"frames", {1, "two"}}}}},
       "not a whole number"},
  };
  for (const auto& b : bad) {
    // Fresh for each record, so the message of an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(hz::read_sheet_module(b.record, error)) << b.record.dump();
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST(TownSprites, TheHouseAndTheCowReadWithTheirBonesSlotsEventsAndClips) {
  // The scale applies to everything this reader loads, the house and the cow alike; the body size
  // checked at the end depends on it.
  sk::SkeletonJson reader(0.25f);
  auto house = reader.readSkeletonDataModule(home_lib_dont_disturb::kSkeletonModule);
  ASSERT_TRUE(house);
  EXPECT_EQ(house->bones.size(), 21u);
  EXPECT_EQ(house->slots.size(), 28u);
  EXPECT_EQ(house->events.size(), 20u);
  // Four clips are listed by name and the loop adds five for each look, fourteen in all.
  std::vector<std::string> clips = {"idle_day", "idle_night", "knock_knock_day", "knock_knock_night"};
  for (const char* look : {"day", "night"})
    for (int i = 1; i <= 5; ++i) clips.push_back(std::string("anim_") + look + "_" + std::to_string(i));
  for (const auto& c : clips) {
    auto a = reader.readAnimationModule(*house, std::string(home_lib_dont_disturb::kClipFolder) + "dnd_" + c, c);
    ASSERT_TRUE(a) << c;
    // The idle and knock clips only have to load; the check for the door is for the numbered ones.
    if (c.rfind("anim_", 0) != 0) continue;
    std::vector<sk::Event> passed;
    // The span starts at -1 so that an event at time 0 lies inside it, and runs to the end of the
    // clip without looping.
    a->events_between(-1, a->duration(), false, passed);
    bool door = false;
    for (const auto& e : passed) door = door || e.name() == "door_open";
    EXPECT_TRUE(door) << c << " opens the door";
  }

  auto cow = reader.readSkeletonDataModule(hz::kCowModule);
  ASSERT_TRUE(cow);
  EXPECT_EQ(cow->bones.size(), 12u);
  EXPECT_TRUE(cow->findEvent("moo"));
  EXPECT_TRUE(cow->findEvent("touch"));
  for (const char* c : {"touch", "sleep", "awake_1", "awake_2", "awake_3"}) EXPECT_TRUE(cow->findAnimation(c)) << c;
  // Drawn at a quarter of the stored size.
  auto body = cow->defaultSkin ? cow->defaultSkin->getAttachment(cow->findSlot("cow_body"), "cow_body") : nullptr;
  // Null when there is no default skin or the skin lacks the attachment, so this must stop the
  // test before the size is read.
  ASSERT_TRUE(body);
  // The stored body is 332 by 212; a quarter of that is 83 by 53.
  EXPECT_FLOAT_EQ(body->width, 83);
  EXPECT_FLOAT_EQ(body->height, 53);

  // A clip naming an event the skeleton does not declare is refused.
  Json clip = {{"events", {{{"time", 0.1}, {"name", "bark"}}}}};
  // The clip is otherwise plain, with one event at 0.1 s, so the unknown name is the only reason
  // to turn it down. The whole clip is refused, not just the event.
  EXPECT_FALSE(reader.readAnimation(*cow, clip, "bad"));
}
