#include "game/town/dialog_garden.hpp"

#include <cmath>
#include <cstdio>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/town_popup.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace hz = home_zorarerar;

namespace {

void play(const std::string& id) {
  if (auto* m = sounds::manager()) m->play_sound(id);
}

void say(const std::string& line) { platform::log::debug("garden", line); }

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

pd::Node* text_at(pd::Node* parent, const std::string& name, const std::string& s, float x, float y, float size,
                  pd::Color colour) {
  auto t = platform::bmfont::new_bitmap_text(parent, s, x, y, display_host::font_name(), size);
  t->name = name;
  t->tint = colour;
  return t.get();
}

// The seed columns' centre below the box centre: 85 points under the line
// beneath the title.
constexpr float kColumnY = 36;

const pd::Color kTeal{0.1f, 0.5f, 0.55f, 1}, kAmber{0.85f, 0.5f, 0.1f, 1}, kBrown{0.4f, 0.25f, 0.1f, 1};

// Too few coins or diamonds: the HUD's buy-more dialog leads to the shop.
void show_buy_more(const std::string& currency, int needed, const std::string& category, const std::string& item) {
  say("not enough " + currency + " (" + std::to_string(needed) + " needed) for " + category);
  if (auto& hud = module().main_interface)
    hud->show_buy_more_dialog(true, currency, {{"amount_needed", needed}, {"category", category}, {"item_name", item}});
}

}  // namespace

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

float ProgressTimer::fill() const {
  const std::int64_t t = now ? now() : clock_now();
  const double r = std::max<std::int64_t>(0, end_time - t);
  // A zero or negative length counts as over: the least fill, never a division by zero.
  if (time_diff <= 0) return 0.001f;
  return static_cast<float>(std::max(0.001, r / time_diff));
}

void ProgressTimer::set_clock() {
  if (ended) return;
  const std::int64_t t = now ? now() : clock_now();
  const std::int64_t r = std::max<std::int64_t>(0, end_time - t);
  if (auto* f = find("fill").get()) f->xScale = fill();
  if (auto n = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(find("time_text"))) n->set_text(countdown_text(r));
  if (r > 0) return;
  ended = true;
  cancel_timer("countdown_timer");
  xScale = yScale = 1.1f;
  std::weak_ptr<ProgressTimer> weak = std::static_pointer_cast<ProgressTimer>(shared_from_this());
  add_timer("transition", 250, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->xScale = s->yScale = 1;
  });
  add_timer("reset_dialog", 1000, [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    auto end = s->on_end;
    if (end) end();
    else hz::destroy_popup();
  });
}

std::shared_ptr<ProgressTimer> new_progress_timer(std::int64_t start_time, double time_diff) {
  auto t = std::make_shared<ProgressTimer>();
  t->name = "progress_timer";
  t->end_time = start_time + static_cast<std::int64_t>(std::llround(time_diff));
  t->time_diff = time_diff;
  const std::string dir = "images/interface/outside/";
  auto back = pd::new_image(t.get(), dir + "ui_mg_bar2_back.png", 130, 20);
  back->name = "back";
  auto fill = pd::new_image(t.get(), dir + "ui_mg_bar2_fill.png", 130, 20);
  fill->name = "fill";
  fill->anchorX = 0;
  fill->x = -65;
  auto shine = pd::new_image(t.get(), dir + "ui_mg_bar2_shine.png", 130, 20);
  shine->name = "shine";
  auto icon = pd::new_image(t.get(), dir + "ui_icon_timer_12.png", 11.9f, 11.9f);
  icon->name = "timer_icon";
  icon->x = -40;
  auto txt = platform::bmfont::new_bitmap_text(t.get(), "00:00:00", -30, 0, display_host::font_name(),
                                               text_sizes().small);
  txt->name = "time_text";
  txt->tint = kBrown;
  t->set_clock();
  std::weak_ptr<ProgressTimer> weak = t;
  if (!t->ended)
    t->add_timer("countdown_timer", 1000, [weak](platform::anim::TimerEvent&) {
      if (auto s = weak.lock()) s->set_clock();
    }, 0);
  return t;
}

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

void show_grow_timer_dialog(bool show, const GrowTimerParams& p) {
  hz::destroy_popup();
  if (!show) return;
  play("fruit_ui");
  const bool milk = p.dialog_type == "milk";
  std::string title, picture;
  int price = 1;
  if (milk) {
    title = get_text("intf_milk_cow");
    const auto* rec = minigames_def::by_id(p.item_index);
    if (!rec) say("the grow-timer dialog names no minigame " + std::to_string(p.item_index));
    if (rec && rec->speedup_price) price = *rec->speedup_price;
    picture = "images/minigames/minigame_choose_menu/" + (rec ? rec->img : std::string("icon")) + ".png";
  } else {
    const Json& f = food(p.item_index);
    title = f.is_object() ? f.value("name", p.item_name) : p.item_name;
    for (auto& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (f.is_object() && f.value("speedup_price", Json(1)).is_number()) price = f.value("speedup_price", 1);
    picture = "images/shop/food/items/" + (f.is_object() ? f.value("img", "food") : std::string("food")) + ".png";
  }
  const std::string location = milk ? "speedup_milk" : "speedup_garden";
  hz::PopupLook look;
  look.name = "grow_timer_dialog";
  look.title = title;
  look.width = look.height = 235;
  look.close_on_dim = true;
  look.on_close = [location] { log_speedup_dialog("close", nullptr, location); };
  const bool video = p.can_pay_with_video && is_rewarded_video_level_enabled(std::string("potions_level"));
  auto callback = p.callback;
  const std::string item_name = p.item_name;
  hz::PopupButton buy{"price_tag", " " + std::to_string(price) + " ", nullptr, video ? 40.f : 0.f, 94, 70, 30};
  buy.on_press = [price, location, milk, item_name, callback] {
    if (have("diamonds") < price) {
      play("button_sound");
      log_speedup_dialog("out of diamonds", nullptr, location);
      show_buy_more("diamonds", price, "speedups", item_name);
      return;
    }
    play("shop_coins");
    lib_stats::inc_stats_data("diamonds", -price, true, "speedups", false, location);
    if (milk) utils::logEvent("grow_speedup_milk", {{"speedup_price", price}});
    else utils::logEvent("grow_speedup_garden", {{"speedup_garden", item_name}, {"speedup_price", std::to_string(price)}});
    log_speedup_dialog("diamonds", nullptr, location);
    lib_stats::currency_to_xp(price, "diamonds");
    if (callback) callback({{"target", {{"currency", "diamonds"}, {"type", "buy"}}}});
    hz::destroy_popup();
  };
  look.buttons.push_back(buy);
  if (video) {
    hz::PopupButton v{"button_video", "video", nullptr, -40, 94, 70, 30};
    v.on_press = [callback] {
      if (callback) callback({{"target", {{"currency", "video"}}}});
    };
    look.buttons.push_back(v);
  }
  auto d = hz::show_popup(look);
  pd::Node* body = d->front().get();
  const float cx = 0, cy = 0;
  auto frame = pd::new_image(body, "images/interface/ui_popup_frame.png", 77, 77);
  frame->name = "picture_frame";
  frame->alpha = 0.7f;
  frame->x = cx;
  frame->y = cy - 35;
  auto pic = pd::new_image(body, picture, milk ? 75.f : 84.f, milk ? 75.f : 76.f);
  pic->name = "picture";
  pic->x = cx;
  pic->y = cy - 35;
  text_at(body, "complete_text", get_text(milk ? "intf_wake_time" : "intf_complete_time"), cx, cy + 16,
          text_sizes().title, kAmber);
  auto bar = new_progress_timer(p.start_time, p.time_difference);
  bar->x = cx;
  bar->y = cy + 39;
  body->insert(bar);
  text_at(body, "finish_text", get_text(milk ? "intf_play_now" : "intf_finish_now"), cx, cy + 68,
          text_sizes().body, kTeal);
  auto& log = offer_log();
  log.log_speedup_dialog_event = "rewarded_video_speedup";
  log.log_speedup_dialog_video = video;
}

void show_choose_grow_food_dialog(bool show, const ChooseSeedParams& p) {
  hz::destroy_popup();
  if (!show) return;
  play("fruit_ui");
  const Json& lists = state_defs::table("items_def_grow");
  const Json& list = lists.is_object() && lists.contains(p.dialog_type) ? lists[p.dialog_type] : Json();
  if (!list.is_array()) {
    say("no grow list for the plot kind '" + p.dialog_type + "'");
    return;
  }
  static const std::map<std::string, std::pair<const char*, const char*>> texts = {
      {"tree", {"intf_tree", "intf_friut_start"}},
      {"bush", {"intf_bush", "intf_friut_start"}},
      {"garden", {"intf_garden", "intf_vegetable_start"}}};
  auto tx = texts.count(p.dialog_type) ? texts.at(p.dialog_type) : std::pair<const char*, const char*>{"", ""};
  hz::PopupLook look;
  look.name = "choose_seed_dialog";
  look.title = get_text(tx.first);
  look.lines = {get_text(tx.second)};
  look.width = 322.5f;
  look.height = 234;
  const int level = lib_stats::level();
  auto callback = p.callback;
  std::vector<std::pair<int, SeedPrice>> columns;
  for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
    const int index = static_cast<int>(i) + 1;
    const int food_id = list[i].is_number_integer() ? list[i].get<int>() : 0;
    const Json f = food(food_id);
    if (!f.is_object()) {
      say("the grow list names no food " + list[i].dump());
      continue;
    }
    const SeedPrice price = seed_price(f, food_id, level);
    columns.push_back({food_id, price});
    const std::string fname = f.value("name", "");
    hz::PopupButton tag{"price_" + std::to_string(index), " " + std::to_string(price.price) + " ", nullptr,
                        90.f * (index - 2), kColumnY + 39.5f, 64, 26};
    tag.on_press = [index, food_id, price, fname, callback] {
      if (!price.diamonds) {
        if (have("coins") < price.price) {
          play("button_sound");
          show_buy_more("coins", price.price, "food", fname);
          return;
        }
        play("shop_coins");
        lib_stats::inc_stats_data("coins", -price.price, true, "food", false, fname);
        if (callback) callback(index);
        hz::destroy_popup();
        return;
      }
      play("button_sound");
      // The locked seed: the HUD's locked dialog takes its diamond price,
      // unlocks the food and it is planted at once.
      auto& hud = module().main_interface;
      if (!hud) return;
      DialogCallbacks callbacks;
      callbacks["callback"] = [index, food_id, callback](const Json&) {
        play("shop_coins");
        lib_stats::inc_food_qty(food_id, 0);
        if (callback) callback(index);
      };
      Json def = food(food_id);
      def["price"] = def.value("price", Json(0));
      hud->show_locked_dialog(true, {{"name", "food"}, {"locked_def", def}, {"log_kind", "shopping_garden"}}, callbacks);
    };
    look.buttons.push_back(tag);
  }
  auto d = hz::show_popup(look);
  pd::Node* body = d->front().get();
  const float cx = 0, cy = kColumnY;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const float x = cx + 90.f * (index - 2);
    const Json f = food(columns[i].first);
    auto frame = pd::new_image(body, "images/interface/ui_popup_frame.png", 77, 77);
    frame->name = "frame_" + std::to_string(index);
    frame->alpha = 0.7f;
    frame->x = x;
    frame->y = cy;
    // The frame presses its column's price tag.
    std::weak_ptr<pd::Node> tag = d->find("price_" + std::to_string(index));
    frame->isHitTestable = true;
    frame->add_touch_listener([tag](const pd::TouchEvent& e) {
      if (auto t = tag.lock()) t->dispatch_touch(e);
      return true;
    });
    auto pic = pd::new_image(body, "images/shop/food/items/" + f.value("img", "food") + ".png", 84, 76);
    pic->name = "seed_" + std::to_string(index);
    pic->x = x;
    pic->y = cy - 4;
    pic->isHitTestable = false;
    const double g = f.value("grow_time", Json(0)).is_number() ? f.value("grow_time", 0.0) : 0.0;
    char buf[32];
    if (g < 1) std::snprintf(buf, sizeof buf, "%g ", 60 * g);
    else std::snprintf(buf, sizeof buf, "%g ", g);
    text_at(body, "grow_time_" + std::to_string(index), buf + get_text(g < 1 ? "intf_minutes" : "intf_hours"),
            x + 6, cy - 53, text_sizes().timer, kTeal);
    if (columns[i].second.diamonds) {
      auto lock = pd::new_image(body, "images/interface/ui_icon_locked.png", 25, 25);
      lock->name = "lock_" + std::to_string(index);
      lock->x = x + 35;
      lock->y = cy - 35;
      text_at(body, "unlocks_at_" + std::to_string(index),
              get_text("intf_unlocks_at") + " " + std::to_string(f.value("locked", 0)), x,
              117 + 4, text_sizes().small, kAmber);
    }
  }
}

}  // namespace home_lib_interface
