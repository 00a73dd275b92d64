// The fake account service of the local test realm. See README.md.
//
//   fake_account_service [--port N] [--ca-out FILE] [--cert FILE --key FILE] [--client-key KEY]
//                        [--game-id ID] [--gate-addr HOST:PORT] [--fault PATH=MODE[:ARG[:COUNT]]]...
//                        [--token-ttl SECONDS] [--scenario NAME] [--request-log FILE] [--no-control]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/fake_account_service/server/BundleFiles.h"
#include "tools/fake_account_service/server/Certificates.h"
#include "tools/fake_account_service/server/FakeAccountService.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: fake_account_service [--port N] [--ca-out FILE] [--cert FILE --key FILE]\n"
                 "         [--client-key KEY] [--game-id ID] [--gate-addr HOST:PORT]\n"
                 "         [--fault PATH=MODE[:ARG[:COUNT]]]... [--token-ttl SECONDS]\n"
                 "         [--scenario NAME] [--request-log FILE] [--no-control]\n");
}

// "status:503:2", "stall:1500", "close", "malformed", "large:<bytes>[:count]", "endless[:count]".
bool ParseFault(const std::string& text, std::string& path, fakeaccount::FakeAccountService::Fault& fault) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return false;
    path = text.substr(0, eq);
    std::vector<std::string> parts;
    std::stringstream rule(text.substr(eq + 1));
    std::string part;
    while (std::getline(rule, part, ':')) parts.push_back(part);
    if (parts.empty()) return false;
    fault.mode = parts[0];
    const int arg = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
    if (fault.mode == "status") fault.status = arg == 0 ? 503 : arg;
    if (fault.mode == "stall") fault.ms = arg;
    if (fault.mode == "large") fault.bytes = parts.size() > 1 ? std::atoll(parts[1].c_str()) : 0;
    if (fault.mode == "close" || fault.mode == "malformed" || fault.mode == "endless") {
        if (parts.size() > 1) fault.count = arg;
    } else if (parts.size() > 2) {
        fault.count = std::atoi(parts[2].c_str());
    }
    return fault.mode == "status" || fault.mode == "stall" || fault.mode == "close" || fault.mode == "malformed" ||
           (fault.mode == "large" && fault.bytes > 0) || fault.mode == "endless";
}

}  // namespace

int main(int argc, char** argv) {
    fakeaccount::FakeAccountService::Options options;
    std::string caOut;
    std::string certFile;
    std::string keyFile;
    bool control = true;
    std::vector<std::pair<std::string, fakeaccount::FakeAccountService::Fault>> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fake_account_service: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            options.port = std::atoi(value().c_str());
        } else if (arg == "--ca-out") {
            caOut = value();
        } else if (arg == "--cert") {
            certFile = value();
        } else if (arg == "--key") {
            keyFile = value();
        } else if (arg == "--client-key") {
            options.clientKey = value();
        } else if (arg == "--game-id") {
            options.gameId = value();
        } else if (arg == "--gate-addr") {
            options.gateAddr = value();
        } else if (arg == "--fault") {
            std::string path;
            fakeaccount::FakeAccountService::Fault fault;
            if (!ParseFault(value(), path, fault)) {
                std::fprintf(stderr, "fake_account_service: bad --fault\n");
                return 2;
            }
            faults.emplace_back(path, fault);
        } else if (arg == "--token-ttl") {
            options.tokenTtlSeconds = std::atoll(value().c_str());
        } else if (arg == "--scenario") {
            options.scenario = value();
            if (!fakeaccount::FakeAccountService::KnownScenario(options.scenario)) {
                std::fprintf(stderr, "fake_account_service: no scenario %s\n", options.scenario.c_str());
                return 2;
            }
        } else if (arg == "--request-log") {
            options.requestLog = value();
        } else if (arg == "--no-control") {
            control = false;
        } else {
            Usage();
            return arg == "--help" ? 0 : 2;
        }
    }

    fakeaccount::Certificates certificates;
    std::string error;
    const bool made = certFile.empty() ? certificates.Make(error) : certificates.Load(certFile, keyFile, error);
    if (!made) {
        std::fprintf(stderr, "fake_account_service: %s\n", error.c_str());
        return 1;
    }
    if (certFile.empty()) {
        if (caOut.empty()) {
            caOut = (std::filesystem::temp_directory_path() / ("fake_account_ca_" + std::to_string(::getpid()) + ".pem")).string();
        }
        if (!certificates.WriteCa(caOut, error)) {
            std::fprintf(stderr, "fake_account_service: %s\n", error.c_str());
            return 1;
        }
    }

    fakeaccount::FakeAccountService service(options);
    if (!service.OpenRequestLog()) {
        std::fprintf(stderr, "fake_account_service: cannot open the request log %s\n", options.requestLog.c_str());
        return 1;
    }
    for (auto& [path, fault] : faults) service.SetFault(path, fault);
    const int port = service.Start(certificates);
    if (port <= 0) {
        std::fprintf(stderr, "fake_account_service: cannot listen\n");
        return 1;
    }
    std::thread serving([&service] { service.Run(); });
    std::cout << "LISTENING " << port << "\n";
    if (!caOut.empty()) std::cout << "CA " << caOut << "\n";
    std::cout << std::flush;

    if (control) {
        // Commands on stdin; its end stops the service.
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream in(line);
            std::string command;
            in >> command;
            if (command == "quit") break;
            if (command == "echo") {
                std::string rest;
                std::getline(in, rest);
                std::cout << "OK" << rest << "\n" << std::flush;
            } else if (command == "fault") {
                std::string specText;
                in >> specText;
                std::string path;
                fakeaccount::FakeAccountService::Fault fault;
                if (ParseFault(specText, path, fault)) {
                    service.SetFault(path, fault);
                    std::cout << "OK fault " << path << "\n" << std::flush;
                } else {
                    std::cout << "ERROR bad fault " << specText << "\n" << std::flush;
                }
            } else if (command == "clear") {
                service.ClearFaults();
                std::cout << "OK clear\n" << std::flush;
            } else if (command == "expire") {
                service.ExpireAccountTokens();
                std::cout << "OK expire\n" << std::flush;
            } else if (command == "hits") {
                std::string path;
                in >> path;
                std::cout << "HITS " << path << " " << service.Hits(path) << "\n" << std::flush;
            } else if (fakeaccount::BundleFiles::Instance().Command(command, in, std::cout)) {
            } else if (!command.empty()) {
                std::cout << "ERROR unknown command " << command << "\n" << std::flush;
            }
        }
    } else {
        serving.join();
        return 0;
    }
    service.Stop();
    serving.join();
    if (certFile.empty()) std::filesystem::remove(caOut);
    return 0;
}
