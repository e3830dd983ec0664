// The flying aliens and the spies in play: the approach to the ship, bites, kamikazes, the
// hold at the bottom of the screen, bursting after a win, drops, and the spy's leap and drain.
#include <gtest/gtest.h>

#include <cmath>

#include "AlienSettings.h"
#include "Galaxy.h"
#include "engine/Lib.h"
#include "gameObjects/Alien.h"
#include "gameObjects/AlienSpy.h"
#include "gameObjects/Bullet.h"
#include "gameObjects/Resource.h"
#include "support/AlienWorld.h"

using aliensupport::AlienWorld;
using gameObjects::Alien;
using gameObjects::AlienSpy;

namespace {

class Aliens : public AlienWorld {};

double distance(const engine::MDisplayObject* a, double x, double y) {
    return std::hypot(a->x_Global - x, a->y_Global - y);
}

} // namespace

TEST_F(Aliens, ASpawnedAlienTakesItsRecordAndComesDownToCircleTheShip) {
    fly("0,1,4,2#10,1,3,2#10,1,5,2");
    placeShip(375, 330);
    AlienSettings rec = smallRecord();
    rec.HP = 7;
    rec.damage = 3;
    Alien* a = spawn("alien_L", rec, 375, -30);
    EXPECT_EQ(a->currentHP, 7);
    EXPECT_EQ(a->damage, 3);
    EXPECT_TRUE(a->isEnemy);
    EXPECT_EQ(a->bulletType, Galaxy::bulletType);
    ASSERT_EQ(Unit::enemies.size(), 1u);
    a->r = M_PI / 2;
    // About a second per 60 units at the small alien's pace; the target circles within 150 of the ship.
    int frames = 0;
    while (distance(a, ship->x_Global, ship->y_Global) > 200 && frames < 900) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, 900) << "the alien never came down to the ship";
}

TEST_F(Aliens, AKamikazeDiesWithItsBiteWhateverItsHitPoints) {
    std::vector<gameObjects::Module*> ship = fly("0,1,4,2#20,1,4,3");
    placeShip(375, 300);
    AlienSettings rec = smallRecord();
    rec.isCamicadze = true;
    rec.HP = 500;
    rec.damage = 4;
    rec.attackPoint = 14;
    Unit* shield = ship[1];
    const int before = shield->currentHP;
    Alien* a = spawn("alien_L", rec, shield->x_Global - 60, shield->y_Global);
    a->r = 0;
    a->target = shield;
    a->lunging = true;
    a->xSpeed = 3;
    for (int i = 0; i < 120 && !a->isDying(); ++i)
        step();
    EXPECT_TRUE(a->isDying()) << "the kamikaze bit and died";
    EXPECT_LT(shield->currentHP, before);
    EXPECT_TRUE(std::find(Unit::enemies.begin(), Unit::enemies.end(), a) == Unit::enemies.end());
    step(8);
    EXPECT_EQ(countOnLayer<Alien>(), 0) << "removed after its short dying countdown";
}

TEST_F(Aliens, AnAlienFarBelowTheScreenIsHeldAtItsBottom) {
    placeShip(375, 300);
    Alien* a = spawn("alien_L", smallRecord(), 375, 900);
    step();
    EXPECT_LE(a->y_Global, 520 + 2);
}

TEST_F(Aliens, AfterAWinEveryAlienSwellsAndBursts) {
    placeShip(375, 300);
    std::vector<Alien*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(spawn("alien_L", smallRecord(), 100 + 40 * i, 100));
    Alien::killAll();
    int first = -1, last = -1;
    for (int f = 0; f < 2000 && last < 0; ++f) {
        step();
        int dying = 0;
        for (Alien* a : all)
            dying += a->currentHP <= 0;
        if (dying > 0 && first < 0) first = f;
        if (dying == 12) last = f;
    }
    EXPECT_GE(first, 49) << "a scale of 1 takes at least 50 frames to pass 1.15";
    EXPECT_GT(last, 0) << "every alien burst";
    Alien::regainControl();
}

TEST_F(Aliens, AMiddleAlienOfTheFirstPlanetAlwaysDropsOneCrystal) {
    placeShip(375, 300);
    Alien::resSapwnQuantity = 6;
    for (int i = 0; i < 5; ++i) {
        AlienSettings rec = smallRecord();
        rec.size = 8;
        Alien* a = spawn("alien_M", rec, 300, 200);
        const size_t before = gameObjects::Resource::listInLevel().size();
        a->damageIt(a->currentHP, 0, 0);
        EXPECT_EQ(gameObjects::Resource::listInLevel().size(), before + 1);
    }
}

TEST_F(Aliens, ASpyLurksWithoutHoldingTheCameraThenLeapsDrainsAndSlowsAModule) {
    std::vector<gameObjects::Module*> ship = fly("0,1,4,2#10,1,4,3#20,1,4,4");
    placeShip(375, 300);
    auto* spy = engine::Lib::loadObjectAs<AlienSpy>("alien_spy");
    ASSERT_NE(spy, nullptr);
    spy->x = ship[1]->x_Global - 200; // within the leap's reach of the gun
    spy->y = ship[1]->y_Global - 60;
    layer->addChild(spy);
    step();
    EXPECT_EQ(spy->state, AlienSpy::Mode::LURKING);
    EXPECT_TRUE(Unit::enemies.empty()) << "a spy never counts for the camera's lock";
    EXPECT_NE(spy->head, nullptr);
    int frames = 0;
    while (spy->state != AlienSpy::Mode::ATTACHED && frames < 200) {
        step();
        ++frames;
    }
    ASSERT_EQ(spy->state, AlienSpy::Mode::ATTACHED);
    auto* host = dynamic_cast<gameObjects::Module*>(spy->parent);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(spy->animation, AlienSpy::ATTACHED_PICTURE);
    EXPECT_EQ(spy->head, nullptr) << "the head goes when it leaps";
    EXPECT_GE(host->delay, 200);
    const int hp = host->currentHP;
    step(600);
    EXPECT_LT(host->currentHP, hp) << "it drains its module";
}

TEST_F(Aliens, ASpyThatNeverComesNearAModuleGoesOnceItScrollsBelowTheScreen) {
    fly("0,1,4,2");
    placeShip(375, 300);
    auto* spy = engine::Lib::loadObjectAs<AlienSpy>("alien_spy");
    spy->x = 20;
    spy->y = 480;
    layer->addChild(spy);
    step(20);
    EXPECT_EQ(countOnLayer<AlienSpy>(), 1);
    layer->y = 40; // the cave scrolls by: the spy is below the screen
    step(2);
    EXPECT_EQ(countOnLayer<AlienSpy>(), 0);
}

TEST_F(Aliens, AShooterFiresThePlanetsBulletFromItsMouthAtAModuleInRange) {
    std::vector<gameObjects::Module*> ship = fly("0,1,4,2#20,1,4,3");
    placeShip(375, 300);
    AlienSettings rec = smallRecord();
    rec.size = 8;
    rec.isShoot = true;
    rec.range = 120;
    rec.delay = 60;
    Galaxy::bulletType = 7;
    Alien* a = spawn("alien_M", rec, ship[1]->x_Global - 100, ship[1]->y_Global);
    a->r = 0;
    a->target = ship[1];
    a->attackDistance = rec.range + 24;
    int bullets = 0;
    for (int f = 0; f < 200 && bullets == 0; ++f) {
        step();
        bullets = countOnLayer<gameObjects::Bullet>();
    }
    ASSERT_GT(bullets, 0) << "it shot instead of biting";
    for (engine::MDisplayObject* o : layer->childrens)
        if (auto* b = dynamic_cast<gameObjects::Bullet*>(o)) {
            EXPECT_EQ(b->frame, 7) << "the planet's bullet";
        }
    EXPECT_FALSE(a->lunging);
}

TEST_F(Aliens, ABigAlienScreamsSmallAliensAway) {
    placeShip(375, 300);
    AlienSettings big = smallRecord();
    big.size = 64;
    Alien* screamer = spawn("alien_B", big, 300, 200);
    Alien* small = spawn("alien_L", smallRecord(), 330, 200);
    Alien* middle = spawn(
        "alien_M",
        [] {
            AlienSettings m = smallRecord();
            m.size = 8;
            return m;
        }(),
        270, 200);
    small->xSpeed = middle->xSpeed = 0;
    screamer->scream();
    EXPECT_GT(small->xSpeed, 0) << "pushed away along the line between them";
    EXPECT_EQ(middle->xSpeed, 0) << "only the small ones";
}
