// The pet's speech and dream bubbles, its zzz, the phone-call answer and the
// debug list of its speech texts.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/ui_effects.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace lib_character {

namespace {

using platform::input::bus;
namespace pd = platform::display;
namespace pp = platform::particles;

// Shows one bubble at a time near the pet's head and keeps what is needed to take it down again.
// speak() and dream() both close the bubble on show, have show_bubble() place and build the new
// one, then add their own timers, fades and taps. close_bubble() is the common end: it clears the
// state, then runs the waiting callback. What speak() can say comes from speech_def(). Timers and
// listeners hold weak references, as the pet or the bubble may be gone when they fire.
void speech_debug(const std::string& m) { platform::log::debug("character", m); }

constexpr double kSpeechTime = 4000;     // a bubble's time on screen when its entry gives none
constexpr double kTownSpeechTime = 2000;
constexpr double kPopTime = 350;         // grow-in
// Starts once the bubble's time is up and so comes on top: a 4000 ms bubble is gone after about
// 4250 ms.
constexpr double kFadeTime = 250;        // fade-out at the end of its time
constexpr double kDreamFadeIn = 3000;
// Pet-local distances at spine scale 1; bubble_parent() multiplies them by options.spine_scale.
constexpr float kBubbleBeside = 55, kBubbleAbove = 110;
// Half the 96 x 64 bubble, the dot below it, and its distance from the head.
constexpr float kBubbleHalfWidth = 48, kBubbleHalfHeight = 32, kBubbleTail = 12, kBubbleGap = 4;
constexpr float kZzzBeside = 45, kZzzAbove = 110;

// Flattens the target into the entry itself. An entry without a target has no scene_name, and by
// that speak() tells a plain bubble from one that can be tapped.
Json entry(const std::string& kind, double time = kSpeechTime, const Json& target = nullptr) {
  Json e = {{"kind", kind}, {"time", time}};
  if (target.is_object()) {
    e["scene_name"] = target.value("scene_name", "");
    if (target.contains("scene_params")) e["scene_params"] = target["scene_params"];
    // What the HUD's needs gate is told on the way: go unchecked, or the kind of the offer's texts.
    for (const char* k : {"no_check", "check_type"})
      if (target.contains(k)) e[k] = target[k];
  }
  return e;
}

// The run-long queue of dream kinds.
std::vector<std::string>& dream_queue() {
  // Static, so the pets share one queue: a kind that one of them has dreamt is gone for the others
  // too until dream() refills it.
  static std::vector<std::string> q;
  return q;
}

// Gives the key that completes a "hospital_" id. A record without a name of its own is compared
// whole with the disease table; an empty result leaves speak() at the general "hospital" bubble.
std::string disease_name(const Json& record) {
  if (!record.is_object()) return "";
  if (record.value("name", Json()).is_string()) return record["name"];
  for (auto& [name, def] : lib_stats::diseases_def().items())
    if (def == record) return name;
  return "";
}

// The words of a bubble in the current language ({"text": ...} records, or a
// plain string); none for a hint, which is a picture of what to do (the lamp,
// the blind).
std::string bubble_text(const Json& def) {
  // An empty text makes show_bubble() draw the icon instead.
  if (def.value("kind", "") == "hint") return "";
  return languages::text(def.value("text", ""), "");
}

}  // namespace

Json resolve_speech_params(const Json& params) {
  // A "pos" that is plain text, such as "random", has nothing to draw and goes through unchanged.
  if (!params.is_object() || !params.contains("pos") || !params["pos"].is_object()) return params;
  // The draw is made in a copy, so the caller's list or range stays whole for the next tap and a
  // failed draw can hand back the params as they came.
  Json out = params;
  Json& object = out["pos"]["object"];
  if (object.is_array()) {
    if (object.empty()) return params;
    // The draw counts from 1, hence the - 1: a list of two draws 1 or 2 and takes index 0 or 1.
    object = object[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(object.size())) - 1)];
  } else if (object.is_object()) {
    const Json from = object.value("from", Json()), to = object.value("to", Json());
    if (!from.is_number_integer() || !to.is_number_integer() || from.get<int>() > to.get<int>()) {
      speech_debug("WARNING: a speech target's place range is not from..to: " + object.dump());
      return params;
    }
    // The range is replaced by one name: prefix "sea_" with 3 to 15 gives a text from "sea_3" to
    // "sea_15". Equal ends are allowed and yield that one place.
    object = object.value("prefix", "") + std::to_string(state_env::random_int(from.get<int>(), to.get<int>()));
  }
  return out;
}

const Json& speech_def() {
  // Built on the first call and kept for the run, so the disease table is read at that moment.
  static const Json def = [] {
    Json d = Json::object();
    // Needs and refusals (the game state's reasons).
    for (const char* id : {"eat", "sleep", "toilet", "play", "dirty", "happy", "bored"}) d[id] = entry("needs");
    // A sick pet's bubble leads to the hospital, where it is cured: no potion is asked for first.
    const Json hospital = {{"scene_name", "hospital_reception"}, {"no_check", true}};
    d["hospital"] = entry("needs", kSpeechTime, hospital);
    for (auto& [name, _] : lib_stats::diseases_def().items()) d["hospital_" + name] = entry("needs", kSpeechTime, hospital);
    // Suggestions with a place to go.
    d["friend"] = entry("suggest", kSpeechTime, {{"scene_name", "friend"}});
    d["minigames"] = entry("suggest", kSpeechTime, {{"scene_name", "minigames"}});
    d["challenge"] = entry("suggest", kSpeechTime, {{"scene_name", "daily_challenge"}});
    for (const char* s : {"spa_bath", "spa_dentist", "spa_face", "spa_nails"})
      d[s] = entry("suggest", kSpeechTime, {{"scene_name", "spa_reception"}});  // the spa opens at its reception
    d["hairdresser"] = entry("suggest", kSpeechTime, {{"scene_name", "scene_hairdresser"}});
    // Hints without a target.
    d["hint_light"] = entry("hint");
    d["hint_window"] = entry("hint");
    // Dream offers of a sleeping pet.
    Json back = {{"return_scene", "home_bedroom"}, {"no_check", true}};
    d["dreams_nightmare"] =
        entry("dreams", kSpeechTime, {{"scene_name", "minigame_nightmare"}, {"scene_params", back}, {"no_check", true}});
    d["dreams_sweet_dreams"] = entry(
        "dreams", kSpeechTime, {{"scene_name", "minigame_sweet_dreams"}, {"scene_params", back}, {"no_check", true}});
    // Town places to go to: the map opens turned 5 degrees past the place. An object given as a
    // list, or as a {prefix, from, to} range, is drawn when the bubble is tapped.
    auto town = [&](const char* id, const Json& object) {
      d[id] = entry("fun", kTownSpeechTime,
                    {{"scene_name", "home_zorarerar"}, {"scene_params", {{"pos", {{"object", object}, {"offset", 5}}}}}});
    };
    town("action_disturb_rat", "rat_house");
    town("action_grill", "grill");
    town("action_tnt", "tnt");
    town("action_statue", "statue");
    town("action_garden", "pomsi_garden");
    town("action_bush", Json::array({"pomsi_bush_1", "pomsi_bush_2"}));
    town("action_orchard", Json::array({"pomsi_orchard_1", "pomsi_orchard_2"}));
    town("action_boat", {{"prefix", "sea_"}, {"from", 3}, {"to", 15}});
    town("action_fishing", {{"prefix", "sea_"}, {"from", 3}, {"to", 13}});
    for (const char* id : {"action_day", "action_night"})
      d[id] = entry("fun", kTownSpeechTime, {{"scene_name", "home_zorarerar"}, {"scene_params", {{"pos", "random"}}}});
    // Runs after the entries are in, since it derives text and icon from the id: "friend" gets
    // "speech_friend" and images/ui/speech/friend.png. An entry added below the loop would have
    // neither.
    for (auto& [id, e] : d.items()) {
      e["text"] = "speech_" + id;
      e["icon"] = "images/ui/speech/" + id + ".png";
    }
    // Has to follow the loop, which would overwrite this picture with one named after the id.
    d["action_disturb_rat"]["icon"] = "images/ui/speech/bbl_rat.png";
    return d;
  }();
  return def;
}

// Writes the spot into bx and by in the coordinates of the node the bubble goes into. The return
// value is the speech group alone: null also comes back when the pet's own parent is used, so
// callers choose the node again themselves. With neither, bx and by stay as they were.
NodePtr Character::bubble_parent(float& bx, float& by, float beside, float above) {
  NodePtr group = options.speech_group;
  Node* into = group ? group.get() : parent();
  if (!into) return nullptr;
  // Pet-local x of `beside` lies on the side the pet faces, whatever its scale's sign.
  auto c = local_to_content(beside * options.spine_scale, -above * options.spine_scale);
  auto l = into->content_to_local(c.x, c.y);
  bx = l.x;
  by = l.y;
  return group;
}

// Builds the bubble, inserts it and records it in bubble_ and bubble_id_ without removing one
// already there, so callers run close_bubble() first. Returns null if the pet has no group to show
// it in.
NodePtr Character::show_bubble(const std::string& id, const Json& def) {
  float bx = 0, by = 0;
  NodePtr group = bubble_parent(bx, by, kBubbleBeside, kBubbleAbove);
  Node* into = group ? group.get() : parent();
  if (!into) {
    speech_debug("WARNING: speak " + id + ": the pet is on no group");
    return nullptr;
  }
  // The bubble stands beside the head, never over the face: a pet lying in
  // bed or turned has its head elsewhere from its origin than a standing one.
  if (auto head_image = skeleton ? skeleton->image("head") : nullptr) {
    const auto head = head_image->content_bounds();
    // The overlap is judged in content coordinates, which the head's bounds and the screen limits
    // share; the result is turned back into the group's own below.
    auto c = into->local_to_content(bx, by);
    const auto& m = pd::stage().metrics();
    const float left = m.screenOriginX + kBubbleHalfWidth, right = m.screenOriginX + m.actualContentWidth - kBubbleHalfWidth;
    // The bubble's box reaches 48 to each side, 32 up and 44 down because of the dot. Edges that
    // just touch do not count as covering.
    const bool covers = c.x + kBubbleHalfWidth > head.xMin && c.x - kBubbleHalfWidth < head.xMax &&
                        c.y + kBubbleHalfHeight + kBubbleTail > head.yMin && c.y - kBubbleHalfHeight < head.yMax;
    if (head.width() > 0 && covers) {
      const float after = head.xMax + kBubbleHalfWidth + kBubbleGap, before = head.xMin - kBubbleHalfWidth - kBubbleGap;
      // The side of the head the bubble already leans to is taken if it fits, else the other. With
      // a head from 100 to 160 and the bubble at 140, after is 160 + 48 + 4 = 212 and before is
      // 100 - 48 - 4 = 48; a right limit of 200 sends it to 48.
      const bool to_right = c.x >= (head.xMin + head.xMax) / 2;
      c.x = to_right ? (after <= right ? after : before) : (before >= left ? before : after);
      // y grows downwards, so this lifts a bubble hanging below the middle of the head and leaves
      // a higher one alone.
      c.y = std::min(c.y, (head.yMin + head.yMax) / 2);
    }
    c.y = std::max(c.y, m.screenOriginY + kBubbleHalfHeight);
    auto l = into->content_to_local(c.x, c.y);
    bx = l.x;
    by = l.y;
  }
  auto b = lib_object::new_object();
  b->name = "speech_bubble";
  b->fields["speech_id"] = id;
  b->fields["kind"] = def.value("kind", "");
  auto bg = pd::new_rounded_rect(b.get(), 0, 0, 96, 64, 18);
  bg->name = "speech_back";
  bg->fill = pd::Paint::solid({1, 1, 1, 1});
  bg->strokeWidth = 2;
  bg->strokeColor = {0.35f, 0.3f, 0.45f, 1};
  // The dot sits towards the pet: left of centre when its scale is positive and the bubble stands
  // to its right. It reaches 36 + 6 = 42 below the centre, inside the 44 of the overlap test.
  auto tail = pd::new_circle(b.get(), (xScale < 0 ? 1 : -1) * 30.0f, 36, 6);
  tail->fill = bg->fill;
  const Json& lang = globals().curr_lang;
  const std::string text = bubble_text(def);
  if (!text.empty()) {
    auto t = pd::new_text(b.get(), text, 0, 0, lang.value("font_name", ""), 13);
    t->name = "speech_text";
    t->set_wrap_width(84);
    t->align = "center";
    t->tint = {0.2f, 0.15f, 0.3f, 1};
  } else {
    auto icon = pd::new_image(b.get(), def.value("icon", ""), 40, 40);
    icon->name = "speech_icon";
  }
  b->x = bx;
  b->y = by;
  into->insert(b);
  // bubble_ does not keep the node alive, so a bubble that vanished with its group reads as gone
  // in the lock() checks.
  bubble_ = b;
  bubble_id_ = id;
  // A language chosen while the bubble shows: its words change with the rest.
  std::weak_ptr<Node> wb = b;
  // One listener per pet: that of an earlier bubble goes first. An id of 0 stands for none.
  if (language_listener_) bus().remove(language_listener_);
  language_listener_ = bus().add("language_changed", [wb, def](const Json&) {
    // An icon bubble has no speech_text node, so a language change leaves it as it is.
    auto shown = wb.lock();
    auto t = shown ? std::dynamic_pointer_cast<pd::Text>(shown->find("speech_text")) : nullptr;
    if (t) t->set_text(bubble_text(def));
    return false;
  });
  return b;
}

void Character::close_bubble(bool puff) {
  cancel_timer("speech_hide");
  // Drops a dream tap still waiting out its 10 ms, so its callback does not come after the bubble
  // is closed.
  cancel_timer("dream_tap");
  if (language_listener_) bus().remove(language_listener_);
  language_listener_ = 0;
  auto b = bubble_.lock();
  bubble_.reset();
  bubble_id_.clear();
  // The state is emptied here and the callback runs at the very end, so a callback that calls
  // speak() starts from an empty state and is not run a second time.
  auto cb = std::move(bubble_callback_);
  bubble_callback_ = nullptr;
  if (b) {
    if (puff) {
      auto* into = b->parent();
      const std::string name = emitter_name("E_BUBBLE_PUF");
      // The emitter is made at the first puff and found by its name afterwards.
      auto e = pp::find_emitter(name);
      if (!e) {
        pp::TypeSettings t;
        t.images = {"images/home/home_recycle/cloud1.png", "images/home/home_recycle/cloud2.png"};
        t.imageWidth = 37;
        t.imageHeight = 28;
        t.velocityStart = 50;
        t.velocityVariation = 25;
        t.directionVariation = 360;
        t.alphaStart = 0.6f;
        t.fadeOutSpeed = -1;
        t.fadeOutDelay = 100;
        t.scaleStart = 0.5f;
        t.scaleVariation = 0.5f;
        t.lifeTime = 700;
        // The type takes the emitter's name with the first letter replaced by P.
        const std::string type = "P" + name.substr(1);
        if (!pp::find_type(type)) pp::create_type(type, t);
        e = pp::create_emitter(name);
        if (e) e->attach(type, 10, 0);
        emitters_.push_back(name);
      }
      if (e && into) {
        // Inserted anew at each puff, as the emitter may still sit in the group of an earlier
        // bubble. The bubble is removed further down, so its parent and position can still be
        // read.
        into->insert(e);
        e->x = b->x;
        e->y = b->y;
        e->start(true);
      }
      if (auto* m = sounds::manager()) m->play_sound("bubble_puf");
    }
    if (auto o = std::dynamic_pointer_cast<lib_object::DisplayObject>(b)) o->destroy();
    b->remove_self();
  }
  if (cb) cb();
}

// Says one id, or takes the bubble down when given null. A refusal runs the callback at once and
// leaves the bubble on show alone; otherwise the callback waits in bubble_callback_ until
// close_bubble().
void Character::speak(const Json& id_in, std::function<void()> callback) {
  if (id_in.is_null()) {
    close_bubble(false);
    if (callback) callback();
    return;
  }
  if (!id_in.is_string()) return;
  std::string id = id_in;
  auto refuse = [&](const std::string& why) {
    speech_debug("speak " + id + ": " + why);
    if (callback) callback();
  };
  if (lib_stats::store().friend_mode) return refuse("not on a visit");
  if (walking_ || silent) return refuse("not while walking");
  // The id is narrowed ahead of the repeat test, so that the test compares the id that would
  // really be shown.
  if (id == "hospital") {
    const std::string d = disease_name(lib_stats::health_priority());
    if (!d.empty() && speech_def().contains("hospital_" + d)) id = "hospital_" + d;
  }
  // Every third request for "sleep" turns into one of two dream offers. The count goes up before
  // the repeat test, so a request refused as already said counts too.
  if (id == "sleep" && ++sleep_speeches_ % 3 == 0)
    id = state_env::random_int(1, 2) == 1 ? "dreams_nightmare" : "dreams_sweet_dreams";
  if (id == bubble_id_ && bubble_.lock()) return refuse("already said");
  if (!speech_def().contains(id)) return refuse("no such speech bubble");
  const Json& def = speech_def()[id];
  // Has to come before show_bubble(), which overwrites bubble_ and bubble_id_, and before the new
  // callback is stored, or close_bubble() would run that one.
  close_bubble(false);
  auto b = show_bubble(id, def);
  if (!b) {
    if (callback) callback();
    return;
  }
  bubble_callback_ = std::move(callback);
  // Starts at a tenth of its size and goes to 1.12, 0.95 and 1 in steps of 175, 87.5 and 87.5 ms.
  b->xScale = b->yScale = 0.1f;
  ui_effects::BounceParams pop;
  pop.name = "speech_pop";
  pop.times = {kPopTime * 0.5, kPopTime * 0.25, kPopTime * 0.25};
  pop.scales = {1.12, 0.95, 1};
  ui_effects::bounce(b, pop);
  std::weak_ptr<Node> wb = b;
  if (def.value("scene_name", "") != "") {
    // A bubble with a place to go is a button: the finger on it does not also touch what lies beneath.
    b->add_touch_listener([](const pd::TouchEvent&) { return true; });
    b->add_tap_listener([wb, def](const pd::TouchEvent&) {
      if (wb.expired()) return false;
      Json tapped = {{"scene_name", def["scene_name"]},
                     {"src", "speech"},
                     {"scene_params", resolve_speech_params(def.value("scene_params", Json::object()))}};
      for (const char* k : {"no_check", "check_type"})
        if (def.contains(k)) tapped[k] = def[k];
      bus().dispatch("status_button", tapped);
      return true;
    });
  }
  auto weak = weak_pet();
  // The time counts from the moment of speaking, grow-in included.
  add_timer("speech_hide", def.value("time", kSpeechTime), [weak, wb](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    auto node = wb.lock();
    if (!s || !node) return;
    platform::anim::TransitionParams t;
    t.time = kFadeTime;
    t.props = {{"alpha", 0}};
    t.on_complete = [weak, wb](const auto&) {
      // A new bubble may have replaced the fading one by now. Comparing the two keeps this fade
      // from closing the newcomer and running its callback.
      auto p = weak.lock();
      if (p && p->bubble_.lock() == wb.lock()) p->close_bubble(false);
    };
    s->add_transition("speech_fade", node, t);
  });
}

// Also calls off a dream that has not appeared yet. A bubble on show goes with a puff.
void Character::mute() {
  cancel_timer("dream");
  cancel_transition("speech_fade");
  if (bubble_.lock()) close_bubble(true);
}

// Shows a dream bubble after the delay. Unlike speak() it sets no hide timer, so the dream stays
// until something closes it, and the callback belongs to the tap, not to the close.
void Character::dream(double delay_ms, std::function<void(const Json& event)> callback) {
  auto weak = weak_pet();
  add_timer("dream", std::max(0.0, delay_ms), [weak, callback](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    auto& q = dream_queue();
    // Refilled once it is empty, so a kind comes up once a round, in random order. Sleep is looked
    // at here and not at each dream: a value of 80 makes a round of four with the potion, 95 one
    // of three.
    if (q.empty()) {
      q = {"runner", "nightmare", "sweet_dreams"};
      Json sleep = lib_stats::get_stats_data("sleep");
      if (sleep.is_number() && sleep.get<double>() < 90) q.push_back("sleep_potion");
    }
    const int i = state_env::random_int(1, static_cast<int>(q.size())) - 1;
    const std::string kind = q[static_cast<std::size_t>(i)];
    // Taken out before the bubble is built: a dream that finds no group to show in is used up all
    // the same.
    q.erase(q.begin() + i);
    Json action = kind == "sleep_potion" ? Json{{"call_function", "offer_sleep_potion"}}
                                         : Json{{"minigame_scene", "minigame_" + kind}};
    s->close_bubble(false);
    Json def = {{"kind", "dream"}, {"text", "dream_" + kind}, {"icon", "images/ui/speech/dream_" + kind + ".png"}};
    auto b = s->show_bubble("dream", def);
    if (!b) return;
    b->fields["dreams_name"] = kind;
    b->fields["dreams_action"] = action;
    b->alpha = 0;
    platform::anim::TransitionParams t;
    t.time = kDreamFadeIn;
    t.props = {{"alpha", 1}};
    std::weak_ptr<Node> wb = b;
    t.on_complete = [wb](const auto&) {
      // Opens the dream to taps once it is fully visible.
      if (auto n = wb.lock()) n->fields["ready"] = true;
    };
    s->add_transition("dream_fade", b, t);
    b->add_tap_listener([weak, wb, callback](const pd::TouchEvent&) {
      auto p = weak.lock();
      auto n = wb.lock();
      // A tap during the fade-in is taken but does nothing; false comes back when the bubble
      // itself is gone.
      if (!p || !n || !n->fields.value("ready", false)) return n != nullptr;
      Json ev = {{"target", {{"dreams_name", n->fields["dreams_name"]}, {"dreams_action", n->fields["dreams_action"]}}}};
      // The callback runs from a timer, after the tap handler has returned. ev holds copies, so
      // the node is not needed by then.
      p->add_timer("dream_tap", 10, [callback, ev](platform::anim::TimerEvent&) {
        if (callback) callback(ev);
      });
      return true;
    });
    // Sent when the dream appears, without waiting for a tap.
    if ((kind == "sweet_dreams" || kind == "sleep_potion") && s->is_main)
      bus().dispatch("stats_update", {{"action", "sweet_dreams"}, {"event_id", s->event_id}});
  });
}

void Character::sleep(bool on, double delay_ms, bool keep_particles) {
  const std::string name = emitter_name("E_ZZZ");
  // Comes first in both cases: switching off within the delay also stops a zzz that has yet to
  // start.
  cancel_timer("zzz");
  if (!on) {
    if (auto e = pp::find_emitter(name)) {
      e->stop();
      if (!keep_particles) e->clear();
    }
    return;
  }
  auto weak = weak_pet();
  add_timer("zzz", std::max(0.0, delay_ms), [weak, name](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    float zx = 0, zy = 0;
    NodePtr group = s->bubble_parent(zx, zy, kZzzBeside, kZzzAbove);
    Node* into = group ? group.get() : s->parent();
    if (!into) return;
    auto e = pp::find_emitter(name);
    if (!e) {
      e = s->own_emitter("E_ZZZ", zzz_look(), 1, 1000, true, 60);
      if (!e) return;
    }
    // Placed anew at each start, since the emitter is reused and the pet may have turned or
    // changed group meanwhile.
    into->insert(e);
    e->x = zx;
    e->y = zy;
    e->rotation = s->xScale < 0 ? -20.0f : 20.0f;
    if (!e->is_active()) e->start();
  });
}

void Character::on_phone_call(const Json& event) {
  if (event.value("event_id", lib_stats::default_event_id()) != event_id) return;
  // Whatever the phase of the call, the bubble goes; the pet answers when the call has ended.
  close_bubble(false);
  if (event.value("phase", "") != "ended") return;
  std::string caller = event.value("caller", "");
  if (caller == "store" || caller == "store_clothes" || caller == "store_furniture" || caller == "store_potion") {
    // A store's call is answered with a random suggestion: out of three in spa mode, out of seven
    // otherwise.
    std::vector<std::string> pick = {"minigame", "friend", "daily_challenge"};
    if (!lib_stats::spa_mode())
      for (const char* s : {"spa_bath", "spa_dentist", "spa_face", "spa_nails"}) pick.push_back(s);
    caller = pick[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(pick.size())) - 1)];
  }
  std::string say;
  // Other callers, and the challenge once it is completed, leave say empty: the pet stays silent
  // and its random walk is left as it was.
  if (caller == "friend") say = "friend";
  else if (caller == "minigame") say = "minigames";
  else if (caller.rfind("spa_", 0) == 0) say = caller;
  else if (caller == "daily_challenge" && !lib_daily_challenge::get_challenge().value("is_completed", false))
    say = "challenge";
  if (say.empty()) return;
  speak(say);
  // Called off even if speak() refused, so the pet does not set out on a random walk right after
  // the call.
  random_walk_armed_ = false;
  cancel_timer("random_walk");
}

// Without a flag it toggles. An open list is removed in either case, so showing it again rebuilds
// it for the given kinds; kinds that are not an array list every id.
void Character::toggle_debug_speech_menu(std::optional<bool> flag, const Json& kinds) {
  if (!settings::flag("debug") || !is_main || options.cant_talk) return;
  Node* into = options.speech_group ? options.speech_group.get() : parent();
  NodePtr open = into ? into->find("debug_speech_menu") : nullptr;
  const bool show = flag ? *flag : !open;
  if (open) open->remove_self();
  if (!show || !into) return;
  std::vector<std::string> ids;
  for (auto& [id, e] : speech_def().items()) {
    if (kinds.is_array() && std::find(kinds.begin(), kinds.end(), e.value("kind", "")) == kinds.end()) continue;
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  auto menu = pd::new_container(nullptr, 100, 150);
  menu->name = "debug_speech_menu";
  menu->anchorX = menu->anchorY = 0;
  const auto& m = pd::stage().metrics();
  auto at = into->content_to_local(-m.screenOriginX, 60);
  menu->x = at.x;
  menu->y = at.y;
  auto back = pd::new_rect(menu.get(), 0, 0, 100, 150);
  back->anchorX = back->anchorY = 0;
  back->fill = pd::Paint::solid({0, 0, 0, 0.6f});
  auto weak = weak_pet();
  // Ends up as the height of the content: 30 ids give 2 + 30 * 14 = 422, so the scroll runs from
  // 150 - 422 = -272 to 0. A list shorter than 150 does not move.
  float row = 2;
  for (auto& id : ids) {
    auto t = pd::new_text(menu.get(), id, 4, row, "", 10);
    t->anchorX = t->anchorY = 0;
    t->name = "debug_speech_" + id;
    t->add_tap_listener([weak, id](const pd::TouchEvent&) {
      if (auto s = weak.lock()) s->speak(id);
      return true;
    });
    row += 14;
  }
  // Drag scrolls the rows inside the list; each drag goes on from where the
  // last one left it, so a long list can be scrolled to its end.
  menu->add_touch_listener([menu_w = std::weak_ptr<Node>(menu), row](const pd::TouchEvent& t) {
    auto mn = menu_w.lock();
    if (!mn) return false;
    const float before = mn->fields.value("scroll", 0.0f);
    const float scroll = std::clamp(before + t.y - t.yStart, std::min(0.0f, 150 - row), 0.0f);
    if (t.phase == "moved")
      for (auto& c : mn->children())
        if (c->name.rfind("debug_speech_", 0) == 0) c->y = c->fields.value("row_y", c->y) + scroll;
    // Stored at the end of the drag alone: t.y - t.yStart covers the whole drag, so storing it at
    // each move would add it up again and again.
    if (t.phase == "ended" || t.phase == "cancelled") mn->fields["scroll"] = scroll;
    return true;
  });
  // Keeps each row's rest position, as the drag handler overwrites y and counts its scroll from
  // here.
  for (auto& c : menu->children())
    if (c->name.rfind("debug_speech_", 0) == 0) c->fields["row_y"] = c->y;
  into->insert(menu);
}

}  // namespace lib_character
