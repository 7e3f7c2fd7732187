// Outfits, close-up skins and attachment hooks; tool cup, candle, progress bar.
#include "game/character/spa_items.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/display/ui_effects.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/effects/effects.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace spa_items {

namespace display = platform::display;
namespace anim = platform::anim;
using display::Node;

namespace {

void debug(const std::string& m) { platform::log::debug("spa_items", m); }

// A whole-number id of the player's own pet, or nullopt.
std::optional<int> own_id(const char* key) {
  Json v = lib_stats::get_character_data(key, true);
  if (v.is_number_integer()) return v.get<int>();
  // Whole numbers may be stored as floating-point values: 88.0 gives 88, while 88.5, a string or
  // null ends as nullopt.
  if (v.is_number()) {
    double d = v.get<double>();
    if (std::floor(d) == d) return static_cast<int>(d);
  }
  return std::nullopt;
}

// Both ends count as inside, and an empty id is out of range, so callers need no separate check
// for an unset item.
bool in_range(std::optional<int> v, int lo, int hi) { return v && *v >= lo && *v <= hi; }

// Robe, turban and shoes of the towel set the pet should wear.
struct Towels {
  int robe, turban, shoes;
};

// The three towel sets sit at fixed distances: the turban is the robe minus 25, the shoes the robe
// minus 16. A towel robe decides the set first, then a towel turban, else the first set is used.
// With a robe, a towel turban or towel shoes already worn are kept even from another set: robe 89,
// hat 10, shoes 74 gives 89, 64, 74. Without a robe the shoes worn are not considered: hat 64 with
// shoes 74 gives 89, 64, 73.
Towels towel_set() {
  auto robe = own_id("clothes"), hat = own_id("hat"), shoes = own_id("shoes");
  const bool own_shoes = in_range(shoes, 72, 74);
  if (in_range(robe, 88, 90)) {
    int turban = in_range(hat, 63, 65) ? *hat : *robe - 25;
    return {*robe, turban, own_shoes ? *shoes : *robe - 16};
  }
  if (in_range(hat, 63, 65)) return {*hat + 25, *hat, *hat + 9};
  return {88, 63, 72};
}

// Maps item ids 88 to 90 onto the skins towel1 to towel3; the turbans below do the same from 63,
// so robe 89 and turban 64 both belong to number 2. An id outside the range falls back to the
// first skin.
std::string robe_skin(int robe) { return in_range(robe, 88, 90) ? "towel" + std::to_string(robe - 87) : "towel1"; }
std::string turban_skin(int turban) {
  return in_range(turban, 63, 65) ? "towel" + std::to_string(turban - 62) + "_hat" : "towel1_hat";
}

// Fills in just the first "%s"; a format without one comes back unchanged.
std::string with_id(const std::string& format, const std::string& id) {
  std::string out = format;
  auto at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, id);
  return out;
}

// Twelve fixed names, nine eye pictures, ten snouts and one more snout make 32. The eleventh snout
// stands outside the loop because its name has no "d_" prefix. The names must match the skeleton's
// attachment names exactly, since set_attachment_effect compares whole strings.
std::vector<std::string> effect_formats() {
  std::vector<std::string> f = {"c%s/d_head",          "c%s/d_head_open",      "cat_body/c%s/body", "cat_body/c%s/arm1",
                                "cat_body/c%s/arm2",   "cat_body/c%s/leg",     "cat_body/c%s/tail1", "c%s/ear_left",
                                "c%s/ear_right",       "c%s/d_eyebrow_left",   "c%s/d_eyebrow_right",
                                "c%s/d_eyes_open_mouth"};
  for (int i = 1; i <= 9; ++i) f.push_back("c%s/d_eyes" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) f.push_back("c%s/d_snout" + std::to_string(i));
  f.push_back("c%s/snout11");
  return f;
}

// An empty easing leaves the default of TransitionParams in place instead of overwriting it with
// an empty name.
anim::TransitionParams to(std::vector<std::pair<std::string, double>> props, double time, const char* easing = "") {
  anim::TransitionParams p;
  p.time = time;
  if (*easing) p.easing = easing;
  p.props = std::move(props);
  return p;
}

NodePtr image(Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0) {
  auto img = display::new_image(parent, file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

}  // namespace

bool attachment_effects_on() {
  // A missing constant or one that is not a boolean counts as off, so a stored 1 or "true" does
  // not switch the effects on.
  const Json* v = constants::get("allow_attachment_effects");
  return v && v->is_boolean() && v->get<bool>();
}

// --- Outfits and close-up skins ------------------------------------------

Json get_spa_clothes(const std::string& kind) {
  // Both answers come from the same towel set, so the walking pet and the close-up head match. A
  // kind other than "dentist" gives the outfit record.
  Towels t = towel_set();
  if (kind == "dentist") return Json::array({robe_skin(t.robe), turban_skin(t.turban)});
  return {{"clothes", t.robe}, {"hat", t.turban}, {"shoes", t.shoes}, {"keep_always_on", true},
          {"always_on_categories", Json::array({"hats"})}};
}

namespace {

// Walks the whole tree below the node depth first, since a pet may sit at any depth, and clears
// the flag on the characters it finds. The nodes themselves stay where they are.
void demote_main_pets(Node& n) {
  if (auto* c = dynamic_cast<lib_character::Character*>(&n)) c->is_main = false;
  for (const auto& child : n.children())
    if (child) demote_main_pets(*child);
}

}  // namespace

std::shared_ptr<lib_character::Character> new_towel_pet(const NodePtr& speech_group,
                                                        std::function<Json()> pickup_callback) {
  // Must come before new_character: a walk made afterwards could meet the new pet on the stage and
  // take its flag away too.
  demote_main_pets(display::stage().root());
  lib_character::Params pp;
  pp.char_touch = true;
  pp.char_flip = true;
  pp.animation_file = "spa";
  pp.is_dirty = false;
  pp.cant_talk = true;
  pp.custom_clothes = get_spa_clothes();
  pp.prevent_on_categories_def = Json::array({"blush", "earrings"});
  pp.speech_group = speech_group;
  pp.pickup_callback = std::move(pickup_callback);
  return lib_character::new_character(pp);
}

Json get_hospital_clothes() {
  return {{"clothes", 105}, {"hat", 70}, {"shoes", 43}, {"keep_always_on", true},
          {"always_on_categories", Json::array({"clothes", "hats"})}};
}

// Mended: a new game's record names no fur or eye colour yet; the close-up wears the first ones instead of none.
int own_fur_color() { return own_id("color").value_or(1); }

// Builds the list afresh from the pet's record. With colour 3, no eye colour, eyelashes 2 and robe
// 89 with no towel turban it gives c3, pupils1, c_no_tint, eyelashes2, towel2, towel2_hat. An
// eyelash id of 0 means none and adds no skin.
std::vector<std::string> get_character_skin(const std::string&) {
  std::vector<std::string> s = {"c" + std::to_string(own_fur_color()),
                                "pupils" + std::to_string(own_id("eyes_color").value_or(1)), "c_no_tint"};
  if (auto lashes = own_id("eyelashes"); lashes && *lashes > 0) s.push_back("eyelashes" + std::to_string(*lashes));
  Json towels = get_spa_clothes("dentist");
  for (auto& n : towels) s.push_back(n.get<std::string>());
  return s;
}

std::vector<std::string> setup_effect_attachments(const Json& color) {
  if (!attachment_effects_on()) return {};
  std::string id;
  // The integer 3, the number 3.0 and the string "3" all give the id "3", so the names come out
  // the same however the colour was stored.
  if (color.is_number_integer()) id = std::to_string(color.get<long long>());
  else if (color.is_number() && std::floor(color.get<double>()) == color.get<double>())
    id = std::to_string(static_cast<long long>(color.get<double>()));
  else if (color.is_string() && !color.get<std::string>().empty()) id = color.get<std::string>();
  // Null is an ordinary "no colour" and stays silent; an empty string, a fraction such as 3.5 or
  // another type leaves a line in the log. Either way the list is empty, and no attachment then
  // matches the fur rule.
  if (id.empty()) {
    if (!color.is_null()) debug("WARNING: fur colour id of the wrong type: " + color.dump());
    return {};
  }
  std::vector<std::string> out;
  for (auto& f : effect_formats()) out.push_back(with_id(f, id));
  return out;
}

NodePtr set_attachment_effect(const NodePtr& image, const std::string& name, platform::skeleton::Skeleton& skeleton,
                              const std::vector<std::string>& fur_attachments, EyebagOptions options) {
  if (!attachment_effects_on() || !image || name.empty()) return image;
  if (std::find(fur_attachments.begin(), fur_attachments.end(), name) != fur_attachments.end()) {
    Json hue = lib_stats::get_character_data("hue_slider_value", true);
    // The hue is read once and copied into the hook, so moving the slider later does not reach a
    // picture already hooked; this function has to run again for that. A missing hue counts as 0.
    const double h = hue.is_number() ? hue.get<double>() : 0.0;
    // The tint is an effect on the picture: set again only if something took it off.
    lib_character::tint_fur(*image, h);
    skeleton.set_image_hook(image, [h](Node& n) {
      if (!n.effect() || n.effect()->name != "filter.hue") lib_character::tint_fur(n, h);
    });
  } else if (name.find("eyelashes/eyelashes") != std::string::npos) {
    Json a = lib_stats::get_character_data("eyelashes_col_1", true), b = lib_stats::get_character_data("eyelashes_col_2", true);
    lib_character::tint_eyelashes(*image, a, b);
    // The effect's name is read back after tinting, so the hook recognises whatever tint_eyelashes
    // has put on the picture and repeats the work when that is gone or replaced. The two colours
    // are copies taken now, as with the fur hue.
    const std::string effect = image->effect() ? image->effect()->name : "";
    skeleton.set_image_hook(image, [a, b, effect](Node& n) {
      if (!n.effect() || n.effect()->name != effect) lib_character::tint_eyelashes(n, a, b);
    });
  } else if (name.find("eyebags") != std::string::npos) {
    // "_l" is tested before "_r", so a name holding both counts as left. A name with neither side
    // gets no hook.
    const char* key = name.find("_l") != std::string::npos   ? "current_eyebags_alpha_left"
                      : name.find("_r") != std::string::npos ? "current_eyebags_alpha_right"
                                                             : nullptr;
    if (key && options)
      skeleton.set_image_hook(image, [key, options](Node& n) {
        // Asking for the record inside the hook, not once outside it, is what lets the owner swap
        // it while the picture lives. Without a record or a number the opacity is left alone; a
        // value of 1.4 is cut to 1.
        auto record = options();
        if (!record) return;
        if (auto v = record->get_number(key)) n.alpha = static_cast<float>(std::clamp(*v, 0.0, 1.0));
      });
  }
  return image;
}

NodePtr hide_pupils_under_shut_eyes(const NodePtr& image, const std::string& attachment_name,
                                    platform::skeleton::Skeleton& skeleton) {
  // This is a test for the start of the name: "pupils2" passes, a name with "pupils" further along
  // does not.
  if (!image || attachment_name.rfind("pupils", 0) != 0) return image;
  // The hook lives in the skeleton, so the skeleton outlives every call.
  platform::skeleton::Skeleton* head = &skeleton;
  // The skeleton writes a picture's opacity only when its slot's changes:
  // the hook keeps the slot's own to give back when the eyes open.
  auto own = std::make_shared<std::optional<float>>();
  // The saved opacity is held through a shared pointer, so it lasts between calls and copies of
  // the hook share it. Each hooked picture has its own.
  skeleton.set_image_hook(image, [head, own](Node& n) {
    // The slot is looked up on every call because its attachment changes with the animation. A
    // missing slot or an empty one counts as open eyes.
    const platform::skeleton::Slot* eyes = head->findSlot("eyes");
    if (eyes && eyes->attachment && eyes->attachmentName == "d_eyes5") {
      // While the eyes are shut, an opacity of 0 is normally this hook's own work and must not
      // replace the saved one; another value was written by the skeleton and is the new one to
      // keep. Starting at 1: save 1, set 0; next call sees 0 and keeps 1; the skeleton writes 0.5,
      // so save 0.5 and set 0; on opening, 0.5 returns. The first call saves even a 0, so a pupil
      // that was already invisible stays so.
      if (!*own || n.alpha != 0) *own = n.alpha;
      n.alpha = 0;
    } else if (*own) {
      // Runs once on opening. Clearing the saved value afterwards leaves the opacity to the
      // skeleton until the eyes shut again.
      n.alpha = **own;
      own->reset();
    }
  });
  return image;
}

lib_object_spine::Params closeup_head_params(float x, float y) {
  lib_object_spine::Params p;
  p.json_filename = "images/spa/dentist_spine/skeleton_dentist";
  p.use_spine_table = true;
  p.images_dir = "images/spa/dentist_spine/";
  p.play_event_sounds = true;
  p.autocreate = false;
  p.x = x;
  p.y = y;
  // The skins are those of the pet's record at this moment; parameters built earlier do not follow
  // a later change of clothes or colour.
  Json skins = Json::array();
  for (const auto& s : get_character_skin("dentist")) skins.push_back(s);
  p.skin = skins;
  return p;
}

// --- Tool cup --------------------------------------------------------------

const Json* tool_cup_def(const std::string& name) {
  // Built on the first call and kept until the program ends, so the pointers returned from it stay
  // valid and must not be freed.
  static const Json defs = {
      {"dentist",
       {{"folder", "images/spa/dentist_scene/"},
        {"reflection", {{"image", "cup_pink_reflect.png"}, {"width", 78}, {"height", 88}, {"x", 0}, {"y", -10}}},
        {"shadow",
         {{"image", "tool_shadow_multiply.png"}, {"width", 60}, {"height", 24}, {"x", 0}, {"y", -7}, {"blend", "multiply"}}},
        {"rear", {{"image", "cup_pink_rear.png"}, {"width", 78}, {"height", 88}}},
        {"front", {{"image", "cup_pink_front.png"}, {"width", 78}, {"height", 88}}}}},
      {"facecare",
       {{"folder", "images/spa/face_scene/"},
        {"shadow",
         {{"image", "tool_shadow_purple.png"}, {"width", 60}, {"height", 21}, {"x", 0}, {"y", -7}, {"blend", "multiply"}}},
        {"rear", {{"image", "cup_purple_rear.png"}, {"width", 78}, {"height", 88}}},
        {"front", {{"image", "cup_purple_front.png"}, {"width", 78}, {"height", 88}}}}}};
  auto it = defs.find(name);
  return it == defs.end() ? nullptr : &*it;
}

std::shared_ptr<ToolCup> new_tool_cup(const ToolCupParams& params) {
  // An object in params.def wins over the name, even an empty one, which gives a cup with layers
  // but no pictures. The default null falls through to the name.
  const Json* def = params.def.is_object() ? &params.def : tool_cup_def(params.def_name);
  if (!def) {
    debug("ERROR: unknown tool cup '" + params.def_name + "'");
    return nullptr;
  }
  auto cup = std::make_shared<ToolCup>();
  // Parked tools go into the two middle layers, between the rear wall in "back" and the front wall
  // in "front", so the cup seems to hold them.
  for (const char* l : {"shadow", "back", "middle_back", "middle_front", "front"}) cup->add_layer(l);
  const std::string folder = def->value("folder", "");
  auto part = [&](const char* key, const char* layer, float anchor_y) {
    // value() returns a copy, which the const reference keeps alive to the end of the lambda. A
    // part the definition lacks is skipped and gets no entry in items: the facecare cup has no
    // "reflection".
    const Json& d = def->value(key, Json());
    if (!d.is_object() || !d.contains("image")) return;
    auto img = image(cup->layers->at(layer).get(), folder + d.value("image", ""), d.value("width", 0.0f),
                     d.value("height", 0.0f), d.value("x", 0.0f), d.value("y", 0.0f));
    // An anchor of 1 puts a wall's bottom edge at y 0, so the cup's origin lies at its base and
    // the negative y of a park spot leads up into the cup.
    img->anchorY = anchor_y;
    if (d.contains("blend")) img->blend = display::blend_from_name(d.value("blend", "normal"));
    (*cup->items)[key] = img;
  };
  // The reflection hangs from its top; the cup's walls stand on their base.
  part("reflection", "shadow", 0);
  part("shadow", "shadow", 0.5f);
  part("rear", "back", 1);
  part("front", "front", 1);
  cup->x = params.x;
  cup->y = params.y;
  if (params.group) params.group->insert(cup);
  return cup;
}

// An object in park_coords replaces the spot of the tool's kind as a whole, it does not merge with
// it: a picker with just {x: 5} parks at (5, 0), unturned, in middle_back, not at (6, -20). A tool
// with neither coordinates nor a known kind parks at the cup's origin.
ParkSpot ToolCup::spot_for(const Node& tool) {
  ParkSpot s;
  const Json& own = tool.fields.value("park_coords", Json());
  if (own.is_object()) {
    s.x = own.value("x", 0.0f);
    s.y = own.value("y", 0.0f);
    s.rotation = own.value("r", 0.0f);
    s.layer = own.value("layer", std::string("middle_back"));
    return s;
  }
  const std::string kind = tool.fields.value("tool_kind", "");
  if (kind == "toothbrush") return {-17, -17, 0, "middle_back"};
  if (kind == "picker") return {6, -20, 7, "middle_front"};
  if (kind == "roller") return {0, -10, 7, "middle_back"};
  return s;
}

// The animated way has three stages, all named "park" so that one cancel stops whichever is
// running: a 250 ms glide to a point 45 above the spot, a 150 ms drop into the cup with a slight
// squash, and a 500 ms spring back to full height. For a picker the drop runs from y -65 to -20.
void ToolCup::park(const std::shared_ptr<lib_object::DisplayObject>& tool, bool instant) {
  if (!tool || !layers) return;
  ParkSpot s = spot_for(*tool);
  auto layer_it = layers->find(s.layer);
  // An unknown layer name falls back to middle_back, which new_tool_cup gives its cups; at()
  // throws on a cup without it.
  NodePtr layer = layer_it != layers->end() ? layer_it->second : layers->at("middle_back");
  // Mended: an instant park also stops a running glide, which would else carry the tool off its spot.
  tool->cancel_transition("park");
  if (instant) {
    layer->insert(tool);
    tool->x = s.x;
    tool->y = s.y;
    tool->rotation = s.rotation;
    tool->fields["is_parking"] = false;
    return;
  }
  // Above the spot, in the tool's present parent.
  auto above = layer->local_to_content(s.x, s.y - 45);
  display::Vec2 start{above.x, above.y};
  if (auto* p = tool->parent()) start = p->content_to_local(above.x, above.y);
  // The callbacks hold weak pointers, so a running animation does not keep the tool or the cup's
  // layer alive; if either is gone, the sequence ends there.
  std::weak_ptr<lib_object::DisplayObject> wt = tool;
  std::weak_ptr<Node> wl = layer;
  auto glide = to({{"x", start.x}, {"y", start.y}}, 250, "outSine");
  glide.on_complete = [wt, wl, s](const std::shared_ptr<anim::Animatable>&) {
    auto t = wt.lock();
    auto l = wl.lock();
    if (!t || !l) return;
    // Changing the parent only now keeps the tool out of the cup's walls until it hangs above
    // them. The position must be set again because x and y count from the new parent from here on.
    l->insert(t);
    t->x = s.x;
    t->y = s.y - 45;
    auto drop = to({{"y", s.y}, {"yScale", 0.9}}, 150, "outSine");
    drop.on_complete = [wt](const std::shared_ptr<anim::Animatable>&) {
      auto t2 = wt.lock();
      if (!t2) return;
      std::string sound = t2->fields.value("park_sound_id", "");
      lib_object::play_sound(t2, sound.empty() ? "spa_drop_item" : sound);
      t2->add_transition("park", t2, to({{"yScale", 1}}, 500, "outElastic"));
      // The tool counts as parked once it touches down, while the spring is still running.
      t2->fields["is_parking"] = false;
    };
    t->add_transition("park", t, drop);
  };
  tool->add_transition("park", tool, glide);
}

// --- Candle ----------------------------------------------------------------

namespace {

// The shadow flag also picks the picture folder: candles with a shadow come from the bath scene,
// the other from the reception. light_y and smoke_y are heights relative to the candle's base,
// negative upwards.
struct CandleDef {
  const char* id;
  bool shadow;
  const char* image;
  float w, h, light_y, smoke_y;
};

constexpr CandleDef kCandles[] = {{"reception", false, "candle.png", 21, 29, -26, -40},
                                  {"bath_1", true, "candle1.png", 35, 33, -29.5f, -45},
                                  {"bath_2", true, "candle2.png", 30, 40, -36.5f, -50}};

}  // namespace

// Looks the flame up by name, not among the children, because new_candle may have moved it into
// another group.
NodePtr Candle::light() const {
  if (!layers) return nullptr;
  auto it = layers->find("light");
  return it == layers->end() ? nullptr : it->second;
}

// Affects touches alone; a burning candle goes on burning while disabled.
void Candle::enable(bool flag) { enabled = flag; }

// Handles the flicker, smoke and sound, but changes neither is_on nor the size of the flame;
// touch() does both. The candle must already be owned by a shared_ptr, since smoke and sound use
// shared_from_this(), which throws otherwise.
void Candle::glow(bool on, bool silent) {
  NodePtr g = items ? (*items)["glow"] : nullptr;
  if (on) {
    if (g) {
      g->set_effect(platform::effects::custom_name("flag_shader_h"));
      std::uniform_int_distribution<int> d(-1, 1);
      g->set_effect_input("amount", {0.025f, 0, 0, 0});
      g->set_effect_input("intensity", {4, 0, 0, 0});
      // The speed comes out as 9, 10 or 11, so candles standing together need not flicker in step.
      g->set_effect_input("speed", {static_cast<float>(10 + d(platform::math::random_engine())), 0, 0, 0});
      g->set_effect_input("offset", {0, 0, 0, 0});
    }
  } else {
    if (g) g->set_effect("");
    lib_particles::particle_params p;
    p.group = std::static_pointer_cast<Node>(shared_from_this());
    p.x = 0;
    p.y = smoke_y;
    p.stop = true;
    p.play = true;
    p.one_shot = true;
    lib_particles::candle_smoke_particles(p);
  }
  if (!silent) lib_object::play_sound(std::static_pointer_cast<Node>(shared_from_this()), on ? "spa_candle_on" : "spa_candle_off");
}

bool Candle::touch(const display::TouchEvent& event) {
  if (!enabled) return false;
  // The switch happens on the first phase alone; later phases of the same touch are still reported
  // as handled, but do not toggle the flame back.
  if (event.phase == "began") {
    is_on = !is_on;
    glow(is_on);
    if (auto l = light())
      add_transition("switch", l, to({{"alpha", is_on ? 1.0 : 0.0}, {"xScale", is_on ? 1.0 : 0.01},
                                      {"yScale", is_on ? 1.0 : 0.01}},
                                     750, "outElastic"));
    // Runs after is_on has changed, so the callback can read the new state, though the flame is
    // still growing or shrinking.
    if (params.callback) params.callback();
  }
  return true;
}

std::shared_ptr<Candle> new_candle(CandleParams params) {
  const CandleDef* def = nullptr;
  for (auto& c : kCandles)
    if (params.id == c.id) def = &c;
  if (!def) {
    debug("ERROR: unknown candle '" + params.id + "'");
    return nullptr;
  }
  auto c = std::make_shared<Candle>();
  c->params = params;
  c->light_y = def->light_y;
  c->smoke_y = def->smoke_y;
  auto body = c->add_layer("candle");
  auto light = c->add_layer("light");
  const std::string bath = "images/spa/bath_scene/", reception = "images/spa/reception/";
  if (def->shadow) (*c->items)["shadow"] = image(body.get(), bath + "candle_shadow.png", 32, 15, 0, -5);
  auto img = image(body.get(), (def->shadow ? bath : reception) + def->image, def->w, def->h);
  img->anchorY = 1;
  (*c->items)["candle"] = img;
  auto glow = image(light.get(), reception + "candle_overlay.png", 30, 30);
  glow->anchorY = 0.8f;
  glow->alpha = 0.55f;
  glow->blend = display::BlendMode::Add;
  (*c->items)["glow"] = glow;
  light->y = def->light_y;
  c->x = params.x;
  c->y = params.y;
  if (params.group) params.group->insert(c);
  // Needs the "glow" picture stored in items beforehand, as the effect is set on it. Silent, so
  // building a room plays no candle sound.
  c->glow(true, true);
  c->enable(true);
  // The candle stores this listener itself; a strong pointer inside it would keep the candle alive
  // for good.
  std::weak_ptr<Candle> weak = c;
  c->add_touch_listener([weak](const display::TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  if (params.lightness_group) {
    // Must follow the placing of the candle in its group, because the conversion uses its final
    // position. The flame then keeps its place on screen under the new parent, but it is computed
    // once: moving the candle later does not move the flame.
    auto at = c->local_to_content(0, def->light_y);
    auto local = params.lightness_group->content_to_local(at.x, at.y);
    params.lightness_group->insert(light);
    light->x = local.x;
    light->y = local.y;
  }
  lib_object::extend_on_destroy(*c, [weak](lib_object::DisplayObject&) {
    lib_particles::particle_params p;
    p.destroy = true;
    lib_particles::candle_smoke_particles(p);
    auto s = weak.lock();
    if (!s) return;
    // A flame living in the lightness group is no longer a child of the candle and would stay
    // behind there, so it is taken back before the candle goes, at its original offset.
    if (auto l = s->light(); l && l->parent() != s.get()) {
      s->insert(l);
      l->x = 0;
      l->y = s->light_y;
    }
  });
  return c;
}

// --- Progress bar ----------------------------------------------------------

namespace {

// Null until new_progress_bar has filled in the items; set_progress then does nothing and
// fill_scale gives 0.
NodePtr fill_of(const ProgressBar& bar) {
  if (!bar.items) return nullptr;
  auto it = bar.items->find("fill");
  return it == bar.items->end() ? nullptr : it->second;
}

}  // namespace

double ProgressBar::fill_scale() const {
  auto f = fill_of(*this);
  return f ? f->xScale : 0;
}

void ProgressBar::set_progress(double percent, bool instant) {
  auto f = fill_of(*this);
  if (!f) return;
  // Mended: a percent that is no number empties the bar rather than giving the fill an undefined width.
  if (!std::isfinite(percent)) percent = 0;
  // The lower bound keeps the fill's scale at 0.001 or more, so it does not reach zero; 40 gives
  // 0.4. Infinity was turned into 0 above, so it empties the bar instead of filling it.
  const double v = std::clamp(percent, 0.1, 100.0) / 100.0;
  cancel_transition("set_progress");
  if (instant) {
    f->xScale = static_cast<float>(v);
    return;
  }
  // Measured from the fill's present width, after the running sweep was cancelled, so an
  // interrupted sweep continues from where it stands at the same speed. From 0.2 to 0.7 takes 250
  // ms.
  const double time = 500 * std::abs(v - f->xScale);
  add_transition("set_progress", f, to({{"xScale", v}}, time));
}

void ProgressBar::show(bool visible, bool instant) {
  auto self = std::static_pointer_cast<Node>(shared_from_this());
  // A pop still running is cancelled first, so that two of them do not drive the scale at once.
  auto& pop = transition();
  if (pop) pop.cancel();
  pop = {};
  if (instant) {
    xScale = 1.75f;
    yScale = 1.5f;
    isVisible = visible;
    return;
  }
  ui_effects::BounceParams b;
  b.name = "transition";
  if (visible) {
    // Shrunk before it turns visible, so the bar does not flash at full size. Times and scales
    // pair up by index: it swells to 1.85 in 120 ms, dips to 1.7 and settles at 1.75, the same
    // size the instant way sets.
    xScale = yScale = 0.01f;
    isVisible = true;
    b.times = {0, 120, 80, 80};
    b.scales_x = {0.0001, 1.85, 1.7, 1.75};
    b.scales_y = {0.0001, 1.6, 1.45, 1.5};
  } else {
    b.times = {80, 120};
    b.scales_x = {1.9, 0.0001};
    b.scales_y = {1.65, 0.0001};
    // The bar turns invisible when the shrinking ends, not at its start, or the animation would
    // not be seen. The weak pointer lets the bar go in the meantime.
    std::weak_ptr<Node> weak = self;
    b.callback = [weak] {
      if (auto s = weak.lock()) s->isVisible = false;
    };
  }
  ui_effects::bounce(self, std::move(b));
}

std::shared_ptr<ProgressBar> new_progress_bar(const ProgressBarParams& params) {
  auto bar = std::make_shared<ProgressBar>();
  auto back = bar->add_layer("back");
  auto front = bar->add_layer("front");
  const std::string dir = "images/interface/";
  (*bar->items)["shadow"] = image(back.get(), dir + "ui_status_pb_bg_shadow.png", 150, 10, 0, 2);
  (*bar->items)["frame"] = image(back.get(), dir + "ui_status_pb_bg.png", 145, 7);
  (*bar->items)["empty"] = image(back.get(), dir + "ui_status_pb_empty.png", 143, 5);
  // Anchored at its left edge and placed at minus half of 143, the fill starts where the empty bar
  // starts and grows to the right. At 40 percent it covers -71.5 to -14.3.
  auto fill = image(front.get(), dir + "ui_status_pb_fill.png", 143, 5, -71.5f);
  fill->anchorX = 0;
  (*bar->items)["fill"] = fill;
  bar->x = params.x;
  bar->y = params.y;
  if (params.group) params.group->insert(bar);
  bar->xScale = bar->yScale = 1.75f * params.scale;
  // A new fill has full width, so it is emptied at once, without a visible sweep.
  bar->set_progress(0, true);
  return bar;
}

}  // namespace spa_items
