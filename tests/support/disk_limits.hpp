#pragma once
// Folders that fail the way real disks do: a tiny tmpfs that fills up, and a
// folder that cannot be written. Mounting needs root (as the test machine
// runs); elsewhere a test that needs a mount skips, and a read-only folder
// falls back to permission bits, which bind everyone but root.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

// A tmpfs of `bytes` mounted on `dir` (created when missing) for its lifetime.
class TinyDisk {
 public:
  TinyDisk(const std::filesystem::path& dir, std::size_t bytes) : dir_(dir) {
    std::filesystem::create_directories(dir);
    std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TinyDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;
  bool mounted() const { return mounted_; }
  // Writes a filler file until the disk is full but for about `leave` bytes.
  void fill(std::size_t leave = 0) {
    std::string filler = (dir_ / ".filler").string();
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    std::string block(4096, 'f');
    for (;;) {
      if (free_bytes() <= leave + block.size()) break;
      if (::write(fd, block.data(), block.size()) <= 0) break;
    }
    ::close(fd);
  }
  void free_up() { std::filesystem::remove(dir_ / ".filler"); }
  std::size_t free_bytes() const {
    std::error_code ec;
    auto info = std::filesystem::space(dir_, ec);
    return ec ? 0 : static_cast<std::size_t>(info.available);
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

// `dir` cannot be written while this lives: a read-only bind mount for root,
// permission bits for everyone else.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
    if (::geteuid() == 0) {
      mounted_ = ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
      if (mounted_ &&
          ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount2(dir.c_str(), MNT_DETACH);
        mounted_ = false;
      }
      active_ = mounted_;
    } else {
      struct stat st {};
      if (::stat(dir.c_str(), &st) == 0) {
        mode_ = st.st_mode & 07777;
        active_ = ::chmod(dir.c_str(), 0555) == 0;
      }
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    else if (active_) ::chmod(dir_.c_str(), mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  // False when the folder could not be made read-only (the test should skip).
  bool active() const { return active_; }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false, active_ = false;
  mode_t mode_ = 0755;
};

}  // namespace test_support
