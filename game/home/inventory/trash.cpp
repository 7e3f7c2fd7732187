// A piece of trash: one catalog picture that the player drags within its
// limits, handing each touch phase to the room's callbacks.
#include <cmath>

#include "game/core/globals.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

std::shared_ptr<Trash> new_trash(TrashParams p) {
  auto t = std::make_shared<Trash>();
  const RoomScreen s = screen_measures();
  const Json& list = home_lib_inventory_def::catalog("trash");
  const int n = static_cast<int>(list.size());
  int id = 0;
  if (p.id.is_number_integer()) {
    id = p.id.get<int>();
    if (id < 1 || id > n) {
      // Mended: a stored id outside the catalog would build a piece without a
      // picture that no finger can find; it takes a random picture instead.
      debug("new_trash: no trash picture " + p.id.dump() + "; taking a random one");
      id = 0;
    }
  } else if (!p.id.is_null()) {
    debug("new_trash: trash id " + p.id.dump() + " is not a number; taking a random one");
  }
  if (id == 0 && n > 0) id = state_env::random_int(1, n);
  t->id = id;
  // A broken catalog entry is named in an error report made while it builds.
  const Json entry = id > 0 ? list[static_cast<std::size_t>(id - 1)] : Json::object();
  globals().utils.error_description = std::to_string(id) + " " + p.id.dump() + " " + entry.dump();
  if (auto img = entry.is_object() && entry.contains("image") ? new_def_image(entry, t.get()) : nullptr) {
    img->name = "image";
    img->rotation = p.r;
    img->xScale = p.xs < 0 ? -std::abs(img->xScale) : std::abs(img->xScale);
    (*t->items)["image"] = img;
  }
  globals().utils.error_description.reset();
  t->name = "trash";
  t->fields["kind"] = "trash";
  t->x_min = p.limit_x_min.value_or(s.left + 40);
  t->x_max = p.limit_x_max.value_or(s.right - 40);
  t->floor_y = p.floor_y.value_or(s.bottom - 20);
  t->x = std::clamp(p.x, std::min(t->x_min, t->x_max), std::max(t->x_min, t->x_max));
  t->y = p.y;
  if (p.group) p.group->insert(t);
  p.group = nullptr;
  t->options = std::move(p);
  std::weak_ptr<Trash> weak = t;
  t->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  return t;
}

bool Trash::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto self = std::static_pointer_cast<Trash>(shared_from_this());
  auto finger = [&] {
    return parent() ? parent()->content_to_local(e.x, e.y) : platform::display::Vec2{e.x, e.y};
  };
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    auto f = finger();
    dx_ = f.x - x;
    dy_ = f.y - y;
    to_front();
    if (options.began_callback) options.began_callback(e);
  } else if (focused_ && e.phase == "moved") {
    auto f = finger();
    const float nx = f.x - dx_, ny = f.y - dy_;
    const float top = screen_measures().top + 20;
    if (nx > x_min && nx < x_max) x = nx;
    if (ny > top && ny < floor_y) y = ny;
    lib_object_position::check_object_position(this);
    if (options.moved_callback) options.moved_callback(e);
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    if (options.ended_callback) options.ended_callback(e);
  }
  return true;
}

}  // namespace home_lib_inventory
