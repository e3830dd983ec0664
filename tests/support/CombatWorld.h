#pragma once
// A small battlefield for combat tests: the shipped class registry, reflection records and
// object library loaded (no pictures, no sounds), a main layer standing in for the level's,
// clean unit, turret and resource lists, and a seeded platform random source.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "Unit.h"
#include "engine/Lib.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MMovieClip.h"
#include "engine/reest/Reests.h"
#include "engine/system/Reflect.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Resource.h"
#include "gameObjects/scenes/GameplayScene.h"

namespace combattest {

inline std::string readDataFile(const std::string& name) {
    const char* env = std::getenv("VELLORUM_ASSETS");
    const std::string base = env && *env ? env : VELLORUM_SOURCE_ASSETS;
    std::ifstream in(base + "/data/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CombatWorld : public ::testing::Test {
  protected:
    engine::MDisplayObjectContainer* layer = nullptr;
    std::mt19937_64 rng{20240611};

    void SetUp() override {
        engine::Lib::reset();
        engine::reest::Reests::reset();
        engine::reest::Reests::oreest.fromXML(readDataFile("classes.xml"));
        engine::Lib::reflectionsFromXML(readDataFile("reflections.xml"));
        engine::reest::Reests::oreest.initClassesData(
            [](const std::string& n) -> const void* { return engine::system::ClassTable::find(n); });
        engine::Lib::fromXML(readDataFile("scenes.xml"), readDataFile("objects.xml"));
        Unit::reset();
        gameObjects::Battlefield::reset();
        gameObjects::scenes::GameplayScene::resetState();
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
        Unit::reset();
        gameObjects::Battlefield::reset();
        gameObjects::scenes::GameplayScene::resetState();
        gameObjects::Gun::reset();
        gameObjects::Resource::reset();
        engine::Lib::reset();
        engine::reest::Reests::reset();
    }

    // A unit of class T on the main layer at (x, y), with its globals computed.
    template <class T = Unit> T* unitAt(double x, double y, int bounds = 10, int hp = 10) {
        T* u = engine::system::ClassTable::make<T>();
        u->x = x;
        u->y = y;
        u->bounds = bounds;
        u->HP = hp;
        layer->addChild(u);
        u->recalcGlobals();
        return u;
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
