#pragma once
// One achievement: a button authored inside the trophy room scene ("trophyRoom"), whose name is the
// achievement's key. The trophy room is therefore also the registry of all achievements: the stage
// makes sure it is loaded before any scene is built, and each button registers itself there.
//
// Awarding, from anywhere in the game (one line, by key):
//     engine::achievements::AchievementButton::giveIt(AchievementButton::KILL3BOSS);   // one step
//     engine::achievements::AchievementButton::giveIt("SAVE20", 2);                     // two steps
// and from data or a script: "engine.achievements.AchievementButton␞giveIt␞KILL3BOSS" (one step).
// The shipped keys and who awards them:
//     BUILD45    the hangar, when the port size reaches 45           (goal 1)
//     KILL3BOSS  an alien base's heart dies                           (goal 3)
//     SAVE20     each astronaut or engineer brought home              (goal 20)
//     UPGRADE20  a level-20 reward module is taken                    (goal 1)
//     WINNER     the final win screen is shown                        (goal 1)
// Progress lives in the permanent store: "A_" + key (true once earned) and "AC_" + key (the count,
// written whenever it crosses a twentieth of the goal, and on every award when the goal is below 20
// or not positive). Earning shows a notification (Notify), unlocks the platform's achievement when an
// id is configured, and is celebrated the next time the trophy room opens.
// Nothing here throws: an unknown key does nothing, and store failures are the store's to report.
#include "engine/MButton.h"
#include "engine/system/State.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::achievements {

class AchievementButton : public MButton {
    VELLORUM_CLASS(AchievementButton)

    static constexpr const char* BUILD45 = "BUILD45";
    static constexpr const char* KILL3BOSS = "KILL3BOSS";
    static constexpr const char* SAVE20 = "SAVE20";
    static constexpr const char* UPGRADE20 = "UPGRADE20";
    static constexpr const char* WINNER = "WINNER";

    // From the library.
    int32_t countToGive = 0;
    int32_t pic_noGived = 0;          // texture shown until earned and celebrated
    std::string androidAchievementID; // the platform's id of the same achievement; empty for none
    std::string APIname;              // carried in the data, unused
    // Not loaded.
    int32_t pic = 0;            // texture shown once earned and celebrated: the authored animation
    int32_t currentCounter = 0; // progress, from the permanent store
    bool gived = false;         // earned, from the permanent store
    bool needAnim = false;      // earned in this run and not yet celebrated

    struct State {
        std::vector<AchievementButton*> achivements; // in the order of registration
        std::function<void(AchievementButton*)> giveCallback;
    };
    static inline State st;
    static inline auto& achivements = st.achivements;
    static inline auto& giveCallback = st.giveCallback;
    static void reset() { st = {}; }
    VELLORUM_STATE(AchievementButton)

    void newPreConstruction() override;
    void constructor() override; // registers the achievement
    void destructor() override;  // unregisters it

    // Adds progress to the achievement of that key; see the header comment.
    static void giveIt(const std::string& key, int32_t count = 1);
    // One step (the form call paths reach).
    static void giveOne(const std::string& key) { giveIt(key, 1); }
    // Earned? A key that no achievement has counts as earned.
    static bool isGived(const std::string& key);
    // Every registered achievement reads its progress and flag again (after a store import).
    static void reloadAll();
    // The registered achievement of that key, or null.
    static AchievementButton* find(const std::string& key);

    // Permanent store keys.
    static std::string givenKey(const std::string& key) { return "A_" + key; }
    static std::string counterKey(const std::string& key) { return "AC_" + key; }

  private:
    void load();
};

} // namespace engine::achievements
