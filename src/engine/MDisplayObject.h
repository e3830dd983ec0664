#pragma once
// Base of everything the game shows or that acts over time: one node of a
// scene's tree with its local placement and the screen values computed from it.
#include "engine/system/Reflect.h"

#include <string>

namespace engine {

class MDisplayObjectContainer;

class MDisplayObject : public system::Reflected {
    VELLORUM_CLASS(MDisplayObject)

    // Local fields, reset by newPreConstruction.
    std::string name; // empty means no name
    double x = 0, y = 0;
    double r = 0; // radians, clockwise on screen
    double alpha = 1;
    bool visible = true;
    double scale = 1;
    double midX = 0, midY = 0;     // own picture only, not inherited
    double scaleX = 1, scaleY = 1; // own picture only, not inherited
    MDisplayObjectContainer* parent = nullptr;

    // Screen values, computed by recalcGlobals.
    double x_Global = -100000, y_Global = 0;
    double r_Global = 0;
    double sin_Global = 0, cos_Global = 1; // carry scale_Global
    double w_Global = 0, h_Global = 0;     // half sizes set by drawing classes; culling only
    double alpha_Global = 1;
    bool visible_Global = true;
    double scale_Global = 1;

    static constexpr double NOT_PLACED = -100000;

    virtual void onSceneShow() {}
    void newPreConstruction() override;
    virtual void constructor() {}
    virtual void constructorInner();
    virtual void linkNameToParent();
    virtual void destructor() {}
    virtual void recalcGlobals();
    virtual bool outOfScreen();
    virtual void render() {}
    virtual void update() {}
    virtual void updateInner();
    virtual void removeAllChilds() {}
    // Destroys this object with its subtree and recycles it.
    void remove();
    // Clears the parent's slot named like this object if it holds it; parent = null.
    void detachFromParentInner();
    // Takes this object out of its parent's child list, then detachFromParentInner.
    // Throws std::logic_error when there is no parent or it is not in the list.
    void detachFromParent();
    virtual void globalToLocal(double X, double Y, system::Point& out);
    system::Point globalToLocal(double X, double Y) {
        system::Point p;
        globalToLocal(X, Y, p);
        return p;
    }
    virtual std::string toString();

    // Cheap kind checks used by the tree walks.
    virtual MDisplayObjectContainer* asContainer() { return nullptr; }
    virtual bool isStaticScene() const { return false; }

    // Destruction and recycling of a subtree: the destructor hook while still
    // attached, then the children last to first, then out of the parent, then into
    // the free list. Static scenes and already-freed objects are left alone.
    static void disposeObjectAndChildrens(MDisplayObject* obj);

  private:
    bool disposing_ = false; // a destructor hook asking to destroy it again is ignored
};

} // namespace engine
