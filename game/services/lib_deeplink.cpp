/*
 * Turns a link's query into a scene change and an action, both looked up in the tables given to
 * init(), so a link names keys and not scenes or functions directly. init() stores the options,
 * handles a launch link as a cold start and then listens for links while the game runs.
 * handle_deeplink_url() parses the query into the shared state, where get_action() and
 * get_goto_scene() read it. The action runs at once, or waits in that state until on_scene_op()
 * sees a newly made scene shown.
 */
#include "game/services/lib_deeplink.hpp"

#include <cctype>
#include <set>
#include <utility>
#include <vector>

#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/codec.hpp"
#include "platform/text/utf8.hpp"

namespace lib_deeplink {
namespace {

namespace anim = platform::anim;
namespace input = platform::input;
namespace scene = platform::scene;

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LIB_DEEPLINK", message);
}
// Refusals are reported whatever the setting: a link comes from outside.
void warn(const std::string& message) { platform::log::debug("LIB_DEEPLINK", message); }

// Link text as it may be printed: valid UTF-8 without control bytes, cut short.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 120)) {
    const auto b = static_cast<unsigned char>(c);
    out += b < 0x20 || b == 0x7f ? '?' : c;
  }
  // The cut at 120 bytes can split a character, which alone makes the text invalid; then each byte
  // of 0x80 or more is replaced.
  if (!platform::text::utf8::valid(out)) {
    for (char& c : out)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  if (text.size() > 120) out += "...";
  return out;
}

// A link from outside: the launch URL or an application-open event.
void handle_outside_link(std::string_view url, bool cold_start) {
  if (!has_own_scheme(url)) {
    warn("WARNING: a link from outside without the game's own scheme is ignored: " + shown(url));
    return;
  }
  handle_deeplink_url(url, cold_start);
}

struct State {
  Module module;
  bool listening = false;
  input::ListenerId system_listener = 0, deeplink_listener = 0;
  // The action waiting for a scene to show.
  bool attaching = false;
  std::set<std::string> carriers;  // scenes made since attaching that may carry it
  std::string carrier;             // the scene that took it at its first show
  std::function<void()> attached;
  std::uint64_t observer = 0;
  anim::TimerHandle pending;
  std::vector<anim::TimerHandle> info_timers;  // one per link, each raising its own parameters
};
State& st() {
  static State s;
  return s;
}

Json params_json(const Params& p) {
  Json out = Json::object();
  for (const auto& [k, v] : p) out[k] = v;
  return out;
}

// The link's action as something to run later: the condition is asked then.
std::function<void()> bind_action(const Params& params) {
  const Action* action = get_action();
  if (!action || !action->callback) return {};
  // The name and a copy of the parameters are kept rather than the pointer, so a waiting action
  // does not depend on the tables or link data staying as they are. The name is later used as the
  // key into allowed_actions, which is why init() fills in an empty one.
  std::string name = action->name;
  return [name, params] {
    // Look the action up again: the tables may have changed meanwhile.
    auto& acts = st().module.params.allowed_actions;
    auto it = acts.find(name);
    if (it == acts.end() || !it->second.callback) return;
    const Action& a = it->second;
    if (a.condition && !a.condition(params)) {
      debug("WARNING: action '" + name + "' refused by its condition");
      return;
    }
    a.callback(params);
  };
}

// Cancels a run that is still pending, so the latest one wins. The zero delay moves the action out
// of the scene's own show call.
void schedule(std::function<void()> run) {
  State& s = st();
  s.pending.cancel();
  if (!run) return;
  s.pending = anim::timers().perform_with_delay(0, [run](anim::TimerEvent&) { run(); });
}

// Follows one waiting action: a scene created while attaching becomes a candidate, the first
// accepted candidate to be shown becomes the carrier, and its "did" phase schedules the action.
// Create A, show A "will", show A "did" runs it once; other scenes shown in between are ignored.
void on_scene_op(const std::string& op, const std::string& name, const Json& options) {
  State& s = st();
  if (op == "create" && s.attaching) {
    s.carriers.insert(name);
    return;
  }
  if (op == "remove") {
    s.carriers.erase(name);
    if (s.carrier == name) s.carrier.clear();
    return;
  }
  if (op != "show") return;
  std::string phase = options.value("phase", "");
  if (s.carrier.empty()) {
    if (!s.carriers.count(name)) return;
    // A refusal leaves the scene among the candidates, so a later show can still take the action.
    // If that show is already the "did" phase, the action is scheduled in the same call.
    if (s.module.params.scene_event_condition && !s.module.params.scene_event_condition()) return;
    // This scene carries the action; later scenes are made as usual.
    s.attaching = false;
    s.carriers.clear();
    s.carrier = name;
  }
  if (name != s.carrier || phase != "did") return;
  s.carrier.clear();
  auto run = std::move(s.attached);
  s.attached = nullptr;
  schedule(run ? run : [] {});
}

void attach(std::function<void()> run) {
  State& s = st();
  // A link with a scene but no action still replaces an action left waiting by an earlier link,
  // hence the empty function.
  s.attached = run ? std::move(run) : [] {};
  s.attaching = true;
  s.carriers.clear();
  s.carrier.clear();
  if (!s.observer) s.observer = scene::add_observer(on_scene_op);
}

void change_scene(const std::string& name) {
  auto& opts = st().module.params;
  if (opts.on_goto_scene) opts.on_goto_scene({{"scene_name", name}, {"phase", "will"}});
  if (opts.goto_scene_function) {
    opts.goto_scene_function(name);
  } else {
    scene::Options o;
    o.effect = startup_globals().effect_next;
    o.time = startup_globals().effect_time;
    scene::goto_scene(name, o);
  }
  // Sent when the call above returns, which need not mean that the scene is already on screen.
  if (opts.on_goto_scene) opts.on_goto_scene({{"scene_name", name}, {"phase", "did"}});
}

}  // namespace

Module& module() { return st().module; }

// Nothing is decoded here, and a key given twice keeps its last value. A piece without "=" is
// dropped, "a=" gives an empty value, and "a=b=c" gives a the value "b", since a value ends at the
// next "=".
Params parse_url_query(std::string_view url) {
  Params out;
  auto q = url.find('?');
  if (q == std::string_view::npos) return out;
  std::string_view query = url.substr(q + 1);
  std::size_t pos = 0;
  while (pos <= query.size()) {
    std::size_t amp = query.find('&', pos);
    std::string_view piece = query.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
    pos = amp == std::string_view::npos ? query.size() + 1 : amp + 1;
    if (piece.empty()) continue;
    // The first run of characters other than "=" that is followed by "=".
    std::size_t i = 0;
    while (i < piece.size()) {
      while (i < piece.size() && piece[i] == '=') ++i;
      std::size_t start = i;
      while (i < piece.size() && piece[i] != '=') ++i;
      if (i > start && i < piece.size()) {
        std::size_t vstart = i + 1, vend = piece.find('=', vstart);
        out[std::string(piece.substr(start, i - start))] =
            std::string(piece.substr(vstart, vend == std::string_view::npos ? std::string_view::npos : vend - vstart));
        break;
      }
    }
  }
  return out;
}

std::optional<std::string> url_decode(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return platform::text::url_decode(*text);
}

const Action* get_action() {
  auto& m = st().module;
  auto it = m.deeplink_data.find("action");
  if (it == m.deeplink_data.end()) return nullptr;
  auto a = m.params.allowed_actions.find(it->second);
  return a == m.params.allowed_actions.end() ? nullptr : &a->second;
}

// The link gives a key, and the result is the scene_name stored under it. The condition is asked
// at each call, so the same link can get a different answer later.
std::optional<std::string> get_goto_scene() {
  auto& m = st().module;
  auto it = m.deeplink_data.find("scene");
  if (it == m.deeplink_data.end()) {
    debug("get_goto_scene: the link names no scene");
    return std::nullopt;
  }
  auto r = m.params.allowed_scenes.find(it->second);
  if (r == m.params.allowed_scenes.end()) {
    debug("get_goto_scene: scene key not allowed: " + shown(it->second));
    return std::nullopt;
  }
  if (r->second.condition && !r->second.condition(r->second.scene_name)) {
    debug("get_goto_scene: scene refused: " + r->second.scene_name);
    return std::nullopt;
  }
  debug("get_goto_scene: found " + r->second.scene_name);
  return r->second.scene_name;
}

void destroy_hint_hand() {
  auto& m = st().module;
  if (!m.hint_hand) return;
  // Taken out of the state before destroy runs, so a nested call finds no hand and the hand is
  // destroyed once.
  auto hand = std::move(*m.hint_hand);
  m.hint_hand.reset();
  if (hand.destroy) hand.destroy();
}

bool handle_deeplink_url(std::string_view url, bool cold_start) {
  State& s = st();
  if (!s.module.initialized) {
    warn("ERROR: handle_deeplink_url before init");
    return false;
  }
  destroy_hint_hand();
  Params params = parse_url_query(url);
  // Must be set before the lookups below, which read the link from here and not from the local
  // copy.
  s.module.deeplink_data = params;
  if (params.empty()) warn("WARNING: the link has no parameters");

  if (auto it = params.find("action"); it != params.end() && !get_action())
    warn("WARNING: unknown action: " + shown(it->second));
  if (auto it = params.find("scene"); it != params.end() && !s.module.params.allowed_scenes.count(it->second))
    warn("WARNING: unknown scene key: " + shown(it->second));

  std::function<void()> run = bind_action(params);
  std::optional<std::string> target = get_goto_scene();
  if (cold_start) {
    // A cold start opens no scene here; the action waits for one that is created from now on.
    if (target || run) attach(run);
    if (s.module.params.on_cold_start) s.module.params.on_cold_start(params);
  } else {
    if (target && *target != scene::current_name()) {
      // Attaching comes first because on_scene_op() counts scenes created after it; the other way
      // round the target's creation could be missed. If the target is already the current scene,
      // there is nothing to wait for and the action runs now.
      attach(run);
      change_scene(*target);
    } else if (run) {
      run();
    }
    if (s.module.params.on_warm_start) s.module.params.on_warm_start(params);
  }
  if (settings::flag("debug")) {
    Json info = params_json(params);
    info["info"] = "launch_params";
    info["start_kind"] = cold_start ? "cold_start" : "warm_start";
    std::erase_if(s.info_timers, [](const anim::TimerHandle& t) { return t.is_expired(); });
    s.info_timers.push_back(anim::timers().perform_with_delay(1000, [info](anim::TimerEvent&) {
      input::bus().dispatch("info_event", info);
    }));
  }
  return true;
}

void start(bool on) {
  State& s = st();
  auto& bus = input::bus();
  // The old listeners go first, so calling start(true) again does not make one link be handled
  // twice.
  if (s.system_listener) bus.remove(s.system_listener);
  if (s.deeplink_listener) bus.remove(s.deeplink_listener);
  s.system_listener = s.deeplink_listener = 0;
  s.listening = on;
  if (!on) return;
  s.system_listener = bus.add("system", [](const Json& e) {
    if (!e.is_object() || e.value("type", "") != "applicationOpen") return false;
    auto url = e.find("url");
    if (url == e.end() || !url->is_string() || url->get<std::string>().empty()) return false;
    handle_outside_link(url->get<std::string>(), false);
    return false;
  });
  s.deeplink_listener = bus.add("deeplink", [](const Json& e) {
    if (e.is_object() && e.value("action", "") == "destroy_hint") destroy_hint_hand();
    return false;
  });
}

void init(InitOptions options) {
  State& s = st();
  for (auto& [key, action] : options.allowed_actions)
    if (action.name.empty()) action.name = key;
  // The options and the initialized flag come before the launch link, because the scheme check and
  // handle_deeplink_url() read them. args refers to the stored options, as the parameter has been
  // moved from.
  s.module.params = std::move(options);
  s.module.initialized = true;
  const Json& args = s.module.params.launch_args;
  if (args.is_object()) {
    auto url = args.find("url");
    if (url != args.end() && url->is_string() && !url->get<std::string>().empty())
      handle_outside_link(url->get<std::string>(), true);
  }
  start(true);
}

bool has_own_scheme(std::string_view url) {
  const std::string& scheme = st().module.params.own_scheme;
  // The length test keeps the index in range. With own_scheme "game", "GAME:x" passes and
  // "games:x" fails, as its character at index 4 is "s" and not ":". An empty scheme matches no
  // link, so links from outside are then refused.
  if (scheme.empty() || url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != std::tolower(static_cast<unsigned char>(scheme[i])))
      return false;
  return true;
}

// Stops listening but keeps the rest of the state: an action already waiting for a scene can still
// run.
void destroy() { start(false); }

void reset() {
  State& s = st();
  start(false);
  s.pending.cancel();
  for (auto& t : s.info_timers) t.cancel();
  // The observer is removed by its id, so this has to happen before State{} wipes the id; the same
  // holds for the timers above.
  if (s.observer) scene::remove_observer(s.observer);
  s = State{};
}

}  // namespace lib_deeplink
