// The plugin stand-ins' files in the documents folder ("ad_plugins.json",
// "game_services.json", "remote_config.json"), read from a file as a start
// reads them: the first byte picks the file, the rest is its content.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fuzz/fuzz.hpp"
#include "platform/fs/fs.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/plugins/remote_config.hpp"

namespace {

const std::filesystem::path& documents() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("pomsi-plugin-files-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    platform::fs::set_root(platform::fs::Folder::Documents, d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  if (size == 0) return 0;
  static const char* const kFiles[] = {"ad_plugins.json", "game_services.json", "remote_config.json"};
  const int which = data[0] % 3;
  const auto& dir = documents();
  // A file kept aside by the last input goes, so the folder stays small.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);
  std::ofstream(dir / kFiles[which], std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                             static_cast<std::streamsize>(size - 1));
  switch (which) {
    case 0:
      platform::plugins::load_ad_plugins_config();
      platform::plugins::reset_ad_plugins();
      break;
    case 1:
      platform::plugins::gpgs().load_config();
      platform::plugins::firebase_gs().load_config();
      platform::plugins::gpgs_binding().load_config();
      platform::plugins::cloud_records().load_config();
      break;
    default: {
      platform::plugins::RemoteConfig config;
      config.load_file();
      break;
    }
  }
  return 0;
}
