/*
 * Holds a node's children in one ordered list and runs the tree walks over it: placement, update,
 * show, construction, drawing and destruction. List order is drawing order, and a child's parent
 * pointer has to agree with the list, so the add methods check for loops, detach the child from
 * its old parent and only then insert it. Placement goes from parent to child because a child's
 * screen values are built on its parent's, while destruction goes from the last child to the
 * first.
 */
#include "engine/MDisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

VELLORUM_REFLECT(engine::MDisplayObjectContainer, "engine.MDisplayObjectContainer", engine::MDisplayObject,
                 V_METHOD(childsToParent) V_METHOD(removeAllChilds) V_METHOD(addChildFromLib))

std::function<MDisplayObject*(const std::string&)>& MDisplayObjectContainer::libraryLoader() {
    // Created on first use, so it can be assigned during static initialisation too. It starts
    // empty, and addChildFromLib throws until a loader is set.
    static std::function<MDisplayObject*(const std::string&)> loader;
    return loader;
}

// A container cannot hold itself or one of its ancestors: the tree would become a loop.
void MDisplayObjectContainer::checkInsertable(MDisplayObject* child, const char* op) {
    // The add methods call this before changing anything, so a refused child keeps its old place.
    if (!child) throw std::invalid_argument(std::string(op) + ": no child");
    for (MDisplayObject* a = this; a; a = a->parent)
        if (a == child)
            throw std::invalid_argument(std::string(op) + ": " + child->toString() + " would contain itself");
}

int MDisplayObjectContainer::indexOf(MDisplayObject* child) const {
    auto it = std::find(childrens.begin(), childrens.end(), child);
    return it == childrens.end() ? -1 : static_cast<int>(it - childrens.begin());
}

void MDisplayObjectContainer::addChild(MDisplayObject* child) {
    checkInsertable(child, "addChild");
    // This also applies when the child is already here: it moves to the end instead of being
    // listed twice.
    if (child->parent) child->detachFromParent();
    childrens.push_back(child);
    child->parent = this;
}

void MDisplayObjectContainer::addChildAt(MDisplayObject* child, int index) {
    checkInsertable(child, "addChildAt");
    if (child->parent) child->detachFromParent();
    // The index counts positions after the detach, which may have shortened this list: moving the
    // first of three children to index 2 makes it the last. Out-of-range values go to the nearest
    // end.
    index = std::clamp(index, 0, static_cast<int>(childrens.size()));
    childrens.insert(childrens.begin() + index, child);
    child->parent = this;
}

void MDisplayObjectContainer::addChildAfter2(MDisplayObject* child, MDisplayObject* sibling) {
    checkInsertable(child, "addChildAfter2");
    if (child->parent) child->detachFromParent();
    // Looked up after the detach, which can shift the sibling. A null or foreign sibling gives -1,
    // so the child goes to index 0.
    int i = sibling ? indexOf(sibling) : -1;
    childrens.insert(childrens.begin() + (i + 1), child);
    child->parent = this;
}

void MDisplayObjectContainer::addChildAfter(MDisplayObject* child, MDisplayObject* sibling) {
    checkInsertable(child, "addChildAfter");
    // Naming the child as its own sibling is refused because the detach below would remove the
    // position to insert at.
    if (indexOf(sibling) < 0 || sibling == child)
        throw std::invalid_argument("addChildAfter: the sibling is not a child of this container");
    if (child->parent) child->detachFromParent();
    int i = indexOf(sibling);
    // The child takes the sibling's index and pushes the sibling one up, so it is drawn beneath
    // it; addChildAfter2 places it above.
    childrens.insert(childrens.begin() + i, child);
    child->parent = this;
}

MDisplayObject* MDisplayObjectContainer::addChildFromLib(const std::string& libName) {
    auto& loader = libraryLoader();
    if (!loader) throw std::logic_error("addChildFromLib: the object library is not ready");
    MDisplayObject* o = loader(libName);
    addChild(o);
    // Gives the new subtree its screen values at once instead of at its next update. This
    // container's own values must be current.
    if (MDisplayObjectContainer* c = o->asContainer())
        c->recalcGlobalsRecursive();
    else
        o->recalcGlobals();
    return o;
}

void MDisplayObjectContainer::recalcGlobalsRecursive() {
    recalcGlobals();
    for (std::size_t i = 0; i < childrens.size(); ++i) {
        MDisplayObject* c = childrens[i];
        if (MDisplayObjectContainer* k = c->asContainer())
            k->recalcGlobalsRecursive();
        else
            c->recalcGlobals();
    }
}

void MDisplayObjectContainer::onShowRecursive() {
    onSceneShow();
    // onSceneShow may add children, which would invalidate an iterator; with an index and a fresh
    // size, appended children are shown too.
    for (std::size_t i = 0; i < childrens.size(); ++i) {
        MDisplayObject* c = childrens[i];
        if (MDisplayObjectContainer* k = c->asContainer())
            k->onShowRecursive();
        else
            c->onSceneShow();
    }
}

MDisplayObject* MDisplayObjectContainer::getChildrenAt(int index) {
    if (index < 0 || index >= static_cast<int>(childrens.size())) return nullptr;
    return childrens[static_cast<std::size_t>(index)];
}

MDisplayObject* MDisplayObjectContainer::getChildrenByName(const std::string& n) {
    for (MDisplayObject* c : childrens)
        if (c->name == n) return c;
    return nullptr;
}

MDisplayObject* MDisplayObjectContainer::getChildrenByNameRecursive(const std::string& n) {
    // Direct children are tried before any subtree, so a near match wins over a deeper one under
    // an earlier child.
    if (MDisplayObject* c = getChildrenByName(n)) return c;
    for (MDisplayObject* c : childrens)
        if (MDisplayObjectContainer* k = c->asContainer())
            if (MDisplayObject* f = k->getChildrenByNameRecursive(n)) return f;
    return nullptr;
}

void MDisplayObjectContainer::updateInner() {
    update();
    // A container that left the tree in its own update does not update its children. One that
    // never has a parent needs updateChildsAndGlobalVars called directly.
    if (parent) updateChildsAndGlobalVars();
}

void MDisplayObjectContainer::updateChildsAndGlobalVars() {
    recalcGlobals();
    std::size_t i = 0;
    while (i < childrens.size()) {
        MDisplayObject* c = childrens[i];
        const std::uint32_t life = c->recycleCount();
        c->updateInner();
        // A child that destroyed itself is gone from index i, also when it was built again at
        // once (the same object, recycled) and appended: the next sibling now stands at i.
        if (c->parent == this && c->recycleCount() == life) ++i;
    }
}

void MDisplayObjectContainer::childsToParent() {
    MDisplayObjectContainer* p = parent;
    if (!p) throw std::logic_error("childsToParent: " + toString() + " has no parent");
    while (!childrens.empty()) {
        MDisplayObject* c = childrens.front();
        // addChild takes the child out of this list, which ends the loop and keeps the children's
        // order. It does not link names, so that follows separately. Local fields are not
        // converted to the parent's space.
        p->addChild(c);
        c->linkNameToParent();
    }
    remove();
}

void MDisplayObjectContainer::destroyChildren() {
    while (!childrens.empty()) {
        MDisplayObject* c = childrens.back();
        // Unlisted and detached first, so the loop ends even if the disposal ignores the child, as
        // it does for a static scene. The child's destructor hook therefore runs with parent null.
        childrens.pop_back();
        c->detachFromParentInner();
        disposeObjectAndChildrens(c);
    }
}

void MDisplayObjectContainer::removeAllChilds() {
    destroyChildren();
}

void MDisplayObjectContainer::constructorInner() {
    MDisplayObject::constructorInner();
    for (std::size_t i = 0; i < childrens.size(); ++i)
        childrens[i]->constructorInner();
}

void MDisplayObjectContainer::renderInner() {
    // Skips the whole subtree. The node's own alpha is enough here, since an ancestor with alpha 0
    // has already stopped the walk higher up.
    if (!visible_Global || alpha <= 0) return;
    render();
    for (std::size_t i = 0; i < childrens.size(); ++i) {
        MDisplayObject* c = childrens[i];
        if (MDisplayObjectContainer* k = c->asContainer())
            k->renderInner();
        else
            c->render();
    }
}

} // namespace engine
