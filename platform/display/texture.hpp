#pragma once
// Textures: RGBA pixels, uploaded by the renderer when first drawn or when `version` changes; a picture
// decoded from a file lets its CPU copy go once uploaded unless a reader keeps it (texture_pixels.hpp),
// generated ones (texts, font pages, placeholders) keep theirs. The cache shares one texture per file
// while anything holds it: trim_texture_cache() lets the unheld ones go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

enum class BaseDir { Resource, Documents, Caches, Temporary };

struct Texture {
  std::uint32_t id = 0;  // unique per texture, stable for its life
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, premultiplied = false; none in a render target
  std::string file;                  // empty when released or generated
  BaseDir base = BaseDir::Resource;
  bool placeholder = false;
  bool repeat = false;               // wrap mode for tiled fills
  bool render_target = false;        // pixels live on the GPU (snapshots)
  std::uint32_t version = 1;         // bump after changing pixels
  float pixel_scale = 1;             // 2 for "-hd", 4 for "-xhd" files: pixels per point of the nominal size
  void touch() { ++version; }
};
using TexturePtr = std::shared_ptr<Texture>;

// A texture of raw pixels (tests, generated images).
TexturePtr make_texture(int width, int height, std::vector<std::uint8_t> rgba);
TexturePtr make_render_target(int width, int height);

// Loads `file` relative to its base folder. When the stage's suffix table
// gives the display scale a suffix, that variant is tried first. A missing or unreadable file
// gives a generated placeholder of the asked size (soft colour from the file
// name, a border and the base name) and one debug line — never nothing.
TexturePtr load_texture(const std::string& file, BaseDir base = BaseDir::Resource, int want_w = 64,
                        int want_h = 64);
// True when the file can be found (either variant).
bool texture_file_exists(const std::string& file, BaseDir base = BaseDir::Resource);
void preload_texture(const std::string& file, BaseDir base = BaseDir::Resource);
// Drops the cache's reference; textures in use stay alive until unused. A
// released texture reports no file name.
void release_texture(const std::string& file, BaseDir base = BaseDir::Resource);
void clear_texture_cache();
// Drops the cached textures nothing else holds (the pictures of screens that
// are gone); a later load reads the file again. Returns how many went.
std::size_t trim_texture_cache();
std::size_t texture_cache_size();

// Resolves a base folder to a directory (set by start-up and tests).
void set_base_dir(BaseDir base, const std::string& directory);
std::string base_dir(BaseDir base);

// Writes RGBA pixels as PNG; false on failure.
bool save_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes RGBA pixels as a JPEG of quality 90 (the alpha dropped); false on failure.
bool save_jpg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace platform::display
