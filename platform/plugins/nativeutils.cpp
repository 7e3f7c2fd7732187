#include "platform/plugins/nativeutils.hpp"

#include <cstdio>
#include <random>

namespace platform::plugins {

std::string NativeUtils::get_random_UUID() {
  std::random_device rd;
  unsigned char b[16];
  for (int i = 0; i < 16; i += 4) {
    const unsigned v = rd();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  ++uuids_;
  return out;
}

std::string NativeUtils::get_android_id() {
  if (android_id_.empty()) {
    std::random_device rd;
    char out[17];
    const unsigned high = rd();
    const unsigned low = rd();
    std::snprintf(out, sizeof out, "%08x%08x", high, low);
    android_id_ = out;
  }
  return android_id_;
}

NativeUtils& nativeutils() {
  static NativeUtils n;
  return n;
}

void AdQuality::init(const nlohmann::json& params, Listener listener) {
  ++init_calls_;
  log_level_.reset();
  if (params.is_object() && params.contains("log_level") && params["log_level"].is_string())
    log_level_ = params["log_level"].get<std::string>();
  pending_ = std::move(listener);
  if (answer_ == Answer::AtOnce) deliver();
}

void AdQuality::deliver() {
  if (!pending_) return;
  initialized_ = true;
  Listener l = std::move(pending_);
  pending_ = nullptr;
  l({{"result", "success"}});
}

AdQuality& adquality() {
  static AdQuality a;
  return a;
}

}  // namespace platform::plugins
