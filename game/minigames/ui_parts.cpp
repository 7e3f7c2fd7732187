/*
 * Small building blocks that minigame scenes share: texts of the current language, sound calls,
 * boxes, labels and buttons, the game-over ad and a balloon burst. The builders return a named
 * node, already placed in the parent if one was given, and set_box_height and set_pressed later
 * change such nodes by finding out their real type. Sound, language and clock helpers fall back to
 * a harmless default when their global is not set up. The ad helper works through timers on its
 * owner and the interstitialClose event.
 */
#include "game/minigames/ui_parts.hpp"

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/display/host.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_parts {

namespace display = platform::display;

// Falls back to the key itself, so a missing translation shows up on screen as its key rather than
// as a blank.
std::string text(const std::string& key) {
  const Json& lang = globals().curr_lang;
  if (lang.is_object()) {
    auto it = lang.find(key);
    if (it != lang.end() && it->is_object() && it->contains("text") && (*it)["text"].is_string())
      return (*it)["text"].get<std::string>();
  }
  return key;
}

// The lists are objects keyed by the number as text, so index 3 looks up "3". Unlike text, a
// missing entry gives nullopt, which lets the caller tell it from a real text.
std::optional<std::string> list_text(const std::string& list, int index) {
  const Json& lang = globals().curr_lang;
  if (!lang.is_object() || !lang.contains(list) || !lang[list].is_object()) return std::nullopt;
  const Json& l = lang[list];
  auto it = l.find(std::to_string(index));
  if (it == l.end() || !it->is_object() || !it->contains("text") || !(*it)["text"].is_string()) return std::nullopt;
  return (*it)["text"].get<std::string>();
}

// Some texts carry their own font size in the language table; `otherwise` is used when there is
// none or it is no number.
float text_size(const std::string& key, float otherwise) {
  const Json& lang = globals().curr_lang;
  if (lang.is_object() && lang.contains(key) && lang[key].is_object() && lang[key].contains("size") &&
      lang[key]["size"].is_number())
    return lang[key]["size"].get<float>();
  return otherwise;
}

std::string font() { return display_host::font_name(); }

// Milliseconds from the game's clock, or 0 as long as no clock is set.
double now() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

std::optional<int> sound(const std::string& id, std::optional<int> loops, std::optional<double> volume) {
  // play_sound takes the volume before the loops, the other way round from this function.
  if (auto* s = sounds::manager()) return s->play_sound(id, volume, loops);
  return std::nullopt;
}

// Without the main interface there is no gate to ask, so the restart runs at once. Otherwise `go`
// is handed to the check, and whether and when it runs is decided there.
void restart_through_gate(std::function<void()> go, const std::shared_ptr<lib_object::DisplayObject>& owner) {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) {
    if (go) go();
    return;
  }
  // Set before the check is called, so the interface is already in minigame mode while the check
  // runs.
  hud->minigame_mode = true;
  home_lib_interface::check_can_play_minigame(std::move(go), false, "", owner, "minigame");
}

void button_sound() {
  if (auto* s = sounds::manager()) s->buttonSound();
}

void music(const std::string& id, std::optional<double> fade_in) {
  // An empty id is passed on as no track at all, not as a track with an empty name.
  if (auto* s = sounds::manager()) s->bgMusic(id.empty() ? std::nullopt : std::optional<std::string>(id), fade_in);
}

NodePtr new_box(display::Node* parent, float w, float h, const std::string& name) {
  auto box = display::new_rounded_rect(parent, 0, 0, w, h, 12);
  box->name = name;
  box->fill = display::Paint::solid({1, 0.97f, 0.9f, 1});
  box->strokeWidth = 2;
  box->strokeColor = {0.45f, 0.3f, 0.2f, 1};
  box->fields["panel"] = true;  // the labels set on it keep inside it (the report says which panel)
  return box;
}

NodePtr new_round_box(display::Node* parent, float w, float h, const std::string& name) {
  return new_bg_box(parent, "round", w, h, name);
}

// The box factory takes no parent, so the box is inserted here. With a null parent it stays loose,
// and the returned pointer is what keeps it alive.
NodePtr new_bg_box(display::Node* parent, const std::string& def_id, float w, float h, const std::string& name) {
  home_lib_interface::BgBoxParams p;
  p.def_id = def_id;
  p.width = w;
  p.height = h;
  auto box = home_lib_interface::new_ui_bg_box(p);
  box->name = name;
  if (parent) parent->insert(box);
  return box;
}

// Works on boxes from new_bg_box and new_round_box; a null node or another kind, such as one from
// new_box, is left as it is.
void set_box_height(const NodePtr& node, float h) {
  auto box = std::dynamic_pointer_cast<home_lib_interface::UiBgBox>(node);
  if (!box) return;
  // The height is held twice, in the member and in the field table, and both must agree.
  // reposition comes last so that it works with the new value.
  box->box_height = h;
  box->fields["box_height"] = h;
  box->reposition();
}

NodePtr new_toggle(display::Node* parent, const std::string& normal, const std::string& pressed, float w, float h,
                   const std::string& name) {
  home_lib_interface::ToggleOptions o;
  o.unactive_name = normal;
  o.active_name = pressed;
  o.width = w;
  o.height = h;
  // The button is built with its own touch handling off; its look is changed from outside through
  // set_pressed.
  o.touch = false;
  auto b = home_lib_interface::new_toggle_button(o);
  b->name = name;
  b->fields["width"] = w;
  if (parent) parent->insert(b);
  return b;
}

std::shared_ptr<platform::bmfont::BitmapText> new_label(display::Node* parent, const std::string& s, float x, float y,
                                                       float size, const std::string& name) {
  auto t = platform::bmfont::new_bitmap_text(parent, s, x, y, font(), size);
  t->name = name;
  t->tint = {0.35f, 0.18f, 0.12f, 1};
  return t;
}

// The order of the children matters: normal is child 0 and pressed is child 1, which is what
// set_pressed relies on. With an empty `pressed` there is one child, and set_pressed leaves the
// button alone.
NodePtr new_image_button(display::Node* parent, const std::string& normal, const std::string& pressed, float w,
                         float h, const std::string& name) {
  auto g = display::new_group(parent);
  g->name = name;
  auto n = display::new_image(g.get(), normal, w, h);
  n->name = name + "_normal";
  if (!pressed.empty()) {
    auto p = display::new_image(g.get(), pressed, w, h);
    p->name = name + "_pressed";
    p->isVisible = false;
  }
  g->fields["width"] = w;
  return g;
}

// Picks the mask file that fits the screen's image suffix: base "a" becomes "a-hd.png" on an "-hd"
// screen and "a.png" on others. If the file does not exist it returns false and the node keeps the
// mask it had.
bool set_ui_mask(platform::display::Node& node, const std::string& base) {
  namespace display = platform::display;
  const bool hd = std::string(display::stage().metrics().image_suffix()) == "-hd";
  const std::string file = std::string(kUiFolder) + base + (hd ? "-hd.png" : ".png");
  if (!display::texture_file_exists(file)) return false;
  auto tex = display::load_texture(file);
  node.set_mask(tex);
  // A texture read from an "-hd" file already counts two pixels a point;
  // only one that did not say so is halved here.
  const bool halve = hd && tex && tex->pixel_scale == 1;
  // A mask 200 pixels wide from an "-hd" file that still counts one pixel a point is scaled by 0.5
  // and covers 100 points. Both axes are set each time, so a scale left from an earlier mask does
  // not linger.
  if (auto* mp = node.mask_props()) mp->xScale = mp->yScale = halve ? 0.5f : 1.0f;
  return true;
}

// Toggles and price tags switch their own look, so they are tried first; swapping the first two
// children is for the plain image buttons. A null button falls through both casts and is ignored.
void set_pressed(const NodePtr& button, bool pressed) {
  if (auto toggle = std::dynamic_pointer_cast<home_lib_interface::ToggleButton>(button)) return toggle->activate(pressed);
  if (auto tag = std::dynamic_pointer_cast<home_lib_interface::PriceTag>(button)) return tag->activate(pressed);
  if (!button || button->num_children() < 2) return;
  button->children()[0]->isVisible = !pressed;
  button->children()[1]->isVisible = pressed;
}

void bounce(const NodePtr& node, std::vector<double> times, std::vector<double> scales, double flip,
            std::function<void()> done) {
  ui_effects::BounceParams p;
  p.times = std::move(times);
  p.scales = std::move(scales);
  p.flipped = flip;
  p.callback = std::move(done);
  ui_effects::bounce(node, std::move(p));
}

// Decides whether an ad follows the game over. If none will, it sends interstitialClose at once,
// so listeners go on as if an ad had closed, and show_buttons is not called. Otherwise the buttons
// are hidden, the ad is requested after 1 second, and a second timer shows the buttons at 6
// seconds, which is 5 seconds after the request.
void game_over_interstitial(lib_object::DisplayObject& owner, const std::string& scene_name,
                            std::function<void(bool show)> show_buttons) {
  if (!lib_ads::check_will_show_interstitial("minigame_game_over_interstitial")) {
    platform::input::bus().dispatch("interstitialClose", Json::object());
    return;
  }
  show_buttons(false);
  // The timers belong to the owner, so a shared pointer in their callbacks could keep it alive
  // through itself. The weak one lets it go, and a timer that still fires then does nothing.
  std::weak_ptr<display::Node> w = owner.shared_from_this();
  owner.add_timer("show_interstitial", 1000, [w, scene_name](platform::anim::TimerEvent&) {
    if (!w.lock()) return;
    lib_ads::show_interstitial("minigame_game_over_interstitial");
    utils::logEvent("minigames_ads", {{"kind", "interstitial"},
                                      {"location", "game_over"},
                                      {"scene_name", {{"value", scene_name}, {"kind", "string"}}}});
  });
  // The safety net counts from the decision, not from the request: an
  // interstitial that never reports its close leaves the buttons hidden 6 s.
  owner.add_timer("show_game_over_buttons", 6000, [w, show_buttons](platform::anim::TimerEvent&) {
    if (!w.lock()) return;
    show_buttons(true);
    utils::logEvent("interstitial_failed_buttons_timer", {{"failed", true}});
  });
  // With ads off nothing will close: the buttons come back at once (the
  // request above still goes out).
  if (!settings::flag("showAds")) platform::input::bus().dispatch("interstitialClose", Json::object());
}

// Sets up one burst of balloon scraps at x, y; the weight, fade-in, rate and duration come from
// the caller, the rest is fixed here.
void init_balloon_pop(display::Node* parent, float x, float y, const BalloonPop& o) {
  namespace particles = platform::particles;
  const std::string folder = "images/minigames/recycle/";
  // The emitter and type names are fixed, so the ones from an earlier burst are removed before new
  // ones are made under the same names. A new burst therefore replaces the previous one.
  particles::delete_emitter("BalloonPopEmmiter");
  particles::delete_type("BalloonPop");
  particles::TypeSettings t;
  t.images = {folder + "balloon1_particle1.png", folder + "balloon1_particle2.png", folder + "balloon1_particle3.png"};
  t.imageWidth = 6;
  t.imageHeight = 14;
  t.velocityStart = 130;
  t.velocityVariation = 70;
  t.directionVariation = 360;
  t.weight = o.weight;
  t.rotationVariation = 360;
  t.rotationChange = 240;
  t.scaleStart = 0.7f;
  t.scaleVariation = 0.3f;
  t.scaleInSpeed = 0.25f;
  t.fadeInSpeed = o.fade_in;
  t.fadeOutSpeed = -5;
  t.fadeOutDelay = 150;
  t.lifeTime = 500;
  t.killOutsideScreen = false;
  t.emissionShape = particles::Shape::Disc;
  t.emissionRadius = 10;
  particles::create_type("BalloonPop", std::move(t));
  auto em = particles::create_emitter("BalloonPopEmmiter", x, y, 0, false, false);
  // Without an emitter there is no burst, but the type stays registered until the next call
  // removes it.
  if (!em) return;
  if (parent) parent->insert(em);
  // The type must have been created by now, since attach refers to it by name.
  em->attach("BalloonPop", o.rate, o.duration);
}

}  // namespace minigame_parts
