/*
 * Builds dialogs out of a dim image, a box and controls that share one touch rule.
 * new_frame_dialog stores the options first, since the layer and item names are worked out from
 * them, then makes the layers and the parts the options ask for; the add_ methods fill the front
 * layer and record named nodes in items. Dim, box, buttons and price tag pass their touches to
 * touch(), which picks closing or the dialog's action by the target's "type" field. is_touch is
 * the shared lock: open() holds it during the bounce, and an exit press sets it again.
 */
#include "game/ui/dialog_frame.hpp"


#include "game/core/globals.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/ui/interface_text.hpp"
#include "game/ui/interface_style.hpp"
#include "game/ui/price_tag.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

const DialogStyle& dialog_style() {
  static const DialogStyle s;
  return s;
}

void tint_rgb(pd::Node& node, const std::array<float, 3>& c, float alpha) {
  // Only the colour channels are scaled, so 54 becomes about 0.21; alpha is already 0 to 1 and
  // goes in as it is.
  node.tint = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, alpha};
}

// With an index the entry is looked up one level deeper: in an array by position counted from 1,
// in an object by the number as a string key. Index 3 on an array of two leaves no entry, so the
// result is get_text's answer with found still false.
LangText lang_text(const std::string& key, std::optional<int> index) {
  LangText t;
  const Json& lang = globals().curr_lang;
  const Json* e = nullptr;
  if (lang.is_object() && lang.contains(key)) {
    e = &lang[key];
    if (index) {
      const Json* list = e;
      e = nullptr;
      if (list->is_array() && *index >= 1 && *index <= static_cast<int>(list->size())) e = &(*list)[*index - 1];
      else if (list->is_object() && list->contains(std::to_string(*index))) e = &(*list)[std::to_string(*index)];
    }
  }
  if (e && e->is_object() && e->contains("text") && (*e)["text"].is_string()) {
    t.text = (*e)["text"].get<std::string>();
    t.found = true;
    if (e->contains("size") && (*e)["size"].is_number()) t.size = (*e)["size"].get<float>();
    t.is_formated = e->value("is_formated", false) == true;
  } else {
    // get_text writes the missing-text line and answers the key.
    t.text = get_text(key, index);
  }
  return t;
}

// A pattern is filled in by get_text. Otherwise the values are joined on, with non-strings written
// as JSON: the text "Level" with [5, "b"] gives "Level 5 b". Without a pattern, values that are
// not an array are ignored.
std::string lang_format(const std::string& key, const Json& values) {
  LangText t = lang_text(key);
  if (t.is_formated) return get_text(key, std::nullopt, std::nullopt, values);
  std::string out = t.text;
  if (values.is_array())
    for (const auto& v : values) out += " " + (v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}

std::string wrap_text(const std::string& text, float size, float max_width) {
  // One text object is reused for measuring. It takes the same font as add_text, so widths match
  // what is drawn as long as the caller passes the same size to both.
  bm::BitmapText probe("", display_host::font_name(), size);
  auto width_of = [&probe](const std::string& t) {
    probe.set_text(t);
    return probe.width();
  };
  // Finished lines go to out, line is the one being filled and word the one being read. If "aa bb"
  // fits and "aa bb cc" does not, the third word moves "aa bb" and a break to out and leaves line
  // as "cc".
  std::string out, line, word;
  auto flush_word = [&] {
    // Spaces in a row flush an empty word, so they shrink to one and leading spaces vanish.
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The check for an empty line keeps an overlong first word from putting a blank line before
    // itself.
    if (!line.empty() && width_of(candidate) > max_width) {
      out += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush_word();
    } else if (c == '\n') {
      flush_word();
      // Added even when line is empty, so two breaks in a row keep their blank line.
      out += line + "\n";
      line.clear();
    } else {
      word += c;
    }
  }
  // The last word has no space after it and would be lost without this flush.
  flush_word();
  return out + line;
}

// --- the frame object ----------------------------------------------------------

NodePtr FrameDialog::back() const { return layers && layers->count("back") ? layers->at("back") : nullptr; }

// An explicit name wins over the style's name. Building and lookup both call these key functions,
// so changing the names or offer_style in options after the frame is built makes front(), dim()
// and box() search under the wrong key.
std::string FrameDialog::front_key() const {
  return !options.front_key.empty() ? options.front_key : options.offer_style ? "dialog" : "front";
}
std::string FrameDialog::dim_key() const {
  return !options.dim_key.empty() ? options.dim_key : options.offer_style ? "bg_overlay" : "full_bg";
}
std::string FrameDialog::box_key() const {
  return !options.box_key.empty() ? options.box_key : options.offer_style ? "locked_rect" : "bg_rect";
}

NodePtr FrameDialog::front() const {
  return layers && layers->count(front_key()) ? layers->at(front_key()) : nullptr;
}

// Null when there is no such item or when the item under that key is of another type.
std::shared_ptr<UiBgBox> FrameDialog::box() const {
  if (!items || !items->count(box_key())) return nullptr;
  return std::dynamic_pointer_cast<UiBgBox>(items->at(box_key()));
}

NodePtr FrameDialog::dim() const { return items && items->count(dim_key()) ? items->at(dim_key()) : nullptr; }

// Without a set size the screen's size stands in, which puts the exit button near the screen's
// corner.
float FrameDialog::box_width() const { return options.width.value_or(screen().W); }
float FrameDialog::box_height() const { return options.height.value_or(screen().H); }

std::shared_ptr<bm::BitmapText> FrameDialog::add_text(pd::Node* parent, const std::string& text, float x, float y,
                                                      float size, const std::array<float, 3>& colour,
                                                      const std::string& key) {
  auto t = bm::new_bitmap_text(parent ? parent : front().get(), text, x, y, display_host::font_name(), size);
  tint_rgb(*t, colour);
  if (!key.empty()) {
    t->name = key;
    (*items)[key] = t;
  }
  return t;
}

std::shared_ptr<bm::BitmapText> FrameDialog::add_title(const std::string& key, float y, std::optional<float> size) {
  LangText t = lang_text(key);
  // The caller's size comes first, then the language entry's own, then the style's title size.
  return add_text(front().get(), t.text, 0, y, size.value_or(t.size.value_or(dialog_style().font_title)),
                  dialog_style().color_teal, "title");
}

NodePtr FrameDialog::add_separator(float width, float y, const std::string& key) {
  auto line = pd::new_image(front().get(), std::string(kMinigameUiFolder) + "ui_mg_line.png", width, 1);
  line->y = y;
  line->name = key;
  (*items)[key] = line;
  return line;
}

std::shared_ptr<PriceTag> FrameDialog::add_price_tag(int price, float y) {
  // Held weakly because the dialog's items own the tag: a strong pointer in its callback would
  // keep both alive for good.
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(shared_from_this());
  auto tag = new_price(
      [weak](const Json&, const NodePtr& node) {
        if (auto self = weak.lock()) {
          // The price callback brings no touch event, so an "ended" one is made up to send the
          // press through the same lock and type check as the other controls.
          pd::TouchEvent e;
          e.phase = "ended";
          e.target = node;
          self->touch(e);
        }
        return true;
      },
      PriceOptions{"big"});
  tag->name = "price_tag";
  PriceValue v;
  v.price = " " + std::to_string(price) + " ";
  v.currency = "diamonds";
  tag->set_value(v);
  tag->fields["type"] = "buy";
  front()->insert(tag);
  // Has to follow set_value, since the width depends on the price shown; a tag 80 wide gets x =
  // 40.
  tag->x = tag->content_bounds().width() / 2;
  tag->y = y;
  (*items)["price_tag"] = tag;
  return tag;
}

std::shared_ptr<ToggleButton> FrameDialog::add_button(const std::string& key, const std::string& type,
                                                      const std::string& image, const std::string& image_touch,
                                                      float w, float h, float x, float y, pd::Node* parent) {
  ToggleOptions o;
  o.unactive_name = image;
  o.active_name = image_touch;
  o.width = w;
  o.height = h;
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(shared_from_this());
  auto b = new_toggle_button(o, [weak](const pd::TouchEvent& e, ToggleButton&) {
    if (auto d = weak.lock()) d->touch(e);
  });
  b->name = key;
  b->x = x;
  b->y = y;
  b->fields["type"] = type;
  (parent ? parent : front().get())->insert(b);
  (*items)[key] = b;
  return b;
}

std::shared_ptr<ToggleButton> FrameDialog::add_exit_button(float size) {
  const float inset = options.offer_style ? 4 : 5;
  // The front layer's origin is the box's centre and y grows downwards. A 300 by 200 box in offer
  // style puts the button at x = 150 - 4 = 146, y = -100 + 4 = -96.
  return add_button("exit_button", "exit", std::string(kFolder) + "ui_mg_cancel.png",
                    std::string(kFolder) + "ui_mg_cancel_touch.png", size, size, box_width() / 2 - inset,
                    -box_height() / 2 + inset);
}

// Without animation, or without a front layer, the dialog unlocks and `then` runs before this
// returns. Otherwise both wait for the bounce to end, and `then` is dropped if the dialog is gone
// by that time.
void FrameDialog::open(bool animate, std::function<void()> then) {
  auto f = front();
  if (!animate || !f) {
    is_touch = false;
    if (then) then();
    return;
  }
  is_touch = true;
  if (auto d = dim(); d && options.fade_dim) {
    d->alpha = 0.1f;
    platform::anim::TransitionParams p;
    p.time = 150;
    p.props = {{"alpha", 0.5}};
    add_transition("dim_fade", d, p);
  }
  f->xScale = f->yScale = 0;
  ui_effects::BounceParams b;
  b.name = "transition";
  b.times = {120, 80, 50};
  b.scales = {1.1, 0.95, 1};
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(shared_from_this());
  b.callback = [weak, then] {
    auto d = weak.lock();
    if (!d) return;
    d->is_touch = false;
    if (then) then();
  };
  ui_effects::bounce(f, std::move(b));
}

// raw_touch comes before the lock check, so it sees touches even while the dialog is locked. The
// answer is true on every path, so touches are always consumed here. A target with no type does
// nothing.
bool FrameDialog::touch(const pd::TouchEvent& e) {
  NodePtr target = e.target.lock();
  if (raw_touch && raw_touch(e, target)) return true;
  if (e.phase != "ended" || is_touch || !target) return true;
  const std::string type = target->fields.value("type", "");
  if (type == "exit") {
    // Locked before the bounce so that a second tap cannot start another close. Nothing here
    // unlocks again, so an on_exit that keeps the dialog open must clear is_touch itself.
    is_touch = true;
    std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(shared_from_this());
    bounce(target, [weak] {
      auto d = weak.lock();
      if (!d) return;
      if (d->on_exit) d->on_exit();
      else d->close();
    });
  } else if (type == "bg") {
    if (on_exit) on_exit();
    else close();
  } else if (!type.empty() && action) {
    action(e, target, type);
  }
  return true;
}

// Replaces any raw_touch set before, so a dialog can't use both this and a handler of its own.
void FrameDialog::act_where_touch_began(std::function<bool(const NodePtr&)> own_release) {
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(shared_from_this());
  // Shared, so that copies of the handler remember the same node, and weak inside, so that
  // remembering it does not keep a removed node alive.
  auto began = std::make_shared<std::weak_ptr<pd::Node>>();
  raw_touch = [weak, began, own_release](const pd::TouchEvent& e, const NodePtr& target) {
    auto self = weak.lock();
    // Touches are swallowed while locked, and a "began" in that time is not recorded.
    if (!self || self->is_touch) return true;
    if (e.phase == "began") {
      *began = target;
      return true;
    }
    if (e.phase != "ended") return true;
    // The test for a null target matters: an expired began also locks to null, and the two would
    // compare equal.
    const bool here = target && (began->lock() == target || (own_release && own_release(target)));
    began->reset();
    // False lets the release go on to the type rules in touch(); true stops it there.
    return !here;
  };
}

// One handler serves all dialogs. It is empty until someone assigns through this reference, which
// is why close() tests it before calling.
SlotClose& slot_close() {
  static SlotClose close;
  return close;
}

void FrameDialog::close() {
  auto keep = shared_from_this();  // the slot's close destroys this object
  if (!(slot_close() && slot_close()(*this))) destroy();
}

FrameDialogPtr new_frame_dialog(const FrameOptions& options, MainInterface* hud, FrameDialogPtr into) {
  // A derived dialog passed in keeps its type, and either way a shared_ptr owns the object, which
  // the shared_from_this calls in the other methods rely on.
  auto d = into ? std::move(into) : std::make_shared<FrameDialog>();
  d->options = options;
  d->hud = hud;
  const ScreenMetrics s = screen();
  auto back = d->add_layer("back");
  auto front = d->add_layer(d->front_key());
  front->x = s.CX + options.front_dx;
  front->y = s.CY + options.front_dy;
  std::weak_ptr<FrameDialog> weak = d;
  // Weak, because the dialog's own nodes hold this listener. Once the dialog is gone, the touch is
  // still consumed.
  auto forward = [weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : true;
  };
  if (options.dim) {
    auto dim = pd::new_image(back.get(), std::string(kMinigameUiFolder) + "ui_mg_bg.png", s.W, 360);
    dim->x = s.CX;
    dim->y = s.CY;
    dim->alpha = 0.5f;
    dim->fields["type"] = "bg";
    const std::string key = d->dim_key();
    dim->name = key;
    dim->add_touch_listener(forward);
    (*d->items)[key] = dim;
  }
  if (options.shine_side) {
    // Put into the front layer ahead of the box, so the box is drawn over it.
    auto shine = d->add_group("shine", d->front_key());
    for (int i = 0; i < 2; ++i) {
      auto img = pd::new_image(shine.get(), std::string(kWheelFolder) + "wf_bonus_shine.png", *options.shine_side,
                               *options.shine_side);
      img->alpha = 0.35f;
      img->blend = pd::BlendMode::Add;
      img->rotation = i * 90.f;
    }
    platform::anim::TransitionParams p;
    p.time = 35000;
    p.iterations = 0;
    p.props = {{"rotation", 360}};
    d->add_transition("shine", shine, p);
  }
  // Both sizes are needed for a box; with only one set, none is made.
  if (options.width && options.height) {
    BgBoxParams bp;
    bp.def_id = "round";
    bp.width = options.width;
    bp.height = options.height;
    auto box = new_ui_bg_box(bp);
    const std::string key = d->box_key();
    box->name = key;
    box->fields["box_width"] = *options.width;
    box->fields["box_height"] = *options.height;
    // The box takes touches but is given no type here, so a tap on it ends in touch() without
    // effect instead of reaching the dim image behind, where it would close the dialog.
    box->isHitTestable = true;
    box->add_touch_listener(forward);
    front->insert(box);
    (*d->items)[key] = box;
  }
  return d;
}

}  // namespace home_lib_interface
