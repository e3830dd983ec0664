/*
 * Builds a space backdrop from a seed and keeps it moving. seedBackdrop asks the static seed for
 * drift, planet layout and textures, then copies the layout onto the star layers and planets;
 * createBGtextures derives the colours and hands matrices to painter, which redraws the pictures.
 * The colours and the last painted seed are shared by all Background objects, so a seed already
 * painted is not painted again. Results depend on the order of draws from Random, so a draw added
 * or moved changes the look of a seed.
 */
#include "gameObjects/Background.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/MEngine.h"
#include "engine/MFillSprite.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/MT.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MapScene.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace gameObjects {

VELLORUM_REFLECT(gameObjects::Background, "gameObjects.Background", engine::MDisplayObjectContainer,
                 V_SLOT(l1) V_SLOT(l2) V_SLOT(shadow) V_FIELD(currentTextures) V_FIELD(spaceR) V_FIELD(spaceG)
                     V_FIELD(spaceB)
                         .method("seed", &Self::seedLayout) V_METHOD(createBGtextures))

void Background::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    l1 = l2 = nullptr;
    shadow = nullptr;
    planets.clear();
}

void Background::constructor() {
    // With nothing painted yet a random seed below 300 is used: a draw of 0.5 gives 150. Without a
    // platform it is seed 0.
    if (currentTextures == -1) {
        platform::Platform* p = engine::MEngine::platform();
        const double draw = p ? p->random() : 0.0;
        createBGtextures(arith::toInt(draw * 300));
    }
    planets.clear();
    for (engine::MDisplayObject* c : childrens)
        if (c->name == "p")
            if (auto* s = dynamic_cast<engine::MSprite*>(c)) planets.push_back(s);
}

void Background::seedBackdrop(int s, bool texturesOnly) {
    std::vector<double> scales;
    // Scales are read before the layout replaces them, since the planets' speeds come from the old
    // ones.
    for (const engine::MSprite* p : planets)
        scales.push_back(p->scale);
    const Layout l = seed(s, scales, texturesOnly);
    if (texturesOnly) return;
    if (l1) {
        l1->x_shift_speed = l.drift.sx / FAR_DRIFT;
        l1->y_shift_speed = l.drift.sy / FAR_DRIFT;
    }
    if (l2) {
        l2->x_shift_speed = l.drift.sx / NEAR_DRIFT;
        l2->y_shift_speed = l.drift.sy / NEAR_DRIFT;
    }
    for (std::size_t i = 0; i < planets.size(); ++i) {
        engine::MSprite& p = *planets[i];
        const PlanetLayout& pl = l.planets[i];
        p.xSpeed = pl.vx;
        p.ySpeed = pl.vy;
        p.x = pl.x;
        p.y = pl.y;
        p.scale = pl.scale;
    }
    // Bigger planets are drawn over smaller ones, the shadow over all of them.
    std::vector<engine::MSprite*> order = planets;
    // A copy is sorted, so planets keeps its order and layout entry i still belongs to planet i at
    // the next seeding.
    std::stable_sort(order.begin(), order.end(),
                     [](const engine::MSprite* a, const engine::MSprite* b) { return a->scale < b->scale; });
    for (engine::MSprite* p : order)
        addChild(p);
    if (shadow) addChild(shadow);
}

void Background::update() {
    // In play and on the galaxy map the backdrop follows the camera by parallax: the far stars
    // least, the planets by their size.
    engine::MScene* scene = engine::MStage::currentScene;
    if (dynamic_cast<scenes::GameplayScene*>(scene) || dynamic_cast<scenes::MapScene*>(scene))
        followCamera(scenes::GameplayScene::xSpeed, scenes::GameplayScene::ySpeed);
    // Planets wrap around the screen, each by its own drawn size.
    constexpr double W = engine::MEngine::W, H = engine::MEngine::H;
    for (engine::MSprite* p : planets) {
        // A planet is put exactly on the opposite limit and the tests are strict, so one jump does
        // not itself set off the other.
        const double w = 2 * p->w_Global * p->scale_Global, h = 2 * p->h_Global * p->scale_Global;
        if (p->x < -w)
            p->x = W + w;
        else if (p->x > W + w)
            p->x = -w;
        if (p->y < -h)
            p->y = H + h;
        else if (p->y > H + h)
            p->y = -h;
    }
}

void Background::followCamera(double vx, double vy) {
    // Floor also brings negative shifts back: -0.002 becomes 0.998.
    const auto shift = [](double& at, double by) {
        at += by;
        at -= std::floor(at); // kept in [0, 1)
    };
    if (l1) {
        shift(l1->x_shift, vx / FAR_PARALLAX);
        shift(l1->y_shift, vy / FAR_PARALLAX);
    }
    if (l2) {
        shift(l2->x_shift, vx / NEAR_PARALLAX);
        shift(l2->y_shift, vy / NEAR_PARALLAX);
    }
    for (engine::MSprite* p : planets) {
        p->x += vx * PLANET_PARALLAX * p->scale;
        p->y += vy * PLANET_PARALLAX * p->scale;
    }
}

namespace {

// Redraws every frame of a picture texture through a colour matrix. Textures that do
// not exist (no render context yet, or a picture that is missing) are left alone.
void paintTexture(int id, const Background::Matrix& matrix) {
    if (!engine::system::MT::getAnim(id)) return;
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
    if (!rec || !rec->c || !rec->rect) return;
    platform::PictureRef pic = engine::TextureCreator::createPicture(rec->c);
    if (!pic) return;
    engine::reest::Rectangle r = *rec->rect;
    // Repainted frames are drawn at the texture store's own sizing (2 on large screens).
    const double k = engine::TextureCreator::textureSizing >= 2 ? 2 : 1;
    // Counts stored frames only, so a skipped marker frame leaves no gap in the numbering.
    int n = 0;
    for (int f = 0; f < pic->totalFrames(); ++f) {
        pic->gotoFrame(f);
        if (pic->getChildByName("loopFrameMarker")) continue;
        platform::Bitmap bitmap(arith::toInt(r.width * k), arith::toInt(r.height * k));
        pic->removeChildrenWithPrefix("point_");
        // Scales first and then moves, so the rectangle's corner lands on 0: with r.x = -10 and k
        // = 2 it goes to -20, then 20 is added.
        pic->draw(bitmap, platform::Matrix::translation(-r.x * k, -r.y * k) * platform::Matrix::scaling(k, k),
                  true);
        bitmap.applyColorMatrix(matrix);
        engine::system::MT::overwriteTexture(id, bitmap, n++);
    }
}

void paintSpace(const Background::SpaceTextures& t) {
    // A failure ends the painting where it stands; pictures already done keep their new colours.
    try {
        paintTexture(25, t.stars);
        paintTexture(27, t.stars);
        for (int i = 0; i < 3; ++i)
            paintTexture(28 + i, t.planets[static_cast<std::size_t>(i)]);
    } catch (const std::exception& e) {
        engine::system::log(std::string("space textures not painted: ") + e.what());
    }
}

} // namespace

// Can be replaced; with a null pointer the colours are still computed but nothing is painted.
void (*Background::painter)(const SpaceTextures&) = &paintSpace;

bool Background::createBGtextures(int seed) {
    // The planet-details preview paints the sky in its green monochrome too; the mode is part of
    // what was painted, so the same seed in the other mode repaints, and a repaint after a lost
    // render context keeps the mode it had.
    bool preview = Galaxy::isGrayScale;
    // Clearing currentTextures makes the comparison below fail and so forces the repaint. If no
    // seed was ever given, lastSeed is -1 too, and the call returns false.
    if (seed == -1) {
        currentTextures = -1;
        seed = lastSeed;
        preview = st.paintedPreview;
    } else {
        lastSeed = seed;
    }
    if (seed == currentTextures && preview == st.paintedPreview) return false;
    currentTextures = seed;
    st.paintedPreview = preview;
    Random::seed(seed);
    // A remainder of 10 gives 30 / 255, about 0.12, so the space colour stays dark.
    spaceR = (arith::rem(Random::g(), 40) + 20) / 255.0;
    spaceG = (arith::rem(Random::g(), 24) + 12) / 255.0;
    spaceB = (arith::rem(Random::g(), 40) + 20) / 255.0;
    SpaceTextures t;
    // Each row makes one output channel from red, green, blue, alpha and an offset. The picture's
    // red and green add in full to all three channels, while its blue is weighted by the space
    // colour, so blue areas take the tint.
    t.stars = {1, 1, spaceR, 0, 0, 1, 1, spaceG, 0, 0, 1, 1, spaceB, 0, 0, 0, 0, 0, 1, 0};
    // Six draws a planet give each channel its own red and green weights from 0.2 to 0.5; blue
    // again carries the space colour.
    for (Matrix& m : t.planets) {
        const double a = Random::rnd() * 0.3 + 0.2, b = Random::rnd() * 0.3 + 0.2;
        const double c = Random::rnd() * 0.3 + 0.2, d = Random::rnd() * 0.3 + 0.2;
        const double e = Random::rnd() * 0.3 + 0.2, f = Random::rnd() * 0.3 + 0.2;
        m = {a, b, spaceR, 0, 0, c, d, spaceG, 0, 0, e, f, spaceB, 0, 0, 0, 0, 0, 1, 0};
    }
    if (preview) {
        t.stars = Galaxy::previewMatrix(t.stars);
        for (Matrix& m : t.planets)
            m = Galaxy::previewMatrix(m);
    }
    if (painter) painter(t);
    return true;
}

Background::Layout Background::seed(int s, const std::vector<double>& planetScales, bool texturesOnly) {
    Layout out;
    if (!texturesOnly) {
        Random::seed(s);
        const double k = 1 + arith::rem(Random::g(), 100) / 100.0;
        const double angle = arith::rem(Random::g(), 600) / 600.0 * 2 * M_PI;
        out.drift.sx = std::sin(angle) * k;
        out.drift.sy = std::cos(angle) * k;
        double grow = 0.5;
        for (double current : planetScales) {
            PlanetLayout p;
            p.vx = out.drift.sx * current * 0.04;
            p.vy = out.drift.sy * current * 0.04;
            p.x = arith::rem(Random::g(), 750);
            p.y = arith::rem(Random::g(), 480);
            // grow widens the range from planet to planet: a remainder of 50 gives the first 0.55,
            // the second 0.8 and the third 1.05.
            p.scale = 0.3 + arith::rem(Random::g(), 100) / 100.0 * grow;
            out.planets.push_back(p);
            grow += 0.5;
        }
    }
    // A repaint seeds Random with s again, so the colours are the same with or without the layout
    // draws. When s is already painted, the generator stays where the layout left it.
    createBGtextures(s);
    return out;
}

} // namespace gameObjects
