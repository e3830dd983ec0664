// Local persistent key/value stores: one JSON file per store name in one folder.
//
// Writes are atomic (temporary file, fsync, rename, fsync of the folder) and the
// previous file is kept beside the store as NAME.json.bak. A store file that does
// not parse (or nests deeper than MAX_DEPTH) is never overwritten: it is moved
// aside under a new name, reported, and the backup is used in its place when that
// parses. A store file that exists but cannot be read (no permission) is not
// missing: it is reported, left where it is, and never written over.
//
// One game at a time uses a folder: lockRoot() takes a lock on it that a second
// instance cannot get.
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

    // Deepest nesting of lists and objects a store may hold (the store's own object is level 1).
    static constexpr int MAX_DEPTH = 64;
    // How deeply the lists and objects of a JSON text nest, counted without parsing it (so a
    // hostile file cannot exhaust the stack); stops counting past `limit`.
    static int jsonDepth(const std::string& text, int limit = MAX_DEPTH + 1);

    // What load found.
    enum class LoadState {
        Missing,    // no store file (nor backup): an empty store
        Read,       // the store file
        FromBackup, // the store file was damaged and moved aside; its backup was read
        Damaged,    // the store file (and its backup) were damaged and moved aside: empty
        Unreadable, // the store file exists but cannot be read; it stays, save() refuses
                    // to replace it; the content is its backup's, if that reads, else empty
    };

    // Reads a store. A missing store reads as an empty object. Problems met on the
    // way (a file that does not parse and was moved aside, a backup used instead, a
    // file that cannot be read) are appended to `problems` as readable lines;
    // loading itself never throws.
    static nlohmann::json load(const std::string& storeName, std::vector<std::string>* problems = nullptr,
                               LoadState* state = nullptr);

    // Writes a store atomically, keeping the previous file as the backup.
    // Throws StorageError when the folder or the file cannot be written, and when
    // the store file exists but cannot be read (it is never replaced unseen).
    static void save(const std::string& storeName, const nlohmann::json& content);

    // Makes sure the folder exists and can hold the stores (creating it if needed).
    // Throws StorageError naming the folder and the reason otherwise.
    static void checkRoot();

    // Takes the lock on the folder (a file "instance.lock" in it, held for the whole
    // run). Throws StorageError when another running game holds it, or the folder is
    // unusable. Taking it again while held is allowed; unlockRoot releases it.
    static void lockRoot();
    static void unlockRoot();
    static bool rootLocked();

    // Removes a store's file (its backup stays).
    static void remove(const std::string& storeName);

  private:
    static std::string rootDir;
    static int lockFd;
    static std::string lockedDir;
};

} // namespace platform
