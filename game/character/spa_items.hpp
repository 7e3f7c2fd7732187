#pragma once
// Helpers the spa and the hospital scenes share.
//
// The stateless half: the place outfits the walking pet wears (towels in the
// spa, a gown in the hospital), the skin list of the close-up head, and the
// per-image hooks that give a close-up skeleton's pictures the pet's fur
// tint, its eyelash colours and a controllable eye-bag opacity. Everything
// here reads the player's own pet, so a friend visit changes nothing.
//
// The display half: the tool cup the treatments put hand tools back into,
// the switchable candle, and the treatment progress bar.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/display/lib_object_spine.hpp"
#include "platform/anim/animatable.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace lib_character {
class Character;
}

namespace spa_items {

using Json = nlohmann::json;
using platform::display::NodePtr;

// --- Outfits and close-up skins ------------------------------------------

// The towel outfit record for `custom_clothes` {clothes, hat, shoes,
// keep_always_on, always_on_categories}, matched to the towel items the pet
// already wears. With kind "dentist": the list of the outfit's two close-up
// skin names [robe skin, turban skin] instead.
Json get_spa_clothes(const std::string& kind = "");
// The walking pet of a spa room in its towel outfit: it takes touches and
// turns, stays clean, does not talk, wears no blush or earrings and speaks
// into `speech_group`. It becomes the player's pet, so the game's actions
// reach it: the pets of the screen being left, still on the stage while the
// room is built, give up the player's id first. Null when it cannot be built.
std::shared_ptr<lib_character::Character> new_towel_pet(const NodePtr& speech_group,
                                                        std::function<Json()> pickup_callback);
// A new hospital gown record on every call (callers add fields to it).
Json get_hospital_clothes();
// The close-up head's skins: fur, pupils, "c_no_tint", eyelashes (when the
// pet has any), then the towel robe and turban skins. `kind` is ignored.
std::vector<std::string> get_character_skin(const std::string& kind = "dentist");
// The 32 attachment names of the close-up skeleton that take the fur tint,
// for fur colour id `color`; empty when attachment effects are off or no
// whole-number id is given.
std::vector<std::string> setup_effect_attachments(const Json& color);
// The player's own fur colour id: the chosen `color`, the first fur while
// none was ever chosen (a new game's record has none).
int own_fur_color();

// Where an eye-bag hook finds its opacities: asked again on every pose
// update, so the owner may replace the record at any time. The record is
// any animatable with the numbers "current_eyebags_alpha_left" and
// "current_eyebags_alpha_right"; a number not set (or no record) leaves the
// opacity the skeleton gave the image.
using EyebagOptions = std::function<std::shared_ptr<platform::anim::Animatable>()>;

// Gives a freshly made attachment image its per-frame hook and returns the
// image. `fur_attachments` is the skeleton object's
// apply_effect_to_attachments. The first matching rule decides: a name in
// that list takes the fur tint; a name containing "eyelashes/eyelashes" the
// eyelash gradient; a name containing "eyebags" the opacity of `options`
// ("_l": left, else "_r": right); anything else no hook. Nothing is
// installed when attachment effects are off or the image or name is missing.
NodePtr set_attachment_effect(const NodePtr& image, const std::string& attachment_name,
                              platform::skeleton::Skeleton& skeleton, const std::vector<std::string>& fur_attachments,
                              EyebagOptions options = nullptr);

// Whether the tuning switch for attachment effects is on.
bool attachment_effects_on();

// The close-up draws its pupils over its eyes, so shut eyes ("d_eyes5" in
// the slot "eyes": a blink, or eyes the game closes) would show them on the
// lids: a pupil picture ("pupils...") gets a hook that hides it meanwhile.
// Any other picture is returned untouched.
NodePtr hide_pupils_under_shut_eyes(const NodePtr& image, const std::string& attachment_name,
                                    platform::skeleton::Skeleton& skeleton);

// The close-up head's skeleton object at (x, y): its data and pictures, the
// skin list, its clips' sounds; not created (the caller adds its image
// factory and creates it).
lib_object_spine::Params closeup_head_params(float x, float y);

// --- Tool cup --------------------------------------------------------------

struct ToolCupParams {
  std::string def_name;  // "dentist" or "facecare"
  Json def;              // an own definition of the same shape; wins
  float x = 0, y = 0;
  NodePtr group;
};

// Park spot of a tool relative to the cup's origin.
struct ParkSpot {
  float x = 0, y = 0, rotation = 0;
  std::string layer = "middle_back";
};

class ToolCup : public lib_object::DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  // Puts the tool at its park spot, at once or with the drop animation. The
  // tool's fields read: park_coords {x, y, r, layer}, tool_kind,
  // park_sound_id; is_parking is cleared once it has landed.
  void park(const std::shared_ptr<lib_object::DisplayObject>& tool, bool instant = false);
  static ParkSpot spot_for(const platform::display::Node& tool);
};

// The cup definitions by name; null for an unknown name.
const Json* tool_cup_def(const std::string& name);
// Null (and a debug line) when neither a known name nor a definition is given.
std::shared_ptr<ToolCup> new_tool_cup(const ToolCupParams& params);

// --- Candle ----------------------------------------------------------------

struct CandleParams {
  std::string id = "reception";  // "reception", "bath_1" or "bath_2"
  float x = 0, y = 0;
  NodePtr group;
  std::function<void()> callback;  // after every switch by touch
  NodePtr lightness_group;         // where the flame is drawn, when given
};

class Candle : public lib_object::DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  bool is_on = true, enabled = true;
  CandleParams params;
  float light_y = 0, smoke_y = 0;

  void enable(bool flag);
  void glow(bool on, bool silent = false);
  bool touch(const platform::display::TouchEvent& event);
  NodePtr light() const;
};

// Null (and a debug line) for an unknown id.
std::shared_ptr<Candle> new_candle(CandleParams params);

// --- Progress bar ----------------------------------------------------------

struct ProgressBarParams {
  float x = 0, y = 0;
  NodePtr group;
  float scale = 1;
};

class ProgressBar : public lib_object::DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  // Percent, clamped to 0.1..100; animated at 500 ms per full sweep.
  void set_progress(double percent, bool instant = false);
  void show(bool visible, bool instant = false);
  // The fill's current horizontal scale (0.001 .. 1).
  double fill_scale() const;
};

std::shared_ptr<ProgressBar> new_progress_bar(const ProgressBarParams& params = {});

}  // namespace spa_items
