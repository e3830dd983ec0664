// Rasterised registry pictures kept on disk between runs, so that a warm start reads the pixels
// instead of drawing every picture again. One file per texture set, named after its key; the key
// text (everything that decides the pixels) is stored in the file and compared on reading.
//
// Error contract: nothing here throws for anything found on disk. A file that is missing, short,
// damaged or made for another key is a miss (the caller rasterises and stores again); a folder
// that cannot be created or written changes nothing. Files are written to a temporary name and
// renamed, so a reader never sees half a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Pictures.h"

namespace engine::PictureCache {

// The frames stored under `key` in `dir`; none when there is no usable file for that key.
std::optional<std::vector<platform::Bitmap>> load(const std::string& dir, const std::string& key);
// Stores the frames under `key` in `dir` (created when missing); gives up silently on any fault.
void store(const std::string& dir, const std::string& key, const std::vector<platform::Bitmap>& frames);
// The cache file of `key` in `dir`.
std::string pathFor(const std::string& dir, const std::string& key);
// A stamp of every file the pictures are read from (names and bytes of the files in `dirs`) and
// of this build of the game (its executable's size and time): part of every key. Empty when the
// build cannot be told: then nothing may be cached.
std::string contentStamp(const std::vector<std::string>& dirs);

} // namespace engine::PictureCache
