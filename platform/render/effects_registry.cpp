/*
 * Keeps the process-wide table of named shader effects and the effect clock, and turns a
 * renderer's pixels into single colours or image files. A GL renderer looks effects up here by
 * name when it first draws them. The pixel helpers rest on the renderer's read_screen and capture,
 * and report failure when these return false.
 */
#include <map>

#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"

namespace platform::render {
namespace {
// Built on first call, so effects can be defined even during static initialisation.
std::map<std::string, EffectDef>& registry() {
  static std::map<std::string, EffectDef> r;
  return r;
}
}  // namespace

// The GL renderer reads this directly, and swaps in a held frame's time while drawing that frame
// late.
float g_effect_time = 0;

void define_effect(EffectDef def) {
  if (def.name.empty()) return;
  std::string n = def.name;
  // A repeated name replaces the definition in place, so pointers from find_effect stay valid but
  // see the new contents.
  registry()[n] = std::move(def);
}

bool has_effect(const std::string& name) { return registry().count(name) > 0; }

const EffectDef* find_effect(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

// Ends the life of every pointer find_effect gave out.
void clear_effects() { registry().clear(); }
void set_effect_time(float seconds) { g_effect_time = seconds; }

std::optional<display::Color> Renderer::read_pixel(float cx, float cy, const display::Metrics& m) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!read_screen(px, w, h)) return std::nullopt;
  // Content may sit inside a larger visible area: with widths 320 and 360, ox is -20, so cx 0 at
  // scale 2 is pixel 40.
  float ox = -(m.actualContentWidth - m.contentWidth) / 2, oy = -(m.actualContentHeight - m.contentHeight) / 2;
  int x = static_cast<int>((cx - ox) * m.scale), y = static_cast<int>((cy - oy) * m.scale);
  if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
  const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
  return display::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {
bool save(const std::string& path, int w, int h, const std::vector<std::uint8_t>& px) {
  // Case-sensitive: "a.JPG" and "a.jpeg" are written as PNG.
  const bool jpg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  return jpg ? display::save_jpg(path, w, h, px) : display::save_png(path, w, h, px);
}
}  // namespace

bool capture_png(Renderer& r, const display::Node& node, const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!r.capture(node, px, w, h)) {
    log::debug("render", "ERROR: capture is not available with the " + std::string(r.name()) + " renderer");
    return false;
  }
  return save(path, w, h, px);
}

bool screenshot_png(Renderer& r, const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!r.read_screen(px, w, h)) {
    log::debug("render", "ERROR: no screen pixels with the " + std::string(r.name()) + " renderer");
    return false;
  }
  return save(path, w, h, px);
}

namespace {
class NullRenderer : public Renderer {
 public:
  const char* name() const override { return "null"; }
  void draw(const display::DrawList&, const display::Metrics&) override {}
  bool read_screen(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  bool capture(const display::Node&, std::vector<std::uint8_t>&, int&, int&) override { return false; }
};
}  // namespace

std::unique_ptr<Renderer> make_null_renderer() { return std::make_unique<NullRenderer>(); }

}  // namespace platform::render
