#pragma once
// Engine emitters made from JSON emitter files (the town's rain and snow).
#include <memory>
#include <string>

#include "platform/display/node.hpp"
#include "platform/particles/emitter_file.hpp"

namespace lib_kestro_particles {

struct emitter_params {
  std::string image;  // texture; a bare file name lies beside the emitter file
  std::string json;   // emitter file under the resource folder
  float x = 0, y = 0;
  float scale = 1;    // sizes, radii, source position and variance, speeds
  platform::display::NodePtr parent;
  bool absolute = false;  // particles stay in the parent's coordinates
};

// The emitter, inserted into `parent` at (x, y) and emitting for the file's
// duration (endless when the file has none). An unreadable file gives an
// emitter that emits nothing, with the platform's debug line.
std::shared_ptr<platform::particles::FileEmitter> new_emitter(const emitter_params& params);

}  // namespace lib_kestro_particles
