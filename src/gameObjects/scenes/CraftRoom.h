#pragma once
// The craft room (the lab): red, green and blue crystals into a crafted weapon of the player's own
// recipe. Red hits harder, green reaches farther, blue fires more shots; the number of crystals
// combined is limited by the engineers at the base. The room previews the weapon, plays the
// machine's animation when the craft starts, then the weapon flies out and joins the player's
// store ("playerStore"), which the hangar reloads at its next show.
//
// A craft charges the crystals of the recipe it crafts: the preview is refreshed when the craft
// starts, and the counts it was made from are the ones taken when it completes (in one write of
// the store with the new module). While the machine runs every button of the room is disabled
// (the back key included).
//
// Errors: none reach the caller; missing scene children are left out.
#include "engine/MScene.h"
#include "engine/system/State.h"

#include <string>

namespace engine {
class MButton;
class MDisplayObjectContainer;
class MMovieClip;
class MSprite;
class MTextField;
} // namespace engine

namespace gameObjects {
class Acceptor;
class Background;
class DescriptionFrame;
class Module;
} // namespace gameObjects

namespace gameObjects::scenes {

class CraftRoom : public engine::MScene {
    VELLORUM_CLASS(CraftRoom)

    // ---- scene children
    Background* bg = nullptr;
    engine::MMovieClip* t1 = nullptr;
    engine::MMovieClip* t2 = nullptr;
    engine::MMovieClip* platform = nullptr;
    engine::MTextField* crystallsR = nullptr;
    engine::MTextField* crystallsG = nullptr;
    engine::MTextField* crystallsB = nullptr;
    engine::MTextField* crystallsRa = nullptr;
    engine::MTextField* crystallsGa = nullptr;
    engine::MTextField* crystallsBa = nullptr;
    Acceptor* defaultAcceptor = nullptr;
    engine::MTextField* ingeners = nullptr;
    DescriptionFrame* descFrame = nullptr;
    engine::MMovieClip* enginersAlert = nullptr;

    // ---- own values
    int R = 0, G = 0, B = 0;
    Module* preview = nullptr;
    bool playing = false;
    int phase = 0;
    double tintStrength = 0;
    double rayPower = 0;
    int craftR = 0, craftG = 0, craftB = 0; // the recipe being crafted

    struct State {
        State() {}
        int shownR = 0, shownG = 0, shownB = -1; // the counts the preview was made from
        int counter = 0;                         // steps
    };
    static inline State st;
    // (`reset` is the reset button's; the run's reset is this one.)
    static void resetState() { st = {}; }
    static inline const bool stateRegistered_ =
        engine::system::StateRegistry::add("CraftRoom", &CraftRoom::resetState);

    // The longest walk of a ray towards the preview, in steps of 2 units.
    static constexpr int RAY_WALK_LIMIT = 400;

    // The crafted module's numbers for a recipe (what the preview and the craft make).
    struct Recipe {
        int level = 0, damage = 0, range = 0, bulletsCount = 0, HP = 0, price = 0;
    };
    static Recipe recipe(int r, int g, int b);

    // ---- the buttons' actions
    void addR();
    void addG();
    void addB();
    void removeR();
    void removeG();
    void removeB();
    void reset();
    void go();
    void updateModule();
    void stop();
    // "NEED_RC", "NEED_GC", "NEED_BC" or "" (a weapon needs a crystal of each colour).
    std::string getErrorMessage() const;
    bool canIncrease(int count);

    void newPreConstruction() override;
    void onShow() override;
    void update() override;

  private:
    engine::MDisplayObject* part(const char* name) const;
    void add(int& chosen, int have, const char* effect, engine::MTextField* left);
    void remove(int& chosen, const char* effect);
    void complete();
    void setButtonsEnabled(bool enabled);
    void placeRayEnd(engine::MSprite* ray, engine::MSprite* spark, bool leftCorner);
};

} // namespace gameObjects::scenes
