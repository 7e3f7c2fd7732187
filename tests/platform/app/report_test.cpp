#include <gtest/gtest.h>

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
