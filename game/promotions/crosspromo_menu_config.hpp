#pragma once
// The more-games grid's constants: the badge images and their places on an
// icon, and how long a downloaded games list stays fresh.
#include <cstdint>
#include <optional>
#include <string_view>

namespace crosspromo_menu_config {

inline constexpr std::string_view icon_dir = "images/interface/";
inline constexpr std::string_view icon_download = "ui_icon_download.png";
inline constexpr std::string_view icon_active = "ui_icon_download_touch.png";
inline constexpr std::string_view icon_play = "ui_icon_play.png";
inline constexpr std::string_view icon_play_active = "ui_icon_play_touch.png";
inline constexpr std::string_view icon_new = "new.png";
inline constexpr std::optional<std::string_view> icon_new_active = std::nullopt;
inline constexpr float icon_w = 25, icon_h = 25;
inline constexpr float icon_dx = 23, icon_dy = -37;
inline constexpr float icon_new_w = 30, icon_new_h = 30;
inline constexpr float icon_new_dx = 20, icon_new_dy = -34;
inline constexpr std::int64_t refresh_seconds = 86400;

}  // namespace crosspromo_menu_config
