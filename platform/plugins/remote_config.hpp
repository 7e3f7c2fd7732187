#pragma once
// Stand-in for the remote-value service. Its values come from a JSON object
// of key -> value, read from a file in the documents folder or set directly;
// without values the service counts as unavailable and every fetch answers
// "failed".
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::plugins {

class RemoteConfig {
 public:
  // null: no values.
  void set_values(nlohmann::json values);
  // Reads `name` from the documents folder; false (and no values) when the
  // file is missing, not JSON or not an object.
  bool load_file(std::string_view name = "remote_config.json");
  bool available() const { return values_.is_object(); }

  // Prepares the service; without values set directly it reads the file.
  void init();
  bool initialised() const { return initialised_; }
  // Calls `done` once, before returning: "success" with values and after
  // init(), else "failed".
  void fetch(const std::function<void(const std::string& result)>& done) const;
  // The value of `key` read as `kind` ("string", "integer", "double",
  // "boolean"), the way the service converts: numbers from their text form
  // (0 when the text is not a number). nullopt when unavailable or no such key.
  std::optional<nlohmann::json> get_value(std::string_view key, std::string_view kind) const;

  void reset();

 private:
  nlohmann::json values_;
  bool initialised_ = false;
};

RemoteConfig& remote_config();

}  // namespace platform::plugins
