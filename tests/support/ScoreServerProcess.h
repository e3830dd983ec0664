#pragma once
// Runs vellorum-scores as a child process on a free loopback port, for tests: start() waits for its
// "listening on HOST:PORT" line; stop() sends SIGTERM, kill() SIGKILL. The binary's path comes from
// VELLORUM_SCORES_BIN (set by the test's CMake).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class ScoreServerProcess {
  public:
    explicit ScoreServerProcess(std::string db) : db_(std::move(db)) {}
    ~ScoreServerProcess() { kill(); }

    // True once the service printed its address.
    bool start() {
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {VELLORUM_SCORES_BIN, "--listen", "127.0.0.1:0", "--db", db_};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid_ = -1;
            return false;
        }
        FILE* f = fdopen(out[0], "r");
        char line[128] = {};
        const bool got = f && std::fgets(line, sizeof line, f);
        if (f) std::fclose(f);
        const std::string text = got ? line : "";
        const std::string head = "listening on 127.0.0.1:";
        if (text.rfind(head, 0) != 0) return false;
        port_ = std::stoi(text.substr(head.size()));
        return port_ > 0;
    }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int stop() { return end(SIGTERM); }
    void kill() { end(SIGKILL); }

  private:
    int end(int sig) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string db_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace testsupport
