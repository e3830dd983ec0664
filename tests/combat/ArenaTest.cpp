// The combat arena played in the in-process harness: the turrets take aim and fire, bullets
// hit, the claws fetch, and every dummy is dead within the ten seconds of the arena run.
#include <gtest/gtest.h>

#include <string>

#include "engine/MStage.h"
#include "engine/system/Call.h"
#include "gameObjects/Bullet.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"
#include "gameObjects/Taker.h"
#include "gameObjects/TargetDummy.h"
#include "gameObjects/scenes/Arena.h"
#include "harness/Harness.h"

namespace arenatest {

using gameObjects::scenes::Arena;

// Looks at direct children only, not at what lies inside them. Objects of classes derived from T
// are counted too.
template <class T> int count(engine::MDisplayObjectContainer* c) {
    int n = 0;
    for (engine::MDisplayObject* o : c->childrens)
        n += dynamic_cast<T*>(o) != nullptr;
    return n;
}

TEST(Arena, TurretsAimAndHitClawsFetchAndTheDummiesDie) {
    harness::Harness h;
    ASSERT_TRUE(h.boot());
    h.call("engine.MStage" + std::string(engine::system::CALL_SEPARATOR) + "showItSceneNow" +
           std::string(engine::system::CALL_SEPARATOR) + "arena");
    // The scene is awaited for up to 60 steps, as nothing here relies on the call having switched
    // it at once.
    ASSERT_TRUE(
        h.stepUntil([] { return dynamic_cast<Arena*>(engine::MStage::currentScene) != nullptr; }, 60));
    auto* arena = dynamic_cast<Arena*>(engine::MStage::currentScene);
    ASSERT_NE(arena->ship, nullptr);
    // Taken before the first combat step, while no dummy can have been shot yet.
    const int dummies = count<gameObjects::TargetDummy>(arena->layer);
    EXPECT_EQ(dummies, 5);
    EXPECT_EQ(static_cast<int>(Unit::enemies.size()), dummies);
    EXPECT_EQ(arena->ship->modulesInPlay().size(), 11u);

    int mostBullets = 0, impacts = 0, aimedShots = 0;
    for (int f = 0; f < 540; ++f) {
        h.step();
        // Keeps the largest number of bullets seen after any one step, not the number fired.
        mostBullets = std::max(mostBullets, count<gameObjects::Bullet>(arena->layer));
        for (engine::MDisplayObject* o : arena->layer->childrens)
            if (auto* clip = dynamic_cast<engine::MSprite*>(o);
                clip && clip->animation == 201 && clip->alpha > 0.95)
                ++impacts; // an impact of this step
        // Only guns with a bright muzzle flash and a living target are looked at. The comparison
        // adds 1 when the angle still to turn is no more than one step of rotation.
        for (gameObjects::Gun* g : gameObjects::Gun::all)
            if (g->fire && g->fire->visible && g->fire->alpha > 0.85 && g->module.get() &&
                g->module->target.get())
                aimedShots += std::fabs(g->angleToTarget()) <= g->rotationSpeed + 1e-9;
    }
    EXPECT_GE(mostBullets, 2);
    EXPECT_GE(impacts, 10);
    EXPECT_GE(aimedShots, 10) << "every shot leaves a turret pointing at its target";
    int loaded = 0;
    // Sums the cargo of all the ship's modules, so it does not matter which claw fetched what.
    for (gameObjects::Module* m : arena->ship->modulesInPlay())
        loaded += static_cast<int>(m->loadedItems.size());
    EXPECT_GE(loaded, 3) << "the claws fetched crystals and crew";
    // The dummies must be gone from both places, the layer that shows them and the list of
    // enemies.
    EXPECT_EQ(count<gameObjects::TargetDummy>(arena->layer), 0) << "every dummy is dead";
    EXPECT_TRUE(Unit::enemies.empty());
}

} // namespace arenatest
