// Crash reports: when the game dies on a fatal signal (a bad access, an abort, a bad
// instruction, a division fault, a bus error), a short report goes into the folder given to
// install() — the data folder's "crash/" — before the process ends as the signal would end it:
// the build, the random seed, the frame it died in, the input of the last frames, and the
// stack. The next start finds the report and says where it is (once).
//
// Everything the signal handler writes is formatted beforehand into fixed buffers; the handler
// only copies bytes, calls open/write/close/mkdir/rename and backtrace_symbols_fd, and never
// touches the stores, the heap or a lock. It then puts the signal's default back and raises it
// again, so the exit status still names the signal.
//
// Errors: install() and the notes never throw; a report that cannot be written is lost quietly
// (the process is dying). pendingReports() returns nothing when the folder cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class CrashReport {
  public:
    // How many frames' input a report shows, and how much of each frame's input.
    static constexpr int FRAMES_KEPT = 60;
    static constexpr int FRAME_BYTES = 240;

    // Takes over the fatal signals, writing reports into `folder` (created when a report is
    // written). `build` names the build. Installing again replaces the folder and build.
    static void install(const std::string& folder, const std::string& build);
    // Gives the signals back to what handled them before install().
    static void uninstall();
    static bool installed();

    static void setSeed(std::uint64_t seed);
    // The frame now running; its input lines follow through noteInput().
    static void beginFrame(long long frame);
    // One line of this frame's input, as the scripted-event format writes it.
    static void noteInput(const std::string& line);

    // Reports in `folder` the player has not been told about yet, oldest first; each is then
    // counted as told (a later call does not return it again).
    static std::vector<std::string> takeNewReports(const std::string& folder);
};

} // namespace platform
