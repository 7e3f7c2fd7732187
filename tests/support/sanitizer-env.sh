# Source before running the tests of a build made with -fsanitize=address,undefined:
#   . tests/support/sanitizer-env.sh && ctest --test-dir build-asan -j8
#
# Mesa's EGL vendor and its software driver are loaded with dlopen and
# unloaded again when the video subsystem closes. Whatever they still held
# from their own globals then looks leaked, with no module left to name or
# suppress. Preloading them keeps them mapped to the end, so the leak check
# sees only what our code lost.
_pomsi_lib=/usr/lib/x86_64-linux-gnu
_pomsi_preload=""
for _pomsi_so in "$_pomsi_lib/libEGL_mesa.so.0" "$_pomsi_lib/dri/swrast_dri.so"; do
  [ -e "$_pomsi_so" ] && _pomsi_preload="$_pomsi_preload $_pomsi_so"
done
export LD_PRELOAD="${_pomsi_preload# }"
# The preloaded libraries come before the sanitizer runtime in the load
# order; they call malloc through the global scope all the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:verify_asan_link_order=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
unset _pomsi_lib _pomsi_preload _pomsi_so
