// Catch opened by its scene name and drawn on the GL renderer mid-round:
// the pet at the right edge and an object rolling in.
#include <set>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

class Catch : public e2e::Case {};

TEST_F(Catch, MidRoundDrawnWithThePetAndABall) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("catch.png"), seen = file("seen.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_catch 900\n"
                        "at 100 screenshot " + shot + "\n"
                        "at 101 report " + seen + "\n"
                        "at 110 quit\n",
                        "--scene minigame_catch --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(seen);
  for (const char* n : {"catch_cat", "cat_body", "catch_cotton"})
    EXPECT_FALSE(e2e::node(a, n).is_null()) << n;
  // The interface's hearts stand clear of the toy boxes in the corners.
  for (const char* toys : {"catch_toys_top", "catch_toys_bottom"}) {
    const e2e::Json t = e2e::node(a, toys);
    ASSERT_TRUE(t.is_object()) << toys;
    for (int i = 1; i <= 3; ++i) {
      const e2e::Json h = e2e::node(a, "life_on_" + std::to_string(i));
      ASSERT_TRUE(h.is_object()) << i;
      EXPECT_FALSE(e2e::overlaps(h, t)) << "heart " << i << " over " << toys << ": " << h.dump() << " " << t.dump();
    }
  }
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("catch.png", display::BaseDir::Temporary);
  ASSERT_FALSE(pic->placeholder) << "no screenshot";
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
    colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  EXPECT_GT(colours.size(), 10u);
}

// The player keeps the pet on the ball with a finger: the ball is caught, its
// "+ 15" shows beside the paws, and once the blink after the catch is over the
// pet looks on with open eyes.
TEST_F(Catch, ACaughtBallScoresAndThePetOpensItsEyesAgain) {
  save_game({{"tutorial_mode", false}});
  std::string script = "at 0 wait-scene minigame_catch 900\nat 5 touch began 420 160\n";
  for (int f = 6; f < 400; ++f) {
    script += "at " + std::to_string(f) + " touch moved node catch_cotton*\n";
    if (f % 10 == 0) script += "at " + std::to_string(f) + " report " + file("r" + std::to_string(f) + ".json") + "\n";
  }
  script += "at 400 touch ended 420 160\nat 405 quit\n";
  e2e::Outcome r = play(script, "--scene minigame_catch --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  int caught_at = 0;
  bool popup = false, open_after = false;
  for (int f = 10; f < 400; f += 10) {
    const e2e::Json a = e2e::read_json(file("r" + std::to_string(f) + ".json"));
    if (!caught_at && e2e::node_text(a, "score_text") == "15") caught_at = f;
    if (!caught_at) continue;
    for (const auto& n : a["nodes"])
      if (n.value("text", e2e::Json()).is_string() && n["text"] == "+ 15") popup = true;
    if (f >= caught_at + 40 && e2e::node_text(a, "score_text") == "15")
      open_after = open_after || (!e2e::node(a, "eyes_on").is_null() && e2e::node(a, "cat_body_closed").is_null());
  }
  ASSERT_GT(caught_at, 0) << "no ball caught";
  EXPECT_TRUE(popup);
  EXPECT_TRUE(open_after);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
