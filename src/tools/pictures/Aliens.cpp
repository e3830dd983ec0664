// vellorum-pictures aliens X Y OUT.png [SCALE]: the aliens of a level as the level repaint
// paints them (small, middle and big bodies in both looks, then the hand's two looks), one row
// each on the space colour, for looking at the alien content.
#include "Galaxy.h"
#include "Sheet.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "generators/AlienBodies.h"
#include "platform/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loads the texture records, generates one level with a painter hook installed, and saves what the
// hook paints as a single sheet. The records must be in place before generation, because the hook
// looks up each picture's size in them. Every job is painted twice: an enlarged copy kept for the
// sheet, and the normal offscreen painting handed back to the alien generator. A data file that
// can't be opened throws.
std::string readData(const std::string& file) {
    const char* env = std::getenv("VELLORUM_ASSETS");
    const std::string path = std::string(env && *env ? env : VELLORUM_SOURCE_ASSETS) + "/data/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

generators::AlienTexture texture(int id) {
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
    if (!rec || !rec->rect) throw std::runtime_error("no painted picture " + std::to_string(id));
    return {id, rec->className, arith::toInt(rec->rect->width), arith::toInt(rec->rect->height)};
}

} // namespace

int aliensSheet(const std::vector<std::string>& args) {
    const int X = std::stoi(args[1]), Y = std::stoi(args[2]);
    const double scale = args.size() > 4 ? std::stod(args[4]) : 3;
    engine::reest::Reests::greest.fromXML(readData("textures.xml"));
    std::map<int, std::vector<platform::Bitmap>> painted;
    // The hook holds references to this function's locals, so it must not outlive them; it is
    // cleared right after generation.
    Galaxy::painter = [&](const LevelRepaint& rp) {
        auto paint = [&](const generators::AlienPaintJob& job) {
            const generators::AlienTexture t = texture(job.textureId);
            platform::Bitmap bmp(arith::toInt(t.w * scale), arith::toInt(t.h * scale));
            job.source->draw(bmp, platform::Matrix::scaling(scale, scale));
            platform::GlowFilter glow;
            glow.color = 0x640000;
            // The blur grows with the picture, so the glow keeps its proportions: scale 3 gives 3
            // by 3.3.
            glow.blurX = scale;
            glow.blurY = 1.1 * scale;
            glow.strength = 11;
            bmp.applyGlow(glow);
            // Recolouring comes after the glow, so the level's matrix tints the glow too.
            bmp.applyColorMatrix(rp.A);
            // Jobs sharing a texture id extend one row, in the order they are painted.
            painted[job.textureId].push_back(std::move(bmp));
            return generators::AlienBodies::paintOffscreen(job, t.w, t.h);
        };
        const generators::AliensLook look = generators::AlienBodies::paintLevelAliens(
            rp.eyes, Galaxy::midPresent, Galaxy::bigPresent, texture, {"enemyHand_"}, Galaxy::SEED, paint);
        std::printf("attack points: small %d", look.small.attackPoint);
        // Middle and big looks can be absent, so each is tested before it is read.
        if (look.middle) std::printf(", middle %d", look.middle->attackPoint);
        if (look.big) std::printf(", big %d", look.big->attackPoint);
        std::printf("\n");
    };
    Galaxy::generate(X, Y, false, LevelInput{});
    Galaxy::painter = nullptr;
    sheets::Rows rows;
    // The map iterates by ascending texture id, which sets the order of the rows.
    for (auto& [id, frames] : painted)
        rows.push_back(std::move(frames));
    const platform::Bitmap out = sheets::stack(rows, 8);
    out.savePNG(args[3]);
    std::printf("%s: %dx%d\n", args[3].c_str(), out.width(), out.height());
    return 0;
}
