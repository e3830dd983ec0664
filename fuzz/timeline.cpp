// The timeline text ("tl") of movie clips in the library: reading, writing back (the written
// text reads back to the same tracks and writes the same text again), and playing every track
// for a few hundred steps on a recording target.
#include "FuzzSupport.h"

#include "engine/tween/TimeLineField.h"
#include "engine/tween/TimelineText.h"

#include <string_view>

using engine::tween::TimeLineField;

namespace {

class Recorder : public engine::tween::TimelineTarget {
  public:
    double last = 0;
    int calls = 0;
    Setter timelineSetter(const std::string& field) override {
        if (field == "x") return [](TimelineTarget& t, double v) { static_cast<Recorder&>(t).last = v; };
        return nullptr;
    }
    void timelineWrite(const std::string&, double value, int32_t) override { last = value; }
    void timelineCall(const std::string&) override { ++calls; }
};

void disposeAll(std::vector<TimeLineField*>& tracks) {
    for (TimeLineField* t : tracks)
        t->dispose();
    tracks.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<TimeLineField*> tracks;
    try {
        tracks = engine::tween::parseTimeline(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::tween::TimelineFormatError&) {
        return 0;
    }
    const std::string once = engine::tween::writeTimeline(tracks);
    std::vector<TimeLineField*> again;
    try {
        again = engine::tween::parseTimeline(once);
    } catch (const engine::tween::TimelineFormatError& e) {
        fuzz::broken("a written timeline reads back", once + "\n" + e.what());
    }
    const std::string twice = engine::tween::writeTimeline(again);
    FUZZ_CHECK(once == twice, once + "\n----\n" + twice);
    disposeAll(again);

    Recorder target;
    for (TimeLineField* t : tracks)
        t->reset(&target);
    for (int step = 0; step < 300; ++step)
        for (TimeLineField* t : tracks)
            t->update();
    disposeAll(tracks);
    return 0;
}
