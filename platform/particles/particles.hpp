#pragma once
// The game-wide particle system: particle types, emitters and effect fields
// registered by unique name in one global registry, stepped by the frame
// clock. An emitter is a display group the caller inserts and moves; its
// particles are drawn into the emitter's parent (or the type's draw parent)
// by one layer node per group and blend mode, so thousands of particles cost
// one node each frame.
//
// Units: times in ms on the library clock (which stands still while frozen),
// angles in degrees clockwise from straight up (0 up, 90 right, 180 down),
// speeds of type settings in points per second, a+v = a + random 0..v.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"
#include "platform/display/shapes.hpp"

namespace platform::particles {

using Json = nlohmann::json;

enum class Shape { Point = 0, Line = 1, Ring = 2, Disc = 3 };

struct Particle;
// Answer true when the touch is used (the handler may kill the particle).
using ParticleTouch = std::function<bool(Particle&, const display::TouchEvent&)>;

struct TypeSettings {
  // Pictures: one of `images` is picked per particle; or frames of `sheet`
  // (1-based `frames`, all when empty) animated at `frameTime` ms a frame,
  // or one random frame kept when `sheetStatic`.
  std::vector<std::string> images;
  display::ImageSheetPtr sheet;
  std::vector<int> frames;
  double frameTime = 1000.0 / 30.0;
  bool sheetStatic = false;
  float imageWidth = 16, imageHeight = 16;

  float velocityStart = 0, velocityVariation = 0, velocityChange = 0;
  float directionVariation = 0;  // full spread, centred on the emitter's direction
  float weight = 0;              // 980 x weight points/s^2 downwards

  float alphaStart = 1, alphaVariation = 0, alphaMax = 1;
  float fadeInSpeed = 0, fadeOutSpeed = 0, fadeOutDelay = 0;  // fadeOutSpeed < 0 fades
  float scaleStart = 1, scaleVariation = 0, scaleMax = 0;     // scaleMax 0: no cap
  float scaleInSpeed = 0, scaleOutSpeed = 0, scaleOutDelay = 0;  // scaleOutSpeed < 0 shrinks

  float rotationStart = 0, rotationVariation = 0, rotationChange = 0;
  bool rotationWithEmitter = true;
  bool autoOrientation = false;

  bool wander = false;           // new target direction every wanderInterval ms within +-wanderAmount deg, 1/8 per frame
  float wanderAmount = 25;
  float wanderInterval = 75;
  bool wobble = false;           // random nudge of the direction every 20 ms
  float wobbleAmount = 5;

  // Ring and disc shapes: each particle flies straight away from the emitter
  // (its direction is that of its start offset) instead of the emitter's.
  bool radial = false;

  Shape emissionShape = Shape::Point;
  float emissionRadius = 0;
  float emissionStep = 0;        // ring: angles snapped to multiples of this (deg)

  double lifeTime = 1000;
  // Screen rectangle (content coordinates); none = the content area.
  std::optional<display::Bounds> drawArea;
  bool killOutsideScreen = true;

  display::Color colorStart{1, 1, 1, 1};
  std::array<float, 3> colorChange{0, 0, 0};  // per second, 0..1 units
  bool additive = false;
  ParticleTouch onTouch;
  int effectId = 0;
  display::WeakNode drawParent;  // none: the emitter's parent
};

// Reads the settings table the game writes (keys like "velocityStart",
// "emissionShape", "drawArea" {l,t,r,b} ...). Colours are 0..1 unless a
// channel is above 1, in which case the colour is read as 0..255.
TypeSettings settings_from_json(const Json& table);

class ParticleType {
 public:
  const std::string& name() const { return name_; }
  TypeSettings settings;
  // Changes one setting by its key (same keys as settings_from_json).
  // False and a debug line for an unknown key or a bad value.
  bool set_property(const std::string& key, const Json& value);

 private:
    explicit ParticleType(std::string name) : name_(std::move(name)) {}
  std::string name_;
  std::vector<display::TexturePtr> textures_;  // resolved from images on first use
  bool resolved_ = false;
  friend class Layer;
  friend struct System;
};
using TypePtr = std::shared_ptr<ParticleType>;

class Emitter;

// A live particle. The game may change the public fields and kill it.
struct Particle {
  float x = 0, y = 0;       // in the draw group's coordinates
  float vx = 0, vy = 0;     // points per ms
  float alpha = 1, scale = 1, rotation = 0, weight = 0;
  float width = 0, height = 0;  // unscaled picture size in points
  display::Color color;
  double born = 0, dies = 0;               // library clock
  double fadeOutStart = 0, scaleOutStart = 0;
  const std::string& type_name() const;
  ParticleType* type() const { return type_; }
  // Screen position (content coordinates).
  display::Vec2 screen() const;
  void kill() { dead_ = true; }
  bool dead() const { return dead_; }

 private:
  friend struct System;
  friend class Layer;
  ParticleType* type_ = nullptr;
  std::weak_ptr<Emitter> emitter_;
  class Layer* layer_ = nullptr;
  float target_dir_ = 0;
  double next_wander_ = 0, next_wobble_ = 0;
  int frame_ = 0;
  std::uint64_t inside_ = 0;  // effect fields the particle is in (by slot)
  bool dead_ = false;
};

struct DeathEvent {
  std::string typeName;
  float x = 0, y = 0;              // draw group coordinates
  float screenX = 0, screenY = 0;  // content coordinates
  float scale = 1;
  std::string reason;  // "life", "faded", "scaled", "outside", "killed"
};
using DeathListener = std::function<void(const DeathEvent&)>;

class Emitter : public display::Node {
 public:
  ~Emitter() override;
  const std::string& emitter_name() const { return name_; }
  bool loop = false;
  // Sound file played on channel 1 when a run starts and cut when stopped.
  std::string sound;

  // False (debug line) when the type is unknown or already attached.
  bool attach(const std::string& type, float rate, double duration_ms, double delay_ms = 0);
  bool set_rate(const std::string& type, float rate);
  bool detach(const std::string& type);
  // Continuous: one run at the rates (looping emitters restart). Burst: each
  // type emits `rate` particles at the next update or step, then the emitter
  // stops (a looping emitter bursts every frame until stopped).
  void start(bool burst = false);
  void stop();                // living particles go on
  bool is_active() const { return active_; }
  // Paused, a run emits nothing and its clock waits; resumed, it goes on
  // where it was held. Living particles go on either way.
  void pause(bool flag);
  bool is_paused() const { return paused_; }
  void clear();               // removes this emitter's living particles
  // Keeps the emitter at a display object's position plus an offset.
  void follow(display::WeakNode target, float dx = 0, float dy = 0);
  void unfollow() { target_.reset(); following_ = false; }
  void set_death_listener(DeathListener fn) { on_death_ = std::move(fn); }
  void set_marker(bool on);

  Emitter(std::string name, bool loop);  // use create_emitter

 private:
  friend struct System;
    std::string name_;
  struct Attached {
    TypePtr type;
    float rate;
    double duration, delay;
    long emitted = 0;
  };
  std::vector<Attached> attached_;
  bool active_ = false, burst_ = false, burst_pending_ = false, sound_playing_ = false;
  double run_start_ = 0;
  bool paused_ = false;
  double paused_at_ = 0;
  display::WeakNode target_;
  bool following_ = false;
  float follow_dx_ = 0, follow_dy_ = 0;
  DeathListener on_death_;
  display::NodePtr marker_;
  void begin_run(double now);
};
using EmitterPtr = std::shared_ptr<Emitter>;

struct FieldEvent {
  std::string phase;  // "enter", "leave"
  std::string field;
  std::string typeName;
  float x = 0, y = 0;    // content coordinates
  float vx = 0, vy = 0;  // points per ms
};
using FieldListener = std::function<void(const FieldEvent&)>;

struct FieldSettings {
  enum class Kind { Directional, Listener } kind = Kind::Directional;
  float x = 0, y = 0;    // content coordinates
  float strength = 0;    // points/s^2 along `rotation`
  float rotation = 0;
  float radius = 50;     // circle, unless `rect` is given
  std::optional<display::Bounds> rect;  // relative to (x, y)
  int effectId = 0;      // acts on particles whose type has this id
  bool enabled = true;
  FieldListener listener;
};

class Field {
 public:
  const std::string& name() const { return name_; }
  FieldSettings settings;
  void enable() { settings.enabled = true; }
  void disable() { settings.enabled = false; }
  bool contains(float cx, float cy) const;

 private:
    friend struct System;
  Field(std::string name, int slot) : name_(std::move(name)), slot_(slot) {}
  std::string name_;
  int slot_;
};
using FieldPtr = std::shared_ptr<Field>;

// --- registry: creating an existing name is refused (nothing, debug line) ---
TypePtr create_type(const std::string& name, TypeSettings settings);
TypePtr create_type(const std::string& name, const Json& table);
TypePtr find_type(const std::string& name);
bool delete_type(const std::string& name);  // detaches it from every emitter, kills its particles

EmitterPtr create_emitter(const std::string& name, float x = 0, float y = 0, float rotation = 0,
                          bool marker = false, bool loop = false);
EmitterPtr find_emitter(const std::string& name);
std::size_t emitter_count();
bool delete_emitter(const std::string& name);  // stops, clears, leaves its parent

FieldPtr create_field(const std::string& name, FieldSettings settings);
FieldPtr find_field(const std::string& name);
bool delete_field(const std::string& name);

// --- the clock ---
// The per-frame update (the main loop calls it with the frame clock).
void update(double now_ms);
// One step now, without advancing time: pending bursts spawn at once.
void step();
void freeze();
void wake();
bool frozen();
// Forgets the previous frame time: the next update advances nothing.
void reset_last_frame_time();
// The library clock (ms of unfrozen time).
double clock_ms();
// Deletes every emitter, type and field and ends a freeze; the update keeps running.
void cleanup();

// --- live particles ---
std::size_t live_count();
// The i-th live particle (0-based), nullptr past the end. Pointers are valid
// until the next update, step or clean-up.
Particle* particle(std::size_t index);
void for_each_particle(const std::function<void(Particle&)>& fn);

}  // namespace platform::particles
