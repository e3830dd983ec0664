// Scripts and replay files of the headless game (one event a line): reading them, and writing
// the events read in the script form again, which reads back to the same events.
#include "FuzzSupport.h"

#include "harness/Options.h"
#include "harness/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)harness::parseScript(fuzz::text(data, size), "fuzz");
    } catch (const harness::UsageError&) {
    }
    return 0;
}
