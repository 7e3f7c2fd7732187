// The clothes shop's screen: the stage, the category row, the carousel of
// three preview pets with their badges, the selection and the price button.
#include "game/shops/shop_wardrobe.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/promotions/promo_birthday.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/widget/push_button.hpp"
#include "platform/text/json.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;
using platform::input::bus;

namespace {

constexpr const char* kWardrobeFolder = "images/shop/wardrobe/";
// Also stored as each preview's base_scale, the size its selection bounce must come back to.
constexpr float kPreviewScale = 0.675f;

void wardrobe_debug(const std::string& line) { platform::log::debug("SHOP_WARDROBE", line); }

using kit::play;

using platform::text::text_of;

// A chain of alpha steps on one node under one transition name.
void alpha_chain(lib_object::DisplayObject& owner, const pd::NodePtr& node, std::vector<std::pair<double, double>> steps,
                 std::size_t i = 0, const std::string& easing = "") {
  if (i >= steps.size() || !node) return;
  // The pending step holds the owner weakly, so a chain under way doesn't keep a closed shop
  // alive; once the owner is gone the chain just ends.
  std::weak_ptr<lib_object::DisplayObject> weak =
      std::static_pointer_cast<lib_object::DisplayObject>(owner.shared_from_this());
  platform::anim::TransitionParams p;
  p.time = steps[i].second;
  p.props = {{"alpha", steps[i].first}};
  if (!easing.empty()) p.easing = easing;
  p.on_complete = [weak, node, steps, i](const std::shared_ptr<platform::anim::Animatable>&) {
    // The recursion hands on no easing, so a given easing shapes the first step only.
    if (auto o = weak.lock()) alpha_chain(*o, node, steps, i + 1);
  };
  // Every step runs under the one name "light", which lets light_animation cancel whichever step
  // is under way.
  owner.add_transition("light", node, p);
}

}  // namespace

// Builds the screen from the back forward: layers, stage, pet, listeners and finally the buttons.
// add_buttons comes last because it opens the first category, and with it fills the carousel and
// reads the pending request for an item.
WardrobeShopPtr new_shop_wardrobe() {
  auto s = std::make_shared<WardrobeShop>();
  s->name = "shop_wardrobe";
  const hli::ScreenMetrics m = hli::screen();
  // The layers must exist before anything is placed, because all later inserts look them up by
  // name.
  for (const char* layer : {"back", "middle", "front", "interface"}) s->add_layer(layer);
  auto back = (*s->layers)["back"];
  auto bg = pd::new_image(back.get(), std::string(kWardrobeFolder) + "wardrobe_bg.png", 704, 360);
  bg->name = "background";
  bg->x = m.CX;
  bg->y = m.CY;
  (*s->items)["background"] = bg;
  s->light = pd::new_image(back.get(), std::string(kWardrobeFolder) + "w_light.png", 335, 410);
  s->light->name = "light";
  s->light->x = m.CX - 120;
  s->light->y = m.CY - 40;
  s->light->blend = pd::BlendMode::Add;
  // The beam starts dark; light_animation("start") fades it in to 0.3.
  s->light->alpha = 0;
  (*s->items)["light"] = s->light;
  s->light_floor = pd::new_image(back.get(), std::string(kWardrobeFolder) + "w_light_floor.png", 250, 70);
  s->light_floor->name = "light_floor";
  s->light_floor->x = s->light->x - 10;
  s->light_floor->y = s->light->y + 160;
  (*s->items)["light_floor"] = s->light_floor;

  lib_character::Params pp;
  pp.follow_eyes = true;
  pp.char_flip = true;
  pp.char_touch = false;
  pp.cant_talk = true;
  pp.cant_walk = true;
  pp.animation_file = "shop";
  pp.no_autoplay = true;
  pp.spine_scale = 1.15f;
  s->cat = lib_character::new_character(pp);
  // The shop also runs without a stage pet: the later uses test cat first, and new code must do
  // the same.
  if (s->cat) {
    s->cat->name = "cat";
    s->cat->wardrobe_mode = true;
    (*s->layers)["middle"]->insert(s->cat);
    (*s->items)["cat"] = s->cat;
    s->cat->x = s->cat->original_x = s->light->x;
    // The pet stands at the height of the light's pool on the floor, 160 below the beam's centre.
    // The original position is set along with the current one so that both name the same spot.
    s->cat->y = s->cat->original_y = s->light->y + 160;
    s->cat->set_full_skin();
    s->cat->set_char_animation("idle1", true, true, true, "wardrobe");
  }

  // The remove-clothes button.
  const float safe = static_cast<float>(utils::get_safe_offset());
  {
    hli::ToggleOptions o;
    o.unactive_name = std::string(hli::kFolder) + "ui_clothes_off.png";
    o.active_name = std::string(hli::kFolder) + "ui_clothes_off_touch.png";
    // The shop holds the button and the button holds this callback, so a strong pointer here would
    // be a cycle and the shop would not be freed.
    std::weak_ptr<WardrobeShop> weak = s;
    s->remove_clothes_button = hli::new_toggle_button(o, [weak](const pd::TouchEvent& e, hli::ToggleButton&) {
      if (e.phase != "ended") return;
      if (auto self = weak.lock()) self->on_remove_clothes();
    });
    s->remove_clothes_button->name = "remove_clothes_button";
    s->remove_clothes_button->x = m.R - 25 - safe;
    s->remove_clothes_button->y = m.T + 75;
    (*s->layers)["interface"]->insert(s->remove_clothes_button);
    (*s->items)["remove_clothes_button"] = s->remove_clothes_button;
    // Sets the first state of the button: hidden while the pet wears nothing that could be taken
    // off.
    s->show_hide_remove_clothes();
  }

  std::weak_ptr<WardrobeShop> weak = s;
  // The ids that the bus hands back are kept in listeners_, and the destroy handler removes them.
  // A listener added without storing its id would stay on the bus after the shop is gone.
  s->listeners_.push_back(bus().add("level_changed", [weak](const Json&) {
    if (auto self = weak.lock()) self->level_changed();
    return false;
  }));
  s->listeners_.push_back(bus().add("rented_item_event", [weak](const Json&) {
    if (auto self = weak.lock()) self->rented_item_event();
    return false;
  }));
  s->listeners_.push_back(bus().add("system", [weak](const Json& e) {
    if (auto self = weak.lock()) self->system(e);
    return false;
  }));
  s->light_animation("start");
  s->add_buttons();

  // Takes the shop apart in order: the pet's runtime stops and the bus listeners go before the
  // rentable items are dropped, so no event raised on the way calls into a half-released shop. The
  // shared pointers are let go last, as the steps before still use the shop.
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject& o) {
    auto& shop = static_cast<WardrobeShop&>(o);
    if (shop.cat) shop.cat->stop_runtime();
    shop.list = Json::array();
    for (auto id : shop.listeners_) bus().remove(id);
    shop.listeners_.clear();
    // Leaving the shop counts as having seen the open category, so its mark goes. Categories
    // opened earlier lost theirs in switch_category.
    if (!shop.active_button.empty())
      hli::set_breadcrumbs({{"action", "remove"}, {"menu", "skin_menu"}, {"button", "button_" + shop.active_button}});
    shop.video_slot.release();
    // start_video hands its reward to both the slot and this callback, so both have to be cleared.
    shop.interface_video_callback = nullptr;
    lib_particles::particle_params stop;
    stop.stop = true;
    stop.destroy = true;
    lib_particles::sparkle_particles(stop);
    drop_rentable_items();
    shop.price_button.reset();
    shop.active_target.reset();
    shop.cat.reset();
  });
  return s;
}

// --- the category row and the carousel ---------------------------------------------------------------

void WardrobeShop::play_clip(const std::string& clip, bool to_setup, bool forced) {
  // Plays one clip on the stage pet and does nothing when there is no pet or it has no animation
  // state.
  if (!cat || !cat->state) return;
  cat->set_char_animation(clip, false, to_setup, forced, "wardrobe");
  // Each clip of the stage hands back to the plain idle, looping.
  auto now = cat->state->getCurrent(0);
  if (now && now->name() == clip) cat->state->addAnimationByName(0, "idle1", true, 0);
}

// Builds the category row, the two arrows and the three previews, then opens the first category.
// The previews must exist before create_wardrobe_menu dresses them, and the buttons before one is
// activated.
void WardrobeShop::add_buttons() {
  const hli::ScreenMetrics m = hli::screen();
  const float safe = static_cast<float>(utils::get_safe_offset());
  auto row = add_group("button_group", "interface");
  row->x = m.L + 7 + safe;
  row->y = m.T + 75;
  auto carousel = add_group("button_group_1", "interface");
  carousel->x = m.R - 280 - safe;
  carousel->y = m.B - 55;
  std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());

  const auto& cats = wardrobe_categories();
  for (std::size_t i = 0; i < cats.size(); ++i) {
    const WardrobeCategory& c = cats[i];
    hli::ToggleOptions o;
    o.unactive_name = std::string(kWardrobeFolder) + c.img_off;
    o.active_name = std::string(kWardrobeFolder) + c.img_on;
    o.width = c.width;
    o.height = c.height;
    // The toggle's own touch handling is off because the listener below flips it on "began" and
    // needs to decide itself what a second tap means.
    o.touch = false;
    auto b = hli::new_toggle_button(o);
    const std::string cname = c.name;
    b->name = "button_" + cname;
    b->fields = {{"name", cname}, {"base_scale", 1}};
    // Buttons stand 35 apart from 18, each nudged by its category's own offset: the third one is
    // at 88 plus that offset.
    b->x = 18 + 35 * static_cast<float>(i) + c.offset_x;
    b->y = c.offset_y;
    // The listener lives on the button it refers to, so it holds it weakly.
    std::weak_ptr<hli::ToggleButton> wb = b;
    b->add_touch_listener([weak, wb, cname](const pd::TouchEvent& e) {
      auto self = weak.lock();
      auto button = wb.lock();
      if (!self || !button) return false;
      if (e.phase == "began") {
        // The flip comes before switch_category, which reads the new state: on means another
        // category was tapped, off means the active one was tapped again.
        button->activate(!button->is_activated);
        self->switch_category(cname);
      }
      return true;
    });
    row->insert(b);
    buttons[cname] = b;
    (*items)["button_" + cname] = b;
    // Carousel positions count from 1, and each category remembers its own, so coming back to one
    // finds it where it was left.
    current_item[cname] = 1;
  }

  auto arrow = [&](const char* key, float x, bool mirrored) {
    hli::ToggleOptions o;
    o.unactive_name = std::string(hli::kFolder) + "ui_arrow.png";
    o.active_name = std::string(hli::kFolder) + "ui_arrow_touch.png";
    o.width = o.height = 30.6f;
    auto a = hli::new_toggle_button(o, [weak](const pd::TouchEvent& e, hli::ToggleButton& b) {
      if (auto self = weak.lock()) self->on_arrow_touch(e, b);
    });
    a->name = key;
    // direction is what on_arrow_touch hands to page_step. The left arrow is the same picture
    // turned over by a negative xScale.
    a->fields = {{"direction", mirrored ? "left" : "right"}, {"base_scale", 1}, {"mirrored", mirrored}};
    a->x = x;
    a->y = -60;
    if (mirrored) a->xScale = -1;
    carousel->insert(a);
    (*items)[key] = a;
    return a;
  };
  arrow_left = arrow("arrow_left", 18, true);
  arrow_right = arrow("arrow_right", 250, false);

  // The previews live in the front layer and not in the carousel group, so their place is worked
  // out in screen terms: the middle between the arrows is 134 right of the group, and the pets
  // stand 70 apart around it.
  const float mx = carousel->x + (18 + 250) / 2.0f, ay = carousel->y - 60;
  add_cat_body(1, mx - 72, ay - 2);
  add_cat_body(2, mx - 2, ay - 2);
  add_cat_body(3, mx + 68, ay - 2);

  std::string first = "sets";
  // Another screen can ask for a category, and for an item in it, by leaving a request in this
  // global.
  Json& aw = startup_globals().active_wardrobe;
  std::optional<int> wanted;
  if (!aw.is_null()) {
    const std::string asked = text_of(aw, "wardrobe");
    // Only a known category is taken over, because first is used below to look up a button that
    // must exist.
    if (is_wardrobe_category(asked)) {
      first = asked;
      wanted = aw.is_object() && aw.contains("item_id") ? whole_of(aw["item_id"]) : std::nullopt;
      if (aw.is_object() && aw.contains("item_id") && !aw["item_id"].is_null() && !wanted)
        wardrobe_debug("WARNING: active_wardrobe names no item id (" + aw["item_id"].dump() + "); the carousel starts at 1");
    } else {
      // The level-up dialog's boxes also name looks the shop has no category for (eyelashes): the shop opens on sets.
      wardrobe_debug("active_wardrobe names no category of the shop (" + aw.dump() + "); the shop opens on sets");
    }
    // The request serves one opening: it is cleared even when it couldn't be used, or the next
    // visit would start from it again.
    aw = nullptr;
  }
  // active_button, list and the starting position must be set before create_wardrobe_menu, which
  // lays out the list from that position.
  active_button = first;
  buttons[first]->activate(true);
  list = get_wardrobe_items(first);
  // Turns the asked id into a place in the list, counted from 1: a match at index 4 becomes
  // position 5. An id that isn't in the list leaves the carousel at 1.
  if (wanted)
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].value("array_index", Json()) == *wanted) current_item[first] = static_cast<int>(i) + 1;
  create_wardrobe_menu(first);
  refresh_breadcrumbs();
}

// Makes the preview pet for slot 1, 2 or 3, stored at index slot - 1. It is created bare;
// create_wardrobe_menu gives it clothes, pose and item each time the carousel is laid out.
void WardrobeShop::add_cat_body(int slot, float x, float y) {
  auto group = pd::new_group();
  group->name = "body_group_" + std::to_string(slot);
  group->x = x;
  group->y = y;
  group->xScale = group->yScale = kPreviewScale;
  group->fields = {{"count_index", slot}, {"base_scale", kPreviewScale}};
  (*layers)["front"]->insert(0, group);
  (*groups)[group->name] = group;
  (*items)[group->name] = group;
  // The figure's own pictures are small; the whole place takes the finger.
  auto area = pd::new_rect(group.get(), 0, -40, 100, 190);
  // Not drawn but still hit, so a touch between the pet's limbs counts as well.
  area->isVisible = false;
  area->isHitTestable = true;

  std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
  lib_object_spine::Params sp;
  sp.json_filename = "images/cats/skeleton_cat";
  sp.use_spine_table = true;
  sp.spine_scale = 0.25f;
  sp.images_dir = "images/cats/";
  sp.animations_dir = "images/cats/animations/";
  sp.animations_prefix = "anim_";
  sp.use_spine_table_for_anim = true;
  sp.skin = "wardrobe_cat";
  sp.x = 0;
  sp.y = 60;
  sp.group = group;
  sp.autocreate = true;
  sp.skip_off_screen_check = true;
  // Called for each picture the skeleton needs. Hair pictures get a hook that tints them by the
  // slot's own hair colour; part names whether the picture is base, shine or shadow, and stays
  // empty for everything that isn't hair.
  sp.create_image = [weak, slot](platform::skeleton::Skeleton& skel, const platform::skeleton::Attachment& a) {
    auto img = pd::new_image(nullptr, "images/cats/" + a.name + ".png", a.width, a.height);
    const std::string& n = a.name;
    std::string part;
    if (n.find("clothes/hair/base/") != std::string::npos) part = "image";
    else if (n.find("clothes/hair/shine/") != std::string::npos) part = "shine";
    else if (n.find("clothes/hair/shadow/") != std::string::npos) part = "shadow";
    // Kept: assets/images/cats/skeleton_cat.json names its hair pictures "pet/hair_*", which hair_part knows.
    else part = lib_character::hair_part(n);
    if (img && !part.empty())
      skel.set_image_hook(img, [weak, slot, part](pd::Node& node) {
        auto self = weak.lock();
        // The colour is looked up on each run of the hook and not captured, because the slot shows
        // other items later. While the skeleton is being made the body isn't in the array yet,
        // hence the null test.
        const auto& body = self ? self->bodies[static_cast<std::size_t>(slot - 1)] : nullptr;
        lib_character::tint_hair(node, part, body ? body->fields.value("hair_color_id", Json()) : Json());
      });
    return img;
  };
  auto body = lib_object_spine::new_spine_object(sp);
  if (body) {
    body->name = "body_" + std::to_string(slot);
    body->fields = {{"count_index", slot}};
    (*items)[body->name] = body;  // destroyed with the shop, its frame listener too
  }
  // A body that couldn't be created is stored as null; the carousel code then treats the slot as
  // empty.
  bodies[static_cast<std::size_t>(slot - 1)] = body;
  body_groups[static_cast<std::size_t>(slot - 1)] = group;
  // The group keeps this listener, so it is captured weakly to avoid a cycle.
  std::weak_ptr<pd::Node> wg = group;
  group->add_touch_listener([weak, wg](const pd::TouchEvent& e) {
    auto self = weak.lock();
    auto g = wg.lock();
    return self && g ? self->on_item_touch(e, g) : false;
  });
}

// Finds the entry shown in a slot by its id, not its position, so the answer stays right after the
// list has been rebuilt; an empty slot or a vanished item gives null. The pointer goes into list
// and dies with the next assignment to it, so a caller that rebuilds must copy first.
const Json* WardrobeShop::slot_item(int slot) const {
  if (slot < 1 || slot > 3) return nullptr;
  const auto& body = bodies[static_cast<std::size_t>(slot - 1)];
  if (!body || !body->fields.contains("item_index") || body->fields["item_index"].is_null()) return nullptr;
  const Json id = body->fields["item_index"];
  for (const Json& e : list)
    if (e.value("array_index", Json()) == id) return &e;
  return nullptr;
}

// Previews carry their slot as count_index, badges as index. With no target the result is 0, which
// slot_item rejects.
int WardrobeShop::slot_of(const pd::NodePtr& target) const {
  return target ? target->fields.value("count_index", target->fields.value("index", 0)) : 0;
}

// Dresses the three previews from the current position and hangs their badges. It reads list, so
// the list has to match the category before the call. Paging and refreshes keep the selection;
// opening a category clears it.
void WardrobeShop::create_wardrobe_menu(const std::string& category, const std::string&, bool keep_selection) {
  cat_level = lib_stats::level(true);
  lib_particles::particle_params stop;
  stop.stop = true;
  stop.destroy = true;
  lib_particles::sparkle_particles(stop);
  if (!keep_selection) clear_selection();
  const int length = static_cast<int>(list.size());
  // A slot beyond the list has no position. It still gets a look, from a null entry, but no badge.
  const auto positions = slot_positions(current_item[category], length);
  for (int slot = 1; slot <= 3; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    const auto& pos = positions[i];
    const Json* entry = pos ? &list[static_cast<std::size_t>(*pos - 1)] : nullptr;
    const PreviewLook look = preview_look(entry, category);
    auto& body = bodies[i];
    if (body) {
      Json skins = Json::array();
      for (const auto& n : look.skins) skins.push_back(n);
      body->set_skin(skins);
      // Stored ahead of refresh_skin because the tint hook reads the colour from the body's
      // fields.
      body->fields["hair_color_id"] = look.hair_color_id;
      body->setAnimationByName(0, look.pose, false);
      body->refresh_skin();
      body->x = look.offset_x;
      body->y = look.offset_y;
      body->fields["item_name"] = category;
      // Null marks the slot as empty: slot_item then finds nothing and a tap there has no effect.
      body->fields["item_index"] = entry ? entry->value("array_index", Json()) : Json();
      body->fields["count_index"] = slot;
    }
    // The old badge goes before the tests below, or a slot that has become empty would keep the
    // badge of its former item.
    destroy_item("item_lock_" + std::to_string(slot));
    locks[i].reset();
    if (!entry || !body) continue;
    const std::optional<Badge> badge = badge_of(*entry, category, cat_level);
    if (!badge) continue;
    auto img = pd::new_image((*layers)["interface"].get(), badge->file, badge->width, badge->height);
    img->name = "item_lock_" + std::to_string(slot);
    // The badge lives in the interface layer, so its place is converted from the pet's own space.
    // The body's offset must already be set, as it shifts the result.
    const pd::Vec2 at = body->local_to_content(0, -170);
    img->x = at.x + look.lock_offset_x;
    img->y = at.y + look.lock_offset_y;
    // index lets slot_of find the slot from a badge, and is_lock tells select_entry whether it may
    // hide the badge once the item is open.
    img->fields = {{"index", slot}, {"is_lock", badge->is_lock}, {"base_scale", 1}, {"file", badge->file}};
    std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
    std::weak_ptr<pd::Node> wimg = img;
    // A tap on the badge is handled like one on the pet beneath it and selects the same item.
    img->add_touch_listener([weak, wimg](const pd::TouchEvent& e) {
      auto self = weak.lock();
      auto b = wimg.lock();
      return self && b ? self->on_item_touch(e, b) : false;
    });
    (*items)[img->name] = img;
    locks[i] = img;
  }
}

bool WardrobeShop::on_arrow_touch(const pd::TouchEvent& e, hli::ToggleButton& arrow) {
  // Only the release pages; the earlier phases are taken without effect.
  if (e.phase != "ended") return true;
  play("button_sound");
  mark_interacted();
  const std::string direction = arrow.fields.value("direction", "right");
  current_item[active_button] = page_step(current_item[active_button], static_cast<int>(list.size()), direction);
  // The selection is kept while paging, so the price button and the try-on stay with an item that
  // is no longer in view.
  create_wardrobe_menu(active_button, direction, true);
  bounce_button(std::static_pointer_cast<pd::Node>(arrow.shared_from_this()));
  return true;
}

// Turns the others off so that one category is lit; the named button is left to its caller.
void WardrobeShop::set_inactive_buttons(const std::string& name) {
  for (auto& [n, b] : buttons)
    if (n != name) b->activate(false);
}

void WardrobeShop::bounce_button(const pd::NodePtr& button) {
  if (!button) return;
  ui_effects::BounceParams p;
  p.name = "bounce";
  p.times = {80, 70, 60};
  p.scales = {0.9, 1.1, 1};
  // Carries the sign of xScale into the bounce, without which the left arrow would flip to point
  // right.
  p.flipped = button->xScale < 0 ? -1 : 1;
  ui_effects::bounce(button, p);
}

// "start" fades the beam in and sets the greeting wave; any other kind is the flicker that answers
// a change of clothes.
void WardrobeShop::light_animation(const std::string& kind) {
  if (!light) return;
  if (kind == "start") {
    std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
    // Unforced, unlike the clips for buying and using. select_entry cancels the timer, so the wave
    // doesn't cut into the changing clip of an early choice.
    add_timer("wave_timer", 1000, [weak](platform::anim::TimerEvent&) {
      if (auto self = weak.lock()) self->play_clip("wave3", true, false);
    });
    platform::anim::TransitionParams p;
    p.delay = 500;
    p.time = 1000;
    p.easing = "inOutQuad";
    p.props = {{"alpha", 0.3}};
    add_transition("light", light, p);
    return;
  }
  // Stops the fade or flicker under way before the new one, as both drive the same alpha. The
  // steps take 1700 in all and end at 0.3, the level that "start" settles on.
  cancel_transition("light");
  alpha_chain(*this, light, {{0.15, 200}, {0.75, 500}, {0.25, 700}, {0.3, 300}});
}

// Removes every mark and puts back those still due, so it can be called again at any time without
// doubling them.
void WardrobeShop::refresh_breadcrumbs() {
  auto row = (*groups)["button_group"];
  for (auto& [n, b] : buttons) {
    destroy_item("mark_icon_" + n);
    if (!hli::breadcrumb_marked("skin_menu", "button_" + n)) continue;
    auto mark = pd::new_image(row.get(), std::string(hli::kFolder) + "ui_exclamation.png", 15, 15);
    mark->name = "mark_icon_" + n;
    mark->x = b->x + 10;
    mark->y = b->y - 10;
    (*items)[mark->name] = mark;
  }
}

// Expects the tapped button to be flipped already. The try-on is dropped in both cases; only a
// real change of category goes on to load a new list.
void WardrobeShop::switch_category(const std::string& name) {
  auto button = buttons[name];
  play("button_sound");
  mark_interacted();
  active_target.reset();
  bounce_button(button);
  // Hidden right away, ahead of the early return below.
  if (price_button) price_button->isVisible = false;
  set_inactive_buttons(name);
  if (cat) {
    // The block belongs to trying on a fur colour; left set, it would carry over into the other
    // categories.
    if (name != "skins") cat->block_tint_fur = false;
    // Called without an override, this puts the pet back into its saved look, undoing what was
    // being tried on.
    cat->set_full_skin();
  }
  show_hide_remove_clothes();
  clear_selection();
  // The listener's flip turned the button off, which only happens when it was already lit.
  if (!button->is_activated) {
    // The active category again: it stays on, the carousel stays where it is.
    button->activate(true);
    return;
  }
  const std::string old = active_button;
  active_button = name;
  list = get_wardrobe_items(name);
  create_wardrobe_menu(name);
  // The mark is cleared on leaving a category, not on opening it, so it stays in sight while the
  // player is there.
  if (!old.empty() && old != name)
    hli::set_breadcrumbs({{"action", "remove"}, {"menu", "skin_menu"}, {"button", "button_" + old}});
  refresh_breadcrumbs();
}

// --- selecting ---------------------------------------------------------------------------------------------

void WardrobeShop::highlight_preview(int slot, bool on) {
  // Brightens a preview while it is pressed by putting the exposure filter on each of its
  // pictures. The effect is set before its input, since the input belongs to it.
  if (slot < 1 || slot > 3) return;
  const auto& body = bodies[static_cast<std::size_t>(slot - 1)];
  if (!body || !body->skeleton) return;
  for (const auto& img : body->skeleton->images()) {
    if (!img) continue;
    img->set_effect(on ? "filter.exposure" : "");
    if (on) img->set_effect_input("exposure", {0.25f, 0, 0, 0});
  }
}

// Turns a press on a preview or its badge into a selection: began lights it, moved follows the
// finger, and ended selects if the finger is still inside. With force_refresh the item is selected
// at once, whatever the phase or place.
bool WardrobeShop::on_item_touch(const pd::TouchEvent& e, const pd::NodePtr& target, bool force_refresh) {
  const int slot = slot_of(target);
  if (!force_refresh) {
    const pd::Vec2 c = target->local_to_content(0, 0);
    // Previews stand 70 apart and their touch places nearly meet, so only the middle 50 counts.
    // Further out the press is given up and false is returned, leaving the touch to whatever else
    // lies there. Focus is released only if this target held it.
    if (std::abs(e.x - c.x) > 25) {
      if (pressed_ == target) platform::input::set_focus(nullptr, e.id);
      pressed_.reset();
      highlight_preview(slot, false);
      return false;
    }
  }
  const Json* entry = slot_item(slot);
  if (!entry) return true;
  const std::optional<int> id = whole_of(entry->value("array_index", Json()));
  const bool bouncing = target->fields.value("bouncing", false) == true;
  if (force_refresh) {
    select(target, true);
    return true;
  }
  // The item already chosen isn't chosen again, and a bouncing one has to settle first, so a
  // second bounce doesn't start from a size in between.
  if ((active_index && id == active_index) || bouncing) return true;
  const bool inside = platform::widget::is_within_bounds(*target, e.x, e.y);
  if (e.phase == "began") {
    // With the focus set, the moved and ended phases still arrive here after the finger has left
    // the figure.
    platform::input::set_focus(target, e.id);
    pressed_ = target;
    highlight_preview(slot, true);
  } else if (e.phase == "moved") {
    highlight_preview(slot, inside && pressed_ == target);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    // Read before pressed_ is reset below. A release counts only if the press began on this same
    // target.
    const bool was_pressed = pressed_ == target;
    platform::input::set_focus(nullptr, e.id);
    pressed_.reset();
    highlight_preview(slot, false);
    if (e.phase == "ended" && inside && was_pressed) select(target, false);
  }
  return true;
}

void WardrobeShop::select(const pd::NodePtr& target, bool force_refresh) {
  const int slot = slot_of(target);
  if (const Json* found = slot_item(slot)) select_entry(*found, slot, target, force_refresh);
}

// Makes an entry the selection: works out price, ownership and lock, updates the price button and
// dresses the stage pet in it. Slot 0 with no target stands for an item paged out of view, which
// then gets neither bounce nor badge change.
void WardrobeShop::select_entry(const Json& chosen, int slot, const pd::NodePtr& target, bool force_refresh) {
  const Json entry = chosen;  // the list may be rebuilt under it
  const std::string category = active_button;
  const int id = entry.value("array_index", 0);
  mark_interacted();
  // Read afresh because the lock test below depends on it and the level can rise while the shop is
  // open.
  cat_level = lib_stats::level(true);
  play("shop_change_clothes");
  light_animation("changed");
  if (target) active_target = target;
  active_index = id;
  active_price = factored_price(entry);
  active_name = name_of(entry);
  active_owned = lib_stats::is_item_owned("wardrobe", category, id);
  discount_data = get_discount(category, id);
  // A discount replaces the normal price, so it has to be settled before the tests and the button
  // below.
  if (discount_data) active_price = (*discount_data)["price"].get<double>();
  // A set whose parts are all owned or free is handed over without payment. One priced part that
  // isn't owned is enough to keep it for sale: with parts owned, free and priced 200 but not
  // owned, the set stays at its price.
  if (entry.value("is_skin_set", false) == true && !active_owned && active_price != 0) {
    bool all = false;
    const Json parts = entry.value("skins", Json::object());
    if (parts.is_object()) {
      all = true;
      for (auto& [key, value] : parts.items()) {
        const SetKey* k = set_key(key);
        // Keys and ids that the shop doesn't know are passed over and don't hold the set back.
        if (!k) continue;
        const int pid = whole_of(value).value_or(0);
        const Json* part = wardrobe_item(k->def_name, pid);
        if (!part) continue;
        if (factored_price(*part) != 0 && !lib_stats::is_item_owned("wardrobe", k->def_name, pid)) all = false;
      }
    }
    if (all) {
      lib_stats::save_owned_item("wardrobe", category, id);
      active_owned = true;
    }
  }
  const int locked = def_int(entry, "locked");
  // The item opens at the level it names: locked 12 is closed at level 11 and open at 12. An owned
  // item isn't locked at any level.
  active_locked = !active_owned && locked > cat_level;
  if (slot > 0) active_count_index = slot;
  is_tail = is_tail_item(entry);
  buy_dialog(active_price == 0 || active_owned || locked == 0 ? "use" : "buy");
  if (cat) {
    // The look to try on is laid over the saved one and not stored, so a set_full_skin without an
    // override brings the saved look back.
    const Json over = try_on_override(entry, category);
    if (entry.value("is_skin_set", false) != true) {
      const Json saved = lib_stats::get_character_data("color", true);
      // Blocks the fur tint only while the tried colour differs from the saved one: with 3 saved,
      // choosing 5 blocks it and choosing 3 doesn't. With nothing saved, colour 1 is assumed.
      cat->block_tint_fur = category == "skins" && whole_of(saved).value_or(1) != id;
    }
    cancel_timer("wave_timer");
    play_clip("changing" + std::to_string(state_env::random_int(1, 4)), true, false);
    cat->set_full_skin(over);
  }
  if (!force_refresh && target) {
    const float base = target->fields.value("base_scale", 1.0f);
    // While this is set on_item_touch ignores the target; the callback clears it when the bounce
    // ends.
    target->fields["bouncing"] = true;
    std::weak_ptr<pd::Node> wt = target;
    ui_effects::BounceParams p;
    p.name = "item_bounce";
    p.times = {80, 80, 80};
    // Steps around the target's own size: a preview goes 0.725, 0.65, 0.675, a badge 1.05, 0.975,
    // 1.
    p.scales = {base + 0.05, base - 0.025, base};
    p.callback = [wt] {
      if (auto t = wt.lock()) t->fields["bouncing"] = false;
    };
    ui_effects::bounce(target, p);
  }
  // Shown regardless of what is saved, because the pet is now wearing at least the tried item.
  show_hide_remove_clothes(true);
  if (slot < 1 || slot > 3) return;
  const auto& badge = locks[static_cast<std::size_t>(slot - 1)];
  // Only a padlock is hidden once its item is open; other badges stay.
  if (!active_locked && badge && badge->fields.value("is_lock", false) == true) badge->isVisible = false;
}

// Forgets the chosen item and hides its button. The stage pet keeps what it has on, so callers
// that end a try-on call set_full_skin themselves.
void WardrobeShop::clear_selection() {
  active_index.reset();
  active_price = 0;
  active_name.clear();
  active_owned = active_locked = is_tail = false;
  active_count_index = 0;
  discount_data.reset();
  if (price_button) price_button->isVisible = false;
}

// Selects the current item again after the list, the level or ownership may have changed. It
// forces the refresh, so the target doesn't bounce.
void WardrobeShop::refresh_selection() {
  // Follows the selected item wherever the carousel stands now.
  if (!active_index) return;
  for (int slot = 1; slot <= 3; ++slot) {
    const Json* e = slot_item(slot);
    if (e && e->value("array_index", Json()) == *active_index) {
      select(body_groups[static_cast<std::size_t>(slot - 1)], true);
      return;
    }
  }
  // Paged away: the price button and the stage pet follow the item all the same.
  for (const Json& e : list)
    if (e.value("array_index", Json()) == *active_index) {
      const Json entry = e;
      select_entry(entry, 0, nullptr, true);
      return;
    }
}

// --- the price button ---------------------------------------------------------------------------------------

void WardrobeShop::buy_dialog(const std::string& mode) {
  // The button is made on first use and kept; later calls only update it.
  if (!price_button) {
    std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
    hli::PriceButtonOptions o;
    o.toggle = true;
    o.video = true;
    price_button = hli::new_price_button(
        [weak](const Json& event, const pd::NodePtr&) {
          auto self = weak.lock();
          return self ? self->on_price_button(event) : false;
        },
        o);
    auto carousel = (*groups)["button_group_1"];
    carousel->insert(price_button);
    (*items)["price_button"] = price_button;
    price_button->x = 33;
    price_button->y = 15;
    // The video gives the item for good: no rent time, the video part closer.
    if (auto t = price_button->items->find("video_time_text"); t != price_button->items->end() && t->second)
      t->second->isVisible = false;
    if (auto v = price_button->layers->find("video"); v != price_button->layers->end() && v->second) v->second->x -= 12;
  }
  // Fur and eyes can be swapped but not taken off, so their switch doesn't toggle. on_price_button
  // makes the same test, and the two must change together.
  if (price_button->use_switch) price_button->use_switch->params.toggle = active_button != "skins" && active_button != "eyes";
  if (mode == "hide" || !active_index) {
    price_button->isVisible = false;
    return;
  }
  const Json* entry = nullptr;
  for (const Json& e : list)
    if (e.value("array_index", Json()) == *active_index) entry = &e;
  // The list may have been rebuilt without the selected item; there is then nothing to price.
  if (!entry) {
    price_button->isVisible = false;
    return;
  }
  price_button->isVisible = true;
  Json data = *entry;
  // Replaces the raw price in the copy, so the button shows the price that is also compared with
  // the coins.
  data["price"] = factored_price(*entry);
  const int id = *active_index;
  // Worn means saved on the pet, not merely tried on; a tail is saved under a key of its own,
  // hence is_tail.
  const bool worn = whole_of(lib_stats::get_character_data(category_stat_key(active_button, is_tail), true)) == id;
  const bool rented = lib_stats::is_item_rented("wardrobe", active_button, id);
  Json p = {{"data", data},
            {"id", id},
            {"curr_id", worn && (mode == "use" || rented) ? id : 0},
            {"save_group", "wardrobe"},
            {"save_name", active_button},
            {"video", entry->value("rentable", false) == true},
            {"no_item_name", true},
            {"discount_data", discount_data ? *discount_data : Json()}};
  price_button->update(p);
  if (settings::flag("debug") && settings::flag("show_wardrobe_item_names") && price_button->label) {
    std::string label = name_of(*entry);
    const Json& lang = globals().curr_lang;
    const std::string key = text_of(*entry, "name_array");
    if (!key.empty() && lang.is_object() && lang.contains(key) && lang[key].is_array()) {
      // name_index counts from 1, so it is checked against the size and lowered by one for the
      // lookup.
      const int i = def_int(*entry, "name_index", 1);
      if (i >= 1 && i <= static_cast<int>(lang[key].size()) && lang[key][static_cast<std::size_t>(i - 1)].is_string())
        label = lang[key][static_cast<std::size_t>(i - 1)].get<std::string>();
    }
    if (settings::flag("show_wardrobe_skin_names")) label += " " + text_of(*entry, "skin");
    price_button->label->set_text(label);
  }
}

// Sorts a finished press by what the button reports: video, unlock popup, wear switch and then the
// price. Only the price part looks at the lock and the coins.
bool WardrobeShop::on_price_button(const Json& event) {
  if (!event.is_object() || event.value("phase", "") != "ended") return true;
  mark_interacted();
  const Json target = event.value("target", Json::object());
  const std::string tname = target.is_object() ? target.value("name", "") : "";
  if (!active_index) return true;
  if (target.value("is_video", false) == true) {
    start_video();
  } else if (target.value("show_unlock_popup", false) == true) {
    play("button_sound");
  } else if (tname == "use_switch_button") {
    const bool on = target.value("is_selected", false) == true;
    // Switching on is open to every category. Switching off is refused for fur and eyes, and the
    // switch is put back to on.
    if (on || (active_button != "skins" && active_button != "eyes")) {
      if (!on) play("button_sound");
      use_item(on);
    } else if (price_button) {
      price_button->update(Json{{"set_on", true}});
    }
  } else if (!active_locked) {
    const Json coins = lib_stats::get_stats_data("coins", true);
    if (coins.is_number() && coins.get<double>() >= active_price) {
      // Raised before the payment because the XP it brings can lift the level: level_changed then
      // rebuilds the carousel but leaves the selection alone, so buy_item still gets the item that
      // was paid for.
      purchase_in_progress = true;
      // Kept for the log line, which is written after buy_item has run.
      const std::string bought = active_name;
      lib_stats::inc_stats_data("coins", -active_price, true, "clothes", false, active_name);
      lib_stats::currency_to_xp(active_price, "coins");
      buy_item();
      utils::logEvent("shopping_clothes", {{"shopping_item", bought}});
      purchase_in_progress = false;
    } else {
      play("button_sound");
      if (auto& hud = hli::module().main_interface)
        hud->show_buy_more_dialog(true, "coins",
                                  {{"amount_needed", active_price}, {"category", "clothes"}, {"item_name", active_name}});
    }
  } else {
    play("button_sound");
    auto& hud = hli::module().main_interface;
    const Json* entry = nullptr;
    for (const Json& e : list)
      if (e.value("array_index", Json()) == *active_index) entry = &e;
    if (hud && entry) {
      // The dialog gets a copy with the factored price, so the list keeps its own figure.
      Json def = *entry;
      def["price"] = factored_price(*entry);
      std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
      // Taken by value, because the selection can move on while the dialog is open; the callback
      // compares them with the state it finds.
      const int id = *active_index;
      const std::string category = active_button, name = active_name;
      hli::DialogCallbacks callbacks;
      callbacks["callback"] = [weak, id, category, name](const Json& r) {
        utils::logEvent("shopping_clothes_diamonds", {{"shopping_item", name}, {"diamonds", r.value("price", Json(0))}});
        auto self = weak.lock();
        // Mended: the diamonds buy the item they were paid for, never one selected after the dialog opened.
        if (self && self->active_index == id && self->active_button == category) self->buy_item();
      };
      // Closing the dialog ends the purchase. If the flag stayed up, level_changed would no longer
      // refresh the selection.
      callbacks["close_callback"] = [weak](const Json&) {
        if (auto self = weak.lock()) self->purchase_in_progress = false;
      };
      purchase_in_progress = true;
      hud->show_locked_dialog(true,
                              {{"name", "no_image"},
                               {"locked_def", def},
                               {"locked_item", {{"name", "price_button"}, {"def_index", id}}},
                               {"log_kind", "clothes"},
                               {"shopping_kind", "shopping_clothes"}},
                              callbacks);
    }
  }
  if (cat) cat->reset_eyes();
  return true;
}

// Hands over the selected item and puts it on the pet. It takes no payment itself: the caller has
// already charged coins or diamonds.
void WardrobeShop::buy_item() {
  if (!active_index) return;
  const int id = *active_index;
  const std::string category = active_button;
  play("shop_coins");
  lib_stats::save_owned_item("wardrobe", category, id);
  // A set dresses its parts itself and returns true. A single item is saved under its category's
  // key, and data depending on the former item is cleared with it.
  if (!apply_skin_set(category, id, "buy", true)) {
    const std::string key = category_stat_key(category, is_tail);
    lib_stats::set_character_data(key, id);
    clear_dependent_data(key, id);
  }
  active_owned = true;
  active_locked = false;
  // Ownership is updated first, then the button is redrawn with the wear switch in place of the
  // price.
  buy_dialog("use");
  if (cat) {
    cat->refresh_skin_data();
    play_clip("excited1", true, true);
  }
  if (active_count_index >= 1)
    if (const auto& badge = locks[static_cast<std::size_t>(active_count_index - 1)]) badge->isVisible = false;
  // The three kinds of jewellery and eyewear share one task, so a pair of glasses counts as
  // accesories_buy and accesories_change. The spelling is part of the event name.
  const std::string task = category == "glasses" || category == "earrings" || category == "necklaces" ? "accesories" : category;
  bus().dispatch("daily_challenge", {{"task", task + "_buy"}});
  bus().dispatch("daily_challenge", {{"task", task + "_change"}});
  bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "clothes"}});
  // The bought item was the one on offer for a video, so a new one is drawn. The list is read
  // after that, and the button is refreshed once more because its data comes from the list.
  if (rentable_item(category) == id) {
    set_rentable_items(category);
    list = get_wardrobe_items(category);
    create_wardrobe_menu(category, "", true);
    buy_dialog("use");
  }
}

// Puts the selected item on, or takes it off by saving 0 under the same key; a set does both
// through its parts.
void WardrobeShop::use_item(bool on) {
  if (!active_index) return;
  const int id = *active_index;
  if (!apply_skin_set(active_button, id, "use", on)) {
    const std::string key = category_stat_key(active_button, is_tail);
    lib_stats::set_character_data(key, on ? id : 0);
    clear_dependent_data(key, on ? id : 0);
  }
  if (cat) play_clip(on ? "excited2" : "rage1", false, true);
  if (on) bus().dispatch("daily_challenge", {{"task", active_button + "_change"}});
  if (cat) {
    // The saved data is read back before the pet is dressed, as set_full_skin without an override
    // shows the saved look.
    cat->refresh_skin_data();
    cat->set_full_skin();
  }
  show_hide_remove_clothes();
}

void WardrobeShop::show_hide_remove_clothes(std::optional<bool> visible) {
  if (!remove_clothes_button) return;
  // A given value wins; without one the saved clothes decide. A try-on passes true because it
  // isn't saved yet.
  remove_clothes_button->isVisible = visible ? *visible : clothes_worn();
}

void WardrobeShop::on_remove_clothes() {
  play("button_sound");
  bounce_button(remove_clothes_button);
  remove_clothes();
  // The selection goes too, or the price button would still show an item as worn.
  clear_selection();
  show_hide_remove_clothes(false);
  if (cat) {
    cat->refresh_skin_data();
    cat->set_full_skin();
    play_clip("rage1", true, true);
    cat->reset_eyes();
  }
}

// --- the video offer ------------------------------------------------------------------------------------------------

void WardrobeShop::start_video() {
  if (!active_index) return;
  // The choice is copied now because the player can select something else before the video ends;
  // the reward belongs to this item.
  const std::string category = active_button;
  const int id = *active_index;
  const bool tail = is_tail;
  std::string cloth;
  for (const Json& e : list)
    if (e.value("array_index", Json()) == id) cloth = name_of(e);
  std::weak_ptr<WardrobeShop> weak = std::static_pointer_cast<WardrobeShop>(shared_from_this());
  auto reward = [weak, category, id, tail, cloth](const Json& event) {
    // Anything but a playback that ended with success leaves without a reward.
    if (!event.is_object() || event.value("action", "") != "playback_ended" || event.value("success", false) != true)
      return;
    auto self = weak.lock();
    if (!self) return;
    lib_stats::save_owned_item("wardrobe", category, id);
    const std::string key = category_stat_key(category, tail);
    lib_stats::set_character_data(key, id);
    clear_dependent_data(key, id);
    if (self->cat) {
      self->cat->refresh_skin_data();
      self->play_clip("excited1", true, true);
    }
    bus().dispatch("daily_challenge", {{"task", category + "_change"}});
    std::string shown = cloth;
    // Item names can be broken over two lines for the button; the log gets them on one.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "clothes"}});
    utils::logEvent("rewarded_video_clothes", {{"rewarded_video_reward", category}, {"rewarded_video_reward_cloth", shown}});
    Json& session = globals().session;
    if (session.is_object()) {
      const int n = whole_of(session.value("shown_videos", Json(0))).value_or(0);
      session["shown_videos"] = n + 1;
      utils::saveSession();
    }
    // Renews the offers before the list is read below, so the rebuilt carousel shows the new ones.
    set_rentable_items(category);
    // With another category open the item is already saved and worn, and the carousel is left as
    // the player has it.
    if (self->active_button != category) return;
    // Mended: the list and selection come back to the rewarded item before "use" is shown, else "use" marks whatever was selected meanwhile.
    self->list = get_wardrobe_items(category);
    self->create_wardrobe_menu(category, "", true);
    // Set directly, since refresh_selection looks for the item by this id and returns at once when
    // there is none.
    self->active_index = id;
    self->refresh_selection();
    self->buy_dialog("use");
    self->show_hide_remove_clothes();
  };
  // The reward is registered before the video is asked for, so that a quick answer finds its
  // receiver.
  video_slot.hand(reward);
  interface_video_callback = reward;
  const Json* hook = constants::get("rv_name_rent_clothes");
  lib_ads::show_video(hook && hook->is_string() ? hook->get<std::string>() : "clothes_video");
  // Asks for the next video as soon as this one is under way.
  bus().dispatch("rewarded_video_event", {{"action", "preload"}});
}

// --- refreshes ---------------------------------------------------------------------------------------------------------

void WardrobeShop::system(const Json& event) {
  // Coming back to the app can find prices, discounts or ownership changed, so the selected item
  // is worked out again.
  if (event.is_object() && event.value("type", Json()) == "applicationResume") refresh_selection();
}

void WardrobeShop::level_changed() {
  cat_level = lib_stats::level(true);
  // The rentable items are dropped before the list is read, so it isn't built from those chosen at
  // the old level.
  drop_rentable_items();
  list = get_wardrobe_items(active_button);
  create_wardrobe_menu(active_button, "", true);
  // A purchase under way keeps its selection; see on_price_button, which raises the flag.
  if (!purchase_in_progress) refresh_selection();
}

void WardrobeShop::rented_item_event() {
  // An empty list has nothing to show, and the destroy handler empties it early, so a late event
  // stops here.
  if (list.empty()) return;
  create_wardrobe_menu(active_button, "", true);
}

// --- the scene -----------------------------------------------------------------------------------------------------------

void register_wardrobe_scene() {
  // Registers a factory, so the shop is built when the scene is opened and not at this call.
  platform::scene::register_scene("shop_wardrobe", [] {
    return std::make_shared<ShopScene>("clothes", [](ShopScene&, const Json&) -> lib_object::ObjectPtr {
      auto shop = new_shop_wardrobe();
      if (promotions::promo_birthday::is_enabled()) {
        const hli::ScreenMetrics m = hli::screen();
        shop->promo_button = promotions::promo_birthday::get_promo_button(
            {m.R - static_cast<float>(utils::get_safe_offset()) - 30, m.B - 30, (*shop->layers)["interface"]});
        // The promotion may give no button; its own check runs either way.
        if (shop->promo_button) {
          shop->promo_button->name = "promo_button";
          (*shop->items)["promo_button"] = shop->promo_button;
        }
        promotions::promo_birthday::check_show_promo({.check_session = true});
      }
      return shop;
    });
  });
}

}  // namespace shops
