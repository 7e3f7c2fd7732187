// Reading clips and posing a skeleton from their timelines.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.hpp"

using namespace skeleton_test;

namespace {

// GoogleTest builds a new fixture object for each test, so the bones, slots and clips that one
// test changes are gone before the next. Members are initialised in the order they are declared:
// data has to stay above skel, which is built from it.
class ClipTest : public ::testing::Test {
 protected:
  sk::SkeletonDataPtr data = read_figure();
  std::unique_ptr<sk::Skeleton> skel = std::make_unique<sk::Skeleton>(data);
  // Scale 1 keeps clip lengths in the figure's own units, which is how read_figure() loads data
  // here.
  sk::SkeletonJson reader{1};

  // A clip that reads well is returned and also added to data->animations; a refused one comes
  // back null and adds nothing.
  sk::AnimationPtr read(const json& clip, const char* name = "clip") { return reader.readAnimation(*data, clip, name); }
  sk::Bone& arm() { return *skel->findBone("arm"); }
};

// std::fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn:
// -190 stays -190, then becomes 170.
float norm360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}

struct RotationCase {
  float from, to, turn;  // the turn the bone makes from key to key
};

TEST_F(ClipTest, RotationTakesTheShorterWay) {
  // The expected turn is the key difference brought into -180..180 by whole turns: 0 to 350 is 350
  // - 360 = -10, and 170 to -170 is -340 + 360 = 20. A difference already in that range, such as
  // -78 to -124, stays as it is.
  const RotationCase cases[] = {{0, 350, -10}, {0, -322.92f, 37.08f}, {0, -328.39f, 31.61f},
                                {-78, -124, -46}, {170, -170, 20}};
  for (const auto& c : cases) {
    // Reading appends, and the cases all use the default name "clip", so the list is emptied to
    // leave one clip of that name at a time.
    data->animations.clear();
    auto a = read({{"bones", {{"arm", {{"rotate", two_keys("angle", c.from, c.to)}}}}}});
    ASSERT_TRUE(a);
    const float setup = arm().data->rotation;
    a->apply(*skel, 0.5f);
    // Halfway shows the direction taken. For 0 to 350 the arm, set up at 10, must stand at 10 + 0
    // - 5 = 5; the long way round would give 185.
    EXPECT_NEAR(arm().rotation, setup + c.from + c.turn / 2, 1e-3) << c.to;
    a->apply(*skel, 1.0f);
    // At the last key the angle may be stored as 350 or as -10, which are the same pose, so both
    // sides are reduced to one turn before they are compared.
    EXPECT_NEAR(norm360(arm().rotation), norm360(setup + c.from + c.turn), 1e-3) << c.to;
  }
}

TEST_F(ClipTest, SteppedKeyHoldsUpToTheNextKeyTime) {
  auto a = read({{"bones", {{"arm", {{"translate", json::array({{{"time", 0}, {"x", 5}, {"curve", "stepped"}},
                                                                 {{"time", 1}, {"x", 25}}})}}}}}});
  ASSERT_TRUE(a);
  const float setup = arm().data->x;
  // A linear key would already read 15 at 0.5 and almost 25 at 0.9999. The held value stays 5 over
  // the setup x until the next key's own time.
  for (float t : {0.0f, 0.5f, 0.9999f}) {
    a->apply(*skel, t);
    EXPECT_FLOAT_EQ(arm().x, setup + 5) << t;
  }
  a->apply(*skel, 1.0f);
  EXPECT_FLOAT_EQ(arm().x, setup + 25);
}

// Independent reference: sample the curve densely and read off y at x.
float bezier_reference(float c1x, float c1y, float c2x, float c2y, float x) {
  // The search starts from a distance of 2, more than two values within 0..1 can be apart, so the
  // first sample replaces it.
  float best_t = 0, best = 2;
  for (int i = 0; i <= 200000; ++i) {
    float t = i / 200000.0f, u = 1 - t;
    // The curve runs from (0,0) to (1,1). The first end point therefore adds nothing, and the last
    // adds t cubed.
    float bx = 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t;
    if (std::fabs(bx - x) < best) {
      best = std::fabs(bx - x);
      best_t = t;
    }
  }
  // The y is computed from the t whose x came closest, so the result is as fine as the 200000
  // steps and owes nothing to the code under test.
  float t = best_t, u = 1 - t;
  return 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t;
}

TEST_F(ClipTest, BezierKeyMidpoint) {
  struct Case {
    float c1x, c1y, c2x, c2y;
  };
  // The fourth curve has a control y of 1.04: only control x is bound to 0..1, while y may go past
  // the end value.
  const Case cases[] = {{0.25f, 0, 0.75f, 1}, {0, 0, 0.305f, 1}, {0.532f, 0, 0.385f, 1}, {0.382f, 0, 0.618f, 1.04f},
                        {0.466f, 0, 1, 1}};
  for (const auto& c : cases) {
    data->animations.clear();
    // The keys lie 2 seconds apart, so applying at 1.0 asks for the curve at x = 0.5, a different
    // thing from the time in seconds.
    auto a = read({{"bones", {{"arm", {{"translate", two_keys("x", 0, 100, 2, {c.c1x, c.c1y, c.c2x, c.c2y})}}}}}});
    ASSERT_TRUE(a);
    a->apply(*skel, 1.0f);
    // The keys go from 0 to 100, so the curve's y is scaled by 100 and the tolerance of 0.01 is
    // one ten-thousandth of the range.
    float expected = 100 * bezier_reference(c.c1x, c.c1y, c.c2x, c.c2y, 0.5f);
    EXPECT_NEAR(arm().x - arm().data->x, expected, 0.01) << c.c1x << "," << c.c2x;
  }
  // The symmetric ease passes exactly through the middle.
  EXPECT_NEAR(sk::Curve::bezier(0.25f, 0, 0.75f, 1).apply(0.5f), 0.5f, 1e-5);
}

TEST_F(ClipTest, BeforeTheFirstKeyTheBoneIsLeftAloneAndTheLastValueHolds) {
  auto a = read({{"bones", {{"arm", {{"rotate", json::array({{{"time", 0.5}, {"angle", 30}}, {{"time", 1}, {"angle", 60}}})}}}}}});
  ASSERT_TRUE(a);
  arm().rotation = 123;  // what a previous clip left
  // No key has been reached at 0.25, so the timeline writes nothing. It does not even go back to
  // the setup angle of 10, and the 123 stays.
  a->apply(*skel, 0.25f);
  EXPECT_FLOAT_EQ(arm().rotation, 123);
  // Past the last key the clip neither wraps nor stops posing: the arm gets 10 + 60 = 70.
  a->apply(*skel, 5.0f);
  EXPECT_FLOAT_EQ(arm().rotation, arm().data->rotation + 60);
}

TEST_F(ClipTest, ScaleKeysMultiplyTheSetupScale) {
  auto a = read({{"bones", {{"prop", {{"scale", json::array({{{"time", 0}, {"x", -1}, {"y", 0.5}},
                                                            {{"time", 1}, {"x", 1}}})}}}}}});
  ASSERT_TRUE(a);
  sk::Bone& prop = *skel->findBone("prop");
  // The prop is set up at scale 2 by 3, so the keys -1 and 0.5 give -2 and 1.5. Scale keys are
  // factors, where translation and rotation keys are added to the setup value.
  a->apply(*skel, 0);
  EXPECT_FLOAT_EQ(prop.scaleX, -2);  // mirrored
  EXPECT_FLOAT_EQ(prop.scaleY, 1.5f);
  a->apply(*skel, 1);
  EXPECT_FLOAT_EQ(prop.scaleX, 2);
  EXPECT_FLOAT_EQ(prop.scaleY, 0);  // a missing y collapses the bone
}

TEST_F(ClipTest, ReadingScaleAppliesToTranslationsAndSetupLengths) {
  auto quarter = read_figure(0.25f);
  ASSERT_TRUE(quarter);
  EXPECT_FLOAT_EQ(quarter->bones[quarter->findBone("body")].y, 25);
  EXPECT_FLOAT_EQ(quarter->bones[quarter->findBone("body")].length, 12.5f);
  // The clip reader has a scale of its own, so it has to be given the same 0.25 as the figure.
  // With another scale the key offsets and the setup positions would be in different units.
  sk::SkeletonJson r(0.25f);
  auto a = r.readAnimation(*quarter, {{"bones", {{"arm", {{"translate", two_keys("x", 0, 40)}}}}}}, "move");
  ASSERT_TRUE(a);
  // The fixture's skel was made from the full-size data, so the scaled clip needs a skeleton of
  // the scaled data.
  sk::Skeleton s(quarter);
  a->apply(s, 1);
  // Setup x 20 and key x 40 are both quartered: 5 + 10 = 15.
  EXPECT_FLOAT_EQ(s.findBone("arm")->x, 5 + 10);
  // Angles and scale factors are not lengths.
  EXPECT_FLOAT_EQ(quarter->bones[quarter->findBone("prop")].scaleX, 2);
}

TEST_F(ClipTest, FlipKeysHoldFromTheirTime) {
  // The first key has no x, which reads as not flipped.
  auto a = read({{"bones", {{"arm", {{"flipX", json::array({{{"time", 0}}, {{"time", 0.5}, {"x", true}}})}}}}}});
  ASSERT_TRUE(a);
  a->apply(*skel, 0.4f);
  EXPECT_FALSE(arm().flipX);
  // The flip is in force at exactly the key's time, as with stepped keys.
  a->apply(*skel, 0.5f);
  EXPECT_TRUE(arm().flipX);
}

TEST_F(ClipTest, SlotColourAndAttachmentTimelines) {
  auto a = read({{"slots", {{"body", {{"color", json::array({{{"time", 0}, {"color", "ffffffff"}},
                                                              {{"time", 1}, {"color", "ff000000"}}})}}},
                            {"arm", {{"attachment", json::array({{{"time", 0}, {"name", "arm_up"}}, {{"time", 1}}})}}}}}});
  ASSERT_TRUE(a);
  sk::Slot& body = *skel->findSlot("body");
  sk::Slot& armslot = *skel->findSlot("arm");
  // Colours are red, green, blue, alpha in hex pairs. Red is ff in both keys and stays 1, while
  // green and alpha run from 1 to 0 and are 0.5 halfway.
  a->apply(*skel, 0.5f);
  EXPECT_FLOAT_EQ(body.color.r, 1);
  EXPECT_NEAR(body.color.g, 0.5f, 1e-6);
  EXPECT_NEAR(body.color.a, 0.5f, 1e-6);
  // Attachments cannot be blended, so the name from time 0 still holds between the keys.
  ASSERT_TRUE(armslot.attachment);
  EXPECT_EQ(armslot.attachmentName, "arm_up");
  a->apply(*skel, 1);
  EXPECT_FALSE(armslot.attachment);  // a key without a name empties the slot
}

TEST_F(ClipTest, DrawOrderOffsetsMoveSlotsAndAKeyWithoutOffsetsRestoresSetup) {
  auto a = read({{"draworder", json::array({{{"time", 0}, {"offsets", json::array({{{"slot", "body"}, {"offset", 2}}})}},
                                            {{"time", 1}}})}});
  ASSERT_TRUE(a);
  // Reads the slots anew at each call, so one lambda serves both poses.
  auto names = [&] {
    std::vector<std::string> v;
    for (auto* s : skel->drawOrder) v.push_back(s->data->name);
    return v;
  };
  // Setup order is body, arm, hat, head_box. Body stands at index 0 and an offset of 2 puts it at
  // index 2, while the slots without an offset keep their order around it.
  a->apply(*skel, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"arm", "hat", "body", "head_box"}));
  // Offsets count from the setup order, so the bare key undoes the move instead of carrying on
  // from the previous key.
  a->apply(*skel, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"body", "arm", "hat", "head_box"}));
}

TEST_F(ClipTest, IkTimelineSetsMixAndBend) {
  auto a = read({{"ik", {{"reach", json::array({{{"time", 0}, {"mix", 0}}, {{"time", 1}, {"bendPositive", false}}})}}}});
  ASSERT_TRUE(a);
  // Mix blends from 0 to 1 and is 0.5 here. The bend side is a switch: the first key, without the
  // field, reads as positive and holds until time 1.
  a->apply(*skel, 0.5f);
  EXPECT_FLOAT_EQ(skel->findIk("reach")->mix, 0.5f);
  EXPECT_TRUE(skel->findIk("reach")->bendPositive);
  a->apply(*skel, 1);
  EXPECT_FLOAT_EQ(skel->findIk("reach")->mix, 1);  // missing mix reads as 1
  EXPECT_FALSE(skel->findIk("reach")->bendPositive);
}

TEST_F(ClipTest, EventsTakeDeclaredDefaultsUnlessOverriddenAndCountTowardsTheDuration) {
  auto a = read({{"bones", {{"arm", {{"rotate", two_keys("angle", 0, 10, 1)}}}}},
                 {"events", json::array({{{"time", 0}, {"name", "step"}},
                                         {{"time", 1.5}, {"name", "sound"}, {"int", 7}, {"string", "purr"}}})}});
  ASSERT_TRUE(a);
  // The rotation ends at 1, so the 1.5 can only come from the later event.
  EXPECT_FLOAT_EQ(a->duration(), 1.5f);
  std::vector<sk::Event> ev;
  // The range starts below zero so that the event at time 0 lies inside it, whether or not the
  // lower bound itself counts.
  a->events_between(-1, 2, false, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].name(), "step");
  // The key for "step" has no int, so the 1 comes from the figure's declaration. For "sound" the
  // key's "purr" replaces the declared "meow".
  EXPECT_EQ(ev[0].intValue, 1);
  EXPECT_EQ(ev[1].intValue, 7);
  EXPECT_EQ(ev[1].stringValue, "purr");
}

TEST_F(ClipTest, ClipWithoutKeysLastsZero) {
  auto a = read(json::object());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->duration(), 0);
}

TEST_F(ClipTest, ClipsAreAppendedInLoadOrderAndReadingTwiceGivesTheSameClip) {
  json clip = {{"bones", {{"arm", {{"rotate", two_keys("angle", 0, 90)}}}}}};
  // The returned pointers can be dropped because data keeps the clips it was given.
  read(clip, "a");
  read(clip, "b");
  ASSERT_EQ(data->animations.size(), 2u);
  EXPECT_EQ(data->animations[0]->name(), "a");
  EXPECT_EQ(data->findAnimation("b"), data->animations[1]);
  auto again = read(clip, "a2");
  again->apply(*skel, 0.3f);
  float r1 = arm().rotation;
  // Applying sets the angle from the setup pose and does not add to the current one. Both runs
  // therefore give 10 + 27 = 37, with no reset between them.
  data->findAnimation("a")->apply(*skel, 0.3f);
  EXPECT_FLOAT_EQ(arm().rotation, r1);
}

// Clips that name what the skeleton lacks are refused whole, with a line
// that names the missing item.
TEST_F(ClipTest, BadClipsAreRefusedWithAClearLine) {
  struct Case {
    json clip;
    const char* line;
  };
  // Apart from the one fault each clip is well formed, so the line logged must come from that
  // fault. The draw-order case spells its key "drawOrder" where an earlier test has "draworder";
  // both spellings are read.
  const Case cases[] = {
      {{{"bones", {{"nose", {{"rotate", two_keys("angle", 0, 1)}}}}}}, "bone not found: nose"},
      {{{"slots", {{"tail", {{"color", json::array({{{"time", 0}, {"color", "ffffffff"}}})}}}}}}, "slot not found: tail"},
      {{{"ik", {{"grab", json::array({{{"time", 0}}})}}}}, "ik constraint not found: grab"},
      {{{"events", json::array({{{"time", 0}, {"name", "bark"}}})}}, "event not declared: bark"},
      {{{"bones", {{"arm", {{"shear", two_keys("x", 0, 1)}}}}}}, "unknown timeline type 'shear'"},
      {{{"drawOrder", json::array({{{"time", 0}, {"offsets", json::array({{{"slot", "cape"}, {"offset", 1}}})}}})}},
       "draw-order slot not found: cape"},
      {{{"bones", {{"arm", {{"rotate", json::array({{{"time", "soon"}}})}}}}}}, "'time' is not a number"},
      {{{"bones", {{"arm", {{"rotate", json::array({{{"time", 0}, {"curve", "wobbly"}}})}}}}}}, "unknown curve 'wobbly'"},
  };
  for (const auto& c : cases) {
    // Without this, a line left by an earlier case could satisfy the check below.
    platform::log::clear();
    // A refused clip must leave no half-read entry behind, hence the count before and after.
    std::size_t before = data->animations.size();
    EXPECT_FALSE(read(c.clip, "bad")) << c.line;
    EXPECT_EQ(data->animations.size(), before);
    EXPECT_TRUE(platform::log::contains(c.line)) << c.line;
  }
}

TEST_F(ClipTest, CurveControlXOutsideZeroToOneIsClampedAndReported) {
  platform::log::clear();
  // The control x values 1.6 and -0.4 become 1 and 0. With both inside 0..1 the curve's x never
  // runs backwards, so each time has a single value.
  auto a = read({{"bones", {{"arm", {{"translate", two_keys("x", 0, 100, 1, {1.6, 0.2, -0.4, 1})}}}}}});
  ASSERT_TRUE(a);
  EXPECT_TRUE(platform::log::contains("clamped to 0..1"));
  // Still a function of time: moving forward never jumps back.
  float prev = -1e9f;
  for (int i = 0; i <= 100; ++i) {
    a->apply(*skel, i / 100.0f);
    float v = arm().x - arm().data->x;
    EXPECT_TRUE(std::isfinite(v));
    // The small allowance covers rounding only; a real step back would be larger.
    EXPECT_GE(v, prev - 1e-3f) << i;
    prev = v;
  }
  // The last round of the loop applied time 1, so prev now holds the final key's value.
  EXPECT_FLOAT_EQ(prev, 100);
}

TEST(SkeletonReader, MalformedDataGivesNothingAndALine) {
  sk::SkeletonJson reader(1);
  struct Case {
    std::string text;
    const char* line;
  };
  // The cases go in as text, since the first is cut short and could not be held as a parsed value.
  // The last one is valid JSON but has a list at the top.
  const Case cases[] = {
      {"{ \"bones\": [ {\"name\": \"root\"} ", "not valid JSON"},
      {R"({"bones": [{"name": "a", "parent": "nobody"}]})", "parent bone not found: nobody"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "slot bone not found: b"},
      {R"({"bones": {"name": "a"}})", "bones is not a list"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "bad colour 'red'"},
      {R"([1, 2, 3])", "skeleton data is not a record"},
  };
  for (const auto& c : cases) {
    platform::log::clear();
    EXPECT_FALSE(reader.readSkeletonDataText(c.text, "broken")) << c.text;
    EXPECT_TRUE(platform::log::contains(c.line)) << c.line;
  }
}

TEST(SkeletonReader, FindsBySlotSkinAnimationName) {
  auto d = read_figure();
  ASSERT_TRUE(d);
  // Indices count from 0 in the order of the data: root, body, arm, hand. A name that is not there
  // gives -1, so 0 is a hit and must not be tested as false.
  EXPECT_EQ(d->findBone("hand"), 3);
  EXPECT_EQ(d->findSlot("hat"), 2);
  EXPECT_EQ(d->findSlot("nope"), -1);
  ASSERT_TRUE(d->findSkin("red"));
  EXPECT_EQ(d->defaultSkin, d->findSkin("default"));
  EXPECT_FALSE(d->findAnimation("walk"));
  auto box = d->defaultSkin->getAttachment(d->findSlot("head_box"), "head");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->type, sk::AttachmentType::BoundingBox);
  // The skin files this picture under "body" in slot 0, while the attachment's own name is
  // "body_red". Lookups go by the filed name.
  EXPECT_EQ(d->findSkin("red")->getAttachment(0, "body")->name, "body_red");
}

}  // namespace
