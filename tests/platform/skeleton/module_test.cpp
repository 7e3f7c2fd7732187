// Data modules in either form: the JSON files the game ships and the
// "return {...}" text the development converters write.
#include "platform/skeleton/module.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"

namespace {

namespace sk = platform::skeleton;
namespace pd = platform::display;
using Json = nlohmann::json;

// Points the resource directory at a scratch folder for one test, so that modules are loaded by
// name from files the test has just written.
class ModuleFiles : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pomsi-modules-" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::create_directories(dir / "gen");
    pd::set_base_dir(pd::BaseDir::Resource, dir.string());
    // The cache goes by module name, not by folder, so an entry read earlier would hide the file
    // written here.
    sk::clear_module_cache();
    platform::log::set_echo(false);
  }
  void TearDown() override {
    sk::clear_module_cache();
    // The base directory is shared by the whole process; later tests read the shipped data and
    // need it back.
    pd::set_base_dir(pd::BaseDir::Resource, std::getenv("POMSI_ASSETS") ? std::getenv("POMSI_ASSETS") : "assets");
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next load. Both forms get the .json ending, so the ending cannot tell them apart.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir / "gen" / (name + ".json")) << text; }
};

TEST_F(ModuleFiles, GeneratedTextAndJsonLoadAlike) {
  put("literal", "return {\n    [1] = {\n        [\"name\"] = \"say \\\"hi\\\"\",\n        [\"line\"] = \"a\\nb\\rc\",\n"
                 "    },\n    [2] = {\n        [1] = 640,\n        [3] = 641,\n    },\n}\n");
  put("json", R"([{"name": "say \"hi\"", "line": "a\nb\rc"}, [640, null, 641]])");
  put("local", "local songs = {\n    {\n        notes = {\n            {delay =   62, sounds = {{note = \"1\", "
               "duration = 10}}},\n        },\n        name  = \"a.mid\",\n    },\n}\nreturn songs\n");
  auto literal = sk::load_module("gen.literal");
  auto json = sk::load_module("gen.json");
  ASSERT_TRUE(literal && json);
  // Keys count from 1 in the text and from 0 in the list. Keys 1 and 3 become [640, null, 641].
  EXPECT_EQ(*literal, *json);  // a list's empty position reads back as an empty position
  auto songs = sk::load_module("gen.local");
  ASSERT_TRUE(songs);
  EXPECT_EQ((*songs)[0]["name"], "a.mid");
  EXPECT_EQ((*songs)[0]["notes"][0]["delay"], 62);
  EXPECT_EQ((*songs)[0]["notes"][0]["sounds"][0], Json({{"note", "1"}, {"duration", 10}}));
  // Far-apart numbers stay a table of keys rather than a list of holes.
  put("sparse", "return {[1] = 1, [9] = 2}\n");
  // The keys 1 and 9 turn into the strings "1" and "9", because a JSON record has only text keys.
  EXPECT_EQ(*sk::load_module("gen.sparse"), Json({{"1", 1}, {"9", 2}}));
}

TEST_F(ModuleFiles, TextThatDoesNotReadGivesNoModule) {
  put("cut", "return {\n    [1] = \"a\",\n");
  put("no_return", "local t = {1, 2}\n");
  // The text is read as data and not run, so a call in place of a table is an error like the
  // others.
  put("code", "return os.execute(\"true\")\n");
  put("bad_json", "{\"a\": ");
  for (const char* name : {"gen.cut", "gen.no_return", "gen.code", "gen.bad_json"}) {
    platform::log::clear();
    EXPECT_FALSE(sk::load_module(name)) << name;
    EXPECT_TRUE(platform::log::contains("module does not read")) << name;
  }
}

TEST_F(ModuleFiles, AForgottenModuleIsReadAfresh) {
  put("t", "return {\n    [1] = 1,\n}\n");
  EXPECT_EQ(*sk::load_module("gen.t"), Json::array({1}));
  put("t", "return {\n    [1] = 2,\n}\n");
  // The file already says 2, but the cached record answers until the name is forgotten.
  EXPECT_EQ(*sk::load_module("gen.t"), Json::array({1}));
  sk::forget_module("gen.t");
  EXPECT_EQ(*sk::load_module("gen.t"), Json::array({2}));
}

TEST(ShippedModules, ThePetsJsonTablesLoadAsBefore) {
  sk::clear_module_cache();
  auto clips = sk::load_module("images.cats.def_animations");
  auto sequences = sk::load_module("images.cats.def_sequences");
  ASSERT_TRUE(clips && sequences);
  ASSERT_TRUE(clips->is_array());
  // Ids are strings in this table, while the sequences refer to clips by number, as in the 67
  // below.
  EXPECT_EQ((*clips)[0]["id"], "1");
  EXPECT_EQ((*clips)[0]["name"], "bed_cuddle1");
  ASSERT_TRUE(sequences->is_object());
  EXPECT_EQ((*sequences)["idle"][0]["id_animation_loop"], Json::array({67}));
}

}  // namespace
