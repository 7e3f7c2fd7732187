/*
 * Runs a particle system whose types, emitters and fields live by name in one System. update()
 * advances a millisecond clock and calls run(), which lets the emitters spawn, moves the particles
 * layer by layer, and only then calls listeners with the field and death events queued on the way.
 * Particles are stored by value in Layers, display nodes made per draw group and blend mode, and
 * point to their type by raw pointer, so a type's particles must go before the type does. step()
 * makes the same pass with no time elapsed.
 */
#include "platform/particles/particles.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "platform/audio/audio.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace platform::particles {

using display::Bounds;
using display::Color;
using display::Matrix;
using display::Node;
using display::NodePtr;
using display::Vec2;

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadPerDeg = kPi / 180.0f;
constexpr int kSoundChannel = 1;

std::mt19937& particle_rng() { return math::random_engine(); }
float rnd() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(particle_rng()); }
float rnd(float lo, float hi) { return lo + (hi - lo) * rnd(); }

// Unit vector of a heading (0 up, clockwise).
Vec2 heading_vec(float deg) { return {std::sin(deg * kRadPerDeg), -std::cos(deg * kRadPerDeg)}; }
float heading_of(float vx, float vy) { return std::atan2(vx, -vy) / kRadPerDeg; }
// Brings an angle difference into -180..180, so a turn takes the shorter way: 270 becomes -90.
float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
}  // namespace

// Draws every particle of one draw group and blend mode in one pass.
class Layer : public Node {
 public:
  Layer(Node* group, bool additive) : Node(Kind::Custom), group_(group), additive_(additive) {
    blend = additive ? display::BlendMode::Add : display::BlendMode::Normal;
    name = "particles";
    add_touch_listener([this](const display::TouchEvent& e) { return on_touch(e); });
  }
  // Held by value: adding or erasing moves particles, so a Particle pointer is good only until the
  // next spawn or removal in the layer.
  std::vector<Particle> items;
  Node* group() const { return group_; }
  bool additive() const { return additive_; }

  bool own_bounds(Bounds& out) const override {
    if (items.empty()) return false;
    out = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& p : items) {
      float r = 0.5f * std::max(p.width, p.height) * p.scale;
      out.xMin = std::min(out.xMin, p.x - r);
      out.yMin = std::min(out.yMin, p.y - r);
      out.xMax = std::max(out.xMax, p.x + r);
      out.yMax = std::max(out.yMax, p.y + r);
    }
    return true;
  }

  bool hits(float cx, float cy) const override { return touched(cx, cy) != nullptr; }

  void draw_self(display::DrawList& list, const Matrix& world, float alpha) const override {
    for (const auto& p : items) {
      // A particle killed between steps stays in items until advance() removes it, so it has to be
      // skipped here.
      if (p.dead_ || p.alpha <= 0) continue;
      const ParticleType& t = *p.type_;
      display::TexturePtr tex;
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (t.settings.sheet && !t.settings.sheet->frames.empty()) {
        const auto& sh = *t.settings.sheet;
        tex = sh.texture;
        int n = static_cast<int>(sh.frames.size());
        int f = std::clamp(p.frame_, 0, n - 1);
        const auto& fr = sh.frames[f];
        // The sheet's stated size wins, then the texture's, then 1 to avoid dividing by zero. A 32
        // wide frame at x 32 of a 128 wide sheet gives u from 0.25 to 0.5.
        float sw = sh.sheetWidth > 0 ? sh.sheetWidth : (tex ? tex->width : 1);
        float shh = sh.sheetHeight > 0 ? sh.sheetHeight : (tex ? tex->height : 1);
        u0 = fr.x / sw;
        v0 = fr.y / shh;
        u1 = (fr.x + fr.w) / sw;
        v1 = (fr.y + fr.h) / shh;
      } else if (!t.textures_.empty()) {
        tex = t.textures_[std::min<std::size_t>(p.frame_, t.textures_.size() - 1)];
      }
      float hw = 0.5f * p.width * p.scale, hh = 0.5f * p.height * p.scale;
      float cs = std::cos(p.rotation * kRadPerDeg), sn = std::sin(p.rotation * kRadPerDeg);
      auto corner = [&](float lx, float ly) {
        return world.apply({p.x + lx * cs - ly * sn, p.y + lx * sn + ly * cs});
      };
      std::array<Vec2, 4> c{corner(-hw, -hh), corner(-hw, hh), corner(hw, hh), corner(hw, -hh)};
      Color col{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                std::clamp(p.alpha, 0.0f, 1.0f) * p.color.a * alpha};
      list.add_quad(*this, tex, c, u0, v0, u1, v1, col);
    }
  }

 private:
  // Not owned and only compared with parent(), which shows whether the layer still hangs in the
  // group it was made for.
  Node* group_;
  bool additive_;

  const Particle* touched(float cx, float cy) const {
    if (items.empty()) return nullptr;
    Vec2 l = content_to_local(cx, cy);
    // Backwards, because later particles are drawn on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->dead_ || !it->type_->settings.onTouch) continue;
      float hw = 0.5f * it->width * it->scale, hh = 0.5f * it->height * it->scale;
      float dx = l.x - it->x, dy = l.y - it->y;
      float cs = std::cos(-it->rotation * kRadPerDeg), sn = std::sin(-it->rotation * kRadPerDeg);
      // Turns the touch offset back by the particle's rotation and tests it against an upright
      // box. A 20 by 10 particle rotated by 90 and touched 8 below its centre gives rx 8, ry 0, a
      // hit.
      float rx = dx * cs - dy * sn, ry = dx * sn + dy * cs;
      if (std::fabs(rx) <= hw && std::fabs(ry) <= hh) return &*it;
    }
    return nullptr;
  }
  bool on_touch(const display::TouchEvent& e) {
    if (e.phase != "began") return false;
    auto* p = const_cast<Particle*>(touched(e.x, e.y));
    if (!p) return false;
    return p->type_->settings.onTouch(*p, e);
  }
};

struct System {
  std::map<std::string, TypePtr> types;
  std::map<std::string, EmitterPtr> emitters;
  std::map<std::string, FieldPtr> fields;
  std::vector<std::shared_ptr<Layer>> layers;  // also owned by their groups
  // clock counts milliseconds of unfrozen time; last is the time passed to the previous update(),
  // and a negative value means there is none to measure from.
  double clock = 0, last = -1;
  bool is_frozen = false;
  int depth = 0;
  std::uint64_t field_slots = 0;
  // The event is a copy, as the particle is erased before delivery, and the weak pointer lets
  // run() drop it when the emitter is gone by then.
  struct PendingDeath {
    std::weak_ptr<Emitter> emitter;
    DeathEvent event;
  };
  std::vector<PendingDeath> deaths;
  std::vector<std::pair<FieldListener, FieldEvent>> field_events;

  static TypePtr make_type(const std::string& name, TypeSettings settings);
  static bool drop_type(const std::string& name);
  static FieldPtr make_field(const std::string& name, FieldSettings settings);
  static bool drop_field(const std::string& name);
  static std::size_t count_live();
  static Particle* nth(std::size_t index);
  static void each(const std::function<void(Particle&)>& fn);

  static System& get() {
    static System s;
    return s;
  }

  // Loads a type's images once, at its first spawn; set_property() clears resolved_ when an image
  // setting changes, and the next spawn loads again.
  static void resolve(ParticleType& t) {
    if (t.resolved_) return;
    t.resolved_ = true;
    t.textures_.clear();
    for (const auto& f : t.settings.images)
      t.textures_.push_back(display::load_texture(f, display::BaseDir::Resource,
                                                  std::max(1, static_cast<int>(t.settings.imageWidth)),
                                                  std::max(1, static_cast<int>(t.settings.imageHeight))));
  }

  // Finds or makes the layer for a group and blend mode. The parent test passes over a layer that
  // was taken out of the group. A new layer goes right above the emitter when that sits directly
  // in the group, index 2 putting the layer at 3, and otherwise at the end.
  Layer* layer_for(Node* group, bool additive, const Emitter* emitter) {
    for (auto& l : layers)
      if (l->group() == group && l->additive() == additive && l->parent() == group) return l.get();
    auto l = std::make_shared<Layer>(group, additive);
    int at = emitter && emitter->parent() == group ? emitter->index_in_parent() + 1 : -1;
    if (at >= 0)
      group->insert(static_cast<std::size_t>(at), l);
    else
      group->insert(l);
    layers.push_back(l);
    return l.get();
  }

  static Vec2 emitter_content(const Emitter& e) {
    return e.parent() ? e.parent()->local_to_content(e.x, e.y) : Vec2{e.x, e.y};
  }

  // Picks the draw group, from the type's drawParent if it is alive and a group, else the
  // emitter's parent, else the stage root, then adds count particles to its layer. A zero or
  // negative count does nothing, which emit() relies on when a lowered rate leaves nothing due.
  void spawn(Emitter& e, const TypePtr& tp, long count) {
    if (count <= 0) return;
    ParticleType& t = *tp;
    const TypeSettings& s = t.settings;
    resolve(t);
    Node* group = nullptr;
    auto dp = s.drawParent.lock();
    if (dp && dp->is_group())
      group = dp.get();
    else if (e.parent())
      group = e.parent();
    else
      group = &display::stage().root();
    Layer* layer = layer_for(group, s.additive, &e);
    Vec2 c = emitter_content(e);
    // Particles live in the layer's coordinates, so once born they no longer follow the emitter.
    Vec2 origin = layer->content_to_local(c.x, c.y);
    auto self = std::static_pointer_cast<Emitter>(e.shared_from_this());
    std::size_t frames = s.sheet ? (s.frames.empty() ? s.sheet->frames.size() : s.frames.size()) : t.textures_.size();
    for (long i = 0; i < count; ++i) {
      Particle p;
      p.type_ = &t;
      p.emitter_ = self;
      p.layer_ = layer;
      Vec2 off{0, 0};
      float r = s.emissionRadius;
      switch (s.emissionShape) {
        case Shape::Point: break;
        case Shape::Line: {
          Vec2 across = heading_vec(e.rotation + 90);
          float d = rnd(-r, r);
          off = {across.x * d, across.y * d};
          break;
        }
        case Shape::Ring:
        case Shape::Disc: {
          float a = rnd(0, 360);
          // Snaps the angle to multiples of the step: 100 with a step of 90 becomes 90.
          if (s.emissionStep > 0) a = std::round(a / s.emissionStep) * s.emissionStep;
          float d = s.emissionShape == Shape::Ring ? r : rnd(0, r);
          Vec2 h = heading_vec(a);
          off = {h.x * d, h.y * d};
          break;
        }
      }
      p.x = origin.x + off.x;
      p.y = origin.y + off.y;
      // directionVariation is the full width of the fan, so 30 means 15 to each side.
      float dir = e.rotation + rnd(-0.5f, 0.5f) * s.directionVariation;
      // Radial emission heads away from the centre; a particle born exactly there has no outward
      // direction and keeps the emitter's.
      if (s.radial && (off.x != 0 || off.y != 0)) dir = std::atan2(off.x, -off.y) / kRadPerDeg;
      // Settings are per second while vx and vy are per millisecond: 200 becomes 0.2.
      float speed = (s.velocityStart + rnd() * s.velocityVariation) / 1000.0f;
      Vec2 h = heading_vec(dir);
      p.vx = h.x * speed;
      p.vy = h.y * speed;
      p.target_dir_ = dir;
      p.alpha = std::min(s.alphaStart + rnd() * s.alphaVariation, s.alphaMax);
      p.scale = s.scaleStart + rnd() * s.scaleVariation;
      if (s.scaleMax > 0) p.scale = std::min(p.scale, s.scaleMax);
      p.rotation = std::floor(s.rotationStart + rnd() * s.rotationVariation) + (s.rotationWithEmitter ? e.rotation : 0);
      if (s.autoOrientation) p.rotation = dir;
      p.weight = s.weight;
      p.width = s.imageWidth;
      p.height = s.imageHeight;
      p.color = s.colorStart;
      p.born = clock;
      p.dies = clock + s.lifeTime;
      p.fadeOutStart = clock + s.fadeOutDelay;
      p.scaleOutStart = clock + s.scaleOutDelay;
      // The minimum of 1 ms, also applied in advance(), makes the catch-up loop there end even for
      // a zero interval.
      p.next_wander_ = clock + std::max(1.0f, s.wanderInterval);
      p.next_wobble_ = clock + 20;
      // Image lists and static sheets get a random frame for life; the min keeps the index valid
      // should rnd() times frames round up to frames.
      if (frames > 0 && (!s.sheet || s.sheetStatic))
        p.frame_ = static_cast<int>(std::min<std::size_t>(frames - 1, static_cast<std::size_t>(rnd() * frames)));
      // Listed frames count from 1 and frame_ from 0: a list of 3 and 5 with index 1 picked gives
      // 4. An animated sheet starts at its first listed frame.
      if (s.sheet && !s.frames.empty() && s.sheetStatic) p.frame_ = s.frames[p.frame_] - 1;
      else if (s.sheet && !s.frames.empty()) p.frame_ = s.frames[0] - 1;
      layer->items.push_back(p);
    }
  }

  // In a burst the rate is a plain count: 2.5 gives 3, negatives give 0.
  static long burst_count(float rate) { return std::lround(std::max(0.0f, rate)); }

  // Following goes on even while the emitter is stopped or paused, as it comes before those tests;
  // when the target is gone the emitter stays where it was last put.
  void emit(Emitter& e) {
    if (auto target = e.target_.lock(); target && e.following_) {
      Vec2 c = target->local_to_content(0, 0);
      if (target->parent()) c = target->parent()->local_to_content(target->x, target->y);
      Vec2 l = e.parent() ? e.parent()->content_to_local(c.x, c.y) : c;
      e.x = l.x + e.follow_dx_;
      e.y = l.y + e.follow_dy_;
    }
    if (!e.active_ || e.paused_) return;
    // Without loop one burst ends the activity; with loop the pending flag stays set and each pass
    // bursts again.
    if (e.burst_) {
      if (!e.burst_pending_) return;
      for (auto& a : e.attached_) spawn(e, a.type, burst_count(a.rate));
      if (!e.loop) {
        e.active_ = false;
        e.burst_pending_ = false;
      }
      return;
    }
    double run_end = 0;
    for (auto& a : e.attached_)
      if (a.duration > 0) run_end = std::max(run_end, a.delay + a.duration);
    double elapsed = clock - e.run_start_;
    for (auto& a : e.attached_) {
      if (a.duration <= 0) continue;
      double t = elapsed - a.delay;
      if (t < 0) continue;
      long cap = std::max(1L, std::lround(a.rate * a.duration / 1000.0));
      // want is the total due since the type's start, not the share of this step, so uneven frames
      // lose nothing. Rate 10 over 1000 ms: 1 at once, floor(2.5) + 1 = 3 after 250 ms, and at the
      // end 11 cut to the cap of 10. The 1e-9 catches products that fall just short of a whole
      // number.
      long want = std::min(cap, static_cast<long>(std::floor(a.rate * std::min(t, a.duration) / 1000.0 + 1e-9)) + 1);
      if (a.rate <= 0) want = a.emitted;
      spawn(e, a.type, want - a.emitted);
      // max keeps the count from falling when the rate is lowered, so what was already emitted is
      // not emitted again.
      a.emitted = std::max(a.emitted, want);
    }
    if (elapsed >= run_end) {
      if (e.loop && run_end > 0) {
        // The next run starts where the last one ended rather than at the clock, so loops keep
        // their rhythm; the recursion makes up for several runs passed in one long step. The
        // run_end > 0 test ensures that each call gets closer to the present.
        e.begin_run(e.run_start_ + run_end);
        emit(e);  // a new run whose first type has no delay emits at once
      } else {
        e.active_ = false;
      }
    }
  }

  // Only marks the particle and queues the event; advance() erases it after its loop and run()
  // delivers later, so no death listener runs while items is being walked.
  void die(Particle& p, const char* reason) {
    p.dead_ = true;
    auto em = p.emitter_.lock();
    if (!em || !em->on_death_) return;
    Vec2 sc = p.screen();
    deaths.push_back({em, DeathEvent{p.type_->name(), p.x, p.y, sc.x, sc.y, p.scale, reason}});
  }

  // Moves one layer's particles through one step. With dt 0 the motion is skipped, but pending
  // kills, expiry, field crossings and the area test are still handled.
  void advance(Layer& layer, double dt) {
    const float sec = static_cast<float>(dt / 1000.0);
    const float fdt = static_cast<float>(dt);
    Matrix to_content = layer.content_matrix();
    const auto& m = display::stage().metrics();
    Bounds content{0, 0, m.contentWidth, m.contentHeight};
    bool any_fields = false;
    for (auto& [n, f] : fields)
      if (f->settings.enabled) any_fields = true;
    for (auto& p : layer.items) {
      if (p.dead_) {
        // Killed by the game or a touch handler since the last step.
        p.dead_ = false;
        die(p, "killed");
        continue;
      }
      const TypeSettings& s = p.type_->settings;
      if (clock >= p.dies) {
        die(p, "life");
        continue;
      }
      if (dt > 0) {
        if (s.velocityChange != 0) {
          float k = 1 + s.velocityChange * sec;
          p.vx *= k;
          p.vy *= k;
        }
        if (s.wander || s.wobble) {
          float sp = std::hypot(p.vx, p.vy);
          float hd = heading_of(p.vx, p.vy);
          if (s.wander) {
            while (clock >= p.next_wander_) {
              p.target_dir_ = hd + rnd(-s.wanderAmount, s.wanderAmount);
              p.next_wander_ += std::max(1.0f, s.wanderInterval);
            }
            // Each step covers an eighth of the way to the target: 90 degrees apart turns 11.25.
            hd += wrap180(p.target_dir_ - hd) / 8;
          }
          if (s.wobble) {
            // Kicks come every 20 ms of clock time, so a 50 ms step catches up with two or three.
            while (clock >= p.next_wobble_) {
              hd += rnd(-s.wobbleAmount, s.wobbleAmount);
              p.next_wobble_ += 20;
            }
          }
          Vec2 h = heading_vec(hd);
          p.vx = h.x * sp;
          p.vy = h.y * sp;
        }
        // 980 units per second squared, written per millisecond: weight 1 over 100 ms adds 0.098
        // per ms, or 98 per second, downwards.
        p.vy += 980e-6f * p.weight * fdt;
        p.x += p.vx * fdt;
        p.y += p.vy * fdt;
        // Fading out takes over from fading in once its delay is past; before that, fade-in climbs
        // to alphaMax. Scale follows the same pattern.
        if (s.fadeOutSpeed < 0 && clock >= p.fadeOutStart) {
          p.alpha += s.fadeOutSpeed * sec;
        } else if (s.fadeInSpeed != 0) {
          p.alpha = std::min(p.alpha + s.fadeInSpeed * sec, s.alphaMax);
        }
        if (s.scaleOutSpeed < 0 && clock >= p.scaleOutStart) {
          p.scale += s.scaleOutSpeed * sec;
        } else if (s.scaleInSpeed != 0) {
          p.scale += s.scaleInSpeed * sec;
          if (s.scaleMax > 0) p.scale = std::min(p.scale, s.scaleMax);
        }
        if (s.autoOrientation) {
          if (p.vx != 0 || p.vy != 0) p.rotation = heading_of(p.vx, p.vy);
        } else {
          p.rotation += s.rotationChange * sec;
        }
        if (s.colorChange[0] != 0 || s.colorChange[1] != 0 || s.colorChange[2] != 0) {
          p.color.r = std::clamp(p.color.r + s.colorChange[0] * sec, 0.0f, 1.0f);
          p.color.g = std::clamp(p.color.g + s.colorChange[1] * sec, 0.0f, 1.0f);
          p.color.b = std::clamp(p.color.b + s.colorChange[2] * sec, 0.0f, 1.0f);
        }
        if (s.sheet && !s.sheetStatic && s.frameTime > 0) {
          std::size_t n = s.frames.empty() ? s.sheet->frames.size() : s.frames.size();
          if (n > 0) {
            // The frame follows from the age, so uneven steps cause no drift: 250 ms old at 100 ms
            // a frame with 4 frames gives index 2.
            auto i = static_cast<std::size_t>((clock - p.born) / s.frameTime) % n;
            p.frame_ = s.frames.empty() ? static_cast<int>(i) : s.frames[i] - 1;
          }
        }
      }
      // Tested only once fading out has begun, otherwise a particle that starts at alpha 0 to fade
      // in would die at birth.
      if (s.fadeOutSpeed < 0 && clock >= p.fadeOutStart && p.alpha < 0.01f) {
        die(p, "faded");
        continue;
      }
      if (s.scaleOutSpeed < 0 && clock >= p.scaleOutStart && p.scale < 0.01f) {
        die(p, "scaled");
        continue;
      }
      Vec2 sc = to_content.apply({p.x, p.y});
      // Fields act after the move, so their push shows in the next step, and before the area test,
      // so a particle about to be killed outside still reports its crossing.
      if (any_fields) apply_fields(p, sc, fdt, to_content);
      if (s.killOutsideScreen) {
        const Bounds& area = s.drawArea ? *s.drawArea : content;
        if (!area.contains(sc.x, sc.y)) {
          die(p, "outside");
          continue;
        }
      }
    }
    std::erase_if(layer.items, [](const Particle& p) { return p.dead_; });
  }

  void apply_fields(Particle& p, Vec2 sc, float fdt, const Matrix& to_content) {
    for (auto& [n, f] : fields) {
      const FieldSettings& fs = f->settings;
      if (!fs.enabled || fs.effectId != p.type_->settings.effectId) continue;
      std::uint64_t bit = 1ull << f->slot_;
      bool in = f->contains(sc.x, sc.y);
      bool was = (p.inside_ & bit) != 0;
      if (in && fs.kind == FieldSettings::Kind::Directional && fs.strength != 0 && fdt > 0) {
        // The push is a screen-space acceleration; turn it into the group's axes.
        Vec2 h = heading_vec(fs.rotation);
        float a = fs.strength * 1e-6f * fdt;
        Matrix inv = to_content.inverse();
        // Only the matrix's linear part is used, as a push is a direction and must not pick up the
        // group's offset. A strength of 500 over 20 ms adds 0.01 per ms.
        float lx = inv.a * h.x + inv.c * h.y, ly = inv.b * h.x + inv.d * h.y;
        p.vx += lx * a;
        p.vy += ly * a;
      }
      // Events fire on a change of side only. The mark is flipped even without a listener, so one
      // set later hears of real crossings alone.
      if (in != was) {
        p.inside_ ^= bit;
        if (fs.listener)
          field_events.push_back({fs.listener, FieldEvent{in ? "enter" : "leave", f->name(), p.type_->name(), sc.x,
                                                          sc.y, p.vx, p.vy}});
      }
    }
  }

  // One full pass. Listeners may call step() and so come back in here; depth stops the nesting
  // after four levels.
  void run(double dt) {
    if (depth > 3) return;
    ++depth;
    std::vector<EmitterPtr> ems;
    ems.reserve(emitters.size());
    for (auto& [n, e] : emitters) ems.push_back(e);
    for (auto& e : ems) emit(*e);
    // A layer pulled out of its group is let go before anything moves; its particles are no longer
    // stepped and get no death events.
    std::erase_if(layers, [](const std::shared_ptr<Layer>& l) { return l->parent() != l->group(); });
    auto ls = layers;
    for (auto& l : ls) advance(*l, dt);
    // The queues are emptied into locals before any listener runs, so a nested pass delivers only
    // its own events and cannot disturb these loops.
    auto ds = std::move(deaths);
    deaths.clear();
    auto fe = std::move(field_events);
    field_events.clear();
    for (auto& [fn, ev] : fe) fn(ev);
    for (auto& d : ds)
      if (auto em = d.emitter.lock(); em && em->on_death_) {
        auto fn = em->on_death_;  // the listener may replace itself
        fn(d.event);
      }
    --depth;
  }

  // A null argument matches everything, so (t, null) clears a type and (null, e) an emitter.
  // Matching particles vanish without death events.
  void remove_particles_of(const ParticleType* t, const Emitter* e) {
    for (auto& l : layers)
      std::erase_if(l->items, [&](const Particle& p) {
        if (t && p.type_ != t) return false;
        if (e) {
          auto pe = p.emitter_.lock();
          if (pe.get() != e) return false;
        }
        return true;
      });
  }
};

// --- settings ---------------------------------------------------------------

namespace {
// One colour channel above 1 switches all three to 0..255: 255, 128, 0 gives 1, 0.502, 0. Alpha is
// judged on its own, so 0.5 next to byte colours stays 0.5. A channel that is no number counts as
// 1.
Color read_color(const Json& v, bool& bytes) {
  Color c;
  if (!v.is_array() || v.size() < 3) return c;
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < std::min<std::size_t>(4, v.size()); ++i) ch[i] = v[i].is_number() ? v[i].get<float>() : 1;
  bytes = ch[0] > 1 || ch[1] > 1 || ch[2] > 1;
  float k = bytes ? 1.0f / 255.0f : 1.0f;
  c = {ch[0] * k, ch[1] * k, ch[2] * k, v.size() > 3 ? (ch[3] > 1 ? ch[3] / 255.0f : ch[3]) : 1.0f};
  return c;
}

std::optional<Shape> read_shape(const Json& v) {
  if (v.is_number()) {
    int n = v.get<int>();
    // A number is cast straight to the enum, so the order of Shape's values is part of the
    // accepted format.
    if (n >= 0 && n <= 3) return static_cast<Shape>(n);
    return std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  std::string s = v.get<std::string>();
  if (s == "point") return Shape::Point;
  if (s == "line") return Shape::Line;
  if (s == "ring") return Shape::Ring;
  if (s == "disc" || s == "disk") return Shape::Disc;
  return std::nullopt;
}

// One setting; false when the key is unknown or the value has the wrong type.
bool apply_key(TypeSettings& s, const std::string& key, const Json& v) {
  auto num = [&](auto& field) {
    if (!v.is_number()) return false;
    field = v.get<std::remove_reference_t<decltype(field)>>();
    return true;
  };
  auto flag = [&](bool& field) {
    if (!v.is_boolean() && !v.is_number()) return false;
    field = v.is_boolean() ? v.get<bool>() : v.get<double>() != 0;
    return true;
  };
  static const std::map<std::string, float TypeSettings::*> floats = {
      {"imageWidth", &TypeSettings::imageWidth},
      {"imageHeight", &TypeSettings::imageHeight},
      {"velocityStart", &TypeSettings::velocityStart},
      {"velocityVariation", &TypeSettings::velocityVariation},
      {"velocityChange", &TypeSettings::velocityChange},
      {"directionVariation", &TypeSettings::directionVariation},
      {"weight", &TypeSettings::weight},
      {"alphaStart", &TypeSettings::alphaStart},
      {"alphaVariation", &TypeSettings::alphaVariation},
      {"alphaMax", &TypeSettings::alphaMax},
      {"fadeInSpeed", &TypeSettings::fadeInSpeed},
      {"fadeOutSpeed", &TypeSettings::fadeOutSpeed},
      {"fadeOutDelay", &TypeSettings::fadeOutDelay},
      {"scaleStart", &TypeSettings::scaleStart},
      {"scaleVariation", &TypeSettings::scaleVariation},
      {"scaleMax", &TypeSettings::scaleMax},
      {"scaleInSpeed", &TypeSettings::scaleInSpeed},
      {"scaleOutSpeed", &TypeSettings::scaleOutSpeed},
      {"scaleOutDelay", &TypeSettings::scaleOutDelay},
      {"rotationStart", &TypeSettings::rotationStart},
      {"rotationVariation", &TypeSettings::rotationVariation},
      {"rotationChange", &TypeSettings::rotationChange},
      {"wobbleAmount", &TypeSettings::wobbleAmount},
      {"wanderAmount", &TypeSettings::wanderAmount},
      {"wanderInterval", &TypeSettings::wanderInterval},
      {"emissionRadius", &TypeSettings::emissionRadius},
      {"emissionStep", &TypeSettings::emissionStep},
  };
  // Two keys differ from their members: 'useEmitterRotation' sets rotationWithEmitter and 'static'
  // sets sheetStatic.
  static const std::map<std::string, bool TypeSettings::*> flags = {
      {"useEmitterRotation", &TypeSettings::rotationWithEmitter},
      {"autoOrientation", &TypeSettings::autoOrientation},
      {"radial", &TypeSettings::radial},
      {"wander", &TypeSettings::wander},
      {"wobble", &TypeSettings::wobble},
      {"killOutsideScreen", &TypeSettings::killOutsideScreen},
      {"additive", &TypeSettings::additive},
      {"static", &TypeSettings::sheetStatic},
  };
  if (auto it = floats.find(key); it != floats.end()) return num(s.*(it->second));
  if (auto it = flags.find(key); it != flags.end()) return flag(s.*(it->second));
  if (key == "lifeTime") return num(s.lifeTime);
  if (key == "frameTime") return num(s.frameTime);
  if (key == "effectId") return num(s.effectId);
  if (key == "imagePath" || key == "images") {
    if (v.is_string()) {
      s.images = {v.get<std::string>()};
      return true;
    }
    if (!v.is_array()) return false;
    // Collected aside first, so a bad entry in the middle leaves the old list whole.
    std::vector<std::string> out;
    for (const auto& e : v) {
      if (!e.is_string()) return false;
      out.push_back(e.get<std::string>());
    }
    s.images = std::move(out);
    return true;
  }
  if (key == "frames") {
    if (!v.is_array()) return false;
    std::vector<int> out;
    for (const auto& e : v) {
      if (!e.is_number_integer() || e.get<int>() < 1) return false;
      out.push_back(e.get<int>());
    }
    s.frames = std::move(out);
    return true;
  }
  if (key == "emissionShape") {
    auto sh = read_shape(v);
    if (!sh) return false;
    s.emissionShape = *sh;
    return true;
  }
  if (key == "drawArea") {
    if (v.is_null()) {
      s.drawArea.reset();
      return true;
    }
    float l, t, r, b;
    if (v.is_object() && v.contains("l") && v.contains("t") && v.contains("r") && v.contains("b")) {
      l = v["l"].get<float>(), t = v["t"].get<float>(), r = v["r"].get<float>(), b = v["b"].get<float>();
    } else if (v.is_array() && v.size() == 4 && v[0].is_number()) {
      l = v[0].get<float>(), t = v[1].get<float>(), r = v[2].get<float>(), b = v[3].get<float>();
    } else {
      return false;
    }
    s.drawArea = Bounds{l, t, r, b};
    return true;
  }
  if (key == "colorStart") {
    if (!v.is_array() || v.size() < 3) return false;
    bool bytes = false;
    s.colorStart = read_color(v, bytes);
    return true;
  }
  if (key == "colorChange") {
    if (!v.is_array() || v.size() < 3) return false;
    // Amounts above 1 can only be 0..255 units.
    bool bytes = false;
    for (int i = 0; i < 3; ++i)
      if (!v[i].is_number()) return false;
      else if (std::fabs(v[i].get<float>()) > 1) bytes = true;
    // One amount above 1 in size makes all three byte units: -51, 0, 0 becomes -0.2 per second for
    // red.
    for (int i = 0; i < 3; ++i) s.colorChange[i] = v[i].get<float>() / (bytes ? 255.0f : 1.0f);
    return true;
  }
  if (key == "blendMode") {
    if (!v.is_string()) return false;
    s.additive = v.get<std::string>() == "add";
    return true;
  }
  return false;
}
}  // namespace

TypeSettings settings_from_json(const Json& table) {
  TypeSettings s;
  if (!table.is_object()) {
    log::debug("particles", "WARNING: particle settings are not a table");
    return s;
  }
  for (auto it = table.begin(); it != table.end(); ++it)
    if (!apply_key(s, it.key(), it.value()))
      log::debug("particles", "WARNING: particle setting '" + it.key() + "' is unknown or malformed, ignored");
  return s;
}

// Settings that advance() reads, such as rotationChange, reach living particles at once; those
// copied by spawn(), such as imageWidth, affect new ones only.
bool ParticleType::set_property(const std::string& key, const Json& value) {
  if (!apply_key(settings, key, value)) {
    log::debug("particles", "WARNING: cannot set particle setting '" + key + "' of '" + name_ + "'");
    return false;
  }
  if (key == "imagePath" || key == "images" || key == "imageWidth" || key == "imageHeight") resolved_ = false;
  return true;
}

// --- particles ----------------------------------------------------------------

const std::string& Particle::type_name() const {
  static const std::string none;
  return type_ ? type_->name() : none;
}

Vec2 Particle::screen() const { return layer_ ? layer_->local_to_content(x, y) : Vec2{x, y}; }

// --- emitters -----------------------------------------------------------------

Emitter::Emitter(std::string name, bool loop_) : Node(Kind::Group), loop(loop_), name_(std::move(name)) {
  this->name = name_;
}
Emitter::~Emitter() = default;

bool Emitter::attach(const std::string& type, float rate, double duration_ms, double delay_ms) {
  auto t = find_type(type);
  if (!t) {
    log::debug("particles", "WARNING: emitter '" + name_ + "' cannot attach unknown particle type '" + type + "'");
    return false;
  }
  for (auto& a : attached_)
    if (a.type == t) {
      log::debug("particles", "WARNING: particle type '" + type + "' is already attached to '" + name_ + "'");
      return false;
    }
  attached_.push_back({t, rate, duration_ms, delay_ms});
  return true;
}

bool Emitter::set_rate(const std::string& type, float rate) {
  for (auto& a : attached_)
    if (a.type->name() == type) {
      // emit() recomputes the total from the start of the run, so a raise takes effect backwards:
      // going from 10 to 20 at 500 ms lifts the total due from 6 to 11, and five appear at once if
      // the cap allows.
      a.rate = rate;
      return true;
    }
  log::debug("particles", "WARNING: particle type '" + type + "' is not attached to '" + name_ + "'");
  return false;
}

bool Emitter::detach(const std::string& type) {
  return std::erase_if(attached_, [&](const Attached& a) { return a.type->name() == type; }) > 0;
}

// Also called by emit() at each loop, so the sound plays again with every run.
void Emitter::begin_run(double now) {
  run_start_ = now;
  for (auto& a : attached_) a.emitted = 0;
  if (!sound.empty()) {
    if (auto snd = audio::load(sound)) {
      audio::PlayOptions o;
      o.channel = kSoundChannel;
      sound_playing_ = audio::play(snd, o) != 0;
    }
  }
}

// Restarts the timing only: living particles stay, and a pause stays in force.
void Emitter::start(bool burst) {
  active_ = true;
  burst_ = burst;
  burst_pending_ = burst;
  begin_run(System::get().clock);
}

void Emitter::stop() {
  active_ = false;
  burst_pending_ = false;
  if (sound_playing_) {
    audio::stop(kSoundChannel);
    sound_playing_ = false;
  }
}

// Moves the run's start by the length of the pause. Started at 1000, paused at 1500 and resumed at
// 2500, the run starts at 2000 and is still 500 ms old. A repeated call returns early, as it would
// overwrite paused_at_ or shift the start twice.
void Emitter::pause(bool flag) {
  if (flag == paused_) return;
  paused_ = flag;
  double now = System::get().clock;
  if (flag) paused_at_ = now;
  else run_start_ += now - paused_at_;
}

void Emitter::clear() { System::get().remove_particles_of(nullptr, this); }

void Emitter::follow(display::WeakNode target, float dx, float dy) {
  target_ = std::move(target);
  following_ = true;
  follow_dx_ = dx;
  follow_dy_ = dy;
}

void Emitter::set_marker(bool on) {
  if (on && !marker_) {
    auto c = std::make_shared<display::Circle>(3.0f);
    c->fill = display::Paint::solid({1, 0, 0, 0.8f});
    marker_ = c;
    insert(marker_);
  } else if (!on && marker_) {
    marker_->remove_self();
    marker_.reset();
  }
}

// --- fields -------------------------------------------------------------------

bool Field::contains(float cx, float cy) const {
  // rect is given relative to the field's position; without one the field is a circle whose edge
  // counts as inside.
  float dx = cx - settings.x, dy = cy - settings.y;
  if (settings.rect) return settings.rect->contains(dx, dy);
  return dx * dx + dy * dy <= settings.radius * settings.radius;
}

// --- registry -----------------------------------------------------------------

TypePtr System::make_type(const std::string& name, TypeSettings settings) {
  auto& sys = System::get();
  if (sys.types.count(name)) {
    log::debug("particles", "WARNING: particle type '" + name + "' exists, not created again");
    return nullptr;
  }
  TypePtr t(new ParticleType(name));
  t->settings = std::move(settings);
  sys.types[name] = t;
  return t;
}

TypePtr create_type(const std::string& name, const Json& table) {
  if (find_type(name)) return create_type(name, TypeSettings{});  // refused, with its debug line
  return create_type(name, settings_from_json(table));
}

TypePtr find_type(const std::string& name) {
  auto& m = System::get().types;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

bool System::drop_type(const std::string& name) {
  auto& sys = System::get();
  auto it = sys.types.find(name);
  if (it == sys.types.end()) return false;
  // Particles hold a raw pointer to their type, so t keeps it alive while emitters drop it and its
  // particles are removed.
  TypePtr t = it->second;
  for (auto& [n, e] : sys.emitters) std::erase_if(e->attached_, [&](const Emitter::Attached& a) { return a.type == t; });
  sys.remove_particles_of(t.get(), nullptr);
  sys.types.erase(it);
  return true;
}

// The registry keeps the emitter alive. It is not put into the display tree here; until the caller
// inserts it, x and y count as content coordinates.
EmitterPtr create_emitter(const std::string& name, float x, float y, float rotation, bool marker, bool loop) {
  auto& sys = System::get();
  if (sys.emitters.count(name)) {
    log::debug("particles", "WARNING: emitter '" + name + "' exists, not created again");
    return nullptr;
  }
  auto e = std::make_shared<Emitter>(name, loop);
  e->x = x;
  e->y = y;
  e->rotation = rotation;
  e->set_marker(marker);
  sys.emitters[name] = e;
  return e;
}

std::size_t emitter_count() { return System::get().emitters.size(); }

EmitterPtr find_emitter(const std::string& name) {
  auto& m = System::get().emitters;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

bool delete_emitter(const std::string& name) {
  auto& sys = System::get();
  auto it = sys.emitters.find(name);
  if (it == sys.emitters.end()) return false;
  EmitterPtr e = it->second;
  e->stop();
  e->clear();
  e->remove_self();
  sys.emitters.erase(it);
  return true;
}

FieldPtr System::make_field(const std::string& name, FieldSettings settings) {
  auto& sys = System::get();
  if (sys.fields.count(name)) {
    log::debug("particles", "WARNING: effect field '" + name + "' exists, not created again");
    return nullptr;
  }
  int slot = -1;
  for (int i = 0; i < 64; ++i)
    if (!(sys.field_slots & (1ull << i))) {
      slot = i;
      break;
    }
  if (slot < 0) {
    log::debug("particles", "WARNING: too many effect fields, '" + name + "' not created");
    return nullptr;
  }
  sys.field_slots |= 1ull << slot;
  // A reused slot must not inherit the old field's "inside" marks.
  for (auto& l : sys.layers)
    for (auto& p : l->items) p.inside_ &= ~(1ull << slot);
  FieldPtr f(new Field(name, slot));
  f->settings = std::move(settings);
  sys.fields[name] = f;
  return f;
}

FieldPtr find_field(const std::string& name) {
  auto& m = System::get().fields;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

bool System::drop_field(const std::string& name) {
  auto& sys = System::get();
  auto it = sys.fields.find(name);
  if (it == sys.fields.end()) return false;
  sys.field_slots &= ~(1ull << it->second->slot_);
  sys.fields.erase(it);
  return true;
}

// --- clock --------------------------------------------------------------------

void update(double now_ms) {
  auto& sys = System::get();
  // With no earlier time to measure from, or while frozen, only the time is noted; waking up
  // therefore does not play the missed time in one jump.
  if (sys.is_frozen || sys.last < 0) {
    sys.last = now_ms;
    if (sys.is_frozen) return;
    sys.run(0);
    return;
  }
  double dt = std::max(0.0, now_ms - sys.last);
  sys.last = now_ms;
  sys.clock += dt;
  sys.run(dt);
  step_file_emitters(dt);
}

void step() {
  auto& sys = System::get();
  // No time passes, but due particles are emitted and pending kills and events are delivered; file
  // emitters are not stepped.
  if (!sys.is_frozen) sys.run(0);
}

void freeze() { System::get().is_frozen = true; }
void wake() { System::get().is_frozen = false; }
bool frozen() { return System::get().is_frozen; }
// The next update() then counts as the first one and advances no time.
void reset_last_frame_time() { System::get().last = -1; }
double clock_ms() { return System::get().clock; }

void cleanup() {
  auto& sys = System::get();
  for (auto& [n, e] : sys.emitters) {
    e->stop();
    e->remove_self();
  }
  sys.emitters.clear();
  // Particles go before the types they point to. Events still queued are dropped undelivered, and
  // clock and last keep their values.
  for (auto& l : sys.layers) {
    l->items.clear();
    l->remove_self();
  }
  sys.layers.clear();
  sys.types.clear();
  sys.fields.clear();
  sys.field_slots = 0;
  sys.deaths.clear();
  sys.field_events.clear();
  sys.is_frozen = false;
}

std::size_t System::count_live() {
  std::size_t n = 0;
  for (auto& l : System::get().layers)
    for (auto& p : l->items) n += p.dead_ ? 0 : 1;
  return n;
}

// Counts living particles layer by layer, so an index is valid only until something spawns or
// dies.
Particle* System::nth(std::size_t index) {
  for (auto& l : System::get().layers)
    for (auto& p : l->items) {
      if (p.dead_) continue;
      if (index == 0) return &p;
      --index;
    }
  return nullptr;
}

// fn may change a particle but must not cause spawning or removal, for example through step(), as
// that would invalidate the loop over items.
void System::each(const std::function<void(Particle&)>& fn) {
  for (auto& l : System::get().layers)
    for (auto& p : l->items)
      if (!p.dead_) fn(p);
}

TypePtr create_type(const std::string& name, TypeSettings settings) {
  return System::make_type(name, std::move(settings));
}
bool delete_type(const std::string& name) { return System::drop_type(name); }
FieldPtr create_field(const std::string& name, FieldSettings settings) {
  return System::make_field(name, std::move(settings));
}
bool delete_field(const std::string& name) { return System::drop_field(name); }
std::size_t live_count() { return System::count_live(); }
Particle* particle(std::size_t index) { return System::nth(index); }
void for_each_particle(const std::function<void(Particle&)>& fn) { System::each(fn); }

}  // namespace platform::particles
