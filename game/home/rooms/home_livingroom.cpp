// The living room: the pet's play room with the wool ball, the fishbowl, the
// radio, the television and the sofa it can sit on (and fall off); and its
// developers' copy "home_livingroom_test" on the wide, scrolling room.
#include <algorithm>
#include <cmath>

#include "game/core/constants.hpp"

#include "game/character/lib_character.hpp"
#include "game/display/host.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/home/rooms/room_actions.hpp"
#include "game/home/rooms/wheel_toy_room.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
namespace pd = platform::display;
using platform::input::bus;

// The half-width is exclusive: with the sofa at x 310, a content x of 364 is inside the window and
// 365 is not.
constexpr float kSofaWindow = 55;
// Measured from the ball's resting point in its options. A release closer than this sends the ball
// back to rest; one at this distance or beyond is handled as play.
constexpr float kParkDistance = 40;
constexpr float kTestWidth = 1500;

// Where the developers' copy differs from the living room.
struct Variant {
  // Besides naming the wide room, this flag picks the sofa action, the coordinates and limits of a
  // floor tap, the fixed camera and the debug label. The width itself is set in
  // livingroom_test_def().
  bool wide = false;            // the 1500-point test room
  float bookshelf_x = 45;
  bool log_names = true;        // the games button is pressed with an analytics name
  bool photo_pet = true;        // the selfie is handed the pet
  const char* tree_night = "lvr_xmas_tree_darkness.png";
};
// The choice rests on the definition's room_name alone, so renaming the test room there without
// changing this string would give it the living room's behaviour. Both variants are static, so the
// returned reference stays valid.
const Variant& variant(const RoomScene& s) {
  static const Variant home{};
  static const Variant test{true, -450, false, false, "spruce_night1.png"};
  return s.def.room_name == "livingroom_test" ? test : home;
}

// Gives null without a room and also when the item under the key has another type than T, because
// the cast is dynamic. Callers therefore test the result before use.
template <class T>
std::shared_ptr<T> item(const RoomScene& s, const std::string& key) {
  return s.room ? std::dynamic_pointer_cast<T>(s.room->item(key)) : nullptr;
}

// False also when there is no room, so a false answer does not prove that s.room can be
// dereferenced.
bool visiting(const RoomScene& s) { return s.room && s.room->friend_mode; }

std::shared_ptr<lib_character::Character> pet_of(const RoomScene& s) { return s.room ? s.room->pet() : nullptr; }

// Matches the exact state "floor". A pet that fell is in "floor_broken" and counts as not on the
// floor, so touching toys sends no play action for it.
bool on_floor(const RoomScene& s) {
  auto p = pet_of(s);
  return p && p->current_state == "floor";
}

// Goes to the stats store directly and drops its answer, unlike put_on_sofa(), which stops when
// the store refuses.
void gate_action(const std::string& action, bool speak = true) {
  lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", action}, {"speak", speak}});
}

using actions::task;

// Calls the interface's button handler as if the button had been pressed; without a main interface
// the press is dropped.
void press_hud(const Json& target) {
  if (auto& hud = home_lib_interface::module().main_interface) hud->_button_handler({{"target", target}});
}

// The games button, with the analytics name the living room gives it.
void press_games(const RoomScene& s, const char* log_event_name) {
  Json target = {{"name", "button_games"}};
  if (variant(s).log_names) target["log_event_name"] = log_event_name;
  press_hud(target);
}

// The conditional covers the whole "and" expression: the banner is asked about in the living room
// alone, and the wide room gets "sofa_drop" whatever the banner says.
std::string sofa_action(const RoomScene& s) {
  return !variant(s).wide && inv::banner_on(true) ? "l_sofa_drop" : "sofa_drop";
}

// An id of 0 stands for no listener. The field is erased after removal, so a repeated call reads 0
// and removes nothing, which lets seating, resetting and destroying each call this freely.
void stop_listening_fall(RoomScene& s) {
  if (!s.room) return;
  const auto id = s.room->fields.value("before_cat_fall", platform::input::ListenerId{0});
  if (id) bus().remove(id);
  s.room->fields.erase("before_cat_fall");
}

// Declared early because put_on_sofa() registers it as the fall handler, while its body needs to
// come after.
void on_cat_fall(RoomScene& s);

}  // namespace

// Seats the pet on the sofa; false when there is no pet, during a visit, or
// when the game-state store refuses.
bool put_on_sofa(RoomScene& s, bool silent) {
  auto pet = pet_of(s);
  auto sofa = item<inv::Furniture>(s, "sofa");
  if (!pet || !sofa || visiting(s)) return false;
  // Comes before the store is asked, so a walking pet has its walk dealt with even if the seat is
  // then refused.
  if (pet->walking()) pet->walk_to(std::nullopt, false, true);
  // The store's answer decides. Layer, state, position and scale are changed after this line, so a
  // refusal leaves the pet unseated with its state as it was.
  if (!lib_stats::dispatchEvent({{"name", "stats_update"}, {"action", sofa_action(s)}, {"speak", !silent}})) return false;
  pet->cancel_transition("posy_reset");
  if (auto l = s.room->layer("character")) l->insert(pet);
  // The flip base and offset describe the same seat as the position below: 7 to the side of the
  // sofa's x. The reset hook clears both when the pet leaves.
  pet->char_flip_base = sofa->x;
  pet->char_flip_offset = 7;
  pet->current_state = "sofa";
  // The sign of xScale is the way the pet faces, and it is kept while the size drops to 0.8. With
  // the sofa at 310, a pet with a negative xScale sits at 303 with xScale -0.8, the other way at
  // 317 with 0.8.
  const float sign = pet->xScale < 0 ? -1.0f : 1.0f;
  pet->x = sofa->x + 7 * sign;
  pet->y = sofa->y - 27;
  pet->xScale = 0.8f * sign;
  pet->yScale = 0.8f;
  pet->set_char_shadow("show", false);
  pet->mute();
  // The old listener goes first, so seating the pet again does not leave two handlers that would
  // both run on one fall. The handler holds the scene by reference, which is why on_destroy
  // removes it too.
  stop_listening_fall(s);
  s.room->fields["before_cat_fall"] = bus().add("before_cat_fall", [&s](const Json&) {
    on_cat_fall(s);
    return false;
  });
  task("put_on_sofa");
  if (variant(s).wide) pet->fix_camera = true;
  return true;
}

namespace {

// Runs from the bus while the pet is seated. The reset keeps the pet's x, and the state is written
// after it, so that "floor_broken" is what remains; character_touch() accepts that state for
// lifting the pet again.
void on_cat_fall(RoomScene& s) {
  auto pet = pet_of(s);
  if (!pet) return;
  // The test room asks for a disease the table lacks, which changes nothing.
  lib_stats::set_disease(variant(s).wide ? Json("broken") : Json::array({"tail", "head"}));
  s.room->reset_character({{"x", pet->x}});
  pet->set_char_flip(false);
  pet->current_state = "floor_broken";
  bus().dispatch("stats_update", {{"action", "hit_floor"}, {"speech_next", "hospital"}});
  break_wheel_toy(s);
}

// Two uses of one tap: a seated pet is brought down to the tapped place, a pet on the floor walks
// there. Other states ignore it, and the answer is true in every case.
bool floor_tap(RoomScene& s, const pd::TouchEvent& e) {
  auto pet = pet_of(s);
  if (e.phase != "began" || visiting(s) || !pet) return true;
  auto local = s.room->content_to_local(e.x, e.y);
  // The wide room measures in its own (scrolled) coordinates.
  const bool wide = variant(s).wide;
  const float y = wide ? local.y : e.y;
  // The line itself belongs to the floor walk: at y equal to kFloorLine a seated pet stays where
  // it is, while a pet on the floor walks.
  if (pet->current_state == "sofa" && y > kFloorLine) {
    const auto& sc = s.room->scr;
    // The wide room reads its limits from the room options without a test, so both must be set
    // before a tap arrives. The living room falls back to 70 in from each screen edge.
    const float lo = wide ? *s.room->options.char_min_x
                          : static_cast<float>(constants::number("char_min_x", sc.left + 70)),
                hi = wide ? *s.room->options.char_max_x
                          : static_cast<float>(constants::number("char_max_x", sc.right - 70));
    // The place is held within the limits: with a lower limit of 70, a tap at local x 20 puts the
    // pet at 70.
    s.room->reset_character({{"x", std::clamp(local.x, lo, hi)}});
    if (wide) pet->fix_camera = true;
    bus().dispatch("stats_update", {{"action", "idle"}, {"to_setup", true}});
  } else if (pet->current_state == "floor" && y >= kFloorLine) {
    pet->walk_to(local.x);
  }
  return true;
}

// Over the sofa's drop window: the carried pet's content point lies within
// 55 px of the sofa's x and above its y less `drop_offset_y`. The finger's
// point is where the pet goes with this move.
bool over_sofa(const RoomScene& s, float x, float y) {
  auto sofa = item<inv::Furniture>(s, "sofa");
  if (!sofa) return false;
  auto p = s.room->content_to_local(x, y);
  // The offset is subtracted, so the default of -10 moves the limit down: with the sofa's y at
  // 240, points above 250 count.
  const float offset = static_cast<float>(constants::number("drop_offset_y", -10));
  return std::abs(p.x - sofa->x) < kSofaWindow && p.y < sofa->y - offset;
}

// The pet's touches: lifted off the sofa or the floor where it fell, and
// dropped onto the sofa.
bool character_touch(RoomScene& s, const Json& e) {
  auto pet = pet_of(s);
  // A friend's pet is only carried about; a pet on the floor is the pet's own.
  if (!pet || visiting(s)) return false;
  // The lift-off check stands first in the condition, so it runs in any state. A pet in the air
  // goes on to the drop handling below even when the check answers true.
  if (s.end_lift_off(e) && pet->current_state != "air") return true;
  const std::string st = pet->current_state;
  // Seated, fallen and carried pets are handled here; in other states the touch is left to the
  // pet.
  if (st != "sofa" && st != "floor_broken" && st != "air") return false;
  const std::string phase = e.value("phase", "");
  const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
  if (phase == "began") {
    // Cleared at each new touch, so an answer left from an earlier carry cannot seat the pet when
    // this one ends.
    pet->fields["can_drop"] = false;
    pet->can_drop_on_sofa = false;
    // Kept: not consumed; the pet's own touch handling relies on the began to take the focus (it tests the
    // whole pet) and to start the carry that a lift-off or a drop onto the sofa continues.
    return false;
  }
  if (phase == "moved") {
    const float sx = e.value("xStart", x), sy = e.value("yStart", y);
    // Content y grows downwards, so the pet is lifted by an upward drag of more than 10 px that is
    // on its spine. From (300, 200) to (303, 188) the rise is 12 and the distance about 12.4,
    // which is enough; the same drag downwards is not.
    if (st != "air" && sy - y > 0 && std::hypot(x - sx, y - sy) > 10 && pet->touch_on_spine(x, y)) {
      pet->mute();
      s.lift_off_furniture();
    } else if (st == "air") {
      // The sofa is offered as a drop place when the point fits and neither a health need nor the
      // toilet has priority.
      const bool over = over_sofa(s, x, y) && lib_stats::health_priority().is_null() && !lib_stats::wc_priority();
      // Compared with the previous answer, so the start and end actions are sent when the pet
      // enters or leaves the window and not on every move.
      if (over != pet->fields.value("can_drop", false))
        bus().dispatch("stats_update", {{"action", over ? "hanging_drop_start" : "hanging_drop_end"}});
      // The answer is kept twice: the field is what the next move compares with, and the member is
      // what the release reads.
      pet->fields["can_drop"] = over;
      pet->can_drop_on_sofa = over;
    }
    return false;
  }
  if ((phase == "ended" || phase == "cancelled") && st == "air") {
    // Uses the answer of the last move, not the point of release, and is read before the flags are
    // cleared. A cancelled touch drops the pet in the same way as an ended one.
    const bool over = pet->can_drop_on_sofa;
    pet->fields["can_drop"] = false;
    pet->can_drop_on_sofa = false;
    // Kept: the pet's own touch handling relies on landing every carried pet it lets go; seating it then
    // stops that fall.
    if (over)
      s.room->add_timer("sofa_seat", 0, [&s](platform::anim::TimerEvent&) { put_on_sofa(s, true); });
  }
  return false;
}

// Without reset_after the gaze stays on the target until another call changes it. Cancelling the
// timer first keeps an earlier, shorter reset from ending the new gaze too soon.
void eyes_follow(RoomScene& s, const inv::NodePtr& target, std::optional<double> reset_after) {
  auto pet = pet_of(s);
  if (!pet) return;
  pet->set_eyes_target(target);
  pet->cancel_timer("eyes_reset");
  if (!reset_after) return;
  // A weak pointer, so a waiting timer does not keep the pet alive.
  std::weak_ptr<lib_character::Character> weak = pet;
  pet->add_timer("eyes_reset", *reset_after, [weak](platform::anim::TimerEvent&) {
    if (auto p = weak.lock()) {
      p->set_eyes_target(nullptr);
      p->reset_eyes();
    }
  });
}

void eyes_reset(RoomScene& s) {
  if (auto pet = pet_of(s)) {
    pet->cancel_timer("eyes_reset");
    pet->set_eyes_target(nullptr);
    pet->reset_eyes();
  }
}

// Shared by the bookshelf and the table. Closing a part is ignored, and the task counts even
// without a pet; its subtask is the prefix followed by the part's name.
void drawer_opened(RoomScene& s, const inv::NodePtr& target, const char* prefix) {
  auto part = std::dynamic_pointer_cast<inv::FurniturePart>(target);
  if (!part || !part->opened) return;
  if (on_floor(s)) bus().dispatch("stats_update", {{"action", "open_drawer"}});
  task("open_drawers", {{"subtask", std::string(prefix) + part->name}});
}

// Two night pictures, at most one of them visible. With the light off and the tree lit the tree's
// picture shows, with the tree unlit the plain one, and with the light on neither. Call it after
// any change of light or tree.
void refresh_tree_darkness(RoomScene& s) {
  auto shelf = item<inv::Furniture>(s, "bookshelf");
  const bool lit = shelf && inv::xmas_tree_lit(*shelf);
  const bool on = s.light_on();
  if (auto d = s.room->item("darkness")) d->isVisible = !on && !lit;
  if (auto d = s.room->item("xmas_tree_darkness")) d->isVisible = !on && lit;
}

// The argument is the fish's mode before the tap. Tapping a dead fish clears the saved flag, so
// restore_livingroom() does not show it dead again.
void fish_tapped(RoomScene& s, const std::string& previous) {
  if (previous == "dead") lib_stats::set_game_data("livingroom_fish_dead", false);
  if (pet_of(s)) {
    eyes_follow(s, s.room->item("fish"), 3000);
    if (on_floor(s)) gate_action("touch_fish");
  }
  task("fish_play");
}

void bowl_tapped(RoomScene& s) {
  auto bowl = item<inv::Fishbowl>(s, "fishbowl");
  if (!bowl) return;
  // A dirty bowl takes the tap for its cleaning, so the fish is reached from the next tap on.
  if (bowl->is_dirty) {
    bowl->set_dirty(false);
    lib_stats::set_game_data("livingroom_fishbowl_dirty", false);
  } else if (auto fish = item<inv::Fish>(s, "fish")) {
    // The fish is built with no_direct_touch, so the bowl hands it a made-up touch that carries
    // nothing but the phase.
    pd::TouchEvent e;
    e.phase = "began";
    fish->touch(e);
  }
}

void photo_taken(RoomScene& s) {
  auto painting = item<inv::Painting>(s, "painting");
  if (visiting(s) || !painting) return;
  // A painting that is not yet the selfie is switched to it, and the choice is saved under this
  // room's own name, so the test room keeps its own painting.
  if (!painting->is_selfie) {
    painting->set(11);
    lib_stats::set_room_data(s.def.room_name, "painting", 11);
  }
  // Looked up after the switch, so that it finds the picture now hanging. If that is no selfie
  // photo, loading is skipped but the action and the task still count.
  if (auto photo = std::dynamic_pointer_cast<inv::SelfiePhoto>(painting->item_of("painting"))) {
    inv::SelfieOptions o;
    o.take_new = true;
    auto pet = pet_of(s);
    // The option takes a raw pointer; the local shared pointer above holds the pet while
    // load_selfie() runs.
    if (variant(s).photo_pet) o.character = pet.get();
    photo->load_selfie(o);
  }
  if (on_floor(s)) gate_action("take_selfie");
  task("take_selfie");
}

// Near its resting point the ball is put away, and no play is counted. An offset of 30 and 20
// gives about 36 and parks it; 30 and 30 gives about 42 and does not.
void wool_released(RoomScene& s, inv::Wool& w) {
  if (std::hypot(w.x - w.options.x, w.y - w.options.y) < kParkDistance) {
    std::weak_ptr<inv::Wool> weak = std::static_pointer_cast<inv::Wool>(w.shared_from_this());
    // The ball was moved to the front layer when picked up. It returns to the middle layer, and
    // the pet stops looking, when parking is done; by then the ball or the room may be gone, hence
    // both tests.
    w.park([&s, weak] {
      auto b = weak.lock();
      if (!b || !s.room) return;
      if (auto l = s.room->layer("middle")) l->insert(b);
      eyes_reset(s);
    });
    return;
  }
  if (!pet_of(s)) return;
  eyes_follow(s, w.shared_from_this(), 6000);
  // Set by a move during this touch. A mere tap on the ball draws the pet's eyes but counts as no
  // play.
  if (w.is_moved) {
    if (on_floor(s)) gate_action("wool_play");
    task("wool_play");
  }
}

void radio_switched(RoomScene& s, inv::Radio& r) {
  if (r.is_on) {
    if (on_floor(s)) {
      const Json& session = display_host::session();
      // A missing or non-integer index falls back to 0, so the action is "turn_radio_on_0"; an
      // index of 3 gives "turn_radio_on_3".
      const Json idx = session.is_object() ? session.value("music_index", Json(0)) : Json(0);
      gate_action("turn_radio_on_" + (idx.is_number_integer() ? std::to_string(idx.get<long long>()) : std::string("0")));
    }
    task("radio_on");
  } else if (on_floor(s)) {
    gate_action("turn_radio_off");
  }
}

// Order matters here: the fish goes into a layer of the bowl, so the bowl is built first, and the
// fronting calls near the end need their items. The callbacks capture the scene by reference, so
// it must outlive the items.
void build_livingroom(RoomScene& s) {
  auto& room = *s.room;
  auto middle = room.layer("middle");
  std::weak_ptr<inv::Room> weak = s.room;

  inv::BookshelfParams bp;
  bp.furniture.id = room.slot_id("bookshelf");
  bp.furniture.x = variant(s).bookshelf_x;
  bp.furniture.y = kFloorLine;
  bp.furniture.group = middle.get();
  bp.furniture.callback = [&s](const inv::NodePtr& t, const Json&) { drawer_opened(s, t, "open_lvr_bookshelf_"); };
  bp.gamebox_callback = [&s] { press_games(s, "minigames_gamebox_click"); };
  bp.xmas_tree_callback = [] { press_hud({{"name", "button_xmas_tree"}}); };
  // Does nothing until the room has its "darkness" item; the first refresh comes from
  // after_create.
  bp.on_set_callback = [&s](inv::Furniture&) {
    if (s.room && s.room->item("darkness")) refresh_tree_darkness(s);
  };
  auto shelf = inv::new_livingroom_bookshelf(std::move(bp));
  shelf->name = "bookshelf";
  shelf->fields["idx"] = "bookshelf";
  (*room.items)["bookshelf"] = shelf;

  inv::FishbowlParams fb;
  fb.x = 112;
  fb.y = kFloorLine;
  fb.group = middle.get();
  fb.callback = [&s] { bowl_tapped(s); };
  auto bowl = inv::new_livingroom_fishbowl(std::move(fb));
  (*room.items)["fishbowl"] = bowl;

  inv::FishParams fp;
  fp.id = room.slot_id("fish");
  // A platform stand-in: this build's fish picture has its body 9 points above its origin, so 4, -33 (not 8, -43)
  // puts it in the middle of the bowl's water.
  fp.x = 4;
  fp.y = -33;
  // The fish is a child of the bowl's middle layer, so its position is relative to the bowl. The
  // on_destroy hook takes it out again.
  fp.group = (*bowl->layers)["middle"].get();
  fp.callback = [&s](const std::string& prev) { fish_tapped(s, prev); };
  fp.no_direct_touch = true;
  auto fish = inv::new_fish(std::move(fp));
  fish->fields["idx"] = "fish";
  (*room.items)["fish"] = fish;

  // The slot definition carries no callback, so the table's is attached once the slot is built.
  s.build_slot({"table", "furniture", 190, kFloorLine, "middle"});
  if (auto table = item<inv::Furniture>(s, "table"))
    table->options.callback = [&s](const inv::NodePtr& t, const Json&) { drawer_opened(s, t, "open_lvr_table_"); };

  inv::CameraParams cp;
  // The camera at 175 and the ball at 208 are placed from the table's x of 190; moving the table
  // means changing these sums as well.
  cp.x = 190 - 15;
  cp.y = kFloorLine - 46;
  cp.group = middle.get();
  cp.callback = [&s] { photo_taken(s); };
  (*room.items)["camera"] = inv::new_livingroom_camera(std::move(cp));

  inv::WoolParams wp;
  wp.id = room.slot_id("wool");
  wp.x = 190 + 18;
  wp.y = kFloorLine - 62;
  wp.floor_y = 285;
  wp.group = middle.get();
  // The held ball moves to the front layer, and the eyes follow it with no time limit until
  // wool_released() decides what comes next. Clearing is_moved makes each touch count its own
  // movement.
  wp.began_callback = [&s](inv::Wool& w) {
    if (auto l = s.room->layer("front")) l->insert(w.shared_from_this());
    if (pet_of(s)) {
      eyes_follow(s, w.shared_from_this(), std::nullopt);
      w.is_moved = false;
    }
  };
  wp.moved_callback = [&s](inv::Wool& w) {
    if (pet_of(s)) w.is_moved = true;
  };
  wp.ended_callback = [&s](inv::Wool& w) { wool_released(s, w); };
  auto wool = inv::new_wool(std::move(wp));
  wool->fields["idx"] = "wool";
  (*room.items)["wool"] = wool;

  // Shared by the sofa and both pillows: bouncing is prevented while a pet is present and not
  // seated. Without a pet the answer is false.
  auto prevent = [&s] {
    auto p = pet_of(s);
    return p && p->current_state != "sofa";
  };
  inv::SofaParams sp;
  sp.furniture.id = room.slot_id("sofa");
  sp.furniture.x = 310;
  sp.furniture.y = kFloorLine;
  sp.furniture.group = middle.get();
  // A tap seats a pet that stands on the floor; one that is carried or has fallen is left alone.
  // This way is not silent, so the action may speak, unlike the seating after a drop.
  sp.callback = [&s](const pd::TouchEvent&) {
    if (!visiting(s) && on_floor(s)) put_on_sofa(s, false);
  };
  sp.prevent_bounce_check = prevent;
  auto sofa = inv::new_livingroom_sofa(std::move(sp));
  sofa->name = "sofa";
  sofa->fields["idx"] = "sofa";
  (*room.items)["sofa"] = sofa;

  for (const char* side : {"pillow_left", "pillow_right"}) {
    const bool right = std::string(side) == "pillow_right";
    inv::PillowParams pp;
    pp.id = room.slot_id(side);
    // The pillows lie 26 to each side of the sofa's x, at 284 and 336, so this 310 must match the
    // sofa's.
    pp.x = 310 + (right ? 26.0f : -26.0f);
    pp.y = 207;
    pp.group = middle.get();
    pp.flipped = right;
    pp.particles_id = side;
    pp.callback = [&s] {
      if (on_floor(s)) bus().dispatch("stats_update", {{"action", "touch_pillow"}});
      task("pillow_shake");
    };
    pp.prevent_bounce_check = prevent;
    auto pillow = inv::new_livingroom_pillow(std::move(pp));
    pillow->name = side;
    pillow->fields["idx"] = side;
    (*room.items)[side] = pillow;
  }
  if (auto painting = item<inv::Painting>(s, "painting"))
    painting->options.callback = [&s](float) { eyes_reset(s); };

  inv::RadioParams rp;
  rp.x = 428;
  rp.y = kFloorLine;
  rp.group = middle.get();
  rp.callback = [&s](inv::Radio& r) { radio_switched(s, r); };
  auto radio = inv::new_livingroom_radio(std::move(rp));
  (*room.items)["radio"] = radio;

  s.build_slot({"tv_shelf", "furniture", 428, kFloorLine - 48, "middle", "", false, "livingroom_tv_shelf", 1});
  inv::TvParams tp;
  tp.x = 428;
  tp.y = kFloorLine - 48 + 1.5f;
  tp.group = middle.get();
  tp.callback = [&s] { press_games(s, "minigames_tv_click"); };
  auto tv = inv::new_livingroom_tv(std::move(tp));
  (*room.items)["tv"] = tv;
  // The radio and the television's shelf share x 428, and the shelf and television were added
  // later; raising the radio keeps it in front of them.
  radio->to_front();
  bowl->to_front();
  if (visiting(s)) tv->switch_on(false);

  auto carpet_sd = SlotDef{"carpet", "furniture", room.scr.cx, 290, "middle"};
  s.build_slot(carpet_sd);

  const auto& m = pd::stage().metrics();
  auto tree_night = pd::new_image(room.layer("darkness").get(), std::string("images/home/livingroom/") + variant(s).tree_night,
                                  704, m.actualContentHeight);
  tree_night->x = room.scr.cx;
  tree_night->y = m.contentHeight / 2;
  tree_night->name = "xmas_tree_darkness";
  tree_night->isVisible = false;
  (*room.items)["xmas_tree_darkness"] = tree_night;

  // New dirt: the bowl at the first level, the fish too at the second.
  room.on_set_dirty = [&s](const Json& flags) {
    // A missing fishbowl_dirty counts as clean and is saved so. A missing fish_dead, in contrast,
    // leaves the fish and its saved flag alone.
    if (auto b = item<inv::Fishbowl>(s, "fishbowl")) {
      const bool dirty = flags.value("fishbowl_dirty", false);
      b->set_dirty(dirty);
      lib_stats::set_game_data("livingroom_fishbowl_dirty", dirty);
    }
    if (flags.value("fish_dead", false))
      if (auto f = item<inv::Fish>(s, "fish")) {
        f->animate("dead");
        lib_stats::set_game_data("livingroom_fish_dead", true);
      }
  };
  setup_wheel_toy(s, !variant(s).wide);
  if (variant(s).wide) {
    auto label = pd::new_text(room.layer("interface").get(), "TEST SCENE", room.scr.cx, m.contentHeight - m.screenOriginY - 10,
                              "DejaVuSans-Bold", 10);
    label->name = "dbg_info";
    (*room.items)["dbg_info"] = label;
  }
}

// After the framework's on_create: the bowl's dirt and the fish's death from
// the saved game, the ball at rest.
void restore_livingroom(RoomScene& s) {
  // An absent value is quietly false. Any other non-boolean, such as the number 1, is logged and
  // also taken as false, so a malformed save cannot throw here.
  auto flag = [](const char* key) {
    const Json v = lib_stats::get_game_data(key);
    if (!v.is_null() && !v.is_boolean()) inv::debug(std::string("livingroom: ") + key + " is " + v.dump() + "; taken as false");
    return v.is_boolean() && v.get<bool>();
  };
  if (auto b = item<inv::Fishbowl>(s, "fishbowl")) b->set_dirty(flag("livingroom_fishbowl_dirty"));
  if (auto f = item<inv::Fish>(s, "fish"); f && flag("livingroom_fish_dead")) f->animate("dead");
  if (auto w = item<inv::Wool>(s, "wool")) w->park({}, true);
}

void edit_livingroom(RoomScene& s, bool on) {
  wheel_toy_edit(s, on);
  auto tv = item<inv::Tv>(s, "tv");
  // The television is on outside edit mode and off within it. Entering with it on compares true
  // with false and switches it off; if it already has the wanted state, no call is made.
  if (tv && tv->switched_on != !on) tv->switch_on(!on);
  if (!on) return;
  // A ball still in play is parked and returned to the middle layer, since play had moved it to
  // the front.
  if (auto w = item<inv::Wool>(s, "wool"); w && w->game_mode) {
    w->park({}, true);
    if (auto l = s.room->layer("middle")) l->insert(w);
  }
  // Changes the displayed fish alone: the saved death flag is not touched here.
  if (auto f = item<inv::Fish>(s, "fish"); f && f->mode != "float") f->animate("float");
  for (const char* k : {"bookshelf", "table", "tv_shelf"})
    if (auto f = item<inv::Furniture>(s, k); f && f->check_opened()) f->open(false);
}

}  // namespace

// Built on first use and kept for the life of the program. livingroom_test_def() starts from a
// copy, so a change here reaches the test room unless it is overridden there.
const RoomDef& livingroom_def() {
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_livingroom";
    r.room_name = "livingroom";
    r.floor_kind = "livingroom";
    r.bin = "hideable";
    r.pet_x = 250;
    r.pet_y = 289;
    r.animation_file = "livingroom";
    r.gift_box_x = 85;
    r.gift_box_y = 280;
    r.slots = {{"window", "window", 155, 118, "back", "livingroom_window_cover"},
               {"curtain", "furniture", 155, 203},
               {"painting", "painting", 310, 118}};
    r.light_switch = true;
    r.switch_x = 225;
    r.switch_y = 110;
    r.light_key = "livingroom_lamp_on";
    r.light_default_on = false;
    r.on_build = [](RoomScene& s) { build_livingroom(s); };
    r.after_create = [](RoomScene& s) {
      restore_livingroom(s);
      refresh_tree_darkness(s);
      if (s.room) s.room->put_on_sofa = [&s](bool silent) { return put_on_sofa(s, silent); };
    };
    r.on_pet = [](RoomScene& s) {
      if (auto pet = pet_of(s)) pet->touch_override = [&s](const Json& e) { return character_touch(s, e); };
    };
    r.floor_tap = floor_tap;
    r.on_light = [](RoomScene& s, bool) { refresh_tree_darkness(s); };
    r.on_edit = edit_livingroom;
    // The fall listener is dropped on each call, but size and flip are restored just on the one
    // with "after" set. The facing is kept: an xScale of -0.8 becomes -1.
    r.on_reset = [](RoomScene& s, const Json&, bool after) {
      stop_listening_fall(s);
      if (!after) return;
      if (auto pet = pet_of(s)) {
        pet->char_flip_offset.reset();
        pet->char_flip_base.reset();
        const float sign = pet->xScale < 0 ? -1.0f : 1.0f;
        pet->xScale = sign;
        pet->yScale = 1;
      }
    };
    r.on_destroy = [](RoomScene& s) {
      stop_listening_fall(s);
      // The fish leaves the bowl before the room's clean-up takes the bowl.
      if (auto f = item<inv::Fish>(s, "fish")) s.room->insert(f);
    };
    r.edit_positions = {{"bookshelf", {{"x", 22}, {"y", -28}}},
                        {"window", {{"x", 27}, {"y", 37}, {"r", true}}},
                        {"curtain", {{"x", -36}, {"y", -29}, {"r", true}}},
                        {"table", {{"x", -27}, {"y", -6}, {"r", true}}},
                        {"sofa", {{"x", 15}, {"y", -15}, {"r", 180}}},
                        {"pillow_left", {{"x", -11}, {"y", -5}}},
                        {"pillow_right", {{"x", 11}, {"y", -5}}},
                        {"carpet", {{"x", -25}, {"y", -12}}},
                        {"painting", {{"x", 308}, {"y", 109}, {"fixed", true}}},
                        {"floor", {{"x", 401}, {"y", 260}, {"fixed", true}}},
                        {"wall", {{"x", 405}, {"y", 109}, {"fixed", true}}},
                        {"fish", {{"x", 99}, {"y", 211}, {"r", 180}, {"fixed", true}}},
                        {"wool", {{"x", 210}, {"y", 178}, {"fixed", true}}}};
    return r;
  }();
  return d;
}

// Fields not assigned below, among them on_build, floor_tap, on_edit, on_reset and on_destroy, are
// the living room's. The new room_name is what makes variant() choose the test settings in those
// shared functions.
const RoomDef& livingroom_test_def() {
  static const RoomDef d = [] {
    RoomDef r = livingroom_def();
    r.scene_name = "home_livingroom_test";
    r.room_name = "livingroom_test";
    r.catalog_room = "livingroom";
    r.width = kTestWidth;
    r.gift_box = false;
    r.light_task = "livingroom_light";
    r.layers = {"back",  "middle", "character", "wof",      "front",    "goodies",
                "trash", "table",  "darkness",  "interface", "edit_buttons"};
    // Lifted off the sofa where it sat, the pet still lands on the floor.
    r.on_pet = [](RoomScene& s) {
      auto pet = pet_of(s);
      if (!pet) return;
      pet->touch_override = [&s](const Json& e) { return character_touch(s, e); };
      std::weak_ptr<lib_character::Character> weak = pet;
      const float floor_y = s.def.pet_y;
      auto carry = pet->options.pickup_callback;
      // Wraps the callback the pet already had: the landing height is set first, then the earlier
      // callback runs and its result is passed on, or an empty Json if there was none.
      pet->options.pickup_callback = [weak, floor_y, carry] {
        if (auto p = weak.lock(); p && p->current_state == "air") p->original_y = floor_y;
        return carry ? carry() : Json();
      };
    };
    r.after_create = [](RoomScene& s) {
      restore_livingroom(s);
      refresh_tree_darkness(s);
      if (s.room) s.room->put_on_sofa = [&s](bool silent) { return put_on_sofa(s, silent); };
    };
    // Replaces the inherited table as a whole; entries are not merged, so an item left out here
    // has no position from the living room's table.
    r.edit_positions = {{"bookshelf", {{"x", 20}, {"y", -20}}},
                        {"window", {{"x", -15}, {"y", 43}}},
                        {"curtain", {{"x", 20}, {"y", -30}}},
                        {"table", {{"x", 30}, {"y", -40}}},
                        {"sofa", {{"x", 30}, {"y", -18}, {"r", 180}}},
                        {"pillow_left", {{"x", 0}, {"y", 0}}},
                        {"pillow_right", {{"x", 0}, {"y", 0}}},
                        {"tv_drawer", {{"x", -20}, {"y", -10}, {"r", 180}}},
                        {"carpet", {{"x", 20}, {"y", -5}}},
                        {"painting", {{"x", 345}, {"y", 138}, {"fixed", true}}},
                        {"floor", {{"x", 450}, {"y", 270}, {"fixed", true}}},
                        {"wall", {{"x", 420}, {"y", 110}, {"fixed", true}}},
                        {"fish", {{"x", 122}, {"y", 210}, {"r", 180}, {"fixed", true}}},
                        {"wool", {{"x", 207}, {"y", 178}, {"fixed", true}}}};
    return r;
  }();
  return d;
}

}  // namespace home_rooms
