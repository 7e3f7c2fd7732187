// The treatment scene: builds the patient and the tray, hides the HUD, plays
// the hospital music at half volume, logs the visit, answers the back key
// and removes itself after it hides.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/hospital/hospital_music.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace anim = platform::anim;
namespace scene = platform::scene;

// --- Shared helpers ---------------------------------------------------------

bool effects_on() { return spa_items::attachment_effects_on(); }

display::Vec2 to_screen(const Node& node, float lx, float ly) { return node.local_to_content(lx, ly); }

float distance(display::Vec2 a, display::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Tests the ellipse inscribed in the picture's content box, with both radii widened by margin. A
// 100 by 60 box with margin 10 has radii 60 and 40, so a point 48 across and 24 down from the
// centre gives 0.64 + 0.36 = 1 and lies right on the edge.
bool on_picture(const Node& picture, display::Vec2 at, float margin) {
  const auto b = picture.content_bounds();
  const float rx = b.width() / 2 + margin, ry = b.height() / 2 + margin;
  // A negative margin or an empty box can bring a radius to zero or below; such a picture is never
  // hit, and the divisions that follow get a positive radius.
  if (rx <= 0 || ry <= 0) return false;
  const float dx = (at.x - (b.xMin + b.xMax) / 2) / rx, dy = (at.y - (b.yMin + b.yMax) / 2) / ry;
  return dx * dx + dy * dy <= 1;
}

void set_image_mask(const NodePtr& node, const std::string& path) { utils::set_thumb_mask(node, path); }

NodePtr img(Node* parent, const std::string& file, float w, float h, float x, float y) {
  auto i = display::new_image(parent, file, w, h);
  i->x = x;
  i->y = y;
  return i;
}

// Puts the HUD back into the hidden state that create() gives it when the shop reports its hide
// phase. An event without a phase reads as "" and is ignored.
platform::input::ListenerId hide_hud_after_shop() {
  return platform::input::bus().add("shop_inapps_scene", [](const Json& e) {
    if (e.value("phase", "") == "hide")
      if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
    return false;
  });
}

// The transition is kept by owner under name, though it moves target, so it has to be cancelled
// through owner. A null easing becomes "", since a std::string must not be built from a null
// pointer.
void tween(DisplayObject& owner, const std::string& name, const NodePtr& target,
           std::vector<std::pair<std::string, double>> props, double time, const char* easing,
           std::function<void()> done, double delay) {
  auto p = kit::tween(time, std::move(props), easing ? easing : "", std::move(done));
  p.delay = delay;
  owner.add_transition(name, target, p);
}

void after(DisplayObject& owner, const std::string& name, double delay, std::function<void()> fn) {
  owner.add_timer(name, delay, [fn](anim::TimerEvent&) { fn(); });
}

// Shifts the tool by (-dx, -dy) in n equal parts. With dx 35 and dy -12, n is ceil(3.5) + 2 = 6,
// so a tick moves it about 5.8 left and 2 down. The added 2 keeps n above zero when there is no
// distance to cover.
void glide(DisplayObject& owner, const std::string& name, Tool& tool, float dx, float dy) {
  const int n = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / 10)) + 2;
  // The tool must already be held by a shared_ptr, or shared_from_this throws. The timer belongs
  // to owner and can outlast the tool, so it holds a weak pointer and does nothing once the tool
  // is gone.
  std::weak_ptr<Tool> wt = std::static_pointer_cast<Tool>(tool.shared_from_this());
  owner.add_timer(
      name, 10,
      [wt, dx, dy, n](anim::TimerEvent&) {
        auto t = wt.lock();
        if (!t) return;
        t->x_start -= dx / n;
        t->y_start -= dy / n;
        // The position is worked out from last_x and last_y on every tick, so a change made to
        // them during the glide is carried along instead of overwritten.
        t->x = t->last_x + t->x_start;
        t->y = t->last_y + t->y_start;
      },
      n);
}

// Leaves an invisible dot in frame, or in owner when frame is null, and files it in owner's items,
// which must exist. The dot moves with its parent, so action_point() gives its current place. For
// an owner named "patient", the key "wing" gives the name "action_point_patient_wing".
NodePtr set_action_point(DisplayObject& owner, float x, float y, Node* frame, const std::string& key) {
  auto dot = display::new_circle(frame ? frame : &owner, x, y, 1);
  dot->alpha = 0;
  dot->name = "action_point_" + owner.name + (key == "action_point" ? "" : "_" + key);
  (*owner.items)[key] = dot;
  return dot;
}

// Falls back to the owner's own place when it has no items, the key is absent or the stored dot is
// null, so callers get a usable point either way.
display::Vec2 action_point(const DisplayObject& owner, const std::string& key) {
  if (owner.items)
    if (auto it = owner.items->find(key); it != owner.items->end() && it->second) return to_screen(*it->second);
  return to_screen(owner);
}

// --- Scene ------------------------------------------------------------------

namespace {
// Does not own the scene. create() and show() set it; hide() and destroy() clear it only while it
// still points at the scene that is leaving, so a scene that has already taken over keeps its
// place.
TreatmentScene* g_current = nullptr;
}

TreatmentScene* current_scene() { return g_current; }

TreatmentScene::TreatmentScene(SceneDef d) : def(std::move(d)) {
  functions["onBackButtonPressed"] = [this](const Json&) {
    back_key();
    return Json();
  };
}

void TreatmentScene::debug(const std::string& message) const {
  // The log puts the prefix and the seconds before the message itself.
  if (settings::flag("debug")) platform::log::debug(def.prefix, message);
}

void TreatmentScene::debug(std::initializer_list<std::string> parts) const {
  std::string line;
  for (const auto& p : parts) line += "\t" + p;
  debug(line);
}

// The debug handle is cleared while the interface layer still exists. Each member is emptied
// before its object is destroyed, so code reached from destroy() finds null instead of an object
// half taken down. A second call does nothing, which lets build, hide and destroy all call it.
void TreatmentScene::destroy_scene_objects() {
  if (menu)
    if (auto ui = menu->layer("interface")) home_lib_interface::clear_dbg_interface_handle(ui.get());
  if (patient) {
    auto p = patient;
    patient.reset();
    p->destroy();
  }
  if (menu) {
    auto m = menu;
    menu.reset();
    m->destroy();
  }
}

void TreatmentScene::build_scene_objects() {
  destroy_scene_objects();
  // The patient is built and inserted first, so new_tray receives a scene whose patient is already
  // set. Either factory may be empty or return null.
  if (def.new_patient) {
    patient = def.new_patient(*this);
    if (patient) view->insert(patient);
  }
  if (def.new_tray) {
    menu = def.new_tray(*this);
    if (menu) view->insert(menu);
  }
  // The debug panels go into the tray's interface layer, above the treatment.
  if (menu)
    if (auto ui = menu->layer("interface")) home_lib_interface::set_dbg_interface_handle(ui);
}

void TreatmentScene::create(const Json&) {
  // Set before build_scene_objects(), so that current_scene() already answers while the patient
  // and the tray are being built.
  g_current = this;
  // Kept: the e2e harness's --seed runs rely on it; a seeded run draws the same symptoms, layouts and mazes whatever came before.
  minigame_lib_ui::start_round(name);
  // A game left before may have frozen the particles; the treatment's sparkles and creams move.
  platform::particles::wake();
  if (auto& hud = home_lib_interface::module().main_interface) {
    // Mended: a door paid through a HUD dialog leaves the HUD locked for the change of scene, and nothing else unlocks it.
    hud->enable(true);
    hud->isVisible = false;
    if (def.hospital_menu) hud->set_menu("hospital_minigame");
  }
  build_scene_objects();
}

void TreatmentScene::show(const std::string& phase, const Json&) {
  g_current = this;
  if (phase == "will") {
    hospital_reception::fade_hospital_music(0.5, [this](const std::string& m) { debug(m); });
  } else if (phase == "did") {
    utils::logScreen(name);
    utils::logEvent("hospital_minigame", {{"minigame_played", name}});
    // back_key() ignores presses until this is set, so the key has no effect while the scene is
    // still coming in.
    is_loaded = true;
  }
}

void TreatmentScene::hide(const std::string& phase) {
  if (phase == "will") {
    // Every particle type and emitter goes; the HUD finds its sparkles by name and makes them anew.
    platform::particles::cleanup();
    destroy_scene_objects();
    is_loaded = false;
  } else if (phase == "did") {
    if (g_current == this) g_current = nullptr;
    // The flag is raised before remove_scene, so a repeated "did" phase, even one set off by that
    // call, does not remove the scene twice.
    if (!removed_) {
      removed_ = true;
      scene::remove_scene(name);
    }
  }
}

void TreatmentScene::destroy() {
  destroy_scene_objects();
  if (g_current == this) g_current = nullptr;
}

// An open interface panel gets the key first; after that a cured patient blocks it, then the
// tray's exit takes it. Without an exit the scene goes to the reception itself, and is_loaded is
// cleared first so a second press cannot start another change.
void TreatmentScene::back_key() {
  if (!is_loaded) return;
  if (home_lib_interface::onBackButtonPressed(true)) {
    debug("Interface handled back button");
    if (auto& hud = home_lib_interface::module().main_interface) hud->enable(true);
    return;
  }
  if (is_cured) return;
  if (menu && menu->items && menu->items->count("exit")) {
    menu->home_release();
    return;
  }
  is_loaded = false;
  scene::goto_scene("hospital_reception");
}

void register_scenes() {
  for (auto make : {eye_scene, fever_scene, head_scene, stomach_scene, tail_scene}) {
    SceneDef def = make();
    const std::string name = def.name;
    // The lambda keeps its own copy of the definition, so the scene can be made again on a later
    // visit after hide() has removed it.
    scene::register_scene(name, [def] { return std::make_shared<TreatmentScene>(def); });
  }
}

}  // namespace hospital
