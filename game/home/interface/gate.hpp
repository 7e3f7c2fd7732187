#pragma once
// The gate before a minigame, a friend visit or a place of the town: a sick
// or tired pet goes only after the healing or sleep potion, got for a
// rewarded video, taken from the player's stock or paid for.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

// The potion the pet needs before it may go (52 sick, else 50 tired), 0 when
// it may go at once. `skip_check` lets it go in any case.
int gate_potion(bool skip_check = false);

// `go` runs at once when the pet may go, else after the potion is applied.
// `kind` "friend" picks the visit's texts; a video result that arrives after
// `owner` is destroyed is dropped.
void check_can_play_minigame(std::function<void()> go, bool skip_check = false, const std::string& kind = "",
                             const std::shared_ptr<lib_object::DisplayObject>& owner = nullptr,
                             const std::string& location = "minigame");

}  // namespace home_lib_interface
