/*
 * Builds the daily gift: picks the foods, hides their pictures with coins and diamonds in a box,
 * and pays everything out when the player collects. The picked ids are fixed at opening and shared
 * by the pictures and the payout. A lid hint repeats until collect runs, from the button, the exit
 * or the background; the "collecting" field lets that happen once per dialog. collect credits
 * first and then drives the show by timers: open, burst, flight to the corner, close. The nodes
 * travel between these steps in one shared Gift, while handlers hold the dialog weakly.
 */
#include "game/home/interface/dialog_daily_reward.hpp"

#include <algorithm>
#include <cctype>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/json.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;
using platform::anim::TransitionParams;

namespace {

// One picture's start look in the box and its place after the burst. reward_images fills it with
// positional braces, so the order of the fields must not change without changing those lists.
struct RewardImage {
  std::string file;
  float w, h;
  float start_rotation = 0;
  bool mirrored = false;
  // The target is in the coordinates of the gift's back group, where the images are inserted, not
  // in screen points.
  float tx, ty;
  std::optional<float> t_rotation;  // none: kept
  float scale = 1;                  // the image's own scale
  std::optional<float> t_scale;     // foods grow to it
};

using kit::play;

// A missing key, or a def that is not an object, counts as not set.
bool flag_of(const Json& def, const char* key) { return def.is_object() && def.value(key, false) == true; }
using platform::text::text_of;

// A food's id is its name_index, or else its place counted from 1: the first row without a
// name_index is id 1. choose_gift_foods and food_def both pass the index plus one, so they agree
// on ids.
int food_id(const Json& def, int place) {
  if (def.is_object() && def.contains("name_index") && def["name_index"].is_number_integer())
    return def["name_index"].get<int>();
  return place;
}

// The first row with the id wins. An unknown id gives a null Json, so callers must cope with a def
// that has no fields.
const Json& food_def(int id) {
  // Static because the function returns a reference, which must still be valid after the call.
  static const Json none;
  const Json& defs = state_defs::table("items_def_food");
  if (!defs.is_array()) return none;
  for (std::size_t i = 0; i < defs.size(); ++i)
    if (food_id(defs[i], static_cast<int>(i) + 1) == id) return defs[i];
  return none;
}

// The result holds ten coins, then five diamonds, then up to six foods, so a full gift has 21
// entries. The dialog uses the same index for the node made from each entry.
std::vector<RewardImage> reward_images(const std::vector<int>& foods) {
  const std::string folder = kDailyRewardFolder;
  std::vector<RewardImage> out;
  const float coin_sizes[10] = {11, 20, 11, 20, 11, 20, 11, 16, 11, 20};
  const float coin_targets[10][2] = {{-42, -152}, {-78, -90}, {-83, -69}, {-37, -101}, {-26.6f, -97.6f},
                                     {-12, -35},  {36, -159}, {42, -135}, {33, -95},   {74, -85}};
  for (int i = 0; i < 10; ++i) {
    // The last four coins are mirrored and start turned the other way.
    const bool last_four = i >= 6;
    // Coins start at 45 or -45 degrees and turn upright in flight, except the tenth, which ends at
    // 20.
    out.push_back({folder + "reward2_bigger.png", coin_sizes[i], coin_sizes[i], last_four ? -45.f : 45.f, last_four,
                   coin_targets[i][0], coin_targets[i][1], i == 9 ? 20.f : 0.f});
  }
  const float dia[5][4] = {{20.9f, 22.8f, -30, -125}, {13.2f, 14.4f, -68, -156}, {13.2f, 14.4f, -50, -81},
                           {20.9f, 22.8f, 54, -102},  {13.2f, 14.4f, 15, -39}};
  for (int i = 0; i < 5; ++i) {
    // No target rotation is given, so a diamond keeps its starting angle.
    RewardImage r{folder + "reward1_bigger.png", dia[i][0], dia[i][1], i == 3 ? 10.f : 0.f, i >= 3, dia[i][2],
                  dia[i][3]};
    out.push_back(r);
  }
  // Foods in the gift's order: potion, gift foods, foods.
  const float food_targets[6][3] = {{3, -70, 0}, {-75, -124, -20}, {83, -128, 20}, {0, -124, 0}, {-56, -59, -20},
                                    {52, -60, 20}};
  // Capped at six because that is how many targets the table has; further ids would get no
  // picture.
  for (std::size_t i = 0; i < foods.size() && i < 6; ++i) {
    const Json& def = food_def(foods[i]);
    const std::string img = text_of(def, "img");
    RewardImage r;
    // The place in the list, not the def, selects the folder: place 0 uses the potion folder and
    // stays at half scale.
    if (i == 0) {
      r = {std::string(kPotionsFolder) + img + ".png", 72, 65, 0, false, food_targets[i][0], food_targets[i][1]};
      r.scale = 0.5f;
    } else {
      // The third target value is used as the starting tilt, and the food keeps it throughout.
      r = {std::string(kFoodFolder) + img + ".png", 84, 76, food_targets[i][2], false, food_targets[i][0],
           food_targets[i][1]};
      // A food lies in the box at 84 x 0.3, about 25 points wide, and grows to 63 in flight.
      r.scale = 0.3f;
      r.t_scale = 0.75f;
    }
    out.push_back(r);
  }
  return out;
}

// The gift box's parts, kept by the dialog under these item keys.
struct Gift {
  NodePtr box, back, front, lid, shine;
  std::vector<NodePtr> images;  // in reward_images order
  std::vector<RewardImage> defs;
};

// A null easing leaves the default of TransitionParams in place.
TransitionParams tween(double time, double delay, const char* easing,
                       std::vector<std::pair<std::string, double>> props) {
  TransitionParams p;
  p.time = time;
  p.delay = delay;
  if (easing) p.easing = easing;
  p.props = std::move(props);
  return p;
}

// Chains the hint through completion callbacks: squash the box, spring it back while the lid
// rises, drop the lid, play the closing sound. Each step locks the dialog again, because it may
// have gone in between. The dialog must already be owned by a shared pointer for shared_from_this
// to work.
void hint_loop(FrameDialog& d, const std::shared_ptr<Gift>& g) {
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  d.add_timer(
      "hint",
      3000,
      [weak, g](platform::anim::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->fields.value("collecting", false)) return;
        play("gift_lid_jump");
        const float s = g->box->fields.value("original_scale", 1.25f);
        TransitionParams squash;
        squash.time = 100;
        squash.easing = "outSine";
        // At the usual scale of 1.25 the box goes to 1.375 wide and 1.125 high, then springs back
        // to 1.25.
        squash.props = {{"xScale", s * 1.1}, {"yScale", s * 0.9}};
        squash.on_complete = [weak, g, s](const auto&) {
          auto self2 = weak.lock();
          if (!self2) return;
          TransitionParams back;
          back.time = 1000;
          back.easing = "outElastic";
          back.props = {{"xScale", s}, {"yScale", s}};
          self2->add_transition("hint_box", g->box, back);
          const float lid_y = g->lid->fields.value("original_y_pos", -27.f);
          TransitionParams up;
          up.time = 100;
          up.easing = "outSine";
          // The lid goes from -27 to -57 and back to the stored resting place, so repeated hints
          // do not make it drift.
          up.props = {{"y", lid_y - 30}};
          up.on_complete = [weak, g, lid_y](const auto&) {
            auto self3 = weak.lock();
            if (!self3) return;
            TransitionParams down;
            down.time = 150;
            down.easing = "inSine";
            down.props = {{"y", lid_y}};
            down.on_complete = [weak](const auto&) {
              auto self4 = weak.lock();
              // The lid falls silently when the dialog is hidden or an overlay scene is up.
              if (self4 && self4->isVisible && platform::scene::overlay_name().empty()) play("gift_box_close");
            };
            self3->add_transition("hint_lid", g->lid, down);
          };
          self2->add_transition("hint_lid", g->lid, up);
        };
        self->add_transition("hint_box", g->box, squash);
      },
      0);
}

// Starts the images one after another, 25 ms apart in the shuffled order: with 21 images the first
// waits 25 ms and the last 525. Each moves in x and y with different easings, which bends its
// path, and then bobs in place.
void fly_out(FrameDialog& d, const std::shared_ptr<Gift>& g, const std::vector<std::size_t>& order) {
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    NodePtr img = g->images[i];
    const RewardImage& r = g->defs[i];
    const double delay = 25.0 * static_cast<double>(k + 1);
    const float target_scale = r.t_scale.value_or(r.scale);
    // Named after the image, not its turn in the order, so fly_to_corner addresses the same image
    // under the same transition names.
    const std::string tag = std::to_string(i);
    TransitionParams ty = tween(700, delay, "outBack", {{"y", r.ty}});
    if (r.t_rotation) ty.props.push_back({"rotation", *r.t_rotation});
    std::weak_ptr<pd::Node> weak_img = img;
    ty.on_complete = [weak_img](const auto&) {
      auto n = weak_img.lock();
      if (!n) return;
      ui_effects::BounceXYParams bob;
      bob.name = "timer";
      bob.times = {500, 500};
      bob.offsets_y = {-3, 0};
      // The bob has no end of its own; fly_to_corner stops it.
      bob.loop = true;
      ui_effects::bouncexy(n, std::move(bob));
    };
    d.add_transition("fly_y_" + tag, img, ty);
    d.add_transition("fly_x_" + tag, img, tween(700, delay, "outSine", {{"x", r.tx}}));
    std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
    // The timer waits as long as the two moves do, so the growth starts together with the flight.
    d.add_timer("fly_scale_" + tag, delay, [weak_img, target_scale](platform::anim::TimerEvent&) {
      auto n = weak_img.lock();
      if (!n) return;
      ui_effects::BounceParams b;
      b.name = "transition";
      b.times = {700, 100, 50};
      // A food with target scale 0.75 grows to 0.6, overshoots to 0.7875 and settles at 0.75.
      b.scales = {0.8 * target_scale, 1.05 * target_scale, target_scale};
      // Mirrored images have a negative xScale; without the sign they would flip over as they
      // grow.
      b.flipped = n->xScale < 0 ? -1 : 1;
      ui_effects::bounce(n, std::move(b));
    });
  }
}

// Sends the images to the top right of the screen and shrinks them away on arrival. Started at
// 3100 ms with 21 images, the last one lands at 3100 + 525 + 700 = 4325 ms, so the dialog must
// close later than that for the flight to be seen whole.
void fly_to_corner(FrameDialog& d, const std::shared_ptr<Gift>& g, const std::vector<std::size_t>& order) {
  const ScreenMetrics s = screen();
  // The images live inside the moved and scaled box, so the screen point is converted to the back
  // group's coordinates. This is right only once the box has come to rest.
  const auto corner = g->back->content_to_local(s.R - 50, s.T + 30);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    NodePtr img = g->images[i];
    const double delay = 25.0 * static_cast<double>(k + 1);
    const std::string tag = std::to_string(i);
    // The bob is stopped first: its own moves of y would fight the flight to the corner.
    ui_effects::BounceXYParams stop_bob;
    stop_bob.name = "timer";
    stop_bob.action = "stop";
    ui_effects::bouncexy(img, std::move(stop_bob));
    d.add_transition("fly_x_" + tag, img, tween(700, delay, "outSine", {{"x", corner.x}}));
    d.add_transition("fly_y_" + tag, img, tween(700, delay, "outBack", {{"y", corner.y}}));
    // The shrink fills the last 200 ms of the 700 ms flight, and keeps the sign of xScale so that
    // mirrored images do not turn over.
    d.add_transition("fly_scale_" + tag, img,
                     tween(200, delay + 500, nullptr, {{"xScale", img->xScale < 0 ? -0.01 : 0.01}, {"yScale", 0.01}}));
  }
}

// Takes the ids shown in the box and credits them before any animation starts, so closing the
// dialog early costs the player nothing.
void collect(FrameDialog& d, const std::shared_ptr<Gift>& g, const std::vector<int>& foods) {
  if (d.fields.value("collecting", false)) return;
  // Set before anything is credited: a second press, from the button or the background, returns at
  // the check above.
  d.fields["collecting"] = true;
  d.is_touch = true;
  // The items map holds general nodes, so the button is looked up and cast; if it is absent the
  // gift is still collected.
  if (auto b = std::dynamic_pointer_cast<VideoButton>(d.items->count("collect_button") ? d.items->at("collect_button")
                                                                                          : nullptr)) {
    b->set_grayscale_btn();
    b->enable(false);
  }
  play("button_sound");
  // The hint may be halfway through. Its timer and both transitions are stopped, then box and lid
  // are put back at rest so that the opening starts from known values.
  d.cancel_timer("hint");
  d.cancel_transition("hint_box");
  d.cancel_transition("hint_lid");
  const float s = g->box->fields.value("original_scale", 1.25f);
  g->box->xScale = g->box->yScale = s;
  g->lid->y = g->lid->fields.value("original_y_pos", -27.f);

  // Without a clock the date is stored as 0.
  lib_stats::set_daily_reward_date(globals().now_seconds ? globals().now_seconds() : 0);
  for (int id : foods) lib_stats::inc_food_qty(id, 1, true);
  lib_stats::inc_stats_data("coins", kDailyGiftCoins, true, "challenges", false, "daily reward");
  lib_stats::inc_stats_data("diamonds", kDailyGiftDiamonds, true, "challenges", false, "daily reward");

  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  TransitionParams move;
  move.time = 500;
  move.easing = "inBack";
  move.props = {{"x", 2}, {"y", 45}, {"xScale", 0.75}, {"yScale", 0.75}};
  d.add_transition("gift_move", g->box, move);
  // Fires as the 500 ms move ends. The bounce finishes at 0.75, the scale the move arrived at, so
  // the box keeps its size.
  d.add_timer("gift_open", 500, [g](platform::anim::TimerEvent&) {
    ui_effects::BounceParams b;
    b.name = "transition";
    b.times = {120, 105, 90};
    b.scales = {0.65, 0.85, 0.75};
    ui_effects::bounce(g->box, std::move(b));
    play("gift_open");
  });
  std::vector<std::size_t> order(g->images.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // utils::shuffle_array works on a Json array, so the indices go through one and back.
  Json shuffled = Json::array();
  for (auto i : order) shuffled.push_back(i);
  utils::shuffle_array(shuffled);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = shuffled[i].get<std::size_t>();
  // Begins while the box is still bouncing, which lasts until 815 ms. The order is copied, so the
  // later flight to the corner runs in the same sequence.
  d.add_timer("gift_burst", 725, [weak, g, order](platform::anim::TimerEvent&) {
    auto self = weak.lock();
    if (!self) return;
    TransitionParams shine;
    shine.time = 400;
    shine.easing = "outSine";
    shine.props = {{"xScale", 1}, {"yScale", 1}};
    self->add_transition("gift_shine", g->shine, shine);
    TransitionParams lid_up;
    lid_up.time = 500;
    lid_up.easing = "outBack";
    lid_up.props = {{"y", -80}};
    self->add_transition("lid_up", g->lid, lid_up);
    TransitionParams lid_turn;
    lid_turn.time = 500;
    lid_turn.easing = "outSine";
    // The sideways move is relative to where the lid is now; the rise uses a fixed y.
    lid_turn.props = {{"rotation", 60}, {"x", g->lid->x + 60}};
    self->add_transition("lid_turn", g->lid, lid_turn);
    TransitionParams lid_shrink;
    lid_shrink.time = 500;
    lid_shrink.delay = 200;
    lid_shrink.props = {{"xScale", 0.01}, {"yScale", 0.01}};
    self->add_transition("lid_shrink", g->lid, lid_shrink);
    // The 25 ms match the delay of the first image, so the sound starts with it.
    self->add_timer("gift_fly_out_sound", 25, [](platform::anim::TimerEvent&) { play("gift_fly_out"); });
    fly_out(*self, g, order);
  });
  // By now the burst is over: the last of 21 images starts at 1250 ms and has settled by 2100.
  d.add_timer("gift_fly_end", 3100, [weak, g, order](platform::anim::TimerEvent&) {
    auto self = weak.lock();
    if (!self) return;
    self->add_timer("gift_fly_end_sound", 25, [](platform::anim::TimerEvent&) { play("gift_fly_end"); });
    fly_to_corner(*self, g, order);
  });
  d.add_timer("gift_close", kDailyGiftCloseMs, [weak](platform::anim::TimerEvent&) {
    if (auto self = weak.lock()) self->close();
  });
}

// Renders the title into a snapshot so that the fill effect covers the text as one picture.
NodePtr add_title_snapshot(FrameDialog& d, float y) {
  const std::string text = get_text("intf_sub_daily_rewards");
  // A system font: the TrueType path draws it.
  auto probe = pd::new_text(nullptr, text, 0, 0, "MikadoBold", 22);
  fit_width(*probe, 235);
  // Measured after fit_width, with the scale included, so a title that was shrunk gets a matching
  // snapshot. The extra 10 points leave a margin at the sides.
  const float w = probe->width() * probe->xScale + 10, h = probe->height() * probe->yScale;
  // At least one point each way, so a title without extent does not ask for an empty texture.
  auto snap = pd::new_snapshot(d.front().get(), std::max(w, 1.f), std::max(h, 1.f));
  snap->name = "title";
  snap->y = y;
  probe->x = 0;
  probe->y = 0;
  snap->group->insert(probe);
  snap->set_effect("filter.custom.logo_text_fill");
  // The effect is given the snapshot's own size, so these inputs must be set again if the size
  // ever changes.
  snap->set_effect_input("width", {snap->width(), 0, 0, 0});
  snap->set_effect_input("height", {snap->height(), 0, 0, 0});
  (*d.items)["title"] = snap;
  std::weak_ptr<pd::Snapshot> weak = snap;
  // Redraws the snapshot when the app returns from the background, where its texture content may
  // have been lost.
  auto id = platform::input::bus().add("system", [weak](const Json& e) {
    if (e.value("type", "") == "applicationResume")
      if (auto s = weak.lock()) s->invalidate();
    return false;
  });
  // The bus outlives the dialog, so the listener has to be removed along with it.
  lib_object::extend_on_destroy(d, [id](lib_object::DisplayObject&) { platform::input::bus().remove(id); });
  return snap;
}

}  // namespace

// Returns one potion, two gift foods and three other foods, in that order. Without a shuffle the
// result follows the table: potion 3, gift foods 4, 7, 9 and foods 1, 2, 5, 6 give 3, 7, 9, 2, 5,
// 6.
std::vector<int> choose_gift_foods(const Json& defs, const Json& item_packs, const std::function<void(Json&)>& shuffle) {
  Json potions = Json::array(), gift = Json::array(), foods = Json::array();
  if (!defs.is_array()) return {};
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const Json& def = defs[i];
    if (!def.is_object()) continue;
    const int id = food_id(def, static_cast<int>(i) + 1);
    const std::string pack = text_of(def, "pack");
    const bool vending = text_of(def, "type") == "vending";
    // Tested before the vending check, so a potion of type "vending" still counts.
    if (flag_of(def, "is_potion")) {
      potions.push_back(id);
      continue;
    }
    if (vending) continue;
    // A gift_pack food qualifies even with no_rewarded set. Others must be without that flag and
    // have either no pack or one marked true in item_packs.
    if (pack == "gift_pack") {
      gift.push_back(id);
    } else if (!flag_of(def, "no_rewarded") &&
               (pack.empty() || (item_packs.is_object() && item_packs.value(pack, false) == true))) {
      foods.push_back(id);
    }
  }
  if (shuffle) {
    // The three lists are shuffled apart, so chance changes which foods come but not how many of
    // each kind.
    shuffle(potions);
    shuffle(gift);
    shuffle(foods);
  }
  std::vector<int> out;
  if (!potions.empty()) out.push_back(potions[0].get<int>());
  else debug("WARNING: daily gift: no potion among the foods");
  auto last = [&out](const Json& list, std::size_t n, const char* what) {
    // Sizes are unsigned: the test keeps a list shorter than n from wrapping around, so it is
    // taken whole and a warning logged.
    const std::size_t from = list.size() > n ? list.size() - n : 0;
    for (std::size_t i = from; i < list.size(); ++i) out.push_back(list[i].get<int>());
    if (list.size() < n) debug(std::string("WARNING: daily gift: only ") + std::to_string(list.size()) + " " + what);
  };
  last(gift, 2, "gift foods");
  last(foods, 3, "foods");
  return out;
}

// Draw order follows insertion: touch area, title, box, button, amounts. The dialog's own
// raw_touch replaces the frame's usual closing, so a press on the exit or the background collects
// the gift.
FrameDialogPtr new_daily_reward_dialog(MainInterface* hud) {
  FrameOptions o;
  o.width = 266;
  o.height = 280;
  o.front_dy = -8;
  o.front_key = "dialog";
  o.dim_key = "bg_overlay";
  o.box_key = "bg_rect";
  auto d = new_frame_dialog(o, hud);
  d->name = "daily_reward_dialog";
  d->fields["collecting"] = false;
  const ScreenMetrics s = screen();
  auto front = d->front();

  // The hidden area counts as background, so any touch leaving the gift opens it.
  auto area = pd::new_rect(nullptr, 0, 0, s.W, s.H);
  area->alpha = 0;
  // An invisible node would otherwise be passed over by touches.
  area->isHitTestable = true;
  area->name = "touch_area";
  area->fields["type"] = "bg";
  front->insert(0, area);
  std::weak_ptr<FrameDialog> weak = d;
  area->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->touch(e) : true;
  });

  const float top = -140;
  auto bar = pd::new_image(front.get(), std::string(kDailyRewardFolder) + "purple_bar_small.png", 256, 51);
  bar->y = top + 25.5f;
  bar->name = "title_bar";
  add_title_snapshot(*d, top + 25.5f);

  auto g = std::make_shared<Gift>();
  g->box = d->add_group("gift_box", "dialog");
  g->box->y = 14.5f;
  g->box->xScale = g->box->yScale = 1.25f;
  g->box->fields["original_scale"] = 1.25f;
  // The back group is made first and so lies under the front one: rewards added to it look as if
  // they were inside the box.
  g->back = pd::new_group(g->box.get());
  g->front = pd::new_group(g->box.get());
  const std::string videos = kVideosFolder;
  pd::new_image(g->back.get(), videos + "gift_shadow.png", 60, 20)->y = 32;
  pd::new_image(g->back.get(), videos + "giftbox_3.png", 61, 13)->y = -24;
  g->shine = pd::new_image(g->back.get(), std::string(kDailyRewardFolder) + "gift_shine.png", 158, 65);
  // Anchored at its lower edge, so the shine grows upward out of the box when it is scaled from
  // 0.01 to 1.
  g->shine->anchorY = 1;
  g->shine->xScale = g->shine->yScale = 0.01f;
  // Chosen once here; the pictures and the payout both use this list, so the player gets what is
  // shown.
  const std::vector<int> foods = choose_gift_foods(state_defs::table("items_def_food"),
                                                   settings::params("item_packs"), [](Json& l) { utils::shuffle_array(l); });
  Json table = Json::array();
  for (int id : foods) table.push_back(id);
  d->fields["id_rewards_table"] = table;
  g->defs = reward_images(foods);
  for (std::size_t i = 0; i < g->defs.size(); ++i) {
    const RewardImage& r = g->defs[i];
    auto img = pd::new_image(g->back.get(), r.file, r.w, r.h);
    img->name = "reward_" + std::to_string(i + 1);
    img->rotation = r.start_rotation;
    // The minus sign is the sole record of mirroring on the node; the flight code reads it back
    // from xScale.
    img->xScale = (r.mirrored ? -1.f : 1.f) * r.scale;
    img->yScale = r.scale;
    g->images.push_back(img);
  }
  Json movable = Json::array();
  for (const auto& img : g->images) movable.push_back(img->name);
  d->fields["movable_obj"] = movable;
  pd::new_image(g->front.get(), videos + "giftbox_2.png", 61, 61);
  g->lid = pd::new_image(g->front.get(), videos + "giftbox_1.png", 60, 29);
  g->lid->y = -27;
  // Must equal the y set above, since the hint and collect bring the lid back to this value.
  g->lid->fields["original_y_pos"] = -27.f;
  g->box->isHitTestable = true;

  // The collect button: the video button with its video look off; it collects on its own release inside it.
  auto button = new_video_button(
      [weak, g, foods](const pd::TouchEvent&) {
        auto self = weak.lock();
        // is_touch is checked here because the button has its own release handler and does not
        // pass through raw_touch.
        if (self && !self->is_touch) collect(*self, g, foods);
      },
      1, "welcome_collect", true);
  button->name = "collect_button";
  button->set_size(140, 31.75f);
  button->set_video_mode(false);
  button->play_button_sound = true;
  button->y = 83;
  front->insert(button);
  (*d->items)["collect_button"] = button;
  d->add_separator(165, 83 + 24);
  // These texts are fixed and not derived from kDailyGiftCoins, kDailyGiftDiamonds or the food
  // counts, so a change to the gift has to be made here too.
  struct Amount {
    const char* text;
    const char* file;
    float w, h;
    const char* icon;
  } amounts[4] = {{"10", "reward1_bigger.png", 11, 12, "diamond_icon"},
                  {"200", "reward2_bigger.png", 11, 11, "coin_icon"},
                  {"1", "reward3_bigger.png", 11, 13, "potion_icon"},
                  {"5", "reward4_bigger.png", 13, 12, "food_icon"}};
  for (int i = 0; i < 4; ++i) {
    // Four columns 56 points apart, at -84, -28, 28 and 84, symmetric about the middle.
    const float x = -84 + i * 56.f;
    auto icon = pd::new_image(front.get(), std::string(kDailyRewardFolder) + amounts[i].file, amounts[i].w, amounts[i].h);
    icon->name = amounts[i].icon;
    icon->x = x - 12;
    icon->y = 118;
    // Each amount begins the same 3.5 points right of its icon, however many digits it has.
    auto t = bm::new_bitmap_text(front.get(), group_thousands(amounts[i].text), x - 3, 118, display_host::font_name(),
                                 dialog_style().font_label);
    t->anchorX = 0;
    t->name = std::string("amount_") + std::to_string(i + 1);
    tint_rgb(*t, {19, 116, 128});
  }
  d->add_exit_button();

  // A touch belongs to what it began on: a finger that leaves the box over
  // the dim image does not open the gift, one that began on the dim image does.
  d->raw_touch = [weak, g, foods](const pd::TouchEvent& e, const NodePtr& target) {
    auto self = weak.lock();
    if (!self || !target) return true;
    if (e.phase == "began") {
      // Focus ties the rest of this touch to the node it began on, wherever the finger goes.
      platform::input::set_focus(target, e.id);
      return true;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    // Released before the checks below, so no early return can leave the touch captured.
    platform::input::set_focus(nullptr, e.id);
    const std::string type = target->fields.value("type", "");
    if (self->is_touch || self->fields.value("collecting", false)) return true;
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && (type == "exit" || type == "bg")) collect(*self, g, foods);
    return true;
  };
  d->open(true);
  // Started after open, as the first hint is meant for a dialog already on screen.
  hint_loop(*d, g);
  return d;
}

// Has to run before the dialog is requested by name; of the arguments, just the hud is used.
void register_daily_reward_dialog() {
  register_dialog("new_daily_reward_dialog",
                  [](const DialogArgs& a) -> HudDialogPtr { return new_daily_reward_dialog(a.hud); });
}

}  // namespace home_lib_interface
