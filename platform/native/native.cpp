/*
 * Keeps the open alerts in a list that show_alert() fills and answer() empties, and passes links
 * to the system after checking them. cancel() goes through answer(), and compose_mail() builds its
 * link with mailto_url() and sends it through open_url(), so there is one path for closing an
 * alert with its callback and one for opening a link. The list, the wrapper, the opener and the
 * indicator are plain globals without locks, so calls must come from one thread.
 */
#include "platform/native/native.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

#include "platform/log/log.hpp"

namespace platform::native {
namespace {

constexpr std::string_view kModule = "native";

struct OpenAlert {
  Alert alert;
  AlertCallback callback;
};

std::vector<OpenAlert> g_alerts;
AlertHandle g_next_alert = 1;
AlertWrapper g_alert_wrapper;
UrlOpener g_opener;
// Atomic, so setting it from another thread is no data race. Nothing here sets it back to false,
// reset() included.
std::atomic<bool> g_exit{false};
bool g_indicator = false;

bool sdl_open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::debug(kModule, std::string("could not open a link: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Only `text` is lowered, so `prefix` must be given in lower case or it never matches.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A link the system may open: a known scheme and no byte that could split it
// into something else on the way to the handler.
bool acceptable(std::string_view url) {
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    // Covers the control characters, the space and DEL; bytes from 0x80 up pass.
    if (b <= 0x20 || b == 0x7f) return false;
  }
  if (starts_with_nocase(url, "https://")) return url.size() > 8 && url[8] != '/';
  if (starts_with_nocase(url, "mailto:")) return true;
  return false;
}

// RFC 3986 unreserved characters stay; everything else is %XX.
void percent_encode(std::string& out, std::string_view text, std::string_view keep = {}) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~' ||
        keep.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      // High half first, then the low one: a space is 0x20 and becomes "%20".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
}

}  // namespace

AlertHandle show_alert(std::string title, std::string message, std::vector<std::string> buttons,
                       AlertCallback callback) {
  // A refused alert uses up no handle, and its callback is dropped without running.
  if (buttons.size() > 2) {
    log::debug(kModule, "an alert takes at most two buttons, got " + std::to_string(buttons.size()));
    return 0;
  }
  const AlertHandle handle = g_next_alert++;
  // The wrapper is applied when the alert opens, so changing it later leaves alerts already open
  // as they are.
  if (g_alert_wrapper) callback = g_alert_wrapper(std::move(callback));
  g_alerts.push_back({Alert{handle, std::move(title), std::move(message), std::move(buttons)},
                      std::move(callback)});
  return handle;
}

void set_alert_wrapper(AlertWrapper wrapper) { g_alert_wrapper = std::move(wrapper); }

// The handle counter goes on, so a handle from before the reset cannot match a later alert. The
// wrapper, the opener and the exit flag stay too.
void reset() {
  g_alerts.clear();
  g_indicator = false;
}

void show_activity_indicator(bool on) { g_indicator = on; }
bool activity_indicator_shown() { return g_indicator; }

std::vector<Alert> pending_alerts() {
  std::vector<Alert> out;
  out.reserve(g_alerts.size());
  for (const auto& a : g_alerts) out.push_back(a.alert);
  return out;
}

bool answer(AlertHandle handle, int index) {
  auto it = std::find_if(g_alerts.begin(), g_alerts.end(),
                         [&](const OpenAlert& a) { return a.alert.handle == handle; });
  if (it == g_alerts.end()) return false;
  // An alert without buttons is shown with its one "OK".
  const int buttons = std::max(1, static_cast<int>(it->alert.buttons.size()));
  // 0 is accepted as the cancel value. With no buttons 0 and 1 are accepted, with two buttons 0 to
  // 2; a refused index leaves the alert open.
  if (index < 0 || index > buttons) {
    log::debug(kModule, "alert " + std::to_string(handle) + " has no button " + std::to_string(index));
    return false;
  }
  // The callback is moved out first because erase() destroys the entry. It runs last, when no
  // iterator into the list is needed any more, so it may change the list.
  AlertCallback callback = std::move(it->callback);
  g_alerts.erase(it);
  if (callback) callback(index);
  return true;
}

bool cancel(AlertHandle handle) { return answer(handle, 0); }

bool open_url(std::string_view url) {
  if (!acceptable(url)) {
    // Only the scheme: the rest of a refused link may carry anything.
    log::debug(kModule, "refused to open a link with scheme '" +
                            std::string(url.substr(0, std::min(url.find(':'), size_t{16}))) + "'");
    return false;
  }
  const std::string text(url);
  return g_opener ? g_opener(text) : sdl_open(text);
}

std::string mailto_url(std::string_view to, std::string_view subject, std::string_view body) {
  std::string url = "mailto:";
  // "@" stays readable between name and domain; "&", "?" and "=" are still encoded, so an address
  // cannot add fields to the link.
  percent_encode(url, to, "@");
  url += "?subject=";
  percent_encode(url, subject);
  url += "&body=";
  std::string crlf;
  crlf.reserve(body.size() + 8);
  for (size_t i = 0; i < body.size(); ++i) {
    // Adds the CR only where it is missing: "a\nb" and "a\r\nb" both end up as "a%0D%0Ab".
    if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlf += '\r';
    crlf += body[i];
  }
  percent_encode(url, crlf);
  return url;
}

bool compose_mail(std::string_view to, std::string_view subject, std::string_view body) {
  return open_url(mailto_url(to, subject, body));
}

void set_url_opener(UrlOpener opener) { g_opener = std::move(opener); }

void request_exit() { g_exit = true; }
bool exit_requested() { return g_exit; }

}  // namespace platform::native
