// Small helpers of the utility table.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/math/geometry.hpp"

namespace utils {

namespace {

// The core sits below the kit: its few draws take the game's engine directly.
std::mt19937& engine() { return globals().random; }

}  // namespace

int get_direction(double n) { return n < 0 ? -1 : 1; }

int random_sign() { return platform::math::random_int(engine(), 1, 100) <= 50 ? 1 : -1; }

int different_random(int low, int high, int excluded) {
  if (high < low || (low == high && low == excluded)) {
    // Nothing else to draw: drawing again could never end.
    platform::log::debug("UTILS", "WARNING: different_random: no value in " + std::to_string(low) + ".." +
                                      std::to_string(high) + " other than " + std::to_string(excluded));
    return excluded;
  }
  int v;
  do v = platform::math::random_int(engine(), low, high);
  while (v == excluded);
  return v;
}

int different_random(int high, int excluded) { return different_random(1, high, excluded); }
int different_random(int high) { return different_random(1, high, 0); }

Json& shuffle_array(Json& list) {
  if (!list.is_array()) return list;
  for (std::size_t i = list.size(); i >= 2; --i) {
    std::size_t j = static_cast<std::size_t>(platform::math::random_int(engine(), 1, static_cast<int>(i)));
    std::swap(list[i - 1], list[j - 1]);
  }
  return list;
}

bool in_array(const Json& value, const Json& list) {
  if (value.is_null() || !list.is_array()) return false;
  for (const Json& e : list)
    if (e == value) return true;
  return false;
}

std::string whole_text(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

std::string formatTime(long long seconds) {
  // Mended: a time already past shows 0:00:00, never a negative clock.
  if (seconds < 0) seconds = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

long get_timezone() {
  // Mended: the zone's own offset for this instant; a UTC calendar time read back as local time is an hour off in summer time.
  std::time_t now = static_cast<std::time_t>(globals().now_seconds());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

// A platform stand-in: only Ogg Vorbis sounds ship, for every store and the simulator, so ".caf" files would never be found.
std::string get_sfx_suffix() { return ".ogg"; }

bool isModuleAvailable(std::string_view module_name) {
  // A platform stand-in: data modules are JSON files read on demand, with no module loader to ask or keep; the file's presence answers.
  if (module_name.empty()) return false;
  std::string path(module_name);
  for (char& c : path)
    if (c == '.') c = '/';
  return fileExists(path + ".json", Folder::Resource);
}

bool testNetworkConnection() { return true; }

std::array<double, 4> rgb2unit(const Json& colour) {
  std::array<double, 4> out{1, 1, 1, 1};
  if (!colour.is_array()) return out;
  for (std::size_t i = 0; i < 4 && i < colour.size(); ++i)
    if (colour[i].is_number()) out[i] = colour[i].get<double>() / 255.0;
  return out;
}

Json rgb2unit_list(const Json& colour) {
  auto c = rgb2unit(colour);
  return Json::array({c[0], c[1], c[2], c[3]});
}

double lerp(double a, double b, double t) { return platform::math::lerp(a, b, t); }

}  // namespace utils
