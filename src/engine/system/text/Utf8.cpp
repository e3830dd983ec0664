#include "engine/system/text/Utf8.h"

#include <cstddef>

namespace engine::system::text {

namespace {

// Hands each code point of the text to `emit`; true when no U+FFFD came from a broken sequence.
template <typename Emit> bool decode(std::string_view s, Emit&& emit) {
    bool allValid = true;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            emit(REPLACEMENT);
            allValid = false;
            ++i;
            continue;
        }
        if (i + len > s.size()) { // cut off by the end of the text
            emit(REPLACEMENT);
            allValid = false;
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            emit(REPLACEMENT);
            allValid = false;
            ++i;
            continue;
        }
        emit(cp);
        i += len;
    }
    return allValid;
}

} // namespace

std::u32string decodeUtf8(std::string_view s, bool* valid) {
    std::u32string out;
    out.reserve(s.size());
    const bool allValid = decode(s, [&](char32_t cp) { out.push_back(cp); });
    if (valid) *valid = allValid;
    return out;
}

void toUtf16(std::string_view s, std::u16string& out) {
    out.clear();
    decode(s, [&](char32_t cp) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    });
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    toUtf16(s, out);
    return out;
}

} // namespace engine::system::text
