#pragma once
// The install-type decision (install referrer, attribution answer), kept in
// the session keys that begin with "install_type". Neither source exists on
// this platform, so no decision is made: nothing is logged and
// `install_type` stays unset.
namespace lib_install_type {

void start();
bool started();
// Marks the remote values as loaded (once); flushes what was held back.
void set_remote_config_loaded();
bool remote_config_loaded();
void reset();

}  // namespace lib_install_type
