// Building library objects (the steady-state path: free lists warm) and reading the library files.
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/reest/Reests.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Class ids tie the fixtures together: id 3 here, class 3 in REFLECTIONS and classID="3" in
// objectsXml must stay the same number.
const char* CLASSES =
    R"(<item><item cn="engine.MDisplayObjectContainer" id="3"/><item cn="engine.MReference" id="14"/></item>)";
const char* REFLECTIONS =
    R"(<classes><class id="3"><field name="name" type="3"/><field name="x" type="1"/><field name="y" type="1"/>
  <field name="r" type="1"/><field name="scale" type="1"/><field name="alpha" type="0"/><field name="visible" type="4"/></class>
  <class id="14"><field name="name" type="3"/><field name="x" type="1"/><field name="libReference" type="9"/></class></classes>)";

// Returns count top-level objects named obj0, obj1 and so on, each holding five children. Only the
// top-level nodes carry the ueuaaie key, so count 100 gives 600 nodes but 100 keyed ones.
std::string objectsXml(int count) {
    std::string s = "<objects>";
    for (int i = 0; i < count; ++i) {
        s += "<node ueuaaie=\"obj" + std::to_string(i) +
             "\" classID=\"3\" name=\"o\" x=\"1\" y=\"2\" scale=\"1\" alpha=\"1\" visible=\"true\">";
        for (int c = 0; c < 5; ++c)
            s += "<node classID=\"3\" name=\"c" + std::to_string(c) +
                 "\" x=\"3\" scale=\"1\" alpha=\"1\" visible=\"true\"/>";
        s += "</node>";
    }
    return s + "</objects>";
}

// Both registries are emptied first so nothing from an earlier benchmark remains. The class list
// is read before initClassesData, which looks its names up in ClassTable.
void setUp(int count) {
    Lib::reset();
    reest::Reests::reset();
    reest::Reests::oreest.fromXML(CLASSES);
    Lib::reflectionsFromXML(REFLECTIONS);
    reest::Reests::oreest.initClassesData(
        [](const std::string& n) -> const void* { return system::ClassTable::find(n); });
    Lib::fromXML("<scenes/>", objectsXml(count));
}

// One object with five children, built, constructed and destroyed.
void BM_LoadObjectAndRemove(benchmark::State& state) {
    setUp(1);
    for (auto _ : state) {
        MDisplayObject* o = Lib::loadObject("obj0");
        benchmark::DoNotOptimize(o);
        // Removing the object inside the timed loop keeps live objects from piling up over the
        // iterations.
        o->remove();
    }
}
BENCHMARK(BM_LoadObjectAndRemove);

// The XML text is built once, outside the loop, but the reset and the reflections are timed along
// with the read.
void BM_ReadObjectLibrary(benchmark::State& state) {
    std::string xml = objectsXml(int(state.range(0)));
    for (auto _ : state) {
        Lib::reset();
        Lib::reflectionsFromXML(REFLECTIONS);
        Lib::fromXML("<scenes/>", xml);
        benchmark::DoNotOptimize(Lib::objects.size());
    }
}
BENCHMARK(BM_ReadObjectLibrary)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
