// A process killed at any point of a save never loses the last good record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/game/state/state_fixture.hpp"

namespace {

using Json = nlohmann::json;

Json full_record(int n) {
  Json rec = lib_stats::new_record();
  rec["stats"]["coins"] = n;
  for (int i = 0; i < 300; ++i) rec["game"]["key_" + std::to_string(i)] = "value " + std::to_string(i * n);
  return rec;
}

[[noreturn]] void saver(int fd) {
  for (int n = 1;; ++n) {
    if (!lib_database::write_record(full_record(n))) _exit(3);
    if (write(fd, &n, sizeof n) != sizeof n) _exit(4);
  }
}

TEST_F(StateTest, KilledWhileSavingKeepsTheLastCommittedRecord) {
  std::mt19937 rng(12345);
  int acknowledged = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    lib_database::close();  // the child opens its own connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      saver(fds[1]);
    }
    close(fds[1]);
    // Let a random number of saves finish, then kill during the next one.
    int wait_for = std::uniform_int_distribution<int>(1, 12)(rng);
    int n = 0;
    for (int i = 0; i < wait_for; ++i) {
      int got = 0;
      ASSERT_EQ(read(fds[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
      n = got;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    acknowledged = n;
    auto loaded = lib_database::read_record();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.unreadable, 0);
    EXPECT_GE((*loaded.record)["stats"]["coins"].get<int>(), acknowledged);
    EXPECT_EQ((*loaded.record)["game"]["key_299"], full_record((*loaded.record)["stats"]["coins"])["game"]["key_299"]);
    EXPECT_LE(lib_database::row_count(), 2);
  }
}

}  // namespace
