/*
 * Checks the music room from the bottom up: first how note codes parse, how a sound channel is
 * chosen and which songs are offered, then the shipped song table, and last the room itself played
 * as an overlay. The plain tests call the rule functions directly on small tables of cases. The
 * scene tests go through a fixture that starts a harness, swaps in a song table, opens the room,
 * taps its controls and advances the loop by hand. What the room does is read back from the
 * display nodes and from the log, which is emptied at each opening.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "game/activities/activities.hpp"
#include "game/activities/music_room.hpp"
#include "game/core/settings.hpp"
#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"

namespace act = activities;
using json = nlohmann::json;
using Kind = act::Note::Kind;

TEST(MusicRoom, NoteCodesByTheirLength) {
  struct Case {
    const char* code;
    Kind kind;
    int number;
  };
  // A lone digit is a drum, and those outside 1 to 8 fold onto the ends: 9 plays drum 1 and 0
  // plays drum 8. Piano numbers run on from white to black keys: w1 to w11 give 2 to 12, b1 to b7
  // give 13 to 19.
  const Case cases[] = {{"8", Kind::Drum, 8},       {"1", Kind::Drum, 1},     {"9", Kind::Drum, 1},
                        {"0", Kind::Drum, 8},       {"x", Kind::None, 0},
                        {"w1", Kind::Piano, 2},     {"w11", Kind::Piano, 12}, {"w12", Kind::None, 0},
                        {"b7", Kind::Piano, 19},    {"b1", Kind::Piano, 13},  {"b8", Kind::None, 0},
                        {"bas20", Kind::Bass, 20},  {"bas1", Kind::Bass, 1},  {"flute23", Kind::Flute, 23},
                        {"flute1", Kind::Flute, 1}, {"", Kind::None, 0},      {"wx", Kind::None, 0}};
  for (const auto& c : cases) {
    const auto n = act::parse_note(c.code);
    EXPECT_EQ(n.kind, c.kind) << c.code;
    // For a code that names nothing only the kind counts; its number is left open.
    if (c.kind != Kind::None) {
      EXPECT_EQ(n.number, c.number) << c.code;
    }
  }
}

TEST(MusicRoom, PoolFadesAtAThirdBusyAndAlsoStopsAtTwoThirds) {
  struct Case {
    int pool, busy;
    std::optional<int> fade, stop;
  };
  // With T a third of the pool, the fade position is pool - T and the stop position pool - 2T: for
  // 30 channels T is 10, giving 20 and 10. A pool of 2 has T = 0 and moves nothing, however busy
  // it is.
  const Case cases[] = {{30, 9, {}, {}}, {30, 10, 20, {}}, {30, 19, 20, {}}, {30, 20, 20, 10}, {2, 2, {}, {}}, {0, 5, {}, {}}};
  for (const auto& c : cases) {
    const auto m = act::pool_moves(c.pool, c.busy);
    EXPECT_EQ(m.fade, c.fade) << c.pool << " " << c.busy;
    EXPECT_EQ(m.stop, c.stop) << c.pool << " " << c.busy;
  }
  // Taking: the first channel that is not playing, moved to the back.
  act::ChannelPool pool;
  // The callbacks below hold this set by reference, so channels inserted later count as playing at
  // the next take.
  std::set<int> playing = {1, 2};
  std::vector<int> faded, stopped;
  for (int c = 1; c <= 6; ++c) pool.channels.push_back(c);
  pool.busy = pool.playing = [&](int c) { return playing.count(c) > 0; };
  pool.fade = [&](int c, double) { faded.push_back(c); };
  pool.stop = [&](int c) { stopped.push_back(c); };
  EXPECT_EQ(pool.take(), 3);
  EXPECT_EQ(pool.channels.back(), 3);
  // Positions count from 1 in the order before channel 3 moves to the back; in the new order 1, 2,
  // 4, 5, 6, 3 position 4 would be channel 5.
  EXPECT_EQ(faded, std::vector<int>{4}) << "T = 2: position 4 fades once two channels are busy";
  EXPECT_TRUE(stopped.empty());
  for (int c = 1; c <= 6; ++c) playing.insert(c);
  EXPECT_EQ(pool.take(), std::nullopt) << "every channel plays";
}

TEST(MusicRoom, ChristmasSongOnlyWithTheChristmasContentAndSongsWithoutStepsLeftOut) {
  const auto& all = act::midi_songs_def();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(act::offered_songs(all, true).size(), 3u);
  const auto plain = act::offered_songs(all, false);
  EXPECT_EQ(plain.size(), 2u);
  for (const auto* s : plain) EXPECT_NE(s->name, "jingle_100_a.mid");
  for (const auto& s : all) {
    ASSERT_FALSE(s.notes.empty());
    for (const auto& step : s.notes) EXPECT_GT(step.delay, 0) << s.name;
  }
  // One song has no steps and the other is the Christmas song, so each is dropped for a different
  // reason; the flag brings back only the second.
  std::vector<act::Song> odd = {{"empty.mid", {}}, {"jingle_100_a.mid", {{100, {{"1", 50}}}}}};
  EXPECT_TRUE(act::offered_songs(odd, false).empty()) << "nothing left to play";
  EXPECT_EQ(act::offered_songs(odd, true).size(), 1u);
}

// The MIDI pitch a song's note code stands for (the song converter's table);
// none for a drum or a code that names nothing.
std::optional<int> pitch_of(const std::string& code) {
  static const int white[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79};
  static const int black[] = {61, 63, 66, 68, 70, 73, 75};
  const auto n = act::parse_note(code);
  switch (n.kind) {
    case Kind::Flute: return 92 + n.number;
    case Kind::Bass: return 20 + n.number;
    // Piano numbers start at 2 for the white keys and 13 for the black, hence the offsets: w1 is
    // number 2 and gives 60, b1 is number 13 and gives 61.
    case Kind::Piano: return n.number <= 12 ? white[n.number - 2] : black[n.number - 13];
    default: return std::nullopt;
  }
}

// The shipped songs loop in time (the step that starts the song over waits a
// beat like the others) and their bass and flute sound in C major, the flute
// a unison, third, fifth or sixth over the bass of its beat.
TEST(MusicRoom, ShippedSongsKeepTheBeatAndTheirBassAndFluteStayInKey) {
  // Both sets hold semitones within an octave. Thirds and sixths appear as minor and major (3, 4
  // and 8, 9); the fourth, 5, is left out.
  const std::set<int> c_major = {0, 2, 4, 5, 7, 9, 11}, consonant = {0, 3, 4, 7, 8, 9};
  const auto& all = act::midi_songs_def();
  ASSERT_FALSE(all.empty());
  int flutes = 0;
  for (const auto& s : all) {
    ASSERT_FALSE(s.notes.empty()) << s.name;
    for (const auto& step : s.notes) EXPECT_EQ(step.delay, s.notes.front().delay) << s.name;
    for (std::size_t i = 0; i < s.notes.size(); ++i) {
      std::optional<int> bass;
      // The bass is looked up in a pass of its own, so a flute listed before it in the same beat
      // is still compared with it. With several bass notes the last one counts.
      for (const auto& snd : s.notes[i].sounds)
        if (act::parse_note(snd.note).kind == Kind::Bass) bass = pitch_of(snd.note);
      for (const auto& snd : s.notes[i].sounds) {
        const auto kind = act::parse_note(snd.note).kind;
        if (kind != Kind::Bass && kind != Kind::Flute) continue;
        const int p = *pitch_of(snd.note);
        EXPECT_TRUE(c_major.count(p % 12)) << s.name << " beat " << i + 1 << ": " << snd.note;
        if (kind != Kind::Flute) continue;
        ++flutes;
        ASSERT_TRUE(bass) << s.name << " beat " << i + 1 << ": a flute note without a bass";
        // The second % 12 keeps the interval in 0 to 11 even if the flute lies below the bass. For
        // example flute1 (93) over bas4 (24) is 69 apart, which leaves 9, a sixth.
        EXPECT_TRUE(consonant.count(((p - *bass) % 12 + 12) % 12)) << s.name << " beat " << i + 1 << ": " << snd.note;
      }
    }
  }
  // Without this the interval checks would pass on songs that have no flute at all.
  EXPECT_GT(flutes, 0);
}

// The room played in the running loop, without a room beneath, on a song
// table the test writes.
class MusicRoomScene : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    h = std::make_unique<test_support::Harness>();
    settings::set("debug", true);
    settings::set("item_packs", json{{"christmas", false}});
    act::register_scenes();
  }
  // The scenes are reset while the harness still exists; it goes last.
  void TearDown() override {
    platform::scene::reset();
    state_defs::reset();
    h.reset();
  }
  void open() {
    // Emptied before the overlay is shown, so a later log check sees only what this opening wrote.
    platform::log::clear();
    ASSERT_TRUE(platform::scene::show_overlay("music_room"));
    h->advance(300);
    ASSERT_EQ(platform::scene::overlay_name(), "music_room");
  }
  void close() {
    ASSERT_TRUE(h->tap("music_home"));
    h->advance(600);
    ASSERT_EQ(platform::scene::overlay_name(), "");
  }
  // Keys shown pressed.
  int keys_down() {
    int n = 0;
    for (int id = 1; id <= 19; ++id) {
      auto k = h->find("piano_key_" + std::to_string(id));
      // A key counts as pressed when its second child is hidden. A key that isn't found counts as
      // not pressed, so a result of 0 alone doesn't prove that the keys are there.
      n += k && k->children().size() > 1 && !k->children()[1]->isVisible;
    }
    return n;
  }
  static json song(const char* name, json beats) { return {{"name", name}, {"beat", 300}, {"beats", std::move(beats)}}; }
};

// With no song to offer (the Christmas song alone, without the Christmas
// content; a song without beats), a switch lights, nothing plays, the song
// arrows change nothing and the keys still sound; the room closes and opens
// again alike. The same table with the Christmas content plays its song.
TEST_F(MusicRoomScene, WithoutASongTheSwitchesLightAndNothingPlays) {
  const json beats = json::array({json::array({"w1"}), json::array({"w3"})});
  // Has beats but no "beat" value, unlike the entries made by song().
  json no_beat = {{"name", "no_beat.mid"}};
  no_beat["beats"] = beats;
  // The bare 7 stands for an entry that isn't an object; it must be logged and skipped without
  // stopping the rest of the table from being read.
  state_defs::set_table("midi_songs_def",
                        json::array({song("jingle_100_a.mid", beats), song("silent.mid", json::array()), 7, no_beat}));
  for (int round = 0; round < 2; ++round) {
    open();
    EXPECT_TRUE(platform::log::contains("no song to offer")) << round;
    EXPECT_TRUE(platform::log::contains("song silent.mid has no steps")) << round;
    EXPECT_TRUE(platform::log::contains("a song entry without a name")) << round;
    EXPECT_FALSE(h->find("song_circle_1")) << "no song, no circle";
    ASSERT_TRUE(h->tap("switch_piano"));
    h->advance(100);
    ASSERT_TRUE(h->find("switch_piano_on"));
    EXPECT_TRUE(h->find("switch_piano_on")->isVisible) << "the switch lights";
    h->advance(2000);
    EXPECT_EQ(keys_down(), 0) << "no song presses a key";
    // The taps' results are not checked: what matters is that no key goes down afterwards.
    h->tap("music_next");
    h->tap("music_prev");
    h->advance(1000);
    EXPECT_EQ(keys_down(), 0);
    close();
  }
  // Changed while the room is closed, so the next opening picks its songs under the new setting.
  settings::set("item_packs", json{{"christmas", true}});
  open();
  EXPECT_FALSE(platform::log::contains("no song to offer"));
  ASSERT_TRUE(h->find("song_circle_1"));
  EXPECT_FALSE(h->find("song_circle_2")) << "the song without beats is left out";
  ASSERT_TRUE(h->tap("switch_piano"));
  bool pressed = false;
  // Looks every 50 ms for up to a second and stops at the first pressed key, rather than relying
  // on one exact moment.
  for (int i = 0; i < 20 && !pressed; ++i) {
    h->advance(50);
    pressed = keys_down() > 0;
  }
  EXPECT_TRUE(pressed) << "the Christmas song presses its keys";
  close();
}
