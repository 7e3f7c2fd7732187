// The clips read into skeleton data and pose a figure as their rows say.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "clips.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/animation.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"

using namespace clips_test;
namespace sk = platform::skeleton;

namespace {

float wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

class ClipPose : public ::testing::Test {
 public:
  sk::SkeletonDataPtr data = stand_in_figure();
  std::unique_ptr<sk::Skeleton> skel;
  sk::SkeletonJson reader{1};

  void SetUp() override {
    ASSERT_TRUE(data);
    skel = std::make_unique<sk::Skeleton>(data);
  }
  sk::AnimationPtr load(const std::string& name) {
    if (auto a = data->findAnimation(name)) return a;
    json clip = read_clip(name);
    if (!clip.is_object()) return nullptr;
    return reader.readAnimation(*data, clip, name);
  }
  // Poses the figure from setup at `time` seconds into the clip.
  sk::Bone& pose(const std::string& clip, const std::string& bone, float time) {
    auto a = load(clip);
    EXPECT_TRUE(a) << clip;
    skel->setToSetupPose();
    if (a) a->apply(*skel, time);
    sk::Bone* b = skel->findBone(bone);
    EXPECT_TRUE(b) << bone;
    static sk::Bone none;
    return b ? *b : none;
  }
};

TEST_F(ClipPose, EveryClipReadsIntoTheFigureWithItsIndexedLength) {
  for (const auto& c : index()["clips"]) {
    const std::string name = c["name"];
    platform::log::clear();
    auto a = load(name);
    ASSERT_TRUE(a) << name << " refused";
    EXPECT_NEAR(a->duration(), c["duration"].get<float>(), 1e-4) << name;
    // Posing at the start, the middle and the end leaves finite values.
    for (float f : {0.0f, 0.5f, 1.0f}) {
      skel->setToSetupPose();
      a->apply(*skel, a->duration() * f);
      for (const auto& b : skel->bones) {
        ASSERT_TRUE(std::isfinite(b.rotation) && std::isfinite(b.x) && std::isfinite(b.y) &&
                    std::isfinite(b.scaleX) && std::isfinite(b.scaleY))
            << name << ": " << b.data->name << " at " << f;
      }
    }
  }
}

TEST_F(ClipPose, EveryClipReadsIntoThePetsOwnSkeleton) {
  const char* path = "assets/images/cats/skeleton_cat.json";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "the pet's skeleton is not in the repository yet";
  sk::SkeletonJson r(0.25f);
  auto cat = r.readSkeletonDataModule("images.cats.skeleton_cat");
  ASSERT_TRUE(cat) << "the pet's skeleton does not read";
  for (const auto& n : clip_names()) {
    platform::log::clear();
    json clip = read_clip(n);
    auto a = r.readAnimation(*cat, clip, n);
    EXPECT_TRUE(a) << n << " refused by the pet's skeleton";
    cat->animations.clear();
  }
}

enum class What { Angle, X, Y, ScaleX, ScaleY };

struct Sample {
  const char* clip;
  const char* bone;
  What what;
  float time;
  float expected;
};

// Two table times per sampled clip, from each family.
const Sample kSamples[] = {
    // General
    {"3a", "arm1", What::Angle, 0.4f, 79},
    {"3a", "arm1", What::Angle, 1.7f, 90},
    {"3a", "arm1", What::Angle, 3.0667f, 0},
    {"ani_start", "arm1", What::Angle, 0.3f, -70},
    {"ani_start", "arm1", What::Angle, 2.5f, -10},
    {"ani_start", "tail", What::Angle, 5.4667f, 31.61f},
    {"ani_start", "tail", What::Y, 2.0f, -30},
    {"ani_start", "arm1", What::Y, 6.0f, 3},
    {"bored1", "tail", What::Angle, 1.3333f, 37.08f},
    {"bored1", "whiskers2", What::Angle, 0, -17.9f},
    {"bored2", "tail", What::Angle, 2.0f, 20.8f},
    {"bored2", "whiskers2", What::Angle, 3.0f, -15.5f},
    {"bored3", "whiskers2", What::Angle, 0.2f, -25.7f},
    {"bored3", "whiskers2", What::Angle, 1.5f, -17.5f},
    {"burp1", "arm1", What::Angle, 0.7167f, -30.9f},
    {"burp1", "whiskers2", What::Angle, 0.3f, 5.7f},
    {"burp2", "arm1", What::Y, 0.45f, 10},
    {"burp2", "arm1", What::Y, 0.1f, 0},
    {"burp3", "body", What::ScaleX, 0.6667f, 1.01f},
    {"burp3", "body", What::ScaleY, 0.7667f, 1},
    // Basketball
    {"basketball1", "arm1", What::Angle, 0.3333f, -113.13f},
    {"basketball1", "arm1", What::Angle, 0.1667f, -56.57f},
    {"basketball2", "arm1", What::Angle, 0.6f, -124},
    {"basketball2", "arm1", What::Angle, 1.2f, -124},
    {"basketball4", "ball", What::X, 0.5f, -224.8f},
    {"basketball4", "ball", What::Y, 1.3333f, -70.84f},
    {"basketball4", "arm1", What::Y, 1.0f, -5.88f},
    {"basketball4", "arm1", What::Angle, 0.5333f, 16},
    {"basketball5", "ball", What::ScaleY, 0.2667f, 0.95f},
    {"basketball5", "ball", What::ScaleY, 0.5f, 1},
    {"basketball9", "ball", What::Angle, 0.8f, 585},
    {"basketball9", "ball", What::X, 0.7333f, -371},
    {"basketball12", "arm1", What::Angle, 2.0667f, 137},
    {"basketball12", "arm1", What::Angle, 3.5f, 0},
    {"basketball-walk-l", "arm1", What::Y, 9.8f, -5.88f},
    {"basketball-walk-r", "arm1", What::Angle, 2.2f, 10},
    // Bed: reading, cuddles, hits, hunger, idles
    {"bed_book1", "arm1", What::X, 0, -150},
    {"bed_book1", "arm1", What::X, 0.6667f, -10},
    {"bed_book1", "arm1", What::Angle, 0.3f, 151},
    {"bed_book3", "arm1", What::Angle, 1.5f, 106},
    {"bed_book3", "body", What::Angle, 1.5f, 3},
    {"bed_book4", "arm1", What::Y, 2.0f, -60},
    {"bed_book4", "arm1", What::Y, 2.1667f, -20},
    {"bed_cuddle2", "whiskers2", What::Angle, 1.3333f, -16},
    {"bed_cuddle2", "tail", What::Angle, 1.0f, 17},
    {"bed_hit2", "whiskers2", What::Angle, 1.0f, -6},
    {"bed_hit2", "tail", What::Angle, 0.5f, 19},
    {"bed_hungry1", "whiskers2", What::Angle, 1.0f, -30.1f},
    {"bed_hungry2", "arm1", What::Y, 0.5f, -30},
    {"bed_idle12", "tail", What::Angle, 1.4667f, 3},
    {"bed_idle11", "whiskers2", What::Angle, 0.6667f, -3},
    {"bed_idle3", "tail", What::Angle, 2.2f, 0},
    // Bed: refusal, sleep, sleepiness, waking, toilet need
    {"bed_no", "whiskers2", What::Angle, 0.5f, -14.5f},
    {"bed_no", "whiskers2", What::Angle, 0.1f, 0},
    {"bed_sleep3", "whiskers2", What::Angle, 1.3333f, -23.1f},
    {"bed_sleep3", "whiskers2", What::Angle, 0.55f, -19.6f},
    {"bed_sleep9", "whiskers2", What::Angle, 0.1333f, -26.3f},
    {"bed_sleep1", "tail", What::Angle, 1.0f, 40.8f},
    {"bed_sleepy6", "arm1", What::Angle, 1.0f, -122.8f},
    {"bed_sleepy6", "arm1", What::Y, 1.0f, -5},
    {"bed_wakeup2", "tail", What::Angle, 1.2f, 3},
    {"bed_wakeup1", "whiskers2", What::Angle, 1.5f, -19.8f},
    {"bed_wc_need1", "whiskers2", What::Angle, 1.3667f, -33.4f},
    {"bed_wc_need2", "whiskers2", What::Angle, 1.4f, -33.4f},
    {"bed_wc_need3", "arm1", What::Angle, 0.5f, 24.8f},
    // Boat
    {"boat_hungry1", "arm1", What::Angle, 1.1f, 48},
    {"boat_hungry1", "arm1", What::X, 0.5333f, -5},
    {"boat_hungry4", "arm1", What::Angle, 0.5667f, 48},
    {"boat_wc2", "tail", What::Angle, 0.1667f, 13.3f},
    {"boat_wc1", "arm1", What::Y, 1.0f, -30.7f},
    {"boat_sick1", "arm1", What::Angle, 0.9667f, 172},
    {"boat_sick2", "tail", What::Angle, 3.0f, 42},
    {"boat_start1", "arm1", What::Angle, 0.7333f, 62},
    {"boat_start1", "tail", What::Angle, 1.2f, 29.69f},
    {"boat_start1", "tail", What::Angle, 1.3f, 0},
    {"boat_tired2", "arm1", What::Y, 0.1f, -5},
    {"boat_tired1", "arm1", What::Y, 1.0f, -10},
    {"boat_bored1", "tail", What::Angle, 1.3333f, 37},
    {"boat_no", "whiskers2", What::Angle, 0.5f, -14.5f},
    // Boat gestures
    {"boat_r1", "arm1", What::Y, 1.5667f, 3},
    {"boat_r1", "tail", What::Angle, 0.4f, 25},
    {"boat_r3", "whiskers2", What::Angle, 2.4f, -3},
    {"boat_r3", "whiskers2", What::Angle, 1.0f, 0},
    {"boat_r5", "arm1", What::Angle, 0.6f, -7},
    {"boat_r5", "arm1", What::Angle, 1.3f, 113},
    {"boat_r9", "tail", What::Y, 1.0f, 61.5f},
    {"boat_r9", "arm1", What::Angle, 0.9333f, 43},
    {"boat_r11", "arm1", What::Angle, 1.3f, 130},
    {"boat_r13", "arm1", What::Angle, 1.5f, 212},
    {"boat_r14", "arm1", What::Y, 3.0f, -5.9f},
    {"boat_r15", "arm1", What::Angle, 2.9f, 65},
    {"boat_r21", "arm1", What::Angle, 1.55f, -112},
    {"boat_r22", "arm1", What::Angle, 1.0f, 134},
    // Fishing: casting, waiting, bites, endings
    {"boat_f_start_fishing", "fishing_rod", What::Angle, 0.3333f, 32.8f},
    {"boat_f_start_fishing", "fishing_rod", What::Y, 0.3333f, 5.2f},
    {"boat_f_start_fishing", "arm1", What::Angle, 2.0f, 38.8f},
    {"boat_f_start_fishing", "fishing_rod", What::Angle, 4.0f, -26.45f},
    {"boat_f_grab_stick2", "arm1", What::Angle, 0.3f, -117},
    {"boat_f_grab_stick2", "arm1", What::Angle, 1.5f, 33.8f},
    {"boat_f_waiting2", "arm1", What::Angle, 0.8667f, -158},
    {"boat_f_waiting2", "arm1", What::Angle, 1.1f, -172},
    {"boat_f_waiting4", "arm1", What::Angle, 1.5f, -41.8f},
    {"boat_f_waiting2", "fishing_rod", What::Angle, 1.0f, -23.45f},
    {"boat_f_waiting5", "fishing_rod", What::Angle, 1.1333f, -33.9f},
    {"boat_f_pull1", "fishing_rod", What::Angle, 1.2f, -15.1f},
    {"boat_f_pull1", "body", What::Angle, 0.5f, -5.5f},
    {"boat_f_out", "fishing_rod", What::X, 1.8333f, 198.5f},
    {"boat_f_out", "fishing_rod", What::Y, 0.6667f, -104},
    {"boat_f_out", "fishing_rod", What::Y, 1.3333f, -65.8f},
    {"boat_f_end", "fishing_rod", What::X, 1.1667f, 66},
    {"boat_f_letgo_stick", "fishing_rod", What::Angle, 2.0f, -26.45f},
    // Fishing: pull-outs and catches
    {"boat_f_pull_out2", "ball", What::X, 1.2f, 0},
    {"boat_f_pull_out2", "ball", What::X, 1.2333f, 488},
    {"boat_f_pull_out2", "ball", What::ScaleX, 1.2f, 1},
    {"boat_f_pull_out2", "ball", What::ScaleX, 3.0f, -1},
    {"boat_f_pull_out2", "ball", What::X, 3.0f, 36.9f},
    {"boat_f_pull_out2", "fishing_rod", What::Angle, 1.5f, -16},
    {"boat_f_pull_out3", "ball", What::Y, 3.0f, 303.5f},
    {"boat_f_pull_out1", "body", What::Angle, 1.8333f, 4.4f},
    {"boat_f_catch1", "arm1", What::Angle, 0.4333f, 38.8f},
    {"boat_f_catch1", "arm1", What::Angle, 1.5333f, 0},
    {"boat_f_catch2", "tail", What::Angle, 0.8f, 32},
    {"boat_f_catch3", "arm1", What::Angle, 1.0f, 38.8f},
    {"boat_f_catch4", "ball", What::ScaleX, 0, -1},
    {"boat_f_catch4", "ball", What::ScaleX, 1.3333f, -1},
    {"boat_f_catch5", "arm1", What::Y, 1.5f, -10},
    {"boat_f_catch5", "body", What::Angle, 1.2f, 0},
    // Floor
    {"wave3", "arm1", What::Angle, 0.3333f, 125},
    {"wave3", "arm1", What::Angle, 0.4333f, 143},
    {"wave3", "arm1", What::Angle, 2.0f, 0},
    {"fall1", "body", What::ScaleY, 0.1667f, 0.9f},
    {"fall1", "leg1", What::Y, 0, -12},
    {"fall1", "leg1", What::Y, 0.5f, 0},
    {"sit1", "body", What::Y, 1.0f, -48},
    {"sit1", "leg2", What::Angle, 1.5f, 78},
};

TEST_F(ClipPose, KeyedValuesAtTableTimes) {
  for (const auto& s : kSamples) {
    sk::Bone& b = pose(s.clip, s.bone, s.time);
    std::string where = std::string(s.clip) + " " + s.bone + " at " + std::to_string(s.time);
    switch (s.what) {
      case What::Angle: EXPECT_NEAR(wrap180(b.rotation - s.expected), 0, 0.05) << where; break;
      case What::X: EXPECT_NEAR(b.x, s.expected, 0.05) << where; break;
      case What::Y: EXPECT_NEAR(b.y, s.expected, 0.05) << where; break;
      case What::ScaleX: EXPECT_NEAR(b.scaleX, s.expected, 1e-3) << where; break;
      case What::ScaleY: EXPECT_NEAR(b.scaleY, s.expected, 1e-3) << where; break;
    }
  }
}

TEST_F(ClipPose, WideSwingsTakeTheShortWay) {
  // The arm in basketball2 stays between about -78 and -124 degrees.
  auto a = load("basketball2");
  ASSERT_TRUE(a);
  for (int i = 0; i <= 400; ++i) {
    float t = a->duration() * i / 400;
    float ang = pose("basketball2", "arm1", t).rotation;
    ang = wrap180(ang);
    EXPECT_GE(ang, -125) << t;
    EXPECT_LE(ang, -77) << t;
  }
  // The hunger whiskers swing about 3.4 degrees though their middle key is
  // stored just under 330.
  for (int i = 0; i <= 200; ++i) {
    float t = 2.0f * i / 200;
    float ang = wrap180(pose("bed_hungry1", "whiskers2", t).rotation);
    EXPECT_GE(ang, -30.2f) << t;
    EXPECT_LE(ang, -26.6f) << t;
  }
  // The tail of bored1 swings out 37 degrees, never close to a whole turn.
  for (int i = 0; i <= 300; ++i) {
    float t = 3.0f * i / 300;
    float ang = wrap180(pose("bored1", "tail", t).rotation);
    EXPECT_GE(ang, -0.01f) << t;
    EXPECT_LE(ang, 37.1f) << t;
  }
}

// The turn a bone makes over a stretch of a clip, summed frame by frame.
struct Turned {
  float forward = 0, backward = 0;
};

Turned turned(ClipPose& t, const std::string& clip, const char* bone, float from, float to) {
  Turned r;
  float prev = t.pose(clip, bone, from).rotation;
  for (int i = 1; i <= 600; ++i) {
    float now = t.pose(clip, bone, from + (to - from) * i / 600).rotation;
    float d = wrap180(now - prev);
    (d > 0 ? r.forward : r.backward) += d;
    prev = now;
  }
  return r;
}

TEST_F(ClipPose, WholeTurnsGoTheWayTheirKeysStep) {
  // boat_r11: more than three whole turns forwards, then 45 and 130 back.
  Turned r11 = turned(*this, "boat_r11", "arm1", 0, 1.1333f);
  EXPECT_GT(r11.forward, 3 * 360);
  EXPECT_NEAR(r11.backward, 0, 0.5f);
  Turned back = turned(*this, "boat_r11", "arm1", 1.1333f, 1.6667f);
  EXPECT_NEAR(back.backward, -175, 1);
  EXPECT_NEAR(wrap180(pose("boat_r11", "arm1", 1.6667f).rotation), 0, 0.01f);
  // boat_r13 closes one whole turn and never turns back.
  Turned r13 = turned(*this, "boat_r13", "arm1", 0, 2.3333f);
  EXPECT_NEAR(r13.forward, 360, 0.5f);
  EXPECT_NEAR(r13.backward, 0, 0.01f);
  // boat_start1 whirls once round and on 62 degrees past setup.
  Turned whirl = turned(*this, "boat_start1", "arm1", 0, 0.7333f);
  EXPECT_NEAR(whirl.forward, 422, 0.5f);
  // boat_r5 holds its arm although the two keys of the hold are a turn apart.
  Turned hold = turned(*this, "boat_r5", "arm1", 0.1333f, 1.0667f);
  EXPECT_NEAR(hold.forward - hold.backward, 0, 0.01f);
  // The thrown ball spins 585 degrees out and the same back, never against its flight.
  for (const char* clip : {"basketball9", "basketball9a"}) {
    SCOPED_TRACE(clip);
    Turned out = turned(*this, clip, "ball", 0.2f, 0.7333f);
    EXPECT_NEAR(out.forward, 585, 0.5f);
    EXPECT_NEAR(out.backward, 0, 0.01f);
    Turned held = turned(*this, clip, "ball", 0.7333f, 0.9333f);
    EXPECT_NEAR(held.forward - held.backward, 0, 0.01f);
    Turned home = turned(*this, clip, "ball", 0.9333f, 1.5f);
    EXPECT_NEAR(home.backward, -585, 0.5f);
    EXPECT_NEAR(home.forward, 0, 0.01f);
  }
}

TEST_F(ClipPose, BallKeepsWhatThePreviousClipLeftUntilItsFirstKey) {
  auto a = load("basketball14");
  ASSERT_TRUE(a);
  skel->setToSetupPose();
  sk::Bone* ball = skel->findBone("ball");
  ball->rotation = 33;
  ball->scaleX = ball->scaleY = 0.9f;
  a->apply(*skel, 1.0f);
  EXPECT_FLOAT_EQ(ball->rotation, 33);
  EXPECT_FLOAT_EQ(ball->scaleY, 0.9f);
  a->apply(*skel, 1.4f);
  EXPECT_NEAR(ball->rotation, 0, 1e-4);
  EXPECT_FLOAT_EQ(ball->scaleY, 1);
}

struct BonePose {
  float angle, x, y, sx, sy;
};

BonePose pose_of(ClipPose& t, const std::string& clip, const std::string& bone, float time) {
  sk::Bone& b = t.pose(clip, bone, time);
  return {b.rotation, b.x, b.y, b.scaleX, b.scaleY};
}

void expect_same(const BonePose& a, const BonePose& b, const std::string& where) {
  EXPECT_NEAR(wrap180(a.angle - b.angle), 0, 0.01f) << where;
  EXPECT_NEAR(a.x, b.x, 0.01f) << where;
  EXPECT_NEAR(a.y, b.y, 0.01f) << where;
  EXPECT_NEAR(a.sx, b.sx, 1e-4f) << where;
  EXPECT_NEAR(a.sy, b.sy, 1e-4f) << where;
}

// Clips follow one another without blending: where a chain may go from one
// clip to the next, the first ends in the pose the second starts in.
TEST_F(ClipPose, ChainedClipsJoinWithoutAJump) {
  struct Join {
    const char* from;
    const char* to;
    std::vector<const char*> bones;
  };
  const std::vector<const char*> fish = {"arm1", "tail", "body", "fishing_rod"};
  const std::vector<Join> joins = {
      {"basketball1", "basketball2", {"arm1", "tail", "ball"}},
      {"basketball2", "basketball3", {"arm1", "tail", "ball"}},
      {"basketball3", "basketball4", {"arm1", "tail", "ball"}},
      {"basketball4", "basketball5", {"arm1", "tail", "ball"}},
      {"basketball4", "basketball9", {"arm1", "tail", "ball"}},
      {"basketball5a", "basketball12", {"arm1", "tail", "ball"}},
      {"basketball7", "basketball14", {"arm1", "tail"}},
      {"basketball12", "basketball13", {"arm1", "tail", "ball"}},
      {"basketball14", "basketball10", {"arm1", "tail"}},
      {"basketball-walk-l", "basketball6", {"arm1", "tail", "ball"}},
      {"bed_book1", "bed_book2", {"arm1", "tail", "whiskers2"}},
      {"bed_book4", "bed_book3", {"arm1", "tail"}},
      {"bed_idle1", "bed_idle12", {"arm1", "tail", "whiskers2"}},
      {"bed_sleepy3", "bed_sleep1", {"arm1", "tail", "whiskers2"}},
      {"bed_sleep3", "bed_sleep9", {"arm1", "tail", "whiskers2"}},
      {"bed_sleep10", "bed_wakeup3", {"arm1", "tail", "whiskers2"}},
      {"bed_wc_need1", "bed_wc_need3", {"arm1", "tail", "whiskers2"}},
      {"boat_hungry1", "boat_hungry4", {"arm1", "tail"}},
      {"boat_wc1", "boat_wc3", {"arm1", "tail"}},
      {"boat_idle2", "boat_bored6", {"arm1", "tail", "whiskers2"}},
      {"boat_r22", "boat_r17", {"arm1", "tail", "body"}},
      {"boat_f_out", "boat_f_start_fishing", fish},
      {"boat_f_grab_stick1", "boat_f_start_fishing", fish},
      {"boat_f_start_fishing", "boat_f_waiting2", fish},
      {"boat_f_waiting5", "boat_f_fish_bites", fish},
      {"boat_f_pull3", "boat_f_pull_out4", fish},
      {"boat_f_pull_out3", "boat_f_catch4", {"arm1", "tail", "body", "fishing_rod", "ball"}},
      {"boat_f_pull_out1", "boat_f_catch5", {"arm1", "tail", "body", "fishing_rod", "ball"}},
      {"boat_f_pull_out6", "boat_f_catch1", {"arm1", "tail", "body", "fishing_rod", "ball"}},
      {"boat_f_catch2", "boat_f_end", fish},
      {"boat_f_catch3", "boat_f_letgo_stick", fish},
      {"boat_f_letgo_stick", "boat_f_grab_stick2", fish},
      {"hanging1", "fall1", {"arm1", "arm2", "leg1", "leg2", "tail", "body", "head", "ear1", "ear2"}},
  };
  for (const auto& j : joins) {
    auto a = load(j.from);
    ASSERT_TRUE(a) << j.from;
    for (const char* b : j.bones)
      expect_same(pose_of(*this, j.from, b, a->duration()), pose_of(*this, j.to, b, 0),
                  std::string(j.from) + " -> " + j.to + ": " + b);
  }
}

// In the boat, a clip that keeps the whiskers still keys them from its first
// frame: whiskers that the refusal leaves drooping do not hang on into it.
TEST_F(ClipPose, BoatClipsTakeTheWhiskersBackFromTheRefusal) {
  auto no = load("boat_no");
  ASSERT_TRUE(no);
  int checked = 0;
  for (const auto& name : clip_names()) {
    if (name.rfind("boat_", 0) != 0 || name.rfind("boat_f_", 0) == 0) continue;
    auto a = load(name);
    ASSERT_TRUE(a) << name;
    const float own = pose(name, "whiskers2", 0).rotation;
    skel->setToSetupPose();
    no->apply(*skel, no->duration());
    a->apply(*skel, 0);
    sk::Bone* w = skel->findBone("whiskers2");
    ASSERT_TRUE(w);
    EXPECT_NEAR(wrap180(w->rotation - own), 0, 0.01f) << name << " after boat_no";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The clip names a variant of the sequence table plays, once with a single
// loop and once with its most: start ids, loop ids repeated, end ids.
std::vector<std::vector<std::string>> variant_chains(const json& anims, const json& v) {
  auto clip_of = [&](const json& id) { return anims.at(std::stoi(id.dump()) - 1).at("name").get<std::string>(); };
  std::vector<std::vector<std::string>> out;
  const int most = v.value("loops", 1);
  for (int loops : {1, most}) {
    std::vector<std::string> chain;
    for (const auto& id : v.value("id_animation_start", json::array())) chain.push_back(clip_of(id));
    for (int i = 0; i < loops; ++i)
      for (const auto& id : v.value("id_animation_loop", json::array())) chain.push_back(clip_of(id));
    for (const auto& id : v.value("id_animation_end", json::array())) chain.push_back(clip_of(id));
    out.push_back(chain);
  }
  return out;
}

// A fishing attempt is one sequence of the pet's table: every variant of the
// two fishing actions must play as one chain of poses (a clip that starts
// elsewhere makes the rod and arm jump), land exactly as many fish as its
// action promises and close with fishing_stop, or the boat never gets its
// rod back.
TEST_F(ClipPose, FishingSequencesPlayAsOneChain) {
  const json anims = read_cats_table("def_animations");
  const json seqs = read_cats_table("def_sequences");
  ASSERT_TRUE(anims.is_array() && seqs.is_object());
  // The catch is only seen while the ball's slot shows a picture; a clip
  // that puts it away may leave the bone where it was.
  auto catch_shown_at_end = [](const std::string& clip) {
    const json c = read_clip(clip);
    if (!c.contains("slots") || !c["slots"].contains("ball")) return false;
    const json& keys = c["slots"]["ball"].value("attachment", json::array());
    return !keys.empty() && keys.back().contains("name");
  };
  auto events = [](const std::string& clip, const char* name) {
    int n = 0;
    for (const auto& e : read_clip(clip).value("events", json::array())) n += e["name"] == name;
    return n;
  };
  for (const auto& [action, catches] : {std::pair<const char*, int>{"fishing_fish", 1}, {"fishing_other", 0}}) {
    ASSERT_TRUE(seqs.contains(action)) << action;
    for (const auto& v : seqs[action]) {
      for (const auto& chain : variant_chains(anims, v)) {
        const std::string where = std::string(action) + " variant " + v.value("id", json()).dump();
        ASSERT_FALSE(chain.empty()) << where;
        int caught = 0, stops = 0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
          caught += events(chain[i], "catch_fish");
          stops += events(chain[i], "fishing_stop");
          if (i == 0) continue;
          auto a = load(chain[i - 1]);
          ASSERT_TRUE(a) << chain[i - 1];
          for (const char* b : {"arm1", "tail", "body", "fishing_rod", "ball"})
            if (std::string(b) != "ball" || catch_shown_at_end(chain[i - 1]))
              expect_same(pose_of(*this, chain[i - 1], b, a->duration()), pose_of(*this, chain[i], b, 0),
                          where + ": " + chain[i - 1] + " -> " + chain[i] + ": " + b);
        }
        EXPECT_EQ(caught, catches) << where;
        EXPECT_EQ(stops, 1) << where;
        EXPECT_EQ(events(chain.back(), "fishing_stop"), 1) << where << ": the attempt must close in its last clip";
      }
    }
  }
}

// The minigame's pet plays "basketball" over and over, each round a variant
// drawn afresh and started straight after the last clip of the one before,
// with nothing to take it back to its setup pose: every clip of a variant
// joins the next, and every variant ends where every variant starts, or the
// arm and the ball jump between two rounds. The trick on the town map ends
// in the idle, which starts from the setup pose, so only its own chains count.
TEST_F(ClipPose, BasketballRoundsFollowOneAnotherWithoutAJump) {
  const json anims = read_cats_table("def_animations");
  const json seqs = read_cats_table("def_sequences");
  ASSERT_TRUE(anims.is_array() && seqs.is_object());
  auto chains = [&](const json& v) { return variant_chains(anims, v); };
  auto joins = [&](const std::string& from, const std::string& to, const std::string& where) {
    auto a = load(from);
    ASSERT_TRUE(a) << from;
    for (const char* b : {"arm1", "tail", "ball"})
      expect_same(pose_of(*this, from, b, a->duration()), pose_of(*this, to, b, 0),
                  where + ": " + from + " -> " + to + ": " + b);
  };
  for (const char* name : {"basketball", "basketball_trick"}) {
    ASSERT_TRUE(seqs.contains(name)) << name;
    for (const auto& v : seqs[name]) {
      const std::string where = std::string(name) + " variant " + v.value("id", json()).dump();
      for (const auto& chain : chains(v)) {
        ASSERT_FALSE(chain.empty()) << where;
        for (std::size_t i = 1; i < chain.size(); ++i) joins(chain[i - 1], chain[i], where);
        if (std::string(name) != "basketball") continue;
        for (const auto& next : seqs["basketball"])
          joins(chain.back(), chains(next).front().front(),
                where + " then variant " + next.value("id", json()).dump());
      }
    }
  }
}

// The floor clips loop or hand over to the idles: each ends in the pose it
// starts in, on every bone of the figure. The fall starts from the carried
// pose and lands, so it is the one that does not.
TEST_F(ClipPose, FloorClipsEndInThePoseTheyStartIn) {
  int checked = 0;
  for (const auto& c : index()["clips"]) {
    const std::string name = c["name"];
    if (c["family"] != "floor" || name == "fall1") continue;
    ++checked;
    auto a = load(name);
    ASSERT_TRUE(a) << name;
    for (const auto& b : index()["bones"])
      expect_same(pose_of(*this, name, b, 0), pose_of(*this, name, b, a->duration()), name + ": " + b.get<std::string>());
  }
  EXPECT_GT(checked, 0) << "no floor clips in the index";
}

TEST_F(ClipPose, PullOutsBeginWithTheTugFrameForFrame) {
  for (int n = 1; n <= 7; ++n) {
    std::string clip = "boat_f_pull_out" + std::to_string(n);
    for (int f = 0; f <= 36; ++f)
      for (const char* b : {"arm1", "tail", "body", "fishing_rod"})
        expect_same(pose_of(*this, clip, b, f / 30.0f), pose_of(*this, "boat_f_pull1", b, f / 30.0f),
                    clip + " " + b + " frame " + std::to_string(f));
  }
  // Without a catch the ball never leaves its place.
  for (int f = 0; f <= 55; ++f) expect_same(pose_of(*this, "boat_f_pull_out1", "ball", f / 30.0f),
                                            BonePose{0, 0, 0, 1, 1}, "pull_out1 ball");
}

// Events of the fishing attempt: a catch raises catch_fish once, the
// clips that close an attempt raise fishing_stop as their very last thing.
TEST(ClipEvents, FishingAttemptEvents) {
  for (const auto& name : clip_names()) {
    json clip = read_clip(name);
    int catches = 0, stops = 0;
    double last_time = -1, stop_time = -1;
    if (clip.contains("events"))
      for (const auto& e : clip["events"]) {
        if (e["name"] == "catch_fish") ++catches;
        if (e["name"] == "fishing_stop") {
          ++stops;
          stop_time = e["time"];
        }
        last_time = e["time"];
      }
    bool lands_a_catch = name.rfind("boat_f_pull_out", 0) == 0 && name != "boat_f_pull_out1";
    EXPECT_EQ(catches, lands_a_catch ? 1 : 0) << name;
    bool closes = name == "boat_f_end" || name == "boat_f_letgo_stick";
    EXPECT_EQ(stops, closes ? 1 : 0) << name;
    if (closes) {
      double duration = 0;
      for (const auto& c : index()["clips"])
        if (c["name"] == name) duration = c["duration"];
      EXPECT_DOUBLE_EQ(stop_time, duration) << name;
      EXPECT_DOUBLE_EQ(stop_time, last_time) << name;
    }
  }
}

TEST_F(ClipPose, DribbleSquashesOnlyAtTheFloor) {
  for (int i = 0; i <= 300; ++i) {
    float t = 1.0f * i / 300;
    float sy = pose("basketball5", "ball", t).scaleY;
    bool floor = (t > 0.2f && t < 0.3333f) || (t > 0.7f && t < 0.8333f);
    if (!floor) EXPECT_FLOAT_EQ(sy, 1) << t;
    else EXPECT_LT(sy, 1) << t;
  }
}

}  // namespace
