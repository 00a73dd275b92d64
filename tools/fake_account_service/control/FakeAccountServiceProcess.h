#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/fake_game_server/control/FakeGameServerProcess.h"

namespace fakeaccount {

// Runs the fake account service as a child process: its port, the authority file to trust, faults
// and hit counts over its stdin control channel. The service stops with this object. Unless the
// arguments name the authority file (--ca-out) or a certificate (--cert), the service writes it in
// a folder of this object's own, which goes with the object even when the service had to be killed.
class FakeAccountServiceProcess {
public:
    // $CLIENT_BUILD_DIR/tools/fake_account_service/fake_account_service.
    static std::string DefaultProgram();

    explicit FakeAccountServiceProcess(std::vector<std::string> args = {}, std::string program = DefaultProgram());
    ~FakeAccountServiceProcess();
    FakeAccountServiceProcess(const FakeAccountServiceProcess&) = delete;
    FakeAccountServiceProcess& operator=(const FakeAccountServiceProcess&) = delete;

    bool Started() const { return process_.Started() && !caFile_.empty(); }
    int Port() const { return process_.Port(); }
    const std::string& CaFile() const { return caFile_; }
    // "https://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = std::string()) const;

    // "status:503[:count]", "stall:<ms>[:count]", "close[:count]", "malformed[:count]",
    // "large:<bytes>[:count]", "endless[:count]" on a path.
    bool Fault(const std::string& path, const std::string& rule);
    bool Clear();
    int Hits(const std::string& path);
    // Every account token issued so far expires now.
    bool ExpireTokens();
    void Stop() { process_.Stop(); }
    // The control channel, for commands of its own (the bundle host's).
    fakeserver::FakeGameServerProcess& Control() { return process_; }

private:
    // Made before the service starts; empty when the arguments say where the files go.
    struct Folder {
        std::string path;
        explicit Folder(const std::vector<std::string>& args);
        ~Folder();
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static std::vector<std::string> WithCaOut(std::vector<std::string> args, const Folder& folder);

    Folder folder_;  // declared first: it outlives the service
    fakeserver::FakeGameServerProcess process_;
    std::string caFile_;
};

}  // namespace fakeaccount
