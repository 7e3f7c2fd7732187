#include "game/core/startup_globals.hpp"

namespace {
StartupGlobals g_startup;
}

StartupGlobals& startup_globals() { return g_startup; }
void reset_startup_globals() { g_startup = StartupGlobals{}; }
