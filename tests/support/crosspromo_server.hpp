#pragma once
// The cross-promotion server's creatives on the loopback server:
// "/mirtal_igxp.php" answering a creatives list, and the creatives' pictures
// under "/xp/" as real PNG files of their sizes. Header-only, like the server.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/texture.hpp"
#include "tests/support/loopback_server.hpp"

namespace test_support {

// The bytes of a w x h PNG of one colour.
inline std::string png_bytes(int w, int h, std::uint8_t r = 200, std::uint8_t g = 80, std::uint8_t b = 120) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  const auto path = std::filesystem::temp_directory_path() / ("pomsi-png-" + std::to_string(::getpid()) + ".png");
  platform::display::save_png(path.string(), w, h, rgba);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

// One creative whose pictures the server below serves: "<app>_icon.png",
// "<app>_portrait.png" and "<app>_landscape.png" (and their "-hd" files).
inline nlohmann::json creative(const std::string& base, const std::string& app, int position,
                               const nlohmann::json& extra = nlohmann::json::object()) {
  auto pic = [&](const std::string& kind, int w, int h) {
    return nlohmann::json{{"image", base + "/xp/" + app + "_" + kind + ".png"},
                          {"image_hd", base + "/xp/" + app + "_" + kind + "-hd.png"},
                          {"width", w},
                          {"height", h}};
  };
  nlohmann::json c = {{"app_sku", "org.pomsi." + app},
                      {"app_name", app},
                      {"app_url", "https://play.google.com/store/apps/details?id=org.pomsi." + app},
                      {"creative_id", app + "-1"},
                      {"position", position},
                      {"display_time", 30},
                      {"view_url", base + "/xp/view?c=" + app},
                      {"icon", pic("icon", 34, 34)},
                      {"image_portrait", pic("portrait", 320, 480)},
                      {"image_landscape", pic("landscape", 480, 320)}};
  for (auto& [k, v] : extra.items()) c[k] = v;
  return c;
}

// "/mirtal_igxp.php" answers `answer`; every "/xp/NAME.png" is a PNG, and
// "/xp/view" counts the views.
inline void serve_creatives(LoopbackServer& server, const nlohmann::json& answer) {
  server.route("/mirtal_igxp.php", Answer{200, answer.dump()});
  static const std::string png = png_bytes(8, 8);
  server.route("/xp/view", Answer{200, "ok", "text/plain"});
  for (const auto& c : answer.value("assets_data", nlohmann::json::array()))
    for (const char* rec : {"icon", "image_portrait", "image_landscape"})
      for (const char* key : {"image", "image_hd"}) {
        const std::string url = c.value(rec, nlohmann::json::object()).value(key, "");
        const auto at = url.find("/xp/");
        if (at != std::string::npos) server.route(url.substr(at), Answer{200, png, "image/png"});
      }
}

}  // namespace test_support
