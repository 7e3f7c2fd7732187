// The gift box on the floor of a home room: the per-day record of video
// gifts and the free gift ("gift_box_data.json"), and the box itself, which
// opens to a diamond, gives it for a tap or a watched video, flies the
// diamonds to the corner and refills when the next video is ready.
#include <cmath>
#include <ctime>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/osd.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_inventory {

namespace {

namespace pd = platform::display;
using Params = platform::anim::TransitionParams;

// Runs a box through a cycle of closed, open, empty and refilled, with set_box_state as the switch
// between the steps. A tap opens it; then either a second tap (free gift) or the video dialog's
// answer leads to give_reward, which writes the day's record before any diamond flies. The last
// landing sets can_reload, and from then on a "preload" event may refill the box if a video is
// ready and the daily limit allows. Timers, transitions and listeners hold the box weakly and work
// on named slots, so starting or cancelling a slot by name controls a whole chain of animations.
constexpr const char* kFile = "gift_box_data.json";
constexpr const char* kVideo = "gift_box_video";
constexpr const char* kFolder = "images/interface/videos/";

struct DayCache {
  std::optional<bool> debug;
};
DayCache& day_cache() {
  static DayCache c;
  return c;
}

bool debug_days() {
  // Read once and kept until reset_gift_box_for_tests, because the form of the day keys depends on
  // it: a change in mid-run would make today's entries unfindable.
  if (!day_cache().debug) day_cache().debug = settings::flag("debug");
  return *day_cache().debug;
}

// A whole number, halves rounded up; `fallback` for anything else.
std::optional<long long> whole(const Json& v) {
  double d;
  if (v.is_number()) d = v.get<double>();
  else if (v.is_string()) {
    try {
      std::size_t used = 0;
      d = std::stod(v.get<std::string>(), &used);
      // stod stops at the first character it can't use, so "3 videos" is refused here because only
      // part of the text was consumed.
      if (used != v.get<std::string>().size()) return std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  // 2.5 becomes 3 and -2.5 becomes -2, since floor works on the value moved up by a half.
  return static_cast<long long>(std::floor(d + 0.5));
}

const Json& box_params() {
  const Json& p = settings::params("gift_box_params");
  return p;
}

using kit::play;

bool session_videos() {
  const Json& s = globals().session;
  // Mended: value() throws on a non-boolean entry; anything but true counts as off.
  return ::record::is_true(s, "show_video");
}

}  // namespace

// --- the per-day record ------------------------------------------------------------

Json& GiftBoxData::load_data() {
  if (!loaded) {
    // Set before the read, so a missing or unusable file is tried only once and the in-memory
    // record stands from then on.
    loaded = true;
    auto t = utils::loadTable(kFile);
    if (t && t->is_object()) {
      data = *t;
    } else {
      if (t) debug("WARNING: " + std::string(kFile) + " is not a table; starting a new record");
      data = Json::object();
    }
  }
  return data;
}

void GiftBoxData::save_data() {
  if (data.is_object()) utils::saveTable(data, kFile);
}

void GiftBoxData::reset_data() {
  loaded = true;
  data = Json::object();
  save_data();
}

// Builds the key by flattening the local time and turning it back into seconds. Normally each
// moment of a day gives that day's midnight. In debug the hour stays and the minutes are divided
// by ten, so 14:37 becomes 14:03 and a new "day" starts every ten minutes.
std::string GiftBoxData::get_today_idx(std::optional<long long> time) const {
  std::time_t t = static_cast<std::time_t>(time.value_or(state_env::now()));
  std::tm tm{};
  localtime_r(&t, &tm);
  if (debug_days()) {
    tm.tm_min = tm.tm_min / 10;
  } else {
    tm.tm_hour = 0;
    tm.tm_min = 0;
  }
  tm.tm_sec = 0;
  // Makes mktime work out daylight saving for the flattened time itself. The flag localtime_r gave
  // belongs to the current hour; on a day the clocks change it would differ from midnight's, and
  // the key would shift within the day.
  tm.tm_isdst = -1;
  return std::to_string(static_cast<long long>(std::mktime(&tm)));
}

// A missing day, a missing key and a stored null all give the fallback, so callers needn't tell
// them apart.
Json GiftBoxData::get_today_data(const std::string& key, const Json& fallback) {
  const Json& d = load_data();
  const std::string day = get_today_idx();
  if (d.contains(day) && d[day].is_object() && d[day].contains(key) && !d[day][key].is_null()) return d[day][key];
  return fallback;
}

void GiftBoxData::set_today_data(const std::string& key, const Json& value) {
  Json& d = load_data();
  const std::string day = get_today_idx();
  // An entry of the wrong type is replaced by an empty object, as writing a key into it would
  // throw.
  if (!d.contains(day) || !d[day].is_object()) d[day] = Json::object();
  d[day][key] = value;
  save_data();
}

void GiftBoxData::inc_video_shows() {
  const Json shows = get_today_data("rv_shows", 0);
  if (!shows.is_number()) debug("WARNING: today's rv_shows is not a number: " + shows.dump() + "; counted from 0");
  set_today_data("rv_shows", (shows.is_number() ? shows.get<double>() : 0) + 1);
}

// A missing or unreadable limit stays 0 and so means no limit. With a limit of 3, two counted
// shows still pass and the third counted show closes the day. The count is read under today's key,
// so it starts again from 0 when the key changes.
bool GiftBoxData::check_max_shows() {
  const Json& p = box_params();
  long long limit = 0;
  if (p.contains("rewarded_limit")) {
    if (auto w = whole(p["rewarded_limit"])) limit = *w;
    else debug("WARNING: gift_box_params.rewarded_limit is not a number: " + p["rewarded_limit"].dump());
  }
  if (limit <= 0) return true;
  const Json shows = get_today_data("rv_shows", 0);
  const double n = shows.is_number() ? shows.get<double>() : 0;
  if (n < static_cast<double>(limit)) return true;
  debug("Gift box RV limit reached: " + std::to_string(limit));
  return false;
}

bool GiftBoxData::can_show_free_gift() {
  // Mended: a tuning that sends 1 or "true" would throw in value(); only true enables the gift.
  return ::record::is_true(box_params(), "free_gift_enabled") && get_today_data("free_collected", nullptr).is_null();
}

GiftBoxData new_gift_box_data() { return GiftBoxData{}; }

void reset_gift_box_for_tests() { day_cache() = DayCache{}; }

// --- the box -------------------------------------------------------------------

std::shared_ptr<GiftBox> new_gift_box(const GiftBoxParams& params) {
  auto box = std::make_shared<GiftBox>();
  box->options = params;
  box->create();
  return box;
}

// Items win over groups. The keys "shadow_empty" and "giftbox_empty" name both a picture and the
// group around it, so here they give the picture; code that wants the whole group must call
// group_of.
NodePtr GiftBox::part(const std::string& key) const {
  if (items)
    if (auto it = items->find(key); it != items->end()) return it->second;
  return group_of(key);
}

NodePtr GiftBox::group_of(const std::string& key) const {
  if (!groups) return nullptr;
  auto it = groups->find(key);
  return it == groups->end() ? nullptr : it->second;
}

// Builds the parts in drawing order, later ones on top: the diamond group sits between the box's
// back and front, so the diamond seems to rise out of the box. The lid comes last. The starting
// positions (lid y -24, diamond group y -7) are the rest pose that hint() restores and the closing
// tweens return to, so a change to one needs the same change there.
void GiftBox::create() {
  name = "gift_box";
  auto front = add_layer("front");
  auto image = [&](pd::Node* parent, const std::string& key, const std::string& file, float w, float h, float x = 0,
                   float y = 0) {
    auto img = pd::new_image(parent, std::string(kFolder) + file, w, h);
    img->name = key;
    img->x = x;
    img->y = y;
    (*items)[key] = img;
    return img;
  };
  auto group = [&](pd::Node* parent, const std::string& key, float x = 0, float y = 0) {
    auto g = pd::new_group(parent);
    g->name = key;
    g->x = x;
    g->y = y;
    (*groups)[key] = g;
    return g;
  };
  image(front.get(), "shadow", "gift_shadow.png", 60, 20, -2, 11);
  auto se = group(front.get(), "shadow_empty", 9, 15.25f);
  se->isVisible = false;
  image(se.get(), "shadow_empty", "giftbox_ad_empty_shadow.png", 81, 29);
  image(se.get(), "shadow_empty_free", "giftbox_empty_shadow.png", 81, 29);
  auto ge = group(front.get(), "giftbox_empty");
  ge->isVisible = false;
  image(ge.get(), "giftbox_empty", "giftbox_ad_empty.png", 109, 74);
  image(ge.get(), "giftbox_empty_free", "giftbox_empty.png", 109, 74);
  auto full = group(front.get(), "full_box_group");
  image(full.get(), "giftbox_back", "giftbox_ad_3.png", 61, 13, 0, -24);
  image(full.get(), "giftbox_back_free", "giftbox_3.png", 61, 13, 0, -24);
  auto dg = group(full.get(), "diamond_group", 0, -7);
  dg->isVisible = false;
  image(dg.get(), "diamond_glow", "giftbox_diamond_glow.png", 55, 55);
  image(dg.get(), "giftbox_diamond", "giftbox_diamond.png", 26, 26);
  emitter_id = std::to_string(state_env::now());
  // The emitter is found again by name whenever it is needed, so a lookup that fails just leaves
  // out the sparkles.
  if (auto names = init_box_diamond_particles({.id = emitter_id})) emitter_name = names->first;
  if (auto e = platform::particles::find_emitter(emitter_name)) dg->insert(e);
  image(full.get(), "giftbox_front", "giftbox_ad_2.png", 61, 61);
  image(full.get(), "giftbox_front_free", "giftbox_2.png", 61, 61);
  image(full.get(), "giftbox_cover", "giftbox_1.png", 60, 29, -1.9f, -24);
  // Decided here, once per box, and only cleared later by give_reward; a box that stays in the
  // room over midnight doesn't turn into a free one.
  free_gift_mode = record.can_show_free_gift();
  check_free_gift_mode();
  x = options.x;
  y = options.y;
  if (options.group) options.group->insert(shared_from_this());
  // The raw pointer is needed only for the insert above; clearing it keeps a pointer to a group
  // that may die first from staying in options.
  options.group = nullptr;
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  add_touch_listener([weak](const TouchEvent& e) {
    auto b = weak.lock();
    return b ? b->touch(e) : true;
  });
  on_destroy = [](DisplayObject& self) { static_cast<GiftBox&>(self).destroy_box(); };
  is_opened = false;
  reward_type = "non";
  can_reload = false;
  // Last, because it calls hint(), which moves the finished parts and sets the timer for the first
  // hop.
  start(true);
}

// Stops the event listener and the hint first, then settles what is still in the air. If three of
// five diamonds have landed, diamonds_owed is 2 and the loop pays exactly those two.
void GiftBox::destroy_box() {
  start(false);
  init_box_diamond_particles({.destroy = true, .id = emitter_id});
  osd::destroy();
  // Mended: a gift already recorded as given (video counted) is paid in full, flights or not.
  // Mended: the player's own purse, also in friend mode (a missing flag would credit the friend).
  for (; diamonds_owed > 0; --diamonds_owed)
    lib_stats::inc_stats_data("diamonds", 1, true, "rewards", false, "giftbox");
}

// Picks the pictures only. With the setting on but free_gift_mode off, the box looks free and is
// collected by a tap, yet get_reward_amount and give_reward still follow the video path.
bool GiftBox::free_look() const { return free_gift_mode || settings::flag("give_free_gift_box"); }

void GiftBox::check_free_gift_mode() {
  const bool f = free_look();
  auto show = [&](const char* ad, const char* free) {
    if (auto n = part(ad)) n->isVisible = !f;
    if (auto n = part(free)) n->isVisible = f;
  };
  show("shadow_empty", "shadow_empty_free");
  show("giftbox_empty", "giftbox_empty_free");
  show("giftbox_back", "giftbox_back_free");
  show("giftbox_front", "giftbox_front_free");
}

// Depends on free_gift_mode, so it must be called before that flag is cleared. Tuning values are
// rounded and must reach 1: "2.6" gives 3, while 0 or a word is logged and replaced by the
// fallback.
int GiftBox::get_reward_amount() const {
  const Json& p = box_params();
  const char* key = free_gift_mode ? "free_gift_amount" : "rewarded_amount";
  const long long fallback = free_gift_mode ? 1 : static_cast<long long>(constants::number("watch_video_reward", 1));
  long long n = fallback;
  if (p.contains(key)) {
    if (auto w = whole(p[key]); w && *w >= 1) n = *w;
    else debug(std::string("WARNING: gift_box_params.") + key + " " + p[key].dump() + " is no amount; " +
               std::to_string(fallback) + " instead");
  }
  return static_cast<int>(std::max<long long>(1, n));
}

// Covers the tweens of the box states. The hop's own transitions are separate and are stopped by
// hint().
void GiftBox::stop_animations() {
  cancel_transition("box");
  cancel_transition("lid");
  cancel_transition("diamond");
  spawn_diamond_particle(false);
  diamond_glow_animation(false);
}

// Uses group_of for the empty parts, since part() would return the picture and leave its hidden
// group hidden.
void GiftBox::show_empty() {
  if (auto n = part("shadow")) n->isVisible = false;
  for (const char* k : {"shadow_empty", "giftbox_empty"})
    if (auto n = group_of(k)) n->isVisible = true;
  if (auto n = group_of("full_box_group")) n->isVisible = false;
}

// Each state first stops what the previous one left running, then starts its own tweens, whose
// completions carry the sequence on. Returns the state's name when it was accepted, which says
// nothing about the animation being finished.
Json GiftBox::set_box_state(const std::string& state) {
  if (!transitions || !items || !groups) {
    debug("new_gift_box bad object: " + state);
    return false;
  }
  stop_animations();
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  auto lid = part("giftbox_cover"), dg = part("diamond_group"), glow = part("diamond_glow");
  auto tween = [&](const std::string& slot, const NodePtr& target, double time, const char* easing,
                   std::vector<std::pair<std::string, double>> props, std::function<void(GiftBox&)> then = {}) {
    Params t;
    t.time = time;
    t.easing = easing;
    t.props = std::move(props);
    if (then)
      t.on_complete = [weak, then](const std::shared_ptr<platform::anim::Animatable>&) {
        if (auto b = weak.lock()) then(*b);
      };
    add_transition(slot, target, t);
  };
  // Halves the glow from its present size, so that the next leg of the pulse visibly grows it.
  auto half_glow = [glow] {
    if (glow) glow->xScale = glow->yScale = glow->xScale * 0.5f;
  };
  if (state == "open") {
    // Must come before the lid tween: it puts lid, diamond and box back in the rest pose, where a
    // running hop may have left them elsewhere.
    hint(false);
    // Set at once rather than when the lid is up, so a second tap during the opening can't start
    // it again.
    is_opened = true;
    // The interface stays off while lid and diamond rise, 500 ms each; tween_diamond_up turns it
    // on again in both of its branches.
    home_lib_interface::enable_interface(false);
    tween("lid", lid, 500, "outBack", {{"y", -59}}, [dg, half_glow](GiftBox& b) {
      if (dg) dg->isVisible = true;
      b.diamond_glow_animation(true);
      half_glow();
      b.tween_diamond_up();
    });
  } else if (state == "reset") {
    play("gift_box_close");
    half_glow();
    // Runs beside the lid tween; its 100 ms end well before the lid's 250, so the diamond is
    // hidden by the time the lid lands.
    tween("diamond", dg, 100, "inSine", {{"y", -7}}, [dg](GiftBox&) {
      if (dg) dg->isVisible = false;
    });
    tween("lid", lid, 250, "inBack", {{"y", -24}}, [](GiftBox& b) {
      // Only now may a tap open the box again. The hint also waits for this moment, as it would
      // snap the moving lid to its rest position.
      b.is_opened = false;
      b.hint(true);
    });
  } else if (state == "give_reward") {
    give_reward();
  } else if (state == "reward_error") {
    show_empty();
    // Has to precede the call below, which refuses to refill while this is false. If no video is
    // ready, it stays true and a later event tries again.
    can_reload = true;
    rewarded_video_event({{"action", "preload"}});
  } else if (state == "reload") {
    if (auto n = part("shadow")) n->isVisible = true;
    for (const char* k : {"shadow_empty", "giftbox_empty"})
      if (auto n = group_of(k)) n->isVisible = false;
    if (auto n = group_of("full_box_group")) n->isVisible = true;
    if (dg) dg->isVisible = false;
    reward_type = "non";
    // Stops another "preload" event from restarting the refill while the lid is still on its way.
    can_reload = false;
    // The lid starts tilted beside the box, swings up over it to y -59 and is then closed by
    // tween_lid_down. is_opened remains true all this time, so taps do nothing until it lands.
    if (lid) {
      lid->x = 26;
      lid->y = -9;
      lid->rotation = 48;
    }
    tween("lid", lid, 150, "outSine", {{"x", -1.9}, {"y", -59}, {"rotation", 0}}, [lid, dg, half_glow](GiftBox& b) {
      play("gift_box_close");
      half_glow();
      if (dg) dg->y = -7;
      b.tween_lid_down();
    });
  } else {
    return false;
  }
  return state;
}

// Second half of the opening, ending in one of two ways. A free gift becomes collectable by a tap;
// otherwise the video dialog opens and its answers come back through dialog_callback.
void GiftBox::tween_diamond_up() {
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  Params t;
  t.time = 500;
  t.easing = "outSine";
  t.props = {{"y", -28}};
  t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    auto b = weak.lock();
    if (!b) return;
    if (auto e = platform::particles::find_emitter(b->emitter_name)) e->start();
    b->spawn_diamond_particle(true);
    if (settings::flag("give_free_gift_box") || b->free_gift_mode) {
      // Set only when the diamond is fully up, so taps during the opening don't collect the gift.
      b->is_collectable = true;
      home_lib_interface::enable_interface(true);
      return;
    }
    auto& hud = home_lib_interface::module().main_interface;
    std::weak_ptr<GiftBox> w2 = b;
    if (hud)
      hud->show_watch_video_dialog(true, [w2](const Json& r) { GiftBox::dialog_callback(w2, r); },
                                   b->get_reward_amount(), kVideo, "diamonds");
    home_lib_interface::enable_interface(true);
    // The dialog is shown first and then switched to its error form when videos are off for the
    // session or none is ready.
    if (hud && (!session_videos() || !lib_ads::is_video_ready(kVideo).ready)) hud->show_watch_video_dialog("set_error");
  };
  add_transition("diamond", part("diamond_group"), t);
}

void GiftBox::tween_lid_down() {
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  Params t;
  t.time = 250;
  t.easing = "inBack";
  t.props = {{"y", -24}};
  t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    auto b = weak.lock();
    if (!b) return;
    // give_reward may have ended the free mode, but the pictures are left alone until here, so the
    // box changes to its video look as the lid closes.
    b->check_free_gift_mode();
    if (auto front = b->layer_of("front")) {
      Params squash;
      squash.time = 100;
      squash.easing = "outSine";
      squash.props = {{"xScale", 1.1}, {"yScale", 0.9}};
      squash.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
        auto b2 = weak.lock();
        if (!b2) return;
        Params back;
        back.time = 750;
        back.easing = "outElastic";
        back.props = {{"xScale", 1}, {"yScale", 1}};
        b2->add_transition("box", b2->layer_of("front"), back);
      };
      b->add_transition("box", front, squash);
    }
    b->is_opened = false;
    // The wait for the next hop is 2000 ms or more, while the squash and the spring back take 100
    // + 750 = 850 ms, so the two don't fight over the scale of the front layer.
    b->hint(true);
  };
  add_transition("lid", part("giftbox_cover"), t);
}

NodePtr GiftBox::layer_of(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

// Empties the box, records the gift, then sends one diamond image per unit to the corner. The
// purse grows by 1 with each landing, and diamonds_owed holds the rest in case the box is
// destroyed on the way.
void GiftBox::give_reward() {
  show_empty();
  // Read before free_gift_mode is cleared below; afterwards it would give the video amount for a
  // free gift.
  const int n = get_reward_amount();
  if (free_gift_mode) {
    record.set_today_data("free_collected", state_env::now());
    free_gift_mode = false;
  } else {
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "gift_box"}});
    Json& s = globals().session;
    if (!s.is_object()) s = Json::object();
    s["shown_videos"] = (s.contains("shown_videos") && s["shown_videos"].is_number() ? s["shown_videos"].get<double>() : 0) + 1;
    utils::saveSession();
    record.inc_video_shows();
  }
  diamonds_owed = n;
  const auto& m = pd::stage().metrics();
  auto front = layer_of("front");
  // Diamonds leave from just above where the shown one stood: at y -28 after the opening, they
  // start at -33.
  const float from_y = part("diamond_group") ? part("diamond_group")->y - 5 : -12;
  // The images are children of the front layer, so the corner of the screen is converted into that
  // layer's coordinates.
  const auto target = front ? front->content_to_local(m.contentWidth - m.screenOriginX - 50, m.screenOriginY + 30)
                            : pd::Vec2{0, 0};
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  for (int i = 1; i <= n; ++i) {
    const std::string key = "give_diamonds_" + std::to_string(i);
    auto d = pd::new_image(front ? front.get() : this, std::string(kFolder) + "giftbox_diamond.png", 26, 26);
    d->name = key;
    d->y = from_y;
    d->isVisible = false;
    (*items)[key] = d;
    Params fly;
    // Starts are 175 ms apart plus up to 50 ms of jitter. A diamond lands at most 50 + 400 = 450
    // ms after its slot begins, the next one at least 175 + 350 = 525 ms after the same moment, so
    // they land in order and `last` really is the last. Changing these numbers can break that.
    fly.delay = state_env::random_int(0, 50) + 175.0 * (i - 1);
    fly.time = state_env::random_int(350, 400);
    fly.easing = "inOutSine";
    fly.props = {{"x", target.x}, {"y", target.y}};
    fly.on_start = [](const std::shared_ptr<platform::anim::Animatable>& t) {
      // Hidden until take-off, otherwise the waiting diamonds would be seen lying in the empty
      // box.
      if (auto node = std::dynamic_pointer_cast<pd::Node>(t)) node->isVisible = true;
      play("gift_box_diamond");
    };
    const bool last = i == n;
    fly.on_complete = [weak, key, last](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b = weak.lock();
      if (!b) return;
      // Mended: removed rather than hidden; each gift makes its own "give_diamonds_" items, so hidden ones piled up.
      b->destroy_item(key);
      // destroy_box may already have paid the rest and brought the count to 0; the check keeps a
      // late landing from paying twice.
      if (b->diamonds_owed > 0) {
        --b->diamonds_owed;
        lib_stats::inc_stats_data("diamonds", 1, true, "rewards", false, "giftbox");
      }
      if (last) {
        // Allowed only after the last landing, so the box doesn't refill while diamonds are still
        // flying.
        b->can_reload = true;
        b->rewarded_video_event({{"action", "preload"}});
      }
    };
    add_transition(key, d, fly);
  }
  platform::input::bus().dispatch("daily_challenge", {{"task", "gift_collected"}});
}

// Answers are only remembered in reward_type, and the box acts when "exit" arrives. So
// "give_reward" then "exit" pays, and "exit" alone finds "non" and closes the box. The type goes
// back to "non" on refilling.
void GiftBox::dialog_callback(const std::weak_ptr<GiftBox>& weak, const Json& result) {
  auto b = weak.lock();
  const std::string r = result.is_string() ? result.get<std::string>() : result.value("action", "");
  if (!b || !b->items) {
    debug("new_gift_box bad object: " + r);
    return;
  }
  if (r == "exit") {
    if (b->reward_type == "non") b->set_box_state("reset");
    else if (b->reward_type == "give_reward") b->set_box_state("give_reward");
    else if (b->reward_type == "error") b->set_box_state("reward_error");
    return;
  }
  b->reward_type = r;
  // Asks for another video at once. The box hears this event too, but ignores it because
  // can_reload is still false while the dialog is open.
  if (r == "error") platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
}

void GiftBox::rewarded_video_event(const Json& event) {
  if (event.value("action", "") != "preload") return;
  if (!can_reload) {
    debug("gift box - reload not allowed");
    return;
  }
  // When a condition fails, can_reload stays true and the box stays empty, so the next "preload"
  // event checks again.
  if (session_videos() && lib_ads::check_is_video_ready(kVideo).ready && record.check_max_shows()) set_box_state("reload");
}

void GiftBox::start(bool on) {
  auto& bus = platform::input::bus();
  // Removing the old listener first means a repeated start(true) leaves one registration, not two.
  if (listener_) bus.remove(listener_);
  listener_ = 0;
  if (on) {
    std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
    listener_ = bus.add("rewarded_video_event", [weak](const Json& e) {
      if (auto b = weak.lock()) b->rewarded_video_event(e);
      return false;
    });
  }
  hint(on);
}

// Both calls, on and off, first cancel the hop and restore the rest pose; on then waits 2 to 4
// seconds by default. play_hint takes the current positions as its resting ones, so without this
// reset an interrupted hop would shift the lid and diamond for good.
void GiftBox::hint(bool on, std::optional<double> delay) {
  cancel_timer("hint");
  for (const char* k : {"hint_box", "hint_lid", "hint_diamond"}) cancel_transition(k);
  // A cancelled hop may never reach the completion that clears this, and touch() ignores taps
  // while it is true.
  hopping = false;
  if (auto f = layer_of("front")) f->xScale = f->yScale = 1;
  if (auto lid = part("giftbox_cover")) lid->y = -24;
  if (auto dg = part("diamond_group")) {
    dg->isVisible = false;
    dg->y = -7;
  }
  diamond_glow_animation(false);
  if (!on) return;
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  add_timer("hint", delay.value_or(state_env::random_int(2000, 4000)), [weak](platform::anim::TimerEvent&) {
    if (auto b = weak.lock()) b->play_hint();
  });
}

// Runs three chains side by side. With k at 1.2, lid and diamond each finish after 432 ms (for the
// lid 36 + 144 + 36 + 216), while the front layer's squash and spring take 144 + 1440 = 1584 ms.
// The front chain is the one that calls hint(true) again, so its length must stay the longest, or
// the reset would cut the others short.
void GiftBox::play_hint() {
  constexpr double k = 1.2;
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  // Asked at the moment of each sound: with the box or its parent hidden, or an overlay open, the
  // hop goes on silently.
  auto audible = [weak] {
    auto b = weak.lock();
    return b && b->isVisible && b->parent() && b->parent()->isVisible && platform::scene::overlay_name().empty();
  };
  if (auto front = layer_of("front")) {
    Params sq;
    sq.time = 120 * k;
    sq.easing = "outSine";
    sq.props = {{"xScale", 1.1}, {"yScale", 0.9}};
    sq.on_complete = [weak, audible](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b = weak.lock();
      if (!b) return;
      if (audible()) play("spa_flower_jump", {.volume = 0.5});
      Params back;
      back.time = 1200 * k;
      back.easing = "outElastic";
      back.props = {{"xScale", 1}, {"yScale", 1}};
      back.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
        if (auto b2 = weak.lock()) b2->hint(true);
      };
      b->add_transition("hint_box", b->layer_of("front"), back);
    };
    add_transition("hint_box", front, sq);
  }
  if (auto lid = part("giftbox_cover")) {
    hopping = true;
    Params up;
    up.delay = 30 * k;
    up.time = 120 * k;
    up.easing = "outSine";
    up.props = {{"y", lid->y - 30}};
    // Captured now because the lid will be 30 points higher when the downward leg is built.
    const float rest = lid->y;
    up.on_complete = [weak, audible, rest](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b = weak.lock();
      if (!b) return;
      if (audible()) play("gift_box_close");
      Params down;
      down.delay = 30 * k;
      down.time = 180 * k;
      down.easing = "inSine";
      down.props = {{"y", rest}};
      down.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
        if (auto b2 = weak.lock()) b2->hopping = false;
      };
      b->add_transition("hint_lid", b->part("giftbox_cover"), down);
    };
    add_transition("hint_lid", lid, up);
  }
  if (auto dg = part("diamond_group")) {
    Params up;
    up.delay = 60 * k;
    up.time = 120 * k;
    up.easing = "outSine";
    up.props = {{"y", dg->y - 20}};
    const float rest = dg->y;
    // The diamond is shown only after its delay, when the lid has already begun to lift.
    up.on_start = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b = weak.lock();
      if (!b) return;
      if (auto d = b->part("diamond_group")) d->isVisible = true;
      b->diamond_glow_animation(true);
    };
    up.on_complete = [weak, rest](const std::shared_ptr<platform::anim::Animatable>&) {
      auto b = weak.lock();
      if (!b) return;
      Params down;
      down.time = 180 * k;
      down.easing = "inSine";
      down.props = {{"y", rest}};
      down.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
        auto b2 = weak.lock();
        if (!b2) return;
        if (auto d = b2->part("diamond_group")) d->isVisible = false;
        b2->diamond_glow_animation(false);
      };
      b->add_transition("hint_diamond", b->part("diamond_group"), down);
    };
    add_transition("hint_diamond", dg, up);
  }
}

// Each timer fires once and then sets the next with a new random wait of 1 to 4 seconds.
// Cancelling the pending one therefore ends the chain.
void GiftBox::spawn_diamond_particle(bool on) {
  cancel_timer("sparkles");
  if (!on) return;
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  add_timer("sparkles", state_env::random_int(1000, 4000), [weak](platform::anim::TimerEvent&) {
    auto b = weak.lock();
    if (!b) return;
    if (auto e = platform::particles::find_emitter(b->emitter_name)) e->start();
    b->spawn_diamond_particle(true);
  });
}

// Switching off leaves the glow at the size it had reached; cancelling the "glow" slot also stops
// glow_leg from starting another leg.
void GiftBox::diamond_glow_animation(bool on) {
  cancel_transition("glow");
  auto glow = part("diamond_glow");
  if (!on || !glow) return;
  glow_leg(1.1);
}

// One leg of the pulse: up to 1.1, down to 1, up again, over and over; the
// first leg grows the glow from wherever it was left (half size on opening).
void GiftBox::glow_leg(double to) {
  auto glow = part("diamond_glow");
  if (!glow) return;
  std::weak_ptr<GiftBox> weak = std::static_pointer_cast<GiftBox>(shared_from_this());
  Params t;
  t.time = 400;
  t.props = {{"xScale", to}, {"yScale", to}};
  t.on_complete = [weak, to](const std::shared_ptr<platform::anim::Animatable>&) {
    if (auto b = weak.lock()) b->glow_leg(to > 1 ? 1 : 1.1);
  };
  add_transition("glow", glow, t);
}

// Handles only the "began" phase but returns true for all of them. Taps during a hop, during the
// opening or on an empty box change nothing.
bool GiftBox::touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  if (!is_opened) {
    if (hopping) return true;
    play("gift_box_open");
    set_box_state("open");
    lib_stats::set_game_data("gift_box_last_opened", state_env::now(), true);
  } else if (is_collectable && (settings::flag("give_free_gift_box") || free_gift_mode)) {
    // Cleared before the reward starts, so a quick second tap can't give the gift twice.
    is_collectable = false;
    lib_stats::set_game_data("free_gift_box_collected_time", state_env::now(), true);
    set_box_state("give_reward");
  }
  return true;
}

}  // namespace home_lib_inventory
