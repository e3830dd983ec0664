// The player's ship.
//
// Sections:
//   ---- stats
//   ---- links, engines and wings
//   ---- the ship record
//   ---- draw order
//   ---- flight
#include "gameObjects/Ship.h"

#include "Node.h"
#include "engine/Lib.h"
#include "engine/MSprite.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/ShipWave.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Only the forms without arguments of rebuildLinks and reclacStats can be reached by name; both
// are overloaded, so a cast must pick the address.
VELLORUM_REFLECT(
    gameObjects::Ship, "gameObjects.Ship", engine::MDisplayObjectContainer,
    V_SLOT(guns) V_SLOT(links) V_SLOT(modules) V_FIELD(width) V_FIELD(height) V_FIELD(xSpeed) V_FIELD(ySpeed)
        V_FIELD(rSpeed) V_FIELD(cabin) V_FIELD(TOTAL_FUEL) V_FIELD(TOTAL_CABINS) V_FIELD(TOTAL_CAPACITY)
            V_FIELD(currentFuel) V_FIELD(fuelAlertShowed) V_FIELD(SPEED) V_FIELD(IMPROVE_FIRERATE) V_FIELD(
                IMPROVE_SHIELD) V_FIELD(fuelIsGo) V_METHOD(load) V_METHOD(normalize) V_METHOD(enableEngines)
                V_METHOD(disableEngines) V_METHOD(disposeModules) V_METHOD(disposeLinks) V_METHOD(reset)
                    V_METHOD(startEffect) V_METHOD(prepareForLevel)
                        .method("rebuildLinks",
                                static_cast<void (gameObjects::Ship::*)()>(&gameObjects::Ship::rebuildLinks))
                        .method("reclacStats",
                                static_cast<void (gameObjects::Ship::*)()>(&gameObjects::Ship::reclacStats)))

namespace gameObjects {

using scenes::GameplayScene;

using engine::Lib;
using engine::MDisplayObject;
using engine::MSprite;

namespace {
// Null comes back both when the library throws (logged) and when the object is not an MSprite (no
// log line), so callers test the result and do without the picture.
MSprite* loadSprite(const std::string& name) {
    try {
        return dynamic_cast<MSprite*>(Lib::loadObject(name));
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("Ship: ") + e.what());
        return nullptr;
    }
}

// A sprite this ship put somewhere, if it is still there (and not recycled meanwhile).
bool stillHeldBy(MSprite* s, MDisplayObject* holder) {
    return s && !s->isInFreeList() && s->parent == holder;
}
} // namespace

// Blanks the instance only: the lists are emptied without removing any picture, which is
// disposeLinks' work, and the shared SPEED, fuelIsGo and IMPROVE_ counters are not touched.
void Ship::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    guns = links = modules = nullptr;
    width = height = 0;
    xSpeed = ySpeed = rSpeed = 0;
    cabin = nullptr;
    TOTAL_FUEL = TOTAL_CABINS = TOTAL_CAPACITY = 0;
    currentFuel = 0;
    fuelAlertShowed = false;
    onModuleLinks.clear();
    engines.clear();
    wings_.clear();
    engineSprites_.clear();
    lastPlan = {};
}

// Each shared pointer is cleared only while it still names this ship, so destroying an old ship
// cannot wipe the one that replaced it.
void Ship::destructor() {
    if (Module::ship == this) Module::ship = nullptr;
    if (GameplayScene::ship == this) GameplayScene::ship = nullptr;
}

// The sort must precede normalize, which walks the modules in that order when it moves turrets to
// `guns`, and reclacStats must precede it too, since normalize fills the tank from TOTAL_FUEL.
void Ship::prepareForLevel() {
    load();
    for (Module* m : modulesInPlay())
        m->init(false);
    if (modules) sortModulesByGunLen(modules->childrens);
    ySpeed = -2;
    reclacStats();
    normalize();
}

// The wave becomes a child of a module because ShipWave measures its reach from its parent. A
// library error is logged and costs only the effect.
void Ship::startEffect(const std::string& name) {
    // From the cabin, or from the first module left when the cabin was torn off.
    Module* from = cabin && !cabin->isInFreeList() && cabin->parent == modules ? cabin : nullptr;
    if (!from) {
        const std::vector<Module*> list = modulesInPlay();
        if (list.empty()) return;
        from = list.front();
    }
    try {
        auto* wave = dynamic_cast<ShipWave*>(Lib::loadObject(name));
        if (!wave) return;
        from->addChild(wave);
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("Ship: ") + e.what());
    }
}

std::vector<Module*> Ship::modulesInPlay() const {
    std::vector<Module*> out;
    modulesInPlay(out);
    return out;
}

void Ship::modulesInPlay(std::vector<Module*>& out) const {
    out.clear();
    if (!modules) return;
    for (MDisplayObject* c : modules->childrens)
        if (auto* m = dynamic_cast<Module*>(c)) out.push_back(m);
}

// ---- stats ----------------------------------------------------------------------------------

void Ship::reclacStats() {
    // Called at every module's death in play: the list's storage is kept from call to call.
    modulesInPlay(statsList_);
    reclacStats(statsList_);
    // clear keeps the capacity but drops the pointers, so the member holds no modules between
    // calls.
    statsList_.clear();
}

// Counts from zero each time, so a loss needs no subtracting. SPEED and the IMPROVE_ counters are
// shared by all ships: the last call wins. currentFuel is left alone; normalize sets it.
void Ship::reclacStats(const std::vector<Module*>& list) {
    IMPROVE_FIRERATE = 0;
    IMPROVE_SHIELD = 0;
    SPEED = 0.015;
    TOTAL_FUEL = TOTAL_CABINS = TOTAL_CAPACITY = 0;
    for (const Module* m : list) {
        if (m->currentHP <= 0) continue;
        if (m->type == Module::CABIN_1) IMPROVE_FIRERATE += 1;
        if (m->type == Module::CABIN_2) IMPROVE_SHIELD += 1;
        // The bonus multiplies: two living CABIN_3 give 0.015 x 1.3 x 1.3 = 0.02535.
        if (m->type == Module::CABIN_3) SPEED *= 1.3;
        TOTAL_CAPACITY += m->capacity;
        TOTAL_FUEL += m->fuel;
        TOTAL_CABINS += m->controll;
    }
}

// ---- links, engines and wings -----------------------------------------------------------------

Ship::LinkPlan Ship::planLinks(const std::vector<Module*>& list, double originX, double originY) {
    // Works in passes over the shared Node grid: place, root, join, fill corners, then read off
    // pictures, engines and wings. Later passes read flags set by earlier ones, so the order is
    // fixed, and each call overwrites the grid.
    LinkPlan plan;
    Node::init(Node::W, Node::H);
    std::vector<Node*> nodeOf(list.size(), nullptr);
    for (size_t i = 0; i < list.size(); ++i) {
        const Module* m = list[i];
        // The 25 is half a cell, so a module goes to the cell whose centre is nearest: offset 200
        // gives 225 / 50 = 4.5, column 4, and 230 gives 5.1, column 5. trunc rounds toward zero,
        // so offsets down to just above -75 still land in column 0.
        const double col = std::trunc((m->toX - originX + 25) / 50);
        const double row = std::trunc((m->toY - originY + 25) / 50);
        if (col < 0 || row < 0 || col >= Node::W || row >= Node::H) continue; // no node
        Node* n = Node::getNode(static_cast<int>(col), static_cast<int>(row));
        // When two modules fall into one cell the later one owns the node, and both entries of
        // nodeOf point to it.
        n->module = list[i];
        nodeOf[i] = n;
    }
    Node* root = nullptr;
    std::vector<Node*> pending;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!nodeOf[i]) continue;
        // Only the first cabin in list order becomes the root; further cabins are joined like
        // plain modules.
        if (!root && Module::isCabinType(list[i]->type)) {
            root = nodeOf[i];
            plan.cabin = static_cast<int>(i);
            root->linked = true;
        } else {
            pending.push_back(nodeOf[i]);
        }
    }
    if (!root) return plan;

    // Grow the structure from the cabin until every module is joined or out of reach.
    const int cx = static_cast<int>(root->X), cy = static_cast<int>(root->Y);
    // Each round searches from the root again and links only the nearest node left, since that
    // link may bring others into reach. At least one node leaves pending per round, so the loop
    // ends even if linkToClosest joins nothing.
    while (!pending.empty()) {
        Node::unflagAll();
        root->findLinked();
        std::erase_if(pending, [](Node* n) { return n->linked; });
        if (pending.empty()) break;
        for (Node* n : pending)
            n->distance = std::abs(static_cast<int>(n->X) - cx) + std::abs(static_cast<int>(n->Y) - cy);
        std::stable_sort(pending.begin(), pending.end(),
                         [](const Node* a, const Node* b) { return a->distance < b->distance; });
        Node* next = pending.front();
        pending.erase(pending.begin());
        next->linkToClosest();
    }

    auto holds = [](const Node* n) { return n && n->module; };
    // Corner fill: an empty cell above a module between a module and nothing carries a link.
    for (Node* n : Node::all) {
        if (!holds(n->down)) continue;
        if ((holds(n->left) && !holds(n->right)) || (holds(n->right) && !holds(n->left))) n->linked = true;
    }

    for (Node* n : Node::all) {
        if (!n->linked) continue;
        plan.linkedCells.emplace_back(static_cast<int>(n->X), static_cast<int>(n->Y));
        if (n->module) continue;
        const int code = n->neibCode();
        // Codes 4 and 8 get no picture, which leaves frames 1 (4 - 3) and 5 (8 - 3) free for the
        // special cases below; otherwise code 12 takes frame 9 and code 9 takes frame 6.
        if (code <= 2 || code == 4 || code == 8) continue;
        int frame = code - 3;
        if (code == 9 && holds(n->right) && holds(n->down)) frame = 5;
        if (code == 12 && holds(n->left) && holds(n->down)) frame = 1;
        plan.sprites.push_back({static_cast<int>(n->X), static_cast<int>(n->Y), code, frame});
    }

    auto indexOf = [&](const Module* m) {
        return static_cast<int>(std::find(list.begin(), list.end(), m) - list.begin());
    };
    // Engines under the bottom of each column of the structure, ordered by where they go.
    std::vector<int> bottoms;
    for (Node* n : Node::all)
        if (n->module && !(n->down && n->down->linked)) bottoms.push_back(indexOf(n->module));
    std::stable_sort(bottoms.begin(), bottoms.end(),
                     [&](int a, int b) { return list[a]->toX < list[b]->toX; });
    // With bottoms at toX 0, 50 and 100 the engines go to 100 and then 0; the middle one gets
    // none.
    if (bottoms.size() == 1)
        plan.engines = {bottoms.front()};
    else if (bottoms.size() > 1)
        plan.engines = {bottoms.back(), bottoms.front()};

    // Wings: the leftmost and the rightmost outer module, the bottom-most among equals.
    int bestLeft = std::numeric_limits<int>::min(), bestRight = std::numeric_limits<int>::min();
    for (Node* n : Node::all) {
        if (!n->module) continue;
        const int col = static_cast<int>(n->X), row = static_cast<int>(n->Y);
        if (!(n->right && n->right->linked)) {
            // Column outweighs row: column 5, row 3 scores 5003 and beats column 4, row 4 at 4004.
            // On the left the column counts negative, so column 3, row 2 (-2998) beats column 4,
            // row 4 (-3996). One module can win both sides.
            n->distance = col * 1000 + row;
            if (n->distance > bestRight) {
                bestRight = n->distance;
                plan.rightWing = indexOf(n->module);
            }
        }
        if (!(n->left && n->left->linked)) {
            n->distanceL = -1000 * col + row;
            if (n->distanceL > bestLeft) {
                bestLeft = n->distanceL;
                plan.leftWing = indexOf(n->module);
            }
        }
    }
    return plan;
}

void Ship::rebuildLinks() {
    const std::vector<Module*> list = modulesInPlay();
    // The old pictures must go first, because buildLinkSprites appends to wings_, engines and
    // engineSprites_ without clearing them.
    disposeLinks();
    lastPlan = planLinks(list, 0, 0);
    buildLinkSprites(list, lastPlan);
}

void Ship::rebuildLinks(const std::vector<Module*>& list) {
    disposeLinks();
    lastPlan = planLinks(list, x_Global, y_Global);
    buildLinkSprites(list, lastPlan);
}

// list must be the one the plan was made from, since the plan holds positions in it. Without a
// cabin no link, engine or wing is made.
void Ship::buildLinkSprites(const std::vector<Module*>& list, const LinkPlan& plan) {
    cabin = plan.cabin >= 0 ? list[static_cast<size_t>(plan.cabin)] : nullptr;
    if (!cabin) return;
    if (links)
        for (const LinkPlan::Sprite& s : plan.sprites)
            if (MSprite* link = loadSprite("shipLink")) {
                link->frame = s.frame;
                link->x = s.column * 50;
                link->y = s.row * 50;
                links->addChild(link);
            }
    for (int i : plan.engines) {
        Module* m = list[static_cast<size_t>(i)];
        MSprite* e = loadSprite("engine");
        if (!e) continue;
        e->x = e->y = 0;
        e->r = 0;
        m->addChildAt(e, 0);
        engineSprites_.emplace_back(e, m);
        if (auto* flame = dynamic_cast<MSprite*>(e->getChildrenByName("f"))) engines.push_back(flame);
    }
    auto wing = [&](int i, double s) {
        if (i < 0) return;
        Module* m = list[static_cast<size_t>(i)];
        MSprite* w = loadSprite("shipLink");
        if (!w) return;
        w->frame = 13;
        w->x = 0;
        // s is -1 for the left wing and 1 for the right: the left one sits at y -35 and is
        // flipped, the right one at y 35.
        w->y = 35 * s;
        w->scaleY = s;
        m->addChild(w);
        wings_.emplace_back(w, m);
        onModuleLinks.push_back(w);
    };
    wing(plan.leftWing, -1);
    wing(plan.rightWing, 1);
}

// Wings and engines hang on modules that may have been removed since, so each goes only if its
// module still holds it. The links layer is emptied whole; that loop relies on remove() taking the
// child out of childrens.
void Ship::disposeLinks() {
    for (auto& [w, m] : wings_)
        if (stillHeldBy(w, m)) w->remove();
    wings_.clear();
    onModuleLinks.clear();
    if (links)
        while (!links->childrens.empty())
            links->childrens.back()->remove();
    for (auto& [e, m] : engineSprites_)
        if (stillHeldBy(e, m)) e->remove();
    engineSprites_.clear();
    engines.clear();
}

// Leaves the modules in play, the stats and the speeds as they are.
void Ship::reset() {
    disposeLinks();
    engines.clear();
    cabin = nullptr;
}

// ---- the ship record ------------------------------------------------------------------------

std::string Ship::record(const std::vector<Module*>& list, double shipX, double shipY) {
    std::string out;
    for (const Module* m : list) {
        if (!out.empty()) out += "#";
        out += m->save(shipX, shipY);
    }
    return out;
}

void Ship::save(const std::vector<Module*>& list) {
    engine::system::Settings::write(RECORD_KEY, record(list, x_Global, y_Global));
}

std::vector<Module*> Ship::modulesOfRecord(const std::string& text) {
    const std::vector<std::string> pieces = Module::splitRecord(text, '#');
    // Built from the last record to the first, handed back in record order.
    std::vector<Module*> built(pieces.size(), nullptr);
    for (size_t i = pieces.size(); i-- > 0;) {
        if (pieces[i].empty()) continue;
        // The type is checked before anything is built, so an unknown one costs a log line and not
        // the rest of the ship. Its slot stays null and is squeezed out at the end.
        const Module::Record r = Module::parseRecord(pieces[i]);
        if (!Module::isKnownType(r.type)) {
            engine::system::log("Ship: skipped the module record \"" + pieces[i] + "\": Unknown module type");
            continue;
        }
        built[i] = Module::load(pieces[i]);
    }
    std::erase(built, nullptr);
    return built;
}

std::vector<Module*> Ship::loadModules() {
    return modulesOfRecord(engine::system::Settings::readString(RECORD_KEY, ""));
}

// The modules must be in the layer before rebuildLinks, which reads them back from there and also
// replaces the cabin pointer, still set to the old ship's cabin.
void Ship::load() {
    disposeModules();
    const std::vector<Module*> list = loadModules();
    for (Module* m : list) {
        if (modules) modules->addChild(m);
        m->isOnShipModule = true;
    }
    rebuildLinks();
}

void Ship::disposeModules() {
    if (!modules) return;
    // Walks a copy of the list, because remove changes the layer's children.
    for (Module* m : modulesInPlay())
        m->remove();
}

// ---- draw order -----------------------------------------------------------------------------

void Ship::sortModulesByGunLen(std::vector<engine::MDisplayObject*>& list) {
    for (MDisplayObject* o : list) {
        auto* m = dynamic_cast<Module*>(o);
        if (!m) continue;
        if (m->gun) {
            // Barrel length counts first and y second: shootPoint 30 at y 100 gives 30100, at y
            // 150 it gives 30150. The grabber's value lies far above these.
            m->priority = arith::toInt(m->gun->shootPoint * 1000 + m->y);
        } else if (m->type == Module::GRABBER) {
            m->priority = 100000000;
        } else {
            m->priority = 0;
        }
    }
    auto key = [](const MDisplayObject* o) {
        auto* m = dynamic_cast<const Module*>(o);
        return m ? m->priority : 0;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const MDisplayObject* a, const MDisplayObject* b) { return key(a) < key(b); });
}

// ---- flight ---------------------------------------------------------------------------------

void Ship::normalize() {
    fuelAlertShowed = false;
    const std::vector<Module*> list = modulesInPlay();
    for (Module* m : list) {
        std::vector<MDisplayObject*> parts(m->claws().begin(), m->claws().end());
        if (m->gun) parts.push_back(m->gun);
        for (MDisplayObject* p : parts) {
            // Parts moved by an earlier call have `guns` as parent and are passed over.
            if (p->isInFreeList() || p->parent != m || !guns) continue;
            // The part's place is turned by the module's rotation and added to the module's own,
            // which is enough because both layers share one offset. With r = pi/2, a part at (10,
            // 0) on a module at (200, 100) lands at (200, 110).
            const double c = std::cos(m->r), s = std::sin(m->r);
            const double px = m->x + c * p->x - s * p->y;
            const double py = m->y + s * p->x + c * p->y;
            guns->addChild(p);
            p->x = px;
            p->y = py;
            p->r += m->r;
        }
    }
    if (list.empty()) {
        width = height = 0;
    } else {
        double minX = list[0]->x, maxX = minX, minY = list[0]->y, maxY = minY;
        for (const Module* m : list) {
            minX = std::min(minX, m->x);
            maxX = std::max(maxX, m->x);
            minY = std::min(minY, m->y);
            maxY = std::max(maxY, m->y);
        }
        // Modules at y 100, 150 and 200 give oy = -150, which puts the middle one on the origin,
        // and a height of 50 + 25 = 75; the 25 is half a cell.
        const double ox = arith::toInt(-(maxX + minX) / 2);
        const double oy = arith::toInt(-(maxY + minY) / 2);
        if (modules) {
            // The shift is added to the layer's place, not set, so each call moves the layers
            // again: one call per load.
            modules->x += ox;
            modules->y += oy;
            for (MDisplayObjectContainer* layer : {links, guns})
                if (layer) {
                    layer->x = modules->x;
                    layer->y = modules->y;
                }
        }
        height = (maxY - minY) / 2 + 25;
        width = (maxX - minX) / 2 + 25;
    }
    currentFuel = TOTAL_FUEL;
}

void Ship::enableEngines() {
    for (MSprite* f : engines)
        f->visible = true;
    fuelIsGo = true;
}

void Ship::disableEngines() {
    for (MSprite* f : engines)
        f->visible = false;
    fuelIsGo = false;
}

void Ship::update() {
    if (Module::dragTime) return;
    using engine::system::Keys;
    if (!GameplayScene::getGameIsEnded()) {
        // The flag keeps this to one alert per tank; normalize lowers it.
        if (!fuelAlertShowed && currentFuel <= 0) {
            if (GameplayScene::currentScene && GameplayScene::currentScene->descFrame)
                GameplayScene::currentScene->descFrame->show(engine::system::MLocale::g("MECHANIC"),
                                                             engine::system::MLocale::g("MECHANIC_F"));
            engine::sound::Sounder::snd(25);
            fuelAlertShowed = true;
        }
        // Engines go off first and a held key turns them on again, so flames and fuelIsGo follow
        // this step's keys.
        disableEngines();
        if (currentFuel > 0) {
            if (Keys::is_down) {
                enableEngines();
                ySpeed += SPEED;
            }
            if (Keys::is_up) {
                enableEngines();
                ySpeed -= SPEED;
            }
            if (Keys::is_right) {
                enableEngines();
                xSpeed += SPEED;
                // Right pulls the tilt toward 0.06 and left toward -0.06: from r = 0 the push is
                // 0.00006 a step, shrinking to 0 at 0.06. With both held the thrusts cancel and
                // the ship is pulled level.
                rSpeed += (0.06 - r) / 1000;
            }
            if (Keys::is_left) {
                enableEngines();
                xSpeed -= SPEED;
                rSpeed += (-0.06 - r) / 1000;
            }
            // A step costs 0.0015 at rest and 0.0065 under thrust, however many keys are held;
            // thrust is free while the lock counter runs.
            if (fuelIsGo && GameplayScene::lockScreenCounter <= 0) currentFuel -= 0.005;
            currentFuel -= 0.0015;
            // The less fuel is left, the more often the flames go out. Thrust and its cost were
            // applied above, so only the flames and fuelIsGo change.
            if (currentFuel < 1 && Battlefield::random() > currentFuel) disableEngines();
            // Damping caps the speed: with SPEED 0.015 a held key settles at 0.015 x 99 = 1.485
            // units a step. An empty ship is damped half as much and drifts longer.
            xSpeed *= 0.99;
            ySpeed *= 0.99;
        } else {
            xSpeed *= 0.995;
            ySpeed *= 0.995;
        }
        if (GameplayScene::lockScreenCounter > 0) {
            xSpeed *= 0.98;
            ySpeed *= 0.98;
        }
        rSpeed *= 0.95;
        x += xSpeed;
        y += ySpeed;
        r += rSpeed;
    } else {
        // Once the game has ended the ship only coasts: keys and fuel are not read.
        x += xSpeed;
        y += ySpeed;
        r += rSpeed;
        xSpeed *= 0.995;
        ySpeed *= 0.995;
        rSpeed *= 0.95;
    }
}

} // namespace gameObjects
