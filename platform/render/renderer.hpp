#pragma once
// Draws a display::DrawList. The GL renderer targets an SDL window (or SDL's
// offscreen driver when headless); the null renderer draws nothing and serves
// logic tests and benchmarks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/draw_list.hpp"
#include "platform/display/stage.hpp"

struct SDL_Window;

namespace platform::render {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  // Renders the list's passes, then the list itself to the screen.
  virtual void draw(const display::DrawList& list, const display::Metrics& metrics) = 0;
  virtual void present() {}
  // The last frame's pixels, top row first (RGBA8). False when unavailable.
  virtual bool read_screen(std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;
  // Renders `node` alone into an image of its content bounds at the display
  // scale. False when unavailable.
  virtual bool capture(const display::Node& node, std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;
  // Colour of a content point in the last frame.
  std::optional<display::Color> read_pixel(float cx, float cy, const display::Metrics& metrics);
};

std::unique_ptr<Renderer> make_null_renderer();
// Creates a GL ES 2 context on the window; nothing when that fails. With
// `wait_for_gpu` each present waits until the frame is drawn: an offscreen
// surface has no display to pace it, and without the wait its swaps queue
// frames (and their memory) without end. Without `draw_unread` (an offscreen
// surface nobody watches) a frame's picture is drawn only when the screen is
// read; its off-screen passes draw every frame.
std::unique_ptr<Renderer> make_gl_renderer(SDL_Window* window, bool wait_for_gpu = false, bool draw_unread = true);

// Saves a node's capture or the screen as PNG, or as JPEG where the path ends in ".jpg".
bool capture_png(Renderer& r, const display::Node& node, const std::string& path);
bool screenshot_png(Renderer& r, const std::string& path);

// Fragment effects by name ("filter.custom.wave", "filter.grayscale", ...).
// `kernel` is GLSL ES 1.0 that defines `vec4 kernel(vec2 uv)`; it may call
// `sample_tex(uv)` and read `color_scale` (node tint x alpha), `u_time`
// (seconds), `u_texel` (xy: texel size, zw: node size in points),
// `u_content_scale` and one vec4 uniform per input, named like the input.
struct EffectDef {
  std::string name;
  std::string kernel;
  std::vector<std::string> inputs;  // vec4 uniforms, in order
  std::vector<std::pair<std::string, std::array<float, 4>>> defaults;
};
void define_effect(EffectDef def);
bool has_effect(const std::string& name);
const EffectDef* find_effect(const std::string& name);
void clear_effects();
// Running time for effects in seconds (the main loop sets it each frame).
void set_effect_time(float seconds);

}  // namespace platform::render
