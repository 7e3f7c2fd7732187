// The fishbowl that gets dirty, the skeleton fish that floats, swims, plays
// tricks, dies and comes back, and the television whose screen flickers in
// bursts.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/startup_globals.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/kit/kit.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;
namespace pp = platform::particles;

namespace {
const std::string kFishbowlDir = "images/home/livingroom/";
const std::string kFishDir = "images/home/livingroom/fish/";

using kit::weak_of;
}  // namespace

// --- fishbowl ----------------------------------------------------------------------

std::shared_ptr<Fishbowl> new_livingroom_fishbowl(FishbowlParams params) {
  // The options struct is moved into the bowl near the end, so params.x, params.y and params.group
  // must be read before that move.
  auto b = std::make_shared<Fishbowl>();
  b->name = "fishbowl";
  // The layers split the bowl into depths: table and bowl back go in "back", glass and dirt in
  // "front". This builder puts nothing in "middle".
  for (const char* l : {"shadow", "back", "middle", "front"}) b->add_layer(l);
  auto shadow = pd::new_image((*b->layers)["shadow"].get(), kFishbowlDir + "lvr_fishbowl_shadow.png", 60, 12);
  (void)shadow;
  auto table = pd::new_image((*b->layers)["back"].get(), kFishbowlDir + "lvr_fishbowl_table.png", 50, 25);
  // With anchorY 1 a picture stands on its y. The 25-high table reaches from 0 up to -25, which is
  // why the bowl, glass and dirt pictures are placed at y -25: they stand on the table top.
  table->anchorY = 1;
  auto bowl = pd::new_image((*b->layers)["back"].get(), kFishbowlDir + "lvr_fishbowl_back.png", 60, 50);
  bowl->anchorY = 1;
  bowl->y = -25;
  auto glass = pd::new_image((*b->layers)["front"].get(), kFishbowlDir + "lvr_fishbowl_front.png", 60, 50);
  glass->anchorY = 1;
  glass->y = -25;
  auto dirt = pd::new_image((*b->layers)["front"].get(), kFishbowlDir + "lvr_fishbowl_dirt.png", 60, 50);
  dirt->anchorY = 1;
  dirt->y = -25;
  dirt->isVisible = false;
  (*b->items)["table"] = table;
  (*b->items)["bowl"] = bowl;
  (*b->items)["glass"] = glass;
  (*b->items)["dirt"] = dirt;
  b->x = params.x;
  b->y = params.y;
  if (params.group) params.group->insert(b);
  // Cleared before the move so that the stored options hold no pointer back to the parent.
  params.group = nullptr;
  b->options = std::move(params);
  // The listener is added only if a callback exists now; one assigned to options later gets no
  // touches. While enabled, the bowl consumes every phase but calls back on "began" alone.
  if (b->options.callback) {
    auto weak = weak_of(*b);
    (*b->layers)["front"]->add_touch_listener([weak](const TouchEvent& e) {
      auto s = weak.lock();
      if (!s || !s->enabled) return false;
      if (e.phase == "began" && s->options.callback) s->options.callback();
      return true;
    });
  }
  return b;
}

// The flag is stored even when there is no dirt picture, so is_dirty reflects the last call either
// way.
void Fishbowl::set_dirty(bool flag) {
  if (auto d = (*items)["dirt"]) d->isVisible = flag;
  is_dirty = flag;
}

// --- fish --------------------------------------------------------------------------

FishAnimation fish_animation(const std::string& name) {
  // Fields run: animation, loop, busy, cancels_swim, mode. A dead fish loops but is not busy,
  // because touch() must still reach it to revive it.
  if (name == "dead") return {"dead", true, false, true, "dead"};
  if (name == "swim") return {"swim5", true, false, false, "swim"};
  // Tricks play once and are busy, so further touches are refused until on_spine() sees the
  // animation complete.
  if (name == "swim3" || name == "swim4" || name == "swim6" || name == "swim8" || name == "swim9")
    return {name, false, true, false, name};
  // This trick ends in death: its mode is already "dead" while it plays, so completion does not
  // send the fish back to floating.
  if (name == "swim7") return {"swim7", false, true, true, "dead"};
  // Any unlisted name, "float" included, gets the idle loop.
  return {"swim2", true, false, false, "float"};
}

std::vector<std::string> fish_tricks(bool banner_shown) {
  std::vector<std::string> t = {"swim3", "swim4", "swim8", "swim9"};
  // swim7 is the trick that kills the fish, so a touch cannot kill it while the banner is shown.
  if (!banner_shown) {
    t.push_back("swim6");
    t.push_back("swim7");
  }
  return t;
}

// The target lies at least halfway to the farther end, and the rounding goes away from the fish.
// From x = 4 the range is -8 to floor(4 - 6) = -2; from x = -6 it is ceil(-6 + 7) = 1 to 8. At the
// exact centre the fish goes right, to 4 to 8.
std::pair<int, int> fish_swim_range(float x) {
  // The nearer end is the right one: head left, into the far half.
  if (8 - x < x + 8) return {-8, static_cast<int>(std::floor(x - (x + 8) / 2))};
  return {static_cast<int>(std::ceil(x + (8 - x) / 2)), 8};
}

// Constant speed: the full 16 units from -8 to 8 take 2000, so a swim from 4 to -4 takes 1000.
double fish_swim_time(float x, float target) { return 2000.0 * std::abs(x - target) / 16; }

std::shared_ptr<Fish> new_fish(FishParams params) {
  auto f = std::make_shared<Fish>();
  f->name = "fish";
  f->def_name = "livingroom_fish";
  f->def = home_lib_inventory_def::catalog(f->def_name);
  f->id = 1;
  f->enabled = true;
  f->x = params.x;
  f->y = params.y;
  if (params.group) params.group->insert(f);
  params.group = nullptr;
  f->options = std::move(params);
  lib_object_spine::Params sp;
  sp.json_filename = kFishDir + "fish_skeleton";
  sp.use_spine_table = true;
  sp.images_dir = kFishDir;
  sp.spine_scale = 0.25f;
  sp.play_event_sounds = true;
  sp.autocreate = true;
  f->spine = lib_object_spine::new_spine_object(sp);
  // The flag is read anew on each call, not copied when the fish is made.
  f->spine->skip_frame = [] { return startup_globals().updating_disabled; };
  f->insert(f->spine);
  (*f->items)["spine"] = f->spine;
  // The fish owns the spine and the spine owns this callback; a strong pointer here would close a
  // cycle and keep both alive.
  auto weak = weak_of(*f);
  f->spine->on_spine_event = [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_spine(e);
  };
  // The order matters: set() picks the skin, animate() sets the mode, and start() then arms the
  // first swim, which set_swim() refuses for a dead fish.
  f->set(f->options.id);
  f->animate("float");
  f->start(true);
  // With no_direct_touch set, the owner has to pass touches to touch() itself.
  if (!f->options.no_direct_touch)
    f->add_touch_listener([weak](const TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->touch(e) : false;
    });
  lib_object::extend_on_destroy(*f, [](DisplayObject& o) {
    static_cast<Fish&>(o).start(false);
    init_fishsplash_particles({.destroy = true});
  });
  return f;
}

void Fish::set(const Json& want) {
  // Variant ids count from 1. Zero, negatives, non-integers and ids above the catalogue's size
  // fall back to 1; with an empty catalogue the skin falls back to "fish1".
  const bool known = want.is_number_integer() && want.get<long long>() >= 1 &&
                     want.get<long long>() <= static_cast<long long>(def.size());
  if (!known) debug("fish: no variant " + want.dump() + "; showing variant 1");
  id = known ? want : Json(1);
  const Json& v = def.is_array() && !def.empty() ? def[id.get<std::size_t>() - 1] : Json::object();
  if (spine) {
    spine->set_skin(v.value("skin", "fish1"));
    // In Spine a new skin's attachments show once the slots return to the setup pose.
    spine->setToSetupPose();
  }
}

void Fish::animate(const std::string& name) {
  const FishAnimation a = fish_animation(name);
  // touch() has just armed this timer through swim(false); for swim7 it must go, or the dead fish
  // would swim off.
  if (a.cancels_swim) cancel_timer("manual_swim");
  is_busy = a.busy;
  mode = a.mode;
  if (spine) {
    spine->setAnimationByName(0, a.animation, a.loop);
    spine->setToSetupPose();
  }
}

void Fish::on_spine(const Json& e) {
  const std::string phase = e.value("phase", "");
  if (phase == "onComplete") {
    // A finished trick returns to floating and arms the next swim. After swim7 only the busy flag
    // drops, so the fish stays dead until touched.
    if (is_busy && mode != "dead") {
      animate("float");
      set_swim(true);
    }
    is_busy = false;
  } else if (phase == "onEvent" && e.value("event_name", "") == "splash") {
    splash();
  }
}

void Fish::start(bool on) {
  // Stopping comes first in both cases, so a repeated start(true) leaves a single swim timer.
  if (spine) spine->start(false);
  cancel_timer("manual_swim");
  if (!on) return;
  if (spine) spine->start(true);
  set_swim(true);
}

void Fish::set_swim(bool on) {
  cancel_timer("manual_swim");
  if (mode == "dead" || !on) return;
  auto weak = weak_of(*this);
  add_timer("manual_swim", state_env::random_int(3000, 6000), [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->swim(true);
  });
}

void Fish::swim(bool on) {
  // A new leg or a stop replaces the one under way, whose completion would otherwise choose a next
  // step as well.
  cancel_transition("manual_swim");
  if (!on) {
    animate("float");
    set_swim(true);
    return;
  }
  const auto [lo, hi] = fish_swim_range(x);
  const float target = static_cast<float>(state_env::random_int(lo, hi));
  xScale = target < x ? -1.0f : 1.0f;
  // Consecutive legs keep the swim loop running instead of restarting it.
  if (mode != "swim") animate("swim");
  auto weak = weak_of(*this);
  // On arrival, a draw of 25 or less out of 100 starts another leg at once; otherwise the fish
  // floats and waits 3000 to 6000.
  tween(*this, "manual_swim", shared_from_this(), fish_swim_time(x, target), "linear", {{"x", target}}, [weak] {
    auto s = weak.lock();
    if (!s) return;
    // Mended: a fish that stopped kept its swim loop in place and never swam again
    s->swim(state_env::random_int(1, 100) <= 25);
  });
}

void Fish::splash() {
  // The emitter is found by name, made on the first splash and put inside the fish so that it
  // moves along; later splashes reuse it.
  if (!pp::find_emitter("FISH_E_WATERDROPS")) {
    init_fishsplash_particles();
    if (auto e = pp::find_emitter("FISH_E_WATERDROPS")) {
      insert(e);
      e->x = 0;
      e->y = -10;
    }
  }
  if (auto e = pp::find_emitter("FISH_E_WATERDROPS"); e && !e->is_active()) e->start();
}

bool Fish::touch(const TouchEvent& e) {
  if (!enabled || is_busy) return false;
  if (e.phase != "began") return true;
  // Saved first, because swim(false) below sets the mode to "float" and a dead fish would no
  // longer be recognised.
  const std::string previous = mode;
  set_swim(false);
  swim(false);
  std::string choice = "float";
  if (previous == "dead") {
    if (auto* m = sounds::manager()) m->play_sound("fish_revive");
  } else {
    const auto tricks = fish_tricks(banner_on(true));
    choice = tricks[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(tricks.size())) - 1)];
  }
  animate(choice);
  // The callback gets the mode from before the touch, so "dead" means this touch revived the fish.
  if (options.callback) options.callback(previous);
  return true;
}

// --- television --------------------------------------------------------------------

std::shared_ptr<Tv> new_livingroom_tv(TvParams params) {
  auto t = std::make_shared<Tv>();
  t->name = "tv";
  auto sheet = pd::new_image_sheet_grid(kFishbowlDir + "lvr_tv_screen.png", 86, 67, 2);
  // Without the sheet there is no "screen" item; the television is still built, and switch_on()
  // copes with the gap.
  if (sheet) {
    auto screen = pd::new_sprite(t.get(), sheet, {{"channel1", {2, 1, 2, 2, 1, 2, 1, 1, 2}, 450, 2}});
    screen->anchorY = 1;
    (*t->items)["screen"] = screen;
    auto weak = weak_of(*t);
    // The flicker renews itself: each burst that ends arms "blink" for 7000 to 10000 later, and
    // that timer plays the next burst.
    screen->add_listener("sprite", [weak](const Json& e) {
      auto s = weak.lock();
      if (!s || e.value("phase", "") != "ended") return false;
      s->add_timer("blink", state_env::random_int(7000, 10000), [weak](platform::anim::TimerEvent&) {
        auto s2 = weak.lock();
        if (!s2) return;
        if (auto sc = std::dynamic_pointer_cast<pd::Sprite>((*s2->items)["screen"])) {
          sc->set_sequence("channel1");
          sc->play();
        }
      });
      return false;
    });
  }
  auto body = pd::new_image(t.get(), kFishbowlDir + "lvr_tv.png", 86, 67);
  body->anchorY = 1;
  (*t->items)["tv"] = body;
  if (!lib_stats::store().friend_mode) {
    auto console = pd::new_image(t.get(), kFishbowlDir + "lvr_tv_console.png", 40, 12);
    console->anchorY = 1;
    // The console stands on top of the 67-high set.
    console->y = -67;
    (*t->items)["console"] = console;
  }
  t->x = params.x;
  t->y = params.y;
  if (params.group) params.group->insert(t);
  params.group = nullptr;
  t->options = std::move(params);
  if (t->options.callback) {
    auto weak = weak_of(*t);
    t->add_touch_listener([weak](const TouchEvent& e) {
      auto s = weak.lock();
      if (!s || !s->enabled) return false;
      if (e.phase == "began") {
        // Focus keeps later phases coming here when the finger slides off, so the release can be
        // tested against the bounds. focused_ ignores releases whose press did not begin here.
        platform::input::set_focus(s, e.id);
        s->focused_ = true;
      } else if (s->focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
        platform::input::set_focus(nullptr, e.id);
        s->focused_ = false;
        const auto b = s->content_bounds();
        // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
        if (e.phase == "ended" && e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax && s->options.callback)
          s->options.callback();
      }
      return true;
    });
  }
  // The first burst has to be started here, since the sprite listener only reacts to one that has
  // ended.
  t->switch_on(true);
  return t;
}

void Tv::switch_on(bool on) {
  debug(std::string("tv switch ") + (on ? "true" : "false"));
  switched_on = on;
  auto screen = std::dynamic_pointer_cast<pd::Sprite>((*items)["screen"]);
  if (on) {
    if (screen && !screen->isPlaying()) {
      screen->set_sequence("channel1");
      screen->play();
    }
  } else {
    // Between bursts the sprite is idle and only the timer is pending; left alone, it would light
    // a screen that is switched off.
    cancel_timer("blink");
    if (screen && screen->isPlaying()) {
      screen->pause();
      screen->set_frame(1);
    }
  }
}

}  // namespace home_lib_inventory
