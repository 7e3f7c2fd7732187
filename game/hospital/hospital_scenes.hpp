#pragma once
// The treatment scenes built so far, by their definitions.
#include "game/hospital/treatment.hpp"

namespace hospital {

// The close-up patients, each made, created and started (its skeleton
// animating). The scene is passed in: its table of scene objects is how the
// patient reaches the tray.
std::shared_ptr<Patient> new_hospital_eye(TreatmentScene& scene);
std::shared_ptr<Patient> new_hospital_fever(TreatmentScene& scene);
std::shared_ptr<Patient> new_hospital_head(TreatmentScene& scene);
std::shared_ptr<Patient> new_hospital_stomach(TreatmentScene& scene);

SceneDef eye_scene();
SceneDef fever_scene();
SceneDef head_scene();
SceneDef stomach_scene();
SceneDef tail_scene();
// Opens the fever's ear view at once, as the glass at the ear does; false
// for a tray that is not the fever's.
bool open_ear_view(Tray& tray);
// Each treatment's later steps, brought as the end of the step before
// brings them; false for another treatment or a step it does not have.
// Eye: 1 the cross machine with its remotes, 2 the lens machine with the
// lenses on the shelf, 3 the eye patches.
bool open_eye_step(Patient& eye, int step);
// Fever: 2 the eye drops, the balm and the glass (the shelf slides out and in).
bool open_fever_step(Tray& fever, int step);
// Head: 2 the nerves in the zoomed scanner, 3 the roll-ons.
bool open_head_step(Patient& head, int step);
// Stomach: 2 the probe, 3 the tissues, 4 the pill bottles; tail: 2 the
// magnifier and the spray, 3 the bandages (the shelf slides out and in).
bool open_stomach_step(Tray& stomach, int step);
bool open_tail_step(Tray& tail, int step);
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
