// The pilot's steps in the hangar and the shop (--autoplay), done with the pointer as a player
// would: from the main menu it plays on into the hangar; there it opens the boxes brought home
// (answering their dialogs), buys in the shop what makes the ship stronger (fuel tanks, a better
// grabber, a better shield, a gun stronger than its weakest one), drags the store's useful
// modules onto free ports or in place of weaker ones of their kind, sells in the trash the guns
// it will never fit, and launches the ship. A planet it failed twice sends it to the map for
// another open planet (harness/CampaignChoice.h). With no galaxy map in the game it picks the
// next planet itself after a win, as the map would.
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
#include "harness/CampaignChoice.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <algorithm>
#include <utility>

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
// Swaps of a store module for a weaker ship module tried in one hangar visit, and sales.
constexpr int MAX_SWAPS = 12;
constexpr int MAX_SALES = 40;
// Guns a ship keeps when a shield takes a gun's port.
constexpr int GUNS_KEPT = 3;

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
    int sales = 0;        // modules sold in this visit
    Drag drag;
    // The planet and its failures when the pilot last went to the map for another planet: the
    // map may choose the same one again, and then it is launched.
    int mapX = 0, mapY = 0, mapFailures = -1;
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
    if (m.type == Module::GRABBER) return 500 + m.level;
    return 0;
}

bool isShield(const Module& m) {
    return m.type == Module::SHIELD || m.type == Module::SHIELD2;
}

// Modules that take each other's place: tanks, grabbers, guns, cabins.
int kindOf(const Module& m) {
    if (m.isShooter) return 1;
    if (Module::isCabinType(m.type)) return 2;
    return 10 + m.type;
}

// The weakest gun on the ship (worth), or 0 with none.
int weakestGun(Hangar& h) {
    int weakest = 0;
    for (Module* m : h.getShipModules())
        if (m->isShooter && (weakest == 0 || worth(*m) < weakest)) weakest = worth(*m);
    return weakest;
}

// The best grabber level on board or in the store.
int grabberLevel(Hangar& h) {
    int level = 0;
    for (Module* m : h.getShipModules())
        if (m->type == Module::GRABBER) level = std::max(level, m->level);
    if (h.defaultAcceptor)
        for (Module* m : h.defaultAcceptor->modules)
            if (m->type == Module::GRABBER) level = std::max(level, m->level);
    return level;
}

// The best gun in the store (worth), or 0.
int bestStoredGun(Hangar& h) {
    int best = 0;
    if (h.defaultAcceptor)
        for (Module* m : h.defaultAcceptor->modules)
            if (m->isShooter) best = std::max(best, worth(*m));
    return best;
}

// The module on a port a better one from the store replaces: the weakest of its own kind when
// that is weaker (a better tank, grabber, gun or cabin), else the least wanted one on board when
// clearly weaker and not the grabber (the ship keeps collecting); or none.
Module* replacedBy(Hangar& h, const Module& better) {
    Module* same = nullptr;
    Module* weakest = nullptr;
    Module* weakestGun = nullptr;
    int guns = 0;
    for (Module* m : h.getShipModules()) {
        if (m->alpha <= 0.9 || !m->acceptor) continue;
        if (kindOf(*m) == kindOf(better) && (!same || worth(*m) < worth(*same))) same = m;
        if (!weakest || worth(*m) < worth(*weakest)) weakest = m;
        if (!m->isShooter) continue;
        ++guns;
        if (!weakestGun || worth(*m) < worth(*weakestGun)) weakestGun = m;
    }
    if (same && worth(*same) < worth(better)) return same;
    // A shield (it covers the tanks the first fights shoot off) takes the weakest gun's place
    // on a ship with guns to spare.
    if (!same && isShield(better) && guns >= GUNS_KEPT) return weakestGun;
    if (weakest && weakest->type != Module::GRABBER && worth(*weakest) + 50 < worth(better)) return weakest;
    return nullptr;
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

// What the ship has, for the shop's choices.
struct Fitted {
    int tanks = TANKS_WANTED;
    int lowestTank = 1 << 30; // the lowest tank level on board
    int grabber = 1 << 30;    // the best grabber level
    int weakestGun = 0, bestStoredGun = 0;
    int shield = 0; // the best shield level on board or in the store
};

Fitted fitted() {
    Fitted f;
    Hangar* h = Hangar::currentHangar;
    if (!h) return f;
    f.tanks = tanks(*h);
    for (Module* m : h->getShipModules())
        if (m->type == Module::FUEL) f.lowestTank = std::min(f.lowestTank, m->level);
    f.grabber = grabberLevel(*h);
    f.weakestGun = weakestGun(*h);
    f.bestStoredGun = bestStoredGun(*h);
    for (Module* m : h->getShipModules())
        if (isShield(*m)) f.shield = std::max(f.shield, m->level);
    if (h->defaultAcceptor)
        for (Module* m : h->defaultAcceptor->modules)
            if (isShield(*m)) f.shield = std::max(f.shield, m->level);
    return f;
}

// The entry the pilot would buy now, if any: fuel while short of tanks, then a better grabber,
// a tank better than the lowest on board, and (when rich) a gun stronger than any it has spare
// and than its weakest on board.
ShopItem* wanted(const Fitted& f, int boughtFuel) {
    ShopItem* fuel = nullptr;
    ShopItem* grabber = nullptr;
    ShopItem* weapon = nullptr;
    ShopItem* shield = nullptr;
    const int crystals = Hangar::getCrystals();
    for (ShopItem* e : ShopItem::all) {
        Module* m = e->module;
        if (!m || m->price > crystals) continue;
        if (m->type == Module::FUEL && (!fuel || m->level > fuel->module->level)) fuel = e;
        if (m->type == Module::GRABBER && m->level > f.grabber &&
            (!grabber || m->level > grabber->module->level))
            grabber = e;
        if (isShield(*m) && m->level > f.shield && m->price * RICH <= crystals &&
            (!shield || m->level > shield->module->level))
            shield = e;
        if (m->isShooter && m->price * RICH <= crystals &&
            worth(*m) > std::max(f.weakestGun, f.bestStoredGun) &&
            (!weapon || worth(*m) > worth(*weapon->module)))
            weapon = e;
    }
    if (fuel && f.tanks + boughtFuel < TANKS_WANTED) return fuel;
    if (grabber) return grabber;
    if (shield) return shield;
    if (fuel && boughtFuel == 0 && fuel->module->level > f.lowestTank) return fuel;
    return weapon;
}

// Whether the shop sells something the pilot would buy now (from the unlocked list and prices).
bool shopWorthVisiting(const Fitted& f) {
    const int crystals = Hangar::getCrystals();
    for (const Hangar::Pair& p : Hangar::getUnlockedModules()) {
        if (!Module::isKnownType(p.first)) continue;
        const int price = ShopItem::priceOf(p.first, p.second);
        if (price > crystals) continue;
        if (p.first == Module::FUEL && (f.tanks < TANKS_WANTED || p.second > f.lowestTank)) return true;
        if (p.first == Module::GRABBER && p.second > f.grabber) return true;
        if ((p.first == Module::SHIELD || p.first == Module::SHIELD2) && p.second > f.shield &&
            price * RICH <= crystals)
            return true;
        if (Module::viewPlan(p.first, p.second).shooter && price * RICH <= crystals) return true;
    }
    return false;
}

bool shopStep(Pilot& pilot, Hangar& shop, long long frame) {
    Visit& v = visit();
    if (frame - v.since < LOOK_AROUND / 2) return true;
    Fitted f = fitted();
    int boughtFuel = 0;
    if (shop.defaultAcceptor)
        for (Module* m : ShopItem::st.bought) {
            if (m->isInFreeList()) continue;
            if (m->type == Module::FUEL) ++boughtFuel;
            if (m->type == Module::GRABBER) f.grabber = std::max(f.grabber, m->level);
            if (m->isShooter) f.bestStoredGun = std::max(f.bestStoredGun, worth(*m));
            if (isShield(*m)) f.shield = std::max(f.shield, m->level);
        }
    ShopItem* e = wanted(f, boughtFuel);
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
    std::vector<Module*> stored;
    for (Module* m : h.defaultAcceptor->modules)
        if (worth(*m) > 0 && m->alpha > 0.9) stored.push_back(m);
    if (stored.empty()) return false;
    // A better grabber first (it collects the crystals that buy the rest), then by worth.
    std::stable_sort(stored.begin(), stored.end(), [](const Module* a, const Module* b) {
        return std::make_pair(a->type == Module::GRABBER, worth(*a)) >
               std::make_pair(b->type == Module::GRABBER, worth(*b));
    });
    if (Acceptor* port = freePort(h)) {
        Module* best = stored.front();
        for (Module* m : stored)
            if (m->type != Module::GRABBER) {
                best = m;
                break;
            }
        visit().drag = {1, best->x_Global, best->y_Global, port->x_Global, port->y_Global};
        return true;
    }
    // No free port: a better module takes the place of a weaker one (the port's module goes to
    // the store; the hangar refuses a ship left without cabin, fuel or grabber).
    if (visit().swaps >= MAX_SWAPS) return false;
    for (Module* best : stored) {
        Module* weaker = replacedBy(h, *best);
        if (!weaker) continue;
        ++visit().swaps;
        visit().drag = {1, best->x_Global, best->y_Global, weaker->acceptor->x_Global,
                        weaker->acceptor->y_Global};
        return true;
    }
    return false;
}

// With every port taken: a stored gun no stronger than the weakest on board is never fitted,
// so it goes to the trash for half its price (crystals for tanks and grabbers).
bool sellStep(Hangar& h) {
    if (!h.defaultAcceptor || !h.trash || freePort(h) || visit().sales >= MAX_SALES) return false;
    const int weakest = weakestGun(h);
    if (weakest == 0) return false;
    for (Module* m : h.defaultAcceptor->modules) {
        if (!m->isShooter || m->isPremium() || m->alpha <= 0.9 || worth(*m) > weakest) continue;
        ++visit().sales;
        visit().drag = {1, m->x_Global, m->y_Global, h.trash->x_Global, h.trash->y_Global};
        return true;
    }
    return false;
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
        v.sales = 0;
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
    if (sellStep(*h)) return true;
    if (!v.shopped && engine::Lib::hasScene("shop") && shopWorthVisiting(fitted())) {
        v.shopped = true;
        MStage::showItSceneNow("shop");
        return true;
    }
    if (equipStep(*h)) return true;
    const int X = GameplayScene::currentLevelX, Y = GameplayScene::currentLevelY;
    if (!GameplayScene::levelIsCompleted(X, Y) && engine::Lib::hasScene("mapScene")) {
        // Failed here twice (and not yet sent to the map for it): the map chooses again.
        const int failures = failuresAt(pilot.report(), X, Y);
        engine::MButton* map = findButton(h, "mapBtn");
        if (failures >= HOPELESS_FAILURES && map && map->visible &&
            !(v.mapX == X && v.mapY == Y && v.mapFailures == failures)) {
            if (frame - v.lastClick >= 60 && map->enabled) {
                v.mapX = X;
                v.mapY = Y;
                v.mapFailures = failures;
            }
            clickOnce(pilot, map, frame);
            return true;
        }
    }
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
