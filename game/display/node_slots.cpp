/*
 * Keeps handles for display nodes in one table keyed by the node's address, with a weak reference
 * to tell whether the node still lives. of() finds or makes an entry and find() only looks;
 * transition(), timer() and store_sound_channel() go through of(), so even reading a handle
 * creates its entry. Dead entries are dropped when met, on periodic sweeps and by size().
 */
#include "game/display/node_slots.hpp"

#include <unordered_map>

namespace node_slots {
namespace {

struct Entry {
  std::weak_ptr<const platform::display::Node> owner;
  bool owned = false;  // the node was shared-owned when the entry was made
  Slots slots;
};

std::unordered_map<const platform::display::Node*, Entry>& table() {
  static std::unordered_map<const platform::display::Node*, Entry> t;
  return t;
}

std::uint64_t g_token = 0;
std::size_t g_inserts = 0;

// A node at a reused address must not find the slots of a dead one.
bool stale(const Entry& e) { return e.owned && e.owner.expired(); }

void sweep() {
  auto& t = table();
  for (auto it = t.begin(); it != t.end();) {
    if (stale(it->second)) it = t.erase(it);
    else ++it;
  }
}

}  // namespace

Slots& of(const platform::display::Node& node) {
  auto& t = table();
  auto it = t.find(&node);
  if (it != t.end() && !stale(it->second)) return it->second.slots;
  if (it != t.end()) t.erase(it);
  // Entries whose address is never looked up again are dropped here, on inserts 256, 512 and so
  // on.
  if (++g_inserts % 256 == 0) sweep();
  Entry e;
  e.owner = node.weak_from_this();
  // A node that no shared pointer owns has an empty weak reference from the start; owned stays
  // false so that stale() does not take its entry for dead.
  e.owned = !e.owner.expired();
  return t.emplace(&node, std::move(e)).first->second.slots;
}

Slots* find(const platform::display::Node& node) {
  auto& t = table();
  auto it = t.find(&node);
  if (it == t.end()) return nullptr;
  if (stale(it->second)) {
    t.erase(it);
    return nullptr;
  }
  return &it->second.slots;
}

platform::anim::TransitionHandle& transition(const platform::display::Node& node, std::string_view name) {
  Slots& s = of(node);
  if (name == "transition") return s.transition;
  auto it = s.named_transitions.find(name);
  if (it == s.named_transitions.end()) it = s.named_transitions.emplace(std::string(name), platform::anim::TransitionHandle{}).first;
  return it->second;
}

platform::anim::TimerHandle& timer(const platform::display::Node& node, std::string_view name) {
  Slots& s = of(node);
  if (name == "timer") return s.timer;
  auto it = s.named_timers.find(name);
  if (it == s.named_timers.end()) it = s.named_timers.emplace(std::string(name), platform::anim::TimerHandle{}).first;
  return it->second;
}

std::uint64_t store_sound_channel(const platform::display::Node& node, std::optional<int> channel) {
  Slots& s = of(node);
  s.sound_channel = channel;
  // Incremented before use, so the first token is 1 and never equals the default 0.
  s.sound_token = ++g_token;
  return s.sound_token;
}

std::size_t size() {
  sweep();
  return table().size();
}

}  // namespace node_slots
