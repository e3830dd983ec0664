// Local persistent key/value stores: one JSON file per store name in one folder.
//
// Writes are atomic (temporary file, fsync, rename, fsync of the folder) and the
// previous file is kept beside the store as NAME.json.bak. A store file that does
// not parse is never overwritten: it is moved aside under a new name, reported,
// and the backup is used in its place when that parses.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Storage {
  public:
    // The folder holding the store files. Defaults to $XDG_DATA_HOME/vellorum
    // (or ~/.local/share/vellorum); the command line may set another one.
    static void setRoot(const std::string& dir);
    static std::string root();

    // The file name a store name maps to: letters, digits, "_", "-" and "." are
    // kept, every other byte becomes "%XX", so any store name is a safe file name.
    static std::string fileNameFor(const std::string& storeName);
    static std::string pathFor(const std::string& storeName);

    // Reads a store. A missing store reads as an empty object. Problems met on the
    // way (a file that does not parse and was moved aside, a backup used instead)
    // are appended to `problems` as readable lines; loading itself never throws
    // for a damaged file, only for an unusable folder.
    static nlohmann::json load(const std::string& storeName, std::vector<std::string>* problems = nullptr);

    // Writes a store atomically, keeping the previous file as the backup.
    // Throws StorageError when the folder or the file cannot be written.
    static void save(const std::string& storeName, const nlohmann::json& content);

    // Removes a store's file (its backup stays).
    static void remove(const std::string& storeName);

  private:
    static std::string rootDir;
};

} // namespace platform
