/*
 * Runs the HUD's promotion button and starts the module behind it. Creating the button registers
 * it in the shared State and calls init, which loads the stored creatives; once their pictures are
 * cached, show_icon lets the button build one image per creative and cycle through them by timer.
 * A tap bounces the button and then opens the slider at that app, and the slider's end restarts
 * the cycle. State holds the button and slider weakly, so callbacks lock them and do nothing when
 * they are gone.
 */
#include "game/promotions/lib_crosspromo_icon_button.hpp"

#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/promotions/lib_crosspromo_icon_slider.hpp"
#include "game/promotions/lib_crosspromo_icon_state.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/net/net.hpp"

namespace lib_crosspromo_icon {

using namespace detail;
namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

auto& bus() { return platform::input::bus(); }

bool may_show() { return settings::flag("showAds") || settings::flag("force_show_crosspromo_icon"); }

void bounce_scales(const NodePtr& node, std::vector<double> times, std::vector<double> scales, std::function<void()> done = {}) {
  ui_effects::BounceParams p;
  p.times = std::move(times);
  p.scales = std::move(scales);
  p.callback = std::move(done);
  ui_effects::bounce(node, std::move(p));
}

// Pictures that the system took from the caches folder while the game was
// away: the slider closes, the button hides, and both come back once the
// pictures are fetched again.
void on_app_resume() {
  State& s = state();
  if (!s.initialized) return;
  auto slider = s.slider.lock();
  auto button = s.button.lock();
  const bool slider_gone = slider && !images_cached(Picture::full_screen);
  // A button that has not built its icons yet has nothing to lose, so only loaded icons are
  // checked.
  const bool icons_gone = button && button->icons_loaded && !images_cached(Picture::icon);
  if (!slider_gone && !icons_gone) return;
  if (slider_gone) destroy();
  if (icons_gone) button->clear_icons();
  download_images();
}

// The remote values changed what is visible (installed apps, thresholds).
void refresh_promos() {
  State& s = state();
  // Works only when the stored list has its pictures cached; otherwise download_images computes
  // the visible list itself once the last file arrives.
  if (!s.initialized || !check_images_downloaded()) return;
  s.games_data = visible_creatives();
  auto button = s.button.lock();
  if (!button) return;
  if (visible_assets().empty()) {
    // The icons stay built until the next load_icons replaces them.
    button->cancel_timer(std::string("auto_icon_change"));
    button->isVisible = false;
    button->icons_loaded = false;
    return;
  }
  if (button->icons_loaded) {
    // Icons on show are not rebuilt here: the flag makes the next change_crosspromo_icon recompute
    // the list and rebuild, and the 250 ms timer brings that change forward.
    button->reload_on_icon_change = true;
    std::weak_ptr<Button> weak = button;
    button->add_timer("auto_icon_change", 250, [weak](anim::TimerEvent&) {
      if (auto b = weak.lock()) b->change_crosspromo_icon();
    });
    return;
  }
  show_icon(true);
}

}  // namespace

// --- button ------------------------------------------------------------------------

void Button::create() {
  add_layer("icons");
  for (auto id : listeners_) bus().remove(id);
  listeners_.clear();
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  listeners_.push_back(bus().add("remote_config_event", [weak](const Json&) {
    if (auto b = weak.lock()) b->remote_config_event();
    return false;
  }));
  listeners_.push_back(bus().add("change_crosspromo_icon", [weak](const Json&) {
    if (auto b = weak.lock()) b->change_crosspromo_icon();
    return false;
  }));
  listeners_.push_back(bus().add("show_crosspromo_icon", [weak](const Json& e) {
    if (auto b = weak.lock()) b->show_crosspromo_icon(e);
    return false;
  }));
  lib_object::extend_on_destroy(*this, [](lib_object::DisplayObject& o) { static_cast<Button&>(o).on_destroyed(); });
}

void Button::bounce_in() {
  xScale = yScale = 0.01f;
  bounce_scales(shared_from_this(), {150, 70, 60}, {1.1, 0.9, 1});
}

void Button::show(bool dont_bounce) {
  if (isVisible) return;
  isVisible = true;
  if (!dont_bounce) bounce_in();
}

void Button::clear_icons() {
  cancel_timer(std::string("auto_icon_change"));
  if (items) {
    std::vector<std::string> keys;
    for (auto& [k, v] : *items) keys.push_back(k);
    for (auto& k : keys) destroy_item(k);
  }
  icons_loaded = false;
  reload_on_icon_change = false;
  isVisible = false;
}

// Builds an image for each visible creative whose icon file is found, then shows the next one.
// When icons are already built it only sets reload_on_icon_change and leaves the rebuild to the
// next icon change, so the icon on show is not pulled away early.
void Button::load_icons() {
  if (icons_loaded) {
    reload_on_icon_change = true;
    return;
  }
  icons_loaded = true;
  if (items) {
    std::vector<std::string> keys;
    for (auto& [k, v] : *items) keys.push_back(k);
    for (auto& k : keys) destroy_item(k);
  }
  NodePtr layer = layers ? (*layers)["icons"] : nullptr;
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  bool missing = false;
  const Json& list = visible_assets();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    auto file = cache_file_name(icon_url(c));
    if (!file || !pd::texture_file_exists(cache_path(display_name(*file)), pd::BaseDir::Caches)) {
      // The texture check above uses the display name, this one the real file name: only a file
      // absent from the cache asks for a download, while one that is there but not found as a
      // texture is just skipped.
      if (!file || !lib_cache::file_exists(cache_path(*file))) missing = true;
      debug("ERROR: no icon picture for creative " + std::to_string(i + 1));
      continue;
    }
    const Json& rec = record::object_or_empty(c, "icon");
    const float w = static_cast<float>(record::number(rec, "width", kDefaultIconSize)) * icon_scale;
    const float h = static_cast<float>(record::number(rec, "height", kDefaultIconSize)) * icon_scale;
    auto img = pd::new_image(layer.get(), cache_path(display_name(*file)), w, h, pd::BaseDir::Caches);
    // The number is the place in the visible list, not a count of images built, so the key,
    // icon_id and the entry that gives display_time stay in step even after a skipped creative.
    const std::string key = "icon_" + std::to_string(i + 1);
    img->name = "crosspromo_" + key;
    img->fields["sku"] = record::text(c, "app_sku");
    std::weak_ptr<pd::Image> weak_img = img;
    img->add_touch_listener([weak, weak_img](const pd::TouchEvent& e) {
      auto b = weak.lock();
      auto icon = weak_img.lock();
      return b && icon ? b->touch(e, icon) : true;
    });
    (*items)[key] = img;
  }
  // Runs from a timer, after this build has finished, because download_images may call show_icon
  // and so come back into load_icons.
  if (missing) add_timer("download_images", 1, [](anim::TimerEvent&) { download_images(); });
  State& s = state();
  // A new button takes up where the destroyed one stopped: after icon 2 of 3, the change below
  // shows icon 3.
  if (s.last_icon_id) {
    icon_id = s.last_icon_id;
    s.last_icon_id.reset();
  }
  change_crosspromo_icon();
}

// Moves to the next icon and wraps: with three creatives the order is 1, 2, 3, 1, and an icon_id
// left over from a longer list also falls back to 1. A due reload is done first; load_icons then
// calls back here with the flag cleared, so the recursion ends after one round.
void Button::change_crosspromo_icon() {
  if (reload_on_icon_change && check_images_downloaded()) {
    state().games_data = visible_creatives();
    reload_on_icon_change = false;
    icons_loaded = false;
    load_icons();
    return;
  }
  const Json& list = visible_assets();
  const int n = static_cast<int>(list.size());
  if (n == 0) return;
  icon_id = icon_id ? *icon_id + 1 : 1;
  if (*icon_id > n || *icon_id < 1) icon_id = 1;
  if (items)
    for (auto& [k, v] : *items)
      if (v) v->isVisible = k == "icon_" + std::to_string(*icon_id);
  cancel_timer(std::string("auto_icon_change"));
  // A single creative needs no timer. display_time is in seconds, so the default 60 becomes 60000
  // ms.
  if (n > 1) {
    const Json& c = list[static_cast<std::size_t>(*icon_id - 1)];
    const double seconds = record::number(c, "display_time", kDefaultDisplayTime);
    std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
    add_timer("auto_icon_change", seconds * 1000, [weak](anim::TimerEvent&) {
      if (auto b = weak.lock()) b->change_crosspromo_icon();
    });
  }
}

// The press takes the focus for its finger, and only a lift with the focus still on the same icon
// and inside its bounds counts as a tap. While `enabled` is false, from the tap to the end of its
// bounce, further touches are ignored.
bool Button::touch(const pd::TouchEvent& e, const NodePtr& icon) {
  if (!enabled) return true;
  if (e.phase == "began") {
    platform::input::set_focus(icon, e.id);
    finger_ = e.id;
    return true;
  }
  if ((e.phase != "ended" && e.phase != "cancelled") || platform::input::focus(e.id) != icon) return true;
  const pd::Bounds b = icon->content_bounds();
  // Mended: a touch the system cancels (an edge swipe, a call) only lets go; the slider opens for a finger lifted on the icon.
  if (e.phase == "cancelled" || e.x < b.xMin || e.x > b.xMax || e.y < b.yMin || e.y > b.yMax) {
    platform::input::set_focus(nullptr, e.id);
    return true;
  }
  enabled = false;
  button_sound();
  const std::string sku = record::text(icon->fields, "sku");
  const std::int64_t finger = e.id;
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  bounce_scales(shared_from_this(), {80, 70, 60}, {0.9, 1.1, 1}, [weak, sku, finger] {
    auto self = weak.lock();
    if (!self) return;
    State& s = state();
    if (!s.slider.lock()) {
      // Pictures the system removed are fetched again before the slider opens.
      if (!images_cached(Picture::full_screen)) {
        platform::input::set_focus(nullptr, finger);
        self->enabled = true;
        download_images();
        return;
      }
      s.slider = new_crosspromo(sku);
      // The icon stays put while the slider is open; on_slider_destroyed starts the cycle again
      // 250 ms after it closes.
      self->cancel_timer(std::string("auto_icon_change"));
    }
    utils::logEvent("crosspromo_opened", {{"opened", true}});
    platform::input::set_focus(nullptr, finger);
    self->enabled = true;
    check_show_banner("open");
    bus().dispatch("on_crosspromo_open", {{"mode", true}});
  });
  return true;
}

void Button::show_crosspromo_icon(const Json& event) {
  const bool mode = record::is_true(event, "mode");
  if (NodePtr layer = layers ? (*layers)["icons"] : nullptr) layer->isVisible = mode;
  if (isVisible && mode && record::truthy(event, "bounce")) bounce_in();
}

// Switched on, this publishes only if an earlier show_icon had creatives to show but was held back
// by the setting (can_be_visible). Switched off, a visible button shrinks for 150 ms and is hidden
// only then.
void Button::remote_config_event() {
  if (settings::flag("show_crosspromo_icon")) {
    if (!isVisible && can_be_visible) show_icon();
    return;
  }
  if (!isVisible) return;
  transition().cancel();
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  anim::TransitionParams p;
  p.time = 150;
  p.props = {{"xScale", 0.01}, {"yScale", 0.01}};
  p.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
    if (auto b = weak.lock()) {
      b->isVisible = false;
      b->xScale = b->yScale = 1;  // Mended: a later show without its bounce would stay at 0.01
    }
  };
  transition() = anim::transitions().to(weak, std::move(p));
}

void Button::on_destroyed() {
  for (auto id : listeners_) bus().remove(id);
  listeners_.clear();
  State& s = state();
  // A newer button may have registered itself already, so the field is cleared only when it still
  // points here.
  if (s.button.lock().get() == this) s.button.reset();
  // A tap whose bounce has not ended still holds the finger's focus, and its callback can no
  // longer release it.
  if (!enabled) release_focus_within(*this, finger_);
  if (icon_id) s.last_icon_id = icon_id;
}

ButtonPtr new_crosspromo_button(const ButtonParams& params) {
  auto b = std::make_shared<Button>();
  b->name = "button_crosspromo";
  b->icon_scale = params.icon_scale;
  b->isVisible = false;
  b->create();
  // The button must be registered before init, because init reaches show_icon at once when the
  // pictures are cached, and show_icon finds the button only through State.
  state().button = b;
  init();
  return b;
}

// --- the module ------------------------------------------------------------------

void detail::on_slider_destroyed(const Slider& slider) {
  State& s = state();
  // Mended: only the button's own slider clears the field; an exit-shop slider closing leaves an open one tracked.
  if (s.slider.lock().get() == &slider) s.slider.reset();
  check_show_banner("close");
  if (auto b = s.button.lock()) {
    std::weak_ptr<Button> weak = b;
    b->add_timer("auto_icon_change", 250, [weak](anim::TimerEvent&) {
      if (auto btn = weak.lock()) btn->change_crosspromo_icon();
    });
  }
  bus().dispatch("on_crosspromo_open", {{"mode", false}});
}

// An empty list hides the button, a missing permission from may_show leaves it as it is, and a
// disabled show_crosspromo_icon only notes in can_be_visible that it could be shown. The data
// counts as ready in all these cases, even without a button.
void show_icon(bool dont_bounce) {
  State& s = state();
  if (auto b = s.button.lock()) {
    b->can_be_visible = false;
    if (visible_assets().empty()) {
      b->isVisible = false;
    } else if (may_show()) {
      if (settings::flag("show_crosspromo_icon")) {
        b->load_icons();
        b->show(dont_bounce);
      } else {
        b->can_be_visible = true;
      }
    }
  }
  s.all_data_ready = true;
}

void init() {
  State& s = state();
  clean_cache_once();
  // Passes the flag before it is set below: false on the first call, true later. The cache is
  // cleaned before this, so pictures removed there are seen as missing and fetched again.
  load_creatives(s.initialized);
  if (!s.firebase_listener)
    s.firebase_listener = bus().add("firebase_remote_config_event", [](const Json&) {
      refresh_promos();
      return false;
    });
  if (!s.system_listener)
    s.system_listener = bus().add("system", [](const Json& e) {
      if (record::text(e, "type") == "applicationResume") on_app_resume();
      return false;
    });
  s.initialized = true;
}

bool initialized() { return state().initialized; }
bool all_data_ready() { return state().all_data_ready; }

void destroy() {
  if (auto slider = state().slider.lock()) slider->destroy();
}

ButtonPtr crosspromo_button_obj() { return state().button.lock(); }
SliderPtr crosspromo_obj() { return state().slider.lock(); }

void install() {
  auto& xp = lib_exit_shop_ad::crosspromo();
  xp.init = [] { init(); };
  xp.initialized = [] { return initialized(); };
  xp.all_data_ready = [] { return all_data_ready(); };
  xp.get_games_data = [] { return visible_assets(); };
  xp.new_crosspromo = [](const std::string& sku) { new_crosspromo(sku); };
}

void reset() {
  State& s = state();
  // The slider closes while State still knows the button. State is replaced last, since the
  // timers, requests and listener ids needed below would be lost with it.
  if (auto slider = s.slider.lock()) slider->destroy();
  s.download_images_delay_timer.cancel();
  s.download_data_delay_timer.cancel();
  if (s.list_request) platform::net::cancel(s.list_request);
  if (s.picture_request) platform::net::cancel(s.picture_request);
  bus().remove(s.firebase_listener);
  bus().remove(s.system_listener);
  s = State{};
}

}  // namespace lib_crosspromo_icon
