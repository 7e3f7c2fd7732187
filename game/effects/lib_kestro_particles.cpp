/*
 * Loads an emitter from its JSON file, places it and starts it before handing it back.
 */
#include "game/effects/lib_kestro_particles.hpp"

namespace lib_kestro_particles {

std::shared_ptr<platform::particles::FileEmitter> new_emitter(const emitter_params& params) {
  platform::particles::EmitterFileOptions options;
  options.scale = params.scale;
  options.absolute = params.absolute;
  // Sharper "-hd" variants of the texture are chosen by the texture loader.
  options.texture = params.image;
  // A bare name takes the JSON file's folder: "fx/rain.json" with "drop.png" gives "fx/drop.png".
  // If the JSON path has no slash, the name stays as given.
  if (!params.image.empty() && params.image.find('/') == std::string::npos) {
    auto slash = params.json.find_last_of('/');
    if (slash != std::string::npos) options.texture = params.json.substr(0, slash + 1) + params.image;
  }
  auto e = platform::particles::load_emitter_file(params.json, options);
  if (params.parent) params.parent->insert(e);
  e->x = params.x;
  e->y = params.y;
  e->start();
  return e;
}

}  // namespace lib_kestro_particles
