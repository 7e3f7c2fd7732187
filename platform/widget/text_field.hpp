#pragma once
// A one-line text field: a box with a placeholder shown while it is empty.
// A touch on it takes the typed text (the platform's text input); typing
// edits it, return submits it and ends it, as end_editing() does.
// The listener hears "began", "editing" (after each change), "submitted"
// and "ended", with the text at that moment.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/input/text_input.hpp"

namespace platform::widget {

struct TextFieldEvent {
  std::string phase;  // "began", "editing", "submitted", "ended"
  std::string text;
};

class TextField : public display::Node {
 public:
  TextField(float w, float h, std::string placeholder);
  ~TextField() override;
  std::function<void(const TextFieldEvent&)> on_input;

  const std::string& text() const { return text_; }
  // Sets the text without a phase (like a program filling the field).
  void set_text(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  bool editing() const { return receiver_ != nullptr; }
  void begin_editing();
  void end_editing();
  // What the platform hands a focused field: typed text and the two keys.
  void type(const std::string& typed);
  void press_key(const std::string& key);
  std::shared_ptr<display::RoundedRect> box;
  std::shared_ptr<display::Text> label;

 private:
  std::string text_, placeholder_;
  std::shared_ptr<input::TextReceiver> receiver_;
  void refresh();
  void emit(const char* phase);
};
using TextFieldPtr = std::shared_ptr<TextField>;

// A field w x h points, its top-left corner at (x, y) of `parent`; the text
// size is fitted to the height.
TextFieldPtr new_text_field(display::Node* parent, float x, float y, float w, float h, const std::string& placeholder);

}  // namespace platform::widget
