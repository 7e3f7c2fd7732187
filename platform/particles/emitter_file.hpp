#pragma once
// Engine emitters read from JSON emitter files in the common particle-designer
// layout (maxParticles, duration, emitterType, sourcePosition*, speed, angle,
// gravity*, radial and tangential accelerations, radii, rotatePerSecond,
// start/finish sizes and colours with variances, particleLifespan,
// blendFunc*, textureFileName). The emitter is a display node that draws its
// own particles; particles::update steps it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace platform::particles {

struct EmitterFileOptions {
  std::string texture;  // replaces the file's texture name when set
  float scale = 1;      // sizes, radii, source position and variance, speeds, gravity
  // True: particles stay in the parent's coordinates where they were emitted;
  // false: they move with the emitter.
  bool absolute = false;
};

class FileEmitter : public display::Node {
 public:
  FileEmitter();
  ~FileEmitter() override;
  void start();   // a new run from the beginning
  void stop();    // no new particles; living ones go on
  void pause();   // particles hold still and emission waits
  void resume();  // goes on from where pause held it
  bool is_paused() const;
  bool is_active() const;
  // Callers adapt a loaded file: these act on particles emitted from then on.
  // The variance is in points (the load's scale is not applied again); the
  // emission rate follows the particle cap, which is reached over one lifespan.
  void set_source_variance(float x, float y);
  display::Vec2 source_variance() const;
  void set_max_particles(int count);
  int max_particles() const;
  std::size_t live_count() const;
  void draw_self(display::DrawList& list, const display::Matrix& world, float alpha) const override;
  bool own_bounds(display::Bounds& out) const override;
  void step(double dt_ms);
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  friend std::shared_ptr<FileEmitter> load_emitter_file(const std::string&, const EmitterFileOptions&);
  friend std::shared_ptr<FileEmitter> emitter_from_definition(const nlohmann::json&, const std::string&,
                                                              const EmitterFileOptions&);
  friend void apply_definition(FileEmitter&, const nlohmann::json&, const std::string&, const EmitterFileOptions&);
};

// Reads `path` under the resource folder. A missing or malformed file gives an
// emitter that emits nothing, and a debug line; a missing texture draws a
// placeholder, with a debug line.
std::shared_ptr<FileEmitter> load_emitter_file(const std::string& path, const EmitterFileOptions& options = {});

// The same from a definition already read (and adapted) by the caller; `path`
// names it in debug lines and places a bare texture name beside it.
std::shared_ptr<FileEmitter> emitter_from_definition(const nlohmann::json& definition, const std::string& path,
                                                     const EmitterFileOptions& options = {});
void apply_definition(FileEmitter& emitter, const nlohmann::json& definition, const std::string& path,
               const EmitterFileOptions& options);

// Steps every live file emitter (particles::update calls it).
void step_file_emitters(double dt_ms);

}  // namespace platform::particles
