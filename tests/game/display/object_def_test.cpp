/*
 * Turns JSON records into display nodes and checks where they land and which properties they
 * carry. Most tests pass a list to load_def and look the results up in the object's layers, groups
 * and items; the property and sprite tests call add_image directly and need no owner. The fixture
 * first writes a small picture and a sprite sheet description to a fresh directory and makes it
 * the resource root, so relative paths in the records resolve there. The last tests take loaded
 * items further, into shadow effects and the texture cache.
 */
#include "game/display/object_def.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/node_slots.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;
using namespace platform::display;

// Data modules are shared and get completed in place when a sprite is built, so they are cleared
// here to keep one test's additions out of the next. Two roots point at the same directory because
// the display code and the file system layer each have their own setting.
class ObjectDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    display_host::settings()["debug"] = true;
    platform::log::clear();
    object_def::clear_data_modules();
    dir = test_wav::fresh_dir("defs");
    std::filesystem::create_directories(dir / "images");
    // A 4 by 4 picture with four bytes per pixel takes 64 bytes; all at 255 gives opaque white.
    save_png((dir / "images/cup.png").string(), 4, 4, std::vector<std::uint8_t>(64, 255));
    std::filesystem::create_directories(dir / "images/sheets");
    // Records refer to this file as images.sheets.dots, with dots in place of slashes and no
    // extension. The stream is a temporary, so the file is flushed and closed at the end of the
    // statement, before anything reads it.
    std::ofstream(dir / "images/sheets/dots.json")
        << R"({"options": {"frames": [{"x":0,"y":0,"width":2,"height":2},{"x":2,"y":0,"width":2,"height":2}],
               "sheetContentWidth": 4, "sheetContentHeight": 2}})";
    set_base_dir(BaseDir::Resource, dir.string());
    platform::fs::set_root(platform::fs::Folder::Resource, dir);
    obj = lib_object::new_object();
  }
  void TearDown() override { display_host::reset(); }
  Node* parent_of(const std::string& key) { return obj->items->at(key)->parent(); }
  test_support::Harness h;
  std::filesystem::path dir;
  lib_object::ObjectPtr obj;
};

// The first two records create layers and no item, but they still count, so the unnamed pictures
// are called item_3 and item_5. Creating the layers up front fixes their order: "back" stays
// beneath "front" whatever is added later. Record 4 creates the group "cup" at 62, 21 inside
// "front"; record 5 names both again with other positions, which are ignored because the two
// already exist.
TEST_F(ObjectDefTest, ListOrderIsDrawingOrder) {
  obj->load_def(json::parse(R"([
    {"layer": "back"}, {"layer": "front"},
    {"layer": "back", "image": "images/cup.png", "width": 10, "height": 10},
    {"idx": "lid", "layer": "front", "group": {"idx": "cup", "x": 62, "y": 21}, "image": "images/cup.png"},
    {"layer": {"idx": "front", "x": 5, "y": 5}, "group": {"idx": "cup", "x": 1, "y": 1}, "image": "images/cup.png"}
  ])"));
  ASSERT_EQ(obj->layers->size(), 2u);
  auto back = obj->layers->at("back"), front = obj->layers->at("front");
  EXPECT_LT(back->index_in_parent(), front->index_in_parent());
  EXPECT_EQ(parent_of("item_3"), back.get());
  auto cup = obj->groups->at("cup");
  EXPECT_EQ(cup->parent(), front.get());
  EXPECT_FLOAT_EQ(cup->x, 62);
  EXPECT_FLOAT_EQ(cup->y, 21);
  EXPECT_FLOAT_EQ(front->x, 0) << "an existing layer is not moved";
  EXPECT_EQ(parent_of("lid"), cup.get());
  EXPECT_EQ(parent_of("item_5"), cup.get());
  EXPECT_EQ(obj->items->size(), 3u);
}

// The first node loses its key but stays a child of the object, so it is still drawn and can no
// longer be found through items.
TEST_F(ObjectDefTest, ASecondRecordWithTheSameKeyReplacesTheFirstInItems) {
  obj->load_def(json::parse(R"([{"idx": "a", "image": "images/cup.png"}, {"idx": "a", "image": "images/cup.png", "x": 9}])"));
  EXPECT_EQ(obj->items->size(), 1u);
  EXPECT_FLOAT_EQ(obj->items->at("a")->x, 9);
  EXPECT_EQ(obj->num_children(), 2u) << "both stay on screen";
}

// Each case pairs one record with a check on the node built from it. The rules are independent, so
// a new one needs just another entry in the table.
TEST_F(ObjectDefTest, PropertyRules) {
  struct Case {
    const char* def;
    std::function<void(const Node&)> check;
  };
  std::vector<Case> cases = {
      {R"({"image": "images/cup.png", "tint": [255, 0, 0]})",
       [](const Node& n) { EXPECT_EQ(n.tint, (Color{1, 0, 0, 1})); }},
      {R"({"image": "images/cup.png", "tint": [200, 200, 200, 128]})",
       [](const Node& n) {
         // Plain tint runs from 0 to 255 and is divided by 255, so 200 becomes about 0.78 and an
         // alpha of 128 about 0.5. With three numbers alpha is 1, as in the case before. The
         // unit_tint form below is already in the 0 to 1 range and is taken as it stands.
         EXPECT_FLOAT_EQ(n.tint.r, 200 / 255.0f);
         EXPECT_FLOAT_EQ(n.tint.a, 128 / 255.0f);
       }},
      {R"({"image": "images/cup.png", "unit_tint": [0.5, 0.25, 1]})",
       [](const Node& n) { EXPECT_EQ(n.tint, (Color{0.5f, 0.25f, 1, 1})); }},
      {R"({"image": "images/cup.png", "alpha": 0})",
       [](const Node& n) {
         // Full transparency and visibility are separate: alpha 0 must not switch isVisible off.
         EXPECT_FLOAT_EQ(n.alpha, 0);
         EXPECT_TRUE(n.isVisible);
       }},
      {R"({"image": "images/cup.png", "scale": 0.5, "scale_x": -1})",
       [](const Node& n) {
         // The general scale sets both axes and the axis-specific value then overrides its own,
         // giving -1 across and 0.5 down.
         EXPECT_FLOAT_EQ(n.xScale, -1);
         EXPECT_FLOAT_EQ(n.yScale, 0.5);
       }},
      {R"({"image": "images/cup.png", "visible": true, "params": {"isVisible": false, "is_eaten": false}})",
       [](const Node& n) {
         // Entries in params win over the record's own visible key. A name that is a node property
         // sets that property; one that is not, like is_eaten, goes into the node's fields.
         EXPECT_FALSE(n.isVisible);
         EXPECT_EQ(n.fields["is_eaten"], false);
       }},
      {R"({"image": "images/cup.png", "anchor_x": 0, "x": 3, "rotation": 45, "blend": "add"})",
       [](const Node& n) {
         EXPECT_FLOAT_EQ(n.anchorX, 0);
         // Giving one anchor leaves the other at its default of 0.5.
         EXPECT_FLOAT_EQ(n.anchorY, 0.5);
         EXPECT_FLOAT_EQ(n.x, 3);
         EXPECT_FLOAT_EQ(n.rotation, 45);
         EXPECT_EQ(n.blend, BlendMode::Add);
       }},
      {R"({"path": {"x1": 2, "y3": -4}})",
       [](const Node& n) {
         // A cast to a reference throws if the node is of another type, so a wrong kind fails the
         // test at once.
         auto& q = dynamic_cast<const Quad&>(n);
         // Corners count from 1 in the record and from 0 in the array, so x1 lands in entry 0 and
         // y3 in entry 2. The offsets do not affect the size, which is 0 because the record gives
         // none.
         EXPECT_FLOAT_EQ(q.path[0].x, 2);
         EXPECT_FLOAT_EQ(q.path[2].y, -4);
         EXPECT_FLOAT_EQ(q.width(), 0);
       }},
      {R"({"shape": "circle", "shape_params": [1, 2, 7]})",
       [](const Node& n) {
         EXPECT_EQ(n.kind(), Node::Kind::Circle);
         // The third shape parameter is the radius, so 7 gives a width of 14.
         EXPECT_FLOAT_EQ(n.width(), 14);
       }},
      {R"({"fill": {"image": "images/cup.png", "grid_x": 4, "grid_y": 2}, "width": 40, "height": 20})",
       [](const Node& n) {
         auto& q = dynamic_cast<const Quad&>(n);
         // The grid gives the number of tiles, and the fill scale is its inverse: 4 across gives
         // 0.25, 2 down gives 0.5.
         EXPECT_FLOAT_EQ(q.fill.scaleX, 0.25);
         EXPECT_FLOAT_EQ(q.fill.scaleY, 0.5);
         EXPECT_EQ(q.fill.texture, load_texture("images/cup.png")) << "the tiled fill draws the cached picture itself";
       }},
      {R"({"image": "images/cup.png", "filter": "filter.custom.wave", "filter_params": {"amount": 0.5, "colour": {"g": 0.25}}})",
       [](const Node& n) {
         // A failed assertion in here leaves just the lambda, which is enough to avoid using a
         // null effect; the loop then goes on to the next case.
         ASSERT_TRUE(n.effect());
         EXPECT_EQ(n.effect()->name, "filter.custom.wave");
         EXPECT_FLOAT_EQ(n.effect()->inputs.at("amount")[0], 0.5);
         // A colour given by letters is placed by channel, so g goes to index 1.
         EXPECT_FLOAT_EQ(n.effect()->inputs.at("colour")[1], 0.25);
       }},
  };
  for (auto& c : cases) {
    auto [node, sheet] = object_def::add_image(json::parse(c.def));
    ASSERT_TRUE(node) << c.def;
    c.check(*node);
  }
}

// The sheet file has no sequences, so building the first sprite adds one named "empty" over both
// frames to the shared record and stores the sheet there too. The second sprite passes that sheet
// in, needs no image key, and gets the same sheet back.
TEST_F(ObjectDefTest, SpritesCompleteTheirSharedRecord) {
  auto [a, sheet] = object_def::add_image(json::parse(
      R"({"sprite_data": "images.sheets.dots", "image": "images/cup.png", "no_autoplay": true})"));
  ASSERT_TRUE(a);
  ASSERT_TRUE(sheet);
  auto& sprite = dynamic_cast<Sprite&>(*a);
  EXPECT_EQ(sprite.sequence(), "empty");
  EXPECT_FALSE(sprite.isPlaying());
  EXPECT_EQ(sprite.frame(), 1);
  // Reads the shared record itself, so the checks below see what building the sprite wrote into
  // it.
  auto record = object_def::data_module("images.sheets.dots");
  EXPECT_EQ((*record)["sequenceData"]["name"], "empty");
  EXPECT_EQ((*record)["sequenceData"]["frames"], json::parse("[1, 2]"));
  EXPECT_TRUE(record->contains("sheet"));
  auto [b, sheet2] = object_def::add_image(json::parse(R"({"sprite_data": "images.sheets.dots"})"), nullptr, sheet);
  ASSERT_TRUE(b);
  EXPECT_TRUE(dynamic_cast<Sprite&>(*b).isPlaying());
  EXPECT_EQ(sheet2, sheet);
}

// One bad record must not stop the rest. Records are numbered from 1 in the messages, so the bare
// 42 is record 5. Some faults cost the item, such as an unknown shape or missing sprite data, even
// when the record also names an image. Others are patched over: a missing picture becomes a
// placeholder of the stated size, and an unusable layer still leaves the item in place.
TEST_F(ObjectDefTest, BadDefinitionsAreReportedAndSkipped) {
  obj->load_def(json::parse(R"([
    {"idx": "ghost", "image": "images/none.png", "width": 20, "height": 10},
    {"idx": "odd", "shape": "hexagon", "shape_params": [1]},
    {"idx": "nosheet", "sprite_data": "images.no_such_module", "image": "images/cup.png"},
    {"idx": "flag", "layer": true, "image": "images/cup.png"},
    42,
    {"idx": "placed", "layer": {"idx": "top", "x": "10", "y": 4}, "group": {"idx": "g", "x": [1]}, "image": "images/cup.png"}
  ])"));
  ASSERT_TRUE(obj->layers->count("top"));
  // The text "10" is not converted to a number. The bad coordinate alone falls back to 0, and the
  // valid y of 4 is kept.
  EXPECT_FLOAT_EQ(obj->layers->at("top")->x, 0);
  EXPECT_FLOAT_EQ(obj->layers->at("top")->y, 4);
  EXPECT_TRUE(platform::log::contains("record 6: the layer position is not a number; 0 is used"));
  EXPECT_TRUE(platform::log::contains("record 6: the group position is not a number; 0 is used"));
  EXPECT_TRUE(obj->items->count("placed"));
  EXPECT_TRUE(platform::log::contains("missing image file images/none.png"));
  ASSERT_TRUE(obj->items->count("ghost")) << "a missing image draws a placeholder";
  EXPECT_FLOAT_EQ(obj->items->at("ghost")->width(), 20);
  EXPECT_TRUE(platform::log::contains("no shape constructor named hexagon"));
  EXPECT_FALSE(obj->items->count("odd"));
  EXPECT_TRUE(platform::log::contains("sprite data not found: images.no_such_module"));
  EXPECT_FALSE(obj->items->count("nosheet"));
  EXPECT_TRUE(platform::log::contains("record 4 names no usable layer"));
  EXPECT_TRUE(obj->items->count("flag"));
  EXPECT_TRUE(platform::log::contains("record 5 is not a record"));
  EXPECT_EQ(obj->add_shadow_shader("flag", "no_registry"), nullptr);
  EXPECT_TRUE(platform::log::contains("add_shadow_shader: no registry named no_registry"));
}

// The snapshot steps into the picture's place: same parent, same position, and index 1 between "a"
// and "c". The picture itself moves to 0 inside it, as the snapshot now carries the 12. The 40 by
// 30 picture becomes 48 by 41: beyond the two offsets of 5, the shadow settings add 3 across and 6
// down.
TEST_F(ObjectDefTest, ShadowSnapshotTakesTheNodesPlace) {
  obj->load_def(json::parse(R"([{"idx": "a", "image": "images/cup.png"},
                                {"idx": "pic", "image": "images/cup.png", "width": 40, "height": 30, "x": 12, "y": 7},
                                {"idx": "c", "image": "images/cup.png"}])"));
  auto pic = obj->items->at("pic");
  lib_object::ShadowOptions o;
  o.shadow_size = 1.5;
  o.shadow_offset = -1.5;
  o.width_offset = 5;
  o.height_offset = 5;
  auto snap = obj->add_shadow_shader("pic", "items", o);
  ASSERT_TRUE(snap);
  EXPECT_FLOAT_EQ(snap->width(), 48);
  EXPECT_FLOAT_EQ(snap->height(), 41);
  EXPECT_EQ(snap->index_in_parent(), 1);
  EXPECT_EQ(snap->parent(), obj.get());
  EXPECT_FLOAT_EQ(snap->x, 12);
  EXPECT_FLOAT_EQ(pic->x, 0);
  EXPECT_EQ(snap->effect()->name, "filter.custom.outline");
  EXPECT_EQ(snap->effect()->inputs.at("shadow"), (std::array<float, 4>{1.5, -1.5, 0, 0}));
  // The effect receives the snapshot's enlarged size and not the picture's, so the two must change
  // together.
  EXPECT_EQ(snap->effect()->inputs.at("size"), (std::array<float, 4>{48, 41, 0, 0}));
  EXPECT_EQ(obj->shadow_snapshots->at("pic"), snap);
  EXPECT_EQ(obj->add_shadow_shader("pic", "items", o), nullptr) << "already wrapped";
  EXPECT_TRUE(obj->system_listener_added);
  auto& s = dynamic_cast<Snapshot&>(*snap);
  // Marks the snapshot as drawn first, so that the flag checked below comes from the resume event
  // and not from the snapshot being new.
  s.rendered();
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_TRUE(s.needs_render()) << "re-rendered on resume";
  obj->destroy();
  EXPECT_EQ(snap->parent(), nullptr);
  // Destroying the object must remove its system listener as well, or a later resume event would
  // still reach it.
  EXPECT_EQ(platform::input::bus().count("system"), 0u);
}

// Null is the normal result here, since the effect goes straight onto the picture. The same value
// comes back for an unknown registry or an item already wrapped, so a caller cannot tell success
// from failure by it. The size passed to the effect is the picture's own 40 by 30, with nothing
// added.
TEST_F(ObjectDefTest, OutlineOnTheNodeItselfMakesNoSnapshot) {
  obj->load_def(json::parse(R"([{"idx": "pic", "image": "images/cup.png", "width": 40, "height": 30}])"));
  lib_object::ShadowOptions o;
  o.dont_make_snapshot = true;
  o.outline_size = 2;
  EXPECT_EQ(obj->add_shadow_shader("pic", "items", o), nullptr);
  auto pic = obj->items->at("pic");
  ASSERT_TRUE(pic->effect());
  EXPECT_EQ(pic->effect()->inputs.at("size"), (std::array<float, 4>{40, 30, 0, 0}));
  EXPECT_EQ(pic->effect()->inputs.at("outline")[0], 2);
}

// A repeated request returns the same texture. A failed load gives null and leaves no entry
// behind, so the cache holds no null under that path. Destroy drops the whole cache, which makes
// the pointer itself null.
TEST_F(ObjectDefTest, TexturesAreCachedUntilDestroy) {
  auto t = obj->get_texture("images/cup.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(obj->get_texture("images/cup.png"), t);
  EXPECT_EQ(obj->load_texture("images/missing.png"), nullptr);
  EXPECT_FALSE(obj->textures->count("images/missing.png"));
  obj->destroy();
  EXPECT_FALSE(obj->textures);
}

}  // namespace
