/*
 * Gives the display toolkit its settings, session, font and error reporting. Accessors try the
 * matching hook in g_host first and fall back to the application globals or utils. flag, number
 * and text all read through settings(), so a settings hook also decides whether debug lines are
 * printed.
 */
#include "game/display/host.hpp"

#include <cmath>
#include <cstdio>

#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"

namespace display_host {
namespace {
Host g_host;
}  // namespace

Host& host() { return g_host; }

void reset() {
  reset_globals();
  // Assigns over the same object, so references from host() stay valid but every hook is emptied
  // and must be set again.
  g_host = Host{};
}

Json& settings() { return g_host.settings ? g_host.settings() : globals().mirtal_settings; }
Json& session() { return g_host.session ? g_host.session() : globals().session; }

// The fallback writes the session in globals(), so a session hook needs its own save_session hook
// for its record to be stored.
void save_session() {
  if (g_host.save_session) g_host.save_session();
  else utils::saveSession();
}

bool is_simulator() {
  if (g_host.is_simulator) return g_host.is_simulator();
  return globals().is_simulator && globals().is_simulator();
}

std::string font_name() {
  if (g_host.font_name) return g_host.font_name();
  const Json& lang = globals().curr_lang;
  return lang.is_object() && lang.contains("font_name") && lang["font_name"].is_string()
             ? lang["font_name"].get<std::string>()
             : "";
}

// A stored 1 or "true" counts as false, as does a missing key.
bool flag(std::string_view key) {
  const Json& s = settings();
  if (!s.is_object()) return false;
  auto it = s.find(std::string(key));
  return it != s.end() && it->is_boolean() && it->get<bool>();
}

double number(std::string_view key, double fallback) {
  const Json& s = settings();
  if (!s.is_object()) return fallback;
  auto it = s.find(std::string(key));
  if (it == s.end() || !it->is_number()) return fallback;
  return it->get<double>();
}

std::string text(std::string_view key, std::string_view fallback) {
  const Json& s = settings();
  if (!s.is_object()) return std::string(fallback);
  auto it = s.find(std::string(key));
  if (it == s.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

bool debug_on() { return flag("debug"); }

void debug(std::string_view module, std::string_view message) {
  if (debug_on()) platform::log::debug(module, message);
}

void report_error(const std::string& message, const std::string& stack) {
  Json event = {{"errorMessage", message}, {"stackTrace", stack}};
  if (g_host.unhandled_error) g_host.unhandled_error(event);
  else utils::unhandledErrorListener(event);
}

std::string num_text(double v) {
  // Whole numbers below 1e15 print every digit, so 5.0 gives "5". The rest, infinities and NaN
  // included, take 14 significant digits, which turns 0.1 + 0.2 into "0.3".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

}  // namespace display_host
