#pragma once
// A display object with an ordered list of children: index 0 is drawn first
// (at the back) and updated first.
#include "engine/MDisplayObject.h"

#include <functional>
#include <vector>

namespace engine {

class MDisplayObjectContainer : public MDisplayObject {
    VELLORUM_CLASS(MDisplayObjectContainer)

    std::vector<MDisplayObject*> childrens;

    // Builds a library object by name for addChildFromLib; the object library
    // installs it at start-up.
    static std::function<MDisplayObject*(const std::string&)>& libraryLoader();

    // Each add first detaches the child from its current parent. Names are not linked.
    // Adding a container into itself or its own subtree throws std::invalid_argument.
    void addChild(MDisplayObject* child);
    void addChildAt(MDisplayObject* child, int index);                   // index clamped to 0..length
    void addChildAfter2(MDisplayObject* child, MDisplayObject* sibling); // right after sibling
    void addChildAfter(MDisplayObject* child, MDisplayObject* sibling);  // right before sibling
    MDisplayObject* addChildFromLib(const std::string& libName);
    void recalcGlobalsRecursive();
    void onShowRecursive();
    MDisplayObject* getChildrenAt(int index);
    MDisplayObject* getChildrenByName(const std::string& n);
    MDisplayObject* getChildrenByNameRecursive(const std::string& n);
    void updateInner() override;
    void updateChildsAndGlobalVars();
    void childsToParent();
    void removeAllChilds() override;
    void constructorInner() final;
    void renderInner();

    MDisplayObjectContainer* asContainer() override { return this; }

  private:
    friend class MDisplayObject;
    void destroyChildren();
    void checkInsertable(MDisplayObject* child, const char* op);
    int indexOf(MDisplayObject* child) const;
};

} // namespace engine
