/*
 * Keeps callbacks in one ordered map shared by the whole process, so that a JSON payload need
 * carry only a number. Ids count up from 1 and go on after `reset`, so a handle once run, released
 * or dropped stays dead.
 */
#include "game/state/stats_callbacks.hpp"

#include <cstdint>
#include <map>

namespace stats_callbacks {

namespace {
struct Registry {
  std::map<std::uint64_t, Fn> fns;  // oldest first
  std::uint64_t next = 1;
};
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

Json hold(Fn fn) {
  if (!fn) return nullptr;
  auto id = reg().next++;
  reg().fns.emplace(id, std::move(fn));
  // A handle nobody ever runs (a pet that was destroyed mid-animation) must not pile up.
  while (reg().fns.size() > 4096) reg().fns.erase(reg().fns.begin());
  return id;
}

bool is_handle(const Json& ref) {
  return ref.is_number_unsigned() && reg().fns.count(ref.get<std::uint64_t>()) > 0;
}

bool run(const Json& ref, const Json& arg) {
  if (!is_handle(ref)) return false;
  auto it = reg().fns.find(ref.get<std::uint64_t>());
  // Taken out and erased before the call, so the callback may itself hold or release handles.
  Fn fn = std::move(it->second);
  reg().fns.erase(it);
  fn(arg);
  return true;
}

void release(const Json& ref) {
  if (ref.is_number_unsigned()) reg().fns.erase(ref.get<std::uint64_t>());
}

std::size_t held() { return reg().fns.size(); }
void reset() { reg().fns.clear(); }

}  // namespace stats_callbacks
