#pragma once
// What the game asks about the machine it runs on: platform, environment,
// build, locale, screen and a per-installation identifier.
#include <optional>
#include <string>
#include <string_view>

namespace platform::device {

// "linux". The game compares against "Android", "android" and "ios"; a desktop
// value must match none of them.
std::string platform_name();
std::string platform_version();  // the kernel release
std::string model();             // "Linux PC"
int android_api_level();         // 0: not Android

// "simulator" for developer runs, "device" otherwise. Defaults to
// $POMSI_ENVIRONMENT when that is one of the two, else "device".
std::string environment();
bool is_simulator();
// "simulator" or "device" (anything else is refused with a debug line);
// "" goes back to the default.
bool set_environment(std::string_view value);

struct Build {
  std::string app_version;   // "1.165"
  std::string mode;          // "release"
  std::string engine_build;  // build id of this platform layer
  std::string architecture;  // "x86_64", "x86", "arm64", "arm" or "unknown"
};
Build build();

struct Locale {
  std::string ui_language;  // interface language: first entry of $LANGUAGE, else `language`
  std::string language;     // "de"
  std::string country;      // "DE", or "" when the locale names none
  std::string identifier;   // "de_DE", or the language alone
};
// "de_DE.UTF-8" -> de / DE / de_DE; "C", "POSIX" and "" -> en.
Locale parse_locale(std::string_view posix_locale);
// From the first set of LC_ALL, LC_MESSAGES, LANG, unless overridden.
Locale locale();
void set_locale(std::optional<Locale> value);  // nullopt reads the system again

struct Screen {
  int width = 1440;
  int height = 900;
  double dpi = 96;
};
// The desktop display mode while SDL's video subsystem is up, else the default.
Screen screen();
void set_default_screen(Screen value);

// A random UUID made on first use and kept in the documents folder, so it stays
// the same for this installation.
std::string identifier_for_vendor();

}  // namespace platform::device
