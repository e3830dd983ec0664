// The text table (texts.txt): reading every language block, choosing a language for a few
// device languages, and looking texts up.
#include "FuzzSupport.h"

#include "engine/system/MLocale.h"

#include <stdexcept>

using engine::system::MLocale;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    const MLocale::Table table = MLocale::parseTable(text);
    FUZZ_CHECK(table.keys.size() == table.languages.size(), "one map per language");
    for (const char* device : {"en", "ru", "zh-TW", ""}) {
        MLocale::reset();
        MLocale::log = [](const std::string&) {};
        MLocale::deviceLanguage = device;
        MLocale::loadAddress = "file:///game/ru/index";
        try {
            MLocale::init(text);
        } catch (const std::runtime_error&) {
            continue; // no usable default language: the game says so and does not start
        }
        FUZZ_CHECK(MLocale::chosen != MLocale::DISABLED_KEY, "a disabled language was chosen");
        for (const auto& texts : MLocale::languages)
            for (const auto& [key, value] : texts) {
                const std::string shown = MLocale::g(key);
                FUZZ_CHECK(!shown.empty() || key.empty(), "the text of " + key + " shows as nothing");
            }
        FUZZ_CHECK(MLocale::g("NO SUCH KEY") == "NO SUCH KEY" || MLocale::haveId("NO SUCH KEY"),
                   "a key without text");
    }
    MLocale::reset();
    return 0;
}
