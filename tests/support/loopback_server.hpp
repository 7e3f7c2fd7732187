#pragma once
// One local HTTP server for the tests of the game's servers (the ad settings,
// the remote configuration, the cross-promotion): cpp-httplib on 127.0.0.1 at
// an ephemeral port, one scripted answer per path (status, headers, body,
// delay, or a dropped connection), answers a test holds back until it wants
// them, and every request line as it arrived.
// Header-only: a test program that includes it links cpp-httplib.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct Answer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;   // held this long before answering
  bool drop = false;  // the connection closes without an answer
  // A body written piece by piece (chunked) until it answers false or calls done().
  std::function<bool(httplib::DataSink&)> stream;
};

class LoopbackServer {
 public:
  using Script = std::function<Answer(const httplib::Request&)>;

  LoopbackServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    // One request per connection: a connection the client keeps alive would
    // hold stop() until the server's keep-alive wait runs out.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT", the form the host settings take.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  void route(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = [answer](const httplib::Request&) { return answer; };
  }
  void route(const std::string& path, Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(script);
  }

  // Requests for `path` are counted as they come but not answered until
  // release(path), so the test, not the machine's speed, decides when the
  // answer can arrive. Stopping the server lets held answers go.
  void hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(path);
  }
  void release(const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_.erase(path);
    }
    released_.notify_all();
  }

  // "GET /path?query HTTP/1.1" for every request, in arrival order.
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  int count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& p : paths_) n += p == path;
    return n;
  }

  void stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

 private:
  void serve(const httplib::Request& req, httplib::Response& res) {
    Script script;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      requests_.push_back(req.method + " " + req.target + " " + req.version);
      paths_.push_back(req.path);
      auto it = routes_.find(req.path);
      if (it != routes_.end()) script = it->second;
      released_.wait(lock, [&] { return stopping_ || !held_.count(req.path); });
    }
    Answer a = script ? script(req) : Answer{404, "", "text/plain"};
    if (a.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delay_ms));
    if (a.drop) {
      // A provider that gives up before any byte: the connection just closes.
      res.set_content_provider(1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return;
    }
    res.status = a.status;
    for (const auto& [k, v] : a.headers) res.set_header(k, v);
    if (a.stream) {
      auto stream = a.stream;
      res.set_chunked_content_provider(a.content_type, [stream](std::size_t, httplib::DataSink& sink) { return stream(sink); });
      return;
    }
    res.set_content(a.body, a.content_type);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::set<std::string> held_;
  bool stopping_ = false;
  std::map<std::string, Script> routes_;
  std::vector<std::string> requests_, paths_;
};

}  // namespace test_support
