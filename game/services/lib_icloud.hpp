#pragma once
// Cloud saves on the store "itunes". Loading checks the cloud account 100 ms
// later; no account service exists on this platform, so the answer is never
// "ok" and `is_connected` stays false.
namespace lib_icloud {

void load();
bool loaded();
bool is_connected();
// The account answer; "ok" connects.
void on_account_status(const char* status);
void reset();

}  // namespace lib_icloud
