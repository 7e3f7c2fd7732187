/*
 * Runs the built game binary as a child process for the end-to-end cases and reads back what it
 * leaves behind. A case first writes its saved files into a temporary home, then play() stores a
 * script there, run() starts the binary through the shell, and the report comes back as JSON for
 * the lookup helpers. The test process and the game share nothing but files and environment
 * variables, so saves must be in place before a run starts. start() and wait_for_exit() are the
 * other route, for a process that has to keep running while the case does something else.
 */
#include <ctime>
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/start.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/core/session.hpp"
#include "game/core/utils.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"

namespace e2e {
namespace {

// Makes one shell word of `s`. Nothing can be escaped inside single quotes, so each quote closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Points the documents folder at the case's home while `fn` writes.
template <class F>
void in_documents(const std::filesystem::path& home, F fn) {
  platform::fs::set_root(platform::fs::Folder::Documents, home / "documents");
  fn();
  // A failed ASSERT inside `fn` returns from the lambda only, so the root is still reset here.
  platform::fs::set_root(platform::fs::Folder::Documents, {});
}

}  // namespace

void Case::SetUp() {
  // mkdtemp overwrites the six X characters in place, so the template has to be a mutable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "pomsi-e2e-XXXXXX").string();
  home = mkdtemp(tmpl.data());
}

void Case::TearDown() {
  if (HasFailure()) {
    std::printf("e2e: the case's files are kept in %s\n", home.c_str());
    return;
  }
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

// Removes the entries but keeps the folder itself, so `home` stays valid for the next run.
void Case::clear_home() {
  for (const auto& entry : std::filesystem::directory_iterator(home)) std::filesystem::remove_all(entry.path());
}

void Case::save_game(const Json& game, const Json& stats, const Json& character) {
  Json rec = lib_stats::new_record();
  // Each field replaces the whole value under its key, whereas the merge_patch below goes into
  // nested objects and drops keys whose patch value is null.
  for (auto& [k, v] : game.items()) rec["game"][k] = v;
  for (auto& [k, v] : stats.items()) rec["stats"][k] = v;
  for (auto& [k, v] : character.items()) rec["character"][k] = v;
  rec.merge_patch(record_patch);
  // Set after the patch, so while the flag is on, this one date replaces any daily_reward_dates
  // the patch brought.
  if (daily_gift_collected) rec["daily_reward_dates"] = Json::array({static_cast<std::int64_t>(std::time(nullptr))});
  in_documents(home, [&] {
    ASSERT_TRUE(lib_database::write_record(rec));
    lib_database::close();
  });
}

Json Case::saved_game() {
  Json out;
  in_documents(home, [&] {
    auto loaded = lib_database::read_record();
    if (loaded.record) out = *loaded.record;
    lib_database::close();
  });
  return out;
}

void Case::save_session(const Json& session) {
  // A player's session is always a whole one, a new game's changed by play:
  // the case's fields lie over a new session's (a null takes a field away).
  Json whole = session::new_record();
  whole.merge_patch(session);
  in_documents(home, [&] { ASSERT_TRUE(utils::saveTable(whole, "session.dat")); });
}

Outcome Case::run(const std::string& args) {
  std::string cmd = "POMSI_HOME=" + quoted(home.string()) +
                    " POMSI_QUIET=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + environment + " " +
                    quoted(POMSI_BINARY) +
                    " " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  // The outcome keeps its default status of -1, which no normal exit gives.
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

// Returns to the caller at once with the child's pid, or -1 when fork fails. The variables are set
// after the fork, so the test's own environment is unchanged.
pid_t start(const std::filesystem::path& home, const std::vector<std::string>& args) {
  std::vector<std::string> argv_text = {POMSI_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("POMSI_HOME", home.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int null = ::open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  // These pointers refer into argv_text, which must stay alive and unchanged until execv; the list
  // has to end with a null.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(POMSI_BINARY, argv.data());
  // Reached only when execv fails. _exit ends the child without running the exit handlers or
  // flushing the output buffers it inherited from the test.
  _exit(127);
}

// Polls every 5 ms. `status` is the raw wait status, to be read with WIFEXITED and its kin; after
// a timeout it describes the killed process.
bool wait_for_exit(pid_t pid, std::chrono::milliseconds limit, int& status) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  // Collects the killed child, so it does not linger as a zombie.
  waitpid(pid, &status, 0);
  return false;
}

Outcome Case::play(const std::string& script, const std::string& args, bool gl) {
  const std::string script_file = file("script.play"), report_file = file("report.json");
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // binary opens it.
  std::ofstream(script_file) << script;
  // Without this, a run that writes no report would be judged by the one from an earlier play() in
  // the same case.
  std::filesystem::remove(report_file);
  // Every scripted run draws the same random numbers unless the case picks its own seed: a draw a case
  // does not choose (today's challenge, a hidden prize's place) must not decide whether it passes.
  const std::string seed = args.find("--seed") == std::string::npos ? " --seed 1" : "";
  Outcome r = run("--headless " + std::string(gl ? "" : "--null-renderer ") + "--play " + quoted(script_file) +
              " --report " + quoted(report_file) + seed + " " + args);
  r.report = read_json(report_file);
  return r;
}

AssetsOverride::AssetsOverride(const std::filesystem::path& home, const Json& settings) {
  const std::filesystem::path from = platform::fs::root(platform::fs::Folder::Resource);
  path_ = home / "assets";
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  std::filesystem::copy(from, path_, std::filesystem::copy_options::recursive);
  Json s = read_json((path_ / "core/settings.json").string());
  // Only top-level keys are laid over: a nested object in `settings` replaces the old one whole.
  for (auto& [k, v] : settings.items()) s[k] = v;
  std::ofstream(path_ / "core/settings.json") << s.dump(1);
  const char* old = std::getenv("POMSI_ASSETS");
  had_ = old != nullptr;
  // Copied before setenv, which may invalidate the pointer getenv returned.
  old_ = old ? old : "";
  setenv("POMSI_ASSETS", path_.string().c_str(), 1);
}

// Restores the variable, or unsets it if it was not set before; the copied assets stay until the
// home folder is removed.
AssetsOverride::~AssetsOverride() {
  if (had_) setenv("POMSI_ASSETS", old_.c_str(), 1);
  else unsetenv("POMSI_ASSETS");
}

Json read_json(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  // Malformed JSON does not throw but gives a discarded value, for which both is_null() and
  // is_object() are false.
  return Json::parse(in, nullptr, false);
}

Json node(const Json& report, const std::string& name) {
  if (report.contains("nodes"))
    for (const auto& n : report["nodes"])
      if (n.value("name", "") == name) return n;
  return nullptr;
}

bool overlaps(const Json& a, const Json& b) {
  auto v = [](const Json& n, const char* k) { return n.value(k, 0.0); };
  // The comparisons are strict, so boxes that merely touch do not overlap: x 0 with width 10
  // against x 10 fails at 10 < 10.
  return v(a, "x") < v(b, "x") + v(b, "width") && v(b, "x") < v(a, "x") + v(a, "width") &&
         v(a, "y") < v(b, "y") + v(b, "height") && v(b, "y") < v(a, "y") + v(a, "height");
}

std::string node_text(const Json& report, const std::string& name) {
  const Json n = node(report, name);
  return n.is_object() && n.contains("text") && n["text"].is_string() ? n["text"].get<std::string>() : "";
}

double stat(const Json& report, const std::string& name) {
  const Json* v = nullptr;
  if (report.contains("record") && report["record"].contains("stats") && report["record"]["stats"].contains(name))
    v = &report["record"]["stats"][name];
  // NaN equals nothing, itself included, so an equality check on a missing stat fails.
  return v && v->is_number() ? v->get<double>() : std::nan("");
}

std::vector<std::string> log_lines(const Json& report, const std::string& needle) {
  std::vector<std::string> out;
  if (report.contains("log"))
    for (const auto& l : report["log"])
      if (l.is_string() && l.get<std::string>().find(needle) != std::string::npos) out.push_back(l);
  return out;
}

int missing_sounds(const std::string& output) {
  // "... N pictures and M sounds are missing from this build ..."
  const std::string tail = " sounds are missing";
  // Takes the last match and walks back over the digits before it: "and 12 sounds are missing"
  // gives 12, and no digits give 0.
  const auto end = output.rfind(tail);
  if (end == std::string::npos) return 0;
  auto from = end;
  while (from > 0 && std::isdigit(static_cast<unsigned char>(output[from - 1]))) --from;
  return from < end ? std::stoi(output.substr(from, end - from)) : 0;
}

std::string missing_list(const std::map<std::string, std::set<std::string>>& missing) {
  std::string out;
  for (const auto& entry : missing) {
    out += "\n  " + entry.first + " (";
    const char* sep = "";
    for (const auto& where : entry.second) out += sep + where, sep = "; ";
    out += ")";
  }
  return out;
}

std::vector<std::string> missing_sound_names(const Json& report) {
  const std::string head = "WARNING: sound '";
  std::vector<std::string> out;
  for (const std::string& line : log_lines(report, head)) {
    const auto from = line.find(head) + head.size();
    const auto end = line.find('\'', from);
    if (end != std::string::npos) out.push_back(line.substr(from, end - from));
  }
  return out;
}

std::vector<std::string> missing_pictures(const Json& report) {
  const std::string head = "image '", tail = "' not found, drawing a placeholder";
  std::vector<std::string> out;
  for (const std::string& line : log_lines(report, tail)) {
    const auto end = line.find(tail);
    // Searches backwards from the tail for the nearest head. In "image 'a.png' not found..." the
    // head is at 0 and the tail at 12, so 12 - 0 - 7 leaves the five characters of a.png.
    const auto from = line.rfind(head, end);
    if (from != std::string::npos) out.push_back(line.substr(from + head.size(), end - from - head.size()));
  }
  return out;
}

std::vector<std::string> missing_assets(const Json& report) {
  std::set<std::string> all;
  for (const std::string& f : missing_pictures(report)) all.insert(f);
  for (const std::string& id : missing_sound_names(report)) all.insert("sound " + id);
  return {all.begin(), all.end()};
}

Picture read_png(const std::filesystem::path& path) {
  namespace display = platform::display;
  Picture p;
  if (!std::filesystem::is_regular_file(path)) return p;
  display::set_base_dir(display::BaseDir::Temporary, path.parent_path().string());
  auto t = display::load_texture(path.filename().string(), display::BaseDir::Temporary);
  // A placeholder counts as unreadable and leaves the picture empty.
  if (t && !t->placeholder) p = {t->width, t->height, t->pixels};
  display::clear_texture_cache();
  return p;
}

}  // namespace e2e
