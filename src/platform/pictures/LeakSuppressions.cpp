// The sanitizer build's leak checker and the system libraries below the picture library:
// librsvg lays out SVG text through fontconfig, whose caches live until the process ends by
// design. Those are not leaks of ours; everything else still is.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
