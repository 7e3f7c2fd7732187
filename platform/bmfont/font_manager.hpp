#pragma once
// Named bitmap fonts: glyph atlases made from the system's TrueType fonts at
// a fixed native size, a glyph at a time when first asked for, and kept in
// the caches folder ("bmfonts/") so a later run loads them instead. A text
// drawn at `size` scales the native glyphs by size / kNativeSize.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/texture.hpp"

namespace platform::bmfont {

inline constexpr int kNativeSize = 48;    // pixel size the atlases are drawn at
inline constexpr int kDefaultLineHeight = 67;  // native pixels, until configured
inline constexpr const char* kDefaultFont = "SourceSans";

struct Glyph {
  char32_t code = 0;
  int page = 0;               // atlas page
  int x = 0, y = 0, w = 0, h = 0;  // rectangle on the page in pixels (w or h 0: nothing to draw)
  float ox = 0, oy = 0;       // offset of that rectangle from the pen at the line's top
  float advance = 0;          // width of the character
  bool missing = false;       // the font lacks it: this is the missing-glyph mark
};

class Font;
using FontPtr = std::shared_ptr<Font>;

class Font {
 public:
  // Draws from face `face` of the TrueType file; `outline` in native pixels.
  Font(std::string name, std::string file, long face, int outline);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool outline() const { return outline_ > 0; }
  int line_height() const { return line_height_; }  // native pixels
  // Height of the glyphs' box (ascent to descent); lines centre it.
  int font_height() const { return font_height_; }
  // The glyph of a code point, made when first asked for. A character the
  // font lacks (and utf8::kInvalid) gives the missing-glyph mark.
  const Glyph& glyph(char32_t code);
  const display::TexturePtr& page(int index) const { return pages_[static_cast<std::size_t>(index)].texture; }
  std::size_t page_count() const { return pages_.size(); }
  std::size_t glyph_count() const { return glyphs_.size(); }
  // Whether the TrueType source draws the code point.
  bool provides(char32_t code);
  void set_line_height(int native_px) { line_height_ = native_px; }
  // Loads the cached atlas, or makes the base characters and writes them.
  void prepare();
  // Writes the atlas when it gained glyphs since it was last written.
  bool write_cache();

 private:
  struct Page {
    display::TexturePtr texture;
    int pen_x = 0, pen_y = 0, row_h = 0;  // shelf packer
  };
  struct Source {
    std::string file;
    long face = 0;
  };
  std::string name_;
  Source source_;
  int outline_ = 0;  // outline width in native pixels
  int line_height_ = kDefaultLineHeight;
  void* ttf_ = nullptr;         // TTF_Font, opened on demand
  void* ttf_outline_ = nullptr;
  bool ttf_failed_ = false;
  int font_height_ = kNativeSize;  // native pixels from ascent to descent
  std::string cache_key_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  bool dirty_ = false;  // glyphs added since the cache was written
  bool open_ttf();
  // Draw a new glyph onto the page, or with `redraw` the one placed there
  // again (a page that let its pixels go).
  Glyph make_glyph(char32_t code, const Glyph* redraw = nullptr);
  Glyph make_missing_mark(const Glyph* redraw = nullptr);
  std::vector<std::uint8_t> blank_page() const;
  bool redraw_page(std::size_t index, display::Texture& t);
  // Pages drop their pixels once uploaded and are drawn again when wanted.
  void let_page_go(std::size_t index);
  void forget_pages();
  bool place(int w, int h, int& page, int& x, int& y);
  bool load_cache();
  bool save_cache();
};

// The font of that name. An unknown name gives "SourceSans" and one debug
// line for that name; an empty name gives "SourceSans" quietly.
FontPtr get_font(const std::string& name);
// The names the manager knows, in no set order.
std::vector<std::string> font_names();
// Whether the name is one of them.
bool has_font(const std::string& name);

// Texts are read as UTF-8; the game says so at start-up. Any other name is
// refused with a debug line (the manager keeps reading UTF-8).
bool set_encoding(const std::string& name);
const std::string& encoding();

// What the game sets at start-up: the line height of each font in native
// pixels, and the cut that BitmapText::crop() applies (its character widths
// come with it).
using CharWidth = std::function<double(std::string_view character)>;
struct Config {
  std::function<int(std::string_view font_name)> line_height;
  std::function<std::string(std::string_view text, double width, const CharWidth& char_width)> crop;
};
void configure(Config config);
const Config& config();
bool configured();

// Set when a text asked for a character that its font lacks; the font test
// screen reads and clears it.
bool missing_glyph_flag();
void set_missing_glyph_flag(bool on);

// Writes the atlases that gained glyphs since they were last written, once
// no font has gained one for 2 s (at once with `force`); a write that failed
// waits for the next new glyph. The main loop calls it every frame with the
// frame clock.
void flush_caches(double now_ms, bool force = false);
// Forgets every loaded font and the configuration (tests).
void reset();

}  // namespace platform::bmfont
