#pragma once
// A fresh documents, caches and temporary folder for one test. The folder
// roots point into it while it lives; afterwards they are back to their
// defaults and the folder is gone.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/fs/fs.hpp"

namespace test_support {

class TempHome {
 public:
  explicit TempHome(const std::string& tag = "test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("pomsi-" + tag + "-XXXXXX")).string();
    path_ = mkdtemp(tmpl.data());
    namespace fs = platform::fs;
    fs::set_root(fs::Folder::Documents, path_ / "documents");
    fs::set_root(fs::Folder::Caches, path_ / "caches");
    fs::set_root(fs::Folder::Temporary, path_ / "tmp");
  }
  ~TempHome() {
    namespace fs = platform::fs;
    for (auto f : {fs::Folder::Documents, fs::Folder::Caches, fs::Folder::Temporary}) fs::set_root(f, {});
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
