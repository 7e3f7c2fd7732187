/*
 * Lays out a row of shop tabs in the space the main interface leaves free and reports a tapped tab
 * through the bar's callback. Tabs sit in `items` under "shop_button_" plus their kind, next to
 * their "mark_icon_" images, so loops over `items` pick the tabs out by type. The bar does not
 * select a tab on a tap by itself: set_selected has to be called, and it also clears the mark of
 * the tab being left.
 */
#include "game/home/interface/shop_menu.hpp"

#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/widgets.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

namespace {

std::string shop_image(const std::string& f) { return std::string(kShopMenuFolder) + f; }

// Stacks the three looks as layers of one tab and leaves the choice between them to activate. The
// pressed look borrows the selected icon, so a tab under the finger already shows how it will look
// when open.
std::shared_ptr<ShopTab> new_shop_menu_button(const ShopMenuDef& row) {
  auto t = std::make_shared<ShopTab>();
  t->row = row;
  t->fields["which"] = row.kind;
  t->fields["name"] = "button_buy";
  t->fields["callback_bounce"] = true;
  struct Look {
    const char* layer;
    const char* under;
    const char* plate;
    bool selected_icon;
  };
  for (const Look& l : {Look{"off", "new_ui_store_shadow.png", "new_ui_store.png", false},
                        Look{"on", "new_ui_store_glow.png", "new_ui_store_active.png", true},
                        Look{"active", "new_ui_store_shadow.png", "new_ui_store_touch.png", true}}) {
    auto g = t->add_layer(l.layer);
    pd::new_image(g.get(), shop_image(l.under), 60, 40);
    pd::new_image(g.get(), shop_image(l.plate), 56, 36);
    pd::new_image(g.get(), shop_image(l.selected_icon ? row.image_on : row.image), row.width, row.height);
  }
  t->activate(false);
  return t;
}

}  // namespace

// Exactly one layer is visible afterwards: a press wins over the selection, and the selection
// decides between the other two.
void ShopTab::activate(bool pressed) {
  is_activated = pressed;
  if (!layers) return;
  (*layers)["active"]->isVisible = pressed;
  (*layers)["on"]->isVisible = !pressed && selected;
  (*layers)["off"]->isVisible = !pressed && !selected;
}

// `selected` must be set first, since both calls after it read it. The open shop's tab ends up
// disabled and so ignores taps.
void ShopTab::set_selected(const std::string& kind) {
  selected = kind == row.kind;
  enable(!selected);
  activate(false);
}

// Enabling has no effect on the selected tab, so switching the whole bar on can't make the open
// shop tappable.
void ShopTab::enable(bool flag) { is_enabled = flag && !selected; }

std::shared_ptr<ShopTab> ShopMenu::tab(const std::string& kind) const {
  if (!items) return nullptr;
  auto it = items->find("shop_button_" + kind);
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<ShopTab>(it->second);
}

// Moving to another kind removes the breadcrumb of the tab being left; choosing the same kind
// again, or the first choice on a new bar, removes none. `selected_item` is overwritten last
// because the comparison needs the old value.
void ShopMenu::set_selected(const std::string& kind) {
  if (!selected_item.empty() && selected_item != kind)
    set_breadcrumbs({{"action", "remove"}, {"menu", "shop_menu"}, {"button", "shop_button_" + selected_item},
                     {"refresh", true}});
  if (items)
    for (auto& [k, n] : *items)
      if (auto t = std::dynamic_pointer_cast<ShopTab>(n)) t->set_selected(kind);
  selected_item = kind;
}

void ShopMenu::refresh_breadcrumbs() {
  if (!items) return;
  // The tabs are gathered before any mark is touched, since the loop below erases from and inserts
  // into the same `items` map. Each old mark is destroyed first, so repeated calls don't pile up
  // icons.
  std::vector<std::shared_ptr<ShopTab>> tabs;
  for (auto& [k, n] : *items)
    if (auto t = std::dynamic_pointer_cast<ShopTab>(n)) tabs.push_back(t);
  for (const auto& t : tabs) {
    const std::string mark = "mark_icon_" + t->row.kind;
    destroy_item(mark);
    if (!breadcrumb_marked("shop_menu", "shop_button_" + t->row.kind)) continue;
    auto icon = pd::new_image(this, std::string(kFolder) + "ui_exclamation.png", 15, 15);
    icon->name = mark;
    icon->x = t->x + t->content_bounds().width() / 2 - 16;
    icon->y = t->y - 10;
    (*items)[mark] = icon;
  }
}

void ShopMenu::enable(bool flag) {
  is_enabled = flag;
  if (items)
    for (auto& [k, n] : *items)
      if (auto t = std::dynamic_pointer_cast<ShopTab>(n)) t->enable(flag);
}

// A disabled tab declines the touch. `focused_` belongs to the bar, not to the tab, so the bar
// follows one press at a time.
bool ShopMenu::touch(const std::shared_ptr<ShopTab>& t, const pd::TouchEvent& e) {
  if (!t->is_enabled) return false;
  const bool inside = platform::widget::is_within_bounds(*t, e.x, e.y);
  // Mended: only a press that began on a tab follows the finger and opens a shop; one slid on from elsewhere does nothing.
  if (e.phase == "began") {
    platform::input::set_focus(t, e.id);
    focused_ = true;
    t->activate(true);
  } else if (focused_ && e.phase == "moved") {
    t->activate(inside);
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    // An accepted press keeps the pressed look while the shop opens, until set_selected resets it;
    // a press let go outside or cancelled is reset here.
    if (e.phase == "ended" && inside) {
      t->cancel_transition("shop_button_" + t->row.kind);
      Json target = t->fields;
      if (callback) callback({{"target", target}}, t);
    } else {
      t->activate(false);
    }
  }
  return true;
}

// Without a usable main interface the tabs start 50 from the left edge, 70 apart. Otherwise they
// share the gap between the two buttons, less 15 at either end: with home at 40, shop at 440 and
// five tabs, the gap runs from 57.5 to 422.5, spacing is (365 - 30) / 5 = 67 and the first tab
// stands at 57.5 + 33.5 + 15 = 106.
std::shared_ptr<ShopMenu> new_shop_menu(std::function<bool(const Json&, const NodePtr&)> callback,
                                        const MainInterface* hud) {
  auto bar = std::make_shared<ShopMenu>();
  bar->name = "shop_menu";
  bar->callback = std::move(callback);
  std::vector<ShopMenuDef> rows;
  // The coins tab is dropped before the layout, because the spacing is divided by the number of
  // rows left.
  for (const auto& r : shop_menu_def())
    if (!(r.kind == "coins" && setting("disable_shop") == true)) rows.push_back(r);
  float first = screen().L + 50, spacing = 70;
  if (hud) {
    auto coins = hud->item("coins_display");
    auto shop = hud->item("button_shop");
    auto home = hud->item("button_close");
    // Only the vertical layout measures to the coin display's right end piece.
    auto bar_right = coins && hud->vertical ? coins->find("bar_right") : nullptr;
    if (coins && shop && home && (bar_right || !hud->vertical)) {
      const float left = home->x + 17.5f;  // the home button's right edge, shown or not
      float right = shop->x - 17.5f;
      if (bar_right) {
        right = bar_right->content_bounds().xMin;
        bar->fields["prev_coins_x"] = right;
      }
      spacing = (right - left - 30) / static_cast<float>(rows.size());
      first = left + spacing / 2 + 15;
    }
  }
  std::weak_ptr<ShopMenu> weak = bar;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto t = new_shop_menu_button(rows[i]);
    const std::string idx = "shop_button_" + rows[i].kind;
    t->name = idx;
    t->fields["idx"] = idx;
    t->fields["kind"] = "button";
    t->x = first + static_cast<float>(i) * spacing;
    t->fields["orig_x"] = t->x;
    std::weak_ptr<ShopTab> wt = t;
    t->add_touch_listener([weak, wt](const pd::TouchEvent& e) {
      auto b = weak.lock();
      auto tb = wt.lock();
      return b && tb ? b->touch(tb, e) : false;
    });
    bar->insert(t);
    (*bar->items)[idx] = t;
  }
  // Runs after the tabs are placed, because the marks take their position from them.
  bar->refresh_breadcrumbs();
  // Closing the bar counts as leaving the open tab, so its breadcrumb goes here just as
  // set_selected removes it on a change.
  lib_object::extend_on_destroy(*bar, [](lib_object::DisplayObject& self) {
    auto& b = static_cast<ShopMenu&>(self);
    if (!b.selected_item.empty())
      set_breadcrumbs({{"action", "remove"}, {"menu", "shop_menu"}, {"button", "shop_button_" + b.selected_item}});
  });
  return bar;
}

}  // namespace home_lib_interface
