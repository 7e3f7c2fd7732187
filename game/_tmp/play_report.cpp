#include "game/_tmp/play_report.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "game/audio/sounds.hpp"
#include "platform/fs/fs.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/app/report.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace play_report {
namespace {

using Json = nlohmann::json;
namespace display = platform::display;

// The pet the player looks at: the pet of an open overlay (the clothes
// shop's stage pet), else the player's pet when one is on the stage, else the
// first pet found.
lib_character::Character* find_pet() {
  lib_character::Character* first = nullptr;
  std::function<bool(display::Node&)> walk = [&](display::Node& n) {
    if (auto* c = dynamic_cast<lib_character::Character*>(&n)) {
      if (c->is_main) {
        first = c;
        return true;
      }
      if (!first) first = c;
    }
    for (const auto& child : n.children())
      if (walk(*child)) return true;
    return false;
  };
  if (auto* overlay = platform::scene::get_scene(platform::scene::overlay_name()); overlay && overlay->view) {
    walk(*overlay->view);
    if (first) return first;
  }
  walk(display::stage().root());
  return first;
}

}  // namespace

Json redacted(const Json& record) { return settings::redacted(record); }

Json record() { return lib_stats::store().data; }

Json session() { return globals().session.is_null() ? Json() : redacted(globals().session); }

Json pet() {
  auto* p = find_pet();
  // The keys stay when no pet is shown, so readers need not test for them.
  if (!p)
    return {{"clips", Json::array()}, {"sequence", nullptr}, {"x", nullptr}, {"y", nullptr},
            {"facing", nullptr},      {"skins", Json::array()}, {"hair_color", nullptr}, {"parts", Json::object()}};
  Json clips = Json::array();
  if (auto* st = p->char_state())
    for (int t = 0; t < st->trackCount(); ++t) {
      auto e = st->getCurrent(t);
      clips.push_back(e && e->animation ? Json(e->name()) : Json());
    }
  auto at = p->local_to_content(0, 0);
  Json skins = Json::array();
  for (const auto& s : p->skin_names()) skins.push_back(s);
  // Each shown part picture by its slot: its centre and its corners on the
  // screen, left-top, left-bottom, right-bottom, right-top in the picture's
  // own axes, so a reader can find a point along a held thing.
  Json parts = Json::object();
  if (auto* skel = p->char_skeleton())
    for (const auto& slot : skel->slots) {
      const auto& img = skel->images()[slot.index];
      display::Bounds b;
      if (!img || !slot.attachment || !img->isVisible || !img->own_bounds(b)) continue;
      const auto off = img->anchor_offset();
      Json corners = Json::array();
      const std::array<std::array<float, 2>, 4> local = {{{b.xMin, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}, {b.xMax, b.yMin}}};
      for (const auto& [lx, ly] : local) {
        const auto c = img->local_to_content(lx + off.x, ly + off.y);
        corners.push_back({c.x, c.y});
      }
      const auto mid = img->local_to_content((b.xMin + b.xMax) / 2 + off.x, (b.yMin + b.yMax) / 2 + off.y);
      parts[slot.data->name] = {{"attachment", slot.attachmentName}, {"x", mid.x}, {"y", mid.y}, {"corners", corners}};
    }
  return {{"clips", clips},
          {"sequence", p->curr_sequence},
          {"parts", parts},
          {"x", at.x},
          {"y", at.y},
          {"facing", p->xScale > 0 ? "right" : "left"},
          {"skins", skins},
          {"hair_color", p->shown_hair_color()}};
}

Json sounds() {
  Json out = Json::array();
  auto* m = sounds::manager();
  for (int ch = 1; ch <= platform::audio::kChannelCount; ++ch) {
    if (!platform::audio::is_playing(ch)) continue;
    auto handle = platform::audio::playing_sound(ch);
    Json id;
    if (m)
      for (const auto& [name, h] : m->sounds)
        if (h && h == handle) id = name;
    // A sound played by its file (a particle effect's) is named by the table
    // entry of that file.
    const std::string path = platform::audio::playing_path(ch);
    if (m && id.is_null() && !path.empty())
      for (const auto& [name, def] : m->sounds_def)
        if (auto p = platform::fs::path_for(def.filename, platform::fs::Folder::Resource); p && p->string() == path) {
          id = name;
          break;
        }
    out.push_back({{"channel", ch}, {"id", id}, {"path", platform::audio::playing_path(ch)}});
  }
  return out;
}

void install() {
  platform::app::set_report_section("record", record);
  platform::app::set_report_section("session", session);
  platform::app::set_report_section("pet", pet);
  platform::app::set_report_section("sounds", sounds);
}

}  // namespace play_report
