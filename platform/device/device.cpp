#include "platform/device/device.hpp"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <random>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace platform::device {
namespace {

constexpr std::string_view kModule = "device";
constexpr const char* kAppVersion = "1.165";
constexpr const char* kEngineBuild = "2025.1";
constexpr const char* kVendorIdFile = "identifier_for_vendor.txt";

std::mutex g_mutex;
std::optional<std::string> g_environment;
std::optional<Locale> g_locale;
Screen g_default_screen;
std::optional<std::string> g_unsaved_vendor_id;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool is_environment(std::string_view value) { return value == "simulator" || value == "device"; }

const char* architecture() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__i386__)
  return "x86";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__arm__)
  return "arm";
#else
  return "unknown";
#endif
}

bool looks_like_uuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// Version 4 (random) UUID in upper case, as mobile systems print theirs.
std::string random_uuid() {
  std::random_device seed;
  std::mt19937_64 generator((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 8) {
    std::uint64_t word = generator();
    for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
  }
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

std::string platform_name() { return "linux"; }

std::string platform_version() {
  utsname info{};
  return uname(&info) == 0 ? std::string(info.release) : std::string();
}

std::string model() { return "Linux PC"; }
int android_api_level() { return 0; }

std::string environment() {
  {
    std::lock_guard lock(g_mutex);
    if (g_environment) return *g_environment;
  }
  const std::string value = env("POMSI_ENVIRONMENT");
  if (value.empty()) return "device";
  if (!is_environment(value)) {
    log::debug(kModule, "POMSI_ENVIRONMENT \"" + value + "\" is neither simulator nor device; using device");
    return "device";
  }
  return value;
}

bool is_simulator() { return environment() == "simulator"; }

bool set_environment(std::string_view value) {
  std::lock_guard lock(g_mutex);
  if (value.empty()) {
    g_environment.reset();
    return true;
  }
  if (!is_environment(value)) {
    log::debug(kModule, "unknown environment \"" + std::string(value) + "\"");
    return false;
  }
  g_environment = std::string(value);
  return true;
}

Build build() {
  // The record names the game's mode, "release", whichever way the binary was compiled.
  return {kAppVersion, "release", kEngineBuild, architecture()};
}

Locale parse_locale(std::string_view text) {
  // "language[_COUNTRY][.codeset][@modifier]"; some systems write '-' for '_'.
  text = text.substr(0, text.find_first_of(".@"));
  Locale result;
  if (text.empty() || text == "C" || text == "POSIX") {
    result.language = "en";
  } else {
    const std::size_t cut = text.find_first_of("_-");
    for (char c : text.substr(0, cut)) result.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cut != std::string_view::npos) {
      std::string_view rest = text.substr(cut + 1);
      rest = rest.substr(0, rest.find_first_of("_-"));
      for (char c : rest) result.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  result.identifier = result.country.empty() ? result.language : result.language + "_" + result.country;
  result.ui_language = result.language;
  return result;
}

Locale locale() {
  {
    std::lock_guard lock(g_mutex);
    if (g_locale) return *g_locale;
  }
  std::string chosen;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    chosen = env(name);
    if (!chosen.empty()) break;
  }
  Locale result = parse_locale(chosen);
  // LANGUAGE is a ':'-separated preference list for interface texts; it is
  // ignored under the "C" locale, as gettext does.
  const std::string preferred = env("LANGUAGE");
  if (!preferred.empty() && chosen != "C" && chosen != "POSIX" && !chosen.empty()) {
    result.ui_language = parse_locale(std::string_view(preferred).substr(0, preferred.find(':'))).language;
  }
  return result;
}

void set_locale(std::optional<Locale> value) {
  std::lock_guard lock(g_mutex);
  g_locale = std::move(value);
}

Screen screen() {
  Screen result;
  {
    std::lock_guard lock(g_mutex);
    result = g_default_screen;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return result;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    result.width = mode.w;
    result.height = mode.h;
  } else {
    log::debug(kModule, std::string("no display mode: ") + SDL_GetError());
  }
  float diagonal = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 && diagonal > 0) result.dpi = diagonal;
  return result;
}

void set_default_screen(Screen value) {
  std::lock_guard lock(g_mutex);
  g_default_screen = value;
}

std::string identifier_for_vendor() {
  using fs::Folder;
  if (fs::exists(kVendorIdFile, Folder::Documents)) {
    if (auto kept = fs::read_file(kVendorIdFile, Folder::Documents); kept && looks_like_uuid(*kept)) return *kept;
    log::debug(kModule, "identifier file is unreadable or damaged; making a new identifier");
  }
  std::lock_guard lock(g_mutex);
  // Without a writable documents folder the identifier holds for this run,
  // and is kept as soon as a write succeeds.
  std::string made = g_unsaved_vendor_id ? *g_unsaved_vendor_id : random_uuid();
  if (fs::write_file(kVendorIdFile, Folder::Documents, made)) {
    g_unsaved_vendor_id.reset();
  } else {
    log::debug(kModule, "cannot keep the identifier for vendor; it lasts for this run only");
    g_unsaved_vendor_id = made;
  }
  return made;
}

}  // namespace platform::device
