#pragma once
// The global bus of named events. Dispatch is synchronous: every listener of
// the name runs before dispatch() returns. Listeners may be added or removed
// from inside a dispatch; a listener removed during a dispatch is not called
// afterwards, one added during it first hears the next dispatch.
//
// Removal only marks a listener; the marked ones are swept when no dispatch
// is running and they make up half of their name's list, so tearing down
// thousands of listeners costs a constant per listener. A steady dispatch
// allocates nothing when the event already carries its "name".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::input {

using Json = nlohmann::json;
// A listener answers true when it handled the event.
using Listener = std::function<bool(const Json& event)>;
using ListenerId = std::uint64_t;

class EventBus {
 public:
  // The listeners of one name. Interned once (see channel()), it lets a
  // caller that dispatches every frame skip the name lookup.
  struct Channel;

  // Adding the same function twice registers it twice, as callers expect.
  ListenerId add(std::string_view name, Listener fn);
  // Harmless for an id that is unknown or already removed.
  void remove(ListenerId id);
  void remove_all(std::string_view name);
  // `event` gets "name" set to `name` when it has none. Returns true when a
  // listener answered true (all listeners still run).
  bool dispatch(std::string_view name) { return dispatch(name, Json::object()); }
  bool dispatch(std::string_view name, Json&& event);
  bool dispatch(std::string_view name, const Json& event);
  bool dispatch(Channel& channel, const Json& event);
  // The channel of a name; it lives as long as the bus.
  Channel& channel(std::string_view name);
  std::size_t count(std::string_view name) const;
  // Names with at least one listener (debug listings).
  std::vector<std::string> names() const;
  // The live listeners of a name in calling order, each as its id and the
  // type name of its function (debug listings).
  std::vector<std::pair<ListenerId, std::string>> listeners(std::string_view name) const;
  void clear();

  EventBus();
  ~EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

 private:
  struct Entry;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<Channel>, Hash, std::equal_to<>> channels_;
  std::unordered_map<ListenerId, Entry*> index_;
  std::vector<Channel*> dirty_;  // channels holding marked listeners
  ListenerId next_ = 1;
  int depth_ = 0;
  Channel* find(std::string_view name) const;
  bool run(Channel& ch, const Json& event);
  Listener mark(Entry& e);
  void settle(Channel& ch);
  void sweep(Channel& ch);
  void sweep_dirty();
};

// The process-wide bus.
EventBus& bus();

// A process-wide filter in front of every dispatch (the global bus, touches
// and taps): answering true swallows the event, which then counts as handled
// and reaches no listener. Null removes it.
using DispatchFilter = std::function<bool(std::string_view name, const Json& event)>;
void set_dispatch_filter(DispatchFilter filter);
// True when the filter swallows the event.
bool filtered(std::string_view name, const Json& event = Json::object());

// An error that escaped a listener, a timer, a transition, a scene phase or
// a frame step: raises "unhandledError" {errorMessage, stackTrace} on the
// global bus. When no listener answers true, the platform's own handling runs
// (an "ERROR: unhandled error" debug line); so does an error that escapes
// while one is being reported. True when a listener handled it.
bool report_unhandled_error(std::string_view message, std::string_view stack = "");

// Hears the name of every event dispatched on the global bus, before the
// filter and the listeners (error reports keep the last one). Null removes it.
void set_dispatch_observer(std::function<void(std::string_view name)> observer);

}  // namespace platform::input
