// The bathroom: the toilet road, the potion cabinet and table, grooming
// with the fur brush and the toothbrush, and the washing road (the bath,
// its shower head, the sponge and the towel).
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/hair_particle_tint.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/display/lib_hint_hand.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/home/rooms/room_actions.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
using actions::raise;
using actions::gated;
using actions::task;
using inv::TouchEvent;
using PetPtr = std::shared_ptr<lib_character::Character>;

void milestone(const std::string& id) {
  platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", id}});
}
using kit::play;
// Read from the animation timers' clock; the 750 ms gaps between tool effects are measured on it.
double now_ms() { return platform::anim::timers().now(); }
// The pet counts as sick as soon as the stats name any health priority.
bool is_sick() { return !lib_stats::health_priority().is_null(); }

// What the bathroom keeps while it is built.
struct Bathroom : RoomState {
  // One channel serves both the shower and the toothbrush loop. Empty means nothing is looping,
  // and both start only then, so repeated moves do not stack sounds.
  std::optional<int> loop_channel;
  // bath_used is set when the shower first wets the pet, sponge_used when the sponge first touches
  // it, towel_used when the towel wipes off the drops. finish_dirt reads the first two, so
  // clearing them too early leaves the dirt on.
  bool bath_used = false, sponge_used = false, towel_used = false;
  // Times in milliseconds of the last soaping and tooth brushing effect.
  double sponge_last = 0, teeth_last = 0;
  // teeth_ready tells that the pet stood on the floor when the brush was grabbed; teeth_used
  // limits the teeth_brush task to one for each grab.
  bool teeth_ready = false, teeth_used = false;
  bool hair_on = false;
  int messy_counter = 0;
  // Set once the brush has opened a stroke on the fur, so that brush_ended reports an end only for
  // a reported beginning.
  bool brush_stroke = false;
  // The cabinet was open (its table out) when shop or edit mode closed it.
  bool cabinet_to_reopen = false;

  // Timers with an empty callback exist just for this test: while one is pending, its sound is not
  // played again.
  bool timer_running(const std::string& name) const { return room().timers && room().timers->count(name) > 0; }

  void stop_loop_sound() {
    if (loop_channel) platform::audio::stop(*loop_channel);
    loop_channel.reset();
  }
  void eyes_follow(const inv::NodePtr& target) {
    if (auto p = pet()) p->set_eyes_target(target);
  }
  void eyes_return() {
    if (auto p = pet()) {
      p->set_eyes_target(nullptr);
      p->reset_eyes();
    }
  }

  // --- potions ---------------------------------------------------------------
  void update_potions() {
    auto cab = get<inv::Furniture>("med_cabinet");
    auto table = get<inv::KitchenTable>("table");
    auto& hud = home_lib_interface::module().main_interface;
    if (!cab || !hud) return;
    // A missing table counts as empty here, but the mode below asks for a table that is out, so no
    // button shows without one.
    const bool empty = !table || table->food_table.empty();
    hud->show_store_button({{"which", "meds_1"},
                            {"mode", empty && cab->opened && table && table->shown},
                            {"log_event_name", "shop_bathroom_table_click"}});
    hud->show_store_button({{"which", "meds"}, {"mode", cab->opened}, {"log_event_name", "shop_meds_cabinet_click"}});
  }
  // Refills a table that is out and seats the pet at it; with the table away only the store
  // buttons are brought up to date.
  void check_eating() {
    if (auto table = get<inv::KitchenTable>("table"); table && table->shown) {
      table->init_food_items();
      table->show_food_items();
      room().set_cat_for_eating(true);
    }
    update_potions();
  }
  // Can be called at any time: a closed cabinet and a hidden table are left alone.
  void close_med_cabinet() {
    if (auto cab = get<inv::Furniture>("med_cabinet"); cab && cab->opened) {
      cab->open(false);
      update_potions();
    }
    if (auto table = get<inv::KitchenTable>("table"); table && table->shown) table->show(false);
    // Only a pet at the table is sent away from it; one in the bath or on the toilet stays where
    // it is.
    if (state() == "table") room().set_cat_for_eating(false);
  }
  // Shop and edit mode close the cabinet; when they end, it opens again as
  // it was and its table comes back (check_eating then seats the pet).
  // Mended: the shop button's edit mode shut a cabinet the player had open and left it shut after the shop.
  void reopen_cabinet() {
    if (!cabinet_to_reopen) return;
    // Cleared before anything else, so one closing leads to at most one reopening, even when the
    // cabinet or the table is missing.
    cabinet_to_reopen = false;
    auto cab = get<inv::Furniture>("med_cabinet");
    auto table = get<inv::KitchenTable>("table");
    if (!cab || !table) return;
    if (!cab->opened) cab->open(true);
    table->show(true);
  }
  // Runs after a potion is taken. A cleaning potion works only on a dirty pet and then counts as a
  // shower; a dirtying one works on any pet.
  void on_potion(int food_id) {
    update_potions();
    milestone("potion");
    const Json& d = inv::food_def(food_id);
    auto p = pet();
    if (d.is_object() && d.value("clean", false) == true && p && p->is_dirty) {
      // Passing true drops the dirt at once, where dirt_removal passes false and lets it fade.
      p->clean_dirt(true);
      lib_stats::set_character_dirty(false);
      lib_stats::set_game_data("last_shower", state_env::now());
    } else if (d.is_object() && d.value("dirty", false) == true && p) {
      lib_stats::set_character_dirty(true);
      // The flag has to be set before the skin is rebuilt, so that the rebuild can take the dirt
      // into account.
      p->is_dirty = true;
      p->set_full_skin();
    }
  }
  void cabinet_touched(const inv::NodePtr& target) {
    if (visiting()) return;
    auto part = std::dynamic_pointer_cast<inv::FurniturePart>(target);
    auto cab = get<inv::Furniture>("med_cabinet");
    // The touched door part tells its own state; the cabinet is asked only when the target is no
    // furniture part.
    const bool open = part ? part->opened : (cab && cab->opened);
    if (auto table = get<inv::KitchenTable>("table")) {
      if (pet()) {
        if (open) {
          // Going to the table takes the pet out of the bath, so dirt that is still fading is
          // finished first.
          if (state() == "shower") finish_dirt();
          room().set_cat_for_eating(true);
          gated("open_med_cabinet");
        } else {
          room().set_cat_for_eating(false);
        }
      }
      // The food is laid out before the table is brought out.
      if (open) {
        table->init_food_items();
        table->show_food_items();
      }
      table->show(open);
    }
    update_potions();
  }

  // --- cleaning strokes --------------------------------------------------------
  void end_cleaning_stroke() {
    // Closes the stroke that begin_stroke opened and puts the pet back to rest. Without an open
    // stroke it only cancels the timer.
    room().cancel_timer("stop_cleaning");
    auto p = pet();
    if (!p || !p->fields.value("cleaning", false)) return;
    p->fields["cleaning"] = false;
    p->fields["is_brushing"] = false;
    brush_stroke = false;
    // A carried pet keeps its hanging animation; an idle here would replace it.
    if (p->current_state == "air") return;
    raise(p->current_state == "shower" ? "shower_idle" : "idle", {{"to_setup", true}});
  }
  // Sponge, towel and brush moves that touch the pet come here. The stroke is closed by this
  // timer, 500 ms after it is set, and not by letting go of the tool.
  void restart_stop_cleaning() {
    room().add_timer("stop_cleaning", 500, [this](auto&) { end_cleaning_stroke(); });
  }
  // True only for the move that opens a stroke. Callers hang their start animation on it, so the
  // animation is not restarted with every move.
  bool begin_stroke() {
    auto p = pet();
    if (!p || p->fields.value("cleaning", false)) return false;
    p->fields["cleaning"] = true;
    return true;
  }

  // --- toilet --------------------------------------------------------------------
  bool put_on_toilet() {
    auto p = pet();
    auto toilet = get<inv::Toilet>("toilet");
    // An open lid is required; the callers open it or show a hint, this method does not.
    if (!p || visiting() || !toilet || !toilet->is_opened) return false;
    // The walk, the pending pose change and the stroke timer must all end first, or one of them
    // would still act on the pet while it sits.
    if (p->walking()) p->walk_to(std::nullopt, false, true);
    p->cancel_transition("posy_reset");
    room().cancel_timer("stop_cleaning");
    p->mute();
    p->current_state = "toilet";
    // Two even draws: the first picks the action, the second which of two sounds goes with the
    // pee.
    const bool pee = state_env::random_int(1, 2) == 1;
    if (pee) play(state_env::random_int(1, 2) == 1 ? "wc_pee_1" : "wc_pee_2");
    milestone("toilet");
    // The pet stays seated until this animation callback runs; after_toilet then puts it back in
    // the room.
    raise(pee ? "use_toilet_pee" : "use_toilet_poop", {{"anim_callback", stats_callbacks::hold([this](const Json&) {
                                                          after_toilet();
                                                        })}});
    // From here the pet is a child of the toilet, so the position below is relative to the toilet
    // and has to be set after the insert.
    toilet->insert(p);
    p->x = 3;
    p->y = -35;
    p->yScale = 0.8f;
    p->set_char_flip(false, 0.8f);
    // While seated the pet takes no touches, does not follow with its eyes and casts no shadow.
    p->set_char_touch(false);
    p->set_follow_eyes(false);
    p->set_char_shadow("show", false);
    // Lets the toilet know who sits on it; after_toilet clears it.
    toilet->cat_ref = p;
    return true;
  }
  void after_toilet() {
    auto toilet = get<inv::Toilet>("toilet");
    if (!toilet) return;
    // The toilet forgets the pet before the reset takes it back to the room.
    toilet->cat_ref.reset();
    room().reset_character(Json::object());
    if (!toilet->is_smelling) toilet->smell(true);
    // Saved so that build_bathroom can bring the smell back the next time the room is built.
    lib_stats::set_game_data("bathroom_toilet_smell", 1);
    raise("use_toilet_end");
    check_eating();
  }
  // One tap does one of three things: it opens a closed lid, seats a pet that needs to go, or
  // closes the open lid. An occupied toilet ignores the tap. False is returned only when there is
  // no enabled toilet.
  bool toilet_touch(const TouchEvent& e) {
    auto toilet = get<inv::Toilet>("toilet");
    if (!toilet || !toilet->enabled) return false;
    // Later phases of the touch are taken without effect, so one tap acts once.
    if (e.phase != "began") return true;
    const bool wc = lib_stats::wc_priority(), sick = is_sick();
    auto p = pet();
    const std::string st = state();
    if (!toilet->is_opened) {
      toilet->open(true);
      lib_stats::set_game_data("bathroom_toilet_opened", 1);
      if (!sick && p && wc && st == "floor") raise("flush_toilet");
    } else if (!sick && !visiting() && p && (st == "floor" || st == "table") && wc) {
      // The cabinet goes first, which also brings a pet at the table away from it before it is
      // seated.
      close_med_cabinet();
      put_on_toilet();
    } else if (st != "toilet") {
      // An open toilet with nothing to do: the pet refuses, with the hospital line when it is
      // sick, and the lid closes all the same.
      if (st == "floor" || st == "table") raise("deny_action", sick ? Json{{"speech", "hospital"}} : Json::object());
      toilet->open(false);
      lib_stats::set_game_data("bathroom_toilet_opened", 0);
      if (toilet->is_smelling) {
        toilet->smell(false);
        lib_stats::set_game_data("bathroom_toilet_smell", 0);
      }
    }
    return true;
  }
  // The smell and its effect depend on there being a smell; the task counts for every flush.
  void flushed() {
    auto toilet = get<inv::Toilet>("toilet");
    if (toilet && toilet->is_smelling) {
      toilet->smell(false);
      lib_stats::set_game_data("bathroom_toilet_smell", 0);
      raise("flush_toilet_effect");
    }
    task("toilet_flush");
  }

  // --- washing -------------------------------------------------------------------
  bool put_in_shower(bool silent) {
    // Puts the pet in the bath and tells whether it went in. silent only decides whether the pet
    // may speak.
    auto p = pet();
    auto bath = get<inv::Bath>("bath");
    if (!p || visiting() || !bath) return false;
    if (p->walking()) p->walk_to(std::nullopt, false, true);
    room().cancel_timer("stop_cleaning");
    // Asked before the pet's state or place changes, so a refusal leaves it where it stood, merely
    // no longer walking.
    if (!gated("shower_idle", {{"speak", !silent}})) return false;
    p->cancel_transition("posy_reset");
    // Drawn once for each bath and later appended to the action names, as in shower_start_happy or
    // shower_start_angry.
    p->fields["shower_mood"] = state_env::random_int(1, 2) == 1 ? "happy" : "angry";
    p->current_state = "shower";
    // The sign of xScale is the way the pet faces; it is kept apart because the scale is set anew
    // below.
    const float facing = p->xScale < 0 ? -1.0f : 1.0f;
    if (auto back = room().layer("back")) back->insert(p);
    // The spot lies 30 above the bath's origin and goes through content coordinates into the pet's
    // new parent, so the insert has to come first.
    auto at = p->parent()->content_to_local(bath->local_to_content(0, -30).x, bath->local_to_content(0, -30).y);
    p->x = at.x;
    p->y = at.y;
    p->yScale = 0.8f;
    p->xScale = 0.8f * facing;
    p->set_char_shadow("show", false);
    p->mute();
    return true;
  }
  // Tells whether water is still falling on the pet; an emitter that exists but has stopped counts
  // as dry.
  bool drops_on() const {
    auto p = pet();
    if (!p) return false;
    auto e = platform::particles::find_emitter(p->emitter_name("DropsEmitter"));
    return e && e->is_active();
  }
  // Starts the cleaning after 60 ms. While that timer is pending further calls do nothing, and the
  // dirt is read when it fires, not when it is asked for. Only the shower has an answer for a pet
  // that is clean by then.
  void dirt_removal(bool shower) {
    if (timer_running("clean_dirt")) return;
    room().add_timer("clean_dirt", 60, [this, shower](auto&) {
      auto p = pet();
      if (!p) return;
      if (p->is_dirty) {
        p->clean_dirt(false);
        lib_stats::set_character_dirty(false);
        raise("clean_dirt");
        lib_stats::set_game_data("last_shower", state_env::now());
      } else if (shower) {
        raise("take_shower_not_dirty");
        lib_stats::set_game_data("last_shower", state_env::now());
      }
    });
  }
  // Whatever dirt still fades goes at once as the pet leaves the bath.
  void finish_dirt() {
    auto p = pet();
    if (p && p->is_dirty && (bath_used || sponge_used)) p->clean_dirt(true);
  }
  // finish_dirt has to run before the reset, since on_reset clears the flags it looks at.
  void leave_bath(float x) {
    finish_dirt();
    const auto& o = room().options;
    const auto& sc = room().scr;
    // The landing place is kept inside the room: without set limits and with a left edge at 0, a
    // tap at x 20 lands the pet at 70.
    room().reset_character({{"x", std::clamp(x, o.char_min_x.value_or(sc.left + 70), o.char_max_x.value_or(sc.right - 70))}});
    raise("idle", {{"to_setup", true}});
    check_eating();
  }
  // The water sounds whether or not the pet is in the bath; the animation and the task need it
  // there.
  void shower_began(const inv::NodePtr& head) {
    auto p = pet();
    if (state() == "shower") {
      room().cancel_timer("stop_cleaning");
      raise("shower_start_" + p->fields.value("shower_mood", std::string("happy")));
      task("shower_event", {{"mode", "began"}});
    }
    if (p) eyes_follow(head);
    if (!loop_channel) loop_channel = play("shower", {.loops = -1});
  }
  void shower_moved(const inv::NodePtr& head) {
    auto p = pet();
    // Water falls only with the head less than 15 from its parent's x origin: at 14 the drops
    // start, at 15 they do not. Drops already falling are not started twice.
    if (state() != "shower" || drops_on() || std::abs(head->x) >= 15) return;
    p->play_any_particles("DropsEmitter", 0.0f, -40.0f);
    // Drops may start again and again, but the task, the milestone and the dirt removal come once
    // for each bath.
    if (bath_used) return;
    bath_used = true;
    task("cat_shower");
    milestone("bath");
    if (p->is_dirty) dirt_removal(true);
  }
  // The head goes back to its holder and the loop stops, also when the pet was never in the bath.
  void shower_ended() {
    if (state() == "shower") {
      raise("shower_stop");
      task("shower_event", {{"mode", "ended"}});
    }
    eyes_return();
    if (auto bath = get<inv::Bath>("bath")) bath->park();
    stop_loop_sound();
    play("shower_off");
  }

  // --- hand tools ------------------------------------------------------------------
  // A grabbed tool goes into the front layer at its screen place.
  void to_front(const inv::NodePtr& t) {
    auto front = room().layer("front");
    if (!front || !t->parent()) return;
    // The screen place is read before the insert, because afterwards x and y are taken in the
    // front layer's coordinates and the tool would jump.
    auto c = t->parent()->local_to_content(t->x, t->y);
    front->insert(t);
    auto l = front->content_to_local(c.x, c.y);
    t->x = l.x;
    t->y = l.y;
  }
  // Back into the middle layer once parked, with the toilet on top again.
  void to_middle(const inv::NodePtr& tool) {
    auto middle = room().layer("middle");
    if (!middle) return;
    auto c = tool->parent() ? tool->parent()->local_to_content(tool->x, tool->y) : platform::display::Vec2{tool->x, tool->y};
    middle->insert(tool);
    auto l = middle->content_to_local(c.x, c.y);
    tool->x = l.x;
    tool->y = l.y;
    // An inserted child comes last in its layer, so the toilet is inserted again to be drawn over
    // the tool.
    if (auto t = get<inv::Toilet>("toilet")) middle->insert(t);
  }
  // Content coordinates of a spot on the tool, such as its bristles. The offset is added in the
  // parent's coordinates, so the tool's own turn and scale do not count.
  platform::display::Vec2 point(const inv::NodePtr& t, float dx, float dy) const {
    return t->parent() ? t->parent()->local_to_content(t->x + dx, t->y + dy) : platform::display::Vec2{t->x + dx, t->y + dy};
  }
  void tool_grab(const inv::NodePtr& t, bool stop_walk) {
    to_front(t);
    auto p = pet();
    if (!p) return;
    if (stop_walk && p->walking()) p->walk_to(std::nullopt, false, true);
    eyes_follow(t);
    // Clears a stroke left open by another tool, so the first touch with this one can open its
    // own.
    p->fields["cleaning"] = false;
  }

  void sponge_began(const inv::NodePtr& t) {
    sponge_used = false;
    // The first soaping effect therefore comes no sooner than 750 ms after the grab.
    sponge_last = now_ms();
    tool_grab(t, true);
  }
  void sponge_moved(const inv::NodePtr& t) {
    auto p = pet();
    const std::string st = state();
    if (visiting() || !p || (st != "shower" && st != "floor")) return;
    const auto hit = point(t, 0, -30);
    // In the bath the narrower test is asked for, the same one character_touch uses for the head.
    if (!p->touch_on_spine(hit.x, hit.y, st == "shower")) return;
    auto group = room().layer("character");
    auto l = group->content_to_local(hit.x, hit.y);
    p->play_any_particles("BubbleEmitter", l.x, l.y, group);
    // One use_soap task for each grab, however long the sponge rubs.
    if (!sponge_used) {
      sponge_used = true;
      task("use_soap");
    }
    if (!timer_running("play_shampoo_sound")) {
      play("toilet_shampoo");
      // Does nothing when it fires; it only keeps the sound from playing again for 1250 ms.
      room().add_timer("play_shampoo_sound", 1250, [](auto&) {});
    }
    if (begin_stroke()) {
      // In the bath the sponge also removes dirt; on the floor it only foams and animates.
      if (st == "shower") {
        gated("soaping_start_bath_" + p->fields.value("shower_mood", std::string("happy")), Json::object(), true);
        if (p->is_dirty) dirt_removal(false);
      } else {
        gated("soaping_start_floor");
      }
    }
    // Tested only while the sponge moves: grabbed at 1000, a touching move at 1700 gives no effect
    // and one at 1750 does.
    if (st == "shower" && now_ms() - sponge_last >= 750) {
      raise("soaping_effect");
      sponge_last = now_ms();
    }
    restart_stop_cleaning();
  }
  void sponge_ended(const std::shared_ptr<inv::BathroomTool>& tool) {
    if (pet()) {
      eyes_return();
      if (sponge_used) platform::input::bus().dispatch("mood_override", Json::object());
    }
    // Parking may end after the tool is gone, so the callback holds it weakly and moves it to the
    // middle layer only if it still lives.
    std::weak_ptr<inv::BathroomTool> weak = tool;
    tool->park([this, weak] {
      if (auto t = weak.lock()) to_middle(t);
    });
  }

  void towel_began(const inv::NodePtr& t) {
    towel_used = false;
    tool_grab(t, true);
  }
  // Makes two separate tests: the towel near the bath's middle dries the drops, and the towel on
  // the pet's body gives the sound and, in the bath, the wiping stroke.
  void towel_moved(const inv::NodePtr& t) {
    auto p = pet();
    const std::string st = state();
    if (visiting() || !p || st == "toilet") return;
    auto bath = get<inv::Bath>("bath");
    const auto at = point(t, 0, 0);
    if (st == "shower" && bath && drops_on() && std::abs(at.x - bath->local_to_content(0, 0).x) < 15) {
      // Stopped here without a clear; on_reset does both.
      if (auto e = platform::particles::find_emitter(p->emitter_name("DropsEmitter"))) e->stop();
      towel_used = true;
    }
    const auto hit = point(t, 0, -25);
    if (!p->touch_on_spine(hit.x, hit.y)) return;
    if (!timer_running("play_towel_sound")) {
      play("toilet_towel");
      room().add_timer("play_towel_sound", 500, [](auto&) {});
    }
    // A pet outside the bath gets the sound only, with no stroke and no animation.
    if (st != "shower") return;
    if (begin_stroke()) raise("wipe_up");
    restart_stop_cleaning();
  }
  void towel_ended(const std::shared_ptr<inv::BathroomTool>& tool) {
    if (pet()) eyes_return();
    // Rubbing alone does not count as drying; drops must really have been wiped off.
    if (towel_used) task("cat_dry");
    tool->park();
  }

  void brush_began(const inv::NodePtr& t) {
    tool_grab(t, true);
    if (auto p = pet()) p->fields["is_brushing"] = false;
    brush_stroke = false;
    messy_counter = 0;
    // Read at each grab; a value that is no number, or is zero or less, leaves the hair out of the
    // brushing.
    const Json hair = lib_stats::get_character_data("hair");
    hair_on = hair.is_number() && hair.get<double>() > 0;
  }
  // Combs the hair on the head, apart from the fur. It measures how far the bristles are from the
  // bone of the shampoo slot and does nothing when the skeleton, slot or bone is missing.
  void comb_hair(const inv::NodePtr& t) {
    auto p = pet();
    auto* sk = p ? p->char_skeleton() : nullptr;
    auto* slot = sk ? sk->findSlot("shampoo") : nullptr;
    if (!slot || !slot->bone) return;
    // The skeleton's y axis points up and the display's down, hence the minus.
    auto hair = sk->group()->local_to_content(slot->bone->worldX, -slot->bone->worldY);
    const auto b = point(t, -45, -25);
    const float d = std::hypot(hair.x - b.x, hair.y - b.y);
    // Two limits keep the combing steady: below 40 it combs, above 70 it ends, and between them it
    // pauses. At 55 no hairs fly and nothing is counted, but the count is kept.
    if (d > 70) {
      p->fields["is_brushing"] = false;
      return;
    }
    if (d >= 40) return;
    // Coming back after an end starts the count again, so only moves of one unbroken combing add
    // up.
    if (!p->fields.value("is_brushing", false)) messy_counter = 0;
    p->fields["is_brushing"] = true;
    // Hairs fly off a brush that is no more than a little above the hair.
    if (hair.y - b.y < 20) {
      const Json c = lib_stats::get_character_data("hair_color_id");
      lib_particles::particle_params q;
      q.group = scene->room;
      q.particles_group = room().layer("character");
      const auto at = room().content_to_local(b.x, b.y);
      q.x = at.x;
      q.y = at.y;
      q.play = true;
      q.color_id = c.is_number() && c.get<double>() >= 1  // 3.0 is colour 3, as the hair reads it
                       ? c.get<int>()
                       : static_cast<int>(constants::number("default_hair_color_id", 22));
      q.tint_hair = lib_character::tint_hair_particle;
      q.particle_id = "bathroom";
      q.emission_rate = 10;
      lib_particles::hairdresser_hairbrush_particles(q);
    }
    const Json messy = lib_stats::get_character_data("messy_hair");
    const int level = messy.is_number() ? messy.get<int>() : 0;
    if (level <= 0) return;
    // The 101st counted move changes the level: 1 goes to 2, and any higher level goes to 0. From
    // level 1 it thus takes 202 moves until the hair is tidy.
    if (++messy_counter > 100) {
      lib_stats::set_character_data("messy_hair", level == 1 ? 2 : 0);
      messy_counter = 0;
      // The skin is rebuilt after the new level is stored, so that the pet can show it.
      p->set_full_skin();
    }
  }
  void brush_moved(const inv::NodePtr& t) {
    auto p = pet();
    if (visiting() || !p || state() != "floor") return;
    // Comes before the body test, since the brush can be near the hair without touching the body.
    if (hair_on) comb_hair(t);
    const auto hit = point(t, -44, -26);
    if (!p->touch_on_spine(hit.x, hit.y)) return;
    // The gate is asked only for the move that opens a stroke; the moves after it still give fur
    // and sound.
    if (begin_stroke()) {
      brush_stroke = true;
      gated("brush_fur");
      task("brush_event", {{"mode", "began"}});
    }
    auto group = room().layer("character");
    auto l = group->content_to_local(hit.x, hit.y);
    p->play_any_particles("fur_emitter", l.x, l.y, group);
    if (!timer_running("play_fur_sound")) {
      play("fur_brush");
      // The next sound waits a random 300 to 600 ms, so the strokes do not sound mechanical.
      room().add_timer("play_fur_sound", state_env::random_int(300, 600), [](auto&) {});
      gated("brush_fur_effect", {{"dont_deny", true}});
    }
    restart_stop_cleaning();
  }
  // Reports the end of a stroke only if one is still open; when the 500 ms timer has closed it
  // already, brush_stroke is false and no end is sent.
  void brush_ended(const std::shared_ptr<inv::BathroomTool>& tool) {
    eyes_return();
    if (brush_stroke) task("brush_event", {{"mode", "ended"}});
    std::weak_ptr<inv::BathroomTool> weak = tool;
    tool->park([this, weak] {
      if (auto t = weak.lock()) to_middle(t);
    });
    hair_on = false;
  }

  // Whether the store allowed teeth brushing is asked anew at every grab.
  void toothbrush_began(const inv::NodePtr& t) {
    to_front(t);
    teeth_used = teeth_ready = false;
    teeth_last = now_ms();
    auto p = pet();
    if (!p) return;
    p->fields["brushing_teeth"] = false;
    eyes_follow(t);
    if (visiting()) return;
    if (p->walking()) p->walk_to(std::nullopt, false, true);
    if (p->current_state == "floor") {
      // The answer is kept on the pet; a refusal makes all moves of this grab do nothing.
      p->fields["brushing_teeth"] = gated("brush_teeth", {{"to_setup", true}});
      teeth_ready = true;
    }
  }
  void toothbrush_moved(const inv::NodePtr& t) {
    auto p = pet();
    if (visiting() || !p || state() != "floor" || !teeth_ready || !p->fields.value("brushing_teeth", false)) return;
    const auto m = point(t, -57, -3);
    // Off the mouth the loop falls silent at once; the next move on the mouth starts it again
    // below.
    if (!p->touch_on_mouth(m.x, m.y)) {
      stop_loop_sound();
      return;
    }
    auto group = room().layer("character");
    const auto at = point(t, -57, 0);
    auto l = group->content_to_local(at.x, at.y);
    p->play_any_particles("TeethBubbleEmitter", l.x, l.y, group);
    if (!loop_channel) loop_channel = play("tooth_brush", {.loops = -1});
    // Counted from the grab at first, then from the last effect, so a short touch gives none.
    if (now_ms() - teeth_last >= 750) {
      raise("brush_teeth_effect");
      teeth_last = now_ms();
    }
    if (!teeth_used) {
      teeth_used = true;
      task("teeth_brush");
    }
  }
  void toothbrush_ended(const std::shared_ptr<inv::BathroomTool>& tool) {
    auto p = pet();
    // The closing animation and the reset of eaten_items need a grab that was allowed, even if the
    // brush never reached the mouth.
    if (p && !visiting() && p->current_state == "floor" && p->fields.value("brushing_teeth", false)) {
      raise("brush_teeth_end", {{"to_setup", true}});
      p->clear_particles("TeethBubbleEmitter");
      lib_stats::set_game_data("eaten_items", 0);
    }
    eyes_return();
    // Outside the condition above, so the loop ends however the grab ends.
    stop_loop_sound();
    tool->park();
  }

  // --- the pet carried, dropped and lifted ----------------------------------------
  std::string drop_target() const {
    // Names where a pet let go now would sit, or gives an empty string for a plain drop. A sick
    // pet has no target.
    auto p = pet();
    if (!p || is_sick()) return "";
    auto c = p->parent() ? p->parent()->local_to_content(p->x, p->y) : platform::display::Vec2{p->x, p->y};
    // The bath is no target while the pet needs the toilet.
    if (auto bath = get<inv::Bath>("bath"); bath && !lib_stats::wc_priority()) {
      auto b = bath->local_to_content(0, 0);
      // The catch area is wider on the left: with the bath at x 390 the pet must hang between 320
      // and 450, and above the bath by more than the drop offset.
      if (c.x > b.x - 70 && c.x < b.x + 60 && c.y < b.y - drop_offset_y()) return "bath";
    }
    // over_toilet does not look at the lid, so that is asked here; a closed one is handled when
    // the pet is let go.
    if (auto toilet = get<inv::Toilet>("toilet"); toilet && toilet->is_opened && over_toilet()) return "toilet";
    return "";
  }
  // Whether the carried pet hangs over the toilet's seat.
  bool over_toilet() const {
    auto p = pet();
    auto toilet = get<inv::Toilet>("toilet");
    if (!p || !toilet) return false;
    auto c = p->parent() ? p->parent()->local_to_content(p->x, p->y) : platform::display::Vec2{p->x, p->y};
    auto t = toilet->local_to_content(0, 0);
    // Both sides are open limits: with the toilet at x 80 a pet at 109 is over it and one at 110
    // is not.
    return c.x > t.x - 30 && c.x < t.x + 30 && c.y < t.y - drop_offset_y();
  }
  // A pet let go over the closed lid cannot sit down: a hand taps the lid
  // twice to show that it opens first.
  // Mended: a pet let go over the closed lid just dropped, with nothing telling that the lid opens first.
  void show_lid_hint() {
    auto toilet = get<inv::Toilet>("toilet");
    auto lid = toilet ? toilet->item_of("cover_closed") : nullptr;
    auto layer = room().layer("interface");
    // The item entry also keeps a second hand from appearing while the first still taps.
    if (!lid || !layer || room().item("toilet_lid_hint")) return;
    auto hand = lib_hint_hand::new_hint_hand();
    hand->name = "toilet_lid_hint";
    // The hand sits 0.3 of the way in from the left and the top: a lid from x 100 to 160 puts it
    // at 118.
    const auto b = lid->content_bounds();
    // On the lid's left part, which a pet landed before the toilet leaves
    // in view.
    const auto at = layer->content_to_local(b.xMin + 0.3f * (b.xMax - b.xMin), b.yMin + 0.3f * (b.yMax - b.yMin));
    hand->x = at.x;
    hand->y = at.y;
    layer->insert(hand);
    (*room().items)["toilet_lid_hint"] = hand;
    auto o = std::make_shared<lib_hint_hand::ClickOptions>();
    o->num_clicks = 2;
    // Takes the hand and its entry out of the room, so the hint can be shown again later.
    o->hide_callback = [this] { room().destroy_item("toilet_lid_hint"); };
    hand->click_hint(o);
  }
  // Sees each touch on the pet before the pet's own handling. True keeps the touch from it, false
  // lets it go on. The answer depends on the pet's state: floor, bath and carried are handled, any
  // other state is left to the pet.
  bool character_touch(const Json& e) {
    auto p = pet();
    if (!p || visiting()) return false;
    if (scene->end_lift_off(e) && p->current_state != "air") return true;
    const std::string st = p->current_state, phase = e.value("phase", "");
    const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
    // On the floor only a tap meant for the toilet behind the pet is of interest.
    if (st == "floor") return tap_through_to_toilet(e, phase, x, y);
    if (st != "shower" && st != "air") return false;
    if (phase == "began") {
      // Forgets the target of an earlier carry, so the first move over a target is again seen as a
      // change.
      p->fields["can_drop"] = false;
      // Only the head takes the pet out; the rest of it is left alone.
      // Kept: a began on the head is not consumed; the pet's own touch handling takes the finger from it.
      return !p->touch_on_spine(x, y, true);
    }
    if (phase == "moved") {
      if (st == "air") {
        const bool over = !drop_target().empty();
        // The hanging animation changes only on entering or leaving a target, not with every move.
        if (over != p->fields.value("can_drop", false)) {
          raise(over ? "hanging_drop_start" : "hanging_drop_end");
          p->fields["can_drop"] = over;
        }
        return false;
      }
      const float sx = e.value("xStart", x), sy = e.value("yStart", y);
      // Pulling the pet out takes an upward move of more than 10 that is still on the head: from y
      // 200 straight up to 188 is enough, to 192 is not.
      if (sy - y > 0 && std::hypot(x - sx, y - sy) > 10 && p->touch_on_spine(x, y, true)) {
        // The dirt is finished while the bath still counts as used, before the lift changes the
        // pet's state.
        finish_dirt();
        p->mute();
        // Taken out where it sits in the bath, facing as it did there.
        scene->lift_off_furniture();
        return false;
      }
      return true;
    }
    if (phase == "ended" || phase == "cancelled") {
      if (st != "air") return false;
      // Asked again at the release, without relying on can_drop from the last move.
      const std::string target = drop_target();
      if (target.empty()) {
        if (auto toilet = get<inv::Toilet>("toilet"); toilet && !toilet->is_opened && !is_sick() && over_toilet()) {
          // It slides off the closed lid and lands beside the toilet, which
          // stays in view for the hint.
          p->x += 110;
          // Comes after the pet has been moved aside, while the drop itself is left to the pet's
          // own handling.
          show_lid_hint();
        }
        return false;
      }
      // Kept: the pet's own touch handling lands every carried pet it lets go; it is seated once that drop
      // has run.
      room().add_timer("seat_pet", 0, [this, target](auto&) {
        // The target is the one found at the release. Both methods check their conditions again
        // and leave the pet where it landed if they no longer hold.
        if (target == "bath") put_in_shower(true);
        else put_on_toilet();
      });
      return true;
    }
    return true;
  }

  // Whether a screen point lies on the toilet's drawn bowl or lid.
  bool on_toilet_picture(float x, float y) const {
    auto toilet = get<inv::Toilet>("toilet");
    if (!toilet) return false;
    // The lid has one picture for open and one for closed; only the one in use is tested, along
    // with the bowl.
    for (const char* part : {"toilet", toilet->is_opened ? "cover" : "cover_closed"}) {
      auto n = toilet->item_of(part);
      if (!n || !n->isVisible) continue;
      const auto b = n->content_bounds();
      // Tests the pictures' bounding boxes, edges included, so clear corners count as toilet too.
      if (x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax) return true;
    }
    return false;
  }
  // The pet standing in front of the toilet covers it: a tap that begins and
  // ends on the toilet's picture is the toilet's, while a lift or a stroke
  // stays the pet's.
  // Mended: a pet that landed in front of the toilet took every tap on it, so the lid could not be opened or closed.
  bool tap_through_to_toilet(const Json& e, const std::string& phase, float x, float y) {
    auto p = pet();
    if (phase == "began") {
      // Only remembered here; the touch still goes to the pet, since it may turn out to be a lift
      // or a stroke.
      p->fields["tap_on_toilet"] = on_toilet_picture(x, y);
      return false;
    }
    if (phase != "ended" || !p->fields.value("tap_on_toilet", false)) return false;
    // Cleared before the last checks, so a touch that fails them leaves nothing behind for the
    // next one.
    p->fields["tap_on_toilet"] = false;
    const float sx = e.value("xStart", x), sy = e.value("yStart", y);
    // A finger that moved more than 10 or left the picture made no tap, and the end goes to the
    // pet.
    if (std::hypot(x - sx, y - sy) > 10 || !on_toilet_picture(x, y)) return false;
    TouchEvent tap;
    // toilet_touch acts only on a began, so the finished tap is handed to it as one.
    tap.phase = "began";
    tap.x = x;
    tap.y = y;
    toilet_touch(tap);
    return true;
  }

  bool floor_tap(const TouchEvent& e) {
    if (e.phase != "began" || visiting()) return true;
    auto p = pet();
    // A tap on the floor takes the pet out of the bath near the tapped place; a standing pet walks
    // there instead.
    if (p && p->current_state == "shower" && e.y > kFloorLine) {
      auto local = room().content_to_local(e.x, e.y);
      leave_bath(local.x);
    } else if (p && p->current_state == "floor" && e.y >= kFloorLine) {
      p->walk_to(room().content_to_local(e.x, e.y).x);
    }
    // Any floor tap outside a visit closes the cabinet, whatever the pet is doing.
    close_med_cabinet();
    return true;
  }

  // Runs on both sides of a character reset. The state is gone afterwards, so the first call notes
  // whether the pet was in the bath and the second acts on it.
  void on_reset(const Json&, bool after) {
    auto p = pet();
    if (!p) return;
    if (!after) {
      // The seat must stop shaking before the pet is taken from it.
      if (p->current_state == "toilet")
        if (auto t = get<inv::Toilet>("toilet")) t->shake(false);
      p->fields["was_in_bath"] = p->current_state == "shower";
      return;
    }
    if (p->fields.value("was_in_bath", false)) {
      p->xScale = -1;
      // The bath is over, so the next one can earn its task, its milestone and its cleaning again.
      bath_used = sponge_used = false;
    }
    p->fields.erase("was_in_bath");
    if (drops_on())
      if (auto e = platform::particles::find_emitter(p->emitter_name("DropsEmitter"))) {
        // Stopping ends new drops and clearing removes those in the air, so none fall beside the
        // pet's new place.
        e->stop();
        e->clear();
      }
  }
};

// Valid only after build_bathroom has set extra. The cast is not checked, so nothing but a
// Bathroom may be stored there for this room.
Bathroom& bathroom_of(RoomScene& s) { return *std::static_pointer_cast<Bathroom>(s.extra); }

using ToolMaker = std::shared_ptr<inv::BathroomTool> (*)(inv::ToolParams);
using ToolHook = void (Bathroom::*)(const inv::NodePtr&);
using ToolEnd = void (Bathroom::*)(const std::shared_ptr<inv::BathroomTool>&);

// A hand tool at its rest place, reporting to the bathroom's handlers.
void add_tool(Bathroom* b, const char* key, ToolMaker make, float x, float y, inv::Node* group, ToolHook began,
              ToolHook moved, ToolEnd ended) {
  // The handlers come as member pointers, so all four hand tools share this wiring. b is held raw
  // and must outlive the tool.
  inv::ToolParams p;
  p.x = x;
  p.y = y;
  p.group = group;
  p.began_callback = [b, began](const inv::NodePtr& n) { (b->*began)(n); };
  p.moved_callback = [b, moved](const inv::NodePtr& n) { (b->*moved)(n); };
  auto tool = make(std::move(p));
  // The callback is stored in the tool itself; a shared pointer in it would keep the tool alive
  // for good.
  std::weak_ptr<inv::BathroomTool> weak = tool;
  // Set after the tool is made, because the handler needs the tool itself and not only its node.
  tool->options.ended_callback = [b, weak, ended](const inv::NodePtr&) {
    if (auto t = weak.lock()) (b->*ended)(t);
  };
  tool->fields["idx"] = key;
  (*b->room().items)[key] = tool;
}

void build_bathroom(RoomScene& s) {
  auto st = std::make_shared<Bathroom>();
  st->scene = &s;
  // The scene owns the state from here; the callbacks below hold only the raw pointer b, so extra
  // has to stay as long as the room's items.
  s.extra = st;
  auto& room = *s.room;
  const auto& sc = room.scr;
  // On a narrow screen the left group moves right: width 480 gives a shift of 10 and puts the
  // toilet at 90, while 490 or more gives none.
  const float shift = std::max(0.0f, 490 - sc.width);
  auto middle = room.layer("middle"), back = room.layer("back");
  Bathroom* b = st.get();

  inv::ToiletParams tp;
  tp.id = room.slot_id("toilet");
  tp.x = 80 + shift;
  tp.y = kFloorLine;
  tp.group = middle.get();
  tp.toilet_callback = [b](const TouchEvent& e) { return b->toilet_touch(e); };
  tp.callback = [b] {
    auto p = b->pet();
    // Asked with dont_deny, so the pet does not act out a refusal of a flush.
    if (p && p->current_state == "floor") gated("flush_toilet", {{"dont_deny", true}});
  };
  tp.flushed_callback = [b] { b->flushed(); };
  tp.brush_began_callback = [b](const inv::NodePtr& brush) { b->eyes_follow(brush); };
  tp.brush_ended_callback = [b](const inv::NodePtr&) {
    b->eyes_return();
    task("toilet_broom");
  };
  auto toilet = inv::new_bathroom_toilet(std::move(tp));
  toilet->fields["idx"] = "toilet";
  (*room.items)["toilet"] = toilet;

  inv::BottleParams bb;
  bb.x = toilet->x - 25;
  // The bottle stands on the toilet's own shelf, whose height differs by picture; a toilet without
  // one uses 160 above its origin.
  bb.y = toilet->y + (toilet->item_of("shelf") ? toilet->item_of("shelf")->y : -160) + 1;
  bb.group = back.get();
  bb.bubbles_group = room.layer("table");
  bb.blow_callback = [b] {
    if (b->state() == "floor") gated("blow_bubbles");
  };
  (*room.items)["bubbles_bottle"] = inv::new_bubbles_bottle(std::move(bb));

  inv::PaperParams paper;
  // Moves against the toilet's shift: at a shift of 10 the toilet is at 90 and the paper at 142.5
  // instead of 140, so the gap shrinks on narrow screens.
  paper.x = toilet->x + 60 - 0.75f * shift;
  paper.y = 146;
  paper.group = middle.get();
  paper.callback = [b] {
    if (b->state() == "floor") raise("touch_toilet_paper");
    task("paper_unroll");
  };
  auto roll = inv::new_bathroom_toilet_paper(std::move(paper));
  // Index 0 puts the roll behind everything else in the middle layer.
  middle->insert(0, roll);
  (*room.items)["toilet_paper"] = roll;

  inv::FurnitureParams sp;
  sp.id = room.slot_id("sink");
  sp.x = 215;
  sp.y = kFloorLine;
  sp.group = middle.get();
  // The sink's tap leads to the close-up sink scene.
  auto sink_obj = inv::new_bathroom_sink(std::move(sp), [] {
    // Checked before the interface is hidden, so a tap that leads nowhere does not leave the room
    // without it.
    if (!platform::scene::has_scene("sink_scene")) return inv::debug("bathroom: this build has no sink_scene");
    if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
    platform::scene::Options o;
    o.effect = "zoomInOut";
    o.time = 250;
    platform::scene::goto_scene("sink_scene", o);
  });
  sink_obj->fields["idx"] = "sink";
  (*room.items)["sink"] = sink_obj;

  inv::FurnitureParams mp;
  mp.id = room.slot_id("mirror");
  mp.x = 215;
  mp.y = 138;
  mp.group = middle.get();
  auto mirror_obj = inv::new_bathroom_mirror(std::move(mp), [b](const std::shared_ptr<inv::Mirror>& m) {
    auto p = b->pet();
    // The mirror shows no reflection in a friend's room.
    if (p && !b->visiting()) m->reflect(*p);
  });
  mirror_obj->fields["idx"] = "mirror";
  (*room.items)["mirror"] = mirror_obj;

  auto mirror = room.item("mirror");
  // The brush hangs relative to the mirror, so it follows when the mirror's place changes; the
  // numbers stand in when there is no mirror.
  const float mx = mirror ? mirror->x : 215, my = mirror ? mirror->y : 138;
  add_tool(b, "brush", inv::new_bathroom_brush, mx - 57, my - 35, middle.get(), &Bathroom::brush_began,
           &Bathroom::brush_moved, &Bathroom::brush_ended);

  inv::BathParams bp;
  bp.id = room.slot_id("bath");
  bp.x = 390;
  bp.y = kFloorLine;
  bp.group = middle.get();
  bp.bath_callback = [b](const TouchEvent& e) {
    // Only a standing pet goes in by a tap, and here it may speak; a pet dropped into the bath
    // goes in silently.
    if (e.phase == "began" && !b->visiting() && b->state() == "floor") b->put_in_shower(false);
    return true;
  };
  bp.began_callback = [b](const inv::NodePtr& h) { b->shower_began(h); };
  bp.moved_callback = [b](const inv::NodePtr& h) { b->shower_moved(h); };
  bp.ended_callback = [b](const inv::NodePtr&) { b->shower_ended(); };
  auto bath = inv::new_bathroom_bath(std::move(bp));
  bath->fields["idx"] = "bath";
  (*room.items)["bath"] = bath;

  add_tool(b, "sponge", inv::new_bathroom_sponge, 390 + 45, kFloorLine - 85, middle.get(), &Bathroom::sponge_began,
           &Bathroom::sponge_moved, &Bathroom::sponge_ended);

  add_tool(b, "towel", inv::new_bathroom_towel, 285, 147, middle.get(), &Bathroom::towel_began, &Bathroom::towel_moved,
           &Bathroom::towel_ended);

  auto sink = room.item("sink");
  add_tool(b, "toothbrush", inv::new_bathroom_toothbrush, (sink ? sink->x : 215) - 28, (sink ? sink->y : kFloorLine) - 79,
           back.get(), &Bathroom::toothbrush_began, &Bathroom::toothbrush_moved, &Bathroom::toothbrush_ended);

  // The cabinet comes from the slots of bathroom_def and not from this function, so its callback
  // is attached to the finished item. A cabinet of another type gets none.
  if (auto cab = std::dynamic_pointer_cast<inv::Furniture>(room.item("med_cabinet")))
    cab->options.callback = [b](const inv::NodePtr& target, const Json&) { b->cabinet_touched(target); };

  inv::KitchenTableParams table;
  table.kind = "bathroom";
  table.id = room.slot_id("table");
  table.x = sc.cx;
  table.y = 240;
  table.group = room.layer("table").get();
  table.eat_callback = [b](int food_id) { b->on_potion(food_id); };
  auto t = inv::new_kitchen_table(std::move(table));
  t->fields["idx"] = "table";
  (*room.items)["table"] = t;

  // Everything added to the middle layer since the toilet lies over it; inserting it again brings
  // it to the top, as to_middle does after each tool.
  middle->insert(toilet);
  {
    // Saved lid and smell.
    const Json opened = lib_stats::get_game_data("bathroom_toilet_opened");
    if (!opened.is_null() && !opened.is_number()) inv::debug("bathroom: bathroom_toilet_opened is " + opened.dump());
    // Only a saved 1 opens the lid; a missing value compares unequal and leaves it closed.
    toilet->open(opened == 1, true);
    const Json smell = lib_stats::get_game_data("bathroom_toilet_smell");
    if (!smell.is_null() && !smell.is_number()) inv::debug("bathroom: bathroom_toilet_smell is " + smell.dump());
    if (smell == 1) toilet->smell(true);
  }
}

}  // namespace

const RoomDef& bathroom_def() {
  // Built at the first call and shared afterwards, so the functions stored in it take the scene as
  // an argument and keep no room of their own.
  static const RoomDef d = [] {
    RoomDef r;
    r.scene_name = "home_bathroom";
    r.room_name = "bathroom";
    r.floor_kind = "bathroom";
    r.bin = "hideable";
    r.slots = {{"med_cabinet", "furniture", 330, 138, "back"}};
    r.pet_x = 277;
    r.pet_y = 289;
    r.gift_box_x = 70;
    r.light_switch = true;
    r.switch_x = 273;
    r.switch_y = 100;
    r.light_key = "bathroom_lamp_on";
    r.light_default_on = true;
    r.edit_positions = {{"toilet", {{"x", -17}, {"y", -125}}},   {"mirror", {{"x", -27}, {"y", -25}, {"r", true}}},
                        {"sink", {{"x", -11}, {"y", -9}, {"r", true}}}, {"med_cabinet", {{"x", 5}, {"y", -12}, {"r", true}}},
                        {"bath", {{"x", 13}, {"y", -76}}},      {"floor", {{"x", 300}, {"y", 290}, {"fixed", true}}},
                        {"wall", {{"x", 400}, {"y", 108}, {"fixed", true}}}};
    r.on_build = build_bathroom;
    // Edit mode: the cabinet, the sink's door and the table close, the smell stops at once
    // and the bubbles vanish; after it the smell follows the saved game.
    r.on_edit = [](RoomScene& s, bool on) {
      if (!s.extra) return;
      auto& b = bathroom_of(s);
      auto toilet = b.get<inv::Toilet>("toilet");
      if (on) {
        // Noted before the cabinet is closed, since afterwards nothing tells that it was open. It
        // is only ever set here, so entering edit mode again with the cabinet shut does not lose
        // it.
        if (auto cab = b.get<inv::Furniture>("med_cabinet"); cab && cab->opened) b.cabinet_to_reopen = true;
        b.close_med_cabinet();
        if (auto sink = b.get<inv::Sink>("sink"); sink && sink->opened) sink->open(false);
        if (toilet) toilet->smell(false, true);
        if (auto bottle = b.get<inv::BubblesBottle>("bubbles_bottle")) bottle->clear();
      } else if (toilet) {
        toilet->smell(lib_stats::get_game_data("bathroom_toilet_smell") == 1);
      }
    };
    r.on_pet = [](RoomScene& s) {
      auto& b = bathroom_of(s);
      auto p = b.pet();
      // Runs for a missing pet too, so the table does not keep pointing at an earlier one.
      if (auto t = b.get<inv::KitchenTable>("table")) t->char_obj = p;
      b.bath_used = b.sponge_used = false;
      if (!p) return;
      // extra is tested at each touch, so a pet that outlives the bathroom's state falls back to
      // its own handling.
      p->touch_override = [&s](const Json& e) { return s.extra && bathroom_of(s).character_touch(e); };
    };
    r.floor_tap = [](RoomScene& s, const TouchEvent& e) { return bathroom_of(s).floor_tap(e); };
    r.wall_tap = [](RoomScene& s, const TouchEvent& e) {
      // In a friend's room the cabinet stays as it is.
      if (!s.room->friend_mode) bathroom_of(s).close_med_cabinet();
      return true;
    };
    r.on_reset = [](RoomScene& s, const Json& o, bool after) {
      if (s.extra) bathroom_of(s).on_reset(o, after);
    };
    r.on_destroy = [](RoomScene& s) {
      // The loop plays on a channel of its own and would go on after the room is gone.
      if (s.extra) bathroom_of(s).stop_loop_sound();
      lib_particles::particle_params q;
      q.destroy = true;
      // The same id that comb_hair uses, so the call is aimed at the hairs made in this room.
      q.particle_id = "bathroom";
      lib_particles::hairdresser_hairbrush_particles(q);
    };
    r.scene_functions = [](RoomScene& s) {
      // After a shop over the open cabinet: the cabinet and its table are as
      // they were, the table refills and the pet goes back to it.
      s.functions["on_end_shop_mode"] = [&s](const Json&) {
        if (!s.room || !s.extra) return Json();
        // Mended: while edit mode stays on, the cabinet stays shut and its table out, clear of the edit sticks.
        if (home_lib_interface::flags().edit_mode) return Json();
        // Has to come first: check_eating fills the table and seats the pet only when the table is
        // already out.
        bathroom_of(s).reopen_cabinet();
        bathroom_of(s).check_eating();
        return Json();
      };
    };
    return r;
  }();
  return d;
}

}  // namespace home_rooms
