#include <gtest/gtest.h>

#include <map>

#include "platform/app/report.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using namespace platform;

TEST(ReportTest, NodesListWhatShowsWithTheAlphaItIsDrawnWith) {
  test_support::Harness h;
  auto outer = display::new_group();
  outer->name = "outer";
  outer->alpha = 0.5f;
  auto label = display::new_text(outer.get(), "hello", 100, 50, "", 12);
  label->name = "label";
  label->alpha = 0.5f;
  auto hidden = display::new_group();
  hidden->name = "hidden";
  hidden->isVisible = false;
  auto inside = display::new_rect(hidden.get(), 10, 10, 20, 20);
  inside->name = "inside_hidden";
  auto top = display::new_rect(nullptr, 300, 200, 40, 20);
  top->name = "label";  // a second node of the same name, drawn above
  // Texts show whether named or not; other unnamed nodes are left out.
  display::new_text(outer.get(), "unnamed", 100, 80, "", 12);
  display::new_rect(outer.get(), 10, 10, 5, 5);
  h.frames(1);

  auto r = app::build_report();
  std::vector<std::string> names;
  for (const auto& n : r["nodes"]) names.push_back(n["name"]);
  EXPECT_EQ(std::count(names.begin(), names.end(), "label"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "hidden"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "inside_hidden"), 0);
  ASSERT_EQ(std::count(names.begin(), names.end(), ""), 1);
  for (const auto& n : r["nodes"])
    if (n["name"] == "") {
      EXPECT_EQ(n["text"], "unnamed");
    }
  for (const auto& n : r["nodes"])
    if (n["name"] == "label" && n["kind"] == "text") {
      EXPECT_EQ(n["text"], "hello");
      EXPECT_FLOAT_EQ(n["alpha"].get<float>(), 0.25f);
      EXPECT_GT(n["width"].get<float>(), 0);
    }
  // Taps find the topmost of the name.
  EXPECT_EQ(app::find_shown("label"), top);
  EXPECT_EQ(app::find_shown("inside_hidden"), nullptr);
}

// A text is told which pictures it is drawn over (and which, drawn later,
// cover it), and whether each is part of what it stands on (its own button,
// its frame) or of another control (a card of a pile) that it merely lies
// across.
TEST(ReportTest, TextsSayWhichPicturesTheyLieOnAndWhetherTheirOwn) {
  test_support::Harness h;
  auto touched = [](const display::TouchEvent&) { return true; };
  // A button: its picture takes the touches, its label beside it.
  auto button = display::new_group();
  button->name = "button";
  auto face = display::new_rect(button.get(), 100, 100, 80, 30);
  face->add_touch_listener(touched);
  display::new_text(button.get(), "Play", 100, 100, "", 12)->name = "button_label";
  // A pile: a card (a control of its own) and a count drawn on its back.
  auto pile = display::new_group();
  pile->name = "pile";
  pile->add_touch_listener(touched);
  auto card = display::new_group(pile.get());
  card->name = "card";
  card->add_touch_listener(touched);
  display::new_rect(card.get(), 300, 100, 60, 90);
  display::new_text(pile.get(), "17x", 300, 100, "", 12)->name = "count";
  // A frame's own picture under its line, no control between them.
  auto frame = display::new_group();
  frame->name = "frame";
  auto back = display::new_group(frame.get());
  back->name = "back";
  display::new_rect(back.get(), 240, 250, 200, 40);
  display::new_text(frame.get(), "Hello", 240, 250, "", 12)->name = "line";
  // Another control's badge drawn later, over the line's middle.
  auto badge = display::new_rect(nullptr, 240, 250, 20, 20);
  badge->name = "badge";
  badge->add_touch_listener(touched);
  // Nothing under it but a see-through picture.
  auto glass = display::new_rect(nullptr, 60, 250, 80, 30);
  glass->alpha = 0.3f;
  display::new_text(nullptr, "Air", 60, 250, "", 12)->name = "bare";
  h.frames(1);

  const nlohmann::json nodes = app::build_report()["nodes"];
  std::map<std::string, nlohmann::json> behind, covered;
  std::size_t card_at = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i]["name"] == "card") card_at = i;
    if (nodes[i].contains("behind")) behind[nodes[i]["name"]] = nodes[i]["behind"];
    if (nodes[i].contains("covered")) covered[nodes[i]["name"]] = nodes[i]["covered"];
  }
  ASSERT_EQ(behind["button_label"].size(), 1u);
  EXPECT_TRUE(behind["button_label"][0]["own"]);
  EXPECT_GT(behind["button_label"][0]["share"].get<double>(), 0.9);
  ASSERT_EQ(behind["count"].size(), 1u);
  EXPECT_FALSE(behind["count"][0]["own"]);
  EXPECT_EQ(behind["count"][0]["node"], card_at) << "the card the count lies on";
  ASSERT_EQ(behind["line"].size(), 1u);
  EXPECT_TRUE(behind["line"][0]["own"]);
  ASSERT_EQ(covered["line"].size(), 1u);
  EXPECT_EQ(covered["line"][0]["name"], "badge");
  EXPECT_FALSE(covered["line"][0]["own"]);
  EXPECT_TRUE(covered["button_label"].empty());
  EXPECT_TRUE(behind["bare"].empty());
}

TEST(ReportTest, SectionsFillOnlyTheFixedKeysAndTheLogKeepsProblemsOnly) {
  test_support::Harness h;
  log::clear();
  log::debug("test", "INFO: fine");
  log::debug("test", "WARNING: odd");
  EXPECT_TRUE(app::set_report_section("pet", [] { return nlohmann::json{{"sequence", "idle"}}; }));
  EXPECT_FALSE(app::set_report_section("extra", [] { return nlohmann::json(1); }));
  auto r = app::build_report();
  EXPECT_EQ(r.size(), 8u);
  EXPECT_EQ(r["pet"]["sequence"], "idle");
  EXPECT_TRUE(r["record"].is_null());
  ASSERT_EQ(r["log"].size(), 2u);  // the WARNING, and the refused key's
  EXPECT_NE(r["log"][0].get<std::string>().find("WARNING: odd"), std::string::npos);
}

}  // namespace
