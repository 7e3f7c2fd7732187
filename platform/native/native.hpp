#pragma once
// Native dialogs, leaving the game for a web page, a store page or the mail
// app, and ending the application.
//
// Alerts are drawn inside the game window by the UI layer, so this module only
// keeps the queue of open alerts: the UI lists them with pending_alerts() and
// reports the pressed button with answer(). Everything here runs on the game
// thread; callbacks run synchronously inside answer() and cancel().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::native {

using AlertHandle = std::uint64_t;  // 0 is never a valid handle

// Receives the 1-based index of the pressed button, or 0 when the alert was
// cancelled (cancel(), or answer() with 0). Runs exactly once per alert.
using AlertCallback = std::function<void(int index)>;

struct Alert {
  AlertHandle handle = 0;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // at most two
};

// Opens an alert with up to two buttons. Returns 0 (and logs) when given more.
AlertHandle show_alert(std::string title, std::string message, std::vector<std::string> buttons,
                       AlertCallback callback);
// The game may put its own step around every alert's answer, as the engine
// lets it replace the native alert: show_alert passes each caller's callback
// through the wrapper. An empty function shows alerts plainly again.
using AlertWrapper = std::function<AlertCallback(AlertCallback)>;
void set_alert_wrapper(AlertWrapper wrapper);
// Open alerts, oldest first.
std::vector<Alert> pending_alerts();
// Closes the alert and runs its callback with `index` (1-based; 0 = cancelled).
// The alert is gone from pending_alerts() before the callback runs, so the
// callback may open a new one. False for an unknown or already closed handle
// or an index beyond its buttons.
bool answer(AlertHandle handle, int index);
// Same as answer(handle, 0).
bool cancel(AlertHandle handle);

// Drops every open alert without running its callback and hides the
// activity indicator: a fresh platform (between test cases) starts with none.
void reset();

// The native activity indicator (a spinner over the game that takes no
// touches away from alerts); the UI layer draws it while it is shown.
void show_activity_indicator(bool on);
bool activity_indicator_shown();

// Opens a web page, store page or mail link in the system's handler. Accepted
// schemes: "https:" (pages and store pages) and "mailto:". Anything else, and
// any address with spaces or control characters, is refused with a debug line.
// True when the handler accepted it.
bool open_url(std::string_view url);
// A new message in the mail app: recipient, subject and plain-text body are
// percent-encoded into a "mailto:" link (line breaks become CRLF).
bool compose_mail(std::string_view to, std::string_view subject, std::string_view body);
// The "mailto:" link compose_mail opens.
std::string mailto_url(std::string_view to, std::string_view subject, std::string_view body);

// What actually hands a checked URL to the system (SDL_OpenURL by default).
// Tests replace it to record calls; an empty function restores the default.
using UrlOpener = std::function<bool(const std::string& url)>;
void set_url_opener(UrlOpener opener);

// The main loop ends the application once this is set.
void request_exit();
bool exit_requested();

}  // namespace platform::native
