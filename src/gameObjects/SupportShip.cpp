/*
 * Takes a helper ship through arriving, firing and leaving, one phase after the other. The
 * constructor puts it below the screen beside the player's ship, update sets the speeds for the
 * current phase, and fire damages the chosen enemy at once, the beam being only a picture. Leaving
 * is final: nothing leads back from it, and the ship removes itself once it is above the screen.
 */
#include "gameObjects/SupportShip.h"

#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MStage.h"
#include "engine/system/Helpers.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

namespace gameObjects {

using scenes::GameplayScene;

VELLORUM_REFLECT(gameObjects::SupportShip, "gameObjects.SupportShip", engine::MSprite,
                 V_FIELD(damage) V_FIELD(shots) V_FIELD(reload) V_FIELD(range) V_FIELD(holdY) V_FIELD(counter)
                     V_FIELD(lifetime))

namespace {
constexpr int MAX_LIFETIME = 1200; // it leaves after 20 seconds whatever is left
constexpr int BEAM_LENGTH = 64;    // the beam picture's length at scale 1

double shipScreenX() {
    const Ship* s = GameplayScene::ship;
    // With no ship in the scene it uses 375, the middle of the 0 to 750 span that fire() accepts.
    return s && s->parent ? s->x_Global : 375;
}
} // namespace

void SupportShip::newPreConstruction() {
    MSprite::newPreConstruction();
    damage = 2;
    shots = 12;
    reload = 20;
    range = 420;
    holdY = 330;
    phase = Phase::ARRIVING;
    counter = 0;
    lifetime = 0;
    sideX = 0;
}

void SupportShip::constructor() {
    MSprite::constructor();
    sideX = Battlefield::random() < 0.5 ? -120 : 120;
    x = std::clamp(shipScreenX() + sideX, 60.0, 690.0);
    y = 560;
    r = 0;
    xSpeed = 0;
    ySpeed = -7;
    // The first shot needs only half a reload: 10 steps of the firing phase when `reload` is 20.
    counter = reload / 2;
}

void SupportShip::update() {
    ++lifetime;
    if (phase != Phase::LEAVING && (GameplayScene::getGameIsEnded() || shots <= 0 || lifetime > MAX_LIFETIME))
        phase = Phase::LEAVING;
    switch (phase) {
    case Phase::ARRIVING:
        // From y 560 to 330 the quotient is about -12.8, held to -7; braking starts 126 units
        // below holdY.
        ySpeed = std::clamp((holdY - y) / 18, -7.0, 0.0);
        if (y - holdY < 3) phase = Phase::FIRING;
        break;
    case Phase::FIRING: {
        // Keeps beside the player's ship, bobbing a little.
        const double tx = std::clamp(shipScreenX() + sideX, 60.0, 690.0);
        xSpeed = engine::system::stepTo(xSpeed, (tx - x) / 25, 0.3);
        ySpeed = (holdY + std::sin(lifetime * 0.05) * 8 - y) / 20;
        // When fire() finds no enemy, the counter stays at or below zero, so it tries again at
        // each step and no shot is spent.
        if (--counter <= 0 && fire()) {
            counter = reload;
            --shots;
        }
        break;
    }
    case Phase::LEAVING:
        xSpeed *= 0.95;
        ySpeed -= 0.25;
        if (y < -120) {
            remove();
            return;
        }
        break;
    }
    r = std::clamp(xSpeed * 0.04, -0.3, 0.3);
}

bool SupportShip::fire() {
    Unit* best = nullptr;
    // Starting from the squared range makes one comparison do both jobs: out-of-range enemies and
    // farther ones fail alike.
    double bestD = range * range;
    for (Unit* e : Unit::enemies) {
        if (!e || e->isInFreeList() || e->currentHP <= 0) continue;
        const double ex = e->x_Global, ey = e->y_Global;
        if (ex < 0 || ex > 750 || ey < 0 || ey > 480) continue;
        const double d = (ex - x) * (ex - x) + (ey - y) * (ey - y);
        if (d < bestD) {
            bestD = d;
            best = e;
        }
    }
    if (!best) return false;
    const double ex = best->x_Global, ey = best->y_Global;
    // At least 1, so an enemy right on the ship causes no division by zero below.
    const double len = std::max(1.0, std::sqrt(bestD));
    const double muzzleY = y - 30;
    if (engine::Lib::hasObject("supportShip_b") && parent) {
        auto* beam = dynamic_cast<engine::MSprite*>(engine::Lib::loadObject("supportShip_b"));
        if (beam) {
            const double bx = (x + ex) / 2, by = (muzzleY + ey) / 2;
            beam->x = bx;
            beam->y = by;
            beam->r = std::atan2(ey - muzzleY, ex - x);
            // The beam is centred halfway and stretched to the full distance: 128 units give a
            // scale of 2.
            beam->scaleX = std::hypot(ex - x, ey - muzzleY) / BEAM_LENGTH;
            parent->addChild(beam);
        }
    }
    Battlefield::snd(16, 0.7);
    GameplayScene::spawnStar(ex, ey, 5);
    best->damageIt(damage, (ex - x) / len * 2, (ey - y) / len * 2);
    return true;
}

} // namespace gameObjects
