#include "engine/system/Call.h"

#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Log.h"

#include <stdexcept>

namespace engine::system {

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

// Walks a path. With invoke, the method reached is run; otherwise it is returned.
// Throws on failure.
Value walk(const std::string& path, Reflected* start, bool invoke) {
    if (path.empty()) throw std::invalid_argument("empty call path");
    std::vector<std::string> el = splitCallPath(path);
    Value cur;
    const ClassInfo* cls = nullptr; // set while the current value is a class
    if (el[0] == "this") {
        cur = Value(start);
    } else {
        cls = ClassTable::find(el[0]);
        if (!cls) return Value();
    }
    for (std::size_t i = 1; i < el.size(); ++i) {
        if (!cls && cur.isNone()) return Value();
        const std::string& e = el[i];
        Value next;
        if (!e.empty() && e[0] == '$') {
            auto* d =
                cls ? nullptr : dynamic_cast<MDisplayObject*>(cur.isObject() ? cur.asObject() : nullptr);
            MDisplayObjectContainer* c = d ? d->asContainer() : nullptr;
            if (!c) throw std::invalid_argument("\"" + e + "\" asked of a value that is not a container");
            next = Value(c->getChildrenByName(e.substr(1)));
        } else if (cls) {
            next = cls->member(nullptr, e);
        } else if (cur.isObject()) {
            Reflected* o = cur.asObject();
            next = o->classInfo().member(o, e);
        } else {
            throw std::invalid_argument("no member " + e + " of a " + Value::kindName(cur.kind()));
        }
        cls = nullptr;
        cur = std::move(next);
        if (cur.isMethod()) {
            if (!invoke) return cur;
            if (i + 1 < el.size()) {
                Value arg(el[i + 1]);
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
