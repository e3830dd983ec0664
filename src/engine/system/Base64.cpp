/*
 * Converts bytes to Base64 and back by regrouping 24 bits at a time: three bytes become four 6-bit
 * indexes into the alphabet, and the reverse. Encoding takes any bytes, while decoding accepts
 * only whole groups of four and throws on everything else. Empty text gives empty text both ways.
 */
#include "engine/system/Base64.h"

#include <stdexcept>

namespace engine::system {

namespace {
const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of ALPHABET: gives the index of a character, or -1, which decode turns into an
// exception. Both must change together.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Base64::encode(const std::string& text) {
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        // The casts to unsigned char keep bytes of 0x80 and above from sign-extending and flooding
        // the higher bits. "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        unsigned v =
            (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8 | (unsigned char)text[i + 2];
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += ALPHABET[v >> 6 & 63];
        out += ALPHABET[v & 63];
    }
    // One or two bytes are left over, or none; missing bits count as zero, so "M" gives "TQ==" and
    // "Ma" gives "TWE=".
    size_t rest = text.size() - i;
    if (rest == 1) {
        unsigned v = (unsigned char)text[i] << 16;
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8;
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += ALPHABET[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string Base64::decode(const std::string& text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only as the third or fourth character of the final group; elsewhere
            // "=" reaches sextet and is refused. Once padding has begun, another character such as
            // the A in "TQ=A" throws.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) throw std::invalid_argument("Base64 padding in the middle of a group");
            s[k] = sextet(c);
            if (s[k] < 0) throw std::invalid_argument(std::string("not a Base64 character: '") + c + "'");
        }
        unsigned v = unsigned(s[0]) << 18 | unsigned(s[1]) << 12 | unsigned(s[2]) << 6 | unsigned(s[3]);
        out += char(v >> 16 & 255);
        if (pad < 2) out += char(v >> 8 & 255);
        if (pad < 1) out += char(v & 255);
    }
    return out;
}

} // namespace engine::system
