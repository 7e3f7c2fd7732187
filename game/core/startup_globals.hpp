#pragma once
// The globals that the start-up sequence sets for the whole run: frame time,
// the update switch, image suffix, the scene-change effect, the back-key
// blockers that full-screen screens raise, and the record the clothes shop
// link leaves for the wardrobe. They live in the one Globals record
// (globals().startup), so a fresh globals() is a fresh set too;
// reset_startup_globals() renews only these.
#include <string>

#include <nlohmann/json.hpp>

struct StartupGlobals {
  double frame_time = 0;          // ms between per-frame timers (1000 / fps - 1)
  bool updating_disabled = false;  // per-frame updates of rooms, pet, eyes skip their work
  std::string suffix;             // "" or "-hd"
  std::string effect_next = "crossFade";
  double effect_time = 100;  // ms
  // Set by full-screen house ads, cross-promotion creatives and the
  // parental gate (they handle the back key themselves) ...
  bool KEY_EVENT_BLOCKED = false;
  // ... and by a promotion popup (the back key is swallowed).
  bool KEY_EVENT_BLOCKED_HANDELED = false;
  // {wardrobe, item_id}: the category and item the wardrobe opens once; null when none.
  nlohmann::json active_wardrobe;
  // The ad layer was set up at launch (the global `lib_ads` is set).
  bool lib_ads = false;
  // The game-services facade was loaded (the global `gamenetworks` is set).
  bool gamenetworks = false;
};

StartupGlobals& startup_globals();
void reset_startup_globals();
