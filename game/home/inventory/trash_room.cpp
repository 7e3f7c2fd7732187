// Trash of a home room: the saved record, the floor band, drawing order, and
// the three touch callbacks of a piece (to the pet's mouth, into the bin, or
// back to the floor).
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/transitions.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
using platform::anim::TransitionParams;
// Measured in content coordinates from the pet's mouth_point. trash_moved and trash_ended test it
// alike with a strict "less than", so a piece exactly 20 away is still outside in both.
constexpr float kMouthRadius = 20;
// Divides a distance to give the time of the two bin flights: 40 points take 1000 * 40 / 200 = 200
// ms. Falls to the floor use their own 2.5 ms per point.
constexpr double kFallSpeed = 200;  // points per second

using kit::play;
void raise_action(const char* action) {
  platform::input::bus().dispatch("stats_update", {{"action", action}});
}
// Asks lib_stats directly because the answer is needed, unlike raise_action, which sends over the
// bus and drops the result. With check_only the request is marked as a question, which lets
// trash_ended ask about "eat_trash" before the piece has reached the mouth.
bool trash_gated(const char* action, bool check_only = false) {
  Json e = {{"name", "stats_update"}, {"action", action}};
  if (check_only) e["check_only"] = true;
  return lib_stats::dispatchEvent(e).allowed;
}
// A node's x and y count from its parent, and a piece changes parents between floor, table and
// bin, so its place is compared with the mouth in content coordinates. Without a parent, x and y
// are taken as they are.
pd::Vec2 content_of(const NodePtr& n) {
  return n->parent() ? n->parent()->local_to_content(n->x, n->y) : pd::Vec2{n->x, n->y};
}
// The 15 is added after the conversion, so it stays 15 content points whatever the pet's scale.
pd::Vec2 mouth_of(const lib_character::Character& p) {
  auto c = p.local_to_content(p.coords_mouth.value("x", 0.0f), p.coords_mouth.value("y", 0.0f));
  return {c.x, c.y + 15};
}
std::shared_ptr<Trash> as_trash(const NodePtr& n) { return std::dynamic_pointer_cast<Trash>(n); }
// A saved number, or `fallback` for anything else (a damaged record).
double number(const Json& p, const char* key, double fallback) {
  auto it = p.find(key);
  return it != p.end() && it->is_number() ? it->get<double>() : fallback;
}
bool has_fields(const Json& p) {
  for (const char* k : {"x", "y"})
    if (!p.contains(k) || !p[k].is_number()) return false;
  return true;
}
}  // namespace

// Returns copies of the pieces, back to front: a smaller y comes first, and on equal y the smaller
// "pos". So y 301 goes before y 304 whatever their "pos", and two pieces at 301 with "pos" 2 and 9
// keep that order. Entries without a numeric x and y are left out, which is what lets the sort
// read y unchecked. With reorder, calling to_front in this order leaves the last piece on top.
Json Room::order_trash(const Json& record, bool reorder) {
  Json list = Json::array();
  if (!record.is_object()) return list;
  for (auto& [key, piece] : record.items()) {
    if (!piece.is_object() || !has_fields(piece)) continue;
    Json p = piece;
    // The key is put on the copy so that a list element can still find its item; the caller's
    // record is not changed, and load_trash takes the key off again before saving.
    p["key"] = key;
    list.push_back(std::move(p));
  }
  std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
    const double ya = a["y"].get<double>(), yb = b["y"].get<double>();
    if (ya != yb) return ya < yb;
    return number(a, "pos", 0) < number(b, "pos", 0);
  });
  // Mended: only pieces lying on the floor are restacked; one in the player's hand would drop behind the table mid-drag.
  if (reorder)
    if (auto layer_node = layer("trash"))
      for (const Json& p : list)
        if (auto n = item(p["key"].get<std::string>()); n && n->parent() == layer_node.get()) n->to_front();
  return list;
}

// Builds the saved pieces in drawing order, gives them new keys and "pos" numbers from trash_cnt,
// and writes the result back in place of the old record.
void Room::load_trash() {
  if (friend_mode) return;
  // With the fallback of -10 the floor band runs from 290 to 295. It is set before the early
  // returns below because add_trash, trash_fall and spit_out_trash need it even when no trash was
  // saved.
  const float yso = static_cast<float>(constants::number("y_safe_offset", -10));
  trash_min_y = 300 + yso;
  // Mended: no cut by the screen bottom: on a screen short enough to need it, it fell below the band's top and turned the band upside down.
  trash_max_y = 305 + yso;
  Json record = lib_stats::get_game_data(trash_key());
  if (record.is_null()) return;
  if (!record.is_object()) {
    debug("load_trash: the trash record of " + room_name + " is not a table: " + record.dump());
    return;
  }
  // A piece without a usable place lies on the middle of the floor band, so
  // a damaged record loses no piece; only what is no record at all goes.
  for (auto& [key, piece] : record.items()) {
    if (!piece.is_object()) {
      debug("load_trash: trash piece " + key + " is broken: " + piece.dump());
      continue;
    }
    if (has_fields(piece)) continue;
    debug("load_trash: trash piece " + key + " has no place: " + piece.dump() + "; it lies on the floor's middle");
    // Each coordinate is mended by itself, so a good x survives a bad y. The change is made inside
    // the local record, and order_trash then accepts the piece.
    if (!piece.contains("x") || !piece["x"].is_number()) piece["x"] = (scr.floor_left + scr.floor_right) / 2;
    if (!piece.contains("y") || !piece["y"].is_number()) piece["y"] = trash_min_y;
  }
  Json fresh = Json::object();
  auto tl = layer("trash");
  for (Json p : order_trash(record)) {
    p.erase("key");
    p["limit_x_min"] = scr.floor_left;
    p["limit_x_max"] = scr.floor_right;
    // With the counter at 0, a saved "trash_7" at y 304 and "trash_9" at y 291 become "trash_2"
    // and "trash_1", since the list comes sorted by y.
    ++trash_cnt;
    const std::string key = "trash_" + std::to_string(trash_cnt);
    TrashParams tp;
    tp.id = p.value("id", Json());
    tp.x = p["x"].get<float>();
    tp.y = p["y"].get<float>();
    // Kept in locals because tp is moved away before they are stored. Of "xs" just the sign
    // counts: -0.5 becomes -1 and 3 becomes 1.
    const float tp_r = static_cast<float>(number(p, "r", 0)), tp_xs = number(p, "xs", 1) < 0 ? -1.0f : 1.0f;
    tp.r = tp_r;
    tp.xs = tp_xs;
    tp.limit_x_min = scr.floor_left;
    tp.limit_x_max = scr.floor_right;
    tp.group = tl.get();
    auto t = new_trash(std::move(tp));
    t->name = key;
    t->fields["idx"] = key;
    (*items)[key] = t;
    // new_trash picks a random picture when the saved id is unusable; storing the id it settled on
    // keeps that picture the same at the next load.
    p["id"] = t->id;
    p["r"] = tp_r;
    p["xs"] = tp_xs;
    p["pos"] = trash_cnt;
    fresh[key] = p;
    trash_callbacks(t);
  }
  // Replaces the whole record, so the old keys and the entries that were no tables drop out of it.
  lib_stats::set_game_data(trash_key(), fresh);
}

// Returns the key of the last piece added, or nothing when none was: no layer, a friend's room, an
// empty catalog, a full floor or a count below 1.
std::optional<std::string> Room::add_trash(int count, const Json& opts) {
  auto tl = layer("trash");
  if (!tl || friend_mode) return std::nullopt;
  if (home_lib_inventory_def::catalog("trash").empty()) {
    debug("add_trash: the catalog has no trash pictures");
    return std::nullopt;
  }
  Json record = lib_stats::get_game_data(trash_key());
  if (!record.is_object()) record = Json::object();
  const std::size_t cap = static_cast<std::size_t>(constants::number("max_trash", 10));
  std::optional<std::string> last;
  // new_trash inserts each piece into the layer, so the child count rises with every turn. With a
  // cap of 10 and 8 pieces lying there, a count of 5 adds 2.
  for (int i = 0; i < count && tl->num_children() < cap; ++i) {
    ++trash_cnt;
    const std::string key = "trash_" + std::to_string(trash_cnt);
    // Rounding inwards keeps the whole-number x inside fractional limits: 20.4 to 299.7 gives 21
    // to 299. If the limits leave no whole number between them, the max below makes the range the
    // single value lo.
    const int lo = static_cast<int>(std::ceil(opts.value("x_min", scr.floor_left)));
    const int hi = static_cast<int>(std::floor(opts.value("x_max", scr.floor_right)));
    TrashParams tp;
    tp.x = static_cast<float>(state_env::random_int(lo, std::max(lo, hi)));
    tp.y = static_cast<float>(state_env::random_int(static_cast<int>(trash_min_y), static_cast<int>(trash_max_y)));
    tp.r = static_cast<float>(state_env::random_int(-10, 10));
    tp.xs = state_env::random_int(1, 2) == 2 ? -1 : 1;
    tp.limit_x_min = scr.floor_left;
    tp.limit_x_max = scr.floor_right;
    tp.group = tl.get();
    // Copied before tp is moved into new_trash.
    const Json fields = {{"x", tp.x}, {"y", tp.y}, {"r", tp.r}, {"xs", tp.xs}, {"limit_x_min", scr.floor_left},
                         {"limit_x_max", scr.floor_right}};
    auto t = new_trash(std::move(tp));
    t->name = key;
    t->fields["idx"] = key;
    (*items)[key] = t;
    Json stored = fields;
    // Mended: the record keeps the x the piece was kept to inside its limits, where it shows, not the drawn one.
    stored["x"] = t->x;
    stored["id"] = t->id;
    stored["pos"] = trash_cnt;
    record[key] = stored;
    trash_callbacks(t);
    last = key;
  }
  // One write covers the whole batch. The restack is needed because a new piece enters the layer
  // on top even when its y places it behind others.
  if (last) {
    lib_stats::set_game_data(trash_key(), record);
    order_trash(record, true);
  }
  return last;
}

// The callbacks live in the piece's own options, so a strong pointer to the piece would keep it
// alive for ever. Both pointers are weak and locked for the length of a call; once the room or
// piece is gone, a touch does nothing here.
void Room::trash_callbacks(const NodePtr& piece) {
  auto t = as_trash(piece);
  if (!t) return;
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  std::weak_ptr<Trash> wp = t;
  auto bind = [weak, wp](void (Room::*fn)(const NodePtr&, const TouchEvent&)) {
    return [weak, wp, fn](const TouchEvent& e) {
      auto r = weak.lock();
      auto p = wp.lock();
      if (r && p) ((*r).*fn)(p, e);
    };
  };
  t->options.began_callback = bind(&Room::trash_began);
  t->options.moved_callback = bind(&Room::trash_moved);
  t->options.ended_callback = bind(&Room::trash_ended);
}

void Room::trash_began(const NodePtr& piece, const TouchEvent&) {
  // From here until trash_fall puts it back, the piece is no child of the trash layer, which is
  // how order_trash knows to leave it alone.
  if (auto table = layer("table")) table->insert(piece);
  if (auto t = as_trash(piece)) t->cancel_transition("move");
  play("trash_pickup");
  auto p = pet();
  if (p && p->isVisible && p->current_state == "floor") {
    p->set_eyes_target(piece);
    p->mouth_opened = false;
    // Decided once at pick-up and used for the whole drag: with a health priority pending, the pet
    // refuses the trash.
    p->dont_want_it = !lib_stats::health_priority().is_null();
    set_cat_for_eating(true, true, true);
    // trash_moved, trash_ended and spit_out_trash look for this state. A pet that was not on the
    // floor at pick-up never gets it here, and the drag then ignores its mouth.
    p->current_state = "waiting_for_trash";
    // The mouth is measured once, at pick-up, and the later distance tests use this stored point.
    auto m = mouth_of(*p);
    p->mouth_point = {{"x", m.x}, {"y", m.y}};
  }
  if (auto bin = std::dynamic_pointer_cast<KitchenBin>(item("bin"))) bin->show(true);
}

// Acts when the piece crosses the mouth radius, not on every move: mouth_opened remembers the side
// it was on. With the mouth at (160, 200), a piece at (172, 209) is 15 away and opens it; at (172,
// 216) it is 20 away and closes it. A pet with "trash_idx" set has its mouth full and is passed
// over.
void Room::trash_moved(const NodePtr& piece, const TouchEvent&) {
  auto p = pet();
  if (!p || p->current_state != "waiting_for_trash" || p->fields.contains("trash_idx")) return;
  auto c = content_of(piece);
  const float d = std::hypot(c.x - p->mouth_point.value("x", 0.0f), c.y - p->mouth_point.value("y", 0.0f));
  if (d < kMouthRadius && !p->mouth_opened) {
    p->mouth_opened = true;
    trash_gated(p->dont_want_it ? "eat_no" : "open_mouth");
  } else if (d >= kMouthRadius && p->mouth_opened) {
    p->mouth_opened = false;
    trash_gated("idle");
  }
}

// Tries the mouth first, then the bin, then the floor. A pet that refuses, or a gate that says no,
// lets the piece go on to the bin test.
void Room::trash_ended(const NodePtr& piece, const TouchEvent&) {
  auto t = as_trash(piece);
  if (!t) return;
  play("trash_letgo");
  // Keeps the piece from being grabbed in flight; put_down makes it touchable again.
  t->enable(false);
  t->cancel_transition("move");
  auto bin = std::dynamic_pointer_cast<KitchenBin>(item("bin"));
  auto p = pet();
  const std::string key = t->fields.value("idx", "");
  if (p && p->current_state == "waiting_for_trash" && !p->fields.contains("trash_idx")) {
    auto c = content_of(piece);
    const float d = std::hypot(c.x - p->mouth_point.value("x", 0.0f), c.y - p->mouth_point.value("y", 0.0f));
    if (d < kMouthRadius && trash_gated("eat_trash", true)) {
      if (p->dont_want_it) {
        trash_gated("eat_no");
      } else {
        if (bin) bin->show(false);
        play("suck_food");
        raise_action("open_mouth");
        p->mute();
        // Marks the mouth as full until spit_out_trash clears it, so no second piece can be fed
        // meanwhile.
        p->fields["trash_idx"] = key;
        auto& bus = platform::input::bus();
        // Drops a listener left from an earlier piece, so that one "spit_out_trash" event is not
        // handled twice.
        bus.remove(spit_out_);
        std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
        spit_out_ = bus.add("spit_out_trash", [weak](const Json&) {
          if (auto r = weak.lock()) r->spit_out_trash();
          return false;
        });
        // mouth_point is in content coordinates, while the transition moves x and y within the
        // piece's parent, hence the conversion.
        const float mx = p->mouth_point.value("x", 0.0f), my = p->mouth_point.value("y", 0.0f) - 3;
        auto l = t->parent() ? t->parent()->content_to_local(mx, my) : pd::Vec2{mx, my};
        TransitionParams tp;
        tp.time = 250;
        tp.easing = "inSine";
        tp.props = {{"x", l.x}, {"y", l.y}, {"xScale", 0.25}, {"yScale", 0.25}};
        // The piece is hidden, not destroyed, and its saved entry stays, because spit_out_trash
        // brings the same piece back.
        tp.on_complete = [](const std::shared_ptr<platform::anim::Animatable>& a) {
          if (auto n = std::dynamic_pointer_cast<Node>(a)) n->isVisible = false;
          raise_action("eat_trash");
          platform::input::bus().dispatch("daily_challenge", {{"task", "eat_trash"}});
        };
        t->add_transition("move", t, tp);
        // Leaves without set_cat_for_eating(false): the pet must still be waiting when the piece
        // is spat out.
        return;
      }
    }
  }
  // For a bin at (50, 300) this takes pieces with x between 35 and 65 and y between 200 and 290,
  // ends excluded.
  if (bin && std::abs(t->x - bin->x) < 15 && t->y > bin->y - 100 && t->y < bin->y - 10) {
    trash_to_bin(piece);
    if (p && p->current_state == "waiting_for_trash") set_cat_for_eating(false);
    return;
  }
  if (bin) bin->show(false);
  trash_fall(piece);
  if (p && p->current_state == "waiting_for_trash") set_cat_for_eating(false);
}

// Works in two flights: a fall to 60 above the bin's y, then, as a child of the bin's own trash
// node, a shrinking sink to (0, -20).
void Room::trash_to_bin(const NodePtr& piece) {
  auto t = as_trash(piece);
  auto bin = std::dynamic_pointer_cast<KitchenBin>(item("bin"));
  if (!t || !bin) return;
  play("trash");
  const float ty = bin->y - 60;
  TransitionParams fall;
  fall.time = 1000 * std::abs(t->y - ty) / kFallSpeed;
  fall.easing = "inQuad";
  fall.props = {{"x", bin->x}, {"y", ty}};
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  std::weak_ptr<KitchenBin> wbin = bin;
  const std::string key = t->fields.value("idx", "");
  fall.on_complete = [weak, wbin, key](const std::shared_ptr<platform::anim::Animatable>& a) {
    auto r = weak.lock();
    auto b = wbin.lock();
    auto piece = std::dynamic_pointer_cast<Trash>(a);
    if (!r || !b || !piece || !b->trash) return;
    // Going through content coordinates keeps the piece at the same spot on screen while its
    // parent changes.
    auto c = content_of(piece);
    auto l = b->trash->content_to_local(c.x, c.y);
    b->trash->insert(piece);
    piece->x = l.x;
    piece->y = l.y;
    // The entry goes as soon as the piece enters the bin, before the sink ends, so leaving the
    // room during the sink does not bring it back.
    Json record = lib_stats::get_game_data(r->trash_key());
    if (record.is_object()) record.erase(key);
    lib_stats::set_game_data(r->trash_key(), record.is_object() ? record : Json::object());
    auto p = r->pet();
    if (p && p->current_state == "floor") raise_action("collect_trash");
    platform::input::bus().dispatch("daily_challenge", {{"task", "pick_up_trash"}});
    TransitionParams sink;
    sink.time = 1000 * std::abs(piece->y - (-20)) / kFallSpeed;
    sink.props = {{"x", 0}, {"y", -20}, {"xScale", 0.001}, {"yScale", 0.001}};
    sink.on_complete = [weak, wbin, key](const std::shared_ptr<platform::anim::Animatable>&) {
      auto r = weak.lock();
      if (!r) return;
      r->destroy_item(key);
      if (auto p = r->pet()) {
        p->set_eyes_target(nullptr);
        p->reset_eyes();
      }
      if (auto b = wbin.lock()) b->show(false);
    };
    piece->add_transition("move", piece, sink);
  };
  t->add_transition("move", t, fall);
}

// Chooses by height above the band's top. With the top at 290, a piece let go at y 190 is 100
// above: it falls for 250 ms, hops 10 up and comes down again. At y 280 it makes one bouncing fall
// of 25 ms. At y 293 it is already in the band and stays there.
void Room::trash_fall(const NodePtr& piece) {
  auto t = as_trash(piece);
  if (!t) return;
  // Must come before put_down, whose restacking skips pieces that are not in this layer.
  if (auto tl = layer("trash")) tl->insert(t);
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  const float above = trash_min_y - t->y;
  auto land = [weak](const std::shared_ptr<platform::anim::Animatable>& a) {
    auto r = weak.lock();
    if (r) r->put_down(std::dynamic_pointer_cast<Node>(a));
  };
  if (above > 30) {
    TransitionParams fall;
    fall.time = 2.5 * above;
    fall.easing = "inCubic";
    fall.props = {{"y", trash_min_y}};
    const float floor_y = trash_min_y;
    std::weak_ptr<Trash> wt = t;
    // The three legs are chained through their on_complete and share the name "move", so
    // cancelling "move" reaches whichever leg is running.
    fall.on_complete = [wt, floor_y, land](const std::shared_ptr<platform::anim::Animatable>&) {
      auto piece = wt.lock();
      if (!piece) return;
      play("trash_floor");
      TransitionParams up;
      up.time = 100;
      up.easing = "outSine";
      up.props = {{"y", floor_y - 10}};
      up.on_complete = [wt, floor_y, land](const std::shared_ptr<platform::anim::Animatable>&) {
        auto piece = wt.lock();
        if (!piece) return;
        TransitionParams down;
        down.time = 80;
        down.easing = "inSine";
        down.props = {{"y", floor_y}};
        down.on_complete = land;
        piece->add_transition("move", piece, down);
      };
      piece->add_transition("move", piece, up);
    };
    t->add_transition("move", t, fall);
  } else if (above > 0) {
    TransitionParams fall;
    fall.time = 2.5 * above;
    fall.easing = "outBounce";
    fall.props = {{"y", trash_min_y}};
    fall.on_complete = [land](const std::shared_ptr<platform::anim::Animatable>& a) {
      play("trash_floor_2nd");
      land(a);
    };
    t->add_transition("move", t, fall);
  } else {
    put_down(t);
  }
}

// Common end of a fall and of a spit-out: saves the place, makes the piece touchable, restacks the
// floor and frees the pet's eyes.
void Room::put_down(const NodePtr& piece) {
  auto t = as_trash(piece);
  if (!t) return;
  const std::string key = t->fields.value("idx", "");
  Json record = lib_stats::get_game_data(trash_key());
  if (!record.is_object()) record = Json::object();
  Json entry = record.value(key, Json::object());
  if (!entry.is_object()) entry = Json::object();
  // Falls end at exactly trash_min_y, so many pieces share one y and "pos" decides between them; a
  // fresh number draws the piece put down last on top.
  ++trash_cnt;
  entry["x"] = t->x;
  entry["y"] = t->y;
  entry["pos"] = trash_cnt;
  // Mended: the whole entry is written again, so one gone from the record does not come back without its picture and tilt.
  entry["id"] = t->id;
  entry["r"] = t->options.r;
  entry["xs"] = t->options.xs;
  entry["limit_x_min"] = t->x_min;
  entry["limit_x_max"] = t->x_max;
  record[key] = entry;
  lib_stats::set_game_data(trash_key(), record);
  t->enable(true);
  order_trash(record, true);
  if (auto p = pet(); p && p->isVisible) {
    p->set_eyes_target(nullptr);
    p->reset_eyes();
  }
}

void Room::spit_out_trash() {
  platform::input::bus().remove(spit_out_);
  spit_out_ = 0;
  auto p = pet();
  if (!p || !p->fields.contains("trash_idx")) return;
  if (p->current_state != "waiting_for_trash") {
    // Mended: a pet that stopped waiting keeps the piece hidden (it lies at its
    // place again when the room is next built) but no longer holds it: with the
    // key left on it, its mouth would stay full and it would never eat trash again.
    p->fields.erase("trash_idx");
    return;
  }
  const std::string key = p->fields["trash_idx"].get<std::string>();
  auto t = as_trash(item(key));
  if (!t) return;
  auto tl = layer("trash");
  if (tl) tl->insert(t);
  auto m = mouth_of(*p);
  // Converted after the insert, since the result must be in the coordinates of the new parent.
  auto l = t->parent() ? t->parent()->content_to_local(m.x, m.y) : pd::Vec2{m.x, m.y};
  // The flight into the mouth may still be running and would go on changing the place and scale
  // set below.
  t->cancel_transition("move");
  t->cancel_timer("floor");
  t->x = l.x;
  t->y = l.y;
  t->xScale = t->yScale = 0.01f;
  t->isVisible = true;
  t->add_timer("floor", 250, [](platform::anim::TimerEvent&) { play("trash_floor"); });
  std::weak_ptr<Room> weak = std::static_pointer_cast<Room>(shared_from_this());
  TransitionParams tp;
  tp.time = 500;
  tp.easing = "outBounce";
  // x is left out, so the piece drops straight down from the mouth. The scale ends at 1 for
  // mirrored pieces too, because "xs" flips the picture inside the piece.
  tp.props = {{"y", trash_min_y}, {"xScale", 1}, {"yScale", 1}};
  tp.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>& a) {
    auto r = weak.lock();
    if (!r) return;
    // The piece is saved and touchable before "trash_idx" is cleared, so the mouth counts as full
    // until it lies on the floor.
    r->put_down(std::dynamic_pointer_cast<Node>(a));
    if (auto p = r->pet()) {
      p->fields.erase("trash_idx");
      if (p->current_state == "waiting_for_trash") r->set_cat_for_eating(false);
    }
  };
  t->add_transition("move", t, tp);
}

}  // namespace home_lib_inventory
