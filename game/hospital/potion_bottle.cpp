// The end of a brew: the start button that lights the burner, and the bottle
// of the recipe's shape that falls in under the pipe, fills, grants the
// potion, is corked and waits for the touch that leads back to the hall.
#include <algorithm>

#include "game/display/lib_easings.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TimerEvent;
using platform::anim::TransitionParams;

// --- sheets ---------------------------------------------------------------------------------------

namespace {

// Gives a sprite one sequence over frames 1 to count, numbered from 1. A sheet that cannot be made
// yields null, which tube_sprite() hands on to its caller.
std::shared_ptr<pd::Sprite> strip_sprite(Node* parent, const std::string& file, int frame_w, int frame_h, int count,
                                         const std::string& sequence, double ms) {
  auto sheet = pd::new_image_sheet_grid(std::string(kFolder) + file, frame_w, frame_h, count);
  if (!sheet) return nullptr;
  std::vector<int> frames;
  for (int i = 1; i <= count; ++i) frames.push_back(i);
  return pd::new_sprite(parent, sheet, {{sequence, frames, ms, 1}});
}

}  // namespace

// Any kind other than "start" selects the end pipe. The check for empty tables has to come before
// the sheet is cut, because the cut takes its frame size from the first entry.
std::shared_ptr<pd::Sprite> pipe_sprite(Node* parent, const std::string& file, const std::string& kind) {
  const bool start = kind == "start";
  const auto& d = start ? sprite_sheets_def::getPotionPipeData() : sprite_sheets_def::getPotionPipeEndData();
  const auto& seqs = start ? sprite_sheets_def::getPotionPipeSequences() : sprite_sheets_def::getPotionPipeEndSequences();
  if (d.frames.empty() || seqs.empty()) return nullptr;
  // Cut by the picture's own size, so a picture too small for the frames makes no sheet.
  auto sheet = pd::new_image_sheet_grid(std::string(kFolder) + file, d.frames.front().w, d.frames.front().h,
                                        static_cast<int>(d.frames.size()));
  if (!sheet) return nullptr;
  return pd::new_sprite(parent, sheet, seqs);
}

std::shared_ptr<pd::Sprite> tube_sprite(Node* parent, const std::string& file) {
  // A tube empties in 12 frames over 2000 ms; its stream loops in 4.
  return file == "emptying.png" ? strip_sprite(parent, file, 26, 50, 12, "play", kTubePourMs)
                                : strip_sprite(parent, file, 16, 60, 4, "play", 2000);
}

// --- the start button -----------------------------------------------------------------------------

std::shared_ptr<StartButton> new_start_button(const std::shared_ptr<CookingDevice>& device) {
  auto b = std::make_shared<StartButton>();
  b->name = "button";
  b->device = device;
  auto back = b->add_layer("back");
  auto front = b->add_layer("front");
  (*b->items)["button_base"] = picture(back.get(), "mg_back_button_base.png", 60, 50);
  (*b->items)["button_off"] = picture(front.get(), "mg_start_button2.png", 30, 30, 0, -5.5f);
  auto on = picture(front.get(), "mg_start_button3.png", 50, 45, 0, -5.5f);
  // One of the two pictures shows at a time, and switch_on() reads the visibility of "button_off"
  // as the button's state.
  on->isVisible = false;
  (*b->items)["button_on"] = on;
  b->init();
  return b;
}

// Kept out of the constructor because shared_from_this() needs an object that a shared pointer
// already owns.
void StartButton::init() {
  std::weak_ptr<StartButton> w = std::static_pointer_cast<StartButton>(shared_from_this());
  add_touch_listener([w](const TouchEvent& e) {
    auto s = w.lock();
    return s ? s->touch(e) : false;
  });
}

// Focus is taken on a press even when the button is disabled, and released when the finger lifts
// or the touch is cancelled. The result is true in every phase.
bool StartButton::touch(const TouchEvent& e) {
  if (e.phase == "began") {
    focus = true;
    platform::input::set_focus(shared_from_this(), e.id);
    if (enabled) switch_on(true);
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focus) {
    // Once the burner is lit, later presses must not turn the picture off again.
    if (!stay_on) switch_on(false);
    focus = false;
    platform::input::set_focus(nullptr, e.id);
  }
  return true;
}

void StartButton::switch_on(bool on) {
  auto off_img = item_of(*this, "button_off"), on_img = item_of(*this, "button_on");
  if (!off_img || !on_img) return;
  if (on && off_img->isVisible) {
    off_img->isVisible = false;
    on_img->isVisible = true;
    auto dev = device.lock();
    auto burner = dev ? dev->burner() : nullptr;
    // A missing device or burner counts as not lit. Then stay_on is false and the button springs
    // back after the release.
    stay_on = burner && burner->start_fire(true);
    if (stay_on) {
      // A lit fire ends the button's work: it takes no more orders, gives up the focus and stops
      // hopping. With focus already false, the release of this same press skips its branch in
      // touch().
      enabled = false;
      if (focus) platform::input::set_focus(nullptr);
      focus = false;
      set_bounce(false);
    }
    play("button_on", {.volume = 1.0});
    return;
  }
  // One pending switch-off is enough, so a second request while it waits adds nothing.
  if (timers && timers->count("delay_off")) return;
  std::weak_ptr<StartButton> w = std::static_pointer_cast<StartButton>(shared_from_this());
  add_timer("delay_off", 200, [w](TimerEvent&) {
    auto s = w.lock();
    if (!s) return;
    if (auto o = item_of(*s, "button_off")) o->isVisible = true;
    if (auto o = item_of(*s, "button_on")) o->isVisible = false;
    play("button_off", {.volume = 1.0});
  });
}

// Waits 3500 ms, hops once, and calls itself again if keep_bouncing still holds. The three parts
// are built last to first because each one's completion captures the next. From y0 the button goes
// to y0 + 5, then y0 - 4, then back to y0.
void StartButton::bounce() {
  std::weak_ptr<StartButton> w = std::static_pointer_cast<StartButton>(shared_from_this());
  add_timer("delay_bounce", 3500, [w](TimerEvent&) {
    auto s = w.lock();
    if (!s) return;
    play("game_alert", {.volume = 1.0});
    // Position and scale are read once before the hop, and the last part returns to exactly these
    // values, so repeated hops do not drift.
    const float y0 = s->y, sx = s->xScale, sy = s->yScale;
    auto hop3 = tween(120, {{"y", y0}, {"xScale", sx}, {"yScale", sy}}, std::string("myOutBounceOnce"));
    hop3.on_complete = [w](const auto&) {
      auto s2 = w.lock();
      if (s2 && s2->keep_bouncing) s2->bounce();
    };
    auto hop2 = tween(150, {{"y", y0 + 5 - 9}, {"xScale", sx + 0.195 - 0.325}, {"yScale", sy - 0.15 + 0.25}},
                      std::string("inSine"));
    hop2.on_complete = [w, hop3](const auto&) {
      if (auto s2 = w.lock()) s2->add_transition("hop", s2, hop3);
    };
    auto hop1 = tween(150, {{"y", y0 + 5}, {"xScale", sx + 0.195}, {"yScale", sy - 0.15}}, std::string("inSine"));
    hop1.on_complete = [w, hop2](const auto&) {
      if (auto s2 = w.lock()) s2->add_transition("hop", s2, hop2);
    };
    s->add_transition("hop", s, hop1);
  });
}

void StartButton::set_bounce(bool on) {
  keep_bouncing = on;
  if (on) bounce();
  else cancel_timer("delay_bounce");
}

// --- the bottle -------------------------------------------------------------------------------------

bool Bottle::round() const { return def && std::string(def->shape) == "circle"; }

void Bottle::set_color() {
  if (!def) return;
  // Both ends of the gradient get the same colour, so the liquid's surface and the stream match in
  // one flat shade.
  for (const char* key : {"fill_top", "flow"}) gradient(item_of(*this, key), def->potion_top_color, def->potion_top_color);
}

// Returns the factor in any case, but shows the badge only for a factor above 1 on a bottle that
// fill_up() marked as granted. A factor of 2 shows a badge, a factor of 1 none.
int Bottle::check_potions_amount_factor() {
  const int count = lib_stats::get_potions_amount_factor(
      {{"location", "potion_cooking"}, {"potion_def", home_lib_inventory::food_def(database_id)}});
  // Mended: a potion that never reached the stock (no food entry for it) shows no count.
  if (count > 1 && filled_up && layers) {
    home_lib_interface::CircleCountParams p;
    p.number = count;
    auto badge = home_lib_interface::new_circle_count(p);
    badge->name = "amount_sticker";
    (*layers)["front"]->insert(badge);
    badge->x = 30;
    badge->y = 35;
    badge->xScale = badge->yScale = 0.25f;
    (*items)["amount_sticker"] = badge;
    add_transition("amount_sticker", badge, tween(1250, {{"xScale", 1}, {"yScale", 1}}, std::string("outElastic")));
  }
  return count;
}

// Builds the bottle with all its parts but leaves placing it to setup_potion(). An unknown key
// gives null. The liquid and the stream get layers between the back and front of the glass, so
// they appear inside it.
std::shared_ptr<Bottle> CookingDevice::new_potion(const std::string& key) {
  const Recipe* r = potion_recipe(key);
  if (!r) return nullptr;
  auto b = std::make_shared<Bottle>();
  b->name = "potion";
  b->device = std::static_pointer_cast<CookingDevice>(shared_from_this());
  b->def = r;
  b->index = key;
  b->potion_name = r->name;
  b->database_id = r->database_id;
  for (const char* l : {"back", "middle", "fill", "front"}) b->add_layer(l);
  auto back = (*b->layers)["back"], middle = (*b->layers)["middle"], fill = (*b->layers)["fill"],
       front = (*b->layers)["front"];
  const bool heal = b->round();
  const float w = heal ? 75.f : 68.f;
  (*b->items)["bottle_back"] =
      picture(back.get(), heal ? "mg_potion_bottle_heal_bg.png" : "mg_potion_bottle_sick_bg.png", w, 83);
  auto liquid = picture(middle.get(), "mg_potion_fill" + std::to_string(r->fill_num) + ".png", 66, 50, 0, 14);
  utils::set_thumb_mask(liquid, std::string(kFolder) + "mg_potion_bottle_heal_mask_rectangle",
                        {.offset_y = heal ? 58.0 : 57.0});
  (*b->items)["fill"] = liquid;
  // The mask's y runs from start to end as the liquid rises, 48 to 12 for the round bottle and 44
  // to 8 for the other. The round one then drops to finish_maskY, a value the other has already
  // reached.
  b->start_maskY = heal ? 48 : 44;
  b->end_maskY = heal ? 12 : 8;
  b->finish_maskY = 8;
  b->fill_start_y = heal ? 70 : 65;
  b->fill_end_y = heal ? -11 : -25;
  b->mid_scale = 1.25f;
  b->end_scale = heal ? 1.2f : 0.5f;
  // Squashing the whole layer turns the surface circle into an ellipse: radius 26 becomes 52 wide
  // and 20.8 high. Heights in this layer are squashed as well, so a y of 70 lies only 28 below the
  // layer's origin.
  fill->yScale = 0.4f;
  auto top = pd::new_circle(fill.get(), 0, b->fill_start_y, heal ? 26 : 32);
  top->xScale = top->yScale = 0.01f;
  top->alpha = 0;
  (*b->items)["fill_top"] = top;
  auto flow = pd::new_rect(fill.get(), 0, -80, 10, 0);
  // Anchored at its top edge, the stream grows downwards when fill_up() raises its height from 0.
  flow->anchorY = 0;
  (*b->items)["flow"] = flow;
  b->set_color();
  (*b->items)["bottle_front"] =
      picture(front.get(), heal ? "mg_potion_bottle_heal_fg.png" : "mg_potion_bottle_sick_fg.png", w, 83);
  auto cork = picture(front.get(), heal ? "mg_bottle_cork.png" : "mg_bottle_cap.png", 24, 20, 0, -42);
  cork->alpha = 0;
  (*b->items)["cork"] = cork;
  auto shadow = heal ? picture(back.get(), "mg_potion_bottle_heal_shadow.png", 58, 25, 0, 32)
                     : picture(back.get(), "mg_potion_bottle_sick_shadow.png", 73, 31, 0, 29);
  shadow->alpha = 0;
  shadow->to_back();
  (*b->items)["shadow"] = shadow;
  (*b->items)["label"] =
      picture(front.get(), "mg_label" + std::to_string(r->label_num) + ".png", 25, 25, 0, heal ? 8.5f : 12.5f);
  ShineParams sp;
  sp.y = 5;
  sp.group = back.get();
  auto shine = new_shine(sp);
  shine->to_back();
  shine->xScale = shine->yScale = 0.4f;
  shine->alpha = 0;
  (*b->items)["shine"] = shine;
  debug(std::string("GENERATING: ") + r->name + " potion");
  // The frame listener is registered on the input bus, not on the bottle, so a bottle destroyed
  // while filling has to take it off. An id of 0 means none is registered.
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& bt = static_cast<Bottle&>(o);
    if (bt.fill_listener) platform::input::bus().remove(bt.fill_listener);
    bt.fill_listener = 0;
  });
  return b;
}

// Works once per device, as the flag turns later calls away. It has the board draw the recipe's
// picture, builds the bottle, and lets it fall from above the screen to its place under the pipe.
void CookingDevice::setup_potion(const std::string& key) {
  if (potion_set_up) return;
  potion_set_up = true;
  const Recipe* r = potion_recipe(key);
  if (!r) {
    debug("ERROR: no recipe for " + key);
    return;
  }
  if (auto sc = scene.lock())
    if (auto board = sc->board()) board->draw_potion(r->chalk_id);
  destroy_item("potion");
  auto bottle = new_potion(key);
  if (!bottle) return;
  auto front = (*layers)["front"];
  front->insert(bottle);
  bottle->x = 166;
  bottle->y = 59;
  (*items)["potion"] = bottle;
  std::weak_ptr<CookingDevice> w = std::static_pointer_cast<CookingDevice>(shared_from_this());
  bottle->add_touch_listener([w](const TouchEvent& e) {
    auto d = w.lock();
    return d ? d->potion_touch(e) : false;
  });
  auto pipe = this->pipe();
  auto shadow = item_of(*bottle, "shadow");
  if (pipe && pipe->layers) {
    move_to_group(bottle, (*pipe->layers)["front"]);
    bottle->to_back();
    // Out of the bottle and in the pipe's back layer, the shadow stays at the landing spot while
    // the bottle falls. It remains in the bottle's items, which is how handle_potion_shadow()
    // still finds it.
    if (shadow) {
      move_to_group(shadow, (*pipe->layers)["back"]);
      shadow->to_back();
    }
  }
  move_to_group(bottle, front);
  // Taken before the bottle is lifted to the top, so this is the resting height that the shadow
  // measures its distance from.
  bottle->start_y = bottle->y;
  shadow_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
    if (auto d = w.lock()) d->handle_potion_shadow();
    return false;
  });
  play("potion_fall", {.volume = 1.0});
  const float rest = bottle->y;
  // The start is 50 above the top of the content area, converted to the layer's own coordinates.
  bottle->y = front->content_to_local(0, -50).y;
  auto fall = tween(1000, {{"y", rest}}, std::string("outBounce"));
  fall.on_complete = [w](const auto&) {
    auto d = w.lock();
    auto b = d ? d->potion() : nullptr;
    auto p = d ? d->pipe() : nullptr;
    if (!b || !p || !p->layers) return;
    move_to_group(b, (*p->layers)["front"]);
    b->to_back();
    // The bottle's y now counts in the pipe's layer. Without a new start_y the shadow would
    // compare heights from two different frames.
    b->start_y = b->y;
  };
  add_transition("potion_fall", bottle, fall);
}

void CookingDevice::handle_potion_shadow() {
  auto b = potion();
  auto shadow = b ? item_of(*b, "shadow") : nullptr;
  if (!b || !shadow) return;
  // Heights in the device's frame, where the bottle falls.
  const float d = b->start_y - b->y;
  if (d > 80) return;
  // The shadow grows and darkens as the bottle nears: at 80 above rest k is 0, at 40 it is 0.5, at
  // rest 1. Higher up the function has already returned, leaving the alpha of 0 set in
  // new_potion().
  const float k = std::max(0.f, 1 - d / 80);
  shadow->alpha = k;
  shadow->xScale = shadow->yScale = k;
}

// Derives the whole look of the filling from how far the surface has risen. In the round bottle a
// surface at 29.5, halfway from 70 to -11, gives p = 0.5, a mask y of 30 and a layer scale of
// 0.325.
void Bottle::fill_step() {
  auto top = item_of(*this, "fill_top"), liquid = item_of(*this, "fill"), flow = item_of(*this, "flow");
  if (!top || !layers) return;
  const float p = std::clamp((top->y - fill_start_y) / (fill_end_y - fill_start_y), 0.f, 1.f);
  if (liquid)
    if (auto* m = liquid->mask_props()) m->y = start_maskY + (end_maskY - start_maskY) * p;
  // Only the other shape narrows with the level here, down to 0.5 when full. The round bottle's
  // surface is scaled by its own transitions in fill_up().
  if (!round()) top->xScale = top->yScale = 1 - (1 - end_scale) * p;
  auto fill = (*layers)["fill"];
  fill->yScale = 0.4f - 0.15f * p;
  if (flow) {
    // The layer's scale has just changed, which would shift the stream's head. Converting the
    // stored content point again pins it to the same place on the screen, so this must come after
    // the scale is set.
    const auto at = fill->content_to_local(flow_x, flow_y);
    flow->x = at.x;
    flow->y = at.y;
    flow->set_height(std::max(0.f, top->y - at.y));
  }
}

// Starts a chain of tweens: the stream reaches down in 500 ms, the potion is granted, the surface
// swells, then the level rises for 3000 ms while fill_step() runs each frame. The end of the rise
// tells the device that cooking is over.
void Bottle::fill_up() {
  auto flow = item_of(*this, "flow"), top = item_of(*this, "fill_top");
  if (!flow || !top || !layers) return;
  // The stream's head is stored in content coordinates, which do not change when fill_step()
  // rescales the layer.
  const auto at = flow->parent()->local_to_content(flow->x, flow->y);
  flow_x = at.x;
  flow_y = at.y;
  std::weak_ptr<Bottle> w = std::static_pointer_cast<Bottle>(shared_from_this());
  auto grow = tween(500, {{"height", std::max(0.f, top->y - flow->y)}});
  grow.on_complete = [w](const auto&) {
    auto b = w.lock();
    if (!b) return;
    // From here on the potion is the player's, whatever happens to the scene.
    const Json& food = home_lib_inventory::food_def(b->database_id);
    if (!food.is_object()) {
      // Mended: a stock entry for a potion no food table knows could never be shown or used; none is added.
      debug("ERROR: the recipe's potion " + std::to_string(b->database_id) +
            " is not in items_def_food; nothing is added to the stock");
    } else {
      const int count =
          lib_stats::get_potions_amount_factor({{"location", "potion_cooking"}, {"potion_def", food}});
      // Set only for a potion that went into the stock; check_potions_amount_factor() relies on it
      // to decide on the badge.
      b->filled_up = true;
      platform::scene::set_variable("potion_cooked", b->database_id);
      lib_stats::inc_food_qty(b->database_id, count);
      debug("POTION COOKED and database updated for id: " + std::to_string(b->database_id));
    }
    auto top2 = item_of(*b, "fill_top");
    if (!top2) return;
    top2->alpha = 1;
    const bool heal = b->round();
    auto swell = tween(heal ? 1500 : 1000, {{"xScale", 1}, {"yScale", 1}}, std::string("outSine"));
    swell.on_complete = [w, heal](const auto&) {
      auto b2 = w.lock();
      auto t = b2 ? item_of(*b2, "fill_top") : nullptr;
      if (!t) return;
      // The rise moves only the surface's y; this listener makes the mask, the layer and the
      // stream follow it.
      b2->fill_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
        if (auto b3 = w.lock()) b3->fill_step();
        return false;
      });
      play("potion_filling", {.volume = 1.0});
      auto rise = tween(3000, {{"y", b2->fill_end_y}}, std::string("inOutSine"));
      rise.on_complete = [w, heal](const auto&) {
        auto b3 = w.lock();
        if (!b3) return;
        // The listener goes first, because another fill_step() would put the mask back to its end
        // value and stretch the stream again while it is shrinking.
        if (b3->fill_listener) platform::input::bus().remove(b3->fill_listener);
        b3->fill_listener = 0;
        if (heal)
          if (auto l = item_of(*b3, "fill"))
            if (auto* m = l->mask_props()) m->y = b3->finish_maskY;
        if (auto t3 = item_of(*b3, "fill_top")) b3->add_transition("fill_top_fade", t3, tween(500, {{"alpha", 0}}));
        if (auto d = b3->device.lock()) d->end_cooking();
        auto f = item_of(*b3, "flow");
        if (!f) return;
        // The stream's tail falls into the bottle.
        const float bottom = f->y + f->height();
        // Anchoring at the bottom and moving y there leaves the stream where it was, but makes it
        // shrink downwards. With its top at -80 and a height of 60, y becomes -20.
        f->anchorY = 1;
        f->y = bottom;
        b3->add_transition("flow", f, tween(500, {{"height", 0}}, std::string("inSine")));
      };
      b2->add_transition("fill_top", t, rise);
      // The round surface widens to 1.25 at the belly and eases to 1.2, two halves of 1500 ms that
      // together match the rise.
      if (heal) {
        auto mid = tween(1500, {{"xScale", b2->mid_scale}, {"yScale", b2->mid_scale}}, std::string("inSine"));
        mid.on_complete = [w](const auto&) {
          auto b3 = w.lock();
          auto t3 = b3 ? item_of(*b3, "fill_top") : nullptr;
          if (t3)
            b3->add_transition("fill_top_scale", t3,
                               tween(1500, {{"xScale", b3->end_scale}, {"yScale", b3->end_scale}}, std::string("outSine")));
        };
        b2->add_transition("fill_top_scale", t, mid);
      }
    };
    b->add_transition("fill_top", top2, swell);
  };
  add_transition("flow", flow, grow);
}

// The callback comes after the 600 ms glow, or at once if there is no shine. The amount badge does
// not wait for either.
void Bottle::show_shine(std::function<void()> callback) {
  if (auto s = item_of(*this, "shine")) {
    auto grow = tween(600, {{"xScale", 0.7}, {"yScale", 0.7}, {"alpha", 1}});
    grow.on_complete = [callback](const auto&) {
      if (callback) callback();
    };
    add_transition("shine", s, grow);
  } else if (callback) {
    callback();
  }
  check_potions_amount_factor();
}

// Drops the cork from 20 above the top of the screen to the place new_potion() gave it. Without a
// cork, done is not called.
void Bottle::cork_on(std::function<void()> done) {
  auto cork = item_of(*this, "cork");
  if (!cork) return;
  cork->alpha = 1;
  const float rest = cork->y;
  cork->y = cork->parent()->content_to_local(0, pd::stage().metrics().screenOriginY - 20).y;
  auto t = tween(500, {{"y", rest}}, std::string("inQuad"));
  t.on_complete = [done](const auto&) {
    if (done) done();
  };
  add_transition("cork", cork, t);
}

// After 800 ms the bottle sinks by 8, then moves to the scene and rises by 8 while the cork falls.
// The cork lands in 500 ms, and only then does the bottle accept touches.
void CookingDevice::setup_end_potion() {
  auto b = potion();
  if (!b) return;
  b->show_shine();
  // The listener must go before the shadow returns to the bottle and the bottle sinks, or it would
  // go on resizing the shadow from the bottle's height.
  if (shadow_listener) platform::input::bus().remove(shadow_listener);
  shadow_listener = 0;
  auto shadow = item_of(*b, "shadow");
  if (shadow && b->layers) {
    // Back inside the bottle, the shadow travels with it through the sink.
    move_to_group(shadow, (*b->layers)["back"]);
    shadow->to_back();
  }
  std::weak_ptr<CookingDevice> w = std::static_pointer_cast<CookingDevice>(shared_from_this());
  add_timer("potion_sink", 800, [w](TimerEvent&) {
    auto d = w.lock();
    auto bt = d ? d->potion() : nullptr;
    if (!bt) return;
    auto sink = tween(500, {{"y", bt->y + 8}}, std::string("inOutSine"));
    sink.on_complete = [w](const auto&) {
      auto d2 = w.lock();
      auto b2 = d2 ? d2->potion() : nullptr;
      auto sc = d2 ? d2->scene.lock() : nullptr;
      if (!b2 || !sc) return;
      move_to_group(b2, sc);
      auto sh = item_of(*b2, "shadow");
      auto p = d2->pipe();
      // The bottle is about to rise and hop, so the shadow goes back to the pipe's layer, where it
      // can move on its own.
      if (sh && p && p->layers) {
        move_to_group(sh, (*p->layers)["back"]);
        sh->to_back();
        d2->add_transition("shadow_lift",
                           sh, tween(800, {{"y", sh->y - 6}, {"xScale", sh->xScale + 0.1}, {"yScale", sh->yScale + 0.1}},
                                     std::string("inOutSine")));
      }
      b2->cork_on([w] {
        auto d3 = w.lock();
        auto b3 = d3 ? d3->potion() : nullptr;
        if (!b3) return;
        d3->start_potion_bounce(true);
        play("potion_complete", {.volume = 1.0});
        b3->enabled = true;
      });
      d2->add_transition("potion_lift", b2,
                         tween(700, {{"y", b2->y - 8}, {"xScale", 1.1}, {"yScale", 1.1}}, std::string("inOutSine")));
    };
    d->add_transition("potion_sink", bt, sink);
  });
}

// Clears any waiting or running hop first, so that a restart does not stack a second one.
// Switching off also brings the scale back to 1.1, since a hop may be cut short while the bottle
// is stretched.
void CookingDevice::start_potion_bounce(bool on) {
  cancel_timer("bounce_delay");
  cancel_transition("potion_hop");
  cancel_transition("shadow_hop");
  auto b = potion();
  if (!b) return;
  if (!on) {
    stop_bouncing = true;
    add_transition("potion_hop", b, tween(100, {{"xScale", 1.1}, {"yScale", 1.1}}));
    return;
  }
  std::weak_ptr<CookingDevice> w = std::static_pointer_cast<CookingDevice>(shared_from_this());
  add_timer("bounce_delay", 2000, [w](TimerEvent&) {
    auto d = w.lock();
    auto bt = d ? d->potion() : nullptr;
    if (!bt) return;
    play("game_alert", {.volume = 1.0});
    // Read when the 2000 ms delay is over. The lift ends about 200 ms after the cork lands, so by
    // then this is the settled height, and the hop runs from it to 6 below, 14 above and back.
    const float y0 = bt->y;
    auto h3 = tween(200, {{"y", y0}, {"xScale", 1.1}, {"yScale", 1.1}}, std::string("myOutBounceOnce"));
    h3.on_complete = [w](const auto&) {
      auto d2 = w.lock();
      if (d2 && !d2->stop_bouncing) d2->start_potion_bounce(true);
    };
    auto h2 = tween(200, {{"y", y0 - 14}, {"xScale", 1.1}, {"yScale", 1.1}}, std::string("inOutSine"));
    h2.on_complete = [w, h3](const auto&) {
      auto d2 = w.lock();
      if (auto b2 = d2 ? d2->potion() : nullptr) d2->add_transition("potion_hop", b2, h3);
    };
    auto h1 = tween(200, {{"y", y0 + 6}, {"xScale", 1.25}, {"yScale", 0.95}}, std::string("inOutSine"));
    h1.on_complete = [w, h2](const auto&) {
      auto d2 = w.lock();
      if (auto b2 = d2 ? d2->potion() : nullptr) d2->add_transition("potion_hop", b2, h2);
    };
    d->add_transition("potion_hop", bt, h1);
    if (auto sh = item_of(*bt, "shadow")) {
      const float sy = sh->y, sx0 = sh->xScale, sy0 = sh->yScale;
      // The shadow is back to its size while the bottle is up, and rests as it lands.
      auto s2 = tween(200, {{"y", sy}, {"xScale", sx0}, {"yScale", sy0}});
      // The shadow spreads by 0.1 and flattens by 0.1 while the bottle crouches, then recovers
      // during the 200 ms of the upward move.
      auto s1 = tween(200, {{"y", sy + 1}, {"xScale", sx0 + 0.1}, {"yScale", sy0 - 0.1}});
      s1.on_complete = [w, s2](const auto&) {
        auto d2 = w.lock();
        auto b2 = d2 ? d2->potion() : nullptr;
        if (auto sh2 = b2 ? item_of(*b2, "shadow") : nullptr) d2->add_transition("shadow_hop", sh2, s2);
      };
      d->add_transition("shadow_hop", sh, s1);
    }
  });
}

// Returns false until the cork has landed and enabled is set. After that touches are claimed in
// every phase.
bool CookingDevice::potion_touch(const TouchEvent& e) {
  auto b = potion();
  if (!b || !b->enabled) return false;
  auto sc = scene.lock();
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "ended" && sc && !sc->is_finished) {
    // Raised before anything else happens, so a second lift of the finger cannot finish the scene
    // twice.
    sc->is_finished = true;
    play("potion_touch", {.volume = 1.0});
    finish_potion();
    // This cancels only the hop and its delay; the glide begun by finish_potion() has its own name
    // and goes on.
    start_potion_bounce(false);
  }
  return true;
}

void CookingDevice::finish_potion() {
  auto b = potion();
  auto sc = scene.lock();
  if (!b || !sc) return;
  // The move into the scene comes before the glide because the centre is worked out in the scene's
  // coordinates.
  move_to_group(b, sc);
  sc->fade_in_black(1500);
  const auto& m = pd::stage().metrics();
  const auto centre = sc->content_to_local(m.contentWidth / 2, m.contentHeight / 2);
  // The glide lasts as long as the fade to black, 1500 ms, and its end closes the scene.
  auto glide = tween(1500, {{"x", centre.x}, {"y", centre.y}}, std::string("inOutSine"));
  std::weak_ptr<PotionScene> ws = sc;
  glide.on_complete = [ws](const auto&) {
    if (auto s = ws.lock()) s->end_scene();
  };
  add_transition("potion_finish", b, glide);
  // The shadow does not travel with the bottle, so it fades out quickly as the bottle leaves it
  // behind.
  if (auto sh = item_of(*b, "shadow")) add_transition("shadow_fade", sh, tween(150, {{"alpha", 0}}));
}

}  // namespace hospital_potions
