#pragma once
// The language list `languages` (assets/languages/languages.json) and the
// texts of the chosen language, kept in globals().curr_lang.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace languages {

using Json = nlohmann::json;

inline constexpr const char* kDefaultFont = "SourceSans";

// Entries {index, name, name_english, code, file, tutorial_badge}, in menu order.
const Json& list();
// The entry at position `index` (from 1), or nullptr.
const Json* entry(const Json& index);

// A new player's language: the setting `default_language` (or 1), or with
// `use_device_language` the first entry whose code matches the device's
// locale language, ignoring case.
int get_device_language();

// The text table of entry `index` (entry 1 when it names none), with
// `font_name` filled in.
Json load_texts_for(const Json& index);
// Sets globals().curr_lang from the session's `language_index`.
void load_texts();

// The text of `key` in `table` (an entry {"text": ...} or a plain string), or
// `fallback` when the table has none: for the messages the game shows before
// or without the interface's lookup (native alerts of the lower floors).
std::string text(const Json& table, const std::string& key, std::string_view fallback);
// The same in globals().curr_lang.
std::string text(const std::string& key, std::string_view fallback);

// Sets up the bitmap-font manager: texts in UTF-8, line_height() per font,
// crop() as every bitmap text's crop(width).
void configure_bitmap_fonts();

// Line height of a bitmap font.
int line_height(std::string_view font_name);
// When the text is wider than `width`, keeps the characters before the one
// at which the running width passes `width` and appends "..." (the dots are
// not counted). Widths come per UTF-8 character.
std::string crop(std::string_view text, double width, const std::function<double(std::string_view character)>& char_width);

}  // namespace languages
