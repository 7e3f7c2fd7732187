#pragma once
// The nail studio: the pet's two front paws hang into the scene over a
// table, and the player treats them in five steps, each with its own tools:
// washing the paws, cleaning the nails, nail care, polish, and glitter with
// stickers. The first three fill the progress bar and must be done before
// the next arrow shows; the finish tick of the last step leads back to the
// reception.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/spa/spa_nail_tools.hpp"
#include "game/spa/spa_room_frame.hpp"

namespace spa_nail {

using platform::display::TouchEvent;

struct TargetPoint {
  float x = 0, y = 0, tolerance = 20;
};
struct TargetEntry {
  std::string paw, nail;  // no nail: the paw itself
  std::vector<TargetPoint> targets;
  bool finished = false;
};
// By tool kind, the entries of one step in their order.
using StepTargets = std::map<std::string, std::vector<TargetEntry>>;
std::map<int, StepTargets> nail_targets();

struct ToolRow {
  std::string idx, creator;
  std::optional<int> id;
  float x;             // a content x, or from the screen's centre
  bool from_centre;
  float y;             // below the top of the visible screen
  std::string touched;  // "tool", "box", "sticks", "stickers", "brush" or "" (none)
  std::string group;    // "tools" or "tools_front"
  float rotation = 0;
};
// The tools of a step, in the order they are made; empty for another step.
const std::vector<ToolRow>& nail_tool_rows(int step);

struct Hit {
  std::shared_ptr<Node> object;  // the paw or the nail
  std::size_t entry = 0;
  int point = 1, action_point = 1;
};

class NailStudio : public spa_rooms::SpaGame {
 public:
  int curr_step = 1;
  std::map<int, StepTargets> targets;
  bool loading_tools = false;
  int tool_cntr = 0;
  std::optional<int> nail_polish_id, glitter_id;
  int use_soap_sent = 0;  // "use_soap" tasks sent

  void progress(const std::string& mode, const Json& value, bool immediate = false);
  double check_progress();
  void check_step();
  void goto_step(const Json& step) override;
  void load_tools(int step, int previous);
  void load_scene();
  void load_character();
  void character_enter();
  void idle_timer(bool on);
  void character_move(std::optional<std::string> idx = std::nullopt, double delay = 0, std::optional<int> mode = std::nullopt);
  void reset_paws();
  bool touch(const ToolPtr& tool, const TouchEvent& e);
  void park_tool(const ToolPtr& tool);
  void finish_particles(float x, float y, std::optional<float> radius = std::nullopt, std::optional<float> rate = std::nullopt);
  // The per-frame checks of glitter landing on the nails and of polish
  // blobs that missed them: run every frame while a kind is watched.
  void watch_glitter(std::optional<int> id);
  void watch_polish(std::optional<int> id);
  void check_glitter();
  void check_polish();
  void on_game_destroy() override;

  NodePtr item(const std::string& key) const;
  ToolPtr tool(const std::string& key) const;
  std::shared_ptr<Paw> paw(const std::string& key) const;
  std::shared_ptr<Nail> nail(const std::string& paw, const std::string& nail) const;
  std::optional<Hit> hit_search(const NailTool& tool) const;
  // What one entry of the current step counts towards the bar, 0 to 1.
  double entry_progress(const std::string& kind, const TargetEntry& e) const;

 private:
  void listen(const ToolPtr& tool);
  ToolPtr hand_out(const ToolPtr& from, const TouchEvent& e);
  void drag_start(const ToolPtr& tool, float x, float y);
  void effects(const ToolPtr& tool, const std::optional<Hit>& hit);
  void turn_sticker(const ToolPtr& sticker, const std::optional<Hit>& hit);
  void release_sticker(const ToolPtr& sticker);
  void fall(const ToolPtr& tool, std::function<void()> landed);
  void attach_check(platform::input::ListenerId& id, void (NailStudio::*check)());
  void detach_check(platform::input::ListenerId& id);
  void kill_particles(const std::string& type, Vec2 at, float radius);
  platform::input::ListenerId glitter_check_ = 0, polish_check_ = 0;
};

std::shared_ptr<NailStudio> new_spa_nails();

}  // namespace spa_nail
