// The kitchen table's video food box: while a rewarded video is ready the
// carousel offers a box with a dear food floating over it; a watched video
// turns it into one unit of that food.
#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;
using platform::input::bus;

namespace {

// Runs the video food box from offer to reward. KitchenTable waits for "preload" events, puts a
// video entry into food_table and has new_rv_item build an RvBox, which opens and closes as videos
// become ready or run out. A tap on the open box leads through the HUD dialog to the video, whose
// result returns to give_reward, which turns the entry into ordinary food. Table and box share the
// chosen food id, and decide_rv_item has to run first, since the flag it sets gates the event
// handling. The video hook's name comes from a constant, with a built-in name when that is not a
// string.
std::string hook() {
  const Json* c = state_env::constant("rv_name_shop_food");
  return c && c->is_string() ? c->get<std::string>() : "shop_food_video";
}

bool video_on() { return display_host::session().is_object() && display_host::session().value("show_video", false) == true; }

// The session switch is tested first, so with videos turned off the ads library is not asked at
// all.
bool video_ready() { return video_on() && lib_ads::check_is_video_ready(hook()).ready; }

using kit::play;

// Two flags describe the box: opened is the state last asked for, and is_enabled says whether it
// takes taps. is_enabled lags behind while the food rises, and drops at once when the box closes.
class RvBox : public DisplayObject {
 public:
  Json rewarded_item_id;
  bool opened = false, is_enabled = false, is_video = true;
  std::shared_ptr<int> interface_video_callback;  // the token of the callback handed to the HUD
  // Weak because the table owns the box as a child; a strong pointer back would keep both alive.
  std::weak_ptr<KitchenTable> table;
  platform::input::ListenerId listener = 0;
  // This start value is 400 ms; new_rv_item replaces it when the sheet describes a non-empty
  // "open" sequence.
  double rise_ms = 12 * 1000.0 / 30;  // when the "open" sequence shows its 12th frame, or ends

  // Null when the sheet could not be loaded, so users of the sprite have to check. The rest of the
  // box works without it.
  std::shared_ptr<pd::Sprite> box() const {
    return std::dynamic_pointer_cast<pd::Sprite>(items->count("box") ? items->at("box") : nullptr);
  }
  NodePtr it(const std::string& k) const { return items->count(k) ? items->at(k) : nullptr; }
  // Needs the box to be held by a shared_ptr already, so it cannot be called from a constructor.
  // Timers, tweens and listeners take this pointer so that they do not keep a removed box alive.
  std::weak_ptr<RvBox> weak() { return std::static_pointer_cast<RvBox>(shared_from_this()); }

  void open(bool on) {
    // A request to open becomes a request to close when there is no food or no ready video. A
    // caller of open(true) therefore has to look at opened to learn the outcome.
    if (rewarded_item_id.is_null() || !video_ready()) on = false;
    auto sprite = box();
    if (on && !opened) {
      if (sprite) {
        sprite->set_sequence("open");
        sprite->play();
      }
      // The food rises at the 12th frame, or at the end of a shorter sequence.
      add_timer("rise", rise_ms, [w = weak()](platform::anim::TimerEvent&) {
        if (auto s = w.lock()) s->show_item(true, [w] {
            if (auto s2 = w.lock()) s2->is_enabled = true;
          });
      });
    } else if (!on && opened) {
      // Taps are refused before the closing animation starts, not after it.
      is_enabled = false;
      cancel_timer("rise");  // Mended: a box closed while opening still raised its food
      // The food sinks first, and only when it is down does the sprite play "close".
      show_item(false, [w = weak()] {
        auto s = w.lock();
        if (!s || !s->box()) return;
        s->box()->set_sequence("close");
        s->box()->play();
      });
    }
    opened = on;
  }

  void show_item(bool show, std::function<void()> done) {
    auto food = it("rv_item");
    auto front = it("front");
    // Without a food picture there is nothing to animate, but done still runs, so opening still
    // enables the box and closing still plays its sequence.
    if (!food) {
      if (done) done();
      return;
    }
    // The float tween moves the same y as the tweens below, so it has to stop before they start.
    cancel_transition("float");
    // The front picture lies in a layer above the food, so the food seems to come out of the box
    // and sink back into it. It is hidden again when the movement ends.
    if (front) front->isVisible = true;
    if (show) {
      play("bubble_open");
      food->isVisible = true;
      food->y = 20;
      food->xScale = food->yScale = 0.5f;
      tween(*this, "item", food, 350, "outSine", {{"y", 10}, {"xScale", 1}, {"yScale", 1}}, [w = weak(), done] {
        auto s = w.lock();
        if (!s) return;
        if (auto f = s->it("front")) f->isVisible = false;
        s->float_item();
        if (done) done();
      });
    } else {
      tween(*this, "item", food, 150, "inSine", {{"y", 20}, {"xScale", 0.5}, {"yScale", 0.5}}, [w = weak(), done] {
        auto s = w.lock();
        if (!s) return;
        if (auto f = s->it("rv_item")) f->isVisible = false;
        if (auto f = s->it("front")) f->isVisible = false;
        if (done) done();
      });
    }
  }

  // Each run moves the food one way and starts the next when it ends: from 10, which is below 12,
  // it goes to 14, and from 14 back to 10. The cycle lasts until show_item cancels "float" or the
  // box is gone.
  void float_item() {
    auto food = it("rv_item");
    if (!food) return;
    tween(*this, "float", food, 2000, "inOutSine", {{"y", food->y >= 12 ? 10 : 14}}, [w = weak()] {
      if (auto s = w.lock()) s->float_item();
    });
  }

  void touch(const pd::TouchEvent& e) {
    if (!is_enabled) return;
    auto b = it("box_layer");
    if (e.phase == "began") {
      platform::input::set_focus(b, e.id);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      // Only a finger that went down on the box opens its offer, not one that slid onto it.
      const bool held = b && platform::input::focus(e.id) == b;
      if (held) platform::input::set_focus(nullptr, e.id);
      auto& hud = home_lib_interface::module().main_interface;
      const bool inside = home_lib_interface::is_within_bounds(b.get(), Json{{"x", e.x}, {"y", e.y}});
      // An offer needs a real "ended", a finger that started on the box, a release within its
      // bounds and a HUD to show the dialog. The focus has been given back above, also for a
      // cancelled touch.
      if (e.phase != "ended" || !held || !inside || !hud) return;
      play("button_sound");
      hud->show_reward_for_video_dialog(
          true, [w = weak()](const Json& answer) { if (auto s = w.lock()) s->dialog_answer(answer); },
          {{"dialog_type", "rewarded_food"}, {"item_id", rewarded_item_id}, {"is_on_table", true}});
    }
  }

  void dialog_answer(const Json& answer) {
    auto& hud = home_lib_interface::module().main_interface;
    if (!hud) return;
    hud->show_reward_for_video_dialog(false);
    const bool video_button = answer.is_object() && answer.value("touch_on_price", false) == true;
    // Any answer other than a touch on the price counts as a refusal: the HUD's callback and the
    // token are dropped and the box takes taps again.
    if (!video_button) {
      hud->video_callback = nullptr;
      interface_video_callback.reset();
      is_enabled = true;
      return;
    }
    // Readiness is asked again because the video may have gone while the dialog was open.
    if (video_on() && lib_ads::is_video_ready(hook()).ready) {
      // The callback is claimed before the video is shown, so it is in place whenever the result
      // arrives.
      interface_video_callback = home_lib_interface::claim_video([w = weak()](const Json& event) {
        if (auto s = w.lock()) s->video_callback(event);
      });
      lib_ads::show_video(hook());
      bus().dispatch("rewarded_video_event", {{"action", "preload"}});
      // Cleared after the dispatch, since a "preload" event can lead the table to enable_rv_item,
      // which may set this flag.
      is_enabled = false;
    } else {
      home_lib_interface::log_video_dialog("error - no fill", hook(), "table food");
      hud->show_watch_video_dialog(true, {}, 0, "", "coins");
      hud->show_watch_video_dialog("set_error");
    }
  }

  void video_callback(const Json& event) {
    // Dropped first: if the reward replaces this box, its destroy hook then hands over an empty
    // token instead of a claim that has been answered.
    interface_video_callback.reset();
    if (event.value("success", false) == true) {
      // Both numbers count from 1: the slot on screen and the place in food_table. The fallback of
      // 0 fails the range check in give_reward, so no entry is overwritten by mistake.
      const int slot = fields.value("index", 0), position = fields.value("table", 0);
      if (auto t = table.lock()) t->give_reward(slot, position);
      home_lib_interface::log_video_dialog("video watched", hook(), "table food");
    } else {
      home_lib_interface::log_video_dialog("video skipped", hook(), "table food");
    }
  }
};

}  // namespace

void KitchenTable::decide_rv_item() {
  allow_rv_item = false;
  if (kind != "kitchen") return;
  const Json* params = settings::get("rewarded_video_params");
  if (params && params->is_object() && params->value("table_food_disabled", false) == true) return;
  show_rv_reward_shine = true;
  const Json* enabled = state_env::constant("rv_food_enabled");
  // The constant can only switch the offer off: if it is absent or not a boolean, it counts as
  // enabled. The table's own option and the level check must agree as well.
  allow_rv_item = (!enabled || !enabled->is_boolean() || enabled->get<bool>()) && !options.force_disable_rv_item &&
                  home_lib_interface::is_rewarded_video_level_enabled("shop_items_level", "table food");
}

void KitchenTable::start_rv(bool on) {
  if (!allow_rv_item) return;
  // The old listener and timer go first, so repeated calls leave one of each, and a call with
  // false ends here with none.
  if (rv_listener_) bus().remove(rv_listener_);
  rv_listener_ = 0;
  cancel_timer("rv_item_on_show");
  if (!on) return;
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  rv_listener_ = bus().add("rewarded_video_event", [weak](const Json& e) {
    if (auto t = weak.lock()) t->rewarded_video_event(e);
    return false;
  });
  // A video may have been ready before the listener existed, with no event still to come, so the
  // table sends itself one "preload" after a second.
  add_timer("rv_item_on_show", 1000, [weak](platform::anim::TimerEvent&) {
    if (auto t = weak.lock()) t->rewarded_video_event({{"action", "preload"}});
  });
}

// Events that arrive while suppressed are dropped, not queued. Lifting the suppression therefore
// schedules a fresh check one second later.
void KitchenTable::suppress_rv_event(bool on) {
  if (!allow_rv_item) return;
  cancel_timer("rv_item_on_show");
  rv_suppressed = on;
  if (on) return;
  std::weak_ptr<KitchenTable> weak = std::static_pointer_cast<KitchenTable>(shared_from_this());
  add_timer("rv_item_on_show", 1000, [weak](platform::anim::TimerEvent&) {
    if (auto t = weak.lock()) t->rewarded_video_event({{"action", "preload"}});
  });
}

void KitchenTable::rewarded_video_event(const Json& e) {
  if (!allow_rv_item || rv_suppressed || e.value("action", "") != "preload" || !video_ready()) return;
  add_rv_item();
}

void KitchenTable::enable_rv_item() {
  // Visits the three visible slots; the cast gives null for ordinary food and for empty slots,
  // which are skipped.
  for (int slot = 1; slot <= 3; ++slot)
    if (auto b = std::dynamic_pointer_cast<RvBox>(item_of("food_item_" + std::to_string(slot)))) {
      // Mended: a closed box is opened first, so no closed box takes a tap.
      b->open(true);
      // Still opening, it is enabled when its food has risen.
      if (b->opened && !b->transitions->count("item") && !b->timers->count("rise")) b->is_enabled = true;
    }
}

void KitchenTable::add_rv_item() {
  cancel_timer("rv_item_on_show");
  // At most one video entry is added to the table: if there is one already, its box is enabled
  // again instead.
  for (const auto& entry : food_table)
    if (entry.value("is_video", false)) {
      enable_rv_item();
      return;
    }
  int at = 1;
  if (auto first = item_of("food_item_1")) at = first->fields.value("table", 1);
  // Positions count from 1, and the upper limit is one past the end so that the entry can be
  // appended. If slot 1 shows position 4 of 5, the box goes in at 4, the old fourth food becomes
  // the fifth, and start = 4 brings the box into view. An empty table gives 1.
  at = std::clamp(at, 1, static_cast<int>(food_table.size()) + 1);
  food_table.insert(food_table.begin() + (at - 1), Json{{"index", -1}, {"count", 1}, {"is_video", true}});
  start = at;
  if (auto& hud = home_lib_interface::module().main_interface) hud->show_store_button({{"which", "food_1"}, {"mode", false}});
  show_food_items();
}

// Picks one food at random and keeps it in rewarded_item_id. Three nested lists are built: all
// holds the eligible foods, out those with none in stock, and locked those in out that are neither
// owned nor unlocked by level.
Json KitchenTable::select_reward() {
  const Json level_j = lib_stats::get_stats_data("level");
  const double level = level_j.is_number() ? level_j.get<double>() : 1;
  const Json& defs = state_defs::table("items_def_food");
  const Json* packs = settings::get("item_packs");
  std::vector<int> all, out, locked;
  if (defs.is_array())
    for (std::size_t i = 0; i < defs.size(); ++i) {
      const Json& d = defs[i];
      if (!d.is_object() || d.value("is_potion", false) || d.value("is_outside", false) == true ||
          d.value("no_rewarded", false) == true)
        continue;
      if (d.contains("pack") && d["pack"].is_string()) {
        const std::string pack = d["pack"].get<std::string>();
        if (!packs || !packs->is_object() || packs->value(pack, false) != true) continue;
      }
      const Json price = d.value("price", Json(0));
      // A missing price counts as 0, so such a food is left out along with those cheaper than 5.
      if (!price.is_number() || price.get<double>() < 5) continue;
      // Food ids count from 1, one more than the index in the definitions.
      const int id = static_cast<int>(i + 1);
      all.push_back(id);
      if (lib_stats::get_food_qty(id) >= 1) continue;
      out.push_back(id);
      const Json lock = d.value("locked", Json(0));
      // A missing lock counts as 0 and is open at any level from 0 up. At level 10, a food with
      // lock 12 is locked unless it is owned.
      const bool unlocked = lib_stats::is_food_owned(id) || (lock.is_number() && lock.get<double>() <= level);
      if (!unlocked) locked.push_back(id);
    }
  // Locked foods are preferred only when there are at least three to choose from. With two locked
  // among six out of stock, the draw is over all six; if everything is in stock, it is over all
  // eligible foods.
  const std::vector<int>& group = locked.size() >= 3 ? locked : (!out.empty() ? out : all);
  // The draw starts at 1 and is shifted to an index: with four foods, 1 to 4 become 0 to 3. An
  // empty group gives null, and a box with a null id does not open.
  rewarded_item_id = group.empty()
                         ? Json()
                         : Json(group[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(group.size())) - 1)]);
  return rewarded_item_id;
}

NodePtr KitchenTable::new_rv_item(int slot, int position) {
  // A food chosen earlier is kept, so rebuilding the box does not change the offer; give_reward
  // clears it for the next one.
  if (rewarded_item_id.is_null()) select_reward();
  auto b = std::make_shared<RvBox>();
  b->name = "food_item_" + std::to_string(slot);
  b->rewarded_item_id = rewarded_item_id;
  b->table = std::static_pointer_cast<KitchenTable>(shared_from_this());
  // Layers are added from back to front, which puts the food between the box and its front
  // picture.
  auto back = b->add_layer("back");
  auto box_layer = b->add_layer("box");
  auto item_layer = b->add_layer("item");
  auto front_layer = b->add_layer("front");
  auto shadow = pd::new_image(back.get(), "images/home/kitchen/ad_box/ad_box_shadow.png", 73, 21);
  shadow->x = 9;
  shadow->y = 20;
  (*b->items)["box_layer"] = box_layer;
  const auto layout = utils::loadTable("images/home/kitchen/ad_box/ad_box_empty.json", platform::fs::Folder::Resource);
  if (layout && layout->is_object()) {
    std::vector<pd::FrameRect> frames;
    for (const auto& f : layout->value("frames", Json::array()))
      frames.push_back({f.value("x", 0), f.value("y", 0), f.value("width", 0), f.value("height", 0)});
    auto sheet = pd::new_image_sheet("images/home/kitchen/ad_box/ad_box_empty.png", frames,
                                     layout->value("sheetContentWidth", 0), layout->value("sheetContentHeight", 0));
    std::vector<pd::Sequence> seqs;
    for (const auto& s : layout->value("sequences", Json::array()))
      seqs.push_back({s.value("name", ""), s.value("frames", std::vector<int>{}), s.value("time", 0.0), s.value("loopCount", 1)});
    // The food rises as the sheet's 12th frame shows, or at the sequence's end when it is shorter.
    for (const auto& q : seqs)
      if (q.name == "open" && !q.frames.empty()) {
        const double n = static_cast<double>(q.frames.size());
        const double per = q.time > 0 ? q.time / n : 1000.0 / 30;
        // Eleven frames pass before the 12th shows: 24 frames in 800 ms give 11 * 33.3, about 367
        // ms. A sequence of 6 frames in 200 ms is shorter, so the food rises at its end, at 200
        // ms.
        b->rise_ms = n >= 12 ? 11 * per : n * per;
      }
    if (sheet) {
      auto sprite = pd::new_sprite(box_layer.get(), sheet, seqs);
      sprite->y = -5;
      sprite->set_sequence("open");  // its first frame: the box closed
      (*b->items)["box"] = sprite;
    }
  } else {
    debug("rv box: the sheet images.home.kitchen.ad_box.ad_box_empty cannot be read");
  }
  auto front = pd::new_image(front_layer.get(), "images/home/kitchen/ad_box/ad_box_front.png", 89, 69);
  front->y = -5;
  front->isVisible = false;
  (*b->items)["front"] = front;
  const Json& d = food_def(rewarded_item_id.is_number_integer() ? rewarded_item_id.get<int>() : 0);
  if (d.is_object()) {
    auto food = pd::new_image(item_layer.get(), food_image(d), 72, 65);
    food->anchorY = 1;
    food->x = 8;
    food->isVisible = false;
    (*b->items)["rv_item"] = food;
  }
  // The box's whole face takes touches, whatever its sheet draws.
  auto face = pd::new_rect(box_layer.get(), 0, -5, 89, 69);
  // Alpha 0 keeps the rectangle unseen, and isHitTestable marks it for touches all the same.
  face->alpha = 0;
  face->isHitTestable = true;
  box_layer->isHitTestable = true;
  box_layer->add_touch_listener([w = b->weak()](const TouchEvent& e) {
    if (auto s = w.lock()) s->touch(e);
    return true;
  });
  // The bus is shared and does not belong to the box, so the id is kept for the destroy hook to
  // remove. Both actions ask again whether a video is ready, which may open the box or close it.
  b->listener = bus().add("rewarded_video_event", [w = b->weak()](const Json& e) {
    auto s = w.lock();
    const std::string a = e.value("action", "");
    if (s && (a == "preload" || a == "playback_ended")) s->open(video_ready());
    return false;
  });
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& s = static_cast<RvBox&>(o);
    if (s.listener) bus().remove(s.listener);
    s.listener = 0;
    // A video still pending for this box ends without its reward.
    home_lib_interface::release_video(s.interface_video_callback);
  });
  b->x = slot_x(slot);
  b->y = -3;
  // touch, video_callback and add_rv_item work from what is stored on the box, so these fields
  // have to match the slot and the entry it was built for.
  b->fields["index"] = slot;
  b->fields["table"] = position;
  b->fields["is_video"] = true;
  main->insert(b);
  // Comes last, when pictures, listeners and fields are in place. The box stays closed if no video
  // is ready at this moment.
  b->open(true);
  return b;
}

void KitchenTable::give_reward(int slot, int position) {
  // The id is copied before the member is cleared, because the rest of the method needs it, while
  // the next box has to choose a new food.
  const Json id = rewarded_item_id;
  rewarded_item_id = nullptr;
  const Json& d = food_def(id.is_number_integer() ? id.get<int>() : 0);
  // Leaves before the stock, the table or the statistics are touched.
  if (!d.is_object()) {
    debug("ERROR: no item found");
    return;
  }
  lib_stats::inc_food_qty(id, 1, true);
  // The position was stored when the box was built, so it is checked against the table's present
  // size. The new entry has no is_video mark, which lets add_rv_item offer another box later.
  if (position >= 1 && position <= static_cast<int>(food_table.size()))
    food_table[static_cast<std::size_t>(position - 1)] = {{"index", id}, {"count", 1}};
  set_food_item(slot, position, true, show_rv_reward_shine);
  if (auto tag = item_of("tag_group_" + std::to_string(slot))) tag->isVisible = true;
  utils::logEvent("rewarded_video", {{"rewarded_video_reward", "food_table"}});
  utils::logEvent("rewarded_video_food", {{"rewarded_video_reward", d.value("name", std::string("unknown"))}});
  Json& session = display_host::session();
  if (session.is_object()) {
    // A session without this counter starts from 0, so the first reward stores 1.
    session["shown_videos"] = session.value("shown_videos", 0) + 1;
    display_host::save_session();
  }
}

}  // namespace home_lib_inventory
