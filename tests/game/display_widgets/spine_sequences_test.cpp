/*
 * Checks how a spine figure turns animation requests into clips on track 0. Some tests call
 * find_animation directly and compare the clip list it resolves; most dispatch a "pet_anim" event
 * through act(), step the harness clock past the 50 ms wait and look at what plays. The shared
 * list of started clips shows order as well as absence, so a test can prove that no follow-up
 * came. Random draws go through a replaceable global function, which the tests pin to make each
 * pick repeatable.
 */
#include "spine_fixture.hpp"

#include "platform/input/event_bus.hpp"

namespace {

using lib_object_spine::SequenceRequest;

class SequencesTest : public SpineTest {
 protected:
  lib_object_spine::SpinePtr pet;
  std::vector<std::string> started;  // clip names as they start on track 0

  void SetUp() override {
    SpineTest::SetUp();
    // Each draw now gives its lower bound. Tests that need another result install their own
    // function over this one.
    lib_object_spine::random_int = [](int lo, int) { return lo; };
    pet = make(sequences());
    // Set before start(true), so a clip started by that call would be recorded too. The name is
    // read from the track when the event fires, and starts on other tracks are left out.
    pet->on_spine_event = [this](const Json& e) {
      if (e["phase"] == "onStart" && e["trackIndex"] == 0) started.push_back(track0(*pet));
    };
    pet->start(true);
  }
  void TearDown() override {
    // random_int is global and outlives the fixture. One test installs a lambda holding a
    // reference to its own local, so it has to be replaced here. The function put back gives the
    // midpoint: 1 to 3 gives 2.
    lib_object_spine::random_int = [](int lo, int hi) { return lo + (hi - lo) / 2; };
    SpineTest::TearDown();
  }
  void act(Json event) { platform::input::bus().dispatch("pet_anim", std::move(event)); }
};

TEST_F(SequencesTest, VariantClipListsPlayStartLoopsAndEndInOrder) {
  SequenceRequest r;
  r.name = "long";
  auto rec = pet->find_animation(r);
  ASSERT_TRUE(rec.has_value());
  // The middle pair c2, c3 runs twice between the opening c1 and the closing c4.
  EXPECT_EQ(rec->sequence, (std::vector<std::string>{"c1", "c2", "c3", "c2", "c3", "c4"}));
  EXPECT_FALSE(rec->must_finish);
  EXPECT_EQ(rec->next_sequence, "idle");

  // Random loop counts draw from 1 to loops; ids without an entry are left out.
  Json forced = Json::array({{{"id_animation_loop", {5, 99}}, {"loops", 3}, {"random_loops", 1}}});
  // With the upper bound drawn, loops = 3 repeats c5 three times, and id 99 adds nothing. The
  // forced list stands in for the clips of "long", so c1 to c4 are gone.
  lib_object_spine::random_int = [](int, int hi) { return hi; };
  r.forced_sequences = forced;
  EXPECT_EQ(pet->find_animation(r)->sequence, (std::vector<std::string>{"c5", "c5", "c5"}));
  // The same request with the lower bound drawn gives one pass, hence a single c5.
  lib_object_spine::random_int = [](int lo, int) { return lo; };
  EXPECT_EQ(pet->find_animation(r)->sequence, (std::vector<std::string>{"c5"}));
}

TEST_F(SequencesTest, AnIdOutsideTheListPicksAtRandomAndUnknownSequencesGiveNothing) {
  SequenceRequest r;
  r.name = "wave";
  r.id = 2;
  int asked = 0;
  // Counts the draws and checks the upper bound of each. Returning lo takes the first choice,
  // which is c3 here.
  lib_object_spine::random_int = [&](int lo, int hi) {
    ++asked;
    EXPECT_EQ(hi, 1);
    return lo;
  };
  EXPECT_EQ(pet->find_animation(r)->sequence, (std::vector<std::string>{"c3"}));
  EXPECT_GE(asked, 1);
  r.name = "nowhere";
  EXPECT_FALSE(pet->find_animation(r).has_value());
  // Raised by hand so that the check below proves the failed lookup of "empty" lowers it again.
  pet->loading_animation = true;
  r.name = "empty";
  EXPECT_FALSE(pet->find_animation(r).has_value());
  EXPECT_FALSE(pet->loading_animation);
}

// The third idle in a row plays c2 and the count restarts, so the fourth plays c1. "wave" breaks
// the row: the idle after it counts as one. "silent" leaves c1 on the track and neither counts nor
// breaks the row, so the next two idles are the second and third, and the last plays c2.
TEST_F(SequencesTest, EveryThirdIdleInARowBecomesRandom) {
  struct Step {
    const char* action;
    const char* plays;
  };
  for (const Step& s : {Step{"idle", "c1"}, Step{"idle", "c1"}, Step{"idle", "c2"}, Step{"idle", "c1"},
                        Step{"wave", "c3"}, Step{"idle", "c1"}, Step{"silent", "c1"}, Step{"idle", "c1"},
                        Step{"idle", "c2"}}) {
    SCOPED_TRACE(s.action);
    act({{"action", s.action}});
    h->advance(67);
    EXPECT_EQ(track0(*pet), s.plays);
  }
}

TEST_F(SequencesTest, ASequenceEndsIntoItsFollowUp) {
  act({{"action", "wave"}});
  h->advance(67);
  EXPECT_EQ(track0(*pet), "c3");
  h->advance(1100);  // c3 ends: "idle" is raised and plays 50 ms later
  EXPECT_EQ(track0(*pet), "c1");
  EXPECT_EQ(started, (std::vector<std::string>{"c3", "c1"}));
}

TEST_F(SequencesTest, OfTwoEventsWithin50MsOnlyTheSecondPlays) {
  act({{"action", "wave"}});
  h->advance(20);
  // Comes 20 ms into the wait of "wave" and takes its place, so c3 never starts.
  act({{"action", "idle"}});
  h->advance(100);
  EXPECT_EQ(started, (std::vector<std::string>{"c1"}));
}

TEST_F(SequencesTest, MustFinishRefusesOtherEventsUnlessForced) {
  act({{"action", "strict"}});
  h->advance(20);
  // Only 20 ms have passed, so "strict" is still waiting to play. The refusal already holds during
  // that wait, and c4 starts as planned.
  act({{"action", "wave"}});
  EXPECT_TRUE(platform::log::contains("must finish animation"));
  h->advance(100);
  EXPECT_EQ(track0(*pet), "c4");
  act({{"action", "wave"}, {"force_animation", true}});
  h->advance(100);
  EXPECT_EQ(track0(*pet), "c3");
}

TEST_F(SequencesTest, AMustFinishEndCallsTheOwnersHookInsteadOfTheFollowUp) {
  std::vector<std::string> heard;
  pet->current_state = "happy";
  pet->idx = 7;
  pet->on_must_finish_animation = [&](const std::string& st, const Json& idx) {
    heard.push_back(st + ":" + idx.dump());
  };
  act({{"action", "strict"}});
  // Long enough for the 50 ms wait and the whole of c4, so the hook has run with the state and idx
  // set above.
  h->advance(1200);
  EXPECT_EQ(heard, (std::vector<std::string>{"happy:7"}));
  EXPECT_FALSE(pet->must_finish_animation);
  // Leaves time for a follow-up to show itself, were one raised.
  h->advance(300);
  EXPECT_EQ(started, (std::vector<std::string>{"c4"}));  // no idle followed
}

TEST_F(SequencesTest, ABusyFigureDropsSequencesAndItsCurrentOneRequestsNoFollowUp) {
  act({{"action", "wave"}});
  h->advance(67);
  // Set while c3 is playing. It blocks both the idle event sent next and the follow-up that the
  // end of c3 would otherwise raise. Once the state is cleared, the next event plays again.
  pet->current_state = "busy";
  act({{"action", "idle"}});
  h->advance(1500);
  EXPECT_TRUE(platform::log::contains("CHARACTER BUSY"));
  EXPECT_EQ(started, (std::vector<std::string>{"c3"}));
  pet->current_state = "";
  act({{"action", "idle"}});
  h->advance(67);
  EXPECT_EQ(started, (std::vector<std::string>{"c3", "c1"}));
}

TEST_F(SequencesTest, ALoopingEntryPlaysItsFirstClipLoopedWithoutAFollowUp) {
  act({{"action", "spin"}});
  h->advance(3000);
  // The clip runs out several times in 3000 ms, but a loop raises onStart only once, so one entry
  // is right.
  EXPECT_EQ(started, (std::vector<std::string>{"c3"}));
  EXPECT_TRUE(pet->state->getCurrent(0)->loop);
}

TEST_F(SequencesTest, EventCallbacksAndBadEvents) {
  int called = 0;
  Json got;
  lib_object_spine::dispatch_animation_event("pet_anim", {{"action", "silent"}},
                                             {nullptr, nullptr, [&](const Json& r) {
                                                ++called;
                                                got = r;
                                              }});
  // No clock step is needed: the callback runs inside the dispatch.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(got, Json::object());
  act({{"note", "no action"}});
  EXPECT_TRUE(platform::log::contains("ERROR: no event action passed !!!"));

  // The event's own callback replaces the sequence's follow-up.
  int ended = 0;
  lib_object_spine::dispatch_animation_event("pet_anim", {{"action", "wave"}},
                                             {nullptr, [&](const std::string&, const Json&) { ++ended; }, nullptr});
  h->advance(1200);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(started, (std::vector<std::string>{"c3"}));
}

TEST_F(SequencesTest, AnUnknownSequenceAsksForIdleAgainEvenAfterTheFigureIsGone) {
  h->record("pet_anim");
  act({{"action", "lost"}});
  EXPECT_FALSE(pet->loading_animation);
  pet->destroy();
  h->advance(300);  // the retry holds only the event name
  // Entry 0 is the "lost" event sent by act(), entry 1 the retry.
  ASSERT_EQ(h->events("pet_anim").size(), 2u);
  EXPECT_EQ(h->events("pet_anim")[1], (Json{{"name", "pet_anim"}, {"action", "idle"}, {"to_setup", true}}));
}

TEST_F(SequencesTest, AnAnimNameThatIsNotTextIsReportedAndTheFigureStillAsksForIdle) {
  h->record("pet_anim");
  for (Json name : {Json(7), Json::array({"wave"}), Json{{"n", "wave"}}}) {
    SCOPED_TRACE(name.dump());
    platform::log::clear();
    act({{"action", "custom"}, {"animation", {{"anim_name", name}}}});
    EXPECT_FALSE(pet->loading_animation);
    EXPECT_TRUE(platform::log::contains("anim_name " + name.dump() + " is not text"));
    // Taken after act(), so its own event is already counted and the one extra entry must be the
    // retry.
    std::size_t before = h->events("pet_anim").size();
    h->advance(300);
    ASSERT_EQ(h->events("pet_anim").size(), before + 1);  // the follow-up request still comes
    EXPECT_EQ(h->events("pet_anim").back()["action"], "idle");
  }
}

TEST_F(SequencesTest, AStoppedFigureIgnoresTheEvent) {
  pet->start(false);
  act({{"action", "wave"}});
  h->advance(100);
  EXPECT_TRUE(started.empty());
}

TEST_F(SequencesTest, EventsDefIsLaidOverTheEventsTable) {
  auto p = sequences();
  p.animations_event_name = "other_anim";
  p.events_def = {{"idle", {{"animation", {{"anim_name", "wave"}}}}}};
  auto o = make(p);
  // The overlay works by action: "idle" takes the new entry while "strict" keeps the one from the
  // table.
  EXPECT_EQ(o->events_table["idle"]["animation"]["anim_name"], "wave");
  EXPECT_EQ(o->events_table["strict"]["animation"]["anim_name"], "strict");
}

}  // namespace
