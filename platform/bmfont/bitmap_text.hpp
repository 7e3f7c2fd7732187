#pragma once
// A text in a named bitmap font: UTF-8 with line breaks, drawn as one quad a
// character from the font's atlas, so a whole text is one draw batch. Each
// character can be read (its image and width) and moved, turned, scaled or
// faded on its own. The node's tint colours every character; `greyscale`
// turns them grey.
#include <memory>
#include <string>
#include <vector>

#include "platform/bmfont/font_manager.hpp"
#include "platform/display/node.hpp"

namespace platform::display {
class Image;
}

namespace platform::bmfont {

struct Char {
  std::string text;   // the character's UTF-8 bytes
  char32_t code = 0;  // utf8::kInvalid for a byte that starts no character
  Glyph glyph;
  int line = 0;       // from 0
  float x = 0, y = 0; // pen position in the text: left of the character, top of its line (points)
  float width = 0;    // advance in points
  // Set by whoever animates the character; drawn around its centre.
  float dx = 0, dy = 0, xScale = 1, yScale = 1, rotation = 0, alpha = 1;
  bool isVisible = true;
};

class BitmapText : public display::Node {
 public:
  BitmapText(std::string text, std::string font, float size);

  void set_text(std::string text);
  const std::string& text() const { return text_; }
  // An unknown font draws in "SourceSans" (font() then says so).
  void set_font(const std::string& font);
  const std::string& font() const { return font_; }
  // Sizes of 0 or less (or not a number) are refused with a debug line.
  bool set_size(float size);
  float size() const { return size_; }
  // Lines within the text's width: "left", "center" or "right".
  void set_align(const std::string& align);
  const std::string& align() const { return align_; }
  bool greyscale = false;

  // Points; a text of n lines is n line heights high.
  float width() const override;
  float height() const override;
  void set_width(float) override {}
  void set_height(float) override {}
  // One line's height in points at this size.
  float line_height() const;

  // Characters in order, line breaks left out.
  std::vector<Char>& chars() { return chars_; }
  const std::vector<Char>& chars() const { return chars_; }
  std::size_t num_chars() const { return chars_.size(); }
  // A new image of character i (from 0) at its size in points, tinted like
  // the text; nullptr when i is out of range or the character draws nothing.
  std::shared_ptr<display::Image> char_image(std::size_t i) const;

  // Cuts the text to `width` points as the game configured (see Config);
  // false and a debug line before the game has configured the manager.
  bool crop(double width);

  bool own_bounds(display::Bounds& out) const override;
  void draw_self(display::DrawList& list, const display::Matrix& world, float alpha) const override;

 private:
  std::string text_, font_, align_ = "left";
  FontPtr face_;
  float size_ = 16;
  float w_ = 0, h_ = 0;
  int lines_ = 1;
  std::vector<Char> chars_;
  void layout();
};

std::shared_ptr<BitmapText> new_bitmap_text(display::Node* parent, const std::string& text, float x, float y,
                                            const std::string& font = kDefaultFont, float size = 16);

}  // namespace platform::bmfont
