// "hospital_potions": the workbench where three of five ingredients are
// poured into the pot and brewed into a potion for the pet's stock. It hides
// the HUD, keeps the hospital music at half volume and always returns to the
// hall.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/hospital/hospital_music.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace hospital_potions {

namespace pd = platform::display;
namespace scene = platform::scene;

namespace {

// Builds the workbench, passes each poured ingredient to the pot and the chalkboard, and leads
// back to the hall. The scene wrapper at the end creates the workbench when the scene is created
// and destroys it when hiding begins, while a weak slot lets other parts find the current one. The
// home button and the back key both lead to end_scene, which lets just the first request through.
// Device, board and holder are kept in the items map and looked up by name, so the workbench must
// be set up before they can be used.
std::weak_ptr<PotionScene>& current_slot() {
  // Held weakly, so the slot does not keep a closed workbench alive.
  static std::weak_ptr<PotionScene> s;
  return s;
}

}  // namespace

std::shared_ptr<PotionScene> current_potion_scene() { return current_slot().lock(); }

std::shared_ptr<CookingDevice> PotionScene::device() const {
  return std::dynamic_pointer_cast<CookingDevice>(item_of(*this, "device"));
}
std::shared_ptr<ChalkBoard> PotionScene::board() const {
  return std::dynamic_pointer_cast<ChalkBoard>(item_of(*this, "chalk_board"));
}
std::shared_ptr<TubeHolder> PotionScene::holder() const {
  return std::dynamic_pointer_cast<TubeHolder>(item_of(*this, "holder"));
}

// Starts the pour in the pot and notes the same ingredient on the board; either part is skipped if
// it is missing.
void PotionScene::fill(int id) {
  if (auto d = device()) d->fill(id);
  if (auto b = board()) b->draw_on_board(id);
}

void PotionScene::fade_in_black(double time, std::function<void()> callback) {
  auto black = item_of(*this, "black");
  // Without the black sheet the callback is not called, so it should not carry work that must
  // happen in any case.
  if (!black) return;
  auto t = tween(time, {{"alpha", black->fields.value("end_alpha", 0.6)}});
  t.on_complete = [callback](const auto&) {
    if (callback) callback();
  };
  add_transition("black", black, t);
}

void PotionScene::end_scene() {
  // A second request during the change of scene stops here, so the move to the hall is asked for
  // once.
  if (ended) return;
  ended = true;
  const auto& g = startup_globals();
  scene::goto_scene("hospital_reception", {g.effect_next, 2 * g.effect_time});
}

void PotionScene::setup_bg() {
  auto s = std::static_pointer_cast<PotionScene>(shared_from_this());
  const auto& m = pd::stage().metrics();
  // On a screen wider than the content area the left edge is not at 0, so the background starts
  // from the screen's origin.
  const float left = m.screenOriginX, width = m.actualContentWidth;
  auto background = (*s->layers)["background"], back = (*s->layers)["back"], front = (*s->layers)["front"];
  // One strip more than fits whole, so no gap is left at the right: a width of 480 gives 13 + 1 =
  // 14 strips, which cover 490. The first centre lies 17.5 from the left edge, half a strip.
  const int strips = static_cast<int>(std::floor(width / 35)) + 1;
  for (int i = 1; i <= strips; ++i) {
    auto strip = picture(background.get(), "mg_bg_pattern.png", 35, 360, left + (i - 1) * 35 + 17.5f, 160);
    (*s->items)["bg_pattern_" + std::to_string(i)] = strip;
  }
  auto board = new_chalk_board();
  board->x = 392;
  board->y = 60;
  back->insert(board);
  (*s->items)["chalk_board"] = board;
  (*s->items)["bg_item2"] = picture(back.get(), "mg_bg_item2.png", 113, 88, -42, 111);
  (*s->items)["bg_item4"] = picture(back.get(), "mg_bg_item4.png", 136, 87, 483, 180);
  (*s->items)["table"] = picture(back.get(), "mg_table.png", 704, 160, 240, 260);
  (*s->items)["bg_item1"] = picture(back.get(), "mg_bg_item1.png", 83, 85, -66, 253);
  (*s->items)["bg_item3"] = picture(back.get(), "mg_bg_item3.png", 83, 120, 551, 241);
  auto holder = new_tube_holder(s);
  holder->x = 165;
  holder->y = 60;
  front->insert(holder);
  (*s->items)["holder"] = holder;
  auto device = new_cooking_device();
  // The device reaches the scene's chalkboard, its fade and its end through it.
  device->scene = s;
  device->x = m.contentWidth / 2;
  device->y = 200;
  front->insert(device);
  (*s->items)["device"] = device;
  auto tree = new_bg_tree(s, 113, 191);
  front->insert(tree);
  (*s->items)["tree"] = tree;
  auto jar = new_bg_jar(s, 34, 209);
  front->insert(jar);
  (*s->items)["jar"] = jar;
  auto plate = new_bg_plate(s, 79, 281);
  front->insert(plate);
  (*s->items)["plate"] = plate;
  // Sized by the actual content area around its middle, so it covers the margins too, and added
  // last so that it lies over the other things on the front layer.
  auto black = pd::new_rect(front.get(), 240, 160, width, m.actualContentHeight);
  black->tint = {0, 0, 0, 1};
  black->alpha = 0;
  black->fields["end_alpha"] = 0.6;
  black->name = "black";
  // Once it starts to darken, nothing below it can be used; a touch begun on it stays with it.
  std::weak_ptr<pd::Node> wblack = black;
  black->add_touch_listener([wblack](const TouchEvent& e) {
    // Focus taken at the start of a touch must be given back when it ends or is cancelled, or that
    // touch id would stay bound to the sheet.
    if (e.phase == "began") platform::input::set_focus(wblack.lock(), e.id);
    else if (e.phase == "ended" || e.phase == "cancelled") platform::input::set_focus(nullptr, e.id);
    return true;
  });
  (*s->items)["black"] = black;
}

void PotionScene::create() {
  auto s = std::static_pointer_cast<PotionScene>(shared_from_this());
  const auto& m = pd::stage().metrics();
  const float left = m.screenOriginX, top = m.screenOriginY, width = m.actualContentWidth;
  // The layers are needed by setup_bg, which puts its pictures straight into them.
  for (const char* l : {"background", "back", "front"}) add_layer(l);
  setup_bg();
  // The interface layer lies above everything, so the home button stays usable.
  auto ui = add_layer("interface");
  const double safe = utils::get_safe_offset("landscape");
  // A safe offset counts when it is above 10 and the screen is wider than 480: with 30 on a width
  // of 560 the button sits at left + 45, otherwise at left + 25.
  const float inset = safe > 10 && width > 480 ? static_cast<float>(safe) : 10.f;
  auto exit = platform::widget::new_push_button(ui.get(), "images/interface/ui_button_home.png",
                                                "images/interface/ui_button_home_touch.png", 35, 35);
  exit->name = "exit";
  exit->x = left + 15 + inset;
  exit->y = top + 25;
  std::weak_ptr<PotionScene> w = s;
  exit->on_release = [w](const Json&, const NodePtr& node) {
    auto sc = w.lock();
    if (!sc || !sc->layers) return true;
    auto layer = (*sc->layers)["interface"];
    // The flag is set before the bounce and not cleared, so further taps during the animation
    // neither repeat the sound nor start another bounce.
    if (layer->fields.value("pressed", false)) return true;
    layer->fields["pressed"] = true;
    play("button_sound", {.volume = 1.0});
    ui_effects::BounceParams b;
    b.times = {80, 100, 80};
    b.scales = {0.9, 1.05, 1};
    // The scene ends once the bounce is over; with no node to animate it ends at once.
    b.callback = [w] {
      if (auto sc2 = w.lock()) sc2->end_scene();
    };
    if (node) ui_effects::bounce(node, b);
    else sc->end_scene();
    return true;
  };
  (*items)["exit"] = exit;
}

std::shared_ptr<PotionScene> new_hospital_potions() {
  auto s = std::make_shared<PotionScene>();
  s->name = "hospital_potions";
  // The slot is filled before create(), so parts that look for the current workbench while being
  // built can find it.
  current_slot() = s;
  s->create();
  s->on_destroy = [](DisplayObject&) { debug("Destroy hospital potions scene"); };
  return s;
}

namespace {

// Ties the workbench to the life of the platform's scene: it owns the workbench, prepares the HUD
// and the music, and answers the back key.
class PotionsScene : public scene::Scene {
 public:
  // True from the moment the scene is fully shown until the back key is accepted, so a press
  // during the opening change is ignored.
  bool is_loaded = false;
  std::shared_ptr<PotionScene> object;

  PotionsScene() {
    functions["onBackButtonPressed"] = [this](const Json&) -> Json {
      if (!is_loaded) return nullptr;
      // The interface gets the key first. If it used the press, it is enabled again and the scene
      // stays open.
      if (home_lib_interface::onBackButtonPressed(true)) {
        home_lib_interface::enable_interface(true);
        return nullptr;
      }
      is_loaded = false;
      if (object) object->end_scene();
      return nullptr;
    };
  }

  void create(const Json&) override {
    if (auto& hud = home_lib_interface::module().main_interface) {
      hud->isVisible = false;
      hud->set_menu("hospital_minigame");
    }
    // Destroys an earlier workbench, should create run twice, before the new one takes its place.
    if (object) object->destroy();
    object = new_hospital_potions();
    view->insert(object);
    // Debug panels go into the scene's interface layer, above the workbench.
    if (object->layers && object->layers->count("interface"))
      home_lib_interface::set_dbg_interface_handle(object->layers->at("interface"));
  }

  void show(const std::string& phase, const Json&) override {
    if (phase == "will") {
      // Done in the "will" phase, so the music is already sinking to half volume while the scene
      // comes in.
      hospital_reception::fade_hospital_music(0.5, [](const std::string& m) { debug(m); });
    } else if (phase == "did") {
      utils::logScreen(scene::current_name());
      utils::logEvent("hospital_minigame", {{"minigame_played", "hospital_potions"}});
      is_loaded = true;
    }
  }

  void hide(const std::string& phase) override {
    if (phase == "will") {
      // The debug handle points to a layer of the workbench, so it is cleared before the workbench
      // is destroyed.
      if (object && object->layers && object->layers->count("interface"))
        home_lib_interface::clear_dbg_interface_handle(object->layers->at("interface").get());
      if (object) object->destroy();
      object.reset();
    } else if (phase == "did") {
      // Removes the scene once it is hidden, so the next visit starts with a new object and fresh
      // flags.
      scene::remove_scene(name);
    }
  }
};

}  // namespace

void register_scene() {
  // The factory runs when the scene is needed and makes a new wrapper each time; goto_scene can
  // find the name after this registration.
  scene::register_scene("hospital_potions", [] { return std::make_shared<PotionsScene>(); });
}

}  // namespace hospital_potions
