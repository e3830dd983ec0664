#pragma once
// Placeholder; filled in with the score services.
#include <string>
namespace engine::achievements {
class HiscoreManager {
  public:
    static void unlockAchievement(const std::string& id, const std::string& key);
};
} // namespace engine::achievements
