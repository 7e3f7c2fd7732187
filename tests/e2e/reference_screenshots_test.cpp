// A set of screens pictured on the GL renderer at a fixed frame of a seeded
// run, each compared pixel for pixel with its reference recorded in
// tests/e2e/screenshots/. A mismatch writes the actual picture and a diff
// beside the test binary and names them. POMSI_RECORD_SCREENSHOTS=1 writes the
// references instead (scripts/pictures/record_screenshots does that and
// compresses them).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

namespace fs = std::filesystem;
namespace display = platform::display;
using e2e::Json;

// The wall clock every run starts at: a weekday in March, 10:20:05 UTC, with
// no season or holiday on it. The hospital's clock shows the hour and the
// minute, which the few seconds a run takes to start do not move.
constexpr double kWallClock = 1773224405;  // 2026-03-11 10:20:05 UTC
constexpr int kSeed = 7;
// Frames after the screen is shown (and its scene change has ended).
constexpr int kShotFrame = 150;

struct ReferenceShot {
  const char* name;   // the reference is screenshots/NAME.png
  const char* scene;  // started with --scene; null for a first start on the living room
  const char* shown;  // the scene (or overlay) waited for
  const char* steps;  // played once it is shown, before the picture
};

const ReferenceShot kShots[] = {
    {"livingroom_welcome_accepted", nullptr, "home_livingroom", "at 60 tap-node accept_button\n"},
    {"kitchen", "home_kitchen", "home_kitchen", ""},
    {"bathroom", "home_bathroom", "home_bathroom", ""},
    {"bedroom", "home_bedroom", "home_bedroom", ""},
    {"town", "home_zorarerar", "home_zorarerar", ""},
    {"minigames_menu", "minigame_choose_menu", "minigame_choose_menu", ""},
    {"minigame_solitaire", "minigame_solitaire", "minigame_solitaire", ""},
    {"hospital", "hospital_reception", "hospital_reception", ""},
    // The close-up pet of each treatment and care chair, once it has arrived.
    {"hospital_stomach", "hospital_stomach", "hospital_stomach", ""},
    {"hospital_fever", "hospital_fever", "hospital_fever", ""},
    {"hospital_head", "hospital_head", "hospital_head", ""},
    {"hospital_eye", "hospital_eye", "hospital_eye", ""},
    // The tail on its towel, and the potion lab's tree with its fruit on the branch tips.
    {"hospital_tail", "hospital_tail", "hospital_tail", ""},
    {"hospital_potions", "hospital_potions", "hospital_potions", ""},
    {"spa", "spa_reception", "spa_reception", ""},
    {"spa_dentist", "spa_dentist", "spa_dentist", ""},
    {"spa_facecare", "spa_facecare", "spa_facecare", ""},
    // The tub with its cold (blue) and hot (red) valves.
    {"spa_bath", "spa_bath", "spa_bath", ""},
    {"salon", "scene_hairdresser", "scene_hairdresser", ""},
    {"shop_food", "shop_food", "shop_food", ""},
    {"settings", "scene_settings", "scene_settings", ""},
};

void PrintTo(const ReferenceShot& s, std::ostream* os) { *os << s.name; }

using e2e::Picture;
using e2e::read_png;

// The pixels that differ in any channel, and a picture of them: the reference
// faded to grey with each differing pixel in magenta.
int differences(const Picture& want, const Picture& got, std::vector<std::uint8_t>& diff) {
  int n = 0;
  diff.assign(want.rgba.size(), 255);
  for (std::size_t i = 0; i < want.rgba.size(); i += 4) {
    const bool same = std::equal(&want.rgba[i], &want.rgba[i] + 4, &got.rgba[i]);
    const auto grey = static_cast<std::uint8_t>(160 + (want.rgba[i] + want.rgba[i + 1] + want.rgba[i + 2]) / 9);
    diff[i] = same ? grey : 255;
    diff[i + 1] = same ? grey : 0;
    diff[i + 2] = same ? grey : 255;
    n += !same;
  }
  return n;
}

bool recording() {
  const char* v = std::getenv("POMSI_RECORD_SCREENSHOTS");
  return v && *v && std::string(v) != "0";
}

class ReferenceScreenshots : public e2e::Case, public ::testing::WithParamInterface<ReferenceShot> {
 protected:
  void SetUp() override {
    e2e::Case::SetUp();
    // llvmpipe's output depends on the vector width it compiles shaders for,
    // which it takes from the CPU unless told; the zone fixes the local time.
    environment = "LP_NATIVE_VECTOR_WIDTH=128 GALLIUM_DRIVER=llvmpipe TZ=UTC";
  }

  // The run's wall clock starts at kWallClock, whenever the case runs.
  static std::string clock_args() {
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return "--clock-offset " + std::to_string(kWallClock - now);
  }
};

TEST_P(ReferenceScreenshots, MatchesItsReferencePixelForPixel) {
  const ReferenceShot& s = GetParam();
  if (s.scene) {
    // A played game, its daily gift collected on the day the clock shows.
    daily_gift_collected = false;
    record_patch = {{"daily_reward_dates", Json::array({static_cast<std::int64_t>(kWallClock)})}};
    save_game({{"tutorial_mode", false}});
  }
  const std::string shot = file("shot.png");
  const e2e::Outcome r = play("at 0 wait-scene " + std::string(s.shown) + " 900\n" + s.steps + "at " +
                                  std::to_string(kShotFrame) + " screenshot " + shot + "\nat " +
                                  std::to_string(kShotFrame + 1) + " quit\n",
                              "--seed " + std::to_string(kSeed) + " " + clock_args() +
                                  (s.scene ? " --scene " + std::string(s.scene) : ""),
                              true);
  if (r.output.find("no GL renderer") != std::string::npos || r.output.find("SDL video is not available") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(r.status, 0) << r.tail();
  const Picture got = read_png(shot);
  ASSERT_TRUE(got) << "no screenshot: " << r.tail();

  const fs::path reference = fs::path(POMSI_SOURCE_DIR) / "tests/e2e/screenshots" / (std::string(s.name) + ".png");
  if (recording()) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    std::printf("recorded %s\n", reference.c_str());
    return;
  }
  const Picture want = read_png(reference);
  ASSERT_TRUE(want) << "no reference " << reference << ": record it with scripts/pictures/record_screenshots";
  const fs::path out = fs::path(POMSI_E2E_OUTPUT_DIR) / "screenshots";
  const fs::path actual = out / (std::string(s.name) + ".actual.png"), diff = out / (std::string(s.name) + ".diff.png");
  fs::create_directories(out);
  fs::remove(actual);
  fs::remove(diff);
  if (want.w != got.w || want.h != got.h) {
    fs::copy_file(shot, actual);
    FAIL() << got.w << "x" << got.h << " against a reference of " << want.w << "x" << want.h << "; the picture is "
           << actual;
  }
  std::vector<std::uint8_t> marked;
  const int n = differences(want, got, marked);
  if (n == 0) return;
  fs::copy_file(shot, actual);
  display::save_png(diff.string(), want.w, want.h, marked);
  ADD_FAILURE() << n << " of " << want.w * want.h << " pixels differ from " << reference << "; the picture is "
                << actual << ", the differences (magenta) " << diff
                << ". If the change is meant, re-record: scripts/pictures/record_screenshots";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceScreenshots, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<ReferenceShot>& info) { return std::string(info.param.name); });

}  // namespace
