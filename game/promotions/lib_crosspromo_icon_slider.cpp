/*
 * Builds and runs a full-screen carousel of cross-promotion creatives, with one page for each
 * entry in the list. Pages live in a group centred on the screen, so a page at x 0 is in the
 * middle and its neighbours stand one screen width W to either side, wrapping round at the ends.
 * Drags, quick swipes and arrows shift the pages, and the neighbours, dots and view reports follow
 * from where the pages then stand. The slider's enabled flag gates touches: it turns on after the
 * fade-in and off during presses and closing. Destroying the slider gives back the key hold, key
 * listener and touch focus.
 */
#include "game/promotions/lib_crosspromo_icon_slider.hpp"

#include <cmath>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads_net.hpp"
#include "game/promotions/crosspromo_overlay.hpp"
#include "game/promotions/lib_crosspromo_icon_state.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/anim/easing.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/math/geometry.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/text/codec.hpp"

namespace lib_crosspromo_icon {

using namespace detail;
namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

constexpr const char* kFolder = "images/cross_icon/";
constexpr double kArrowMoveMs = 500;
constexpr double kPulseMs = 750;
constexpr double kSwipeMs = 250;
// A release counts as a swipe only if it comes within kSwipeMs, covers more than this horizontally
// and stays within kSwipeMaxAngle of the accepted line. Any other release just settles the nearest
// page.
constexpr float kSwipeMinDx = 15;
constexpr double kSwipeMaxAngle = 30;

std::shared_ptr<pd::Image> picture(pd::Node* parent, const std::string& name, float w, float h) {
  auto img = pd::new_image(parent, std::string(kFolder) + name, w, h);
  // The node is named after the file without its extension, so "xp_arrow.png" gives "xp_arrow". A
  // name with no dot is kept whole.
  img->name = name.substr(0, name.rfind('.'));
  return img;
}

bool inside(const pd::Node& node, float x, float y) {
  // Edges count as inside. The point must be in the same coordinates as content_bounds, which the
  // callers meet by passing the event's x and y.
  const pd::Bounds b = node.content_bounds();
  return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

// The standard press: 0.9, 1.1 and back to the node's own scale (a mirrored
// node stays mirrored).
void press_bounce(const NodePtr& node, std::function<void()> done) {
  ui_effects::BounceParams p;
  p.times = {80, 70, 60};
  // The horizontal steps are multiplied by the current scale to keep its sign: the left arrow at
  // -1 goes through -0.9 and -1.1 back to -1. The vertical steps are absolute and end at 1.
  const double sx = node->xScale;
  p.scales_x = {0.9 * sx, 1.1 * sx, sx};
  p.scales_y = {0.9, 1.1, 1};
  p.callback = std::move(done);
  ui_effects::bounce(node, std::move(p));
}

}  // namespace

// --- opening the store -----------------------------------------------------------

std::string icon_referrer(const Json& creative_id) {
  // Made safe: values go percent-encoded, so a creative id cannot add referrer keys of its own.
  std::string r = "utm_source=" + platform::text::url_encode(settings::text("sku")) + "&utm_campaign=icon";
  // Any id that is neither text nor a number becomes empty, and utm_content is then left out
  // altogether. An id such as "a&b" goes in as "a%26b".
  const std::string id = creative_id.is_string() || creative_id.is_number() ? record::to_text(creative_id) : "";
  if (!id.empty()) r += "&utm_content=" + platform::text::url_encode(id);
  return r;
}

bool inline_install_enabled() {
  // Three sources are asked in order and the first that is set decides. This one states the
  // opposite (disabled), hence the negation, and counts only if it is a real boolean. A null in
  // the second source is treated as unset, and last comes the platform default.
  if (const Json* v = record::find(settings::params("crosspromo_params"), "xp_icon_inline_disabled"); v && v->is_boolean())
    return !v->get<bool>();
  if (const Json* v = settings::get("crosspromo_icon_inline_install"); v && !v->is_null()) return record::truthy(v);
  return settings::text("targetPlatform") == "play";
}

void open_store(const std::string& sku, const std::string& app_url, const Json& creative_id) {
  // Tries the ways to the store from most to least direct: an inline install, then the app opened
  // by sku on itunes, then the plain address. Each needs its own input, so with both sku and
  // app_url empty nothing opens.
  if (!sku.empty() && inline_install_enabled()) {
    if (lib_installed_apps::inline_install(sku, std::nullopt, icon_referrer(creative_id))) return;
    debug("inline install not handled; opening the store");
  }
  const std::optional<std::string> url = app_url.empty() ? std::nullopt : std::optional<std::string>(app_url);
  if (settings::text("targetPlatform") == "itunes" && !sku.empty()) {
    lib_installed_apps::open_app(sku, std::nullopt, url);
    return;
  }
  // The system opens only https pages (the native layer refuses the rest).
  if (!app_url.empty()) platform::native::open_url(app_url);
}

// --- page --------------------------------------------------------------------------

void Page::create(Slider& owner) {
  name = "creative_" + std::to_string(id);
  // Requires id and creative to be set, and both page and slider to be owned by shared pointers
  // already. The slider holds its pages, so the page's link back must be locked before each use
  // and can turn out empty.
  slider = std::static_pointer_cast<Slider>(owner.shared_from_this());
  const Json& rec = record::object_or_empty(creative, orientation() == "portrait" ? "image_portrait" : "image_landscape");
  auto layer = std::make_shared<pd::Container>(owner.W, owner.H);
  insert(layer);
  (*layers)["creative"] = layer;
  // Only a picture already in the cache is shown; nothing is fetched here. Without one the page is
  // still built, with its button working, and the failure is only logged.
  if (auto file = cache_file_name(creative_image_url(creative));
      file && pd::texture_file_exists(cache_path(display_name(*file)), pd::BaseDir::Caches)) {
    const float w = static_cast<float>(record::number(rec, "width", owner.W));
    const float h = static_cast<float>(record::number(rec, "height", owner.H));
    auto img = pd::new_image(layer.get(), cache_path(display_name(*file)), w, h, pd::BaseDir::Caches);
    img->name = "creative_picture_" + std::to_string(id);
    (*items)["creative"] = img;
  } else {
    debug("ERROR: no picture for creative " + std::to_string(id));
  }

  const bool installed = is_creative_installed(creative);
  // The size goes with the picture chosen beside it, and the placement below is worked out from
  // it, so the picture, bw and bh must change together.
  const float bw = installed ? 176 : 180, bh = installed ? 62 : 56;
  auto button = pd::new_image(this, std::string(kFolder) + (installed ? "play_button_green.png" : "xp_download_now_red.png"),
                              bw, bh);
  button->name = "download_button_" + std::to_string(id);
  if (orientation() == "portrait") {
    button->x = 0;
    // The factor 1.1 is the peak of the pulse, so the margin holds even at full size. With bh 56
    // the grown half height is 30.8, and the centre sits 53.8 from the edge, which leaves 23
    // clear.
    button->y = owner.H / 2 - (1.1f * bh / 2 + 23);
  } else {
    button->x = owner.W / 2 - (1.1f * bw / 2 + 5);
    button->y = owner.H / 2 - (1.1f * bh / 2 + 5);
  }
  // The button belongs to the page and keeps this listener. A strong pointer here would make a
  // cycle and the page would not be freed.
  std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
  button->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto p = weak.lock();
    return p ? p->touch(e) : true;
  });
  download_button = button;
  (*items)["download_button"] = button;
  animate_download_button(true);
}

void Page::pulse(bool up) {
  // Each half of the beat starts the opposite half when it completes, so the loop keeps itself
  // going at 1500 ms a cycle. It ends when the transition is cancelled, or here once the button or
  // the transitions are gone.
  if (!download_button || !transitions) return;
  std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
  anim::TransitionParams p;
  p.time = kPulseMs;
  p.props = {{"xScale", up ? 1.1 : 1.0}, {"yScale", up ? 1.1 : 1.0}};
  p.on_complete = [weak, up](const std::shared_ptr<anim::Animatable>&) {
    if (auto s = weak.lock()) s->pulse(!up);
  };
  add_transition("bounce_download", download_button, std::move(p));
}

void Page::animate_download_button(bool on) {
  // Cancelling first, even when switching on, keeps a second call from running two loops on the
  // same button.
  cancel_transition(std::string("bounce_download"));
  if (on) pulse(true);
}

bool Page::touch(const pd::TouchEvent& e) {
  // Mended: every slider, also the exit-shop one, holds its buttons during fades and bounces.
  auto owner = slider.lock();
  if (!owner || owner->enabled != true) return true;
  if (e.phase == "began") {
    owner->take_focus(download_button, e.id);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  // A release counts only for the finger that went down on this button. One that began elsewhere
  // and slid onto it is ignored.
  if (platform::input::focus(e.id) != download_button) return true;
  // Focus is given up before the position is tested, so a finger lifted outside the button does
  // not stay captured by it.
  platform::input::set_focus(nullptr, e.id);
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "cancelled" || !inside(*download_button, e.x, e.y)) return true;
  // Blocks further presses on the whole slider until the bounce ends. The pulse must stop as well,
  // because it and the bounce both drive the button's scale.
  owner->enabled = false;
  button_sound();
  animate_download_button(false);
  std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
  press_bounce(download_button, [weak] {
    auto p = weak.lock();
    if (!p) return;
    p->animate_download_button(true);
    // Controls come back before the address check below, so a creative with neither sku nor
    // address does not leave the slider locked.
    if (auto s = p->slider.lock()) s->enabled = true;
    const Json& c = p->creative;
    // Asked again at press time rather than remembered from create, so the action follows the
    // present answer even if the button picture was chosen on an earlier one.
    const bool installed = is_creative_installed(c);
    utils::logEvent("crosspromo_creative_touched", {{"app_name", record::text(c, "app_name")}, {"installed", installed}});
    const std::string sku = record::text(c, "app_sku"), url = record::text(c, "app_url");
    if (sku.empty() && url.empty()) {
      debug("creative without app_sku and app_url");
      return;
    }
    const Json creative_id = c.contains("creative_id") ? c["creative_id"] : Json();
    // The callback holds copies of all it needs and no pointer to the page, so it still works if
    // the slider has closed by the time the dialog is answered.
    parental_gate::show_dialog({[sku, url, creative_id, installed] {
                                  if (installed)
                                    lib_installed_apps::open_app(sku, std::nullopt,
                                                                 url.empty() ? std::nullopt : std::optional<std::string>(url));
                                  else
                                    open_store(sku, url, creative_id);
                                },
                                {}});
  });
  return true;
}

void Page::on_displayed(const std::string& mode, const std::string& direction) {
  debug("creative " + std::to_string(id) + " shown (" + mode + ", " + direction + ")");
  // Reports one view. Repeats are filtered by the slider's on_creative_displayed, not here, so a
  // direct call would send another request. The reply is only logged and nothing waits for it.
  const std::string view = record::text(creative, "view_url");
  if (view.empty()) return;
  // Made safe: the server's view address is requested only over https.
  auto url = lib_ads_net::checked_url(view, {}, "cross-promotion view");
  if (!url) return;
  platform::net::get(*url, [](const platform::net::Response& r) {
    debug("view answered: " + (r.is_error ? r.error : std::to_string(r.status)));
  });
}

// --- slider ------------------------------------------------------------------------

void Slider::create(const std::string& sku) {
  name = "crosspromo_slider";
  // Must come before the pages are built, since each page picks its button by whether its app is
  // installed.
  refresh_installed_apps();
  const auto m = lib_display_metrics::current();
  W = m.W;
  H = m.H;
  CX = m.center_x;
  CY = m.center_y;

  // The scenes' own back-key handling stays out while the slider is open.
  key_hold_ = startup_globals().KEY_EVENT_BLOCKED.take();
  std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(shared_from_this());
  key_listener_ = platform::input::add_key_listener([weak](const platform::input::KeyEvent& e) {
    auto s = weak.lock();
    return s ? s->key(e.keyName, e.phase) : false;
  });

  auto back = add_layer("back");
  auto bg = pd::new_rect(back.get(), CX, CY, W, H);
  bg->name = "crosspromo_slider_bg";
  bg->fill.color = {0, 0, 0, 1};
  // These two listeners claim touches and taps that land on the backdrop, so they do not carry on
  // to whatever lies behind the slider.
  bg->add_touch_listener([](const pd::TouchEvent&) { return true; });
  bg->add_tap_listener([](const pd::TouchEvent&) { return true; });
  (*items)["bg"] = bg;

  auto clip = std::make_shared<pd::Container>(W, H);
  clip->name = "crosspromo_slider_middle";
  clip->x = CX;
  clip->y = CY;
  insert(clip);
  (*layers)["middle"] = clip;
  // The drag pad: groups take no touches themselves.
  auto pad = pd::new_rect(clip.get(), 0, 0, W, H);
  // Invisible but still hit-testable, which gives the clip a full-size area to be dragged by even
  // where a page has no picture.
  pad->isVisible = false;
  pad->isHitTestable = true;
  middle_ = pd::new_group(clip.get());
  (*groups)["middle"] = middle_;
  // Page ids start at 1, so 0 matches none of them and the first page shown is not mistaken for a
  // repeat.
  current_creative_id = 0;

  const Json& list = assets(data);
  // The start page, counted from 1. An empty or unknown sku leaves the first page, and if several
  // entries share the sku the first one wins.
  int s = 1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!sku.empty() && record::text(list[i], "app_sku") == sku) {
      s = static_cast<int>(i) + 1;
      break;
    }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto page = std::make_shared<Page>();
    page->creative = list[i];
    page->id = static_cast<int>(i) + 1;
    middle_->insert(page);
    page->create(*this);
    // Puts the start page at 0 and the rest in list order around it: with s 3, page 1 stands at
    // -2W and page 4 at W. The wrap-round neighbours are moved into place later by
    // fix_middles_neighbours.
    page->x = static_cast<float>(page->id - s) * W;
    (*items)["creative_" + std::to_string(page->id)] = page;
    pages.push_back(page);
  }
  clip->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto sl = weak.lock();
    return sl ? sl->touch(e) : true;
  });

  auto front = add_layer("front");
  if (count() >= 2) {
    const float left = static_cast<float>(utils::get_left_safe_offset()), right = static_cast<float>(utils::get_right_safe_offset());
    for (const char* which : {"arrow_left", "arrow_right"}) {
      auto arrow = picture(front.get(), "xp_arrow.png", 30, 35);
      const bool is_left = std::string(which) == "arrow_left";
      arrow->name = which;
      // The sign is the way the pages travel, not the way the arrow points: the left arrow pushes
      // the current page right to bring in the one before it.
      arrow->fields["direction"] = is_left ? 1 : -1;
      if (is_left) arrow->xScale = -1;
      arrow->x = is_left ? m.min_x + 20 + left : m.max_x - 20 - right;
      arrow->y = CY;
      const std::string key = which;
      arrow->add_touch_listener([weak, key](const pd::TouchEvent& e) {
        auto sl = weak.lock();
        return sl ? sl->on_arrow_touch(key, e, false) : true;
      });
      (*items)[key] = arrow;
    }
    auto dots = lib_object::new_object();
    dots->name = "dots";
    front->insert(dots);
    auto row = dots->add_layer("dots");
    const int n = count();
    for (int i = 1; i <= n; ++i) {
      auto g = dots->add_group("dot_" + std::to_string(i), std::string("dots"));
      // Centres the row on 0 with 15 between dots. Four dots fall at -22.5, -7.5, 7.5 and 22.5;
      // five run from -30 to 30.
      g->x = static_cast<float>((i - n * 0.5 - 0.5) * 15);
      // Both pictures lie on the same spot, and fix_middles_neighbours shows one and hides the
      // other. It finds them by these names, so the two places must agree.
      for (const char* kind : {"off", "on"}) {
        auto d = pd::new_image(g.get(), std::string(kFolder) + (std::string(kind) == "on" ? "xp_spot_full.png" : "xp_spot_empty.png"),
                               10, 10);
        d->name = std::string("dot_") + kind + "_" + std::to_string(i);
        (*dots->items)[d->name] = d;
      }
    }
    (void)row;
    dots->x = CX;
    dots->y = m.max_y - 10;
    (*items)["dots"] = dots;
  }
  // Runs after the dots are stored in items, since it also lights the right one. The view report
  // follows it because that looks for the page in the middle.
  fix_middles_neighbours(s, std::string("left"), 0.f);
  on_creative_displayed("icon", "0");

  auto sticker = picture(front.get(), "xp_ad_sticker.png", 45, 31);
  sticker->name = "crosspromo_ad";
  sticker->x = m.min_x + static_cast<float>(utils::get_left_safe_offset()) + 4 + 45 / 2.f;
  sticker->y = m.max_y - 3 - 31 / 2.f;
  (*items)["ad"] = sticker;
  auto close_button = picture(front.get(), "xp_cancel.png", 40, 40);
  close_button->name = "crosspromo_close";
  close_button->x = m.max_x - static_cast<float>(utils::get_right_safe_offset()) - 25;
  close_button->y = m.min_y + 25 + (orientation() == "portrait" ? static_cast<float>(utils::get_safe_offset("portrait")) : 0);
  close_button->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto sl = weak.lock();
    if (!sl || sl->enabled != true) return true;
    // Looked up at touch time instead of captured, as a listener holding its own button would keep
    // that button alive.
    auto node = sl->items ? (*sl->items)["close"] : nullptr;
    if (!node) return true;
    if (e.phase == "began") {
      sl->take_focus(node, e.id);
    } else if ((e.phase == "ended" || e.phase == "cancelled") && platform::input::focus(e.id) == node) {
      platform::input::set_focus(nullptr, e.id);
      // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
      if (e.phase == "cancelled" || !inside(*node, e.x, e.y)) return true;
      sl->enabled = false;
      button_sound();
      std::weak_ptr<Slider> w = sl;
      press_bounce(node, [w] {
        if (auto s = w.lock()) s->close();
      });
    }
    return true;
  });
  (*items)["close"] = close_button;

  crosspromo_overlay::fade_in(*this, [](lib_object::DisplayObject& v) {
    auto& s = static_cast<Slider&>(v);
    // close() sets enabled to false, so this test keeps a fade-in that ends late from turning the
    // controls back on.
    if (!s.destroyed_ && s.enabled != false) s.enabled = true;
  });
}

std::pair<int, std::string> Slider::get_middle_creative() const {
  for (const auto& p : pages)
    if (std::fabs(p->x) <= W / 2) return {p->id, p->x > 0 ? "left" : "right"};
  return {1, "left"};
}

void Slider::fix_middles_neighbours(std::optional<int> index, std::optional<std::string> side, std::optional<float> x) {
  if (pages.empty()) return;
  auto [m, s] = get_middle_creative();
  if (items)
    if (auto dots = std::dynamic_pointer_cast<lib_object::DisplayObject>((*items)["dots"]); dots && dots->items)
      for (int i = 1; i <= count(); ++i) {
        // Dots follow the page that is really in the middle, not the index passed in. During an
        // arrow move they switch as the next page takes over the centre, while placement still
        // hangs on the page that is leaving.
        if (auto on = (*dots->items)["dot_on_" + std::to_string(i)]) on->isVisible = i == m;
        if (auto off = (*dots->items)["dot_off_" + std::to_string(i)]) off->isVisible = i != m;
      }
  // The override needs both index and side; either one alone is ignored.
  if (index && side) {
    m = *index;
    s = *side;
  }
  if (m < 1 || m > count()) return;
  const PagePtr& page = pages[static_cast<std::size_t>(m - 1)];
  // The ends wrap round. With five pages, page 1 has page 5 before it and page 5 has page 1 after
  // it.
  const PagePtr& prev = pages[static_cast<std::size_t>(m == 1 ? count() - 1 : m - 2)];
  const PagePtr& next = pages[static_cast<std::size_t>(m == count() ? 0 : m)];
  // A caller inside an easing step passes the x the page is about to get, because page->x still
  // holds the previous frame's value.
  const float X = x ? *x : page->x;
  if (prev == page) {
    // A single page has no neighbours.
  } else if (prev == next) {
    // With two pages the same one is both previous and next, so it can stand on one side only, and
    // it goes where the gap opens.
    prev->x = s == "left" ? X - W : X + W;
  } else {
    prev->x = X - W;
    next->x = X + W;
  }
  for (const auto& p : pages) p->isVisible = p == page || p == prev || p == next;
  prev->to_front();
  page->to_front();
  next->to_front();
}

void Slider::on_creative_displayed(const std::string& mode, const std::string& direction) {
  if (pages.empty()) return;
  const int m = get_middle_creative().first;
  // A drag that falls back to the same page is not reported as a new view.
  if (m == current_creative_id) return;
  if (m < 1 || m > count()) {
    debug("ERROR: no page " + std::to_string(m) + " to show");
    return;
  }
  current_creative_id = m;
  pages[static_cast<std::size_t>(m - 1)]->on_displayed(mode, direction);
}

void Slider::move_page(int index, float to, double time_ms, std::string side, std::function<void(bool)> done) {
  if (index < 1 || index > count()) return;
  PagePtr page = pages[static_cast<std::size_t>(index - 1)];
  std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(shared_from_this());
  // The neighbours are placed inside the easing step, so they keep pace with
  // the page in the same frame.
  auto curve = anim::easing_or_linear("inOutSine");
  anim::TransitionParams p;
  p.time = time_ms;
  // The arguments are elapsed time, duration, start value and change, so v is the page's next x.
  // The value is returned unchanged, and placing the neighbours is only a side effect.
  p.easing = [weak, index, side, curve](double t, double d, double b, double c) {
    const double v = curve(t, d, b, c);
    if (auto s = weak.lock()) s->fix_middles_neighbours(index, side, static_cast<float>(v));
    return v;
  };
  p.props = {{"x", to}};
  p.on_complete = [done](const std::shared_ptr<anim::Animatable>&) { done(true); };
  // Page moves share this one name, and the old one is stopped first so that two cannot pull the
  // pages at once. An index out of range returns earlier, without calling done.
  cancel_transition(std::string("snap_middle"));
  add_transition("snap_middle", page, std::move(p));
}

bool Slider::touch(const pd::TouchEvent& e) {
  if (enabled != true || count() < 2) return true;
  NodePtr pad = layers ? (*layers)["middle"] : nullptr;
  if (e.phase == "began") {
    take_focus(pad, e.id);
    // A drag stops a running page move, an arrow's too.
    cancel_transition(std::string("snap_middle"));
    // An arrow move normally lifts this lock when it completes, so cutting the move short has to
    // lift it too.
    arrows_disabled = false;
    start_time = e.time;
  } else if (e.phase == "moved") {
    if (platform::input::focus(e.id) != pad) return true;
    const float dx = e.x - last_x_;
    // All pages shift together, then the neighbours are placed again around whichever page is now
    // in the middle. That is what lets a drag go on past either end of the list.
    for (const auto& p : pages) p->x += dx;
    fix_middles_neighbours();
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (platform::input::focus(e.id) != pad) return true;
    // A cancelled drag goes on to settle like a lifted one, so the pages are not left between two
    // positions.
    platform::input::set_focus(nullptr, e.id);
    auto [m, side] = get_middle_creative();
    const double dt = e.time - start_time;
    const float dx = e.x - e.xStart, dy = e.y - e.yStart;
    // The quarter turn and the fold to 180 make opposite directions equal: angles of 10 and 190
    // both end as 100, which is 10 away from 90.
    double a = std::fmod(platform::math::angle({0, 0}, {dx, dy}) + 90, 360.0);
    if (a < 0) a += 360;
    a = std::fmod(a, 180.0);
    if (dt < kSwipeMs && std::fabs(dx) > kSwipeMinDx && std::fabs(a - 90) < kSwipeMaxAngle) {
      const std::string word = dx > 0 ? "left" : "right";
      const float mx = pages[static_cast<std::size_t>(m - 1)]->x;
      // Turns the page only if the drag has not already done so; past half a width the neighbour
      // is in the middle and settling is enough. With W 400, a flick of -60 leaves the page at -60
      // and acts as the right arrow, sending it to -400.
      if (std::fabs(dx) < W / 2 && ((word == "left" && mx > 0) || (word == "right" && mx < 0))) {
        last_x_ = e.x;
        const std::string arrow = "arrow_" + word;
        if (auto node = items ? (*items)[arrow] : nullptr) {
          pd::TouchEvent t = e;
          t.x = node->x;
          t.y = node->y;
          t.phase = "began";
          on_arrow_touch(arrow, t, true);
          t.phase = "ended";
          on_arrow_touch(arrow, t, true);
        }
        return true;
      }
    }
    const float x = pages[static_cast<std::size_t>(m - 1)]->x;
    std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(shared_from_this());
    const std::string s = side;
    // Time grows with distance: 150 off centre takes 250 ms, and a page already in place still
    // takes 100 ms. The side is saved beforehand because at x 0 it would read as "right".
    move_page(m, 0, std::fabs(x) + 100, side, [weak, s](bool) {
      if (auto sl = weak.lock()) {
        sl->fix_middles_neighbours();
        sl->on_creative_displayed("drag", s);
      }
    });
  }
  // The next move event measures its shift from here. The swipe branch returns early and so sets
  // it for itself.
  last_x_ = e.x;
  return true;
}

bool Slider::on_arrow_touch(const std::string& arrow, const pd::TouchEvent& e, bool swipe) {
  if (arrows_disabled || enabled != true || count() < 2) return true;
  NodePtr node = items ? (*items)[arrow] : nullptr;
  if (!node) return true;
  if (e.phase == "began") {
    if (!swipe) take_focus(node, e.id);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  // A swipe arrives with no focus on the arrow, so it skips the focus and position tests as well
  // as the sound and bounce.
  if (!swipe) {
    if (platform::input::focus(e.id) != node) return true;
    platform::input::set_focus(nullptr, e.id);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "cancelled" || !inside(*node, e.x, e.y)) return true;
    button_sound();
    press_bounce(node, {});
  }
  const int direction = record::number(node->fields, "direction", -1) > 0 ? 1 : -1;
  const int m = get_middle_creative().first;
  const std::string side = direction > 0 ? "left" : "right";
  arrows_disabled = true;
  std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(shared_from_this());
  const float to = static_cast<float>(direction) * W;
  const std::string mode = swipe ? "swipe" : "button";
  // Page m is the one leaving. The neighbours are set from its exact end position first, which
  // puts the new page at 0, and only then can on_creative_displayed find and report it.
  move_page(m, to, kArrowMoveMs, side, [weak, m, side, to, mode](bool) {
    auto s = weak.lock();
    if (!s) return;
    s->fix_middles_neighbours(m, side, to);
    s->arrows_disabled = false;
    s->on_creative_displayed(mode, side);
  });
  return true;
}

bool Slider::key(const std::string& key_name, const std::string& phase) {
  return crosspromo_overlay::back_key(key_name, phase, destroyed_, [this] { close(); });
}

void Slider::take_focus(const NodePtr& node, std::int64_t finger) {
  platform::input::set_focus(node, finger);
  // Remembers the last finger that took focus, so on_destroyed can release it if the slider goes
  // away in mid-touch.
  finger_ = finger;
}

void Slider::close() {
  // A second request during the fade, from the button or the back key, does nothing. The fade ends
  // in destroy(), which leads to on_destroyed.
  if (destroyed_ || closing_) return;
  closing_ = true;
  enabled = false;
  crosspromo_overlay::fade_out(*this, [](lib_object::DisplayObject& v) { v.destroy(); });
}

void Slider::on_destroyed() {
  // Runs its work once. It does not rely on close() having been called, so destroying the slider
  // directly also releases what create took.
  if (destroyed_) return;
  destroyed_ = true;
  key_hold_.release();
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
  key_listener_ = 0;
  release_focus_within(*this, finger_);
  on_slider_destroyed(*this);
}

SliderPtr new_crosspromo(const std::string& sku) {
  auto s = std::make_shared<Slider>();
  s->data = get_games_data();  // a copy: later refreshes leave an open slider alone
  // Hooked up before create takes the key hold and listener, so they are given back however the
  // slider ends. The data must also be set by then, as create builds its pages from it.
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject& o) { static_cast<Slider&>(o).on_destroyed(); });
  pd::stage().root().insert(s);
  s->create(sku);
  return s;
}

}  // namespace lib_crosspromo_icon
