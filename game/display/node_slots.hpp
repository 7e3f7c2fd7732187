#pragma once
// The slots that any display node of the game may carry beside its own
// properties: one unnamed transition and timer, effect handles kept under
// other names, the one sound it plays, and the shadow snapshot that wraps it.
// They live in a side table keyed by the node, since the platform's node has
// no room for handles; an entry dies with its node.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/node.hpp"

namespace node_slots {

struct Slots {
  platform::anim::TransitionHandle transition;
  platform::anim::TimerHandle timer;
  // Handles of effects kept under a name other than "transition" / "timer".
  std::map<std::string, platform::anim::TransitionHandle, std::less<>> named_transitions;
  std::map<std::string, platform::anim::TimerHandle, std::less<>> named_timers;
  // The sound slot. `sound_token` names the playback that put the channel
  // there, so the end report of an older playback leaves a newer one alone.
  std::optional<int> sound_channel;
  std::uint64_t sound_token = 0;
  bool sound_fading = false;
  bool dont_nil_channel = false;
  std::weak_ptr<platform::display::Node> shadow_snapshot;
  // Per-object state of effects (the installed wobble).
  std::shared_ptr<void> shake_effect;
};

// The node's slots, made on first use.
Slots& of(const platform::display::Node& node);
// The node's slots, or null when it never had any.
Slots* find(const platform::display::Node& node);
// The transition handle kept under `name`; "transition" is the single slot.
platform::anim::TransitionHandle& transition(const platform::display::Node& node, std::string_view name);
// The timer handle kept under `name`; "timer" is the single slot.
platform::anim::TimerHandle& timer(const platform::display::Node& node, std::string_view name);
// Stores a channel in the sound slot as a new playback; returns its token.
std::uint64_t store_sound_channel(const platform::display::Node& node, std::optional<int> channel);

// Entries kept right now (tests).
std::size_t size();

}  // namespace node_slots
