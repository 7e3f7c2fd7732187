// The pet looks like itself on every screen that shows it, on the saves a
// player has: a new game's, then the fur bought in the wardrobe, then the fur
// machine's hue, each reached by playing from a new game. Each screen is
// pictured on the GL renderer and the pet's main colour there (what the
// renderer drew, the hue effect and all, read from the pixels) is the colour
// the room pet wears in the living room; when the pet wears another, no part
// of it keeps the default fur's colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/play_steps.hpp"

namespace {

namespace display = platform::display;
using e2e::Json;

using e2e::Steps;

// Into the wardrobe's furs by a link: fur 2 (a new game's 100 coins
// pay for it) bought and the shop closed.
void buy_fur(Steps& s) {
  s.go("open-url pomsi://open?scene=bedroom&action=shop&kind=clothes&cat=skins&item=2", 20)
      .go("wait-scene shop_wardrobe 300", 60)
      .go("tap-node body_group_1", 90)
      .go("tap-node price_button", 80)
      .go("tap-node button_close", 90);
}

// From the town into the salon, along it past the makeup chair (the pet
// carried over it) into the fur machine, and the machine's knob pushed up.
void fur_machine(Steps& s) {
  s.go("open-url pomsi://open?scene=world", 20).go("wait-scene home_zorarerar 900", 2).town_runs_right(2);
  s.go("tap-node hairdresser 300", 10).go("wait-scene scene_hairdresser 900", 270);
  // Taps walk it right until the makeup chair stops it.
  for (int k = 0; k < 11; ++k) s.go("tap 470 290", 200);
  s.go("touch began 320 200", 2);
  const int carry[][2] = {{320, 190}, {320, 180}, {360, 190}, {400, 200}, {440, 220}, {460, 240}, {465, 245}};
  for (const auto& p : carry) s.move(p[0], p[1], 2);
  s.go("touch ended 465 245", 205);
  for (int k = 0; k < 8; ++k) s.go("tap 470 235", 200);
  s.f += 200;
  s.go("touch began 191 222");
  for (int k = 1; k <= 30; ++k) s.move(191, 222 - 2 * k);
  s.go("touch ended 191 162", 120);
}

struct Look {
  const char* name;
  bool wardrobe, machine;  // played from a new game: the wardrobe's fur 2, then the fur machine
};
const Look kLooks[] = {{"new_game", false, false},
                       {"fur_machine", false, true},
                       {"wardrobe_fur", true, false},
                       {"wardrobe_fur_then_machine", true, true}};
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

// The screens that show the pet, and how much of the screen at least its fur
// covers there: the walking pet a few hundredths, the close-ups much more
// (the sick head's green tint covers all of it but the paws), the small figures of
// the minigames less (the racing car's driver least). Where the screen itself
// is drawn in the default fur's orange (the basketball court), only the share
// of the pet's own colour is asked for. Where the room's light is dimmed by a
// black layer over everything (the spa bath's darkness, 0.6 at a fifth of its
// strength when the room opens), every colour is seen through it, or without it
// when the room's light is on.
struct Screen {
  const char* scene;
  double share;
  bool orange_ground = false;
  double dimmed = 0;
};
const Screen kScreens[] = {
    {"home_kitchen", 0.015},           {"home_bathroom", 0.015},        {"home_bedroom", 0.015},
    {"home_art_room", 0.015},          {"home_zorarerar", 0.01},        {"hospital_reception", 0.01},
    {"hospital_stomach", 0.06},         {"hospital_fever", 0.1},         {"hospital_head", 0.01},
    {"hospital_eye", 0.1},             {"hospital_tail", 0.02},         {"spa_reception", 0.01},
    {"spa_bath", 0.01, false, 0.12},                {"spa_dentist", 0.05},           {"spa_facecare", 0.05},
    {"spa_nails", 0.05},               {"scene_hairdresser", 0.015},    {"shop_wardrobe", 0.02},
    {"sink_scene", 0.05},              {"scene_menu", 0.012},           {"minigame_catch", 0.01},
    {"minigame_timbercat", 0.005},     {"minigame_runner", 0.003},      {"minigame_nightmare", 0.0025},
    {"minigame_sweet_dreams", 0.0013}, {"minigame_basketball", 0.008, true}, {"minigame_football", 0.008},
    {"minigame_golf", 0.006},          {"minigame_trampoline", 0.004},  {"minigame_hill_racing", 0.0004},
};

using Rgb = std::array<int, 3>;

Rgb through_dark(const Rgb& c, double dimmed) {
  auto dim = [&](int v) { return static_cast<int>(std::lround(v * (1 - dimmed))); };
  return {dim(c[0]), dim(c[1]), dim(c[2])};
}

struct Shot {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  Rgb at(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

bool near(const Rgb& a, const Rgb& b, int tolerance = 12) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
}

// The share of the screen drawn in (about) `colour`.
double share_of(const Shot& s, const Rgb& colour) {
  long n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) n += near(s.at(x, y), colour);
  return static_cast<double>(n) / (static_cast<double>(s.w) * s.h);
}

// The most common colour inside a box of content points: the fur of a pet
// that fills most of it.
Rgb main_colour(const Shot& s, double x0, double y0, double x1, double y1) {
  const double k = s.w / 480.0;
  std::map<int, std::pair<long, Rgb>> buckets;  // colours by 16 levels a channel
  std::map<int, std::array<long, 3>> sums;
  for (int y = std::max(0, static_cast<int>(y0 * k)); y < std::min(s.h, static_cast<int>(y1 * k)); ++y)
    for (int x = std::max(0, static_cast<int>(x0 * k)); x < std::min(s.w, static_cast<int>(x1 * k)); ++x) {
      const Rgb c = s.at(x, y);
      const int key = (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4);
      ++buckets[key].first;
      for (int i = 0; i < 3; ++i) sums[key][i] += c[i];
    }
  int best = -1;
  long most = 0;
  for (auto& [key, b] : buckets)
    if (b.first > most) most = b.first, best = key;
  if (best < 0) return {-1, -1, -1};
  return {static_cast<int>(sums[best][0] / most), static_cast<int>(sums[best][1] / most),
          static_cast<int>(sums[best][2] / most)};
}

std::string text(const Rgb& c) {
  char b[16];
  std::snprintf(b, sizeof b, "#%02x%02x%02x", c[0], c[1], c[2]);
  return b;
}

// The default fur as the room pet wears it: its skin's colour on a white picture.
Rgb default_fur() {
  const Json skel = e2e::read_json(std::string(POMSI_SOURCE_DIR) + "/assets/images/cats/skeleton_cat.json");
  const std::string c = skel["skins"]["skins_1"]["head"]["head"].value("color", "000000ff");
  return {std::stoi(c.substr(0, 2), nullptr, 16), std::stoi(c.substr(2, 2), nullptr, 16), std::stoi(c.substr(4, 2), nullptr, 16)};
}

class PetLooks : public e2e::Case, public ::testing::WithParamInterface<Look> {
 protected:
  std::filesystem::path played;  // the home folder as the look's play left it

  // A new game, then the look's play; the home kept to start every screen from.
  void play_look(const Look& look) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"is_dirty", false}});
    Steps s;
    s.go("wait-scene home_livingroom 900", 20);
    if (look.wardrobe) buy_fur(s);
    if (look.machine) fur_machine(s);
    if (look.wardrobe || look.machine) {
      const e2e::Outcome r = play(s.go("quit").text, "--seed 7");
      ASSERT_EQ(r.status, 0) << r.tail();
      EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
    }
    const Json character = saved_game()["character"];
    // The save is the one the play makes: a fur only where the wardrobe sold one.
    if (look.wardrobe) ASSERT_EQ(character.value("color", Json()), 2) << character.dump();
    else ASSERT_FALSE(character.contains("color")) << character.dump();
    if (look.machine) ASSERT_GT(character.value("hue_slider_value", 0.0), 0.1) << character.dump();
    else ASSERT_EQ(character.value("hue_slider_value", 0.0), 0.0) << character.dump();
    played = home.string() + "_played";
    std::filesystem::remove_all(played);
    std::filesystem::copy(home, played, std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    if (!played.empty()) std::filesystem::remove_all(played);
    e2e::Case::TearDown();
  }

  // The screen `scene` after its pet has settled (the close-up's chair has
  // arrived), from the played save; null when GL is not there.
  std::optional<Shot> picture(const std::string& scene, Json* report = nullptr) {
    clear_home();
    for (const auto& entry : std::filesystem::directory_iterator(played))
      std::filesystem::copy(entry.path(), home / entry.path().filename(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(home / "documents" / "pomsi.lock");
    const std::string shot = file("shot.png"), at_shot = file("at_shot.json");
    const e2e::Outcome r = play("at 0 wait-scene " + scene + " 900\nat 170 report " + at_shot +
                                    "\nat 170 screenshot " + shot + "\nat 171 quit\n",
                                "--seed 7 --scene " + scene, true);
    if (r.output.find("no GL renderer") != std::string::npos || r.output.find("SDL video is not available") != std::string::npos)
      return std::nullopt;
    EXPECT_EQ(r.status, 0) << scene << ": " << r.tail();
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << scene;
    if (report) *report = e2e::read_json(at_shot);
    display::set_base_dir(display::BaseDir::Temporary, home.string());
    auto t = display::load_texture("shot.png", display::BaseDir::Temporary);
    Shot s;
    if (t && !t->placeholder) s = {t->width, t->height, t->pixels};
    display::clear_texture_cache();
    EXPECT_GT(s.w, 0) << scene << ": no screenshot";
    return s;
  }
};

TEST_P(PetLooks, EveryScreenDrawsThePetInTheRoomPetsColour) {
  const Look& look = GetParam();
  ASSERT_NO_FATAL_FAILURE(play_look(look));
  const bool own_fur = look.wardrobe || look.machine;
  Json room;
  auto living = picture("home_livingroom", &room);
  if (!living) GTEST_SKIP() << "no offscreen GL on this machine";
  const Json cat = e2e::node(room, "cat");
  ASSERT_TRUE(cat.is_object()) << "the living room shows its pet";
  // The body and head, the middle of the pet's box (its tail and whiskers stick out).
  const double x = cat.value("x", 0.0), y = cat.value("y", 0.0), w = cat.value("width", 0.0), h = cat.value("height", 0.0);
  const Rgb fur = main_colour(*living, x + w * 0.3, y + h * 0.15, x + w * 0.7, y + h * 0.85);
  const Rgb orange = default_fur();
  if (!own_fur) {
    EXPECT_TRUE(near(fur, orange, 8)) << "the default fur is " << text(fur) << ", not the skin's " << text(orange);
  } else {
    EXPECT_FALSE(near(fur, orange, 40)) << "the room pet still wears the default fur: " << text(fur);
  }
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.scene);
    auto shot = picture(s.scene);
    if (!shot || !shot->w) continue;
    // A dimmed room may show its light on: the colour is looked for either way.
    auto seen_share = [&](const Rgb& c) { return std::max(share_of(*shot, c), share_of(*shot, through_dark(c, s.dimmed))); };
    const double in_fur = seen_share(fur);
    EXPECT_GE(in_fur, s.share) << s.scene << " draws " << in_fur * 100 << "% of the screen in the room pet's "
                               << text(fur);
    if (own_fur && !s.orange_ground) {
      const double in_orange = seen_share(orange);
      // A part left in the default fur would show beside the rest.
      EXPECT_LT(in_orange, in_fur / 5) << s.scene << " still draws " << in_orange * 100 << "% in the default fur "
                                       << text(orange);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Furs, PetLooks, ::testing::ValuesIn(kLooks), [](const auto& i) { return std::string(i.param.name); });

}  // namespace
