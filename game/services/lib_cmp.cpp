/*
 * Asks for consent through whichever provider load() picked and turns the provider's state into
 * yes or no answers about ads and privacy. load() leaves both plugin pointers null when a setting
 * or the simulator rules them out, and the queries go by those pointers. init() gives one wrapped
 * callback to start_google() or start_sfbx(); an answer reaches that callback first and is then
 * announced as "lib_cmp_event". A failed Google answer begins a cycle between schedule_retry() and
 * retry_google_ump(), which stop_retrying() ends. The state g holds the pointers, retry timers and
 * listener ids between calls.
 */
#include "game/services/lib_cmp.hpp"

#include <memory>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/consent.hpp"

namespace lib_cmp {
namespace {

namespace anim = platform::anim;
namespace pd = platform::display;
namespace plugins = platform::plugins;

constexpr double kDefaultTimeoutMs = 10000;
constexpr double kSimulatedDelayMs = 10000;
// Indexed by the number of retries already made and held at the last entry: 0 gives 60000 ms, 1
// gives 120000, and 3 or more stay at 300000.
constexpr double kRetryDelaysMs[] = {60000, 120000, 240000, 300000};

// At most one of google and sfbx is set, and both are null until load() picks one.
// default_can_display_ads is the answer where no provider decides; the simulated delay turns it
// false for a while.
struct State {
  bool loaded = false, initialized = false;
  std::string provider;
  plugins::GoogleUmp* google = nullptr;
  plugins::Sfbx* sfbx = nullptr;
  bool default_can_display_ads = true;
  anim::TimerHandle simulated_delay;
  pd::NodePtr button;
  int retry_count = 0;
  anim::TimerHandle retry_timer;
  platform::input::ListenerId resume_listener = 0;
  platform::input::ListenerId debug_listener = 0;
};
State g;

// Logged in every run, debug or not (the run's log keeps each line; debug runs also print it):
// the wait, the answer, the time-out, the retries.
void log(const std::string& m) { platform::log::debug("LIB_CMP", m); }
void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_CMP", m);
}
bool simulator() { return globals().is_simulator && globals().is_simulator(); }
double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

void raise(Json fields = Json::object()) {
  fields["phase"] = "init";
  platform::input::bus().dispatch("lib_cmp_event", fields);
}

bool has_plugin() {
  if (!g.google && !g.sfbx) {
    debug("WARNING: no consent provider plugin");
    return false;
  }
  return true;
}

std::string google_status() {
  std::string s = g.google->get_consent_status();
  return s == "REQUIRED" || s == "OBTAINED" || s == "NOT_REQUIRED" ? s : "";
}

// Mended: a provider answer that is no record reaches the caller as a failed one, which it can read.
Json as_record(const Json& answer) {
  if (answer.is_object()) return answer;
  platform::log::debug("LIB_CMP", "WARNING: the consent provider answered with no record: " + record::dump(answer));
  return {{"result", "failed"}, {"info", "consent answer is not a record"}};
}

// Clears the handle and the listener id as well, so a later schedule_retry() can set both up
// again. retry_count is kept, so the delays go on from where they were.
void stop_retrying() {
  g.retry_timer.cancel();
  g.retry_timer = {};
  if (g.resume_listener) platform::input::bus().remove(g.resume_listener);
  g.resume_listener = 0;
}

void schedule_retry() {
  if (g.retry_timer && !g.retry_timer.is_expired()) return;
  constexpr std::size_t n = std::size(kRetryDelaysMs);
  const double delay = kRetryDelaysMs[std::min<std::size_t>(static_cast<std::size_t>(g.retry_count), n - 1)];
  g.retry_timer = anim::timers().perform_with_delay(delay, [](anim::TimerEvent&) { retry_google_ump(); });
  // Coming back to the app runs the waiting retry at once; with no timer waiting the event does
  // nothing. The listener stays across retries, hence the check on its id.
  if (!g.resume_listener)
    g.resume_listener = platform::input::bus().add("system", [](const Json& e) {
      if (record::text(e, "type") == "applicationResume" && g.retry_timer && !g.retry_timer.is_expired()) {
        g.retry_timer.cancel();
        retry_google_ump();
      }
      return false;
    });
}

// Debug runs print the provider's own "cmp_event" (with SFBX's analytics
// consent when its notice comes up).
void listen_to_provider() {
  if (!settings::flag("debug") || g.debug_listener) return;
  g.debug_listener = platform::input::bus().add("cmp_event", [](const Json& e) {
    std::string line = "cmp_event: " + record::dump(e);
    if (g.sfbx && record::text(e, "action") == "present_notice")
      line += "; firebase consent: " + record::dump(g.sfbx->get_firebase_consent());
    debug(line);
    return false;
  });
}

// The side's own offset wins, then the shared one, then the given default: offset_x unset and
// offset 5 gives 5.
float def_or(const std::optional<float>& v, const std::optional<float>& fallback, float otherwise) {
  return v ? *v : fallback ? *fallback : otherwise;
}

void make_settings_button(const ButtonDef& def) {
  if (g.button) g.button->remove_self();
  g.button = nullptr;
  auto& stage = pd::stage();
  const auto& m = stage.metrics();
  pd::Node* parent = def.group ? def.group : &stage.root();
  auto b = pd::new_image(parent, def.icon, def.width, def.height);
  b->name = "cmp_settings_button";
  if (def.group_is_not_a_group) {
    platform::log::debug("LIB_CMP", "ERROR: button_def.group is not a display group; the button stays where it is");
  } else {
    // A given x or y is used as it is; otherwise the button goes to the lower left. With width 40,
    // no offsets and a screenOriginX of 0, x is 0 + 20 + 10 = 30.
    b->x = def.x ? *def.x : m.screenOriginX + def.width / 2 + def_or(def.offset_x, def.offset, 10);
    b->y = def.y ? *def.y : m.contentHeight - m.screenOriginY - def.height / 2 - def_or(def.offset_y, def.offset, 10);
  }
  // Weak, because a strong pointer in the button's own listener would keep the button alive after
  // its removal.
  std::weak_ptr<pd::Image> weak = b;
  b->add_touch_listener([weak, def](const pd::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    if (e.phase == "began") {
      // Returns true without taking the focus, so the later phases of this touch fall into the
      // branch for a button that has no focus.
      if (def.check_enabled && !def.check_enabled()) return true;
      platform::input::set_focus(self, e.id);
      self->xScale = self->yScale = 0.9f;
      if (auto* s = sounds::manager()) s->play_sound("button_sound");
      if (def.on_began) def.on_began();
    } else if (platform::input::focus(e.id) != self) {
      // A press that was ignored (check_enabled said no) is not released either.
      return true;
    } else if (e.phase == "moved") {
      const float k = self->hits(e.x, e.y) ? 0.9f : 1.0f;
      self->xScale = self->yScale = k;
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      self->xScale = self->yScale = 1;
      // The form opens on a release inside the button; a cancelled touch or one that slid off just
      // restores the size. on_ended runs in each of these cases.
      if (e.phase == "ended" && self->hits(e.x, e.y)) show_gdpr_settings();
      if (def.on_ended) def.on_ended();
    }
    return true;
  });
  g.button = b;
}

struct Pending {
  bool done = false;
  double started = 0;
  anim::TimerHandle timeout;
  std::function<void(const Json&)> callback;
};

// The first answer stops the time-out and is logged with its waiting time. The caller's callback
// lies outside that test, so it also gets an answer that comes after the time-out, and any
// repeated one.
std::function<void(const Json&)> wrap(const std::shared_ptr<Pending>& p) {
  return [p](const Json& result) {
    if (!p->done) {
      p->done = true;
      p->timeout.cancel();
      log("init: " + record::dump(result) + " after " + record::number_text(now_ms() - p->started) + " ms");
    }
    if (p->callback) p->callback(result);
  };
}

// An info text when nothing was started, else "".
std::string start_sfbx(const InitParams& params, const std::function<void(const Json&)>& done) {
  const std::string key = settings::text("cmp_sfbx_appkey");
  if (key.empty()) return "CMP disabled (missing setting cmp_sfbx_appkey)";
  if (!g.sfbx) {
    // Lets a debug run in the simulator, where load() takes no plugin, still show the button.
    if (settings::flag("debug") && simulator() && params.settings_button) make_settings_button(params.button_def);
    return "CMP plugin not available";
  }
  const bool button = params.settings_button, consent = params.display_consent;
  const ButtonDef def = params.button_def;
  g.sfbx->init({{"app_key", key}, {"fullscreen", params.fullscreen}}, [done, button, consent, def](const Json& a) {
    Json answer = as_record(a);
    if (record::text(answer, "result") == "success") {
      const bool gdpr = g.sfbx->is_subject_to_gdpr();
      // is_gdpr is added before the callback sees the answer. The button and the consent notice
      // need GDPR to apply as well as being asked for in the parameters.
      answer["is_gdpr"] = gdpr;
      if (gdpr && button) make_settings_button(def);
      if (gdpr && consent) g.sfbx->display_consent(false);
    }
    done(answer);
    raise();
  });
  listen_to_provider();
  return "";
}

std::string start_google(const std::function<void(const Json&)>& done) {
  if (!g.google) return "CMP plugin not available";
  g.google->init({{"test_device_id", nullptr}}, [done](const Json& a) {
    Json answer = as_record(a);
    // The caller still gets this failure below; a retry that succeeds later reports through the
    // event, not through this callback.
    if (record::text(answer, "result") != "success") schedule_retry();
    if (settings::flag("debug"))
      debug("stored consent preferences: " + record::dump(g.google->get_stored_consent_preferences()));
    done(answer);
    raise();
  });
  listen_to_provider();
  return "";
}

}  // namespace

void load() {
  if (g.loaded) return;
  g.loaded = true;
  g.provider = settings::text("cmp_provider", "google_ump");
  // The provider name is set even when no plugin is taken: in the simulator "google_ump" still
  // reaches start_google(), which answers "CMP plugin not available".
  if (!settings::flag("show_cmp") || !settings::flag("kestroEnterprise") || simulator()) return;
  if (g.provider == "google_ump") {
    g.google = &plugins::google_ump();
    g.google->load_answers();
    g.google->set_debug_mode(settings::flag("debug"));
  } else if (g.provider == "sfbx") {
    g.sfbx = &plugins::sfbx();
    g.sfbx->load_answers();
    g.sfbx->set_debug_mode(settings::flag("debug"));
  }
}

bool loaded() { return g.loaded; }

void init(const InitParams& params) {
  load();
  g.initialized = true;
  auto pending = std::make_shared<Pending>();
  pending->started = now_ms();
  pending->callback = params.callback;
  auto done = wrap(pending);
  const double timeout = settings::number("cmp_init_timeout", kDefaultTimeoutMs);
  pending->timeout = anim::timers().perform_with_delay(timeout, [pending](anim::TimerEvent&) {
    // Passing the time limit is just announced. done stays false, so a later answer is still
    // logged and handed on.
    if (pending->done) return;
    log("init: no consent result yet after " + record::number_text(now_ms() - pending->started) +
        " ms (the provider's form may still be up)");
    raise({{"timeout", true}});
  });
  log("init: waiting for the consent provider");

  std::string info;
  // Either showAds or force_show_rewarded is enough to go on. A text left in info means that no
  // provider was asked, and the failure then reaches the callback before init() returns.
  if (!settings::flag("show_cmp")) info = "CMP disabled";
  else if (!settings::flag("showAds") && !settings::flag("force_show_rewarded")) info = "Ads disabled";
  else {
    if (params.simulate_consent_delay && settings::flag("debug") && simulator()) {
      const Json& d = *params.simulate_consent_delay;
      const double ms = d.is_number() ? d.get<double>() : kSimulatedDelayMs;
      // can_display_ads() falls back to this flag when there is no plugin, so ads read as not
      // allowed until the timer sets it back. An earlier delay is cancelled, or it would end the
      // new one too soon.
      g.default_can_display_ads = false;
      g.simulated_delay.cancel();
      g.simulated_delay = anim::timers().perform_with_delay(ms, [](anim::TimerEvent&) { g.default_can_display_ads = true; });
    }
    if (g.provider == "sfbx") info = start_sfbx(params, done);
    else if (g.provider == "google_ump") info = start_google(done);
    else info = "CMP disabled (bad provider)";
  }
  if (!info.empty()) {
    done({{"result", "failed"}, {"info", info}});
    raise();
  }
}

bool initialized() { return g.initialized; }

// For Google, REQUIRED gives true here and false in is_consent_given(), NOT_REQUIRED the reverse,
// and OBTAINED true in both. A status that google_status() does not know gives false in both.
bool is_subject_to_gdpr() {
  if (!has_plugin()) return false;
  if (g.google) {
    const std::string s = google_status();
    return s == "REQUIRED" || s == "OBTAINED";
  }
  return g.sfbx->is_subject_to_gdpr();
}

bool is_consent_given() {
  if (!has_plugin()) return false;
  if (g.google) {
    const std::string s = google_status();
    return s == "OBTAINED" || s == "NOT_REQUIRED";
  }
  return g.sfbx->consent_given();
}

bool is_consent_accepted() {
  if (!has_plugin()) return false;
  if (g.google) return is_consent_given();
  return g.sfbx->all_consents_accepted();
}

bool is_privacy_options_required() {
  if (!has_plugin()) return false;
  if (g.google) return g.google->get_privacy_options_requirement_status() == "REQUIRED";
  return g.sfbx->is_subject_to_gdpr();
}

// With lib_ads_wait_consent off, or without a plugin, the default decides, which is true unless a
// simulated delay is running. With SFBX, consent counts where GDPR applies, and elsewhere the
// default is used again.
bool can_display_ads() {
  if (!settings::flag("lib_ads_wait_consent") || !has_plugin()) return g.default_can_display_ads;
  if (g.google) return g.google->can_request_ads();
  return g.sfbx->is_subject_to_gdpr() ? g.sfbx->consent_given() : g.default_can_display_ads;
}

void show_gdpr_settings() {
  if (!has_plugin()) return;
  if (g.google) g.google->show_privacy_options_form();
  else g.sfbx->display_consent(true);
}

Json get_all_consentables() { return g.sfbx ? g.sfbx->get_all_consentables() : Json::array(); }
Json get_all_extra_vendors() { return g.sfbx ? g.sfbx->get_all_extra_vendors() : Json::array(); }

void retry_google_ump() {
  // Run early (the resume, a direct call), the retry is this one: the timer must not run another.
  g.retry_timer.cancel();
  g.retry_timer = {};
  if (!g.google || g.google->can_request_ads()) {
    stop_retrying();
    return;
  }
  // Counted before the request, so a failure picks the next delay: when retry 1 fails,
  // schedule_retry() waits 120000 ms.
  const int n = ++g.retry_count;
  log("retry " + std::to_string(n) + ": asking the consent provider again");
  g.google->init({{"test_device_id", nullptr}}, [n](const Json& a) {
    Json answer = as_record(a);
    const bool ok = record::text(answer, "result") == "success";
    log("retry " + std::to_string(n) + ": " + (ok ? "success" : record::text(answer, "result", "failed")));
    if (ok) {
      stop_retrying();
      raise({{"retry", n}});
    } else {
      schedule_retry();
    }
  });
}

int retry_count() { return g.retry_count; }
pd::NodePtr settings_button() { return g.button; }

void destroy() {
  if (g.button) g.button->remove_self();
  g.button = nullptr;
  stop_retrying();
  if (g.debug_listener) platform::input::bus().remove(g.debug_listener);
  g.debug_listener = 0;
}

// The retry and delay timers and the listeners are ended while g still holds their handles and
// ids; assigning the new State first would lose them. Both plugins are reset, whichever one was
// chosen.
void reset() {
  destroy();
  g.simulated_delay.cancel();
  plugins::google_ump().reset();
  plugins::sfbx().reset();
  g = State{};
}

}  // namespace lib_cmp
