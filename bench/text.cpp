// Text costs: laying out a full field (48 glyphs, several lines), which a
// text field pays after each change of its text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Context.h"
#include "engine/MTextField.h"
#include "engine/MTexture.h"
#include "engine/system/text/MFont.h"
#include "engine/system/text/TextLayout.h"
#include "platform/Assets.h"
#include "platform/gpu/RecordingContext.h"

using namespace engine::system::text;

namespace {
MFont loadFont() {
    // The table the build bakes into its generated folder.
    std::ifstream in(platform::assets::find(platform::assets::defaultDir(), "data/fonts.xml"));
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
    for (auto _ : state)
        benchmark::DoNotOptimize(toUtf16(s));
}
BENCHMARK(BM_Utf8ToUnits);

// A screen of 100 text fields drawn once per frame on the recording context
// (call log off): one draw call each, no layout after the first frame.
static void BM_DrawTextFields(benchmark::State& state) {
    platform::RecordingContext ctx;
    ctx.setRecording(false);
    engine::Context::init(&ctx);
    engine::MTexture* sheet = engine::MTexture::create();
    sheet->t = ctx.createTexture(512, 512);
    std::vector<uint32_t> px(512 * 512, 0xFFFF0000u);
    sheet->t->uploadFromPixels(px.data());
    sheet->textureW = sheet->textureH = 256;
    MFont::fonts = {loadFont()};
    MFont::fonts[0].texture = sheet;
    engine::MTextField::resetFonts();
    std::vector<engine::MTextField*> fields;
    for (int i = 0; i < 100; ++i) {
        auto* f = engine::system::ClassTable::make<engine::MTextField>();
        f->setText("SCORE " + std::to_string(i * 137));
        f->x = 40 + (i % 10) * 70;
        f->y = 30 + (i / 10) * 45;
        f->scaleX = 24;
        f->scaleY = 12;
        f->recalcGlobals();
        fields.push_back(f);
    }
    for (auto _ : state) {
        for (auto* f : fields)
            f->render();
        ctx.present();
    }
    state.counters["draws/frame"] = ctx.lastFrameStats().drawCalls;
    for (auto* f : fields)
        f->remove();
    engine::Context::reset();
}
BENCHMARK(BM_DrawTextFields);

BENCHMARK_MAIN();
