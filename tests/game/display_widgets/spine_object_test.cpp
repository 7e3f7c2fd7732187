/*
 * Checks the skeleton object from loading to destroy: clips read when needed, the timing of drawn
 * frames, callbacks, skins and failed data. Most tests make a figure, start it, advance the clock
 * and count on_enterFrame calls or read track 0. Figures share their skeleton data but must keep
 * their own skins. Hooks refer to locals of a test, and the fixture clears those on the objects
 * before they are destroyed.
 */
#include "spine_fixture.hpp"

#include "game/display/host.hpp"
#include "platform/display/stage.hpp"

namespace {

using lib_object_spine::Params;

std::vector<std::string> loaded(const lib_object_spine::SpineObject& o) {
  std::vector<std::string> out;
  for (auto& a : o.skeleton->data()->animations) out.push_back(a->name());
  return out;
}

float body_rotation(const lib_object_spine::SpineObject& o) { return o.skeleton->findBone("body")->rotation; }

TEST_F(SpineTest, AtMostThreeClipsAreHeldAndADroppedOneIsReadAgain) {
  auto o = make(figure());
  for (const char* c : {"c1", "c2", "c3", "c4"}) o->setAnimationByName(1, c, false);
  // The oldest clip leaves first: c4 pushes out c1, and reading c1 again then pushes out c2.
  EXPECT_EQ(loaded(*o), (std::vector<std::string>{"c2", "c3", "c4"}));
  o->setAnimationByName(1, "c1", false);
  EXPECT_EQ(loaded(*o), (std::vector<std::string>{"c3", "c4", "c1"}));
}

TEST_F(SpineTest, AClipDroppedWhileItPlaysKeepsPlaying) {
  auto o = make(figure());
  o->start(true);
  o->setAnimationByName(0, "c1", true);
  h->advance(250);
  // Three further clips push c1 off the list while track 0 is still using it, so the track must
  // not depend on the list to keep its clip.
  for (const char* c : {"c2", "c3", "c4"}) o->load_animation(c);
  ASSERT_EQ(loaded(*o), (std::vector<std::string>{"c2", "c3", "c4"}));
  float before = body_rotation(*o);
  h->advance(250);
  EXPECT_EQ(track0(*o), "c1");
  EXPECT_GT(body_rotation(*o), before);
}

TEST_F(SpineTest, AMissingClipIsReportedAndPlaysNothing) {
  auto o = make(figure());
  std::vector<std::string> reports;
  display_host::host().unhandled_error = [&](const nlohmann::json& e) {
    reports.push_back(e.value("errorMessage", ""));
    return true;
  };
  o->setAnimationByName(0, "nope", true);
  EXPECT_TRUE(platform::log::contains("ERROR: clip not found or unreadable: nope"));
  ASSERT_EQ(reports.size(), 1u) << "a missing clip goes to the error reports";
  EXPECT_NE(reports[0].find("nope"), std::string::npos);
  // The host outlives this test while reports does not, so the handler has to be taken off.
  display_host::host().unhandled_error = nullptr;
  EXPECT_EQ(o->get_animation_data(0), std::nullopt);
  o->start(true);
  h->frames(3);  // nothing to play, nothing breaks
}

TEST_F(SpineTest, SkeletonDataThatFailsToReadLeavesAnObjectWithoutAFigure) {
  // The first cannot be parsed, the second has the wrong shape and the third does not exist. The
  // calls after create must cope with a missing skeleton.
  for (const char* file : {"garbage.json", "broken.json", "missing.json"}) {
    SCOPED_TRACE(file);
    auto p = figure();
    p.json_filename = file;
    auto o = make(p, false);
    EXPECT_FALSE(o->create());
    EXPECT_TRUE(platform::log::contains(std::string("ERROR: skeleton data could not be read: ") + file));
    EXPECT_EQ(o->skeleton, nullptr);
    o->setAnimationByName(0, "c1", false);
    o->set_skin("a");
    o->start(true);
    h->frames(2);
    EXPECT_EQ(o->get_animation_data(), std::nullopt);
  }
}

TEST_F(SpineTest, SkeletonDataFromATableOrAModule) {
  auto p = figure();
  p.use_spine_table = true;
  p.spine_data = skeleton_record();
  EXPECT_NE(make(p)->skeleton, nullptr);
  p.spine_data = skeleton_record().dump();
  EXPECT_NE(make(p)->skeleton, nullptr);
  // Without data in spine_data the file name is used, here with no extension. make takes its own
  // copy of p, so p can be changed between calls.
  p.spine_data = nullptr;
  p.json_filename = "figure";
  EXPECT_NE(make(p)->skeleton, nullptr);
}

TEST_F(SpineTest, FirstFrameByRefreshDelay) {
  struct Case {
    double delay;
    bool at_create, at_100, at_250;
  };
  // A delay of 0 draws within create, 200 draws between the looks at 100 and 250 ms, and -1 draws
  // nothing by itself. An image that is still null means not drawn.
  for (const Case& c : {Case{0, true, true, true}, Case{200, false, false, true}, Case{-1, false, false, false}}) {
    SCOPED_TRACE(c.delay);
    auto p = figure();
    p.initital_frame_refresh_delay = c.delay;
    auto o = make(p);
    auto drawn = [&] { return o->skeleton->images()[0] != nullptr; };
    EXPECT_EQ(drawn(), c.at_create);
    h->advance(100);
    EXPECT_EQ(drawn(), c.at_100);
    h->advance(150);
    EXPECT_EQ(drawn(), c.at_250);
  }
}

TEST_F(SpineTest, RefreshFrameDrawsEarlyAndCancelsTheDelayedFrame) {
  auto p = figure();
  p.initital_frame_refresh_delay = 200;
  auto o = make(p);
  int frames = 0;
  o->on_enterFrame = [&](const Json&) { ++frames; };
  o->refresh_frame();
  EXPECT_EQ(frames, 1);
  // Well past the delay of 200 ms, so a delayed frame that was not cancelled would make it 2.
  h->advance(400);
  EXPECT_EQ(frames, 1);
}

TEST_F(SpineTest, OffScreenFiguresSkipTheirUpdatesAndCatchUpWhenBack) {
  auto o = make(figure());
  int frames = 0;
  o->on_enterFrame = [&](const Json&) { ++frames; };
  o->setAnimationByName(0, "c1", true);
  o->start(true);
  h->advance(100);
  int on_screen = frames;
  EXPECT_GT(on_screen, 0);
  // c1 lasts one second and has run about 0.1 s here, so with the 0.5 s away it stays below its
  // end and the loop does not hide the sum.
  double t0 = o->get_animation_data()->time;
  o->x = -5000;
  h->advance(500);
  EXPECT_EQ(frames, on_screen);
  o->refresh_skin();  // follows the check: still nothing
  EXPECT_EQ(frames, on_screen);
  o->refresh_frame();  // draws whatever the check says
  EXPECT_EQ(frames, on_screen + 1);
  o->x = 100;
  h->frames(1);
  EXPECT_NEAR(o->get_animation_data()->time, t0 + 0.5 + 2 / 60.0, 0.02);  // the whole time away at once

  o->set_offscreen_check();  // no argument: off
  EXPECT_FALSE(o->offscreen_check());
  o->x = -5000;
  int before = frames;
  h->frames(2);
  EXPECT_EQ(frames, before + 2);
}

TEST_F(SpineTest, StartingTwiceGivesOneUpdateAFrame) {
  auto o = make(figure());
  int frames = 0;
  std::vector<bool> starts;
  o->on_enterFrame = [&](const Json&) { ++frames; };
  o->on_start = [&](bool on) { starts.push_back(on); };
  o->start(true);
  // The second start tells on_start again but must not add a second update, which would give 6
  // calls in three frames.
  o->start(true);
  h->frames(3);
  EXPECT_EQ(frames, 3);
  o->start(false);
  h->frames(3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(starts, (std::vector<bool>{true, true, false}));
}

TEST_F(SpineTest, SpineSpeedSlowsTheClips) {
  auto p = figure();
  p.spine_speed = 2000;
  auto o = make(p);
  o->setAnimationByName(0, "c1", true);
  o->start(true);
  h->frames(1);
  h->advance(1000);
  // spine_speed is the real time in milliseconds for one second of a clip: 1000 / 2000 = 0.5.
  EXPECT_NEAR(o->get_animation_data()->time, 0.5, 0.01);
}

TEST_F(SpineTest, TrackDataAndTimeScales) {
  auto o = make(figure());
  o->setAnimationByName(0, "c1", false);
  auto d = o->get_animation_data(0);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->anim_name, "c1");
  EXPECT_DOUBLE_EQ(d->duration, 1);
  EXPECT_EQ(o->get_animation_data(1), std::nullopt);
  // With a track number the factor goes to that track alone; without one it goes to the whole
  // state, and with no arguments the state returns to 1.
  o->set_animation_timescale(3, 0);
  EXPECT_FLOAT_EQ(o->state->getCurrent(0)->timeScale, 3);
  o->set_animation_timescale(0.5);
  EXPECT_FLOAT_EQ(o->state->timeScale, 0.5);
  o->set_animation_timescale();
  EXPECT_FLOAT_EQ(o->state->timeScale, 1);
}

TEST_F(SpineTest, StateCallbacksReachTheOwnersHookAndEventsPlaySounds) {
  auto p = figure();
  p.play_event_sounds = true;
  auto o = make(p);
  std::vector<std::string> phases;
  Json last_event;
  o->on_spine_event = [&](const Json& e) {
    phases.push_back(e["phase"].get<std::string>() + std::to_string(e["trackIndex"].get<int>()));
    if (e["phase"] == "onEvent") last_event = e;
  };
  std::vector<std::string> sounds;
  lib_object_spine::play_event_sound = [&](const std::string& n) { sounds.push_back(n); };
  bool allow = false;
  // The condition is asked when the event comes, so changing allow between two runs is enough.
  o->play_spine_event_sound_condition = [&] { return allow; };
  o->setAnimationByName(0, "c5", false);
  o->start(true);
  h->advance(700);
  EXPECT_EQ(last_event["event_name"], "step");
  EXPECT_TRUE(sounds.empty());  // the condition said no
  allow = true;
  o->setAnimationByName(0, "c5", false);
  h->advance(1400);
  EXPECT_EQ(sounds, (std::vector<std::string>{"step"}));
  // The first run was replaced at 700 ms, after its event but before its end, so it has onEnd and
  // no onComplete. The second ran its full second and has both.
  EXPECT_EQ(phases, (std::vector<std::string>{"onStart0", "onEvent0", "onEnd0", "onStart0", "onEvent0",
                                              "onComplete0", "onEnd0"}));
  // This hook belongs to the library and not to an object, so the fixture does not clear it, and
  // sounds is about to go.
  lib_object_spine::play_event_sound = nullptr;
}

// --- skins -----------------------------------------------------------------------------

std::string attachment_of(const lib_object_spine::SpineObject& o, const char* slot) {
  for (auto& s : o.skeleton->slots)
    if (s.data->name == slot) return s.attachment ? s.attachment->name : "";
  // An unknown slot gives "?" and an empty one "", so a misspelt name cannot pass for an empty
  // slot.
  return "?";
}

TEST_F(SpineTest, SkinsCombineInListOrderAndUnknownNamesAreSkipped) {
  struct Case {
    Json skin;
    const char* skin_name;
    const char* body;
  };
  // Later skins win, so a then b gives body_b and b then a gives body_a, with the null in the list
  // passed over. With x and y nothing is found, and the slot falls back to the default skin
  // although the name is still "combined_skin".
  for (const Case& c : {Case{"a", "a", "body_a"},
                        Case{Json::array({"a", nullptr, "b"}), "combined_skin", "body_b"},
                        Case{Json::array({"b", "a"}), "combined_skin", "body_a"},
                        Case{Json::array({"x", "y"}), "combined_skin", "body_default"}}) {
    SCOPED_TRACE(c.skin.dump());
    auto p = figure();
    p.skin = c.skin;
    int set = 0;
    p.properties = [&](lib_object_spine::SpineObject& o) { o.on_set_skin = [&] { ++set; }; };
    auto o = make(p);
    EXPECT_EQ(o->skin_name, c.skin_name);
    EXPECT_EQ(attachment_of(*o, "body"), c.body);
  }
}

TEST_F(SpineTest, NoSkinKeepsTheCurrentOneAndStillTellsTheOwner) {
  auto p = figure();
  p.skin = "a";
  auto o = make(p);
  int told = 0;
  o->on_set_skin = [&] { ++told; };
  o->set_skin(nullptr);
  // The name and the picture part here: skin_name reads "default" while the attachment from "a"
  // stays in the slot.
  EXPECT_EQ(o->skin_name, "default");
  EXPECT_EQ(attachment_of(*o, "body"), "body_a");
  EXPECT_EQ(told, 1);
  // Before create nothing changes but the owner is told.
  auto later = make(figure(), false);
  later->on_set_skin = [&] { ++told; };
  later->set_skin("a");
  EXPECT_EQ(told, 2);
  EXPECT_EQ(later->skeleton, nullptr);
}

TEST_F(SpineTest, AddingAndRemovingSkinsChangesOnlyThisFigure) {
  auto p = figure();
  p.skin = "b";
  auto one = make(p), two = make(p);
  one->add_skin("a");
  EXPECT_EQ(attachment_of(*one, "body"), "body_a");
  one->add_attachment("mark", "spot");
  EXPECT_EQ(attachment_of(*one, "mark"), "spot_a");
  // The other figure of the same data, and the data's own skin, are untouched.
  two->set_skin("b");
  // Had add_skin changed the shared skin "b", this figure would show body_a and the skin would
  // hold two entries, body and spot.
  EXPECT_EQ(attachment_of(*two, "body"), "body_b");
  EXPECT_EQ(two->skeleton->data()->findSkin("b")->size(), 1u);

  one->remove_attachment("a", "spot");
  EXPECT_EQ(one->skeleton->skin()->getAttachment(one->skeleton->findSlot("mark")->index, "spot"), nullptr);
  one->remove_skin("a");
  // The body from "a" had taken the place of the one from "b" under the same key, so removing "a"
  // leaves nothing behind.
  EXPECT_EQ(one->skeleton->skin()->size(), 0u);
  one->remove_skin("missing");  // quietly nothing
}

TEST_F(SpineTest, AddAttachmentWarnsOnUnknownSlotsAndAttachments) {
  auto o = make(figure());
  o->add_attachment("tail", "x");
  EXPECT_TRUE(platform::log::contains("WARNING: slot not found - tail"));
  o->add_attachment("mark", "nothing");
  EXPECT_TRUE(platform::log::contains("WARNING: attachment not found - nothing"));
  EXPECT_EQ(attachment_of(*o, "mark"), "");
  o->add_attachment("body", "0");  // clears the slot
  EXPECT_EQ(attachment_of(*o, "body"), "");
}

// A figure built on the skeleton object by a maker of its own (as the
// close-up pet is) must stop and drop the runtime on destroy as well, even
// while its owner still holds it.
struct OwnFigure : lib_object_spine::SpineObject {
  using SpineObject::SpineObject;
};

TEST_F(SpineTest, DestroyDropsTheFigureAndStopsUpdates) {
  for (bool own_maker : {false, true}) {
    SCOPED_TRACE(own_maker ? "built on the skeleton object" : "new_spine_object");
    lib_object_spine::SpinePtr o;
    if (own_maker) {
      // This goes past new_spine_object and make, so the object has to be added to made by hand
      // for the fixture to clear its hooks.
      o = std::make_shared<OwnFigure>(figure());
      platform::display::stage().root().insert(o);
      o->create();
      made.push_back(o);
    } else {
      o = make(figure());
    }
    int frames = 0;
    o->on_enterFrame = [&](const Json&) { ++frames; };
    o->start(true);
    h->frames(1);
    o->destroy();
    // The test and made still hold the object, so updates must stop because of destroy and not
    // because the object is gone.
    h->frames(3);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(o->skeleton, nullptr);
    EXPECT_EQ(o->state, nullptr);
    o->setAnimationByName(0, "c1", false);  // harmless
    // frames ends with this pass of the loop while made keeps the object, so the hook must not
    // stay.
    o->on_enterFrame = nullptr;
  }
}

}  // namespace
