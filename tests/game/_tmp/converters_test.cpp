// The development converters: the exact module texts they write from small
// spreadsheets and songs, the tables read back through the module loader,
// where the output goes, and bad input that leaves the old module in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/_tmp/csv_parse.hpp"
#include "game/_tmp/midi_to_array.hpp"
#include "game/activities/music_room.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/support/midi_fixture.hpp"
#include "tests/support/temp_home.hpp"

namespace {

namespace fs = platform::fs;
namespace pd = platform::display;
namespace sk = platform::skeleton;
using Json = nlohmann::json;
using test_support::midi_song;

// A resource folder of the test's own, with the documents folder beside it.
class Converters : public ::testing::Test {
 protected:
  // Must stay declared above res: members are built in the order of declaration, and the path of
  // res is taken from home.
  test_support::TempHome home{"converters"};
  std::filesystem::path res = home.path() / "resources";
  void SetUp() override {
    std::filesystem::create_directories(res);
    // Files and display resources each keep a root of their own, so both are pointed at the test's
    // folder.
    fs::set_root(fs::Folder::Resource, res);
    pd::set_base_dir(pd::BaseDir::Resource, res.string());
    // Loaded modules are kept by name. Without this a table read in an earlier test could stand in
    // for the one this test writes.
    sk::clear_module_cache();
    state_defs::reset();
    platform::log::set_echo(false);
    platform::log::clear();
  }
  void TearDown() override {
    fs::set_root(fs::Folder::Resource, {});
    // The variable is tested before use because getenv gives null when it is not set, and a string
    // must not be built from null. The folder "assets" is used then.
    pd::set_base_dir(pd::BaseDir::Resource, std::getenv("POMSI_ASSETS") ? std::getenv("POMSI_ASSETS") : "assets");
    sk::clear_module_cache();
    state_defs::reset();
  }
  // Writes a file below the resource folder, making its parent folders first. Binary mode keeps
  // the bytes as given, an existing file is replaced, and the temporary stream closes at the end
  // of the statement, so the file is complete when put returns.
  void put(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((res / rel).parent_path());
    std::ofstream(res / rel, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string rather than an error, so a missing
  // output shows up as a failed comparison with the expected text.
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string documents(const std::string& name) { return read(home.path() / "documents" / name); }
};

// --- animation tables -----------------------------------------------------------------------------

const char* kClipsCsv = "id,note,name\n1,,idle1\n12,\"say \"\"hi\"\"\",happy12\n";
// The cells cover the list forms. "640-641" is a list of two, "640-x-641" and "4--6" leave a hole
// at place 2, "4-" and "-4" both give just 4, and a lone "-" gives an empty list. A blank cell
// leaves its key out altogether.
const char* kSequencesCsv =
    "name,id_animation_start,id_animation_loop,loops,random_loops,id_animation_end,next_animations,must_finish,notes\n"
    "fever,640-641,12,12,,,idle-sleep,1,\n"
    "idle,,1,,,,,,\n"
    "fever,,640-x-641,,1,4-,,,\n"
    "walk,-,4--6,,,-4,,,\n";

// Clip cells all stay strings, the id included, and a blank note is kept as an empty string,
// unlike blank cells in the sequence table. Keys are written in alphabetical order, and the
// doubled quotes of the sheet come out as escaped ones.
const char* kClipsText = R"(return {
    [1] = {
        ["id"] = "1",
        ["name"] = "idle1",
        ["note"] = "",
    },
    [2] = {
        ["id"] = "12",
        ["name"] = "happy12",
        ["note"] = "say \"hi\"",
    },
}
)";

// Rows are grouped by name, and id is the row's place within its group: the two "fever" rows
// become 1 and 2 although "idle" stands between them. Numbers are written without quotes. A hole
// shows as a jump from [1] to [3], and the lone "-" of "walk" as a table with nothing in it.
const char* kSequencesText = R"(return {
    ["fever"] = {
        [1] = {
            ["id"] = 1,
            ["id_animation_loop"] = {
                [1] = 12,
            },
            ["id_animation_start"] = {
                [1] = 640,
                [2] = 641,
            },
            ["loops"] = 12,
            ["must_finish"] = 1,
            ["name"] = "fever",
            ["next_animations"] = {
                [1] = "idle",
                [2] = "sleep",
            },
        },
        [2] = {
            ["id"] = 2,
            ["id_animation_end"] = {
                [1] = 4,
            },
            ["id_animation_loop"] = {
                [1] = 640,
                [3] = 641,
            },
            ["name"] = "fever",
            ["random_loops"] = 1,
        },
    },
    ["idle"] = {
        [1] = {
            ["id"] = 1,
            ["id_animation_loop"] = {
                [1] = 1,
            },
            ["name"] = "idle",
        },
    },
    ["walk"] = {
        [1] = {
            ["id"] = 1,
            ["id_animation_end"] = {
                [1] = 4,
            },
            ["id_animation_loop"] = {
                [1] = 4,
                [3] = 6,
            },
            ["id_animation_start"] = {
            },
            ["name"] = "walk",
        },
    },
}
)";

TEST_F(Converters, SpreadsheetsBecomeTheExactTablesAndReadBackAsConverted) {
  put("_import/def_animations.csv", kClipsCsv);
  put("_import/def_sequences.csv", kSequencesCsv);
  ASSERT_TRUE(csv_parse::run());
  // No module of those names in this resource folder: both go to documents.
  EXPECT_EQ(documents("def_animations.json"), kClipsText);
  EXPECT_EQ(documents("def_sequences.json"), kSequencesText);
  EXPECT_TRUE(platform::log::contains("CSV EXPORTED: _import/def_animations.csv -> def_animations.json"));
  EXPECT_TRUE(platform::log::contains("CSV EXPORTED: _import/def_sequences.csv -> def_sequences.json"));

  // The same sheets are converted again in memory, without files, to have something to hold the
  // written text against.
  const Json clips = csv_parse::animations_table(*platform::text::read_csv(kClipsCsv));
  const Json sequences = csv_parse::sequences_table(*platform::text::read_csv(kSequencesCsv));
  EXPECT_EQ(sk::read_module_text(documents("def_animations.json")), clips);
  EXPECT_EQ(sk::read_module_text(documents("def_sequences.json")), sequences);
  // Read back, the hole in the list is a null, so 641 keeps its third place instead of moving up
  // to the second. Index 1 is the second "fever" row, since JSON counts from 0.
  EXPECT_EQ(sequences["fever"][1]["id_animation_loop"], Json::parse("[640, null, 641]"));
  EXPECT_FALSE(sequences["fever"][1].contains("next_animations"));
}

TEST_F(Converters, TablesReplaceTheModulesThatStandInTheResourceFolder) {
  // What these files hold does not matter, only that they exist: that alone sends the output here
  // instead of to the documents folder.
  put("images/cats/def_animations.json", "[]");
  put("images/cats/def_sequences.json", "{}");
  put("_import/def_animations.csv", kClipsCsv);
  put("_import/def_sequences.csv", kSequencesCsv);
  ASSERT_TRUE(sk::load_module("images.cats.def_animations"));  // cached before the run
  ASSERT_TRUE(csv_parse::run());
  EXPECT_EQ(read(res / "images/cats/def_animations.json"), kClipsText);
  EXPECT_FALSE(fs::exists("def_animations.json", fs::Folder::Documents));
  // The old table was loaded before the run, so getting the new clips here means the run does not
  // leave the old one in the cache.
  auto clips = sk::load_module("images.cats.def_animations");
  ASSERT_TRUE(clips);
  EXPECT_EQ((*clips)[1]["note"], "say \"hi\"");
  auto sequences = sk::load_module("images.cats.def_sequences");
  ASSERT_TRUE(sequences);
  EXPECT_EQ((*sequences)["fever"][0]["loops"], 12);
}

TEST_F(Converters, BadSpreadsheetsStopWithALineAndLeaveTheOldTables) {
  // Nothing has been put in place yet, so even the import folder is missing.
  EXPECT_FALSE(csv_parse::run());
  EXPECT_TRUE(platform::log::contains("ERROR: no _import folder"));

  put("images/cats/def_animations.json", "[\"old\"]");
  put("images/cats/def_sequences.json", "{\"old\": []}");
  // The quote opened in the second line is never closed; the log has to name that line.
  put("_import/def_animations.csv", "id,note,name\n1,\"open,idle1\n");
  put("_import/def_sequences.csv", kSequencesCsv);
  // Cleared before each further run, so a line found below can only come from that run.
  platform::log::clear();
  EXPECT_FALSE(csv_parse::run());
  EXPECT_TRUE(platform::log::contains("unmatched quote in _import/def_animations.csv at line 2"));
  EXPECT_TRUE(platform::log::contains("ERROR: _import/def_animations.csv is not a readable table"));
  EXPECT_EQ(read(res / "images/cats/def_animations.json"), "[\"old\"]");
  EXPECT_EQ(read(res / "images/cats/def_sequences.json"), "{\"old\": []}") << "the run stopped at the first table";

  // The clip table converts; the missing sequence sheet stops the second.
  put("_import/def_animations.csv", kClipsCsv);
  std::filesystem::remove(res / "_import/def_sequences.csv");
  platform::log::clear();
  EXPECT_FALSE(csv_parse::run());
  // The first table is already replaced although the run as a whole fails: each table is written
  // once it is converted, and a later failure does not take it back.
  EXPECT_EQ(read(res / "images/cats/def_animations.json"), kClipsText);
  EXPECT_TRUE(platform::log::contains("ERROR: cannot read _import/def_sequences.csv"));
  EXPECT_EQ(read(res / "images/cats/def_sequences.json"), "{\"old\": []}");
}

// --- songs ----------------------------------------------------------------------------------------

const char* kSongsText =
    "local songs = {\n"
    "    {\n"
    "        notes = {\n"
    "            {delay =  250, sounds = {{note = \"w1\", duration = 100}, {note = \"1\", duration = 50}}},\n"
    "            {delay =   62, sounds = {{note = \"w2\", duration = 300}}},\n"
    "            {delay = 1250, sounds = {{note = \"w3\", duration = 1000}, {note = \"w4\", duration = 1000}, "
    "{note = \"w5\", duration = 1000}}},\n"
    "            {delay = 12345, sounds = {{note = \"w6\", duration = 500}}},\n"
    "            {delay =   40, sounds = {{note = \"bas1\", duration = 40}}},\n"
    "        },\n"
    "        name  = \"a_song.mid\",\n"
    "    },\n"
    "    {\n"
    "        notes = {\n"
    "            {delay =  450, sounds = {{note = \"w8\", duration = 300}, {note = \"flute1\", duration = 450}}},\n"
    "        },\n"
    "        name  = \"b_late.mid\",\n"
    "    },\n"
    "}\n"
    "return songs\n";


// Each triple given to midi_song is start and length in milliseconds, then the note number. A
// step's delay is the time to the next step: starts at 250 and 312 give 62. The last step has no
// next one and takes its longest sound, 450 for the second song. Delays are padded to four places,
// and 12345 simply runs wider.
TEST_F(Converters, SongsBecomeTheExactTableAndReadBackAsConverted) {
  // Notes at 0, 0 and 250 ms; a chord 62 ms later; 1250 ms and five digits to
  // the next; a note without a code at the end.
  put("sfx/midi/a_song.mid", midi_song({{0, 100, 60}, {0, 50, 53}, {250, 300, 62}, {312, 1000, 64}, {312, 1000, 65},
                                        {312, 1000, 67}, {1562, 500, 69}, {13907, 40, 21}, {14007, 10, 120}}));
  // The first note a second in, two together: one step.
  put("sfx/midi/b_late.mid", midi_song({{1000, 300, 72}, {1000, 450, 93}}));
  // Three files that must not be taken for songs: another extension, the right one in capitals,
  // and none at all. They are passed over without failing the run.
  put("sfx/midi/notes.txt", "not a song");
  put("sfx/midi/upper.MID", midi_song({{0, 10, 60}}));
  put("sfx/midi/abc", "");
  ASSERT_TRUE(midi_to_array::run());
  // Note 120 has no code and makes no step. The last delay of the first song is therefore 40, the
  // length of its final sound, and not the 100 between 13907 and 14007.
  EXPECT_EQ(documents("midi_songs_def.json"), kSongsText);
  for (const char* line : {"START MIDI TO ARRAY CONVERSION", "): .mid", "): .txt",
                           "): .MID", "Found file: a_song.mid", "Reading song: b_late.mid",
                           "Building array for song: a_song.mid", "Note out of range: 120", "Opening file",
                           "Making file", "Writing song: b_late.mid", "MIDI TO ARRAY CONVERSION DONE"})
    EXPECT_TRUE(platform::log::contains(line)) << line;
  // The file is seen and its extension logged, but the comparison minds the case, so it is not
  // picked up.
  EXPECT_FALSE(platform::log::contains("Found file: upper.MID"));

  auto table = sk::read_module_text(documents("midi_songs_def.json"));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ((*table)[1], Json::parse(R"({"name": "b_late.mid", "notes": [{"delay": 450, "sounds": [
      {"note": "w8", "duration": 300}, {"note": "flute1", "duration": 450}]}]})"));
  // The steps are built once more straight from the song's bytes and compared with the table field
  // by field, so a value lost in writing or reading would show.
  const auto steps = midi_to_array::build_steps(*platform::audio::read_midi(midi_song(
      {{0, 100, 60}, {0, 50, 53}, {250, 300, 62}, {312, 1000, 64}, {312, 1000, 65}, {312, 1000, 67}, {1562, 500, 69},
       {13907, 40, 21}, {14007, 10, 120}})));
  // Sizes are asserted before the loops, which index both sides with the same counters.
  ASSERT_EQ((*table)[0]["notes"].size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ((*table)[0]["notes"][i]["delay"], steps[i].delay);
    ASSERT_EQ((*table)[0]["notes"][i]["sounds"].size(), steps[i].sounds.size());
    for (std::size_t k = 0; k < steps[i].sounds.size(); ++k)
      EXPECT_EQ((*table)[0]["notes"][i]["sounds"][k], Json({{"note", steps[i].sounds[k].note},
                                                             {"duration", steps[i].sounds[k].duration}}));
  }
}

TEST_F(Converters, InstrumentCodesByNoteNumber) {
  // The codes fall into ranges. From 60 to 79 the white keys count w1 to w12 and the black ones b1
  // to b7; 21 to 40 are bas1 to bas20 and 93 to 115 flute1 to flute23. The codes below 60 do not
  // follow the order of the notes: 53 is "1" and 48 is "2". The numbers just outside a range, such
  // as 41, 80, 92 and 116, have no code.
  const std::pair<int, const char*> codes[] = {{53, "1"},  {48, "2"},     {58, "8"},      {60, "w1"},      {79, "w12"},
                                               {61, "b1"}, {75, "b7"},    {21, "bas1"},   {40, "bas20"},   {93, "flute1"},
                                               {115, "flute23"}, {41, ""}, {80, ""},      {92, ""},        {116, ""}};
  for (const auto& c : codes) EXPECT_EQ(midi_to_array::note_code(c.first), c.second) << c.first;
}

TEST_F(Converters, TheSongTableReplacesTheShippedOneAndTheMusicRoomPlaysIt) {
  // As with the spreadsheets, a table already standing in the resource folder decides where the
  // output goes.
  put("data/midi_songs_def.json", "[]");
  // A file name holding a quote is written escaped and reads back whole.
  put("sfx/midi/say \"hi\".mid", midi_song({{0, 200, 60}}));
  ASSERT_TRUE(midi_to_array::run());
  EXPECT_FALSE(fs::exists("midi_songs_def.json", fs::Folder::Documents));
  const std::string text = read(res / "data/midi_songs_def.json");
  EXPECT_NE(text.find("name  = \"say \\\"hi\\\".mid\","), std::string::npos) << text;
  // The music room's own reader takes the file, so its place, its syntax and its field names are
  // all tested together. The table put there at first was empty, so one song can only come from
  // the run.
  const auto songs = activities::midi_songs_def();
  ASSERT_EQ(songs.size(), 1u);
  EXPECT_EQ(songs[0].name, "say \"hi\".mid");
  ASSERT_EQ(songs[0].notes.size(), 1u);
  EXPECT_EQ(songs[0].notes[0].delay, 200) << "one step: its delay is its longest sound";
  EXPECT_EQ(songs[0].notes[0].sounds[0].note, "w1");
}

TEST_F(Converters, AnEmptySongFolderGivesATableWithoutSongs) {
  // The folder exists but is empty, which is a success; a missing folder is an error, as the next
  // test shows.
  std::filesystem::create_directories(res / "sfx/midi");
  ASSERT_TRUE(midi_to_array::run());
  EXPECT_EQ(documents("midi_songs_def.json"), "local songs = {\n}\nreturn songs\n");
  // A table without entries reads back as an empty array, not as an empty object.
  EXPECT_EQ(sk::read_module_text(documents("midi_songs_def.json")), Json::array());
}

TEST_F(Converters, ABadSongStopsTheConversionAndTheOldTableStays) {
  EXPECT_FALSE(midi_to_array::run());
  EXPECT_TRUE(platform::log::contains("ERROR: no folder sfx/midi"));

  put("data/midi_songs_def.json", "[\"old\"]");
  const std::string good = midi_song({{0, 100, 60}});
  // Each case pairs the bytes of a bad song with a piece of the log line that must explain the
  // refusal.
  struct Case {
    const char* what;
    std::string bytes;
    const char* line;
  };
  // The first loses its last four bytes, so its last chunk ends early. The second names format 7,
  // while MIDI files know 0, 1 and 2. The third is a sound file whose only note, 10, lies below
  // the lowest coded one, 21.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 4), "b.mid is not a MIDI song we read: a chunk"},
      {"absurd", test_support::midi_file(7, 480, {}), "b.mid is not a MIDI song we read: format 7"},
      {"no coded note", midi_song({{0, 100, 10}}), "b.mid has no note with an instrument code"},
  };
  for (const auto& c : cases) {
    // The good song comes first by name, yet nothing of it is written once b.mid fails. Songs
    // share one table, which is replaced whole or not at all, unlike the two spreadsheet tables.
    put("sfx/midi/a.mid", good);
    put("sfx/midi/b.mid", c.bytes);
    platform::log::clear();
    EXPECT_FALSE(midi_to_array::run()) << c.what;
    EXPECT_TRUE(platform::log::contains(c.line)) << c.what;
    EXPECT_TRUE(platform::log::contains("nothing written, the song table stays as it was")) << c.what;
    EXPECT_EQ(read(res / "data/midi_songs_def.json"), "[\"old\"]") << c.what;
  }
}

}  // namespace
