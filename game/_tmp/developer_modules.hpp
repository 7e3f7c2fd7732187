#pragma once
// The development modules a developer run loads by name (--load NAME): the
// two converters and the preview exporter's operations.
#include <string>
#include <vector>

namespace developer_modules {

// The names --load takes.
std::vector<std::string> names();
// Runs the module; false (with a line listing the names) for an unknown one.
bool load(const std::string& name);

}  // namespace developer_modules
