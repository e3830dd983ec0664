/*
 * Converts score requests and score tables to and from the texts exchanged with the score service.
 * A request passes through payload, Base64, scramble and percentEncode in requestValue;
 * decodeRequest takes a value its caller has already percent-decoded and undoes the other steps in
 * reverse, refusing it at the first layer that does not fit. Tables are written by encodeAnswer
 * and read by parseAnswer. Each writer and its reader rely on the same separators and field order,
 * so they must change together.
 */
#include "engine/achievements/ScoreCodec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/system/Base64.h"
#include "engine/system/text/Utf8.h"

namespace engine::achievements::scores {

namespace {

// Gives one field more than there are separators, empty ones included, so an empty text gives one
// empty field. Callers check positions and counts on that basis.
std::vector<std::string> split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(sep, from);
        if (at == std::string::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

// A whole decimal real; false for anything else (hex, "inf", "nan", trailing text, empty).
bool parseDecimal(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars stops at the first character it cannot use: on "0x10" it reads 0 and stops at the
    // x, so the end test fails. It does accept "inf" and "nan", which the finite test rejects.
    auto [end, ec] = std::from_chars(first, last, out, std::chars_format::general);
    return ec == std::errc() && end == last && std::isfinite(out);
}

} // namespace

std::optional<std::size_t> utf16Length(const std::string& s) {
    bool valid = false;
    const std::u32string points = engine::system::text::decodeUtf8(s, &valid);
    if (!valid) return std::nullopt;
    std::size_t units = 0;
    for (char32_t cp : points)
        units += cp >= 0x10000 ? 2 : 1;
    return units;
}

std::string payload(const std::string& name, const std::string& score, const std::string& gameId) {
    // With name Al, score 10 and game g, the text after the number is 28 units long, so the
    // payload starts with 28; each separator counts as one unit though it takes three bytes.
    const std::string sep = SEP;
    std::string p =
        sep + "l" + sep + name + sep + "name" + sep + score + sep + "score" + sep + gameId + sep + "gameID";
    // A text that is not UTF-8 is counted by its bytes; the service refuses it anyway.
    return std::to_string(utf16Length(p).value_or(p.size())) + p;
}

std::string scramble(const std::string& b) {
    const std::size_t L = b.size();
    // Padded Base64 has a length divisible by 4, so k is 2 and t is 0: "abcd" becomes "cdab".
    // Other lengths can leave a tail: for nine characters k and t are both 3, and "abcdefghi"
    // becomes "ihgdefabc".
    const std::size_t k = 2 + L % 4;
    const std::size_t t = L % (2 * k);
    std::string out(b.rbegin(), b.rbegin() + static_cast<std::ptrdiff_t>(t));
    for (std::size_t at = 0; at + 2 * k <= L; at += 2 * k)
        out += b.substr(at + k, k) + b.substr(at, k);
    return out;
}

std::string unscramble(const std::string& s) {
    // Scrambling keeps the length, so k and t come out the same here. The reversed tail stands at
    // the front and goes back to the end: "ihgdefabc" gives "abcdef", then "ghi".
    const std::size_t L = s.size();
    const std::size_t k = 2 + L % 4;
    const std::size_t t = L % (2 * k);
    std::string out;
    for (std::size_t at = t; at + 2 * k <= L; at += 2 * k)
        out += s.substr(at + k, k) + s.substr(at, k);
    out.append(s.rend() - static_cast<std::ptrdiff_t>(t), s.rend());
    return out;
}

std::string percentEncode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string requestValue(const std::string& name, const std::string& score, const std::string& gameId) {
    return percentEncode(scramble(system::Base64::encode(payload(name, score, gameId))));
}

std::optional<Request> decodeRequest(const std::string& value, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<Request> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (value.empty()) return fail("empty request");
    if (value.size() > MAX_REQUEST_BYTES) return fail("request too large");
    std::string text;
    try {
        text = system::Base64::decode(unscramble(value));
    } catch (const std::invalid_argument&) {
        return fail("not Base64");
    }
    if (!utf16Length(text)) return fail("not UTF-8");
    const std::size_t digits = text.find_first_not_of("0123456789");
    // The limit of six digits keeps stoul below in range. Only ASCII digits are cut off the
    // checked text, so the rest is still valid UTF-8 and its utf16Length can be dereferenced.
    if (digits == 0 || digits == std::string::npos || digits > 6) return fail("no length in front");
    const std::string rest = text.substr(digits);
    if (std::stoul(text.substr(0, digits)) != *utf16Length(rest)) return fail("length does not match");
    // The text starts with a separator, so the first of the eight fields is empty. A name that
    // contains the separator gives more fields and is refused.
    const std::vector<std::string> f = split(rest, SEP);
    if (f.size() != 8 || !f[0].empty() || f[1] != "l" || f[3] != "name" || f[5] != "score" ||
        f[7] != "gameID")
        return fail("fields out of place");
    return Request{f[2], f[4], f[6]};
}

std::optional<std::vector<Page>> parseAnswer(const std::string& body) {
    if (body.empty() || body == "error") return std::nullopt;
    std::vector<Page> pages;
    std::optional<std::string> yourId;
    for (const std::string& block : split(body, BLOCK_SEP)) {
        const std::vector<std::string> f = split(block, SEP);
        if (!f.empty() && f[0] == "yourID") {
            if (f.size() > 1) yourId = f[1];
            continue;
        }
        if (f.size() <= 2) continue;
        Page page;
        page.yourId = std::move(yourId);
        // A moved-from optional still holds a value, so without the reset the next page would get
        // an id too.
        yourId.reset();
        // The difference cannot wrap, as i advances by 3 only while at least 3 fields are left.
        // With seven fields, records start at 0 and 3 and the last field is ignored.
        for (std::size_t i = 0; f.size() - i > 2; i += 3) {
            double score;
            if (!parseDecimal(f[i + 2], score)) continue; // not a number: no record
            page.records.push_back({f[i], f[i + 1], score});
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::string formatScore(double score) {
    // Whole values below 1e15 fit a long long exactly, so 1200.0 is written "1200"; 12.5 goes to
    // to_chars, whose shortest form reads back as the same number.
    if (score == std::trunc(score) && std::fabs(score) < 1e15)
        return std::to_string(static_cast<long long>(score));
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, score);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string encodeAnswer(const std::vector<Page>& pages) {
    const std::string sep = SEP;
    std::vector<std::string> blocks;
    for (const Page& p : pages) {
        if (p.yourId) blocks.push_back("yourID" + sep + *p.yourId);
        if (p.records.empty()) {
            blocks.push_back(sep + sep); // three empty fields: a page without records
            continue;
        }
        std::string b;
        for (const Record& r : p.records) {
            if (!b.empty()) b += sep;
            b += r.id + sep + r.name + sep + formatScore(r.score);
        }
        blocks.push_back(b);
    }
    std::string out;
    for (const std::string& b : blocks) {
        if (!out.empty()) out += BLOCK_SEP;
        out += b;
    }
    return out;
}

} // namespace engine::achievements::scores
