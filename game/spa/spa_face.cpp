/*
 * Runs a face treatment in which cream is brushed onto three areas of a head, wiped off with
 * cotton pads and followed by a roller, with fruit on the eyes counted as well. Touches go to
 * touch(), which moves a tool into the drag layer and passes its path to walk(); that matches the
 * working end against target circles and changes the area it meets. Brush, pad and roller meet in
 * the head's current attachment, a cream picture or "0" once wiped, and in curr_progress.
 * check_progress() turns the shares into a percentage and asks for the finish button once. On
 * release the roller and brushes return to their holders, while a pad falls away and is destroyed.
 */
#include "game/spa/spa_face.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace spa_face {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace sk = platform::skeleton;
using spa_common::image;
using spa_common::play;
using spa_common::tween;

namespace {

void debug(const std::string& line) { platform::log::debug("spa_facecare", line); }

// Subtracting the origin moves the edge beyond the content area when the origin is negative: a
// height of 320 with an origin of -15 gives 335.
float bottom_edge() { return pd::stage().metrics().contentHeight - pd::stage().metrics().screenOriginY; }
float right_edge() { return pd::stage().metrics().contentWidth - pd::stage().metrics().screenOriginX; }

// Replaces the first {color} marker, whose length is the 7 below: "f_mask_{color}_1" with "honey"
// becomes "f_mask_honey_1". A pattern without the marker comes back unchanged.
std::string pattern_for(const std::string& pattern, const std::string& color) {
  std::string s = pattern;
  const auto at = s.find("{color}");
  if (at != std::string::npos) s.replace(at, 7, color);
  return s;
}

}  // namespace

// --- tables ---------------------------------------------------------------------------

const std::vector<MaskSlot>& mask_slots() {
  // Each point is an x offset, a y offset and a reach around the slot's picture. mask_2 has four
  // points and the others three, but progress is kept by slot, so the extra point adds no weight.
  static const std::vector<MaskSlot> m = {
      {"mask_1", "f_mask_{color}_1", {{-35, -25, 20}, {-25, 5, 25}, {10, 30, 30}}},
      {"mask_2", "f_mask_{color}_2", {{50, -40, 25}, {50, 0, 35}, {15, 40, 35}, {-30, 45, 30}}},
      {"mask_top", "f_mask_{color}_top", {{-60, 0, 35}, {-10, -15, 45}, {60, -10, 40}}}};
  return m;
}

const std::vector<std::string>& facecare_clips(const std::string& set) {
  static const std::map<std::string, std::vector<std::string>> sets = {
      {"idle", {"idle"}},
      {"close_eyes", {"idle_no_blink"}},
      {"waiting",
       {"waiting1_noscale", "waiting2_noscale", "waiting3_noscale", "waiting4_noscale", "waiting5_noscale",
        "waiting6_noscale"}}};
  // A static empty list, so that an unknown set still yields a reference that stays valid.
  static const std::vector<std::string> none;
  auto it = sets.find(set);
  return it == sets.end() ? none : it->second;
}

std::optional<MaskAttachment> parse_mask_attachment(const std::string& name) {
  // Splits the name at its last underscore: "f_mask_honey_top" gives "honey" and "top", and a
  // colour may contain underscores itself. In "f_mask_1" the last underscore is the prefix's own
  // at index 6, before from = 7, so there is no result.
  const auto at = name.find("f_mask_");
  if (at == std::string::npos) return std::nullopt;
  const auto last = name.rfind('_');
  const auto from = at + 7;
  if (last == std::string::npos || last < from) return std::nullopt;
  return MaskAttachment{name.substr(from, last - from), name.substr(last + 1)};
}

// --- building ---------------------------------------------------------------------------

std::shared_ptr<FaceCare> new_spa_facecare() {
  auto g = std::make_shared<FaceCare>();
  // Comes first because the later steps reach their layers by name.
  g->init_frame("spa_facecare",
                {"background", "tools_back", "decorations", "tools_front", "character", "front", "drop", "drag"},
                false);
  g->progress("show", false, true);
  g->load_scene();
  g->start_ambient();
  g->load_character();
  g->set_animation("idle", true);
  g->set_targets();
  std::weak_ptr<FaceCare> weak = g;
  // Enabling waits for the end of the glide: 500 ms of delay and 750 + 300 + 150 ms of movement,
  // 1700 ms in all.
  g->park_character([weak] {
    if (auto s = weak.lock()) s->enable(true);
  });
  // The scene's one sparkle emitter is made here, silently and far off the
  // screen, before any tool borrows it.
  g->finish_particles(-1000, -1000, true);
  g->start(true);
  return g;
}

// Looks the key up with find, so asking for something absent leaves no empty entry behind. Callers
// have to expect null.
NodePtr FaceCare::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

// Null for an absent key and also for an item that is no FaceTool.
ToolPtr FaceCare::tool(const std::string& key) const { return std::dynamic_pointer_cast<FaceTool>(item(key)); }

std::shared_ptr<FaceMaskLayer> FaceCare::mask_layer(const std::string& slot) const {
  // The text after the last underscore joins slot and layer: "mask_top" leads to "facemask_top",
  // the key the head's picture factory stores the layer under.
  const std::string part = slot.substr(slot.rfind('_') + 1);
  return std::dynamic_pointer_cast<FaceMaskLayer>(item("facemask_" + part));
}

void FaceCare::load_scene() {
  const auto& m = pd::stage().metrics();
  auto layer = [this](const char* k) { return (*layers)[k]; };
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  // Scene and node are both captured weakly. The listener is stored on the node, so a strong
  // reference to that node would keep it alive through itself.
  auto listen = [weak](const NodePtr& n) {
    std::weak_ptr<Node> wn = n;
    n->add_touch_listener([weak, wn](const TouchEvent& e) {
      auto s = weak.lock();
      auto t = wn.lock();
      return s && t && s->touch(t, e);
    });
  };
  auto bg = image(layer("background").get(), std::string(kDir) + "bg_bg.png", 704, 360);
  bg->x = m.contentWidth / 2;
  bg->y = m.contentHeight / 2;
  (*items)["bg"] = bg;
  auto chair = image(layer("character").get(), "images/spa/dentist_scene/chair.png", 275, 286);
  chair->xScale = -1;
  chair->x = 400;
  chair->y = 270;
  (*items)["chair"] = chair;
  auto tulips = image(layer("decorations").get(), std::string(kDir) + "tulips.png", 120, 395);
  tulips->x = -42;
  tulips->y = 220;
  (*items)["tulips"] = tulips;
  auto plate = new_fruit_plate({.x = 112, .y = 85, .group = layer("tools_back").get()});
  (*items)["fruit_plate"] = plate;
  listen((*plate->items)["touch"]);
  spa_items::ToolCupParams cp;
  cp.def_name = "facecare";
  cp.x = 42;
  cp.y = 184;
  cp.group = layer("tools_back");
  auto cup = spa_items::new_tool_cup(cp);
  if (cup) (*items)["tool_cup"] = cup;
  auto roller = new_facecare_roller({.x = 42, .y = 167, .group = layer("tools_back").get(), .particles_group = layer("drop")});
  (*items)["roller"] = roller;
  if (cup) cup->park(roller, true);
  const struct {
    const char* color;
    float x, y;
    const char* layer;
  } jars[] = {{"chocholate", 168, 176, "tools_back"}, {"white", 107, 204, "tools_back"}, {"honey", 38, 244, "tools_back"},
              {"green", 136, 255, "tools_back"},     {"red", 43, 317, "tools_front"}};
  for (const auto& j : jars) {
    // The pads are made just before the red jar, the only one in the front layer, so they enter
    // that layer ahead of the jar and its brush.
    if (std::string(j.color) == "red") {
      auto stack = new_cotton_pad_stack({.x = 113, .y = 274, .group = layer("tools_front").get()});
      (*items)["cotton_pads"] = stack;
      listen(stack);
    }
    const MaskDef* def = mask_def(j.color);
    spa_items::ToolCupParams jp;
    jp.def = jar_def(*def);
    jp.x = j.x;
    jp.y = j.y;
    jp.group = layer(j.layer);
    auto jar = spa_items::new_tool_cup(jp);
    const std::string jar_key = std::string("mask_") + j.color;
    auto brush = new_mask_brush({.x = j.x, .y = j.y, .group = layer(j.layer).get(), .particles_group = layer("drop"), .def_name = j.color});
    // The way back for the brush: park_tool looks the jar up under this key, so it must equal the
    // one the jar is stored under below.
    brush->fields["cup_idx"] = jar_key;
    (*items)["brush_" + std::string(j.color)] = brush;
    listen(brush);
    if (jar) {
      jar->name = jar_key;
      (*items)[jar_key] = jar;
      jar->park(brush, true);
    }
  }
  listen(roller);
  ShelfParams sp;
  sp.x = m.contentWidth / 2;
  sp.y = 340;
  sp.group = layer("front").get();
  sp.on_fruit_touch = [weak](const TouchEvent& e, const NodePtr& f) {
    auto s = weak.lock();
    return s && s->on_fruit_touch(e, f);
  };
  (*items)["shelf"] = new_fruit_shelf(sp);
  // Each item learns its own key, so code that holds only the node can still find or destroy it
  // through items. This covers what exists now; the head, the mask layers and the pads, which come
  // later, set their own idx.
  for (auto& [key, n] : *items) n->fields["idx"] = key;
  open_shelf(false, true);
}

void FaceCare::load_character() {
  auto p = spa_items::closeup_head_params(367, pd::stage().metrics().screenOriginY == 0 ? 287 : 302);
  auto fur = std::make_shared<std::vector<std::string>>(
      spa_items::setup_effect_attachments(spa_items::own_fur_color()));
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  // A mask picture of a known colour gets no node of its own. It is added to the layer of its
  // area, which is made on the first request and reused while it exists, and that layer is
  // returned: "f_mask_honey_1" and "f_mask_red_1" both end up in "facemask_1". If the scene is
  // gone, the name is treated as a plain picture.
  p.create_image = [weak, fur](sk::Skeleton& skel, const sk::Attachment& a) -> NodePtr {
    auto s = weak.lock();
    if (auto mask = s ? parse_mask_attachment(a.name) : std::nullopt) {
      if (mask_def(mask->color)) {
        const std::string key = "facemask_" + mask->part;
        auto layer = std::dynamic_pointer_cast<FaceMaskLayer>(s->item(key));
        if (!layer) {
          layer = new_face_mask_layer();
          layer->name = key;
          layer->fields["idx"] = key;
          (*s->items)[key] = layer;
        }
        layer->add_facemask(a.name, a.width, a.height, mask->color);
        return layer;
      }
      // Mended: a mask of a colour no jar holds would ask a wiping pad for a dirt picture that does not exist; it is drawn plain.
      debug("the mask attachment " + a.name + " names no cream colour; it is drawn as a plain picture");
    }
    auto img = pd::new_image(nullptr, std::string(kHeadDir) + a.name + ".png", a.width, a.height);
    // Scripts find the pictures by their attachment, and an empty one or a
    // pupil (whose picture depends on the eye colour) by its slot.
    img->name = a.name;
    // The slot is found by comparing addresses, since only the slot knows which attachment object
    // it shows.
    for (const auto& sl : skel.slots)
      if (sl.attachment.get() == &a && (sl.attachmentName == "0" || sl.data->name.rfind("d_pupil", 0) == 0)) img->name = sl.data->name;
    if (spa_items::attachment_effects_on()) spa_items::set_attachment_effect(img, a.name, skel, *fur);
    // Mended: this head draws its pupils over its lids, so shut eyes would show them; they hide while the eyes are shut.
    return spa_items::hide_pupils_under_shut_eyes(img, a.name, skel);
  };
  character = lib_object_spine::new_spine_object(p);
  character->name = "character";
  (*layers)["character"]->insert(character);
  // On failure the character pointer stays set, so the methods that pose or query the head test
  // its skeleton or state as well.
  if (!character->create()) {
    debug("the head cannot be built; the tools work on nothing");
    return;
  }
  (*items)["character"] = character;
  character->fields["idx"] = "character";
  if (character->state_data) {
    character->state_data->setMix("idle", "idle_no_blink", 0.4f);
    character->state_data->setMix("idle_no_blink", "idle", 0.4f);
  }
  character->xScale = -1;  // facing left, towards the tools
  character->on_spine_event = [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_spine(e);
  };
  // Mended: the clip mixing out still poses its own eyes for its 0.4 s; shut eyes stay shut over it.
  character->before_updateWorldTransform = [weak] {
    auto s = weak.lock();
    if (s && s->eyes_closed() && s->attachment_of("eyes") != "d_eyes5") s->character->skeleton->setAttachment("eyes", "d_eyes5");
  };
  // These checks only log. A slot missing from the head would otherwise show up merely as a tool
  // without effect, because walk() passes over a slot that has no picture.
  if (auto* skel = character->skeleton.get()) {
    for (const auto& e : eye_fruit_slots())
      for (const char* slot : {e.slot, e.fruit_slot})
        if (!skel->findSlot(slot)) debug(std::string("the head has no slot ") + slot + "; fruit on that eye cannot be laid");
    for (const auto& ms : mask_slots())
      if (!skel->findSlot(ms.slot)) debug(std::string("the head has no slot ") + ms.slot + "; that area cannot be treated");
  }
}

void FaceCare::park_character(std::function<void()> callback) {
  auto l = (*layers)["character"];
  // The whole layer starts 400 units beyond the right edge, so chair and head come in together. It
  // overshoots to -10, swings back to 5 and rests at 0. The callback belongs to the last swing and
  // does not run if the scene goes away before that.
  l->x = right_edge() + 400;
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  add_timer("park_character", 500, [weak, l, callback](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    play("spa_character_chair");
    s->add_transition("park_character", l, tween(750, {{"x", -10}}, "outSine", [weak, l, callback] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        s2->add_transition("park_character", l, tween(300, {{"x", 5}}, "inOutSine", [weak, l, callback] {
                                             auto s3 = weak.lock();
                                             if (!s3) return;
                                             s3->add_transition("park_character", l, tween(150, {{"x", 0}}, "inOutSine", callback));
                                           }));
                      }));
  });
}

void FaceCare::set_targets() {
  // Cleared first, so a repeated call starts over instead of adding up. The table gives ten points
  // in three slots. Each slot needs 3, one for brush, cotton and roller each, and each fruit slot
  // needs 1: with two fruit slots that makes 3 * 3 + 2 = 11.
  targets.clear();
  curr_progress.clear();
  fruit_progress.clear();
  needed_progress = 0;
  for (const auto& ms : mask_slots()) {
    for (const auto& pt : ms.points) targets.push_back({ms.slot, ms.attachment, pt[0], pt[1], pt[2]});
    curr_progress[ms.slot] = {};
    needed_progress += 3;
  }
  for (const auto& e : eye_fruit_slots()) {
    fruit_progress[e.fruit_slot] = 0;
    needed_progress += 1;
  }
}

void FaceCare::start(bool on) {
  if (character) character->start(on);
}

void FaceCare::enable(bool flag) {
  // The fruit plate keeps an enabled state of its own, so the change has to be passed on to it.
  SpaGame::enable(flag);
  if (auto pl = std::dynamic_pointer_cast<FruitPlate>(item("fruit_plate"))) pl->enable(flag);
}

// --- progress ------------------------------------------------------------------------------

void FaceCare::progress(const std::string& mode, const Json& value, bool instant, std::optional<double> delay) {
  auto ui = interface();
  // With no interface or no bar the whole request is dropped. A "set" whose value is not a number
  // is ignored as well.
  auto bar = ui ? std::dynamic_pointer_cast<spa_items::ProgressBar>(ui->progress_bar) : nullptr;
  if (!bar) return;
  if (mode == "set") {
    if (value.is_number()) bar->set_progress(value.get<double>(), instant);
    return;
  }
  if (mode != "show") return;
  // Holds only for a JSON true; a number such as 1 compares unequal and means hide.
  const bool show = value == true;
  // A pending show or hide gives way; the bar it would have hidden is still
  // up, so a show then needs no pop-in.
  const bool cancelled = timers && timers->count("hide_progress");
  cancel_timer("hide_progress");
  // A delayed request only starts a timer, which calls this method again without a delay. The
  // value is captured as a plain bool, so the caller's Json need not outlive the call.
  if (delay && *delay > 0) {
    std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
    add_timer("hide_progress", *delay, [weak, show, instant](platform::anim::TimerEvent&) {
      if (auto s = weak.lock()) s->progress("show", show, instant);
    });
    return;
  }
  bar->show(show, instant || (cancelled && show));
}

double FaceCare::percent() const {
  // With 11 needed, three fully creamed areas and nothing else give 3 / 11 * 100, about 27.3. If
  // nothing is needed the answer is 100, which avoids a division by zero.
  double sum = 0;
  for (const auto& [slot, p] : curr_progress) sum += p.brush + p.cotton + p.roller;
  for (const auto& [slot, v] : fruit_progress) sum += v;
  return needed_progress == 0 ? 100 : sum / needed_progress * 100;
}

double FaceCare::check_progress(bool animated) {
  const double pct = percent();
  progress("set", pct, !animated);
  // The shares are sums of fractions, the roller's built from steps of 0.01, so rounding can leave
  // a complete treatment a hair under 100; 99.99 absorbs that. The finished flag keeps later moves
  // from asking for the button again.
  if (!finished && pct >= 99.99) {
    finished = true;
    ++finish_asks;
    if (auto ui = interface()) ui->show_finish_button(true);
  }
  return pct;
}

// --- the head ------------------------------------------------------------------------------

void FaceCare::set_animation(const std::string& set, bool loop) {
  const auto& names = facecare_clips(set);
  if (names.empty() || !character || !character->state) return;
  // The random number counts from 1, hence the - 1 for the index. If the chosen clip already plays
  // on track 0 nothing happens, so repeated calls do not restart it.
  const std::string pick = names[static_cast<std::size_t>(state_env::random_int(1, static_cast<int>(names.size())) - 1)];
  auto cur = character->state->getCurrent(0);
  if (cur && cur->name() == pick) return;
  character->setAnimationByName(0, pick, loop);
}

void FaceCare::on_spine(const Json& e) {
  // Makes idle and the waiting clips alternate. After the second idle loop there is a 50 in 100
  // chance of a waiting clip, and from the third on one is always asked for; it is started without
  // looping and hands back to idle. The shut-eyes clip is in neither group, so these switches
  // leave it running.
  if (e.value("phase", "") != "onComplete" || e.value("loopCount", 0) <= 0 || !character || !character->state) return;
  auto cur = character->state->getCurrent(e.value("trackIndex", 0));
  const std::string clip = cur ? cur->name() : e.value("name", "");
  const int loops = e.value("loopCount", 0);
  const auto& waiting = facecare_clips("waiting");
  if (clip == "idle") {
    if ((loops == 2 && state_env::random_int(1, 100) <= 50) || loops >= 3) set_animation("waiting", false);
  } else if (std::find(waiting.begin(), waiting.end(), clip) != waiting.end()) {
    set_animation("idle", true);
  }
}

// An empty answer means no head, no such slot or nothing shown. "0" is something else: an
// attachment of that name, which walk() reads as a wiped area.
std::string FaceCare::attachment_of(const std::string& slot) const {
  if (!character || !character->skeleton) return "";
  const sk::Slot* s = character->skeleton->findSlot(slot);
  return s && s->attachment ? s->attachmentName : "";
}

void FaceCare::set_attachment(const std::string& slot, const std::string& attachment) {
  if (!character || !character->skeleton) return;
  // The mask slots' factory answers with the slot's layer and one more
  // picture on each request, so their images are never kept.
  if (slot.rfind("mask_", 0) == 0) character->skeleton->forget_images(slot);
  character->add_attachment(slot, attachment);
}

std::optional<Vec2> FaceCare::slot_point(const std::string& slot) const {
  // There is no point to give until the slot has a picture in the display tree. The picture's x
  // and y are in its parent's space, so the parent converts them.
  if (!character || !character->skeleton) return std::nullopt;
  auto img = character->skeleton->image(slot);
  if (!img || !img->parent()) return std::nullopt;
  return img->parent()->local_to_content(img->x, img->y);
}

bool FaceCare::face_fruit_applied() const {
  for (const char* s : {"fruit_left", "fruit_right"}) {
    // An empty slot and one showing "0" both count as bare.
    const std::string a = attachment_of(s);
    if (!a.empty() && a != "0") return true;
  }
  return false;
}

// The state is kept in the character's fields, so it is false while there is no head.
bool FaceCare::eyes_closed() const { return character && character->fields.value("eyes_closed", false); }

void FaceCare::close_eyes(bool close, std::optional<double> delay) {
  // A pending opening is dropped on every call. Without this, a tool picked up within the short
  // delay after a release would see the old timer open the eyes during the work.
  cancel_timer("open_eyes");
  if (!character || !character->skeleton) return;
  if (close) {
    if (eyes_closed()) return;
    set_animation("close_eyes", true);
    character->add_attachment("eyes", "d_eyes5");
    character->fields["eyes_closed"] = true;
    return;
  }
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  // The conditions are tested when the delay has passed and not when opening is asked for, so
  // fruit laid on an eye in the meantime keeps both shut.
  auto open = [weak] {
    auto s = weak.lock();
    if (!s || !s->eyes_closed() || s->face_fruit_applied()) return;
    s->set_animation("idle", true);
    s->character->fields["eyes_closed"] = false;
  };
  if (!delay || *delay <= 0) {
    open();
    return;
  }
  add_timer("open_eyes", *delay, [open](platform::anim::TimerEvent&) { open(); });
}

void FaceCare::finish_particles(float x, float y, bool silent) {
  auto drop = (*layers)["drop"];
  // One emitter serves the whole scene, so it is stopped and given its new place before the second
  // call fires it once.
  lp::sparkle_particles({.stop = true, .x = x, .y = y, .group = drop, .particles_group = drop, .emission_rate = 5,
                         .properties = {{"lifeTime", 2500}}});
  lp::sparkle_particles({.play = true, .one_shot = true});
  if (!silent) play("spa_finish_particles");
}

// --- tools -----------------------------------------------------------------------------------

void FaceCare::hand_out_pad(const TouchEvent& e) {
  auto stack = std::dynamic_pointer_cast<CottonStack>(item("cotton_pads"));
  auto drag = (*layers)["drag"];
  // The stack itself is not dragged; a new pad is made where its top pad lies, or under the finger
  // if that place is unknown. The counter gives each pad its own key, so one can still be falling
  // while the next is in hand.
  const Vec2 at = stack ? stack->top_pad().value_or(Vec2{e.x, e.y}) : Vec2{e.x, e.y};
  const auto l = drag->content_to_local(at.x, at.y);
  const std::string key = "cotton_pad_" + std::to_string(++cotton_cntr);
  auto pad = new_facecare_cotton_pad({.x = l.x, .y = l.y, .group = drag.get(), .def_name = key});
  pad->fields["idx"] = key;
  (*items)[key] = pad;
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  std::weak_ptr<Node> wp = pad;
  pad->add_touch_listener([weak, wp](const TouchEvent& ev) {
    auto s = weak.lock();
    auto p = wp.lock();
    return s && p && s->touch(p, ev);
  });
  if (stack) stack->bounce();
  // The finger is already down and no second "began" will come, so this one is passed on to the
  // new pad, which gains the focus by it. It comes last, when the pad has its key, its place in
  // items and its listener.
  touch(pad, e);
}

bool FaceCare::touch(const NodePtr& target, const TouchEvent& e) {
  // A refusal happens only here and on the next line, for a disabled scene or a tool still on its
  // way home; every other path reports the touch as handled.
  if (!enabled) return false;
  if (target->fields.value("is_parking", false)) return false;
  const std::string kind = target->fields.value("tool_kind", "");
  if (e.phase == "began") {
    if (kind == "cotton") {
      hand_out_pad(e);
      return true;
    }
    if (kind == "fruit_plate") {
      auto plate = std::dynamic_pointer_cast<FruitPlate>(item("fruit_plate"));
      if (!plate) return true;
      // The first touch only opens the plate. Once it is open, each further touch switches the
      // shelf between open and shut.
      if (!plate->opened) {
        plate->open(nullptr);
        return true;
      }
      plate->bounce_fruit();
      auto shelf = std::dynamic_pointer_cast<FruitShelf>(item("shelf"));
      open_shelf(!(shelf && shelf->opened));
      return true;
    }
  }
  auto tl = std::dynamic_pointer_cast<FaceTool>(target);
  if (!tl) return true;
  auto drag = (*layers)["drag"];
  if (e.phase == "began") {
    platform::input::set_focus(tl, e.id);
    // Marks that this tool was really picked up: moves and releases without the mark are accepted
    // but do nothing.
    tl->fields["focus"] = true;
    // Moves are ignored until grab has run, because the offsets they need are worked out there.
    tl->can_drag = false;
    std::weak_ptr<FaceTool> wt = tl;
    std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
    const float fx = e.x, fy = e.y;
    // Changes parent without a visible jump: the position is read in content units before the
    // insertion and converted back after it. The offset is taken from the first touch, so a tool
    // at x = 100 touched at 112 keeps 12, and with the finger at 150 it goes to 138.
    auto grab = [weak, wt, fx, fy] {
      auto s = weak.lock();
      auto t = wt.lock();
      if (!s || !t) return;
      auto d = (*s->layers)["drag"];
      const auto c = t->parent() ? t->parent()->local_to_content(t->x, t->y) : Vec2{t->x, t->y};
      d->insert(t);
      const auto l = d->content_to_local(c.x, c.y);
      t->x = l.x;
      t->y = l.y;
      const auto f = d->content_to_local(fx, fy);
      t->offset_x = f.x - t->x;
      t->offset_y = f.y - t->y;
      t->can_drag = true;
    };
    open_shelf(false);
    // A new pad lies in the drag layer already and has no holder to leave, so it follows the
    // finger from the first move. It gets an empty callback below, which keeps grab from running
    // twice; the other tools run it from their lift.
    if (kind == "cotton_pad") grab();
    tl->on_pick_up(e.x, e.y, kind == "cotton_pad" ? std::function<void()>() : std::function<void()>(grab));
    close_eyes(true);
    play(tl->pick_up_sound_id.empty() ? "spa_tools_pickup" : tl->pick_up_sound_id);
    progress("show", true);
    return true;
  }
  if (e.phase == "moved") {
    if (!tl->fields.value("focus", false) || !tl->can_drag) return true;
    // Both positions are taken in content units around the move, since the roller needs its path
    // and not just where it ended.
    const Vec2 before = tl->parent()->local_to_content(tl->x, tl->y);
    const auto l = drag->content_to_local(e.x, e.y);
    tl->x = l.x - tl->offset_x;
    tl->y = l.y - tl->offset_y;
    const Vec2 after = tl->parent()->local_to_content(tl->x, tl->y);
    if (character && character->skeleton && tl->items->count("action_point")) {
      if (walk(tl, before, after)) tl->on_cleaning(true);
      check_progress();
    }
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    if (!tl->fields.value("focus", false)) return true;
    platform::input::set_focus(nullptr, e.id);
    tl->fields["focus"] = false;
    // The eyes open 200 to 500 ms after release, drawn from four values, which leaves time to take
    // the next tool while they are still shut.
    static const double kOpen[] = {200, 300, 400, 500};
    close_eyes(false, kOpen[state_env::random_int(1, 4) - 1]);
    // Ended before parking, because parking a pad starts the fall that leads to its destruction.
    tl->on_cleaning(false);
    park_tool(tl);
    progress("show", false);
  }
  return true;
}

bool FaceCare::walk(const ToolPtr& tl, Vec2 before, Vec2 after) {
  // Serves at most one target in a call, the first one found within reach. A true answer makes
  // touch() tell the tool that it is cleaning; false covers both nothing in reach and work that
  // this method has carried out itself.
  const Vec2 ap = tl->action_point();
  const std::string kind = tl->tool_kind;
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty list is skipped. set_targets adds mask_top last, so it wins where circles of different
  // areas overlap.
  for (std::size_t k = targets.size(); k-- > 0;) {
    const MaskTarget& t = targets[k];
    auto img = character->skeleton->image(t.slot);
    if (!img || !img->parent()) continue;
    const std::string shown = attachment_of(t.slot);
    if (shown.empty()) continue;
    const Vec2 c = img->parent()->local_to_content(img->x, img->y);
    // The offsets are added after the conversion to content space, so the mirrored head does not
    // flip them.
    const float d = std::hypot(ap.x - (c.x + t.x_offset), ap.y - (c.y + t.y_offset));
    // The roller reaches further than the other tools: a tolerance of 30 becomes 39.
    const float reach = kind == "roller" ? 1.3f * t.tolerance : t.tolerance;
    if (d > reach) continue;
    auto& part = curr_progress[t.slot];
    if (kind == "brush") {
      auto brush = std::static_pointer_cast<MaskBrush>(tl);
      const std::string wanted = pattern_for(t.attachment, brush->color);
      // A different colour first swaps the attachment and paints nothing. Painting starts with a
      // later move, when the slot shows a picture of that colour.
      if (shown != wanted) {
        set_attachment(t.slot, wanted);
        return false;
      }
      auto layer = std::dynamic_pointer_cast<FaceMaskLayer>(img);
      if (!layer) return false;
      if (layer->finished) return true;
      layer->apply_mask();
      if (d <= 0.8f * t.tolerance) brush->facemask_particles((*layers)["drop"]);
      // The brush share only rises, so wiping an area or starting it again in another colour takes
      // no progress back. The particles above need the inner 80 per cent of the circle, 24 units
      // at a tolerance of 30, while the cream goes on throughout it.
      if (part.brush < 1 && layer->check_progress() > part.brush) part.brush = layer->check_progress();
      return false;
    }
    if (kind == "cotton_pad") {
      auto pad = std::static_pointer_cast<CottonPad>(tl);
      // The pad remembers the slots it emptied itself. Over those it goes on reporting that it
      // cleans, while another pad on the same bare area does not.
      if (shown == "0") return pad->finished.count(t.slot) > 0;
      auto layer = std::dynamic_pointer_cast<FaceMaskLayer>(img);
      if (!layer) return false;
      const bool empty = layer->clean_mask();
      // Wiping counts only once the area has been fully creamed. With 0.3 of the cream left the
      // share is 0.7, and the maximum keeps the best value reached.
      if (part.brush >= 1 && part.cotton < 1) part.cotton = std::max(part.cotton, 1 - layer->check_progress());
      pad->apply_dirt(layer->color);
      if (empty) {
        // The slot is switched to "0" before the layer goes, which also drops the images kept for
        // it, so the skeleton is not left with a removed picture. That "0" admits the roller, and
        // fresh cream later gets a new layer.
        pad->finished.insert(t.slot);
        set_attachment(t.slot, "0");
        layer->remove_self();
        destroy_item(layer->fields.value("idx", ""));
      } else {
        pad->play_sound(true, "spa_cotton_pad" + std::to_string(state_env::random_int(1, 5)));
      }
      return false;
    }
    if (kind == "roller") {
      if (shown == "0") {
        std::static_pointer_cast<FaceRoller>(tl)->on_roll(before, after);
        // Each move within reach adds 0.01, so an area takes about a hundred of them. Over
        // remaining cream the roller earns nothing, and the cotton stack bounces instead.
        if (part.roller < 1) part.roller = std::min(1.0, part.roller + 0.01);
        return true;
      }
      if (auto stack = std::dynamic_pointer_cast<CottonStack>(item("cotton_pads"))) stack->bounce(true);
      return false;
    }
    return false;
  }
  return false;
}

void FaceCare::park_tool(const ToolPtr& tl) {
  // Raised first, so that touch() refuses the tool from here on. Where there is no cup or jar to
  // take it back, the flag is lowered again at once, or the tool could not be picked up any more.
  tl->set_parking(true);
  tl->can_drag = false;
  tl->on_park();
  if (tl->tool_kind == "roller") {
    if (auto cup = std::dynamic_pointer_cast<spa_items::ToolCup>(item("tool_cup"))) cup->park(tl);
    else tl->set_parking(false);
    return;
  }
  if (tl->tool_kind == "brush") {
    if (auto jar = std::dynamic_pointer_cast<spa_items::ToolCup>(item(tl->fields.value("cup_idx", "")))) jar->park(tl);
    else tl->set_parking(false);
    return;
  }
  // A pad drops off the screen; the sparkles it borrowed stay in the scene.
  lp::sparkle_particles({.stop = true, .group = (*layers)["drop"]});
  play("spa_drop_to_floor");
  const std::string key = tl->fields.value("idx", "");
  auto* parent = tl->parent();
  // The pad's own height is added to the bottom edge so that it ends below the visible area, and
  // the sum is converted because y is in the parent's space.
  const float end = parent ? parent->content_to_local(0, bottom_edge() + tl->height()).y : tl->y;
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  // Named after the pad's key, so that several falling pads do not replace each other's
  // transition.
  add_transition(key, tl, tween(250, {{"y", end}}, "inSine", [weak, key] {
                   if (auto s = weak.lock()) s->destroy_item(key);
                 }));
}

// --- tear-down ---------------------------------------------------------------------------------

void FaceCare::on_game_destroy() {
  start(false);
  // Tools only borrow this emitter and parking a pad merely stops it, so the scene removes it
  // here.
  lp::sparkle_particles({.destroy = true});
  // The roller and the brushes sit in the cup and the jars, the mask layers
  // in the head's picture group: each goes as an item of its own.
  for (const char* k : {"roller", "brush_chocholate", "brush_white", "brush_honey", "brush_green", "brush_red",
                        "facemask_1", "facemask_2", "facemask_top"})
    if (auto n = item(k)) insert(n);
}

}  // namespace spa_face
