#include "platform/display/texture.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/display/texture_pixels.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace platform::display {
namespace {
std::uint32_t g_next_id = 1;
std::map<std::string, TexturePtr> g_cache;
std::map<BaseDir, std::string> g_dirs;
// Every texture made, cached or not, while it lives: what the memory
// figures count. Expired entries go when the list has doubled since.
std::vector<std::weak_ptr<Texture>> g_live;
std::size_t g_live_pruned = 0;
// The decoded pictures, by texture id: the file their pixels can be read from
// again once dropped after an upload, and whether a reader keeps them.
struct Source {
  std::weak_ptr<Texture> texture;
  std::string path;
  bool keep = false;
  std::function<bool(Texture&)> redraw;  // for a generated texture, in place of the file
};
std::unordered_map<std::uint32_t, Source> g_sources;

TexturePtr new_texture() {
  auto t = std::make_shared<Texture>();
  t->id = g_next_id++;
  if (g_live.size() >= 2 * g_live_pruned + 64) {
    std::erase_if(g_live, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    std::erase_if(g_sources, [](const auto& entry) { return entry.second.texture.expired(); });
    g_live_pruned = g_live.size();
  }
  g_live.push_back(t);
  return t;
}

std::string key_for(const std::string& file, BaseDir base) {
  return std::to_string(static_cast<int>(base)) + ":" + file;
}

bool surface_to_rgba(SDL_Surface* s, Texture& t) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return false;
  t.width = conv->w;
  t.height = conv->h;
  t.pixels.resize(static_cast<size_t>(conv->w) * conv->h * 4);
  for (int row = 0; row < conv->h; ++row)
    std::memcpy(t.pixels.data() + static_cast<size_t>(row) * conv->w * 4,
                static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(row) * conv->pitch,
                static_cast<size_t>(conv->w) * 4);
  SDL_FreeSurface(conv);
  return true;
}

// Where save_png's encoder writes: the file, and the first write's error.
struct FileSink {
  std::FILE* file = nullptr;
  int error = 0;
};

// A PNG of 8-bit RGB or RGBA samples, what the game's pictures are, read
// straight into the texture's buffer: the only copy of the picture made on
// the way. A scene's first frame decodes hundreds, and the image library's
// surface and its converted copy, freed between the buffers that stay, left
// holes that the heap kept resident. False for any other kind (palette, grey,
// 16-bit samples, a transparent colour key, a colour space other than sRGB,
// more than 16384 pixels a side, an unreadable file): the image library reads
// those, with the conversions they need, or names what is wrong.
bool read_rgba_png(const std::string& path, Texture& t) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char head[26] = {};
  const bool plain = std::fread(head, 1, sizeof head, f) == sizeof head &&
                     std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0 &&
                     head[24] == 8 && (head[25] == PNG_COLOR_TYPE_RGB || head[25] == PNG_COLOR_TYPE_RGBA);
  const bool alpha = head[25] == PNG_COLOR_TYPE_RGBA;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  bool ok = plain && std::fseek(f, 0, SEEK_SET) == 0 && png_image_begin_read_from_stdio(&image, f);
  // An RGB picture that reports alpha has a colour key.
  ok = ok && ((image.format & PNG_FORMAT_FLAG_ALPHA) != 0) == alpha &&
       !(image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) && image.width > 0 && image.height > 0 &&
       image.width <= 16384 && image.height <= 16384;
  std::vector<std::uint8_t> px;
  if (ok) {
    image.format = PNG_FORMAT_RGBA;
    px.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    ok = png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
  }
  png_image_free(&image);
  std::fclose(f);
  if (!ok) return false;
  t.width = static_cast<int>(image.width);
  t.height = static_cast<int>(image.height);
  t.pixels = std::move(px);
  return true;
}

// Decodes a picture file into `t`; false (with the image library's error set)
// when it cannot be read.
bool decode_file(const std::string& path, Texture& t) {
  if (read_rgba_png(path, t)) return true;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return false;
  const bool ok = surface_to_rgba(s, t);
  SDL_FreeSurface(s);
  return ok;
}

std::optional<std::string> resolve(const std::string& file, BaseDir base) {
  namespace fs = std::filesystem;
  std::string dir = base_dir(base);
  auto try_path = [&](const std::string& f) -> std::optional<std::string> {
    fs::path p = fs::path(dir) / f;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
    return std::nullopt;
  };
  if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') return std::nullopt;
  const char* suffix = stage().metrics().image_suffix();
  if (*suffix) {
    auto dot = file.rfind('.');
    std::string hd = dot == std::string::npos ? file + suffix : file.substr(0, dot) + suffix + file.substr(dot);
    if (auto p = try_path(hd)) return p;
  }
  return try_path(file);
}

// A soft colour from the name, a darker border and the base name in small type.
TexturePtr make_placeholder(const std::string& file, int w, int h) {
  w = std::clamp(w, 4, 1024);
  h = std::clamp(h, 4, 1024);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  uint8_t r = 150 + (hash & 0x5f), g = 150 + ((hash >> 8) & 0x5f), b = 150 + ((hash >> 16) & 0x5f);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      bool border = xx < 2 || yy < 2 || xx >= w - 2 || yy >= h - 2;
      uint8_t* p = &px[(static_cast<size_t>(yy) * w + xx) * 4];
      p[0] = border ? r / 2 : r;
      p[1] = border ? g / 2 : g;
      p[2] = border ? b / 2 : b;
      p[3] = 255;
    }
  // The base name, when a font is at hand.
  std::string base = std::filesystem::path(file).stem().string();
  if (TTF_WasInit() || TTF_Init() == 0) {
    static TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10);
    if (font && !base.empty()) {
      SDL_Color ink{40, 40, 40, 255};
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, base.c_str(), ink)) {
        Texture t;
        if (surface_to_rgba(s, t)) {
          int ox = std::max(2, (w - t.width) / 2), oy = std::max(2, (h - t.height) / 2);
          for (int yy = 0; yy < t.height && oy + yy < h - 2; ++yy)
            for (int xx = 0; xx < t.width && ox + xx < w - 2; ++xx) {
              const uint8_t* s4 = &t.pixels[(static_cast<size_t>(yy) * t.width + xx) * 4];
              uint8_t* d = &px[(static_cast<size_t>(oy + yy) * w + ox + xx) * 4];
              float a = s4[3] / 255.0f;
              for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] * (1 - a) + s4[k] * a);
            }
        }
        SDL_FreeSurface(s);
      }
    }
  }
  auto t = make_texture(w, h, std::move(px));
  t->placeholder = true;
  t->file = file;
  return t;
}
}  // namespace

TexturePtr make_texture(int width, int height, std::vector<std::uint8_t> rgba) {
  auto t = new_texture();
  t->width = width;
  t->height = height;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  t->pixels = std::move(rgba);
  return t;
}

TexturePtr make_render_target(int width, int height) {
  auto t = new_texture();
  t->width = std::max(1, width);
  t->height = std::max(1, height);
  t->render_target = true;
  return t;
}

TexturePtr load_texture(const std::string& file, BaseDir base, int want_w, int want_h) {
  std::string key = key_for(file, base);
  if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;
  auto path = resolve(file, base);
  TexturePtr t;
  if (path) {
    Texture decoded;
    if (decode_file(*path, decoded)) {
      t = new_texture();
      t->width = decoded.width;
      t->height = decoded.height;
      t->pixels = std::move(decoded.pixels);
      t->file = file;
      t->base = base;
      g_sources[t->id] = Source{t, *path, false, {}};
      if (path->find("-hd.") != std::string::npos) t->pixel_scale = 2;
      else if (path->find("-xhd.") != std::string::npos) t->pixel_scale = 4;
    } else {
      log::debug("display", "ERROR: cannot decode image '" + file + "': " + IMG_GetError());
    }
  } else {
    log::missing(log::Missing::Picture, file, "display",
                 "WARNING: image '" + file + "' not found, drawing a placeholder (" + std::to_string(want_w) + "x" +
                     std::to_string(want_h) + ")");
  }
  if (!t) t = make_placeholder(file, want_w, want_h);
  g_cache[key] = t;
  return t;
}

bool ensure_pixels(Texture& t) {
  const std::size_t want = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
  if (t.pixels.size() == want) return true;
  auto it = g_sources.find(t.id);
  if (it == g_sources.end()) return false;
  if (it->second.redraw) {
    // Copied first: a redraw may register textures (and rehash the map).
    auto redraw = it->second.redraw;
    if (redraw(t) && t.pixels.size() == want) return true;
    log::debug("display", "ERROR: cannot draw the pixels of texture " + std::to_string(t.id) + " again");
    return false;
  }
  // Decoded again into this texture: what holds it, and its id, stay.
  Texture again;
  if (!decode_file(it->second.path, again) || again.width != t.width || again.height != t.height) {
    log::debug("display", "ERROR: cannot decode image '" + it->second.path + "' again");
    return false;
  }
  t.pixels = std::move(again.pixels);
  return true;
}

bool keep_pixels(Texture& t) {
  if (auto it = g_sources.find(t.id); it != g_sources.end()) it->second.keep = true;
  return ensure_pixels(t);
}

void drop_uploaded_pixels(Texture& t) {
  auto it = g_sources.find(t.id);
  if (it == g_sources.end() || it->second.keep) return;
  std::vector<std::uint8_t>().swap(t.pixels);
}

void set_pixel_redraw(const TexturePtr& t, std::function<bool(Texture&)> redraw) {
  if (!t) return;
  if (!redraw) {
    auto it = g_sources.find(t->id);
    if (it != g_sources.end() && it->second.redraw) g_sources.erase(it);
    return;
  }
  Source& s = g_sources[t->id];
  s.texture = t;
  s.keep = false;
  s.redraw = std::move(redraw);
}

bool texture_file_exists(const std::string& file, BaseDir base) { return resolve(file, base).has_value(); }

void preload_texture(const std::string& file, BaseDir base) { load_texture(file, base); }

void release_texture(const std::string& file, BaseDir base) {
  auto it = g_cache.find(key_for(file, base));
  if (it == g_cache.end()) return;
  it->second->file.clear();
  g_cache.erase(it);
}

void clear_texture_cache() { g_cache.clear(); }

std::size_t trim_texture_cache() {
  return std::erase_if(g_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t texture_cache_size() { return g_cache.size(); }

TextureMemory texture_memory() {
  TextureMemory m;
  for (const auto& w : g_live)
    if (auto t = w.lock()) {
      ++m.count;
      m.bytes += static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
    }
  return m;
}
std::size_t texture_memory_bytes() { return texture_memory().bytes; }

void set_base_dir(BaseDir base, const std::string& directory) { g_dirs[base] = directory; }

std::string base_dir(BaseDir base) {
  if (auto it = g_dirs.find(base); it != g_dirs.end()) return it->second;
  if (base == BaseDir::Resource) {
    const char* env = std::getenv("POMSI_ASSETS");
    return env && *env ? env : "assets";
  }
  return ".";
}

bool save_jpg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SaveJPG(s, path.c_str(), 90) == 0;
  SDL_FreeSurface(s);
  if (!ok) log::debug("display", "ERROR: could not write " + path + ": " + SDL_GetError());
  return ok;
}

bool save_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const int open_error = errno;
  FileSink sink{f};
  SDL_RWops* rw = f ? SDL_AllocRW() : nullptr;
  int rc = -1;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
      std::FILE* file = static_cast<FileSink*>(ops->hidden.unknown.data1)->file;
      const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
      return std::fseek(file, static_cast<long>(offset), from) == 0 ? std::ftell(file) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
      auto* out = static_cast<FileSink*>(ops->hidden.unknown.data1);
      errno = 0;
      const size_t done = out->error ? 0 : std::fwrite(data, size, count, out->file);
      if (done != count && !out->error) out->error = errno ? errno : EIO;
      return done;
    };
    rw->close = [](SDL_RWops* ops) -> int {
      SDL_FreeRW(ops);
      return 0;
    };
    rw->hidden.unknown.data1 = &sink;
    rc = IMG_SavePNG_RW(s, rw, 1);
  }
  SDL_FreeSurface(s);
  // Written straight to the file, the picture needs no second screen-sized
  // buffer; the image library does not report a failed write or close, so
  // the sink and the closing here see every error.
  bool ok = f && rc == 0 && !sink.error;
  std::string why = !f ? std::strerror(open_error) : sink.error ? std::strerror(sink.error) : "";
  const bool encoded = !f || sink.error || rc == 0;
  if (ok && std::fflush(f) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (f && std::fclose(f) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    // No empty or cut picture is left behind where one was asked for.
    std::error_code ec;
    if (f && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    if (encoded) log::debug("display", "ERROR: cannot write PNG '" + path + "': " + why);
    else log::debug("display", "ERROR: cannot encode PNG '" + path + "': " + IMG_GetError());
  }
  return ok;
}

}  // namespace platform::display
