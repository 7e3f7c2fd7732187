/*
 * Turns JSON definitions into display nodes that simulate and draw their own particles. Both
 * loaders register the new node in a list of weak pointers and let apply_definition() fill its
 * Config; emission then waits for start(). step_file_emitters() walks the list with the frame's
 * milliseconds, and a step spawns what the rate owes, moves the living particles and drops the
 * expired ones. A file that fails to load still gives a node, which emits nothing because its
 * maxParticles stays 0.
 */
#include "platform/particles/emitter_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/display/draw_list.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"
#include "platform/text/json.hpp"

namespace platform::particles {

using display::Color;
using display::Vec2;

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
// More particles than any effect draws; a file asking for more would stall
// the frame that spawns them.
constexpr int kParticleCap = 5000;

// The count comes in as a double so that the range is checked before the cast to int, where a huge
// value would be undefined. 12.9 gives 12, 6000 gives 5000 with a debug line, and zero, negative
// or non-finite counts give 0.
int capped_particles(double count, const std::string& what) {
  if (!std::isfinite(count) || count <= 0) return 0;
  if (count > kParticleCap) {
    log::debug("particles", "WARNING: " + what + " asks for " + std::to_string(count) + " particles; capped at " +
                                std::to_string(kParticleCap));
    return kParticleCap;
  }
  return static_cast<int>(count);
}
std::mt19937& rng() { return math::random_engine(); }
// -1 .. 1
float sym() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng()); }

std::vector<std::weak_ptr<FileEmitter>>& live_emitters() {
  static std::vector<std::weak_ptr<FileEmitter>> v;
  return v;
}
}  // namespace

struct FileEmitter::Impl {
  struct Config {
    int maxParticles = 0;
    float duration = -1;  // seconds, -1 endless
    int emitterType = 0;  // 0 gravity, 1 radial
    // source only travels to the node's x and y in apply_definition(); spawn() takes the node's
    // position, so moving the node later moves the emission point.
    Vec2 source, sourceVar, gravity;
    float speed = 0, speedVar = 0, angle = 0, angleVar = 0;
    float radial = 0, radialVar = 0, tangential = 0, tangentialVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    float startSize = 0, startSizeVar = 0, finishSize = 0, finishSizeVar = 0;
    float rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    float startC[4] = {1, 1, 1, 1}, startCVar[4] = {0, 0, 0, 0}, finishC[4] = {1, 1, 1, 0}, finishCVar[4] = {0, 0, 0, 0};
    float life = 1, lifeVar = 0;
    bool additive = false;
  } cfg;
  // dir is a velocity per second; dc, dsize, drot and dradius are changes per second. angle and
  // dps are in radians, while rot and drot stay in degrees until drawing. left is the remaining
  // life in seconds.
  struct P {
    Vec2 pos, dir, start;
    float c[4], dc[4];
    float size, dsize, rot, drot, left;
    float angle, dps, radius, dradius, radialA, tangentA;
  };
  std::vector<P> ps;
  display::TexturePtr texture;
  bool absolute = false, active = false, paused = false;
  double elapsed = 0, carry = 0;

  // Rolls a start and an end value for each animated property and stores the difference divided by
  // the lifetime, so step() only has to add rate times dt. A variance v spreads a value over base
  // - v to base + v.
  void spawn(FileEmitter& self) {
    P p{};
    Vec2 origin = absolute ? Vec2{self.x, self.y} : Vec2{0, 0};
    p.start = {origin.x + cfg.sourceVar.x * sym(), origin.y + cfg.sourceVar.y * sym()};
    p.pos = p.start;
    float a = (cfg.angle + cfg.angleVar * sym()) * kDeg;
    float sp = cfg.speed + cfg.speedVar * sym();
    // The file's angles run counter-clockwise from the right with y up.
    p.dir = {std::cos(a) * sp, -std::sin(a) * sp};
    p.radialA = cfg.radial + cfg.radialVar * sym();
    p.tangentA = cfg.tangential + cfg.tangentialVar * sym();
    p.left = std::max(0.0f, cfg.life + cfg.lifeVar * sym());
    // The floor keeps the divisions below finite when the rolled lifetime is 0. Such a particle is
    // pushed all the same and erased at the end of the same step.
    float life = std::max(p.left, 1e-4f);
    p.radius = cfg.maxRadius + cfg.maxRadiusVar * sym();
    p.dradius = (cfg.minRadius + cfg.minRadiusVar * sym() - p.radius) / life;
    p.angle = a;
    p.dps = (cfg.rotatePerSecond + cfg.rotatePerSecondVar * sym()) * kDeg;
    p.size = std::max(0.0f, cfg.startSize + cfg.startSizeVar * sym());
    float end = std::max(0.0f, cfg.finishSize + cfg.finishSizeVar * sym());
    p.dsize = (end - p.size) / life;
    p.rot = cfg.rotStart + cfg.rotStartVar * sym();
    p.drot = (cfg.rotEnd + cfg.rotEndVar * sym() - p.rot) / life;
    for (int i = 0; i < 4; ++i) {
      p.c[i] = std::clamp(cfg.startC[i] + cfg.startCVar[i] * sym(), 0.0f, 1.0f);
      float e = std::clamp(cfg.finishC[i] + cfg.finishCVar[i] * sym(), 0.0f, 1.0f);
      p.dc[i] = (e - p.c[i]) / life;
    }
    ps.push_back(p);
  }

  void step(FileEmitter& self, double dt_ms) {
    if (paused) return;
    float dt = static_cast<float>(dt_ms / 1000.0);
    if (active && cfg.maxParticles > 0 && cfg.life > 0) {
      // Filling the cap takes one lifespan: 100 particles living 2 s give 50 per second, so a step
      // of 0.1 s adds 5 to carry. The life > 0 test above guards this division.
      double rate = cfg.maxParticles / cfg.life;
      carry += rate * dt;
      while (carry >= 1 && static_cast<int>(ps.size()) < cfg.maxParticles) {
        spawn(self);
        carry -= 1;
      }
      // A full emitter keeps at most one particle in hand; otherwise the backlog would burst out
      // as soon as places came free.
      if (static_cast<int>(ps.size()) >= cfg.maxParticles) carry = std::min(carry, 1.0);
      elapsed += dt;
      if (cfg.duration >= 0 && elapsed >= cfg.duration) active = false;
    }
    for (auto& p : ps) {
      p.left -= dt;
      if (p.left <= 0) continue;
      if (cfg.emitterType == 1) {
        p.angle += p.dps * dt;
        p.radius += p.dradius * dt;
        // The radial type places the particle from angle and radius alone and ignores dir. The
        // centre is the emission point for absolute particles and the node's origin otherwise;
        // angle 0 with radius 10 lands 10 to the left of it.
        Vec2 o = absolute ? p.start : Vec2{0, 0};
        p.pos = {o.x - std::cos(p.angle) * p.radius, o.y + std::sin(p.angle) * p.radius};
      } else {
        Vec2 r{p.pos.x - p.start.x, p.pos.y - p.start.y};
        float len = std::hypot(r.x, r.y);
        // n points away from the emission point and t is n turned a quarter, (1, 0) giving (0, 1).
        // A particle still on its emission point has no such direction, so it gets no radial or
        // tangential push instead of a division by zero.
        Vec2 n = len > 0 ? Vec2{r.x / len, r.y / len} : Vec2{0, 0};
        Vec2 t{-n.y, n.x};
        p.dir.x += (n.x * p.radialA + t.x * p.tangentA + cfg.gravity.x) * dt;
        // Gravity is subtracted because the file's y axis points up and the display's points down.
        // Velocity is updated before position, so the new speed already counts in this step.
        p.dir.y += (n.y * p.radialA + t.y * p.tangentA - cfg.gravity.y) * dt;
        p.pos.x += p.dir.x * dt;
        p.pos.y += p.dir.y * dt;
      }
      p.size = std::max(0.0f, p.size + p.dsize * dt);
      p.rot += p.drot * dt;
      for (int i = 0; i < 4; ++i) p.c[i] = std::clamp(p.c[i] + p.dc[i] * dt, 0.0f, 1.0f);
    }
    std::erase_if(ps, [](const P& p) { return p.left <= 0; });
  }
};

FileEmitter::FileEmitter() : Node(Kind::Custom), impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
FileEmitter::~FileEmitter() = default;

// Living particles of an earlier run stay; only the emission timers restart.
void FileEmitter::start() {
  impl_->active = true;
  impl_->paused = false;
  impl_->elapsed = 0;
  impl_->carry = 0;
}
void FileEmitter::stop() { impl_->active = false; }
void FileEmitter::pause() { impl_->paused = true; }
void FileEmitter::resume() { impl_->paused = false; }
bool FileEmitter::is_paused() const { return impl_->paused; }
bool FileEmitter::is_active() const { return impl_->active && !impl_->paused; }
void FileEmitter::set_source_variance(float x, float y) { impl_->cfg.sourceVar = {x, y}; }
Vec2 FileEmitter::source_variance() const { return impl_->cfg.sourceVar; }
// step() derives the rate from this cap, so both change together. When the cap drops below the
// living count, nothing is removed and spawning waits until enough have expired.
void FileEmitter::set_max_particles(int count) { impl_->cfg.maxParticles = capped_particles(count, "an emitter"); }
int FileEmitter::max_particles() const { return impl_->cfg.maxParticles; }
std::size_t FileEmitter::live_count() const { return impl_->ps.size(); }
void FileEmitter::step(double dt_ms) { impl_->step(*this, dt_ms); }

bool FileEmitter::own_bounds(display::Bounds& out) const { return false; }

void FileEmitter::draw_self(display::DrawList& list, const display::Matrix& world, float alpha) const {
  // Absolute particles are kept in the parent's coordinates.
  display::Matrix m = impl_->absolute ? world * local_matrix().inverse() : world;
  for (const auto& p : impl_->ps) {
    float h = p.size / 2;
    float cs = std::cos(p.rot * kDeg), sn = std::sin(p.rot * kDeg);
    auto corner = [&](float lx, float ly) { return m.apply({p.pos.x + lx * cs - ly * sn, p.pos.y + lx * sn + ly * cs}); };
    std::array<Vec2, 4> c{corner(-h, -h), corner(-h, h), corner(h, h), corner(h, -h)};
    Color col{p.c[0] * tint.r, p.c[1] * tint.g, p.c[2] * tint.b, p.c[3] * alpha};
    list.add_quad(*this, impl_->texture, c, 0, 0, 1, 1, col);
  }
}

namespace {
double number(const nlohmann::json& j, const char* key, double def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return def;
  double v = it->get<double>();
  return std::isfinite(v) ? v : def;
}
// A float field; values beyond float's range keep to its edge.
float num(const nlohmann::json& j, const char* key, float def = 0) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // The clamp comes before the cast, since converting a double beyond float's range is undefined;
  // 1e300 becomes the largest float.
  return static_cast<float>(std::clamp(number(j, key, def), -kMax, kMax));
}
}  // namespace

std::shared_ptr<FileEmitter> load_emitter_file(const std::string& path, const EmitterFileOptions& options) {
  auto e = std::make_shared<FileEmitter>();
  live_emitters().push_back(e);
  auto& im = *e->impl_;
  im.absolute = options.absolute;
  std::string full = display::base_dir(display::BaseDir::Resource);
  full = full.empty() ? path : full + "/" + path;
  std::ifstream in(full);
  if (!in) {
    log::debug("particles", "WARNING: emitter file '" + path + "' cannot be read, the emitter stays empty");
    return e;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto parsed = text::parse_json(ss.str());
  nlohmann::json j = parsed ? std::move(*parsed) : nlohmann::json();
  if (!j.is_object()) {
    log::debug("particles", "WARNING: emitter file '" + path + "' is not a JSON table, the emitter stays empty");
    return e;
  }
  apply_definition(*e, j, path, options);
  return e;
}

std::shared_ptr<FileEmitter> emitter_from_definition(const nlohmann::json& j, const std::string& path,
                                                     const EmitterFileOptions& options) {
  auto e = std::make_shared<FileEmitter>();
  live_emitters().push_back(e);
  e->impl_->absolute = options.absolute;
  if (!j.is_object()) {
    log::debug("particles", "WARNING: emitter definition '" + path + "' is not a JSON table, the emitter stays empty");
    return e;
  }
  apply_definition(*e, j, path, options);
  return e;
}

// Overwrites the whole Config, taking the default for each absent key, and leaves living
// particles, timers and the absolute flag alone. The scale applies to lengths, speeds and
// accelerations; angles, times and colours keep the file's values.
void apply_definition(FileEmitter& emitter, const nlohmann::json& j, const std::string& path,
               const EmitterFileOptions& options) {
  auto* e = &emitter;
  auto& im = *e->impl_;
  float k = options.scale;
  auto& c = im.cfg;
  c.maxParticles = capped_particles(number(j, "maxParticles", 0), "emitter file '" + path + "'");
  c.duration = num(j, "duration", -1);
  c.emitterType = number(j, "emitterType", 0) == 1 ? 1 : 0;
  c.source = {num(j, "sourcePositionx") * k, num(j, "sourcePositiony") * k};
  c.sourceVar = {num(j, "sourcePositionVariancex") * k, num(j, "sourcePositionVariancey") * k};
  c.speed = num(j, "speed") * k;
  c.speedVar = num(j, "speedVariance") * k;
  c.angle = num(j, "angle");
  c.angleVar = num(j, "angleVariance");
  c.gravity = {num(j, "gravityx") * k, num(j, "gravityy") * k};
  c.radial = num(j, "radialAcceleration") * k;
  c.radialVar = num(j, "radialAccelVariance") * k;
  c.tangential = num(j, "tangentialAcceleration") * k;
  c.tangentialVar = num(j, "tangentialAccelVariance") * k;
  c.maxRadius = num(j, "maxRadius") * k;
  c.maxRadiusVar = num(j, "maxRadiusVariance") * k;
  c.minRadius = num(j, "minRadius") * k;
  c.minRadiusVar = num(j, "minRadiusVariance") * k;
  c.rotatePerSecond = num(j, "rotatePerSecond");
  c.rotatePerSecondVar = num(j, "rotatePerSecondVariance");
  c.startSize = num(j, "startParticleSize") * k;
  c.startSizeVar = num(j, "startParticleSizeVariance") * k;
  c.finishSize = num(j, "finishParticleSize") * k;
  c.finishSizeVar = num(j, "finishParticleSizeVariance") * k;
  c.rotStart = num(j, "rotationStart");
  c.rotStartVar = num(j, "rotationStartVariance");
  c.rotEnd = num(j, "rotationEnd");
  c.rotEndVar = num(j, "rotationEndVariance");
  const char* ch[4] = {"Red", "Green", "Blue", "Alpha"};
  for (int i = 0; i < 4; ++i) {
    c.startC[i] = num(j, ("startColor" + std::string(ch[i])).c_str(), 1);
    c.startCVar[i] = num(j, ("startColorVariance" + std::string(ch[i])).c_str());
    // An absent finish alpha means 0, so particles fade out by default; the colour channels
    // default to 1.
    c.finishC[i] = num(j, ("finishColor" + std::string(ch[i])).c_str(), i == 3 ? 0 : 1);
    c.finishCVar[i] = num(j, ("finishColorVariance" + std::string(ch[i])).c_str());
  }
  c.life = num(j, "particleLifespan", 1);
  c.lifeVar = num(j, "particleLifespanVariance");
  c.additive = num(j, "blendFuncDestination") == 1;
  e->blend = c.additive ? display::BlendMode::Add : display::BlendMode::Normal;
  e->x = c.source.x;
  e->y = c.source.y;
  std::string tex = options.texture;
  // A texture from the options is used as given, while the file's own name is looked up beside the
  // definition: 'fx/fire.json' naming 'spark.png' gives 'fx/spark.png'.
  if (tex.empty() && j.contains("textureFileName") && j["textureFileName"].is_string()) {
    tex = j["textureFileName"].get<std::string>();
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos) tex = path.substr(0, slash + 1) + tex;
  }
  int px = static_cast<int>(std::clamp(c.startSize, 1.0f, 4096.0f));
  im.texture = tex.empty() ? nullptr : display::load_texture(tex, display::BaseDir::Resource, px, px);
}

// Works on a copy so that changes to the registry during a step cannot disturb the loop, and
// lock() keeps each emitter alive through its own step.
void step_file_emitters(double dt_ms) {
  auto& v = live_emitters();
  std::erase_if(v, [](const std::weak_ptr<FileEmitter>& w) { return w.expired(); });
  auto copy = v;
  for (auto& w : copy)
    if (auto e = w.lock()) e->step(dt_ms);
}

}  // namespace platform::particles
