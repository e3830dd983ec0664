/*
 * Runs a scene of achievement buttons that describes the clicked one and celebrates those whose
 * needAnim is set. onShow starts a class-wide countdown and update lowers it; at zero the layer
 * scrolls to the button nextToCelebrate picks, and the scroll's callback, celebrate, describes a
 * button, clears its needAnim and restarts the countdown. The chain ends when no button is
 * waiting. Descriptions go through showADesc, which reads its subject from the global
 * MButton::clickedButton, so describe sets that for a moment.
 */
#include "engine/achievements/TrophyRoom.h"

#include "engine/Lib.h"
#include "engine/MEngineLinks.h"
#include "engine/MFillSprite.h"
#include "engine/MMovieClip.h"
#include "engine/MStage.h"
#include "engine/achievements/AchievementButton.h"
#include "engine/achievements/DescriptionPane.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/MSelectionHighlighter.h"
#include "engine/achievements/Notify.h"
#include "engine/sound/Sounder.h"
#include "engine/system/Helpers.h"
#include "engine/system/Log.h"
#include "engine/system/MLocale.h"

namespace engine::achievements {

VELLORUM_REFLECT(engine::achievements::TrophyRoom, "engine.achievements.TrophyRoom", engine::MScene,
                 V_FIELD(showAnimationSound) V_SLOT(selection) V_SLOT(container) V_SLOT(bg) V_SLOT(pane)
                     V_FIELD(selected) V_METHOD(showADesc) V_METHOD(hideADesc))

TrophyRoom* TrophyRoom::instance() {
    // The answer comes from st.instance, not from the loaded scene, so a scene of another class
    // under this name gives null and a log line. While Lib::needInit is set nothing is loaded.
    if (!st.instance && !Lib::needInit && Lib::hasScene(LIB_NAME)) {
        MScene* scene = Lib::loadScene(LIB_NAME); // its constructor sets the instance
        if (!st.instance) system::log("the scene trophyRoom is not a trophy room");
        (void)scene;
    }
    return st.instance;
}

void TrophyRoom::spawnStar(double x, double y, int count) {
    MScene* scene = MStage::currentScene;
    if (!scene) return;
    auto rnd = [] { return MMovieClip::platformRandom(); };
    for (int i = 0; i < count; ++i) {
        MDisplayObjectContainer* star = nullptr;
        try {
            star = links::loadObject("star");
        } catch (const std::exception& e) {
            // One failed load ends the loop, since each further star would ask for the same
            // object; the log gets one line instead of count lines.
            system::log(std::string("No stars: ") + e.what());
            return;
        }
        // A draw of 0.5 leaves the star exactly on x, and a draw of 0 puts it at x - 5. The speeds
        // work alike: 0.5 gives none and 0 gives -15.
        star->x = x - 5 + rnd() * 10;
        star->y = y - 5 + rnd() * 10;
        if (auto* s = dynamic_cast<MSprite*>(star)) {
            s->xSpeed = -15 + rnd() * 30;
            s->ySpeed = -15 + rnd() * 30;
        }
        scene->addChild(star);
    }
}

void TrophyRoom::newPreConstruction() {
    MScene::newPreConstruction();
    showAnimationSound = 0;
    selection = nullptr;
    container = nullptr;
    bg = nullptr;
    pane = nullptr;
    selected = nullptr;
    lastLayerX = lastLayerY = 0;
}

void TrophyRoom::constructor() {
    MScene::constructor();
    // Set before the children are constructed: the achievement buttons look the room up.
    st.instance = this;
}

void TrophyRoom::destructor() {
    MScene::destructor();
    // A room that has since taken over as the instance keeps its place.
    if (st.instance == this) st.instance = nullptr;
    AchievementButton::achivements.clear();
}

void TrophyRoom::onShow() {
    for (AchievementButton* a : AchievementButton::achivements)
        Notify::hideByPic(a->pic);
    // update counts this down before testing it, so the 18th update after this call starts the
    // first celebration.
    st.celebrationCountdown = FIRST_CELEBRATION_DELAY;
    // An earned button still waiting for its celebration shows the unearned picture, so that
    // celebrate can make the switch in view.
    for (AchievementButton* a : AchievementButton::achivements)
        a->animation = a->gived && !a->needAnim ? a->pic : a->pic_noGived;
    if (dynamic_cast<AchievementButton*>(MButton::clickedButton)) {
        showADesc();
    } else {
        selected = nullptr;
        if (pane) pane->setDesc("", "");
        if (selection) selection->select(nullptr);
    }
    // Takes the layer's present place as the parallax base; otherwise the first update would shift
    // the background by the whole distance from the old values.
    if (container) {
        lastLayerX = container->x;
        lastLayerY = container->y;
    }
}

void TrophyRoom::update() {
    MScene::update();
    // The test for exactly zero fires once. The count then runs on below zero and stays without
    // effect until celebrate or onShow sets it again.
    if (--st.celebrationCountdown == 0) {
        AchievementButton* next = nextToCelebrate();
        if (next && container) container->scrollTo(next, [this] { celebrate(); });
    }
    if (container && bg) {
        // The background moves against the layer at a small fraction of its way: a layer moved by
        // 50 changes the shift by -0.1.
        bg->x_shift -= (container->x - lastLayerX) / 500;
        bg->y_shift -= (container->y - lastLayerY) / 500;
        lastLayerX = container->x;
        lastLayerY = container->y;
    }
}

AchievementButton* TrophyRoom::nextToCelebrate() const {
    // If A is selected and both A and B wait, B goes first. Describing B makes it the selected
    // one, so A is found here next time.
    for (AchievementButton* a : AchievementButton::achivements)
        if (a->needAnim && a != selected) return a;
    if (selected && selected->needAnim) return selected;
    return nullptr;
}

void TrophyRoom::celebrate() {
    if (showAnimationSound) sound::Sounder::snd(showAnimationSound);
    // Chosen anew after the scroll, because a click in the meantime may have changed selected.
    // With null the countdown is not restarted.
    AchievementButton* a = nextToCelebrate();
    if (!a) return;
    spawnStar(a->x_Global, a->y_Global, CELEBRATION_STARS);
    describe(a);
    // Without this nextToCelebrate would go on offering the same button.
    a->needAnim = false;
    a->animation = a->pic;
    st.celebrationCountdown = CELEBRATION_INTERVAL;
}

void TrophyRoom::describe(AchievementButton* button) {
    // Lends the global to showADesc and puts it back, so that a celebration is not taken for a
    // click later, for instance by onShow.
    MButton* was = MButton::clickedButton;
    MButton::clickedButton = button;
    showADesc();
    MButton::clickedButton = was;
}

namespace {
// Changes the first match and leaves text without a match as it is: "Win % games" with "50" for
// "%" becomes "Win 50 games".
void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    // Built anew: g++ 12 warns falsely about an overlap in std::string::replace here.
    if (at != std::string::npos) text = text.substr(0, at) + with + text.substr(at + what.size());
}
} // namespace

void TrophyRoom::showADesc() {
    MButton* clicked = MButton::clickedButton;
    // No click, or a button whose name is no achievement, gives null: nothing stays selected and
    // the pane receives empty texts.
    AchievementButton* a = clicked ? AchievementButton::find(clicked->name) : nullptr;
    selected = a;
    std::string title, text;
    std::string goal;
    if (a) {
        if (selection) selection->select(clicked);
        goal = system::formatPoints(a->countToGive, "");
        // The button's name forms the locale keys: for a button "X1" the title is "A_X1", and the
        // text is "AG_X1" once earned and "AN_X1" before.
        title = system::MLocale::g("A_" + a->name);
        replaceFirst(title, "%", goal);
        if (a->gived) {
            text = system::MLocale::g("AG_" + a->name);
        } else {
            text = system::MLocale::g("AN_" + a->name);
            // A goal of 1 has no partial progress to show; a goal of 10 with 3 reached gets an
            // extra line ending in 3.
            if (a->countToGive > 1) {
                const std::string count = system::formatPoints(a->currentCounter, "");
                text.append("\n").append(system::MLocale::g("CURRENTCOUNT:")).append(count);
            }
        }
        if (container) container->scrollTo(a);
    }
    replaceFirst(text, "\r", "\n");
    replaceFirst(text, "%", goal);
    if (pane) pane->setDesc(title, text);
}

void TrophyRoom::hideADesc() {
    if (pane) pane->hideText();
}

} // namespace engine::achievements
