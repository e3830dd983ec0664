#pragma once
// An expanding circle centred on a module that reaches the ship's modules one by one: the ship
// appearing in the hangar (a shower), vanishing when it goes home (a hider), and the repair wave
// of the HEAL button. The radius grows 5 units a step after `delay` steps; every living module
// it reaches gets the effect `effectName` and the call `callForModule` (with the module).
//
// Made from the library by name (spawnWave) as a child of the module it grows from. A shower
// ends once its radius passes 600, a hider never ends by itself, any other wave ends when every
// module was reached; an ending wave calls `callOnEnd` and removes itself. Call failures are
// logged ("Call error: ...") and never thrown.
#include "engine/MDisplayObjectContainer.h"

#include <string>
#include <vector>

namespace gameObjects {

class Module;

class ShipWave : public engine::MDisplayObjectContainer {
    VELLORUM_CLASS(ShipWave)

    std::string effectName;    // library effect put on each module reached ("" none)
    bool isHider = false;      // fades out the play ship inside the circle
    bool isShower = false;     // fades in the hangar ship inside the circle
    int delay = 0;             // steps before the circle starts
    std::string callForModule; // call path, called with each living module reached
    std::string callOnEnd;     // call path, called when the wave ends
    int sound = 0;             // sound id played when the circle starts, 0 none
    double phase = 0;          // the radius
    std::vector<Module*> pending;

    // Adds the library wave `name` to the module it grows from: the module whose ability button
    // is being clicked (its button goes), else the cabin of the ship in play (in a level) or of
    // the hangar's ship. Returns the wave, or null when there is no such module.
    static ShipWave* spawnWave(const std::string& name);
    // Half the module's hit points back, at most to full.
    static void healModule(Module* m);

    void newPreConstruction() override;
    void constructor() override;
    void update() override;

  private:
    void reach(Module* m);
    void end();
};

} // namespace gameObjects
