// The hangar and shop scenes: showing and hiding, the port grid, dragging and dropping, the
// trash, counters, descriptions, hints, box buttons and the launch.
//
// Sections:
//   ---- reflection and wiring
//   ---- showing and hiding
//   ---- the port grid
//   ---- zones and the ship
//   ---- dragging and dropping
//   ---- counters and descriptions
//   ---- the step
//   ---- boxes
//   ---- the launch
#include "gameObjects/scenes/Hangar.h"

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MMovieClip.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/MSelectionHighlighter.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "engine/system/TouchPoint.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Background.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Effects.h"
#include "gameObjects/Gun.h"
#include "gameObjects/HangarHooks.h"
#include "gameObjects/Module.h"
#include "gameObjects/Resource.h"
#include "gameObjects/Ship.h"
#include "gameObjects/ShipWave.h"
#include "gameObjects/ShopItem.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Runs the screen where modules are dragged between a store zone and a grid of ports; the same
// class serves as the shop when it has no port layer. onShow loads the store, builds the ports and
// puts the ship's modules on them, then pointer or touch input moves one module at a time and
// onMouseUp settles the drop. The drag, the acceptor list and the box on screen live in one
// class-wide state, which the hangar and the shop share. The ship's module list is derived from
// the ports that hold a module. go saves, hands those modules to the ship and locks dragging until
// the next onShow.
VELLORUM_REFLECT(
    gameObjects::scenes::Hangar, "gameObjects.scenes.Hangar", engine::MScene,
    V_SLOT(modulesLayer) V_SLOT(portLayer) V_SLOT(defaultAcceptor) V_SLOT(trash) V_SLOT(trashText)
        V_SLOT(shipContainer) V_SLOT(circle) V_SLOT(highlight) V_SLOT(selection) V_SLOT(descFrame) V_SLOT(bg)
            V_SLOT(shopLayer) V_SLOT(planetName) V_SLOT(controlCounter) V_SLOT(fuelCounter)
                V_SLOT(capacityCounter) V_SLOT(crystallsCounter) V_SLOT(dragHelp) V_SLOT(launchHelp)
                    V_SLOT(shopAlert) V_SLOT(pilotsIcon) V_SLOT(labBtn) V_SLOT(mapBtn) V_FIELD(currentScene)
                        V_FIELD(currentHangar) V_FIELD(needShowEffect) V_FIELD(DISABLE_DRAGGING)
                            V_FIELD(portSize) V_FIELD(enginersCount) V_FIELD(boxAdded) V_FIELD(needCheckBoxes)
                                V_FIELD(time) V_METHOD(go) V_METHOD(refreshCounters) V_METHOD(showEnded)
                                    V_METHOD(openBox) V_METHOD(openCollectedItemBtn) V_METHOD(boxAnimEnded)
                                        V_METHOD(increasePort) V_METHOD(addEnginer) V_METHOD(addCrystals)
                                            V_METHOD(addCrystalR) V_METHOD(addCrystalG) V_METHOD(addCrystalB)
                                                V_METHOD(save) V_METHOD(load)
                                                    .prop(
                                                        "crystals",
                                                        [](Hangar&) { return Hangar::getCrystals(); },
                                                        [](Hangar&, int v) { Hangar::setCrystals(v); }))

namespace gameObjects::scenes {

using engine::MDisplayObject;
using engine::MStage;
using engine::sound::Sounder;
using engine::system::MLocale;

// ---- reflection and wiring

namespace {

// The level's link to the hangar and the base that loads carried home reach: the progress keys,
// the crystals, the arrival, the delivery, the boxes.
const bool wired = [] {
    // Filled during static initialisation. The lambdas capture nothing and look up the class-wide
    // state when they are called, so they can be installed before a hangar scene exists.
    GameplayScene::HangarLink& l = GameplayScene::hangar();
    l.saveProgress = [] { Hangar::save(); };
    l.loadProgress = [] { Hangar::load(); };
    l.resetProgress = [] { Hangar::reset(); };
    l.crystals = [] { return Hangar::getCrystals(); };
    l.addCrystals = [](int n) {
        Hangar::setCrystals(Hangar::getCrystals() + n);
        // currentScene stays set after another scene takes the stage, so it is compared with the
        // stage's own scene before the counters are redrawn.
        if (Hangar::currentScene && MStage::currentScene == Hangar::currentScene)
            Hangar::currentScene->refreshCounters();
    };
    l.exists = [] { return Hangar::currentHangar != nullptr; };
    // Nothing plays at this moment: both flags wait for the next onShow, which uses and clears
    // them.
    l.playArrival = [] {
        Hangar::needShowEffect = true;
        Hangar::st.mapAfterLevel = true;
    };
    l.deliverLoaded = [] {
        // Walks a copy of the friends list, so a change to the list during delivery cannot break
        // the loop. Modules with no HP left deliver nothing.
        for (Unit* u : std::vector<Unit*>(Unit::friends)) {
            auto* m = dynamic_cast<Module*>(u);
            if (m && m->currentHP > 0 && !m->loadedItems.empty())
                Resource::applyCollectedResourcesToBase(m->loadedItems);
        }
    };
    l.engineers = [] { return Hangar::enginersCount; };
    l.portSize = [] { return Hangar::portSize; };

    Hangar::wireBase();
    return true;
}();

} // namespace

void Hangar::wireBase() {
    Resource::BaseHooks& base = Resource::st.base;
    base.addContainer = [](int content) {
        // The default box kind becomes -1, which addContainer reads as a module box for the
        // current level; other kinds pass through unchanged.
        Hangar::addContainer(content == Resource::DEFAULT_BOX ? -1 : content);
    };
    base.addCrystal = [](char colour) {
        if (colour == 'R') Hangar::addCrystalR();
        if (colour == 'G') Hangar::addCrystalG();
        if (colour == 'B') Hangar::addCrystalB();
    };
    base.giveIt = [](const std::string& key) { Hangar::giveAchievement(key); };
}

namespace {

// The hooks the ship, its modules, acceptors and waves use while a hangar scene is shown.
void installHooks() {
    // Called from each onShow. The lambdas read currentHangar and currentScene at call time, so
    // they follow a switch between hangar and shop without holding on to one scene.
    HangarHooks::State& h = HangarHooks::st;
    h.hangarShipModules = [] {
        return Hangar::currentHangar ? Hangar::currentHangar->getShipModules() : std::vector<Module*>{};
    };
    h.hangarShip = [] { return Hangar::currentHangar ? Hangar::currentHangar->ship() : nullptr; };
    h.hangarScene = []() -> engine::MDisplayObjectContainer* {
        return Hangar::currentScene && MStage::currentScene == Hangar::currentScene ? Hangar::currentScene
                                                                                    : nullptr;
    };
    // With no scene to credit the sale, the module is simply removed, without a refund.
    h.sellModule = [](Module* m) {
        if (Hangar::currentScene)
            Hangar::currentScene->sellModule(m);
        else
            m->remove();
    };
    h.toStore = [](Module* m) {
        if (Hangar::currentScene && Hangar::currentScene->defaultAcceptor)
            Hangar::currentScene->defaultAcceptor->accept(m);
    };
}

// Returns a copy, so callers can move or remove modules while walking the result. Children of
// other types are skipped, and a null layer gives an empty list.
std::vector<Module*> modulesOf(engine::MDisplayObjectContainer* layer) {
    std::vector<Module*> out;
    if (!layer) return out;
    for (MDisplayObject* o : layer->childrens)
        if (auto* m = dynamic_cast<Module*>(o)) out.push_back(m);
    return out;
}

// Only the first % is replaced: "+%" with 12 gives "+12". A text without % comes back unchanged.
std::string withNumber(std::string text, int n) {
    const size_t at = text.find('%');
    if (at != std::string::npos) text.replace(at, 1, std::to_string(n));
    return text;
}

void setText(engine::MTextField* f, const std::string& t) {
    if (f) f->setText(t);
}

} // namespace

// Resets what belongs to one scene object and leaves the class-wide state alone. While portLayer
// is null, isShop() answers true, so code that runs before the children are linked takes the
// object for a shop.
void Hangar::newPreConstruction() {
    MScene::newPreConstruction();
    modulesLayer = portLayer = nullptr;
    defaultAcceptor = trash = nullptr;
    trashText = nullptr;
    shipContainer = nullptr;
    circle = nullptr;
    highlight = nullptr;
    selection = nullptr;
    descFrame = nullptr;
    bg = nullptr;
    shopLayer = nullptr;
    planetName = controlCounter = fuelCounter = capacityCounter = crystallsCounter = nullptr;
    dragHelp = launchHelp = nullptr;
    shopAlert = nullptr;
    pilotsIcon = labBtn = nullptr;
    mapBtn = nullptr;
    shipRestY = 0;
    shipRestYKnown = false;
    needReloadStore = true;
    // No port size equals -1, so the first buildPorts really builds the grid.
    builtPortSize = -1;
    circleWanted = false;
    newestPort = nullptr;
    newestPortNumber = 0;
    touchId = -1;
    touchX = touchY = 0;
}

void Hangar::constructor() {
    MScene::constructor();
    needReloadStore = true;
    builtPortSize = -1;
}

// Looked up by name on each call, so no pointer is kept here. Gives null when the container or the
// child is missing, or when the child is not a Ship; callers have to check.
Ship* Hangar::ship() const {
    if (!shipContainer) return nullptr;
    return dynamic_cast<Ship*>(shipContainer->getChildrenByName("ship"));
}

// ---- showing and hiding

void Hangar::onShow() {
    // prepareHangar can reach saveScene, which settles any drag still set, so an old one is
    // forgotten before that.
    dragModule = nullptr;
    Resource::clear();
    if (GameplayScene::clearUnitLists) GameplayScene::clearUnitLists();
    Galaxy::recreateFriendsColors();
    // Must be cleared before modules are placed: zoneUnder finds nothing while it is set, and
    // attachModule would then send the whole ship to the store.
    DISABLE_DRAGGING = false;
    setButtonsEnabled(this, true);

    if (!isShop()) {
        currentHangar = this;
        // A new game closes the menu to show the hangar: the menu goes back under it, so that
        // back leads there (and the back key never asks to quit from the hangar).
        if (MStage::showStack.empty() && engine::Lib::hasScene("mainMenu"))
            MStage::showItSceneLater("mainMenu");
    } else {
        // The hangar saves the store under the same key when it hides, so the shop reads it afresh
        // on each show. In the other direction, the shop sets this flag on the hangar in onHide.
        needReloadStore = true;
    }
    currentScene = this;
    installHooks();
    Module::ship = nullptr;
    Module::dragTime = true;
    Gun::lockAll = true;

    // The store first: a stored ship's modules that cannot go onto a port join it.
    if (needReloadStore && defaultAcceptor) {
        defaultAcceptor->load(STORE_KEY, modulesLayer);
        if (modulesLayer)
            for (Module* m : defaultAcceptor->modules)
                modulesLayer->addChild(m);
    }
    needReloadStore = false;
    if (!isShop())
        prepareHangar();
    else
        ShopItem::resetShop(getUnlockedModules());

    refreshCounters();
    launchAfterShowEnd = false;
    showInProcess = false;

    Ship* s = ship();
    // The arrival wave is skipped when the current level is completed. Otherwise the links and
    // modules start invisible for it.
    if (!isShop() && s && needShowEffect &&
        !GameplayScene::levelIsCompleted(GameplayScene::currentLevelX, GameplayScene::currentLevelY)) {
        showInProcess = true;
        if (s->links)
            for (MDisplayObject* o : s->links->childrens)
                o->alpha = 0;
        for (Module* m : getShipModules())
            m->alpha = 0;
        // go postpones the launch while showInProcess is set and waits for showEnded. A wave that
        // could not be spawned will not report its end, so the flag is taken back.
        if (!ShipWave::spawnWave("eff_showWave")) showInProcess = false;
    }

    // Calls describe directly because descModule returns early when the described module is
    // already null, which would leave the trash text and the frame unset.
    describe(nullptr);
    if (defaultAcceptor) defaultAcceptor->realignAll();
    // Puts each module straight onto its target, so the screen opens with everything in place.
    for (Module* m : modulesOf(modulesLayer)) {
        m->x = m->toX;
        m->y = m->toY;
    }
    needShowEffect = false;

    // After a level (won, or left while the current level is won) the map opens once; closing it
    // comes back here without opening it again.
    if (!isShop() && st.mapAfterLevel) {
        st.mapAfterLevel = false;
        const int X = GameplayScene::currentLevelX, Y = GameplayScene::currentLevelY;
        if (GameplayScene::levelIsCompleted(X, Y)) {
            // From MAXLEVEL on, the win room opens in place of the map. If the library lacks the
            // chosen scene, the hangar simply stays.
            const std::string next =
                GameplayScene::xyToLevelNum(X, Y) >= GameplayScene::MAXLEVEL ? "winroom" : "mapScene";
            if (engine::Lib::hasScene(next)) MStage::showItSceneNow(next);
        }
    }
}

// Order matters here: the ports and the global positions must be ready before modules are
// attached, since attachModule finds a port by comparing global coordinates. The ship's modules
// come from the ship itself after a level, else stay on the ports, else come from the stored
// record, and a new game is set up when that record yields none.
void Hangar::prepareHangar() {
    const int L = GameplayScene::getCurrentLevelNum();
    Galaxy::generateName(GameplayScene::xyToSeed(GameplayScene::currentLevelX, GameplayScene::currentLevelY));
    setText(planetName, L > 0 ? Galaxy::name + " (" + std::to_string(L) + ")" : Galaxy::name);

    if (bg) bg->seedLayout(12);
    buildPorts();
    if (labBtn) {
        // The count starts at 3, so the first engineer gained makes the button appear.
        labBtn->visible = enginersCount > 3;
        labBtn->stop();
        labBtn->alpha = 1;
    }
    if (pilotsIcon && !pilotsIcon->isPlaying) pilotsIcon->visible = true;

    Ship* s = ship();
    if (shipContainer) {
        // The resting height is taken once, on the first show, and put back on later ones, because
        // the launch timeline may have moved the container.
        if (!shipRestYKnown) {
            shipRestY = shipContainer->y;
            shipRestYKnown = true;
        }
        shipContainer->stop();
        shipContainer->resetTimeLine();
        shipContainer->y = shipRestY;
    }
    if (s) {
        s->x = 0;
        s->y = 0;
        s->disableEngines();
    }
    recalcGlobalsRecursive();

    if (shopAlert) shopAlert->visible = ShopItem::alertNeed(getUnlockedModules());

    if (!s) return;
    const std::vector<Module*> inShip = s->modulesInPlay();
    // The stored record is read only if neither the ship nor the ports hold modules. After a visit
    // to the shop the ports are still filled, so both branches leave them as they are.
    if (inShip.empty() && getShipModules().empty()) {
        const std::vector<Module*> loaded = s->loadModules();
        for (Module* m : loaded) {
            // Stored positions are relative to the ship. With the ship at 240, a module stored at
            // 50 lands at 290 in scene coordinates, where zoneUnder can match it to a port.
            m->x += s->x_Global;
            m->y += s->y_Global;
            m->toX = m->x;
            m->toY = m->y;
            attachModule(m);
        }
        if (loaded.empty()) setUpNewGame();
    } else {
        // Back from a level: the ship's modules go back onto their ports.
        for (Module* m : inShip) {
            // Reverses the shift made in go. Position and target are moved separately because they
            // may differ when the level ends.
            m->x += s->x_Global;
            m->y += s->y_Global;
            m->toX += s->x_Global;
            m->toY += s->y_Global;
            m->alpha = 1;
            // Modules that came back are restored to full HP here, before their bars are redrawn.
            m->currentHP = m->HP;
            m->refreshBar();
            attachModule(m);
        }
    }
}

// Unlocks first, then fills the store, then places the ship. If creating a module throws, the
// remaining equipment is skipped, but whatever was placed is still saved and the scene goes on.
void Hangar::setUpNewGame() {
    for (const Pair& p : newGameUnlocks())
        unlockModule(p.first, p.second);
    Ship* s = ship();
    try {
        for (const Pair& p : newGameStore()) {
            Module* m = Module::getNew(p.first, p.second);
            if (modulesLayer) modulesLayer->addChild(m);
            if (defaultAcceptor) defaultAcceptor->accept(m, true);
        }
        if (defaultAcceptor) defaultAcceptor->realignAll();
        for (const StartModule& sm : newGameShip()) {
            Module* m = Module::getNew(sm.type, sm.level);
            if (portLayer) {
                // Uses the same cell formula as buildPorts, so the target falls on the right port:
                // cell (2, 1) gives +100 and +100 from the port layer's origin.
                m->x = m->toX = portLayer->x_Global + 50 * sm.x;
                m->y = m->toY = portLayer->y_Global + 150 - 50 * sm.y;
            }
            attachModule(m);
        }
    } catch (const std::exception& e) {
        engine::system::log(std::string("Hangar: the new-game equipment is incomplete: ") + e.what());
    }
    // The new game is in the store at once: its ship, its store and its unlocked list.
    if (s) s->save(getShipModules());
    saveScene();
    commit();
}

void Hangar::onHide() {
    // When dragging is disabled, go has already saved and moved the modules off the ports. Saving
    // again here would write an empty ship over the good record.
    if (!DISABLE_DRAGGING) {
        if (!isShop())
            if (Ship* s = ship()) s->save(getShipModules());
        saveScene();
    }
    if (boxAdded && st.shownBoxOpened) finishBox();
    if (isShop()) {
        if (currentHangar) currentHangar->needReloadStore = true;
        ShopItem::hideNewHelpAll();
    }
    MStage::cursorPointer = false;
    touchId = -1;
}

void Hangar::saveScene() {
    // A module in the hand was detached from its acceptor on pickup, so it is put down before the
    // store zone is written.
    if (dragModule) onMouseUp(0, 0);
    if (defaultAcceptor) defaultAcceptor->save(STORE_KEY);
    save();
}

// ---- the port grid

void Hangar::buildPorts() {
    if (!portLayer) {
        collectAcceptors();
        return;
    }
    // With an unchanged size the cells are kept and only the acceptor list is refreshed.
    if (portSize == builtPortSize) {
        collectAcceptors();
        return;
    }
    // The modules are remembered and detached before their ports are removed, so none keeps
    // pointing at a port that is gone. Their targets stay as they were and serve to find the new
    // port below.
    std::vector<Module*> onPorts = getShipModules();
    for (Module* m : onPorts)
        if (m->acceptor) m->acceptor->detach(m);
    while (!portLayer->childrens.empty())
        portLayer->childrens.back()->remove();
    newestPort = nullptr;
    newestPortNumber = 0;
    for (int x = -4; x <= 4; ++x) {
        for (int y = 0; y <= 4; ++y) {
            const int n = cellNumber(x, y);
            // Cells open in the order of their numbers: with a size of 13, cells 1 to 13 are open
            // and the rest locked. Raising the size by one opens exactly the next cell.
            const bool open = n <= portSize;
            MDisplayObject* cell = nullptr;
            try {
                cell = engine::Lib::loadObject(open ? "port_a" : "port_l");
            } catch (const engine::LibError& e) {
                // A cell whose library object is missing is logged and left as a gap; the rest of
                // the grid is still built.
                engine::system::log(std::string("Hangar: ") + e.what());
                continue;
            }
            cell->x = 50 * x;
            cell->y = 150 - 50 * y;
            portLayer->addChild(cell);
            // Remembers the open cell with the highest number; update shows and hides it together
            // with the pilots icon.
            if (open && n > newestPortNumber) {
                newestPortNumber = n;
                newestPort = cell;
            }
        }
    }
    builtPortSize = portSize;
    // zoneUnder compares global positions, so those of the new cells must be computed before
    // modules are matched to them.
    portLayer->recalcGlobalsRecursive();
    collectAcceptors();
    for (Module* m : onPorts) {
        // A module returns to the port at its old target if that port is open and free; otherwise
        // it goes to the store instead of being lost.
        Acceptor* zone = zoneUnder(m);
        if (zone && zone->isSingle && !zone->currentModule)
            zone->accept(m, true);
        else if (defaultAcceptor)
            defaultAcceptor->accept(m);
    }
}

// The scene's own zones are listed before the ports, and zoneUnder takes the first match, so a
// scene zone wins where the two overlap. Call it again after cells are added or removed, as the
// list holds plain pointers.
void Hangar::collectAcceptors() {
    aliveAcceptors.clear();
    for (MDisplayObject* o : childrens)
        if (auto* a = dynamic_cast<Acceptor*>(o)) aliveAcceptors.push_back(a);
    if (portLayer)
        for (MDisplayObject* o : portLayer->childrens)
            if (auto* a = dynamic_cast<Acceptor*>(o)) aliveAcceptors.push_back(a);
}

// ---- zones and the ship

Acceptor* Hangar::zoneUnder(Module* m) {
    if (DISABLE_DRAGGING || !m) return nullptr;
    for (Acceptor* a : aliveAcceptors) {
        // The rectangle is relative to the acceptor, and its edges count as inside: an acceptor at
        // 200 with rect.x -25 and width 50 covers 175 to 225. Testing toX and toY makes the result
        // independent of where the module is still moving.
        const double left = a->x_Global + a->rect.x, top = a->y_Global + a->rect.y;
        if (m->toX >= left && m->toX <= left + a->rect.width && m->toY >= top &&
            m->toY <= top + a->rect.height)
            return a;
    }
    return nullptr;
}

// The target must already be in scene coordinates and dragging must be enabled, or no zone is
// found and the module ends up in the store.
void Hangar::attachModule(Module* m) {
    if (modulesLayer) modulesLayer->addChild(m);
    Acceptor* zone = zoneUnder(m);
    // A stored ship may name a cell twice, a locked cell or one off the grid: such a module goes
    // to the store (as does one that would land in the trash).
    if (zone && (zone->isTrash() || (zone->isSingle && zone->currentModule && zone->currentModule != m)))
        zone = nullptr;
    if (zone)
        zone->accept(m, true);
    else if (defaultAcceptor)
        defaultAcceptor->accept(m);
}

std::vector<Module*> Hangar::getShipModules() {
    std::vector<Module*> out;
    for (Acceptor* a : aliveAcceptors)
        if (a->isSingle && a->currentModule && a->currentModule->acceptor == a)
            out.push_back(a->currentModule);
    return out;
}

// Judges a proposed list, not the current ship, and leaves the ship's totals computed for that
// proposal. Callers that refuse the list run refreshCounters afterwards to restore the real
// totals. With no ship, only an empty list is wrong.
bool Hangar::shipIsWrong(const std::vector<Module*>& list) {
    if (isShop()) return false;
    Ship* s = ship();
    if (!s) return list.empty();
    s->reclacStats(list);
    return s->TOTAL_CAPACITY <= 0 || s->TOTAL_CABINS <= 0 || s->TOTAL_FUEL <= 0;
}

// ---- dragging and dropping

Module* Hangar::moduleUnder(double x, double y) {
    if (DISABLE_DRAGGING) return nullptr;
    Module* best = nullptr;
    double bestD = std::numeric_limits<double>::infinity();
    for (Module* m : modulesOf(modulesLayer)) {
        // Modules still faded out, such as those hidden for the arrival wave, cannot be picked.
        if (m->alpha <= 0.9) continue;
        const double dx = m->x_Global - x, dy = m->y_Global - y;
        // Each axis must be less than 25 away, which matches a 50-unit cell. Among several
        // candidates the smallest squared distance wins: 10 across and 5 down gives 125. On a tie
        // the earlier child stays.
        if (std::abs(dx) >= 25 || std::abs(dy) >= 25) continue;
        const double d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = m;
        }
    }
    return best;
}

void Hangar::onMouseDown(double x, double y) {
    if (dragModule) return;
    Module* m = moduleUnder(x, y);
    dragModule = m;
    descModule(m);
    if (!m) return;
    Sounder::snd(21);
    // The origin is noted before detaching so that a refused drop can go back. Once detached, the
    // module no longer counts in getShipModules, so the counters show the ship without it.
    gettedFromAcceptor = m->acceptor;
    if (m->acceptor) m->acceptor->detach(m);
    refreshCounters();
    // Comes after refreshCounters because that call sorts the children of this layer.
    if (modulesLayer) modulesLayer->addChild(m);
    m->toX = x;
    m->toY = y;
}

void Hangar::onMouseMove(double x, double y) {
    if (dragModule) {
        dragModule->toX = x;
        dragModule->toY = y;
    } else {
        overedModule = moduleUnder(x, y);
    }
}

// Ignores its coordinates: the drop is judged by the module's own target, which onMouseMove sets
// and update may align to a zone. That is why saveScene and go can pass zeros.
void Hangar::onMouseUp(double, double) {
    Module* d = dragModule;
    if (!d) return;
    std::vector<Module*> list = getShipModules();
    Acceptor* zone = zoneUnder(d);
    Acceptor* from = gettedFromAcceptor;
    auto goBack = [&] {
        if (from)
            from->accept(d);
        else if (defaultAcceptor)
            defaultAcceptor->accept(d);
    };
    if (zone) {
        // held is the other module already occupying a port, the one to be swapped out.
        Module* held =
            zone->isSingle && zone->currentModule && zone->currentModule != d ? zone->currentModule : nullptr;
        if (zone->isSingle) {
            list.push_back(d);
            // The list must describe the ship after the drop. If the dragged module came from a
            // port, the held one moves to that port and stays aboard; if it came from the store,
            // the held one leaves. A ship of five thus stays at five either way.
            if (held && !(from && from->isSingle)) std::erase(list, held);
        }
        // The check also covers drops on the store or the trash: there the list simply lacks the
        // dragged module, so the last cabin, fuel tank or grabber cannot be taken off the ship.
        if (shipIsWrong(list)) {
            Sounder::snd(20);
            goBack();
        } else {
            if (zone->isSingle) Sounder::snd(19);
            if (held) {
                // The port is emptied before the dragged module enters it, and the held one takes
                // the place the other came from.
                zone->detach(held);
                if (from && from != zone)
                    from->accept(held);
                else if (defaultAcceptor)
                    defaultAcceptor->accept(held);
            }
            zone->accept(d);
        }
    } else if (shipIsWrong(list)) {
        Sounder::snd(20);
        goBack();
    } else if (defaultAcceptor) {
        // A drop outside all zones counts as a drop into the store.
        defaultAcceptor->accept(d);
    }
    endDrag();
}

// The refresh recomputes the totals from the ports, replacing those that shipIsWrong left for its
// trial list.
void Hangar::endDrag() {
    dragModule = nullptr;
    gettedFromAcceptor = nullptr;
    refreshCounters();
}

void Hangar::sellModule(Module* m) {
    Sounder::snd(18);
    // The refund is worked out while the module is still in place; it is removed only afterwards.
    setCrystals(getCrystals() + Acceptor::refund(*m));
    // The class-wide drag and hover pointers are cleared before the removal, so later steps do not
    // use a module that is gone. The last line does the same for the description and the
    // selection.
    if (dragModule == m) dragModule = nullptr;
    if (overedModule == m) overedModule = nullptr;
    m->remove();
    Coin::spawnAtPointer();
    refreshCounters();
    descModule(nullptr);
}

// ---- counters and descriptions

void Hangar::refreshCounters() {
    // The shop has no ship, so only its crystal count is updated. In the hangar, the links and
    // totals are rebuilt from the ports, so call this after any change of what they hold.
    if (!isShop()) {
        if (Ship* s = ship()) {
            const std::vector<Module*> list = getShipModules();
            s->rebuildLinks(list);
            s->reclacStats(list);
            setText(controlCounter, std::to_string(list.size()) + "/" + std::to_string(portSize));
            setText(fuelCounter, std::to_string(s->TOTAL_FUEL));
            setText(capacityCounter, std::to_string(s->TOTAL_CAPACITY));
        }
        if (modulesLayer) Ship::sortModulesByGunLen(modulesLayer->childrens);
    }
    setText(crystallsCounter, std::to_string(getCrystals()));
}

void Hangar::descModule(Module* m) {
    if (m != describedModule) describe(m);
}

void Hangar::describe(Module* m) {
    if (m) {
        circleWanted = m->range > 0;
        if (circle) {
            circle->alpha = 0;
            // The circle is drawn for a range of 125, so a range of 250 doubles its scale.
            circle->scale = m->range / 125.0;
            if (auto* pieces = circle->getChildrenAt(0) ? circle->getChildrenAt(0)->asContainer() : nullptr)
                for (MDisplayObject* o : pieces->childrens)
                    if (auto* sp = dynamic_cast<engine::MSprite*>(o))
                        sp->animation = m->damage > 0 ? 73 : (m->capacity > 0 ? 74 : 72);
        }
        if (descFrame) descFrame->show(m->getTitle(), m->getDescText());
        if (trashText) {
            const bool premium = m->isPremium();
            // A premium module hides the trash and its text while it is described;
            // describe(nullptr) brings them back.
            trashText->visible = !premium;
            if (trash) trash->visible = !premium;
            trashText->setText(withNumber(MLocale::g("TRASH2"), Acceptor::refund(*m)));
        }
    } else {
        if (trash) trash->visible = true;
        if (trashText) {
            trashText->visible = true;
            trashText->setText(MLocale::g("TRASH"));
        }
        if (descFrame) descFrame->hide();
    }
    describedModule = m;
    if (selection) selection->select(m);
}

// ---- the step

void Hangar::update() {
    ++time;
    followTouch();
    updateHints();
    if (pilotsIcon) {
        if (controlCounter) controlCounter->visible = pilotsIcon->visible;
        if (newestPort) newestPort->visible = pilotsIcon->visible;
    }
    // Looks for a waiting box once in 64 steps, at time 5, 69, 133 and so on, and not while
    // another box is on screen.
    if ((time & 63) == 5 && !isShop() && needCheckBoxes && !boxAdded) checkBoxes();
    updateCircle();
    if (highlight) {
        // The hovered module may have been removed or moved to another layer since the last
        // pointer move, so both are checked before its position is used.
        if (overedModule && !dragModule && !overedModule->isInFreeList() &&
            overedModule->parent == modulesLayer) {
            highlight->visible = true;
            highlight->x = overedModule->x_Global;
            highlight->y = overedModule->y_Global;
        } else {
            highlight->visible = false;
        }
    }
    MStage::cursorPointer = overedModule != nullptr || dragModule != nullptr;
    if (dragModule) {
        // Runs on each step, so a module held over a zone keeps being aligned to it, and the stage
        // does not scroll during the drag.
        if (Acceptor* zone = zoneUnder(dragModule)) zone->align(dragModule);
        MStage::scrollX = MStage::scrollY = 0;
    }
}

// A touch begun on no button drags as the pointer does: press, moves, release.
void Hangar::followTouch() {
    using engine::system::TouchPoint;
    // One touch is followed at a time. The step that adopts it only presses; later steps send a
    // move when the coordinates change.
    if (touchId < 0) {
        TouchPoint* t = TouchPoint::unownedTouch;
        if (!t || dragModule) return;
        touchId = t->ID;
        touchX = t->X;
        touchY = t->Y;
        onMouseDown(touchX, touchY);
        return;
    }
    TouchPoint* t = TouchPoint::getByID(touchId);
    // A finished touch can no longer be asked for its position, so the release uses the last one
    // seen.
    if (!t) {
        touchId = -1;
        onMouseUp(touchX, touchY);
        return;
    }
    if (t->X != touchX || t->Y != touchY) {
        touchX = t->X;
        touchY = t->Y;
        onMouseMove(touchX, touchY);
    }
}

void Hangar::updateHints() {
    const bool veteran =
        getCrystals() > 0 || GameplayScene::currentLevelX != 0 || GameplayScene::currentLevelY != 0;
    // The drag hint ends once the store is empty with nothing in the hand. Without the second
    // condition it would vanish as soon as the last module was lifted, before it was placed.
    if (dragHelp && ((defaultAcceptor && defaultAcceptor->modules.empty() && !dragModule) || veteran)) {
        dragHelp->remove();
        dragHelp = nullptr;
    }
    if (launchHelp) {
        if (veteran || DISABLE_DRAGGING) {
            launchHelp->remove();
            launchHelp = nullptr;
        } else {
            // The launch hint waits until the drag hint is gone, so the two are not shown
            // together.
            launchHelp->visible = dragHelp == nullptr;
        }
    }
}

void Hangar::updateCircle() {
    if (!circle) return;
    if (describedModule) {
        // Adding the speed places the circle one step ahead, so it keeps up with a moving module.
        circle->x = describedModule->x_Global + describedModule->xSpeed;
        circle->y = describedModule->y_Global + describedModule->ySpeed;
        if (circleWanted) {
            circle->visible = true;
            // Alpha settles at 0.5 from either side in steps of 0.025: from 0 it takes 20 steps.
            // The min and max keep it from overshooting.
            circle->alpha = circle->alpha < 0.5 ? std::min(0.5, circle->alpha + 0.025)
                                                : std::max(0.5, circle->alpha - 0.025);
        }
    } else if (circle->visible) {
        circle->alpha -= 0.025;
        if (circle->alpha <= 0) {
            circle->alpha = 0;
            circle->visible = false;
        }
    }
}

// ---- boxes

void Hangar::checkBoxes() {
    const std::vector<int> list = boxes();
    const int entry = list.empty() ? 0 : list.front();
    if (entry == 0) {
        // An empty list stops the polling until needCheckBoxes is set again.
        needCheckBoxes = false;
        return;
    }
    MDisplayObject* button = nullptr;
    try {
        button = addChildFromLib(boxButtonName(entry));
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("Hangar: ") + e.what());
        // Polling stops here too; otherwise the same missing button would be tried and logged
        // again every 64 steps.
        needCheckBoxes = false;
        return;
    }
    if (!button) return;
    // The entry stays in the list while its button is shown; only the record of the box on screen
    // is started anew.
    boxAdded = true;
    st.shownBox = entry;
    st.shownBoxOpened = false;
    st.shownBoxGranted = false;
    st.boxModule = nullptr;
    moduleFromBox = nullptr;
}

namespace {

// The module shown inside a box button: the child "m" of its child "m".
Module* boxContent(engine::MButton* b) {
    MDisplayObject* holder = b ? b->getChildrenByName("m") : nullptr;
    auto* c = holder ? holder->asContainer() : nullptr;
    return c ? dynamic_cast<Module*>(c->getChildrenByName("m")) : nullptr;
}

void playChildClips(engine::MDisplayObjectContainer* c) {
    if (!c) return;
    for (MDisplayObject* o : c->childrens) {
        if (auto* clip = dynamic_cast<engine::MMovieClip*>(o)) clip->play();
        playChildClips(o->asContainer());
    }
}

} // namespace

void Hangar::openBox() {
    engine::MButton* b = engine::MButton::clickedButton;
    // Once the reward is granted, a further click does nothing.
    if (!b || !boxAdded || st.shownBoxGranted) return;
    st.shownBoxOpened = true;
    b->disable();
    if (auto* clip = dynamic_cast<engine::MMovieClip*>(b->parent)) {
        clip->stop();
        clip->r = 0;
    }
    Module* content = boxContent(b);
    if (content) {
        // The entry of a module box is also the level of the module inside: entry 4 shows level 4.
        // Special boxes have negative entries, which are raised to 1.
        content->level = std::max(1, st.shownBox);
        // A failure here affects only the picture in the box; the reward is still granted below.
        try {
            content->updateView();
        } catch (const std::exception& e) {
            engine::system::log(std::string("Hangar: box content: ") + e.what());
        }
    }
    moduleFromBox = content;
    if (b->parent) {
        b->parent->recalcGlobals();
        GameplayScene::spawnStar(b->parent->x_Global, b->parent->y_Global, 7);
    }
    playChildClips(b);
    // The reward is granted at the click, not at the end of the animation, so leaving the screen
    // meanwhile does not lose it.
    grantShownBox();
}

// The button's own name is also the name of the library dialog it opens. Unlike openBox, this
// grants nothing itself: the reward follows from the dialog or from boxAnimEnded.
void Hangar::openCollectedItemBtn() {
    engine::MButton* b = engine::MButton::clickedButton;
    if (!b || !boxAdded) return;
    st.shownBoxOpened = true;
    b->disable();
    if (auto* clip = dynamic_cast<engine::MMovieClip*>(b->parent)) {
        clip->play();
        if (auto* above = dynamic_cast<engine::MMovieClip*>(clip->parent)) {
            above->stop();
            above->r = 0;
        }
    }
    moduleFromBox = nullptr;
    try {
        if (auto* dialog = dynamic_cast<engine::MDisplayObjectContainer*>(engine::Lib::loadObject(b->name)))
            MStage::makeItModal(dialog);
    } catch (const engine::LibError& e) {
        // No dialog: the reward is granted and the box ends here.
        engine::system::log(std::string("Hangar: ") + e.what());
        boxAnimEnded();
    }
}

void Hangar::boxAnimEnded() {
    if (!boxAdded) return;
    grantShownBox();
    if (Module* m = st.boxModule) {
        m->alpha = 1;
        // The picture in the box may already have been removed, so its position is used only while
        // it is alive; otherwise the module starts from where it stands.
        MDisplayObject* from = moduleFromBox && !moduleFromBox->isInFreeList() ? moduleFromBox : nullptr;
        if (from) {
            from->recalcGlobals();
            m->x = from->x_Global;
            m->y = from->y_Global;
        }
        // The speed throws the module out of the box, and the realignment then gives it its slot
        // in the store.
        m->xSpeed = -40;
        m->ySpeed = 20;
        if (currentHangar && currentHangar->defaultAcceptor) currentHangar->defaultAcceptor->realignAll();
    }
    finishBox();
}

// The common end of a box, reached from boxAnimEnded or when the hangar hides with an opened box.
// It grants first, in case the animation was cut short, and reveals the module before the record
// of the box is dropped.
void Hangar::finishBox() {
    if (!boxAdded) return;
    grantShownBox();
    if (Module* m = st.boxModule) m->alpha = 1;
    if (currentHangar)
        if (MDisplayObject* box = currentHangar->getChildrenByName("contBtn")) box->remove();
    forgetShownBox();
    save();
    commit();
    if (currentScene) currentScene->refreshCounters();
}

// ---- the launch

void Hangar::showEnded() {
    showInProcess = false;
    // A launch asked for during the wave is carried out now. Both flags are cleared first, because
    // go would only postpone itself again while showInProcess is set.
    if (launchAfterShowEnd && currentHangar) {
        launchAfterShowEnd = false;
        currentHangar->go();
    }
}

// Uses its own stack in place of recursion. A button with children is entered as well, so buttons
// nested inside it are switched too.
void Hangar::setButtonsEnabled(engine::MDisplayObjectContainer* root, bool enabled) {
    std::vector<engine::MDisplayObjectContainer*> stack{root};
    while (!stack.empty()) {
        engine::MDisplayObjectContainer* c = stack.back();
        stack.pop_back();
        for (MDisplayObject* o : c->childrens) {
            if (auto* b = dynamic_cast<engine::MButton*>(o)) {
                if (enabled)
                    b->enable();
                else
                    b->disable();
            }
            // A module's ability button belongs to the module, not to the screen.
            if (auto* cc = o->asContainer(); cc && !dynamic_cast<Module*>(o)) stack.push_back(cc);
        }
    }
}

void Hangar::go() {
    if (isShop() || DISABLE_DRAGGING) return;
    // A launch already playing is not started a second time.
    if (shipContainer && shipContainer->isPlaying) return;
    if (showInProcess) {
        // Too early to launch: the request is kept and showEnded calls go again.
        launchAfterShowEnd = true;
        return;
    }
    Ship* s = ship();
    const std::vector<Module*> list = getShipModules();
    // A ship without a cabin, a fuel tank or a grabber could never win or lose a level.
    if (!s || list.empty() || shipIsWrong(list)) {
        Sounder::snd(20);
        refreshCounters();
        return;
    }
    if (dragModule) onMouseUp(0, 0);
    GameplayScene::triesCounter += 1;
    Sounder::snd(42);
    // Saved while the modules are still on their ports in scene coordinates; the loop below
    // empties the ports and changes the positions.
    s->save(list);
    saveScene();
    for (Module* m : list) {
        if (m->acceptor) m->acceptor->detach(m);
        // Turns scene coordinates into ship coordinates, so the modules keep their places as
        // children of the ship: 290 with the ship at 240 becomes 50. prepareHangar adds the same
        // amounts back.
        m->toX -= s->x_Global;
        m->toY -= s->y_Global;
        m->x -= s->x_Global;
        m->y -= s->y_Global;
        if (s->modules) s->modules->addChild(m);
    }
    if (s->modules) Ship::sortModulesByGunLen(s->modules->childrens);
    // Set only after the save, because saveScene may still have to settle a drop and zoneUnder
    // finds no zone once this is on. From here on, onHide no longer saves either.
    DISABLE_DRAGGING = true;
    descModule(nullptr);
    overedModule = nullptr;
    setButtonsEnabled(this, false);
    s->enableEngines();
    if (shipContainer) {
        shipContainer->resetTimeLine();
        shipContainer->play();
    }
}

} // namespace gameObjects::scenes
