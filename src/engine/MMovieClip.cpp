/*
 * Plays keyframe tracks on a sprite. The library handler at the end reads a timeline text once,
 * keeps the parsed tracks in a cache and gives each clip its own clones; the constructor then
 * resets them to the clip. On each update the tracks run before the sprite's own step and act on
 * the clip through the timeline target methods: a direct setter, a write by field name, or a call
 * path. A clip owns the tracks in its timeline and must give them back with dispose.
 */
#include "engine/MMovieClip.h"

#include <random>
#include <unordered_map>

#include "engine/Lib.h"
#include "engine/MEngine.h"
#include "engine/system/Arith.h"
#include "engine/system/Call.h"
#include "engine/system/Log.h"
#include "engine/tween/TimelineText.h"

namespace engine {

VELLORUM_REFLECT(engine::MMovieClip, "engine.MMovieClip", engine::MSprite,
                 V_FIELD(isPlaying) V_FIELD(delay) V_METHOD(resetTimeLine) V_METHOD(play) V_METHOD(stop)
                     V_METHOD(playRecursive) V_METHOD(stopRecursive) V_METHOD(randomDelay1to2sec))

std::function<double()> MMovieClip::platformRandom = [] {
    if (platform::Platform* p = MEngine::platform()) return p->random();
    // No platform (tools and tests): a fixed sequence.
    static std::mt19937_64 gen(1);
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
};

void MMovieClip::newPreConstruction() {
    // A recycled clip may still hold tracks from its previous life; they are released before the
    // new setup.
    disposeTimeLine();
    isPlaying = true;
    delay = 0; // a recycled clip must not wait out its previous life's delay
    MSprite::newPreConstruction();
}

void MMovieClip::constructor() {
    resetTimeLine();
}

void MMovieClip::updateInner() {
    if (isPlaying) {
        if (delay > 0) {
            // The delay counts down only while the clip is playing. The tracks stand still
            // meanwhile, but the sprite's own step below still runs.
            --delay;
        } else {
            // A keyframe's call may destroy this clip (and a clip of the same class built by
            // the call may be this very object again): its step ends there.
            const std::uint32_t life = recycleCount();
            for (size_t i = 0; i < timeline.size(); ++i) {
                timeline[i]->update();
                // Returning here also skips the sprite step, because the object may by now be
                // another clip's life with a different timeline.
                if (recycleCount() != life) return;
            }
        }
    }
    MSprite::updateInner();
}

void MMovieClip::resetTimeLine() {
    // Binds each track to this clip as its target, so it has to follow any setTimeLine before the
    // tracks are played.
    for (tween::TimeLineField* t : timeline)
        t->reset(this);
}

void MMovieClip::playRecursive() {
    play();
    // Goes down only through children that are movie clips themselves; a clip inside a plain
    // container is not reached.
    for (MDisplayObject* c : childrens)
        if (auto* m = dynamic_cast<MMovieClip*>(c)) m->playRecursive();
}

void MMovieClip::stopRecursive() {
    stop();
    for (MDisplayObject* c : childrens)
        if (auto* m = dynamic_cast<MMovieClip*>(c)) m->stopRecursive();
}

void MMovieClip::randomDelay1to2sec() {
    // The result is a number of updates, from 30 up to about 150: a draw of 0.5 gives 30 + 60 =
    // 90.
    delay = arith::toInt(30 + platformRandom() * 120);
}

void MMovieClip::setTimeLine(const std::vector<tween::TimeLineField*>& tracks) {
    // The old tracks go first, so the argument must not be this clip's own timeline: it would be
    // empty before the loop reads it.
    disposeTimeLine();
    timeline.reserve(tracks.size());
    for (const tween::TimeLineField* t : tracks)
        timeline.push_back(t->clone());
}

// The caller owns the returned clones and has to dispose them.
std::vector<tween::TimeLineField*> MMovieClip::cloneTimeLine() const {
    std::vector<tween::TimeLineField*> out;
    out.reserve(timeline.size());
    for (const tween::TimeLineField* t : timeline)
        out.push_back(t->clone());
    return out;
}

void MMovieClip::disposeTimeLine() {
    // Tracks are given back through dispose rather than delete; clearing the list afterwards
    // leaves no pointer to a returned track.
    for (tween::TimeLineField* t : timeline)
        t->dispose();
    timeline.clear();
}

std::vector<tween::TimeLineField*> MMovieClip::lineFromXML(const std::string& text) {
    return tween::parseTimeline(text);
}

std::string MMovieClip::timelineToXML(const std::vector<tween::TimeLineField*>& tracks) {
    return tween::writeTimeline(tracks);
}

void MMovieClip::setanimation(double v) {
    animation = arith::toInt(v);
}
void MMovieClip::setframe(double v) {
    frame = arith::toInt(v);
}

namespace {
// Makes a plain function out of a setter known at compile time. The downcast is unchecked, so the
// target must really be an MMovieClip.
template <void (MMovieClip::*M)(double)> void bound(tween::TimelineTarget& t, double v) {
    (static_cast<MMovieClip&>(t).*M)(v);
}
} // namespace

tween::TimelineTarget::Setter MMovieClip::timelineSetter(const std::string& field) {
    static const std::unordered_map<std::string, Setter> setters = {
        {"x", &bound<&MMovieClip::setX>},
        {"y", &bound<&MMovieClip::setY>},
        {"r", &bound<&MMovieClip::setR>},
        {"alpha", &bound<&MMovieClip::setA>},
        {"scale", &bound<&MMovieClip::setScale>},
        {"tint", &bound<&MMovieClip::setTint>},
        {"xSpeed", &bound<&MMovieClip::setxSpeed>},
        {"ySpeed", &bound<&MMovieClip::setySpeed>},
        {"rSpeed", &bound<&MMovieClip::setrSpeed>},
        {"animation", &bound<&MMovieClip::setanimation>},
        {"frame", &bound<&MMovieClip::setframe>},
        {"animSpeed", &bound<&MMovieClip::setanimSpeed>},
        {"visible", &bound<&MMovieClip::setvisible>},
        {"scaleX", &bound<&MMovieClip::setscaleX>},
        {"scaleY", &bound<&MMovieClip::setscaleY>},
    };
    // Null means the field has no direct setter here; timelineWrite can still reach it by name if
    // the class reflects it.
    auto it = setters.find(field);
    return it == setters.end() ? nullptr : it->second;
}

void MMovieClip::timelineWrite(const std::string& field, double value, int32_t type) {
    // Types 0 and 1 carry a number; any other type carries a boolean, so type 2 with value 3
    // writes true.
    system::Value v = type == 0 || type == 1 ? system::Value(value) : system::Value(value != 0);
    try {
        // A boolean field takes a number the same way: true unless it is 0.
        const system::FieldInfo* f = classInfo().findField(field);
        if (f && f->kind == system::Value::Kind::Bool && v.isNumber()) v = system::Value(value != 0);
        classInfo().setField(this, field, v);
    } catch (const std::exception& e) {
        // Bad data must not stop the clip's other tracks or the step.
        system::log(std::string("Timeline field error: ") + className() + "." + field + ": " + e.what());
    }
}

void MMovieClip::timelineCall(const std::string& path) {
    system::call(path, this);
}

namespace {

// Library prototypes keep their timeline texts for the whole run; each text is
// read once and every clip built from it takes copies from the pools.
const std::vector<tween::TimeLineField*>& parsedTimeline(const std::string& text) {
    // Allocated once and never freed, so the cached tracks stay valid even while other statics are
    // destroyed at exit.
    static auto* cacheOwner = new std::unordered_map<std::string, std::vector<tween::TimeLineField*>>();
    auto& cache = *cacheOwner;
    auto it = cache.find(text);
    if (it != cache.end()) return it->second;
    std::vector<tween::TimeLineField*> tracks;
    try {
        tracks = tween::parseTimeline(text);
    } catch (const std::exception& e) {
        // The data check reports it; the clip simply gets no timeline.
        system::log(std::string("Timeline error: ") + e.what());
    }
    // A text that failed to parse is stored with an empty list, so it is logged once and not
    // parsed again. References to map entries survive later insertions, which is why one can be
    // returned.
    return cache.emplace(text, std::move(tracks)).first->second;
}

const bool kLibraryHandler = [] {
    // Registered during static initialisation. The first function loads a clip, where a null text
    // means no timeline; the second writes the tracks back as text and returns nothing for an
    // empty timeline.
    Lib::setTimelineHandler(MMovieClip::staticClass(),
                            {[](system::Reflected* o, const std::string* text) {
                                 auto* clip = static_cast<MMovieClip*>(o);
                                 if (text)
                                     clip->setTimeLine(parsedTimeline(*text));
                                 else
                                     clip->disposeTimeLine();
                             },
                             [](system::Reflected* o) -> std::optional<std::string> {
                                 auto* clip = static_cast<MMovieClip*>(o);
                                 if (clip->timeline.empty()) return std::nullopt;
                                 return MMovieClip::timelineToXML(clip->timeline);
                             }});
    return true;
}();

} // namespace

} // namespace engine
