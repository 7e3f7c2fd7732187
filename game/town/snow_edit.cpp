#include "game/town/snow_edit.hpp"

#include <cmath>

#include "game/town/town_weather.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace home_lib_snow_edit {

namespace pd = platform::display;
namespace hz = home_zorarerar;

namespace {
constexpr float kPi = 3.14159265358979f;

std::shared_ptr<hz::Puddle> pile(const hz::World& w, int n) {
  auto it = w.items.find("snow_" + std::to_string(n));
  return it == w.items.end() ? nullptr : std::dynamic_pointer_cast<hz::Puddle>(it->second);
}

float round1(float v) { return std::round(v * 10) / 10; }
}  // namespace

bool Editor::select(int n) {
  if (!p.world) return false;
  if (selected)
    if (auto old = pile(*p.world, selected)) old->set_selected(false);
  selected = 0;
  if (n == 0) return true;
  auto now = pile(*p.world, n);
  if (!now) return false;
  now->set_selected(true);
  selected = n;
  return true;
}

int Editor::pile_at(float x, float y) const {
  if (!p.world) return 0;
  int best = 0;
  float best_d = 40;
  for (std::size_t i = 1; i <= p.code_list.size(); ++i) {
    auto o = pile(*p.world, static_cast<int>(i));
    if (!o || !o->isVisible) continue;
    const float d = std::hypot(o->x - x, o->y - y);
    if (d <= best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool Editor::move_to(int n, float x, float y) {
  if (!p.world || n < 1 || static_cast<std::size_t>(n) > p.code_list.size()) return false;
  const std::string name = "snow_" + std::to_string(n);
  const Json* record = nullptr;
  for (const auto& r : p.world->world_map)
    if (r.value("name", "") == name) record = &r;
  if (!record) return false;
  Json& spot = p.code_list[n - 1];
  // The place's own angle: the record's angle less the spot's share.
  const float anchor = record->value("angle", 0.f) - spot.value("angle", 0.f);
  const float screen = std::atan2(y - p.core_y, x - p.core_x) * 180 / kPi + 90;
  float angle = hz::wrap_angle(screen - p.world->world_zero - anchor, p.world->world_size);
  if (angle > p.world->world_size / 2) angle -= p.world->world_size;
  spot["angle"] = round1(angle);
  spot["offset"] = round1(std::hypot(x - p.core_x, y - p.core_y) - p.radius - p.base_offset);
  p.world->set_snow_spots(p.code_list);
  selected = 0;
  select(n);
  return true;
}

bool Editor::touch(const pd::TouchEvent& e) {
  if (e.phase == "began") {
    select(pile_at(e.x, e.y));
    return selected != 0;
  }
  if (!selected) return false;
  if (e.phase == "moved") {
    if (auto o = pile(*p.world, selected)) {
      o->x = e.x;
      o->y = e.y;
    }
  } else if (e.phase == "ended") {
    move_to(selected, e.x, e.y);
  }
  return true;
}

std::shared_ptr<Editor> new_editor(EditorParams params) {
  auto ed = std::make_shared<Editor>();
  ed->name = "snow_edit";
  ed->p = std::move(params);
  if (!ed->p.code_list.is_array()) {
    platform::log::debug("town", "snow editor: the spot list is not a list");
    ed->p.code_list = Json::array();
  }
  if (ed->p.parent) ed->p.parent->insert(ed);
  // A screen-wide catcher so that a tap anywhere reaches the editor.
  const auto& m = pd::stage().metrics();
  auto catcher = pd::new_rect(ed.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                              m.actualContentHeight);
  catcher->name = "catcher";
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  std::weak_ptr<Editor> weak = ed;
  catcher->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (auto s = weak.lock()) return s->touch(e);
    return false;
  });
  return ed;
}

}  // namespace home_lib_snow_edit
