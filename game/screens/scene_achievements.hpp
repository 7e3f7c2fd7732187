#pragma once
// The achievements overlay "scene_achievements": every achievement of the
// setting `achievements` with its title, description, a bar of its steps and
// its reward, two to a row, and the count of those completed. It only shows
// progress; the game-services facade keeps it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scene_achievements {

using Json = nlohmann::json;

// One row: the settings record with its id and the steps reached.
struct Row {
  std::string id;
  Json entry;
  double curr_steps = 0;
  double max_steps = 1;
  bool completed() const { return curr_steps >= max_steps; }
};
// The rows in list order (by name_index; a repeated or missing index goes
// after the others, with a debug line).
std::vector<Row> rows();

// A title on one line: line breaks as spaces, runs of blanks as one, no
// blanks at the ends.
std::string title_text(const std::string& title);
// The first line with its break, then the rest on one line.
std::string description_text(const std::string& text);
// The bar's fill (0..1) and its text ("3 / 10") for steps of max_steps.
struct Bar {
  double fill = 0;
  std::string text;
};
Bar bar(double steps, double max_steps);

void register_scene();

}  // namespace scene_achievements
