// Sections: set-up · frames · input · output · the command line.
#include "harness/Harness.h"

#include "harness/Pilot.h"
#include "harness/Replay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>

#include "GameMain.h"
#include "GameRequirements.h"
#include "engine/DataCheck.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MEngine.h"
#include "engine/MEngineLinks.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/TextureCreator.h"
#include "engine/ads/GoogleAnality.h"
#include "engine/system/Call.h"
#include "engine/system/Log.h"
#include "engine/system/Reflect.h"
#include "engine/system/Settings.h"
#include "gameObjects/scenes/GameplayScene.h"
#include "gameObjects/scenes/MainMenu.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/CrashReport.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "platform/RenderContext.h"
#include "platform/Storage.h"

// The build's name, from the build files (version, build type, sanitizers).
#ifndef VELLORUM_BUILD
#define VELLORUM_BUILD "unnamed"
#endif

namespace harness {

namespace fs = std::filesystem;
using engine::MEngine;
using engine::MStage;
using gameObjects::scenes::GameplayScene;
using gameObjects::scenes::LevelOutcome;
using EventType = platform::PlatformEvent::Type;

namespace {

std::string defaultAssets() {
    return platform::assets::defaultDir();
}

// The stream's state after the write is the result, so a file that could not be opened also gives
// false; the text is indented by one space per level.
bool writeJson(const std::string& file, const nlohmann::json& j) {
    std::ofstream out(file);
    out << j.dump(1) << '\n';
    return static_cast<bool>(out);
}

// mkdtemp() creates the folder and writes its final name over the six X's, so it needs a writable,
// null-terminated buffer and not the string itself. The caller owns the folder; the harness
// deletes it in release().
std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "vellorum-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary store folder");
    return buf.data();
}

// What the data check finds wrong with the data at the start goes to standard error (the game
// still starts: most faults spoil only a part of it). Resources are only looked up, not loaded.
void reportDataErrors(const std::string& assets) {
    engine::DataCheck::Options quick;
    quick.quick = true;
    engine::DataCheck::Report r = engine::DataCheck::run(assets, dataRequirements(), quick);
    for (const engine::DataCheck::Problem& p : r.problems)
        if (p.error()) std::cerr << "vellorum: " << p.line() << '\n';
    if (!r.ok())
        std::cerr << "vellorum: the data in " << assets << " has " << r.errors
                  << " error(s); vellorum --validate-data lists everything\n";
}

// The process's resident memory in KB (Linux /proc), or -1.
long residentKB() {
    // The first two numbers of statm are the total and the resident size, both counted in pages;
    // the first is read only to get past it.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = -1;
    if (!(statm >> pages >> resident)) return -1;
    // The page size is turned into KB before multiplying: with pages of 4096 bytes the factor is
    // 4, so 2500 resident pages give 10000 KB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// --levels and --soak-log: counts the levels that ended, and logs every level's start (a frame
// that shows the level after one that did not) and end with the frame and resident memory:
//     level-start N frame F rss-kb K
//     level-end N won|lost|left frame F rss-kb K
struct SoakWatch {
    // No file name means no log was asked for, which is not a failure; only a named file that
    // cannot be opened sets the flag that ok() reports.
    explicit SoakWatch(const std::string& file) {
        if (!file.empty()) log = std::fopen(file.c_str(), "w");
        failed = !file.empty() && !log;
    }
    ~SoakWatch() {
        if (log) std::fclose(log);
    }
    // The struct owns the open file, so a copy would close it a second time.
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // Looks at the scene as the frame before left it and logs only the change from outside a level
    // to inside one. A gameplay scene whose game has ended counts as outside, so a finished level
    // that stays on screen is not logged as a new start.
    void beforeFrame(long long frame) {
        const engine::MScene* scene = MStage::currentScene;
        const bool inLevel = scene && scene->nameInLib == "gameplay" && !GameplayScene::getGameIsEnded();
        if (inLevel && !wasInLevel)
            line("level-start " + std::to_string(++started) + " frame " + std::to_string(frame));
        wasInLevel = inLevel;
    }
    void levelEnded(long long frame, LevelOutcome o) {
        ++ended;
        const char* outcome = o == LevelOutcome::WON ? "won" : o == LevelOutcome::LOST ? "lost" : "left";
        line("level-end " + std::to_string(ended) + " " + outcome + " frame " + std::to_string(frame));
        // Cleared here as well as in beforeFrame(), so that a level following directly, with no
        // frame outside a level between the two, still gets its own start line.
        wasInLevel = false;
    }
    bool ok() const { return !failed; }

    long long started = 0, ended = 0;

  private:
    // A failure sticks: once one line could not be written, ok() stays false. Each line is flushed
    // at once, so a run that dies later still leaves the lines before it. Without a log file the
    // counts go on and nothing is written.
    void line(const std::string& text) {
        if (!log) return;
        failed |=
            std::fprintf(log, "%s rss-kb %ld\n", text.c_str(), residentKB()) < 0 || std::fflush(log) != 0;
    }
    std::FILE* log = nullptr;
    bool failed = false;
    bool wasInLevel = false;
};

// Both stores as their files hold them before the game starts (the game counts its launch in
// them as it starts), in the shape of the stores' export text. Read as they lie, without the
// store's repairs, so that recording changes nothing on disk; a file that does not parse counts
// as an empty store.
std::string storesOnDisk() {
    nlohmann::json all = nlohmann::json::object();
    const std::string id = engine::system::Settings::GAME_ID;
    // The keys "s" and "p" tell the two stores apart in the combined text; writeStores() looks for
    // the same keys, so both places must change together.
    for (const auto& [key, name] :
         {std::pair<const char*, const char*>{"s", "vellorum"}, {"p", "vellorump"}}) {
        nlohmann::json store = nlohmann::json::object();
        std::ifstream in(platform::Storage::pathFor(name + id), std::ios::binary);
        std::ostringstream text;
        // A store file that does not exist leaves the text empty, which does not parse and so ends
        // as an empty object too.
        if (in) text << in.rdbuf();
        if (platform::Storage::jsonDepth(text.str()) <= platform::Storage::MAX_DEPTH) {
            // With exceptions switched off, text that does not parse gives a discarded value,
            // which is not an object, so the empty store set up above stays.
            nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
            if (parsed.is_object()) store = std::move(parsed);
        }
        all[key] = std::move(store);
    }
    // Bytes that are not valid UTF-8 are replaced; the default error handler would throw here and
    // stop the recording before it began.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// ---------------------------------------------------------------- set-up

Options Harness::testOptions() {
    Options o;
    o.headless = true;
    o.virtualClock = true;
    o.noGpu = true;
    o.seed = 1;
    return o;
}

// The order of the steps matters: the store folder is set before any store is read or written, the
// log sinks are in place before the platform and the game can report anything, and the recorder
// comes last because it asks the running platform for its size and language.
Harness::Harness(Options options) : options_(std::move(options)) {
    if (options_.assets.empty()) options_.assets = defaultAssets();
    GameMain::resetForNewRun();
    engine::TextureCreator::cacheDir = options_.cacheDir;
    // A recorded run names its random seed, so that its replay draws the same numbers.
    if (!options_.record.empty() && !options_.seed) options_.seed = chooseSeed();
    std::optional<std::string> replayStores;
    if (!options_.replay.empty()) {
        // From here on send() drops every event that does not come from deliverScripted(). Only
        // the stores are taken from the replay at this point; its events have to be handed to
        // schedule(), as runCommandLine() does.
        replaying_ = true;
        replayStores = loadReplay(options_.replay).stores;
    }

    dataDir_ = options_.dataDir;
    if (!dataDir_.empty()) {
        // A folder the stores cannot live in would lose every setting without a word.
        platform::Storage::setRoot(dataDir_);
        try {
            platform::Storage::checkRoot();
        } catch (const platform::StorageError& e) {
            throw UsageError(std::string("--data-dir: ") + e.what());
        }
    } else if (options_.headless) {
        // A headless run without a folder of its own gets a throw-away one, so it neither reads
        // nor changes the player's stores. A windowed run without the option keeps the root that
        // Storage already has.
        dataDir_ = makeTempDir();
        ownDataDir_ = true;
        platform::Storage::setRoot(dataDir_);
    }
    // A replay starts from the stores the recorded run started from.
    if (replayStores) writeStores(*replayStores);

    // Both sinks hold this object's address, so release() has to take them out before the harness
    // is gone.
    platform::setDebugLogSink([this](const std::string& line) {
        log_.push_back(line);
        if (options_.verbose) std::cerr << line << '\n';
    });
    // Problems always reach standard error (with --verbose the debug log above already shows them).
    platform::setProblemLogSink([this](const std::string& line) {
        problems_.push_back(line);
        if (!options_.verbose) std::cerr << "vellorum: " << line << '\n';
    });
    const std::string storesAtStart = options_.record.empty() ? std::string() : storesOnDisk();
    try {
        platform::Audio::open(options_.headless ? platform::Audio::Mode::Silent
                                                : platform::Audio::Mode::Device);
        platform_ = platform::createPlatform(options_.platformOptions());
        engine::ads::GoogleAnality::overrideConsent(options_.analytics);
        game_ = std::make_unique<GameMain>(*platform_, options_.assets);
        if (!options_.record.empty()) {
            // The device as the game sees it: the size of the window it got, its language.
            Options device = options_;
            device.width = platform_->stageWidth();
            device.height = platform_->stageHeight();
            device.lang = platform_->language();
            recorder_ = std::make_unique<Recorder>(options_.record, device, storesAtStart);
            tapEvents();
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the clean-up has
        // to be called by hand here.
        release(); // a game that could not start leaves nothing behind
        throw;
    }
}

Harness::~Harness() {
    release();
}

// Joins two 32-bit draws into 64 bits and shifts the result right by one. The top bit is then 0,
// so the seed lies between 0 and 2^63 - 1 and also fits a signed 64-bit number.
std::uint64_t Harness::chooseSeed() {
    return ((std::uint64_t{std::random_device{}()} << 32) | std::random_device{}()) >> 1;
}

// The constructor calls this for a recording and enableCrashReports() for the crash report. The
// tap checks for each event what is on at that moment, so the same tap serves both, in whichever
// order they are set up. An event that has no script line is left out of the crash report's input.
void Harness::tapEvents() {
    platform_->setEventTap([this](long long frame, const platform::PlatformEvent& e) {
        if (recorder_) recorder_->event(frame, e);
        if (platform::CrashReport::installed())
            if (std::optional<std::string> line = scriptLine(frame, e))
                platform::CrashReport::noteInput(*line);
    });
}

void Harness::enableCrashReports() {
    // Made absolute now, so that a later change of the working directory does not move the place
    // where reports go.
    const std::string folder = (fs::absolute(platform::Storage::root()) / "crash").string();
    // The reports of earlier runs are collected before this run's own reporting is installed
    // below.
    const std::vector<std::string> reports = platform::CrashReport::takeNewReports(folder);
    for (const std::string& report : reports)
        platform::problemLog("the game stopped on a fault last time; what it was doing is in " + report +
                             " (a bug report with that file helps)");
    // The player launched from a desktop sees no standard error: the menu tells of the newest.
    if (!reports.empty()) gameObjects::scenes::MainMenu::tellCrashReport(reports.back());
    platform::CrashReport::install(folder, "Vellorum " VELLORUM_BUILD);
    if (options_.seed) platform::CrashReport::setSeed(*options_.seed);
    // Needed here too, because the constructor sets the tap only for a recorded run.
    tapEvents();
}

long long Harness::caughtExceptions() const {
    return MEngine::caughtExceptions;
}

// Runs from the destructor and from a constructor that failed half way, so each member may still
// be empty. The recorder finishes first, as it needs the platform's frame count; the game goes
// before the platform it was given by reference; the log sinks stay until both are gone, so that
// messages from their shutdown are still kept.
void Harness::release() {
    platform::CrashReport::uninstall();
    if (recorder_ && platform_) recorder_->finish(platform_->frameCount());
    recorder_.reset();
    // The count is compared before the game is torn down and reset. With the default allowance of
    // 0 a single caught exception calls the hook, with an allowance of 2 the third one does. A
    // harness whose game was never built reports nothing.
    if (game_ && MEngine::caughtExceptions > allowedCaught_ && unexpectedCaught)
        unexpectedCaught("the frame loop caught more exceptions than the test allows (" +
                         std::to_string(allowedCaught_) + "): " + MEngine::caughtSummary());
    game_.reset();
    platform_.reset();
    GameMain::resetForNewRun();
    platform::Audio::close();
    platform::setDebugLogSink(nullptr);
    platform::setProblemLogSink(nullptr);
    if (ownDataDir_) {
        // With an error code remove_all() reports a failed delete instead of throwing, which
        // matters because this runs in a destructor. A folder that cannot be deleted is left where
        // it is.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
        ownDataDir_ = false;
    }
}

// Expects the text that storesOnDisk() produces. Text that does not parse throws, while a key that
// is missing or does not hold an object leaves that store as it is. The store root must already be
// set.
void Harness::writeStores(const std::string& exported) {
    const nlohmann::json all = nlohmann::json::parse(exported);
    const std::string id = engine::system::Settings::GAME_ID;
    try {
        if (all.contains("s") && all["s"].is_object()) platform::Storage::save("vellorum" + id, all["s"]);
        if (all.contains("p") && all["p"].is_object()) platform::Storage::save("vellorump" + id, all["p"]);
    } catch (const platform::StorageError& e) {
        throw std::runtime_error(std::string("the replay's stores cannot be written: ") + e.what());
    }
}

// ---------------------------------------------------------------- frames

long long Harness::frame() const {
    return platform_->frameCount();
}

bool Harness::quitRequested() const {
    return platform_->quitRequested();
}

// Runs up to the given number of frames and stops early once a quit is requested. Within a frame
// the hook comes first, then the scripted input, then the screenshots are armed, because the shot
// is taken while the frame is drawn; tree dumps follow the frame, so they show its result.
void Harness::step(long long frames) {
    for (long long i = 0; i < frames && !platform_->quitRequested(); ++i) {
        // Read before the frame runs, since running it moves the count on; the steps before and
        // after must all speak of the same frame.
        long long index = platform_->frameCount();
        platform::CrashReport::beginFrame(index);
        if (beforeFrame_) beforeFrame_(index);
        deliverScripted(index);
        armScreenshots(index);
        platform_->runFrame();
        if (recorder_) {
            // Real time differs from run to run, so a run on the real clock also records the time
            // of each frame. In a script such a time is a Clock event, which deliverScripted()
            // passes to the platform ahead of the frame.
            if (!options_.virtualClock) recorder_->clock(index, platform_->now());
            recorder_->endFrame();
        }
        afterFrame(index);
        if (options_.verbose) reportFrameStats(index);
    }
}

// With --verbose every drawn frame reports what it cost the GPU.
void Harness::reportFrameStats(long long frame) {
    const platform::RenderContext* context = engine::MEngine::renderContext();
    if (!context) return;
    // The remembered count belongs to one context. For a new context it starts again at 0, so the
    // number kept from the old one cannot hide the new one's first frame.
    if (context != statsContext_) {
        statsContext_ = context;
        statsPresented_ = 0;
    }
    if (context->presentedFrames() == statsPresented_) return; // nothing was drawn this frame
    statsPresented_ = context->presentedFrames();
    const platform::FrameStats& s = context->lastFrameStats();
    const std::string scene = MStage::currentScene ? MStage::currentScene->nameInLib : std::string();
    std::cerr << "frame " << frame << (scene.empty() ? "" : " (" + scene + ")") << ": " << s.drawCalls
              << " draw calls in " << s.batches << " batches, " << s.textureBinds << " texture binds, "
              << s.programChanges << " program changes, " << s.triangles << " triangles\n";
}

// The condition is tested once more after the last frame: with a limit of 3 it is checked before
// each of the three frames and again after the third. With a limit of 0 no frame runs and the
// result is simply whether it holds now.
bool Harness::stepUntil(const std::function<bool()>& done, long long maxFrames) {
    for (long long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (platform_->quitRequested()) return false;
        step(1);
    }
    return done();
}

bool Harness::boot(long long maxFrames) {
    return stepUntil(
        [this] {
            return game_->phase() == MEngine::Phase::Running && MStage::currentScene &&
                   !MStage::currentFader && !MStage::modalDialog;
        },
        maxFrames);
}

// ---------------------------------------------------------------- input

double Harness::deviceX(double x) {
    // With a multiplier of 1.5 and a shift of 20, the logical x 100 becomes 100 * 1.5 + 20 = 170.
    // The fit is applied when the event is posted, so a resize still waiting in the queue does not
    // count for it.
    return x * MEngine::sizeMultiplier + MEngine::XSHIFT;
}
double Harness::deviceY(double y) {
    return y * MEngine::sizeMultiplier + MEngine::YSHIFT;
}

// During a replay, input from a test or the pilot is dropped without a message; deliverScripted()
// opens the gate while it hands out its events.
void Harness::send(const platform::PlatformEvent& e) {
    // While a replay plays, its events are the only input.
    if (replaying_ && !deliveringLog_) return;
    platform_->post(e);
}

// The type travels as an int because the header only declares PlatformEvent forward and so cannot
// name the enum nested in it. Coordinates are logical here and are turned into device pixels on
// the way.
void Harness::post(int type, int code, double x, double y) {
    send(platform::PlatformEvent(static_cast<EventType>(type), code, deviceX(x), deviceY(y)));
}

void Harness::down(double x, double y) {
    post(static_cast<int>(EventType::PointerDown), 0, x, y);
}
void Harness::move(double x, double y) {
    post(static_cast<int>(EventType::PointerMove), 0, x, y);
}
void Harness::up(double x, double y) {
    post(static_cast<int>(EventType::PointerUp), 0, x, y);
}
// Both events are posted before the next frame runs, so the press and the release reach the same
// frame.
void Harness::click(double x, double y) {
    down(x, y);
    up(x, y);
}
void Harness::key(int code) {
    send(platform::PlatformEvent(EventType::KeyDown, code));
}
void Harness::keyUp(int code) {
    send(platform::PlatformEvent(EventType::KeyUp, code));
}
void Harness::text(const std::string& typed) {
    platform::PlatformEvent e(EventType::TextInput);
    e.text = typed;
    send(e);
}
void Harness::touchBegin(int id, double x, double y) {
    // The last position of each finger is kept so that touchEnd(id) can lift it where it was
    // without being told.
    touches_[id] = {x, y};
    post(static_cast<int>(EventType::TouchBegin), id, x, y);
}
void Harness::touchMove(int id, double x, double y) {
    touches_[id] = {x, y};
    post(static_cast<int>(EventType::TouchMove), id, x, y);
}
void Harness::touchEnd(int id) {
    auto it = touches_.find(id);
    // An id with no known position ends at the logical point (0, 0). The values are copied out,
    // since the call below erases the entry they came from.
    auto [x, y] = it != touches_.end() ? it->second : std::pair<double, double>{0, 0};
    touchEnd(id, x, y);
}
void Harness::touchEnd(int id, double x, double y) {
    touches_.erase(id);
    post(static_cast<int>(EventType::TouchEnd), id, x, y);
}
void Harness::deactivate() {
    send(platform::PlatformEvent(EventType::Deactivate));
}
void Harness::activate() {
    send(platform::PlatformEvent(EventType::Activate));
}
void Harness::resize(int width, int height) {
    // Width and height ride in the event's x and y. They are device pixels already, so this goes
    // to send() directly; post() would scale and shift them.
    send(platform::PlatformEvent(EventType::Resize, 0, width, height));
}
void Harness::closeWindow() {
    send(platform::PlatformEvent(EventType::CloseRequest));
}

// Sent as an event, not called directly, so that it keeps its place among the other input and
// reaches the recorder. The action holds a bare pointer to the game and must therefore run while
// the harness still owns it.
void Harness::loseContext() {
    platform::PlatformEvent e(EventType::Action);
    GameMain* game = game_.get();
    e.action = [game] { game->imitateContextLose(); };
    e.text = "lose-context"; // its line in an input log
    send(e);
}

void Harness::call(const std::string& path) {
    platform::PlatformEvent e(EventType::Action);
    // The path is copied into the action, but the scene is looked up when the action runs, so the
    // call starts from whichever scene is current by then.
    e.action = [path] {
        engine::system::Value result = engine::system::call(path, MStage::currentScene);
        MEngine::debugOut("call " + path + " -> " + result.toString());
    };
    e.text = "call " + path;
    send(e);
}

// Events with the same frame keep the order in which they were added, which a multimap guarantees;
// a press and a release in one frame depend on it. An event for a frame that has already run is
// never delivered, as delivery looks for the exact frame number.
void Harness::schedule(const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& e : events)
        scripted_.emplace(e.frame, e);
}

void Harness::deliverScripted(long long frame) {
    auto [first, last] = scripted_.equal_range(frame);
    // Lets the events below through send() during a replay; it is closed again after the loop, so
    // other input is muted once more.
    deliveringLog_ = true;
    for (auto it = first; it != last; ++it) {
        const ScriptEvent& e = it->second;
        using T = ScriptEvent::Type;
        switch (e.type) {
        case T::Click:
            click(e.x, e.y);
            break;
        case T::Down:
            down(e.x, e.y);
            break;
        case T::Move:
            move(e.x, e.y);
            break;
        case T::Up:
            up(e.x, e.y);
            break;
        case T::Key:
            key(e.code);
            break;
        case T::KeyUp:
            keyUp(e.code);
            break;
        case T::TouchBegin:
            touchBegin(e.code, e.x, e.y);
            break;
        case T::TouchMove:
            touchMove(e.code, e.x, e.y);
            break;
        case T::TouchEnd:
            // A touch end may come without a position; the overload that takes only the id then
            // uses the finger's last known one.
            if (e.hasPosition)
                touchEnd(e.code, e.x, e.y);
            else
                touchEnd(e.code);
            break;
        case T::Deactivate:
            deactivate();
            break;
        case T::Activate:
            activate();
            break;
        case T::LoseContext:
            loseContext();
            break;
        case T::Call:
            call(e.path);
            break;
        case T::Text:
            // For a Text event the path field carries the typed text.
            text(e.path);
            break;
        case T::Resize:
            // A Resize event carries the width in x and the height in y, in device pixels.
            resize(static_cast<int>(e.x), static_cast<int>(e.y));
            break;
        case T::Close:
            closeWindow();
            break;
        case T::Clock:
            // Here x is not a position but the time for the frame about to run.
            platform_->setNextFrameTime(e.x);
            break;
        case T::Kill:
            // Nothing is flushed, closed or reported: the stores keep what the game wrote so far.
            std::raise(SIGKILL);
            break;
        case T::Crash:
            // As a fault in the game's code ends it: the crash report, if on, is all that is written.
            std::raise(SIGSEGV);
            break;
        }
    }
    deliveringLog_ = false;
    // Delivered events are removed, so the map holds just what is still to come.
    scripted_.erase(first, last);
}

// ---------------------------------------------------------------- output

void Harness::screenshotAt(long long frame, const std::string& file) {
    screenshots_.emplace(frame, file);
}
void Harness::dumpAt(long long frame, const std::string& file) {
    dumps_.emplace(frame, file);
}

// Called before each frame. The shots are sorted by frame, so when the first one lies ahead, none
// is due. A due shot stays in the list until a picture is presented, so one that falls on a frame
// without drawing is armed again on the next.
void Harness::armScreenshots(long long frame) {
    if (screenshots_.empty() || screenshots_.begin()->first > frame) return;
    platform::RenderContext* ctx = context();
    if (!ctx || ctx->disposed()) return;
    // Every shot due by now is taken from the next frame that is drawn.
    ctx->captureNextPresent([this, frame](platform::PixelImage&& image) {
        // upper_bound() gives the first shot later than this frame, and all entries before it are
        // due. If shots for frames 10 and 12 are both waiting when frame 12 is the first to be
        // drawn, both files get that picture.
        auto last = screenshots_.upper_bound(frame);
        for (auto it = screenshots_.begin(); it != last; ++it) {
            try {
                platform::writePng(it->second, image);
            } catch (const std::exception& e) {
                outputErrors_.push_back(std::string("screenshot: ") + e.what());
            }
        }
        // Shots are removed even when their file could not be written: that error is already
        // noted, and leaving them would report them a second time as never drawn.
        screenshots_.erase(screenshots_.begin(), last);
    });
}

// Unlike screenshots, dumps need no drawing, so they are matched by exact frame number and written
// at once, also in a run without a GPU.
void Harness::afterFrame(long long frame) {
    auto [first, last] = dumps_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        nlohmann::json dump = dumpTree();
        dump["frame"] = frame;
        if (it->second == "-") { // standard output
            std::cout << dump.dump(1) << '\n' << std::flush;
            if (!std::cout) outputErrors_.push_back("dump-tree: cannot write to standard output");
            continue;
        }
        std::ofstream out(it->second, std::ios::binary | std::ios::trunc);
        out << dump.dump(1) << '\n';
        if (!out) outputErrors_.push_back("dump-tree: cannot write '" + it->second + "'");
    }
    // Finished dumps leave the list, so what remains when the run ends are the ones whose frame
    // was not reached; runCommandLine() reports those.
    dumps_.erase(first, last);
}

engine::MScene* Harness::scene() const {
    return MStage::currentScene;
}

platform::RenderContext* Harness::context() const {
    return MEngine::renderContext();
}

// Calls itself for the children of a container, so one call writes the whole tree below the
// object. A null pointer becomes a JSON null, which lets dumpTree() pass a missing scene, dialog
// or fader straight in.
nlohmann::json Harness::dumpObject(engine::MDisplayObject* o) {
    if (!o) return nullptr;
    nlohmann::json j;
    j["class"] = o->className();
    j["name"] = o->name;
    j["x"] = o->x;
    j["y"] = o->y;
    j["r"] = o->r;
    j["scale"] = o->scale;
    j["alpha"] = o->alpha;
    j["visible"] = o->visible;
    j["x_Global"] = o->x_Global;
    j["y_Global"] = o->y_Global;
    j["r_Global"] = o->r_Global;
    j["scale_Global"] = o->scale_Global;
    j["alpha_Global"] = o->alpha_Global;
    j["visible_Global"] = o->visible_Global;
    // Picture and text, for the classes that have them.
    const engine::system::ClassInfo& cls = o->classInfo();
    // These fields are looked up by name through reflection because not every class has them. A
    // field that is absent, static or without a getter is skipped, and so its key is missing from
    // the dump.
    for (const char* field : {"animation", "frame", "text"}) {
        const engine::system::FieldInfo* f = cls.findField(field);
        if (!f || f->isStatic || !f->get) continue;
        try {
            engine::system::Value v = f->get(o);
            // Numbers stay JSON numbers; other values are written as their string form.
            if (v.isNumber())
                j[field] = v.asNumber();
            else
                j[field] = v.toString();
        } catch (const std::exception&) {
            // a field that cannot be read is left out of the dump
        }
    }
    // Only containers get a "children" key, so an empty list means a container without children
    // and a missing key means an object that is not a container.
    if (engine::MDisplayObjectContainer* c = o->asContainer()) {
        nlohmann::json children = nlohmann::json::array();
        for (engine::MDisplayObject* child : c->childrens)
            children.push_back(dumpObject(child));
        j["children"] = std::move(children);
    }
    return j;
}

nlohmann::json Harness::dumpTree() const {
    nlohmann::json j;
    j["scene"] = dumpObject(MStage::currentScene);
    nlohmann::json stack = nlohmann::json::array();
    for (engine::MScene* s : MStage::showStack)
        stack.push_back(s ? s->nameInLib : "");
    j["stack"] = std::move(stack);
    j["dialog"] = dumpObject(MStage::modalDialog);
    j["fader"] = dumpObject(MStage::currentFader);
    j["paused"] = MStage::paused;
    j["modalHidding"] = MStage::modalHidding;
    return j;
}

// ---------------------------------------------------------------- the command line

int Harness::runCommandLine(const Options& options) {
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.validateData) {
        std::string assets = options.assets.empty() ? defaultAssets() : options.assets;
        // Tells the data check which class names are usable: the class must be registered and must
        // also be one that can be created by name.
        engine::DataCheck::classExists = [](const std::string& name) {
            engine::system::ClassInfo* c = engine::system::ClassTable::find(name);
            return c && c->canCreate();
        };
        engine::DataCheck::Options check;
        check.strict = options.strict;
        return engine::DataCheck::runAndPrint(assets, dataRequirements(), check);
    }
    std::vector<ScriptEvent> script;
    if (!options.script.empty()) script = loadScript(options.script); // UsageError: exit 2
    const std::string assets = options.assets.empty() ? defaultAssets() : options.assets;
    if (std::string missing = GameMain::missingData(assets); !missing.empty()) {
        std::cerr << "vellorum: " << missing << '\n';
        return 1;
    }
    reportDataErrors(assets);
    // A copy, because the frame limit and the seed may be filled in below, while options keeps
    // what was asked for.
    Options run = options;
    if (!options.replay.empty()) {
        // The replay's events take the place of those from a script, if both were given.
        script = loadReplay(options.replay).events;
        // A log cut short (the recorded run was killed) plays to a second past its last event.
        if (run.frames < 0) run.frames = script.empty() ? 60 : script.back().frame + 61;
    }

    // A crash report names the seed, so the run is chosen one when none is given.
    if (!run.seed) run.seed = chooseSeed();
    Harness h(run);
    h.enableCrashReports();
    h.schedule(script);
    std::unique_ptr<Pilot> pilot;
    // The options named here all need the per-frame hook or the level-end hook installed below; a
    // run with none of them goes without a pilot.
    const bool piloted = options.startLevel || options.autoplay || !options.report.empty() ||
                         !options.stateDumps.empty() || options.levels > 0 || !options.soakLog.empty();
    std::multimap<long long, std::string> stateDumps;
    for (const FrameFile& d : options.stateDumps)
        stateDumps.emplace(d.frame, d.file);
    SoakWatch soak(options.soakLog);
    if (piloted) {
        pilot = std::make_unique<Pilot>(h);
        // The hook refers to local variables of this function, which works because frames are
        // stepped only from the loop further down. A state asked for after frame 5 is written at
        // the start of frame 6.
        h.setBeforeFrame([&](long long frame) {
            // The state after frame F is written before frame F + 1 runs.
            for (auto it = stateDumps.begin(); it != stateDumps.end() && it->first < frame;) {
                if (!writeJson(it->second, Pilot::levelState()))
                    h.outputErrors_.push_back("dump-state " + std::to_string(it->first) + ":" + it->second +
                                              ": cannot be written");
                // erase() returns the entry that follows, which is why the loop header has no step
                // of its own.
                it = stateDumps.erase(it);
            }
            // The pilot acts first, so the soak log sees the scene as the pilot leaves it.
            pilot->beforeFrame(frame);
            soak.beforeFrame(frame);
        });
        // The pilot counts the levels; the soak's count and log come after it.
        auto pilotsEnd = GameplayScene::onLevelEnded;
        GameplayScene::onLevelEnded = [&soak, pilotsEnd, &h](int X, int Y, LevelOutcome o, int frames) {
            if (pilotsEnd) pilotsEnd(X, Y, o, frames);
            soak.levelEnded(h.frame(), o);
        };
    }
    for (const FrameFile& s : options.screenshots)
        h.screenshotAt(s.frame, s.file);
    for (const FrameFile& d : options.dumps)
        h.dumpAt(d.frame, d.file);
    // --levels: the run ends once that many levels have ended.
    const auto going = [&] { return options.levels < 0 || soak.ended < options.levels; };
    // Steps one frame at a time, so that a quit and the level count are looked at between frames.
    // A negative frame limit leaves only those two to end the run.
    for (long long i = 0; (run.frames < 0 || i < run.frames) && !h.quitRequested() && going(); ++i)
        h.step(1);
    // The level-end hook refers to soak, which is destroyed before the harness, so it is taken out
    // while both still exist.
    if (pilot) GameplayScene::onLevelEnded = nullptr;
    if (!soak.ok()) h.outputErrors_.push_back("soak-log " + options.soakLog + ": cannot be written");
    // A state for the last frame has had no following frame to write it, so it is written now.
    // After a run of 100 frames, one for frame 99 is still written, while one for frame 100 is
    // reported as not reached.
    for (const auto& [frame, file] : stateDumps)
        if (frame < h.frame() && !writeJson(file, Pilot::levelState()))
            h.outputErrors_.push_back("dump-state " + std::to_string(frame) + ":" + file +
                                      ": cannot be written");
        else if (frame >= h.frame())
            h.outputErrors_.push_back("dump-state " + std::to_string(frame) + ":" + file +
                                      ": the run ended before");
    if (pilot && !options.report.empty() && !writeJson(options.report, pilot->report()))
        h.outputErrors_.push_back("report " + options.report + ": cannot be written");
    // A run stopped by its frame or level limit has had no quit, so its stores are flushed here.
    if (!h.quitRequested()) engine::links::flushStores();
    int status = h.platform().exitStatus();
    // What is still in the list was never given a picture; shots whose file failed have left it
    // and have their own line.
    for (const auto& [frame, file] : h.screenshots_)
        h.outputErrors_.push_back("screenshot " + std::to_string(frame) + ":" + file +
                                  ": no frame was drawn");
    for (const auto& [frame, file] : h.dumps_)
        h.outputErrors_.push_back("dump-tree " + std::to_string(frame) + ":" + file +
                                  ": the run ended before");
    for (const std::string& e : h.outputErrors_)
        std::cerr << "vellorum: " << e << '\n';
    // An output that could not be written turns a status of 0 into 1, but a status the game set
    // itself is kept.
    if (!h.outputErrors_.empty() && status == 0) status = 1;
    // The guard kept the game running; the run still says what it caught.
    if (std::string caught = MEngine::caughtSummary(); !caught.empty())
        std::cerr << "vellorum: " << caught << (options.verbose ? "" : " (--verbose shows each)") << '\n';
    return status;
}

} // namespace harness
