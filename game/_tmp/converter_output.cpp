/*
 * Picks the file for a generated module and writes it only after the text has parsed, so a bad
 * text leaves the old file untouched.
 */
#include "game/_tmp/converter_output.hpp"

#include "platform/skeleton/module.hpp"

namespace converter_output {

namespace fs = platform::fs;

Target target_for(std::string_view dotted) {
  if (auto rel = platform::skeleton::module_path(dotted); rel && fs::exists(*rel, fs::Folder::Resource))
    return {fs::Folder::Resource, *rel};
  // Without a resource file, "images.cats.def_animations" becomes "def_animations.json"; a name
  // without dots is used whole.
  const std::size_t dot = dotted.rfind('.');
  return {fs::Folder::Documents, std::string(dot == std::string_view::npos ? dotted : dotted.substr(dot + 1)) + ".json"};
}

bool write_module(std::string_view dotted, const Target& target, const std::string& text, std::string& error) {
  if (!platform::skeleton::read_module_text(text, &error)) {
    error = "the generated text does not read back (" + error + ")";
    return false;
  }
  if (!fs::write_file(target.file, target.folder, text)) {
    error = "cannot write " + target.file;
    return false;
  }
  // Comes after the write, so a failed one leaves the loaded module alone.
  platform::skeleton::forget_module(dotted);
  return true;
}

}  // namespace converter_output
