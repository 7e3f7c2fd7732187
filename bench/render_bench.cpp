// The GPU side of a frame on this machine's software rasteriser: a
// full-screen background picture drawn by the renderer, against the same
// vertices and texture drawn by a hand-written texture x colour batch, and
// by the all-purpose shader the renderer used before it picked variants per
// batch. Each iteration ends with glFinish, so the figures are the drawing's
// own; times are wall-clock, as the rasteriser works on its own threads.
// BM_PlainPathRatio alternates the renderer and the hand-written batch and
// reports their ratio.
#include <SDL.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/loop.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/renderer.hpp"

namespace {

namespace display = platform::display;

const char* kHandVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";
const char* kHandFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }
)";

// The renderer's shader before variants: every fragment branches on its
// flags and works out mask coordinates.
const char* kOldVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
uniform vec3 u_mask_r0;
uniform vec3 u_mask_r1;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_mask_uv;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mask_uv = vec2(dot(u_mask_r0, vec3(a_pos, 1.0)), dot(u_mask_r1, vec3(a_pos, 1.0)));
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";
const char* kOldFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform sampler2D u_mask;
uniform float u_textured;
uniform float u_masked;
uniform float u_flip;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_mask_uv;
vec4 color_scale;
vec4 sample_tex(vec2 uv) {
  if (u_textured < 0.5) return vec4(1.0);
  if (u_flip > 0.5) uv.y = 1.0 - uv.y;
  return texture2D(u_tex, uv);
}
vec4 kernel(vec2 uv) { return sample_tex(uv) * color_scale; }
void main() {
  color_scale = v_color;
  vec4 c = kernel(v_uv);
  if (u_masked > 0.5) {
    float m = 0.0;
    if (v_mask_uv.x >= 0.0 && v_mask_uv.x <= 1.0 && v_mask_uv.y >= 0.0 && v_mask_uv.y <= 1.0)
      m = texture2D(u_mask, v_mask_uv).r;
    c *= m;
  }
  gl_FragColor = c;
}
)";

GLuint shader(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

GLuint program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = shader(GL_VERTEX_SHADER, vs), f = shader(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_uv");
  glBindAttribLocation(p, 2, "a_color");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

struct Scene {
  platform::app::Loop loop;
  bool gl = false;
  std::vector<std::uint8_t> pixels;
  display::DrawList list;
  display::NodePtr root;
  GLuint tex = 0, vbo = 0, ibo = 0, hand = 0, old = 0;
  int pw = 0, ph = 0;

  Scene() {
    platform::app::Options o;
    o.headless = true;
    gl = loop.init(o) && std::string(loop.renderer().name()) == "gl";
    if (!gl) return;
    const auto& m = display::stage().metrics();
    const int tw = 960, th = 640;
    pixels.resize(static_cast<std::size_t>(tw) * th * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 9));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    root = std::make_shared<display::Node>();
    auto bg = std::make_shared<display::Image>(display::make_texture(tw, th, pixels), m.contentWidth, m.contentHeight);
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    root->insert(bg);
    list.build(*root);
    pw = static_cast<int>(m.contentWidth * m.scale);
    ph = static_cast<int>(m.contentHeight * m.scale);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    hand = program(kHandVertex, kHandFragment);
    old = program(kOldVertex, kOldFragment);
    // The rasteriser compiles its code for a state on first use: not timed.
    for (int i = 0; i < 3; ++i) {
      loop.renderer().draw(list, m);
      draw_by_hand(hand, false);
      draw_by_hand(old, true);
    }
  }

  // What the renderer does for one batch, by hand, with `prog`.
  void draw_by_hand(GLuint prog, bool old_flags) {
    const auto& m = display::stage().metrics();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(display::Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(display::Vertex));
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glUseProgram(prog);
    float ox = -(m.actualContentWidth - m.contentWidth) / 2, oy = -(m.actualContentHeight - m.contentHeight) / 2;
    float sx = 2 * m.scale / w, sy = 2 * m.scale / h;
    glUniform4f(glGetUniformLocation(prog, "u_proj"), sx, -sy, -ox * sx - 1, oy * sy + 1);
    if (old_flags) {
      glUniform1f(glGetUniformLocation(prog, "u_textured"), 1);
      glUniform1f(glGetUniformLocation(prog, "u_masked"), 0);
      glUniform1f(glGetUniformLocation(prog, "u_flip"), 0);
      glUniform1i(glGetUniformLocation(prog, "u_mask"), 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(glGetUniformLocation(prog, "u_tex"), 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices.size()), GL_UNSIGNED_INT, nullptr);
    glFinish();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_RendererBackground(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    s.loop.renderer().draw(s.list, display::stage().metrics());
    glFinish();
  }
  state.counters["batches"] = static_cast<double>(s.list.batches.size());
}

void BM_HandWrittenBatch(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  for (auto _ : state) s.draw_by_hand(s.hand, false);
}

void BM_FormerAllPurposeShader(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  for (auto _ : state) s.draw_by_hand(s.old, true);
}

// Both in turn, frame by frame, so the machine's load weighs on both alike:
// "ratio" is the renderer's time over the hand-written batch's.
void BM_PlainPathRatio(benchmark::State& state) {
  Scene& s = scene();
  if (!s.gl) return state.SkipWithError("no GL context");
  using clock = std::chrono::steady_clock;
  double renderer = 0, hand = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    s.loop.renderer().draw(s.list, display::stage().metrics());
    glFinish();
    auto t1 = clock::now();
    s.draw_by_hand(s.hand, false);
    auto t2 = clock::now();
    renderer += std::chrono::duration<double>(t1 - t0).count();
    hand += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["ratio"] = hand > 0 ? renderer / hand : 0;
}

}  // namespace

BENCHMARK(BM_PlainPathRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererBackground)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWrittenBatch)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormerAllPurposeShader)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
