// Dirt of a home room: floor dust, paw prints and spiderwebs, made from the
// time away, saved per room and cleaned by touch.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
constexpr float kMargin = 20;

using kit::play;

// `picture` doubles as the spiderweb variant id and `right` selects the mirrored look at the right
// screen edge.
struct WebPlace {
  int picture;
  bool right;
};
// Compares against the eight known names, so "left_3" gives {3, false}, "right_1" gives {1, true},
// and anything else, such as "left_5", gives nullopt.
std::optional<WebPlace> web_place(const std::string& pos) {
  for (int i = 1; i <= 4; ++i) {
    if (pos == "left_" + std::to_string(i)) return WebPlace{i, false};
    if (pos == "right_" + std::to_string(i)) return WebPlace{i, true};
  }
  return std::nullopt;
}

// The tags are read back elsewhere: show_dirt picks nodes by `kind`, and clean_touch takes the
// puff colour from `dirt_type`.
void mark_dirt(Node& n, const char* type, const std::string& key) {
  n.fields["kind"] = "dirt";
  n.fields["dirt_type"] = type;
  n.fields["idx"] = key;
}
}  // namespace

// Never returns null: an unknown position still yields a node, inserted in the group but with no
// picture, so load_dirt can use the result unchecked.
std::shared_ptr<Spiderweb> new_spiderweb(const SpiderwebParams& p) {
  auto web = std::make_shared<Spiderweb>();
  web->name = "spiderweb";
  auto place = web_place(p.pos);
  if (!place) {
    debug("new_spiderweb: no position " + p.pos);
    if (p.group) p.group->insert(web);
    return web;
  }
  const RoomScreen s = screen_measures();
  web->id = place->picture;
  const Json* entry = home_lib_inventory_def::variant("spiderweb", web->id);
  web->data = entry ? *entry : Json::object();
  if (entry) {
    auto img = new_def_image(*entry, web.get());
    if (img) {
      img->name = "web";
      // The image hangs from its bottom corner on the screen edge. A negative xScale flips it
      // around that anchor, so the same picture reaches leftwards into the room from the right
      // edge.
      img->anchorX = 0;
      img->anchorY = 1;
      // Without a given alpha the web gets 0.4, 0.5 or 0.6. The room's record keeps only the
      // position, so this is drawn anew on each load.
      img->alpha = p.alpha.value_or(static_cast<float>(state_env::random_int(4, 6)) * 0.1f);
      const float sc = p.scale.value_or(1);
      img->xScale = place->right ? -sc : sc;
      img->yScale = sc;
      (*web->items)["web"] = img;
    }
  }
  web->x = p.x.value_or(place->right ? s.right : s.left);
  web->y = p.y.value_or(s.bottom);
  web->fields["kind"] = "dirt";
  web->fields["dirt_type"] = "spiderweb";
  if (p.group) p.group->insert(web);
  return web;
}

// Levels 1 and 2 roll new dirt, overwrite the room's record and draw it. Any other value, nullopt
// included, redraws what was saved, and a room with no record is left as it is.
void Room::set_dirty(std::optional<int> level) {
  Json record;
  if (level && (*level == 1 || *level == 2)) {
    const bool two = *level == 2;
    record = {{"dirt_alpha", two ? 1.0 : 0.75}, {"webs", Json::object()}, {"footprints", Json::object()}};
    if (two) {
      const int left = state_env::random_int(1, 4);
      // The right web takes one of the three pictures the left one left.
      int right = state_env::random_int(1, 3);
      // Skips over the left picture: with left = 2, the draws 1, 2 and 3 become 1, 3 and 4, all
      // equally likely.
      if (right >= left) ++right;
      record["webs"]["sw_left"] = {{"pos", "left_" + std::to_string(left)}};
      record["webs"]["sw_right"] = {{"pos", "right_" + std::to_string(right)}};
    }
    const Json& prints = home_lib_inventory_def::catalog("footprint");
    const int n = two ? state_env::random_int(2, 3) : 1;
    // Each print gets its own column of the floor, so prints do not overlap: a width of 1000 and
    // three prints give columns of 333.
    const int w = static_cast<int>(std::floor(scr.width / n));
    for (int i = 1; i <= n && !prints.empty(); ++i) {
      const int id = state_env::random_int(1, static_cast<int>(prints.size()));
      // Ids count from 1 and the catalog array from 0.
      const Json& e = prints[static_cast<std::size_t>(id - 1)];
      const float fw = e.value("width", 0.0f), fh = e.value("height", 0.0f);
      // Bounds for the print's centre, kept half its width plus the margin inside its column. With
      // left = 0, w = 333, fw = 60 and i = 2, lo is 383 and hi is 616.
      const int lo = static_cast<int>(std::ceil(scr.left + (i - 1) * w + fw / 2 + kMargin));
      const int hi = static_cast<int>(std::floor(scr.left + i * w - fw / 2 - kMargin));
      // A print too wide for its column would make hi smaller than lo; the max then leaves lo as
      // the one possible value.
      const int x = state_env::random_int(lo, std::max(lo, hi));
      const float y = scr.bottom - 10 - fh / 2 - static_cast<float>(state_env::random_int(0, 20));
      const int xs = state_env::random_int(1, 100) > 50 ? -1 : 1;
      record["footprints"]["fp_" + std::to_string(i)] = {{"id", id}, {"x", x}, {"y", y}, {"xs", xs}};
    }
    // Saved before drawing, because clean_touch and remove_dust later edit the stored record, not
    // this copy.
    lib_stats::set_game_data(dirt_key(), record);
    if (on_set_dirty) on_set_dirty({{"fishbowl_dirty", true}, {"fish_dead", two}});
  } else {
    record = lib_stats::get_game_data(dirt_key());
    if (record.is_null()) return;
    if (!record.is_object()) {
      debug("load_dirt: the dirt record of " + room_name + " is not a table: " + record.dump());
      return;
    }
  }
  load_dirt(record);
}

// Draws a record without changing it. Record keys become item keys, and an item already under a
// key is destroyed first, so loading twice does not stack webs or prints. Broken entries are
// logged and skipped.
void Room::load_dirt(const Json& record) {
  if (!record.is_object()) return;
  const Json a = record.value("dirt_alpha", Json(1));
  const float alpha = a.is_number() ? a.get<float>() : 1.0f;
  // remove_dust stores 0 here, so a swept floor stays clean on the next load while the remaining
  // webs return.
  if (alpha > 0) set_dirty_floor(alpha);
  // The room holds the webs and the webs hold their listeners; a strong pointer in a listener
  // would close that cycle and keep the room alive.
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  if (record.contains("webs") && record["webs"].is_object()) {
    for (auto& [key, web] : record["webs"].items()) {
      if (!web.is_object() || !web.contains("pos") || !web["pos"].is_string()) {
        debug("load_dirt: web " + key + " has no position");
        continue;
      }
      SpiderwebParams p;
      p.pos = web["pos"].get<std::string>();
      auto group = layer("spiderwebs");
      if (!group) group = layer("front");
      p.group = group ? group.get() : this;
      destroy_item(key);
      auto w = new_spiderweb(p);
      w->name = key;
      w->fields["idx"] = key;
      (*items)[key] = w;
      // The listener outlives this loop, so it captures its own copy of the key.
      const std::string k = key;
      w->add_touch_listener([weak, k](const TouchEvent& e) {
        auto r = weak.lock();
        return r ? r->clean_touch(e, k) : false;
      });
    }
  }
  if (record.contains("footprints") && record["footprints"].is_object()) {
    auto middle = layer("middle");
    for (auto& [key, fp] : record["footprints"].items()) {
      const Json* entry = fp.is_object() ? home_lib_inventory_def::variant("footprint", fp.value("id", Json())) : nullptr;
      if (!entry || !fp["x"].is_number() || !fp["y"].is_number()) {
        debug("load_dirt: footprint " + key + " is broken: " + fp.dump());
        continue;
      }
      // Prints get no touch listener of their own; they go together with the floor dust in
      // remove_dust.
      auto img = new_def_image(*entry, middle ? middle.get() : this);
      if (!img) continue;
      img->x = fp["x"].get<float>();
      img->y = fp["y"].get<float>();
      // Mended: a print whose mirror flag is not a number is drawn unmirrored instead of failing the room.
      img->xScale = fp.contains("xs") && fp["xs"].is_number() ? fp["xs"].get<float>() : 1.0f;
      img->yScale = 0.8f;
      img->blend = pd::BlendMode::Multiply;
      img->name = key;
      mark_dirt(*img, "footprint", key);
      destroy_item(key);
      (*items)[key] = img;
    }
  }
}

// Creates the dust and its listener once; later calls find the existing item and change only its
// alpha, with nullopt meaning fully opaque.
void Room::set_dirty_floor(std::optional<float> alpha) {
  auto dust = item("floor_dirt");
  if (!dust) {
    auto middle = layer("middle");
    auto img = pd::new_image(middle ? middle.get() : this, "images/home/home_recycle/dirt_floor.png", scr.width,
                             105 - scr.top);
    img->anchorY = 1;
    img->x = scr.cx;
    img->y = scr.bottom;
    img->blend = pd::BlendMode::Multiply;
    img->name = "floor_dirt";
    mark_dirt(*img, "dust", "floor_dirt");
    std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
    img->add_touch_listener([weak](const TouchEvent& e) {
      auto r = weak.lock();
      return r ? r->clean_touch(e, "floor_dirt") : false;
    });
    (*items)["floor_dirt"] = img;
    dust = img;
  }
  dust->alpha = alpha.value_or(1);
}

// Hides instead of destroying, so edit mode can bring the same nodes back afterwards.
void Room::show_dirt(bool visible) {
  if (!items) return;
  for (auto& [k, n] : *items)
    if (n && n->fields.value("kind", "") == "dirt") n->isVisible = visible;
}

// Clears dust and prints but keeps the record, since its webs must survive.
void Room::remove_dust() {
  Json record = lib_stats::get_game_data(dirt_key());
  if (!record.is_object()) return;
  record["dirt_alpha"] = 0;
  destroy_item("floor_dirt");
  if (record.contains("footprints") && record["footprints"].is_object())
    for (auto& [key, fp] : record["footprints"].items()) destroy_item(key);
  // Emptied only after the loop above, which needs the keys to find the drawn prints.
  record["footprints"] = Json::object();
  lib_stats::set_game_data(dirt_key(), record);
}

// Cleans on "began" alone, yet returns true for every phase, so the rest of the gesture counts as
// handled too.
bool Room::clean_touch(const TouchEvent& e, const std::string& key) {
  auto node = item(key);
  if (e.phase == "began") {
    // A platform stand-in: this touch focus reports a focus left on a removed node, so the piece, gone at once, takes none.
    const std::string type = node ? node->fields.value("dirt_type", "") : "";
    dust_puff(e.x, e.y, type);
    if (key == "floor_dirt") {
      remove_dust();
    } else {
      // Only webs arrive here, and erasing the saved key keeps the web from returning on the next
      // load.
      Json record = lib_stats::get_game_data(dirt_key());
      if (record.is_object() && record.contains("webs") && record["webs"].is_object()) {
        record["webs"].erase(key);
        lib_stats::set_game_data(dirt_key(), record);
      }
      destroy_item(key);
    }
    play("room_clean");
    auto p = pet();
    // The animated action is sent only when the pet is visible and on the floor.
    const bool anim = p && p->isVisible && p->current_state == "floor";
    platform::input::bus().dispatch("stats_update", {{"action", anim ? "clean_room" : "clean_room_no_anim"}});
  }
  return true;
}

// One shared emitter is moved to each touch, and the puff is skipped when the emitter or front
// layer is absent.
void Room::dust_puff(float x, float y, const std::string& dirt_type) {
  init_dust_particles();
  auto e = platform::particles::find_emitter("E_DUST");
  auto front = layer("front");
  if (!e || !front) return;
  front->insert(e);
  auto l = front->content_to_local(x, y);
  e->x = l.x;
  e->y = l.y;
  // The colour belongs to the shared particle type, so it is set before every start: brown for
  // floor dust, white for anything else.
  if (auto t = platform::particles::find_type("P_DUST"))
    t->settings.colorStart = dirt_type == "dust" ? pd::Color{189 / 255.0f, 128 / 255.0f, 66 / 255.0f, 1}
                                                 : pd::Color{1, 1, 1, 1};
  e->start(true);
}

}  // namespace home_lib_inventory
