// The water cooler: a holder of five nested paper cups, a tank that loses a
// level with every pour and refills on a tap, and a switch that fills the
// cup standing under the tap. A full cup dragged to the pet's mouth is drunk.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/config.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/math/geometry.hpp"
#include "platform/particles/particles.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
using platform::anim::TransitionParams;

// kEmptyLevel is the water picture's y in an empty cup; fill() moves it from there up to 0.
constexpr float kCupW = 25, kCupH = 34, kEmptyLevel = 26.1f;
// Where the outermost cup hangs in the cooler's "back" layer. The next cup is set to the same x
// when the one around it is pulled away.
constexpr float kBottomX = 54.25f, kBottomY = -50;
// The frames a pulled cup takes to catch up with the finger: 150 ms at the display's rate.
constexpr float kCatchUpFrames = std::max(1.f, 150.f * config::kFps / 1000);

}  // namespace

// Gives the x and y scale of the tank's water after that many pours. Zero or less is a full tank,
// and anything past 6 stays on the last row: pour 4 reads index 3 and gives 0.9 wide and 0.4 high.
std::pair<float, float> tank_level(int pour) {
  static const std::pair<float, float> kLevels[] = {{1, 0.85f}, {1, 0.7f}, {1, 0.55f},
                                                    {0.9f, 0.4f}, {0.6f, 0.2f}, {0.4f, 0.001f}};
  if (pour <= 0) return {1, 1};
  return kLevels[std::min(pour, 6) - 1];
}

// Decides whether a cup still in the holder stays in the hand. Up to 10 points sideways it is kept
// whatever the vertical move; beyond that the direction from the finger back to its start must lie
// between 195 and 345 degrees.
bool keeps_cup(float dx, float dy) {
  if (std::abs(dx) <= 10) return true;
  const double back = platform::math::direction(-dx, -dy);
  return back >= 195 && back <= 345;
}

// --- the cooler ---------------------------------------------------------------------------------------

std::shared_ptr<WaterCooler> new_water_cooler(float x, float y, Node* group) {
  auto c = std::make_shared<WaterCooler>();
  c->name = "water_cooler";
  auto back = c->add_layer("back"), middle = c->add_layer("middle"), water = c->add_layer("water");
  c->add_layer("bubble");
  auto front = c->add_layer("front");
  (*c->items)["water_cooler"] = hall_image(middle.get(), "water_cooler.png", 81, 106, 0, 0, 0.5f, 1);
  (*c->items)["water"] = hall_image(water.get(), "water_cooler_water.png", 58, 66, 0, -102, 0.5f, 1);
  auto on = hall_image(front.get(), "water_cooler_on.png", 25, 20, 0, -54);
  on->isVisible = false;
  (*c->items)["on"] = on;
  auto off = hall_image(front.get(), "water_cooler_off.png", 25, 20, 0, -54);
  (*c->items)["off"] = off;
  auto glass = hall_image(front.get(), "water_cooler_front.png", 74, 86, 0, -94, 0.5f, 1);
  (*c->items)["front"] = glass;
  (*c->items)["holder_back"] = hall_image(back.get(), "cup_holder_back.png", 39, 25, 51, -68);
  (*c->items)["holder_front"] = hall_image(middle.get(), "cup_holder_front.png", 39, 25, 51, -68);
  if (auto flow = c->new_stream(middle.get())) {
    // The stream stays unseen until stream_once fades it in. Its resting y is stored because
    // stream_once moves the node.
    flow->alpha = 0;
    flow->fields["original_y"] = flow->y;
    (*c->items)["flow"] = flow;
  }
  // spawn_cup needs the layers and a shared pointer to the cooler, so the stack is built after
  // both exist. The cups appear without the drop, as the cooler has not been placed yet.
  for (int i = 0; i < kCupStack; ++i) c->spawn_cup(true);
  std::weak_ptr<WaterCooler> wc = c;
  // Both switch pictures and the glass share one handler; the flag tells a tap on the tank from
  // one on the switch.
  for (auto& [node, tank] : {std::pair<NodePtr, bool>{on, false}, {off, false}, {glass, true}}) {
    const bool is_tank = tank;
    node->add_touch_listener([wc, is_tank](const TouchEvent& e) {
      auto self = wc.lock();
      return !self || self->touch(e, is_tank);
    });
  }
  utils::set_thumb_mask(water, std::string(kFolder) + "water_cooler_mask", {.offset_y = -135});
  // The event bus outlives the cooler and would go on calling the frame listener, so it is removed
  // here. A zero trim_listener means that none is registered.
  lib_object::extend_on_destroy(*c, [](DisplayObject& o) {
    auto& cooler = static_cast<WaterCooler&>(o);
    if (cooler.trim_listener) platform::input::bus().remove(cooler.trim_listener);
    cooler.trim_listener = 0;
    stop_and_destroy(lib_particles::water_tank_bubbles);
  });
  place(c, x, y, group);
  return c;
}

// Makes the same kind of stream for the cooler's tap and for a cup being filled. If the sheet
// cannot be made, a still picture takes the sprite's place, and stream_once then skips play().
NodePtr WaterCooler::new_stream(Node* parent) {
  const auto& d = sprite_sheets_def::getHospitalWaterData();
  auto sheet = pd::new_image_sheet(std::string(kFolder) + "sink_water.png", d.frames, d.sheetContentWidth,
                                   d.sheetContentHeight);
  NodePtr flow;
  if (sheet) {
    flow = pd::new_sprite(parent, sheet, {sprite_sheets_def::getHospitalWaterSequence()});
  } else {
    debug("water cooler: the stream's sheet could not be made; a still picture stands in");
    flow = hall_image(parent, "sink_water.png", 40, 12);
  }
  flow->name = "flow";
  flow->x = -0.5f;
  flow->y = -52;
  flow->anchorX = 1;
  flow->rotation = -90;
  flow->xScale = 1.25f;
  return flow;
}

void WaterCooler::switch_off() {
  items->at("off")->isVisible = true;
  items->at("on")->isVisible = false;
  hall_sound("water_off");
}

bool WaterCooler::touch(const TouchEvent& e, bool tank) {
  if (!enabled) return true;
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase != "ended") return true;
  // animation counts the pours since the last refill; at 6 the tank is empty.
  const bool empty = animation >= 6;
  std::weak_ptr<WaterCooler> wc = std::static_pointer_cast<WaterCooler>(shared_from_this());
  if (tank) {
    // A tank that still has water ignores the tap. A refill resets the count and keeps the cooler
    // disabled for the 1000 ms the water takes to rise.
    if (!empty) return true;
    enabled = false;
    animation = 0;
    auto t = hall_tween(1000, {{"xScale", 1}, {"yScale", 1}});
    t.on_complete = [wc](const auto&) {
      if (auto c = wc.lock()) c->enabled = true;
    };
    add_transition("pour", items->at("water"), t);
    hall_sound("water_refill");
    return true;
  }
  cancel_timer("on_off");
  items->at("on")->isVisible = true;
  items->at("off")->isVisible = false;
  hall_sound("water_on");
  // With no water left the switch just flicks on and back off after 175 ms. No pour is counted,
  // and the cooler is locked until then.
  if (empty) {
    enabled = false;
    add_timer("on_off", 175, [wc](platform::anim::TimerEvent&) {
      auto c = wc.lock();
      if (!c) return;
      c->enabled = true;
      c->switch_off();
    });
    return true;
  }
  // A cup still sliding into place does not count, so the water would run without it. With a
  // settled cup, its finish_fill ends the pour and the callback then turns the switch off.
  if (cup && !cup->inserting) {
    pour(true);
    cup->fill([wc] {
      if (auto c = wc.lock()) c->switch_off();
    });
    return true;
  }
  // pour(true) disables the cooler, so both ways out below must reach pour(false) for it to take
  // touches again.
  pour(true);
  auto flow = items->count("flow") ? items->at("flow") : nullptr;
  if (!flow) {
    switch_off();
    pour(false);
    return true;
  }
  // The cooler's own stream runs like an empty cup's, only without the second rise.
  stream_once(
      flow, true, flow->fields.value("original_y", -52.0),
      [wc] {
        if (auto c = wc.lock()) {
          c->switch_off();
          c->pour(false);
        }
      },
      false);
  return true;
}

// Runs one stream on a fixed timetable: it fades in over 150 ms and widens over 250, narrows from
// 850 to 1000, fades out from 950 to 1050, then calls done. For an empty cup it also drops 15
// points to original_y while widening; with rise_again it climbs back from 250 to 1000. With
// original_y at -52 it starts at -67.
void WaterCooler::stream_once(const NodePtr& s, bool empty_cup, double original_y, std::function<void()> done,
                              bool rise_again) {
  s->y = static_cast<float>(original_y - 15);
  s->alpha = 0;
  s->yScale = 0.1f;
  if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(s)) sp->play();
  // The owner is the object the transitions are registered on. For a stream inside a cup it must
  // be the cup itself, because fill() cancels them there by name; otherwise the stream's parent
  // serves.
  DisplayObject* owner = this;
  if (auto* p = dynamic_cast<DisplayObject*>(s->parent())) owner = p;
  for (Node* n = s->parent(); n; n = n->parent())
    if (auto* cupobj = dynamic_cast<WaterCup*>(n)) {
      owner = cupobj;
      break;
    }
  owner->add_transition("flow_alpha", s, hall_tween(150, {{"alpha", 1}}));
  std::vector<std::pair<std::string, double>> widen = {{"yScale", 0.8}};
  if (empty_cup) widen.push_back({"y", original_y});
  owner->add_transition("flow_width", s, hall_tween(250, widen));
  if (empty_cup && rise_again) {
    auto rise = hall_tween(750, {{"y", original_y - 15}});
    rise.delay = 250;
    owner->add_transition("flow_rise", s, rise);
  }
  auto narrow = hall_tween(150, {{"yScale", 0.5}});
  narrow.delay = 850;
  owner->add_transition("flow_narrow", s, narrow);
  auto fade = hall_tween(100, {{"alpha", 0}});
  fade.delay = 950;
  fade.on_complete = [done](const auto&) {
    if (done) done();
  };
  owner->add_transition("flow_fade", s, fade);
}

// Called with true to start a pour and with false to end it; the cooler is disabled in between.
// Both calls also cancel the delayed removal of the bubble listener, so a pour begun within that
// second keeps the listener it has.
void WaterCooler::pour(bool flag) {
  enabled = !flag;
  cancel_transition("pour");
  cancel_timer("remove_listener");
  if (flag) {
    if (animation >= 6) return;
    ++animation;
    // The count is raised first, so the first pour asks for level 1 and shrinks the water to 0.85
    // of its height.
    const auto [sx, sy] = tank_level(animation);
    add_transition("pour", items->at("water"), hall_tween(1000, {{"xScale", sx}, {"yScale", sy}}));
    lib_particles::particle_params stop;
    stop.stop = true;
    // Bubbles still running from an earlier pour are stopped before new ones start.
    lib_particles::water_tank_bubbles(stop);
    lib_particles::particle_params run;
    run.play = true;
    run.group = layers->at("bubble");
    run.x = 0;
    run.y = -103;
    lib_particles::water_tank_bubbles(run);
    // One frame listener is enough, and one left from the previous pour is used again.
    if (!trim_listener) {
      std::weak_ptr<WaterCooler> wc = std::static_pointer_cast<WaterCooler>(shared_from_this());
      trim_listener = platform::input::bus().add("enterFrame", [wc](const Json&) {
        if (auto c = wc.lock()) c->trim_bubbles();
        return false;
      });
    }
    hall_sound("water_fill_cup");
    return;
  }
  lib_particles::particle_params stop;
  stop.stop = true;
  lib_particles::water_tank_bubbles(stop);
  std::weak_ptr<WaterCooler> wc = std::static_pointer_cast<WaterCooler>(shared_from_this());
  // Bubbles already in the water may outlast the stop, so trimming goes on for another 1000 ms
  // before the listener is removed.
  add_timer("remove_listener", 1000, [wc](platform::anim::TimerEvent&) {
    auto c = wc.lock();
    if (!c || !c->trim_listener) return;
    platform::input::bus().remove(c->trim_listener);
    c->trim_listener = 0;
  });
}

// Removes bubbles that have risen above the water while its level sinks, once a frame as long as
// the listener is registered.
void WaterCooler::trim_bubbles() {
  auto water = items->at("water");
  Node* layer = water->parent();
  if (!layer) return;
  // The picture is 66 high and anchored at its bottom, and the surface is taken 10 below its top,
  // both scaled. At y -102 a full tank gives -158, and a yScale of 0.4 gives -124.4.
  const float top = water->y - 66 * water->yScale + 10 * water->yScale;
  const float surface = layer->local_to_content(water->x, top).y;
  // Counts down, so that a particle leaving the list during the walk would not make it skip
  // another.
  for (std::size_t i = platform::particles::live_count(); i-- > 0;) {
    auto* p = platform::particles::particle(i);
    // rfind with position 0 tests whether the name starts with this prefix, which leaves other
    // particles alone.
    if (!p || p->dead() || p->type_name().rfind("P_WATER_TANK_BUBBLES", 0) != 0) continue;
    if (p->screen().y - 0.4f * p->height * p->scale < surface) p->kill();
  }
}

int WaterCooler::calc_curr_cup_count() {
  // last_cup is the innermost cup, and parent_cup leads outward to the one in the holder, which
  // has no parent. A cup pulled out is no longer counted once its child has dropped that link.
  int n = 0;
  for (auto c = last_cup.lock(); c; c = c->parent_cup.lock()) ++n;
  curr_cup_count = n;
  return n;
}

CupPtr new_water_cup() {
  auto c = std::make_shared<WaterCup>();
  auto back = c->add_layer("back");
  c->add_layer("middle");
  auto water = c->add_layer("water"), flow = c->add_layer("water_flow");
  auto front = c->add_layer("front");
  (*c->items)["back"] = hall_image(back.get(), "cup_back1.png", kCupW, kCupH, 0, 0, 0.5f, 1);
  auto w = hall_image(water.get(), "water.png", kCupW, kCupH, 0, kEmptyLevel, 0.5f, 1);
  w->alpha = 0;
  (*c->items)["water"] = w;
  (*c->items)["front"] = hall_image(front.get(), "cup_front1.png", kCupW, kCupH, 0, 0, 0.5f, 1);
  // Put straight into the cup and not into a layer, so that crumble() can hide the layers and
  // still show it.
  auto crumbled = hall_image(c.get(), "cup_crumbled.png", 26, 26, 0, -4);
  crumbled->isVisible = false;
  (*c->items)["crumbled"] = crumbled;
  const std::string mask = std::string(kFolder) + "cup_mask";
  utils::set_thumb_mask(water, mask, {.offset_y = -14});
  utils::set_thumb_mask(flow, mask, {.scale_x = 1.2, .scale_y = 2, .offset_y = -22});
  return c;
}

// Removes any earlier listener first, so calling it twice does not make the cup answer a touch
// twice.
void WaterCup::listen(bool on) {
  if (listener) remove_listener(listener);
  listener = 0;
  if (!on) return;
  std::weak_ptr<WaterCup> wc = std::static_pointer_cast<WaterCup>(shared_from_this());
  listener = add_touch_listener([wc](const TouchEvent& e) {
    auto c = wc.lock();
    return c && c->touch(e);
  });
}

void WaterCooler::spawn_cup(bool no_animation) {
  // Recounts the links instead of trusting a stored number, and a full stack gets no further cup.
  if (calc_curr_cup_count() >= kCupStack) return;
  ++cup_count;
  auto c = new_water_cup();
  c->idx = "cup_" + std::to_string(cup_count);
  c->name = c->idx;
  c->cooler = std::static_pointer_cast<WaterCooler>(shared_from_this());
  c->in_holder = true;
  (*items)[c->idx] = c;
  if (auto last = last_cup.lock()) {
    // A nested cup sits in the middle layer of the one around it, 15 points higher, and moves
    // along with it. It does not listen yet; the cup in the holder does.
    last->layers->at("middle")->insert(c);
    c->x = 0;
    c->y = -15;
    c->parent_cup = last;
    last->child_cup = c;
  } else {
    layers->at("back")->insert(c);
    c->x = kBottomX;
    c->y = kBottomY;
    c->listen(true);
  }
  if (!no_animation && c->parent()) {
    const float to = c->y;
    const float top = pd::stage().metrics().screenOriginY;
    // The top of the screen is converted into the parent's space, since the new cup may sit
    // several cups deep. It starts there and drops to its resting y in 150 ms.
    const auto from = c->parent()->content_to_local(screen_point(*c).x, top);
    c->y = from.y;
    auto t = hall_tween(150, {{"y", to}});
    t.on_complete = [](const auto&) { hall_sound("watercup_refill_cup"); };
    c->add_transition("drop_in", c, t);
  }
  // Set last, because the linking above needs the previous innermost cup.
  last_cup = c;
}

// Takes a released cup if the cooler is enabled, its place is free and the cup is within 22 points
// of (0, -33). A cup at (10, -20) is about 16 away and goes in; one at (0, -10) is 23 away and is
// refused. On false the caller decides what becomes of the cup.
bool WaterCooler::insert_cup(const CupPtr& c) {
  if (!enabled || !c || cup) return false;
  const auto at = screen_point(*c);
  const auto local = content_to_local(at.x, at.y);
  if (std::hypot(local.x - 0, local.y + 33) >= 22) return false;
  // Bars touches and filling until the slide is over. The place is taken at once, so no second cup
  // can be inserted meanwhile.
  c->inserting = true;
  cup = c;
  insert(c);
  // The coordinates are set in the cooler's space, so the cup slides from where it was let go.
  c->x = local.x;
  c->y = local.y;
  if (auto room = current_room()) room->items->erase(c->idx);
  (*items)[c->idx] = c;
  std::weak_ptr<WaterCooler> wc = std::static_pointer_cast<WaterCooler>(shared_from_this());
  std::weak_ptr<WaterCup> wcup = c;
  auto t = hall_tween(150, {{"x", 0}, {"y", -15}});
  t.on_complete = [wc, wcup](const auto&) {
    auto self = wc.lock();
    auto cc = wcup.lock();
    if (!self || !cc) return;
    self->layers->at("middle")->insert(cc);
    cc->in_water_cooler = true;
    cc->inserting = false;
    hall_sound("watercup_insert");
  };
  c->add_transition("insert", c, t);
  return true;
}

// --- a cup ---------------------------------------------------------------------------------------------

// The two top corners of the cup's walls move inward by 2k/7 points, at once
// or, given a time, over that time (the relax after a pull or a release).
void WaterCup::squeeze(float k, double ms) {
  // Pulls of 7 points or more give the full 2 points, 3.5 gives 1, and an upward pull clamps to 0.
  const float d = 2 * std::clamp(k, 0.f, 7.f) / 7;
  for (const char* key : {"back", "front"}) {
    const std::string name = std::string("squeeze_") + key;
    // A relax still running would overwrite the corners set below.
    cancel_transition(name);
    auto q = std::dynamic_pointer_cast<pd::Quad>(items->at(key));
    if (!q) continue;
    if (ms > 0) {
      add_transition(name, q, hall_tween(ms, {{"path.x1", d}, {"path.x4", -d}}));
      continue;
    }
    q->path[0].x = d;
    q->path[3].x = -d;
  }
}

void WaterCup::to_drag_layer() {
  auto room = current_room();
  auto c = cooler.lock();
  auto drag = room ? room->layer("drag") : nullptr;
  if (!room || !drag) return;
  auto self = std::static_pointer_cast<WaterCup>(shared_from_this());
  const auto before = screen_point(*this);
  if (c) room->take_into_drag(self, idx, *c);
  else move_keeping_place(self, drag.get());
  (void)before;
  // x and y now belong to the drag layer, so the grip offset has to be measured again in that
  // space. It uses the last touch position, which touch() stores before calling here.
  const auto finger = drag->content_to_local(last_event_x, last_event_y);
  offset_x = x - finger.x;
  offset_y = y - finger.y;
  // Frees the place under the tap, but not when another cup is standing there.
  if (c && c->cup.get() == this) c->cup.reset();
}

bool WaterCup::touch(const TouchEvent& e) {
  // Nested cups, cups sliding into the cooler and cups being filled let the touch pass.
  if (inserting || !enabled || parent_cup.lock()) return false;
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  auto c = cooler.lock();
  auto self = std::static_pointer_cast<WaterCup>(shared_from_this());
  last_event_x = e.x;
  last_event_y = e.y;
  Node* space = parent();
  if (!space) return true;
  const auto finger = space->content_to_local(e.x, e.y);
  // Shared by a lifted or cancelled touch and by a finger that strays from the holder. A cup still
  // in the holder bounces back and relaxes. A free one is first offered to the cooler, then drunk
  // if it is full and at the mouth; otherwise it falls, crumpled if it is not full.
  auto release = [&] {
    platform::input::set_focus(nullptr, e.id);
    focus = false;
    if (follow_listener) platform::input::bus().remove(follow_listener);
    follow_listener = 0;
    if (pet) {
      pet->set_eyes_target(nullptr);
      pet->reset_eyes();
    }
    if (in_holder) {
      if (original_y) add_transition("jump_back", self, hall_tween(150, {{"y", *original_y}}, "myOutBounceOnce"));
      squeeze(0, 100);
      return;
    }
    if (c && c->insert_cup(self)) return;
    // Mended: drunk only with the cup's middle at the mouth, like a vending food; 50 points took a cup let go low.
    if (is_full && pet && room && on_mouth(*pet, *this)) return drink();
    hall_sound("watercup_drop");
    if (!is_full) crumble();
    fall();
  };
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focus = true;
    // A bounce, relax or catch-up still running would pull against the finger.
    for (const char* t : {"jump_back", "catch_up", "squeeze_back", "squeeze_front"}) cancel_transition(t);
    // Kept from the first touch, so that grabbing the cup in the middle of its bounce does not
    // make that height its resting place.
    if (!original_y) original_y = y;
    offset_x = x - finger.x;
    offset_y = y - finger.y;
    start_x = e.x;
    start_y = e.y;
    // A cup under the tap comes free at the first touch, with no pull needed.
    if (in_water_cooler) {
      to_drag_layer();
      in_water_cooler = false;
      hall_sound("watercup_pickup");
    }
    if (pet) {
      pet->set_eyes_target(self);
      if (is_full) {
        pet->mouth_opened = false;
        pet->mouth_point = mouth_point_of(*pet);
      }
    }
    return true;
  }
  if (!focus) return true;
  if (e.phase == "moved") {
    if (in_holder) {
      // y grows downward, so the maximum keeps the cup from being pushed up above its resting
      // height.
      y = std::max(*original_y, finger.y + offset_y);
      const float down = e.y - start_y;
      squeeze(down);
      if (down > 15) {
        if (auto child = child_cup.lock(); child && c) {
          // The nested cup must leave before this one moves to the drag layer, or it would be
          // carried off inside it. Dropping its parent link and giving it a listener makes it the
          // cup that can be pulled next. The stack is topped up once it has risen to the holder.
          move_keeping_place(child, c->layers->at("back").get());
          child->x = kBottomX;
          child->parent_cup.reset();
          child->listen(true);
          std::weak_ptr<WaterCooler> wcool = c;
          auto t = hall_tween(150, {{"y", *original_y}});
          t.on_complete = [wcool](const auto&) {
            if (auto cc = wcool.lock()) cc->spawn_cup();
          };
          // Mended: named apart from the touch's own transitions, so a tap on the new bottom cup
          // during its rise no longer cancels the refill of the stack.
          child->add_transition("holder_rise", child, t);
        } else if (c) {
          // No cup was nested inside, so the chain is empty and the new cup goes straight into the
          // holder.
          c->last_cup.reset();
          c->spawn_cup();
        }
        child_cup.reset();
        to_front();
        hall_sound("watercup_pickup");
        squeeze(0, 50);
        // From here on the cup follows the finger freely, and a release no longer sends it back to
        // the holder.
        in_holder = false;
        to_drag_layer();
        // The cup catches up with the finger's sideways move over 150 ms of frames.
        const float from = offset_x, to = offset_x + (e.x - start_x);
        // In the holder the cup did not follow sideways, so the offset eases back to the original
        // grip. Gripped with the finger at 104 and the cup at 100, then freed at 110, it goes from
        // -10 to -4. The frame count sits behind a shared pointer because the lambda cannot change
        // its own captured copies.
        auto started = std::make_shared<int>(0);
        std::weak_ptr<WaterCup> wcup = self;
        follow_listener = platform::input::bus().add("enterFrame", [wcup, from, to, started](const Json&) {
          auto cc = wcup.lock();
          if (!cc) return false;
          const float k = std::min(1.f, ++*started / kCatchUpFrames);
          cc->offset_x = from + (to - from) * k;
          // The position is set from the last touch on every frame, so the cup catches up even
          // while the finger rests.
          if (auto* p = cc->parent()) {
            const auto f = p->content_to_local(cc->last_event_x, cc->last_event_y);
            cc->x = f.x + cc->offset_x;
          }
          if (k >= 1 && cc->follow_listener) {
            platform::input::bus().remove(cc->follow_listener);
            cc->follow_listener = 0;
          }
          return false;
        });
        (void)to;
      } else if (!keeps_cup(e.x - start_x, e.y - start_y)) {
        // Straying sideways acts like lifting the finger: the cup is still in the holder and
        // bounces back.
        release();
      }
      return true;
    }
    // Uses the same offset_x that the catch-up is changing, so moves and frames agree on the
    // place.
    x = finger.x + offset_x;
    y = finger.y + offset_y;
    lib_object_position::check_object_position(this);
    if (pet && room && is_full) mouth_follows(*room, *pet, *this);
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") release();
  return true;
}

void WaterCup::drink() {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  // Without a pet there is no mouth to go to, so the cup falls instead.
  if (!pet) return fall();
  hall_sound("suck_food");
  const bool sofa = pet->current_state == "sofa";
  if (sofa) lib_stats::dispatchEvent({{"action", "hospital_s_eat_wait"}}, true);
  else lib_stats::dispatchEvent({{"action", "open_mouth"}});
  pet->mute();
  // The cup can no longer be caught on its way to the mouth.
  listen(false);
  const Json& m = pet->coords_mouth;
  // The aim is 14 points below the mouth point in the pet's space (-3 plus half of the 34-point
  // cup). It is then converted into the space of the cup's parent, where the transition runs.
  const auto target = pet->local_to_content(m.value("x", 0.f), m.value("y", 0.f) - 3 + kCupH / 2);
  const auto local = parent()->content_to_local(target.x, target.y);
  auto t = hall_tween(250, {{"x", local.x}, {"y", local.y}, {"xScale", 0.25}, {"yScale", 0.25}}, "inSine");
  std::weak_ptr<WaterCup> wcup = std::static_pointer_cast<WaterCup>(shared_from_this());
  t.on_complete = [wcup](const auto&) {
    auto cc = wcup.lock();
    auto r = current_room();
    // The eat event goes out if both the cup and the room still exist when the cup arrives.
    if (!cc || !r) return;
    r->destroy_item(cc->idx);
    platform::input::bus().dispatch("mood_override", Json::object());
    platform::input::bus().dispatch("stats_update", {{"action", "eat"}});
  };
  add_transition("drink", shared_from_this(), t);
}

void WaterCup::fall() {
  listen(false);
  // The height is passed as drawn, and abs keeps it positive for a flipped cup.
  fall_off_screen(*this, idx, kCupH * std::abs(yScale));
}

void WaterCup::crumble() {
  for (const char* l : {"back", "middle", "water", "water_flow", "front"}) layers->at(l)->isVisible = false;
  items->at("crumbled")->isVisible = true;
}

// Fills the cup over 1000 ms and then hands over to finish_fill. The cup takes no touches until
// then, so it cannot be lifted out from under the stream.
void WaterCup::fill(std::function<void()> callback) {
  enabled = false;
  auto c = cooler.lock();
  auto flow_layer = layers->at("water_flow");
  // A cup filled before still holds its old stream, which is destroyed before a new one takes the
  // same key.
  if (items->count("flow")) destroy_item("flow");
  NodePtr stream;
  double original_y = 0;
  if (c) {
    stream = c->new_stream(flow_layer.get());
    if (auto cf = c->items->count("flow") ? c->items->at("flow") : nullptr) {
      // Lines the cup's stream up with the cooler's own by going through the screen position, as
      // the two sit in different layers.
      const auto at = screen_point(*cf);
      const auto local = flow_layer->content_to_local(at.x, at.y);
      stream->x = local.x;
      stream->y = local.y;
    }
    original_y = stream->y;
    stream->fields["original_y"] = original_y;
    (*items)["flow"] = stream;
  }
  for (const char* t : {"flow_alpha", "flow_width", "flow_rise", "flow_narrow", "flow_fade", "water_fill"})
    cancel_transition(t);
  const bool empty = !is_full;
  // No done callback is passed: the end of the fill hangs on the water's transition below, not on
  // the stream.
  if (c && stream) c->stream_once(stream, empty, original_y, {});
  auto water = items->at("water");
  std::weak_ptr<WaterCup> wcup = std::static_pointer_cast<WaterCup>(shared_from_this());
  TransitionParams t;
  if (empty) {
    water->y = kEmptyLevel;
    water->alpha = 1;
    t = hall_tween(1000, {{"y", 0}});
  } else {
    // A cup that is already full has its water at alpha 1, so nothing visibly changes; the
    // transition serves as the same 1000 ms wait before finish_fill.
    t = hall_tween(1000, {{"alpha", 1}});
  }
  t.on_complete = [wcup, callback](const auto&) {
    if (auto cc = wcup.lock()) cc->finish_fill(callback);
  };
  add_transition("water_fill", water, t);
}

void WaterCup::finish_fill(std::function<void()> callback) {
  // The cooler is enabled again before the callback turns its switch off. If the cooler is gone,
  // the cup still becomes full and can be touched again.
  if (auto c = cooler.lock()) c->pour(false);
  is_full = true;
  enabled = true;
  if (callback) callback();
}

}  // namespace hospital_reception
