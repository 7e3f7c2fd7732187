// The list screen: a full-screen grid of tiles over everything, its header
// with the close control, and the tap through the question for parents.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/lib_loading.hpp"
#include "game/display/ui_effects.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/promotions/crosspromo_overlay.hpp"
#include "game/promotions/lib_crosspromo_v3_state.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace lib_crosspromo_v3 {

using namespace detail;

namespace {

namespace pd = platform::display;
namespace anim = platform::anim;
using pd::NodePtr;

constexpr float kHandOver = 10;  // points up or down before the grid scrolls
// Offsets from the tile's centre to its upper right corner area, 43.2 and -58.5, in the unscaled
// 96 by 130 tile; the group's scale shrinks them along with the icon.
constexpr float kBadgeDx = 0.45f * 96, kBadgeDy = -0.45f * 130;

void button_click() {
  if (auto* m = sounds::manager()) m->play_sound("button_sound");
}

// Exactly one of the two badges is visible at a time, and the state is also kept in the tile's
// fields.
void show_badge(const NodePtr& tile, bool pressed) {
  if (!tile) return;
  if (auto b = tile->find("icon_unactive")) b->isVisible = !pressed;
  if (auto b = tile->find("icon_active")) b->isVisible = pressed;
  tile->fields["is_activated"] = pressed;
}

}  // namespace

NodePtr Screen::scroll_area() {
  auto it = groups->find("scroll");
  return it == groups->end() ? nullptr : it->second;
}

void Screen::show_dots() {
  auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(scroll_area());
  // A second download while the dots are up must not add another set.
  if (!view || items->count("dots")) return;
  lib_loading::DotsOptions o;
  o.cnt = 5;
  o.spacing = 30;
  o.time = 1000;
  auto dots = lib_loading::new_loading_dots(o);
  dots->name = "crosspromo_v3_loading";
  const Layout& l = layout();
  // Halfway between the first and the last column: with six columns that is 2.5 steps right of the
  // first tile's centre.
  dots->x = l.first_x + l.col_step * (static_cast<float>(l.columns) - 1) / 2;
  dots->y = l.first_y;
  view->content->insert(dots);
  (*items)["dots"] = dots;
}

void Screen::remove_dots() { destroy_item("dots"); }

// Builds the whole screen while enabled is still false, so touches on the tiles and the close
// control do nothing until the fade-in ends.
void Screen::create() {
  const auto& m = pd::stage().metrics();
  const float left = m.screenOriginX, top = m.screenOriginY;
  const float S = m.actualContentWidth, H = m.actualContentHeight;
  const Layout& l = layout();
  utils::logEvent("crosspromo_v3_opened", {{"opened", true}});
  key_hold_ = startup_globals().KEY_EVENT_BLOCKED.take();
  std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
  key_listener_ = platform::input::add_key_listener([weak](const platform::input::KeyEvent& e) {
    auto s = weak.lock();
    return s ? s->key(e.keyName, e.phase) : false;
  });

  // The layers are added from bottom to top. The header has to lie over the grid, because the
  // scroll area starts at 48 while the header reaches down to 53, and tiles slide under it.
  auto back = add_layer("back");
  auto middle = add_layer("middle");
  auto front = add_layer("front");
  auto bg = pd::new_rect(back.get(), left + S / 2, top + H / 2, S, H);
  bg->name = "crosspromo_v3_background";
  bg->fill.type = pd::Paint::Type::Image;
  bg->fill.texture = pd::load_texture(image("pattern.png"));
  // The fraction of the background one copy of the pattern covers, so that it keeps its 128 points
  // on any screen: 128 / 512 gives 0.25. The lower limit of 1 avoids dividing by zero.
  bg->fill.scaleX = 128 / std::max(1.f, S);
  bg->fill.scaleY = 128 / std::max(1.f, H);
  bg->isHitTestable = true;
  // Swallows touches between the tiles, which would otherwise reach whatever lies under the
  // screen.
  bg->add_touch_listener([](const pd::TouchEvent&) { return true; });

  auto header = pd::new_image(front.get(), image("white_bg.png"), S, 53);
  header->name = "crosspromo_v3_header";
  header->x = left + S / 2;
  header->y = top + 26.5f;
  auto logo = pd::new_image(front.get(), image("mirtal.png"), 70, 40);
  logo->name = "crosspromo_v3_logo";
  logo->x = left + l.margin_x + 6 + 35;
  logo->y = top + 26.5f;
  auto close_control = pd::new_image(front.get(), image("close_button.png"), 38, 38);
  close_control->name = "crosspromo_v3_close";
  // Margin of 10, half the control's 38, and the inset that init() stored.
  close_control->x = left + S - (10 + 19 + state().safe_inset);
  close_control->y = top + 26.5f - 3;
  (*items)["close_button"] = close_control;
  close_control->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return true;
    auto c = (*s->items)["close_button"];
    if (e.phase == "began") {
      platform::input::set_focus(c, e.id);
      s->finger_ = e.id;
      return true;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    platform::input::set_focus(nullptr, e.id);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "cancelled" || !platform::widget::is_within_bounds(*c, e.x, e.y)) return true;
    // Blocks further taps on the control and the tiles while the bounce runs; close() follows in
    // its callback.
    s->enabled = false;
    button_click();
    auto p = std::make_shared<ui_effects::BounceParams>();
    p->times = {100, 93.33, 86.67, 80, 66.67};
    p->scales_x = {1.1025, 0.9143, 1.0815, 0.9333, 1};
    p->scales_y = {0.9048, 1.092, 0.9238, 1.071, 1};
    p->callback = [weak] {
      if (auto sc = weak.lock()) sc->close();
    };
    ui_effects::bounce(c, p);
    return true;
  });

  scroll_view::Options so;
  so.x = left;
  so.y = top + 48;
  so.width = S;
  so.height = H - 48;
  auto view = scroll_view::new_scroll_view(middle.get(), so);
  view->name = "crosspromo_v3_scroll";
  (*groups)["scroll"] = view;
  auto console = pd::new_image(view->content.get(), image("console_icon.png"), 30, 28);
  console->name = "crosspromo_v3_console";
  console->x = l.margin_x + 23;
  console->y = 40;
  // Mended: the title speaks the player's language; the English table holds it word for word.
  auto title = pd::new_text(view->content.get(), languages::text("more_games_v3_title", kTitle), console->x + 20, 40,
                            "FredokaOne-Regular.ttf", 13);
  title->name = "crosspromo_v3_title";
  // Anchored at its left edge, so a longer translation grows to the right and not over the console
  // icon.
  title->anchorX = 0;

  // The scroll area must be registered in groups by now, as both the dots and the tiles look it up
  // there.
  generate();

  crosspromo_overlay::fade_in(*this, [](lib_object::DisplayObject& v) { static_cast<Screen&>(v).enabled = true; });
}

// With a cached list the tiles appear in this call. Otherwise the current list is empty, the
// second call builds no tiles, and the check timer returns here or brings the shipped list.
void Screen::generate() {
  load_games_list(std::static_pointer_cast<Screen>(shared_from_this()));
  create_cross_slider(false);
}

void Screen::create_cross_slider(bool from_resources) {
  auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(scroll_area());
  if (!view || destroyed_) return;
  State& s = state();
  crosspromo_menu::refresh_installed_list();
  if (!s.current.empty()) {
    tiles_from_cache = !from_resources;
    remove_dots();
    const Layout& l = layout();
    const auto order = crosspromo_menu::visible_order(s.current);
    const bool new_block = order.split > 0 && crosspromo_menu::crosspromo_switch("more_games_sort_new_block", true);
    const pd::BaseDir base = from_resources ? pd::BaseDir::Resource : pd::BaseDir::Caches;
    const std::string folder = from_resources ? kResourceFolder : kCacheFolder;
    int col = 0, row = 0;
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    for (std::size_t pos = 1; pos <= order.indexes.size(); ++pos) {
      // The games after the split begin on a row of their own. With six columns and a split of 4,
      // position 5 moves to the next row; with a split of 6 the row is already full, col is 0 and
      // no empty row appears.
      if (new_block && pos == order.split + 1 && col > 0) {
        col = 0;
        ++row;
      }
      const std::size_t index = order.indexes[pos - 1];
      const Json& entry = s.current[index];
      auto tile = pd::new_group(view->content.get());
      tile->name = "crosspromo_v3_tile_" + std::to_string(pos);
      tile->x = l.first_x + static_cast<float>(col) * l.col_step;
      tile->y = l.first_y + static_cast<float>(row) * l.row_step;
      tile->xScale = tile->yScale = l.scale;
      // The tile keeps its index in the current list, not its place on screen, because the visible
      // order differs from the list's.
      tile->fields["crosspromo_index"] = index;
      tile->fields["app_name"] = record::text(entry, "app_name");
      if (auto icon = crosspromo_menu::new_icon_image(tile.get(), entry, folder, base, 96, 130, false, debug))
        icon->name = "icon";
      std::string kind = "download_button", pressed = "download_button_active";
      float size = 30;
      // Being installed outranks being new: such a game gets the play badge even when it carries
      // the new mark.
      if (crosspromo_menu::is_installed(entry)) {
        kind = "play_button";
        pressed = "play_button_active";
      } else if (record::is_true(entry, "new")) {
        kind = pressed = "new_big";
        size = 36;
      }
      auto badge = pd::new_image(tile.get(), image(kind + ".png"), size, size);
      badge->name = "icon_unactive";
      auto badge_on = pd::new_image(tile.get(), image(pressed + ".png"), size, size);
      badge_on->name = "icon_active";
      badge_on->isVisible = false;
      for (const auto& b : {badge, badge_on}) {
        b->x = kBadgeDx;
        b->y = kBadgeDy;
      }
      tile->fields["badge"] = kind;
      tile->isHitTestable = true;
      tile->add_touch_listener([weak](const pd::TouchEvent& e) {
        auto sc = weak.lock();
        return sc ? sc->touch(e) : true;
      });
      if (++col == l.columns) {
        col = 0;
        ++row;
      }
    }
    // The marks are erased after the badges were drawn from them, so a game is shown as new once.
    // Storing the list makes that last, and is left out for the shipped list.
    for (Json& e : s.current) e.erase("new");
    if (record::is_true(version_record(), "from_web")) store_list(s.current);
  }
  const pd::Bounds b = view->content->content_bounds();
  // Adds 35 points under the last row; an empty area gets a height of 35.
  view->set_scroll_height((b.yMax > b.yMin ? b.yMax - b.yMin : 0) + 35);
  crosspromo_menu::raise_new_apps(false);
}

bool Screen::touch(const pd::TouchEvent& e) {
  auto tile = e.target.lock();
  if (!enabled || !tile) return true;
  // Looked up before began sets the focus, so for the later phases it tells whether this tile
  // still owns the finger.
  const bool focused = platform::input::focus(e.id) == tile;
  if (e.phase == "began") {
    platform::input::set_focus(tile, e.id);
    finger_ = e.id;
    show_badge(tile, true);
    return true;
  }
  if (!focused) return true;
  const bool inside = platform::widget::is_within_bounds(*tile, e.x, e.y);
  if (e.phase == "moved") {
    show_badge(tile, inside);
    // From yStart 200 a move to 211 hands the finger to the scroll view, 210 does not. The tile
    // lets go first, so the lift that follows is no longer a tap on it.
    if (std::abs(e.y - e.yStart) > kHandOver) {
      platform::input::set_focus(nullptr, e.id);
      show_badge(tile, false);
      if (auto v = std::dynamic_pointer_cast<scroll_view::ScrollView>(scroll_area())) v->take_focus(e);
    }
    return true;
  }
  platform::input::set_focus(nullptr, e.id);
  show_badge(tile, false);
  if (e.phase != "ended" || !inside || game_selected) return true;
  // Keeps a second tile from being chosen until this bounce has finished.
  game_selected = true;
  button_click();
  const float sc = layout().scale;
  auto p = std::make_shared<ui_effects::BounceParams>();
  p->times = {80, 100, 80};
  // Multiplied by the layout's scale because the tile rests at that size; plain factors would
  // leave it at 1 and overlapping its neighbours on narrow screens.
  p->scales = {0.9 * sc, 1.05 * sc, sc};
  std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
  std::weak_ptr<pd::Node> weak_tile = tile;
  p->callback = [weak, weak_tile] {
    auto s = weak.lock();
    auto t = weak_tile.lock();
    if (!s || !t) return;
    s->game_selected = false;
    const auto index = t->fields.value("crosspromo_index", std::size_t{0});
    const Json& cur = state().current;
    // The list can be replaced while the bounce runs, so the index is checked against the present
    // one before the event is logged.
    if (index < cur.size()) {
      const Json& entry = cur[index];
      const std::string sku = record::text(entry, "app_sku");
      utils::logEvent("crosspromo_v3", {{"app_name", record::text(entry, "app_name")},
                                        {"app_sku", sku.empty() ? "not_set" : sku},
                                        {"installed", crosspromo_menu::is_installed(entry)}});
    }
    s->open_game(index);
  };
  ui_effects::bounce(tile, p);
  return true;
}

void Screen::open_game(std::size_t index) {
  const Json& cur = state().current;
  if (index >= cur.size()) return;
  // A copy, since the answer to the question for parents comes later, when the current list may
  // have changed or the screen may be gone.
  const Json entry = cur[index];
  parental_gate::show_dialog({[entry] { crosspromo_menu::open_game_now(entry); }, {}});
}

bool Screen::key(const std::string& key_name, const std::string& phase) {
  return crosspromo_overlay::back_key(key_name, phase, destroyed_, [this] { close(); });
}

void Screen::close() {
  if (destroyed_ || closing_) return;
  // The fade takes time, and a second call from the back key or the control must not start another
  // one.
  closing_ = true;
  enabled = false;
  crosspromo_overlay::fade_out(*this, [](lib_object::DisplayObject& v) {
    auto& s = static_cast<Screen&>(v);
    if (s.finger_) platform::input::set_focus(nullptr, *s.finger_);
    // The finger was let go just above; with enabled set to true on_destroyed skips doing it
    // again.
    s.enabled = true;
    s.destroy();
  });
}

// Runs for each way of closing, also when destroy() is called without a fade, and does its work
// once. It returns what create() took: the key hold and the key listener.
void Screen::on_destroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  State& s = state();
  // Mended: a screen of new_crosspromo() clears only itself, so the button's screen stays held.
  if (s.obj.lock().get() == this || s.obj.expired()) s.obj.reset();
  // Without this a pending check would go on and could switch the current list to the shipped one
  // with no screen open.
  s.check_timer.cancel();
  key_hold_.release();
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
  key_listener_ = 0;
  // Reached with a finger when the screen is destroyed during the close bounce or a fade, before
  // close() could let go of it.
  if (!enabled && finger_) platform::input::set_focus(nullptr, *finger_);
}

ScreenPtr new_crosspromo() {
  ensure_init();
  auto s = std::make_shared<Screen>();
  s->name = "crosspromo_v3";
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject& o) { static_cast<Screen&>(o).on_destroyed(); });
  // The stage holds the screen from here on. create() comes last because it needs the shared
  // pointer and the clean-up hook to be in place.
  pd::stage().root().insert(s);
  s->create();
  return s;
}

ScreenPtr open_for_button() {
  auto s = new_crosspromo();
  // The state holds the screen weakly, so crosspromo_obj() turns null by itself once the screen is
  // gone.
  state().obj = s;
  return s;
}

}  // namespace lib_crosspromo_v3
