/*
 * Turns a file into a checked JSON value, or moves it out of the way and reports why. Reading goes
 * from the file's attributes to its bytes, the parser and the shape check; a failure of size,
 * parsing or shape leads to one attempt to move the file and one log line. The result tells a
 * missing file, a good one and a refused one apart. Wrong entries in a file that did parse are
 * only logged, and the file stays where it is.
 */
#include "platform/text/json_file.hpp"

#include "platform/text/file_faults.hpp"

#include <chrono>

#include "platform/log/log.hpp"

namespace platform::text {

namespace {

const char* shape_name(JsonShape shape) {
  switch (shape) {
    case JsonShape::Object: return "an object";
    case JsonShape::Array: return "a list";
    case JsonShape::Any: break;
  }
  return "a value";
}

bool of_shape(const nlohmann::json& j, JsonShape shape) {
  switch (shape) {
    case JsonShape::Object: return j.is_object();
    case JsonShape::Array: return j.is_array();
    case JsonShape::Any: break;
  }
  return true;
}

// Whole megabytes, rounded down: 4194304 >> 20 gives "4 MB".
std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

std::string kept_aside_name(std::string_view name, std::int64_t now) {
  return std::string(name) + ".unreadable-" + std::to_string(now);
}

// Takes the checks one at a time, the parse after the cheap ones, so the first that fails names
// the reason.
std::string refusal(std::string_view text, JsonShape shape) {
  if (text.size() > kMaxJsonFileBytes) return "larger than " + megabytes(kMaxJsonFileBytes);
  if (!json_depth_within(text)) return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  auto parsed = parse_json(text);
  if (!parsed) return "not JSON";
  if (!of_shape(*parsed, shape)) return std::string("not ") + shape_name(shape);
  return "";
}

JsonFile read_json_file(std::string_view name, fs::Folder folder, JsonShape shape, std::string_view module,
                        std::int64_t now) {
  JsonFile out;
  auto attrs = fs::attributes(name, folder);
  if (!attrs || attrs->is_directory) return out;
  out.present = true;
  std::string reason;
  // parse_json tests the size of the bytes again, which covers a file that grew after this look.
  if (attrs->size > kMaxJsonFileBytes) {
    reason = "larger than " + megabytes(kMaxJsonFileBytes);
  } else if (auto bytes = fs::read_file(name, folder); !bytes) {
    return out;  // unreadable by the system: nothing to move, nothing to lose
  } else if (auto parsed = parse_json(*bytes); parsed && of_shape(*parsed, shape)) {
    out.value = std::move(*parsed);
    return out;
  } else {
    // This parses a second time, but just for a refused file; a good one has returned above.
    reason = refusal(*bytes, shape);
  }
  // `value` stays empty on both paths from here; `aside` tells whether the move worked.
  if (auto kept = keep_aside(name, folder, module, reason, now)) {
    out.aside = *kept;
    out.message = "unreadable file " + std::string(name) + " kept aside as " + *kept + " (" + reason + ")";
  } else {
    out.message = "unreadable file " + std::string(name) + " (" + reason + ") could not be kept aside";
  }
  return out;
}

std::optional<std::string> keep_aside(std::string_view name, fs::Folder folder, std::string_view module,
                                      std::string_view reason, std::int64_t now) {
  // Moved, not copied: a rename needs no room on the disk, and the next save
  // of the caller's defaults cannot destroy what may still be recovered.
  auto kept = fs::move_aside(name, folder, kept_aside_name(name, now));
  const std::string why = " (" + std::string(reason) + ")";
  if (kept) log::debug(module, "ERROR: unreadable file " + std::string(name) + " kept aside as " + *kept + why);
  else log::debug(module, "ERROR: unreadable file " + std::string(name) + why + " could not be kept aside");
  return kept;
}

void tell_wrong_fields(std::string_view module, std::string_view name, const std::string& fields) {
  if (fields.empty()) return;
  log::debug(module, "WARNING: " + std::string(name) + ": fields of another type take their defaults: " + fields);
}

// The joined list is a std::string, so the call below picks the overload above and not this one;
// {"a", "b"} becomes "a, b".
void tell_wrong_fields(std::string_view module, std::string_view name, const std::vector<std::string>& fields) {
  std::string list;
  for (const auto& f : fields) list += (list.empty() ? "" : ", ") + f;
  tell_wrong_fields(module, name, list);
}

JsonFile read_json_file(std::string_view name, fs::Folder folder, JsonShape shape, std::string_view module) {
  using namespace std::chrono;
  // Whole seconds, as they end up in the kept-aside name; the other overload takes a fixed `now`
  // instead.
  const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  return read_json_file(name, folder, shape, module, now);
}

}  // namespace platform::text
