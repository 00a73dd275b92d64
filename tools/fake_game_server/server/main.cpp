/*
 * Turns the command line into one configured server and runs it until it ends. Options are parsed
 * and checked before the server object exists, so a bad one costs nothing but the usage text. The
 * delay is then set, the port opened, and the scenario's and script's lines queued, all before Run
 * takes over. Exit code 2 means a bad command line, 1 a port or script that could not be opened;
 * otherwise the code is Run's.
 */
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/fake_game_server/server/FakeGameServer.h"

namespace {

void Usage() {
    std::cerr << "usage: fake_game_server [--port <n>] [--scenario <name>] [--script <file>] [--no-control]\n"
                 "                        [--delay <ms>|<min>-<max>] [--delay-seed <n>]\n"
                 "  --port 0 (the default) picks a free port; the chosen port is printed as LISTENING <port>\n"
                 "  --delay holds every chunk of the stream that long each way (a range: drawn for each\n"
                 "  chunk, from --delay-seed, default 1), as a server that far away\n"
                 "  scenarios: idle (default), login, road, social\n"
                 "  without --no-control, command lines are read from stdin and its end stops the server\n";
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string scenario = "idle";
    std::string script;
    bool control = true;
    long long delayMin = 0, delayMax = 0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails the i + 1 test and falls through to the
        // usage branch.
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--scenario" && i + 1 < argc) {
            scenario = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (arg == "--delay" && i + 1 < argc) {
            if (!fakeserver::FakeGameServer::ParseDelay(argv[++i], delayMin, delayMax)) {
                Usage();
                return 2;
            }
        } else if (arg == "--delay-seed" && i + 1 < argc) {
            char* end = nullptr;
            // strtoull reports overflow through errno but never clears it, so an older error would
            // look like a bad seed.
            errno = 0;
            seed = std::strtoull(argv[++i], &end, 10);
            // "12x" stops at the x and is refused; "-1" would otherwise wrap to
            // 18446744073709551615.
            if (errno != 0 || end == argv[i] || *end != '\0' || argv[i][0] == '-') {
                Usage();
                return 2;
            }
        } else if (arg == "--no-control") {
            control = false;
        } else {
            Usage();
            return 2;
        }
    }
    if (port < 0 || port > 65535) {
        Usage();
        return 2;
    }
    fakeserver::FakeGameServer server(std::cout, control);
    server.SetDelay(delayMin, delayMax, seed);
    if (!server.Listen(port)) {
        std::cerr << "fake_game_server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Scenario lines are queued first, so a script adds to the scenario, even the default one,
    // rather than replacing it.
    for (const auto& line : fakeserver::FakeGameServer::Scenario(scenario)) server.Enqueue(line);
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "fake_game_server: cannot read " << script << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) server.Enqueue(line);
    }
    return server.Run();
}
