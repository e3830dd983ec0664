#pragma once
// One keyframe of a timeline track: when it is reached, which call it runs,
// how a numeric track approaches it and the value the field takes there.
#include <cstdint>
#include <string>

namespace engine::tween {

class TimelineKeyframe {
  public:
    static constexpr int32_t SMOOTH = 0;
    static constexpr int32_t CORNER = 1;
    static constexpr int32_t LINEAR = 2;

    int32_t time = 0;
    std::string call;
    int32_t smooth = SMOOTH;
    // The value by the track's type: a real for type 0, an integer held exactly
    // for type 1, 1 or 0 for a boolean track.
    double value = 0;

    // A keyframe from the pool, reset to its defaults.
    static TimelineKeyframe* obtain();
    // Gives a keyframe back to the pool; it must no longer be used.
    static void release(TimelineKeyframe* k);
    // Number of keyframes waiting in the pool (for tests and benchmarks).
    static size_t pooled();

    TimelineKeyframe* clone() const;
};

} // namespace engine::tween
