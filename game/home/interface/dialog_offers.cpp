#include "game/home/interface/dialog_offers.hpp"

#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/toggle_button.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

std::string num(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

// A button of the video offers: its picture and label; `index` picks the
// label "intf_video_button" + index.
std::shared_ptr<ToggleButton> add_video_button(FrameDialog& d, const std::string& key, const std::string& type,
                                               const std::string& label, float w, float h, float x, float y) {
  auto b = d.add_button(key, type, std::string(kVideosFolder) + "ui_video_button.png",
                        std::string(kVideosFolder) + "ui_video_button_touch.png", w, h, x, y);
  auto icon = pd::new_image(b.get(), std::string(kVideosFolder) + "video.png", 24, 18.4f);
  icon->x = -w / 2 + 20;
  auto t = bm::new_bitmap_text(b.get(), label, 10, -1, display_host::font_name(), dialog_style().font_text);
  t->name = key + "_text";
  tint_rgb(*t, {255, 255, 255});
  fit_width(*t, w - 50);
  return b;
}

// Hides or shows, keeping the frame's elements as they are.
void visible(FrameDialog& d, const char* key, bool on) {
  if (d.items->count(key)) d.items->at(key)->isVisible = on;
  if (d.groups && d.groups->count(key)) d.groups->at(key)->isVisible = on;
}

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
  FrameOptions o;
  o.width = 225;
  o.height = 172.5f;
  auto d = new_frame_dialog(o, hud);
  d->name = "watch_video_dialog";
  const auto& st = dialog_style();
  d->add_title("intf_video_watch", -62);
  d->add_separator(155, -62 + 23);

  auto watch = d->add_group("watch_group", "front");
  LangText size_entry = lang_text("intf_video_to_win");
  auto offer = d->add_text(watch.get(), offer_text(currency), 0, -14, size_entry.size.value_or(st.font_text), st.color_teal,
                           "offer_text");
  fit_width(*offer, 200);
  auto row = pd::new_group(watch.get());
  row->name = "reward_row";
  row->y = 11;
  auto icon = pd::new_image(row.get(), std::string(kFolder) + "ui_mg_big_" + currency + ".png", 20, 20);
  auto amount = d->add_text(row.get(), num(reward_amount), 0, 0, st.font_amount, st.color_brown, "amount_text");
  const float total = 20 + 5 + amount->width();
  icon->x = -total / 2 + 10;
  amount->x = -total / 2 + 25 + amount->width() / 2;

  add_video_button(*d, "video_button", "video", get_text("intf_video_button1"), 140, 32, 0, 50);
  auto wait = d->add_text(d->front().get(), wrap_text(get_text("intf_video_wait"), st.font_text, 190), 0, 10,
                          st.font_text, st.color_teal, "wait_text");
  wait->isVisible = false;
  auto thanks = d->add_text(d->front().get(), get_text("intf_video_thanks"), 0, 45, st.font_title, st.color_amber,
                            "thanks_text");
  thanks->isVisible = false;
  auto error = d->add_text(d->front().get(), wrap_text(get_text("intf_video_check"), st.font_text, 190), 0, 35,
                           st.font_text, st.color_teal, "error_text");
  error->isVisible = false;
  d->add_exit_button();

  std::weak_ptr<FrameDialog> weak = d;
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
      self->groups->at("watch_group")->y = 50;
      if (auto t = std::dynamic_pointer_cast<bm::BitmapText>(it.at("offer_text"))) t->set_text(get_text("intf_you_won"));
      if (auto t = it.at("thanks_text")) t->y = 0;
      visible(*self, "thanks_text", true);
      if (box) box->fields["type"] = "bg";
    } else if (state == "error") {
      visible(*self, "watch_group", false);
      visible(*self, "video_button", false);
      visible(*self, "wait_text", false);
      if (auto t = std::dynamic_pointer_cast<bm::BitmapText>(it.at("thanks_text"))) {
        t->set_text(get_text("intf_video_again"));
        t->x = 0;
        t->y = -10;
        fit_width(*t, 200);
        t->isVisible = true;
      }
      visible(*self, "error_text", true);
      if (box) box->fields["type"] = "bg";
    }
  };
  auto& mod = module();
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
  d->action = [weak, callback, video_name](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "video") return;
    lib_ads::show_video(video_name);
    platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
    if (callback) callback("error");
    if (self->change_state) self->change_state("wait");
  };
  const bool logged = reward_amount > 0 && !video_name.empty() && (currency == "coins" || currency == "diamonds");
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

void register_offer_dialogs() {
  register_dialog("new_watch_video_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    const Json& args = a.args;
    const double amount = args.is_array() && args.size() > 1 && args[1].is_number() ? args[1].get<double>() : 0;
    const std::string video = args.is_array() && args.size() > 2 && args[2].is_string() ? args[2].get<std::string>() : "";
    const std::string currency =
        args.is_array() && args.size() > 3 && args[3].is_string() ? args[3].get<std::string>() : "coins";
    return new_watch_video_dialog(a.hud, a.callback, amount, video, currency);
  });
}

}  // namespace home_lib_interface
