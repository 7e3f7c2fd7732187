// The wall clock that shows the game's time and whirls its hands when
// tapped, the three waiting chairs, and the bulletin board with its
// jumping pencil.
#include <cmath>
#include <ctime>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/display/lib_easings.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/kit/kit.hpp"
#include "game/state/state_env.hpp"

namespace hospital_reception {

namespace {

using platform::anim::TransitionParams;

using kit::play;

// A transition counts as running while its name is still a key in the node's transition map; the
// map itself may be null.
bool running(const DisplayObject& o, const char* name) { return o.transitions && o.transitions->count(name); }

}  // namespace

// --- clock ------------------------------------------------------------------------------------

std::pair<float, float> hand_angles(int hour, int minute) {
  // The hour hand moves half a degree a minute and the minute hand six. At 15:30 the hour becomes
  // 3, so the hands stand at 0.5 * 210 = 105 and 6 * 30 = 180 degrees.
  return {0.5f * static_cast<float>((hour % 12) * 60 + minute), 6.f * static_cast<float>(minute)};
}

std::shared_ptr<Clock> new_clock(float x, float y, Node* group) {
  auto c = std::make_shared<Clock>();
  c->name = "clock";
  (*c->items)["clock"] = hall_image(c.get(), "clock.png", 54, 59);
  // Both hands are anchored at the middle of their lower end, so setting the rotation turns them
  // about the clock's centre.
  c->hour = hall_image(c.get(), "hour_pointer.png", 3, 13, 0, 0, 0.5f, 1);
  c->hour->name = "clock_hour";
  c->minute = hall_image(c.get(), "minute_pointer.png", 3, 18, 0, 0, 0.5f, 1);
  c->minute->name = "clock_minute";
  (*c->items)["hour"] = c->hour;
  (*c->items)["minute"] = c->minute;
  (*c->items)["middle"] = hall_image(c.get(), "clock_middle.png", 7, 8);
  std::weak_ptr<Clock> weak = c;
  c->add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    return self && self->touch(e);
  });
  place(c, x, y, group);
  c->start(true);
  return c;
}

bool Clock::spinning() const { return running(*this, "hour_touch") || running(*this, "minute_touch"); }

void Clock::set_time() {
  // The game's wall clock, so a run started later shows a later time.
  const std::time_t now = static_cast<std::time_t>(state_env::now());
  std::tm local{};
  int h = 0, m = 0;
  // If the conversion fails, both values stay 0 and the hands point to twelve.
  if (localtime_r(&now, &local)) h = local.tm_hour, m = local.tm_min;
  const auto [ha, ma] = hand_angles(h, m);
  hour->rotation = ha;
  minute->rotation = ma;
}

void Clock::start(bool on) {
  // Dropping the old timer first keeps a single tick however often start is called. With `on`
  // false the hands are set once and then stand still.
  cancel_timer("update_time");
  set_time();
  if (!on) return;
  std::weak_ptr<Clock> weak = std::static_pointer_cast<Clock>(shared_from_this());
  add_timer(
      "update_time", 1000,
      [weak](platform::anim::TimerEvent&) {
        // The tick is skipped during a spin, because set_time would overwrite the rotation the
        // transitions are driving.
        if (auto c = weak.lock(); c && !c->spinning()) c->set_time();
      },
      0);
}

bool Clock::touch(const TouchEvent& e) {
  // Touches in other phases and taps during a spin are taken but change nothing, so a spin cannot
  // be restarted halfway.
  if (e.phase != "began" || spinning()) return true;
  cancel_transition("hour_touch");
  cancel_transition("minute_touch");
  play("clock_forward");
  std::weak_ptr<Clock> weak = std::static_pointer_cast<Clock>(shared_from_this());
  // Both hands share this callback. Whichever spin ends last sets the real time, which also takes
  // the added turns back off the rotations.
  auto ended = [weak](const auto&) {
    auto c = weak.lock();
    // The mark is gone by now; the other spin may still run.
    if (c && !c->spinning()) c->set_time();
  };
  TransitionParams h;
  h.time = 750;
  // One full turn for the hour hand against six (2160 degrees) for the minute hand in the same 750
  // ms. At 3:30 they run from 105 to 465 and from 180 to 2340, so both stop where they began.
  h.props = {{"rotation", hour->rotation + 360}};
  h.on_complete = ended;
  add_transition("hour_touch", hour, h);
  TransitionParams m;
  m.time = 750;
  m.props = {{"rotation", minute->rotation + 2160}};
  m.on_complete = ended;
  add_transition("minute_touch", minute, m);
  return true;
}

// --- chairs -----------------------------------------------------------------------------------

float seat_offset(float dx) {
  // The limits are strict: -30 and 30 still give the middle seat, while -31 gives -68 and 31 gives
  // 68.
  if (dx < -30) return -68;
  if (dx > 30) return 68;
  return 0;
}

std::shared_ptr<Chairs> new_chairs(float x, float y, Node* group) {
  auto c = std::make_shared<Chairs>();
  c->name = "chairs";
  (*c->items)["back"] = hall_image(c.get(), "chairs_back.png", 86, 16, 0, -54.5f);
  // Half of each neighbour's width, less 3 px so that the chairs overlap a little: 71.5 - 3 = 68.5
  // to either side of the middle chair.
  const float side = (70 + 73) / 2.f - 3;
  (*c->items)["chair_1"] = hall_image(c.get(), "chair1.png", 73, 109, -side, 0, 0.5f, 1);
  (*c->items)["chair_3"] = hall_image(c.get(), "chair3.png", 73, 109, side, 0, 0.5f, 1);
  (*c->items)["chair_2"] = hall_image(c.get(), "chair2.png", 70, 109, 0, 0, 0.5f, 1);
  place(c, x, y, group);
  return c;
}

// --- bulletin board -----------------------------------------------------------------------------

std::shared_ptr<BulletinBoard> new_bulletin_board(float x, float y, Node* group) {
  auto b = std::make_shared<BulletinBoard>();
  b->name = "bulletin_board";
  auto back = b->add_layer("back");
  auto pencil = b->add_layer("pencil");
  auto board = hall_image(back.get(), "bulletin_board.png", 113, 81);
  board->name = "board";
  (*b->items)["board"] = board;
  (*b->items)["shelf"] = hall_image(back.get(), "pencil_shelf.png", 45, 19, 36, 58);
  (*b->items)["pencil_shadow"] = hall_image(back.get(), "pencil_shadow.png", 35, 6, 35, 52);
  pencil->name = "pencil";
  pencil->x = 35;
  pencil->y = 48;
  (*b->items)["pencil_1"] = hall_image(pencil.get(), "pencil.png", 33, 10);
  auto second = hall_image(pencil.get(), "pencil.png", 33, 10);
  // The pencil's other face is the same picture mirrored top to bottom. It starts invisible, and
  // bounce_pencil swaps the two faces on each jump.
  second->yScale = -1;
  second->alpha = 0;
  (*b->items)["pencil_2"] = second;
  std::weak_ptr<BulletinBoard> weak = b;
  // The board and the pencil share one listener; touch tells them apart by the event's target.
  auto listener = [weak](const TouchEvent& e) {
    auto self = weak.lock();
    return !self || self->touch(e);
  };
  board->add_touch_listener(listener);
  pencil->add_touch_listener(listener);
  place(b, x, y, group);
  return b;
}

static NodePtr busy_part(const BulletinBoard& b, const char* part) {
  // The pencil's flag sits on its whole layer, the board's on its picture, and any other name
  // means the board. The keys are counted first, so a missing part gives null.
  if (std::string(part) == "pencil") return b.layers->count("pencil") ? b.layers->at("pencil") : nullptr;
  return b.items->count("board") ? b.items->at("board") : nullptr;
}

bool BulletinBoard::busy(const char* part) const {
  auto n = busy_part(*this, part);
  // A part that was never marked has no such field and counts as free.
  return n && n->fields.value("is_busy", false);
}

void BulletinBoard::set_busy(const char* part, bool on) {
  if (auto n = busy_part(*this, part)) n->fields["is_busy"] = on;
}

bool BulletinBoard::touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  auto target = e.target.lock();
  if (!target) return true;
  if (target == (*items)["board"]) {
    if (busy("board")) return true;
    // Each part has its own mark, so the pencil can jump while the board is still bouncing. The
    // mark is set before the animation and cleared by its last callback.
    set_busy("board", true);
    bounce_board();
  } else if (target == (*layers)["pencil"]) {
    if (busy("pencil")) return true;
    set_busy("pencil", true);
    bounce_pencil();
  }
  return true;
}

void BulletinBoard::bounce_board() {
  play("mesage_board");
  std::weak_ptr<BulletinBoard> weak = std::static_pointer_cast<BulletinBoard>(shared_from_this());
  squash(*this, "bounce_board", {(*items)["board"]}, [weak] {
    if (auto b = weak.lock()) b->set_busy("board", false);
  });
}

void BulletinBoard::bounce_pencil() {
  for (const char* n : {"bounce_pen", "rotate_pen", "alpha_pen", "alpha_shadow", "flip_shadow"}) cancel_transition(n);
  play("pencil_jump");
  auto pencil = (*layers)["pencil"];
  auto shadow = (*items)["pencil_shadow"];
  pencil->fields["drop_sound"] = "pencil_land";
  pencil->fields["drop_sound_once"] = true;
  std::weak_ptr<BulletinBoard> weak = std::static_pointer_cast<BulletinBoard>(shared_from_this());

  TransitionParams sh;
  // The shadow's fade takes as long as its two 250 ms flip halves and the pencil's half turn, so
  // these end together.
  sh.time = 500;
  sh.easing = "continuousLoop";
  sh.props = {{"alpha", 0.3}, {"yScale", 0.5}};
  add_transition("alpha_shadow", shadow, sh);
  // The flip starts from whichever way the shadow faces now. From 1 it narrows to 0.2, jumps to
  // -0.2 and widens to -1; the next jump goes the other way.
  const bool positive = shadow->xScale > 0;
  TransitionParams f1;
  f1.time = 250;
  f1.props = {{"xScale", positive ? 0.2 : -0.2}};
  f1.on_complete = [weak, positive](const auto&) {
    auto b = weak.lock();
    if (!b) return;
    auto s = (*b->items)["pencil_shadow"];
    s->xScale = positive ? -0.2f : 0.2f;
    TransitionParams f2;
    f2.time = 250;
    f2.props = {{"xScale", positive ? -1.0 : 1.0}};
    b->add_transition("flip_shadow", s, f2);
  };
  add_transition("flip_shadow", shadow, f1);

  // The resting height is read before the rise and handed to the fall. The busy mark keeps a
  // second tap from reading it in mid-air: 48 goes up to -22 and back to 48.
  const float y0 = pencil->y;
  TransitionParams up;
  up.time = 250;
  up.props = {{"y", y0 - 70}};
  up.on_complete = [weak, y0](const auto&) {
    auto b = weak.lock();
    if (!b) return;
    auto p = (*b->layers)["pencil"];
    TransitionParams down;
    down.time = 400;
    down.easing = lib_easings::withSound(p, lib_easings::myOutBounceTwiceFixed(3));
    down.props = {{"y", y0}};
    down.on_complete = [weak](const auto&) {
      // The pencil is free again 250 + 400 = 650 ms after the tap, when the turn, the flip and the
      // face swap are over.
      if (auto bb = weak.lock()) bb->set_busy("pencil", false);
    };
    b->add_transition("bounce_pen", p, down);
  };
  add_transition("bounce_pen", pencil, up);

  // Wrapping keeps the angle from growing with every tap: 0 turns to 180, 180 to 360, and 360 is
  // taken as 0 again.
  pencil->rotation = std::fmod(pencil->rotation, 360.f);
  TransitionParams turn;
  turn.time = 500;
  turn.props = {{"rotation", pencil->rotation + 180}};
  add_transition("rotate_pen", pencil, turn);

  auto p1 = (*items)["pencil_1"], p2 = (*items)["pencil_2"];
  // The opaque face is the one on show. The other is raised above it and faded in from 150 to 350
  // ms, and the old one is hidden only then, so the pencil never looks see-through.
  auto shown = p1->alpha >= 1 ? p1 : p2;
  auto next = shown == p1 ? p2 : p1;
  next->to_front();
  TransitionParams face;
  face.time = 200;
  face.delay = 150;
  face.props = {{"alpha", 1}};
  std::weak_ptr<Node> old = shown;
  face.on_complete = [old](const auto&) {
    if (auto o = old.lock()) o->alpha = 0;
  };
  add_transition("alpha_pen", next, face);
}

}  // namespace hospital_reception
