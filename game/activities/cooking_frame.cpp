/*
 * Builds and runs the common frame of the cooking overlays, into which each recipe puts its own
 * table and tools. create makes the root object, hooks the cleanup onto its destruction, lays the
 * layers, buttons and touch catcher, and then calls the recipe's build. The buttons share one
 * pressed flag kept on the interface layer. Button bounces, wiggles and later() hold the root
 * weakly and test its items, so they do nothing once the overlay is closed. success plays the
 * ending and starts the timer that closes the overlay.
 */
#include "game/activities/cooking_frame.hpp"

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/widget/push_button.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;
namespace sc = platform::scene;

namespace {
const std::string kCookingDir = "images/home/baking_scene/";
const std::string kCookingUi = "images/interface/";
}  // namespace

// Gives the pattern laid over a table picture. It covers variants 1 to 17 without a gap, and
// kitchen_table_variant relies on the empty result for anything else to tell a valid number from a
// bad one.
std::optional<ClothRow> table_cloth(int variant) {
  using B = pd::BlendMode;
  if (variant >= 1 && variant <= 5) return ClothRow{"bk_table_pattern_lines", B::Screen, 1, {}};
  if (variant >= 6 && variant <= 8) return ClothRow{"bk_table_pattern_spots", B::Normal, 1, {}};
  if (variant >= 14 && variant <= 15) return ClothRow{"bk_table_pattern_sparkles", B::Normal, 1, {}};
  switch (variant) {
    case 9: return ClothRow{"bk_table_pattern_paws", B::Normal, 1, {}};
    case 10: return ClothRow{"bk_table_pattern_stars", B::Normal, 1, {}};
    case 11: return ClothRow{"bk_table_pattern_red_str", B::Normal, 0.8f, {}};
    case 12: return ClothRow{"bk_table_pattern_white_str", B::Normal, 1, {}};
    case 13: return ClothRow{"bk_table_pattern_stars2", B::Normal, 1, {}};
    case 16: return ClothRow{"bk_table_pattern_blue_str", B::Normal, 1, {}};
    case 17: return ClothRow{"bk_table_pattern_spots", B::Normal, 1, pd::Color{46 / 255.f, 236 / 255.f, 1, 1}};
    default: return std::nullopt;
  }
}

// Reads rooms.kitchen.table from the saved record, testing each level because indexing a const
// Json by an absent key is not allowed. An absent or null table quietly gives 1; a value such as
// 18 or "red" also gives 1, with a debug line.
int kitchen_table_variant(const Json& record) {
  const Json* v = nullptr;
  if (record.is_object() && record.contains("rooms") && record["rooms"].is_object()) {
    const Json& rooms = record["rooms"];
    if (rooms.contains("kitchen") && rooms["kitchen"].is_object() && rooms["kitchen"].contains("table"))
      v = &rooms["kitchen"]["table"];
  }
  if (!v || v->is_null()) return 1;
  if (v->is_number_integer() && table_cloth(v->get<int>())) return v->get<int>();
  display_host::debug("BAKING_SCENE", "kitchen table " + v->dump() + " has no cloth; table 1 is laid");
  return 1;
}

void apply_bitmap_mask(pd::Node& group, const std::string& base, std::optional<float> x_offset) {
  utils::ThumbMaskOptions o;
  o.offset_x = x_offset.value_or(0);
  // shared_from_this needs a group that a shared pointer already owns, so a node built on the
  // stack cannot be passed in.
  utils::set_thumb_mask(group.shared_from_this(), base, o);
}

// Distance of the controls from the screen's sides, at least 10. The device offset counts only
// when it exceeds 10 and the screen is wider than 480: an offset of 44 gives 44 at a width of 568,
// but 10 at a width of 480.
float side_inset() {
  const double offset = utils::get_safe_offset();
  return offset > 10 && pd::stage().metrics().actualContentWidth > 480 ? static_cast<float>(offset) : 10.f;
}

// Shorthand for a transition. An empty easing string leaves the default easing in place, but a
// null pointer would be dereferenced. An empty done sets no completion callback.
platform::anim::TransitionParams move(double ms, std::vector<std::pair<std::string, double>> props,
                                      const char* easing, std::function<void()> done, double delay) {
  platform::anim::TransitionParams t;
  t.time = ms;
  t.delay = delay;
  t.props = std::move(props);
  if (*easing) t.easing = easing;
  if (done) t.on_complete = [done](const auto&) { done(); };
  return t;
}

CookingScene::CookingScene(std::string header) : header_(std::move(header)) {}

// The scene manager destroys a scene before it lets it go; one still held
// at exit is left alone, as the platform's registries may be gone by then.
CookingScene::~CookingScene() = default;

// The flag lives in the interface layer's fields, so it goes away with the layer; without a layer
// nothing counts as pressed.
bool CookingScene::is_pressed() const {
  return interface_ && interface_->fields.value("isPressed", false);
}

void CookingScene::set_pressed(bool on) {
  if (interface_) interface_->fields["isPressed"] = on;
}

bool CookingScene::alive() const { return obj_ && obj_->items.has_value(); }

void CookingScene::debug(const std::string& message) const { display_host::debug(header_, message); }

void CookingScene::stop_channel(std::optional<int>& channel, double fade_ms) {
  if (!channel) return;
  if (fade_ms > 0) platform::audio::fade_out(*channel, fade_ms);
  else platform::audio::stop(*channel);
  // Forgetting the number makes a second call harmless: it cannot silence another sound that has
  // since been given the same channel.
  channel.reset();
}

void CookingScene::create(const Json&) {
  if (obj_) obj_->destroy();
  obj_ = lib_object::new_object();
  obj_->name = name + "_object";
  view->insert(obj_);
  std::weak_ptr<lib_object::DisplayObject> weak = obj_;
  // The object stores this hook itself, so it is captured weakly. If the object is already going
  // away by release of its last pointer, the lock fails and the scene is not touched.
  obj_->on_destroy = [this, weak](lib_object::DisplayObject&) {
    if (!weak.lock()) return;
    on_destroy();
    // Walks over a copy, because remove_effect erases from effects_ while the loop runs.
    for (const auto& stem : std::vector<std::string>(effects_)) remove_effect(stem);
  };
  is_busy = false;
  // The recipe's build may use the layers and buttons, so the frame has to be there first.
  build_frame();
  build();
  // Developer panels draw above the table, not under it on the hidden HUD.
  home_lib_interface::set_dbg_interface_handle(interface_);
}

void CookingScene::show(const std::string& phase, const Json&) {
  if (phase == "did") utils::logScreen(sc::current_name());
}

void CookingScene::hide(const std::string& phase) {
  if (phase == "did") sc::remove_scene(name);
}

void CookingScene::destroy() {
  home_lib_interface::clear_dbg_interface_handle(interface_.get());
  // The hook runs inside this call, while the layer and button pointers below are still set; they
  // are cleared afterwards.
  if (obj_) obj_->destroy();
  obj_.reset();
  back_ = front_ = interface_ = home_button_ = arrow_button_ = status_bar_ = status_fill_ = nullptr;
}

NodePtr CookingScene::image(pd::Node* parent, const std::string& file, float w, float h, float x, float y) {
  auto img = pd::new_image(parent, file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

void CookingScene::build_frame() {
  back_ = obj_->add_layer("back");
  front_ = obj_->add_layer("front");
  interface_ = obj_->add_layer("interface");
  const auto& m = pd::stage().metrics();
  const float cx = m.contentWidth / 2;
  // The overlay is modal: touches that reach no tool stop at the table.
  auto catcher = pd::new_rect(back_.get(), cx, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  catcher->name = "cooking_touch_catcher";
  catcher->alpha = 0;
  // At alpha 0 the rectangle would not be hit by touches; this flag keeps it catching them while
  // it stays invisible.
  catcher->isHitTestable = true;
  catcher->add_touch_listener([](const pd::TouchEvent&) { return true; });

  auto bar = image(interface_.get(), kCookingDir + "ui_status_bg.png", m.actualContentWidth, kTopBarHeight, cx, m.screenOriginY);
  bar->anchorY = 0;
  bar->blend = pd::BlendMode::Multiply;
  bar->name = "cooking_top_bar";

  const float inset = side_inset();
  auto home = platform::widget::new_push_button(interface_.get(), kCookingUi + "ui_button_home.png",
                                                kCookingUi + "ui_button_home_touch.png", 40, 40);
  home->name = "cooking_home";
  home->x = m.screenOriginX + inset + 20;
  home->y = m.screenOriginY + 24;
  // The first press sets the shared flag, which blocks the arrow as well. The flag stays set here,
  // since the end of the bounce closes the overlay.
  home->on_release = [this](const Json&, const NodePtr& b) {
    if (is_pressed()) {
      debug("home button ignored: a press is under way");
      return true;
    }
    set_pressed(true);
    play("button_sound");
    // Once the overlay has closed (its success timer or the back key) the bounce's end closes nothing: a late
    // cancel would take from the room the meal it has just been given.
    std::weak_ptr<lib_object::DisplayObject> weak = obj_;
    press_bounce(b, [weak] {
      if (auto o = weak.lock(); o && o->items) home_lib_interface::show_cooking_scene(false, false);
    });
    return true;
  };
  home_button_ = home;

  auto arrow = platform::widget::new_push_button(interface_.get(), kCookingUi + "ui_arrow.png", kCookingUi + "ui_arrow_touch.png",
                                                 60, 50);
  arrow->name = "cooking_arrow";
  arrow->x = m.screenOriginX + m.actualContentWidth - inset - 34;
  arrow->y = m.screenOriginY + m.actualContentHeight - 32;
  arrow->isVisible = false;
  // The press leaves the shared flag set when next_step is called. The frame itself clears it only
  // in build_frame, so a recipe that goes on to another step must clear it, or both buttons stay
  // dead.
  arrow->on_release = [this](const Json&, const NodePtr& b) {
    if (is_pressed() || !b->isVisible) return true;
    set_pressed(true);
    play("button_sound");
    std::weak_ptr<lib_object::DisplayObject> weak = obj_;
    press_bounce(b, [this, weak] {
      if (auto o = weak.lock(); o && o->items) next_step();
    });
    return true;
  };
  arrow_button_ = arrow;
  (*obj_->items)["home_button"] = home;
  (*obj_->items)["arrow_button"] = arrow;
  set_pressed(false);
  if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
}

// Lays the table chosen in the player's kitchen, then its pattern above it with the row's own
// blend, strength and tint. Variant 3, for example, is bk_table3_gr.png under the lines pattern in
// Screen blend.
void CookingScene::lay_kitchen_table() {
  const auto& m = pd::stage().metrics();
  const int variant = kitchen_table_variant(lib_stats::store().data);
  const std::string dir = kCookingDir + "bk_tables/";
  auto table = image(back_.get(), dir + "bk_table" + std::to_string(variant) + "_gr.png", m.actualContentWidth,
                     m.actualContentHeight, m.contentWidth / 2, m.contentHeight / 2);
  table->name = "cooking_table";
  if (auto row = table_cloth(variant)) {
    auto cloth = image(back_.get(), dir + row->pattern + ".png", m.actualContentWidth, m.actualContentHeight,
                       m.contentWidth / 2, m.contentHeight / 2);
    cloth->name = "cooking_cloth";
    cloth->blend = row->blend;
    cloth->alpha = row->alpha;
    if (row->tint) cloth->tint = *row->tint;
  }
}

// The three steps take 80 + 100 + 80 = 260 ms before done runs. It makes no test of its own, so
// done must check whether the overlay is still there.
void CookingScene::press_bounce(const NodePtr& node, std::function<void()> done) {
  ui_effects::BounceParams b;
  b.times = {80, 100, 80};
  b.scales = {0.9, 1.05, 1};
  b.callback = std::move(done);
  ui_effects::bounce(node, std::move(b));
}

void CookingScene::wiggle(const NodePtr& node, std::function<void()> done) {
  ui_effects::BounceParams b;
  b.name = "wiggle";
  b.times = {100, 80, 100, 80};
  b.scales = {1.05, 1, 1.05, 1};
  std::weak_ptr<lib_object::DisplayObject> weak = obj_;
  // Unlike press_bounce, this tests the overlay itself, and done may be left empty.
  b.callback = [weak, done] {
    if (auto o = weak.lock(); o && o->items && done) done();
  };
  ui_effects::bounce(node, std::move(b));
}

void CookingScene::show_arrow(bool show) {
  if (!arrow_button_) return;
  if (!show) {
    arrow_button_->isVisible = false;
    return;
  }
  arrow_button_->xScale = arrow_button_->yScale = 0.001f;
  ui_effects::BounceParams b;
  b.times = {150, 115, 100, 100};
  b.scales = {1.15, 1, 1.1, 1};
  ui_effects::bounce(arrow_button_, std::move(b));
}

// Builds the bar on the first show and reuses it afterwards; hiding a bar that was never shown
// does nothing.
void CookingScene::init_progress_bar(bool show) {
  const auto& m = pd::stage().metrics();
  if (!status_bar_) {
    if (!show) return;
    status_bar_ = obj_->add_group("status_bar", "interface");
    status_bar_->name = "status_bar";
    status_bar_->x = m.contentWidth / 2;
    status_bar_->y = m.screenOriginY + 22;
    image(status_bar_.get(), kCookingUi + "ui_status_pb_bg_shadow.png", 104, 16, 0, 2);
    image(status_bar_.get(), kCookingUi + "ui_status_pb_bg.png", 100, 14);
    image(status_bar_.get(), kCookingUi + "ui_status_pb_empty.png", 92, 8);
    auto clip = obj_->add_group("status_fill_group", "interface");
    // The clip group is created in the interface layer and then moved into the bar, so the fill
    // and its mask grow and shrink with it.
    status_bar_->insert(clip);
    apply_bitmap_mask(*clip, kCookingUi + "mask_ui_status_pb");
    // Anchored at its left end, the 92 point fill starts at -46 and grows to the right: at half
    // progress it reaches from -46 to 0, the middle of the bar.
    status_fill_ = image(clip.get(), kCookingUi + "ui_status_pb_fill.png", 92, 8, -46, 0);
    status_fill_->anchorX = 0;
    status_fill_->name = "status_fill";
    status_fill_->xScale = 0.0001f;
  }
  ui_effects::BounceParams b;
  if (show) {
    status_bar_->xScale = status_bar_->yScale = 0;
    b.times = {300, 120, 80, 80};
    b.scales_x = {0.0001, 1.85, 1.7, 1.75};
    b.scales_y = {0.0001, 1.6, 0.45, 1.5};
  } else {
    b.times = {80, 120};
    b.scales_x = {1.9, 0.0001};
    b.scales_y = {1.65, 0.0001};
    std::weak_ptr<pd::Node> bar = status_bar_;
    b.callback = [bar] {
      if (auto s = bar.lock()) s->isVisible = false;
    };
  }
  ui_effects::bounce(status_bar_, std::move(b));
}

void CookingScene::set_status_progress(double p) {
  // Progress is held between 0.0001 and 1, so 1.2 shows a full bar. Before the bar has been built
  // the call does nothing.
  if (status_fill_) status_fill_->xScale = static_cast<float>(std::clamp(p, 0.0001, 1.0));
}

// Ends a recipe: sound, particles after the given delay, the caller's between step, the event, and
// 2750 ms later the closing of the overlay. The closing call passes true as its second argument
// where the home button passes false.
void CookingScene::success(float x, float y, double delay, const std::function<void()>& between) {
  play("healthy");
  if (auto e = effect("Success")) {
    e->x = x;
    e->y = y;
    // The particle type is taken off before it is attached with this delay, so a repeated call
    // does not leave it attached twice.
    e->detach("SuccessParticles");
    e->attach("SuccessParticles", 150, 300, delay);
    e->start();
  }
  if (between) between();
  platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "cooking_minigame"}});
  obj_->add_timer("remove_overlay_delay", 2750, [](platform::anim::TimerEvent&) {
    home_lib_interface::show_cooking_scene(false, true);
  });
}

// Registers a particle type and an emitter under names made from the stem, replacing an earlier
// pair of that name. It returns null if either cannot be made, and the stem is noted only on
// success. Without a parent the emitter goes to the front layer.
pp::EmitterPtr CookingScene::add_effect(const std::string& stem, pp::TypeSettings look, float rate, double length_ms,
                                        double delay_ms, bool repeats, pd::Node* parent) {
  remove_effect(stem);
  if (!pp::create_type(stem + "Particles", std::move(look))) return nullptr;
  auto e = pp::create_emitter(stem + "Emmiter", 0, 0, 0, false, repeats);
  if (!e) return nullptr;
  e->name = stem + "Emmiter";
  (parent ? parent : front_.get())->insert(e);
  e->attach(stem + "Particles", rate, length_ms, delay_ms);
  effects_.push_back(stem);
  return e;
}

pp::EmitterPtr CookingScene::effect(const std::string& stem) const {
  // Emitters are found by name in a common registry, so the scene's own list is asked first; an
  // emitter of the same name made elsewhere is not handed out.
  if (std::find(effects_.begin(), effects_.end(), stem) == effects_.end()) return nullptr;
  return pp::find_emitter(stem + "Emmiter");
}

// The emitter is stopped and emptied before its type is deleted, so no live particle is left using
// the type. The stem must not be a reference into effects_, since the last line shifts that list's
// elements.
void CookingScene::remove_effect(const std::string& stem) {
  if (auto e = pp::find_emitter(stem + "Emmiter")) {
    e->stop();
    e->clear();
    pp::delete_emitter(stem + "Emmiter");
  }
  if (pp::find_type(stem + "Particles")) pp::delete_type(stem + "Particles");
  effects_.erase(std::remove(effects_.begin(), effects_.end(), stem), effects_.end());
}

// A stem this scene has not added is passed over without complaint, so recipes need not check
// first.
void CookingScene::start_effect(const std::string& stem, float x, float y) {
  if (auto e = effect(stem)) {
    e->x = x;
    e->y = y;
    e->start();
  }
}

void CookingScene::stop_effect(const std::string& stem) {
  if (auto e = effect(stem)) e->stop();
}

void CookingScene::add_success_effect() {
  pp::TypeSettings s;
  s.images = {kCookingUi + "ui_particle_blink.png"};
  s.imageWidth = s.imageHeight = 16;
  s.additive = true;
  s.velocityStart = 10;  // 130 +-120 points a second
  s.velocityVariation = 240;
  s.directionVariation = 360;
  s.scaleStart = 0.3f;
  s.scaleVariation = 0.6f;
  s.scaleInSpeed = 1.5f;
  s.scaleMax = 3;
  s.fadeOutDelay = 600;
  s.fadeOutSpeed = -0.6f;
  s.lifeTime = 2500;
  // Goes to the interface layer rather than the default front layer, so the sparks fly over the
  // tools.
  auto e = add_effect("Success", s, 150, 300, 0, false, interface_.get());
  if (e) e->detach("SuccessParticles");  // attached with the scene's delay when it fires
}

// Once the overlay is closed the request is dropped, so its done callback does not run either.
void CookingScene::animate(const std::string& name, const NodePtr& node, platform::anim::TransitionParams params) {
  if (alive()) obj_->add_transition(name, node, std::move(params));
}

// Runs fn after ms unless the overlay closes first. It is tested twice, when the timer is set and
// when it fires, so fn may use the scene's members without a check of its own.
void CookingScene::later(const std::string& name, double ms, std::function<void()> fn) {
  if (!alive()) return;
  std::weak_ptr<lib_object::DisplayObject> weak = obj_;
  obj_->add_timer(name, ms, [weak, fn](platform::anim::TimerEvent&) {
    if (auto o = weak.lock(); o && o->items) fn();
  });
}

}  // namespace activities
