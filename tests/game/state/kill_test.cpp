// A process killed at any point of a save never loses the last good record,
// also when the disk is close to full and some saves fail for want of room.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>

#include "tests/game/state/state_fixture.hpp"
#include "tests/support/disk_limits.hpp"

namespace {

using Json = nlohmann::json;

Json full_record(int n) {
  Json rec = lib_stats::new_record();
  rec["stats"]["coins"] = n;
  for (int i = 0; i < 300; ++i) rec["game"]["key_" + std::to_string(i)] = "value " + std::to_string(i * n);
  return rec;
}

// Saves n, n+1, ... for ever; tells the parent each number saved (positive)
// or failed (negative).
[[noreturn]] void saver(int fd, int n) {
  for (;; ++n) {
    int told = lib_database::write_record(full_record(n)) ? n : -n;
    if (write(fd, &told, sizeof told) != sizeof told) _exit(4);
  }
}

TEST_F(StateTest, KilledWhileSavingKeepsTheLastCommittedRecord) {
  constexpr int kRounds = 320;
  // Documents on a disk of their own, so some rounds can nearly fill it.
  test_support::TinyDisk disk(home / "documents", 16 << 20);
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int kills = 0, lost = 0, saved = 0, failed = 0, fuller_rounds = 0;
  int best = 0;  // the newest save a child was told had landed
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    lib_database::close();  // the child opens its own connection
    const bool fuller = round % 4 == 3;
    const std::size_t leave = static_cast<std::size_t>(pick(0, 96)) * 1024;
    if (fuller) {
      ++fuller_rounds;
      if (disk.mounted()) disk.fill(leave);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      if (fuller && !disk.mounted()) {
        // Without a mount, a file size limit stands in for the full disk.
        signal(SIGXFSZ, SIG_IGN);
        std::error_code ec;
        auto size = [&](const char* name) {
          auto s = std::filesystem::file_size(home / "documents" / name, ec);
          return ec ? 0 : s;
        };
        rlimit lim{};
        lim.rlim_cur = lim.rlim_max = std::max(size("pomsi.db"), size("pomsi.db-wal")) + leave;
        setrlimit(RLIMIT_FSIZE, &lim);
      }
      saver(fds[1], best + 1);
    }
    close(fds[1]);
    // Let a random number of saves finish (or fail), then kill during the next one.
    int wait_for = pick(1, 6);
    for (int i = 0; i < wait_for; ++i) {
      int got = 0;
      ASSERT_EQ(read(fds[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
      if (got > 0) {
        best = std::max(best, got);
        ++saved;
      } else {
        ++failed;
      }
    }
    if (int delay = pick(0, 2000)) usleep(static_cast<useconds_t>(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;
    if (fuller && disk.mounted()) disk.free_up();

    auto loaded = lib_database::read_record();
    bool kept = loaded.record && loaded.unreadable == 0 && !loaded.damaged &&
                (*loaded.record)["stats"]["coins"].get<int>() >= best &&
                *loaded.record == full_record((*loaded.record)["stats"]["coins"].get<int>());
    if (!kept) ++lost;
    EXPECT_TRUE(kept) << "best " << best << ", loaded " << (loaded.record ? (*loaded.record)["stats"]["coins"].dump() : "none")
                      << (loaded.from_copy ? " from the side copy" : "") << ", unreadable " << loaded.unreadable
                      << (loaded.damaged ? ", damaged" : "");
    EXPECT_LE(lib_database::row_count(), 2);
    if (loaded.record) best = std::max(best, (*loaded.record)["stats"]["coins"].get<int>());
  }
  std::cout << "[ kill test ] " << kills << " kills (" << fuller_rounds << " with a fuller disk"
            << (disk.mounted() ? "" : ", by a file size limit") << "), " << saved << " saves landed, " << failed
            << " failed for want of room, " << lost << " good records lost\n";
  EXPECT_GE(kills, 300);
  EXPECT_EQ(lost, 0);
}

}  // namespace
