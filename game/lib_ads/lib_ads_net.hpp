#pragma once
// The one address rule of every request the ad layer and the cross-promotion
// send: https only, plain http only to a loopback host (a local test server),
// every query value percent-encoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/fs.hpp"

namespace lib_ads_net {

using Query = std::vector<std::pair<std::string, std::string>>;

// True for 127.0.0.1 (any 127.x), localhost and [::1], with or without a port.
bool is_loopback_host(std::string_view host);
// `base` (scheme, host and path) with the query appended ("?k=v&k=v", values
// encoded). Nullopt, with a debug line naming `what`, when the scheme is not
// https and the host is not a loopback host over http.
// Made safe: plain http (a debug switch or a setting may ask for it) and unencoded values are never sent.
std::optional<std::string> checked_url(std::string_view base, const Query& query, std::string_view what);
// An HTTP answer the ad layer accepts as an answer at all: 2xx or 304.
bool is_answer_status(long status);
// The width and height a PNG's header names, from its first 24 bytes or more;
// nullopt for anything else.
struct PictureSize {
  std::uint32_t width = 0, height = 0;
};
std::optional<PictureSize> png_size(std::string_view head);
// The largest downloaded picture decoded, from the setting
// `downloaded_picture_max_size` ({width, height}; 2048 by 2048 without it).
PictureSize picture_limit();
// A downloaded picture the game may decode: the file begins with a PNG header
// (not an error page saved under its name) whose size lies within
// picture_limit(). Only the header is read; a picture past the limit is
// refused with one line.
bool is_png_file(const std::string& path, platform::fs::Folder folder);

}  // namespace lib_ads_net
