// Development modules loaded by name in a developer run: the song converter
// writes its table from the songs of the resource folder; a player's run
// refuses the option.
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/midi_fixture.hpp"

namespace {

using Json = nlohmann::json;

class DeveloperLoad : public e2e::Case {};

TEST_F(DeveloperLoad, TheSongConverterWritesItsTableIntoTheDocumentsFolder) {
  e2e::AssetsOverride assets(home, Json::object());
  // Without a song table in the resource folder the new one goes to documents.
  std::filesystem::remove(assets.path() / "data/midi_songs_def.json");
  std::filesystem::create_directories(assets.path() / "sfx/midi");
  std::ofstream(assets.path() / "sfx/midi/e2e_song.mid", std::ios::binary)
      << test_support::midi_song({{0, 200, 60}, {0, 150, 48}, {300, 400, 64}});
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 30 quit\n", "--developer --load midi_to_array");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  std::ifstream in(home / "documents" / "midi_songs_def.json");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text,
            "local songs = {\n"
            "    {\n"
            "        notes = {\n"
            "            {delay =  300, sounds = {{note = \"w1\", duration = 200}, {note = \"2\", duration = 150}}},\n"
            "            {delay =  400, sounds = {{note = \"w3\", duration = 400}}},\n"
            "        },\n"
            "        name  = \"e2e_song.mid\",\n"
            "    },\n"
            "}\n"
            "return songs\n");
  EXPECT_TRUE(e2e::log_lines(r.report, "MIDI_TO_ARRAY").empty()) << "no error on the way";
  EXPECT_TRUE(saved_game().is_object()) << "the run went on and saved as ever";
}

TEST_F(DeveloperLoad, APlayersRunRefusesTheOption) {
  e2e::Outcome r = run("--headless --null-renderer --frames 5 --load midi_to_array");
  EXPECT_EQ(r.status, 2) << r.tail();
  EXPECT_NE(r.output.find("--load runs a development module only in a developer run"), std::string::npos) << r.tail();
  EXPECT_FALSE(std::filesystem::exists(home / "documents" / "midi_songs_def.json"));
}

}  // namespace
