/*
 * Builds a window of galaxy columns on a draggable layer, keeps one planet described and flies the
 * ship icon to it once the choice is confirmed. A rebuild replaces the planet objects, so the
 * choice is kept as the coordinates selectedX and selectedY, and findPlanet turns them back into a
 * pointer afterwards. While going is set, update runs the flight instead of the scrolling, and the
 * click and button handlers return early. GameplayScene supplies the current level and receives
 * the new one when the flight ends.
 */
#include "gameObjects/scenes/MapScene.h"

#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MFillSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/MSelectionHighlighter.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Helpers.h"
#include "engine/system/MLocale.h"
#include "engine/tween/HideTween.h"
#include "gameObjects/Background.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/LevelCongrats.h"
#include "gameObjects/LevelSelector.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/PlanetDetails.h"
#include "generators/GalaxyMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace gameObjects::scenes {

using engine::MDisplayObject;
using engine::system::MLocale;

VELLORUM_REFLECT(gameObjects::scenes::MapScene, "gameObjects.scenes.MapScene", engine::MScene,
                 V_SLOT(infoBtn) V_SLOT(cancelBtn) V_SLOT(okBtn) V_SLOT(bg) V_SLOT(grid) V_SLOT(layer)
                     V_SLOT(descFrame) V_SLOT(selection) V_FIELD(going) V_FIELD(shiftX) V_FIELD(selectedX)
                         V_FIELD(selectedY) V_METHOD(go) V_METHOD(cancel) V_METHOD(details))

namespace {

// Beyond these the layer has moved a whole column: shiftX follows and the map is rebuilt.
constexpr double WRAP_AT = 210;
// The final approach starts this close to the planet (squared distance).
constexpr double APPROACH = 15000;
// Radians per frame, about 2 degrees, so a half turn takes around 90 frames.
constexpr double TURN_SPEED = 0.035;
constexpr double CRUISE_SPEED = 5, CRUISE_ACCELERATION = 0.6, CRUISE_DRAG = 0.86, APPROACH_DRAG = 0.97;
// How far the map may be dragged past its first and last columns.
constexpr double EDGE_SLACK = 250;

// Adds a built piece to the layer behind the ship icon (the icon stays in front).
void addBehind(engine::MDisplayObjectContainer& layer, MDisplayObject* piece, MDisplayObject* ship) {
    if (ship && ship->parent == &layer)
        layer.addChildAfter(piece, ship);
    else
        layer.addChild(piece);
}

// Takes the slot by reference, so clearing it here clears the scene's member too and the later
// null checks skip the button.
void hideWithTween(engine::MButton*& button) {
    if (!button) return;
    engine::tween::HideTween::hideIt(button);
    button = nullptr; // the tween destroys it
}

} // namespace

// Clears the per-object members only. The class-wide values (going, shiftX, the selection) outlive
// a scene object and are left alone here.
void MapScene::newPreConstruction() {
    MScene::newPreConstruction();
    infoBtn = cancelBtn = okBtn = nullptr;
    bg = nullptr;
    grid = nullptr;
    layer = nullptr;
    descFrame = nullptr;
    selection = nullptr;
    planets.clear();
    currentPlanet = lastPlayableMain = nullptr;
    ship = nullptr;
    laidOut = false;
    arrived = false;
    rewardPanel = nullptr;
}

// ---- showing

void MapScene::onShow() {
    // going is class-wide and arrive leaves it set, so without this the next map would start in
    // flight.
    going = false;
    if (bg) bg->seedBackdrop(BACKGROUND_SEED);
    // Later shows, such as the return from the details, keep the built map, its scroll position
    // and the selection.
    if (laidOut) return;
    laidOut = true;
    shiftX = std::clamp(GameplayScene::currentLevelX, 0, LAST_SHIFT);
    // The ship must be found before the rebuild, which uses it as the mark where clearing stops
    // and places the pieces behind it.
    if (layer) ship = dynamic_cast<engine::MSprite*>(layer->getChildrenByName("ship"));
    rebuildMap();
    // Falls back to the last playable planet when the current one is not built or not available;
    // if that is null too, nothing is described.
    describe(currentPlanet && currentPlanet->available ? currentPlanet : lastPlayableMain);
    offerOwedReward();
}

// Runs after describe in onShow, because describe would make the buttons and the description
// visible again. While rewardPanel is set, clicks and buttons are refused; the callback clears it
// first and then describes the selection again, which brings the controls back.
void MapScene::offerOwedReward() {
    if (!GameplayScene::pendingReward() || !engine::Lib::hasObject("win_panel")) return;
    rewardPanel = LevelCongrats::showOwed(*this, [this] {
        rewardPanel = nullptr;
        describe(findPlanet(selectedX, selectedY));
    });
    if (!rewardPanel) return;
    for (engine::MButton* b : {okBtn, infoBtn, cancelBtn})
        if (b) b->visible = false;
    if (descFrame) descFrame->hide();
}

// ---- building

void MapScene::rebuildMap() {
    // The pointers go first, since the planets they refer to are removed below. Without a layer
    // the map simply stays empty.
    planets.clear();
    currentPlanet = lastPlayableMain = nullptr;
    if (!layer) return;
    // Carries the texture offset of the old routes over to the new ones, so their pattern does not
    // jump at a rebuild.
    double routeShift = 0;
    // Removes from the bottom up and stops at the ship, which was added last by the previous
    // rebuild. With no ship the layer is emptied.
    while (MDisplayObject* first = layer->getChildrenAt(0)) {
        if (first == ship) break;
        if (auto* route = dynamic_cast<engine::MFillSprite*>(first)) routeShift = route->x_shift;
        first->remove();
    }

    const generators::MapLayout layout = generators::GalaxyMap::layout(
        shiftX, [](int X, int Y) { return GameplayScene::levelIsCompleted(X, Y); },
        GameplayScene::maxCompletedLevelNum, GameplayScene::currentLevelX, GameplayScene::currentLevelY);

    // Counts planets, not cells: the layout's current, lastPlayableMain and route ends are indices
    // into planets, so cells without a planet must not advance it.
    size_t planetIndex = 0;
    for (const generators::MapCell& cell : layout.cells) {
        if (cell.hasDecoration) {
            MDisplayObject* item = engine::Lib::loadObject("mapItem");
            item->x = cell.decoration.x;
            item->y = cell.decoration.y;
            item->scale = cell.decoration.scale;
            item->r = cell.decoration.rotation;
            if (auto* s = dynamic_cast<engine::MSprite*>(item)) s->frame = cell.decoration.frame;
            addBehind(*layer, item, ship);
        }
        if (!cell.hasPlanet) continue;
        auto* planet = engine::Lib::loadObjectAs<LevelSelector>("map_star");
        if (!planet) throw std::runtime_error("map_star is not a gameObjects.LevelSelector");
        planet->apply(cell.planet);
        planet->x = cell.planet.x;
        planet->y = cell.planet.y;
        planet->callback = [this, planet] { planetClick(planet); };
        addBehind(*layer, planet, ship);
        if (static_cast<int>(planetIndex) == layout.current) currentPlanet = planet;
        if (static_cast<int>(planetIndex) == layout.lastPlayableMain) lastPlayableMain = planet;
        planets.push_back(planet);
        ++planetIndex;
    }

    // The names go onto the layer, above every planet.
    for (LevelSelector* p : planets) {
        // Converts the title from the planet's coordinates to the layer's: with the planet at x
        // 300 and scale 0.5, a title at x -40 lands at 300 - 20 = 280 and its own scale is halved.
        // The slot is cleared because the layer holds the title from here on.
        if (!p->title) continue;
        engine::MTextField* t = p->title;
        t->x = p->x + t->x * p->scale;
        t->y = p->y + t->y * p->scale;
        t->scale *= p->scale;
        addBehind(*layer, t, ship);
        p->title = nullptr;
    }

    for (const generators::MapRoute& r : layout.routes) {
        const LevelSelector* a = planets[r.later];
        const LevelSelector* b = planets[r.earlier];
        // The drawn size is the picture's scale times the selector's; without a picture the
        // selector's scale stands alone.
        const double sa = a->planet ? a->planet->scale * a->scale : a->scale;
        const double sb = b->planet ? b->planet->scale * b->scale : b->scale;
        const double d = std::hypot(b->x - a->x, b->y - a->y);
        auto* link = engine::Lib::loadObjectAs<engine::MFillSprite>("map_link");
        if (!link) throw std::runtime_error("map_link is not an engine.MFillSprite");
        link->x = r.x;
        link->y = r.y;
        link->r = r.rotation;
        // The route is shortened by 50 units times the scale at each end. Scale and repeat count
        // are equal, so a pattern tile keeps its size: planets 356 apart at scale 1 give (356 -
        // 100) / 64 = 4 tiles.
        link->scaleX = link->x_repeat = (d - 50 * sa - 50 * sb) / 64;
        link->x_shift = routeShift;
        // Index 0 puts the routes beneath the decorations, planets and names.
        layer->addChildAt(link, 0);
    }

    if (ship) {
        // The icon is hidden when the current level lies outside the built columns;
        // placeShipForFlight shows it again.
        ship->visible = currentPlanet != nullptr;
        if (currentPlanet) {
            ship->x = currentPlanet->x - 50;
            ship->y = currentPlanet->y;
            ship->r = 0;
            ship->xSpeed = ship->ySpeed = 0;
        }
        // Adding the ship again puts it last, in front of the new pieces and where the next
        // clearing loop expects it.
        layer->addChild(ship);
    }

    // The window may be dragged a little past the first and the last column only.
    const double left = shiftX <= 0 ? -EDGE_SLACK : -1e6;
    const double right = shiftX >= LAST_SHIFT ? 750 + EDGE_SLACK : 1e6;
    // The third value is a width: at column 0 the area starts at -250 and is 1,000,250 wide, so it
    // is bounded on the left only. At the last column the right edge is 750 + 250 = 1000.
    layer->fullArea = {left, -150, right - left, 780};
}

// ---- describing

void MapScene::describe(LevelSelector* planet) {
    if (planet) {
        selectedX = planet->X;
        selectedY = planet->Y;
        if (layer) layer->scrollTo(planet);
        if (selection)
            selection->select(planet->planet ? static_cast<MDisplayObject*>(planet->planet) : planet);
        const bool completed = planet->isCompleted();
        std::string text =
            completed ? MLocale::g("COMPLETED") : MLocale::g("DANGER") + " " + std::to_string(planet->level);
        // The offsets affect the displayed text only: planet 0, 0 reads 143:157.
        text += "\n\n" + MLocale::g("G_PLACE") + " " + std::to_string(planet->X + 143) + ":" +
                std::to_string(planet->Y + 157);
        if (descFrame) {
            descFrame->show(planet->name, text);
            if (descFrame->txt1) {
                descFrame->txt1->colR = completed ? 0 : 1;
                descFrame->txt1->colG = completed ? 1 : 0.2;
                descFrame->txt1->colB = completed ? 0 : 0.2;
            }
        }
        // An unavailable planet can still be described, but not flown to or opened.
        if (okBtn) okBtn->visible = planet->available;
        if (infoBtn) infoBtn->visible = planet->available;
    } else {
        if (okBtn) okBtn->visible = false;
        if (infoBtn) infoBtn->visible = false;
        // NONE makes go and details return at once.
        selectedX = selectedY = NONE;
        if (descFrame) descFrame->hide();
        if (selection) selection->select(nullptr);
    }
    // Hidden only at column 0 with the current planet built and completed.
    if (cancelBtn) cancelBtn->visible = !(shiftX == 0 && currentPlanet && currentPlanet->isCompleted());
}

void MapScene::planetClick(LevelSelector* planet) {
    if (going || rewardPanel) return;
    describe(planet);
}

// Searches the built columns only, so a planet scrolled out of the window gives null, as does
// NONE.
LevelSelector* MapScene::findPlanet(int X, int Y) const {
    for (LevelSelector* p : planets)
        if (p->X == X && p->Y == Y) return p;
    return nullptr;
}

// Every LevelSelector pointer taken before this call is out of date after it; callers look the
// planet up again.
void MapScene::recentre(int Xa) {
    shiftX = std::clamp(Xa, 0, LAST_SHIFT);
    if (layer) {
        // Leftover drag speed would carry the map away from the column just chosen.
        layer->xSpeed = layer->ySpeed = 0;
        layer->scrollTo(nullptr);
    }
    rebuildMap();
}

// ---- buttons

void MapScene::go() {
    if (going || rewardPanel || selectedX == NONE) return;
    // A planet up to two columns from the middle is used as it stands. With shiftX 13 and
    // selectedX 10 the distance is 3, so the map is rebuilt around 10 and the planet described
    // anew.
    if (std::abs(selectedX - shiftX) > 2) {
        recentre(selectedX);
        describe(findPlanet(selectedX, selectedY));
    }
    // Looked up only after the possible rebuild, which would have replaced the object.
    LevelSelector* target = findPlanet(selectedX, selectedY);
    if (!target || !target->available) return;
    going = true;
    flightCountdown = FLIGHT_FRAMES;
    placeShipForFlight(target);
    hideWithTween(infoBtn);
    hideWithTween(cancelBtn);
    hideWithTween(okBtn);
    engine::sound::Sounder::snd(SND_FLYTO);
}

void MapScene::placeShipForFlight(const LevelSelector* target) {
    if (!ship || !layer) return;
    if (!ship->visible) ship->y = target->y; // no current planet on this map: start level with it
    ship->visible = true;
    ship->r = 0;
    ship->xSpeed = 1;
    ship->ySpeed = 0;
    // Layer x plus ship x is the position on screen. An icon off screen is moved to 15 units
    // outside the nearer edge, so it flies into view soon: layer x -300 and ship x 200 give -100,
    // and the ship moves to 285, which is -15 on screen. On the right it also faces and moves
    // left.
    const double screenX = layer->x + ship->x;
    if (screenX < 0) {
        ship->x = -15 - layer->x;
    } else if (screenX > 750) {
        ship->x = 765 - layer->x;
        ship->r = M_PI;
        ship->xSpeed = -1;
    }
}

void MapScene::cancel() {
    if (going || rewardPanel) return;
    // Compared with the same clamp recentre applies; otherwise a current level past the last
    // column would never match and cancel could not close the map. The first press returns to the
    // current level, the next one closes.
    if (shiftX != std::clamp(GameplayScene::currentLevelX, 0, LAST_SHIFT)) {
        recentre(GameplayScene::currentLevelX);
        describe(currentPlanet ? currentPlanet : lastPlayableMain);
        return;
    }
    engine::MStage::closeCurrentScene();
}

void MapScene::details() {
    if (going || rewardPanel || selectedX == NONE) return;
    // Set before the scene is shown, because PlanetDetails::onShow generates the planet from them.
    PlanetDetails::lX = selectedX;
    PlanetDetails::lY = selectedY;
    engine::MStage::showItSceneNow("details");
}

// ---- every frame

void MapScene::update() {
    if (going) {
        fly();
        return;
    }
    scrollStep();
}

void MapScene::scrollStep() {
    if (!layer) return;
    GameplayScene::xSpeed = layer->xSpeed * 5;
    GameplayScene::ySpeed = layer->ySpeed * 5;
    if (grid) {
        grid->x_shift_speed = layer->xSpeed / -128;
        grid->y_shift_speed = layer->ySpeed / -128;
    }
    bool moved = false;
    // Moving the layer back one column while shiftX advances leaves the picture in place once
    // rebuilt. The loop covers fast drags: x -430 becomes -220, then -10, and shiftX grows by 2.
    // At the first and last columns no wrap happens.
    while (shiftX < LAST_SHIFT && layer->x < -WRAP_AT) {
        layer->x += X_STEP;
        ++shiftX;
        moved = true;
    }
    while (shiftX > 0 && layer->x > WRAP_AT) {
        layer->x -= X_STEP;
        --shiftX;
        moved = true;
    }
    if (!moved) return;
    if (cancelBtn && shiftX != 0) cancelBtn->visible = true;
    // Read before the flag is cleared below. The scroll target and arrival callback may refer to a
    // planet the rebuild removed, so the scroll is dropped and restarted only if the selected
    // planet is among the new ones.
    const bool wasScrolling = layer->scrolling;
    rebuildMap();
    if (selection) selection->select(nullptr);
    layer->scrolling = false;
    layer->onArrive = nullptr;
    if (LevelSelector* selected = findPlanet(selectedX, selectedY)) {
        if (selection) selection->select(selected->planet);
        if (wasScrolling) layer->scrollTo(selected);
    }
}

// The layer is used unchecked: go sets going only after finding a target, and planets are built
// only when there is a layer.
void MapScene::fly() {
    if (!layer->scrolling) engine::MStage::scrollX = engine::MStage::scrollY = 0;
    if (grid) grid->x_shift_speed = grid->y_shift_speed = 0;
    GameplayScene::xSpeed = GameplayScene::ySpeed = 0;
    const LevelSelector* target = findPlanet(selectedX, selectedY);
    if (ship && target) {
        const double dx = target->x - ship->x, dy = target->y - ship->y;
        ship->r = engine::system::stepToR(ship->r, std::atan2(dy, dx), TURN_SPEED);
        // Squared, so no root is needed; the limit is about 122 units. Offsets 100 and 80 give
        // 16400 and keep cruising, 100 and 60 give 13600 and start the approach.
        if (dx * dx + dy * dy > APPROACH) {
            ship->xSpeed =
                engine::system::stepTo(ship->xSpeed, std::cos(ship->r) * CRUISE_SPEED, CRUISE_ACCELERATION);
            ship->ySpeed =
                engine::system::stepTo(ship->ySpeed, std::sin(ship->r) * CRUISE_SPEED, CRUISE_ACCELERATION);
            ship->xSpeed *= CRUISE_DRAG;
            ship->ySpeed *= CRUISE_DRAG;
        } else {
            // Multiplying by 0.97 for 100 frames leaves about 5% of the speed, so the ship glides
            // to a near stop while the countdown runs.
            ship->xSpeed *= APPROACH_DRAG;
            ship->ySpeed *= APPROACH_DRAG;
            --flightCountdown;
        }
    } else {
        // With no ship or target the countdown alone ends the flight, so the map still closes.
        --flightCountdown;
    }
    if (flightCountdown <= 0) arrive();
}

void MapScene::arrive() {
    // The countdown stays at zero or below, so another update before the scene is gone would save
    // and close a second time.
    if (arrived) return;
    arrived = true;
    // The choice becomes the current level only now: a game closed during the flight keeps the
    // level it had.
    GameplayScene::currentLevelX = selectedX;
    GameplayScene::currentLevelY = selectedY;
    GameplayScene::hangar().saveProgress();
    engine::MStage::closeCurrentScene();
}

} // namespace gameObjects::scenes
