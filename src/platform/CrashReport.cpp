/*
 * Keeps the run's details in one static block while the game runs, so that the handler of a fatal
 * signal has only to write them out. beginFrame sets the current frame number, and noteInput files
 * lines under it in a ring of frames. On a signal, onFatalSignal calls writeReport once, then lets
 * the default action end the process. A finished report gets an empty marker beside it, which
 * takeNewReports looks for and removes. install and uninstall belong on the same thread, since
 * sigaltstack acts on the calling one.
 */
#include "platform/CrashReport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];
constexpr std::size_t PATH_BYTES = 1024;

// One slot of the input ring. The text is not NUL-terminated, so length alone says how much of it
// is valid; frame stays -1 until the slot is first used.
struct Frame {
    char text[CrashReport::FRAME_BYTES];
    std::atomic<int> length{0};
    long long frame = -1;
};

// Everything the handler reads, formatted before any signal can come.
struct State {
    bool installed = false;
    char folder[PATH_BYTES] = {};
    char build[256] = {};
    char seed[32] = "none";
    std::atomic<long long> frame{0};
    Frame frames[CrashReport::FRAMES_KEPT];
    // Index of the slot opened last; -1 until the first input line.
    std::atomic<int> newest{-1};
    struct sigaction before[SIGNAL_COUNT] = {};
    stack_t altStack = {};
    stack_t altStackBefore = {};
    // A stack for the handler, so that a stack overflow still gets its report.
    alignas(16) char stack[64 * 1024] = {};
};
// Static because a signal handler is given nothing but the signal number.
State st;

// ---- async-signal-safe helpers (no allocation, no locks, no stdio)

void put(int fd, const char* s, std::size_t n) {
    // write may take fewer bytes than asked, so the rest is sent again; an error drops what is
    // left.
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}
void put(int fd, const char* s) {
    put(fd, s, std::strlen(s));
}

// Appends the decimal digits of v to buf at *at (buf holds `cap` bytes, kept NUL-terminated).
void append(char* buf, std::size_t cap, std::size_t* at, const char* s) {
    // The + 1 keeps a byte for the NUL; text that does not fit is cut.
    while (*s && *at + 1 < cap)
        buf[(*at)++] = *s++;
    buf[*at] = 0;
}
void appendNumber(char* buf, std::size_t cap, std::size_t* at, unsigned long long v) {
    char digits[24];
    int n = 0;
    // Digits come out last first and are reversed below: 407 gives 7, 0, 4. The do loop makes 0
    // print as one digit, and 24 bytes are enough for the 20 digits of the largest 64-bit value.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    char s[24];
    for (int i = 0; i < n; ++i)
        s[i] = digits[n - 1 - i];
    s[n] = 0;
    append(buf, cap, at, s);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (a bad memory access)";
    case SIGABRT:
        return "SIGABRT (an abort)";
    case SIGBUS:
        return "SIGBUS (a bad memory access)";
    case SIGFPE:
        return "SIGFPE (an arithmetic fault)";
    case SIGILL:
        return "SIGILL (a bad instruction)";
    }
    return "a fatal signal";
}

void writeReport(int sig) {
    ::mkdir(st.folder, 0755);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // crash-SECONDS-PID.txt, written as .part and renamed when whole; an empty .new marks it
    // as not yet told.
    char name[PATH_BYTES + 64];
    std::size_t at = 0;
    append(name, sizeof name, &at, st.folder);
    append(name, sizeof name, &at, "/crash-");
    appendNumber(name, sizeof name, &at, static_cast<unsigned long long>(now.tv_sec));
    append(name, sizeof name, &at, "-");
    appendNumber(name, sizeof name, &at, static_cast<unsigned long long>(::getpid()));
    const std::size_t stem = at;
    // memcpy brings no NUL along with the stem; appending each ending adds it.
    char part[sizeof name], marker[sizeof name];
    std::memcpy(part, name, stem);
    std::memcpy(marker, name, stem);
    append(name, sizeof name, &at, ".txt");
    at = stem;
    append(part, sizeof part, &at, ".part");
    at = stem;
    append(marker, sizeof marker, &at, ".new");

    int fd = ::open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[64];
    put(fd, "Vellorum crash report\nsignal: ");
    at = 0;
    appendNumber(line, sizeof line, &at, static_cast<unsigned long long>(sig));
    put(fd, line);
    put(fd, " ");
    put(fd, signalName(sig));
    put(fd, "\nbuild: ");
    put(fd, st.build);
    put(fd, "\nseed: ");
    put(fd, st.seed);
    put(fd, "\nframe: ");
    at = 0;
    // A negative frame is written as 0; the cast alone would turn it into a huge number.
    appendNumber(line, sizeof line, &at, static_cast<unsigned long long>(std::max(0LL, st.frame.load())));
    put(fd, line);
    put(fd, "\n\ninput of the last frames (scripted-event format):\n");
    const int newest = st.newest.load();
    if (newest >= 0) {
        // Starts one past the newest slot, which is the oldest once the ring is full, and ends on
        // the newest: with newest at 2 the order is 3 to 59, then 0, 1, 2. Slots not yet used are
        // skipped.
        for (int i = 1; i <= CrashReport::FRAMES_KEPT; ++i) {
            const Frame& f = st.frames[(newest + i) % CrashReport::FRAMES_KEPT];
            if (f.frame >= 0) put(fd, f.text, static_cast<std::size_t>(f.length.load()));
        }
    }
    put(fd, "\nstack:\n");
    void* calls[64];
    const int depth = ::backtrace(calls, 64);
    ::backtrace_symbols_fd(calls, depth, fd);
    ::fsync(fd);
    ::close(fd);
    ::rename(part, name);
    // Made after the rename, so that a marker does not appear before its report is whole.
    int m = ::open(marker, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m >= 0) ::close(m);
    put(STDERR_FILENO, "vellorum: the game stopped on ");
    put(STDERR_FILENO, signalName(sig));
    put(STDERR_FILENO, "; the report is ");
    put(STDERR_FILENO, name);
    put(STDERR_FILENO, "\n");
}

void onFatalSignal(int sig) {
    static volatile std::sig_atomic_t entered = 0;
    // A fault while writing the report ends the process as the first signal would.
    if (!entered) {
        entered = 1;
        writeReport(sig);
    }
    // The signal being handled stays blocked until this function returns, so the raised one is
    // delivered then, with the default action already back.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void copyInto(char* to, std::size_t cap, const std::string& from) {
    const std::size_t n = std::min(cap - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

} // namespace

void CrashReport::install(const std::string& folder, const std::string& build) {
    copyInto(st.folder, sizeof st.folder, folder);
    copyInto(st.build, sizeof st.build, build);
    // Going on would save onFatalSignal itself in st.before, and uninstall could no longer give
    // back the earlier handlers.
    if (st.installed) return;
    // backtrace() loads its unwinder on first use, which allocates: do that now, not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    st.altStack.ss_sp = st.stack;
    st.altStack.ss_size = sizeof st.stack;
    st.altStack.ss_flags = 0;
    ::sigaltstack(&st.altStack, &st.altStackBefore);
    struct sigaction sa {};
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // Without SA_ONSTACK the handler would run on the very stack that may have overflowed.
    sa.sa_flags = SA_ONSTACK;
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        ::sigaction(SIGNALS[i], &sa, &st.before[i]);
    st.installed = true;
}

void CrashReport::uninstall() {
    if (!st.installed) return;
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        ::sigaction(SIGNALS[i], &st.before[i], nullptr);
    ::sigaltstack(&st.altStackBefore, nullptr);
    st.installed = false;
}

bool CrashReport::installed() {
    return st.installed;
}

void CrashReport::setSeed(std::uint64_t seed) {
    std::size_t at = 0;
    appendNumber(st.seed, sizeof st.seed, &at, seed);
}

void CrashReport::beginFrame(long long frame) {
    st.frame.store(frame);
}

void CrashReport::noteInput(const std::string& line) {
    const long long frame = st.frame.load();
    int slot = st.newest.load();
    // A slot is opened by a frame's first line, so frames without input take none and the ring
    // covers the last FRAMES_KEPT frames that had some.
    if (slot < 0 || st.frames[slot].frame != frame) {
        slot = (slot + 1) % FRAMES_KEPT;
        Frame& f = st.frames[slot];
        // Emptied first, so that a report written midway shows none of the slot's old input.
        f.length.store(0);
        f.frame = frame;
        st.newest.store(slot);
    }
    Frame& f = st.frames[slot];
    const int length = f.length.load();
    // The newline needs room too: with 200 of 240 bytes used, a line of 39 characters fits and one
    // of 40 does not.
    const std::size_t room = FRAME_BYTES - static_cast<std::size_t>(length);
    if (line.size() + 1 > room) return; // a frame's input past its room is left out
    std::memcpy(f.text + length, line.data(), line.size());
    f.text[length + static_cast<int>(line.size())] = '\n';
    // Stored last, so that a signal before this point finds the earlier lines only and not a
    // half-copied one.
    f.length.store(length + static_cast<int>(line.size()) + 1);
}

std::vector<std::string> CrashReport::takeNewReports(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (p.extension() != ".new") continue;
        fs::path report = p;
        report.replace_extension(".txt");
        if (fs::exists(report, ec)) out.push_back(report.string());
        // The marker goes even when its report is missing.
        fs::remove(p, ec);
    }
    // The names carry the time in seconds, so text order is time order while the digit count stays
    // the same.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace platform
