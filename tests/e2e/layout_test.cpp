// The layout check over every screen a player sees: every registered scene
// started by name, and the dialogs the walks open (the welcome and the
// tutorial, the daily gift, the shops, the wheel, a locked game, the
// settings), in English, German and Spanish, each pictured on the GL renderer
// with its report at the same frame. A finding that is neither accepted nor a
// known open one (layout_accepted.cpp) fails the case; every finding is
// written to build/tests/e2e/layout/LANGUAGE_SHARD.txt, and each screen's report
// and picture to build/tests/e2e/layout/LANGUAGE/. POMSI_LAYOUT_WALKS=NAME,NAME
// plays only those walks (a scene's name, or a walk's "what").
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/layout_check.hpp"
#include "tests/e2e/screen_walks.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::Json;
using e2e::Walk;

struct Language {
  const char* name;
  int index;  // the session's language_index
};
const Language kLanguages[] = {{"English", 1}, {"German", 2}, {"Spanish", 3}};

// The walks of one language are shared out among this many cases, which
// run side by side.
constexpr int kShards = 4;
using Param = std::tuple<Language, int>;

class Layout : public e2e::WalkCase, public ::testing::WithParamInterface<Param> {
 protected:
  const Language& language() const { return std::get<0>(GetParam()); }

  void SetUp() override {
    e2e::WalkCase::SetUp();
    environment = "LP_NATIVE_VECTOR_WIDTH=128 GALLIUM_DRIVER=llvmpipe TZ=UTC";
  }

  // Plays one walk and checks each screen it snapped.
  void play_walk(const Walk& w, std::vector<layout::Finding>& findings) {
    SCOPED_TRACE(w.what);
    start_walk(w, language().index);
    std::vector<std::string> snaps;
    const std::string script = walk_script(w, true, snaps);
    std::optional<e2e::AssetsOverride> assets;
    if (!w.settings.empty()) assets.emplace(home, w.settings);
    const e2e::Outcome r = play(script, "--seed 7 " + w.args, true);
    if (r.output.find("no GL renderer") != std::string::npos ||
        r.output.find("SDL video is not available") != std::string::npos)
      GTEST_SKIP() << "no offscreen GL on this machine";
    ASSERT_EQ(r.status, 0) << r.tail();
    std::error_code ignored;
    for (const std::string& name : snaps) {
      const Json report = e2e::read_json(file(name + ".json"));
      const e2e::Picture frame = e2e::read_png(file(name + ".png"));
      EXPECT_TRUE(report.is_object() && frame) << name << " was not snapped: " << r.tail();
      for (auto& f : layout::check(name, report, &frame)) findings.push_back(std::move(f));
      // Kept for a look at what the findings name.
      const fs::path keep = fs::path(POMSI_E2E_OUTPUT_DIR) / "layout" / language().name;
      fs::create_directories(keep);
      for (const char* ext : {".json", ".png"})
        fs::copy_file(file(name + ext), keep / (name + ext), fs::copy_options::overwrite_existing, ignored);
    }
  }
};

TEST_P(Layout, EveryScreenIsReadableAndEveryButtonClear) {
  std::vector<Walk> walks = e2e::screen_walks([&](const std::string& args) { return run(args).output; });
  ASSERT_FALSE(walks.empty());
  const int shard = std::get<1>(GetParam());
  if (const char* only = std::getenv("POMSI_LAYOUT_WALKS"); only && *only) {
    // The walks named, all in the first case.
    const std::string list = "," + std::string(only) + ",";
    std::erase_if(walks, [&](const Walk& w) { return shard != 0 || list.find("," + w.what + ",") == std::string::npos; });
  } else {
    std::vector<Walk> mine;
    for (std::size_t i = 0; i < walks.size(); ++i)
      if (static_cast<int>(i % kShards) == shard) mine.push_back(std::move(walks[i]));
    walks = std::move(mine);
  }
  std::vector<layout::Finding> findings;
  for (const Walk& w : walks) {
    play_walk(w, findings);
    if (IsSkipped()) return;
  }

  std::vector<layout::Finding> fresh, open, accepted;
  for (const auto& f : findings)
    (layout::covered(layout::accepted(), f) ? accepted : layout::covered(layout::still_open(), f) ? open : fresh)
        .push_back(f);
  const fs::path out = fs::path(POMSI_E2E_OUTPUT_DIR) / "layout";
  fs::create_directories(out);
  const std::string label = std::string(language().name) + "_" + std::to_string(shard);
  std::ofstream(out / (label + ".txt")) << "found:" << layout::listing(fresh)
                                        << "\nstill open:" << layout::listing(open, &layout::still_open())
                                        << "\naccepted:" << layout::listing(accepted, &layout::accepted()) << "\n";
  EXPECT_TRUE(fresh.empty()) << fresh.size() << " findings in " << label << ":" << layout::listing(fresh);
}

INSTANTIATE_TEST_SUITE_P(Languages, Layout, ::testing::Combine(::testing::ValuesIn(kLanguages), ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
