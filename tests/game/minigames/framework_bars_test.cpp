// A damaged best-scores file: every form of damage is named in one line,
// and what could be read is kept.
#include "tests/game/minigames/minigame_fixture.hpp"

using namespace minigame_lib_ui;

namespace {
class ScoresFileLines : public MinigameTest {};
}  // namespace

TEST_F(ScoresFileLines, EachDamagedFormIsNamed) {
  namespace fs = platform::fs;
  struct Case {
    const char* what;
    // A std::string rather than a char pointer, because the binary case begins with a zero byte;
    // its explicit length of 4 keeps all four bytes.
    std::string bytes;
    // Matched as a part of the log, so a case may give only the piece that matters, as "(not an
    // object)" does for the bytes 12.
    const char* line;
  } cases[] = {
      {"truncated", R"({"minigame_catch": 40, "minigame_2)", "unreadable file scores.dat kept aside"},
      {"binary", std::string("\x00\xff\x13\x37", 4), "unreadable file scores.dat kept aside"},
      {"a list", "[1, 2, 3]", "unreadable file scores.dat kept aside as scores.dat.unreadable-"},
      {"a number", "12", "(not an object)"},
      {"a word entry", R"({"minigame_catch": 40, "minigame_2048": "lots"})",
       "WARNING: scores.dat: fields of another type take their defaults: minigame_2048 (not a score)"},
      {"a list entry", R"({"minigame_catch": 40, "minigame_2048": [5]})",
       "WARNING: scores.dat: fields of another type take their defaults: minigame_2048 (not a score)"},
  };
  for (const auto& c : cases) {
    // The prefix match also takes copies set aside under longer names, such as
    // scores.dat.unreadable-, so no case starts with files from the one before.
    for (const auto& f : fs::list("", fs::Folder::Documents))
      if (f.rfind("scores.dat", 0) == 0) fs::remove(f, fs::Folder::Documents);
    ASSERT_TRUE(fs::write_file(scores::kFile, fs::Folder::Documents, c.bytes));
    // Emptied after the setup, so the count below covers this case alone.
    platform::log::clear();
    EXPECT_FALSE(scores::best("minigame_2048")) << c.what;
    EXPECT_TRUE(platform::log::contains(c.line)) << c.what;
    int lines = 0;
    for (const auto& l : platform::log::recent()) lines += l.find("scores.dat") != std::string::npos;
    EXPECT_EQ(lines, 1) << c.what << ": one line for the one file";
    // A later best is stored; an entry of another game that was readable stays.
    EXPECT_TRUE(scores::store_if_best("minigame_2048", 10)) << c.what;
    EXPECT_EQ(scores::best("minigame_2048"), 10) << c.what;
    // Only the two "entry" cases parse as an object, so only they still have the 40 to keep.
    if (std::string(c.what).find("entry") != std::string::npos) { EXPECT_EQ(scores::best("minigame_catch"), 40) << c.what; }
  }
}
