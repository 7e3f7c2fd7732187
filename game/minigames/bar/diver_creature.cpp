/*
 * Builds and moves the inhabitants of the diving world, the steered submarine among them, as one
 * class whose differences come from a data row and is_player. Touch, wandering or flight sets a
 * destination; move then takes one step towards it, turns the creature and recomputes the point it
 * eats with. can_eat measures from that point, names the outcome and leaves the eating itself to
 * its caller. Limits, layers and the submarine are read from the shared world, which has to exist
 * before a creature can be made.
 */
#include "game/minigames/bar/diver_creature.hpp"

#include <algorithm>
#include <cmath>

#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_diver_module {

namespace display = platform::display;
namespace particles = platform::particles;
using minigame_lib_ui::random_int;
using minigame_parts::sound;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFolder = "images/minigames/minigame_diver/";
void debug(const std::string& m) { platform::log::debug("MINIGAME-DIVER", m); }
float dist(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

// Uses scale rather than xScale and yScale, because move makes yScale negative when a creature
// heads left.
float Creature::on_screen_width() const { return data->width * scale; }
float Creature::on_screen_height() const { return data->height * scale; }

// Does nothing for a plain image. A sequence already playing is left alone, so repeated calls do
// not restart its frames.
void Creature::set_sequence(const std::string& name) {
  auto sp = std::dynamic_pointer_cast<display::Sprite>(image);
  if (!sp) return;
  if (sp->sequence() == name) return;
  if (!sp->set_sequence(name)) {
    debug("the sheet " + data->image_sheet + " has no sequence " + name);
    return;
  }
  sp->play();
}

CreaturePtr new_diver_creature(const CreatureOptions& o) {
  const CreatureRow* row = diver_creatures_def(o.id);
  World* w = world();
  if (!row || !w) {
    debug("no creature " + std::to_string(o.id) + (w ? "" : " (no world)"));
    return nullptr;
  }
  auto c = std::make_shared<Creature>();
  c->name = row->name;
  // 1. The picture.
  if (row->is_sprite && w->sheets.count(row->image_sheet) && w->sheets[row->image_sheet]) {
    auto sp = display::new_sprite(c.get(), w->sheets[row->image_sheet], w->sequences[row->image_sheet]);
    sp->set_width(row->width);
    sp->set_height(row->height);
    sp->play();
    c->image = sp;
  } else {
    // A sprite row whose sheet is not loaded falls back to a still picture named after the sheet.
    // set_sequence then has no effect on it.
    const std::string file = row->is_sprite ? row->image_sheet + ".png" : row->image;
    c->image = display::new_image(c.get(), std::string(kFolder) + file, row->width, row->height);
  }
  // The mirroring is put on the picture, which leaves the creature's own xScale free to hold the
  // scale that move and the reach checks use.
  if (row->x_scale < 0) c->image->xScale = -1;
  (*c->items)["image"] = c->image;
  if (o.group) o.group->insert(c);
  // 2. Fields.
  c->id = o.id;
  c->data = row;
  c->params = o;
  c->start_x = o.start_x.value_or(w->W / 2);
  c->start_y = o.start_y.value_or(w->H / 2);
  // A row with one scale gives it; a row with a range leaves the choice to
  // the spawner, which always passes one.
  c->scale = o.scale.value_or(row->min_scale == row->max_scale ? row->min_scale : 1.f);
  c->type = row->type;
  c->speed = o.speed.value_or(row->speed);
  // Kept apart from speed, since can_eat raises the speed of fleeing prey and later lets it sink
  // back to this value.
  c->original_speed = c->speed;
  c->size = row->size;
  c->is_player = row->isPlayer;
  c->is_dead = false;
  // 3. The submarine's hum.
  if (c->is_player) c->idle_channel = sound("sub_idle", -1);
  // 4. The pearl.
  if (row->is_collectable && !row->pearl_image.empty()) {
    c->pearl = display::new_image(c.get(), std::string(kFolder) + row->pearl_image, row->pearl_width, row->pearl_height);
    (*c->items)["pearl"] = c->pearl;
  }
  // The handler is stored in the creature itself, so a shared pointer here would form a cycle and
  // keep it alive.
  std::weak_ptr<Creature> wc = c;
  c->on_pause = [wc](lib_object::DisplayObject&, bool paused) {
    auto s = wc.lock();
    if (!s) return;
    for (auto ch : {s->idle_channel, s->drive_channel})
      if (ch) paused ? platform::audio::pause(*ch) : platform::audio::resume(*ch);
  };
  lib_object::extend_on_destroy(*c, [](lib_object::DisplayObject& o) {
    auto& s = static_cast<Creature&>(o);
    s.stop_sounds();
    s.listening = false;
    s.cancel_transition("fade");
  });
  // 5.
  c->reset();
  // reset places the creature without updating its touch point, so that is done here for checks
  // made before the first step.
  c->calc_touchpoint();
  return c;
}

// Forgetting the ids as well makes on_pause skip these channels, and an empty drive_channel is
// what lets move start the drive sound again.
void Creature::stop_sounds() {
  for (auto* ch : {&idle_channel, &drive_channel}) {
    if (*ch) platform::audio::stop(**ch);
    ch->reset();
  }
}

// Returns the creature to its start with the destination on the same spot, so the submarine rests
// until steered, while others choose a new goal at their next move.
void Creature::reset() {
  cancel_transition("fade");
  x = start_x;
  y = start_y;
  destination_x = x;
  destination_y = y;
  rotation = 0;
  alpha = 1;
  xScale = yScale = scale;
  if (pearl) {
    pearl->x = data->pearl_offset_x;
    pearl->y = data->pearl_offset_y;
    pearl->xScale = pearl->yScale = scale;  // on top of the creature's own scale
  }
  update_particles();
  if (is_player) {
    is_dead = false;
    listening = true;
  }
}

// Sets the goal without moving. Depth is clamped to the world's limits, but x is taken as given,
// so wanderers may leave the view.
void Creature::goto_(float tx, float ty) {
  const World* w = world();
  destination_x = tx;
  destination_y = w ? std::clamp(ty, w->S, w->L) : ty;
}

// Picks a side first, then a distance, then a depth. Creatures 100 or more beyond an edge are
// turned back, and those that flee head away from a submarine closer than 150; otherwise the side
// is a coin toss.
void Creature::random_destination() {
  const World* w = world();
  if (!w || speed == 0) return;
  bool right;
  if (x <= w->X0 - 100) right = true;
  else if (x >= w->X1 + 100) right = false;
  else if (data->run && w->submarine && dist(x, y, w->submarine->x, w->submarine->y) < 150)
    right = w->submarine->x < x;
  else right = random_int(1, 2) == 1;
  const float sw = on_screen_width(), sh = on_screen_height();
  float tx;
  float step;
  if (data->move_vertical) {
    // Vertical movers drift at most two widths sideways. A goal too near an edge is pulled to one
    // full width inside it.
    tx = x + random_int(static_cast<int>(-2 * sw), static_cast<int>(2 * sw));
    if (tx < w->X0 + sw / 2) tx = w->X0 + sw;
    else if (tx > w->X1 - sw / 2) tx = w->X1 - sw;
    step = std::abs(tx - x);
  } else if (right) {
    const float span = std::abs(kStageWidth - x) + 50;
    step = static_cast<float>(random_int(static_cast<int>(span / 2), static_cast<int>(span)));
    tx = x + step;
  } else {
    const float span = std::abs(w->OX - x) + 50;
    step = static_cast<float>(random_int(static_cast<int>(span / 2), static_cast<int>(span)));
    tx = x - step;
  }
  const float lo = params.min_depth.value_or(w->S + 50);
  const float hi = params.max_depth.value_or(w->L - sh);
  float ty;
  if (data->move_vertical) {
    // The max keeps the range from being reversed when the depth band is empty.
    ty = static_cast<float>(random_int(static_cast<int>(lo), static_cast<int>(std::max(lo, hi))));
  } else {
    // Depth changes by at most 0.3 of the sideways step, which keeps paths shallow: a step of 100
    // allows 30 up or down. Outside the band the outward part is 0, so the creature drifts back
    // in.
    const float up = y < lo ? 0 : std::min(y - lo, 0.3f * step);
    const float down = y > hi ? 0 : std::min(hi - y, 0.3f * step);
    ty = static_cast<float>(random_int(static_cast<int>(std::floor(y - up)), static_cast<int>(std::floor(y + down))));
  }
  goto_(tx, ty);
}

// Advances by f times speed, so speed 3 with f 2 covers 6 units. Rows with speed 0 stay where they
// are.
void Creature::move(double f) {
  World* w = world();
  if (!w || is_dead || speed == 0) return;
  if (is_player) update_particles();
  // Within 10 units counts as arrived, as a step rarely ends exactly on the goal. Wanderers choose
  // another goal; the submarine fades its drive sound and stops re-aiming.
  if (dist(x, y, destination_x, destination_y) < 10) {
    if (!is_player) {
      random_destination();
      return;
    }
    if (drive_channel) {
      platform::audio::fade_out(*drive_channel, 600);
      drive_channel.reset();
    }
    cancel_timer("go");
    return;
  }
  if (is_player && !drive_channel) drive_channel = sound("sub_drive", -1);
  double theta = std::atan2(destination_y - y, destination_x - x) * 180 / kPi;
  // atan2 gives -180 to 180; shifting to 0 to 360 makes the left half one range, 90 to 270, for
  // the flip below.
  if (theta < 0) theta += 360;
  if (!data->no_direction_rotation) {
    rotation = static_cast<float>(theta);
    // Turned by 180 degrees alone, a creature heading left would be upside down; the negative
    // yScale sets it upright again.
    yScale = theta > 90 && theta < 270 ? -xScale : xScale;
  }
  const double rad = theta * kPi / 180;
  const float nx = static_cast<float>(x + f * speed * std::cos(rad));
  const float ny = static_cast<float>(y + f * speed * std::sin(rad));
  const float upper = is_player ? w->S : w->S + data->height / 2;
  // The axes are tested separately, so a submarine stopped at the surface or floor still slides
  // sideways. Others keep their sideways step too, but pick a new goal.
  if (ny > upper && ny < w->L) y = ny;
  else if (!is_player) random_destination();
  if (!is_player || (nx > w->X0 && nx < w->X1)) x = nx;
  calc_touchpoint();
}

// Flees 150 units sideways at the same depth, from the submarine if no target is given. At x 200
// with the target at 300, the goal is x 50.
void Creature::run(const Creature* target) {
  World* w = world();
  if (speed == 0 || is_dead || !w) return;
  if (!target) target = w->submarine.get();
  if (!target) return;
  goto_(target->x >= x ? x - 150 : x + 150, y);
}

// Places the mouth ahead of the centre along the heading. Without a distance in the row, a width
// of 100 at scale 1 gives 45, or 50 for the submarine. Multiplying the angle by yScale mirrors it
// when the creature is flipped.
void Creature::calc_touchpoint() {
  const float d = data->eat_point_distance ? *data->eat_point_distance : data->width / 2 * (is_player ? 1 : 0.9f);
  const double beta = (rotation + data->eat_point_angle * yScale) * kPi / 180;
  touchpoint_x = static_cast<float>(x + d * xScale * std::cos(beta));
  touchpoint_y = static_cast<float>(y + d * xScale * std::sin(beta));
}

std::string Creature::can_eat_at(float ox, float oy, int other_size) {
  if (is_dead || other_size > size) return "none";
  return dist(touchpoint_x, touchpoint_y, ox, oy) < data->eat_radius * xScale ? "other" : "none";
}

// Judged from this creature's side: "other" means it takes the other one, "self" that it is taken.
// Equal sizes count in its favour.
std::string Creature::can_eat(Creature& other) {
  auto close_mouth = [&] {
    if (other.hunt_stage == 1) {
      other.hunt_stage = 0;
      other.set_sequence("swim");
    }
  };
  if (!is_dead) {
    if (other.size == 0) {
      if (other.data->run) {
        const float d = dist(x, y, other.x, other.y);
        if (d < 75) {
          // Prey gains a tenth per check until it is at least 0.5 faster than its pursuer: against
          // speed 3 it goes 3, 3.3, 3.63 and stops there. Beyond 150 it slows again, down to its
          // original speed.
          if (speed + 0.5 > other.speed) other.speed *= 1.1;
          return "run";
        }
        if (d > 150 && other.speed > other.original_speed)
          other.speed = std::max(other.original_speed, other.speed * 0.9);
      }
    } else if (other.size <= size) {
      // A creature holding a pearl is reached at the pearl, not at its centre.
      const float px = other.x + (other.pearl ? other.data->pearl_offset_x : 0);
      const float py = other.y + (other.pearl ? other.data->pearl_offset_y : 0);
      if (dist(touchpoint_x, touchpoint_y, px, py) < data->eat_radius * xScale) return "other";
    } else {
      const float d = dist(other.touchpoint_x, other.touchpoint_y, x, y);
      if (d < other.data->eat_radius * other.xScale) {
        close_mouth();
        return "self";
      }
      if (other.data->hunt_radius && d < *other.data->hunt_radius) {
        // The stage marks the mouth as open, so the sequence changes once on entering the radius
        // and close_mouth knows when to undo it.
        if (other.hunt_stage != 1) {
          other.hunt_stage = 1;
          other.set_sequence("open_mouth");
        }
        return "hunt";
      }
    }
  }
  close_mouth();
  return "none";
}

// Converts the screen point again every 100 ms, so a finger held still keeps steering when the
// world group shifts beneath it. Cancelling first leaves a single chain of timers.
void Creature::aim(float sx, float sy) {
  World* w = world();
  if (!w) return;
  cancel_timer("go");
  const auto p = w->world_group->content_to_local(sx, sy);
  goto_(p.x, p.y);
  std::weak_ptr<Creature> wc = std::static_pointer_cast<Creature>(shared_from_this());
  add_timer("go", 100, [wc, sx, sy](platform::anim::TimerEvent&) {
    if (auto c = wc.lock()) c->aim(sx, sy);
  });
}

bool Creature::touch(const display::TouchEvent& e) {
  World* w = world();
  // Paused or dead, the touch goes on to whatever lies below.
  if (!w || w->game_paused || !listening) return false;
  if (e.phase == "began") {
    platform::input::set_focus(w->options.touch_target ? w->options.touch_target : nullptr, e.id);
    has_focus = true;
    aim(e.x, e.y);
  } else if (!has_focus) {
    // A finger that did not begin on the sea (or began while paused) steers nothing.
  } else if (e.phase == "moved") {
    aim(e.x, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    has_focus = false;
    cancel_timer("go");
    // Making the current place the goal lets the next move count as an arrival, which fades the
    // drive sound.
    goto_(x, y);
  }
  return true;
}

void Creature::die(std::function<void()> callback) {
  cancel_timer("go");
  platform::input::set_focus(nullptr, -1);
  has_focus = false;
  sound("sub_kill");
  listening = false;
  goto_(x, y);
  is_dead = true;
  if (auto em = particles::find_emitter("E_SUB_BUBBLES"); em && em->is_active()) em->stop();
  // move returns early for the dead and would not fade the drive sound, so both channels are
  // stopped here.
  stop_sounds();
  auto p = arcade_parts::to(1000, {{"alpha", 0}});
  p.on_complete = [callback](const auto&) {
    if (callback) callback();
  };
  add_transition("fade", shared_from_this(), p);
}

void Creature::update_particles() {
  World* w = world();
  if (!is_player || !w) return;
  auto em = particles::find_emitter("E_SUB_BUBBLES");
  if (!em) return;
  if (!em->is_active()) {
    if (em->parent() != w->submarine_layer.get()) w->submarine_layer->insert(em);
    em->start();
  }
  // (-45, 13) in the submarine's own frame.
  const double r = rotation * kPi / 180;
  // The offset is scaled, then turned with the hull: at rotation 90 and scale 1 the emitter sits
  // at (x - 13, y - 45). A negative yScale mirrors it for a flipped hull.
  const float lx = -45 * xScale, ly = 13 * yScale;
  em->x = static_cast<float>(x + lx * std::cos(r) - ly * std::sin(r));
  em->y = static_cast<float>(y + lx * std::sin(r) + ly * std::cos(r));
  em->rotation = rotation - 90;
  // Bubbles are removed 15 units below the surface line; the scan is skipped while the emitter is
  // deeper than 150.
  if (em->y < w->S + 150) {
    const float top = w->S + 15;
    particles::for_each_particle([top](particles::Particle& p) {
      if (p.type_name() == "P_SUB_BUBBLES" && p.y < top) p.kill();
    });
  }
}

void Creature::collect() {
  // Size 0 takes the branch of can_eat that cannot answer "other", so an emptied shell is not
  // collected twice.
  size = 0;
  if (pearl) {
    destroy_item("pearl");
    pearl = nullptr;
  }
}

}  // namespace minigame_diver_module
