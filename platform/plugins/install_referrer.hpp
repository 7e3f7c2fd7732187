#pragma once
// Stand-in for the store's install referrer behind the maker's
// cross-promotion plugin. Its file "install_referrer.json" (or a test) sets:
//   answer      "answer" (default), "error" ({error, info}), "silent" (never
//               answers) or "throw" (the call raises an error)
//   referrerUrl, appInstallTime, referrerClickTime   the answer's fields
//   error, info the error answer (default "service_unavailable")
//   answer_ms   delay of the answer (default 0: next frame)
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::plugins {

class InstallReferrer : public StandIn {
 public:
  InstallReferrer() : StandIn("crosspromo", "install_referrer.json") {}
  void set_debug_mode(bool on) { record("set_debug_mode", {{"on", on}}); }
  // Throws std::runtime_error when set to "throw".
  void get_install_referrer(std::function<void(const nlohmann::json&)> listener);
};

InstallReferrer& install_referrer();

}  // namespace platform::plugins
