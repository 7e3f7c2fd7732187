#include "game/lib_ads/lib_ads_net.hpp"

#include <cctype>

#include "platform/log/log.hpp"
#include "platform/text/codec.hpp"

namespace lib_ads_net {

bool is_loopback_host(std::string_view host) {
  std::string_view h = host;
  if (h.rfind("[::1]", 0) == 0) return h.size() == 5 || h[5] == ':';
  if (auto colon = h.find(':'); colon != std::string_view::npos) h = h.substr(0, colon);
  if (h == "localhost") return true;
  if (h.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : h) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

std::optional<std::string> checked_url(std::string_view base, const Query& query, std::string_view what) {
  std::string_view rest;
  bool plain = false;
  if (base.rfind("https://", 0) == 0) {
    rest = base.substr(8);
  } else if (base.rfind("http://", 0) == 0) {
    rest = base.substr(7);
    plain = true;
  } else {
    platform::log::debug("LIB_ADS", std::string(what) + ": refused address without https: " + std::string(base));
    return std::nullopt;
  }
  const std::string_view host = rest.substr(0, rest.find('/'));
  if (host.empty() || (plain && !is_loopback_host(host))) {
    platform::log::debug("LIB_ADS", std::string(what) + ": refused plain http address: " + std::string(base));
    return std::nullopt;
  }
  std::string url(base);
  char sep = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [key, value] : query) {
    url += sep;
    url += platform::text::url_encode(key);
    url += '=';
    url += platform::text::url_encode(value);
    sep = '&';
  }
  return url;
}

bool is_answer_status(long status) { return (status >= 200 && status < 300) || status == 304; }

bool is_png_file(const std::string& path, platform::fs::Folder folder) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  auto bytes = platform::fs::read_file(path, folder);
  return bytes && bytes->compare(0, kSignature.size(), kSignature) == 0;
}

}  // namespace lib_ads_net
