#pragma once
// The five tutorial pages that follow the first-start dialog (each moves the
// game to its room and has a pet beside it), the end of the tutorial, and the
// game-services continue that follows it.
#include <optional>
#include <string>

#include "game/ui/dialog_frame.hpp"

namespace home_lib_interface {

struct TutorialPage {
  std::string title, text, room, action, speech;
};
// Pages 1 to 5; nullptr outside.
const TutorialPage* tutorial_page(int page);

FrameDialogPtr new_tutorial_dialog(MainInterface* hud, int page, bool animate);
// Signs the player in to the game services and offers the cloud save
// (only with game services, the session's gpgs on and coppa not on).
void signin_and_load_game();

// The run's once-only analytics marks (tests start a new run).
struct TutorialMarks {
  bool tutorial_started = false, tutorial_completed = false;
};
TutorialMarks& tutorial_marks();

void register_tutorial_dialog();

}  // namespace home_lib_interface
