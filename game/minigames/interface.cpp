// The interface object of a round: construction, top bar, score and coin
// fields, time bar, play-time and move clocks, back key, the press rule of
// its buttons and the clean-up on destroy.
#include <algorithm>
#include <cmath>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/osd.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "platform/audio/audio.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_lib_ui {
namespace {

namespace display = platform::display;
using namespace minigame_parts;

// Weak on purpose: the round's scene owns the interface, and once it is destroyed lock() gives
// null, so the free functions below quietly do nothing.
std::weak_ptr<MinigameUI> g_newest;
// Kept apart from the interface so the factor can still be read after the interface is gone; it
// stays until the next interface is built or forget_rounds() sets it back to 1.
double g_multiply = 1;
// Outlives the interface, but new_minigame_ui() puts it back to its defaults, so the counts belong
// to one interface's life.
RoundCounters g_counters;

void dbg(const std::string& s) { platform::log::debug("MINIGAME_UI", s); }

// Number of digits before the decimal point: 9 gives 1, 10 gives 2, 1234 gives 4. Anything below
// 1, zero and negatives included, answers 1 early, which keeps log10 away from values it has no
// finite result for.
int digits(double v) { return v < 1 ? 1 : std::max(1, static_cast<int>(std::floor(std::log10(v))) + 1); }

// Mended: the languages' word has no space at its end, so "Level2" ran
// together; the word and the number stand apart at every level.
std::string level_label(int level) { return text("mng_level") + " " + std::to_string(level); }

// Timers, transitions and listeners capture this instead of a shared pointer, since the interface
// holds many of them itself and a strong capture would keep it alive in a cycle. The interface
// must already be owned by a shared_ptr, or shared_from_this() throws.
std::weak_ptr<MinigameUI> weak_of(MinigameUI& ui) {
  return std::static_pointer_cast<MinigameUI>(ui.shared_from_this());
}

}  // namespace

RoundCounters& round_counters() { return g_counters; }
// Returned by reference to a function-local static, so whoever starts the background sound can
// store its id here and a later scene can find it.
std::optional<std::string>& mng_bg_sound() {
  static std::optional<std::string> id;
  return id;
}
double get_score_multiply() { return g_multiply; }
UIPtr newest() { return g_newest.lock(); }
// Leaves g_counters alone; those are reset only when the next interface is built.
void forget_rounds() {
  g_newest.reset();
  g_multiply = 1;
}

void resume_clock(const Json& restart) {
  if (auto ui = g_newest.lock()) ui->resume_clock(restart);
}
void video_played(bool success) {
  if (auto ui = g_newest.lock()) ui->video_played(success);
}
void show_buttons() {
  if (auto ui = g_newest.lock()) ui->show_buttons();
}

MinigameUI::MinigameUI() = default;

// Null both before the item map exists and for an unknown name. The methods below lean on this: a
// row without hearts, time bar or level simply has no such item, and their work is skipped.
NodePtr MinigameUI::item(const std::string& name) const {
  if (!items) return nullptr;
  auto it = items->find(name);
  return it == items->end() ? nullptr : it->second;
}

// Reads the number that fit_field() stored on the score text, not the printed string, so it is
// only as fresh as the last set_score_field_lenght() or set_score_text() call.
double MinigameUI::last_score() const {
  auto t = item("score_text");
  return t ? t->fields.value("last_score", 0.0) : 0.0;
}

void MinigameUI::raise_minigame(bool start) {
  platform::input::bus().dispatch("minigame", {{"which", scene_name}, {"start", start}});
}

// Builds the interface in a fixed order: the settings row first, because init_top_ui() chooses its
// widgets from it, then the groups, the listeners, and last the start event and the ad pause, when
// everything they may reach exists. An empty scene name returns null, so callers must check the
// result.
UIPtr new_minigame_ui(std::string_view scene_name, PauseFn pause_callback, DeathFn death_callback,
                      ContinueFn continue_callback, std::string_view bar_colour) {
  if (scene_name.empty()) {
    dbg("new_minigame_ui: no scene name; no interface");
    return nullptr;
  }
  auto ui = std::make_shared<MinigameUI>();
  ui->name = "minigame_ui";
  ui->scene_name = std::string(scene_name);
  ui->start_time = now();
  ui->pause_callback = std::move(pause_callback);
  ui->death_callback = std::move(death_callback);
  ui->game_continue = std::move(continue_callback);
  ui->bar_colour_ = std::string(bar_colour);
  const SettingsRow* row = settings_row(scene_name);
  if (row) {
    ui->row = *row;
  } else {
    // Mended: a scene missing from the table would read its bar, continue
    // and coin settings from nothing; it gets a hidden bar and no continue.
    dbg("new_minigame_ui: no settings row for " + ui->scene_name + "; a plain row (nothing shown, no continue)");
    ui->row = SettingsRow{};
  }
  // Worked out once and copied to g_multiply, so get_score_multiply() and the coin count in
  // set_score_text() use the same factor for the round.
  ui->multiply = row ? round_multiply(scene_name, *row) : 1;
  g_multiply = ui->multiply;
  g_counters = RoundCounters{};
  ui->back_button_disabled = false;
  g_newest = ui;

  ui->add_group("particles");
  ui->add_group("effects_group");
  ui->init_top_ui();
  // The top bar is still built in full for an unlisted scene, so the score and coin items exist
  // and can be updated; only the group holding them is hidden.
  if (!row) (*ui->groups)["main_ui"]->isVisible = false;
  osd::init();
  auto back = ui->add_group("back_group");
  const auto& m = display::stage().metrics();
  auto bg = display::new_image(back.get(), std::string(kUiFolder) + "ui_mg_bg.png", m.actualContentWidth, 360);
  bg->name = "full_bg";
  bg->x = m.contentWidth / 2;
  bg->y = m.contentHeight / 2;
  bg->alpha = 0.5f;
  bg->isVisible = false;
  // Both listeners do nothing but answer true, so a touch or tap on the dimmed backdrop counts as
  // handled and does not go on to the game below.
  bg->add_touch_listener([](const display::TouchEvent&) { return true; });
  bg->add_tap_listener([](const display::TouchEvent&) { return true; });
  (*ui->items)["full_bg"] = bg;
  // The back key and the pause button open the pause popup only in this state, so it has to be in
  // place before the round can be played.
  ui->current_state = "game";

  std::weak_ptr<MinigameUI> w = ui;
  auto& bus = platform::input::bus();
  bus.remove(ui->rv_listener);
  ui->rv_listener = bus.add("rewarded_video_event", [w](const Json& e) {
    if (auto s = w.lock()) s->rewarded_video_event(e);
    return false;
  });
  bus.remove(ui->interstitial_listener);
  // Closing an interstitial lifts the ad pause and brings up the buttons of the results dialog.
  ui->interstitial_listener = bus.add("interstitialClose", [w](const Json&) {
    if (auto s = w.lock()) {
      s->ad_pause(false);
      s->show_game_over_buttons(true);
    }
    return false;
  });
  // Takes the interface from the argument rather than capturing it, as a captured shared pointer
  // would be a cycle and the object would never be destroyed.
  ui->on_destroy = [](lib_object::DisplayObject& o) { static_cast<MinigameUI&>(o).cleanup(); };
  ui->debug_event(true);
  ui->raise_minigame(true);
  ui->ad_pause(true);
  return ui;
}

// The count goes up before the game's own callback runs, so a game that reads continues_used there
// already sees this continue. An unset count starts from 0.
void MinigameUI::continue_callback() {
  continues_used = continues_used.value_or(0) + 1;
  if (game_continue) game_continue();
}

// --- Top bar ------------------------------------------------------------------------------

void MinigameUI::init_top_ui() {
  auto main_ui = add_group("main_ui");
  const auto& m = display::stage().metrics();
  // screenOriginX is negative when the screen is wider than the content area. With 480 units of
  // content and an origin of -40, left is -40 and right is 520, the true screen edges.
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX, top = m.screenOriginY;
  // The larger inset is used on both sides, so the bar stays symmetric when only one side has a
  // cutout. R is negative because it is added to the right edge. Without any inset, the two
  // constants decide.
  const float side = std::max(m.safe.left, m.safe.right);
  const float L = side > 0 ? side : static_cast<float>(constants::number("minigame_ui_left_offset", 10));
  const float R = side > 0 ? -side : static_cast<float>(constants::number("minigame_ui_right_offset", -10));
  const float rowy = top + 22;

  const bool fade = scene_name == "minigame_block_blast";
  auto strip = display::new_image(main_ui.get(),
                                  std::string(kUiFolder) + (fade ? "ui_mg_black_fade.png" : "ui_mg_black.png"),
                                  fade ? 704 : m.actualContentWidth, 25);
  strip->x = m.contentWidth / 2;
  strip->y = rowy;
  strip->alpha = 0.35f;
  strip->blend = display::BlendMode::Multiply;
  (*items)["ui_bg"] = strip;

  // One chain, so a row shows hearts, the time bar or the ball count, in that priority, even when
  // several flags are set; all three want the same place at the left.
  if (row.show_lives) {
    for (int i = 1; i <= 3; ++i) {
      auto off = display::new_image(main_ui.get(), std::string(kUiFolder) + "ui_mg_heart_mini_empty.png", 29, 27);
      auto on = display::new_image(main_ui.get(), std::string(kUiFolder) + "ui_mg_heart_mini_full.png", 29, 27);
      // The empty and the full heart share one spot and a lost life only swaps which is visible.
      // With left 0 and L 10 the three pairs stand at x 30, 60 and 90.
      for (auto& h : {off, on}) {
        h->x = left - 10 + L + 30 * i;
        h->y = rowy + 1;
      }
      off->isVisible = false;
      off->name = "life_off_" + std::to_string(i);
      on->name = "life_on_" + std::to_string(i);
      (*items)[off->name] = off;
      (*items)[on->name] = on;
    }
    auto lost = display::new_group(main_ui.get());
    lost->name = "lost_life_group";
    lost->x = m.contentWidth / 2;
    lost->y = m.contentHeight / 2;
    display::new_image(lost.get(), std::string(kUiFolder) + "heart_glow.png", 74, 68);
    const auto& frames = sprite_sheets_def::getLostLifeSheetData();
    auto sheet = display::new_image_sheet(std::string(kUiFolder) + "life_sprite.png", frames.frames,
                                          frames.sheetContentWidth, frames.sheetContentHeight);
    // Without the sheet the group keeps only its glow; decrease_lives() checks for the sprite
    // before playing it, so the heart is still taken away.
    if (sheet) {
      auto sp = display::new_sprite(lost.get(), sheet, {{"play", {2, 7, 5, 1, 6, 3, 4}, 300, 1}});
      sp->name = "lost_life";
    }
    lost->isVisible = false;
    (*items)["lost_life_group"] = lost;
  } else if (row.show_progress_bar) {
    // Has to come before the next line, which reads the "progress_bar" item this call registers.
    // The bar is 150 wide and placed by its centre, so adding 75 puts its left end at left + L.
    init_progress_bar(rowy);
    (*items)["progress_bar"]->x = left + 75 + L;
  } else if (row.show_balls) {
    auto ball = display::new_image(main_ui.get(), "images/minigames/minigame_golf/ui_ball.png", 30, 30);
    ball->x = left + 15 + L;
    ball->y = rowy + 1;
    (*items)["ball"] = ball;
    auto t = new_label(main_ui.get(), "x 10", ball->x + 15, rowy + 1, 16, "balls_text");
    t->anchorX = 0;
    (*items)["balls_text"] = t;
  }

  // Two rows 18 units apart, placed by their right end. fit_field() lets them grow to the left, so
  // they don't run into the pause button.
  build_field("score_group", false, right - 65 + R, rowy - 9);
  build_field("coins_text_group", true, right - 65 + R, rowy + 9);

  if (row.show_level) {
    // White in the floating texts' plum outline (four copies a point aside,
    // under it), readable on the rounds' light skies as on their dark ones.
    const float x = m.contentWidth / 2, y = rowy - 2;
    // The copies are made before the level text so they lie beneath it, and are numbered 1 to 4;
    // increase_game_level() finds them by those names, so a change in their number must be made
    // there too.
    int n = 0;
    for (const auto& [dx, dy] : {std::pair{-1.2f, 0.f}, {1.2f, 0.f}, {0.f, -1.2f}, {0.f, 1.2f}}) {
      auto o = new_label(main_ui.get(), level_label(1), x + dx, y + dy, 18, "");
      o->tint = {kPopupOutline[0], kPopupOutline[1], kPopupOutline[2], 1};
      (*items)["level_outline_" + std::to_string(++n)] = o;
    }
    auto t = new_label(main_ui.get(), level_label(1), x, y, 18, "level_text");
    t->tint = {1, 1, 1, 1};
    // The field on the text is the count increase_game_level() reads and raises; the member is a
    // copy of it for other code.
    t->fields["level"] = 1;
    (*items)["level_text"] = t;
    level = 1;
  }

  auto pause = new_toggle(main_ui.get(), std::string(kUiFolder) + "ui_mg_pause.png",
                          std::string(kUiFolder) + "ui_mg_pause_touch.png", 45, 45, "pause_button");
  pause->x = right - 25 + R;
  pause->y = rowy + 1;
  make_button(pause, "pause");
  (*items)["pause_button"] = pause;

  if (row.can_restart_current_level) {
    auto b = new_toggle(main_ui.get(), std::string(kUiFolder) + "ui_mg_button_restart.png",
                        std::string(kUiFolder) + "ui_mg_button_restart_touch.png", 45, 45, "button_restart");
    b->x = left + 25 + L;
    b->y = top + 25;
    // The picture is flipped by a negative scale. The "mirrored" field tells press() to bounce it
    // with the same sign, or the first press would turn it the other way round.
    b->xScale = -1;
    make_button(b, "restart_current_level", {{"mirrored", true}});
    (*items)["button_restart"] = b;
  }
}

// Builds one counter bar from a cap, a stretchable middle and a second cap, plus its text and
// icon. It nests the group in main_ui, so that group must exist already, and hiding main_ui hides
// the fields too.
void MinigameUI::build_field(const std::string& group_name, bool coins, float x, float y) {
  auto g = add_group(group_name, std::nullopt);
  (*groups)["main_ui"]->insert(g);
  g->x = x;
  g->y = y;
  const std::string cap = std::string(kUiFolder) + "ui_mg_point_bar_right.png";
  // The right cap's picture mirrored: with its anchor at 0 and a scale of -1 it extends leftwards
  // from x. At the start the pieces cover -17.5 to -2.5, -2.5 to 2.5 and 2.5 to 17.5, with no gap.
  auto lcap = display::new_image(g.get(), cap, 15, 20);
  lcap->anchorX = 0;
  lcap->xScale = -1;
  lcap->x = -2.5f;
  auto mid = display::new_image(g.get(), std::string(kUiFolder) + "ui_mg_point_bar_middle.png", 5, 20);
  auto rcap = display::new_image(g.get(), cap, 15, 20);
  rcap->anchorX = 0;
  rcap->x = 2.5f;
  auto t = platform::bmfont::new_bitmap_text(g.get(), "0", 0, -2, font(), 12);
  t->tint = {0.4f, 0.15f, 0.1f, 1};
  // Measured while the text is a single "0", so this is the width of one digit; fit_field()
  // multiplies it by the digit count.
  t->fields["text_size"] = t->width();
  t->fields["last_score"] = 0;
  const std::string prefix = coins ? "coins_bar_" : "score_bar_";
  lcap->name = prefix + "left";
  mid->name = prefix + "middle";
  rcap->name = prefix + "right";
  t->name = coins ? "coins_ui_text" : "score_text";
  (*items)[lcap->name] = lcap;
  (*items)[mid->name] = mid;
  (*items)[rcap->name] = rcap;
  (*items)[t->name] = t;
  if (coins) {
    auto icon = row.milking ? display::new_image(g.get(), std::string(kInterfaceFolder) + "ui_milk_icon.png", 18, 18)
                            : display::new_image(g.get(), std::string(kInterfaceFolder) + "ui_bar_coin_1.png", 15, 20);
    icon->name = "coins_icon";
    // Mended: right of the bar the coin ran under the pause button; it
    // stands at the bar's left end.
    icon->x = row.milking ? lcap->x - 15 - 20 : lcap->x - 15 - 9;
    (*items)["coins_icon"] = icon;
  } else {
    // Mended: the bare score read as a second coin count; a medal marks it,
    // at the bar's left end as the coin is on the bar below.
    auto icon = display::new_image(g.get(), std::string(kUiFolder) + "ui_mg_medal.png", 13, 15);
    // The offset of 15 for the cap and 9 for the icon is repeated in fit_field(), which moves the
    // icon along with the bar; the two places must agree.
    icon->name = "score_icon";
    icon->x = lcap->x - 15 - 9;
    (*items)["score_icon"] = icon;
  }
}

// Resizes a bar for a new value. The right cap stays put and the middle, left cap, text and icon
// are laid out from it, so the bar grows to the left only.
void MinigameUI::fit_field(const std::string& group_name, double value) {
  const bool coins = group_name == "coins_text_group";
  const std::string prefix = coins ? "coins_bar_" : "score_bar_";
  auto t = item(coins ? "coins_ui_text" : "score_text");
  auto mid = item(prefix + "middle"), lcap = item(prefix + "left"), rcap = item(prefix + "right");
  if (!t || !mid || !lcap || !rcap) return;
  const double last = t->fields.value("last_score", 0.0);
  // Layout depends on the number of digits alone, so going from 120 to 130 moves nothing. The
  // comparison needs the old value, which is why last_score is overwritten only afterwards.
  if (digits(value) != digits(last)) {
    const float size = t->fields.value("text_size", 7.0f);
    // One digit less than the value has, but at least the 5 units the middle was built with. With
    // a digit 7 wide, 1234 gives 21: the middle goes to -8 and the left cap to -18.5. Back at one
    // digit the result is the layout build_field() made.
    const float w = std::max(size * (digits(value) - 1), 5.0f);
    mid->set_width(w);
    mid->x = rcap->x - w / 2;
    lcap->x = mid->x - w / 2;
    t->x = mid->x;
    if (auto icon = item(coins ? "coins_icon" : "score_icon"))
      icon->x = lcap->x - 15 - (coins && row.milking ? 20 : 9);
  }
  t->fields["last_score"] = value;
  // The coin field follows the score field's left end.
  auto sl = item("score_bar_left"), cl = item("coins_bar_left");
  auto sg = (*groups)["score_group"], cg = (*groups)["coins_text_group"];
  // Solves for equal left ends of both bars. With the score group at 405, its left cap at -18.5
  // and the coin cap at -2.5, the coin group goes to 389. It runs for either field, since each can
  // change the answer.
  if (sl && cl && sg && cg) cg->x = sg->x + sl->x - cl->x;
}

void MinigameUI::set_score_field_lenght(double score) { fit_field("score_group", score); }
void MinigameUI::set_coins_field_lenght(double coins) { fit_field("coins_text_group", coins); }

// Finds a height where a new popup does not cover one still showing in the same group, books that
// place and returns it. The group pointer is only compared, not followed, so an entry may outlive
// its group.
float MinigameUI::clear_popup_spot(const display::Node* group, float x, float y, float width, float size,
                                   double lifetime) {
  const double t = now();
  // Expired places are dropped here, on the next popup, so no timer is needed to clear the list.
  std::erase_if(popup_spots_, [t](const PopupSpot& s) { return s.until <= t; });
  // Each popup that would share the new one's box lifts it above itself; a
  // lifted one may meet another, so look again until none is in the way.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& s : popup_spots_) {
      if (s.group != group) continue;
      const float reach = 0.45f * (s.size + size);  // their half heights, a little overlap allowed
      if (std::abs(s.x - x) < (s.width + width) / 2 && std::abs(s.y - y) < reach) {
        // Each lift raises y by more than 2 and leaves this popup below for good, so the search
        // ends after at most one lift for each entry. Two popups of size 18 at y 180: reach is
        // 16.2, and the second lands at 161.8.
        y = s.y - reach - 2;
        moved = true;
      }
    }
  }
  // The lifted position is booked, not the one asked for, so a third popup at the same spot is
  // stacked above the second.
  popup_spots_.push_back({group, x, y, width, size, t + lifetime});
  return y;
}

// Two independent jobs: a score updates both bars, and a JSON object as popup shows a floating
// text. Without a score the bars keep their values, so a popup's inc_score is only printed and
// adds nothing.
void MinigameUI::set_score_text(std::optional<double> score, const Json& popup, std::optional<double> divisor,
                                const NodePtr& group) {
  if (score) {
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("score_text")))
      t->set_text(display_host::num_text(*score));
    // Coins are worked out anew from the whole score on each call rather than added up, so
    // repeating a call with the same score changes nothing.
    const int coins = score_to_coins(*score, multiply, divisor.value_or(100), row.milking);
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("coins_ui_text"))) t->set_text(std::to_string(coins));
    set_coins_field_lenght(coins);
    set_score_field_lenght(*score);
  }
  if (popup.is_object()) {
    const auto& m = display::stage().metrics();
    osd::Params p;
    // A string under "text" is printed as it is; otherwise the popup shows the gain, "+ 1" when
    // inc_score is missing.
    p.text = popup.contains("text") && popup["text"].is_string()
                 ? popup["text"].get<std::string>()
                 : "+ " + display_host::num_text(popup.value("inc_score", 1.0));
    p.font = font();
    p.group = group ? group : (*groups)["effects_group"];
    p.x = popup.value("x", m.contentWidth / 2);
    p.y = popup.value("y", m.contentHeight / 2);
    p.size = popup.value("size", 18.0f);
    p.outline = kPopupOutline;
    p.fadeout_delay = popup.value("fade", 50.0);
    p.distance = popup.value("distance", 0.0f);
    p.delay = popup.value("play_delay", 0.0);
    // Mended: two popups won at one spot (two balloons in one bounce) printed over each other; the later one starts just above.
    const float width = 0.6f * p.size * static_cast<float>(p.text.size());
    // The booking lasts for the start delay, the growth, the hold and the fade together, so a
    // delayed popup holds its place before it appears. The width is an estimate of 0.6 of the size
    // for each byte of text: "+ 10" at size 18 counts as 43.2.
    p.y = clear_popup_spot(p.group.get(), p.x, p.y, width, p.size,
                           p.delay + p.scalein_time + p.fadeout_delay + p.fadeout_time);
    osd::show(p);
  }
}

// Does nothing on a row without a level text, so the member level does not advance there either.
void MinigameUI::increase_game_level() {
  auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("level_text"));
  if (!t) return;
  level = t->fields.value("level", 1) + 1;
  t->fields["level"] = level;
  t->set_text(level_label(level));
  // The outline is four separate texts; any copy left at the old level would show through behind
  // the new number.
  for (int n = 1; n <= 4; ++n)
    if (auto o = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("level_outline_" + std::to_string(n))))
      o->set_text(level_label(level));
}

// n is the number of the heart to empty, 1 to 3, not the count of lives left. A large heart grows
// for 200 ms, is held for 300 while its sprite plays, and shrinks for 200; only then does the
// small heart in the bar change.
void MinigameUI::decrease_lives(int n) {
  auto group = item("lost_life_group");
  if (!group || n < 1 || n > 3) return;
  // Mended: a heart lost while the earlier one was held at full size stayed full.
  if ((transitions && transitions->count("lost_life")) || (timers && timers->count("lost_life_hold"))) {
    cancel_transition("lost_life");
    cancel_timer("lost_life_hold");
    // Cutting the earlier animation also drops its last step, the swap in the bar, so it is done
    // here. If heart 3 is still in the air when heart 2 is lost, heart 3 turns empty at once and
    // the animation starts over for heart 2.
    if (auto pending = group->fields.find("heart"); pending != group->fields.end()) {
      const int h = pending->get<int>();
      if (auto on = item("life_on_" + std::to_string(h))) on->isVisible = false;
      if (auto off = item("life_off_" + std::to_string(h))) off->isVisible = true;
    }
  }
  // Names the heart whose swap is still due; it is erased when the animation finishes, so a later
  // loss does not apply it again.
  group->fields["heart"] = n;
  group->xScale = group->yScale = 0.0001f;
  group->isVisible = true;
  auto w = weak_of(*this);
  platform::anim::TransitionParams grow;
  grow.time = 200;
  grow.easing = std::string("outBack");
  grow.props = {{"xScale", 1}, {"yScale", 1}};
  grow.on_complete = [w, n](const auto&) {
    auto s = w.lock();
    if (!s) return;
    if (auto g = s->item("lost_life_group"))
      if (auto sp = std::dynamic_pointer_cast<display::Sprite>(g->find("lost_life"))) {
        sp->set_sequence("play");
        sp->play();
      }
    sound("loose_life");
    // This name and the transition name "lost_life", shared by growing and shrinking, are what the
    // check at the top looks for; between them they cover the whole animation.
    s->add_timer("lost_life_hold", 300, [w, n](platform::anim::TimerEvent&) {
      auto s2 = w.lock();
      if (!s2) return;
      platform::anim::TransitionParams shrink;
      shrink.time = 200;
      shrink.easing = std::string("inBack");
      shrink.props = {{"xScale", 0.0001}, {"yScale", 0.0001}};
      shrink.on_complete = [w, n](const auto&) {
        auto s3 = w.lock();
        if (!s3) return;
        if (auto g = s3->item("lost_life_group")) {
          g->isVisible = false;
          g->fields.erase("heart");
        }
        if (auto on = s3->item("life_on_" + std::to_string(n))) on->isVisible = false;
        if (auto off = s3->item("life_off_" + std::to_string(n))) off->isVisible = true;
      };
      s2->add_transition("lost_life", s2->item("lost_life_group"), shrink);
    });
  };
  add_transition("lost_life", group, grow);
}

void MinigameUI::restart_lives() {
  for (int i = 1; i <= 3; ++i) {
    if (auto on = item("life_on_" + std::to_string(i))) on->isVisible = true;
    if (auto off = item("life_off_" + std::to_string(i))) off->isVisible = false;
  }
}

// --- Time bar ---------------------------------------------------------------------------

void MinigameUI::init_progress_bar(float y) {
  // The fill sits in a group of its own and the mask is set on that group, so the fill can shrink
  // while the mask keeps its size. The shine is added last, to lie over both.
  auto bar = display::new_group((*groups)["main_ui"].get());
  bar->name = "progress_bar";
  bar->y = y;
  (*items)["progress_bar"] = bar;
  display::new_image(bar.get(), std::string(kUiFolder) + "ui_mg_bar_back.png", 150, 20);
  auto fill_group = display::new_group(bar.get());
  fill_group->name = "fill_group";
  set_ui_mask(*fill_group, "ui_mg_bar_mask");
  auto fill = display::new_image(fill_group.get(),
                                 std::string(kUiFolder) + (bar_colour_ == "red" ? "ui_mg_bar_fill_red.png"
                                                                                : "ui_mg_bar_fill.png"),
                                 150, 20);
  fill->name = "bar_fill";
  // Anchored at its left edge, at half the bar's width of 150 from the centre, so lowering xScale
  // drains the fill from the right.
  fill->anchorX = 0;
  fill->x = -75;
  (*items)["bar_fill"] = fill;
  display::new_image(bar.get(), std::string(kUiFolder) + "ui_mg_bar_shine.png", 150, 20);
}

// Starts the countdown anew, or with no seconds only stops it. Whatever the last countdown left
// running is cancelled first, or two timers would count on the same bar. With keep_fill the fill
// goes on from its present length instead of a full bar.
void MinigameUI::set_progress_bar(std::optional<double> seconds, bool keep_fill) {
  cancel_timer("progress_timer");
  stop_bar_bounce();
  cancel_transition("bar_decrease");
  auto bar = item("progress_bar");
  auto fill = item("bar_fill");
  if (!bar || !fill) return;
  // A bounce stopped halfway leaves the bar slightly enlarged; this brings it back to its own
  // size.
  bar->xScale = bar->yScale = 1;
  if (!seconds) return;
  current_time = *seconds;
  // Each countdown gets its own counter, shared with its timer callback, so it lives as long as
  // that timer does.
  auto remaining = std::make_shared<double>(*seconds);
  auto w = weak_of(*this);
  // Shrinks the fill from wherever it stands to almost nothing over the time left. It is run again
  // on each tick, which pulls the fill back in step with the counter: after the first tick of 10
  // seconds it has 9000 ms to go. The floor of 1 ms covers the last tick, where nothing is left.
  auto decrease = [w](double ms) {
    auto s = w.lock();
    if (!s) return;
    platform::anim::TransitionParams p;
    p.time = std::max(ms, 1.0);
    p.props = {{"xScale", 0.01}};
    s->add_transition("bar_decrease", s->item("bar_fill"), p);
  };
  add_timer(
      "progress_timer", 1000,
      [w, remaining, decrease](platform::anim::TimerEvent&) {
        auto s = w.lock();
        if (!s) return;
        *remaining -= 1;
        decrease(*remaining * 1000);
        // For the last seconds each tick sounds and bounces the bar. The bounce takes 600 ms and
        // the rest timer 300, so the flag is clear again after about 900 ms, in time for the next
        // tick.
        if (*remaining <= 4 && !s->bar_bouncing) {
          sound("clock_tick");
          s->bar_bouncing = true;
          ui_effects::BounceParams p;
          p.name = "bar_bounce";
          p.times = {150, 150, 150, 150};
          p.scales = {1.05, 1, 1.05, 1};
          p.callback = [w] {
            if (auto s2 = w.lock())
              s2->add_timer("bar_bounce_rest", 300, [w](platform::anim::TimerEvent&) {
                if (auto s3 = w.lock()) s3->bar_bouncing = false;
              });
          };
          ui_effects::bounce(s->item("progress_bar"), std::move(p));
        }
        if (*remaining <= 0) {
          s->cancel_timer("progress_timer");
          // The state and the pause are changed before the game hears of the end, so neither the
          // back key nor the pause button can open the pause popup over it.
          s->current_state = "timer_end";
          s->disable_pause(true);
          if (s->death_callback) s->death_callback(nullptr);
          s = w.lock();
          if (!s) return;
          // The tick that reaches zero may have started a small bounce a few lines above; it is
          // stopped so that the final, larger one runs alone.
          s->stop_bar_bounce();
          sound("time_over");
          if (auto bar = s->item("progress_bar")) bounce(bar, {135, 135, 135, 135}, {1.075, 1, 1.06, 1});
        }
        // Whole seconds left, refreshed once a tick; increase_progress() builds on this value.
        s->current_time = *remaining;
      },
      0);
  if (!keep_fill) fill->xScale = 1;
  decrease(*seconds * 1000);
  // A countdown set while an ad holds the round is created and then held at once, otherwise it
  // would run behind the ad.
  if (current_state == "ad_pause") pause_progress_bar(true);
}

void MinigameUI::stop_bar_bounce() {
  if (auto bar = item("progress_bar")) {
    ui_effects::BounceParams p;
    p.name = "bar_bounce";
    p.action = "stop";
    ui_effects::bounce(bar, std::move(p));
  }
  // Only the rest timer clears bar_bouncing after a bounce, so cancelling it means clearing the
  // flag here too; left set, the next countdown would end without ticks.
  cancel_timer("bar_bounce_rest");
  bar_bouncing = false;
}

// Adds time to a running bar, with both time and fill capped at the full bar. With a maximum of
// 60, 20 seconds left and 10 added, the fill gains a sixth and the countdown restarts from 30.
void MinigameUI::increase_progress(double max_seconds, double add_seconds) {
  cancel_timer("progress_timer");
  // The shrinking must stop before the fill is lengthened, as the transition writes the same
  // xScale.
  cancel_transition("bar_decrease");
  if (auto fill = item("bar_fill"); fill && max_seconds > 0)
    fill->xScale = static_cast<float>(std::min(1.0, fill->xScale + add_seconds / max_seconds));
  set_progress_bar(std::min(max_seconds, current_time + add_seconds), true);
}

// The counter and the shrinking fill are separate, so both are held and released together; holding
// just one would let the bar and the time drift apart. Whichever is not running is skipped.
void MinigameUI::pause_progress_bar(bool pause) {
  if (timers)
    if (auto it = timers->find("progress_timer"); it != timers->end()) pause ? it->second.pause() : it->second.resume();
  if (transitions)
    if (auto it = transitions->find("bar_decrease"); it != transitions->end())
      pause ? it->second.pause() : it->second.resume();
}

// --- Clocks -------------------------------------------------------------------------------

void MinigameUI::end_pause_clock() {
  // Moves start_time forward by the length of the pause, so that now minus start_time counts play
  // alone. Start 1000, pause from 5000 to 8000: start becomes 4000, and at 9000 the play time is
  // 5000. Resetting the mark makes a second call do nothing.
  if (pause_start_time) {
    start_time += now() - *pause_start_time;
    pause_start_time.reset();
  }
}

// Arming the pause again also closes a pause clock that is still open; disarming does not start
// one.
void MinigameUI::disable_pause(bool disable) {
  pause_disabled = disable;
  if (!disable) end_pause_clock();
}

// Only the first call counts; it drops the time spent before play began.
void MinigameUI::start_play_time() {
  if (play_time_started) return;
  play_time_started = true;
  start_time = now();
  // A pause already open must be restarted along with the clock. Paused at 2000 and started at
  // 5000, an end at 6000 would otherwise add 4000 and set start_time to 9000, ahead of the
  // present.
  if (pause_start_time) pause_start_time = now();
}

// Adds up time spent playing from the gaps between moves, each counted for 8 seconds at most, so a
// player who walks away gains little. Moves at 0, 3000 and 20000 ms make 11000. The first move
// only sets the mark.
void MinigameUI::register_move() {
  const double t = now();
  if (last_move_time) active_time = active_time.value_or(0) + std::min(8000.0, t - *last_move_time);
  last_move_time = t;
}

// Active seconds beyond the first 30, for games that get harder with time: 45000 ms of activity
// gives 15. It stays 0 with the setting off or before the second move.
double MinigameUI::get_ramp_seconds() const {
  if (!settings::flag("minigame_ramp")) return 0;
  return std::max(0.0, active_time.value_or(0) / 1000.0 - 30);
}

void MinigameUI::debug_event(bool on) {
  if (on) home_lib_interface::set_dbg_interface_handle(shared_from_this());
  else home_lib_interface::clear_dbg_interface_handle(this);
}

// --- Back key -----------------------------------------------------------------------------

bool MinigameUI::on_back_button(bool force) {
  // True means the press was swallowed with nothing done; the paths that act return false. force
  // passes this lock only, not the state checks below.
  if (back_button_disabled && !force) return true;
  namespace scene = platform::scene;
  // Mended: an open dialog closes before a shop under it, or hiding the shop would leave the dialog over the results alone.
  if (current_state == "continue" || current_state == "level_done" || current_state == "game_over")
    if (home_lib_interface::onBackButtonPressed(true)) return false;
  const bool overlay = !scene::overlay_name().empty();
  // A shop over the round that has no close of its own: the HUD leaves its
  // shop look and stays hidden for the round.
  auto leave_shop = [](bool results) {
    scene::hide_overlay();
    auto& hud = home_lib_interface::module().main_interface;
    if (!hud) return;
    // The HUD is put back into its round mode before the shop closes. Over the results its own
    // close button is pressed; over a continue or level dialog end_minigame_shop() does the work.
    hud->minigame_mode = true;
    if (results) hud->_button_handler({{"name", "button_close"}});
    else hud->end_minigame_shop();
  };
  if (current_state == "game") {
    // Mended: a game that has disarmed its pause (a life ended, its end pending) is not paused, or the popup would lie under the continue popup.
    if (pause_disabled) return true;
    if (pause_callback) pause_callback();
    game_paused(true);
  } else if (current_state == "pause") {
    // The same callback both stops and restarts the game, so it has to be called exactly once for
    // each change of state, paired with game_paused().
    if (pause_callback) pause_callback();
    game_paused(false);
  } else if (current_state == "continue") {
    // With a shop open, the key closes only the shop and the continue offer stays. Once over_rect
    // exists, the key does nothing here.
    if (overlay) {
      leave_shop(false);
    } else if (!item("over_rect")) {
      // When the panel after a finished video is showing, the key takes the continue instead of
      // ending the round; otherwise it declines the offer and goes on to the results.
      if (auto thanks = item("video_end_group"); thanks && thanks->isVisible) {
        button_action("video_continue", nullptr);
      } else {
        play_continue_clock("stop");
        if (auto g = item("continue_group")) g->isVisible = false;
        game_over();
      }
    }
  } else if (current_state == "level_done") {
    if (overlay) {
      // Without a shop, the key works only once the resume button is visible, so a dialog still
      // building up cannot be skipped.
      leave_shop(false);
    } else if (auto play = item("level_done_resume"); play && play->isVisible) {
      back_button_disabled = false;
      level_done(false);
    }
  } else if (current_state == "game_over") {
    if (overlay) {
      leave_shop(true);
    } else {
      // No branch above matches this state, so a second press while the scene is changing does not
      // leave twice.
      current_state = "back_pressed";
      button_action("leave", nullptr);
    }
  }
  return false;
}

// --- Buttons ------------------------------------------------------------------------------

void MinigameUI::make_button(const NodePtr& button, const std::string& type, const Json& extra) {
  // Type and options live on the node and are read at each touch, so code elsewhere can give a
  // button another action by changing its fields.
  button->fields["type"] = type;
  for (auto it = extra.begin(); it != extra.end(); ++it) button->fields[it.key()] = it.value();
  // Both pointers are weak: the button owns this listener, so a strong one to itself would keep it
  // alive for good.
  std::weak_ptr<MinigameUI> w = weak_of(*this);
  std::weak_ptr<display::Node> wb = button;
  button->add_touch_listener([w, wb](const display::TouchEvent& e) {
    auto s = w.lock();
    auto b = wb.lock();
    if (!s || !b) return true;
    // The timer started by press() serves as the lock: while one button's action is pending, all
    // buttons made here ignore touches.
    if (s->timers && s->timers->count("touch_response")) return true;
    const std::string type = b->fields.value("type", "");
    if (type == "pause" && s->pause_disabled) return true;  // a disarmed pause takes no press at all
    const bool focused = platform::input::focus(e.id) == b;
    if (e.phase == "began") {
      // Taking the focus lets this button hear the rest of the touch even when the finger leaves
      // it; a touch that began elsewhere has no focus here and is ignored below.
      platform::input::set_focus(b, e.id);
      set_pressed(b, true);
      return true;
    }
    if (!focused) return true;
    // The press holds only within a circle of 0.38 of the width: 17.1 units around the centre for
    // a button 45 wide.
    const float half = b->fields.value("width", 45.0f) * 0.38f;
    auto c = b->local_to_content(0, 0);
    const bool far = std::hypot(e.x - c.x, e.y - c.y) > half;
    // Sliding out of the circle drops the press for good, even if the finger returns. The
    // use_diamonds button is exempt and still fires when released further away.
    if (e.phase == "cancelled" || (far && type != "use_diamonds")) {
      platform::input::set_focus(nullptr, e.id);
      set_pressed(b, false);
      return true;
    }
    if (e.phase != "ended") return true;
    set_pressed(b, false);
    platform::input::set_focus(nullptr, e.id);
    s->press(b);
    return true;
  });
}

// Gives the sound and the bounce, then runs the action after a delay. The lock is checked again
// because this can be called without going through the touch listener. Pause skips the delay, so
// the game stops at once.
void MinigameUI::press(const NodePtr& b) {
  if (!b || (timers && timers->count("touch_response"))) return;
  const std::string type = b->fields.value("type", "");
  button_sound();
  const bool bounce_it = !b->fields.value("dont_bounce", false);
  if (bounce_it) bounce(b, {80, 70, 60}, {0.9, 1.1, 1}, b->fields.value("mirrored", false) ? -1 : 1);
  if (type == "pause") {
    button_action("pause", b);
    return;
  }
  // Between the press and the delayed action the state is still "pause". A back key in that gap
  // would resume the game and the timer would then toggle it back to held, so the key is locked
  // until button_action() unlocks it.
  if (type == "resume") back_button_disabled = true;
  std::weak_ptr<MinigameUI> w = weak_of(*this);
  std::weak_ptr<display::Node> wb = b;
  // The wait of 300 ms outlasts the bounce of 210 ms, so a dialog does not vanish under a button
  // still moving; without a bounce 50 ms is enough. The button may be gone by then, so
  // button_action() has to accept null.
  add_timer("touch_response", bounce_it ? 300 : 50, [w, wb, type](platform::anim::TimerEvent&) {
    auto s2 = w.lock();
    if (!s2) return;
    platform::input::set_focus(nullptr, -1);
    s2->button_action(type, wb.lock());
  });
}

void MinigameUI::button_action(const std::string& type, const NodePtr& button) {
  namespace scene = platform::scene;
  auto go_back = [] {
    // The return scene is used once: its name is copied before the entry is cleared, so a later
    // round does not go back to a stale place. An entry that is missing or empty leads to the
    // choose menu.
    auto& ret = lib_stats::store().minigame_return_scene;
    std::string target = ret.is_string() && !ret.get<std::string>().empty() ? ret.get<std::string>()
                                                                               : "minigame_choose_menu";
    ret = nullptr;
    scene::Options o;
    o.effect = startup_globals().effect_next;
    o.time = startup_globals().effect_time;
    scene::goto_scene(target, o);
  };
  if (type == "pause") {
    // Checked here as well as in the touch listener, because the pause may have been disarmed by a
    // route that does not pass the listener.
    if (pause_disabled) return;
    if (current_state == "ad_pause") {
      // While an ad pause holds the round, this button releases it instead of opening the popup.
      ad_pause(false, true);
    } else if (current_state == "game") {
      // Mended: only a running game pauses; a press in another state would toggle a held game back on.
      if (pause_callback) pause_callback();
      game_paused(true);
    }
  } else if (type == "restart_current_level") {
    if (restart_current_level_callback) restart_current_level_callback();
  } else if (type == "resume") {
    back_button_disabled = false;
    if (pause_callback) pause_callback();
    game_paused(false);
  } else if (type == "end_game") {
    // The mode tells which dialog the button sits in. Without a button it is empty, which hides
    // the pause group and logs no exit.
    const std::string mode = button ? button->fields.value("mode", "") : "";
    if (mode == "pause") utils::logEvent("minigame_exit", {{"scene_name", scene_name}});
    if (auto g = item(mode == "level_done" ? "level_done_group" : "pause_group")) g->isVisible = false;
    end_reason = "end_game";
    game_over();
  } else if (type == "continue_exit") {
    // Once over_rect exists a late press is dropped, the same rule the back key follows, so
    // game_over() is not started a second time from here.
    if (item("over_rect")) return;
    utils::logEvent("rewarded_video_continue_minigame",
                    {{"continue_minigame_kind", continue_video_skipped ? "video_skipped" : "didnt_continue"},
                     {"continue_minigame_video", continue_video_state}});
    play_continue_clock("stop");
    if (auto g = item("continue_group")) g->isVisible = false;
    game_over();
  } else if (type == "use_diamonds") {
    use_cnt_diamonds();
    utils::logEvent("rewarded_video_continue_minigame",
                    {{"continue_minigame_kind", "diamonds"}, {"continue_minigame_video", continue_video_state}});
  } else if (type == "video_continue") {
    take_continue();
    utils::logEvent("rewarded_video_continue_minigame",
                    {{"continue_minigame_kind", "video_watched"},
                     {"continue_minigame_video", continue_video_state},
                     {"continue_minigame_diamonds", {{"value", std::to_string(g_counters.continue_price)}, {"kind", "string"}}}});
  } else if (type == "video") {
    continue_video_pressed(button);
  } else if (type == "home" || type == "leave") {
    go_back();
  } else if (type == "restart") {
    platform::input::set_focus(nullptr, -1);
    std::weak_ptr<MinigameUI> w = weak_of(*this);
    // The scene change is put on a timer of 0 ms, so it runs after the gate's callback has
    // returned rather than from inside it. If the interface has gone by then, nothing happens.
    auto go = [w] {
      if (auto s = w.lock())
        s->add_timer("restart", 0, [](platform::anim::TimerEvent&) { scene::goto_scene("minigame_level_restart"); });
    };
    minigame_parts::restart_through_gate(go, std::static_pointer_cast<MinigameUI>(shared_from_this()));
  } else if (type == "leaderboards") {
    if (lib_gamenetworks::is_initialized()) {
      lib_gamenetworks::show_leaderboard(scene_name);
    } else {
      // Not connected yet: any half-open sign-in is dropped before a new one starts, and the
      // choice is saved in the session. The board itself is not opened by this press.
      lib_gamenetworks::signout();
      lib_gamenetworks::user_signin({});
      // Storing by key needs a JSON object, so a session of another kind is replaced by an empty
      // one first.
      if (!globals().session.is_object()) globals().session = Json::object();
      globals().session["gpgs"] = true;
      utils::saveSession();
    }
  } else if (type == "resume_level") {
    back_button_disabled = false;
    level_done(false);
    if (ballsort_hack && pause_callback) pause_callback();
  }
}

// --- Destroy ------------------------------------------------------------------------------

namespace {
// Rows run from the highest lower bound down and the first one reached wins, so a bound belongs to
// the upper range: 42 gives "40-50" and 50 gives "50-75". A negative count has no label.
std::optional<std::string> coins_bucket(double v) {
  if (v < 0) return std::nullopt;
  static const std::pair<double, const char*> rows[] = {{100, ">100"}, {75, "75-100"}, {50, "50-75"}, {40, "40-50"},
                                                        {30, "30-40"}, {20, "20-30"},  {15, "15-20"}, {10, "10-15"},
                                                        {5, "5-10"},   {0, "<5"}};
  for (auto& [min, label] : rows)
    if (v >= min) return label;
  return std::nullopt;
}
std::optional<std::string> seconds_bucket(double v) {
  // Rounded before the test, so 4.6 falls under "5-10" and -0.4 still counts as "<3"; from about
  // half a second below zero there is no label.
  v = std::round(v);
  if (v < 0) return std::nullopt;
  static const std::pair<double, const char*> rows[] = {{120, ">120"}, {90, "90-120"}, {60, "60-90"}, {50, "50-60"},
                                                        {40, "40-50"},  {30, "30-40"},  {20, "20-30"}, {15, "15-20"},
                                                        {10, "10-15"},  {5, "5-10"},    {3, "3-5"},    {0, "<3"}};
  for (auto& [min, label] : rows)
    if (v >= min) return label;
  return std::nullopt;
}
}  // namespace

// Called through on_destroy. It first reports how the offer to double the coins went, while the
// round's values are still there, then undoes what reaches beyond the interface: HUD mode, sound,
// floating texts and bus listeners. A round that earned no coins reports nothing.
void MinigameUI::cleanup() {
  if (coins_earned > 0) {
    Json p = Json::object();
    // Two different events: when the offer was shown, whether it was taken; when it was not, the
    // reason and how the video's timing stood. Milking rounds skip the second.
    if (double_coins_shown) {
      const char* k = coins_were_doubled ? "double_coins_watched_game" : "double_coins_skipped_game";
      const char* v = coins_were_doubled ? "double_coins_watched_value" : "double_coins_skipped_value";
      p[k] = scene_name;
      if (auto b = coins_bucket(coins_earned)) p[v] = *b;
      p["double_coins_factor"] = double_coins_factor;
      utils::logEvent("rewarded_video_double_minigame", p);
    } else if (!row.milking) {
      const auto& ads = lib_ads::state();
      p["double_coins_not_shown_reason"] = video_not_shown_reason;
      p["last_video_hookname"] = ads.last_video_hookname.value_or("first_video");
      // With no video shown yet this is 0, so the spans below are measured from the clock's zero;
      // the hook name "first_video" marks that case.
      const double shown = ads.last_video_shown_time.value_or(0);
      const bool videos_on = globals().session.is_object() && globals().session.value("show_video", true);
      if (!videos_on) {
        p["last_video_time_passed"] = "videos disabled";
      } else if (auto b = seconds_bucket((game_over_time.value_or(now()) - shown) / 1000)) {
        p["last_video_time_passed"] = *b;
      }
      // The absolute time runs from the last video to the moment the new one was ready, the
      // relative one from the end of the game. A video ready well before the game ended gives a
      // negative span, and that field is left out.
      if (double_coins_video_ready_time && game_over_time) {
        if (auto b = seconds_bucket((*double_coins_video_ready_time - shown) / 1000)) p["video_loaded_time_absolute"] = *b;
        if (auto b = seconds_bucket((*double_coins_video_ready_time - *game_over_time) / 1000))
          p["video_loaded_time_relative"] = *b;
      }
      if (ads.preload_timers.contains("video") && ads.preload_timers["video"].contains("delay_seconds"))
        p["video_preload_timer_delay"] = ads.preload_timers["video"]["delay_seconds"];
      utils::logEvent("rewarded_video_double_minigame_not_shown", p);
    }
  }
  // A restart asked the potion gate with the mode set; left set, the menu's next
  // show would hide the whole HUD, its coin and diamond counters with it.
  if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
  if (clock_sound_channel)
    platform::audio::stop(*clock_sound_channel);
  osd::destroy();
  auto& bus = platform::input::bus();
  // The bus would otherwise keep handlers for an interface that is gone. Setting each id to 0
  // means a second run does not remove an id that might by then belong to someone else.
  for (auto* id : {&rv_listener, &interstitial_listener, &continue_video_listener, &ad_pause_system_listener, &preload_listener}) {
    bus.remove(*id);
    *id = 0;
  }
  debug_event(false);
}

}  // namespace minigame_lib_ui
