/*
 * Gives the units one narrow way into the gameplay scene, the sounds and the random source, and in
 * return fills the scene's hooks so that it can work on units and resources. The calls pass
 * straight through; the hooks are set once, during static initialisation, and read the Unit and
 * Resource lists at the moment they are called.
 */
#include "gameObjects/Battlefield.h"

#include "Unit.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MMovieClip.h"
#include "engine/sound/Sounder.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"

namespace gameObjects {

using scenes::GameplayScene;

engine::MDisplayObjectContainer* Battlefield::mainLayer() {
    return GameplayScene::mainLayer;
}

void Battlefield::setMainLayer(engine::MDisplayObjectContainer* layer) {
    GameplayScene::mainLayer = layer;
}

bool Battlefield::gameIsEnded() {
    return GameplayScene::getGameIsEnded();
}

void Battlefield::setGameIsEnded(bool v) {
    GameplayScene::setGameIsEnded(v);
}

engine::MDisplayObject* Battlefield::spawnExplode(const std::string& name, double x, double y) {
    return GameplayScene::spawnExplode(name, x, y);
}

void Battlefield::addToBulletsLayer(engine::MDisplayObject* o) {
    GameplayScene::addToBulletsLayer(o);
}

void Battlefield::tryas(double strength) {
    GameplayScene::tryas(strength);
}

double Battlefield::shake() {
    return GameplayScene::st.tryasStrength;
}

void Battlefield::snd(int id, double volume) {
    engine::sound::Sounder::snd(id, volume);
}

double Battlefield::random() {
    return engine::MMovieClip::platformRandom();
}

// ---- the gameplay scene's hooks into the unit and resource lists

namespace {

// Only names the scene accepts for saving are copied, each with its position.
std::vector<scenes::SavedResource> resourcesToSave() {
    std::vector<scenes::SavedResource> out;
    for (const Resource::Entry& e : Resource::listInLevel())
        if (GameplayScene::isSavedResourceName(e.name)) out.push_back({e.x, e.y, e.name});
    return out;
}

// Initialising this constant is what runs the lambda; its value is not read, hence maybe_unused.
[[maybe_unused]] const bool hooksInstalled = [] {
    GameplayScene::isEnemyUnit = [](engine::MDisplayObject* o) {
        // Null, or an object that is not a Unit, fails the cast and counts as no enemy.
        auto* u = dynamic_cast<Unit*>(o);
        return u && u->isEnemy;
    };
    GameplayScene::enemiesAliveCount = [] { return static_cast<int>(Unit::enemies.size()); };
    // Overwrites the current delay of both sides, whatever was left of it.
    GameplayScene::unitsReloadDelay = [](int d) {
        for (Unit* u : Unit::friends)
            u->currentDelay = d;
        for (Unit* u : Unit::enemies)
            u->currentDelay = d;
    };
    GameplayScene::clearUnitLists = [] {
        Unit::clear();
        Resource::clear();
    };
    GameplayScene::resourceRegister = [](engine::MDisplayObject* o) {
        if (auto* r = dynamic_cast<Resource*>(o)) r->addtolist();
    };
    GameplayScene::resourceListing = resourcesToSave;
    // Leaving the level: what every living grabber carries goes to the base.
    GameplayScene::hangar().deliverLoaded = [] {
        // Dead modules, and friends that are not modules, deliver nothing.
        for (Unit* f : Unit::friends)
            if (auto* m = dynamic_cast<Module*>(f); m && m->currentHP > 0)
                Resource::applyCollectedResourcesToBase(m->loadedItems);
    };
    return true;
}();

} // namespace

} // namespace gameObjects
