/*
 * Runs the creatives module against a loopback server and a stepped clock, so that a case decides
 * both what is served and when time passes. SetUp takes the server's address, creative() builds
 * picture addresses on it, and answer() wraps the creatives in the served shape. first_start()
 * routes that answer before it starts the module, then lets clock and network run. The other
 * helpers read the outcome back from request counts, the caches folder, the recorded events and
 * the module's visible list. A case that replaces the server must renew base too.
 */
#pragma once
// The creatives over a stepped clock (screen_case.hpp), with the analytics
// and the creative-opened events recorded.
#include <memory>
#include <string>
#include <vector>

#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "platform/fs/fs.hpp"
#include "tests/game/crosspromo/screen_case.hpp"

namespace crosspromo_test {

using Json = nlohmann::json;
namespace xp = lib_crosspromo_icon;

using crosspromo_screens::kEpoch;

class CrosspromoCase : public crosspromo_screens::ScreenCase {
 protected:
  std::string base;  // the server's address, for creative pictures

  std::string home_name() const override { return "crosspromo"; }
  Json settings_json() const override {
    return {{"targetPlatform", "play"},
            {"sku", "org.pomsi.game"},
            {"kestroEnterprise", true},
            {"showAds", true},
            {"show_crosspromo_icon", true},
            {"network_mode", "http://"},
            {"crosspromo_host", server->host()},
            {"debug", false}};
  }
  std::vector<std::string> recorded() const override { return {"analytics_event", "on_crosspromo_open"}; }
  void reset_modules() override { xp::reset(); }
  void SetUp() override {
    ScreenCase::SetUp();
    base = "http://" + server->host();
  }

  Json creative(const std::string& app, int position, const Json& extra = Json::object()) {
    return test_support::creative(base, app, position, extra);
  }
  Json answer(std::initializer_list<Json> creatives) {
    // Going through a vector gives a JSON array for one creative as for several; a single value in
    // braces could be taken as the value itself.
    return {{"assets_data", Json(std::vector<Json>(creatives))}, {"control_data", {{"v", 1}}}};
  }
  // The first start of the module: the list request and its pictures.
  void first_start(const Json& served) {
    test_support::serve_creatives(*server, served);
    xp::init();
    // These 5000 ms count as 5 seconds on the module's clock, so the first list is dated kEpoch +
    // 5.
    h->advance(5000);
    settle();
  }
  bool cached(const std::string& name) {
    return platform::fs::exists(std::string("crosspromo_icon/") + name, platform::fs::Folder::Caches);
  }
  int requests(const std::string& path) { return server->count(path); }
  std::vector<std::string> analytics(const std::string& name) {
    std::vector<std::string> out;
    // An event without log_name matches only an empty name, and one without log_params is returned
    // as "{}".
    for (const auto& e : h->events("analytics_event"))
      if (e.value("log_name", "") == name) out.push_back(e.value("log_params", Json::object()).dump());
    return out;
  }
  std::vector<std::string> visible_skus() {
    std::vector<std::string> out;
    for (const auto& c : xp::visible_assets()) out.push_back(c.value("app_sku", ""));
    return out;
  }
};

}  // namespace crosspromo_test
