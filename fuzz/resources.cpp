// The saved resource list of a level (the level's key ending in "_rs"): reading it, the entries
// a level start would spawn again (names the library holds), and writing it back: the written
// list reads back to the same entries and writes the same text.
#include "FuzzSupport.h"

#include "engine/DataCheck.h"
#include "engine/Lib.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "platform/Assets.h"

using gameObjects::scenes::GameplayScene;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Lib::readDataTexts(engine::DataFiles::startUp(platform::assets::defaultDir(), false));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::vector<std::string> skipped;
    const auto list = GameplayScene::parseResourceList(text, &skipped);
    const auto restored = GameplayScene::resourcesToRestore(text, &skipped);
    FUZZ_CHECK(restored.size() <= list.size(), text);
    const std::string once = GameplayScene::formatResourceList(list);
    const auto back = GameplayScene::parseResourceList(once);
    const std::string twice = GameplayScene::formatResourceList(back);
    FUZZ_CHECK(once == twice, once + "\n----\n" + twice);
    return 0;
}
