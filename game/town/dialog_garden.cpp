/*
 * Builds the garden's two popups: a countdown that diamonds or a video can cut short, and a
 * chooser with up to three seeds. The show functions hand JSON parameters and callbacks to the
 * main interface when there is one, and otherwise build the dialog here and put it in the popup
 * slot. The registered builders read the same JSON back. Inside a dialog a price tag's release
 * goes through the dialog's touch rule to its `action`, which reads the tag's fields, takes the
 * payment, runs the caller's callback and closes. Handlers hold the dialog weakly, since the
 * dialog holds them.
 */
#include "game/town/dialog_garden.hpp"

#include <cmath>
#include <cstdio>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/popups.hpp"
#include "game/home/interface/price.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/town_popup.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/text/utf8.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace hz = home_zorarerar;

namespace {

using kit::play;

void say(const std::string& line) { platform::log::debug("garden", line); }

// Food ids count from 1 and the table from 0, so id 1 reads entry 0. An id out of range gives a
// null that lives as long as the program, so the reference stays valid and callers need only test
// `is_object()`.
const Json& food(int id) {
  static const Json none;
  const Json& t = state_defs::table("items_def_food");
  if (!t.is_array() || id < 1 || id > static_cast<int>(t.size())) return none;
  return t[id - 1];
}

std::int64_t clock_now() { return globals().now_seconds ? globals().now_seconds() : 0; }

double have(const char* currency) {
  const Json v = lib_stats::get_stats_data(currency, true);
  return v.is_number() ? v.get<double>() : 0;
}

// Too few coins or diamonds: the HUD's buy-more dialog leads to the shop.
void show_buy_more(const std::string& currency, int needed, const std::string& category, const std::string& item) {
  say("not enough " + currency + " (" + std::to_string(needed) + " needed) for " + category);
  if (auto& hud = module().main_interface)
    hud->show_buy_more_dialog(true, currency, {{"amount_needed", needed}, {"category", category}, {"item_name", item}});
}

}  // namespace

// Hours are not wrapped into days and may take more than two digits: 3725 seconds give "01:02:05"
// and 360000 give "100:00:00". A time already past shows as zero.
std::string countdown_text(std::int64_t r) {
  if (r < 0) r = 0;
  const std::int64_t h = r / 3600, m = (r - h * 3600) / 60, s = r - h * 3600 - m * 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                static_cast<long long>(s));
  return buf;
}

std::string ProgressTimer::text() const {
  const std::int64_t t = now ? now() : clock_now();
  return countdown_text(end_time - t);
}

// The share of the time still left, used as the bar's horizontal scale: 30 of 120 seconds give
// 0.25. It stops at 0.001, so the scale never reaches zero.
float ProgressTimer::fill() const {
  const std::int64_t t = now ? now() : clock_now();
  const double r = std::max<std::int64_t>(0, end_time - t);
  // Mended: a zero or negative length counts as over: the least fill, never a division by zero.
  if (time_diff <= 0) return 0.001f;
  return static_cast<float>(std::max(0.001, r / time_diff));
}

// Runs once while the timer is built and then on each tick. The first run that finds no time left
// sets `ended`, so the closing bounce and the delayed end are started only once. It uses
// `shared_from_this`, so the object must already be owned by a shared pointer.
void ProgressTimer::set_clock() {
  if (ended) return;
  const std::int64_t t = now ? now() : clock_now();
  const std::int64_t r = std::max<std::int64_t>(0, end_time - t);
  if (auto* f = find("fill").get()) f->xScale = fill();
  if (auto n = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(find("time_text"))) n->set_text(countdown_text(r));
  if (r > 0) return;
  ended = true;
  cancel_timer("countdown_timer");
  auto bounce = std::make_shared<ui_effects::BounceParams>();
  bounce->name = "transition";
  bounce->times = {250, 120, 80, 80, 80};
  bounce->scales = {1, 1.1, 1, 1.1, 1};
  ui_effects::bounce(shared_from_this(), bounce);
  std::weak_ptr<ProgressTimer> weak = std::static_pointer_cast<ProgressTimer>(shared_from_this());
  // The bounce's times add up to 610, so the animation is over before this delay of 1000 ends and
  // the dialog goes.
  add_timer("reset_dialog", 1000, [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    // The locked pointer and this copy keep the timer and its function alive during the call, even
    // though closing the dialog drops the tree they belong to.
    auto end = s->on_end;
    if (end) end();
    else if (auto& hud = module().main_interface) hud->destroy_popup();
    else hz::destroy_popup();
  });
}

std::shared_ptr<ProgressTimer> new_progress_timer(std::int64_t start_time, double time_diff) {
  auto t = std::make_shared<ProgressTimer>();
  t->name = "progress_timer";
  // The end is a whole second while `time_diff` keeps its fraction: a start of 1000 and a length
  // of 90.5 end at 1091.
  t->end_time = start_time + static_cast<std::int64_t>(std::llround(time_diff));
  t->time_diff = time_diff;
  const std::string dir = "images/interface/outside/";
  auto back = pd::new_image(t.get(), dir + "ui_mg_bar2_back.png", 130, 20);
  back->name = "back";
  // The fill shrinks towards its left end inside a group masked to the bar's pill.
  auto fill_group = pd::new_group(t.get());
  fill_group->name = "fill_group";
  utils::set_thumb_mask(fill_group, dir + "ui_mg_bar2_mask");
  auto fill = pd::new_image(fill_group.get(), dir + "ui_mg_bar2_fill.png", 130, 20);
  fill->name = "fill";
  // Anchored at its left edge and set half of its 130 width left of the centre, the image keeps
  // that edge in place when `set_clock` changes only `xScale`.
  fill->anchorX = 0;
  fill->x = -65;
  auto shine = pd::new_image(t.get(), dir + "ui_mg_bar2_shine.png", 130, 20);
  shine->name = "shine";
  // The time group: the icon left of its origin, the text from it; moved
  // left by a quarter of its width.
  auto time = pd::new_group(t.get());
  time->name = "time_group";
  auto icon = pd::new_image(time.get(), dir + "ui_icon_timer_12.png", 11.9f, 11.9f);
  icon->name = "timer_icon";
  icon->x = -8;
  auto txt = platform::bmfont::new_bitmap_text(time.get(), "00:00:00", 0, 0, display_host::font_name(),
                                               dialog_style().font_small);
  txt->name = "time_text";
  txt->anchorX = 0;
  tint_rgb(*txt, dialog_style().color_brown);
  // Measured while the text is still "00:00:00", so the place does not depend on the time left. At
  // a width of 60 the group moves to -15.
  time->x = -time->content_bounds().width() / 4;
  // Run before the timer is added, so the right time shows at once instead of after the first
  // tick. If the time is already over this sets `ended`, and the test below then starts no
  // countdown.
  t->set_clock();
  std::weak_ptr<ProgressTimer> weak = t;
  if (!t->ended)
    t->add_timer("countdown_timer", 1000, [weak](platform::anim::TimerEvent&) {
      // A strong pointer here would let the timer's own handler keep the timer node alive.
      if (auto s = weak.lock()) s->set_clock();
    }, 0);
  return t;
}

// A seed costs coins when it is owned or its `locked` level is reached, and diamonds otherwise.
// The diamond price rounds up: 125 coins at a rate of 10 become 13 diamonds. A price or lock level
// that is not a number counts as 0.
SeedPrice seed_price(const Json& f, int food_id, int level) {
  SeedPrice p;
  const int coins = f.is_object() && f.value("price", Json(0)).is_number() ? f.value("price", 0) : 0;
  const int locked = f.is_object() && f.value("locked", Json(0)).is_number() ? f.value("locked", 0) : 0;
  if (lib_stats::is_food_owned(food_id) || locked <= level) {
    p.price = coins;
    return p;
  }
  p.diamonds = true;
  p.price = static_cast<int>(std::ceil(coins / constants::number("coins_to_diamonds", 10)));
  return p;
}

namespace {

std::int64_t as_seconds(const Json& v) {
  return v.is_number() ? static_cast<std::int64_t>(std::llround(v.get<double>())) : 0;
}

// The callback is left out because JSON cannot carry it; it travels beside these parameters. The
// keys must stay the same as those `grow_params` reads.
Json params_json(const GrowTimerParams& p) {
  return {{"dialog_type", p.dialog_type},   {"item_index", p.item_index},
          {"item_name", p.item_name},       {"start_time", p.start_time},
          {"time_difference", p.time_difference}, {"can_pay_with_video", p.can_pay_with_video}};
}

// Types are checked before reading because nlohmann's `value` throws when a stored value cannot be
// converted to the type asked for. A string where `item_index` should be a number gives 0, and
// only a true boolean switches the video offer on.
GrowTimerParams grow_params(const Json& j, DialogCallback callback) {
  GrowTimerParams p;
  if (!j.is_object()) return p;
  p.dialog_type = j.value("dialog_type", Json("grow")).is_string() ? j.value("dialog_type", "grow") : "grow";
  p.item_index = j.value("item_index", Json(0)).is_number() ? static_cast<int>(j["item_index"].get<double>()) : 0;
  p.item_name = j.value("item_name", Json("")).is_string() ? j.value("item_name", "") : "";
  p.start_time = as_seconds(j.value("start_time", Json()));
  p.time_difference = j.value("time_difference", Json(0)).is_number() ? j["time_difference"].get<double>() : 0;
  p.can_pay_with_video = j.value("can_pay_with_video", Json(false)) == true;
  p.callback = std::move(callback);
  return p;
}

// A language text at its own size, else at `size`.
std::shared_ptr<platform::bmfont::BitmapText> lang_line(FrameDialog& d, const std::string& key, float y, float size,
                                                        const std::array<float, 3>& colour, const std::string& name) {
  const LangText t = lang_text(key);
  auto n = d.add_text(d.front().get(), t.text, 0, y, t.size.value_or(size), colour, name);
  // Leaves 15 points free on each side: the grow-timer box of 235 allows a line of 205.
  fit_width(*n, d.box_width() - 30);
  return n;
}

// A "big" price tag in the front layer whose release inside it runs `on_release`.
PriceTagPtr add_tag(FrameDialog& d, const std::string& name, const PriceValue& value,
                    std::function<void(const Json& event, const NodePtr& tag)> on_release) {
  // `on_release` may be empty; the release is then still reported as handled.
  auto tag = new_price([on_release](const Json& event, const NodePtr& node) {
    if (on_release) on_release(event, node);
    return true;
  }, PriceOptions{"big"});
  tag->name = name;
  tag->set_value(value);
  // The tag's fields are how later steps know what was pressed. The callers add the type, the
  // price and, for seeds, the column and the food.
  tag->fields["currency"] = value.currency;
  d.front()->insert(tag);
  (*d.items)[name] = tag;
  return tag;
}

// The tag's release handed to the dialog's own touch rule as an "ended" touch on it.
std::function<void(const Json&, const NodePtr&)> to_dialog(const std::weak_ptr<FrameDialog>& weak) {
  return [weak](const Json&, const NodePtr& node) {
    auto self = weak.lock();
    if (!self) return;
    // Only the phase and the target are filled in, so an `action` reached this way must not rely
    // on the event's position or touch id.
    pd::TouchEvent e;
    e.phase = "ended";
    e.target = node;
    self->touch(e);
  };
}

float tag_width(const NodePtr& tag) { return tag ? tag->content_bounds().width() : 0; }

}  // namespace

// "milk" looks `item_index` up among the minigames; any other type takes it as a food id. An
// unknown id is logged and the dialog still opens, with a price of 1 and a stand-by picture.
FrameDialogPtr new_grow_timer_dialog(const GrowTimerParams& p) {
  const bool milk = p.dialog_type == "milk";
  const auto& st = dialog_style();
  std::string title, picture;
  int price = 1;
  float raise = 0;
  if (milk) {
    title = get_text("intf_milk_cow");
    const auto* rec = minigames_def::by_id(p.item_index);
    if (!rec) say("the grow-timer dialog names no minigame " + std::to_string(p.item_index));
    if (rec && rec->speedup_price) price = *rec->speedup_price;
    picture = "images/minigames/minigame_choose_menu/" + (rec ? rec->img : std::string("icon")) + ".png";
  } else {
    const Json& f = food(p.item_index);
    if (!f.is_object()) say("the grow-timer dialog names no food " + std::to_string(p.item_index));
    // The title comes from the text list named by `name_array`, at `name_index`. Without a list it
    // is the food's own name, and without a food the name in the parameters.
    std::optional<int> index;
    if (f.is_object() && f.value("name_index", Json()).is_number_integer()) index = f["name_index"].get<int>();
    const std::string fallback = f.is_object() ? f.value("name", p.item_name) : p.item_name;
    const std::string list = f.is_object() && f.value("name_array", Json()).is_string() ? f["name_array"].get<std::string>()
                                                                                        : std::string();
    title = platform::text::utf8::upper(list.empty() ? fallback : get_text(list, index, fallback));
    if (f.is_object() && f.value("speedup_price", Json(1)).is_number()) price = f.value("speedup_price", 1);
    if (f.is_object() && f.value("icon_offset", Json(0)).is_number()) raise = f.value("icon_offset", 0.f);
    picture = std::string(kFoodFolder) + (f.is_object() ? f.value("img", "food") : std::string("food")) + ".png";
  }
  const std::string location = milk ? "speedup_milk" : "speedup_garden";
  FrameOptions o;
  o.width = o.height = 235;
  o.offer_style = true;
  auto d = new_frame_dialog(o, module().main_interface.get());
  d->name = "grow_timer_dialog";
  auto t = d->add_text(d->front().get(), title, 0, -99, st.font_title, st.color_teal, "title_text");
  fit_width(*t, 200);
  d->add_separator(165, -99 + 17, "line_1");
  auto frame = pd::new_image(d->front().get(), std::string(kFolder) + "ui_popup_frame.png", 77, 77);
  frame->name = "picture_frame";
  frame->alpha = 0.7f;
  frame->y = -35;
  auto pic = pd::new_image(d->front().get(), picture, milk ? 75.f : 84.f, milk ? 75.f : 76.f);
  pic->name = "picture";
  pic->y = -35 - raise;
  lang_line(*d, milk ? "intf_wake_time" : "intf_complete_time", 16, st.font_title, st.color_amber, "complete_text");
  auto bar = new_progress_timer(p.start_time, p.time_difference);
  bar->y = 16 + 23;
  d->front()->insert(bar);
  (*d->items)["progress_timer"] = bar;
  d->add_separator(165, 55, "line_2");
  lang_line(*d, milk ? "intf_play_now" : "intf_finish_now", 55 + 13, st.font_text, st.color_teal, "finish_text");

  std::weak_ptr<FrameDialog> weak = d;
  // Mended: the countdown's end closes this dialog itself, which may sit in the town's popup slot, not the main interface's.
  bar->on_end = [weak] {
    if (auto s = weak.lock()) s->close();
  };
  PriceValue pv;
  pv.price = " " + std::to_string(price) + " ";
  pv.currency = "diamonds";
  pv.min_width = 30;
  auto tag = add_tag(*d, "price_tag", pv, to_dialog(weak));
  tag->fields["type"] = "buy";
  tag->fields["price"] = price;
  tag->y = 94;
  // Both the caller and the "potions_level" test must allow the video. The same flag decides the
  // layout below and is passed to the offer log.
  const bool video = p.can_pay_with_video && is_rewarded_video_level_enabled(std::string("potions_level"));
  auto callback = p.callback;
  if (video) {
    PriceValue vv;
    vv.price = "";
    vv.currency = "video";
    // The video tag has no text of its own, so it borrows the diamond tag's text width to make the
    // pair match.
    vv.min_width = tag->str_width;
    // Straight to the opener, past the dialog's lock: it acts while the box still bounces in.
    auto v = add_tag(*d, "button_video", vv, [callback](const Json& event, const NodePtr&) {
      // This way neither charges diamonds nor closes the dialog; what follows is left to the
      // callback.
      if (callback) callback(event);
    });
    v->y = 94;
    // These sums take a tag's x as its right edge. With tags 60 wide, the video tag spans -65 to
    // -5 and the diamond tag 5 to 65, a gap of 10 around the middle. A lone tag is centred by half
    // its width.
    v->x = -5;
    tag->x = 5 + tag_width(tag);
  } else {
    tag->x = tag_width(tag) / 2;
  }
  d->add_exit_button();
  d->on_exit = [weak, location] {
    log_speedup_dialog("close", nullptr, location);
    if (auto s = weak.lock()) s->close();
  };
  // A touch acts only where it began, except the price tag, which reports its own release.
  d->act_where_touch_began([](const NodePtr& target) { return target->fields.value("type", "") == "buy"; });
  const std::string item_name = p.item_name;
  // `self` is a strong pointer for the whole run, so the dialog survives even if the callback
  // removes the popup before `close` is reached.
  d->action = [weak, price, location, milk, item_name, callback](const pd::TouchEvent&, const NodePtr& target,
                                                                  const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "buy") return;
    // The dialog's lock is taken before any payment, so that one offer is not paid for twice.
    self->is_touch = true;
    // The balance is read at the press, not when the dialog was built, as it may have changed
    // since. An equal balance is enough: 5 diamonds pay a price of 5.
    if (have("diamonds") < price) {
      play("button_sound");
      log_speedup_dialog("out of diamonds", nullptr, location);
      show_buy_more("diamonds", price, "speedups", location);
      return;
    }
    play("shop_coins");
    lib_stats::inc_stats_data("diamonds", -price, true, "speedups", false, location);
    if (milk) utils::logEvent("grow_speedup_milk", {{"speedup_price", price}});
    else utils::logEvent("grow_speedup_garden", {{"speedup_garden", item_name}, {"speedup_price", {{"value", std::to_string(price)}, {"kind", "string"}}}});
    log_speedup_dialog("diamonds", nullptr, location);
    lib_stats::currency_to_xp(price, "diamonds");
    // The callback expects a release event. The video tag passes on its own; after a diamond
    // payment this one is made up in its place, with the pressed tag's fields as `target`.
    const Json event = {{"phase", "ended"}, {"touch_on_price", true}, {"target", target ? target->fields : Json::object()}};
    if (callback) callback(event);
    self->close();
  };
  // The offer log outlives this dialog, so both fields are set anew before it opens and replace
  // what an earlier offer left there.
  auto& log = offer_log();
  log.log_speedup_dialog_event = "rewarded_video_speedup";
  log.log_speedup_dialog_video = video;
  d->open(true);
  return d;
}

void show_grow_timer_dialog(bool show, const GrowTimerParams& p) {
  if (auto& hud = module().main_interface) {
    DialogCallbacks callbacks;
    if (p.callback) callbacks["callback"] = p.callback;
    if (show) hud->show_grow_timer_dialog(true, params_json(p), callbacks);
    else hud->show_grow_timer_dialog(false);
    return;
  }
  // The old popup goes first in either case: hiding is nothing more than this, and showing needs
  // the slot free.
  hz::destroy_popup();
  if (!show) return;
  play("fruit_ui");
  hz::place_popup(new_grow_timer_dialog(p));
}

FrameDialogPtr new_choose_grow_food_dialog(const ChooseSeedParams& p) {
  const Json& lists = state_defs::table("items_def_grow");
  // One arm of the choice is a temporary, so the result is a copy of the list, and binding it to
  // the reference keeps it alive to the end of the function.
  const Json& list = lists.is_object() && lists.contains(p.dialog_type) ? lists[p.dialog_type] : Json();
  if (!list.is_array()) {
    say("no grow list for the plot kind '" + p.dialog_type + "'");
    return nullptr;
  }
  static const std::map<std::string, std::pair<const char*, const char*>> texts = {
      {"tree", {"intf_tree", "intf_friut_start"}},
      {"bush", {"intf_bush", "intf_friut_start"}},
      {"garden", {"intf_garden", "intf_vegetable_start"}}};
  // A plot kind that has a list but no entry here gets empty text keys; the dialog is still built.
  const auto tx = texts.count(p.dialog_type) ? texts.at(p.dialog_type) : std::pair<const char*, const char*>{"", ""};
  const auto& st = dialog_style();
  const float w = 322.5f, h = 234, top = -h / 2;
  FrameOptions o;
  o.width = w;
  o.height = h;
  o.offer_style = true;
  auto d = new_frame_dialog(o, module().main_interface.get());
  d->name = "choose_seed_dialog";
  // Each row hangs on the one above, so moving one shifts all below it. With a height of 234 the
  // top is -117, the title sits at -90, the line at -67, the second text at -49 and the pictures'
  // centre `cy` at 36.
  const float title_y = top + 27, line_y = title_y + 23, under_y = line_y + 18, cy = under_y + 85;
  lang_line(*d, tx.first, title_y, st.font_title, st.color_teal, "title_text");
  d->add_separator(195, line_y, "line_1");
  lang_line(*d, tx.second, under_y, st.font_title, st.color_amber, "line_text");
  std::weak_ptr<FrameDialog> weak = d;
  const int level = lib_stats::level();
  static const std::map<std::string, const char*> effect_icons = {
      {"food", "ui_status2_icon_13.png"}, {"health", "ui_status1_icon_13.png"}, {"fun", "ui_status3_icon_13.png"}};
  const std::string outside = std::string(kFolder) + "outside/";
  for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
    const int index = static_cast<int>(i) + 1;
    const std::string n = std::to_string(index);
    const int food_id = list[i].is_number_integer() ? list[i].get<int>() : 0;
    const Json f = food(food_id);
    if (!f.is_object()) {
      say("the grow list names no food " + list[i].dump());
      continue;
    }
    // Columns 1, 2 and 3 stand at -90, 0 and 90. The place comes from the position in the list, so
    // an entry skipped above leaves its column empty and the others do not move.
    const float x = 90.f * (index - 2);
    const SeedPrice price = seed_price(f, food_id, level);
    auto frame = pd::new_image(d->front().get(), std::string(kFolder) + "ui_popup_frame.png", 77, 77);
    frame->name = "frame_" + n;
    frame->alpha = 0.7f;
    frame->x = x;
    frame->y = cy;
    frame->fields["index"] = index;
    const float raise = f.value("icon_offset", Json(0)).is_number() ? f.value("icon_offset", 0.f) : 0.f;
    // Mended: at 84 x 76 the food's leaves ran out of its 77-point frame; 72 x 65 keeps them inside.
    auto pic = pd::new_image(d->front().get(), std::string(kFoodFolder) + f.value("img", "food") + ".png", 72, 65);
    pic->name = "seed_" + n;
    pic->x = x;
    pic->y = cy - raise - 4;
    // Lets a touch on the picture fall through to the frame behind it, which has the listener.
    pic->isHitTestable = false;
    // The effects with icons, in a row under the picture.
    std::vector<std::pair<std::string, Json>> effects;
    // Effects without a string name or without an icon are dropped here, which is why
    // `effect_icons.at` below cannot throw.
    if (f.contains("effects") && f["effects"].is_array())
      for (const auto& e : f["effects"])
        if (e.is_object() && e.value("name", Json()).is_string() && effect_icons.count(e["name"].get<std::string>()))
          effects.push_back({e["name"].get<std::string>(), e.value("value", Json(0))});
    // Each effect is its icon and, from 6 points right of the icon's centre,
    // its text; the icons stand 34 points apart and the row is centred under
    // the column, moved 5 points right.
    // Mended: a text wider than the 34 points leave ran into the next icon; the step then grows to clear it.
    constexpr float kIcon = 11, kTextGap = 6, kMinStep = 34, kGap = 4;
    std::vector<std::pair<NodePtr, NodePtr>> row;
    for (const auto& [name, v] : effects) {
      auto icon = pd::new_image(d->front().get(), outside + effect_icons.at(name), kIcon, kIcon);
      icon->name = "effect_" + n + "_" + name;
      icon->y = cy + 62;
      const std::string value = v.is_number() ? display_host::num_text(v.get<double>()) : v.is_string() ? v.get<std::string>() : "0";
      auto txt = d->add_text(d->front().get(), "+" + value + "%", 0, cy + 62, st.font_small, st.color_teal);
      txt->name = "effect_text_" + n + "_" + name;
      row.emplace_back(icon, txt);
    }
    // Offsets of the icons from the first one. A text 18 wide needs 33.5 and keeps the least step
    // of 34; one 20 wide needs 6 + 20 + 4 + 5.5 = 35.5 and pushes the next icon on.
    std::vector<float> at(row.size(), 0);
    for (std::size_t k = 1; k < row.size(); ++k)
      at[k] = at[k - 1] + std::max(kMinStep, kTextGap + row[k - 1].second->width() + kGap + kIcon / 2);
    // From the first icon's left edge to the last text's right edge. Two texts 20 wide give 35.5 +
    // 6 + 20 + 5.5 = 67, so the first icon's centre lands at x - 23 and the row is centred on x +
    // 5.
    const float span = row.empty() ? 0 : at.back() + kTextGap + row.back().second->width() + kIcon / 2;
    for (std::size_t k = 0; k < row.size(); ++k) {
      auto& [icon, txt] = row[k];
      icon->x = x + 5 - span / 2 + kIcon / 2 + at[k];
      txt->x = icon->x + kTextGap + txt->width() / 2;
    }
    const double g = f.value("grow_time", Json(0)).is_number() ? f.value("grow_time", 0.0) : 0.0;
    char buf[32];
    // `grow_time` is in hours, and less than one hour is shown in minutes: 0.5 gives "30 ", while
    // 1.5 stays "1.5 " because %g drops needless zeros.
    std::snprintf(buf, sizeof buf, "%g ", g < 1 ? 60 * g : g);
    // Mended: "1 hours" read wrong; one hour or one minute takes the singular where the language has it.
    const bool one = (g < 1 ? 60 * g : g) == 1;
    const char* unit = g < 1 ? "intf_minutes" : "intf_hours";
    const std::string unit_text =
        one ? get_text(g < 1 ? "intf_minute" : "intf_hour", std::nullopt, get_text(unit)) : get_text(unit);
    auto gt = d->add_text(d->front().get(), buf + unit_text, x + 6, cy - 53,
                          st.font_clock, st.color_teal, "grow_time_" + n);
    // Mended: a long time ("30 Minuten") ran into the next column's clock; it is kept within 66 points.
    fit_width(*gt, 66);
    // The shown width, so it must be taken after `fit_width`, which may have scaled the text down.
    const float gw = gt->width() * gt->xScale;
    auto clock_icon = pd::new_image(d->front().get(), outside + "ui_icon_timer_11.png", 14, 14);
    clock_icon->name = "grow_time_icon_" + n;
    // Puts the icon's right edge 4 points left of the text; the 7 is half of its own width. A text
    // 40 wide centred at x + 6 puts the icon at x - 25.
    clock_icon->x = gt->x - gw / 2 - 4 - 7;
    clock_icon->y = cy - 53;
    PriceValue pv;
    pv.price = " " + std::to_string(price.price) + " ";
    pv.currency = price.diamonds ? "diamonds" : "coins";
    auto tag = add_tag(*d, "price_" + n, pv, to_dialog(weak));
    tag->fields["index"] = index;
    tag->fields["item_index"] = food_id;
    // The currency is settled here, from the level read when the dialog was built, and `action`
    // later branches on this type alone.
    tag->fields["type"] = price.diamonds ? "buy_diamonds" : "buy_coins";
    tag->fields["price"] = price.price;
    tag->x = x + tag_width(tag) / 2;
    tag->y = cy + 39.5f;
    if (price.diamonds) {
      auto lock = pd::new_image(d->front().get(), std::string(kFolder) + "ui_icon_locked.png", 25, 25);
      lock->name = "lock_" + n;
      lock->x = x + 35;
      lock->y = cy - 35;
      auto badge = new_locked_info();
      badge->name = "unlocks_at_" + n;
      badge->set_value(f.value("locked", Json(0)).is_number() ? static_cast<int>(f["locked"].get<double>()) : 0);
      d->front()->insert(badge);
      badge->x = x - tag_width(badge) / 2;
      // Below the box, its top 4 points under the box's bottom edge.
      badge->y = -top + 4 + badge->content_bounds().height() / 2;
    }
    // The frame presses its column's price tag.
    std::weak_ptr<PriceTag> wtag = tag;
    std::weak_ptr<pd::Node> wframe = frame;
    frame->isHitTestable = true;
    // The frame acts as a larger button for the tag. It takes the focus on "began" so that it
    // still hears the touch outside its bounds; sliding off puts the tag out and sliding back
    // lights it again. Only an "ended" inside buys, while "cancelled" just clears up.
    frame->add_touch_listener([weak, wtag, wframe](const pd::TouchEvent& e) {
      auto self = weak.lock();
      auto t = wtag.lock();
      auto fr = wframe.lock();
      if (!self || !t || !fr) return true;
      const bool inside = platform::widget::is_within_bounds(*fr, e.x, e.y);
      if (e.phase == "began") {
        platform::input::set_focus(fr, e.id);
        t->activate(true);
      } else if (e.phase == "moved") {
        t->activate(inside);
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::input::set_focus(nullptr, e.id);
        t->activate(false);
        if (inside && e.phase == "ended") {
          pd::TouchEvent te = e;
          // The event is aimed at the tag because the frame's fields hold only the column, without
          // the type and price that `action` needs.
          te.target = t;
          self->touch(te);
        }
      }
      return true;
    });
  }
  d->add_exit_button();
  auto callback = p.callback;
  // Coins are charged here and the seed is planted at once. Diamonds are not charged here: that
  // branch hands over to the locked dialog and does its planting in a callback.
  d->action = [weak, callback](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || !target || (type != "buy_coins" && type != "buy_diamonds")) return;
    self->is_touch = true;
    const int index = target->fields.value("index", 0);
    const int food_id = target->fields.value("item_index", 0);
    const int price = target->fields.value("price", 0);
    const Json f = food(food_id);
    const std::string fname = f.value("name", "");
    if (type == "buy_coins") {
      if (have("coins") < price) {
        play("button_sound");
        show_buy_more("coins", price, "food", fname);
        return;
      }
      play("shop_coins");
      lib_stats::inc_stats_data("coins", -price, true, "food", false, fname);
      // The caller gets the column, counted from 1, not the food id.
      if (callback) callback(index);
      self->close();
      return;
    }
    play("button_sound");
    // The locked dialog takes its own diamond price; then the seed is
    // unlocked and planted at once, without coins.
    auto& hud = module().main_interface;
    if (!hud) {
      // Without a main interface there is no locked dialog to show, so the lock is given back and
      // the chooser stays usable.
      self->is_touch = false;
      return;
    }
    DialogCallbacks callbacks;
    // Captures plain values and not this dialog, so it still works if the chooser is gone by the
    // time the locked dialog answers.
    callbacks["callback"] = [index, food_id, callback](const Json&) {
      play("shop_coins");
      // The amount is 0 because the call is made for the unlocking and not to add stock.
      lib_stats::inc_food_qty(food_id, 0);
      if (callback) callback(index);
      if (auto& h = module().main_interface) h->destroy_popup();
    };
    hud->show_locked_dialog(true,
                            {{"name", "food"}, {"locked_def", f}, {"locked_item", target->fields}, {"log_kind", "food"},
                             {"shopping_kind", "shopping_garden"}},
                            callbacks);
  };
  d->open(true);
  return d;
}

void show_choose_grow_food_dialog(bool show, const ChooseSeedParams& p) {
  if (auto& hud = module().main_interface) {
    DialogCallbacks callbacks;
    if (auto cb = p.callback)
      callbacks["callback"] = [cb](const Json& index) { cb(index.is_number() ? static_cast<int>(index.get<double>()) : 0); };
    if (show) hud->show_choose_grow_food_dialog(true, {{"dialog_type", p.dialog_type}}, callbacks);
    else hud->show_choose_grow_food_dialog(false);
    return;
  }
  hz::destroy_popup();
  if (!show) return;
  play("fruit_ui");
  // The builder gives null for a plot kind without a list; then nothing is placed, though the old
  // popup is already gone.
  if (auto d = new_choose_grow_food_dialog(p)) hz::place_popup(d);
}

// Must run before these dialogs can be opened by name. Each builder takes its parameters from the
// first element of `args`; an empty or non-array `args` counts as null, which gives default
// parameters.
void register_garden_dialogs() {
  register_dialog("new_grow_timer_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    return new_grow_timer_dialog(grow_params(a.args.is_array() && !a.args.empty() ? a.args[0] : Json(), a.callback));
  });
  register_dialog("new_choose_grow_food_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    const Json j = a.args.is_array() && !a.args.empty() ? a.args[0] : Json();
    ChooseSeedParams p;
    p.dialog_type = j.is_object() && j.value("dialog_type", Json()).is_string() ? j["dialog_type"].get<std::string>() : "";
    if (auto cb = a.callback)
      p.callback = [cb](int index) { cb(index); };
    return new_choose_grow_food_dialog(p);
  });
}
}  // namespace home_lib_interface
