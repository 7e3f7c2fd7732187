#pragma once
// The frame of the four spa rooms: one scene shape that builds the room's
// game object, hides the HUD, runs the needs at the spa's rates and leads
// back only to the reception; and the rooms' own small interface (home
// button, finish tick, progress bar).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "game/services/launch_links.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace spa_rooms {

using Json = nlohmann::json;
using platform::display::NodePtr;

struct RoomInfo {
  const char* scene;
  const char* spa_room;  // the analytics value
  const char* icon;      // the finished dialog's picture; "" without a finish tick
  const char* ambient;
  bool finish, progress, nails;
};
// Null for a name that is not a spa room.
const RoomInfo* room_info(const std::string& scene);

class SpaGame;

// A press-once button of the interface.
struct PressButton {
  platform::widget::PushButtonPtr button;
  bool is_pressed = false;
};

class SpaInterface : public lib_object::DisplayObject {
 public:
  std::string scene;
  std::weak_ptr<SpaGame> game;
  PressButton exit_button, finish_button;
  platform::widget::PushButtonPtr next_button, prev_button;  // the nail studio's step arrows
  NodePtr progress_bar;  // made by the spa's shared items
  bool enabled = true;
  bool leaving = false;  // a dialog's answer has sent the player to the reception
  void enable(bool on);
  void show_finish_button(bool show);
  void show_next_button(bool show);
  // The buttons' release actions (the back key runs the home button's).
  void home_release();
  void finish_release();
  void arrow_release(const std::string& step);
};
std::shared_ptr<SpaInterface> new_spa_interface(const std::string& scene, const std::shared_ptr<SpaGame>& game);

// What every spa room's game object offers the frame.
class SpaGame : public lib_object::DisplayObject {
 public:
  std::string scene;
  bool enabled = false;
  std::optional<int> ambient_channel;
  std::shared_ptr<SpaInterface> interface() const;
  // Enables the tools and every item that can be enabled, the interface too.
  virtual void enable(bool on);
  // The room's own clean-up, before the display object's.
  virtual void on_game_destroy() {}
  // A room in steps answers "next", "prev" or a step number.
  virtual void goto_step(const Json&) {}
  // Builds the layers up to "interface", the interface and, unless a room
  // starts it itself once its items stand, the ambient loop.
  void init_frame(const std::string& scene_name, const std::vector<std::string>& layers, bool ambient = true);
  // The room's ambient loop, unless it already runs.
  void start_ambient();
};

using GameFactory = std::function<std::shared_ptr<SpaGame>()>;

class SpaRoomScene : public platform::scene::Scene, public launch_links::HasGameHandle {
 public:
  SpaRoomScene(std::string scene, GameFactory factory);
  std::shared_ptr<SpaGame> game;
  // The room's game object; null before create and after destroy.
  launch_links::GameHandle* get_game_handle() override { return game ? &handle_ : nullptr; }
  bool is_loaded = false;
  void create(const Json& params) override;
  void show(const std::string& phase, const Json& params) override;
  void hide(const std::string& phase) override;
  void destroy() override;
  Json back_key();

 private:
  class Handle : public launch_links::GameHandle {
   public:
    explicit Handle(SpaRoomScene& owner) : owner_(owner) {}
    NodePtr item(const std::string& name) override {
      auto& g = owner_.game;
      if (!g || !g->items) return nullptr;
      auto it = g->items->find(name);
      return it == g->items->end() ? nullptr : it->second;
    }
    NodePtr view() override { return owner_.game; }

   private:
    SpaRoomScene& owner_;
  };
  GameFactory factory_;
  Handle handle_{*this};
};

// The game object a room builds.
void set_game_factory(const std::string& scene, GameFactory factory);
// Registers the four rooms.
void register_rooms();

}  // namespace spa_rooms
