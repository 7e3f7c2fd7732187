/*
 * Builds the first-start dialog in two forms, one with a language row and an accept button, the
 * other with a birth-year list above them. Accepting writes the coppa flag into the session, saves
 * it, ends tutorial_mode and opens the tutorial. The birth-year form keeps its state in a shared
 * YearList, which the scroll view, the arrows and a frame timer work on and which the accept step
 * reads. A repeating timer waits for the HUD to exist and then asks it to show the dialog.
 */
#include "game/home/interface/dialog_startup.hpp"
#include "game/home/interface/privacy_button.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/ui_effects.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/services/lib_remote_config.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

// The distance between neighbouring entries; the scroll targets and the search for the selected
// entry are both derived from it through entry_y.
constexpr float kEntryStep = 25;
// The one-based place of the "------" entry, which stands for "no year chosen" and is where the
// list starts. It comes right after the 14 newest years, which are exactly those is_child_age
// accepts, so this number and the limit of 13 there belong together.
constexpr int kSeparatorPosition = 15;
constexpr int kOldestYear = 1910;

using kit::play;

int current_year() {
  // The game's own clock is used when it is set, the system's otherwise; the year is then taken in
  // local time.
  const std::time_t now = globals().now_seconds ? static_cast<std::time_t>(globals().now_seconds()) : std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

// Falls back to language 1 while the session holds no numeric index.
Json session_language() {
  const Json& s = globals().session;
  if (s.is_object() && s.contains("language_index") && s["language_index"].is_number()) return s["language_index"];
  return 1;
}

void set_session(const char* key, Json value) {
  Json& s = globals().session;
  // A session that is not an object yet is replaced by an empty one, since a key cannot be set on
  // most other JSON values.
  if (!s.is_object()) s = Json::object();
  s[key] = std::move(value);
}

// The player leaves the first start: the game key is stored and page 1 of
// the tutorial opens.
void finish_startup(MainInterface* hud) {
  // Stored before the HUD is looked at, so the first start counts as done even without one. It is
  // the same mode start_first_start_trigger tests before it shows the dialog.
  lib_stats::set_game_data("tutorial_mode", false, true);
  if (!hud) return;
  hud->show_startup_dialog(false);
  hud->show_tutorial_dialog(true, 1, true);
}

void add_cookies_bar(FrameDialog& d) {
  const ScreenMetrics s = screen();
  auto back = d.back();
  auto bar = d.add_group("cookies_bar", "back");
  // A strip 35 high along the screen's top edge, placed in screen coordinates since it lies in the
  // back layer and not in the box.
  auto bg = pd::new_rect(bar.get(), s.CX, s.T + 17.5f, s.W, 35);
  bg->tint = {0.1f, 0.1f, 0.1f, 0.85f};
  bg->name = "cookies_bar_bg";
  LangText t = lang_text("cookies_info");
  auto text = bm::new_bitmap_text(bar.get(), t.text, s.CX - 10, s.T + 17.5f, display_host::font_name(), t.size.value_or(10));
  text->tint = {1, 1, 1, 1};
  // 50 narrower than the screen and centred 10 to the left, which keeps the text clear of the
  // close mark at the right.
  fit_width(*text, s.W - 50);
  auto mark = pd::new_image(bar.get(), std::string(kFolder) + "ui_cookies_close.png", 10, 10);
  mark->x = s.R - 15;
  mark->y = s.T + 17.5f;
  // The mark is only 10 by 10, so an invisible 22 by 18 area over it takes the touch. It has to be
  // made hit-testable explicitly, as its alpha is 0.
  auto area = pd::new_rect(bar.get(), mark->x, mark->y, 22, 18);
  area->name = "cookies_close";
  area->alpha = 0;
  area->isHitTestable = true;
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  std::weak_ptr<pd::Node> weak_bar = bar;
  area->add_touch_listener([weak, weak_bar](const pd::TouchEvent& e) {
    auto self = weak.lock();
    if (!self || e.phase != "ended" || self->is_touch) return true;
    play("button_sound");
    // Just hidden, with nothing stored: a dialog built anew, as after a change of language, shows
    // the bar again.
    if (auto b = weak_bar.lock()) b->isVisible = false;
    return true;
  });
  bg->isHitTestable = true;
  // The rest of the strip leads to the privacy question. Like the close area it does nothing while
  // the dialog is locked.
  bg->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    if (!self || e.phase != "ended" || self->is_touch) return true;
    play("button_sound");
    ask_privacy_question();
    return true;
  });
  (void)back;
}

// The privacy tab, unless the build hides it: left at its own place at the
// bottom centre behind the front layer (age gate), or upside down behind the
// box, centred under it, its top on the box's lower edge.
// Mended: overlapped 5 points further in, the box's rim covered the tab's label.
void add_privacy_button(FrameDialog& d, bool under_box) {
  if (settings::flag("hide_privacy_button")) return;
  auto b = new_privacy_button();
  if (under_box) {
    // Half the box's height plus 10.5 puts the centre of the tab at 90.5 for the 160-high box. It
    // is sent to the back after being inserted, or it would lie on top of the box.
    b->flip();
    b->x = 0;
    b->y = d.box_height() / 2 + 10.5f;
    d.front()->insert(b);
    b->to_back();
  } else {
    d.back()->insert(b);
  }
  (*d.items)["privacy_button"] = b;
}

void add_language_box(FrameDialog& d, float y) {
  auto group = d.add_group("language_box", "front");
  group->y = y;
  BgBoxParams bp;
  bp.def_id = "round_no_edge";
  bp.width = 188;
  bp.height = 59;
  group->insert(new_ui_bg_box(bp));
  LangText label = lang_text("settings_language");
  d.add_text(group.get(), label.text, 0, -16, label.size.value_or(dialog_style().font_label), dialog_style().color_teal,
             "language_label");
  auto row = d.add_button("language_button", "language", std::string(kFolder) + "ui_frame1_all.png",
                          std::string(kFolder) + "ui_frame1_all_touch.png", 165, 24, 0, 9, group.get());
  // The lookup can give null for an unknown index; the row then shows an empty name.
  const Json* lang = languages::entry(session_language());
  const std::string name = lang && lang->is_object() ? lang->value("name", "") : "";
  // The name and the arrow are children of the button, so they move and scale along with it when
  // it is pressed.
  auto text = bm::new_bitmap_text(row.get(), name, 0, 0, display_host::font_name(), dialog_style().font_entry);
  text->name = "language_name";
  tint_rgb(*text, dialog_style().color_brown);
  fit_width(*text, 95);
  auto arrow = pd::new_image(row.get(), std::string(kNextLevelFolder) + "ui_levels_list_dot.png", 9, 14);
  arrow->x = 70;
  arrow->rotation = 90;
}

// The HUD's price button in its free state: no price, no lock, no switch,
// the text alone in the middle at its full size.
void add_accept_button(FrameDialog& d, float y) {
  PriceButtonOptions po;
  po.width = 130;
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  // The price button reports its touches as JSON. This turns an ended one into the frame's action
  // of type "accept", so both dialogs handle it in the same place as the language row. The touch
  // event passed along is blank, so an action must not read anything from it.
  auto b = new_price_button(
      [weak](const Json& event, const NodePtr& target) {
        auto self = weak.lock();
        if (!self || self->is_touch || !event.is_object() || event.value("phase", "") != "ended") return true;
        if (self->action) self->action(pd::TouchEvent{}, target, "accept");
        return true;
      },
      po);
  b->name = "accept_button";
  // Half the width to the left of the centre: -65 for a width of 130.
  b->x = -po.width / 2;
  b->y = y;
  d.front()->insert(b);
  (*d.items)["accept_button"] = b;
  b->update(Json{{"data", {{"price", 0}, {"locked", 0}, {"name", "accept_text"}, {"start_button", true}}}});
  if (b->label) {
    b->label->name = "accept_text";
    // The label's size is changed only if the language entry brings one of its own.
    if (const LangText t = lang_text("accept_text"); t.size) b->label->set_size(*t.size);
  }
}

FrameDialogPtr build_common(MainInterface* hud, float height) {
  FrameOptions o;
  o.width = 235;
  o.height = height;
  o.front_dy = -10;
  o.slot = "startup_dialog";
  auto d = new_frame_dialog(o, hud);
  d->name = "startup_dialog";
  // The HUD is hidden as long as the dialog lives. The hook below looks the current HUD up through
  // the module instead of keeping this pointer, so it also works if the HUD has been replaced or
  // is gone by then.
  if (hud) hud->isVisible = false;
  lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject&) {
    if (auto& h = module().main_interface) h->isVisible = true;
  });
  d->add_title("welcome_text", -height / 2 + 25);
  d->add_separator(175, -height / 2 + 48)->isVisible = false;
  // Neither the dim image nor the back key closes the first-start dialog.
  d->on_exit = [] {};
  return d;
}

// The list drops down from the HUD and is tied to the dialog by its slot name; the dialog itself
// stays open.
void open_language_list(MainInterface* hud) {
  if (hud) hud->show_dropdown_menu(true, "language", session_language(), "startup_dialog");
}

// --- the birth-year list -----------------------------------------------------------

struct YearList {
  // State of the birth-year list, shared by the touch handlers, the timers and the accept step.
  // Positions count from 1, while the vectors count from 0, hence the "- 1" at each access. The
  // view is held weakly because the display tree owns it.
  std::weak_ptr<scroll_view::ScrollView> view;
  std::vector<std::string> years;
  std::vector<std::weak_ptr<pd::Node>> dots;  // the selected dot of each entry
  // The position now marked as chosen, kept up to date by the frame timer; it is what accepting
  // reads.
  int last_active = kSeparatorPosition;
  float ref_y = 0;  // the reference line in the view's content coordinates at scroll 0
  // The entry the arrows are gliding to, or 0 when no step is under way.
  int step_target = 0;
  int year = 0;  // the year the list starts from, taken when the dialog was built
  // Position 1 is at 0 and position 15 at 350.
  float entry_y(int position) const { return (position - 1) * kEntryStep; }
};

void show_selected(YearList& l, int position) {
  // Both range tests are needed: 0 stands for "nothing marked yet" while the list is being built.
  // The separator has an empty dot, so choosing it hides the old dot and shows none.
  if (l.last_active >= 1 && l.last_active <= static_cast<int>(l.dots.size()))
    if (auto dot = l.dots[l.last_active - 1].lock()) dot->isVisible = false;
  l.last_active = position;
  if (position >= 1 && position <= static_cast<int>(l.dots.size()))
    if (auto dot = l.dots[position - 1].lock()) dot->isVisible = true;
}

// The entry nearest to the reference line; ties keep the earlier entry.
int nearest_entry(const YearList& l) {
  auto v = l.view.lock();
  // With the view gone the last choice stands.
  if (!v) return l.last_active;
  int best = 1;
  float best_d = 1e9f;
  for (int i = 1; i <= static_cast<int>(l.years.size()); ++i) {
    // An entry's place in the view is its own y plus the content's scroll. With the line at 47.5
    // and the content at -302.5, position 15 lies at 350 - 302.5 = 47.5, a distance of 0, and
    // wins; position 14 is 25 away.
    const float d = std::abs(l.entry_y(i) + v->content->y - l.ref_y);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

void step_list(YearList& l, int dir) {
  auto v = l.view.lock();
  if (!v) return;
  // Counts from the pending target rather than from the entry now on the line. Repeats that arrive
  // in mid-glide thus add up: from 15, two quick steps down aim at 16 and then 17.
  int from = l.step_target ? l.step_target : l.last_active;
  // At either end the step is ignored, so the target stays between 1 and the number of entries.
  if (dir < 0 && from <= 1) return;
  if (dir > 0 && from >= static_cast<int>(l.years.size())) return;
  l.step_target = from + dir;
  // The scroll value that brings the target onto the line. For position 16 and a line at 47.5 it
  // is 47.5 - 375 = -327.5.
  v->scroll_to(l.ref_y - l.entry_y(l.step_target), 200);
}

void add_birth_year_box(FrameDialog& d, const std::shared_ptr<YearList>& list, float y, MainInterface* hud) {
  const float box_w = 188, box_h = 135;
  auto group = d.add_group("age_box", "front");
  group->y = y;
  BgBoxParams bp;
  bp.def_id = "round_no_edge";
  bp.width = box_w;
  bp.height = box_h;
  group->insert(new_ui_bg_box(bp));
  LangText label = lang_text("settings_age");
  d.add_text(group.get(), label.text, 0, -box_h / 2 + 11, label.size.value_or(dialog_style().font_label),
             dialog_style().color_teal, "age_label");

  // Kept with the list, because the ages are later worked out from the same year the entries were
  // made from.
  list->year = current_year();
  list->years = birth_year_list(list->year);
  scroll_view::Options so;
  so.width = box_w;
  so.height = box_h - 60;
  so.x = -box_w / 2;
  so.y = -so.height / 2;
  so.friction = 0.85f;
  // A platform stand-in: this scroll view keeps a fixed scroll height, so its ends let both end years reach the line.
  list->ref_y = so.height / 2 + 10;
  so.top_padding = list->ref_y;
  so.scroll_height = list->entry_y(static_cast<int>(list->years.size()));
  so.bottom_padding = so.height - list->ref_y;
  auto view = scroll_view::new_scroll_view(group.get(), so);
  view->name = "birth_year_list";
  list->view = view;
  for (std::size_t i = 0; i < list->years.size(); ++i) {
    auto entry = pd::new_group(view->content.get());
    entry->name = "year_" + list->years[i];
    entry->x = box_w / 2;
    entry->y = list->entry_y(static_cast<int>(i) + 1);
    pd::new_image(entry.get(), std::string(kFolder) + "ui_frame1_all.png", 165, 24);
    auto t = bm::new_bitmap_text(entry.get(), list->years[i], -10, 0, display_host::font_name(),
                                 dialog_style().font_entry);
    tint_rgb(*t, dialog_style().color_brown);
    // Stays empty for the separator but is stored all the same, so that dots and years keep
    // matching by index.
    std::weak_ptr<pd::Node> selected;
    if (list->years[i] != "------") {
      auto dot = pd::new_image(entry.get(), std::string(kFolder) + "ui_dot_11.png", 11, 11);
      dot->x = 68;
      auto on = pd::new_image(entry.get(), std::string(kFolder) + "ui_dot_12.png", 11, 11);
      on->x = 68;
      on->isVisible = false;
      on->name = "selected_dot";
      selected = on;
    }
    list->dots.push_back(selected);
  }
  // The choice survives a rebuild after a language change.
  int initial = kSeparatorPosition;
  if (hud && hud->fields.contains("welcome_selected_age") && hud->fields["welcome_selected_age"].is_number_integer())
    initial = std::clamp(hud->fields["welcome_selected_age"].get<int>(), 1, static_cast<int>(list->years.size()));
  // Set to 0 so that show_selected has no earlier dot to hide. The list then jumps to the choice
  // without a glide, before the timer first looks at it.
  list->last_active = 0;
  show_selected(*list, initial);
  view->scroll_to(list->ref_y - list->entry_y(initial));

  std::weak_ptr<YearList> weak_list = list;
  // Once per frame, or about every 15.7 milliseconds when no frame time is known.
  const double frame = startup_globals().frame_time > 0 ? startup_globals().frame_time : 1000.0 / 60 - 1;
  d.add_timer(
      "select_year", frame,
      [weak_list](platform::anim::TimerEvent&) {
        auto l = weak_list.lock();
        if (!l) return;
        const int n = nearest_entry(*l);
        // Dragging and arrow steps both merely move the content; the choice follows here, from
        // whatever entry is nearest to the line.
        if (n != l->last_active) show_selected(*l, n);
        // The step is over once its target is the chosen entry and the glide has stopped. Clearing
        // it earlier would let a held arrow count from an entry it is still passing.
        if (auto v = l->view.lock(); l->step_target == l->last_active && v && !v->gliding()) l->step_target = 0;
      },
      0);

  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  // The up arrow steps towards newer years, the down arrow towards older ones.
  for (int dir : {-1, 1}) {
    auto arrow = pd::new_image(group.get(), std::string(kFolder) + "ui_arrow.png", 18, 18);
    arrow->name = dir < 0 ? "age_arrow_up" : "age_arrow_down";
    arrow->y = dir < 0 ? -box_h / 2 + 26 : box_h / 2 - 14;
    arrow->rotation = dir < 0 ? -90.f : 90.f;
    (*d.items)[arrow->name] = arrow;
    std::weak_ptr<pd::Node> weak_arrow = arrow;
    arrow->add_touch_listener([weak, weak_list, weak_arrow, dir](const pd::TouchEvent& e) {
      auto self = weak.lock();
      auto l = weak_list.lock();
      auto a = weak_arrow.lock();
      if (!self || !l || !a) return true;
      const std::string timer = std::string("age_arrow_repeat") + (dir < 0 ? "_up" : "_down");
      if (e.phase == "began") {
        if (self->is_touch) return true;
        // The focus keeps the touch with the arrow even when the finger slides off it, so the end
        // of the touch arrives here and stops the repeat.
        platform::input::set_focus(a, e.id);
        a->xScale = a->yScale = 1.15f;
        step_list(*l, dir);
        // The first step has been made at once; while the arrow is held, another follows every
        // 200, the same time as one glide takes.
        self->add_timer(
            timer, 200,
            [weak_list, dir](platform::anim::TimerEvent&) {
              if (auto l2 = weak_list.lock()) step_list(*l2, dir);
            },
            0);
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::input::set_focus(nullptr, e.id);
        a->xScale = a->yScale = 1;
        self->cancel_timer(timer);
      }
      return true;
    });
  }
}

void pulse_arrows(FrameDialog& d) {
  auto up = d.items->count("age_arrow_up") ? d.items->at("age_arrow_up") : nullptr;
  // The up arrow's flag speaks for both, since the two are started together. It keeps repeated
  // taps on accept from stacking one animation on another.
  if (!up || up->fields.value("pulsing", false)) return;
  for (const char* key : {"age_arrow_up", "age_arrow_down"}) {
    auto a = d.items->count(key) ? d.items->at(key) : nullptr;
    if (!a) continue;
    a->fields["pulsing"] = true;
    ui_effects::BounceParams p;
    p.name = "transition";
    p.times = {100, 100, 100, 100};
    p.scales = {1.25, 1, 1.25, 1};
    std::weak_ptr<pd::Node> weak = a;
    p.callback = [weak] {
      if (auto n = weak.lock()) n->fields["pulsing"] = false;
    };
    ui_effects::bounce(a, std::move(p));
  }
}

void accept_age_gate(FrameDialog& d, YearList& l) {
  play("button_sound");
  // The conditional mixes a string with a literal and so yields a temporary, which this reference
  // keeps alive to the end of the function. A position outside the list counts as the separator.
  const std::string& chosen =
      l.last_active >= 1 && l.last_active <= static_cast<int>(l.years.size()) ? l.years[l.last_active - 1] : "------";
  // No year chosen: the arrows pulse to show where to choose, nothing is stored and the dialog
  // stays open.
  if (chosen == "------") {
    pulse_arrows(d);
    return;
  }
  // Mended: the age counts from the year the list was built with, so a dialog left open over New Year keeps its ages.
  const bool child = is_child_age(l.year, std::stoi(chosen));
  set_session("coppa", child);
  // The child answer goes out as "1" or "0" under the key owned.
  utils::logEvent("shopping_boat", {{"owned", child ? "1" : "0"}});
  set_session("gpgs", false);
  utils::saveSession();
  // The flag is set and the session saved before the remote configuration is requested and the ads
  // are started, so both begin with the answer in place.
  if (!settings::flag("disable_remote_config")) lib_remote_config::request_dialog_config();
  if (start_ads_hook()) start_ads_hook()();
  finish_startup(d.hud);
}

}  // namespace

// Runs from the given year down to 1910, both included. For 2020 the places 1 to 14 hold 2020 to
// 2007, 15 the separator and 16 the year 2006. The separator is pushed just before the year that
// would otherwise take its place.
std::vector<std::string> birth_year_list(int year) {
  std::vector<std::string> out;
  for (int y = year; y >= kOldestYear; --y) {
    if (static_cast<int>(out.size()) == kSeparatorPosition - 1) out.push_back("------");
    out.push_back(std::to_string(y));
  }
  return out;
}

// Compares years alone, without month or day. Built in 2020, the list treats 2007 (13) as a
// child's year and 2006 (14) as not.
bool is_child_age(int year, int birth_year) { return year - birth_year <= 13; }

void ask_privacy_question() {
  platform::native::show_alert(get_text("native_confirm"), get_text("native_privacy"),
                               {get_text("native_no"), get_text("native_yes")}, [](int index) {
                                 // The buttons count from 1, so 2 is "yes"; "no" and any other
                                 // index leave the game as it is.
                                 if (index != 2) return;
                                 const std::string host = settings::text("web_host");
                                 if (host.empty()) {
                                   // Mended: with no web host a yes would open nothing unsaid; an alert says why.
                                   debug("privacy page: no web host in the settings (web_host)");
                                   platform::native::show_alert(get_text("privacy_button"),
                                                                get_text("native_privacy_no_address"),
                                                                {get_text("native_ok")}, nullptr);
                                   return;
                                 }
                                 // Mended: as every other way out of the game, through the parents' gate first.
                                 leave_app("https://" + host + "/privacy-policy.shtml");
                               });
}

// A single hook for the whole program, returned by reference so that other code can assign it. It
// is empty until then, so a caller has to test it first.
std::function<void()>& start_ads_hook() {
  static std::function<void()> hook;
  return hook;
}

// The form without an age question. The box is only 160 high, so the privacy tab hangs under it
// instead of lying at the bottom of the screen.
FrameDialogPtr new_startup_dialog(MainInterface* hud) {
  auto d = build_common(hud, 160);
  add_language_box(*d, -8);
  add_accept_button(*d, 48);
  if (settings::flag("coppa")) add_cookies_bar(*d);
  add_privacy_button(*d, true);
  d->action = [hud](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    if (type == "language") {
      open_language_list(hud);
    } else if (type == "accept") {
      // As no age was asked for, accepting stores the same coppa value that the age gate stores
      // for a child.
      set_session("coppa", true);
      set_session("gpgs", false);
      utils::saveSession();
      const Json* lang = languages::entry(session_language());
      // The English name is logged, so the event reads the same whatever language is set; an
      // unknown entry gives an empty name.
      const std::string english = lang && lang->is_object() ? lang->value("name_english", "") : "";
      finish_startup(hud);
      play("button_sound");
      utils::logEvent("language_choosen", {{"language_name", english}});
    }
  };
  d->open(true);
  return d;
}

FrameDialogPtr new_startup_age_gate_dialog(MainInterface* hud) {
  // The 285-high box reaches from -142.5 to 142.5. The year box covers -106.5 to 28.5 and the
  // language box 34.5 to 93.5, with the button centred at 118, so moving or resizing one part
  // affects its neighbours.
  auto d = build_common(hud, 285);
  auto list = std::make_shared<YearList>();
  // Mended: the boxes sit 3 to 6 lower than at -45, 60 and 115, where the birth-year box covered the "Welcome!" title.
  add_birth_year_box(*d, list, -39, hud);
  add_language_box(*d, 64);
  add_accept_button(*d, 118);
  if (settings::flag("coppa")) add_cookies_bar(*d);
  add_privacy_button(*d, false);
  std::weak_ptr<FrameDialog> weak = d;
  // This hook and the destroy hook below own the list; the timers and the arrows hold it weakly.
  // It therefore lives exactly as long as they need it.
  d->action = [hud, weak, list](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    auto self = weak.lock();
    if (!self) return;
    if (type == "language") open_language_list(hud);
    else if (type == "accept") accept_age_gate(*self, *list);
  };
  // The choice is left on the HUD as a position, not a year, and add_birth_year_box picks it up
  // when the dialog is built again.
  lib_object::extend_on_destroy(*d, [list](lib_object::DisplayObject&) {
    if (auto& h = module().main_interface) h->fields["welcome_selected_age"] = list->last_active;
  });
  d->open(true);
  return d;
}

void start_first_start_trigger() {
  // Static, so that a second call cancels the wait of the first and no two timers can open the
  // dialog. The cancel comes before the mode test, which also ends an old wait when tutorial_mode
  // is off.
  static platform::anim::TimerHandle timer;
  timer.cancel();
  if (!lib_stats::store().tutorial_mode) return;
  timer = platform::anim::timers().perform_with_delay(
      250,
      [](platform::anim::TimerEvent&) {
        auto& hud = module().main_interface;
        // Tries again every 250 until there is a HUD, then stops itself before showing the dialog,
        // so it is asked for once.
        if (!hud) return;
        timer.cancel();
        hud->show_startup_dialog(true);
      },
      0);
}

void register_startup_dialogs() {
  register_dialog("new_startup_dialog", [](const DialogArgs& a) -> HudDialogPtr { return new_startup_dialog(a.hud); });
  register_dialog("new_startup_age_gate_dialog",
                  [](const DialogArgs& a) -> HudDialogPtr { return new_startup_age_gate_dialog(a.hud); });
}

}  // namespace home_lib_interface
