#pragma once
// Aliens and the alien base without a whole level: a ship in play on a main layer (see
// ShipInPlay.h) that the aliens circle and attack, the alien and base state reset for every
// test, and helpers to spawn aliens as the gameplay scene does.
#include "AlienSettings.h"
#include "gameObjects/Alien.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienBaseItem.h"
#include "gameObjects/AlienPart.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "support/ShipInPlay.h"

#include <string>

namespace aliensupport {

class AlienWorld : public testdata::ShipInPlayTest {
  protected:
    void SetUp() override {
        testdata::ShipInPlayTest::SetUp();
        resetAliens();
        GameplayScene::ship = ship;
        GameplayScene::lockScreenCounter = 0;
    }
    void TearDown() override {
        resetAliens();
        testdata::ShipInPlayTest::TearDown();
    }
    static void resetAliens() {
        gameObjects::Alien::reset();
        gameObjects::AlienHeart::reset();
        gameObjects::AlienBaseItem::reset();
        gameObjects::AlienPart::reset();
    }
    // The ship's centre at a screen point.
    void placeShip(double x, double y) {
        ship->x = x - layer->x;
        ship->y = y - layer->y;
        layer->recalcGlobalsRecursive();
    }
    // A small alien's record as a low level draws it.
    static AlienSettings smallRecord() {
        AlienSettings s;
        s.size = 1;
        s.HP = 1;
        s.damage = 2;
        s.range = 50;
        s.delay = 180;
        s.speed = 0.05;
        s.attackSpeed = 0.2;
        s.wavePower = 0.15;
        s.waveFrequ = 0.09;
        s.attackPoint = 14;
        return s;
    }
    // An alien of the library spawned as the gameplay scene spawns it, at a screen point.
    gameObjects::Alien* spawn(const std::string& name, const AlienSettings& rec, double x, double y) {
        auto* a = dynamic_cast<gameObjects::Alien*>(GameplayScene::spawnAlien(name, rec, x, y));
        layer->recalcGlobalsRecursive();
        return a;
    }
    // One frame of the level: the aliens' global target moves first, then the main layer steps.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            gameObjects::Alien::processGobalTarget();
            testdata::ShipInPlayTest::step();
        }
    }
    // Children of the main layer of class T.
    template <class T> int countOnLayer() const {
        int n = 0;
        for (engine::MDisplayObject* c : layer->childrens)
            n += dynamic_cast<T*>(c) != nullptr;
        return n;
    }
};

} // namespace aliensupport
