// The tissue shelf: a box of tissues on a wall shelf. A tissue pulled out
// unfolds in the hand and wipes the pet while the finger is over it; let go,
// it crumples and falls. A new tissue pops up in the box each time.
#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/event_bus.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;

// On the sofa the action gets an "_s" suffix, so "handkerchief_end" goes out as
// "handkerchief_end_s". That end event also carries a callback that seats the pet again; it looks
// up the room when it runs, so a room that is gone by then is skipped. Off the sofa the action
// keeps its plain name and is marked as not spoken.
void wipe_event(const std::string& action, bool sofa) {
  if (sofa) {
    Json e = {{"action", action + "_s"}};
    if (action == "handkerchief_end")
      e["anim_callback"] = stats_callbacks::hold([](const Json&) {
        if (auto r = current_room()) r->seat_pet(true);
      });
    platform::input::bus().dispatch("stats_update", e);
  } else {
    platform::input::bus().dispatch("stats_update", {{"action", action}, {"speak", false}});
  }
}

// The unfolded tissue's corner offsets: top left, bottom left, bottom right, top right.
constexpr float kFolded[4][2] = {{1, -0.5f}, {8, -1}, {-8.5f, -1}, {-1, -0.5f}};

}  // namespace

// Passes the flag down to the box, whose own copy is what a tissue asks through box_enabled. The
// null check covers a shelf whose box has not been attached yet.
void TissueShelf::enable(bool on) {
  enabled = on;
  if (tissues) tissues->enable(on);
}

std::shared_ptr<TissueShelf> new_tissue_shelf(float x, float y, Node* group) {
  auto shelf = std::make_shared<TissueShelf>();
  shelf->name = "tissue_shelf";
  (*shelf->items)["table"] = hall_image(shelf.get(), "tissues_shelf.png", 60, 32, 0, 0, 0.5f, 1);
  auto box = std::make_shared<TissueBox>();
  box->name = "tissues";
  box->y = -24.5f;
  auto back = box->add_layer("back");
  box->add_layer("middle");
  auto front = box->add_layer("front");
  (*box->items)["back"] = hall_image(back.get(), "tissues_back.png", 37, 35, 0, 0, 0.5f, 1);
  (*box->items)["front"] = hall_image(front.get(), "tissues_front.png", 37, 35, 0, 0, 0.5f, 1);
  shelf->insert(box);
  (*shelf->items)["tissues"] = box;
  shelf->tissues = box;
  // The box must already be owned by a shared pointer and have its "middle" layer, since
  // spawn_tissue uses both. The shelf is enabled last, after tissues is set, so that the flag
  // reaches the box too.
  box->spawn_tissue(true);
  place(shelf, x, y, group);
  shelf->enable(true);
  return shelf;
}

void TissueBox::spawn_tissue(bool no_animation) {
  ++tissues_cnt;
  auto t = std::make_shared<Tissue>();
  t->idx = "tissue_" + std::to_string(tissues_cnt);
  t->name = t->idx;
  t->fields["idx"] = t->idx;
  t->box = std::static_pointer_cast<TissueBox>(shared_from_this());
  t->holder = t->box;
  // The tissue lives in the box's items, so its callback holds the box weakly; a strong pointer
  // here would keep the two alive in a ring. A box that is gone counts as disabled.
  std::weak_ptr<TissueBox> wb = t->box;
  t->box_enabled = [wb] {
    auto b = wb.lock();
    return b && b->enabled;
  };
  (*t->items)["tissue_in"] = hall_image(t.get(), "tissue_in.png", 24, 30, 0, 0, 0.5f, 1);
  auto out = hall_image(t.get(), "tissue_out.png", 27, 29, 0, 0, 0.5f, 1);
  // Hidden by alpha and not by isVisible, because pull_out fades it in. The crumpled picture is
  // switched by isVisible when the tissue is let go.
  out->alpha = 0;
  (*t->items)["tissue_out"] = out;
  auto drop = hall_image(t.get(), "tissue_crumbled.png", 16, 15, 0, 0, 0.5f, 1);
  drop->isVisible = false;
  (*t->items)["tissue_drop"] = drop;
  t->y = -17.5f;
  layers->at("middle")->insert(t);
  (*items)[t->idx] = t;
  t->listen();
  if (no_animation) t->enabled = true;
  else pop_into_box(*this, t, -3, -17.5f);
}

// Bends the corners of the open picture inward, fades it in over 50 ms, then lets the corners
// travel back to rest over 150 ms. A left corner resting at x 0 starts at 1 and returns to 0.
void Tissue::pull_out() {
  auto out = std::dynamic_pointer_cast<pd::Quad>(items->at("tissue_out"));
  if (out) {
    // The resting corners are copied before they are changed, and the copy travels into the
    // callback, which runs after this method has returned.
    const pd::Vec2 rest[4] = {out->path[0], out->path[1], out->path[2], out->path[3]};
    for (int i = 0; i < 4; ++i) {
      out->path[i].x = rest[i].x + kFolded[i][0];
      out->path[i].y = rest[i].y + kFolded[i][1];
    }
    std::weak_ptr<pd::Quad> wq = out;
    std::weak_ptr<Tissue> wt = std::static_pointer_cast<Tissue>(shared_from_this());
    auto fade = hall_tween(50, {{"alpha", 1}});
    fade.on_complete = [wq, wt, rest](const auto&) {
      auto t = wt.lock();
      auto q = wq.lock();
      if (!t || !q) return;
      // The folded picture goes once the open one has fully faded in, so the hand is not empty in
      // between.
      t->items->at("tissue_in")->alpha = 0;
      std::vector<std::pair<std::string, double>> corners;
      for (int i = 0; i < 4; ++i) {
        // Transition keys count corners from 1 while path counts from 0: path[0].x is animated as
        // "path.x1".
        const std::string n = std::to_string(i + 1);
        corners.push_back({"path.x" + n, rest[i].x});
        corners.push_back({"path.y" + n, rest[i].y});
      }
      t->add_transition("unfold", q, hall_tween(150, std::move(corners)));
    };
    add_transition("unfold_fade", out, fade);
  }
}

void Tissue::on_pulled_out() {
  pull_out();
  if (auto b = box.lock()) b->spawn_tissue();
  hall_sound("tissue_pickup");
}

// Reached both from the delay timer and from the release. The animation_active test lets a started
// wipe send one end event, whichever comes first.
void Tissue::end_wiping() {
  cancel_timer("end_animation");
  if (!animation_active) return;
  animation_active = false;
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  wipe_event("handkerchief_end", pet && pet->current_state == "sofa");
}

void Tissue::on_carried(const TouchEvent& e) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet) return;
  if (pet->touch_on_spine(e.x, e.y)) {
    // Coming back onto the pet within the 200 ms delay cancels the pending end, so the same wipe
    // goes on without a second start event.
    cancel_timer("end_animation");
    if (!animation_active) {
      animation_active = true;
      wipe_event("handkerchief_start", pet->current_state == "sofa");
    }
    if (!wipe_sound)
      if (auto* s = sounds::manager()) {
        // While wipe_sound is set no further sound is started; the completion callback clears it,
        // and the next move over the pet plays it again.
        std::weak_ptr<Tissue> wt = std::static_pointer_cast<Tissue>(shared_from_this());
        sounds::PlayOptions o;
        o.onComplete = [wt](auto&&...) {
          if (auto t = wt.lock()) t->wipe_sound.reset();
        };
        wipe_sound = s->play_sound("tissue_use", std::nullopt, std::nullopt, std::nullopt, &o);
      }
    return;
  }
  if (animation_active && !(timers && timers->count("end_animation"))) {
    std::weak_ptr<Tissue> wt = std::static_pointer_cast<Tissue>(shared_from_this());
    // Started when no such timer is pending, so further moves off the pet do not push the end
    // back.
    add_timer("end_animation", 200, [wt](platform::anim::TimerEvent&) {
      auto t = wt.lock();
      if (!t) return;
      // The entry's presence is what on_carried reads as a pending end, so the fired timer removes
      // it.
      t->timers->erase("end_animation");
      t->end_wiping();
    });
  }
}

void Tissue::on_released(const TouchEvent&) {
  // Letting go ends the wipe at once instead of waiting out the delay.
  end_wiping();
  hall_sound("tissue_drop");
  items->at("tissue_out")->isVisible = false;
  items->at("tissue_in")->isVisible = false;
  items->at("tissue_drop")->isVisible = true;
  fall(15);
}

}  // namespace hospital_reception
