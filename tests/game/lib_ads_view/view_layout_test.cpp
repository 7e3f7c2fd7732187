// How a template becomes a view: blocks, placement, the rating widget and
// the closed schema a server's template is read through.
#include <cmath>

#include "platform/bmfont/bitmap_text.hpp"
#include "view_fixture.hpp"

namespace view_test {
namespace {

// what names the case in a failure, W and H are the view's size, and spans lists the expected
// blocks in order; an empty list expects no blocks.
struct BlockCase {
  const char* what;
  Json layout;
  float W, H;
  std::vector<std::array<float, 2>> spans;  // the stacking direction's span of each block
};

TEST(ViewBlocks, StackInTheirDirectionUntilTheViewIsFull) {
  // The view runs from -H/2 to H/2, so 480 gives -240 to 240. Blocks of 100 and 200 end at -140
  // and 60, and one without a size takes 60 to 240. A second 300 after a first would end at 360,
  // so it is cut at 240 and nothing is left for a third. A size of 0 or less counts as no size,
  // which also ends the list.
  const std::vector<BlockCase> cases{
      {"portrait, the last without h takes the rest",
       {{"blocks", {{{"h", 100}}, {{"h", 200}}, Json::object()}}}, 320, 480, {{-240, -140}, {-140, 60}, {60, 240}}},
      {"portrait, the second cut at the bottom and a third ignored",
       {{"type", "portrait"}, {"blocks", {{{"h", 300}}, {{"h", 300}}, {{"h", 50}}}}}, 320, 480, {{-240, 60}, {60, 240}}},
      {"landscape, the rest ends the list",
       {{"type", "landscape"}, {"blocks", {{{"w", 200}}, Json::object(), {{"w", 100}}}}}, 568, 320,
       {{-284, -84}, {-84, 284}}},
      {"sizes as numeric text, a non-positive size takes the rest",
       {{"blocks", {{{"h", "120"}}, {{"h", -5}}, {{"h", 10}}}}}, 320, 480, {{-240, -120}, {-120, 240}}},
      {"no blocks: the whole view", Json::object(), 320, 480, {{-240, 240}}},
      {"blocks of the wrong type: the whole view", {{"blocks", "tall"}}, 320, 480, {{-240, 240}}},
      {"any other type: none", {{"type", "diagonal"}, {"blocks", {{{"h", 100}}}}}, 320, 480, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto blocks = view::layout_blocks(c.layout, c.W, c.H);
    ASSERT_EQ(blocks.size(), c.spans.size());
    const bool landscape = c.layout.value("type", "") == "landscape";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto& b = blocks[i];
      EXPECT_FLOAT_EQ(landscape ? b.x_min : b.y_min, c.spans[i][0]) << i;
      EXPECT_FLOAT_EQ(landscape ? b.x_max : b.y_max, c.spans[i][1]) << i;
      // The other direction always spans the whole view.
      EXPECT_FLOAT_EQ(landscape ? b.y_min : b.x_min, landscape ? -c.H / 2 : -c.W / 2);
      EXPECT_FLOAT_EQ(landscape ? b.y_max : b.x_max, landscape ? c.H / 2 : c.W / 2);
    }
  }
}

class ViewLayout : public ViewCase {};

TEST_F(ViewLayout, PlacementByModeBlockAndSide) {
  struct Case {
    const char* what;
    Json layout;
    float W, H;
    pd::Bounds want;  // the item's bounds in view coordinates
  };
  // With no anchor given the rect hangs by its centre, so at 0, 0 it covers -50 to 50 and -20 to
  // 20.
  const Json rect = {{"type", "rect"}, {"w", 100}, {"h", 40}};
  auto with = [&](Json extra) {
    Json r = rect;
    r.merge_patch(extra);
    return r;
  };
  // Anchors run from 0 at the left or top to 1 at the right or bottom: at x 10, y -20 with anchors
  // 0 and 1 the rect covers 10 to 110 and -60 to -20. A side without an anchor of its own puts
  // that edge of the rect on the block's edge; with anchor_x 0.5 the centre goes there instead, so
  // on the right side half of the rect, 160 to 210, lies outside the view.
  const std::vector<Case> cases{
      {"fixed: anchor and position", {{"items", {{"r", with({{"x", 10}, {"y", -20}, {"anchor_x", 0}, {"anchor_y", 1}})}}}},
       320, 480, {10, -60, 110, -20}},
      {"no blocks: block 1 with bottom sits on the bottom edge",
       {{"items", {{"r", with({{"position", "relative"}, {"block", 1}, {"bottom", true}})}}}}, 320, 480,
       {-50, 200, 50, 240}},
      {"relative without a side is centred on x = 0 whatever its block",
       {{"type", "landscape"}, {"blocks", {{{"w", 200}}, Json::object()}},
        {"items", {{"r", with({{"position", "relative"}, {"block", 1}})}}}},
       568, 320, {-50, -20, 50, 20}},
      {"left and top of the second block",
       {{"blocks", {{{"h", 100}}, {{"h", 200}}}},
        {"items", {{"r", with({{"position", "relative"}, {"block", 2}, {"left", true}, {"top", true}})}}}},
       320, 480, {-160, -140, -60, -100}},
      {"right with its own anchor",
       {{"items", {{"r", with({{"position", "relative"}, {"right", true}, {"anchor_x", 0.5}})}}}}, 320, 480,
       {110, -20, 210, 20}},
      {"aligned by bounds at the start of the block",
       {{"blocks", {{{"h", 100}}}},
        {"items", {{"r", with({{"position", "relative"}, {"block", 1}, {"block_align", true}, {"align_x", 0},
                              {"align_y", 1}})}}}},
       320, 480, {-210, -160, -110, -120}},
      {"aligned in the free space beside it",
       {{"items", {{"r", with({{"position", "relative"}, {"block_align", true}, {"align_mode", "space"},
                              {"align_x", 1}, {"align_y", 0}})}}}},
       320, 480, {60, -240, 160, -200}},
      {"offsets come last", {{"items", {{"r", with({{"x", 5}, {"offset_x", 10}, {"offset_y", -3}})}}}}, 320, 480,
       {-35, -23, 65, 17}},
      {"fix_coords brings it back inside",
       {{"items", {{"r", with({{"x", -200}, {"y", 250}, {"fix_coords", true}})}}}}, 320, 480, {-160, 200, -60, 240}},
      {"a layer's and a group's positions add on top; in a group it is fixed",
       {{"items", {{"r", with({{"layer", "extra"}, {"layer_x", 10}, {"group", "g"}, {"group_x", 5}, {"group_y", 7},
                              {"position", "relative"}, {"bottom", true}, {"x", 1}})}}}},
       320, 480, {-34, -13, 66, 27}},
  };
  // Alignment by bounds takes a share of the block: align_x 0 and align_y 1 in a block from -240
  // to -140 give the point -160, -140 for the rect's centre. In space mode the share is taken of
  // the room left over: 320 - 100 leaves 220, so align_x 1 puts the left edge at -160 + 220 = 60.
  // fix_coords moves a rect at -250 to -150 right until it starts at -160. Layer, group and own x
  // add up: 10 + 5 + 1 = 16, hence -34 to 66.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto v = build(c.layout, c.W, c.H);
    ASSERT_NE(v, nullptr);
    auto r = item("r");
    ASSERT_NE(r, nullptr);
    const auto b = in_view(*r, *v);
    EXPECT_NEAR(b.xMin, c.want.xMin, 0.01);
    EXPECT_NEAR(b.yMin, c.want.yMin, 0.01);
    EXPECT_NEAR(b.xMax, c.want.xMax, 0.01);
    EXPECT_NEAR(b.yMax, c.want.yMax, 0.01);
    // Items are looked up by name, so the view goes before the next case makes another r.
    v->destroy();
  }
}

TEST_F(ViewLayout, ItemsAreMadeInAscendingZIntoTheirLayers) {
  // The order follows z and not the place in the table, and a z given as text counts as a number:
  // under, middle and top with z 1, 2 and 3 get idx 1, 2 and 3.
  auto v = build({{"items",
                   {{"top", {{"type", "rect"}, {"z", "3"}, {"layer", "front"}}},
                    {"under", {{"type", "rect"}, {"z", 1}}},
                    {"middle", {{"type", "rect"}, {"z", 2}}},
                    {"close", {{"type", "rect"}, {"w", 40}, {"h", 40}, {"z", 9}, {"touch_id", "close"}}},
                    {"late_layer", {{"type", "rect"}, {"z", 4}, {"layer", "overlay"}}}}}});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(item("under")->fields["idx"], 1);
  EXPECT_EQ(item("middle")->fields["idx"], 2);
  EXPECT_EQ(item("top")->fields["idx"], 3);
  EXPECT_EQ((*v->items)["2"], item("middle"));
  // back, main, front, then layers named by items in order of first use.
  auto& layers = *v->layers;
  EXPECT_LT(layers["back"]->index_in_parent(), layers["main"]->index_in_parent());
  EXPECT_LT(layers["main"]->index_in_parent(), layers["front"]->index_in_parent());
  EXPECT_LT(layers["front"]->index_in_parent(), layers["overlay"]->index_in_parent());
  EXPECT_EQ(item("under")->parent(), layers["main"].get());
  EXPECT_LT(item("under")->index_in_parent(), item("middle")->index_in_parent());
  EXPECT_EQ(h->find("xp_view_close"), nullptr) << "the template's own close is visible";
}

TEST_F(ViewLayout, ImagesComeFromTheCacheFolderByTheirPlainFileName) {
  // Each entry that makes nothing fails at another point. The part after the last slash of
  // climbing still holds %2F escapes and slash holds backslashes, so both are refused as names;
  // missing has no entry in the creative's assets; not_cached has a plain name but no file. The
  // picture of back still resolves because creative merges the new assets into its own.
  auto v = build({{"items",
                   {{"back", {{"asset", "back"}}},
                    {"climbing", {{"asset", "climbing"}, {"w", 10}, {"h", 10}}},
                    {"slash", {{"asset", "slash"}}},
                    {"missing", {{"asset", "missing"}}},
                    {"not_cached", {{"asset", "not_cached"}}}}}},
                 320, 480,
                 creative({{"assets", {{"climbing", "cdn/a/..%2F..%2Fx.png"},
                                       {"not_cached", "cdn.example/gone.png"},
                                       {"slash", "cdn\\..\\pomsi.db"}}}}));
  ASSERT_NE(v, nullptr);
  auto back = std::dynamic_pointer_cast<pd::Image>(item("back"));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->width(), 320) << "W by H when not given";
  EXPECT_FLOAT_EQ(back->height(), 480);
  ASSERT_NE(back->texture(), nullptr);
  EXPECT_FALSE(back->texture()->placeholder);
  EXPECT_EQ(back->texture()->width, 32);
  for (const char* none : {"climbing", "slash", "missing", "not_cached"}) EXPECT_EQ(item(none), nullptr) << none;
  EXPECT_TRUE(platform::log::contains("no usable picture for asset 'climbing'"));
  EXPECT_TRUE(platform::log::contains("no usable picture for asset 'slash'"));
  EXPECT_TRUE(platform::log::contains("xpcache/gone.png is not in the cache"));
}

// A refused build returns null and leaves no trace: no node in the tree and no hold on the key
// events.
TEST_F(ViewLayout, NoLayoutOrNoAssetsBuildsNothing) {
  EXPECT_EQ(view::new_creative_view(creative(), {{"version", 3}}, "xpcache", 320, 480, hooks()), nullptr);
  EXPECT_EQ(view::new_creative_view(creative(), {{"layout", "big"}}, "xpcache", 320, 480, hooks()), nullptr);
  Json bare = creative();
  bare.erase("assets");
  EXPECT_EQ(view::new_creative_view(bare, {{"layout", Json::object()}}, "xpcache", 320, 480, hooks()), nullptr);
  EXPECT_EQ(h->find("xp_creative_view"), nullptr);
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED) << "no view, no hold";
}

TEST_F(ViewLayout, RatingStarsAndUsersCount) {
  struct Case {
    Json rating;
    std::vector<int> frames;  // empty: no stars
  };
  // The value is held within 0 to 5 and rounded to tenths, and a star's frame is 1 plus its
  // tenths, so 1 is empty and 11 full. 4.67 becomes 4.7: four full stars and 1 + 7 = 8. The text
  // 3.25 becomes 3.3, so the fourth star shows 1 + 3 = 4 and the fifth stays at 1. A text that is
  // no number makes no stars.
  const std::vector<Case> cases{
      {4.67, {11, 11, 11, 11, 8}}, {5.4, {11, 11, 11, 11, 11}}, {-1, {1, 1, 1, 1, 1}},
      {"3.25", {11, 11, 11, 4, 1}}, {4.0, {11, 11, 11, 11, 1}},  {"high", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rating.dump());
    auto v = build({{"items", {{"rating", {{"type", "rating"}, {"x", 0}, {"y", 0}}}}}}, 320, 480,
                   creative({{"rating_value", c.rating}}));
    ASSERT_NE(v, nullptr);
    for (int i = 1; i <= 5; ++i) {
      auto star = std::dynamic_pointer_cast<pd::Sprite>(h->find("xp_star_" + std::to_string(i)));
      if (c.frames.empty()) {
        EXPECT_EQ(star, nullptr);
        continue;
      }
      ASSERT_NE(star, nullptr) << i;
      EXPECT_EQ(star->sheet_frame(), c.frames[static_cast<std::size_t>(i) - 1]) << i;
    }
    // The next round looks for the same star names, so this view must be gone.
    v->destroy();
  }
  EXPECT_EQ(view::star_frame(4.25, 5), 4) << "tenths round halves upward";

  // Star 1 centred at L + 7 + V/2, the users icon at L + 81, the count 14 right of it.
  auto v = build({{"items", {{"rating", {{"type", "rating"}, {"x", 0}, {"y", 0}}}}}});
  auto widget = item("rating");
  ASSERT_NE(widget, nullptr);
  // S is the drawn size of a star, 13.9, and V the smaller size used for spacing, 13.9 - 2.78 =
  // 11.12. The first star's centre is then at -102.5 + 7 + 5.56 = -89.94.
  const float L = -102.5f, S = 20 * 0.695f, V = S - 4 * 0.695f;
  auto star1 = h->find("xp_star_1");
  EXPECT_NEAR(star1->x, L + 7 + V / 2, 1e-3);
  EXPECT_NEAR(star1->y, -V / 2, 1e-3);
  EXPECT_NEAR(star1->width() * star1->xScale, S, 1e-3);
  // Five stars take 55.6 of the 67 units between the inset and the 74 mark, and the 11.4 left are
  // split into four gaps of 2.85. The max keeps the gap from turning negative when the stars are
  // wider than that.
  const float gap = std::max(0.0f, (74 - 7 - 5 * V) / 4);
  EXPECT_NEAR(h->find("xp_star_2")->x - star1->x, V + gap, 1e-3);
  auto icon = h->find("xp_users_icon");
  EXPECT_NEAR(icon->x, L + 81, 1e-3);
  auto count = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("xp_users_count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "2 500 000");
  EXPECT_EQ(count->font(), "open_sans_regular_64");
  EXPECT_FLOAT_EQ(count->size(), 15);
  EXPECT_NEAR(count->x, icon->x + 14, 1e-3);
  EXPECT_NEAR(count->tint.r, 0.749f, 1e-3);
}

TEST(ViewUsers, CountsAreGroupedInThrees) {
  // Digits are grouped from the right in the whole part, while the sign and the fraction stay
  // outside the grouping: -4200 gives -4 200 and 1234.5 gives 1 234.5.
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {2500000, "2 500 000"}, {999, "999"}, {12500, "12 500"}, {1000, "1 000"}, {0, "0"}, {-4200, "-4 200"},
           {1234.5, "1 234.5"}})
    EXPECT_EQ(view::group_digits(value), text) << value;
}

TEST_F(ViewLayout, UsersAndStarsOnlyWhenShownAndNumeric) {
  // The text yes is no true flag, so no stars appear although the rating value is a number. The
  // count is missing for the other reason: its flag is on but its value is no number.
  auto v = build({{"items", {{"rating", {{"type", "rating"}}}}}}, 320, 480,
                 creative({{"rating_show", "yes"}, {"users_value", "many"}}));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(h->find("xp_star_1"), nullptr);
  EXPECT_EQ(h->find("xp_users_count"), nullptr);
  EXPECT_NE(item("rating"), nullptr) << "the empty widget is still made";
}

// --- the closed schema ---------------------------------------------------------------

TEST_F(ViewLayout, CustomParamsSetOnlyNamedPropertiesInRange) {
  // Each property is judged by itself, so a refused value keeps what the item had and the others
  // still apply: alpha 2 stays 1, height -5 leaves the 50 of h, and isVisible given as text leaves
  // the item visible. Names off the view's list, such as on_close, are logged and dropped, so a
  // template can't replace a hook.
  auto v = build({{"items",
                   {{"r",
                     {{"type", "rect"},
                      {"w", 50},
                      {"h", 50},
                      {"custom_params",
                       {{"x", 12}, {"rotation", 30}, {"alpha", 2}, {"xScale", 0.5}, {"anchorX", 0}, {"isVisible", "no"},
                        {"color", {1, 0, 0}}, {"on_close", "nothing"}, {"touch", 1}, {"y", "far"}, {"width", 80},
                        {"height", -5}, {"fill.scaleX", 2}}}}},
                    {"g", {{"type", "rect"}, {"w", 10}, {"h", 10}, {"custom_params", {{"color", {2, 0, 0}}}}}}}}});
  ASSERT_NE(v, nullptr);
  auto r = std::dynamic_pointer_cast<pd::Quad>(item("r"));
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->x, 12);
  EXPECT_FLOAT_EQ(r->y, 0) << "a text is no position";
  EXPECT_FLOAT_EQ(r->rotation, 30);
  EXPECT_FLOAT_EQ(r->alpha, 1) << "out of range";
  EXPECT_FLOAT_EQ(r->xScale, 0.5);
  EXPECT_FLOAT_EQ(r->anchorX, 0);
  EXPECT_TRUE(r->isVisible);
  EXPECT_FLOAT_EQ(r->fill.color.r, 1);
  EXPECT_FLOAT_EQ(r->fill.color.g, 0);
  EXPECT_FLOAT_EQ(r->width(), 80);
  EXPECT_FLOAT_EQ(r->height(), 50) << "no size below 0";
  EXPECT_FLOAT_EQ(r->fill.scaleX, 2);
  auto g = std::dynamic_pointer_cast<pd::Quad>(item("g"));
  // One bad component refuses the whole colour: taken in part, 2, 0, 0 would have set green to 0.
  EXPECT_FLOAT_EQ(g->fill.color.g, 1) << "a component above 1 is refused";
  EXPECT_TRUE(platform::log::contains("custom_params.on_close is not a property the view sets"));
  EXPECT_TRUE(platform::log::contains("custom_params.alpha is not an allowed value"));
  // The hooks are untouched: the close still reports.
  v->close(false);
  EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(ViewLayout, ControlReachesOnlyLayersGroupsAndItems) {
  // Controls run in the same z order as items, so move_item at z 3 finds a, made at z 1, under
  // index 1. An object name other than layers, groups or items is logged and skipped, and an id
  // that names nothing doesn't stop the build.
  auto v = build({{"items",
                   {{"a", {{"type", "rect"}, {"w", 20}, {"h", 20}, {"z", 1}}},
                    {"move_main", {{"type", "control"}, {"object", "layers"}, {"object_id", "front"}, {"z", 2},
                                   {"custom_params", {{"alpha", 0.5}}}}},
                    {"move_item", {{"type", "control"}, {"object", "items"}, {"object_id", 1}, {"z", 3},
                                   {"custom_params", {{"y", 33}}}}},
                    {"hooks", {{"type", "control"}, {"object", "hooks"}, {"object_id", "on_close"}, {"z", 4},
                               {"custom_params", {{"x", 1}}}}},
                    {"fields", {{"type", "control"}, {"object", "fields"}, {"object_id", "touch_id"}, {"z", 5}}},
                    {"nothing", {{"type", "control"}, {"object", "groups"}, {"object_id", "none"}, {"z", 6}}}}}});
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ((*v->layers)["front"]->alpha, 0.5);
  EXPECT_FLOAT_EQ(item("a")->y, 33) << "an earlier item by its index";
  EXPECT_EQ(v->items->count("2"), 0u) << "controls are not stored as items";
  EXPECT_TRUE(platform::log::contains("a control reaches only layers, groups or items, not 'hooks'"));
  EXPECT_TRUE(platform::log::contains("a control reaches only layers, groups or items, not 'fields'"));
  v->close(true);
  EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(ViewLayout, EffectsByAFixedListAndBlur) {
  // A numeric blur, also one given as text, sets both directions; any other text falls back to 64,
  // and false adds no blur, so an effect named beside it stays. Effect parameters are checked one
  // by one: blurSize 20 inside horizontal becomes horizontalBlurSize, while the sigma beside it
  // and a vertical size of 9000 are refused.
  auto v = build({{"items",
                   {{"blurred", {{"type", "rect"}, {"w", 10}, {"h", 10}, {"blur", 12}}},
                    {"blur_text", {{"type", "rect"}, {"w", 10}, {"h", 10}, {"blur", "soft"}}},
                    {"blur_wide", {{"type", "rect"}, {"w", 10}, {"h", 10}, {"blur", "400"}}},
                    {"grey", {{"type", "rect"}, {"w", 10}, {"h", 10}, {"effect", {{"name", "filter.grayscale"}}}}},
                    {"blur_off",
                     {{"type", "rect"}, {"w", 10}, {"h", 10}, {"blur", false}, {"effect", {{"name", "filter.grayscale"}}}}},
                    {"nested",
                     {{"type", "rect"},
                      {"w", 10},
                      {"h", 10},
                      {"effect",
                       {{"name", "filter.blurGaussian"},
                        {"params", {{"horizontal", {{"blurSize", 20}, {"sigma", 140}}}, {"verticalBlurSize", 9000}}}}}}},
                    {"custom", {{"type", "rect"}, {"w", 10}, {"h", 10},
                                {"effect", {{"name", "filter.custom.anything"}}}}},
                    {"group_blur", {{"type", "rating"}, {"blur", 5}}}}}});
  ASSERT_NE(v, nullptr);
  // -1 stands for no effect or no such input, a value no blur size here has, so a refused
  // parameter can be told from an accepted one.
  auto input = [&](const std::string& n, const std::string& in) -> float {
    const auto& e = item(n)->effect();
    if (!e) return -1;
    auto it = e->inputs.find(in);
    return it == e->inputs.end() ? -1 : it->second[0];
  };
  EXPECT_EQ(item("blurred")->effect()->name, "filter.blurGaussian");
  EXPECT_FLOAT_EQ(input("blurred", "horizontalBlurSize"), 12);
  EXPECT_FLOAT_EQ(input("blurred", "verticalBlurSize"), 12);
  EXPECT_FLOAT_EQ(input("blur_text", "verticalBlurSize"), 64) << "a blur that is no number";
  EXPECT_FLOAT_EQ(input("blur_wide", "horizontalBlurSize"), 400) << "a numeric text, at its full size";
  EXPECT_FLOAT_EQ(input("blur_wide", "verticalBlurSize"), 400);
  EXPECT_EQ(item("grey")->effect()->name, "filter.grayscale");
  ASSERT_TRUE(item("blur_off")->effect());
  EXPECT_EQ(item("blur_off")->effect()->name, "filter.grayscale") << "a blur switched off leaves the effect";
  EXPECT_FLOAT_EQ(input("nested", "horizontalBlurSize"), 20) << "a nested table names its part's inputs";
  EXPECT_FLOAT_EQ(input("nested", "verticalBlurSize"), -1) << "out of range";
  EXPECT_TRUE(platform::log::contains("effect parameter horizontal.sigma refused"));
  EXPECT_FALSE(item("custom")->effect()) << "only effects of the list";
  EXPECT_FALSE(item("group_blur")->effect()) << "a group has no fill";
}

TEST_F(ViewLayout, WrongTypedFieldsAreNamedAndTheRestIsBuilt) {
  // 1e300 is a valid JSON number and fits a double, but lies far beyond the range of a float,
  // about 3.4e38, so it must be dropped before it reaches a position or size. Each wrong field is
  // taken as missing by itself, and the items around it are still made.
  auto v = build({{"type", 5},
                  {"blocks", {{{"h", {1, 2}}}}},
                  {"items",
                   {{"odd", {{"type", "rect"}, {"z", {1}}, {"x", "left"}, {"w", Json::object()}, {"layer", 7},
                             {"group", false}, {"touch_id", 3}, {"position", {1}}, {"color", "red"},
                             {"custom_params", "all"}, {"effect", {{"name", 9}}}, {"animate", "often"}}},
                    {"huge", {{"type", "rating"}, {"x", 1e300}, {"y", "-1e300"}, {"z", 1e300}, {"item_width", 1e300},
                              {"stars_scale", -1e300}, {"position", "relative"}, {"block", 1e300},
                              {"offset_x", 1e300}}},
                    {"huge_rect", {{"type", "rect"}, {"w", 1e300}, {"h", 10}, {"blur", 1e300},
                                   {"custom_params", {{"x", 1e300}, {"xScale", 1e300}}}}},
                    {"strange", "not an item"},
                    {"unknown", {{"type", "video"}}}}}});
  ASSERT_NE(v, nullptr);
  auto odd = item("odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_FLOAT_EQ(odd->width(), 320) << "W when w is no number";
  // A layer that is no text puts the item into main, as when none is named.
  EXPECT_EQ(odd->parent(), (*v->layers)["main"].get());
  EXPECT_TRUE(platform::log::contains("template item 'odd': x is not a number (\"left\")"));
  EXPECT_TRUE(platform::log::contains("template item 'odd': layer is not a text"));
  EXPECT_TRUE(platform::log::contains("items.strange is not an object"));
  EXPECT_TRUE(platform::log::contains("type 'video' makes nothing"));
  // Numbers no screen has count as missing.
  auto huge = item("huge_rect");
  ASSERT_NE(huge, nullptr);
  EXPECT_FLOAT_EQ(huge->width(), 320);
  EXPECT_FLOAT_EQ(huge->x, 0);
  EXPECT_FLOAT_EQ(huge->xScale, 1);
  EXPECT_FLOAT_EQ(huge->effect()->inputs.at("horizontalBlurSize")[0], 64) << "as a blur that is no number";
  EXPECT_NE(item("huge"), nullptr);
  EXPECT_NE(h->find("xp_view_close"), nullptr);
  v->destroy();
  // An items field of the wrong type counts as none and still gives a view, unlike a layout of the
  // wrong type, which gives null.
  auto empty = build({{"items", 7}});
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(platform::log::contains("items is not an object or a list"));
  empty->destroy();
}

TEST_F(ViewLayout, AViewWithoutAUsableCloseGetsTheStandardOne) {
  const Json close = {{"type", "rect"}, {"w", 40}, {"h", 40}, {"touch_id", "close"}, {"z", 5}};
  auto with = [&](Json extra) {
    Json c = close;
    c.merge_patch(extra);
    return c;
  };
  // Without w and h the shield covers the whole view, and at z 9 it lies above the close at z 5
  // and takes its touches.
  const Json shield = {{"type", "rect"}, {"z", 9}, {"touch_id", "block"}};
  struct Case {
    const char* what;
    Json items;
    bool added;
  };
  // A close counts when a touch can reach it. In the 480 by 320 view, x 300 puts it at 280 to 320,
  // past the right edge at 240. At 240, -160 a quarter of it remains inside the corner, and that
  // is enough. The hiding control has z 6, after the close at z 5, and its layer's alpha of 0
  // hides the item too. With z 10 the close lies above the shield and no second one is made.
  const std::vector<Case> cases{
      {"none at all", Json::object(), true},
      {"a visible one", {{"c", close}}, false},
      {"outside the view", {{"c", with({{"x", 300}})}}, true},
      {"invisible", {{"c", with({{"custom_params", {{"isVisible", false}}}})}}, true},
      {"transparent", {{"c", with({{"custom_params", {{"alpha", 0}}}})}}, true},
      {"in a hidden layer", {{"c", with({{"layer", "hidden"}})},
                             {"hide", {{"type", "control"}, {"object", "layers"}, {"object_id", "hidden"}, {"z", 6},
                                       {"custom_params", {{"alpha", 0}}}}}}, true},
      {"under a shield", {{"c", close}, {"s", shield}}, true},
      {"above a shield", {{"c", with({{"z", 10}})}, {"s", shield}}, false},
      {"half inside the corner", {{"c", with({{"x", 240}, {"y", -160}})}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closes.clear();
    auto v = build({{"items", c.items}}, 480, 320);
    ASSERT_NE(v, nullptr);
    auto standard = h->find("xp_view_close");
    EXPECT_EQ(standard != nullptr, c.added);
    if (standard) {
      // The standard close must lie fully inside the view, in its upper right quarter.
      const auto b = in_view(*standard, *v);
      EXPECT_GT(b.xMin, 0);
      EXPECT_LE(b.xMax, 240);
      EXPECT_GE(b.yMin, -160);
      EXPECT_LT(b.yMax, 0);
      // The tap goes to the middle of the button, also in the round with the shield, so the button
      // has to lie above the template's items.
      tap(*v, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
      EXPECT_EQ(closes, std::vector<bool>{false}) << "it closes the view";
      EXPECT_EQ(h->find("xp_creative_view"), nullptr);
    } else {
      // A closed view is gone from the tree by itself; here nothing closed it, so it is destroyed
      // by hand to keep its nodes out of the next lookup.
      v->destroy();
    }
  }
}

}  // namespace
}  // namespace view_test
