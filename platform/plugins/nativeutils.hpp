#pragma once
// Stand-ins for the maker's native-utilities and ad-quality plugins. The
// utilities make real random UUIDs and an Android-style device id. The
// ad-quality plugin answers its listener when told to (at once by default),
// so tests can hold the answer back or drop it.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::plugins {

class NativeUtils {
 public:
  void SetDebugMode(bool on) { debug_ = on; }
  bool debug_mode() const { return debug_; }
  // A new version-4 UUID, lower-case, from the system's random source.
  std::string get_random_UUID();
  // The device's Android id: 16 lower-case hexadecimal digits, made once
  // per run from the system's random source unless one was set.
  std::string get_android_id();
  void set_android_id(std::string id) { android_id_ = std::move(id); }
  int uuids_made() const { return uuids_; }
  // Makes the named alternate icon the app's icon ("Default": the primary
  // one); here the name is only kept.
  void set_app_icon(std::string name) { app_icon_ = std::move(name); }
  const std::string& app_icon() const { return app_icon_; }
  void reset() { *this = NativeUtils{}; }

 private:
  bool debug_ = false;
  std::string android_id_, app_icon_;
  int uuids_ = 0;
};
NativeUtils& nativeutils();

class AdQuality {
 public:
  enum class Answer { AtOnce, Held, Never };
  using Listener = std::function<void(const nlohmann::json& result)>;
  void SetDebugMode(bool on) { debug_ = on; }
  bool is_initialized() const { return initialized_; }
  // {app_key, log_level} and a listener; the key is used, never kept.
  void init(const nlohmann::json& params, Listener listener);
  // Tests: how init answers, and the held answer delivered now.
  void set_answer(Answer a) { answer_ = a; }
  void deliver();
  int init_calls() const { return init_calls_; }
  std::optional<std::string> last_log_level() const { return log_level_; }
  void reset() { *this = AdQuality{}; }

 private:
  bool debug_ = false;
  bool initialized_ = false;
  Answer answer_ = Answer::AtOnce;
  Listener pending_;
  int init_calls_ = 0;
  std::optional<std::string> log_level_;
};
AdQuality& adquality();

}  // namespace platform::plugins
