#include "platform/plugins/install_referrer.hpp"

#include <stdexcept>

namespace platform::plugins {

using Json = nlohmann::json;

void InstallReferrer::get_install_referrer(std::function<void(const Json&)> listener) {
  record("get_install_referrer");
  const std::string how = text("answer", "answer");
  if (how == "throw") throw std::runtime_error("install referrer service crashed");
  if (how == "silent") return;
  Json a = Json::object();
  if (how == "error") {
    a["error"] = text("error", "service_unavailable");
    a["info"] = text("info", "");
  } else {
    for (const char* k : {"referrerUrl", "appInstallTime", "referrerClickTime"})
      if (const Json* v = get(k)) a[k] = *v;
  }
  later(number("answer_ms", 0), [this, a, listener = std::move(listener)] {
    record("referrer_answer", a);
    if (listener) listener(a);
  });
}

InstallReferrer& install_referrer() {
  static InstallReferrer p;
  return p;
}

}  // namespace platform::plugins
