/*
 * Builds two HUD dialogs: a popup that pays out a challenge or achievement reward, and the daily
 * challenge box with five day boxes and a countdown to local midnight. The popup hands over its
 * reward as it opens; a rewarded video may double it afterwards, and a destroy hook logs how that
 * ended from a flag kept in the dialog's fields. When the countdown reaches zero, reset_dialog has
 * a new task chosen and reopens the daily dialog through the HUD's button handler. Both dialogs
 * are reached by name once register_challenge_dialogs has run.
 */
#include "game/home/interface/dialog_challenge.hpp"

#include <cstdio>
#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/dialog_double_coins.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/text/utf8.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

using utils::whole_text;

// The day number appears only if the intf_day entry is a pattern; otherwise it is left out and the
// completed text stands alone.
std::string completed_line(int day) {
  LangText d = lang_text("intf_day");
  // Mended: joined by a space, as neither entry carries one at its edge and the two words would run together.
  if (d.is_formated)
    return get_text("intf_day", std::nullopt, std::nullopt, Json::array({day})) + " " + get_text("intf_ch_completed");
  return get_text("intf_ch_completed");
}

// The achievement record of the setting `achievements`, or null.
Json achievement_of(const Json& id) {
  const Json& all = setting("achievements");
  if (!id.is_string() || !all.is_object() || !all.contains(id.get<std::string>())) return nullptr;
  const Json& r = all[id.get<std::string>()];
  return r.is_object() ? r : nullptr;
}

}  // namespace

// Any kind but "achievement" is treated as a challenge, which uses `day` and `task`; an
// achievement uses only its id and takes the rest from settings and the current language.
FrameDialogPtr new_challenge_reward_popup(MainInterface* hud, const std::string& kind, int day, const std::string& task,
                                          const Json& achievement_id) {
  const auto& st = dialog_style();
  const bool challenge = kind != "achievement";
  std::string title, task_line, done_line, currency = "coins";
  float title_size = st.font_title, task_size = st.font_text;
  int reward = 0;
  if (challenge) {
    const ChallengeReward& r = challenge_reward(day);
    // Diamonds win if a day lists both: 2 diamonds and 50 coins give 2 diamonds, and the coins are
    // neither shown nor paid.
    currency = r.diamonds > 0 ? "diamonds" : "coins";
    reward = r.diamonds > 0 ? r.diamonds : r.coins;
    title = get_text("intf_challenge");
    task_line = task;
    done_line = completed_line(day);
  } else {
    const Json rec = achievement_of(achievement_id);
    if (rec.is_null()) warn("achievement " + achievement_id.dump() + " is not in the setting achievements; no reward");
    currency = "diamonds";
    // A fraction is cut, so 2.9 pays 2. Without a numeric reward the popup still opens, showing 0.
    reward = rec.is_object() && rec.contains("reward") && rec["reward"].is_number() ? static_cast<int>(rec["reward"].get<double>()) : 0;
    const std::string array = rec.is_object() ? rec.value("name_array", "") : "";
    const Json& lang = globals().curr_lang;
    Json entry;
    // `name_array` names a list in the language table and `name_index` counts from 1, so index 1
    // reads list[0]. An index outside the list leaves `entry` null.
    if (rec.is_object() && lang.is_object() && lang.contains(array) && rec.contains("name_index") &&
        rec["name_index"].is_number_integer()) {
      const Json& list = lang[array];
      const int i = rec["name_index"].get<int>();
      if (list.is_array() && i >= 1 && i <= static_cast<int>(list.size())) entry = list[i - 1];
    }
    if (!entry.is_object()) {
      if (rec.is_object()) debug("WARNING: missing translation for achievement " + achievement_id.dump());
      // An empty object lets the reads below fall back to their defaults: the id as title, no task
      // text and the style's font sizes.
      entry = Json::object();
    }
    title = entry.value("title", achievement_id.is_string() ? achievement_id.get<std::string>() : "");
    if (entry.contains("title_size") && entry["title_size"].is_number()) title_size = entry["title_size"].get<float>();
    task_line = platform::text::utf8::upper(entry.value("text", ""));
    if (entry.contains("size") && entry["size"].is_number()) task_size = entry["size"].get<float>();
    done_line = platform::text::utf8::upper(get_text("ach_completed"));
  }
  const Json& session = globals().session;
  const bool videos_on = session.is_object() && session.value("show_video", false) == true;
  // The ad and level checks run only for a challenge with videos switched on, as && stops at the
  // first false.
  const bool offer = challenge && videos_on && lib_ads::is_video_ready("minigame_game_over_video").ready &&
                     is_rewarded_video_level_enabled(std::string("double_reward_level"), "challenge_reward_popup");
  // The offer needs 35 more points of height for its button, and the row gaps below shrink by 1 to
  // 3 points as well. Since y runs from the box's centre, the reward row lands at 41.5 with an
  // offer and at 73 without, so change both sets of gaps together.
  const float h = offer ? 235 : 200;
  const ScreenMetrics s = screen();
  FrameOptions o;
  o.width = 230;
  o.height = h;
  o.shine_side = s.H + 15;
  auto d = new_frame_dialog(o, hud);
  d->name = "challenge_reward_popup";
  d->fields["currency"] = currency;
  d->fields["coins_earned"] = reward;
  // Read again by the destroy hook, and turned true only by the button's ui_fix_callback.
  d->fields["coins_were_doubled"] = false;
  float y = -h / 2 + 25 - (offer ? 3 : 0);
  d->add_text(d->front().get(), title, 0, y, title_size, st.color_teal, "title");
  y += offer ? 21 : 23;
  d->add_separator(165, y);
  y += offer ? 7 : 10;
  auto task_text = d->add_text(d->front().get(), task_line, 0, y, task_size, st.color_teal, "task_text");
  fit_width(*task_text, 200);
  y += offer ? 33 : 35;
  auto done_text = d->add_text(d->front().get(), done_line, 0, y, st.font_title, st.color_amber, "completed_text");
  // Mended: a long completed line (a translated day pattern) is shrunk like the task line, not left to overflow the box.
  fit_width(*done_text, 200);
  y += offer ? 40 : 42;
  d->add_separator(165, y, "line_2");
  y += offer ? 13 : 15;
  d->add_text(d->front().get(), get_text("intf_you_won"), 0, y, st.font_text, st.color_teal, "prize_text");
  y += 23;
  auto icon = pd::new_image(d->front().get(), std::string(kFolder) + "ui_mg_big_" + currency + ".png", 20, 20);
  icon->y = y;
  auto amount = d->add_text(d->front().get(), whole_text(reward), 0, y, st.font_amount, st.color_brown, "amount_text");
  amount->fields[currency == "coins" ? "last_coins" : "last_diamonds"] = reward;
  // Centres icon and number as one row: a 20-point icon, a 5-point gap, then the text. For a text
  // 40 wide the total is 65, the icon sits at -23.5 and the text at 11.5. It must run again
  // whenever the amount's text changes width.
  auto centre_row = [icon, amount] {
    const float total = 25 + amount->width();
    icon->x = -total / 2 - 1 + 10;
    amount->x = -total / 2 - 1 + 25 + amount->width() / 2;
  };
  centre_row();
  auto box = d->box();
  std::weak_ptr<FrameDialog> weak = d;
  if (offer) {
    DoubleCoinsParams p;
    p.x = 0;
    p.y = y + 43;
    p.group = d->front();
    if (currency == "coins") p.coins_text = amount;
    else p.diamonds_text = amount;
    p.emitter_x = 0;
    p.emitter_y = y - 10;
    p.log_rv_reward = "double_challenge_" + currency;
    p.log_kind = "double_challenge";
    p.reward_factor = 2;
    // The dialog is held weakly, as it owns the button that may keep this callback; a strong
    // pointer could keep both alive for good. The row is centred before the check because the
    // lambda holds the icon and the amount itself.
    p.ui_fix_callback = [weak, centre_row] {
      centre_row();
      auto self = weak.lock();
      if (!self) return;
      // With an offer the box gets this type only here; without one it gets it during building.
      if (auto b = self->box()) b->fields["type"] = "bg";
      self->fields["coins_were_doubled"] = true;
    };
    auto button = new_double_coins_button(p);
    (*d->items)["double_coins_button"] = button;
    // The dialog already owns the button through its items, so the forwarder holds it weakly and
    // does nothing once it is gone.
    std::weak_ptr<DoubleCoinsButton> wb = button;
    d->double_game_coins = [wb](bool success) {
      if (auto b = wb.lock()) b->double_game_coins(success);
    };
  } else if (box) {
    box->fields["type"] = "bg";
  }
  d->add_exit_button();
  d->open(true);
  // The single reward is handed over now, whatever becomes of the video, so closing the popup
  // early does not lose it. Achievements take this path too, under the same labels.
  lib_stats::inc_stats_data(currency, reward, true, "challenges", false, "daily challenge");
  if (hud) hud->challenge_exclamation();
  // The outcome is known only when the popup goes away, so the flag is read from `self` at that
  // point. The hook copies plain values and not `d`, since a dialog holding a pointer to itself
  // would never be destroyed. A coin reward logs double_coins_watched_value or
  // double_coins_skipped_value; achievements and zero rewards log nothing.
  lib_object::extend_on_destroy(*d, [offer, challenge, currency, reward, videos_on](lib_object::DisplayObject& self) {
    if (reward <= 0) return;
    if (offer) {
      const bool doubled = self.fields.value("coins_were_doubled", false) == true;
      const std::string key = "double_" + currency + (doubled ? "_watched_value" : "_skipped_value");
      utils::logEvent("rewarded_video_double_challenge",
                      {{key, {{"value", std::to_string(reward)}, {"kind", "text"}}}});
    } else if (challenge) {
      utils::logEvent("rewarded_video_double_challenge_not_shown",
                      {{"double_coins_not_shown_reason", videos_on ? "no_fill" : "disabled"}});
    }
  });
  return d;
}

// --- the daily challenge dialog ----------------------------------------------------------

std::string time_to_midnight(int hour, int minute, int second) {
  // Counts down to 23:59:59: at 21:30:15 the answer is 02:29:44, and in the last second of the day
  // it is 00:00:00. The arguments must be a valid time of day, or a part turns negative.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", 23 - hour, 59 - minute, 59 - second);
  return buf;
}

namespace {

// The order matters: the new task is chosen before the button press is imitated, so the dialog
// which opens finds the new record.
void reset_dialog(MainInterface* hud) {
  if (hud) hud->destroy_popup();
  lib_daily_challenge::choose_new_task();
  if (auto& h = module().main_interface) h->_button_handler({{"target", {{"name", "button_challenge"}}}});
}

// Kept outside the dialog because each replacement is a new dialog, and a counter inside it would
// start again at 0.
int stale_resets = 0;  // replacements of a stale record in a row

}  // namespace

FrameDialogPtr new_daily_challenge_dialog(MainInterface* hud) {
  FrameOptions o;
  o.width = 315;
  o.height = 235;
  auto d = new_frame_dialog(o, hud);
  d->name = "daily_challenge_dialog";
  if (!lib_daily_challenge::is_challenge_valid()) {
    // Mended: replaced once only; a record still stale after a new task is shown, not replaced again without end.
    if (stale_resets == 0) {
      stale_resets = 1;
      d->isVisible = false;
      // Run from a timer so that this call can return its hidden dialog before reset_dialog
      // destroys the popup and opens the next one.
      d->add_timer("reset", 0, [hud](platform::anim::TimerEvent&) { reset_dialog(hud); });
      return d;
    }
    debug("WARNING: the daily challenge is still not valid after a new task; shown as it is");
  }
  // Cleared once a dialog is really shown, so that a record going stale later gets its own
  // replacement.
  stale_resets = 0;
  const auto& st = dialog_style();
  const Json rec = lib_daily_challenge::get_challenge();
  const bool completed = rec.is_object() && rec.value("is_completed", false) == true;
  const int current_day = rec.is_object() && rec.contains("current_day") && rec["current_day"].is_number()
                              ? static_cast<int>(rec["current_day"].get<double>())
                              : 1;
  // Only the box choice is clamped. On day 7 the fifth box is lit, while the completed line still
  // says 7.
  const int shown = std::clamp(current_day, 1, 5);
  d->fields["shown_day"] = shown;
  float y = -235.f / 2 + 25;
  d->add_title("intf_challenge", y);
  y += 23;
  d->add_separator(170, y);
  auto line = d->add_text(d->front().get(), completed ? completed_line(current_day) : lib_daily_challenge::get_challenge_name(),
                          0, y + 25, st.font_title, st.color_amber, "challenge_text");
  // Mended: shrunk to fit, as a long task text would run past the box's edges.
  fit_width(*line, 280);
  const std::string label = get_text(completed ? "intf_next" : "intf_time_left");
  // Placed from the upper edge of the task line after shrinking. With the line at -44.5 and a
  // scaled height of 20, the clock lands at -8.5 and the day boxes at 61.5.
  const float clock_y = line->y - line->height() * line->yScale / 2 + 46;
  auto clock = d->add_text(d->front().get(), label, 0, clock_y, st.font_clock, st.color_teal, "clock_text");
  d->add_separator(170, clock_y + 22, "line_2");
  const float boxes_y = clock_y + 22 + 48;
  for (int i = 1; i <= 5; ++i) {
    const ChallengeReward& r = challenge_reward(i);
    auto g = pd::new_group(d->front().get());
    g->name = "day_" + std::to_string(i);
    // Day 3 is the middle: the boxes stand at -108, -54, 0, 54 and 108.
    g->x = (i - 3) * 54.f;
    g->y = boxes_y;
    const bool today = i == shown;
    // Day 5 has its own pair of pictures with fixed names, so changing that day's reward alters
    // the amount and icon below but not this picture.
    const std::string img = i < 5 ? "box_day" + std::to_string(i) + (today ? "_on.png" : "_off.png")
                                  : std::string(today ? "box_day5_on_dimond3.png" : "box_day5_off_dimond3.png");
    auto box_img = pd::new_image(g.get(), std::string(kDailyChallengeFolder) + img, 46, 61);
    box_img->name = today ? "box_on" : "box_off";
    const bool diamonds = r.diamonds > 0;
    auto amount = bm::new_bitmap_text(g.get(), whole_text(diamonds ? r.diamonds : r.coins), 0, -23, display_host::font_name(),
                                      st.font_small);
    tint_rgb(*amount, st.color_brown);
    amount->name = "reward_amount";
    auto icon = pd::new_image(g.get(), std::string(kFolder) + (diamonds ? "ui_mg_big_diamonds.png" : "ui_mg_big_coins.png"),
                              10, 10);
    icon->name = diamonds ? "reward_diamond_icon" : "reward_coin_icon";
    // The amount stands 3.5 points clear of its 10-point icon.
    const float total = 13.5f + amount->width();
    // For an amount 16.5 wide the total is 30: the icon is centred at -10 and the text at 6.75,
    // filling -15 to 15.
    icon->x = -total / 2 + 5;
    icon->y = -23;
    amount->x = -total / 2 + 13.5f + amount->width() / 2;
    // Earlier days are ticked without asking whether they were completed; today needs the record's
    // flag. On an open day 3, boxes 1 and 2 carry the mark.
    if (i < shown || (today && completed)) {
      auto check = pd::new_image(g.get(), std::string(kDailyChallengeFolder) + "ui_check_mark.png", 15, 15);
      check->name = "check_mark";
      check->x = 21;
      check->y = -27;
    }
    std::string day_label;
    if (today) {
      day_label = get_text("intf_today");
    } else {
      LangText ds = lang_text("intf_day_small");
      // Mended: a space between, as the plain entry carries none and "Day1" would run together.
      day_label = ds.is_formated ? get_text("intf_day_small", std::nullopt, std::nullopt, Json::array({r.label}))
                                 : ds.text + " " + r.label;
    }
    auto bar = pd::new_group(g.get());
    bar->y = 31;
    auto t = bm::new_bitmap_text(g.get(), day_label, 0, 29, display_host::font_name(), st.font_tiny);
    t->name = "day_label";
    tint_rgb(*t, today ? st.color_brown : st.color_teal);
    // The bar is a stretched middle between two 15-point caps. A label 30 wide gives a middle of
    // 20 with caps at -17.5 and 17.5, 50 in all. For labels of 10 or less the caps meet at the
    // centre, and the middle is still drawn 1 point wide.
    const float mid = std::max(0.f, t->width() - 10);
    pd::new_image(bar.get(), std::string(kFolder) + "ui_point_bar_middle.png", std::max(mid, 1.f), 20);
    auto left = pd::new_image(bar.get(), std::string(kFolder) + "ui_point_bar_right.png", 15, 20);
    left->x = -mid / 2 - 7.5f;
    // The left end is the right cap's picture mirrored.
    left->xScale = -1;
    auto right = pd::new_image(bar.get(), std::string(kFolder) + "ui_point_bar_right.png", 15, 20);
    right->x = mid / 2 + 7.5f;
    box_img->to_back();
  }
  d->add_exit_button();
  std::weak_ptr<FrameDialog> weak = d;
  std::weak_ptr<bm::BitmapText> weak_clock = clock;
  // Shared on purpose: the lambda is copied into the timer, and all copies must count down the
  // same number. As it is lowered before it is shown, the test clock starts at 9.
  auto test_seconds = std::make_shared<int>(10);
  // Holds the dialog and its text weakly, because the dialog's own timer keeps this lambda and a
  // strong pointer would form a cycle.
  auto set_clock = [weak, weak_clock, label, hud, test_seconds] {
    auto self = weak.lock();
    auto c = weak_clock.lock();
    if (!self || !c) return;
    int hh = 0, mm = 0, ss = 0;
    if (setting("debug") == true && setting("challenges_test") == true) {
      *test_seconds = std::max(0, *test_seconds - 1);
      ss = *test_seconds;
    } else {
      const std::time_t now = globals().now_seconds ? static_cast<std::time_t>(globals().now_seconds()) : std::time(nullptr);
      std::tm tm{};
      localtime_r(&now, &tm);
      hh = 23 - tm.tm_hour;
      mm = 59 - tm.tm_min;
      // tm_sec may be 60 in a leap second, which would make the difference -1.
      ss = 59 - std::min(tm.tm_sec, 59);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hh, mm, ss);
    // Mended: a space after the label, as neither entry ends in one and "Time left23:59:59" would run together.
    c->set_text(label + " " + buf);
    // Zero shows during 23:59:59, so the 1250 ms wait carries the reset past midnight, and the new
    // task is chosen on the new day.
    if (hh == 0 && mm == 0 && ss == 0) {
      self->cancel_timer("clock");
      self->add_timer("reset", 1250, [hud](platform::anim::TimerEvent&) { reset_dialog(hud); });
    }
  };
  // Fills in the time before the dialog opens; otherwise the bare label would stand there until
  // the first tick.
  set_clock();
  d->add_timer("clock", 1000, [set_clock](platform::anim::TimerEvent&) { set_clock(); }, 0);
  d->open(true);
  return d;
}

void register_challenge_dialogs() {
  register_dialog("new_challenge_reward_popup", [](const DialogArgs& a) -> HudDialogPtr {
    const Json& v = a.args;
    // Arguments go by position: kind, then an achievement id or a day, then the task. Missing or
    // mistyped ones become "challenge", day 1 and an empty task.
    const std::string kind = v.is_array() && !v.empty() && v[0].is_string() ? v[0].get<std::string>() : "challenge";
    // Indexing `v` needs no array test here, since `kind` can be "achievement" only if it was read
    // from an array.
    if (kind == "achievement") return new_challenge_reward_popup(a.hud, kind, 1, "", v.size() > 1 ? v[1] : Json());
    const int day = v.is_array() && v.size() > 1 && v[1].is_number() ? static_cast<int>(v[1].get<double>()) : 1;
    const std::string task = v.is_array() && v.size() > 2 && v[2].is_string() ? v[2].get<std::string>() : "";
    return new_challenge_reward_popup(a.hud, kind, day, task, Json());
  });
  register_dialog("new_daily_challenge_dialog",
                  [](const DialogArgs& a) -> HudDialogPtr { return new_daily_challenge_dialog(a.hud); });
}

}  // namespace home_lib_interface
