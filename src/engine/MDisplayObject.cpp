/*
 * Keeps a tree node's screen placement in step with its local fields and takes nodes out of the
 * tree again. An update runs the node's own logic and then recalcGlobals, which reads the parent's
 * results, so a parent has to be computed before its children. Destruction empties the subtree,
 * unlinks the node and hands it to its class's free list; newPreConstruction gives a reused node
 * its default values.
 */
#include "engine/MDisplayObject.h"

#include "engine/MDisplayObjectContainer.h"
#include "engine/system/Arith.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

VELLORUM_REFLECT(engine::MDisplayObject, "engine.MDisplayObject", engine::system::Reflected,
                 V_FIELD(name) V_FIELD(x) V_FIELD(y) V_FIELD(r) V_FIELD(alpha) V_FIELD(visible) V_FIELD(scale)
                     V_FIELD(midX) V_FIELD(midY) V_FIELD(scaleX) V_FIELD(scaleY) V_READONLY(parent)
                         V_READONLY(x_Global) V_READONLY(y_Global) V_READONLY(r_Global)
                             V_READONLY(alpha_Global) V_READONLY(visible_Global) V_READONLY(scale_Global)
                                 V_READONLY(w_Global) V_READONLY(h_Global) V_METHOD(remove)
                                     V_METHOD(toString))

void MDisplayObject::newPreConstruction() {
    name.clear();
    x = y = r = 0;
    alpha = 1;
    visible = true;
    scale = 1;
    midX = midY = 0;
    scaleX = scaleY = 1;
    parent = nullptr;
    // The placement a previous life left: a recycled object starts unplaced, as a new one does.
    x_Global = NOT_PLACED;
    y_Global = r_Global = sin_Global = 0;
    cos_Global = alpha_Global = scale_Global = 1;
    visible_Global = true;
    w_Global = h_Global = 0;
}

void MDisplayObject::constructorInner() {
    // This far-left x makes outOfScreen true for a node of ordinary size until recalcGlobals has
    // placed it.
    x_Global = NOT_PLACED;
    constructor();
}

void MDisplayObject::linkNameToParent() {
    if (!name.empty() && parent) system::ClassInfo::linkSlot(parent, name, this);
}

void MDisplayObject::recalcGlobals() {
    if (MDisplayObject* p = parent) {
        // The parent's sine and cosine already carry its scale. With an unrotated parent at x =
        // 100 and scale 2, a child at x = 10 lands at 100 + 2 * 10 = 120.
        x_Global = p->x_Global + p->cos_Global * x - p->sin_Global * y;
        y_Global = p->y_Global + p->cos_Global * y + p->sin_Global * x;
        r_Global = r + p->r_Global;
        alpha_Global = alpha * p->alpha_Global;
        scale_Global = scale * p->scale_Global;
        visible_Global = visible && p->visible_Global;
    } else {
        x_Global = x;
        y_Global = y;
        r_Global = r;
        alpha_Global = alpha;
        scale_Global = scale;
        visible_Global = visible;
    }
    sin_Global = std::sin(r_Global) * scale_Global;
    cos_Global = std::cos(r_Global) * scale_Global;
}

bool MDisplayObject::outOfScreen() {
    // The sum of the half sizes is never less than the half diagonal, so rotation cannot get a
    // visible picture culled. Half sizes 30 and 40 give a margin of 70: outside means x below -70
    // or above 820.
    double m = std::fabs(w_Global) + std::fabs(h_Global);
    return x_Global < -m || y_Global < -m || x_Global > 750 + m || y_Global > 480 + m;
}

void MDisplayObject::updateInner() {
    update();
    recalcGlobals();
}

void MDisplayObject::remove() {
    disposeObjectAndChildrens(this);
}

void MDisplayObject::detachFromParentInner() {
    // The slot is reached through parent and name, so it is unlinked before parent is cleared. The
    // child list is not touched here; callers take the node out of it themselves.
    if (parent && !name.empty()) system::ClassInfo::unlinkSlot(parent, name, this);
    parent = nullptr;
}

void MDisplayObject::detachFromParent() {
    if (!parent) throw std::logic_error("detachFromParent: " + toString() + " has no parent");
    auto& list = parent->childrens;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        throw std::logic_error("detachFromParent: " + toString() + " is not a child of its parent");
    list.erase(it);
    detachFromParentInner();
}

void MDisplayObject::globalToLocal(double X, double Y, system::Point& out) {
    double dx = X - x_Global, dy = Y - y_Global;
    // Turning back with a sine and cosine that carry the scale leaves the scale squared, hence the
    // division: at scale 2 without rotation, dx = 20 gives 20 * 2 / 4 = 10. scale_Global must not
    // be 0.
    double s2 = scale_Global * scale_Global;
    out.x = (dx * cos_Global + dy * sin_Global) / s2;
    out.y = (dy * cos_Global - dx * sin_Global) / s2;
}

std::string MDisplayObject::toString() {
    return className() + "; " + (name.empty() ? std::string("null") : name) +
           "; x=" + std::to_string(arith::toInt(x)) + "; y=" + std::to_string(arith::toInt(y));
}

void MDisplayObject::disposeObjectAndChildrens(MDisplayObject* obj) {
    if (!obj || obj->isInFreeList() || obj->isStaticScene() || obj->disposing_) return;
    obj->disposing_ = true;
    obj->destructor();
    if (MDisplayObjectContainer* c = obj->asContainer()) c->destroyChildren();
    if (obj->parent) {
        // destroyChildren detaches a child before disposing of it, so this branch serves nodes
        // destroyed directly. Unlike detachFromParent, a node missing from the list is tolerated.
        auto& list = obj->parent->childrens;
        auto it = std::find(list.begin(), list.end(), obj);
        if (it != list.end()) list.erase(it);
        obj->detachFromParentInner();
    }
    // Cleared before recycling, or the object could not be destroyed in its next life.
    obj->disposing_ = false;
    obj->classInfo().recycle(obj);
}

} // namespace engine
