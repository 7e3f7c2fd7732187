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

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

// The rest of the service (analytics beside, installations) answers as
// "firebase.json" in the documents folder (or a test) sets it:
//   fetch_ms                 delay of a fetch's answer (absent: before fetch
//                            returns); negative: the fetch never answers
//   fetch_result             the fetch's answer when it has values ("success")
//   installation_id, installation_auth_token   the installation's answers
//   errors                   {operation: text}: that operation raises an
//                            error with the text ("not initialized" ...)
//   missing                  [operation]: the service lacks these
class RemoteConfig : public StandIn {
 public:
  RemoteConfig() : StandIn("firebase", "firebase.json") {}

  // null: no values.
  void set_values(nlohmann::json values);
  // Reads `name` from the documents folder; false (and no values) when the
  // file is missing, not JSON or not an object.
  bool load_file(std::string_view name = "remote_config.json");
  bool available() const { return values_.is_object(); }
  // The file the values were read from ("" when none, or set directly).
  const std::string& file() const { return file_; }

  // Prepares the service; without values set directly it reads the file.
  void init();
  bool initialised() const { return initialised_; }
  // Calls `done` once, before returning: "success" with values and after
  // init(), else "failed".
  void fetch(const std::function<void(const std::string& result)>& done);
  // The value of `key` read as `kind` ("string", "integer", "double",
  // "boolean"), the way the service converts: numbers from their text form
  // (0 when the text is not a number). nullopt when unavailable or no such key.
  std::optional<nlohmann::json> get_value(std::string_view key, std::string_view kind) const;

  // Whether the service offers `op`; raises the error set for `op`.
  bool has(std::string_view op) const;
  void check(std::string_view op) const;
  void set_debug_mode(bool on);
  void set_defaults(const nlohmann::json& defaults);
  void fetch_only(const std::function<void(const std::string& result)>& done);
  void activate(const std::function<void(const std::string& result)>& done);
  void set_cache_expiration(double seconds);
  void deny_consent_mode_v2();
  // Answer {installation_id} / {installation_auth_token} on a later frame.
  void get_installation_id(std::function<void(const nlohmann::json&)> done);
  void get_installation_auth_token(std::function<void(const nlohmann::json&)> done);

  void reset() override;

 private:
  nlohmann::json values_;
  std::string file_;
  bool initialised_ = false;
};

RemoteConfig& remote_config();
// The same service under the name of the whole plugin.
inline RemoteConfig& firebase() { return remote_config(); }

}  // namespace platform::plugins
