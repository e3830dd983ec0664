/*
 * Turns chosen counts of red, green and blue crystals into a previewed weapon, and then into a
 * module record in the stored list. The buttons change R, G and B, updateModule rebuilds the
 * preview when they differ from the counts last shown, and go freezes them and sets playing. From
 * then on update drives the animation until complete hands the weapon over, charges the crystals
 * and writes the store. While playing is set, choosing and refreshing return at once, so stop has
 * to clear it first. The last shown counts are static and outlive a room, which is why onShow
 * invalidates them.
 */
#include "gameObjects/scenes/CraftRoom.h"

#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MMovieClip.h"
#include "engine/MSprite.h"
#include "engine/MTextField.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Acceptor.h"
#include "gameObjects/Background.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/ShopItem.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"

#include <algorithm>
#include <cmath>

VELLORUM_REFLECT(gameObjects::scenes::CraftRoom, "gameObjects.scenes.CraftRoom", engine::MScene,
                 V_SLOT(bg) V_SLOT(t1) V_SLOT(t2) V_SLOT(platform) V_SLOT(crystallsR) V_SLOT(crystallsG)
                     V_SLOT(crystallsB) V_SLOT(crystallsRa) V_SLOT(crystallsGa) V_SLOT(crystallsBa)
                         V_SLOT(defaultAcceptor) V_SLOT(ingeners) V_SLOT(descFrame) V_SLOT(enginersAlert)
                             V_FIELD(R) V_FIELD(G) V_FIELD(B) V_FIELD(playing) V_FIELD(phase) V_METHOD(addR)
                                 V_METHOD(addG) V_METHOD(addB) V_METHOD(removeR) V_METHOD(removeG)
                                     V_METHOD(removeB) V_METHOD(reset) V_METHOD(go) V_METHOD(updateModule)
                                         V_METHOD(stop))

namespace gameObjects::scenes {

using engine::MDisplayObject;
using engine::system::MLocale;

namespace {

double random() {
    return engine::MMovieClip::platformRandom();
}

// Moves v towards the target by at most one step and never past it: 0.995 towards 1 by 0.01 gives
// exactly 1. The animation relies on this, since its tests compare with 1 and 0.
double toward(double v, double to, double by) {
    return v < to ? std::min(to, v + by) : std::max(to, v - by);
}

void setText(engine::MTextField* f, const std::string& t) {
    if (f) f->setText(t);
}

std::string times(int n) {
    std::string t = "x";
    t += std::to_string(n);
    return t;
}

} // namespace

// With 2 red, 1 green and 1 blue, n is 4, which gives level 2, damage 3, range 120, 1 bullet, 13
// HP and price 16. The lowest valid recipe, one of each, gives level 1; updateModule asks for a
// recipe only after getErrorMessage has confirmed all three colours.
CraftRoom::Recipe CraftRoom::recipe(int r, int g, int b) {
    const int n = r + g + b;
    return {n - 2, r + 1, 95 + 25 * g, b, 5 + 2 * n, 4 * n};
}

void CraftRoom::newPreConstruction() {
    MScene::newPreConstruction();
    bg = nullptr;
    t1 = t2 = platform = nullptr;
    crystallsR = crystallsG = crystallsB = crystallsRa = crystallsGa = crystallsBa = nullptr;
    defaultAcceptor = nullptr;
    ingeners = nullptr;
    descFrame = nullptr;
    enginersAlert = nullptr;
    R = G = B = 0;
    preview = nullptr;
    playing = false;
    phase = 0;
    tintStrength = rayPower = 0;
    craftR = craftG = craftB = 0;
}

MDisplayObject* CraftRoom::part(const char* name) const {
    return platform ? platform->getChildrenByNameRecursive(name) : nullptr;
}

void CraftRoom::onShow() {
    Galaxy::recreateFriendsColors();
    if (bg) bg->seedLayout(234098);
    Module::dragTime = true;
    Gun::lockAll = true;
    R = G = B = 0;
    st.shownB = -1; // a fresh room always shows its first preview
    // Has to come before updateModule below, which does nothing while playing is still set from an
    // interrupted craft.
    stop();
    if (enginersAlert) enginersAlert->stop();
    setButtonsEnabled(true);
    updateModule();
}

void CraftRoom::stop() {
    playing = false;
    for (const char* hand : {"lh", "rh"})
        if (auto* h = dynamic_cast<engine::MMovieClip*>(part(hand))) h->stopRecursive();
    if (t1) t1->stop();
    if (t2) t2->stop();
    for (const char* spark : {"flash1", "flash2"})
        if (MDisplayObject* s = part(spark)) s->scale = 0;
}

bool CraftRoom::canIncrease(int count) {
    if (count == 0) return true;
    // Each colour counts as at least one, which keeps a place free for colours not chosen yet.
    // With 4 engineers, a second red is allowed (1+1+1 is below 4) but a third is refused (2+1+1
    // is not). The first crystal of a colour skips this test altogether.
    if (std::max(1, R) + std::max(1, G) + std::max(1, B) < Hangar::enginersCount) return true;
    if (enginersAlert) {
        enginersAlert->resetTimeLine();
        enginersAlert->play();
    }
    return false;
}

// Works on R, G or B through the reference. On success only the text of crystals left changes
// here, and the preview waits for a later updateModule call; if the effect cannot be loaded, the
// refresh happens at once instead.
void CraftRoom::add(int& chosen, int have, const char* effect, engine::MTextField* left) {
    if (playing || !canIncrease(chosen)) return;
    if (have > chosen) {
        chosen += 1;
        try {
            addChildFromLib(effect);
        } catch (const engine::LibError& e) {
            engine::system::log(std::string("CraftRoom: ") + e.what());
            updateModule();
        }
        setText(left, times(have - chosen));
    } else {
        ShopItem::showNoEnoughtCrystals();
    }
}

void CraftRoom::addR() {
    add(R, GameplayScene::crystalsR, "animR", crystallsR);
}

void CraftRoom::addG() {
    add(G, GameplayScene::crystalsG, "animG", crystallsG);
}

void CraftRoom::addB() {
    add(B, GameplayScene::crystalsB, "animB", crystallsB);
}

void CraftRoom::remove(int& chosen, const char* effect) {
    // A colour once chosen cannot go back below one this way; only reset returns it to zero.
    if (playing || chosen <= 1) return;
    chosen -= 1;
    try {
        addChildFromLib(effect);
    } catch (const engine::LibError& e) {
        engine::system::log(std::string("CraftRoom: ") + e.what());
    }
    updateModule();
}

void CraftRoom::removeR() {
    remove(R, "animRr");
}

void CraftRoom::removeG() {
    remove(G, "animGr");
}

void CraftRoom::removeB() {
    remove(B, "animBr");
}

void CraftRoom::reset() {
    if (playing) return;
    R = G = B = 0;
    updateModule();
}

std::string CraftRoom::getErrorMessage() const {
    if (R <= 0) return "NEED_RC";
    if (G <= 0) return "NEED_GC";
    if (B <= 0) return "NEED_BC";
    return "";
}

void CraftRoom::updateModule() {
    // The machine crafts the preview it started with.
    if (playing) return;
    // The shown counts act as a key: with an unchanged recipe the existing preview and texts stay.
    // The key is stored before the preview is made, so a failed creation is not tried again until
    // the counts change or the room is shown anew.
    if (R == st.shownR && G == st.shownG && B == st.shownB) return;
    st.shownR = R;
    st.shownG = G;
    st.shownB = B;
    std::string count = MLocale::g("INGENERS");
    count += ' ';
    count += std::to_string(R + G + B);
    count += '/';
    count += std::to_string(Hangar::enginersCount);
    setText(ingeners, count);
    setText(crystallsRa, times(R));
    setText(crystallsGa, times(G));
    setText(crystallsBa, times(B));
    setText(crystallsR, times(GameplayScene::crystalsR - R));
    setText(crystallsG, times(GameplayScene::crystalsG - G));
    setText(crystallsB, times(GameplayScene::crystalsB - B));

    auto* container = part("container") ? part("container")->asContainer() : nullptr;
    // The old preview is removed only if it is still in use and still hangs in this container, as
    // the object may have been released or moved elsewhere since.
    if (preview && !preview->isInFreeList() && preview->parent == container) preview->remove();
    preview = nullptr;
    MDisplayObject* circle = part("circle");
    if (circle) circle->visible = false;
    auto* message = dynamic_cast<engine::MTextField*>(part("message"));

    const std::string reason = getErrorMessage();
    if (!reason.empty()) {
        if (descFrame) descFrame->hide();
        if (message) {
            message->visible = true;
            message->setText(MLocale::g(reason));
        }
        return;
    }
    if (message) message->visible = false;
    const Recipe r = recipe(R, G, B);
    try {
        preview =
            Module::getNew(Module::CRAFTED, r.level, 0, 0, r.damage, r.range, r.bulletsCount, r.HP, r.price);
    } catch (const std::exception& e) {
        engine::system::log(std::string("CraftRoom: ") + e.what());
        return;
    }
    // Half transparency is also the starting value of the craft: update raises alpha from here to
    // 1 and takes 1 as the sign that the weapon is finished.
    preview->alpha = 0.5;
    if (descFrame) descFrame->show(preview->getTitle(), preview->getDescText());
    if (container) container->addChild(preview);
    if (circle) {
        circle->visible = true;
        // The circle follows the range: one green crystal gives 120 / 125 = 0.96, two give 145 /
        // 125 = 1.16.
        circle->scale = preview->range / 125.0;
    }
}

void CraftRoom::setButtonsEnabled(bool enabled) {
    Hangar::setButtonsEnabled(this, enabled);
}

void CraftRoom::go() {
    if (playing) return;
    const std::string reason = getErrorMessage();
    if (!reason.empty()) {
        engine::MButton* b = engine::MButton::clickedButton;
        const double x = b ? b->x_Global : 375, y = b ? b->y_Global - 30 : 240;
        engine::FlyText::flyText(MLocale::g(reason), x, y);
        return;
    }
    // An add whose flight has not ended yet is in the recipe: the preview shows what is crafted.
    updateModule();
    if (!preview) return;
    // R, G and B are copied because complete charges these copies, whatever happens to the chosen
    // counts in between.
    craftR = R;
    craftG = G;
    craftB = B;
    setButtonsEnabled(false);
    phase = 0;
    tintStrength = 0;
    rayPower = 0;
    playing = true;
    for (const char* hand : {"lh", "rh"})
        if (auto* h = dynamic_cast<engine::MMovieClip*>(part(hand))) h->playRecursive();
}

// Finds where a ray meets the preview by walking from the ray's origin along its global rotation,
// then puts the spark at that point and stretches the ray to reach it. Both objects need fresh
// global coordinates first, since preview and hands move between steps.
void CraftRoom::placeRayEnd(engine::MSprite* ray, engine::MSprite* spark, bool leftCorner) {
    MDisplayObject* container = part("container");
    if (!ray || !container) return;
    ray->recalcGlobals();
    container->recalcGlobals();
    const double cx = container->x_Global, cy = container->y_Global;
    const double dx = std::cos(ray->r_Global) * 2, dy = std::sin(ray->r_Global) * 2;
    double x = ray->x_Global, y = ray->y_Global;
    // A ray turned away from the preview would walk for ever: the walk ends after its bound.
    for (int i = 0; i < RAY_WALK_LIMIT; ++i) {
        // The target is a corner region 25 units left or right of the container's centre and 25
        // above it; both the x and the y condition must hold before the walk ends.
        const bool reached = (leftCorner ? x >= cx - 25 : x <= cx + 25) && y >= cy - 25;
        if (reached) break;
        x += dx;
        y += dy;
    }
    if (spark && spark->parent) {
        engine::system::Point p;
        spark->parent->globalToLocal(x, y, p);
        spark->x = p.x;
        spark->y = p.y;
    }
    const double distance = std::hypot(x - ray->x_Global, y - ray->y_Global);
    // A length of 100 units is scale 1, so a ray of 150 units gets scaleX 1.5 and midX 96.
    ray->scaleX = distance / 100;
    ray->midX = ray->scaleX * 64;
}

// While playing, tintStrength first climbs to 1 in about 100 steps, then alpha goes from 0.5 to 1
// in about 50, and only then does phase count. The rays burn until phase 60 and fade over about 50
// steps; the tint falls after phase 60 and is gone near 160. The craft completes at phase 201.
void CraftRoom::update() {
    ++st.counter;
    if (!playing) return;
    if (random() < 0.02 && t1) t1->isPlaying = !t1->isPlaying;
    if (random() < 0.02 && t2) t2->isPlaying = !t2->isPlaying;
    // If the preview was released in mid-craft, the machine stops and the buttons come back
    // without any crystals being charged.
    if (!preview || preview->isInFreeList()) {
        stop();
        setButtonsEnabled(true);
        return;
    }
    if (preview->alpha >= 1) {
        phase += 1;
        if (phase > 60) tintStrength = toward(tintStrength, 0, 0.01);
        if (tintStrength <= 0 && phase > 200) {
            complete();
            return;
        }
    } else {
        tintStrength = toward(tintStrength, 1, 0.01);
        if (tintStrength >= 1) preview->alpha = std::min(1.0, preview->alpha + 0.01);
    }
    auto* ray1 = dynamic_cast<engine::MSprite*>(part("ray1"));
    auto* ray2 = dynamic_cast<engine::MSprite*>(part("ray2"));
    auto* flash1 = dynamic_cast<engine::MSprite*>(part("flash1"));
    auto* flash2 = dynamic_cast<engine::MSprite*>(part("flash2"));
    if (phase < 60) {
        rayPower = toward(rayPower, 1, 0.02);
        for (engine::MSprite* ray : {ray1, ray2})
            if (ray) ray->midY = (random() * 4 - 2) * tintStrength;
    } else {
        for (const char* hand : {"lh", "rh"})
            if (auto* h = dynamic_cast<engine::MMovieClip*>(part(hand))) h->stopRecursive();
        rayPower = toward(rayPower, 0, 0.02);
    }
    // This is the ray's scale from the previous step, so the trembling grows and dies with the ray
    // power. Its random sign does not matter, as the offsets spread evenly around zero.
    const double shake = ray1 ? ray1->scaleY : 0;
    preview->x = (random() * 4 - 2) * shake;
    preview->y = (random() * 4 - 2) * shake;
    preview->tint = tintStrength + 0.1;
    if (preview->gun) preview->gun->tint = tintStrength + 0.1;
    if (preview->bar) preview->bar->tint = tintStrength + 0.1;
    for (engine::MSprite* ray : {ray1, ray2})
        if (ray) ray->scaleY = rayPower * (random() < 0.5 ? -1 : 1);
    for (engine::MSprite* spark : {flash1, flash2}) {
        if (!spark) continue;
        spark->r = random() * 6.283185307179586;
        spark->scale = rayPower;
    }
    // True once in 16 steps; the counter runs on between crafts, so the first sound may come up to
    // 15 steps after the start.
    if ((st.counter & 15) == 1) engine::sound::Sounder::snd(28, rayPower);
    placeRayEnd(ray1, flash1, true);
    placeRayEnd(ray2, flash2, false);
}

void CraftRoom::complete() {
    Module* m = preview;
    // The room lets go of the weapon first, so the updateModule call inside reset cannot remove it
    // as an old preview.
    preview = nullptr;
    // The global position is read before addChild changes the parent, so the weapon can be placed
    // at the same coordinates under the room.
    m->recalcGlobals();
    const double gx = m->x_Global, gy = m->y_Global;
    // update never leaves the tint below 0.1, so it has to be cleared on the module, its gun and
    // its bar.
    m->tint = 0;
    if (m->gun) m->gun->tint = 0;
    if (m->bar) m->bar->tint = 0;
    addChild(m);
    m->x = m->toX = gx;
    m->y = m->toY = gy;
    if (defaultAcceptor) defaultAcceptor->accept(m);
    m->xSpeed = 30;
    m->ySpeed = random() * 30 - 15;

    // Clears playing; without that the reset at the end would return early and the old recipe
    // would stay selected.
    stop();
    setButtonsEnabled(true);

    // The crystals the preview was made from, and the module, in one write.
    GameplayScene::crystalsR -= craftR;
    GameplayScene::crystalsG -= craftG;
    GameplayScene::crystalsB -= craftB;
    Hangar::save();
    if (Hangar::currentHangar) Hangar::currentHangar->needReloadStore = true;
    using engine::system::Settings;
    std::string store = Settings::readString(Hangar::STORE_KEY, "");
    if (!store.empty()) store += "#";
    // The record is appended behind the existing ones with "#" between them, so modules already in
    // the store are kept.
    store += m->save();
    Settings::write(Hangar::STORE_KEY, store);
    Settings::flush();

    reset();
}

} // namespace gameObjects::scenes
