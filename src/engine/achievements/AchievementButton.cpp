/*
 * Counts progress towards achievements and awards each one when its counter reaches the goal. A
 * button built inside a TrophyRoom loads its stored state and enters the shared list
 * `achivements`, and its destructor takes it out. The static functions find buttons in that list
 * by name, so giveIt and isGived first make sure that the room exists. Progress and awards are
 * kept in the permanent settings, and reloadAll reads them again after an import.
 */
#include "engine/achievements/AchievementButton.h"

#include <algorithm>
#include <cmath>

#include "engine/MStage.h"
#include "engine/achievements/HiscoreManager.h"
#include "engine/achievements/Notify.h"
#include "engine/achievements/TrophyRoom.h"
#include "engine/system/Log.h"
#include "engine/system/Settings.h"

namespace engine::achievements {

using system::Settings;

VELLORUM_REFLECT(engine::achievements::AchievementButton, "engine.achievements.AchievementButton",
                 engine::MButton,
                 V_FIELD(countToGive) V_FIELD(pic_noGived) V_FIELD(androidAchievementID) V_FIELD(APIname)
                     V_FIELD(pic) V_FIELD(currentCounter) V_FIELD(gived) V_FIELD(needAnim) V_METHOD(isGived)
                         V_METHOD(reloadAll)
                             .method("giveIt", &AchievementButton::giveOne))

namespace {
// The import of a permanent store shows the imported achievements at once.
const bool hookedToImport = [] {
    Settings::onPermanentImported = &AchievementButton::reloadAll;
    return true;
}();
} // namespace

void AchievementButton::newPreConstruction() {
    MButton::newPreConstruction();
    countToGive = 0;
    pic_noGived = 0;
    androidAchievementID.clear();
    APIname.clear();
    pic = 0;
    currentCounter = 0;
    gived = false;
    needAnim = false;
}

void AchievementButton::constructor() {
    MButton::constructor();
    TrophyRoom* room = nullptr;
    // The room may be several levels up. A button without one is neither loaded nor listed, so
    // giveIt cannot find it.
    for (MDisplayObject* p = parent; p && !room; p = p->parent)
        room = dynamic_cast<TrophyRoom*>(p);
    if (!room) {
        system::log("Achievements must be created inside trophyRoom scene only.");
        return;
    }
    // Initialisers in different source files run in no fixed order, so the hook set at start-up
    // may have been lost by now. One that is already set is left alone.
    if (!Settings::onPermanentImported) Settings::onPermanentImported = &AchievementButton::reloadAll;
    callback = [room] { room->showADesc(); };
    // giveIt passes this picture to the notification.
    pic = animation;
    load();
    needAnim = false;
    // Matching by name keeps one entry per achievement, which find relies on as it returns the
    // first match.
    auto it = std::find_if(achivements.begin(), achivements.end(),
                           [&](AchievementButton* a) { return a->name == name; });
    if (it != achivements.end())
        *it = this; // a rebuilt room: the new button takes the old one's place
    else
        achivements.push_back(this);
}

void AchievementButton::destructor() {
    MButton::destructor();
    // Removes this very button, not its name. When a rebuilt room has already put a new button in
    // its place, nothing matches and the new one stays listed.
    achivements.erase(std::remove(achivements.begin(), achivements.end(), this), achivements.end());
}

void AchievementButton::load() {
    const Settings::Value g = Settings::readPermanent(givenKey(name), false);
    // A stored value of the wrong type counts as not given, and below as a counter of 0.
    gived = g.is_boolean() && g.get<bool>();
    const Settings::Value c = Settings::readPermanent(counterKey(name), 0);
    currentCounter = c.is_number() ? static_cast<int32_t>(c.get<double>()) : 0;
}

AchievementButton* AchievementButton::find(const std::string& key) {
    for (AchievementButton* a : achivements)
        if (a->name == key) return a;
    return nullptr;
}

void AchievementButton::giveIt(const std::string& key, int32_t count) {
    TrophyRoom::instance(); // every achievement is registered once the room exists
    AchievementButton* a = find(key);
    if (!a || a->gived) return;

    // Progress is stored each time it crosses a twentieth of the goal. A goal below 20 crosses one on
    // every award; a goal that is not positive has no twentieths at all and is stored every time.
    const double q = a->countToGive / 20.0;
    // With a goal of 100, q is 5: going from 4 to 5 moves from twentieth 0 to 1 and is stored,
    // while going from 5 to 9 stays in twentieth 1 and lives only in memory.
    const int32_t before = a->currentCounter;
    a->currentCounter += count;
    // The test for a positive q comes first, so a goal of zero never reaches the division.
    const bool crossed = !(q > 0) || std::trunc(before / q) != std::trunc(a->currentCounter / q);
    if (crossed) Settings::writePermanent(counterKey(key), a->currentCounter);

    if (a->currentCounter < a->countToGive) return;
    // The callback runs while `gived` is still false and before the award is stored.
    if (giveCallback) giveCallback(a);
    a->needAnim = true;
    a->gived = true;
    Settings::writePermanent(givenKey(key), true);
    // The function captures nothing, so it still works if the button is gone by the time it is
    // called.
    Notify::notify(a->pic, [] { MStage::showItSceneNow(TrophyRoom::LIB_NAME); });
    if (!a->androidAchievementID.empty()) HiscoreManager::unlockAchievement(a->androidAchievementID, key);
}

bool AchievementButton::isGived(const std::string& key) {
    TrophyRoom::instance();
    AchievementButton* a = find(key);
    // An unknown name counts as given, matching giveIt, which ignores it.
    return !a || a->gived;
}

void AchievementButton::reloadAll() {
    for (AchievementButton* a : achivements) {
        // Loading comes first because the line below judges by the state just read.
        a->load();
        if (!a->gived) a->needAnim = false; // nothing to celebrate any more
    }
}

} // namespace engine::achievements
