/*
 * Runs a memory game in which four pets play a growing sequence and the player taps it back.
 * build() sets the stage and raises the curtain; then add_level_step() plays the sequence by
 * timers and opens the input, and tap() checks each answer. A full answer goes through success()
 * to a longer round; a wrong one costs a heart and replays the same sequence, or closes the
 * curtain when no heart is left. The rounds share `sequence`, `expected`, `input` and `ended`, and
 * delayed steps hold the game weakly, so they do nothing once it is gone.
 */
#include "game/minigames/puzzle/minigame_simon_says.hpp"

#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_simon_says {

namespace display = platform::display;
namespace particles = platform::particles;
using display::NodePtr;
using Json = nlohmann::json;
using minigame_lib_ui::random_int;

// The thresholds are tested from the highest down, so the first match wins: a length of 9 fails
// 11, passes 8 and gives 100. Lengths under 5 give 50.
int points_for_length(int n) {
  return n >= 25 ? 300 : n >= 20 ? 250 : n >= 15 ? 200 : n >= 11 ? 150 : n >= 8 ? 100 : n >= 5 ? 75 : 50;
}

// Start times in ms, summed from the start of the playback. The first step waits kStep too, and a
// pet that repeats the one before it adds kSameStep instead: {2, 2, 3} gives kStep, kStep +
// kSameStep, 2 * kStep + kSameStep. An empty sequence gives an empty list.
std::vector<double> step_times(const std::vector<int>& seq) {
  std::vector<double> out;
  double t = 0;
  for (std::size_t i = 0; i < seq.size(); ++i) {
    t += i > 0 && seq[i] == seq[i - 1] ? kSameStep : kStep;
    out.push_back(t);
  }
  return out;
}

namespace {

constexpr const char* kFolder = "images/minigames/minigame_simon_says/";
std::string img(const std::string& f) { return std::string(kFolder) + f; }

// One pet of the band: its looks, clips, sound and light. `x` counts from the middle of the stage,
// the light's offsets from the pet's feet, and the notes' offsets from the centre of its touch
// area.
struct Member {
  const char* name;
  int skin, eyes;
  float x;
  const char *idle, *play, *wrong, *sound, *light;
  float light_w, light_h, light_dx, light_dy, notes_x, notes_y;
};
// Indexed from 0, while the sequence and the taps number the pets from 1, so callers subtract 1
// before they look here.
constexpr Member kBand[4] = {
    {"bass", 2, 2, -165, "ss_bass1", "ss_bass2", "ss_bass_wrong", "play_bass", "ss_light_bass.png", 127, 315, -2, 7, 17, -8},
    {"vocal", 1, 1, -45, "ss_sing1", "ss_sing2", "ss_sing_wrong", "play_vocal", "ss_light_sing.png", 158, 317, 0, 8, 27, -47},
    {"saxophone", 4, 6, 75, "ss_sax1", "ss_sax2", "ss_sax_wrong", "play_sax", "ss_light_sax.png", 136, 316, 0, 7, -48, -8},
    {"guitar", 3, 3, 182, "ss_guitar1", "ss_guitar2", "ss_guitar_wrong", "play_guitar", "ss_light_guitar.png", 132, 315,
     -4, 6, -20, -12},
};

class SimonGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  // Pet numbers 1 to 4. It only grows, by one for each new round, and is kept over mistakes and a
  // continue.
  std::vector<int> sequence;
  // `expected` is the place, from 1, of the next answer in the sequence. `wrong_index` is the
  // number of the last pet tapped wrongly, 0 before any mistake.
  int expected = 1, hearts = kHearts, score = 0, points = 50, wrong_index = 0, serial = 0;
  // Taps count only while `input` is set and neither `paused` nor `ended` is.
  bool paused = false, input = false, ended = false;
  // An entry stays null when its character could not be made; the code that plays or pauses pets
  // checks for that.
  std::array<lib_character::CharacterPtr, 4> pets{};
  std::array<NodePtr, 4> lights{}, areas{};
  NodePtr curtain, overlay, sign_listen, sign_repeat, text_listen, text_repeat;
  std::shared_ptr<display::Sprite> bulbs;
  float feet_y = 0;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  // shared_from_this() needs a shared_ptr that already owns the game, so build() has to run after
  // make_shared and not from a constructor.
  std::weak_ptr<SimonGame> weak() { return std::static_pointer_cast<SimonGame>(shared_from_this()); }
  // The growing number gives each call a timer name of its own, such as idle_start_1 and
  // idle_start_2.
  std::string next(const char* what) { return std::string(what) + "_" + std::to_string(++serial); }

  // game_start_animation() comes last because it moves the curtain, and its completion changes the
  // signs, texts and overlay made here.
  void build() {
    const auto& m = display::stage().metrics();
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2, bottom = m.contentHeight - m.screenOriginY;
    feet_y = bottom - 38;
    for (const char* l : {"back", "cats", "effects", "interface"}) add_layer(l);
    auto back = (*layers)["back"];
    for (const char* bg : {"ss_bg1.png", "ss_bg2.png"}) {
      auto b = display::new_image(back.get(), img(bg), m.actualContentWidth, 360);
      b->x = cx;
      b->y = cy;
    }
    // The tiles are 285 wide and their centres 285 apart, so the three meet edge to edge and cover
    // 855.
    for (int i = -1; i <= 1; ++i) {
      auto g = display::new_image(back.get(), "images/minigames/recycle/glitter.png", 285, 285);
      g->x = cx + 285.f * i;
      g->y = cy;
    }
    for (int i = 0; i < 2; ++i) {
      auto hl = display::new_image(back.get(), "images/minigames/minigame_trampoline/t_headlight.png", 288, 358);
      // The name has to be set before animate_headlight(), which uses it as the key of the
      // transition.
      hl->name = "headlight_" + std::to_string(i + 1);
      hl->anchorY = 1;
      hl->y = bottom + 1;
      hl->alpha = 0.5f;
      hl->x = cx + (i == 0 ? 100 : -100);
      if (i == 1) hl->xScale = -0.5f;
      // The first light sweeps from 150 left of the centre to 70 past the right edge, the second
      // from the left edge to 150 right of the centre, so their ranges overlap by 300 in the
      // middle.
      const float lo = i == 0 ? cx - 150 : m.screenOriginX, hi = i == 0 ? m.contentWidth - m.screenOriginX + 70 : cx + 150;
      animate_headlight(hl, lo, hi);
    }
    auto sign = display::new_group(back.get());
    sign->name = "ss_sign";
    sign->x = cx;
    sign->y = cy - 35;
    for (float rx : {-52.f, 52.f}) {
      auto rope = display::new_image(sign.get(), img("ss_panel_rope.png"), 5, 119);
      rope->x = rx;
      rope->anchorY = 1;
    }
    // Both sign pictures sit at the same spot and one is visible at a time; overlay_change() swaps
    // them together with their words.
    sign_listen = display::new_image(sign.get(), img("ss_panel_listen.png"), 131, 62);
    sign_listen->name = "ss_panel_listen";
    sign_repeat = display::new_image(sign.get(), img("ss_panel_repeat.png"), 131, 62);
    sign_repeat->name = "ss_panel_repeat";
    sign_repeat->isVisible = false;
    // Kept: our own sign pictures (ss_panel_*.png) carry no words, so the words are language texts beside their icons.
    auto sign_word = [&](const char* key, const char* name) {
      constexpr float kWordsMax = 68;
      auto t = minigame_parts::new_label(sign.get(), minigame_parts::text(key), 20, 1, 16, name);
      t->tint = {0x4a / 255.f, 0x2f / 255.f, 0x45 / 255.f, 1};
      // A long translation is shrunk to fit beside the icon, on both axes to keep its shape: a
      // width of 80 gives a scale of 68 / 80 = 0.85.
      if (const float w = t->width(); w > kWordsMax) t->xScale = t->yScale = kWordsMax / w;
      return t;
    };
    text_listen = sign_word("mng_simon_listen", "ss_text_listen");
    text_repeat = sign_word("mng_simon_repeat", "ss_text_repeat");
    text_repeat->isVisible = false;
    const auto& bulb_frames = sprite_sheets_def::getSimonLightsData();
    // Without the sheet `bulbs` stays null and the sign works without blinking.
    if (auto sheet = display::new_image_sheet(img("lights_lights.png"), bulb_frames.frames,
                                              bulb_frames.sheetContentWidth, bulb_frames.sheetContentHeight)) {
      bulbs = display::new_sprite(sign.get(), sheet, {{"play", {1, 2}, 650, 0}});
      bulbs->name = "ss_bulbs";
      bulbs->pause();
      // A pause holds the blinking and a resume restarts only what it held.
      bulbs->fields["check_paused"] = true;
      (*items)["ss_bulbs"] = bulbs;
    }
    auto floor = display::new_image(back.get(), img("ss_floor.png"), 704, 74);
    floor->anchorY = 1;
    floor->x = cx;
    floor->y = bottom;
    for (int side : {-1, 1}) {
      auto c = display::new_image(back.get(), img("ss_curtain.png"), 250, 314);
      c->x = cx + 225.f * side;
      c->anchorY = 1;
      c->y = bottom - 40;
      if (side > 0) c->xScale = -1;
    }
    // Added after the scenery and before the pets' lights, so it darkens the stage behind them and
    // leaves the lights bright.
    auto dark = display::new_rect(back.get(), cx, cy, m.actualContentWidth, 360);
    dark->fill = display::Paint::solid({0, 0, 0, 1});
    dark->alpha = 0;
    dark->name = "ss_overlay";
    overlay = dark;
    for (int i = 0; i < 4; ++i) {
      auto l = display::new_image(back.get(), img(kBand[i].light), kBand[i].light_w, kBand[i].light_h);
      l->anchorY = 1;
      l->x = cx + kBand[i].x + kBand[i].light_dx;
      l->y = feet_y + kBand[i].light_dy;
      l->alpha = 0;
      l->name = std::string("ss_light_") + kBand[i].name;
      lights[i] = l;
    }
    load_cats();
    auto mic = display::new_image((*layers)["cats"].get(), img("ss_microphone.png"), 75, 78);
    mic->x = cx + kBand[1].x + 64;
    mic->y = feet_y - 33;
    // At y = 0 the group is closed: the full curtain covers the stage and the valance hangs just
    // below the bottom edge. Opening and closing move the group as a whole.
    curtain = display::new_group((*layers)["effects"].get());
    curtain->name = "top_curtains_group";
    auto full = display::new_image(curtain.get(), img("ss_curtain_over2.png"), 704, 365);
    full->x = cx;
    full->anchorY = 1;
    full->y = bottom + 3;
    auto valance = display::new_image(curtain.get(), img("ss_curtain_over1.png"), 704, 174);
    valance->x = cx;
    valance->anchorY = 0;
    valance->y = bottom;
    init_notes_particles();
    game_start_animation(false);
  }

  void load_cats() {
    const auto& m = display::stage().metrics();
    std::weak_ptr<SimonGame> w = weak();
    for (int i = 0; i < 4; ++i) {
      lib_character::Params p = lib_character::stage_params(0.75f, true);
      p.event_id = "cat_" + std::to_string(i + 1);
      p.custom_skin_data = {{"color", kBand[i].skin}, {"eyes_color", kBand[i].eyes}};
      auto pet = lib_character::new_character(p);
      if (pet) {
        pet->x = m.contentWidth / 2 + kBand[i].x;
        pet->y = feet_y;
        if (i >= 2) pet->xScale = -1;
        pet->special_mode = "simon_says";
        pet->set_full_skin();
        pet->set_animation_speed(850);
        (*layers)["cats"]->insert(pet);
        const int k = i;
        // Random delays keep the four pets from idling in step.
        add_timer(next("idle_start"), random_int(300, 1000), [w, k](platform::anim::TimerEvent&) {
          if (auto g = w.lock(); g && g->pets[k]) g->pets[k]->set_char_animation(kBand[k].idle, true, true, true);
        });
      }
      pets[i] = pet;
      // Made even when the pet is null, so a tap can still be answered and tap() can place the
      // notes. The area's lower edge is at the feet, and at 90 wide the areas don't touch, as the
      // closest pets are 107 apart.
      auto area = display::new_rect((*layers)["cats"].get(), m.contentWidth / 2 + kBand[i].x, feet_y - 55, 90, 110);
      area->fill = display::Paint::none();  // draws nothing, takes touches
      area->isHitTestable = true;
      area->name = std::string("ss_cat_") + kBand[i].name;
      area->fields["index"] = i + 1;
      const int number = i + 1;
      area->add_touch_listener([w, number](const display::TouchEvent& e) {
        // Only the start of a touch counts, so one press is one answer; the other phases are taken
        // and ignored.
        if (e.phase == "began")
          if (auto g = w.lock()) g->tap(number);
        return true;
      });
      areas[i] = area;
    }
  }

  void init_notes_particles() {
    // The type is registered by name and outlives a game, so a later game finds it and doesn't
    // create it again. The emitter is made for each game and removed in teardown().
    if (!particles::find_type("NotesParticles")) {
      particles::TypeSettings s;
      s.images = {img("ss_note1.png"), img("ss_note2.png"), img("ss_note3.png"), img("ss_note4.png")};
      s.imageWidth = s.imageHeight = 15;
      s.alphaStart = 0.8f;
      s.fadeInSpeed = 3;
      s.fadeOutSpeed = -3;
      s.fadeOutDelay = 330;
      s.scaleStart = 0.7f;
      s.scaleVariation = 0.3f;
      s.scaleInSpeed = 0.1f;
      s.scaleMax = 1;
      s.additive = true;
      s.wander = true;  // a new random push every 100 ms, of up to 50
      s.wanderInterval = 100;
      s.wanderAmount = 50;
      s.velocityStart = 25;
      s.velocityVariation = 15;
      s.directionVariation = 100;
      s.weight = 0;
      s.emissionShape = particles::Shape::Disc;
      s.emissionRadius = 25;
      s.lifeTime = 1000;
      particles::create_type("NotesParticles", std::move(s));
    }
    if (auto em = particles::create_emitter("NotesEmmiter")) {
      (*layers)["effects"]->insert(em);
      em->attach("NotesParticles", 10, 700);
    }
  }

  // Moves the light to a random x between `lo` and `hi`, then calls itself from the completion, so
  // the sweep goes on until the game is gone.
  void animate_headlight(const NodePtr& hl, float lo, float hi) {
    platform::anim::TransitionParams p;
    p.time = random_int(2000, 4000);
    p.easing = std::string("inOutQuad");
    p.props = {{"x", random_int(static_cast<int>(lo), static_cast<int>(hi))}};
    std::weak_ptr<SimonGame> w = weak();
    p.on_complete = [w, hl, lo, hi](const auto&) {
      if (auto g = w.lock()) g->animate_headlight(hl, lo, hi);
    };
    add_transition(hl->name, hl, p);
  }

  // Serves both the first start and a continue, and expects the closed curtain. `replay` goes on
  // to add_level_step(): false adds a step, true plays the sequence as it stands.
  void game_start_animation(bool replay) {
    const auto& m = display::stage().metrics();
    // The valance's top edge goes 72 above the top of the screen.
    const float bottom = m.contentHeight - m.screenOriginY, top = m.screenOriginY;
    platform::anim::TransitionParams p;
    p.time = 2500;
    p.easing = std::string("inOutQuad");
    // With a content height of 320 and an origin of 0, y goes to -392. The valance's top is then
    // at -72, so the lower 102 of its 174 stay in view, and the full curtain's lower edge is at
    // -69, off the screen.
    p.props = {{"y", (top - 72) - bottom}};
    std::weak_ptr<SimonGame> w = weak();
    p.on_complete = [w, replay](const auto&) {
      auto g = w.lock();
      if (!g) return;
      g->overlay_change(true);
      g->add_level_step(replay);
    };
    add_transition("curtain", curtain, p);
    add_timer("curtain_up", 700, [](platform::anim::TimerEvent&) { minigame_parts::sound("curtain_up"); });
  }

  // True is the listening phase: the stage dims and the bulbs stand still. False is the player's
  // turn: the stage brightens and the bulbs blink.
  void overlay_change(bool listen) {
    // A fade still running would pull the alpha towards the old phase's value.
    cancel_transition("overlay");
    minigame_parts::sound("sign_switch");
    sign_listen->isVisible = listen;
    sign_repeat->isVisible = !listen;
    text_listen->isVisible = listen;
    text_repeat->isVisible = !listen;
    if (bulbs) listen ? bulbs->pause() : bulbs->play();
    platform::anim::TransitionParams p;
    p.time = 750;
    p.easing = std::string("inOutSine");
    p.props = {{"alpha", listen ? 0.4 : 0}};
    add_transition("overlay", overlay, p);
  }

  void lights_animation(int i, bool on) {
    platform::anim::TransitionParams p;
    p.time = 100;
    p.easing = std::string("outQuad");
    p.props = {{"alpha", on ? 1 : 0}};
    // The index in the key lets the lights fade independently, as a tap may light one pet while
    // another is going dark.
    add_transition("light_" + std::to_string(i), lights[i], p);
  }

  void pet_play(int i, const char* clip, bool loop) {
    if (pets[i]) pets[i]->set_char_animation(clip, loop, true, true);
  }

  // A pet plays: its light, its clip and sound; 1000 ms later back to idle.
  void perform(int i, const std::string& timer) {
    lights_animation(i, true);
    pet_play(i, kBand[i].play, false);
    minigame_parts::sound(kBand[i].sound);
    std::weak_ptr<SimonGame> w = weak();
    // The caller picks the timer's name. Playback uses one for each step, so a pet played twice in
    // a row gets two separate ends; taps use one for each pet, which lets tap() cancel it.
    add_timer(timer, kShown, [w, i](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->lights_animation(i, false);
      g->pet_play(i, kBand[i].idle, true);
    });
  }

  void add_level_step(bool replay) {
    input = false;
    // A replay is answered from its beginning, however far the player got before the mistake.
    expected = 1;
    if (!replay) {
      sequence.push_back(random_int(1, 4));
      // The score is 0 only before the first solved round, so the opening step doesn't raise the
      // level and each later one does.
      if (score > 0)
        if (auto* u = ui()) u->increase_game_level();
    }
    const auto times = step_times(sequence);
    std::weak_ptr<SimonGame> w = weak();
    // The whole playback is scheduled at once from the computed times.
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      const int pet = sequence[k] - 1;
      add_timer("playback_" + std::to_string(k), times[k], [w, pet, k](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->perform(pet, "playback_end_" + std::to_string(k));
      });
    }
    // The input opens when the last pet has finished. back() needs a sequence that isn't empty,
    // which holds because the first call is never a replay.
    add_timer("answer", times.back() + kShown, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->input = true;
      g->overlay_change(false);
    });
  }

  void tap(int number) {
    if (paused || !input || ended) return;
    const int i = number - 1;
    // The end of this pet's previous answer would otherwise fire during the new one and cut its
    // light and clip short.
    cancel_timer("answer_light_" + std::to_string(i));
    // With its timer cancelled the light would stay on after a wrong tap, so it is put out here; a
    // right tap lights it again in perform().
    if (lights[i]->alpha > 0) lights_animation(i, false);
    // The index stays in range because success() closes the input after the last answer. For {2,
    // 4}, tapping 2 makes `expected` 2, and tapping 4 makes it 3, which is past the length of 2
    // and ends the round.
    if (sequence[expected - 1] == number) {
      ++expected;
      perform(i, "answer_light_" + std::to_string(i));
      if (auto em = particles::find_emitter("NotesEmmiter")) {
        // The touch area and the emitter are in different layers, so the point goes through
        // content coordinates to the emitter's parent.
        auto c = areas[i]->parent()->local_to_content(areas[i]->x + kBand[i].notes_x, areas[i]->y + kBand[i].notes_y);
        auto l = em->parent()->content_to_local(c.x, c.y);
        em->x = l.x;
        em->y = l.y;
        em->start();
      }
      if (expected > static_cast<int>(sequence.size())) success();
      return;
    }
    if (auto em = particles::find_emitter("NotesEmmiter")) em->stop();
    // Closed at once, before the heart is taken 500 ms later, so quick further taps can't cost
    // more hearts.
    input = false;
    wrong_index = number;
    pet_play(i, kBand[i].wrong, false);
    std::weak_ptr<SimonGame> w = weak();
    add_timer("wrong_idle", 1500, [w, i](platform::anim::TimerEvent&) {
      // After the last heart the pet keeps its wrong pose while the curtain falls;
      // continue_callback() sets it back to idle.
      if (auto g = w.lock(); g && !g->ended) g->pet_play(i, kBand[i].idle, true);
    });
    add_timer("mistake", 500, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // The interface gets the heart count from before the loss, so this call has to come before
      // the decrement.
      if (auto* u = g->ui()) u->decrease_lives(g->hearts);
      minigame_parts::sound("play_fail");
      --g->hearts;
      if (g->hearts > 0) {
        g->add_timer("replay", 850, [w](platform::anim::TimerEvent&) {
          auto g2 = w.lock();
          if (!g2) return;
          g2->overlay_change(true);
          g2->add_level_step(true);
        });
      } else {
        g->closing_curtain();
      }
    });
  }

  // Closes the input at once but pays out 1250 ms later, which leaves the last pet time to finish.
  // Solving lengths 1 to 5 gives four times 50 and then 75, a score of 275.
  void success() {
    input = false;
    const int length = static_cast<int>(sequence.size());
    std::weak_ptr<SimonGame> w = weak();
    add_timer("success", 1250, [w, length](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      minigame_parts::sound("play_applause");
      g->points = points_for_length(length);
      g->score += g->points;
      const auto& m = display::stage().metrics();
      if (auto* u = g->ui())
        u->set_score_text(g->score, Json{{"inc_score", g->points}, {"x", m.contentWidth / 2},
                                         {"y", m.contentHeight / 2 - 15}, {"fade", 125}, {"size", 20}});
      g->add_timer("next_round", 800, [w](platform::anim::TimerEvent&) {
        auto g2 = w.lock();
        if (!g2) return;
        g2->overlay_change(true);
        g2->add_level_step(false);
      });
    });
  }

  // Ends the round after the last heart. `ended` blocks taps and the pending return to idle, and
  // the pause is disabled while the curtain falls.
  void closing_curtain() {
    input = false;
    ended = true;
    if (auto* u = ui()) u->disable_pause(true);
    std::weak_ptr<SimonGame> w = weak();
    // Not the game's own timers: the closing curtain is not held by a pause.
    platform::anim::timers().perform_with_delay(750, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // Brought in front of whatever else is in the effects layer, such as the notes' emitter,
      // before it falls.
      g->curtain->to_front();
      platform::anim::timers().perform_with_delay(200, [](platform::anim::TimerEvent&) {
        minigame_parts::sound("curtain_down");
      });
      platform::anim::TransitionParams p;
      p.time = 1500;
      p.easing = std::string("inQuad");
      p.props = {{"y", 0}};
      p.on_complete = [w](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        if (auto* u = g2->ui()) u->death_controller();
        // The call is a toggle, so calling it on a paused game would set it running again.
        if (!g2->paused) g2->pause_callback();
        // Pausing has just frozen the particles; they are woken while the game itself stays
        // paused.
        particles::wake();
      };
      platform::anim::transitions().to(g->curtain, p);
    });
  }

  void pause_callback() { pause_main_game(); }

  // Flips the state rather than setting it, so callers check `paused` first when they need a given
  // state. The flag changes before the calls that pass it on to the particles, the game and the
  // pets.
  void pause_main_game() {
    paused = !paused;
    paused ? particles::freeze() : particles::wake();
    pause(paused);
    pause_characters(paused);
  }

  void pause_characters(bool on) {
    for (auto& p : pets)
      if (p) p->pause(on);
  }

  void death_callback(const Json& = nullptr) {}

  // Resumes after the curtain has closed, with the score and the sequence kept. A single heart is
  // given, so the next mistake closes the curtain again.
  void continue_callback() {
    ended = false;
    hearts = 1;
    if (auto* u = ui()) u->disable_pause(false);
    if (wrong_index) pet_play(wrong_index - 1, kBand[wrong_index - 1].idle, true);
    // The closing left the game paused, and the opening below runs on the game's own timers and
    // transitions, so the pause is lifted first.
    if (paused) pause_callback();
    game_start_animation(true);
  }

  // The emitter is registered by name outside the game, so it is deleted explicitly when the game
  // is destroyed.
  void teardown() { particles::delete_emitter("NotesEmmiter"); }
};

// Gives null for a null pointer or an object of another kind.
std::shared_ptr<SimonGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<SimonGame>(g); }

}  // namespace

// The scene is set and the teardown hooked on before build(), which already creates the emitter.
// The game keeps a plain pointer to the scene, so the scene must outlive its use of it.
lib_object::ObjectPtr new_simon_says_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<SimonGame>();
  g->name = "minigame_simon_says";
  g->scene = &scene;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<SimonGame&>(o).teardown(); });
  g->build();
  return g;
}

// A copy of the state at the time of the call; later play doesn't change it. An object that isn't
// this game gives a default View.
View view_of(const lib_object::ObjectPtr& game) {
  View v;
  if (auto g = as_game(game)) {
    v.sequence = g->sequence;
    v.expected = g->expected;
    v.hearts = g->hearts;
    v.score = g->score;
    v.input = g->input;
    v.ended = g->ended;
    v.paused = g->paused;
  }
  return v;
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_simon_says", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto obj = as_game(new_simon_says_minigame(scene));
        auto game = minigame_scene_template::game_hooks(obj);
        // No death callback: the game ends its rounds itself.
        game.death_callback = nullptr;
        return game;
      });
}

}  // namespace minigame_simon_says
