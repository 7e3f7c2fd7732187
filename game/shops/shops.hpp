#pragma once
// The shop overlays of the running game: their registration and how a run
// started on a shop's name reaches it (from the room a player opens it
// from, through the HUD's buy request).
#include <optional>
#include <string>

#include "game/shops/shop_frame.hpp"

namespace shops {

struct StartShop {
  std::string room;   // the room to start in ("" the room the game would open)
  std::string which;  // the HUD's buy request
  bool wheel = false;  // the wheel of fortune instead of a shop
};
// The way into a shop started by name; nullopt for other scenes.
std::optional<StartShop> start_shop(const std::string& scene_name);
// Sends the buy request once the room has been shown.
void open_on_arrival(const StartShop& start);

}  // namespace shops
