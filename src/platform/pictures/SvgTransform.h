// Reading SVG transform lists ("translate(10 5) rotate(30) scale(1,-1)") into a matrix.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Pictures.h"

namespace platform {

// Reads the list one entry at a time: a name, an opening bracket, then numbers until the closing
// bracket. Each entry becomes a matrix t that is multiplied onto the running product m. Commas
// count as white space throughout, so "scale(1,-1)" and "scale(1 -1)" read alike. An empty or
// blank text returns m as it was constructed, and any malformed entry throws
// std::invalid_argument, so no partial result gets out.
inline Matrix parseSvgTransform(const std::string& text) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    Matrix m;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= text.size()) break;
        size_t start = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string op = text.substr(start, i - start);
        skipSpace();
        if (op.empty() || i >= text.size() || text[i] != '(')
            throw std::invalid_argument("bad transform '" + text + "'");
        ++i;
        std::vector<double> v;
        while (true) {
            skipSpace();
            if (i < text.size() && text[i] == ')') {
                ++i;
                break;
            }
            const char* begin = text.c_str() + i;
            char* end = nullptr;
            // strtod stops at the first character that cannot continue the number, so "1-2" gives
            // 1 and then -2. At the end of the text it reads nothing, which makes a missing
            // closing bracket a bad number; "nan" and "inf" do parse and are refused by isfinite.
            const double value = std::strtod(begin, &end);
            if (end == begin || !std::isfinite(value))
                throw std::invalid_argument("bad number in transform '" + text + "'");
            v.push_back(value);
            i += static_cast<size_t>(end - begin);
        }
        auto need = [&](size_t lo, size_t hi) {
            if (v.size() < lo || v.size() > hi)
                throw std::invalid_argument("wrong argument count for " + op + " in '" + text + "'");
        };
        Matrix t;
        if (op == "matrix") {
            need(6, 6);
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (op == "translate") {
            need(1, 2);
            t = Matrix::translation(v[0], v.size() > 1 ? v[1] : 0);
        } else if (op == "scale") {
            need(1, 2);
            t = Matrix::scaling(v[0], v.size() > 1 ? v[1] : v[0]);
        } else if (op == "rotate") {
            // The range check below would let two arguments through, but a centre needs both
            // coordinates.
            if (v.size() == 2)
                throw std::invalid_argument("wrong argument count for rotate in '" + text + "'");
            need(1, 3);
            t = Matrix::rotation(v[0] * kDeg);
            // Moves the centre to the origin, turns, then moves it back.
            if (v.size() == 3) t = Matrix::translation(v[1], v[2]) * t * Matrix::translation(-v[1], -v[2]);
        } else if (op == "skewX") {
            need(1, 1);
            t = {1, 0, std::tan(v[0] * kDeg), 1, 0, 0};
        } else if (op == "skewY") {
            need(1, 1);
            t = {1, std::tan(v[0] * kDeg), 0, 1, 0, 0};
        } else {
            throw std::invalid_argument("unknown transform '" + op + "'");
        }
        // With "translate(10 0) scale(2)", x = 3 is first scaled to 6 and then moved to 16.
        m = m * t; // later entries of the list apply first
    }
    return m;
}

} // namespace platform
