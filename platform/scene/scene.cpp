/*
 * Keeps one shared state of factories, loaded scenes, shown names and pending changes, and moves
 * between scenes through it. goto_scene, show_overlay and hide_overlay queue an accepted request
 * and call process_queue, which starts changes until one leaves a timed effect running. update
 * then steps that effect, and finish_effect hides the old view, runs the "did" phases and returns
 * to the queue. Scene phases run through guard, so an exception in one is reported and the change
 * goes on. The state has no lock, so calls must come from one thread.
 */
#include "platform/scene/scene.hpp"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"

namespace platform::scene {
namespace {
// One queued request. With both flags false it is a scene change. A hide carries no name, because
// the overlay is looked up when the request runs.
struct Change {
  bool overlay = false;  // show an overlay instead of a scene change
  bool hide_overlay = false;
  std::string name;
  Options options;
};

// The running transition. Shared pointers keep a scene that is removed midway alive until its
// effect has ended. Either end may be null: a hiding overlay has no `to`, an opening one no
// `from`.
struct Effect {
  bool active = false;
  std::string kind;
  // In ms. A negative `start` means the clock has not begun; the first update after the change
  // sets it.
  double time = 0, start = -1;
  ScenePtr from, to;
  bool overlay_show = false, overlay_hide = false;
};

struct State {
  std::map<std::string, Factory> factories;
  std::map<std::string, ScenePtr> loaded;
  std::map<std::string, Json> variables;
  std::vector<std::pair<std::uint64_t, Observer>> observers;
  std::uint64_t next = 1;
  // `current` moves on before the effect starts, so during a transition it already names the
  // incoming scene.
  std::string current, previous, overlay;
  // Set before the overlay's hide "will" and cleared in finish_effect; meanwhile `overlay` still
  // names it and further hide_overlay calls are dropped.
  bool overlay_hiding = false;
  std::deque<Change> queue;
  // Removed scenes whose objects live on to the next update: a scene often
  // removes itself from inside one of its own handlers.
  std::vector<ScenePtr> retired;
  int trim_in_frames = 0;  // a second look for the removed scenes' pictures
  Effect effect;
  display::NodePtr layer;
  double now = 0;
};
// The static is built on first use, so a scene may be registered from another file's static
// initialiser whatever the link order.
State& st() {
  static State s;
  return s;
}

void notify(const std::string& op, const std::string& name, const Json& options = Json::object()) {
  // Iterating over a copy lets an observer add or remove observers from inside its call. One
  // removed during the round is still called in that round.
  auto copy = st().observers;
  for (auto& [id, fn] : copy) fn(op, name, options);
}

std::function<void(const std::string&, const std::string&)>& error_handler() {
  static std::function<void(const std::string&, const std::string&)> h;
  return h;
}

// Runs fn and turns an exception into a message for the error handler, or a log line when none is
// set. The caller carries on after a failed phase, so a throwing scene cannot leave a change half
// done.
void guard(const char* what, const std::function<void()>& fn) {
  std::string message;
  try {
    fn();
    return;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown exception";
  }
  if (error_handler()) error_handler()(message, what);
  else log::debug("scene", std::string("ERROR: in ") + what + ": " + message);
}

// Returns the loaded scene, or builds it from its factory. A scene that is loaded already keeps
// its state: create does not run again and `params` are ignored. Null when there is no factory or
// the factory returns null.
ScenePtr ensure_loaded(const std::string& name, const Json& params) {
  State& s = st();
  if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
  auto f = s.factories.find(name);
  if (f == s.factories.end()) return nullptr;
  ScenePtr sc = f->second();
  if (!sc) return nullptr;
  sc->name = name;
  sc->view = display::new_group(&layer());
  sc->view->name = name;
  sc->view->isVisible = false;
  // Stored before create runs, so create can already find its own scene by name. If create throws,
  // the scene stays loaded.
  s.loaded[name] = sc;
  notify("create", name, params);
  guard("create", [&] { sc->create(params); });
  return sc;
}

void set_look(const ScenePtr& sc, float alpha, float scale, float y) {
  if (!sc || !sc->view) return;
  sc->view->alpha = alpha;
  sc->view->xScale = sc->view->yScale = scale;
  sc->view->y = y;
  // Scale about the screen centre.
  const auto& m = display::stage().metrics();
  // With a content width of 320 and scale 0.5, x becomes 80, and the centre at 160 lands on 80 +
  // 160 * 0.5 = 160 again.
  sc->view->x = m.contentWidth / 2 * (1 - scale);
  sc->view->y = y + m.contentHeight / 2 * (1 - scale);
}

// Sets both views for progress f, clamped to 0..1. It works from f alone and not from the previous
// step, so frames may be skipped freely.
void apply_effect(double f) {
  Effect& e = st().effect;
  f = std::clamp(f, 0.0, 1.0);
  const float h = display::stage().metrics().contentHeight;
  auto out = e.from, in = e.to;
  if (e.kind == "crossFade") {
    set_look(out, static_cast<float>(1 - f), 1, 0);
    set_look(in, static_cast<float>(f), 1, 0);
  } else if (e.kind == "fade") {
    // The halves do not overlap: at f = 0.25 the old scene has alpha 0.5 and the new one 0; at f =
    // 0.75 the old one has 0 and the new one 0.5.
    set_look(out, static_cast<float>(f < 0.5 ? 1 - 2 * f : 0), 1, 0);
    set_look(in, static_cast<float>(f < 0.5 ? 0 : 2 * f - 1), 1, 0);
  } else if (e.kind == "zoomInOut") {
    // Alpha runs as in "fade" while the old scene shrinks from 1 to 0.5 and the new one grows from
    // 0.5 to 1. Both are at 0.5 when they swap at f = 0.5.
    set_look(out, static_cast<float>(f < 0.5 ? 1 - 2 * f : 0), static_cast<float>(f < 0.5 ? 1 - f : 0.5), 0);
    set_look(in, static_cast<float>(f < 0.5 ? 0 : 2 * f - 1), static_cast<float>(f < 0.5 ? 0.5 : f), 0);
  } else if (e.kind == "fromTop") {
    // The new scene slides down over the old one, which keeps its look. With a height of 480, f =
    // 0.25 puts it at y = -360.
    set_look(in, 1, 1, static_cast<float>(-h * (1 - f)));
  } else {
    set_look(in, 1, 1, 0);
  }
}

void process_queue();

void finish_effect() {
  State& s = st();
  apply_effect(1);  // the end look, while the effect still names its scenes
  Effect e = s.effect;
  // Cleared before the handlers run, so that they see no change in progress and a request made
  // from one is not held back by this effect. The local copy keeps the scenes alive meanwhile.
  s.effect = {};
  if (e.overlay_hide) {
    // The overlay stops being the shown one before its hide "did", so it may
    // remove itself there and the next overlay may open from it.
    s.overlay_hiding = false;
    if (e.from && s.overlay == e.from->name) s.overlay.clear();
    if (e.from) {
      e.from->view->isVisible = false;
      set_look(e.from, 1, 1, 0);
      ScenePtr keep = e.from;
      guard("hide", [&] { keep->hide("did"); });
    }
  } else {
    if (e.from) {
      e.from->view->isVisible = false;
      // The effect may have left the view transparent or at half size, so its normal look is
      // restored.
      set_look(e.from, 1, 1, 0);
      ScenePtr keep = e.from;  // the scene may remove itself here
      notify("hide", keep->name, {{"phase", "did"}});
      guard("hide", [&] { keep->hide("did"); });
    }
    if (e.to) {
      ScenePtr keep = e.to;
      // The parameters were stored by do_goto or do_overlay, because the "did" phase may come many
      // frames after the request.
      Json params = keep->fields.value("_params", Json::object());
      notify("show", keep->name, {{"phase", "did"}});
      guard("show", [&] { keep->show("did", params); });
    }
  }
  process_queue();
}

// Begins a transition. An unknown kind is treated as none, and without a kind or a positive time
// the "did" phases run before this returns.
void start_effect(const std::string& kind, double time, ScenePtr from, ScenePtr to) {
  State& s = st();
  bool known = kind.empty() || kind == "crossFade" || kind == "fade" || kind == "zoomInOut" || kind == "fromTop";
  if (!known) log::debug("scene", "WARNING: unknown scene effect '" + kind + "', changing without one");
  s.effect = {true, known ? kind : "", time, -1, std::move(from), std::move(to)};
  if (s.effect.to) s.effect.to->view->isVisible = true;
  apply_effect(0);
  if (s.effect.kind.empty() || time <= 0) finish_effect();
}

void do_goto(const Change& c) {
  State& s = st();
  // get_scene is asked first because the current scene may have been removed, and operator[] would
  // then insert an empty entry under its name.
  ScenePtr from = s.current.empty() ? nullptr : get_scene(s.current) ? s.loaded[s.current] : nullptr;
  if (!s.overlay.empty()) {
    // The overlay leaves with the scene under it.
    if (auto ov = s.loaded[s.overlay]) {
      guard("hide", [&] { ov->hide("will"); });
      ov->view->isVisible = false;
      std::string name = s.overlay;
      // The name is cleared before "did", since remove_scene refuses a scene that is still the
      // shown overlay.
      s.overlay.clear();
      guard("hide", [&] { ov->hide("did"); });
      notify("hideOverlay", name);
    }
  }
  // Tested after the overlay has closed, so going to the current scene with an overlay open just
  // closes the overlay.
  if (from && from->name == c.name) {
    log::debug("scene", "INFO: '" + c.name + "' is already the current scene");
    process_queue();
    return;
  }
  if (from) {
    notify("hide", from->name, {{"phase", "will"}});
    guard("hide", [&] { from->hide("will"); });
  }
  ScenePtr to = ensure_loaded(c.name, c.options.params);
  if (!to) {
    process_queue();
    return;
  }
  to->view->to_front();
  s.previous = s.current;
  s.current = c.name;
  to->fields["_params"] = c.options.params;
  // Alpha 0 keeps the scene unseen while its show "will" runs, although the view is already
  // visible.
  set_look(to, 0, 1, 0);
  to->view->isVisible = true;
  notify("show", to->name, {{"phase", "will"}});
  guard("show", [&] { to->show("will", c.options.params); });
  start_effect(c.options.effect, c.options.time, from, to);
}

void do_overlay(const Change& c) {
  State& s = st();
  if (!s.overlay.empty()) {
    log::debug("scene", "WARNING: an overlay is open already; '" + c.name + "' not shown");
    process_queue();
    return;
  }
  ScenePtr to = ensure_loaded(c.name, c.options.params);
  if (!to) {
    process_queue();
    return;
  }
  // A borrowed pointer to the scene below, set anew at each opening; it does not keep that scene
  // alive.
  to->parent = s.current.empty() ? nullptr : s.loaded[s.current].get();
  to->view->to_front();
  // The blocker stays in the view and is found by name, so reopening the overlay does not add a
  // second one.
  if (c.options.isModal && !to->view->find("_modal_blocker")) {
    // Catches every touch that reaches the overlay's back so the scene below gets none.
    const auto& m = display::stage().metrics();
    // Three times the screen size and centred, so it still covers the screen when the overlay's
    // view is moved or scaled down to half.
    auto blocker = std::make_shared<display::Quad>(display::Node::Kind::Rect, m.actualContentWidth * 3,
                                                   m.actualContentHeight * 3);
    blocker->name = "_modal_blocker";
    blocker->x = m.contentWidth / 2;
    blocker->y = m.contentHeight / 2;
    blocker->isVisible = false;
    // It is invisible, so it must ask for hit testing explicitly to receive touches.
    blocker->isHitTestable = true;
    blocker->add_touch_listener([](const display::TouchEvent&) { return true; });
    blocker->add_tap_listener([](const display::TouchEvent&) { return true; });
    to->view->insert(0, blocker);
  }
  s.overlay = c.name;
  to->fields["_params"] = c.options.params;
  set_look(to, 0, 1, 0);
  to->view->isVisible = true;
  notify("show", to->name, {{"phase", "will"}});
  guard("show", [&] { to->show("will", c.options.params); });
  notify("showOverlay", c.name, c.options.params);
  start_effect(c.options.effect, c.options.time, nullptr, to);
}

void do_hide_overlay(const Change& c) {
  State& s = st();
  if (s.overlay.empty()) {
    process_queue();
    return;
  }
  ScenePtr ov = s.loaded[s.overlay];
  s.overlay_hiding = true;
  const std::string name = s.overlay;
  guard("hide", [&] { ov->hide("will"); });
  // Observers hear of the hide once the overlay has run its own "will".
  notify("hideOverlay", name);
  // A hide has just one scene to show, so "fade" runs as "crossFade" and uses the whole time
  // instead of the first half. Other kinds cut at once.
  s.effect = {true, c.options.effect == "crossFade" || c.options.effect == "fade" ? "crossFade" : "", c.options.time,
              -1, ov, nullptr};
  s.effect.overlay_hide = true;
  if (s.effect.kind.empty() || c.options.time <= 0) finish_effect();
}

// Starts waiting changes in order. A change without a timed effect is over when its call returns,
// so the loop takes the next; a timed one stops the loop, and finish_effect calls back here. The
// change is copied and popped first because handlers may add to the queue.
void process_queue() {
  State& s = st();
  while (!s.effect.active && !s.queue.empty()) {
    Change c = s.queue.front();
    s.queue.pop_front();
    if (c.hide_overlay) do_hide_overlay(c);
    else if (c.overlay) do_overlay(c);
    else do_goto(c);
  }
}
}  // namespace

Json Scene::call(const std::string& fn, const Json& args) {
  auto it = functions.find(fn);
  // An unknown function gives JSON null, not an error.
  if (it == functions.end()) return nullptr;
  return it->second(args);
}

void register_scene(const std::string& name, Factory factory) { st().factories[name] = std::move(factory); }
bool has_scene(const std::string& name) { return st().factories.count(name) > 0; }
std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const auto& [name, factory] : st().factories) out.push_back(name);
  return out;
}

// True means the request was accepted. The change may still be waiting behind an effect when this
// returns, while "goto" observers have already been told.
bool goto_scene(const std::string& name, const Options& options) {
  if (!has_scene(name) && !st().loaded.count(name)) {
    log::debug("scene", "ERROR: no scene named '" + name + "'");
    return false;
  }
  notify("goto", name, {{"effect", options.effect}, {"time", options.time}, {"params", options.params}});
  st().queue.push_back({false, false, name, options});
  process_queue();
  return true;
}

bool show_overlay(const std::string& name, const Options& options) {
  if (!has_scene(name) && !st().loaded.count(name)) {
    log::debug("scene", "ERROR: no scene named '" + name + "'");
    return false;
  }
  st().queue.push_back({true, false, name, options});
  process_queue();
  return true;
}

void hide_overlay(const std::string& effect, double time) {
  State& s = st();
  if (s.overlay.empty() || s.overlay_hiding) return;
  // One waiting hide is enough; a second could close an overlay opened after it.
  for (auto& c : s.queue)
    if (c.hide_overlay) return;
  Options o;
  o.effect = effect;
  o.time = time;
  s.queue.push_back({false, true, "", o});
  process_queue();
}

bool load_scene(const std::string& name, const Json& params) {
  notify("load", name, params);
  if (!ensure_loaded(name, params)) {
    log::debug("scene", "ERROR: no scene named '" + name + "'");
    return false;
  }
  return true;
}

bool remove_scene(const std::string& name) {
  State& s = st();
  auto it = s.loaded.find(name);
  if (it == s.loaded.end()) return false;
  if (name == s.current || name == s.overlay) {
    // A shown scene may go only while it is the one leaving in the running effect, such as an
    // overlay that is fading out.
    if (!(s.effect.active && s.effect.from && s.effect.from->name == name)) {
      log::debug("scene", "WARNING: '" + name + "' is shown and cannot be removed");
      return false;
    }
  }
  ScenePtr sc = it->second;
  s.retired.push_back(sc);
  // Erased before destroy runs, so destroy no longer finds the scene by name, but its view is
  // still attached for cleaning up.
  s.loaded.erase(it);
  notify("remove", name);
  guard("destroy", [&] { sc->destroy(); });
  if (sc->view) sc->view->remove_self();
  return true;
}

std::string current_name() { return st().current; }
std::string previous_name() { return st().previous; }
std::string overlay_name() { return st().overlay; }

// The pointer is borrowed: after remove_scene it should not be kept past the next update.
Scene* get_scene(const std::string& name) {
  auto it = st().loaded.find(name);
  return it == st().loaded.end() ? nullptr : it->second.get();
}

Scene* current() { return get_scene(st().current); }
bool changing() { return st().effect.active; }

void set_variable(const std::string& name, Json value) { st().variables[name] = std::move(value); }
Json variable(const std::string& name) {
  auto it = st().variables.find(name);
  return it == st().variables.end() ? Json() : it->second;
}

std::uint64_t add_observer(Observer fn) {
  auto id = st().next++;
  st().observers.emplace_back(id, std::move(fn));
  return id;
}

void remove_observer(std::uint64_t id) {
  std::erase_if(st().observers, [id](auto& p) { return p.first == id; });
}

void set_error_handler(std::function<void(const std::string& message, const std::string& where)> handler) {
  error_handler() = std::move(handler);
}

void update(double now_ms) {
  State& s = st();
  s.now = now_ms;
  if (!s.retired.empty()) {
    {
      // The block ends before the trim below, so the scenes are freed first and no longer hold
      // their pictures.
      auto freed = std::move(s.retired);  // a destructor may retire another scene
      s.retired.clear();
    }
    // The pictures only the removed scenes drew go with them. What still
    // holds a few of their nodes (a timer's or a completion's closure) lets go
    // within frames, so the cache is looked at once more half a second later.
    display::trim_texture_cache();
    s.trim_in_frames = 30;
  } else if (s.trim_in_frames > 0 && --s.trim_in_frames == 0) {
    display::trim_texture_cache();
  }
  if (!s.effect.active) return;
  // The clock starts at the first update, so slow work in create or show takes nothing from the
  // effect. With time 500 and a first update at 1000, an update at 1250 gives f = 0.5.
  if (s.effect.start < 0) s.effect.start = now_ms;
  double f = s.effect.time > 0 ? (now_ms - s.effect.start) / s.effect.time : 1;
  if (f >= 1) finish_effect();
  else apply_effect(f);
}

// Makes the group on first use, and again if it has left the stage. Index 0 puts it below the
// root's other children.
display::Node& layer() {
  State& s = st();
  if (!s.layer || !s.layer->on_stage()) {
    s.layer = std::make_shared<display::Node>(display::Node::Kind::Group);
    s.layer->name = "scene_layer";
    display::stage().root().insert(0, s.layer);
  }
  return *s.layer;
}

void reset(bool keep_registry) {
  State& s = st();
  // A copy, because a destroy handler may remove scenes and so change the map during the loop.
  auto loaded = s.loaded;
  for (auto& entry : loaded) {
    auto& sc = entry.second;
    guard("destroy", [&] { sc->destroy(); });
    if (sc->view) sc->view->remove_self();
  }
  auto factories = std::move(s.factories);
  // Drops the queue, effect, variables and observers too, and observer ids start again at 1. The
  // error handler lives outside State and stays.
  s = State{};
  if (keep_registry) s.factories = std::move(factories);
}

}  // namespace platform::scene
