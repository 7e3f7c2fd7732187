/*
 * Turns the parameters of a launch link into game actions. routes builds the table of scenes and
 * actions a link may use, each with a check that refuses it during the tutorial; shop, hint and
 * on_scene_load are the handlers behind it. The interface is reached only through g_hooks, which
 * is filled from outside by way of hooks(), so each hook is tested before use. Link values are
 * plain text: numbers fall back to zero or null when they do not parse.
 */
#include "game/services/launch_links.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/utf8.hpp"

namespace launch_links {
namespace {

namespace display = platform::display;
namespace scene = platform::scene;

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("LAUNCH_LINKS", message);
}

Hooks g_hooks;

// The pointer leads into `p` and is valid only as long as that map is unchanged.
const std::string* find(const Params& p, const std::string& key) {
  auto it = p.find(key);
  return it == p.end() ? nullptr : &it->second;
}

// An unset tutorial hook counts as no tutorial. The parameter is there to fit the signature of an
// action's check.
bool not_in_tutorial(const Params&) { return !(g_hooks.tutorial_mode && g_hooks.tutorial_mode()); }

// Null both when there is no scene and when the scene offers no game handle; the cast accepts a
// null pointer.
GameHandle* game_handle() {
  auto* sc = scene::current();
  auto* has = dynamic_cast<HasGameHandle*>(sc);
  return has ? has->get_game_handle() : nullptr;
}

std::optional<double> param_number(const Json& params, const char* key) {
  auto n = record::number(record::find(params, key));
  if (n && std::isfinite(*n)) return n;
  return std::nullopt;
}

// Centres the view on `item`, moved by `zoom_x`, and puts the cat beside it. The item's position
// is taken from screen coordinates into those of the view, so X does not depend on how far the
// view is scrolled.
void zoom_camera(GameHandle& game, const NodePtr& item, double zoom_x) {
  const auto& m = display::stage().metrics();
  auto origin = item->local_to_content(0, 0);
  double X = zoom_x;
  if (auto v = game.view()) X += v->content_to_local(origin.x, origin.y).x;
  else X += origin.x;
  game.start_camera(false, false);
  // The view is shifted the opposite way to the item. With a content width of 480 and X at 700 the
  // shift is 240 - 700 = -460, and a camera range of -400 to 0 then holds it at -400.
  double cam = m.contentWidth / 2.0 - X;
  // As near the middle as the room's ends allow: a camera past them would show nothing.
  if (auto range = game.camera_range()) cam = std::clamp(cam, range->first, std::max(range->first, range->second));
  game.position_camera(cam);
  if (NodePtr cat = game.item("cat")) {
    // The cat stands a quarter of the visible width from the item, to its right if the item lies
    // in the first half-screen and otherwise to its left. With both widths 480, X 100 gives 100 +
    // 120 = 220 and X 700 gives 580.
    double side = X < m.contentWidth / 2.0 ? 1 : -1;
    double x = X + side * m.actualContentWidth / 4.0;
    Json p = game.params();
    auto lo = param_number(p, "char_min_x"), hi = param_number(p, "char_max_x");
    // Applied only when both limits are known. std::clamp is undefined when the upper bound is
    // below the lower, so the max raises it to at least `lo`.
    if (lo && hi) x = std::clamp(x, *lo, std::max(*lo, *hi));
    cat->x = static_cast<float>(x);
    if (game.has_calc_character_y())
      if (auto y = game.calc_character_y()) cat->y = static_cast<float>(*y);
    game.set_char_flip(true, -side);
  }
  game.start_camera(true, game.friend_mode());
}

}  // namespace

Hooks& hooks() { return g_hooks; }

// The list is written by hand: a new hook needs its own line here or its absence goes unreported.
std::vector<std::string> empty_hooks() {
  const std::pair<const char*, bool> all[] = {
      {"main_interface_button_handler", bool(g_hooks.main_interface_button_handler)},
      {"main_interface_item", bool(g_hooks.main_interface_item)},
      {"new_hint_hand", bool(g_hooks.new_hint_hand)},
      {"click_hint", bool(g_hooks.click_hint)},
      {"destroy_hint", bool(g_hooks.destroy_hint)},
      {"tutorial_mode", bool(g_hooks.tutorial_mode)},
  };
  std::vector<std::string> empty;
  for (const auto& [name, filled] : all)
    if (!filled) empty.push_back(name);
  return empty;
}

// Maps the short word in a link to the scene's real name. routes offers exactly these, so adding a
// pair here opens that scene to links.
const std::map<std::string, std::string>& scene_keys() {
  static const std::map<std::string, std::string> keys = {
      {"kitchen", "home_kitchen"},       {"bathroom", "home_bathroom"},   {"livingroom", "home_livingroom"},
      {"bedroom", "home_bedroom"},       {"artroom", "home_art_room"},    {"world", "home_zorarerar"},
      {"hospital", "hospital_reception"}, {"spa", "spa_reception"},       {"minigames", "minigame_choose_menu"}};
  return keys;
}

// A missing, unreadable or infinite value gives 0, so callers can add the result to a position
// without a check.
double number_or_zero(const Params& params, const std::string& key) {
  const std::string* v = find(params, key);
  if (!v) return 0;
  auto n = record::parse_number(*v);
  return n && std::isfinite(*n) ? *n : 0;
}

Json untrusted_texts(const Params& params) {
  Json out = Json::object();
  for (const auto& [k, v] : params) {
    // Valid UTF-8 is returned as it is. Other text would make a default JSON dump throw, so it is
    // dumped with bad bytes replaced by U+FFFD and parsed back into a string.
    auto clean = [](const std::string& s) {
      if (platform::text::utf8::valid(s)) return s;
      return record::parse(Json(s).dump(-1, ' ', false, Json::error_handler_t::replace))->get<std::string>();
    };
    // Two keys that become equal once cleaned share one entry, and the later one wins.
    out[clean(k)] = clean(v);
  }
  return out;
}

void shop(const Params& params) {
  const std::string* kind = find(params, "kind");
  if (!kind) return;
  static const std::vector<std::string> rooms = {"home_bedroom",  "home_livingroom", "home_kitchen",
                                                 "home_bathroom", "home_zorarerar",  "home_art_room"};
  // Each kind gives the `which` value for the buy button and the rooms where it is offered:
  // "potions" opens "meds", and only in home_bathroom.
  static const std::map<std::string, std::pair<std::string, std::vector<std::string>>> kinds = {
      {"inapp", {"coins", rooms}},
      {"furniture", {"furniture", rooms}},
      {"clothes", {"clothes", {"home_bedroom"}}},
      {"food", {"food", {"home_kitchen"}}},
      {"potions", {"meds", {"home_bathroom"}}}};
  auto k = kinds.find(*kind);
  if (k == kinds.end()) {
    debug("WARNING: unknown shop kind: " + *kind);
    return;
  }
  std::string current = scene::current_name();
  const auto& allowed = k->second.second;
  if (std::find(allowed.begin(), allowed.end(), current) == allowed.end()) {
    debug("shop " + *kind + " not offered in " + current);
    return;
  }
  // Checked before the wardrobe is stored, so a link that cannot open the shop leaves no wardrobe
  // choice behind.
  if (!g_hooks.main_interface_button_handler) {
    debug("shop: no main interface yet");
    return;
  }
  if (*kind == "clothes") {
    // Stays null unless "item" is a finite number: "12" gives 12, while "abc" or a missing value
    // gives null.
    Json item_id = nullptr;
    if (const std::string* item = find(params, "item"))
      if (auto n = record::parse_number(*item); n && std::isfinite(*n)) item_id = *n;
    const std::string* cat = find(params, "cat");
    startup_globals().active_wardrobe = {{"wardrobe", cat ? Json(*cat) : Json(nullptr)}, {"item_id", item_id}};
  }
  Json target = {{"name", "button_buy"}, {"which", k->second.first}, {"no_transition", true}};
  if (*kind == "inapp") {
    const std::string* id = find(params, "item_id");
    // The text is wrapped under a throwaway key "v" only to reuse the cleaning for a single value.
    target["zoom_item_id"] = id ? untrusted_texts({{"v", *id}})["v"] : Json(nullptr);
  }
  g_hooks.main_interface_button_handler({{"target", target}});
}

// Does two independent things: moves the view to `zoom_item`, then places a hand on `item`. Either
// may be missing, and a failed zoom is logged without stopping the hand.
void hint(const Params& params) {
  const std::string* ui_text = find(params, "ui");
  const std::string* flip_text = find(params, "flip");
  // Only the exact text "1" switches a flag on; "true" does not.
  bool ui = ui_text && *ui_text == "1";
  bool flip = flip_text && *flip_text == "1";
  double zoom_x = number_or_zero(params, "zoom_x"), dx = number_or_zero(params, "x"), dy = number_or_zero(params, "y");
  auto* sc = scene::current();
  GameHandle* game = game_handle();
  const std::string* name = find(params, "item");
  // Mended: the interface's items are there in every scene, so a hint on one (`ui` "1") needs no game object.
  if (!sc) return;
  if (const std::string* zoom = find(params, "zoom_item")) {
    NodePtr item = game ? game->item(*zoom) : nullptr;
    if (item && game->can_position_camera()) {
      zoom_camera(*game, item, zoom_x);
    } else if (game && game->has_world() && game->get_map_position(*zoom) && sc->has_function("on_bbl_speech")) {
      // An item the camera cannot be moved to here, but which has a place on the world's map, is
      // left to the scene's own function, which gets its name and the offset.
      sc->call("on_bbl_speech", {{"pos", {{"object", untrusted_texts({{"v", *zoom}})["v"]}, {"offset", zoom_x}}}});
    } else {
      debug("ERROR: zoom_item not found: " + *zoom);
    }
  }
  if (!name) return;
  NodePtr target;
  if (ui) {
    if (g_hooks.main_interface_item) target = g_hooks.main_interface_item(*name);
  } else if (game) {
    target = game->item(*name);
    // The scene's own items come first; the world is searched only when they have no such name.
    if (!target && game->has_world()) target = game->world_item(*name);
  }
  // The parent is required because the hand is inserted into it below.
  if (!target || !target->isVisible || !target->parent() || !g_hooks.new_hint_hand) {
    debug("ERROR: hint_item not found: " + *name + " (" + (ui ? "ui" : "scene") + ")");
    return;
  }
  // The old hand goes before the new one is made, so two hints are not shown at once.
  lib_deeplink::destroy_hint_hand();
  NodePtr hand = g_hooks.new_hint_hand();
  if (!hand) return;
  // The hand will share the target's parent, so the target's own coordinates apply: a target at x
  // 100 with a link value of 20 puts the hand at 120.
  hand->x = target->x + static_cast<float>(dx);
  hand->y = target->y + static_cast<float>(dy);
  if (flip) hand->xScale = -1;
  target->parent()->insert(hand);
  if (g_hooks.click_hint) g_hooks.click_hint(hand);
  // A weak pointer keeps the stored record from holding on to a hand that its scene has already
  // dropped; the destroy step then finds nothing and returns.
  std::weak_ptr<display::Node> weak = hand;
  hand->add_touch_listener([](const display::TouchEvent& e) {
    // Goes through the module and does not capture `hand`, since a listener owning its own node
    // would keep that node alive.
    if (e.phase == "began") lib_deeplink::destroy_hint_hand();
    return true;
  });
  lib_deeplink::module().hint_hand = lib_deeplink::HintHand{weak, [weak] {
                                                              auto h = weak.lock();
                                                              if (!h) return;
                                                              if (g_hooks.destroy_hint) g_hooks.destroy_hint(h);
                                                              else h->remove_self();
                                                            }};
}

void on_scene_load(const Params& params) {
  // Passed on only if the current scene defines the function; otherwise the link has no effect.
  auto* sc = scene::current();
  if (sc && sc->has_function("on_scene_load")) sc->call("on_scene_load", untrusted_texts(params));
}

lib_deeplink::InitOptions routes(const Json& launch_args) {
  lib_deeplink::InitOptions o;
  // Launch arguments of another type are replaced by an empty object.
  o.launch_args = launch_args.is_object() ? launch_args : Json::object();
  // Made safe: a link from outside runs only under the game's own scheme.
  o.own_scheme = settings::text("url_scheme");
  // While the tutorial runs a link changes no scene, cold or warm. Mended: a
  // warm link's scene change left the tutorial's next step waiting on a screen that was gone.
  for (const auto& [key, name] : scene_keys())
    o.allowed_scenes[key] = {name, [](const std::string&) { return not_in_tutorial({}); }};
  // Handler and check are stored as functions, so the tutorial state is read when a link is
  // handled and not when this table is built.
  o.allowed_actions["shop"] = {shop, not_in_tutorial};
  o.allowed_actions["hint"] = {hint, not_in_tutorial};
  o.allowed_actions["on_scene_load"] = {on_scene_load, not_in_tutorial};
  return o;
}

// Empties every hook at once; until they are filled again, shop stops at its missing handler and
// hint places no hand.
void reset() { g_hooks = Hooks{}; }

}  // namespace launch_links
