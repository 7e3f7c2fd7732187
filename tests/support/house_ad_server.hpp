#pragma once
// The house-ad server on the loopback server: "/mirtal_xp.php" answers the
// creative requests, the template requests ("tpl"), the statistics pings
// ("cn") and the referrer ping ("ref") the way the maker's server does, and
// the creatives' pictures come from "/xpimg/". Every request is recorded by
// the loopback server; the fixture also reads the tokens back the way the
// server does (the AES text-key cipher keyed by the advertising id).
// Header-only, like the server.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/crypto.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/loopback_server.hpp"

namespace test_support {

// A layout the creative view can build: a full-screen picture, an action
// picture and a close control (nodes "xp_background", "xp_action" and
// "xp_close" on screen).
inline nlohmann::json house_layout() {
  return {{"type", "portrait"},
          {"blocks", nlohmann::json::array({{{"h", 0}}})},
          {"items",
           {{"background", {{"z", 1}, {"type", "image"}, {"asset", "bg"}}},
            {"action", {{"z", 2}, {"type", "image"}, {"asset", "button"}, {"w", 120}, {"h", 40}, {"y", 100},
                        {"touch_id", "action"}}},
            {"close", {{"z", 3}, {"type", "rect"}, {"w", 30}, {"h", 30}, {"x", 200}, {"y", -120},
                       {"color", {0.2, 0.2, 0.2}}, {"touch_id", "close"}}}}}};
}

class HouseAdServer {
 public:
  explicit HouseAdServer(LoopbackServer& server) : server_(server) {
    server_.route("/mirtal_xp.php", LoopbackServer::Script([this](const httplib::Request& req) { return serve(req); }));
    server_.route("/xpview", Answer{200, "ok", "text/plain"});
    picture("bg.png");
    picture("button.png");
  }

  std::string host() const { return server_.host(); }
  // The creatives' picture addresses come without a scheme.
  std::string image_url(const std::string& name) const { return host() + "/xpimg/" + name; }
  std::string view_url(const std::string& tag = "1") const { return "http://" + host() + "/xpview?c=" + tag; }

  // A static creative answer naming `tpl` (version `tpl_version`) and the
  // pictures of `images` (key -> file name under "/xpimg/").
  nlohmann::json static_answer(const std::string& tpl = "tpl_basic.json", const nlohmann::json& tpl_version = 3,
                               const nlohmann::json& images = {{"bg", "bg.png"}, {"button", "button.png"}},
                               const nlohmann::json& extra = nlohmann::json::object()) const {
    nlohmann::json assets = nlohmann::json::object();
    for (auto& [k, v] : images.items()) assets[k] = v.is_string() ? nlohmann::json(image_url(v.get<std::string>())) : v;
    nlohmann::json creative = {{"template", tpl},
                               {"tpl_version", tpl_version},
                               {"assets", assets},
                               {"url", "https://play.google.com/store/apps/details?id=org.pomsi.farm"},
                               {"url_view", view_url()},
                               {"sku", "org.pomsi.farm"},
                               {"creative_id", "c-7"},
                               {"rating_show", 1},
                               {"rating_value", 4.67},
                               {"users_show", 1},
                               {"users_value", 2500000}};
    for (auto& [k, v] : extra.items()) creative[k] = v;
    return {{"success", true}, {"request_id", "rid-1"}, {"assets", creative}};
  }
  static nlohmann::json video_answer(const std::string& request_id = "rid-v") {
    return {{"success", true},
            {"format", "video"},
            {"request_id", request_id},
            {"sku", "org.pomsi.cars"},
            {"url", "https://play.google.com/store/apps/details?id=org.pomsi.cars"},
            {"url_view", ""},
            {"creative_id", 9001},
            {"video", {{"url", "https://example.invalid/v.mp4"}, {"mode", "stream"}}}};
  }
  static nlohmann::json no_fill() { return {{"success", false}, {"info", "capped"}, {"request_id", "rid-0"}}; }

  // What the creative requests get.
  void creative(const nlohmann::json& answer) { creative(Answer{200, answer.dump()}); }
  void creative(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    creative_ = std::move(answer);
  }
  // The template of that name, served as {success, template {version, layout}}.
  void template_version(const std::string& name, int version, const nlohmann::json& layout = house_layout()) {
    serve_template(name, Answer{200, nlohmann::json{{"success", true},
                                                    {"template", {{"version", version}, {"layout", layout}}}}
                                         .dump()});
  }
  void serve_template(const std::string& name, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    templates_[name] = std::move(answer);
  }
  // A picture under "/xpimg/", and its "-hd" file for denser screens: a
  // real PNG unless `answer` says otherwise.
  void picture(const std::string& name, std::optional<Answer> answer = std::nullopt) {
    static const std::string png = png_bytes(16, 16);
    const Answer a = answer ? *answer : Answer{200, png, "image/png"};
    server_.route("/xpimg/" + name, a);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
      server_.route("/xpimg/" + name.substr(0, name.size() - 4) + "-hd.png", a);
  }
  // The referrer ping's answer ({"success": true} unless set).
  void referrer(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    referrer_ = std::move(answer);
  }

  // The query of every request to "/mirtal_xp.php" of one kind, decoded:
  // "creative", "template", "ping", "referrer".
  std::vector<httplib::Params> asked(const std::string& what) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<httplib::Params> out;
    for (const auto& [kind, params] : log_)
      if (kind == what) out.push_back(params);
    return out;
  }
  // The statuses of the statistics pings in the order they arrived (the
  // pings go out together, so compare them sorted).
  std::vector<std::string> pings() const {
    std::vector<std::string> out;
    for (const auto& p : asked("ping")) out.push_back(value(p, "cn"));
    return out;
  }
  // The last statistics ping of that status (empty when none).
  httplib::Params last_ping(const std::string& status) const {
    httplib::Params found;
    for (const auto& p : asked("ping"))
      if (value(p, "cn") == status) found = p;
    return found;
  }
  static std::string value(const httplib::Params& p, const std::string& key) {
    auto it = p.find(key);
    return it == p.end() ? "" : it->second;
  }
  // A token read back with the advertising id as key, as the server does.
  static std::optional<std::string> decrypt(const std::string& token, const std::string& adid) {
    return platform::text::aes256_cbc_decrypt_text_key(token, adid);
  }

 private:
  Answer serve(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (req.has_param("ref")) {
      log_.emplace_back("referrer", req.params);
      return referrer_;
    }
    if (req.has_param("cn")) {
      log_.emplace_back("ping", req.params);
      return Answer{200, R"({"success": true})"};
    }
    if (req.has_param("tpl")) {
      log_.emplace_back("template", req.params);
      auto it = templates_.find(req.get_param_value("tpl"));
      return it == templates_.end() ? Answer{200, R"({"success": false, "info": "no such template"})"} : it->second;
    }
    log_.emplace_back("creative", req.params);
    return creative_;
  }

  LoopbackServer& server_;
  mutable std::mutex mutex_;
  Answer creative_{200, R"({"success": false, "info": "no creative set"})"};
  Answer referrer_{200, R"({"success": true})"};
  std::map<std::string, Answer> templates_;
  std::vector<std::pair<std::string, httplib::Params>> log_;
};

}  // namespace test_support
