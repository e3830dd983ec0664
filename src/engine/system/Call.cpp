#include "engine/system/Call.h"

#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Log.h"

#include <stdexcept>

namespace engine::system {

// Empty elements are kept, and a path with no separator gives one element, so the result is never
// empty and walk may read el[0].
std::vector<std::string> splitCallPath(std::string_view path) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        std::size_t at = path.find(CALL_SEPARATOR, pos);
        if (at == std::string_view::npos) {
            out.emplace_back(path.substr(pos));
            return out;
        }
        out.emplace_back(path.substr(pos, at - pos));
        pos = at + CALL_SEPARATOR.size();
    }
}

namespace {

// The elements of a path, as views of it: a walk runs for every click and keyframe, and the
// usual path of a few elements needs no memory of its own.
struct Elements {
    static constexpr std::size_t kMax = 32;
    std::string_view at[kMax];
    std::size_t count = 0;
    explicit Elements(std::string_view path) {
        std::size_t pos = 0;
        while (count < kMax) {
            const std::size_t sep = path.find(CALL_SEPARATOR, pos);
            at[count++] =
                path.substr(pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);
            if (sep == std::string_view::npos) return;
            pos = sep + CALL_SEPARATOR.size();
        }
        throw std::invalid_argument("a call path of more than 32 elements");
    }
};

// Walks a path. With invoke, the method reached is run; otherwise it is returned.
// Throws on failure.
Value walk(const std::string& path, Reflected* start, bool invoke) {
    if (path.empty()) throw std::invalid_argument("empty call path");
    const Elements el(path);
    Value cur;
    const ClassInfo* cls = nullptr; // set while the current value is a class
    if (el.at[0] == "this") {
        cur = Value(start);
    } else {
        cls = ClassTable::find(el.at[0]);
        if (!cls) return Value();
    }
    for (std::size_t i = 1; i < el.count; ++i) {
        if (!cls && cur.isNone()) return Value();
        const std::string_view e = el.at[i];
        Value next;
        if (!e.empty() && e[0] == '$') {
            auto* d =
                cls ? nullptr : dynamic_cast<MDisplayObject*>(cur.isObject() ? cur.asObject() : nullptr);
            MDisplayObjectContainer* c = d ? d->asContainer() : nullptr;
            if (!c)
                throw std::invalid_argument("\"" + std::string(e) +
                                            "\" asked of a value that is not a container");
            next = Value(c->getChildrenByName(std::string(e.substr(1))));
        } else if (cls || cur.isObject()) {
            Reflected* o = cls ? nullptr : cur.asObject();
            const ClassInfo& k = cls ? *cls : o->classInfo();
            // A method being invoked is run in place (a field of the same name comes first, as
            // member() has it).
            const MethodInfo* m = invoke && !k.findField(e) ? k.findMethod(e) : nullptr;
            if (m && (o || m->isStatic)) {
                if (i + 1 < el.count) {
                    const Value arg{std::string(el.at[i + 1])};
                    return m->invoke(o, &arg);
                }
                return m->invoke(o, nullptr);
            }
            next = k.member(o, e);
        } else {
            throw std::invalid_argument("no member " + std::string(e) + " of a " +
                                        Value::kindName(cur.kind()));
        }
        cls = nullptr;
        cur = std::move(next);
        if (cur.isMethod()) {
            if (!invoke) return cur;
            if (i + 1 < el.count) {
                Value arg{std::string(el.at[i + 1])};
                return cur.invoke(&arg);
            }
            return cur.invoke();
        }
    }
    if (invoke) return Value();
    if (cls) return Value(); // a bare class name is no value
    return cur;
}

} // namespace

Value call(const std::string& path, Reflected* start) {
    try {
        return walk(path, start, true);
    } catch (const std::exception& e) {
        log("Call error: " + path + "; " + e.what());
    } catch (...) {
        log("Call error: " + path + "; unknown error");
    }
    return Value();
}

Value getObjectByName(const std::string& path, Reflected* start) {
    try {
        return walk(path, start, false);
    } catch (...) {
        return Value();
    }
}

} // namespace engine::system
