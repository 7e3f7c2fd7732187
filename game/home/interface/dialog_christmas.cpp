/*
 * Sells the tree pack for diamonds in one dialog; the other stores the tree in the living room's
 * bookshelf slot as it opens. Both start from a FrameDialog, hang their own touch rule and
 * handlers on it and call open last. The purchase is settled inside the action handler: balance
 * check, charge, ownership, callback, close. The specials popup leaves the visible change of the
 * room to its destroy handler, which reads the stored variant back.
 */
#include "game/home/interface/dialog_christmas.hpp"

#include <cmath>
#include <cstdlib>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;
namespace scene = platform::scene;

namespace {

// The bookshelf variant that new_specials_dialog stores on opening, and the fallback if nothing is
// stored when it goes away.
constexpr int kTreeVariant = 11;

using kit::play;

// A touch on the dim image (or a box of type "bg") counts only when it also began there.
void bg_only_when_begun_there(FrameDialog& d) {
  // The handler outlives this call, so the starting node sits in shared state. It is held weakly
  // so that a node removed in mid-touch is not kept alive.
  auto began = std::make_shared<std::weak_ptr<pd::Node>>();
  d.raw_touch = [began](const pd::TouchEvent& e, const NodePtr& target) {
    const bool bg = target && target->fields.value("type", "") == "bg";
    if (e.phase == "began") *began = target;
    // True swallows the release: a finger put down on the buy button and lifted over the dim image
    // does nothing.
    if (e.phase == "ended" && bg && began->lock() != target) return true;
    return false;
  };
}

}  // namespace

// A factor of 0.5 gives 20 and 0.51 gives 20.4, so 21; 0 makes the pack free. The tiny amount
// subtracted before rounding keeps a floating-point error just above a whole number from costing
// one more diamond.
int christmas_tree_price(const Json& factor) {
  double f = 1;
  if (factor.is_number()) {
    f = factor.get<double>();
  } else if (factor.is_string()) {
    const std::string s = factor.get<std::string>();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole string must be a finite number: "0.5" is taken, while "0.5x" or "inf" leaves the
    // factor at 1.
    if (end && end != s.c_str() && *end == '\0' && std::isfinite(v)) f = v;
  }
  // Mended: a negative factor counts as 1: its price would pay the player
  // diamonds for the pack.
  if (!(f >= 0) || !std::isfinite(f)) f = 1;
  // Mended: a fractional price is rounded up to whole diamonds, the only
  // amounts the tag shows and the diamond bar holds.
  return static_cast<int>(std::ceil(40 * f - 1e-9));
}

FrameDialogPtr new_tree_unlock_dialog(MainInterface* hud, DialogCallback on_unlocked) {
  const auto& st = dialog_style();
  FrameOptions o;
  o.width = 235;
  o.height = 215;
  o.offer_style = true;
  auto d = new_frame_dialog(o, hud);
  d->name = "tree_unlock_dialog";
  // Half the height of 215, negated: the front group's origin is the middle of the box.
  const float top = -107.5f;
  d->add_text(d->front().get(), get_text("xmas_title"), 0, top + 24, st.font_title, st.color_teal, "title_text");
  d->add_separator(165, top + 47);
  auto pack = pd::new_image(d->front().get(), std::string(kChristmasFolder) + "chr_tree_pack.png", 68, 75);
  pack->x = -62;
  pack->y = 0;
  LangText unlock = lang_text("xmas_unlock");
  const float size = unlock.size.value_or(13.5f);
  auto t = d->add_text(d->front().get(), wrap_text(unlock.text, size, 110), 40, 0, size, st.color_teal, "unlock_text");
  t->set_align("left");
  const int price = christmas_tree_price(setting("christmas_price_factor"));
  // The dialog owns its action handler, so a strong pointer captured there would keep the dialog
  // alive for good.
  std::weak_ptr<FrameDialog> weak = d;
  d->add_price_tag(price, 75);
  d->add_exit_button();
  bg_only_when_begun_there(*d);
  d->action = [weak, hud, price, on_unlocked](const pd::TouchEvent&, const NodePtr&, const std::string& type) {
    auto self = weak.lock();
    if (!self || type != "buy") return;
    self->is_touch = true;
    const Json have = lib_stats::get_stats_data("diamonds", true);
    // A free pack skips the balance check, so it unlocks even when no balance can be read.
    // Otherwise a balance that is not a number counts as too little.
    if (price == 0 || (have.is_number() && have.get<double>() >= price)) {
      if (price > 0) {
        lib_stats::inc_stats_data("diamonds", -price, true, "furniture", false, "christmas pack");
        lib_stats::currency_to_xp(price, "diamonds");
      }
      // Ownership is saved before the callback runs, so the callback can already rely on it.
      lib_stats::save_owned_item("special", "christmas_tree", 1);
      if (on_unlocked) on_unlocked(true);
      play("shop_coins");
      self->close();
      return;
    }
    play("button_sound");
    // The dialog stays open when the diamonds fall short, so the touch lock is lifted to let the
    // player try again.
    self->is_touch = false;
    if (hud)
      hud->show_buy_more_dialog(true, "diamonds",
                                {{"amount_needed", price}, {"category", "furniture"}, {"item_name", "christmas pack"}});
  };
  d->open(true);
  return d;
}

FrameDialogPtr new_specials_dialog(MainInterface* hud) {
  play("popup_christmas");
  // Stored at once rather than on close, so the tree is kept however the popup ends.
  lib_stats::set_room_data("livingroom", "bookshelf", kTreeVariant);
  const auto& st = dialog_style();
  const ScreenMetrics s = screen();
  FrameOptions o;
  o.width = 258.5f;
  o.height = 258.5f;
  o.offer_style = true;
  o.front_dy = 10;
  auto d = new_frame_dialog(o, hud);
  d->name = "specials_dialog";
  auto banner = pd::new_image(d->back().get(), std::string(kChristmasFolder) + "chr_banner_holy_berry.png", 578, 48);
  banner->anchorY = 0;
  banner->x = s.CX;
  banner->y = s.T - 15;
  // Marks the box as background too, so the touch rule set below covers it as well as the dim
  // image.
  if (auto box = d->box()) box->fields["type"] = "bg";
  const float top = -129.25f;
  d->add_text(d->front().get(), get_text("xmas_theme"), 0, top + 24, st.font_title, st.color_teal, "title_text");
  d->add_separator(185, top + 47);
  auto art = pd::new_image(d->front().get(), std::string(kChristmasFolder) + "chr_banner_illustration.png", 247, 140);
  art->y = top + 47 + 75;
  LangText check = lang_text("xmas_check_store");
  d->add_text(d->front().get(), check.text, 0, top + 47 + 155, check.size.value_or(15), st.color_amber, "check_text");
  auto items = d->add_text(d->front().get(), wrap_text(get_text("xmas_store_items"), st.font_text, 220), 0,
                           top + 47 + 180, st.font_text, st.color_teal, "store_items_text");
  items->set_align("left");
  d->add_exit_button();
  bg_only_when_begun_there(*d);
  // Tied to destruction, so these steps follow whichever way the popup was closed.
  lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject&) {
    if (scene::current_name() == "home_livingroom")
      if (auto* sc = scene::current(); sc && sc->has_function("set_slot")) {
        // Read again because the slot may have been changed while the popup was up; the scene then
        // shows what is stored.
        const Json stored = lib_stats::get_room_data("livingroom", "bookshelf");
        sc->call("set_slot", {{"slot", "bookshelf"}, {"id", stored.is_null() ? Json(kTreeVariant) : stored}});
      }
    if (lib_banners_logic::loaded()) {
      // Cleared before the banner check, which therefore runs with the popup already counted as
      // gone.
      home_lib_interface::flags().special_dialog_shown = false;
      lib_banners_logic::check_show_banner("special_popup", "close");
    }
    platform::input::bus().dispatch("on_continue_event", Json::object());
  });
  d->open(true);
  return d;
}

// Has to run before either dialog is requested by name. The unlock dialog takes its callback from
// the arguments; the specials popup uses just the hud.
void register_christmas_dialogs() {
  register_dialog("new_tree_unlock_dialog",
                  [](const DialogArgs& a) -> HudDialogPtr { return new_tree_unlock_dialog(a.hud, a.callback); });
  register_dialog("new_specials_dialog", [](const DialogArgs& a) -> HudDialogPtr { return new_specials_dialog(a.hud); });
}

}  // namespace home_lib_interface
