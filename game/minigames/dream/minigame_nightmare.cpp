/*
 * Runs a chain of square rooms that the pet leaves by swipes, under a deadline set by rising
 * water. Each room lights its doors after a delay, and a swipe travels from touch() to
 * move_rooms(), which either slides the next room in or ends the game. Transitions and timers
 * carry the steps that follow, and their callbacks hold weak pointers so they lapse once the game
 * or room is gone. The flags `over` and `goal` tell a lost game from a finished one, and
 * `animation_state` decides what follows when the pet's clip ends.
 */
#include "game/minigames/dream/minigame_nightmare.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/object_def.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace minigame_nightmare {

namespace {

namespace pd = platform::display;
using minigame_lib_ui::random_int;
using platform::anim::TransitionParams;

const std::string kFolder = "images/minigames/minigame_nightmare/";

// new_room() picks the lit door and the alarm door by index 0 to 3, so a row added or removed here
// must be matched by the ranges drawn there.
const Door kDoors[] = {{"left", -121, 0, 90, -20, 0, 40, 0},
                       {"right", 121, 0, -90, 20, 0, -40, 0},
                       {"top", 0, -122, 180, 0, -20, 0, 40},
                       {"bottom", 0, 122, 0, 0, 20, 0, -40}};

struct Crack {
  const char* file;
  float w, h;
};
const Crack kCracks[] = {{"crack_1.png", 50, 70}, {"crack_2.png", 20, 70}, {"crack_3.png", 25, 25},
                         {"crack_4.png", 30, 25}, {"crack_5.png", 8, 50}};
struct Spot {
  float x, y, rotation;
  bool mirrored;
};
// Two spots per wall, one the mirror of the other. new_room() lists the indices 0 to 7 by hand, so
// that list has to follow the length of this table.
const Spot kPaintingSpots[] = {{-85, -125, 0, false}, {85, -125, 0, true},  {125, -85, 90, false},
                               {125, 85, 90, true},   {85, 125, 180, false}, {-85, 125, 180, true},
                               {-125, 85, -90, false}, {-125, -85, -90, true}};
// `axis` and `sign` say which way a web with an offset is pushed from its corner. The first corner
// with offset 7 moves in y from 132 to 125.
struct Corner {
  float x, y, rotation;
  bool mirrored;
  char axis;
  float sign;
};
const Corner kWebCorners[] = {{-129, 132, 0, true, 'y', -1}, {132, 129, -90, true, 'x', -1},
                              {132, -129, -90, false, 'x', -1}, {-129, -132, 180, false, 'y', 1}};
struct Web {
  const char* file;
  float w, h, offset;
};
const Web kWebs[] = {{"spider_net_1.png", 40, 30, 0}, {"spider_net_2.png", 40, 50, 7}};
// `axis` is the direction along the wall in which the mouse may be shifted, so a random shift
// never moves it away from its wall or into it.
struct MouseSpot {
  float x, y;
  char axis;
  float rotation, sx, sy;
};
const MouseSpot kMouseSpots[] = {{-75, 105, 'x', 0, 1, 1},    {75, 105, 'x', 0, -1, 1},   {-75, -105, 'x', 0, 1, -1},
                                 {75, -105, 'x', 0, -1, -1},  {-105, -75, 'y', 90, 1, 1}, {-105, 75, 'y', 90, -1, 1},
                                 {105, -75, 'y', -90, -1, 1}, {105, 75, 'y', -90, 1, 1}};

using kit::play;

NodePtr image(pd::Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0) {
  auto img = pd::new_image(parent, kFolder + file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

// A rectangle filled with a repeating picture at the given texture scale.
NodePtr tiled(pd::Node* parent, const std::string& file, float w, float h, float sx, float sy) {
  // The texture scale is turned into its inverse for the fill grid: 0.2222 becomes 4.5 and 0.2272
  // becomes 4.4.
  auto [r, sheet] = object_def::add_image(
      {{"width", w}, {"height", h}, {"fill", {{"image", kFolder + file}, {"grid_x", 1 / sx}, {"grid_y", 1 / sy}}}}, parent);
  return r;
}

using Props = std::vector<std::pair<std::string, double>>;
// One node of a decoration loop and where each leg of a cycle takes it.
struct Track {
  NodePtr node;
  // Called anew at the start of every leg, so a track that draws random targets gets new ones each
  // time.
  std::function<Props(int leg)> props;
};

// A loop that runs until its owner goes: each cycle draws one time from
// `ms()` and takes every track through its `legs` in step, each leg lasting
// that time, so the nodes of one loop move together.
void loop_cycle(DisplayObject& owner, const std::string& name, std::vector<Track> tracks, std::function<double()> ms,
                int legs, int leg = 0, double time = 0) {
  // The time is drawn on leg 0 alone and handed on through the callback, so the way out and the
  // way back of one cycle last equally long.
  if (leg == 0) time = ms();
  std::weak_ptr<pd::Node> wo = owner.shared_from_this();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    TransitionParams t;
    t.time = time;
    t.easing = "inOutSine";
    t.props = tracks[i].props(leg);
    // Just the first track carries the callback. If each track had one, every leg would start the
    // next leg several times over.
    if (i == 0)
      t.on_complete = [wo, name, tracks, ms, legs, leg, time](const auto&) {
        auto o = std::static_pointer_cast<DisplayObject>(wo.lock());
        if (o) loop_cycle(*o, name, tracks, ms, legs, (leg + 1) % legs, time);
      };
    // A single track keeps the plain name, while several get "_1", "_2" and so on, because tracks
    // sharing one name on the same owner could not be told apart.
    owner.add_transition(tracks.size() == 1 ? name : name + "_" + std::to_string(i + 1), tracks[i].node, t);
  }
}

}  // namespace

// Returns null for a name that is not in the table, so callers have to check the result.
const Door* door(const std::string& name) {
  for (const auto& d : kDoors)
    if (name == d.name) return &d;
  return nullptr;
}

// The rooms move against the pet's way: leaving by the right door shifts them left by one step. An
// unknown name gives no movement.
std::pair<float, float> room_offset(const std::string& d) {
  if (d == "right") return {-kRoomStep, 0};
  if (d == "left") return {kRoomStep, 0};
  if (d == "bottom") return {0, -kRoomStep};
  if (d == "top") return {0, kRoomStep};
  return {0, 0};
}

// The vertical distance is tested first, so a slanting swipe of 40 across and 16 down counts as
// "bottom". A distance of exactly 15 is still no swipe, and the empty result tells touch() to keep
// waiting.
std::string swipe_direction(float dx, float dy) {
  if (std::abs(dy) > 15) return dy > 0 ? "bottom" : "top";
  if (std::abs(dx) > 15) return dx > 0 ? "right" : "left";
  return "";
}

// Shrinks the water's times as the rooms go by: room 1 gives about 0.308, and from room 40 on the
// floor of 0.05 holds. The divisor is a double because an integer division would yield 0 for every
// room below 150.
double wave_factor(int room) { return std::max(0.05, 0.315 - room / 150.0); }
// The moment the second sheet of water has risen, counted from its start: 750 of delay plus 5000
// of rise, both times the factor. Room 1 gives about 1773 ms. It has to change together with the
// times in add_lights_and_water().
double water_deadline(int room) { return 5750 * wave_factor(room); }
// Points for leaving the given room, 54 for room 1. move_rooms() reaches the same sum from
// `rooms_count`, which by then already counts the next room.
int room_points(int room) { return 50 + 2 * (room + 1); }

std::shared_ptr<Nightmare> new_nightmare_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  auto g = std::make_shared<Nightmare>();
  g->name = "minigame_nightmare";
  g->ui = std::move(ui);
  // build() calls shared_from_this(), which needs an owning shared_ptr, so it runs here and not in
  // a constructor.
  g->build();
  return g;
}

// The order matters: the layers come first, then the pet, then the first room, since the last step
// moves the pet into that room.
void Nightmare::build() {
  const auto& m = pd::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  auto back = add_layer("back");
  auto rooms = add_layer("rooms_layer");
  auto tiles = tiled(back.get(), "floor_pattern_" + std::to_string(random_int(1, 4)) + ".png", m.actualContentWidth,
                     360, 0.1388888888888889f, 0.2272727272727273f);
  tiles->x = cx;
  tiles->y = cy;
  (*items)["background_tiles"] = tiles;
  auto bg = image(back.get(), "bg.png", m.actualContentWidth, m.actualContentHeight, cx, cy);
  bg->alpha = 0.75f;
  bg->name = "nightmare_background";
  (*items)["background"] = bg;
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  // The listener's id is kept because death_callback() and move_rooms() use it to remove the
  // listener when play ends; 0 then marks it as removed.
  touch_listener = bg->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto g = weak.lock();
    return !g || g->touch(e);
  });
  rooms->x = cx;
  rooms->y = cy + 18;
  utils::set_thumb_mask(rooms, kFolder + "mask_2", {.offset_y = -9});
  create_character();
  add_new_room();
  // The pet starts in the rooms layer and is moved into the room's middle layer, which lies
  // between the floor and the walls. From then on its position is relative to the room.
  if (auto r = current(); r && holder()) r->layers->at("middle")->insert(holder());
}

void Nightmare::pause_callback() {
  paused = !paused;
  pause(paused);
}

// Null before the pet is created or when the items are gone, so callers test it before use.
NodePtr Nightmare::holder() const { return items && items->count("pomsi") ? items->at("pomsi") : nullptr; }

// Gives null for a room not yet built or already destroyed, and also when the item under that name
// is not a Room.
std::shared_ptr<Room> Nightmare::room(int n) const {
  if (!items) return nullptr;
  auto it = items->find("room_" + std::to_string(n));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Room>(it->second);
}

// --- the pet ------------------------------------------------------------------------------------

void Nightmare::create_character() {
  // The holder is what gets moved, flipped and given timers, while the character sits inside it.
  // If no character can be made, the holder still exists and the rooms work as before.
  auto h = std::make_shared<DisplayObject>();
  h->name = "pomsi";
  (*items)["pomsi"] = h;
  (*layers)["rooms_layer"]->insert(h);
  h->x = pet_x;
  h->y = pet_y;
  lib_character::Params p = lib_character::stage_params(0.4f, true);
  auto c = lib_character::new_character(p);
  if (c) {
    c->name = "cat";
    h->insert(c);
    (*h->items)["cat"] = c;
    c->special_mode = "nightmare";
    c->set_full_skin();
    // The game keeps a weak reference, as the character is owned by the display tree and the
    // holder's items.
    pet = c;
    std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
    if (auto* st = c->char_state()) {
      st->onComplete = [weak](int track, int) {
        // Clips on other tracks may end too, but just track 0 drives the pet's states.
        if (auto g = weak.lock(); g && track == 0) g->on_clip_complete();
      };
      st->onEvent = [](int, const platform::skeleton::Event& ev) {
        auto* s = sounds::manager();
        // Events with a name that has no sound definition are passed over.
        if (s && s->event_sounds_def().count(ev.name())) s->play_event_sound(ev.name(), ev.stringValue == "free_channel");
      };
    }
  }
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  h->add_timer("start_char_anim", 300, [weak](platform::anim::TimerEvent&) {
    auto g = weak.lock();
    if (!g) return;
    g->play_clip(random_int(1, 2) == 1 ? "idle1" : "idle2");
    g->animation_state = "stand";
    g->animation_count = 1;
  });
}

void Nightmare::play_clip(const std::string& clip, bool loop) {
  auto c = pet.lock();
  auto* st = c ? c->char_state() : nullptr;
  auto h = std::static_pointer_cast<DisplayObject>(holder());
  if (h) h->cancel_timer("completed_delay");
  if (st && st->setAnimationByName(0, clip, loop)) return;
  // Mended: a clip this build lacks still ends after 800 ms, else the pet's clips, and the win, would stall.
  platform::log::debug("MINIGAME-NIGHTMARE", "the pet has no clip " + clip);
  if (loop || !h) return;
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  h->add_timer("completed_delay", 800, [weak](platform::anim::TimerEvent&) {
    if (auto g = weak.lock()) g->on_clip_complete();
  });
}

// Chooses the next clip from the state set when the last one began. "walk", "hit" and "over" match
// no branch, so nothing follows them here; a walk is ended by its transition instead.
void Nightmare::on_clip_complete() {
  auto idle = [this] { play_clip(random_int(1, 2) == 1 ? "idle1" : "idle2"); };
  if (animation_state == "happy") {
    idle();
    animation_state = "stand";
    animation_count = 1;
  } else if (animation_state == "stand") {
    // The count to beat is drawn afresh at the end of every idle.
    if (++animation_count > random_int(4, 6)) {
      // The count is 1 during the first idle, so this comes after the fourth idle at the earliest
      // (5 > 4) and after the sixth at the latest (7 > 6). The state stays "stand", so the end of
      // the random clip leads back here and is counted like an idle.
      play_clip("random" + std::to_string(random_int(1, 9)));
      animation_count = 1;
    } else {
      idle();
    }
  } else if (animation_state == "water") {
    // The panic clip, already played once when the water struck, is played a second time. Changing
    // the state to "over" stops it from being started again.
    play_clip("rat_panic");
    animation_state = "over";
  } else if (animation_state == "celebrate") {
    std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
    auto h = std::static_pointer_cast<DisplayObject>(holder());
    if (!h) return;
    // The timer lets the excited clip rest for 125 ms before the pet walks out. The holder is
    // looked up again inside, since it may be gone by then.
    h->add_timer("completed_delay", 125, [weak](platform::anim::TimerEvent&) {
      auto g = weak.lock();
      auto hh = g ? g->holder() : nullptr;
      if (!hh) return;
      // The pet leaves the way it is facing: a holder flipped to -1 walks left, otherwise right.
      // room_offset() gives the shift of the rooms, so it is subtracted to get the pet's own way.
      const auto [ox, oy] = room_offset(hh->xScale < 1 ? "left" : "right");
      g->play_clip("nightmare_walk", true);
      g->animation_state = "walk";
      TransitionParams t;
      t.time = 1000;
      t.easing = "inSine";
      t.props = {{"x", g->pet_x - ox}, {"y", g->pet_y - oy}};
      t.on_complete = [weak](const auto&) {
        auto gg = weak.lock();
        if (!gg) return;
        gg->play_clip("idle1");
        // The game is reported as won after the walk has ended, not when the last door is passed.
        gg->win();
      };
      std::static_pointer_cast<DisplayObject>(hh)->add_transition("cat_move", hh, t);
    });
  }
}

// --- rooms -----------------------------------------------------------------------------------------

std::shared_ptr<Room> Nightmare::new_room(int n) {
  auto r = std::make_shared<Room>();
  r->id = n;
  r->name = "room_" + std::to_string(n);
  // The first room and the goal can be left or lit on all sides and get no alarm door, so no water
  // ever enters them.
  if (n == 1 || goal) {
    r->direction = "all";
  } else {
    const int shine = random_int(0, 3);
    int alarm = random_int(0, 2);
    // The draw has three values for the three doors left, and stepping over the lit one keeps the
    // two apart. With shine 1, the draws 0, 1 and 2 become the doors 0, 2 and 3, all equally
    // likely.
    if (alarm >= shine) ++alarm;
    r->direction = kDoors[shine].name;
    r->alarm_doors = kDoors[alarm].name;
  }
  // Layers are added from the floor upwards: light and water lie under the pet, walls and doors
  // over it.
  auto back = r->add_layer("back");
  r->add_layer("back_lights");
  r->add_layer("middle");
  auto front = r->add_layer("front");
  (*r->items)["floor_bg"] = image(back.get(), "floor_bg.png", 290, 290);
  (*r->items)["floor_tiles"] = tiled(back.get(), "floor_pattern_" + std::to_string(random_int(1, 4)) + ".png", 290,
                                     290, 0.2222222222222222f, 0.2222222222222222f);
  auto fg = image(back.get(), "floor_multiply.png", 290, 290);
  fg->blend = pd::BlendMode::Multiply;
  (*r->items)["floor_fg"] = fg;
  const int cracks = random_int(1, 5);
  for (int i = 1; i <= cracks; ++i) {
    const Crack& c = kCracks[random_int(0, 4)];
    // The draws stand in statements of their own because C++ leaves the order of evaluating
    // function arguments open, and the order of draws decides how a seeded room looks.
    const float y = static_cast<float>(random_int(-130, 130));
    const float x = static_cast<float>(random_int(-130, 130));
    auto img = image(back.get(), c.file, c.w, c.h, x, y);
    img->rotation = static_cast<float>(random_int(0, 360));
    img->blend = pd::BlendMode::Multiply;
    img->alpha = 0.5f;
    (*r->items)["crack_" + std::to_string(i)] = img;
  }
  (*r->items)["wall_1"] = image(front.get(), "wall_1.png", 295, 295);
  (*r->items)["wall_2"] = image(front.get(), "wall_2.png", 345, 345);
  for (const auto& d : kDoors) {
    auto dn = image(front.get(), "door.png", 110, 40, d.x, d.y);
    dn->rotation = d.rotation;
    (*r->items)[std::string("door_") + d.name] = dn;
    auto lamp = image(front.get(), "light_off.png", 20, 23, d.x, d.y);
    // The lamps are stored by door name, so the alarm can later find the dark one and replace it.
    lamp->rotation = d.rotation;
    (*r->items)[std::string("light_") + d.name] = lamp;
  }
  // Paintings on spots not used yet, of pictures not used yet.
  std::vector<int> spots = {0, 1, 2, 3, 4, 5, 6, 7}, pictures = {1, 2, 3, 4, 5};
  const int paintings = random_int(0, 3);
  for (int i = 1; i <= paintings; ++i) {
    // The ranges follow the shrinking lists. With at most three paintings taken from five pictures
    // and eight spots, neither list can run empty. Declarators are evaluated from left to right,
    // so the spot is drawn before the picture.
    const int si = random_int(0, static_cast<int>(spots.size()) - 1), pi = random_int(0, static_cast<int>(pictures.size()) - 1);
    const Spot& s = kPaintingSpots[spots[si]];
    const int pic = pictures[pi];
    spots.erase(spots.begin() + si);
    pictures.erase(pictures.begin() + pi);
    // One draw after the other, in the order the seeded rounds have always
    // been played, so that GCC and clang builds replay them alike.
    const int dy = random_int(-2, 2);
    const int dx = random_int(-4, 4);
    auto img = image(front.get(), "picture_" + std::to_string(pic) + ".png", pic == 5 ? 32.f : 48.f, 18, s.x + dx, s.y + dy);
    img->rotation = s.rotation;
    if (s.mirrored) img->xScale = -1;
    (*r->items)["painting_" + std::to_string(i)] = img;
  }
  std::vector<int> corners = {0, 1, 2, 3};
  const int webs = random_int(0, 2);
  for (int i = 1; i <= webs; ++i) {
    const int ci = random_int(0, static_cast<int>(corners.size()) - 1);
    const Corner& c = kWebCorners[corners[ci]];
    // A corner is taken out once used, so two webs never share one.
    corners.erase(corners.begin() + ci);
    const Web& w = kWebs[random_int(0, 1)];
    auto img = image(front.get(), w.file, w.w, w.h, c.x + (c.axis == 'x' ? c.sign * w.offset : 0),
                     c.y + (c.axis == 'y' ? c.sign * w.offset : 0));
    img->rotation = c.rotation;
    if (c.mirrored) img->xScale = -1;
    (*r->items)["web_" + std::to_string(i)] = img;
  }
  // Seven of the ten values pass, so a mouse lives in about 70 percent of the rooms.
  if (random_int(1, 10) > 3) {
    const MouseSpot& s = kMouseSpots[random_int(0, 7)];
    const float shift = static_cast<float>(random_int(-15, 15));
    const auto& data = sprite_sheets_def::getNightmareMouseSheetData();
    auto sheet = pd::new_image_sheet(kFolder + "mouse_sheet.png", data.frames, data.sheetContentWidth,
                                     data.sheetContentHeight);
    // The frames climb to 7 and run back to 1, so the mouse ends a peek as it began it.
    auto mouse = pd::new_sprite(back.get(), sheet, {{"1", {1, 2, 3, 4, 5, 6, 7, 6, 5, 5, 3, 2, 1}, 1500, 1}});
    mouse->name = "nightmare_mouse";
    // Paused and resumed as it was: a mouse that has not peeked yet stays hidden.
    mouse->fields["check_paused"] = true;
    mouse->x = s.x + (s.axis == 'x' ? shift : 0);
    mouse->y = s.y + (s.axis == 'y' ? shift : 0);
    mouse->rotation = s.rotation;
    mouse->xScale = s.sx;
    mouse->yScale = s.sy;
    (*r->items)["mouse"] = mouse;
    std::weak_ptr<Room> wr = r;
    // The function is held through a shared pointer so that its own timer can call it again. Each
    // peek sets up the next one, which keeps the mouse returning as long as the room lives.
    auto peek = std::make_shared<std::function<void(bool)>>();
    *peek = [wr, peek](bool first) {
      auto rr = wr.lock();
      if (!rr) {
        *peek = nullptr;
        return;
      }
      // The first peek comes after 1 to 7 seconds, later ones after 5 to 11.
      rr->add_timer("show_mouse_delay", first ? random_int(1000, 7000) : random_int(5000, 11000),
                    [wr, peek](platform::anim::TimerEvent&) {
                      auto r2 = wr.lock();
                      if (!r2 || !*peek) return;
                      if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(r2->items->at("mouse"))) {
                        sp->set_sequence("1");
                        sp->play();
                      }
                      (*peek)(false);
                    });
    };
    (*peek)(true);
    // The function holds a pointer to itself, a cycle that would never be freed by counting.
    // Emptying it with the room breaks the cycle and also stops the timer callback, which tests
    // for this.
    lib_object::extend_on_destroy(*r, [peek](DisplayObject&) { *peek = nullptr; });
  }
  // The game's pause reaches every room; each holds or lets go its own water.
  r->on_pause = [](DisplayObject& o, bool paused) {
    auto& room = static_cast<Room&>(o);
    // Rooms whose water has not started, or that have none, hold no sound to pause.
    if (!room.water_sound) return;
    if (paused) platform::audio::pause(*room.water_sound);
    else platform::audio::resume(*room.water_sound);
  };
  lib_object::extend_on_destroy(*r, [](DisplayObject& o) {
    auto& room = static_cast<Room&>(o);
    // The sound would otherwise go on after the room is gone; it fades for 250 ms instead of
    // breaking off, and the handle is dropped afterwards.
    if (room.water_sound) platform::audio::fade_out(*room.water_sound, 250);
    room.water_sound.reset();
  });
  // Until this delay is over the doors are dark, and in an ordinary room move_rooms() counts
  // leaving by a dark door as a mistake. The first room waits 500 ms, the goal 1000 ms, others
  // 1500 to 3500 ms.
  const double delay = n == 1 ? 500 : goal ? 1000 : random_int(1500, 3500);
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  std::weak_ptr<Room> wr = r;
  r->add_timer("start_action_delay", delay, [weak, wr](platform::anim::TimerEvent&) {
    auto g = weak.lock();
    auto rr = wr.lock();
    if (g && rr) g->add_lights_and_water(rr);
  });
  return r;
}

void Nightmare::add_new_room() {
  auto r = new_room(rooms_count + 1);
  (*layers)["rooms_layer"]->insert(r);
  utils::set_thumb_mask(r, kFolder + "mask", {.offset_y = -9});
  r->xScale = r->yScale = 1.005f;
  (*items)[r->name] = r;
  // Raised after the room has been stored, because current() is expected to find the new room from
  // here on. Callers that still need the old room must fetch it before this call.
  rooms_count = r->id;
}

void Nightmare::add_lights_and_water(const std::shared_ptr<Room>& r) {
  // `over` is also set on reaching the goal, so both flags are needed: a lost game leaves the room
  // dark, the goal room still lights up.
  if (over && !goal) return;
  play("nightmare_1_switch");
  // move_rooms() reads this to accept the lit door, so it turns true in the same step in which the
  // lights appear.
  r->lights_on = true;
  auto back = (*r->layers)["back"], lights = (*r->layers)["back_lights"], front = (*r->layers)["front"];
  for (const auto& d : kDoors) {
    const std::string n = d.name;
    if (r->direction == "all" || r->direction == n) {
      const float sx = d.x + d.shine_x, sy = d.y + d.shine_y;
      auto shine = image(lights.get(), "door_shine.png", 110, 115, sx, sy);
      // With the anchor at its edge, the beam grows out in one direction when yScale rises from
      // 0.25 to 1, instead of spreading from its middle.
      shine->anchorY = 1;
      shine->rotation = d.rotation;
      shine->blend = pd::BlendMode::Screen;
      shine->alpha = 0;
      shine->yScale = 0.25f;
      auto glow = image(lights.get(), "door_glow.png", 141, 71, sx, sy);
      glow->rotation = d.rotation - 90;
      glow->blend = pd::BlendMode::Add;
      glow->alpha = 0;
      auto s1 = image(lights.get(), "door_sparkles.png", 80, 50, sx + d.sparkle_x, sy + d.sparkle_y);
      s1->rotation = d.rotation;
      s1->alpha = 0;
      auto s2 = image(lights.get(), "door_sparkles_2.png", 80, 50, sx + d.sparkle_x, sy + d.sparkle_y);
      s2->rotation = d.rotation - 90;
      s2->alpha = 0;
      // Named for the report: the lit doors show which way the room may be left.
      shine->name = "door_shine_" + n;
      glow->name = "door_glow";
      (*r->items)["door_shine_" + n] = shine;
      (*r->items)["door_glow_" + n] = glow;
      (*r->items)["door_sparcles_1_" + n] = s1;
      (*r->items)["door_sparcles_2_" + n] = s2;
      TransitionParams grow;
      grow.time = 500;
      grow.easing = "outBack";
      grow.props = {{"yScale", 1}, {"alpha", 1}};
      std::weak_ptr<Room> wr = r;
      // The flicker begins when the beam has fully grown, since both change the beam's yScale and
      // would pull against each other.
      grow.on_complete = [wr, shine, glow, n](const auto&) {
        auto rr = wr.lock();
        if (!rr) return;
        loop_cycle(*rr, "light_anim_" + n,
                   {{glow, [](int leg) { return Props{{"alpha", leg == 0 ? 0.85 : 1.0}}; }},
                    {shine, [](int leg) { return Props{{"yScale", leg == 0 ? 0.975 : 1.0}}; }}},
                   [] { return static_cast<double>(random_int(300, 400)); }, 2);
      };
      r->add_transition("shine_" + n, shine, grow);
      TransitionParams fade;
      fade.time = 500;
      fade.easing = "outBack";
      fade.props = {{"alpha", 1}};
      r->add_transition("glow_" + n, glow, fade);
      // The two flicker against each other.
      loop_cycle(*r, "sparcles_anim_" + n,
                 {{s1, [](int leg) { return Props{{"alpha", leg == 0 ? 0.5 : 1.0}}; }},
                  {s2, [](int leg) { return Props{{"alpha", leg == 0 ? 1.0 : 0.5}}; }}},
                 [] { return static_cast<double>(random_int(200, 300)); }, 2);
      for (auto& [key, node] : {std::pair<std::string, NodePtr>{"1", s1}, {"2", s2}}) {
        // The drift is always measured from these starting values, so each target stays within 5
        // units and 5 degrees of them however long the room lives.
        const float x0 = node->x, y0 = node->y, r0 = node->rotation;
        loop_cycle(*r, "sparcles_move_" + key + "_" + n,
                   {{node, [x0, y0, r0](int) {
                       return Props{{"x", x0 + random_int(-5, 5)},
                                    {"y", y0 + random_int(-5, 5)},
                                    {"rotation", r0 + random_int(-5, 5)}};
                     }}},
                   [] { return static_cast<double>(random_int(6000, 8000)); }, 1);
      }
    } else if (r->alarm_doors == n) {
      // The lit lamp takes the dark one's place, turn and item name before the dark one is
      // removed, so a lookup by name finds the lamp in use.
      if (auto lamp = (*r->items)["light_" + n]) {
        auto on = image(front.get(), "light_on.png", 20, 23, lamp->x, lamp->y);
        on->rotation = lamp->rotation;
        (*r->items)["light_" + n] = on;
        lamp->remove_self();
      }
      // The glow moves a quarter of the beam's shift the other way, towards the room: at the left
      // door x is -121 + 5 = -116.
      auto ls = image(front.get(), "light_shine.png", 40, 40, d.x - d.shine_x / 4, d.y - d.shine_y / 4);
      ls->blend = pd::BlendMode::Add;
      ls->alpha = 0;
      (*r->items)["light_shine_" + n] = ls;
      TransitionParams in;
      in.time = 250;
      in.easing = "outBack";
      in.props = {{"alpha", 1}};
      std::weak_ptr<Room> wr = r;
      in.on_complete = [wr, ls](const auto&) {
        if (auto rr = wr.lock())
          loop_cycle(*rr, "alarm_anim", {{ls, [](int leg) { return Props{{"alpha", leg == 0 ? 0.5 : 1.0}}; }}},
                     [] { return static_cast<double>(random_int(200, 300)); }, 2);
      };
      r->add_transition("light_shine_" + n, ls, in);
      // The water's four sheets reach into the room one after the other.
      const double f = wave_factor(r->id);
      // In units of the factor the sheets take 4000, 5000, 5750 and 6612.5 ms. In room 1 that is
      // about 1233 ms for the first and 1542 ms for the second.
      const double t1 = 4000 * f, t2 = 1.25 * t1, t3 = 1.15 * t2, t4 = 1.15 * t3;
      const double rise[4] = {0.3, 0.6, 0.8, 1}, settle[4] = {0.35, 0.55, 0.75, 0.95};
      const double delay[4] = {0, 750 * f, 1500 * f, 2250 * f}, time[4] = {t1, t2, t3, t4};
      std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
      for (int k = 0; k < 4; ++k) {
        const bool second = random_int(1, 2) == 1;
        auto sheet = image(back.get(), second ? "water_2.png" : "water_1.png", 215, second ? 190.f : 195.f,
                           d.x + d.shine_x, d.y + d.shine_y);
        sheet->anchorY = 0;
        // Turned by half a circle against the door and anchored at the other edge, the sheet
        // starts almost flat at the door and reaches into the room as yScale grows.
        sheet->rotation = d.rotation + 180;
        sheet->yScale = 0.001f;
        if (random_int(1, 2) == 1) sheet->xScale = -1;
        const std::string key = "water_" + std::to_string(k + 1) + "_" + n;
        (*r->items)[key] = sheet;
        TransitionParams up;
        up.time = time[k];
        up.delay = delay[k];
        up.easing = "outSine";
        up.props = {{"yScale", rise[k]}};
        // All four sheets settle in the same time, three quarters of the longest rise, but each to
        // its own height.
        const double s = settle[k], st = 0.75 * t4;
        up.on_complete = [wr, weak, sheet, key, s, st, k](const auto&) {
          auto rr = wr.lock();
          if (!rr) return;
          TransitionParams down;
          down.time = st;
          down.easing = "inOutQuad";
          down.props = {{"yScale", s}};
          // The settling takes over the name of the finished rise, so a sheet has one transition
          // under its key at a time.
          rr->add_transition(key, sheet, down);
          auto g = weak.lock();
          // The second sheet (k is 1) is the deadline; the others are for show. A room the pet has
          // already left still floods, but `cat_gone` keeps it from ending the game.
          if (k == 1 && g && !rr->cat_gone) {
            g->death_callback();
            // The state is set along with the clip so that its end leads to the "water" branch in
            // on_clip_complete().
            g->play_clip("rat_panic");
            g->animation_state = "water";
          }
        };
        r->add_transition(key, sheet, up);
      }
      if (auto* snd = sounds::manager())
        r->water_sound = snd->play_sound(random_int(1, 2) == 1 ? "nightmare_1_water_01" : "nightmare_1_water_02");
    }
  }
}

// --- swipes ------------------------------------------------------------------------------------------

bool Nightmare::touch(const platform::display::TouchEvent& e) {
  auto bg = items->at("background");
  if (e.phase == "began") {
    // While the pet is still on its way between rooms, new touches are swallowed, so two moves
    // cannot overlap.
    if (transitions && transitions->count("cat_move")) return true;
    // Mended: no swipe begins under the pause or after the end: the held rooms could not slide, leaving the pet between them.
    if (over || paused) return true;
    // The focus sends the rest of this touch to the background even when the finger slides onto
    // something else.
    platform::input::set_focus(bg, e.id);
    focus = true;
    touch_x = e.x;
    touch_y = e.y;
    return true;
  }
  // Without a "began" that was accepted there is no starting point to measure from, so the event
  // is dropped.
  if (!focus) return true;
  if (e.phase == "moved") {
    const std::string dir = swipe_direction(e.x - touch_x, e.y - touch_y);
    if (dir.empty()) return true;
    // The touch is let go as soon as a direction is clear, so one swipe makes one move however far
    // the finger travels on.
    platform::input::set_focus(nullptr, e.id);
    focus = false;
    move_rooms(dir);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    focus = false;
  }
  return true;
}

void Nightmare::move_rooms(const std::string& dir) {
  auto R = current();
  auto h = std::static_pointer_cast<DisplayObject>(holder());
  if (!R || !h) return;
  // Plain names rather than a structured binding: lambdas below capture them.
  const std::pair<float, float> offset = room_offset(dir);
  const float dx = offset.first, dy = offset.second;
  // Set before anything else, so that water still rising in this room can no longer claim the pet.
  R->cat_gone = true;
  // A wrong door, or the right one before it is lit, loses the game. death_callback() sets `over`,
  // which the following steps use to tell a blocked door from an open one.
  if (R->direction != "all" && (dir != R->direction || !R->lights_on)) death_callback();
  bool goal_now = false;
  // Testing `over` first means a mistake in the last room is a loss and never counts as reaching
  // the goal. `goal` must be set before add_new_room(), which builds the final room according to
  // it.
  if (!over && rooms_count == kRooms) {
    over = goal = goal_now = true;
    if (touch_listener) items->at("background")->remove_listener(touch_listener);
    touch_listener = 0;
    if (auto* u = ui ? ui() : nullptr)
      if (auto bar = u->item("progress_bar")) {
        auto b = std::make_shared<ui_effects::BounceParams>();
        b->times = {1050, 135, 135, 135, 135};
        b->scales = {1, 1.075, 1, 1.06, 1};
        ui_effects::bounce(bar, b);
      }
  }
  play("nightmare_1_whoosh");
  // A lost move brings no new room and the pet runs into the door. Reaching the goal also sets
  // `over`, so it is let through by its own flag.
  const bool change = !over || goal_now;
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  std::shared_ptr<Room> N;
  if (change) {
    TransitionParams out1;
    out1.time = 350;
    out1.easing = "inQuad";
    // The slide covers two steps in two halves of 350 ms, speeding up in the first and slowing
    // down in the second. At the halfway point the pet changes rooms.
    out1.props = {{"x", dx}, {"y", dy}};
    std::weak_ptr<Room> wr = R;
    out1.on_complete = [weak, wr, dx, dy](const auto&) {
      auto g = weak.lock();
      auto rr = wr.lock();
      if (!g || !rr) return;
      TransitionParams out2;
      out2.time = 350;
      out2.easing = "outQuad";
      out2.props = {{"x", 2 * dx}, {"y", 2 * dy}};
      out2.on_complete = [weak, wr](const auto&) {
        auto gg = weak.lock();
        auto r2 = wr.lock();
        if (!gg || !r2) return;
        // The old room goes when it is two steps away; by then the pet has been moved into the new
        // one and is not destroyed with it.
        gg->destroy_item(r2->name);
        gg->score += 50 + 2 * gg->rooms_count;
        gg->progress_scale += 1.0 / kRooms;
        if (auto* u = gg->ui ? gg->ui() : nullptr) {
          u->set_score_text(gg->score);
          if (auto fill = u->item("bar_fill")) {
            TransitionParams p;
            p.time = 250;
            p.easing = "inOutSine";
            // The cap keeps the bar from passing its full length when the added fractions come out
            // slightly above 1.
            p.props = {{"xScale", std::min(1.0, gg->progress_scale)}};
            gg->add_transition("progress_increase", fill, p);
          }
        }
      };
      g->add_transition("old_room_move", rr, out2);
    };
    add_transition("old_room_move", R, out1);
    add_new_room();
    N = current();
    // The new room waits two steps away on the opposite side. Going right with a step s, dx is -s,
    // so the old room ends at -2s while the new one starts at 2s and ends at 0.
    N->x = -2 * dx;
    N->y = -2 * dy;
    TransitionParams in1;
    in1.time = 350;
    in1.easing = "inQuad";
    in1.props = {{"x", -dx}, {"y", -dy}};
    std::weak_ptr<Room> wn = N;
    in1.on_complete = [weak, wn](const auto&) {
      auto g = weak.lock();
      auto nn = wn.lock();
      if (!g || !nn) return;
      TransitionParams in2;
      in2.time = 350;
      in2.easing = "outQuad";
      in2.props = {{"x", 0}, {"y", 0}};
      g->add_transition("new_room_move", nn, in2);
    };
    add_transition("new_room_move", N, in1);
  }
  play_clip("nightmare_walk", true);
  animation_state = "walk";
  // The pet turns for left and right when it faces the other way; up and down leave it as it is.
  // Its resting x is mirrored too, so it stands on the other side of the room's middle after a
  // turn.
  if ((dir == "right" && h->xScale < 0) || (dir == "left" && h->xScale > 0)) {
    h->xScale = -h->xScale;
    pet_x = -pet_x;
    h->x = pet_x;
  }
  TransitionParams first;
  first.time = 350;
  first.easing = "inQuad";
  // Through an open door the pet walks a full step, at a closed one 0.6 of it before it is
  // stopped.
  const float f = N ? 1.f : 0.6f;
  // The pet moves against the room that carries it, so while the room slides by dx the pet keeps
  // its place on the screen and seems to walk on the spot.
  first.props = {{"x", pet_x - f * dx}, {"y", pet_y - f * dy}};
  std::weak_ptr<Room> wn = N;
  const bool with_room = N != nullptr;
  first.on_complete = [weak, wn, with_room, dx, dy](const auto&) {
    auto g = weak.lock();
    auto hh = g ? std::static_pointer_cast<DisplayObject>(g->holder()) : nullptr;
    if (!g || !hh) return;
    if (!with_room) {
      play("nightmare_1_fail_door");
      g->play_clip("hit" + std::to_string(random_int(1, 3)));
      // No branch handles "hit", so the pet stays as the clip leaves it until the end screen
      // comes.
      g->animation_state = "hit";
      return;
    }
    auto nn = wn.lock();
    if (!nn) return;
    nn->layers->at("middle")->insert(hh);
    // Halfway, the new room stands at -dx, so pet_x + dx inside it is the same screen place the
    // pet had in the old room. The change of parent therefore shows no jump.
    hh->x = g->pet_x + dx;
    hh->y = g->pet_y + dy;
    nn->to_back();
    TransitionParams second;
    second.time = 350;
    second.easing = "outQuad";
    second.props = {{"x", g->pet_x}, {"y", g->pet_y}};
    second.on_complete = [weak](const auto&) {
      auto gg = weak.lock();
      if (!gg) return;
      // In the goal room the end of the excited clip starts the walk out; in the others the pet
      // falls back to idling.
      if (gg->goal) {
        gg->play_clip("excited" + std::to_string(random_int(1, 7)));
        gg->animation_state = "celebrate";
      } else {
        gg->play_clip("random" + std::to_string(random_int(1, 9)));
        gg->animation_state = "happy";
      }
    };
    // The second half runs under the same name as the first, the one touch() looks for, so swipes
    // stay blocked until the pet has arrived.
    g->add_transition("cat_move", hh, second);
  };
  add_transition("cat_move", h, first);
}

void Nightmare::death_callback(const Json&) {
  // Water and a wrong door can both lead here; the first call wins, so the end screen is asked for
  // once. It also does nothing after the goal is reached.
  if (over) return;
  over = true;
  if (touch_listener && items) items->at("background")->remove_listener(touch_listener);
  touch_listener = 0;
  // A finger may still be down when the water strikes, and its focus has to be released because
  // the listener is no longer there to do it.
  if (focus) platform::input::set_focus(nullptr, -1);
  focus = false;
  std::weak_ptr<Nightmare> weak = std::static_pointer_cast<Nightmare>(shared_from_this());
  // Two seconds pass before the end screen, leaving time for the pet's hit or panic clip.
  add_timer("show_over", 2000, [weak](platform::anim::TimerEvent&) {
    auto g = weak.lock();
    if (auto* u = g && g->ui ? g->ui() : nullptr) u->death_controller();
  });
}

void Nightmare::win() {
  // A win ends through the same UI call as a loss, told apart by the flag and the text. Without a
  // UI nothing happens.
  if (auto* u = ui ? ui() : nullptr) u->death_controller(true, minigame_parts::text("mng_game_completed"));
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_nightmare", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto* sc = &scene;
        // The game gets a function instead of a pointer, so it asks the scene for its UI at each
        // use and does not keep one that may have been replaced.
        auto game = new_nightmare_minigame([sc] { return sc->minigame_ui.get(); });
        return minigame_scene_template::game_hooks(game);
      });
}

}  // namespace minigame_nightmare
