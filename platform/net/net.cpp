/*
 * Runs HTTP requests on one libcurl multi handle without threads of its own; everything moves
 * forward inside pump(). get(), post() and download() all go through start(), which sets up a
 * Transfer and files it in the shared State under its handle. collect() lets libcurl work, during
 * which on_header() and on_body() fill the Transfer, then has finish() settle each ended one and
 * queues its handle. deliver() runs the callbacks in that queue's order. Requests that cannot
 * start join the same queue, so their callers hear of it in the same way. The shared state has no
 * lock, so calls must come from one thread.
 */
#include "platform/net/net.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <new>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "platform/log/log.hpp"

namespace platform::net {
namespace {

constexpr std::string_view kModule = "net";
// The longest single wait of pump_until_idle(), in milliseconds.
constexpr int kPollMs = 50;

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Queries carry tokens and ids, so debug lines show only scheme, host and path.
std::string loggable(std::string_view url) {
  // find() gives npos, the largest value, for a missing mark, so min() picks whichever comes first
  // or keeps the whole text.
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  std::string out(url);
  const auto start = out.find("://");
  if (start != std::string::npos) {
    const auto host = start + 3;
    const auto slash = out.find('/', host);
    const auto at = out.rfind('@', slash == std::string::npos ? out.size() : slash);
    if (at != std::string::npos && at >= host) out.erase(host, at + 1 - host);
  }
  return out;
}

// A CR or LF would end a header line early and let the rest count as another one. A zero byte
// counts too, since c_str() would cut the text there.
bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos;
}

// All that one request owns. libcurl holds raw pointers to this object and to its error buffer, so
// it lives behind a unique_ptr and must not change its address while the transfer runs.
struct Transfer {
  Handle handle = 0;
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  Callback callback;
  Response response;
  std::string post_body;  // libcurl reads it in place while the transfer runs
  std::optional<std::filesystem::path> target;
  // While this is not empty, the destructor deletes the file it names. finish() empties it once
  // the file has been renamed.
  std::filesystem::path partial;
  std::FILE* file = nullptr;
  bool write_failed = false;
  std::size_t max_bytes = kDefaultMaxBytes, received = 0;
  bool too_large = false;
  // The origin (scheme, host and port) a redirect must keep, and the status
  // of the answer whose headers are arriving.
  std::string origin;
  long answer_status = 0;
  bool redirect_refused = false;
  char error[CURL_ERROR_SIZE] = {};

  // By now the easy handle must be out of the multi handle; cancel(), collect() and ~State see to
  // that. The file is closed before it is removed, as some systems refuse to delete an open one,
  // and the header list goes after the easy handle that refers to it.
  ~Transfer() {
    if (file) std::fclose(file);
    if (!partial.empty()) {
      std::error_code ec;
      std::filesystem::remove(partial, ec);
    }
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(header_list);
  }
};

struct State {
  CURLM* multi = nullptr;
  // Requests not yet delivered, finished or not. Cancel removes from here, so
  // delivery always checks again.
  std::unordered_map<Handle, std::unique_ptr<Transfer>> active;
  // Handles of ended requests in the order they ended. They are numbers and not pointers, so an
  // entry whose Transfer has been cancelled does no harm.
  std::deque<Handle> ready;
  Handle next = 1;

  State() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~State() {
    // The order matters: easy handles leave the multi handle, then the Transfers clean them up,
    // then the multi handle goes, and the global cleanup comes last.
    for (auto& [h, t] : active) {
      if (t->easy) curl_multi_remove_handle(multi, t->easy);
    }
    active.clear();
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
};

State& state() {
  static State s;
  return s;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Returning less than n makes libcurl stop with CURLE_WRITE_ERROR.
  if (n > t->max_bytes - t->received) {
    t->too_large = true;
    return 0;
  }
  t->received += n;
  // A download goes straight to disk, so response.body stays empty for it whatever the status.
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->write_failed = true;
      return 0;
    }
    return n;
  }
  try {
    t->response.body.append(data, n);
  } catch (const std::bad_alloc&) {
    // Never thrown through libcurl's C frames.
    t->too_large = true;
    return 0;
  }
  return n;
}

// "scheme://host:port" of an address, resolved against `base` when it is
// relative; "" when it cannot be read.
std::string origin_of(const char* url, const char* base = nullptr) {
  CURLU* u = curl_url();
  if (!u) return "";
  std::string out;
  // The base goes in first; setting a second address on the same handle then resolves a relative
  // one against it.
  if ((!base || curl_url_set(u, CURLUPART_URL, base, 0) == CURLUE_OK) &&
      curl_url_set(u, CURLUPART_URL, url, 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out = std::string(scheme) + "://" + host + ":" + port;
      for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return out;
}

// libcurl calls this with one header line at a time, line end included; trim() takes that off. Any
// return value other than n makes it abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  // A status line starts a new answer (a redirect, or an interim 100), whose
  // headers replace those seen so far.
  if (line.starts_with("HTTP/")) {
    t->response.headers.clear();
    const auto space = line.find(' ');
    // The three characters after the first space: "HTTP/1.1 302 Found" gives 302.
    t->answer_status = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
    return n;
  }
  const auto colon = line.find(':');
  // A redirect is followed only within the origin of the request: an answer
  // from another host or over another scheme is never taken for this one's.
  if (colon != std::string_view::npos && t->answer_status >= 300 && t->answer_status < 400 &&
      iequals(trim(line.substr(0, colon)), "location")) {
    const std::string target(trim(line.substr(colon + 1)));
    char* current = nullptr;
    // This is the address that has just answered, so after one redirect a relative "Location: /b"
    // is resolved against the new address and not the first one.
    curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &current);
    // An empty origin must be tested on its own: two addresses that cannot be read would both give
    // "" and compare equal.
    if (t->origin.empty() || origin_of(target.c_str(), current) != t->origin) {
      t->redirect_refused = true;
      return 0;  // libcurl stops with CURLE_WRITE_ERROR
    }
  }
  // The blank line that ends the headers has no colon and is passed over. Repeated headers are
  // kept as separate entries.
  if (colon != std::string_view::npos && colon > 0) {
    t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
  }
  return n;
}

// Takes a request that could not start and queues it as if it had ended. The callback therefore
// never runs inside get(), post() or download(), and the caller has the handle before it hears of
// the failure.
Handle fail_later(std::unique_ptr<Transfer> t, std::string reason) {
  auto& s = state();
  log::debug(kModule, "request to " + loggable(t->response.url) + " not started: " + reason);
  t->response.is_error = true;
  t->response.error = std::move(reason);
  const Handle h = t->handle;
  s.ready.push_back(h);
  s.active.emplace(h, std::move(t));
  return h;
}

Handle start(std::string url, bool post, std::optional<std::pair<std::string, fs::Folder>> into,
             Callback callback, Options options) {
  auto& s = state();
  auto t = std::make_unique<Transfer>();
  // Numbered before the first check, because fail_later() files a failed request under this
  // handle.
  t->handle = s.next++;
  t->callback = std::move(callback);
  // A copy, since url is still needed below for the checks and for libcurl.
  t->response.url = url;

  if (!s.multi) return fail_later(std::move(t), "no transfer engine");
  if (has_line_break(url)) return fail_later(std::move(t), "address with a line break");
  for (const auto& [name, value] : options.headers) {
    if (name.empty() || has_line_break(name) || has_line_break(value) ||
        name.find(':') != std::string::npos) {
      return fail_later(std::move(t), "malformed header");
    }
    // "Name;" is libcurl's way of sending a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->header_list = curl_slist_append(t->header_list, line.c_str());
  }

  if (into) {
    const auto& [name, folder] = *into;
    const auto slash = name.rfind('/');
    // Only a name with a folder part needs this: "maps/a/b.png" makes "maps/a" first.
    if (slash != std::string::npos && slash > 0 && !fs::make_dirs(name.substr(0, slash), folder)) {
      return fail_later(std::move(t), "cannot make the folder of " + name);
    }
    auto target = fs::path_for(name, folder);
    // The handle keeps two downloads of the same name apart: "a.png" with handle 7 is written to
    // "a.png.download-7". An earlier "a.png" stays as it was until finish() renames the new file
    // over it.
    auto partial = fs::path_for(name + ".download-" + std::to_string(t->handle), folder);
    if (!target || !partial) return fail_later(std::move(t), "refused file name");
    t->file = std::fopen(partial->c_str(), "wb");
    if (!t->file) return fail_later(std::move(t), "cannot write " + name);
    t->target = std::move(target);
    // Set only after the file has been opened, so a request that failed before this has nothing to
    // delete.
    t->partial = std::move(*partial);
  }

  t->easy = curl_easy_init();
  if (!t->easy) return fail_later(std::move(t), "no transfer handle");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  t->origin = origin_of(url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  // Keeps libcurl from using signals for its timeouts, which are unsafe in a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Addresses partly come from downloaded lists: never let one reach files,
  // mail or other protocols, directly or by a redirect.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // For libcurl 0 means no time limit, so a zero or negative timeout_ms lets the request run for
  // as long as it takes.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0, options.timeout_ms)));
  t->max_bytes = options.max_bytes;
  // An answer that announces its length is refused before its body is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(
                                                     options.max_bytes, std::numeric_limits<curl_off_t>::max())));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  if (t->header_list) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->header_list);
  if (post) {
    t->post_body = std::move(options.body);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->post_body.data());
    // The size is given outright, so a body with zero bytes in it is sent whole instead of being
    // measured as a C string.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post_body.size()));
  }
  if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
    return fail_later(std::move(t), "transfer engine refused the request");
  }
  const Handle h = t->handle;
  s.active.emplace(h, std::move(t));
  return h;
}

void finish(Transfer& t, CURLcode result) {
  Response& r = t.response;
  if (t.file) {
    // fclose() writes out what is still buffered, so a full disk may show only here. It has to
    // come before the rename, or a cut file could take the target's place.
    if (std::fclose(t.file) != 0) t.write_failed = true;
    t.file = nullptr;
  }
  // On failure the caller gets no part of the answer: status 0, no headers and no body, just the
  // reason.
  if (result != CURLE_OK || t.write_failed) {
    r.is_error = true;
    r.status = 0;
    r.headers.clear();
    r.body.clear();
    // A refused redirect, an oversized body and a failed write all make libcurl report the same
    // write error, so the flags set in the callbacks are asked before its own text.
    r.error = t.redirect_refused ? std::string("a redirect to another host or scheme was refused")
              : t.too_large || result == CURLE_FILESIZE_EXCEEDED
                  ? "answer larger than " + std::to_string(t.max_bytes) + " bytes"
              : t.write_failed ? "could not write the downloaded file"
                               : std::string(t.error[0] ? t.error : curl_easy_strerror(result));
    log::debug(kModule, "request to " + loggable(r.url) + " failed: " + r.error);
    return;  // the partial file goes with the transfer
  }
  // An answer such as 404 is not an error here: is_error stays false and the caller must look at
  // the status.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (!t.target) return;

  std::error_code ec;
  if (r.status >= 200 && r.status < 300) {
    std::filesystem::rename(t.partial, *t.target, ec);
    if (ec) {
      r.is_error = true;
      r.error = "could not keep the downloaded file: " + ec.message();
      log::debug(kModule, "download from " + loggable(r.url) + " failed: " + r.error);
      return;
    }
    // Without this the destructor would try to remove the partial name again.
    t.partial.clear();
    r.file = t.target;
  } else if (r.status == 304) {
    // 304 means the copy from an earlier download is still current, so that file is reported if it
    // exists; the new partial file is dropped with the transfer.
    if (std::filesystem::exists(*t.target, ec)) r.file = t.target;
  } else {
    log::debug(kModule, "download from " + loggable(r.url) + " answered " +
                            std::to_string(r.status) + ", nothing kept");
  }
}

void deliver() {
  auto& s = state();
  // A request that fails to start inside a callback is queued at once and delivered by this same
  // loop.
  while (!s.ready.empty()) {
    const Handle h = s.ready.front();
    s.ready.pop_front();
    auto it = s.active.find(h);
    if (it == s.active.end()) continue;  // cancelled after it finished
    // The Transfer leaves the map before its callback runs, so the callback may start or cancel
    // requests freely; cancelling its own handle gives false. The response is destroyed right
    // after the call, so a callback must copy or move what it wants to keep.
    std::unique_ptr<Transfer> t = std::move(it->second);
    s.active.erase(it);
    if (t->callback) t->callback(t->response);
  }
}

void collect() {
  auto& s = state();
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* e = msg->easy_handle;
    // Copied now because the message may not be read once its easy handle has been removed from
    // the multi handle.
    const CURLcode result = msg->data.result;
    Transfer* t = nullptr;
    curl_easy_getinfo(e, CURLINFO_PRIVATE, &t);
    // The easy handle itself lives on in the Transfer, as finish() still asks it for the status.
    curl_multi_remove_handle(s.multi, e);
    if (!t) continue;
    finish(*t, result);
    s.ready.push_back(t->handle);
  }
}

}  // namespace

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    // The first match wins when a header was sent more than once.
    if (iequals(k, name)) return v;
  }
  return std::nullopt;
}

Handle get(std::string url, Callback callback, Options options) {
  return start(std::move(url), false, std::nullopt, std::move(callback), std::move(options));
}

Handle post(std::string url, Callback callback, Options options) {
  return start(std::move(url), true, std::nullopt, std::move(callback), std::move(options));
}

Handle download(std::string url, std::string name, fs::Folder folder, Callback callback,
                Options options) {
  return start(std::move(url), false, std::make_pair(std::move(name), folder), std::move(callback),
               std::move(options));
}

bool cancel(Handle handle) {
  auto& s = state();
  auto it = s.active.find(handle);
  if (it == s.active.end()) return false;
  // libcurl wants the easy handle out of the multi handle before it is cleaned up, which the erase
  // below does. The erase also deletes a partial download, and the callback never runs.
  if (it->second->easy) curl_multi_remove_handle(s.multi, it->second->easy);
  s.active.erase(it);  // a stale entry in `ready` is skipped at delivery
  return true;
}

void pump() {
  if (!state().multi) return;
  collect();
  deliver();
}

std::size_t in_flight() { return state().active.size(); }

bool pump_until_idle(int max_iterations) {
  auto& s = state();
  for (int i = 0; i < max_iterations; ++i) {
    pump();
    if (s.active.empty()) return true;
    // Sleeps until a socket has news, for 50 ms at most, so 20 iterations spend about one second
    // waiting at the longest.
    if (s.ready.empty() && s.multi) curl_multi_poll(s.multi, nullptr, 0, kPollMs, nullptr);
  }
  // Picks up what arrived during the last wait; with max_iterations 0 it is the only pump.
  pump();
  return s.active.empty();
}

}  // namespace platform::net
