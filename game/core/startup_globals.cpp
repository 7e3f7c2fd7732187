/*
 * Hands out and renews the start-up values kept inside globals().
 */
#include "game/core/startup_globals.hpp"

#include "game/core/globals.hpp"

StartupGlobals& startup_globals() { return globals().startup; }
void reset_startup_globals() { globals().startup = StartupGlobals{}; }
