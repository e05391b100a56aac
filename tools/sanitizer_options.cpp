// Compiled into every program of the sanitized build, so that the game, the
// tests and the tools stop at the first report however they are started (by
// ctest, by a test that starts the game, by a test discovery at build time).
// Leak checking is off: the game holds every asset until the process ends on
// purpose, and the long run watches memory growth instead.

extern "C" const char* __asan_default_options() { return "halt_on_error=1:detect_leaks=0:abort_on_error=0"; }

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
