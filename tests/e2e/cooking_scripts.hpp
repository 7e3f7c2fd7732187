#pragma once
// Play-script steps that cook a recipe through its overlay the way a player
// does, starting at frame `at` with the overlay open. Coordinates are those
// of the 480 x 320 content area the scenes lay out.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace e2e {

inline std::string step(int frame, const std::string& what) { return "at " + std::to_string(frame) + " " + what + "\n"; }

// Flour, then water, poured; the mixer held in the bowl for 9.3 s. The
// success sequence has begun by at + 1300; the overlay closes 2750 ms later
// (by at + 1480).
inline std::string bread_steps(int at) {
  std::string s;
  s += step(at, "drag 150 150 240 165 10");        // the flour bag over the bowl
  s += step(at + 320, "drag 330 150 240 165 10");  // the water jug
  s += step(at + 650, "touch began 430 105");      // the mixer, beaters into the bowl
  for (int i = 1; i <= 8; ++i)
    s += step(at + 650 + i, "touch moved " + std::to_string(430 - 21 * i + (i == 8 ? 1 : 0)) + " " + std::to_string(105 - 4 * i - (i == 8 ? 3 : 0)));
  s += step(at + 1230, "touch ended 263 70");
  return s;
}

// The juice and the jelly powder poured, the mixer held in the bowl, a fruit
// from the middle plate and one from the leftmost laid into the jelly by
// at + 1570; the arrow then finishes it.
inline std::string jelly_steps(int at) {
  std::string s;
  s += step(at + 90, "drag 90 185 240 165 10");    // the juice
  s += step(at + 400, "drag 390 185 240 165 10");  // the jelly powder
  s += step(at + 800, "touch began 390 155");      // the mixer, into the bowl
  for (int i = 1; i <= 8; ++i)
    s += step(at + 800 + i, "touch moved " + std::to_string(390 - 16 * i + (i == 8 ? 1 : 0)) + " " + std::to_string(155 - 10 * i));
  s += step(at + 1380, "touch ended 263 75");
  s += step(at + 1540, "drag 240 75 240 200 10");  // a fruit from the middle plate into the jelly
  s += step(at + 1570, "drag 65 145 250 190 10");  // one from the leftmost plate
  return s;
}

// A meat onto the board, the first press, the meat onto the grill, flipped
// when done, taken off onto the side board, the second press, the third
// press at at + 1680.
inline std::string grill_steps(int at) {
  std::string s;
  s += step(at, "drag 415 122 220 210 15");      // meat 2 from the shelf onto the board
  s += step(at + 170, "tap-node cooking_arrow");  // to the grill
  s += step(at + 270, "drag 323 143 167 245 15");  // from the side board onto the grill
  s += step(at + 870, "tap 167 245");              // flipped a little after done
  s += step(at + 1430, "drag 167 245 300 200 10");  // taken off
  s += step(at + 1570, "tap-node cooking_arrow");  // back at the table
  s += step(at + 1680, "tap-node cooking_arrow");  // done
  return s;
}

// Whether the analytics stand-in's journal holds an event of that name.
inline bool journal_has(const std::string& journal, const std::string& name) {
  std::ifstream in(journal);
  for (std::string line; std::getline(in, line);) {
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("name", "") == name) return true;
  }
  return false;
}

}  // namespace e2e
