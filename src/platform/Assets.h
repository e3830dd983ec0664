// Where the game's files are: the assets folder (data/ and content/, as the repository holds
// them, or an installed copy) and the folder of what the build generates from recipes (sounds,
// font sheets, the font table), laid out the same way. A file is looked for in the generated
// folder first, then in the assets folder, so content made by an older build that was left in a
// checkout never hides a fresh one.
//
// Nothing here throws; a file found nowhere gives its path below the assets folder, so that the
// message of whoever opens it names where it belongs.
#pragma once

#include <string>
#include <vector>

namespace platform::assets {

// $VELLORUM_ASSETS, else the source tree the program was built from.
std::string defaultDir();
// $VELLORUM_GENERATED, else the build folder's `generated/` (empty when the program was built
// without one).
std::string generatedDir();
// The folders searched for a file below `assetsDir` (e.g. "data/fonts.xml"), in order: the
// generated folder when it exists, then `assetsDir`.
std::vector<std::string> roots(const std::string& assetsDir);
// The same folders joined with a sub-folder, e.g. subDirs(dir, "content/pictures").
std::vector<std::string> subDirs(const std::string& assetsDir, const std::string& sub);
// The first of roots(assetsDir) holding `relative`, joined with it; else assetsDir/relative.
std::string find(const std::string& assetsDir, const std::string& relative);

} // namespace platform::assets
