// Fontconfig keeps its caches, and the D-Bus connection that SDL opens stays, for the life of
// the process; LeakSanitizer would report them at exit in every test that lays out text or
// opens a display. This hook, which LeakSanitizer looks for, names them; it does nothing in
// builds without the sanitizer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
