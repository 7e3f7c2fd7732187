#pragma once
// Memory's setup panel: one to four players (places and arrows) and the
// board size (five areas, the slider and the board's title), then play or
// home. It hands a copy of its choice to the game's button handler.
#include <memory>

#include "game/minigames/board/memory_tables.hpp"
#include "game/minigames/versus/setup_panel.hpp"

namespace memory_panel {

// A slider value's difficulty: up to 12 is 1, 37 is 2, 62 is 3, 87 is 4, else 5.
int difficulty_for_value(double value);
double value_for_difficulty(int difficulty);

struct PanelParams {
  memory_tables::Settings settings;
  float x = 240, y = 160;
  platform::display::Node* group = nullptr;
  versus::Handler callback;
};

class MemoryPanel : public versus::Popup {
 public:
  memory_tables::Settings settings;
  std::shared_ptr<versus::Slider> slider;
  void set_mode(int players);
  void set_difficulty(int difficulty);
  void update_info(int difficulty);
  void update();
  void slider_event(const std::string& phase, double value, bool silent);
  versus::Json press_settings() const override { return settings.to_json(); }
  bool own_press(const versus::Press& press) override;
};
std::shared_ptr<MemoryPanel> new_setup_panel(PanelParams params);

}  // namespace memory_panel
