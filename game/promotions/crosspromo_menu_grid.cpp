// The grid of game icons and the tap action.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/ui_effects.hpp"
#include "game/promotions/crosspromo_menu_config.hpp"
#include "game/promotions/crosspromo_menu_state.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/text/codec.hpp"
#include "platform/widget/push_button.hpp"

namespace crosspromo_menu {

using namespace detail;

namespace {

namespace pd = platform::display;
namespace cfg = crosspromo_menu_config;

// The file name is appended straight to cfg::icon_dir, so that constant has to end with its own
// separator.
NodePtr badge_image(pd::Node* parent, std::string_view image, float w, float h, float x, float y) {
  auto b = pd::new_image(parent, std::string(cfg::icon_dir) + std::string(image), w, h);
  b->x = x;
  b->y = y;
  return b;
}

// Puts one entry at the cursor (col_x, row_y) and leaves moving the cursor to build_grid.
// `position` is the place on screen counted from 1 and only goes into node names; `index` is the
// entry's place in s.current, which a tap uses to find the entry again.
void place_icon(std::size_t position, std::size_t index, bool from_resources) {
  State& s = state();
  const GridParams& p = s.params;
  const Json& entry = s.current[index];
  // Folder and base directory switch together. The placeholder is asked for, so a missing file
  // still yields a node and the lines below can use it without a null check.
  NodePtr icon = new_icon_image(s.group.get(), entry, from_resources ? kResourceFolder : kCacheFolder,
                                from_resources ? pd::BaseDir::Resource : pd::BaseDir::Caches, p.size_x, p.size_y,
                                true, debug);
  icon->name = "more_games_icon_" + std::to_string(position);
  icon->x = s.col_x;
  icon->y = s.row_y;
  // The tap listener reads this back and accepts only an unsigned number, which a std::size_t is
  // stored as.
  icon->fields["crosspromo_index"] = index;
  icon->fields["app_name"] = record::text(entry, "app_name");
  if (p.listener) icon->add_touch_listener(p.listener);

  GridIcon gi;
  gi.icon = icon;
  gi.index = index;
  gi.app_name = record::text(entry, "app_name");
  std::string kind = "download";
  std::string_view image = cfg::icon_download, pressed = cfg::icon_active;
  float w = cfg::icon_w, h = cfg::icon_h, dx = cfg::icon_dx, dy = cfg::icon_dy;
  // Being installed wins over "new": a new entry that is already on the device gets the play
  // badge. The play badge keeps the size and offset of the download badge; only the new badge has
  // its own.
  if (is_installed(entry)) {
    kind = "play";
    image = cfg::icon_play;
    pressed = cfg::icon_play_active;
  } else if (record::is_true(entry, "new")) {
    kind = "new";
    image = cfg::icon_new;
    pressed = cfg::icon_new_active ? *cfg::icon_new_active : cfg::icon_new;
    w = cfg::icon_new_w;
    h = cfg::icon_new_h;
    dx = cfg::icon_new_dx;
    dy = cfg::icon_new_dy;
  }
  // Badges are siblings of the icon in the group, not its children. Their position is therefore
  // the icon's plus an offset, and clear_icons has to remove them one by one.
  gi.badge = badge_image(s.group.get(), image, w, h, icon->x + dx, icon->y + dy);
  gi.badge->name = "more_games_badge_" + kind + "_" + std::to_string(position);
  gi.badge_active = badge_image(s.group.get(), pressed, w, h, icon->x + dx, icon->y + dy);
  gi.badge_active->name = "more_games_badge_pressed_" + std::to_string(position);
  // Both badges lie on the same spot; activate() shows one and hides the other.
  gi.badge_active->isVisible = false;
  s.icons.push_back(std::move(gi));
}

// Adds the strips above and below the content area: a contentHeight of 480 with a screenOriginY of
// -44 gives 568.
float full_screen_height() {
  const auto& m = pd::stage().metrics();
  return m.contentHeight + 2 * std::abs(m.screenOriginY);
}

void open_entry(const Json& entry) {
  const std::string sku = record::text(entry, "app_sku");
  const bool installed = is_installed(entry);
  const Json log = {{"app_sku", sku.empty() ? "not_set" : sku},
                    {"installed", installed},
                    {"app_id", record::text(entry, "app_id")},
                    {"store", settings::text("targetPlatform")}};
  // An installed game is logged before it opens; another only once
  // something opened for it.
  if (installed) utils::logEvent("crosspromo_menu", log);
  // The call stands first in the condition because it has to run for installed games too. With the
  // operands swapped, an installed game would be logged but never opened.
  if (open_game_now(entry) && !installed) utils::logEvent("crosspromo_menu", log);
}

void highlight(const NodePtr& icon, bool on) {
  activate(icon, on);
  // The exposure filter is for images only. The transparent rectangle that stands in for a missing
  // icon just swaps its badge.
  if (icon->kind() == pd::Node::Kind::Image) {
    icon->set_effect(on ? "filter.exposure" : "");
    if (on) icon->set_effect_input("exposure", {0.25f, 0, 0, 0});
  }
  icon->fields["is_activated"] = on;
}

constexpr float kHandOver = 20;  // points a finger moves up or down before the grid scrolls

}  // namespace

// Handles one finger on one icon, from press to lift. The scroll view is held weakly, so the
// listener on an icon inside it does not keep it alive.
pd::TouchListener icon_touch_listener(std::weak_ptr<scroll_view::ScrollView> view, std::function<void()> pressed) {
  return [view, pressed](const pd::TouchEvent& e) {
    auto icon = e.target.lock();
    if (!icon) return true;
    const bool focused = platform::input::focus(e.id) == icon;
    if (e.phase == "began") {
      platform::input::set_focus(icon, e.id);
      if (pressed) pressed();
      highlight(icon, true);
      return true;
    }
    // A touch that did not begin on this icon, or was already handed to the scroll view, is
    // swallowed without effect.
    if (!focused) return true;
    const bool inside = platform::widget::is_within_bounds(*icon, e.x, e.y);
    if (e.phase == "moved") {
      highlight(icon, inside);
      // With yStart at 200, y = 220 still belongs to the icon and y = 221 goes to the scroll view.
      // The focus and highlight are dropped first, since the icon ignores the touch from then on.
      if (std::abs(e.y - e.yStart) > kHandOver) {
        platform::input::set_focus(nullptr, e.id);
        highlight(icon, false);
        if (auto v = view.lock()) v->take_focus(e);
      }
      return true;
    }
    platform::input::set_focus(nullptr, e.id);
    highlight(icon, false);
    // Reached after focus and highlight are cleared, so a cancelled touch, a lift outside the icon
    // or a tap during another bounce still leaves the icon unpressed.
    if (e.phase != "ended" || !inside || state().tap_lock) return true;
    state().tap_lock = true;
    if (auto* m = sounds::manager()) m->play_sound("button_sound");
    std::weak_ptr<pd::Node> weak = icon;
    bounce(icon, [weak] {
      // Released before the icon is checked, so a grid closed during the bounce does not leave
      // taps locked.
      state().tap_lock = false;
      auto i = weak.lock();
      if (!i) return;
      utils::logEvent("crosspromo", {{"crosspromo_app", i->fields.value("app_name", "")}});
      if (auto index = i->fields.find("crosspromo_index"); index != i->fields.end() && index->is_number_unsigned())
        openDownloadURL(index->get<std::size_t>());
    });
    return true;
  };
}

bool tap_locked() { return state().tap_lock; }
void set_tap_lock(bool taken) { state().tap_lock = taken; }

// The test on the group matters because destroy() leaves params as they were, parent included.
const pd::Node* grid_parent() {
  const State& s = state();
  return s.group ? s.params.parent_group.get() : nullptr;
}

// The file name is what follows the last slash: "icons/a.png" gives "a.png", and an address
// without a slash is used whole. Without `placeholder` the result can be null, which the caller
// must check.
NodePtr new_icon_image(pd::Node* parent, const Json& entry, const std::string& folder, pd::BaseDir base, float w,
                       float h, bool placeholder, DebugLine debug) {
  const std::string address = record::text(entry, "url_icon");
  const auto slash = address.rfind('/');
  const std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  const std::string path = folder.empty() ? name : folder + "/" + name;
  if (lib_crosspromo_icon::cache_file_name(name) && pd::texture_file_exists(path, base))
    return pd::new_image(parent, path, w, h, base);
  debug("icon could not be loaded: " + name);
  if (!placeholder) return nullptr;
  auto r = pd::new_rect(parent, 0, 0, w, h);
  // Invisible, but still hit by touches, so the entry can be tapped without its picture.
  r->alpha = 0;
  r->isHitTestable = true;
  return r;
}

void detail::bounce(const NodePtr& node, std::function<void()> done) {
  auto p = std::make_shared<ui_effects::BounceParams>();
  p->times = {80, 100, 80};
  p->scales = {0.9, 1.05, 1};
  p->callback = std::move(done);
  ui_effects::bounce(node, p);
}

void detail::remove_dots() {
  State& s = state();
  if (s.dots) s.dots->destroy();
  s.dots.reset();
}

// The cursor is not moved back; whoever builds again in the same group has to reset it.
void detail::clear_icons() {
  State& s = state();
  for (auto& gi : s.icons)
    for (const NodePtr& n : {gi.icon, gi.badge, gi.badge_active})
      if (n) n->remove_self();
  s.icons.clear();
}

// Starts wherever the cursor stands and adds to s.icons, so a rebuild needs clear_icons() and a
// reset cursor beforehand. With an empty list only the heights and the new-apps notice are brought
// up to date.
void detail::build_grid(bool from_resources) {
  State& s = state();
  if (!s.group) {
    debug("exiting - group missing");
    return;
  }
  refresh_installed_list();
  const GridParams& p = s.params;
  if (!s.current.empty()) {
    // Checked on resume, where only a grid drawn from the cache is rebuilt.
    s.built_from_cache = !from_resources;
    remove_dots();
    const Order order = visible_order(s.current);
    const bool new_block = order.split > 0 && crosspromo_switch("more_games_sort_new_block", true);
    int rows = 1, cols = 0;
    for (std::size_t pos = 1; pos <= order.indexes.size(); ++pos) {
      // Starts a fresh row after the first `split` icons. With a split of 4, the fifth icon moves
      // back four columns and down one row. With a split of 6 the row has already wrapped and cols
      // is 0, so no empty row appears.
      if (new_block && pos == order.split + 1 && cols > 0) {
        s.col_x -= static_cast<float>(cols) * p.offset_x;
        s.row_y += p.offset_y;
        ++rows;
        cols = 0;
      }
      place_icon(pos, order.indexes[pos - 1], from_resources);
      s.col_x += p.offset_x;
      if (++cols == 6) {
        s.col_x -= 6 * p.offset_x;
        s.row_y += p.offset_y;
        ++rows;
        cols = 0;
      }
    }
    // Erased only after the icons are placed, because place_icon reads the mark from these same
    // entries. The saved list then no longer carries it.
    for (Json& e : s.current) e.erase("new");
    save_list(s.current);
    icon_chain();
    // Eight icons without a block break make 2 rows; with an offset_y of 100 the height is 250.
    if (p.background) p.background->set_height(p.offset_y * static_cast<float>(rows) + p.offset_y / 2);
  }
  if (p.background && p.background->height() < full_screen_height()) p.background->set_height(full_screen_height());
  if (auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(p.parent_group)) {
    const pd::Bounds b = view->content->content_bounds();
    // Content without any height counts as 0. Bounds from 0 to 600, a size_y of 80 and a title at
    // y = 40 give a scroll height of 660.
    const float content_h = b.yMax > b.yMin ? b.yMax - b.yMin : 0;
    view->set_scroll_height(content_h + p.size_y / 4 + (p.title ? p.title->y : 0));
  }
  raise_new_apps(false);
}

// --- the grid's functions ----------------------------------------------------------

bool init(const std::optional<GridParams>& params) {
  State& s = state();
  // Runs once per State, even when params are missing; reset() makes it due again.
  if (!s.first_opening_done) {
    s.first_opening_done = true;
    first_opening_cleanup();
  }
  if (!params) {
    debug("Params missing. Exiting...");
    return false;
  }
  utils::logEvent("crosspromo_menu_opened", {{"opened", true}});
  // Mended: a grid still open is closed first, or its icons would stay in the one table beside the new grid's.
  if (s.group) destroy();
  s.group = pd::new_group();
  s.group->name = "more_games_grid";
  s.params = *params;
  // In a scroll view the group must go into the content node to move with it.
  if (auto view = std::dynamic_pointer_cast<scroll_view::ScrollView>(params->parent_group))
    view->content->insert(s.group);
  else if (params->parent_group)
    params->parent_group->insert(s.group);
  s.start_x = params->start_x ? *params->start_x : pd::stage().metrics().contentWidth / 2;
  s.start_y = params->start_y;
  s.col_x = s.start_x;
  s.row_y = s.start_y;
  s.built_from_cache = false;
  platform::input::bus().remove(s.system_listener);
  s.system_listener = platform::input::bus().add("system", [](const Json& e) {
    State& st = state();
    if (record::text(e, "type") != "applicationResume" || !st.group || !st.built_from_cache || all_icons_present())
      return false;
    debug("icons on screen are gone from the cache (resume), building the menu again");
    // Old icons go and the cursor returns to the start before generate(), or the new grid would
    // continue below the old one.
    clear_icons();
    st.col_x = st.start_x;
    st.row_y = st.start_y;
    generate();
    return false;
  });
  s.refreshes = 0;
  generate();
  return true;
}

// Returns whether a way to open the entry was found, trying the installed game, the inline
// install, the store app and the store page in that order. An entry that is not installed and has
// no sku can only use its page.
bool open_game_now(const Json& entry) {
  const std::string sku = record::text(entry, "app_sku");
  const std::string page = record::text(entry, "url_store");
  const std::optional<std::string> store_url = page.empty() ? std::nullopt : std::optional<std::string>("https://" + page);
  if (is_installed(entry)) {
    lib_installed_apps::open_app(sku, std::nullopt, store_url);
    return true;
  }
  if (!sku.empty() && inline_install_on() && lib_installed_apps::inline_install(sku, std::nullopt, referrer())) return true;
  if (settings::text("targetPlatform") == "itunes" && !sku.empty()) {
    lib_installed_apps::open_app(sku, std::nullopt, store_url);
    return true;
  }
  if (!store_url) return false;
  platform::native::open_url(*store_url);
  return true;
}

void openDownloadURL(std::size_t index) {
  const State& s = state();
  // The list may have become shorter since the icon stored its index.
  if (!s.current.is_array() || index >= s.current.size()) return;
  // Copied, because the gate answers later, when s.current may hold another list.
  const Json entry = s.current[index];
  // Mended: as every way out of the game, a store page asks the parents' gate first (the `parental_gate` setting turns it off).
  parental_gate::show_dialog({[entry] { open_entry(entry); }, {}});
}

// The listener and the timer go first, so neither can act on a grid being taken down. It also
// works with no grid open, and it keeps the list and params.
void destroy() {
  State& s = state();
  platform::input::bus().remove(s.system_listener);
  s.system_listener = 0;
  s.built_from_cache = false;
  s.check_timer.cancel();
  clear_icons();
  remove_dots();
  if (s.group) s.group->remove_self();
  s.group.reset();
}

NodePtr grid_group() { return state().group; }

void activate(const NodePtr& icon, bool on) {
  for (auto& gi : state().icons)
    if (gi.icon == icon) {
      gi.is_activated = on;
      if (gi.badge) gi.badge->isVisible = !on;
      if (gi.badge_active) gi.badge_active->isVisible = on;
    }
}

// The first source that has an answer decides: the crosspromo parameter, if boolean and then
// inverted, next the setting, next the platform. A parameter of true switches inline install off
// even on "play".
bool inline_install_on() {
  if (const Json* v = record::find(settings::params("crosspromo_params"), "more_games_inline_disabled"); v && v->is_boolean())
    return !v->get<bool>();
  if (const Json* v = settings::get("more_mirtal_games_inline_install"); v && !v->is_null()) return record::truthy(v);
  return settings::text("targetPlatform") == "play";
}

std::string referrer() {
  // Made safe: the sku goes in encoded, so a '&' or '=' in it cannot add parameters of its own.
  return "utm_source=" + platform::text::url_encode(settings::text("sku")) + "&utm_campaign=mg";
}

void reset() {
  State& s = state();
  destroy();
  // Both requests are cancelled while their handles are still known; the fresh State below forgets
  // them.
  if (s.list_request) platform::net::cancel(s.list_request);
  if (s.chain.request) platform::net::cancel(s.chain.request);
  s = State{};
}

}  // namespace crosspromo_menu
