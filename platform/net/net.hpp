#pragma once
// HTTP requests answered on the game thread.
//
// Transfers run inside libcurl's multi interface, which pump() drives without
// blocking once per frame; every callback runs inside pump() on the thread
// that calls it, never from request() itself. Addresses come complete with
// their scheme; only http and https are spoken. TLS certificates are always
// checked.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/fs.hpp"

namespace platform::net {

using Handle = std::uint64_t;  // 0 is never a valid handle
using Header = std::pair<std::string, std::string>;

inline constexpr std::size_t kDefaultMaxBytes = std::size_t{16} << 20;

struct Options {
  std::vector<Header> headers;
  std::string body;        // sent by post()
  int timeout_ms = 30000;  // whole transfer; 0 waits for ever
  // The largest answer body taken (into memory or a downloaded file); a longer
  // one fails the request like an unreachable host, with is_error.
  std::size_t max_bytes = kDefaultMaxBytes;
};

struct Response {
  // True when no HTTP answer came back: unreachable host, time-out, TLS
  // failure, a refused address. `status` is 0 then.
  bool is_error = false;
  long status = 0;
  std::string body;                    // empty for downloads
  std::vector<Header> headers;         // of the final answer, in arrival order
  std::string url;                     // as requested
  std::optional<std::filesystem::path> file;  // the downloaded file, on success
  std::string error;                   // libcurl's reason when is_error

  // First header of that name, compared without case.
  std::optional<std::string> header(std::string_view name) const;
};

using Callback = std::function<void(const Response&)>;

// Each returns a handle for cancel(). A request that cannot even start (bad
// address, refused file name) still answers, with is_error, on the next pump().
Handle get(std::string url, Callback callback, Options options = {});
Handle post(std::string url, Callback callback, Options options = {});
// GET into the file `name` of `folder` (parent folders are made). The file
// appears only when the answer is 2xx; a 304 leaves what is there. Any other
// status or a network error leaves no new file behind and keeps an older one.
Handle download(std::string url, std::string name, fs::Folder folder, Callback callback,
                Options options = {});

// Stops the request; its callback never runs. False when it already answered
// (or the handle is unknown).
bool cancel(Handle handle);

// Advances every transfer without waiting and delivers finished answers.
void pump();
// Requests not yet answered.
std::size_t in_flight();
// For tests and shutdown: pumps, waiting in libcurl's poll (at most 50 ms a
// round), until nothing is in flight or `max_iterations` rounds have passed.
// True when idle.
bool pump_until_idle(int max_iterations);

}  // namespace platform::net
