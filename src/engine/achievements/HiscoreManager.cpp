#include "engine/achievements/HiscoreManager.h"

#include "engine/system/Log.h"
#include "platform/Services.h"

namespace engine::achievements {
void HiscoreManager::unlockAchievement(const std::string& id, const std::string& key) {
    platform::GameServices& g = platform::Services::game();
    if (!g.available()) {
        system::log("Achievement " + key + " (" + id + "): platform unlock not available");
        return;
    }
    g.unlockAchievement(id);
}
} // namespace engine::achievements
