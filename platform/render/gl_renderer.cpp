// OpenGL ES 2 renderer: shader variants per effect, batches drawn in order,
// render targets (framebuffer objects) for snapshots and captures.
#include <SDL.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string_view>
#include <map>
#include <unordered_map>

#include "platform/display/shapes.hpp"
#include "platform/display/texture_pixels.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"

namespace platform::render {
extern float g_effect_time;

namespace {
using display::BlendMode;
using display::DrawList;

// Each batch draws with the variant its state needs, so the common case (a
// texture times a colour) runs no per-fragment branches or mask maths; the
// variants compute what the one all-purpose shader did for that state, so
// they draw the same pixels.
enum Variant : unsigned {
  kTextured = 1,
  kMasked = 2,
  kFlipped = 4,
  kPremultiplied = 8,
  kVariants = 16,
};

std::string defines(unsigned variant) {
  std::string d;
  if (variant & kTextured) d += "#define TEXTURED\n";
  if (variant & kMasked) d += "#define MASKED\n";
  if (variant & kFlipped) d += "#define FLIPPED\n";
  if (variant & kPremultiplied) d += "#define PREMULTIPLIED\n";
  return d;
}

const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;     // xy scale, zw offset: content -> clip space
varying vec2 v_uv;
varying vec4 v_color;
#ifdef MASKED
uniform vec3 u_mask_r0;  // content -> mask uv, first row
uniform vec3 u_mask_r1;
varying vec2 v_mask_uv;
#endif
void main() {
  v_uv = a_uv;
  v_color = a_color;
#ifdef MASKED
  v_mask_uv = vec2(dot(u_mask_r0, vec3(a_pos, 1.0)), dot(u_mask_r1, vec3(a_pos, 1.0)));
#endif
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* kPrelude = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform float u_time;
uniform vec4 u_texel;
uniform vec2 u_content_scale;
varying vec2 v_uv;
varying vec4 v_color;
#ifdef MASKED
uniform sampler2D u_mask;
varying vec2 v_mask_uv;
#endif
vec4 color_scale;
vec4 sample_tex(vec2 uv) {
#ifdef TEXTURED
#ifdef FLIPPED
  uv.y = 1.0 - uv.y;
#endif
  return texture2D(u_tex, uv);
#else
  return vec4(1.0);
#endif
}
)";

const char* kDefaultKernel = "vec4 kernel(vec2 uv) { return sample_tex(uv) * color_scale; }\n";

const char* kMain = R"(
void main() {
  color_scale = v_color;
  vec4 c = kernel(v_uv);
#ifdef PREMULTIPLIED
  c.rgb *= c.a;  // before the mask, which scales colour and alpha alike
#endif
#ifdef MASKED
  float m = 0.0;
  if (v_mask_uv.x >= 0.0 && v_mask_uv.x <= 1.0 && v_mask_uv.y >= 0.0 && v_mask_uv.y <= 1.0)
    m = texture2D(u_mask, v_mask_uv).r;
#ifdef PREMULTIPLIED
  c *= m;
#else
  c.a *= m;  // straight colour: the blend weighs it by alpha once
#endif
#endif
  gl_FragColor = c;
}
)";

struct Program {
  GLuint id = 0;
  bool failed = false;
  GLint proj, mask_r0, mask_r1, tex, mask, time, texel, cscale;
  std::vector<GLint> inputs;
  const EffectDef* def = nullptr;
};

// The variants of one effect ("" for none), made when first drawn.
struct Programs {
  std::array<Program, kVariants> variant;
  const EffectDef* def = nullptr;
  bool unknown = false;
};

GLuint compile(GLenum type, const std::string& src, std::string& err) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log_text[1024] = {0};
    glGetShaderInfoLog(s, sizeof log_text, nullptr, log_text);
    err = log_text;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct GpuTexture {
  std::weak_ptr<display::Texture> owner;
  GLuint tex = 0, fbo = 0;
  std::uint32_t version = 0;
  bool repeat = false;
};

class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(SDL_Window* w, SDL_GLContext ctx) : window_(w), ctx_(ctx) {}
  ~GlRenderer() override {
    for (auto& [id, g] : textures_) release(g);
    for (auto& [n, set] : programs_)
      for (auto& p : set.variant)
        if (p.id) glDeleteProgram(p.id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    SDL_GL_DeleteContext(ctx_);
  }
  const char* name() const override { return "gl"; }

  bool setup() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return program_for("", kTextured) != nullptr && program_for("", 0) != nullptr;
  }

  void draw(const DrawList& list, const display::Metrics& m) override {
    sweep();
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    screen_w_ = pw;
    screen_h_ = ph;
    // Passes always draw: their targets keep what they were drawn, frame
    // after frame, and later frames show or read them.
    render_passes(list);
    if (!draw_unread_) {
      hold(list, m);
      return;
    }
    draw_screen(list, m, g_effect_time);
  }

  void present() override {
    if (wait_for_gpu_) glFinish();
    // Nobody sees an offscreen surface: its picture stays in place for the reads.
    if (draw_unread_) SDL_GL_SwapWindow(window_);
  }
  bool wait_for_gpu_ = false;
  // False in headless runs: a frame's picture is drawn only when something
  // reads the screen (a screenshot, a pixel read), from the frame's own list
  // as it was handed over; the frames nobody reads cost no drawing.
  bool draw_unread_ = true;

  bool read_screen(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
    if (screen_w_ <= 0) return false;
    draw_held();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    w = screen_w_;
    h = screen_h_;
    read_flipped(rgba, w, h);
    return true;
  }

  bool capture(const display::Node& node, std::vector<std::uint8_t>& rgba, int& w, int& h) override {
    // A clipping container pictures its box, however far its children reach.
    display::Bounds b = node.kind() == display::Node::Kind::Container
                            ? static_cast<const display::Container&>(node).clip_bounds()
                            : node.content_bounds();
    float scale = std::max(1.0f, display::stage().metrics().scale);
    w = std::max(1, static_cast<int>(std::ceil(b.width() * scale)));
    h = std::max(1, static_cast<int>(std::ceil(b.height() * scale)));
    auto target = display::make_render_target(w, h);
    GpuTexture& g = gpu(target);
    DrawList list;
    display::Matrix parent = node.parent() ? node.parent()->content_matrix() : display::Matrix{};
    list.build(node, parent);
    render_passes(list);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Target t{w, h, scale, b.xMin, b.yMin, true};
    render_list(list, t);
    read_flipped(rgba, w, h, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    release(g);
    textures_.erase(target->id);
    return true;
  }

 private:
  struct Target {
    int pw, ph;
    float scale, ox, oy;  // content point (ox, oy) lands on pixel (0, 0)
    bool offscreen;       // framebuffer object: rows bottom-up
  };
  SDL_Window* window_;
  SDL_GLContext ctx_;
  // The last frame's screen list while it is not drawn yet: its geometry and
  // batches, with copies of their effects (the nodes that own them may go
  // before the picture is read), the metrics and the effect clock it had.
  struct Held {
    DrawList list;
    std::deque<display::Effect> effects;
    display::Metrics metrics;
    float time = 0;
    bool due = false;
  } held_;

  void hold(const DrawList& list, const display::Metrics& m) {
    held_.list.vertices = list.vertices;
    held_.list.indices = list.indices;
    held_.list.batches = list.batches;
    held_.effects.clear();
    for (auto& b : held_.list.batches) {
      // Made now, as a drawn frame would: an unknown or broken effect is
      // reported in the frame that shows it, read or not.
      if (b.count) program_of(b);
      if (b.effect) b.effect = &held_.effects.emplace_back(*b.effect);
    }
    held_.metrics = m;
    held_.time = g_effect_time;
    held_.due = true;
  }

  void draw_held() {
    if (!held_.due) return;
    held_.due = false;
    draw_screen(held_.list, held_.metrics, held_.time);
  }

  void draw_screen(const DrawList& list, const display::Metrics& m, float time) {
    const float now = g_effect_time;
    g_effect_time = time;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_w_, screen_h_);
    glClearColor(m.background.r, m.background.g, m.background.b, m.background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    float ox = -(m.actualContentWidth - m.contentWidth) / 2, oy = -(m.actualContentHeight - m.contentHeight) / 2;
    Target t{screen_w_, screen_h_, m.scale, ox, oy, false};
    render_list(list, t);
    g_effect_time = now;
  }
  GLuint vbo_ = 0, ibo_ = 0, white_ = 0;
  int screen_w_ = 0, screen_h_ = 0;
  std::unordered_map<std::uint32_t, GpuTexture> textures_;
  std::map<std::string, Programs, std::less<>> programs_;

  // Screen rows come bottom-up from GL; framebuffer objects are drawn with
  // content y growing up the rows, so their rows already read top first.
  // Read into the caller's buffer and turned over in place: a second
  // screen-sized copy would add to the peak of every screenshot.
  void read_flipped(std::vector<std::uint8_t>& rgba, int w, int h, bool flip = true) {
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
    rgba.resize(row_bytes * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (!flip) return;
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row_bytes),
                       rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row_bytes),
                       rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row_bytes));
  }

  void release(GpuTexture& g) {
    if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
    if (g.tex) glDeleteTextures(1, &g.tex);
    g.fbo = g.tex = 0;
  }

  void sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.owner.expired()) {
        release(it->second);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  GpuTexture& gpu(const display::TexturePtr& tp) {
    display::Texture& t = *tp;
    GpuTexture& g = textures_[t.id];
    g.owner = tp;
    if (!g.tex) {
      glGenTextures(1, &g.tex);
      glBindTexture(GL_TEXTURE_2D, g.tex);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      if (t.render_target) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        g.version = t.version;
      }
    }
    if (!t.render_target && g.version != t.version) {
      glBindTexture(GL_TEXTURE_2D, g.tex);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // A picture uploaded before (by another renderer) may have let its pixels go.
      const bool have = display::ensure_pixels(t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   have ? t.pixels.data() : nullptr);
      g.version = t.version;
      display::drop_uploaded_pixels(t);
    }
    return g;
  }

  Program* program_for(std::string_view effect, unsigned variant) {
    auto it = programs_.find(effect);
    if (it == programs_.end()) {
      Programs set;
      set.def = effect.empty() ? nullptr : find_effect(std::string(effect));
      if (!effect.empty() && !set.def) {
        set.unknown = true;
        log::debug("render", "WARNING: unknown effect '" + std::string(effect) + "', drawing without it");
      }
      it = programs_.emplace(std::string(effect), std::move(set)).first;
    }
    Programs& set = it->second;
    if (set.unknown) return nullptr;
    Program& pr = set.variant[variant];
    if (pr.id) return &pr;
    if (pr.failed) return nullptr;
    const EffectDef* def = set.def;
    const std::string name(effect);
    std::string uniforms;
    if (def)
      for (auto& in : def->inputs) uniforms += "uniform vec4 " + in + ";\n";
    const std::string head = defines(variant);
    std::string fs = head + kPrelude + uniforms + (def ? def->kernel : kDefaultKernel) + "\n" + kMain;
    std::string err;
    GLuint vs = compile(GL_VERTEX_SHADER, head + kVertex, err);
    GLuint fsh = vs ? compile(GL_FRAGMENT_SHADER, fs, err) : 0;
    if (!vs || !fsh) {
      if (vs) glDeleteShader(vs);
      pr.failed = true;
      log::debug("render", "ERROR: effect '" + name + "' does not compile, drawing without it: " + err);
      return nullptr;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fsh);
    glBindAttribLocation(p, 0, "a_pos");
    glBindAttribLocation(p, 1, "a_uv");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fsh);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(p);
      pr.failed = true;
      log::debug("render", "ERROR: effect '" + name + "' does not link, drawing without it");
      return nullptr;
    }
    pr.id = p;
    pr.def = def;
    pr.proj = glGetUniformLocation(p, "u_proj");
    pr.mask_r0 = glGetUniformLocation(p, "u_mask_r0");
    pr.mask_r1 = glGetUniformLocation(p, "u_mask_r1");
    pr.tex = glGetUniformLocation(p, "u_tex");
    pr.mask = glGetUniformLocation(p, "u_mask");
    pr.time = glGetUniformLocation(p, "u_time");
    pr.texel = glGetUniformLocation(p, "u_texel");
    pr.cscale = glGetUniformLocation(p, "u_content_scale");
    if (def)
      for (auto& in : def->inputs) pr.inputs.push_back(glGetUniformLocation(p, in.c_str()));
    return &pr;
  }

  void render_passes(const DrawList& list) {
    for (const auto& pass : list.passes) {
      render_passes(pass.list);
      GpuTexture& g = gpu(pass.target);
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      glViewport(0, 0, pass.target->width, pass.target->height);
      if (pass.clear) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      float scale = pass.target->width / std::max(1.0f, pass.width);
      Target t{pass.target->width, pass.target->height, scale, 0, 0, true};
      render_list(pass.list, t);
    }
  }

  // Textures hold straight (not premultiplied) alpha. Multiply and screen
  // need the colour weighted by its alpha in both blend terms, which the
  // blend unit cannot do, so their batches draw with the premultiplied
  // variant: multiply gives dst * (src * a + 1 - a), screen
  // src * a + dst * (1 - src * a), and a see-through pixel leaves dst as it was.
  static bool premultiplies(BlendMode mode) { return mode == BlendMode::Multiply || mode == BlendMode::Screen; }

  static void set_blend(BlendMode mode) {
    glEnable(GL_BLEND);
    switch (mode) {
      case BlendMode::Add: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
      case BlendMode::Multiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        break;
      case BlendMode::Screen: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE); break;
      case BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
      default: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }

  // Targets are drawn with content y up the rows, so no texture needs the
  // flipped variant today.
  Program* program_of(const display::Batch& b) {
    const bool masked = b.mask && b.mask->texture;
    const unsigned variant =
        (b.texture ? kTextured : 0u) | (masked ? kMasked : 0u) | (premultiplies(b.blend) ? kPremultiplied : 0u);
    Program* p = b.effect ? program_for(b.effect->name, variant) : nullptr;
    return p ? p : program_for("", variant);
  }

  void render_list(const DrawList& list, const Target& t) {
    if (list.batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(display::Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(display::Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    // content -> clip: pixel = (c - o) * scale; clip = pixel / size * 2 - 1 (y flipped on screen).
    float sx = 2 * t.scale / t.pw, sy = 2 * t.scale / t.ph;
    float proj[4] = {sx, t.offscreen ? sy : -sy, -t.ox * sx - 1, t.offscreen ? (-t.oy * sy - 1) : (t.oy * sy + 1)};
    for (const auto& b : list.batches) {
      if (!b.count) continue;
      const bool masked = b.mask && b.mask->texture;
      Program* p = program_of(b);
      if (!p) return;
      glUseProgram(p->id);
      glUniform4fv(p->proj, 1, proj);
      glUniform1f(p->time, g_effect_time);
      glUniform2f(p->cscale, t.scale, t.scale);
      float tw = b.texture ? static_cast<float>(b.texture->width) : 1, th = b.texture ? static_cast<float>(b.texture->height) : 1;
      glUniform4f(p->texel, 1 / tw, 1 / th, b.node_w, b.node_h);
      if (p->def) {
        for (std::size_t i = 0; i < p->inputs.size(); ++i) {
          const std::string& in = p->def->inputs[i];
          std::array<float, 4> v{0, 0, 0, 0};
          for (auto& [dn, dv] : p->def->defaults)
            if (dn == in) v = dv;
          if (auto it = b.effect->inputs.find(in); it != b.effect->inputs.end()) v = it->second;
          glUniform4fv(p->inputs[i], 1, v.data());
        }
      }
      glActiveTexture(GL_TEXTURE0);
      if (b.texture) {
        GpuTexture& g = gpu(b.texture);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        GLint wrap = b.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      } else {
        glBindTexture(GL_TEXTURE_2D, white_);
      }
      glUniform1i(p->tex, 0);
      if (masked) {
        glActiveTexture(GL_TEXTURE1);
        GpuTexture& g = gpu(b.mask->texture);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glUniform1i(p->mask, 1);
        const auto& mm = b.mask->to_uv;
        glUniform3f(p->mask_r0, mm.a, mm.c, mm.tx);
        glUniform3f(p->mask_r1, mm.b, mm.d, mm.ty);
        glActiveTexture(GL_TEXTURE0);
      }
      if (b.clip) {
        glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor((b.clip->xMin - t.ox) * t.scale));
        int x1 = static_cast<int>(std::ceil((b.clip->xMax - t.ox) * t.scale));
        int y0 = static_cast<int>(std::floor((b.clip->yMin - t.oy) * t.scale));
        int y1 = static_cast<int>(std::ceil((b.clip->yMax - t.oy) * t.scale));
        int gy = t.offscreen ? y0 : t.ph - y1;
        glScissor(x0, gy, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      set_blend(b.blend);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.first) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
  }
};
}  // namespace

std::unique_ptr<Renderer> make_gl_renderer(SDL_Window* window, bool wait_for_gpu, bool draw_unread) {
  if (!window) return nullptr;
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) {
    log::debug("render", std::string("ERROR: no GL ES context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, ctx);
  auto r = std::make_unique<GlRenderer>(window, ctx);
  r->wait_for_gpu_ = wait_for_gpu;
  r->draw_unread_ = draw_unread;
  if (!r->setup()) return nullptr;
  return r;
}

}  // namespace platform::render
