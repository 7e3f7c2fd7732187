/*
 * Builds three dialogs that offer something for a video or a price. None of them charges or
 * credits: they report to the opener's callback, which does the paying and giving. The watch-video
 * dialog starts its video itself and is then moved from state to state through a function it
 * leaves in the shared module. The other two show price tags and forward the presses on them. What
 * was offered and how it ended is kept in the shared offer log, which outlives the dialogs, so the
 * order of closing, calling back and logging matters.
 */
#include "game/home/interface/dialog_offers.hpp"

#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/text/json.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

using utils::whole_text;

// Hides or shows, keeping the frame's elements as they are.
void visible(FrameDialog& d, const char* key, bool on) {
  // A key may name an element, a group or both; an unknown key is ignored.
  if (d.items->count(key)) d.items->at(key)->isVisible = on;
  if (d.groups && d.groups->count(key)) d.groups->at(key)->isVisible = on;
}

// A language may have a phrase made for the currency. Without one, the general phrase is filled
// with the currency's word: for "coins", first "intf_video_to_win_coins", then "intf_video_to_win"
// with the text of "intf_coins".
std::string offer_text(const std::string& currency) {
  LangText own = lang_text("intf_video_to_win_" + currency);
  if (own.found) return own.text;
  const std::string word = get_text("intf_" + currency);
  return lang_format("intf_video_to_win", Json::array({word}));
}

}  // namespace

// --- the watch-video dialog --------------------------------------------------------

FrameDialogPtr new_watch_video_dialog(MainInterface* hud, DialogCallback callback, double reward_amount,
                                      const std::string& video_name, const std::string& currency) {
  // The parts for the offer, the wait and both outcomes are built at once; change_state then shows
  // and hides them. The path is the offer, "wait" on the press, then "thanks" or "error" from
  // outside.
  FrameOptions o;
  o.width = 225;
  o.height = 172.5f;
  auto d = new_frame_dialog(o, hud);
  d->name = "watch_video_dialog";
  const auto& st = dialog_style();
  d->add_title("intf_video_watch", -62);
  d->add_separator(155, -62 + 23);

  auto watch = d->add_group("watch_group", "front");
  // The size comes from the general phrase even when the currency has its own text.
  LangText size_entry = lang_text("intf_video_to_win");
  auto offer = d->add_text(watch.get(), offer_text(currency), 0, -14, size_entry.size.value_or(st.font_text), st.color_teal,
                           "offer_text");
  fit_width(*offer, 200);
  auto row = pd::new_group(watch.get());
  row->name = "reward_row";
  row->y = 11;
  auto icon = pd::new_image(row.get(), std::string(kFolder) + "ui_mg_big_" + currency + ".png", 20, 20);
  auto amount = d->add_text(row.get(), whole_text(reward_amount), 0, 0, st.font_amount, st.color_brown, "amount_text");
  // Centres icon, gap and number as one row. For a number 35 wide the total is 60: the icon's
  // centre is at -20, the number's at 12.5, and the row runs from -30 to 30.
  const float total = 20 + 5 + amount->width();
  icon->x = -total / 2 + 10;
  amount->x = -total / 2 + 25 + amount->width() / 2;

  std::weak_ptr<FrameDialog> weak = d;
  // The HUD's own video button, its label "intf_video_button1"; a release on
  // it is the dialog's "video" action while the dialog takes touches.
  auto video = new_video_button(
      [weak](const pd::TouchEvent& e) {
        auto self = weak.lock();
        if (!self || self->is_touch || !self->action) return;
        self->action(e, self->items->count("video_button") ? self->items->at("video_button") : nullptr, "video");
      },
      1);
  video->y = 50;
  d->front()->insert(video);
  (*d->items)["video_button"] = video;
  auto wait = d->add_text(d->front().get(), wrap_text(get_text("intf_video_wait"), st.font_text, 190), 0, 10,
                          st.font_text, st.color_teal, "wait_text");
  // Hidden until a state asks for it, as are the two texts below.
  wait->isVisible = false;
  auto thanks = d->add_text(d->front().get(), get_text("intf_video_thanks"), 0, 45, st.font_title, st.color_amber,
                            "thanks_text");
  fit_width(*thanks, 200);
  thanks->isVisible = false;
  auto error = d->add_text(d->front().get(), wrap_text(get_text("intf_video_check"), st.font_text, 190), 0, 35,
                           st.font_text, st.color_teal, "error_text");
  error->isVisible = false;
  d->add_exit_button();

  // The state is recorded before the parts change. A state without a branch here, such as
  // "skipped", leaves the picture as it is but still reaches the closing log.
  d->change_state = [weak](const std::string& state) {
    auto self = weak.lock();
    if (!self || !self->items) {
      debug("new_watch_video_dialog bad object: " + state);
      return;
    }
    self->fields["video_state"] = state;
    auto& it = *self->items;
    auto box = self->box();
    if (state == "wait") {
      visible(*self, "watch_group", false);
      visible(*self, "video_button", false);
      visible(*self, "wait_text", true);
    } else if (state == "thanks") {
      visible(*self, "wait_text", false);
      visible(*self, "video_button", false);
      visible(*self, "error_text", false);
      visible(*self, "watch_group", true);
      // The reward row is used again as the prize: it moves down under the thank-you text, and its
      // phrase changes from the offer to what was won.
      self->groups->at("watch_group")->y = 50;
      if (auto t = std::dynamic_pointer_cast<bm::BitmapText>(it.at("offer_text"))) t->set_text(get_text("intf_you_won"));
      if (auto t = it.at("thanks_text")) t->y = 0;
      visible(*self, "thanks_text", true);
      // Changes how a touch on the box is classed. This is done in the two end states and not in
      // "wait", while the video's outcome is still open.
      if (box) box->fields["type"] = "bg";
    } else if (state == "error") {
      visible(*self, "watch_group", false);
      visible(*self, "video_button", false);
      visible(*self, "wait_text", false);
      // The thank-you text doubles as the error headline. Its scale goes back to 1 first, because
      // the fitting done for the earlier text may have shrunk it.
      if (auto t = std::dynamic_pointer_cast<bm::BitmapText>(it.at("thanks_text"))) {
        t->set_text(get_text("intf_video_again"));
        t->x = 0;
        t->y = -10;
        t->xScale = t->yScale = 1;
        fit_width(*t, 200);
        t->isVisible = true;
      }
      visible(*self, "error_text", true);
      if (box) box->fields["type"] = "bg";
    }
  };
  auto& mod = module();
  // The module has one slot for this function, so the dialog built last receives the video's
  // outcome. The reward is handed out before the dialog is looked up, so it does not depend on the
  // dialog still being there.
  mod.change_video_dialog_state = [weak, callback](const std::string& state) {
    if (state == "thanks" && callback) callback("give_reward");
    if (auto self = weak.lock(); self && self->change_state) self->change_state(state);
    else debug("new_watch_video_dialog bad object: " + state);
  };
  d->on_close = [callback] {
    if (callback) callback("exit");
  };
  d->on_exit = [weak, callback] {
    if (callback) callback("exit");
    if (auto self = weak.lock()) self->close();
  };
  // Other touch types are ignored here. The callback gets an object with an action and the reload
  // flag, not the plain string used for "give_reward" and "exit", so an opener has to accept both
  // forms.
  d->action = [weak, callback, video_name](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "video") return;
    lib_ads::show_video(video_name);
    platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
    // The attempt counts as failed until "give_reward" follows; reload asks the caller to refresh its offer.
    if (callback) callback(Json{{"action", "error"}, {"reload", true}});
    if (self->change_state) self->change_state("wait");
  };
  // The outcome is logged for a positive amount, a named video and one of these two currencies;
  // another offer closes without a record.
  const bool logged = reward_amount > 0 && !video_name.empty() && (currency == "coins" || currency == "diamonds");
  // Clearing the module's function keeps a late video result from reaching a dialog that is gone.
  // The last state then names the outcome: "wait" means it closed before a result, and no state at
  // all, when the video was never pressed, gives "close".
  lib_object::extend_on_destroy(*d, [logged, currency](lib_object::DisplayObject& self) {
    module().change_video_dialog_state = nullptr;
    if (!logged) return;
    const std::string state = self.fields.value("video_state", "");
    const std::string clicked = state == "error"     ? "error - no fill"
                                : state == "wait"    ? "waiting for video"
                                : state == "skipped" ? "video skipped"
                                : state == "thanks"  ? "video watched"
                                                     : "close";
    utils::logEvent(currency == "coins" ? "rewarded_video_coins" : "rewarded_video_gift",
                    {{"log_video_dialog_event_clicked", clicked}});
  });
  d->open(true);
  return d;
}

// --- the video-or-coins offer ------------------------------------------------------

namespace {

// No session, or a session without the flag, counts as videos switched off.
bool session_videos() {
  const Json& s = globals().session;
  return s.is_object() && s.value("show_video", false) == true;
}

// Cuts the fraction off, so 2.9 gives 2. A missing key, a value of another type or a non-object
// gives the fallback.
int whole(const Json& j, const char* key, int otherwise = 0) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? static_cast<int>(j[key].get<double>()) : otherwise;
}
using platform::text::text_of;

// A food's id is its place in the food list, counted from 1; its `name_index` only picks its name,
// and for some potions the two differ.
const Json& food_def_of(int id) {
  // An id out of range or an entry that is not an object gives a shared null value, so the
  // returned reference stays valid and callers test it with is_object. Id 1 is the entry at index
  // 0.
  static const Json none;
  const Json& defs = state_defs::table("items_def_food");
  if (!defs.is_array() || id < 1 || id > static_cast<int>(defs.size())) return none;
  const Json& d = defs[static_cast<std::size_t>(id - 1)];
  return d.is_object() ? d : none;
}

// A price tag ("big") of the offer; its right edge is the tag's origin.
PriceTagPtr add_tag(FrameDialog& d, const std::string& key, DialogCallback callback, const Json& price,
                    const std::string& currency, float min_width) {
  // A press goes straight to the opener's callback, and the dialog stays open unless the opener
  // closes it. The key serves both as the tag's name and as its place among the dialog's items.
  auto tag = new_price([callback](const Json& event, const NodePtr&) {
    if (callback) callback(event);
    return true;
  }, PriceOptions{"big"});
  tag->name = key;
  PriceValue v;
  v.price = price;
  v.currency = currency;
  v.min_width = min_width;
  tag->set_value(v);
  tag->fields["currency"] = currency;
  d.front()->insert(tag);
  (*d.items)[key] = tag;
  return tag;
}

// A missing tag is 0 wide, which lets place_tags treat one tag and two alike.
float tag_width(const NodePtr& tag) { return tag ? tag->content_bounds().width() : 0; }

// Places the tags in one row centred at y: the video tag left, the price right.
void place_tags(const PriceTagPtr& video, const PriceTagPtr& price, float y) {
  // The gap counts only when both tags are there. With a video tag 60 wide and a price 50 wide the
  // total is 122: the video's right edge goes to -1, the price's to 61, and the row spans -61 to
  // 61.
  const float gap = 12;
  const float wv = tag_width(video), wp = tag_width(price);
  const float total = wv + wp + (video && price ? gap : 0);
  float left = -total / 2;
  if (video) {
    video->x = left + wv;
    video->y = y;
    left += wv + gap;
  }
  if (price) {
    price->x = left + wp;
    price->y = y;
  }
}

// Sends the close record of an offer at once, as it was shown.
void log_close(const std::string& event, bool video_shown, const std::string& video, const std::string& location) {
  // An empty event leaves the one already in the log, whereas the video flag is overwritten each
  // time.
  auto& o = offer_log();
  if (!event.empty()) o.log_video_dialog_event = event;
  o.log_video_dialog_video = video_shown;
  log_video_dialog("close", video, location);
}

}  // namespace

// Returns the title, the description and the log event, in that order. A special potion gets the
// doctor texts whatever the kind, so this test must stay first. For the hospital tools and the
// vending machine the title speaks of a video when one is ready and of buying otherwise. An
// unknown kind has an empty event.
OfferTexts offer_texts(const std::string& kind, const Json& def, bool video_ready) {
  if (kind == "sick_potion" || text_of(def, "type") == "potion_special")
    return {"intf_drink_potion", "intf_visit_doctor", "rewarded_video_sick_potion"};
  if (kind == "instant_sleep") return {"intf_drink_potion", "intf_skip_sleep", "rewarded_video_skip_sleep"};
  if (kind == "skip_heal") return {"intf_cant_play_sick", "intf_drink_healing", "rewarded_video_too_tired"};
  if (kind == "skip_sleep") return {"intf_cant_play", "intf_skip_sleep", "rewarded_video_too_tired"};
  if (kind == "friend_heal") return {"intf_cant_visit_sick", "intf_drink_healing", "rewarded_video_too_tired"};
  if (kind == "friend_sleep") return {"intf_cant_visit", "intf_skip_sleep", "rewarded_video_too_tired"};
  const std::string buy = video_ready ? "intf_video_watch" : "shop_buy_now";
  if (kind == "hospital_spray") return {buy, "use_hospital_spray_info", "rewarded_video_hospital_tool"};
  if (kind == "hospital_pill") return {buy, "use_hospital_pill_info", "rewarded_video_hospital_tool"};
  if (kind == "vending_machine") return {buy, "use_vending_coins", "rewarded_video_vending_machine"};
  return {"intf_cant_play", "intf_skip_sleep", ""};
}

FrameDialogPtr new_video_or_coins_dialog(MainInterface* hud, DialogCallback pay_callback, const std::string& kind,
                                         const std::string& video_arg, const std::string& location, const Json& def) {
  const std::string video = video_arg.empty() ? "minigame_game_over_video" : video_arg;
  const bool videos_on = session_videos();
  // Asked once and kept, so the title, the video tag and the logged reason rest on the same
  // answer.
  const lib_ads::VideoAnswer ready = lib_ads::is_video_ready(video);
  const OfferTexts texts = offer_texts(kind, def, videos_on && ready.ready);
  const auto& st = dialog_style();
  const std::string title = get_text(texts.title);
  float box_w = 235;
  {
    // The frame needs its width before it is built, so the title is measured on a text made just
    // for that. A title 240 wide gives 235 + 60 = 295; up to 206 the box stays at 235.
    bm::BitmapText probe(title, display_host::font_name(), st.font_title);
    if (probe.width() > 206) box_w += probe.width() / 4;
  }
  FrameOptions o;
  o.width = box_w;
  o.height = 206;
  o.offer_style = true;
  auto d = new_frame_dialog(o, hud);
  d->name = "video_or_coins_dialog";
  const float top = -103;
  // Mended: a long title ran under the close button in the corner; it shrinks to keep clear.
  fit_width(*d->add_text(d->front().get(), title, 0, top + 24, st.font_title, st.color_teal, "title_text"), box_w - 70);
  d->add_separator(165, top + 24 + 23);

  // The picture.
  const bool potion = def.is_object() && def.contains("potion_id") && def["potion_id"].is_number();
  // A numeric potion_id is what makes this a potion offer; the id is used for the stock, the icon
  // and the badge.
  const int potion_id = potion ? whole(def, "potion_id") : 0;
  NodePtr image;
  if (potion && !text_of(def, "img").empty())
    image = pd::new_image(d->front().get(), std::string(kPotionsFolder) + text_of(def, "img") + ".png", 72, 65);
  else if (!text_of(def, "image").empty())
    // Mended: a picture given without its size is drawn at 60 x 60, so a large file cannot overflow the box.
    image = pd::new_image(d->front().get(), text_of(def, "image"), static_cast<float>(whole(def, "width", 60)),
                          static_cast<float>(whole(def, "height", 60)));
  if (image) {
    // An offer with neither kind of picture has no image, which is why the steps below test it.
    image->name = "offer_image";
    image->x = 8;
    image->y = -14;
    (*d->items)["offer_image"] = image;
  }
  auto desc = d->add_text(d->front().get(), wrap_text(get_text(texts.description), st.font_text, box_w - 30), 0, 38,
                          st.font_text, st.color_teal, "description");
  (void)desc;

  // The price tag: an owned potion first.
  const bool owned_potion = potion && lib_stats::get_food_qty(potion_id) >= 1;
  // A potion in stock replaces the money price: the tag reads 1 with a currency such as
  // "potion_12", which tells the opener to take a potion and not coins.
  PriceTagPtr price;
  if (owned_potion) {
    const std::string cur = "potion_" + std::to_string(potion_id);
    // The small flask stands for an owned potion on both tag sizes, registered the first time it is needed.
    auto& icons = currency_icons_def();
    // The icon table is shared by the price tags, so an entry made here serves later offers of the
    // same potion too.
    if (!icons.count(cur)) {
      const CurrencyIcon flask{std::string(kFolder) + "potion_popup.png", 12.6f, 15.3f, std::nullopt};
      icons[cur] = flask;
      icons[cur + "_xl"] = flask;
    }
    price = add_tag(*d, "price_tag", pay_callback, " 1 ", cur, 30);
    if (image) image->y -= 5;
  } else {
    // Mended: an offer that names no currency is priced in coins, so its tag has an icon and the opener can charge it.
    const std::string cur = text_of(def, "currency").empty() ? "coins" : text_of(def, "currency");
    price = add_tag(*d, "price_tag", pay_callback, " " + std::to_string(whole(def, "price")) + " ", cur, 30);
  }

  // The video tag, by its four gates.
  auto& log = offer_log();
  // The log is shared, so an earlier offer's reason is wiped first. Then the first gate that fails
  // decides: a potion in stock, videos off for the session, the level, and the video not being
  // ready. With videos off the reason stays null.
  log.video_not_ready_reason = nullptr;
  PriceTagPtr video_tag;
  if (owned_potion) {
    log.video_not_ready_reason = "potion_in_stock";
  } else if (videos_on) {
    if (!is_rewarded_video_level_enabled(std::string("potions_level"), kind))
      log.video_not_ready_reason = "disabled by level";
    else if (!ready.ready)
      log.video_not_ready_reason = ready.reason;
    else {
      video_tag = add_tag(*d, "video_tag", pay_callback, "", "video", 30);
      // The tag carries the video's name, so whoever handles the press can start the same video
      // whose readiness was checked here.
      video_tag->fields["video_name"] = video;
    }
  }
  place_tags(video_tag, price, 76);

  // Shown for a potion that has to be bought or earned: a factor of 3 puts a 3 at the picture's
  // lower right. One taken from stock is a single potion, so it has no badge.
  if (potion && !owned_potion) {
    const int factor = lib_stats::get_potions_amount_factor({{"location", "popup"}, {"potion_def", food_def_of(potion_id)}});
    if (factor > 1 && image) {
      CircleCountParams cp;
      cp.number = factor;
      auto badge = new_circle_count(cp);
      badge->name = "amount_badge";
      badge->x = image->x + 30;
      badge->y = image->y + 25;
      d->front()->insert(badge);
      (*d->items)["amount_badge"] = badge;
    }
  }
  d->add_exit_button();

  const std::string event = texts.event;
  // The closing functions below copy this flag and the event, so they do not have to hold the tag
  // or read a dialog that is already gone.
  const bool shown = video_tag != nullptr;
  std::weak_ptr<FrameDialog> weak = d;
  // A finger put on the box and lifted over the dim leaves the offer open. The tags report their own releases.
  d->act_where_touch_began();
  // Mended: logged once the dialog is gone, not as the press starts, so the record its
  // destruction leaves is the one sent and none stays pending.
  d->on_exit = [weak, event, shown, video, location] {
    if (auto self = weak.lock()) self->close();
    log_close(event, shown, video, location);
  };
  // Runs however the dialog goes, so an offer left through a tag still leaves its event and flag
  // in the shared log for the next record. An offer without an event clears the older one, which
  // would otherwise be taken for its own.
  lib_object::extend_on_destroy(*d, [event, shown](lib_object::DisplayObject&) {
    auto& o = offer_log();
    if (!event.empty()) o.log_video_dialog_event = event;
    else o.log_video_dialog_event.reset();
    o.log_video_dialog_video = shown;
  });
  d->open(true);
  return d;
}

// --- the reward-for-video dialog ----------------------------------------------------------

FrameDialogPtr new_reward_for_video_dialog(MainInterface* hud, DialogCallback callback, const Json& params) {
  // The parameters give the dialog type, the food's id, the amount and whether the food lies on
  // the table. There is no price here: the video is the one way to get the item.
  const auto& st = dialog_style();
  const std::string type = text_of(params, "dialog_type");
  const bool potions = type == "rewarded_potions";
  const std::string title = get_text("intf_video_watch");
  float box_w = 235;
  {
    bm::BitmapText probe(title, display_host::font_name(), st.font_title);
    // The title may take the box's plain width here; past that the box grows by a quarter of the
    // title, so 240 gives 295.
    if (probe.width() > 235) box_w += probe.width() / 4;
  }
  FrameOptions o;
  o.width = box_w;
  o.height = 210;
  o.offer_style = true;
  auto d = new_frame_dialog(o, hud);
  d->name = "reward_for_video_dialog";
  const float top = -105;
  d->add_text(d->front().get(), title, 0, top + 24, st.font_title, st.color_teal, "title_text");
  // The rest hangs on this height: the line is at -58, the picture at -18, the info text at 24 and
  // the tag at 77. Moving one moves those below it.
  const float line_y = top + 24 + 23;
  d->add_separator(165, line_y);
  // An unknown id is logged and the dialog opens without a picture, but the video can still be
  // watched.
  const Json& food = food_def_of(whole(params, "item_id"));
  const float image_y = line_y + 40;
  if (food.is_object()) {
    NodePtr image;
    if (potions) {
      image = pd::new_image(d->front().get(), std::string(kPotionsFolder) + text_of(food, "img") + ".png", 72, 65);
      image->x = text_of(food, "type") == "potion_big" ? 5 : 9;
    } else {
      image = pd::new_image(d->front().get(), std::string(kFoodFolder) + text_of(food, "img") + ".png", 84, 76);
    }
    image->name = "item_image";
    image->y = image_y;
    (*d->items)["item_image"] = image;
    // The amount may come as a number or as text, so "3" and 3 both give 3. Text that does not
    // start with a number gives 0, and with 1 or less there is no badge.
    int amount = 1;
    if (params.contains("amount") && params["amount"].is_number()) amount = static_cast<int>(params["amount"].get<double>());
    else if (params.contains("amount") && params["amount"].is_string()) amount = std::atoi(params["amount"].get<std::string>().c_str());
    if (potions && amount > 1) {
      CircleCountParams cp;
      cp.number = amount;
      auto badge = new_circle_count(cp);
      badge->name = "amount_badge";
      badge->x = image->x + 30;
      badge->y = image_y + 25;
      d->front()->insert(badge);
      (*d->items)["amount_badge"] = badge;
    }
  } else {
    debug("reward for video: no food " + params.value("item_id", Json()).dump());
  }
  d->add_text(d->front().get(), get_text("intf_video_button3"), 0, image_y + 42, st.font_text, st.color_teal, "info_text");
  auto tag = add_tag(*d, "video_tag", callback, "", "video", 40);
  // Tells the opener's callback which button was pressed.
  tag->fields["button_name"] = "start_video";
  place_tags(tag, nullptr, image_y + 42 + 53);
  d->add_exit_button();

  // The dialog type is tested first, so potions are logged as from the shop even when the table
  // flag is set.
  const std::string event = potions ? "rewarded_video_potion_shop"
                            : params.value("is_on_table", false) == true ? "rewarded_video_food_table"
                                                                          : "rewarded_video_food_shop";
  // The video tag is built on every path here, so the log gets "always" where the other offer
  // stores true or false.
  auto remember = [event] {
    auto& o = offer_log();
    o.log_video_dialog_event = event;
    o.log_video_dialog_video = "always";
  };
  // The opener gets the closing touch itself, marked as the exit. A touch
  // counts only on the object it began on.
  auto closing_touch = std::make_shared<Json>(Json::object());
  d->act_where_touch_began();
  // Wraps the handler already in place and passes every touch on to it, so this has to come after
  // act_where_touch_began. Put before it, the wrapper would not be sure to hold the handler that
  // the dialog ends up with.
  d->raw_touch = [closing_touch, focus = d->raw_touch](const pd::TouchEvent& e, const NodePtr& target) {
    if (e.phase == "ended") *closing_touch = price_event(e, target);
    return focus(e, target);
  };
  std::weak_ptr<FrameDialog> weak = d;
  d->on_exit = [weak, callback, remember, closing_touch] {
    // The opener hears of the exit after the close, so it may open another dialog at once. The log
    // is filled again after the callback, because the callback may have changed the shared record.
    // Without a released touch the event holds just the "exit" action.
    if (auto self = weak.lock()) self->close();
    Json event = *closing_touch;
    event["action"] = "exit";
    if (callback) callback(event);
    remember();
    log_video_dialog("close", nullptr, "");
  };
  // Covers the ways out that do not pass through the exit, such as the opener closing the dialog
  // after a press on the tag.
  lib_object::extend_on_destroy(*d, [remember](lib_object::DisplayObject&) { remember(); });
  d->open(true);
  return d;
}

void register_offer_dialogs() {
  register_dialog("new_video_or_coins_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    const Json& v = a.args;
    // A string that is missing or of another type becomes empty, and an empty video name then
    // falls back to the default in the dialog. The arguments are read from index 1 on.
    auto at = [&v](std::size_t i) { return v.is_array() && v.size() > i && v[i].is_string() ? v[i].get<std::string>() : ""; };
    return new_video_or_coins_dialog(a.hud, a.callback, at(1), at(2), at(3),
                                     v.is_array() && v.size() > 4 ? v[4] : Json());
  });
  register_dialog("new_reward_for_video_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    return new_reward_for_video_dialog(a.hud, a.callback,
                                       a.args.is_array() && a.args.size() > 1 ? a.args[1] : Json::object());
  });
  register_dialog("new_watch_video_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    const Json& args = a.args;
    // Without usable arguments the amount is 0, the video name empty and the currency coins; such
    // a dialog opens but logs no outcome.
    const double amount = args.is_array() && args.size() > 1 && args[1].is_number() ? args[1].get<double>() : 0;
    const std::string video = args.is_array() && args.size() > 2 && args[2].is_string() ? args[2].get<std::string>() : "";
    const std::string currency =
        args.is_array() && args.size() > 3 && args[3].is_string() ? args[3].get<std::string>() : "coins";
    return new_watch_video_dialog(a.hud, a.callback, amount, video, currency);
  });
}

}  // namespace home_lib_interface
