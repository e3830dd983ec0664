#include "harness/Pilot.h"

#include "Galaxy.h"
#include "Wave.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/Call.h"
#include "engine/system/Settings.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"

#include <algorithm>
#include <cmath>

namespace harness {

using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::LevelOutcome;
using json = nlohmann::json;

namespace {

constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;

std::vector<Pilot::SceneStep>& sceneSteps() {
    static std::vector<Pilot::SceneStep> steps;
    return steps;
}

const char* outcomeName(LevelOutcome o) {
    switch (o) {
    case LevelOutcome::WON:
        return "won";
    case LevelOutcome::LOST:
        return "lost";
    default:
        return "left";
    }
}

GameplayScene* playing() {
    return dynamic_cast<GameplayScene*>(engine::MStage::currentScene);
}

bool rockAt(int col, int row) {
    return Galaxy::cell(col, row);
}

// The open span of a row nearest to a column: its middle in pixels, or the column's own.
double spanMiddle(int row, int col) {
    const int W = Galaxy::W;
    int c = std::clamp(col, 0, std::max(0, W - 1));
    if (rockAt(c, row)) {
        for (int d = 1; d < W; ++d) {
            if (c - d >= 0 && !rockAt(c - d, row)) {
                c -= d;
                break;
            }
            if (c + d < W && !rockAt(c + d, row)) {
                c += d;
                break;
            }
        }
    }
    int l = c, r = c;
    while (l - 1 >= 0 && !rockAt(l - 1, row))
        --l;
    while (r + 1 < W && !rockAt(r + 1, row))
        ++r;
    return (l + r + 1) * 25.0;
}

// The first object on the main layer of a class, or none.
engine::MDisplayObject* findOnLayer(const char* className) {
    engine::MDisplayObjectContainer* layer = GameplayScene::mainLayer;
    if (!layer) return nullptr;
    for (int i = 0;; ++i) {
        engine::MDisplayObject* o = layer->getChildrenAt(i);
        if (!o) return nullptr;
        if (o->className() == className) return o;
    }
}

double number(engine::MDisplayObject* o, const char* field, double def) {
    if (!o) return def;
    const engine::system::FieldInfo* f = o->classInfo().findField(field);
    if (!f) return def;
    engine::system::Value v = f->get(o);
    return v.isNumber() ? v.asNumber() : def;
}

} // namespace

Pilot::Pilot(Harness& harness) : harness_(harness) {
    GameplayScene::onLevelEnded = [this](int X, int Y, LevelOutcome o, int frames) {
        levels_.push_back({X, Y, outcomeName(o), frames});
    };
}

Pilot::~Pilot() {
    GameplayScene::onLevelEnded = nullptr;
}

void Pilot::addSceneStep(SceneStep step) {
    sceneSteps().push_back(std::move(step));
}

void Pilot::hold(int keyCode, bool down) {
    auto it = std::find(held_.begin(), held_.end(), keyCode);
    if (down && it == held_.end()) {
        held_.push_back(keyCode);
        harness_.key(keyCode);
    } else if (!down && it != held_.end()) {
        held_.erase(it);
        harness_.keyUp(keyCode);
    }
}

void Pilot::releaseAll() {
    for (int k : std::vector<int>(held_))
        hold(k, false);
}

void Pilot::beforeFrame(long long /*frame*/) {
    const Options& o = harness_.options();
    engine::MScene* scene = engine::MStage::currentScene;
    if (!scene || engine::MStage::currentFader) return;
    if (!started_) {
        if (scene->nameInLib != "mainMenu" || engine::MStage::modalDialog) return;
        started_ = true;
        if (o.startLevel) startLevel();
        return;
    }
    if (!o.autoplay) return;
    if (playing()) {
        flyLevel();
        return;
    }
    releaseAll();
    for (const SceneStep& s : sceneSteps())
        if (s(*this, *scene)) return;
    // No hangar or map yet: from the main menu the pilot goes on with the next planet after a
    // win, or tries the same one again.
    if (scene->nameInLib == "mainMenu" && !engine::MStage::modalDialog && !levels_.empty()) {
        const LevelEntry& last = levels_.back();
        const int X = last.outcome == "won" ? std::min(GameplayScene::MAXLEVEL, last.X + 1) : last.X;
        const int Y = last.outcome == "won" ? 0 : last.Y;
        GameplayScene::currentLevelX = X;
        GameplayScene::currentLevelY = Y;
        engine::MStage::showItSceneNow("gameplay");
    }
}

void Pilot::startLevel() {
    const Options& o = harness_.options();
    GameplayScene::reset();
    GameplayScene::currentLevelX = o.startLevel->first;
    GameplayScene::currentLevelY = o.startLevel->second;
    engine::system::Settings::write("SHIP", o.ship.empty() ? std::string(NEW_GAME_SHIP) : o.ship);
    GameplayScene::hangar().saveProgress();
    engine::MStage::showItSceneNow("gameplay");
}

void Pilot::flyLevel() {
    GameplayScene* g = playing();
    gameObjects::Ship* ship = g ? GameplayScene::ship : nullptr;
    if (!g || !ship || !GameplayScene::mainLayer) return;

    if (GameplayScene::getGameIsEnded()) {
        releaseAll();
        if (g->st.outcome != LevelOutcome::WON) return;
        // Take the reward: the win panel's offer, or its OK.
        if (engine::MDisplayObject* panel = g->getChildrenByName("win_panel")) {
            auto* c = panel->asContainer();
            engine::MDisplayObject* take = nullptr;
            if (c) {
                engine::MDisplayObject* inner = c->getChildrenByName("c");
                engine::MDisplayObjectContainer* ic = inner ? inner->asContainer() : c;
                if (ic) take = ic->getChildrenByName("1");
                if ((!take || !take->visible) && ic) take = ic->getChildrenByName("okBtn");
            }
            if (take && take->visible && ++winPanelWait_ % 60 == 30)
                harness_.click(take->x_Global, take->y_Global);
        } else if (++winPanelWait_ > 600 && !g->st.homeGoing) {
            GameplayScene::winOkClick();
        }
        return;
    }
    winPanelWait_ = 0;

    const double sx = ship->x, sy = ship->y;
    const double vx = ship->xSpeed, vy = ship->ySpeed;
    const int col = static_cast<int>(sx / 50), row = static_cast<int>(sy / 50);
    const double screenY = sy + GameplayScene::layerY;

    double tvy = -1.2;
    double tx = spanMiddle(std::max(0, row - 2), col);
    if (GameplayScene::lockScreenCounter > 0) {
        // A wave holds the camera: hover where the guns can reach, inside the screen.
        tvy = screenY < 200 ? 0.4 : (screenY > 380 ? -0.4 : 0);
        tx = spanMiddle(row, col);
    } else if (engine::MDisplayObject* heart = findOnLayer("gameObjects.AlienHeart")) {
        // Climb to the heart and hold below it while the guns work.
        const double hold = heart->y + 260;
        tvy = sy > hold + 40 ? -1.0 : (sy < hold - 40 ? 0.4 : 0);
        if (sy < hold + 200) tx = heart->x;
    }
    for (int k = 1; k <= 2; ++k)
        if (rockAt(col, row - k) && std::abs(tx - sx) > 30) tvy = std::max(tvy, -0.2);

    const double tvx = std::clamp((tx - sx) / 80, -1.2, 1.2);
    hold(KEY_UP, vy > tvy + 0.05);
    hold(KEY_DOWN, vy < tvy - 0.3);
    hold(KEY_RIGHT, vx < tvx - 0.05);
    hold(KEY_LEFT, vx > tvx + 0.05);
}

json Pilot::report() const {
    json levels = json::array();
    for (const LevelEntry& l : levels_)
        levels.push_back({{"X", l.X}, {"Y", l.Y}, {"outcome", l.outcome}, {"frames", l.frames}});
    engine::MScene* scene = engine::MStage::currentScene;
    return {{"frames", harness_.frame()},
            {"scene", scene ? scene->nameInLib : std::string()},
            {"caughtExceptions", engine::MEngine::caughtExceptions},
            {"crystals", GameplayScene::hangar().crystals()},
            {"levels", levels}};
}

json Pilot::levelState() {
    GameplayScene* g = playing();
    engine::MScene* scene = engine::MStage::currentScene;
    json out;
    out["scene"] = scene ? scene->nameInLib : std::string();
    out["level"] = {
        {"X", GameplayScene::currentLevelX},
        {"Y", GameplayScene::currentLevelY},
        {"number", GameplayScene::getCurrentLevelNum()},
        {"seed", GameplayScene::SEED},
        {"prefix", GameplayScene::settingsPrefix(GameplayScene::currentLevelX, GameplayScene::currentLevelY)},
        {"W", GameplayScene::W},
        {"H", GameplayScene::H},
        {"name", Galaxy::name},
        {"time", GameplayScene::time}};
    out["crystals"] = {{"common", GameplayScene::hangar().crystals()},
                       {"R", GameplayScene::crystalsR},
                       {"G", GameplayScene::crystalsG},
                       {"B", GameplayScene::crystalsB}};
    if (!g || !GameplayScene::mainLayer) {
        out["playing"] = false;
        return out;
    }
    out["playing"] = true;
    out["gameIsEnded"] = GameplayScene::getGameIsEnded();
    out["camera"] = {{"x", GameplayScene::mainLayer->x},
                     {"y", GameplayScene::layerY},
                     {"xSpeed", GameplayScene::xSpeed},
                     {"ySpeed", GameplayScene::ySpeed},
                     {"lockScreenCounter", GameplayScene::lockScreenCounter},
                     {"bounds",
                      {GameplayScene::boundLeft, GameplayScene::boundRight, GameplayScene::boundUp,
                       GameplayScene::boundDown}}};
    const gameObjects::Ship* ship = GameplayScene::ship;
    if (ship)
        out["ship"] = {{"x", ship->x},
                       {"y", ship->y},
                       {"xSpeed", ship->xSpeed},
                       {"ySpeed", ship->ySpeed},
                       {"fuel", ship->currentFuel},
                       {"totalFuel", ship->TOTAL_FUEL},
                       {"cabins", ship->TOTAL_CABINS},
                       {"modules", ship->modulesInPlay().size()},
                       {"start", {GameplayScene::shipStartX, GameplayScene::shipStartY}}};
    else
        out["ship"] = nullptr;
    out["enemiesAlive"] = g->enemiesAlive();
    out["wave"] = {
        {"announced", Wave::announceNumber}, {"pending", Wave::waves.size()}, {"running", Wave::hasCurrent}};
    if (engine::MDisplayObject* heart = findOnLayer("gameObjects.AlienHeart"))
        out["heart"] = {{"x", heart->x}, {"y", heart->y}, {"HP", number(heart, "HP", 0)}};
    else
        out["heart"] = nullptr;
    json res = json::array();
    for (const auto& r : GameplayScene::currentResources())
        res.push_back({{"x", r.x}, {"y", r.y}, {"name", r.name.empty() ? json(nullptr) : json(r.name)}});
    out["resources"] = res;
    json spies = json::array();
    for (const SpyPlan& s : Galaxy::spies)
        spies.push_back({{"row", s.row}, {"col", s.col}, {"right", s.right}, {"x", s.x()}, {"y", s.y()}});
    int placed = 0;
    for (int i = 0;; ++i) {
        engine::MDisplayObject* o = GameplayScene::mainLayer->getChildrenAt(i);
        if (!o) break;
        if (o->className() == "gameObjects.AlienSpy") ++placed;
    }
    out["spies"] = {{"planned", spies}, {"placed", placed}};
    return out;
}

} // namespace harness
