// The developer console's lines, the data-module reader and the small rules
// of the character test scene.
#include <gtest/gtest.h>

#include "game/core/settings.hpp"
#include "tests/support/temp_home.hpp"
#include "game/_tmp/console.hpp"
#include "game/_tmp/scene_character_test.hpp"
#include "game/core/data_module.hpp"
#include "platform/bmfont/font_manager.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"

namespace {

using Json = nlohmann::json;

// The console is reached through free functions, so what it holds outlives a single test. It is
// reset on both sides of each test, and no test sees lines, colours or settings left by the one
// before.
class Console : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    platform::log::set_echo(false);
    h = std::make_unique<test_support::Harness>();
    console::reset();
  }
  void TearDown() override {
    // The reverse of SetUp: the console is reset while the harness still stands, and only then
    // does the harness go.
    console::reset();
    h.reset();
  }
};

TEST_F(Console, NothingBeforeStartAndTheDefaults) {
  console::print("early");
  console::info();
  EXPECT_TRUE(console::lines().empty());
  EXPECT_EQ(console::group(), nullptr);
  console::start();
  EXPECT_FLOAT_EQ(console::font_size(), 8);
  console::print("hello");
  // A count of one also shows that "early" was dropped, not held back until start. The assertion
  // stops the test before the index below could run past the end.
  ASSERT_EQ(console::lines().size(), 1u);
  EXPECT_EQ(console::lines()[0], "> hello");
  // The newest line's bottom stands on the bottom edge.
  auto line = console::group()->children().back();
  EXPECT_NEAR(line->content_bounds().yMax, platform::display::stage().metrics().contentHeight, 0.5);
}

TEST_F(Console, LinesLeaveWhenTheirTopsCrossTheLimit) {
  struct Case {
    const char* what;
    float height;
    std::vector<std::string> prints;
    // Lines left after the whole list is printed. With a height of 20, five one-row prints leave
    // two. The five-row print is a single line whose own top is past the limit, so it goes too and
    // nothing is left.
    std::size_t kept;
  } cases[] = {
      {"short lines fit", 100, {"a", "b", "c"}, 3},
      {"the oldest go once their tops pass the limit", 20, {"a", "b", "c", "d", "e"}, 2},
      {"a line taller than the area goes with every older line",
       20,
       {"a", "b", std::string("one\ntwo\nthree\nfour\nfive")},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console::Options o;
    o.height = c.height;
    // Each case starts the console again, which empties it, so the counts do not add up from case
    // to case.
    console::start(o);
    for (const auto& p : c.prints) console::print(p);
    EXPECT_EQ(console::lines().size(), c.kept);
  }
}

TEST_F(Console, StartEmptiesItKeepsColoursAndTerminalStaysOn) {
  console::Options o;
  o.terminal = true;
  console::start(o);
  console::print("x");
  // Only the font size is set here. The second start does not name the terminal, yet it must stay
  // on from the first.
  console::Options size;
  size.font_size = 6;
  console::start(size);
  EXPECT_TRUE(console::lines().empty());
  EXPECT_TRUE(console::terminal());
  EXPECT_FLOAT_EQ(console::font_size(), 6);
  console::print("green", std::string(""));
  // The newest line is the last child of the group. The cast to Text is needed to reach the tint.
  auto t = std::dynamic_pointer_cast<platform::display::Text>(console::group()->children().back());
  EXPECT_FLOAT_EQ(t->tint.g, 1);
  EXPECT_FLOAT_EQ(t->tint.r, 0);
  console::print("boom", std::string("red"));
  // Fetched again because t still points at the line printed before; the new one has been added
  // behind it.
  t = std::dynamic_pointer_cast<platform::display::Text>(console::group()->children().back());
  EXPECT_FLOAT_EQ(t->tint.r, 1);
}

TEST_F(Console, InfoHidesTheDeviceIdentifiers) {
  console::Options o;
  // Tall enough that no line of the long listing is pushed out before it is read.
  o.height = 10000;
  console::start(o);
  console::info();
  const auto lines = console::lines();
  ASSERT_FALSE(lines.empty());
  // Lines are kept oldest first, so the heading printed first is at the front.
  EXPECT_EQ(lines.front(), "> -- SYS INFO ---------------------------------------------");
  int hidden = 0;
  // Each comparison adds 0 or 1, so this counts lines that hold the mark, not how often it occurs.
  for (const auto& l : lines) hidden += l.find("<hidden>") != std::string::npos;
  EXPECT_GE(hidden, 3);
  for (const auto& l : lines)
    if (l.find("IdentifierForVendor") != std::string::npos || l.find("deviceID") != std::string::npos) {
      EXPECT_NE(l.find("<hidden>"), std::string::npos) << l;
    }
}

TEST(DataModule, ReadsTheFixedFormAndRefusesTheRest) {
  auto r = data_module::read(
      "-- written by a tool\nreturn {\n    [1] = {\n        [\"name\"] = \"a \\\"b\\\"\",\n        [\"n\"] = -2.5,\n"
      "    },\n    [2] = true,\n}\n");
  ASSERT_TRUE(r.ok()) << r.error;
  // A returned table is filed under "return", a local one under its own name. The keys [1] and [2]
  // become places 0 and 1 of a JSON array.
  EXPECT_EQ(r.values["return"][0]["name"], "a \"b\"");
  EXPECT_EQ(r.values["return"][0]["n"], -2.5);
  EXPECT_EQ(r.values["return"][1], true);
  // Both commas and semicolons separate entries, and nil is accepted as a value.
  auto named = data_module::read("local t = {x = 1, y = {2, 3}; z = nil}");
  ASSERT_TRUE(named.ok());
  EXPECT_EQ(named.values["t"]["y"], Json::array({2, 3}));
  // In turn: a bare call, an open table, a call as a value, two values without a separator, a
  // local without a name and an open string. The reader takes data only and never runs a call.
  for (const char* bad : {"os.execute('x')", "return {", "local t = {x = print(1)}", "return {1 2}",
                          "local = {}", "return {\"unterminated}"}) {
    auto b = data_module::read(bad);
    EXPECT_FALSE(b.ok()) << bad;
  }
  // Deep nesting is refused rather than followed.
  EXPECT_FALSE(data_module::read("return " + std::string(200, '{') + std::string(200, '}')).ok());
}

TEST(CharacterTest, PitchFilterAndHueRules) {
  namespace ct = scene_character_test;
  // A step is 0.1 and the result stays within 0.1 and 2. From 1.95 a step up would give 2.05 and
  // is cut to 2; from 0.1 a step down changes nothing.
  struct Case {
    double pitch;
    int dir;
    double want;
  } cases[] = {{1, 1, 1.1}, {2, 1, 2}, {0.1, -1, 0.1}, {0.2, -1, 0.1}, {1.95, 1, 2}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ct::step_pitch(c.pitch, c.dir), c.want) << c.pitch;
  // The filter is a plain search inside the name and minds upper and lower case. Signs such as [
  // and %, which have a meaning in patterns, stand for themselves here.
  EXPECT_TRUE(ct::matches("idle_sit", "idle"));
  EXPECT_FALSE(ct::matches("Idle", "idle"));
  EXPECT_TRUE(ct::matches("anything", ""));
  EXPECT_TRUE(ct::matches("a[1]", "["));
  EXPECT_FALSE(ct::matches("a1", "["));
  EXPECT_TRUE(ct::matches("50%", "%"));
  // Hue indexes run from 1 to the count: 0.1 of 20 gives 2, while 0 is raised to 1 so that it
  // never falls before the first.
  EXPECT_EQ(ct::hue_index(0.1, 20), 2);
  EXPECT_EQ(ct::hue_index(0, 20), 1);
  EXPECT_EQ(ct::hue_index(1, 20), 20);
}

}  // namespace

// Language texts without a `text` read "nil" with a debug line; the walk
// goes on, and only the texts the font cannot draw are kept.
TEST(FontTest, EntriesWithoutTextAndCharactersTheFontLacks) {
  test_support::TempHome home("font-test");
  platform::log::clear();
  // Debug is on because this test looks for the debug lines in the log; the two font tests below
  // read no log and leave it out.
  settings::load({{"targetPlatform", "windows"}, {"debug", true}});
  auto group = platform::display::new_group(nullptr);
  const Json texts = {{"font_name", "SourceSans"},
                      {"hello", {{"text", "Hello"}}},
                      {"menu", {{"a", {{"size", 12}}}, {"b", 5}, {"c", {{"text", "B\xEE\x80\x80"}}}}},
                      {"count", 3},
                      {"notifications", {{"text", "\xEE\x80\x80"}}},
                      {"odd", {{"text", "A\xEE\x80\x80"}}}};
  float y = 15;
  const auto failures = scene_font_test::check(texts, *group, y);
  // Three texts hold the character the font lacks, but the one under "notifications" is not
  // reported. The number under "count" does not stop the walk either.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].key, "menu - c");
  EXPECT_EQ(failures[1].key, "odd");
  EXPECT_TRUE(platform::log::contains("no text: menu - a"));
  EXPECT_TRUE(platform::log::contains("no text: menu - b"));
  // The caller's y is moved down as failing texts are laid out; with no failures it stays where it
  // was, as the next test shows.
  EXPECT_GT(y, 15);
  group->remove_self();
}

// A missing character met by a text drawn elsewhere before the walk is not
// laid on the first text checked.
TEST(FontTest, AFlagLeftByAnEarlierTextListsNothing) {
  test_support::TempHome home("font-test-stale");
  settings::load({{"targetPlatform", "windows"}});
  auto group = platform::display::new_group(nullptr);
  // The flag is shared by all texts, so the check has to clear it before its own first text or
  // "hello" would be blamed.
  platform::bmfont::set_missing_glyph_flag(true);
  const Json texts = {{"font_name", "SourceSans"}, {"hello", {{"text", "Hello"}}}};
  float y = 15;
  EXPECT_TRUE(scene_font_test::check(texts, *group, y).empty());
  EXPECT_EQ(y, 15) << "the area below the separator stays empty";
  group->remove_self();
}

// A list of texts (such as the achievements' names) is checked text by text,
// each under its place in the list.
TEST(FontTest, AListOfTextsIsCheckedTextByText) {
  test_support::TempHome home("font-test-list");
  settings::load({{"targetPlatform", "windows"}});
  auto group = platform::display::new_group(nullptr);
  const Json texts = {{"font_name", "SourceSans"},
                      {"names", Json::array({{{"title", "x"}, {"text", "Fine"}}, {{"text", "C\xEE\x80\x80"}}})},
                      {"notifications", Json::array({{{"text", "\xEE\x80\x80"}}})}};
  float y = 15;
  const auto failures = scene_font_test::check(texts, *group, y);
  ASSERT_EQ(failures.size(), 1u);
  // Places in a list are counted from 1, so the second entry is "names - 2". The list under
  // "notifications" is passed over like the single text in the first test.
  EXPECT_EQ(failures[0].key, "names - 2");
  EXPECT_EQ(failures[0].text, "C\xEE\x80\x80");
  group->remove_self();
}
