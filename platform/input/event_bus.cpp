#include "platform/input/event_bus.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.hpp"

namespace platform::input {

ListenerId EventBus::add(std::string_view name, Listener fn) {
  ListenerId id = next_++;
  listeners_[std::string(name)].push_back(Entry{id, std::move(fn)});
  index_.emplace(id, std::string(name));
  return id;
}

void EventBus::remove(ListenerId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  auto& vec = listeners_[it->second];
  for (auto& e : vec)
    if (e.id == id) e.removed = true;
  index_.erase(it);
  dirty_ = true;
  if (depth_ == 0) compact();
}

void EventBus::remove_all(std::string_view name) {
  auto it = listeners_.find(std::string(name));
  if (it == listeners_.end()) return;
  for (auto& e : it->second) {
    e.removed = true;
    index_.erase(e.id);
  }
  dirty_ = true;
  if (depth_ == 0) compact();
}

namespace {
DispatchFilter g_filter;
std::function<void(std::string_view)> g_observer;
}  // namespace

void set_dispatch_filter(DispatchFilter filter) { g_filter = std::move(filter); }
void set_dispatch_observer(std::function<void(std::string_view)> observer) { g_observer = std::move(observer); }

bool filtered(std::string_view name, const Json& event) { return g_filter && g_filter(name, event); }

bool EventBus::dispatch(std::string_view name, Json event) {
  if (this == &bus()) {
    if (g_observer && !name.empty()) g_observer(name);
    if (filtered(name, event)) return true;
  }
  auto it = listeners_.find(std::string(name));
  if (it == listeners_.end()) return false;
  if (event.is_object() && !event.contains("name")) event["name"] = std::string(name);
  // Only those present when the dispatch starts hear it.
  const std::size_t n = it->second.size();
  bool handled = false;
  ++depth_;
  for (std::size_t i = 0; i < n; ++i) {
    auto& vec = listeners_[std::string(name)];  // may have grown: re-read
    if (i >= vec.size()) break;
    if (vec[i].removed) continue;
    Listener fn = vec[i].fn;  // a copy: the listener may remove itself
    if (!fn) continue;
    try {
      if (fn(event)) handled = true;
    } catch (const std::exception& e) {
      report_unhandled_error(e.what(), "\n\tin a listener of " + std::string(name));
    } catch (...) {
      report_unhandled_error("unknown exception", "\n\tin a listener of " + std::string(name));
    }
  }
  --depth_;
  if (depth_ == 0 && dirty_) compact();
  return handled;
}

std::size_t EventBus::count(std::string_view name) const {
  auto it = listeners_.find(std::string(name));
  if (it == listeners_.end()) return 0;
  return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                [](const Entry& e) { return !e.removed; }));
}

std::vector<std::string> EventBus::names() const {
  std::vector<std::string> out;
  for (const auto& [name, vec] : listeners_)
    if (std::any_of(vec.begin(), vec.end(), [](const Entry& e) { return !e.removed; }))
      out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void EventBus::clear() {
  if (depth_ > 0) {
    for (auto& [name, vec] : listeners_)
      for (auto& e : vec) e.removed = true;
    index_.clear();
    dirty_ = true;
    return;
  }
  listeners_.clear();
  index_.clear();
}

void EventBus::compact() {
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    auto& vec = it->second;
    vec.erase(std::remove_if(vec.begin(), vec.end(), [](const Entry& e) { return e.removed; }),
              vec.end());
    it = vec.empty() ? listeners_.erase(it) : std::next(it);
  }
  dirty_ = false;
}

bool report_unhandled_error(std::string_view message, std::string_view stack) {
  static int reporting = 0;
  bool handled = false;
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
