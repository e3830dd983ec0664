#pragma once
// Files for tests: whole-file reads and writes, a scratch folder of the running test that goes
// away with it, and a copy of the game's data files to damage.
//
//     testsupport::DataCopy copy;                        // data/ of the assets, in a scratch folder
//     copy.edit("data/scenes.xml", "ueuaaie=\"mainMenu\"", "ueuaaie=\"elsewhere\"");
//     options.assets = copy.dir().string();
#include <gtest/gtest.h>
#include <stdlib.h>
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

// The default assets (data/ and content/, as the repository holds them; what the build generates
// is still found in its own folder), copied into a scratch folder to be damaged.
class DataCopy : public ScratchDir {
  public:
    DataCopy() : ScratchDir("data") {
        for (const char* part : {"data", "content"})
            std::filesystem::copy(platform::assets::defaultDir() + "/" + part, dir() / part,
                                  std::filesystem::copy_options::recursive);
    }
    // Replaces the first `from` in the file (relative to the copy) by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        spit(dir() / file, replaceOnce(slurp(dir() / file), from, to));
    }
    void remove(const std::string& file) { std::filesystem::remove(dir() / file); }
};

// What the build generated, as links in a scratch folder that the game and the data check use in
// its place ($VELLORUM_GENERATED) while this lives: remove a file to see the game without it.
class GeneratedCopy : public ScratchDir {
  public:
    GeneratedCopy() : ScratchDir("generated") {
        namespace fs = std::filesystem;
        const fs::path from = platform::assets::generatedDir();
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path to = dir() / fs::relative(e.path(), from);
            if (e.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(e.path(), to);
        }
        ::setenv("VELLORUM_GENERATED", dir().c_str(), 1);
    }
    ~GeneratedCopy() { ::unsetenv("VELLORUM_GENERATED"); }
    void remove(const std::string& file) { std::filesystem::remove(dir() / file); }
};

} // namespace testsupport
