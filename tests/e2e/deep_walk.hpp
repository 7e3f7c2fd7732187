// The base of the walks that play past a screen's first state: a probe run
// that shows what a script so far leads to, and the check every walk ends on.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"

class DeepWalk : public e2e::Case {
 protected:
  // The home each probe starts from: a first start, unless a walk needs a
  // saved game there (coins, diamonds) and writes it.
  virtual void fresh_home() { clear_home(); }

  // What the script so far shows: a run from a fresh home that plays it,
  // reports and quits. Null when that run failed (the failure says why). The
  // seed makes a later run that plays the same steps see the same.
  e2e::Json seen_after(e2e::Script s, const std::string& args) {
    s.at(0, "report " + file("seen.json"));
    s.at(1, "quit");
    fresh_home();
    const e2e::Outcome r = play(s.text, args);
    EXPECT_EQ(r.status, 0) << r.tail();
    return r.status == 0 ? e2e::read_json(file("seen.json")) : e2e::Json();
  }

  // A walk's run drew every picture it asked for, played every sound and
  // logged no ERROR line.
  static void expect_whole(const e2e::Outcome& r) {
    EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
};
