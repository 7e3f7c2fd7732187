/*
 * Runs the home HUD: it sets up the layers, guards button presses, and moves between house, shop,
 * edit, visiting and minigame states mostly by showing and hiding whole layers. Widgets are
 * reached by key through the items map, and lookups return null for what is absent. An accepted
 * press locks the HUD in button_handler and reaches _button_handler from a timer, so the lock
 * lasts until enable(true) is called. Callbacks hold weak pointers and do nothing once the HUD is
 * gone. The end of the code ties dialogs to their slots and lets one claimant at a time own the
 * video reward callback.
 */
#include "game/home/interface/main_interface.hpp"

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/shop_menu.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace scene = platform::scene;

namespace {

// These are the keys that layer() and show_layer() understand. build_items inserts straight into
// several of them, so a name dropped here would hand it a null layer.
const char* const kLayers[] = {"shop_bg", "edit_buttons", "next_prev", "status", "other",
                               "shop",    "shop_menu",    "home_menu", "visit_friend", "currency"};

// Reads 0 when no clock hook is installed instead of calling an empty one.
double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

}  // namespace

NodePtr MainInterface::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

// Uses find because operator[] would add an empty entry for every unknown key asked about. Callers
// have to expect null, since many items exist in one layout or mode only.
NodePtr MainInterface::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

void MainInterface::show_layer(const std::string& key, bool on) {
  if (auto l = layer(key)) l->isVisible = on;
}

// The order matters: vertical is read before build_items lays out by it, and the layers come
// before the widgets they hold. enable walks the finished items, the marks take their positions
// from the buttons, and check_world_button settles which of the two overlapping buttons shows.
void MainInterface::create() {
  vertical = setting("ui_direction") == "vertical";
  for (const char* l : kLayers) add_layer(l);
  show_layer("shop_bg", false);
  show_layer("shop", false);
  show_layer("home_menu", false);
  show_layer("visit_friend", false);
  build_items();
  enable(true);
  set_breadcrumbs({{"action", "load"}});
  refresh_breadcrumbs();
  challenge_exclamation();
  check_world_button();
}

// Makes a push button, wires it to button_handler and files it. Filing under a key in use replaces
// only the map entry and does not take the earlier button off its layer, so remove that one first,
// as check_visit_friend_mode does.
platform::widget::PushButtonPtr MainInterface::new_button(const std::string& layer_key, const std::string& item_key,
                                                          const std::string& normal, const std::string& pressed,
                                                          float w, float h, float x, float y,
                                                          const Json& target_fields) {
  auto l = layer(layer_key);
  auto b = platform::widget::new_push_button(l.get(), std::string(kFolder) + normal, std::string(kFolder) + pressed,
                                             w, h);
  b->x = x;
  b->y = y;
  b->name = item_key;
  for (const auto& [k, v] : target_fields.items()) b->fields[k] = v;
  // The node's own name stays the item key, while this field is the action name; without one
  // given, the two are the same.
  if (!b->fields.contains("name")) b->fields["name"] = item_key;
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  b->on_release = [weak](const Json& event, const NodePtr& node) {
    auto s = weak.lock();
    return s ? s->button_handler(event, node) : false;
  };
  (*items)[item_key] = b;
  return b;
}

// Switches each widget through its own type's method, as they share no common one; plain images
// and marks match none of the casts and are left alone.
void MainInterface::enable(bool on) {
  is_enabled = on;
  if (items) {
    for (auto& [key, node] : *items) {
      if (auto c = std::dynamic_pointer_cast<CurrencyDisplay>(node)) c->enable(on);
      else if (auto b = std::dynamic_pointer_cast<platform::widget::PushButton>(node)) b->set_enabled(on);
      else if (auto bar = std::dynamic_pointer_cast<ShopMenu>(node)) bar->enable(on);
      else if (auto gauges = std::dynamic_pointer_cast<StatusMenu>(node)) gauges->enable(on);
      else if (auto stick = std::dynamic_pointer_cast<EditButton>(node)) stick->enable(on);
      else if (auto price = std::dynamic_pointer_cast<PriceButton>(node)) price->enable(on);
    }
  }
  // The purse of a friend's home is not the player's to spend.
  if (lib_stats::store().friend_mode) {
    // Has to follow the loop, which has just switched both counters on with the rest.
    for (const char* k : {"coins_display", "diamonds_display"})
      if (auto c = std::dynamic_pointer_cast<CurrencyDisplay>(item(k))) c->enable(false);
  }
  // The argument means touch is allowed: true takes the blocking rectangle away, false puts it up.
  block_touch(on);
}

void MainInterface::block_touch(bool on) {
  debug(std::string("block_touch ") + (on ? "true" : "false"));
  if (on) {
    destroy_item("block_touch_rect");
    return;
  }
  if (has_item("block_touch_rect")) return;
  const ScreenMetrics s = screen();
  auto r = pd::new_rect(this, s.CX, s.CY, s.W, s.H);
  r->name = "block_touch_rect";
  // Invisible yet hit-testable, so it catches touches without being drawn; both listeners return
  // true to keep the events from going further.
  r->isVisible = false;
  r->isHitTestable = true;
  r->add_touch_listener([](const pd::TouchEvent&) { return true; });
  r->add_tap_listener([](const pd::TouchEvent&) { return true; });
  (*items)["block_touch_rect"] = r;
}

// Returns false when the HUD is disabled, and true both for an accepted press and for one
// swallowed while a popup is on its way. An accepted press disables the HUD at once, so a second
// tap during the bounce is refused.
bool MainInterface::button_handler(const Json& event, const NodePtr& node) {
  const Json target = event.is_object() && event.contains("target") ? event["target"] : Json::object();
  const std::string name = target.is_object() ? target.value("name", "") : "";
  debug("pressed " + name);
  if (!is_enabled) {
    debug("interface locked");
    return false;
  }
  if (timers && timers->count("popup_delay")) {
    debug("popup delay - interface locked");
    return true;
  }
  if (wait_for_popup) {
    debug("wait for popup to show - interface locked");
    return true;
  }
  enable(false);
  if (name == "status_button" || name == "button_next" || name == "button_prev") {
    platform::input::bus().dispatch("stop_character_runtime");
    // At most one interruption appears: the ad is tried only if the rate dialog did not show, and
    // not in shop mode. Whichever appears also blocks the start of notifications.
    globals().utils.showRateDialog = true;
    if (utils::rateDialog()) module().notifications_init_blocked = true;
    else if (!flags().shop_mode && scene_change_ad()) module().notifications_init_blocked = true;
  }
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  // The button may be destroyed before the timer fires. The action still runs then, just without a
  // bounce.
  std::weak_ptr<pd::Node> weak_node = node;
  const bool no_bounce = target.is_object() && target.value("no_bounce", false) == true;
  const bool callback_bounce = target.is_object() && target.value("callback_bounce", false) == true;
  add_timer("ad_timer", 0, [weak, weak_node, event, no_bounce, callback_bounce](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    auto n = weak_node.lock();
    // There are three ways to run the action: at once with no bounce, from the bounce's callback,
    // or right after starting a bounce. The last is the default when neither field is set.
    if (no_bounce || !n) {
      if (no_bounce) debug("NO BOUNCE");
      s->_button_handler(event);
    } else if (callback_bounce) {
      debug("CALLBACK BOUNCE");
      bounce(n, [weak, event] {
        if (auto s2 = weak.lock()) s2->_button_handler(event);
      });
    } else {
      debug("BOUNCE");
      bounce(n);
      s->_button_handler(event);
    }
  });
  return true;
}

void MainInterface::check_visit_friend_mode() {
  if (!layers || !items) return;
  if (lib_stats::store().friend_mode) {
    // The currency layer is missing from this list, so visiting a friend leaves its visibility as
    // it was.
    for (const auto& [k, v] : std::map<std::string, bool>{{"next_prev", true},
                                                           {"status", false},
                                                           {"other", false},
                                                           {"shop", false},
                                                           {"shop_menu", false},
                                                           {"home_menu", true},
                                                           {"visit_friend", true}})
      show_layer(k, v);
    // Both are removed first, so calling this again while visiting replaces them instead of
    // stacking copies.
    destroy_item("friend_info");
    destroy_item("button_next_friend");
    auto close = item("button_close");
    // The fallback equals the place build_items gives the close button, so the row lines up with
    // or without it.
    const float cx = close ? close->x : screen().L + screen().m + 15;
    const float cy = close ? close->y : screen().top_row_y;
    float next_x = cx + 33;
    if (!vertical) {
      // The white bar with the friend icon and "Visit a friend", from its left end.
      TextBoxParams tp;
      tp.def_id = "round_white";
      tp.icon_id = "friend";
      tp.text_id = "friend";
      auto info = new_ui_text_box(tp);
      info->name = "friend_info";
      info->set_anchor(0, 0.5f);
      layer("visit_friend")->insert(info);
      info->x = cx + 16.5f;
      info->y = cy;
      (*items)["friend_info"] = info;
      // The next button starts 16.5 past the bar's right end: a bar 100 wide puts it at cx + 16.5
      // + 100 + 16.5 = cx + 133. In the column there is no bar and it stays at cx + 33.
      next_x = info->x + info->content_bounds().width() + 16.5f;
    }
    // Carries the same action name as the close button; the next_friend field is what tells the
    // two apart.
    new_button("visit_friend", "button_next_friend", "ui_r_next.png", "ui_r_next_touch.png", 35, 35, next_x, cy,
               {{"name", "button_close"}, {"next_friend", true}, {"kind", "button"}, {"callback_bounce", true}});
  } else {
    const bool shop = flags().shop_mode;
    show_layer("next_prev", true);
    show_layer("status", !shop);
    show_layer("other", !shop);
    show_layer("shop_menu", true);
    show_layer("visit_friend", false);
    show_layer("currency", true);
    destroy_item("friend_info");
    destroy_item("button_next_friend");
  }
  show_layer("next_prev", true);
}

// Closes only the menu bar. If shop mode is still on, the shop layer comes back instead of the
// house layers; clearing the flag is left to end_shop_mode.
void MainInterface::end_shop_menu() {
  show_shop_menu(false);
  if (!flags().shop_mode) {
    show_layer("other", true);
    show_layer("status", true);
    show_layer("next_prev", true);
    show_layer("shop", false);
  } else {
    show_layer("shop", true);
  }
}

void MainInterface::end_edit_mode() {
  if (!flags().edit_mode) return;
  // The slot shown but not bought goes back to its saved variant.
  if (auto price = std::dynamic_pointer_cast<PriceButton>(item("price_button")); price && price->room_callback)
    price->room_callback(false);
  // Must come after the price button's callback, because this destroys that button. It also clears
  // edit_mode, so a second call to end_edit_mode returns at once.
  destroy_edit_buttons();
  if (auto* cur = scene::current(); cur && cur->has_function("edit")) cur->call("edit", false);
  if (edit_shown_time) {
    // A visit counts after more than 5000 ms or after any interaction: three idle seconds log
    // nothing, six do.
    if (now_ms() - *edit_shown_time > 5000 || edit_was_interacted)
      utils::logEvent("visit_shop", {{"shop_visited", "furniture"}});
    edit_shown_time.reset();
    edit_was_interacted = false;
  }
}

void MainInterface::end_shop_mode() {
  if (!flags().shop_mode) return;
  if (!scene::overlay_name().empty()) scene::hide_overlay();
  show_layer("shop_bg", false);
  show_layer("next_prev", true);
  show_layer("status", true);
  show_layer("other", true);
  show_layer("shop", false);
  const std::string cur = flags().current_scene;
  if (auto* s = scene::get_scene(cur)) {
    // The character is held back while cat_sleeping is 1, except in home_bedroom.
    const bool show = !(lib_stats::get_game_data("cat_sleeping") == 1 && cur != "home_bedroom");
    // Scenes need not offer these functions, so each is looked for before it is called.
    if (s->has_function("add_scene_char")) s->call("add_scene_char", show);
    if (s->has_function("on_end_shop_mode")) s->call("on_end_shop_mode");
  }
  // Cleared after the scene's hooks and before the checks below, so the hooks still see shop mode
  // on while the next-level and daily-reward checks see it off.
  flags().shop_mode = false;
  check_show_next_level();
  check_show_daily_reward();
  if (!will_show_exit_shop_interstitial && lib_banners_logic::loaded())
    lib_banners_logic::check_show_banner("shop_mode", "off");
}

void MainInterface::end_minigame_shop() {
  const std::string cur = scene::current_name();
  if (cur == "minigame_choose_menu" || cur == "minigame_crosspromo_menu" || minigame_mode) {
    for (const char* l : {"shop_bg", "next_prev", "status", "other", "shop", "shop_menu"}) show_layer(l, false);
  }
  // Kept: the running minigame resumes its own clock, from its watch on the
  // shop and the dialogs, once every one of them is gone.
  if (minigame_mode) {
    // Inside a minigame the whole HUD goes, not just its layers. Resetting minigame_mode makes
    // this a single step that a repeated call does not take again.
    isVisible = false;
    minigame_mode = false;
  }
}

void MainInterface::show_settings(bool on, bool no_log) {
  const auto& session = globals().session;
  const int lang = session.is_object() && session.contains("language_index") && session["language_index"].is_number()
                       ? session["language_index"].get<int>()
                       : 1;
  if (on) {
    for (const char* l : {"next_prev", "status", "other", "shop_menu", "home_menu", "currency"}) show_layer(l, false);
    scene::Options o;
    o.isModal = true;
    scene::show_overlay("scene_settings", o);
    // Set only when empty, so it keeps the language from before the first opening. Open at 1,
    // switch to 3 and close with no_log: it stays 1 through the next opening, and the next normal
    // close logs the change and stores 3.
    if (!language_before_settings) language_before_settings = lang;
  } else {
    if (scene::overlay_name() == "scene_settings") scene::hide_overlay();
    for (const char* l : {"next_prev", "status", "other", "shop_menu", "currency"}) show_layer(l, true);
    show_layer("home_menu", false);
    if (!no_log && language_before_settings && *language_before_settings != lang) {
      // language_index counts from 1, so 1 reads langs[0]. An index outside the list still logs
      // the change, with an empty name.
      const Json& langs = languages::list();
      std::string english;
      if (langs.is_array() && lang >= 1 && lang <= static_cast<int>(langs.size()))
        english = langs[lang - 1].value("name_english", "");
      utils::logEvent("language_changed", {{"language_name", english}});
      language_before_settings = lang;
    }
  }
}

// Hides the HUD as a whole, so the layers keep their own states for its return. On closing, the
// overlay is hidden only if it is the achievements one; another scene's overlay stays open.
void MainInterface::show_achievements(bool on) {
  if (on) {
    isVisible = false;
    scene::Options o;
    o.isModal = true;
    scene::show_overlay("scene_achievements", o);
  } else {
    if (scene::overlay_name() == "scene_achievements") scene::hide_overlay();
    isVisible = true;
  }
}

// While the bar is open the cart acts as the close button, by a change of its name field; closing
// restores button_buy. Both directions must stay paired, or the cart keeps the wrong action.
void MainInterface::show_shop_menu(bool on) {
  if (on) {
    if (!has_item("shop_menu")) {
      std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
      auto bar = new_shop_menu(
          [weak](const Json& event, const NodePtr& tab) {
            auto s = weak.lock();
            return s ? s->button_handler(event, tab) : false;
          },
          this);
      bar->y = screen().top_row_y;
      // Index 0 keeps the bar beneath the cart, which shares this layer in the row layout.
      layer("shop_menu")->insert(0, bar);
      (*items)["shop_menu"] = bar;
      if (auto b = item("button_shop")) b->fields["name"] = "button_close";
    }
    set_breadcrumbs({{"action", "remove"}, {"menu", "main_menu"}, {"button", "button_shop"}, {"refresh", true}});
  } else {
    destroy_item("shop_menu");
    if (auto b = item("button_shop")) b->fields["name"] = "button_buy";
  }
}

void MainInterface::destroy_edit_buttons() {
  debug("destroy_edit_buttons");
  if (items) {
    // Keys are gathered first because destroy_item removes entries from the map this loop is
    // walking.
    std::vector<std::string> keys;
    for (const auto& [k, v] : *items)
      if (v && v->fields.value("name", v->name) == "button_edit") keys.push_back(k);
    for (const auto& k : keys) destroy_item(k);
  }
  destroy_item("price_button");
  // After a direct call to this method, end_edit_mode finds the flag off and skips its remaining
  // steps.
  flags().edit_mode = false;
  if (!will_show_exit_shop_interstitial && lib_banners_logic::loaded())
    lib_banners_logic::check_show_banner("edit_mode", "off");
}

void MainInterface::show_price_button() {
  if (has_item("price_button")) return;
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  auto b = new_price_button([weak](const Json& event, const NodePtr& node) {
    auto s = weak.lock();
    return s ? s->button_handler(event, node) : false;
  });
  auto close = item("button_close");
  // Starts 16.5 to the right of the close button's centre, the same offset the friend bar uses.
  b->x = (close ? close->x : 0) + 16.5f;
  b->y = close ? close->y : 0;
  layer("shop")->insert(b);
  (*items)["price_button"] = b;
}

// The branches are tried in order: house and christmas_tree win even in spa mode, while any other
// name gets the last layout when spa_mode is on. A name matching nothing leaves the layers
// unchanged.
void MainInterface::set_menu(const std::string& mode) {
  debug("Set menu mode " + mode);
  auto apply = [this](std::initializer_list<std::pair<const char*, bool>> list) {
    for (const auto& [k, v] : list) show_layer(k, v);
  };
  if (mode == "christmas_tree") {
    apply({{"next_prev", false}, {"status", false}, {"other", false}, {"shop", false}, {"shop_menu", false},
           {"home_menu", false}, {"visit_friend", false}, {"currency", true}});
  } else if (mode == "house") {
    apply({{"next_prev", true}, {"status", true}, {"other", true}, {"shop", false}, {"shop_menu", true},
           {"home_menu", false}, {"visit_friend", false}, {"currency", true}});
  } else if (mode == "spa" || mode == "hospital_reception" || mode == "hospital_minigame" ||
             mode.rfind("hospital_", 0) == 0 || lib_stats::spa_mode()) {
    apply({{"next_prev", false}, {"status", false}, {"other", false}, {"shop", false}, {"shop_menu", false},
           {"home_menu", true}, {"visit_friend", false}, {"currency", true}});
  }
}

// A slot name not listed here is treated as the popup slot.
void close_dialog_slot(MainInterface* hud, const std::string& slot) {
  if (!hud) return;
  if (slot == "popup_dialog_tutorial") hud->destroy_popup_tutorial();
  else if (slot == "dropdown_dialog") hud->destroy_dropdown();
  else if (slot == "startup_dialog") hud->show_startup_dialog(false);
  else hud->destroy_popup();
}

namespace {

// A frame dialog kept in one of the HUD's slots closes the way that slot is
// closed (destroy_popup without the flag for the popup slot).
bool close_in_slot(FrameDialog& d) {
  // Holds the dialog for the whole call, since closing the slot may drop the last other reference
  // to it.
  auto keep = d.shared_from_this();
  MainInterface* h = d.hud ? d.hud : module().main_interface.get();
  // False means the slot does not hold this very dialog, for example because a newer one took its
  // place; that one is then left alone.
  if (!h || h->item(d.options.slot) != keep) return false;
  close_dialog_slot(h, d.options.slot);
  return true;
}

}  // namespace

MainInterfacePtr new_main_interface() {
  slot_close() = close_in_slot;
  // The shared_ptr has to exist before create runs, because create uses shared_from_this. The
  // result is only returned; claim_video and its companions see it once module().main_interface
  // points to it.
  auto m = std::make_shared<MainInterface>();
  m->name = "main_interface";
  m->create();
  return m;
}

namespace {
// The callback a claim puts into the HUD, told apart by its token.
struct ClaimedVideo {
  // Claims are told apart by the pointer's identity; the int behind it is 0 in each one.
  VideoClaim token;
  std::function<void(const Json& event)> reward;
  void operator()(const Json& event) const {
    if (reward) reward(event);
  }
};
}  // namespace

// A new claim replaces the current one without asking, and the earlier holder finds out through
// holds_video. Without a HUD the reward is dropped and the null token never counts as held.
VideoClaim claim_video(std::function<void(const Json& event)> reward) {
  auto& hud = module().main_interface;
  if (!hud) return nullptr;
  auto token = std::make_shared<int>(0);
  hud->video_callback = ClaimedVideo{token, std::move(reward)};
  return token;
}

bool holds_video(const VideoClaim& claim) {
  auto& hud = module().main_interface;
  if (!hud || !claim) return false;
  // target gives null when the callback is of another type, such as the plain lambda left by
  // release_video, so that reads as not held.
  const auto* held = hud->video_callback.target<ClaimedVideo>();
  return held && held->token == claim;
}

void release_video(VideoClaim& claim) {
  // Only the present holder clears the callback: if A claims, then B, a late release by A leaves
  // B's reward in place. The do-nothing lambda keeps the slot callable, as calling an empty
  // std::function would throw.
  if (holds_video(claim)) module().main_interface->video_callback = [](const Json&) {};  // on_destroy_nil
  claim.reset();
}

}  // namespace home_lib_interface
