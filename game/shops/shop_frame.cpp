/*
 * Holds what the shops have in common: the overlay scene, the preparation of item lists, payment
 * and the video offers. ShopScene builds its content in create, takes the time when it is fully
 * shown, and on hiding logs the visit and removes itself. The pointer g_open links it to
 * mark_interacted, whose flag decides about short visits. The ids prepared_list writes into the
 * entries are the ones choose_offer saves and entry_by_id looks up, so lists have to pass through
 * it first.
 */
#include "game/shops/shop_frame.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"

namespace shops {

namespace scene = platform::scene;

namespace {

void frame_debug(const std::string& line) { platform::log::debug("SHOPS", line); }

// Not an owner. It is set in create and before showing, and cleared only by the scene it points
// to, so a shop that closes late doesn't wipe out the one opened after it.
ShopScene* g_open = nullptr;

}  // namespace

// Without a run clock this is 0 at all times; visits then last 0 ms and are logged only after a
// touch.
double now_ms() { return globals().run_time_ms ? globals().run_time_ms() : 0; }

// --- the overlay scene ---------------------------------------------------------------------

ShopScene::ShopScene(std::string visited, ShopBuilder build) : visited_(std::move(visited)), build_(std::move(build)) {
  // Back takes the same path as the close button, through the HUD's handler. Without a HUD the
  // overlay is hidden directly.
  functions["onBackButtonPressed"] = [](const Json&) {
    if (auto& hud = home_lib_interface::module().main_interface)
      hud->_button_handler({{"target", {{"name", "button_close"}}}});
    else
      scene::hide_overlay();
    return Json(true);
  };
}

// The old object goes before the new one is built, so a repeated create leaves no second shop in
// the view. g_open is set before build_ runs, so open_shop already answers with this scene during
// the build.
void ShopScene::create(const Json& p) {
  params = p.is_object() ? p : Json::object();
  destroy_object();
  g_open = this;
  if (build_) object = build_(*this, params);
  if (object) view->insert(object);
}

void ShopScene::show(const std::string& phase, const Json&) {
  if (phase == "will") {
    g_open = this;
    if (on_show_will) on_show_will("will");
    return;
  }
  if (phase != "did") return;
  // Under an overlay the current scene is the room below it.
  utils::logScreen(scene::current_name());
  // The visit is timed from the end of the opening, not from its start.
  shown_time = now_ms();
}

// Shown at 1000, a visit is not due at 6000, since 5000 ms is not more than 5000, but it is at
// 6001. A touch makes it due at once, though not if the scene never finished showing.
bool ShopScene::visit_due(std::optional<double> shown, double now, bool interacted) {
  return shown && (now - *shown > 5000 || interacted);
}

void ShopScene::hide(const std::string& phase) {
  if (phase == "will") {
    destroy_object();
    if (visit_due(shown_time, now_ms(), was_interacted)) utils::logEvent("visit_shop", {{"shop_visited", visited_}});
    // Clearing the time keeps a second "will" phase from logging the same visit again.
    shown_time.reset();
    return;
  }
  if (phase != "did") return;
  if (g_open == this) g_open = nullptr;
  // Copied to a local because removing the scene may destroy this object and its members; past
  // that call only the copy is used.
  auto after = on_hide_did;
  // The next opening builds the scene fresh.
  scene::remove_scene(name);
  if (after) after("did");
}

void ShopScene::destroy() {
  destroy_object();
  params = Json::object();
  if (g_open == this) g_open = nullptr;
}

// The member is emptied before destroy runs, so a call that comes back here during it finds
// nothing left to destroy.
void ShopScene::destroy_object() {
  if (!object) return;
  auto o = std::move(object);
  object.reset();
  o->destroy();
}

ShopScene* open_shop() { return g_open; }

void mark_interacted() {
  if (g_open) g_open->was_interacted = true;
}

// --- definitions -----------------------------------------------------------------------------

std::string name_of(const Json& entry) {
  return entry.is_object() && entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>()
                                                                                   : "?";
}

// The number 7.0 gives 7 and 7.5 gives nothing. A text may hold digits only, so "-3" is refused,
// and at most nine of them: 999999999 still fits an int, so stoi can't overflow.
std::optional<int> whole_of(const Json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d)) return static_cast<int>(d);
    return std::nullopt;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::stoi(s);
  }
  return std::nullopt;
}

Json prepared_list(const Json& defs) {
  Json out = Json::array();
  if (!defs.is_array()) {
    frame_debug("WARNING: the item definitions are no list; the shop shows nothing");
    return out;
  }
  std::vector<std::pair<double, Json>> rows;
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (!defs[i].is_object()) {
      frame_debug("WARNING: item " + std::to_string(i + 1) + " is no table; left out");
      continue;
    }
    Json e = defs[i];
    // Numbered by the place in the table before sorting, so a changed sort_index doesn't change
    // ids. A left-out entry still uses up its number: if the second is no table, the third keeps
    // id 3.
    e["array_index"] = static_cast<int>(i) + 1;
    // Puts entries without a sort_index behind all those below 1e9, in their table order.
    double order = 1e9 + static_cast<double>(i);
    if (e.contains("sort_index") && e["sort_index"].is_number()) order = e["sort_index"].get<double>();
    else frame_debug("WARNING: item " + std::to_string(i + 1) + " (" + name_of(e) + ") has no sort_index; it goes last");
    rows.emplace_back(order, std::move(e));
  }
  // The stable sort keeps entries with the same sort_index in table order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& r : rows) out.push_back(std::move(r.second));
  return out;
}

// A price of 0 is valid, so callers must test whether there is a value and not whether it is above
// 0.
std::optional<double> price_of(const Json& e) {
  const Json p = e.is_object() && e.contains("price") ? e["price"] : Json();
  if (p.is_number() && std::isfinite(p.get<double>()) && p.get<double>() >= 0) return p.get<double>();
  frame_debug("WARNING: item " + e.value("array_index", Json()).dump() + " (" + name_of(e) + ") has no valid price (" +
        p.dump() + "); it is not for sale");
  return std::nullopt;
}

// A pack counts as on only when `item_packs` lists it as true; one missing from the setting, or a
// setting that is no table, leaves the item out.
bool pack_on(const Json& e) {
  if (!e.is_object() || !e.contains("pack") || !e["pack"].is_string()) return true;
  const Json& packs = settings::params("item_packs");
  return packs.is_object() && packs.value(e["pack"].get<std::string>(), false) == true;
}

// --- buying ------------------------------------------------------------------------------------

bool pay(const std::string& currency, double price, const std::string& category, const std::string& item_name) {
  auto* sm = sounds::manager();
  const Json have = lib_stats::get_stats_data(currency, true);
  if (have.is_number() && have.get<double>() >= price) {
    lib_stats::inc_stats_data(currency, -price, true, category, false, item_name);
    if (sm) sm->play_sound("shop_coins");
    return true;
  }
  if (sm) sm->play_sound("button_sound");
  if (auto& hud = home_lib_interface::module().main_interface)
    hud->show_buy_more_dialog(true, currency,
                              {{"amount_needed", price}, {"category", category}, {"item_name", item_name}});
  return false;
}

// --- saved video offers --------------------------------------------------------------------------

const Json* entry_by_id(const Json& list, int id) {
  // The result points into `list` and is good only until that list changes.
  if (!list.is_array()) return nullptr;
  for (const Json& e : list)
    if (e.is_object() && e.value("array_index", 0) == id) return &e;
  return nullptr;
}

bool session_videos() {
  const Json& s = globals().session;
  return s.is_object() && s.value("show_video", false) == true;
}

// Keeps the saved offer while its time runs, and otherwise draws and saves a new one. The keys
// carry the row number, so several rows can share one stats record.
std::optional<int> choose_offer(const Json& list, const OfferDraw& d) {
  Json saved = lib_stats::get_stats_data(d.stats_key, true);
  if (!saved.is_null() && !saved.is_object()) {
    frame_debug("WARNING: " + d.stats_key + " is no table (" + saved.dump() + "); a new offer is drawn");
    saved = Json::object();
  }
  if (saved.is_null()) saved = Json::object();
  const std::string time_key = "time_" + std::to_string(d.row), row_key = "row_" + std::to_string(d.row);
  std::optional<int> previous;
  if (saved.contains(row_key)) {
    previous = whole_of(saved[row_key]);
    if (!previous) frame_debug("WARNING: " + d.stats_key + "." + row_key + " is no id: " + saved[row_key].dump());
  }
  const Json t = saved.contains(time_key) ? saved[time_key] : Json();
  // Both parts are needed to keep an offer: without a readable id or time a new one is drawn.
  if (t.is_number() && previous) {
    double when = t.get<double>();
    if (when > static_cast<double>(d.now)) {
      // Mended: a clock set back would keep the offer for as long again; it counts as chosen now.
      when = static_cast<double>(d.now);
      saved[time_key] = d.now;
      lib_stats::set_stats_data(d.stats_key, saved, true);
    }
    // Chosen at 1000 with a reload of 28800, the offer holds up to 29799 and is drawn anew at
    // 29800.
    if (when + d.reload_s > static_cast<double>(d.now)) {
      if (entry_by_id(list, *previous)) return previous;
      frame_debug("WARNING: the saved offer " + std::to_string(*previous) + " names no item; a new one is drawn");
    }
  }
  // The expired offer is still passed on so that the draw can avoid it. Without candidates the
  // record stays as it is, and the next opening tries again.
  const std::vector<int> candidates = d.candidates ? d.candidates(list, previous) : std::vector<int>{};
  if (candidates.empty()) return std::nullopt;
  // The random number runs from 1 to the count and is shifted to an index: with three candidates,
  // 1 to 3 become 0 to 2.
  const int pick = d.pick ? d.pick(candidates)
                          : candidates[static_cast<std::size_t>(
                                state_env::random_int(1, static_cast<int>(candidates.size())) - 1)];
  saved[time_key] = d.now;
  saved[row_key] = pick;
  // The whole record is written back, with the keys of other rows still in it.
  lib_stats::set_stats_data(d.stats_key, saved, true);
  return pick;
}

// --- the video slot ----------------------------------------------------------------------------

void VideoSlot::hand(std::function<void(const Json& event)> reward) {
  // The token stands for this claim: holds and release pass it on to say which claim they mean.
  token_ = home_lib_interface::claim_video(std::move(reward));
}

// Asks the interface module each time instead of keeping a flag, since the slot is shared and its
// holder can change.
bool VideoSlot::holds() const { return home_lib_interface::holds_video(token_); }

void VideoSlot::release() { home_lib_interface::release_video(token_); }

}  // namespace shops
