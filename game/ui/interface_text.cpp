#include "game/ui/interface_text.hpp"

#include <regex>

#include "game/core/globals.hpp"
#include "game/ui/interface_style.hpp"

namespace home_lib_interface {

using Json = nlohmann::json;

std::string get_text(const std::string& key, std::optional<int> index, const std::optional<std::string>& fallback,
                     const Json& format_args) {
  std::optional<std::string> text;
  const Json& lang = globals().curr_lang;
  if (!key.empty() && lang.is_object() && lang.contains(key)) {
    const Json& e = lang[key];
    const Json* node = &e;
    if (index) {
      node = nullptr;
      if (e.is_array() && *index >= 1 && *index <= static_cast<int>(e.size())) node = &e[*index - 1];
      else if (e.is_object() && e.contains(std::to_string(*index))) node = &e[std::to_string(*index)];
    }
    if (node && node->is_object() && node->contains("text") && (*node)["text"].is_string())
      text = (*node)["text"].get<std::string>();
  }
  if (!text) text = fallback;
  if (!text && key.empty()) text = "";
  if (!text) {
    text = key + (index ? "[" + std::to_string(*index) + "]" : "");
    const Json& s = globals().session;
    const Json li = s.is_object() && s.contains("language_index") ? s["language_index"] : Json();
    debug("WARNING: missing translation for language " + li.dump() + ":" + *text);
  }
  if (!format_args.is_array() || format_args.empty()) return *text;
  // Made safe: placeholders are filled by hand, so a language text never reaches printf as a format.
  // "%2$d" takes the second argument, so a language may set the words in its
  // own order ("¡Has llegado al nivel %2$d!" leaves the word out).
  static const std::regex ph(R"(%(?:(\d+)\$)?[-+ 0#]*\d*(?:\.\d+)?([sdifgxXuc%]))");
  std::string out;
  std::size_t arg = 0;
  auto it = std::sregex_iterator(text->begin(), text->end(), ph);
  std::size_t last = 0;
  for (; it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    out += text->substr(last, static_cast<std::size_t>(m.position()) - last);
    last = static_cast<std::size_t>(m.position() + m.length());
    if (m[2] == "%") {
      out += "%";
      continue;
    }
    // A position past the arguments (or "%0$s") is left as written.
    std::size_t at = format_args.size();
    if (!m[1].matched) at = arg++;
    else if (m[1].length() <= 3) at = std::stoul(m[1].str()) - 1;
    if (at < format_args.size()) {
      const Json& a = format_args[at];
      if (a.is_string()) out += a.get<std::string>();
      else if (a.is_number_float() && (m[2] == "d" || m[2] == "i")) out += std::to_string(static_cast<long long>(a.get<double>()));
      else out += a.dump();
    } else {
      out += m.str();
    }
  }
  out += text->substr(last);
  return out;
}

}  // namespace home_lib_interface
