#pragma once
// The shop tab bar shown while a shop is open: one tab per shop kind
// between the home button and the shop button, the tab of the open shop
// selected, and the new-item marks of the tabs.
#include <functional>
#include <memory>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/ui/interface_style.hpp"

namespace home_lib_interface {

class MainInterface;

class ShopTab : public lib_object::DisplayObject {
 public:
  ShopMenuDef row;
  bool selected = false, is_activated = false, is_enabled = true;
  void set_selected(const std::string& kind);
  void activate(bool pressed);
  void enable(bool flag);
};

class ShopMenu : public lib_object::DisplayObject {
 public:
  // Gets {"target": the tab's record} and the tab, as a button release does.
  std::function<bool(const Json& event, const NodePtr& tab)> callback;
  std::string selected_item;
  bool is_enabled = true;
  std::shared_ptr<ShopTab> tab(const std::string& kind) const;
  void set_selected(const std::string& kind);
  void refresh_breadcrumbs();
  void enable(bool flag);
  bool touch(const std::shared_ptr<ShopTab>& tab, const platform::display::TouchEvent& e);

 private:
  bool focused_ = false;
};

std::shared_ptr<ShopMenu> new_shop_menu(std::function<bool(const Json&, const NodePtr&)> callback,
                                        const MainInterface* hud);

}  // namespace home_lib_interface
