// vellorum-scores: the game's web score service.
//     vellorum-scores --listen HOST:PORT --db FILE [--page-size N]
// Port 0 picks a free port. The first line printed is "listening on HOST:PORT". SIGTERM and SIGINT
// stop it cleanly (the database is closed after the last answer). Exit status 0 after a stop, 1 when
// the database or the address cannot be used, 2 for a bad command line.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "ScoreServer.h"

namespace {

int usage(const std::string& why) {
    std::cerr << "vellorum-scores: " << why << "\n"
              << "usage: vellorum-scores --listen HOST:PORT --db FILE [--page-size N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    scores::ServerOptions options;
    std::string db;
    bool listenGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const std::string& name) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--listen") {
                std::string v = value(a);
                auto colon = v.rfind(':');
                if (colon == std::string::npos || colon == 0) return usage("--listen wants HOST:PORT");
                options.host = v.substr(0, colon);
                options.port = std::stoi(v.substr(colon + 1));
                if (options.port < 0 || options.port > 65535) return usage("the port must be 0 to 65535");
                listenGiven = true;
            } else if (a == "--db") {
                db = value(a);
            } else if (a == "--page-size") {
                options.pageSize = std::stoi(value(a));
                if (options.pageSize < 1 || options.pageSize > 500)
                    return usage("--page-size must be 1 to 500");
            } else if (a == "--help") {
                usage("the game's web score service");
                return 0;
            } else {
                return usage("unknown option " + a);
            }
        } catch (const std::exception& e) {
            return usage(std::string("bad value: ") + e.what());
        }
    }
    if (!listenGiven || db.empty()) return usage("--listen and --db are required");

    // The stop signals go to one thread that waits for them; the server threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<scores::ScoreStore> store;
    try {
        store = scores::openSqliteStore(db);
    } catch (const std::exception& e) {
        std::cerr << "vellorum-scores: " << e.what() << "\n";
        return 1;
    }
    scores::ScoreServer server(*store, options);
    int port;
    try {
        port = server.bind();
    } catch (const std::exception& e) {
        std::cerr << "vellorum-scores: " << e.what() << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << options.host << ":" << port << std::endl;

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    server.serve();
    // Stopped by a signal: the waiter has ended. Stopped otherwise: wake it.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::cerr << "vellorum-scores: stopped, " << store->count() << " records kept in " << db << "\n";
    return 0;
}
