/*
 * Fills the shop's scroll layer with entries and carries out inspecting and buying them. resetShop
 * builds entries from type and level pairs and places them through layoutGroup; an entry registers
 * itself in the shared list `all`, and its two buttons lead to inspect and buy. A purchase makes a
 * second module beside the one on display, hands it to the hangar's default acceptor, takes its
 * price, saves, and then refreshes markers and counters. The seen flags kept in Settings also
 * serve alertNeed, which needs no entries at all.
 */
#include "gameObjects/ShopItem.h"

#include "Player.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Effects.h"
#include "gameObjects/Module.h"
#include "gameObjects/scenes/Hangar.h"

#include <algorithm>

VELLORUM_REFLECT(gameObjects::ShopItem, "gameObjects.ShopItem", engine::MSprite,
                 V_SLOT(buyButton) V_SLOT(moduleBtn) V_SLOT(price) V_SLOT(prbg) V_METHOD(inspect)
                     V_METHOD(buy) V_METHOD(refresh) V_METHOD(refreshAll) V_METHOD(showNoEnoughtCrystals)
                         V_METHOD(hideNewHelpAll))

namespace gameObjects {

using engine::system::Settings;
using scenes::Hangar;

namespace {

engine::MDisplayObject* loadOrLog(const std::string& name) {
    try {
        return engine::Lib::loadObject(name);
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("Shop: ") + e.what());
        return nullptr;
    }
}

engine::achievements::MScrollLayer* shelf() {
    Hangar* h = Hangar::currentScene;
    return h && h->isShop() ? h->shopLayer : nullptr;
}

constexpr double ENTRY_STEP_X = 95, ROW_STEP = 120, FIRST_X = 300, LAST_X = 700;

} // namespace

// ---- entries

void ShopItem::newPreConstruction() {
    MSprite::newPreConstruction();
    buyButton = moduleBtn = nullptr;
    price = nullptr;
    prbg = nullptr;
    module = nullptr;
    marker = nullptr;
}

void ShopItem::constructor() {
    MSprite::constructor();
    // The search keeps an entry from being listed twice should the constructor run again on it.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    if (buyButton) buyButton->callback = [this] { buy(); };
    if (moduleBtn) moduleBtn->callback = [this] { inspect(); };
}

void ShopItem::destructor() {
    // Leaving the list keeps refreshAll and hideNewHelpAll from visiting an entry that is gone.
    // The callbacks capture `this`, so they are dropped as well.
    std::erase(all, this);
    if (buyButton) buyButton->callback = nullptr;
    if (moduleBtn) moduleBtn->callback = nullptr;
}

// Type 3, level 2 gives "b3-2". The dash keeps type 1, level 12 ("b1-12") apart from type 11,
// level 2 ("b11-2").
std::string ShopItem::seenKey(int type, int level) {
    std::string key = "b";
    key += std::to_string(type);
    key += '-';
    key += std::to_string(level);
    return key;
}

bool ShopItem::isSeen(int type, int level) {
    return Settings::readBool(seenKey(type, level), false);
}

void ShopItem::hideNewHelp(int level, int type) {
    for (int l = level; l >= 1; --l)
        Settings::write(seenKey(type, l), true);
}

void ShopItem::hideNewHelpAll() {
    for (ShopItem* e : all)
        if (e->module) hideNewHelp(e->module->level, e->module->type);
}

void ShopItem::refresh() {
    // Repeated calls never stack a second marker. This method only adds one; buy() takes it off.
    if (marker || !module || isSeen(module->type, module->level)) return;
    marker = loadOrLog("shopItemNew");
    if (marker) addChild(marker);
}

void ShopItem::refreshAll() {
    for (ShopItem* e : all)
        e->refresh();
}

int ShopItem::priceOf(int type, int level) {
    // Player fills in a temporary Module that is gone on return, so a price can be asked for a
    // pair that has no entry on the shelf.
    Module scratch;
    scratch.type = type;
    scratch.level = level;
    Player::setModuleParameters(scratch);
    return scratch.price;
}

bool ShopItem::alertNeed(const std::vector<Pair>& pairs) {
    const int crystals = Hangar::getCrystals();
    for (const Pair& p : pairs) {
        if (isSeen(p.first, p.second) || !Module::isKnownType(p.first)) continue;
        // An exact match counts as affordable, in line with buy(), which refuses only when the
        // price is above the crystals held.
        if (priceOf(p.first, p.second) <= crystals) return true;
    }
    return false;
}

void ShopItem::showNoEnoughtCrystals() {
    using engine::system::MLocale;
    engine::MStage::showQuestion(MLocale::g("NOCRYSTALS"), MLocale::g("NOCRYSTALS_M"), "OK");
}

void ShopItem::inspect() {
    if (!module) return;
    if (Hangar* h = Hangar::currentScene) h->descModule(module);
    if (auto* layer = shelf()) layer->scrollTo(this);
    if (module->price <= Hangar::getCrystals() && !Settings::readBool("BUYHELPED", false)) {
        // One hint serves the whole shelf: it is loaded at the first need and afterwards only
        // moved to the entry inspected last.
        if (!st.help) {
            st.help = loadOrLog("shopItemHelp");
            if (st.help && parent) parent->addChild(st.help);
        }
        if (st.help) {
            st.help->x = x;
            st.help->y = y;
        }
    }
}

void ShopItem::buy() {
    // Inspecting first means the description and the scrolling happen even when the purchase is
    // then refused.
    inspect();
    if (!module) return;
    Hangar* h = Hangar::currentScene;
    if (module->price > Hangar::getCrystals()) {
        engine::sound::Sounder::snd(15);
        showNoEnoughtCrystals();
        return;
    }
    try {
        // getNew comes before the crystals are touched, so if it throws, nothing has been charged.
        Module* m = Module::getNew(module->type, module->level);
        // Brings the entry's global position up to date, because the new module starts from it.
        recalcGlobals();
        m->x = m->toX = x_Global;
        m->y = m->toY = y_Global;
        if (h && h->modulesLayer) h->modulesLayer->addChild(m);
        if (h && h->defaultAcceptor) h->defaultAcceptor->accept(m);
        st.bought.push_back(m);
        Hangar::setCrystals(Hangar::getCrystals() - m->price);
        // The module and its price in one write: a game killed right after a purchase keeps both.
        if (h && h->defaultAcceptor) h->defaultAcceptor->save(Hangar::STORE_KEY);
        Hangar::save();
        Settings::flush();
    } catch (const std::exception& e) {
        engine::system::log(std::string("Shop: the module could not be made: ") + e.what());
        return;
    }
    if (h) h->refreshCounters();
    Coin::spawnAtPointer();
    if (marker) {
        marker->remove();
        marker = nullptr;
    }
    Settings::write("BUYHELPED", true);
    // Must come before refreshAll: this entry's marker is null by now, so refresh() would put a
    // new one on a pair still unseen.
    hideNewHelp(module->level, module->type);
    if (st.help) {
        st.help->remove();
        st.help = nullptr;
    }
    engine::sound::Sounder::snd(18);
    refreshAll();
}

// ---- the shelf

ShopItem::GroupLayout ShopItem::layoutGroup(double top, size_t count) {
    // With top 50 and seven entries, the title is at 50, five entries at y 100, two at y 220, and
    // the end is 340.
    GroupLayout g;
    g.titleY = top;
    double x = FIRST_X, y = top + 50;
    for (size_t i = 0; i < count; ++i) {
        // x runs 300, 395, 490, 585, 680; the next would be 775, past 700, so a new row begins.
        if (x > LAST_X) {
            x = FIRST_X;
            y += ROW_STEP;
        }
        g.entries.emplace_back(x, y);
        x += ENTRY_STEP_X;
    }
    g.end = y + ROW_STEP;
    return g;
}

void ShopItem::resetShop(const std::vector<Pair>& pairs) {
    // Only the pointers are dropped here; what is still on the layer is taken off by the loop
    // below.
    st.help = nullptr;
    st.bought.clear();
    all.clear();
    engine::achievements::MScrollLayer* layer = shelf();
    if (!layer) return;
    // The loop ends because remove() takes the last child out of `childrens`.
    while (!layer->childrens.empty())
        layer->childrens.back()->remove();
    all.clear();

    std::vector<ShopItem*> weapons, services;
    for (const Pair& p : pairs) {
        if (!Module::isKnownType(p.first)) {
            engine::system::log("Shop: skipped an unlocked pair of an unknown type " +
                                std::to_string(p.first));
            continue;
        }
        // A cast of null gives null, so the one test below covers both a missing object and one of
        // another class.
        auto* e = dynamic_cast<ShopItem*>(loadOrLog("shopItem"));
        if (!e) continue;
        try {
            Module* m = Module::getNew(p.first, p.second);
            e->module = m;
            if (e->moduleBtn)
                e->moduleBtn->addChild(m);
            else
                e->addChild(m);
        } catch (const std::exception& ex) {
            engine::system::log(std::string("Shop: ") + ex.what());
            // The entry is given up before it reaches the layer or a group, so the code below can
            // count on `module` being set.
            e->remove();
            continue;
        }
        if (e->price) e->price->setText(std::to_string(e->module->price));
        layer->addChild(e);
        (e->module->isShooter ? weapons : services).push_back(e);
        e->refresh();
    }

    double top = 50;
    auto place = [&](const std::vector<ShopItem*>& group, const char* titleKey) {
        if (group.empty()) return;
        const GroupLayout g = layoutGroup(top, group.size());
        // Positions come from layoutGroup, so the entries are placed properly even when the title
        // cannot be loaded.
        if (auto* title = dynamic_cast<engine::MTextField*>(loadOrLog("shopGroup"))) {
            title->y = g.titleY;
            title->setText(engine::system::MLocale::g(titleKey));
            layer->addChild(title);
        }
        for (size_t i = 0; i < group.size(); ++i) {
            group[i]->x = g.entries[i].first;
            group[i]->y = g.entries[i].second;
        }
        top = g.end;
    };
    // The order of the calls is the order on the shelf, since place() moves `top` on. Three
    // weapons end at 220, where the services' title then goes; an empty group takes no space.
    place(weapons, "WEAPONS");
    place(services, "SERVICES");
    // The scroll area is at least 480 high: a `top` of 340 still gives 480, while 500 gives 567.
    layer->fullArea.height = std::max(480.0, top + 67);
}

} // namespace gameObjects
