// Sanitizer settings every test carries; builds without the sanitizers ignore both hooks.

// Fontconfig keeps its caches, and the D-Bus connection that SDL opens stays, for the life of
// the process; LeakSanitizer would report them at exit in every test that lays out text or
// opens a display.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// Stopping a lookup cancels its thread while it waits in poll. AddressSanitizer then reports a
// stack-buffer-underflow that is not there: the frames that the cancellation's unwinding
// leaves behind keep their poisoned redzones on the thread's stack. With locals on the
// sanitizer's separate stack nothing stays poisoned, and the checks only get stricter: a use
// after return is found too.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}

// ThreadSanitizer sees only what is built with it. Pango sorts fontconfig's font sets in a
// thread of its own and hands the results over through GLib's locks, which work on futexes
// that the sanitizer does not see; cairo's and fontconfig's caches are guarded the same way.
// Every allocation those threads free is reported as a race with the thread that made it.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\nrace:libpango-1.0.so\nrace:libpangoft2-1.0.so\n"
           "race:libharfbuzz.so.0\nrace:libcairo.so\nrace:libfontconfig.so\n";
}
