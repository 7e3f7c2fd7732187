/*
 * Builds a stick for a furniture slot and runs the bar it opens. Releasing the stick's button
 * closes the other sticks found in the HUD, expands this one and reports step 0 through the
 * caller's callback. While the bar is open, its price button is lent to the HUD under the shared
 * key "price_button", and arrow touches come back through touch(), which reports the step and lays
 * the price contents out again. Closing gives the link back at once, but the bar's pieces are
 * destroyed only when the closing animation ends.
 */
#include "game/home/interface/edit_sticks.hpp"

#include "game/audio/sounds.hpp"
#include "game/kit/kit.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

namespace {

constexpr float kStickW = 29, kStickH = 46, kArrow = 36 * 0.6f;

std::string stick_image(const char* base, bool mirrored) {
  return std::string(kFolder) + base + (mirrored ? "-2" : "") + ".png";
}

using kit::play;

}  // namespace

// Keys are positions counted from 1, written as strings. With level 5, an unowned entry at i = 2
// whose "locked" is 5 adds "3". A catalog that isn't an array gives an empty object.
Json new_variant_ids(const std::string& def_name, int level) {
  Json ids = Json::object();
  const Json& list = home_lib_inventory_def::catalog(def_name);
  if (!list.is_array()) return ids;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& v = list[i];
    const int index = static_cast<int>(i) + 1;
    // Equality is deliberate in effect: a variant locked at 4 is not new at level 5, even if it
    // was never bought.
    if (v.is_object() && v.contains("locked") && v["locked"].is_number() && v["locked"].get<double>() == level &&
        !lib_stats::is_item_owned("furniture", def_name, index))
      ids[std::to_string(index)] = true;
  }
  return ids;
}

EditButtonPtr new_edit_button(EditButtonParams p) {
  auto stick = std::make_shared<EditButton>();
  stick->name = "button_edit";
  stick->fields["name"] = "button_edit";
  stick->fields["kind"] = "button";
  stick->fields["enable_group"] = true;
  Json new_ids = Json::object();
  if (!p.def_name.empty()) {
    // An empty catalog only logs a warning; the stick is still built, with the plain image.
    if (home_lib_inventory_def::catalog(p.def_name).empty()) {
      debug("WARNING: edit stick for " + p.item + ": no catalog " + p.def_name);
    } else {
      const Json level = lib_stats::get_stats_data("level", true);
      new_ids = new_variant_ids(p.def_name, level.is_number() ? level.get<int>() : -1);
    }
  }
  const bool fresh = !new_ids.empty();
  auto b = platform::widget::new_push_button(stick.get(), stick_image(fresh ? "ui_edit_stick_on_new" : "ui_edit_stick_on", p.r),
                                             stick_image("ui_edit_stick_off", p.r), kStickW, kStickH);
  // The stick's foot is its origin.
  const float ax = p.r ? 21.0f / 26 : 2.0f / 13, ay = p.r ? 1.0f / 11 : 37.0f / 44;
  // Shifts the image so that the point at fraction (ax, ay) lands on the stick's origin.
  // Unmirrored, x is (0.5 - 2/13) * 29, about 10, and y is (0.5 - 37/44) * 46, about -15.7.
  b->x = (0.5f - ax) * kStickW;
  b->y = (0.5f - ay) * kStickH;
  b->name = "button_edit";
  b->fields["name"] = "button_edit";
  b->fields["kind"] = "button";
  b->fields["item"] = p.item;
  b->fields["new_ids"] = new_ids;
  // The stick owns the button and the button owns this handler, so a strong pointer here would
  // form a cycle and neither would be freed.
  std::weak_ptr<EditButton> weak = stick;
  b->on_release = [weak](const Json&, const pd::NodePtr&) {
    auto s = weak.lock();
    if (!s) return false;
    play("button_sound");
    // Pressing a stick that is already open plays the sound and nothing else. The callback comes
    // after expand() so that the price button already exists when step 0 is reported.
    if (!s->expanded) {
      s->hide_others();
      s->expand(true);
      if (s->options.callback) s->options.callback(s->button_edit, 0);
    }
    return true;
  };
  stick->button_edit = b;
  (*stick->items)["button_edit"] = b;
  if (p.x) stick->x = *p.x;
  if (p.y) stick->y = *p.y;
  // Without the HUD a stick is neither registered nor shown: its price
  // button could never be linked.
  auto& hud = module().main_interface;
  if (hud) {
    if (hud->items) (*hud->items)["button_edit_" + p.item] = stick;
    if (p.group) p.group->insert(stick);
    else if (hud->layer("edit_buttons")) hud->layer("edit_buttons")->insert(stick);
  }
  // The raw pointer is needed only for the insertion above, so the stored options don't keep one
  // that could outlive its node. The move below empties p, so every read of it must come earlier.
  p.group = nullptr;
  stick->options = std::move(p);
  stick->xScale = stick->yScale = 0.0001f;
  platform::anim::TransitionParams pop;
  pop.time = 1500;
  pop.easing = "outElastic";
  pop.props = {{"xScale", 1}, {"yScale", 1}};
  stick->add_transition("pop_in", stick, pop);
  // A stick destroyed while open gives the HUD's price button link back.
  lib_object::extend_on_destroy(*stick, [](lib_object::DisplayObject& o) {
    static_cast<EditButton&>(o).link_to_interface(false);
  });
  return stick;
}

// Switches two gates together: is_enabled, which touch() checks for the arrows, and the stick's
// own push button.
void EditButton::enable(bool on) {
  is_enabled = on;
  if (button_edit) button_edit->set_enabled(on);
}

// The flag flips as soon as the animation starts, so a repeated call with the same value returns
// early even while the bar is still moving.
void EditButton::expand(bool open) {
  if (open == expanded) return;
  std::weak_ptr<EditButton> weak = std::static_pointer_cast<EditButton>(shared_from_this());
  auto bar = layers && layers->count("expanded") ? (*layers)["expanded"] : nullptr;
  if (open) {
    to_front();
    const bool m = options.r;
    if (!bar) {
      bar = add_layer("expanded");
      if (!bar) return;
      bar->name = "expanded";
      bar->x = m ? -10.5f : 11.5f;
      bar->y = m ? 29.5f : -26.25f;
    }
    offset_x = options.offset_x;
    auto piece = [&](const char* key, const char* file, float w, float x, float xs) {
      // Pieces are destroyed only when a closing animation completes, so ones that still exist are
      // reused.
      if (items->count(key)) return;
      auto img = pd::new_image(bar.get(), std::string(kFolder) + file, w, 35);
      img->name = key;
      img->x = x;
      img->xScale = xs;
      img->fields["block_touch"] = true;
      img->add_touch_listener([weak, wimg = std::weak_ptr<pd::Node>(img)](const pd::TouchEvent& e) {
        auto s = weak.lock();
        return s ? s->touch(e, wimg.lock()) : true;
      });
      (*items)[key] = img;
    };
    // The ends meet the middle: it is 80 wide and they are 20, so their centres lie 40 + 10 = 50
    // from its own. The right end is the same image flipped.
    piece("frame_m", "ui_bar_blue_middle.png", 80, offset_x, 1);
    piece("frame_l", "ui_bar_blue_end.png", 20, offset_x - 50, 1);
    piece("frame_r", "ui_bar_blue_end.png", 20, offset_x + 50, -1);
    auto arrow = [&](const char* key, float x, int direction) {
      if (items->count(key)) return;
      ToggleOptions o;
      o.unactive_name = std::string(kFolder) + "ui_arrow.png";
      o.active_name = std::string(kFolder) + "ui_arrow_touch.png";
      o.width = o.height = kArrow;
      // The toggle shows the pressed look and hands every phase on to the stick.
      auto a = new_toggle_button(o, [weak](const pd::TouchEvent& e, ToggleButton& button) {
        if (auto s = weak.lock()) s->touch(e, button.shared_from_this());
      });
      bar->insert(a);
      a->name = key;
      a->x = x;
      a->xScale = direction < 0 ? -1.0f : 1.0f;
      // touch() reads this back as the step for the callback.
      a->fields["direction"] = direction;
      (*items)[key] = a;
    };
    arrow("arrow_l", offset_x - 40, -1);
    arrow("arrow_r", offset_x + 40, 1);
    if (!price_button) {
      PriceButtonOptions po;
      po.hide_bg = true;
      po.hide_text = true;
      po.width = 10;
      auto pb = new_price_button(
          [](const Json& event, const pd::NodePtr& node) {
            auto& hud = module().main_interface;
            return hud ? hud->button_handler(event, node) : false;
          },
          po);
      pb->name = "price_button";
      bar->insert(pb);
      (*items)["price_button"] = pb;
      price_button = pb;
    }
    reposition_price_button();
    link_to_interface(true);
    bar->xScale = 0.15f;
    bar->yScale = 0.55f;
    // Input stays off until the transition completes, so the arrows can't step while the bar is
    // still growing.
    enable(false);
    platform::anim::TransitionParams t;
    t.time = 250;
    t.easing = "outSine";
    t.props = {{"xScale", 1}, {"yScale", 1}};
    t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
      if (auto s = weak.lock()) s->enable(true);
    };
    add_transition("expand", bar, t);
  } else {
    link_to_interface(false);
    if (bar) {
      enable(false);
      platform::anim::TransitionParams t;
      t.time = 150;
      t.easing = "inSine";
      t.props = {{"xScale", 0.15}, {"yScale", 0.55}};
      t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
        auto s = weak.lock();
        if (!s) return;
        for (const char* k : {"price_button", "frame_l", "frame_m", "frame_r", "arrow_l", "arrow_r"}) s->destroy_item(k);
        // This member holds its own reference; left set, the next opening would skip building a
        // price button.
        s->price_button.reset();
        s->enable(true);
      };
      add_transition("expand", bar, t);
    }
  }
  expanded = open;
}

void EditButton::hide_others() {
  auto& hud = module().main_interface;
  if (!hud || !hud->items) return;
  // Gathered first because expand(false) can erase "price_button" from the very map being walked.
  std::vector<EditButtonPtr> sticks;
  for (auto& [k, v] : *hud->items)
    if (auto s = std::dynamic_pointer_cast<EditButton>(v); s && s.get() != this) sticks.push_back(s);
  for (auto& s : sticks) s->expand(false);
}

// Unlinking erases the entry only if it is still this stick's button, so a late close or
// destruction can't drop a link that another stick has since made.
void EditButton::link_to_interface(bool on) {
  auto& hud = module().main_interface;
  if (!hud || !hud->items || !price_button) return;
  if (on) (*hud->items)["price_button"] = price_button;
  else if (hud->item("price_button") == price_button) hud->items->erase("price_button");
}

// Mended: a lock line longer than the bar (the longer languages')
// ran past the screen's side; it moves in, measured as the bar stands once opened.
void EditButton::keep_on_screen(pd::Node& line) {
  auto bar = layers && layers->count("expanded") ? (*layers)["expanded"] : nullptr;
  const float sx = bar ? bar->xScale : 1, sy = bar ? bar->yScale : 1;
  // The layer outlives a close and keeps its shrunken scale, so it is measured at full size and
  // then restored.
  if (bar) bar->xScale = bar->yScale = 1;
  const auto b = line.content_bounds();
  if (bar) bar->xScale = sx, bar->yScale = sy;
  const ScreenMetrics s = screen();
  constexpr float kMargin = 2;
  float shift = 0;
  if (b.xMax > s.R - kMargin) shift = s.R - kMargin - b.xMax;
  // Checked last, so the left edge wins when the line is too wide for both. With L = 0 and R =
  // 320, a line from 10 to 330 first gets -12, then -8, and ends at 2 to 322.
  if (b.xMin + shift < s.L + kMargin) shift = s.L + kMargin - b.xMin;
  line.x += shift;
}

// Positions are worked out afresh from current widths, so this has to run again whenever the
// contents change.
void EditButton::reposition_price_button() {
  auto pb = std::dynamic_pointer_cast<PriceButton>(price_button);
  if (!pb) return;
  for (pd::NodePtr n : {pd::NodePtr(pb->use_switch), pd::NodePtr(pb->tag)})
    if (n) n->x = offset_x + n->width() / 2;
  if (pb->locked_info) {
    // Setting x anew matters because keep_on_screen() adds its shift to it; otherwise shifts would
    // pile up over repeated calls.
    pb->locked_info->x = offset_x - pb->locked_info->width() / 2;
    pb->locked_info->y = options.r ? 22 : -22.5f;
    pb->locked_info->set_orientation(options.r ? "down" : "up");
    keep_on_screen(*pb->locked_info);
  }
  if (pb->items && pb->items->count("mark_icon")) {
    auto m = (*pb->items)["mark_icon"];
    m->x = offset_x;
    m->y = -15;
  }
  if (pb->label) {
    pb->label->x = offset_x - pb->label->width() / 2;
    // Keeps the label's lower edge at -17.5 whatever its height: a label 10 high is centred at
    // -22.5.
    pb->label->y = -17.5f - pb->label->height() / 2;
    pb->label->tint = {0, 0, 0, 1};
  }
}

bool EditButton::touch(const pd::TouchEvent& e, const pd::NodePtr& piece) {
  // An is_enabled that was never set also counts as disabled. Frame pieces stop here through
  // "block_touch", so they take the touch without stepping.
  if (is_enabled != true || !piece || piece->fields.value("block_touch", false)) return true;
  if (e.phase == "began") {
    platform::input::set_focus(piece, e.id);
    piece->fields["focused"] = true;
  } else if ((e.phase == "ended" || e.phase == "cancelled") && piece->fields.value("focused", false)) {
    platform::input::set_focus(nullptr, e.id);
    piece->fields["focused"] = false;
    // Mended: only a touch lifted on the arrow steps; a cancelled one was never the player's press.
    if (e.phase == "ended" && platform::widget::is_within_bounds(*piece, e.x, e.y)) {
      bounce(piece);
      // The callback goes first since it may change the price contents, whose widths the layout
      // then reads.
      if (options.callback) options.callback(button_edit, piece->fields.value("direction", 0));
      reposition_price_button();
    }
  }
  return true;
}

}  // namespace home_lib_interface
