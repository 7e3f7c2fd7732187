// Language choice for a new player, text loading and cropping.
#include "core_fixture.hpp"
#include "game/core/languages.hpp"
#include "game/core/utils.hpp"

#include <cctype>
#include <regex>
#include <string>
#include <vector>

TEST_F(CoreTest, DeviceLanguage) {
  struct Case {
    const char* what;
    Json use_device;
    Json default_language;
    const char* locale;
    int expected;
  } cases[] = {
      {"switch off ignores the device", false, 2, "es", 2},
      {"switch absent ignores the device", nullptr, nullptr, "de", 1},
      {"matching code", true, nullptr, "de", 2},
      {"capitals match the lower-case code", true, nullptr, "ES", 3},
      {"unknown language gives the default", true, 2, "fi", 2},
      {"unknown locale gives the default", true, 3, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings::load(base_settings());
    if (!c.use_device.is_null()) settings::set("use_device_language", c.use_device);
    if (!c.default_language.is_null()) settings::set("default_language", c.default_language);
    std::string locale = c.locale;
    globals().locale_language = [locale] { return locale; };
    EXPECT_EQ(languages::get_device_language(), c.expected);
  }
}

TEST_F(CoreTest, EnglishHasAReadableTextForEveryFixedKey) {
  auto keys = utils::loadTable("languages/english.json", platform::fs::Folder::Resource);
  ASSERT_TRUE(keys);
  for (const char* k : {"accept_text", "rate_title", "rate_thanks", "gs_local_more_info", "intf_friut_start",
                        "intf_reac_level", "settings_notificat", "mng_hole_in_one", "tutorial_text5", "wof_spin_again",
                        "xmas_unlock", "intf_video_button3", "intf_coins", "intf_diamonds"}) {
    ASSERT_TRUE(keys->contains(k)) << k;
    EXPECT_FALSE((*keys)[k]["text"].get<std::string>().empty()) << k;
  }
  EXPECT_TRUE((*keys)["notifications"].contains("crops_ready"));
  std::size_t entries = 0;
  for (auto it = keys->begin(); it != keys->end(); ++it)
    if (it.value().contains("text")) ++entries;
  EXPECT_GE(entries, 166u);
}

TEST_F(CoreTest, TextsOfTheSessionLanguage) {
  globals().session = {{"language_index", 2}};
  languages::load_texts();
  EXPECT_EQ(globals().curr_lang["settings_title"]["text"], "Einstellungen");
  EXPECT_EQ(globals().curr_lang["rate_title"]["text"], "Spiel bewerten");
  EXPECT_EQ(globals().curr_lang["font_name"], "SourceSans");

  for (Json index : {Json(99), Json(0), Json("2"), Json(1.5), Json()}) {
    globals().session = {{"language_index", index}};
    languages::load_texts();
    EXPECT_EQ(globals().curr_lang["settings_title"]["text"], "Settings") << index;
  }
}

namespace {

// The placeholders of a text in order ("%s", "%d", ...), as get_text fills them.
std::vector<std::string> placeholders(const std::string& text) {
  static const std::regex ph(R"(%(?:\d+\$)?[-+ 0#]*\d*(?:\.\d+)?([sdifgxXuc%]))");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), ph); it != std::sregex_iterator(); ++it)
    out.push_back("%" + (*it)[1].str());
  return out;
}

// A translation that numbers its placeholders ("%2$d") takes the arguments
// in its own order and may leave some out: each must name one of English's,
// of the same kind. Otherwise they stand as English has them.
void same_placeholders(const std::string& english, const std::string& other, const std::string& where) {
  static const std::regex numbered(R"(%(\d+)\$[-+ 0#]*\d*(?:\.\d+)?([sdifgxXuc]))");
  const std::vector<std::string> theirs = placeholders(english);
  bool any = false;
  for (auto it = std::sregex_iterator(other.begin(), other.end(), numbered); it != std::sregex_iterator(); ++it) {
    any = true;
    const std::size_t n = std::stoul((*it)[1].str());
    ASSERT_TRUE(n >= 1 && n <= theirs.size()) << where << ": " << it->str() << " names no English argument";
    EXPECT_EQ("%" + (*it)[2].str(), theirs[n - 1]) << where << ": " << it->str();
  }
  if (!any) {
    EXPECT_EQ(placeholders(other), theirs) << where;
  }
}

// Every key, list and text of `english` has its counterpart in `other`: a
// list as long, a text not empty and with the same placeholders in the same order.
void same_shape(const Json& english, const Json& other, const std::string& where) {
  if (english.is_string()) {
    ASSERT_TRUE(other.is_string()) << where << " is not a text";
    EXPECT_FALSE(other.get<std::string>().empty()) << where << " is empty";
    same_placeholders(english.get<std::string>(), other.get<std::string>(), where);
  } else if (english.is_array()) {
    ASSERT_TRUE(other.is_array()) << where << " is not a list";
    ASSERT_EQ(other.size(), english.size()) << where << " is not as long as in English";
    for (std::size_t i = 0; i < english.size(); ++i) same_shape(english[i], other[i], where + "[" + std::to_string(i + 1) + "]");
  } else if (english.is_object()) {
    ASSERT_TRUE(other.is_object()) << where << " is not a map";
    for (auto it = english.begin(); it != english.end(); ++it) {
      const std::string key = where.empty() ? it.key() : where + "." + it.key();
      if (!other.contains(it.key())) {
        ADD_FAILURE() << key << " is missing";
        continue;
      }
      same_shape(it.value(), other[it.key()], key);
    }
  }
}

}  // namespace

TEST(Languages, EveryLanguageHasEveryEnglishTextInItsShape) {
  auto english = utils::loadTable("languages/english.json", platform::fs::Folder::Resource);
  ASSERT_TRUE(english && english->is_object());
  ASSERT_GE(languages::list().size(), 2u);
  for (const Json& entry : languages::list()) {
    const std::string file = entry.value("file", "");
    if (file == "english") continue;
    SCOPED_TRACE(file);
    auto own = utils::loadTable("languages/" + file + ".json", platform::fs::Folder::Resource);
    ASSERT_TRUE(own && own->is_object());
    same_shape(*english, *own, "");
    // A key English lacks is a misspelt one: the screens never ask for it.
    for (auto it = own->begin(); it != own->end(); ++it)
      EXPECT_TRUE(it.key() == "font_name" || english->contains(it.key())) << it.key() << " is not an English key";
  }
}

TEST(Languages, FontLineHeights) {
  EXPECT_EQ(languages::line_height("SourceSans"), 67);
  for (const char* f : {"chinese_48", "chinese_48_outline", "japanese_48_outline", "korean_48_outline"})
    EXPECT_EQ(languages::line_height(f), 60) << f;
}

TEST(Languages, Crop) {
  auto ten = [](std::string_view) { return 10.0; };
  EXPECT_EQ(languages::crop("abcdefghij", 65, ten), "abcdef...");  // passes the width at the seventh
  EXPECT_EQ(languages::crop("abcdefghij", 100, ten), "abcdefghij");
  EXPECT_EQ(languages::crop("abcdefghij", 60, ten), "abcdef...");
  // Characters, not bytes: a cut never splits one.
  EXPECT_EQ(languages::crop("äöüßäöü", 35, ten), "äöü...");
  EXPECT_EQ(languages::crop("日本語のテキスト", 25, ten), "日本...");
  EXPECT_EQ(languages::crop("", 0, ten), "");
}

// Texts the games write straight after a number ("8" and the combo or the
// multiplier text): a word of its own starts with a space, a suffix
// ("8er-Kette!") does not, so no number runs into a word ("8Combo!",
// "2Multiply").
TEST(Languages, TextsAfterANumberStandApartOrAreSuffixes) {
  for (const Json& entry : languages::list()) {
    const std::string file = entry.value("file", "");
    SCOPED_TRACE(file);
    auto own = utils::loadTable("languages/" + file + ".json", platform::fs::Folder::Resource);
    ASSERT_TRUE(own && own->is_object());
    for (const char* key : {"mng_combo", "mng_multiply"}) {
      const std::string text = (*own)[key].value("text", "");
      ASSERT_FALSE(text.empty()) << key;
      const unsigned char first = static_cast<unsigned char>(text[0]);
      EXPECT_TRUE(first == ' ' || std::islower(first) || first == '-') << key << ": \"8" << text << "\"";
    }
  }
}
