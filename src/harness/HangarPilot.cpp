// The pilot's steps in the hangar and the shop (--autoplay), done with the pointer as a player
// would: from the main menu it plays on into the hangar; there it opens the boxes brought home
// (answering their dialogs), buys fuel tanks (and, when rich, a weapon) in the shop, drags the
// store's useful modules onto free ports, and launches the ship. With no galaxy map in the game
// it picks the next planet itself after a win, as the map would.
#include "Player.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/achievements/MScrollLayer.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Module.h"
#include "gameObjects/ShopItem.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <algorithm>

namespace harness {

namespace {

using engine::MStage;
using gameObjects::Acceptor;
using gameObjects::Module;
using gameObjects::ShopItem;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;

// Steps the pilot waits in a screen before it acts, as a player looks around first.
constexpr int LOOK_AROUND = 90;
// Fuel tanks the pilot wants on the ship; a weapon is bought once the crystals are this many times
// its price.
constexpr int TANKS_WANTED = 4;
constexpr int RICH = 2;
// Swaps of a store module for a weaker ship module tried in one hangar visit.
constexpr int MAX_SWAPS = 12;

struct Drag {
    int stage = 0; // 0 none, then the frames of press, move, release
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
};

struct Visit {
    long long lastFrame = -10;
    long long since = 0;
    long long lastClick = -1000;
    bool menuLeft = false;
    bool shopped = false; // this hangar visit went to the shop already
    int swaps = 0;        // swaps tried in this visit (a refused drop is not tried forever)
    Drag drag;
};

Visit& visit() {
    static Visit v;
    return v;
}

engine::MButton* findButton(engine::MDisplayObject* o, const std::string& name = "") {
    if (!o) return nullptr;
    if (auto* b = dynamic_cast<engine::MButton*>(o); b && (name.empty() || b->name == name)) return b;
    if (engine::MDisplayObjectContainer* c = o->asContainer())
        for (engine::MDisplayObject* child : c->childrens)
            if (engine::MButton* b = findButton(child, name)) return b;
    return nullptr;
}

bool clickOnce(Pilot& pilot, engine::MButton* b, long long frame) {
    if (!b || !b->enabled) return false;
    if (frame - visit().lastClick < 60) return true;
    visit().lastClick = frame;
    pilot.harness().click(b->x_Global, b->y_Global);
    return true;
}

// Carries on a drag: press, move halfway, move onto the target, release.
bool dragging(Pilot& pilot) {
    Drag& d = visit().drag;
    Harness& h = pilot.harness();
    switch (d.stage) {
    case 0:
        return false;
    case 1:
        h.down(d.fromX, d.fromY);
        break;
    case 2:
        h.move((d.fromX + d.toX) / 2, (d.fromY + d.toY) / 2);
        break;
    case 3:
        h.move(d.toX, d.toY);
        break;
    case 6:
        h.up(d.toX, d.toY);
        break;
    case 30:
        d.stage = 0;
        return true;
    default:
        break;
    }
    ++d.stage;
    return true;
}

// How much the pilot wants a module on its ship (0: not at all). Fuel first: the climb to the
// base is what a level is won by (a planet's shaft outgrows one tank from level 1 on), then the
// speed cabin (more climb for the same fuel), then the guns.
int worth(const Module& m) {
    if (m.type == Module::FUEL) return 1500 + m.level;
    if (m.type == Module::CABIN_3) return 1400 + m.level;
    if (m.isShooter) return 1000 + m.damage * 10 + m.level;
    if (m.type == Module::SHIELD || m.type == Module::SHIELD2) return 800 + m.level;
    if (m.type == Module::CABIN_1 || m.type == Module::CABIN_2) return 700 + m.level;
    if (m.type == Module::CABIN) return 650 + m.level;
    if (m.isButtoned) return 600;
    if (m.type == Module::GRABBER) return 500;
    return 0;
}

// The least wanted module on a port: what a better one from the store replaces.
Module* weakestOnShip(Hangar& h) {
    Module* weakest = nullptr;
    for (Module* m : h.getShipModules())
        if (m->alpha > 0.9 && (!weakest || worth(*m) < worth(*weakest))) weakest = m;
    return weakest;
}

int tanks(Hangar& h) {
    int n = 0;
    for (Module* m : h.getShipModules())
        if (m->type == Module::FUEL) ++n;
    if (h.defaultAcceptor)
        for (Module* m : h.defaultAcceptor->modules)
            if (m->type == Module::FUEL) ++n;
    return n;
}

// The entry the pilot would buy now, if any.
ShopItem* wanted(int fuelOnBoard) {
    ShopItem* fuel = nullptr;
    ShopItem* weapon = nullptr;
    const int crystals = Hangar::getCrystals();
    for (ShopItem* e : ShopItem::all) {
        Module* m = e->module;
        if (!m || m->price > crystals) continue;
        if (m->type == Module::FUEL && (!fuel || m->level > fuel->module->level)) fuel = e;
        if (m->isShooter && m->price * RICH <= crystals && (!weapon || m->price > weapon->module->price))
            weapon = e;
    }
    if (fuel && fuelOnBoard < TANKS_WANTED) return fuel;
    return weapon;
}

// Whether the shop sells something the pilot would buy now (from the unlocked list and prices).
bool shopWorthVisiting(int fuelOnBoard) {
    const int crystals = Hangar::getCrystals();
    for (const Hangar::Pair& p : Hangar::getUnlockedModules()) {
        if (!Module::isKnownType(p.first)) continue;
        const int price = ShopItem::priceOf(p.first, p.second);
        if (p.first == Module::FUEL && fuelOnBoard < TANKS_WANTED && price <= crystals) return true;
        if (Module::viewPlan(p.first, p.second).shooter && price * RICH <= crystals) return true;
    }
    return false;
}

bool shopStep(Pilot& pilot, Hangar& shop, long long frame) {
    Visit& v = visit();
    if (frame - v.since < LOOK_AROUND / 2) return true;
    const int fuelOnBoard = Hangar::currentHangar ? tanks(*Hangar::currentHangar) : TANKS_WANTED;
    int boughtFuel = 0;
    if (shop.defaultAcceptor)
        for (Module* m : ShopItem::st.bought)
            if (!m->isInFreeList() && m->type == Module::FUEL) ++boughtFuel;
    ShopItem* e = wanted(fuelOnBoard + boughtFuel);
    if (!e || !e->buyButton) {
        if (engine::MButton* back = findButton(&shop, "backBtn")) clickOnce(pilot, back, frame);
        return true;
    }
    // An entry off the shelf's window is scrolled into view first, as a player drags the shelf.
    const double y = e->buyButton->y_Global;
    if (y < 60 || y > 470) {
        if (shop.shopLayer && !shop.shopLayer->scrolling) shop.shopLayer->scrollTo(e);
        return true;
    }
    clickOnce(pilot, e->buyButton, frame);
    return true;
}

// A free open port next to the ship's modules, the centre first; or none.
Acceptor* freePort(Hangar& h) {
    Acceptor* best = nullptr;
    int bestNumber = 1 << 30;
    for (Acceptor* a : Hangar::aliveAcceptors) {
        if (!a->isSingle || (a->currentModule && a->currentModule->acceptor == a)) continue;
        const int x = static_cast<int>((a->x_Global - h.portLayer->x_Global) / 50);
        const int y = static_cast<int>((150 - (a->y_Global - h.portLayer->y_Global)) / 50);
        const int n = Hangar::cellNumber(x, y);
        if (n > 0 && n < bestNumber) {
            bestNumber = n;
            best = a;
        }
    }
    return best;
}

bool equipStep(Hangar& h) {
    if (!h.defaultAcceptor || !h.portLayer) return false;
    Module* best = nullptr;
    for (Module* m : h.defaultAcceptor->modules)
        if (worth(*m) > 0 && m->alpha > 0.9 && (!best || worth(*m) > worth(*best))) best = m;
    if (!best) return false;
    if (Acceptor* port = freePort(h)) {
        visit().drag = {1, best->x_Global, best->y_Global, port->x_Global, port->y_Global};
        return true;
    }
    // No free port: a clearly better module takes the place of the weakest (the port's module
    // goes to the store; the hangar refuses a ship left without cabin, fuel or grabber).
    Module* weakest = weakestOnShip(h);
    if (!weakest || worth(*best) <= worth(*weakest) + 50 || !weakest->acceptor) return false;
    if (visit().swaps >= MAX_SWAPS) return false;
    ++visit().swaps;
    visit().drag = {1, best->x_Global, best->y_Global, weakest->acceptor->x_Global,
                    weakest->acceptor->y_Global};
    return true;
}

bool hangarStep(Pilot& pilot, engine::MScene& scene) {
    const Options& o = pilot.harness().options();
    if (!o.autoplay) return false;
    const long long frame = pilot.harness().frame();
    Visit& v = visit();
    if (frame < v.lastFrame) v = {}; // a new run
    if (scene.nameInLib == "mainMenu") {
        // A run that starts in a level plays on from the menu by itself.
        if (o.startLevel || v.menuLeft || MStage::modalDialog || !engine::Lib::hasScene("hangar"))
            return false;
        v.menuLeft = true;
        pilot.harness().call("gameObjects.scenes.GameplayScene\xe2\x90\x9e"
                             "continueGame");
        return true;
    }
    auto* h = dynamic_cast<Hangar*>(&scene);
    if (!h) return false;
    if (frame != v.lastFrame + 1) {
        v.since = frame;
        v.drag = {};
        v.swaps = 0;
    }
    v.lastFrame = frame;
    if (MStage::modalDialog) {
        // A box's dialog (or a notice): its OK.
        if (!MStage::modalHidding) clickOnce(pilot, findButton(MStage::modalDialog, "okBtn"), frame);
        return true;
    }
    if (h->isShop()) return shopStep(pilot, *h, frame);
    if (dragging(pilot)) return true;
    if (Hangar::DISABLE_DRAGGING || Hangar::showInProcess || frame - v.since < LOOK_AROUND) return true;
    if (Hangar::boxAdded) {
        clickOnce(pilot, findButton(h->getChildrenByName("contBtn")), frame);
        return true;
    }
    if (!v.shopped && engine::Lib::hasScene("shop") && shopWorthVisiting(tanks(*h))) {
        v.shopped = true;
        MStage::showItSceneNow("shop");
        return true;
    }
    if (equipStep(*h)) return true;
    const int X = GameplayScene::currentLevelX, Y = GameplayScene::currentLevelY;
    if (GameplayScene::levelIsCompleted(X, Y)) {
        if (engine::Lib::hasScene("mapScene")) return false; // the map's own step chooses
        if (GameplayScene::xyToLevelNum(X, Y) >= GameplayScene::MAXLEVEL) return false;
        GameplayScene::currentLevelX = std::min(GameplayScene::MAXLEVEL, X + 1);
        GameplayScene::currentLevelY = 0;
        Hangar::save();
    }
    if (engine::MButton* launch = findButton(h, "launchBtn"))
        clickOnce(pilot, launch, frame);
    else
        h->go();
    v.shopped = false;
    return true;
}

const bool registered = [] {
    Pilot::addSceneStep(hangarStep);
    return true;
}();

} // namespace

} // namespace harness
