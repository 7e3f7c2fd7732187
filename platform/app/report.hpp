#pragma once
// The state report of a run: one JSON document a tester (or a tool) reads to
// judge what the running game shows, without reading code. Its top-level
// keys are fixed: scene {current, previous, overlay}, record, session, pet,
// nodes, sounds, counts, log, plugins. The platform fills what it knows; the game
// fills the parts only it knows (record, session, pet, sound ids) through
// sections; a key whose section is missing is null.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace platform::app {

using ReportSection = std::function<nlohmann::json()>;
// Fills one of the fixed keys; other keys are refused (false).
bool set_report_section(const std::string& key, ReportSection section);
void clear_report_sections();

nlohmann::json build_report();
// Writes the report (pretty JSON). False with `error` set when the file cannot
// be written whole.
bool write_report(const std::string& path, std::string& error);

// Named nodes and texts that show (they and every ancestor visible), in
// drawing order, with the alpha they are drawn with.
struct ShownNode {
  display::NodePtr node;
  float alpha = 1;
};
std::vector<ShownNode> shown_nodes();
// The topmost shown node of that name (a name ending in "*": whose name
// begins with the rest), or null.
display::NodePtr find_shown(const std::string& name);

// The kind's name as the report writes it ("group", "text", ...).
const char* kind_name(display::Node::Kind kind);

}  // namespace platform::app
