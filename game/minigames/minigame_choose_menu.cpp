/*
 * Builds the mini-game menu scene: a scrolling grid of games, a band of hospital games below it,
 * optionally a grid of other games, and a top bar with home, daily challenge and game-service
 * buttons. ChooseMenuScene creates a Menu, inserts it into its view and runs build, which sorts
 * the records into list, lays out the nodes and registers them in items under names ending in the
 * entry's position. A press sets busy, disables the HUD and bounces the button; tap then picks a
 * dialog, a potion offer or a scene change. Callbacks hold the menu weakly, so late answers find
 * it gone once hide or destroy has released it.
 */
#include "game/minigames/minigame_choose_menu.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/minigames/sick_potion.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_daily_challenge_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_defs.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_choose_menu {
namespace {

namespace display = platform::display;
namespace scene = platform::scene;
using minigames_def::Lock;
using minigames_def::Record;
using namespace minigame_parts;
using Json = nlohmann::json;

constexpr const char* kMenuFolder = "images/minigames/minigame_choose_menu/";
const display::Color kTeal{19 / 255.f, 116 / 255.f, 128 / 255.f, 1};
// A game's name keeps within its column (the columns are 76 apart).
constexpr float kNameWidth = 74;
// Mended: the font's own white does not read on the bands (the hospital's teal, the more games' yellow); they take the amounts' dark ink.
display::Color band_ink() {
  const auto& ink = home_lib_interface::colours().amount;
  return {ink[0], ink[1], ink[2], 1};
}

// One record's place on this screen. The record is copied, so a change to locked here never
// reaches the shared record table.
struct Entry {
  Record rec;
  int array_index = 0;  // the record's id, kept on the screen's copy
  // One-based rank after sorting, assigned by sorted_entries. It is the key that ties an entry to
  // its button, label and badge in items, so it must stay unique within list.
  int position = 0;
  bool locked = false;
  // True when the record has an ordination_index. These entries go into the lower band and follow
  // the disease and potion path instead of the level locks.
  bool hospital = false;
};

void dbg(const std::string& s) { platform::log::debug("MINIGAME_MENU", s); }

// Yields 0 when no clock has been installed in globals, so timer arithmetic still has a number to
// work with.
double now_s() { return globals().now_seconds ? static_cast<double>(globals().now_seconds()) : 0; }

// A session that is not an object, or has no show_video key, counts as videos allowed; it takes a
// stored false to turn them off.
bool session_videos_on() {
  const Json& s = globals().session;
  return !s.is_object() || s.value("show_video", true);
}

// Null while no main interface exists. It is looked up afresh at each use rather than stored,
// because callbacks run later and the interface may have changed by then; callers test the result.
home_lib_interface::MainInterface* hud() { return home_lib_interface::module().main_interface.get(); }

// The currency of the pressed price button of a dialog's answer.
std::string currency_of(const Json& event) {
  // Accepts either an event wrapping the button in "target" or the button's own object. Anything
  // without a string currency yields an empty string, which wake_up_dialog treats as not being a
  // video.
  const Json& t = event.is_object() && event.contains("target") ? event["target"] : event;
  return t.is_object() && t.contains("currency") && t["currency"].is_string() ? t["currency"].get<std::string>() : "";
}

void count_shown_video() {
  // Without a session object there is nowhere to keep the count, so nothing is counted or saved.
  if (!globals().session.is_object()) return;
  globals().session["shown_videos"] = globals().session.value("shown_videos", 0) + 1;
  utils::saveSession();
}

// The menu's display object and its behaviour. It has to be owned by a shared_ptr before build
// runs, because the listeners are given weak() and that relies on shared_from_this.
class Menu : public lib_object::DisplayObject {
 public:
  std::vector<Entry> list;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  // Taken from lib_stats once, when the menu is created. All lock states of this visit are worked
  // out against it, so a level gained while the menu is open does not reopen entries here.
  int cat_level = 1;
  // Set by enter before the scene changes and read in on_destroy, where it keeps the radio music
  // from starting on the way into a game.
  bool go_to_minigame = false;
  // Guards against a second press during a bounce. The entry and game-service buttons clear it
  // after their action; the home and more-games buttons leave it set because they leave the scene.
  bool busy = false;
  // Grid width for both the regular and the hospital rows. build lowers it when the more-games
  // button would cover the last column, and has to do so before any entry is placed.
  int columns = 6;
  // The token of the video callback last handed to the main interface.
  std::shared_ptr<int> interface_video_callback;
  platform::input::ListenerId achievements_listener = 0, system_listener = 0;

  // Listeners are stored inside nodes the menu owns, so a strong pointer captured there would form
  // a cycle and keep the menu alive.
  std::weak_ptr<Menu> weak() { return std::static_pointer_cast<Menu>(shared_from_this()); }
  // Returns null for a name that was never registered, such as the badge of an open game. Using
  // find instead of operator[] keeps a lookup from adding an empty node to items.
  NodePtr item(const std::string& n) {
    auto it = items->find(n);
    return it == items->end() ? nullptr : it->second;
  }

  void build();
  void add_entry(Entry& e, float x, float y);
  void tap(const Entry& e, const NodePtr& button);
  void enter(const std::string& scene_name);
  void leave_home();
  // The locked dialog's answer: the paid entry's badge fields.
  void unlock_minigame(const Json& badge);
  void locked_dialog(const Entry& e);
  void sick_potion_offer(const Entry& e);
  void wake_up_dialog(const Entry& e);
  void play_video(const std::string& hook, std::function<void(bool)> done);
  void video_not_ready(const std::string& hook, const std::function<void(const std::string&)>& report);
  // The sign-in, leaderboards and achievements buttons, on builds with game
  // services; their state follows the service's connection.
  void build_game_services(display::Node& group, float challenge_x, float y);
  void game_services_press(const std::string& which);
  void check_gamenetwork();
  // A sign-in that failed: the buttons show the service's state again.
  void cancel_signin() { check_gamenetwork(); }
  void system(const Json& event) {
    // Returning to the application is when the connection may have changed unnoticed, so the
    // service buttons are brought up to date then.
    if (event.value("type", "") == "applicationResume") check_gamenetwork();
  }
  // The achievements screen over the menu hides the top bar while it shows.
  void achievements_display_event(const Json& event) {
    const std::string phase = event.value("phase", "");
    if (phase == "show") (*layers)["interface"]->isVisible = false;
    else if (phase == "hide") (*layers)["interface"]->isVisible = true;
  }
};

std::shared_ptr<Menu> new_choose_menu_minigame() {
  auto menu = std::make_shared<Menu>();
  menu->name = "minigame_choose_menu";
  menu->cat_level = lib_stats::level(true);
  // The handler captures nothing and works on the object it is handed, so the menu does not hold a
  // reference to itself.
  menu->on_destroy = [](lib_object::DisplayObject& o) {
    auto& m = static_cast<Menu&>(o);
    // The bus holds these listeners independently of the display tree, so removing the menu's
    // nodes would not unregister them. The ids go back to 0 to mark them as released.
    platform::input::bus().remove(m.achievements_listener);
    platform::input::bus().remove(m.system_listener);
    m.achievements_listener = m.system_listener = 0;
    // A video still pending from here: its late result does nothing.
    home_lib_interface::release_video(m.interface_video_callback);
    if (!m.go_to_minigame)
      if (auto* s = sounds::manager()) s->startRadioMusic(true);
    // The more-games screen opened from here has taken the grid over by now.
    if (m.scroll && crosspromo_menu::grid_parent() == m.scroll.get()) crosspromo_menu::destroy();
  };
  return menu;
}

std::vector<Entry> sorted_entries() {
  std::vector<Entry> out;
  for (const auto& r : minigames_def::records()) out.push_back({r, r.id, 0, false, r.ordination_index.has_value()});
  // A stable sort keeps records with an equal sort_index in table order, so positions come out the
  // same on every visit.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.rec.sort_index < b.rec.sort_index; });
  // Regular and hospital entries share one numbering. If the sorted order is regular, hospital,
  // regular, the names are scene_button_1, hospital_button_2 and scene_button_3, so gaps within
  // one prefix are normal.
  for (std::size_t i = 0; i < out.size(); ++i) out[i].position = static_cast<int>(i) + 1;
  return out;
}

// Works downwards through the scroll content, since each block starts where the previous one
// ended: regular rows, hospital band, list end, more-games band. The fixed top bar goes into the
// interface layer and does not scroll.
void Menu::build() {
  const auto& m = display::stage().metrics();
  const float left = m.screenOriginX, top = m.screenOriginY, cx = m.contentWidth / 2;
  const float right = m.contentWidth - m.screenOriginX, bottom = m.contentHeight - m.screenOriginY;
  add_layer("back");
  add_layer("interface");
  auto bg = display::new_image((*layers)["back"].get(), std::string(kMenuFolder) + "ui_menu_bg_up.png",
                               m.actualContentWidth, 360);
  bg->name = "menu_background";
  bg->x = cx;
  bg->y = m.contentHeight / 2;

  scroll_view::Options so;
  so.x = left;
  so.y = top;
  so.width = m.actualContentWidth;
  so.height = m.actualContentHeight;
  so.top_padding = 90;
  so.bottom_padding = -36;
  scroll = scroll_view::new_scroll_view((*layers)["back"].get(), so);
  scroll->name = "items_menu";
  (*groups)["scroll_menu"] = scroll;

  // Decides both the corner button and the extra grid at the end of the list, so the two appear
  // together or not at all.
  const bool more = settings::flag("showAds") && !settings::flag("hide_crosspromo");
  // The centre of the first column: in a six-column grid it lies 2.5 column widths of 76, or 190,
  // left of the middle.
  const float x1 = cx - 190;
  if (more) {
    auto b = new_image_button((*layers)["interface"].get(),
                              std::string(kInterfaceFolder) + "ingame_crosspromo/more_mirtal_2.png", "", 93, 68.25f,
                              "more_games_button");
    b->x = right - 35.25f;
    b->y = bottom - 18.75f;
    const float bl = b->x - 93 / 2.f;
    // Counts the columns whose centre lies more than half a column (38) left of the button's edge.
    // With a content width of 480 and screenOriginX 0, bl is 398.25 and x1 is 50, so 310.25 / 76 =
    // 4.08 rounds up to 5 columns; the sixth, centred at 430, would lie under the button.
    columns = std::min(6, static_cast<int>(std::ceil((bl - 38 - x1) / 76)));
    b->add_touch_listener([w = weak()](const display::TouchEvent& e) {
      auto s = w.lock();
      if (!s || e.phase != "ended" || s->busy) return true;
      s->busy = true;
      if (auto* h = hud()) h->enable(false);
      button_sound();
      bounce(s->item("more_games_button"), {80, 100, 80}, {0.9, 1.05, 1}, 1, [] {
        // The variable is set before the scene change so that it is already in place when the next
        // scene starts.
        scene::set_variable("crosspromo_from_minigame", true);
        scene::Options o;
        o.effect = startup_globals().effect_next;
        o.time = startup_globals().effect_time;
        scene::goto_scene("minigame_crosspromo_menu", o);
      });
      return true;
    });
    (*items)["more_games_button"] = b;
  }
  // Column c of the grid always sits where it would in a six-column grid.
  auto col_x = [&](int c) { return cx + 76 * (c - 3.5f) - left; };

  // The list must not grow or be reordered after this: the hospital vector below points into it,
  // and the position numbers are already part of node names.
  list = sorted_entries();
  float y = 0;
  int col = 0;
  bool any_regular = false;
  for (auto& e : list) {
    if (e.hospital) continue;
    // The row breaks just before an entry that needs it, not after a full row, so y stays on the
    // last row in use and an exactly full row leaves no blank one.
    if (col == columns) {
      col = 0;
      y += 85;
    }
    add_entry(e, col_x(++col), y);
    any_regular = true;
  }
  // With no regular entry, -85 stands for a row above the first, which puts the heading at -19.
  // Otherwise it sits 66 below the centre of the last regular row.
  const float heading_y = (any_regular ? y : -85) + 66;
  // Coming-soon and disabled hospital records get no button, but they stay in list and keep their
  // positions.
  std::vector<Entry*> hospital;
  for (auto& e : list)
    if (e.hospital && e.rec.scene_name != "coming_soon" && !e.rec.disabled) hospital.push_back(&e);
  // Rounds up in integers: 13 entries in 6 columns give (13 + 5) / 6 = 3 rows.
  const int hospital_rows = (static_cast<int>(hospital.size()) + columns - 1) / columns;
  // Created before the hospital entries so that it lies behind them in the same group. The extra
  // 0.3 of a row leaves room for the heading: two rows make it 88 * 2.3 = 202.4 high.
  auto band = display::new_rect(scroll->content.get(), m.actualContentWidth / 2, 0, m.actualContentWidth,
                                88 * (hospital_rows + 0.3f));
  band->name = "hospital_band";
  band->anchorY = 0;
  band->y = heading_y - 12;
  band->tint = {0, 199 / 255.f, 170 / 255.f, 1};
  auto band_heading = [&](const std::string& key, float y, const char* name) {
    auto h = platform::bmfont::new_bitmap_text(scroll->content.get(), text(key), m.actualContentWidth / 2, y, font(), 12.5f);
    h->name = name;
    h->tint = band_ink();
  };
  band_heading("mng_menu_doctor", heading_y, "hospital_heading");
  float hy = heading_y + 48.4f;
  col = 0;
  // -1 marks that no hospital entry was placed. A real row can't be mistaken for it, since the
  // smallest possible hy is -19 + 48.4 = 29.4.
  float last_hospital_y = -1;
  for (auto* e : hospital) {
    if (col == columns) {
      col = 0;
      hy += 88;
    }
    add_entry(*e, col_x(++col), hy);
    last_hospital_y = hy;
  }
  float list_end = last_hospital_y >= 0 ? last_hospital_y + 88 : heading_y + 48.4f;
  // Mended: a name broken into two lines hangs below its row; the list runs on until its last line clears the lower edge.
  const float content_top = scroll->content->local_to_content(0, 0).y;
  // Label bounds are in stage coordinates, so the content's own top is taken off to compare them
  // with list_end. bottom_padding is -36, and subtracting it adds 36: a label ending at 500 within
  // the content asks for a list_end of 540.
  for (const auto& [key, node] : *items)
    if (key.rfind("hospital_text_", 0) == 0 || key.rfind("scene_text_", 0) == 0)
      list_end = std::max(list_end, node->content_bounds().yMax - content_top - so.bottom_padding + 4);
  scroll->set_scroll_height(list_end);
  if (more) {
    // The maker's other games below the list, in the more-games grid with a
    // band and a heading of their own.
    const float games_y = list_end + 20;
    auto games_band = display::new_rect(scroll->content.get(), m.actualContentWidth / 2, games_y - 12,
                                        m.actualContentWidth, 88);
    games_band->name = "more_games_band";
    games_band->anchorY = 0;
    games_band->tint = {1, 0.8f, 0.35f, 1};
    band_heading("mng_menu_download", games_y, "more_games_heading");
    crosspromo_menu::GridParams gp;
    gp.size_x = 55.25f;
    gp.size_y = 76.5f;
    // Starting at column 1 with a step of 76 lines these icons up with the menu's own columns.
    gp.start_x = col_x(1);
    gp.start_y = games_y + 48.4f + 15;
    gp.offset_x = 76;
    gp.offset_y = 88;
    gp.parent_group = scroll;
    gp.listener = crosspromo_menu::icon_touch_listener(scroll);
    gp.background = games_band;
    crosspromo_menu::set_tap_lock(false);
    crosspromo_menu::init(gp);
  }

  // Top bar.
  auto bar = display::new_group((*layers)["interface"].get());
  (*groups)["bar_group"] = bar;
  auto shadow = display::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_menu_shadow.png", m.actualContentWidth, 45);
  shadow->anchorY = 0;
  shadow->x = cx;
  shadow->y = top;
  shadow->alpha = 0.5f;
  shadow->blend = display::BlendMode::Multiply;
  const float inset = std::max(m.safe.left, m.safe.right);
  // The larger safe-area inset is used on screens wider than 480 when it exceeds 10; otherwise the
  // margin is 10. An inset of 44 on a 560-wide screen puts the home button 59 from the left edge.
  const float s = inset > 10 && m.actualContentWidth > 480 ? inset : 10;
  auto home = new_image_button(bar.get(), std::string(kInterfaceFolder) + "ui_button_home.png",
                               std::string(kInterfaceFolder) + "ui_button_home_touch.png", 35, 35, "menu_home_button");
  home->x = left + 15 + s;
  home->y = top + 25;
  home->add_touch_listener([w = weak()](const display::TouchEvent& e) {
    auto self = w.lock();
    if (!self) return true;
    auto b = self->item("menu_home_button");
    if (e.phase == "began") set_pressed(b, true);
    // Release and cancel both restore the normal picture, but a cancelled touch goes no further
    // than that.
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    set_pressed(b, false);
    if (e.phase == "cancelled" || self->busy) return true;
    self->busy = true;
    if (auto* h = hud()) h->enable(false);
    button_sound();
    bounce(b, {80, 100, 80}, {0.9, 1.05, 1}, 1, [w] {
      if (auto s2 = w.lock()) s2->leave_home();
    });
    return true;
  });
  (*items)["menu_home_button"] = home;
  const std::string title = text("mng_menu_play");
  const float tsize = text_size("mng_menu_play", 12.5f);
  const float tw = display::measure_text(title, font(), tsize);
  // The button is 35 wide, so its right edge is 17.5 from its centre; starting at 16.5 tucks the
  // bar one unit under that edge and leaves no seam.
  const float bx = home->x + 16.5f;
  auto cap_l = display::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_end.png", 20, 35);
  cap_l->anchorX = 0;
  cap_l->x = bx;
  cap_l->y = home->y;
  // The title reaches 7.5 into each 20-wide end cap, hence the 15. A title 80 wide gives a middle
  // of 65 and a bar of 105. The lower limit of 1 keeps a very short title from producing a zero or
  // negative width.
  const float mid_w = std::max(1.f, tw - 15);
  auto mid = display::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_middle.png", mid_w, 35);
  mid->anchorX = 0;
  mid->x = bx + 20;
  mid->y = home->y;
  auto cap_r = display::new_image(bar.get(), std::string(kInterfaceFolder) + "ui_bar_white_end.png", 20, 35);
  cap_r->anchorX = 0;
  // The same cap picture is mirrored. With its anchor on the left edge, the flip makes it extend
  // leftwards from x, so x is the bar's right end.
  cap_r->xScale = -1;
  cap_r->x = bx + 40 + mid_w;
  cap_r->y = home->y;
  auto t = platform::bmfont::new_bitmap_text(bar.get(), title, bx + 20 + mid_w / 2, home->y, font(), tsize);
  t->name = "menu_title";
  t->tint = kTeal;
  // The daily-challenge button (and, on builds with game services, theirs)
  // shows only while the main interface exists: its press is the HUD's.
  auto gn = display::new_group((*layers)["interface"].get());
  gn->isVisible = hud() != nullptr;
  (*groups)["gamenetwork"] = gn;
  auto challenge = new_image_button(gn.get(), std::string(kInterfaceFolder) + "ui_r_mail.png",
                                    std::string(kInterfaceFolder) + "ui_r_mail_touch.png", 35, 35, "button_challenge");
  // Mended: at 16.5 past the bar's end (and 33 apart) the 35-wide buttons overlapped the bar and each other; this one keeps 4 clear of the bar, the game-services buttons 3 clear of each other.
  challenge->x = bx + 40 + mid_w + 4 + 17.5f;
  challenge->y = home->y;
  (*items)["button_challenge"] = challenge;
  const Json today = lib_daily_challenge::get_challenge();
  // The mark stays unless today's challenge is an object that says it is completed; having no
  // challenge object also shows it.
  if (!(today.is_object() && today.value("is_completed", false) == true)) {
    auto mark = display::new_image(challenge.get(), std::string(kInterfaceFolder) + "ui_exclamation.png", 15, 15);
    mark->name = "challenge_exclamation";
    mark->x = 10;
    mark->y = -10;
    (*items)["challenge_exclamation"] = mark;
  }
  // Held weakly because the listener lives in the button itself, and a strong pointer would keep
  // the button alive through its own listener.
  std::weak_ptr<display::Node> wc = challenge;
  challenge->add_touch_listener([wc](const display::TouchEvent& e) {
    auto b = wc.lock();
    if (!b) return true;
    if (e.phase == "began") set_pressed(b, true);
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    set_pressed(b, false);
    auto* h = hud();
    // The release has to land on the button, so sliding off it cancels the press. There is no
    // bounce or busy flag here; the HUD's handler receives a description of the button and takes
    // over.
    if (e.phase == "ended" && h && b->content_bounds().contains(e.x, e.y))
      h->button_handler({{"target", {{"name", "button_challenge"}, {"kind", "button"}, {"callback_bounce", true}}}}, b);
    return true;
  });
  build_game_services(*gn, challenge->x, home->y);
  // Runs after build_game_services because it sets the visibility of buttons looked up in items,
  // and those have to be registered first.
  check_gamenetwork();
  // The listener returns false and holds the menu weakly; the id is kept so that on_destroy can
  // unregister it.
  system_listener = platform::input::bus().add("system", [w = weak()](const Json& e) {
    if (auto s = w.lock()) s->system(e);
    return false;
  });
  achievements_listener = platform::input::bus().add("achievements_display_event", [w = weak()](const Json& e) {
    if (auto s = w.lock()) s->achievements_display_event(e);
    return false;
  });
  music("mng_bg_all");
}

// Needs both the start-up switch and the loaded library. Buttons are not built and connections are
// not checked without them.
bool game_services() { return startup_globals().gamenetworks && lib_gamenetworks::loaded(); }

void Menu::build_game_services(display::Node& group, float challenge_x, float y) {
  if (!game_services() || !settings::flag("game_services_enabled")) return;
  // With local game services there is no leaderboards button, and achievements moves into the slot
  // it would have had.
  const bool boards = !settings::flag("local_game_services");
  const std::string ui = "images/minigames/ui_minigames/";
  auto add = [&](const std::string& name, const std::string& normal, const std::string& pressed, float x) {
    auto b = new_image_button(&group, normal, pressed, 35, 35, name);
    b->x = x;
    b->y = y;
    (*items)[name] = b;
    std::weak_ptr<display::Node> wb = b;
    b->add_touch_listener([w = weak(), wb, name](const display::TouchEvent& e) {
      auto s = w.lock();
      auto n = wb.lock();
      if (!s || !n) return true;
      if (e.phase == "began") set_pressed(n, true);
      if (e.phase != "ended" && e.phase != "cancelled") return true;
      set_pressed(n, false);
      if (e.phase == "cancelled" || s->busy || !n->content_bounds().contains(e.x, e.y)) return true;
      s->busy = true;
      if (auto* h = hud()) h->enable(false);
      button_sound();
      // The sign-in button gets a two-step bounce and the others a three-step one. The list of
      // durations and the list of scales must have the same number of steps.
      const bool signin = name == "button_signin";
      bounce(n, signin ? std::vector<double>{100, 80} : std::vector<double>{80, 100, 80},
             signin ? std::vector<double>{1.1, 1} : std::vector<double>{0.9, 1.05, 1}, 1, [w, name] {
               auto s2 = w.lock();
               if (!s2) return;
               s2->game_services_press(name);
               s2->busy = false;
               if (auto* h = hud()) h->enable(true);
             });
      return true;
    });
  };
  // Centres 38 apart leave 3 between buttons 35 wide. Sign-in and leaderboards share this slot,
  // since a sign-in press or a connection check shows one and hides the other.
  const float slot = challenge_x + 38;
  add("button_signin", std::string(kInterfaceFolder) + "ui_googleplay_large.png", "", slot);
  if (boards) add("button_leaderboards", ui + "ui_g_leaderboards.png", "", slot);
  add("button_achievements", ui + "ui_g_achievements.png", ui + "ui_g_achievements_touch.png", boards ? slot + 38 : slot);
}

// Runs after the bounce. The leaderboards and achievements buttons open their screen when
// connected, and otherwise start a sign-in, so that press has to be repeated once signed in.
void Menu::game_services_press(const std::string& which) {
  auto sign_in = [] {
    // Mended: stored before the sign-in, which may refuse at once and turn it off again through signin_cancelled.
    if (!globals().session.is_object()) globals().session = Json::object();
    globals().session["gpgs"] = true;
    utils::saveSession();
    lib_gamenetworks::signout();
    lib_gamenetworks::user_signin();
  };
  if (which == "button_signin") {
    if (auto b = item("button_signin")) b->isVisible = false;
    for (const char* n : {"button_leaderboards", "button_achievements"})
      if (auto b = item(n)) b->isVisible = true;
    // Mended: the sign-in comes last, so a refusal that answers at once shows the sign-in button again.
    sign_in();
    return;
  }
  if (lib_gamenetworks::is_initialized() && lib_gamenetworks::is_connected()) {
    if (which == "button_leaderboards") lib_gamenetworks::show_leaderboards();
    else lib_gamenetworks::show_achievements();
  } else {
    sign_in();
  }
}

// Makes the stored session flag and the buttons follow the service's actual connection. It runs on
// build, on application resume and after a cancelled sign-in, so it also undoes what a sign-in
// press showed in advance.
void Menu::check_gamenetwork() {
  if (!settings::flag("is_gpgs_platform") || !game_services()) return;
  const bool connected = lib_gamenetworks::is_connected();
  if (!globals().session.is_object()) globals().session = Json::object();
  globals().session["gpgs"] = connected;
  utils::saveSession();
  if (auto b = item("button_signin")) b->isVisible = !connected;
  for (const char* n : {"button_leaderboards", "button_achievements"})
    if (auto b = item(n)) b->isVisible = connected;
  // Sent at every check that finds a connection, not just at the first, so listeners have to cope
  // with repeats.
  if (connected) platform::input::bus().dispatch("gameServicesEvent", {{"action", "user_signin"}, {"status", "true"}});
}

// Builds one cell centred on x, y: icon button, name and an optional badge. The facts needed later
// are stored in the button's fields, because tap and unlock_minigame read the lock from there.
void Menu::add_entry(Entry& e, float x, float y) {
  const std::string p = std::to_string(e.position);
  auto g = display::new_group(scroll->content.get());
  g->x = x;
  g->y = y;
  const std::string icon = std::string(kMenuFolder) + e.rec.img + ".png";
  auto button = new_image_button(g.get(), icon, icon, 55, 55, (e.hospital ? "hospital_button_" : "scene_button_") + p);
  // The pressed icon brightens (the exposure filter of the display layer).
  if (button->num_children() > 1) {
    // The second child is the pressed picture. Both states use the same image file, so the
    // exposure is what makes a press visible.
    button->children()[1]->set_effect("filter.exposure");
    button->children()[1]->set_effect_input("exposure", {static_cast<float>(e.rec.exposure), 0, 0, 0});
  }
  button->fields["scene_name"] = e.rec.scene_name;
  button->fields["def_index"] = e.array_index;
  button->fields["sort_index"] = e.position;
  (*items)[button->name] = button;
  std::string name;
  if (e.hospital) {
    // A missing translation shows its key, such as game_names[5], so the cell is never left
    // without a label.
    name = list_text("game_names", e.rec.id).value_or("game_names[" + std::to_string(e.rec.id) + "]");
  } else if (auto n = list_text(e.rec.name_array, e.rec.name_index)) {
    name = *n;
  } else {
    dbg("no name text " + e.rec.name_array + "[" + std::to_string(e.rec.name_index) + "] for " + e.rec.scene_name);
    name = e.rec.name;
  }
  // Mended: a name wider than its column ran into its neighbours'; it breaks into lines.
  auto label = platform::bmfont::new_bitmap_text(g.get(), name, 0, 36, font(), 8.5f);
  if (label->width() > kNameWidth) {
    // Word by word, measured in the label's own font.
    std::string lines, line;
    // Splitting on white space also drops repeated blanks. The label is used as the measuring
    // tool, so its text changes on each pass and is set to the full result after the loop.
    std::istringstream words(name);
    for (std::string w; words >> w;) {
      label->set_text(line.empty() ? w : line + " " + w);
      // A line is closed when the next word would make it too wide. The first word of a line is
      // accepted whatever its width, so a single long word stays whole and may exceed the column.
      if (!line.empty() && label->width() > kNameWidth) {
        lines += (lines.empty() ? "" : "\n") + line;
        line = w;
      } else {
        line = label->text();
      }
    }
    label->set_text(lines.empty() ? line : lines + "\n" + line);
  }
  const auto lines = static_cast<float>(std::count(label->text().begin(), label->text().end(), '\n') + 1);
  // For two lines with a total height of 20 the shift is (20 - 10) / 2 - 3.5 = 1.5, which moves
  // the label from 36 to 37.5.
  if (lines > 1) {
    label->set_align("center");
    // The first line a little above where a one-line name stands, so the
    // last stays clear of the lock badge on the next row's corner.
    label->y += (label->height() - label->height() / lines) / 2 - 3.5f;
  }
  label->name = (e.hospital ? "hospital_text_" : "scene_text_") + p;
  label->tint = e.hospital ? band_ink() : kTeal;
  (*items)[label->name] = label;
  if (e.hospital) {
    // Hospital entries count as locked whatever the level. tap tests for hospital separately, so
    // the flag does not send them to the locked dialog.
    e.locked = true;
    Json disease = lib_stats::health_priority();
    // The defaults differ on purpose: a missing disease_id reads as 0 and a missing index as -1,
    // so two absent values don't count as a match.
    const bool current = disease.is_object() && disease.value("disease_id", 0) == e.rec.ordination_index.value_or(-1);
    if (!current && e.rec.name != "Coming soon") {
      auto badge = display::new_image(g.get(), std::string(kInterfaceFolder) + "ui_icon_potions.png", 25, 25);
      badge->name = "potion_icon_" + p;
      badge->x = 26;
      badge->y = -25;
      (*items)[badge->name] = badge;
    }
  } else {
    const Lock state = minigames_def::lock_state(e.rec, cat_level);
    // Closed is locked with a badge, Placeholder is locked without one, and New is playable but
    // still carries a badge.
    e.locked = state == Lock::Closed || state == Lock::Placeholder;
    if (state == Lock::Closed || state == Lock::New) {
      auto badge = display::new_image(
          g.get(), std::string(kInterfaceFolder) + (state == Lock::Closed ? "ui_icon_locked.png" : "ui_icon_new.png"), 25,
          25);
      badge->name = "button_lock_" + p;
      badge->x = 23;
      badge->y = -24;
      // These fields are what the locked dialog hands back after a purchase; unlock_minigame finds
      // the entry through scene_name.
      badge->fields["scene_name"] = e.rec.scene_name;
      badge->fields["sort_index"] = e.position;
      badge->fields["kind"] = state == Lock::Closed ? "locked" : "new";
      (*items)[badge->name] = badge;
    }
  }
  button->fields["isLocked"] = e.locked;
  if (e.hospital || e.rec.locked == -1) button->fields["coming_name"] = e.rec.scene_name;
  if (e.hospital) {
    button->fields["ordination_index"] = e.rec.ordination_index.value_or(0);
    button->fields["desease_name"] = e.rec.desease_name;
    button->fields["potion_index"] = e.rec.potion_index;
  } else {
    button->fields["is_minigame_button"] = true;
  }
  // The listener keeps the number rather than a pointer to the entry and looks it up in list when
  // the bounce ends.
  const int position = e.position;
  std::weak_ptr<Menu> w = weak();
  std::weak_ptr<display::Node> wb = button;
  button->add_touch_listener([w, wb, position](const display::TouchEvent& ev) {
    auto s = w.lock();
    auto b = wb.lock();
    if (!s || !b) return true;
    auto inside = [&] { return b->content_bounds().contains(ev.x, ev.y); };
    if (ev.phase == "began") {
      // Taking focus ties the rest of this touch to the button. Touches that began elsewhere fail
      // the focus test below and are passed on by returning false.
      platform::input::set_focus(b, ev.id);
      set_pressed(b, true);
      return true;
    }
    if (platform::input::focus(ev.id) != b) return false;
    if (ev.phase == "moved") {
      set_pressed(b, inside());
      // More than 20 of vertical travel from the starting point means a scroll: the button is
      // released and the scroll view takes over the touch. Moving from y 100 to 121 scrolls, to
      // 120 does not.
      if (std::fabs(ev.y - ev.yStart) > 20) {
        set_pressed(b, false);
        s->scroll->take_focus(ev);
      }
      return true;
    }
    if (s->busy) return true;
    platform::input::set_focus(nullptr, ev.id);
    set_pressed(b, false);
    if (ev.phase != "ended" || !inside()) return true;
    s->busy = true;
    if (auto* h = hud()) h->enable(false);
    button_sound();
    bounce(b, {80, 100, 80}, {0.9, 1.05, 1}, 1, [w, wb, position] {
      auto s2 = w.lock();
      if (!s2) return;
      // The action runs when the bounce finishes. The menu may have been released by then, which
      // the weak pointer catches, and busy and the HUD are restored after tap returns.
      for (const auto& e : s2->list)
        if (e.position == position) s2->tap(e, wb.lock());
      s2->busy = false;
      if (auto* h = hud()) h->enable(true);
    });
    return true;
  });
}

// Chooses the outcome in a fixed order: coming soon, locked, hospital, the milking timer, then the
// ordinary entry check. Coming soon has to precede locked, as such entries would otherwise be
// offered for purchase.
void Menu::tap(const Entry& e, const NodePtr& button) {
  const bool locked = button && button->fields.value("isLocked", false);
  auto* h = hud();
  if (!e.hospital && e.rec.locked && *e.rec.locked == -1) {
    if (h) h->show_locked_dialog(true, {{"name", "coming_soon"}, {"locked_def", minigames_def::to_json(e.rec)}});
    else dbg("no interface for the coming-soon dialog of " + e.rec.name);
    return;
  }
  if (!e.hospital && locked) {
    locked_dialog(e);
    return;
  }
  if (e.hospital) {
    Json disease = lib_stats::health_priority();
    // The cat already has this disease, so its treatment opens directly; otherwise the player is
    // offered the potion that causes it.
    if (disease.is_object() && disease.value("disease_id", 0) == e.rec.ordination_index.value_or(-1)) {
      scene::goto_scene(e.rec.scene_name);
    } else {
      sick_potion_offer(e);
    }
    return;
  }
  if (e.rec.scene_name == "minigame_milking") {
    const auto slept = lib_stats::game_data_time("cow_sleep", true);
    const double T = constants::number("milking_timeout", 0);
    // Compares the time left with zero. With a timeout of 100 and the cow asleep for 25 seconds,
    // 75 remain and the dialog appears. A missing timeout reads as 0, and the game opens at once.
    if (slept && T - (now_s() - *slept) > 0) wake_up_dialog(e);
    else enter(e.rec.scene_name);
    return;
  }
  const std::string scene_name = e.rec.scene_name;
  home_lib_interface::check_can_play_minigame(
      [w = weak(), scene_name] {
        auto s = w.lock();
        if (!s) return;
        // Runs when the check lets the player in: a game not yet recorded as owned is recorded
        // before it is entered.
        if (!lib_stats::is_minigame_owned(scene_name)) lib_stats::set_minigame_unlock(scene_name);
        s->enter(scene_name);
      },
      false, "", std::static_pointer_cast<Menu>(shared_from_this()), "minigame");
}

void Menu::enter(const std::string& scene_name) {
  // Has to come before goto_scene, because destroying the menu reads this flag to decide about the
  // radio music.
  go_to_minigame = true;
  lib_interstitial_placements::show("minigame_enter", {{"to_scene", scene_name}, {"from", "menu"}});
  scene::goto_scene(scene_name);
  if (auto* h = hud()) h->isVisible = false;
  Json sleeping = lib_stats::get_game_data("cat_sleeping", true);
  // Going into a game wakes the cat. The bed flag is cleared along with the sleep flag so that the
  // two stored states agree.
  if (sleeping.is_number() && sleeping.get<double>() == 1) {
    lib_stats::set_game_data("cat_sleeping", 0, true);
    lib_stats::set_game_data("in_bed", 0, true);
  }
}

void Menu::leave_home() {
  // Set before the scene change so that the room can already read it when it starts.
  lib_stats::store().return_from_minigame = true;
  Json room = lib_stats::get_game_data("room", true);
  // Mended: a stored room that no scene answers to leads to the living room rather than nowhere.
  const std::string target = room.is_string() && scene::has_scene(room.get<std::string>()) ? room.get<std::string>()
                                                                                             : "home_livingroom";
  scene::goto_scene(target);
}

void Menu::unlock_minigame(const Json& badge) {
  const std::string scene_name = badge.is_object() ? badge.value("scene_name", "") : "";
  // Without a scene name no entry can be identified, so nothing is unlocked and the answer is
  // logged.
  if (scene_name.empty()) {
    dbg("unlock without the entry's scene: " + badge.dump());
    return;
  }
  lib_stats::set_minigame_unlock(scene_name);
  for (auto& e : list) {
    // Stores the unlock first and then updates the screen in place, without a rebuild. The
    // button's isLocked field matters most here, since the next tap reads it to decide whether to
    // show the dialog again.
    if (e.rec.scene_name != scene_name) continue;
    const std::string p = std::to_string(e.position);
    if (auto b = item("button_lock_" + p)) b->isVisible = false;
    if (auto b = item("scene_button_" + p)) b->fields["isLocked"] = false;
    e.locked = false;
  }
  sound("shop_coins");
}

void Menu::locked_dialog(const Entry& e) {
  auto* h = hud();
  if (!h) {
    dbg("no interface for the locked dialog of " + e.rec.scene_name);
    return;
  }
  auto badge = item("button_lock_" + std::to_string(e.position));
  // An entry without a badge still sends the two fields that identify it, so the purchase answer
  // can be matched.
  const Json badge_fields = badge ? badge->fields : Json{{"scene_name", e.rec.scene_name}, {"sort_index", e.position}};
  const Record* def = minigames_def::by_id(e.rec.id);
  h->show_locked_dialog(true,
                        {{"name", "games"},
                         {"locked_def", minigames_def::to_json(def ? *def : e.rec)},
                         {"locked_item", badge_fields},
                         {"log_kind", "minigame"},
                         {"shopping_kind", "shopping_minigame"}},
                        {{"callback", [w = weak()](const Json& answer) {
                            if (auto s = w.lock()) s->unlock_minigame(answer.is_object() ? answer.value("item", Json()) : Json());
                          }}});
}

// The HUD hands the video's end to the callback set last; the callback keeps
// only a weak hold of the screen, so a video that ends after the screen was
// left grants nothing.
void Menu::play_video(const std::string& hook, std::function<void(bool)> done) {
  if (!hud()) return;
  interface_video_callback = home_lib_interface::claim_video([w = weak(), done](const Json& ev) {
    auto s = w.lock();
    if (!s) return;
    // The result has arrived, so the token is dropped before done runs; done may leave the scene
    // or claim another video.
    s->interface_video_callback.reset();
    done(ev.value("success", false) == true);
  });
  lib_ads::show_video(hook);
}

void Menu::video_not_ready(const std::string& hook, const std::function<void(const std::string&)>& report) {
  report("error - no fill");
  dbg("video " + hook + " not ready");
  if (auto* h = hud()) {
    // The dialog is opened first and then switched to its error state by the second call.
    h->show_watch_video_dialog(true, {}, 0, "", "coins");
    h->show_watch_video_dialog("set_error");
  }
}

void Menu::sick_potion_offer(const Entry& e) {
  auto* h = hud();
  const Json& foods = state_defs::table("items_def_food");
  const int pid = e.rec.potion_index;
  // potion_index counts from 1, so 1 up to the table's size is valid and index 3 reads foods[2].
  // Anything outside that range is logged and no offer is shown.
  if (!h || !foods.is_array() || pid < 1 || pid > static_cast<int>(foods.size())) {
    dbg((h ? "no potion " + std::to_string(pid) : std::string("no interface for the potion")) + " for " +
        e.rec.scene_name);
    return;
  }
  // A copy, so adding potion_id leaves the shared food table unchanged. The callbacks keep their
  // own copy as well, because the dialog answers after this method has returned.
  Json potion = foods[pid - 1];
  potion["potion_id"] = pid;
  const std::string treatment = e.rec.scene_name, disease = e.rec.desease_name;
  // The disease is set before the treatment scene is opened, so that the scene finds it in place.
  auto make_sick_and_go = [treatment, disease] {
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_magic_potion", 1);
    lib_stats::set_disease(disease, -50);
    scene::goto_scene(treatment);
  };
  auto pay = [w = weak(), potion, make_sick_and_go](const Json& event) {
    auto s = w.lock();
    if (!s || !hud()) return;
    sick_potion::Payment p;
    p.potion = potion;
    p.location = "menu sick potion";
    p.drink = make_sick_and_go;
    // Routes the potion's video through the menu's play_video, so leaving the screen also drops
    // its result.
    p.play_video = [w](std::function<void(bool)> done) {
      if (auto menu = w.lock()) menu->play_video(sick_potion::video_name(), std::move(done));
    };
    sick_potion::pay(p, event);
  };
  h->show_offer_potion_dialog(true, potion, pay, "sick_potion", sick_potion::video_name(), "minigames_menu");
}

void Menu::wake_up_dialog(const Entry& e) {
  auto* h = hud();
  if (!h) {
    dbg("no interface for the cow's wake-up dialog");
    return;
  }
  const Record* milk = minigames_def::by_id(27);
  // Falls back to a price of 1 when the record or its speedup price is missing.
  const int price = milk && milk->speedup_price ? *milk->speedup_price : 1;
  const double T = constants::number("milking_timeout", 0);
  // With no stored sleep time the cow counts as having just fallen asleep, so the whole wait is
  // still ahead.
  const double start = lib_stats::game_data_time("cow_sleep", true).value_or(now_s());
  // The share of the wait still to go. With T 100 and 25 seconds slept it is 0.75, and a full
  // price of 4 then gives 3 for the comparison below. The test on T avoids dividing by zero.
  const double f = T > 0 ? (start + T - now_s()) / T : 0;
  // A video is offered when every condition holds: the feature and session allow it, ads or forced
  // rewards are on, a video is loaded, and the remaining diamond cost is within the limit. A
  // nearly finished wait therefore qualifies more easily than a fresh one.
  const bool video = constants::table().value("rv_milking_enabled", true) &&
                     (settings::flag("showAds") || settings::flag("force_show_rewarded")) && session_videos_on() &&
                     lib_ads::is_video_ready("spedup_milking_video").ready &&
                     f * price <= constants::number("rv_milking_diamonds_max_discount", 1);
  const std::string scene_name = e.rec.scene_name;
  auto wake = [w = weak(), scene_name] {
    // Clears the stored sleep time before entering, so a later tap does not find the old timer.
    // The clearing happens even if the menu has gone, while entering needs the menu.
    lib_stats::set_game_data("cow_sleep", nullptr, true);
    if (auto s = w.lock()) s->enter(scene_name);
  };
  auto report = [](const std::string& clicked) {
    home_lib_interface::log_speedup_dialog(clicked, "spedup_milking_video", "speedup_milk");
  };
  auto callback = [w = weak(), wake, report](const Json& event) {
    auto s = w.lock();
    auto* h = hud();
    if (!s || !h) return;
    if (currency_of(event) != "video") {
      wake();  // the dialog took the diamonds
      return;
    }
    h->show_grow_timer_dialog(false);
    // Checked again because the dialog may have stayed open for a while after the first check, and
    // the loaded video may be gone.
    if (!lib_ads::is_video_ready("spedup_milking_video").ready) {
      s->video_not_ready("spedup_milking_video", report);
      return;
    }
    s->play_video("spedup_milking_video", [wake, report](bool ok) {
      // A skipped video is reported, but the cow sleeps on and the shown-video count stays as it
      // was.
      if (!ok) {
        report("video skipped");
        return;
      }
      wake();
      utils::logEvent("rewarded_video", {{"rewarded_video_reward", "milking_speedup"}});
      count_shown_video();
      report("video watched");
    });
  };
  h->show_grow_timer_dialog(true,
                            {{"dialog_type", "milk"},
                             {"item_index", 27},
                             {"start_time", start},
                             {"time_difference", T},
                             {"can_pay_with_video", video}},
                            {{"callback", callback}});
}

// Ties a Menu to the scene's life cycle: created in create, open to the back button after show,
// released in hide or destroy.
class ChooseMenuScene : public scene::Scene {
 public:
  std::shared_ptr<Menu> menu;
  // Back presses are ignored until show has finished, and again while one is being handled.
  bool is_loaded = false;

  ChooseMenuScene() {
    functions["onBackButtonPressed"] = [this](const Json&) -> Json {
      if (!is_loaded || !menu) return nullptr;
      // Cleared first so that a second back press can't start while this one runs. The popup and
      // overlay branches set it again; leaving for the room does not, as the menu is on its way
      // out.
      is_loaded = false;
      auto* h = hud();
      // One layer closes per press, from the top down: a popup first, then an overlay, and the
      // menu itself when neither is open.
      if (h && h->has_item("popup_dialog")) {
        h->destroy_popup(true);
        is_loaded = true;
        return nullptr;
      }
      if (!scene::overlay_name().empty()) {
        // Mended: an overlay without the HUD's close button is closed too,
        // rather than leaving for the room from under it.
        if (h && h->has_item("button_close")) h->_button_handler({{"target", {{"name", "button_close"}}}});
        else scene::hide_overlay();
        is_loaded = true;
        return nullptr;
      }
      menu->leave_home();
      return nullptr;
    };
    // Called by name from outside when a sign-in is refused or cancelled. It may arrive after the
    // menu was released, hence the test.
    functions["signin_cancelled"] = [this](const Json&) -> Json {
      if (menu) menu->cancel_signin();
      return nullptr;
    };
  }
  void create(const Json&) override {
    platform::particles::reset_last_frame_time();
    // The refresh has to happen before the menu is built, because build reads the sort order from
    // the records. Clearing the variable makes it happen once per request.
    Json refresh = scene::variable("refresh_minigames_order");
    if (refresh.is_boolean() && refresh.get<bool>()) {
      scene::set_variable("refresh_minigames_order", false);
      minigames_def::refresh_minigames_order();
      lib_daily_challenge_def::fix_minigame_levels();
    }
    // Built in two steps: the listeners need weak pointers to the menu, which do not exist until a
    // shared_ptr owns it.
    menu = new_choose_menu_minigame();
    view->insert(menu);
    menu->build();
  }
  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    utils::logScreen("minigame_choose_menu");
    // The HUD over the menu keeps only its currency bars and takes touches again.
    // Mended: the scene being left still changes the HUD (its minigame mode) after this one is built, so these wait for show.
    if (auto* h = hud()) {
      // Order matters for the HUD: enter hid it and a press disabled it, so it is made visible,
      // taken out of its mini-game shop state and enabled before the pending level, challenge and
      // achievement checks run.
      home_lib_interface::flags().current_scene = name;
      h->isVisible = true;
      h->end_minigame_shop();
      h->enable(true);
      h->check_show_next_level();
      h->check_show_challenge();
      h->check_show_achievement();
    }
    is_loaded = true;
  }
  void hide(const std::string& phase) override {
    // The menu goes before the transition, which stops its listeners and pending video. Resetting
    // the pointer keeps destroy from releasing it a second time.
    if (phase == "will") {
      platform::particles::cleanup();
      if (menu) menu->destroy();
      menu.reset();
      is_loaded = false;
    } else if (phase == "did") {
      // Removing the scene once it is off screen means the next visit runs create again, with
      // fresh locks, badges and sort order.
      scene::remove_scene(name);
    }
  }
  void destroy() override {
    // Covers a scene destroyed without having been hidden first; after hide the pointer is already
    // empty.
    if (menu) menu->destroy();
    menu.reset();
  }
};

}  // namespace

void register_scene() {
  // Registers a factory, so no menu is built until the scene is asked for by name.
  scene::register_scene("minigame_choose_menu", [] { return std::make_shared<ChooseMenuScene>(); });
}

}  // namespace minigame_choose_menu
