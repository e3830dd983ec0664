/*
 * Hands a generated level from Galaxy to the static fields of GameplayScene and then builds the
 * scene's objects from it. place runs the steps in order: sizes and bounds, tiles, spies,
 * resources. The steps share no state of their own, since each reads Galaxy and writes to the
 * scene, so showTiles can be run again alone. Content that can't be placed costs one object or one
 * group, and the remaining steps still run.
 */
#include "gameObjects/LevelPlacing.h"

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MMovieClip.h"
#include "engine/MTileGrid.h"
#include "engine/system/Log.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <cmath>

namespace gameObjects {

using scenes::GameplayScene;

void LevelPlacing::place(GameplayScene* /*scene*/) {
    takeSize();
    showTiles();
    placeSpies();
    placeResources();
}

void LevelPlacing::takeSize() {
    const generators::MapGenerator& g = Galaxy::mapGenerator;
    GameplayScene::W = Galaxy::W;
    GameplayScene::H = Galaxy::H;
    GameplayScene::boundLeft = g.boundLeft;
    GameplayScene::boundRight = g.boundRight;
    GameplayScene::boundUp = g.boundUp;
    GameplayScene::boundDown = g.boundDown;
    GameplayScene::shipStartX = g.shipStartX;
    GameplayScene::shipStartY = g.shipStartY;
    GameplayScene::alienLairX = g.alienLairX;
    GameplayScene::alienLairY = g.alienLairY;
    GameplayScene::map = Galaxy::map.cells;
}

void LevelPlacing::showTiles() {
    // The rock is taken again here, although takeSize did it, because this method also runs alone
    // after the rock changed.
    GameplayScene::map = Galaxy::map.cells;
    engine::MTileGrid* grid = GameplayScene::mapGrid;
    // Without a tile grid the scene's rock is already up to date; just the drawing is left out.
    if (!grid) return;
    const int w = Galaxy::W, h = Galaxy::H;
    engine::TileMap m(static_cast<size_t>(w), std::vector<int32_t>(static_cast<size_t>(h), -1));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            m[static_cast<size_t>(x)][static_cast<size_t>(y)] = Galaxy::tile(x, y);
    // The w == 0 test comes before map[0], which doesn't exist in a grid without columns.
    const bool sameSize = grid->W == w && grid->H == h && grid->map.size() == static_cast<size_t>(w) &&
                          (w == 0 || grid->map[0].size() == static_cast<size_t>(h));
    if (!sameSize) {
        grid->clear();
        grid->setMap(&m);
        return;
    }
    // Only the cells that changed (a blast clears a few).
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (grid->map[static_cast<size_t>(x)][static_cast<size_t>(y)] !=
                m[static_cast<size_t>(x)][static_cast<size_t>(y)])
                grid->setTile(x, y, m[static_cast<size_t>(x)][static_cast<size_t>(y)]);
}

void LevelPlacing::placeSpies() {
    engine::MDisplayObjectContainer* layer = GameplayScene::mainLayer;
    // The library is asked once, ahead of the loop, so missing spies give one log line instead of
    // one per spy.
    if (!layer || Galaxy::spies.empty()) return;
    if (!engine::Lib::hasObject("alien_spy")) {
        engine::system::log("No \"alien_spy\" in the object library: the level's spies are not placed");
        return;
    }
    for (const SpyPlan& s : Galaxy::spies) {
        engine::MDisplayObject* o = engine::Lib::loadObject("alien_spy");
        o->r = s.right ? M_PI : 0;
        o->x = s.x();
        o->y = s.y();
        layer->addChildAt(o, 0);
    }
}

void LevelPlacing::placeResources() {
    for (const ResourcePlan& r : Galaxy::resources) {
        // An empty name skips the library check and goes straight to spawnResource.
        if (!r.name.empty() && !engine::Lib::hasObject(r.name)) {
            engine::system::log("No \"" + r.name + "\" in the object library: a resource is not placed");
            continue;
        }
        // The layer is at (0, 0) while the level is built, so screen and layer agree.
        try {
            engine::MDisplayObject* o = GameplayScene::spawnResource(0, 0, r.name);
            o->x = r.x + jitter();
            o->y = r.y + jitter();
        } catch (const std::exception& e) {
            engine::system::log(std::string("A resource is not placed: ") + e.what());
        }
    }
}

double LevelPlacing::jitter() {
    // A draw of 0.9 gives 0.9 * 50 - 25 = 20, and a draw of 0.5 leaves the spot unmoved.
    return engine::MMovieClip::platformRandom() * 50 - 25;
}

} // namespace gameObjects
