/*
 * Holds modules in a drop zone, lays them out and saves or restores them as one text record. A
 * module enters through accept, which takes it out of its former zone, links both sides and lays
 * the zone out again; detach undoes the link. The modules list and each module's acceptor pointer
 * have to agree, so both methods update the two together. Layout sets only the modules' targets
 * (toX, toY), in global coordinates. The trash zone hands modules to the hangar hooks, or sells
 * them itself when no sale hook is set.
 */
#include "gameObjects/Acceptor.h"

#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Settings.h"
#include "gameObjects/HangarHooks.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::Acceptor, "gameObjects.Acceptor", engine::MSprite,
                 V_FIELD(isSingle) V_FIELD(rect) V_FIELD(currentModule) V_METHOD(realignAll) V_METHOD(clear))

namespace gameObjects {

void Acceptor::newPreConstruction() {
    engine::MSprite::newPreConstruction();
    isSingle = false;
    rect = {-25, -25, 50, 50};
    currentModule = nullptr;
    modules.clear();
}

void Acceptor::destructor() {
    // Only the links are cut, so that no module keeps a pointer to a dead zone; the modules
    // themselves stay. One that already points elsewhere is left alone.
    for (Module* m : modules)
        if (m->acceptor == this) m->acceptor = nullptr;
    modules.clear();
    currentModule = nullptr;
}

bool Acceptor::canAccept(Module*) {
    return true;
}

void Acceptor::align(Module* m) {
    if (!isSingle) return;
    m->toX = x_Global;
    m->toY = y_Global;
}

int Acceptor::refund(const Module& m) {
    // The half is taken in floating point: a price of 5 gives 2.5 + 0.6 = 3.1 before the
    // conversion to an integer.
    return arith::toInt(m.price / 2.0 + 0.6);
}

void Acceptor::accept(Module* m, bool noRealign) {
    if (isTrash()) {
        // The module leaves its old zone before it is stored or sold, so that zone no longer lists
        // it.
        if (m->acceptor) m->acceptor->detach(m);
        if (m->isPremium()) {
            // Without a store hook a premium module is not sold: it falls through and is held here
            // like in any other zone.
            if (HangarHooks::st.toStore) {
                HangarHooks::st.toStore(m);
                return;
            }
        } else if (HangarHooks::st.sellModule) {
            HangarHooks::st.sellModule(m);
            return;
        } else {
            engine::sound::Sounder::snd(18);
            if (scenes::GameplayScene::hangar().addCrystals)
                scenes::GameplayScene::hangar().addCrystals(refund(*m));
            m->remove();
            return;
        }
    }
    // A module dropped back on its own zone is not detached, and the search below keeps it from
    // being listed twice.
    if (m->acceptor && m->acceptor != this) m->acceptor->detach(m);
    align(m);
    m->acceptor = this;
    if (std::find(modules.begin(), modules.end(), m) == modules.end()) modules.push_back(m);
    currentModule = m;
    if (!noRealign) realignAll();
}

void Acceptor::detach(Module* m) {
    auto it = std::find(modules.begin(), modules.end(), m);
    if (it != modules.end()) modules.erase(it);
    if (m->acceptor == this) m->acceptor = nullptr;
    currentModule = nullptr;
    if (!isSingle) realignAll();
}

void Acceptor::realignAll() {
    // Modules of equal priority are ordered by their present x, so dropping one between two others
    // puts it there. The sort is stable, so full ties keep their order.
    std::stable_sort(modules.begin(), modules.end(), [](const Module* a, const Module* b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->x < b->x;
    });
    const size_t n = modules.size();
    if (n == 0) return;
    // Positions are module centres: 25 is half a 50-wide cell.
    const double left = rect.x + 25;
    double px = left, py = rect.y + 25;
    double hStep = 50, vStep = 50;
    size_t perRow;
    bool overlap;
    if (rect.height < 120) {
        perRow = n;
        // A 250-wide zone has 200 to share: 4 modules stand 50 apart, 5 stand 40 apart and
        // overlap.
        hStep = (rect.width - 50) / static_cast<double>(n);
        overlap = hStep < 49;
    } else {
        // At least 1 per row, even in a zone narrower than 50, since the count is used as a
        // divisor below.
        perRow = std::max<size_t>(1, static_cast<size_t>(std::max(0.0, std::trunc(rect.width / 50))));
        const size_t rows = (n + perRow - 1) / perRow;
        // Rows close up to fit the height: at 150 high, 3 rows stay 50 apart and 5 rows shrink to
        // 25. The division needs at least two rows.
        if (rows >= 2) vStep = std::min(50.0, (rect.height - 50) / static_cast<double>(rows - 1));
        overlap = rows >= 2 && vStep < 49;
    }
    size_t placed = 0;
    for (Module* m : modules) {
        m->toX = arith::toInt(px + x_Global);
        m->toY = arith::toInt(py + y_Global);
        if (overlap && m->parent) m->parent->addChild(m); // to the front: later ones on top
        if (++placed % perRow == 0) {
            px = left;
            py += vStep;
        } else {
            px += hStep;
        }
    }
}

std::string Acceptor::storeRecord() const {
    std::string out;
    for (const Module* m : modules) {
        if (!out.empty()) out += "#";
        out += m->save();
    }
    return out;
}

void Acceptor::save(const std::string& key) {
    engine::system::Settings::write(key, storeRecord());
}

void Acceptor::load(const std::string& key, engine::MDisplayObjectContainer* layer) {
    clear();
    std::vector<Module*> built = Ship::modulesOfRecord(engine::system::Settings::readString(key, ""));
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        if (layer) layer->addChild(*it);
        // Laying out is put off until all modules are in, so the zone is sorted once. Going
        // backwards makes the first module of the record the last accepted, and so the current
        // one.
        accept(*it, true);
    }
    realignAll();
}

void Acceptor::clear() {
    while (!modules.empty()) {
        // detach shortens the list, which ends the loop, and may also re-sort it, so the last
        // module is fetched anew each round.
        Module* m = modules.back();
        detach(m);
        m->remove();
    }
    currentModule = nullptr;
}

} // namespace gameObjects
