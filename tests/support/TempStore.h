#pragma once
// A game store of its own for a test: a fresh folder, the stores opened on it, and both closed
// and removed at the end. `restart` forgets what was not flushed and reads the files back, as a
// game that was killed and started again does.
#include <gtest/gtest.h>

#include "engine/system/Settings.h"
#include "platform/Storage.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport {

class TempStore {
  public:
    TempStore() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("vellorum-store-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "x"));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        platform::Storage::setRoot(dir_.string());
        engine::system::Settings::close();
        engine::system::Settings::init(engine::system::Settings::GAME_ID);
    }
    ~TempStore() {
        engine::system::Settings::close();
        platform::Storage::setRoot("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    void restart() {
        engine::system::Settings::close();
        engine::system::Settings::init(engine::system::Settings::GAME_ID);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

} // namespace testsupport
