#pragma once
// The options file "options.data" (a key-value data file) that keeps the
// rate dialog's state.
#include <optional>

namespace database {

inline constexpr const char* kOptionsFile = "options.data";

// Writes the options file with choice 1 and the time now when it does not
// exist yet. True.
bool new_();
bool setRateDialog(double choice, double time);

struct RateDialog {
  std::optional<double> choice;  // 1: may be asked; 2: rated, never ask again
  std::optional<double> time;    // epoch seconds the wait counts from
};
RateDialog getRateDialog();

}  // namespace database
