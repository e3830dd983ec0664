// Sections:
//   ---- reflection
//   ---- the level save
//   ---- level state
//   ---- spawning
//   ---- level flow
//   ---- showing and building the level
//   ---- the frame update
//   ---- leaving the scene
//   ---- the waves' host
#include "gameObjects/scenes/GameplayScene.h"

#include "AlienSettings.h"
#include "Galaxy.h"
#include "Random.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MFillSprite.h"
#include "engine/MMovieClip.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/MTileGrid.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/sound/Music.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Keys.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"
#include "engine/system/Settings.h"
#include "engine/system/TouchPoint.h"
#include "engine/tween/HideTween.h"
#include "gameObjects/Background.h"
#include "gameObjects/DescriptionFrame.h"
#include "gameObjects/Effects.h"
#include "gameObjects/Gun.h"
#include "gameObjects/LevelPlacing.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gameObjects::scenes {

using engine::system::Settings;

// ---- reflection

namespace {
// The back button's call: going home without the win panel.
void goHomeFromButton() {
    // With false, the call has no effect once the game has ended, so the back button cannot cut
    // short the way through the win panel.
    GameplayScene::goHome(false);
}
} // namespace

// gameIsEnded is exposed through setGameIsEnded and not as a plain field, so a write by name also
// runs the reload delay hook.
VELLORUM_REFLECT(
    gameObjects::scenes::GameplayScene, "gameObjects.scenes.GameplayScene", engine::MScene,
    V_SLOT(bg) V_SLOT(layer) V_SLOT(backBtn) V_SLOT(crys) V_SLOT(bgGround) V_SLOT(f_top) V_SLOT(f_bar)
        V_SLOT(descFrame) V_SLOT(debug) V_FIELD(currentLevelX) V_FIELD(currentLevelY) V_FIELD(completedLevelX)
            V_FIELD(completedLevelY) V_FIELD(maxCompletedLevelNum) V_FIELD(SEED) V_FIELD(layerY) V_FIELD(W)
                V_FIELD(H) V_FIELD(boundLeft) V_FIELD(boundRight) V_FIELD(boundUp) V_FIELD(boundDown)
                    V_FIELD(shipStartX) V_FIELD(shipStartY) V_FIELD(alienLairX) V_FIELD(alienLairY)
                        V_FIELD(xSpeed) V_FIELD(ySpeed) V_FIELD(lockScreenCounter) V_FIELD(time)
                            V_FIELD(score) V_FIELD(triesCounter) V_FIELD(crystalsR) V_FIELD(crystalsG)
                                V_FIELD(crystalsB) V_FIELD(showedCrystals) V_METHOD(getCurrentLevelNum)
                                    V_METHOD(recalcMaxCompletedLeve) V_METHOD(callSupport) V_METHOD(fuelTaked)
                                        V_METHOD(win) V_METHOD(showWinPanel) V_METHOD(winOkClick)
                                            .method("goHome", &goHomeFromButton) V_METHOD(playWinMusic)
                                                V_METHOD(continuePossible) V_METHOD(continueGame)
                                                    V_METHOD(startNewGameSafe) V_METHOD(startNewGame)
                                                        V_METHOD(reset) V_METHOD(restartLevel)
                                                            V_METHOD(shipLost) V_METHOD(tryas)
                                            .prop(
                                                "gameIsEnded", [](GameplayScene&) { return st.gameIsEnded; },
                                                [](GameplayScene&, bool v) { setGameIsEnded(v); }))

namespace {

double platformRandom() {
    return engine::MMovieClip::platformRandom();
}

std::string hex(int v) {
    char buf[16];
    // The value is widened before it is negated, so even the lowest int has a valid magnitude. The
    // sign goes in front: -26 becomes "-1a".
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(v < 0 ? -static_cast<long long>(v) : v));
    return (v < 0 ? "-" : "") + std::string(buf);
}

// A record field: an optional "-" and decimal digits; anything else reads as 0; wraps to 32 bits.
int32_t recordField(const std::string& s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    if (i == s.size()) return 0;
    uint32_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10u + static_cast<uint32_t>(s[i] - '0');
    }
    // Digits and sign are handled in unsigned arithmetic, where overflow wraps by definition;
    // "-12" becomes 0 - 12 and reads back as -12 after the cast.
    if (neg) v = 0u - v;
    return static_cast<int32_t>(v);
}

// Empty fields are kept, so "a,,b" gives three parts and an empty text gives one empty part.
// Callers can therefore count on at least one element.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

bool isResourceName(const std::string& n) {
    // At least one character has to follow "res_", and the loop below admits only letters, digits
    // and underscores, so a name can never contain the separators "," and "#" of the saved list.
    if (n.size() < 5 || n.compare(0, 4, "res_") != 0) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::string pendingKey() {
    return "pendingReward";
}

} // namespace

// ---- the level save

std::string GameplayScene::settingsPrefix(int X, int Y) {
    // Coordinates are written in hexadecimal: X = -1 and Y = 26 give "-1|1a". Saved keys are built
    // on this text, so a change of format would orphan existing saves.
    return hex(X) + "|" + hex(Y);
}

GameplayScene::LevelMusic GameplayScene::levelMusic(int levelNum) {
    static constexpr LevelMusic byRest[3] = {{9, 8}, {61, 60}, {58, 8}};
    // Adding 3 before the second remainder keeps the index in 0 to 2 for negative levels too: -1
    // gives -1, then 2, then entry 2.
    return byRest[((levelNum % 3) + 3) % 3];
}

bool GameplayScene::levelIsCompleted(int X, int Y) {
    return Settings::readBool(settingsPrefix(X, Y) + "c", false);
}

bool GameplayScene::resourcesIsSaved(int X, int Y) {
    // A level whose resources have all been taken still counts as saved, because
    // formatResourceList writes the word "empty" and not a blank text.
    return !Settings::readString(settingsPrefix(X, Y) + "_rs", "").empty();
}

void GameplayScene::recalcMaxCompletedLeve() {
    // The maximum can only grow here, so completing an earlier level again does not lower it.
    maxCompletedLevelNum = std::max(maxCompletedLevelNum, xyToLevelNum(completedLevelX, completedLevelY));
}

void GameplayScene::completeLevel(int X, int Y) {
    const std::string p = settingsPrefix(X, Y);
    Settings::clear(p + "_rs");
    Settings::write(p + "c", true);
    completedLevelX = X;
    completedLevelY = Y;
    recalcMaxCompletedLeve();
    // The reward comes on the win panel after the heart's death throes; kept with the
    // completion so that a quit in between does not lose it.
    Settings::write(pendingKey(), std::to_string(X) + "," + std::to_string(Y) + "," +
                                      std::to_string(Galaxy::rewardCrystals));
    // Reopens payment for the reward just stored; winOkClick sets the flag again when it pays.
    st.winPaid = false;
    hangar().saveProgress();
    // On the device at once: a won planet is never played again, so neither the completion nor
    // its pending reward may wait for the next flush.
    Settings::flush();
}

std::optional<GameplayScene::PendingReward> GameplayScene::pendingReward() {
    const std::string v = Settings::readString(pendingKey(), "");
    if (v.empty()) return std::nullopt;
    std::vector<std::string> f = split(v, ',');
    // A record with fewer than three fields counts as no reward, while a field that is not a
    // number reads as 0 through recordField.
    if (f.size() < 3) return std::nullopt;
    return PendingReward{recordField(f[0]), recordField(f[1]), recordField(f[2])};
}

void GameplayScene::clearPendingReward() {
    Settings::clear(pendingKey());
}

std::string GameplayScene::formatResourceList(const std::vector<SavedResource>& list) {
    std::string out;
    for (const SavedResource& r : list) {
        if (!isSavedResourceName(r.name)) continue;
        if (!out.empty()) out += "#";
        // Positions are rounded to whole units: a named resource at 12.6, -3.2 is written as
        // "13,-3," and its name, an unnamed one just as "13,-3".
        out += std::to_string(arith::toInt(std::round(r.x))) + "," +
               std::to_string(arith::toInt(std::round(r.y)));
        if (!r.name.empty()) out += "," + r.name;
    }
    // The marker word tells a level with nothing left apart from a level that was never saved.
    return out.empty() ? "empty" : out;
}

std::vector<SavedResource> GameplayScene::parseResourceList(const std::string& text,
                                                            std::vector<std::string>* skipped) {
    std::vector<SavedResource> out;
    if (text.empty() || text == "empty") return out;
    for (const std::string& entry : split(text, '#')) {
        std::vector<std::string> f = split(entry, ',');
        // Two numbers are enough for an entry; a third field must be a well-formed name other than
        // "res_f". Rejected entries go to skipped, when the caller passes a list, and the rest of
        // the text is still read.
        if (f.size() < 2 || (f.size() >= 3 && !isResourceName(f[2])) || (f.size() >= 3 && f[2] == "res_f")) {
            if (skipped) skipped->push_back(entry);
            continue;
        }
        SavedResource r;
        r.x = recordField(f[0]);
        r.y = recordField(f[1]);
        if (f.size() >= 3) r.name = f[2];
        out.push_back(r);
    }
    return out;
}

std::vector<SavedResource> GameplayScene::resourcesToRestore(const std::string& text,
                                                             std::vector<std::string>* skipped) {
    std::vector<SavedResource> out;
    for (SavedResource& r : parseResourceList(text, skipped)) {
        // Names the library does not hold are dropped here, before anything is spawned. Entries
        // without a name pass, since spawnResource picks a kind for them.
        if (!r.name.empty() && !engine::Lib::hasObject(r.name)) {
            if (skipped) skipped->push_back(r.name);
            continue;
        }
        out.push_back(std::move(r));
    }
    return out;
}

GameplayScene::HangarLink& GameplayScene::hangar() {
    static HangarLink link; // filled by the hangar as the game's code is loaded
    return link;
}

// ---- level state

void GameplayScene::setGameIsEnded(bool v) {
    st.gameIsEnded = v;
    // The hook runs on each call, for false as well as true. firstShow writes st.gameIsEnded
    // directly and so does not trigger it.
    if (unitsReloadDelay) unitsReloadDelay(MAX_RELOAD_DELAY);
}

bool GameplayScene::isGround(double x, double y) {
    return Galaxy::isGround(x, y);
}

bool GameplayScene::isGroundLocal(double x, double y) {
    if (!mainLayer) return false;
    // Takes a point in scene coordinates and subtracts the layer's offset: with the layer at x =
    // -200, scene x 375 is ground x 575.
    return Galaxy::isGround(x - mainLayer->x, y - mainLayer->y);
}

// ---- spawning

namespace {

// Expects scene coordinates and converts them to the layer's own by subtracting its offset.
// Without a main layer the object only gets its position and no parent.
void toLayer(engine::MDisplayObject* o, double x, double y) {
    if (GameplayScene::mainLayer) {
        o->x = x - GameplayScene::mainLayer->x;
        o->y = y - GameplayScene::mainLayer->y;
        GameplayScene::mainLayer->addChild(o);
    } else {
        o->x = x;
        o->y = y;
    }
}

} // namespace

engine::MDisplayObject* GameplayScene::spawnExplode(const std::string& name, double x, double y) {
    engine::MDisplayObject* o = engine::Lib::loadObject(name);
    o->r = platformRandom() * engine::MEngine::PI2;
    toLayer(o, x, y);
    return o;
}

engine::MDisplayObject* GameplayScene::spawnResource(double x, double y, const std::string& name) {
    std::string n = name;
    if (n.empty()) {
        // Without a given name, about 97 of 100 draws give "res_C"; the rest are split evenly
        // between red, green and blue, about one in a hundred each.
        if (platformRandom() > 0.03) {
            n = "res_C";
        } else {
            const double k = platformRandom();
            n = k < 1.0 / 3 ? "res_R" : (k < 2.0 / 3 ? "res_G" : "res_B");
        }
    }
    engine::MDisplayObject* o = engine::Lib::loadObject(n);
    o->r = 0;
    toLayer(o, x, y);
    // A kind that was drawn here is recorded with an empty name. If the level is saved from this
    // list, such an entry holds only its position, and its kind is drawn afresh when it is
    // restored.
    st.spawned.push_back({o, name.empty() ? std::string() : n});
    if (resourceRegister) resourceRegister(o);
    return o;
}

engine::MDisplayObject* GameplayScene::spawnAlien(const std::string& name, const AlienSettings& record,
                                                  double x, double y) {
    engine::MDisplayObject* o = engine::Lib::loadObject(name);
    toLayer(o, x, y);
    if (alienSetup) alienSetup(o, record);
    return o;
}

engine::MDisplayObject* GameplayScene::spawnAlienAtSide(const std::string& name, const AlienSettings& record,
                                                        int /*side*/, double yShift) {
    const double sy = -30 + yShift;
    // The start x is 50 plus a remainder by 650, so a remainder of 130 gives 180. The side
    // argument plays no part in it.
    const double sx = 50 + arith::rem(Random::g(), 650);
    engine::MDisplayObject* o = spawnAlien(name, record, sx, sy);
    o->r = Random::rnd() * 2 * M_PI;
    if (auto* s = dynamic_cast<engine::MSprite*>(o)) {
        s->xSpeed = Random::rnd() - 0.5;
        s->ySpeed = Random::rnd() - 0.5;
    } else {
        // Both draws are spent even when the object is no sprite, so the sequence of Random does
        // not depend on the object's type.
        Random::rnd();
        Random::rnd();
    }
    return o;
}

void GameplayScene::spawnStar(double x, double y, int count) {
    // Stars go to the scene itself and not to the scrolling layer, so x and y are scene
    // coordinates. Outside a level the stage's current scene takes them.
    engine::MDisplayObjectContainer* to = currentScene
                                              ? static_cast<engine::MDisplayObjectContainer*>(currentScene)
                                              : engine::MStage::currentScene;
    if (!to) return;
    for (int i = 0; i < count; ++i) {
        auto* s = dynamic_cast<engine::MSprite*>(engine::Lib::loadObject("star"));
        if (!s) continue;
        s->x = x + platformRandom() * 10 - 5;
        s->y = y + platformRandom() * 10 - 5;
        s->xSpeed = platformRandom() * 30 - 15;
        s->ySpeed = platformRandom() * 30 - 15;
        to->addChild(s);
    }
}

void GameplayScene::addToBulletsLayer(engine::MDisplayObject* object) {
    // The object's current position is read as scene coordinates and rewritten for the layer, so
    // calling this twice on one object would shift it twice.
    toLayer(object, object->x, object->y);
}

void GameplayScene::pointToThisTarget(engine::MDisplayObject* target) {
    if (!currentScene || !target) return;
    // Without the isEnemyUnit hook each target counts as friendly and gets the good pointer.
    const bool bad = isEnemyUnit && isEnemyUnit(target);
    auto* p = dynamic_cast<TargetPointer*>(engine::Lib::loadObject(bad ? "pointer_bad" : "pointer_good"));
    if (!p) return;
    p->init(target);
    currentScene->addChild(p);
}

void GameplayScene::tryas(double strength) {
    // A weaker shake never replaces a stronger one, and 35 is the ceiling: with 10 running, 5 is
    // ignored and 50 becomes 35. updateCamera takes off 1 per step, so the strongest shake lasts
    // 35 steps.
    if (strength > st.tryasStrength) st.tryasStrength = std::min(35.0, strength);
}

// ---- level flow

void GameplayScene::callSupport() {
    engine::MButton* b = engine::MButton::clickedButton;
    // The calling module is found as the parent of the clicked button, so this works only from a
    // button placed directly in its module. Otherwise level 1 is used and the effect on the ship
    // is left out.
    auto* module = b ? dynamic_cast<Module*>(b->parent) : nullptr;
    const int level = module ? module->level : 1;
    engine::sound::Sounder::snd(56);
    // A CALL module above the levels the library holds calls the strongest ship there is.
    std::string name;
    // Searches downwards: level 5 with ships up to 3 in the library tries 5 and 4, then takes 3.
    for (int l = level; l >= 1 && name.empty(); --l)
        if (engine::Lib::hasObject("supportShip_" + std::to_string(l)))
            name = "supportShip_" + std::to_string(l);
    if (currentScene && !name.empty()) currentScene->addChildFromLib(name);
    if (module && ship && engine::Lib::hasObject("supportShip_w")) {
        engine::MDisplayObject* w = engine::Lib::loadObject("supportShip_w");
        w->x = module->x;
        w->y = module->y;
        (ship->guns ? ship->guns : ship)->addChild(w);
    }
    Module::buttonPressed();
}

bool GameplayScene::fuelTaked() {
    // Adds 2 units but never beyond the tank's capacity; the return value is false whether or not
    // anything was added.
    if (ship) ship->currentFuel = std::min<double>(ship->TOTAL_FUEL, ship->currentFuel + 2);
    return false;
}

void GameplayScene::win() {
    MainMenu::rateboxShow();
    if (currentScene && currentScene->descFrame) {
        currentScene->descFrame->visible = false;
        if (engine::MDisplayObject* h = currentScene->descFrame->getChildrenByName("help")) h->remove();
    }
    if (aliensLoseControl) aliensLoseControl();
    completeLevel(currentLevelX, currentLevelY);
    // From here goHome(false) is refused, so the way home leads through winOkClick, which passes
    // true.
    setGameIsEnded(true);
    if (currentScene && currentScene->backBtn) engine::tween::HideTween::hideIt(currentScene->backBtn);
    engine::ads::GoogleAnality::trackEvent(
        "system", "win", "level_X" + std::to_string(currentLevelX) + "_Y" + std::to_string(currentLevelY),
        triesCounter);
    // Cleared only after the tracking call above has reported the number of tries.
    triesCounter = 0;
    // goHome and shipLost replace only NONE, so a win recorded here stays a win until onHide
    // reports it.
    st.outcome = LevelOutcome::WON;
}

void GameplayScene::showWinPanel() {
    if (!currentScene) return;
    if (!engine::Lib::hasObject("win_panel")) {
        // No reward panel in this build: the reward is paid and the ship goes home.
        engine::system::log("No \"win_panel\" in the object library: the reward is paid at once");
        winOkClick();
        return;
    }
    currentScene->addChildFromLib("win_panel");
}

int GameplayScene::payPendingReward() {
    const std::optional<PendingReward> p = pendingReward();
    if (!p) return 0;
    hangar().addCrystals(p->crystals);
    // The record is cleared before progress is saved, so the saved state holds the crystals
    // without the pending reward, and a second call finds nothing to pay.
    clearPendingReward();
    hangar().saveProgress();
    return p->crystals;
}

void GameplayScene::winOkClick() {
    // Pays once per level: the pending reward stored with the completion.
    if (!st.winPaid) {
        payPendingReward();
        st.winPaid = true;
    }
    goHome(true);
}

void GameplayScene::goHome(bool isWinPanel) {
    // Two guards: an ended game accepts only the win panel's call, and homeGoing lets a departure
    // start just once, so a second call cannot add another splash.
    if (st.gameIsEnded && !isWinPanel) return;
    if (st.homeGoing) return;
    st.homeGoing = true;
    engine::sound::Music::stop();
    hangar().playArrival();
    if (ship) ship->startEffect("eff_hideWave");
    if (st.outcome == LevelOutcome::NONE) st.outcome = LevelOutcome::LEFT;
    setGameIsEnded(true);
    if (currentScene) currentScene->addChildFromLib("splash");
}

void GameplayScene::playWinMusic() {
    engine::sound::Music::resetPosition(10, 0);
    engine::sound::Music::playMusic(10, 0);
}

bool GameplayScene::continuePossible() {
    return hangar().exists() || !Settings::read("currentLevelX").is_null();
}

void GameplayScene::continueGame() {
    if (!continuePossible()) {
        startNewGame();
        return;
    }
    hangar().loadProgress();
    if (engine::Lib::hasScene("hangar")) {
        std::vector<std::string> next = {"hangar"};
        // If the current level is already won, the map is queued behind the hangar so that another
        // level can be chosen. The test comes after loadProgress, once saved progress has been
        // read.
        if (levelIsCompleted(currentLevelX, currentLevelY) && engine::Lib::hasScene("mapScene"))
            next.push_back("mapScene");
        showOverMenu(next);
    } else {
        // No hangar in this build: play the current level straight away.
        showOverMenu({"gameplay"});
    }
}

void GameplayScene::startNewGameSafe() {
    if (continuePossible()) {
        // Existing progress is wiped only by the YES callback; the function itself returns without
        // changing it.
        engine::MStage::showQuestion(
            engine::system::MLocale::g("SUREENEW_TITLE"), engine::system::MLocale::g("SUREENEW_TEXT"), "YES",
            [] { startNewGame(); }, "NO");
    } else {
        startNewGame();
    }
}

void GameplayScene::startNewGame() {
    reset();
    showOverMenu({engine::Lib::hasScene("hangar") ? "hangar" : "gameplay"});
}

void GameplayScene::showOverMenu(const std::vector<std::string>& scenes) {
    // The main menu stays at the bottom of the stack for the whole run: from the menu itself the
    // scenes are shown over it; from a screen over it (the settings) they take that screen's place.
    const bool fromBottom = engine::MStage::showStack.empty();
    // From the menu, {"hangar", "mapScene"} shows the hangar now and queues the map. From a screen
    // above the menu both are queued, and closing that screen afterwards lets them take over.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (i == 0 && fromBottom)
            engine::MStage::showItSceneNow(scenes[i]);
        else
            engine::MStage::showItSceneLater(scenes[i]);
    if (!fromBottom) engine::MStage::closeCurrentScene();
}

void GameplayScene::reset() {
    // Everything stored goes first, because the hangar's fresh progress and the two keys at the
    // end would be lost if the wipe came later.
    Settings::clearAll();
    currentLevelX = currentLevelY = 0;
    completedLevelX = -1;
    completedLevelY = 0;
    maxCompletedLevelNum = 0;
    hangar().resetProgress();
    hangar().loadProgress();
    Settings::write("b25-1", true);
    Settings::write("b10-1", true);
}

void GameplayScene::restartLevel() {
    // Acts only while a level is the stage's current scene; the same library scene is queued by
    // name, which allows a call from within the running level.
    if (dynamic_cast<GameplayScene*>(engine::MStage::currentScene) && currentScene)
        engine::MStage::showItSceneLater(currentScene->nameInLib);
}

void GameplayScene::shipLost() {
    if (st.outcome == LevelOutcome::NONE) st.outcome = LevelOutcome::LOST;
    goHome();
}

// ---- showing and building the level

void GameplayScene::newPreConstruction() {
    MScene::newPreConstruction();
    bg = nullptr;
    layer = nullptr;
    backBtn = nullptr;
    crys = nullptr;
    bgGround = nullptr;
    f_top = f_bar = nullptr;
    descFrame = nullptr;
    debug = nullptr;
    // Makes the next onShow build a level from scratch; firstShow then runs once, and later shows
    // of the same object skip it.
    needInit = true;
}

void GameplayScene::constructor() {
    MScene::constructor();
    needInit = true;
}

void GameplayScene::onShow() {
    st.tryasStrength = 0;
    // The shared pointers are set before firstShow, because spawning and generation reach the
    // layer and the scene through them.
    mainLayer = layer;
    currentScene = this;
    Wave::host = this;
    Module::dragTime = false;
    Gun::lockAll = false;
    mapGrid = layer ? dynamic_cast<engine::MTileGrid*>(layer->getChildrenByName("map")) : nullptr;
    if (mapGrid) {
        mapGrid->x = 0;
        mapGrid->y = 0;
    }
    // On the first show the level's seed is not known yet: generate seeds the backdrop.
    if (bg && !needInit && SEED > 0) bg->seedLayout(arith::toInt(SEED));
    if (needInit) {
        needInit = false;
        firstShow();
    }
    // Set last, as firstShow is what finds the ship in the layer.
    Module::ship = ship;
}

void GameplayScene::firstShow() {
    const int L = getCurrentLevelNum();
    const LevelMusic m = levelMusic(L);
    music_intro = m.intro;
    music_loop = m.loop;

    st.gameIsEnded = false;
    st.homeGoing = false;
    st.outcome = LevelOutcome::NONE;
    st.winPaid = false;
    showedCrystals = -1;
    // Old entries have to go before saved resources are spawned below, since each spawn adds to
    // this list.
    st.spawned.clear();
    if (clearUnitLists) clearUnitLists();

    ship = layer ? dynamic_cast<Ship*>(layer->getChildrenByName("ship")) : nullptr;
    if (ship) {
        ship->prepareForLevel(); // load, friends, turret order, ySpeed -2, stats, normalise
        st.fuelGaugeSize = ship->TOTAL_FUEL;
    }

    lockScreenCounter = 0;
    xSpeed = ySpeed = 0;
    // The layer has to stand at 0 before the restore: saved positions are the layer's own
    // coordinates, while spawnResource subtracts the layer's offset from what it is given. With an
    // offset left over, each resource would land shifted by it.
    if (layer) layer->x = 0;
    layerY = 0;
    if (layer) layer->y = 0;

    const std::string prefix = settingsPrefix(currentLevelX, currentLevelY);
    std::optional<std::string> savedList;
    if (std::string saved = Settings::readString(prefix + "_rs", ""); !saved.empty()) savedList = saved;
    if (savedList) {
        std::vector<std::string> skipped;
        for (const SavedResource& r : resourcesToRestore(*savedList, &skipped)) {
            // A failure to load concerns one entry only: it is noted for the log and the remaining
            // resources are still restored.
            try {
                spawnResource(r.x, r.y, r.name);
            } catch (const std::exception& e) {
                skipped.push_back(r.name + " (" + e.what() + ")");
            }
        }
        for (const std::string& s : skipped)
            engine::system::log("Saved resource entry skipped: " + s);
    }

    generate();
    st.savedListAtStart = savedList;

    time = 0;
    st.levelFrames = 0;
    TargetPointer::resetDelay();
    // Runs after both the restore and generate, so resources spawned by either can get a pointer.
    for (const auto& s : st.spawned)
        if (s.name == "res_aust" || s.name == "res_enginer") pointToThisTarget(s.object);

    if (buildAlienBase) buildAlienBase(L, alienLairX, alienLairY);
}

void GameplayScene::generate() {
    const int S = xyToSeed(currentLevelX, currentLevelY);
    SEED = S;
    if (aliensRegainControl) aliensRegainControl();

    // The sky is painted once the new seed is known, so the level repaint (which reads the
    // space colour) gives the ground strip the level's own sky; the generator is left as it
    // was for generation's first draw.
    const uint32_t before = Random::r;
    // createBGtextures may draw from the shared generator, hence the saved state on either side of
    // it. Moving it after Galaxy::generate would break the order described above.
    Background::createBGtextures(S);
    Random::r = before;

    LevelInput in;
    const std::string prefix = settingsPrefix(currentLevelX, currentLevelY);
    if (std::string saved = Settings::readString(prefix + "_rs", ""); !saved.empty())
        in.savedResources = saved;
    in.hangarEngineers = hangar().engineers();
    in.portSize = hangar().portSize();
    // A scene without a ship still generates, with 25 in place of the ship's height.
    in.shipHeight = ship ? ship->height : 25;
    in.fuelRandom = platformRandom();
    Galaxy::generate(currentLevelX, currentLevelY, false, in);

    Wave::init(S);

    LevelPlacing::place(currentScene);

    if (currentScene) {
        if (currentScene->bg) currentScene->bg->seedLayout(S);
        currentScene->scale = 1;
        currentScene->x = 0;
        currentScene->y = 0;
    }
    if (ship) {
        ship->x = shipStartX;
        ship->y = shipStartY;
    }
    if (mainLayer) {
        // Puts the ship's start at 375, 240 on the screen: with shipStartX 1000 the layer goes to
        // -625, and 1000 - 625 = 375. The camera thus begins in place and does not have to travel
        // there from 0.
        mainLayer->x = 375 - shipStartX;
        layerY = 240 - shipStartY;
        mainLayer->y = layerY;
    }
    engine::FlyText::flyText(Galaxy::name, 375, 240, "vipText");
}

// ---- the frame update

void GameplayScene::update() {
    ++time;
    ++st.levelFrames;
    if (moveGlobalTarget) moveGlobalTarget();
    if (debug) {
        debug->remove();
        debug = nullptr;
    }

    const double fuel = ship ? ship->currentFuel : 0;
    if (f_top && f_bar) {
        if (fuel > 0 && st.fuelGaugeSize > 0) {
            // At half fuel f is 0.5: the top sits at y 383 in full height, the bar at 398.5 with
            // scale 6.75. The top shrinks only below a tenth of the tank. TOTAL_FUEL is taken at
            // level start, so the scale stays fixed during the level.
            const double f = fuel / st.fuelGaugeSize;
            f_top->y = 412 - 58 * f;
            f_top->scaleY = std::min(1.0, 10 * f);
            f_bar->y = 412 - 27 * f;
            f_bar->scaleY = 13.5 * f;
            f_top->visible = f_bar->visible = true;
        } else {
            f_top->visible = f_bar->visible = false;
        }
    }

    updateCamera();

    const int c = hangar().crystals();
    // The text is rebuilt only when the count changes; firstShow sets showedCrystals to -1 so that
    // the first step writes it even for 0 crystals.
    if (crys && c != showedCrystals) {
        crys->setText(std::to_string(c));
        showedCrystals = c;
    }

    if (layer) {
        // Screen point 375, 400 is turned into layer coordinates to ask how far the level has
        // progressed. It comes after updateCamera and uses layerY, so it sees this step's scroll
        // without the shake.
        Wave::spawnProcess(Galaxy::mapGenerator.getCurrentPos(-layer->x + 375, -layerY + 400));
    }
}

// Moves the layer so that the ship, plus 100 steps of its present speed, tends towards 375, 300 on
// the screen. Then it limits the layer to the level's bounds, slows the ship at the screen's edge,
// reads the held pointer, and applies backdrop and shake last from the final position.
void GameplayScene::updateCamera() {
    if (!layer) return;
    Ship* sv = ship;
    const double sx = sv ? sv->x : 375 - layer->x;
    const double sy = sv ? sv->y : 300 - layerY;
    const double svx = sv ? sv->xSpeed : 0;
    const double svy = sv ? sv->ySpeed : 0;

    if (lockScreenCounter > 0) {
        // The lock counts down only while no enemy is alive, so the frames given to lockScreen are
        // the pause after the last one falls. Meanwhile the camera does not follow and loses 2
        // percent of its speed per step.
        if (enemiesAlive() == 0) --lockScreenCounter;
        xSpeed *= 0.98;
        ySpeed *= 0.98;
    } else {
        // A resting ship at x 600 with the layer at -100 is 125 too far right: the speed gets -125
        // / 90, about -1.39, and damping leaves about -0.97 from a standing start.
        xSpeed += -(sx + svx * 100 + layer->x - 375) / 90;
        ySpeed += -(sy + svy * 100 + layerY - 300) / 90;
        xSpeed *= 0.7;
        ySpeed *= 0.7;
        // A growing layerY moves the view up the level. Negative speed is cut to zero, so the
        // camera does not follow a ship that flies back down.
        if (ySpeed < 0) ySpeed = 0;
    }
    layer->x += xSpeed;
    layerY += ySpeed;

    // Keeps the screen inside the level: with boundDown 2000 layerY stays at or above -1520, which
    // puts the level's bottom edge at screen y 480. Speed pointing outwards is cleared so that it
    // does not build up against the limit.
    if (layerY < 480 - boundDown) {
        layerY = 480 - boundDown;
        if (ySpeed < 0) ySpeed = 0;
    } else if (layerY > -boundUp) {
        layerY = -boundUp;
        if (ySpeed > 0) ySpeed = 0;
    }
    if (layer->x < 750 - boundRight) {
        layer->x = 750 - boundRight;
        if (xSpeed < 0) xSpeed = 0;
    } else if (layer->x > -boundLeft) {
        layer->x = -boundLeft;
        if (xSpeed > 0) xSpeed = 0;
    }

    if (sv) {
        const double w = sv->width, h = sv->height;
        const double screenX = sv->x + layer->x, screenY = sv->y + layerY;
        // A gentle counterforce, applied only while the ship moves outwards: at width 30 and
        // screen x 739 it is 19 past the margin of 720, which takes 0.05 off its speed.
        if (sv->xSpeed > 0 && screenX > 750 - w) sv->xSpeed += (screenX - (750 - w)) / -380;
        if (sv->xSpeed < 0 && screenX < w) sv->xSpeed += (screenX - w) / -380;
        if (sv->ySpeed > 0 && screenY > 480 - h) sv->ySpeed += (screenY - (480 - h)) / -380;
        if (sv->ySpeed < 0 && screenY < h) sv->ySpeed += (screenY - h) / -380;

        // Touch steering: the held pointer steers the ship as the arrow keys do.
        using engine::system::Keys;
        // Ignored while a button is held down. Within 20 units of the ship on an axis both of its
        // keys are released, so the ship does not jitter around the pointer.
        if (Keys::is_click && !engine::MButton::downedButton) {
            const double mx = engine::MEngine::mouseX, my = engine::MEngine::mouseY;
            if (my < screenY - 20) {
                Keys::is_up = true;
                Keys::is_down = false;
            } else if (my > screenY + 20) {
                Keys::is_down = true;
                Keys::is_up = false;
            } else {
                Keys::is_up = Keys::is_down = false;
            }
            if (mx < screenX - 20) {
                Keys::is_left = true;
                Keys::is_right = false;
            } else if (mx > screenX + 20) {
                Keys::is_right = true;
                Keys::is_left = false;
            } else {
                Keys::is_left = Keys::is_right = false;
            }
        }
    }

    if (bgGround) {
        bgGround->x_shift = layer->x / -600;
        // The ground moves at 0.8 of the layer's speed and repeats each 600 units: layerY 1000
        // gives 800, remainder 200, so y is 740.
        bgGround->y = arith::rem(layerY * 0.8, 600) + 540;
    }

    if (st.tryasStrength > 0) {
        // The shake goes into layer->y only, and layerY keeps the true position, so the offsets
        // cannot add up over time. At full strength 35 the shift is at most 7 units.
        layer->y = layerY + std::sin(st.tryasStrength) * st.tryasStrength * 0.2;
        st.tryasStrength -= 1;
    } else {
        layer->y = layerY;
    }
}

void GameplayScene::onMouseUp(double, double) {
    // A release over a button leaves the direction keys as they are; anywhere else all four are
    // let go, which ends touch steering.
    if (engine::MButton::buttonUnderMouse()) return;
    using engine::system::Keys;
    Keys::is_up = Keys::is_down = Keys::is_left = Keys::is_right = false;
}

// ---- leaving the scene

std::vector<SavedResource> GameplayScene::currentResources() {
    if (resourceListing) return resourceListing();
    std::vector<SavedResource> out;
    for (const auto& s : st.spawned) {
        // Objects that were released or no longer hang in the main layer are not lying in the
        // level any more, so they are left out of the save.
        if (s.object->isInFreeList() || s.object->parent != mainLayer) continue;
        out.push_back({s.object->x, s.object->y, s.name});
    }
    return out;
}

void GameplayScene::saveResources() {
    Settings::write(settingsPrefix(currentLevelX, currentLevelY) + "_rs",
                    formatResourceList(currentResources()));
}

void GameplayScene::onHide() {
    // Level 0 keeps no list (its crystals come back on every visit); a won level keeps none
    // either: winning cleared it and won planets are not played again.
    if (getCurrentLevelNum() != 0 && !levelIsCompleted(currentLevelX, currentLevelY)) saveResources();
    hangar().deliverLoaded();
    engine::achievements::HiscoreManager::submitScores(MainMenu::LEADERBOARDID, getCurrentLevelNum(),
                                                       MainMenu::IOS_LEADERBOARDID);
    if (onLevelEnded) {
        // A scene hidden with no recorded result is reported as left, so the listener never
        // receives NONE.
        LevelOutcome o = st.outcome == LevelOutcome::NONE ? LevelOutcome::LEFT : st.outcome;
        onLevelEnded(currentLevelX, currentLevelY, o, st.levelFrames);
    }
    if (Wave::host == this) Wave::host = nullptr;
    // The shared pointers are dropped last, because saving the resources above still compares with
    // mainLayer. They are kept if another level scene has already taken over.
    if (currentScene == this) {
        currentScene = nullptr;
        mainLayer = nullptr;
        mapGrid = nullptr;
        ship = nullptr;
    }
}

// ---- the waves' host

int GameplayScene::enemiesAlive() {
    // Without the counting hook the answer is 0, so a locked screen then simply runs down its
    // frames.
    return enemiesAliveCount ? enemiesAliveCount() : 0;
}

void GameplayScene::spawnAlienAtSide(Wave::Kind kind) {
    // The small alien enters at the top edge, bigger ones a little higher.
    static const char* const names[3] = {"alien_L", "alien_M", "alien_B"};
    // spawnAlienAtSide adds these to -30, so the three sizes start at y -30, -45 and -65. Both
    // tables are indexed by kind and have to keep its order.
    static const double yShifts[3] = {0, -15, -35};
    const AlienSettings& rec = kind == Wave::SMALL    ? AlienSettings::settingsSmall
                               : kind == Wave::MIDDLE ? AlienSettings::settingsMiddle
                                                      : AlienSettings::settingsBig;
    const char* n = names[kind];
    if (!engine::Lib::hasObject(n)) {
        // No alien of this size in the library: the draws of the entry still go.
        Random::g();
        // With the draw above, these match the start x, the rotation and the two speeds drawn in
        // spawnAlienAtSide; a change in the number of draws there has to be repeated here.
        Random::rnd();
        Random::rnd();
        Random::rnd();
        return;
    }
    spawnAlienAtSide(n, rec, 0, yShifts[kind]);
}

void GameplayScene::announce(const std::string& text) {
    engine::FlyText::flyText(text, 375, 240);
}

void GameplayScene::lockScreen(int frames) {
    // Replaces any lock still running and does not add to it.
    lockScreenCounter = frames;
}

} // namespace gameObjects::scenes
