#pragma once
// A sprite that carries a keyframe timeline: tracks that drive its fields
// (position, rotation, opacity, scale, tint, speeds, texture, frame,
// visibility, or any stored field by name) and run call paths at keyframes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/MSprite.h"
#include "engine/tween/TimeLineField.h"

namespace engine {

class MMovieClip : public MSprite, public tween::TimelineTarget {
    VELLORUM_CLASS(MMovieClip)

    std::vector<tween::TimeLineField*> timeline;
    bool isPlaying = true;
    int32_t delay = 0; // 0 again at pre-construction, so a recycled clip starts at once

    // Uniform reals in [0, 1) from the platform's own random source (never the
    // seeded game generator).
    static std::function<double()> platformRandom;

    void newPreConstruction() override;
    void constructor() override;
    void updateInner() override;

    void resetTimeLine();
    void play() { isPlaying = true; }
    void stop() { isPlaying = false; }
    void playRecursive();
    void stopRecursive();
    void randomDelay1to2sec();

    // Takes copies of the given tracks (the library's own stay untouched).
    void setTimeLine(const std::vector<tween::TimeLineField*>& tracks);
    std::vector<tween::TimeLineField*> cloneTimeLine() const;
    void disposeTimeLine();

    // The timeline text of the library. lineFromXML throws
    // tween::TimelineFormatError on malformed text.
    static std::vector<tween::TimeLineField*> lineFromXML(const std::string& text);
    static std::string timelineToXML(const std::vector<tween::TimeLineField*>& tracks);

    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    void setR(double v) { r = v; }
    void setA(double v) { alpha = v; }
    void setScale(double v) { scale = v; }
    void setTint(double v) { tint = v; }
    void setxSpeed(double v) { xSpeed = v; }
    void setySpeed(double v) { ySpeed = v; }
    void setrSpeed(double v) { rSpeed = v; }
    void setanimation(double v);
    void setframe(double v);
    void setanimSpeed(double v) { animSpeed = v; }
    void setvisible(double v) { visible = v != 0; }
    void setscaleX(double v) { scaleX = v; }
    void setscaleY(double v) { scaleY = v; }

    // Timeline target.
    Setter timelineSetter(const std::string& field) override;
    void timelineWrite(const std::string& field, double value, int32_t type) override;
    void timelineCall(const std::string& path) override;
};

} // namespace engine
