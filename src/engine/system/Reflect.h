#pragma once
// The class table: every class that data can name, by its qualified name.
//
// Declaring a class (header, first line of the class body; what follows is public):
//     class MSprite : public MDisplayObject {
//         VELLORUM_CLASS(MSprite)
//         double xSpeed = 0; int frame = 0; MTextField* label = nullptr;
//         static MSprite* current;
//         void play(); bool gotoFrame(const std::string& label); static void resetAll();
//     };
// and in its .cpp (class, qualified name, base, then one step per member, no commas):
//     VELLORUM_REFLECT(engine::MSprite, "engine.MSprite", engine::MDisplayObject,
//         V_FIELD(xSpeed) V_FIELD(frame) V_FIELD(current) V_SLOT(label)
//         V_METHOD(play) V_METHOD(gotoFrame) V_METHOD(resetAll))
// V_FIELD takes member or static fields, V_METHOD member or static methods with no or
// one argument (text, number, bool, object pointer or Value; results none, bool, number,
// text, object pointer, Rectangle or Value). V_SLOT is an object field that a child of
// that name is linked into. V_READONLY(f) is readable only. Custom accessors:
//     .prop("music_volume", [](Self& s) { return s.music_volume; },
//                           [](Self& s, double v) { s.setMusicVolume(v); })
// A class with only static members (a service) needs no VELLORUM_CLASS:
//     VELLORUM_STATICS(engine::MStage, "engine.MStage", V_FIELD(currentScene) V_METHOD(pause))
// Every class declared this way is in the table at start-up; `create` of its ClassInfo
// takes the most recently freed instance of exactly that class, else makes a new one.
//
// Sections: objects and the class table · conversions to and from Value · the class builder ·
// declaration macros.
#include "engine/system/Value.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::system {

class ClassInfo;

// ---------------------------------------------------------------- objects and the class table

// Root of every class in the table.
class Reflected {
  public:
    virtual ~Reflected() = default;
    static ClassInfo& staticClass();
    virtual ClassInfo& classInfo() const = 0;
    // Resets every field to its default; run on each instance taken for creation.
    virtual void newPreConstruction() {}
    bool isInFreeList() const { return inFreeList_; }
    // Times this instance went back to its free list: a holder that remembered it tells a
    // recycled object from the one it meant.
    uint32_t recycleCount() const { return recycleCount_; }
    // Qualified class name, e.g. "engine.MSprite".
    const std::string& className() const;
    // Whether this object is of the class or of a subclass of it.
    bool isA(const ClassInfo& c) const;

  private:
    friend class ClassInfo;
    bool inFreeList_ = false;
    uint32_t recycleCount_ = 0;
};

// A stored field or a static field. Object fields name the class they accept.
struct FieldInfo {
    std::string name;
    Value::Kind kind = Value::Kind::None;
    bool isStatic = false;
    bool readOnly = false;
    bool isSlot = false;
    std::function<Value(Reflected*)> get;              // self ignored for statics
    std::function<void(Reflected*, const Value&)> set; // throws when the value does not fit
    std::function<bool(Reflected*)> accepts;           // object fields: the class check
};

struct MethodInfo {
    std::string name;
    int arity = 0; // 0 or 1
    bool isStatic = false;
    std::function<Value(Reflected*, const Value*)> invoke;
};

class ClassInfo {
  public:
    ClassInfo(std::string name, ClassInfo* base) : name_(std::move(name)), base_(base) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    ClassInfo* base() const { return base_; }
    bool isSubclassOf(const ClassInfo& c) const; // true for the class itself
    bool canCreate() const { return static_cast<bool>(factory_); }

    // An instance: the most recently freed one of this exact class, else a new one.
    // Fields are as they were left; run newPreConstruction before use.
    Reflected* create();
    // Puts an instance into this class's free list; an instance already there is ignored.
    void recycle(Reflected* obj);
    std::size_t freeCount() const { return free_.size(); }
    // Instances ever made of this exact class (objects are never deleted).
    std::size_t madeCount() const { return made_.size(); }

    // Look-ups walk up the bases; null when there is none.
    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    // Own declarations only, in declaration order.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }

    // Member of an object (or of the class itself when obj is null: statics only) as a
    // value: fields give their value, methods a bound Method. Throws when there is none.
    Value member(Reflected* obj, std::string_view n) const;
    // Field by name; throws std::invalid_argument when missing, read-only or not fitting.
    Value getField(Reflected* obj, std::string_view n) const;
    void setField(Reflected* obj, std::string_view n, const Value& v) const;

    // Named child slots: store the child into the parent's slot of that name when the
    // parent's class has one that accepts the child; otherwise nothing. Clearing only
    // clears a slot holding exactly that child.
    static void linkSlot(Reflected* parent, std::string_view n, Reflected* child);
    static void unlinkSlot(Reflected* parent, std::string_view n, Reflected* child);

    // Used by the declaration macros.
    std::function<Reflected*()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;

  private:
    std::string name_;
    ClassInfo* base_;
    std::vector<Reflected*> free_;
    std::vector<Reflected*> made_; // keeps every instance reachable for the whole run
};

class ClassTable {
  public:
    // Null when no class of that qualified name is declared.
    static ClassInfo* find(std::string_view qualifiedName);
    static const std::map<std::string, ClassInfo*, std::less<>>& all();
    static void add(ClassInfo& c);
    // A recycled-or-new instance of a class by name with newPreConstruction run;
    // throws std::invalid_argument for an unknown or abstract class.
    static Reflected* make(std::string_view qualifiedName);
    template <class T> static T* make() {
        Reflected* o = T::staticClass().create();
        o->newPreConstruction();
        return static_cast<T*>(o);
    }
};

// ---------------------------------------------------------------- conversions to and from Value

namespace reflect_detail {

template <class T> struct IsObjPtr : std::false_type {};
template <class T>
requires std::derived_from<T, Reflected>
struct IsObjPtr<T*> : std::true_type {
};

[[noreturn]] void mismatch(const char* wanted, const Value& got);
double textToNumber(const std::string& s);

template <class T> constexpr Value::Kind kindOf() {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return Value::Kind::Bool;
    else if constexpr (std::is_arithmetic_v<D>)
        return Value::Kind::Number;
    else if constexpr (std::is_same_v<D, std::string>)
        return Value::Kind::Text;
    else if constexpr (IsObjPtr<D>::value)
        return Value::Kind::Object;
    else if constexpr (std::is_same_v<D, Rectangle>)
        return Value::Kind::Rect;
    else
        return Value::Kind::None;
}

template <class T> Value toValue(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Value>)
        return v;
    else if constexpr (std::is_same_v<D, bool>)
        return Value(v);
    else if constexpr (std::is_enum_v<D>)
        return Value(static_cast<double>(v));
    else if constexpr (std::is_arithmetic_v<D>)
        return Value(static_cast<double>(v));
    else if constexpr (std::is_same_v<D, std::string>)
        return Value(v);
    else if constexpr (IsObjPtr<D>::value)
        return Value(v);
    else if constexpr (std::is_same_v<D, Rectangle>)
        return Value(v);
    else
        static_assert(sizeof(D) == 0, "type not supported by reflection");
}

// Stores a real into an integer field the game-wide way (truncate, wrap at 32 bits).
long long realToInteger(double v);

template <class T> T fromValue(const Value& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Value>)
        return v;
    else if constexpr (std::is_same_v<D, bool>) {
        if (v.isBool()) return v.asBool();
        if (v.isText() && (v.asText() == "true" || v.asText() == "false")) return v.asText() == "true";
        mismatch("bool", v);
    } else if constexpr (std::is_arithmetic_v<D>) {
        double d;
        if (v.isNumber())
            d = v.asNumber();
        else if (v.isText())
            d = textToNumber(v.asText());
        else
            mismatch("number", v);
        if constexpr (std::is_floating_point_v<D>)
            return static_cast<D>(d);
        else
            return static_cast<D>(realToInteger(d));
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (v.isText()) return v.asText();
        if (v.isNone()) return std::string();
        mismatch("text", v);
    } else if constexpr (IsObjPtr<D>::value) {
        if (v.isNone()) return nullptr;
        if (v.isObject()) {
            auto* p = dynamic_cast<D>(v.asObject());
            if (p) return p;
        }
        mismatch("object of another class", v);
    } else if constexpr (std::is_same_v<D, Rectangle>) {
        if (v.isRect()) return v.asRect();
        mismatch("rectangle", v);
    } else
        static_assert(sizeof(D) == 0, "type not supported by reflection");
}

template <class F> struct Sig;
template <class R, class C, class... A> struct Sig<R (C::*)(A...)> {
    using Ret = R;
    using Cls = C;
    using Args = std::tuple<A...>;
    static constexpr bool member = true;
};
template <class R, class C, class... A> struct Sig<R (C::*)(A...) const> : Sig<R (C::*)(A...)> {};
template <class R, class C, class... A> struct Sig<R (C::*)(A...) noexcept> : Sig<R (C::*)(A...)> {};
template <class R, class C, class... A> struct Sig<R (C::*)(A...) const noexcept> : Sig<R (C::*)(A...)> {};
template <class R, class... A> struct Sig<R (*)(A...)> {
    using Ret = R;
    using Cls = void;
    using Args = std::tuple<A...>;
    static constexpr bool member = false;
};
template <class R, class... A> struct Sig<R (*)(A...) noexcept> : Sig<R (*)(A...)> {};

template <class Self> Self* self(Reflected* o) {
    if (!o) throw std::invalid_argument("member used without an object");
    return static_cast<Self*>(o);
}

} // namespace reflect_detail

// ---------------------------------------------------------------- the class builder

// Fills one ClassInfo; the macros below call it.
template <class Self> class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T, class C> ClassBuilder& field(const char* n, T C::*m) {
        static_assert(std::is_base_of_v<C, Self>);
        FieldInfo f;
        f.name = n;
        f.kind = reflect_detail::kindOf<T>();
        f.get = [m](Reflected* o) { return reflect_detail::toValue(reflect_detail::self<Self>(o)->*m); };
        f.set = [m](Reflected* o, const Value& v) {
            reflect_detail::self<Self>(o)->*m = reflect_detail::fromValue<T>(v);
        };
        addAccept<T>(f);
        info_.fields_.push_back(std::move(f));
        return *this;
    }
    template <class T> ClassBuilder& field(const char* n, T* p) {
        FieldInfo f;
        f.name = n;
        f.kind = reflect_detail::kindOf<T>();
        f.isStatic = true;
        f.get = [p](Reflected*) { return reflect_detail::toValue(*p); };
        f.set = [p](Reflected*, const Value& v) { *p = reflect_detail::fromValue<T>(v); };
        addAccept<T>(f);
        info_.fields_.push_back(std::move(f));
        return *this;
    }
    template <class M> ClassBuilder& readOnly(const char* n, M m) {
        field(n, m);
        info_.fields_.back().readOnly = true;
        return *this;
    }
    template <class T, class C> ClassBuilder& slot(const char* n, T* C::*m) {
        static_assert(reflect_detail::IsObjPtr<T*>::value, "a slot holds an object pointer");
        field(n, m);
        info_.fields_.back().isSlot = true;
        return *this;
    }
    template <class G, class S> ClassBuilder& prop(const char* n, G get, S set) {
        using T = std::decay_t<std::invoke_result_t<G, Self&>>;
        FieldInfo f;
        f.name = n;
        f.kind = reflect_detail::kindOf<T>();
        f.get = [get](Reflected* o) { return reflect_detail::toValue(get(*reflect_detail::self<Self>(o))); };
        f.set = [set](Reflected* o, const Value& v) {
            set(*reflect_detail::self<Self>(o), reflect_detail::fromValue<T>(v));
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }
    template <class F> ClassBuilder& method(const char* n, F fn) {
        using S = reflect_detail::Sig<F>;
        constexpr std::size_t N = std::tuple_size_v<typename S::Args>;
        static_assert(N <= 1, "call paths reach methods with no or one argument");
        MethodInfo mi;
        mi.name = n;
        mi.arity = static_cast<int>(N);
        mi.isStatic = !S::member;
        mi.invoke = [fn, name = std::string(n)](Reflected* o, const Value* arg) -> Value {
            if constexpr (N == 0) {
                if (arg) throw std::invalid_argument(name + " takes no argument");
                return run<typename S::Ret>([&] {
                    if constexpr (S::member)
                        return (reflect_detail::self<Self>(o)->*fn)();
                    else
                        return fn();
                });
            } else {
                using A = std::tuple_element_t<0, typename S::Args>;
                if (!arg) throw std::invalid_argument(name + " needs an argument");
                auto a = reflect_detail::fromValue<std::decay_t<A>>(*arg);
                return run<typename S::Ret>([&] {
                    if constexpr (S::member)
                        return (reflect_detail::self<Self>(o)->*fn)(a);
                    else
                        return fn(a);
                });
            }
        };
        info_.methods_.push_back(std::move(mi));
        return *this;
    }

  private:
    template <class R, class Fn> static Value run(Fn&& f) {
        if constexpr (std::is_void_v<R>) {
            f();
            return Value();
        } else {
            return reflect_detail::toValue(f());
        }
    }
    template <class T> static void addAccept(FieldInfo& f) {
        using D = std::decay_t<T>;
        if constexpr (reflect_detail::IsObjPtr<D>::value)
            f.accepts = [](Reflected* o) { return o == nullptr || dynamic_cast<D>(o) != nullptr; };
    }
    ClassInfo& info_;
};

namespace reflect_detail {
template <class Self, class Fill>
ClassInfo& buildClass(const char* qname, ClassInfo* base, bool creatable, Fill fill) {
    auto* info = new ClassInfo(qname, base); // lives for the whole run
    if constexpr (std::is_base_of_v<Reflected, Self> && std::is_default_constructible_v<Self> &&
                  !std::is_abstract_v<Self>) {
        if (creatable) info->factory_ = [] { return static_cast<Reflected*>(new Self()); };
    }
    ClassBuilder<Self> b(*info);
    fill(b);
    ClassTable::add(*info);
    return *info;
}
} // namespace reflect_detail

} // namespace engine::system

// ---------------------------------------------------------------- declaration macros

#define VELLORUM_CLASS(Cls)                                                                                  \
  public:                                                                                                    \
    static ::engine::system::ClassInfo& staticClass();                                                       \
    ::engine::system::ClassInfo& classInfo() const override;                                                 \
                                                                                                             \
  public:

#define VELLORUM_CAT2(a, b) a##b
#define VELLORUM_CAT(a, b) VELLORUM_CAT2(a, b)

#define VELLORUM_REFLECT(Cls, QName, Base, ...)                                                              \
    ::engine::system::ClassInfo& Cls::staticClass() {                                                        \
        static ::engine::system::ClassInfo& info = ::engine::system::reflect_detail::buildClass<Cls>(        \
            QName, &Base::staticClass(), true, [](::engine::system::ClassBuilder<Cls>& b) {                  \
                using Self = Cls;                                                                            \
                (void)sizeof(Self*);                                                                         \
                b __VA_ARGS__;                                                                               \
            });                                                                                              \
        return info;                                                                                         \
    }                                                                                                        \
    ::engine::system::ClassInfo& Cls::classInfo() const {                                                    \
        return staticClass();                                                                                \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool VELLORUM_CAT(vellorumRegistered_, __LINE__) = (Cls::staticClass(), true);    \
    }

#define VELLORUM_STATICS(Cls, QName, ...)                                                                    \
    namespace {                                                                                              \
    [[maybe_unused]] const bool VELLORUM_CAT(vellorumRegistered_, __LINE__) =                                \
        (::engine::system::reflect_detail::buildClass<Cls>(QName, nullptr, false,                            \
                                                           [](::engine::system::ClassBuilder<Cls>& b) {      \
                                                               using Self = Cls;                             \
                                                               (void)sizeof(Self*);                          \
                                                               b __VA_ARGS__;                                \
                                                           }),                                               \
         true);                                                                                              \
    }

#define V_FIELD(f) .field(#f, &Self::f)
#define V_READONLY(f) .readOnly(#f, &Self::f)
#define V_SLOT(f) .slot(#f, &Self::f)
#define V_METHOD(m) .method(#m, &Self::m)
