#include <gtest/gtest.h>

#include <set>

#include "game/activities/music_room.hpp"

namespace act = activities;
using Kind = act::Note::Kind;

TEST(MusicRoom, NoteCodesByTheirLength) {
  struct Case {
    const char* code;
    Kind kind;
    int number;
  };
  const Case cases[] = {{"8", Kind::Drum, 8},       {"1", Kind::Drum, 1},     {"9", Kind::Drum, 1},
                        {"w1", Kind::Piano, 2},     {"w11", Kind::Piano, 12}, {"w12", Kind::None, 0},
                        {"b7", Kind::Piano, 19},    {"b1", Kind::Piano, 13},  {"b8", Kind::None, 0},
                        {"bas20", Kind::Bass, 20},  {"bas1", Kind::Bass, 1},  {"flute23", Kind::Flute, 23},
                        {"flute1", Kind::Flute, 1}, {"", Kind::None, 0},      {"wx", Kind::None, 0}};
  for (const auto& c : cases) {
    const auto n = act::parse_note(c.code);
    EXPECT_EQ(n.kind, c.kind) << c.code;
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
  const Case cases[] = {{30, 9, {}, {}}, {30, 10, 20, {}}, {30, 19, 20, {}}, {30, 20, 20, 10}, {2, 2, {}, {}}, {0, 5, {}, {}}};
  for (const auto& c : cases) {
    const auto m = act::pool_moves(c.pool, c.busy);
    EXPECT_EQ(m.fade, c.fade) << c.pool << " " << c.busy;
    EXPECT_EQ(m.stop, c.stop) << c.pool << " " << c.busy;
  }
  // Taking: the first channel that is not playing, moved to the back.
  act::ChannelPool pool;
  std::set<int> playing = {1, 2};
  std::vector<int> faded, stopped;
  for (int c = 1; c <= 6; ++c) pool.channels.push_back(c);
  pool.busy = pool.playing = [&](int c) { return playing.count(c) > 0; };
  pool.fade = [&](int c, double) { faded.push_back(c); };
  pool.stop = [&](int c) { stopped.push_back(c); };
  EXPECT_EQ(pool.take(), 3);
  EXPECT_EQ(pool.channels.back(), 3);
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
  std::vector<act::Song> odd = {{"empty.mid", {}}, {"jingle_100_a.mid", {{100, {{"1", 50}}}}}};
  EXPECT_TRUE(act::offered_songs(odd, false).empty()) << "nothing left to play";
  EXPECT_EQ(act::offered_songs(odd, true).size(), 1u);
}
