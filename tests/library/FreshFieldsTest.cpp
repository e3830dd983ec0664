// Objects come from per-class free lists, so every class sets all its stored fields back in
// newPreConstruction: a recycled object starts as a new one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/Reflect.h"

using engine::system::ClassInfo;
using engine::system::ClassTable;
using engine::system::FieldInfo;
using engine::system::Reflected;
using engine::system::Value;

namespace {

struct Field {
    const FieldInfo* info;
    Value fresh;
};

// The stored fields of an instance that a value can be written into (flags, numbers, texts).
std::vector<Field> writableFields(const ClassInfo& c, Reflected* o) {
    std::vector<Field> out;
    for (const ClassInfo* k = &c; k; k = k->base())
        for (const FieldInfo& f : k->fields()) {
            if (f.isStatic || f.readOnly || f.isSlot || !f.get || !f.set) continue;
            if (f.kind != Value::Kind::Bool && f.kind != Value::Kind::Number && f.kind != Value::Kind::Text)
                continue;
            out.push_back({&f, f.get(o)});
        }
    return out;
}

bool same(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isBool()) return a.asBool() == b.asBool();
    if (a.isNumber())
        return a.asNumber() == b.asNumber() || (a.asNumber() != a.asNumber() && b.asNumber() != b.asNumber());
    return a.asText() == b.asText();
}

TEST(FreshFields, EveryClassSetsItsStoredFieldsBackForANewLife) {
    std::string kept;
    int classes = 0;
    for (const auto& [name, info] : ClassTable::all()) {
        if (!info->canCreate() || info->freeCount() != 0) continue;
        Reflected* o = info->create();
        Reflected* other = info->create(); // tells the class-wide properties from the fields
        o->newPreConstruction();
        other->newPreConstruction();
        std::vector<Field> fields = writableFields(*info, o);
        std::vector<bool> own(fields.size(), true);
        for (size_t i = 0; i < fields.size(); ++i) {
            const Value& v = fields[i].fresh;
            try {
                fields[i].info->set(o, v.isBool()     ? Value(!v.asBool())
                                       : v.isNumber() ? Value(v.asNumber() + 7)
                                                      : Value(v.asText() + "x"));
            } catch (const std::exception&) {
                continue; // a value the field refuses: it keeps the fresh one
            }
            own[i] = same(fields[i].info->get(other), v);
            if (!own[i]) fields[i].info->set(o, v); // the class's own state: put back as it was
        }
        o->newPreConstruction();
        for (size_t i = 0; i < fields.size(); ++i)
            if (own[i] && !same(fields[i].info->get(o), fields[i].fresh))
                kept += name + "." + fields[i].info->name + "\n";
        info->recycle(o);
        info->recycle(other);
        ++classes;
    }
    EXPECT_GT(classes, 50);
    EXPECT_TRUE(kept.empty()) << "kept from a previous life:\n" << kept;
}

} // namespace
