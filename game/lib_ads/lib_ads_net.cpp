/*
 * Decides which addresses may be requested, which answers count, and which downloaded pictures may
 * be decoded. An address is built by checked_url, which asks is_loopback_host only when the scheme
 * is plain http. A picture goes through is_png_file, which reads the header from disk, lets
 * png_size take the dimensions out of it and compares them with picture_limit. Nothing is kept
 * between calls: the answers depend on the arguments, the settings and the file.
 */
#include "game/lib_ads/lib_ads_net.hpp"

#include <cctype>
#include <fstream>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "platform/log/log.hpp"
#include "platform/text/codec.hpp"

namespace lib_ads_net {

bool is_loopback_host(std::string_view host) {
  std::string_view h = host;
  // After the closing bracket only the end or a port may follow, so "[::1]:8080" passes and
  // "[::1]x" does not.
  if (h.rfind("[::1]", 0) == 0) return h.size() == 5 || h[5] == ':';
  if (auto colon = h.find(':'); colon != std::string_view::npos) h = h.substr(0, colon);
  if (h == "localhost") return true;
  if (h.rfind("127.", 0) != 0) return false;
  // The prefix alone would let a name such as "127.example.com" through, so the host may hold
  // nothing but digits and dots, with exactly three dots.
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

std::optional<PictureSize> png_size(std::string_view head) {
  // The length is given because the literal contains zero bytes; without it the view would end at
  // the first one and the check would cover less.
  static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16};
  if (head.size() < 24 || head.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  // Big-endian, highest byte first: 00 00 04 00 gives 1024. The cast keeps a byte of 0x80 or more
  // from being sign-extended over the bits already collected.
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
    return v;
  };
  PictureSize s{be32(16), be32(20)};
  // Zero or past 2^31 - 1 is no PNG.
  if (s.width == 0 || s.height == 0 || s.width > 0x7fffffffu || s.height > 0x7fffffffu) return std::nullopt;
  return s;
}

PictureSize picture_limit() {
  const nlohmann::json* v = settings::get("downloaded_picture_max_size");
  PictureSize limit{2048, 2048};
  if (!v || !v->is_object()) return limit;
  // Each side falls back separately: a setting with just a width of 4096 gives 4096 by 2048. A
  // side that is not a number or lies outside 1 to 65536 is ignored, and a fraction is cut off.
  auto side = [&](const char* key, std::uint32_t fallback) {
    const nlohmann::json* n = record::find(*v, key);
    return n && n->is_number() && n->get<double>() >= 1 && n->get<double>() <= 65536
               ? static_cast<std::uint32_t>(n->get<double>())
               : fallback;
  };
  return {side("width", limit.width), side("height", limit.height)};
}

bool is_png_file(const std::string& path, platform::fs::Folder folder) {
  auto full = platform::fs::path_for(path, folder);
  if (!full) return false;
  char head[24] = {};
  std::ifstream in(*full, std::ios::binary);
  in.read(head, sizeof head);
  // gcount is what was really read, so a missing file gives 0 bytes and a short one fewer than 24;
  // png_size refuses both by their length.
  auto size = png_size(std::string_view(head, static_cast<std::size_t>(in.gcount())));
  if (!size) return false;
  const PictureSize limit = picture_limit();
  if (size->width <= limit.width && size->height <= limit.height) return true;
  platform::log::debug("LIB_ADS", "WARNING: downloaded picture " + path + " is " + std::to_string(size->width) + " x " +
                                      std::to_string(size->height) + ", past the limit of " +
                                      std::to_string(limit.width) + " x " + std::to_string(limit.height) +
                                      "; not decoded");
  return false;
}

}  // namespace lib_ads_net
