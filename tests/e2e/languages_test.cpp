// Every screen a player sees, read in German and in Spanish: every registered
// scene started by name and the dialogs the walks open, each run once per
// language on the null renderer. A shown text fails when it is an English
// text of the language tables, or when it reads the same in both languages
// without being a text of theirs (a word the code carries instead of
// looking it up). The texts that are the same in every language are listed
// once below, each with its reason. Every text read is written to
// build/tests/e2e/languages/shown_SHARD.txt (German | Spanish);
// POMSI_LANGUAGE_WALKS=NAME,NAME plays only those walks (a scene's name, or a
// walk's "what").
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/screen_walks.hpp"

namespace {

using e2e::Json;
using e2e::Walk;

struct Same {
  const char* text;
  const char* reason;
};
// Texts a language writes as English does.
const Same kSameInEveryLanguage[] = {
    {"Pomsi", "the pet's name"},
    {"Golf", "the game's name in German and Spanish too"},
    {"Basketball", "the game's name in German too"},
    {"Tic Tac Toe", "the game's name in German too"},
    {"No", "the same word in Spanish"},
    {"OK", "the same word in German"},
    {"Pizza", "the food's name in German and Spanish too"},
    {"Kiwi", "the fruit's name in German and Spanish too"},
    {"Taco", "the food's name in German and Spanish too"},
    {"Burrito", "the food's name in German and Spanish too"},
    {"Burger", "the food's name in German too"},
    {"Donut", "the food's name in German too"},
    {"Orange", "the fruit's name in German too"},
    {"Smoothie", "the drink's name in German too"},
    // The language list names each language in its own words.
    {"English", "the language list's name of English"},
    {"Deutsch", "the language list's name of German"},
    {"Español", "the language list's name of Spanish"},
};

// Registered screens that are not the game's: the platform's own demo, which
// no screen of the game opens.
const char* const kNotTheGames[] = {"platform_demo"};

// Lower case, and every run of spaces and line breaks one space, so a text
// broken or upper-cased differently still matches.
std::string plain(const std::string& s) {
  std::string out;
  bool space = false;
  for (unsigned char c : s) {
    if (std::isspace(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

// A word: two letters in a row. "17x", "x 10" or "1.165.w" are numbers with
// a mark that every language writes alike.
bool has_word(const std::string& s) {
  auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  for (std::size_t i = 1; i < s.size(); ++i)
    if (letter(static_cast<unsigned char>(s[i - 1])) && letter(static_cast<unsigned char>(s[i]))) return true;
  return false;
}

// Every text of a language table ("text" and "title" of its entries).
void collect(const Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if ((it.key() == "text" || it.key() == "title") && it.value().is_string()) {
        const std::string t = plain(it.value().get<std::string>());
        if (!t.empty()) out.insert(t);
      } else {
        collect(it.value(), out);
      }
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collect(e, out);
  }
}

std::set<std::string> table_texts(const std::string& file) {
  std::set<std::string> out;
  collect(e2e::read_json(std::string(POMSI_SOURCE_DIR) + "/assets/languages/" + file + ".json"), out);
  return out;
}

bool same_everywhere(const std::string& text) {
  return std::any_of(std::begin(kSameInEveryLanguage), std::end(kSameInEveryLanguage),
                     [&](const Same& s) { return plain(s.text) == text; });
}

const Json kTown = {{"tutorial_mode", false}, {"room", "home_zorarerar"}};

// Dialogs the shared walks do not open, read here for their words.
std::vector<Walk> more_walks() {
  return {
      {"the level browser", false, e2e::kHome, {{"level", 3}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 30 tap-node level_badge\n"
       "at 31 wait-node rewards_dialog 300\n"
       "at 90 snap level_browser\n"
       "at 100 quit\n"},
      {"a new level's rewards", false, e2e::kHome, {{"level", 2}}, true, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node rewards_dialog 300\n"
       "at 60 snap level_up\n"
       "at 70 quit\n",
       {{"show_new_level", true}, {"give_level_reward", true}}},
      {"leaving a spa treatment", false, kTown, {}, true, "",
       std::string(e2e::kToSpaQuitQuestion) +
       "at 560 snap spa_want_to_exit\n"
       "at 570 quit\n"},
      {"the garden's seeds and timer", false, kTown, {{"coins", 500}, {"diamonds", 20}}, true,
       "--url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden&zoom_x=-12'",
       "at 0 wait-scene home_zorarerar 900\n"
       "at 30 tap-node bed\n"
       "at 40 snap garden_seeds\n"
       "at 50 tap-node price_2\n"
       "at 150 tap-node bed\n"
       "at 160 snap garden_timer\n"
       "at 170 quit\n"},
      {"a friend's home", false, e2e::kKitchen, {}, true, "",
       "at 0 wait-scene home_kitchen 900\n"
       "at 20 tap-node button_friend\n"
       "at 60 snap friend_home\n"
       "at 70 quit\n"},
      {"the privacy question and its answer", true, {}, {}, false, "",
       "at 0 wait-scene home_livingroom 900\n"
       "at 1 wait-node startup_dialog 300\n"
       "at 40 tap-node privacy_button\n"
       "at 41 wait-node native_alert 120\n"
       "at 50 snap privacy_question\n"
       "at 60 tap-node native_alert_button_2\n"
       "at 61 wait-node native_alert 120\n"
       "at 70 snap privacy_answer\n"
       "at 80 quit\n"},
      {"a paused round and its end", false, e2e::kHome, {}, true, "--scene minigame_2048",
       "at 0 wait-scene minigame_2048 900\n"
       "at 120 key back\n"
       "at 180 snap game_paused\n"
       "at 190 tap-node pause_confirm_quit\n"
       "at 400 snap game_over\n"
       "at 410 quit\n"},
  };
}

// A shown text: its screen, its node and where it stands among the nodes of
// that name, so one language's node meets the other's.
struct Shown {
  std::string screen, node, text;
  int nth = 0;
};

constexpr int kLanguageShards = 4;

class Languages : public e2e::WalkCase, public ::testing::WithParamInterface<int> {
 protected:
  // The texts of every screen the walk snapped, in the language `index`.
  std::vector<Shown> play_walk(const Walk& w, int index) {
    SCOPED_TRACE(w.what);
    start_walk(w, index);
    std::vector<std::string> snaps;
    const std::string script = walk_script(w, false, snaps);
    std::optional<e2e::AssetsOverride> assets;
    if (!w.settings.empty()) assets.emplace(home, w.settings);
    const e2e::Outcome r = play(script, "--seed 7 " + w.args);
    EXPECT_EQ(r.status, 0) << r.tail();
    std::vector<Shown> out;
    for (const std::string& snap : snaps) {
      const Json report = e2e::read_json(file(snap + ".json"));
      EXPECT_TRUE(report.is_object()) << snap << " was not snapped: " << r.tail();
      if (!report.is_object()) continue;
      std::map<std::string, int> seen;
      for (const Json& n : report.value("nodes", Json::array())) {
        if (!n.contains("text") || !n["text"].is_string()) continue;
        const std::string name = n.value("name", "");
        const int nth = seen[name]++;
        if (n.value("alpha", 1.0) <= 0) continue;
        const std::string text = plain(n["text"].get<std::string>());
        if (has_word(text)) out.push_back({snap, name, text, nth});
      }
    }
    return out;
  }
};

TEST_P(Languages, NoScreenShowsAnEnglishText) {
  std::vector<Walk> walks = e2e::screen_walks([&](const std::string& args) { return run(args).output; });
  ASSERT_FALSE(walks.empty());
  for (Walk& w : more_walks()) walks.push_back(std::move(w));
  if (const char* only = std::getenv("POMSI_LANGUAGE_WALKS"); only && *only) {
    // The walks named, all in the first case.
    const std::string list = "," + std::string(only) + ",";
    std::erase_if(walks, [&](const Walk& w) { return GetParam() != 0 || list.find("," + w.what + ",") == std::string::npos; });
  }
  // The developers' own screens and panels stay in English.
  std::erase_if(walks, [](const Walk& w) {
    return w.args.find("--developer") != std::string::npos ||
           std::find(std::begin(kNotTheGames), std::end(kNotTheGames), w.what) != std::end(kNotTheGames);
  });
  const std::set<std::string> english = table_texts("english");
  std::set<std::string> own = table_texts("german");
  own.merge(table_texts("spanish"));

  std::vector<std::string> faults;
  // Every text read, for a look at what the screens say.
  const std::filesystem::path out = std::filesystem::path(POMSI_E2E_OUTPUT_DIR) / "languages";
  std::filesystem::create_directories(out);
  std::ofstream shown_list(out / ("shown_" + std::to_string(GetParam()) + ".txt"));
  for (std::size_t i = 0; i < walks.size(); ++i) {
    if (!std::getenv("POMSI_LANGUAGE_WALKS") && static_cast<int>(i % kLanguageShards) != GetParam()) continue;
    const Walk& w = walks[i];
    const std::vector<Shown> de = play_walk(w, 2), es = play_walk(w, 3);
    std::map<std::tuple<std::string, std::string, int>, std::string> spanish_at;
    for (const Shown& s : es) spanish_at[{s.screen, s.node, s.nth}] = s.text;
    for (const Shown& s : de)
      shown_list << s.screen << " " << s.node << ": " << s.text << " | "
                 << (spanish_at.count({s.screen, s.node, s.nth}) ? spanish_at[{s.screen, s.node, s.nth}] : "-") << "\n";
    for (const auto& [language, shown] : {std::pair{"German", &de}, std::pair{"Spanish", &es}}) {
      for (const Shown& s : *shown) {
        if (same_everywhere(s.text)) continue;
        if (english.count(s.text))
          faults.push_back(std::string(language) + " " + s.screen + " " + s.node + ": \"" + s.text + "\" is English");
      }
    }
    for (const Shown& s : de) {
      auto it = spanish_at.find({s.screen, s.node, s.nth});
      if (it == spanish_at.end() || it->second != s.text || same_everywhere(s.text) || own.count(s.text)) continue;
      // Not a text of either language and alike in both: the code's own words.
      if (!english.count(s.text)) faults.push_back(s.screen + " " + s.node + ": \"" + s.text + "\" is no language's text");
    }
  }
  std::ostringstream list;
  for (const auto& f : faults) list << "\n  " << f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts not in the player's language:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(Shards, Languages, ::testing::Range(0, kLanguageShards));

// The privacy button asks what it is about and, with no address for the
// page in this copy, answers why none opens: both in the player's language,
// from the welcome and from the settings.
class PrivacyInTheLanguage : public e2e::WalkCase {};

TEST_F(PrivacyInTheLanguage, QuestionAndAnswerAreTheLanguagesOwn) {
  struct From {
    const char* what;
    bool first_start;
    const char* args;
    const char* wait;
  };
  const From places[] = {{"the welcome", true, "", "at 0 wait-scene home_livingroom 900\nat 1 wait-node startup_dialog 300\n"},
                         {"the settings", false, "--scene scene_settings", "at 0 wait-scene scene_settings 900\n"}};
  for (const auto& [language, index] : {std::pair{"german", 2}, std::pair{"spanish", 3}}) {
    const Json table = e2e::read_json(std::string(POMSI_SOURCE_DIR) + "/assets/languages/" + language + ".json");
    auto text_of = [&](const char* key) { return table[key]["text"].get<std::string>(); };
    for (const From& from : places) {
      SCOPED_TRACE(std::string(language) + " from " + from.what);
      const Walk w{from.what, from.first_start, from.first_start ? Json::object() : e2e::kHome, {}, !from.first_start, from.args, ""};
      start_walk(w, index);
      const e2e::Outcome r = play(std::string(from.wait) +
                                  "at 40 tap-node privacy_button\n"
                                  "at 41 wait-node native_alert 120\n"
                                  "at 50 report " + file("question.json") + "\n"
                                  "at 60 tap-node native_alert_button_2\n"
                                  "at 61 wait-node native_alert 120\n"
                                  "at 70 report " + file("answer.json") + "\n"
                                  "at 80 quit\n",
                                  from.args);
      ASSERT_EQ(r.status, 0) << r.tail();
      const Json question = e2e::read_json(file("question.json")), answer = e2e::read_json(file("answer.json"));
      EXPECT_EQ(e2e::node(question, "native_alert_message").value("text", ""), text_of("native_privacy"));
      EXPECT_EQ(e2e::node(answer, "native_alert_message").value("text", ""), text_of("native_privacy_no_address"));
      EXPECT_EQ(e2e::node(answer, "native_alert_button_1").is_null(), false);
      EXPECT_TRUE(e2e::node(answer, "parental_gate").is_null()) << "no gate before an answer that opens nothing";
    }
  }
}

}  // namespace

// A language chosen while the pet's bubble shows: the bubble's words change
// with the rest of the screen, not when the next bubble comes.
class BubbleInTheLanguage : public e2e::Case {};

TEST_F(BubbleInTheLanguage, AShownBubbleTakesTheChosenLanguageAtOnce) {
  const Json sick = {{"disease_id", 3}, {"name", "fever"}, {"animation", "sick_fever"}, {"animation_sit", "sick_fever_sit"}};
  for (const auto& [language, row] : {std::pair{"german", 2}, std::pair{"spanish", 3}}) {
    SCOPED_TRACE(language);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}, {"sick", sick}});
    // A sick pet says so half a second into the room, for four seconds.
    const std::string chosen_row = "language_row_" + std::to_string(row);
    const e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                                "at 1 wait-node speech_text 120\n"
                                "at 2 report " + file("english.json") + "\n"
                                "at 3 tap-node button_settings\n"
                                "at 4 wait-node button_language 120\n"
                                "at 5 tap-node button_language\n"
                                "at 6 wait-node " + chosen_row + " 120\n"
                                "at 40 tap-node " + chosen_row + "\n"
                                "at 42 report " + file("chosen.json") + "\n"
                                "at 43 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json table = e2e::read_json(std::string(POMSI_SOURCE_DIR) + "/assets/languages/" + language + ".json");
    const Json english = e2e::read_json(std::string(POMSI_SOURCE_DIR) + "/assets/languages/english.json");
    EXPECT_EQ(e2e::node(e2e::read_json(file("english.json")), "speech_text").value("text", ""),
              english["speech_hospital_fever"]["text"]);
    const Json chosen = e2e::read_json(file("chosen.json"));
    ASSERT_TRUE(e2e::node(chosen, "speech_text").is_object()) << "the bubble is still up";
    EXPECT_EQ(e2e::node(chosen, "speech_text").value("text", ""), table["speech_hospital_fever"]["text"]);
    EXPECT_EQ(chosen["session"].value("language_index", 0), row);
  }
}
