// The pet's speech and dream bubbles: what they show, how long they stay,
// when the pet keeps quiet, and closing them with a puff.
#include <random>
#include <set>

#include "game/core/languages.hpp"
#include "game/core/globals.hpp"
#include "game/state/state_env.hpp"
#include "pet_fixture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"

namespace {

using Json = nlohmann::json;
namespace pd = platform::display;

// Puts a pet in a room group and checks its bubbles from outside: a test calls speak, dream or
// mute, or sends an event over the input bus, moves the clock with step, then looks in the room
// for a child named "speech_bubble". SetUp gives the language table two plain strings, so the
// expected texts don't depend on the shipped ones, except in the test that loads those itself.
// Callbacks are counted or collected, because a speech has to report back whether or not a bubble
// opened. The clock, the scripted dice and the recorded events come from the base fixture.
class PetSpeechTest : public PetTest {
 protected:
  pd::NodePtr room;
  lib_character::CharacterPtr pet;
  void SetUp() override {
    PetTest::SetUp();
    globals().curr_lang = {{"speech_eat", "I'm hungry!"}, {"speech_play", "Let's play!"}};
    room = pd::new_group();
    pet = make();
    ASSERT_TRUE(pet);
    room->insert(pet);
    pet->x = 160;
    pet->y = 300;
  }
  // The puff from a muted bubble is looked up by name outside the room, so emitters are cleared
  // here to keep one test's puff from being found by the next.
  void TearDown() override {
    PetTest::TearDown();
    platform::particles::cleanup();
  }
  // Gives "" both when no bubble is open and when the bubble has no text node, so comparing with a
  // real text also proves that a bubble is there.
  std::string bubble_text() {
    auto b = room->find("speech_bubble");
    auto t = b ? std::dynamic_pointer_cast<pd::Text>(b->find("speech_text")) : nullptr;
    return t ? t->text() : "";
  }
};

TEST_F(PetSpeechTest, ABubbleShowsTheTextAboveThePetAndGoesAwayOnTimeThenCallsBack) {
  int called = 0;
  pet->speak("eat", [&] { ++called; });
  EXPECT_EQ(bubble_text(), "I'm hungry!");
  auto b = room->find("speech_bubble");
  ASSERT_TRUE(b);
  EXPECT_LT(b->y, pet->y - 50);  // over the head, not at the feet
  EXPECT_GT(b->x, pet->x);       // on the side it faces
  // The two steps bracket the closing: still open at 3900, gone with its fade by 4300.
  step(3900);
  EXPECT_TRUE(room->find("speech_bubble"));
  EXPECT_EQ(called, 0);
  step(400);  // its time, then the fade
  EXPECT_FALSE(room->find("speech_bubble"));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(pet->speech_id(), "");
}

TEST_F(PetSpeechTest, TheShippedEnglishTextsReachTheBubble) {
  // Replaces the plain strings from SetUp, so between them the tests cover both forms a language
  // entry can take.
  globals().curr_lang = languages::load_texts_for(1);  // entries are {"text": ...} records
  pet->speak("toilet");
  EXPECT_EQ(bubble_text(), "I need the toilet!");
}

TEST_F(PetSpeechTest, TheSpeechOfAGameActionReachesTheBubble) {
  platform::input::bus().dispatch("update_character",
                                  {{"anim_name", "idle"}, {"sequence", {"bored1"}}, {"speech", "play"}});
  EXPECT_FALSE(room->find("speech_bubble"));  // played on the next turn
  step(1);
  EXPECT_EQ(bubble_text(), "Let's play!");
}

TEST_F(PetSpeechTest, ThePetKeepsQuietWhereItMustAndStillCallsBack) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* id;
  };
  std::vector<Case> cases = {
      {"on a visit", [] { lib_stats::store().friend_mode = true; }, "eat"},
      {"while walking", [this] { pet->walk_to(300); }, "eat"},
      {"silenced", [this] { pet->silent = true; }, "eat"},
      {"unknown bubble", [] {}, "no_such_speech"},
  };
  for (auto& c : cases) {
    // Undoes what the case before arranged, the walk included, so that each silence comes from its
    // own case.
    lib_stats::store().friend_mode = false;
    pet->silent = false;
    pet->walk_to(std::nullopt, false, true);
    c.arrange();
    int called = 0;
    pet->speak(c.id, [&] { ++called; });
    EXPECT_FALSE(room->find("speech_bubble")) << c.name;
    // Exactly one call is expected even though nothing was shown; a caller waiting for the speech
    // to end would otherwise wait forever.
    EXPECT_EQ(called, 1) << c.name;
  }
  lib_stats::store().friend_mode = false;
}

TEST_F(PetSpeechTest, TheSameBubbleIsNotOpenedTwiceAndAnotherReplacesIt) {
  pet->speak("eat");
  step(2000);
  pet->speak("eat");
  // 2000 and 2300 add up to the 4300 by which a single bubble is gone. Had the second speak
  // restarted the time, the bubble would stay until about 6000.
  step(2300);
  EXPECT_FALSE(room->find("speech_bubble"));  // the first one's time was not restarted
  pet->speak("eat");
  pet->speak("play");
  EXPECT_EQ(bubble_text(), "Let's play!");
  // A lookup by name gives one node even if two bubbles lie on top of each other, so the children
  // are counted.
  int bubbles = 0;
  for (auto& c : room->children()) bubbles += c->name == "speech_bubble";
  EXPECT_EQ(bubbles, 1);
}

TEST_F(PetSpeechTest, MuteClosesAtOnceWithAPuffAndATouchOnThePetMutesIt) {
  int called = 0;
  pet->speak("eat", [&] { ++called; });
  pet->mute();
  // There is no step between mute and these checks: the bubble is gone and the callback has run
  // before mute returns.
  EXPECT_FALSE(room->find("speech_bubble"));
  EXPECT_EQ(called, 1);
  auto puff = platform::particles::find_emitter("E_BUBBLE_PUF");
  ASSERT_TRUE(puff);
  // The puff hangs on the room, not on the bubble, which has already left the room by now.
  EXPECT_EQ(puff->parent(), room.get());
  // Muting also drops a dream that has not come up yet.
  pet->dream(500);
  pet->mute();
  // Goes past the dream's delay of 500, so a dream that was still pending would have shown itself.
  step(600);
  EXPECT_FALSE(room->find("speech_bubble"));
}

TEST_F(PetSpeechTest, EveryThirdSleepySpeechOffersADream) {
  std::vector<std::string> said;
  for (int i = 0; i < 3; ++i) {
    // Clears the current speech first. A repeated "sleep" would otherwise count as the bubble
    // already open and be ignored, as the test of the same bubble shows.
    pet->speak(nullptr);
    pet->speak("sleep");
    said.push_back(pet->speech_id());
  }
  EXPECT_EQ(said[0], "sleep");
  EXPECT_EQ(said[1], "sleep");
  EXPECT_EQ(said[2], "dreams_nightmare");
}

TEST_F(PetSpeechTest, ADreamBubbleFadesInTakesATapOnlyThenAndCallsBackWithItsKind) {
  record("stats_update");
  dice = {3};  // the third kind of a fresh queue: sweet dreams
  std::vector<Json> taps;
  pet->dream(100, [&](const Json& e) { taps.push_back(e); });
  step(50);
  EXPECT_FALSE(room->find("speech_bubble"));
  // 50 and 100 make 150, past the delay of 100, while the bubble is still fading in.
  step(100);
  auto b = room->find("speech_bubble");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->fields["dreams_name"], "sweet_dreams");
  EXPECT_EQ(last_action(), "sweet_dreams");
  pd::TouchEvent tap{.phase = "ended"};
  b->dispatch_tap(tap);
  step(20);
  EXPECT_TRUE(taps.empty());  // still fading in
  step(3000);
  b->dispatch_tap(tap);
  // The tap is accepted now, but its callback comes with the next step and not from inside
  // dispatch_tap.
  EXPECT_TRUE(taps.empty());
  step(20);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0]["target"]["dreams_name"], "sweet_dreams");
  // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, so a bare
  // comma inside them would split the macro's arguments.
  EXPECT_EQ(taps[0]["target"]["dreams_action"], (Json{{"minigame_scene", "minigame_sweet_dreams"}}));
}

TEST_F(PetSpeechTest, ThePhoneCallsEndWithASuggestionAndNoMoreRandomWalks) {
  pet->set_animation_sequence({{"sequence", {"bored1"}}, {"anim_name", "idle"}, {"random_walk", true}});
  // Checked before the calls, so that the final false shows that the ended call disarmed the walk.
  ASSERT_TRUE(pet->random_walk_armed());
  auto& bus = platform::input::bus();
  bus.dispatch("phone_call", {{"caller", "friend"}, {"phase", "began"}, {"event_id", pet->event_id}});
  EXPECT_FALSE(room->find("speech_bubble"));
  // An ended call that carries another event id is not this pet's and must not make it speak.
  bus.dispatch("phone_call", {{"caller", "friend"}, {"phase", "ended"}, {"event_id", "someone_else"}});
  EXPECT_FALSE(room->find("speech_bubble"));
  bus.dispatch("phone_call", {{"caller", "friend"}, {"phase", "ended"}, {"event_id", pet->event_id}});
  EXPECT_EQ(pet->speech_id(), "friend");
  EXPECT_FALSE(pet->random_walk_armed());
}

// Each town bubble, tapped, asks for the town turned 5 degrees past its place;
// the places drawn at random stay within their sets and reach both ends.
TEST_F(PetSpeechTest, TownBubblesOpenTheTownTurnedToTheirPlace) {
  struct Case {
    const char* id;
    std::set<std::string> places;  // empty: the "random" position
  };
  // Both ends are included: sea(3, 5) would give sea_3, sea_4 and sea_5.
  auto sea = [](int from, int to) {
    std::set<std::string> s;
    for (int i = from; i <= to; ++i) s.insert("sea_" + std::to_string(i));
    return s;
  };
  const std::vector<Case> cases = {
      {"action_disturb_rat", {"rat_house"}},
      {"action_grill", {"grill"}},
      {"action_tnt", {"tnt"}},
      {"action_statue", {"statue"}},
      {"action_garden", {"pomsi_garden"}},
      {"action_bush", {"pomsi_bush_1", "pomsi_bush_2"}},
      {"action_orchard", {"pomsi_orchard_1", "pomsi_orchard_2"}},
      {"action_boat", sea(3, 15)},
      {"action_fishing", sea(3, 13)},
      {"action_day", {}},
      {"action_night", {}},
  };
  // The fixed seed repeats the same draws on every run, so whether all places turn up doesn't vary
  // from run to run.
  std::mt19937 rng(7);
  state_env::hooks().random_int = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  record("status_button");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Json& def = lib_character::speech_def()[c.id];
    EXPECT_EQ(def["kind"], "fun");
    EXPECT_EQ(def["time"], 2000);
    // Emptied for each case, so the size of 1 below counts this bubble's tap alone.
    heard.clear();
    pet->speak(c.id);
    auto b = room->find("speech_bubble");
    ASSERT_TRUE(b);
    b->dispatch_tap(pd::TouchEvent{.phase = "ended"});
    ASSERT_EQ(heard["status_button"].size(), 1u);
    const Json& e = heard["status_button"][0];
    EXPECT_EQ(e["scene_name"], "home_zorarerar");
    EXPECT_EQ(e["src"], "speech");
    const Json& pos = e["scene_params"]["pos"];
    if (c.places.empty()) {
      EXPECT_EQ(pos, "random");
      // Here pos is a plain string with no object or offset, so the checks below don't apply.
      continue;
    }
    EXPECT_EQ(pos["offset"], 5);
    std::set<std::string> seen = {pos["object"].get<std::string>()};
    // Resolves the parameters directly instead of opening 200 more bubbles. The largest set,
    // sea(3, 15), has 13 places, so 200 draws give each of them ample chances.
    for (int i = 0; i < 200; ++i)
      seen.insert(lib_character::resolve_speech_params(def["scene_params"])["pos"]["object"].get<std::string>());
    // Equality works both ways: a place outside the set fails, and so does one that is never
    // drawn.
    EXPECT_EQ(seen, c.places);
  }
  EXPECT_EQ(lib_character::speech_def()["action_disturb_rat"]["icon"], "images/ui/speech/bbl_rat.png");
  // A range that runs backwards is left as it is rather than drawn from.
  const Json bad = {{"pos", {{"object", {{"prefix", "sea_"}, {"from", 9}, {"to", 3}}}, {"offset", 5}}}};
  EXPECT_EQ(lib_character::resolve_speech_params(bad), bad);
}

}  // namespace
