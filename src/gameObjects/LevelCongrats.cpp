/*
 * Carries a won level from its reward offer to the payout. The constructor settles the level and
 * the crystals, the first update draws the offers and fills the boxes, and the static click
 * handlers climb from MButton::clickedButton to the panel they belong to. selectAvard and okClick
 * both set taken before they call finish, so a panel ends once. finish runs the host's onTaken if
 * there is one, otherwise the level's winOkClick; showOwed uses this to put the same panel over
 * another scene.
 */
#include "gameObjects/LevelCongrats.h"

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/achievements/MSelectionHighlighter.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/tween/HideTween.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"

#include <string>

namespace gameObjects {

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using scenes::GameplayScene;
using scenes::Hangar;

VELLORUM_REFLECT(gameObjects::LevelCongrats, "gameObjects.LevelCongrats", engine::MDisplayObjectContainer,
                 V_SLOT(c) V_SLOT(rc) V_FIELD(frameCounter) V_METHOD(describeModule) V_METHOD(selectAvard)
                     V_METHOD(okClick))

namespace {

// Gives null for a null parent, an unknown name or a child that is no container, so lookups can be
// chained without tests between them.
MDisplayObjectContainer* child(MDisplayObjectContainer* parent, const std::string& name) {
    return parent ? dynamic_cast<MDisplayObjectContainer*>(parent->getChildrenByName(name)) : nullptr;
}

// The module display of a reward box: its second child.
Module* moduleIn(MDisplayObjectContainer* box) {
    return box ? dynamic_cast<Module*>(box->getChildrenAt(1)) : nullptr;
}

// A reward box's caption (its text child "t").
void caption(MDisplayObjectContainer* box, const std::string& text) {
    if (auto* t = box ? dynamic_cast<engine::MTextField*>(box->getChildrenByName("t")) : nullptr)
        t->setText(text);
}

// Type and level must be set before updateView, which builds the view from them. The first % of
// the LEVEL_D text becomes the level number; a text without one is shown as it is. A box without a
// module is left alone, caption included.
void showModule(MDisplayObjectContainer* box, int type, int level) {
    Module* m = moduleIn(box);
    if (!m) return;
    m->type = type;
    m->level = level;
    m->gun = nullptr;
    m->updateView();
    m->r = Module::UPRIGHT;
    std::string lv = engine::system::MLocale::g("LEVEL_D");
    if (const size_t at = lv.find('%'); at != std::string::npos) lv.replace(at, 1, std::to_string(level));
    caption(box, lv);
}

// The description frame belongs to the scene around the panel, so the result is null while the
// panel has no parent or the host has no such child.
DescriptionFrame* hostDescription(const LevelCongrats& panel) {
    MDisplayObjectContainer* host = panel.parent;
    return host ? dynamic_cast<DescriptionFrame*>(host->getChildrenByName("descFrame")) : nullptr;
}

// A reward box's name: "ma", "mb" or "a" followed by the offer number.
std::string boxName(const char* prefix, int n) {
    std::string out(prefix);
    // Works for a single digit only; the callers pass 1 or 2.
    out.push_back(static_cast<char>('0' + n));
    return out;
}

// Accepts null and detached objects, so callers can pass a lookup's result straight in.
void hide(MDisplayObject* o) {
    if (o && o->parent) engine::tween::HideTween::hideIt(o);
}

} // namespace

void LevelCongrats::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    c = rc = nullptr;
    frameCounter = 0;
    describedModule = nullptr;
    taken = false;
    levelX = levelY = 0;
    crystals = 0;
    offers = {};
    onTaken = nullptr;
}

void LevelCongrats::constructor() {
    describedModule = nullptr;
    if (MDisplayObject* ring = circle()) ring->visible = false;
    levelX = GameplayScene::currentLevelX;
    levelY = GameplayScene::currentLevelY;
    const std::optional<GameplayScene::PendingReward> owed = GameplayScene::pendingReward();
    // An owed reward replaces the current level's place and crystals together, so the planet name,
    // the offers and the sum all belong to the same win.
    if (owed) {
        levelX = owed->X;
        levelY = owed->Y;
    }
    crystals = owed ? owed->crystals : Galaxy::rewardCrystals;
    // Leaves its result in Galaxy::name, which the title reads next.
    Galaxy::generateName(Galaxy::xyToSeed(levelX, levelY));
    if (auto* title = c ? dynamic_cast<engine::MTextField*>(c->getChildrenByName("title")) : nullptr)
        title->setText(Galaxy::name);
    if (auto* revard = rc ? dynamic_cast<engine::MTextField*>(rc->getChildrenByName("revard")) : nullptr)
        revard->setText(std::string(1, '+').append(std::to_string(crystals)));
    Gun::lockAll = true;
    // The module views are built on the first step: the children's own constructors run after
    // this one and would take the views' turrets back.
}

void LevelCongrats::update() {
    ++frameCounter;
    if (frameCounter == 1) showRewardModules(*this);
    // The equality lets this happen on one step only. The scene tests keep it to a panel over the
    // running level, so one shown over another scene brings no mother ship.
    if (frameCounter == MOTHER_SHIP_STEP && parent && parent == GameplayScene::currentScene &&
        engine::MStage::currentScene == parent && GameplayScene::mainLayer && GameplayScene::ship) {
        MDisplayObjectContainer* layer = GameplayScene::mainLayer;
        MDisplayObject* mother = engine::Lib::loadObject("motherBase");
        // Authored in screen units: it arrives at its place over the camera's view.
        mother->x -= layer->x;
        mother->y -= GameplayScene::layerY;
        layer->addChildAfter2(mother, GameplayScene::ship);
    }
}

AwardRecord::Unlocked LevelCongrats::unlockedModules() {
    return Hangar::getUnlockedModules();
}

void LevelCongrats::showRewardModules(LevelCongrats& panel) {
    // Both offers first: building a view draws art from the same generator.
    panel.offers = AwardRecord::offersFor(panel.levelX, panel.levelY, unlockedModules());
    const std::optional<AwardRecord::Offer> list[] = {panel.offers.first, panel.offers.second};
    for (int n = 1; n <= 2; ++n) {
        const std::optional<AwardRecord::Offer>& o = list[n - 1];
        // Boxes without an offer are not touched here; the cuts at the end remove them.
        if (!o) continue;
        showModule(child(panel.c, boxName("ma", n)), o->type, o->level);
        caption(child(panel.c, boxName("a", n)), engine::system::MLocale::g(Module::typeToName(o->type)));
        MDisplayObjectContainer* lower = child(panel.c, boxName("mb", n));
        if (!lower) continue;
        // An offer at level 5 is compared with level 4. Level 1 has nothing below it, so its lower
        // box loses button and module and gets a fixed picture and the NEWKIND caption.
        if (o->level > 1) {
            showModule(lower, o->type, o->level - 1);
        } else {
            // Fetched before the button goes: moduleIn finds the module by its index, which
            // removing a sibling could shift.
            Module* m = moduleIn(lower);
            if (MDisplayObject* b = lower->getChildrenByName("b")) b->remove();
            if (m) m->remove();
            caption(lower, engine::system::MLocale::g("NEWKIND"));
            if (auto* s = dynamic_cast<engine::MSprite*>(lower)) {
                s->animation = FIRST_LEVEL_PICTURE;
                s->frame = 0;
            }
        }
    }
    if (!panel.c) return;
    auto keepFirst = [&panel](int n) {
        // Removes from the back, so the order of c's children decides what survives a cut.
        while (static_cast<int>(panel.c->childrens.size()) > n)
            panel.c->childrens.back()->remove();
    };
    if (!panel.offers.first) {
        // okBtn has to be among the first three children, or the lookup after this cut does not
        // find it.
        keepFirst(3);
        if (MDisplayObject* ok = panel.c->getChildrenByName("okBtn")) {
            ok->visible = true;
            panel.c->addChild(ok);
        }
    } else if (!panel.offers.second) {
        // With one offer the first seven children stay, so whatever belongs to the second must
        // come after them.
        keepFirst(7);
    }
}

// The search starts with the object itself, and a null start gives null, which the click handlers
// test for.
LevelCongrats* LevelCongrats::panelOf(MDisplayObject* o) {
    for (; o; o = o->parent)
        if (auto* p = dynamic_cast<LevelCongrats*>(o)) return p;
    return nullptr;
}

MDisplayObject* LevelCongrats::circle() const {
    MDisplayObject* ring = parent ? parent->getChildrenByName("circle") : nullptr;
    // The host's ring is preferred and the panel's own is the fallback. The cast serves the lookup
    // only; nothing is changed through it.
    if (!ring) ring = const_cast<LevelCongrats*>(this)->getChildrenByName("circle");
    return ring;
}

void LevelCongrats::describeModule() {
    engine::MButton* b = engine::MButton::clickedButton;
    LevelCongrats* panel = panelOf(b);
    if (!b || !panel || panel->taken || !b->parent) return;
    MDisplayObjectContainer* box = b->parent;
    Module* m = moduleIn(box);
    if (!m) return;
    std::string otherName = box->name;
    // "ma1" turns into "mb1". "mb1" has no 'a', so it finds its own module again, which the test
    // below turns into null: the lower module is described without a comparison.
    if (size_t a = otherName.find('a'); a != std::string::npos) otherName[a] = 'b';
    Module* other = moduleIn(child(panel->c, otherName));
    if (other == m) other = nullptr;
    panel->describedModule = m;
    if (DescriptionFrame* d = hostDescription(*panel)) {
        d->show(m->getTitle(), m->getDescTextEx(other));
        if (d->parent) d->parent->addChild(d);
    }
    if (auto* sel = panel->c ? dynamic_cast<engine::achievements::MSelectionHighlighter*>(
                                   panel->c->getChildrenByName("selection"))
                             : nullptr)
        sel->select(m);
    if (MDisplayObject* ring = panel->circle()) {
        if (ring->parent) {
            // Ring and module sit under different parents, so the module's global position is
            // converted into the ring parent's coordinates.
            const engine::system::Point p = ring->parent->globalToLocal(m->x_Global, m->y_Global);
            ring->x = p.x;
            ring->y = p.y;
        }
        // A range of 250 gives scale 2 and a range of 100 gives 0.8; the cast keeps the fraction.
        ring->scale = m->range / static_cast<double>(RANGE_RADIUS);
        ring->visible = m->range > 0;
        // The pieces show what the range is for: weapons, grabbers or shields.
        if (auto* pieces = ring->asContainer()
                               ? dynamic_cast<MDisplayObjectContainer*>(ring->asContainer()->getChildrenAt(0))
                               : nullptr)
            for (MDisplayObject* piece : pieces->childrens)
                if (auto* s = dynamic_cast<engine::MSprite*>(piece))
                    s->animation = m->damage > 0 ? 73 : (m->capacity > 0 ? 74 : 72);
    }
}

void LevelCongrats::selectAvard() {
    engine::MButton* b = engine::MButton::clickedButton;
    LevelCongrats* panel = panelOf(b);
    if (!b || !panel || panel->taken) return;
    // Any name other than "2" counts as the first offer.
    const int n = b->name == "2" ? 2 : 1;
    // Refers into the panel's own offers, so its uses must stay above finish, which may close the
    // panel.
    const std::optional<AwardRecord::Offer>& chosen = n == 1 ? panel->offers.first : panel->offers.second;
    if (!chosen) return;
    // Set before the animations start, so a second click while they run is turned away by the test
    // above.
    panel->taken = true;
    if (panel->c) {
        hide(panel->c->getChildrenByName("1"));
        hide(panel->c->getChildrenByName("2"));
        // For n = 1 this plays "ma1", "mb1" and "a1" from their start and hides "ma2", "mb2" and
        // "a2", as 3 - n is the other offer.
        for (const char* box : {"ma", "mb", "a"}) {
            if (auto* clip =
                    dynamic_cast<engine::MMovieClip*>(panel->c->getChildrenByName(boxName(box, n)))) {
                clip->resetTimeLine();
                clip->play();
            }
            hide(panel->c->getChildrenByName(boxName(box, 3 - n)));
        }
    }
    if (MDisplayObject* ring = panel->circle()) ring->visible = false;
    if (DescriptionFrame* d = hostDescription(*panel)) d->hide();
    Hangar::unlockModule(chosen->type, chosen->level);
    if (chosen->level == 20)
        engine::achievements::AchievementButton::giveIt(engine::achievements::AchievementButton::UPGRADE20);
    panel->finish();
}

void LevelCongrats::okClick() {
    LevelCongrats* panel = panelOf(engine::MButton::clickedButton);
    // A click from outside a panel, or on one that is done, does nothing.
    if (!panel || panel->taken) return;
    panel->taken = true;
    panel->finish();
}

void LevelCongrats::finish() {
    // The host's callback replaces the level's own ending, so only one of the two payment paths
    // runs.
    if (onTaken) {
        onTaken();
        return;
    }
    GameplayScene::winOkClick();
}

LevelCongrats* LevelCongrats::showOwed(MDisplayObjectContainer& host, std::function<void()> done) {
    // Null also comes back when "win_panel" does not yield a LevelCongrats; in both cases done is
    // never called.
    if (!GameplayScene::pendingReward()) return nullptr;
    auto* panel = engine::Lib::loadObjectAs<LevelCongrats>("win_panel");
    if (!panel) return nullptr;
    host.addChild(panel);
    // newPreConstruction clears onTaken, so it can only be set on a panel that is already made.
    panel->onTaken = [panel, done = std::move(done)] {
        // Pays before the panel hides and before done runs, so the host goes on with the reward
        // settled.
        GameplayScene::payPendingReward();
        hide(panel);
        if (done) done();
    };
    return panel;
}

} // namespace gameObjects
