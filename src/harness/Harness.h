// The game as a test subject: boots the same engine with the same options as the command line,
// runs display frames, injects input in logical units, inspects the display tree, writes tree
// dumps and screenshots. The game binary's headless mode is this class driven by the options.
//
//     harness::Harness h;                 // headless, no GPU, virtual clock, seed 1
//     h.boot();                           // until the first scene is shown and settled
//     h.click(375, 240);
//     h.step(5);
//     EXPECT_EQ(h.scene()->nameInLib, "settings");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "harness/Options.h"
#include "harness/Script.h"

class GameMain;

namespace platform {
class Platform;
class RenderContext;
struct PlatformEvent;
} // namespace platform

namespace engine {
class MDisplayObject;
class MScene;
} // namespace engine

namespace harness {

class Recorder;

class Harness {
  public:
    // Headless without a GPU, virtual clock, seed 1, assets from $VELLORUM_ASSETS or the source
    // tree, a fresh temporary store folder.
    static Options testOptions();

    // Throws UsageError for a --data-dir the stores cannot use, platform::StorageError when
    // another game runs on the data folder, std::runtime_error when the platform cannot start.
    explicit Harness(Options options = testOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- frames
    // Runs display frames; events scheduled for a frame are delivered at its start.
    void step(long long frames = 1);
    // Steps until `done` holds (checked before each frame) or maxFrames ran. True if it held.
    bool stepUntil(const std::function<bool()>& done, long long maxFrames);
    // Steps until the engine runs, a scene is current and no transition or dialog is in the way.
    bool boot(long long maxFrames = 600);
    // Display frames run so far; the next frame to run has this index.
    long long frame() const;
    bool quitRequested() const;

    // --- input in logical units, delivered at the start of the next frame
    void down(double x, double y);
    void move(double x, double y);
    void up(double x, double y);
    void click(double x, double y);
    void key(int code);
    void keyUp(int code);
    // Typed text (UTF-8), as a keyboard's text input delivers it.
    void text(const std::string& typed);
    void touchBegin(int id, double x, double y);
    void touchMove(int id, double x, double y);
    void touchEnd(int id);
    void touchEnd(int id, double x, double y);
    void deactivate();
    void activate();
    // The window's drawable area changed (device pixels); the window's close button.
    void resize(int width, int height);
    void closeWindow();
    void loseContext();
    // Runs a call path from the current scene (elements separated by U+241E).
    void call(const std::string& path);
    // Schedules script events at their frames (relative to frame 0 of the run).
    void schedule(const std::vector<ScriptEvent>& events);
    // After that frame (once it has rendered) a PNG of the back buffer (the fitted screen without
    // the letterbox bars) / a JSON dump ("-": standard output).
    void screenshotAt(long long frame, const std::string& file);
    void dumpAt(long long frame, const std::string& file);
    // Files asked for that could not be written (or frames that never came), one line each.
    const std::vector<std::string>& outputErrors() const { return outputErrors_; }

    // Called at the start of every display frame, before its scripted input (the pilot).
    void setBeforeFrame(std::function<void(long long)> hook) { beforeFrame_ = std::move(hook); }

    // --- inspection
    engine::MScene* scene() const;
    GameMain& game() { return *game_; }
    platform::Platform& platform() { return *platform_; }
    platform::RenderContext* context() const;
    // The current scene, the modal dialog and the transition as JSON.
    nlohmann::json dumpTree() const;
    static nlohmann::json dumpObject(engine::MDisplayObject* object);
    // Every debug and log line of this run so far, and the problems of the game's data or
    // content among them (those also went to standard error).
    const std::vector<std::string>& logLines() const { return log_; }
    const std::vector<std::string>& problems() const { return problems_; }

    // --- exceptions the frame loop caught
    // A run that catches more than it allows (none, unless a test says otherwise) is reported to
    // `unexpectedCaught` when the harness goes away: the test programs install a hook there that
    // fails the running test (tests/support/CaughtExceptions.cpp).
    void allowCaughtExceptions(long long count) { allowedCaught_ = count; }
    long long caughtExceptions() const;
    static inline std::function<void(const std::string&)> unexpectedCaught;
    const std::string& dataDir() const { return dataDir_; }
    const Options& options() const { return options_; }

    // Logical units to device pixels with the current screen fit.
    static double deviceX(double x);
    static double deviceY(double y);

    // The command-line run: every option of Options. Returns the exit status.
    static int runCommandLine(const Options& options);

  private:
    void release();
    // A random seed for a run that names none but must say which it drew.
    static std::uint64_t chooseSeed();
    // The platform's events go to the recorder and the crash report's input, whichever is on.
    void tapEvents();
    // Fatal signals write a report into the data folder's crash/ (platform/CrashReport.h); the
    // reports of earlier crashes not yet told are told now, on the problem log.
    void enableCrashReports();
    // Every input goes through here (muted during a replay unless it comes from its log).
    void send(const platform::PlatformEvent& e);
    void post(int type, int code, double x, double y);
    // The export text of both stores written as the stores' files (a replay's start).
    void writeStores(const std::string& exported);
    void deliverScripted(long long frame);
    void afterFrame(long long frame);
    void armScreenshots(long long frame);
    void reportFrameStats(long long frame);

    Options options_;
    std::string dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<GameMain> game_;
    std::multimap<long long, ScriptEvent> scripted_;
    std::multimap<long long, std::string> screenshots_;
    const platform::RenderContext* statsContext_ = nullptr; // the context of the last reported frame
    long long statsPresented_ = 0;                          // its presented frames at that report
    std::multimap<long long, std::string> dumps_;
    std::map<long long, bool> capturing_;
    std::map<int, std::pair<double, double>> touches_;
    std::vector<std::string> log_;
    std::vector<std::string> problems_;
    std::vector<std::string> outputErrors_;
    long long allowedCaught_ = 0;
    std::function<void(long long)> beforeFrame_;
    std::unique_ptr<Recorder> recorder_; // --record
    bool replaying_ = false;             // --replay: the log is the only input
    bool deliveringLog_ = false;
};

} // namespace harness
