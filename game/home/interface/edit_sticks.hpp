#pragma once
// The edit sticks of furniture edit mode: a flag on a pole at each editable
// slot; pressed, it opens a bar with two arrows that step the slot's
// variants and the HUD's price button for the variant shown. One stick is
// open at a time.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

using Json = nlohmann::json;

struct EditButtonParams {
  std::string item;      // the slot's key; names the stick in the HUD
  std::string def_name;  // the slot's catalog
  std::optional<float> x, y;
  bool r = false;        // the mirrored stick: hangs down to the left and opens its bar below
  float offset_x = 0;    // the price button's contents inside the bar
  // (stick button, step): 0 when opened, -1 or +1 from the arrows.
  std::function<void(const platform::display::NodePtr& button, int step)> callback;
  platform::display::Node* group = nullptr;  // else the HUD's edit_buttons layer
};

class EditButton : public lib_object::DisplayObject {
 public:
  EditButtonParams options;
  platform::widget::PushButtonPtr button_edit;
  bool expanded = false;
  std::optional<bool> is_enabled;
  float offset_x = 0;
  platform::display::NodePtr price_button;  // the bar's price button, when the HUD gives one

  void expand(bool open);
  void hide_others();
  void link_to_interface(bool on);
  void reposition_price_button();
  void keep_on_screen(platform::display::Node& line);
  void enable(bool on);
  bool touch(const platform::display::TouchEvent& event, const platform::display::NodePtr& piece);
};
using EditButtonPtr = std::shared_ptr<EditButton>;

// Built, registered as the HUD's items["button_edit_" + item], inserted and popping in.
EditButtonPtr new_edit_button(EditButtonParams params);
// {"3": true, ...}: variants of `def_name` locked exactly at `level` and not owned.
Json new_variant_ids(const std::string& def_name, int level);

}  // namespace home_lib_interface
