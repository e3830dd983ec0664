#pragma once
// The value that reflection, call paths and the library pass around: none, a
// boolean, a number, a text, an object, a rectangle or a method bound to its
// object. Numbers are 64-bit reals; integer fields convert on store.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>

namespace engine::system {

class Reflected;

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle as data writes it: left, top, width, height.
struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Strictly inside: points on the border are outside.
    bool containsStrict(double px, double py) const {
        return px > x && px < x + width && py > y && py < y + height;
    }
    bool isEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool operator==(const Rectangle&) const = default;
};

class Value;

// A method ready to be invoked: arg is null when the method is called without
// an argument. Invoking throws when the argument does not fit the method.
struct Method {
    std::string name;
    std::function<Value(const Value* arg)> fn;
};

class Value {
  public:
    enum class Kind { None, Bool, Number, Text, Object, Rect, Method };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool), b_(b) {}
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) Value(N n)
        : kind_(Kind::Number), n_(static_cast<double>(n)) {}
    Value(std::string s) : kind_(Kind::Text), s_(std::move(s)) {}
    Value(const char* s) : kind_(Kind::Text), s_(s ? s : "") {}
    template <class T>
    requires std::derived_from<T, Reflected> Value(T* o) {
        if (o) {
            kind_ = Kind::Object;
            o_ = static_cast<Reflected*>(o);
        }
    }
    Value(Rectangle r) : kind_(Kind::Rect), r_(r) {}
    Value(Method m) : kind_(Kind::Method), m_(std::make_shared<const struct Method>(std::move(m))) {}

    Kind kind() const { return kind_; }
    bool isNone() const { return kind() == Kind::None; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isRect() const { return kind() == Kind::Rect; }
    bool isMethod() const { return kind() == Kind::Method; }

    // Typed reads; each throws std::invalid_argument for another kind.
    bool asBool() const;
    double asNumber() const;
    const std::string& asText() const;
    Reflected* asObject() const; // none gives null
    const Rectangle& asRect() const;
    const struct Method& asMethod() const;

    // The object as T, null when none or of another class.
    template <class T> T* as() const {
        if (kind_ != Kind::Object) return nullptr;
        return dynamic_cast<T*>(o_);
    }

    // Invokes a method value; throws for other kinds.
    Value invoke(const Value* arg = nullptr) const;
    Value invoke(const Value& arg) const { return invoke(&arg); }

    // Diagnostics: "none", "true", numbers in shortest form, texts as they are,
    // objects by their class name, rectangles as x,y,w,h.
    std::string toString() const;
    static const char* kindName(Kind k);

    bool operator==(const Value& o) const;
    // A hidden friend, so that other pointers are never converted to print them.
    friend std::ostream& operator<<(std::ostream& os, const Value& v) {
        return os << kindName(v.kind()) << " " << v.toString();
    }

  private:
    // Plain members rather than a variant: only the one of kind_ is meaningful.
    Kind kind_ = Kind::None;
    bool b_ = false;
    double n_ = 0;
    std::string s_;
    Reflected* o_ = nullptr;
    Rectangle r_;
    std::shared_ptr<const struct Method> m_;
};

// Shortest text of a real that reads back to the same value ("1", "0.1", "-2.5").
std::string numberToText(double v);

} // namespace engine::system
