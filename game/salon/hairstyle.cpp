// The hairstyle station: a chair under a hood, and a wall screen listing
// every hairstyle as a small picture of the pet's head.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/display/object_def.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;

// --- stations' shared touch ------------------------------------------------------------------

bool Station::touch(const TouchEvent& e) {
  // False passes the touch by. An enabled station answers true even for a vanished target or a
  // later phase, so it holds touches it does nothing with.
  if (!enabled) return false;
  auto t = e.target.lock();
  // The kind mark is set on the character_touch areas when a chair is built. Just the began phase
  // is passed on, so one press makes one call.
  if (e.phase == "began" && t && t->fields.value("kind", "") == "put_character_on" && params_.put_character_on)
    params_.put_character_on(e);
  return true;
}

// --- the chair ----------------------------------------------------------------------------------

std::shared_ptr<HairstyleChair> new_hairstyle_chair(const ObjectParams& p) {
  auto c = std::make_shared<HairstyleChair>();
  c->name = "hairstyle_chair";
  c->params_ = p;
  // The layers go from back to front, and the pet's group is put in the chair layer, so the pet
  // sits between the two halves of the hood, with the particles over it and under the front half.
  auto hb = c->add_layer("dryer_hood_b");
  c->add_layer("chair");
  auto chair = c->add_group("chair", "chair");
  auto ch = c->add_group("character", "chair");
  ch->xScale = ch->yScale = 0.95f;
  c->add_layer("particles");
  auto hf = c->add_layer("dryer_hood_f");
  // Mended: 15 lower than the art's own place, so that lowered (90 down) the hood's rim comes to the seated
  // pet's brow and covers its head instead of hanging above it.
  c->add_picture("dryer_hood_b", "hairstyle_maker_back.png", 127, 231, hb.get(), 0, -285);
  c->add_picture("chair", "hairstyle_chair.png", 158, 149, chair.get(), 0, 0, 125.0f / 149);
  auto t = c->add_area("character_touch", chair.get(), 0, -75, 100, 90);
  t->fields["kind"] = "put_character_on";
  c->listen(t);
  c->add_picture("dryer_hood_f", "hairstyle_maker_front.png", 127, 231, hf.get(), 0, -285);
  c->on_destroy = [](lib_object::DisplayObject&) {
    lp::particle_params q;
    q.destroy = true;
    lp::hairdresser_hood_particles(q);
  };
  place(*c, p);
  return c;
}

bool HairstyleChair::insert_character(const PetPtr& pet) {
  if (!pet) return false;
  if (auto g = group("character")) g->insert(pet);
  pet->x = 12;
  pet->y = -40;
  return true;
}

// Lowers or raises the hood; shaking and particles run while it is down. An unset is_active counts
// as raised, so a first call with false returns at once. A call that changes nothing also drops
// on_done, so a caller must not wait for it.
void HairstyleChair::activate_hood(bool active, std::function<void()> on_done, double delay, const Json& hair_id) {
  if (active == is_active.value_or(false)) return;
  is_active = active;
  std::optional<int> color;
  // Hair id 0 is the No Hair entry and gives the particles colour 0. For another id the colour
  // stays empty, and start_particles looks up the pet's hair colour.
  if (hair_id.is_number() && hair_id.get<int>() == 0) color = 0;
  std::weak_ptr<HairstyleChair> weak = std::static_pointer_cast<HairstyleChair>(shared_from_this());
  for (const char* l : {"dryer_hood_b", "dryer_hood_f"}) {
    const bool front = std::string(l) == "dryer_hood_f";
    std::function<void()> done, started;
    // The halves move as separate tweens, but the callbacks go on the front one alone, so they run
    // once per move. Going down, shake and particles wait for the end of the move; going up, they
    // stop at its start.
    if (front && active) {
      done = [weak, on_done, color] {
        auto s = weak.lock();
        if (!s) return;
        s->shake_hood(true);
        s->start_particles(true, color);
        if (on_done) on_done();
      };
    } else if (front) {
      started = [weak] {
        if (auto s = weak.lock()) {
          s->shake_hood(false);
          s->start_particles(false, std::nullopt);
        }
      };
      done = on_done;
    }
    tween(*this, std::string("move_") + l, layer(l), active ? 750 : 500,
          {{"y", active ? 90 : 0}, {"xScale", active ? 1.1 : 1}}, "outSine", done, delay, started);
  }
}

void HairstyleChair::shake_hood(bool on) {
  for (const char* l : {"dryer_hood_b", "dryer_hood_f"}) {
    auto lay = layer(l);
    if (!lay) continue;
    const std::string name = std::string("shake_") + l;
    if (!on) {
      // shake_step restarts itself without testing a flag, so stopping rests on this tween taking
      // over the same name. It also brings x back to 0.
      tween(*this, name, lay, 50, {{"x", 0}}, "inOutSine");
      continue;
    }
    shake_step(l);
  }
}

// One swing of 50 ms that starts the next from its own end. From x 0 the target is 2, from 2 it is
// -2, from -2 it is 2 again. The weak pointer ends the chain once the chair is gone.
void HairstyleChair::shake_step(const std::string& l) {
  auto lay = layer(l);
  if (!lay) return;
  std::weak_ptr<HairstyleChair> weak = std::static_pointer_cast<HairstyleChair>(shared_from_this());
  tween(*this, "shake_" + l, lay, 50, {{"x", lay->x > 0 ? -2 : 2}}, "inOutSine", [weak, l] {
    if (auto s = weak.lock()) s->shake_step(l);
  });
}

void HairstyleChair::start_particles(bool play_on, std::optional<int> color_id) {
  lp::particle_params q;
  q.group = layer("dryer_hood_f");
  q.x = 0;
  q.y = -220;
  q.particles_group = layer("particles");
  if (play_on) {
    q.play = true;
    // A given colour, 0 included, is used as it is. Without one the pet's stored hair colour
    // counts, or the default when no number is stored.
    if (!color_id) {
      const Json c = lib_stats::get_character_data("hair_color_id");
      color_id = c.is_number() ? c.get<int>() : default_hair_color_id();
    }
    q.color_id = *color_id;
    q.tint_hair = particle_hair_tint();
  } else {
    q.stop = true;
  }
  lp::hairdresser_hood_particles(q);
}

// Squashes the chair to 1.05 by 0.95 and lets it spring back. The pet's group lies in the same
// layer, so a seated pet is squashed along with it.
void HairstyleChair::hint(const Json&) {
  auto l = layer("chair");
  std::weak_ptr<Node> wl = l;
  tween(*this, "hint", l, 150, {{"xScale", 1.05}, {"yScale", 0.95}}, "outSine", [this, wl] {
    if (auto x = wl.lock()) tween(*this, "hint", x, 1250, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
  });
}

// --- the screen -------------------------------------------------------------------------------

Json hairstyle_list() {
  const Json& w = state_defs::table("items_def_wardrobe");
  Json hair = w.is_object() && w.contains("hair") && w["hair"].is_array() ? utils::copy_table(w["hair"]) : Json::array();
  Json out = Json::array();
  const Json none = {{"hair_id", 0}, {"sort_index", 0}, {"price", 0}, {"locked", 1}, {"name", "No Hair"},
                     {"name_array", "ward_hair"}, {"name_index", 0}};
  out.push_back(none);
  for (std::size_t i = 0; i < hair.size(); ++i) {
    Json e = hair[i];
    // The id is the 1-based place in the table, which leaves 0 for No Hair: three styles give the
    // ids 0, 1, 2, 3, 0. Reordering the table would change which style an id means.
    e["hair_id"] = static_cast<int>(i + 1);
    out.push_back(e);
  }
  out.push_back(none);
  return out;
}

// Makes the smaller skeleton used by the previews: no events, the listed hair skins, and the head
// slots of the default skin. It works on a copy, so the source data stays whole; input that is not
// an object comes back as it is.
Json preview_skeleton_data(const Json& skeleton, const Json& hair_list) {
  Json d = utils::copy_table(skeleton);
  if (!d.is_object()) return d;
  d["events"] = Json::object();
  Json keep = {"wardrobe_head_hair"};
  for (const auto& h : hair_list)
    if (h.contains("skin") && h["skin"].is_string()) {
      keep.push_back(h["skin"]);
      // The elastic skin is named without checking that it exists. Names the skeleton lacks are
      // dropped when the skins are copied, and a repeated name just writes the same key again.
      keep.push_back(h["skin"].get<std::string>() + "_elastic1");
    }
  Json skins = Json::object();
  const Json& all = d.value("skins", Json::object());
  for (const auto& k : keep)
    if (all.contains(k.get<std::string>())) skins[k.get<std::string>()] = all[k.get<std::string>()];
  // Mended: the default skin holds the head itself (the hair skins hold only
  // the hair), so its slots on the head's bones stay and each preview is a head.
  if (all.contains("default") && all["default"].is_object()) {
    std::map<std::string, std::string> parent_of, bone_of;
    for (const auto& b : d.value("bones", Json::array()))
      if (b.is_object() && b.contains("name") && b["name"].is_string())
        parent_of[b["name"].get<std::string>()] = b.contains("parent") && b["parent"].is_string() ? b["parent"].get<std::string>() : "";
    for (const auto& sl : d.value("slots", Json::array()))
      if (sl.is_object() && sl.contains("name") && sl["name"].is_string() && sl.contains("bone") && sl["bone"].is_string())
        bone_of[sl["name"].get<std::string>()] = sl["bone"].get<std::string>();
    // Climbs from the slot's bone through its parents: a slot on a bone whose parent is head is
    // found on the second step. A slot with no known bone counts as not on the head.
    auto on_head = [&](const std::string& slot) {
      auto it = bone_of.find(slot);
      if (it == bone_of.end()) return false;
      std::string b = it->second;
      // A root has an empty parent, which ends the climb. The guard ends it too if the parents
      // form a loop, since a path without repeats cannot be longer than the bone table.
      for (std::size_t guard = 0; !b.empty() && guard <= parent_of.size(); ++guard) {
        if (b == "head") return true;
        auto p = parent_of.find(b);
        b = p == parent_of.end() ? "" : p->second;
      }
      return false;
    };
    Json head = Json::object();
    for (const auto& [slot, attachments] : all["default"].items())
      if (on_head(slot)) head[slot] = attachments;
    skins["default"] = head;
  }
  d["skins"] = skins;
  return d;
}

std::shared_ptr<HairstyleScreen> new_hairstyle_screen(const ObjectParams& p) {
  auto s = std::make_shared<HairstyleScreen>();
  s->name = "hairstyle_screen";
  s->params_ = p;
  auto back = s->add_layer("back");
  auto interior = s->add_layer("interior");
  auto front = s->add_layer("front");
  s->add_picture("screen", "hairstyle_screen.png", 120, 167, back.get());
  s->add_picture("shadow", "hairstyle_screen_shadow.png", 120, 167, front.get());
  utils::set_thumb_mask(interior, image("hairstyle_screen_mask"));
  scroll_view::Options o;
  o.x = -50;
  o.y = -65;
  o.width = 100;
  o.height = 130;
  const Json list = hairstyle_list();
  s->count = static_cast<int>(list.size());
  o.scroll_height = 72.0f * s->count + 12;
  s->scroll = scroll_view::new_scroll_view(interior.get(), o);
  s->scroll->name = "scroll";
  (*s->groups)["scroll"] = s->scroll;
  lock_while_disabled(*s, *s->scroll);
  // A finger on a preview of the switched-off screen passes the preview by; the list under it holds it, so
  // that the list does not scroll while the screen is off.
  {
    std::weak_ptr<HairstyleScreen> ws = s;
    s->scroll->content->add_touch_listener([ws](const TouchEvent&) {
      auto self = ws.lock();
      return self && !self->enabled;
    });
  }
  auto data = object_def::data_module("images.cats.skeleton_cat");
  // One trimmed skeleton serves all the rows. Without source data it is null, and the contains
  // test in the loop then answers false.
  const Json trimmed = preview_skeleton_data(data ? *data : Json(), list);
  const int def_color = default_hair_color_id();
  for (int i = 1; i <= s->count; ++i) {
    const Json& e = list[static_cast<std::size_t>(i - 1)];
    lib_object_spine::Params sp;
    sp.autocreate = true;
    sp.use_spine_table = true;
    sp.spine_data = trimmed;
    sp.spine_scale = 0.15f;
    sp.images_dir = "images/cats/";
    sp.animations_dir = "images/cats/animations/";
    sp.animations_prefix = "anim_";
    // The base skin comes first, then the style, then its elastic part if the trimmed data kept
    // one. A No Hair entry has no skin, so its preview shows the base alone.
    Json skin = Json::array({"wardrobe_head_hair"});
    if (e.contains("skin") && e["skin"].is_string()) {
      skin.push_back(e["skin"]);
      const std::string el = e["skin"].get<std::string>() + "_elastic1";
      if (trimmed.contains("skins") && trimmed["skins"].contains(el)) skin.push_back(el);
    }
    sp.skin = skin;
    sp.x = 50;
    sp.y = 72.0f * i + 36;
    sp.group = s->scroll->content;
    // Grows with the row, 125 for the first and 350 for the tenth, so that the previews do not all
    // refresh together.
    sp.initital_frame_refresh_delay = 100 + 25 * i;
    sp.create_image = [def_color](platform::skeleton::Skeleton& skel, const platform::skeleton::Attachment& a) {
      auto img = pd::new_image(nullptr, "images/cats/" + a.name + ".png", a.width, a.height);
      const std::string part = lib_character::hair_part(a.name);
      // Hair parts are tinted with the default colour, not the pet's own. Other pictures have an
      // empty part name and get no hook.
      if (img && !part.empty())
        skel.set_image_hook(img, [part, def_color](Node& n) { lib_character::tint_hair(n, part, def_color); });
      return img;
    };
    auto preview = lib_object_spine::new_spine_object(sp);
    if (!preview) continue;
    const std::string key = "hairstyle_" + std::to_string(i);
    preview->name = key;
    preview->fields["category"] = "hair";
    preview->fields["item_id"] = e["hair_id"];
    // idx differs even between the two No Hair rows, whose item_id is 0 in both; bounce builds its
    // tween name from it.
    preview->fields["idx"] = key;
    // The whole slot takes the finger, and so do the pictures of the head,
    // which reach into the slot above.
    auto area = pd::new_rect(preview.get(), 0, -36, 72, 72);
    area->isVisible = false;
    area->isHitTestable = true;
    (*s->items)[key] = preview;
    s->listen(preview);
  }
  s->scroll->content->y = -72;
  s->last_sound_y = 0;
  std::weak_ptr<HairstyleScreen> weak = s;
  // After the list's own step of the frame.
  const auto frame = platform::input::bus().add("lateEnterFrame", [weak](const Json&) {
    if (auto self = weak.lock()) self->scroll_sound();
    return false;
  });
  s->on_destroy = [frame](lib_object::DisplayObject&) { platform::input::bus().remove(frame); };
  place(*s, p);
  return s;
}

// Sounds when the list has moved more than 50 from where it last sounded. The mark moves just
// then, so slow drags add up: from 0, y 30 is silent, 55 sounds, and the next sound needs y above
// 105 or below 5.
void HairstyleScreen::scroll_sound() {
  if (is_silent || !scroll) return;
  const float y = scroll->content->y;
  if (std::abs(y - last_sound_y) > 50) {
    last_sound_y = y;
    play("wig_shelf_move");
  }
}

void HairstyleScreen::enable(bool on) { enabled = on; }

void HairstyleScreen::bounce(const NodePtr& preview) {
  if (!preview) return;
  const std::string name = "bounce_" + preview->fields.value("idx", "");
  std::weak_ptr<Node> wp = preview;
  tween(*this, name, preview, 100, {{"xScale", 0.95}, {"yScale", 0.95}}, "outSine", [this, wp, name] {
    if (auto p = wp.lock()) tween(*this, name, p, 1000, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
  });
}

bool HairstyleScreen::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto preview = e.target.lock();
  if (!preview) return true;
  if (e.phase == "began") is_silent = false;
  list_touch_.touch(e, preview, scroll.get(), 20, [this, preview] {
    if (!params_.on_apply_item) return;
    const Json id = preview->fields.value("item_id", Json(0));
    // With no can_use_item set, any style may be used. A refused style still goes to
    // on_apply_item, with true as the third argument, but does not bounce.
    const bool ok = !params_.can_use_item || params_.can_use_item(preview.get());
    params_.on_apply_item("hair", id, !ok);
    if (ok) bounce(preview);
  });
  return true;
}

}  // namespace scene_hairdresser
