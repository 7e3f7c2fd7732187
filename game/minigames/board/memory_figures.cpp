/*
 * Builds and drives an animated figure, a score display with four places and the particle types
 * used around a memory board. The figure advances from the global enterFrame event, and pausing,
 * resuming and destruction all go through start(), which owns the listener's handle. The
 * scoreboard files its icons and labels in the items map under names that end in the player's
 * number, and its later methods find them again by those names. An icon's pulse or shrink sits in
 * one transition slot of its node, so a new mark has to cancel the old one first.
 */
#include "game/minigames/board/memory_figures.hpp"

#include <algorithm>
#include <cstdio>

#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/board/memory_tables.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace memory_figures {

namespace display = platform::display;
namespace sk = platform::skeleton;
using platform::display::NodePtr;

// --- Mouse ---------------------------------------------------------------------------------

void Mouse::start(bool on) {
  // The old listener goes first, so a second start(true) cannot leave two of them advancing the
  // same animation twice per frame.
  auto& bus = platform::input::bus();
  if (frame_listener) bus.remove(frame_listener);
  frame_listener = 0;
  // Without a last time the next frame counts as 0 seconds, so the clip goes on where it stood
  // instead of jumping by the length of a pause.
  last_frame.reset();
  if (!on || !state) return;
  // The bus keeps the listener, so it holds the mouse weakly and does not keep it alive.
  std::weak_ptr<Mouse> w = std::static_pointer_cast<Mouse>(shared_from_this());
  frame_listener = bus.add("enterFrame", [w](const nlohmann::json& e) {
    auto m = w.lock();
    if (!m) return false;
    // The event's time is in milliseconds: frames at 1000 and 1016 give a step of 0.016 seconds. A
    // clock that runs backwards gives 0.
    const double now = e.value("time", 0.0) / 1000;
    const double dt = m->last_frame ? std::max(0.0, now - *m->last_frame) : 0;
    m->last_frame = now;
    // The order matters: update moves the clip's time, apply poses the bones from it, and the
    // world transform is worked out from that pose.
    m->state->update(static_cast<float>(dt));
    m->state->apply(*m->skeleton);
    m->skeleton->updateWorldTransform();
    return false;
  });
}

void Mouse::enter() {
  if (!state) return;
  state->setAnimationByName(0, "ani1", false);
  // The loop is queued behind the entrance on the same track, so it takes over when "ani1" has
  // played once.
  state->addAnimationByName(0, "loop", true, 0);
}

void Mouse::set(const std::string& s) {
  // The skin's name is kept even for the plain picture, which cannot change its look.
  skin = s;
  if (!skeleton) return;
  if (!skeleton->setSkin(s)) platform::log::debug("MINIGAME-MEMORY", "the mouse has no skin " + s);
  skeleton->setToSetupPose();
  skeleton->updateWorldTransform();
}

std::string Mouse::clip() const {
  if (!state) return "";
  auto e = state->getCurrent(0);
  return e && e->animation ? e->animation->name() : "";
}

std::shared_ptr<Mouse> new_memory_mouse(const MouseParams& p) {
  auto m = std::make_shared<Mouse>();
  m->name = "memory_mouse";
  m->x = p.x;
  m->y = p.y;
  m->skin = p.skin;
  if (p.group) p.group->insert(m);
  const std::string folder = std::string(memory_tables::kFolder) + "mouse/";
  std::string module = folder + "mouse_skeleton";
  // The reader takes a module name, so the path is dotted:
  // "images.minigames.minigame_memory.mouse.mouse_skeleton".
  std::replace(module.begin(), module.end(), '/', '.');
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule(module);
  if (!data) {
    platform::log::debug("MINIGAME-MEMORY", "the mouse's skeleton could not be read; a plain picture stands in");
    auto img = display::new_image(m.get(), folder + "mouse_" + p.skin + ".png", 50, 60);
    img->xScale = p.flip ? -1.f : 1.f;
  } else {
    m->skeleton = std::make_shared<sk::Skeleton>(data);
    m->skeleton->images_dir = folder;
    auto g = m->skeleton->group();
    g->xScale = p.flip ? -1.f : 1.f;
    m->insert(g);
    m->state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    m->set(p.skin);
  }
  // Pause and resume drop and add the frame listener, so a paused mouse costs no work per frame.
  m->on_pause = [](lib_object::DisplayObject& o, bool paused) { static_cast<Mouse&>(o).start(!paused); };
  // Destruction takes the listener off the bus, as start(false) does for a pause.
  lib_object::extend_on_destroy(*m, [](lib_object::DisplayObject& o) { static_cast<Mouse&>(o).start(false); });
  m->start(true);
  return m;
}

// --- Scoreboard ----------------------------------------------------------------------------

std::string Scoreboard::score_text(int p) const {
  char buf[16];
  // Two digits at least: 7 reads "07" and 12 reads "12". A player out of range reads the nearest
  // place, so 0 gives player 1's score.
  std::snprintf(buf, sizeof buf, "%02i", scores[std::clamp(p, 1, 4) - 1]);
  return buf;
}

namespace {

NodePtr icon(Scoreboard& s, int p) { return (*s.items)["player_icon_" + std::to_string(p)]; }

// Swells the node to the given scale and back to 1, each way in ms, and repeats until stop_mark
// cancels it.
void pulse(const NodePtr& node, double to, double ms) {
  ui_effects::BounceParams b;
  b.name = "transition";
  b.times = {ms, ms};
  b.scales = {to, 1};
  b.loop = true;
  ui_effects::bounce(node, std::move(b));
}

void stop_mark(Scoreboard&, const NodePtr& node) { node_slots::of(*node).transition.cancel(); }

}  // namespace

void Scoreboard::reset(int players) {
  total_players = std::clamp(players, 1, 4);
  // All four places are walked, not just the players of this game, so places left over from a
  // larger game are hidden.
  for (int p = 1; p <= 4; ++p) {
    auto i = icon(*this, p);
    stop_mark(*this, i);
    const bool shown = p <= total_players;
    i->isVisible = shown;
    // A mark may have been cancelled in mid-pulse or left an icon shrunk, so the scale is put back
    // by hand.
    i->xScale = i->yScale = 1;
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>((*items)["player_score_" + std::to_string(p)]);
    t->isVisible = shown;
    scores[p - 1] = 0;
    t->set_text("00");
  }
}

void Scoreboard::inc_score(int p) {
  // Unlike score_text, a player out of range is ignored here rather than clamped.
  if (p < 1 || p > 4) return;
  ++scores[p - 1];
  if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>((*items)["player_score_" + std::to_string(p)]))
    t->set_text(score_text(p));
}

// Gives the pulse to one icon and returns the others to rest; a player outside the current game
// leaves them all at rest.
void Scoreboard::mark_player(int p) {
  for (int q = 1; q <= total_players; ++q) {
    auto i = icon(*this, q);
    stop_mark(*this, i);
    if (q == p) {
      pulse(i, 1.2, 500);
    } else {
      i->xScale = i->yScale = 1;
    }
  }
}

void Scoreboard::mark_winners(const std::vector<bool>& winners) {
  // Entry 0 is player 1. Tied winners all pulse, while the others shrink to 0.7 and stay so until
  // reset or mark_player restores them.
  for (std::size_t k = 0; k < winners.size() && k < 4; ++k) {
    auto i = icon(*this, static_cast<int>(k) + 1);
    stop_mark(*this, i);
    if (winners[k]) {
      pulse(i, 1.2, 700);
    } else {
      platform::anim::TransitionParams t;
      t.time = 700;
      t.props = {{"xScale", 0.7}, {"yScale", 0.7}};
      node_slots::of(*i).transition = platform::anim::transitions().to(i, t);
    }
  }
}

std::shared_ptr<Scoreboard> new_memory_scoreboard() {
  auto s = std::make_shared<Scoreboard>();
  s->name = "minigame_scoreboard";
  for (int p = 1; p <= 4; ++p) {
    auto i = display::new_image(s.get(), std::string(memory_tables::kFolder) + memory_tables::player(p).icon, 18, 18);
    i->name = "player_icon_" + std::to_string(p);
    // The icons stand at 0, 50, 100 and 150; each score is anchored at its left edge, so it grows
    // away from its icon.
    i->x = 50.f * (p - 1);
    (*s->items)[i->name] = i;
    auto t = minigame_parts::new_label(s.get(), "00", i->x + 11, -2, 16, "player_score_" + std::to_string(p));
    t->anchorX = 0;
    t->tint = {1, 1, 1, 1};
    (*s->items)[t->name] = t;
  }
  return s;
}

// --- Stars ---------------------------------------------------------------------------------

void init_memory_particles() {
  namespace pp = platform::particles;
  const auto& m = display::stage().metrics();
  for (int p = 1; p <= 4; ++p) {
    const std::string name = "Stars_" + std::to_string(p);
    // A type that exists is kept, so a later call adds just what is missing, and the draw area
    // stays as first measured.
    if (pp::find_type(name)) continue;
    pp::TypeSettings t;
    t.images = {std::string(memory_tables::kFolder) + "m_particle_" + memory_tables::player(p).colour + ".png"};
    t.imageWidth = t.imageHeight = 47;
    t.velocityStart = 100;
    t.velocityVariation = 25;
    t.directionVariation = 180;
    t.alphaStart = 1;
    t.fadeInSpeed = 1;
    t.fadeOutSpeed = -1;
    t.fadeOutDelay = 1000;
    t.scaleStart = 0.1f;
    t.scaleVariation = 0.25f;
    t.scaleInSpeed = 0.25f;
    t.weight = 0.5f;
    t.rotationVariation = 360;
    t.rotationChange = 360;
    t.lifeTime = 2000;
    t.killOutsideScreen = true;
    t.rotationWithEmitter = true;
    // The visible screen with 20 points more on each side: an origin of -40 and a content width of
    // 480 give -60 to 540 across.
    t.drawArea = display::Bounds{m.screenOriginX - 20, m.screenOriginY - 20, m.contentWidth - m.screenOriginX + 20,
                                 m.contentHeight - m.screenOriginY + 20};
    pp::create_type(name, std::move(t));
  }
  // Two emitters, one for each card of a pair; match_found looks them up by these names.
  for (const char* e : {"SE1", "SE2"})
    if (!pp::find_emitter(e)) pp::create_emitter(e, 0, 0, 0, false, false);
}

}  // namespace memory_figures
