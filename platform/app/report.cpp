#include "platform/app/report.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>

#include "platform/anim/anim.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace platform::app {
namespace {

using Json = nlohmann::json;

constexpr std::array<const char*, 9> kKeys = {"scene", "record", "session", "pet", "nodes", "sounds", "counts", "log", "plugins"};

std::map<std::string, ReportSection>& sections() {
  static std::map<std::string, ReportSection> s;
  return s;
}

bool is_text(const display::Node& n) {
  return dynamic_cast<const display::Text*>(&n) || dynamic_cast<const bmfont::BitmapText*>(&n);
}

void walk(const display::NodePtr& node, float alpha, std::vector<ShownNode>& out) {
  if (!node->isVisible) return;
  alpha *= node->alpha;
  // Every text a player can read is listed, named or not: a label nobody
  // named is still read (and still overflows).
  if (!node->name.empty() || is_text(*node)) out.push_back({node, alpha});
  for (const auto& c : node->children()) walk(c, alpha, out);
}

bool is_panel(const display::Node& n) {
  auto it = n.fields.find("panel");
  return it != n.fields.end() && it->is_boolean() && it->get<bool>();
}

// The panel a node stands on: a sibling of the node or of one of its
// ancestors marked with the field "panel", nearest first (null when none).
const display::Node* panel_of(const display::Node& n) {
  const display::Node* below = &n;
  for (const display::Node* a = n.parent(); a; below = a, a = a->parent())
    for (const auto& c : a->children())
      if (c.get() != below && c->isVisible && is_panel(*c)) return c.get();
  return nullptr;
}

Json colour_json(const display::Color& c) { return Json::array({c.r, c.g, c.b}); }

Json node_json(const ShownNode& s, const std::map<const display::Node*, std::size_t>& index) {
  const auto& n = *s.node;
  auto b = n.content_bounds();
  Json j = {{"name", n.name},    {"kind", kind_name(n.kind())}, {"x", b.xMin},      {"y", b.yMin},
            {"width", b.width()}, {"height", b.height()},        {"alpha", s.alpha}, {"text", nullptr}};
  if (auto* t = dynamic_cast<const display::Text*>(&n)) {
    j["text"] = t->text();
    j["color"] = colour_json({t->fill.color.r * t->tint.r, t->fill.color.g * t->tint.g, t->fill.color.b * t->tint.b});
  } else if (auto* bt = dynamic_cast<const bmfont::BitmapText*>(&n)) {
    j["kind"] = "bitmap_text";
    j["text"] = bt->text();
    const display::Color& c = bt->tint;
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    j["color"] = colour_json(bt->greyscale ? display::Color{grey, grey, grey} : c);
  }
  // Where the node hangs: its nearest listed ancestor and the panel it
  // stands on, as indices into `nodes`.
  j["parent"] = nullptr;
  for (const display::Node* a = n.parent(); a; a = a->parent())
    if (auto it = index.find(a); it != index.end()) {
      j["parent"] = it->second;
      break;
    }
  const display::Node* panel = panel_of(n);
  auto it = panel ? index.find(panel) : index.end();
  j["panel"] = it == index.end() ? Json(nullptr) : Json(it->second);
  j["touch"] = n.has_touch_listeners() || n.has_tap_listeners();
  // Under clipping containers (named or not): the part of the screen they
  // let it show in.
  std::optional<display::Bounds> clip;
  for (const display::Node* a = n.parent(); a; a = a->parent())
    if (a->kind() == display::Node::Kind::Container) {
      const display::Bounds r = static_cast<const display::Container*>(a)->clip_bounds();
      if (!clip) clip = r;
      else clip = display::Bounds{std::max(clip->xMin, r.xMin), std::max(clip->yMin, r.yMin),
                                  std::min(clip->xMax, r.xMax), std::min(clip->yMax, r.yMax)};
    }
  if (clip)
    j["clip"] = {{"x", clip->xMin}, {"y", clip->yMin}, {"width", std::max(0.f, clip->width())},
                 {"height", std::max(0.f, clip->height())}};
  return j;
}

Json sounds_json() {
  Json out = Json::array();
  for (int ch = 1; ch <= audio::kChannelCount; ++ch)
    if (audio::is_playing(ch)) out.push_back({{"channel", ch}, {"id", nullptr}, {"path", audio::playing_path(ch)}});
  return out;
}

}  // namespace

const char* kind_name(display::Node::Kind kind) {
  using K = display::Node::Kind;
  switch (kind) {
    case K::Group: return "group";
    case K::Container: return "container";
    case K::Image: return "image";
    case K::Sprite: return "sprite";
    case K::Text: return "text";
    case K::Rect: return "rect";
    case K::RoundedRect: return "rounded_rect";
    case K::Circle: return "circle";
    case K::Line: return "line";
    case K::Polygon: return "polygon";
    case K::Snapshot: return "snapshot";
    case K::Custom: return "custom";
  }
  return "custom";
}

bool set_report_section(const std::string& key, ReportSection section) {
  for (const char* k : kKeys)
    if (key == k) {
      sections()[key] = std::move(section);
      return true;
    }
  log::debug("app", "WARNING: the report has no key '" + key + "'");
  return false;
}

void clear_report_sections() { sections().clear(); }

std::vector<ShownNode> shown_nodes() {
  std::vector<ShownNode> out;
  auto& root = display::stage().root();
  if (root.isVisible)
    for (const auto& c : root.children()) walk(c, root.alpha, out);
  return out;
}

display::NodePtr find_shown(const std::string& name) {
  auto all = shown_nodes();
  const bool prefix = !name.empty() && name.back() == '*';
  const std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->node->name.empty()) continue;
    else if (prefix ? it->node->name.rfind(stem, 0) == 0 : it->node->name == name) return it->node;
  return nullptr;
}

Json build_report() {
  Json r = Json::object();
  r["scene"] = {{"current", scene::current_name()},
                {"previous", scene::previous_name()},
                {"overlay", scene::overlay_name()}};
  r["record"] = nullptr;
  r["session"] = nullptr;
  r["pet"] = nullptr;
  Json nodes = Json::array();
  const std::vector<ShownNode> shown = shown_nodes();
  std::map<const display::Node*, std::size_t> index;
  for (std::size_t i = 0; i < shown.size(); ++i) index.emplace(shown[i].node.get(), i);
  for (const auto& s : shown) nodes.push_back(node_json(s, index));
  r["nodes"] = std::move(nodes);
  r["sounds"] = sounds_json();
  const display::TextureMemory textures = display::texture_memory();
  r["counts"] = {{"timers", anim::timers().running_count()},
                 {"transitions", anim::transitions().running_count()},
                 {"particles", particles::live_count()},
                 {"emitters", particles::emitter_count()},
                 {"textures", textures.count},
                 {"texture_bytes", textures.bytes}};
  r["log"] = log::problems();
  for (const auto& [key, fn] : sections()) {
    try {
      r[key] = fn();
    } catch (const std::exception& e) {
      r[key] = nullptr;
      log::debug("app", "ERROR: the report's '" + key + "' failed: " + e.what());
    }
  }
  return r;
}

bool write_report(const std::string& path, std::string& error) {
  std::string text = build_report().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot open '" + path + "' for writing";
    return false;
  }
  f << text;
  f.close();
  if (!f) {
    error = "could not write '" + path + "' whole";
    return false;
  }
  return true;
}

}  // namespace platform::app
