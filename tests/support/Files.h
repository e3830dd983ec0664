#pragma once
// Files for tests: whole-file reads and writes, a scratch folder of the running test that goes
// away with it, and a copy of the game's data files to damage.
//
//     testsupport::DataCopy copy;                        // data/ of the assets, in a scratch folder
//     copy.edit("data/scenes.xml", "ueuaaie=\"mainMenu\"", "ueuaaie=\"elsewhere\"");
//     options.assets = copy.dir().string();
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Assets.h"

namespace testsupport {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// `text` with the first `from` replaced by `to`; a test failure when `from` is not in it.
inline std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "not found: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An empty folder named after the running test (and the process), removed at the end.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& tag = "scratch") {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = t ? std::string(t->test_suite_name()) + "-" + t->name() : "outside-a-test";
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() /
               ("vellorum-" + tag + "-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }

  private:
    std::filesystem::path dir_;
};

// The data files of the default assets (the hand-authored ones; what the build generates is still
// found in its own folder), copied into a scratch folder to be damaged.
class DataCopy : public ScratchDir {
  public:
    DataCopy() : ScratchDir("data") {
        std::filesystem::create_directories(dir() / "data");
        for (const auto& e : std::filesystem::directory_iterator(platform::assets::defaultDir() + "/data"))
            std::filesystem::copy(e.path(), dir() / "data" / e.path().filename());
    }
    // Replaces the first `from` in the file (relative to the copy) by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        spit(dir() / file, replaceOnce(slurp(dir() / file), from, to));
    }
    void remove(const std::string& file) { std::filesystem::remove(dir() / file); }
};

} // namespace testsupport
