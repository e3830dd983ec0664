// Stores, their files on disk and what happens to damaged files.
//
// Sections: the store fixture · values and flushes · slots, export and import · damaged, unreadable
// and shared store files · Base64.
#include "engine/system/Settings.h"
#include "engine/sound/SoundVols.h"
#include "engine/system/Base64.h"
#include "platform/Storage.h"
#include "support/Files.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>

using engine::system::Base64;
using engine::system::Settings;
using platform::Storage;
using testsupport::slurp;
using testsupport::spit;
namespace fs = std::filesystem;

// ---------------------------------------------------------------- the store fixture

namespace {

class StoreFixture : public ::testing::Test {
  protected:
    fs::path dir;
    std::vector<std::string> logLines;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellorum-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Storage::setRoot(dir.string());
        Settings::close();
        Settings::log = [this](const std::string& l) { logLines.push_back(l); };
        Settings::onPermanentImported = nullptr;
    }
    void TearDown() override {
        Settings::close();
        Settings::log = nullptr;
        Settings::onPermanentImported = nullptr;
        Storage::setRoot("");
        fs::remove_all(dir);
    }
    fs::path gameFile() const { return Storage::pathFor(std::string("vellorum") + Settings::GAME_ID); }
    // Starts the game again: the stores are forgotten and read back from disk.
    void restart() {
        Settings::close();
        Settings::init(Settings::GAME_ID);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<fs::path> filesBeside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path());
        return out;
    }
};

// ---------------------------------------------------------------- values and flushes

TEST_F(StoreFixture, StoreNamesFollowTheGameId) {
    Settings::init(Settings::GAME_ID);
    EXPECT_EQ(Settings::gameStoreName(), "vellorumorejby_bzdt_sqb_em_kmyz");
    EXPECT_EQ(Settings::permanentStoreName(), "vellorumporejby_bzdt_sqb_em_kmyz");
    EXPECT_EQ(Settings::slotStoreName("A"), "vellorumorejby_bzdt_sqb_em_kmyzA");
    // Any slot name gives a file inside the store folder.
    for (std::string slot : {"../../etc/passwd", "a/b", "..", "", "é"}) {
        std::string file = Storage::fileNameFor(Settings::slotStoreName(slot));
        EXPECT_EQ(file.find('/'), std::string::npos) << slot;
        EXPECT_NE(file.substr(0, 1), ".") << slot;
    }
    EXPECT_NE(Storage::fileNameFor("a/b"), Storage::fileNameFor("a%2Fb_"));
}

TEST_F(StoreFixture, ValuesKeepTheirKindAndFalsyValuesAreNotDefaults) {
    Settings::init(Settings::GAME_ID);
    struct Case {
        const char* key;
        Settings::Value value;
    } cases[] = {{"f", false},
                 {"z", 0.0},
                 {"e", ""},
                 {"n", 2.5},
                 {"i", 3.0},
                 {"t", "text"},
                 {"l", Settings::Value::array({1, "a", true})}};
    for (const auto& c : cases)
        Settings::write(c.key, c.value);
    Settings::flush();
    restart();
    for (const auto& c : cases) {
        Settings::Value got = Settings::read(c.key, "DEFAULT");
        EXPECT_EQ(got, c.value) << c.key;
        EXPECT_EQ(got.type(), c.value.type()) << c.key;
    }
    EXPECT_EQ(Settings::read("absent", 7), 7);
    EXPECT_TRUE(Settings::read("absent").is_null());
    EXPECT_EQ(Settings::readNumber("n"), 2.5);
    EXPECT_EQ(Settings::readNumber("t", -1), -1);
}

TEST_F(StoreFixture, FlushWritesGameStoreOnlyWhenModified) {
    Settings::init(Settings::GAME_ID);
    Settings::write("score", 10);
    EXPECT_TRUE(Settings::isModifed);
    EXPECT_FALSE(fs::exists(gameFile())); // nothing is written before a flush
    Settings::flush();
    EXPECT_FALSE(Settings::isModifed);
    EXPECT_TRUE(fs::exists(gameFile()));
    EXPECT_TRUE(fs::exists(Storage::pathFor(Settings::permanentStoreName())));
    // An unmodified game store is not rewritten.
    spit(gameFile(), "{\"score\": 99}");
    Settings::flush();
    EXPECT_EQ(slurp(gameFile()), "{\"score\": 99}");
    Settings::writePermanent("playerName", "ACE");
    EXPECT_TRUE(Settings::isModifed);
}

TEST_F(StoreFixture, ClearOperations) {
    Settings::init(Settings::GAME_ID);
    for (auto k : {"a_1", "b_1_1", "a_10", "x", "_1"})
        Settings::write(k, 1);
    Settings::writePermanent("A_WINNER", true);
    Settings::clearByPostfix("_1");
    EXPECT_TRUE(Settings::read("a_1").is_null());
    EXPECT_TRUE(Settings::read("b_1_1").is_null());
    EXPECT_TRUE(Settings::read("_1").is_null());
    EXPECT_EQ(Settings::read("a_10"), 1);
    EXPECT_EQ(Settings::read("x"), 1);
    Settings::clear("x");
    EXPECT_TRUE(Settings::read("x").is_null());
    Settings::writePermanent("playerName", "ACE");
    Settings::write("MUSVOL", 0.25);
    Settings::write("langOver", "ru");
    Settings::clearAll(); // a new game
    EXPECT_TRUE(Settings::read("a_10").is_null());
    EXPECT_EQ(Settings::read("MUSVOL"), 0.25) << "the player's options survive a new game";
    EXPECT_EQ(Settings::read("langOver"), "ru");
    EXPECT_EQ(Settings::readPermanent("playerName"), "ACE");
    EXPECT_EQ(Settings::readPermanent("A_WINNER"), true);
    Settings::clearAll(true);
    EXPECT_TRUE(Settings::readPermanent("playerName").is_null());
    EXPECT_TRUE(Settings::read("MUSVOL").is_null()) << "wiping everything wipes the options too";
}

// The volume chosen before a new game is what the next start plays at.
TEST_F(StoreFixture, AVolumeChosenBeforeANewGameSurvivesTheRestart) {
    using engine::sound::SoundVols;
    SoundVols::reset();
    Settings::init(Settings::GAME_ID);
    SoundVols::loadSettings();
    SoundVols::setMusicVol(0.3);
    SoundVols::enableFX(false);
    Settings::flush();
    Settings::clearAll(); // a new game
    Settings::write("currentLevelX", 0);
    Settings::flush();
    restart();
    SoundVols::reset();
    SoundVols::loadSettings();
    EXPECT_EQ(SoundVols::musVol, 0.3);
    EXPECT_FALSE(SoundVols::fxON);
    SoundVols::reset();
}

// JSON has no form for them: written, they would come back as nothing after a restart.
TEST_F(StoreFixture, NumbersThatAreNotFiniteAreRefusedWithALogLine) {
    Settings::init(Settings::GAME_ID);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Settings::Value value;
    } cases[] = {{"NaN", nan}, {"infinity", inf}, {"minus infinity", -inf}, {"NaN in a list", {1.0, nan}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        logLines.clear();
        Settings::write("speed", 2.5);
        Settings::writePermanent("best", 7);
        Settings::write("speed", k.value);
        Settings::writePermanent("best", k.value);
        EXPECT_TRUE(logged("Caught this error: StoreError a stored number must be finite"));
        EXPECT_EQ(Settings::read("speed"), 2.5) << "the store keeps its value";
        EXPECT_EQ(Settings::readPermanent("best"), 7);
    }
    Settings::flush();
    restart();
    EXPECT_EQ(Settings::read("speed"), 2.5);
}

TEST_F(StoreFixture, OperationsOnClosedStoresLogAndDoNotThrow) {
    EXPECT_NO_THROW(Settings::write("a", 1));
    EXPECT_TRUE(Settings::read("a", 5).is_null()); // a failed read yields nothing, not the default
    EXPECT_TRUE(logged("Caught this error:"));
    logLines.clear();
    Settings::init(Settings::GAME_ID);
    Settings::write("obj", Settings::Value::object({{"k", 1}}));
    EXPECT_TRUE(logged("Caught this error:"));
    EXPECT_TRUE(Settings::read("obj").is_null());
}

// ---------------------------------------------------------------- slots, export and import

TEST_F(StoreFixture, SlotsCopyTheGameStore) {
    Settings::init(Settings::GAME_ID);
    Settings::write("level", 3);
    Settings::saveSettingsToSlot("s1");
    Settings::write("level", 4);
    Settings::write("extra", true);
    Settings::readSettingsFromSlot("s1");
    EXPECT_EQ(Settings::read("level"), 3);
    EXPECT_TRUE(Settings::read("extra").is_null());
    restart(); // the slot read was flushed
    EXPECT_EQ(Settings::read("level"), 3);
    Settings::readSettingsFromSlot("never-saved");
    EXPECT_TRUE(Settings::read("level").is_null());
}

TEST_F(StoreFixture, ADamagedSlotIsSetAsideAndTheGameStoreIsUntouched) {
    Settings::init(Settings::GAME_ID);
    Settings::write("level", 3);
    Settings::saveSettingsToSlot("s1");
    Settings::write("level", 4);
    Settings::flush();
    const fs::path slot = Storage::pathFor(Settings::slotStoreName("s1"));
    for (const char* damage : {"{\"level\": 3", "garbage"}) {
        SCOPED_TRACE(damage);
        spit(slot, damage);
        logLines.clear();
        Settings::readSettingsFromSlot("s1");
        EXPECT_EQ(Settings::read("level"), 4) << "the game store in memory";
        EXPECT_TRUE(logged("slot s1 is damaged"));
        restart();
        EXPECT_EQ(Settings::read("level"), 4) << "the game store on disk";
        int aside = 0;
        for (const auto& p : filesBeside())
            aside += p.filename().string().find(fs::path(slot).filename().string() + ".damaged-") == 0 &&
                     slurp(p) == damage;
        EXPECT_EQ(aside, 1) << "the damaged slot is kept beside it";
    }
}

TEST_F(StoreFixture, ExportImportRoundTripAndReloadsAchievements) {
    Settings::init(Settings::GAME_ID);
    Settings::write("crystals", 120);
    Settings::write("SHIP", "1,2,3");
    Settings::writePermanent("A_WINNER", true);
    Settings::writePermanent("myRecords_0", Settings::Value::array({1.5, "x"}));
    std::string exported = Settings::extractAllToString();
    auto parsed = nlohmann::json::parse(exported);
    EXPECT_EQ(parsed["s"]["crystals"], 120);
    EXPECT_EQ(parsed["p"]["A_WINNER"], true);

    Settings::clearAll(true);
    Settings::write("stray", 1);
    int reloads = 0;
    Settings::onPermanentImported = [&] {
        ++reloads;
        EXPECT_EQ(Settings::readPermanent("A_WINNER"), true); // the reload sees the new state
        throw std::runtime_error("ignored");
    };
    EXPECT_NO_THROW(Settings::importFromString(exported));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Settings::extractAllToString(), exported);
    EXPECT_TRUE(Settings::read("stray").is_null());

    // Only the members present are replaced.
    Settings::importFromString(R"({"s": {"k": 1}})");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(Settings::read("k"), 1);
    EXPECT_EQ(Settings::readPermanent("A_WINNER"), true);
    EXPECT_THROW(Settings::importFromString("not json"), nlohmann::json::parse_error);
    EXPECT_EQ(Settings::read("k"), 1);
}

// ---------------------------------------------------------------- damaged, unreadable and shared store files

// Damaged store files on disk: the game starts, the damaged file stays beside
// the store, and the last good content comes back from the backup.
TEST_F(StoreFixture, DamagedStoreFilesAreKeptAsideAndTheBackupIsUsed) {
    const char* damages[] = {"", "{\"score\": 1", "\x01\x02garbage\xff", "[1,2,3]", "42", "null"};
    for (const char* damage : damages) {
        SCOPED_TRACE(std::string("damage: ") + damage);
        fs::remove_all(dir);
        fs::create_directories(dir);
        logLines.clear();
        Settings::init(Settings::GAME_ID);
        Settings::write("score", 1);
        Settings::flush();
        Settings::write("score", 2);
        Settings::flush();

        spit(gameFile(), damage);
        restart();
        EXPECT_EQ(Settings::read("score"), 1); // from the backup
        EXPECT_TRUE(logged("Caught this error:"));
        int aside = 0;
        for (const auto& p : filesBeside())
            if (p.filename().string().find(".damaged-") != std::string::npos) {
                ++aside;
                EXPECT_EQ(slurp(p), damage);
            }
        EXPECT_EQ(aside, 1);
        // The next flush writes a good store file again and keeps the damaged one.
        Settings::flush();
        restart();
        EXPECT_EQ(Settings::read("score"), 1);
        aside = 0;
        for (const auto& p : filesBeside())
            if (p.filename().string().find(".damaged-") != std::string::npos) ++aside;
        EXPECT_EQ(aside, 1);
        EXPECT_TRUE(fs::exists(gameFile()));
    }
}

// A file that parses but nests deeper than a store may is damaged: the backup is used, and the
// file is neither normalised (which would exhaust the stack) nor copied into the backup.
TEST_F(StoreFixture, DeeplyNestedStoreFilesAreDamaged) {
    Settings::init(Settings::GAME_ID);
    Settings::write("score", 1);
    Settings::flush();
    const std::string deep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    spit(gameFile(), deep);
    restart();
    EXPECT_EQ(Settings::read("score"), 1) << "from the backup";
    EXPECT_TRUE(logged("nest deeper than"));
    EXPECT_NE(slurp(gameFile().string() + ".bak"), deep);
    // Values from code and imports are bounded the same way.
    Settings::Value v = 1;
    for (int i = 0; i < Storage::MAX_DEPTH; ++i)
        v = Settings::Value::array({v});
    logLines.clear();
    Settings::write("tower", v);
    EXPECT_TRUE(Settings::read("tower").is_null());
    EXPECT_TRUE(logged("nest deeper than"));
    EXPECT_THROW(Settings::importFromString("{\"s\": {\"x\": " + std::string(100000, '[') + "}}"),
                 std::invalid_argument);
    EXPECT_EQ(Settings::read("score"), 1);
}

struct DepthCase {
    const char* text;
    int depth;
};
TEST(StorageDepth, CountsListsAndObjectsOutsideTexts) {
    for (const DepthCase& k :
         {DepthCase{"{}", 1}, DepthCase{"{\"a\": [[1], {\"b\": []}]}", 4},
          DepthCase{"{\"a\": \"[[[[\\\"[[\"}", 1}, DepthCase{"[]]]]{", 1}, DepthCase{"", 0}})
        EXPECT_EQ(Storage::jsonDepth(k.text), k.depth) << k.text;
    EXPECT_EQ(Storage::jsonDepth(std::string(100000, '['), 10), 10) << "counting stops at the limit";
}

// A store file that exists but cannot be read is not missing: it is reported and never replaced
// (it may hold everything the player has).
TEST_F(StoreFixture, AnUnreadableStoreIsKeptAndReported) {
    Settings::init(Settings::GAME_ID);
    for (int i = 0; i < 201; ++i)
        Settings::writePermanent("A_" + std::to_string(i), i);
    Settings::write("score", 12);
    Settings::flush();
    const fs::path permanentFile = Storage::pathFor(Settings::permanentStoreName());
    const std::string gameBytes = slurp(gameFile()), permanentBytes = slurp(permanentFile);
    Settings::close();
    fs::permissions(gameFile(), fs::perms::none);
    fs::permissions(permanentFile, fs::perms::none);
    fs::permissions(dir, fs::perms::all); // the child may write beside them
    const int status = testsupport::runUnprivileged([this] {
        logLines.clear();
        Settings::init(Settings::GAME_ID);
        int failed = 0;
        if (!logged("exists but cannot be read")) failed |= 1;
        Settings::write("score", 13);
        Settings::writePermanent("A_0", 99);
        if (Settings::read("score") != 13) failed |= 2; // the game plays on, in memory
        Settings::flush();
        Settings::clearAll(true);
        Settings::flush();
        Settings::close();
        return failed;
    });
    EXPECT_EQ(status, 0) << "1: not reported, 2: the store is not usable in memory";
    fs::permissions(gameFile(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(permanentFile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp(gameFile()), gameBytes);
    EXPECT_EQ(slurp(permanentFile), permanentBytes);
    for (const auto& p : filesBeside())
        EXPECT_EQ(p.filename().string().find(".damaged-"), std::string::npos) << p;
}

// One game at a time on a data folder: a second one cannot take the folder's lock.
TEST_F(StoreFixture, TheDataFolderIsLockedForOneGame) {
    Storage::lockRoot();
    EXPECT_TRUE(Storage::rootLocked());
    EXPECT_NO_THROW(Storage::lockRoot()) << "taking it again while held";
    // Another game (another open of the lock file) finds it taken.
    const int other = ::open((dir / "instance.lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    Storage::unlockRoot();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "released at the end of the run";
    try {
        Storage::lockRoot();
        ADD_FAILURE() << "the folder was locked by another holder";
    } catch (const platform::StorageError& e) {
        EXPECT_EQ(std::string(e.what()), "the game is already running with the data folder " + dir.string());
    }
    ::close(other);
}

TEST_F(StoreFixture, DamagedStoreAndBackupStartEmptyAndKeepBothFiles) {
    Settings::init(Settings::GAME_ID);
    Settings::write("score", 1);
    Settings::flush();
    spit(gameFile(), "garbage");
    // The backup sits beside the store under the same name plus ".bak".
    spit(gameFile().string() + ".bak", "{trunc");
    restart();
    EXPECT_TRUE(Settings::read("score").is_null());
    Settings::write("score", 5);
    Settings::flush();
    // Neither damaged file was destroyed.
    int aside = 0;
    for (const auto& p : filesBeside())
        if (p.filename().string().find(".damaged-") != std::string::npos) ++aside;
    // One for the store and one for its backup. The flush of score 5 must not have replaced
    // either.
    EXPECT_EQ(aside, 2);
    restart();
    EXPECT_EQ(Settings::read("score"), 5);
}

TEST_F(StoreFixture, AStoreWithoutBackupGetsOneWhenRead) {
    spit(gameFile(), "{\"crystals\": 1234}");
    Settings::init(Settings::GAME_ID);
    EXPECT_EQ(Settings::read("crystals"), 1234);
    Settings::flush(); // nothing modified: the store file is not rewritten
    spit(gameFile(), "garbage");
    restart();
    EXPECT_EQ(Settings::read("crystals"), 1234);
}

TEST_F(StoreFixture, InterruptedWriteLeavesTheStoreReadable) {
    Settings::init(Settings::GAME_ID);
    Settings::write("score", 7);
    Settings::flush();
    // A write that died half-way leaves only its temporary file behind.
    spit(gameFile().string() + ".tmp", "{\"score\": 8, \"cry");
    restart();
    EXPECT_EQ(Settings::read("score"), 7);
    // The leftover temporary file is neither loaded nor reported as damage.
    EXPECT_TRUE(logLines.empty());
    // Died between keeping the backup and putting the new file in place.
    Settings::write("score", 9);
    Settings::flush();
    fs::remove(gameFile());
    restart();
    // The backup holds what was stored before the last flush, so 7 comes back and the 9 is lost
    // with the removed file.
    EXPECT_EQ(Settings::read("score"), 7);
    Settings::flush();
}

TEST_F(StoreFixture, UnwritableFolderDoesNotStopTheGame) {
    fs::path blocker = dir / "file";
    spit(blocker, "x");
    Storage::setRoot((blocker / "sub").string());
    Settings::init(Settings::GAME_ID);
    Settings::write("a", 1);
    EXPECT_NO_THROW(Settings::flush());
    EXPECT_EQ(Settings::read("a"), 1);
    EXPECT_TRUE(Settings::isModifed); // still to be written
    EXPECT_THROW(Storage::save("x", nlohmann::json::object()), platform::StorageError);
    Storage::setRoot(dir.string());
    Settings::flush();
    EXPECT_FALSE(Settings::isModifed);
    restart();
    EXPECT_EQ(Settings::read("a"), 1);
}

// A disk that fills up while a store is written: the file size limit stands in for the full disk
// (a write past it fails as a write to a full disk does; SIGXFSZ is ignored meanwhile).
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = before_;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit before_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

TEST_F(StoreFixture, AFullDiskCostsNoSaveAndTheNextFlushWritesIt) {
    Settings::init(Settings::GAME_ID);
    Settings::write("score", 7);
    Settings::flush();
    const std::string saved = slurp(gameFile());
    Settings::write("score", 8);
    Settings::write("ship", std::string(4000, 'x')); // far past what the disk still takes
    {
        FullDisk full(64);
        EXPECT_NO_THROW(Settings::flush());
        Settings::saveSettingsToSlot("A");
    }
    EXPECT_TRUE(logged("cannot write")) << (logLines.empty() ? "" : logLines.front());
    EXPECT_EQ(slurp(gameFile()), saved);
    EXPECT_TRUE(Settings::isModifed); // still to be written
    EXPECT_EQ(Settings::read("score"), 8);
    // Nothing half-written is left taking the little room there is.
    for (const fs::path& p : filesBeside())
        EXPECT_NE(p.extension(), ".tmp") << p;
    EXPECT_FALSE(fs::exists(Storage::pathFor(Settings::slotStoreName("A"))));
    // The game quits without room: the next start has the last whole save.
    Settings::close();
    logLines.clear();
    Settings::init(Settings::GAME_ID);
    EXPECT_EQ(Settings::read("score"), 7);
    EXPECT_TRUE(logLines.empty());
    // With room again, the flush writes what was kept.
    Settings::write("score", 8);
    Settings::flush();
    restart();
    EXPECT_EQ(Settings::read("score"), 8);
}

// ---------------------------------------------------------------- Base64

TEST(Base64, Vectors) {
    struct {
        std::string plain, coded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"abc", "YWJj"},
                 {"\xc3\xa9t\xc3\xa9", "w6l0w6k="},
                 {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.plain), c.coded);
        EXPECT_EQ(Base64::decode(c.coded), c.plain);
    }
    for (std::string bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg="})
        EXPECT_THROW(Base64::decode(bad), std::invalid_argument) << bad;
}

} // namespace
