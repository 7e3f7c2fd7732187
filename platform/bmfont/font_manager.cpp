/*
 * Draws characters from TrueType faces into atlas pages of 1024 by 1024 pixels and keeps the
 * finished atlases in the caches folder, as a JSON index and a PNG for each page. get_font() makes
 * a font once per name; its prepare() loads the cached atlas or draws the common characters, and
 * glyph() adds others on first request. A page may let its pixels go, and a callback then repaints
 * it from the glyph table, so the drawing functions either place a new glyph or repaint a recorded
 * one. flush_caches() later writes the atlases that gained glyphs.
 */
#include "platform/bmfont/font_manager.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/display/texture_pixels.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/text/utf8.hpp"
#include "platform/text/json.hpp"

namespace platform::bmfont {
namespace {

constexpr int kPageSize = 1024;
constexpr int kPad = 2;  // empty pixels between glyphs, so filtering never bleeds
constexpr int kOutline = 3;
// Part of each font's cache key: raising it makes the atlases already on disk out of date. That is
// needed when the way glyphs are drawn or the layout of the index changes.
constexpr int kCacheVersion = 1;
constexpr const char* kCacheDir = "bmfonts";

const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const char* kNotoCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Faces of the Noto CJK collections.
constexpr long kFaceJapanese = 0, kFaceKorean = 1, kFaceChinese = 2;

struct FontSource {
  const char* file;
  long face;
  bool outline;
};

// The named fonts and the TrueType faces they are drawn from. The Latin
// font covers Latin, Greek and Cyrillic; the CJK ones cover their scripts and
// Latin too. The language names of the language menus are in every script,
// so their font is the widest one.
const std::map<std::string, FontSource, std::less<>>& font_sources() {
  static const std::map<std::string, FontSource, std::less<>> s{
      {"SourceSans", {kDejaVuBold, 0, false}},
      {"open_sans_regular_64", {kDejaVuRegular, 0, false}},
      {"SourceHanSans_outline", {kNotoCjkBold, kFaceJapanese, true}},
      {"chinese_48", {kNotoCjkRegular, kFaceChinese, false}},
      {"chinese_48_outline", {kNotoCjkBold, kFaceChinese, true}},
      {"japanese_48_outline", {kNotoCjkBold, kFaceJapanese, true}},
      {"korean_48_outline", {kNotoCjkBold, kFaceKorean, true}},
  };
  return s;
}

// State shared by the fonts and the free functions at the end. seen_glyphs and quiet_since time
// the writes of flush_caches(); tried_glyphs keeps a failed write from being repeated while
// nothing has changed.
struct Registry {
  std::map<std::string, FontPtr, std::less<>> fonts;
  std::set<std::string, std::less<>> warned;  // unknown names already reported
  Config config;
  std::string encoding = "UTF-8";
  bool configured = false;
  bool missing_flag = false;
  std::size_t seen_glyphs = 0;
  double quiet_since = 0;
  std::size_t tried_glyphs = 0;  // the glyph count at the last write
};
Registry& reg() {
  static Registry r;
  return r;
}

void font_debug(const std::string& message) { log::debug("BMFONT", message); }

TTF_Font* ttf(void* p) { return static_cast<TTF_Font*>(p); }

// RGBA32 copy of a rendered surface.
struct Rgba {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
};
// A cached atlas page, read by libpng's own reader, which keeps what is wrong
// with a damaged file in `why` instead of printing it.
Rgba read_page(const std::string& path, std::string& why) {
  Rgba out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // The size is checked before the buffer is made, so a damaged header cannot ask for a huge
  // allocation.
  if (png_image_begin_read_from_file(&image, path.c_str()) && image.width == static_cast<png_uint_32>(kPageSize) && image.height == static_cast<png_uint_32>(kPageSize)) {
    image.format = PNG_FORMAT_RGBA;
    out.px.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
      out.w = static_cast<int>(image.width);
      out.h = static_cast<int>(image.height);
    }
  }
  // A page that was read is told by w being set, not by an empty reason: libpng may leave a
  // warning here although it delivered the pixels.
  why = image.warning_or_error ? image.message : out.w ? "" : "not a page of the atlas's size";
  png_image_free(&image);
  if (!out.w) out.px.clear();
  return out;
}

// Takes over the surface and frees it, also when the conversion fails. A null surface, as from a
// failed render, gives an empty image with w 0.
Rgba to_rgba(SDL_Surface* s) {
  Rgba out;
  if (!s) return out;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return out;
  out.w = c->w;
  out.h = c->h;
  out.px.resize(static_cast<std::size_t>(c->w) * c->h * 4);
  // Row by row, because a surface's pitch may be wider than its pixels.
  for (int row = 0; row < c->h; ++row)
    std::memcpy(out.px.data() + static_cast<std::size_t>(row) * c->w * 4,
                static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(row) * c->pitch,
                static_cast<std::size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return out;
}

// Source-over of `top` onto `dst` at (dx, dy), both straight alpha.
void blend_onto(Rgba& dst, const Rgba& top, int dx, int dy) {
  for (int y = 0; y < top.h; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= dst.h) continue;
    for (int x = 0; x < top.w; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= dst.w) continue;
      const std::uint8_t* s = &top.px[(static_cast<std::size_t>(y) * top.w + x) * 4];
      std::uint8_t* d = &dst.px[(static_cast<std::size_t>(ty) * dst.w + tx) * 4];
      float sa = s[3] / 255.0f, da = d[3] / 255.0f;
      // White at alpha 128 over opaque black: sa is 0.502, oa is 1, and the colour becomes 255 *
      // 0.502 = 128. Dividing by oa undoes the weighting by alpha, and the check below keeps that
      // from dividing by 0.
      float oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::lround((s[k] * sa + d[k] * da * (1 - sa)) / oa));
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
  }
}

std::string source_stamp(const std::string& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // A file that cannot be measured still gets a stamp, so the cache key changes once the file
  // appears.
  if (ec) return "absent";
  auto time = std::filesystem::last_write_time(file, ec);
  return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

}  // namespace

// ---------------------------------------------------------------- Font

void Font::forget_pages() {
  // The callbacks hold this font's address and a page index, while a texture may still be held by
  // an image. They have to be cleared before the font goes or pages_ is replaced.
  for (const Page& p : pages_) display::set_pixel_redraw(p.texture, {});
}

Font::~Font() {
  forget_pages();
  // Once SDL_ttf has been shut down, its fonts must not be closed any more.
  if (!TTF_WasInit()) return;
  if (ttf_) TTF_CloseFont(ttf(ttf_));
  if (ttf_outline_) TTF_CloseFont(ttf(ttf_outline_));
}

// Opens the face on first need. A failure is remembered, so it is logged once and later calls
// answer false at once.
bool Font::open_ttf() {
  if (ttf_) return true;
  if (ttf_failed_) return false;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    ttf_failed_ = true;
    font_debug(std::string("ERROR: TrueType fonts unavailable: ") + TTF_GetError());
    return false;
  }
  TTF_Font* f = TTF_OpenFontIndex(source_.file.c_str(), kNativeSize, source_.face);
  if (!f) {
    ttf_failed_ = true;
    font_debug("ERROR: cannot open '" + source_.file + "' for font '" + name_ + "': every character draws as the mark");
    return false;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  ttf_ = f;
  if (outline_ > 0) {
    // A second handle on the same face, because the outline is a setting of the handle: the fill
    // is drawn without it, the ring with it.
    TTF_Font* o = TTF_OpenFontIndex(source_.file.c_str(), kNativeSize, source_.face);
    if (o) {
      TTF_SetFontHinting(o, TTF_HINTING_LIGHT);
      TTF_SetFontOutline(o, outline_);
    }
    ttf_outline_ = o;
  }
  return true;
}

bool Font::provides(char32_t code) {
  if (code == text::utf8::kInvalid) return false;
  if (!open_ttf()) return false;
  return TTF_GlyphIsProvided32(ttf(ttf_), static_cast<Uint32>(code)) != 0;
}

// Packs glyphs in rows on the last page, each row as tall as its tallest glyph; earlier pages are
// not searched for gaps. Answers false and leaves the outputs alone for a glyph above 1020 pixels
// on a side, which no page could hold with its padding.
bool Font::place(int w, int h, int& page, int& x, int& y) {
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  // The test also moves the pen: with pen_x 1000, a glyph 30 wide needs 1032, so a new row starts
  // at x 2 below the current one. True means that the height does not fit either and a new page is
  // due.
  if (pages_.empty() || [&] {
        Page& p = pages_.back();
        if (p.pen_x + w + kPad > kPageSize) {
          p.pen_x = kPad;
          p.pen_y += p.row_h + kPad;
          p.row_h = 0;
        }
        return p.pen_y + h + kPad > kPageSize;
      }()) {
    Page p;
    p.texture = display::make_texture(kPageSize, kPageSize, blank_page());
    p.pen_x = p.pen_y = kPad;
    pages_.push_back(std::move(p));
    // Comes after the push, as the page is looked up in pages_ by its index.
    let_page_go(pages_.size() - 1);
  }
  Page& p = pages_.back();
  page = static_cast<int>(pages_.size()) - 1;
  x = p.pen_x;
  y = p.pen_y;
  p.pen_x += w + kPad;
  p.row_h = std::max(p.row_h, h);
  return true;
}

namespace {
// Into a page whose pixels are there (a redraw) or are brought back first.
void copy_into(display::Texture& t, const Rgba& img, int sx, int sy, int w, int h, int dx, int dy, bool redraw) {
  // A redraw runs inside the callback that is bringing the pixels back, so it must not ask for
  // them again; it writes straight into the buffer redraw_page() has filled.
  if (!redraw && !display::ensure_pixels(t)) return;
  for (int row = 0; row < h; ++row)
    std::memcpy(&t.pixels[(static_cast<std::size_t>(dy + row) * t.width + dx) * 4],
                &img.px[(static_cast<std::size_t>(sy + row) * img.w + sx) * 4], static_cast<std::size_t>(w) * 4);
  if (!redraw) t.touch();
}
}  // namespace

// Draws the mark and places it or, given an existing glyph, paints it again at that glyph's place.
// ttf_ may be null here, as the mark is what a font without its file shows; the ascent then falls
// back to four fifths of kNativeSize.
Glyph Font::make_missing_mark(const Glyph* redraw) {
  // A hollow box standing on the baseline, as tall as a capital.
  int ascent = ttf_ ? TTF_FontAscent(ttf(ttf_)) : kNativeSize * 4 / 5;
  int bw = kNativeSize * 9 / 20, bh = ascent * 3 / 4, stroke = 3;
  int o = outline_;
  Rgba img;
  img.w = bw + 2 * o;
  img.h = bh + 2 * o;
  img.px.assign(static_cast<std::size_t>(img.w) * img.h * 4, 0);
  auto put = [&](int x, int y, std::uint8_t v) {
    std::uint8_t* p = &img.px[(static_cast<std::size_t>(y) * img.w + x) * 4];
    p[0] = p[1] = p[2] = v;
    p[3] = 255;
  };
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      int ix = x - o, iy = y - o;
      bool ring = ix >= 0 && iy >= 0 && ix < bw && iy < bh &&
                  (ix < stroke || iy < stroke || ix >= bw - stroke || iy >= bh - stroke);
      // Within the outline's reach of a wall. With stroke 3 and outline 3 the left wall's band
      // runs from ix -3 to 5; columns 0 to 2 are the white wall, which is tested first, and the
      // rest turns black.
      bool near_ring = o > 0 && ((ix >= -o && ix < stroke + o) || (iy >= -o && iy < stroke + o) ||
                                 (ix >= bw - stroke - o && ix < bw + o) || (iy >= bh - stroke - o && iy < bh + o));
      if (ring) put(x, y, 255);
      else if (near_ring) put(x, y, 0);
    }
  if (redraw) {
    // Limited to the recorded size, so a redraw cannot spill into neighbouring glyphs.
    copy_into(*pages_[static_cast<std::size_t>(redraw->page)].texture, img, 0, 0, std::min(img.w, redraw->w),
              std::min(img.h, redraw->h), redraw->x, redraw->y, true);
    return *redraw;
  }
  Glyph g;
  g.missing = true;
  if (place(img.w, img.h, g.page, g.x, g.y)) {
    g.w = img.w;
    g.h = img.h;
    copy_into(*pages_[static_cast<std::size_t>(g.page)].texture, img, 0, 0, img.w, img.h, g.x, g.y, false);
  }
  // Leaves three pixels of room on either side of the box. The top offset below puts the box's
  // lower edge at oy + o + bh = ascent, which is the baseline.
  g.ox = 3.0f - o;
  g.oy = static_cast<float>(ascent - bh - o);
  g.advance = static_cast<float>(bw + 6 + o);
  return g;
}

// Needs ttf_ open, which provides() or redraw_page() has seen to. Without redraw it places a new
// glyph and returns its record; with it, only pixels are painted and the record comes back
// unchanged, so texts already laid out stay right.
Glyph Font::make_glyph(char32_t code, const Glyph* redraw) {
  Glyph g;
  g.code = code;
  TTF_Font* f = ttf(ttf_);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  TTF_GlyphMetrics32(f, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &adv);
  g.advance = static_cast<float>(adv + outline_);
  SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  Rgba fill = to_rgba(TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(code), white));
  if (fill.w == 0) return g;  // nothing to draw (a space)
  Rgba img = fill;
  // The rendered surface starts at the pen, or left of it for glyphs that
  // reach back; its top row is the font's ascent.
  float origin_x = static_cast<float>(std::min(0, minx)), origin_y = 0;
  if (outline_ > 0 && ttf_outline_) {
    Rgba ring = to_rgba(TTF_RenderGlyph32_Blended(ttf(ttf_outline_), static_cast<Uint32>(code), black));
    if (ring.w > 0) {
      img = ring;
      img.w = std::max(ring.w, fill.w + outline_);
      img.h = std::max(ring.h, fill.h + outline_);
      img.px.assign(static_cast<std::size_t>(img.w) * img.h * 4, 0);
      blend_onto(img, ring, 0, 0);
      // The fill sits inside the ring by the outline's width and the origin moves back by the same
      // amount, so the letter itself stays where it would be without an outline.
      blend_onto(img, fill, outline_, outline_);
      origin_x -= outline_;
      origin_y -= outline_;
    }
  }
  // Keep only the inked rectangle.
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  // Trimming saves atlas room, and the cut margins come back through x0 and y0 in the offsets. If
  // x1 is still -1 afterwards, no pixel has any alpha and the glyph keeps just its advance.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.px[(static_cast<std::size_t>(y) * img.w + x) * 4 + 3]) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return g;
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (redraw) {
    copy_into(*pages_[static_cast<std::size_t>(redraw->page)].texture, img, x0, y0, std::min(w, redraw->w),
              std::min(h, redraw->h), redraw->x, redraw->y, true);
    return *redraw;
  }
  if (!place(w, h, g.page, g.x, g.y)) return g;
  g.w = w;
  g.h = h;
  // With minx 0, an outline of 3 and ink from column 1 on, ox is -3 + 1 = -2.
  g.ox = origin_x + x0;
  g.oy = origin_y + y0;
  copy_into(*pages_[static_cast<std::size_t>(g.page)].texture, img, x0, y0, w, h, g.x, g.y, false);
  return g;
}

std::vector<std::uint8_t> Font::blank_page() const {
  // Plain glyphs are white: transparent white around them keeps filtered
  // edges from darkening. Outlined glyphs end in black.
  std::uint8_t grey = outline_ > 0 ? 0 : 255;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = grey;
  return px;
}

bool Font::redraw_page(std::size_t index, display::Texture& t) {
  if (!open_ttf()) return false;
  // Set before the loop, since the glyph functions copy into this texture through pages_ and
  // expect a buffer of full size. They add nothing to glyphs_ while redrawing, so the loop over it
  // is not upset.
  t.pixels = blank_page();
  // Missing characters share one drawn box, so painting it once is enough.
  bool mark = false;
  for (const auto& [code, g] : glyphs_) {
    if (g.page != static_cast<int>(index) || g.w <= 0 || g.h <= 0) continue;
    if (!g.missing) make_glyph(code, &g);
    else if (!mark) make_missing_mark(&g);
    mark = mark || g.missing;
  }
  return true;
}

void Font::let_page_go(std::size_t index) {
  // Drawn again from the glyphs when wanted; only a font that draws them
  // from its TrueType source can.
  if (!ttf_) return;
  display::set_pixel_redraw(pages_[index].texture,
                            [this, index](display::Texture& t) { return redraw_page(index, t); });
}

// Draws the character into the atlas on first request and answers from the table afterwards. The
// reference survives later insertions, as unordered_map does not move its elements, but not a
// clearing of the table by prepare().
const Glyph& Font::glyph(char32_t code) {
  if (code == '\t') code = ' ';
  if (auto it = glyphs_.find(code); it != glyphs_.end()) return it->second;
  dirty_ = true;
  if (!provides(code) || code < 32) {
    // The mark is stored under code 0 and copied for each missing character with just the code
    // changed, so many of them cost one place in the atlas. Control characters below 32 end here
    // too, apart from the tab, which has become a space.
    auto mark = glyphs_.find(0);
    if (mark == glyphs_.end()) mark = glyphs_.emplace(0, make_missing_mark()).first;
    Glyph g = mark->second;
    g.code = code;
    return glyphs_.emplace(code, g).first->second;
  }
  return glyphs_.emplace(code, make_glyph(code)).first->second;
}

// ---------------------------------------------------------------- cache

bool Font::load_cache() {
  using nlohmann::json;
  // Pages and glyphs are read into locals and handed to the font after the last check, so a false
  // return leaves the font as it was.
  const std::string index = std::string(kCacheDir) + "/" + name_ + ".json";
  if (!fs::exists(index, fs::Folder::Caches)) return false;
  // A damaged cache file is named in one line and the atlas made again over it.
  auto damaged = [&](const std::string& file, const std::string& why) {
    font_debug("WARNING: the cached atlas file " + file + " is damaged (" + why + "); font '" + name_ +
               "' makes its atlas again");
    return false;
  };
  // Bounded as every reader of the player's folders is: the size is checked before a byte is read.
  auto attr = fs::attributes(index, fs::Folder::Caches);
  if (attr && attr->size > platform::text::kMaxJsonBytes)
    return damaged(index, "larger than " + std::to_string(platform::text::kMaxJsonBytes >> 20) + " MB");
  auto text = fs::read_file(index, fs::Folder::Caches);
  if (!text) return damaged(index, "unreadable");
  const std::optional<json> parsed = platform::text::parse_json(*text);
  if (!parsed) return damaged(index, "not JSON");
  const json& j = *parsed;
  if (!j.is_object()) return damaged(index, "not an object");
  if (j.value("key", json()) != json(cache_key_)) {
    font_debug("font '" + name_ + "': cached atlas is out of date, making it again");
    return false;
  }
  auto whole_numbers = [](const json& a, std::size_t n) {
    if (!a.is_array() || a.size() != n) return false;
    for (const json& v : a)
      if (!v.is_number_integer()) return false;
    return true;
  };
  std::vector<Page> pages;
  const json jp = j.value("pages", json::array());
  if (!jp.is_array()) return damaged(index, "pages is not a list");
  for (std::size_t i = 0; i < jp.size(); ++i) {
    if (!whole_numbers(jp[i], 3)) return damaged(index, "page " + std::to_string(i) + " is not three whole numbers");
    const std::string page = std::string(kCacheDir) + "/" + name_ + "_" + std::to_string(i) + ".png";
    auto path = fs::path_for(page, fs::Folder::Caches);
    std::string why = "no path";
    Rgba img = path ? read_page(path->string(), why) : Rgba{};
    if (img.w != kPageSize || img.h != kPageSize) return damaged(page, why);
    Page p;
    p.texture = display::make_texture(kPageSize, kPageSize, std::move(img.px));
    // Where packing stopped on this page: without the pen and the row height, new glyphs would be
    // drawn over cached ones.
    p.pen_x = jp[i][0].get<int>();
    p.pen_y = jp[i][1].get<int>();
    p.row_h = jp[i][2].get<int>();
    pages.push_back(std::move(p));
  }
  std::unordered_map<char32_t, Glyph> glyphs;
  const json jg = j.value("glyphs", json::array());
  if (!jg.is_array()) return damaged(index, "glyphs is not a list");
  for (const json& e : jg) {
    // Ten values in the order save_cache() writes them: code, page, x, y, w, h, ox, oy, advance,
    // missing. A change to this list has to be made in both places.
    const bool fits = e.is_array() && e.size() == 10 && e[0].is_number_unsigned() && e[1].is_number_integer() &&
                      e[2].is_number_integer() && e[3].is_number_integer() && e[4].is_number_integer() &&
                      e[5].is_number_integer() && e[6].is_number() && e[7].is_number() && e[8].is_number() &&
                      e[9].is_boolean();
    if (!fits) return damaged(index, "a glyph of another form");
    Glyph g;
    g.code = e[0].get<char32_t>();
    g.page = e[1].get<int>();
    g.x = e[2].get<int>();
    g.y = e[3].get<int>();
    g.w = e[4].get<int>();
    g.h = e[5].get<int>();
    g.ox = e[6].get<float>();
    g.oy = e[7].get<float>();
    g.advance = e[8].get<float>();
    g.missing = e[9].get<bool>();
    // The page number later serves as an index into pages_, so it is checked once here.
    if (g.page < 0 || static_cast<std::size_t>(g.page) >= pages.size()) return damaged(index, "a glyph on no page");
    glyphs[g.code] = g;
  }
  forget_pages();
  pages_ = std::move(pages);
  glyphs_ = std::move(glyphs);
  // Comes after the move, as the callbacks look their page up in pages_.
  for (std::size_t i = 0; i < pages_.size(); ++i) let_page_go(i);
  return true;
}

bool Font::save_cache() {
  using nlohmann::json;
  if (!fs::make_dirs(kCacheDir, fs::Folder::Caches)) return false;
  json pages = json::array();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Page& p = pages_[i];
    auto path = fs::path_for(std::string(kCacheDir) + "/" + name_ + "_" + std::to_string(i) + ".png", fs::Folder::Caches);
    // Written aside and renamed, so a reader never meets half a page.
    std::string part = path ? path->string() + ".part" + std::to_string(getpid()) : std::string();
    std::error_code ec;
    // A page that let its pixels go after its upload has them drawn for this.
    const bool had = p.texture->pixels.size() == static_cast<std::size_t>(kPageSize) * kPageSize * 4;
    const bool saved = path && display::ensure_pixels(*p.texture) &&
                       display::save_png(part, kPageSize, kPageSize, p.texture->pixels);
    if (!had) display::drop_uploaded_pixels(*p.texture);
    // rename() reports through ec, so the comma runs it and then tests the code; it is reached
    // only when the part file was saved.
    if (!saved || (std::filesystem::rename(part, *path, ec), ec)) {
      std::filesystem::remove(part, ec);
      font_debug("WARNING: cannot write the atlas of font '" + name_ + "' to the caches folder");
      // dirty_ is still set here, so a later write_cache() tries again.
      return false;
    }
    pages.push_back({p.pen_x, p.pen_y, p.row_h});
  }
  json glyphs = json::array();
  for (const auto& [code, g] : glyphs_)
    glyphs.push_back({g.code, g.page, g.x, g.y, g.w, g.h, g.ox, g.oy, g.advance, g.missing});
  json j{{"key", cache_key_}, {"pages", pages}, {"glyphs", glyphs}};
  dirty_ = false;
  // The index goes last, when the pages it lists are in place.
  return fs::write_file(std::string(kCacheDir) + "/" + name_ + ".json", fs::Folder::Caches, j.dump());
}

// ---------------------------------------------------------------- manager

Font::Font(std::string name, std::string file, long face, int outline)
    : name_(std::move(name)), source_{std::move(file), face}, outline_(outline) {
  // Holds what the pixels depend on: the version, the file and face, the file's size and time, the
  // native size and the outline. load_cache() compares it whole, so a replaced font file leads to
  // a new atlas.
  cache_key_ = std::to_string(kCacheVersion) + "|" + source_.file + "#" + std::to_string(face) + "|" +
               source_stamp(source_.file) + "|" + std::to_string(kNativeSize) + "|" + std::to_string(outline);
}

bool Font::write_cache() { return dirty_ ? save_cache() : true; }

void Font::prepare() {
  // The face is opened even when a cached atlas will serve: the height is not stored in the index,
  // and load_cache() can register page redraws only while ttf_ is open.
  if (open_ttf()) font_height_ = TTF_FontHeight(ttf(ttf_)) + 2 * outline_;
  if (load_cache()) return;
  glyphs_.clear();
  forget_pages();
  pages_.clear();
  // Latin-1 and Latin Extended-A up front: most texts need nothing more.
  for (char32_t c = 32; c < 127; ++c) glyph(c);
  // Codes 127 to 159 are controls and left out. From 160 on the face is asked first, so characters
  // it lacks do not fill the table with marks.
  for (char32_t c = 160; c < 384; ++c)
    if (provides(c)) glyph(c);
  glyph(0x2026);  // the ellipsis of cut texts
  save_cache();
}

// Makes a font once per name and shares it. An unknown name is answered by a second call with
// kDefaultFont, which ends only because that name is in font_sources(). The result is not stored
// under the unknown name, and the font's name() tells what is really drawn.
FontPtr get_font(const std::string& name) {
  Registry& r = reg();
  if (auto it = r.fonts.find(name); it != r.fonts.end()) return it->second;
  auto source = font_sources().find(name);
  if (source == font_sources().end()) {
    if (!name.empty() && r.warned.insert(name).second)
      font_debug("WARNING: unknown bitmap font '" + name + "', drawing in " + kDefaultFont);
    return get_font(kDefaultFont);
  }
  std::string file = source->second.file;
  if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) {
    font_debug("WARNING: font '" + name + "' wants " + file + ", which is not installed; drawing it from " + kDejaVuBold);
    file = kDejaVuBold;
  }
  // The face number counts within a Noto collection, so the replacement file is opened at face 0
  // instead.
  auto font = std::make_shared<Font>(name, file, file == kDejaVuBold ? 0 : source->second.face,
                                     source->second.outline ? kOutline : 0);
  // Fonts made after configure() get their line height here; those made earlier get it in
  // configure() itself.
  if (r.configured && r.config.line_height) font->set_line_height(r.config.line_height(name));
  font->prepare();
  r.fonts[name] = font;
  return font;
}

std::vector<std::string> font_names() {
  std::vector<std::string> out;
  for (const auto& [name, source] : font_sources()) out.push_back(name);
  return out;
}

bool has_font(const std::string& name) { return font_sources().count(name) > 0; }

bool set_encoding(const std::string& name) {
  if (name == "UTF-8" || name == "utf8" || name == "utf-8") {
    reg().encoding = "UTF-8";
    return true;
  }
  font_debug("ERROR: encoding '" + name + "' is not supported; texts are read as UTF-8");
  return false;
}

const std::string& encoding() { return reg().encoding; }

void configure(Config config) {
  Registry& r = reg();
  r.config = std::move(config);
  r.configured = true;
  for (auto& [name, font] : r.fonts)
    font->set_line_height(r.config.line_height ? r.config.line_height(name) : kDefaultLineHeight);
}

const Config& config() { return reg().config; }
bool configured() { return reg().configured; }

bool missing_glyph_flag() { return reg().missing_flag; }
void set_missing_glyph_flag(bool on) { reg().missing_flag = on; }

// If the glyph total grows from 300 to 310 at 5100 ms, nothing is written until 7100 ms, and a
// further gain starts the wait again. force skips both checks, yet write_cache() still leaves
// unchanged fonts alone.
void flush_caches(double now_ms, bool force) {
  Registry& r = reg();
  // Written once the fonts have gained nothing for a while, so a screen
  // that brings many new characters is not held up by a write per frame.
  std::size_t glyphs = 0;
  for (auto& [name, font] : r.fonts) glyphs += font->glyph_count();
  if (glyphs != r.seen_glyphs) {
    r.seen_glyphs = glyphs;
    r.quiet_since = now_ms;
  }
  if (!force && now_ms - r.quiet_since < 2000) return;
  // A write that failed (a full or read-only disk) is tried again only once
  // a font gains glyphs, not on every frame.
  if (!force && glyphs == r.tried_glyphs) return;
  r.tried_glyphs = glyphs;
  for (auto& [name, font] : r.fonts) font->write_cache();
}

// Empties the registry, not the caches on disk. A text that holds a FontPtr keeps its old font
// alive, while the next get_font() makes a new one.
void reset() {
  Registry& r = reg();
  r.fonts.clear();
  r.warned.clear();
  r.config = {};
  r.encoding = "UTF-8";
  r.configured = false;
  r.missing_flag = false;
  r.seen_glyphs = 0;
  r.quiet_since = 0;
  r.tried_glyphs = 0;
}

}  // namespace platform::bmfont
