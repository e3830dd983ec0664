/*
 * Converts text between UTF-8, code points and 16-bit units. Both readers run the same decode loop
 * and differ only in what their emit callback stores, so they replace broken input identically.
 * encodeUtf8 goes the other way and puts U+FFFD in place of values that UTF-8 cannot hold.
 */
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
        if (c < 0x80) {
            emit(c);
            ++i;
            continue;
        }
        // The lead byte gives the length and the range of the second byte, which rules out
        // overlong forms, surrogates and code points above U+10FFFF.
        size_t len = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else { // starts no sequence
            emit(REPLACEMENT);
            allValid = false;
            ++i;
            continue;
        }
        size_t k = 1;
        // Each following byte adds six bits: E2 82 AC starts with cp = 2, then gives 0x82, then
        // 0x20AC.
        for (; k < len && i + k < s.size(); ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if (cc < lo || cc > hi) break;
            cp = (cp << 6) | (cc & 0x3F);
            // Only the second byte has a narrowed range; later ones may be anything from 0x80 to
            // 0xBF.
            lo = 0x80;
            hi = 0xBF;
        }
        if (k < len) { // broken or cut off: one U+FFFD for the bytes read so far
            emit(REPLACEMENT);
            allValid = false;
        } else {
            emit(cp);
        }
        // k is at least 1, so the loop always advances. After a break the offending byte is not
        // counted in k and is read again as a possible lead: E2 41 gives U+FFFD, then "A".
        i += k;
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
            // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, whose upper part
            // 0x3D gives D83D and lower part 0x200 gives DE00.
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
    // Enough for any input, since no sequence yields more units than it has bytes (four bytes give
    // two units).
    out.reserve(s.size());
    toUtf16(s, out);
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Replaced before the length is chosen, so U+FFFD itself goes out as three bytes.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace engine::system::text
