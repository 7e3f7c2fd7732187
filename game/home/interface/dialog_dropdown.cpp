/*
 * Shows the languages as a scrolling column and switches the game to the one picked. A row does
 * not act on a touch itself: it offers it to the scroll view, then to the frame, whose action
 * receives the row with its position. The action applies the language, then closes the list. The
 * HUD is hidden while the list exists and comes back when it is destroyed.
 */
#include "game/home/interface/dialog_dropdown.hpp"

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/kit/kit.hpp"
#include "game/services/lib_notification.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/display/texture.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

constexpr float kRowStep = 25;
constexpr float kViewW = 230, kViewH = 185;

// Centre of a row counted from 1, in the list's content: row 1 is at 12.5, row 2 at 37.5.
float row_y(int position) { return (position - 1) * kRowStep + kRowStep / 2; }

using kit::play;

// A missing index counts as 1 on both sides, and picking the language in use does nothing. The new
// texts are loaded and the choice saved before the event goes out, so its listeners already read
// the new language.
void choose_language(const Json& entry) {
  const Json index = entry.value("index", Json(1));
  const Json& s = globals().session;
  const Json current = s.is_object() && s.contains("language_index") ? s["language_index"] : Json(1);
  if (index == current) return;
  globals().curr_lang = languages::load_texts_for(index);
  Json& session = globals().session;
  // A session that is not an object yet is made one, as the choice could not be stored under a key
  // otherwise.
  if (!session.is_object()) session = Json::object();
  session["language_index"] = index;
  utils::saveSession();
  // Kept: the pet's speech bubble listens for this to re-word what it shows in the new language.
  platform::input::bus().dispatch("language_changed", {{"language_index", index}});
  // The reminders already scheduled speak the old language: schedule them anew.
  if (session.value("notifications", false) == true && settings::flag("push_notifications"))
    lib_notification::register_notifications();
}

}  // namespace

// With 10 rows, position 4 gives 0, position 5 gives 88 - 112.5 = -24.5, and positions 7 to 10
// share 80 - row_y(6) = -57.5. A position past the count gives 0.
float dropdown_start_offset(int position, int count) {
  if (position <= 4 || position > count) return 0;
  if (position > count - 4) return 80 - row_y(std::max(1, count - 4));
  return 88 - row_y(position);
}

// Another kind is logged but still gets the language list. The value is the index of the language
// to mark, compared with the entries' "index" and not with their place in the list.
FrameDialogPtr new_settings_dropdown_menu(MainInterface* hud, const std::string& kind, const Json& value) {
  if (kind != "language") debug("dropdown list of kind \"" + kind + "\": only languages are listed");
  FrameOptions o;
  o.width = 235;
  o.height = 239;
  o.fade_dim = false;
  o.slot = "dropdown_dialog";
  auto d = new_frame_dialog(o, hud);
  d->name = "dropdown_dialog";
  if (hud) hud->isVisible = false;
  // Looks the HUD up at the time of destruction and does not hold the pointer passed in, so a HUD
  // replaced or gone meanwhile is handled.
  lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject&) {
    if (auto& h = module().main_interface) h->isVisible = true;
  });
  const float top = -239.f / 2;
  d->add_title("settings_language", top + 25);
  d->add_separator(175, top + 48);

  const Json& list = languages::list();
  const int count = list.is_array() ? static_cast<int>(list.size()) : 0;
  // The rows fade out at the list's two ends through the level list's mask,
  // centred on the view and squeezed to its height.
  auto faded = pd::new_group(d->front().get());
  faded->name = "dropdown_mask";
  // The view's centre: -119.5 + 52 + 92.5 = 25. The view is then placed at minus half its size
  // inside this group.
  faded->y = top + 52 + kViewH / 2;
  const std::string mask = std::string(kNextLevelFolder) + "ui_levels_list_mask";
  if (pd::texture_file_exists(mask + ".png")) {
    utils::ThumbMaskOptions mo;
    mo.scale_y = 192.0 / 212;
    utils::set_thumb_mask(faded, mask, mo);
  }
  scroll_view::Options so;
  so.width = kViewW;
  so.height = kViewH;
  so.x = -kViewW / 2;
  so.y = -kViewH / 2;
  // A platform stand-in: the engine's scroll widget sized its scroll to its rows
  // and took its insets against that; this view is given the rows' height and a
  // far end that leaves the last row flush with the view's end.
  so.scroll_height = count * kRowStep;
  // For 10 rows the content is 250 high, so its plain far end would be 185 - 250 = -65, while the
  // last rows open at -57.5. The padding is the difference, -7.5. A list shorter than the view
  // gets 0.
  so.bottom_padding = std::min(0.f, kViewH - so.scroll_height - dropdown_start_offset(count, count));
  auto view = scroll_view::new_scroll_view(faded.get(), so);
  view->name = "dropdown_list";
  (*d->items)["scroll_view"] = view;

  int marked = 0;
  std::weak_ptr<FrameDialog> weak = d;
  std::weak_ptr<scroll_view::ScrollView> weak_view = view;
  for (int i = 1; i <= count; ++i) {
    const Json& entry = list[i - 1];
    const bool is_value = entry.value("index", Json()) == value;
    if (is_value) marked = i;
    ToggleOptions to;
    to.unactive_name = std::string(kFolder) + "ui_frame1_all.png";
    to.active_name = std::string(kFolder) + "ui_frame1_all_touch.png";
    to.width = 165;
    to.height = 24;
    // The scroll view has the first claim on a touch. If it takes it, the row drops its pressed
    // look and the touch does not count as a choice; otherwise the frame handles it. Weak pointers
    // keep the row from holding its own dialog alive.
    auto row = new_toggle_button(to, [weak, weak_view](const pd::TouchEvent& e, ToggleButton& b) {
      auto self = weak.lock();
      auto v = weak_view.lock();
      if (!self) return;
      if (v && v->hand_over(e)) {
        b.activate(false);
        return;
      }
      self->touch(e);
    });
    row->name = "language_row_" + std::to_string(i);
    row->x = kViewW / 2;
    row->y = row_y(i);
    // The frame's action is called with this type, and it finds the language again through the
    // position, so both must match what the action below reads.
    row->fields["type"] = "row";
    row->fields["index"] = entry.value("index", Json());
    row->fields["position"] = i;
    view->content->insert(row);
    auto name = bm::new_bitmap_text(row.get(), entry.value("name", ""), -70, 0, "SourceHanSans_outline", 15);
    name->anchorX = 0;
    tint_rgb(*name, dialog_style().color_brown);
    fit_width(*name, 95);
    auto dot = pd::new_image(row.get(), std::string(kFolder) + (is_value ? "ui_dot_12.png" : "ui_dot_11.png"), 11, 11);
    dot->x = 68;
  }
  // Done once the rows are in. Without a marked row the list stays at its top.
  if (marked) view->scroll_to(dropdown_start_offset(marked, count));
  d->add_exit_button();
  // Keeps its own copy of the list, so it does not depend on the table staying in place. The
  // language is applied before the close, so what comes back to the screen finds the new texts
  // loaded.
  d->action = [weak, list](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "row") return;
    const int pos = target->fields.value("position", 0);
    if (list.is_array() && pos >= 1 && pos <= static_cast<int>(list.size())) choose_language(list[pos - 1]);
    play("button_sound");
    self->close();
  };
  d->open(true);
  return d;
}

void register_dropdown_dialog() {
  register_dialog("new_settings_dropdown_menu", [](const DialogArgs& a) -> HudDialogPtr {
    // The arguments go by place: the kind, then the marked value. A missing kind becomes an empty
    // string and a missing value null.
    const std::string kind = a.args.is_array() && !a.args.empty() && a.args[0].is_string() ? a.args[0].get<std::string>() : "";
    const Json value = a.args.is_array() && a.args.size() > 1 ? a.args[1] : Json();
    return new_settings_dropdown_menu(a.hud, kind, value);
  });
}

}  // namespace home_lib_interface
