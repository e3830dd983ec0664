/*
 * Collects text as a list of pieces and joins them only when the whole is asked for. Each addition
 * passes through one private step that stores the piece and raises a running character count.
 * Replacement and clearing adjust that count too, so the length needs no scan.
 */
#include "engine/system/StringBuilder.h"

#include "engine/system/Value.h"

namespace engine::system {

namespace {
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a two-byte "é" counts as 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

std::string StringBuilder::toText(double v) {
    return numberToText(v);
}

void StringBuilder::add(std::string s) {
    length_ += codePoints(s);
    pieces_.push_back(std::move(s));
}

StringBuilder& StringBuilder::append(const std::string& s) {
    if (!s.empty()) add(s);
    return *this;
}

StringBuilder& StringBuilder::appendLine(const std::string& s) {
    add(s + "\n");
    return *this;
}

StringBuilder& StringBuilder::appendFormat(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            std::size_t j = i + 1;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
            // Anything but a closed number naming an existing argument stays as written:
            // "{1}{x}{7}" with arguments a and b gives "b{x}{7}".
            if (j > i + 1 && j < format.size() && format[j] == '}') {
                std::size_t idx = std::stoul(format.substr(i + 1, j - i - 1));
                if (idx < args.size()) {
                    out += args[idx];
                    // Jumps past the placeholder; inserted text is not scanned again, so braces
                    // inside an argument stay literal.
                    i = j;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return append(out);
}

void StringBuilder::replaceIn0(const std::string& what, const std::string& with) {
    if (pieces_.empty() || what.empty()) return;
    std::string& p = pieces_.front();
    auto at = p.find(what);
    if (at == std::string::npos) return;
    length_ -= codePoints(p);
    p.replace(at, what.size(), with);
    length_ += codePoints(p);
}

void StringBuilder::clear() {
    pieces_.clear();
    length_ = 0;
}

std::string StringBuilder::toString() const {
    std::string out;
    for (const auto& p : pieces_)
        out += p;
    return out;
}

} // namespace engine::system
