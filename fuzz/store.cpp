// The store files (the game store and the permanent store as the disk keeps them) and the
// export text: loading a store file of any content (a damaged one is set aside, never lost), the
// typed reads the game makes of its keys, writing a value, and export then import then export
// giving the same text.
#include "FuzzSupport.h"

#include "engine/system/Settings.h"
#include "platform/Storage.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::system::Settings;
namespace fs = std::filesystem;

namespace {

std::string folder;

void put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the system has it: store loads sync their backups to disk.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = (base / ("vellorum-fuzz-store-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    platform::Storage::setRoot(folder);
    Settings::log = [](const std::string&) {};
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::text(data, size);
    Settings::close();
    // The file and its backup hold the same bytes (a good store then needs no new backup).
    for (const std::string& name :
         {std::string("vellorum") + Settings::GAME_ID, std::string("vellorump") + Settings::GAME_ID}) {
        const std::string path = platform::Storage::pathFor(name);
        put(path, bytes);
        put(path + ".bak", bytes);
    }
    Settings::init(Settings::GAME_ID);
    for (const char* key : {"currentLevelX", "completedLevelY", "crystals", "portSize", "MUSVOL", "FXENABLED",
                            "SHIP", "playerStore", "UNLOCKEDMODULES", "0|0_rs", "langOver"}) {
        (void)Settings::read(key);
        (void)Settings::readNumber(key, 1);
        (void)Settings::readNumberInRange(key, 0, -2, 127);
        (void)Settings::readBool(key, true);
        (void)Settings::readString(key, "x");
        (void)Settings::readPermanent(key);
    }
    Settings::write("crystals", 12.5);
    FUZZ_CHECK(Settings::readNumber("crystals") == 12.5, "a written value reads back");
    const std::string once = Settings::extractAllToString();
    Settings::importFromString(once);
    const std::string twice = Settings::extractAllToString();
    FUZZ_CHECK(once == twice, once + "\n----\n" + twice);
    Settings::close();
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        fs::remove_all(e.path(), ec);
    return 0;
}
