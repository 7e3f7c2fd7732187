#pragma once
// The skeleton object: a display object showing one skeleton-animated figure
// over the platform's skeletal runtime. Clips load lazily by name from a
// clip folder, at most three held per skeleton data (a clip dropped while a
// track still plays it stays alive for that track); the figure updates once
// per frame while started and skips the update while off screen.
//
// In "sequences" mode the figure is driven by actions raised on a global
// event instead of clip names: an events table maps the action to a named
// sequence, a sequences table gives its variants of clip ids, and an
// animations table names the clips.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace lib_object_spine {

using Json = nlohmann::json;
namespace sk = platform::skeleton;

class SpineObject;
using SpinePtr = std::shared_ptr<SpineObject>;

// Clips a skeleton data holds before loading one more drops the oldest.
inline constexpr std::size_t kMaxLoadedClips = 3;

struct Params {
  std::string json_filename;      // resource file, or with use_spine_table a module written with "/"
  bool use_spine_table = false;
  Json spine_data;                // with use_spine_table: the skeleton record itself (before json_filename)
  float spine_scale = 0.25f;
  std::string images_dir;
  sk::ImageFactory create_image;  // replaces the default image creation
  std::string animations_dir, animations_prefix;
  bool use_spine_table_for_anim = false;
  Json skin;                      // a name, a list of names, or null
  float x = 0, y = 0;
  platform::display::NodePtr group;  // the object inserts itself here during create
  // Sets fields and hooks on the object during create, before the first frame.
  std::function<void(SpineObject&)> properties;
  bool spine_debug = false;
  bool skip_off_screen_check = false;
  double spine_speed = 1000;  // ms of frame time per second of animation time
  bool play_event_sounds = false;
  double initital_frame_refresh_delay = 0;  // 0: at once; > 0: after that; < 0: at the first update
  bool autocreate = false, autostart = false;
  std::string animation_mode = "manual";  // or "sequences"
  // "sequences" mode.
  std::string animations_event_name, animations_filename, sequences_filename, events_filename;
  Json events_def = Json::object();
};

struct AnimationData {
  std::string anim_name;
  double duration = 0, time = 0;  // seconds
};

// The end callback of a sequence: (current_state, idx).
using AnimCallback = std::function<void(const std::string& current_state, const Json& idx)>;

struct SequenceRequest {
  std::string name;
  Json id;  // variant position from 1; anything else picks at random
  std::optional<std::string> next_sequence;
  bool next_is_action = false;
  Json next_id;
  std::function<void()> add_callback;
  bool is_loop = false;
  Json forced_sequences;  // a list of variants in place of the table's
  std::optional<double> animation_start_time;
};

struct SequenceRecord {
  std::vector<std::string> sequence;  // clip names
  bool must_finish = false;
  std::function<void()> event_callback;
  std::string next_sequence;
  AnimCallback anim_callback;  // empty for looping requests
  std::string anim_name;
  bool to_setup = false, is_loop = false;
  std::optional<double> animation_start_time;
};

// Callbacks that travel with an animation event (the event itself is JSON).
struct EventCallbacks {
  std::function<void()> add_anim_callback;
  AnimCallback anim_callback;
  std::function<void(const Json&)> callback;
};
// Raises the animation event `name` with its callbacks.
void dispatch_animation_event(const std::string& name, Json event, EventCallbacks callbacks = {});
// A debug line of the module (tag "SPINE_OBJECT"), printed only when the setting `debug` was on
// when the module made its first figure.
void debug_line(const std::string& message);

class SpineObject : public lib_object::DisplayObject {
 public:
  explicit SpineObject(Params params);

  Params params;
  std::string animation_mode;
  std::shared_ptr<sk::Skeleton> skeleton;
  std::shared_ptr<sk::AnimationState> state;
  sk::AnimationStateDataPtr state_data;
  std::string skin_name;
  float orig_x = 0, orig_y = 0;
  bool debug_mode = false;
  std::string object_name;
  std::string current_state;
  Json idx;
  // "sequences" mode.
  bool must_finish_animation = false, loading_animation = false;
  int idle_count = 0;
  Json animations_table, sequences_table, events_table;

  // Hooks.
  std::function<void(const Json& event)> on_spine_event;
  std::function<bool()> play_spine_event_sound_condition;
  std::function<void()> before_updateWorldTransform;
  std::function<void(const Json& event)> on_enterFrame;
  // Kept: the fishbowl's fish and the rat pause with the room's updates through it.
  // While it answers true every frame is skipped whole; the next frame after
  // the pause advances nothing, so the figure takes up where it stopped.
  std::function<bool()> skip_frame;
  std::function<void()> on_create;
  std::function<void(bool on)> on_start;
  std::function<void()> on_set_skin;
  AnimCallback on_must_finish_animation;

  // False (and a debug line) when the skeleton data cannot be read; the
  // object then stays without a figure.
  bool create();
  void start(bool on);
  void enterFrame(const Json& event);
  void refresh_frame();
  void refresh_skin(std::optional<double> time_ms = std::nullopt);
  void set_offscreen_check(std::optional<bool> on = std::nullopt);
  bool offscreen_check() const { return offscreen_check_; }
  // True when the figure's bounds lie wholly outside the visible screen.
  bool wholly_off_screen() const;
  void setAnimationByName(int track, const std::string& name, bool loop);
  void addAnimationByName(int track, const std::string& name, bool loop, float delay = 0);
  void setToSetupPose();
  std::optional<AnimationData> get_animation_data(int track = 0) const;
  void set_animation_timescale(double scale = 1, std::optional<int> track = std::nullopt);
  sk::SkinPtr attach_skin(const Json& name, sk::SkinPtr target = nullptr);
  void set_skin(const Json& skin);
  void add_skin(const std::string& name);
  void remove_skin(const std::string& name);
  void add_attachment(const std::string& slot, const std::string& attachment);
  void remove_attachment(const std::string& skin, const std::string& attachment);
  void display_event(const Json& record, const std::string& key, double delay = 0, const std::string& suffix = "",
                     std::optional<float> x = std::nullopt);
  // Loads a clip into the skeleton data, dropping the oldest of three.
  bool load_animation(const std::string& name);

  // "sequences" mode.
  void load_sequences();
  void start_animation_listener(bool on);
  std::optional<SequenceRecord> find_animation(const SequenceRequest& request);
  void run_sequence(const SequenceRecord& record);
  void set_animation_sequence(const SequenceRecord& record);
  void on_sequence_end(int track);
  // The animation-event listener.
  void on_animation_event(const Json& event, const EventCallbacks& callbacks);

 private:
  std::optional<double> clock_;  // animation time of the last update, seconds
  bool offscreen_check_ = true;
  platform::input::ListenerId frame_listener_ = 0, animation_listener_ = 0;
  void update(double time_ms, bool check_offscreen, const Json& event);
  void spine_event(const char* phase, int track, const Json& extra = Json::object());
  // Mended: the data's own skins serve every figure of that data and every later set_skin, so marks go to a copy.
  // The current skin, copied first when it is the data's own.
  sk::SkinPtr own_current_skin();
  std::weak_ptr<SpineObject> weak_self();
};

SpinePtr new_spine_object(Params params = {});

// play_event_sound of the sound manager (name, keep); empty: no sound.
extern std::function<void(const std::string& name)> play_event_sound;
// Dice of the sequences mode: a whole number from lo to hi (tests replace it).
extern std::function<int(int lo, int hi)> random_int;

}  // namespace lib_object_spine
