#pragma once
// The treatment scenes built so far, by their definitions.
#include "game/hospital/treatment.hpp"

namespace hospital {

SceneDef eye_scene();
SceneDef fever_scene();
SceneDef head_scene();
SceneDef stomach_scene();
SceneDef tail_scene();
// Opens the fever's ear view at once, as the glass at the ear does; false
// for a tray that is not the fever's.
bool open_ear_view(Tray& tray);
// Brings the eye's next machine or tools as the end of the step before
// does: 1 the cross machine with its remotes, 2 the lens machine with the
// lenses on the shelf, 3 the eye patches; false for a patient that is not
// the eye's or another step.
bool open_eye_step(Patient& eye, int step);
// Starts the tail's fleas as its second step does (`fast` as the spray's
// press), and opens its magnified view as the magnifier does; false for a
// patient that is not the tail's.
bool spawn_fleas(Patient& tail, bool fast);
bool open_magnifier(Patient& tail);
// Presses the tail's spray, bought, as a finger does (the second step's tools
// laid out first when they are not); false for a tray that is not the tail's.
bool press_spray(Tray& tray);
// The lens point of a lens tool (7 px left of and below its position), on the screen.
platform::display::Vec2 t_point(Tool& lens);

}  // namespace hospital
