// The autopilot: plays the scenes it is given steps for and flies levels by the keys a player uses.
//
// Sections: helpers · keys, frames and the start · flying a level · the heart fight · the reward and the
// reports.
#include "harness/Pilot.h"

#include "Galaxy.h"
#include "Unit.h"
#include "Wave.h"
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/system/Call.h"
#include "engine/system/Settings.h"
#include "gameObjects/AlienBase.h"
#include "gameObjects/AlienBaseItem.h"
#include "gameObjects/AlienLevel.h"
#include "gameObjects/Module.h"
#include "gameObjects/Ship.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "harness/Harness.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace harness {

using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::LevelOutcome;
using json = nlohmann::json;

// ---------------------------------------------------------------- helpers

namespace {

constexpr int KEY_BACK = 27, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;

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

json modulesOf(const gameObjects::Ship& ship) {
    json out = json::array();
    for (const gameObjects::Module* m : ship.modulesInPlay())
        out.push_back(
            {{"type", m->type}, {"level", m->level}, {"HP", m->currentHP}, {"x", m->x}, {"y", m->y}});
    return out;
}

GameplayScene* playing() {
    return dynamic_cast<GameplayScene*>(engine::MStage::currentScene);
}

bool hasGun(const gameObjects::Ship& ship) {
    for (const gameObjects::Module* m : ship.modulesInPlay())
        if (m->isShooter && m->currentHP > 0) return true;
    return false;
}

void forEachBeamer(engine::MDisplayObjectContainer& o,
                   const std::function<void(const engine::MDisplayObject&)>& f) {
    for (engine::MDisplayObject* c : o.childrens) {
        if (dynamic_cast<const gameObjects::AlienBeamer*>(c)) f(*c);
        if (engine::MDisplayObjectContainer* k = c->asContainer()) forEachBeamer(*k, f);
    }
}

// Where the ship holds below the heart. A gun reaches the heart's edge from a circle around it,
// so a gun off the ship's middle reaches less far straight down; the heart's arms sweep the
// places the pilot has seen their beamers pass (`armCells`), and a module there is hurt. Of
// the places within the base room, the pilot takes one where a gun reaches, no cabin lies in
// the arms' sweep, no module if it can, the most guns reach, and the farthest off.
Pilot::HeartHold heartHoldOf(const gameObjects::Ship& ship, const gameObjects::AlienHeart& heart,
                             const std::unordered_set<int>& armCells) {
    struct Part {
        double dx, dy;
        double reach; // 0: no gun
        bool cabin;
    };
    std::vector<Part> parts;
    double top = 0; // the ship's top edge above its position
    for (const gameObjects::Module* m : ship.modulesInPlay()) {
        if (m->currentHP <= 0) continue;
        const double dx = m->x_Global - ship.x_Global, dy = m->y_Global - ship.y_Global;
        parts.push_back({dx, dy, m->isShooter ? heart.bounds + 0.92 * m->range : 0,
                         gameObjects::Module::isCabinType(m->type)});
        top = std::max(top, Pilot::MODULE_HALF - dy);
    }
    struct Score {
        bool reaches = false, cabinClear = false, allClear = false;
        int reaching = 0;
        double y = 0, aside = 0;
        bool operator>(const Score& o) const {
            return std::tie(reaches, cabinClear, allClear, reaching, y, o.aside) >
                   std::tie(o.reaches, o.cabinClear, o.allClear, o.reaching, o.y, aside);
        }
    };
    Pilot::HeartHold best{heart.x, heart.y + heart.bounds + top + 30, 0};
    Score bestScore;
    bool any = false;
    const double nearest = heart.bounds + top + 5;
    // Aside only as far as the ship keeps clear of the base room's walls.
    const double widest =
        std::clamp(std::floor((Pilot::ROOM_HALF - ship.width) / 25) * 25, 0.0, Pilot::MAX_HOLD_SHIFT);
    for (double aside = -widest; aside <= widest; aside += 25) {
        for (double below = nearest; below <= Pilot::MAX_HOLD_BELOW; below += 10) {
            Score sc{false, true, true, 0, below, std::abs(aside)};
            for (const Part& p : parts) {
                const double px = aside + p.dx, py = below + p.dy;
                if (p.reach > 0 && std::hypot(px, py) <= p.reach) ++sc.reaching;
                if (armCells.count(Pilot::armCell(px, py))) {
                    sc.allClear = false;
                    if (p.cabin) sc.cabinClear = false;
                }
            }
            sc.reaches = sc.reaching > 0;
            if (!any || sc > bestScore) {
                any = true;
                bestScore = sc;
                best = {heart.x + aside, heart.y + below, sc.reaching};
            }
        }
    }
    return best;
}

} // namespace

// ---------------------------------------------------------------- keys, frames and the start

Pilot::Pilot(Harness& harness) : harness_(harness) {
    GameplayScene::onLevelEnded = [this](int X, int Y, LevelOutcome o, int frames) {
        levels_.push_back({X, Y, outcomeName(o), frames});
        level_ = {}; // the next level may come in the same (recycled) scene object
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
    if (scene && (scenes_.empty() || scenes_.back() != scene->nameInLib) &&
        scenes_.size() < MAX_SCENES_REPORTED)
        scenes_.push_back(scene->nameInLib);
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

// ---------------------------------------------------------------- flying a level

void Pilot::flyLevel() {
    GameplayScene* g = playing();
    gameObjects::Ship* ship = g ? GameplayScene::ship : nullptr;
    if (!g || !ship || !GameplayScene::mainLayer) return;
    if (g != level_.scene) {
        level_ = {};
        level_.scene = g;
        level_.bestY = ship->y;
    }
    ++level_.frames;
    if (level_.backPressed) {
        hold(KEY_BACK, false);
        if (GameplayScene::getGameIsEnded()) return;
    }

    if (GameplayScene::getGameIsEnded()) {
        releaseAll();
        if (g->st.outcome != LevelOutcome::WON) return;
        takeReward(*g);
        return;
    }
    winPanelWait_ = 0;

    if (gameObjects::AlienHeart* heart = liveHeart()) {
        watchArms(*heart);
        if (level_.frames >= level_.holdFrame + HOLD_REPLAN) {
            level_.hold = heartHoldOf(*ship, *heart, level_.armCells);
            level_.holdFrame = level_.frames;
        }
    }
    const Flight f = plan(*ship);
    if (shouldLeave(*ship)) {
        // Stranded or stuck: the player gives up with the back key.
        releaseAll();
        hold(KEY_BACK, true);
        level_.backPressed = true;
        return;
    }
    hold(KEY_UP, ship->ySpeed > f.vy + 0.03);
    hold(KEY_DOWN, ship->ySpeed < f.vy - 0.03);
    const double tvx = std::clamp((f.x - ship->x) / 60, -1.0, 1.0);
    hold(KEY_RIGHT, ship->xSpeed < tvx - 0.05);
    hold(KEY_LEFT, ship->xSpeed > tvx + 0.05);
}

Pilot::Flight Pilot::plan(const gameObjects::Ship& ship) const {
    // The shaft is open from column mid - 4 to mid + 4 in every row below row 5: its middle is
    // the way up, whatever the rock beside it does.
    const double shaftMiddle = (Galaxy::W / 2 + 0.5) * 50;
    const double shaftHalf = std::max(0.0, 4.5 * 50 - ship.width - 10);
    const double screenY = ship.y + GameplayScene::layerY;
    Flight f;
    f.x = shaftMiddle;
    f.vy = -2; // climbing: the engines always run (the fuel burns by the frame, not by the push)
    gameObjects::AlienHeart* heart = liveHeart();
    if (heart && ship.y < heart->y + 800) {
        // Hold below the heart where the most guns reach it, as far off as they allow (the
        // base's arms sweep close to it), until it dies.
        const HeartHold& hold = level_.hold;
        double holdY = hold.y;
        // A sleeping heart wakes only when the ship comes within its wake distance.
        if (!gameObjects::AlienHeart::fighting())
            holdY = std::min(holdY, heart->y + gameObjects::AlienHeart::WAKE_DY - 40);
        // Aside from the shaft's middle only in the base room: a wide ship would stick in the rock.
        f.x = ship.y < hold.y + 150 ? hold.x
                                    : std::clamp(hold.x, shaftMiddle - shaftHalf, shaftMiddle + shaftHalf);
        if (ship.y < holdY + 60 || gameObjects::AlienHeart::fighting())
            f.vy = std::clamp((holdY - ship.y) / 80, -0.7, 0.7);
    } else if (GameplayScene::lockScreenCounter > 0) {
        // A wave holds the camera and the engines burn no more than at rest: climb to the top
        // of the screen and hover there, inside the shaft, until the camera follows again.
        const double top = std::max(ship.height + 60, 130.0);
        f.vy = std::clamp((top - screenY) / 80, -1.5, 0.8);
        f.x = std::clamp(ship.x, shaftMiddle - shaftHalf, shaftMiddle + shaftHalf);
    }
    return f;
}

// ---------------------------------------------------------------- the heart fight

gameObjects::AlienHeart* Pilot::liveHeart() {
    gameObjects::AlienHeart* heart = gameObjects::AlienLevel::heart();
    return heart && !heart->isInFreeList() && heart->currentHP > 0 ? heart : nullptr;
}

int Pilot::armCell(double dx, double dy) {
    const int cx = static_cast<int>(std::floor(dx / ARM_CELL)),
              cy = static_cast<int>(std::floor(dy / ARM_CELL));
    return (cx + 1000) * 2000 + (cy + 1000);
}

void Pilot::watchArms(const gameObjects::AlienHeart& heart) {
    // Every place a beamer passes, widened by its reach and a module's half size.
    constexpr int spread = static_cast<int>(ARM_DANGER / ARM_CELL) + 1;
    for (gameObjects::AlienBaseItem* item : gameObjects::AlienBaseItem::all())
        forEachBeamer(*item, [&](const engine::MDisplayObject& b) {
            const double bx = b.x_Global - heart.x_Global, by = b.y_Global - heart.y_Global;
            for (int i = -spread; i <= spread; ++i)
                for (int j = -spread; j <= spread; ++j) {
                    const double cx = bx + i * ARM_CELL, cy = by + j * ARM_CELL;
                    if (std::hypot(cx - bx, cy - by) <= ARM_DANGER) level_.armCells.insert(armCell(cx, cy));
                }
        });
}

bool Pilot::shouldLeave(const gameObjects::Ship& ship) {
    if (ship.y < level_.bestY - 25) {
        level_.bestY = ship.y;
        level_.bestYFrame = level_.frames;
    }
    gameObjects::AlienHeart* heart = gameObjects::AlienLevel::heart();
    const double heartHP = heart && !heart->isInFreeList() ? heart->currentHP : 0;
    if (heartHP != level_.heartHP) {
        level_.heartHP = heartHP;
        level_.heartHPFrame = level_.frames;
    }
    const bool still = std::abs(ship.xSpeed) + std::abs(ship.ySpeed) < 0.05;
    level_.stranded = ship.currentFuel <= 0 && still ? level_.stranded + 1 : 0;
    const bool enemies = !Unit::enemies.empty();
    // Out of fuel and still: once nothing attacks for ten seconds, or after a minute anyway.
    if (level_.stranded > 3600 || (level_.stranded > 600 && !enemies)) return true;
    // The heart fights and the ship has no gun left to hurt it, or none that reaches it from
    // anywhere the ship can hold (for ten seconds: a healer may mend one).
    if (heartHP > 0 && gameObjects::AlienHeart::fighting()) {
        if (!hasGun(ship)) return true;
        level_.outOfReach = level_.hold.reaching == 0 ? level_.outOfReach + 1 : 0;
        if (level_.outOfReach > 600) return true;
    }
    // Neither higher up nor hurting the heart for two minutes.
    const int sinceProgress = level_.frames - std::max(level_.bestYFrame, level_.heartHPFrame);
    return sinceProgress > 7200;
}

// ---------------------------------------------------------------- the reward and the reports

void Pilot::takeReward(GameplayScene& g) {
    // The win panel's offer, or its OK.
    if (engine::MDisplayObject* panel = g.getChildrenByName("win_panel")) {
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
    }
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
            {"levels", levels},
            {"scenes", scenes_}};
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
                       {"modules", modulesOf(*ship)},
                       {"start", {GameplayScene::shipStartX, GameplayScene::shipStartY}}};
    else
        out["ship"] = nullptr;
    out["enemiesAlive"] = g->enemiesAlive();
    out["wave"] = {
        {"announced", Wave::announceNumber}, {"pending", Wave::waves.size()}, {"running", Wave::hasCurrent}};
    gameObjects::AlienHeart* heart = gameObjects::AlienLevel::heart();
    if (heart && !heart->isInFreeList())
        out["heart"] = {{"x", heart->x},
                        {"y", heart->y},
                        {"HP", heart->currentHP},
                        {"fighting", gameObjects::AlienHeart::fighting()}};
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
