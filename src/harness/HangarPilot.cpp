// The pilot's steps in the hangar (--autoplay): from the main menu it plays on into the hangar;
// there it opens the boxes brought home (answering their dialogs), and launches the ship a moment
// after the hangar shows. With no galaxy map in the game it picks the next planet itself after a
// win, as the map would.
#include "engine/Lib.h"
#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/Hangar.h"
#include "harness/Harness.h"
#include "harness/Pilot.h"

#include <algorithm>

namespace harness {

namespace {

using engine::MStage;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::Hangar;

// Steps the pilot waits in the hangar before it acts, as a player looks around first.
constexpr int LOOK_AROUND = 90;

struct Visit {
    long long lastFrame = -10;
    long long since = 0;
    long long lastClick = -1000;
    bool menuLeft = false;
};

Visit& visit() {
    static Visit v;
    return v;
}

engine::MButton* findButton(engine::MDisplayObject* o, const std::string& name = "") {
    if (!o) return nullptr;
    if (auto* b = dynamic_cast<engine::MButton*>(o); b && (name.empty() || b->name == name)) return b;
    if (engine::MDisplayObjectContainer* c = o->asContainer())
        for (engine::MDisplayObject* child : c->childrens)
            if (engine::MButton* b = findButton(child, name)) return b;
    return nullptr;
}

bool clickOnce(Pilot& pilot, engine::MButton* b, long long frame) {
    if (!b || !b->enabled) return false;
    if (frame - visit().lastClick < 60) return true;
    visit().lastClick = frame;
    pilot.harness().click(b->x_Global, b->y_Global);
    return true;
}

bool hangarStep(Pilot& pilot, engine::MScene& scene) {
    const Options& o = pilot.harness().options();
    if (!o.autoplay) return false;
    const long long frame = pilot.harness().frame();
    Visit& v = visit();
    if (frame < v.lastFrame) v = {}; // a new run
    if (scene.nameInLib == "mainMenu") {
        // A run that starts in a level plays on from the menu by itself.
        if (o.startLevel || v.menuLeft || MStage::modalDialog || !engine::Lib::hasScene("hangar"))
            return false;
        v.menuLeft = true;
        pilot.harness().call("gameObjects.scenes.GameplayScene\xe2\x90\x9e"
                             "continueGame");
        return true;
    }
    auto* h = dynamic_cast<Hangar*>(&scene);
    if (!h) return false;
    if (frame != v.lastFrame + 1) v.since = frame;
    v.lastFrame = frame;
    if (h->isShop()) {
        MStage::closeCurrentScene();
        return true;
    }
    if (MStage::modalDialog) {
        // A box's dialog (or a notice): its OK.
        if (!MStage::modalHidding) clickOnce(pilot, findButton(MStage::modalDialog, "okBtn"), frame);
        return true;
    }
    if (Hangar::DISABLE_DRAGGING || Hangar::showInProcess || frame - v.since < LOOK_AROUND) return true;
    if (Hangar::boxAdded) {
        clickOnce(pilot, findButton(h->getChildrenByName("contBtn")), frame);
        return true;
    }
    const int X = GameplayScene::currentLevelX, Y = GameplayScene::currentLevelY;
    if (GameplayScene::levelIsCompleted(X, Y)) {
        if (engine::Lib::hasScene("mapScene")) return false; // the map's own step chooses
        if (GameplayScene::xyToLevelNum(X, Y) >= GameplayScene::MAXLEVEL) return false;
        GameplayScene::currentLevelX = std::min(GameplayScene::MAXLEVEL, X + 1);
        GameplayScene::currentLevelY = 0;
        Hangar::save();
    }
    h->go();
    return true;
}

const bool registered = [] {
    Pilot::addSceneStep(hangarStep);
    return true;
}();

} // namespace

} // namespace harness
