/*
 * Connects the spa reception's props and its pet to the game. wire_props hangs hooks on the props
 * found in the room; those hooks send stats actions, mostly only while the pet is on the floor,
 * turn the pet's eyes and start the perfuming. wire_pet sends the pet's touches through
 * character_touch, which carries it between floor and sofa. What they share is the pet's
 * current_state ("floor", "sofa", "air"), its perfuming flags and the scene's active_perfume. The
 * hooks keep a bare pointer to the scene, so the scene has to outlive them.
 */
#include "game/spa/spa_reception_pet.hpp"

#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/spa/spa_carry.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/spa/spa_reception.hpp"
#include "game/spa/spa_reception_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace spa_reception {

namespace pd = platform::display;
namespace inv = home_lib_inventory;
using lib_character::Character;
using platform::display::NodePtr;
using platform::input::bus;
using spa_common::image;
using spa_common::play;
using spa_common::tween;

namespace {

constexpr float kPerfumeReach = 150;  // screen points between the pet and the bottle
constexpr float kCanReach = 60;       // from the can's mouth

void action(const std::string& a) { bus().dispatch("stats_update", {{"action", a}}); }

// Sends the action only while the pet stands on the floor.
void floor_action(const ReceptionScene& s, const std::string& a) {
  // In any other state, or with no pet, the action is dropped and not kept for later; the prop
  // itself still reacts.
  if (pet_on_floor(s)) action(a);
}

// Pet, bottles and tissues hang in different layers, so their x and y can only be compared or
// carried over after conversion to content coordinates. A node without a parent is taken to be in
// content coordinates already.
pd::Vec2 screen_of(const pd::Node& n) {
  auto* p = n.parent();
  return p ? p->local_to_content(n.x, n.y) : pd::Vec2{n.x, n.y};
}

bool perfume_near(const ReceptionScene& s) {
  auto cat = s.pet();
  auto perfume = s.active_perfume.lock();
  if (!cat || !perfume) return false;
  // The distance runs between the two nodes' own positions and the limit is exclusive: a pet at
  // (200, 285) and a bottle at (290, 165) are 90 and 120 apart, exactly 150, which is not near.
  const auto a = screen_of(*cat), b = screen_of(*perfume);
  return std::hypot(a.x - b.x, a.y - b.y) < kPerfumeReach;
}

// The bottle or powder turns towards the pet: the powder's picture faces the
// other way from the bottles'.
void face_pet(ReceptionScene& s, SprayBottle& b) {
  auto cat = s.pet();
  if (!cat) return;
  const bool left = screen_of(*cat).x < screen_of(b).x;
  // With the pet at x 240 and the prop at 300, left is true: a perfume bottle gets -1 and the
  // powder 1. With the pet on the right both signs swap. Any other horizontal scale on the prop is
  // overwritten.
  b.xScale = (left == b.powder) ? 1.0f : -1.0f;
  check_perfuming(s);
}

}  // namespace

bool pet_on_floor(const ReceptionScene& s) {
  auto cat = s.pet();
  return cat && cat->current_state == "floor";
}

void character_look_at(ReceptionScene& s, const NodePtr& target) {
  auto cat = s.pet();
  if (!cat) return;
  cat->set_eyes_target(target);
  // A null target both clears the target and resets the eyes, which is how the release hooks end a
  // look.
  if (!target) cat->reset_eyes();
}

// Called on every move of a bottle and again when an animation ends, so the two flags keep
// requests from piling up. With is_perfuming unset the opening animation is asked for; with it set
// and is_perfuming_loop cleared, the loop; with both set a request is still running and nothing is
// sent.
void check_perfuming(ReceptionScene& s) {
  auto cat = s.pet();
  if (!cat || cat->current_state != "floor" || !perfume_near(s)) return;
  std::string ask;
  if (!cat->fields.value("is_perfuming", false)) {
    cat->fields["is_perfuming"] = true;
    cat->fields["is_perfuming_loop"] = true;
    ask = "spa_perfuming";
  } else if (!cat->fields.value("is_perfuming_loop", false)) {
    cat->fields["is_perfuming_loop"] = true;
    ask = "spa_perfuming_loop";
  } else {
    return;
  }
  auto* scene = &s;
  std::weak_ptr<Character> wc = cat;
  Json ev = {{"action", ask}};
  // Runs when the requested animation reports back, and gives up if the pet has gone or been
  // replaced in the meantime.
  ev["anim_callback"] = stats_callbacks::hold([scene, wc](const Json&) {
    auto c = wc.lock();
    if (!c || scene->pet() != c) return;
    if (perfume_near(*scene)) {
      // Clearing only the loop flag makes the call below take its second branch, so the loop is
      // asked for again for as long as the bottle stays within reach.
      c->fields["is_perfuming_loop"] = false;
      check_perfuming(*scene);
    } else if (c->fields.value("is_perfuming", false) || c->fields.value("is_perfuming_loop", false)) {
      // The bottle has left or was put down. Clearing is_perfuming means the next approach begins
      // with the opening animation again, whatever the loop flag still holds.
      c->fields["is_perfuming"] = false;
      action("spa_perfuming_stop");
    } else {
      action("idle");
    }
  });
  bus().dispatch("stats_update", ev);
}

// Picture and shadow run as two chains with the same timing: squash 200 ms, rise 200, fall 200,
// then 750 of elastic settling, 1350 ms in all. A call during that time is ignored, sound
// included. Each step holds the prop weakly, so the chain simply stops if the prop is destroyed.
void bounce_item(const std::shared_ptr<lib_object::DisplayObject>& prop, const BounceParams& p) {
  if (!prop || prop->fields.value("is_bouncing", false)) return;
  if (!p.sound.empty()) play(p.sound);
  prop->fields["is_bouncing"] = true;
  std::weak_ptr<lib_object::DisplayObject> weak = prop;
  auto find = [&](const std::string& key) -> NodePtr {
    auto it = prop->items->find(key);
    return it == prop->items->end() ? nullptr : it->second;
  };
  auto img = find(p.image), shadow = find(p.shadow);
  if (img) {
    // The resting height is noted once, at the first bounce, and every later bounce lands on it,
    // so small errors cannot add up and shift the picture.
    if (!img->fields.contains("original_y")) img->fields["original_y"] = img->y;
    const float rest = img->fields["original_y"].get<float>();
    std::weak_ptr<pd::Node> wi = img;
    auto jump = p.jump_callback;
    prop->add_transition("bounce_o", img, tween(200, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, wi, rest, jump] {
      auto s = weak.lock();
      if (!s) return;
      // Called 200 ms in, as the picture leaves the ground, not at the touch itself.
      if (jump) jump();
      s->add_transition("bounce_o", wi.lock(), tween(200, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", rest - 15}}, "outSine", [weak, wi, rest] {
        auto s2 = weak.lock();
        if (!s2) return;
        s2->add_transition("bounce_o", wi.lock(), tween(200, {{"xScale", 1.2}, {"yScale", 0.8}, {"y", rest}}, "inSine", [weak, wi] {
          auto s3 = weak.lock();
          if (!s3) return;
          play("spa_drop_item");
          s3->add_transition("bounce_o", wi.lock(), tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak] {
            if (auto s4 = weak.lock()) s4->fields["is_bouncing"] = false;
          }));
        }));
      }));
    }));
  } else {
    // Mended: no picture, no spring to end the bounce; left set, the prop would never bounce again.
    prop->fields["is_bouncing"] = false;
  }
  if (shadow) {
    std::weak_ptr<pd::Node> ws = shadow;
    prop->add_transition("bounce_s", shadow, tween(200, {{"xScale", 1.1}, {"yScale", 1.1}}, "outSine", [weak, ws] {
      auto s = weak.lock();
      if (!s) return;
      s->add_transition("bounce_s", ws.lock(), tween(200, {{"xScale", 0.3}, {"yScale", 0.3}, {"alpha", 0.5}}, "outSine", [weak, ws] {
        auto s2 = weak.lock();
        if (!s2) return;
        s2->add_transition("bounce_s", ws.lock(), tween(200, {{"xScale", 1.2}, {"yScale", 1.2}, {"alpha", 1}}, "inSine", [weak, ws] {
          if (auto s3 = weak.lock()) s3->add_transition("bounce_s", ws.lock(), tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
        }));
      }));
    }));
  }
}

// x and y are in the table layer's frame. The tissue ends in one of three ways: into the can if
// dragged close to its mouth, straight down if dragged elsewhere, or with a hop and a sideways
// drift if it was never dragged. Each way ends in gone, which removes the item.
void drop_tissue(ReceptionScene& s, float x, float y, bool dragged) {
  auto room = s.room;
  auto table = room ? room->layer("table") : nullptr;
  if (!table) return;
  ++s.trash_cntr;
  // The counter only goes up here, so every piece gets its own key and several can fall at once
  // without sharing an item or a transition name.
  const std::string key = "trash_" + std::to_string(s.trash_cntr);
  const Json& def = reception_trash_def()[static_cast<std::size_t>(state_env::random_int(0, 1))];
  auto trash = image(table.get(), std::string(kDir) + def["image"].get<std::string>(), def["width"], def["height"]);
  trash->name = key;
  trash->x = x;
  trash->y = y;
  trash->fields["idx"] = key;
  (*room->items)[key] = trash;
  std::weak_ptr<inv::ExtendedRoom> wr = room;
  // Holds the room weakly and the key by value, since it runs after this function has returned.
  // The transitions under all three names are cancelled before the item they move is destroyed.
  auto gone = [wr, key] {
    auto r = wr.lock();
    if (!r) return;
    for (const char* sfx : {"", "_x", "_y"}) r->cancel_transition(key + sfx);
    r->destroy_item(key);
  };
  const auto& m = pd::stage().metrics();
  // 50 points below the visible screen edge, turned into the table's frame, so the piece is out of
  // sight before it is removed.
  const float bottom = table->content_to_local(0, m.screenOriginY + m.actualContentHeight + 50).y;
  auto can = std::dynamic_pointer_cast<ToggleProp>(s.item("trash_can"));
  if (dragged && can) {
    const pd::Vec2 cs = screen_of(*can);
    const pd::Vec2 c = table->content_to_local(cs.x, cs.y);
    // The mouth lies 35 above the can's position. For a can at (100, 300) it is (100, 265); a
    // tissue let go at (130, 225) is 30 and 40 away, so 50, and goes in.
    if (std::hypot(x - c.x, y - (c.y - 35)) < kCanReach) {
      can->open(true);
      std::weak_ptr<ToggleProp> wcan = can;
      std::weak_ptr<pd::Node> wt = trash;
      // Constant speed of 0.25 points per ms to a spot 10 above the mouth: from y 225 to 255 takes
      // 120 ms. The piece then shrinks into the mouth, and the can is shut only after that.
      const double ms = std::abs(c.y - 45 - y) / 0.25;
      const float mouth = c.y - 35;
      room->add_transition(key, trash, tween(ms, {{"x", c.x - 5}, {"y", c.y - 45}}, "", [wr, wt, key, mouth, gone, wcan] {
        auto r = wr.lock();
        if (!r) return;
        r->add_transition(key, wt.lock(), tween(250, {{"xScale", 0.01}, {"yScale", 0.01}, {"y", mouth}}, "outSine", [gone, wcan] {
          gone();
          if (auto cn = wcan.lock()) cn->open(false);
        }));
      }));
      return;
    }
  }
  play("spa_drop_to_floor");
  if (dragged) {
    room->add_transition(key, trash, tween(450, {{"y", bottom}}, "inSine", gone));
    return;
  }
  const float dx = static_cast<float>(state_env::random_int(-100, 100));
  const float r = static_cast<float>(state_env::random_int(-90, 90));
  // The drift takes 545 ms while hop and fall take 100 + 450 = 550, so the drift is due to finish
  // before the vertical chain removes the piece. For that reason only the vertical chain carries
  // gone.
  room->add_transition(key + "_x", trash, tween(545, {{"x", x + dx}, {"rotation", r}}, ""));
  std::weak_ptr<pd::Node> wt = trash;
  const float hop = y - 20 + static_cast<float>(state_env::random_int(-10, 10));
  room->add_transition(key + "_y", trash, tween(100, {{"y", hop}}, "outSine", [wr, wt, key, bottom, gone] {
    if (auto rm = wr.lock()) rm->add_transition(key + "_y", wt.lock(), tween(450, {{"y", bottom}}, "inSine", gone));
  }));
}

// Every item is looked up by name and cast to its type, so one that is absent or of another type
// is skipped and the rest are still wired.
void wire_props(ReceptionScene& s) {
  auto* scene = &s;
  auto room = s.room;
  if (!room) return;
  if (auto flower = std::dynamic_pointer_cast<inv::Furniture>(s.item("flower"))) {
    std::weak_ptr<inv::Furniture> wf = flower;
    flower->add_touch_listener([scene, wf](const pd::TouchEvent& e) {
      auto f = wf.lock();
      // Returning false leaves the touch unhandled. Once accepted, the touch sends its action even
      // if the flower is still bouncing and bounce_item does nothing.
      if (!f || e.phase != "began" || !scene->enabled) return false;
      floor_action(*scene, "touch_spa_flower");
      BounceParams bp;
      bp.sound = "spa_flower_jump";
      bp.jump_callback = [wf] {
        auto fl = wf.lock();
        if (!fl || !fl->parent()) return;
        auto img = fl->item_of("image");
        const float h = img ? img->height() * std::abs(img->yScale) : 0;
        lib_particles::particle_params pp;
        pp.particle_id = "flower";
        pp.x = fl->x;
        // The puff starts 85% of the way up the drawn picture: with a height of 100 and the flower
        // at y 300, at 215.
        pp.y = fl->y - 0.85f * h;
        pp.group = fl->parent()->shared_from_this();
        pp.play = true;
        lib_particles::plant_particles(pp);
      };
      bounce_item(f, bp);
      return true;
    });
  }
  if (auto candle = std::dynamic_pointer_cast<spa_items::Candle>(s.item("candle"))) {
    std::weak_ptr<spa_items::Candle> wc = candle;
    candle->params.callback = [scene, wc] {
      if (auto c = wc.lock()) floor_action(*scene, c->is_on ? "touch_spa_candle_on" : "touch_spa_candle_off");
    };
  }
  for (const char* k : {"pillow_left", "pillow_green", "pillow_pink", "pillow_right"})
    if (auto p = std::dynamic_pointer_cast<inv::Pillow>(s.item(k))) {
      p->options.callback = [scene] {
        floor_action(*scene, "touch_pillow");
        bus().dispatch("daily_challenge", {{"task", "pillow_shake"}});
      };
      // Pillows bounce on the pet's sofa jumps only while it sits there.
      p->options.prevent_bounce_check = [scene] {
        auto cat = scene->pet();
        return !cat || cat->current_state != "sofa";
      };
    }
  if (auto laptop = std::dynamic_pointer_cast<ToggleProp>(s.item("laptop")))
    laptop->callback = [scene](bool open) {
      if (open) floor_action(*scene, "touch_spa_computer");
    };
  if (auto can = std::dynamic_pointer_cast<ToggleProp>(s.item("trash_can")))
    can->callback = [scene](bool open) {
      if (open) floor_action(*scene, "touch_spa_trash");
    };
  if (auto bamboo = std::dynamic_pointer_cast<Bamboo>(s.item("bamboo")))
    bamboo->callback = [scene](const std::string& what) {
      if (what == "bounce") floor_action(*scene, "touch_spa_bamboo");
    };
  if (auto tank = std::dynamic_pointer_cast<FishTank>(s.item("fish_tank"))) {
    // "stop" is deliberately passed over here: it sends no action.
    tank->params_.callback = [scene](const std::string& kind) {
      if (kind == "grow") floor_action(*scene, "grow_spa_fish");
      else if (kind == "start") floor_action(*scene, "feed_spa_fish");
    };
    tank->on_pick_up = [scene](FishTank& t, bool lifted) {
      // The layer is checked first because indexing a missing key would add an empty entry.
      character_look_at(*scene, lifted && t.layers->count("food") ? (*t.layers)["food"] : nullptr);
    };
  }
  for (int i = 1; i <= 10; ++i)
    if (auto l = std::dynamic_pointer_cast<SpaLight>(s.item("light_" + std::to_string(i))))
      l->params_.callback = [scene](bool on) { floor_action(*scene, on ? "touch_spa_light_on" : "touch_spa_light_off"); };

  if (auto powder = std::dynamic_pointer_cast<SprayBottle>(s.item("baby_powder"))) {
    powder->on_pick_up = [scene](SprayBottle& b, bool picked) {
      auto r = scene->room;
      auto self = std::static_pointer_cast<SprayBottle>(b.shared_from_this());
      if (r) {
        auto to = r->layer(picked ? "table" : "back");
        // Taken before the insert, while the old parent still defines the position; afterwards x
        // and y are rewritten for the new layer so the powder does not jump on screen.
        const pd::Vec2 c = screen_of(b);
        if (to) {
          to->insert(self);
          const pd::Vec2 l = to->content_to_local(c.x, c.y);
          b.x = l.x;
          b.y = l.y;
        }
      }
      if (picked) {
        scene->active_perfume = self;
        // Makes the newly lifted prop start with the opening animation, even if the pet was still
        // in the loop from an earlier one.
        if (auto cat = scene->pet()) cat->fields["is_perfuming"] = false;
      } else {
        scene->active_perfume.reset();
      }
      character_look_at(*scene, picked ? self : nullptr);
    };
    powder->on_moved = [scene](SprayBottle& b) { face_pet(*scene, b); };
  }
  for (int i = 1; i <= 3; ++i)
    if (auto bottle = std::dynamic_pointer_cast<SprayBottle>(s.item("perfume_" + std::to_string(i)))) {
      bottle->on_pick_up = [scene](SprayBottle& b, bool picked) {
        auto self = b.shared_from_this();
        character_look_at(*scene, picked ? self : nullptr);
        if (picked) {
          scene->active_perfume = self;
          if (auto cat = scene->pet()) cat->fields["is_perfuming"] = false;
        } else {
          scene->active_perfume.reset();
        }
      };
      bottle->on_moved = [scene](SprayBottle& b) { face_pet(*scene, b); };
    }
  if (auto box = std::dynamic_pointer_cast<HandkerchiefBox>(s.item("handkerchief_box")))
    box->on_pick_up = [scene](HandkerchiefBox&, bool picked, const NodePtr& tissue) {
      if (!tissue) return;
      auto r = scene->room;
      auto table = r ? r->layer("table") : nullptr;
      if (!table) return;
      // The position is read before the tissue changes layer, and the table-frame result serves
      // both cases: placing the lifted tissue and telling drop_tissue where the let-go one falls
      // from.
      const pd::Vec2 c = screen_of(*tissue);
      const pd::Vec2 l = table->content_to_local(c.x, c.y);
      if (picked) {
        table->insert(tissue);
        tissue->x = l.x;
        tissue->y = l.y;
        character_look_at(*scene, tissue);
        return;
      }
      character_look_at(*scene, nullptr);
      drop_tissue(*scene, l.x, l.y, tissue->fields.value("was_moved", false));
    };
}

// --- the sofa --------------------------------------------------------------------------

bool over_sofa(const ReceptionScene& s, float x, float y) {
  auto sofa = s.item("sofa");
  if (!sofa) return false;
  return x > sofa->x - 55 && x < sofa->x + 55 && y < sofa->y + 50;
}

bool put_on_sofa(ReceptionScene& s, bool silent) {
  auto cat = s.pet();
  auto sofa = s.item("sofa");
  if (!cat || !sofa || !s.room) return false;
  cat->walk_to(std::nullopt, false, true);
  // The seat is taken only if the game accepts the event. On a refusal the position, scale and
  // state are left alone, though the walk_to call above has already been made.
  if (!lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", "spa_sofa_drop"}, {"speak", !silent}})) return false;
  cat->cancel_transition("posy_reset");
  if (auto l = s.room->layer("character")) l->insert(cat);
  cat->char_flip_base = sofa->x;
  cat->char_flip_offset = 7;
  // Set before sofa_jump goes out below, since the pillows' prevent_bounce_check reads this state
  // and would otherwise hold them still.
  cat->current_state = "sofa";
  const float sign = cat->xScale < 0 ? -1.0f : 1.0f;
  // The 7 point offset follows the way the pet faces: with the sofa at x 200, a pet facing with
  // negative scale sits at 193 and keeps its direction at scale -0.8.
  cat->x = sofa->x + 7 * sign;
  cat->y = sofa->y + 8;
  cat->xScale = 0.8f * sign;
  cat->yScale = 0.8f;
  cat->set_char_shadow("show", false);
  cat->mute();
  cat->fix_camera = true;
  bus().dispatch("sofa_jump", {{"action", "act_sofa1"}});
  play("act_sofa_1");
  bus().dispatch("daily_challenge", {{"task", "put_on_sofa"}});
  return true;
}

// Undoes what put_on_sofa changed in scale, shadow, state and flip values, and keeps the facing
// and x. It is handed to lift_off as the way back to the floor.
void reset_character(ReceptionScene& s) {
  auto cat = s.pet();
  if (!cat || !s.room) return;
  cat->xScale = cat->xScale < 0 ? -1.0f : 1.0f;
  cat->yScale = 1;
  // Mended: the floor's height, not `original_y`, which an earlier lift off the seat left at the
  // seat's height; it is written back there too.
  cat->y = ReceptionScene::kPetY;
  cat->original_y = ReceptionScene::kPetY;
  if (auto l = s.room->layer("character")) l->insert(cat);
  cat->set_char_flip(true);
  cat->set_follow_eyes(true);
  cat->set_char_touch(true);
  cat->set_char_shadow("show", true);
  cat->current_state = "floor";
  cat->char_flip_offset.reset();
  cat->char_flip_base.reset();
}

// False leaves the event to the pet's own touch handling, true keeps it from there. Only a seated
// or carried pet is dealt with; on the floor, or in friend mode, everything is left to the pet.
bool character_touch(ReceptionScene& s, const Json& e) {
  auto cat = s.pet();
  if (!cat || !s.room) return false;
  if (s.room->friend_mode) return false;
  // A copy, because the calls below can change the state while the branches must still judge the
  // event by the state it arrived in.
  const std::string st = cat->current_state;
  if (st != "sofa" && st != "air") return false;
  const std::string phase = e.value("phase", "");
  auto* scene = &s;
  spa_carry::DropZone zone;
  // The override runs before the pet follows the finger, so the finger (in the pet's layer) is
  // where the carried pet is put on this move.
  zone.over = [scene](float x, float y) {
    // While a health or toilet need has priority the sofa does not count as a drop place at all.
    if (!lib_stats::health_priority().is_null() || lib_stats::wc_priority()) return false;
    auto table = scene->room ? scene->room->layer("table") : nullptr;
    const pd::Vec2 l = table ? table->content_to_local(x, y) : pd::Vec2{x, y};
    return over_sofa(*scene, l.x, l.y);
  };
  zone.seat = [scene] { return put_on_sofa(*scene, true); };
  if (phase == "began") {
    spa_carry::begin(*cat);
    // Kept: the pet's own touch handling takes the focus on its figure and notes the start it lifts from.
    return false;
  }
  if (phase == "moved") {
    // A finger that began off the pet and slides over it neither carries nor lifts it.
    if (platform::input::focus(e.value("id", std::int64_t{-1})).get() != cat.get()) return true;
    if (st == "air") {
      spa_carry::move(*cat, e, zone);
      return false;
    }
    const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
    // A seated pet is lifted only if the finger is on its figure and lift_off agrees; the same
    // move then goes on to the pet. Otherwise the move is swallowed and the pet stays seated.
    if (cat->touch_on_spine(x, y) && spa_carry::lift_off(*cat, e, [scene] { reset_character(*scene); })) return false;
    return true;
  }
  // Kept: the pet's own touch handling drops a carried pet on every release whatever this answers, so the
  // seat is taken once that fall has begun.
  if ((phase == "ended" || phase == "cancelled") && st == "air") spa_carry::release(*cat, zone, *s.room);
  return false;
}

void wire_pet(ReceptionScene& s) {
  auto cat = s.pet();
  if (!cat) return;
  auto* scene = &s;
  // Set on the present pet object only, so a pet built later needs this call again.
  cat->touch_override = [scene](const Json& e) { return character_touch(*scene, e); };
}

}  // namespace spa_reception
