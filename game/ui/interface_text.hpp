#pragma once
// The language-text lookup every widget and dialog labels itself with (the
// interface module's get_text; the HUD's entry points include it).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace home_lib_interface {

// The language text of `key` (element `index` of a list entry), else
// `fallback`, else the key itself; "%s"/"%d" placeholders take `format_args`
// in order, and a placeholder without an argument stays as written.
std::string get_text(const std::string& key, std::optional<int> index = std::nullopt,
                     const std::optional<std::string>& fallback = std::nullopt, const nlohmann::json& format_args = nullptr);

}  // namespace home_lib_interface
