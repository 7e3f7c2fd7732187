// The closets: a door and a scrolling column of shelves holding closet
// items (elastics, clips and bands tapped on and off; hair colour sprays
// dragged out to the pet).
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/display/scroll_view.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;

namespace {

const Json& closet_defs() {
  static const Json d = Json::array(
      {{{"back", "hairdresser_closet_back.png"}, {"door_opened", "hairdresser_closet_door2.png"},
        {"door_closed", "hairdresser_closet_door1.png"}, {"h", 302}, {"anchor_y", 0.8211920529801324},
        {"shelf", "hairdresser_closet_front.png"}, {"shelf_h", 66}, {"interior", {6, -120, 80, 198}},
        {"block_touch", {92, 210, 5, -120}}, {"close_touch", {30, 226, -50, -112}}, {"sound_open", "wardrobe_open"},
        {"sound_close", "wardrobe_close"}, {"sound_scroll", "wardrobe_shelf_move"}},
       {{"back", "small_hairdresser_closet_back.png"}, {"door_opened", "small_hairdresser_closet_door2.png"},
        {"door_closed", "small_hairdresser_closet_door1.png"}, {"h", 147}, {"anchor_y", 0.6326530612244898},
        {"shelf", "small_hairdresser_closet_front.png"}, {"shelf_h", 46}, {"interior", {6, -44.5, 80, 46}},
        {"scroll_tolerance", 10}, {"block_touch", {92, 60, 5, -45}}, {"close_touch", {30, 76, -50, -37}},
        {"sound_open", "cabinet_open"}, {"sound_close", "cabinet_close"}, {"sound_scroll", "cabinet_shelf_move"}}});
  return d;
}

// The spray's three effects, stopped or destroyed together.
void spray_effects(lp::particle_params q) {
  // The same id is used when the effects are started in ClosetItem::spray_particles, so stop and
  // destroy requests name the same effects. It is not made from the item's id: all sprays share
  // it.
  q.particle_id = "spray_";
  lp::hair_spray_particles(q);
  lp::perfume_sparkle_particles(q);
  lp::hair_spray_glitter_particles(q);
}

}  // namespace

// --- closet items -----------------------------------------------------------------------------

std::shared_ptr<ClosetItem> new_closet_item(const ObjectParams& p, const Json& def) {
  // The layers are added before the look is loaded, because the look's pictures name them. From
  // there sprays and tapped items part ways, by the record's "kind".
  auto it = std::make_shared<ClosetItem>();
  it->def = def;
  it->kind = def.value("kind", "");
  it->id = p.id;
  it->add_layer("shadow");
  it->add_layer("item");
  Json look = def.value("item", Json::array());
  it->load_def(look);
  if (it->kind == "spray") {
    // The id is the position in the hair colour table, so the can shows the very colour it will
    // apply.
    if (auto img = it->item("spray_color")) lib_character::tint_hair(*img, "image", it->id);
    if (auto g = it->group("active")) g->isVisible = false;
    it->fields["particle_id"] = "spray_";
    it->pickup_sound = "wardrobe_spray_pickup";
    it->drop_sound = "wardrobe_spray_drop";
    // On and silent: the emitters are made ahead of use, with play set to false.
    it->spray_particles(true, true);
  } else {
    it->set_selected(false, true);
  }
  // The handle to the scroll column and the group callback are let go for every kind. Only a spray
  // has effects to destroy and possibly a sound channel still held. The cast is valid because this
  // hook is set on ClosetItem objects only.
  it->on_destroy = [](lib_object::DisplayObject& o) {
    auto& s = static_cast<ClosetItem&>(o);
    s.park_group_handle.reset();
    s.get_particles_group = nullptr;
    if (s.kind != "spray") return;
    lp::particle_params q;
    q.destroy = true;
    spray_effects(q);
    stop_channel(s.spray_sound_channel_id);
  };
  place(*it, p);
  return it;
}

void ClosetItem::spray_particles(bool on, bool silent) {
  // Cancelling first drops a start that is still waiting out its 50 ms, so a quick on and off
  // cannot begin spraying after the stop.
  cancel_timer("spray_activate");
  if (!on) {
    lp::particle_params q;
    q.stop = true;
    spray_effects(q);
    return;
  }
  // The item owns this timer, so a strong pointer in it would keep the item alive through its own
  // callback.
  std::weak_ptr<ClosetItem> weak = std::static_pointer_cast<ClosetItem>(shared_from_this());
  after(*this, "spray_activate", 50, [weak, silent] {
    auto s = weak.lock();
    if (!s) return;
    auto can = s->item("spray_can");
    lp::particle_params q;
    q.particle_id = "spray_";
    q.group = s->layer("item");
    q.particles_group = s->get_particles_group ? s->get_particles_group() : nullptr;
    q.x = -7;
    // Puts the effects near the top of the can, whose pictures hang from their lower edge: a
    // height of 53 gives 8 - 53 = -45.
    q.y = 8 - (can ? can->height() : 53);
    q.play = !silent;
    q.color_id = s->id;
    q.tint_hair = particle_hair_tint();
    s->emitter1 = lp::hair_spray_particles(q);
    // The sparkles and glitter start from copies of the same settings with the tint taken out, so
    // only the hair spray itself takes the hair colour.
    lp::particle_params g = q;
    g.tint_hair = nullptr;
    g.loop = true;
    g.emission_rate = 20;
    s->emitter2 = lp::perfume_sparkle_particles(g);
    lp::particle_params h = q;
    h.tint_hair = nullptr;
    s->emitter3 = lp::hair_spray_glitter_particles(h);
  });
}

void ClosetItem::play_spray_sound(bool on) {
  // The held channel marks the sound as running, so switching on twice does not lay a second loop
  // over the first.
  if (!on) stop_channel(spray_sound_channel_id);
  else if (!spray_sound_channel_id) spray_sound_channel_id = play("wardrobe_spray_use", {.loops = -1});
}

void ClosetItem::activate(bool on) {
  // Cancelled both ways, because the name may belong to a running one-second count or to the
  // placeholder that follows it. Either would stop the next approach to the pet from applying the
  // colour.
  cancel_timer("apply_item");
  if (auto g = group("active")) g->isVisible = on;
  if (auto g = group("inactive")) g->isVisible = !on;
  spray_particles(on);
  play_spray_sound(on);
  is_active = on;
}

// Nearness has two steps: within 150 sideways the can sprays, and with the nozzle also level with
// the head for a second the colour is applied. Items that are not sprays ignore this.
void ClosetItem::on_tool_touch(const TouchEvent& e) {
  if (kind != "spray") return;
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  auto item_layer = layer("item");
  if (e.phase == "began" || e.phase == "moved") {
    if (!pet) return;
    // Both places are taken in content coordinates, since the can and the pet need not share a
    // parent.
    const float px = pet->local_to_content(0, 0).x, sx = local_to_content(0, 0).x;
    // Left of the pet d is -1, so the can is mirrored and the emitters turn to 90; on the right it
    // is 1 and they turn to -90.
    const float d = sx < px ? -1 : 1;
    if (item_layer) item_layer->xScale = d;
    for (auto& em : {emitter1, emitter2, emitter3})
      if (em) em->rotation = -90 * d;
    const float dist = std::abs(px - sx);
    // Checking is_active makes each crossing count once. With the pet at x 200, a can at 100 is
    // 100 away and starts spraying; at 40 it is 160 away and stops. Moves in between send no
    // further actions.
    if (dist < 150 && !is_active) {
      activate(true);
      send_salon_action("hairdresser_hairspray_start");
    } else if (dist >= 150 && is_active) {
      activate(false);
      send_salon_action("hairdresser_hairspray_stop");
    }
    if (!is_active) return;
    auto head = snout_point(-30);
    if (!head) return;
    // Top of the can plus 5, as the can's origin is at its foot: y 300 and height 53 give 252.
    // With the head point at 280 the accepted band is 220 to 310, so this nozzle is level with the
    // hair.
    const float nozzle = local_to_content(0, 0).y - height() + 5;
    if (nozzle > head->y - 60 && nozzle < head->y + 30) {
      // The presence of the timer is the whole test: it is there while the second is running and,
      // as a placeholder, after the colour was applied.
      if (!timers || !timers->count("apply_item")) {
        std::weak_ptr<ClosetItem> weak = std::static_pointer_cast<ClosetItem>(shared_from_this());
        after(*this, "apply_item", 1000, [weak] {
          auto s = weak.lock();
          if (s && s->on_apply_item) s->on_apply_item(s->category, s->item_id);
          // The finished timer stays in place so the colour applies once per stay.
          if (s) s->add_timer("apply_item", 1e9, [](platform::anim::TimerEvent&) {});
        });
      }
    } else {
      // Leaving the band drops the count or the placeholder, so coming back starts a fresh second
      // and may apply again.
      cancel_timer("apply_item");
    }
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    // Letting go near the pet has to stop the spray here, since no further move will measure the
    // distance. Below, the can returns to its unmirrored pose.
    if (is_active) {
      activate(false);
      send_salon_action("hairdresser_hairspray_stop");
    }
    if (item_layer) item_layer->xScale = 1;
    for (auto& em : {emitter1, emitter2, emitter3})
      if (em) em->rotation = -90;
  }
}

// --- the closet ---------------------------------------------------------------------------------

std::shared_ptr<SalonCloset> new_salon_closet(const ObjectParams& p) {
  auto c = std::make_shared<SalonCloset>();
  c->params_ = p;
  // Any id but 2 becomes the large closet, so the lookup one line down stays within the two
  // definitions.
  c->id = p.id == 2 ? 2 : 1;
  c->def = closet_defs()[static_cast<std::size_t>(c->id - 1)];
  c->scroll_tolerance = c->def.value("scroll_tolerance", 20.0f);
  auto back = c->add_layer("back");
  // Sits between the back and the door, so the shelves are drawn over the back wall and under the
  // closed door.
  c->add_layer("interior");
  auto door = c->add_layer("door");
  auto opened = c->add_group("opened", "door");
  auto closed = c->add_group("closed", "door");
  const float h = c->def["h"].get<float>(), ay = c->def["anchor_y"].get<float>();
  c->add_picture("back", c->def["back"].get<std::string>(), 112, h, back.get(), 0, 0, ay);
  c->add_picture("door_opened", c->def["door_opened"].get<std::string>(), 112, h, opened.get(), 0, 0, ay);
  c->add_picture("door_closed", c->def["door_closed"].get<std::string>(), 112, h, closed.get(), 0, 0, ay);
  const Json& bt = c->def["block_touch"];
  auto block = c->add_area("block_touch", closed.get(), bt[2].get<float>(), bt[3].get<float>(), bt[0].get<float>(),
                           bt[1].get<float>());
  block->fields["kind"] = "block_touch";
  c->listen(block);
  // Set to true so that open(false) sees a change. It returns early when the state is already the
  // wanted one, and the groups and touch area would then never be put in their closed state.
  c->is_opened = true;
  c->open(false, true);
  // Uses shared_from_this, so it can run only once the closet is held by a shared pointer, not in
  // a constructor.
  c->create_interior();
  place(*c, p);
  if (p.can_open || p.can_open_always) {
    // The area over the closed door now opens the closet instead of only swallowing touches.
    // Without can_open or can_open_always it keeps "block_touch", and the player cannot open the
    // closet by touch.
    block->fields["kind"] = "open_closet";
    const Json& ct = c->def["close_touch"];
    auto close = c->add_area("close_touch", opened.get(), ct[2].get<float>(), ct[3].get<float>(), ct[0].get<float>(),
                             ct[1].get<float>());
    close->fields["kind"] = "open_closet";
    c->listen(close);
  }
  return c;
}

// Shelves follow the order of the category names, then the order within each category. One name or
// an array of names is accepted, and names the catalogue lacks are skipped. The records are
// copied, so the result does not depend on the cache.
Json SalonCloset::prepare_items_def() const {
  Json out = Json::array();
  const Json& cat = closet_items_def();
  Json names = params_.categories.is_array() ? params_.categories : Json::array({params_.categories});
  for (const auto& n : names)
    if (n.is_string() && cat.contains(n.get<std::string>()))
      for (const auto& r : cat[n.get<std::string>()]) out.push_back(r);
  return out;
}

void SalonCloset::clamp_scroll() {
  if (!scroll) return;
  auto content = scroll->content;
  // Runs each frame, so it catches movement from the finger and from scroll_to alike. The upper
  // limit is 56 in the large closet and 36 in the small one.
  content->y = std::clamp(content->y, limit_bot, shelf_height - 10);
  // The finger that scrolled the column has let go: the pet stops watching it.
  const bool dragging = scroll->dragging();
  if (column_dragged_ && !dragging) reset_pet_eyes();
  column_dragged_ = dragging;
  // One sound for every stretch of more than 50 since the last one: after a sound at 0, the next
  // comes at -51, not at -50.
  if (std::abs(content->y - last_sound_y) > 50) {
    play(def["sound_scroll"].get<std::string>());
    last_sound_y = content->y;
  }
}

void SalonCloset::create_interior() {
  const Json list = prepare_items_def();
  // At least three shelves, bare if need be. In the large closet an empty list would otherwise
  // give limit_bot = -(66 - 198 - 5) = 137, above the upper limit of 56, and std::clamp requires
  // the lower bound not to exceed the upper.
  shelves_cnt = std::max<int>(3, static_cast<int>(list.size()));
  auto interior = layer("interior");
  const Json& in = def["interior"];
  interior->x = in[0].get<float>();
  interior->y = in[1].get<float>();
  const float iw = in[2].get<float>(), ih = in[3].get<float>();
  const float h = def["shelf_h"].get<float>();
  shelf_height = h;
  const int n = shelves_cnt;
  // At this position the last shelf ends 5 below the window. Three shelves of 66 in a window of
  // 198 give -(66 x 4 - 198 - 5) = -61, and the column's end at 264 then shows at 203.
  limit_bot = -(h * (n + 1) - ih - 5);
  scroll_view::Options o;
  o.x = -iw / 2;
  o.y = -ih / 2;
  o.width = iw;
  o.height = ih;
  // A platform stand-in: this scroll view has no bounce past its ends, so its own range is the clamp's (h - 10 down to limit_bot), not a content height of n x h.
  o.top_padding = h - 10;
  o.scroll_height = ih - limit_bot;
  scroll = scroll_view::new_scroll_view(interior.get(), o);
  scroll->name = "scroll";
  scroll->content->y = 0;
  (*groups)["scroll"] = scroll;
  lock_while_disabled(*this, *scroll);
  std::weak_ptr<SalonCloset> weak = std::static_pointer_cast<SalonCloset>(shared_from_this());
  // The bus is not part of the closet, so the listener holds a weak pointer, and its handle is
  // kept for removal when the closet is destroyed.
  const auto frame = platform::input::bus().add("enterFrame", [weak](const Json&) {
    if (auto s = weak.lock()) s->clamp_scroll();
    return false;
  });
  on_destroy = [frame](lib_object::DisplayObject&) { platform::input::bus().remove(frame); };
  auto content = scroll->content;
  // Each shelf goes under everything built before it and its item just above
  // it: an item stands in front of its own shelf and behind the one above.
  for (int s = 0; s <= n + 1; ++s) {
    auto shelf = pd::new_image(nullptr, image(def["shelf"].get<std::string>()), 112, h);
    shelf->name = "shelf_" + std::to_string(s);
    shelf->anchorY = 0;
    shelf->x = 34;
    // Shelf 0 lies one height above the column's start. With the column pulled down to its limit
    // of h - 10 it begins at -10, so no gap shows at the top; shelf n + 1 does the same at the
    // bottom.
    shelf->y = (s - 1) * h;
    content->insert(0, shelf);
    (*items)[shelf->name] = shelf;
    // The extra shelves at both ends stay empty, and so do those that only fill the column up to
    // three.
    if (s < 1 || s > static_cast<int>(list.size())) continue;
    const Json& rec = list[static_cast<std::size_t>(s - 1)];
    ObjectParams ip;
    ip.x = 34 + 6 + rec.value("offset_x", 0.0f);
    // Puts the item 20 above the lower edge of its shelf. On shelf 2 of the large closet that is
    // 66 + 66 - 20 = 112, and 122 for a spray with its offset of 10.
    ip.y = (s - 1) * h + h - 20 + rec.value("offset_y", 0.0f);
    ip.id = rec["skin"]["id"].get<int>();
    auto item = new_closet_item(ip, rec);
    content->insert(1, item);
    const std::string key = "item_shelf_" + std::to_string(s);
    item->idx = key;
    item->name = key;
    item->category = rec["skin"]["category"].get<std::string>();
    item->item_id = rec["skin"]["id"];
    (*items)[key] = item;
    item_idxs.push_back(key);
    // Called before is_draggable is read, so a callback that makes the item draggable decides
    // which wiring it gets below.
    if (params_.on_create_item) params_.on_create_item(*item);
    std::weak_ptr<ClosetItem> wi = item;
    if (item->is_draggable) {
      // The item's home is the moving column, not the window, so its parking place stays on its
      // own shelf wherever the column has been scrolled.
      item->park_group_handle = content;
      item->park_x = item->x;
      item->park_y = item->y;
      item->touch_x_offset = 0;
      item->touch_y_offset = -5;
      auto apply = params_.on_apply_item;
      item->on_apply_item = [apply](const Json& cat, const Json& id) {
        // The last argument says whether the use was refused. A spray that gets as far as the pet
        // has already passed can_use_item in item_before_drag.
        if (apply) apply(cat, id, false);
      };
      item->on_before_drag = [weak, wi](const TouchEvent& e) -> std::optional<bool> {
        auto s = weak.lock();
        auto it = wi.lock();
        if (!s || !it) return std::nullopt;
        return s->item_before_drag(*it, e);
      };
      // While a spray travels home the closet and all its items are disabled, so nothing else can
      // be taken. The end of parking also lifts the closet's own lock set when the drag began.
      item->cb.on_park = [weak](Prop&, const Json& info) {
        auto s = weak.lock();
        if (!s) return;
        const std::string ph = info.value("phase", "");
        if (ph == "began") s->enable_closet(false, false);
        else if (ph == "ended") s->enable_closet(true, false);
      };
    } else {
      listen(item);
    }
  }
}

// Calling it with the present state does nothing, not even a sound. The two touch areas take
// turns: the one over the closed door answers only while closed, the other only while open.
void SalonCloset::open(bool opened, bool silent) {
  if (is_opened == opened) return;
  is_opened = opened;
  if (auto g = group("opened")) g->isVisible = opened;
  if (auto g = group("closed")) g->isVisible = !opened;
  if (auto b = item("block_touch")) b->isHitTestable = !opened;
  if (auto c = item("close_touch")) c->isHitTestable = opened;
  on_open(opened);
  if (!silent) play(def[opened ? "sound_open" : "sound_close"].get<std::string>());
}

void SalonCloset::on_open(bool opened) {
  if (!opened || !scroll) return;
  const float ih = def["interior"][3].get<float>();
  // Starts the column lower down and lets it roll back to the first shelf. With seven shelves the
  // large closet jumps to max(-396, -325 + 66) = -259, the small one to max(-92, -317 + 46) = -92.
  // The way back takes 100 ms a shelf, 700 here and 1000 at most.
  const float jump = std::max(-2 * ih, limit_bot + shelf_height);
  scroll->scroll_to(jump);
  scroll->scroll_to(0, std::min(100.0 * shelves_cnt, 1000.0));
}

// With only_self the items stay enabled. A spray being dragged out needs that, because
// drag_listener ignores a disabled prop.
void SalonCloset::enable_closet(bool on, bool only_self) {
  enabled = on;
  if (only_self) return;
  for (const auto& k : item_idxs)
    if (auto p = std::dynamic_pointer_cast<Prop>(item(k))) p->enable(on);
}

bool SalonCloset::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto t = e.target.lock();
  const std::string kind = t ? t->fields.value("kind", "") : "";
  if (kind == "block_touch") return true;
  if (kind == "open_closet") {
    // Only the first phase switches the door; the others are swallowed, so one tap cannot open and
    // close it again. Closing asks nobody, while opening asks can_open unless can_open_always is
    // set.
    if (e.phase == "began") {
      if (is_opened) open(false);
      else if (params_.can_open_always || !params_.can_open || params_.can_open()) open(true);
    }
    return true;
  }
  auto it = std::dynamic_pointer_cast<ClosetItem>(t);
  if (!it) return true;
  list_touch_.touch(e, it, scroll.get(), scroll_tolerance, [this, it] {
    if (!params_.on_apply_item) return;
    // A refused item still reaches the callback, with true as the last argument, so the refusal
    // can be answered.
    const bool ok = !params_.can_use_item || params_.can_use_item(it.get());
    params_.on_apply_item(it->category, it->item_id, !ok);
  });
  return true;
}

// Decides whether a touch on a spray scrolls the column or pulls the can out. nullopt lets
// drag_listener carry on; true ends its work for this event.
std::optional<bool> SalonCloset::item_before_drag(ClosetItem& it, const TouchEvent& e) {
  if (it.dragging) return std::nullopt;
  auto self = std::static_pointer_cast<ClosetItem>(it.shared_from_this());
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    dragged_ = self;
    return true;
  }
  // Touches are swallowed once the gesture was handed on, or if it began on another item.
  if (dragged_.lock() != self) return true;
  if (e.phase == "moved") {
    // Up or down is tested first and wins: a move of 25 down and 30 sideways scrolls. Sideways
    // needs just 8, so a can comes out easily.
    if (std::abs(e.y - e.yStart) > 20) {
      dragged_.reset();
      scroll->take_focus(e);
      reset_pet_eyes();
    } else if (std::abs(e.x - e.xStart) > 8) {
      dragged_.reset();
      const bool ok = !params_.can_use_item || params_.can_use_item(&it);
      if (ok) {
        enable_closet(false, true);
        // Must be set before the repeated event. That event comes back through this method, and
        // the flag makes it answer nullopt so that drag_listener starts the real drag.
        it.dragging = true;
        TouchEvent again = e;
        again.phase = "began";
        it.dispatch_touch(again);
      } else {
        // A refused spray reports the refusal and stays on its shelf; the finger goes on as a
        // scroll of the column.
        if (params_.on_apply_item) params_.on_apply_item(it.category, it.item_id, true);
        scroll->take_focus(e);
        reset_pet_eyes();
      }
    }
    return true;
  }
  // The finger left before choosing a direction, so the can stays put. A plain tap on a spray
  // applies nothing.
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    dragged_.reset();
    it.dragging = false;
    reset_pet_eyes();
  }
  return true;
}

void SalonCloset::select_item(const std::string& category, const Json& item_id, bool instant) {
  // Anything that is not a number counts as 0. Catalogue ids start at 1, so 0 unselects the whole
  // category. Other categories and sprays keep their look.
  const double want = item_id.is_number() ? item_id.get<double>() : 0;
  for (const auto& k : item_idxs) {
    auto it = std::dynamic_pointer_cast<ClosetItem>(item(k));
    if (!it || it->category != category || it->kind == "spray") continue;
    it->set_selected(it->item_id.is_number() && it->item_id.get<double>() == want, instant);
  }
}

}  // namespace scene_hairdresser
