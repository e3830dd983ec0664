/*
 * Gives checked access to a value that holds one of several kinds, along with its text form and
 * comparison. The kind tag decides which stored member is meaningful, so accessors test it before
 * reading and throw std::invalid_argument on a mismatch. Numbers turn into text through one shared
 * function, which the string builder uses as well.
 */
#include "engine/system/Value.h"

#include "engine/system/Reflect.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine::system {

const char* Value::kindName(Kind k) {
    switch (k) {
    case Kind::None:
        return "none";
    case Kind::Bool:
        return "bool";
    case Kind::Number:
        return "number";
    case Kind::Text:
        return "text";
    case Kind::Object:
        return "object";
    case Kind::Rect:
        return "rectangle";
    case Kind::Method:
        return "method";
    }
    return "?";
}

namespace {
// Reading a text as a number gives "expected number, got text".
[[noreturn]] void wrongKind(const char* wanted, Value::Kind got) {
    throw std::invalid_argument(std::string("expected ") + wanted + ", got " + Value::kindName(got));
}
} // namespace

bool Value::asBool() const {
    if (kind() != Kind::Bool) wrongKind("bool", kind());
    return b_;
}
double Value::asNumber() const {
    if (kind() != Kind::Number) wrongKind("number", kind());
    return n_;
}
const std::string& Value::asText() const {
    if (kind() != Kind::Text) wrongKind("text", kind());
    return s_;
}
Reflected* Value::asObject() const {
    // An empty value passes as a null object, the one exception to the strict kind check, so
    // callers must be ready for nullptr.
    if (kind() == Kind::None) return nullptr;
    if (kind() != Kind::Object) wrongKind("object", kind());
    return o_;
}
const Rectangle& Value::asRect() const {
    if (kind() != Kind::Rect) wrongKind("rectangle", kind());
    return r_;
}
const Method& Value::asMethod() const {
    if (kind() != Kind::Method) wrongKind("method", kind());
    return *m_;
}

// Throws through asMethod when the value holds no method.
Value Value::invoke(const Value* arg) const {
    return asMethod().fn(arg);
}

std::string numberToText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero equals zero, so it also becomes "0" and not "-0".
    if (v == 0) return "0";
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double: 0.1 gives "0.1", 100000 gives "1e+05". That fits well within 64 characters, so the
    // error code is not checked.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Value::toString() const {
    switch (kind()) {
    case Kind::None:
        return "none";
    case Kind::Bool:
        return b_ ? "true" : "false";
    case Kind::Number:
        return numberToText(n_);
    case Kind::Text:
        return s_;
    case Kind::Object:
        return o_->className();
    case Kind::Rect: {
        const auto& r = r_;
        return numberToText(r.x) + "," + numberToText(r.y) + "," + numberToText(r.width) + "," +
               numberToText(r.height);
    }
    case Kind::Method:
        return "method " + asMethod().name;
    }
    return "";
}

bool Value::operator==(const Value& o) const {
    // Kinds are never converted: the number 1 differs from the text "1" and from true.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::None:
        return true;
    case Kind::Bool:
        return b_ == o.b_;
    case Kind::Number:
        // Plain double comparison, so a NaN value does not equal even itself.
        return n_ == o.n_;
    case Kind::Text:
        return s_ == o.s_;
    case Kind::Object:
        // Objects compare by identity, not by content.
        return o_ == o.o_;
    case Kind::Rect:
        return r_ == o.r_;
    case Kind::Method:
        return m_ == o.m_;
    }
    return false;
}

} // namespace engine::system
