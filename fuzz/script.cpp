// Scripts and replay files of the headless game (one event a line): reading them, and writing
// every event read in the script form again, which reads back to the same event.
#include "FuzzSupport.h"

#include "engine/achievements/ScoreCodec.h"
#include "harness/Options.h"
#include "harness/Replay.h"
#include "harness/Script.h"

#include <cstring>

namespace {

bool same(const harness::ScriptEvent& a, const harness::ScriptEvent& b) {
    return a.frame == b.frame && a.type == b.type && a.code == b.code && a.hasPosition == b.hasPosition &&
           std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           a.path == b.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::vector<harness::ScriptEvent> events;
    try {
        events = harness::parseScript(text, "fuzz");
        (void)harness::parseReplay(text, "fuzz");
    } catch (const harness::UsageError&) {
        return 0;
    }
    for (const harness::ScriptEvent& e : events) {
        // Typed text from the platform is UTF-8; other bytes may be written as U+FFFD.
        if (e.type == harness::ScriptEvent::Type::Text && !engine::achievements::scores::utf16Length(e.path))
            continue;
        const std::string line = harness::scriptLine(e);
        std::vector<harness::ScriptEvent> back;
        try {
            back = harness::parseScript(line, "written");
        } catch (const harness::UsageError& err) {
            fuzz::broken("a written event reads back", line + "\n" + err.what());
        }
        FUZZ_CHECK(back.size() == 1 && same(back[0], e), line);
    }
    return 0;
}
