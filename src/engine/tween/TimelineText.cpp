/*
 * Turns clip timeline text into pooled tracks and keyframes and back again. Reading splits the
 * text at "|", then "{", then "}", and checks each piece as it goes; a failure becomes a
 * TimelineFormatError naming the track, after the tracks built so far are disposed. Writing walks
 * the same structure and puts the separators back without any checks or escaping, so a field name
 * or call has to be free of them to be read again. Real values go through formatNumber and
 * parseNumber, which share one spelling of numbers.
 */
#include "engine/tween/TimelineText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/system/Arith.h"

namespace engine::tween {

namespace {

// Empty pieces are kept, so n separators give n + 1 pieces and an empty input gives one empty
// piece; a keyframe with no call, "}5}0}0", still yields its four parts. The pieces are views into
// s and last only as long as its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// The whole view has to be one number: from_chars stops at the first odd character, so "12x" fails
// the ptr == e test. A leading "+", a space or a value beyond 32 bits fails too.
bool parseInt(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto [ptr, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && ptr == e;
}

// The track index counts from 0 here and from 1 in the message. An empty name is left out.
[[noreturn]] void fail(size_t track, std::string_view name, const std::string& what) {
    std::string msg = "bad timeline: track " + std::to_string(track + 1);
    if (!name.empty()) msg += " \"" + std::string(name) + "\"";
    throw TimelineFormatError(msg + ": " + what);
}

} // namespace

bool parseNumber(std::string_view s, double& out) {
    if (s == "NaN") {
        out = std::nan("");
        return true;
    }
    if (s == "Infinity" || s == "+Infinity") {
        out = INFINITY;
        return true;
    }
    if (s == "-Infinity") {
        out = -INFINITY;
        return true;
    }
    // from_chars takes a leading minus but no plus, so the plus is dropped first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // from_chars would also take "inf" and "nan" spelled other ways; keep to digits.
    char c0 = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
    if (!(c0 == '.' || (c0 >= '0' && c0 <= '9'))) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // "1e5" and ".5" are accepted, trailing text is not, and a magnitude too large for a double,
    // such as "1e999", comes back as an error rather than as infinity.
    auto [ptr, ec] = std::from_chars(b, e, out, std::chars_format::general);
    return ec == std::errc() && ptr == e;
}

// Takes the shortest digits from to_chars and then places the decimal point itself, because the
// limits at which the exponent form starts differ from those of the library's own formats.
// Negative zero is written "0", without its sign.
std::string formatNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double, which fits easily in 64 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci is  [-]d[.ddd]e(+|-)XX : take its digits and decimal exponent.
    std::string out;
    size_t i = 0;
    if (sci[0] == '-') {
        out = "-";
        i = 1;
    }
    size_t ePos = sci.find('e');
    std::string digits;
    for (size_t j = i; j < ePos; ++j)
        if (sci[j] != '.') digits += sci[j];
    int exp10 = std::atoi(sci.c_str() + ePos + 1);
    int k = static_cast<int>(digits.size());
    int n = exp10 + 1; // position of the decimal point after the first n digits
    // A whole number with up to 21 digits: 1500 is "1.5e+03", so digits "15", k = 2, n = 4, and
    // two zeros are appended.
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.5 has digits "125" and n = 2, giving "12." and
        // "5".
        out += digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions get leading zeros: 0.001 has n = -2, so two zeros go between "0." and
        // "1". The last power of ten written this way is 0.000001, with n = -5.
        out += "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        // Everything else takes an exponent without padding: 1.5e-7 has digits "15" and n = -6, so
        // the exponent is n - 1 = -7.
        out += digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += "e";
        out += (n - 1 >= 0) ? "+" : "-";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::vector<TimeLineField*> parseTimeline(std::string_view text) {
    std::vector<TimeLineField*> tracks;
    if (text.empty()) return tracks;
    try {
        auto trackTexts = split(text, '|');
        for (size_t ti = 0; ti < trackTexts.size(); ++ti) {
            auto pieces = split(trackTexts[ti], '{');
            std::string_view name = pieces[0];
            if (name.empty()) fail(ti, name, "no field name");
            if (name.find('}') != std::string_view::npos) fail(ti, name, "\"}\" in the field name");
            // Name, loop index, type and one keyframe make four pieces, so every track that gets
            // past this has at least one keyframe.
            if (pieces.size() < 4) fail(ti, name, "needs a loop index, a type and at least one keyframe");
            TimeLineField* f = TimeLineField::obtain();
            // The track joins the list before its fields are read, so that the catch block can
            // reach it if one of them is bad. Keyframes are attached to their track early for the
            // same reason.
            tracks.push_back(f);
            f->fieldName = std::string(name);
            if (!parseInt(pieces[1], f->loopFrameNum))
                fail(ti, name, "loop index \"" + std::string(pieces[1]) + "\" is not an integer");
            if (!parseInt(pieces[2], f->type))
                fail(ti, name, "type \"" + std::string(pieces[2]) + "\" is not an integer");
            for (size_t ki = 3; ki < pieces.size(); ++ki) {
                std::string where = "keyframe " + std::to_string(ki - 2) + ": ";
                auto parts = split(pieces[ki], '}');
                // Exactly three "}" are required, even when the call is empty.
                if (parts.size() != 4) fail(ti, name, where + "needs call}value}time}smooth");
                TimelineKeyframe* k = TimelineKeyframe::obtain();
                f->frames.push_back(k);
                k->call = std::string(parts[0]);
                if (f->type == 0 || f->type == 1) {
                    double v = 0;
                    if (!parseNumber(parts[1], v))
                        fail(ti, name, where + "value \"" + std::string(parts[1]) + "\" is not a number");
                    // An integer track also accepts text such as "2.7" or "1e3"; it is converted
                    // here, so the stored double holds a whole number.
                    k->value = f->type == 0 ? v : static_cast<double>(arith::toInt(v));
                } else {
                    // Types other than 0 and 1 are read as boolean, and any text but "true" counts
                    // as false without an error.
                    k->value = parts[1] == "true" ? 1.0 : 0.0;
                }
                if (!parseInt(parts[2], k->time))
                    fail(ti, name, where + "time \"" + std::string(parts[2]) + "\" is not an integer");
                if (!parseInt(parts[3], k->smooth))
                    fail(ti, name, where + "smooth kind \"" + std::string(parts[3]) + "\" is not an integer");
            }
            // The loop index has to name an existing keyframe: with 3 keyframes, 0 to 2 pass. This
            // can only be checked once all of them are read.
            if (f->loopFrameNum < 0 || f->loopFrameNum >= static_cast<int32_t>(f->frames.size()))
                fail(ti, name,
                     "loop index " + std::to_string(f->loopFrameNum) + " is beyond its " +
                         std::to_string(f->frames.size()) + " keyframes");
        }
    } catch (...) {
        // Catches everything, not just format errors, so that an allocation failure gives the
        // tracks back as well; the same exception then goes on to the caller.
        for (TimeLineField* f : tracks)
            f->dispose();
        throw;
    }
    return tracks;
}

std::string writeTimeline(const std::vector<TimeLineField*>& tracks) {
    std::string out;
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const TimeLineField* f = tracks[ti];
        if (ti) out += '|';
        out += f->fieldName;
        out += '{';
        out += std::to_string(f->loopFrameNum);
        out += '{';
        out += std::to_string(f->type);
        for (const TimelineKeyframe* k : f->frames) {
            out += '{';
            out += k->call;
            out += '}';
            // The branches mirror those of the reader, so a type has to be handled alike in both
            // places.
            if (f->type == 0)
                out += formatNumber(k->value);
            else if (f->type == 1)
                out += std::to_string(arith::toInt(k->value));
            else
                out += k->value != 0 ? "true" : "false";
            out += '}';
            out += std::to_string(k->time);
            out += '}';
            out += std::to_string(k->smooth);
        }
    }
    return out;
}

} // namespace engine::tween
