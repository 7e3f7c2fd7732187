/*
 * Shows a privacy strip over the current scene, and separately a one-time notice as a native
 * alert. init() asks the configuration host unless the seen file exists; on_answer() checks the
 * reply and build() makes the strip. Once faded in, the strip is marked as seen, and close() fades
 * it out before destroy_notice() releases what it held. The shared state g ties the strip to the
 * scene that was current at init(): when that scene is about to hide, destroy() drops request,
 * strip and observer. The eu_policy part keeps its own answer through load_save and uses none of
 * that state.
 */
#include "game/services/lib_gdpr_notice.hpp"

#include <algorithm>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/services/endpoint.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/scene/scene.hpp"

namespace lib_gdpr_notice {
namespace {

namespace anim = platform::anim;
namespace pd = platform::display;

// Layout sizes in content units: a strip of three lines is 3 * 13 + 10 = 49 high.
constexpr float kLineHeight = 13, kPadding = 10, kFontSize = 10, kClose = 25, kSideMargin = 30;
constexpr double kFadeMs = 50;
constexpr const char* kFont = "bold";

// Everything one run of the notice holds. Zero in request, scene_observer or frame_listener means
// that none is held, which lets the clean-up functions run repeatedly.
struct State {
  bool loaded = false, started = false;
  platform::net::Handle request = 0;
  std::uint64_t scene_observer = 0;
  std::string scene;
  pd::NodePtr notice;
  // close_touched latches at the first touch on the close button, and banner_held records that the
  // banner hook granted a hold which must be given back.
  bool close_touched = false, notifications = false, banner_held = false;
  std::string page;
  anim::TimerHandle ttc_timer;
  platform::input::ListenerId frame_listener = 0;
};
State g;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_GDPR_NOTICE", m);
}

// The configured id wins; otherwise the last part of the sku is used: "com.example.game" gives
// "game", and a sku without a dot is taken whole.
std::string app_name() {
  std::string app = settings::text("more_games_app_id");
  if (!app.empty()) return app;
  const std::string sku = settings::text("sku");
  if (sku.empty()) return "no_name";
  const auto dot = sku.rfind('.');
  return dot == std::string::npos ? sku : sku.substr(dot + 1);
}

// Empty without a web host; confirm_and_open() then opens nothing, even after a "Yes".
std::string default_page() {
  const std::string host = settings::text("web_host");
  return host.empty() ? "" : "https://" + host + "/privacy-policy.shtml";
}

void cancel_request() {
  if (g.request) platform::net::cancel(g.request);
  g.request = 0;
}

// What matters to init() is that this file exists, not what it contains: from then on no
// configuration request is sent.
void write_seen() {
  if (!utils::saveTable({{"seen", true}}, kFile)) debug("WARNING: gdpr_notice.json could not be written");
}

// The handle is not kept, so destroy() does not cancel a notification already under way. done
// learns only whether the request had an error; the status code is not looked at here.
void notify(const std::string& action, std::function<void(bool ok)> done = nullptr) {
  platform::net::get(get_url(action), [done](const platform::net::Response& r) {
    if (done) done(!r.is_error);
  });
}

void stop_front() {
  if (g.frame_listener) platform::input::bus().remove(g.frame_listener);
  g.frame_listener = 0;
}

// Destroys the strip: the banner may show again, the "close" notification goes out.
void destroy_notice() {
  // Makes repeated calls harmless, and keeps the "close" notification to one per strip.
  if (!g.notice) return;
  stop_front();
  g.ttc_timer.cancel();
  g.notice->remove_self();
  g.notice = nullptr;
  // Released only if build() was granted the hold, so "open" and "close" stay paired for the
  // hook's owner.
  if (g.banner_held && banner_hold()) banner_hold()("close");
  g.banner_held = false;
  if (g.notifications) notify("close");
}

void confirm_and_open() {
  // Copied now, because the strip may be gone or replaced, and g.page with it, by the time the
  // player answers.
  const std::string page = g.page;
  // The words come from the language tables (the English table holds them word for word), as every player text does.
  platform::native::show_alert(
      languages::text("privacy_strip_title", "Confirm"),
      languages::text("privacy_strip_question", "Would you like to visit our Privacy Policy webpage?"),
      {languages::text("native_no", "No"), languages::text("native_yes", "Yes")},
                               [page](int index) {
                                 // The question for parents was passed before this alert; the page is https.
                                 if (index == 2 && !page.empty()) platform::native::open_url(page);
                               });
}

// Splits at a backslash followed by the letter n, two characters in the text, not at a real line
// break; hence the step of 2. There is always at least one line: an empty text gives one empty
// line.
std::vector<std::string> split_lines(const std::string& t) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = t.find("\\n", start)) != std::string::npos; start = at + 2) lines.push_back(t.substr(start, at - start));
  lines.push_back(t.substr(start));
  return lines;
}

void build(const Json& a, const std::vector<std::string>& lines) {
  const auto& m = pd::stage().metrics();
  // A negative screen origin widens the strip beyond the content area: width 320 with origin -20
  // gives 360.
  const float screen_w = m.contentWidth - 2 * m.screenOriginX;
  const float height = static_cast<float>(lines.size()) * kLineHeight + kPadding;
  // Numbers may arrive as JSON numbers or numeric text; a missing or unusable value counts as 0,
  // which means no offset, no timer and no notifications.
  const double y = record::number_or_numeric_text(record::find(a, "y")).value_or(0);
  const double ttc = record::number_or_numeric_text(record::find(a, "ttc")).value_or(0);
  g.notifications = record::number_or_numeric_text(record::find(a, "n")).value_or(0) > 0;
  const std::string pp = record::text(a, "pp");
  // Made safe: only an https privacy page is opened; another scheme from the answer falls back to the default page.
  if (!pp.empty() && pp.rfind("https://", 0) != 0) debug("WARNING: privacy page that is not https ignored: " + pp);
  g.page = pp.rfind("https://", 0) == 0 ? pp : default_page();
  g.close_touched = false;

  // The hook may be unset or may decline; only a true answer is remembered for release.
  if (banner_hold() && banner_hold()("open")) g.banner_held = true;
  auto& root = pd::stage().root();
  auto group = pd::new_group(&root);
  group->name = "gdpr_notice";
  const float safe = settings::text("orientation", "portrait") == "landscape" ? 0 : static_cast<float>(utils::get_safe_offset("portrait"));
  group->x = m.contentWidth / 2;
  // The group's origin is the strip's centre, so half the height is added to put its top edge at y
  // below the screen's top and the safe area.
  group->y = m.screenOriginY + static_cast<float>(y) + safe + height / 2;
  auto bg = pd::new_rect(group.get(), 0, 0, screen_w, height);
  bg->name = "gdpr_notice_bg";
  bg->fill = pd::Paint::solid({0, 0, 0, 0.6f});
  float widest = 0;
  std::vector<std::shared_ptr<pd::Text>> texts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Centres each line in its own 13-unit row. With two lines the height is 36, so they sit at
    // -18 + 5 + 6.5 = -6.5 and at 6.5.
    const float ly = -height / 2 + kPadding / 2 + kLineHeight * (static_cast<float>(i) + 0.5f);
    auto t = pd::new_text(group.get(), lines[i], 0, ly, kFont, kFontSize);
    t->name = "gdpr_notice_line_" + std::to_string(i + 1);
    widest = std::max(widest, t->width());
    texts.push_back(t);
  }
  // All lines shrink by the factor the widest one needs, so they keep equal size. On a 320-wide
  // screen the limit is 290; a widest line of 400 gives a scale of 0.725.
  if (widest > screen_w - kSideMargin)
    for (auto& t : texts) t->xScale = t->yScale = (screen_w - kSideMargin) / widest;
  auto close_button = pd::new_image(group.get(), "images/gdpr_notice/cancel.png", kClose, kClose);
  close_button->name = "gdpr_notice_close";
  // Sits in the top right corner, moved in by the right safe offset so that a cut-out does not
  // cover it.
  close_button->x = screen_w / 2 - kClose / 2 - static_cast<float>(utils::get_right_safe_offset());
  close_button->y = -height / 2 + kClose / 2;
  close_button->add_touch_listener([](const pd::TouchEvent& e) {
    if (e.phase == "began" && !g.close_touched) {
      // Set before closing, so that further touches neither restart the fade nor open the privacy
      // question from the background while the strip fades.
      g.close_touched = true;
      close();
    }
    return true;
  });
  bg->add_touch_listener([](const pd::TouchEvent& e) {
    // Reacts to the release, not the press. The page question appears only after the parental gate
    // reports success.
    if (e.phase == "ended" && !g.close_touched)
      parental_gate::show_dialog({.success_callback = [] { confirm_and_open(); }});
    return true;
  });
  g.notice = group;
  g.frame_listener = platform::input::bus().add("enterFrame", [](const Json&) {
    // Mended: in front of everything but the question for parents it opened, which it would cover.
    if (g.notice && !parental_gate::open_gate()) g.notice->to_front();
    return false;
  });
  group->alpha = 0;
  // Held weakly, so a transition still under way does not keep a destroyed strip alive.
  std::weak_ptr<pd::Node> weak = group;
  anim::TransitionParams p;
  p.time = kFadeMs;
  p.props = {{"alpha", 1}};
  p.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
    // A strip that was destroyed or replaced during the fade must not mark the notice as seen.
    if (weak.expired() || g.notice != weak.lock()) return;
    // With notifications on, the seen file waits for the "open" request to succeed; if it fails,
    // the file is not written here and a later init() can ask again. Without them it is written at
    // once.
    if (g.notifications) {
      notify("open", [](bool ok) {
        if (ok) write_seen();
      });
    } else {
      write_seen();
    }
  };
  anim::transitions().to(weak, p);
  // Milliseconds, counted from the start of the fade-in: 5000 closes the strip after five seconds,
  // and 0 leaves it until it is closed some other way.
  if (ttc > 0) g.ttc_timer = anim::timers().perform_with_delay(ttc, [](anim::TimerEvent&) { close(); });
  debug("strip shown: " + std::to_string(lines.size()) + " lines");
}

}  // namespace

// An empty action gives the plain configuration request; "open" and "close" are appended as they
// stand, while the settings' values go through query_value(). fv is "0" with showAds on and "1"
// with it off.
std::string get_url(const std::string& action) {
  const std::string host = settings::text("gdpr_config_host");
  std::string url = service_endpoint::scheme_for(host, settings::text("network_mode", "https://")) + host + kPath +
                    "?store=" + service_endpoint::query_value(settings::text("targetPlatform")) +
                    "&app=" + service_endpoint::query_value(app_name()) +
                    // A platform stand-in: the desktop build has no bundle identifier of its own; it ships as the sku.
                    "&bid=" + service_endpoint::query_value(settings::text("sku")) +
                    "&fv=" + (settings::flag("showAds") ? "0" : "1");
  if (!action.empty()) url += "&action=" + action;
  return url;
}

void load() {
  // The hide flag returns before loaded is set, so a later load() can still start the notice once
  // the flag is off.
  if (g.loaded || settings::flag("hide_gdpr_notice")) return;
  g.loaded = true;
  init();
}

BannerHold& banner_hold() {
  // Lives outside g, so reset() leaves an installed hook in place.
  static BannerHold hold;
  return hold;
}

bool loaded() { return g.loaded; }

void init() {
  // Must be true before an answer arrives, since on_answer() ignores answers while the notice is
  // not started.
  g.started = true;
  if (!utils::fileExists(kFile)) {
    if (settings::text("gdpr_config_host").empty()) {
      debug("no privacy configuration host (gdpr_config_host); no request");
    } else {
      // Drops a request left from an earlier init(), so that two answers do not both build a
      // strip.
      cancel_request();
      g.request = platform::net::get(get_url(), [](const platform::net::Response& r) {
        // The request is over, so the handle is cleared first; otherwise cancel_request() would
        // later act on a finished one.
        g.request = 0;
        if (r.is_error) {
          debug("privacy configuration: " + (r.error.empty() ? std::string("network error") : r.error));
          return;
        }
        if (r.status != 200 && r.status != 304) {
          debug("privacy configuration: bad response code " + std::to_string(r.status));
          return;
        }
        auto body = record::parse(r.body);
        if (!body) {
          debug("privacy configuration: the answer is not JSON; ignored");
          return;
        }
        on_answer(*body);
      });
    }
  }
  auto* sc = platform::scene::current();
  if (!sc) {
    platform::log::debug("LIB_GDPR_NOTICE", "ERROR: no current scene to tie the privacy notice to");
    return;
  }
  g.scene = sc->name;
  // A repeated init() replaces the observer instead of adding a second one.
  if (g.scene_observer) platform::scene::remove_observer(g.scene_observer);
  g.scene_observer = platform::scene::add_observer([](const std::string& op, const std::string& scene, const Json& o) {
    if (op == "hide" && scene == g.scene && o.value("phase", "") == "will") destroy();
  });
}

void on_answer(const Json& a) {
  if (!g.started) return;
  // The type is tested before get<std::string>() below, which throws on a value that is not a
  // string.
  if (!a.is_object() || !a.contains("t") || !a["t"].is_string()) {
    debug("privacy configuration: no text in the answer; ignored");
    return;
  }
  const std::string t = a["t"].get<std::string>();
  // The text "e" shows no strip but still writes the seen file, so later starts send no request.
  if (t == "e") {
    write_seen();
    return;
  }
  const auto lines = split_lines(t);
  // build() overwrites the strip, its timer and its frame listener in g, so the old ones must be
  // released first.
  destroy_notice();
  build(a, lines);
}

pd::NodePtr notice() { return g.notice; }

// Only starts the fade: notice() stays non-null, and the banner stays held, until the transition
// completes.
void close() {
  if (!g.notice) return;
  g.ttc_timer.cancel();
  std::weak_ptr<pd::Node> weak = g.notice;
  anim::TransitionParams p;
  p.time = kFadeMs;
  p.props = {{"alpha", 0}};
  p.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
    // If another strip has taken its place meanwhile, the finished fade leaves the new one alone.
    if (auto n = weak.lock(); n && n == g.notice) destroy_notice();
  };
  anim::transitions().to(weak, p);
}

void destroy() {
  // Cleared first, so that an answer handed to on_answer() from here on is ignored.
  g.started = false;
  cancel_request();
  destroy_notice();
  if (g.scene_observer) platform::scene::remove_observer(g.scene_observer);
  g.scene_observer = 0;
}

bool started() { return g.started; }

void reset() {
  destroy();
  g = State{};
}

}  // namespace lib_gdpr_notice

namespace eu_policy {

// Answers 0 only when is_first_run is stored as 0 or numeric text equal to it. A missing file, a
// value that is not an object or an unreadable number gives 1, so the notice is shown.
int load_eu_privacy() {
  auto data = load_save::Load(kFile);
  if (!data || !data->is_object()) return 1;
  const Json* v = record::find(*data, "is_first_run");
  auto n = record::number_or_numeric_text(v);
  return n && *n == 0 ? 0 : 1;
}

void show(std::function<void()> callback) {
  if (load_eu_privacy() != 1) {
    if (callback) callback();
    return;
  }
  // The words come from the language tables, as the strip alert's do.
  const std::string message =
      settings::flag("coppa")
          ? languages::text("eu_notice_coppa",
                            "We use device identifiers to deliver ads and to analyse our traffic. We also share such "
                            "identifiers and other information from your device with our advertising and analytics "
                            "partners.")
          : languages::text("eu_notice",
                            "We use device identifiers to personalise content and ads, to provide social media "
                            "features and to analyse our traffic. We also share such identifiers and other "
                            "information from your device with our social media, advertising and analytics partners.");
  const std::vector<std::string> buttons = {languages::text("eu_notice_close", "Close message"),
                                            languages::text("eu_notice_details", "See details")};
  platform::native::show_alert(languages::text("eu_notice_title", "Notice"), message, buttons, [callback](int index) {
    // Either button stores the answer. An index of 0 or below stores nothing, so the notice comes
    // up again at the next show().
    if (index > 0) load_save::Save({{"is_first_run", 0}}, kFile);
    if (index == 2) {
      const std::string host = settings::text("web_host");
      if (!host.empty() && globals().services.open_url) globals().services.open_url("https://" + host + "/eu-policy.shtml");
    }
    // Runs after any answer, also when the details page was opened or the alert was dismissed, so
    // the caller's flow does not stall.
    if (callback) callback();
  });
}

}  // namespace eu_policy
