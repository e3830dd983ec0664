#pragma once
// One timeline track: drives one field of a clip through its keyframes.
// Numeric tracks (type 0) glide toward each keyframe along a line or a damped
// spring; integer (type 1) and boolean tracks (any other type) jump at
// keyframe times. Any keyframe may run a call path when it is reached.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tween/TimelineKeyframe.h"

namespace engine::tween {

// What a track drives. The movie clip implements it; tests can drive a plain
// recorder through the same door.
class TimelineTarget {
  public:
    // A bound setter: stores the value into one field, converted to its type.
    using Setter = void (*)(TimelineTarget&, double);

    virtual ~TimelineTarget() = default;
    // The setter bound to a field name, or null when the field is written by name.
    virtual Setter timelineSetter(const std::string& field) = 0;
    // Writes a field by name; `type` is the track type (0 real, 1 integer, else boolean).
    virtual void timelineWrite(const std::string& field, double value, int32_t type) = 0;
    // Runs a keyframe's call path with the target as "this".
    virtual void timelineCall(const std::string& path) = 0;
};

class TimeLineField {
  public:
    std::string fieldName;
    int32_t type = 0;
    int32_t loopFrameNum = 0;
    std::vector<TimelineKeyframe*> frames;
    TimelineTarget* target = nullptr;

    int32_t currentTime = 0;
    int32_t nextSwitchTime = 0;
    int32_t currentFrameNum = 0;
    TimelineKeyframe* currentFrame = nullptr;
    double currentValue = 0;
    double targetValue = 0;
    double speed = 0;
    double speedDivider = 1;
    TimelineTarget::Setter setter = nullptr;

    static TimeLineField* obtain();
    static size_t pooled();

    // Restarts the track on `clip` at time 0 and writes the first keyframe's value.
    void reset(TimelineTarget* clip);
    // One logic step.
    void update();
    // A copy with copied keyframes, all from the pools.
    TimeLineField* clone() const;
    // Gives the keyframes and the track back to the pools.
    void dispose();
    // Grows at each dispose: a step that sees it change while a keyframe's call runs knows the
    // track was given back (and perhaps handed to another clip) under it.
    std::uint32_t uses() const { return uses_; }

  private:
    void write(double v);
    std::uint32_t uses_ = 0;
};

} // namespace engine::tween
