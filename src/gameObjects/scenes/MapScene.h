#pragma once
// The galaxy map: where the player chooses the next planet.
//
// Nine columns of the galaxy are built at a time around column `shiftX` (one column per level
// number, up to three planets per column on five rows, routes between them), from the layout of
// generators::GalaxyMap, so a column looks the same on every visit. Dragging the layer past a
// column's width moves `shiftX` and rebuilds. A planet click describes it; OK flies the ship
// icon there and, when the flight ends, makes it the current level, saves the progress and
// closes the map (back to the hangar); info shows its details ("details"); cancel recentres
// on the current level or closes the map.
//
// A reward still owed for a won level (the game was closed on its win panel) is offered on the
// map's first show, over the map, before anything can be chosen.
//
// Errors: nothing throws into the frame loop; a library object missing from the content
// ("map_star", "map_link", ...) throws what the library throws (engine::LibError) while the map
// is built, which the frame loop reports. Missing scene children are left out.
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <climits>
#include <vector>

namespace engine {
class MButton;
class MFillSprite;
class MSprite;
namespace achievements {
class MScrollLayer;
class MSelectionHighlighter;
} // namespace achievements
} // namespace engine

namespace gameObjects {
class Background;
class DescriptionFrame;
class LevelSelector;
} // namespace gameObjects

namespace gameObjects::scenes {

struct MapState {
    MapState() {}
    bool going = false;      // the ship icon is flying to the chosen planet
    int shiftX = 0;          // level number of the column drawn in the middle
    int selectedX = INT_MIN; // the described planet; INT_MIN when none
    int selectedY = INT_MIN;
    int flightCountdown = 0; // frames of the final approach
};

class MapScene : public engine::MScene {
    VELLORUM_CLASS(MapScene)

    static constexpr int X_STEP = 210;
    static constexpr int Y_STEP = 120;
    static constexpr int NONE = INT_MIN;
    static constexpr int LAST_SHIFT = 126; // the map never scrolls past this middle column
    static constexpr int FLIGHT_FRAMES = 100;
    static constexpr int BACKGROUND_SEED = 5934;
    static constexpr int SND_FLYTO = 27;

    // ---- named child slots (the scene's layout)
    engine::MButton* infoBtn = nullptr;
    engine::MButton* cancelBtn = nullptr;
    engine::MButton* okBtn = nullptr;
    Background* bg = nullptr;
    engine::MFillSprite* grid = nullptr;
    engine::achievements::MScrollLayer* layer = nullptr;
    DescriptionFrame* descFrame = nullptr;
    engine::achievements::MSelectionHighlighter* selection = nullptr;

    // ---- built by the map
    std::vector<LevelSelector*> planets; // the planets now built, in layout order
    LevelSelector* currentPlanet = nullptr;
    LevelSelector* lastPlayableMain = nullptr;
    engine::MSprite* ship = nullptr;               // the layer's ship icon
    bool laidOut = false;                          // the first show built the map
    bool arrived = false;                          // the flight ended and the map is closing
    engine::MDisplayObject* rewardPanel = nullptr; // a reward still owed, over the map

    // ---- class-wide values
    using State = MapState;
    static inline State st;
    static inline bool& going = st.going;
    static inline int& shiftX = st.shiftX;
    static inline int& selectedX = st.selectedX;
    static inline int& selectedY = st.selectedY;
    static inline int& flightCountdown = st.flightCountdown;
    static void reset() { st = {}; }
    VELLORUM_STATE(MapScene)

    // ---- scene hooks
    void newPreConstruction() override;
    void onShow() override;
    void update() override;

    // ---- buttons
    void go();      // OK: fly to the described planet
    void cancel();  // recentre on the current level, or close the map
    void details(); // info: the described planet's details

    // ---- building and describing
    void rebuildMap();
    // Describes a planet (the selection); null describes nothing.
    void describe(LevelSelector* planet);
    void planetClick(LevelSelector* planet);
    LevelSelector* findPlanet(int X, int Y) const;
    // The map shows column Xa in its middle (layer speeds stopped).
    void recentre(int Xa);

  private:
    void scrollStep();
    void fly();
    void arrive();
    void offerOwedReward();
    void placeShipForFlight(const LevelSelector* target);
};

} // namespace gameObjects::scenes
