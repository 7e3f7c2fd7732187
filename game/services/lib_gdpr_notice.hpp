#pragma once
// The privacy notices. The strip (lib_gdpr_notice) is a dark strip of a few
// lines at the top of the screen whose text comes from the privacy
// configuration endpoint; shown until seen once ("gdpr_notice.json"), and a
// tap on it leads through the question for parents and a confirmation to
// the privacy page. It lives only while the scene that was current at its
// start is shown. The EU notice (eu_policy) is a native alert shown until
// answered once ("eu_policy.data").
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace lib_gdpr_notice {

using Json = nlohmann::json;

inline constexpr const char* kFile = "gdpr_notice.json";
inline constexpr const char* kPath = "/get_gdpr_config.php";

// The banner logic of the ad layer, which hands itself in here when it loads:
// told "open" when the strip opens and "close" when it goes, it answers
// whether it runs (a strip opened while it does not holds no banner). Kept
// across reset(), as a registration is.
using BannerHold = std::function<bool(const std::string& phase)>;
BannerHold& banner_hold();

// Loads the module once per run (nothing with `hide_gdpr_notice`): init().
void load();
bool loaded();
void init();
void destroy();
bool started();
// The request URL, with "&action=..." for the two notifications.
std::string get_url(const std::string& action = "");
// Applies one answer of the endpoint (the request's listener hands it on).
void on_answer(const Json& answer);
// The strip on screen, or null.
platform::display::NodePtr notice();
void close();
void reset();

}  // namespace lib_gdpr_notice

namespace eu_policy {

inline constexpr const char* kFile = "eu_policy.data";

// Shows the EU notice when it has not been answered; `callback` runs after
// the answer (also one without a button), or at once when nothing is shown.
void show(std::function<void()> callback);
// 1: show the notice, 0: answered.
int load_eu_privacy();

}  // namespace eu_policy
