#include "engine/tween/TimelineKeyframe.h"

#include <vector>

namespace engine::tween {

namespace {
// Keyframes are never freed: clips are built and destroyed all the time, so
// every keyframe goes back here and is handed out again.
std::vector<TimelineKeyframe*>& pool() {
    static auto* p = new std::vector<TimelineKeyframe*>(); // never destroyed: pooled keyframes stay reachable
    return *p;
}
} // namespace

TimelineKeyframe* TimelineKeyframe::obtain() {
    auto& p = pool();
    if (p.empty()) return new TimelineKeyframe();
    TimelineKeyframe* k = p.back();
    p.pop_back();
    k->time = 0;
    k->call.clear();
    k->smooth = SMOOTH;
    k->value = 0;
    return k;
}

void TimelineKeyframe::release(TimelineKeyframe* k) {
    if (k) pool().push_back(k);
}

size_t TimelineKeyframe::pooled() {
    return pool().size();
}

TimelineKeyframe* TimelineKeyframe::clone() const {
    TimelineKeyframe* k = obtain();
    k->time = time;
    k->call = call;
    k->smooth = smooth;
    k->value = value;
    return k;
}

} // namespace engine::tween
