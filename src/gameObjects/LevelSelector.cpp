/*
 * Turns the layout of one planet into a map button, and animates the stars around it. init asks
 * GalaxyMap for the layout using the scene's progress and passes it to apply, which can also be
 * called directly with a ready layout. apply fills the fields first, then adjusts the named
 * children and adds the highlight and the lock. MapStar stands apart and just changes its scale on
 * each update.
 */
#include "gameObjects/LevelSelector.h"

#include "Galaxy.h"
#include "Random.h"
#include "engine/Lib.h"
#include "engine/MTextField.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "generators/GalaxyMap.h"

#include <cmath>

namespace gameObjects {

using scenes::GameplayScene;

VELLORUM_REFLECT(gameObjects::LevelSelector, "gameObjects.LevelSelector", engine::MButton,
                 V_FIELD(X) V_FIELD(Y) V_FIELD(isMid) V_FIELD(seed) V_FIELD(level) V_FIELD(available)
                     V_SLOT(title) V_SLOT(planet) V_METHOD(isCompleted))

VELLORUM_REFLECT(gameObjects::MapStar, "gameObjects.MapStar", engine::MSprite,
                 V_FIELD(phase) V_FIELD(phaseStep))

void LevelSelector::newPreConstruction() {
    MButton::newPreConstruction();
    X = Y = 0;
    isMid = false;
    seed = level = 0;
    available = false;
    k = 1;
    name.clear();
    title = nullptr;
    planet = nullptr;
}

void LevelSelector::init(int levelX, int levelY) {
    generators::MapPlanet p = generators::GalaxyMap::setUpPlanet(
        levelX, levelY, GameplayScene::levelIsCompleted(levelX, levelY), GameplayScene::maxCompletedLevelNum);
    // The button's own flag replaces the one in the layout, because apply copies p.isMid back and
    // would otherwise overwrite it.
    p.isMid = isMid;
    apply(p);
}

void LevelSelector::apply(const generators::MapPlanet& p) {
    X = p.X;
    Y = p.Y;
    isMid = p.isMid;
    seed = Galaxy::xyToSeed(X, Y);
    level = Galaxy::xyToLevelNum(X, Y);
    available = p.playable;
    k = p.k;
    name = p.name;
    if (title) {
        // The factor multiplies what is there, so apply expects a freshly made button: with k =
        // 1.2 a second call would give 1.44.
        title->x *= k;
        title->y *= k;
        title->setText(p.name);
    }
    if (planet) {
        planet->scale *= k;
        planet->frame = p.frame;
        if (p.highlight) {
            engine::MDisplayObject* hl = engine::Lib::loadObject("map_hl");
            hl->x = planet->x;
            hl->y = planet->y;
            hl->scale *= k;
            addChildAfter(hl, planet);
        }
    }
    if (p.locked) {
        engine::MDisplayObject* lock = engine::Lib::loadObject("map_lock");
        if (planet) {
            lock->x = planet->x;
            lock->y = planet->y;
        }
        lock->scale *= k;
        addChild(lock);
    }
}

bool LevelSelector::isCompleted() const {
    return GameplayScene::levelIsCompleted(X, Y);
}

void MapStar::newPreConstruction() {
    MSprite::newPreConstruction();
    phase = phaseStep = 0;
}

void MapStar::constructor() {
    MSprite::constructor();
    phase = Random::rnd() * 2 * M_PI;
    // The step is at most 0.2 radians per update, so the quickest star needs about 31 updates for
    // one full wave.
    phaseStep = Random::rnd() * 0.2;
    scaleX = scaleY = 0.5 + Random::rnd() * 0.5;
}

void MapStar::update() {
    MSprite::update();
    phase += phaseStep;
    // The wave keeps scale between 0.9 and 1.1, while scaleX and scaleY hold the size drawn in the
    // constructor.
    scale = 1 + 0.1 * std::sin(phase);
}

} // namespace gameObjects
