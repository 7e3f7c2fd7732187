#pragma once
// The pet: a skeleton object that plays the clip lists the game state sends
// it ("update_character"), loads each clip by name on first use, relays clip
// events, dresses itself from the character data, answers touches (hit boxes
// head, body and tail; lifting, carrying and dropping), walks, follows a
// target with its eyes, speaks and dreams in bubbles, shows its particles
// and the overhead effects of special foods, and takes the fur and hair
// tints. Also the pet's
// tables: clip ids, sequences and hair colours.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object_spine.hpp"

namespace platform::particles {
class Emitter;
struct TypeSettings;
}  // namespace platform::particles

namespace lib_character {

using Json = nlohmann::json;
namespace sk = platform::skeleton;
using platform::display::Node;
using platform::display::NodePtr;

// --- tables ---------------------------------------------------------------

// Clip id N (from 1) -> {id, note, name}.
const Json& def_animations();
// Sequence name -> variants.
const Json& def_sequences();
// Hair colours by id from 1: {image, shine, shadow[, gradient {from, to}][, disabled]};
// the gradient colours follow when the constant `hair_gradients_enabled` is on.
const Json& def_hair_colors();
// Hands the sequence and clip tables to the game state.
void install_animation_tables();
// Speech bubbles by id: {kind, text (key of the language texts), icon, time
// (ms on screen)[, scene_name, scene_params]}.
const Json& speech_def();
// A bubble's scene parameters with a `pos` object that is a list of places or
// a {prefix, from, to} range drawn to one place name; others unchanged.
Json resolve_speech_params(const Json& params);
// Overhead effects of special foods by kind: {time (ms), images, rate, ...}.
const Json& food_effects_def();

// --- tints ------------------------------------------------------------------

// Hue shift of 360 x hue degrees; without a hue the stored `hue_slider_value`;
// nothing when there is none.
void tint_fur(Node& image, std::optional<double> hue = std::nullopt);
// Colours a hair picture with one part ("image", "shine", "shadow") of hair
// colour `color_id` (the stored `hair_color_id` when missing). A numeric
// `part` is taken as the colour id, with the part "image". An id without an
// entry changes nothing. With `blend` the colour runs on from the previous
// hair colour over the frames counted in hair_t_<part>.
void tint_hair(Node& image, const Json& part = "image", const Json& color_id = nullptr, bool blend = false);
// The hair part a skeleton attachment shows ("image", "shine", "shadow"), or
// "" for a picture that is no hair (the elastics, bands and clips included).
std::string hair_part(const std::string& attachment_name);
// Two-colour vertical gradient from the records' `color` (black when missing);
// missing records are the stored `eyelashes_col_1` and `eyelashes_col_2`.
void tint_eyelashes(Node& image, const Json& first = nullptr, const Json& second = nullptr, double offset = 0.1);
// Frame counters of the hair-colour blend (clearing one restarts it).
extern int hair_t_image, hair_t_shine, hair_t_shadow;
inline constexpr int kHairBlendFrames = 30;

// --- the pet object --------------------------------------------------------------

struct Params {
  std::string event_id;  // "" : the player's pet (the main id unless one is on screen already)
  float spine_scale = 1;
  std::string animation_file;
  bool char_touch = true, char_flip = true, follow_eyes = true;
  std::function<Json()> pickup_callback;  // on lift and drop; the drop answer may be {drop_y, drop_callback}
  NodePtr speech_group;
  bool is_dirty = false;
  bool no_autoplay = false;
  Json custom_skin_data;  // {color, eyes_color, clothes, hat, phone, ...}: none of the player's clothes
  Json custom_clothes;    // {clothes, hat, shoes, doc_mask, doc_gloves, keep_always_on, always_on_categories}
  Json prevent_on_categories_def = Json::array();
  Json exclude_skins = Json::array();
  bool cant_talk = false, cant_walk = false;
  bool force_no_follow_eyes = false, force_no_events = false, force_no_touch = false;
  bool force_no_shadow = false, force_no_update = false, skip_off_screen_check = false, no_dbg_info = false;
};

// A pet on a minigame's stage, moved by the game alone: it neither walks,
// talks, turns nor takes touches, follows no eyes, plays nothing by itself and
// sends no events; its shadow is drawn only when `shadow` is true.
inline Params stage_params(float spine_scale, bool shadow = false) {
  Params p;
  p.spine_scale = spine_scale;
  p.follow_eyes = p.char_flip = p.char_touch = false;
  p.no_autoplay = p.cant_talk = p.cant_walk = true;
  p.force_no_follow_eyes = p.force_no_events = p.force_no_touch = true;
  p.force_no_shadow = !shadow;
  return p;
}

class Character;
using CharacterPtr = std::shared_ptr<Character>;

class Character : public lib_object_spine::SpineObject {
 public:
  Character(Params params, lib_object_spine::Params spine);

  Params options;
  std::string event_id;
  bool is_main = false;  // the player's pet: game actions, sickness check and marks
  std::string current_state = "floor";
  float original_x = 0, original_y = 0;
  Json coords_mouth = {{"x", 0}, {"y", 0}};
  Json mouth_point;
  bool mouth_opened = false, dont_want_it = false, force_eat_table_state = false;
  std::string special_mode;
  bool is_dirty = false;
  Json sick_index, cured_index;
  std::string curr_action, curr_sequence;
  bool fix_camera = false, center_camera = false, freeze_camera = false;
  bool can_drop = true, can_drop_on_sofa = false, can_random_walk = true;
  std::optional<float> char_flip_base, char_flip_offset;
  bool silent = false, wardrobe_mode = false, block_tint_fur = false, spine_paused = false;
  std::optional<double> blush_alpha;
  std::vector<std::string> extra_skins;
  Json skin_data;  // the look: character-data keys and ids
  std::vector<std::string> apply_effect_to_attachments;  // fur pictures that take the hue
  Json ringtone_id = 1;
  std::optional<int> events_sound_channel;
  double events_sound_volume = 1;
  double pitch = 1;
  // With the setting `allow_pitch`, the voice channel `events_sound_channel` plays at `p` from now on (its sound
  // playing now included), and so do the clip sounds this character plays there.
  void set_pitch(double p);

  sk::Skeleton* char_skeleton() const { return skeleton.get(); }
  sk::AnimationState* char_state() const { return state.get(); }

  // Hooks set by owners.
  std::function<bool(const Json& touch)> touch_override;
  // Where else a touch may begin on the pet than its bone boxes: a seat that
  // shows only part of it lets what is drawn there take the touch.
  std::function<bool(float x, float y)> grip;
  std::function<Json()> get_random_walk_borders;
  std::function<void()> on_turn;
  std::function<void()> new_position_callback;
  std::function<NodePtr(const sk::Attachment&)> on_before_createImage;

  // Playing.
  void set_animation_sequence(const Json& payload);
  void set_animation_speed(double divisor = 1000);
  void pause(bool flag) override;
  void stop_runtime();
  void start_runtime();
  // The pet's clip loader (one list per pet): a miss empties a list of 3 or
  // more, then reads the clip module; false when there is no such module.
  bool load_clip(const std::string& name);

  // Looks.
  void refresh_skin_data();
  void set_full_skin(const Json& override_skins = nullptr);
  const std::vector<std::string>& skin_names() const { return skin_names_; }
  // The hair colour id the hair is drawn in: the one an override of
  // set_full_skin brought ("hair_color"), else the saved `hair_color_id`.
  Json shown_hair_color() const;

  // Touch and facing.
  bool touch_on_spine(float x, float y, bool head_only = false) const;
  bool touch_on_mouth(float x, float y) const;
  bool touch(const Json& event);
  // A pet held where it is without being carried (the finger let it go before the carry began) lands as a
  // carried pet does; nothing while it is carried.
  void let_go();
  void set_char_touch(bool on);
  void set_char_flip(bool flag, std::optional<float> x_scale = std::nullopt);
  void set_char_shadow(const std::string& what, bool visible);
  void set_move_limits(float min_x, float max_x);
  NodePtr shadow;

  // Eyes.
  void set_follow_eyes(bool on);
  void set_eyes_target(const NodePtr& target);
  void reset_eyes();
  bool follows_eyes() const { return follow_eyes_; }
  NodePtr eyes_target() const { return eyes_target_.lock(); }

  // Walking: 65 points a second along the floor.
  void walk_to(std::optional<float> x, bool no_clamp = false, bool no_idle = false, bool forced = false,
               std::function<void()> on_complete = {}, std::function<void()> on_cancel = {});
  bool walking() const { return walking_; }
  // Set by an owner that moves the world under the pet instead (the town):
  // while it is on, a walk clip repeats as in a walk of the pet's own.
  bool walk_held = false;
  // An action holds the pet's clip: the world walks it, it is carried or it
  // sits in the boat.
  // The idle picker's land idles then wait for the hold to end.
  bool pose_held() const;

  // Random walks: once armed by a sequence, after 15 to 30 s the pet walks
  // to a point at least 50 px away on the side with more room.
  void random_walk();
  bool random_walk_armed() const { return random_walk_armed_; }

  // Speech. `speak` shows the bubble of `id` (null closes it); the callback
  // runs once the bubble has faded. `mute` closes it with a dust puff.
  void speak(const Json& id, std::function<void()> callback = {});
  void mute();
  // After delay_ms a dream bubble replaces the speech bubble; a tap on it
  // calls back 10 ms later with {target {dreams_name, dreams_action}}.
  void dream(double delay_ms, std::function<void(const Json& event)> callback = {});
  void sleep(bool on, double delay_ms = 0, bool keep_particles = false);
  // Debug list of the speech texts (setting `debug` on, the player's pet
  // only): shown, hidden, or toggled without a flag.
  void toggle_debug_speech_menu(std::optional<bool> flag = std::nullopt, const Json& kinds = nullptr);
  NodePtr speech_bubble() const { return bubble_.lock(); }
  const std::string& speech_id() const { return bubble_id_; }

  // Particles of the pet. Emitters are named per pet: the player's pet uses
  // the plain names ("E_HEARTS"), another pet appends "_" + its id.
  void play_any_particles(const std::string& name, std::optional<float> px = std::nullopt,
                          std::optional<float> py = std::nullopt, const NodePtr& parent = nullptr);
  void clear_particles(const std::string& emitter);
  // False (and a debug line) for a kind without an effect.
  bool play_food_effect(const std::string& kind);
  void stop_food_effect();
  std::string emitter_name(const std::string& base) const;
  static std::string type_name(const std::string& emitter);  // "E_X" -> "P_X"
  // The pet's emitter `base`, made on first use with one particle type.
  std::shared_ptr<platform::particles::Emitter> own_emitter(const std::string& base,
                                                            const platform::particles::TypeSettings& type, float rate,
                                                            double duration, bool loop = false, float direction = 0);

  // Plays one clip on track 0; in wardrobe mode an unforced clip waits for "idle1".
  void set_char_animation(const std::string& clip, bool loop = false, bool to_setup = false, bool forced = false,
                          const std::string& mode = "");

  // How a clip event sounds: the sound set, and where it plays (keep: any
  // free channel, nothing stopped). Nothing when the event makes no sound.
  struct EventSound {
    std::string set;
    bool keep = false;
    std::optional<int> channel;
    double volume = 1;
  };
  std::optional<EventSound> event_sound(const sk::Event& event) const;
  // One clip event as playback passes it: relayed as a global event outside a
  // visit, then played.
  void on_clip_event(int track, const sk::Event& event);

  // Sickness check ("create" when built; "eat" with counting after a meal).
  void check_get_sick(const std::string& reason, bool count = false);
  void clean_dirt(bool instant);

  void destroy() override;

 private:
  friend CharacterPtr new_character(Params params);
  std::vector<std::string> skin_names_;
  Json tried_hair_color_;  // null: the saved colour
  bool touch_on_ = true, flip_on_ = true, follow_eyes_ = false;
  float move_min_ = -1e9f, move_max_ = 1e9f;
  std::weak_ptr<Node> eyes_target_;
  std::optional<std::pair<float, float>> eye_point_;  // pet-local point the eyes look at
  bool walking_ = false;
  std::function<void()> walk_cancel_;
  bool runtime_on_ = false;
  platform::input::ListenerId update_listener_ = 0, system_listener_ = 0, particles_listener_ = 0;
  std::vector<Json> pending_;  // "update_character" waiting for the 0 ms timer
  bool random_walk_armed_ = false, random_walk_ready_ = false;
  std::weak_ptr<Node> bubble_;
  std::string bubble_id_;
  std::function<void()> bubble_callback_;
  int sleep_speeches_ = 0;
  platform::input::ListenerId phone_listener_ = 0, stage_touch_listener_ = 0, language_listener_ = 0;
  std::vector<std::string> emitters_;  // full names of the emitters this pet made
  std::weak_ptr<Node> food_marker_;
  std::string food_emitter_;
  void close_bubble(bool puff);
  NodePtr bubble_parent(float& bx, float& by, float beside, float above);
  NodePtr show_bubble(const std::string& id, const Json& def);
  void on_phone_call(const Json& event);
  void on_start_particles(const Json& event);
  void on_stage_touch(const platform::display::TouchEvent& t);
  void drop_emitters();
  Json touch_start_;
  // Drops a land-idle request (and hands back its callbacks) while a pose is held.
  bool refuse_land_idle(const Json& request);
  bool carried_ = false;
  bool falling_ = false;  // a drop's fall is running
  void setup();
  void listen(bool on);
  void on_update_character(const Json& event);
  void on_entry_end(int track);
  void move_eyes();
  void drop();
  std::weak_ptr<Character> weak_pet();
};

// Builds the pet; null (and a debug line) when its skeleton cannot be read.
CharacterPtr new_character(Params params = {});
// A screen about to build the player's pet anew while the screen being left
// still shows its own: that one gives up the player's id, so the next pet
// made takes it.
void release_main_pet();

// The sleep letters' and the hearts' particle looks, shared with the room presets.
platform::particles::TypeSettings zzz_look();
platform::particles::TypeSettings heart_look();

}  // namespace lib_character
