/*
 * Picks a language, loads its texts and gives the bitmap font layer its layout rules. list() holds
 * the language index, entry() reads it by a number counted from 1, and get_device_language()
 * matches the device's code against it. load_texts() puts the table for the session's language
 * into globals().curr_lang, where the shorter text() looks keys up. configure_bitmap_fonts()
 * passes line_height() and crop() on as callbacks.
 */
#include "game/core/languages.hpp"


#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/bmfont/font_manager.hpp"
#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/text/utf8.hpp"

namespace languages {

namespace {

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LANGUAGES", message);
}

std::string lower(const std::string& s) { return platform::text::utf8::lower(s); }

Json load_file(const std::string& file) {
  auto t = utils::loadTable("languages/" + file + ".json", platform::fs::Folder::Resource);
  if (t && t->is_object()) return *t;
  platform::log::debug("LANGUAGES", "WARNING: no text table " + file);
  return Json::object();
}


}  // namespace

const Json& list() {
  // The initialiser runs once, so a failed load leaves an empty array for the rest of the run, and
  // entry() then returns nullptr for every index.
  static const Json table = [] {
    auto t = utils::loadTable("languages/languages.json", platform::fs::Folder::Resource);
    if (t && t->is_array()) return *t;
    platform::log::debug("LANGUAGES", "ERROR: languages/languages.json missing");
    return Json::array();
  }();
  return table;
}

const Json* entry(const Json& index) {
  auto n = record::number(&index);
  // With 10 languages, 1 gives element 0 and 10 gives element 9, while 0, 2.5 and 11 give nullptr.
  // The range tests stand before the cast because converting a double too large for long long is
  // undefined.
  if (!n || *n < 1 || *n > static_cast<double>(list().size()) || *n != static_cast<long long>(*n)) return nullptr;
  return &list()[static_cast<std::size_t>(*n) - 1];
}

int get_device_language() {
  int index = static_cast<int>(settings::number("default_language", 1));
  if (!settings::flag("use_device_language")) return index;
  std::string lang = lower(globals().locale_language ? globals().locale_language() : std::string());
  if (settings::flag("debug")) {
    auto l = platform::device::locale();
    debug("device language: interface " + l.ui_language + ", locale " + l.language + ", identifier " + l.identifier +
          ", country " + l.country);
  }
  if (lang.empty()) return index;
  for (std::size_t i = 0; i < list().size(); ++i) {
    const Json& e = list()[i];
    if (lower(record::text(e, "code")) == lang) {
      // An entry without an index of its own takes its place in the list, counted from 1.
      int found = static_cast<int>(record::number(e, "index", static_cast<double>(i + 1)));
      debug("setting language (from device): " + record::text(e, "name_english") + " " + std::to_string(found));
      return found;
    }
  }
  return index;
}

Json load_texts_for(const Json& index) {
  const Json* e = entry(index);
  // An unusable index falls back to the first language, and when that is missing too, to the file
  // "english". The result is an object with a string font_name in every case.
  if (!e) e = entry(1);
  Json texts = load_file(e ? record::text(*e, "file") : std::string("english"));
  if (!texts.contains("font_name") || !texts["font_name"].is_string()) texts["font_name"] = kDefaultFont;
  return texts;
}

void load_texts() {
  const Json* index = record::find(globals().session, "language_index");
  globals().curr_lang = load_texts_for(index ? *index : Json(1));
}

std::string text(const Json& table, const std::string& key, std::string_view fallback) {
  const auto it = table.is_object() ? table.find(key) : table.end();
  if (table.is_object() && it != table.end()) {
    // An entry is either the string itself or an object with a "text" string; other shapes give
    // the fallback, as a missing key does.
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object() && it->contains("text") && (*it)["text"].is_string()) return (*it)["text"].get<std::string>();
  }
  return std::string(fallback);
}

std::string text(const std::string& key, std::string_view fallback) { return text(globals().curr_lang, key, fallback); }

void configure_bitmap_fonts() {
  platform::bmfont::set_encoding("UTF-8");
  platform::bmfont::configure({
      .line_height = [](std::string_view font) { return line_height(font); },
      .crop = [](std::string_view text, double width, const platform::bmfont::CharWidth& char_width) {
        return crop(text, width, char_width);
      },
  });
}

int line_height(std::string_view font_name) {
  if (font_name == "chinese_48" || font_name == "chinese_48_outline" || font_name == "japanese_48_outline" ||
      font_name == "korean_48_outline")
    return 60;
  return 67;
}

std::string crop(std::string_view text, double width, const std::function<double(std::string_view)>& char_width) {
  std::vector<std::string> chars;
  long n = static_cast<long>(platform::text::utf8::length(text));
  // Splitting by UTF-8 character keeps multi-byte characters whole, which a cut at a byte position
  // might not.
  for (long i = 1; i <= n; ++i) chars.push_back(platform::text::utf8::sub(text, i, i));
  double total = 0;
  for (const auto& c : chars) total += char_width(c);
  if (total <= width) return std::string(text);
  double sum = 0;
  std::string out;
  // The first character that would pass the width ends the loop: at 10 a character and a width of
  // 25, "abcd" totals 40 and comes back as "ab...".
  for (const auto& c : chars) {
    sum += char_width(c);
    if (sum > width) break;
    out += c;
  }
  return out + "...";
}

}  // namespace languages
