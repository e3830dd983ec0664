/*
 * Gives classes a run-time description: what they are called, what they derive from, and how their
 * fields and methods are reached by name. Each ClassInfo points at its base, and look-ups and
 * subclass tests follow that chain until it ends in null. Instances circulate through their class:
 * create hands one out, recycle puts it back on the free list, and a flag in the object records
 * which side it is on. A process-wide table maps qualified names to classes, and ClassTable::make
 * goes from name to class to instance, then resets the instance.
 */
#include "engine/system/Reflect.h"

#include "engine/system/Arith.h"

#include <cstdio>
#include <cstdlib>

namespace engine::system {

ClassInfo& Reflected::staticClass() {
    // Built on first use, so classes registering from static initialisers in other source files
    // can already name it as their base.
    static ClassInfo root("Object", nullptr);
    return root;
}

const std::string& Reflected::className() const {
    return classInfo().name();
}

bool Reflected::isA(const ClassInfo& c) const {
    return classInfo().isSubclassOf(c);
}

// Classes are compared by address, which works because a ClassInfo cannot be copied.
bool ClassInfo::isSubclassOf(const ClassInfo& c) const {
    for (const ClassInfo* k = this; k; k = k->base_)
        if (k == &c) return true;
    return false;
}

Reflected* ClassInfo::create() {
    if (!free_.empty()) {
        Reflected* o = free_.back();
        // Last in, first out: after recycling A and then B, the next create returns B. made_ does
        // not grow for a reused instance.
        free_.pop_back();
        o->inFreeList_ = false;
        return o;
    }
    if (!factory_) throw std::invalid_argument("class " + name_ + " cannot be created");
    Reflected* o = factory_();
    made_.push_back(o);
    return o;
}

void ClassInfo::recycle(Reflected* obj) {
    // Without the flag test, an instance recycled twice would sit in the list twice, and two
    // create calls would hand out the same object.
    if (!obj || obj->inFreeList_) return;
    obj->inFreeList_ = true;
    // Counted when the object is freed rather than when it is reused, so a holder's remembered
    // count stops matching at once.
    ++obj->recycleCount_;
    free_.push_back(obj);
}

// The class's own fields come before those of its bases, so a redeclared name hides the inherited
// one.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* k = this; k; k = k->base_)
        for (const auto& f : k->fields_)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
    for (const ClassInfo* k = this; k; k = k->base_)
        for (const auto& m : k->methods_)
            if (m.name == n) return &m;
    return nullptr;
}

Value ClassInfo::member(Reflected* obj, std::string_view n) const {
    // Fields are searched through the whole base chain before methods, so even an inherited field
    // hides a method of the same name.
    if (const FieldInfo* f = findField(n)) {
        if (!obj && !f->isStatic)
            throw std::invalid_argument(std::string(n) + " is not a static member of " + name_);
        return f->get(obj);
    }
    if (const MethodInfo* m = findMethod(n)) {
        if (!obj && !m->isStatic)
            throw std::invalid_argument(std::string(n) + " is not a static member of " + name_);
        // The bound method owns a copy of the invoker but keeps only the bare obj pointer, so it
        // does not notice when obj is recycled.
        auto inv = m->invoke;
        return Value(Method{m->name, [inv, obj](const Value* arg) { return inv(obj, arg); }});
    }
    throw std::invalid_argument("no member " + std::string(n) + " in " + name_);
}

Value ClassInfo::getField(Reflected* obj, std::string_view n) const {
    const FieldInfo* f = findField(n);
    if (!f) throw std::invalid_argument("no field " + std::string(n) + " in " + name_);
    return f->get(obj);
}

void ClassInfo::setField(Reflected* obj, std::string_view n, const Value& v) const {
    const FieldInfo* f = findField(n);
    if (!f) throw std::invalid_argument("no field " + std::string(n) + " in " + name_);
    if (f->readOnly) throw std::invalid_argument("field " + std::string(n) + " is read-only");
    // The builder's setters convert v before they assign, so a value that does not fit throws and
    // leaves the field unchanged.
    f->set(obj, v);
}

void ClassInfo::linkSlot(Reflected* parent, std::string_view n, Reflected* child) {
    if (!parent || n.empty()) return;
    const FieldInfo* f = parent->classInfo().findField(n);
    // Asking accepts first makes a child of the wrong class a quiet no-op; set would throw for it.
    if (!f || !f->isSlot || !f->accepts || !f->accepts(child)) return;
    f->set(parent, Value(child));
}

void ClassInfo::unlinkSlot(Reflected* parent, std::string_view n, Reflected* child) {
    if (!parent || n.empty() || !child) return;
    const FieldInfo* f = parent->classInfo().findField(n);
    if (!f || !f->isSlot) return;
    // If another child of the same name has taken the slot since, it stays linked.
    if (f->get(parent).asObject() == child) f->set(parent, Value());
}

namespace {
// Lives for the whole run (never destroyed, so classes stay reachable at exit).
std::map<std::string, ClassInfo*, std::less<>>& table() {
    static auto* t = new std::map<std::string, ClassInfo*, std::less<>>();
    return *t;
}
} // namespace

ClassInfo* ClassTable::find(std::string_view qualifiedName) {
    auto& t = table();
    auto it = t.find(qualifiedName);
    return it == t.end() ? nullptr : it->second;
}

const std::map<std::string, ClassInfo*, std::less<>>& ClassTable::all() {
    return table();
}

void ClassTable::add(ClassInfo& c) {
    auto [it, fresh] = table().emplace(c.name(), &c);
    // emplace leaves an existing entry alone, so adding the same ClassInfo again is harmless,
    // while a second class under that name stops the program.
    if (!fresh && it->second != &c) {
        std::fprintf(stderr, "class %s is declared twice\n", c.name().c_str());
        std::abort();
    }
}

Reflected* ClassTable::make(std::string_view qualifiedName) {
    ClassInfo* c = find(qualifiedName);
    if (!c) throw std::invalid_argument("unknown class " + std::string(qualifiedName));
    Reflected* o = c->create();
    o->newPreConstruction();
    return o;
}

namespace reflect_detail {

// Must not return: the branches of fromValue that call it have no value to give afterwards.
void mismatch(const char* wanted, const Value& got) {
    throw std::invalid_argument(std::string("expected ") + wanted + ", got " + Value::kindName(got.kind()) +
                                (got.isText() ? " \"" + got.asText() + "\"" : std::string()));
}

double textToNumber(const std::string& s) {
    const char* b = s.c_str();
    char* end = nullptr;
    double d = std::strtod(b, &end);
    // strtod stops at the first character that does not fit, so "12px" gives 12, while "px" has no
    // leading number and throws.
    if (end == b) throw std::invalid_argument("not a number: \"" + s + "\"");
    return d;
}

long long realToInteger(double v) {
    return arith::toInt(v);
}

} // namespace reflect_detail

} // namespace engine::system
