#pragma once
// A small battlefield for combat tests: the shipped library read as at start-up (no pictures,
// no sounds), the module catalogue, a main layer standing in for the level's, clean unit,
// turret, module and resource lists, and a seeded platform random source.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MMovieClip.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Resource.h"
#include "support/LibraryData.h"

namespace combattest {

class CombatWorld : public testdata::LibraryTest {
  protected:
    engine::MDisplayObjectContainer* layer = nullptr;
    std::mt19937_64 rng{20240611};

    void SetUp() override {
        testdata::LibraryTest::SetUp();
        gameObjects::Gun::reset();
        gameObjects::Resource::reset();
        savedRandom_ = engine::MMovieClip::platformRandom;
        engine::MMovieClip::platformRandom = [this] {
            return std::uniform_real_distribution<double>(0, 1)(rng);
        };
        layer = engine::system::ClassTable::make<engine::MDisplayObjectContainer>();
        layer->recalcGlobals();
        gameObjects::Battlefield::setMainLayer(layer);
    }
    void TearDown() override {
        engine::MMovieClip::platformRandom = savedRandom_;
        layer->remove();
        gameObjects::Gun::reset();
        gameObjects::Resource::reset();
        testdata::LibraryTest::TearDown();
    }

    // A unit of class T on the main layer at (x, y), with its globals computed.
    template <class T = Unit> T* unitAt(double x, double y, int bounds = 10, int hp = 10) {
        return place(engine::system::ClassTable::make<T>(), x, y, bounds, hp);
    }
    // The same for a unit made otherwise.
    template <class T> T* place(T* u, double x, double y, int bounds, int hp) {
        u->x = x;
        u->y = y;
        u->bounds = bounds;
        u->HP = hp;
        layer->addChild(u);
        u->recalcGlobals();
        return u;
    }
    // A resource of the library on the main layer, free.
    gameObjects::Resource* resourceAt(const std::string& lib, double x, double y) {
        auto* r = engine::Lib::loadObjectAs<gameObjects::Resource>(lib);
        r->x = x;
        r->y = y;
        layer->addChild(r);
        r->recalcGlobals();
        r->addtolist();
        return r;
    }
    // One logic step of the main layer's tree, as the stage runs it.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            layer->updateChildsAndGlobalVars();
    }
    // Children of the main layer of class T.
    template <class T> int countOnLayer() const {
        int n = 0;
        for (engine::MDisplayObject* c : layer->childrens)
            n += dynamic_cast<T*>(c) != nullptr;
        return n;
    }

  private:
    std::function<double()> savedRandom_;
};

} // namespace combattest
