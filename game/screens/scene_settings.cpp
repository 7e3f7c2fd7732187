/*
 * Builds the settings overlay and ties its switches, sliders and buttons to the session and to the
 * sound, cloud, notification and consent modules. Creating the scene makes a fresh Panel, whose
 * build reads the session for the starting states, lays out the boxes, registers the bus listeners
 * and pops the panel in. A touched switch goes through switch_button_touch, which stores the
 * choice or hands it to a module; check_gamenetwork works the other way and sets the cloud switch
 * from the real connection. The boxes must exist before listen and check_gamenetwork run, since
 * both look at the switches. Closing waits for the pop-in to end and then goes through the main
 * interface, or straight to the scene manager when there is none.
 */
#include "game/screens/scene_settings.hpp"

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/utils_screen.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/privacy_button.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/gamenetworks/lib_gpgs_local.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/services/lib_cmp.hpp"
#include "game/services/lib_notification.hpp"
#include "game/screens/screen_frame.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"
#include "platform/widget/slider.hpp"

namespace scene_settings {
namespace {

namespace pd = platform::display;
namespace hli = home_lib_interface;
namespace scene = platform::scene;
using pd::NodePtr;

constexpr const char* kName = "scene_settings";
// Two columns of boxes give a panel 2 * 136 + 8 + 2 * 12 = 304 wide. Its height is 38 + 2 * 62 + 8
// + 12 = 182, or 224 once the low row adds its gap and 34.
constexpr float kBoxW = 136, kBoxH = 62, kLowH = 34, kGap = 8, kPad = 12, kTitleH = 38;
constexpr float kBannerStrip = 50, kBannerClearance = 15;
// Kept: our pictures draw on an emoji set whose licence (CC BY
// 4.0) asks for its credit where players see it; the English one stands when
// a language lacks it.
constexpr const char* kEmojiCredit =
    "Emoji graphics: Twemoji, (c) Twitter, Inc and other contributors, licensed under CC BY 4.0";

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("SCENE_SETTINGS", m);
}

// Replaces a session that is not an object with an empty one, so the readers below can search it
// and set_session can index it without a type error.
Json& session() {
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  return s;
}
// A missing key and a value of another type both give the fallback, so a stored 1 or "true" does
// not count as on.
bool session_flag(const char* key, bool otherwise) {
  const Json& s = session();
  auto it = s.find(key);
  return it != s.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}
double session_number(const char* key, double otherwise) {
  const Json& s = session();
  auto it = s.find(key);
  return it != s.end() && it->is_number() ? it->get<double>() : otherwise;
}
// Writes and saves in one step, which suits a single tap. The sliders avoid it because they would
// save on every move of a drag.
void set_session(const char* key, Json value) {
  session()[key] = std::move(value);
  utils::saveSession();
}

using kit::play;

// Both conditions are needed: the startup globals must carry the game networks and the library
// must report itself loaded. cloud_variant and check_gamenetwork rest on this test.
bool facade() { return startup_globals().gamenetworks && lib_gamenetworks::loaded(); }

// The language in use: a stored number the list lacks reads the first
// language's texts, so the box names that one and the list marks it.
int language_index() {
  const Json& s = session();
  auto it = s.find("language_index");
  const int index = it != s.end() && it->is_number_integer() ? it->get<int>() : 1;
  return languages::entry(index) ? index : 1;
}

// Gives an empty string when the entry is not an object or has no name, so the language box is
// then built with a blank name.
std::string language_name() {
  const Json* e = languages::entry(language_index());
  return e && e->is_object() ? e->value("name", "") : "";
}

// The overlay's content. It must be owned by a shared_ptr before build is called, because its
// callbacks are made from weak(), and shared_from_this throws on an object that no shared_ptr
// holds.
class Panel : public lib_object::DisplayObject {
 public:
  // The dim and the close button act only while popped_in is true and closing is false, so a tap
  // during the pop-in is ignored and a second tap cannot start another close.
  bool popped_in = false, closing = false;
  // Each stays null when its box or row is not built, so users test it first.
  std::shared_ptr<hli::UiSwitch> cloud_switch, notifications_switch;
  // root holds everything and is what clear_banner shifts; dim and panel are its children, so
  // their positions are relative to it.
  NodePtr root, dim, panel;
  float panel_height = 0;  // with the low row when it is shown

  void build();
  void switch_button_touch(const std::string& name, bool state, hli::UiSwitch& sw);
  void check_gamenetwork();
  void close(bool with_button);

 private:
  // An id of 0 means that no listener is registered.
  platform::input::ListenerId system_listener_ = 0, notification_listener_ = 0;
  // Callbacks keep this instead of a shared_ptr: the panel owns the widgets that own the
  // callbacks, and a strong pointer would close that circle and keep the panel alive.
  std::weak_ptr<Panel> weak() { return std::static_pointer_cast<Panel>(shared_from_this()); }
  NodePtr new_box(const std::string& name, float x, float y, float w, float h);
  std::shared_ptr<hli::UiSwitch> new_switch(pd::Node* parent, const std::string& name, bool state, float x, float y);
  void add_label(pd::Node* box, const std::string& name, const std::string& text, float x, float y, float max_w);
  void add_slider(pd::Node* box, const std::string& name, double value, float y);
  void build_cloud_box(const std::string& variant, float x, float y);
  void build_language_box(float x, float y);
  void place_version();
  void pop_in();
  void clear_banner();
  void listen();
  void stop_listening();
  friend std::shared_ptr<Panel> new_panel();
};

// The group is centred on x, y within the panel, and what callers add is placed from that centre:
// the left edge is at -w / 2 and the top at -h / 2. The background goes in first so that later
// children draw over it.
NodePtr Panel::new_box(const std::string& name, float x, float y, float w, float h) {
  auto g = pd::new_group(panel.get());
  g->name = name;
  g->x = x;
  g->y = y;
  auto bg = hli::new_ui_bg_box({.def_id = "round_no_edge", .width = w, .height = h});
  bg->name = name + "_bg";
  g->insert(bg);
  (*items)[name] = g;
  return g;
}

// The name is both the key that switch_button_touch branches on and, after "switch_", the key in
// items. Renaming a switch here without changing that branch leaves it without effect.
std::shared_ptr<hli::UiSwitch> Panel::new_switch(pd::Node* parent, const std::string& name, bool state, float x,
                                                 float y) {
  auto w = weak();
  auto sw = hli::new_ui_switch({.def_id = 1, .callback = [w, name](const pd::TouchEvent&, hli::UiSwitch& s) {
                                  if (auto p = w.lock()) p->switch_button_touch(name, s.is_selected, s);
                                }});
  sw->name = "switch_" + name;
  sw->fields["name"] = name;
  sw->x = x;
  sw->y = y;
  sw->set_selected(state);
  parent->insert(sw);
  (*items)["switch_" + name] = sw;
  return sw;
}

// x is the left edge of the text, as anchorX is 0, and max_w is the room up to the switch or the
// box's edge. With a switch, kBoxW - 70 leaves 66 units.
void Panel::add_label(pd::Node* box, const std::string& name, const std::string& text, float x, float y, float max_w) {
  auto label = platform::bmfont::new_bitmap_text(box, text, x, y, display_host::font_name(), hli::text_sizes().box_title);
  label->name = name;
  label->anchorX = 0;
  const auto& c = hli::colours().title;
  label->tint = {c[0], c[1], c[2], 1};
  hli::fit_width(*label, max_w);
  (*items)[name] = label;
}

// The slider works in 0 to 100 while the session and the sound manager use 0 to 1, so the caller
// multiplies by 100 and the event divides again: a stored 0.5 puts the handle at 50. The clamp
// keeps an out-of-range stored volume on the track.
void Panel::add_slider(pd::Node* box, const std::string& name, double value, float y) {
  const auto& sd = sprite_sheets_def::getSliderSheetData();
  auto sheet = pd::new_image_sheet(std::string(hli::kFolder) + "slider_sheet.png", sd.frames, sd.sheetContentWidth,
                                   sd.sheetContentHeight);
  auto slider = platform::widget::new_slider(box, sheet, {}, kBoxW - 24);
  slider->name = "slider_" + name;
  slider->y = y;
  slider->set_value(std::clamp(value, 0.0, 100.0));
  // A press on the track moves the handle there at once; every move applies
  // the volume and the end of the drag saves the session.
  slider->on_event = [name](const platform::widget::SliderEvent& e) {
    // Mended: a finger lifted away from its last move moves the handle too, so the end applies its value before the save.
    if (auto* m = sounds::manager()) m->setVolumes(name, e.value / 100);
    else session()[name + "_volume"] = e.value / 100;
    // Moves in between change the volume without saving, so a drag costs one save. A cancelled
    // drag is saved as well, because its last value has already been applied.
    if (e.phase == "ended" || e.phase == "cancelled") utils::saveSession();
  };
  (*items)["slider_" + name] = slider;
}

// Builds one of three boxes: "backup" has a single info button, "icloud" has save and load, and
// any other variant has save and load beside a Google Play badge.
void Panel::build_cloud_box(const std::string& variant, float x, float y) {
  auto box = new_box("box_cloud", x, y, kBoxW, kBoxH);
  std::string title;
  if (variant == "icloud") title = "iCloud";
  else if (variant == "backup") title = hli::get_text("gs_local_title", std::nullopt, std::string("GAME BACKUP"));
  else title = hli::get_text("settings_google_play");
  // With local game services there is no sign-in to switch, so cloud_switch stays null and the
  // title gets the width the switch would have taken, 116 instead of 66.
  const bool has_switch = !settings::flag("local_game_services");
  add_label(box.get(), "cloud_title", title, -kBoxW / 2 + 10, -kBoxH / 2 + 14, has_switch ? kBoxW - 70 : kBoxW - 20);
  if (has_switch) {
    // iCloud needs both the player's stored choice and a connected account; for the other variants
    // the connection alone decides.
    bool state = variant == "icloud" ? session_flag("icloud_connected", false) && lib_icloud::is_connected()
                                     : lib_gamenetworks::is_connected();
    cloud_switch = new_switch(box.get(), "google_play", state, kBoxW / 2 - 30, -kBoxH / 2 + 14);
  }
  if (variant == "backup") {
    auto info = hli::new_toggle_button({.unactive_name = std::string(hli::kFolder) + "button_info.png",
                                        .active_name = std::string(hli::kFolder) + "button_info_touch.png",
                                        .width = 30, .height = 30},
                                       [](const pd::TouchEvent& e, hli::ToggleButton& b) {
                                         if (e.phase != "began") return;
                                         screen_frame::bounce_then(b.shared_from_this(), [] {
                                           lib_gamenetworks::check_load_game(settings::text("snapshot_file_name"));
                                         });
                                       });
    info->name = "button_backup_info";
    info->y = 10;
    box->insert(info);
    (*items)["button_backup_info"] = info;
    return;
  }
  const bool icloud = variant == "icloud";
  auto icon = [&](const std::string& name, const std::string& image, float ix, bool save) {
    auto b = hli::new_toggle_button({.unactive_name = std::string(hli::kFolder) + image, .active_name = std::string(hli::kFolder) + image,
                                     .width = 34, .height = 34},
                                    [icloud, save](const pd::TouchEvent& e, hli::ToggleButton&) {
                                      if (e.phase != "began") return;
                                      const std::string snapshot = settings::text("snapshot_file_name");
                                      // With a connection the loading screen goes up before the
                                      // request is made. Without one, a Google tap signs out and
                                      // then in again and does not carry on with the save or load,
                                      // so the player taps once more; an iCloud tap does nothing.
                                      if (lib_gamenetworks::is_connected()) {
                                        utils::loading_screen(true);
                                        if (save) lib_gamenetworks::check_load_game(snapshot);
                                        else lib_gamenetworks::load_game(snapshot);
                                      } else if (!icloud) {
                                        lib_gamenetworks::signout();
                                        lib_gamenetworks::user_signin();
                                      }
                                    });
    b->name = name;
    b->x = ix;
    b->y = 12;
    box->insert(b);
    (*items)[name] = b;
  };
  const std::string prefix = icloud ? "icloud_icon_" : "cloud_icon_";
  icon("button_cloud_save", prefix + "save.png", icloud ? -22 : -34, true);
  // Two icons sit evenly about the centre at -22 and 22. With the badge as a third item at 42 they
  // move left to -34 and 4.
  icon("button_cloud_load", prefix + "load.png", icloud ? 22 : 4, false);
  if (!icloud) {
    auto badge = pd::new_image(box.get(), std::string(hli::kFolder) + "ui_googleplay_small.png", 30, 30);
    badge->name = "googleplay_badge";
    badge->x = 42;
    badge->y = 12;
  }
}

// The box shows the current language on a button that opens the main interface's drop-down list.
// Without that interface a tap only writes a debug line.
void Panel::build_language_box(float x, float y) {
  auto box = new_box("box_language", x, y, kBoxW, kBoxH);
  add_label(box.get(), "language_label", hli::get_text("settings_language"), -kBoxW / 2 + 10, -kBoxH / 2 + 14,
            kBoxW - 20);
  auto frame = platform::widget::new_push_button(box.get(), std::string(hli::kFolder) + "ui_language_frame.png",
                                                 std::string(hli::kFolder) + "ui_language_frame_touch.png", kBoxW - 20, 26);
  frame->name = "button_language";
  frame->y = 10;
  // The name in a face that covers every language's script.
  auto name = platform::bmfont::new_bitmap_text(frame.get(), language_name(), -8, 0, "SourceHanSans_outline",
                                                hli::text_sizes().body);
  name->name = "language_name";
  // Filled in the dialogs' brown, as the language list's rows are: the bare
  // face is white inside its outline, on the white frame.
  hli::tint_rgb(*name, hli::dialog_style().color_brown);
  hli::fit_width(*name, kBoxW - 50);
  auto arrow = pd::new_image(frame.get(), std::string(hli::kFolder) + "ui_arrow_down.png", 12, 8);
  arrow->name = "language_arrow";
  arrow->x = kBoxW / 2 - 24;
  frame->on_release = [](const Json&, const NodePtr&) {
    if (auto& hud = hli::module().main_interface)
      hud->show_dropdown_menu(true, "language", language_index(), "settings");
    else debug("no interface: the language list needs it");
    return true;
  };
  (*items)["button_language"] = frame;
}

// Reads the settings flags to decide which boxes exist, sizes the panel from that and then fills
// it. The order at the end matters: clear_banner needs panel_height, listen needs the
// notifications switch and check_gamenetwork needs the cloud switch.
void Panel::build() {
  const hli::ScreenMetrics s = hli::screen();
  root = pd::new_group(this);
  root->name = "settings_root";
  dim = pd::new_rect(root.get(), s.CX, s.CY, s.W, s.H);
  dim->name = "full_bg";
  dim->tint = {0, 0, 0, 1};
  dim->alpha = 0.5f;
  dim->isHitTestable = true;
  auto w = weak();
  // Uses the same guard as the close button, but passes false, so the panel closes without the
  // click sound or a button bounce.
  screen_frame::close_on_tap(dim, [w] {
    if (auto p = w.lock(); p && p->popped_in && !p->closing) p->close(false);
  });

  const std::string variant = cloud_variant();
  const bool cloud = !variant.empty();
  const bool notif = settings::flag("push_notifications");
  // The rewarded-video switch is for builds that show no ads but still force rewarded videos. It
  // can therefore never appear together with the banner that clear_banner makes room for.
  const bool video = !settings::flag("showAds") && settings::flag("force_show_rewarded");
  const bool low_row = notif || video;
  const float pw = 2 * kBoxW + kGap + 2 * kPad;
  const float ph = kTitleH + 2 * kBoxH + kGap + (low_row ? kGap + kLowH : 0) + kPad;
  panel_height = ph;

  panel = pd::new_group(root.get());
  panel->name = "settings_panel";
  panel->x = s.CX;
  panel->y = s.CY;
  screen_frame::new_frame(panel.get(), "settings_frame", pw, ph);

  const float top = -ph / 2;
  screen_frame::add_title(panel.get(), "settings", hli::get_text("settings_title"), top + 18, pw - 30, top + kTitleH - 4);

  const float lx = -(kBoxW + kGap) / 2, rx = (kBoxW + kGap) / 2;
  // Rows are placed by their centres. At height 182 top is -91, so row1 is -91 + 38 + 31 = -22 and
  // row2 is -22 + 62 + 8 = 48; the lower boxes end at 79, which leaves the 12 of padding.
  const float row1 = top + kTitleH + kBoxH / 2, row2 = row1 + kBoxH + kGap;
  build_language_box(lx, row1);
  // With a cloud box the sound box sits at the top right and the cloud box at the bottom left.
  // Without one the sound box takes that bottom left place, beside the music.
  auto sound_box = new_box("box_sound", cloud ? rx : lx, cloud ? row1 : row2, kBoxW, kBoxH);
  auto music_box = new_box("box_music", rx, row2, kBoxW, kBoxH);
  if (cloud) build_cloud_box(variant, lx, row2);
  struct Volume {
    NodePtr box;
    const char *name, *label, *volume;
    double otherwise;
  };
  // The last number is the volume used when none is stored: sound starts at 100 and music at 50 on
  // the slider.
  for (const Volume& v : {Volume{sound_box, "sound", "settings_sounds", "sound_volume", 1},
                          Volume{music_box, "music", "settings_music", "music_volume", 0.5}}) {
    add_label(v.box.get(), std::string(v.name) + "_label", hli::get_text(v.label), -kBoxW / 2 + 10, -kBoxH / 2 + 14,
              kBoxW - 70);
    new_switch(v.box.get(), v.name, session_flag(v.name, true), kBoxW / 2 - 30, -kBoxH / 2 + 14);
    add_slider(v.box.get(), v.name, session_number(v.volume, v.otherwise) * 100, 12);
  }
  if (low_row) {
    // At height 224 row2 is 27, so row3 is 27 + 31 + 8 + 17 = 83 and its boxes end at 100, again
    // 12 above the panel's edge.
    const float row3 = row2 + kBoxH / 2 + kGap + kLowH / 2;
    auto low = [&](const std::string& name, const char* label, float x, bool state) {
      auto box = new_box("box_" + name, x, row3, kBoxW, kLowH);
      add_label(box.get(), name + "_label", hli::get_text(label), -kBoxW / 2 + 10, 0, kBoxW - 70);
      return new_switch(box.get(), name, state, kBoxW / 2 - 30, 0);
    };
    if (notif) notifications_switch = low("notifications", "settings_notificat", lx, session_flag("notifications", false));
    if (video) low("video_ads", "settings_video_ads", rx, session_flag("show_video", false));
  }

  auto close_button = platform::widget::new_push_button(panel.get(), std::string(hli::kFolder) + "ui_mg_cancel.png",
                                                        std::string(hli::kFolder) + "ui_mg_cancel_touch.png", 32, 32);
  close_button->name = "settings_close";
  close_button->x = pw / 2 - 6;
  close_button->y = top + 6;
  close_button->on_release = [w](const Json&, const NodePtr&) {
    if (auto p = w.lock(); p && p->popped_in && !p->closing) p->close(true);
    return true;
  };
  (*items)["settings_close"] = close_button;

  // The tabs hang under the panel's lower edge, behind it, the privacy
  // tab's label clear below the edge.
  if (!settings::flag("hide_privacy_button")) {
    auto privacy = hli::new_privacy_button();
    privacy->flip();
    privacy->x = 0;
    privacy->y = ph / 2 + 11.5f;
    panel->insert(0, privacy);
    (*items)["privacy_button"] = privacy;
  }
  const bool simulator = globals().is_simulator && globals().is_simulator();
  // A simulator shows the button even when the consent library does not ask for it, though
  // show_cmp must be set in either case.
  if (settings::flag("show_cmp") && (lib_cmp::is_privacy_options_required() || simulator)) {
    auto options = platform::widget::new_push_button(panel.get(), std::string("images/gdpr/gdpr_pomsi_off.png"),
                                                     "images/gdpr/gdpr_pomsi_on.png", 34, 22);
    options->name = "button_privacy_options";
    options->x = lx;
    options->y = ph / 2 + 9;
    options->on_release = [](const Json&, const NodePtr&) {
      play("button_sound");
      lib_cmp::show_gdpr_settings();
      return true;
    };
    // The button was created as the panel's last child; inserting it again at 0 moves it behind
    // the frame.
    panel->insert(0, options);
    (*items)["button_privacy_options"] = options;
  }

  clear_banner();
  listen();
  // Skipped on the Apple store build, where the switch has just been set from the stored choice
  // and the iCloud account; this call could replace that with the game network's connection.
  if (settings::text("targetPlatform") != "itunes") check_gamenetwork();
  // After the overlay has its final place.
  add_timer("version", 0, [w](platform::anim::TimerEvent&) {
    // The delayed call may come after the panel is gone, and the lock then fails and nothing is
    // placed.
    if (auto p = w.lock()) p->place_version();
  });
  pop_in();
}

// Puts the version at the bottom left of the screen and the credit at the bottom right. Both are
// children of root, so its offset is subtracted: if clear_banner moved root down by 17, y becomes
// s.B - 4 - 17 and the text still lands 4 above the screen's edge.
void Panel::place_version() {
  const hli::ScreenMetrics s = hli::screen();
  auto text = pd::new_text(root.get(), version_text(platform::device::build().app_version), 0, 0, "", 10);
  text->name = "version_text";
  text->anchorX = 0;
  text->anchorY = 1;
  text->x = s.L + s.m - root->x;
  text->y = s.B - 4 - root->y;
  text->tint = {1, 1, 1, 1};
  (*items)["version_text"] = text;
  // The credit takes the rest of the bottom line, to the right of the version.
  auto credit = pd::new_text(root.get(), hli::get_text("settings_credits", std::nullopt, std::string(kEmojiCredit)), 0, 0, "", 8);
  credit->name = "credits_text";
  credit->anchorX = 1;
  credit->anchorY = 1;
  credit->x = s.R - s.m - root->x;
  credit->y = s.B - 4 - root->y;
  credit->tint = {1, 1, 1, 1};
  // The credit is fitted into what the margins, the version text and a gap of 12 leave. The floor
  // of 1 keeps that width positive on a narrow screen or beside a long version.
  hli::fit_width(*credit, std::max(1.f, s.W - 2 * s.m - text->width() - 12));
  (*items)["credits_text"] = credit;
}

// Moves the content down until the panel's top is 65 below the screen's top. With s.T at 0, the
// centre at 160 and a height of 224, the top is at 48 and the shift is 17; a panel already low
// enough stays put.
void Panel::clear_banner() {
  if (!settings::flag("showAds") || settings::flag("banners_disabled")) return;
  const hli::ScreenMetrics s = hli::screen();
  // Mended: the top is that of the whole panel, low row included, which stood in the strip before.
  const float panel_top = panel->y - panel_height / 2;
  const float shift = s.T + kBannerStrip + kBannerClearance - panel_top;
  if (shift <= 0) return;
  root->y += shift;
  // dim is a child of root, so moving it back by the same amount keeps it over the whole screen.
  dim->y -= shift;
}

void Panel::pop_in() {
  auto w = weak();
  screen_frame::pop_in(*this, dim, panel, [w] {
    if (auto p = w.lock()) p->popped_in = true;
  });
}

// A resume checks the connection again, since it may have changed while the player was away. The
// permission event sets the notifications switch from the session, as the answer may differ from
// what was tapped. Both listeners are removed through on_destroy.
void Panel::listen() {
  auto w = weak();
  system_listener_ = platform::input::bus().add("system", [w](const Json& e) {
    if (e.value("type", "") == "applicationResume")
      if (auto p = w.lock()) p->check_gamenetwork();
    return false;
  });
  if (notifications_switch)
    notification_listener_ = platform::input::bus().add("lib_notification_event", [w](const Json& e) {
      auto p = w.lock();
      if (p && p->notifications_switch && e.value("action", "") == "permission_request")
        p->notifications_switch->set_selected(session_flag("notifications", false));
      return false;
    });
  on_destroy = [](lib_object::DisplayObject& o) { static_cast<Panel&>(o).stop_listening(); };
}

void Panel::stop_listening() {
  platform::input::bus().remove(system_listener_);
  platform::input::bus().remove(notification_listener_);
  system_listener_ = notification_listener_ = 0;
}

// Applies a tapped switch by name. A switch turned off clicks here, before its effect, so the
// click for "sound" is asked for while sound is still on; "music" makes no click here.
void Panel::switch_button_touch(const std::string& name, bool state, hli::UiSwitch& sw) {
  if (!state && name != "music") play("button_sound");
  if (name == "sound") {
    if (auto* m = sounds::manager()) m->toggleSound(state);
    else set_session("sound", state);
  } else if (name == "music") {
    if (auto* m = sounds::manager()) m->toggleMusic(state);
    else set_session("music", state);
  } else if (name == "video_ads") {
    set_session("show_video", state);
    platform::input::bus().dispatch("rewarded_video_event", Json{{"action", "preload"}});
  } else if (name == "notifications") {
    lib_notification::set_switch(state);
  } else if (name == "google_play" && settings::text("targetPlatform") == "itunes") {
    const bool account = lib_icloud::is_connected();
    // Turning iCloud on holds only with an account. Without one, false is stored and the switch is
    // put back off, so the display and the session agree.
    const bool on = state && account;
    set_session("icloud_connected", on);
    sw.set_selected(on);
    if (!account) lib_gamenetworks::show_cloud_warning();
  } else if (name == "google_play") {
    // Mended: stored first, as a refused sign-in may answer (and store false) at once, which a later write undid.
    set_session("gpgs", state);
    if (state) lib_gamenetworks::user_signin();
    else lib_gamenetworks::user_signout();
  }
}

// Takes the real connection as the truth: it overwrites both the switch and the stored "gpgs", and
// announces a sign-in to the rest of the game if there is one. It does nothing without the facade
// or the switch.
void Panel::check_gamenetwork() {
  if (!settings::flag("is_gpgs_platform") || !facade() || !cloud_switch) return;
  const bool connected = lib_gamenetworks::is_connected();
  cloud_switch->set_selected(connected);
  set_session("gpgs", connected);
  if (connected) platform::input::bus().dispatch("gameServicesEvent", Json{{"action", "user_signin"}, {"status", "true"}});
}

// closing is set first, so taps during the button's bounce are ignored. finish captures nothing
// from the panel and can run even if the panel has gone by then.
void Panel::close(bool with_button) {
  closing = true;
  auto finish = [] {
    if (auto& hud = hli::module().main_interface) hud->show_settings(false);
    else scene::hide_overlay();
  };
  screen_frame::close(with_button, items->count("settings_close") ? items->at("settings_close") : nullptr, finish);
}

std::shared_ptr<Panel> new_panel() {
  auto p = std::make_shared<Panel>();
  p->name = "settings";
  return p;
}

class SettingsScene : public scene::Scene {
 public:
  std::shared_ptr<Panel> panel;
  // signin_cancelled lets outside code put the switch back to the real connection after a sign-in
  // that was given up.
  SettingsScene() {
    // The iCloud store answers the cloud switch on the Apple store build; loading it again does nothing.
    if (settings::text("targetPlatform") == "itunes") lib_icloud::load();
    functions["signin_cancelled"] = [this](const Json&) {
      if (panel && panel->cloud_switch) panel->check_gamenetwork();
      return Json();
    };
  }
  void create(const Json&) override {
    // Destroying an earlier panel runs its on_destroy, which takes its listeners off the bus
    // before the new panel adds its own.
    if (panel) panel->destroy();
    panel = new_panel();
    view->insert(panel);
    panel->build();
  }
  void show(const std::string& phase, const Json&) override {
    if (phase == "did") fields["is_loaded"] = true;
  }
  void hide(const std::string& phase) override {
    // Cleared in every phase of hiding but set only when showing is "did", so is_loaded is false
    // during both transitions.
    fields["is_loaded"] = false;
    if (phase == "did") scene::remove_scene(kName);
  }
  void destroy() override {
    if (panel) panel->destroy();
    panel.reset();
  }
};

}  // namespace

// The order decides: without the facade there is no box, the Apple store wins over
// local_game_services, and "google" is what remains.
std::string cloud_variant() {
  if (!facade()) return "";
  if (settings::text("targetPlatform") == "itunes") return "icloud";
  // Mended: the on-device box holds only the button that explains the
  // backup, and only one store's backend explains it: elsewhere the box
  // would hold a button that does nothing, so there is none.
  if (settings::flag("local_game_services")) return lib_gpgs_local::explains_backup() ? "backup" : "";
  return "google";
}

// build_info follows the store letter with no separator: version "2.1", store "itunes" and a
// build_info of 7 give "v.2.1.i7". Strings are taken with get, since dump would put quotes around
// them.
std::string version_text(const std::string& device_version) {
  std::string version = device_version;
  if (version.empty()) {
    const Json* v = settings::get("app_version");
    version = v ? (v->is_string() ? v->get<std::string>() : v->dump()) : "";
  }
  const std::string store = settings::text("targetPlatform");
  std::string out = "v." + version + "." + store.substr(0, 1);
  if (const Json* b = settings::get("build_info"); b && !b->is_null())
    out += b->is_string() ? b->get<std::string>() : b->dump();
  return out;
}

void register_scene() {
  scene::register_scene(kName, [] { return std::make_shared<SettingsScene>(); });
}

}  // namespace scene_settings
