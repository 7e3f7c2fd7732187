/*
 * Builds five small dialogs on the shared frame and registers them by name, so the HUD can create
 * them from loose arguments. A builder sizes a frame, lays out its content in coordinates centred
 * on the box, hangs hooks on it (raw_touch, on_exit, on_close, action) and then calls open. Those
 * hooks outlive the builder, so they hold the dialog weakly and lock it again after a bounce. The
 * field is_touch is the common lock: an action sets it before it animates or pays, and the
 * raw_touch hooks stand aside while it is set. Answers go back to the opener through the
 * callbacks.
 */
#include "game/home/interface/dialog_small.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/utf8.hpp"
#include "platform/text/json.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;
namespace scene = platform::scene;

namespace {

using kit::play;

// A missing key gives an empty callback, so the builders can look up optional ones freely but have
// to test the result before calling it.
DialogCallback callback_of(const DialogCallbacks& callbacks, const char* key) {
  auto it = callbacks.find(key);
  return it == callbacks.end() ? DialogCallback{} : it->second;
}

using platform::text::text_of;

// Texts may carry line breaks meant for wrapped labels; a log value or a one-line caption needs
// them as spaces.
std::string no_breaks(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// A title shrunk to `max_width` and a separator under it, as the small dialogs have.
void title_and_line(FrameDialog& d, const std::string& text_value, float y, float size, float line_width,
                    float line_gap = 23) {
  // The item key "title" matters: the rate dialog fetches the node by it later. The width limit is
  // a fixed 200, which leaves 15 on both sides of a box 230 wide.
  auto t = d.add_text(d.front().get(), text_value, 0, y, size, dialog_style().color_teal, "title");
  fit_width(*t, 200);
  d.add_separator(line_width, y + line_gap);
}

}  // namespace

// --- buy more ----------------------------------------------------------------------

FrameDialogPtr new_buy_more_dialog(MainInterface* hud, const std::string& currency, const Json& params,
                                   const DialogCallbacks& callbacks) {
  // The clock is an optional hook; while it is unset the event below reports 0 minutes.
  const auto& at = globals().utils.get_active_time;
  const Json own = lib_stats::get_stats_data(currency, true);
  // Logged while building, so one event stands for one opening, whatever the player then does. A
  // balance that is not a number is logged as 0, and a missing amount_needed as an empty string.
  utils::logEvent("out_of_virtual_currency",
                  {{"virtual_currency_name", currency},
                   {"currency_ballance", own.is_number() ? own : Json(0)},
                   {"player_level", lib_stats::level(true)},
                   {"total_active_time", at ? static_cast<long long>(at("minutes")) : 0},
                   {"item_name", no_breaks(text_of(params, "item_name"))},
                   {"item_category", text_of(params, "category")},
                   {"item_price", params.is_object() && params.contains("amount_needed") ? params["amount_needed"] : Json("")},
                   {"scene", scene::current_name()},
                   {"scene_overlay", scene::overlay_name()}});
  // The origin is the middle of the box, so the top edge of this 145-high frame is at -72.5. The
  // title 25 below it lands at -47.5 and its separator, 23 further down, at -24.5.
  FrameOptions o;
  o.width = 235;
  o.height = 145;
  o.fade_dim = false;
  auto d = new_frame_dialog(o, hud);
  d->name = "buy_more_dialog";
  LangText out = lang_text("intf_out_of");
  const std::string word = get_text("intf_" + currency);
  // A formatted entry receives the currency word and the "!" as arguments and places them itself;
  // a plain entry gets both appended.
  const std::string title =
      out.is_formated ? get_text("intf_out_of", std::nullopt, std::nullopt, Json::array({word, "!"})) : out.text + word + "!";
  // Mended: shrunk to 200 like the rate title, so a long translated title stays inside the 235-wide box.
  title_and_line(*d, title, -72.5f + 25, out.size.value_or(16), 155);
  // With the shop disabled the store button is left out, and the play button moves from -37 to the
  // centre so that the row stays balanced.
  const bool shop = !settings::flag("disable_shop");
  if (shop)
    d->add_button("store_button", "store", std::string(kFolder) + "pop_" + currency + ".png",
                  std::string(kFolder) + "pop_" + currency + "_touch.png", 55, 55, 37, 22);
  d->add_button("play_button", "exit", std::string(kFolder) + "pop_play.png", std::string(kFolder) + "pop_play_touch.png",
                55, 55, shop ? -37.f : 0.f, 22);
  d->add_exit_button();
  const DialogCallback close_cb = callback_of(callbacks, "close_callback");
  std::weak_ptr<FrameDialog> weak = d;
  // Purely an observer: it returns false on every path and leaves the handling of the touch to the
  // frame. An ended touch logs 1 when it lands on the store button and 0 anywhere else; once
  // is_touch is set nothing more is logged.
  d->raw_touch = [weak, currency](const pd::TouchEvent& e, const NodePtr& target) {
    auto self = weak.lock();
    if (!self || e.phase != "ended" || self->is_touch) return false;
    const bool store = target && target->fields.value("type", "") == "store";
    utils::logEvent("out_of_" + currency, {{"out_of_" + currency, store ? 1 : 0}});
    return false;
  };
  // The opener hears false before the dialog closes. The store path below does not go through
  // here, so close_callback stays silent when the player heads for the shop.
  d->on_exit = [weak, close_cb] {
    if (close_cb) close_cb(false);
    if (auto self = weak.lock()) self->close();
  };
  d->action = [weak, hud](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "store") return;
    // Locked before the bounce, so a second tap during the animation does not start the jump to
    // the shop again.
    self->is_touch = true;
    bounce(target, [weak, hud] {
      auto s = weak.lock();
      // With the shop already up as the overlay there is nothing to open, and without a HUD
      // nothing to open it with; closing this dialog is then enough.
      if (scene::overlay_name() == "shop_inapps" || !hud) {
        if (s) s->close();
        return;
      }
      // The HUD's own button handler is driven with an event shaped like a press on its buy
      // button, so the shop opens along the same path as from the HUD. The HUD pointer is raw and
      // has to outlive the bounce.
      hud->_button_handler(
          {{"target", {{"name", "button_buy"}, {"which", "coins"}, {"opened_from", "out_of_diamonds_popup"}}}});
      if (s) s->close();
      hud->isVisible = true;
    });
  };
  d->open(true);
  return d;
}

// --- rate ----------------------------------------------------------------------------

FrameDialogPtr new_rate_dialog(MainInterface* hud, DialogCallback callback) {
  FrameOptions o;
  o.width = 230;
  o.height = 160;
  auto d = new_frame_dialog(o, hud);
  d->name = "rate_dialog";
  const auto& st = dialog_style();
  title_and_line(*d, get_text("rate_title"), -80 + 25, st.font_title, 165);
  // The type "rate" on the title, and on the body text below, makes a tap on either count as a tap
  // on the button.
  d->items->at("title")->fields["type"] = "rate";
  auto body = d->add_text(d->front().get(), wrap_text(get_text("rate_thanks"), 13.5f, 130), -35, 18, 13.5f,
                          st.color_teal, "rate_text");
  body->set_align("left");
  body->fields["type"] = "rate";
  // Texts get touches here only after being made hit-testable; without this the listeners added
  // below would have nothing to hear.
  body->isHitTestable = true;
  auto title = d->items->at("title");
  title->isHitTestable = true;
  d->add_button("rate_button", "rate", std::string(kMinigameUiFolder) + "ui_mg_button_rate.png",
                std::string(kMinigameUiFolder) + "ui_mg_button_rate_touch.png", 45, 45, 70, 20);
  std::weak_ptr<FrameDialog> weak = d;
  // The title and the body are not buttons of the frame, so their touches are passed on to its
  // touch method by hand. The body is converted to NodePtr because both elements of the list need
  // one type.
  for (const NodePtr& n : {title, NodePtr(body)})
    n->add_touch_listener([weak](const pd::TouchEvent& e) {
      auto self = weak.lock();
      return self ? self->touch(e) : true;
    });
  d->add_exit_button();
  // "exit" reports 2 before its bounce; the frame then bounces and closes.
  d->raw_touch = [weak, callback](const pd::TouchEvent& e, const NodePtr& target) {
    // A tap on the dim background counts as "not now", just like the exit button. The lock test
    // keeps 2 from being reported while the rate button's bounce is running.
    auto self = weak.lock();
    if (!self || e.phase != "ended" || self->is_touch || !target) return false;
    const std::string type = target->fields.value("type", "");
    if ((type == "exit" || type == "bg") && callback) callback(2);
    return false;
  };
  // Whichever of the three rate targets was tapped, it is the button that bounces. The callback
  // hears 1 after the animation and before the dialog closes.
  d->action = [weak, callback](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "rate") return;
    self->is_touch = true;
    bounce(self->items->at("rate_button"), [weak, callback] {
      if (callback) callback(1);
      if (auto s = weak.lock()) s->close();
    });
  };
  d->open(true);
  return d;
}

// --- locked ----------------------------------------------------------------------------

int locked_diamond_price(const Json& coins) {
  // Anything but a number, and any negative amount, counts as 0 coins and so costs 0 diamonds on
  // the undiscounted path.
  const double p = coins.is_number() ? std::max(0.0, coins.get<double>()) : 0;
  if (settings::flag("discounted_locked_diamonds_prices")) return diamond_price(p);
  const double rate = constants::number("coins_to_diamonds", 10);
  // Rounded up, so a remainder costs a whole diamond: 95 coins at a rate of 10 give 9.5 and cost
  // 10. A rate of zero or less falls back to 10, which keeps the division valid.
  return static_cast<int>(std::ceil(p / (rate > 0 ? rate : 10)));
}

// The layout runs down a cursor, y, that starts at the first separator and is moved on by each
// block the kind has. For "food" the box is 235 high: the separator is at -76.5, the picture moves
// y to 8.5, the level line sits at 22.5, the second separator at 40.5 and the price at 88.5,
// inside the lower edge at 117.5. A new block has to advance y by its own height or the rest will
// overlap it.
FrameDialogPtr new_locked_dialog(MainInterface* hud, const Json& params, const DialogCallbacks& callbacks) {
  std::string kind = text_of(params, "name");
  if (kind != "food" && kind != "no_image" && kind != "games" && kind != "coming_soon") {
    // Mended: a kind the dialog has no layout for shows the plain "more games" notice, with nothing to buy.
    warn("locked dialog of kind \"" + kind + "\": shown as coming_soon");
    kind = "coming_soon";
  }
  // A missing or odd definition becomes an empty object, so the lookups below simply find no key
  // and take their defaults.
  const Json def = params.is_object() && params.contains("locked_def") && params["locked_def"].is_object()
                       ? params["locked_def"]
                       : Json::object();
  const auto& st = dialog_style();
  // A game's picture sits a little higher and its price a little closer, so the game's name under the
  // picture still leaves the price inside the box's lower edge.
  const bool named = kind == "games" || kind == "coming_soon";
  const float w = kind == "games" ? 250 : 235, h = kind == "no_image" ? 185 : 235;
  FrameOptions o;
  o.width = w;
  o.height = h;
  o.offer_style = true;
  auto d = new_frame_dialog(o, hud);
  d->name = "locked_dialog";
  // Read when the dialog is destroyed, to tell close_callback whether a purchase was made. It
  // starts as false, so leaving in any other way reports no purchase.
  d->fields["was_purchased"] = false;
  const float top = -h / 2;
  const char* title_key = kind == "games" ? "intf_game_locked" : kind == "coming_soon" ? "intf_mini_games"
                                                                                        : "intf_item_locked";
  auto title = d->add_text(d->front().get(), get_text(title_key), 0, top + 24, st.font_title, st.color_teal, "title_text");
  // Mended: shrunk to the box, so a long translated title stays inside it.
  fit_width(*title, w - 40);
  d->add_separator(165, top + 24 + 17, "line_1");
  float y = top + 24 + 17;
  const std::string img = text_of(def, "img");
  // The kind "no_image" matches neither branch: it has no picture, y stays at the separator, and
  // the box is 50 lower to suit.
  if (kind == "food") {
    auto i = pd::new_image(d->front().get(), std::string(kFoodFolder) + img + ".png", 84, 76);
    i->y = y + 45;
    i->name = "locked_image";
    y += 85;
  } else if (kind == "games" || kind == "coming_soon") {
    // Created before the picture, so it lies behind it; at 77 against 75 it shows as a rim 1 wide.
    auto frame = pd::new_image(d->front().get(), std::string(kFolder) + "ui_popup_frame.png", 77, 77);
    frame->alpha = 0.7f;
    frame->y = y + 41;
    auto i = pd::new_image(d->front().get(), "images/minigames/minigame_choose_menu/" + img + ".png", 75, 75);
    i->y = y + 41;
    i->name = "locked_image";
    y += 80;
  }
  if (kind == "games" || kind == "coming_soon") {
    std::optional<int> index;
    // The index is passed on when it is an integer; otherwise the lookup gets an empty optional
    // and the text key alone.
    if (def.contains("name_index") && def["name_index"].is_number_integer()) index = def["name_index"].get<int>();
    auto n = d->add_text(d->front().get(), no_breaks(get_text(text_of(def, "name_array"), index)), 0, y + 8, st.font_small,
                         st.color_teal, "item_name");
    fit_width(*n, 200);
    y += 14;
  }
  std::string level_line;
  float level_size = st.font_title;
  // Mended: a thing without an unlocking level (it opens only once bought) names no level, not "level 0".
  const bool no_level = kind != "coming_soon" &&
                        (!def.contains("locked") || !def["locked"].is_number() || def["locked"].get<double>() < 1);
  if (kind == "coming_soon") {
    level_line = get_text("intf_stay_tuned");
  } else if (!no_level) {
    const Json& lang = globals().curr_lang;
    const Json entry = lang.is_object() && lang.contains("intf_unlocks_at") ? lang["intf_unlocks_at"] : Json();
    // Upper-casing also turns a "%s" placeholder into "%S", which the search below would miss, so
    // the loop puts the small letter back. For example, "at level %s" becomes "AT LEVEL %S", then
    // "AT LEVEL %s", and with level 7 "AT LEVEL 7".
    std::string pattern = platform::text::utf8::upper(get_text("intf_unlocks_at"));
    const Json level = def.contains("locked") ? def["locked"] : Json(0);
    // Mended: the entries end on a word, so an appended level (also one a formatted entry has no "%s" for) follows a space.
    if (entry.is_object() && entry.value("is_formated", false) == true) {
      for (std::size_t p = pattern.find("%S"); p != std::string::npos; p = pattern.find("%S")) pattern[p + 1] = 's';
      // The no_level test has already ensured a number of at least 1 here. The cast drops any
      // fraction, so 7.0 prints as "7".
      const std::string lv = level.is_number() ? std::to_string(static_cast<long long>(level.get<double>())) : level.dump();
      const std::size_t p = pattern.find("%s");
      level_line = p == std::string::npos ? pattern + " " + lv : pattern.replace(p, 2, lv);
    } else {
      level_line = pattern + " " + (level.is_number() ? std::to_string(static_cast<long long>(level.get<double>())) : level.dump());
    }
    if (entry.is_object() && entry.contains("big_size") && entry["big_size"].is_number())
      level_size = entry["big_size"].get<float>();
  }
  // Just the text is skipped. The cursor still moves past its place below, so the second separator
  // and the price keep their positions with or without a level line.
  if (!no_level) {
    auto lt = d->add_text(d->front().get(), level_line, 0, y + 14, level_size, st.color_amber, "level_text");
    // Mended: shrunk to the box, so a long translated level line stays inside it.
    fit_width(*lt, w - 30);
  }
  y += 14 + (kind == "no_image" ? 24 : 18);
  d->add_separator(165, y, "line_2");
  const char* unlock_key = kind == "games" ? "intf_unlock_play" : kind == "coming_soon" ? "intf_add_games" : "intf_buy_to_use";
  const std::string unlock = kind == "games" ? no_breaks(get_text(unlock_key)) : get_text(unlock_key);
  auto ut = d->add_text(d->front().get(), unlock, 0, y + 16, st.font_text, st.color_teal,
                        "unlock_text");
  // Mended: shrunk to the box, so a long translated unlock line stays inside it.
  fit_width(*ut, w - 30);
  const DialogCallback buy_cb = callback_of(callbacks, "callback");
  const DialogCallback close_cb = callback_of(callbacks, "close_callback");
  // Worked out once and captured by the action, so the tag, the balance check, the charge and the
  // callback all use the same number. A definition without a price gives 0 coins.
  const int price = locked_diamond_price(def.contains("price") ? def["price"] : Json(0));
  std::weak_ptr<FrameDialog> weak = d;
  // Without a tag "coming_soon" offers nothing to buy; it can just be closed.
  if (kind != "coming_soon") {
    auto tag = d->add_price_tag(price, y + (named ? 44 : 48));
    tag->fields["price"] = price;
    tag->fields["target_item"] = params.is_object() && params.contains("locked_item") ? params["locked_item"] : Json();
  }
  d->add_exit_button();

  // The dim image closes only a touch that also began on it; the mark of where a touch began
  // lasts until that touch ends.
  auto began_on_dim = std::make_shared<bool>(false);
  // Returning true ends the handling of the touch here, false passes it on to the frame. A press
  // that starts on the box, slides onto the dim area and is released there is therefore swallowed
  // instead of closing the dialog. The flag sits behind a shared pointer because the hook has to
  // change it between calls, which a plain captured bool would not allow.
  d->raw_touch = [weak, began_on_dim](const pd::TouchEvent& e, const NodePtr& target) {
    auto self = weak.lock();
    if (!self) return true;
    // Kept: the frame's lock `is_touch` is this dialog's touch lock; the shared touch rule of every dialog reads it.
    if (self->is_touch) return true;
    const bool dim = target && target->fields.value("type", "") == "bg";
    if (e.phase == "began") *began_on_dim = dim;
    if (e.phase != "ended") return false;
    const bool began_here = *began_on_dim;
    *began_on_dim = false;
    return dim && !began_here;
  };
  d->action = [weak, hud, params, def, price, buy_cb](const pd::TouchEvent&, const NodePtr& target,
                                                      const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "buy") return;
    // Locked before anything is paid, and left locked after a purchase, so a quick second tap
    // cannot charge twice while the dialog closes.
    self->is_touch = true;
    // The balance is read at the tap, not when the dialog was built, since it may have changed
    // while the dialog was open.
    const Json have = lib_stats::get_stats_data("diamonds", true);
    const std::string name = text_of(def, "name");
    const std::string log_kind = text_of(params, "log_kind");
    // An exact balance is enough: 10 diamonds pay a price of 10 and leave 0.
    if (have.is_number() && have.get<double>() >= price) {
      const std::string shopping = text_of(params, "shopping_kind");
      if (!shopping.empty()) utils::logEvent(shopping, {{"shopping_item", name}});
      lib_stats::inc_stats_data("diamonds", -price, true, log_kind, false, name);
      lib_stats::currency_to_xp(price, "diamonds");
      // The caller's locked_item goes to the callback when it was given; failing that, the fields
      // of the tapped node stand in, or null without a node.
      const Json item = params.is_object() && params.contains("locked_item") ? params["locked_item"]
                                                                            : Json(target ? target->fields : Json());
      if (buy_cb) buy_cb({{"item", item}, {"price", price}});
      // Has to be set before close, because the destroy hook reads it to report the outcome.
      self->fields["was_purchased"] = true;
      self->close();
      return;
    }
    // Too few diamonds: nothing is charged, the lock is lifted, and this dialog closes before the
    // HUD puts up the buy-more dialog with the price as the amount needed.
    self->is_touch = false;
    play("button_sound");
    self->close();
    if (hud) hud->show_buy_more_dialog(true, "diamonds", {{"amount_needed", price}, {"category", log_kind}, {"item_name", name}});
  };
  // Hung on destruction instead of on a button, so close_callback hears the result whichever way
  // the dialog goes: bought, dismissed or taken down from outside.
  lib_object::extend_on_destroy(*d, [close_cb](lib_object::DisplayObject& self) {
    if (close_cb) close_cb(self.fields.value("was_purchased", false));
  });
  d->open(true);
  return d;
}

// --- exit and finished -------------------------------------------------------------------

FrameDialogPtr new_want_to_exit_dialog(MainInterface* hud, DialogCallback callback) {
  FrameOptions o;
  o.width = 230;
  o.height = 120;
  auto d = new_frame_dialog(o, hud);
  d->name = "want_to_exit_dialog";
  title_and_line(*d, get_text("mng_quit_question"), -60 + 25, dialog_style().font_title, 165);
  d->add_button("cancel_button", "cancel", std::string(kFolder) + "button_x_45_unactive.png",
                std::string(kFolder) + "button_x_45_active.png", 45, 45, -35, 22);
  d->add_button("confirm_button", "confirm", std::string(kFolder) + "button_tick_45_unactive.png",
                std::string(kFolder) + "button_tick_45_active.png", 45, 45, 35, 22);
  // Retyped from exit to cancel, the corner button runs through the action below and gives the
  // same answer as the cross in the row.
  d->add_exit_button()->fields["type"] = "cancel";
  std::weak_ptr<FrameDialog> weak = d;
  // Reports "stay" and closes the dialog itself, while on_close just below only reports and leaves
  // the closing to its caller.
  d->on_exit = [weak, callback] {
    if (callback) callback(false);
    if (auto s = weak.lock()) s->close();
  };
  d->on_close = [callback] {
    if (callback) callback(false);
  };
  d->action = [weak, callback](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || (type != "cancel" && type != "confirm")) return;
    self->is_touch = true;
    // The answer is fixed before the bounce and copied into its callback, so it does not depend on
    // the touched node still being there afterwards.
    const bool leave = type == "confirm";
    bounce(target, [weak, callback, leave] {
      if (callback) callback(leave);
      if (auto s = weak.lock()) s->close();
      // Comes last and only on leaving: the opener has already been told and the dialog is closing
      // when the interstitial is asked for.
      if (leave) lib_ads::show_interstitial("minigame_exit");
    });
  };
  d->open(true);
  return d;
}

// Reached from two sides, the close of the interstitial and the fallback timer. Cancelling the
// timer first keeps the fallback from popping the button a second time after the interstitial has
// closed.
void GameFinishedDialog::show_buttons() {
  cancel_timer("show_buttons");
  auto it = items->find("home_button");
  if (it != items->end() && it->second) {
    auto b = it->second;
    b->isVisible = true;
    // Starts almost at nothing; the bounce then overshoots to 1.1, dips to 0.95 and settles at 1.
    b->xScale = b->yScale = 0.0001f;
    ui_effects::BounceParams p;
    p.name = "transition";
    p.times = {100, 50, 50};
    p.scales = {1.1, 0.95, 1};
    ui_effects::bounce(b, std::move(p));
  }
  // From here on on_close reports to the callback again.
  fields["back_button_disabled"] = false;
}

std::shared_ptr<GameFinishedDialog> new_game_finished_dialog(MainInterface* hud, DialogCallback callback,
                                                             const Json& icon) {
  FrameOptions o;
  o.width = 230;
  o.height = 190;
  // The object is made here and handed to new_frame_dialog to be set up. The static cast back
  // relies on that function returning this same object.
  auto d = std::static_pointer_cast<GameFinishedDialog>(new_frame_dialog(o, hud, std::make_shared<GameFinishedDialog>()));
  d->name = "game_finished_dialog";
  title_and_line(*d, get_text("mng_game_completed"), -95 + 25, dialog_style().font_title, 165);
  const float iw = icon.is_object() && icon.contains("w") && icon["w"].is_number() ? icon["w"].get<float>() : 75;
  const float ih = icon.is_object() && icon.contains("h") && icon["h"].is_number() ? icon["h"].get<float>() : 75;
  // The icon's top edge lies 4 below the separator, which is 48 under the box's top. With the
  // default height of 75 the centre is -95 + 48 + 37.5 + 4 = -5.5, and the home button 65 lower is
  // at 59.5. A taller icon pushes the button down while the box stays 190 high.
  const float icon_y = -95 + 48 + ih / 2 + 4;
  auto frame = pd::new_image(d->front().get(), std::string(kFolder) + "ui_popup_frame.png", iw + 2, ih + 2);
  frame->alpha = 0.7f;
  frame->y = icon_y;
  auto img = pd::new_image(d->front().get(), text_of(icon, "img"), iw, ih);
  img->y = icon_y;
  img->name = "finished_icon";
  auto home = d->add_button("home_button", "confirm", std::string(kMinigameUiFolder) + "ui_mg_button_home.png",
                            std::string(kMinigameUiFolder) + "ui_mg_button_home_touch.png", 45, 45, 0, icon_y + 65);
  // No exit button, and the dim background does nothing.
  d->on_exit = [] {};
  std::weak_ptr<FrameDialog> weak = d;
  d->on_close = [weak, callback] {
    auto self = weak.lock();
    // While the button is held back the request is dropped without a word to the callback, so the
    // player cannot go home before the interstitial has had its turn.
    if (self && self->fields.value("back_button_disabled", false) == true) return;
    if (callback) callback(nullptr);
  };
  d->action = [weak, callback](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "confirm") return;
    self->is_touch = true;
    bounce(target, [weak, callback] {
      if (callback) callback(nullptr);
      if (auto s = weak.lock()) s->close();
    });
  };
  d->open(true);
  // When no interstitial is due, the button is usable from the start and none of the timers or
  // listeners below exist.
  if (lib_ads::check_will_show_interstitial("minigame_finished")) {
    d->fields["back_button_disabled"] = true;
    home->isVisible = false;
    std::weak_ptr<GameFinishedDialog> self = d;
    auto id = platform::input::bus().add("interstitialClose", [self](const Json&) {
      if (auto s = self.lock()) s->show_buttons();
      return false;
    });
    // The bus is global and would keep the listener after the dialog is gone, so it is removed by
    // its id on destruction.
    lib_object::extend_on_destroy(*d, [id](lib_object::DisplayObject&) { platform::input::bus().remove(id); });
    d->add_timer("show_interstitial", 1000, [](platform::anim::TimerEvent&) {
      lib_ads::show_interstitial("minigame_finished");
    });
    // The way out if the close event does not arrive: 6000 after opening, 5000 after the
    // interstitial was asked for, the button appears anyway.
    d->add_timer("show_buttons", 6000, [self](platform::anim::TimerEvent&) {
      if (auto s = self.lock()) s->show_buttons();
    });
  }
  return d;
}

// The factories unpack positional arguments and replace missing ones, so a short list still builds
// a dialog: no currency means "coins", no parameters an empty object.
void register_small_dialogs() {
  register_dialog("new_buy_more_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    const std::string cur = a.args.is_array() && !a.args.empty() && a.args[0].is_string() ? a.args[0].get<std::string>()
                                                                                          : "coins";
    return new_buy_more_dialog(a.hud, cur, a.args.is_array() && a.args.size() > 1 ? a.args[1] : Json::object(),
                               a.callbacks);
  });
  register_dialog("new_rate_dialog", [](const DialogArgs& a) -> HudDialogPtr { return new_rate_dialog(a.hud, a.callback); });
  register_dialog("new_locked_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    return new_locked_dialog(a.hud, a.args.is_array() && !a.args.empty() ? a.args[0] : Json::object(), a.callbacks);
  });
  register_dialog("new_want_to_exit_dialog",
                  [](const DialogArgs& a) -> HudDialogPtr { return new_want_to_exit_dialog(a.hud, a.callback); });
  // The icon is the third argument; without it the builder gets null and uses its default size of
  // 75 by 75.
  register_dialog("new_game_finished_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    return new_game_finished_dialog(a.hud, a.callback, a.args.is_array() && a.args.size() > 2 ? a.args[2] : Json());
  });
}

}  // namespace home_lib_interface
