/*
 * Builds small screen controls from tables of image pieces and lays those pieces out by key. A
 * constructor function first makes the box with its "active" and "unactive" groups, then creates
 * the style's pieces inside them and records each in items, where layout and visibility code finds
 * it again. Pressing a control swaps the two groups, so no piece is rebuilt. The text box takes
 * its width from its text and icon and then re-applies its anchor, while the switch turns touches
 * into a selection change and a callback.
 */
#include "game/ui/generic_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/interface_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

// Channels come in as 0..255 and leave as 0..1 with full opacity: {54, 143, 153} becomes about
// 0.21, 0.56, 0.6.
pd::Color tint_of(const std::array<float, 3>& c) { return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1}; }


// Makes every piece of a style into `obj`: pieces with a layer go into the
// group of that name, the others into the base group.
void make_pieces(lib_object::DisplayObject& obj, const NodePtr& box, const StyleImages& pieces) {
  for (const auto& [key, def] : pieces) {
    NodePtr into = box;
    if (!def.layer.empty()) {
      // A layer that names no existing group falls back to the base group, so the groups have to
      // be registered before the pieces are made.
      auto it = obj.groups->find(def.layer);
      if (it != obj.groups->end()) into = it->second;
    }
    auto img = new_image_from_def(def, into.get());
    img->name = key;
    (*obj.items)[key] = img;
  }
}

NodePtr piece(lib_object::DisplayObject& obj, const std::string& key) {
  auto it = obj.items->find(key);
  return it == obj.items->end() ? nullptr : it->second;
}

// A missing piece measures 0, which lets the layout sums run unchanged for a style without that
// piece.
float piece_w(lib_object::DisplayObject& obj, const std::string& key) {
  auto p = piece(obj, key);
  return p ? p->width() : 0;
}

float piece_h(lib_object::DisplayObject& obj, const std::string& key) {
  auto p = piece(obj, key);
  return p ? p->height() : 0;
}

void place(lib_object::DisplayObject& obj, const std::string& key, float x, float y, std::optional<float> w = {},
           std::optional<float> h = {}) {
  // The normal piece and its "_active" twin get the same place and size, so the control does not
  // shift when the groups are swapped. Either one may be absent.
  for (const std::string& k : {key, key + "_active"}) {
    auto p = piece(obj, k);
    if (!p) continue;
    p->x = x;
    p->y = y;
    // A size that is not given leaves the piece as its style drew it, which is how end caps and
    // corners avoid being stretched.
    if (w) p->set_width(std::max(0.f, *w));
    if (h) p->set_height(std::max(0.f, *h));
  }
}

void add_base_groups(lib_object::DisplayObject& obj, NodePtr& box) {
  box = obj.add_layer("box");
  auto active = pd::new_group(box.get());
  active->name = "active";
  auto unactive = pd::new_group(box.get());
  unactive->name = "unactive";
  (*obj.groups)["active"] = active;
  (*obj.groups)["unactive"] = unactive;
}

// Pieces made without a layer sit directly in the box and are not touched here, so a style such as
// "round" looks the same in both states.
void show_active(lib_object::DisplayObject& obj, bool on) {
  if (auto it = obj.groups->find("active"); it != obj.groups->end()) it->second->isVisible = on;
  if (auto it = obj.groups->find("unactive"); it != obj.groups->end()) it->second->isVisible = !on;
}

std::optional<TextLook> text_preset(const std::string& name) {
  static const std::map<std::string, const char*> keys = {
      {"friend", "intf_friend_title"}, {"games", "mng_menu_play"}, {"settings", "settings_title"}};
  auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  TextLook t;
  // The map keeps text ids, not words, so the wording is fetched anew on each call.
  t.text = get_text(it->second);
  t.offset_x = -7;
  return t;
}

std::optional<IconLook> icon_preset(const std::string& name) {
  auto it = ui_box_icons_def().find(name);
  if (it == ui_box_icons_def().end()) return std::nullopt;
  return IconLook{it->second.image, it->second.offset_x, it->second.spacing};
}

// The given pieces, else the style's, else none (with a line for an unknown style).
template <class Table, class Key>
std::optional<StyleImages> resolve_pieces(const std::optional<StyleImages>& given, const Table& table, const Key& key,
                                          bool named, const std::string& what) {
  // Pieces from the caller win without the table being consulted, so even an unknown style id
  // passes silently then. The named flag is false when no id was given, and the missing style is
  // not logged.
  if (given) return given;
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  if (named) warn(what + " is unknown");
  return std::nullopt;
}

}  // namespace

// --- count badge -------------------------------------------------------------

void CircleCount::set_number(std::optional<double> n) {
  const double v = std::clamp(n.value_or(0), 0.0, 99.0);
  text->set_text((skip_prefix ? "" : prefix) + display_host::num_text(v));
  // The scale goes back to 1 before the width limit of 12 is applied, otherwise a short number
  // would inherit the scale a longer one left behind.
  text->xScale = text->yScale = 1;
  utils::set_max_width(text.get(), 12);
}

std::shared_ptr<CircleCount> new_circle_count(const CircleCountParams& params) {
  auto c = std::make_shared<CircleCount>();
  c->name = "circle_count";
  c->prefix = params.prefix;
  c->skip_prefix = params.skip_prefix;
  auto circle = pd::new_image(c.get(), std::string(kKitchenFolder) + "kit_food_circle.png", 16, 16);
  circle->name = "circle";
  (*c->items)["circle"] = circle;
  c->text = bm::new_bitmap_text(c.get(), "", 0, -1.25f, display_host::font_name(), 10);
  c->text->name = "text";
  c->text->tint = tint_of({94, 31, 31});
  (*c->items)["text"] = c->text;
  // This comes last because set_number writes to the text node and reads the prefix fields set
  // above.
  c->set_number(params.number);
  return c;
}

// --- text box ----------------------------------------------------------------

void UiTextBox::set_text(const std::string& preset, bool keep_layout) { set_text(text_preset(preset), keep_layout); }

void UiTextBox::set_text(const std::optional<TextLook>& given, bool keep_layout) {
  std::optional<TextLook> look = given;
  // The look is searched for in order: the argument, the box's own text, then its preset id. An
  // unknown preset name arrives here as an empty look and takes the same path. If nothing is
  // found, the present text and offset stay.
  if (!look) look = params.text;
  if (!look && !params.text_id.empty()) look = text_preset(params.text_id);
  if (look) {
    if (!text) {
      text = bm::new_bitmap_text(box.get(), "", 0, -2, params.font_name.value_or(display_host::font_name()),
                                 params.font_size.value_or(12));
      text->name = "text";
      // With the anchor at the left edge, the x that reposition sets is where the text begins,
      // whatever its length.
      text->anchorX = 0;
      text->tint = tint_of(params.font_color.value_or(std::array<float, 3>{54, 143, 153}));
      (*items)["text"] = text;
    }
    // Only the font values a look carries are applied, so those from an earlier look stay in force
    // until another look replaces them.
    if (look->font_name) text->set_font(*look->font_name);
    if (look->font_size) text->set_size(*look->font_size);
    if (look->font_color) text->tint = tint_of(*look->font_color);
    text->set_text(look->text);
    text_offset_x = look->offset_x;
  }
  if (!keep_layout) reposition();
}

void UiTextBox::set_icon(const std::string& preset, bool keep_layout) { set_icon(icon_preset(preset), keep_layout); }

void UiTextBox::set_icon(const std::optional<IconLook>& given, bool keep_layout) {
  std::optional<IconLook> look = given;
  if (!look) look = params.icon;
  if (!look && !params.icon_id.empty()) look = icon_preset(params.icon_id);
  if (look) {
    // The icon is replaced rather than updated, so the old node must leave the box first or both
    // would remain in it.
    if (icon) icon->remove_self();
    icon = new_image_from_def(look->image, box.get());
    icon->name = "icon";
    (*items)["icon"] = icon;
    icon_offset_x = look->offset_x;
    icon_spacing = look->spacing;
  }
  if (!keep_layout) reposition();
}

// Caps of 20, a text 60 wide, no icon, no offset and the default spacing of 10 give a middle of 70
// and L = -45. The text then starts at -35, the inner edge of the left cap, and the whole box is
// 110 wide.
void UiTextBox::reposition() {
  const float lw = piece_w(*this, "image_l"), rw = piece_w(*this, "image_r");
  float mid = 0;
  if (params.width) {
    mid = *params.width - lw - rw;
  } else {
    // The icon is centred on the seam between the middle and the right cap, so half its width is
    // counted here. A negative text offset narrows the middle as well as moving the text.
    mid = (text ? text->width() : 0) + (icon ? icon->width() / 2 : 0) + text_offset_x + icon_spacing.value_or(10);
  }
  // A fixed width of 30 with two caps of 20 would give -10. The middle becomes 0 and the caps
  // meet, making the box 40 wide.
  mid = std::max(0.f, mid);
  middle_width = mid;
  const float L = -(mid + lw) / 2;
  place(*this, "image_c", 0, 0, mid);
  place(*this, "image_l", L, 0);
  place(*this, "image_r", -L, 0);
  if (text) text->x = L + lw / 2 + text_offset_x;
  if (icon) icon->x = -L - rw / 2 + icon_offset_x;
  // The box may have changed size, so the remembered anchor has to be worked out again.
  set_anchor();
}

void UiTextBox::set_anchor(std::optional<float> ax, std::optional<float> ay) {
  // An omitted anchor keeps its last value, which is what lets reposition call this without
  // arguments. One that was never set counts as 0.5, the centre.
  anchor_x_ = ax ? ax : anchor_x_;
  anchor_y_ = ay ? ay : anchor_y_;
  box->x = 0;
  box->y = 0;
  const pd::Bounds b = box->content_bounds();
  const float w = b.xMax > b.xMin ? b.xMax - b.xMin : 0, h = b.yMax > b.yMin ? b.yMax - b.yMin : 0;
  // The pieces are laid out around 0, so a box 110 wide moves by 55 for anchor 0, putting its left
  // edge on the control's origin, and by -55 for anchor 1.
  box->x = -w * (anchor_x_.value_or(0.5f) - 0.5f);
  box->y = -h * (anchor_y_.value_or(0.5f) - 0.5f);
}

void UiTextBox::activate(bool on) {
  show_active(*this, on);
  is_activated = on;
}

std::shared_ptr<UiTextBox> new_ui_text_box(const TextBoxParams& params) {
  auto t = std::make_shared<UiTextBox>();
  t->name = "ui_text_box";
  t->params = params;
  add_base_groups(*t, t->box);
  auto pieces = resolve_pieces(params.images, ui_bars_def(), params.def_id, !params.def_id.empty(),
                               "text box style \"" + params.def_id + "\"");
  if (pieces) make_pieces(*t, t->box, *pieces);
  if (params.hide_left) {
    // The hidden pieces stay in items, so reposition goes on placing them.
    for (const char* k : {"image_l", "image_l_active"})
      if (auto p = piece(*t, k)) p->isVisible = false;
  }
  // The typed empty values choose the look overloads and make them fall back to params. Layout is
  // held back in both calls so that it runs once, when text and icon are both present.
  t->set_text(std::optional<TextLook>{}, true);
  t->set_icon(std::optional<IconLook>{}, true);
  t->reposition();
  t->activate(false);
  return t;
}

// --- nine-piece box ------------------------------------------------------------

void UiBgBox::reposition() {
  const float tlw = piece_w(*this, "image_tl"), trw = piece_w(*this, "image_tr");
  const float tlh = piece_h(*this, "image_tl"), blh = piece_h(*this, "image_bl");
  // Mended: a box smaller than its corners gave its centre and edges negative sizes; they stay at 0.
  const float W = std::max(0.f, box_width - tlw - trw), H = std::max(0.f, box_height - tlh - blh);
  // A 300 by 200 box with corners of 20 has a centre of 260 by 160, and its top left corner is
  // centred at -140, -90. The other corners mirror that point, which relies on opposite corners
  // being the same size.
  const float x0 = -(W + tlw) / 2, y0 = -(H + tlh) / 2;
  place(*this, "image_c", 0, 0, W, H);
  place(*this, "image_tl", x0, y0);
  place(*this, "image_tr", -x0, y0);
  place(*this, "image_bl", x0, -y0);
  place(*this, "image_br", -x0, -y0);
  // The top and bottom edges stretch in width only and the sides in height only, so the frame
  // keeps its thickness.
  place(*this, "image_t", 0, y0, W);
  place(*this, "image_b", 0, -y0, W);
  place(*this, "image_l", x0, 0, std::nullopt, H);
  place(*this, "image_r", -x0, 0, std::nullopt, H);
}

// Unlike the text box, this uses the declared size instead of the drawn bounds and remembers
// nothing: an omitted anchor means centre on each call.
void UiBgBox::set_anchor(std::optional<float> ax, std::optional<float> ay) {
  box->x = -box_width * (ax.value_or(0.5f) - 0.5f);
  box->y = -box_height * (ay.value_or(0.5f) - 0.5f);
}

void UiBgBox::activate(bool on) {
  show_active(*this, on);
  is_activated = on;
}

std::shared_ptr<UiBgBox> new_ui_bg_box(const BgBoxParams& params) {
  auto b = std::make_shared<UiBgBox>();
  b->name = "ui_bg_box";
  b->params = params;
  // The screen is read once, so a box with a default size does not follow a later change of the
  // window.
  const ScreenMetrics s = screen();
  b->box_width = params.width.value_or(s.W);
  b->box_height = params.height.value_or(s.H);
  add_base_groups(*b, b->box);
  auto pieces = resolve_pieces(params.images, ui_boxes_def(), params.def_id, !params.def_id.empty(),
                               "box style \"" + params.def_id + "\"");
  if (pieces) make_pieces(*b, b->box, *pieces);
  // These are copies for readers of fields, while reposition uses the members. Code that changes
  // the size has to write both.
  b->fields["box_width"] = b->box_width;
  b->fields["box_height"] = b->box_height;
  b->fields["panel"] = true;  // what stands on it keeps inside it (the report says which panel)
  b->reposition();
  b->activate(false);
  return b;
}

// --- switch ----------------------------------------------------------------------

void UiSwitch::set_selected(bool on) {
  is_selected = on;
  // Selection shows or hides single pieces and pressing shows or hides whole groups, so the two
  // states combine freely. No sound or callback comes from here.
  for (const auto& [k, show] : std::map<std::string, bool>{
           {"button_on", on}, {"button_on_active", on}, {"button_off", !on}, {"button_off_active", !on}})
    if (auto p = piece(*this, k)) p->isVisible = show;
}

void UiSwitch::enable(bool on) {
  is_enabled = on;
  // A switch disabled during a touch gives the focus back, since touch ignores the later phases
  // once is_enabled is false.
  if (!on && focused_) {
    platform::input::set_focus(nullptr);
    focused_ = false;
  }
}

void UiSwitch::activate(bool on) {
  // Without both touched pictures the swap would hide the normal picture and leave nothing in its
  // place, so such a switch keeps its normal look.
  if (!piece(*this, "button_on_active") || !piece(*this, "button_off_active")) return;
  show_active(*this, on);
  is_activated = on;
}

void UiSwitch::set_anchor(std::optional<float> ax, std::optional<float> ay) {
  box->x = 0;
  box->y = 0;
  const pd::Bounds b = box->content_bounds();
  const float w = b.xMax > b.xMin ? b.xMax - b.xMin : 0, h = b.yMax > b.yMin ? b.yMax - b.yMin : 0;
  box->x = -w * (ax.value_or(0.5f) - 0.5f);
  box->y = -h * (ay.value_or(0.5f) - 0.5f);
}

bool UiSwitch::touch(const pd::TouchEvent& e) {
  // A disabled switch still reports the touch as handled.
  if (!is_enabled) return true;
  // Holding a shared pointer keeps the switch alive until this method returns, even if the
  // callback drops the last other reference.
  auto self = shared_from_this();
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    if (!locked()) activate(true);
  } else if (focused_ && e.phase == "moved") {
    // Sliding off the switch clears the pressed look but keeps the focus, so sliding back on
    // restores it.
    if (!locked()) activate(platform::widget::is_within_bounds(*this, e.x, e.y));
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    activate(false);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && platform::widget::is_within_bounds(*this, e.x, e.y) && !locked()) {
      // The selection flips before the callback runs, so the callback reads the new state from its
      // target. With toggle false a selected switch stops at locked() above and other code must
      // deselect it.
      set_selected(!is_selected);
      if (is_selected)
        if (auto* s = sounds::manager()) s->play_sound("button_sound");
      if (params.callback) {
        pd::TouchEvent ev = e;
        ev.target = self;
        params.callback(ev, *this);
      }
    }
  }
  return true;
}

std::shared_ptr<UiSwitch> new_ui_switch(SwitchParams params) {
  auto sw = std::make_shared<UiSwitch>();
  sw->name = "ui_switch";
  add_base_groups(*sw, sw->box);
  auto pieces = resolve_pieces(params.images, ui_switches_def(), params.def_id.value_or(0), params.def_id.has_value(),
                               "switch style " + std::to_string(params.def_id.value_or(0)));
  // The style was resolved first because params is emptied by this move.
  sw->params = std::move(params);
  if (pieces) {
    StyleImages named;
    for (const auto& [k, v] : *pieces) {
      StyleImage d = v;
      // The length test keeps the subtraction from wrapping around on keys shorter than the
      // suffix.
      const bool active = k.size() > 7 && k.compare(k.size() - 7, 7, "_active") == 0;
      d.layer = active ? "active" : "unactive";
      // Six characters, the length of "image_", are dropped, so "image_on_active" becomes
      // "button_on_active", the name set_selected looks for. A key shorter than that would make
      // substr throw.
      named["button_" + k.substr(6)] = d;  // image_on -> button_on
    }
    make_pieces(*sw, sw->box, named);
  }
  // The listener is stored on the switch itself, so a shared pointer in it would keep the switch
  // alive for ever.
  std::weak_ptr<UiSwitch> weak = sw;
  sw->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  sw->set_selected(false);
  sw->activate(false);
  return sw;
}

}  // namespace home_lib_interface
