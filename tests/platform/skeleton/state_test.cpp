// Tracks, queues, listeners and their timing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"

using namespace skeleton_test;

namespace {

// Each test gets a fresh fixture, and the members are built in the order they are declared: skel
// and sdata take data, and state takes sdata, so moving one of them up would hand an empty pointer
// to the next. The clips themselves are added later, in SetUp, to the same shared data.
class StateTest : public ::testing::Test {
 protected:
  sk::SkeletonDataPtr data = read_figure();
  sk::Skeleton skel{data};
  std::shared_ptr<sk::AnimationStateData> sdata = std::make_shared<sk::AnimationStateData>(data);
  sk::AnimationState state{sdata};
  std::vector<std::string> log;  // "start 0 a", "end 0 a", "complete 0 a 1", "event 0 step"

  void SetUp() override {
    sk::SkeletonJson r(1);
    // "a": 1 s with an event at its start and one at its end.
    r.readAnimation(*data,
                    {{"bones", {{"arm", {{"rotate", two_keys("angle", 0, 90, 1)}}}}},
                     {"events", json::array({{{"time", 0}, {"name", "step"}}, {{"time", 1}, {"name", "end"}}})}},
                    "a");
    r.readAnimation(*data, {{"bones", {{"arm", {{"translate", two_keys("x", 0, 10, 0.5f)}}}}}}, "b");
    r.readAnimation(*data, {{"bones", {{"hand", {{"rotate", two_keys("angle", 0, 30, 2)}}}}}}, "c");
    r.readAnimation(*data, json::object(), "empty");
    // The listeners ask for the clip name while they run, so a logged name is that of the entry
    // current at that moment. "end 0 a" therefore also shows that "a" had not yet been replaced
    // when its end was raised.
    state.onStart = [this](int t) { log.push_back("start " + std::to_string(t) + " " + name(t)); };
    state.onEnd = [this](int t) { log.push_back("end " + std::to_string(t) + " " + name(t)); };
    state.onComplete = [this](int t, int n) {
      log.push_back("complete " + std::to_string(t) + " " + name(t) + " " + std::to_string(n));
    };
    state.onEvent = [this](int t, const sk::Event& e) { log.push_back("event " + std::to_string(t) + " " + e.name()); };
  }

  std::string name(int t) {
    auto e = state.getCurrent(t);
    // An empty track gives "-", so a listener firing with no current entry shows up in the log
    // instead of crashing the test.
    return e ? e->name() : "-";
  }

  // Time moves first and the pose and key events follow in apply. frame(0) thus applies the clip
  // at its present time, which is how the tests reach keys at time 0.
  void frame(float dt) {
    state.update(dt);
    state.apply(skel);
  }

  int count(const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

TEST_F(StateTest, EventAtZeroOnTheFirstFrameAndAtTheEndOnTheLastFrame) {
  state.setAnimationByName(0, "a", false);
  frame(0);
  EXPECT_EQ(count("event 0 step"), 1);
  EXPECT_EQ(count("event 0 end"), 0);
  frame(0.5f);
  EXPECT_EQ(count("event 0 end"), 0);
  frame(0.5f);  // reaches 1.0 exactly: the last frame
  EXPECT_EQ(count("event 0 end"), 1);
  EXPECT_EQ(count("complete 0 a 1"), 1);
  // Two more frames past the end show that a finished clip does not raise its events again.
  frame(0.5f);
  frame(0.5f);
  EXPECT_EQ(count("event 0 step"), 1);
  EXPECT_EQ(count("event 0 end"), 1);
}

TEST_F(StateTest, LoopingClipRaisesItsEventsOnEveryPass) {
  state.setAnimationByName(0, "a", true);
  // 0.125 has an exact binary form, so 24 steps add up to exactly 3.0 and land on the pass
  // boundaries. The last step ends pass 2 and also opens pass 3, hence four "step" events against
  // three "end" events.
  for (int i = 0; i < 24; ++i) frame(0.125f);  // 3.0 s, 3 passes complete
  EXPECT_EQ(count("event 0 step"), 3 + 1);    // pass starts 0, 1, 2 and 3
  EXPECT_EQ(count("event 0 end"), 3);
  EXPECT_EQ(count("complete 0 a 1"), 1);
  EXPECT_EQ(count("complete 0 a 3"), 1);
  // One big step over two passes raises each pass's events.
  log.clear();
  // The step runs from 3.0 to 5.0. The start at 3.0 was already raised, which leaves the starts at
  // 4.0 and 5.0 and the ends at the same two times.
  frame(2.0f);
  EXPECT_EQ(count("event 0 step"), 2);
  EXPECT_EQ(count("event 0 end"), 2);
}

// When does "b" start, measured on the clock, for "b" queued behind "a"?
struct DelayCase {
  const char* what;
  std::optional<float> delay;
  float starts_at;
};

TEST_F(StateTest, QueuedClipDelayRule) {
  // A missing or zero delay means the end of "a" at 1.0, a negative one counts back from that end
  // (1.0 - 0.25 = 0.75), and a positive one counts from the start of "a", even when it lies beyond
  // its end.
  const DelayCase cases[] = {{"missing", std::nullopt, 1.0f},
                             {"zero", 0.0f, 1.0f},
                             {"negative", -0.25f, 0.75f},
                             {"positive: after the start of the clip before", 0.4f, 0.4f},
                             {"positive beyond the end", 1.5f, 1.5f}};
  for (const auto& c : cases) {
    // Without this, the "b" left playing by the previous case would still hold the track.
    state.clearTracks();
    state.setAnimationByName(0, "a", false);
    auto b = c.delay ? state.addAnimationByName(0, "b", false, *c.delay) : state.addAnimationByName(0, "b", false);
    ASSERT_TRUE(b);
    float clock = 0;
    frame(0);
    // The limit of 5 s lets a clip that never starts fail the assertion below instead of looping
    // forever.
    while (state.getCurrent(0) != b && clock < 5) {
      clock += 1.0f / 30;
      frame(1.0f / 30);
    }
    ASSERT_EQ(state.getCurrent(0), b) << c.what;
    // b's clip time runs from the moment it was due, not from the switch.
    EXPECT_NEAR(clock - b->time, c.starts_at, 1e-4) << c.what;
  }
}

TEST_F(StateTest, DelayOfAClipQueuedBehindAQueuedClipCountsInThatClip) {
  state.setAnimationByName(0, "a", false);
  state.addAnimationByName(0, "b", false);
  auto c = state.addAnimationByName(0, "c", false, -0.25f);
  // The negative delay is resolved when the clip is queued, against the clip directly before it
  // and not the one playing: 0.5 - 0.25 = 0.25, counted from the start of "b".
  EXPECT_FLOAT_EQ(c->delay, 0.25f);  // b lasts 0.5 s
}

TEST_F(StateTest, EndIsRaisedWhenReplacedClearedOrAtTheNaturalEndWithNothingQueued) {
  auto a = state.setAnimationByName(0, "a", true);
  std::shared_ptr<sk::TrackEntry> current_during_end;
  // This replaces the fixture's listener, so end lines here carry no track number, while start
  // lines still come from the fixture as "start 0 b".
  state.onEnd = [&](int t) {
    current_during_end = state.getCurrent(t);
    log.push_back("end " + name(t));
  };
  state.setAnimationByName(0, "b", false);
  EXPECT_EQ(current_during_end, a);  // still current while it ends
  // The start being the last line shows that the end of the old clip is raised before the start of
  // the new one.
  EXPECT_EQ(log.back(), "start 0 b");
  EXPECT_EQ(count("end a"), 1);

  state.clearTrack(0);
  EXPECT_EQ(count("end b"), 1);
  EXPECT_FALSE(state.getCurrent(0));

  state.setAnimationByName(0, "b", false);
  // 2 s of frames take the 0.5 s clip well past its end, and with nothing queued the track empties
  // by itself.
  for (int i = 0; i < 20; ++i) frame(0.1f);
  EXPECT_EQ(count("end b"), 2);
  EXPECT_FALSE(state.getCurrent(0));  // the track emptied; the last pose stays
  // Translate keys are offsets from the setup position, so the last key of 10 reads as the setup x
  // plus 10.
  EXPECT_NEAR(skel.findBone("arm")->x, skel.findBone("arm")->data->x + 10, 1e-5);
  state.clearTrack(0);  // nothing left to end
  EXPECT_EQ(count("end b"), 2);
}

TEST_F(StateTest, QueuedClipFollowsAfterTheLastFrameOfTheClipBefore) {
  state.setAnimationByName(0, "a", false);
  state.addAnimationByName(0, "b", false);
  // The 2.0 s cover "a" up to 1.0 and "b" up to 1.5. Comparing the whole log checks the order as
  // well as the absence of extra or repeated calls.
  for (int i = 0; i < 16; ++i) frame(0.125f);
  std::vector<std::string> expect{"start 0 a",     "event 0 step", "event 0 end", "complete 0 a 1",
                                  "end 0 a",       "start 0 b",    "complete 0 b 1", "end 0 b"};
  EXPECT_EQ(log, expect);
}

TEST_F(StateTest, ClipWithoutKeysEndsOnTheNextFramePlayedOnceAndNeverCompletesAsALoop) {
  state.setAnimationByName(0, "empty", false);
  frame(1.0f / 30);
  frame(1.0f / 30);
  EXPECT_EQ(count("end 0 empty"), 1);
  log.clear();
  // A clip of zero length has no pass to count. Looped, it neither completes nor ends, so ten
  // frames leave just the start in the log.
  state.setAnimationByName(0, "empty", true);
  for (int i = 0; i < 10; ++i) frame(0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"start 0 empty"});
}

TEST_F(StateTest, MissingClipPlaysNothingAndSaysSo) {
  auto a = state.setAnimationByName(0, "a", true);
  // Clearing the log first ties the message checked below to these two calls. A failed lookup must
  // leave the track as it was, with "a" still current and not ended.
  platform::log::clear();
  EXPECT_FALSE(state.setAnimationByName(0, "flying", false));
  EXPECT_FALSE(state.addAnimationByName(0, "flying", false));
  EXPECT_TRUE(platform::log::contains("animation not found: flying"));
  EXPECT_EQ(state.getCurrent(0), a);
  EXPECT_EQ(count("end 0 a"), 0);
}

TEST_F(StateTest, MissingClipHookMayLoadItOnDemand) {
  int asked = 0;
  // Returning true tells the state to look the name up again after the hook has added the clip.
  // Returning false lets the request fail with an empty entry.
  state.on_missing_animation = [&](std::string_view name) {
    ++asked;
    if (name != "late") return false;
    sk::SkeletonJson(1).readAnimation(*data, {{"bones", {{"arm", {{"rotate", two_keys("angle", 0, 5)}}}}}}, "late");
    return true;
  };
  auto e = state.setAnimationByName(0, "late", false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name(), "late");
  EXPECT_FALSE(state.setAnimationByName(0, "never", false));
  state.setAnimationByName(0, "late", false);
  // One call for the first "late" and one for "never". The second request for "late" finds the
  // clip already loaded and does not ask.
  EXPECT_EQ(asked, 2);
}

TEST_F(StateTest, RemovedClipStaysAliveWhileAnEntryPlaysIt) {
  auto e = state.setAnimationByName(0, "c", false);
  // The weak pointer watches the clip without keeping it alive. Once the data's list is cleared
  // and e is reset, the entry on the track is what still owns it, so clearing the track must free
  // it.
  std::weak_ptr<sk::Animation> weak = e->animation;
  data->animations.clear();
  e.reset();
  frame(1.0f);
  ASSERT_FALSE(weak.expired());
  EXPECT_NEAR(skel.findBone("hand")->rotation, 15, 1e-4);
  state.clearTrack(0);
  EXPECT_TRUE(weak.expired());
}

TEST_F(StateTest, ListenersMaySetAndQueueOnTheSameState) {
  // The end of "b" starts "c" and queues "a": the listener's request wins.
  state.onEnd = [&](int t) {
    if (name(t) == "b") {
      state.setAnimationByName(t, "c", false);
      state.addAnimationByName(t, "a", false);
    }
  };
  state.setAnimationByName(0, "b", false);
  // 0.7 s pass the 0.5 s end of "b" but stay within the 2 s of "c", so "c" is still playing with
  // "a" waiting behind it.
  for (int i = 0; i < 7; ++i) frame(0.1f);
  ASSERT_TRUE(state.getCurrent(0));
  EXPECT_EQ(state.getCurrent(0)->name(), "c");
  ASSERT_TRUE(state.getCurrent(0)->next);
  EXPECT_EQ(state.getCurrent(0)->next->name(), "a");

  // An event listener replacing the clip mid-apply.
  state.onEvent = [&](int t, const sk::Event& e) {
    if (e.name() == "step") state.setAnimationByName(t, "b", true);
  };
  // The key at time 0 fires during apply, and its listener swaps the entry being applied. "b"
  // loops and has no events, so it stays current on the next frame without triggering the listener
  // again.
  state.setAnimationByName(0, "a", false);
  frame(0.1f);
  EXPECT_EQ(name(0), "b");
  frame(0.1f);
  EXPECT_EQ(name(0), "b");
}

TEST_F(StateTest, EntryFieldsTimeScaleAndSetTime) {
  auto e = state.setAnimationByName(0, "c", true);
  e->fields["anim_name"] = "idle";
  int called = 0;
  e->hooks["anim_callback"] = [&] { ++called; };
  EXPECT_EQ(state.getCurrent(0)->fields["anim_name"], "idle");
  EXPECT_FLOAT_EQ(e->endTime, 2);
  EXPECT_TRUE(e->loop);
  e->timeScale = 2;
  state.timeScale = 0.5f;
  frame(1);
  // Both scales multiply the frame time: 1 * 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(e->time, 1);
  state.getCurrent(0)->hooks["anim_callback"]();
  EXPECT_EQ(called, 1);

  // Jumping ahead raises keys from there on only.
  auto a = state.setAnimationByName(1, "a", false);
  // Starting from 0.5 passes over the key at 0. The later jump to 1.0 lands on the end key, which
  // still counts as ahead and is raised even with a frame of no length.
  a->setTime(0.5f);
  frame(0);
  EXPECT_EQ(count("event 1 step"), 0);
  a->setTime(1.0f);
  frame(0);
  EXPECT_EQ(count("event 1 end"), 1);
}

TEST_F(StateTest, MixBlendsFromTheClipBefore) {
  // A mix belongs to an ordered pair: setting "b" to "a" leaves "a" to "b" at 0.
  sdata->setMix("b", "a", 0.4f);
  EXPECT_FLOAT_EQ(sdata->getMix("b", "a"), 0.4f);
  EXPECT_FLOAT_EQ(sdata->getMix("a", "b"), 0);
  sk::SkeletonJson r(1);
  r.readAnimation(*data, {{"bones", {{"arm", {{"rotate", json::array({{{"time", 0}, {"angle", 40}}})}}}}}}, "hold40");
  r.readAnimation(*data, {{"bones", {{"arm", {{"rotate", json::array({{{"time", 0}, {"angle", 80}}})}}}}}}, "hold80");
  sdata->setMix("hold40", "hold80", 0.4f);
  // The clip has a single key at 0 and so no length. Looping keeps it on the track until it is
  // replaced.
  state.setAnimationByName(0, "hold40", true);
  frame(0);
  state.setAnimationByName(0, "hold80", true);
  frame(0.2f);  // halfway through the mix
  float setup = skel.findBone("arm")->data->rotation;
  // 0.2 s of the 0.4 s mix is a weight of one half: 40 + (80 - 40) * 0.5 = 60. After 0.5 s the mix
  // is over and the full 80 applies.
  EXPECT_NEAR(skel.findBone("arm")->rotation, setup + 60, 1e-3);
  frame(0.3f);
  EXPECT_NEAR(skel.findBone("arm")->rotation, setup + 80, 1e-3);
}

TEST_F(StateTest, TracksAreIndependent) {
  state.setAnimationByName(0, "a", true);
  state.setAnimationByName(2, "c", true);
  frame(0.5f);
  // The count follows the highest track used, 2, so the unused track 1 is included although it has
  // no entry.
  EXPECT_EQ(state.trackCount(), 3);
  EXPECT_FALSE(state.getCurrent(1));
  EXPECT_NEAR(skel.findBone("hand")->rotation, 7.5f, 1e-4);
  EXPECT_NEAR(skel.findBone("arm")->rotation, 10 + 45, 1e-4);
  state.clearTrack(0);
  EXPECT_EQ(name(2), "c");
}

}  // namespace
