/*
 * Builds the ordered list of folders a file may sit in and picks the first that holds it. roots
 * sets the order, and both subDirs and find go through it, so the environment and the disk are
 * read again on each call.
 */
#include "platform/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace platform::assets {

namespace fs = std::filesystem;

namespace {
std::string join(const std::string& dir, const std::string& relative) {
    // An empty dir gives the relative path alone; a leading slash would make it absolute.
    return dir.empty() ? relative : dir + "/" + relative;
}
} // namespace

std::string defaultDir() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("VELLORUM_ASSETS"); env && *env) return env;
#ifdef VELLORUM_SOURCE_ASSETS
    return VELLORUM_SOURCE_ASSETS;
#else
    return ".";
#endif
}

std::string generatedDir() {
    if (const char* env = std::getenv("VELLORUM_GENERATED"); env && *env) return env;
#ifdef VELLORUM_GENERATED_ASSETS
    return VELLORUM_GENERATED_ASSETS;
#else
    return {};
#endif
}

std::vector<std::string> roots(const std::string& assetsDir) {
    std::vector<std::string> out;
    std::error_code ec;
    std::string generated = generatedDir();
    // With ec a failed look-up reads as false instead of throwing.
    if (!generated.empty() && generated != assetsDir && fs::is_directory(generated, ec))
        out.push_back(generated);
    out.push_back(assetsDir);
    return out;
}

std::vector<std::string> subDirs(const std::string& assetsDir, const std::string& sub) {
    std::vector<std::string> out;
    for (const std::string& root : roots(assetsDir))
        out.push_back(join(root, sub));
    return out;
}

std::string find(const std::string& assetsDir, const std::string& relative) {
    std::error_code ec;
    for (const std::string& root : roots(assetsDir)) {
        std::string path = join(root, relative);
        if (fs::exists(path, ec)) return path;
    }
    return join(assetsDir, relative);
}

} // namespace platform::assets
