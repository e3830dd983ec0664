/*
 * Generates the planet at lX, lY as a preview on each show and turns the values Galaxy holds
 * afterwards into texts, crew icons and species panels. The coordinates are class-wide and must be
 * set before the scene is shown. onShow prepares the shared state and the level input, runs
 * Galaxy::generate, and only then calls assembleBigAlien and fillSpecies, since both read which
 * species are present.
 */
#include "gameObjects/scenes/PlanetDetails.h"

#include "AlienSettings.h"
#include "Galaxy.h"
#include "engine/Lib.h"
#include "engine/MSprite.h"
#include "engine/MTextField.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "gameObjects/Background.h"
#include "gameObjects/Gun.h"
#include "gameObjects/Module.h"
#include "gameObjects/scenes/GameplayScene.h"

#include <array>
#include <cstdio>
#include <string>

namespace gameObjects::scenes {

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::system::MLocale;

VELLORUM_REFLECT(gameObjects::scenes::PlanetDetails, "gameObjects.scenes.PlanetDetails", engine::MScene,
                 V_SLOT(title) V_SLOT(danger) V_SLOT(desc) V_SLOT(desc1) V_SLOT(desc2) V_SLOT(desc3)
                     V_SLOT(aust1) V_SLOT(aust2) V_SLOT(enginer1) V_SLOT(enginer2) V_SLOT(littles)
                         V_SLOT(mids) V_SLOT(bc) V_SLOT(bg) V_FIELD(lX) V_FIELD(lY))

namespace {

// A missing panel, a missing child or a child that is no text field is skipped silently.
void setText(MDisplayObjectContainer* panel, const char* child, const std::string& text) {
    if (!panel) return;
    if (auto* t = dynamic_cast<engine::MTextField*>(panel->getChildrenByName(child))) t->setText(text);
}

void show(MDisplayObject* o, bool visible) {
    if (o) o->visible = visible;
}

} // namespace

void PlanetDetails::newPreConstruction() {
    MScene::newPreConstruction();
    title = danger = desc = nullptr;
    desc1 = desc2 = desc3 = nullptr;
    aust1 = aust2 = enginer1 = enginer2 = nullptr;
    littles = mids = nullptr;
    bc = nullptr;
    bg = nullptr;
}

std::string PlanetDetails::archiveName(int levelSeed) {
    char hex[16];
    // Seed 697 gives "mov_2b9.avi". A negative seed is printed as its unsigned value, at most
    // eight digits with a 32-bit int, which fits the buffer.
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(levelSeed));
    return MLocale::g("ARHVIDEON") + " mov_" + hex + ".avi";
}

void PlanetDetails::onShow() {
    const int S = Galaxy::xyToSeed(lX, lY);
    const int L = Galaxy::xyToLevelNum(lX, lY);
    Galaxy::recreateFriendsColors();
    // These two class-wide values are set before the generation and are still set when onShow
    // returns, unlike isGrayScale below.
    Module::st.ship = nullptr;
    Gun::lockAll = true;

    LevelInput in;
    const std::string saved =
        engine::system::Settings::readString(GameplayScene::settingsPrefix(lX, lY) + "_rs", "");
    // An empty string means nothing is stored for this planet, and the input keeps its default.
    if (!saved.empty()) in.savedResources = saved;
    const GameplayScene::HangarLink& hangar = GameplayScene::hangar();
    // The hangar's functions are optional; an unset one leaves the default of LevelInput.
    if (hangar.engineers) in.hangarEngineers = hangar.engineers();
    if (hangar.portSize) in.portSize = hangar.portSize();

    // Must be on before the backdrop and the level are painted, and off afterwards, or later
    // painting elsewhere would come out monochrome too.
    Galaxy::isGrayScale = true;
    if (bg) bg->seedBackdrop(S);
    Galaxy::generate(lX, lY, true, in);
    Galaxy::isGrayScale = false;

    // The second icon fills first: one engineer shows enginer2 alone, two or more show both. The
    // pilots follow the same pattern.
    show(enginer1, Galaxy::enginersCount >= 2);
    show(enginer2, Galaxy::enginersCount >= 1);
    show(aust1, Galaxy::pilotsCount >= 2);
    show(aust2, Galaxy::pilotsCount >= 1);
    if (title) title->setText(Galaxy::name);
    if (desc) desc->setText(archiveName(S));

    assembleBigAlien();
    if (danger) danger->setText(MLocale::g("DANGERLEVEL") + " " + std::to_string(L));
    fillSpecies();
}

// Moves the parts of a freshly loaded alien onto the stage and adds a separate sprite carrying its
// body picture, then discards the emptied original.
void PlanetDetails::assembleBigAlien() {
    show(littles, Galaxy::smallPresent);
    show(mids, Galaxy::midPresent);
    show(bc, Galaxy::bigPresent);
    MDisplayObjectContainer* stage =
        bc ? dynamic_cast<MDisplayObjectContainer*>(bc->getChildrenByName("bc")) : nullptr;
    if (!stage) return;
    // Emptied before the presence check, so a previous planet's alien neither stays nor piles up
    // under a new one.
    while (MDisplayObject* old = stage->getChildrenAt(0))
        old->remove();
    if (!Galaxy::bigPresent) return;
    // The stored big alien: its arms are its children, its body its own picture, drawn over them.
    MDisplayObject* alien = engine::Lib::loadObject("alien_B");
    auto* body = engine::Lib::loadObjectAs<engine::MSprite>("engine.MSprite");
    if (auto* a = dynamic_cast<engine::MSprite*>(alien); a && body) {
        // The picture and its pivot are copied while the loaded alien still exists.
        body->animation = a->animation;
        body->frame = 0;
        body->midX = a->midX;
        body->midY = a->midY;
    }
    if (MDisplayObjectContainer* c = alien->asContainer())
        while (MDisplayObject* part = c->getChildrenAt(0))
            stage->addChild(part);
    alien->remove();
    if (body) stage->addChild(body);
}

void PlanetDetails::fillSpecies() {
    const std::array<MDisplayObjectContainer*, 3> panels{desc1, desc2, desc3};
    // Panels used by an earlier show must not remain visible when this planet has fewer species.
    for (MDisplayObjectContainer* p : panels)
        show(p, false);
    struct Species {
        bool present;
        const char* name;
        const AlienSettings* stats;
    };
    const Species sizes[] = {{Galaxy::smallPresent, "ALIEN_S", &AlienSettings::settingsSmall},
                             {Galaxy::midPresent, "ALIEN_M", &AlienSettings::settingsMiddle},
                             {Galaxy::bigPresent, "ALIEN_B", &AlienSettings::settingsBig}};
    // Counts the panels used, so present species close up: with small and big only, desc1 shows
    // the small one, desc2 the big one and desc3 stays hidden.
    size_t next = 0;
    for (const Species& s : sizes) {
        if (!s.present || next >= panels.size()) continue;
        // The panel is counted even when it is missing, so its species is left out and the next
        // one keeps its own place.
        MDisplayObjectContainer* p = panels[next++];
        if (!p) continue;
        p->visible = true;
        setText(p, "t", MLocale::g(s.name));
        setText(p, "h", MLocale::g("HEALTH") + " " + std::to_string(s.stats->HP));
        setText(p, "d", MLocale::g("DAMAGE") + " " + std::to_string(s.stats->damage));
        // Shooting takes precedence when both flags are set; with neither, the kind is melee.
        setText(p, "a",
                MLocale::g(s.stats->isShoot ? "SHOOTER" : (s.stats->isCamicadze ? "KAMIKADZE" : "MELE")));
    }
}

} // namespace gameObjects::scenes
