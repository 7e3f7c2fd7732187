// The physics minigames played through the game binary from the games menu:
// basketball thrown and scored, its bar run out, a continue for a diamond,
// the 30-second bar, the results with coins and "scores.dat", a restart with
// a fresh bar, and home.
#include <array>
#include <cmath>
#include <set>

#include "platform/display/texture.hpp"

#include "tests/e2e/e2e.hpp"

namespace {

using e2e::node_text;

}  // namespace

class PhysicsGames : public e2e::Case {};

// The menu sorts its icons by sort index: basketball is the 20th, a scroll down.
TEST_F(PhysicsGames, MenuToBasketballScoredContinueResultsRestartAndHome) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 10}});
  const std::string scored = file("scored.json"), during = file("continue.json"), continued = file("continued.json"),
                    results = file("results.json"), fresh = file("fresh.json");
  const std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 12 drag 300 280 300 160 10\n"  // its icon is below the first screen of the menu
      "at 80 tap-node scene_button_20\n"
      "at 90 wait-scene minigame_basketball 300\n"
      "at 130 drag 240 265 240 165 16\n"  // a quick swipe up from the waiting ball
      "at 340 report " + scored + "\n"
      "at 3200 report " + during + "\n"  // a basket 1.5 s in brought the bar back to 45 s
      "at 3210 tap-node cnt_price_button\n"
      "at 3280 report " + continued + "\n"
      "at 5400 report " + results + "\n"
      "at 5410 tap-node over_restart\n"
      "at 5500 wait-scene minigame_basketball 300\n"
      "at 5510 report " + fresh + "\n"
      "at 5520 tap-node pause_button\n"
      "at 5540 tap-node pause_confirm_quit\n"
      "at 5620 tap-node over_home\n"
      "at 5630 wait-scene minigame_choose_menu 300\n"
      "at 5640 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json a = e2e::read_json(scored);
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  for (const char* n : {"top_basket", "bottom_basket", "cat", "background"}) EXPECT_FALSE(e2e::node(a, n).is_null()) << n;
  const std::string score_text = node_text(a, "score_text");
  ASSERT_FALSE(score_text.empty());
  const double score = std::stod(score_text);
  EXPECT_GE(score, 50);

  e2e::Json c = e2e::read_json(during);
  EXPECT_FALSE(e2e::node(c, "continue_group").is_null());
  EXPECT_EQ(e2e::stat(c, "diamonds"), 1);
  EXPECT_EQ(e2e::stat(e2e::read_json(continued), "diamonds"), 0);

  // After the 30 s bar: the results, the best score and floor(score x 2.2 / 100) coins.
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(node_text(res, "end_score"), score_text);
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_basketball", 0.0), score);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 2.2 / 100));

  // The restart builds a fresh round.
  e2e::Json f = e2e::read_json(fresh);
  EXPECT_EQ(f["scene"]["current"], "minigame_basketball");
  EXPECT_EQ(node_text(f, "score_text"), "0");
  EXPECT_EQ(r.report["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

namespace {
double centre_x(const e2e::Json& report, const std::string& name) {
  auto n = e2e::node(report, name);
  return n.is_object() ? n["x"].get<double>() + n["width"].get<double>() / 2 : -1;
}
}  // namespace

// Football, 21st in the menu: a kick straight up scores exactly when the
// target stands over the middle; sideways kicks miss, three losses bring the
// continue, a fourth the results, whose coins are floor(score x 11.1 / 100).
TEST_F(PhysicsGames, MenuToFootballKicksLossesContinueAndResults) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 11}});
  const std::string before = file("before.json"), after = file("after.json"), during = file("continue.json"),
                    results = file("results.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 12 drag 300 280 300 160 10\n"
      "at 80 tap-node scene_button_21\n"
      "at 90 wait-scene minigame_football 300\n"
      "at 130 report " + before + "\n"
      "at 131 drag 240 270 240 240 3\n"  // straight up from the spot
      "at 300 report " + after + "\n";
  // Three kicks sideways off the screen, each after the ball is back.
  for (int frame : {320, 440, 560}) script += "at " + std::to_string(frame) + " drag 240 270 280 270 3\n";
  script += "at 700 report " + during + "\n"
            "at 710 tap-node cnt_price_button\n"
            "at 800 drag 240 270 280 270 3\n"
            "at 950 report " + results + "\n"
            "at 960 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json b = e2e::read_json(before);
  EXPECT_EQ(b["scene"]["current"], "minigame_football");
  for (const char* n : {"goal", "shoot_target", "ball_image", "cat"}) EXPECT_FALSE(e2e::node(b, n).is_null()) << n;
  const double target = centre_x(b, "shoot_target"), width = e2e::node(b, "shoot_target")["width"].get<double>();
  const bool goal = std::abs(target - 240) < width / 2;
  e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(node_text(a, "score_text"), goal ? "5" : "0") << "target at " << target;
  EXPECT_EQ(e2e::node(a, "life_on_3").is_null(), !goal);

  EXPECT_FALSE(e2e::node(e2e::read_json(during), "continue_group").is_null());
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  const double score = goal ? 5 : 0;
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(score * 11.1 / 100));
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Trampoline, 15th in the menu: the pet bounces on the trampoline left at the
// centre, then drops past it three times once it is moved aside; a continue
// gives one more life, the next drop ends the game.
TEST_F(PhysicsGames, MenuToTrampolineBouncesFallsContinueAndResults) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 1}, {"coins", 100}, {"level", 6}});
  const std::string bouncing = file("bouncing.json"), during = file("continue.json"), results = file("results.json");
  const std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 tap-node scene_button_15\n"
      "at 20 wait-scene minigame_trampoline 300\n"
      "at 200 report " + bouncing + "\n"
      "at 210 tap 20 200\n"  // the trampoline jumps to the finger, far from the pet
      "at 900 report " + during + "\n"
      "at 910 tap-node cnt_price_button\n"
      "at 1200 report " + results + "\n"
      "at 1210 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json b = e2e::read_json(bouncing);
  EXPECT_EQ(b["scene"]["current"], "minigame_trampoline");
  for (const char* n : {"trampoline", "canvas", "balloon1", "balloon2", "balloon3", "cat"})
    EXPECT_FALSE(e2e::node(b, n).is_null()) << n;
  EXPECT_FALSE(e2e::node(b, "life_on_3").is_null());  // no life lost while it bounces
  EXPECT_FALSE(e2e::node(e2e::read_json(during), "continue_group").is_null());
  e2e::Json res = e2e::read_json(results);
  EXPECT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(e2e::stat(res, "diamonds"), 0);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Drawn on the GL renderer: basketball in play (hoops, pet, a waiting ball)
// and the trampoline's ring with its balloons.
TEST_F(PhysicsGames, BasketballAndTrampolineDrawn) {
  save_game({{"tutorial_mode", false}});
  for (const std::string scene : {"minigame_basketball", "minigame_trampoline"}) {
    const std::string shot = file(scene + ".png");
    e2e::Outcome r = play("at 0 wait-scene " + scene + " 900\nat 60 screenshot " + shot + "\nat 61 quit\n",
                          "--scene " + scene + " --seed 7", /*gl=*/true);
    ASSERT_EQ(r.status, 0) << r.tail();
    namespace display = platform::display;
    display::set_base_dir(display::BaseDir::Temporary, home.string());
    auto pic = display::load_texture(scene + ".png", display::BaseDir::Temporary);
    ASSERT_FALSE(pic->placeholder) << "no screenshot of " << scene;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
      colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
    EXPECT_GT(colours.size(), 8u) << scene;
  }
}

// The two hoops hang one above the other: the bottom board fills only the
// lower part of its picture, so the top hoop's net hangs in the sky above it
// rather than over a board.
TEST_F(PhysicsGames, BasketballsTopNetHangsInTheSkyAboveTheBottomBoard) {
  save_game({{"tutorial_mode", false}});
  const std::string shown = file("hoops.json"), shot = file("hoops.png");
  e2e::Outcome r = play("at 0 wait-scene minigame_basketball 900\nat 60 report " + shown + "\nat 61 screenshot " + shot +
                            "\nat 62 quit\n",
                        "--scene minigame_basketball --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json rep = e2e::read_json(shown);
  const e2e::Json board = e2e::node(rep, "bottom_board"), net = e2e::node(rep, "top_net_front");
  ASSERT_TRUE(board.is_object());
  ASSERT_TRUE(net.is_object());
  const e2e::Picture p = e2e::read_png(shot);
  ASSERT_TRUE(p);
  const double scale = p.w / 480.0;
  auto pixel = [&](double x, double y) {
    const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(y * scale) * p.w + static_cast<std::size_t>(x * scale)) * 4];
    return std::array<int, 3>{c[0], c[1], c[2]};
  };
  // Beside the top net's lower end, inside the bottom board's picture: sky.
  const double y = net["y"].get<double>() + net["height"].get<double>() - 6;
  ASSERT_GT(y, board["y"].get<double>()) << "the top net reaches into the bottom board's picture";
  for (double x : {board["x"].get<double>() + 12, board["x"].get<double>() + board["width"].get<double>() - 12}) {
    const auto c = pixel(x, y);
    EXPECT_GT(c[2], c[0] + 40) << "sky at " << x << " " << y << ": " << c[0] << " " << c[1] << " " << c[2];
  }
}
