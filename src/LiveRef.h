#pragma once
// A reference to a pooled object that lets go of it by itself once the object is destroyed or
// taken again from its class's free list for something else.
//
// Objects are never freed: a removed object waits in its free list and the next creation of
// its class hands it out again with fresh fields. A plain pointer kept by a turret, a
// projectile or a claw would then follow the new object. A LiveRef remembers the object's
// recycle count and reads as null when the count has changed or the object is in its free list.
//
//     LiveRef<Unit> target = someUnit;   // remembers
//     if (Unit* t = target) ...          // null once someUnit was removed or reused
#include <cstdint>

template <class T> class LiveRef {
  public:
    LiveRef() = default;
    LiveRef(T* p) { *this = p; } // NOLINT: assigning a pointer is the point
    LiveRef& operator=(T* p) {
        p_ = p;
        recycles_ = p ? p->recycleCount() : 0;
        return *this;
    }
    T* get() const { return p_ && p_->recycleCount() == recycles_ && !p_->isInFreeList() ? p_ : nullptr; }
    operator T*() const { return get(); } // NOLINT: reads like the pointer it stands for
    T* operator->() const { return get(); }
    // Whether something was set that is now gone (removed or reused).
    bool isStale() const { return p_ && !get(); }

  private:
    T* p_ = nullptr;
    uint32_t recycles_ = 0;
};
