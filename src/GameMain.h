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

    // Shows the first scene; a scene library without it is a failed start (it throws).
    void init() override;
    void onTerminate() override {}

    static const std::string& assetsDir() { return assets_; }

    // A data file as one UTF-8 text. A file that cannot be read gives an empty text and a
    // problem line naming it (standard error); the part of the start-up that needs it then
    // reports its own error.
    static std::string readDataText(const std::string& assetsDir, const std::string& relativePath);
    // Empty when the assets folder holds all eight data files (the generated ones may come from
    // the build's folder); otherwise one line naming the folder and what it lacks.
    static std::string missingData(const std::string& assetsDir);

    // Forgets every process-wide state of the engine and the game, so that a new GameMain in the
    // same process starts like a fresh run (the harness and tests boot several): every reset
    // registered with engine::system::StateRegistry (docs/ARCHITECTURE.md, "State").
    static void resetForNewRun();

  private:
    struct State {
        State() {} // lets the defaults below be used inside the class
        std::string assets;
    };
    static inline State st; // the game's own; MEngine's is MEngine::st
    static inline auto& assets_ = st.assets;

  public:
    static void reset() { st = {}; }
    VELLORUM_STATE(GameMain)

  private:
    // The desktop's own outside services (engine/ads/LocalServices.h), provided while the game runs.
    std::unique_ptr<engine::ads::LocalLeaderboard> leaderboard_;
    std::unique_ptr<engine::ads::LocalAnalytics> analytics_;
    std::unique_ptr<engine::ads::LocalRatePrompt> rating_;
    // Start-up links to the other subsystems, one call each.
    static void initSettings();
    void initScoreService();
    void initAnalytics();
};
