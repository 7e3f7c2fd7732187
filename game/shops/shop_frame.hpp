#pragma once
// What the shop overlays share: the overlay scene with its visit log (built
// anew at every opening, removed after every hide), the prepared item list,
// prices read from the definitions, paying in coins or diamonds, the saved
// video offers and the hand-over of a rewarded video to the HUD's single
// video slot.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/scene/scene.hpp"

namespace shops {

using Json = nlohmann::json;

// --- the overlay scene ---------------------------------------------------------------

class ShopScene;
using ShopBuilder = std::function<lib_object::ObjectPtr(ShopScene& scene, const Json& params)>;

class ShopScene : public platform::scene::Scene {
 public:
  // `visited` is the visit log's shop name ("food", "potions", "inapps").
  ShopScene(std::string visited, ShopBuilder build);
  bool was_interacted = false;
  std::optional<double> shown_time;  // run clock ms when the scene finished showing
  lib_object::ObjectPtr object;
  Json params = Json::object();
  // Raised around the show and hide phases (the store's "shop_inapps_scene").
  std::function<void(const std::string& phase)> on_show_will, on_hide_did;

  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;

  // The rule of the visit log: shown, and either touched or shown for more
  // than 5000 ms.
  static bool visit_due(std::optional<double> shown_time, double now_ms, bool was_interacted);

 private:
  std::string visited_;
  ShopBuilder build_;
  void destroy_object();
};

// The shop overlay that is open, or null.
ShopScene* open_shop();
// Marks the open shop as touched (its visit is then logged whenever it closes).
void mark_interacted();
double now_ms();

// Registers "shop_food", "shop_potions", "shop_phones", "shop_wardrobe" and "shop_inapps".
void register_scenes();

// --- definitions ---------------------------------------------------------------------

// A copy of the definition list in which every table entry carries
// `array_index` (its place in the list from 1, the item's id everywhere),
// sorted by `sort_index`. An entry that is no table is left out, one
// without a numeric `sort_index` goes last; each with a debug line.
Json prepared_list(const Json& definitions);
// The entry's price when it is a number of 0 or more; otherwise nullopt and
// a debug line naming the item (it is then not for sale).
std::optional<double> price_of(const Json& entry);
// The entry's `name` ("?" when missing).
std::string name_of(const Json& entry);
// A whole-number field (a number, or a text of digits), else `otherwise`.
std::optional<int> whole_of(const Json& value);
// True unless the entry belongs to a pack that the setting `item_packs`
// switches off.
bool pack_on(const Json& entry);

// --- buying --------------------------------------------------------------------------

// With at least `price` of `currency`: takes it (logged with the category and
// the item's name), plays "shop_coins" and returns true. Otherwise plays
// "button_sound", opens the buy-more dialog for the currency and returns
// false; nothing changes.
bool pay(const std::string& currency, double price, const std::string& category, const std::string& item_name);

// --- saved video offers --------------------------------------------------------------

struct OfferDraw {
  std::string stats_key;  // "shop_food_rv", "shop_potions_rv"
  int row = 1;
  double reload_s = 28800;
  std::int64_t now = 0;
  // The ids of the list entries that may be offered, leaving out `previous`.
  std::function<std::vector<int>(const Json& list, std::optional<int> previous)> candidates;
  // Picks one of the candidates (uniform by default).
  std::function<int(const std::vector<int>& candidates)> pick;
};
// The row's offer: the saved one while it is valid and still names an entry
// of the list, else a new draw that is saved with its time; nullopt (and
// nothing saved) without a candidate. A saved time later than now counts as
// chosen now.
std::optional<int> choose_offer(const Json& list, const OfferDraw& draw);
// The list entry with `array_index` id, or null.
const Json* entry_by_id(const Json& list, int id);

// Whether the session record's video switch is on.
bool session_videos();

// --- the video slot ------------------------------------------------------------------

// The shop's side of the HUD's single video_callback slot: `hand` puts a
// reward function there right before a video is shown; `release` (when the
// shop goes) replaces it by a function that consumes the video's end
// without a reward, while the slot still holds the shop's function.
class VideoSlot {
 public:
  void hand(std::function<void(const Json& event)> reward);
  void release();
  bool holds() const;
  ~VideoSlot() { release(); }

 private:
  std::shared_ptr<int> token_;
};

}  // namespace shops
