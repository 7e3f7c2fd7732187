/*
 * Runs a dentist visit: it draws random ailments onto a close-up head, lets dragged tools clean
 * them, then opens a shelf of diamonds that can be stuck on the teeth. The lists in `targets` are
 * the shared state: add_disease fills them, touch moves a tool and hands its working point to
 * cleaning_pass, and a cured entry is erased there or in pop_stain. check_progress turns what is
 * left, set against `needed_progress`, into the bar's percentage. When a tool is let go and
 * remaining() is zero, the diamonds are unlocked. The head must be loaded before the ailments are
 * drawn, because each one is checked against its skeleton. Timers and transitions hold the scene
 * weakly and do nothing once it is gone.
 */
#include "game/spa/spa_dentist.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/display/ui_effects.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace spa_dentist {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace sk = platform::skeleton;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {

void debug(const std::string& line) { platform::log::debug("spa_dentist", line); }

float left_edge() { return pd::stage().metrics().screenOriginX; }
// The lowest visible point, which lies outside the content area when the screen is taller than it:
// a content height of 360 with an origin of -20 gives 380.
float bottom_edge() { return pd::stage().metrics().contentHeight - pd::stage().metrics().screenOriginY; }

// The tooth a yellow or dirt slot belongs to: "d_d1_" of "d_d1_yellow".
std::string tooth_prefix(const std::string& slot) {
  // The search starts at index 2 to step over the underscore of the leading "d_". From index 0
  // every slot would give "d_", and one dirty tooth would then block the whitening of them all. A
  // name without a second underscore comes back whole.
  const auto second = slot.find('_', 2);
  return second == std::string::npos ? slot : slot.substr(0, second + 1);
}

// The bad breath drawn in its slot: a cloud of particles that keeps its own colour.
class BadBreathCloud : public DisplayObject, public sk::Colorable {
 public:
  void setFillColor(float, float, float) override {}
};

std::shared_ptr<BadBreathCloud> new_bad_breath_cloud() {
  auto c = std::make_shared<BadBreathCloud>();
  c->name = "bad_breath_cloud";
  std::shared_ptr<Node> self = c;
  lp::bad_breath_particles({.play = true, .x = 5, .y = 0, .group = self, .particles_group = self});
  // The particle effect is reached by a plain call and not through a handle, so the cloud ends it
  // when it is destroyed itself. The same call is made when the breath is cured and when the game
  // closes, so it can run more than once in a visit.
  lib_object::extend_on_destroy(*c, [](DisplayObject&) { lp::bad_breath_particles({.destroy = true}); });
  return c;
}

}  // namespace

// The names are parts of skeleton slot names: "d1" leads to d_d1_yellow, d_d1_dirt, d_d1_white and
// d1_diamond, so a name can only change together with the skeleton. The offsets are added to a
// slot picture's point in content coordinates before a distance to the tooth is measured.
const std::vector<Tooth>& teeth() {
  static const std::vector<Tooth> t = {{"d1", 2, 8, 20, 10},   {"d2", 0, 8, 20, 10},  {"d3", 2, 8, 20, 10},
                                       {"d4", 2, 9, 16, 8},    {"d5", -2, 8, 20, 10}, {"d6", 3, 8, 16, 8},
                                       {"dd1", -1, -4, 20, 10}, {"dd2", 0, -4, 18, 9}, {"dd3", -1, -5, 18, 9},
                                       {"dd4", 0, -5, 18, 9}};
  return t;
}

const std::vector<KindDef>& target_kinds() {
  // The last two numbers of a kind bound how many of its slots a visit draws. Together the five
  // kinds give between 9 (3+3+2+1+0) and 18 (6+6+4+1+1) targets, less those the skeleton cannot
  // show.
  static const std::vector<KindDef> k = [] {
    std::vector<KindDef> out;
    KindDef stain{"stain", {}, 3, 6};
    for (char c = 'a'; c <= 'h'; ++c) {
      Target t;
      t.kind = "stain";
      t.slot = std::string("d_stain_") + c;
      // The sign is the way a stain has to be scraped and the way it is drawn along: slots a to e
      // take strokes towards larger y, which is down the screen, and f to h take strokes up.
      t.pos = c <= 'e' ? 1 : -1;
      stain.slots.push_back(t);
    }
    KindDef yellow{"yellow", {}, 3, 6}, dirt{"dirt", {}, 2, 4};
    for (const auto& th : teeth()) {
      Target y;
      y.kind = "yellow";
      y.slot = y.attachment = std::string("d_") + th.name + "_yellow";
      y.x_offset = th.x_offset;
      y.y_offset = th.y_offset;
      y.tolerance = th.yellow_tolerance;
      yellow.slots.push_back(y);
      // Copied once the yellow target is complete, so the dirt keeps the tooth's offsets and only
      // the kind, slot, attachment and tolerance are replaced. Both slots start with the same
      // tooth prefix, by which cleaning_pass knows that dirt still covers a yellow tooth.
      Target d = y;
      d.kind = "dirt";
      d.slot = d.attachment = std::string("d_") + th.name + "_dirt";
      d.tolerance = th.tolerance;
      dirt.slots.push_back(d);
    }
    Target spots;
    spots.kind = "tongue_spots";
    spots.slot = spots.attachment = "d_tongue_spots";
    spots.y_offset = -20;
    spots.tolerance = 20;
    spots.clean_speed = 0.005f;
    Target breath;
    breath.kind = "bad_breath";
    breath.slot = breath.attachment = "d_bad_breath";
    breath.tolerance = 50;
    out = {stain, yellow, dirt, {"tongue_spots", {spots}, 1, 1}, {"bad_breath", {breath}, 0, 1}};
    return out;
  }();
  return k;
}

const std::vector<std::string>& animation_set(const std::string& set) {
  static const std::map<std::string, std::vector<std::string>> sets = {
      {"idle", {"idle"}},
      {"open_mouth", {"open_mouth1", "open_mouth3"}},
      {"open_mouth_start", {"open_mouth1", "open_mouth2_noscale", "open_mouth3"}},
      {"waiting", {"waiting1_noscale", "waiting2_noscale", "waiting3_noscale"}},
      {"happy", {"happy1_noscale", "happy2_noscale", "happy3_noscale", "happy4_noscale"}}};
  // An unknown set name yields this shared empty list, so a reference can be returned in either
  // case; set_animation then leaves the running animation alone.
  static const std::vector<std::string> none;
  auto it = sets.find(set);
  return it == sets.end() ? none : it->second;
}

namespace {
bool in_set(const std::string& set, const std::string& name) {
  const auto& s = animation_set(set);
  return std::find(s.begin(), s.end(), name) != s.end();
}
}  // namespace

// --- building ------------------------------------------------------------------------------

std::shared_ptr<Dentist> new_spa_dentist() {
  auto g = std::make_shared<Dentist>();
  g->init_frame("spa_dentist", {"background", "tools", "decorations", "character", "front", "drop", "drag"}, false);
  g->progress("show", false, true);
  g->load_scene();
  g->start_ambient();
  g->load_character();
  // Needs the skeleton made by load_character: without one, no target passes its check and the
  // visit would have nothing to clean.
  g->add_disease();
  g->set_animation("idle", true);
  std::weak_ptr<Dentist> weak = g;
  // Tools answer touches only while the scene is enabled, and this enables it when the ride in has
  // ended, about 1700 ms later (500 + 750 + 300 + 150). The head's own touch circle does not wait
  // for it.
  g->park_character([weak] {
    if (auto s = weak.lock()) s->enable(true);
  });
  g->start(true);
  return g;
}

void Dentist::load_scene() {
  const auto& m = pd::stage().metrics();
  auto layer = [this](const char* k) { return (*layers)[k]; };
  auto bg = image(layer("background").get(), std::string(kDir) + "bg.png", 704, 360);
  bg->x = m.contentWidth / 2;
  bg->y = m.contentHeight / 2;
  (*items)["bg"] = bg;
  auto chair = image(layer("character").get(), std::string(kDir) + "chair.png", 275, 286);
  chair->x = 77;
  chair->y = 270;
  (*items)["chair"] = chair;
  auto orchid = image(layer("decorations").get(), std::string(kDir) + "orchid_pink.png", 183, 373, 0.5f, 1);
  orchid->x = 536;
  orchid->y = 363;
  (*items)["orchid"] = orchid;
  auto tools = layer("tools");
  auto drop = layer("drop");
  (*items)["mouthwash"] = new_dentist_mouthwash({.x = 426, .y = 150, .group = tools.get(), .particles_group = drop});
  spa_items::ToolCupParams cp;
  cp.def_name = "dentist";
  cp.x = 326;
  cp.y = 178;
  cp.group = tools;
  auto cup = spa_items::new_tool_cup(cp);
  if (cup) (*items)["tool_cup"] = cup;
  (*items)["whitener"] = new_dentist_whitener({.x = 433, .y = 200, .group = tools.get(), .particles_group = drop});
  auto plate = new_diamonds_plate({.x = 339, .y = 220, .group = tools.get(), .drag_layer = layer("drag")});
  (*items)["diamonds_plate"] = plate;
  (*items)["tounge_scratcher"] = new_tongue_scratcher({.x = 409, .y = 279, .group = tools.get(), .particles_group = drop});
  auto brush = new_dentist_toothbrush({.x = 309, .y = 166, .group = tools.get(), .particles_group = drop});
  auto pick = new_dentist_picker({.x = 340, .y = 166, .group = tools.get()});
  (*items)["toothbrush"] = brush;
  (*items)["picker"] = pick;
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  ShelfParams sp;
  sp.x = m.contentWidth / 2;
  sp.y = 340;
  sp.group = layer("front").get();
  sp.on_diamond_touch = [weak](const TouchEvent& e, const NodePtr& d) {
    auto s = weak.lock();
    return s && s->on_diamond_touch(e, d);
  };
  (*items)["shelf"] = new_diamond_shelf(sp);
  open_shelf(false, true);
  // Only the brush and the pick live in the cup. They are built first as children of the tools
  // layer and then parked at once, with no movement to be seen.
  if (cup) {
    cup->park(brush, true);
    cup->park(pick, true);
  }
  for (const char* k : {"mouthwash", "whitener", "tounge_scratcher", "toothbrush", "picker"}) {
    auto t = tool(k);
    t->fields["idx"] = k;
    // The listener belongs to the tool, so it holds the tool weakly; a strong pointer here would
    // make the tool keep itself alive.
    std::weak_ptr<DentistTool> wt = t;
    t->add_touch_listener([weak, wt](const TouchEvent& e) {
      auto s = weak.lock();
      auto tl = wt.lock();
      return s && tl && s->touch(tl, e);
    });
  }
}

ToolPtr Dentist::tool(const std::string& key) const {
  auto it = items->find(key);
  // Null both for a missing key and for an item that is not a DentistTool, so one check covers the
  // two cases.
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<DentistTool>(it->second);
}

void Dentist::load_character() {
  auto p = spa_items::closeup_head_params(120, pd::stage().metrics().screenOriginY == 0 ? 292 : 304);
  // Worked out once and shared with the picture factory below, which runs again whenever a picture
  // is needed, also for the copy of a stain that falls off in pop_stain.
  auto fur = std::make_shared<std::vector<std::string>>(
      spa_items::setup_effect_attachments(spa_items::own_fur_color()));
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  p.create_image = [fur](sk::Skeleton& skel, const sk::Attachment& a) -> NodePtr {
    if (a.name == "d_bad_breath") return new_bad_breath_cloud();
    auto img = pd::new_image(nullptr, "images/spa/dentist_spine/" + a.name + ".png", a.width, a.height);
    img->name = a.name;  // scripts find the pictures by their attachment
    if (spa_items::attachment_effects_on()) spa_items::set_attachment_effect(img, a.name, skel, *fur);
    // Mended: the pupils are drawn over the eyes, so shut lids would show them.
    return spa_items::hide_pupils_under_shut_eyes(img, a.name, skel);
  };
  character = lib_object_spine::new_spine_object(p);
  character->debug_mode = settings::flag("debug_osd");
  character->name = "character";
  (*layers)["character"]->insert(character);
  character->create();
  (*items)["character"] = character;
  // The head opens its mouth at a touch, even before the chair has arrived.
  auto circle = pd::new_circle(character.get(), 15, -145, 115);
  circle->alpha = 0;
  // The circle is fully transparent, and this flag lets it take touches all the same.
  circle->isHitTestable = true;
  circle->name = "touch_circle";
  (*items)["touch_circle"] = circle;
  circle->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s) return false;
    if (e.phase == "began") {
      s->set_animation("open_mouth_start", true);
      // Picking up a tool or a diamond cancels this timer, so a mouth opened by a tap does not
      // shut while something is being carried to it.
      s->close_mouth(1500);
    }
    return true;
  });
  character->on_spine_event = [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_spine(e);
  };
}

void Dentist::park_character(std::function<void()> callback) {
  auto l = (*layers)["character"];
  // The whole layer is moved and not just the head, so the chair rides in with it. It starts 400
  // points left of the visible edge, runs past its place to 10, swings back to -5 and settles at
  // 0. Each leg starts from the end of the one before, and `callback` runs after the last.
  l->x = left_edge() - 400;
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  add_timer("park_character", 500, [weak, l, callback](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    play("spa_character_chair");
    s->add_transition("park_character", l, tween(750, {{"x", 10}}, "outSine", [weak, l, callback] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        s2->add_transition("park_character", l, tween(300, {{"x", -5}}, "inOutSine", [weak, l, callback] {
                                             auto s3 = weak.lock();
                                             if (!s3) return;
                                             s3->add_transition("park_character", l, tween(150, {{"x", 0}}, "inOutSine", callback));
                                           }));
                      }));
  });
}

void Dentist::start(bool flag) {
  if (character) character->start(flag);
}

void Dentist::enable(bool flag) {
  SpaGame::enable(flag);
  if (auto pl = std::dynamic_pointer_cast<DiamondsPlate>((*items)["diamonds_plate"])) pl->enable(flag);
}

void Dentist::progress(const std::string& action, const Json& value, bool instant) {
  auto ui = interface();
  auto bar = ui ? std::dynamic_pointer_cast<spa_items::ProgressBar>(ui->progress_bar) : nullptr;
  // Without an interface or a bar of the expected type both actions are dropped, so callers need
  // not check. "show" treats any value other than true as hide, and "set" ignores a value that is
  // not a number.
  if (!bar) return;
  if (action == "show") bar->show(value == true, instant);
  else if (action == "set" && value.is_number()) bar->set_progress(value.get<double>(), instant);
}

// --- animations -------------------------------------------------------------------------------

std::string Dentist::current_animation() const {
  if (!character || !character->state) return "";
  auto e = character->state->getCurrent(0);
  return e ? e->name() : "";
}

void Dentist::set_animation(const std::string& set, bool loop) {
  const auto& names = animation_set(set);
  if (names.empty() || !character) return;
  const std::string pick = names[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(names.size())) - 1)];
  const std::string prev = current_animation();
  // When the draw gives the animation already playing, it runs on without a restart, and its loop
  // setting stays as it was.
  if (pick == prev) return;
  character->setAnimationByName(0, pick, loop);
  // The sound belongs to the change from shut to open. Going on from "open_mouth_start" to
  // "open_mouth", as on_spine does, is silent because both count as open.
  const bool open_now = in_set("open_mouth_start", pick) || in_set("open_mouth", pick);
  const bool open_before = in_set("open_mouth_start", prev) || in_set("open_mouth", prev);
  if (open_now && !open_before) play("spa_open_mouth");
}

void Dentist::on_spine(const Json& e) {
  // Only a finished pass on track 0 leads on to another animation; other phases and tracks are
  // ignored.
  if (e.value("phase", "") != "onComplete" || e.value("trackIndex", -1) != 0 || e.value("loopCount", 0) <= 0) return;
  const std::string cur = current_animation();
  const int loops = e.value("loopCount", 0);
  if (cur == "idle") {
    // Idle plays at least two passes: after the second there is an even chance of a break, and the
    // third brings one for certain. The break plays once, and its own completion leads back to
    // idle.
    if (loops >= 3 || (loops == 2 && state_env::random_int(1, 100) <= 50))
      set_animation(treatment_finished && state_env::random_int(1, 100) <= 70 ? "happy" : "waiting", false);
  } else if (in_set("waiting", cur) || in_set("happy", cur)) {
    set_animation("idle", true);
  } else if (in_set("open_mouth_start", cur)) {
    // open_mouth1 and open_mouth3 are in both sets, so this branch is taken again after their
    // passes too and the mouth may change between the two, while open_mouth2_noscale does not come
    // back. Nothing here leads back to idle; that is left to close_mouth.
    set_animation("open_mouth", true);
  }
}

void Dentist::close_mouth(std::optional<double> delay) {
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  // The same timer also wipes the sparkles, so the delay decides how long they may be seen: 500 ms
  // after a tool, but 1750 ms after a diamond, which still has to fly to its tooth.
  add_timer("close_mouth", delay.value_or(500), [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    s->set_animation("idle", true);
    s->clear_particles();
  });
}

// --- targets ----------------------------------------------------------------------------------

void Dentist::add_disease() {
  needed_progress = 0;
  targets.clear();
  sk::Skeleton* skel = character ? character->skeleton.get() : nullptr;
  for (const auto& kind : target_kinds()) {
    const int n = state_env::random_int(kind.min, kind.max);
    // A copy, so that a drawn slot can be taken out and not be drawn twice, while the static list
    // stays whole for the next visit.
    auto pool = kind.slots;
    for (int i = 0; i < n && !pool.empty(); ++i) {
      const std::size_t at = static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(pool.size())) - 1);
      Target t = pool[at];
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
      // For a stain the slot says where it sits and the attachment which picture it shows, drawn
      // separately, so two stains may look alike.
      if (t.kind == "stain") t.attachment = "d_stain" + std::to_string(state_env::random_int(1, 8));
      // Mended: a target the skeleton cannot show could never be cleaned and the visit never finish, so it is left out.
      if (!skel || !skel->findSlot(t.slot) || !skel->getAttachment(t.slot, t.attachment)) {
        debug("the close-up has no " + t.slot + " showing " + t.attachment + "; that target is left out");
        continue;
      }
      // Counted only past the check above, so it starts equal to the number of entries and the bar
      // can reach 100. A slot left out is not replaced by another draw. Without a skeleton the
      // lists stay empty, which keeps the loop below from using a null character.
      targets[t.kind].push_back(t);
      ++needed_progress;
    }
  }
  for (auto& [kind, list] : targets)
    for (auto& t : list) character->add_attachment(t.slot, t.attachment);
  if (character) character->refresh_frame();
  if (settings::flag("debug")) {
    for (auto& [kind, list] : targets)
      for (auto& t : list) debug("target " + kind + ": " + t.slot + " " + t.attachment);
    debug("needed_progress: " + std::to_string(needed_progress));
  }
}

int Dentist::remaining() const {
  int r = 0;
  // Sizes are summed because a kind whose last target is cured keeps its empty list in the map;
  // counting the kinds would never come down to zero.
  for (auto& [k, list] : targets) r += static_cast<int>(list.size());
  return r;
}

std::optional<pd::Vec2> Dentist::slot_point(const std::string& slot) const {
  if (!character || !character->skeleton) return std::nullopt;
  auto img = character->skeleton->image(slot);
  if (!img || !img->parent()) return std::nullopt;
  // The picture's place goes through its parent to content coordinates, the space in which the
  // tool points and the tolerances are compared. A slot without a picture gives nothing, and
  // callers skip it or use a fallback.
  return img->parent()->local_to_content(img->x, img->y);
}

bool Dentist::shows(const std::string& slot, const std::string& attachment) const {
  if (!character || !character->skeleton) return false;
  const sk::Slot* s = character->skeleton->findSlot(slot);
  // The animation can change or hide what a slot shows, so the name is compared at the moment of
  // use and a tool works only on what is in view.
  return s && s->attachment && s->attachmentName == attachment;
}

void Dentist::finish_particles(float x, float y) {
  lp::sparkle_particles({.stop = true, .x = x, .y = y, .group = (*layers)["drop"]});
  lp::sparkle_particles({.play = true, .one_shot = true});
  play("spa_finish_particles");
}

void Dentist::clear_particles() { lp::sparkle_particles({.stop = true, .clear = true}); }

void Dentist::finish_target(const std::string& kind, std::size_t index, pd::Vec2 at) {
  auto& list = targets[kind];
  // Taken before the erase, which destroys the entry. A reference to that entry is dead once this
  // method returns, and the entries after it have moved down by one.
  const std::string slot = list[index].slot;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  if (character) character->add_attachment(slot, "0");
  finish_particles(at.x, at.y);
}

// A fading target loses its clean speed of opacity; below 0.15 it is gone.
bool Dentist::clean_fade(Target& t, pd::Vec2, bool glow) {
  auto img = character->skeleton->image(t.slot);
  if (!img) return false;
  // Runs once per move of the tool, so the fade follows the number of moves and not time. At a
  // clean speed of 0.005 a fully opaque picture needs about 170 moves to get below 0.15. The
  // method only reports that; the caller takes the target off the list.
  img->alpha = std::clamp(img->alpha - t.clean_speed, 0.0f, 1.0f);
  if (glow && !img->effect()) {
    img->set_effect("filter.exposure");
    img->set_effect_input("exposure", {3, 0, 0, 0});
  }
  return img->alpha < 0.15f;
}

bool Dentist::cleaning_pass(const ToolPtr& tl, pd::Vec2 p) {
  auto it = targets.find(tl->disease);
  if (it == targets.end() || !character || !character->skeleton) return false;
  auto& list = it->second;
  const std::string kind = tl->disease;
  // Walked from the end, so erasing entry k leaves the lower indexes, which are still to be
  // visited, as they were.
  for (std::size_t k = list.size(); k-- > 0;) {
    Target& t = list[k];
    if (!shows(t.slot, t.attachment)) continue;
    auto sp = slot_point(t.slot);
    if (!sp) continue;
    const pd::Vec2 target{sp->x + t.x_offset, sp->y + t.y_offset};
    const float d = std::hypot(p.x - target.x, p.y - target.y);
    if (kind == "stain") {
      // Mended: a stain worn along is drawn off its spot, so the hook finds it where it is drawn or where it sat.
      auto img = character->skeleton->image(t.slot);
      const pd::Vec2 rest = t.first_y && img && img->parent() ? img->parent()->local_to_content(img->x, *t.first_y) : target;
      if (d >= 5 && std::hypot(p.x - rest.x, p.y - rest.y) >= 5) continue;
      // True only when the stain comes off. A stroke that merely wears it counts as no cleaning in
      // touch, so the bar stays put until then. The pass ends here either way, since the entry
      // behind `t` may be gone.
      return scratch_stain(t, k, p, tl->y, tl->prev_y);
    }
    if (kind == "yellow") {
      auto img = character->skeleton->image(t.slot);
      if (d < t.tolerance) {
        const std::string tooth = tooth_prefix(t.slot);
        bool dirty = false;
        if (auto dl = targets.find("dirt"); dl != targets.end())
          for (auto& dt : dl->second) dirty = dirty || tooth_prefix(dt.slot) == tooth;
        // A yellow tooth cannot whiten under dirt: while d_d1_dirt is still listed, d_d1_yellow is
        // passed over and the search goes on with the next tooth.
        if (dirty) continue;
        const bool gone = clean_fade(t, p, true);
        if (gone) finish_target(kind, k, target);
        // Every yellow tooth in reach whitens in the same move.
        bool cleaned_more = false;
        // Goes on below k only, so the indexes stay valid even if entry k was just erased; `t`
        // must not be used from here on.
        for (std::size_t j = k; j-- > 0;) {
          Target& o = list[j];
          if (!shows(o.slot, o.attachment)) continue;
          auto op = slot_point(o.slot);
          if (!op) continue;
          const pd::Vec2 ot{op->x + o.x_offset, op->y + o.y_offset};
          auto oimg = character->skeleton->image(o.slot);
          if (std::hypot(p.x - ot.x, p.y - ot.y) >= o.tolerance) {
            if (oimg) oimg->set_effect("");
            continue;
          }
          bool odirty = false;
          if (auto dl = targets.find("dirt"); dl != targets.end())
            for (auto& dt : dl->second) odirty = odirty || tooth_prefix(dt.slot) == tooth_prefix(o.slot);
          if (odirty) continue;
          if (clean_fade(o, p, true)) finish_target(kind, j, ot);
          cleaned_more = true;
        }
        (void)cleaned_more;
        return true;
      }
      // Out of reach, the tooth loses the glow clean_fade gave it. This covers the teeth passed
      // before the first one in reach, and the inner loop above covers those after it.
      if (img) img->set_effect("");
      continue;
    }
    if (kind == "dirt" || kind == "tongue_spots") {
      // One target per move: the first in reach fades and the pass ends, unlike the whitening,
      // which goes on to the others.
      if (d >= t.tolerance) continue;
      if (clean_fade(t, p, false)) finish_target(kind, k, target);
      return true;
    }
    if (kind == "bad_breath") {
      if (d >= 50) continue;
      auto img = character->skeleton->image(t.slot);
      if (!img) return false;
      img->alpha = std::max(0.0f, img->alpha - 0.005f);
      if (img->alpha < 0.15f) {
        lp::bad_breath_particles({.destroy = true});
        finish_target(kind, k, target);
      }
      return true;
    }
  }
  // Nothing was in reach, which lets touch try a toothbrush on white teeth or tell the tool that
  // it is idle.
  return false;
}

bool Dentist::scratch_stain(Target& t, std::size_t index, pd::Vec2 p, float y, float prev_y) {
  auto img = character->skeleton->image(t.slot);
  if (!img) return false;
  if (!t.first_y) {
    // Kept from the first contact, before the picture is shifted or stretched. cleaning_pass finds
    // the stain's rest point from it, and the spring back and pop_stain restore the picture to
    // these values.
    t.first_y = img->y;
    t.first_y_scale = img->yScale;
  }
  // Mended: drawn along only by its gap to the hook, a stain rubbed over sat on the hook's lowest point and never came
  // off; each stroke of the hook in the stain's direction wears it by the stroke's length, as one long pull does, and
  // by at most 7, so that it still takes two strokes. Worn rather than carried, the stain does not ride on the hook,
  // so a stroke counts on either side of the stain's middle: a hook set on its far half would otherwise wear nothing
  // until it had passed the middle, and strokes of a few points never do.
  const bool scrapes = (t.pos > 0 && y > prev_y) || (t.pos < 0 && y < prev_y);
  if (!scrapes) return false;
  // The hook's movement is turned into the stain's own coordinates by converting two points and
  // taking their difference, because a single conversion would include the parent's position as
  // well as its scale.
  const float stroke = std::abs(img->parent()->content_to_local(p.x, p.y).y - img->parent()->content_to_local(p.x, p.y - (y - prev_y)).y);
  // The limit works together with the strict test for more than 7 below: a first stroke of 20
  // counts as 7 and is not enough, and a second of 1 makes 8 and takes the stain off. Strokes of 3
  // need three, ending at 9.
  t.worn += std::min(stroke, 7.0f);
  // This key names the spring-back timer and its transition; pop_stain builds the same one to
  // cancel them, so the two must stay alike.
  const std::string key = t.slot + "_" + t.attachment;
  // The channel is held until the sound ends, so quick strokes do not pile up copies of it.
  if (!picker_channel) {
    std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
    picker_channel = spa_common::play("spa_tooth_chisel", {.done = [weak] {
      if (auto s = weak.lock()) s->picker_channel.reset();
    }});
  }
  if (img->yScale < 1.5f) img->yScale += 0.1f;
  const float first_scale = *t.first_y_scale;
  std::weak_ptr<Node> wi = img;
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  add_timer(key, 250, [weak, wi, key, first_scale](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    auto i = wi.lock();
    if (s && i) s->add_transition(key, i, tween(500, {{"yScale", first_scale}}, "outElastic"));
  });
  // The stain is drawn along by the pick as far as it is worn.
  img->y = *t.first_y + static_cast<float>(t.pos) * std::min(t.worn, 7.0f);
  if (t.worn > 7) {
    pop_stain(t, index);
    return true;
  }
  return false;
}

void Dentist::pop_stain(Target& target, std::size_t index) {
  // A copy: the list entry goes before the picture falls.
  const Target t = target;
  auto img = character->skeleton->image(t.slot);
  const std::string key = t.slot + "_" + t.attachment;
  play("spa_teeth_clean");
  // Read before the picture is put back below, so that the falling copy starts where the worn
  // stain is drawn and not at its first place.
  const auto c = img->parent()->local_to_content(img->x, img->y);
  finish_particles(c.x, c.y);
  // A spring back still waiting or running would go on working on the slot's picture, and the
  // falling copy takes over the same key.
  cancel_timer(key);
  cancel_transition(key);
  // A fresh picture of the stain falls off the tooth.
  const sk::Slot* slot = character->skeleton->findSlot(t.slot);
  // Has to happen before the slot is given its new attachment, since the copy is made from the one
  // it shows now.
  NodePtr fall = slot && slot->attachment ? character->skeleton->create_image(*slot->attachment) : nullptr;
  const int pos = t.pos;
  const float first_scale = t.first_y_scale.value_or(1);
  const float sx = img->xScale, sy = img->yScale, rot = img->rotation;
  // The slot shows its picture again once the popped stain is gone.
  img->y = t.first_y.value_or(img->y);
  img->yScale = first_scale;
  auto drop = (*layers)["drop"];
  targets["stain"].erase(targets["stain"].begin() + static_cast<std::ptrdiff_t>(index));
  character->add_attachment(t.slot, "0");
  // By now the stain is off the list, so it counts as cured even if no picture could be made to
  // fall.
  if (!fall) return;
  drop->insert(fall);
  const auto l = drop->content_to_local(c.x, c.y);
  fall->x = l.x;
  fall->y = l.y;
  fall->xScale = sx;
  fall->yScale = sy;
  fall->rotation = rot;
  fall->name = key;
  (*items)[key] = fall;
  // Runs under a key of its own, so the stretch can spring back while the move under `key` is
  // going on.
  add_transition(key + "_s", fall, tween(450, {{"yScale", first_scale}}, "outElastic"));
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  const float end_y = drop->content_to_local(0, bottom_edge() + 50).y;
  auto fall_down = [weak, fall, key, end_y] {
    if (auto s = weak.lock())
      s->add_transition(key, fall, tween(500, {{"y", end_y}}, "inSine", [weak, key] {
                          if (auto s2 = weak.lock()) s2->destroy_item(key);
                        }));
  };
  // A stain scraped upwards first hops 20 points up in 100 ms and then falls; one scraped
  // downwards falls straight away.
  if (pos < 0) add_transition(key, fall, tween(100, {{"y", fall->y - 20}}, "outSine", fall_down));
  else fall_down();
}

double Dentist::check_progress(bool stain) {
  int r = 0;
  double faded = 0;
  for (auto& [kind, list] : targets)
    for (auto& t : list) {
      ++r;
      if (kind == "stain") continue;
      auto img = character && character->skeleton ? character->skeleton->image(t.slot) : nullptr;
      if (img) faded += 1 - img->alpha;
    }
  // Cured targets count 1 each and fading ones their lost opacity. With 10 needed, 6 left and two
  // of those at half opacity, done is 1 + 4 = 5 and the bar shows 50. Stains add nothing until
  // they come off, and a visit with no targets counts as 100.
  const double done = faded + (needed_progress - r);
  const double percent = needed_progress == 0 ? 100 : done / needed_progress * 100;
  // A fade changes the bar a little with each move, so it is set at once; the jump of a stain
  // coming off is left to the bar to animate.
  progress("set", percent, !stain);
  return percent;
}

// --- the tools ----------------------------------------------------------------------------------

bool Dentist::touch(const ToolPtr& tl, const TouchEvent& e) {
  if (!enabled) return false;
  if (tl->parking()) return false;
  auto drag = (*layers)["drag"];
  if (e.phase == "began") {
    platform::input::set_focus(tl, e.id);
    tl->fields["focus"] = true;
    // Moves are swallowed until `lift` has run, because until then the tool lies in its old parent
    // and has no offsets from the finger.
    tl->can_drag = false;
    cancel_timer("close_mouth");
    set_animation("open_mouth_start", true);
    open_shelf(false);
    std::weak_ptr<DentistTool> wt = tl;
    std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
    const float sx = e.xStart, sy = e.yStart;
    auto lift = [weak, wt, sx, sy] {
      auto s = weak.lock();
      auto t = wt.lock();
      if (!s || !t) return;
      auto d = (*s->layers)["drag"];
      // The place is taken in content coordinates before the change of parent and converted back
      // after it, so the tool does not jump when the drag layer takes it.
      const auto c = t->parent() ? t->parent()->local_to_content(t->x, t->y) : pd::Vec2{t->x, t->y};
      d->insert(t);
      const auto l = d->content_to_local(c.x, c.y);
      t->x = l.x;
      t->y = l.y;
      const auto start = d->content_to_local(sx, sy);
      // Measured from where the touch began: a tool at (90, 60) taken at (100, 80) gets offsets of
      // 10 and 20, so a finger at (130, 90) puts it at (120, 70).
      t->offset_x = start.x - t->x;
      t->offset_y = start.y - t->y;
      t->can_drag = true;
    };
    if (!tl->cup_tool) lift();
    // A cup tool gets `lift` handed over, to be run in the course of its own pick-up; the others
    // were lifted just above and get an empty function.
    tl->on_pick_up(e.x, e.y, tl->cup_tool ? std::function<void()>(lift) : std::function<void()>());
    play(tl->pick_up_sound_id.empty() ? "spa_tools_pickup" : tl->pick_up_sound_id);
    tl->prev_y = tl->y;
    // Cleared at each pick-up, so the daily challenge hears of brushing at most once for each time
    // the brush is taken.
    if (tl->tool_kind == "toothbrush") tl->is_used = false;
    progress("show", true);
    return true;
  }
  if (e.phase == "moved") {
    if (!tl->can_drag) return true;
    const auto l = drag->content_to_local(e.x, e.y);
    tl->x = l.x - tl->offset_x;
    tl->y = l.y - tl->offset_y;
    if (character && targets.count(tl->disease)) {
      const bool cleaned = cleaning_pass(tl, tl->action_point());
      if (cleaned) {
        tl->on_cleaning(true);
        check_progress(tl->disease == "stain");
      } else if (tl->tool_kind == "toothbrush") {
        // With no target cleaned by this move, the brush still works on white teeth that are in
        // view, and each one within its tolerance is reported to the tool.
        const auto ap = tl->action_point();
        const auto& th = teeth();
        for (auto it = th.rbegin(); it != th.rend(); ++it) {
          const std::string slot = std::string("d_") + it->name + "_white";
          if (!shows(slot, slot)) continue;
          auto sp = slot_point(slot);
          if (!sp || std::hypot(ap.x - (sp->x + it->x_offset), ap.y - (sp->y + it->y_offset)) >= it->tolerance) continue;
          tl->on_cleaning(true);
          if (!tl->is_used) {
            tl->is_used = true;
            platform::input::bus().dispatch("daily_challenge", {{"task", "teeth_brush"}});
          }
        }
      } else if (tl->has_on_cleaning()) {
        tl->on_cleaning(false);
      }
    }
    // Updated only after the cleaning, which needs the previous y to measure the stroke; set
    // earlier, it would make each stroke zero and no stain could be worn.
    tl->prev_y = tl->y;
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    tl->fields["focus"] = false;
    close_mouth();
    park_tool(tl);
    // Tested only on letting go, so the shelf does not open while the last tool is still in the
    // hand.
    check_diamonds_unlock();
    progress("show", false);
  }
  return true;
}

void Dentist::park_tool(const ToolPtr& tl) {
  // touch refuses a tool while this is set. If there is no cup to take a cup tool back, the flag
  // is cleared below, or the tool could not be picked up again.
  tl->set_parking(true);
  tl->can_drag = false;
  tl->on_park();
  if (tl->cup_tool) {
    if (auto cup = std::dynamic_pointer_cast<spa_items::ToolCup>((*items)["tool_cup"])) cup->park(tl);
    else tl->set_parking(false);
  } else {
    tl->park((*layers)["tools"]);
  }
}

void Dentist::check_diamonds_unlock() {
  if (treatment_finished || remaining() > 0) return;
  // Set once and not cleared here, so the plate is opened and its heap given a listener a single
  // time. It also lets on_spine choose the happy animations.
  treatment_finished = true;
  unlock_diamonds();
}

// --- diamonds ----------------------------------------------------------------------------------

void Dentist::open_shelf(bool open, bool instant) {
  auto shelf = std::dynamic_pointer_cast<DiamondShelf>((*items)["shelf"]);
  if (!shelf || shelf->opened == open) return;
  // Changes at once and not when the slide ends, so a call made during the slide can turn it
  // round; the old transition is cancelled for that.
  shelf->opened = open;
  cancel_transition("open_shelf");
  const float y = open ? bottom_edge() : bottom_edge() + 80;
  if (instant) {
    shelf->y = y;
    return;
  }
  shelf->bounce_diamonds(100);
  add_transition("open_shelf", shelf, tween(150, {{"y", y}}, "outSine"));
  play(open ? "spa_shelf_in" : "spa_shelf_out");
}

void Dentist::unlock_diamonds() {
  auto plate = std::dynamic_pointer_cast<DiamondsPlate>((*items)["diamonds_plate"]);
  if (!plate) return;
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  plate->open([weak, plate] {
    auto s = weak.lock();
    if (!s) return;
    s->open_shelf(true);
    if (auto ui = s->interface()) ui->show_finish_button(true);
    auto heap = (*plate->items)["diamonds"];
    heap->add_touch_listener([weak, heap](const TouchEvent& e) {
      auto s2 = weak.lock();
      if (!s2) return false;
      if (e.phase == "began") {
        ui_effects::BounceParams b;
        b.times = {80, 100, 80};
        b.scales = {0.95, 1.05, 1};
        ui_effects::bounce(heap, std::move(b));
        auto shelf = std::dynamic_pointer_cast<DiamondShelf>((*s2->items)["shelf"]);
        // Picking up a tool closes the shelf, and a tap on the heap is the way to bring it back or
        // put it away.
        s2->open_shelf(!(shelf && shelf->opened));
      }
      return true;
    });
  });
}

bool Dentist::on_diamond_touch(const TouchEvent& e, const NodePtr& d) {
  std::weak_ptr<Dentist> weak = std::static_pointer_cast<Dentist>(shared_from_this());
  auto drag = (*layers)["drag"];
  const bool is_copy = d->fields.value("copy", false);
  // This method serves two nodes: the diamond on the shelf, whose touch only starts the carry, and
  // the copy under the finger, which gets the touches after that.
  if (e.phase == "began" && !is_copy) {
    cancel_timer("close_mouth");
    set_animation("open_mouth_start", true);
    const int id = d->fields.value("def_id", 1);
    d->isVisible = false;
    ++diamonds_cnt;
    // A running number keeps the keys apart, so a diamond still flying or falling is not mixed up
    // with the next one picked.
    const std::string key = "drag_diamond_" + std::to_string(diamonds_cnt);
    // Ids count from 1 and are held within 1 to 6 before the index is taken: 0 gives entry 0 and 9
    // gives entry 5.
    const Json& def = diamonds_def()[static_cast<std::size_t>(std::clamp(id, 1, 6) - 1)];
    auto copy = image(drag.get(), std::string(kDir) + def["image"].get<std::string>(), def["width"], def["height"]);
    const auto c = d->parent()->local_to_content(d->x, d->y);
    const auto l = drag->content_to_local(c.x, c.y);
    copy->x = l.x;
    copy->y = l.y;
    copy->name = key;
    copy->fields = {{"copy", true}, {"def_id", id}, {"key", key}};
    (*items)[key] = copy;
    add_transition(key, copy, tween(150, {{"xScale", 0.35}, {"yScale", 0.35}}, "outSine"));
    // Must be set before begin, which at once sends a "moved" touch back into this method; with
    // the flag still false that first move would be dropped below.
    carrying_diamond_ = true;
    diamond_carry_.begin(copy, *drag, e, [weak](const TouchEvent& ev, const NodePtr& n) {
      auto s = weak.lock();
      return s && s->on_diamond_touch(ev, n);
    });
    play("spa_pick_diamond");
    return true;
  }
  if (!is_copy || !carrying_diamond_) return true;
  const std::string key = d->fields.value("key", "");
  if (e.phase == "moved") {
    diamond_carry_.move(*this, d, *drag, e);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  diamond_carry_.end(*this, d, e);
  close_mouth(1750);
  carrying_diamond_ = false;
  const int id = d->fields.value("def_id", 1);
  // The copy's own place counts, not the finger's, since the copy has risen up to 50 points clear
  // of it and is what the player aims with.
  const auto c = d->parent()->local_to_content(d->x, d->y);
  const Tooth* best = nullptr;
  float best_d = 50;
  const auto& th = teeth();
  for (auto it = th.rbegin(); it != th.rend(); ++it) {
    const std::string slot = std::string("d_") + it->name + "_white";
    if (!shows(slot, slot)) continue;
    auto sp = slot_point(slot);
    if (!sp) continue;
    const float dist = std::hypot(c.x - (sp->x + it->x_offset), c.y - (sp->y + it->y_offset));
    // The nearest tooth in view wins, and only at less than 50 points. At equal distances the one
    // listed later in teeth() is kept, because the walk runs backwards and the test is strict.
    if (dist < best_d) {
      best_d = dist;
      best = &*it;
    }
  }
  auto shelf = std::dynamic_pointer_cast<DiamondShelf>((*items)["shelf"]);
  if (best) {
    const std::string dslot = std::string(best->name) + "_diamond";
    const Json& def = diamonds_def()[static_cast<std::size_t>(std::clamp(id, 1, 6) - 1)];
    character->add_attachment(dslot, def["attachment"]);
    // Brings the skeleton's pictures up to date, so that slot_point can find the diamond slot just
    // filled; if it still has none, the copy ends where it was let go.
    character->refresh_frame();
    auto to = slot_point(dslot).value_or(c);
    const auto l = drag->content_to_local(to.x, to.y);
    add_transition(key, d, tween(100, {{"x", l.x}, {"y", l.y}, {"xScale", 0.1}, {"yScale", 0.1}}, "outSine", [weak, key, to, shelf, id] {
                     auto s = weak.lock();
                     if (!s) return;
                     s->destroy_item(key);
                     play("spa_add_diamond");
                     s->finish_particles(to.x, to.y);
                     // The shelf diamond hidden at pick-up comes back once the copy is gone, on a
                     // hit as well as on a miss, so the supply does not run out.
                     if (shelf) shelf->show_diamond(id, 0);
                   }));
    return true;
  }
  play("spa_drop_to_floor");
  // A miss drops the copy past the visible bottom edge by its own height, so it is out of sight
  // before it is destroyed.
  const float end_y = drag->content_to_local(0, bottom_edge() + d->height()).y;
  add_transition(key, d, tween(150, {{"y", end_y}}, "inSine", [weak, key, shelf, id] {
                   if (auto s = weak.lock()) s->destroy_item(key);
                   if (shelf) shelf->show_diamond(id, 200);
                 }));
  return true;
}

void Dentist::on_game_destroy() {
  start(false);
  // Both effects are reached by plain calls and not through nodes kept here, so they are ended by
  // hand along with the game.
  lp::bad_breath_particles({.destroy = true});
  lp::sparkle_particles({.destroy = true});
  // The cup's tools leave it, so each is destroyed as an item of its own.
  for (const char* k : {"toothbrush", "picker"})
    if (auto t = tool(k)) insert(t);
}

}  // namespace spa_dentist
