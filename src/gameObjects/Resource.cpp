#include "gameObjects/Resource.h"

#include <algorithm>
#include <cmath>

#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Log.h"
#include "gameObjects/Battlefield.h"
#include "gameObjects/Taker.h"
#include "gameObjects/scenes/GameplayScene.h"

VELLORUM_REFLECT(gameObjects::Resource, "gameObjects.Resource", engine::MSprite,
                 V_FIELD(moving) V_METHOD(addtolist) V_METHOD(dispose) V_METHOD(clear))
VELLORUM_REFLECT(gameObjects::Resurce2, "gameObjects.Resurce2", gameObjects::Resource, V_FIELD(onTakeCall))

namespace gameObjects {

namespace {
void removeFrom(std::vector<Resource*>& list, Resource* r) {
    auto it = std::find(list.begin(), list.end(), r);
    if (it != list.end()) list.erase(it);
}
bool contains(const std::vector<Resource*>& list, const Resource* r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}
} // namespace

// ---- the lists

void Resource::clear() {
    st.all.clear();
    st.inLevel.clear();
}

Resource* Resource::getClosest(double X, double Y, int32_t range) {
    int32_t best = static_cast<int32_t>(static_cast<uint32_t>(range) * static_cast<uint32_t>(range));
    Resource* found = nullptr;
    for (Resource* r : st.all) {
        const uint32_t dx = static_cast<uint32_t>(arith::toInt(r->x_Global - X));
        const uint32_t dy = static_cast<uint32_t>(arith::toInt(r->y_Global - Y));
        const int32_t d = static_cast<int32_t>(dx * dx + dy * dy);
        if (d <= best) {
            best = d;
            found = r;
        }
    }
    if (found) removeFrom(st.all, found);
    return found;
}

void Resource::addtolist() {
    if (!contains(st.all, this)) st.all.push_back(this);
    if (!contains(st.inLevel, this)) st.inLevel.push_back(this);
}

void Resource::dispose() {
    removeFrom(st.all, this);
}

Resource::Where Resource::where() const {
    if (contains(st.all, this)) return Where::FREE;
    if (parent && parent->isA(Taker::staticClass())) return Where::HELD;
    return Where::CHASED;
}

std::vector<Resource::Entry> Resource::listInLevel() {
    std::vector<Entry> out;
    engine::MDisplayObjectContainer* layer = Battlefield::mainLayer();
    for (Resource* r : st.inLevel) {
        if (r->isInFreeList()) continue;
        Entry e;
        e.resource = r;
        e.where = r->where();
        e.name = r->name;
        if (r->parent == layer || !layer) {
            e.x = r->x;
            e.y = r->y;
        } else { // held by a claw: its screen position taken into the main layer
            const engine::system::Point p = layer->globalToLocal(r->x_Global, r->y_Global);
            e.x = p.x;
            e.y = p.y;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// ---- delivery at the base

void Resource::applyCollectedResourcesToBase(std::vector<std::string>& names) {
    const BaseHooks& b = st.base;
    auto box = [&](int content) {
        if (b.addContainer)
            b.addContainer(content);
        else
            engine::system::log("Resource: no hangar to take a box (" + std::to_string(content) + ")");
    };
    auto crystal = [&](char colour) {
        if (b.addCrystal) {
            b.addCrystal(colour);
            return;
        }
        using scenes::GameplayScene; // the player's coloured crystals
        (colour == 'R'   ? GameplayScene::crystalsR
         : colour == 'G' ? GameplayScene::crystalsG
                         : GameplayScene::crystalsB) += 1;
    };
    auto award = [&](const std::string& key) {
        if (b.giveIt)
            b.giveIt(key);
        else
            engine::system::call("engine.achievements.AchievementButton" +
                                     std::string(engine::system::CALL_SEPARATOR) + "giveIt" +
                                     std::string(engine::system::CALL_SEPARATOR) + key,
                                 nullptr);
    };
    for (const std::string& n : names) {
        if (n == "res_cont")
            box(DEFAULT_BOX);
        else if (n == "res_R")
            crystal('R');
        else if (n == "res_G")
            crystal('G');
        else if (n == "res_B")
            crystal('B');
        else if (n == "res_aust") {
            award("SAVE20");
            box(PILOT_BOX);
        } else if (n == "res_enginer") {
            award("SAVE20");
            box(ENGINEER_BOX);
        }
        // anything else (common crystals) was counted when it was loaded
    }
    names.clear();
}

// ---- one resource

void Resource::newPreConstruction() {
    MSprite::newPreConstruction();
    moving = false;
}

void Resource::destructor() {
    removeFrom(st.all, this);
    removeFrom(st.inLevel, this);
}

void Resource::update() {
    if (!moving) return;
    xSpeed *= 0.96;
    ySpeed *= 0.96;
    if (std::fabs(xSpeed) < 0.01 && std::fabs(ySpeed) < 0.01 && std::fabs(rSpeed) < 0.0001) {
        xSpeed = ySpeed = 0;
        moving = false;
    }
}

void Resurce2::newPreConstruction() {
    Resource::newPreConstruction();
    onTakeCall.clear();
}

bool Resurce2::onTake() {
    if (onTakeCall.empty()) return true;
    const engine::system::Value v = engine::system::call(onTakeCall, this);
    return v.isBool() && v.asBool();
}

} // namespace gameObjects
