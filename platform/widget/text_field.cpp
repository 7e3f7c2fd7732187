/*
 * Holds the field's string in text_ and redraws the label through refresh() whenever it changes. A
 * non-null receiver_ is the editing state: begin_editing() creates it and gives it the text focus,
 * and its callbacks lead back into type() and press_key(). end_editing() drops it again.
 */
#include "platform/widget/text_field.hpp"

namespace platform::widget {

TextField::TextField(float w, float h, std::string placeholder) : placeholder_(std::move(placeholder)) {
  box = display::new_rounded_rect(this, w / 2, h / 2, w, h, 3);
  box->fill = display::Paint::solid({1, 1, 1, 1});
  box->strokeColor = {0.3f, 0.3f, 0.3f, 1};
  box->strokeWidth = 1;
  box->isHitTestable = true;
  label = display::new_text(this, "", 3, h / 2, "DejaVuSans", h * 0.7f);
  label->anchorX = 0;
  refresh();
  box->add_touch_listener([this](const display::TouchEvent& e) {
    if (e.phase == "began" && !editing()) begin_editing();
    return true;
  });
}

TextField::~TextField() {
  // The receiver's callbacks hold a raw this, so focus must not outlive the field; another
  // receiver's focus is left alone.
  if (receiver_ && input::text_focus() == receiver_) input::set_text_focus(nullptr);
}

void TextField::refresh() {
  const bool empty = text_.empty();
  label->set_text(empty ? placeholder_ : text_);
  label->tint = empty ? display::Color{0.55f, 0.55f, 0.55f, 1} : display::Color{0, 0, 0, 1};
}

void TextField::emit(const char* phase) {
  if (on_input) on_input({phase, text_});
}

void TextField::set_text(const std::string& text) {
  text_ = text;
  refresh();
}

void TextField::begin_editing() {
  if (editing()) return;
  receiver_ = std::make_shared<input::TextReceiver>();
  receiver_->on_text = [this](const std::string& t) { type(t); };
  receiver_->on_key = [this](const std::string& k) { press_key(k); };
  input::set_text_focus(receiver_);
  box->strokeColor = {0.1f, 0.4f, 0.9f, 1};
  emit("began");
}

void TextField::end_editing() {
  if (!editing()) return;
  if (input::text_focus() == receiver_) input::set_text_focus(nullptr);
  // Reset before emitting, so a listener to "ended" sees editing() false and a nested
  // end_editing() returns at once.
  receiver_.reset();
  box->strokeColor = {0.3f, 0.3f, 0.3f, 1};
  emit("ended");
}

void TextField::type(const std::string& typed) {
  text_ += typed;
  refresh();
  emit("editing");
}

void TextField::press_key(const std::string& key) {
  if (key == "backspace") {
    if (text_.empty()) return;
    // Drop the whole last UTF-8 character.
    std::size_t n = text_.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text_[n]) & 0xC0) == 0x80) --n;
    text_.erase(n);
    refresh();
    emit("editing");
  } else if (key == "return") {
    // Sent while editing() is still true; "ended" follows from end_editing() unless the listener
    // already ended it.
    emit("submitted");
    end_editing();
  }
}

TextFieldPtr new_text_field(display::Node* parent, float x, float y, float w, float h, const std::string& placeholder) {
  auto f = std::make_shared<TextField>(w, h, placeholder);
  f->x = x;
  f->y = y;
  display::adopt(parent, f);
  return f;
}

}  // namespace platform::widget
