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

  // The minigame's score as its counter shows it (-1 when none shows), and
  // the hearts still full.
  static int score_shown(const e2e::Json& seen) {
    const e2e::Json t = e2e::node(seen, "score_text");
    return t.is_object() && t["text"].is_string() ? std::stoi("0" + t["text"].get<std::string>()) : -1;
  }
  static int lives_left(const e2e::Json& seen) {
    int n = 0;
    for (const e2e::Json& node : seen["nodes"]) n += node.value("name", "").rfind("life_on_", 0) == 0;
    return n;
  }

  // A round's end played on: once the results show (within `wait` frames)
  // they are reported as "over.json", their restart is tapped and the new
  // round reported as "again.json" `later` frames on; then the walk's own run
  // from a fresh home plays the whole script.
  e2e::Outcome results_and_again(e2e::Script& s, const std::string& args, long wait, long later) {
    s.at(1, "wait-node over_group " + std::to_string(wait));
    s.at(30, "report " + file("over.json"));
    s.at(10, "tap-node over_restart");
    s.at(later, "report " + file("again.json"));
    s.at(10, "quit");
    clear_home();
    return play(s.text, args);
  }

  // A walk's run drew every picture it asked for, played every sound and
  // logged no ERROR line.
  static void expect_whole(const e2e::Outcome& r) {
    EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
};
