// The game's application class: it hands the eight data texts to the engine, opens the settings
// stores, starts the score service and analytics, and names the first scene.
#pragma once

#include <memory>
#include <string>

#include "engine/MEngine.h"

namespace engine::ads {
class LocalLeaderboard;
class LocalAnalytics;
class LocalRatePrompt;
} // namespace engine::ads

class GameMain : public engine::MEngine {
  public:
    static constexpr const char* GAME_ID = "orejby_bzdt_sqb_em_kmyz";
    static constexpr const char* FIRST_SCENE = "mainMenu";

    // The data files below the assets folder, in the order of the engine's eight texts: text
    // table, texture registry, object-class registry, sound registry, reflection records, scene
    // library, object library, font table.
    static const char* const DATA_FILES[8];

    // `assetsDir` holds data/ and content/. Throws platform::StorageError when the data folder
    // cannot hold the stores or another running game uses it.
    GameMain(platform::Platform& platform, const std::string& assetsDir);
    ~GameMain() override;

    void init() override;
    void onTerminate() override {}

    static const std::string& assetsDir() { return assets_; }

    // A data file as one UTF-8 text. A file that cannot be read gives an empty text and a log
    // line naming it; the part of the start-up that needs it then reports its own error.
    static std::string readDataText(const std::string& assetsDir, const std::string& relativePath);

    // Forgets every process-wide state of the engine and the game, so that a new GameMain in the
    // same process starts like a fresh run (the harness and tests boot several): every reset
    // registered with engine::system::StateRegistry (docs/ARCHITECTURE.md, "State").
    static void resetForNewRun();

  private:
    static std::string assets_;
    // The desktop's own outside services (engine/ads/LocalServices.h), provided while the game runs.
    std::unique_ptr<engine::ads::LocalLeaderboard> leaderboard_;
    std::unique_ptr<engine::ads::LocalAnalytics> analytics_;
    std::unique_ptr<engine::ads::LocalRatePrompt> rating_;
    // Start-up links to the other subsystems, one call each.
    static void initSettings();
    void initScoreService();
    void initAnalytics();
};
