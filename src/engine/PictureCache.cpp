/*
 * Saves lists of bitmaps as files and reads them back, treating whatever does not fit as a miss. A
 * file holds the magic, the key's length and text, the frame count, each frame's width, height and
 * pixels, and last a hash of all bytes before it. store and load must agree on this layout and on
 * the limits, and both find the file through pathFor. contentStamp supplies text for the caller's
 * key, so that changed content leads to a different key.
 */
#include "engine/PictureCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::PictureCache {

namespace fs = std::filesystem;

namespace {

// Changing these bytes makes load reject files written before, and also changes every stamp, since
// contentStamp starts its hash from them.
constexpr char kMagic[8] = {'V', 'L', 'P', 'I', 'C', 'C', '0', '1'};
// These limits keep a wrong number in a file from asking for a huge allocation. One frame of the
// largest size already takes 16384 * 16384 * 4 = 2^30 bytes, the whole of kMaxFile.
constexpr uint32_t kMaxSide = 16384;
constexpr uint32_t kMaxFrames = 4096;
constexpr std::uintmax_t kMaxFile = std::uintmax_t(1) << 30;

// Passing an earlier result as `h` continues that hash as if the bytes followed each other, which
// is how contentStamp chains many files into one number.
uint64_t fnv1a(const void* data, std::size_t n, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        s[std::size_t(i)] = digits[v & 15];
    return s;
}

// Writes the lowest byte first whatever the machine's own order, so 0x01020304 becomes 04 03 02
// 01. Reader::u32 is the counterpart.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

void put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// Reads little-endian numbers from a byte range, refusing to run past its end.
struct Reader {
    const unsigned char* p;
    std::size_t left;
    bool take(void* out, std::size_t n) {
        // Checked before anything moves, so a refused read leaves the position and the output as
        // they were.
        if (n > left) return false;
        std::memcpy(out, p, n);
        p += n;
        left -= n;
        return true;
    }
    bool u32(uint32_t& v) {
        unsigned char b[4];
        if (!take(b, 4)) return false;
        // Each byte is widened to unsigned before the shift; as a plain int, a high top byte
        // shifted by 24 would reach the sign bit.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
};

// Checks no bounds: the caller must have eight bytes at `b`.
uint64_t get64(const unsigned char* b) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}

} // namespace

// The name is only a 64-bit hash of the key, so two keys could in principle share a file. load
// therefore compares the full key stored inside.
std::string pathFor(const std::string& dir, const std::string& key) {
    return (fs::path(dir) / (hex(fnv1a(key.data(), key.size())) + ".pic")).string();
}

std::optional<std::vector<platform::Bitmap>> load(const std::string& dir, const std::string& key) {
    const std::string path = pathFor(dir, key);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The lower limit, 8 bytes of magic plus 8 of hash, also keeps the subtraction for `body` from
    // wrapping.
    if (ec || size < sizeof kMagic + 8 || size > kMaxFile) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(std::size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size)) || in.gcount() != std::streamsize(size))
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t body = bytes.size() - 8;
    // The hash is compared before any field is parsed, so a damaged file is normally dropped here;
    // the checks that follow still bound each number on their own.
    if (fnv1a(data, body) != get64(data + body)) return std::nullopt;
    Reader r{data, body};
    char magic[sizeof kMagic];
    uint32_t keyLength = 0, count = 0;
    if (!r.take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return std::nullopt;
    // The key is compared in place rather than through take, so the remaining length has to be
    // checked here first.
    if (!r.u32(keyLength) || keyLength != key.size() || r.left < keyLength) return std::nullopt;
    if (std::memcmp(r.p, key.data(), keyLength) != 0) return std::nullopt;
    r.p += keyLength;
    r.left -= keyLength;
    if (!r.u32(count) || count > kMaxFrames) return std::nullopt;
    std::vector<platform::Bitmap> frames;
    frames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t w = 0, h = 0;
        if (!r.u32(w) || !r.u32(h) || w > kMaxSide || h > kMaxSide) return std::nullopt;
        // With both sides at most 16384 the product is at most 2^30 and cannot overflow. It is
        // held against the bytes left before the bitmap is allocated.
        const std::size_t n = std::size_t(w) * h * 4;
        if (n > r.left) return std::nullopt;
        platform::Bitmap bitmap(static_cast<int>(w), static_cast<int>(h));
        if (n > 0) r.take(bitmap.pixels(), n);
        frames.push_back(std::move(bitmap));
    }
    // Bytes left over mean that the counts do not describe this file, so none of its frames are
    // used.
    if (r.left != 0) return std::nullopt;
    return frames;
}

void store(const std::string& dir, const std::string& key, const std::vector<platform::Bitmap>& frames) {
    if (frames.size() > kMaxFrames) return;
    std::string out(kMagic, sizeof kMagic);
    put32(out, uint32_t(key.size()));
    out += key;
    put32(out, uint32_t(frames.size()));
    for (const platform::Bitmap& b : frames) {
        if (b.width() < 0 || b.height() < 0 || uint32_t(b.width()) > kMaxSide ||
            uint32_t(b.height()) > kMaxSide)
            return;
        put32(out, uint32_t(b.width()));
        put32(out, uint32_t(b.height()));
        if (!b.empty())
            out.append(reinterpret_cast<const char*>(b.pixels()),
                       std::size_t(b.width()) * std::size_t(b.height()) * 4);
    }
    // The hash is computed before put64 appends it, so it covers exactly the bytes load hashes as
    // the body.
    put64(out, fnv1a(out.data(), out.size()));
    if (out.size() > kMaxFile) return;

    std::error_code ec;
    fs::create_directories(dir, ec);
    static std::atomic<unsigned> serial{0};
    const std::string path = pathFor(dir, key);
    // Process id and counter keep two processes, or two threads, that store the same key from
    // writing into one temporary file. It lies in the target's folder, so the rename stays within
    // one file system.
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return;
        f.write(out.data(), std::streamsize(out.size()));
        // Closing flushes the buffer, so a full disk shows in the stream's state before the rename
        // could put a short file in place.
        f.close();
        if (!f) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

std::string contentStamp(const std::vector<std::string>& dirs) {
    uint64_t h = fnv1a(kMagic, sizeof kMagic);
    std::error_code ec;
    for (const std::string& d : dirs) {
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        // The error is dropped, so a missing folder counts as one without files.
        ec.clear();
        // Directory listing has no fixed order; without sorting, the same files could give a
        // different stamp on the next run.
        std::sort(files.begin(), files.end());
        // The extra byte is the terminating null, which keeps "ab" followed by "c" apart from "a"
        // followed by "bc". The length hashed before each file's bytes does the same for contents.
        h = fnv1a(d.data(), d.size() + 1, h);
        for (const fs::path& p : files) {
            const std::string name = p.string();
            h = fnv1a(name.data(), name.size() + 1, h);
            std::ifstream in(p, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const uint64_t length = bytes.size();
            h = fnv1a(&length, sizeof length, h);
            h = fnv1a(bytes.data(), bytes.size(), h);
        }
    }
    // Without knowing which build this is, no stored pixels can be trusted.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // On a system without /proc/self/exe the stamp is empty, and cacheKey in TextureCreator then
    // yields no key.
    if (ec) return {};
    const std::uintmax_t size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(exe, ec);
    if (ec) return {};
    return "content " + hex(h) + " build " + exe.string() + " " + std::to_string(size) + " " +
           std::to_string(time.time_since_epoch().count());
}

} // namespace engine::PictureCache
