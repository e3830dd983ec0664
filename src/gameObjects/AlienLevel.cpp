/*
 * Makes the aliens' pictures for a level and builds the alien base in the main layer, both reached
 * by the gameplay scene and the level colours through hooks that are installed during static
 * initialisation. Painting goes job by job through Galaxy's shared static fields and falls back to
 * measuring offscreen when there is no texture store. Building first clears what the previous base
 * left in shared state, then places the planned pieces, hands them to the heart and puts the
 * decorations to sleep. Library objects the base lacks are logged and left out.
 */
#include "gameObjects/AlienLevel.h"

#include "LiveRef.h"
#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/TextureCreator.h"
#include "engine/reest/Reests.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "gameObjects/Alien.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienBaseItem.h"
#include "gameObjects/AlienPart.h"
#include "gameObjects/LevelColours.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <cmath>
#include <stdexcept>

namespace gameObjects {

namespace {

using scenes::GameplayScene;

constexpr double PI = 3.141592653589793;

// The heart of the base built last, kept as a Unit reference; heart() casts it back. buildBase
// clears it first, so a base without a heart does not report the previous one.
LiveRef<Unit> lastHeart;

generators::AlienTexture registryTexture(int id) {
    const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
    // The exception is not caught by the painting code here; it ends the whole repaint and is
    // logged by the paintAlienBodies hook.
    if (!rec || !rec->rect)
        throw std::runtime_error("the texture registry has no painted picture " + std::to_string(id));
    return {id, rec->className, arith::toInt(rec->rect->width), arith::toInt(rec->rect->height)};
}

// A library object of the base, or none (logged) when the library does not hold it.
engine::MDisplayObject* load(const std::string& name) {
    if (!engine::Lib::hasObject(name)) {
        engine::system::log("No \"" + name + "\" in the object library: the alien base goes without it");
        return nullptr;
    }
    return engine::Lib::loadObject(name);
}

} // namespace

// ---- looks

generators::AliensLook AlienLevel::paintLevelAliens(const LevelRepaint& repaint) {
    // Set by the first job that finds no texture store. That job and the later ones are then
    // measured offscreen, without trying the store again.
    bool storeMissing = false;
    auto paint = [&](const generators::AlienPaintJob& job) {
        // The frame reaches the painting through this static field, so it must be set before each
        // job.
        Galaxy::handFrame = job.handFrame;
        if (!storeMissing) {
            try {
                Galaxy::aplyColorsToTexture(job.textureId, repaint.A, job.border, job.frame, -1, {job.source},
                                            job.measure);
                // The attack point is left in a static field by the painting, so it is returned at
                // once, before the next job can replace it.
                return Galaxy::attackPoint;
            } catch (const std::out_of_range& e) {
                // No texture store (no render context yet): the bodies are still fitted and
                // measured, so the stat records are right.
                engine::system::log(std::string("alien bodies measured without painting: ") + e.what());
                storeMissing = true;
            }
        }
        const generators::AlienTexture t = registryTexture(job.textureId);
        return generators::AlienBodies::paintOffscreen(job, t.w, t.h, 1, repaint.A);
    };
    generators::BigAlienBuilder builder;
    // Shared by the two callbacks: loadBody fills it, addArms uses it up and clears it. Both
    // capture local variables by reference, so the builder must not outlive this call.
    engine::MDisplayObject* body = nullptr;
    if (engine::Lib::hasObject("enemyBody")) {
        builder.loadBody = [&] { body = engine::Lib::loadObject("enemyBody"); };
        builder.addArms = [&](const generators::ArmPlan& plan) {
            if (body) {
                addArms(*body, plan);
                body->remove();
            }
            body = nullptr;
        };
    } else {
        engine::system::log("No \"enemyBody\" in the object library: the big alien keeps the content's look");
    }
    const std::vector<std::string> designs = engine::Lib::getObjectsList("enemyHand_");
    generators::AliensLook look =
        generators::AlienBodies::paintLevelAliens(repaint.eyes, Galaxy::midPresent, Galaxy::bigPresent,
                                                  registryTexture, designs, Galaxy::SEED, paint, builder);
    // Without a store the extras would fail in the same way, and they have no measurements to
    // offer instead.
    if (!storeMissing) paintExtras(repaint.A);
    return look;
}

void AlienLevel::paintExtras(const ColorMatrix& A) {
    // The loop below overwrites the shared frame, so it is put back at the end.
    const int keep = Galaxy::handFrame;
    for (int id : PAINTED_EXTRAS) {
        const engine::reest::GreestRecord* rec = engine::reest::Reests::greest.getItemByID(id);
        // Extras without a registry record or without a source to create the picture from are
        // skipped.
        if (!rec || !rec->c) continue;
        platform::PictureRef pic = engine::TextureCreator::createPicture(rec->c);
        if (!pic) continue;
        // A failure gives up the remaining frames of this picture, and the loop goes on with the
        // next one.
        try {
            for (int k = 0; k < pic->totalFrames(); ++k) {
                Galaxy::handFrame = k;
                Galaxy::aplyColorsToTexture(id, A, Galaxy::NO_BORDER, k, -1, {pic.get()});
            }
        } catch (const std::out_of_range& e) {
            engine::system::log(std::string("alien picture not painted: ") + e.what());
        }
    }
    Galaxy::handFrame = keep;
}

void AlienLevel::addArms(engine::MDisplayObject& body, const generators::ArmPlan& plan) {
    engine::MDisplayObjectContainer* c = body.asContainer();
    if (!c) return;
    // These are static and shared by the parts of this plan, so they are set before the first part
    // is loaded.
    AlienPart::seed = plan.seed;
    AlienPart::phaseShift = plan.phaseShift;
    for (const generators::ArmSegment& s : plan.parts) {
        // Each segment yields two parts, one as planned and one mirrored, so a plan of 3 segments
        // adds 6.
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            auto* part = dynamic_cast<AlienPart*>(engine::Lib::loadObject(plan.design));
            if (!part) continue;
            part->x = s.x;
            part->y = s.y;
            part->r = s.rotation;
            part->scale = s.scale;
            // Called by hand once position, rotation and scale are set; the mirroring comes after
            // it.
            part->constructor();
            if (mirrored) part->reflect();
            // Inserting at index 0 puts each new part below those added before it and below the
            // body's own children.
            c->addChildAt(part, 0);
        }
    }
    // Stores the finished body under the big alien's name. The caller removes the body right
    // afterwards, so the saving has to happen here.
    engine::Lib::saveObject(&body, "alien_B");
}

// ---- the base

generators::BasePlan AlienLevel::buildBase(int L, double x, double y) {
    // The decorations' list and the heart's state are static and outlive a level, so they are
    // cleared before new pieces are loaded.
    AlienBaseItem::clearList();
    AlienHeart::reset();
    lastHeart = nullptr;
    const generators::BasePlan plan = generators::AlienBaseGenerator::generate(
        L, GameplayScene::currentLevelY, Galaxy::SEED, x, y, Galaxy::isGround);
    engine::MDisplayObjectContainer* layer = GameplayScene::mainLayer;
    // Without a main layer nothing is built, yet the caller still gets the plan.
    if (!layer) return plan;
    // Backgrounds go in from index 1 upwards: the layer's lowest child stays where it is, and each
    // background lands above the one before it.
    int backIndex = 1;
    auto addBehind = [&](engine::MDisplayObject* o) {
        layer->addChildAt(o, backIndex);
        ++backIndex;
    };
    AlienHeart* heart = nullptr;
    for (const generators::BasePlacement& p : plan.placements) {
        if (p.type == generators::BasePlacement::SIDEWALLS) {
            if (engine::MDisplayObject* left = load("lair_")) {
                left->x = p.x;
                left->y = p.y;
                left->r = 0;
                addBehind(left);
            }
            if (engine::MDisplayObject* right = load("lair_")) {
                // The right wall is the same object mirrored. With plan.X = 100 and lastCol = 5 it
                // stands at 100 + 300 + 45 = 445.
                right->x = arith::toInt(plan.X + 60.0 * p.lastCol + 45);
                right->y = p.y;
                right->r = 0;
                right->scaleX = -1;
                addBehind(right);
            }
            continue;
        }
        engine::MDisplayObject* o = load(p.name);
        if (!o) continue;
        o->x = p.x;
        o->y = p.y;
        o->r = PI / 2;
        // Objects that are not a StaticUnit are still placed and given a background, but get no
        // damage or HP and do not join the heart's list.
        auto* piece = dynamic_cast<StaticUnit*>(o);
        if (piece) piece->damage = plan.pieceDamage;
        layer->addChild(o);
        if (engine::MDisplayObject* back = load("lair_c")) {
            back->x = p.x;
            back->y = p.y;
            back->r = 0;
            addBehind(back);
        }
        if (!piece) continue;
        // Toughness grows with the level: with HP and currentHP both 100 and L = 3, HP becomes
        // 400.
        piece->HP += L * piece->currentHP;
        if (!heart) {
            heart = dynamic_cast<AlienHeart*>(piece);
            if (heart) {
                heart->posX = 0;
                // The camera will hold the heart at (375, 40) on the screen, 200 above the middle
                // height of 240.
                heart->posY = -200;
                continue;
            }
        }
        // Pieces join from the heart onwards, so the heart has to precede them in plan.placements
        // for it to wake them. It skips itself through the continue above.
        if (heart) heart->baseUnits.push_back(piece);
    }
    if (heart) {
        // The loop has added the heart already; it is added again now that the other pieces are in
        // the layer, and the decoration then goes in next to it.
        layer->addChild(heart);
        lastHeart = heart;
    }
    if (engine::MDisplayObject* d = load(plan.decoration)) {
        d->x = plan.decorationX;
        d->y = plan.decorationY;
        if (heart)
            layer->addChildAfter2(d, heart);
        else
            layer->addChild(d);
    }
    for (const auto& [name, ex] :
         {std::pair{plan.eyesLeft, plan.eyesLeftX}, {plan.eyesRight, plan.eyesRightX}}) {
        if (engine::MDisplayObject* e = load(name)) {
            e->x = ex;
            e->y = plan.eyesY;
            layer->addChild(e);
        }
    }
    // Both calls work on the list that the decorations' constructors fill, so they must follow the
    // loading above; earlier they would find it empty.
    AlienBaseItem::frame2forAll();
    AlienBaseItem::stopAll();
    return plan;
}

AlienHeart* AlienLevel::heart() {
    // Gives null when no base with a heart has been built or the reference is empty, so callers
    // have to check.
    return dynamic_cast<AlienHeart*>(lastHeart.get());
}

// ---- hooks

bool AlienLevel::installHooks() {
    GameplayScene::alienSetup = [](engine::MDisplayObject* o, const AlienSettings& record) {
        if (auto* a = dynamic_cast<Alien*>(o)) a->applySettings(record);
    };
    GameplayScene::buildAlienBase = [](int L, double x, double y) { buildBase(L, x, y); };
    GameplayScene::aliensLoseControl = [] { Alien::killAll(); };
    // Returning control to the aliens also puts the heart's fight state back to asleep and not
    // dead.
    GameplayScene::aliensRegainControl = [] {
        Alien::regainControl();
        AlienHeart::reset();
    };
    GameplayScene::moveGlobalTarget = [] { Alien::processGobalTarget(); };
    LevelColours::paintAlienBodies = [](const LevelRepaint& repaint) {
        try {
            paintLevelAliens(repaint);
        } catch (const std::exception& e) {
            // The level still plays with the bodies the content has; the stat records keep
            // the attack points of the last level that painted them.
            engine::system::log(std::string("alien bodies not made: ") + e.what());
        }
    };
    // The value carries no result; it lets a static constant's initialiser run this function.
    return true;
}

namespace {
// Initialising this constant is what installs the hooks, so they are set without any explicit
// call.
[[maybe_unused]] const bool hooksInstalled = AlienLevel::installHooks();

// The parts the bodies are assembled from and the base pictures painted from their variants; the
// base eye's variants come in pairs (open, shut).
[[maybe_unused]] const bool picturesListed = [] {
    for (const char* part : {"_enemy_spike", "_enemy_eye", "_enemy_jaws", "_enemy_hand", "_enemy_neck",
                             "_Lair_past", "_pic_zub"})
        engine::DataCheck::requirePicture({part});
    engine::DataCheck::requirePicture({"_Lair_eye", 2, true});
    return true;
}();
} // namespace

} // namespace gameObjects
