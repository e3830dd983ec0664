#include "engine/tween/TimeLineField.h"

namespace engine::tween {

namespace {
std::vector<TimeLineField*>& pool() {
    static auto* p = new std::vector<TimeLineField*>(); // never destroyed: pooled tracks stay reachable
    return *p;
}
constexpr double DAMPING = 0.85;
} // namespace

TimeLineField* TimeLineField::obtain() {
    auto& p = pool();
    if (p.empty()) return new TimeLineField();
    TimeLineField* f = p.back();
    p.pop_back();
    f->fieldName.clear();
    f->type = 0;
    f->loopFrameNum = 0;
    f->frames.clear();
    f->target = nullptr;
    f->currentTime = f->nextSwitchTime = f->currentFrameNum = 0;
    f->currentFrame = nullptr;
    f->currentValue = f->targetValue = f->speed = 0;
    f->speedDivider = 1;
    f->setter = nullptr;
    return f;
}

size_t TimeLineField::pooled() {
    return pool().size();
}

void TimeLineField::write(double v) {
    if (!target) return;
    if (setter)
        setter(*target, v);
    else
        target->timelineWrite(fieldName, v, type);
}

void TimeLineField::reset(TimelineTarget* clip) {
    target = clip;
    currentTime = 0;
    nextSwitchTime = 0;
    currentFrameNum = 0;
    speed = 0;
    speedDivider = 1;
    if (frames.empty()) {
        // A track without keyframes is bad data; it simply never moves.
        currentFrame = nullptr;
        setter = nullptr;
        return;
    }
    currentFrame = frames[0];
    currentValue = targetValue = currentFrame->value;
    setter = target ? target->timelineSetter(fieldName) : nullptr;
    write(currentValue);
}

void TimeLineField::update() {
    if (!currentFrame) return;
    if (currentTime == nextSwitchTime) {
        TimelineKeyframe* reached = currentFrame;
        if (!reached->call.empty() && target) {
            const std::uint32_t life = uses_;
            target->timelineCall(reached->call);
            // The call may have removed its own clip, and a clip of the same class built by it
            // takes this very track back from the pool: the track then belongs to the new clip,
            // which starts at its own first step. Nothing of this step is left to do.
            if (uses_ != life) return;
        }
        if (type != 0) write(reached->value);
        ++currentFrameNum;
        if (currentFrameNum >= static_cast<int32_t>(frames.size())) {
            // Bad loop indices are refused when the text is read; a track
            // built by code with one still stays inside its keyframes.
            int32_t loop = loopFrameNum;
            if (loop < 0 || loop >= static_cast<int32_t>(frames.size())) loop = 0;
            currentFrameNum = loop;
            currentTime = frames[loop]->time - 1;
        }
        currentFrame = frames[currentFrameNum];
        nextSwitchTime = currentFrame->time;
        if (type == 0) {
            targetValue = currentFrame->value;
            double d = static_cast<double>(nextSwitchTime) - static_cast<double>(currentTime);
            if (d < 1) d = 1;
            if (currentFrame->smooth != TimelineKeyframe::SMOOTH) speed = (targetValue - currentValue) / d;
            speedDivider = d;
        }
    }
    if (type == 0) {
        if (currentFrame->smooth != TimelineKeyframe::LINEAR) {
            speed += (targetValue - currentValue) / speedDivider;
            speed *= DAMPING;
        }
        currentValue += speed;
        write(currentValue);
    }
    ++currentTime;
}

TimeLineField* TimeLineField::clone() const {
    TimeLineField* f = obtain();
    f->fieldName = fieldName;
    f->type = type;
    f->loopFrameNum = loopFrameNum;
    f->frames.reserve(frames.size());
    for (const TimelineKeyframe* k : frames)
        f->frames.push_back(k->clone());
    return f;
}

void TimeLineField::dispose() {
    for (TimelineKeyframe* k : frames)
        TimelineKeyframe::release(k);
    frames.clear();
    target = nullptr;
    currentFrame = nullptr;
    setter = nullptr;
    fieldName.clear();
    ++uses_;
    pool().push_back(this);
}

} // namespace engine::tween
