#pragma once
// Inside the facade: the cloud-save half (save and load dialogs) and what it
// shares with the rest of the facade.
#include <string>

#include <nlohmann/json.hpp>

namespace lib_gamenetworks::cloud {

// Listens to saveLoadGameEvent / stops.
void start();
void stop();
// A backend's "save_game", "load_game", "load_silent" or "check_load_game"
// answer, turned into saveLoadGameEvent.
void on_backend_answer(const nlohmann::json& event);
// A snapshot export the game can show and import: an object with
// `metadata` {numeric level, text time} and `stats`. `why` names the fault.
bool is_save_export(const nlohmann::json& decoded, std::string& why);
// One component of letters, digits, ".", "_" and "-" (not "." or "..").
bool is_plain_file_name(const std::string& name);

void note_call(std::string what);
bool gpgs();
bool local();

}  // namespace lib_gamenetworks::cloud
