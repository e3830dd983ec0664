// The leak checker of the sanitizer build ignores what the system's font configuration keeps:
// the picture library's text layout loads it once, in a thread of its own, and a short test
// program can end while that thread still holds it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
