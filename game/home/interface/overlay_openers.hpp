#pragma once
// The screens that open as overlays over a room and what the HUD does for
// them: shop shortcuts, the cooking scenes, the wheel of fortune with the
// rule of when it can be spun, and the fly-in of a prize the pet won.
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace home_lib_interface {

// {which, mode, offset_x, offset_y, no_trans, log_event_name}
void show_store_button(const nlohmann::json& params);
// Opens the overlay of a cooking kind ("bread" -> "baking_scene", else
// "baking_scene_" + kind), or closes the open one with its result.
void show_cooking_scene(bool open, std::optional<bool> success = std::nullopt, const std::string& baking_type = "");
// The overlay a cooking kind names.
std::string cooking_scene_name(const std::string& baking_type);
void enable_coins(bool on);
// {available, free}
std::pair<bool, bool> check_wheel_of_fortune();
void show_wheel_of_fortune(bool open, bool free_spin = false);
// {qty, x, y}; lives with the room particles it uses (game/home/inventory/prize_fly_in.cpp).
void give_prize(int food_id, const nlohmann::json& params = nullptr);

}  // namespace home_lib_interface
