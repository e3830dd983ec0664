// The alien base on the main layer: its objects placed from the plan the inspector reports, the
// sleeping heart and what wakes it, eggs, the grabbers' hold on a module, the rays' reach.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Galaxy.h"
#include "engine/Lib.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienBaseItem.h"
#include "gameObjects/AlienLevel.h"
#include "support/AlienWorld.h"

using aliensupport::AlienWorld;
using gameObjects::AlienBaseItem;
using gameObjects::AlienHeart;
using gameObjects::AlienLevel;
using gameObjects::HeartState;
using gameObjects::StaticUnit;

namespace {

class Base : public AlienWorld {
  protected:
    // Level (X, Y) generated and its base built on the main layer.
    generators::BasePlan build(int X, int Y) {
        Galaxy::generate(X, Y, false, LevelInput{});
        GameplayScene::currentLevelX = X;
        GameplayScene::currentLevelY = Y;
        const generators::BasePlan plan = AlienLevel::buildBase(
            Galaxy::xyToLevelNum(X, Y), Galaxy::mapGenerator.alienLairX, Galaxy::mapGenerator.alienLairY);
        layer->recalcGlobalsRecursive();
        return plan;
    }
    std::vector<engine::MDisplayObject*> named(const std::string& name) const {
        std::vector<engine::MDisplayObject*> out;
        for (engine::MDisplayObject* c : layer->childrens)
            if (c->name == name) out.push_back(c);
        return out;
    }
    AlienHeart* heart() const { return AlienLevel::heart(); }
    // The layer moved so that the heart is at a screen point.
    void heartAt(double x, double y) {
        layer->x += x - heart()->x_Global;
        layer->y += y - heart()->y_Global;
        layer->recalcGlobalsRecursive();
    }
};

// The first object of class T below `root`, at any depth.
template <class T> T* firstBelow(engine::MDisplayObjectContainer& root) {
    for (engine::MDisplayObject* o : root.childrens) {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if (engine::MDisplayObjectContainer* c = o->asContainer())
            if (T* t = firstBelow<T>(*c)) return t;
    }
    return nullptr;
}

nlohmann::json golden(const char* file) {
    std::ifstream in(std::string(VELLORUM_SOURCE_ASSETS) + "/tests/generation/golden/" + file);
    return nlohmann::json::parse(in);
}

} // namespace

TEST_F(Base, ItsObjectsAreThoseOfThePlanTheInspectorReports) {
    const nlohmann::json reported = golden("level_10_1.json")["alienBase"];
    const generators::BasePlan plan = build(10, 1);
    const int L = 10;
    int pieces = 0, walls = 0, n = 0;
    for (const nlohmann::json& p : reported["placements"]) {
        const generators::BasePlacement& mine = plan.placements[static_cast<size_t>(n++)];
        if (p["type"] == "sidewalls") {
            EXPECT_EQ(mine.type, generators::BasePlacement::SIDEWALLS);
            EXPECT_EQ(mine.row, p["row"].get<int>());
            walls += 2;
            continue;
        }
        ++pieces;
        const int cx = p["cx"], cy = p["cy"];
        const double x = std::trunc(plan.X + 60.0 * cx), y = std::trunc(plan.Y + 55.0 * cy);
        int found = 0;
        for (engine::MDisplayObject* o : named(p["name"])) {
            if (o->x != x || o->y != y) continue;
            ++found;
            EXPECT_NEAR(o->r, M_PI / 2, 1e-9) << "pieces face down the cave";
            auto* piece = dynamic_cast<StaticUnit*>(o);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->damage, plan.pieceDamage);
            auto* fresh = engine::Lib::loadObjectAs<StaticUnit>(p["name"].get<std::string>());
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(piece->HP, fresh->HP + L * fresh->currentHP)
                << "the library's multiplier raises the HP";
            fresh->remove();
        }
        EXPECT_EQ(found, 1) << p.dump();
    }
    EXPECT_EQ(n, static_cast<int>(plan.placements.size()));
    EXPECT_EQ(static_cast<int>(named("lair_c").size()), pieces) << "a backing behind every piece";
    EXPECT_EQ(static_cast<int>(named("lair_").size()), walls);
    ASSERT_EQ(named(reported["decoration"]).size(), 1u);
    ASSERT_EQ(named(reported["eyesLeft"]).size(), 1u);
    ASSERT_EQ(named(reported["eyesRight"]).size(), 1u);
    EXPECT_EQ(heart()->baseUnits.size(), static_cast<size_t>(pieces - 1));
    // Backings and walls lie behind the combat objects, the decoration just above the heart.
    const auto& kids = layer->childrens;
    const auto at = [&](const engine::MDisplayObject* o) {
        return std::find(kids.begin(), kids.end(), o) - kids.begin();
    };
    for (engine::MDisplayObject* b : named("lair_c"))
        EXPECT_LT(at(b), at(heart()));
    EXPECT_EQ(at(named(reported["decoration"])[0]), at(heart()) + 1);
}

TEST_F(Base, TheHeartWakesOnlyWithTheCameraFreeAndTheShipNear) {
    fly("0,1,4,2#10,1,3,2");
    build(4, 0);
    ASSERT_NE(heart(), nullptr);
    EXPECT_TRUE(Unit::enemies.empty()) << "nothing targets a sleeping base";
    heartAt(375, 60);
    const int hp = heart()->currentHP;
    heart()->damageIt(1000, 0, 0);
    EXPECT_EQ(heart()->currentHP, hp) << "damage to a sleeping heart is ignored";

    placeShip(375, 200);
    GameplayScene::lockScreenCounter = 20; // a wave still holds the camera
    step(5);
    EXPECT_EQ(AlienHeart::started, HeartState::POINTED);
    GameplayScene::lockScreenCounter = 0;
    placeShip(375 + 520, 200); // too far to the side
    step(5);
    EXPECT_EQ(AlienHeart::started, HeartState::POINTED);
    placeShip(375, 60 + 320); // too far below
    step(5);
    EXPECT_EQ(AlienHeart::started, HeartState::POINTED);
    placeShip(375, 300);
    step();
    EXPECT_EQ(AlienHeart::started, HeartState::FIGHTING);
    EXPECT_EQ(Unit::enemies.size(), heart()->baseUnits.size() + 1) << "the heart and every piece";
    step();
    EXPECT_GT(GameplayScene::lockScreenCounter, 50000) << "the fight holds the camera";
}

TEST_F(Base, EggsHatchOnlyWhileFewerThan120EnemiesLive) {
    std::vector<gameObjects::Module*> mods = fly("0,1,4,2");
    build(10, 1);
    placeShip(375, 300);
    heartAt(375, 40);
    step();
    ASSERT_EQ(AlienHeart::started, HeartState::FIGHTING);
    for (gameObjects::Module* m : mods)
        m->dispose(); // nothing for the base to shoot or seize: the ship stays
    const size_t pieces = Unit::enemies.size();
    std::vector<Unit*> crowd;
    for (size_t i = pieces; i < gameObjects::AlienEgg::HATCH_CAP; ++i) {
        Unit* u = engine::system::ClassTable::make<Unit>();
        u->HP = 1;
        u->init(true);
        crowd.push_back(u);
    }
    step(400);
    EXPECT_EQ(countOnLayer<gameObjects::Alien>(), 0);
    for (Unit* u : crowd)
        u->dispose();
    step(400);
    EXPECT_GT(countOnLayer<gameObjects::Alien>(), 0) << "with room again the eggs hatch";
}

TEST_F(Base, AGrabberLetsGoOfAModuleThatDiedAndRetracts) {
    fly("0,1,4,2#10,1,4,3#20,1,4,4");
    auto* item = engine::Lib::loadObjectAs<AlienBaseItem>("lair_i_t");
    ASSERT_NE(item, nullptr);
    layer->addChild(item);
    item->x = 375;
    item->y = 60;
    placeShip(300, 140);
    AlienHeart::started = HeartState::FIGHTING;
    AlienBaseItem::playAll();
    layer->recalcGlobalsRecursive();
    auto* taker = firstBelow<gameObjects::AlieBaseTaker>(*item);
    ASSERT_NE(taker, nullptr);
    int frames = 0;
    while (taker->state != gameObjects::AlieBaseTaker::Mode::REACHING && frames++ < 400)
        step();
    ASSERT_EQ(taker->state, gameObjects::AlieBaseTaker::Mode::REACHING);
    Unit* seized = taker->target.get();
    ASSERT_NE(seized, nullptr);
    seized->killIt();
    step();
    EXPECT_EQ(taker->state, gameObjects::AlieBaseTaker::Mode::RETRACTING);
    EXPECT_EQ(taker->target.get(), nullptr);
    AlienHeart::started = HeartState::ASLEEP;
}

TEST_F(Base, ARayBurnsAModuleWithin440UnitsAndNoFarther) {
    for (double below : {300.0, 470.0}) {
        std::vector<gameObjects::Module*> mods = fly("0,1,4,2");
        auto* item = engine::Lib::loadObjectAs<AlienBaseItem>("lair_i_p");
        layer->addChild(item);
        item->x = 100;
        item->y = -200;
        AlienHeart::started = HeartState::FIGHTING;
        layer->recalcGlobalsRecursive();
        auto* ray = firstBelow<gameObjects::AlienBaseRay>(*item);
        ASSERT_NE(ray, nullptr);
        ray->parent->r = 0; // the emitter looks straight down
        // The module straight below the emitter.
        gameObjects::Module* cabin = mods[0];
        const double ex = ray->parent->x_Global, ey = ray->parent->y_Global;
        placeShip(ship->x + ex - cabin->x_Global, ship->y + ey + below - cabin->y_Global);
        const int hp = cabin->currentHP;
        for (int f = 0; f < 400; ++f) {
            ray->parent->r = 0;
            step();
        }
        if (below < 440)
            EXPECT_LT(cabin->currentHP, hp) << below;
        else
            EXPECT_EQ(cabin->currentHP, hp) << below;
        item->remove();
        for (gameObjects::Module* m : mods)
            m->remove();
        Unit::reset();
        AlienHeart::started = HeartState::ASLEEP;
    }
}
