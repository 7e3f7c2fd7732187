#include "platform/plugins/stand_in.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/fs/fs.hpp"
#include "platform/text/json_file.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {

// Compares the full key, case included, so a new secret field must be listed here to be masked.
bool is_secret_key(const std::string& key) {
  static const char* const kSecret[] = {"api_key", "api_secret", "app_key", "installation_id",
                                        "installation_auth_token", "secret", "token"};
  for (const char* s : kSecret)
    if (key == s) return true;
  return false;
}

void mask_in_place(Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Only text is replaced; an object or array under such a key is searched for secret keys of
      // its own.
      if (is_secret_key(it.key()) && it.value().is_string()) it.value() = mask_secret(std::string_view(it.value().get<std::string>()));
      else mask_in_place(it.value());
    }
  } else if (j.is_array()) {
    for (auto& v : j) mask_in_place(v);
  }
}

}  // namespace

std::string mask_secret(std::string_view secret) {
  // "abcdefgh" gives "****gh"; seven characters give no hint at all.
  if (secret.size() < 8) return "****";
  return "****" + std::string(secret.substr(secret.size() - 2));
}

bool append_json_line(std::string_view file, const Json& line) {
  auto path = fs::path_for(file, fs::Folder::Documents);
  if (!path) return false;
  // The dump has no line breaks, since those inside strings are escaped. One record is therefore
  // one line, which the trimming below relies on.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
  // Each file's size is looked up once, then counted on.
  static std::mutex mutex;
  static std::map<std::string, std::uintmax_t> sizes;
  // Held through lookup, trim and append, so that the counted size and the file stay in step
  // between threads.
  std::lock_guard lock(mutex);
  auto size = sizes.find(path->string());
  if (size == sizes.end()) {
    std::error_code ec;
    const auto now = std::filesystem::file_size(*path, ec);
    // A file whose size cannot be read, such as one not created yet, counts as empty.
    size = sizes.emplace(path->string(), ec ? 0 : now).first;
  }
  if (size->second + text.size() > kMaxJournalBytes) {
    // The newest lines that fill half the bound stay; the rest goes, whole lines at a time.
    std::string kept;
    if (auto old = fs::read_file(file, fs::Folder::Documents)) {
      const std::size_t keep = kMaxJournalBytes / 2;
      std::size_t from = old->size() > keep ? old->size() - keep : 0;
      if (from > 0) {
        // The search starts one byte before the cut, so a line that begins exactly at the cut is
        // kept whole. For a file of 1,048,500 bytes the cut is at 524,212 and moves on to the next
        // line start; with no newline left, nothing is kept.
        const auto newline = old->find('\n', from - 1);
        from = newline == std::string::npos ? old->size() : newline + 1;
      }
      kept = old->substr(from);
    }
    if (!fs::write_file(file, fs::Folder::Documents, kept)) return false;
    size->second = kept.size();
  }
  // Binary mode writes '\n' as one byte on every platform, so text.size() is what the file grows
  // by.
  std::ofstream out(*path, std::ios::app | std::ios::binary);
  out << text;
  if (!out) return false;
  size->second += text.size();
  return true;
}

bool StandIn::load_answers() {
  auto file = text::read_json_file(file_, fs::Folder::Documents, text::JsonShape::Object, plugin_);
  if (!file.value) return false;
  config_ = std::move(*file.value);
  return true;
}

void StandIn::configure(Json config) { config_ = config.is_object() ? std::move(config) : Json(); }

// The pointer leads into config_, so it must not be held across configure(), load_answers() or
// reset().
const Json* StandIn::get(std::string_view key) const {
  if (!config_.is_object()) return nullptr;
  auto it = config_.find(key);
  return it == config_.end() || it->is_null() ? nullptr : &*it;
}

bool StandIn::flag(std::string_view key, bool fallback) const {
  const Json* v = get(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

double StandIn::number(std::string_view key, double fallback) const {
  const Json* v = get(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

std::string StandIn::text(std::string_view key, std::string_view fallback) const {
  const Json* v = get(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void StandIn::record(std::string op, Json args) {
  mask_in_place(args);
  const Json line = {{"plugin", plugin_}, {"op", op}, {"args", args}, {"ms", anim::timers().now()}};
  if (!append_json_line(kJournal, line) && !journal_failed_) {
    journal_failed_ = true;  // said once; the calls are still kept
    log::debug(plugin_, std::string("WARNING: could not append to ") + kJournal);
  }
  calls_.push_back({plugin_, std::move(op), std::move(args)});
}

std::vector<PluginCall> StandIn::find(std::string_view op) const {
  std::vector<PluginCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

void StandIn::later(double ms, std::function<void()> fn) {
  if (ms < 0 || !fn) return;
  // Handles of timers that are done are dropped here, so the list does not grow with every call.
  std::erase_if(pending_, [](const anim::TimerHandle& h) { return h.is_expired(); });
  pending_.push_back(anim::timers().perform_with_delay(ms, [fn = std::move(fn)](anim::TimerEvent&) { fn(); }));
}

void StandIn::reset() {
  // Cancelled through the handles before these are dropped; afterwards nothing here could reach
  // the timers.
  for (auto& t : pending_) t.cancel();
  pending_.clear();
  calls_.clear();
  config_ = Json();
  journal_failed_ = false;
}

}  // namespace platform::plugins
