// The layout check's rules on small reports written by hand: each rule finds
// the fault it names and lets the same screen with the fault mended pass.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/layout_check.hpp"

namespace {

using e2e::Json;

Json box(const char* name, const char* kind, float x, float y, float w, float h, long parent = 0) {
  Json n = {{"name", name}, {"kind", kind}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"alpha", 1.0}};
  if (parent >= 0) n["parent"] = parent;
  return n;
}

Json text(const char* name, const char* words, float x, float y, float w, float h, long parent = 0) {
  Json n = box(name, "bitmap_text", x, y, w, h, parent);
  n["text"] = words;
  return n;
}

// A dialog's layer holding the nodes given, in drawing order.
Json report(std::vector<Json> nodes, const char* top = "popups_layer") {
  Json all = Json::array({box(top, "group", 0, 0, 480, 320, -1)});
  for (Json& n : nodes) all.push_back(std::move(n));
  return {{"nodes", all}};
}

std::vector<std::string> rules_on(const std::string& screen, const Json& r, const std::string& node) {
  std::vector<std::string> out;
  for (const auto& f : layout::check(screen, r, nullptr))
    if (f.node == node) out.push_back(f.rule);
  return out;
}

bool has(const std::vector<std::string>& rules, const char* rule) {
  return std::find(rules.begin(), rules.end(), rule) != rules.end();
}

TEST(LayoutCheck, AnAmountKeepsRoomFromItsCurrencyIcon) {
  struct Case {
    float icon_x;
    const char* rule;  // null: no finding
  } cases[] = {{88, "icon_crowds"}, {87.3f, "currency_covers"}, {90, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon_x);
    const Json r = report({text("price", "10", 73, 246, 14, 14), box("currency_icon", "image", c.icon_x, 245, 15, 20)});
    const auto rules = rules_on("shop_food", r, "price");
    EXPECT_EQ(has(rules, "icon_crowds"), c.rule && std::string(c.rule) == "icon_crowds");
    EXPECT_EQ(has(rules, "currency_covers"), c.rule && std::string(c.rule) == "currency_covers");
  }
}

// The room beneath a shop is hidden by it: a count of the room that lies
// beside one of the shop's coins is no amount of that coin; the same count
// on the shop is.
TEST(LayoutCheck, AnAmountBeneathAnOverlayIsNotJudgedByTheOverlaysIcons) {
  for (const bool beneath : {true, false}) {
    SCOPED_TRACE(beneath ? "the count in the room beneath" : "the count on the shop");
    Json nodes = Json::array({box("scene_layer", "group", 0, 0, 480, 320, -1), box("home_kitchen", "group", 0, 0, 480, 320, 0),
                              box("shop_food", "group", 0, 0, 480, 320, 0)});
    nodes.push_back(text("qty_number_1", "3", 172, 250, 7, 14, beneath ? 1 : 2));
    nodes.push_back(box("currency_icon", "image", 166, 245, 15, 20, 2));
    const Json r = {{"nodes", nodes}, {"scene", {{"current", "home_kitchen"}, {"overlay", "shop_food"}}}};
    EXPECT_EQ(has(rules_on("shop_food", r, "qty_number_1"), "currency_covers"), !beneath);
  }
}

TEST(LayoutCheck, NothingIsDrawnAcrossADialogsTitle) {
  // A faint reward amount and its icon floating over the title.
  Json amount = text("amount", " + 80", 200, 60, 40, 20);
  amount["alpha"] = 0.3;
  Json icon = box("icon", "image", 240, 56, 22, 29);
  icon["alpha"] = 0.3;
  const Json over = report({text("title", "Stufe 4 erreicht!", 160, 58, 160, 22), amount, icon});
  EXPECT_TRUE(has(rules_on("level_up", over, "amount"), "over_title"));
  EXPECT_TRUE(has(rules_on("level_up", over, "icon"), "over_title"));
  // The same amount below the title, and the title's own band drawn before it.
  const Json clear = report({box("band", "image", 150, 50, 180, 40), text("title", "Stufe 4 erreicht!", 160, 58, 160, 22),
                             text("amount", " + 80", 200, 120, 40, 20)});
  for (const char* n : {"band", "amount"}) EXPECT_FALSE(has(rules_on("level_up", clear, n), "over_title")) << n;
}

TEST(LayoutCheck, AListsLastRowShowsWholeAtItsEnd) {
  auto rim = [](float y) {
    Json n = box("image_b", "image", 155, y, 170, 10);
    n["clip"] = {{"x", 125}, {"y", 88}, {"width", 230}, {"height", 164}};
    return n;
  };
  EXPECT_TRUE(has(rules_on("level_up_end", report({rim(246)}), "image_b"), "row_cut_at_end"));
  // Before the end more is still to come; whole inside the cut it is fine.
  EXPECT_FALSE(has(rules_on("level_up", report({rim(246)}), "image_b"), "row_cut_at_end"));
  EXPECT_FALSE(has(rules_on("level_up_end", report({rim(236)}), "image_b"), "row_cut_at_end"));
}

TEST(LayoutCheck, ACardsPictureStaysOnTheCard) {
  auto frame = [] {
    Json f = box("frame_1", "image", 112, 158, 77, 77);
    f["touch"] = true;
    return f;
  };
  EXPECT_TRUE(has(rules_on("garden_seeds", report({frame(), box("seed_1", "image", 108, 154, 84, 76)}), "seed_1"),
                  "picture_off_card"));
  EXPECT_FALSE(has(rules_on("garden_seeds", report({frame(), box("seed_1", "image", 115, 160, 72, 65)}), "seed_1"),
                   "picture_off_card"));
  // The world's own objects (a car's wheels under its body) are not cards.
  EXPECT_FALSE(has(rules_on("town", report({frame(), box("seed_1", "image", 108, 154, 84, 76)}, "scene_layer"), "seed_1"),
                   "picture_off_card"));
}

// The town's world hangs in a clip a point wider than the screen each side: its car and its wheels, its lock
// and the sun over its clouds stand as the world has them. A scene's list, cut at the screen's edge, is a menu
// whose cards and buttons are judged.
TEST(LayoutCheck, TheFrameOfTheTownsWorldIsNoListsCut) {
  struct Case {
    const char* what;
    Json clip;
    bool judged;
  } cases[] = {
      {"the town's frame", {{"x", -1}, {"y", 0}, {"width", 482}, {"height", 320}}, false},
      {"a list cut at the screen's edge", {{"x", 0}, {"y", 0}, {"width", 480}, {"height", 320}}, true},
      {"a list's cut inside the screen", {{"x", 100}, {"y", 60}, {"width", 300}, {"height", 200}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in_clip = [&](Json n) {
      n["clip"] = c.clip;
      n["touch"] = n["kind"] != "image" || n["name"] == "body";
      return n;
    };
    const Json r = report({in_clip(box("body", "image", 322, 160, 116, 65)), in_clip(box("wheel_f", "image", 391, 208, 27, 27)),
                           in_clip(box("cloud_8", "group", 200, 84, 59, 30)), in_clip(box("sun", "group", 220, 62, 60, 60))},
                          "scene_layer");
    EXPECT_EQ(has(rules_on("town", r, "wheel_f"), "picture_off_card"), c.judged);
    EXPECT_EQ(has(rules_on("town", r, "cloud_8"), "buttons_overlap"), c.judged);
  }
}

}  // namespace
