#pragma once
// Where the development converters put a generated data module and how they
// write it: whole, in one step, and only a text the game can read back.
#include <string>
#include <string_view>

#include "platform/fs/fs.hpp"

namespace converter_output {

struct Target {
  platform::fs::Folder folder = platform::fs::Folder::Documents;
  std::string file;  // relative to the folder
};

// The module's own file in the resource folder when one stands there (so the
// generated table replaces it), else a file of the module's last name in the
// documents folder.
Target target_for(std::string_view dotted_module);

// Writes `text` as the module's file, replacing the old one in one step, once
// it reads back as a data module; the module is then read afresh by its next
// load. False with the reason in `error` when nothing was written.
bool write_module(std::string_view dotted_module, const Target& target, const std::string& text, std::string& error);

}  // namespace converter_output
