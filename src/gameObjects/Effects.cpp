/*
 * Runs scene effects from their per-step update methods, mostly by advancing a phase, a delay or a
 * speed. The blast reaches outside itself: it hurts enemies through a hook, cuts cells out of the
 * Galaxy map and then has the tile views redrawn. Target pointers share a growing start delay, so
 * a group of them appears one after another, and the splash ends by closing the current scene.
 */
#include "gameObjects/Effects.h"

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/MTileGrid.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Helpers.h"
#include "gameObjects/LevelPlacing.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

namespace gameObjects {

using scenes::GameplayScene;

VELLORUM_REFLECT(gameObjects::NuclearExplode, "gameObjects.NuclearExplode", engine::MSprite,
                 V_FIELD(radius) V_FIELD(damage) V_FIELD(phase) V_METHOD(explode))
VELLORUM_REFLECT(gameObjects::TargetPointer, "gameObjects.TargetPointer", engine::MDisplayObjectContainer,
                 V_SLOT(dist) V_SLOT(arrow) V_FIELD(delay) V_METHOD(resetDelay))
VELLORUM_REFLECT(gameObjects::Splash, "gameObjects.Splash", engine::MDisplayObjectContainer,
                 V_SLOT(line) V_SLOT(star) V_SLOT(target) V_FIELD(phase))
VELLORUM_REFLECT(gameObjects::Coin, "gameObjects.Coin", engine::MSprite, V_METHOD(spawnAtPointer))
VELLORUM_REFLECT(gameObjects::Bubble, "gameObjects.Bubble", engine::MSprite, V_FIELD(alphaSpeed))
VELLORUM_REFLECT(gameObjects::LookAt, "gameObjects.LookAt", engine::MDisplayObjectContainer, V_FIELD(lookTo))

namespace {

double rnd() {
    return engine::MMovieClip::platformRandom();
}

} // namespace

// ---- nuclear blast

void NuclearExplode::explode() {
    // Position and strength come from the button just clicked, whose parent is expected to be the
    // module. Without a button the blast is of level 1 in the middle of the screen.
    engine::MButton* b = engine::MButton::clickedButton;
    auto* module = b ? dynamic_cast<Module*>(b->parent) : nullptr;
    const int level = module ? module->level : 1;
    // A NUKE module above the levels the library holds sets off the strongest blast there is.
    std::string name = "nuclear";
    // Searches downwards from the module's level: at level 5, with nuclear3 the highest held, it
    // tries 5 and 4 and takes 3. Level 1 keeps the plain name.
    for (int l = level; l >= 2; --l)
        if (engine::Lib::hasObject("nuclear" + std::to_string(l))) {
            name = "nuclear" + std::to_string(l);
            break;
        }
    const double x = b ? b->x_Global : 375, y = b ? b->y_Global : 240;
    engine::MDisplayObject* o = GameplayScene::spawnExplode(name, x, y);
    if (auto* s = dynamic_cast<engine::MSprite*>(o)) {
        if (gameObjects::Ship* ship = GameplayScene::ship) {
            // The blast takes over the ship's velocity at the moment of firing.
            s->xSpeed = ship->xSpeed;
            s->ySpeed = ship->ySpeed;
        }
    }
    GameplayScene::tryas(80);
    Module::buttonPressed();
}

void NuclearExplode::newPreConstruction() {
    MSprite::newPreConstruction();
    radius = 28;
    damage = 1;
    phase = 0;
}

void NuclearExplode::constructor() {
    MSprite::constructor();
    engine::sound::Sounder::snd(26);
    phase = 0;
    GameplayScene::tryas(radius * damage);
}

void NuclearExplode::update() {
    phase += 1;
    // Tested before the damage, so a radius of 28 gives 27 damaging steps, their reach growing
    // from 120 to 640, and rock is cut during phases 1 to 9.
    if (phase >= radius) {
        remove();
        return;
    }
    if (damageEnemiesAround) damageEnemiesAround(x_Global, y_Global, 100 + 20 * phase, damage);
    if (phase <= radius / 3) blastRing();
}

void NuclearExplode::blastRing() {
    engine::MDisplayObjectContainer* layer = GameplayScene::mainLayer;
    if (!layer) return;
    // Map cells are counted from the layer's origin, so the layer's offset is taken off the global
    // position.
    const double cx = x_Global - layer->x, cy = y_Global - layer->y;
    // The angle step shrinks as the ring grows, which keeps the sample points 75 units apart along
    // the arc. update has raised phase to at least 1 before this division.
    const double ring = 15 * phase, step = 5 / phase;
    bool cleared = false;
    for (double a = 0; a < 2 * M_PI; a += step) {
        const double px = cx + std::cos(a) * ring, py = cy + std::sin(a) * ring;
        if (!Galaxy::isGround(px, py)) continue;
        const int col = arith::toInt(px / 50), row = arith::toInt(py / 50);
        Galaxy::clearTile(col, row);
        cleared = true;
        engine::MDisplayObject* d = engine::Lib::loadObject("groundD");
        // Debris sits in the middle of its cell: px 130 is column 2, centre 125. Its rotation is
        // one of four quarter turns.
        d->x = col * 50 + 25;
        d->y = row * 50 + 25;
        d->r = arith::toInt(rnd() * 4) * M_PI / 2;
        layer->addChild(d);
    }
    // The views are rebuilt once after the whole ring, not per cell, and not at all when no rock
    // was hit.
    if (cleared) {
        Galaxy::refreshMapTileView();
        LevelPlacing::showTiles();
    }
}

// ---- target pointer

void TargetPointer::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    dist = nullptr;
    arrow = nullptr;
    target = nullptr;
    shownDistance = -1;
    delay = 0;
    targetRecycles_ = 0;
}

void TargetPointer::init(engine::MDisplayObject* t) {
    target = t;
    // Library objects are reused, so the pointer alone can't tell whether it still means the same
    // object; a changed recycle count shows that it doesn't.
    targetRecycles_ = t ? t->recycleCount() : 0;
    delay = startDelay;
    // The first pointer after a reset waits from 60, the next from 80 to 99, and so on until
    // resetDelay.
    startDelay += arith::toInt(20 + rnd() * 20);
}

bool TargetPointer::targetGone() const {
    return !target || target->isInFreeList() || target->recycleCount() != targetRecycles_ || !target->parent;
}

void TargetPointer::update() {
    visible = false;
    // Checked before the delay, so a pointer still waiting its turn also goes away with its
    // target.
    if (targetGone()) {
        remove();
        return;
    }
    if (delay > 16) {
        --delay;
        return;
    }
    const double tx = target->x_Global, ty = target->y_Global;
    // Once the target reaches the top edge of the screen the pointer is removed for good, even if
    // the target moves back up.
    if (ty >= 0) {
        remove();
        return;
    }
    visible = true;
    y = std::clamp(ty, 0.0, 750.0);
    x = std::clamp(tx, 0.0, 750.0);
    if (delay > 0) {
        --delay;
        // The last 16 steps of the delay blink in pairs: hidden at 15 and 14, shown at 13 and 12.
        visible = (delay & 2) == 0;
    }
    x = std::clamp(x, 40.0, 710.0);
    y = std::clamp(y, 40.0, 440.0);
    if (arrow) arrow->r = std::atan2(ty - y, tx - x);
    // Measured from the screen's middle at 50 units to the metre: a target at (375, -260) is 500
    // away and reads 10m. The text is set again only when this whole number changes.
    const int n = arith::toInt(std::hypot(tx - 375, ty - 240) / 50);
    if (n != shownDistance) {
        shownDistance = n;
        if (dist) dist->setText(std::to_string(n) + "m");
    }
}

// ---- splash

void Splash::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    line = star = target = nullptr;
    phase = 0;
    closed = false;
}

void Splash::update() {
    phase += 0.1;
    // The picture's pieces: a flash line, a spinning star, and a disc that grows to cover the screen.
    if (target) target->scale = std::min(3.4, 0.05 + phase * phase * 0.04);
    if (star) {
        star->r += 0.12;
        star->scale = 0.5 + phase * 0.15;
        star->alpha = std::max(0.0, 1 - phase / 11);
    }
    if (line) {
        line->scaleX = 0.2 + phase * 0.6;
        line->alpha = std::max(0.0, 1 - phase / 6);
    }
    // The disc is at full size from about phase 9.2, so the scene closes behind it. closed keeps a
    // further update from closing whichever scene is current by then.
    if (phase > 11 && !closed) {
        closed = true;
        engine::MStage::closeCurrentScene();
        remove();
    }
}

// ---- coin

void Coin::spawn(double x, double y) {
    engine::MScene* scene = engine::MStage::currentScene;
    if (!scene) return;
    for (int i = 0; i < 4; ++i) {
        auto* c = dynamic_cast<Coin*>(engine::Lib::loadObject("coin"));
        if (!c) continue;
        c->x = x;
        c->y = y;
        c->rSpeed = rnd() * 0.4 - 0.2;
        // Coins start upwards at up to 13 per step, and update adds 2 per step, so the fastest
        // turns down after about seven steps.
        c->ySpeed = rnd() * -13;
        c->xSpeed = rnd() * 8 - 4;
        c->animSpeed = rnd() * 0.4;
        c->frame = arith::toInt(rnd() * 4);
        scene->addChild(c);
    }
}

void Coin::spawnAtPointer() {
    spawn(engine::MEngine::mouseX, engine::MEngine::mouseY);
}

void Coin::update() {
    ySpeed += 2;
    if (y_Global > 480) remove();
}

// ---- bubble

void Bubble::newPreConstruction() {
    MSprite::newPreConstruction();
    alphaSpeed = -0.01;
}

void Bubble::constructor() {
    MSprite::constructor();
    scale = 0.4 + rnd() * 0.6;
}

void Bubble::update() {
    xSpeed = engine::system::stepTo(xSpeed, rnd() * 4 - 2, 0.2);
    ySpeed = engine::system::stepTo(ySpeed, -1, 0.2);
    xSpeed *= 0.9;
    ySpeed *= 0.9;
    // Removal depends on a negative alphaSpeed; at zero or above the bubble would stay.
    alpha += alphaSpeed;
    if (alpha <= 0) remove();
}

// ---- look-at

void LookAt::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    lookTo.clear();
    found = nullptr;
    searched = false;
}

void LookAt::update() {
    if (!searched) {
        // The search is made once, on the first update, and a miss is final: the picture then
        // keeps its rotation.
        searched = true;
        if (engine::MStage::currentScene) found = engine::MStage::currentScene->getChildrenByName(lookTo);
    }
    if (!found) return;
    const double parentR = parent ? parent->r_Global : 0;
    // The angle is worked out in screen terms while r is relative to the parent, so the parent's
    // rotation comes off: a target straight below, under a parent turned by a quarter, gives 0.
    r = std::atan2(found->y_Global - y_Global, found->x_Global - x_Global) - parentR;
}

} // namespace gameObjects
