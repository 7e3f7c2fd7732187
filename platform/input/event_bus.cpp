/*
 * Listeners are kept per name in heap-allocated channels, with an index from id to entry so that a
 * removal by id needs no search. On the global bus a dispatch first passes the observer and the
 * filter; then the channel is found, the event's name is filled in and run() calls the listeners,
 * counting its nesting in depth_. While that count is above zero, removals only mark entries and
 * list their channel in dirty_, and the outermost run() sweeps those once it is done. Errors
 * escaping a listener come back through report_unhandled_error() as an event of their own.
 */
#include "platform/input/event_bus.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.hpp"

namespace platform::input {

struct EventBus::Entry {
  ListenerId id;
  Listener fn;
  Channel* channel;
  bool removed = false;
};

struct EventBus::Channel {
  std::string name;
  // Entries never move while a dispatch runs: a listener that adds another
  // grows the vector, and the running one must not be relocated.
  std::vector<std::unique_ptr<Entry>> entries;
  std::size_t removed = 0;
  bool dirty = false;  // listed in dirty_
  std::size_t live() const { return entries.size() - removed; }
};

namespace {
DispatchFilter g_filter;
std::function<void(std::string_view)> g_observer;

// Raised around listener calls; restored when one throws.
struct Depth {
  int& depth;
  explicit Depth(int& d) : depth(d) { ++depth; }
  ~Depth() { --depth; }
};
}  // namespace

void set_dispatch_filter(DispatchFilter filter) { g_filter = std::move(filter); }
void set_dispatch_observer(std::function<void(std::string_view)> observer) { g_observer = std::move(observer); }

bool filtered(std::string_view name, const Json& event) { return g_filter && g_filter(name, event); }

EventBus::EventBus() = default;
EventBus::~EventBus() = default;

EventBus::Channel* EventBus::find(std::string_view name) const {
  auto it = channels_.find(name);
  return it == channels_.end() ? nullptr : it->second.get();
}

EventBus::Channel& EventBus::channel(std::string_view name) {
  if (Channel* ch = find(name)) return *ch;
  auto ch = std::make_unique<Channel>();
  ch->name = std::string(name);
  Channel& ref = *ch;
  // The map owns the channel through a pointer, so a rehash moves the pointer and not the channel:
  // entries, dirty_ and callers may keep its address.
  channels_.emplace(ref.name, std::move(ch));
  return ref;
}

ListenerId EventBus::add(std::string_view name, Listener fn) {
  ListenerId id = next_++;
  Channel& ch = channel(name);
  ch.entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), &ch}));
  index_.emplace(id, ch.entries.back().get());
  return id;
}

Listener EventBus::mark(Entry& e) {
  e.removed = true;
  ++e.channel->removed;
  index_.erase(e.id);
  // Outside a dispatch the function is handed back to die last, once the bus
  // is whole again: its captures' destructors may call the bus.
  return depth_ == 0 ? std::move(e.fn) : Listener{};
}

// At rest a sweep waits until half the list is marked: of 4 entries, the first removal compares 2
// with 4 and nothing happens, the second compares 4 with 4 and both go.
void EventBus::settle(Channel& ch) {
  if (ch.dirty) return;
  if (depth_ > 0) {
    ch.dirty = true;
    dirty_.push_back(&ch);
  } else if (ch.removed * 2 >= ch.entries.size()) {
    sweep(ch);
  }
}

void EventBus::remove(ListenerId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  Entry& e = *it->second;
  // Held to the end of the function: settle() may free the entry, and the listener's captures are
  // destroyed only after that.
  Listener dead = mark(e);
  settle(*e.channel);
}

void EventBus::remove_all(std::string_view name) {
  Channel* ch = find(name);
  if (!ch) return;
  std::vector<Listener> dead;
  for (auto& e : ch->entries)
    if (!e->removed) dead.push_back(mark(*e));
  settle(*ch);
}

void EventBus::sweep(Channel& ch) {
  std::vector<std::unique_ptr<Entry>> dead;
  auto& v = ch.entries;
  std::size_t kept = 0;
  // Live entries slide down in their calling order; while nothing has been dropped yet an entry is
  // moved onto itself, which leaves a unique_ptr unchanged.
  for (auto& e : v) {
    if (e->removed)
      dead.push_back(std::move(e));
    else
      v[kept++] = std::move(e);
  }
  v.resize(kept);
  ch.removed = 0;
  ch.dirty = false;
  // `dead` goes here, after the channel is whole again.
}

void EventBus::sweep_dirty() {
  while (!dirty_.empty()) {
    Channel* ch = dirty_.back();
    // Taken off the list before its sweep, since destructors run by sweep() may use the bus and
    // change dirty_.
    dirty_.pop_back();
    ch->dirty = false;
    sweep(*ch);
  }
}

bool EventBus::dispatch(std::string_view name, Json&& event) {
  if (this == &bus()) {
    if (g_observer && !name.empty()) g_observer(name);
    if (filtered(name, event)) return true;
  }
  Channel* ch = find(name);
  if (!ch || !ch->live()) return false;
  if (event.is_object() && !event.contains("name")) event["name"] = std::string(name);
  return run(*ch, event);
}

bool EventBus::dispatch(std::string_view name, const Json& event) {
  if (this == &bus()) {
    if (g_observer && !name.empty()) g_observer(name);
    if (filtered(name, event)) return true;
  }
  Channel* ch = find(name);
  if (!ch || !ch->live()) return false;
  if (event.is_object() && !event.contains("name")) {
    Json named = event;
    named["name"] = std::string(name);
    return run(*ch, named);
  }
  return run(*ch, event);
}

bool EventBus::dispatch(Channel& ch, const Json& event) { return dispatch(std::string_view(ch.name), event); }

bool EventBus::run(Channel& ch, const Json& event) {
  // Only those present when the dispatch starts hear it.
  const std::size_t n = ch.entries.size();
  bool handled = false;
  {
    Depth depth(depth_);
    for (std::size_t i = 0; i < n && i < ch.entries.size(); ++i) {
      // The reference outlasts a growing vector because the entry is on the heap, and a listener
      // that removes itself stays intact, as mark() leaves its function alone while depth_ is
      // above zero.
      Entry& e = *ch.entries[i];
      if (e.removed || !e.fn) continue;
      try {
        if (e.fn(event)) handled = true;
      } catch (const std::exception& ex) {
        report_unhandled_error(ex.what(), "\n\tin a listener of " + ch.name);
      } catch (...) {
        report_unhandled_error("unknown exception", "\n\tin a listener of " + ch.name);
      }
    }
  }
  // The block above has ended, so depth_ is zero here only for the outermost dispatch; a nested
  // one leaves the sweep to it.
  if (depth_ == 0 && !dirty_.empty()) sweep_dirty();
  return handled;
}

std::size_t EventBus::count(std::string_view name) const {
  const Channel* ch = find(name);
  return ch ? ch->live() : 0;
}

std::vector<std::string> EventBus::names() const {
  std::vector<std::string> out;
  for (const auto& [name, ch] : channels_)
    if (ch->live()) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::pair<ListenerId, std::string>> EventBus::listeners(std::string_view name) const {
  std::vector<std::pair<ListenerId, std::string>> out;
  if (const Channel* ch = find(name))
    for (const auto& e : ch->entries)
      if (!e->removed) out.emplace_back(e->id, e->fn.target_type().name());
  return out;
}

void EventBus::clear() {
  if (depth_ > 0) {
    for (auto& [name, ch] : channels_) {
      for (auto& e : ch->entries)
        if (!e->removed) mark(*e);
      settle(*ch);
    }
    return;
  }
  // Channels stay (interned handles keep pointing at them); their listeners
  // go once the bus is consistent again.
  std::vector<std::unique_ptr<Entry>> dead;
  for (auto& [name, ch] : channels_) {
    for (auto& e : ch->entries) dead.push_back(std::move(e));
    ch->entries.clear();
    ch->removed = 0;
    ch->dirty = false;
  }
  dirty_.clear();
  // next_ keeps counting, so an id from before the clear is unknown to remove() rather than naming
  // a newer listener.
  index_.clear();
}

bool report_unhandled_error(std::string_view message, std::string_view stack) {
  static int reporting = 0;
  bool handled = false;
  // A listener of "unhandledError" that throws lands here again through run(); the counter is then
  // 1, so that error is logged and not dispatched, which would recurse.
  if (reporting == 0) {
    ++reporting;
    handled = bus().dispatch("unhandledError",
                             {{"errorMessage", std::string(message)}, {"stackTrace", std::string(stack)}});
    --reporting;
  }
  if (!handled) log::debug("platform", "ERROR: unhandled error: " + std::string(message) + std::string(stack));
  return handled;
}

EventBus& bus() {
  static EventBus b;
  return b;
}

}  // namespace platform::input
