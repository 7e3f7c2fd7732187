// The big close-up pet.
#include "game/character/lib_big_spine.hpp"

#include <cmath>

#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace lib_big_spine {

// Stored values that are not numbers fall back to fur 1, pupils 1 and no eyelashes. Fur 3, eyes 2
// and lashes 0 with "eye" give c3, pupils2, doctor_hat, rope_eyes, c3_body, c_no_tint_body, the
// two eye_bags_stomach1 skins and c_no_tint. An unlisted treatment adds no skins of its own.
std::vector<std::string> get_character_skin(const std::string& treatment) {
  Json c = lib_stats::get_character_data("color"), e = lib_stats::get_character_data("eyes_color"),
       l = lib_stats::get_character_data("eyelashes");
  int fur = c.is_number() ? c.get<int>() : 1, eyes = e.is_number() ? e.get<int>() : 1, lashes = l.is_number() ? l.get<int>() : 0;
  const std::string f = "c" + std::to_string(fur);
  std::vector<std::string> s = {f, "pupils" + std::to_string(eyes), "doctor_hat"};
  if (lashes > 0) s.push_back("eyelashes" + std::to_string(lashes));
  if (treatment == "fever") {
    s.insert(s.end(), {"c_body_shadow_head", "rope_fever"});
  } else if (treatment == "stomach") {
    s.insert(s.end(), {"rope_stomach", "c_body_shadow_head", "doc_stomach_green", f + "_body", "c_no_tint_body"});
  } else if (treatment == "eye") {
    const bool light = fur == 1 || fur == 3 || fur == 5 || fur == 7 || fur == 8 || fur == 9 || fur == 10 || fur == 11 || fur == 14;
    const std::string k = light ? "1" : "2";
    s.insert(s.end(), {"rope_eyes", f + "_body", "c_no_tint_body", "eye_bags_stomach" + k + "_l", "eye_bags_stomach" + k + "_r"});
  } else if (treatment == "head") {
    s.insert(s.end(), {"rope_fever", "c_body_shadow_head", "doc_head_red", "doc_head_gel1", "doc_head_gel2", "doc_head_gel3"});
  }
  s.push_back("c_no_tint");
  return s;
}

void BigSpine::set_follow_eyes(bool on) {
  follow_ = on;
  if (!on) set_eyes_target(nullptr);
}

// Either way the last finger point is dropped. A null target must also put the pupils back to rest
// here, because move_pupils returns early with nothing to look at and would leave them turned.
void BigSpine::set_eyes_target(const platform::display::NodePtr& target) {
  target_ = target;
  point_.reset();
  if (!target && skeleton)
    for (const char* n : {"pupil_left", "pupil_right"})
      if (auto* b = skeleton->findBone(n)) b->x = b->data->x, b->y = b->data->y;
}

void BigSpine::look_at(float cx, float cy) {
  if (follow_) point_ = std::make_pair(cx, cy);
}

void BigSpine::init_eyes() {
  // A nonzero id means the listener is already registered.
  if (eyes_listener_) return;
  set_follow_eyes(true);
  // Weak, so that the global listener does not keep the pet alive.
  std::weak_ptr<BigSpine> weak = std::static_pointer_cast<BigSpine>(shared_from_this());
  eyes_listener_ = platform::input::add_global_touch_listener([weak](const platform::display::TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->on_stage()) return;
    const auto& m = platform::display::stage().metrics();
    // With a content height of 480 the band runs from y 60 to 420. A live target takes precedence
    // over the finger.
    if (std::abs(e.y - m.contentHeight / 2) <= 180 && s->target_.expired()) s->look_at(e.x, e.y);
  });
  lib_object::extend_on_destroy(*this, [weak](lib_object::DisplayObject&) {
    if (auto s = weak.lock(); s && s->eyes_listener_) {
      platform::input::remove_global_touch_listener(s->eyes_listener_);
      s->eyes_listener_ = 0;
    }
  });
}

// Runs just before the world transforms are computed, so the bone offsets set here count in that
// same update.
void BigSpine::move_pupils() {
  if (!skeleton) return;
  std::optional<std::pair<float, float>> p = point_;
  if (auto t = target_.lock()) {
    auto c = t->local_to_content(0, 0);
    p = std::make_pair(c.x, c.y);
  }
  if (!p) return;
  auto l = skeleton->group()->content_to_local(p->first, p->second);
  for (const char* n : {"pupil_left", "pupil_right"}) {
    auto* b = skeleton->findBone(n);
    if (!b || !b->parent) continue;
    float rx = b->parent->worldX + b->data->x, ry = b->parent->worldY + b->data->y;
    // The skeleton's y axis points up and the display's down, hence the minus.
    float dx = l.x - rx, dy = -l.y - ry, d = std::hypot(dx, dy);
    // An offset of (30, 40) has length 50, so k is 0.24 and the pupil moves (7.2, 9.6), exactly
    // 12. Zero distance takes the other branch and never divides.
    float k = d > kPupilReach ? kPupilReach / d : 1;
    b->x = b->data->x + dx * k;
    b->y = b->data->y + dy * k;
  }
}

std::shared_ptr<BigSpine> new_spine_object(lib_object_spine::Params params) {
  // Creation is held back until the hook is in place, so the first pose passes through it too.
  bool create = params.autocreate;
  params.autocreate = false;
  auto s = std::make_shared<BigSpine>(std::move(params));
  std::weak_ptr<BigSpine> weak = s;
  s->before_updateWorldTransform = [weak] {
    if (auto t = weak.lock()) t->move_pupils();
  };
  if (create) s->create();
  return s;
}

}  // namespace lib_big_spine
