// Pause popup, ad pause and the continue popup of a round.
#include <cmath>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/price.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigames_def.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "game/ui/interface_style.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_lib_ui {
namespace {

namespace display = platform::display;
using namespace minigame_parts;

// Length of the countdown in milliseconds. Each half of the clock face takes half of it, and the
// count passed with the ticking sound follows from it: 4000 / 457 + 2 is about 10.75, rounded up
// to 11.
constexpr double kClockMs = 4000;
constexpr int kMaxContinueVideos = 1000;

// The same name is used to ask whether a video is ready and to start it, so both calls mean the
// same placement.
std::string video_hook() { return constants::table().value("rv_name_continue_minigame", "mng_continue_video"); }

// Videos count as on when the session is not an object or lacks the key; a stored false switches
// them off.
bool session_videos_on() {
  const Json& s = globals().session;
  return !s.is_object() || s.value("show_video", true);
}

// Callers need both flags before they show the video button. `offered` without `level` is kept
// apart so that fix_continue_popup can note that the level was the obstacle.
struct VideoOffer {
  bool offered = false;  // ready, switched on, below the cap
  bool level = false;    // and the player's level allows it
  std::string reason;
};

// The tests run from the switches to the ad layer, then the cap, then the level, and stop at the
// first that fails. It is asked afresh at each layout, since readiness can change while the popup
// is up.
VideoOffer video_offer() {
  VideoOffer o;
  // With videos switched off the ad layer is not asked, so there is no reason to tell.
  if (!constants::table().value("rv_continue_minigame_enabled", true) || !session_videos_on()) return o;
  auto a = lib_ads::is_video_ready(video_hook());
  o.reason = a.reason;
  if (!a.ready) return o;
  // The counter rises when a video is asked for, not when it has been watched, so failed videos
  // use up the cap too.
  if (round_counters().continue_videos_shown >= kMaxContinueVideos) {
    o.reason = "max_videos_reached";
    return o;
  }
  o.offered = true;
  o.level = home_lib_interface::is_rewarded_video_level_enabled(std::string("minigame_continue_level"), "continue minigame");
  if (!o.level) o.reason = "disabled by level";
  return o;
}

// A missing or non-numeric balance reads as 0, so the diamond offer is then withheld for any price
// above 0.
int diamonds() {
  Json d = lib_stats::get_stats_data("diamonds");
  return d.is_number() ? d.get<int>() : 0;
}

// Can drop to zero or below if the allowance shrinks; callers therefore test for more than zero.
int free_left() { return lib_stats::get_minigame_free_continue_count() - round_counters().free_continues_used; }

// Falls back to an empty object, so callers can read a key with a default without testing the
// setting first.
Json continue_params() {
  const Json* p = settings::get("continue_mng_params");
  return p && p->is_object() ? *p : Json::object();
}

// Accepts a null node, so callers may name items that have not been built.
void show(const NodePtr& n, bool on) {
  if (n) n->isVisible = on;
}

}  // namespace

// --- Pause popup ------------------------------------------------------------------------

void MinigameUI::build_pause_popup() {
  const auto& m = display::stage().metrics();
  auto g = display::new_group(this);
  g->name = "pause_group";
  // The group sits at the content centre and its children are placed from there: the close button
  // at (112.5, -78) lands on the top right corner of the 225 by 156 box.
  g->x = m.contentWidth / 2;
  g->y = m.contentHeight / 2;
  (*items)["pause_group"] = g;
  (*items)["pause_rect"] = new_round_box(g.get(), 225, 156, "pause_rect");
  (*items)["pause_title"] = new_label(g.get(), text("mng_game_paused"), 0, -55, 16, "pause_title");
  auto line = display::new_image(g.get(), std::string(kUiFolder) + "ui_mg_line.png", 155, 1);
  line->y = -40;
  (*items)["pause_line"] = line;
  auto q = new_label(g.get(), text("mng_quit_question"), 0, -10, 14, "pause_text");
  // Shrinks a long translation evenly to 180 points: a label 240 wide is scaled by 0.75. Shorter
  // text keeps its size.
  if (q->width() > 180) q->xScale = q->yScale = 180 / q->width();
  (*items)["pause_text"] = q;
  auto close = new_toggle(g.get(), std::string(kInterfaceFolder) + "ui_mg_cancel.png",
                          std::string(kInterfaceFolder) + "ui_mg_cancel_touch.png", 27, 27, "pause_exit_button");
  close->x = 112.5f;
  close->y = -78;
  make_button(close, "resume");
  (*items)["pause_exit_button"] = close;
  auto cross = new_toggle(g.get(), std::string(kInterfaceFolder) + "button_x_45_unactive.png",
                          std::string(kInterfaceFolder) + "button_x_45_active.png", 45, 45, "pause_resume");
  cross->x = -35;
  cross->y = 40;
  // The cross answers "no" to the quit question, so it does the same as the close button; the tick
  // ends the game.
  make_button(cross, "resume");
  (*items)["pause_resume"] = cross;
  auto tick = new_toggle(g.get(), std::string(kInterfaceFolder) + "button_tick_45_unactive.png",
                         std::string(kInterfaceFolder) + "button_tick_45_active.png", 45, 45,
                               "pause_confirm_quit");
  tick->x = 35;
  tick->y = 40;
  make_button(tick, "end_game", {{"mode", "pause"}});
  (*items)["pause_confirm_quit"] = tick;
  // Built hidden, because game_paused decides when it shows.
  g->isVisible = false;
}

// Shows or removes the popup and moves the state between "pause" and "game". It does not call the
// game's pause_callback itself, which ad_pause relies on when it hands an already paused game over
// to this popup.
void MinigameUI::game_paused(bool on) {
  if (!item("pause_group")) build_pause_popup();
  if (on) {
    pause_start_time = now();
    show(item("pause_group"), true);
    // The popup is raised each time, as items added since it was built would otherwise cover it.
    item("pause_group")->to_front();
    show(item("full_bg"), true);
    pause_progress_bar(true);
    current_state = "pause";
    // Goes with the state throughout: false whenever play stops for a popup, an ad or the results,
    // true when it returns to "game".
    raise_minigame(false);
  } else {
    end_pause_clock();
    show(item("pause_group"), false);
    show(item("full_bg"), false);
    pause_progress_bar(false);
    current_state = "game";
    raise_minigame(true);
  }
}

// --- Ad pause ---------------------------------------------------------------------------

void MinigameUI::ad_pause(bool on, bool force_popup) {
  // Comes before any test of the state, so that the invisible blocker cannot stay behind and
  // swallow touches.
  if (!on) ad_pause_blocker(false);
  auto& ads = lib_ads::state();
  if (on) {
    // Starts only from running play, with a callback to stop the game and a full-screen ad up. A
    // second call during the ad pause therefore does nothing.
    if (current_state != "game" || !pause_callback || !ads.fullscreen_adverisment_mode) return;
    current_state = "ad_pause";
    ad_pause_start = now();
    pause_start_time = ad_pause_start;
    ad_pause_suspended = false;
    ad_pause_native = !ads.last_interstitial_provider_shown.empty() && ads.last_interstitial_provider_shown != "mirtal";
    pause_callback();
    pause_progress_bar(true);
    ad_pause_listener(true);
    ad_pause_blocker(true);
    raise_minigame(false);
    // The timer holds the interface weakly, so a tick that comes after it has gone does nothing
    // and does not keep it alive.
    std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
    // Polls four times a second until cancelled, since the end of the ad is read from a flag.
    add_timer(
        "ad_pause_check", 250,
        [w](platform::anim::TimerEvent&) {
          auto s = w.lock();
          if (!s) return;
          // The pause ends when the flag drops. If it is still set after 180000 ms, three minutes,
          // the pause popup is forced instead, so the game does not start running behind whatever
          // is on the screen.
          if (!lib_ads::state().fullscreen_adverisment_mode) s->ad_pause(false);
          else if (now() - s->ad_pause_start > 180000) s->ad_pause(false, true);
        },
        0);
    return;
  }
  // The timer and the listener go before the state is tested, so they are cleaned up even if
  // something else has already ended the ad pause.
  cancel_timer("ad_pause_check");
  ad_pause_listener(false);
  if (current_state != "ad_pause") return;
  // The player was away or the ad overran, so play waits for a press on the popup. The state
  // passes through "game" only on the way; the callback is not called, and the game stays paused.
  if (force_popup || ad_pause_suspended) {
    ad_pause_suspended = false;
    current_state = "game";
    game_paused(true);
    // game_paused has just stamped the present time. Putting the ad's start back makes the pause
    // cover the ad as well: an ad begun at 10000 with the popup at 25000 counts from 10000.
    pause_start_time = ad_pause_start;
    return;
  }
  end_pause_clock();
  current_state = "game";
  // The callback takes no argument and was already called once when the ad began, so the game must
  // treat this second call as the resume.
  if (pause_callback) pause_callback();
  pause_progress_bar(false);
  raise_minigame(true);
}

void MinigameUI::ad_pause_listener(bool on) {
  auto& bus = platform::input::bus();
  // Removing the old listener first keeps at most one registered, however often this is called; id
  // 0 stands for none.
  bus.remove(ad_pause_system_listener);
  ad_pause_system_listener = 0;
  if (!on) return;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  ad_pause_system_listener = bus.add("system", [w](const Json& e) {
    auto s = w.lock();
    // A suspend in the first 3000 ms is ignored, and so is any suspend while `ad_pause_native` is
    // set. One at 5000 ms marks the pause, and ad_pause(false) then opens the popup instead of
    // resuming.
    if (s && e.value("type", "") == "applicationSuspend" && !s->ad_pause_native && now() - s->ad_pause_start > 3000)
      s->ad_pause_suspended = true;
    return false;
  });
}

void MinigameUI::ad_pause_blocker(bool on) {
  if (!on) {
    destroy_item("ad_pause_blocker");
    return;
  }
  if (item("ad_pause_blocker")) return;
  const auto& m = display::stage().metrics();
  // Uses the actual content size, so the margins outside the nominal content area are covered too.
  auto r = display::new_rect(this, m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  r->name = "ad_pause_blocker";
  // Fully transparent objects get no touches by default; the hit-test flag below makes this one
  // receive them all the same.
  r->alpha = 0;
  r->isHitTestable = true;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  r->add_touch_listener([w](const display::TouchEvent& e) {
    auto s = w.lock();
    // A new touch during the ad pause ends it. The suspended mark is cleared first, so that
    // ad_pause takes the direct way back to play and not the popup.
    if (s && e.phase == "began" && s->current_state == "ad_pause") {
      s->ad_pause_suspended = false;
      s->ad_pause(false);
    }
    // Handled in every case, so touches do not fall through to the game beneath.
    return true;
  });
  (*items)["ad_pause_blocker"] = r;
}

// --- Continue -----------------------------------------------------------------------------

void MinigameUI::death_controller(bool finished, const Json& title) {
  if (title.is_string()) end_title = title.get<std::string>();
  bool any = false;
  // A finished round, or a row that allows no continue, goes straight to the results. Otherwise
  // one way to go on is enough: enough diamonds, a video or a free continue.
  if (!finished && row.can_continue) {
    const bool dia = diamonds() >= round_counters().continue_price;
    VideoOffer v = video_offer();
    const bool video = v.offered && v.level;
    // Logged whenever the video is missing, even if diamonds or a free continue still open the
    // popup. The reason is added only when there is one.
    if (!video) {
      Json params = {{"continue_minigame_kind", "not_shown"}};
      if (!v.reason.empty()) params["continue_minigame_video"] = v.reason;
      utils::logEvent("rewarded_video_continue_minigame", params);
    }
    const bool free = free_left() > 0;
    any = dia || video || free;
  }
  if (any) {
    pause_start_time = now();
    continue_play();
  } else {
    game_over();
  }
  raise_minigame(false);
}

// `video` only sets the first box height and cross position; fix_continue_popup lays the popup out
// again before each showing. The whole set of items is built, whatever is on offer, because that
// method gives up if one of its parts is missing.
void MinigameUI::build_continue_popup(bool video) {
  const auto& m = display::stage().metrics();
  auto g = display::new_group(this);
  g->name = "continue_group";
  g->x = m.contentWidth / 2;
  g->y = m.contentHeight / 2;
  (*items)["continue_group"] = g;
  (*items)["continue_rect"] = new_round_box(g.get(), 225, video ? 200 : 156, "continue_rect");
  auto title = new_label(g.get(), text("mng_cnt_question"), 0, -60, text_size("mng_cnt_question", 16), "continue_title");
  (*items)["continue_title"] = title;
  auto clock = display::new_group(g.get());
  clock->name = "clock_group";
  clock->y = -10;
  (*items)["clock_group"] = clock;
  display::new_image(clock.get(), std::string(kUiFolder) + "ui_mg_clock_back.png", 59, 59)->name = "clock_bg";
  // The face fills as two halves, each seen through the clock's mask as the
  // mask turns: the right half in the first two seconds, the left in the next.
  for (const char* side : {"clock_fill_left", "clock_fill_right"}) {
    auto half = home_lib_interface::new_clock_half(clock.get(), std::string(side) == "clock_fill_left" ? -1 : 1, 17.5f,
                                                   35, std::string(kUiFolder) + "ui_mg_clock_mask");
    half->name = side;
    (*items)[side] = half;
  }
  auto pointer = display::new_image(clock.get(), std::string(kUiFolder) + "ui_mg_clock_pointer.png", 5, 18);
  pointer->name = "clock_pointer";
  pointer->anchorY = 1;
  (*items)["clock_pointer"] = pointer;

  // The HUD's price tag; the frame's press rule handles its touches.
  home_lib_interface::PriceOptions po;
  po.size = "big";
  po.disable_touch = true;
  auto price = home_lib_interface::new_price(nullptr, po);
  price->name = "cnt_price_button";
  price->price->name = "cnt_price_text";
  // Has to come before show_continue_price, which centres the tag in its parent's coordinates and
  // finds it through the item table.
  g->insert(price);
  price->y = 45;
  price->fields["width"] = 80;
  make_button(price, "use_diamonds", {{"dont_bounce", true}});
  (*items)["cnt_price_button"] = price;
  (*items)["cnt_price_text"] = price->price;
  show_continue_price();

  auto videos = display::new_group(g.get());
  videos->name = "videos_group";
  videos->y = 55;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  auto vb = home_lib_interface::new_video_button(
      [w](const display::TouchEvent&) {
        // The button is looked up at the time of the touch and sent through press(), the path that
        // the other buttons use.
        if (auto s = w.lock()) s->press(s->item("video_button"));
      },
      2);
  videos->insert(vb);
  vb->fields["type"] = "video";
  (*items)["videos_group"] = videos;
  (*items)["video_button"] = vb;

  auto thanks = display::new_group(g.get());
  thanks->name = "video_end_group";
  auto vline = display::new_image(thanks.get(), std::string(kUiFolder) + "ui_mg_line.png", 155, 1);
  vline->name = "video_line";
  vline->y = -30;
  new_label(thanks.get(), text("mng_video_thanks"), 0, -5, 13.5f, "video_thanks");
  auto play = new_toggle(thanks.get(), std::string(kUiFolder) + "ui_mg_button_play.png",
                         std::string(kUiFolder) + "ui_mg_button_play_touch.png", 45, 45, "video_play");
  play->y = 42;
  make_button(play, "video_continue");
  // Stays hidden until video_played(true) swaps it in for the clock and the offers.
  thanks->isVisible = false;
  (*items)["video_end_group"] = thanks;
  (*items)["video_play"] = play;

  auto wait = new_label(g.get(), text("mng_video_wait"), 0, 0, 13.5f, "wait_text");
  wait->isVisible = false;
  (*items)["wait_text"] = wait;

  auto exit = new_toggle(g.get(), std::string(kInterfaceFolder) + "ui_mg_cancel.png",
                         std::string(kInterfaceFolder) + "ui_mg_cancel_touch.png", 27, 27, "cnt_exit_button");
  exit->x = 112.5f;
  exit->y = -(video ? 200.f : 156.f) / 2;
  make_button(exit, "continue_exit");
  (*items)["cnt_exit_button"] = exit;
}

void MinigameUI::show_continue_price() {
  auto tag = std::dynamic_pointer_cast<home_lib_interface::PriceTag>(item("cnt_price_button"));
  if (!tag) return;
  home_lib_interface::PriceValue v;
  v.currency = "diamonds";
  v.price = " " + std::to_string(round_counters().continue_price) + " ";
  tag->set_value(v);
  // The tag stands left of its origin: centred under the clock.
  tag->x = 0;
  // Measured with the tag at x = 0, after the new text is set, since the width changes with the
  // price. Bounds from -60 to 20 in the parent have their middle at -20, so the tag moves to x =
  // 20.
  auto b = tag->content_bounds();
  auto c = tag->parent() ? tag->parent()->content_to_local((b.xMin + b.xMax) / 2, 0) : platform::display::Vec2{};
  tag->x = -c.x;
}

// Opens the popup for one death. The items are built once and reused, so this first undoes what an
// earlier video or payment hid or changed, then lays out the offers and starts the clock.
void MinigameUI::continue_play() {
  // The back key stays blocked until a continue is taken or a video has been watched to its end.
  back_button_disabled = true;
  clock_disabled = continue_params().value("disable_timer", false);
  current_state = "continue";
  show(item("full_bg"), true);
  VideoOffer v = video_offer();
  if (!item("continue_group")) {
    build_continue_popup(v.offered && v.level);
  } else {
    show(item("clock_group"), true);
    show(item("cnt_exit_button"), true);
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("continue_title"))) t->set_text(text("mng_cnt_question"));
    // The price goes up with each paid continue, so a reused popup must show the new one.
    show_continue_price();
  }
  show(item("video_end_group"), false);
  show(item("wait_text"), false);
  auto g = item("continue_group");
  g->isVisible = true;
  g->to_front();
  // Needs the popup built and the state already "continue". It may close the popup when no offer
  // is left, which is why the state is tested again right after it.
  fix_continue_popup();
  if (current_state != "continue") return;  // nothing to offer: the results took over
  if (continue_video_state.empty()) continue_video_state = v.reason.empty() ? "unknown" : v.reason;
  // A visible video button overrides any older reason, so the recorded state matches what the
  // player sees.
  if (auto vg = item("videos_group"); vg && vg->isVisible) continue_video_state = "offered";
  else if (round_counters().continue_videos_shown >= kMaxContinueVideos) continue_video_state = "max_videos_reached";
  // With the timer disabled, the game's menu icon takes the clock's place. It is made once, and a
  // scene absent from the catalogue uses the picture set below.
  if (clock_disabled && !item("mng_icon")) {
    for (auto& c : item("clock_group")->children()) c->isVisible = false;
    std::string img = "minigame_2048";
    if (auto rec = minigames_def::find_by_scene(scene_name)) img = rec->img;
    auto icon = display::new_image(item("clock_group").get(), "images/minigames/minigame_choose_menu/" + img + ".png",
                                   55, 55);
    icon->name = "mng_icon";
    (*items)["mng_icon"] = icon;
  }
  // Does nothing when the clock is disabled; the popup then waits for a press.
  play_continue_clock("play");
}

void MinigameUI::fix_continue_popup() {
  const bool dia = diamonds() >= round_counters().continue_price;
  VideoOffer v = video_offer();
  const bool free = free_left() > 0;
  auto videos = item("videos_group"), clock = item("clock_group"), title = item("continue_title"),
       exit = item("cnt_exit_button"), price = item("cnt_price_button");
  auto vb = std::dynamic_pointer_cast<home_lib_interface::VideoButton>(item("video_button"));
  if (!item("continue_rect") || !videos || !clock || !title || !exit || !price || !vb) return;
  // `h` is the box height; the others are shifts from the positions in build_continue_popup for
  // videos, clock with title, and price.
  float h = 156, vy = 0, dy = 0, py = 0;
  bool vshow = false, pshow = false, free_form = false;
  // A free continue goes before everything else and hides the diamond price even if the player
  // could pay it. The video button then serves as the free button.
  if (free) {
    h = 158, vy = -22, dy = -2, vshow = true, free_form = true;
  } else if (v.offered && v.level && dia) {
    // With both offers the box is 200 high: title at -82, clock at -32, price at 21, video button
    // at 55 and cross at -100. With the video alone it is 158 high and the button moves up to 33.
    h = 200, vy = 0, dy = -22, vshow = true, pshow = true, py = -24;
  } else if (v.offered && v.level) {
    h = 158, vy = -22, dy = -2, vshow = true;
  } else {
    pshow = dia;
  }
  if (!free && v.offered && !v.level) continue_video_state = "disabled by level";
  set_box_height(item("continue_rect"), h);
  videos->isVisible = vshow;
  videos->y = 55 + vy;
  // continue_video_pressed reads this field to tell a free continue from a video, so it must be
  // set on every layout.
  vb->fields["free_form"] = free_form;
  vb->set_video_mode(!free_form);  // the free form: no video icon or sticker, the text centred
  clock->y = -10 + dy;
  title->y = -60 + dy;
  // Mended: on the box's top right corner whatever its height; offsets from a
  // popup first built 200 high left the cross above a shorter box.
  exit->y = -h / 2;
  price->isVisible = pshow;
  price->y = 45 + py;
  // The cross shows for a free continue, without a clock, or when the settings ask for it.
  // Otherwise the player leaves by letting the clock run out.
  const bool exit_on = free || clock_disabled || continue_params().value("show_close_button", false);
  exit->alpha = exit_on ? 1 : 0;
  exit->fields["inactive"] = !exit_on;
  exit->isHitTestable = false;
  // Only ever hidden here; continue_play shows the cross again before it calls this method.
  if (!exit_on) exit->isVisible = false;
  // Mended: a video held back by the level offers nothing either, so such a popup closes instead of waiting out its clock.
  if (!free && !(v.offered && v.level) && !dia) on_back_button(true);
}

// "play" starts the countdown from full, "stop" drops it, and "pause" and "resume" hold it where
// it stands. The pointer's transition is the real timer: its end closes the popup and the round.
void MinigameUI::play_continue_clock(const std::string& mode) {
  if (clock_disabled) return;
  static const char* const kClockParts[] = {"clock_pointer", "clock_fill_right", "clock_fill_left"};
  auto pointer = item("clock_pointer");
  // "play" also clears the old run first, so two countdowns or two ticking sounds cannot overlap.
  if (mode == "play" || mode == "stop") {
    for (const char* t : kClockParts) cancel_transition(t);
    if (clock_sound_channel) platform::audio::stop(*clock_sound_channel);
    clock_sound_channel.reset();
  }
  if (mode == "play" && pointer) {
    pointer->rotation = 0;
    std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
    // The halves' masks (absent when the mask picture is): the right turns
    // from -180 to 0 degrees, then the left from 0 to 180.
    auto turn = [this](const char* side, double from, double to, double delay) {
      auto half = item(side);
      auto* mask = half ? half->mask_props() : nullptr;
      if (!mask) return;
      // Set at once and not by the transition, because the left half starts 2000 ms late and would
      // show its previous angle until then.
      mask->rotation = static_cast<float>(from);
      platform::anim::TransitionParams p;
      p.time = kClockMs / 2;
      p.delay = delay;
      p.props = {{"maskRotation", to}};
      add_transition(side, half, p);
    };
    turn("clock_fill_right", -180, 0, 0);
    turn("clock_fill_left", 0, 180, kClockMs / 2);
    platform::anim::TransitionParams p;
    p.time = kClockMs;
    p.props = {{"rotation", 360}};
    // Time is up without a choice: the popup is hidden, the sound stopped and the results shown.
    p.on_complete = [w](const auto&) {
      auto s = w.lock();
      if (!s) return;
      show(s->item("continue_group"), false);
      s->play_continue_clock("stop");
      s->game_over();
    };
    add_transition("clock_pointer", pointer, p);
    clock_sound_channel = sound("ui_mg_time", static_cast<int>(std::ceil(kClockMs / 457 + 2)), 1.0);
  } else if (mode == "pause" || mode == "resume") {
    // Parts whose transition has already ended are not found and are skipped, such as the right
    // half after the first two seconds.
    if (transitions)
      for (const char* t : kClockParts)
        if (auto it = transitions->find(t); it != transitions->end())
          mode == "pause" ? it->second.pause() : it->second.resume();
    if (clock_sound_channel)
      mode == "pause" ? platform::audio::pause(*clock_sound_channel) : platform::audio::resume(*clock_sound_channel);
  }
}

// The common end of every accepted offer. The clock must have been stopped by the caller, or its
// completion would still end the round. The game must have given a continue_callback, which is
// called here untested.
void MinigameUI::take_continue(bool restore_heart) {
  if (restore_heart && row.show_lives) {
    show(item("life_on_1"), true);
    show(item("life_off_1"), false);
  }
  show(item("continue_group"), false);
  show(item("full_bg"), false);
  cancel_timer("continue_video_wait");
  continue_callback();
  current_state = "game";
  back_button_disabled = false;
  raise_minigame(true);
}

void MinigameUI::use_cnt_diamonds() {
  // Accepts a press only while the popup's clock exists, or when there is no clock by setting.
  // After a payment the clock is gone and the state is "game", so a second press cannot pay twice.
  if (current_state != "continue" || (!clock_disabled && !(transitions && transitions->count("clock_pointer"))))
    return;
  // Held before the balance is read, so the time cannot run out while the buy-more dialog is open.
  play_continue_clock("pause");
  auto& rc = round_counters();
  if (diamonds() >= rc.continue_price) {
    // Copied before the counter rises, so the log carries the price paid and not the next one.
    // With a price of 5 and a step of 5, this logs 5 and the next continue costs 10.
    const int price = rc.continue_price;
    lib_stats::inc_stats_data("diamonds", -price, false, "minigames", false, "continue_" + scene_name);
    utils::logEvent("minigame_continue_diamonds",
                    {{"continue_game", scene_name},
                     {"continue_diamonds", {{"value", std::to_string(price)}, {"kind", "string"}}}});
    rc.continue_price += rc.continue_price_step;
    play_continue_clock("stop");
    take_continue();
  } else {
    open_buy_more(rc.continue_price);
  }
}

// The popup waits hidden under the buy-more dialog. Closing the dialog
// resumes its clock; a shop opened from the dialog brings it back with the
// clock from full once the shop and every dialog are gone.
void MinigameUI::open_buy_more(int price) {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) {
    platform::log::debug("MINIGAME UI", "no interface for the buy-more dialog; the continue popup goes on");
    play_continue_clock("resume");
    return;
  }
  show(item("continue_group"), false);
  hud->minigame_mode = true;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  hud->show_buy_more_dialog(
      true, "diamonds",
      {{"amount_needed", price}, {"category", "minigames"}, {"item_name", "continue_" + scene_name}},
      {{"close_callback", [w](const Json&) {
          // Passes false, so the clock goes on from where it was held: paused at 1500 ms, it has
          // 2500 ms left.
          if (auto s = w.lock()) s->resume_clock(false);
        }}});
  // Shared between the ticks, so that a shop seen on one tick is still known when it has closed on
  // a later one.
  auto saw_shop = std::make_shared<bool>(false);
  add_timer(
      "buy_more_watch", 250,
      [w, saw_shop](platform::anim::TimerEvent&) {
        auto s = w.lock();
        if (!s) return;
        auto g = s->item("continue_group");
        // Ends the watch when the close callback has already brought the popup back, or when the
        // round has moved on.
        if (s->current_state != "continue" || !g || g->isVisible) {
          s->cancel_timer("buy_more_watch");
          return;
        }
        auto& h = home_lib_interface::module().main_interface;
        if (!platform::scene::overlay_name().empty()) *saw_shop = true;
        // Keeps waiting while a dialog or an overlay scene is up, so the popup does not return
        // underneath it.
        if ((h && h->has_item("popup_dialog")) || !platform::scene::overlay_name().empty()) return;
        s->cancel_timer("buy_more_watch");
        s->resume_clock(*saw_shop);
      },
      0);
}

// Serves both forms of the button. The free form counts one free continue and goes on at once; the
// video form shows the wait text and leaves the outcome to video_played, reached by the end event,
// a refused start or the timeout.
void MinigameUI::continue_video_pressed(const NodePtr& button) {
  if (current_state != "continue") return;
  const bool free_form = button && button->fields.value("free_form", false);
  // Stopped and not paused: the countdown must not end the round during the video, and a failed
  // video starts it from full.
  play_continue_clock("stop");
  show(item("videos_group"), false);
  show(item("clock_group"), false);
  show(item("cnt_price_button"), false);
  if (free_form) {
    round_counters().free_continues_used += 1;
    take_continue();
    return;
  }
  show(item("wait_text"), true);
  continue_video_skipped = false;
  round_counters().continue_videos_shown += 1;
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  auto& bus = platform::input::bus();
  bus.remove(continue_video_listener);
  // Registered before the video is started, so an end event sent during that call is not missed.
  continue_video_listener = bus.add("rewarded_video_event", [w](const Json& e) {
    auto s = w.lock();
    if (!s || e.value("action", "") != "playback_ended") return false;
    // Each request is answered once: the listener goes as soon as the end is reported, whether the
    // video succeeded or not.
    platform::input::bus().remove(s->continue_video_listener);
    s->continue_video_listener = 0;
    s->cancel_timer("continue_video_wait");
    const bool ok = e.value("success", false);
    if (ok) {
      utils::logEvent("rewarded_video", {{"rewarded_video_reward", "minigame_continue"}});
      utils::logEvent("minigame_continue_video", {{"continue_game", s->scene_name}});
      utils::logEvent("minigames_ads", {{"kind", "video"},
                                        {"location", "continue"},
                                        {"scene_name", {{"value", s->scene_name}, {"kind", "string"}}}});
      // Counted for watched videos only and saved at once, unlike continue_videos_shown, which
      // rose at the press.
      if (globals().session.is_object()) {
        globals().session["shown_videos"] = globals().session.value("shown_videos", 0) + 1;
        utils::saveSession();
      }
    } else {
      s->continue_video_skipped = true;
    }
    s->video_played(ok);
    return false;
  });
  // Mended: a video the ad layer refuses to start counts as unwatched at once, instead of leaving the wait text up.
  if (!lib_ads::show_video(video_hook())) {
    bus.remove(continue_video_listener);
    continue_video_listener = 0;
    continue_video_skipped = true;
    video_played(false);
    return;
  }
  continue_video_timeout_check();
}

// Mended: a video whose end never comes held the child on the wait text with the back key blocked; after a bounded wait with no full-screen ad up it counts as unwatched.
void MinigameUI::continue_video_timeout_check() {
  // Moves forward while a full-screen ad is up, so the timeout measures only the time without one
  // and a long video does not run into it.
  auto last_seen = std::make_shared<double>(now());
  std::weak_ptr<MinigameUI> w = std::static_pointer_cast<MinigameUI>(shared_from_this());
  add_timer(
      "continue_video_wait", 250,
      [w, last_seen](platform::anim::TimerEvent&) {
        auto s = w.lock();
        if (!s) return;
        if (lib_ads::state().fullscreen_adverisment_mode) {
          *last_seen = now();
          return;
        }
        if (now() - *last_seen < kContinueVideoTimeout) return;
        s->cancel_timer("continue_video_wait");
        // Removed before the failure is reported, so an end event that arrives late cannot answer
        // the same request again.
        platform::input::bus().remove(s->continue_video_listener);
        s->continue_video_listener = 0;
        s->continue_video_skipped = true;
        s->video_played(false);
      },
      0);
}

// Ignored once the state has left "continue", so a late result cannot reopen a closed popup.
void MinigameUI::video_played(bool success) {
  if (current_state != "continue") return;
  show(item("videos_group"), false);
  show(item("wait_text"), false);
  // A watched video does not resume play by itself. The thanks text and a play button appear
  // without a clock, so the player chooses the moment, and the back key works again.
  if (success) {
    show(item("cnt_exit_button"), false);
    show(item("clock_group"), false);
    show(item("cnt_price_button"), false);
    show(item("video_end_group"), true);
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("continue_title"))) t->set_text(text("mng_cnt_title"));
    back_button_disabled = false;
  } else {
    show(item("clock_group"), true);
    // Shown without looking at the balance, because fix_continue_popup below hides it again if the
    // diamonds do not suffice.
    show(item("cnt_price_button"), true);
    // Started before the layout, which may close the popup when no offer is left; the other way
    // round a countdown would begin on a closed popup.
    play_continue_clock("play");
    fix_continue_popup();
  }
}

void MinigameUI::resume_clock(const Json& restart) {
  if (current_state != "continue") return;
  show(item("continue_group"), true);
  // Only an explicit false continues the held clock. True, null or any other value starts it from
  // full, as after a visit to the shop.
  if (restart.is_boolean() && !restart.get<bool>()) play_continue_clock("resume");
  else play_continue_clock("play");
}

}  // namespace minigame_lib_ui
