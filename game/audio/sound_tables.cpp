#include "game/audio/sound_tables.hpp"

#include <nlohmann/json.hpp>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace sound_tables {

std::optional<Tables> load(const std::string& extension, bool christmas) {
  using Json = nlohmann::json;
  auto text = platform::fs::read_file("data/sounds.json", platform::fs::Folder::Resource);
  if (!text) {
    platform::log::debug("sounds", "sound table data/sounds.json is missing");
    return std::nullopt;
  }
  Json data = Json::parse(*text, nullptr, false);
  if (!data.is_object() || !data["sounds"].is_object()) {
    platform::log::debug("sounds", "sound table data/sounds.json is not a table of sounds");
    return std::nullopt;
  }
  Tables t;
  // Mended: the table carries fifteen ids beyond the shipped list (the art room's and town's ambiences,
  // the easel's empty click, the unlock shine, ...); the scenes play them and were silent without.
  for (auto& item : data["sounds"].items()) {
    // Plain references: the field check below captures them.
    const std::string& id = item.key();
    auto& e = item.value();
    if (!e.is_object()) {
      platform::log::debug("sounds", "sound table: " + id + " is not an entry; left out");
      continue;
    }
    // A field of the wrong type takes its default; the rest of the entry stays.
    auto field = [&](const char* key, bool ok) {
      if (e.contains(key) && !ok)
        platform::log::debug("sounds", "sound table: " + id + ": " + key + " " + e[key].dump() + " is unusable; its default is used");
      return e.contains(key) && ok;
    };
    SoundDef d;
    if (field("folder", e["folder"].is_string())) d.folder = e["folder"].get<std::string>();
    // Kept: most ids name a file of their own name, as the shipped sound files under sfx/ were made from this table.
    std::string base = field("base", e["base"].is_string()) ? e["base"].get<std::string>() : id;
    d.filename = "sfx/" + d.folder + base + extension;
    d.volume = field("volume", e["volume"].is_number()) ? e["volume"].get<double>() : 1.0;
    t.sounds_def.emplace(id, std::move(d));
  }
  for (const char* key : {"event_sounds", "pet_event_sounds"}) {
    if (!data[key].is_object()) continue;
    for (auto& [name, members] : data[key].items()) {
      if (!members.is_array()) continue;
      auto& list = t.event_sounds_def[name];
      for (auto& m : members)
        if (m.is_string()) list.push_back(m.get<std::string>());
    }
  }
  if (data["radio_stations"].is_array())
    for (auto& s : data["radio_stations"])
      if (s.is_string()) t.radio_stations.push_back(s.get<std::string>());
  if (christmas && data["radio_christmas"].is_string()) t.radio_stations.push_back(data["radio_christmas"].get<std::string>());
  return t;
}

}  // namespace sound_tables
