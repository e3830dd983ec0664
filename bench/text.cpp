// Text costs: laying out a full field (48 glyphs, several lines), which a
// text field pays after each change of its text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/system/text/MFont.h"
#include "engine/system/text/TextLayout.h"

using namespace engine::system::text;

namespace {
MFont loadFont() {
    // The table the build bakes; run from the source tree or give VELLORUM_ASSETS.
    const char* root = std::getenv("VELLORUM_ASSETS");
    std::ifstream in(std::string(root ? root : ".") + "/data/fonts.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    return MFont::parse(ss.str()).at(0);
}
} // namespace

static void BM_LayoutFullField(benchmark::State& state) {
    MFont font = loadFont();
    std::u16string text = toUtf16("WAVE 12 INCOMING\nCRYSTALS: 1,234\nПланета ТОР-ПЕРЕЦ (12)");
    TextLayout layout;
    for (auto _ : state) {
        layoutText(font, text, CENTER, -0.08, layout);
        benchmark::DoNotOptimize(layout.vertices.data());
    }
}
BENCHMARK(BM_LayoutFullField);

static void BM_Utf8ToUnits(benchmark::State& state) {
    std::string s = "Планета ТОР-ПЕРЕЦ (12) — 1,234 crystals";
    for (auto _ : state) benchmark::DoNotOptimize(toUtf16(s));
}
BENCHMARK(BM_Utf8ToUnits);

BENCHMARK_MAIN();
