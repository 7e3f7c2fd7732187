/*
 * Runs the asynchronous requests of platform::net against an httplib server that the fixture
 * starts on its own thread at 127.0.0.1. A test starts a get, post or download and then pumps on
 * its own thread, because answers are delivered inside the pump; keep stores the answer in a slot
 * and await pumps until nothing is open. Downloads land below home_, which SetUp makes the caches
 * folder, so the files on disk are checked along with the answers. The /hang handler waits for
 * released_, which the server's threads and the test share under mutex_. TearDown has to set it
 * before it stops the server and joins the thread.
 */
#include "platform/net/net.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace fs = platform::fs;
namespace net = platform::net;

namespace {

// The length is passed because the text holds null bytes, where a constructor taking only the
// pointer would stop. The 16 bytes are 8 up to the second line feed, 4 up to the last carriage
// return and 4 letters.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// A port on 127.0.0.1 that nothing listens on: bound once, then released.
int closed_port() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then tells which one it was.
  addr.sin_port = 0;
  ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(sock);
  return ntohs(addr.sin_port);
}

// The body is optional so that a get can pass headers alone.
net::Options with_headers(std::vector<net::Header> headers, std::string body = {}) {
  net::Options o;
  o.headers = std::move(headers);
  o.body = std::move(body);
  return o;
}

// Gives nullopt for a file that cannot be opened, which keeps a missing file apart from an empty
// one. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays the server on 127.0.0.1 and keeps the caches folder in a fresh
// directory per test.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::clear();
    // Process id and test name make the folder unique, so test processes running side by side do
    // not share files.
    home_ = std::filesystem::temp_directory_path() /
            ("pomsi-net-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    fs::set_root(fs::Folder::Caches, home_);

    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hello", "text/plain");
    });
    // The bar between the two values makes an empty second one visible: "abc==" and "" come back
    // as "abc==|".
    server_.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Token") + "|" + req.get_header_value("X-Empty"),
                      "image/png");
    });
    // The size goes in front of the body so that a body cut off at a null byte shows up in the
    // comparison.
    server_.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::to_string(req.body.size()) + ":" + req.body + "|" +
                          req.get_header_value("Content-Type"),
                      "text/plain");
    });
    server_.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kPng, "image/png");
    });
    // The digits in the path become the status, so "/status/404" answers 404. A 304 carries no
    // body in HTTP, hence the exception.
    server_.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      if (res.status != 304) res.set_content("status body", "text/plain");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    // A redirect to the address in the query ("/to?a=ADDRESS").
    server_.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("a"));
    });
    // Holds the request open until TearDown sets released_. Waiting gives the mutex back, so
    // several requests can hang at once and the test thread can still take the lock.
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Bounded so a failing test cannot keep the server from stopping.
      released_cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // An answer without end, and one that says its length up front.
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // The provider never calls sink.done(), so blocks of 64 KiB follow each other until the
      // client goes away. A chunked answer announces no length, so a size limit can only act on
      // what has already arrived.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'x');
        return sink.write(block.data(), block.size());
      });
    });
    // Here httplib sends a Content-Length of 307200, so the size is known before the first byte of
    // the body.
    server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300 * 1024, 'y'), "text/plain");
    });
    // One request per connection, so stop() does not wait out idle keep-alives.
    server_.set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known as soon as this call returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is lost on a server whose loop has not begun yet.
    while (!server_.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    {
      // The flag changes under the mutex so that a handler that has just tested it and is about to
      // sleep cannot miss the wake-up.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    // Open requests get a chance to finish while the server still runs. The result is ignored
    // because the clean-up goes on either way.
    net::pump_until_idle(100);
    server_.stop();
    thread_.join();
    std::filesystem::remove_all(home_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Runs until the one answer of a request arrives.
  std::optional<net::Response> await(std::optional<net::Response>& slot) {
    // An ASSERT cannot be used in a function that returns a value, so callers assert on the
    // returned slot themselves before they read it.
    EXPECT_TRUE(net::pump_until_idle(200));
    return slot;
  }

  // The callback refers to the slot, so the slot must outlive the request. A second answer fails
  // the test instead of silently replacing the first.
  net::Callback keep(std::optional<net::Response>& slot) {
    return [&slot](const net::Response& r) {
      EXPECT_FALSE(slot.has_value()) << "second answer for one request";
      slot = r;
    };
  }

  std::vector<std::string> cache_entries(const std::string& folder) {
    std::vector<std::string> out;
    // With an error code a missing folder gives an empty list instead of an exception, so "no
    // folder" and "empty folder" count alike.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(home_ / folder, ec)) {
      out.push_back(e.path().filename().string());
    }
    return out;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  // Guarded by mutex_. It goes from false to true once, in TearDown.
  bool released_ = false;
  std::filesystem::path home_;
};

TEST_F(NetTest, AnswerArrivesOnlyInsidePumpOnTheCallingThread) {
  std::optional<net::Response> got;
  // A default thread id belongs to no thread, so the comparison below can only hold after the
  // callback has run.
  std::thread::id where;
  const auto h = net::get(url("/hello"), [&](const net::Response& r) {
    got = r;
    where = std::this_thread::get_id();
  });
  ASSERT_NE(h, 0u);
  // This is no race with the server: even if its answer is already in, it is not delivered before
  // the pump.
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(net::in_flight(), 1u);

  ASSERT_TRUE(net::pump_until_idle(200));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_FALSE(got->is_error);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "hello");
  EXPECT_EQ(got->url, url("/hello"));
  EXPECT_EQ(got->header("x-reply"), "yes");
  EXPECT_EQ(got->header("Content-Type"), "text/plain");
  EXPECT_FALSE(got->header("X-Absent").has_value());
  EXPECT_FALSE(got->file.has_value());
  EXPECT_EQ(net::in_flight(), 0u);
  EXPECT_FALSE(net::cancel(h)) << "an answered request is no longer cancellable";
}

TEST_F(NetTest, RequestsThatCannotStartStillAnswerOnlyInsidePump) {
  struct Case {
    const char* what;
    std::function<net::Handle(net::Callback)> start;
  };
  // Each case is wrong before anything is sent. The caller still gets a real handle and an error
  // answer later, so it needs no second path for requests that fail at once.
  const std::vector<Case> cases = {
      {"line break in address", [&](net::Callback cb) { return net::get(url("/hello\r\nX: y"), cb); }},
      {"header injection",
       [&](net::Callback cb) {
         return net::get(url("/hello"), cb, with_headers({{"X-A", "1\r\nX-B: 2"}}));
       }},
      {"file name leaving its folder",
       [&](net::Callback cb) {
         return net::download(url("/image.png"), "../escape.png", fs::Folder::Caches, cb);
       }},
      {"absolute file name",
       [&](net::Callback cb) {
         return net::download(url("/image.png"), "/tmp/escape.png", fs::Folder::Caches, cb);
       }},
  };
  for (const auto& c : cases) {
    std::optional<net::Response> got;
    const auto h = c.start(keep(got));
    EXPECT_NE(h, 0u) << c.what;
    EXPECT_FALSE(got.has_value()) << c.what;
    // One pump is enough, as these answers wait for nothing from the network.
    net::pump();
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_TRUE(got->is_error) << c.what;
    EXPECT_EQ(got->status, 0) << c.what;
    EXPECT_FALSE(got->file.has_value()) << c.what;
  }
  // The caches folder is home_ itself, so "../escape.png" would have landed in its parent.
  EXPECT_FALSE(std::filesystem::exists(home_.parent_path() / "escape.png"));
}

TEST_F(NetTest, CancelledRequestNeverAnswers) {
  bool called = false;
  const auto early = net::get(url("/hello"), [&](const net::Response&) { called = true; });
  EXPECT_TRUE(net::cancel(early));

  // One that the server is already holding.
  const auto held = net::get(url("/hang"), [&](const net::Response&) { called = true; });
  // False means that something is still open, here the request that the server is holding.
  EXPECT_FALSE(net::pump_until_idle(4));
  EXPECT_TRUE(net::cancel(held));
  EXPECT_FALSE(net::cancel(held));

  // A refused one waiting for its error answer.
  const auto refused = net::get("http://bad\naddress", [&](const net::Response&) { called = true; });
  // A refused request counts as open until its error has been delivered, so it can be cancelled
  // like one in progress.
  EXPECT_TRUE(net::cancel(refused));

  // Cancelled requests no longer count as open, so the pump reports idle although none of the
  // three was answered.
  EXPECT_TRUE(net::pump_until_idle(200));
  EXPECT_FALSE(called);
}

TEST_F(NetTest, CallbackMayCancelAnotherFinishedRequest) {
  int answers = 0;
  net::Handle a = 0, b = 0;
  // Cancels both handles without knowing which request answered first, so it also cancels the one
  // whose callback is running.
  auto cb = [&](const net::Response&) {
    ++answers;
    net::cancel(a);
    net::cancel(b);
  };
  // No callback can run before the pump, so both handles are set by the time cb reads them.
  a = net::get(url("/hello"), cb);
  b = net::get(url("/hello"), cb);
  EXPECT_TRUE(net::pump_until_idle(200));
  // If both transfers are finished when the first callback runs, the second must still stay
  // silent.
  EXPECT_EQ(answers, 1);
}

TEST_F(NetTest, CancelledDownloadLeavesNoFile) {
  const auto h = net::download(url("/hang"), "xpcache/held.png", fs::Folder::Caches,
                               [](const net::Response&) { ADD_FAILURE() << "answered"; });
  EXPECT_FALSE(net::pump_until_idle(4));
  EXPECT_TRUE(net::cancel(h));
  // Checked without another pump: once cancel returns, not even a partial file may be there.
  EXPECT_TRUE(cache_entries("xpcache").empty());
}

// The flag is_error is for requests that got no usable answer. A 404 or 500 did get one, so its
// status and body are passed on.
TEST_F(NetTest, StatusesOtherThanSuccessAreAnswersNotErrors) {
  for (int status : {201, 404, 500}) {
    std::optional<net::Response> got;
    net::get(url("/status/" + std::to_string(status)), keep(got));
    ASSERT_TRUE(await(got).has_value());
    EXPECT_FALSE(got->is_error) << status;
    EXPECT_EQ(got->status, status);
    EXPECT_EQ(got->body, "status body");
  }
}

TEST_F(NetTest, HeadersRoundTrip) {
  std::optional<net::Response> got;
  net::get(url("/echo-header"), keep(got), with_headers({{"X-Token", "abc=="}, {"X-Empty", ""}}));
  ASSERT_TRUE(await(got).has_value());
  EXPECT_EQ(got->body, "abc==|");
  EXPECT_EQ(got->header("Content-Type"), "image/png");
  EXPECT_EQ(got->header("content-type"), "image/png");
}

TEST_F(NetTest, PostBodyArrivesWhole) {
  std::optional<net::Response> got;
  // The explicit 9 keeps the null byte and the "z" behind it: seven characters, the null, then one
  // more.
  const std::string body("a=1&b=2\0z", 9);
  net::post(url("/post"), keep(got),
            with_headers({{"Content-Type", "application/x-www-form-urlencoded"}}, body));
  ASSERT_TRUE(await(got).has_value());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "9:" + body + "|application/x-www-form-urlencoded");
}

TEST_F(NetTest, DownloadKeepsTheFileOnlyForSuccess) {
  struct Case {
    std::string path;
    // An empty optional means the file does not exist before the download.
    std::optional<std::string> before;  // what the file held before
    long status;
    std::optional<std::string> after;   // what it holds after; nullopt = no file
    // Whether the answer names the file. For a 304 that depends on an earlier copy: with "cached"
    // on disk the answer points to it, without one there is nothing to name.
    bool answered_file;
  };
  const std::vector<Case> cases = {
      {"/image.png", std::nullopt, 200, kPng, true},
      {"/image.png", "old", 200, kPng, true},
      {"/status/404", std::nullopt, 404, std::nullopt, false},
      {"/status/500", std::nullopt, 500, std::nullopt, false},
      {"/status/304", "cached", 304, "cached", true},
      {"/status/304", std::nullopt, 304, std::nullopt, false},
      // A failed refresh does not destroy what was cached before.
      {"/status/404", "cached", 404, "cached", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.before ? " over " + *c.before : ""));
    // Each row starts without the folder, so a file left by the row before cannot pass for a
    // result.
    std::filesystem::remove_all(home_ / "xpcache");
    if (c.before) {
      std::filesystem::create_directories(home_ / "xpcache");
      // The temporary stream closes at the end of the statement, so the old content is on disk
      // before the download starts.
      std::ofstream(home_ / "xpcache" / "a.png", std::ios::binary) << *c.before;
    }
    std::optional<net::Response> got;
    net::download(url(c.path), "xpcache/a.png", fs::Folder::Caches, keep(got));
    ASSERT_TRUE(await(got).has_value());
    EXPECT_FALSE(got->is_error);
    EXPECT_EQ(got->status, c.status);
    // Even the "status body" sent with a 404 is not passed on for a download.
    EXPECT_TRUE(got->body.empty());
    EXPECT_EQ(slurp(home_ / "xpcache" / "a.png"), c.after);
    EXPECT_EQ(got->file.has_value(), c.answered_file);
    if (got->file) {
      EXPECT_EQ(*got->file, fs::path_for("xpcache/a.png", fs::Folder::Caches));
    }
    // Nothing half-written is left beside it.
    EXPECT_EQ(cache_entries("xpcache").size(), c.after ? 1u : 0u);
  }
}

TEST_F(NetTest, DownloadAnswersWithHeaders) {
  std::optional<net::Response> got;
  // Neither "xpcache" nor "deep" exists yet, so the download has to create both folders.
  net::download(url("/image.png"), "xpcache/deep/b.png", fs::Folder::Caches, keep(got));
  ASSERT_TRUE(await(got).has_value());
  EXPECT_EQ(got->header("Content-Type"), "image/png");
  EXPECT_EQ(slurp(home_ / "xpcache" / "deep" / "b.png"), kPng);
}

TEST_F(NetTest, HangingServerEndsWithTheTimeOut) {
  std::optional<net::Response> got;
  net::Options quick;
  // Far below the 10 seconds that /hang may wait, so the request's own limit is what ends it.
  quick.timeout_ms = 300;
  net::get(url("/hang"), keep(got), quick);
  ASSERT_TRUE(await(got).has_value());
  EXPECT_TRUE(got->is_error);
  EXPECT_EQ(got->status, 0);
  EXPECT_TRUE(got->body.empty());
  EXPECT_FALSE(got->error.empty());
}

TEST_F(NetTest, UnreachablePortIsANetworkErrorAndTheLogKeepsTheQueryOut) {
  // The query carries a marker text. The answer must return the whole address, while the log may
  // show the path but not the marker.
  const std::string address =
      "http://127.0.0.1:" + std::to_string(closed_port()) + "/mirtal_xp.php?asku=SECRET_TOKEN";
  std::optional<net::Response> got;
  net::get(address, keep(got));
  ASSERT_TRUE(await(got).has_value());
  EXPECT_TRUE(got->is_error);
  EXPECT_EQ(got->status, 0);
  EXPECT_EQ(got->url, address);
  EXPECT_TRUE(platform::log::contains("/mirtal_xp.php"));
  EXPECT_FALSE(platform::log::contains("SECRET_TOKEN"));
}

TEST_F(NetTest, UnreachableDownloadLeavesNoFile) {
  std::optional<net::Response> got;
  net::download("http://127.0.0.1:" + std::to_string(closed_port()) + "/a.png", "xpcache/a.png",
                fs::Folder::Caches, keep(got));
  ASSERT_TRUE(await(got).has_value());
  EXPECT_TRUE(got->is_error);
  EXPECT_TRUE(cache_entries("xpcache").empty());
}

TEST_F(NetTest, RedirectsAreFollowedOnlyToWebAddresses) {
  std::optional<net::Response> followed;
  net::get(url("/redirect"), keep(followed));
  ASSERT_TRUE(await(followed).has_value());
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "hello");
  EXPECT_EQ(followed->header("X-Reply"), "yes");
  EXPECT_FALSE(followed->header("Location").has_value()) << "headers are the final answer's";

  // The same rule has to hold for an address given directly and for one reached by a redirect.
  for (const std::string& address : {url("/redirect-file"), std::string("file:///etc/passwd")}) {
    std::optional<net::Response> refused;
    net::get(address, keep(refused));
    ASSERT_TRUE(await(refused).has_value());
    EXPECT_TRUE(refused->is_error) << address;
    EXPECT_TRUE(refused->body.empty()) << address;
  }
}

// The same server under another host name, port or scheme is another origin:
// what it answers is never taken for the asked address's answer, for a
// request or a download.
TEST_F(NetTest, RedirectsAreFollowedOnlyWithinTheOrigin) {
  const std::string port = std::to_string(port_);
  struct Case {
    std::string target;
    bool followed;
  } cases[] = {
      {"/hello", true},
      {"http://127.0.0.1:" + port + "/hello", true},
      {"http://localhost:" + port + "/hello", false},
      {"https://127.0.0.1:" + port + "/hello", false},
      {"http://127.0.0.1:1/hello", false},
      {"//localhost:" + port + "/hello", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // The target has colons and slashes of its own, so it is encoded to travel as one query value.
    const std::string address = url("/to?a=" + httplib::detail::encode_query_param(c.target));
    std::optional<net::Response> answer, file;
    net::get(address, keep(answer));
    net::download(address, "redirected.png", fs::Folder::Caches, keep(file));
    // This first await pumps until both requests are done, so the next one finds its slot already
    // filled.
    ASSERT_TRUE(await(answer).has_value());
    ASSERT_TRUE(await(file).has_value());
    EXPECT_EQ(answer->is_error, !c.followed);
    EXPECT_EQ(answer->body, c.followed ? "hello" : "");
    EXPECT_EQ(file->file.has_value(), c.followed);
    EXPECT_EQ(std::filesystem::exists(home_ / "redirected.png"), c.followed);
    // Removed so that the next row's check does not find this row's file.
    std::filesystem::remove(home_ / "redirected.png");
  }
}

}  // namespace

namespace {

// Every answer the game reads has a ceiling; past it the request fails like a bad answer.
TEST_F(NetTest, AnswersPastTheirSizeLimitFailAndLeaveNothing) {
  // Both routes run with and without a file: "/endless" passes the limit only while data arrives,
  // "/large" already announces too much.
  struct Case {
    const char* path;
    bool download;
  } cases[] = {{"/endless", false}, {"/large", false}, {"/endless", true}, {"/large", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.download ? " downloaded" : ""));
    std::optional<net::Response> got;
    net::Options small;
    small.max_bytes = 100 * 1024;
    if (c.download) net::download(url(c.path), "big/answer.txt", fs::Folder::Caches, keep(got), small);
    else net::get(url(c.path), keep(got), small);
    ASSERT_TRUE(await(got).has_value());
    EXPECT_TRUE(got->is_error);
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->body.empty());
    // The number is the limit set above, 100 * 1024 = 102400.
    EXPECT_EQ(got->error, "answer larger than 102400 bytes");
    EXPECT_TRUE(cache_entries("big").empty());
  }
  // Within the limit the same answer arrives whole.
  std::optional<net::Response> got;
  net::Options roomy;
  // Exactly the size of the answer, which shows that the limit itself is still allowed.
  roomy.max_bytes = 300 * 1024;
  net::get(url("/large"), keep(got), roomy);
  ASSERT_TRUE(await(got).has_value());
  EXPECT_FALSE(got->is_error) << got->error;
  EXPECT_EQ(got->body.size(), 300u * 1024);
}

}  // namespace
