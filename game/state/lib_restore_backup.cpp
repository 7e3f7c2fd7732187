/*
 * Settles once, at the start of a run, whether a saved game already on the device is kept or
 * dropped, then hands control back through a callback. The check reads the newest record, asks the
 * player only when that record carries the backup mark, and otherwise goes straight on. Paths that
 * reach a decision end in one helper that writes the marker file, so later runs skip the question.
 * A run that cannot read the save leaves no marker.
 */
#include "game/state/lib_restore_backup.hpp"

#include <memory>
#include <string>

#include "game/core/languages.hpp"
#include "game/state/lib_backup.hpp"
#include "game/state/lib_database.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"

namespace lib_restore_backup {

namespace {

using platform::fs::Folder;

void finish(const std::shared_ptr<std::function<void()>>& done) {
  state_env::save_table({{"first_run_done", true}}, kMarkerFile);
  if (*done) {
    auto fn = std::move(*done);
    *done = nullptr;
    fn();
  }
}

}  // namespace

void delete_game_files() {
  // The connection must be closed before its file goes. The log and the side copy go too, since
  // the next start-up would load the side copy once no row is left.
  lib_database::close();
  std::vector<std::string> names = {lib_database::kFileName, std::string(lib_database::kFileName) + "-wal",
                                    std::string(lib_database::kFileName) + "-shm", lib_database::kCopyFileName,
                                    "lib_stats_rented.json",
                                    "active_time.json", state_env::session_file_name()};
  for (const char* f : lib_backup::kFiles) names.push_back(f);
  for (auto& name : names)
    if (platform::fs::exists(name, Folder::Documents)) platform::fs::remove(name, Folder::Documents);
}

void check(std::function<void()> done_fn) {
  auto done = std::make_shared<std::function<void()>>(std::move(done_fn));
  if (!state_env::setting_flag("can_use_android_backup") || platform::fs::exists(kMarkerFile, Folder::Documents)) {
    auto fn = std::move(*done);
    if (fn) fn();
    return;
  }
  auto loaded = lib_database::read_record();
  if (loaded.unavailable) {
    // The saved game exists but cannot be read now: nothing is deleted on its
    // account, and the next run checks again.
    auto fn = std::move(*done);
    if (fn) fn();
    return;
  }
  // A record taken from the side copy can come with zero rows, so both tests are needed before the
  // session file is deleted.
  if (!loaded.record && loaded.rows == 0) {
    state_env::delete_table(state_env::session_file_name());
    finish(done);
    return;
  }
  const nlohmann::json& rec = loaded.record ? *loaded.record : nlohmann::json::object();
  // Anything but null or false counts as the mark, even 0.
  bool from_backup = rec.contains("is_autobackup_mode") && !rec["is_autobackup_mode"].is_null() &&
                     rec["is_autobackup_mode"] != false;
  if (!from_backup) {
    finish(done);
    return;
  }
  // No session exists yet: the texts follow the device's language.
  nlohmann::json texts = languages::load_texts_for(languages::get_device_language());
  platform::native::show_alert(
      languages::text(texts, "restore_backup_title", "Welcome back!"),
      languages::text(texts, "restore_backup_message", "A saved game was found. Do you want to keep playing it?"),
      {languages::text(texts, "restore_backup_keep", "Keep"), languages::text(texts, "restore_backup_new", "New game")},
      [done](int index) {
        if (index == 2) delete_game_files();
        // The marker is written only after the answer, so a run that ends while the alert is open
        // asks again next time.
        platform::anim::timers().perform_with_delay(250, [done](auto&) { finish(done); });
      });
}

}  // namespace lib_restore_backup
