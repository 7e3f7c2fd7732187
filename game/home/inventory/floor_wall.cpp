// Floors, walls and the kitchen's wall tiles: pictures over the room's width
// with repeating tile fills.
#include "game/core/record.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;

float full_width() { return platform::display::stage().metrics().actualContentWidth; }
float origin_y() { return platform::display::stage().metrics().screenOriginY; }

// A rectangle filled with a repeating picture.
std::shared_ptr<pd::Quad> tiled(Node* parent, const std::string& file, float w, float h, float anchor_y) {
  auto r = pd::new_rect(parent, 0, 0, w, h);
  r->anchorY = anchor_y;
  r->fill.type = pd::Paint::Type::Image;
  r->fill.texture = pd::load_texture(file);
  // A platform stand-in: the renderer picks the wrap mode per tiled draw, so there is no shared wrap state to set back.
  if (r->fill.texture) r->fill.texture->repeat = true;
  return r;
}

NodePtr picture(Node* parent, const Json& file, float w, float h, float anchor_y) {
  // A variant without this picture yields null, which keep() ignores, so the key stays absent from
  // items.
  if (!file.is_string()) return nullptr;
  auto img = pd::new_image(parent, file.get<std::string>(), w, h);
  img->anchorY = anchor_y;
  return img;
}

// Files a new picture under its key, which is how the next set() finds and destroys it.
template <class T>
void keep(T& obj, const std::string& key, const NodePtr& node) {
  if (!node) return;
  node->name = key;
  (*obj.items)[key] = node;
}

template <class T>
std::shared_ptr<T> make_surface(FloorParams params, const std::string& suffix, float default_h) {
  auto o = std::make_shared<T>();
  // The kind and the suffix together name the catalogue whose variants set() chooses from.
  o->def_name = params.kind + suffix;
  o->def = home_lib_inventory_def::catalog(o->def_name);
  o->name = o->def_name;
  o->w = params.width.value_or(full_width());
  // A negative screen origin makes the default height grow: with an origin of -20, a default of
  // 105 becomes 125. A height given by the caller is used as it is.
  o->h = params.height.value_or(default_h - origin_y());
  // Noted before the move below, which takes the callback out of params.
  const bool listens = static_cast<bool>(params.callback);
  o->options = std::move(params);
  // Must follow w and h, since set() sizes its pictures from them.
  o->set(o->options.id);
  if (listens) o->listen_touch(o);
  return o;
}

}  // namespace

void Floor::set(const Json& want) {
  if (want.is_null()) return;
  // A null or unmatched id returns before anything is destroyed, so the current floor stays.
  const Json* v = variant_for(want, "floor");
  if (!v) return;
  // Touches are refused while the pictures are being replaced.
  enabled = false;
  destroy_item("floor_bg");
  destroy_item("floor_tiles");
  // Anchor 1 makes the floor extend upwards from its y; the wall uses 0 and extends downwards.
  keep(*this, "floor_bg", picture(this, (*v)["floor"], w, h, 1));
  if (v->contains("tiles") && (*v)["tiles"].is_string()) {
    // The fill scale is a share of the rectangle. For a floor of 960 on a screen of 480 it is 0.2
    // x 0.5 = 0.1, which gives ten tiles, five to a screen.
    auto t = tiled(this, (*v)["tiles"].get<std::string>(), w, h, 1);
    // Five tiles span one screen width, whatever the floor's width.
    t->fill.scaleX = 0.2f * (full_width() / w);
    t->fill.scaleY = 1;
    keep(*this, "floor_tiles", t);
  }
  enabled = true;
}

bool Surface::touch(const TouchEvent& e) {
  if (!enabled) return false;
  // Later phases are consumed without a call, so one press gives one callback.
  if (e.phase == "began" && options.callback) options.callback(e);
  return true;
}

void Wall::set(const Json& want) {
  if (want.is_null()) return;
  const Json* v = variant_for(want, "wall");
  if (!v) return;
  enabled = false;
  destroy_item("wall_border");
  destroy_item("wall_paint");
  destroy_item("wall_tiles");
  float wh = h;
  if (v->contains("border") && (*v)["border"].is_object()) {
    const Json& b = (*v)["border"];
    const float bh = b.value("height", 0.0f);
    // The border takes its height from the bottom of the wall: with h 215 and a border of 15,
    // paint and tiles are 200 high and the border starts at y 200.
    wh = h - bh;
    auto border = picture(this, b.value("image", Json()), w, bh, 0);
    if (border) border->y = wh;
    keep(*this, "wall_border", border);
  }
  if (v->contains("wall") && (*v)["wall"].is_string()) {
    keep(*this, "wall_paint", picture(this, (*v)["wall"], w, wh, 0));
    // Mended: the line is made anew over each new paint, with its own alpha and tint; a kept one would lie under it.
    destroy_item("wall_overlay");
    auto overlay = picture(this, "images/home/home_recycle/wall_line.png", w, wh, 0);
    if (v->contains("overlay") && (*v)["overlay"].is_object()) {
      const Json& ov = (*v)["overlay"];
      // Without a numeric alpha the line keeps the picture's own default.
      if (ov.contains("alpha") && ov["alpha"].is_number()) overlay->alpha = ov["alpha"].get<float>();
      if (record::truthy(ov, "tint")) overlay->tint = {0, 0, 0, 1};
    }
    keep(*this, "wall_overlay", overlay);
  }
  if (v->contains("tiles") && (*v)["tiles"].is_string()) {
    // The factor wh / w turns a share of the height into a share of the width. With wh 200, w 400
    // and tiles_scale 1, scaleY is 0.3 and scaleX 0.15, so both sides are 60.
    const float ts = v->value("tiles_scale", 1.0f);
    auto t = tiled(this, (*v)["tiles"].get<std::string>(), w, wh, 0);
    // Square tiles whose side is 0.3 x tiles_scale of the painted height.
    t->fill.scaleY = 0.3f * ts;
    t->fill.scaleX = 0.3f * ts * wh / w;
    t->fill.offsetY = 0.25f * wh;
    keep(*this, "wall_tiles", t);
  }
  enabled = true;
}

// The last argument is the default height, used when params.height is unset.
std::shared_ptr<Floor> new_floor(FloorParams params) { return make_surface<Floor>(std::move(params), "_floor", 105); }
std::shared_ptr<Wall> new_wall(FloorParams params) { return make_surface<Wall>(std::move(params), "_wall", 215); }

void KitchenTiles::set(const Json& want) {
  if (want.is_null()) return;
  const Json* v = variant_for(want, "kitchen tiles");
  if (!v) return;
  // Destroyed before the check for tiles, so a valid variant without any clears the old ones,
  // while a null or unknown id leaves them.
  destroy_item("wall_tiles");
  const float th = v->value("height", 0.0f), w = full_width();
  if (!v->contains("tiles") || !(*v)["tiles"].is_string()) return;
  auto t = tiled(this, (*v)["tiles"].get<std::string>(), w, th, 1);
  // With anchor 1 this is the bottom edge. It starts from the same 215 - origin_y() as the default
  // wall height and y_offset raises it: an origin of -20 and an offset of 10 give 225.
  t->y = (215 - origin_y()) - v->value("y_offset", 0.0f);
  t->fill.scaleY = 0.67f;
  // Square tiles again: with th 120 and a width of 480, both sides come to 80.4.
  t->fill.scaleX = 0.67f * th / w;
  t->fill.offsetY = 0.25f * th;
  keep(*this, "wall_tiles", t);
}

std::shared_ptr<KitchenTiles> new_kitchen_tiles(const Json& id) {
  auto o = std::make_shared<KitchenTiles>();
  o->def_name = "kitchen_tiles";
  o->def = home_lib_inventory_def::catalog("kitchen_tiles");
  o->name = "kitchen_tiles";
  o->set(id);
  return o;
}

}  // namespace home_lib_inventory
