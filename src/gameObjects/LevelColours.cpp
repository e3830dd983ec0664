#include "gameObjects/LevelColours.h"

#include "AlienSettings.h"
#include "Random.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/MT.h"
#include "platform/Pictures.h"

namespace gameObjects {

namespace {

const engine::reest::GreestRecord* record(int id) {
    return engine::reest::Reests::greest.getItemByID(static_cast<unsigned>(id));
}

platform::PictureRef pictureOf(int srcId, const std::string& srcClass, engine::reest::Rectangle& rect) {
    if (!srcClass.empty()) {
        std::optional<engine::reest::ResolvedPicture> r = engine::TextureCreator::resolvePicture(srcClass);
        if (!r) return nullptr;
        rect = r->bounds;
        return engine::TextureCreator::createPicture(r->source);
    }
    const engine::reest::GreestRecord* rec = record(srcId);
    if (!rec || !rec->c || !rec->rect) return nullptr;
    rect = *rec->rect;
    return engine::TextureCreator::createPicture(rec->c);
}

} // namespace

void LevelColours::install() {
    Galaxy::painter = &LevelColours::paintLevel;
    Galaxy::friendsPainter = &LevelColours::paintFriends;
}

int LevelColours::frameCount(const std::string& srcClass) {
    engine::reest::Rectangle rect;
    platform::PictureRef p = pictureOf(-1, srcClass, rect);
    return p ? std::max(1, p->totalFrames()) : 1;
}

bool LevelColours::paint(int id, const ColorMatrix& f0, int border, int frame, int srcId,
                         const std::string& srcClass) {
    try {
        if (!engine::system::MT::getAnim(id)) return false;
        const ColorMatrix f = Galaxy::isGrayScale ? Galaxy::previewMatrix(f0) : f0;
        engine::reest::Rectangle rect;
        platform::PictureRef pic = pictureOf(srcId < 0 ? id : srcId, srcClass, rect);
        if (!pic) return false;
        if (pic->totalFrames() > 1)
            pic->gotoFrame(((handFrame % pic->totalFrames()) + pic->totalFrames()) % pic->totalFrames());
        pic->removeChildrenWithPrefix("point_");
        const double k = engine::TextureCreator::textureSizing >= 2 ? 2 : 1;
        platform::Bitmap bitmap(arith::toInt(rect.width * k), arith::toInt(rect.height * k));
        pic->draw(bitmap,
                  platform::Matrix::translation(-rect.x * k, -rect.y * k) * platform::Matrix::scaling(k, k),
                  true);
        if (border == 1 || border == 2) {
            platform::GlowFilter g;
            g.color = 0x640000;
            g.alpha = 1;
            g.blurX = border == 1 ? 1.99 : 1;
            g.blurY = border == 1 ? 1.99 : 1.1;
            g.strength = 11;
            g.quality = 1;
            bitmap.applyGlow(g);
        }
        bitmap.applyColorMatrix(f);
        engine::system::MT::overwriteTexture(id, bitmap, frame);
        return true;
    } catch (const std::exception& e) {
        engine::system::log("Level texture " + std::to_string(id) + " not painted: " + e.what());
        return false;
    }
}

void LevelColours::paintLevel(const LevelRepaint& p) {
    // Ground: the rock piece, the chosen tile sheet shown under id 26, the distant ground in
    // the level's sky.
    paint(80, p.G);
    paint(26, p.G, 0, 0, p.tileset);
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
