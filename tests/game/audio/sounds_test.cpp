/*
 * Drives the sound table loader and the sound manager with the project's real sounds.json and
 * generated silent clips. A test that needs a manager puts a JSON session into the display host,
 * creates the manager from it, and reads the outcome back from channel states and volumes, the
 * session, the save counter and the log. Fades and previews are checked by advancing the harness
 * to just before and just after the moment a channel should fall silent. The session, the resource
 * root and the audio channels are shared by the process, so the fixture resets the host and root
 * before a test and releases the manager after it.
 */
#include "game/audio/sounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <SDL.h>

#include "game/audio/sound_tables.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "platform/audio/audio.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

namespace audio = platform::audio;
using nlohmann::json;

// A resource folder with the real sound table and silent files for the ids
// the tests play. The files last longer than any test runs, so only stops
// and fades end them.
class SoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL_mixer marks a pause with SDL's tick count, which reads 0 in the
    // first millisecond after SDL starts; keeping one SDL subsystem up for the
    // whole program keeps the count running from here across the harnesses.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    root = test_wav::fresh_dir("sounds");
    std::filesystem::create_directories(root / "data");
    std::filesystem::copy_file(std::filesystem::path(POMSI_SOURCE_DIR) / "assets/data/sounds.json",
                               root / "data/sounds.json");
    auto first = root / "sfx/snd_generic.ogg";
    test_wav::write(first, 20000);
    for (const char* f : {"bg_music", "1_bonus", "home/livingroom_radio_whistle", "home/livingroom_radio_fanky",
                          "home/livingroom_radio_house", "home/livingroom_radio_drum", "home/livingroom_radio_reggae",
                          "home/livingroom_radio_toys", "home/livingroom_radio_christmas", "minigames/easy_bg_music",
                          "minigames/piano_tiles_bg_music", "animations/chew_1", "animations/chew_2",
                          "animations/chew_3", "animations/blink"}) {
      // Some names carry a subfolder, so the parent folder has to exist before the copy.
      auto p = root / "sfx" / (std::string(f) + ".ogg");
      std::filesystem::create_directories(p.parent_path());
      std::filesystem::copy_file(first, p, std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Every test runs in a process of its own; each would leave its copy of the sounds behind.
  static void TearDownTestSuite() {
    // The error_code overload reports failure through ec instead of throwing, so a folder that
    // cannot be removed does not fail the suite.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void SetUp() override {
    display_host::reset();
    platform::fs::set_root(platform::fs::Folder::Resource, root);
    platform::log::clear();
    audio::update(0);  // the audio clock outlives reset_platform()
    // Counting the calls lets a test tell a value that was only stored in the session from one
    // that was also saved.
    display_host::host().save_session = [this] { ++saves; };
  }
  void TearDown() override {
    // The manager goes first, while the host whose session it works on is still as the test left
    // it.
    sounds::release();
    display_host::reset();
  }
  // The session has to be in place before create(), since the manager takes its switches, volumes
  // and station from it. The reference is good until TearDown releases the manager.
  sounds::SoundManager& make(json session) {
    display_host::session() = std::move(session);
    return sounds::create();
  }
  static std::filesystem::path root;
  // As a member it is built before SetUp and destroyed after TearDown, so it spans the manager's
  // whole life.
  test_support::Harness h;
  int saves = 0;
};
std::filesystem::path SoundsTest::root;

// Each bad field falls back to its default by itself, without dropping the entry or the entries
// after it; only an entry that is no object at all is left out.
TEST_F(SoundsTest, AMalformedEntryKeepsItsGoodFieldsAndTheRestOfTheTable) {
  auto bad = test_wav::fresh_dir("bad_sounds");
  std::filesystem::create_directories(bad / "data");
  std::FILE* f = std::fopen((bad / "data/sounds.json").c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(R"({"sounds": {"good": {"folder": "home/", "volume": 0.5},
                          "loud": {"folder": "home/", "volume": "very"},
                          "odd": {"folder": 3, "base": ["x"], "volume": 0.4},
                          "none": 12},
                "radio_stations": "not a list"})",
             f);
  // Closing flushes the buffered text, without which the loader could find an empty file.
  std::fclose(f);
  platform::fs::set_root(platform::fs::Folder::Resource, bad);
  auto t = sound_tables::load(".ogg", false);
  // The shared root and the disk are restored before the first assertion, because a failing ASSERT
  // leaves the test at once.
  platform::fs::set_root(platform::fs::Folder::Resource, root);
  std::filesystem::remove_all(bad);
  ASSERT_TRUE(t);
  // "good", "loud" and "odd" stay; "none" is a bare number and is dropped.
  EXPECT_EQ(t->sounds_def.size(), 3u);
  // A filename is "sfx/", the folder, the base name and the suffix, with the id standing in when
  // no base is given.
  EXPECT_EQ(t->sounds_def["good"].filename, "sfx/home/good.ogg");
  EXPECT_DOUBLE_EQ(t->sounds_def["good"].volume, 0.5);
  EXPECT_EQ(t->sounds_def["loud"].filename, "sfx/home/loud.ogg");
  // The unusable "very" gives way to the full volume of 1, while the entry's folder is still
  // honoured.
  EXPECT_DOUBLE_EQ(t->sounds_def["loud"].volume, 1);
  // Folder 3 becomes no folder and the bad base becomes the id, which leaves "sfx/" + "odd" +
  // ".ogg".
  EXPECT_EQ(t->sounds_def["odd"].filename, "sfx/odd.ogg");
  EXPECT_DOUBLE_EQ(t->sounds_def["odd"].volume, 0.4);
  EXPECT_TRUE(t->radio_stations.empty());
  EXPECT_TRUE(platform::log::contains("sound table: loud: volume \"very\" is unusable"));
  EXPECT_TRUE(platform::log::contains("sound table: odd: folder 3 is unusable"));
  EXPECT_TRUE(platform::log::contains("sound table: odd: base [\"x\"] is unusable"));
  EXPECT_TRUE(platform::log::contains("sound table: none is not an entry"));
}

// The exact counts are tied to assets/data/sounds.json, so adding, moving or re-levelling an id
// there means updating the numbers here.
TEST_F(SoundsTest, TheTableHoldsEveryIdWithItsFolderAndVolume) {
  auto t = sound_tables::load(".ogg", false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->sounds_def.size(), 1459u);
  std::map<std::string, int> per_folder;
  int not_full = 0;
  for (auto& [id, d] : t->sounds_def) {
    ++per_folder[d.folder];
    if (d.volume != 1) ++not_full;
    EXPECT_GE(d.volume, 0.2) << id;
  }
  // The size is checked before the lookups below, since operator[] adds a missing folder to the
  // map and would change it.
  EXPECT_EQ(per_folder.size(), 16u);
  EXPECT_EQ(per_folder["animations/"], 457);
  EXPECT_EQ(per_folder["music_room/"], 71);
  EXPECT_EQ(per_folder[""], 3);
  EXPECT_EQ(not_full, 144);

  struct Row {
    const char* id;
    const char* filename;
    double volume;
  };
  // The rows favour ids that do not match their file name. shop_phone_2 and shop_phone_7 share one
  // file at 0.5 and 1, which shows that the volume belongs to the id and not to the file.
  for (const Row& r : std::vector<Row>{{"button_sound", "sfx/snd_generic.ogg", 1},
                                       {"radio_rock", "sfx/home/livingroom_radio_drum.ogg", 1},
                                       {"shop_phone_2", "sfx/shop/phone_ring_07.ogg", 0.5},
                                       {"shop_phone_7", "sfx/shop/phone_ring_07.ogg", 1},
                                       {"shop_phone_1", "sfx/animations/phone_ring.ogg", 1},
                                       {"amb_spa_handmk", "sfx/home/amb_bedroom.ogg", 1},
                                       {"sol_bg_music", "sfx/minigames/easy_bg_music.ogg", 0.5},
                                       {"block_blast_bg_music", "sfx/minigames/piano_tiles_bg_music.ogg", 0.3},
                                       {"key_w_09", "sfx/music_room/key_w_09.ogg", 0.3},
                                       {"phone_mhm", "sfx/animations/phone_mhm.ogg", 0.8},
                                       {"amb_cont", "sfx/outside/out_amb.ogg", 1}}) {
    // The id is looked for first because operator[] would otherwise insert an empty entry; the
    // ASSERT ends the test before that happens.
    ASSERT_TRUE(t->sounds_def.count(r.id)) << r.id;
    EXPECT_EQ(t->sounds_def[r.id].filename, r.filename) << r.id;
    EXPECT_DOUBLE_EQ(t->sounds_def[r.id].volume, r.volume) << r.id;
  }
  // The manager holds bg_music itself from creation, so the table has no entry for it.
  EXPECT_FALSE(t->sounds_def.count("bg_music"));
  EXPECT_EQ(sound_tables::load(sound_tables::kSfxSuffix, false)->sounds_def["success"].filename, "sfx/success.ogg");
}

TEST_F(SoundsTest, EventSetsAndStations) {
  auto t = sound_tables::load(".ogg", false);
  ASSERT_TRUE(t);
  auto& sets = t->event_sounds_def;
  // The set is spelled "surprised" but its members "suprised"; the members have to match the
  // table's ids letter for letter.
  EXPECT_EQ(sets["spa_surprised"], (std::vector<std::string>{"spa_suprised_1", "spa_suprised_2"}));
  EXPECT_EQ(sets["hosp_excited1"], sets["hosp_excited5"]);
  EXPECT_EQ(sets["hosp_blink"], sets["spa_blink"]);
  EXPECT_EQ(sets["hosp_smile3"], (std::vector<std::string>{"random_15_6"}));
  EXPECT_EQ(sets["spa_big_smile"], sets["hosp_smile3"]);
  int head_sets = 0;
  for (auto& [name, members] : sets) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("hosp_", 0) == 0 || name.rfind("spa_", 0) == 0) ++head_sets;
    // A set may name only ids that the table holds, or choosing that member would play nothing.
    for (auto& m : members) EXPECT_TRUE(t->sounds_def.count(m)) << name << " " << m;
  }
  // A lower bound, so new head sets can be added without touching the test.
  EXPECT_GE(head_sets, 46);
  for (const char* caller : {"waves", "excited", "sad", "excited1", "excited6", "phone_ring_1"})
    EXPECT_TRUE(sets.count(caller)) << caller;
  // The order matters: a session's music_index counts from 1 into this list, so 6 is radio_reggae
  // and 7 is radio_toys.
  EXPECT_EQ(t->radio_stations, (std::vector<std::string>{"radio_whistle", "bg_music", "radio_fanky", "radio_house",
                                                          "radio_rock", "radio_reggae", "radio_toys"}));
  // The flag adds the Christmas station at the end, which leaves the positions of the others
  // unchanged.
  EXPECT_EQ(sound_tables::load(".ogg", true)->radio_stations.back(), "radio_christmas");
}

// A clip event that the pet neither relays nor leaves to the scene that plays the clip
// is only a sound name: without a set of that exact name the pet stays silent there.
TEST_F(SoundsTest, EveryVoicedEventOfThePetsClipsHasASet) {
  auto t = sound_tables::load(".ogg", false);
  ASSERT_TRUE(t);
  // A new clip event without a sound set fails this test until it gets a set or, if it is not
  // meant to be voiced by the pet, a place in this list.
  const std::set<std::string> not_voiced = {
      "act_hit_floor", "phone_call", "particles", "fishing_stop", "catch_fish", "flower", "watering",
      // The runner, golf and shuffle scenes voice these events themselves.
      "runner", "golf_hit", "golf_swing", "shuffle1", "shuffle1-2", "shuffle2"};
  // Misses are gathered across all clips, so a single failure names every one of them.
  std::set<std::string> silent;
  const auto dir = std::filesystem::path(POMSI_SOURCE_DIR) / "assets/images/cats/animations";
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (f.path().extension() != ".json" || f.path().stem().string().rfind("anim_", 0) != 0) continue;
    std::ifstream in(f.path());
    // With exceptions turned off a broken file parses to a discarded value, which is not an object
    // and is skipped on the next line.
    json clip = json::parse(in, nullptr, false);
    if (!clip.is_object() || !clip.contains("events")) continue;
    for (const auto& e : clip["events"]) {
      std::string name = e.value("name", "");
      if (name.empty() || not_voiced.count(name)) continue;
      // Sofa events need two sets. One named act_sofa_x would need floor_act_sofa_x, checked here,
      // and act_sofa_x itself, checked by the general test further down.
      if (name.rfind("act_sofa", 0) == 0) {
        // On the sofa the event's own set, anywhere else the floor's.
        if (!t->event_sounds_def.count("floor_" + name)) silent.insert("floor_" + name);
      }
      if (name == "phone_ring_1") continue;  // turned into the ringtone's set
      if (!t->event_sounds_def.count(name)) silent.insert(name + " (" + f.path().filename().string() + ")");
    }
  }
  EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
}

TEST_F(SoundsTest, CreationReadsTheSessionAndReserves) {
  auto& s = make(json::object());
  EXPECT_FALSE(s.sound_on()) << "a missing sound switch counts as off, as every other player of sounds reads it";
  EXPECT_EQ(s.play_sound("multiply_bonus"), std::nullopt);
  // The two switches have opposite defaults: with neither key in the session, sound is off and
  // music is on.
  EXPECT_FALSE(s.music_off());
  // Without a music_index the radio starts at position 6, counted from 1.
  EXPECT_EQ(s.station_index(), 6);
  EXPECT_EQ(s.getCurrentStation(), "radio_reggae");
  EXPECT_DOUBLE_EQ(s.music_volume(), 1);
  // The two reserved channels are kept out of the search for a free one, so sounds that name no
  // channel land on 3 or higher.
  EXPECT_EQ(audio::reserved_channels(), 2);
  EXPECT_TRUE(s.sounds.count("button_sound"));
  EXPECT_TRUE(s.sounds.count("bg_music"));
  // Only these two are loaded at creation; the table's other sounds wait until they are asked for.
  EXPECT_EQ(s.sounds.size(), 2u);
}

TEST_F(SoundsTest, VolumesOfSoundsAndMusic) {
  auto& s = make({{"sound", true}, {"music", true}, {"sound_volume", 0.8}, {"music_volume", 0.5}});
  auto ch = s.play_sound("multiply_bonus");
  ASSERT_TRUE(ch);
  EXPECT_GE(*ch, 3);
  // The table volume times the session's sound volume: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(audio::volume(*ch), 0.4, 1e-9);
  ch = s.play_sound("multiply_bonus", 0.9);
  // A volume given by the caller replaces the table's and is still scaled: 0.9 * 0.8 = 0.72.
  EXPECT_NEAR(audio::volume(*ch), 0.72, 1e-9);
  auto music = s.bgMusic(std::string("block_blast_bg_music"));
  ASSERT_TRUE(music);
  // Music is scaled by the music volume instead: 0.3 * 0.5 = 0.15.
  EXPECT_NEAR(audio::volume(*music), 0.15, 1e-9);
  music = s.bgMusic(std::string("bg_music"));
  EXPECT_NEAR(audio::volume(*music), 0.5, 1e-9);
  EXPECT_EQ(s.channels.bgMusic, music);
  s.setVolumes("music", 0.2);
  // A new music volume reaches the channel that is already playing, not just the next track.
  EXPECT_NEAR(audio::volume(*music), 0.2, 1e-9);
  s.setVolumes("sound", 0.5);
  EXPECT_EQ(display_host::session()["sound_volume"], 0.5);
  EXPECT_EQ(saves, 0) << "volumes are stored, not saved";
}

// The channel in the options wins over the channel argument, so callers must use the returned
// number, here 20 and not 9, to stop or adjust the sound.
TEST_F(SoundsTest, PlayReturnsTheChannelActuallyUsed) {
  auto& s = make({{"sound", true}});
  sounds::PlayOptions o;
  o.channel = 20;
  o.loops = -1;
  auto ch = s.play_sound("multiply_bonus", std::nullopt, 0, 9, &o);
  EXPECT_EQ(ch, 20);
  EXPECT_TRUE(audio::is_playing(20));
  EXPECT_FALSE(audio::is_playing(9));
}

TEST_F(SoundsTest, NoFreeChannelPlaysNothingEvenWhenTheOptionsNameOne) {
  auto& s = make({{"sound", true}});
  // Endless loops fill every channel above the two reserved ones, so the search for a free one
  // must fail.
  for (int ch = 3; ch <= audio::kChannelCount; ++ch) ASSERT_EQ(s.play_sound("multiply_bonus", std::nullopt, -1, ch), ch);
  sounds::PlayOptions o;
  o.channel = 20;
  // With no channel argument a free channel is needed first, and failing to find one ends the call
  // before the options' channel 20 counts.
  EXPECT_EQ(s.play_sound("multiply_bonus", std::nullopt, 0, std::nullopt, &o), std::nullopt);
}

TEST_F(SoundsTest, UnknownIdAndSoundOff) {
  auto& s = make({{"sound", true}});
  EXPECT_EQ(s.play_sound("no_such_id"), std::nullopt);
  EXPECT_TRUE(platform::log::contains("sound 'no_such_id' is not in the sound table"));
  // A channel argument is handed back even though nothing plays, so a returned number alone does
  // not prove that a sound started.
  EXPECT_EQ(s.play_sound("no_such_id", std::nullopt, 0, 12), 12);
  s.toggleSound(false);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(display_host::session()["sound"], false);
  // The same rule holds with the sound off: 7 comes back and the channel stays silent.
  EXPECT_EQ(s.play_sound("multiply_bonus", std::nullopt, 0, 7), 7);
  EXPECT_FALSE(audio::is_playing(7));
  EXPECT_EQ(s.buttonSound(), std::nullopt);
  EXPECT_TRUE(s.bgMusic(std::string("bg_music"))) << "music plays with the sound off";
}

TEST_F(SoundsTest, TurningSoundOffKeepsTheMusicAndStopsTheVoice) {
  auto& s = make({{"sound", true}});
  auto music = s.bgMusic(std::string("bg_music"));
  auto voice = s.play_event_sound("hosp_chew", false);
  // The voice has a fixed channel, the 32 that is checked below.
  ASSERT_EQ(voice, sounds::event_channel);
  s.toggleSound(false);
  EXPECT_TRUE(audio::is_playing(*music));
  EXPECT_FALSE(audio::is_playing(32));
}

TEST_F(SoundsTest, EventSoundsCutTheVoiceUnlessKept) {
  auto& s = make({{"sound", true}});
  audio::PlayOptions loop;
  loop.channel = 32;
  loop.loops = -1;
  // Playing straight through the audio layer puts an endless loop on the voice channel, so only a
  // deliberate cut can silence it.
  audio::play(s.sounds["button_sound"], loop);
  // Its file is missing: nothing plays and the channel argument comes back.
  EXPECT_EQ(s.play_event_sound("hosp_sick8", false), 32);
  EXPECT_FALSE(audio::is_playing(32)) << "the voice channel is stopped even when nothing new plays";
  audio::play(s.sounds["button_sound"], loop);
  auto kept = s.play_event_sound("hosp_blink", true, 31);
  ASSERT_TRUE(kept);
  // When the current voice is kept, the new sound goes to another channel, and not to the 31 that
  // was passed.
  EXPECT_NE(*kept, 31);
  EXPECT_TRUE(audio::is_playing(32));
  EXPECT_EQ(s.play_event_sound("no_such_set", false), std::nullopt);
  // An unknown set returns before the cut, so the voice goes on.
  EXPECT_TRUE(audio::is_playing(32));
}

TEST_F(SoundsTest, StopRanges) {
  auto& s = make({{"sound", true}});
  auto music = s.bgMusic(std::string("bg_music"));
  for (int ch : {30, 31, 32}) s.play_sound("multiply_bonus", std::nullopt, -1, ch);
  // The number is the first channel of a range that runs to the end: 31 and 32 stop, 30 does not.
  s.stop(31);
  EXPECT_TRUE(audio::is_playing(30));
  EXPECT_FALSE(audio::is_playing(31));
  EXPECT_FALSE(audio::is_playing(32));
  // The second argument spares the music, even though the range starting at 1 takes in its
  // channel.
  s.stop(1, true);
  EXPECT_FALSE(audio::is_playing(30));
  EXPECT_TRUE(audio::is_playing(*music));
  s.stop();
  EXPECT_FALSE(audio::is_playing(*music));
}

// With seven stations, position 8 is silence. Stepping goes from 7 to 8 and then wraps to 1, and
// each step is stored in the session and saved.
TEST_F(SoundsTest, RadioStepsThroughTheSilentPosition) {
  auto& s = make({{"sound", true}, {"music", true}, {"music_index", 7}});
  s.startRadioMusic(true);
  // Copied now, because the step clears channels.bgMusic while the old channel is still fading.
  auto playing = s.channels.bgMusic;
  ASSERT_TRUE(playing);
  EXPECT_EQ(s.setNextRadioStation(), std::nullopt);
  EXPECT_EQ(s.station_index(), 8);
  EXPECT_EQ(display_host::session()["music_index"], 8);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(s.channels.bgMusic);
  h.advance(700);
  EXPECT_TRUE(audio::is_playing(*playing)) << "the old station fades for 750 ms";
  h.advance(150);
  EXPECT_FALSE(audio::is_playing(*playing));
  EXPECT_EQ(s.setNextRadioStation(), "radio_whistle");
  EXPECT_TRUE(s.channels.bgMusic);
}

TEST_F(SoundsTest, ChristmasStationMovesTheSilentPosition) {
  // The item pack has to be set before make(), because the station list is already complete when
  // the manager is created. Eight stations push the silent position from 8 to 9.
  display_host::settings()["item_packs"] = {{"christmas", true}};
  auto& s = make({{"music_index", 8}});
  EXPECT_EQ(s.radio_stations().size(), 8u);
  EXPECT_EQ(s.getCurrentStation(), "radio_christmas");
  EXPECT_EQ(s.setNextRadioStation(), std::nullopt);
  EXPECT_EQ(s.station_index(), 9);
  EXPECT_EQ(s.setNextRadioStation(), "radio_whistle");
}

TEST_F(SoundsTest, StationPreviewWhileTheMusicIsOff) {
  // Preview lengths need a mixer: without a device a one-off play ends at the next frame.
  if (!audio::has_device()) GTEST_SKIP() << "no audio device";
  auto& s = make({{"sound", true}, {"music", false}, {"sound_volume", 0.6}, {"music_index", 1}});
  s.startRadioMusic(true);
  EXPECT_FALSE(s.channels.radio_sfx) << "no preview at start-up";
  ASSERT_TRUE(s.channels.bgMusic);
  // With the music off the station is still started and then held paused, so that turning the
  // music on only has to resume it.
  EXPECT_TRUE(audio::is_paused(*s.channels.bgMusic));

  EXPECT_EQ(s.setNextRadioStation(), "bg_music");
  auto station = *s.channels.bgMusic;
  EXPECT_TRUE(audio::is_paused(station));
  ASSERT_TRUE(s.channels.radio_sfx);
  int first = *s.channels.radio_sfx;
  EXPECT_TRUE(audio::is_playing(first));
  // The preview counts as a sound effect and follows the sound volume of 0.6, not the music
  // volume.
  EXPECT_NEAR(audio::volume(first), 0.6, 1e-9);

  h.advance(3000);
  EXPECT_EQ(s.setNextRadioStation(), "radio_fanky");  // a second change within the 10 s
  int second = *s.channels.radio_sfx;
  // The first preview still holds its channel while it fades, so the second must take a different
  // one.
  EXPECT_NE(second, first);
  h.advance(250);
  EXPECT_FALSE(audio::is_playing(first)) << "the first preview fades in 200 ms";
  EXPECT_TRUE(audio::is_playing(second));
  // This brings the second preview to 10050 ms, just into its fade. The next 1500 ms take it to
  // 11550, past the end at 11500.
  h.advance(9800);
  EXPECT_TRUE(audio::is_playing(second)) << "the preview fades out over 1500 ms after 10 s";
  h.advance(1500);
  EXPECT_FALSE(audio::is_playing(second));

  s.setNextRadioStation();
  int third = *s.channels.radio_sfx;
  auto now_station = *s.channels.bgMusic;
  s.toggleMusic(true);
  // Three station changes and the music switch save once each.
  EXPECT_EQ(saves, 4);
  EXPECT_EQ(display_host::session()["music"], true);
  EXPECT_TRUE(audio::is_playing(now_station)) << "the station resumes";
  // Turning the music on also ends the preview, with the same 200 ms fade.
  h.advance(250);
  EXPECT_FALSE(audio::is_playing(third));
}

TEST_F(SoundsTest, SilentPositionStopsThePausedStationAndThePreview) {
  auto& s = make({{"sound", true}, {"music", false}, {"music_index", 6}});
  s.setNextRadioStation();
  auto station = *s.channels.bgMusic;
  int preview = *s.channels.radio_sfx;
  EXPECT_EQ(s.setNextRadioStation(), std::nullopt);
  // Long enough for the preview's 200 ms fade but far short of the 750 ms a playing station gets,
  // so a paused station must be gone sooner than that.
  h.advance(250);
  EXPECT_FALSE(audio::is_paused(station) || audio::is_playing(station));
  EXPECT_FALSE(audio::is_playing(preview));
  EXPECT_FALSE(s.channels.bgMusic);
}

TEST_F(SoundsTest, TheEndedPreviewLeavesItsChannelToOthers) {
  if (!audio::has_device()) GTEST_SKIP() << "no audio device";
  auto& s = make({{"sound", true}, {"music", false}, {"music_index", 1}});
  s.setNextRadioStation();
  ASSERT_TRUE(s.channels.radio_sfx);
  int preview = *s.channels.radio_sfx;
  // The full preview, its fade and 100 ms to spare.
  h.advance(10000 + 1500 + 100);
  EXPECT_FALSE(s.channels.radio_sfx) << "the slot empties when the preview ends";
  // A later sound on that channel is not faded when the music comes on.
  auto other = s.play_sound("multiply_bonus", std::nullopt, -1, preview);
  // The test means something only if the new sound really sits on the preview's old channel; a
  // stale slot would then make toggleMusic fade it.
  ASSERT_EQ(other, preview);
  s.toggleMusic(true);
  h.advance(300);
  EXPECT_TRUE(audio::is_playing(preview));
  // A preview cut short by the next one frees its slot at once.
  s.toggleMusic(false);
  s.setNextRadioStation();
  ASSERT_TRUE(s.channels.radio_sfx);
  // No station is given, so nothing new starts and the slot must be empty without any time
  // passing.
  s.radioSoundEffect(std::nullopt, false);
  EXPECT_FALSE(s.channels.radio_sfx);
}

TEST_F(SoundsTest, DecodedSoundsAreBoundedLeastRecentlyPlayedFirstButNeverWhilePlaying) {
  auto& s = make({{"sound", true}});
  // Three ids whose files the fixture wrote, all of one size.
  std::vector<std::string> ids;
  // Ids are found by filename because an id can differ from its file; the break takes one id per
  // file even if several share it.
  for (const char* f : {"sfx/animations/chew_1.ogg", "sfx/animations/chew_2.ogg", "sfx/animations/chew_3.ogg"})
    for (auto& [id, d] : s.sounds_def)
      if (d.filename == f) {
        ids.push_back(id);
        break;
      }
  ASSERT_EQ(ids.size(), 3u);
  s.load_sound(ids[0]);
  ASSERT_TRUE(s.sounds.count(ids[0]));
  // One sound's decoded size is the unit for the limit. The totals below come out at exactly two
  // units, so the manager's own two sounds are not counted.
  const std::size_t one = s.cached_bytes();
  if (one == 0) GTEST_SKIP() << "nothing is decoded without a mixer";
  // Room for two sounds, so loading the third has to push one out.
  s.set_cache_limit(2 * one);
  auto playing = s.play_sound(ids[0], std::nullopt, -1);  // loops until stopped
  ASSERT_TRUE(playing);
  s.load_sound(ids[1]);
  s.load_sound(ids[2]);
  // The oldest is playing, so the next oldest goes.
  EXPECT_TRUE(s.sounds.count(ids[0]));
  EXPECT_FALSE(s.sounds.count(ids[1]));
  EXPECT_TRUE(s.sounds.count(ids[2]));
  EXPECT_EQ(s.cached_bytes(), 2 * one);
  // Stopped, it is the least recently played and makes room for the next.
  audio::stop(*playing);
  // Lets the audio layer process the stop before the cache next looks for a sound that is not
  // playing.
  audio::pump();
  // Playing ids[2] makes it more recent than ids[0], which leaves ids[0] as the one to go when
  // ids[1] is loaded.
  s.play_sound(ids[2]);
  s.load_sound(ids[1]);
  EXPECT_FALSE(s.sounds.count(ids[0]));
  EXPECT_TRUE(s.sounds.count(ids[1]) && s.sounds.count(ids[2]));
  // A let-go sound decodes again when asked for.
  EXPECT_TRUE(s.play_sound(ids[0]));
  // Bringing ids[0] back has to push out another sound, so the total still fits the limit.
  EXPECT_LE(s.cached_bytes(), 2 * one);
  // The two sounds of the manager's own never leave.
  EXPECT_TRUE(s.sounds.count("button_sound") && s.sounds.count("bg_music"));
}

TEST_F(SoundsTest, NoPreviewWithTheSoundOff) {
  auto& s = make({{"sound", false}, {"music", false}, {"music_index", 1}});
  s.setNextRadioStation();
  // The station does change, but its preview is a sound effect and obeys the sound switch.
  EXPECT_FALSE(s.channels.radio_sfx);
}

TEST_F(SoundsTest, MusicVolumeSetWithoutMusicAppliesToTheNext) {
  auto& s = make({{"sound", true}});
  s.setVolumes("music", 0.25);
  auto ch = s.bgMusic(std::string("sol_bg_music"));
  // The volume was kept while no music played and now scales the table's: 0.5 * 0.25 = 0.125.
  EXPECT_NEAR(audio::volume(*ch), 0.125, 1e-9);
}

TEST_F(SoundsTest, TheDisplayObjectPlaysThroughTheManager) {
  // The reference is not needed: the object reaches the manager by itself. With the sound volume
  // at 0.5, scaling would give 0.25 where the test expects 0.5.
  make({{"sound", true}, {"sound_volume", 0.5}});
  auto obj = lib_object::new_object();
  lib_object::SoundOptions o;
  o.loops = -1;
  auto ch = obj->play_sound("multiply_bonus", o);
  ASSERT_TRUE(ch);
  EXPECT_NEAR(audio::volume(*ch), 0.5, 1e-9) << "the object uses the table volume as it is";
  // The sound loops without end, so only the object's destruction can have stopped it.
  obj->destroy();
  EXPECT_FALSE(audio::is_playing(*ch));
}

TEST_F(SoundsTest, DestroyStopsAndForgets) {
  auto& s = make({{"sound", true}});
  auto ch = s.bgMusic(std::string("bg_music"));
  s.destroy();
  EXPECT_FALSE(audio::is_playing(*ch));
  // Even the two sounds that the cache never lets go are dropped here. TearDown still calls
  // sounds::release() afterwards, so that has to cope with a destroyed manager.
  EXPECT_TRUE(s.sounds.empty());
  EXPECT_FALSE(s.channels.bgMusic);
}

}  // namespace
