/*
 * Builds the widgets of the home HUD, places them on its layers, and later refreshes the parts
 * that depend on scene, coins, challenges and breadcrumbs. build_items runs once the layers exist
 * and files its widgets in the items map; the other methods find them there by key and pass over
 * absent ones. Coordinates start from the screen edges, and some widgets take theirs from ones
 * made earlier, so the order of creation matters. The vertical flag chooses between columns at the
 * sides and a row along the top; in the row, correct_ui_buttons_x slides the buttons as the coin
 * counter changes width.
 */
#include "game/home/interface/main_interface.hpp"

#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

namespace {

// A null table or a missing key quietly reads as false. A table or value of the wrong type also
// reads as false but leaves a warning, so a 1 or a "true" in quotes does not switch the option on.
bool ui_param(const char* key) {
  const Json& p = setting("ui_params");
  if (p.is_null()) return false;
  if (!p.is_object()) {
    warn("ui_params is not a table: " + p.dump());
    return false;
  }
  if (!p.contains(key)) return false;
  if (!p[key].is_boolean()) {
    warn(std::string("ui_params.") + key + " is not true or false: " + p[key].dump());
    return false;
  }
  return p[key].get<bool>();
}

}  // namespace

namespace {

// The big variant of a button: a background that belongs to it, lowest,
// and both looks anchored at the given corner and offset.
void make_big(const platform::widget::PushButtonPtr& b, const char* bg, float size, float anchor_x, float anchor_y,
              float dx, float dy) {
  // Made without a parent so that insert alone decides its place, index 0, below the looks the
  // button already has.
  auto back = pd::new_image(nullptr, std::string(kFolder) + bg, size, size);
  back->name = "big_bg";
  b->insert(0, back);
  for (const auto& c : b->children()) {
    // The loop also meets big_bg, just inserted; the name test leaves it where it is and moves
    // only the two looks.
    if (c->name != "default" && c->name != "over") continue;
    c->anchorX = anchor_x;
    c->anchorY = anchor_y;
    c->x = dx;
    c->y = dy;
  }
}

}  // namespace

// Needs the HUD to be held by a shared_ptr already, because shared_from_this is called here and in
// new_button. new_button files its widget in items by itself; anything made another way has to be
// filed by hand, or item() and enable() will not find it.
void MainInterface::build_items() {
  const ScreenMetrics s = screen();
  const float L = s.L, R = s.R, T = s.T, B = s.B, m = s.m, top = s.top_row_y;
  const Json button = {{"kind", "button"}, {"callback_bounce", true}};
  // Starts from a copy of the shared fields, so an extra with the same key replaces the shared
  // value. The name given here is the action and may differ from the item key: button_shop carries
  // button_buy.
  auto with = [&](Json extra) {
    Json j = button;
    for (auto& [k, v] : extra.items()) j[k] = v;
    return j;
  };
  new_button("next_prev", "button_next", "ui_arrow.png", "ui_arrow_touch.png", 36, 36, R - 15 - m, B - 25,
             with({{"name", "button_next"}}));
  auto prev = new_button("next_prev", "button_prev", "ui_arrow.png", "ui_arrow_touch.png", 36, 36, L + 15 + m, B - 25,
                         with({{"name", "button_prev"}}));
  // The negative scale mirrors the right arrow's picture, so both directions use the same two
  // images.
  prev->xScale = -1;

  auto status_bg = pd::new_image(layer("status").get(), std::string(kFolder) + "ui_status_bg_main.png", s.W, 55);
  status_bg->name = "status_bg";
  status_bg->anchorY = 0;
  status_bg->x = s.CX;
  status_bg->y = T;
  status_bg->blend = pd::BlendMode::Multiply;
  (*items)["status_bg"] = status_bg;

  // The handler is stored in widgets the HUD owns, so a strong pointer would form a cycle and keep
  // the HUD alive. Once the HUD is gone the press returns false.
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(shared_from_this());
  auto handler = [weak](const Json& event, const NodePtr& node) {
    auto hud = weak.lock();
    return hud ? hud->button_handler(event, node) : false;
  };
  auto status = new_status_menu(handler, vertical);
  status->x = vertical ? L + m + 15 : L + m - 5;
  status->y = vertical ? top : top + 10;
  layer("status")->insert(status);
  (*items)["status"] = status;

  auto level = new_level_display(vertical);
  // In the row the level display hangs on the status menu: x is L + m - 5 + 80 = L + m + 75, and y
  // is top + 10 - 22 = top - 12. Moving status therefore moves the level too, and with it the
  // games button in the column.
  level->x = vertical ? L + m + 15 : status->x + 80;
  level->y = vertical ? top : status->y - 22;
  layer("status")->insert(level);
  (*items)["level"] = level;

  auto close = new_button("home_menu", "button_close", "ui_button_home.png", "ui_button_home_touch.png", 35, 35,
                          L + m + 15, top, {{"name", "button_close"}, {"callback_bounce", true}});

  // Both counters share one x and stand 18 points apart, at top - 8 and top + 10.
  auto diamonds = new_currency_display(handler, "diamonds");
  diamonds->x = R - m + 2;
  diamonds->y = top - 8;
  diamonds->fields["callback_bounce"] = true;
  diamonds->fields["log_event_name"] = "shop_diamonds_click";
  layer("currency")->insert(diamonds);
  (*items)["diamonds_display"] = diamonds;
  auto coins = new_currency_display(handler, "coins");
  coins->x = R - m + 2;
  coins->y = top + 10;
  coins->fields["callback_bounce"] = true;
  coins->fields["log_event_name"] = "shop_coins_click";
  layer("currency")->insert(coins);
  (*items)["coins_display"] = coins;
  // The counters react from the start, as the rest of an enabled HUD does.
  if (is_enabled && !lib_stats::store().friend_mode)
    for (auto& c : {coins, diamonds}) c->enable(true);

  const bool crosspromo_setting = setting("show_crosspromo_button") == true;
  // With cross-promotion on and a width under 510, the friend button is left out of the row and sh
  // closes its gap. World then moves from R - 222 to R - 189, the place friend would have had, and
  // the buttons further left follow by the same 33.
  const bool f = !crosspromo_setting || s.W >= 510;
  const float sh = f ? 0 : 33;
  // Mended: the big looks only in the vertical column, which makes room for
  // them; in the horizontal row their 59- and 65-point backgrounds cover the
  // settings, world and friend buttons beside them and take their taps.
  const bool shop_big = vertical && ui_param("shop_button_big");
  const bool mng_big = vertical && ui_param("mng_button_big");
  // These stay 0 for the normal looks. The big cart is shifted by a and b, and c pushes down what
  // stands below it: settings goes from top + 69 to top + 85, world from top + 102 to top + 118. g
  // and h do the same for the big games button.
  const float a = shop_big ? 5 : 0, b = shop_big ? 7 : 0, c = shop_big ? 16 : 0;
  const float g = mng_big ? 16 : 0, h = mng_big ? 11 : 0;
  // An unset disable_shop counts as not disabled; only a literal true forces furniture.
  const std::string which =
      ui_param("shop_button_opens_iap") && setting("disable_shop") != true ? "coins" : "furniture";

  // The item key is button_shop in every variant, so lookups need not know which was built. In the
  // row the cart sits on the shop_menu layer instead of other, and so stays visible in shop mode,
  // when other is hidden.
  auto shop = shop_big ? new_button("other", "button_shop", "ui_bigger/ui_shop_cart.png",
                                    "ui_bigger/ui_shop_cart_active.png", 22, 22, R - m - 15 - a, top + 36 + b,
                                    with({{"name", "button_buy"}, {"which", which}, {"log_event_name", "shop_icon_click"},
                                          {"breadcrumbs_offset_x", 6}, {"breadcrumbs_offset_y", -6}}))
                       : new_button(vertical ? "other" : "shop_menu", "button_shop", "ui_shop.png", "ui_shop_touch.png",
                                    35, 35, vertical ? R - m - 15 - a : R - 90, vertical ? top + 36 + b : top,
                                    with({{"name", "button_buy"}, {"which", which}, {"log_event_name", "shop_icon_click"}}));
  if (shop_big) make_big(shop, "ui_bigger/ui_shop_pomsi_icon.png", 59, 0, 1, -25.5f, 27.5f);
  new_button("other", "button_settings", "ui_r_settings.png", "ui_r_settings_touch.png", 35, 35,
             vertical ? R - m - 15 : R - 123, vertical ? top + 69 + c : top, with({{"name", "button_settings"}}));
  // Built for the row only; in the column challenge_exclamation finds no button and returns at
  // once.
  if (!vertical)
    new_button("other", "button_challenge", "ui_r_mail.png", "ui_r_mail_touch.png", 35, 35, R - 156, top,
               with({{"name", "button_challenge"}}));
  if (!vertical && f)
    new_button("other", "button_friend", "ui_r_friend.png", "ui_r_friend_touch.png", 35, 35, R - 189, top,
               with({{"name", "button_friend"}}));
  auto world = new_button("other", "button_world", "ui_r_world.png", "ui_r_world_touch.png", 35, 35,
                          vertical ? R - m - 15 : R - 222 + sh, vertical ? top + 102 + c : top,
                          with({{"name", "button_world"}}));
  // Shares the world button's exact spot. Both start visible, and check_world_button must run
  // afterwards to leave just one showing.
  new_button("other", "button_world_home", "ui_button_home.png", "ui_button_home_touch.png", 35, 35, world->x,
             world->y, with({{"name", "status_button"}, {"scene_name", "home_kitchen"}}));
  if (mng_big) {
    auto games = new_button("other", "button_games", "ui_bigger/ui_mg_console.png",
                            "ui_bigger/ui_mg_console_active.png", 32, 27, level->x + 33 + g + 1, level->y + h + 2,
                            with({{"name", "button_games"}, {"log_event_name", "minigames_icon_click"},
                                  {"breadcrumbs_offset_x", 14}, {"breadcrumbs_offset_y", -17}}));
    make_big(games, "ui_bigger/ui_mg_square.png", 65, 1, 1, 34.5f, 36.5f);
    auto icons = pd::new_group(nullptr);
    icons->name = "icon_group";
    // Index 1 is just above big_bg at 0 and below the two looks. The group must be in place before
    // refresh_games_icon, which looks it up by name and fills it.
    games->insert(1, icons);
    refresh_games_icon();
  } else {
    new_button("other", "button_games", "ui_r_games.png", "ui_r_games_touch.png", 35, 35,
               vertical ? level->x + 33 + g : R - 255 + sh, vertical ? level->y + h : top,
               with({{"name", "button_games"}, {"log_event_name", "minigames_icon_click"}}));
  }
  if (vertical) {
    auto weather = new_weather_button([this](const Json& event) { button_handler(event, item("button_weather")); });
    weather->x = status->x;
    weather->y = status->y + 32.5f + 33 * 4;
    // Stays hidden until check_world_button sees the town scene.
    weather->isVisible = false;
    layer("other")->insert(weather);
    (*items)["button_weather"] = weather;
  }
  // The cross-promotion icon and the free-coins video button are made by
  // their own modules when those are present; the HUD only places them.
  auto& mod = module();
  // The two settings have different defaults: show_crosspromo_button must be exactly true, while
  // show_crosspromo_icon only has to differ from false, so leaving it unset allows the icon. A
  // missing factory or a null result simply leaves the place empty.
  if (crosspromo_setting && setting("show_crosspromo_icon") != false && mod.new_crosspromo_button) {
    if (auto icon = mod.new_crosspromo_button()) {
      icon->name = "button_crosspromo";
      icon->fields["name"] = "button_crosspromo";
      icon->x = vertical ? R - m - 15 : R - 299 + sh;
      icon->y = vertical ? top + 135 + c : top;
      layer("other")->insert(icon);
      (*items)["button_crosspromo"] = icon;
    }
  }
  if (!vertical && mod.new_rewarded_coins_button) {
    if (auto coins_video = mod.new_rewarded_coins_button(*this)) {
      coins_video->x = R - 35;
      coins_video->y = top + 115;
      layer("other")->insert(coins_video);
      (*items)["rewarded_coins"] = coins_video;
    }
  }

  auto roof = pd::new_image(layer("shop_bg").get(), std::string(kShopMenuFolder) + "new_ui_store_bg.png", 704, 54);
  roof->name = "bg_roof";
  roof->anchorY = 0;
  roof->x = s.CX;
  roof->y = T;
  (*items)["bg_roof"] = roof;
  (void)close;
  // Comes last because it measures the finished coin counter and cart, and then moves buttons that
  // must already be filed.
  correct_ui_buttons_x();
}

// Draws a random minigame picture without repeats. Candidate indices wait in the button's own
// fields, each call uses one up, and an empty pool is filled again; with three candidates, three
// calls show three different games. Only the big button has an icon_group, so the normal one
// returns early.
void MainInterface::refresh_games_icon() {
  auto games = item("button_games");
  auto icons = games ? games->find("icon_group") : nullptr;
  if (!icons) return;
  auto& mod = module();
  // Taken by reference, so the filling and the erase below last until the next call. On the first
  // call the lookup creates a null entry, which counts as empty.
  Json& pool = games->fields["mng_candidates"];
  if (!pool.is_array() || pool.empty()) {
    pool = Json::array();
    const Json defs = mod.minigames_def ? mod.minigames_def() : Json::array();
    const Json lvl = lib_stats::get_stats_data("level", true);
    const double level = lvl.is_number() ? lvl.get<double>() : 1;
    for (std::size_t i = 0; defs.is_array() && i < defs.size(); ++i) {
      const Json& d = defs[i];
      if (!d.is_object() || !d.value("ordination_index", Json()).is_null()) continue;
      const Json locked = d.value("locked", Json());
      // A locked value of -1 bars the game even if it is owned. Otherwise the number is the level
      // needed, and owning the game overrides it: with locked 5 at level 3, the game enters the
      // pool only when owned. A locked value that is not a number needs level 0.
      if (locked == -1) continue;
      const double need = locked.is_number() ? locked.get<double>() : 0;
      if (level >= need || lib_stats::is_minigame_owned(d.value("scene_name", ""))) pool.push_back(i);
    }
  }
  if (pool.empty()) return;
  // The draw runs from 1 to the pool size, and subtracting 1 makes it an index: a pool of 4 gives
  // 0 to 3. An empty pool has to be turned away before this.
  const auto pick = static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(pool.size())) - 1);
  const std::size_t index = pool[pick].get<std::size_t>();
  pool.erase(pick);
  // The index may have been stored by an earlier call, so it is checked against the definitions as
  // they are now. If it no longer fits, the previous icon stays, because the group is cleared only
  // after this check.
  const Json defs = mod.minigames_def ? mod.minigames_def() : Json::array();
  if (!defs.is_array() || index >= defs.size()) return;
  icons->remove_children();
  auto icon = pd::new_image(icons.get(),
                            "images/minigames/minigame_choose_menu/" + defs[index].value("img", std::string()) + ".png",
                            52, 52);
  icon->name = "games_icon";
  games->fields["games_icon"] = defs[index].value("scene_name", "");
}

// An empty scene_name means the current scene from flags. World and home swap as a pair, so
// button_world is touched only when the home button exists.
void MainInterface::check_world_button(const std::string& scene_name) {
  const std::string s = scene_name.empty() ? flags().current_scene : scene_name;
  const bool town = s == "home_zorarerar";
  if (auto home = item("button_world_home")) {
    home->isVisible = town;
    if (auto w = item("button_world")) w->isVisible = !town;
  }
  if (auto w = std::dynamic_pointer_cast<WeatherButton>(item("button_weather"))) {
    w->isVisible = town;
    w->refresh();
  }
}

// Measures the gap between the coin counter and the cart and slides the row by the difference.
// With the counter's left edge at 400 and the cart's right edge at 390, d is 8, and the cart ends
// at 398. A second call then finds d at 0 and changes nothing.
void MainInterface::correct_ui_buttons_x() {
  auto coins = item("coins_display");
  auto shop = item("button_shop");
  if (!coins || !shop) return;
  auto bar_right = coins->find("bar_right");
  if (!bar_right) return;
  const float a = bar_right->content_bounds().xMin;
  const float b = shop->content_bounds().xMax;
  // Mended: 2 points into the counter the cart (it fills its box) covered the counter's rim; it keeps 2 clear.
  const float d = a - b - 2;
  auto menu = item("shop_menu");
  // Column buttons do not depend on the counter's width, so only an open shop menu moves, by half
  // the change of the counter's edge: from 400 to 380 it goes 10 to the left. The new edge is
  // stored, or the next call would apply the same change again.
  if (vertical) {
    if (menu && menu->fields.contains("prev_coins_x") && menu->fields["prev_coins_x"].is_number()) {
      menu->x += (a - menu->fields["prev_coins_x"].get<float>()) / 2;
      menu->fields["prev_coins_x"] = a;
    }
    return;
  }
  if (d == 0) return;
  // Mended: the marks move with their buttons; left where they were drawn,
  // a grown coin bar put them beside the wrong button.
  for (const char* k : {"button_shop", "button_settings", "button_challenge", "button_friend", "button_world",
                        "button_world_home", "button_games", "button_crosspromo", "challenge_exclamation",
                        "mark_icon_button_shop", "mark_icon_button_games"})
    if (auto n = item(k)) n->x += d;
  if (menu) menu->x += d / 2;
}

void MainInterface::refresh_breadcrumbs() {
  debug("refresh_breadcrumbs main");
  for (const char* key : {"button_shop", "button_games"}) {
    const std::string mark = std::string("mark_icon_") + key;
    // Removed before the test, so a mark that no longer applies disappears and one that still does
    // is rebuilt at the button's present position.
    destroy_item(mark);
    auto b = item(key);
    if (!b || !breadcrumb_marked("main_menu", key)) continue;
    auto num = [&](const char* f) {
      return b->fields.contains(f) && b->fields[f].is_number() ? b->fields[f].get<float>() : 0.f;
    };
    // Sharing the button's parent makes the mark show and hide with that layer. The big cart's
    // offsets of 6 and -6 put its mark at x + 16, y - 16 instead of the usual 10.
    auto icon = pd::new_image(b->parent(), std::string(kFolder) + "ui_exclamation.png", 15, 15);
    icon->name = mark;
    icon->x = b->x + 10 + num("breadcrumbs_offset_x");
    icon->y = b->y - 10 + num("breadcrumbs_offset_y");
    (*items)[mark] = icon;
  }
}

void MainInterface::challenge_exclamation() {
  auto button = item("button_challenge");
  if (!button) return;
  const Json today = lib_daily_challenge::get_challenge();
  // Without a challenge object there is no open task, and an existing mark is removed. An object
  // lacking is_completed counts as open.
  const bool open_task = today.is_object() && today.value("is_completed", false) != true;
  if (open_task && !has_item("challenge_exclamation")) {
    auto mark = pd::new_image(layer("other").get(), std::string(kFolder) + "ui_exclamation.png", 15, 15);
    mark->name = "challenge_exclamation";
    mark->x = button->x + 10;
    mark->y = button->y - 10;
    (*items)["challenge_exclamation"] = mark;
  } else if (!open_task) {
    destroy_item("challenge_exclamation");
  }
}

// Shows or hides one store button, creating it on the first show; hiding one that was never made
// does nothing. A mode other than true means hide, and a call without a string in which is
// ignored.
void MainInterface::show_store_button(const Json& params) {
  if (!params.is_object() || !params.contains("which") || !params["which"].is_string()) return;
  const std::string which = params["which"].get<std::string>();
  const std::string key = "button_shop_" + which;
  const bool shown = params.value("mode", false) == true;
  auto num = [&](const char* f) {
    return params.contains(f) && params[f].is_number() ? params[f].get<float>() : 0.f;
  };
  auto def = shop_buttons_def().find(which);
  auto b = item(key);
  bool was_visible = false;
  if (b) {
    was_visible = b->isVisible;
    b->isVisible = shown;
    if (shown && def != shop_buttons_def().end()) {
      // Worked out anew from the definition each time, so offsets from earlier calls do not add
      // up.
      b->x = def->second.x.value_or(screen().CX) + num("offset_x");
      b->y = def->second.y + num("offset_y");
    }
  } else if (shown && def != shop_buttons_def().end()) {
    const auto& d = def->second;
    Json fields = {{"name", "button_buy"},
                   {"kind", "button"},
                   {"which", d.which.empty() ? which : d.which},
                   {"callback_bounce", true}};
    if (params.contains("log_event_name")) fields["log_event_name"] = params["log_event_name"];
    b = new_button("status", key, std::string("shop_menu/") + d.image, std::string("shop_menu/") + d.image_active,
                   d.width, d.height, d.x.value_or(screen().CX) + num("offset_x"), d.y + num("offset_y"), fields);
  }
  if (shown && b) {
    // An earlier pop may still be driving the scale and would fight the values set below. A button
    // that was already visible goes straight to full size instead of popping again.
    cancel_transition(key);
    if (params.value("no_trans", false) == true || was_visible) {
      b->xScale = b->yScale = 1;
    } else {
      b->xScale = b->yScale = 0.001f;
      platform::anim::TransitionParams p;
      p.props = {{"xScale", 1}, {"yScale", 1}};
      p.time = 1300;
      p.easing = "outElastic";
      add_transition(key, b, p);
    }
  }
}

void MainInterface::hide_shop_buttons() {
  // Passing mode false never creates a button, so definitions not yet shown cost nothing here.
  for (const auto& [k, d] : shop_buttons_def()) show_store_button({{"which", k}, {"mode", false}});
}

}  // namespace home_lib_interface
