/*
 * Recolours a level's pictures by sending texture ids and colour matrices to Galaxy, which calls
 * back here through the painters that install sets. The shared handFrame is copied to Galaxy by
 * each paint and stays in force until it is set again, so assignments must stand before the paints
 * they are meant for. The lair pictures draw from Random::g, so moving or skipping a draw changes
 * the ones after it.
 */
#include "gameObjects/LevelColours.h"

#include "AlienSettings.h"
#include "Random.h"
#include "engine/DataCheck.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"

namespace gameObjects {

namespace {
// The distant ground is painted from this picture by name; the data check looks for it.
[[maybe_unused]] const bool groundListed = engine::DataCheck::requirePicture({"_bg_grounds"});
} // namespace

void LevelColours::install() {
    Galaxy::painter = &LevelColours::paintLevel;
    Galaxy::friendsPainter = &LevelColours::paintFriends;
}

int LevelColours::frameCount(const std::string& srcClass) {
    std::shared_ptr<const platform::Picture> cls = Galaxy::getClassByName(srcClass);
    // At least 1, because paintLevel uses the result as a divisor.
    return cls ? std::max(1, cls->totalFrames()) : 1;
}

bool LevelColours::paint(int id, const ColorMatrix& f, int border, int frame, int srcId,
                         const std::string& srcClass) {
    try {
        Galaxy::handFrame = handFrame;
        if (srcClass.empty()) {
            Galaxy::aplyColorsToTexture(id, f, border, frame, srcId);
            return true;
        }
        std::shared_ptr<const platform::Picture> cls = Galaxy::getClassByName(srcClass);
        if (!cls) return false;
        // pic keeps the clone alive during the call, which gets only a raw pointer.
        platform::PictureRef pic = cls->clone();
        Galaxy::aplyColorsToTexture(id, f, border, frame, -1, {pic.get()});
        return true;
    } catch (const std::exception& e) {
        // Stopping the exception here lets paintLevel go on to its remaining pictures and random
        // draws.
        engine::system::log("Level texture " + std::to_string(id) + " not painted: " + e.what());
        return false;
    }
}

void LevelColours::paintLevel(const LevelRepaint& p) {
    // Ground: the rock piece, the chosen tile sheet shown under id 26, the distant ground in
    // the level's sky.
    paint(80, p.G);
    paint(26, p.G, 0, 0, p.tileset);
    // Chooses the distant ground's source frame and stays in force for ids 117 and 118 as well.
    handFrame = p.tilesetIndex;
    paint(120, p.G2, 0, 0, -1, "_bg_grounds");

    // Aliens.
    paint(117, p.A);
    paint(118, p.A);
    handFrame = 0;
    paint(121, p.A, 0, 0);
    handFrame = 1;
    paint(121, p.A, 0, 1);
    for (int id : {122, 123, 126, 127, 184, 186, 187, 188})
        paint(id, p.A);
    handFrame = 0;
    paint(183, p.A, 0, 0);
    handFrame = 1;
    paint(183, p.A, 0, 1);
    handFrame = p.neckFrame;
    paint(42, p.A, 2, 0, -1, "_enemy_neck");

    // The generated bodies continue the generator's sequence (the plan drew eyes last).
    if (paintAlienBodies) paintAlienBodies(p);

    // Lair pictures.
    const int eyeFrames = frameCount("_Lair_eye");
    // Picks the first frame of a pair: with 6 frames a draw of 8 leaves 2, doubled to 4, and the
    // second paint uses 5.
    handFrame = arith::toInt(2 * arith::rem(Random::g(), eyeFrames / 2.0));
    paint(176, p.A, 0, 0, -1, "_Lair_eye");
    handFrame += 1;
    paint(176, p.A, 0, 1, -1, "_Lair_eye");
    handFrame = arith::toInt(arith::rem(Random::g(), frameCount("_Lair_past")));
    paint(177, p.A, 0, 0, -1, "_Lair_past");
    handFrame = Random::g();
    paint(180, p.A, 0, 0, -1, "_pic_zub");
}

void LevelColours::paintFriends(const ColorMatrix& f) {
    for (int id : {47, 48, 49, 133, 134})
        paint(id, f);
}

} // namespace gameObjects
