// Building objects and scenes from prototypes, taking them back, cloning.
//
// Sections: stand-in classes and the fixture · building · taking back and cloning · timelines, tile
// maps and editing · the shipped data.
#include "engine/Lib.h"
#include "engine/DataCheck.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MTileGrid.h"
#include "engine/reest/Reests.h"
#include "engine/system/MLocale.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using engine::system::Rectangle;

namespace libtest {

// ---------------------------------------------------------------- stand-in classes and the fixture

class Widget : public MDisplayObject {
    // A display object with one field for each kind of value the tests store. The defaults of
    // speed, on and count differ from the empty values of their types, so a test can tell a field
    // left at its class default from one set by the library: speed is 5 in the first case and 0 in
    // the second.
    VELLORUM_CLASS(Widget)
    double speed = 5;
    // Registered with V_FIELD below but absent from the reflection record of class 200, so saving
    // and cloning must pass it over.
    double notStored = 0;
    std::string label;
    bool on = true;
    Rectangle rect;
    int count = 7;
    // Counts the constructor() calls since the object was last prepared, because
    // newPreConstruction sets it back to 0.
    int constructed = 0;
    // "none" means that no timeline handler has touched the object. The handler in the timeline
    // test writes "empty" when it is called without a text, so the two cases stay apart.
    std::string timeline = "none";
    // Objects are recycled through a free list, so member initialisers alone are not enough: each
    // field has to be set back here or a value from the earlier life would show up. A new field
    // needs a line here too. The inherited fields are left to the base call.
    void newPreConstruction() override {
        MDisplayObject::newPreConstruction();
        speed = 5;
        notStored = 0;
        label.clear();
        on = true;
        rect = Rectangle{};
        count = 7;
        timeline = "none";
        constructed = 0;
    }
    void constructor() override { ++constructed; }
};

class Panel : public MDisplayObjectContainer {
    // A container with a named slot. Building it must point icon at the child whose name is
    // "icon".
    VELLORUM_CLASS(Panel)
    Widget* icon = nullptr;
    // Counted per life of the object, as in Widget, to show that a built tree runs constructor()
    // once on its root.
    int constructed = 0;
    void newPreConstruction() override {
        MDisplayObjectContainer::newPreConstruction();
        // The slot refers to a child of the earlier life, so it is cleared before the panel is
        // used again.
        icon = nullptr;
        constructed = 0;
    }
    void constructor() override { ++constructed; }
};

class Room : public MScene {
    // A scene that counts its constructor() calls, which shows whether a cached scene is
    // constructed again when it is asked for a second time.
    VELLORUM_CLASS(Room)
    int constructed = 0;
    void newPreConstruction() override {
        MScene::newPreConstruction();
        constructed = 0;
    }
    // Unlike the other two classes this one calls the base constructor(), so the scene's own
    // set-up still runs before the count.
    void constructor() override {
        MScene::constructor();
        ++constructed;
    }
};

// The quoted names are what the registry text below looks classes up by, so both must agree. The
// timeline and constructed members of Widget stay unregistered and are reached by the tests
// directly.
VELLORUM_REFLECT(libtest::Widget, "libtest.Widget", engine::MDisplayObject,
                 V_FIELD(speed) V_FIELD(notStored) V_FIELD(label) V_FIELD(on) V_FIELD(rect) V_FIELD(count))
VELLORUM_REFLECT(libtest::Panel, "libtest.Panel", engine::MDisplayObjectContainer, V_SLOT(icon))
VELLORUM_REFLECT(libtest::Room, "libtest.Room", engine::MScene, V_READONLY(constructed))

} // namespace libtest

namespace {

using libtest::Panel;
using libtest::Room;
using libtest::Widget;

// The ids here are the classID values of the prototypes below. "libtest.Missing" has an id but no
// class registered under that name, which is what the "broken" object needs.
const char* CLASSES = R"(<item name="textures">
  <item cn="engine.MScene" id="1"/><item cn="engine.MDisplayObjectContainer" id="3"/><item cn="engine.MReference" id="14"/>
  <item cn="libtest.Widget" id="200"/><item cn="libtest.Panel" id="201"/><item cn="libtest.Room" id="202"/>
  <item cn="libtest.Missing" id="203"/><item cn="engine.MTileGrid" id="17"/></item>)";

// The records differ from the classes on purpose. Class 200 lists "ghost", which Widget does not
// have, and leaves out notStored; class 201 has no y, which the cloning test relies on.
const char* REFLECTIONS = R"(<classes>
  <class id="1"><field name="name" type="3"/><field name="isStatic" type="4"/><field name="bgR" type="0"/></class>
  <class id="3"><field name="name" type="3"/><field name="x" type="1"/><field name="y" type="1"/><field name="alpha" type="0"/><field name="visible" type="4"/><field name="scale" type="1"/></class>
  <class id="14"><field name="name" type="3"/><field name="x" type="1"/><field name="y" type="1"/><field name="r" type="1"/><field name="scale" type="1"/><field name="libReference" type="9"/><field name="noContainer" type="4"/></class>
  <class id="200"><field name="name" type="3"/><field name="x" type="1"/><field name="y" type="1"/><field name="alpha" type="0"/><field name="visible" type="4"/><field name="scale" type="1"/>
     <field name="speed" type="1"/><field name="label" type="7"/><field name="on" type="4"/><field name="rect" type="2"/><field name="count" type="1"/><field name="ghost" type="1"/></class>
  <class id="201"><field name="name" type="3"/><field name="x" type="1"/><field name="alpha" type="0"/><field name="visible" type="4"/><field name="scale" type="1"/></class>
  <class id="202"><field name="name" type="3"/><field name="isStatic" type="4"/><field name="bgR" type="0"/></class>
  <class id="203"><field name="name" type="3"/></class>
  <class id="17"><field name="name" type="3"/></class>
</classes>)";

// "room" is static and has a reference between two widgets, so the order after the reference is
// resolved can be checked. "plain" has no isStatic and so is not cached. "notAScene" sits among
// the scenes but names a class that is no scene.
const char* SCENES = R"(<scenes>
  <node ueuaaie="room" classID="202" isStatic="true" bgR="0.5">
    <node classID="200" name="first" x="1" alpha="1" visible="true" scale="1"/>
    <node classID="14" name="refd" x="40" y="50" r="0.5" scale="2" libReference="group" noContainer="true"/>
    <node classID="200" name="last" alpha="1" visible="true" scale="1"/>
  </node>
  <node ueuaaie="plain" classID="202" bgR="1"/>
  <node ueuaaie="notAScene" classID="200"/>
</scenes>)";

// Twelve prototypes, a number that the list test checks, so adding one here means changing it
// there. "bare" stores no fields, "btn" stores a fractional count for an integer member, "holder"
// contains a class id without a record, and the last three form reference loops, one of them
// through a nested container.
const char* OBJECTS = R"(<objects>
  <node ueuaaie="bare" classID="200"/>
  <node ueuaaie="btn" classID="200" name="b" alpha="1" visible="true" scale="1" rect="-70d-26d140d52" speed="3" label="OK" on="true" count="2.9"/>
  <node ueuaaie="group" classID="201" name="grp" x="9" alpha="1" visible="true" scale="1">
    <node classID="200" name="icon" x="1" alpha="1" visible="true" scale="1"/>
    <node classID="200" name="other" x="2" alpha="1" visible="true" scale="1"/>
  </node>
  <node ueuaaie="holder" classID="3" alpha="1" visible="true" scale="1">
    <node classID="14" name="inner" x="4" y="5" r="1" scale="3" libReference="btn"/>
    <node classID="999" name="odd" x="6"/>
  </node>
  <node ueuaaie="badRef" classID="14" libReference="nowhere"/>
  <node ueuaaie="broken" classID="203"/>
  <node ueuaaie="bullet_a" classID="200"/>
  <node ueuaaie="bullet_b" classID="200"/>
  <node ueuaaie="refHolder" classID="3" alpha="1" visible="true" scale="1">
    <node classID="14" name="moved" libReference="group" noContainer="true"/>
  </node>
  <node ueuaaie="loopSelf" classID="14" libReference="loopSelf"/>
  <node ueuaaie="loopA" classID="3"><node classID="14" libReference="loopB"/></node>
  <node ueuaaie="loopB" classID="3"><node classID="3"><node classID="14" libReference="loopA"/></node></node>
</objects>)";

// Lib and the registries keep static state that all tests share, so the fixture clears them both
// before and after each test and loads the same small library every time.
class LibFixture : public ::testing::Test {
  protected:
    std::vector<std::string> logLines;
    void SetUp() override {
        Lib::reset();
        reest::Reests::reset();
        // The class list is read before initClassesData, which looks up the classes of the records
        // that are already there.
        reest::Reests::oreest.fromXML(CLASSES);
        // The reflection records come before the prototypes, because they decide which attributes
        // are read and as what type.
        Lib::reflectionsFromXML(REFLECTIONS);
        reest::Reests::oreest.initClassesData(
            [](const std::string& n) -> const void* { return system::ClassTable::find(n); });
        Lib::fromXML(SCENES, OBJECTS);
        // Installed last, so logLines starts with what the test itself causes.
        platform::setDebugLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture goes away.
        platform::setDebugLogSink(nullptr);
        // Cached scenes go back to their free lists while the library that holds them is still set
        // up.
        Lib::clearStaticScenes();
        Lib::reset();
        reest::Reests::reset();
    }
    // Compares whole lines, so the expected text has to match the message letter by letter.
    bool logged(const std::string& line) const {
        return std::count(logLines.begin(), logLines.end(), line) > 0;
    }
};

// ---------------------------------------------------------------- building

TEST_F(LibFixture, FieldsAreSetByTheirTypesAndMissingOnesGetEmptyValues) {
    // "bare" has no field attributes, yet each stored field is written to the object with the
    // empty value of its type. That overrides the class defaults, so the object is invisible and
    // has scale 0.
    auto* bare = Lib::loadObjectAs<Widget>("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->alpha, 0); // not the class default of 1
    EXPECT_FALSE(bare->visible);
    EXPECT_EQ(bare->scale, 0);
    EXPECT_EQ(bare->speed, 0);
    EXPECT_FALSE(bare->on);
    EXPECT_EQ(bare->notStored, 0);
    EXPECT_EQ(bare->constructed, 1);
    // A field that the record has and the class lacks is logged by name, and building goes on.
    EXPECT_TRUE(logged("field acess error: ghost"));

    auto* btn = Lib::loadObjectAs<Widget>("btn");
    // The stored text is x, y, width and height: the right edge is -70 + 140 = 70 and the bottom
    // is -26 + 52 = 26.
    EXPECT_EQ(btn->rect.left(), -70);
    EXPECT_EQ(btn->rect.right(), 70);
    EXPECT_EQ(btn->rect.top(), -26);
    EXPECT_EQ(btn->rect.bottom(), 26);
    EXPECT_EQ(btn->label, "OK");
    EXPECT_EQ(btn->count, 2); // an integer field truncates
    EXPECT_EQ(btn->name, "b");
}

TEST_F(LibFixture, ChildrenAreLinkedAndReferencesReplaced) {
    auto* group = Lib::loadObjectAs<Panel>("group");
    ASSERT_EQ(group->childrens.size(), 2u);
    // The slot was linked by the child's name, since the prototype says nothing about the slot
    // itself.
    EXPECT_EQ(group->icon, group->childrens[0]);
    EXPECT_EQ(group->constructed, 1);
    EXPECT_EQ(static_cast<Widget*>(group->childrens[1])->constructed, 1);

    auto* holder = dynamic_cast<MDisplayObjectContainer*>(Lib::loadObject("holder"));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childrens.size(), 2u);
    auto* inner = dynamic_cast<Widget*>(holder->childrens[0]);
    ASSERT_NE(inner, nullptr); // the reference became the object it names
    // Name, position, r and scale come from the reference node and replace those of the prototype,
    // which is called "b". Fields the reference does not carry, such as speed, come from the
    // prototype.
    EXPECT_EQ(inner->name, "inner");
    EXPECT_EQ(inner->x, 4);
    EXPECT_EQ(inner->y, 5);
    EXPECT_EQ(inner->r, 1);
    EXPECT_EQ(inner->scale, 3);
    EXPECT_EQ(inner->speed, 3);       // its own stored fields stay
    EXPECT_EQ(inner->constructed, 2); // once when loaded, again with the tree
    // A class id without a reflection record builds a plain container.
    EXPECT_EQ(holder->childrens[1]->className(), "engine.MDisplayObjectContainer");
    EXPECT_EQ(holder->childrens[1]->x, 6);
}

TEST_F(LibFixture, NoContainerReferenceHandsItsChildrenToTheScene) {
    MScene* scene = Lib::loadScene("room");
    std::vector<std::string> names;
    for (MDisplayObject* c : scene->childrens)
        names.push_back(c->name);
    // The referenced panel dissolves: it is missing from the list, and its two children stand at
    // the end of the scene, not in the reference's place between "first" and "last".
    EXPECT_EQ(names, (std::vector<std::string>{"first", "last", "icon", "other"}));
    // Moving a child must also change its parent, not just the list it is in.
    for (MDisplayObject* c : scene->childrens)
        EXPECT_EQ(c->parent, scene);
    // loadScene runs the queued moves before it returns, so nothing is left for a later scene.
    EXPECT_TRUE(Lib::innerConstructors.empty());
}

TEST_F(LibFixture, AQueuedMoveTouchesOnlyTheObjectItWasQueuedFor) {
    // Built on its own, the holder's noContainer reference queues a move of the loaded panel's
    // children; it waits for the next scene.
    MDisplayObject* holder = Lib::loadObject("refHolder");
    ASSERT_EQ(Lib::innerConstructors.size(), 1u);
    holder->remove(); // the panel goes into its free list...
    auto* panel = Lib::loadObjectAs<Panel>("group");
    ASSERT_EQ(panel, Lib::innerConstructors.back().container) << "...and is handed out again";
    // The keeper gives the recycled panel a new owner. A move that went by the pointer alone would
    // now take the children away from the wrong panel.
    auto* keeper = system::ClassTable::make<MDisplayObjectContainer>();
    keeper->addChild(panel);
    Lib::loadScene("plain"); // runs the queued moves
    EXPECT_TRUE(Lib::innerConstructors.empty());
    EXPECT_FALSE(panel->isInFreeList());
    EXPECT_EQ(panel->parent, keeper);
    EXPECT_EQ(panel->childrens.size(), 2u) << "the panel of its new life keeps its children";
    keeper->remove();
}

TEST_F(LibFixture, AReferenceLoopIsALibraryError) {
    struct Case {
        const char* name;
        const char* message;
    };
    // The message lists the names in the order they were entered, up to the one that repeats. In
    // "loopA" the way back leads through a container inside "loopB", so the check has to follow
    // nested children too.
    for (const Case& k : {Case{"loopSelf", "Library reference loop: \"loopSelf\" -> \"loopSelf\""},
                          Case{"loopA", "Library reference loop: \"loopA\" -> \"loopB\" -> \"loopA\""}}) {
        try {
            Lib::loadObject(k.name);
            // Reached only when nothing was thrown, in which case the message check in the handler
            // would be skipped unnoticed.
            ADD_FAILURE() << k.name;
        } catch (const LibError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        // The list of names under construction must be empty again even though building ended with
        // an exception.
        EXPECT_TRUE(Lib::building.empty());
    }
    EXPECT_NE(Lib::loadObject("holder"), nullptr) << "the library goes on working";
}

TEST_F(LibFixture, TheStageSaysWhatIsWrongWithAnObjectThatIsNoContainer) {
    struct Case {
        const char* name;
        const char* message;
    };
    // Two different failures: "nope" is not in the library, while "bare" is there but is a Widget,
    // so the message names its class.
    for (const Case& k : {Case{"nope", "Library no contain object: \"nope\""},
                          Case{"bare", "Library object \"bare\" is a libtest.Widget, not a container "
                                       "(the stage needs a container for it)"}}) {
        try {
            links::loadObject(k.name);
            ADD_FAILURE() << k.name;
        } catch (const LibError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
    // A class derived from the container is accepted, not just the container class itself.
    EXPECT_NE(links::loadObject("group"), nullptr);
}

TEST_F(LibFixture, StaticScenesAreCachedAndBuiltOnce) {
    auto* room = dynamic_cast<Room*>(Lib::loadScene("room"));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->nameInLib, "room");
    EXPECT_EQ(room->bgR, 0.5);
    // The second load returns the same object, and its count of 1 shows that constructor() did not
    // run again.
    EXPECT_EQ(Lib::loadScene("room"), room);
    EXPECT_EQ(room->constructed, 1);
    Lib::disposeObjectAndChildrens(room); // static scenes are not destroyed
    EXPECT_FALSE(room->isInFreeList());

    auto* plain = dynamic_cast<Room*>(Lib::loadScene("plain"));
    EXPECT_NE(Lib::loadScene("plain"), plain); // not static: a new one each time

    // The copy has isStatic set, because the flag is a stored field, yet it gets no nameInLib and
    // no place in the cache. The flag alone therefore does not decide whether a scene is cached.
    Lib::saveScene(room, "work:copy");
    MScene* copy = Lib::loadScene("work:copy");
    EXPECT_TRUE(copy->isStatic);
    EXPECT_EQ(copy->nameInLib, "");
    EXPECT_EQ(Lib::staticScenes.count("work:copy"), 0u);

    Lib::clearStaticScenes();
    // Clearing the cache is what releases a static scene; disposing of it above had no effect. The
    // name can be loaded again afterwards.
    EXPECT_TRUE(room->isInFreeList());
    EXPECT_NE(Lib::loadScene("room"), nullptr);
}

TEST_F(LibFixture, UnknownScenesAreEmptyBlackTemplates) {
    // A name that is unknown and a name whose prototype is no scene end the same way, with a plain
    // template instead of an error. loadObject differs here: it throws for an unknown name.
    for (const char* name : {"nowhere", "notAScene"}) {
        MScene* s = Lib::loadScene(name);
        EXPECT_EQ(s->className(), "engine.MScene") << name;
        EXPECT_EQ(s->name, "scene template");
        EXPECT_FALSE(s->isStatic);
        EXPECT_TRUE(s->childrens.empty());
        EXPECT_EQ(s->bgR, 0);
    }
}

TEST_F(LibFixture, ClassNamesAndErrors) {
    auto* w = Lib::loadObjectAs<Widget>("btn");
    // Changed so that the check below can tell a reset object from one that was merely handed out
    // again.
    w->speed = 99;
    w->remove();
    // No prototype has this name, so it is taken as a class name. No stored fields are applied,
    // and alpha is 1 here where the prototype "bare" gives 0.
    auto* fresh = Lib::loadObjectAs<Widget>("libtest.Widget");
    EXPECT_EQ(fresh, w);        // recycled from the free list
    EXPECT_EQ(fresh->speed, 5); // reset, class defaults
    EXPECT_EQ(fresh->name, "");
    EXPECT_EQ(fresh->alpha, 1);

    try {
        Lib::loadObject("nope");
        ADD_FAILURE();
    } catch (const LibError& e) {
        EXPECT_STREQ(e.what(), "Library no contain object: \"nope\"");
    }
    EXPECT_THROW(Lib::loadObject("broken"), LibError); // registered, but no such class
    // The prototype itself exists, but its libReference names an object that does not.
    EXPECT_THROW(Lib::loadObject("badRef"), LibError);
    EXPECT_EQ(Lib::getObjectsList("bullet_"), (std::vector<std::string>{"bullet_a", "bullet_b"}));
    // An empty filter lists all prototypes of the OBJECTS text.
    EXPECT_EQ(Lib::getObjectsList("").size(), 12u);
    EXPECT_EQ(Lib::getReflection(fresh)->classID, 200);
    EXPECT_EQ(Lib::getReflectionByClassName("nope"), nullptr);
    EXPECT_EQ(Lib::getClassName(fresh), "libtest.Widget");
}

// ---------------------------------------------------------------- taking back and cloning

TEST_F(LibFixture, TakingBackWritesOnlyStoredFieldsAndReadsThemBack) {
    auto* w = Lib::loadObjectAs<Widget>("btn");
    // x and visible are set to the empty values of their types, so they must disappear from the
    // text and still read back as 0 and false.
    w->x = 0;
    w->visible = false;
    w->speed = 12.25;
    w->notStored = 4;
    w->label = "SAVE";
    Lib::saveObject(w, "saved");
    std::string xml = Lib::toObjectsXML();
    size_t at = xml.find("ueuaaie=\"saved\"");
    ASSERT_NE(at, std::string::npos);
    // Cut down to the one line of this object, since other prototypes in the text do have x and
    // visible attributes.
    std::string line = xml.substr(at, xml.find('\n', at) - at);
    EXPECT_EQ(line.find(" x="), std::string::npos) << line;
    EXPECT_EQ(line.find("visible"), std::string::npos) << line;
    EXPECT_EQ(line.find("notStored"), std::string::npos) << line;
    EXPECT_NE(line.find("speed=\"12.25\""), std::string::npos) << line;

    // The written file reads back into the same prototypes.
    PrototypeMap back;
    LibFiles::readPrototypes(xml, "objects", Lib::reflections, back);
    // "ghost" is in the record but not in the class: it was never taken back.
    EXPECT_EQ(Lib::objects.find("saved")->fields.count("ghost"), 0u);
    // Reading creates an entry for each field of the record, so "ghost" appears here with its
    // empty value and has to go before the maps can be compared.
    back.find("saved")->fields.erase("ghost");
    EXPECT_EQ(back.find("saved")->fields, Lib::objects.find("saved")->fields);
    // The other Widget prototypes still hold "ghost", but an empty value is not written, so the
    // texts are the same.
    EXPECT_EQ(LibFiles::write("objects", back), xml);

    auto* again = Lib::loadObjectAs<Widget>("saved");
    EXPECT_EQ(again->x, 0);
    EXPECT_FALSE(again->visible);
    EXPECT_EQ(again->speed, 12.25);
    // The 4 set above is lost, because only fields of the reflection record are saved.
    EXPECT_EQ(again->notStored, 0);
}

TEST_F(LibFixture, CloneKeepsStoredFieldsAndChildren) {
    auto* group = Lib::loadObjectAs<Panel>("group");
    // Values are changed after loading, so the copy has to come from the live object and not from
    // the "group" prototype.
    group->x = 70;
    group->y = 80;
    auto* icon = static_cast<Widget*>(group->childrens[0]);
    icon->speed = 8;
    icon->notStored = 3;
    auto* copy = dynamic_cast<Panel*>(Lib::clone(group));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, group);
    EXPECT_EQ(copy->x, 70);
    EXPECT_EQ(copy->y, 80); // y is not stored for this class, clone sets it anyway
    ASSERT_EQ(copy->childrens.size(), 2u);
    // The slot of the copy points at the copied child, not at the icon of the original.
    EXPECT_EQ(copy->icon, copy->childrens[0]);
    auto* copiedIcon = static_cast<Widget*>(copy->childrens[0]);
    EXPECT_EQ(copiedIcon->speed, 8);
    EXPECT_EQ(copiedIcon->notStored, 0);
    // Cloning must not leave a prototype behind under this name.
    EXPECT_FALSE(Lib::hasObject("EDITOR:clone"));

    // An object of a class without a reflection record cannot be taken back.
    auto* sceneOnly = system::ClassTable::make<MDisplayObject>();
    EXPECT_THROW(Lib::saveObject(sceneOnly, "x"), LibError);
}

// ---------------------------------------------------------------- timelines, tile maps and editing

TEST_F(LibFixture, TimelinesGoToTheirClassesAsCopies) {
    // The first function receives the prototype's timeline text, or null when there is none. The
    // second gives the text back when an object is saved, and nullopt means that it has no
    // timeline.
    Lib::setTimelineHandler(Widget::staticClass(), {[](system::Reflected* o, const std::string* text) {
                                                        static_cast<Widget*>(o)->timeline =
                                                            text ? *text : "empty";
                                                    },
                                                    [](system::Reflected* o) -> std::optional<std::string> {
                                                        auto* w = static_cast<Widget*>(o);
                                                        if (w->timeline == "empty") return std::nullopt;
                                                        return w->timeline;
                                                    }});
    // The prototype is put in directly, as the OBJECTS text has none with a timeline.
    Lib::objects.put("clip", [] {
        PrototypeRecord r;
        r.classID = 200;
        r.timeline = "x{0{0{}1}0}2";
        return r;
    }());
    EXPECT_EQ(Lib::loadObjectAs<Widget>("clip")->timeline, "x{0{0{}1}0}2");
    EXPECT_EQ(Lib::loadObjectAs<Widget>("bare")->timeline, "empty");
    auto* w = Lib::loadObjectAs<Widget>("clip");
    // Changed on the object alone, so "clip2" can get this text only by asking the handler while
    // saving.
    w->timeline = "changed";
    Lib::saveObject(w, "clip2");
    EXPECT_EQ(Lib::objects.find("clip2")->timeline, std::optional<std::string>("changed"));
    // Replaced by an empty handler, so tests that run later build widgets without this one.
    Lib::setTimelineHandler(Widget::staticClass(), {});
}

TEST_F(LibFixture, TileGridsTakeACopyOfTheirMap) {
    PrototypeRecord r;
    r.classID = 17;
    r.fields["name"] = std::string("grid");
    // After the two sizes each cell is followed by a comma, and an empty cell reads as -1. Cells
    // run down the columns: tile (0, 1) is cell 0 * 2 + 1 = 1, which holds the 6.
    r.tileMap = "2,2,,6,,,";
    auto* grid = dynamic_cast<MTileGrid*>(Lib::build(r));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->W, 2);
    EXPECT_EQ(grid->getTile(0, 1), 6);
    EXPECT_EQ(grid->getTile(1, 1), -1);
    grid->setTile(1, 1, 3);
    // Tile (1, 1) is cell 1 * 2 + 1 = 3, the last one, so the 3 appears before the final comma.
    EXPECT_EQ(Lib::takeBack(grid).tileMap, std::optional<std::string>("2,2,,6,,3,"));
    EXPECT_EQ(r.tileMap, std::optional<std::string>("2,2,,6,,,")); // the prototype keeps its own
    // Unreadable map text does not stop the build: the grid is still made, with an empty map, and
    // exactly one error line is logged.
    r.tileMap = "2,2,oops";
    auto* broken = dynamic_cast<MTileGrid*>(Lib::build(r));
    EXPECT_TRUE(broken->map.empty());
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.rfind("Tile map error: ", 0) == 0; }),
              1);
}

TEST_F(LibFixture, PrototypeEditing) {
    EXPECT_TRUE(Lib::hasScene("plain"));
    // The change is made to the prototype, so the next load builds the new class.
    Lib::changeSceneClass("plain", "engine.MScene");
    EXPECT_EQ(Lib::loadScene("plain")->className(), "engine.MScene");
    // The new class must be registered; an unknown name throws.
    EXPECT_THROW(Lib::changeObjectClass("bare", "not.Registered"), LibError);
    Lib::deleteObject("bare");
    EXPECT_FALSE(Lib::hasObject("bare"));
    // Both texts are empty, so a second read that took effect would have removed "btn".
    Lib::fromXML("<scenes/>", "<objects/>"); // only the first read counts
    EXPECT_TRUE(Lib::hasObject("btn"));
    Lib::clear();
    EXPECT_FALSE(Lib::hasObject("btn"));
}

} // namespace

namespace {

// ---------------------------------------------------------------- the shipped data

TEST(LibStartUp, ReadsTheShippedDataInStartUpOrder) {
    using engine::system::MLocale;
    // This test runs without the fixture and loads real data, so it has to clear the shared state
    // itself, here and at the end.
    MLocale::reset();
    Lib::reset();
    reest::Reests::reset();
    std::string dir = VELLORUM_SOURCE_ASSETS;
    Lib::StartUp data;
    data.texts = DataFiles::read(dir, DataFiles::TEXTS);
    data.textures = DataFiles::read(dir, DataFiles::TEXTURES);
    data.classes = DataFiles::read(dir, DataFiles::CLASSES);
    data.sounds = DataFiles::read(dir, DataFiles::SOUNDS);
    data.reflections = DataFiles::read(dir, DataFiles::REFLECTIONS);
    data.scenes = DataFiles::read(dir, DataFiles::SCENES);
    data.objects = DataFiles::read(dir, DataFiles::OBJECTS);
    Lib::readDataTexts(data);
    EXPECT_EQ(MLocale::g("TROPHYROOM").empty(), false);
    // One record per class of the registry (75 below id 160, the engineers' own from 160 up).
    EXPECT_EQ(std::count_if(Lib::reflections.begin(), Lib::reflections.end(),
                            [](auto& r) { return r.first < 160; }),
              75);
    // Equal sizes mean that no registered class lacks a record and no record is left over.
    EXPECT_EQ(Lib::reflections.size(), reest::Reests::oreest.IDs.size());
    EXPECT_TRUE(Lib::hasScene("mainMenu"));
    EXPECT_TRUE(Lib::hasObject("defaultFader"));
    // Classes that exist resolve at once.
    const reest::GreestRecord* container = reest::Reests::oreest.getItemByID(3);
    ASSERT_NE(container, nullptr);
    // A resolved record holds the address of the static class object, and that address is also the
    // key for finding an id by class.
    EXPECT_EQ(container->c, &MDisplayObjectContainer::staticClass());
    EXPECT_EQ(reest::Reests::oreest.getIdByClass(&MScene::staticClass()), 1);
    auto* c = dynamic_cast<MDisplayObjectContainer*>(Lib::loadObject("engine.MDisplayObjectContainer"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "");
    // The texts are already loaded, and loading them a second time without a reset throws.
    EXPECT_THROW(MLocale::init(data.texts), std::runtime_error);
    MLocale::reset();
    Lib::reset();
    reest::Reests::reset();
}

} // namespace
