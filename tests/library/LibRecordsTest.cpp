// Text forms of stored fields and the file forms of the library.
#include "engine/LibRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

// NaN never equals itself, so EXPECT_EQ cannot confirm it and the tests ask through this helper.
// The alternative is checked before std::get, so a value of another type gives false instead of
// throwing.
bool isNaN(const FieldValue& v) {
    return std::holds_alternative<double>(v) && std::isnan(std::get<double>(v));
}

TEST(TextForm, ReadsEveryType) {
    using F = ReflectionField;
    // The value and the clean flag are separate results. Text that reads only in part still gives
    // its leading number: "7px" must yield 7.0 with clean false, while empty text is clean and
    // yields 0.0.
    struct Case {
        int type;
        const char* text;
        FieldValue want;
        bool clean;
    } cases[] = {
        {F::NUMERIC, "12.5", 12.5, true},
        {F::NUMERIC, "-3e2", -300.0, true},
        {F::NUMERIC, "", 0.0, true},
        {F::NUMERIC, "7px", 7.0, false},
        {F::NUMERIC, ".5", 0.5, true},
        {F::NUMERIC, "1e", 1.0, false},
        {F::SLIDER, "0.25", 0.25, true},
        {F::COMBO, "44", 44.0, true},
        {F::RADIUS, "+8", 8.0, true},
        {F::RECTANGLE, "-70d-26d140d52", Rectangle{-70, -26, 140, 52}, true},
        {F::RECTANGLE, "", Rectangle{}, true},
        {F::RECTANGLE, "0.5d1d2d3", Rectangle{0.5, 1, 2, 3}, true},
        {F::STRING, "a b", std::string("a b"), true},
        {F::CALL, "this\u241eparent\u241esubmit", std::string("this\u241eparent\u241esubmit"), true},
        {F::TRANSLATABLE, "", std::string(), true},
        {F::REF, "defaultFader", std::string("defaultFader"), true},
        {F::BOOL, "true", true, true},
        {F::BOOL, "false", false, true},
        {F::BOOL, "", false, true},
        {F::BOOL, "True", false, false},
        {F::BOOL, "1", false, false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected result, so a read that never sets it
        // fails the check below.
        bool ok = !c.clean;
        FieldValue got = TextForm::read(c.type, c.text, &ok);
        EXPECT_EQ(got, c.want) << c.type << " '" << c.text << "'";
        EXPECT_EQ(ok, c.clean) << c.type << " '" << c.text << "'";
    }
    // These texts have no leading number at all and read as NaN, which is why they are kept out of
    // the table and its equality check.
    for (const char* nan : {"NaN", "abc", "-", "."}) {
        bool ok = true;
        EXPECT_TRUE(isNaN(TextForm::read(F::NUMERIC, nan, &ok))) << nan;
        EXPECT_FALSE(ok) << nan;
    }
    bool ok = true;
    // Three numbers fill x, y and width and leave the height NaN, not 0. That differs from empty
    // text, which is a clean all-zero rectangle.
    Rectangle r = std::get<Rectangle>(TextForm::read(F::RECTANGLE, "1d2d3", &ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(std::isnan(r.height));
    std::get<Rectangle>(TextForm::read(F::RECTANGLE, "1d2d3d4d5", &ok));
    EXPECT_FALSE(ok);
    std::get<Rectangle>(TextForm::read(F::RECTANGLE, "1dxd3d4", &ok));
    EXPECT_FALSE(ok);
}

// Empty values and writing belong together: a value equal to the empty one of its type has no
// text, so its attribute is left out, and reading a missing attribute gives the empty value again.
TEST(TextForm, EmptyValuesAndWriting) {
    EXPECT_EQ(TextForm::empty(ReflectionField::SLIDER), FieldValue(0.0));
    EXPECT_EQ(TextForm::empty(ReflectionField::BOOL), FieldValue(false));
    EXPECT_EQ(TextForm::empty(ReflectionField::CALL), FieldValue(std::string()));
    EXPECT_EQ(TextForm::empty(ReflectionField::RECTANGLE), FieldValue(Rectangle{}));
    // nullopt means that nothing is written, which also holds for NaN. A rectangle with a single
    // non-zero part is written with all four numbers, as in "0d0d0d1".
    struct {
        FieldValue v;
        std::optional<std::string> text;
    } cases[] = {{0.0, std::nullopt},
                 {std::nan(""), std::nullopt},
                 {false, std::nullopt},
                 {std::string(), std::nullopt},
                 {Rectangle{}, std::nullopt},
                 {true, "true"},
                 {1.0, "1"},
                 {-0.1, "-0.1"},
                 {1e21, "1e+21"},
                 {Rectangle{-70, -26, 140, 52}, "-70d-26d140d52"},
                 {Rectangle{0, 0, 0, 1}, "0d0d0d1"},
                 {std::string("x"), "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextForm::write(c.v), c.text);
    // The comparison is exact, so number must print enough digits to restore the same double. A
    // fixed six digits would lose 1.0 / 3.
    for (double d : {0.1, 1.0 / 3, 123456.789, -2.5e-7, 750.0})
        EXPECT_EQ(std::stod(TextForm::number(d)), d);
}

// Builds the records the prototype tests read with. In this form type 3 is a string, 0 and 1 are
// numbers, 4 is a bool and 2 a rectangle. Id 8 appears twice on purpose, to show that a repeated
// id replaces the record instead of merging its fields.
std::map<int, ReflectionRecord> sampleReflections() {
    std::map<int, ReflectionRecord> refl;
    LibFiles::readReflections(R"(<classes>
        <class id="3"><field name="name" type="3"/><field name="x" type="1"/><field name="visible" type="4"/><field name="alpha" type="0"/></class>
        <class id="6"><field name="x" type="1"/><field name="rect" type="2"/><field name="onClick" type="6"/></class>
        <class id="8"><field name="name" type="3"/></class>
        <class id="8"><field name="frame" type="1"/></class>
    </classes>)",
                              refl);
    return refl;
}

TEST(LibFiles, ReadsNodesByTheirReflectionRecord) {
    auto refl = sampleReflections();
    // Four class elements give three records because two of them share id 8.
    ASSERT_EQ(refl.size(), 3u);
    EXPECT_EQ(refl[8].fields.count("name"), 0u); // the later element wins
    PrototypeMap objects;
    LibFiles::readPrototypes(R"(<objects>
        <node ueuaaie="btn" classID="6" x="5" rect="-70d-26d140d52" onClick="this␞remove" stray="1"/>
        <node ueuaaie="box" classID="3" visible="true">
            <node classID="99" name="unknownClass" x="2"/>
            <node name="noClass"/>
            <node classID="8" tl="x{0{1{}5}0}1"/>
        </node>
        <node ueuaaie="btn" classID="3" x="9"/>
        <node ueuaaie="last" classID="8"/>
    </objects>)",
                             "objects", refl, objects);
    // The third node replaces the first "btn", yet the name keeps its first place in the order.
    EXPECT_EQ(objects.names(), (std::vector<std::string>{"btn", "box", "last"}));
    const PrototypeRecord* btn = objects.find("btn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->classID, 3); // the later prototype of a name
    EXPECT_EQ(btn->fields.at("x"), FieldValue(9.0));
    EXPECT_EQ(btn->fields.at("alpha"), FieldValue(0.0)); // missing: the empty value
    EXPECT_EQ(btn->fields.at("visible"), FieldValue(false));
    // A node without child nodes has no children list at all, which is not the same as an empty
    // list.
    EXPECT_FALSE(btn->children);
    const PrototypeRecord* box = objects.find("box");
    ASSERT_TRUE(box->children);
    ASSERT_EQ(box->children->size(), 3u);
    EXPECT_EQ((*box->children)[0].classID, 3); // unknown class ids become plain containers
    EXPECT_EQ((*box->children)[0].fields.at("name"), FieldValue(std::string("unknownClass")));
    EXPECT_EQ((*box->children)[1].classID, 3);
    EXPECT_EQ((*box->children)[2].timeline, std::optional<std::string>("x{0{1{}5}0}1"));
    // The single field is "frame", filled with its empty value from the record of class 8. The tl
    // attribute goes to timeline and does not count as a field.
    EXPECT_EQ((*box->children)[2].fields.size(), 1u);
    EXPECT_THROW(LibFiles::readPrototypes("<objects><node", "objects", refl, objects), LibError);
}

TEST(LibFiles, WritesTheFileFormAndReadsItBack) {
    auto refl = sampleReflections();
    PrototypeMap objects;
    PrototypeRecord b;
    b.classID = 6;
    // The x of 0.0 is here to be left out of the text. The expected line further down also has
    // onClick before rect, the reverse of this list.
    b.fields = {
        {"x", 0.0}, {"rect", Rectangle{-70, -26, 140, 52}}, {"onClick", std::string("this␞parent␞submit")}};
    objects.put("b", b);
    PrototypeRecord c;
    c.classID = 3;
    // The name holds quotes, an ampersand and angle brackets, so it survives the round trip only
    // if the writer escapes them. The false "visible" must vanish from the text and still come
    // back.
    c.fields = {{"name", std::string("say \"hi\" & <go>")}, {"x", 1.5}, {"visible", false}, {"alpha", 1.0}};
    // The children list is optional and has to be created before push_back can use it.
    c.children.emplace();
    PrototypeRecord clip;
    clip.classID = 8;
    clip.fields = {{"frame", 2.0}};
    clip.timeline = "t";
    c.children->push_back(clip);
    c.children->push_back(b);
    objects.put("c", c);
    std::string text = LibFiles::write("objects", objects);
    EXPECT_NE(text.find("<node ueuaaie=\"b\" classID=\"6\" onClick=\"this␞parent␞submit\" "
                        "rect=\"-70d-26d140d52\" ></node>"),
              std::string::npos)
        << text;
    // The x of "c" is 1.5, so this text could only come from "b", which is written twice: once by
    // itself and once as a child.
    EXPECT_EQ(text.find("x=\"0\""), std::string::npos);
    EXPECT_EQ(text.find("visible"), std::string::npos);
    // A child node carries no library name, so its text starts with classID.
    EXPECT_NE(text.find("<node classID=\"8\" frame=\"2\" tl=\"t\"></node>"), std::string::npos) << text;

    PrototypeMap back;
    LibFiles::readPrototypes(text, "objects", refl, back);
    EXPECT_EQ(back.names(), objects.names());
    const PrototypeRecord* c2 = back.find("c");
    // The maps match in full because "c" holds exactly the four fields of record 3. Any other
    // field of the record would come back as an extra empty value.
    EXPECT_EQ(c2->fields, c.fields);
    ASSERT_TRUE(c2->children);
    EXPECT_EQ((*c2->children)[0].timeline, clip.timeline);
    EXPECT_EQ((*c2->children)[1].fields, b.fields);
    // Writing what was read gives the same text, so repeated saving does not change the file.
    EXPECT_EQ(LibFiles::write("objects", back), text);
}

TEST(PrototypeMap, KeepsFileOrderAcrossReplaceAndErase) {
    PrototypeMap m;
    for (const char* n : {"b", "a", "c"})
        m.put(n, {});
    // Putting a known name replaces its record in place, so "a" stays between "b" and "c". After
    // an erase the name counts as new and goes to the end.
    m.put("a", {});
    EXPECT_EQ(m.names(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(m.erase("a"));
    EXPECT_FALSE(m.erase("a"));
    m.put("a", {});
    EXPECT_EQ(m.names(), (std::vector<std::string>{"b", "c", "a"}));
}

} // namespace
