#include "platform/Storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::string Storage::rootDir;
int Storage::lockFd = -1;
std::string Storage::lockedDir;

namespace {

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Reading a file tells a file that is not there from one that is there but cannot be read.
enum class Read { Ok, Missing, Failed };

Read readWhole(const std::string& path, std::string& out, std::string* why = nullptr) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
        if (why) *why = std::strerror(errno);
        return Read::Failed;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (why) *why = std::strerror(errno);
            ::close(fd);
            return Read::Failed;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return Read::Ok;
}

// Parses a store file's text; only a JSON object is a store.
bool parseStore(const std::string& text, nlohmann::json& out, std::string& why) {
    if (Storage::jsonDepth(text) > Storage::MAX_DEPTH) {
        why = "lists and objects nest deeper than " + std::to_string(Storage::MAX_DEPTH) + " levels";
        return false;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) {
            why = "the file does not hold a JSON object";
            return false;
        }
        out = std::move(j);
        return true;
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return false;
    }
}

// Writes a temporary file whole and synced. A write that fails (a full disk) removes what it
// wrote, so that nothing half-written keeps taking the little room there is.
void writeFileSynced(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw StorageError(errnoText("cannot create", path));
    auto fail = [&](const char* what) {
        std::string msg = errnoText(what, path);
        if (fd >= 0) ::close(fd);
        ::unlink(path.c_str());
        throw StorageError(msg);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail("cannot sync");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot close");
}

void syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return; // the data is already safe in the file; the folder entry follows soon
    ::fsync(fd);
    ::close(fd);
}

void renameOrThrow(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw StorageError(errnoText("cannot rename " + from + " to", to));
}

// A name beside the store that does not exist yet, for a damaged file.
std::string asideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

} // namespace

void Storage::setRoot(const std::string& dir) {
    rootDir = dir;
}

std::string Storage::root() {
    // An explicit root wins, then XDG_DATA_HOME, then HOME, then the current folder. A variable
    // that is set but empty counts as unset.
    if (!rootDir.empty()) return rootDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/vellorum";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/vellorum";
}

std::string Storage::fileNameFor(const std::string& storeName) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 127 positive, so c >> 4 stays within hex.
    for (unsigned char c : storeName) {
        // A dot is kept except at the start: "a/b.c" becomes "a%2Fb.c", as '/' is 0x2F, while ".x"
        // becomes "%2Ex" and so makes no hidden file.
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || (c == '.' && !out.empty());
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // No other name maps to a bare "%", since a percent sign itself is written as "%25".
    if (out.empty()) out = "%";
    return out + ".json";
}

std::string Storage::pathFor(const std::string& storeName) {
    return root() + "/" + fileNameFor(storeName);
}

int Storage::jsonDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest >= limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json Storage::load(const std::string& storeName, std::vector<std::string>* problems,
                             LoadState* state) {
    const std::string path = pathFor(storeName);
    const std::string bak = path + ".bak";
    auto report = [&](const std::string& line) {
        if (problems) problems->push_back(line);
    };
    auto result = [&](LoadState s) {
        if (state) *state = s;
    };

    std::string text;
    nlohmann::json content;
    std::string why;
    LoadState fallback = LoadState::Missing; // what an unusable backup leaves
    Read main = readWhole(path, text, &why);
    if (main == Read::Failed) {
        // Unreadable is not missing: the file may hold everything the player has. It stays
        // as it is, and save() will not replace it.
        report("store file " + path + " exists but cannot be read (" + why +
               "); it is kept and nothing is written over it");
        fallback = LoadState::Unreadable;
    } else if (main == Read::Ok) {
        if (parseStore(text, content, why)) {
            // A good store without a backup gets one now, so that damage to the
            // store file later never loses what it holds.
            std::error_code ec;
            if (!fs::exists(bak, ec)) {
                try {
                    writeFileSynced(bak + ".tmp", text);
                    renameOrThrow(bak + ".tmp", bak);
                } catch (const StorageError& e) {
                    // The store itself is good and loads; only its safety copy is missing.
                    report(std::string("no backup of ") + path + " could be made: " + e.what());
                }
            }
            result(LoadState::Read);
            return content;
        }
        std::string aside = asideName(path);
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            report("store file " + path + " does not parse (" + why +
                   ") and cannot be moved aside: " + ec.message());
        } else {
            report("store file " + path + " does not parse (" + why + "); kept as " + aside);
        }
        fallback = LoadState::Damaged;
    }
    if (readWhole(bak, text) == Read::Ok) {
        if (parseStore(text, content, why)) {
            report("store " + storeName + " read from its backup " + bak);
            result(fallback == LoadState::Unreadable ? LoadState::Unreadable : LoadState::FromBackup);
            return content;
        }
        std::string aside = asideName(bak);
        std::error_code ec;
        fs::rename(bak, aside, ec);
        report("backup " + bak + " does not parse (" + why + ")" + (ec ? "" : "; kept as " + aside));
        if (fallback == LoadState::Missing) fallback = LoadState::Damaged;
    }
    result(fallback);
    return nlohmann::json::object();
}

void Storage::save(const std::string& storeName, const nlohmann::json& content) {
    const std::string dir = root();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StorageError("cannot create the folder " + dir + ": " + ec.message());

    const std::string path = pathFor(storeName);
    const std::string tmp = path + ".tmp";
    const std::string bak = path + ".bak";
    std::string previous, why;
    const Read before = readWhole(path, previous, &why);
    if (before == Read::Failed)
        throw StorageError("store file " + path + " exists but cannot be read (" + why +
                           "); it is not replaced");
    std::string bytes = content.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    bytes += '\n';

    writeFileSynced(tmp, bytes);
    // The file being replaced becomes the backup. A file that does not parse is
    // never destroyed: it is moved aside instead. The very first write of a store
    // doubles as its backup, so a store damaged later always has one.
    if (before == Read::Ok) {
        nlohmann::json ignored;
        std::string why;
        if (parseStore(previous, ignored, why)) {
            renameOrThrow(path, bak);
        } else {
            renameOrThrow(path, asideName(path));
        }
    } else {
        std::error_code bakEc;
        if (!fs::exists(bak, bakEc)) {
            writeFileSynced(bak + ".tmp", bytes);
            renameOrThrow(bak + ".tmp", bak);
        }
    }
    renameOrThrow(tmp, path);
    syncDir(dir);
}

void Storage::checkRoot() {
    const std::string dir = root();
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        throw StorageError("the data folder " + dir + " is not a folder");
    fs::create_directories(dir, ec);
    if (ec) throw StorageError("the data folder " + dir + " cannot be made: " + ec.message());
    // Writing is what the stores need: a probe file says whether the system allows it.
    const std::string probe = dir + "/.vellorum-probe-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw StorageError("the data folder " + dir + " cannot hold the stores: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
}

void Storage::lockRoot() {
    const std::string dir = root();
    if (lockFd >= 0 && lockedDir == dir) return;
    unlockRoot();
    checkRoot();
    const std::string path = dir + "/instance.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw StorageError(errnoText("cannot open the lock file", path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw StorageError("the game is already running with the data folder " + dir);
        throw StorageError("cannot lock the data folder " + dir + ": " + std::strerror(err));
    }
    lockFd = fd;
    lockedDir = dir;
}

void Storage::unlockRoot() {
    if (lockFd < 0) return;
    ::close(lockFd); // the lock goes with the descriptor
    lockFd = -1;
    lockedDir.clear();
}

bool Storage::rootLocked() {
    return lockFd >= 0;
}

void Storage::remove(const std::string& storeName) {
    // A missing file is no error, and other failures are dropped with ec.
    std::error_code ec;
    fs::remove(pathFor(storeName), ec);
}

} // namespace platform
