#include "platform/app/report.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/anim/anim.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/display/texture_pixels.hpp"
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
// ancestors marked with the field "panel", nearest first (null when none);
// of several side by side or one in another, the smallest under the node's
// middle.
const display::Node* panel_of(const display::Node& n) {
  const display::Bounds b = n.content_bounds();
  const float mx = (b.xMin + b.xMax) / 2, my = (b.yMin + b.yMax) / 2;
  const display::Node* below = &n;
  for (const display::Node* a = n.parent(); a; below = a, a = a->parent()) {
    // A piece of a panel (a nine-slice box's corner) stands on that panel,
    // not on a smaller one beside it.
    if (below != &n && is_panel(*below)) return below;
    const display::Node *first = nullptr, *holder = nullptr;
    float holder_area = 0;
    for (const auto& c : a->children())
      if (c.get() != below && c->isVisible && is_panel(*c)) {
        if (!first) first = c.get();
        const display::Bounds p = c->content_bounds();
        const float area = p.width() * p.height();
        if (p.contains(mx, my) && (!holder || area < holder_area)) {
          holder = c.get();
          holder_area = area;
        }
      }
    if (holder || first) return holder ? holder : first;
  }
  return nullptr;
}

// --- what lies behind each text ----------------------------------------------

// A picture as drawn: a textured or filled quad or a filled circle, in
// drawing order, with the alpha and the clip it is drawn with.
struct Drawn {
  const display::Node* node;
  float alpha;
  std::optional<display::Bounds> clip;
  display::Bounds bounds;
};

struct DrawnTree {
  std::vector<Drawn> quads;
  // Per shown text: how many quads are drawn before it.
  std::map<const display::Node*, std::size_t> before;
};

void collect_drawn(const display::Node& n, float alpha, std::optional<display::Bounds> clip, DrawnTree& out) {
  if (!n.isVisible) return;
  alpha *= n.alpha;
  if (alpha <= 0) return;
  // A text's letters are the text, judged as one; a snapshot's children are
  // drawn into its picture, not onto the screen.
  if (is_text(n)) {
    out.before[&n] = out.quads.size();
    return;
  }
  if (n.kind() == display::Node::Kind::Snapshot) return;
  if (n.kind() == display::Node::Kind::Image || n.kind() == display::Node::Kind::Sprite ||
      n.kind() == display::Node::Kind::Rect || n.kind() == display::Node::Kind::RoundedRect) {
    const auto& q = static_cast<const display::Quad&>(n);
    if (q.fill.type != display::Paint::Type::None) out.quads.push_back({&q, alpha, clip, q.content_bounds()});
  }
  if (n.kind() == display::Node::Kind::Circle && static_cast<const display::Circle&>(n).fill.type == display::Paint::Type::Solid)
    out.quads.push_back({&n, alpha, clip, n.content_bounds()});
  if (n.kind() == display::Node::Kind::Container) {
    const display::Bounds r = static_cast<const display::Container&>(n).clip_bounds();
    clip = clip ? display::Bounds{std::max(clip->xMin, r.xMin), std::max(clip->yMin, r.yMin),
                                  std::min(clip->xMax, r.xMax), std::min(clip->yMax, r.yMax)}
                : r;
  }
  for (const auto& c : n.children()) collect_drawn(*c, alpha, clip, out);
}

// How opaque quad `d` draws the content point (x, y), 0..1.
float opacity_at(const Drawn& d, float x, float y, std::set<display::Texture*>& restored) {
  if (!d.bounds.contains(x, y) || (d.clip && !d.clip->contains(x, y))) return 0;
  if (d.node->kind() == display::Node::Kind::Circle) {
    const auto& c = static_cast<const display::Circle&>(*d.node);
    const float rx = d.bounds.width() / 2, ry = d.bounds.height() / 2;
    if (rx <= 0 || ry <= 0) return 0;
    const float dx = (x - d.bounds.xMin - rx) / rx, dy = (y - d.bounds.yMin - ry) / ry;
    return dx * dx + dy * dy <= 1 ? d.alpha * c.fill.color.a * c.tint.a : 0;
  }
  const auto& q = static_cast<const display::Quad&>(*d.node);
  const float w = q.width(), h = q.height();
  if (w <= 0 || h <= 0) return 0;
  const display::Vec2 local = q.content_to_local(x, y);
  const display::Vec2 shift = q.anchor_offset();
  const float u = (local.x - shift.x) / w, v = (local.y - shift.y) / h;
  if (u < 0 || u >= 1 || v < 0 || v >= 1) return 0;
  const float a = d.alpha * q.fill.color.a * q.tint.a;
  const display::TexturePtr& tex = q.fill.texture;
  if (!tex || tex->placeholder) return a;
  if (tex->render_target || tex->width <= 0 || tex->height <= 0) return 0;
  const std::size_t want = static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4;
  if (tex->pixels.size() != want) {
    // A picture that gave its pixels up after its upload is read again for
    // this report only.
    if (!display::ensure_pixels(*tex)) return 0;
    restored.insert(tex.get());
  }
  float tu = q.u0 + u * (q.u1 - q.u0), tv = q.v0 + v * (q.v1 - q.v0);
  if (q.fill.type == display::Paint::Type::Image && (q.fill.scaleX != 1 || q.fill.scaleY != 1 || q.fill.offsetX || q.fill.offsetY)) {
    tu = q.fill.offsetX + u / (q.fill.scaleX == 0 ? 1 : q.fill.scaleX);
    tv = q.fill.offsetY + v / (q.fill.scaleY == 0 ? 1 : q.fill.scaleY);
    tu -= std::floor(tu);
    tv -= std::floor(tv);
  }
  const int px = std::clamp(static_cast<int>(tu * static_cast<float>(tex->width)), 0, tex->width - 1);
  const int py = std::clamp(static_cast<int>(tv * static_cast<float>(tex->height)), 0, tex->height - 1);
  return a * tex->pixels[4 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(tex->width) + px) + 3] / 255.f;
}

const display::Node* nearest_listed(const display::Node* n, const std::map<const display::Node*, std::size_t>& index) {
  for (; n; n = n->parent())
    if (index.count(n)) return n;
  return nullptr;
}

bool is_under(const display::Node* n, const display::Node* a) {
  for (; n; n = n->parent())
    if (n == a) return true;
  return false;
}

bool takes_touch(const display::Node& n) { return n.has_touch_listeners() || n.has_tap_listeners(); }

bool holds(const display::Bounds& outer, const display::Bounds& inner) {
  return inner.xMin >= outer.xMin - 1 && inner.yMin >= outer.yMin - 1 && inner.xMax <= outer.xMax + 1 &&
         inner.yMax <= outer.yMax + 1;
}

// Whether picture `p` is part of what text `t` stands on: it is part of the
// text's panel; or no control (a node that takes touches) stands between it
// and the nearest node they share, so it is the ground of the text's own
// bar or frame; or it is itself the button the text labels, beside the text
// and holding it. A picture inside another control (a card of a pile, a
// neighbouring button) is one the text lies across.
bool own_ground(const display::Node& t, const display::Node& p) {
  if (const display::Node* panel = panel_of(t); panel && is_under(&p, panel)) return true;
  const display::Node* shared = t.parent();
  while (shared && !is_under(&p, shared)) shared = shared->parent();
  for (const display::Node* a = p.parent(); a && a != shared; a = a->parent())
    if (takes_touch(*a)) return false;
  return !takes_touch(p) || (p.parent() == t.parent() && holds(p.content_bounds(), t.content_bounds()));
}

// The pictures a text is drawn over: at points across its box, the topmost
// quad drawn before it that is at least half opaque there, and the share of
// the points each takes.
// With `above`, the pictures drawn after it that cover it, alike.
Json pictures_json(const display::Node& t, bool above, const DrawnTree& tree,
                   const std::map<const display::Node*, std::size_t>& index, std::set<display::Texture*>& restored) {
  Json out = Json::array();
  const auto at = tree.before.find(&t);
  if (at == tree.before.end()) return out;
  const display::Bounds b = t.content_bounds();
  if (b.width() < 1 || b.height() < 1) return out;
  std::vector<std::size_t> candidates;
  for (std::size_t i = above ? at->second : 0; i < (above ? tree.quads.size() : at->second); ++i) {
    const display::Bounds& q = tree.quads[i].bounds;
    if (q.xMax > b.xMin && q.xMin < b.xMax && q.yMax > b.yMin && q.yMin < b.yMax) candidates.push_back(i);
  }
  if (candidates.empty()) return out;
  // About a point apart, at most 24 x 8 points.
  const int nx = std::clamp(static_cast<int>(b.width()), 2, 24), ny = std::clamp(static_cast<int>(b.height()), 2, 8);
  std::map<std::size_t, int> hits;
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      const float x = b.xMin + (ix + 0.5f) * b.width() / nx, y = b.yMin + (iy + 0.5f) * b.height() / ny;
      for (auto c = candidates.rbegin(); c != candidates.rend(); ++c)
        if (opacity_at(tree.quads[*c], x, y, restored) >= 0.5f) {
          ++hits[*c];
          break;
        }
    }
  for (const auto& [i, count] : hits) {
    const double share = static_cast<double>(count) / (nx * ny);
    if (share < 0.02) continue;
    const Drawn& d = tree.quads[i];
    const display::Node* listed = nearest_listed(d.node, index);
    out.push_back({{"node", listed ? Json(index.at(listed)) : Json(nullptr)},
                   {"name", d.node->name},
                   {"share", std::round(share * 100) / 100},
                   {"own", own_ground(t, *d.node)},
                   {"x", d.bounds.xMin},
                   {"y", d.bounds.yMin},
                   {"width", d.bounds.width()},
                   {"height", d.bounds.height()}});
  }
  return out;
}

Json colour_json(const display::Color& c) { return Json::array({c.r, c.g, c.b}); }

Json node_json(const ShownNode& s, const std::map<const display::Node*, std::size_t>& index, const DrawnTree& tree,
               std::set<display::Texture*>& restored) {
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
  if (is_text(n)) {
    // How its lines run on the screen: the angle of the baseline in degrees
    // (0 level, 180 upside down) and whether the letters are mirrored.
    const display::Vec2 o = n.local_to_content(0, 0), ex = n.local_to_content(1, 0), ey = n.local_to_content(0, 1);
    const float ax = ex.x - o.x, ay = ex.y - o.y, bx = ey.x - o.x, by = ey.y - o.y;
    j["turn"] = std::round(std::atan2(ay, ax) * 180 / 3.14159265358979);
    j["mirrored"] = ax * by - ay * bx < 0;
    j["behind"] = pictures_json(n, false, tree, index, restored);
    j["covered"] = pictures_json(n, true, tree, index, restored);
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
  DrawnTree tree;
  if (display::stage().root().isVisible)
    for (const auto& c : display::stage().root().children()) collect_drawn(*c, display::stage().root().alpha, {}, tree);
  std::set<display::Texture*> restored;
  for (const auto& s : shown) nodes.push_back(node_json(s, index, tree, restored));
  for (display::Texture* t : restored) display::drop_uploaded_pixels(*t);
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
