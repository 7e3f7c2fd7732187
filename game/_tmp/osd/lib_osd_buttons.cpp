/*
 * Builds the on-screen buttons and runs their press animation. new_osd_button() assembles the
 * layers, backing, frame and label, then hangs a listener on the backing that passes touches to
 * touch(). That method tracks the finger in in_bounds and zoomed and calls zoom(), which scales
 * the button and recolours the backing through named transitions. Sizes come from
 * fix_frame_size(), which must run after the layers, the frame and the shadow exist.
 */
#include "game/_tmp/osd/lib_osd_buttons.hpp"

#include "platform/input/touch.hpp"

namespace lib_osd_buttons {
namespace {
// `debug` starts from the settings when mod() is first called; the first init() then replaces it.
struct Module {
  bool initialized = false;
  bool debug = lib_osd_settings::settings().debug_mode;
};
Module& mod() {
  static Module m;
  return m;
}
void print(const std::string& m) { lib_osd_settings::print("LIB_OSD_BUTTONS", mod().debug, {m}); }
}  // namespace

std::optional<double> ShadowRect::get_number(std::string_view key) const {
  if (key == "fill.r") return fill.color.r;
  if (key == "fill.g") return fill.color.g;
  if (key == "fill.b") return fill.color.b;
  if (key == "fill.a") return fill.color.a;
  return RoundedRect::get_number(key);
}

// Transitions write doubles, so the value is narrowed to float here. Keys other than the four
// colour channels go to the base class, whose answer is passed on.
bool ShadowRect::set_number(std::string_view key, double v) {
  const float f = static_cast<float>(v);
  if (key == "fill.r") fill.color.r = f;
  else if (key == "fill.g") fill.color.g = f;
  else if (key == "fill.b") fill.color.b = f;
  else if (key == "fill.a") fill.color.a = f;
  else return RoundedRect::set_number(key, v);
  return true;
}

std::shared_ptr<ShadowRect> new_shadow(display::Node* parent, float w, float h, float radius, Color c) {
  auto s = std::make_shared<ShadowRect>(w, h, radius);
  s->name = "shadow";
  s->fill = display::Paint::solid(c);
  display::adopt(parent, s);
  return s;
}

// The transition is named "shadow" on the owner, which is the name zoom() cancels before it starts
// a new one.
void tween_color(lib_object::DisplayObject& owner, const std::shared_ptr<ShadowRect>& shadow, Color to, double ms,
                 const std::string& easing) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.easing = easing;
  p.props = {{"fill.r", to.r}, {"fill.g", to.g}, {"fill.b", to.b}, {"fill.a", to.a}};
  owner.add_transition("shadow", shadow, p);
}

// The first call creates the text and needs `style` and the "main" layer in place; later calls
// only swap the wording. Both end in a refit, with w and h as the least size.
void OsdButton::set_label(const std::string& text) {
  if (!label) {
    label = display::new_text(made_layer(*this, "main").get(), text, 0, 0, "DejaVuSans-Bold", kLabelSize);
    label->name = "label";
    label->tint = style->color;
    (*items)["label"] = label;
  } else {
    label->set_text(text);
  }
  fix_frame_size(w, h);
}

void centre_content(lib_object::DisplayObject& o) {
  if (!o.groups || !o.groups->count("content")) return;
  auto content = o.groups->at("content");
  const auto b = content->content_bounds();
  const auto origin = o.local_to_content(0, 0);
  // Bounds are in screen content units, while x and y are in the object's own, hence the division
  // by its scale. With the origin at 100, bounds of 80 to 140 and a scale of 0.5, the middle is 10
  // too far right and x moves by -20. The floor of 0.0001 prevents a division by zero.
  content->x += (origin.x - (b.xMin + b.xMax) / 2) / std::max(0.0001f, o.xScale);
  content->y += (origin.y - (b.yMin + b.yMax) / 2) / std::max(0.0001f, o.yScale);
}

void OsdButton::fix_frame_size(std::optional<float> width, std::optional<float> height) {
  centre_content(*this);
  auto main = made_layer(*this, "main");
  const auto b = main->num_children() ? main->content_bounds() : display::Bounds{};
  // Measured in the button's own scale: a label set while pressed must not shrink the frame.
  float iw = b.width() / std::max(0.0001f, xScale), ih = b.height() / std::max(0.0001f, yScale);
  // The given sizes are minimums and never cut the content. A label of 40 by 12 with minimums 10
  // and 5 gives a frame of 50 by 12 and a shadow of 54 by 16.
  if (width) iw = std::max(iw, *width);
  if (height) ih = std::max(ih, *height);
  frame->set_width(iw + 10);
  frame->set_height(ih);
  shadow->set_width(iw + 14);
  shadow->set_height(ih + 4);
}

// `scale` matters only when pressing and `callback` only when letting go. The button must already
// be held by a shared_ptr, because shared_from_this() is used for the transition's target.
void OsdButton::zoom(bool on, std::function<void()> callback, float scale) {
  cancel_transition("grab");
  cancel_transition("shadow");
  zoomed = on;
  auto self = std::static_pointer_cast<OsdButton>(shared_from_this());
  platform::anim::TransitionParams p;
  if (on) {
    p.time = 50;
    p.easing = "outSine";
    p.props = {{"xScale", scale}, {"yScale", scale}};
    add_transition("grab", self, p);
    // The resting colour is taken once, at the first press. Reading it again on a later press
    // could catch the backing halfway through its return and make that tint permanent.
    if (!bg_fill) bg_fill = shadow->color();
    Color to = options.inverted ? style->bg_color
                                : style->zoomed_bg_color.value_or(Color{bg_fill->r, bg_fill->g, bg_fill->b, 0.9f});
    tween_color(*this, shadow, to, 50, "outSine");
    return;
  }
  // in_bounds picks the way back: 550 ms with a bounce when the finger is inside, a plain 50 ms
  // when it has slid off.
  const bool spring = in_bounds;
  p.time = spring ? 550 : 50;
  p.easing = spring ? "outElastic" : "outSine";
  p.props = {{"xScale", 1}, {"yScale", 1}};
  if (callback) p.on_complete = [callback](const std::shared_ptr<platform::anim::Animatable>&) { callback(); };
  add_transition("grab", self, p);
  if (bg_fill) tween_color(*this, shadow, *bg_fill, p.time, spring ? "outElastic" : "outSine");
}

bool OsdButton::touch(const display::TouchEvent& e) {
  auto self = shared_from_this();
  const auto b = content_bounds();
  // Set before any zoom() call below, since zoom(false) reads it. The bounds are those of the
  // moment, so a pressed button is tested at its shrunken size, and a point exactly on the edge
  // counts as outside.
  in_bounds = e.x > b.xMin && e.x < b.xMax && e.y > b.yMin && e.y < b.yMax;
  if (e.phase == "began") {
    // Focus goes to the shadow because the listener sits there; later moves then still arrive when
    // the finger leaves the button.
    platform::input::set_focus(shadow, e.id);
    isFocus = true;
    zoom(true);
    if (options.on_began) options.on_began(e);
  } else if (e.phase == "moved" && isFocus) {
    if (in_bounds && !zoomed) zoom(true);
    else if (!in_bounds && zoomed) zoom(false);
  } else if ((e.phase == "ended" || e.phase == "cancelled") && isFocus) {
    platform::input::set_focus(nullptr, e.id);
    isFocus = false;
    zoom(false);
    // Runs for a cancelled touch and for a release outside too; in_bounds tells the hook which
    // case it has.
    if (options.on_ended) options.on_ended(e);
  }
  return true;
}

OsdButtonPtr new_osd_button(ButtonOptions options) {
  auto b = std::make_shared<OsdButton>();
  b->name = options.idx.empty() ? "osd_button" : options.idx;
  b->options = options;
  b->style = lib_osd_styles::style(options.style_id.value_or(lib_osd_styles::random_style_id()));
  // An unknown style id falls back to style 1, because the code below reads the style without
  // checking it.
  if (!b->style) b->style = lib_osd_styles::style(1);
  auto back = b->add_layer("back");
  b->add_layer("main");
  auto front = b->add_layer("front");
  b->shadow = new_shadow(back.get(), 12, 12, 6, options.inverted && b->style->zoomed_bg_color ? *b->style->zoomed_bg_color
                                                                                               : b->style->bg_color);
  b->shadow->isHitTestable = true;
  (*b->items)["shadow"] = b->shadow;
  b->frame = display::new_rounded_rect(front.get(), 0, 0, 8, 8, 4);
  b->frame->name = "frame";
  b->frame->fill = display::Paint::none();
  b->frame->strokeColor = b->style->color;
  b->frame->strokeWidth = 1;
  (*b->items)["frame"] = b->frame;
  b->x = options.x;
  b->y = options.y;
  b->idx = options.idx;
  b->w = options.width;
  b->h = options.height;
  if (options.label) b->set_label(*options.label);
  else b->fix_frame_size(b->w, b->h);
  // Sized before it joins its group, so a scaled parent does not change its measure.
  if (options.group) options.group->insert(b);
  // The shadow belongs to the button and holds this listener, so a strong pointer here would form
  // a cycle and keep both alive.
  std::weak_ptr<OsdButton> weak = b;
  b->shadow->add_touch_listener([weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : true;
  });
  // Runs the outside hook first, then drops the stored callbacks so that whatever they captured is
  // let go.
  b->on_destroy = [](lib_object::DisplayObject& o) {
    auto& self = static_cast<OsdButton&>(o);
    if (self.ext_on_destroy) self.ext_on_destroy();
    self.ext_on_destroy = nullptr;
    self.options.on_began = nullptr;
    self.options.on_ended = nullptr;
    self.bg_fill.reset();
  };
  return b;
}

// Only the first call takes the options; a repeat leaves `debug` as it was until destroy() clears
// the flag.
void init(const InitOptions& options) {
  Module& m = mod();
  if (m.initialized) {
    print("already initialized");
    return;
  }
  m.debug = options.debug_mode;
  m.initialized = true;
}

void destroy() { mod().initialized = false; }
bool initialized() { return mod().initialized; }

}  // namespace lib_osd_buttons
