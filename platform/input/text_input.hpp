#pragma once
// Typed text from the platform's text input, for text fields.
#include <functional>
#include <memory>
#include <string>

namespace platform::input {

// Typed text goes to one receiver at a time (a focused text field): it gets
// each typed piece, and the keys "backspace" and "return" instead of the
// key listeners (so backspace deletes rather than going back). Null ends it.
struct TextReceiver {
  std::function<void(const std::string& text)> on_text;
  std::function<void(const std::string& key)> on_key;
};
void set_text_focus(std::shared_ptr<TextReceiver> receiver);
std::shared_ptr<TextReceiver> text_focus();
// Typed text, as the platform's text input hands it over.
void text(const std::string& typed);

}  // namespace platform::input
